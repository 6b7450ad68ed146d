// The drawer preview's logic without a display: a view of our own records
// what the window would show, holds a designer in place of the 3D control
// and queues the worker's calls for the test to run on its thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/FileTestSupport.h"
#include "BoxBuildTestSupport.h"
#include "BoxSettingsTestSupport.h"
#include "base/CutParameters.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BuildContext.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Maker.h"
#include "boxes/Boxes.Params.h"
#include "boxes/FormBoxPreview.h"
#include "boxes/FormTessalorn.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/FragmentReader.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/ThreadTimer.h"

namespace orv {
namespace {

using test::All;

// What the window shows, recorded.
class TRecordingView : public IPreviewBoxView {
public:
  std::string WidthText() const override { return Width; }
  void SetWidthText(const std::string& text) override { Width = text; }
  std::string HeightText() const override { return Height; }
  void SetHeightText(const std::string& text) override { Height = text; }
  bool NisheVisible() const override { return Nishe; }
  void SetNisheVisible(bool value) override { Nishe = value; }
  // Every item the logic clicks is kept in order, so a test can tell no click (an empty list) from
  // one click on a given style.
  void CheckViewItem(int32_t style) override { Checked.push_back(style); }
  void SetSetupParamsEnabled(bool value) override { SetupEnabled = value; }
  void SetProgress(int32_t position) override { Progress.push_back(position); }
  void ShowError(const std::string& message) override { Errors.push_back(message); }
  // The count rises on an empty list too, so a test can tell "shown with nothing to say" from "not
  // shown".
  void ShowSetupErrors(const std::vector<std::string>& texts) override {
    SetupTexts = texts;
    ++SetupShown;
  }
  TDesigner3D* Designer() const override { return DS.get(); }
  // Does by hand what clearing the window's model needs: the model, its temporary objects and the
  // identifier counter go together. Clears counts the calls, and the tests use it as the sign that
  // a hand-over has reached the view.
  void ClearModel() override {
    DS->Model()->Clear();
    DS->Model()->Temp()->Clear();
    DS->UIDGen()->ResetCounter();
    ++Clears;
  }
  void ViewAll() override { ++Fits; }
  // Called from worker threads. The call is only stored here and runs when the test pumps the
  // queue, so everything that touches the designer stays on the test's thread.
  void PostToMainThread(std::function<void()> call) override { Queue.Post(std::move(call)); }

  // Runs the posted calls until done holds or the time is up.
  bool RunUntil(const std::function<bool()>& done, int ms = 20000) {
    // A steady clock keeps the deadline right when the system time is changed during a run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end)
      Queue.ProcessPending(20);
    // Asked once more after the loop, so a condition met by the last processed calls still counts
    // when the time ran out meanwhile.
    return done();
  }

  std::string Width = "600", Height = "500";
  bool Nishe = true;
  bool SetupEnabled = true;
  std::vector<int32_t> Checked, Progress;
  std::vector<std::string> Errors, SetupTexts;
  int SetupShown = 0;
  // Declared before Queue and so destroyed after it: calls left in the queue are dropped while the
  // designer they may refer to still exists.
  std::unique_ptr<TDesigner3D> DS = std::make_unique<TDesigner3D>();
  int Clears = 0, Fits = 0;
  TMainThreadQueue Queue;
};

// test::QuickDrawer, named.
std::unique_ptr<TBoxParamsStandart> QuickDrawer(const std::string& name = "Ящик") {
  auto p = test::QuickDrawer();
  p->FName = name;
  return p;
}

void SetDrawers(TBoxesSetupParams& setup, int32_t count) {
  // The count and the list of facade heights must stay in step, one entry per drawer. The count
  // must not be negative, as it is cast to an unsigned size below.
  setup.FBoxCount = count;
  setup.FFacade->FFacadeHeights->FHeights.assign(size_t(count), 0);
}

// The global box of the object of that name; false when there is none.
bool BoxOf(const TDesigner3D& ds, const std::string& name, TVector3d& min, TVector3d& max) {
  // The first object of that name in tree order wins. When none is found, min and max keep the
  // values the caller passed in.
  for (TObject3D* obj : All<TObject3D>(ds.Model()))
    if (obj->Name() == name) {
      obj->GetGlobalGabarits(min, max);
      return true;
    }
  return false;
}

// The right edge of the niche: the outer face of its right panel.
double NicheRight(const TDesigner3D& ds) {
  TVector3d min, max;
  // -1 cannot be mistaken for a real edge: a niche starts at x = 0, so its right panel lies on the
  // positive side, at 716 for a width of 700 with 16 mm panels.
  return BoxOf(ds, "Ниша - Правая панель", min, max) ? max.x : -1;
}

bool HasNichePanel(const TDesigner3D& ds) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that does not scan the rest of the name.
  for (TObject3D* obj : All<TObject3D>(ds.Model()))
    if (obj->Name().rfind("Ниша - ", 0) == 0) return true;
  return false;
}

using TGate = test::TBuildGate;

class PreviewLogic : public ::testing::Test {
protected:
  void SetUp() override {
    Logic = std::make_unique<TPreviewBoxLogic>(View);
    // Loading without a node gives each test the default parameters to start from.
    Logic->LoadFromRoot(nullptr);
    // Attached after loading, so Updates counts only what the test itself causes.
    Logic->OnUpdateView = [this] { ++Updates; };
  }
  // Sizes typed, then "Обновить".
  bool Apply(const std::string& width, const std::string& height) {
    // ApplySizes reads the texts back from the view, so they have to be in place before the call.
    // The result is true only when both sizes were accepted.
    View.Width = width;
    View.Height = height;
    return Logic->ApplySizes();
  }
  bool WaitHandedOver(int clears) {
    // The number of clears is a running total over the whole test: the second build waits for 2,
    // the third for 3. A clear alone is not enough, since the build may still be counted as
    // running when its model is shown.
    return View.RunUntil([&] { return View.Clears >= clears && Logic->RunningBuilds() == 0; });
  }

