// The text object's editor as a user meets it: the conditions grid filled
// from the object, rows added, typed, deleted and marked, the text page,
// and what OK and Cancel give the object.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

#include "TavloDialogsSupport.h"
#include "tavlo/forms/FormMemoEditor.h"

namespace orv::tavlo {
namespace {

using namespace orv::tavlo::test;
using V = std::vector<std::string>;

TReportObject Memo() {
  TReportObject o;
  o.Name = "Memo1";
  o.Text = "Длина:\r\n[Длина]";
  // Each condition is written as its text, then =/, then the width and a semicolon. The three
  // widths are a plain number, one that is no number, and one with more decimals than the grid
  // shows.
  o.FrameConditions.FromString("[Длина] > 500=/1.5;x=/abc;[Кол-во] > 1=/0.756;");
  return o;
}

// Opens the cell's editor by F2, types over its text and commits by Enter.
void TypeInCell(QTableWidget* grid, int row, int column, const std::string& text) {
  ClickRow(grid, row, column);
  Key(grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, grid) << "the cell's editor has the focus";
  Key(editor, Qt::Key_A, Qt::ControlModifier);
  Key(editor, Qt::Key_Delete);
  Type(editor, text);
  Key(editor, Qt::Key_Return);
}

TEST(TavloMemoEditor, ConditionsAddedTypedAndRetypedReachTheObjectOnOk) {
  orv::test::WidgetApp();
  TReportObject o = Memo();
  bool ran = false;
  WhenModal<TfrxMemoEditorForm>(
      [](TfrxMemoEditorForm& d) {
        EXPECT_EQ(d.Pages->tabText(1).toStdString(), "Условное форматирование рамки");
        d.Pages->setCurrentIndex(1);
        QTableWidget* g = d.Grid;
        EXPECT_EQ(g->horizontalHeaderItem(0)->text().toStdString(), "Условие");
        EXPECT_EQ(g->horizontalHeaderItem(1)->text().toStdString(), "Толщина");
        EXPECT_EQ(ColumnTexts(g, 0), (V{"[Длина] > 500", "x", "[Кол-во] > 1"}));
        // What the cells show.
        auto shown = [g] {
          // The cell keeps the full number and the delegate only formats it, so the display text
          // is asked of the delegate: 0.756 is shown as 0.76, and the width abc as 0.
          const auto* delegate = static_cast<QStyledItemDelegate*>(g->itemDelegateForColumn(1));
          V texts;
          for (int r = 0; r < g->rowCount(); ++r)
            texts.push_back(delegate->displayText(g->item(r, 1)->data(Qt::EditRole), QLocale()).toStdString());
          return texts;
        };
        EXPECT_EQ(shown(), (V{"1.5", "0", "0.76"})) << "shown as ######0.##";

        Click(d.ButtonAdd);
        ASSERT_EQ(g->rowCount(), 4);
        EXPECT_EQ(g->currentRow(), 3);
        TypeInCell(g, 3, 0, "[Ширина] > 0,5");
        Click(d.ButtonAdd); // left without a condition
        TypeInCell(g, 4, 1, "3");
        // With the letter refused, 2,5 remains, and the comma is read as the decimal sign, giving
        // 2.5. In a condition, as in row 3 above, the comma is ordinary text and stays.
        TypeInCell(g, 0, 1, "2x,5"); // the letter is refused
        EXPECT_EQ(shown(), (V{"2.5", "0", "0.76", "", "3"}));
        Click(d.ButtonOK);
      },
      &ran);
  EXPECT_TRUE(TfrxMemoEditorForm::EditMemo(o));
  EXPECT_TRUE(ran);
  TFrameConditionList want;
  // The unreadable width is held as the number 0 with its text abc beside it, and ToString writes
  // the number. Row 4 is dropped in spite of its width 3, because it has no condition.
  want.Items = {{"[Длина] > 500", 2.5, {}}, {"x", 0, "abc"}, {"[Кол-во] > 1", 0.756, {}}, {"[Ширина] > 0,5", 1, {}}};
  EXPECT_EQ(o.FrameConditions, want) << "no row without a condition, an empty width is 1, 0.756 is kept whole";
  EXPECT_EQ(o.FrameConditions.ToString(), "[Длина] > 500=/2.5;x=/0;[Кол-во] > 1=/0.756;[Ширина] > 0,5=/1;");
  EXPECT_EQ(o.Text, "Длина:\r\n[Длина]") << "an untouched text stays as it was";
}

TEST(TavloMemoEditor, AWidthThatWasNoNumberIsMarkedUntilTypedAgain) {
  orv::test::WidgetApp();
  const TReportObject o = Memo();
  // Built directly instead of through EditMemo, so the window is not modal, and the test can look
  // at it between steps and call ApplyTo itself.
  TfrxMemoEditorForm d(o);
  d.show();
  d.Pages->setCurrentIndex(1);
  QTableWidget* g = d.Grid;
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_FALSE(d.RowMarked(0));
  ASSERT_TRUE(d.RowMarked(1));
  EXPECT_FALSE(d.RowMarked(2));
  // The mark covers both cells of the row, colour and hint alike, while a good row has an empty
  // hint.
  for (int column = 0; column < 2; ++column) {
    EXPECT_EQ(g->item(1, column)->background().color(), QColor(255, 190, 190));
    EXPECT_NE(g->item(1, column)->toolTip().toStdString().find("«abc» не является числом"), std::string::npos);
    EXPECT_EQ(g->item(0, column)->toolTip().toStdString(), "");
  }
  TypeInCell(g, 1, 0, "[Сорт] = 'A'");
  EXPECT_TRUE(d.RowMarked(1)) << "a new condition leaves the width as bad as it was";
  TypeInCell(g, 1, 1, "0,5");
  EXPECT_FALSE(d.RowMarked(1));
  EXPECT_EQ(g->item(1, 1)->toolTip().toStdString(), "");
  // The background is removed altogether, not painted white, so the cell goes back to the grid's
  // own colours.
  EXPECT_EQ(g->item(1, 0)->data(Qt::BackgroundRole).isValid(), false);
  TReportObject out = o;
  d.ApplyTo(out);
  // The width typed as 0,5 is written with a point, and the two rows that were not touched keep
  // their text exactly.
  EXPECT_EQ(out.FrameConditions.ToString(), "[Длина] > 500=/1.5;[Сорт] = 'A'=/0.5;[Кол-во] > 1=/0.756;");
  EXPECT_FALSE(out.FrameConditions.Items[1].BadWidth);
}

TEST(TavloMemoEditor, DeletedRowsAndATypedTextAndCancel) {
  orv::test::WidgetApp();
  TReportObject o = Memo();
  WhenModal<TfrxMemoEditorForm>([](TfrxMemoEditorForm& d) {
    d.Pages->setCurrentIndex(1);
    ClickRow(d.Grid, 1);
    Click(d.ButtonDelete);
    // Row 2 moves up to row 1 and becomes the current one, so the next click deletes it without a
    // new selection.
    EXPECT_EQ(ColumnTexts(d.Grid, 0), (V{"[Длина] > 500", "[Кол-во] > 1"}));
    Click(d.ButtonDelete); // the row that took its place
    EXPECT_EQ(ColumnTexts(d.Grid, 0), (V{"[Длина] > 500"}));
    d.Pages->setCurrentIndex(0);
    Click(d.Memo);
    Key(d.Memo, Qt::Key_A, Qt::ControlModifier);
    Key(d.Memo, Qt::Key_Delete);
    Type(d.Memo, "Ширина:");
    Key(d.Memo, Qt::Key_Return);
    Type(d.Memo, "[Ширина]");
    Click(d.ButtonCancel);
  });
  EXPECT_FALSE(TfrxMemoEditorForm::EditMemo(o));
  // Memo() builds a fresh object each time, so it serves as the untouched original: Cancel has
  // dropped both the deletions and the typed text.
  EXPECT_EQ(o.Text, Memo().Text);
  EXPECT_EQ(o.FrameConditions, Memo().FrameConditions);

  // The second round starts again from three rows, since Cancel left the object alone; three
  // clicks empty the grid, and a fourth must do no harm.
  WhenModal<TfrxMemoEditorForm>([](TfrxMemoEditorForm& d) {
    d.Pages->setCurrentIndex(1);
    ClickRow(d.Grid, 0);
    for (int i = 0; i < 3; ++i)
      Click(d.ButtonDelete);
    Click(d.ButtonDelete); // nothing left to delete
    EXPECT_EQ(d.Grid->rowCount(), 0);
    d.Pages->setCurrentIndex(0);
    Click(d.Memo);
    Key(d.Memo, Qt::Key_A, Qt::ControlModifier);
    Key(d.Memo, Qt::Key_Delete);
    Type(d.Memo, "Ширина:");
    Key(d.Memo, Qt::Key_Return);
    Type(d.Memo, "[Ширина]");
    Click(d.ButtonOK);
  });
  EXPECT_TRUE(TfrxMemoEditorForm::EditMemo(o));
  // The line break typed with Return is stored as CR LF, the same form the object's text had
  // before.
  EXPECT_EQ(o.Text, "Ширина:\r\n[Ширина]");
  EXPECT_TRUE(o.FrameConditions.Empty());
  EXPECT_EQ(o.FrameConditions.ToString(), "");
}

} // namespace
} // namespace orv::tavlo
