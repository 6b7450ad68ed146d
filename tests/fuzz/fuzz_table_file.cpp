// Feeds arbitrary bytes to the table dialog as a delimited text file, once
// under each separator of the separator dialog (a Cyrillic letter for
// "Другой"): the grid is either left as it was or sized within 1 .. 1000
// data rows and columns, numbered, with no cell holding a line break or
// the separator (save the single blank of an empty field under the blank
// separator); the table built from it is one block whose rules match the
// grid.
#include <cstdint>
#include <span>
#include <string>

#include "base/OrvParams.h"
#include "commands2d/FormGetMaterial.h"
#include "commands2d/KomTable.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "platform/CodePages.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    orv::InitTypebuf();
    return true;
  }();
  (void)ready;
  orv::TGprDat& g = orv::Gpr();
  g.NetSoobsh = true;
  g.TekMstb = 1;
  const std::vector<std::string> lines = orv::ParseEntryList(std::span<const uint8_t>(data, size)).Lines;
  for (uint16_t sep : {uint16_t{9}, uint16_t{59}, uint16_t{44}, uint16_t{32}, uint16_t{0x436}}) {
    orv::TFormTablica f;
    f.Razdel = sep;
    const bool read = f.ReadLines(lines);
    Check(f.RowCount() >= 2 && f.RowCount() <= orv::TFormTablica::MaxCount + 1);
    Check(f.ColCount() >= 2 && f.ColCount() <= orv::TFormTablica::MaxCount + 1);
    if (!read) {
      Check(f.RowCount() == 5 && f.ColCount() == 5);
      continue;
    }
    Check(f.NumEdit1 == std::to_string(f.ColCount() - 1) && f.NumEdit2 == std::to_string(f.RowCount() - 1));
    const std::string s = orv::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(sep)));
    for (int32_t r = 1; r < f.RowCount(); ++r) {
      Check(f.Cells(0, r) == std::to_string(r));
      for (int32_t c = 1; c < f.ColCount(); ++c) {
        const std::string& t = f.Cells(c, r);
        // The blank of an empty field is the only cell that may hold the
        // separator (when the separator is the blank).
        Check((t == " " || t.find(s) == std::string::npos) && t.find_first_of("\r\n") == std::string::npos);
      }
    }
    f.BuildTable();
    Check(g.WydBufer->Count() == 1);
    auto* block = dynamic_cast<orv::TBlock*>(g.WydBufer->Items(0));
    Check(block != nullptr);
    int32_t lins = 0;
    for (int32_t i = 0; i < block->Structur->Count(); ++i)
      if (block->Structur->Items(i)->nom == orv::KindLin) ++lins;
    Check(lins == 1 + (f.ColCount() - 1) + f.RowCount());
    g.WydBufer->AllClear();
  }
  return 0;
}
