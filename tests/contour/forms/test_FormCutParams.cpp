/*
 * Tests the dialog that edits and picks groove sets, from direct calls on the form up to typing
 * and clicking like a user. The form works on its own copy of a TCutDocument, in CutList, and
 * shows the sets of one kind at a time. ChooseCut and ChooseCutBox run it through the replaceable
 * Execute, and an accepted result is written back to the document. Other tests build a form
 * themselves. Grid editors open and close through posted events and deferred deletion, which the
 * later tests drain before looking at the grid again.
 */
#include "contour/forms/FormCutParams.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/MessageDialogs.h"

namespace orv {
namespace {

using TRecordingPresenter = test::TNotingPresenter;

// Sets just these fields; the others keep what TCutDocument::Add gives them. The numbers come in
// the order width, depth, offset.
TCutParams& AddCut(TCutDocument& doc, TCutType kind, const std::string& name, double w, double d, double o) {
  TCutParams& c = doc.Add();
  c.FCutType = kind;
  c.FName = name;
  c.FSign = name.substr(0, 1);
  c.FWidth = w;
  c.FDepth = d;
  c.FOffset = o;
  return c;
}

class CutFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::WidgetApp();
    // The quarter is item 0 and the rectangles are items 1 and 2, so with rectangles shown grid
    // row 0 is item 1 and row 1 is item 2.
    AddCut(Doc, ctQuarter, "Четверть", 10, 8, 0);
    AddCut(Doc, ctRectangle, "Паз дна", 4, 8, 12);
    AddCut(Doc, ctRectangle, "Паз направляющих", 16, 10, 20);
    // Execute is static and shared by all forms. TearDown puts it back even when an assertion ends
    // a test early.
    OldExecute = TFrmCutParams::Execute;
  }
  void TearDown() override { TFrmCutParams::Execute = OldExecute; }
  TCutDocument Doc;
  std::function<int(TFrmCutParams&)> OldExecute;
};

TEST_F(CutFormTest, BoxGroovesOfferOnlyRectanglesAndReturnTheCallersSet) {
  std::vector<TCutType> offered;
  bool paths = true;
  size_t shown = 0;
  // Runs in place of showing the dialog: the lambda plays the user, and what it returns is taken
  // as the dialog's result.
  TFrmCutParams::Execute = [&](TFrmCutParams& form) {
    offered = form.OfferedKinds();
    paths = form.PathChoiceShown();
    shown = form.ActiveCuts().size();
    // Row 1 of the two rectangles, so the answer has to be item 2 of the document.
    form.VTCutList->setCurrentCell(1, 0);
    return int(QDialog::Accepted);
  };
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(Doc);
  EXPECT_EQ(offered, std::vector<TCutType>{ctRectangle});
  EXPECT_FALSE(paths);
  EXPECT_EQ(shown, 2U);
  ASSERT_NE(chosen, nullptr);
  // The pointer leads into the caller's document and not into the form's copy.
  EXPECT_EQ(chosen, &Doc.Items(2));
  EXPECT_EQ(chosen->FName, "Паз направляющих");
  EXPECT_EQ(chosen->FCutType, ctRectangle);
}

TEST_F(CutFormTest, OkWithAnEmptyVisibleCellIsRefused) {
  TRecordingPresenter presenter;
  TFrmCutParams::Execute = [&](TFrmCutParams& form) {
    form.ShowKind(ctQuarter); // not offered: stays on rectangles
    form.AddCut();            // a new rectangle set with empty cells
    // Called directly, as OK would do. The refusal shows one message and leaves the result
    // unaccepted.
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(presenter.Shown, std::vector<std::string>{"Введите все параметры пазов"});
    return int(QDialog::Rejected);
  };
  EXPECT_EQ(TFrmCutParams::ChooseCutBox(Doc), nullptr);
  EXPECT_EQ(Doc.Count(), 3); // Cancel changes nothing
}

