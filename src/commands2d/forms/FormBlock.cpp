/*
 * Shows the nodes of a TBlockTree in a QTreeWidget and hands the user's actions back to that tree.
 * Signals and event overrides carry the actions in; the tree's OnChanged callback runs Show, which
 * brings the widgets in line with the nodes. FItems keeps the widget items in node order, so a
 * position is the key in both directions. The tree is held by reference and must outlive the
 * window.
 */
#include "commands2d/forms/FormBlock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "base/Localization.h"
#include "commands2d/KomBlocks.h"
#include "doc2d/Blocks2D.h"

namespace orv {

namespace {

QIcon BlockIcon(bool chosen) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(chosen ? QColor(0, 170, 255) : QColor(Qt::white));
  p.drawRect(2, 2, 11, 11);
  return QIcon(pixmap);
}

} // namespace

TFormBlock::TFormBlock(TBlockTree& tree, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), FTree_(tree) {
  auto* layout = new QVBoxLayout(this);
  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setItemsExpandable(false);
  // The focused tree widget gets Enter before the window does, so eventFilter has to catch the key
  // here.
  FTree->installEventFilter(this);
  layout->addWidget(FTree);
  auto* buttons = new QHBoxLayout;
  FButton1 = new QPushButton(this);
  FButton2 = new QPushButton(this);
  buttons->addStretch();
  buttons->addWidget(FButton1);
  buttons->addWidget(FButton2);
  layout->addLayout(buttons);
  connect(FButton1, &QPushButton::clicked, this, &QWidget::close);
  connect(FButton2, &QPushButton::clicked, this, &QWidget::close);
  // Show itself moves the cursor while it rebuilds, and FShowing keeps those moves from being
  // taken as the user's selection.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!FShowing) FTree_.SelectNode(IndexOf(item));
  });
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item == FTree->currentItem()) FTree_.Choose(IndexOf(item));
  });
  FTree_.OnChanged = [this] { Show(); };
  resize(260, 360);
}

TFormBlock::~TFormBlock() {
  // The callback captures this window, so the tree must not keep it after the window is gone.
  FTree_.OnChanged = nullptr;
}

void TFormBlock::Init(int32_t kt) {
  FTree_.Init(kt);
}

QTreeWidgetItem* TFormBlock::Item(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(FItems.size()) ? FItems[static_cast<size_t>(i)] : nullptr;
}

int32_t TFormBlock::IndexOf(QTreeWidgetItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == item) return static_cast<int32_t>(i);
  return -1;
}

void TFormBlock::Show() {
  FShowing = true;
  setWindowTitle(QString::fromStdString(FTree_.Caption()));
  FButton1->setText(QString::fromStdString(TranslateStr("ОК")));
  FButton1->setVisible(FTree_.Button1Visible());
  FButton2->setText(QString::fromStdString(FTree_.Button2Caption()));
  const auto& nodes = FTree_.Nodes();
  // The items are rebuilt only when the number of nodes or a text differs; otherwise just the
  // icons and the cursor change. The texts are compared only for equal sizes, which keeps
  // FItems[i] in range.
  if (nodes.size() != FItems.size() || [&] {
        for (size_t i = 0; i < nodes.size(); ++i)
          if (FItems[i]->text(0).toStdString() != nodes[i].Text) return true;
        return false;
      }()) {
    FTree->clear();
    FItems.clear();
    for (const auto& n : nodes) {
      // A parent has to stand before its children in the node list: a node with Parent 0 goes
      // under FItems[0], already made, and one with Parent -1 goes to the top level.
      QTreeWidgetItem* parent = n.Parent >= 0 ? FItems[static_cast<size_t>(n.Parent)] : nullptr;
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
      item->setText(0, QString::fromStdString(n.Text));
      FItems.push_back(item);
    }
    FTree->setItemsExpandable(true);
    FTree->expandAll();
    FTree->setItemsExpandable(false);
  }
  for (size_t i = 0; i < nodes.size(); ++i)
    FItems[i]->setIcon(0, nodes[i].Image < 0 ? QIcon() : BlockIcon(nodes[i].Image == ImageChosen));
  // With no valid selection Item gives null and the cursor is left alone.
  if (QTreeWidgetItem* current = Item(FTree_.Selected())) FTree->setCurrentItem(current);
  FShowing = false;
}

void TFormBlock::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      FTree_.RefreshIfChanged();
    else
      FTree_.FocusLost();
  }
  QWidget::changeEvent(e);
}

void TFormBlock::closeEvent(QCloseEvent* e) {
  FTree_.Close();
  e->accept();
  // The window is only hidden, so the hook below can show the same one again.
  hide();
}

void TFormBlock::keyPressEvent(QKeyEvent* e) {
  QWidget::keyPressEvent(e);
}

bool TFormBlock::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FTree && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      FTree_.Choose(IndexOf(FTree->currentItem()));
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void RegisterFormBlock() {
  ShowBlockFormHook() = [](int32_t kt) {
    // Owned by the main window it stands over.
    static QPointer<TFormBlock> form;
    // The QPointer turns null when the parent window deletes the form, and the next call then
    // creates a new one.
    if (!form) form = new TFormBlock(BlockTree2D(), QApplication::activeWindow());
    form->Init(kt);
    if (QWidget* main = form->parentWidget()) {
      // Every call moves the window back to the corner: a parent at x 0 and 1000 wide has right()
      // 999, which puts a form 260 wide at x 739.
      const QRect r = main->geometry();
      form->move(r.right() - form->width(), r.top());
    }
    form->show();
    form->raise();
  };
}

} // namespace orv
