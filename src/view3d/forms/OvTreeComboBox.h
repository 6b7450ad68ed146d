// TOvTreeComboBox: an edit field with a drop-down tree for choosing a folder
// of a folder structure (hint "Структура папок"). While the tree is open the
// node under the mouse is highlighted without its text going into the edit;
// a click on a node (its text or icon) takes it: the edit shows the node's
// text, all of it selected, and the tree closes. A click beside the nodes
// (below the last one, on an expand mark) takes nothing. Any left click in
// the edit opens the tree. The node taken by the last click is remembered.
//
// The edit text and the node texts are data (folder names): they never pass
// the translation function; only the hint is translated.
#pragma once

#include <QComboBox>
#include <QPersistentModelIndex>

#include "base/forms/Localization.Forms.h"

class QFrame;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace orv {

class TOvTreeComboBox : public QComboBox, public TTranslatable {
public:
  static constexpr const char* Hint = "Структура папок";

  explicit TOvTreeComboBox(QWidget* parent = nullptr);
  ~TOvTreeComboBox() override;

  // The folder structure shown in the tree (owned by the box).
  QStandardItemModel* Items() const { return FModel; }
  // Appends a node under the parent (at the top level for none).
  QStandardItem* AddNode(QStandardItem* parent, const QString& text);
  QTreeView* Tree() const { return FTree; }
  QFrame* DropDown() const { return FDropDown; }

  // The edit text.
  QString Text() const;
  void SetText(const QString& text);
  // The node the last click on an item took; invalid until then.
  QModelIndex ClickNode() const { return FClickNode; }
  bool DroppedDown() const;

  // Opens the tree below the edit, the node of the edit text (when there is
  // one) selected.
  void ShowTree() { showPopup(); }
  void showPopup() override;
  void hidePopup() override;

  void GTTranslate() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The tree's change of selected node: the node's text goes into the edit,
  // all of it selected, unless the change was a hover change.
  void TreeChange(const QModelIndex& node);
  // True when the point (viewport coordinates) lies on a node's icon or
  // text.
  bool HitsItem(const QPoint& pos, QModelIndex& node) const;
  void TreeMouseMove(const QPoint& pos);
  void TreeMouseDown(const QPoint& pos);
  QModelIndex FindNode(const QString& text) const;

  QStandardItemModel* FModel = nullptr;
  QFrame* FDropDown = nullptr;
  QTreeView* FTree = nullptr;
  QPersistentModelIndex FClickNode;
  // Set for a selection made by hovering: the change handling leaves the
  // edit text alone (the tree's tag of the original component).
  bool FHoverChange = false;
};

} // namespace orv
