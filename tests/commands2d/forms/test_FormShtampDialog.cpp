// The title-block dialog on the screen: the true-size preview, selecting a
// cell with the mouse, typing and Enter through the edits' own key
// handling, the double click that takes the lines from the list, the
// closing state and the layout at the default size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "../ShtampTestSupport.h"
#include "commands2d/FormGetMaterial.h"
#include "commands2d/forms/FormShtampDialog.h"
#include "doc2d/qt/QtCanvas2D.h"

namespace orv::test {
namespace {

// Chains List, Model and Dialog: the dialog shows the model, and the model writes into List, where
// Cell reads the result. The dialog is already on the screen when a test begins.
class ShtampDialogTest : public TShtampDialogTest {
protected:
  void SetUp() override {
    WidgetApp();
    TShtampDialogTest::SetUp();
    Model = std::make_unique<TFormShtamp>(List);
    Dialog = std::make_unique<TFormShtampDialog>(*Model);
    Dialog->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The hook is global, and the double-click test installs a lambda holding a reference to its
    // own local string. Clearing it here keeps that reference from being used after the test.
    SetGetMaterialDialog(nullptr);
    // The dialog works on *Model and the model on List, so they are released in that order.
    Dialog.reset();
    Model.reset();
    TShtampDialogTest::TearDown();
  }
  // Takes a point in the coordinates of the base fixture's At, which turns it into a pixel of the
  // preview. Pending events are run afterwards so that repaints and focus changes have happened
  // before the test looks.
  void Mouse(QEvent::Type type, double x, double y) {
    const TPixel2D p = At(x, y);
    QMouseEvent e(type, QPointF(p.X, p.Y), Dialog->PaintBox1()->mapToGlobal(QPointF(p.X, p.Y)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Dialog->PaintBox1(), &e);
    QApplication::processEvents();
  }
  void Click(double x, double y) {
    Mouse(QEvent::MouseButtonPress, x, y);
    Mouse(QEvent::MouseButtonRelease, x, y);
  }
  // Qt reports a double click as press, release, double click, release. The first pair selects the
  // cell, so the double click arrives with a cell already picked.
  void DoubleClick(double x, double y) {
    Click(x, y);
    Mouse(QEvent::MouseButtonDblClick, x, y);
    Mouse(QEvent::MouseButtonRelease, x, y);
  }
  void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  // Asks the dialog and not the application, so the answer does not depend on the test window
  // being the active one.
  QWidget* Focused() const { return Dialog->focusWidget(); }
  const tGrafa& Cell(int i) const { return List.Items(i)->Grafa; }

  // Declared before Model and Dialog, and therefore destroyed after them.
  TListStamp List{0};
  std::unique_ptr<TFormShtamp> Model;
  std::unique_ptr<TFormShtampDialog> Dialog;
};

TEST_F(ShtampDialogTest, TrueSizePreviewOfTheTextDocumentForm) {
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Формирование основной надписи спецификации"));
  EXPECT_EQ(Dialog->PaintBox1()->size(), QSize(742, 222));
  // repaint() paints at once, unlike update(), so the image is filled before its pixels are read.
  Dialog->PaintBox1()->repaint();
  const QImage& img = Dialog->PaintBox1()->Box().Image();
  // The box is 222 pixels high, so row 221 is its last. The top edge at row 61 is 160 pixels above
  // it, and row 30 lies over the form, where the paper is blank.
  EXPECT_EQ(img.pixel(370, 221), qRgb(0, 0, 0)); // bottom edge
  EXPECT_EQ(img.pixel(370, 61), qRgb(0, 0, 0));  // top edge
  EXPECT_EQ(img.pixel(370, 30), qRgb(255, 255, 255));
  // Only the preview and "ОК" / "Отмена" until a cell is picked.
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Dialog->Editstr(i)->isVisible());
  EXPECT_FALSE(Dialog->BitBtnWwod()->isVisible());
  EXPECT_FALSE(Dialog->SpeedButtonMaterialList()->isVisible());
  EXPECT_TRUE(Dialog->Button1()->isVisible() && Dialog->Button2()->isVisible());
}

TEST_F(ShtampDialogTest, OneLineCellTypingAndEnter) {
  // This point falls in cell 0, which has one line. The point (90, 10) in the tests below falls in
  // cell 1, which has three.
  Click(100, 30);
  EXPECT_EQ(Dialog->LabelPodsk()->text(), QStringLiteral("Обозначение"));
  EXPECT_TRUE(Dialog->Editstr(0)->isVisible());
  EXPECT_FALSE(Dialog->Editstr(1)->isVisible());
  EXPECT_FALSE(Dialog->Editstr(2)->isVisible());
  EXPECT_TRUE(Dialog->BitBtnWwod()->isVisible());
  EXPECT_TRUE(Dialog->SpeedButtonMaterialList()->isVisible());
  EXPECT_EQ(Focused(), Dialog->Editstr(0));
  for (QChar c : QStringLiteral("ОРВ.01"))
    Key(Dialog->Editstr(0), 0, QString(c));
  // Each typed character reaches the cell at once; Enter has not been pressed yet.
  EXPECT_EQ(Cell(0).s[0], "ОРВ.01");
  Key(Dialog->Editstr(0), Qt::Key_Return);
  EXPECT_EQ(Focused(), Dialog->BitBtnWwod());
  EXPECT_TRUE(Dialog->isVisible()); // Enter in the edit does not close
  // Ends the entry: the edits and the hint go, and the text stays in the cell.
  Dialog->BitBtnWwod()->click();
  EXPECT_FALSE(Dialog->Editstr(0)->isVisible());
  EXPECT_TRUE(Dialog->LabelPodsk()->text().isEmpty());
  EXPECT_EQ(Cell(0).s[0], "ОРВ.01");
}

TEST_F(ShtampDialogTest, ThreeLineCellEnterOrderAndAClickElsewhere) {
  Click(90, 10);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Dialog->Editstr(i)->isVisible()) << i;
  // Enter walks through the three lines and then to the entry button, without closing the dialog
  // on the way.
  Key(Dialog->Editstr(0), Qt::Key_Enter);
  EXPECT_EQ(Focused(), Dialog->Editstr(1));
  Key(Dialog->Editstr(1), 0, QStringLiteral("Б"));
  Key(Dialog->Editstr(1), Qt::Key_Enter);
  EXPECT_EQ(Focused(), Dialog->Editstr(2));
  Key(Dialog->Editstr(2), Qt::Key_Enter);
  EXPECT_EQ(Focused(), Dialog->BitBtnWwod());
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
  // Another cell: the edit is stored first, then the new cell's lines shown.
  Click(100, 30);
  EXPECT_EQ(Cell(1).s[1], "Б");
  EXPECT_EQ(Dialog->LabelPodsk()->text(), QStringLiteral("Обозначение"));
  // The "Б" of the previous cell must not remain in the second edit, even though that edit is now
  // hidden.
  EXPECT_TRUE(Dialog->Editstr(1)->text().isEmpty());
  EXPECT_FALSE(Dialog->Editstr(1)->isVisible());
}

TEST_F(ShtampDialogTest, DoubleClickFillsTheLinesFromTheList) {
  std::string asked;
  // Takes the place of the list dialog: it offers one entry, chooses it and returns true as an
  // accepted dialog would.
  SetGetMaterialDialog([&](TFormGetMaterial& g) {
    asked = g.Zagolovok + g.Ext;
    g.Items = {"А|Б|В"};
    g.ItemIndex = 0;
    g.Choose();
    return true;
  });
  DoubleClick(90, 10);
  EXPECT_EQ(asked, "Наименование.stm");
  // The chosen entry is split at "|", one part for each line of the cell.
  EXPECT_EQ(Cell(1).s, (std::array<std::string, 3>{"А", "Б", "В"}));
  EXPECT_FALSE(Dialog->Editstr(0)->isVisible());
  EXPECT_FALSE(Dialog->SpeedButtonMaterialList()->isVisible());
  // -1 means that no cell is selected. The release that ends the double click must not select the
  // cell again.
  EXPECT_EQ(Model->SelectedCell(), -1);
  // The next single click selects again.
  Click(90, 10);
  EXPECT_EQ(Model->SelectedCell(), 1);
  EXPECT_EQ(Dialog->Editstr(2)->text(), QStringLiteral("В"));
}

TEST_F(ShtampDialogTest, OkAndCancelLeaveAnA4VerticalSheet) {
  for (int r : {QDialog::Accepted, QDialog::Rejected}) {
    // Set to values different from the expected ones on each pass, so the checks prove that
    // closing by either button wrote them.
    List.Nomf = 0, List.Kratf = 2, List.Orienf = 0, List.wsp_graf = true;
    TFormShtamp model(List);
    TFormShtampDialog d(model);
    d.show();
    (r == QDialog::Accepted ? d.Button1() : d.Button2())->click();
    EXPECT_EQ(d.result(), r);
    EXPECT_EQ(List.Nomf, 4);
    EXPECT_EQ(List.Kratf, 1);
    EXPECT_EQ(List.Orienf, 1);
    EXPECT_FALSE(List.wsp_graf);
  }
  // Esc cancels.
  TFormShtamp model(List);
  TFormShtampDialog d(model);
  d.show();
  Key(&d, Qt::Key_Escape);
  // The release sent by Key arrives after the dialog has closed. The object is on the stack and
  // still exists, so this is harmless.
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(ShtampDialogTest, NothingClippedOrOverlappingAtTheDefaultSize) {
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
  Click(90, 10);
  // The text is changed in the model, behind the dialog's back, so ShowModel is needed to bring it
  // to the controls before the layout is measured.
  Model->EditstrChange(0, "Очень длинное наименование изделия");
  Dialog->ShowModel();
  QApplication::processEvents();
  EXPECT_EQ(LayoutFaults(Dialog.get()), std::vector<std::string>{});
  EXPECT_GE(Dialog->width(), Dialog->PaintBox1()->width());
}

} // namespace
} // namespace orv::test