  // Has to stand before Logic: members are destroyed in reverse order, so the logic goes first and
  // still finds its view and queue while it waits for its threads.
  TRecordingView View;
  std::unique_ptr<TPreviewBoxLogic> Logic;
  int Updates = 0;
};

// ---------------------------------------------------------------------------
// Sizes

TEST_F(PreviewLogic, TheSizeCheckAcceptsOneHundredAndMoreAndReportsEachBadEdit) {
  // One text serves both edits, so two bad sizes give the same message twice.
  const std::string message = "Значение должно быть больше 100 мм";
  struct TCase {
    const char* Width;
    const char* Height;
    double StoredWidth, StoredHeight;
    size_t Messages;
  };
  // The limit itself passes: 100 is stored, 99 and 99,9 are not. Spaces around the number and a
  // comma as the decimal mark are accepted. Text, an empty edit, a negative number and 1e999,
  // which is beyond a double, are refused. A refused size is stored as 0 while the other one is
  // kept, as in 600 x -500, which stores 600 and 0.
  const TCase cases[] = {
      {"1200", "500", 1200, 500, 0}, {"100", "100", 100, 100, 0}, {" 812.5 ", "600,5", 812.5, 600.5, 0},
      {"99", "750", 0, 750, 1},      {"99,9", "500", 0, 500, 1},  {"abc", "500", 0, 500, 1},
      {"0", "0", 0, 0, 2},           {"", "1e999", 0, 0, 2},      {"600", "-500", 600, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Width) + " x " + c.Height);
    // The rows share one fixture, so the record of the previous row has to go first.
    View.Errors.clear();
    Updates = 0;
    const bool valid = Apply(c.Width, c.Height);
    EXPECT_EQ(valid, c.Messages == 0);
    // Exact comparison is sound here: 812.5 and 600.5 have exact binary forms.
    EXPECT_EQ(Logic->Width(), c.StoredWidth);
    EXPECT_EQ(Logic->Height(), c.StoredHeight);
    // Compares number and text at once: a vector of Messages copies of the text, which is empty
    // for a valid row.
    EXPECT_EQ(View.Errors, std::vector<std::string>(c.Messages, message));
    // One bad size is enough to hold back the update, even when the other was stored.
    EXPECT_EQ(Updates, valid ? 1 : 0);
  }
  // Accepting sizes only raises the update event; a build starts with UpdateBox.
  EXPECT_EQ(Logic->RunningBuilds(), 0);
}

TEST(PreviewSizes, AreShownAsPlainNumbers) {
  // No trailing zeros, and a point as the decimal mark.
  EXPECT_EQ(PreviewSizeText(600), "600");
  EXPECT_EQ(PreviewSizeText(812.5), "812.5");
  EXPECT_EQ(PreviewSizeText(0), "0");
}

// ---------------------------------------------------------------------------
// Progress

TEST(PreviewProgress, FollowsTheDrawersAlreadyFinished) {
  struct TCase {
    double Progress;
    int32_t Count, Index, Position;
  };
  // Each drawer owns an equal share of the bar, and Index counts the finished ones. For 30 % of
  // the second of two drawers the share is 50: 30 / 100 × 50 + 50 = 65. In the last row a count of
  // 0 gives position 0 instead of a division by zero.
  const TCase cases[] = {
      {50.7, 4, 3, 87}, // Trunc(Trunc(50.7) / 100 × 25 + 75)
      {0, 4, 0, 0},     {99.9, 1, 0, 99}, {100, 4, 3, 100}, {100, 1, 0, 100},
      {30, 2, 1, 65},   {50, 5, 2, 50},   {75, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Progress) + " of " + std::to_string(c.Index) + "/" + std::to_string(c.Count));
    EXPECT_EQ(PreviewProgressPosition(c.Progress, c.Count, c.Index), c.Position);
  }
}

// ---------------------------------------------------------------------------
// View styles and the wizard state

TEST_F(PreviewLogic, ViewItemsSetTheDrawModeWithoutARebuild) {
  // Indexed by style - 1, since the styles are numbered from 1.
  const TModelDrawMode modes[] = {dmShade, dmShadeAndLines, dmVisibleLine, dmVisibleAndHideLine, dmLines};
  // Runs downwards to end on style 1, the state that the two calls after the loop must leave
  // alone.
  for (int32_t style = 5; style >= 1; --style) {
    Logic->SetViewStyle(style);
    EXPECT_EQ(View.DS->DrawMode(), modes[style - 1]) << style;
    EXPECT_EQ(Logic->ViewIndex(), style);
  }
  // The nearest values on either side of 1 to 5: both are ignored, and neither the draw mode nor
  // the stored index moves.
  Logic->SetViewStyle(0);
  Logic->SetViewStyle(6);
  EXPECT_EQ(View.DS->DrawMode(), dmShade);
  EXPECT_EQ(Logic->ViewIndex(), 1);
  EXPECT_EQ(Updates, 0);
  EXPECT_EQ(Logic->RunningBuilds(), 0);
}

