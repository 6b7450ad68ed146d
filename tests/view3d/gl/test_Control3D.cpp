/*
 * Exercises the 3D control as a whole: its start settings, the change of tools, and the saving and
 * opening of documents through files and streams. Saved data is checked either by opening it in a
 * control or by reading it back as a container and looking at its nodes. The helper control counts
 * the load hook and can fail in the save hook, and two small tools cover failing and ordinary tool
 * changes. The last tests check viewport layouts and the scaling of a thumbnail into a bitmap.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GLControlTestSupport.h"
#include "base/LibManager.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "view3d/ActionOptions.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

using test::GLWindowTest;

// Counts the hooks and can fail on the way out.
class TCountingControl : public TControl3D {
public:
  using TControl3D::TControl3D;
  void AfterLoadFile(TXBS3DFile*) override { ++Loaded; }
  void BeforeSaveFile(TXBS3DFile*) override {
    // Thrown from the hook that runs before the save, so a test can check that an existing file
    // survives a failed write.
    if (FailSave) throw EWriteError("disk full");
  }
  int Loaded = 0;
  bool FailSave = false;
};

class TFailingAction : public TBaseAction {
  ORV_ACTION_CLASS(TFailingAction)
public:
  // Both constructors throw, so the tool fails in creation whether it is made for a control or as
  // a child of another action.
  TFailingAction(IActionControl* gl, IDynParameters* params, TActionOptions* options, TUndo3D* undo)
      : TBaseAction(gl, params, options, undo) {
    throw E3DError("tool failed");
  }
  explicit TFailingAction(TBaseAction* owner) : TBaseAction(owner) { throw E3DError("tool failed"); }
};

class TOtherAction : public TBaseAction {
  ORV_ACTION_CLASS(TOtherAction)
public:
  using TBaseAction::TBaseAction;
};

class Control3DTest : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    if (IsSkipped()) return;
    Window = std::make_unique<QWidget>();
    Window->resize(220, 220);
    // The window owns the control as its Qt parent; the raw pointer is valid until TearDown resets
    // the window.
    Control = new TCountingControl(Window.get());
    Control->setGeometry(10, 10, 200, 200);
    Window->show();
    // The context is created while events are processed, so tests may draw only after this wait.
    test::ProcessUntil([this] { return Control->RCAvailable(); });
  }
  void TearDown() override { Window.reset(); }

  static std::string Dir() {
    std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
    return ORV_TEST_OUTPUT_DIR;
  }
  // The saved bytes read back as a container.
  static void Reread(TMemoryStream& s, TXBS3DFile& file) {
    // After writing, the position stands at the end of the stream, and loading from there would
    // find nothing.
    s.SetPosition(0);
    file.LoadFromStream(s);
  }

  std::unique_ptr<QWidget> Window;
  TCountingControl* Control = nullptr;
};

TEST_F(Control3DTest, StartsWithItsSettingsAndDefaultTool) {
  EXPECT_DOUBLE_EQ(Control->DS()->ModelAccuracy(), 0.1);
  EXPECT_FALSE(Control->DS()->LineSmooth());
  EXPECT_FALSE(Control->DS()->CoordinateSystemVisible());
  EXPECT_TRUE(Control->ActionOptions()->MiddleButtonChangeView());
  EXPECT_FALSE(Control->ActionOptions()->GridEnabled());
  EXPECT_EQ(Control->Background()->Mode(), bmFillColor);
  EXPECT_TRUE(Control->WriteThumbnail());
  EXPECT_EQ(Control->ActionClass(), &TControl3DDefaultAction::Class());
  EXPECT_EQ(Control->Action(), Control->CurAction());
  EXPECT_NE(Control->Article(), nullptr);
}

TEST_F(Control3DTest, ToolsHandOverToTheDefaultTool) {
  // The exception reaches the caller, yet the control must fall back to the default tool, with the
  // routed action and the current one still the same object.
  EXPECT_THROW(Control->SetActionClass(&TFailingAction::Class()), E3DError);
  EXPECT_EQ(Control->ActionClass(), &TControl3DDefaultAction::Class());
  EXPECT_EQ(Control->Action(), Control->CurAction());

  Control->SetActionClass(&TOtherAction::Class());
  EXPECT_EQ(Control->ActionClass(), &TOtherAction::Class());
  // The change back is checked at once, without a turn of the event loop.
  Control->CurAction()->Finish();
  EXPECT_EQ(Control->ActionClass(), &TControl3DDefaultAction::Class());
  EXPECT_EQ(Control->Action(), Control->CurAction());
}

TEST_F(Control3DTest, OpenFileAnswersFalseOnAnyError) {
  // Three ways to fail: a file that does not exist, one with damaged content, and an entry of a
  // library that does not exist. OpenFile must turn each into false and let no exception out.
  EXPECT_FALSE(Control->OpenFile(Dir() + "/missing.b3d"));
  const std::string bad = Dir() + "/control3d-bad.b3d";
  std::ofstream(bad, std::ios::binary) << "OV85 damaged";
  EXPECT_FALSE(Control->OpenFile(bad));
  // The literal holds two backslashes, which separate the library's name from the entry's name.
  EXPECT_FALSE(Control->OpenFile(Dir() + "/nolib.bln\\\\a.b3d"));
}

TEST_F(Control3DTest, DocumentsRoundTripThroughTheControl) {
  TSphere3D::CreateOwned(Control->Model())->SetName("ball");
  Control->Article()->SetName("Cabinet");
  Control->SetEstimateData("<Estimate><Order/></Estimate>");
  const std::string path = Dir() + "/control3d-roundtrip.b3d";
  Control->SaveFile(path);

  Window->show();
  // Has no parent and is never shown, so opening a document must work without a visible window.
  TCountingControl other;
  ASSERT_TRUE(other.OpenFile(path));
  // The hook has to run exactly once for an opened file.
  EXPECT_EQ(other.Loaded, 1);
  EXPECT_TRUE(other.FurnitureModel());
  ASSERT_EQ(other.Model()->Count(), 1);
  EXPECT_EQ(other.Model()->Objects(0)->Name(), "ball");
  EXPECT_EQ(other.Article()->Name(), "Cabinet");
  EXPECT_EQ(other.EstimateData(), "<Estimate><Order/></Estimate>");
  TPictureBitmap thumb;
  EXPECT_TRUE(TXBS3DFile::LoadThumbnail(path, thumb));
  EXPECT_EQ(thumb.Width, 256);

  // A failing writer leaves the saved file as it was.
  const auto size = std::filesystem::file_size(path);
  // The model is emptied first, so a write that got through would show up as another size and as
  // no objects on reopening.
  Control->Model()->Clear();
  Control->FailSave = true;
  EXPECT_THROW(Control->SaveFile(path), EWriteError);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  // An equal size alone does not prove equal content, so the file is opened again and must still
  // hold its one sphere.
  EXPECT_TRUE(other.OpenFile(path));
  EXPECT_EQ(other.Model()->Count(), 1);
}

TEST_F(Control3DTest, XmlModelDocumentsOpenWithoutHook) {
  TDesigner3D ds;
  TSphere3D::CreateOwned(ds.Model())->SetName("xml ball");
  for (bool compressed : {true, false}) {
    FileFormatX3D::TXml3D xml(&ds);
    xml.WriteHeader();
    xml.SetCompress(compressed);
    xml.SaveList(ds.Model(), xml.ModelNode());
    TMemoryStream s;
    xml.SaveToStream(s);
    // The compressed form starts with "OV80" and the plain one must not. The length of 4 is given
    // because the memory is not a terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4) == "OV80", compressed);
    s.SetPosition(0);
    // Set anew in each pass, so that the document's empty estimate visibly replaces it.
    Control->SetEstimateData("old");
    ASSERT_TRUE(Control->OpenStream(s)) << compressed;
    // Still 1 in the second pass: opening replaces the model and does not add to it.
    ASSERT_EQ(Control->Model()->Count(), 1);
    EXPECT_EQ(Control->Model()->Objects(0)->Name(), "xml ball");
    EXPECT_EQ(Control->EstimateData(), ""); // the estimate element is empty
    // The load hook belongs to container files, so XML documents must leave the counter alone.
    EXPECT_EQ(Control->Loaded, 0);
    s.SetPosition(0);
    TPictureBitmap thumb;
    EXPECT_FALSE(TXBS3DFile::LoadThumbnailStream(s, thumb));
  }
}

TEST_F(Control3DTest, EmptyEstimateNodeGivesEmptyEstimate) {
  TXBS3DFile file(Control->DS());
  // With nothing but a header written, the estimate must come out empty instead of keeping the old
  // text. Unlike the XML documents, this file does run the load hook.
  file.WriteHeader();
  TMemoryStream s;
  file.SaveToStream(s);
  s.SetPosition(0);
  Control->SetEstimateData("old");
  ASSERT_TRUE(Control->OpenStream(s));
  EXPECT_EQ(Control->EstimateData(), "");
  EXPECT_EQ(Control->Loaded, 1);
}

TEST_F(Control3DTest, HardwareModelsWriteTheirDefinition) {
  TModel3D* model = Control->Model();
  TSphere3D::CreateOwned(model);
  TModelLimits* limits = TModelLimits::CreateOwned(model);
  // Two fasteners share id 11, so three fasteners need just two definitions, F11 and F12.
  for (int32_t id : {11, 11, 12}) {
    TFastener* f = TFastener::CreateOwned(model);
    f->SetFastID(id);
  }
  struct Case {
    TFastenerDatumMode mode;
    // Without a datum mode the 2 definitions of the fasteners are written; with fdmFaceFace the
    // model's own definition makes it 3.
    int32_t definitions;
  } cases[] = {{fdmNone, 2}, {fdmFaceFace, 3}};
  for (const Case& c : cases) {
    Control->Article()->SetDatumMode(c.mode);
    TMemoryStream s;
    Control->SaveStream(s, false);
    // Read without a designer: only the node tree is looked at, no objects are built.
    TXBS3DFile file(nullptr);
    Reread(s, file);
    TXBSNode* furn = file.FurnListNode();
    ASSERT_EQ(furn->Count(), c.definitions) << c.mode;
    EXPECT_NE(furn->FindNode("F11"), nullptr);
    EXPECT_NE(furn->FindNode("F12"), nullptr);
    for (int32_t i = 0; i < furn->Count(); ++i)
      EXPECT_EQ(furn->Nodes(i)->Name().substr(0, 1), "F");
    // Saving must clean up after itself: no "temp" node in the file, the limits visible again and
    // the accuracy back at its start value.
    EXPECT_EQ(file.FindNode("temp"), nullptr);
    EXPECT_TRUE(limits->Visible());
    EXPECT_DOUBLE_EQ(Control->DS()->ModelAccuracy(), 0.1);
  }
}

TEST_F(Control3DTest, SelectionWritesOnlyTheSelectedObjects) {
  TModel3D* model = Control->Model();
  TSphere3D* alone = TSphere3D::CreateOwned(model);
  alone->SetName("left alone");
  // This sphere spans x from -700 to -100 and the picked one from 50 to 150, so they are apart and
  // a picture of one differs from a picture of both.
  alone->SetRadius(300);
  alone->Translate(-400, 0, 0);
  TFurnBlock* block = TFurnBlock::CreateOwned(model);
  block->Translate(100, 0, 0);
  TSphere3D* picked = TSphere3D::CreateOwned(block);
  picked->SetName("picked");
  picked->SetRadius(50);
  model->Build();
  Control->ViewAll();
  TMemoryStream whole;
  Control->SaveStream(whole, false);
  picked->SetSelected(true);
  TMemoryStream part;
  Control->SaveStream(part, true);

  TXBS3DFile file(nullptr);
  Reread(part, file);
  // The picked sphere is written directly under the model node, without the block that holds it.
  ASSERT_EQ(file.ModelNode()->Count(), 1);
  TXBSNode* obj = file.ModelNode()->Nodes(0);
  EXPECT_EQ(obj->ReadString("Name"), "picked");
  EXPECT_NE(obj->FindNode("GMatrix"), nullptr);
  TXBS3DFile all(nullptr);
  Reread(whole, all);
  // Only the top level counts here: the lone sphere and the block, with the picked sphere inside
  // the block.
  EXPECT_EQ(all.ModelNode()->Count(), 2);
  // The thumbnail is a picture of the selection alone.
  EXPECT_GT(file.ThumbnailNode()->DataSize(), 100);
  EXPECT_NE(file.ThumbnailNode()->Data(), all.ThumbnailNode()->Data());
}

TEST_F(Control3DTest, ViewportLayouts) {
  TDesigner3D* ds = Control->DS();
  // A viewport adds itself to the designer it is given, which is why the pointer is not kept; with
  // the one already there this makes three.
  new TViewport3D(ds);
  new TViewport3D(ds);
  ASSERT_EQ(ds->ViewportCount(), 3);
  TViewport3D* active = ds->ActiveViewport();
  // Maximized on purpose, to see that a layout switches it off.
  active->SetMaximized(true);
  TControl3D::ConfigureViewports(ds, vcmFour);
  ASSERT_EQ(ds->ViewportCount(), 4);
  // Edges are fractions of the window counted from the lower left corner: 0, 0.5, 0.5, 1 is the
  // upper left quarter.
  struct Expected {
    double l, b, r, t;
    TProjection3d p;
    TModelDrawMode dm;
  } four[] = {{0, 0, 0.5, 0.5, p3dFront, dmVisibleAndHideLine},
              {0.5, 0, 1, 0.5, p3dRight, dmLines},
              {0, 0.5, 0.5, 1, p3dTop, dmLines},
              {0.5, 0.5, 1, 1, p3dPerspective, dmShadeAndLines}};
  // The active viewport must be kept and take the first place, so pointers to it stay valid
  // through all three layouts.
  EXPECT_EQ(ds->GetViewports(0), active);
  EXPECT_EQ(ds->ActiveViewport(), active);
  EXPECT_FALSE(active->Maximized());
  for (int32_t i = 0; i < 4; ++i) {
    TViewport3D* v = ds->GetViewports(i);
    EXPECT_DOUBLE_EQ(v->Left(), four[i].l) << i;
    EXPECT_DOUBLE_EQ(v->Bottom(), four[i].b) << i;
    EXPECT_DOUBLE_EQ(v->Right(), four[i].r) << i;
    EXPECT_DOUBLE_EQ(v->Top(), four[i].t) << i;
    EXPECT_EQ(v->Camera()->Projection(), four[i].p) << i;
    EXPECT_EQ(v->DrawMode(), four[i].dm) << i;
  }
  TControl3D::ConfigureViewports(ds, vcmOverview);
  ASSERT_EQ(ds->ViewportCount(), 2);
  TViewport3D* overview = ds->GetViewports(1);
  // The second viewport is the lower right corner, a fifth of the window in each direction, while
  // the active one turns to the top view in lines.
  EXPECT_DOUBLE_EQ(overview->Left(), 0.8);
  EXPECT_DOUBLE_EQ(overview->Bottom(), 0);
  EXPECT_DOUBLE_EQ(overview->Right(), 1);
  EXPECT_DOUBLE_EQ(overview->Top(), 0.2);
  EXPECT_EQ(overview->Camera()->Projection(), p3dPerspective);
  EXPECT_EQ(overview->DrawMode(), dmShadeAndLines);
  EXPECT_EQ(active->Camera()->Projection(), p3dTop);
  EXPECT_EQ(active->DrawMode(), dmLines);
  TControl3D::ConfigureViewports(ds, vcmSingle);
  EXPECT_EQ(ds->ViewportCount(), 1);
  EXPECT_DOUBLE_EQ(active->Right(), 1);
}

TEST_F(Control3DTest, ThumbnailDrawnIntoABitmapKeepsItsProportions) {
  TPictureBitmap red;
  red.SetSize(256, 128);
  // Three bytes a pixel. A row takes 256 × 3 = 768 bytes, a multiple of four, so the flat loop
  // fits with or without row padding.
  for (size_t i = 0; i < red.Pixels.size(); i += 3)
    red.Pixels[i + 2] = 255; // blue, green, red
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  file.ThumbnailNode()->SetData(EncodePNG(red));
  const std::string path = Dir() + "/control3d-thumb.b3d";
  file.SaveToFile(path);

  TPictureBitmap target;
  target.SetSize(100, 100);
  EXPECT_TRUE(LoadThumbnailToBitmap(path, target));
  // 256 × 128 scaled to a width of 100 is 50 high, which leaves (100 - 50) / 2 = 25 rows above and
  // below. The picture thus covers rows 25 to 74; rows 24 and 75 stay black.
  EXPECT_EQ(target.Pixel(50, 24), 0u);
  // Pixel has red in the lowest byte, so 0x0000FF is red here.
  EXPECT_EQ(target.Pixel(50, 25), 0x0000FFu);
  EXPECT_EQ(target.Pixel(0, 74), 0x0000FFu);
  EXPECT_EQ(target.Pixel(99, 74), 0x0000FFu);
  EXPECT_EQ(target.Pixel(50, 75), 0u);

  TPictureBitmap empty;
  // A bitmap without a size takes on that of the thumbnail, yet the answer is false.
  EXPECT_FALSE(LoadThumbnailToBitmap(path, empty));
  EXPECT_EQ(empty.Width, 256);
  EXPECT_EQ(empty.Height, 128);

  TPictureBitmap untouched;
  untouched.SetSize(5, 5);
  // When the file cannot be read, the target must keep its size.
  EXPECT_FALSE(LoadThumbnailToBitmap(Dir() + "/control-missing.b3d", untouched));
  EXPECT_EQ(untouched.Width, 5);
}

} // namespace
} // namespace orv
