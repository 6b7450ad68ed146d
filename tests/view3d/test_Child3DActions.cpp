/*
 * Checks the model summary that Update fills in and the way the default tool answers key presses.
 * The first two tests build small object trees in a TDesigner3D and compare the flags and counters
 * after Update. The others run in a fixture that swaps in its own settings and host, creates the
 * tool through its class object and sends it key codes. Settings and host are reached through free
 * functions, so TearDown has to put the former ones back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../base/BaseTestSupport.h"
#include "ActionTestSupport.h"
#include "ChildTestHost.h"
#include "base/OrvParams.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/Child3DActions.h"
#include "view3d/MainFormIntf.h"
#include "view3d/Plane3DObjects.h"

namespace orv {
namespace {

TEST(ModelState, ABlockWithABandedPanelBesideAHiddenFastener) {
  TDesigner3D ds;
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  TFurnPanel* panel = TFurnPanel::CreateOwned(block);
  panel->Butts()->Add()->SetElemIndex(0);
  TFastener* fastener = TFastener::CreateOwned(ds.Model());
  fastener->SetVisible(false);

  TModelState s;
  s.Valid = true;
  // Valid and IsDrawing belong to the caller and must survive the update. AuxExists is stale here:
  // the tree holds no auxiliary line, so the update has to reset it.
  s.IsDrawing = true;
  s.AuxExists = true; // cleared by the update
  s.Update(ds.Model());
  EXPECT_TRUE(s.BlockExists);
  EXPECT_TRUE(s.PanelExists);
  EXPECT_TRUE(s.ButtExists);
  EXPECT_TRUE(s.FurnitureExists);
  EXPECT_TRUE(s.InvisibleObjects);
  EXPECT_TRUE(s.ElemsExists);
  EXPECT_TRUE(s.SolidBodyExists);
  // The panel lies inside the block and not directly under the model, so a count of 1 shows that
  // the update descends into containers.
  EXPECT_EQ(s.PanelCount, 1);
  EXPECT_EQ(s.TriMeshCount, 2);
  EXPECT_FALSE(s.CutExists);
  EXPECT_FALSE(s.PlasticExists);
  EXPECT_FALSE(s.AssemblyExists);
  EXPECT_FALSE(s.AsmKitExists);
  EXPECT_FALSE(s.AuxExists);
  EXPECT_TRUE(s.Valid); // kept
  EXPECT_TRUE(s.IsDrawing);
}

TEST(ModelState, LayersLimitsAndKinds) {
  TDesigner3D ds;
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  layer->SetVisible(false);
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->SetVisible(false);
  TModelState s;
  s.Update(ds.Model());
  // A hidden layer and hidden limits are neither elements nor hidden objects.
  EXPECT_FALSE(s.InvisibleObjects);
  EXPECT_FALSE(s.ElemsExists);
  EXPECT_EQ(s.TriMeshCount, 1);
  EXPECT_EQ(s.ModelLimitsCount, 1);

  TAsmKit::CreateOwned(layer);
  TFurnAsm::CreateOwned(layer);
  TFurnBlock* hardware = TFurnBlock::CreateOwned(layer);
  hardware->SetDatumMode(fdmFace);
  TAuxLine3D::CreateOwned(layer);
  TLine3D::CreateOwned(layer);
  // The same state object is updated again, so what the first call left false must now turn true
  // from objects that lie under the layer.
  s.Update(ds.Model());
  EXPECT_TRUE(s.AsmKitExists);
  EXPECT_TRUE(s.AssemblyExists);
  EXPECT_TRUE(s.BlockExists);
  EXPECT_TRUE(s.FurnitureExists); // the block with a datum mode
  EXPECT_TRUE(s.AuxExists);
  EXPECT_TRUE(s.Elem2DExists);
  EXPECT_TRUE(s.ElemsExists);
  EXPECT_FALSE(s.PanelExists);
  EXPECT_EQ(s.PanelCount, 0);
}

// The default tool on a control without a window, with a settings object,
// a host and a message presenter of the test.
class DefaultActionTest : public ::testing::Test {
protected:
  // Settings and host are replaced before the tool is created, so the tool never meets those of
  // another test. The exclude list is cleared because a remembered key would suppress a message
  // that a test waits for.
  void SetUp() override {
    Control.UseOneViewport();
    FOldParams = SetOvParams(&Params);
    FOldHost = MainFormIntf();
    SetMainFormIntf(&Host);
    TDialogs::ClearExcludeList();
    Action = static_cast<TDefaultAction*>(TDefaultAction::Class().Create(&Control, nullptr, &Options, nullptr));
  }
  // The tool is freed first, while the control, options and settings it was created with still
  // exist.
  void TearDown() override {
    TBaseAction::Free(Action);
    TDialogs::ClearExcludeList();
    SetMainFormIntf(FOldHost);
    SetOvParams(FOldParams);
  }
  // The handler can overwrite the key, so the copy is returned: 0 means the tool consumed the key,
  // and the unchanged code means it did not.
  uint16_t Press(uint16_t key) {
    Action->OnKeyDown(&Control, key, TShiftState());
    return key;
  }

  test::TFakeActionControl Control;
  // Control must stay declared before Options, which is built with a pointer into it.
  TActionOptions Options{&Control.DSObj};
  TOvParams Params{"", false};
  test::TRecordingHost Host;
  test::TScriptedPresenter Shown;
  TDefaultAction* Action = nullptr;

private:
  TOvParams* FOldParams = nullptr;
  IMainForm* FOldHost = nullptr;
};

TEST_F(DefaultActionTest, InitialisationShowsPointsWithoutEdges) {
  EXPECT_TRUE(Action->SelectObjects());
  EXPECT_TRUE(Action->ShowPoints());
  EXPECT_FALSE(Action->ShowEdges());
}

TEST_F(DefaultActionTest, SpaceAndTabSwitchTheirSettingsAndTellTheUser) {
  struct TCase {
    uint16_t Key;
    // A pointer to member lets one loop body flip and check either setting.
    bool TOvParamsGL::*Setting;
    const char* On;
    const char* Off;
    const char* MemoryKey;
  } cases[] = {
      {32, &TOvParamsGL::SelectFasteners, "Крепеж подсвечивается вместе с панелью",
       "Крепеж не подсвечивается автоматически", "SelectFasteners"},
      {9, &TOvParamsGL::SelectObjectsInsideBlocks, "Выделяются панели в блоках", "Выделяются блоки", "SelectBlocks"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.MemoryKey);
    Shown.Shown.clear();
    Shown.Tick = false;
    bool& setting = Params.GLPar().*c.Setting;
    setting = false;
    // Empties the recorded calls, so that ApplyOptions below can only come from this key press.
    Host.Take();
    EXPECT_EQ(Press(c.Key), 0);
    EXPECT_TRUE(setting);
    EXPECT_EQ(Action->Hint(), c.On);
    ASSERT_EQ(Shown.Shown.size(), 1u);
    EXPECT_EQ(Shown.Shown.back().pszContent, c.On);
    EXPECT_EQ(Shown.Shown.back().pszVerificationText, "Больше не показывать");
    EXPECT_TRUE(Host.Called("ApplyOptions"));
    // Ticked the second time: remembered under the key, then not shown.
    Shown.Tick = true;
    EXPECT_EQ(Press(c.Key), 0);
    EXPECT_FALSE(setting); // back to the first value
    EXPECT_EQ(Action->Hint(), c.Off);
    EXPECT_TRUE(TDialogs::ExcludeList().ContainsKey(c.MemoryKey));
    // The third press switches the setting on again, but the count of messages stays at 2, because
    // the tick on the second one stored the key in the exclude list.
    EXPECT_EQ(Press(c.Key), 0);
    EXPECT_TRUE(setting);
    EXPECT_EQ(Shown.Shown.size(), 2u);
  }
}

TEST_F(DefaultActionTest, EscapeClearsSelectionAndHighlight) {
  TObject3D* a = T3DObjectList::CreateOwned(Control.DSObj.Model());
  a->SetSelected(true);
  EXPECT_EQ(Press(27), 0);
  EXPECT_FALSE(a->Selected());
  a->SetHighlighted(true);
  EXPECT_EQ(Press(27), 0);
  EXPECT_FALSE(a->Highlighted());
}

} // namespace
} // namespace orv
