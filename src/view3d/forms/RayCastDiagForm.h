// The debug window of the ray tracer's k-d tree: one tree item per node,
// captioned with its triangle count (and, for a split node holding
// triangles, the share its children hold), fully expanded. Choosing an item
// makes its node the tree's selected node (TKDTree::TreeChange); the speed
// button measures the tree's query rate (TKDTree::CalcSpeed).
#pragma once

#include <QDialog>

#include "view3d/RayCastTriangle.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv {

class TRayCastDiagForm : public QDialog {
public:
  TRayCastDiagForm(TKDTree* tree, const TKDTreeItem& root, QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return FTree; }
  QPushButton* SpeedButton() const { return FSpeedButton; }
  // The last speed message; empty before the first measurement.
  QLabel* SpeedLabel() const { return FSpeedLabel; }
  // The node of the current item; nil without one.
  TKDNode* SelectedNode() const;

private:
  void AddItems(const TKDTreeItem& item, QTreeWidgetItem* parent);

  TKDTree* FKDTree;
  QTreeWidget* FTree = nullptr;
  QPushButton* FSpeedButton = nullptr;
  QLabel* FSpeedLabel = nullptr;
};

// With on set, TKDTree::ShowTree opens the window (modal, until it is
// closed); without, ShowTree does nothing. A debug option.
void InstallRayCastDiagnostics(bool on = true);

} // namespace orv
