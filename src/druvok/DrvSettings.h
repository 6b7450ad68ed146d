// The print program's settings file "Druvok80.ini" in the folder "Orvel8"
// of the user's application data: read when the main window is made,
// written completely when it closes.
//
// Section "Принтер" holds the printer, line, numbering, margin and language
// settings, section "Пути" the working folders. Reals are written in the
// extended real's text form (" 3.00000000000000E-0001") and read with a
// comma taken as the decimal point; a text that is no number, or a line
// width outside (0, 100), gives the default. A folder that does not exist
// is replaced by its fallback: the program's folder, for "Файлы схем" the
// sheets folder. Folders are only tested, the process's current folder is
// never changed.
//
// The file is written as UTF-8 (with its byte-order mark); it is read as
// UTF-8 when it has the mark or is valid UTF-8, else as Windows-1251 (files
// of the program's earlier versions). Keys this program does not know are
// kept through a save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {
class TCustomIniFile;
}

namespace orv::druvok {

constexpr const char* DrvSettingsFileName = "Druvok80.ini";
constexpr const char* DrvPrinterSection = "Принтер";
constexpr const char* DrvPathsSection = "Пути";

struct TDrvSettings {
  // "Принтер"
  int32_t Printer = 0;
  bool Album = false;
  bool PoKopiyam = false;
  bool VFile = false;
  double ThickLine = 0.3;
  double ThinLine = 0.1;
  double OneLine = 0.1;
  bool OneWidth = false;
  bool AllBlack = false;
  bool Numbering = false;
  int32_t NumberWhere = 0; // 0 bottom, 1 top
  int32_t NumberHow = 0;   // 0 left, 1 right, 2 from the middle
  int32_t FirstNumber = 1;
  std::string NumberFont = "Arial";
  int32_t NumberFontSize = 8;
  std::string NumberTemplate = "Лист %1 Всего листов %2";
  int32_t Filter = 1;
  int32_t MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0; // 1/100 mm
  int32_t Language = 1049;
  // "Пути"
  std::string SheetsDir, FragmentsDir, TextsDir, LibrariesDir, FontsDir, SchemesDir;
};

// Tells whether a folder exists; the window passes QDir::exists.
using TDirExistsFn = std::function<bool(const std::string&)>;

// The defaults, with the folders of a program in progDir (no trailing
// delimiter): every folder progDir, the fonts folder progDir + "/BSF/",
// the schemes folder empty.
TDrvSettings DefaultDrvSettings(const std::string& progDir);

// Reads both sections; a missing key gives its default.
TDrvSettings ReadDrvSettings(TCustomIniFile& ini, const std::string& progDir, const TDirExistsFn& dirExists);
// Writes every key of both sections.
void WriteDrvSettings(TCustomIniFile& ini, const TDrvSettings& s);

// The settings from the bytes of a settings file (UTF-8 or Windows-1251).
TDrvSettings ParseDrvSettings(const std::vector<uint8_t>& bytes, const std::string& progDir,
                              const TDirExistsFn& dirExists);
// From the file; a missing file gives the defaults.
TDrvSettings LoadDrvSettings(const std::string& file, const std::string& progDir, const TDirExistsFn& dirExists);
// Writes the file as UTF-8, replacing it atomically; keys of other sections
// and unknown keys of the file are kept.
void SaveDrvSettings(const std::string& file, const TDrvSettings& s);
// The file in the settings folder ("Orvel8" under the application data,
// created when missing).
std::string DrvSettingsFile();

bool IsValidUtf8(const std::string& text);

} // namespace orv::druvok
