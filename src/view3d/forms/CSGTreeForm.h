// The debug window of a CSG operand's index: one tree item per k-d tree
// node, captioned with its triangle count (and, for a split node, the share
// of references its children hold), as TCSGOperand::ShowTree hands it over.
#pragma once

#include <QDialog>

#include "kernel/CSG_Operations.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace orv {

class TCSGTreeForm : public QDialog {
public:
  explicit TCSGTreeForm(const TCSGTreeItem& root, QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return FTree; }
  // The node of the selected item; nil without selection.
  const TCSGKDNode* SelectedNode() const;

private:
  void AddItems(const TCSGTreeItem& item, QTreeWidgetItem* parent);

  QTreeWidget* FTree = nullptr;
};

// With on set, TCSGOperand::ShowTree opens the window (modal, until it is
// closed); without, ShowTree does nothing. A debug option.
void InstallCSGTreeViewer(bool on = true);

} // namespace orv
