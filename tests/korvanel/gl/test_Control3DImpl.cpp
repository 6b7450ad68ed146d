/*
 * Puts the library's 3D view into a host widget and drives it from outside: mouse events go to the
 * host's window, everything else mostly through the control, model and camera interfaces. Intf and
 * Control point to the same object, whose life is tied to the host widget and not to reference
 * counts. Drawing, picking and animation depend on the event loop, so the tests let it run before
 * they check a result. The shift state test at the end needs no window.
 */
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "../../view3d/gl/GLControlTestSupport.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "korvanel/ModelImpl.h"
#include "korvanel/forms/Control3DImpl.h"
#include "korvanel/forms/OrvelImpl.h"

namespace orv {
namespace {

using test::GLWindowTest;
using test::ProcessFor;
using test::ProcessUntil;

// A host window with the library's 3D view in it, showing one panel that
// fills the middle of the view.
class HostedControl : public GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before the view is created.
    if (IsSkipped()) return;
    StartUpOrvelLibrary();
    Host = std::make_unique<QWidget>();
    Host->resize(240, 240);
    Intf = NewControl3D();
    Control = dynamic_cast<TControl3DImpl*>(Intf);
    ASSERT_NE(Control, nullptr);
    Intf->SetParentWindow(Host.get());
    Intf->SetBounds(10, 10, 200, 200);
    Host->show();
    // The model is built only once the rendering context exists and the designer has taken over
    // the widget's width; ViewAll below fits the camera to that size.
    ProcessUntil([this] { return Control->RCAvailable() && Control->DS()->Width() == Control->width(); });
    TFurnPanel* panel = TFurnPanel::CreateOwned(Control->Model());
    panel->MakeRectangleContour(500, 500);
    panel->SetThickness(16);
    Control->Model()->Build();
    TIntf<ICamera3D>(Intf->GetCamera())->ViewAll();
    ProcessFor(50);
  }
  // Intf and Control still hold the old address after this, so nothing may use them any more.
  void TearDown() override { Host.reset(); } // the host window frees the view
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint local) {
    QWindow* handle = Host->windowHandle();
    // The event is sent to the host's window, so the point is moved into its coordinates: the view
    // lies at (10, 10), and its point (100, 100) becomes (110, 110).
    const QPointF inWindow = Control->mapTo(Host.get(), local);
    QMouseEvent e(type, inWindow, inWindow, Control->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &e);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
    // On release the left button is named as the cause but is no longer among the buttons held
    // down.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
    ProcessFor(20);
  }

  std::unique_ptr<QWidget> Host;
  IControl3D* Intf = nullptr;
  TControl3DImpl* Control = nullptr;
};

TEST_F(HostedControl, SettingsOfTheViewAndAReleaseThatDoesNotCount) {
  EXPECT_EQ(Intf->GetParentWindow(), Host.get());
  EXPECT_TRUE(Control->isVisible());
  EXPECT_EQ(Control->geometry(), QRect(10, 10, 200, 200));
  EXPECT_DOUBLE_EQ(Control->DS()->ModelAccuracy(), 0.1);
  EXPECT_TRUE(Control->HostOptions()->MiddleButtonChangeView());
  EXPECT_FALSE(Control->HostOptions()->GridEnabled());
  EXPECT_EQ(Control->ActionClass(), &korvanel::TDefaultAction::Class());

  Intf->SetDrawMode(3);
  EXPECT_EQ(Intf->GetDrawMode(), 3);
  // A mode that is not accepted leaves the current one in place: 7 keeps 3, and 5 further down
  // keeps 4.
  Intf->SetDrawMode(7);
  EXPECT_EQ(Intf->GetDrawMode(), 3);
  Intf->SetDrawMode(4);
  EXPECT_EQ(Intf->GetDrawMode(), 4);
  Intf->SetDrawMode(5);
  EXPECT_EQ(Intf->GetDrawMode(), 4);

  // AddRef and Release both answer -1 and count nothing. Release is called once more often than
  // AddRef here, and the view must still work in the lines after it.
  EXPECT_EQ(Intf->AddRef(), -1);
  EXPECT_EQ(Intf->Release(), -1);
  EXPECT_EQ(Intf->Release(), -1);
  // The same model and camera each time, and the view works on.
  TIntf<IModel3D> model(Intf->GetModel()), again(Intf->GetModel());
  EXPECT_EQ(model.Get(), again.Get());
  EXPECT_EQ(model->GetCount(), 1);
  TIntf<ICamera3D> camera(Intf->GetCamera()), camera2(Intf->GetCamera());
  EXPECT_EQ(camera.Get(), camera2.Get());
  // The pointer received here needs no release of its own, for the same reason.
  void* out = nullptr;
  EXPECT_TRUE(Intf->QueryInterface(IControl3D::IID, &out));
  EXPECT_EQ(out, static_cast<void*>(Intf));

  // A second view is independent of the first.
  IControl3D* second = NewControl3D();
  auto* secondWidget = dynamic_cast<QWidget*>(second);
  EXPECT_EQ(second->GetParentWindow(), nullptr);
  EXPECT_FALSE(secondWidget->isVisible()); // no window of its own
  // Until SetParentWindow gives the second view to this widget it has no owner; resetting the
  // widget then frees the view with it.
  std::unique_ptr<QWidget> owner(new QWidget);
  second->SetParentWindow(owner.get());
  EXPECT_EQ(TIntf<IModel3D>(second->GetModel())->GetCount(), 0);
  EXPECT_EQ(model->GetCount(), 1);
  owner.reset();
}

