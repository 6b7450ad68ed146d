/*
 * Feeds synthetic Qt events to a GL control and checks what its current action gets from them. The
 * fixture builds a window, an options object and one recording action, whose callbacks append to a
 * shared log that the tests compare with the expected sequence. Mouse events enter through the
 * top-level window's handle, while wheel and key events go straight to the control. The remaining
 * tests throw from a handler, post a finish, run a modal child and draw value editors over the
 * view.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QWheelEvent>
#include <QWindow>

#include <stdexcept>
#include <string>
#include <vector>

#include "../../base/BaseTestSupport.h"
#include "GLControlTestSupport.h"
#include "view3d/ActionOptions.h"
#include "view3d/ActionValueEditor.h"
#include "view3d/FrameActionMng.h"

using namespace orv;
using namespace orv::test;

namespace {

// A function-local static, so it outlives a single test and is shared by all recording actions,
// modal children included; SetUp has to empty it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class TRoutedAction : public TBaseAction {
  ORV_ACTION_CLASS(TRoutedAction)

public:
  using TBaseAction::TBaseAction;
  // Runs inside the press handler after the press is logged, so a test can throw, post a finish or
  // start a modal run from there. Empty unless a test sets it.
  std::function<void(TRoutedAction*)> OnDown;
  void MouseDown(TMouseButton button, TShiftState, int32_t x, int32_t y) override {
    // A left press at (30, 40) gives "MouseDown0@30,40": the button's ordinal, then the position
    // in the control's coordinates.
    Log().push_back("MouseDown" + std::to_string(button) + "@" + std::to_string(x) + "," + std::to_string(y));
    if (OnDown) OnDown(this);
  }
  void MouseUp(TMouseButton button, TShiftState, int32_t, int32_t) override {
    Log().push_back("MouseUp" + std::to_string(button));
  }
  void MouseWheel(TShiftState, int32_t delta) override { Log().push_back("Wheel" + std::to_string(delta)); }
  void DblClick(TMouseButton button, int32_t, int32_t) override {
    Log().push_back("DblClick" + std::to_string(button));
  }
  void Click() override { Log().push_back("Click"); }
};

class ActionRoutingTest : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    // The base SetUp may skip the test; then no window or action is made, and TearDown has to cope
    // with the null pointers.
    if (IsSkipped()) return;
    Log().clear();
    Window = std::make_unique<TGLWindow>(200, 150);
    Options = std::make_unique<TActionOptions>(Window->Control->DS());
    Action =
        static_cast<TRoutedAction*>(TRoutedAction::Class().Create(Window->Control, nullptr, Options.get(), nullptr));
    Action->SetOnFinish([this](TBaseAction*) { ++Finished; });
    Window->Control->SetAction(Action);
  }
  void TearDown() override {
    // The action is detached from the control before it is freed, and the window whose control it
    // was created on goes after it.
    if (Window) Window->Control->SetAction(nullptr);
    if (Action) TBaseAction::Free(Action);
    Window.reset();
  }
  // A mouse event given to the top-level window at the control's point, so
  // that Qt finds the widget under it.
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint local) {
    // The event carries the position in window coordinates and the same point in global ones; both
    // must agree for the widget lookup and the action's coordinates to come out right.
    QWindow* handle = Window->Window->windowHandle();
    const QPointF inWindow = Window->Control->mapTo(Window->Window.get(), local);
    QMouseEvent e(type, inWindow, inWindow, Window->Control->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &e);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
    // As in real Qt events, the released button is no longer in the set of held buttons.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  }

  std::unique_ptr<TGLWindow> Window;
  std::unique_ptr<TActionOptions> Options;
  TRoutedAction* Action = nullptr;
  int Finished = 0;
};

TEST_F(ActionRoutingTest, MouseEventsOfTheWindowReachTheActiveAction) {
  Click({30, 40});
  EXPECT_EQ(Log(), (std::vector<std::string>{"MouseDown0@30,40", "Click", "MouseUp0"}));

  // Qt's double click (press, release, double click, release) is a double
  // press to the action.
  Log().clear();
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {30, 40});
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {30, 40});
  // The double press replaces MouseDown, and the release that follows it adds neither Click nor
  // MouseUp.
  EXPECT_EQ(Log(), (std::vector<std::string>{"DblClick0"}));

  Log().clear();
  // An angle delta of 120 is one notch of an ordinary wheel; the action must get the number
  // unscaled.
  QWheelEvent wheel(QPointF(50, 50), Window->Control->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Window->Control, &wheel);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Wheel120"}));
  EXPECT_TRUE(wheel.isAccepted());

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(Window->Control, &escape);
  // Escape ends the action through the finish callback, once, and marks it as canceled.
  EXPECT_EQ(Finished, 1);
  EXPECT_TRUE(Action->Canceled());
}

TEST_F(ActionRoutingTest, ErrorsStopAtTheControlAndPostedFinishesWaitForTheEvent) {
  std::vector<std::string> errors;
  // An exception must not travel through Qt's event dispatch, so the router catches it and passes
  // on its text.
  Window->Control->ActionRouter().OnError = [&](const std::string& m) { errors.push_back(m); };
  Action->OnDown = [](TRoutedAction*) { throw std::runtime_error("tool failed"); };
  Click({10, 10});
  EXPECT_EQ(errors, (std::vector<std::string>{"tool failed"}));
  // Leaving the handler by a throw must still undo the busy count taken for it.
  EXPECT_EQ(Action->BusyCount(), 0);

  Action->OnDown = [this](TRoutedAction* a) {
    a->PostFinish();
    ProcessFor(0); // not even a turn of the loop inside the event finishes it
    // The handler is still on the stack here, so Finished must be 0 and the log gets "pending".
    Log().push_back(Finished ? "finished" : "pending");
  };
  // The next press lands on the same point; coming too soon it could count as a double click, and
  // then MouseDown and its hook would not run.
  ProcessFor(600); // no double press
  Click({10, 10});
  EXPECT_NE(std::find(Log().begin(), Log().end(), "pending"), Log().end());
  EXPECT_TRUE(ProcessUntil([this] { return Finished == 1; }));
}

TEST_F(ActionRoutingTest, ModalRunWaitsInANestedLoopUntilThePostedFinish) {
  Action->OnDown = [](TRoutedAction* a) {
    // The child posts its finish while it is being started, so RunModal can return only if its
    // nested loop delivers that finish. "ModalDone" therefore stands before the Click and MouseUp
    // of the same mouse click.
    a->RunModal(TRoutedAction::Class(), [](TBaseAction* child) {
      child->PostFinish();
      return true;
    });
    Log().push_back("ModalDone");
  };
  Click({60, 60});
  EXPECT_EQ(Log(), (std::vector<std::string>{"MouseDown0@60,60", "ModalDone", "Click", "MouseUp0"}));
  // The child is gone after the run, and its finish must not count as one of the parent.
  EXPECT_EQ(Action->ChildAction(), nullptr);
  EXPECT_EQ(Finished, 0);
}

TEST_F(ActionRoutingTest, ValueEditorsAreDrawnOverTheView) {
  TGLControl* c = Window->Control;
  c->Background()->SetMode(bmFillColor);
  c->Background()->SetColor(0x000000);
  // Nothing sets the focus explicitly: the first editor made is the one expected to be drawn as
  // focused.
  auto* focused = new TActionValueEditor(Action);
  focused->SetPosition({40, 60});
  auto* other = new TActionValueEditor(Action);
  other->SetPosition({120, 60});
  c->Repaint();
  ProcessFor(100);
  const QImage image = c->Surface()->grabFramebuffer();
  // Inside the boxes, left of the (empty) texts: white at 80 % and 40 %
  // over the black background; the grey frame on the box's left edge.
  const int inFocused = qRed(image.pixel(39, 50));
  const int inOther = qRed(image.pixel(119, 50));
  // White of opacity a over black gives 255 × a: 0.8 gives 204 and 0.4 gives 102. The margin of 12
  // is far smaller than the gap between the two.
  EXPECT_NEAR(inFocused, 204, 12);
  EXPECT_NEAR(inOther, 102, 12);
  // Black between the boxes (x 90) and below the position's y of 60 (y 70) shows that the boxes
  // end where they should.
  EXPECT_EQ(qRed(image.pixel(90, 50)), 0);
  EXPECT_EQ(qRed(image.pixel(39, 70)), 0);
}

} // namespace
