// Cut, copy, paste and delete of the selection through the in-process
// clipboard, and the paste of 3D objects with a drawer and a progress of
// the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "base/OrvParams.Mebel.h"
#include "base/OrvParams.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/Paste3DViewDrawer.h"
#include "doc2d/LdwFile.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Krepeg.h"

namespace orv::test {
namespace {

// Draws a 10 x 6 box with its corner at (1, 2) for any objects; the model
// origin projects to (1, 2).
class TBoxDrawer : public IPaste3DViewDrawer {
public:
  TMatrix4 DrawView(TDesigner3D&, const TList3D&, int32_t viewType, const TOvModelViewParams& params,
                    TOblBufer& target) override {
    // The objects and the designer are ignored: the box is the same for an empty list, so the
    // loader of the fixture need not add anything.
    Calls++;
    ViewType = viewType;
    DrawMstb = params.DrawMstb;
    // Drawers draw at a scale of their own.
    Gpr().TekMstb = 7;
    NewLin(&target, TPColor{}, 1, 0, 0, 0, LIN{1, 2, 11, 2});
    NewLin(&target, TPColor{}, 1, 0, 0, 0, LIN{11, 2, 11, 8});
    NewLin(&target, TPColor{}, 1, 0, 0, 0, LIN{11, 8, 1, 8});
    NewLin(&target, TPColor{}, 1, 0, 0, 0, LIN{1, 8, 1, 2});
    // This matrix takes the model origin (0, 0) to (1, 2). The paste has to use that point as the
    // base of the fragment, which the stage test reads back through FragmentInsertionPoint.
    return CreateTranslationMatrix(1, 2, 0);
  }
  int32_t Calls = 0, ViewType = -1;
  double DrawMstb = 0;
};

// The log lives in the fixture because the progress object is handed over to the paste and may be
// gone before the test looks at the results.
struct TProgressLog {
  std::string Title;
  int32_t Stages = 0;
  std::vector<std::string> Texts;
  int32_t Next = 0;
  // Cancelled from the check of this number on (0: never).
  int32_t CancelAt = 0;
  int32_t Checks = 0;
};

class TRecordingProgress : public IPasteProgress2D {
public:
  explicit TRecordingProgress(TProgressLog& log) : Log(log) {}
  void Start(const std::string& title, int32_t stages) override {
    Log.Title = title;
    Log.Stages = stages;
  }
  void StageText(const std::string& text) override { Log.Texts.push_back(text); }
  void NextStage() override { Log.Next++; }
  // Checks are counted just when CancelAt is above 0. With CancelAt 2 the first check answers
  // false, and the second and later ones true, like a user who pressed Cancel and is not asked
  // again.
  bool Cancelled() override { return Log.CancelAt > 0 && ++Log.Checks >= Log.CancelAt; }
  TProgressLog& Log;
};

class TKomClipboardTest : public TClipboardCommandsTest {
protected:
  void SetUp() override {
    TClipboardCommandsTest::SetUp();
    // The setter returns the drawer that was in place, which TearDown puts back even when a test
    // has changed the drawer in between.
    FOldDrawer = SetPaste3DViewDrawer(&Drawer);
    PasteProgressFactory() = [this] { return std::make_unique<TRecordingProgress>(Progress); };
    ClipboardPasteParamsDialog() = [this](TOvModelViewParams& p) {
      Seen = p;
      // The Inter fields are copied one by one after the whole assignment, so the checks on them
      // do not depend on what that assignment carries over.
      Seen.InterCaption = p.InterCaption;
      Seen.InterWithGagSizes = p.InterWithGagSizes;
      Seen.InterWithObjInBlocks = p.InterWithObjInBlocks;
      Seen.InterWithMstbView = p.InterWithMstbView;
      Seen.InterWithMstbFast = p.InterWithMstbFast;
      Seen.InterPositions = p.InterPositions;
      DialogShown++;
      // The dialog's answer goes back through p. Asking for positions is what gives the paste its
      // second stage.
      if (WithPositions) {
        p.PositionsEnabled = true;
        p.PositionsForDetails = true;
      } else {
        p.PositionsEnabled = false;
      }
      return DialogAnswer;
    };
    ClipboardObjects3DLoader() = [this](TExtClipboard&, TDesigner3D&, TList3D&) {
      Loads++;
      return true;
    };
  }
  void TearDown() override {
    ClipboardObjects3DLoader() = nullptr;
    ClipboardPasteParamsDialog() = nullptr;
    PasteProgressFactory() = nullptr;
    SetPaste3DViewDrawer(FOldDrawer);
    TClipboardCommandsTest::TearDown();
  }
  // The bytes themselves do not matter, since the replaced loader does not read them; it is the
  // format that leads the paste into its 3D branch.
  void Put3D() { Clip.SetData(ClipboardFormat3D(), {1, 2, 3}); }

