// The label designer on the page "Бирка" as a user meets it in the main
// window: its caption and tool bars at the window's default size, the grid
// choice and the grid's greys on the screen, names dragged from the panel
// "Параметры" and struck out while in use, objects moved, resized, inserted
// and deleted with the mouse and keys, the context menu's conversions, the
// inspector, and the designer's template buttons.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../support/FormLayoutCheck.h"
#include "NotingDialogPresenter.h"
#include "TavloDialogsSupport.h"
#include "platform/CodePages.h"
#include "tavlo/forms/FormDesigner.h"
#include "tavlo/forms/FormMemoEditor.h"
#include "tavlo/forms/TavloLabelSide.h"

namespace orv::tavlo {
namespace {

using namespace orv::tavlo::test;
namespace fs = std::filesystem;

// A mouse event of the platform, through the top-level window.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The point comes in w's own coordinates and may lie outside w. It is turned into window
  // coordinates, because the event goes to the top-level window and Qt then picks the receiver.
  // The window must have been shown, or windowHandle() has nothing to give.
  const QPointF local(w->window()->mapFromGlobal(w->mapToGlobal(at)));
  const QPointF global(w->mapToGlobal(at));
  QMouseEvent e(type, local, local, global, button, buttons, mods);
  QApplication::sendEvent(w->window()->windowHandle(), &e);
  QApplication::processEvents();
}

// Press on one widget, moves in steps to a point of another, release there.
void Drag(QWidget* from, QPoint start, QWidget* to, QPoint end) {
  // The two widgets must share one top-level window: every event goes through the window of the
  // first, even when the pointer is already over the second.
  Send(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const QPoint a = from->mapToGlobal(start), b = to->mapToGlobal(end);
  for (int i = 1; i <= 8; ++i) {
    // Multiplying before dividing keeps short drags exact: the last step is (b - a) * 8 / 8, so it
    // lands on b itself. A drag of one pixel stays at the start for three steps and then moves by
    // one.
    const QPoint g = a + (b - a) * i / 8;
    Send(from, QEvent::MouseMove, from->mapFromGlobal(g), Qt::NoButton, Qt::LeftButton);
  }
  // The held buttons are none here, since a release reports the state after the button went up.
  Send(from, QEvent::MouseButtonRelease, from->mapFromGlobal(b), Qt::LeftButton, Qt::NoButton);
}

QFont ItemFont(QListWidget* list, const std::string& name) {
  const int row = ListRowOf(list, name);
  // ListRowOf gives -1 for a name the list lacks, and item(-1) would be null. The default font
  // returned instead is not struck out.
  return row < 0 ? QFont() : list->item(row)->font();
}

// Left and top are in the designer's units, not millimetres, so callers multiply by UnitsPerMm.
// The fixed size of 30 x 8 mm is what the tests' click points and handle positions are worked out
// from.
TReportObject Text(const std::string& name, const std::string& text, double left, double top) {
  TReportObject o;
  o.Kind = TObjectKind::okText;
  o.Name = name;
  o.Text = text;
  o.Left = left;
  o.Top = top;
  o.Width = 30 * UnitsPerMm;
  o.Height = 8 * UnitsPerMm;
  return o;
}

// A 20 mm square shape.
TReportObject Square(const std::string& name, double left, double top) {
  TReportObject o;
  o.Kind = TObjectKind::okShape;
  o.Name = name;
  o.Left = left;
  o.Top = top;
  o.Width = 20 * UnitsPerMm;
  o.Height = 20 * UnitsPerMm;
  return o;
}

// Each test gets a window of its own on fresh temporary folders, with a new template and one row
// of data. Tests act through mouse and keys and then read the result from the template's objects
// and the designer's state.
class FormDesigner : public testing::Test {
protected:
  // Must stay declared before W: the window is opened from these folders, and as members are
  // destroyed in reverse order it is gone before the folders are deleted.
  TWindowFolders Folders;
  std::unique_ptr<TfrmMainTavlo> W = Folders.Open();
  TTavloLabelSide& Side() { return *W->LabelSide(); }
  TFormDesigner& F() { return *Side().Designer(); }
  TLabelDesigner& D() { return F().Designer(); }
  QWidget* Viewport() { return F().Workspace()->viewport(); }
  // The live vector of the open template, not a copy, so a test sees at once what the mouse did.
  // Index it afresh after each action, as an insertion or deletion can move the elements.
  std::vector<TReportObject>& Objects() { return Side().Template().LabelPage()->Objects; }
  void SetUp() override {
    Side().NewTemplate(false);
    // Tab-separated columns with a header line and one data row, in the ANSI code page. The three
    // header names are the ones the tests expect in the parameter panel.
    const std::string a = Utf8ToAnsi("Артикул\tДлина\tНомер заказа\r\nA-1\t600\t17\r\n");
    W->Main().LoadDataBytes(std::vector<uint8_t>(a.begin(), a.end()));
    W->ShowDataPage(false);
    QApplication::processEvents();
  }
  // The objects given, the designer drawn anew.
  void Place(std::vector<TReportObject> objects) {
    // The objects are swapped behind the designer's back, so Reload is needed before any click can
    // find them. The tests rely on nothing being selected and the modified flag being clear
    // afterwards.
    Objects() = std::move(objects);
    F().Reload();
    QApplication::processEvents();
  }
  // Millimetres on the label to pixels of the viewport, at the present scale. At 200% a distance
  // of 10 mm is 37.8 units and about 76 pixels, so a point must be asked for again once the scale
  // has changed.
  QPoint At(double xMm, double yMm) { return F().ViewportPoint(xMm * UnitsPerMm, yMm * UnitsPerMm); }
  // Opens the list with a click and walks to the row with the arrow keys.
  void ChooseFromCombo(QComboBox* box, int row) {
    Click(box);
    // A failed assertion here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(box->view()->isVisible());
    const int from = box->view()->currentIndex().row();
    // At most one of the two loops runs, depending on which side of the current row the target
    // lies. From row 3 to row 5 it is two presses of Down; from a row to itself there are none and
    // Return confirms it.
    for (int i = from; i < row; ++i)
      Key(box->view(), Qt::Key_Down);
    for (int i = from; i > row; --i)
      Key(box->view(), Qt::Key_Up);
    // Return takes the row and closes the list. A list left open would catch the clicks that
    // follow.
    Key(box->view(), Qt::Key_Return);
    ASSERT_FALSE(box->view()->isVisible());
  }
};

TEST_F(FormDesigner, AtItsDefaultSizeEverythingShowsUnclipped) {
  EXPECT_EQ(F().Caption->text().toStdString(), "Орвел - Формирование бирок");
  EXPECT_TRUE(F().Caption->isVisible());
  EXPECT_TRUE(F().isVisible());
  // Comparing with an empty list rather than checking a count makes a failure print the faults
  // themselves.
  EXPECT_EQ(orv::test::LayoutFaults(&F()), std::vector<std::string>{});
  for (QToolBar* bar : {F().StandardBar, F().ObjectBar, F().TextBar, F().AlignBar, F().FrameBar})
    for (QAction* a : bar->actions()) {
      QWidget* shown = bar->widgetForAction(a);
      // Separators and actions without a widget have nothing that could be clipped.
      if (a->isSeparator() || !shown) continue;
      EXPECT_TRUE(shown->isVisible()) << a->text().toStdString() << " is pushed off its tool bar";
      // Being visible is not enough: a button may be shown and still reach over the edge of its
      // bar, so its rectangle must lie inside.
      EXPECT_TRUE(bar->rect().contains(shown->geometry())) << a->text().toStdString();
    }
  // The reduced object tool bar: a selection button and five kinds.
  std::vector<std::string> hints;
  for (QAction* a : F().ActionInsert)
    hints.push_back(a->toolTip().toStdString());
  // The order matters beyond the hints: other tests take the barcode tool as ActionInsert[1] and
  // the picture tool as ActionInsert[2].
  EXPECT_EQ(hints, (std::vector<std::string>{"Объект \"Текст\"", "Объект \"Штрихкод\"", "Объект \"Рисунок\"",
                                             "Объект \"Фигура\"", "Объект \"Линия\""}));
  EXPECT_EQ(F().ObjectBar->actions().size(), 6);
  EXPECT_EQ(F().GridStep->toolTip().toStdString(), "Шаг сетки");
  EXPECT_EQ(F().GridStep->count(), 6);
  EXPECT_EQ(F().GridStep->currentText().toStdString(), "1 мм");
  EXPECT_EQ(F().ScaleBox->currentText().toStdString(), "200%");
  EXPECT_TRUE(F().Inspector->isVisible());
  // Lower bounds only, so that fonts and styles may shift the exact sizes.
  EXPECT_GT(F().Inspector->height(), 100);
  EXPECT_GT(F().Workspace()->viewport()->width(), 400);
}

TEST_F(FormDesigner, TheGridStepChoiceSetsTheGridThatIsDrawnInItsGreys) {
  ChooseFromCombo(F().GridStep, 3);
  EXPECT_EQ(F().GridStep->currentText().toStdString(), "2 мм");
  // 2 mm in units, written out as a number: 2 x 3.77953. This also pins the value of UnitsPerMm.
  EXPECT_NEAR(D().Grid(), 7.55906, 1e-9);
  EXPECT_EQ(W->Main().Design().GridStepIndex, 3) << "kept for the settings";
  ChooseFromCombo(F().GridStep, 5); // 10 mm
  ChooseFromCombo(F().ScaleBox, 0); // 100%
  // At scale 1 a unit is one pixel, which lets the first round of line checks count in either.
  EXPECT_DOUBLE_EQ(D().Scale(), 1);
  EXPECT_EQ(W->Main().Design().ScaleIndex, 0);

  // Above the label, in the workspace's free margin: a line at every
  // 37.8 pixels, a lighter one halfway, white between.
  QImage shot = Viewport()->grab().toImage();
  const double step = 10 * UnitsPerMm;
  // Looks up a colour by its distance from the label's left edge in units, ten units above the
  // label. The mask drops the alpha byte so that pixels compare with plain RGB values. White comes
  // back only when all three pixels looked at are white.
  auto colourNear = [&](double x) {
    const QPoint p = F().ViewportPoint(x, -10);
    // The pixel the line falls on, or one beside it.
    for (int dx : {0, -1, 1})
      if (const QRgb c = shot.pixel(p.x() + dx, p.y()) & 0xFFFFFF; c != 0xFFFFFF) return c;
    return QRgb(0xFFFFFF);
  };
  // Lines are expected at 37.8, 75.6 and 113.4 units and lighter ones 18.9 further on. The quarter
  // points, such as 47.2, are over nine units from either kind, so the tolerance of one pixel
  // cannot reach a line there.
  auto lines = [&](const char* scale) {
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(colourNear(k * step), GridLineRgb) << scale << " " << k;
      EXPECT_EQ(colourNear(k * step + step / 2), GridHalfLineRgb) << scale << " " << k;
      EXPECT_EQ(colourNear(k * step + step / 4), 0xFFFFFFu) << scale << " " << k;
    }
  };
  lines("100%");
  // At 150 % the lines lie 1.5 times as far apart on the screen.
  ChooseFromCombo(F().ScaleBox, 1);
  // Both lambdas hold the image by reference, so it must be grabbed again before they are used at
  // the new scale.
  shot = Viewport()->grab().toImage();
  const QPoint origin = F().ViewportPoint(0, 0), next = F().ViewportPoint(step, 0);
  // Viewport points are whole pixels, hence the tolerance of one around 56.7.
  EXPECT_NEAR(next.x() - origin.x(), 1.5 * step, 1);
  lines("150%");
  // A template made anew keeps the choice.
  Side().NewTemplate(false);
  // The grid is checked as well as the combo box, since the box could keep its row while the
  // designer fell back to its default step.
  EXPECT_NEAR(D().Grid(), step, 1e-9);
  EXPECT_EQ(F().GridStep->currentIndex(), 5);
}

TEST_F(FormDesigner, ANameDraggedOntoTheLabelGivesTwoTextsAndIsStruckOut) {
  QListWidget* list = F().ParamList;
  // The print date stands first without being a column of the data; the columns follow in the
  // order of the header line.
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"Дата печати", "Артикул", "Длина", "Номер заказа"}));
  for (const std::string& name : ListTexts(list))
    EXPECT_FALSE(ItemFont(list, name).strikeOut()) << name;
  // While the name is dragged over the label, the frame shows where the
  // caption goes: (5 × 8 + 8) units rounded to whole millimetres.
  const int row = ListRowOf(list, "Длина");
  // Press and moves are sent singly here instead of through Drag, so that the frame can be looked
  // at while the button is still down.
  Send(list->viewport(), QEvent::MouseButtonPress, RowPoint(list, row), Qt::LeftButton, Qt::LeftButton);
  // The point over the label is expressed in the list's coordinates, because the list took the
  // press and the drag is sent through it.
  const QPoint over = list->viewport()->mapFromGlobal(Viewport()->mapToGlobal(At(30.4, 50.3)));
  Send(list->viewport(), QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
  // The grid step is 1 mm, so the pointer at 30.4 and 50.3 mm gives a frame at 30 and 50.
  EXPECT_NEAR(F().InsertFrame().left(), 30 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(F().InsertFrame().top(), 50 * UnitsPerMm, 1e-6);
  // Five letters give 48 units, which are 12.7 mm and round to 13.
  EXPECT_NEAR(F().InsertFrame().width(), 13 * UnitsPerMm, 1e-6);
  EXPECT_TRUE(Objects().empty()) << "nothing is made before the drop";
  Send(list->viewport(), QEvent::MouseMove, RowPoint(list, row), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(F().InsertFrame().isNull()) << "off the workspace";
  Drag(list->viewport(), RowPoint(list, row), Viewport(), At(10.2, 20.4));
  EXPECT_TRUE(F().InsertFrame().isNull());
  ASSERT_EQ(Objects().size(), 2u);
  // The caption comes first and the field in brackets second; the field is the one left selected.
  EXPECT_EQ(Objects()[0].Text, "Длина");
  EXPECT_EQ(Objects()[1].Text, "[Длина]");
  EXPECT_NEAR(Objects()[0].Left, 10 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Top, 20 * UnitsPerMm, 1e-6);
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{1});
  EXPECT_TRUE(ItemFont(list, "Длина").strikeOut());
  EXPECT_FALSE(ItemFont(list, "Артикул").strikeOut());
  EXPECT_FALSE(ItemFont(list, "Дата печати").strikeOut());
  // A drop beside the workspace makes nothing.
  Drag(list->viewport(), RowPoint(list, ListRowOf(list, "Артикул")), list->viewport(), RowPoint(list, 0));
  EXPECT_EQ(Objects().size(), 2u);
  // A name added on the data page reaches the panel.
  W->Main().AddParameter("Цех");
  EXPECT_EQ(ListTexts(list).back(), "Цех");
  // The panel's list has grown, and the mark of a used name must survive that.
  EXPECT_TRUE(ItemFont(list, "Длина").strikeOut());
}

TEST_F(FormDesigner, DeletingTheBarcodeThatUsesANameDrawsItNormallyAgain) {
  TReportObject bar;
  bar.Kind = TObjectKind::okBarcode;
  bar.Name = "BarCode1";
  // The name counts as used through the expression; the text of the barcode holds no name.
  bar.Expression = "[Артикул]";
  bar.BarType = bcCode128B;
  bar.Text = "A1";
  bar.Left = 5 * UnitsPerMm;
  bar.Top = 5 * UnitsPerMm;
  bar.Width = 40 * UnitsPerMm;
  bar.Height = 15 * UnitsPerMm;
  Place({bar, Text("Memo1", "[Номер заказа]", 5 * UnitsPerMm, 30 * UnitsPerMm)});
  QListWidget* list = F().ParamList;
  EXPECT_TRUE(ItemFont(list, "Артикул").strikeOut());
  EXPECT_TRUE(ItemFont(list, "Номер заказа").strikeOut());
  EXPECT_FALSE(ItemFont(list, "Длина").strikeOut());
  // The point lies inside the barcode, which covers 5 to 45 mm across and 5 to 20 mm down. The
  // text starts only at 30 mm down.
  Click(Viewport(), At(20, 10));
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{0});
  Key(F().Workspace(), Qt::Key_Delete);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0].Name, "Memo1");
  // Only the deleted object's name is freed; the one the remaining text uses stays struck out.
  EXPECT_FALSE(ItemFont(list, "Артикул").strikeOut());
  EXPECT_TRUE(ItemFont(list, "Номер заказа").strikeOut());
  EXPECT_TRUE(D().Modified());
}

