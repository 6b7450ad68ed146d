/*
 * Shows a collision tree as a Qt tree and marks the selected node in the model view. The
 * constructor copies the tree's debug items into the widget, each item carrying a pointer to its
 * node. Selecting an item stores that pointer and repaints the designer, whose AfterDrawModel hook
 * then draws the node's box. Windows are opened by the handler that InstallCollisionTreeViewer
 * registers.
 */
#include "quelvin/forms/CollisionTreeWindow.h"

#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Renderer.h"
#include "quelvin/CollisionDetection3D.h"

namespace orv::quelvin {

namespace {

void AddItems(QTreeWidgetItem* parent, QTreeWidget* view, const TCDTree3D::TDebugItem& item) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
  node->setText(0, QString::fromStdString(item.Text));
  // A plain pointer into the tree, which the window owns; the selection handler reads it back from
  // this role.
  node->setData(0, Qt::UserRole, QVariant::fromValue<void*>(item.Node));
  for (const TCDTree3D::TDebugItem& child : item.Children)
    AddItems(node, view, child);
}

// The twelve edges of a box.
void DrawBox(TRenderer* render, const TVector3d& lo, const TVector3d& hi) {
  TVectorList lines;
  // Bits 0, 1 and 2 of the corner number choose the high side in x, y and z: corner 5 is (hi.x,
  // lo.y, hi.z).
  auto corner = [&](int i) { return TVector3d{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) {
        // Edges run only from a clear bit to a set one, so none is drawn twice: corner 0 starts
        // three, corner 7 starts none.
        lines.Add(corner(i));
        lines.Add(corner(i | bit));
      }
  render->DrawLines(lines);
}

} // namespace

TCollisionTreeWindow::TCollisionTreeWindow(std::unique_ptr<TCDTree3D> tree, TDesigner3D* designer, QWidget* parent)
    : QWidget(parent, Qt::Window), FTree(std::move(tree)), FDesigner(designer) {
  setObjectName(WindowName);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Collision tree");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTreeView = new QTreeWidget(this);
  FTreeView->setHeaderHidden(true);
  layout->addWidget(FTreeView);
  if (FTree) AddItems(nullptr, FTreeView, FTree->DebugAddToTree());
  connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    FHighlighted = item ? static_cast<TCDNode3D*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (FDesigner) FDesigner->Repaint();
  });
  if (FDesigner)
    FDesigner->AfterDrawModel = [this](TRenderer* render) {
      if (!FHighlighted || !render) return;
      // Kept to be put back after the box, so that later drawing has its former line width.
      const double width = render->LineWidth();
      render->SetLineWidth(2);
      render->SetColor(0xFF0000);
      DrawBox(render, FHighlighted->GMin(), FHighlighted->GMax());
      render->SetLineWidth(width);
    };
  resize(300, 400);
}

TCollisionTreeWindow::~TCollisionTreeWindow() {
  if (FDesigner) {
    FDesigner->AfterDrawModel = nullptr;
    FDesigner->Repaint();
  }
}

bool InstallCollisionTreeViewer(TDesigner3D* designer, QWidget* parent) {
  if (!qEnvironmentVariableIsSet("ORV_DEBUG_COLLISION_TREE")) return false;
  QPointer<QWidget> owner(parent);
  // The guarded pointer turns null when the parent widget is destroyed; a window is then opened
  // without a parent.
  SetCollisionTreeViewer([designer, owner](std::unique_ptr<TCDTree3D> tree, TModel3D*) {
    // One window at a time: a new tree replaces the shown one.
    if (owner)
      for (QWidget* old : owner->findChildren<QWidget*>(TCollisionTreeWindow::WindowName, Qt::FindDirectChildrenOnly))
        old->close();
    auto* window = new TCollisionTreeWindow(std::move(tree), designer, owner);
    window->show();
  });
  return true;
}

} // namespace orv::quelvin
