/*
 * Shows the drawings of an old library as a tree and places the chosen ones in the sheet layout.
 * ReadOldLibraryTree fills FTree and builds one tree item per node, and the node number stored in
 * the item links the two from then on. Selection changes lead to SelectionChanged, which reads the
 * drawing for the preview box to paint; activation leads to Activate, which places nodes and calls
 * OnPlaced. Reading and placing need FLibrary to be set. The error code and view values in Drv()
 * are shared with the rest of the program, so the order in which they are saved and set matters.
 */
#include "druvok/forms/FormBLF.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/forms/DrvPainterCanvas.h"
#include "druvok/forms/LibraryIcons.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The item's node number, an index into FTree.Nodes and FItems; NodeRole + 1 holds the number of
// the icon shown, which Expanded compares.
constexpr int NodeRole = Qt::UserRole;

bool Ask(const std::string& text, const std::string& caption) {
  TMessageRequest request;
  request.MessageCaption = caption;
  return TDialogs::MessageDlg(text, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

// The window deletes itself on close, and the QPointer then turns null by itself, so no dangling
// pointer is left here.
QPointer<TFormBLF>& Picker() {
  static QPointer<TFormBLF> p;
  return p;
}

} // namespace

TBlfPreviewBox::TBlfPreviewBox(TFormBLF& form) : QWidget(&form), FForm(form) {
  setObjectName("PaintBox1");
}

void TBlfPreviewBox::paintEvent(QPaintEvent*) {
  FForm.PaintPreview(*this);
}

TFormBLF::TFormBLF(TDrvLayout& layout, QPoint at, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), FLayout(layout) {
  setObjectName("FormBLF");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(" ");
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
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setHandleWidth(1);
  TreeBLF = new QTreeWidget(Splitter1);
  TreeBLF->setObjectName("TreeBLF");
  TreeBLF->setHeaderHidden(true);
  TreeBLF->setIndentation(19);
  TreeBLF->setIconSize(QSize(20, 20));
  TreeBLF->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeBLF->installEventFilter(this);
  TreeBLF->resize(320, TreeBLF->height());
  PaintBox1 = new TBlfPreviewBox(*this);
  PaintBox1->setParent(Splitter1);
  PaintBox1->setMinimumWidth(1);
  Splitter1->addWidget(TreeBLF);
  Splitter1->addWidget(PaintBox1);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  v->addWidget(Splitter1, 1);
  resize(446, 412);
  move(at);
  // Keeps the width the user dragged the tree to, so that the next ShowPreview lays the window out
  // around it.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this](int, int) { FTreeWidth = Splitter1->sizes().front(); });
  connect(ActionView, &QToolButton::toggled, this, [this](bool on) { ShowPreview(on); });
  connect(TreeBLF, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem*, int) { Activate(); });
  connect(TreeBLF, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(TreeBLF, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { Expanded(i, true); });
  connect(TreeBLF, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { Expanded(i, false); });
  // Comes last because it uses the button, the splitter and the preview box; it also replaces the
  // width set above, 446, with 320 + 4 = 324.
  ShowPreview(false);
}

// The tree is emptied while the members still exist and with its signals off, so that clearing it
// does not run SelectionChanged on the way down.
TFormBLF::~TFormBLF() {
  TreeBLF->blockSignals(true);
  TreeBLF->clear();
}

TOldLibRead TFormBLF::ReadOldLibraryTree(const std::string& file) {
  TreeBLF->blockSignals(true);
  TreeBLF->clear();
  FItems.clear();
  FPreviewLayer.reset();
  // Without this reset a node with the same number in the new library would count as already
  // previewed and would not be read.
  FPreviewNode = -1;
  const TOldLibRead r = druvok::ReadOldLibraryTree(file, FTree);
  FLibrary = r == TOldLibRead::NotTaken ? std::string() : file;
  for (size_t i = 0; i < FTree.Nodes.size(); ++i) {
    const TOldLibNode& n = FTree.Nodes[i];
    // FItems grows in step with the nodes, so a parent has to stand before its children in
    // FTree.Nodes.
    QTreeWidgetItem* item =
        n.Parent < 0 ? new QTreeWidgetItem(TreeBLF) : new QTreeWidgetItem(FItems[static_cast<size_t>(n.Parent)]);
    item->setText(0, Q(n.Adr.ImjAdr));
    const int icon = i == 0 ? 0 : std::clamp<int>(n.Adr.Vid, 0, 4);
    item->setIcon(0, LibraryTreeIcon(icon));
    item->setData(0, NodeRole, static_cast<int>(i));
    item->setData(0, NodeRole + 1, icon);
    FItems.push_back(item);
  }
  TreeBLF->collapseAll();
  TreeBLF->blockSignals(false);
  if (!FItems.empty()) TreeBLF->setCurrentItem(FItems.front());
  if (r == TOldLibRead::Taken) setWindowTitle(Q(file));
  // Set after setCurrentItem, whose SelectionChanged may read a preview and clear the code. A
  // library read with another result than NotTaken keeps its FLibrary, so its nodes can still be
  // placed.
  if (r != TOldLibRead::Taken) Drv().ErrorCode = 9;
  return r;
}

QTreeWidgetItem* TFormBLF::ItemOf(int32_t node) const {
  return node >= 0 && node < static_cast<int32_t>(FItems.size()) ? FItems[static_cast<size_t>(node)] : nullptr;
}

int32_t TFormBLF::NodeOf(QTreeWidgetItem* item) const {
  return item ? item->data(0, NodeRole).toInt() : -1;
}

void TFormBLF::Expanded(QTreeWidgetItem* item, bool expanded) {
  // A node is selected when it opens or closes, unless it opened to show
  // the node being selected below it.
  bool inside = false;
  for (QTreeWidgetItem* up = TreeBLF->currentItem(); up && !inside; up = up->parent())
    inside = up->parent() == item;
  if (!inside) TreeBLF->setCurrentItem(item);
  // Swaps an icon only if the item shows the expected one, so the root (0) and the icons 2 and 3
  // never change. For example, a closed child read with icon 4 turns to 1 when its parent opens,
  // and to 4 once it is opened itself.
  auto setIcon = [](QTreeWidgetItem* i, int from, int to) {
    if (i->data(0, NodeRole + 1).toInt() != from) return;
    i->setIcon(0, LibraryTreeIcon(to));
    i->setData(0, NodeRole + 1, to);
  };
  if (expanded) {
    setIcon(item, 1, 4);
    for (int k = 0; k < item->childCount(); ++k)
      if (!item->child(k)->isExpanded()) setIcon(item->child(k), 4, 1);
  } else {
    setIcon(item, 4, 1);
  }
}

int32_t TFormBLF::Activate() {
  QTreeWidgetItem* item = TreeBLF->currentItem();
  const int32_t node = NodeOf(item);
  if (node < 0 || FLibrary.empty()) return 0;
  // On a double click Qt's tree toggles a node with children itself after the activation, so this
  // toggle cancels that one and the drawing stays open or closed as it was.
  if (FTree.Nodes[static_cast<size_t>(node)].IsDrawing()) item->setExpanded(!item->isExpanded());
  const int32_t placed = PlaceOldLibraryNode(FLayout, FLibrary, FTree, node, Ask);
  if (placed > 0 && OnPlaced) OnPlaced();
  return placed;
}

int32_t TFormBLF::PlaceAll() {
  if (FTree.Nodes.empty() || FLibrary.empty()) return 0;
  const int32_t placed = PlaceOldLibraryNode(FLayout, FLibrary, FTree, 0, Ask, true);
  if (placed > 0 && OnPlaced) OnPlaced();
  return placed;
}

void TFormBLF::ShowPreview(bool show) {
  FPreview = show;
  // Signals are off while the button follows, or its toggled signal would call ShowPreview again.
  if (ActionView->isChecked() != show) {
    ActionView->blockSignals(true);
    ActionView->setChecked(show);
    ActionView->blockSignals(false);
  }
  const int tree = FTreeWidth;
  const int box = show ? PreviewShownWidth : PreviewHiddenWidth;
  resize(tree + box, height());
  // setSizes shares out the splitter's present width, so the splitter gets its new width first.
  // With the tree at 320 and the preview shown, the window is 560 wide and the parts are 320 and
  // 239, leaving 1 for the handle.
  Splitter1->resize(tree + box, Splitter1->height());
  Splitter1->setSizes({tree, box - Splitter1->handleWidth()});
  SelectionChanged();
}

void TFormBLF::SelectionChanged() {
  const int32_t node = NodeOf(TreeBLF->currentItem());
  const int32_t want = FPreview && node >= 0 && FTree.Nodes[static_cast<size_t>(node)].IsDrawing() ? node : -1;
  if (want != FPreviewNode) {
    // Stored before the read, so a drawing that fails to read is not tried again until another
    // node is wanted.
    FPreviewNode = want;
    FPreviewLayer.reset();
    if (want >= 0) {
      const TOldLibNode& n = FTree.Nodes[static_cast<size_t>(want)];
      auto layer = std::make_unique<TOblBufer>(1000);
      // The read works through the shared state, so these four values are put back afterwards and
      // the error code ends at 0: a failed preview leaves an empty box, not an error for the
      // caller.
      TDrvState& g = Drv();
      const double zoom = g.KFokno, mstb = g.TekMstb, x = g.Xokno, y = g.Yokno;
      g.ErrorCode = 0;
      try {
        ReadDrawingFile(FLibrary, *layer, n.Adr.Smesh, n.Adr.Dlina);
        if (g.ErrorCode == 0) FPreviewLayer = std::move(layer);
      } catch (const std::exception&) {
      }
      g.ErrorCode = 0;
      g.KFokno = zoom;
      g.TekMstb = mstb;
      g.Xokno = x;
      g.Yokno = y;
    }
  }
  PaintBox1->update();
}

void TFormBLF::PaintPreview(QWidget& box) {
  QPainter painter(&box);
  painter.fillRect(box.rect(), Qt::white);
  if (!FPreview || !FPreviewLayer) return;
  TDrvPainterBox paintBox(painter, box.width(), box.height(), 0xFFFFFF);
  DrawLayerPreview(paintBox, *FPreviewLayer);
}

bool TFormBLF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeBLF && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Activate();
      // Consumes the key; the tree would otherwise emit itemActivated for it as well and place the
      // drawings twice.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// An empty or missing file still opens the window, with an empty tree and error code 0. The window
// frees itself on close, so callers should fetch it through CurrentLibraryPicker rather than keep
// the pointer.
TFormBLF* ShowLibraryPicker(TDrvLayout& layout, const std::string& file, QPoint at, QWidget* parent) {
  Drv().ErrorCode = 0;
  if (Picker()) delete Picker().data();
  auto* form = new TFormBLF(layout, at, parent);
  Picker() = form;
  int16_t error = 0;
  if (!file.empty() && FileExists(file)) {
    form->ReadOldLibraryTree(file);
    error = Drv().ErrorCode;
  }
  form->show();
  Drv().ErrorCode = error;
  return form;
}

TFormBLF* CurrentLibraryPicker() {
  return Picker().data();
}

} // namespace orv::druvok
