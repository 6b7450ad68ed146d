// The hatching parameters dialog on the screen: the controls at opening,
// typing into the step and angle boxes through their own key handling,
// the checks on Enter and on OK, moving line types with the buttons, the
// painted sample, Cancel, the run through the registered dialog, and the
// layout at the default size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomShtrih.h"
#include "commands2d/forms/Commands2DForms.h"
#include "commands2d/forms/Form90.h"
#include "doc2d/qt/QtCanvas2D.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

// Reads the bound contour types back by probing each number from 0 to 127. The result is ascending
// whatever order the types were moved in, so tests can compare it with a plain list such as {1,
// 6}.
std::vector<int32_t> LinstrTypes() {
  std::vector<int32_t> r;
  for (int32_t t = 0; t < 128; ++t)
    if (InLinstr(t)) r.push_back(t);
  return r;
}

// Keeps the order of the rows, so a comparison also checks where a moved line type was put.
QStringList Texts(const QListWidget* list) {
  QStringList r;
  for (int i = 0; i < list->count(); ++i)
    r << list->item(i)->text();
  return r;
}

// Holds the model and the dialog working on it, opened afresh for each test with kind 5, step 2.5,
// angle 30 and line types 1 and 3 bound. The tests act on the controls and then look in three
// places: the model's sample, the stored parameters in Gpr() and the messages collected by the
// presenter.
class Form90Test : public TDoc2DTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDoc2DTest::SetUp();
    StartUpCommands2D();
    // These must be stored before Open, because the opening test expects the new dialog to show
    // them.
    TParStrih& p = Gpr().TekParStrih;
    p.TypStrihV = 5, p.StepStrihV = 2.5, p.NaklStrihV = 30;
    SetLinstr(TKindSet{1, 3});
    Open();
  }
  void TearDown() override {
    // The dialog was constructed on *Model, so it has to be destroyed before the model; Open keeps
    // the same order when it replaces the pair.
    Dialog.reset();
    Model.reset();
    SetHatchDialog(nullptr);
    TDoc2DTest::TearDown();
  }
  void Open() {
    Dialog.reset();
    Model = std::make_unique<TForm90>();
    Dialog = std::make_unique<TForm90Dialog>(*Model);
    Dialog->show();
    QApplication::processEvents();
  }
  // sendEvent delivers straight to the given widget and returns after handling, so the key needs
  // no real keyboard focus and its effect can be checked on the next line.
  void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  // Types the characters into the box after emptying it.
  void Type(QComboBox* box, const QString& chars) {
    // The characters go one by one to the combo box itself, with key code 0 and only the text set,
    // so each passes through the box's own key handling. Setting the text directly would bypass
    // the filter under test.
    box->setFocus();
    box->lineEdit()->clear();
    for (QChar c : chars)
      Key(box, 0, QString(c));
  }
  void Enter(QWidget* w) { Key(w, Qt::Key_Return, QStringLiteral("\r")); }
  // Asks the dialog rather than the application, so the answer does not depend on the dialog being
  // the active window.
  QWidget* Focused() const { return Dialog->focusWidget(); }

  TNotingPresenter Messages;
  std::unique_ptr<TForm90> Model;
  std::unique_ptr<TForm90Dialog> Dialog;
};

TEST_F(Form90Test, OpeningShowsTheStoredKindStepAngleAndTheSplitOfTheLineTypes) {
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Параметры штриховки"));
  ASSERT_EQ(Dialog->ListBox3()->count(), 9);
  EXPECT_EQ(Dialog->ListBox3()->currentItem()->text(), QStringLiteral("Бетон"));
  EXPECT_EQ(Dialog->ComboBox1()->currentText(), QStringLiteral("2.5"));
  EXPECT_EQ(Dialog->ComboBox2()->currentText(), QStringLiteral("30"));
  // Types 1 and 3 from SetUp are on the right and the other seven on the left, nine in all.
  EXPECT_EQ(Texts(Dialog->ListBox2()), (QStringList{"Сплошная толстая основная", "Штриховая"}));
  EXPECT_EQ(
      Texts(Dialog->ListBox1()),
      (QStringList{"Сплошная тонкая", "Штрихпунктирная тонкая", "Штрихпунктирная утолщенная", "Сплошная волнистая",
                   "Штрихпунктирная с двумя точками тонкая", "Заданной толщины", "Сплошная тонкая с изломами"}));
  EXPECT_EQ(Dialog->ListBox1()->currentRow(), 0);
  // Only the button leading out of the list with the current row is enabled; here that is the left
  // list, at row 0.
  EXPECT_TRUE(Dialog->SpeedButtonRight()->isEnabled());
  EXPECT_FALSE(Dialog->SpeedButtonLeft()->isEnabled());

  // The kind list is ten rows high: all nine kinds show without scrolling.
  QListWidget* kinds = Dialog->ListBox3();
  // Ten rows plus the frame at top and bottom. Row 8 is the ninth and last kind.
  EXPECT_EQ(kinds->height(), 10 * kinds->sizeHintForRow(0) + 2 * kinds->frameWidth());
  EXPECT_TRUE(kinds->viewport()->rect().contains(kinds->visualItemRect(kinds->item(8))));
  // The bevel lies 2 pixels outside the paint box.
  EXPECT_EQ(Dialog->PaintBox1()->parentWidget(), Dialog->Bevel1());
  EXPECT_EQ(Dialog->PaintBox1()->geometry(), QRect(2, 2, THatchSample::SampleWidth, THatchSample::SampleHeight));
  // Two pixels on each side make the bevel 4 larger in both directions.
  EXPECT_EQ(Dialog->Bevel1()->size(), QSize(THatchSample::SampleWidth + 4, THatchSample::SampleHeight + 4));
}

