// The model-units dialog on Qt's offscreen platform: its layout at the
// default size, the size line as the user clicks and types, and what OK and
// Cancel give back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "../../support/WidgetTestApp.h"
#include "quelvin/forms/FormModelUnits.h"

namespace orv::quelvin {
namespace {

// Creates the shared application on first use or finds the existing one. Qt needs a QApplication
// before the first widget is constructed, so SetUp calls this ahead of each test body.
QApplication* App() {
  return &orv::test::WidgetApp();
}

std::string Text(const QLabel* label) {
  return label->text().toStdString();
}

// Every visible child lies inside its parent, shows its whole text and
// overlaps none of its visible siblings.
void ExpectLaidOut(const QWidget* parent, std::vector<std::string>& problems) {
  // Only direct children count here, and the recursion below takes care of deeper levels. Hidden
  // widgets and child windows take no room in the parent, so they must not be reported.
  std::vector<const QWidget*> children;
  for (const QObject* o : parent->children())
    if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isHidden() && !w->isWindow()) children.push_back(w);
  for (size_t i = 0; i < children.size(); ++i) {
    const QWidget* w = children[i];
    const std::string name = w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
    if (!parent->rect().contains(w->geometry())) problems.push_back(name + " leaves its parent");
    const auto* label = qobject_cast<const QLabel*>(w);
    // The height of a wrapping label depends on its width, so its plain size hint proves nothing.
    // The height needed at the width it really has is compared instead.
    if (label && label->wordWrap()) {
      if (label->heightForWidth(label->width()) > label->height()) problems.push_back(name + " is cut at the bottom");
    } else if (!qobject_cast<const QGroupBox*>(w)) {
      // The width must fit exactly, while the height may fall short of the hint by two pixels: a
      // hint of 80x24 passes in 80x22 and is reported in 80x21. Group boxes are left out, and
      // their contents are checked by the recursion.
      const QSize hint = w->sizeHint();
      if (hint.width() > w->width() || hint.height() > w->height() + 2)
        problems.push_back(name + " is clipped: " + std::to_string(hint.width()) + "x" + std::to_string(hint.height()) +
                           " in " + std::to_string(w->width()) + "x" + std::to_string(w->height()));
    }
    for (size_t j = i + 1; j < children.size(); ++j)
      if (w->geometry().intersects(children[j]->geometry()))
        problems.push_back(name + " overlaps " + children[j]->objectName().toStdString());
    // The parts of a spin edit are its own business.
    if (!qobject_cast<const QAbstractSpinBox*>(w)) ExpectLaidOut(w, problems);
  }
}

class FormModelUnitsTest : public ::testing::Test {
protected:
  void SetUp() override { App(); }
  // The hook is static and outlives a test. Left set, it would call a lambda whose captured locals
  // are gone.
  void TearDown() override { TFrmModelUnits::SetExecHook({}); }
};

TEST_F(FormModelUnitsTest, AtItsDefaultSizeNothingIsClippedOrOverlapping) {
  TFrmModelUnits form({3, 7.5, 12.5});
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.width(), 281);
  EXPECT_EQ(form.height(), 195);
  EXPECT_EQ(form.windowTitle().toStdString(), "Единицы измерения");
  EXPECT_EQ(form.rgUnits->title().toStdString(), "Единицы измерения модели");
  std::vector<std::string> problems;
  ExpectLaidOut(&form, problems);
  for (const std::string& p : problems)
    ADD_FAILURE() << p;
  // The spin edit stands beside the last choice, inside the group.
  EXPECT_EQ(form.edScale->parentWidget(), form.rgUnits);
  // Both geometries are relative to the group box, the common parent, so their edges can be
  // compared directly.
  EXPECT_LT(form.Choices[3]->geometry().right(), form.edScale->geometry().left());
  EXPECT_TRUE(form.btnOK->isDefault());
}