  TBoxDrawer Drawer;
  TProgressLog Progress;
  TOvModelViewParams Seen;
  bool DialogAnswer = true, WithPositions = false;
  int32_t DialogShown = 0, Loads = 0;

private:
  IPaste3DViewDrawer* FOldDrawer = nullptr;
};

TEST_F(TKomClipboardTest, CopyPutsTheSelectionOnTheClipboardAndKeepsTheDrawing) {
  Select(0, 0, 10, 0);
  StartCommand(cmClipboardCopy);
  PassClick(0, 0);
  EXPECT_EQ(Clip.Mime(), ClipboardFormatFRW());
  EXPECT_FALSE(Clip.Data().empty());
  EXPECT_EQ(LinesOf(Layer()).size(), 1u);
  EXPECT_EQ(CurrentClass(), cmDefault);
}

TEST_F(TKomClipboardTest, CutDeletesAsOneUndoStepThatTakesItBack) {
  Select(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  StartCommand(cmClipboardCut);
  PassClick(0, 0);
  EXPECT_EQ(Clip.Mime(), ClipboardFormatFRW());
  ASSERT_EQ(LinesOf(Layer()).size(), 1u);
  EXPECT_TRUE(Same(LinesOf(Layer())[0], 0, 5, 10, 5));
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // One call takes back one undo step. Getting the second line back with a single call shows that
  // the cut was recorded as one step.
  GetTekOtkat()->Get();
  EXPECT_EQ(LinesOf(Layer()).size(), 2u);
}

TEST_F(TKomClipboardTest, CutWithAFailingClipboardDeletesNothingAndRecordsNothing) {
  TFailingClipboard2D failing;
  SetClipboard2D(&failing);
  Select(0, 0, 10, 0);
  const int32_t records = GetTekOtkat()->Count();
  StartCommand(cmClipboardCut);
  PassClick(0, 0);
  EXPECT_EQ(LinesOf(Layer()).size(), 1u);
  // The clipboard has to accept the data before the cut touches the drawing. Deleting first would
  // lose the line with no copy of it anywhere, and an undo record would stand for a change that
  // did not happen.
  EXPECT_EQ(GetTekOtkat()->Count(), records);
  ASSERT_FALSE(Dialogs.Shown.empty());
  EXPECT_NE(Dialogs.Shown.back().find(ClipboardNoAccessText), std::string::npos);
  // The failing clipboard is a local of this test, so the shared pointer goes back to Clip before
  // the local is destroyed.
  SetClipboard2D(&Clip);
}

TEST_F(TKomClipboardTest, DeleteSelectedIsOneUndoStep) {
  Select(0, 0, 10, 0);
  AddLine(0, 5, 10, 5);
  // The line added second has index 1. Highlighting it and collecting again makes a selection of
  // two lines, which the single undo below must bring back together.
  Layer()->Zaswet(1, true);
  CollectSelection();
  StartCommand(cmDeleteSelected);
  EXPECT_TRUE(LinesOf(Layer()).empty());
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_EQ(CurrentClass(), cmDefault);
  EXPECT_TRUE(Site.Called("UpdateContent"));
  GetTekOtkat()->Get();
  EXPECT_EQ(LinesOf(Layer()).size(), 2u);
}

// The base point picked at the copy is the one the paste places by.
// A panel whose fasteners it shares with another panel: deleting it takes
// the shared ones from the other panel too, and one undo brings the panel
// back.
TEST_F(TKomClipboardTest, DeletingAPanelTakesItsFastenersAsOneStep) {
  // Builds a panel with the given number and fasteners and hands it to the layer. The returned
  // pointer does not own the panel.
  auto panel = [&](int32_t nom, std::vector<int32_t> fasteners) {
    auto b = std::make_unique<TBlockM>(3, TPColor{});
    b->NomerPanel = nom;
    b->ParamM.AddNew("ДСП", "", 1, 0, 16);
    NewLin(b->WorkObl0.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 100, 0});
    for (int32_t n : fasteners)
      b->OblKrepPanel.Add(std::make_unique<TKrepeg>(n, 1));
    return static_cast<TBlockM*>(Layer()->Add(std::move(b)));
  };
  // Fastener 10 is in both panels. Deleting panel 1 removes its 10 and 11, so panel 2 goes from
  // {10, 12} to {12}.
  panel(1, {10, 11});
  TBlockM* other = panel(2, {10, 12});
  Layer()->Zaswet(0, true);
  CollectSelection();
  StartCommand(cmDeleteSelected);
  ASSERT_EQ(Layer()->Count(), 1);
  // The panel is looked up in the layer again, so the checks hold even if the command put another
  // object in its place.
  other = dynamic_cast<TBlockM*>(Layer()->Items(0));
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->OblKrepPanel.Count(), 1);
  EXPECT_EQ(other->OblKrepPanel[0].nom(), 12);
  const int32_t records = GetTekOtkat()->Count();
  EXPECT_GT(records, 0);
  GetTekOtkat()->Get();
  EXPECT_EQ(Layer()->Count(), 2);
}

TEST_F(TKomClipboardTest, PasteOfACopyPlacesItAtTheClickedPoint) {
  Select(0, 0, 10, 0);
  StartCommand(cmClipboardCopy);
  PassClick(5, 0);
  // Without this the one object expected in WydBufer after the paste starts could be the selection
  // left from the copy.
  UnhighlightAll();
  ClearSelectionBuffer();
  StartCommand(cmClipboardPaste);
  ASSERT_EQ(CurrentClass(), cmClipboardPaste);
  EXPECT_EQ(Gpr().WydBufer->Count(), 1);
  PassClick(50, 50);
  bool found = false;
  // The source line is still in the layer, so the pasted one is searched for. The base (5, 0)
  // lands on (50, 50), a shift of (45, 50), which takes the ends 0 and 10 to 45 and 55.
  for (const LIN& l : LinesOf(Layer()))
    found = found || Same(l, 45, 50, 55, 50);
  EXPECT_TRUE(found);
}

TEST_F(TKomClipboardTest, GarbageUnderTheFragmentFormatIsRefusedWithTheMessage) {
  // The fragment's head and then a record header that promises more than
  // is there.
  std::vector<uint8_t> data(49, 0);
  data.insert(data.end(), {1, 0, 0xff, 0xff, 0xff, 0x7f, 9, 9});
  Clip.SetData(ClipboardFormatFRW(), data);
  // A line is selected beforehand to see what a refused paste does with it: the selection buffer
  // ends up empty, while the line stays in the layer.
  Select(0, 0, 10, 0);
  StartCommand(cmClipboardPaste);
  ASSERT_FALSE(Dialogs.Shown.empty());
  EXPECT_EQ(Dialogs.Shown.back(), LdwStructureErrorText);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_EQ(CurrentClass(), cmDefault);
  EXPECT_EQ(LinesOf(Layer()).size(), 1u);
}

TEST_F(TKomClipboardTest, AnEmptyClipboardReturnsToTheDefaultCommand) {
  StartCommand(cmClipboardPaste);
  EXPECT_EQ(CurrentClass(), cmDefault);
  // An empty clipboard ends the paste before any question is put to the user.
  EXPECT_EQ(DialogShown, 0);
}

TEST_F(TKomClipboardTest, ThePresetOfThe3DPaste) {
  // The fields set here start away from the values the preset must leave, so each check on them
  // shows that the preset wrote the field.
  TOvModelViewParams p;
  p.InterCaption = "x";
  p.InterWithGagSizes = p.InterWithMstbView = p.InterWithMstbFast = true;
  p.ShowGabaritSizes = true;
  p.DrawMstb = 5;
  p.FastenerScale = 3;
  PresetClipboardPasteParams(p);
  EXPECT_TRUE(p.InterCaption.empty());
  EXPECT_FALSE(p.InterWithGagSizes);
  EXPECT_TRUE(p.InterWithObjInBlocks);
  EXPECT_FALSE(p.InterWithMstbView);
  EXPECT_FALSE(p.InterWithMstbFast);
  EXPECT_TRUE(p.InterPositions);
  EXPECT_FALSE(p.ShowGabaritSizes);
  EXPECT_EQ(p.DrawMstb, 1);
  EXPECT_EQ(p.FastenerScale, 1);
}

TEST_F(TKomClipboardTest, ThreeDObjectsArriveAsTheirDrawingWithOneOrTwoStages) {
  for (const bool positions : {false, true}) {
    SCOPED_TRACE(positions);
    Progress = {};
    WithPositions = positions;
    Put3D();
    // The drawer leaves the scale at 7, so finding 2 after the paste shows that the paste put the
    // user's scale back.
    Gpr().TekMstb = 2;
    StartCommand(cmClipboardPaste);
    EXPECT_EQ(Progress.Title, PasteProgressTitle);
    EXPECT_EQ(Progress.Stages, positions ? 2 : 1);
    ASSERT_FALSE(Progress.Texts.empty());
    EXPECT_EQ(Progress.Texts[0], PasteProgressLoading);
    EXPECT_TRUE(Seen.InterWithObjInBlocks);
    EXPECT_TRUE(Seen.InterPositions);
    EXPECT_EQ(Drawer.ViewType, 7);
    // These are the four lines of the box. They wait in the buffer for a click, and the paste
    // remains the current command.
    EXPECT_EQ(Gpr().WydBufer->Count(), 4);
    EXPECT_DOUBLE_EQ(FragmentInsertionPoint().xp, 1);
    EXPECT_DOUBLE_EQ(FragmentInsertionPoint().yp, 2);
    EXPECT_DOUBLE_EQ(Gpr().TekMstb, 2);
    EXPECT_EQ(CurrentClass(), cmClipboardPaste);
    // The paste is still waiting for its point, so it is ended here before the next pass starts
    // one of its own.
    StartDefaultCommand();
    Gpr().TekMstb = 1;
  }
}

TEST_F(TKomClipboardTest, ACancelledDialogOrProgressPastesNothing) {
  struct TCase {
    bool Dialog;
    int32_t CancelAt;
  };
  // The first case refuses the dialog; the others cancel from the first, second or third progress
  // check on. The last one can leave nothing pasted because a paste with positions makes at least
  // three checks.
  for (const TCase c : {TCase{false, 0}, TCase{true, 1}, TCase{true, 2}, TCase{true, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.Dialog << " " << c.CancelAt);
    Progress = {};
    Progress.CancelAt = c.CancelAt;
    DialogAnswer = c.Dialog;
    WithPositions = true;
    Put3D();
    Gpr().TekMstb = 4;
    StartCommand(cmClipboardPaste);
    EXPECT_EQ(Gpr().WydBufer->Count(), 0);
    EXPECT_EQ(CurrentClass(), cmDefault);
    // Whichever way the paste stops, the scale must be 4 again and NeRisovat off, otherwise the
    // drawing would go on with the state meant for the paste.
    EXPECT_DOUBLE_EQ(Gpr().TekMstb, 4);
    EXPECT_FALSE(Gpr().NeRisovat);
  }
  Gpr().TekMstb = 1;
}

TEST_F(TKomClipboardTest, WithoutADrawer3DDataPastesNothing) {
  SetPaste3DViewDrawer(nullptr);
  Put3D();
  StartCommand(cmClipboardPaste);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  EXPECT_EQ(CurrentClass(), cmDefault);
  // The drawer is looked for before the objects are loaded, so a paste that cannot be drawn does
  // not do the work of loading.
  EXPECT_EQ(Loads, 0);
}

} // namespace
} // namespace orv::test
