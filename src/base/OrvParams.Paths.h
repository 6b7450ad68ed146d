// The "Paths" section of the settings: the folders in which the programs
// look for and store each kind of document, with the description, the
// extensions and the kind of open dialog of each, and the folder rule of
// the program (ProgramFolder, SettingsFolder).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "formats/NativeXml.h"

namespace orv {

// The folders of the settings. The program folder is the running program's
// unless a test sets another; the settings folder is the program folder +
// "Settings/" when that folder exists, else the application-data folder +
// "Orvel8/" (created). Both end in a separator.
class TOvFolders {
public:
  static std::string ProgramFolder();
  static std::string SettingsFolder();
  // Empty: the running program's folder again. Forgets the settings folder.
  static void SetProgramFolder(const std::string& folder);
};
inline std::string SettingsFolder() {
  return TOvFolders::SettingsFolder();
}

enum TOvPathType { ptDir, ptFile };
enum TOvDialogType { dtDefault, dtPreview, dtPicture };

class TOvParamsPath {
public:
  std::string Descr;
  std::string Ext; // ".ldwt.b3dt.f3dt"
  TOvDialogType DialogType = dtDefault;
  TOvPathType PathType = ptDir;
  std::string SavePath; // last folder of a file dialog; not stored

  // The stored form: a path inside the program folder as "./" + the rest.
  const std::string& RealPath() const { return FPath; }
  // The stored path with a leading "." prefix (two characters) replaced by
  // the program folder; a folder gets a trailing separator.
  std::string Path() const;
  void SetPath(const std::string& value);
  // "Шаблоны (*.ldwt;*.b3dt;*.f3dt)", or the description alone.
  std::string DescrWithExt() const;

  // Low-level: the stored text as it is.
  void SetRealPath(const std::string& value) { FPath = value; }

private:
  std::string FPath;
};

// The folders the sibling libraries ask for.
class IPathInterface {
public:
  // {4E703FC5-2FAE-48D0-B5C6-EE4C76BD64DC}
  static constexpr const char* IID = "{4E703FC5-2FAE-48D0-B5C6-EE4C76BD64DC}";
  virtual ~IPathInterface() = default;
  virtual void GetPathB3D(std::string& path) = 0;
  virtual void GetPathBLF(std::string& path) = 0;
  virtual void GetPathPRK(std::string& path) = 0;
  virtual void GetPathRaskr(std::string& path) = 0;
  virtual void GetPathOrders(std::string& path) = 0;
  virtual void GetPathCMT(std::string& path) = 0;
  virtual void GetPathFRW(std::string& path) = 0;
  virtual void GetPathTEXTUR(std::string& path) = 0;
  virtual void GetPathObrAndZag(std::string& path) = 0;
};

class TOvParamsPaths : public IPathInterface {
public:
  static constexpr int PathCount = 25;

  // The settings with their defaults (the folders that exist now decide
  // them); creates the documents folder.
  TOvParamsPaths();

  const std::string& EXEDir() const { return FEXE; }
  const std::string& DocSet() const { return FDocSet; }
  const std::string& Documents() const { return FDocuments; }
  const std::string& WinTempDir() const { return FWinTempDir; }
  // Another temporary folder for this run (not stored).
  void SetWinTempDir(const std::string& value) { FWinTempDir = value; }
  bool SavePath() const { return FSavePath; }
  void SetSavePath(bool v) { FSavePath = v; }
  // The folder of the outside cabinet planner's installation (key
  // "BlumMainDir", empty by default); decides the default of BlumExe.
  const std::string& BlumMainDir() const { return FBlumMainDir; }
  void SetBlumMainDir(const std::string& v) { FBlumMainDir = v; }
  std::string AutoSavePath() const { return TEMP.Path(); }

  TOvParamsPath B3D, LDW, TEMPLATES, FRW, BLF, FAST, MtBase, BOXES, FONT, TXT, PRK, TEXTUR, BlumExe, BlumFiles,
      ImportExport3D, TEMP, BazaZakaz, CMT, Raskr, ObrAndZag, PNC, Excel, SHN, ShParams, Script3D;
  // The 25 settings in their order.
  TOvParamsPath& Item(int index);
  static const char* Key(int index);

  // A missing node reads as an empty one.
  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;
  // Copies the 25 paths and the SavePaths flag (and the planner folder).
  void Assign(const TOvParamsPaths& source);
  // The descriptions again in the current language.
  void GTTranslate();

  void GetPathB3D(std::string& path) override { path = B3D.Path(); }
  void GetPathBLF(std::string& path) override { path = BLF.Path(); }
  void GetPathPRK(std::string& path) override { path = PRK.Path(); }
  void GetPathRaskr(std::string& path) override { path = Raskr.Path(); }
  void GetPathOrders(std::string& path) override { path = BazaZakaz.Path(); }
  void GetPathCMT(std::string& path) override { path = CMT.Path(); }
  void GetPathFRW(std::string& path) override { path = FRW.Path(); }
  void GetPathTEXTUR(std::string& path) override { path = TEXTUR.Path(); }
  void GetPathObrAndZag(std::string& path) override { path = ObrAndZag.Path(); }

private:
  void SetDescriptions(bool translated);
  void LoadPathSetting(int index, TXmlNode node);

  std::string FEXE, FDocSet, FDocuments, FWinTempDir, FBlumMainDir;
  bool FSavePath = true;
};

} // namespace orv