TEST_F(FormModelUnitsTest, TheSizeLineFollowsEveryClickAndSpinChange) {
  TFrmModelUnits form({3, 7.5, 12.5});
  EXPECT_TRUE(form.Choices[0]->isChecked());
  // One inch is 25.4 mm: 3 gives 76.2, 7.5 gives 190.5 and 12.5 gives 317.5. The expected 190 and
  // 318 show that halves go to the even neighbour.
  EXPECT_EQ(Text(form.lbSize), "Размер модели: 76 мм x 190 мм x 318 мм") << "inches before the dialog is shown";
  EXPECT_EQ(form.edScale->decimals(), 3);
  EXPECT_DOUBLE_EQ(form.edScale->singleStep(), 0.1);
  EXPECT_DOUBLE_EQ(form.edScale->value(), 1);

  form.Choices[2]->click();
  // With factor 1 the halves are plain to see: 7.5 becomes 8 and 12.5 becomes 12, both even.
  EXPECT_EQ(Text(form.lbSize), "Размер модели: 3 мм x 8 мм x 12 мм");
  form.edScale->setValue(2.5);
  EXPECT_EQ(Text(form.lbSize), "Размер модели: 3 мм x 8 мм x 12 мм") << "another choice ignores the spin value";
  form.Choices[3]->click();
  // The 2.5 typed while another choice was active counts now: 7.5, 18.75 and 31.25 are shown as 8,
  // 19 and 31.
  EXPECT_EQ(Text(form.lbSize), "Размер модели: 8 мм x 19 мм x 31 мм");
  form.edScale->setValue(4);
  EXPECT_EQ(Text(form.lbSize), "Размер модели: 12 мм x 30 мм x 50 мм");
  form.Choices[1]->click();
  EXPECT_EQ(Text(form.lbSize), "Размер модели: 3000 мм x 7500 мм x 12500 мм");
}

TEST_F(FormModelUnitsTest, OkGivesTheChosenFactorAndCancelLeavesTheScale) {
  // The first three choices have fixed factors, so the 7 typed for choice 2 still gives 1. Choice
  // 3 takes the spin value, and 0 and -3 both end at 0.001, the least the spin edit lets through.
  struct Case {
    int choice;
    double spin;
    bool accept;
    bool result;
    double scale;
  } cases[] = {
      {0, 1, true, true, 25.4},  {1, 1, true, true, 1000},   {2, 7, true, true, 1},    {3, 4, true, true, 4},
      {3, 0, true, true, 0.001}, {3, -3, true, true, 0.001}, {3, 4, false, false, -1},
  };
  for (const Case& c : cases) {
    std::string shown;
    TFrmModelUnits::SetExecHook([&](TFrmModelUnits& form) {
      // Read before any click, so it proves that each new dialog starts with inches, whatever the
      // case before chose.
      shown = Text(form.lbSize);
      form.Choices[c.choice]->click();
      form.edScale->setValue(c.spin);
      return c.accept ? QDialog::Accepted : QDialog::Rejected;
    });
    // No choice can yield -1, so finding it afterwards means that Cancel did not write to the
    // caller's variable.
    double scale = -1;
    EXPECT_EQ(TFrmModelUnits::GetModelScale({3, 7.5, 12.5}, scale), c.result) << c.choice;
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.choice << " " << c.spin;
    EXPECT_EQ(shown, "Размер модели: 76 мм x 190 мм x 318 мм");
  }
}

// Enter is the default button's, Escape the dialog's own cancel.
TEST_F(FormModelUnitsTest, EnterAcceptsAndEscapeCancels) {
  for (const auto& [key, result] :
       {std::pair{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}}) {
    TFrmModelUnits form({1, 1, 1});
    form.show();
    QApplication::processEvents();
    // The key goes to a radio button, not to the dialog. The button does not use Return or Escape,
    // so Qt passes the event up to the parents until the dialog handles it.
    form.Choices[3]->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form.Choices[3], &press);
    EXPECT_EQ(form.result(), result) << key;
    EXPECT_FALSE(form.isVisible());
  }
}

} // namespace
} // namespace orv::quelvin
