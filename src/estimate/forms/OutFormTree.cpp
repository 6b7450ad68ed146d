/*
 * Builds and refreshes the tree of output forms for a price window, along with a few dialog
 * helpers. Each tree item carries the index of its node in the work's Tree(), and a focus change
 * passes that index to SetCurrentNode before the caller's callback runs. FillOutFormTree goes the
 * other way, from the work to the widget, with signals blocked so that a refill does not write
 * back.
 */
#include "estimate/forms/OutFormTree.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <map>

#include "base/Localization.h"

namespace estimate {

// The work is captured by reference and has to outlive the tree's signals; changed may be empty.
QTreeWidget* NewOutFormTree(QWidget* parent, TPriceTableWork& work, std::function<void()> changed) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName("TreeOutForm");
  tree->setHeaderLabels({QString::fromStdString(orv::TranslateStr("Выходные формы"))});
  tree->setSortingEnabled(true);
  tree->sortByColumn(0, Qt::AscendingOrder);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [&work, changed = std::move(changed)](QTreeWidgetItem* item) {
                     // The current item is null when the tree loses its last focus, for example on
                     // clearing.
                     if (!item) return;
                     work.SetCurrentNode(item->data(0, Qt::UserRole).toInt());
                     if (changed) changed();
                   });
  return tree;
}

void FillOutFormTree(QTreeWidget* tree, const TPriceTableWork& work) {
  const QSignalBlocker block(tree);
  tree->clear();
  const std::vector<TOutFormNode>& nodes = work.Tree();
  std::map<int32_t, QTreeWidgetItem*> items;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // A group's members may come before its own row: their parent is found
    // once it is there, so the items are placed in a second pass.
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(nodes[i].Name));
    // The index is stored, not the ID, since sorting makes an item's position in the tree differ
    // from its place in Tree().
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    items[nodes[i].ID] = item;
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    QTreeWidgetItem* item = items[nodes[i].ID];
    auto parent = items.find(nodes[i].Parent);
    // A node whose parent ID is unknown, or is its own ID, goes to the top level.
    if (parent != items.end() && parent->second != item)
      parent->second->addChild(item);
    else
      tree->addTopLevelItem(item);
  }
  tree->expandAll();
  // An index outside the nodes, such as -1, leaves the tree without a chosen item.
  if (work.CurrentNode() >= 0 && work.CurrentNode() < static_cast<int32_t>(nodes.size()))
    tree->setCurrentItem(items[nodes[static_cast<size_t>(work.CurrentNode())].ID]);
}

void ShowOutFormMode(QTreeWidget* tree, QTabBar* tabs, QAction* check, const TPriceTableWork& work) {
  tree->setVisible(work.ModeTree);
  tabs->setVisible(!work.ModeTree);
  // Blocked so that setting the check does not set off handlers of its toggled signal.
  const QSignalBlocker block(check);
  check->setChecked(work.ModeTree);
}

std::string AskExportFileName(QWidget* parent, const std::string& filter, const std::string& ext,
                              const std::string& folder, const std::string& proposed) {
  QFileDialog d(parent, QString::fromStdString(orv::TranslateStr("Экспорт")));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setNameFilter(QString::fromStdString(filter));
  // Qt wants the suffix without its dot: ".xls" becomes "xls".
  d.setDefaultSuffix(QString::fromStdString(ext).mid(1));
  d.setDirectory(QString::fromStdString(folder));
  d.selectFile(QString::fromStdString(proposed));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::string();
  return d.selectedFiles().first().toStdString();
}

void AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout, QHBoxLayout* buttons) {
  // The stretch comes after whatever the caller has already put in the row, so that stays at the
  // left.
  buttons->addStretch();
  auto* ok = new QPushButton("OK", dialog);
  auto* cancel = new QPushButton(QString::fromStdString(orv::TranslateStr("Отмена")), dialog);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

} // namespace estimate
