// The 3D document window on the OpenGL view control: its keys reach the
// window's keyboard handling, and the tools' cursor reaches the control.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "../ChildTestHost.h"
#include "GLControlTestSupport.h"
#include "base/OrvParams.h"
#include "kernel/Kernel3D.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/qt/Child3DWindow.h"

namespace orv {
namespace {

// A tool that counts what reaches it and hands each event to the base class, so the ordinary
// handling still takes place.
class TClickCounter : public TBaseAction {
  ORV_ACTION_CLASS(TClickCounter)

public:
  using TBaseAction::TBaseAction;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    TBaseAction::MouseDown(button, shift, x, y);
    if (shift.Contains(ssShift)) ++ShiftDowns;
  }
  void KeyDown(uint16_t& key, TShiftState shift) override {
    // Counted before the base call, which gets the key by reference and may change it.
    ++Keys;
    TBaseAction::KeyDown(key, shift);
  }
  int ShiftDowns = 0;
  int Keys = 0;

protected:
  // Protected, so a test can neither put the tool on the stack nor delete it directly.
  ~TClickCounter() override = default;
};

class Child3DWindowKeysTest : public test::GLWindowTest {
protected:
  void SetUp() override {
    test::GLWindowTest::SetUp();
    if (IsSkipped()) return;
    // The global parameters are swapped before the document exists. The old pointer must be put
    // back in TearDown, since Params dies with the fixture.
    FOldParams = SetOvParams(&Params);
    Params.Reload();
    RegisterChild3DQtSide();
    Child = TCustomChild::Create<TCustomChild3D>(&Host);
    Widget = std::make_unique<TChild3DWindow>(Child);
    Widget->resize(400, 300);
    Widget->show();
    // The cast relies on the factory registered above, which makes views of this type.
    Control = static_cast<TChild3DGLView*>(Child->GL())->Control();
    test::ProcessUntil([this] { return Control->RCAvailable() && Child->DS()->Width() == Control->width(); });
  }
  void TearDown() override {
    // A null Child means that SetUp was skipped and there is nothing to put back.
    if (!Child) return;
    Child->Free();
    Widget.reset();
    SetChild3DViewFactory(nullptr);
    SetOvParams(FOldParams);
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // Sent to the control and not to the window, because the forwarding between them is what is
    // tested.
    QCoreApplication::sendEvent(Control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(Control, &release);
  }

  TOvParams Params{"", false};
  test::TRecordingHost Host;
  TCustomChild3D* Child = nullptr;
  std::unique_ptr<TChild3DWindow> Widget;
  TChild3DGLControl* Control = nullptr;

private:
  TOvParams* FOldParams = nullptr;
};

TEST_F(Child3DWindowKeysTest, KeysGoThroughTheWindow) {
  Child->SetActionClass(&TClickCounter::Class());
  auto* tool = static_cast<TClickCounter*>(Child->CurAction());
  const double scale = Child->DS()->Scale();
  Press(Qt::Key_Plus, Qt::KeypadModifier);
  // Plus multiplies the scale by 1.05 and minus must divide by the same number. A step down of
  // 0.95 would end at 0.9975 of the start and fail the second check.
  EXPECT_NEAR(Child->DS()->Scale(), scale * 1.05, 1e-9);
  Press(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_NEAR(Child->DS()->Scale(), scale, 1e-9);
  Press(Qt::Key_Return);
  // Return reaches the tool as one mouse press with Shift held.
  EXPECT_EQ(tool->ShiftDowns, 1);
  // Each key reached the tool once, through the window.
  EXPECT_EQ(tool->Keys, 3);
}

TEST_F(Child3DWindowKeysTest, TheToolsCursorReachesTheControl) {
  Child->SetActionClass(&TClickCounter::Class());
  Child->CurAction()->SetCursor(acPointer);
  EXPECT_EQ(Control->cursor().shape(), Qt::ArrowCursor);
  Child->CurAction()->SetCursor(acPicker);
  // The arrow is also a widget's default cursor, so it is this second shape that proves the change
  // gets through.
  EXPECT_EQ(Control->cursor().shape(), Qt::CrossCursor);
}

} // namespace
} // namespace orv
