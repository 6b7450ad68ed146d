/*
 * Drives actions through their event entry points with a fake control, a fake clock and a hand-run
 * message queue. A test action logs the operations it receives, and hooks let a test finish, throw
 * or wait in the middle of an event. Most checks compare that log, which shows the order of
 * presses, releases, frees and notices to the owner. The log and the counters are static because
 * actions may be gone when they are read, so SetUp resets them before each stage.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "ActionTestSupport.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"

namespace orv {
namespace {

using test::TFakeActionControl;
using test::TFakeTicksScope;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// An action that writes every operation it sees into the log, prefixed by
// its name, and runs the hook set for it.
class TTestAction : public TBaseAction {
  ORV_ACTION_CLASS(TTestAction)

public:
  // Passes on whatever the action class hands over at creation and enters the object in the live
  // set, which the destructor leaves again.
  template <class... A> explicit TTestAction(A&&... args) : TBaseAction(std::forward<A>(args)...) {
    Alive().insert(this);
  }
  ~TTestAction() override {
    Alive().erase(this);
    ++Destroyed();
    // Logged from the destructor so that a free takes its place among the other events. Name is
    // still valid here, as members go only after the body.
    Log().push_back(Name + ":Destroy");
  }
  static int& Destroyed() {
    static int n = 0;
    return n;
  }
  // The test actions not freed yet.
  static std::set<const TTestAction*>& Alive() {
    // Lets a test ask whether a pointer still names a live action by comparing addresses, without
    // touching the object.
    static std::set<const TTestAction*> alive;
    return alive;
  }

  std::string Name = "a";
  // Optional: calling an empty std::function would throw, so each use tests it first.
  std::function<void(TTestAction*)> OnDown, OnMove, OnKey, OnWheel, OnChildFinished;

  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    // The button is logged by its number, so a left press reads "a:MouseDown0" and a right one
    // "a:MouseDown1".
    Log().push_back(Name + ":MouseDown" + std::to_string(button));
    if (OnDown) OnDown(this);
  }
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override {
    Log().push_back(Name + ":MouseMove");
    if (OnMove) OnMove(this);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    Log().push_back(Name + ":MouseUp" + std::to_string(button));
  }
  void MouseWheel(TShiftState, int32_t) override {
    Log().push_back(Name + ":Wheel");
    if (OnWheel) OnWheel(this);
  }
  void KeyDown(uint16_t& key, TShiftState shift) override {
    Log().push_back(Name + ":KeyDown");
    // Runs before the base handler, so a hook that throws keeps the base from seeing the key.
    if (OnKey) OnKey(this);
    TBaseAction::KeyDown(key, shift);
  }
  void DblClick(TMouseButton button, int32_t, int32_t) override {
    Log().push_back(Name + ":DblClick" + std::to_string(button));
  }
  void Click() override { Log().push_back(Name + ":Click"); }
  void BeforePopupMenu() override {
    // Logged before the base is called, so what the base sets off appears later in the log.
    Log().push_back(Name + ":BeforePopupMenu");
    TBaseAction::BeforePopupMenu();
  }
  void CameraChanged() override { Log().push_back(Name + ":CameraChanged"); }
  void ChildFinished() override {
    Log().push_back(Name + ":ChildFinished");
    if (OnChildFinished) OnChildFinished(this);
  }
};

const TShiftState NoShift;
const TShiftState Left{ssLeft};
const TShiftState Right{ssRight};

class FrameActionMngTest : public ::testing::Test {
protected:
  // Also called in the middle of tests to begin a new stage. It leaves Root alone, so an action
  // still alive stays alive.
  void SetUp() override {
    Log().clear();
    TTestAction::Destroyed() = 0;
  }
  void TearDown() override { FreeAction(); }

  TTestAction* MakeRoot() {
    Root = static_cast<TTestAction*>(TTestAction::Class().Create(&Control, nullptr, &Options, nullptr));
    return Root;
  }
  TTestAction* RunChild(const std::string& name) {
    auto* child = static_cast<TTestAction*>(Root->RunSubAction(TTestAction::Class()));
    // The name is set only after the child has started; until then, its events are logged under
    // the default "a".
    child->Name = name;
    return child;
  }
  // Frees the root unless it has been freed already.
  void FreeAction() {
    // An action may have freed itself or been freed by a hook, which leaves Root dangling. The
    // live set is asked first, so nothing is freed twice.
    if (Root && TTestAction::Alive().count(Root)) TBaseAction::Free(Root);
    Root = nullptr;
  }
  // The operations of the actions, in order, without the camera changes
  // that activating the viewport under a press may cause.
  static std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (const std::string& e : Log())
      if (e.find("CameraChanged") == std::string::npos) events.push_back(e);
    return events;
  }

  TFakeTicksScope Ticks;
  TFakeActionControl Control;
  // Built from Control's designer, so Control must be declared before it.
  TActionOptions Options{&Control.DSObj};
  TTestAction* Root = nullptr;
};

TEST_F(FrameActionMngTest, SecondPressOfTheSameButtonInTimeIsADoublePress) {
  struct TCase {
    const char* Name;
    TMouseButton Second;
    uint32_t Delay;
    bool Double;
  };
  // The clock is moved by Delay between the two presses: 100 ticks still make a double press, 600
  // do not, and a different button never pairs with the first.
  const TCase cases[] = {
      {"same button in time", mbLeft, 100, true},
      {"same button too late", mbLeft, 600, false},
      {"another button", mbRight, 100, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    MakeRoot();
    Root->OnMouseDownEvent(nullptr, mbLeft, Left, 10, 10);
    Root->OnMouseUpEvent(nullptr, mbLeft, NoShift, 10, 10);
    test::FakeTicks() += c.Delay;
    // Leaves only the events of the second press to compare.
    Log().clear();
    Root->OnMouseDownEvent(nullptr, c.Second, TShiftState{ButtonShiftFlag(c.Second)}, 10, 10);
    // A double press arrives as DblClick alone, without MouseDown, and no button counts as held
    // afterwards.
    if (c.Double) {
      EXPECT_EQ(Events(), (std::vector<std::string>{"a:DblClick0"}));
      EXPECT_FALSE(Root->LeftBtnDown() || Root->RightBtnDown() || Root->MiddleBtnDown());
    } else {
      const std::string down = "a:MouseDown" + std::to_string(c.Second);
      std::vector<std::string> expected{down};
      // Click follows a left press only; a right press gives just MouseDown.
      if (c.Second == mbLeft) expected.push_back("a:Click");
      EXPECT_EQ(Events(), expected);
      EXPECT_TRUE(c.Second == mbLeft ? Root->LeftBtnDown() : Root->RightBtnDown());
    }
    FreeAction();
  }
}

TEST_F(FrameActionMngTest, APressAfterAMoveIsASinglePress) {
  MakeRoot();
  Root->OnMouseDownEvent(nullptr, mbLeft, Left, 10, 10);
  // The pointer moves 30 pixels during the first press. The second press comes with no time passed
  // and at the very point of the release, so the move alone keeps it from being a double press.
  Root->OnMouseMoveEvent(&Control, Left, 40, 10);
  Root->OnMouseUpEvent(nullptr, mbLeft, NoShift, 40, 10);
  Log().clear();
  Root->OnMouseDownEvent(nullptr, mbLeft, Left, 40, 10);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a:MouseDown0", "a:Click"}));
}

TEST_F(FrameActionMngTest, MoveBeyondSevenPixelsFromThePressSetsWasMoved) {
  struct TCase {
    int32_t Dx, Dy;
    bool Moved;
  };
  // Each axis is measured by itself: 7 and 7 together are almost 10 pixels away yet count as no
  // move, while 8 on one axis is enough in either direction.
  const TCase cases[] = {{7, 0, false}, {0, -7, false}, {7, 7, false}, {8, 0, true}, {0, 8, true}, {-8, 0, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
    MakeRoot();
    Root->OnMouseDownEvent(nullptr, mbLeft, Left, 100, 100);
    Root->OnMouseMoveEvent(&Control, Left, 100 + c.Dx, 100 + c.Dy);
    EXPECT_EQ(Root->WasMoved(), c.Moved);
    FreeAction();
    // Follows the free, since freeing logs a line and raises the count.
    SetUp();
  }
}

TEST_F(FrameActionMngTest, FinishInsideMouseDownCompletesAfterTheEntryPointReturns) {
  MakeRoot();
  int finished = 0;
  Root->SetOnFinish([&](TBaseAction*) { ++finished; });
  // Starts at -1 so that a hook that never ran can't pass for the expected 0.
  int finishedDuringMouseDown = -1;
  Root->OnDown = [&](TTestAction* a) {
    a->Finish();
    finishedDuringMouseDown = finished;
  };
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10);
  EXPECT_EQ(finishedDuringMouseDown, 0);
  EXPECT_EQ(finished, 1);

  // Without a handler the action frees itself, once the event is over.
  SetUp();
  // Made without a finish handler, beside the first action, which has one and so is still alive.
  // The count was reset just before, so the single destruction seen is this action's.
  auto* other = static_cast<TTestAction*>(TTestAction::Class().Create(&Control, nullptr, &Options, nullptr));
  int destroyedDuringMouseDown = -1;
  other->OnDown = [&](TTestAction* a) {
    a->Finish();
    destroyedDuringMouseDown = TTestAction::Destroyed();
  };
  other->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10);
  EXPECT_EQ(destroyedDuringMouseDown, 0);
  EXPECT_EQ(TTestAction::Destroyed(), 1);
  TBaseAction::Free(Root);
  Root = nullptr;
}

TEST_F(FrameActionMngTest, ChildFinishingInItsMouseDownIsFreedBeforeTheOwnerEventEnds) {
  MakeRoot();
  TTestAction* child = RunChild("c");
  // The press goes to the child, not to the owner, so the owner logs no MouseDown. The child is
  // destroyed first and the owner is told afterwards, with the slot for a child already empty
  // again by the end.
  child->OnDown = [](TTestAction* a) { a->Finish(); };
  int ownerBusyAtRelease = -1;
  Root->OnChildFinished = [&](TTestAction* a) { ownerBusyAtRelease = a->BusyCount(); };
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10);
  EXPECT_EQ(Events(), (std::vector<std::string>{"c:MouseDown1", "c:Destroy", "a:ChildFinished"}));
  // The owner's own event was still on the stack (its count and the
  // release's own).
  EXPECT_EQ(ownerBusyAtRelease, 2);
  EXPECT_EQ(Root->ChildAction(), nullptr);
  EXPECT_EQ(Root->BusyCount(), 0);
  EXPECT_FALSE(Root->Finishing());
}

TEST_F(FrameActionMngTest, ChildFinishNoticeWithoutChildRaises) {
  MakeRoot();
  // Caught by hand rather than by EXPECT_THROW, because the text is compared too.
  try {
    Root->ReleaseFinishedChild(nullptr);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Wrong child finishing");
  }
}

TEST_F(FrameActionMngTest, ClosingTheViewEndsAModalWaitQuietly) {
  test::TScriptedPresenter dialogs;
  MakeRoot();
  bool returned = false;
  std::string exit;
  Root->OnDown = [&](TTestAction* a) {
    // The hook lives in the action, which is gone once the wait ends:
    // only locals are used after it.
    std::string* out = &exit;
    try {
      // Called with the new sub-action before the wait begins; returning true lets the run go on.
      a->RunModal(TTestAction::Class(), [](TBaseAction* child) {
        static_cast<TTestAction*>(child)->Name = "m";
        return true;
      });
    } catch (const EActionModalExit& e) {
      *out = e.what();
      // Passed on so that the mouse entry point itself meets the exit and swallows it, which is
      // what the EXPECT_NO_THROW below checks.
      throw;
    }
    returned = true; // not reached: the wait ends by the modal exit
  };
  // The view closes while the sub-action waits: the root action goes.
  Control.OnIdle = [&] {
    EXPECT_TRUE(Root->ChildAction() && Root->ChildAction()->IsModal());
    // Runs from inside the wait. Freeing the root takes the waiting child with it, which accounts
    // for the two destructions, and the wait then ends by throwing instead of returning.
    TBaseAction::Free(Root);
  };
  EXPECT_NO_THROW(Root->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10));
  EXPECT_FALSE(returned);
  EXPECT_EQ(exit, "Modal action exit");
  EXPECT_EQ(TTestAction::Destroyed(), 2);
  // The exit is a quiet one: no message is put before the user.
  EXPECT_TRUE(dialogs.Shown.empty());
  Root = nullptr;
}

TEST_F(FrameActionMngTest, ModalRunEndsWhenTheSubActionFinishes) {
  MakeRoot();
  std::string secondWait;
  Root->OnDown = [&](TTestAction* a) {
    a->RunModal(TTestAction::Class(), [&](TBaseAction* child) {
      // While waiting: a second wait on the same action is refused, then a
      // posted finish ends the wait.
      Control.OnIdle = [&, child] {
        try {
          child->WaitForFinish();
        } catch (const E3DError& e) {
          secondWait = e.what();
        }
        child->PostFinish();
      };
      return true;
    });
    // Reached only when RunModal returns normally, and so logged after the child's end.
    Log().push_back("a:ModalDone");
  };
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10);
  EXPECT_EQ(secondWait, "Action is already in modal state");
  // The sub-action was never renamed, so "a:Destroy" is the child's, not the root's.
  EXPECT_EQ(Events(), (std::vector<std::string>{"a:MouseDown1", "a:Destroy", "a:ChildFinished", "a:ModalDone"}));
  EXPECT_EQ(Root->ChildAction(), nullptr);
  EXPECT_EQ(Root->BusyCount(), 0);
}

TEST_F(FrameActionMngTest, ModalExitPassesTheWheelAndKeyEntryPoints) {
  MakeRoot();
  // The same exit is thrown from four events. Mouse press and move swallow it, while key and wheel
  // let it through to the caller; in either case the busy count returns to zero.
  auto raise = [](TTestAction*) { throw EActionModalExit(); };
  Root->OnDown = raise;
  Root->OnMove = raise;
  Root->OnKey = raise;
  Root->OnWheel = raise;
  EXPECT_NO_THROW(Root->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10));
  EXPECT_NO_THROW(Root->OnMouseMoveEvent(&Control, Right, 30, 30));
  uint16_t key = 'A';
  EXPECT_THROW(Root->OnKeyDown(nullptr, key, NoShift), EActionModalExit);
  bool handled = false;
  EXPECT_THROW(Root->OnMouseWheelEvent(nullptr, NoShift, 120, TPoint{1, 2}, handled), EActionModalExit);
  EXPECT_EQ(Root->BusyCount(), 0);

  // Other errors pass every entry point, the busy count restored.
  Root->OnDown = [](TTestAction*) { throw std::runtime_error("tool failed"); };
  EXPECT_THROW(Root->OnMouseDownEvent(nullptr, mbLeft, Left, 10, 10), std::runtime_error);
  EXPECT_EQ(Root->BusyCount(), 0);
  EXPECT_EQ(Root->PrevMouseDownPos().X, 10);
}

TEST_F(FrameActionMngTest, RightClickWithoutMoveOpensThePopupMenu) {
  std::vector<std::pair<int, int>> popups;
  // Logs as well as recording the position, so the popup can be placed in order against the
  // action's own events.
  Options.OnPopupMenu = [&](int32_t x, int32_t y) {
    Log().push_back("popup");
    popups.push_back({x, y});
    return true;
  };
  MakeRoot();
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 50, 60);
  Root->OnMouseUpEvent(nullptr, mbRight, NoShift, 50, 60);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a:MouseDown1", "a:MouseUp1", "a:BeforePopupMenu", "popup"}));
  EXPECT_EQ(popups, (std::vector<std::pair<int, int>>{{50, 60}}));

  Log().clear();
  // Puts the next press beyond the double-press time, so it arrives as an ordinary MouseDown.
  test::FakeTicks() += 1000;
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 50, 60);
  // 30 pixels under the held button make it a drag, so the release opens no menu.
  Root->OnMouseMoveEvent(&Control, Right, 80, 60);
  Root->OnMouseUpEvent(nullptr, mbRight, NoShift, 80, 60);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a:MouseDown1", "a:MouseMove", "a:MouseUp1"}));

  // With a child the child's popup goes first to its owner, and once only.
  Log().clear();
  test::FakeTicks() += 1000;
  RunChild("c");
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 50, 60);
  Root->OnMouseUpEvent(nullptr, mbRight, NoShift, 50, 60);
  EXPECT_EQ(Events(), (std::vector<std::string>{"c:MouseDown1", "c:MouseUp1", "c:BeforePopupMenu", "a:BeforePopupMenu",
                                                "popup"}));
}

TEST_F(FrameActionMngTest, MoveWithoutTheHeldButtonDeliversTheMissingReleaseFirst) {
  MakeRoot();
  Root->OnMouseDownEvent(nullptr, mbLeft, Left, 10, 10);
  Log().clear();
  // The button went up outside the window.
  Root->OnMouseMoveEvent(&Control, NoShift, 30, 30);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a:MouseUp0", "a:MouseMove"}));
  EXPECT_FALSE(Root->LeftBtnDown());
  // A release whose press was never seen is ignored.
  Log().clear();
  Root->OnMouseUpEvent(nullptr, mbRight, NoShift, 30, 30);
  EXPECT_TRUE(Events().empty());
}

TEST_F(FrameActionMngTest, OnlyTheFirstActionInstallsTheDesignerHooks) {
  TDesigner3D& ds = Control.DSObj;
  MakeRoot();
  EXPECT_TRUE(Root->EventsInstalled());
  ASSERT_TRUE(ds.AfterDrawModelForAction);

  // Shares the control and designer of the first action. It finds the hooks taken, installs none,
  // and must not clear them when it is freed.
  TBaseAction* second = TTestAction::Class().Create(&Control, nullptr, &Options, nullptr);
  EXPECT_FALSE(second->EventsInstalled());
  TBaseAction::Free(second);
  ASSERT_TRUE(ds.AfterDrawModelForAction);
  ASSERT_TRUE(ds.On2DPaintForAction);
  ASSERT_TRUE(ds.OnCameraChange);

  // The hooks still reach the first action.
  Log().clear();
  ds.OnCameraChange(ds.Camera());
  // Compares the raw log, because Events() filters out the very line expected here.
  EXPECT_EQ(Log(), (std::vector<std::string>{"a:CameraChanged"}));
  TBaseAction::Free(Root);
  Root = nullptr;
  TTestAction::Destroyed() = 0;
  // Freeing the action that installed the hooks clears them, including the selection hook kept by
  // the model, so the designer never calls into a freed action.
  EXPECT_FALSE(ds.AfterDrawModelForAction);
  EXPECT_FALSE(ds.BeforeDrawModelForAction);
  EXPECT_FALSE(ds.On2DPaintForAction);
  EXPECT_FALSE(ds.OnDrawView2DAction);
  EXPECT_FALSE(ds.Model()->OnSelectionChangeForAction);
}

TEST_F(FrameActionMngTest, PostFinishFinishesAfterTheCurrentEvent) {
  MakeRoot();
  int finished = 0;
  Root->SetOnFinish([&](TBaseAction*) { ++finished; });
  Root->OnDown = [](TTestAction* a) { a->PostFinish(); };
  Root->OnMouseDownEvent(nullptr, mbRight, Right, 10, 10);
  EXPECT_EQ(finished, 0);
  // A posted finish only waits in the queue: the action isn't even marked as finishing until the
  // queue runs.
  EXPECT_FALSE(Root->Finishing());
  Control.RunQueue();
  EXPECT_EQ(finished, 1);

  // A message still queued when its action is gone reaches nothing.
  FreeAction();
  SetUp();
  TBaseAction* other = TTestAction::Class().Create(&Control, nullptr, &Options, nullptr);
  // The message is queued before the free, so running the queue meets one whose target no longer
  // exists.
  other->PostFinish();
  TBaseAction::Free(other);
  EXPECT_NO_THROW(Control.RunQueue());
}

TEST_F(FrameActionMngTest, PromptComesFromTheInnermostActionThatHasOne) {
  std::vector<std::pair<std::string, TInfoMessageKind>> hints;
  // Set before the root is made, so that no prompt is missed.
  Options.OnChangeHint = [&](const std::string& h, TInfoMessageKind k) { hints.push_back({h, k}); };
  MakeRoot();
  Root->SetHint("Укажите точку");
  TTestAction* child = RunChild("c");
  ASSERT_FALSE(hints.empty());
  // The new child has no prompt of its own, so the owner's stays. Once the child sets an error
  // prompt that one wins, and finishing the child brings back the owner's text with its own kind.
  EXPECT_EQ(hints.back().first, "Укажите точку");
  child->SetErrorHint("Ошибка");
  EXPECT_EQ(hints.back(), (std::pair<std::string, TInfoMessageKind>{"Ошибка", imkError}));
  child->Finish();
  EXPECT_EQ(hints.back(), (std::pair<std::string, TInfoMessageKind>{"Укажите точку", imkInfo}));
  // An empty text is reported too, which clears the prompt.
  Root->SetHint("");
  EXPECT_EQ(hints.back(), (std::pair<std::string, TInfoMessageKind>{"", imkInfo}));
}

TEST_F(FrameActionMngTest, EscapeCancelsUnlessARenderingOrFrozenPictureIsShown) {
  MakeRoot();
  int finished = 0;
  Root->SetOnFinish([&](TBaseAction*) { ++finished; });
  uint16_t key = 27;
  Control.Rendering = true;
  Control.Bitmap = true;
  Root->OnKeyDown(nullptr, key, NoShift);
  // The first Escape is used up by the picture: the key is zeroed, the bitmap is dropped and the
  // action goes on. The key must be set to 27 again for the second, which cancels.
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(Control.Bitmap);
  EXPECT_EQ(finished, 0);
  key = 27;
  Root->OnKeyDown(nullptr, key, NoShift);
  EXPECT_EQ(finished, 1);
  // Root can still be read, since an action with a finish handler doesn't free itself.
  EXPECT_TRUE(Root->Canceled());
}

TEST_F(FrameActionMngTest, SyntheticClickFeedsPressAndReleaseAtThePreviousPosition) {
  MakeRoot();
  Root->DoMove(70, 80);
  EXPECT_EQ(Control.Pointer.X, 70);
  Log().clear();
  // Takes no position: the press and release use the point left by DoMove, here 70, 80.
  Root->DoClick();
  EXPECT_EQ(Events(), (std::vector<std::string>{"a:MouseDown0", "a:Click", "a:MouseUp0"}));
  EXPECT_EQ(Root->PrevMouseDownPos().X, 70);
  EXPECT_EQ(Root->PrevMouseDownPos().Y, 80);
  // Outside the client area the pointer is moved only by force.
  Control.InClient = false;
  // The result tells whether the pointer was moved; with force it moves even though the control
  // reports it outside.
  EXPECT_FALSE(Root->MoveCursor(1, 2, false));
  EXPECT_TRUE(Root->MoveCursor(1, 2, true));
  EXPECT_EQ(Root->MousePos().X, 1);
}

} // namespace
} // namespace orv
