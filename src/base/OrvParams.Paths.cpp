/*
 * Decides where the program and its settings live and keeps the table of document folders. The
 * program folder comes first: the settings folder is derived from it, and stored paths inside it
 * are kept relative as "./" and the rest. Each document folder is described by a row of kPaths and
 * held in a field that Item() finds by the same index. Loading checks that the folders exist and
 * puts defaults in place of absent ones, so the constructor can set all defaults by loading from
 * an empty node.
 */
#include "base/OrvParams.Paths.h"

#include <mutex>

#include "base/Localization.h"
#include "platform/FileUtils.h"
#include "platform/UserFolders.h"

namespace orv {

// ---- folders ----

namespace {
// Lock guards both strings; the functions below return copies, so callers hold no reference into
// this state.
struct TFolderState {
  std::mutex Lock;
  std::string Program;  // override
  std::string Settings; // computed once
};
// A local static is built on first use, so the state is ready even when static initialization
// elsewhere asks for a folder.
TFolderState& Folders() {
  static TFolderState s;
  return s;
}
} // namespace

std::string TOvFolders::ProgramFolder() {
  TFolderState& s = Folders();
  std::lock_guard<std::mutex> g(s.Lock);
  return s.Program.empty() ? orv::ProgramFolder() : s.Program;
}

std::string TOvFolders::SettingsFolder() {
  // Must come before the lock: ProgramFolder() takes the same mutex, which is not recursive, and
  // calling it with the lock held would deadlock.
  std::string program = ProgramFolder();
  TFolderState& s = Folders();
  std::lock_guard<std::mutex> g(s.Lock);
  // The result is kept for later calls, so a "Settings/" folder made afterwards goes unnoticed
  // until SetProgramFolder. When creation fails nothing is kept, and the next call tries again.
  if (s.Settings.empty()) {
    std::string beside = program + "Settings/";
    if (DirectoryExists(beside)) {
      s.Settings = beside;
    } else {
      std::string f = GetSpecialFolder(CSIDL_APPDATA) + "Orvel8/";
      if (!ForceDirectories(f)) throw Exception(Format("Can not create folder %s", f.c_str()));
      s.Settings = f;
    }
  }
  return s.Settings;
}

void TOvFolders::SetProgramFolder(const std::string& folder) {
  TFolderState& s = Folders();
  std::lock_guard<std::mutex> g(s.Lock);
  s.Program = folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder);
  // The cached folder was derived from the previous program folder, so it has to be worked out
  // again.
  s.Settings.clear();
}

// ---- TOvParamsPath ----

std::string TOvParamsPath::Path() const {
  // With the program folder "/opt/orvel/", a stored "./Base" gives "/opt/orvel/Base/", and "." or
  // "./" gives the program folder itself. An empty path stays empty and gets no separator.
  std::string r = FPath;
  if (!r.empty() && r[0] == '.') r = TOvFolders::ProgramFolder() + (r.size() > 2 ? r.substr(2) : std::string());
  if (PathType == ptDir && !r.empty()) r = IncludeTrailingPathDelimiter(r);
  return r;
}

// The inverse of Path(): "/opt/orvel/Base/" is stored as "./Base/". The comparison is exact,
// including case. Because the program folder ends in a separator, a neighbour such as
// "/opt/orvel2/" does not match and is stored in full.
void TOvParamsPath::SetPath(const std::string& value) {
  std::string program = TOvFolders::ProgramFolder();
  if (!program.empty() && value.compare(0, program.size(), program) == 0)
    FPath = "./" + value.substr(program.size());
  else
    FPath = value;
}

// Each dot starts a new mask, with a semicolon before all but the first: ".bln.blf" becomes
// "*.bln;*.blf".
std::string TOvParamsPath::DescrWithExt() const {
  if (Ext.empty()) return Descr;
  std::string list;
  for (size_t i = 0; i < Ext.size(); ++i) {
    if (Ext[i] == '.')
      list += i == 0 ? "*." : ";*.";
    else
      list += Ext[i];
  }
  return Descr + " (" + list + ")";
}

// ---- TOvParamsPaths ----

