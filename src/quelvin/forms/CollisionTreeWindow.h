// The developers' view of a collision tree: a window with one item per
// node ("%d meshes"); the selected node's box is drawn in the model view.
// The window owns the tree it shows and frees it when it closes. It is
// installed only when the viewer starts with ORV_DEBUG_COLLISION_TREE set;
// it never opens otherwise.
#pragma once

#include <QWidget>
#include <memory>

namespace orv {
class TDesigner3D;
class TModel3D;
} // namespace orv

class QTreeWidget;

namespace orv::quelvin {

class TCDNode3D;
class TCDTree3D;

class TCollisionTreeWindow : public QWidget {
public:
  // The object name of every such window (a child of the viewer's window).
  static constexpr const char* WindowName = "CollisionTreeWindow";

  TCollisionTreeWindow(std::unique_ptr<TCDTree3D> tree, TDesigner3D* designer, QWidget* parent = nullptr);
  ~TCollisionTreeWindow() override;

  TCDNode3D* HighlightedNode() const { return FHighlighted; }
  QTreeWidget* Tree() const { return FTreeView; }

private:
  std::unique_ptr<TCDTree3D> FTree;
  TDesigner3D* FDesigner;
  QTreeWidget* FTreeView = nullptr;
  TCDNode3D* FHighlighted = nullptr;
};

// Installs the window as the detector's tree viewer when the environment
// asks for it; true when installed.
bool InstallCollisionTreeViewer(TDesigner3D* designer, QWidget* parent);

} // namespace orv::quelvin