// An offset of 0 (a groove at the edge) is shown and passes OK; a width of
// 0 shows as an empty cell and blocks it.
TEST_F(CutFormTest, AZeroOffsetIsShownAndAZeroWidthBlocksOk) {
  TRecordingPresenter presenter;
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  form.ShowKind(ctRectangle);
  // Item 1 is row 0 here, as the quarter is not shown. The field is written past the grid, so
  // Refresh has to bring it into the cells.
  form.CutList().Items(1).FOffset = 0;
  form.Refresh();
  EXPECT_EQ(form.VTCutList->item(0, cttOffset)->text(), "0");
  EXPECT_TRUE(form.CheckAll());
  form.CutList().Items(1).FWidth = 0;
  form.Refresh();
  EXPECT_EQ(form.VTCutList->item(0, cttWidth)->text(), "");
  EXPECT_FALSE(form.CheckAll());
  form.accept();
  EXPECT_EQ(presenter.Shown.size(), 1U);
  // The quarter kind hides Offset: its set with offset 0 passes.
  form.ShowKind(ctQuarter);
  // Item 1 still has the width 0, but CheckAll looks at the kind that is shown, and the visible
  // cells of the quarter are filled.
  EXPECT_TRUE(form.VTCutList->isColumnHidden(cttOffset));
  EXPECT_TRUE(form.CheckAll());
}

TEST_F(CutFormTest, NumberCellsTakeFormulasAndKeepTheOldValueOtherwise) {
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  form.ShowKind(ctRectangle);
  QAbstractItemDelegate* delegate = form.VTCutList->itemDelegate();
  QModelIndex index = form.VTCutList->model()->index(0, cttWidth);
  QStyleOptionViewItem option;
  // The editor is made through the delegate and not opened in the grid, so the test owns it and
  // commits by calling setModelData itself.
  std::unique_ptr<QWidget> editor(delegate->createEditor(form.VTCutList->viewport(), option, index));
  // The cast is unchecked and relies on this delegate making a TCutCellEditor for the cell.
  auto* cell = static_cast<TCutCellEditor*>(editor.get());
  // The text is evaluated as a formula: 2*5 gives 10, which is stored in the set and shown in the
  // cell. Text that cannot be evaluated leaves the 10 in place.
  cell->Edit->setText("2*5");
  delegate->setModelData(editor.get(), form.VTCutList->model(), index);
  EXPECT_EQ(form.ActiveCuts()[0]->FWidth, 10);
  EXPECT_EQ(form.VTCutList->item(0, cttWidth)->text(), "10");
  cell->Edit->setText("abc");
  delegate->setModelData(editor.get(), form.VTCutList->model(), index);
  EXPECT_EQ(form.ActiveCuts()[0]->FWidth, 10);
  // An empty name is not stored.
  TFrmCutParams::StoreCell(*form.ActiveCuts()[0], cttName, "");
  EXPECT_EQ(form.ActiveCuts()[0]->FName, "Паз дна");
}

TEST_F(CutFormTest, ABaseNameTheDocumentHasIsRefused) {
  TRecordingPresenter presenter;
  auto oldName = TFrmCutParams::CutNameFromBase;
  auto oldReachable = TFrmCutParams::CutBaseReachable;
  // The editor built below takes its read-only state from this hook, which is put back right after
  // that check.
  TFrmCutParams::CutBaseReachable = [] { return true; };
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  TCutCellEditor editor(&form, cttName, nullptr);
  EXPECT_TRUE(editor.Edit->isReadOnly()); // the name comes from the base
  TFrmCutParams::CutBaseReachable = oldReachable;
  editor.Edit->setText("Новый");
  // Answers in place of the base. This name is already in the list, so the click shows a message
  // and the edit keeps its text; the second name is free and goes into the edit.
  TFrmCutParams::CutNameFromBase = [] { return std::string("Паз дна"); };
  editor.ButtonClick();
  EXPECT_EQ(editor.Edit->text().toStdString(), "Новый");
  EXPECT_EQ(presenter.Shown, std::vector<std::string>{"Паз с таким названием уже существует"});
  TFrmCutParams::CutNameFromBase = [] { return std::string("Паз полки"); };
  editor.ButtonClick();
  EXPECT_EQ(editor.Edit->text().toStdString(), "Паз полки");
  TFrmCutParams::CutNameFromBase = oldName;
}

