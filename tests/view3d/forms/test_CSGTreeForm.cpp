// Window tests: they run with the offscreen platform of Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include "../../kernel/CSGTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "kernel/Kernel3D.h"
#include "view3d/forms/CSGTreeForm.h"

namespace orv {
namespace {

// Checks the tree window in two ways: filled by hand from nested items, and opened modally by a
// CSG operand once the viewer is installed. Both tests ask for the application first, since Qt
// widgets cannot be built without one.
QApplication& App() {
  return test::WidgetApp();
}

TEST(CSGTreeForm, ShowsOneItemPerNode) {
  App();
  TCSGTreeItem root;
  root.Children.push_back({"41 (102.44)", nullptr, {{"21", nullptr, {}}, {"21", nullptr, {}}}});
  TCSGTreeForm form(root);
  QTreeWidget* tree = form.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "41 (102.44)");
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(form.SelectedNode(), nullptr);
}

TEST(CSGTreeForm, ShowTreeOpensTheWindowWhenInstalled) {
  App();
  TDesigner3D ds;
  TSolidBody* box = TSolidBody::CreateOwned(ds.Model());
  test::AddBox(box, {0, 0, 0}, {1, 1, 1});
  TCSGOperand op;
  op.AddMesh(box);
  op.CreateKDTree();
  InstallCSGTreeViewer();
  QString shown;
  // The window is modal: look at it and close it from the event loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TCSGTreeForm*>(w); form && form->isVisible()) {
        shown = form->Tree()->topLevelItem(0)->text(0);
        form->Tree()->setCurrentItem(form->Tree()->topLevelItem(0));
        EXPECT_EQ(form->SelectedNode(), op.KDTree());
        form->reject();
      }
  });
  // Blocks until the window closes, so the timer has to be queued beforehand; it fires inside the
  // window's own event loop.
  op.ShowTree();
  InstallCSGTreeViewer(false);
  // An empty string here means the timer found no visible tree window.
  EXPECT_EQ(shown, "12");
}

} // namespace
} // namespace orv