namespace {
// One row per document kind. Row order, the field list in Item() and the two index constants below
// must agree; a row inserted in the middle shifts them all.
struct TPathInfo {
  const char* Key;
  const char* Descr;
  const char* Ext;
  TOvDialogType Dialog;
  const char* Missing; // subfolder of the documents folder made when the stored one is missing
};
// In the order of the fields.
const TPathInfo kPaths[TOvParamsPaths::PathCount] = {
    {"PathB3D", "Модели", ".b3d", dtPreview, nullptr},
    {"PathLDW", "Чертежи", ".ldw", dtPreview, nullptr},
    {"PathTEMPLATES", "Шаблоны", ".ldwt.b3dt.f3dt", dtPreview, "Templates/"},
    {"PathFRW", "Фрагменты", ".fr3d.frw", dtPreview, nullptr},
    {"PathBLF", "Библиотеки документов", ".bln.blf", dtDefault, nullptr},
    {"PathFastener", "Крепеж, фурнитура", ".f3d", dtPreview, "Фурнитура/"},
    {"PathMtBase", "База материалов", ".fdb", dtDefault, nullptr},
    {"PathBOXES", "Библиотеки ящиков", ".bbb.bb", dtDefault, nullptr},
    {"PathFONT", "Шрифты", ".bsf", dtDefault, nullptr},
    {"PathTXT", "Текстовые документы", ".txt", dtDefault, nullptr},
    {"PathPRK", "Проекты", ".bprj.dbf", dtDefault, nullptr},
    {"PathTEXTUR", "Текстуры", ".bmp.jpg.jpeg.png", dtPicture, nullptr},
    {"PathBlum", "Каталог программы Blum Dynaplan", ".exe", dtDefault, nullptr},
    {"PathBlumFiles", "Каталог корпусов Blum Dynaplan", ".bxf", dtDefault, "Blum/"},
    {"PathIMPORTEXPORT", "Импорт/экспорт", ".3ds.wrl.wrz.obj.x3d.x3dv.md3.falvis", dtPreview, nullptr},
    {"PathTEMP", "Временные файлы", "", dtDefault, "Autosave/"},
    {"PathBazaZakaz", "Заявки для склада", ".zkz", dtDefault, nullptr},
    {"PathCMT", "Сметы", ".est", dtDefault, nullptr},
    {"PathRaskr", "Файлы заготовок и бирок", ".obl", dtDefault, nullptr},
    {"PathObrAndZag", "Файлы обрезков и заготовок", ".dat", dtDefault, nullptr},
    {"PathPNC", "Файлы для ЧПУ", "", dtDefault, nullptr},
    {"PathExcel", "Файлы Excel", ".xls", dtDefault, nullptr},
    {"PathSHN", "Шкафы", ".shn", dtDefault, nullptr},
    {"PathShParams", "Параметры шкафа", "", dtDefault, nullptr},
    {"Scripts", "Файлы скриптов", "", dtDefault, "Scripts/"},
};
constexpr int kMtBase = 6;
constexpr int kBlumExe = 12;
} // namespace

const char* TOvParamsPaths::Key(int index) {
  return kPaths[index].Key;
}

// The index runs from 0 to PathCount - 1, in the row order of kPaths.
TOvParamsPath& TOvParamsPaths::Item(int index) {
  TOvParamsPath* items[PathCount] = {
      &B3D,   &LDW,       &TEMPLATES, &FRW,     &BLF,       &FAST,           &MtBase,  &BOXES,     &FONT,
      &TXT,   &PRK,       &TEXTUR,    &BlumExe, &BlumFiles, &ImportExport3D, &TEMP,    &BazaZakaz, &CMT,
      &Raskr, &ObrAndZag, &PNC,       &Excel,   &SHN,       &ShParams,       &Script3D};
  return *items[index];
}

