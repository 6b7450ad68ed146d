/*
 * Checks the viewer's commands around a document: choosing a reader or writer by name, placing
 * lights, applying settings and keeping the material library. The open and save cases compare
 * names with results and touch no files. The material cases work on a real Materials.xml in a
 * folder that is made before a case and removed after it. There the order matters: Load comes
 * first and the keeper remembers its outcome, which then decides whether Save may write.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "QuelvinTestModels.h"
#include "base/Draw2DState.h"
#include "base/OrvParams.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Materials.h"
#include "quelvin/ViewerCommands.h"
#include "view3d/ActionOptions.h"

namespace orv::quelvin {
namespace {

namespace fs = std::filesystem;

TEST(ViewerOpen, TheLowerCaseExtensionChoosesTheReader) {
  const struct {
    const char* name;
    TViewerOpenKind kind;
  } cases[] = {
      {"a.ldw", TViewerOpenKind::Drawing},
      {"s.falvis", TViewerOpenKind::Exchange},
      {"S.FALVIS", TViewerOpenKind::Exchange},
      {"s.falvis.b3d", TViewerOpenKind::ModelDocument},
      {"/x/Кухня.LDW", TViewerOpenKind::Drawing},
      {"kitchen.OBJ", TViewerOpenKind::Mesh},
      {"m.wrl", TViewerOpenKind::Mesh},
      {"m.WRZ", TViewerOpenKind::Mesh},
      {"m.x3d", TViewerOpenKind::Mesh},
      {"m.x3dv", TViewerOpenKind::Mesh},
      {"m.3ds", TViewerOpenKind::Mesh},
      {"m.b3d", TViewerOpenKind::ModelDocument},
      {"m.F3D", TViewerOpenKind::ModelDocument},
      {"m.txt", TViewerOpenKind::ModelDocument},
      {"noext", TViewerOpenKind::ModelDocument},
      {"m.ldw.bak", TViewerOpenKind::ModelDocument},
      {"dir.obj/m", TViewerOpenKind::ModelDocument},
  };
  // What follows the last dot of the file's own name decides, in either letter case. So
  // "s.falvis.b3d" is a model document and "m.ldw.bak" is no drawing, while the dot in "dir.obj/m"
  // belongs to the folder and leaves the name without an extension. An unknown or missing
  // extension falls back to the model document.
  for (const auto& c : cases)
    EXPECT_EQ(ViewerOpenKind(c.name), c.kind) << c.name;
}

TEST(ViewerOpen, TheFiltersNameTheKindsTheViewerReadsAndWrites) {
  // The order of the caption and mask pairs matters, because a choice is passed on as a position
  // counted from 1. The fifth pair, *.falvis, has to agree with index 5 in the table of the next
  // case, so a filter put in between would shift the kinds after it.
  EXPECT_EQ(ViewerSaveFilter(), "Модели (*.b3d)|*.b3d|Растровые изображения (*.bmp)|*.bmp|Изображения JPEG "
                                "(*.jpg)|*.jpg;*.jpeg|Модели VRML (*.wrl)|*.wrl|Модели Орвел-Фалвис|*.falvis");
  const std::string open = ViewerOpenFilter();
  EXPECT_NE(open.find("|*.b3d;*.f3d;*.ldw;*.falvis;*.wrl;*.wrz;*.x3d;*.x3dv;*.3ds;*.obj|"), std::string::npos);
  EXPECT_NE(open.find("|Модели Орвел-Фалвис|*.falvis|"), std::string::npos);
  EXPECT_TRUE(open.ends_with("Все файлы|*.*"));
}

// A name typed without extension before any filter was chosen is written
// as what the shown filter writes, not under another format's extension.
TEST(ViewerSave, TheDefaultExtensionFollowsTheChosenFilter) {
  TViewerSaveChoice choice;
  EXPECT_EQ(choice.FilterIndex(), 1);
  EXPECT_EQ(choice.CompleteName("/d/m"), "/d/m.b3d");
  EXPECT_EQ(TViewerSaveChoice::KindOf(choice.FilterIndex()), TViewerSaveKind::ModelDocument);
  const struct {
    int32_t index;
    const char* name;
    TViewerSaveKind kind;
  } cases[] = {
      {3, "v.jpg", TViewerSaveKind::Picture},       {2, "v.bmp", TViewerSaveKind::Picture},
      {1, "v.b3d", TViewerSaveKind::ModelDocument}, {0, "v.b3d", TViewerSaveKind::ModelDocument},
      {4, "v.wrl", TViewerSaveKind::Vrml},          {5, "v.falvis", TViewerSaveKind::Exchange},
      {6, "v.b3d", TViewerSaveKind::ModelDocument},
  };
  // One choice object goes through the rows, so a new index must replace the one before. 0 and 6
  // lie outside the five filters and fall back to the model document.
  for (const auto& c : cases) {
    choice.FilterChosen(c.index);
    EXPECT_EQ(choice.CompleteName("v"), c.name) << c.index;
    EXPECT_EQ(TViewerSaveChoice::KindOf(c.index), c.kind) << c.index;
  }
  choice.FilterChosen(3);
  EXPECT_EQ(choice.CompleteName("v.jpeg"), "v.jpeg") << "a name with an extension keeps it";
  // The name's own extension wins even against the filter: the picture filter 3 is still chosen,
  // and "v.b3d" does not become "v.b3d.jpg". An empty name stays empty and does not turn into
  // ".jpg".
  EXPECT_EQ(choice.CompleteName("v.b3d"), "v.b3d");
  EXPECT_EQ(choice.CompleteName(""), "");
}

TEST(ViewerSave, TheDialogStartsInTheLastFilesFolderOrNowhere) {
  EXPECT_EQ(SaveDialogStart("").Folder, "");
  EXPECT_EQ(SaveDialogStart("").FileName, "");
  // The path is cut after its last slash, so the folder keeps that slash and the two parts joined
  // give the path again.
  const TViewerSaveStart s = SaveDialogStart("/home/u/Кухня.b3d");
  EXPECT_EQ(s.Folder, "/home/u/");
  EXPECT_EQ(s.FileName, "Кухня.b3d");
}

TEST(ViewerLights, EachNewLightIsNumberedAndStandsSelectedAtTheBoxCentre) {
  TDesigner3D ds;
  test::AddCabinet(ds.Model());
  // The box is pinned down first because the expected position follows from it: half of 600, 720
  // and 560 is (300, 360, 280).
  ASSERT_NEAR(ds.Model()->GMin().x, 0, 1e-9);
  ASSERT_NEAR(ds.Model()->GMax().x, 600, 1e-9);
  ASSERT_NEAR(ds.Model()->GMax().y, 720, 1e-9);
  ASSERT_NEAR(ds.Model()->GMax().z, 560, 1e-9);
  TLightSource* first = AddViewerLight(&ds);
  EXPECT_EQ(first->Name(), "Лампа1");
  TLightSource* second = AddViewerLight(&ds);
  EXPECT_EQ(second->Name(), "Лампа2");
  EXPECT_EQ(ds.LightList()->Count(), 2);
  // Adding a light clears the selection before it selects the new one; otherwise the first light
  // would make this 2.
  EXPECT_EQ(ds.Model()->SelectionCount(), 1);
  EXPECT_EQ(ds.Model()->SelectedObj(), second);
  EXPECT_FALSE(first->Selected());
  // Measured on the second light, so the first one, standing in the model by then, must not have
  // shifted the centre.
  const TVector3d p = second->GPosition();
  EXPECT_NEAR(p.x, 300, 1e-9);
  EXPECT_NEAR(p.y, 360, 1e-9);
  EXPECT_NEAR(p.z, 280, 1e-9);
  EXPECT_DOUBLE_EQ(second->Brightness(), 1.1);
  EXPECT_DOUBLE_EQ(second->LightDistance(), 7000);
}

TEST(ViewerSettings, TheViewTakesTheSettingsAndTheOptionsTheDraftingGlobals) {
  TOvParams settings("", false);
  TOvParamsGL& gl = settings.GLPar();
  gl.SmoothLines = true;
  gl.SmoothArc = 0.5f;
  // The colours all differ, so a value that lands in the wrong setter shows up below.
  gl.HideLineColor = 0x112233;
  gl.SelectTexturColor = 0x445566;
  gl.SelectLineColor = 0x778899;
  gl.ActiveColor = 0x0000AA;
  gl.GripColor = 0x00BB00;
  gl.CapturePoints = true;
  gl.MiddleButtonChangeView = false;
  gl.MiddleButtonInvMode = true;
  gl.CapturePlaneColor2 = 0x123456;
  settings.Lines().WidthTolst = 3;
  settings.Lines().WidthTonk = 1;
  settings.Main().ClickOnMouseUp = true;
  // Draw2D() gives access to state shared by the whole process. A copy is put back right after the
  // settings are applied and before the checks, so later tests find it unchanged, and the options
  // must have taken their values over by then.
  const TDraw2DState saved = Draw2D();
  Draw2D().Ortho = false;
  Draw2D().OrthoZone = 45;
  Draw2D().ZoomFactor = 2;
  TDesigner3D ds;
  TActionOptions options(&ds);
  // Three of the targets are null, so the call has to pass over those it is not given and still
  // serve the view and the options.
  ApplyViewerSettings(settings, &ds, nullptr, nullptr, &options, nullptr);
  Draw2D() = saved;
  EXPECT_TRUE(ds.LineSmooth());
  EXPECT_NEAR(ds.ModelAccuracy(), 0.5, 1e-6);
  EXPECT_EQ(ds.GreyLinesColor(), 0x112233u);
  EXPECT_EQ(ds.SelectionColor(), 0x445566u);
  EXPECT_EQ(ds.SelectionLinesColor(), 0x778899u);
  EXPECT_DOUBLE_EQ(ds.LinesWidth(), 3);
  EXPECT_DOUBLE_EQ(ds.GreyLinesWidth(), 1);
  EXPECT_EQ(options.ActiveColor(), 0x0000AAu);
  EXPECT_EQ(options.CaptureRectColor(), 0x00BB00u);
  EXPECT_TRUE(options.CapturePoints());
  EXPECT_TRUE(options.ClickOnMouseUp());
  EXPECT_FALSE(options.MiddleButtonChangeView());
  EXPECT_TRUE(options.MiddleButtonInvDir());
  EXPECT_FALSE(options.OrthoEnabled());
  EXPECT_NEAR(options.OrthoAngle(), M_PI / 4, 1e-12) << "degrees to radians";
  EXPECT_DOUBLE_EQ(options.ScaleFactor(), 2);
  EXPECT_EQ(options.CapturePlaneColor2(), 0x123456u);
}

class ViewerMaterialsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    FDir = fs::temp_directory_path() / ("quelvin-mt-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
    FFile = (FDir / "Materials.xml").string();
  }
  void TearDown() override { fs::remove_all(FDir); }
  static std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path FDir;
  std::string FFile;
};

// A library that could not be read is never replaced by the near-empty
// list of the run that failed to read it.
TEST_F(ViewerMaterialsTest, ADamagedFileIsLeftByteForByte) {
  const std::string damaged = "<?xml version=\"1.0\"?><Materials><List><Material><Name>Дуб";
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // Load reads it.
  std::ofstream(FFile, std::ios::binary) << damaged;
  TMaterialList list(nullptr);
  TViewerMaterials keeper;
  EXPECT_EQ(keeper.Load(list, FFile), TViewerMaterials::lsFailed);
  // Gives the list something worth saving, so the refusal below comes from the failed load and not
  // from an unchanged list.
  list.AddMaterial("Новый");
  EXPECT_FALSE(keeper.Save(list));
  EXPECT_EQ(Bytes(FFile), damaged);
  EXPECT_NE(keeper.NotSavedMessage().find(FFile), std::string::npos);
}

TEST_F(ViewerMaterialsTest, AMissingFileIsWrittenAndALoadedOneKeepsItsMaterials) {
  TMaterialList first(nullptr);
  TViewerMaterials keeper;
  // A missing file is told apart from an unreadable one: there is nothing to lose, so the Save
  // below may create it.
  EXPECT_EQ(keeper.Load(first, FFile), TViewerMaterials::lsNoFile);
  first.AddMaterial("Дуб")->SetDiffuseColor(0x123456);
  EXPECT_TRUE(keeper.Save(first));

  TMaterialList second(nullptr);
  // A second list and keeper stand for the next run of the program, which knows just what the file
  // holds.
  TViewerMaterials again;
  EXPECT_EQ(again.Load(second, FFile), TViewerMaterials::lsLoaded);
  // Asserted first, because AddMaterial returns the material already there or makes a new one.
  // Without this a lost material would show merely as a wrong colour.
  ASSERT_TRUE(second.MaterialExists("Дуб"));
  EXPECT_EQ(second.AddMaterial("Дуб")->DiffuseColor(), 0x123456u);
  second.AddMaterial("Ясень");
  EXPECT_TRUE(again.Save(second));
  // Written through a temporary file: nothing else is left in the folder.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(FDir)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  TMaterialList third(nullptr);
  // Read without a keeper, to show that the file itself is complete after the second save.
  EXPECT_TRUE(third.LoadFromFileXml(FFile));
  EXPECT_TRUE(third.MaterialExists("Ясень"));
}

} // namespace
} // namespace orv::quelvin
