// Reads arbitrary bytes as the dBase file of the nomenclature import and
// of the price update: the field grid opens it or says it cannot; the
// meanings are given to its fields as the first bytes choose (each field
// one of the window's meanings or none), the mapping of both windows is
// refused with their texts or accepted, and for an accepted one every
// record gives the values the run reads (a number field that does not read
// raises the conversion error the reader names), and its group text splits
// into parts that make the text again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "platform/Exceptions.h"
#include "stoverk/Un_ImportDBF.h"
#include "stoverk/Un_MainDM.h"

namespace {

class TSilentPresenter : public orv::TDialogPresenter {
public:
  orv::HRESULT ExecuteTaskDialog(const orv::TTaskDialogConfig&, int32_t& button, int32_t& radio,
                                 bool& checked) override {
    button = 1;
    radio = 0;
    checked = false;
    return 0;
  }
};

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_dbf_import." + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d + "/";
  }();
  return dir;
}

// The meanings of the grid's fields from the choice bytes.
void GiveMeanings(stoverk::TDbfFieldGrid& grid, const std::vector<std::string>& meanings, const uint8_t* choice,
                  size_t count) {
  auto& rows = grid.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint8_t c = count ? choice[i % count] : 0;
    rows[i].Meaning =
        c % (meanings.size() + 1) == meanings.size() ? std::string() : meanings[c % (meanings.size() + 1)];
  }
}

void ReadRecords(const stoverk::TDbfFieldGrid& grid, int32_t groupRow) {
  for (int32_t rec = 1; rec <= grid.RecordCount(); ++rec) {
    for (int32_t row = 0; row < int32_t(grid.Rows().size()); ++row) {
      const char type = grid.Rows()[size_t(row)].Type;
      if (type == 'C') {
        if (grid.Text(row, rec).find('\'') != std::string::npos) std::abort();
      } else if (type == 'N') {
        try {
          (void)grid.Number(row, rec);
        } catch (const orv::EConvertError&) {
        }
      }
    }
    if (groupRow < 0) continue;
    const std::string text = grid.Text(groupRow, rec);
    std::string joined;
    const std::vector<std::string> parts = stoverk::SplitGroupPath(text);
    if (parts.empty()) std::abort();
    for (size_t k = 0; k < parts.size(); ++k) {
      if (parts[k].find('/') != std::string::npos) std::abort();
      joined += (k ? "/" : "") + parts[k];
    }
    if (joined != text) std::abort();
  }
  try {
    (void)grid.FirstDate();
  } catch (const orv::EConvertError&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentPresenter presenter;
  static const bool set = (orv::TDialogs::SetPresenter(&presenter), true);
  (void)set;
  // The first byte: how many choice bytes follow; then the file.
  const size_t count = size ? std::min<size_t>(data[0], size - 1) : 0;
  const uint8_t* choice = data + 1;
  const std::string file = Folder() + "Номенклатура.dbf";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (size > 1 + count) out.write(reinterpret_cast<const char*>(data + 1 + count), std::streamsize(size - 1 - count));
  }
  stoverk::Tmdm mdm;
  stoverk::TFrmImportDBF import(mdm);
  const bool opened = import.Grid().OpenFile(file);
  if (opened != import.Grid().Opened()) std::abort();
  if (!opened) {
    if (!import.Grid().Rows().empty() || import.Grid().RecordCount() != 0) std::abort();
    return 0;
  }
  GiveMeanings(import.Grid(), stoverk::TFrmImportDBF::Meanings(), choice, count);
  const std::string refusal = import.MappingError();
  if (refusal.empty()) {
    const int32_t name = import.Grid().RowOf(stoverk::TFrmImportDBF::Meanings()[1]);
    if (name < 0 || import.Grid().Rows()[size_t(name)].Type != 'C') std::abort();
    ReadRecords(import.Grid(), import.Grid().RowOf(stoverk::TFrmImportDBF::Meanings()[3]));
  }

  stoverk::TFrmUpdatePrice update(mdm);
  if (!update.Grid().OpenFile(file)) std::abort(); // the same file opens again
  GiveMeanings(update.Grid(), stoverk::TFrmUpdatePrice::Meanings(), choice, count);
  for (int32_t type = 0; type < 3; ++type) {
    update.SetTypeUpdate(type);
    const std::string why = update.MappingError();
    if (!why.empty() && why != stoverk::MissingMappingText && why != stoverk::BadMappingText) std::abort();
    if (why.empty()) {
      const int32_t price = update.Grid().RowOf(stoverk::TFrmUpdatePrice::Meanings()[2]);
      if (price < 0 || update.Grid().Rows()[size_t(price)].Type != 'N') std::abort();
      ReadRecords(update.Grid(), -1);
    }
  }
  return 0;
}
