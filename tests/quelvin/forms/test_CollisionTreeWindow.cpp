// The developers' collision tree window on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include "../../support/WidgetTestApp.h"
#include "../CollisionTestModels.h"
#include "quelvin/CollisionDetection3D.h"
#include "quelvin/forms/CollisionTreeWindow.h"

namespace orv::quelvin {
namespace {

// Four coinciding boxes at x 0 and four at x 10 make the split predictable: a root of 8 meshes
// with two children of 4.
TEST(CollisionTreeWindow, ShowsTheNodesAndHighlightsTheChosenOne) {
  orv::test::WidgetApp();
  TDesigner3D ds;
  for (int i = 0; i < 4; ++i) {
    test::AddBox(ds.Model(), {0, 0, 0}, {1, 1, 1});
    test::AddBox(ds.Model(), {10, 0, 0}, {11, 1, 1});
  }
  auto cd = TCollDetect3D::CreateModel(ds.Model());
  // ReleaseStaticBody hands the tree over to the window, which frees it on closing; the window
  // itself is therefore a plain pointer and must not be deleted here.
  auto* window = new TCollisionTreeWindow(cd->ReleaseStaticBody(), &ds);
  ASSERT_TRUE(ds.AfterDrawModel);
  QTreeWidget* view = window->Tree();
  ASSERT_EQ(view->topLevelItemCount(), 1);
  QTreeWidgetItem* root = view->topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), "8 meshes");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0).toStdString(), "4 meshes");
  // The second child holds the boxes at x 10, hence the expected lower bound.
  view->setCurrentItem(root->child(1));
  ASSERT_NE(window->HighlightedNode(), nullptr);
  EXPECT_NEAR(window->HighlightedNode()->GMin().x, 10, 1e-9);
  // Closing frees the window and the tree, and clears the hook.
  window->close();
  // No event loop runs in the test, so the deferred deletion has to be delivered by hand before
  // the hook is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ds.AfterDrawModel);
}

TEST(CollisionTreeWindow, IsNotInstalledUnlessAsked) {
  orv::test::WidgetApp();
  // The variable may be set in the environment of whoever runs the tests.
  qunsetenv("ORV_DEBUG_COLLISION_TREE");
  TDesigner3D ds;
  EXPECT_FALSE(InstallCollisionTreeViewer(&ds, nullptr));
  EXPECT_FALSE(CollisionTreeViewer());
}

} // namespace
} // namespace orv::quelvin
