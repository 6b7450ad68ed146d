// Gives arbitrary bytes as the existing ".spc" and ".txt" that a
// specification table is appended to. Whatever the bytes, the files are
// rewritten whole: their old lines (in any line ending) stand in front of
// the table's, and reading the result gives exactly that many lines.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/FileUtils.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string f = orv::TempFolder() + "fuzz_spec_append_" + std::to_string(getpid()) + "/";
    orv::ForceDirectories(f);
    return f;
  }();
  return folder;
}

orv::TSpecificTable& Table() {
  static orv::TSpecificTable* table = [] {
    auto* t = new orv::TSpecificTable(3, 2);
    t->SetCells(0, 0, "Поз.");
    t->SetCells(1, 1, "Полка");
    t->SetCells(2, 1, "2");
    t->AddHeaderLine("Изделие", "Шкаф");
    t->AddFooterLine("1 - Дуб(0.4мм)");
    t->AddRef();
    return t;
  }();
  return *table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t before = orv::TTableSpecifExport::SplitFileLines(bytes).size();
  for (const char* ext : {".spc", ".txt"}) {
    const std::string file = Folder() + "existing" + ext;
    orv::WriteFileAtomically(file, data, size);
    size_t own = 0;
    if (std::string(ext) == ".spc") {
      orv::TTableSpecifExport::SaveToSPC(Table(), file, true);
      own = orv::TTableSpecifExport::TableLines(Table(), false, false).size() - 1;
      if (orv::DrawingsParams()->ActiveSet()->Specif().AddGOSTMater) own += 4;
    } else {
      orv::TTableSpecifExport::SaveToTXT(Table(), file, true, "----");
      own = orv::TTableSpecifExport::TableLines(Table(), true, true).size() + 3;
    }
    if (orv::TTableSpecifExport::ReadFileLines(file).size() != before + own) std::abort();
  }
  return 0;
}
