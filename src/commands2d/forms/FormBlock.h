// TFormBlock: the blocks window, a sizeable tool window over the main
// window with the tree of TBlockTree (commands2d/KomBlocks.h). Moving the
// tree cursor, a double click or Enter on a block, the loss of the focus
// and closing are forwarded to the tree; the tree's changes are shown.
// Editing the node texts is refused, and so are expanding and collapsing
// once the tree is filled.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv {

class TBlockTree;

class TFormBlock : public QWidget {
public:
  TFormBlock(TBlockTree& tree, QWidget* parent = nullptr);
  ~TFormBlock() override;

  // Prepares the window for the mode and fills the tree.
  void Init(int32_t kt);
  QTreeWidget* TreeEl() const { return FTree; }
  QPushButton* Button1() const { return FButton1; }
  QPushButton* Button2() const { return FButton2; }
  // The tree item of node i (null for none).
  QTreeWidgetItem* Item(int32_t i) const;

protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void Show();
  int32_t IndexOf(QTreeWidgetItem* item) const;
  TBlockTree& FTree_;
  QTreeWidget* FTree = nullptr;
  QPushButton *FButton1 = nullptr, *FButton2 = nullptr;
  std::vector<QTreeWidgetItem*> FItems;
  bool FShowing = false;
};

// The window of the process behind ShowBlockForm (created on first use at
// the top right of the active window, kept afterwards).
void RegisterFormBlock();

} // namespace orv
