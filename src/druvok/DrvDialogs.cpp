/*
 * Carries folder paths and sheet-numbering values between the stored settings and the records the
 * dialogs edit, and builds a few display lines. The way back does more than copy: it cuts long
 * strings, limits the first number and reloads the fonts when their folder changes.
 */
#include "druvok/DrvDialogs.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "druvok/DrvFonts.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok {

namespace {

// Points into s, or is null for a row outside the list. The loops below use it unchecked, so a new
// row needs a case here.
std::string* FolderOf(TDrvSettings& s, int32_t row) {
  switch (row) {
  case frSheets: return &s.SheetsDir;
  case frFragments: return &s.FragmentsDir;
  case frLibraries: return &s.LibrariesDir;
  case frTexts: return &s.TextsDir;
  case frFonts: return &s.FontsDir;
  case frSchemes: return &s.SchemesDir;
  default: return nullptr;
  }
}

} // namespace

std::string FolderRowName(int32_t row) {
  // The hints follow the order of the rows: row 3 gets message 13 and "(.txt)".
  static const char* const Hints[frCount] = {"(.ldr)", "(.frw)", "(.blf)", "(.txt)", "(.bsf)", "(.sxm)"};
  if (row < 0 || row >= frCount) return {};
  return GetCommandText(10 + row) + Hints[row];
}

TDrvFolders FoldersOf(const TDrvSettings& s, bool remember) {
  TDrvFolders f;
  // FolderOf gives writable pointers, hence the copy of the constant settings.
  TDrvSettings copy = s;
  for (int32_t r = 0; r < frCount; ++r)
    f.Dirs[static_cast<size_t>(r)] = *FolderOf(copy, r);
  f.Remember = remember;
  return f;
}

bool ApplyFolders(const TDrvFolders& f, TDrvSettings& s, uint8_t& remember) {
  const std::string oldFonts = s.FontsDir;
  for (int32_t r = 0; r < frCount; ++r)
    *FolderOf(s, r) = ShortStr(f.Dirs[static_cast<size_t>(r)]);
  remember = f.Remember ? 1 : 0;
  // Compared after the cut to 255 characters, so it is the stored path that decides.
  if (s.FontsDir == oldFonts) return false;
  SetFontList(std::make_unique<TMasorvFont>(s.FontsDir));
  return true;
}

int32_t NumberSizeFromText(const std::string& text) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  // The whole text must be the number: "12" gives 12, while "12 ", "+12" and a number beyond 32
  // bits give 8.
  if (r.ec != std::errc() || r.ptr != end || text.empty()) return 8;
  return v;
}

TDrvNumbering NumberingOf(const TSheetNumbering& n) {
  TDrvNumbering d;
  d.Position = n.Position;
  d.Alignment = n.Alignment;
  d.FirstNumber = n.FirstNumber;
  d.FontName = n.FontName;
  d.FontSize = n.FontSize;
  d.Template = n.Caption;
  d.Order = n.Order;
  d.Product = n.Product;
  d.Date = n.Date;
  d.SkipEmptySheets = n.NumberEmptySheets == 0;
  return d;
}

void ApplyNumbering(const TDrvNumbering& d, TSheetNumbering& n, TDrvSettings& s) {
  n.Position = d.Position;
  n.Alignment = d.Alignment;
  n.FirstNumber = std::clamp(d.FirstNumber, 1, 100);
  n.FontName = d.FontName;
  n.FontSize = d.FontSize;
  n.Caption = ShortStr(d.Template);
  n.Order = ShortStr(d.Order);
  n.Product = ShortStr(d.Product);
  n.Date = d.Date;
  n.NumberEmptySheets = d.SkipEmptySheets ? 0 : 1;
  // Taken from n and not from d, so that the settings get the limited values: a first number of
  // 250 becomes 100 in both.
  s.NumberWhere = n.Position;
  s.NumberHow = n.Alignment;
  s.FirstNumber = n.FirstNumber;
  s.NumberFont = n.FontName;
  s.NumberFontSize = n.FontSize;
  s.NumberTemplate = n.Caption;
}

std::string AboutVersionLine(const std::string& version) {
  return "Версия файла  " + version;
}

std::string AboutDateLine(const std::string& date) {
  return "Дата  " + date;
}

} // namespace orv::druvok