TEST_F(CutFormTest, CancelChangesNothingAndOkWritesBack) {
  TFrmCutParams::Execute = [](TFrmCutParams& form) {
    form.CutList().Items(1).FWidth = 99;
    return int(QDialog::Rejected);
  };
  EXPECT_EQ(TFrmCutParams::ChooseCutBox(Doc), nullptr);
  // The 99 went into the form's copy, so the document keeps its 4.
  EXPECT_EQ(Doc.Items(1).FWidth, 4);
  TFrmCutParams::Execute = [](TFrmCutParams& form) {
    form.CutList().Items(1).FWidth = 99;
    return int(QDialog::Accepted);
  };
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(Doc);
  // The test selects no row, and the first rectangle is what comes back.
  ASSERT_EQ(chosen, &Doc.Items(1));
  EXPECT_EQ(Doc.Items(1).FWidth, 99);
}

TEST_F(CutFormTest, PathModesFollowTheKindAndDeletingAllDisablesOk) {
  // The form itself ends up in another mode, so the last check shows that Cancel leaves the
  // caller's variable alone.
  TCutTrajectoryMode mode = ctmFreeForm;
  TFrmCutParams::Execute = [](TFrmCutParams& form) {
    form.ShowKind(ctRectangle);
    form.SetPathMode(ctmFreeForm);
    EXPECT_EQ(form.PathModeCount(), 3);
    // A quarter has one path mode fewer. The free form chosen before is not among them, so the
    // mode falls back to ctmContour.
    form.ShowKind(ctQuarter);
    EXPECT_EQ(form.PathModeCount(), 2);
    EXPECT_EQ(form.PathMode(), ctmContour);
    form.VTCutList->selectAll();
    // Deletes the one quarter in view. Two rectangles stay in the list, yet OK is disabled,
    // because the shown kind has no set left to choose.
    form.DeleteSelected();
    EXPECT_FALSE(form.BtnOK->isEnabled());
    EXPECT_FALSE(form.BtnRemove->isEnabled());
    EXPECT_EQ(form.CutList().Count(), 2);
    // ChooseCut offers eight kinds and the path choice, where ChooseCutBox keeps the form to
    // rectangles.
    EXPECT_EQ(form.OfferedKinds().size(), 8U);
    EXPECT_TRUE(form.PathChoiceShown());
    EXPECT_TRUE(form.BtnHelp->isHidden());
    return int(QDialog::Rejected);
  };
  EXPECT_EQ(TFrmCutParams::ChooseCut(Doc, mode), nullptr);
  EXPECT_EQ(mode, ctmFreeForm);
}

} // namespace
} // namespace orv

#include <QKeyEvent>

namespace orv {
namespace {

TEST_F(CutFormTest, TabMovesEditingToTheNextVisibleColumn) {
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  form.ShowKind(ctRectangle);
  // Otherwise moving to a cell could open an editor by itself, and the count at the end would
  // prove nothing about Tab.
  form.VTCutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  form.VTCutList->setCurrentCell(0, cttDepth);
  ASSERT_EQ(form.EditorCount, 0);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  // sendEvent delivers the key at once; processEvents then runs whatever work the key has queued.
  QApplication::sendEvent(form.VTCutList, &tab);
  QApplication::processEvents();
  EXPECT_EQ(form.VTCutList->currentColumn(), cttOffset); // Offset2 to Fragment are hidden
  EXPECT_EQ(form.EditorCount, 1);
}

} // namespace
} // namespace orv