TEST_F(FormDesigner, ObjectsMoveResizeAndAreInsertedOnTheGridWithTheMouse) {
  // One unit past 4 mm, about 4.26 mm, puts the object off the grid on purpose: any snapping would
  // show as a changed Left.
  Place({Text("Memo1", "a", 4 * UnitsPerMm + 1, 6 * UnitsPerMm)});
  // A click that shakes by a pixel leaves an object off the grid alone.
  Drag(Viewport(), At(10, 8), Viewport(), At(10, 8) + QPoint(1, 0));
  // Compared as exact doubles because the value must not have been touched at all. One pixel at
  // 200% is half a unit, too little to count as a move.
  EXPECT_DOUBLE_EQ(Objects()[0].Left, 4 * UnitsPerMm + 1);
  EXPECT_FALSE(D().Modified());
  // Move by 5 mm right and 2.2 mm down: from 4.26 mm onto whole millimetres.
  Drag(Viewport(), At(10, 8), Viewport(), At(15, 10.2));
  // The new position is snapped, not the distance: 4.26 + 5 = 9.26 goes to 9, and 6 + 2.2 = 8.2
  // goes to 8.
  EXPECT_NEAR(Objects()[0].Left, 9 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Top, 8 * UnitsPerMm, 1e-6);
  const int xRow = F().InspectorRow("Left");
  ASSERT_GE(xRow, 0);
  // The inspector shows millimetres, although the object stores units.
  EXPECT_EQ(F().Inspector->model()->index(xRow, 1).data().toString().toStdString(), "9");
  // The handle at the right bottom corner: 30 x 8 mm become 36 x 11; the
  // left top corner stays.
  Drag(Viewport(), At(39, 16), Viewport(), At(45.2, 18.9));
  // The dragged edges snap, and the size follows from them: the right edge at 45.2 goes to 45,
  // less 9 is 36; the bottom at 18.9 goes to 19, less 8 is 11.
  EXPECT_NEAR(Objects()[0].Width, 36 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Height, 11 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Left, 9 * UnitsPerMm, 1e-6) << "a resize keeps the corner opposite";
  // Arrow keys move by a grid step.
  Key(F().Workspace(), Qt::Key_Right);
  EXPECT_NEAR(Objects()[0].Left, 10 * UnitsPerMm, 1e-6);
  // The handle at the left top corner: the right bottom one stays.
  Drag(Viewport(), At(10, 8), Viewport(), At(7.2, 6.1));
  // The corner snaps to 7 and 6 while the opposite one stays at 46 and 19, which gives 46 - 7 = 39
  // wide and 19 - 6 = 13 high.
  EXPECT_NEAR(Objects()[0].Left, 7 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Top, 6 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Width, 39 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[0].Height, 13 * UnitsPerMm, 1e-6);
  // The barcode button, then a click on the label: a barcode of its own
  // size where the click was; the tool goes back to selecting.
  Click(ButtonOf(W.get(), F().ActionInsert[1]));
  EXPECT_EQ(F().InsertKind(), TObjectKind::okBarcode);
  Click(Viewport(), At(12.2, 40.6));
  ASSERT_EQ(Objects().size(), 2u);
  EXPECT_EQ(Objects()[1].Kind, TObjectKind::okBarcode);
  EXPECT_EQ(Objects()[1].Name, "BarCode1");
  // 12.2 goes down to 12 and 40.6 up to 41, so the click is rounded to the nearest grid line.
  EXPECT_NEAR(Objects()[1].Left, 12 * UnitsPerMm, 1e-6);
  EXPECT_NEAR(Objects()[1].Top, 41 * UnitsPerMm, 1e-6);
  // okOther is what InsertKind reports while no insert tool is chosen.
  EXPECT_EQ(F().InsertKind(), TObjectKind::okOther);
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{1});
  // A click on the free label selects the page; Shift adds to a selection.
  Click(Viewport(), At(70, 30));
  EXPECT_TRUE(D().Selection().empty());
  Click(Viewport(), At(15, 15));
  Click(Viewport(), At(20, 45), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(D().Selection(), (std::vector<int32_t>{0, 1}));
  // A frame drawn from the free label round both selects them; one round
  // the barcode alone selects it.
  Click(Viewport(), At(70, 30));
  // The drag must begin on free label: the text now starts at 7 and 6 mm, so 5 and 3 is just
  // outside it. A start inside would move the object instead.
  Drag(Viewport(), At(5, 3), Viewport(), At(60, 60));
  EXPECT_EQ(D().Selection(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(F().InsertFrame().isNull());
  // Drawn from right to left and upwards, so the frame has to work in that direction too. It spans
  // 40 to 70 mm while the barcode starts at 12, which shows that overlapping an object is enough
  // to select it.
  Drag(Viewport(), At(70, 50), Viewport(), At(40, 45));
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{1});
  Click(Viewport(), At(15, 15));
  Click(Viewport(), At(20, 45), Qt::LeftButton, Qt::ShiftModifier);
  Click(ButtonOf(W.get(), F().ActionDelete));
  EXPECT_TRUE(Objects().empty());
}

TEST_F(FormDesigner, FormatBarsKeysAndTheViewMenuActOnTheSelection) {
  Place({Text("Memo1", "[Длина]", 5 * UnitsPerMm, 5 * UnitsPerMm)});
  // Finds a button by its action's caption within one bar. The result is null when no action has
  // that text, and callers use it unchecked.
  auto button = [this](QToolBar* bar, const std::string& text) {
    for (QAction* a : bar->actions())
      if (a->text().toStdString() == text) return ButtonOf(W.get(), a);
    // The cast gives this return the same type as the one above, which a lambda without a declared
    // return type needs.
    return static_cast<QToolButton*>(nullptr);
  };
  EXPECT_FALSE(button(F().TextBar, "Ж")->isEnabled()) << "nothing selected";
  Click(Viewport(), At(10, 8));
  Click(button(F().TextBar, "Ж"));
  EXPECT_EQ(Objects()[0].FontStyle, 1);
  EXPECT_TRUE(button(F().TextBar, "Ж")->isChecked());
  Click(button(F().AlignBar, "Центр"));
  EXPECT_EQ(Objects()[0].HAlign, THAlign::haCenter);
  Click(button(F().AlignBar, "Низ"));
  EXPECT_EQ(Objects()[0].VAlign, TVAlign::vaBottom);
  Click(button(F().FrameBar, "Вся рамка"));
  // The whole-frame button sets all four sides; the click on the next one then takes just the top
  // side out again.
  EXPECT_EQ(Objects()[0].Frame.Typ, ftLeft | ftRight | ftTop | ftBottom);
  Click(button(F().FrameBar, "В"));
  EXPECT_EQ(Objects()[0].Frame.Typ, ftLeft | ftRight | ftBottom);
  ChooseFromCombo(F().FrameWidth, 3); // "2"
  EXPECT_DOUBLE_EQ(Objects()[0].Frame.Width, 2);
  ChooseFromCombo(F().FontSize, 6); // "12"
  // 12 points at 96 pixels per inch are 12 x 96 / 72 = 16 pixels, and the height is kept negative.
  EXPECT_EQ(Objects()[0].FontHeight, -16);
  EXPECT_TRUE(D().Modified());

  // Ctrl+C and Ctrl+V in the workspace: a copy a grid step away, with the
  // frame and its conditions.
  Objects()[0].FrameConditions.Add("[Длина] > 500", 1.5);
  // Key tries the shortcut map first and sends a plain key press only when no shortcut takes it,
  // so the test holds whichever way the workspace handles copying.
  Key(F().Workspace(), Qt::Key_C, Qt::ControlModifier);
  Key(F().Workspace(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Objects().size(), 2u);
  EXPECT_EQ(Objects()[1].Name, "Memo2");
  // 5 mm plus one grid step of 1 mm.
  EXPECT_NEAR(Objects()[1].Left, 6 * UnitsPerMm, 1e-6);
  EXPECT_EQ(Objects()[1].Frame.Typ, Objects()[0].Frame.Typ);
  EXPECT_EQ(Objects()[1].FrameConditions, Objects()[0].FrameConditions);
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{1});

  // "Вид" shows and hides the designer's bars and its inspector.
  const QList<QAction*> view = W->MenuView->actions();
  // The four bars come first, in the order of the array below, and the inspector last. The
  // positions are used as indexes, so a new entry must be fitted in here.
  ASSERT_EQ(view.size(), 5);
  QToolBar* bars[] = {F().StandardBar, F().TextBar, F().AlignBar, F().FrameBar};
  for (int i = 0; i < 4; ++i) {
    // Triggered twice: the first hides the bar, the second brings it back, so that each bar is
    // checked with the others in place.
    view[i]->trigger();
    EXPECT_FALSE(bars[i]->isVisible()) << view[i]->text().toStdString();
    view[i]->trigger();
    EXPECT_TRUE(bars[i]->isVisible()) << view[i]->text().toStdString();
  }
  view[4]->trigger();
  EXPECT_FALSE(F().InspectorPanel->isVisible());
}

TEST_F(FormDesigner, TheEditorSubmenuConvertsTextsAndBarcodes) {
  const TReportObject shape = Square("Shape1", 50 * UnitsPerMm, 50 * UnitsPerMm);
  Place({Text("Memo1", "[Номер заказа]", 5 * UnitsPerMm, 5 * UnitsPerMm), shape});
  auto openMenu = [&](QPoint at) {
    // An open popup takes the mouse for itself, so the press below would never reach the
    // workspace.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a chosen item closes its menus";
    Send(Viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // The platform asks for the context menu after the press.
    QMenu* menu = F().ContextMenu();
    EXPECT_TRUE(menu && menu->isVisible());
    // The menu is open by now and gets the release of the same right click. It must stay open and
    // choose nothing.
    Send(menu, QEvent::MouseButtonRelease, menu->mapFromGlobal(Viewport()->mapToGlobal(at)), Qt::RightButton,
         Qt::NoButton);
    return menu;
  };
  // Asks for a submenu as well as the caption, so a plain item with the same text would not match.
  auto editorOf = [](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->menu() && a->text().toStdString() == EditorMenuCaption) return a;
    return static_cast<QAction*>(nullptr);
  };
  auto captions = [](QMenu* m) {
    std::vector<std::string> c;
    for (QAction* a : m->actions())
      c.push_back(a->text().toStdString());
    return c;
  };
  // The pointer onto "Редактор", the right arrow opens it, a click on the
  // item.
  auto choose = [&](QMenu* menu, QAction* sub, const std::string& name) {
    ASSERT_TRUE(menu->isVisible());
    Send(menu, QEvent::MouseMove, menu->actionGeometry(sub).center(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(menu->activeAction(), sub);
    Key(menu, Qt::Key_Right);
    QMenu* items = sub->menu();
    ASSERT_TRUE(items->isVisible());
    // Looked up by object name and not by caption, and only among the children of the submenu.
    QAction* target = items->findChild<QAction*>(QString::fromStdString(name));
    ASSERT_TRUE(target);
    Click(items, items->actionGeometry(target).center());
  };

  QMenu* menu = openMenu(At(10, 8));
  ASSERT_TRUE(menu);
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{0}) << "a right click selects the object under it";
  QAction* editor = editorOf(menu);
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(captions(editor->menu()),
            (std::vector<std::string>{ConvertToBarcodeCaption, "Переносить по словам", "Автоширина"}));
  // Index 1 is the word wrap item, in the order just checked; a new text object has it switched
  // on.
  EXPECT_TRUE(editor->menu()->actions()[1]->isChecked());
  choose(menu, editor, ConvertToBarcodeName);
  ASSERT_EQ(Objects()[0].Kind, TObjectKind::okBarcode);
  // The brackets are dropped on the way to a barcode, and the name must still count as used
  // without them. The conversion back to a text puts them on again.
  EXPECT_EQ(Objects()[0].Expression, "Номер заказа");
  EXPECT_EQ(Objects()[0].Text, "000000");
  EXPECT_NEAR(Objects()[0].Left, 5 * UnitsPerMm, 1e-9);
  EXPECT_TRUE(ItemFont(F().ParamList, "Номер заказа").strikeOut());
  EXPECT_TRUE(D().Modified());

  // The same point hits the object again because the conversion kept its left top corner. Menu and
  // submenu are fetched anew, as their items depend on the kind of object.
  menu = openMenu(At(10, 8));
  editor = editorOf(menu);
  EXPECT_EQ(captions(editor->menu()),
            (std::vector<std::string>{ConvertToTextCaption, "Показывать текст", "Контрольная сумма"}));
  choose(menu, editor, ConvertToTextName);
  ASSERT_EQ(Objects()[0].Kind, TObjectKind::okText);
  EXPECT_EQ(Objects()[0].Text, "[Номер заказа]");

  menu = openMenu(At(60, 60));
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{1});
  // The submenu's entry is still in the menu but hidden, so it is found and asked for its
  // visibility.
  EXPECT_FALSE(editorOf(menu)->isVisible()) << "a shape offers no items";
  // Nothing was chosen that would close the menu, so it is closed here.
  menu->close();
}

TEST_F(FormDesigner, TheInspectorEditsTheSelectedObject) {
  Place({Text("Memo1", "[Длина]", 5 * UnitsPerMm, 5 * UnitsPerMm)});
  QTableView* view = F().Inspector;
  // The label page first.
  EXPECT_EQ(view->model()->index(0, 0).data().toString().toStdString(), "Фоновый рисунок");
  Click(Viewport(), At(10, 8));
  EXPECT_EQ(view->model()->index(0, 0).data().toString().toStdString(), "Имя");
  EXPECT_EQ(view->model()->index(1, 0).data().toString().toStdString(), "Текст");
  EXPECT_EQ(view->model()->index(1, 1).data().toString().toStdString(), "[Длина]");
  // Cleared so that the check after the edit can only be met by the edit itself.
  D().SetModified(false);
  DoubleClick(view->viewport(), RowPoint(view, 1, 1));
  QWidget* editor = QApplication::focusWidget();
  // Without an open cell editor the focus would still be on the table, and the keys below would go
  // there.
  ASSERT_TRUE(editor && editor != view);
  // Selects the old value first, so that the typed text replaces it and is not added to it.
  Key(editor, Qt::Key_A, Qt::ControlModifier);
  Type(editor, "[Ширина]");
  Key(editor, Qt::Key_Return);
  EXPECT_EQ(Objects()[0].Text, "[Ширина]");
  EXPECT_TRUE(D().Modified());
  EXPECT_FALSE(ItemFont(F().ParamList, "Длина").strikeOut());
  // A check box: "Переносить по словам".
  const int wrap = F().InspectorRow("WordWrap");
  ASSERT_GE(wrap, 0);
  EXPECT_TRUE(Objects()[0].WordWrap);
  const QRect cell = view->visualRect(view->model()->index(wrap, 1));
  // Near the left edge, where the check box is drawn; the centre of a wide cell would miss it.
  Click(view->viewport(), QPoint(cell.left() + 10, cell.center().y()));
  EXPECT_FALSE(Objects()[0].WordWrap);
  // A list of values: "По горизонтали" from haLeft one down.
  const int align = F().InspectorRow("HAlign");
  EXPECT_EQ(view->model()->index(align, 0).data().toString().toStdString(), "По горизонтали");
  DoubleClick(view->viewport(), RowPoint(view, align, 1));
  auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->count(), 4);
  Key(box, Qt::Key_Down);
  Key(box, Qt::Key_Return);
  // One step down from haLeft is haRight here, so the list does not go left, centre, right.
  EXPECT_EQ(Objects()[0].HAlign, THAlign::haRight);
  // A value that does not suit is refused with a message.
  orv::test::TNotingPresenter dialogs;
  const int x = F().InspectorRow("Left");
  DoubleClick(view->viewport(), RowPoint(view, x, 1));
  editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && editor != view);
  Key(editor, Qt::Key_A, Qt::ControlModifier);
  Type(editor, "abc");
  Key(editor, Qt::Key_Return);
  QApplication::processEvents(); // the message comes once the editor has closed
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  // The message uses the caption X, while the row is looked up under the property name Left.
  EXPECT_EQ(dialogs.Shown[0], "Недопустимое значение свойства X: abc");
  EXPECT_NEAR(Objects()[0].Left, 5 * UnitsPerMm, 1e-9);
}

