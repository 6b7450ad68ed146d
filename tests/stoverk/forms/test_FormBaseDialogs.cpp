/*
 * Runs the small base dialogs as real widgets, each built on a plain form object that holds its
 * data. The fixture connects to a fresh fixture base and its presenter notes messages, so a
 * refused accept can be checked by the text shown and by the window staying open. Most tests call
 * accept directly on a window that is not modal. The last test goes through the registered runner
 * instead, with a timer answering the modal window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/FormClasses.h"
#include "stoverk/forms/FormValueDialogs.h"

namespace stoverk {
namespace {

using orv::test::LayoutFaults;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// Types text into the widget, one key event a character.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // The key code is 0, so the widget has just the event's text to go by. sendEvent delivers at
    // once, and the result can be read on the next line.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

void Shown(QWidget& w) {
  w.show();
  QCoreApplication::processEvents();
  // The object name is added to the failure because this check is shared by many windows.
  EXPECT_EQ(LayoutFaults(&w), std::vector<std::string>{}) << w.objectName().toStdString();
}

class BaseDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    Mdm = std::make_unique<Tmdm>();
    TBaseOption o;
    o.SetBaseName(Base.FileName());
    ASSERT_TRUE(Mdm->ConnectionBase(o, false));
  }
  // Members are destroyed in reverse order, so Mdm goes before the Base it is connected to. Keep
  // Base declared first.
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TNotingPresenter Presenter{orv::mrYes};
};

TEST_F(BaseDialogs, TheInputBoxSwallowsRefusedKeysAndStaysOpenWhenEmpty) {
  TfrmInputBox box("Добавить", "Введите количество", TTypeVariant::tvInteger, int32_t(0));
  FormInputBox w(box);
  Shown(w);
  w.Edit()->clear();
  // The comma and the letter are refused one by one while the digits pass, so "1,a2" leaves "12".
  Type(w.Edit(), "1,a2");
  EXPECT_EQ(w.Edit()->text(), "12");
  w.Edit()->clear();
  // Accepting an empty edit shows one message and keeps the window open; the same call succeeds
  // once "7" is typed.
  w.accept();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Presenter.Shown, std::vector<std::string>{"Введите значение"});
  Type(w.Edit(), "7");
  w.accept();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(box.Text(), "7");
}

TEST_F(BaseDialogs, TheNormDialogFollowsTheFieldBeingLeft) {
  TFrmNormOut norm(0.2, "Плиты", "Пиление");
  FormNormOut w(norm);
  Shown(w);
  EXPECT_EQ(w.HoursEdit()->text(), "0.2");
  // Units are the reciprocal of hours: 1 / 0.2 = 5, and below 1 / 8 = 0.125.
  EXPECT_EQ(w.UnitsEdit()->text(), "5");
  w.UnitsEdit()->setFocus();
  w.UnitsEdit()->setText("8");
  // setText does not emit editingFinished, so the signal that makes the other field follow is sent
  // by hand.
  emit w.UnitsEdit()->editingFinished();
  EXPECT_EQ(w.HoursEdit()->text(), "0.125");
  EXPECT_DOUBLE_EQ(norm.Value(), 0.125);
}

TEST_F(BaseDialogs, TheCardAndTheChoosersShowTheirRows) {
  TFrmCardGrMat card("Плиты", 3, TFrmCardGrMat::ReadTypes(*Mdm));
  FormCardGrMat c(card);
  Shown(c);
  EXPECT_EQ(c.TypeBox()->count(), 4);
  EXPECT_EQ(c.TypeBox()->currentText(), "Кромочный материал");

  TFrmSelGr groups(*Mdm, TBaseTable::btTabOutFormCosts);
  FormSelGr g(groups);
  Shown(g);
  ASSERT_EQ(g.Tree()->model()->rowCount(), 1);
  const QModelIndex root = g.Tree()->model()->index(0, 0);
  EXPECT_EQ(root.data().toString(), "Выходные формы статей затрат");
  ASSERT_EQ(g.Tree()->model()->rowCount(root), 1);
  // Moving the tree's current index also moves the plain object's dataset, which is why ID_GR can
  // be read from it next.
  g.Tree()->setCurrentIndex(g.Tree()->model()->index(0, 0, root));
  EXPECT_EQ(groups.Groups().FieldAsInteger("ID_GR"), 6);

  TFrmTypeGrMat types(*Mdm);
  // Located before the window is built: the grid must open on the record that is already current,
  // key 3 in row 2 counted from zero.
  types.Types().Locate("ID_TM", int64_t(3));
  FormTypeGrMat t(types);
  Shown(t);
  EXPECT_EQ(t.Grid()->currentIndex().row(), 2);
  EXPECT_EQ(t.Grid()->model()->index(2, 0).data().toInt(), 3);
}

TEST_F(BaseDialogs, TheClassesWindowFollowsTheFocusedGroup) {
  TFrmClasses classes(*Mdm, TBaseTable::btMaterial);
  FormClasses w(classes);
  Shown(w);
  auto* tree = w.GroupTree();
  const QModelIndex root = tree->model()->index(0, 0);
  EXPECT_EQ(root.data().toString(), "Классы материалов (GM0)");
  EXPECT_FALSE(w.AddClassAction()->isEnabled());
  tree->setCurrentIndex(tree->model()->index(0, 0, root));
  EXPECT_TRUE(w.AddClassAction()->isEnabled());
  ASSERT_EQ(w.ClassGrid()->model()->rowCount(), 1);
  EXPECT_EQ(w.ClassGrid()->model()->index(0, 0).data().toString(), "M0");
  classes.Close(false);

  TFrmCardGrClass card(*Mdm, "", "", false);
  FormCardGrClass k(card);
  Shown(k);
  k.NameEdit()->setText("Фасады");
  k.CodeEdit()->setFocus();
  Type(k.CodeEdit(), "Fa1A");
  // Of the four keys two capitals remain: the digit is not taken and no lower-case letter is left.
  EXPECT_EQ(k.CodeEdit()->text(), "FA");
  // Earlier messages are dropped so that the comparison below sees just the one from accept.
  Presenter.Shown.clear();
  // setText sends no key events, so the code gets past the key filter and it is accept that finds
  // the duplicate.
  k.CodeEdit()->setText("GTO");
  k.accept();
  EXPECT_TRUE(k.isVisible());
  EXPECT_EQ(Presenter.Shown, std::vector<std::string>{"Введенный код обозначения уже существует"});
}

TEST_F(BaseDialogs, TheUnitsWindowNumbersItsRowsAndTheLinksWindowDeletes) {
  TFrmMeasure units(*Mdm);
  FormMeasure w(units);
  Shown(w);
  auto* m = w.Grid()->model();
  ASSERT_EQ(m->rowCount(), 5);
  // Row numbers count from one, so the row with index 4 shows 5.
  EXPECT_EQ(m->index(4, 0).data().toInt(), 5);
  EXPECT_EQ(m->index(2, 1).data().toString(), "м");
  EXPECT_TRUE(m->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
  units.Close(false);

  TFrmRepMes choice({"шт", "м"}, 1);
  FormRepMes r(choice);
  Shown(r);
  // The given index 1 picks "м" as the source; the replacement offered is the other unit.
  EXPECT_EQ(r.SourceBox()->currentText(), "м");
  EXPECT_EQ(r.ReplacementBox()->currentText(), "шт");

  // The links window gets this same transaction, so it sees the two inserted rows without a
  // commit.
  orv::TFbTransaction t(Mdm->db1);
  t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT) VALUES (1, 1, 'Фасад')");
  t.ExecuteImmediate("INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (1, 1)");
  TFrmClassDel links(TBaseTable::btMaterial, 1, t);
  FormClassDel d(links);
  Shown(d);
  EXPECT_EQ(d.Grid()->model()->rowCount(), 1);
  d.DeleteButton()->click();
  EXPECT_EQ(d.Grid()->model()->rowCount(), 0);
  EXPECT_FALSE(d.DeleteAllButton()->isEnabled());
}

} // namespace
} // namespace stoverk

namespace stoverk {
namespace {

TEST(BaseDialogRunners, TheRegisteredWindowAnswersForThePlainCall) {
  orv::test::WidgetApp();
  // The runner is shared by the whole test program. The old one is kept and put back at the end so
  // that other tests are not affected.
  auto old = TModalForm<TfrmInputBox>::SetRunner(nullptr);
  RegisterValueDialogs();
  // The timer must be set before ShowInputBox, which does not return until the window closes. It
  // fires inside the modal event loop.
  QTimer::singleShot(0, [] {
    auto* w = dynamic_cast<FormInputBox*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr) << "no modal window";
    EXPECT_EQ(w->windowTitle(), "Добавить");
    // The outer spaces are trimmed from the returned value, the inner one stays.
    w->Edit()->setText(" Шкаф 2 ");
    w->accept();
  });
  std::string value = "Шкаф";
  EXPECT_TRUE(ShowInputBox("Добавить", "Введите наименование", value));
  EXPECT_EQ(value, "Шкаф 2");
  TModalForm<TfrmInputBox>::SetRunner(std::move(old));
}

} // namespace
} // namespace stoverk