TEST_F(HostedControl, ClicksSelectUntilSelectingIsSwitchedOff) {
  TIntf<IModel3D> model(Intf->GetModel());
  // The middle of the 200 by 200 view, where ViewAll has placed the panel.
  Click({100, 100});
  EXPECT_EQ(model->GetSelectionCount(), 1);
  model->UnSelectAll();

  // The filter is read at every pick: a panel needs both panel and body.
  Intf->SetSelectFilter(SelectionBit(s3dPanel));
  // With the panel bit alone the click finds nothing. The selection was cleared before, so the
  // zero belongs to this click.
  Click({100, 100});
  EXPECT_EQ(model->GetSelectionCount(), 0);
  Intf->SetSelectFilter(SelectionBit(s3dPanel) | SelectionBit(s3dBody));
  Click({100, 100});
  EXPECT_EQ(model->GetSelectionCount(), 1);
  model->UnSelectAll();

  Intf->SetSelectObjects(false);
  EXPECT_FALSE(Intf->GetSelectObjects());
  Click({100, 100});
  EXPECT_EQ(model->GetSelectionCount(), 0);
  Intf->SetSelectObjects(true);
  Click({100, 100});
  EXPECT_EQ(model->GetSelectionCount(), 1);
}

TEST_F(HostedControl, WheelGoesToTheRunningActionOnly) {
  const double scale = Control->DS()->Scale();
  // With no action class set the wheel has no receiver, so the scale must stay exactly as it was;
  // the same wheel step changes it once the default action is back.
  Control->SetActionClass(nullptr);
  Intf->MouseWheel(0, 120, 100, 100);
  EXPECT_DOUBLE_EQ(Control->DS()->Scale(), scale);
  Control->SetDefaultAction();
  Intf->MouseWheel(0, 120, 100, 100);
  ProcessFor(50);
  EXPECT_NE(Control->DS()->Scale(), scale);
}

TEST_F(HostedControl, CameraAnglesSetInsideAnAnimationAreReadBack) {
  TIntf<ICamera3D> camera(Intf->GetCamera());
  camera->BeginAnimate();
  camera->SetAngleX(0.5);
  camera->SetAngleY(-0.25);
  camera->EndAnimate();
  // The animation may still be running after EndAnimate, so the angles are read only when it has
  // ended.
  ProcessUntil([&] { return !Control->IsAnimated(); });
  EXPECT_DOUBLE_EQ(camera->GetAngleX(), 0.5);
  EXPECT_DOUBLE_EQ(camera->GetAngleY(), -0.25);

  Intf->SetProjection(1);
  ProcessUntil([&] { return !Control->IsAnimated(); });
  EXPECT_EQ(Intf->GetProjection(), 1);
}

// Wrappers kept by the host past the view's end raise instead of reading
// freed memory.
TEST_F(HostedControl, WrappersKeptPastTheViewRaise) {
  TIntf<IModel3D> model(Intf->GetModel());
  TIntf<ICamera3D> camera(Intf->GetCamera());
  TIntf<IObject3D> panel(model->GetItem(0));
  // The view ends here while three wrappers are still held. TearDown resets the pointer again,
  // which does nothing on an empty one.
  Host.reset();
  EXPECT_THROW(model->GetCount(), E3DError);
  EXPECT_THROW(panel->GetName(), E3DError);
  EXPECT_THROW(camera->GetAngleX(), E3DError);
  // SaveFile reports the lost view by its result, where the calls above raise.
  EXPECT_FALSE(model->SaveFile("/tmp/never-written.xml"));
}

// Tries each known bit alone, then a mix of bits with no counterpart, which must vanish, and last
// a combination: 1 + 4 + 32 = 37 gives shift, ctrl and middle button together.
TEST(HostShift, BitsMapToTheKernelsShiftState) {
  struct Case {
    uint32_t host;
    TShiftState kernel;
  } cases[] = {
      {0, {}},
      {1, {ssShift}},
      {2, {ssAlt}},
      {4, {ssCtrl}},
      {8, {ssLeft}},
      {16, {ssRight}},
      {32, {ssMiddle}},
      {64, {ssDouble}},
      {0x80 | 0x100 | 0x200 | 0x10000, {}},
      {1 | 4 | 32, {ssShift, ssCtrl, ssMiddle}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HostShiftState(c.host).Bits(), c.kernel.Bits()) << c.host;
}

} // namespace
} // namespace orv