#include <QMouseEvent>

namespace orv {
namespace {

// The open cell editor of the grid (nil when none).
TCutCellEditor* OpenEditor(TFrmCutParams& form) {
  // Cell editors sit deeper than the grid's direct children, and a closed one can linger hidden
  // until its deferred deletion, so hidden ones are passed over.
  for (QWidget* w : form.VTCutList->findChildren<QWidget*>())
    if (auto* editor = dynamic_cast<TCutCellEditor*>(w); editor && !editor->isHidden()) return editor;
  return nullptr;
}

// The warnings Qt writes while the scope lives.
class TQtWarnings {
public:
  TQtWarnings() {
    // The list is shared by all scopes, so the texts of an earlier one are dropped first.
    Seen().clear();
    // Qt takes a plain function pointer here, so the lambda can capture nothing and reaches the
    // list through the static Seen. Messages of all types are kept, and none is passed on to the
    // old handler.
    FOld = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { Seen().push_back(text.toStdString()); });
  }
  ~TQtWarnings() { qInstallMessageHandler(FOld); }
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }

private:
  QtMessageHandler FOld;
};

void MouseDoubleClick(QWidget* w, QPoint at) {
  const QPointF local(at), global(w->mapToGlobal(at));
  // The order in which Qt reports a double click: the second press arrives as MouseButtonDblClick,
  // with a release before and after it.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // This argument tells which buttons are down once the event has happened, so a release reports
    // none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  // Runs the queued work first, then destroys closed editors; processEvents alone can leave
  // objects under deleteLater alive when no event loop is running.
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Adding a set opens its editor; double-clicking a cell of the new row
// (while the editor of the refresh or of the add is open) edits that cell,
// and Qt has nothing to complain about.
TEST_F(CutFormTest, DoubleClickingANewRowEditsItQuietly) {
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  // Large enough to keep the clicked cells in view, since the clicks go to positions taken from
  // visualRect.
  form.resize(900, 700);
  form.show();
  form.ShowKind(ctRectangle);
  QApplication::processEvents();
  // Installed after the form is shown, so messages from showing it do not count.
  TQtWarnings warnings;
  // In the second round the add meets the editor that the first round left open on the width.
  for (int round = 0; round < 2; ++round) {
    form.AddCut();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int last = form.VTCutList->rowCount() - 1;
    EXPECT_EQ(form.EditorCount, 1);
    EXPECT_EQ(form.VTCutList->currentRow(), last);
    for (int column : {cttSign, cttWidth}) {
      const QRect cell = form.VTCutList->visualRect(form.VTCutList->model()->index(last, column));
      MouseDoubleClick(form.VTCutList->viewport(), cell.center());
      EXPECT_EQ(form.VTCutList->currentColumn(), column);
      // Still one: the editor opened by the double click has replaced the one that was open
      // before.
      EXPECT_EQ(form.EditorCount, 1);
    }
  }
  EXPECT_EQ(TQtWarnings::Seen(), std::vector<std::string>{});
}

} // namespace
} // namespace orv

