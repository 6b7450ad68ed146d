/*
 * Checks where the program looks for its folders: the choice of the settings folder, the defaults
 * that stand in for missing directories, and the storing of paths relative to the program folder.
 * Each test starts with a TSettingsSandbox, and the path objects then resolve against its program,
 * documents and application data folders, so the sandbox has to be built first.
 */
#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "OrvParamsTestSupport.h"
#include "base/OrvParams.h"

using namespace orv;
using namespace orv::test;

TEST(OrvParamsPaths, WithoutASettingsFolderBesideTheProgramTheApplicationDataFolderServes) {
  TSettingsSandbox box;
  EXPECT_FALSE(DirectoryExists(box.AppData() + "Orvel8"));
  // The call itself creates the folder, which is why its absence is checked before and its
  // presence after.
  EXPECT_EQ(SettingsFolder(), box.AppData() + "Orvel8/");
  EXPECT_TRUE(DirectoryExists(box.AppData() + "Orvel8"));
  // With one beside the program, that one.
  ForceDirectories(box.Program() + "Settings");
  TOvFolders::SetProgramFolder(box.Program());
  EXPECT_EQ(SettingsFolder(), box.Program() + "Settings/");
}

TEST(OrvParamsPaths, MissingFoldersGiveTheDefaultsAndAreCreated) {
  TSettingsSandbox box;
  TOvParamsPaths paths;
  EXPECT_EQ(paths.Documents(), box.Documents());
  EXPECT_EQ(paths.EXEDir(), box.Program());
  TNativeXml doc;
  doc.Root().WriteString("PathFastener", "/nowhere/fasteners/");
  doc.Root().WriteString("PathB3D", "/nowhere/models");
  doc.Root().WriteString("PathMtBase", "/nowhere/base.fdb");
  doc.Root().WriteString("SavePaths", "N");
  paths.LoadFromXml(doc.Root());
  EXPECT_EQ(paths.FAST.Path(), box.Documents() + "Фурнитура/");
  EXPECT_TRUE(DirectoryExists(box.Documents() + "Фурнитура"));
  EXPECT_EQ(paths.B3D.Path(), box.Documents());
  EXPECT_EQ(paths.MtBase.Path(), "/nowhere/base.fdb"); // a file setting is kept as read
  EXPECT_FALSE(paths.SavePath());
  for (const char* sub : {"Autosave", "Templates", "Scripts", "Blum"})
    EXPECT_TRUE(DirectoryExists(box.Documents() + sub)) << sub;
  EXPECT_EQ(paths.AutoSavePath(), box.Documents() + "Autosave/");
  // The planner's program: the documents folder, or its installation.
  EXPECT_EQ(paths.BlumExe.Path(), box.Documents());
  doc.Root().WriteString("BlumMainDir", "/opt/blum");
  paths.LoadFromXml(doc.Root());
  EXPECT_EQ(paths.BlumExe.Path(), "/opt/blum/Dynaplan/");
}

TEST(OrvParamsPaths, FoldersInsideTheProgramFolderAreStoredRelative) {
  TSettingsSandbox box;
  ForceDirectories(box.Program() + "Models");
  TOvParamsPaths paths;
  paths.B3D.SetPath(box.Program() + "Models/");
  // In the stored form "./" takes the place of the program folder, while Path() gives the full
  // path.
  EXPECT_EQ(paths.B3D.RealPath(), "./Models/");
  TNativeXml doc;
  paths.SaveToXml(doc.Root());
  EXPECT_EQ(doc.Root().ReadString("PathB3D"), "./Models/");
  EXPECT_EQ(doc.Root().NodeCount(), 27);
  EXPECT_EQ(doc.Root().Nodes(24).Name(), "Scripts");
  EXPECT_EQ(doc.Root().Nodes(25).Name(), "SavePaths");
  // A moved installation keeps its relative folders.
  TSettingsSandbox moved;
  // The newer sandbox now supplies the program folder. Models must exist in it, or loading would
  // fall back to the documents folder as for any missing models path.
  ForceDirectories(moved.Program() + "Models");
  TOvParamsPaths again;
  again.LoadFromXml(doc.Root());
  EXPECT_EQ(again.B3D.Path(), moved.Program() + "Models/");
  // A "." prefix loses two characters all the same.
  TOvParamsPath p;
  // The second character is dropped unseen: ".xModels" leaves "Models", which then gets the
  // program folder in front and a slash at the end.
  p.SetRealPath(".xModels");
  EXPECT_EQ(p.Path(), moved.Program() + "Models/");
}

TEST(OrvParamsPaths, DescriptionsWithExtensionsAndTranslation) {
  TSettingsSandbox box;
  TOvParamsPaths paths;
  EXPECT_EQ(paths.TEMPLATES.DescrWithExt(), "Шаблоны (*.ldwt;*.b3dt;*.f3dt)");
  EXPECT_EQ(paths.ImportExport3D.DescrWithExt(),
            "Импорт/экспорт (*.3ds;*.wrl;*.wrz;*.obj;*.x3d;*.x3dv;*.md3;*.falvis)");
  // An entry without extensions gets no brackets.
  EXPECT_EQ(paths.TEMP.DescrWithExt(), "Временные файлы");
  EXPECT_EQ(paths.TEXTUR.DialogType, dtPicture);
  EXPECT_EQ(paths.MtBase.PathType, ptFile);
  paths.GTTranslate();
  EXPECT_EQ(paths.Raskr.Descr, "Файлы заготовок");
  EXPECT_EQ(paths.ObrAndZag.Descr, "Склад обрезков и заготовок");
  {
    TLanguageScope en("en");
    // Descr holds a finished text, so the translation has to run again inside the scope to pick up
    // the other language.
    paths.GTTranslate();
    EXPECT_EQ(paths.TEMPLATES.Descr, "Templates");
  }
}

TEST(OrvParamsPaths, AssignCopiesPathsAndTheFlagButKeepsDescriptions) {
  TSettingsSandbox box;
  TOvParamsPaths a, b;
  ForceDirectories(box.Root + "scripts2");
  a.Script3D.SetPath(box.Root + "scripts2/");
  a.SetSavePath(false);
  // A text that the source does not have, so an Assign that copied descriptions would be noticed.
  b.Script3D.Descr = "Мои скрипты";
  b.Assign(a);
  EXPECT_EQ(b.Script3D.Path(), box.Root + "scripts2/");
  EXPECT_FALSE(b.SavePath());
  EXPECT_EQ(b.Script3D.Descr, "Мои скрипты");
  std::string s;
  b.GetPathTEXTUR(s);
  EXPECT_EQ(s, b.TEXTUR.Path());
}