TEST_F(FormDesigner, ADoubleClickOnATextOpensItsEditor) {
  const TReportObject shape = Square("Shape1", 50 * UnitsPerMm, 50 * UnitsPerMm);
  Place({Text("Memo1", "[Длина]", 5 * UnitsPerMm, 5 * UnitsPerMm), shape});
  bool ran = false;
  // Has to be set up before the double click: a modal dialog keeps that call from returning, so
  // the step runs from a timer inside the dialog's own event loop. The step must close the dialog,
  // or the test would hang.
  WhenModal<TfrxMemoEditorForm>(
      [](TfrxMemoEditorForm& d) {
        EXPECT_EQ(d.Memo->toPlainText().toStdString(), "[Длина]");
        d.Memo->setFocus();
        Key(d.Memo, Qt::Key_A, Qt::ControlModifier);
        Type(d.Memo, "[Артикул]");
        // Adds the empty row whose two cells, condition and width, are filled in next.
        d.AddConditionCommand();
        d.Grid->item(0, 0)->setText("[Длина] > 500");
        d.Grid->item(0, 1)->setText("1.5");
        Click(d.ButtonOK);
      },
      &ran);
  DoubleClick(Viewport(), At(10, 8));
  // Shows that the dialog did come. Otherwise the polling just gives up after 200 looks, and the
  // checks inside the step would be skipped without a word.
  EXPECT_TRUE(ran);
  EXPECT_EQ(Objects()[0].Text, "[Артикул]");
  EXPECT_EQ(Objects()[0].FrameConditions.ToString(), "[Длина] > 500=/1.5;");
  EXPECT_TRUE(D().Modified());
  EXPECT_TRUE(ItemFont(F().ParamList, "Артикул").strikeOut());
  EXPECT_FALSE(ItemFont(F().ParamList, "Длина").strikeOut()) << "a condition is no use of a name";
  // Cancel changes nothing; a shape has no text editor.
  D().SetModified(false);
  ran = false;
  WhenModal<TfrxMemoEditorForm>([](TfrxMemoEditorForm& d) { Click(d.ButtonCancel); }, &ran);
  DoubleClick(Viewport(), At(10, 8));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(D().Modified());
  int edits = 0;
  // Takes the place of the real editor and counts calls. Were a shape to ask for an editor, the
  // test would fail on the count and not hang on a dialog nobody closes.
  F().OnEditText = [&edits](TReportObject&, QWidget*) { return ++edits, true; };
  DoubleClick(Viewport(), At(60, 60));
  EXPECT_EQ(edits, 0);
  // The double click still selects the shape, which also proves that it hit the shape and not free
  // label.
  EXPECT_EQ(D().Selection(), std::vector<int32_t>{1});
}