TEST_F(PreviewLogic, AStoredViewStyleOutsideTheItemsClicksNoneAndIsWrittenBackAsRead) {
  for (int32_t stored : {0, 6, 9}) {
    SCOPED_TRACE(stored);
    // A mode set by hand beforehand shows that loading leaves the designer alone, rather than
    // resetting it to some default.
    View.DS->SetDrawMode(dmVisibleLine);
    View.Checked.clear();
    TXBSDoc doc("PreviewParams");
    doc.OverwriteInteger("ViewStyle", stored);
    Logic->LoadFromRoot(&doc);
    EXPECT_TRUE(View.Checked.empty());
    EXPECT_EQ(View.DS->DrawMode(), dmVisibleLine);
    EXPECT_EQ(Logic->ViewIndex(), stored);
    TXBSDoc saved("PreviewParams");
    Logic->SaveToRoot(&saved);
    // The fallback of -1 equals none of the stored values, so a key that was not written would
    // fail here.
    EXPECT_EQ(saved.ReadInteger("ViewStyle", -1), stored);
  }
  // The counterpart: a style within the range clicks its item once and sets the draw mode.
  TXBSDoc doc("PreviewParams");
  doc.WriteInteger("ViewStyle", 4);
  Logic->LoadFromRoot(&doc);
  EXPECT_EQ(View.Checked, std::vector<int32_t>{4});
  EXPECT_EQ(View.DS->DrawMode(), dmVisibleAndHideLine);
}

TEST_F(PreviewLogic, PreviewParamsReadTheirDefaultsAndAreWrittenInOrder) {
  TXBSDoc doc("PreviewParams");
  // Only the width is given; every other value has to come from the defaults.
  doc.WriteFloat("Width", 800);
  // The opposite of the default, so that the load visibly sets it.
  View.Nishe = false;
  View.Checked.clear();
  Logic->LoadFromRoot(&doc);
  EXPECT_EQ(View.Width, "800");
  EXPECT_EQ(View.Height, "500");
  EXPECT_EQ(Logic->ViewIndex(), 1);
  EXPECT_EQ(View.Checked, std::vector<int32_t>{1});
  EXPECT_TRUE(View.Nishe);
  // Loading adds the missing child node to the document it reads from.
  ASSERT_NE(doc.FindNode("BoxesSetupParams"), nullptr);
  // The setup parameters have their defaults.
  EXPECT_EQ(Logic->BoxesSetupParams().FBoxCount, [] {
    // The expected count comes from a fresh object loaded from an empty node, so the test does not
    // repeat the default number and survives a change of it.
    TBoxesSetupParams defaults;
    TXBSDoc empty("BoxesSetupParams");
    defaults.LoadFrom(&empty);
    return defaults.FBoxCount;
  }());
  // Loading fills the edits with texts; the numbers are checked after they have been accepted from
  // there.
  ASSERT_TRUE(Logic->ApplySizes());
  EXPECT_EQ(Logic->Width(), 800);
  EXPECT_EQ(Logic->Height(), 500);

  // Every key is written, a false niche item and style 1 included, in the
  // order of the node; the old children go.
  Logic->BoxesSetupParams().FBoxCount = 3;
  View.Nishe = false;
  TXBSDoc saved("PreviewParams");
  // A key that does not belong to the node, to show that saving replaces the children instead of
  // adding to them.
  saved.WriteString("Old", "x");
  Logic->SaveToRoot(&saved);
  std::vector<std::string> names;
  for (int32_t i = 0; i < saved.Count(); ++i)
    names.push_back(saved.Nodes(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Width", "Height", "ViewStyle", "NisheVisible", "BoxesSetupParams"}));
  EXPECT_EQ(saved.ReadFloat("Width", 0), 800);
  EXPECT_EQ(saved.ReadFloat("Height", 0), 500);
  // Style 1 is also what loading assumes for a missing key, so reading with 0 as the fallback is
  // what proves the key was written.
  EXPECT_EQ(saved.ReadInteger("ViewStyle", 0), 1);

  // Turned on again so that the false from the document is seen to arrive.
  View.Nishe = true;
  Logic->LoadFromRoot(&saved);
  EXPECT_FALSE(View.Nishe);
  EXPECT_EQ(Logic->BoxesSetupParams().FBoxCount, 3);
}

// ---------------------------------------------------------------------------
// The hand-over

TEST(PreviewHandOver, MarkerColoursBecomeNamedMaterialsAndTheObjectsBelongToTheTarget) {
  TDesigner3D worker;
  TSolidBody* facade = TSolidBody::CreateOwned(worker.Model());
  facade->SetName("Фасад");
  facade->SetColor(0x009300);
  // The body has both a marker colour and a material name of its own; the marker must win, which
  // the MatFacade check below shows.
  facade->SetMaterialName("Дуб");
  T3DObjectList* block = T3DObjectList::CreateOwned(worker.Model());
  block->SetName("Ящик");
  TSolidBody* fix = TSolidBody::CreateOwned(block);
  fix->SetColor(0x606060);
  TSolidBody* own = TSolidBody::CreateOwned(block);
  // No marker has this colour, so this body must keep its own material.
  own->SetColor(0x123456);
  own->SetMaterialName("Своя");
  worker.MtList()->Find("Своя")->SetDiffuseColor(0x0000FF);

  TDesigner3D target;
  // Stale content that the clearing callback has to remove, or the count of 2 below would not
  // hold.
  T3DObjectList::CreateOwned(target.Model())->SetName("Старое");
  // The material already exists with another colour, so the hand-over has to recolour it: 0x009300
  // is expected afterwards, not 0x111111.
  target.MtList()->AddMaterial("MatFacade")->SetDiffuseColor(0x111111);
  int clears = 0, fits = 0;
  HandOverPreviewModel(
      *worker.Model(), target,
      [&] {
        ++clears;
        target.Model()->Clear();
        target.UIDGen()->ResetCounter();
      },
      [&] { ++fits; });
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(fits, 1);
  // Back at zero, so each begun update of the model was also ended.
  EXPECT_EQ(target.Model()->UpdateLevel(), 0);

  // Exactly the worker's top-level objects, owned by the target model, with
  // identifiers past the hundred the generator skipped.
  TModel3D* model = target.Model();
  ASSERT_EQ(model->Count(), 2);
  EXPECT_EQ(model->Objects(0)->Name(), "Фасад");
  EXPECT_EQ(model->Objects(1)->Name(), "Ящик");
  for (int32_t i = 0; i < model->Count(); ++i) {
    EXPECT_EQ(model->Objects(i)->Owner(), model);
    EXPECT_GE(model->Objects(i)->UID(), 100);
    EXPECT_EQ(model->Objects(i)->DS(), &target);
  }
  // This form of the hand-over copies: the worker's model still has its two objects.
  EXPECT_EQ(worker.Model()->Count(), 2);

  // In tree order: the facade, then the two bodies inside the block.
  const std::vector<TSolidBody*> bodies = All<TSolidBody>(model);
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0]->Material(), target.MtList()->Find("MatFacade"));
  EXPECT_EQ(bodies[1]->Material(), target.MtList()->Find("MatFixBox"));
  for (const char* name : {"MatFacade", "MatFixBox"}) {
    SCOPED_TRACE(name);
    TMaterial* m = target.MtList()->Find(name);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->ColorUse());
  }
  EXPECT_EQ(target.MtList()->Find("MatFacade")->DiffuseColor(), 0x009300u);
  EXPECT_EQ(target.MtList()->Find("MatFixBox")->DiffuseColor(), 0x606060u);
  ASSERT_NE(bodies[2]->Material(), nullptr);
  EXPECT_EQ(bodies[2]->Material()->MaterialName(), "Своя");
  // Marker materials are made on demand; no body had the colour of the rails, so the target has no
  // such material.
  EXPECT_EQ(target.MtList()->Find("MatRails"), nullptr);
}

