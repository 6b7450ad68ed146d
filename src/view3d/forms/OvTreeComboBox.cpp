/*
 * Replaces the combo box's own list with a popup frame holding a tree, and keeps the edit text and
 * the tree's current node in step. Mouse and keyboard input arrives in eventFilter, which passes
 * it to the handlers for hovering, clicking and opening. A change of the current node reaches
 * TreeChange, which copies the node's text into the edit unless FHoverChange is set. Code that
 * moves the current node without choosing it must therefore set that flag first and clear it
 * afterwards.
 */
#include "view3d/forms/OvTreeComboBox.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {

constexpr int kDropDownHeight = 220;

// Searches depth first, a node before its children and these before its next sibling; an invalid
// parent means the top level. With a "B" under "A" and another "B" after "A", the one under "A" is
// found. The comparison is exact, including case; no match gives an invalid index.
QModelIndex FindIn(const QStandardItemModel* model, const QModelIndex& parent, const QString& text) {
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex i = model->index(r, 0, parent);
    if (i.data(Qt::DisplayRole).toString() == text) return i;
    if (QModelIndex found = FindIn(model, i, text); found.isValid()) return found;
  }
  return {};
}

} // namespace

TOvTreeComboBox::TOvTreeComboBox(QWidget* parent) : QComboBox(parent), TTranslatable(this) {
  // Has to come before lineEdit is used: a combo box that is not editable has none. NoInsert keeps
  // Enter in the edit from adding the text to the box's own list.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Folder names are shown as they are: nothing of the box is translated
  // by the window translation; the hint is set by GTTranslate.
  SetNoTranslate(this);
  lineEdit()->installEventFilter(this);

  FModel = new QStandardItemModel(this);
  FDropDown = new QFrame(this, Qt::Popup);
  FDropDown->setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(FDropDown);
  layout->setContentsMargins(0, 0, 0, 0);
  FTree = new QTreeView(FDropDown);
  FTree->setHeaderHidden(true);
  // setModel gives the tree a new selection model, so the connection to currentChanged below has
  // to follow it.
  FTree->setModel(FModel);
  FTree->setMouseTracking(true);
  FTree->viewport()->setMouseTracking(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Mouse events go to the viewport, key events to the tree itself; hence the filter sits on both.
  FTree->viewport()->installEventFilter(this);
  FTree->installEventFilter(this);
  layout->addWidget(FTree);
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { TreeChange(current); });
  GTTranslate();
}

TOvTreeComboBox::~TOvTreeComboBox() = default;

// appendRow hands the item to the model, so callers must not delete the returned pointer.
QStandardItem* TOvTreeComboBox::AddNode(QStandardItem* parent, const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  (parent ? parent : FModel->invisibleRootItem())->appendRow(item);
  return item;
}

QString TOvTreeComboBox::Text() const {
  return lineEdit()->text();
}

void TOvTreeComboBox::SetText(const QString& text) {
  lineEdit()->setText(text);
}

bool TOvTreeComboBox::DroppedDown() const {
  return FDropDown->isVisible();
}

void TOvTreeComboBox::GTTranslate() {
  setToolTip(QString::fromStdString(TranslateStr(Hint)));
}

// Empty text finds nothing, even if a node without text exists.
QModelIndex TOvTreeComboBox::FindNode(const QString& text) const {
  return text.isEmpty() ? QModelIndex() : FindIn(FModel, QModelIndex(), text);
}

// The node taken last wins while its text is still in the edit, because names can repeat: with
// "Doors" in two folders, a search by text would return to the first one. Otherwise the text is
// searched, and with no match the tree opens without a current node.
void TOvTreeComboBox::showPopup() {
  if (DroppedDown()) return;
  // Selecting the node of the edit text is no choice: the text stays.
  const QModelIndex node =
      FClickNode.isValid() && FClickNode.data().toString() == Text() ? QModelIndex(FClickNode) : FindNode(Text());
  FHoverChange = true;
  FTree->setCurrentIndex(node);
  // TreeChange clears the flag itself, but it does not run when the current node stays the same.
  // Left set, the flag would swallow the next keyboard move.
  FHoverChange = false;
  if (node.isValid()) FTree->scrollTo(node);
  QPoint below = mapToGlobal(QPoint(0, height()));
  QSize size(width(), kDropDownHeight);
  if (QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // Opens above the box when there is no room below. With the screen area ending at 1039 and a
    // box from 870 to 900, 900 + 220 is too low, so the popup starts at 870 - 220 = 650.
    if (below.y() + size.height() > area.bottom()) below.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
  }
  FDropDown->setGeometry(QRect(below, size));
  FDropDown->show();
  // Gives the arrow keys, Enter and Escape to the tree.
  FTree->setFocus();
}

