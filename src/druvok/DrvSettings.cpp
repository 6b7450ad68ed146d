/*
 * Reads and writes the print program's settings as an ini file. Loading goes from the file to
 * bytes, from the bytes to their encoding, and then key by key into a TDrvSettings that starts out
 * with the defaults. Saving lays the settings over the lines already in the file and writes UTF-8.
 * The reader and the writer are tied only by equal key strings, so a key renamed in one must be
 * renamed in the other.
 */
#include "druvok/DrvSettings.h"

#include "druvok/DrvGlobals.h"
#include "formats/OrvIniFiles.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

const char* const P = DrvPrinterSection;
const char* const W = DrvPathsSection;

// A line width in mm: a value outside (0, 100) gives the default.
double ReadWidth(TCustomIniFile& ini, const char* key, double def) {
  const double v = ReadIniFloat(ini, P, key, def);
  // Written so that NaN fails too: 0, -1, 100 and NaN all give the default, while 99.9 stays.
  return v > 0 && v < 100 ? v : def;
}

// A missing key yields def, which has to exist just like a stored path; only the fallback is
// returned without asking dirExists.
std::string ReadDir(TCustomIniFile& ini, const char* key, const std::string& def, const std::string& fallback,
                    const TDirExistsFn& dirExists) {
  std::string dir = ini.ReadString(W, key, def);
  if (dir.empty() || !dirExists(dir)) return fallback;
  return dir;
}

TIniEncoding EncodingOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return TIniEncoding::ieUtf8;
  // Neither 0xFF nor 0xFE can begin a UTF-8 character, so without this test a UTF-16 file would be
  // taken for ANSI.
  if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
    return TIniEncoding::ieAuto; // UTF-16 with its mark
  // Cyrillic ANSI text seldom passes as UTF-8: "Язык" in Windows-1251 is DF E7 FB EA, where DF
  // asks for a continuation byte and E7 is none. Plain ASCII and an empty file count as UTF-8.
  return IsValidUtf8(std::string(bytes.begin(), bytes.end())) ? TIniEncoding::ieUtf8 : TIniEncoding::ieAnsi;
}

} // namespace

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot begin a
    // character, such as 0x80 to 0xBF. For D0 AF, D0 >> 5 is 6, so n is 2, and AF passes as the
    // continuation.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Checking the length first lets the lines below read s[i + 1] within the string; a character
    // cut short makes the whole text invalid.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    // Overlong forms, surrogates and values beyond U+10FFFF are no UTF-8.
    if (n == 2 && c < 0xC2) return false;
    if (n == 3 && c == 0xE0 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
    if (n == 3 && c == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) return false; // surrogates
    // F4 8F is the last pair in range, as F4 90 would begin at U+110000. F0 followed by less than
    // 90 is a value that fits in three bytes.
    if (n == 4 && (c > 0xF4 || (c == 0xF0 && static_cast<unsigned char>(s[i + 1]) < 0x90) ||
                   (c == 0xF4 && static_cast<unsigned char>(s[i + 1]) > 0x8F)))
      return false;
    i += n;
  }
  return true;
}

TDrvSettings DefaultDrvSettings(const std::string& progDir) {
  TDrvSettings s;
  s.SheetsDir = s.FragmentsDir = s.TextsDir = s.LibrariesDir = progDir;
  s.FontsDir = progDir + "/BSF/";
  return s;
}

TDrvSettings ReadDrvSettings(TCustomIniFile& ini, const std::string& progDir, const TDirExistsFn& dirExists) {
  const TDrvSettings d = DefaultDrvSettings(progDir);
  TDrvSettings s = d;
  s.Printer = ini.ReadInteger(P, "Текущий_принтер", d.Printer);
  s.Album = ini.ReadBool(P, "Альбом", d.Album);
  s.PoKopiyam = ini.ReadBool(P, "По_копиям", d.PoKopiyam);
  s.VFile = ini.ReadBool(P, "Писать_в_файл", d.VFile);
  s.ThickLine = ReadWidth(ini, "Толстая_линия", d.ThickLine);
  s.ThinLine = ReadWidth(ini, "Тонкая_линия", d.ThinLine);
  s.OneLine = ReadWidth(ini, "Общая_линия", d.OneLine);
  s.OneWidth = ini.ReadBool(P, "Все_одной_толщины", d.OneWidth);
  s.AllBlack = ini.ReadBool(P, "Все_рисовать_черным", d.AllBlack);
  s.Numbering = ini.ReadBool(P, "Нумеровать листы", d.Numbering);
  s.NumberWhere = ini.ReadInteger(P, "Где номер листа", d.NumberWhere);
  s.NumberHow = ini.ReadInteger(P, "Как номер листа", d.NumberHow);
  s.FirstNumber = ini.ReadInteger(P, "Первый номер листа", d.FirstNumber);
  s.NumberFont = ini.ReadString(P, "Шрифт номера", d.NumberFont);
  s.NumberFontSize = ini.ReadInteger(P, "Размер шрифта номера", d.NumberFontSize);
  s.NumberTemplate = ini.ReadString(P, "Шаблон номера", d.NumberTemplate);
  s.Filter = ini.ReadInteger(P, "Фильтр", d.Filter);
  s.MarginTop = ini.ReadInteger(P, "Верхнее поле", d.MarginTop);
  s.MarginBottom = ini.ReadInteger(P, "Нижнее поле", d.MarginBottom);
  s.MarginLeft = ini.ReadInteger(P, "Левое поле", d.MarginLeft);
  s.MarginRight = ini.ReadInteger(P, "Правое поле", d.MarginRight);
  s.Language = ini.ReadInteger(P, "Язык", d.Language);

  s.SheetsDir = ReadDir(ini, "Листы", d.SheetsDir, progDir, dirExists);
  s.FragmentsDir = ReadDir(ini, "Фрагменты", d.FragmentsDir, progDir, dirExists);
  s.TextsDir = ReadDir(ini, "Текстовые документы", d.TextsDir, progDir, dirExists);
  s.LibrariesDir = ReadDir(ini, "Библиотеки чертежей", d.LibrariesDir, progDir, dirExists);
  s.FontsDir = ReadDir(ini, "Файлы шрифтов", d.FontsDir, progDir, dirExists);
  // Falls back to SheetsDir, so that folder must already have been read and checked; the others
  // fall back to progDir.
  s.SchemesDir = ReadDir(ini, "Файлы схем", d.SchemesDir, s.SheetsDir, dirExists);
  return s;
}