TEST(PreviewHandOver, EachMarkerRowNamesItsMaterial) {
  TDesigner3D ds;
  for (const TPreviewMarker& marker : PreviewMarkers) {
    SCOPED_TRACE(marker.MaterialName);
    TSolidBody* body = TSolidBody::CreateOwned(ds.Model());
    body->SetColor(marker.Color);
    int matched = 0;
    // Tries all rows without stopping at the first match, so two rows with the same colour would
    // give 2 and fail.
    for (const TPreviewMarker& row : PreviewMarkers)
      matched += ApplyMarkerMaterial(body, row, *ds.MtList()) ? 1 : 0;
    EXPECT_EQ(matched, 1);
    EXPECT_EQ(body->MaterialName(), marker.MaterialName);
    EXPECT_EQ(body->Material()->DiffuseColor(), marker.Color);
  }
  // The loop above would pass with any set of distinct colours, so these lines pin the colour and
  // name of some rows to fixed values.
  EXPECT_EQ(PreviewMarkers[0].Color, 0x0080FFu);
  EXPECT_STREQ(PreviewMarkers[0].MaterialName, "MatBottom");
  EXPECT_EQ(PreviewMarkers[1].Color, 0x004080u);
  EXPECT_STREQ(PreviewMarkers[1].MaterialName, "MatKorob");
  EXPECT_EQ(PreviewMarkers[3].Color, 0x808080u);
  EXPECT_STREQ(PreviewMarkers[3].MaterialName, "MatRails");
}

// What a model shows, mesh by mesh in tree order: triangles, the enclosed
// volume, the materials of the lists, the edges and the global box.
struct TMeshFacts {
  // Plain copies of names and numbers with no pointers into the model, so the facts stay usable
  // after the model is changed or emptied.
  std::string Name;
  int32_t Triangles = 0, Edges = 0;
  double Volume = 0;
  std::vector<std::string> Materials;
  TVector3d Min, Max;
};

std::vector<TMeshFacts> MeshFacts(const TDesigner3D& ds) {
  std::vector<TMeshFacts> facts;
  for (TTriMesh* mesh : All<TTriMesh>(ds.Model())) {
    TMeshFacts f;
    f.Name = mesh->Name();
    f.Triangles = mesh->TriCount();
    f.Edges = mesh->EdgesCount();
    for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
      const TTriangleList* list = mesh->TriLists(i);
      // A list without a material gets a dash, so a missing material takes part in the comparison
      // and the positions stay aligned.
      f.Materials.push_back(list->Material() ? list->Material()->MaterialName() : std::string("-"));
      for (int32_t t = 0; t < list->Count(); ++t) {
        const T3DTriangle* tri = list->Triangles(t);
        // Signed volume of the tetrahedron between the triangle and the origin. Over a closed mesh
        // the parts outside cancel and the enclosed volume remains; the sign follows the winding,
        // so flipped triangles show up too. The corners (1,0,0), (0,1,0), (0,0,1) add 1/6.
        f.Volume += VectorDotProduct(tri->Vertex1, VectorCrossProduct(tri->Vertex2, tri->Vertex3)) / 6;
      }
    }
    mesh->GetGlobalGabarits(f.Min, f.Max);
    facts.push_back(std::move(f));
  }
  return facts;
}