namespace orv {
namespace {

void TypeInto(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // Key code 0 with the character as text: a QLineEdit inserts the text of the event, so
    // Cyrillic letters need no key code.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

// The key can close the editor that w belongs to, and the deferred deletion below then destroys
// it, so w must not be used after the call.
void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While the materials base is not reachable a new set's name is typed in
// its cell; the button still asks the base (which says why it gives none),
// and a typed name another set has is refused.
TEST_F(CutFormTest, ANameIsTypedWhileTheBaseIsNotReachable) {
  // The test depends on the hook in force here reporting the base as out of reach; otherwise the
  // name cell would be read-only.
  ASSERT_FALSE(TFrmCutParams::CutBaseReachable());
  TRecordingPresenter presenter;
  auto oldName = TFrmCutParams::CutNameFromBase;
  int asked = 0;
  // Counts the calls and shows a message like a base that gives no name, so the test sees that the
  // button still asks although typing is allowed.
  TFrmCutParams::CutNameFromBase = [&asked] {
    ++asked;
    TDialogs::ErrBox("База материалов в этой версии программы недоступна");
    return std::string();
  };
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  form.resize(900, 700);
  form.show();
  form.ShowKind(ctRectangle);
  form.AddCut();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* editor = OpenEditor(form);
  ASSERT_NE(editor, nullptr);
  // Adding a set starts the editing at its name.
  ASSERT_EQ(editor->Column, cttName);
  EXPECT_FALSE(editor->Edit->isReadOnly());
  EXPECT_TRUE(editor->Button->isVisibleTo(editor));
  editor->Button->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(presenter.Shown, std::vector<std::string>{"База материалов в этой версии программы недоступна"});
  editor->Edit->clear();
  TypeInto(editor->Edit, QString::fromUtf8("Паз дна 4x8"));
  PressKey(editor->Edit, Qt::Key_Return);
  // The document has two rectangles, so the added set is the third, at index 2.
  ASSERT_EQ(form.ActiveCuts().size(), 3U);
  EXPECT_EQ(form.ActiveCuts()[2]->FName, "Паз дна 4x8");
  EXPECT_EQ(form.VTCutList->item(2, cttName)->text(), QString::fromUtf8("Паз дна 4x8"));

  // A name of another set is refused; the set keeps its own.
  presenter.Shown.clear();
  // The first editor was destroyed after Return, so the name cell is opened again and the pointer
  // fetched anew.
  form.EditColumn(cttName);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  editor = OpenEditor(form);
  ASSERT_NE(editor, nullptr);
  editor->Edit->selectAll();
  TypeInto(editor->Edit, QString::fromUtf8("Паз направляющих"));
  PressKey(editor->Edit, Qt::Key_Return);
  EXPECT_EQ(presenter.Shown, std::vector<std::string>{"Паз с таким названием уже существует"});
  EXPECT_EQ(form.ActiveCuts()[2]->FName, "Паз дна 4x8");
  TFrmCutParams::CutNameFromBase = oldName;
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Lets the grid's posted work (closed editors, queued edits) happen.
void Settle() {
  // Handling one event can post others, so a single pass may leave work behind.
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The point is in viewport coordinates and holds for the current scroll position, so it is worked
// out again for each click.
QPoint CellCentre(TFrmCutParams& form, int row, int column) {
  return form.VTCutList->visualRect(form.VTCutList->model()->index(row, column)).center();
}

// A user's own groove, by keyboard and mouse only: "Добавить", the name,
// Tab from cell to cell with an offset of 0; then a click on the width, F2
// and a new width; OK takes it. The grid keeps its sideways scroll position
// when a cell is clicked.
TEST_F(CutFormTest, AUsersOwnGrooveIsTypedClickedAndTakenWithOk) {
  TRecordingPresenter presenter;
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  form.resize(729, 600);
  form.show();
  form.ShowKind(ctRectangle);
  Settle();
  QTest::mouseClick(form.btnAdd, Qt::LeftButton);
  Settle();
  const int row = form.VTCutList->rowCount() - 1;
  ASSERT_EQ(row, 2);
  // The entries follow the order of the visible columns, so Tab leads from one to the next; the
  // column check in the loop confirms it.
  const struct {
    int Column;
    const char* Text;
  } typed[] = {{cttName, "Groove 6x9"}, {cttSign, "G"}, {cttWidth, "4"}, {cttDepth, "8"}, {cttOffset, "0"}};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.Text);
    // Looked up anew in each pass, since Tab closes one editor and opens another.
    TCutCellEditor* editor = OpenEditor(form);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Column, t.Column);
    editor->Edit->selectAll();
    QTest::keyClicks(editor->Edit, QString::fromUtf8(t.Text));
    // Return on the last cell ends the editing instead of moving on.
    QTest::keyClick(editor->Edit, t.Column == cttOffset ? Qt::Key_Return : Qt::Key_Tab);
    Settle();
  }
  // Refers into the form's list, so it is read before Assign refills that list further down.
  TCutParams& mine = *form.ActiveCuts()[2];
  EXPECT_EQ(mine.FName, "Groove 6x9");
  EXPECT_EQ(mine.FWidth, 4);
  EXPECT_EQ(mine.FDepth, 8);
  EXPECT_EQ(mine.FOffset, 0);
  EXPECT_EQ(form.VTCutList->item(row, cttOffset)->text().toStdString(), "0") << "an offset of 0 is shown";
  EXPECT_TRUE(form.CheckAll());

  // A click on the width, F2, a new width and Enter.
  QTest::mouseClick(form.VTCutList->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(form, row, cttWidth));
  Settle();
  // The click may leave the focus in the grid or in an editor. F2 goes to whichever has it, or to
  // the grid when nothing has.
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.VTCutList;
  QTest::keyClick(focus, Qt::Key_F2);
  Settle();
  TCutCellEditor* editor = OpenEditor(form);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Column, cttWidth);
  // Typing replaces the old text: 4 becomes 5 and not 45.
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(mine.FWidth, 5);
  EXPECT_EQ(form.VTCutList->item(row, cttWidth)->text().toStdString(), "5");
  // A click on the cell that has the focus, F2 and a width: the same.
  QTest::mouseClick(form.VTCutList->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(form, row, cttWidth));
  Settle();
  // A click on the cell that is already current may open the editor by itself, and then F2 is not
  // needed.
  if (!OpenEditor(form)) {
    QTest::keyClick(form.VTCutList, Qt::Key_F2);
    Settle();
  }
  ASSERT_NE(OpenEditor(form), nullptr) << "F2 on the focused cell edits it";
  QTest::keyClicks(QApplication::focusWidget(), "6");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(mine.FWidth, 6);
  EXPECT_EQ(form.VTCutList->item(row, cttWidth)->text().toStdString(), "6");

