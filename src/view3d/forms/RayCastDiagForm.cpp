/*
 * Shows a k-d tree in a modal dialog and passes the user's choices back to the TKDTree. The
 * constructor copies captions and node pointers out of the TKDTreeItem hierarchy, so that
 * hierarchy is needed only during construction, while the tree and its nodes must outlast the
 * dialog. InstallRayCastDiagnostics registers the function that opens it.
 */
#include "view3d/forms/RayCastDiagForm.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv {

namespace {
// The node of an item, kept in the item's user data.
constexpr int NodeRole = Qt::UserRole + 1;
} // namespace

TRayCastDiagForm::TRayCastDiagForm(TKDTree* tree, const TKDTreeItem& root, QWidget* parent)
    : QDialog(parent), FKDTree(tree) {
  setWindowTitle(QStringLiteral("KD tree"));
  resize(400, 500);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  layout->addWidget(FTree);
  FSpeedButton = new QPushButton(QStringLiteral("Speed"), this);
  layout->addWidget(FSpeedButton);
  FSpeedLabel = new QLabel(this);
  layout->addWidget(FSpeedLabel);
  // The root itself gets no item; its children become the top-level ones.
  for (const TKDTreeItem& child : root.Children)
    AddItems(child, nullptr);
  FTree->expandAll();
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    // SelectedNode reads the current item, already updated when the signal arrives; with none,
    // TreeChange gets nullptr.
    if (FKDTree) FKDTree->TreeChange(SelectedNode());
  });
  connect(FSpeedButton, &QPushButton::clicked, this, [this] {
    if (FKDTree) FSpeedLabel->setText(QString::fromStdString(FKDTree->CalcSpeed()));
  });
}

void TRayCastDiagForm::AddItems(const TKDTreeItem& item, QTreeWidgetItem* parent) {
  auto* widgetItem = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
  widgetItem->setText(0, QString::fromStdString(item.Caption));
  widgetItem->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.Node)));
  for (const TKDTreeItem& child : item.Children)
    AddItems(child, widgetItem);
}

TKDNode* TRayCastDiagForm::SelectedNode() const {
  const QTreeWidgetItem* item = FTree->currentItem();
  if (!item) return nullptr;
  return reinterpret_cast<TKDNode*>(item->data(0, NodeRole).value<quintptr>());
}

void InstallRayCastDiagnostics(bool on) {
  if (!on) {
    SetKDTreeViewer(nullptr);
    return;
  }
  SetKDTreeViewer([](TKDTree* tree, const TKDTreeItem& root) {
    TRayCastDiagForm form(tree, root);
    // exec blocks until the dialog closes, so the form can live on the stack.
    form.exec();
  });
}

} // namespace orv