// The hand-over of a finished build takes the bodies the worker built
// instead of running the panels' grooves again, and shows exactly the model
// that the copies built anew give.
TEST(PreviewHandOver, TheBuiltBodiesTakenOverGiveTheRebuiltModel) {
  TBoxesSetupParams setup;
  TXBSDoc defaults("BoxesSetupParams");
  setup.LoadFrom(&defaults);
  setup.FForPreView = true;
  SetDrawers(setup, 2);
  auto drawer = QuickDrawer();
  // The bottom cuts into all the side panels, which gives them the grooves this test depends on.
  drawer->FBoxBottomType = bbtCutsAllPanels;
  drawer->FCutForBottom->FCutType = ctRectangle;
  drawer->FCutForBottom->FWidth = 4;
  drawer->FCutForBottom->FDepth = 8;
  drawer->FCutForBottom->FOffset = 10;
  TDesigner3D worker;
  TBoxesMaker maker;
  maker.Gabarits = {{0, 0, 0}, {600, 600, 500}};
  maker.Owner = worker.Model();
  maker.SetupParams = &setup;
  maker.Params = drawer.get();
  ASSERT_TRUE(maker.MakeBoxes());
  int grooved = 0;
  for (TFurnPanel* panel : All<TFurnPanel>(worker.Model()))
    grooved += panel->Cuts()->Count() > 0 ? 1 : 0;
  // Without a grooved panel the comparison below would say nothing about taking grooves over.
  ASSERT_GT(grooved, 0);

  auto clear = [](TDesigner3D& ds) {
    // The callback refers to the designer passed in, not to a copy, so that designer has to
    // outlive it. Both targets below do.
    return [&ds] {
      ds.Model()->Clear();
      ds.UIDGen()->ResetCounter();
    };
  };
  // The order matters: the copying hand-over and the facts of the worker come first, because the
  // second hand-over moves the triangle lists out of the worker's panels and leaves nothing to
  // copy or measure.
  TDesigner3D rebuilt, taken;
  HandOverPreviewModel(*worker.Model(), rebuilt, clear(rebuilt), nullptr);
  const std::vector<TMeshFacts> before = MeshFacts(worker);
  HandOverBuiltPreviewModel(*worker.Model(), taken, clear(taken), nullptr);

  const std::vector<TMeshFacts> expected = MeshFacts(rebuilt), shown = MeshFacts(taken);
  ASSERT_EQ(shown.size(), expected.size());
  ASSERT_EQ(before.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(shown[i].Name, expected[i].Name);
    EXPECT_EQ(shown[i].Triangles, expected[i].Triangles);
    EXPECT_EQ(before[i].Triangles, expected[i].Triangles);
    // The tolerance grows with the size: a volume of 5 000 000 may differ by 5, while anything
    // below 1 has to agree within 1e-6.
    EXPECT_NEAR(shown[i].Volume, expected[i].Volume, 1e-6 * std::max(1.0, std::fabs(expected[i].Volume)));
    EXPECT_EQ(shown[i].Materials, expected[i].Materials);
    EXPECT_EQ(shown[i].Edges, expected[i].Edges);
    EXPECT_TRUE(SameVector(shown[i].Min, expected[i].Min) && SameVector(shown[i].Max, expected[i].Max));
  }
  // The panels' lists moved: the worker's panels keep none, and the shown
  // ones belong to the target's designer, bands and facings included.
  for (TFurnPanel* panel : All<TFurnPanel>(worker.Model()))
    EXPECT_EQ(panel->TriListsCount(), 0);
  for (TFurnPanel* panel : All<TFurnPanel>(taken.Model())) {
    for (int32_t i = 0; i < panel->TriListsCount(); ++i) {
      const TTriangleList* list = panel->TriLists(i);
      EXPECT_EQ(list->Owner(), panel);
      if (list->Material()) {
        // Compares the pointer, not just the name: a moved list must point at the target's own
        // material, as the worker's goes away with its designer.
        EXPECT_EQ(taken.MtList()->Find(list->Material()->MaterialName()), list->Material());
      }
      // Only the lists of panel sides that carry a band have a link to check; the others are
      // passed over.
      if (const auto* side = dynamic_cast<const TFurnPanelSide*>(list); side && side->Butt) {
        bool own = false;
        for (int32_t b = 0; b < panel->Butts()->Count(); ++b)
          own = own || panel->Butts()->Butts(b) == side->Butt;
        // The link has to lead to a band of the shown panel itself. One still pointing into the
        // worker's panel would dangle once the worker is destroyed.
        EXPECT_TRUE(own);
      }
    }
  }
}

TEST(PreviewHandOver, AFailureStillEndsTheUpdateAndFitsTheView) {
  TDesigner3D worker;
  TSolidBody::CreateOwned(worker.Model());
  TDesigner3D target;
  int fits = 0;
  EXPECT_THROW(HandOverPreviewModel(
                   *worker.Model(), target, [] { throw EInvalidOperation("stop"); }, [&] { ++fits; }),
               EInvalidOperation);
  // The exception leaves from the clearing callback, in the middle of the update, and still
  // reaches the caller with the update closed and the view fitted once.
  EXPECT_EQ(target.Model()->UpdateLevel(), 0);
  EXPECT_EQ(fits, 1);
}

// ---------------------------------------------------------------------------
// Builds

TEST_F(PreviewLogic, ABuildFillsTheViewInTheNicheAndEnablesThePreviewParameters) {
  auto drawer = QuickDrawer();
  SetDrawers(Logic->BoxesSetupParams(), 2);
  // Set to something other than bhtNone so that the change made by UpdateBox can be seen.
  Logic->BoxesSetupParams().FHandles->FHandleType = bhtFast;
  // The recording view starts with true, so the logic itself has switched the parameters off while
  // there is no drawer.
  EXPECT_FALSE(View.SetupEnabled);
  ASSERT_TRUE(Apply("700", "600"));
  Logic->UpdateBox(drawer.get());
  EXPECT_TRUE(View.SetupEnabled);
  EXPECT_EQ(Logic->BoxParams(), drawer.get());
  EXPECT_EQ(Logic->ProgressCount(), 2);
  // UpdateBox writes into the setup parameters held by the logic: the preview flag goes on and the
  // handles go off.
  EXPECT_TRUE(Logic->BoxesSetupParams().FForPreView);
  EXPECT_EQ(Logic->BoxesSetupParams().FHandles->FHandleType, bhtNone);
  ASSERT_TRUE(WaitHandedOver(1));

  // The niche panels stand around 700 x 600 x 450 (the rail's depth).
  TVector3d min, max;
  // The panels are 16 mm thick and stand outside the opening: the left one runs from x = -16 to 0
  // and from y = -16 to 600 + 16 = 616. The right one ends at 700 + 16 = 716.
  ASSERT_TRUE(BoxOf(*View.DS, "Ниша - Левая панель", min, max));
  EXPECT_NEAR(min.x, -16, 1e-6);
  EXPECT_NEAR(max.x, 0, 1e-6);
  EXPECT_NEAR(min.y, -16, 1e-6);
  EXPECT_NEAR(max.y, 616, 1e-6);
  EXPECT_NEAR(min.z, 0, 1e-6);
  EXPECT_NEAR(max.z, 450, 1e-6);
  EXPECT_NEAR(NicheRight(*View.DS), 716, 1e-6);
  EXPECT_EQ(Logic->ProgressIndex(), 2);
  ASSERT_FALSE(View.Progress.empty());
  // After the hand-over the bar goes back to 0, so the last recorded position is not the highest.
  EXPECT_EQ(View.Progress.back(), 0);
  for (int32_t p : View.Progress) {
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 100);
  }
  // With two drawers the first can reach at most 50, so a higher value proves that the second one
  // reported progress as well.
  EXPECT_GT(*std::max_element(View.Progress.begin(), View.Progress.end()), 50);

  // Without the niche item the niche panels go.
  View.Nishe = false;
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(2));
  EXPECT_FALSE(HasNichePanel(*View.DS));
  // An empty model would also have no niche panels, so the drawers must be seen to remain.
  EXPECT_GT(View.DS->Model()->Count(), 0);
}