// The order matters: FDocuments must be set and its folder created before the load, which uses it
// for absent folders. MtBase is marked as a file so that Path() adds no separator to it.
TOvParamsPaths::TOvParamsPaths() {
  for (int i = 0; i < PathCount; ++i) {
    TOvParamsPath& p = Item(i);
    p.Ext = kPaths[i].Ext;
    p.DialogType = kPaths[i].Dialog;
  }
  MtBase.PathType = ptFile;
  SetDescriptions(false);
  FEXE = TOvFolders::ProgramFolder();
  FWinTempDir = TempFolder();
  FDocSet = TOvFolders::SettingsFolder();
  FDocuments = GetSpecialFolder(CSIDL_PERSONAL) + "Orvel8/";
  if (!ForceDirectories(FDocuments)) throw Exception(Format("Can not create folder %s", FDocuments.c_str()));
  LoadFromXml(TXmlNode());
}

// Translation starts from the table's source texts each time, so it can be repeated after a
// language change. With retranslate set, Raskr and ObrAndZag get other texts than their rows hold.
void TOvParamsPaths::SetDescriptions(bool retranslate) {
  for (int i = 0; i < PathCount; ++i)
    Item(i).Descr = TranslateStr(kPaths[i].Descr);
  if (retranslate) {
    Raskr.Descr = TranslateStr("Файлы заготовок");
    ObrAndZag.Descr = TranslateStr("Склад обрезков и заготовок");
  }
}

void TOvParamsPaths::GTTranslate() {
  SetDescriptions(true);
}

void TOvParamsPaths::LoadPathSetting(int index, TXmlNode node) {
  TOvParamsPath& p = Item(index);
  p.SetPath(node.ReadString(kPaths[index].Key));
  // An absent folder is replaced in one of three ways: by a created subfolder of the documents
  // folder when the row names one, by the planner rule for BlumExe, or by the documents folder
  // itself. The next save then writes the replacement.
  if (!DirectoryExists(p.Path())) {
    if (kPaths[index].Missing) {
      std::string f = FDocuments + kPaths[index].Missing;
      p.SetPath(f);
      if (!ForceDirectories(f)) throw Exception(Format("Can not create folder %s", f.c_str()));
    } else if (index == kBlumExe) {
      // A stored planner folder is kept even when it does not exist; only an empty one gets a
      // default. With "D:/Planner" as FBlumMainDir that is "D:/Planner/Dynaplan/", which is not
      // created here.
      if (p.RealPath().empty())
        p.SetPath(FBlumMainDir.empty() ? FDocuments : IncludeTrailingPathDelimiter(FBlumMainDir) + "Dynaplan/");
    } else {
      p.SetPath(FDocuments);
    }
  }
  // Works on the stored text, so a "./" path stays relative while gaining its separator.
  if (!p.RealPath().empty()) p.SetRealPath(IncludeTrailingPathDelimiter(p.RealPath()));
}

void TOvParamsPaths::LoadFromXml(TXmlNode node) {
  // Read before the loop, because the default of BlumExe depends on it.
  FBlumMainDir = node.ReadString("BlumMainDir");
  for (int i = 0; i < PathCount; ++i) {
    // MtBase names a file, so the folder check would fail and replace it with the documents
    // folder; it is taken as stored.
    if (i == kMtBase)
      MtBase.SetPath(node.ReadString(kPaths[i].Key));
    else
      LoadPathSetting(i, node);
  }
  FSavePath = node.ReadBool("SavePaths", true);
}

// Writes the stored form, so paths inside the program folder remain valid when that folder moves.
// The cast is needed because Item() is not const; the entries are only read.
void TOvParamsPaths::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  auto* self = const_cast<TOvParamsPaths*>(this);
  for (int i = 0; i < PathCount; ++i)
    node.WriteString(kPaths[i].Key, self->Item(i).RealPath());
  node.WriteBool("SavePaths", FSavePath, true);
  node.WriteString("BlumMainDir", FBlumMainDir);
}

// Takes the full path and lets SetPath shorten it again. Descriptions, the last dialog folder of
// each entry and the temporary folder are not copied.
void TOvParamsPaths::Assign(const TOvParamsPaths& source) {
  auto& src = const_cast<TOvParamsPaths&>(source);
  for (int i = 0; i < PathCount; ++i)
    Item(i).SetPath(src.Item(i).Path());
  FSavePath = source.FSavePath;
  FBlumMainDir = source.FBlumMainDir;
}

} // namespace orv
