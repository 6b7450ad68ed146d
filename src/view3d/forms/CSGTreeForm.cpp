#include "view3d/forms/CSGTreeForm.h"

#include <QString>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv {

namespace {
// The tree node of an item, kept in the item's user data.
constexpr int NodeRole = Qt::UserRole + 1;
} // namespace

TCSGTreeForm::TCSGTreeForm(const TCSGTreeItem& root, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("KD-tree"));
  resize(400, 500);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  layout->addWidget(FTree);
  for (const TCSGTreeItem& child : root.Children)
    AddItems(child, nullptr);
}

void TCSGTreeForm::AddItems(const TCSGTreeItem& item, QTreeWidgetItem* parent) {
  auto* widgetItem = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
  widgetItem->setText(0, QString::fromStdString(item.Caption));
  widgetItem->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.Node)));
  for (const TCSGTreeItem& child : item.Children)
    AddItems(child, widgetItem);
}

const TCSGKDNode* TCSGTreeForm::SelectedNode() const {
  const QTreeWidgetItem* item = FTree->currentItem();
  if (!item) return nullptr;
  return reinterpret_cast<const TCSGKDNode*>(item->data(0, NodeRole).value<quintptr>());
}

void InstallCSGTreeViewer(bool on) {
  if (!on) {
    SetCSGTreeViewer(nullptr);
    return;
  }
  SetCSGTreeViewer([](const TCSGTreeItem& root) {
    TCSGTreeForm form(root);
    form.exec();
  });
}

} // namespace orv