TEST_F(PreviewLogic, OnlyTheLatestOfThreeRequestsIsShown) {
  auto drawer = QuickDrawer();
  SetDrawers(Logic->BoxesSetupParams(), 2);
  TGate gate;
  // Holds the first two builds at their start and lets the third through, which makes the newest
  // request finish first whatever the thread scheduling. Requests are numbered from 1.
  Logic->OnWorkerStart = [&](int32_t request) {
    if (request <= 2) gate.Hold();
  };
  const char* widths[] = {"300", "400", "700"};
  // No waiting between the requests: each starts its own worker while the earlier ones are still
  // running.
  for (const char* width : widths) {
    ASSERT_TRUE(Apply(width, "600"));
    Logic->UpdateBox(drawer.get());
  }
  ASSERT_TRUE(gate.WaitStarted(2));
  ASSERT_TRUE(View.RunUntil([&] { return View.Clears == 1; }));
  // The held builds still count as running although their results are no longer wanted.
  EXPECT_EQ(Logic->RunningBuilds(), 2);
  // The width of the last request, 700 + 16. A result of the older ones would put the edge at 316
  // or 416.
  EXPECT_NEAR(NicheRight(*View.DS), 716, 1e-6);
  ASSERT_FALSE(View.Progress.empty());
  EXPECT_EQ(View.Progress.back(), 0);
  // Kept to prove that neither progress nor objects change once the older builds are released.
  const std::vector<int32_t> shown = View.Progress;
  const int32_t objects = View.DS->Model()->Count();

  // The older two finish later: nothing of them reaches the view.
  gate.Open();
  ASSERT_TRUE(View.RunUntil([&] { return Logic->RunningBuilds() == 0; }));
  // Runs whatever was posted just before the last build ended; without it a late call would go
  // unnoticed.
  View.Queue.ProcessPending(0);
  EXPECT_EQ(View.Clears, 1);
  EXPECT_EQ(View.Progress, shown);
  EXPECT_EQ(View.DS->Model()->Count(), objects);
  EXPECT_NEAR(NicheRight(*View.DS), 716, 1e-6);
}

TEST_F(PreviewLogic, AFailedBuildEmptiesTheViewAndItsErrorsReplaceTheList) {
  auto drawer = QuickDrawer();
  SetDrawers(Logic->BoxesSetupParams(), 1);
  ASSERT_TRUE(Apply("600", "500"));
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(1));
  ASSERT_GT(View.DS->Model()->Count(), 0);
  // A leftover message: the failed build has to replace the list, not append to it, so exactly one
  // entry is expected.
  Logic->SetupErrorList().AddNew("Старая ошибка", nullptr, nullptr, false);

  // A definition of a kind without a builder.
  TBoxParamsCustom unknown;
  unknown.SetDefaults();
  unknown.BoxWidthList().SetDefaults();
  Logic->UpdateBox(&unknown);
  // A failed build goes through the hand-over as well, which is why the view is cleared a second
  // time and the old model disappears.
  ASSERT_TRUE(WaitHandedOver(2));
  EXPECT_EQ(View.DS->Model()->Count(), 0);
  EXPECT_EQ(View.Progress.back(), 0);
  ASSERT_EQ(Logic->SetupErrorList().Count(), 1);
  EXPECT_EQ(Logic->SetupErrorList().Items(0).FText, "Нет построителя для ящика этого вида");
  EXPECT_TRUE(Logic->SetupErrorList().Items(0).FIsHardError);
}

TEST_F(PreviewLogic, ImpossibleSizesAreToldBesideTheViewAndNoDrawerEmptiesIt) {
  auto drawer = QuickDrawer();
  SetDrawers(Logic->BoxesSetupParams(), 1);
  ASSERT_TRUE(Apply("600", "500"));
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(1));
  // The list is shown after a successful build too, empty, so that messages of an earlier build
  // cannot stay on screen.
  EXPECT_EQ(View.SetupShown, 1);
  EXPECT_TRUE(View.SetupTexts.empty());

  drawer->FOffsetTop = 99999999; // the top clearance cannot be kept
  Logic->UpdateBox(drawer.get());
  // Sizes that cannot be kept do not stop the hand-over: the view is cleared for this request as
  // for any other, and the message comes in addition.
  ASSERT_TRUE(WaitHandedOver(2));
  ASSERT_FALSE(View.SetupTexts.empty());
  EXPECT_EQ(View.SetupTexts[0], "Ошибка: Не выдерживается параметр \"Y1 min\" ящика \"Ящик\"");

  // An empty library: no drawer, no model, no messages.
  const int clears = View.Clears;
  // Works at once on the calling thread: the clear is visible without pumping the queue.
  Logic->ClearBox();
  EXPECT_EQ(View.Clears, clears + 1);
  EXPECT_TRUE(View.SetupTexts.empty());
  EXPECT_EQ(Logic->BoxParams(), nullptr);
  EXPECT_EQ(View.DS->Model()->Count(), 0);
}

