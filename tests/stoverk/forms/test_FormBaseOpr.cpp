/*
 * Drives the operations window FormBaseOpr over a scratch Firebird base: one test reads rows
 * inserted beforehand, the other adds a subgroup with a mouse click. Both connect a Tmdm, give
 * TBaseOption a settings folder and an access list, build the plain TFrmBaseOpr and lay the window
 * over it. Qt events are pumped after showing, selecting and clicking, so the model and the
 * actions have settled before they are read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/forms/FormBaseOpr.h"

namespace stoverk {
namespace {

TEST(FormBaseOpr, ShowsTheGroupsOperationsAndAttendants) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  {
    // The rows are committed in their own block before Tmdm connects, because Firebird does not
    // show one transaction's uncommitted rows to another.
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    t.ExecuteImmediate(
        "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (3, 'Сборка', 1, 0)");
    // The operation and the attendant row both carry ID_GRO 3, so picking that one group must fill
    // both grids with one row each.
    t.ExecuteImmediate("INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, OUTPUT_NORM) VALUES (1, 3, 'Шлифовка', 0.2)");
    t.ExecuteImmediate("INSERT INTO ATTEND_OPER_GROUP_OPER (ID_GRO, ID_O, ATT_OUT_NORM) VALUES (3, 1, 0.2)");
    t.Commit();
  }
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  // The slash at the end of the path operand stays in the string, so folder + "BaseSettings.xml"
  // below names a file inside the folder.
  const std::string folder = (orv::test::FirebirdTestRoot() / "opr-form-settings/").string();
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  o.ListObjAccess() = {{2, true, true}};
  TFrmBaseOpr plain(mdm, o);
  FormBaseOpr w(plain);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
  EXPECT_EQ(w.windowTitle(), "База операций");
  EXPECT_FALSE(w.Action("Добавить операцию")->isEnabled());
  auto* tree = w.GroupTree();
  ASSERT_EQ(tree->model()->rowCount(), 2); // the two roots
  // The inner index is the first root and the outer one its first child, which is the inserted
  // group 3. Picking it enables the action that was disabled before.
  tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
  QCoreApplication::processEvents();
  EXPECT_EQ(plain.FocusedGroup(), 3);
  EXPECT_TRUE(w.Action("Добавить операцию")->isEnabled());
  EXPECT_EQ(w.Footer()->text(), "Всего операций :  1");
  EXPECT_EQ(w.OperationGrid()->model()->index(0, 1).data().toString(), "Шлифовка");
  EXPECT_EQ(w.AttendOperationGrid()->model()->rowCount(), 1);
  w.accept();
  EXPECT_TRUE(std::filesystem::exists(folder + "BaseSettings.xml"));
}

// A left click at the widget's point, as the mouse gives it.
void Click(QWidget* w, QPoint p) {
  // Both points are needed because a Qt mouse event carries the local and the global position. The
  // release has NoButton as its held buttons, since the left one has just gone up. sendEvent is
  // synchronous, so the handlers have run when this returns.
  const QPointF at(p), global(w->mapToGlobal(p));
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

TEST(FormBaseOpr, ANewSubGroupShowsUnderItsParentAtOnce) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  const std::string folder = (orv::test::FirebirdTestRoot() / "opr-subgroup-settings/").string();
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  o.ListObjAccess() = {{2, true, true}};
  TFrmBaseOpr plain(mdm, o);
  FormBaseOpr w(plain);
  w.show();
  QCoreApplication::processEvents();
  auto* tree = w.GroupTree();
  QAbstractItemModel* model = tree->model();
  ASSERT_EQ(model->rowCount(), 2);
  const QString parentName = model->index(0, 0).data().toString();
  // An item view takes its mouse events on the viewport, and visualRect is in viewport
  // coordinates, so the click goes there and not to the tree itself.
  Click(tree->viewport(), tree->visualRect(model->index(0, 0)).center());
  QCoreApplication::processEvents();
  // The runner answers the input box in place of a user: it sets the name and returns true. It is
  // static state shared with other tests, so the old one is put back after the click.
  auto old = TModalForm<TfrmInputBox>::SetRunner([](TfrmInputBox& box) {
    box.SetText("Раскрой");
    return true;
  });
  QToolButton* add = nullptr;
  // An action can be tied to several objects, such as menus and toolbars; the cast keeps the tool
  // button. The loop's o hides the options of the same name.
  for (QObject* o : w.Action("Добавить группу")->associatedObjects())
    if (auto* b = qobject_cast<QToolButton*>(o)) add = b;
  ASSERT_NE(add, nullptr);
  Click(add, add->rect().center());
  QCoreApplication::processEvents();
  TModalForm<TfrmInputBox>::SetRunner(old);
  EXPECT_EQ(presenter.Shown, std::vector<std::string>{});
  ASSERT_EQ(model->rowCount(), 2) << "no third root";
  // The index is fetched anew, because a plain QModelIndex must not be kept across a model change.
  // The model pointer dates from before the click, so the same model has to show the new row.
  const QModelIndex parent = model->index(0, 0);
  EXPECT_EQ(parent.data().toString(), parentName);
  ASSERT_EQ(model->rowCount(parent), 1);
  EXPECT_EQ(model->index(0, 0, parent).data().toString(), "Раскрой");
  w.reject();
}

} // namespace
} // namespace stoverk
