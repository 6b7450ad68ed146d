// The conversion steps on small version-7 folders: settings, textures into
// "Materials.xml", grooves into the cut list, fasteners, the base step's
// question and stop, and the summary of what failed.
#include <gtest/gtest.h>

#include <filesystem>

#include "ConverterFixture.h"
#include "base/CutParameters.h"
#include "base/FurnOptions.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.Materials.h"

namespace orv::tramsel {
namespace {

namespace fs = std::filesystem;
using test::ConverterTest;
using test::TTextureBytes;
using test::WriteAnsiLines;

// The settings as the next program reads them.
struct TSavedSettings {
  // The file is read once, here, so an object shows the state at its construction: make a new one
  // after each run. The folder has to end with a slash, as none is added.
  explicit TSavedSettings(const std::string& folder) : P(folder + "Settings.xml", false) { P.Reload(); }
  TOvParams P;
};

TEST_F(ConverterTest, SettingsOfOrvel70IniAndTheFastenerFolder) {
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText();
  EXPECT_TRUE(Logged("Импорт настроек..."));
  EXPECT_TRUE(Logged("Импорт настроек из " + Install + "Orvel70.ini завершен")) << LogText();
  TSavedSettings s(Settings);
  EXPECT_EQ(s.P.Paths().TEXTUR.RealPath(), Textures);
  EXPECT_EQ(s.P.Paths().FONT.RealPath(), Fonts);
  EXPECT_EQ(s.P.Paths().FAST.Path(), Fast);
  EXPECT_EQ(s.P.Main().AutoSaveTime, 7);
  EXPECT_TRUE(XmlWellFormed(Settings + "Settings.xml"));

  // Without the interval the default of 3.
  WriteAnsiLines(Install + "Orvel70.ini", {"[Пути]", "Текстуры=/t/", "[Настройка]", "Другое=1"});
  // The saved settings still hold 7 from the first run, so reading 3 proves that a missing key
  // resets the interval and does not keep the stored value. The section itself is present, only
  // the key is absent.
  C.Run(O);
  EXPECT_EQ(TSavedSettings(Settings).P.Main().AutoSaveTime, 3);
}

// A missing settings file counts as a failure but not as a stop: the groove step still runs and
// its result is saved, while the summary keeps the one message.
TEST_F(ConverterTest, WithoutOrvel70IniTheOtherStepsRun) {
  fs::remove(Install + "Orvel70.ini");
  WriteAnsiLines(Install + "OrvPar.ini", {"[Паз угловой]", "Обозначение_1=У1"});
  C.Run(O);
  EXPECT_TRUE(Logged("Файл " + Install + "Orvel70.ini не существует")) << LogText();
  EXPECT_TRUE(Logged("Импорт пазов завершен")) << LogText();
  EXPECT_TRUE(Logged("Конвертация завершена"));
  EXPECT_EQ(TSavedSettings(Settings).P.CutEdgeDoc().Cuts().Count(), 1);
  // The fastener folder is saved although there is no ini file to take it from.
  EXPECT_EQ(TSavedSettings(Settings).P.Paths().FAST.Path(), Fast);
  // The settings were not converted: the summary says so.
  EXPECT_EQ(C.Failures(), std::vector<std::string>{"Файл " + Install + "Orvel70.ini не существует"});
}

// The import merges into the list already on disk. "Орех" with its size of 333 must survive beside
// the new "Бук", which makes two materials.
TEST_F(ConverterTest, AVersion6TextureFileJoinsMaterialsXml) {
  {
    TMaterialList before(nullptr);
    before.AddMaterial("Орех")->SetTexSX(333);
    ASSERT_TRUE(before.SaveToFileXml(MaterialsXml));
  }
  TTextureBytes b;
  b.Header("OvMaterV06").Int(1);
  // Paired values differ on purpose (0.5 and 0.25, 2 and 3, 250 and 125), so two fields swapped on
  // the way to the XML file would fail the checks below.
  b.Record("Бук", false, 0x00204060, "beech.jpg", 0.5f, 0.25f, true, true, 2, 3, 250, 125, true);
  b.Save(Install + "OrvMtTex70.dat");
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText();
  EXPECT_TRUE(Logged("Импортирование настроек текстур"));
  EXPECT_TRUE(XmlWellFormed(MaterialsXml));
  TMaterialList after(nullptr);
  ASSERT_TRUE(after.LoadFromFileXml(MaterialsXml));
  EXPECT_EQ(after.Count(), 2);
  ASSERT_NE(after.Find("Орех"), nullptr);
  EXPECT_FLOAT_EQ(after.Find("Орех")->TexSX(), 333);
  const TMaterial* m = after.Find("Бук");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Path(), "beech.jpg");
  EXPECT_FLOAT_EQ(m->TexSX(), 250);
  EXPECT_FLOAT_EQ(m->TexSY(), 125);
  EXPECT_FLOAT_EQ(m->TexDX(), 2);
  EXPECT_FLOAT_EQ(m->TexDY(), 3);
  EXPECT_FLOAT_EQ(m->TransparentValue(), 0.5f);
  EXPECT_FLOAT_EQ(m->MirrorValue(), 0.25f);
  // The colour is carried over without reordering its bytes; 0x20, 0x40 and 0x60 differ, so an
  // exchange of channels would show.
  EXPECT_EQ(m->DiffuseColor(), 0x00204060u);
  EXPECT_FALSE(m->ColorUse());
  EXPECT_TRUE(m->Retry());
  EXPECT_TRUE(m->Stretch());
}

TEST_F(ConverterTest, TheOlderFileNameAndVersionsThatAddNothing) {
  struct TCase {
    const char* File;
    const char* Header;
    int Count;
  };
  // "OrvMtTex.dat" is read when "OrvMtTex70.dat" is missing.
  const TCase cases[] = {{"OrvMtTex.dat", "OvMaterV05", 1},
                         {"OrvMtTex70.dat", "OvMaterV07", 0},
                         {"OrvMtTex70.dat", "OvMaterVxx", 0},
                         {"OrvMtTex70.dat", "OvMaterial", 0}};
  // The three files are removed before each case: a leftover "OrvMtTex70.dat" would be read in
  // place of the older name, and a leftover "Materials.xml" would be merged into and change the
  // count.
  for (const TCase& c : cases) {
    fs::remove(MaterialsXml);
    fs::remove(Install + "OrvMtTex.dat");
    fs::remove(Install + "OrvMtTex70.dat");
    TTextureBytes b;
    // The record has the layout of version 5 in each case. For the other headers that does not
    // matter, because their records are not read; such a file is no error and the run still
    // succeeds.
    b.Header(c.Header).Int(1).Record("Бук", false, 1, "beech.jpg", 0, 0, false, false, 0, 0, 250, 125, false);
    b.Save(Install + c.File);
    C.Run(O);
    EXPECT_TRUE(C.Succeeded()) << c.Header;
    // The list is written even when the file adds nothing.
    TMaterialList after(nullptr);
    ASSERT_TRUE(after.LoadFromFileXml(MaterialsXml)) << c.Header;
    EXPECT_EQ(after.Count(), c.Count) << c.Header;
  }
}

TEST_F(ConverterTest, ABrokenTextureFileLeavesMaterialsXmlAsItWas) {
  {
    TMaterialList before(nullptr);
    before.AddMaterial("Орех");
    ASSERT_TRUE(before.SaveToFileXml(MaterialsXml));
  }
  const std::string bytes = orv::test::ReadText(MaterialsXml);
  TTextureBytes b;
  // The name claims 1000 bytes while only its own letters and one more byte follow, so the reader
  // fails inside the first record.
  b.Header("OvMaterV06").Int(1).Text("Бук", 1000).Byte(0);
  b.Save(Install + "OrvMtTex70.dat");
  WriteAnsiLines(Install + "OrvPar.ini", {"[Паз торцевой]", "Обозначение_1=Т1"});
  C.Run(O);
  const std::string message = "Ошибка в структуре файла материалов " + Install + "OrvMtTex70.dat";
  EXPECT_EQ(Errors, std::vector<std::string>{message});
  // Comparing bytes is stricter than comparing materials: it would also catch a list that was
  // loaded and saved again in another form.
  EXPECT_EQ(orv::test::ReadText(MaterialsXml), bytes);
  EXPECT_EQ(C.Failures(), std::vector<std::string>{message});
  // The later steps ran.
  EXPECT_TRUE(Logged("Импорт пазов завершен"));
}

TEST_F(ConverterTest, AMaterialsXmlThatCannotBeReadIsNotWrittenOver) {
  const std::string damaged = "<?xml version=\"1.0\"?>\n<Materials><Version>2</Version><List><Material><Name>Орех";
  orv::test::WriteText(MaterialsXml, damaged);
  TTextureBytes b;
  // The texture file is valid here, so the failure can only come from the damaged list. Saving
  // over that list would destroy materials that might still be recovered by hand.
  b.Header("OvMaterV05").Int(1).Record("Бук", false, 1, "beech.jpg", 0, 0, false, false, 0, 0, 250, 125, false);
  b.Save(Install + "OrvMtTex70.dat");
  C.Run(O);
  EXPECT_EQ(orv::test::ReadText(MaterialsXml), damaged);
  ASSERT_EQ(C.Failures().size(), 1u) << LogText();
  EXPECT_EQ(C.Failures()[0], "Не удалось прочитать файл материалов " + MaterialsXml + "; он оставлен без изменений");
  // The one problem is reported once to the user and once in the summary, with the same text.
  EXPECT_EQ(Errors, C.Failures());
}

TEST_F(ConverterTest, GroovesAreAppendedOnceWithTheirDefaults) {
  // The sections stand out of kind order to show that the result follows the kinds, not the file.
  // The empty "Обозначение_2" ends the numbering of its section, so "У3" is not reached: one
  // groove from each section makes three, not four.
  WriteAnsiLines(Install + "OrvPar.ini",
                 {"[Паз произвольный]", "Обозначение_1=П2", "Ширина_1=5", "Глубина_1=6", "Отступ_1=12", "[Паз угловой]",
                  "Обозначение_1=У1", "Обозначение_2=", "Обозначение_3=У3", "[Паз торцевой]", "Обозначение_1=П2",
                  "Ширина_1=4,5", "Глубина_1=3.5"});
  // The second run starts from the settings the first one saved, so it meets its own grooves again
  // and must recognise them.
  for (int run = 1; run <= 2; ++run) {
    C.Run(O);
    EXPECT_TRUE(C.Succeeded()) << LogText();
    EXPECT_TRUE(Logged("Импорт пазов..."));
    EXPECT_TRUE(Logged("Импорт пазов завершен"));
    TSavedSettings s(Settings);
    TCutDocument& cuts = s.P.CutEdgeDoc().Cuts();
    // Kind 1 first, then 2 and 3; the second run adds nothing more.
    ASSERT_EQ(cuts.Count(), 3) << "run " << run;
    const TCutParams& corner = cuts.Items(0);
    EXPECT_EQ(corner.FName, "У1");
    EXPECT_EQ(corner.FCutType, ctQuarter);
    // "У1" gives neither width nor depth, so both fall back to 10.
    EXPECT_DOUBLE_EQ(corner.FWidth, 10);
    EXPECT_DOUBLE_EQ(corner.FDepth, 10);
    const TCutParams& free = cuts.Items(1);
    EXPECT_EQ(free.FName, "П2");
    EXPECT_EQ(free.FCutType, ctRectangle);
    EXPECT_DOUBLE_EQ(free.FWidth, 5);
    EXPECT_DOUBLE_EQ(free.FDepth, 6);
    EXPECT_DOUBLE_EQ(free.FOffset, 12);
    const TCutParams& end = cuts.Items(2);
    // This name equals that of the groove before it, yet both are kept: a name alone does not make
    // a duplicate when the kinds differ.
    EXPECT_EQ(end.FName, "П2");
    EXPECT_EQ(end.FCutType, ctButtEnd);
    // The ini file has "4,5" here and "3.5" for the depth: a decimal comma and a decimal point are
    // both accepted.
    EXPECT_DOUBLE_EQ(end.FWidth, 4.5);
    EXPECT_DOUBLE_EQ(end.FDepth, 3.5);
    EXPECT_DOUBLE_EQ(end.FOffset, 10);
  }
  EXPECT_TRUE(XmlWellFormed(Settings + "CutEdge.xml"));
}

TEST_F(ConverterTest, FastenersConvertAndAFailingImportIsInTheSummary) {
  O.ConvertFasteners = true;
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText();
  EXPECT_TRUE(C.FastConverted());
  EXPECT_TRUE(Logged("Импорт базы крепежа..."));
  EXPECT_TRUE(fs::exists(Fast + "Fasteners.config"));
  // The models wait for their converter: no step claims to import them.
  EXPECT_FALSE(Logged("Импорт моделей LDW...")) << LogText();

  // A cut fastener file: the reader's error, the rest of the run, and a
  // summary that is no success.
  std::string cut = orv::test::ReadText(OldBase + "Krepej70.dat");
  // Dropping the last 20 bytes leaves the beginning intact, so the reader fails only on the way.
  // The sample file must be longer than that, as the unsigned size would wrap round.
  cut.resize(cut.size() - 20);
  orv::test::WriteText(OldBase + "Krepej70.dat", cut);
  WriteAnsiLines(Install + "OrvPar.ini", {"[Паз угловой]", "Обозначение_1=У1"});
  C.Run(O);
  EXPECT_FALSE(C.Succeeded());
  // The flag was true after the first run; each run has to set it anew.
  EXPECT_FALSE(C.FastConverted());
  ASSERT_EQ(C.Failures().size(), 1u) << LogText();
  // Only the beginning is compared, since the rest of the message is the reader's own text.
  EXPECT_EQ(C.Failures()[0].rfind("Ошибка импорта базы крепежа: ", 0), 0u) << C.Failures()[0];
  EXPECT_TRUE(Logged(C.Failures()[0]));
  EXPECT_TRUE(Logged("Импорт пазов завершен"));
  EXPECT_TRUE(Logged("Конвертация завершена"));
}

TEST_F(ConverterTest, FurnitureJoinsTheFastenersOfTheRunOrReplacesTheBase) {
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  test::WriteFurnitureFile(OldBase + "OrvShFurn.dat");
  O.AppendFasteners = false;
  // Loads the base from disk at each call and tells whether it holds the furniture group (first)
  // and the fastener group (second).
  auto groups = [this] {
    TParamFastDB db;
    db.LoadFromFile(Fast + "Fasteners.config");
    return std::pair{db.FindGroup("Ручки-кнопки", pftKnobHandle) != nullptr,
                     db.FindGroup(LegacyFastenerGroupName(2), pftScrew) != nullptr};
  };
  // Both ticked: the furniture joins the fasteners this run wrote.
  O.ConvertFasteners = true;
  O.ConvertFurniture = true;
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText();
  EXPECT_TRUE(Logged("Импорт базы фурнитуры..."));
  EXPECT_EQ(groups(), std::pair(true, true));
  // Furniture alone without appending: the base holds the furniture alone.
  O.ConvertFasteners = false;
  // The base still holds both groups from the run before, so losing the fasteners proves that it
  // was replaced.
  C.Run(O);
  EXPECT_TRUE(C.Succeeded()) << LogText();
  EXPECT_EQ(groups(), std::pair(true, false));
  // With appending the fasteners come back beside it.
  O.ConvertFasteners = true;
  O.ConvertFurniture = false;
  O.AppendFasteners = true;
  C.Run(O);
  // The furniture step is off in this run, so its group can only have come from the base on disk.
  EXPECT_EQ(groups(), std::pair(true, true));
}

TEST_F(ConverterTest, MissingFastenerAndFurnitureFilesOfTickedStepsFail) {
  O.ConvertFasteners = true;
  O.ConvertFurniture = true;
  // The fastener step fails first, and the furniture step is tried all the same; the two messages
  // keep the order of the steps.
  C.Run(O);
  const std::vector<std::string> missing = {"Файл " + OldBase + "Krepej70.dat не существует",
                                            "Файл " + OldBase + "OrvShFurn.dat не существует"};
  EXPECT_EQ(C.Failures(), missing);
  EXPECT_TRUE(Logged(missing[0]));
  EXPECT_TRUE(Logged(missing[1]));
}

TEST_F(ConverterTest, AnExistingBaseIsReplacedOnlyAfterYes) {
  O.ConvertBase = true;
  O.ConvertFasteners = true;
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  // Any content will do: the question depends on the file being there, not on its being a real
  // base.
  orv::test::WriteText(O.NewBaseFile, "base");
  Answer = false;
  C.Run(O);
  EXPECT_EQ(Questions, std::vector<std::string>{"Заменить базу материала " + O.NewBaseFile});
  EXPECT_TRUE(Imports.empty());
  EXPECT_TRUE(C.FastConverted()) << LogText();
  // Answering no is the user's choice and not a failure: the import is never called, the fasteners
  // are still converted and the summary stays empty.
  EXPECT_TRUE(C.Succeeded()) << LogText();

  Answer = true;
  C.Run(O);
  // One entry after two runs: the refused run added none.
  ASSERT_EQ(Imports.size(), 1u);
  const TImportBaseArgs& a = Imports[0];
  EXPECT_EQ(a.OldBaseFolder, OldBase);
  EXPECT_EQ(a.TextureFolder, Textures);
  EXPECT_EQ(a.MaterialsFile, MaterialsXml);
  EXPECT_EQ(a.NewBaseFile, O.NewBaseFile);
  EXPECT_EQ(a.ClientLibrary, "libfbclient.so.2");
  EXPECT_DOUBLE_EQ(a.HourPrice, 12.5);
  EXPECT_TRUE(Logged("Импорт базы материалов..."));
  EXPECT_TRUE(C.Succeeded());
}

// After a failed import the presence of the new base file decides: if it is there, the failure is
// noted and the run goes on; if not, the run stops before the fasteners, the saving of the
// settings and the closing log line.
TEST_F(ConverterTest, AFailedBaseImportIsInTheSummaryAndAnUncreatedBaseStopsTheRun) {
  O.ConvertBase = true;
  O.ConvertFasteners = true;
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  ImportResult = false;
  // The base exists: the import's failure is noted, the fasteners follow.
  orv::test::WriteText(O.NewBaseFile, "base");
  C.Run(O);
  EXPECT_EQ(C.Failures(), std::vector<std::string>{"Ошибка импорта базы материалов: " + O.NewBaseFile});
  EXPECT_FALSE(C.Stopped());
  EXPECT_TRUE(C.FastConverted());
  // The base could not be made: the run ends there, the settings unsaved.
  fs::remove(O.NewBaseFile);
  // The run before saved this file, so without the removal the check at the end of the stopped run
  // would find the old one.
  fs::remove(Settings + "Settings.xml");
  C.Run(O);
  EXPECT_TRUE(C.Stopped());
  EXPECT_EQ(C.Failures(), std::vector<std::string>{"Не удалось создать базу материалов " + O.NewBaseFile});
  EXPECT_FALSE(Logged("Импорт базы крепежа...")) << LogText();
  EXPECT_FALSE(Logged("Конвертация завершена"));
  EXPECT_FALSE(fs::exists(Settings + "Settings.xml"));
  // An import that cannot run at all (no library) is a failure, not a stop.
  C.ImportBase = [](const TImportBaseArgs&) -> bool { throw std::runtime_error("Can not load library x"); };
  // The base file is still missing, as in the stopped run, so it is the exception that makes the
  // difference: its text goes into the summary and the later steps are not cut off.
  C.Run(O);
  EXPECT_FALSE(C.Stopped());
  EXPECT_EQ(C.Failures(), std::vector<std::string>{"Ошибка импорта базы материалов: Can not load library x"});
}

} // namespace
} // namespace orv::tramsel