// Intersecting bodies are looked for after the model is shown, on a run of
// their own: the pairs join the messages beside the view of the latest
// request, and a check that was superseded or stopped shows nothing.
TEST_F(PreviewLogic, IntersectionsAreToldBesideTheViewOnceTheModelIsShown) {
  const auto crossings = [this] {
    return std::count_if(View.SetupTexts.begin(), View.SetupTexts.end(),
                         [](const std::string& t) { return t.find("Пересечение объектов") != std::string::npos; });
  };
  auto drawer = QuickDrawer();
  SetDrawers(Logic->BoxesSetupParams(), 2);
  Logic->BoxesSetupParams().FBox->FSetupSelectType = bsstLineLine;
  // A reference into the parameters held by the logic, so each change applies to the next
  // UpdateBox. It must not be used after Logic is reset at the end.
  TBoxesSetupParamsBoxOffsets& addOn = *Logic->BoxesSetupParams().FBox->FOffsetsAddOnFacade;
  const double z2 = addOn.FZ2;
  addOn.FZ2 = -150; // the two drawers overlap
  ASSERT_TRUE(Apply("600", "600"));
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(1));
  // The build has already shown its own messages by now; the check may add exactly one more
  // showing.
  const int shownAtHandOver = View.SetupShown;
  EXPECT_EQ(crossings(), 0);
  ASSERT_TRUE(View.RunUntil([&] { return Logic->RunningChecks() == 0; }));
  EXPECT_GT(crossings(), 0);
  EXPECT_EQ(View.SetupShown, shownAtHandOver + 1);
  // The list of the logic and the texts beside the view must stay in step, entry for entry.
  EXPECT_EQ(Logic->SetupErrorList().Count(), static_cast<int32_t>(View.SetupTexts.size()));
  // The check built a model of its own: the shown one is untouched.
  const int32_t shownObjects = View.DS->Model()->Count();
  EXPECT_GT(shownObjects, 0);

  // Drawers apart: no crossing is told, and the earlier ones are gone.
  addOn.FZ2 = z2;
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(2));
  ASSERT_TRUE(View.RunUntil([&] { return Logic->RunningChecks() == 0; }));
  EXPECT_EQ(crossings(), 0);

  // A check superseded by the next request tells nothing of its pairs.
  addOn.FZ2 = -150;
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(3));
  // Requested straight after the hand-over, without waiting for the check of the overlapping
  // drawers, so that its result arrives, if at all, for an outdated request.
  addOn.FZ2 = z2;
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(4));
  ASSERT_TRUE(View.RunUntil([&] { return Logic->RunningChecks() == 0; }));
  EXPECT_EQ(crossings(), 0);

  // Closing during a check waits for it; nothing reaches the view after.
  addOn.FZ2 = -150;
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(WaitHandedOver(5));
  const int shown = View.SetupShown;
  Logic.reset();
  // Runs any calls still queued although the logic is gone, so they must neither touch it nor
  // change the view.
  View.Queue.ProcessPending(0);
  EXPECT_EQ(View.SetupShown, shown);
}

TEST_F(PreviewLogic, ClosingDuringABuildWaitsForItAndShowsNothing) {
  auto drawer = QuickDrawer();
  SetDrawers(Logic->BoxesSetupParams(), 3);
  TGate gate;
  Logic->OnWorkerStart = [&](int32_t) { gate.Hold(); };
  ASSERT_TRUE(Apply("600", "700"));
  Logic->UpdateBox(drawer.get());
  ASSERT_TRUE(gate.WaitStarted(1));
  // Opened before the reset, since destroying the logic waits for the worker: one still held at
  // the gate would never finish and the test would hang.
  gate.Open();
  Logic.reset();
  View.Queue.ProcessPending(0);
  // Not even a clear: a result finished during closing is dropped rather than shown.
  EXPECT_EQ(View.Clears, 0);
  EXPECT_TRUE(View.Progress.empty());
  EXPECT_EQ(View.DS->Model()->Count(), 0);
}

// A drawer of each kind as the main window adds it (the library's new
// drawer with its defaults), built into the preview's default niche with
// one and with three drawers: nothing is told beside the view, neither by
// the build nor by the intersection check that follows it.
TEST_F(PreviewLogic, EveryKindAddedWithItsDefaultsBuildsWithoutAMessage) {
  // Runs on over all eight rounds, because the view's count of clears is not reset between them.
  int handedOver = 0;
  for (const char* kind : {"SysBox", "StandartBox", "KorobBox", "BoardBox"})
    for (int32_t count : {1, 3}) {
      SCOPED_TRACE(std::string(kind) + " x" + std::to_string(count));
      TBoxesLibrary library;
      TBoxParamsCustom& drawer =
          library.Items(TBoxLibraryEdits::AddBox(library, [kind] { return TBoxParamsCustom::NewBoxOfKind(kind); }));
      // Resets the setup parameters, so that nothing of the previous kind or count carries over.
      Logic->LoadFromRoot(nullptr);
      Logic->BoxesSetupParams().FBoxCount = count;
      ASSERT_TRUE(Apply("600", "500"));
      Logic->UpdateBox(&drawer);
      ASSERT_TRUE(WaitHandedOver(++handedOver));
      // The intersection check gets two minutes here instead of the usual 20 seconds.
      ASSERT_TRUE(View.RunUntil([&] { return Logic->RunningChecks() == 0; }, 120000));
      EXPECT_GT(View.DS->Model()->Count(), 0);
      std::string told;
      // Joined into one text only so that a failure prints what was told.
      for (const std::string& text : View.SetupTexts)
        told += text + "\n";
      EXPECT_TRUE(View.SetupTexts.empty()) << told;
    }
}

