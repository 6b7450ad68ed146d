/*
 * Drives the 2D drawing window through its Qt widget: figures go straight into the current layer,
 * mouse, key and wheel events are sent to the widget, and the outcome is read from the drawing
 * state, the command state, the recording host or a grabbed picture. Gpr(), CommandState2D() and
 * the settings are global, so the fixture sets them up before the window exists and puts them back
 * after it is gone. Tests that compare view values call LoadParamCanvas on the window before
 * reading them from Gpr().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "../../support/WidgetTestApp.h"
#include "../../view3d/ChildTestHost.h"
#include "base/OrvParams.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/ExtClipboard.h"
#include "doc2d/forms/Child2D.h"
#include "doc2d/qt/QtClipboard2D.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"

namespace orv::test {
namespace {

class Child2DForm : public ::testing::Test {
protected:
  void SetUp() override {
    // Qt needs its application object before any widget is made, so this comes first.
    WidgetApp();
    StartUpDoc2D();
    Gpr().Reset();
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
    // The background is fixed before the window is made, because the pictures are compared pixel
    // by pixel with a stored one.
    FParams->Colors().ColorFon = 0xFFFFFF;
    RegisterChild2DQtSide();
    Window = TCustomChild::Create<TChild2DWindow>(&Host);
    Widget = std::make_unique<TChild2DWidget>(Window);
    // The size is part of the expected picture: Difference counts pictures of unequal size as
    // wholly different.
    Widget->resize(400, 300);
    Widget->show();
    // Lets the pending show and resize events arrive, so that the window's box has its size before
    // a test reads it.
    QApplication::processEvents();
  }
  // The widget was built on Window and goes first, then the window itself. The settings pointer is
  // put back while FParams is still alive, since FParams is destroyed only with the fixture.
  void TearDown() override {
    Widget.reset();
    Window->Free();
    CommandState2D().Current.reset();
    SetClipboard2D(nullptr);
    SetOvParams(FOld);
    Gpr().Reset();
  }
  TOblBufer* Layer() { return Gpr().TablSloev[Gpr().TekSloy]; }
  // Asks for a fresh repaint before grabbing. The fixed format makes pixel values comparable with
  // those of a loaded file.
  QImage Shot() {
    Widget->RequestRepaint();
    return Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The share of pixels that differ.
  static double Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1;
    int64_t diff = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) ++diff;
    return double(diff) / (double(a.width()) * a.height());
  }
  // Compares with the fixture; the picture is kept beside the test output
  // when it differs (and written as the fixture when there is none yet and
  // ORV_WRITE_FIXTURES is set).
  void ExpectLikeFixture(const QImage& shot, const QString& name) {
    const QString fixture = QString(ORV_FIXTURES_DIR) + "/doc2d/" + name;
    QImage want(fixture);
    // A fixture is written only when none could be loaded, so an existing one is not overwritten.
    // The shot then stands in for it and the comparison gives 0.
    if (want.isNull() && qEnvironmentVariableIsSet("ORV_WRITE_FIXTURES")) {
      shot.save(fixture);
      want = shot;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(want.isNull()) << fixture.toStdString();
    const double d = Difference(shot, want.convertToFormat(QImage::Format_RGB32));
    // On a shot of 400 x 300 = 120000 pixels, the limit of 0.005 lets up to 600 differ.
    if (d > 0.005) {
      QDir().mkpath(ORV_TEST_OUTPUT_DIR);
      shot.save(QString(ORV_TEST_OUTPUT_DIR) + "/" + name);
    }
    EXPECT_LE(d, 0.005) << name.toStdString();
  }

  // sendEvent delivers at once, so the result can be checked on the next line. As in Qt, button is
  // the one that changed and buttons are those still held: a drag passes NoButton and RightButton,
  // a release RightButton and NoButton.
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(Widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &e);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(Widget.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(Widget.get(), &release);
  }

  TRecordingHost Host;
  // A plain pointer, released by Free in TearDown and not by the fixture's destructor.
  TChild2DWindow* Window = nullptr;
  std::unique_ptr<TChild2DWidget> Widget;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
};

TEST_F(Child2DForm, RectangleAndCircleAfterShowAll) {
  ASSERT_EQ(Window->Box()->Width(), 400);
  ASSERT_EQ(Window->Box()->Height(), 300);
  NewRect(Layer(), TPColor{0, false}, 1, Pnt{0, 0}, Pnt{100, 60});
  NewOkr(Layer(), TPColor{0xFF, false}, 1, 0, OKR{50, 30, 20});
  Window->Core().ShowAllForce();
  const QImage shot = Shot();
  ExpectLikeFixture(shot, "child2d_rect_circle.png");
  // The grid on and off again leaves the picture as it was.
  OvParams()->Drawing().GridStep = 10;
  Window->Core().ShowGrid(true);
  Widget->update();
  const QImage withGrid = Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(Difference(withGrid, shot), 0);
  Window->Core().ShowGrid(false);
  const QImage after = Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Both pictures come from the same run, so the match must be exact, without the tolerance
  // allowed for the fixture.
  EXPECT_EQ(Difference(after, shot), 0);
}

// Both presses hold Ctrl and differ only in the keypad modifier. The main key goes first and must
// leave the scale exactly as it was, so k is still the right base for the keypad step.
TEST_F(Child2DForm, KeypadPlusZoomsMainPlusDoesNot) {
  Window->Core().ParamCanvas().LoadParamCanvas();
  const double k = Gpr().KFokno;
  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Gpr().KFokno, k);
  Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_NEAR(Gpr().KFokno, k * Gpr().KfZoom, 1e-12);
  EXPECT_EQ(TChild2DWidget::KeyCode(Qt::Key_Minus, Qt::KeypadModifier), VK_SUBTRACT2D);
  EXPECT_EQ(TChild2DWidget::KeyCode(Qt::Key_Asterisk, Qt::KeypadModifier), VK_MULTIPLY2D);
}

TEST_F(Child2DForm, MouseMovesTheCurrentPoint) {
  Window->Core().ParamCanvas().LoadParamCanvas();
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(40, 200));
  double x = 0, y = 0;
  // The expected point comes from the same pixel through the current view, so the test does not
  // depend on the scale or origin.
  PixelToPoint(40, 200, x, y);
  EXPECT_NEAR(CommandState2D().Point.xp, x, 1e-9);
  EXPECT_NEAR(CommandState2D().Point.yp, y, 1e-9);
  // The panel's position fields follow the point.
  EXPECT_NEAR(Host.Params.Pos.Value().x, x, 1e-9);
}

TEST_F(Child2DForm, RightDragPansAndWheelZooms) {
  NewOkr(Layer(), TPColor{}, 1, 0, OKR{50, 30, 20});
  Window->Core().ShowAllForce();
  Window->Core().ParamCanvas().LoadParamCanvas();
  const double x0 = Gpr().Xokno, k0 = Gpr().KFokno;
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(100, 100));
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(100, 100));
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(140, 80));
  EXPECT_TRUE(Window->Core().ScreenMove());
  // Grabbing in the middle of the drag makes the widget paint while the view is being moved.
  const QImage during = Widget->grab().toImage();
  EXPECT_FALSE(during.isNull());
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(140, 80));
  EXPECT_FALSE(Window->Core().ScreenMove());
  // A drag of 40 pixels to the right moves the window's origin to the left by 40 divided by the
  // pixels per drawing unit.
  EXPECT_NEAR(Gpr().Xokno, x0 - 40 / (Gpr().KFokno * Gpr().PixMMX * Gpr().TekMstb * Gpr().KfEd), 1e-9);
  // The wheel turned towards the user zooms in about the current point.
  QWheelEvent wheel(QPointF(100, 100), QPointF(Widget->mapToGlobal(QPoint(100, 100))), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Widget.get(), &wheel);
  // k0 was read before the drag, so this also shows that panning left the scale alone.
  EXPECT_NEAR(Gpr().KFokno, k0 * Gpr().KfZoom, 1e-9);
}

// A right press and release on the same pixel, with no move between, asks for the menu where a
// drag would pan. The host gets screen coordinates, hence mapToGlobal.
TEST_F(Child2DForm, RightClickAsksThePanelForTheMenu) {
  Host.Take();
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(50, 60));
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(50, 60));
  const QPoint g = Widget->mapToGlobal(QPoint(50, 60));
  EXPECT_TRUE(Host.Called("PopupAt " + std::to_string(g.x()) + " " + std::to_string(g.y())));
}

TEST_F(Child2DForm, FragmentThroughTheSystemClipboard) {
  NewOkr(Layer(), TPColor{}, 1, 0, OKR{1, 2, 3});
  TOblBufer list(ScratchLayerNumber);
  list.Wrobl(Layer()->Items(0));
  TExtClipboard clip;
  ASSERT_TRUE(clip.SaveObjectsFRW(&list));
  EXPECT_TRUE(clip.IsFRWAvailable());
  EXPECT_FALSE(clip.Is3DAvailable());
  // The menu items are brought up to date by this call, so it has to come after the copy and
  // before Enabled is read.
  Window->Core().UpdatePopupItems();
  EXPECT_TRUE(Window->Core().Item("ContextPaste")->Enabled);
  // A second, empty list, so the one element found in it can only have come from the clipboard;
  // its radius of 3 shows that the geometry came along.
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(clip.LoadObjectsFRW(&back));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_DOUBLE_EQ(dynamic_cast<TOkr*>(back.Items(0))->TOk.RO, 3);
}

TEST_F(Child2DForm, RegistersWithTheHostAndCaptions) {
  EXPECT_EQ(Window->Name(), Window->Core().Name());
  // The window number is read back and not written out, because it depends on how many windows the
  // same process made before.
  EXPECT_EQ(Window->Caption(), "Чертеж" + std::to_string(TChild2D::LastWindowNumber()));
  EXPECT_EQ(Host.Children.size(), 1u);
}

} // namespace
} // namespace orv::test
