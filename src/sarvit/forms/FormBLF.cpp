#include "sarvit/forms/FormBLF.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv::sarvit {

QIcon OldLibraryIcon(int index) {
  QStyle* st = QApplication::style();
  switch (index) {
  case 0: return st->standardIcon(QStyle::SP_DriveHDIcon);
  case 1: return st->standardIcon(QStyle::SP_DirClosedIcon);
  case 4: return st->standardIcon(QStyle::SP_DirOpenIcon);
  default: return st->standardIcon(QStyle::SP_FileIcon);
  }
}

namespace {
constexpr int EntryRole = Qt::UserRole + 1;
constexpr int IconRole = Qt::UserRole + 2;

void SetIcon(QTreeWidgetItem* node, int index) {
  node->setData(0, IconRole, index);
  node->setIcon(0, OldLibraryIcon(index));
}
} // namespace

TFormBLF::TFormBLF(TShowMember showMember, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), FShowMember(std::move(showMember)) {
  setObjectName("FormBLF");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(" ");
  resize(263, 412);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TreeBLF = new QTreeWidget(this);
  TreeBLF->setObjectName("TreeBLF");
  TreeBLF->setHeaderHidden(true);
  TreeBLF->setIndentation(19);
  TreeBLF->setRootIsDecorated(false);
  TreeBLF->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeBLF->installEventFilter(this);
  layout->addWidget(TreeBLF);
  connect(TreeBLF, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* n) {
    if (n->data(0, IconRole).toInt() == 1) SetIcon(n, 4);
  });
  connect(TreeBLF, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* n) {
    if (n->data(0, IconRole).toInt() == 4) SetIcon(n, 1);
  });
  connect(TreeBLF, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { NodeChosen(n); });
  connect(TreeBLF, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n, QTreeWidgetItem*) {
    if (n && !signalsBlocked()) NodeChosen(n);
  });
}

bool TFormBLF::ReadTree(const std::string& file) {
  TreeBLF->clear();
  FNodes.clear();
  FEntries.clear();
  FFile.clear();
  setWindowTitle(" ");
  if (!ReadOldLibraryTreeFile(file, FEntries)) return false;
  FFile = file;
  const QSignalBlocker block(TreeBLF);
  for (size_t i = 0; i < FEntries.size(); ++i) {
    const TOldLibEntry& e = FEntries[i];
    QTreeWidgetItem* node =
        e.Parent < 0 ? new QTreeWidgetItem(TreeBLF) : new QTreeWidgetItem(FNodes[static_cast<size_t>(e.Parent)]);
    node->setText(0, QString::fromStdString(e.Name));
    node->setData(0, EntryRole, static_cast<int>(i));
    SetIcon(node, i == 0 ? 0 : std::min<int>(e.Kind, 4));
    FNodes.push_back(node);
  }
  TreeBLF->collapseAll();
  if (!FNodes.empty()) TreeBLF->setCurrentItem(FNodes.front());
  setWindowTitle(QString::fromStdString(file));
  return true;
}

QTreeWidgetItem* TFormBLF::Node(int index) const {
  return index >= 0 && index < static_cast<int>(FNodes.size()) ? FNodes[static_cast<size_t>(index)] : nullptr;
}

void TFormBLF::NodeChosen(QTreeWidgetItem* node) {
  if (!node) return;
  const int index = node->data(0, EntryRole).toInt();
  if (index < 0 || index >= static_cast<int>(FEntries.size())) return;
  const TOldLibEntry& e = FEntries[static_cast<size_t>(index)];
  if (!IsOldLibraryDrawing(e)) return;
  node->setExpanded(!node->isExpanded());
  if (FShowMember) FShowMember(FFile, e);
}

bool TFormBLF::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TreeBLF && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      NodeChosen(TreeBLF->currentItem());
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

} // namespace orv::sarvit
