#include "contour/forms/FormCutParams.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/MessageDialogs.h"

namespace orv {
namespace {

using TRecordingPresenter = test::TNotingPresenter;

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
    AddCut(Doc, ctQuarter, "Четверть", 10, 8, 0);
    AddCut(Doc, ctRectangle, "Паз дна", 4, 8, 12);
    AddCut(Doc, ctRectangle, "Паз направляющих", 16, 10, 20);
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
  TFrmCutParams::Execute = [&](TFrmCutParams& form) {
    offered = form.OfferedKinds();
    paths = form.PathChoiceShown();
    shown = form.ActiveCuts().size();
    form.VTCutList->setCurrentCell(1, 0);
    return int(QDialog::Accepted);
  };
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(Doc);
  EXPECT_EQ(offered, std::vector<TCutType>{ctRectangle});
  EXPECT_FALSE(paths);
  EXPECT_EQ(shown, 2U);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen, &Doc.Items(2));
  EXPECT_EQ(chosen->FName, "Паз направляющих");
  EXPECT_EQ(chosen->FCutType, ctRectangle);
}

TEST_F(CutFormTest, OkWithAnEmptyVisibleCellIsRefused) {
  TRecordingPresenter presenter;
  TFrmCutParams::Execute = [&](TFrmCutParams& form) {
    form.ShowKind(ctQuarter); // not offered: stays on rectangles
    form.AddCut();            // a new rectangle set with empty cells
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(presenter.Shown, std::vector<std::string>{"Введите все параметры пазов"});
    return int(QDialog::Rejected);
  };
  EXPECT_EQ(TFrmCutParams::ChooseCutBox(Doc), nullptr);
  EXPECT_EQ(Doc.Count(), 3); // Cancel changes nothing
}

TEST_F(CutFormTest, AZeroOffsetShowsAsAnEmptyCellAndBlocksOk) {
  TRecordingPresenter presenter;
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  form.ShowKind(ctRectangle);
  form.CutList().Items(1).FOffset = 0;
  form.Refresh();
  EXPECT_EQ(form.VTCutList->item(0, cttOffset)->text(), "");
  EXPECT_FALSE(form.CheckAll());
  form.accept();
  EXPECT_EQ(presenter.Shown.size(), 1U);
  // The quarter kind hides Offset: its set with offset 0 passes.
  form.ShowKind(ctQuarter);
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
  std::unique_ptr<QWidget> editor(delegate->createEditor(form.VTCutList->viewport(), option, index));
  auto* cell = static_cast<TCutCellEditor*>(editor.get());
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
  TFrmCutParams form;
  form.CutList().Assign(Doc);
  TCutCellEditor editor(&form, cttName, nullptr);
  EXPECT_TRUE(editor.Edit->isReadOnly());
  editor.Edit->setText("Новый");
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
  EXPECT_EQ(Doc.Items(1).FWidth, 4);
  TFrmCutParams::Execute = [](TFrmCutParams& form) {
    form.CutList().Items(1).FWidth = 99;
    return int(QDialog::Accepted);
  };
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(Doc);
  ASSERT_EQ(chosen, &Doc.Items(1));
  EXPECT_EQ(Doc.Items(1).FWidth, 99);
}

TEST_F(CutFormTest, PathModesFollowTheKindAndDeletingAllDisablesOk) {
  TCutTrajectoryMode mode = ctmFreeForm;
  TFrmCutParams::Execute = [](TFrmCutParams& form) {
    form.ShowKind(ctRectangle);
    form.SetPathMode(ctmFreeForm);
    EXPECT_EQ(form.PathModeCount(), 3);
    form.ShowKind(ctQuarter);
    EXPECT_EQ(form.PathModeCount(), 2);
    EXPECT_EQ(form.PathMode(), ctmContour);
    form.VTCutList->selectAll();
    form.DeleteSelected();
    EXPECT_FALSE(form.BtnOK->isEnabled());
    EXPECT_FALSE(form.BtnRemove->isEnabled());
    EXPECT_EQ(form.CutList().Count(), 2);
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
  form.VTCutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  form.VTCutList->setCurrentCell(0, cttDepth);
  ASSERT_EQ(form.EditorCount, 0);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(form.VTCutList, &tab);
  QApplication::processEvents();
  EXPECT_EQ(form.VTCutList->currentColumn(), cttOffset); // Offset2 to Fragment are hidden
  EXPECT_EQ(form.EditorCount, 1);
}

} // namespace
} // namespace orv