TEST_F(Form90Test, TypedStepAndAngleGoThroughTheKeyFilterAndOkStoresThemRounded) {
  // The filter drops the "x" and turns the comma into a point, so "2x,25" becomes "2.25".
  Type(Dialog->ComboBox1(), QStringLiteral("2x,25"));
  EXPECT_EQ(Dialog->ComboBox1()->currentText(), QStringLiteral("2.25"));
  // Enter passes the value to the sample and must not press the default button, hence the check
  // that the dialog is still visible.
  Enter(Dialog->ComboBox1());
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(Model->SampleStrih()->steps, 2.25);
  Type(Dialog->ComboBox2(), QStringLiteral("12.6"));
  Enter(Dialog->ComboBox2());
  // The angle is kept whole: 12.6 rounds to 13, and OK stores the same 13.
  EXPECT_EQ(Model->SampleStrih()->naks, 13);
  EXPECT_TRUE(Messages.Shown.empty());
  Dialog->Button1()->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_EQ(Gpr().TekParStrih.TypStrihV, 5);
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 2.25);
  EXPECT_EQ(Gpr().TekParStrih.NaklStrihV, 13);
  // Without a 2D window the sample's canvas is not left current.
  EXPECT_EQ(Gpr().TekCanvas, nullptr);
}

TEST_F(Form90Test, AValueChosenFromTheDropDownListUpdatesTheSample) {
  QComboBox* step = Dialog->ComboBox1();
  step->showPopup();
  QApplication::processEvents();
  step->view()->setCurrentIndex(step->model()->index(4, 0));
  // Return goes to the open list, where it picks row 4, the step "5". It must not also reach the
  // dialog and close it, as the last check shows.
  Key(step->view(), Qt::Key_Return, QStringLiteral("\r"));
  QApplication::processEvents();
  EXPECT_EQ(step->currentText(), QStringLiteral("5"));
  EXPECT_EQ(Model->SampleStrih()->steps, 5);
  EXPECT_TRUE(Dialog->isVisible());
}

TEST_F(Form90Test, ABadStepIsPutBackOnEnterAndKeepsTheDialogOpenOnOkWithTheFocusOnTheBadBox) {
  // With the comma turned into a point this is 1000.5, just over the upper limit of 1000. Enter
  // gives one message and puts back 2.5, the last accepted step.
  Type(Dialog->ComboBox1(), QStringLiteral("1000,5"));
  Enter(Dialog->ComboBox1());
  EXPECT_EQ(Messages.Shown, (std::vector<std::string>{"Значение должно быть в интервале от 0.01 до 1000"}));
  EXPECT_EQ(Dialog->ComboBox1()->currentText(), QStringLiteral("2.5"));

  Type(Dialog->ComboBox1(), QStringLiteral("1000,5"));
  // The focus is moved away first, so finding it on the step box afterwards shows that the refused
  // OK put it there.
  Dialog->ListBox3()->setFocus();
  Dialog->Button1()->click();
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(Focused(), Dialog->ComboBox1());
  // The step is now valid, so the check on OK gets as far as the angle. setEditText makes no key
  // events, so "-30" arrives in the box unfiltered.
  Dialog->ComboBox1()->setEditText(QStringLiteral("2"));
  Dialog->ComboBox2()->setEditText(QStringLiteral("-30"));
  Dialog->ListBox3()->setFocus();

  Dialog->Button1()->click();
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(Focused(), Dialog->ComboBox2());
  EXPECT_EQ(Messages.Shown.back(), "Значение должно быть в интервале от 0 до 360");
  // The step box held a valid 2, yet nothing is stored while the angle is refused: the values go
  // in together or not at all.
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 2.5);
}