TEST_F(FormDesigner, ADoubleClickOnAPictureTakesAnImageFile) {
  const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/tavlo_designer_forms/";
  fs::create_directories(dir);
  const std::string png = dir + "picture.png", bad = dir + "picture.txt";
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(png)));
  { std::ofstream(bad) << "no image"; }
  Click(ButtonOf(W.get(), F().ActionInsert[2]));
  Click(Viewport(), At(10, 10));
  ASSERT_EQ(Objects().size(), 1u);
  ASSERT_EQ(Objects()[0].Kind, TObjectKind::okPicture);
  D().SetModified(false);
  // Captured by reference below, so a later assignment changes what the next file question
  // answers.
  std::string chosen = bad;
  F().AskPictureFile = [&chosen] { return chosen; };
  {
    // Lives only in this block, so its record of messages covers just the attempt with the
    // unreadable file.
    orv::test::TNotingPresenter dialogs;
    DoubleClick(Viewport(), At(12, 12));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0], "Не удалось прочитать рисунок " + bad);
  }
  EXPECT_TRUE(Objects()[0].Picture.empty());
  EXPECT_FALSE(D().Modified());
  chosen = png;
  DoubleClick(Viewport(), At(12, 12));
  const auto size = fs::file_size(png);
  // The picture is as long as the file: it holds the PNG's bytes, not the decoded 8 x 6 pixels.
  EXPECT_EQ(Objects()[0].Picture.size(), size);
  EXPECT_TRUE(D().Modified());
  EXPECT_EQ(F().Inspector->model()->index(F().InspectorRow("Picture"), 1).data().toString().toStdString(),
            "(изображение)");
  chosen.clear();
  DoubleClick(Viewport(), At(12, 12));
  EXPECT_EQ(Objects()[0].Picture.size(), size) << "no file chosen: the picture stays";
}

