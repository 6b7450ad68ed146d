// Window tests: they run with the offscreen platform of Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "../../support/WidgetTestApp.h"
#include "kernel/Kernel3D.h"
#include "view3d/RayCast.h"
#include "view3d/forms/RayCastDiagForm.h"

namespace orv {
namespace {

QApplication& DiagApp() {
  return test::WidgetApp();
}

// Two groups of 12 triangles far apart: a root split in two leaves.
struct TTreeScene {
  TDesigner3D DS;
  TRCMtList MtList;
  // Takes the model of DS, so it has to be declared after it.
  TKDTree Tree{DS.Model()};

  TTreeScene() {
    TMaterial* mt = DS.MtList()->AddMaterial("Wood");
    for (double x : {0.0, 1000.0}) {
      TTriMesh* mesh = TTriMesh::CreateOwned(DS.Model());
      TTriangleList* list = TTriangleList::Create(mesh, mt);
      // The triangles of a group are parallel layers at heights 0 to 11, so none of them coincide.
      for (int i = 0; i < 12; ++i) {
        T3DTriangle* t = list->Add();
        t->Vertex1 = {x, 0, double(i)};
        t->Vertex2 = {x + 10, 0, double(i)};
        t->Vertex3 = {x, 10, double(i)};
        t->CalcNormal();
        t->ApplyNormal(t->Normal);
      }
    }
    // The objects have to be in the tree before it is built, since the nodes are made from them.
    Tree.AddObjects(MtList, DS.Model(), IdentityMatrix);
    Tree.Build(true);
  }
};

TEST(RayCastDiagForm, ShowsTheNodesAndSelectsIntoTheTree) {
  DiagApp();
  TTreeScene s;
  TRayCastDiagForm form(&s.Tree, s.Tree.BuildTree());
  QTreeWidget* tree = form.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_TRUE(root->isExpanded());
  // The caption of a leaf is its triangle count, here one whole group.
  EXPECT_EQ(root->child(0)->text(0), "12");
  tree->setCurrentItem(root->child(1));
  // Selecting an item in the window also marks the matching node in the tree itself; the second
  // child stands for the right branch.
  EXPECT_EQ(s.Tree.SelNode(), s.Tree.Root()->ChildR);
  form.SpeedButton()->click();
  EXPECT_TRUE(form.SpeedLabel()->text().startsWith("KD tree speed is "));
}

TEST(RayCastDiagForm, ShowTreeOpensTheWindowOnlyWhenInstalled) {
  DiagApp();
  TTreeScene s;
  int shown = 0;
  // Counts the visible diagnostic windows and rejects them, which ends the modal loop and lets
  // ShowTree return.
  const auto look = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TRayCastDiagForm*>(w); form && form->isVisible()) {
        ++shown;
        form->reject();
      }
  };
  InstallRayCastDiagnostics();
  // Has to be queued first, because ShowTree blocks while its window is open.
  QTimer::singleShot(0, look);
  s.Tree.ShowTree();
  EXPECT_EQ(shown, 1);
  InstallRayCastDiagnostics(false);
  // No timer is queued this time, so the call has to return by itself.
  s.Tree.ShowTree();
  EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace orv
