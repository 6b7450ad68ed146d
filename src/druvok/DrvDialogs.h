// What the print program's small dialogs edit: the six working folders with
// the remember flag, the sheet-numbering settings, and the lines of the
// about box. The dialogs (forms/FormPath, FormNomerL, FormHelp) show these
// records and hand them back; copying back is done here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvSettings.h"

namespace orv::druvok {

// The folder rows in their order.
enum TDrvFolderRow : int32_t { frSheets, frFragments, frLibraries, frTexts, frFonts, frSchemes, frCount };

struct TDrvFolders {
  std::array<std::string, frCount> Dirs;
  bool Remember = true;
};

// A row's name: its message text and the extension hint ("Листы(.ldr)").
std::string FolderRowName(int32_t row);
TDrvFolders FoldersOf(const TDrvSettings& s, bool remember);
// Copies the folders (each cut to 255 characters) and the flag back; the
// vector fonts are loaded again from the new font folder when it changed.
// True when it changed.
bool ApplyFolders(const TDrvFolders& f, TDrvSettings& s, uint8_t& remember);

// The size of the numbering font from its box: a whole number, else 8.
int32_t NumberSizeFromText(const std::string& text);

// The numbering settings as the dialog shows them.
struct TDrvNumbering {
  int32_t Position = 0, Alignment = 0, FirstNumber = 1;
  std::string FontName = "Arial";
  int32_t FontSize = 8;
  std::string Template, Order, Product;
  double Date = 0;
  // Ticked: empty sheets within the images' outline get no number (the
  // negation of the stored flag).
  bool SkipEmptySheets = false;
};
TDrvNumbering NumberingOf(const TSheetNumbering& n);
// Copies back (the first number kept to 1..100).
void ApplyNumbering(const TDrvNumbering& d, TSheetNumbering& n, TDrvSettings& s);

std::string AboutVersionLine(const std::string& version);
std::string AboutDateLine(const std::string& date);

} // namespace orv::druvok