TEST_F(FormDesigner, KeysGoToTheDesignerWhenItsPageIsShown) {
  Place({Text("Memo1", "[Длина]", 5 * UnitsPerMm, 5 * UnitsPerMm)});
  D().Select({0});
  Click(ButtonOf(W.get(), W->ActionPageData));
  // Moves the focus to the data grid, so that it has to come back when the template page is shown.
  ClickRow(W->Grid, 0);
  Click(ButtonOf(W.get(), W->ActionPageTemplate));
  ASSERT_TRUE(QApplication::focusWidget());
  // Sent to whatever has the focus, not to the workspace by name: the object vanishes only if the
  // page change handed the focus to the designer.
  Key(QApplication::focusWidget(), Qt::Key_Delete);
  EXPECT_TRUE(Objects().empty());
}

// Does without the fixture because the settings file must exist before the window opens, and the
// fixture opens its window as it is constructed.
TEST(FormDesignerSettings, TheChoicesOfTheSettingsAreTheDesignersAtTheStart) {
  TWindowFolders folders;
  {
    std::ofstream(folders.Settings() + "TavloSettings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Documents><DesignParam><ScaleIndex>0</ScaleIndex>"
           "<GridStepIndex>4</GridStepIndex></DesignParam></Documents>";
  }
  auto w = folders.Open();
  TFormDesigner& f = *w->LabelSide()->Designer();
  EXPECT_EQ(f.GridStep->currentText().toStdString(), "5 мм");
  EXPECT_EQ(f.ScaleBox->currentText().toStdString(), "100%");
  // A new template must take over the choices as well, not only the combo boxes.
  w->LabelSide()->NewTemplate(false);
  EXPECT_NEAR(f.Designer().Grid(), 5 * UnitsPerMm, 1e-9);
  EXPECT_DOUBLE_EQ(f.Designer().Scale(), 1);
}

TEST_F(FormDesigner, TheDesignersButtonsRunTheTemplateCommands) {
  const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/tavlo_designer_forms/";
  fs::create_directories(dir);
  const std::string file = dir + "buttons.tv";
  // Removes what an earlier run left, so that the file's existence proves this save.
  fs::remove(file);
  // The ampersand and the angle brackets must be escaped in the XML, and the reopened template
  // must give the same text back.
  Place({Text("Memo1", "[Длина] & <мм>", 5 * UnitsPerMm, 5 * UnitsPerMm)});
  // Both questions for a file are answered with the same path, so no file dialog opens and the
  // template saved is the one read again.
  Side().AskSaveTemplate = [file] { return file; };
  Side().AskOpenTemplate = [file] { return file; };
  Click(ButtonOf(W.get(), F().ActionSave));
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
  EXPECT_FALSE(D().Modified());
  {
    // Answers every question with No. That refuses the standard parameters only: the new template
    // is made all the same, and the objects are gone.
    orv::test::TNotingPresenter no(mrNo);
    Click(ButtonOf(W.get(), F().ActionNew));
    ASSERT_EQ(no.Shown.size(), 1u);
    EXPECT_EQ(no.Shown[0], "Загрузить стандартные параметры Раскроя?");
  }
  EXPECT_TRUE(Objects().empty());
  Click(ButtonOf(W.get(), F().ActionOpen));
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0].Text, "[Длина] & <мм>");
  EXPECT_EQ(W->Main().ShablonFile(), file);
  EXPECT_TRUE(ItemFont(F().ParamList, "Длина").strikeOut());
  Click(ButtonOf(W.get(), F().ActionPreview));
  ASSERT_TRUE(Side().Preview());
  EXPECT_TRUE(Side().Preview()->isVisible());
  Side().Preview()->close();
}

} // namespace
} // namespace orv::tavlo