void WriteDrvSettings(TCustomIniFile& ini, const TDrvSettings& s) {
  ini.WriteInteger(P, "Текущий_принтер", s.Printer);
  ini.WriteBool(P, "Альбом", s.Album);
  ini.WriteBool(P, "По_копиям", s.PoKopiyam);
  ini.WriteBool(P, "Писать_в_файл", s.VFile);
  // The widths go out as text because ReadWidth takes them back through ReadIniFloat.
  ini.WriteString(P, "Толстая_линия", FloatToShortStr(s.ThickLine));
  ini.WriteString(P, "Тонкая_линия", FloatToShortStr(s.ThinLine));
  ini.WriteString(P, "Общая_линия", FloatToShortStr(s.OneLine));
  ini.WriteBool(P, "Все_одной_толщины", s.OneWidth);
  ini.WriteBool(P, "Все_рисовать_черным", s.AllBlack);
  ini.WriteBool(P, "Нумеровать листы", s.Numbering);
  ini.WriteInteger(P, "Где номер листа", s.NumberWhere);
  ini.WriteInteger(P, "Как номер листа", s.NumberHow);
  ini.WriteInteger(P, "Первый номер листа", s.FirstNumber);
  ini.WriteString(P, "Шрифт номера", s.NumberFont);
  ini.WriteInteger(P, "Размер шрифта номера", s.NumberFontSize);
  ini.WriteString(P, "Шаблон номера", s.NumberTemplate);
  ini.WriteInteger(P, "Фильтр", s.Filter);
  ini.WriteInteger(P, "Верхнее поле", s.MarginTop);
  ini.WriteInteger(P, "Нижнее поле", s.MarginBottom);
  ini.WriteInteger(P, "Левое поле", s.MarginLeft);
  ini.WriteInteger(P, "Правое поле", s.MarginRight);
  ini.WriteInteger(P, "Язык", s.Language);

  // Folders are stored as resolved: one that did not exist at reading is written as its fallback.
  ini.WriteString(W, "Листы", s.SheetsDir);
  ini.WriteString(W, "Фрагменты", s.FragmentsDir);
  ini.WriteString(W, "Текстовые документы", s.TextsDir);
  ini.WriteString(W, "Библиотеки чертежей", s.LibrariesDir);
  ini.WriteString(W, "Файлы шрифтов", s.FontsDir);
  ini.WriteString(W, "Файлы схем", s.SchemesDir);
}

TDrvSettings ParseDrvSettings(const std::vector<uint8_t>& bytes, const std::string& progDir,
                              const TDirExistsFn& dirExists) {
  TOvIniFile ini("", EncodingOf(bytes));
  ini.LoadFromBytes(bytes);
  return ReadDrvSettings(ini, progDir, dirExists);
}

TDrvSettings LoadDrvSettings(const std::string& file, const std::string& progDir, const TDirExistsFn& dirExists) {
  if (!FileExists(file)) return DefaultDrvSettings(progDir);
  return ParseDrvSettings(ReadFileBytes(file), progDir, dirExists);
}

void SaveDrvSettings(const std::string& file, const TDrvSettings& s) {
  std::vector<std::string> lines;
  // The old lines are taken over first, so that sections and keys not written here are kept. They
  // are decoded in the file's own encoding but written through a second ini in UTF-8, so an ANSI
  // file changes its encoding with the first save.
  if (FileExists(file)) {
    const std::vector<uint8_t> bytes = ReadFileBytes(file);
    TOvIniFile old("", EncodingOf(bytes));
    old.LoadFromBytes(bytes);
    old.GetStrings(lines);
  }
  TOvIniFile ini("", TIniEncoding::ieUtf8);
  ini.SetStrings(lines);
  WriteDrvSettings(ini, s);
  const std::vector<uint8_t> out = ini.SaveToBytes();
  WriteFileAtomically(file, out.data(), out.size());
}

std::string DrvSettingsFile() {
  return IncludeTrailingPathDelimiter(GetAppDataDir()) + DrvSettingsFileName;
}

} // namespace orv::druvok
