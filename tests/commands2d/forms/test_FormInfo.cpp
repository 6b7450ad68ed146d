/*
 * Checks the measuring window in two ways: built directly from a computed TMeasureInfo, and opened
 * by the measuring command after a click. The direct tests compare the visible panel, labels and
 * values, measure the layout with ExpectLaidOut and close the window by keys. The command test
 * needs the registered forms and a timer set before the click, because the click does not return
 * until the window is closed. Its checks inside the window therefore run from that timer, which
 * also closes the window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "../../support/WidgetTestApp.h"
#include "../GripsTestSupport.h"
#include "commands2d/forms/Commands2DForms.h"
#include "commands2d/forms/FormInfo.h"

namespace orv::test {
namespace {

// From (1, 1) to (-2, 5) gives Dx = -3, Dy = 4, a length of 5 and an angle of atan2(4, -3) =
// 126.87 degrees. These are the values the first test expects in the fields.
TMeasureInfo TwoPoints() {
  Primitiv e;
  e.L = LIN{1, 1, -2, 5};
  return TMeasureInfo::Compute(1, e, Primitiv{});
}

// Sends press and release, because a push button reacts to Space only on the release.
void QtKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Every visible control lies whole inside its parent, shows its whole text
// and overlaps no visible sibling.
void ExpectLaidOut(QWidget* top) {
  // The search is recursive, so controls inside the panels are checked as well as the panels
  // themselves.
  const QList<QWidget*> all = top->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (!w->isVisible()) continue;
    // geometry() is given in the parent's coordinates, so the parent's area is taken as a
    // rectangle starting at (0, 0).
    const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
    EXPECT_TRUE(inParent.contains(w->geometry())) << w->objectName().toStdString() << " clipped";
    if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w)) {
      EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // Measures the text as one line against the room inside the label's margins. A label that
      // wrapped its text would fail here.
      EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
          << label->text().toStdString();
    }
    for (QWidget* other : all) {
      // Only siblings are compared, as rectangles from different parents have different origins.
      if (other != w && other->isVisible() && other->parentWidget() == w->parentWidget()) {
        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
            << w->objectName().toStdString() << " / " << other->objectName().toStdString();
      }
    }
  }
}

class FormInfoTest : public ::testing::Test {
protected:
  void SetUp() override { WidgetApp(); }
};

} // namespace

TEST_F(FormInfoTest, ShowsThePanelOfTheKindWithItsLabelsAndValues) {
  TFormInfo form(TwoPoints());
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.NomInfo(), 1);
  EXPECT_EQ(form.windowTitle().toStdString(), "Расположение точек");
  EXPECT_TRUE(form.Panel(1)->isVisible());
  EXPECT_FALSE(form.Panel(2)->isVisible());
  EXPECT_FALSE(form.Panel(3)->isVisible());
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"L= ", "5"}, {"Fi= ", "126.87"}, {"Dx= ", "-3"}, {"Dy= ", "4"}};
  // Labels and edits are numbered from 1, while the vector starts at 0.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(form.Label(i)->text().toStdString(), fields[i - 1].first);
    EXPECT_EQ(form.Edit(i)->text().toStdString(), fields[i - 1].second);
    EXPECT_TRUE(form.Edit(i)->isReadOnly());
  }
  EXPECT_EQ(form.ButtonOk()->text().toStdString(), "ОК");
  ExpectLaidOut(&form);
}

TEST_F(FormInfoTest, EachKindFitsItsDefaultSize) {
  Primitiv circle;
  circle.npr = KindOkr;
  // A radius with many digits makes the values long, which tests the width of the fields.
  circle.O = OKR{0, 0, 123456.125};
  Primitiv a, b;
  a.L = LIN{0, 0, 1, 0};
  b.L = LIN{0, 0, -1, 1};
  for (const TMeasureInfo& info : {TwoPoints(), TMeasureInfo::Compute(2, a, b), TMeasureInfo::Compute(3, circle, {}),
                                   TMeasureInfo::Compute(22, b, {})}) {
    TFormInfo form(info);
    form.show();
    QApplication::processEvents();
    // The panel number comes from info.Panel, as the kind (22, for example) is not itself a panel
    // number.
    EXPECT_TRUE(form.Panel(info.Panel)->isVisible()) << int(info.Kind);
    ExpectLaidOut(&form);
  }
}

TEST_F(FormInfoTest, EnterAndEscapeCloseTheWindow) {
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    TFormInfo form(TwoPoints());
    form.show();
    QApplication::processEvents();
    QtKey(&form, key);
    EXPECT_FALSE(form.isVisible()) << key;
    EXPECT_EQ(form.result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted) << key;
  }
  // The button itself takes Space and Enter.
  TFormInfo form(TwoPoints());
  form.show();
  QApplication::processEvents();
  QtKey(form.ButtonOk(), Qt::Key_Space);
  EXPECT_FALSE(form.isVisible());
}

// Adds the application object and the registered forms to the grips fixture. The application comes
// first, since the test ends up creating a window.
class FormInfoWindowTest : public TGripsTest {
protected:
  void SetUp() override {
    WidgetApp();
    TGripsTest::SetUp();
    RegisterCommands2DForms();
  }
};

TEST_F(FormInfoWindowTest, TheMeasuringModeOpensOneModalWindow) {
  // The line runs straight down from the origin, so its direction is 270 degrees and the second
  // field shows 360 - 270 = 90.
  AddLine(0, 0, 0, -5);
  Awto().RunCommand(22);
  SetCommandStep(1);
  int windows = 0;
  bool nestedOpened = false;
  // Must be set before PassClick: the timer fires in the event loop that the modal window runs
  // inside that call. Set afterwards, it would never get to close the window.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TFormInfo*>(QApplication::activeModalWidget());
    // A failed assertion here returns from the lambda only, and the checks after PassClick still
    // run.
    ASSERT_NE(form, nullptr);
    ++windows;
    EXPECT_EQ(form->windowTitle().toStdString(), "Угол наклона отрезка");
    EXPECT_EQ(form->Edit(5)->text().toStdString(), "270");
    EXPECT_EQ(form->Edit(6)->text().toStdString(), "90");
    EXPECT_TRUE(InfoWindowOpen());
    // A second call while the window is open shows nothing.
    QTimer::singleShot(0, [&] { nestedOpened = QApplication::activeModalWidget() != form; });
    ShowInfoWindow(1);
    // Lets the inner timer fire while the form is still the active modal window. If ShowInfoWindow
    // had opened a second window, the timer would have fired in that window's loop and found a
    // different widget.
    QApplication::processEvents();
    // Closing the form ends the modal loop, so that PassClick can return.
    QtKey(form, Qt::Key_Return);
  });
  PassClick(0, -2);
  EXPECT_EQ(windows, 1);
  EXPECT_FALSE(nestedOpened);
  EXPECT_FALSE(InfoWindowOpen());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(Awto().Active);
}

} // namespace orv::test
