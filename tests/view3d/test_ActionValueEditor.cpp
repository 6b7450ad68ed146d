/*
 * Tests the small number fields an action shows in the view, and the notice that selects an
 * object. Editors attach themselves to their action when constructed, and the action passes keys
 * and mouse presses to the editor that has the focus or is hit. Typing goes from the action's key
 * handlers into the editor, which reports back through ValueEditorChanged and ValueEditorEnter.
 * The tests therefore send input to the action and look at the editor, the counters and the
 * painter's record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "ActionTestSupport.h"
#include "view3d/ActionNotify.h"
#include "view3d/ActionValueEditor.h"
#include "view3d/FrameActionMng.h"

namespace orv {
namespace {

class TEditorAction : public TBaseAction {
  ORV_ACTION_CLASS(TEditorAction)

public:
  using TBaseAction::TBaseAction;
  int Changes = 0;
  int Enters = 0;
  void ValueEditorChanged() override { ++Changes; }
  void ValueEditorEnter() override { ++Enters; }
};

// Records what an editor draws.
class TRecordingPainter : public IActionEditorPainter {
public:
  std::vector<std::string> Calls;
  // Starts at -1, which is no valid opacity, so a missing fill cannot pass for a real one.
  double FillOpacity = -1;
  void FillRect(double, double, double, double, TColor color, double opacity) override {
    Calls.push_back("fill");
    FillOpacity = opacity;
  }
  void FrameRect(double, double, double, double, TColor color) override {
    // A wrong colour is recorded under another name, so comparing the list of calls checks colours
    // as well as order.
    Calls.push_back(color == TActionValueEditor::FrameColor ? "frame" : "frame?");
  }
  void Line(double, double, double, double, TColor color) override {
    Calls.push_back(color == TActionValueEditor::CaretColor ? "caret" : "line?");
  }
  void Text(double, double, const std::string& text, double height, TColor color) override {
    Calls.push_back("text:" + text);
  }
};

class ActionValueEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    Action = static_cast<TEditorAction*>(TEditorAction::Class().Create(&Control, nullptr, nullptr, nullptr));
  }
  void TearDown() override { TBaseAction::Free(Action); }
  TActionValueEditor* Editor(const std::string& text) {
    auto* e = new TActionValueEditor(Action);
    e->SetText(text);
    return e;
  }
  void Key(uint16_t code, TShiftState shift = {}) {
    // The handlers take the key by reference and may change it, so they get a local copy.
    uint16_t key = code;
    Action->OnKeyDown(nullptr, key, shift);
  }
  void KeyUp(uint16_t code, TShiftState shift = {}) {
    uint16_t key = code;
    Action->OnKeyUp(nullptr, key, shift);
  }

  test::TFakeActionControl Control;
  TEditorAction* Action = nullptr;
};

TEST_F(ActionValueEditorTest, TypedDigitsReplaceTheShownValueAndEnterApplies) {
  TActionValueEditor* e = Editor("35");
  ASSERT_EQ(Action->ValueEditor(), e);
  // The first digit starts editing and replaces the shown 35; the second is added to it, giving
  // 12. Each of them counts as one change, and Enter then applies the value and ends editing.
  Key('1');
  EXPECT_TRUE(e->Editing());
  Key('2');
  EXPECT_EQ(e->Text(), "12");
  EXPECT_EQ(Action->Changes, 2);
  Key(13);
  EXPECT_EQ(Action->Enters, 1);
  EXPECT_FALSE(e->Editing());
  EXPECT_DOUBLE_EQ(e->Value(), 12);
}

TEST_F(ActionValueEditorTest, CaretKeysEditTheTypedText) {
  TActionValueEditor* e = Editor("");
  struct TStep {
    uint16_t Key;
    const char* Text;
    int32_t Caret;
  };
  // The caret counts from 1, the place before the first character, so after typing 123 it stands
  // at 4. Three steps left bring it to 1, where Delete (46) removes the 1 and leaves 23. From the
  // end at 3, Backspace (8) removes the 3, and typing goes on to \"2,5\".
  const TStep steps[] = {
      {'1', "1", 2},  {'2', "12", 3}, {'3', "123", 4}, {37, "123", 3},
      {37, "123", 2}, {37, "123", 1}, {37, "123", 1},                 // not below 1
      {8, "123", 1},                                                  // nothing before the caret
      {46, "23", 1},  {39, "23", 2},  {39, "23", 3},   {39, "23", 3}, // not beyond the end
      {8, "2", 2},    {44, "2,", 3},  {'5', "2,5", 4},
  };
  for (const TStep& s : steps) {
    Key(s.Key);
    EXPECT_EQ(e->Text(), s.Text) << s.Key;
    EXPECT_EQ(e->CaretPos(), s.Caret) << s.Key;
  }
  // A comma is accepted as the decimal separator.
  EXPECT_DOUBLE_EQ(e->Value(), 2.5);
  // Code 3 ends editing without applying, so the Enter counter stays at 0.
  Key(3);
  EXPECT_FALSE(e->Editing());
  EXPECT_EQ(Action->Enters, 0);
  // Not editing: an editing key goes on to the action.
  uint16_t key = 37;
  Action->OnKeyDown(nullptr, key, {});
  EXPECT_EQ(key, 37);
}

TEST_F(ActionValueEditorTest, ValueReplacesTheTextOnlyWhenItDiffersByAThousandth) {
  Control.DSObj.SetPrecisionDigitsCount(3);
  TActionValueEditor* e = Editor("10");
  // A difference of 0.0004 leaves the text alone; the 0.002 of the next value replaces it. This
  // keeps tiny numeric noise from rewriting what the user sees.
  e->SetValue(10.0004);
  EXPECT_EQ(e->Text(), "10");
  e->SetValue(10.002);
  EXPECT_EQ(e->Text(), "10.002");
  e->SetText("abc");
  // Text that is not a number reads as 0 and does not throw.
  EXPECT_DOUBLE_EQ(e->Value(), 0);
}

TEST_F(ActionValueEditorTest, FocusMovesToTheFirstOtherVisibleEditor) {
  TActionValueEditor* a = Editor("1");
  TActionValueEditor* b = Editor("2");
  TActionValueEditor* c = Editor("3");
  Action->SetValueEditor(b);
  b->SetVisible(false);
  // Hiding the focused b hands the focus to a, the first visible editor in creation order, and not
  // to c, the one after b.
  EXPECT_EQ(Action->ValueEditor(), a);
  a->SetVisible(false);
  EXPECT_EQ(Action->ValueEditor(), c);
  delete c;
  // Deleting an editor also takes it off the action's list. The two left are hidden, so none can
  // take the focus.
  EXPECT_EQ(Action->ValueEditor(), nullptr);
  EXPECT_EQ(Action->ValueEditors().size(), 2u);
}

TEST_F(ActionValueEditorTest, TabAndShiftTabCycleThroughTheEditors) {
  TActionValueEditor* a = Editor("1");
  TActionValueEditor* b = Editor("2");
  TActionValueEditor* c = Editor("3");
  const TShiftState shift{ssShift};
  // The first editor created has kept the focus, so going backwards from a wraps round to c. The
  // cycling happens when the key is released, not when it is pressed.
  KeyUp(9, shift);
  EXPECT_EQ(Action->ValueEditor(), c);
  KeyUp(9);
  EXPECT_EQ(Action->ValueEditor(), a);
  KeyUp(9);
  EXPECT_EQ(Action->ValueEditor(), b);
  KeyUp(9, shift);
  EXPECT_EQ(Action->ValueEditor(), a);
  // A single editor keeps the focus and leaves Tab to the action.
  delete b;
  delete c;
  uint16_t key = 9;
  Action->OnKeyUp(nullptr, key, {});
  EXPECT_EQ(Action->ValueEditor(), a);
  // An unchanged code tells the action that the key was not used up.
  EXPECT_EQ(key, 9);
}

TEST_F(ActionValueEditorTest, BoundsFrameTheTextAndAPressInsideFocuses) {
  // Text widths come from the font, so it has to be loaded before the bounds are measured.
  Control.DSObj.Render()->Font()->LoadFromRes("Font3D");
  TActionValueEditor* a = Editor("");
  a->SetPosition({100, 50});
  T2DRect r = a->Bounds();
  // Empty text leaves just the margins: 3 on either side of x = 100, and from 18 below y = 50 to 3
  // above it. Longer text moves only the right edge, by its width.
  EXPECT_DOUBLE_EQ(r.Left, 97);
  EXPECT_DOUBLE_EQ(r.Right, 103);
  EXPECT_DOUBLE_EQ(r.Bottom, 32);
  EXPECT_DOUBLE_EQ(r.Top, 53);
  a->SetText("125");
  const double w = a->TextWidth("125");
  EXPECT_GT(w, 0);
  EXPECT_DOUBLE_EQ(a->Bounds().Right, 103 + w);

  TActionValueEditor* b = Editor("7");
  b->SetPosition({300, 200});
  // The second editor spans y from 182 to 203 and starts at x = 297, so (301, 190) is inside it.
  Action->OnMouseDownEvent(nullptr, mbLeft, TShiftState{ssLeft}, 301, 190);
  EXPECT_EQ(Action->ValueEditor(), b);
  EXPECT_FALSE(Action->LeftBtnDown()); // the press went to the editor
}

TEST_F(ActionValueEditorTest, DrawingShowsFocusAndCaret) {
  TActionValueEditor* a = Editor("4");
  TActionValueEditor* b = Editor("5");
  TRecordingPainter pa, pb;
  // The key goes to a, which has the focus, and starts editing there: 8 replaces 4. Only this
  // editor draws a caret, and its fill is twice as opaque as the other's.
  Key('8');
  a->Draw(pa);
  b->Draw(pb);
  EXPECT_EQ(pa.Calls, (std::vector<std::string>{"fill", "text:8", "frame", "caret"}));
  EXPECT_DOUBLE_EQ(pa.FillOpacity, 0.8);
  EXPECT_EQ(pb.Calls, (std::vector<std::string>{"fill", "text:5", "frame"}));
  EXPECT_DOUBLE_EQ(pb.FillOpacity, 0.4);
}

TEST(ActionNotify, SelectsItsObjectAloneWhileItExists) {
  TDesigner3D ds;
  TModel3D* model = ds.Model();
  test::TTestBox* kept = test::TTestBox::CreateOwned(model);
  test::TTestBox* target = test::TTestBox::CreateOwned(model);
  test::TTestBox* doomed = test::TTestBox::CreateOwned(model);
  TActionObjectNotify live("Контур не замкнут", target);
  TActionObjectNotify gone("Контур не замкнут", doomed);
  // The target was already given to the constructor, so adding it again returns its index 0 and
  // makes no second entry; a new object gets index 1.
  EXPECT_EQ(live.AddObject(target->UID()), 0);
  EXPECT_EQ(live.AddObject(kept->UID()), 1);
  EXPECT_FALSE(live.CanFix());
  EXPECT_EQ(live.Description(), "Контур не замкнут");

  kept->SetSelected(true);
  delete doomed;
  // The object behind this notice has been deleted, so selecting must neither touch it nor disturb
  // the present selection.
  gone.Select();
  EXPECT_EQ(model->SelectionCount(), 1);
  EXPECT_EQ(model->SelectedObj(), kept);

  // Replaces the earlier selection, and selects only the target even though kept was added to the
  // notice too.
  live.Select();
  EXPECT_EQ(model->SelectionCount(), 1);
  EXPECT_EQ(model->SelectedObj(), target);
}

} // namespace
} // namespace orv