void TOvTreeComboBox::hidePopup() {
  FDropDown->hide();
  lineEdit()->setFocus();
}

// Runs from the selection model's signal, for instance when the arrow keys move through the tree,
// and directly from a click or Enter. It does not touch FClickNode.
void TOvTreeComboBox::TreeChange(const QModelIndex& node) {
  if (FHoverChange) {
    FHoverChange = false;
    return;
  }
  if (!node.isValid()) return;
  lineEdit()->setText(node.data(Qt::DisplayRole).toString());
  lineEdit()->selectAll();
}

// The node is filled in even when the result is false, for a point in its row but beside its text;
// TreeMouseDown relies on that to find the expand mark.
bool TOvTreeComboBox::HitsItem(const QPoint& pos, QModelIndex& node) const {
  node = FTree->indexAt(pos);
  if (!node.isValid()) return false;
  // The cell without the indentation; the item is its icon and text.
  const QRect cell = FTree->visualRect(node);
  QStyleOptionViewItem option;
  option.initFrom(FTree);
  option.features |= QStyleOptionViewItem::HasDisplay;
  if (!node.data(Qt::DecorationRole).isNull()) option.features |= QStyleOptionViewItem::HasDecoration;
  const QSize hint = FTree->itemDelegateForIndex(node)->sizeHint(option, node);
  // The cell can reach far past the text, so its width is cut to the size hint. A cell at x = 40,
  // 200 wide with a hint of 60, is hit from 40 to 99.
  const QRect item(cell.topLeft(), QSize(std::min(hint.width(), cell.width()), cell.height()));
  return item.contains(pos);
}

void TOvTreeComboBox::TreeMouseMove(const QPoint& pos) {
  const QModelIndex node = FTree->indexAt(pos);
  // Most moves stay on one node; leaving early avoids needless selection changes.
  if (node == FTree->currentIndex()) return;
  FHoverChange = true;
  if (node.isValid()) {
    FTree->setCurrentIndex(node);
  } else {
    // Over empty space both the highlight and the current node are removed, so Enter then closes
    // the tree without taking a node.
    FTree->selectionModel()->clearSelection();
    FTree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  FHoverChange = false;
}

void TOvTreeComboBox::TreeMouseDown(const QPoint& pos) {
  QModelIndex node;
  if (!HitsItem(pos, node)) {
    // Beside the nodes nothing is chosen or selected; the expand mark in
    // front of a node with children opens or closes it.
    if (node.isValid() && FModel->hasChildren(node) && pos.x() < FTree->visualRect(node).x())
      FTree->setExpanded(node, !FTree->isExpanded(node));
    return;
  }
  // The selection goes to the node without the change handling; the
  // change handling then runs once for the node taken.
  FHoverChange = true;
  FTree->setCurrentIndex(node);
  FHoverChange = false;
  FClickNode = FTree->currentIndex();
  // Called directly because hovering has usually made this node current already, and then no
  // currentChanged signal would come.
  if (FClickNode.isValid()) TreeChange(FClickNode);
  hidePopup();
  lineEdit()->selectAll();
}

// Returning true ends the event here; whatever falls through goes on to QComboBox and then to the
// watched widget.
bool TOvTreeComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      lineEdit()->setFocus(Qt::MouseFocusReason);
      ShowTree();
      return true;
    }
  } else if (watched == FTree->viewport()) {
    switch (event->type()) {
    case QEvent::MouseMove: TreeMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); break;
    case QEvent::MouseButtonPress:
      // The tree's own click handling would select whatever row was hit.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        TreeMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
    // Qt reports the second press of a double click as this event, so it must be swallowed like
    // the press, or the tree would act on it.
    case QEvent::MouseButtonDblClick: return true;
    default: break;
    }
  } else if (watched == FTree && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The keyboard's choice: the selected node is taken.
      const QModelIndex node = FTree->currentIndex();
      if (node.isValid()) {
        FClickNode = node;
        TreeChange(node);
      }
      hidePopup();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      hidePopup();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

} // namespace orv
