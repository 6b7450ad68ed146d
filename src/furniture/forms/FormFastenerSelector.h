// The fastener selector window "Выбор фурнитуры": the tree of templates and
// fastener files with its tool bar and pop-up menu, the preview below it
// and "ОК", "Отмена", "Просмотр". It shows a TFrmFastenerSelector and
// forwards the user's actions to it.
#pragma once

#include <vector>

#include <QDialog>
#include <QPixmap>

#include "view3d/FormFastenerSelector.h"

class QAction;
class QCheckBox;
class QMenu;
class QModelIndex;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QToolBar;
class QTreeView;
class QWidget;

namespace orv {

class TControl3D;

class TFastenerSelectorWindow : public QDialog {
public:
  // The form-creation step (position, preview from the process-wide
  // switch), then the overlay images and the tree.
  explicit TFastenerSelectorWindow(TFrmFastenerSelector& selector, QWidget* parent = nullptr);
  // Stores the position and the preview switch; the selection is cleared
  // without notice.
  ~TFastenerSelectorWindow() override;

  TFrmFastenerSelector& Selector() { return FSelector; }
  QTreeView* Tree() const { return FTree; }
  QStandardItemModel* Model() const { return FModel; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonCancel() const { return FCancel; }
  QCheckBox* PreviewCheck() const { return FPreviewCheck; }
  QWidget* PreviewPanel() const { return FPreviewPanel; }
  TControl3D* Preview() const { return FPreview; }
  QToolBar* ToolBar() const { return FToolBar; }
  QMenu* PopupMenu() const { return FPopup; }
  QMenu* NewGroupMenu() const { return FNewGroupMenu; }
  QAction* ParamsAction() const { return FParams; }
  QAction* NewGroupAction() const { return FNewGroup; }
  QAction* RenameGroupAction() const { return FRenameGroup; }
  QAction* DeleteGroupAction() const { return FDeleteGroup; }
  // The pop-up menu's own items (the menu shows them as the selection
  // allows).
  QAction* MenuParams() const { return FMenuParams; }
  QAction* MenuNewGroup() const { return FMenuNewGroup; }
  QAction* MenuRename() const { return FMenuRename; }
  QAction* MenuDelete() const { return FMenuDelete; }

  // The tree node of an item (invalid when none); selecting it.
  QModelIndex IndexOf(const TCacheFast* item) const;
  void SelectItem(const TCacheFast* item);
  // What a double click on the item does.
  void DoubleClickItem(const TCacheFast* item);
  // Prepares the pop-up menu for the current selection.
  void UpdatePopupMenu();

  // The preview on or off; refreshing it from the selection.
  void SetPreviewVisible(bool value);
  bool PreviewVisible() const { return FPreview != nullptr; }
  void RefreshPreview();

  // The tree's images and the same with the overlay in their corner.
  const std::vector<QPixmap>& Images() const { return FImages; }
  const std::vector<QPixmap>& OverlayImages() const { return FOverlayImages; }

  void done(int result) override;

private:
  void BuildOverlayImages();
  void LoadTree();
  void AddNodes(QStandardItem* parent, const std::vector<TFastTreeNode>& nodes);
  void SelectionChanged();

  TFrmFastenerSelector& FSelector;
  QTreeView* FTree = nullptr;
  QStandardItemModel* FModel = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  QCheckBox* FPreviewCheck = nullptr;
  QWidget* FPreviewPanel = nullptr;
  TControl3D* FPreview = nullptr;
  QToolBar* FToolBar = nullptr;
  QMenu* FPopup = nullptr;
  QMenu* FNewGroupMenu = nullptr;
  QAction *FParams = nullptr, *FNewGroup = nullptr, *FRenameGroup = nullptr, *FDeleteGroup = nullptr;
  QAction *FMenuParams = nullptr, *FMenuNewGroup = nullptr, *FMenuRename = nullptr, *FMenuDelete = nullptr;
  std::vector<QPixmap> FImages;
  std::vector<QPixmap> FOverlayImages;
  bool FLoading = false;
};

// The pictures of the tree (16 x 16) by index, and the overlay that marks
// files and templates with hardware elements.
std::vector<QPixmap> FastenerTreeImages();
QPixmap FastenerOverlayImage();

// Registers the window as the runner of the selector's class operations.
void RegisterFastenerSelectorWindow();

} // namespace orv
