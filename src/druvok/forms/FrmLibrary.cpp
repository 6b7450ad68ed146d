/*
 * Shows a library as a tree with an optional drawing preview and passes the chosen member to the
 * host's callback. Opening fills FNames and FLibs, after which RebuildTree turns the first library
 * into nodes owned by FTop and mirrors them in Qt items; FItems leads from node to item, and the
 * address stored in an item leads back. A change of selection reads the drawing into
 * FPreviewLayer, and the next paint event draws it from there. Items and FItems hold bare node
 * addresses, so they are emptied before FTop is released.
 */
#include "druvok/forms/FrmLibrary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "druvok/DrvOldLib.h"
#include "druvok/DrvTexts.h"
#include "druvok/forms/DrvPainterCanvas.h"
#include "druvok/forms/LibraryIcons.h"
#include "platform/CodePages.h"

namespace orv::druvok {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// NodeRole keeps the address of the node behind an item, ImageRole its image number.
constexpr int NodeRole = Qt::UserRole, ImageRole = Qt::UserRole + 1;

// The question callback given to HandOverLibraryNode; a result other than mrYes counts as a
// refusal.
bool Ask(const std::string& text, const std::string& caption) {
  TMessageRequest request;
  request.MessageCaption = caption;
  return TDialogs::MessageDlg(text, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

} // namespace

TLibPreviewBox::TLibPreviewBox(TFrmLibrary& frame) : QWidget(&frame), FFrame(frame) {
  setObjectName("FFilePriviewB");
  setAutoFillBackground(false);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void TLibPreviewBox::paintEvent(QPaintEvent*) {
  FFrame.PaintPreview(*this);
}

TFrmLibrary::TFrmLibrary(QWidget* owner) : QWidget(owner), FOwner(owner) {
  setObjectName("FrmLibrary");
  setMinimumWidth(30);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(29);
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(2, 2, 2, 2);
  ActionView = new QToolButton(Panel1);
  ActionView->setObjectName("ActionView");
  ActionView->setCheckable(true);
  ActionView->setToolTip(Q(TranslateStr("Просмотр файлов")));
  ActionView->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  ActionView->setFixedSize(25, 25);
  bar->addWidget(ActionView);
  bar->addStretch(1);
  v->addWidget(Panel1);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setHandleWidth(2);
  PanelTree = new QWidget(Splitter1);
  PanelTree->setObjectName("PanelTree");
  auto* tv = new QVBoxLayout(PanelTree);
  tv->setContentsMargins(0, 0, 0, 0);
  VSTLibrary = new QTreeWidget(PanelTree);
  VSTLibrary->setObjectName("VSTLibrary");
  VSTLibrary->setHeaderHidden(true);
  VSTLibrary->setIndentation(23);
  VSTLibrary->setIconSize(QSize(20, 20));
  VSTLibrary->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTLibrary->setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets eventFilter see a key press before the tree handles it.
  VSTLibrary->installEventFilter(this);
  tv->addWidget(VSTLibrary);
  FFilePriviewB = new TLibPreviewBox(*this);
  FFilePriviewB->setParent(Splitter1);
  FFilePriviewB->setMinimumWidth(1);
  // Fixes the order, tree at 0 and preview at 1, on which the stretch factors and sizes().front()
  // rely.
  Splitter1->addWidget(PanelTree);
  Splitter1->addWidget(FFilePriviewB);
  // Extra width goes to the preview; the tree keeps its own.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  v->addWidget(Splitter1, 1);
  PanelTree->resize(320, PanelTree->height());
  // The preview width includes the splitter handle: 6 - 2 leaves 4 pixels for the box, so tree,
  // handle and box take 326 together.
  Splitter1->setSizes({320, PreviewHiddenWidth - Splitter1->handleWidth()});
  // splitterMoved comes from dragging the handle, not from setSizes, so FTreeWidth keeps the width
  // the user chose and ShowPreview can apply it again.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this](int, int) { FTreeWidth = Splitter1->sizes().front(); });
  connect(ActionView, &QToolButton::toggled, this, [this](bool on) { ShowPreview(on); });
  connect(VSTLibrary, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem*, int) { HandOver(); });
  connect(VSTLibrary, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
}

// Clearing would emit itemSelectionChanged, hence the block. Emptying the tree here also matters
// because Qt deletes the child widgets only after FTop and FItems are gone, when the selection
// handler must no longer run.
TFrmLibrary::~TFrmLibrary() {
  VSTLibrary->blockSignals(true);
  VSTLibrary->clear();
}

// A null owner keeps the present one, the constructor's at first.
void TFrmLibrary::SetCallback(TLibMemberHandler handler, QWidget* owner) {
  FHandler = std::move(handler);
  if (owner) FOwner = owner;
}

// Each name is tried on its own: a failure shows its message and makes the result false, but the
// names after it are still opened.
bool TFrmLibrary::OpenLibraries(const std::string& names, bool keepOpen, bool readOnly) {
  if (!keepOpen) CloseLibraries();
  bool ok = true;
  size_t from = 0;
  // The bound includes names.size() so that the last line is taken too; from then becomes size + 1
  // and ends the loop. For "a\r\nb" the pieces are "a", an empty one between the two line ends,
  // which is skipped, and "b".
  while (from <= names.size()) {
    size_t to = names.find_first_of("\r\n", from);
    if (to == std::string::npos) to = names.size();
    const std::string name = names.substr(from, to - from);
    from = to + 1;
    if (name.empty()) continue;
    try {
      ILibraryPtr lib = GetLibManager().OpenLibrary(name, readOnly);
      bool known = false;
      // Libraries are compared by the name they report, ignoring case, so opening one again adds
      // no second entry and leaves tree and selection alone.
      for (const std::string& n : FNames)
        if (AnsiLowerCase(n) == AnsiLowerCase(lib->GetName())) known = true;
      if (!known) {
        FNames.push_back(lib->GetName());
        FLibs.push_back(lib);
        RebuildTree();
        VSTLibrary->clearSelection();
        Select(FTop.get());
      }
      // Tells the user only when write access was asked for and not obtained.
      if (lib->GetReadOnlyLib() && !readOnly)
        TDialogs::MsgBoxFmt("Библиотека \"%s\" открыта только на чтение", {lib->GetName()});
    } catch (const ELibraryError& e) {
      TDialogs::MsgBox(e.Message());
      ok = false;
    }
  }
  return ok;
}

// RebuildTree blocks the tree's signals while clearing, so SelectionChanged is called by hand to
// drop the preview of a library that is no longer held.
bool TFrmLibrary::CloseLibraries() {
  FNames.clear();
  FLibs.clear();
  RebuildTree();
  SelectionChanged();
  return true;
}

// The items go before FTop is reset because they store node addresses, and the signals are blocked
// so that the selection handler does not run halfway. Every node pointer obtained before this call
// is invalid afterwards. With no open library the tree stays empty and FTop null.
void TFrmLibrary::RebuildTree() {
  VSTLibrary->blockSignals(true);
  VSTLibrary->clear();
  VSTLibrary->blockSignals(false);
  FItems.clear();
  FTop.reset();
  if (FLibs.empty()) return;
  FTop = BuildLibraryTree(FLibs.front());
  auto* top = new QTreeWidgetItem(VSTLibrary);
  top->setText(0, Q(FTop->Text));
  top->setIcon(0, LibraryTreeIcon(FTop->Image));
  top->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(FTop.get())));
  top->setData(0, ImageRole, FTop->Image);
  FItems[FTop.get()] = top;
  AddItems(top, *FTop);
  top->setExpanded(true);
}

// Goes down depth first and enters each node in FItems; a node left out there could be neither
// selected nor expanded by the frame.
void TFrmLibrary::AddItems(QTreeWidgetItem* parent, const TLibTreeNode& node) {
  for (const auto& c : node.Children) {
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, Q(c->Text));
    item->setIcon(0, LibraryTreeIcon(c->Image));
    item->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(c.get())));
    item->setData(0, ImageRole, c->Image);
    item->setFont(0, font());
    if (LibImageSilver(c->Image)) item->setForeground(0, QColor(192, 192, 192));
    FItems[c.get()] = item;
    AddItems(item, *c);
  }
}