TEST_F(PreviewLogic, NoDefinitionStartsNoBuild) {
  Logic->UpdateBox(nullptr);
  EXPECT_EQ(Logic->RunningBuilds(), 0);
  // The parameters stay disabled, as they were after loading; only a request with a definition
  // enables them.
  EXPECT_FALSE(View.SetupEnabled);
}

TEST_F(PreviewLogic, TheSetupParametersItemPlacesTheDrawersBetweenPanels) {
  // Starts from another placement, so the change made by the item is visible.
  Logic->BoxesSetupParams().FBox->FSetupSelectType = bsstLineLine;
  Logic->SelectPanPanSetup();
  EXPECT_EQ(Logic->BoxesSetupParams().FBox->FSetupSelectType, bsstPanPan);
}

// ---------------------------------------------------------------------------
// The worker reads only what the main thread gave it

class PreviewThreadContext : public test::TBandSettingsTest {
protected:
  void SetUp() override {
    SetUpBand(2, [](T2DElemList& out) { out.AddLine(0, 0, 1, 1); });
    SetDrawers(Setup, 1);
  }
};

TEST_F(PreviewThreadContext, TheBuildUsesPrivateCopiesAndTheContextTakenOnTheMainThread) {
  auto drawer = QuickDrawer("Первый");
  TBoxSetupErrorList errors;
  // An old entry in the caller's list; the count of 0 after the build shows that the thread
  // empties the list.
  errors.AddNew("Прежняя", nullptr, nullptr, false);
  TPreviewThreadParams data;
  // Puts every field into a known state before the needed ones are filled in.
  data.Clear();
  data.Params = drawer.get();
  data.BoxesSetupParams = &Setup;
  data.Gabs = {600, 500, 450};
  data.SetupErrorList = &errors;
  data.DeleteGabPanels = true;
  std::vector<std::thread::id> progressThreads;
  // Called on the worker without a lock. This holds because the vector is read only after Join.
  data.OnProgress = [&](double, bool&, const std::string&) { progressThreads.push_back(std::this_thread::get_id()); };
  TPreviewThread thread(data);
  // Checked before Start: the cut and the fragment were already fetched by the constructor, on
  // this thread.
  ASSERT_NE(thread.BuildContext().CutEdge().FindCut("Паз"), nullptr);
  ASSERT_NE(thread.BuildContext().CutEdge().FindFragment("edge.frw", false), nullptr);

  // Changes after the request reach neither the copies nor the build.
  drawer->FName = "Второй";
  Setup.FMaterials->FPanelSide->ButtMaterial().FCutName = "Другой";
  // The build must still make one drawer, as the count was 1 when the thread object was created.
  SetDrawers(Setup, 3);
  // Compared after the build: an unchanged number means that the worker did not go to the fragment
  // reader itself.
  const size_t mainReads = ReaderThreads.size();
  std::thread::id workerId;
  thread.Start([&] { workerId = std::this_thread::get_id(); }, nullptr);
  // Also makes what the worker wrote, its id and the progress list, readable here without a race.
  thread.Join();

  EXPECT_EQ(errors.Count(), 0);
  TModel3D* model = thread.Designer()->Model();
  ASSERT_EQ(model->Count(), 1);
  EXPECT_EQ(model->Objects(0)->Name(), "Первый");
  EXPECT_FALSE(HasNichePanel(*thread.Designer()));
  // The side bands carry the groove of the settings' document.
  int grooved = 0;
  for (TFurnPanel* panel : All<TFurnPanel>(model))
    for (TFurnButt* butt : *panel->Butts())
      grooved += butt->CutAssigned() ? 1 : 0;
  EXPECT_GT(grooved, 0);
  EXPECT_EQ(ReaderThreads.size(), mainReads);
  ASSERT_FALSE(progressThreads.empty());
  for (const std::thread::id& id : progressThreads)
    EXPECT_EQ(id, workerId);
  EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST(PreviewThread, AStoppedBuildCancelsAtItsFirstProgressAndLeavesNothing) {
  auto drawer = QuickDrawer();
  TBoxesSetupParams setup;
  TXBSDoc defaults("BoxesSetupParams");
  setup.LoadFrom(&defaults);
  SetDrawers(setup, 2);
  TBoxSetupErrorList errors;
  TPreviewThreadParams data;
  data.Clear();
  data.Params = drawer.get();
  data.BoxesSetupParams = &setup;
  data.Gabs = {600, 500, 450};
  data.SetupErrorList = &errors;
  int reported = 0, next = 0;
  data.OnProgress = [&](double, bool&, const std::string&) { ++reported; };
  data.OnNextProgress = [&] { ++next; };
  TPreviewThread thread(data);
  // The stop is asked for before the start, and Execute is called directly on this thread, so the
  // outcome does not depend on timing.
  thread.RequestStop();
  thread.Execute();
  // The stop is noticed before progress is passed on: neither callback runs, and the model is left
  // empty.
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(thread.Designer()->Model()->Count(), 0);

  // Cleared on a copy: pointers, callbacks and sizes all return to their empty state.
  TPreviewThreadParams cleared = data;
  cleared.Clear();
  EXPECT_EQ(cleared.Params, nullptr);
  EXPECT_EQ(cleared.BoxesSetupParams, nullptr);
  EXPECT_EQ(cleared.SetupErrorList, nullptr);
  EXPECT_FALSE(cleared.OnProgress);
  EXPECT_FALSE(cleared.OnNextProgress);
  EXPECT_EQ(cleared.Gabs.x, 0);
  EXPECT_EQ(cleared.Gabs.z, 0);
}

} // namespace
} // namespace orv