  // Scrolled to the right, a click on a cell leaves the grid where it is.
  QScrollBar* bar = form.VTCutList->horizontalScrollBar();
  // A name column 600 wide in a form of 729 pushes other columns out of view, so that there is
  // something to scroll.
  form.VTCutList->setColumnWidth(cttName, 600);
  Settle();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  Settle();
  const int scrolled = bar->value();
  // Here the click alone has to open the editor. Neither the click nor the commit of the 3 may
  // move the scroll bar.
  QTest::mouseClick(form.VTCutList->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(form, 0, cttOffset));
  Settle();
  EXPECT_EQ(bar->value(), scrolled);
  ASSERT_NE(OpenEditor(form), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), "3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(form.VTCutList->item(0, cttOffset)->text().toStdString(), "3");
  // "Добавить" there: the new row's cell in the same column, the grid where
  // it was.
  QTest::mouseClick(form.btnAdd, Qt::LeftButton);
  Settle();
  EXPECT_EQ(form.VTCutList->currentColumn(), int(cttOffset));
  EXPECT_EQ(bar->value(), scrolled);
  if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
  Settle();
  // The set just added still has empty cells, at which OK would refuse. The list goes back to the
  // three complete sets of Doc.
  form.CutList().Assign(Doc);
  form.Refresh();
  Settle();

  // The picture is for looking at; no check depends on it being saved.
  form.grab().save(QString::fromStdString(std::string(ORV_TEST_OUTPUT_DIR) + "/groove_table_own_groove.png"));
  QTest::mouseClick(form.BtnOK, Qt::LeftButton);
  // A message here would mean that OK was refused, so its text is printed to show the reason.
  EXPECT_TRUE(presenter.Shown.empty()) << (presenter.Shown.empty() ? "" : presenter.Shown[0]);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
} // namespace orv