TEST_F(Form90Test, TheButtonsMoveLineTypesAndOkMakesThemBoundContours) {
  Dialog->ListBox1()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Dialog->ListBox1()->currentRow(), 0);
  EXPECT_FALSE(Dialog->SpeedButtonLeft()->isEnabled());
  Dialog->ListBox1()->setCurrentRow(3); // "Сплошная волнистая"
  Dialog->SpeedButtonRight()->click();
  EXPECT_EQ(Texts(Dialog->ListBox2()).back(), QStringLiteral("Сплошная волнистая"));
  EXPECT_EQ(Dialog->ListBox1()->count(), 6);
  // The current row stays at 3, now the line type that followed the moved one, so repeated clicks
  // keep moving types.
  EXPECT_EQ(Dialog->ListBox1()->currentRow(), 3);

  // Into the right list: "Штриховая" goes back to the end of the left one.
  Dialog->ListBox2()->setFocus();
  QApplication::processEvents();
  // Entering a list selects its first row and clears the selection of the other, which also swaps
  // the enabled button.
  EXPECT_EQ(Dialog->ListBox2()->currentRow(), 0);
  EXPECT_EQ(Dialog->ListBox1()->currentRow(), -1);
  EXPECT_TRUE(Dialog->SpeedButtonLeft()->isEnabled());
  EXPECT_FALSE(Dialog->SpeedButtonRight()->isEnabled());
  Dialog->ListBox2()->setCurrentRow(1);
  Dialog->SpeedButtonLeft()->click();
  EXPECT_EQ(Texts(Dialog->ListBox1()).back(), QStringLiteral("Штриховая"));
  EXPECT_EQ(Texts(Dialog->ListBox2()), (QStringList{"Сплошная толстая основная", "Сплошная волнистая"}));
  Dialog->Button1()->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  // Type 3 was moved out and type 6 moved in; type 1 was not touched.
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 6}));
}

TEST_F(Form90Test, CancelAndEscapeStoreNothing) {
  Dialog->ListBox1()->setFocus();
  Dialog->SpeedButtonRight()->click();
  // Zero lies below the lower limit of 0.01, so OK is refused. Cancel must then drop both this
  // text and the line type moved above.
  Type(Dialog->ComboBox1(), QStringLiteral("0"));
  Dialog->Button1()->click(); // refused
  ASSERT_TRUE(Dialog->isVisible());
  Dialog->Button2()->click();
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_EQ(LinstrTypes(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Gpr().TekParStrih.StepStrihV, 2.5);

  // A fresh dialog for the second way out: the kind is changed by choosing row 0, and Escape must
  // leave the stored kind at 5.
  Open();
  Dialog->ListBox3()->setCurrentRow(0);
  Key(Dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_EQ(Gpr().TekParStrih.TypStrihV, 5);
}

TEST_F(Form90Test, TheSampleShowsTheChosenKind) {
  // repaint draws at once, without waiting for the event loop, and the copy keeps the first
  // picture from being changed by the next painting.
  auto image = [this] {
    Dialog->PaintBox1()->repaint();
    return Dialog->PaintBox1()->Box().Image().copy();
  };
  const QImage concrete = image();
  // The sample rectangle: 2 mm inside the box at 4 pixels a millimetre.
  EXPECT_NE(concrete.pixel(90, 129 - 8), concrete.pixel(90, 129 - 4));
  Dialog->ListBox3()->setCurrentRow(8); // "Дерево"
  // Rows count from 0 and kinds from 1, so row 8 is kind 9.
  EXPECT_EQ(Model->SampleStrih()->tips, 9);
  const QImage wood = image();
  EXPECT_NE(concrete, wood);
}

TEST_F(Form90Test, NothingClippedOrOverlappingAtTheDefaultSize) {
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
  // Every line type on one side.
  Dialog->ListBox1()->setFocus();
  // The loop ends because each click moves the current row and leaves another one current until
  // the list is empty.
  while (Dialog->ListBox1()->count() > 0)
    Dialog->SpeedButtonRight()->click();
  QApplication::processEvents();
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
  QListWidget* right = Dialog->ListBox2();
  EXPECT_TRUE(right->viewport()->rect().contains(right->visualItemRect(right->item(8))));
}

TEST_F(Form90Test, ShowHatchDialogRunsTheRegisteredDialogModally) {
  // The fixture's own dialog is removed, so the one found below is the one ShowHatchDialog opens.
  Dialog.reset();
  RegisterCommands2DForms();
  // ShowHatchDialog does not return until its dialog closes, so the click is queued beforehand and
  // runs inside the dialog's event loop.
  QTimer::singleShot(0, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  // Starts as false, so true can only come from the confirmed dialog.
  bool confirmed = false;
  ShowHatchDialog(confirmed);
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(Gpr().TekParStrih.TypStrihV, 5);
  EXPECT_EQ(Gpr().TekCanvas, nullptr);
}

} // namespace
} // namespace orv::test
