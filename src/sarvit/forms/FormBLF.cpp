/*
 * Builds the member tree of an old library from the entry table the kernel's reader returns, and
 * passes a chosen drawing's entry to the handler given at construction. ReadTree must run first:
 * it fills the table and a parallel list of tree items, each carrying its table index. Clicks,
 * changes of the current item and Enter all end in NodeChosen, which looks the entry up by that
 * index.
 */
#include "sarvit/forms/FormBLF.h"

#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "druvok/forms/LibraryIcons.h"

namespace orv::sarvit {

namespace {
constexpr int EntryRole = Qt::UserRole + 1;
constexpr int IconRole = Qt::UserRole + 2;

// The icon number is kept beside the icon because a QIcon cannot be asked which picture it holds;
// the expand and collapse handlers read it back.
void SetIcon(QTreeWidgetItem* node, int index) {
  node->setData(0, IconRole, index);
  node->setIcon(0, druvok::LibraryTreeIcon(index));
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
  // Only icons 1 and 4 follow the expansion state, as a pair; nodes with another icon keep it.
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
  FTree.Clear();
  FFile.clear();
  setWindowTitle(" ");
  if (druvok::ReadOldLibraryTree(file, FTree) != druvok::TOldLibRead::Taken) return false;
  FFile = file;
  // Without the blocker, setCurrentItem below could reach NodeChosen and hand over an entry nobody
  // picked.
  const QSignalBlocker block(TreeBLF);
  for (size_t i = 0; i < FTree.Nodes.size(); ++i) {
    const druvok::TOldLibNode& n = FTree.Nodes[i];
    // A parent has to stand earlier in the table than its children: entry 2 with Parent 0 hangs
    // under FNodes[0], already made. A negative Parent gives a top-level item.
    QTreeWidgetItem* node =
        n.Parent < 0 ? new QTreeWidgetItem(TreeBLF) : new QTreeWidgetItem(FNodes[static_cast<size_t>(n.Parent)]);
    node->setText(0, QString::fromStdString(n.Adr.ImjAdr));
    node->setData(0, EntryRole, static_cast<int>(i));
    // Entry 0 gets icon 0 whatever its Vid; the others are clamped, so a Vid of 9 gives icon 4.
    SetIcon(node, i == 0 ? 0 : std::clamp<int>(n.Adr.Vid, 0, 4));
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
  if (index < 0 || index >= static_cast<int>(FTree.Nodes.size())) return;
  const druvok::TOldLibNode& n = FTree.Nodes[static_cast<size_t>(index)];
  if (!n.IsDrawing()) return;
  node->setExpanded(!node->isExpanded());
  if (FShowMember) FShowMember(FFile, n);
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