QTreeWidgetItem* TFrmLibrary::ItemOf(const TLibTreeNode* node) const {
  const auto it = FItems.find(node);
  return it == FItems.end() ? nullptr : it->second;
}

// The address is read back as stored, so an item gives a valid node only while the FTop it was
// built from exists.
const TLibTreeNode* TFrmLibrary::NodeOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  return reinterpret_cast<const TLibTreeNode*>(item->data(0, NodeRole).value<quintptr>());
}

// The search runs in the map's order, which is by node address and not by position in the tree.
// Nodes without Obj are passed over.
const TLibTreeNode* TFrmLibrary::FindNode(const std::string& innerPath) const {
  for (const auto& [node, item] : FItems)
    if (node->Obj && node->Obj->Path() == innerPath) return node;
  return nullptr;
}

void TFrmLibrary::Select(const TLibTreeNode* node) {
  QTreeWidgetItem* item = ItemOf(node);
  if (!item) return;
  VSTLibrary->setCurrentItem(item);
  item->setSelected(true);
}

const TLibTreeNode* TFrmLibrary::CurrentNode() const {
  const QList<QTreeWidgetItem*> sel = VSTLibrary->selectedItems();
  if (sel.size() == 1) return NodeOf(sel.front());
  if (FLibs.size() == 1) return FTop.get();
  return nullptr;
}

// Changes the width of the host window along with the preview. With a tree of 320 the window
// becomes 320 + 240 = 560 wide when shown and 326 when hidden; the box gets 238 or 4 after the
// handle is taken off.
void TFrmLibrary::ShowPreview(bool show) {
  FPreview = show;
  if (ActionView->isChecked() != show) {
    // Without the block, setChecked would emit toggled and enter ShowPreview a second time.
    ActionView->blockSignals(true);
    ActionView->setChecked(show);
    ActionView->blockSignals(false);
  }
  const int tree = FTreeWidth;
  const int box = show ? PreviewShownWidth : PreviewHiddenWidth;
  QWidget* owner = FOwner ? FOwner : this;
  owner->resize(tree + box, owner->height());
  if (owner != this) resize(owner->width(), height());
  // Resized directly so that setSizes shares out the new width whether or not the layout has run.
  Splitter1->resize(tree + box, Splitter1->height());
  Splitter1->setSizes({tree, box - Splitter1->handleWidth()});
  // FPreview decides whether a drawing is wanted, so switching it loads or drops the layer for an
  // unchanged selection.
  SelectionChanged();
}

void TFrmLibrary::SelectionChanged() {
  // The drawing of a selected sheet or fragment member is read once per
  // selection; the painting draws it from there.
  const QList<QTreeWidgetItem*> sel = VSTLibrary->selectedItems();
  const TLibTreeNode* node = sel.size() == 1 ? NodeOf(sel.front()) : nullptr;
  std::string path;
  // The path stays empty with the preview off, without exactly one selected item, or for a node
  // that is no member with a drawing; an empty path clears the layer below.
  if (FPreview && node && node->Obj->IsMember() && LibImageDrawing(node->Image)) path = node->Obj->QualifiedPath();
  if (path != FPreviewPath) {
    // Set before reading, so a drawing that cannot be read is not tried again until the path
    // changes.
    FPreviewPath = path;
    FPreviewLayer.reset();
    if (!path.empty()) {
      auto layer = std::make_unique<TOblBufer>();
      const double zoom = Drv().KFokno;
      if (ReadLibraryDrawing(path, *layer)) FPreviewLayer = std::move(layer);
      // Reading works with the global state of Drv(), so the zoom is put back and the error code
      // cleared to keep a preview from affecting other drawing work.
      Drv().KFokno = zoom;
      Drv().ErrorCode = 0;
    }
  }
  FFilePriviewB->update();
}

void TFrmLibrary::PaintPreview(QWidget& box) {
  QPainter painter(&box);
  // The box does not fill its own background, so it is painted white even when there is nothing to
  // draw.
  painter.fillRect(box.rect(), Qt::white);
  if (!FPreview || !FPreviewLayer) return;
  painter.setBrush(Qt::NoBrush);
  TDrvPainterBox paintBox(painter, box.width(), box.height(), 0xFFFFFF);
  DrawLayerPreview(paintBox, *FPreviewLayer);
}

// A frame embedded in a larger window leaves it open, since only an owner that is itself a window
// is closed.
void TFrmLibrary::CloseOwner() {
  if (CloseOnChoice && FOwner && FOwner->isWindow()) FOwner->close();
}

void TFrmLibrary::HandOver() {
  const TLibTreeNode* node = CurrentNode();
  if (!node) return;
  auto handler = [this](const std::string& path, int32_t count) {
    if (FHandler) FHandler(path, count);
    CloseOwner();
  };
  HandOverLibraryNode(*node, handler, Ask, [this](const TLibTreeNode& n) {
    if (QTreeWidgetItem* item = ItemOf(&n)) item->setExpanded(true);
  });
}

// Returning true keeps Enter from the tree, whose own handling could emit itemActivated and hand
// the node over twice.
bool TFrmLibrary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VSTLibrary && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      HandOver();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TFileOpenBlf::TFileOpenBlf(QPoint at, QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("FileOpenBlf");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  FFrame = new TFrmLibrary(this);
  v->addWidget(FFrame);
  resize(446, 412);
  move(at);
  FFrame->ShowPreview(false);
}

// Opens read-only and replaces what the frame had open. On failure the close is posted to the
// event loop because closing releases the window, which the caller is still using during this
// call.
bool TFileOpenBlf::ShowLibrary(const std::string& fileName, bool stayOpen) {
  if (!FFrame->OpenLibraries(fileName, false, true)) {
    // Released once the close has completed.
    QTimer::singleShot(0, this, [this] { close(); });
    return false;
  }
  FFrame->CloseOnChoice = !stayOpen;
  setWindowTitle(Q(fileName));
  show();
  return true;
}

// Lets go of the libraries at the moment of closing instead of waiting for the window's deferred
// deletion.
void TFileOpenBlf::closeEvent(QCloseEvent* e) {
  FFrame->CloseLibraries();
  QWidget::closeEvent(e);
}

} // namespace orv::druvok
