// The drawing layout designer on the screen: "Редактор расположения
// элементов чертежа", the window of TDrawingDesigner. It lives inside
// ShowEditorList / ShowEditor; TDrawingLayoutDesigner is the designer the
// drawing-creation dialog's pages open.
#pragma once

#include <QDialog>
#include <QTreeWidget>
#include <array>
#include <memory>

#include "doc2d/qt/FilePreviewQt.h"
#include "drawings/Drawings.LayoutDesigner.h"
#include "drawings/Drawings.MainDialog.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace orv {

class TPaintBoxWMF;
class TFrmDrawingDesigner;

// The tree of the sheet's items: drags start on their own, a drop is
// accepted by the designer's rules and carried out by it.
class TDesignerTreeView : public QTreeWidget {
public:
  explicit TDesignerTreeView(TFrmDrawingDesigner& form, QWidget* parent = nullptr);

protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

private:
  TFrmDrawingDesigner& FForm;
};

class TFrmDrawingDesigner : public QDialog {
public:
  explicit TFrmDrawingDesigner(QWidget* parent = nullptr);
  ~TFrmDrawingDesigner() override;

  // Create the form, add the model(s), show the first sheet, run it
  // modally and on OK assign each working copy to its model; true on OK.
  static bool ShowEditorList(TAlignViewsModels& AAlignModels);
  static bool ShowEditor(TAlignViewsModel& AAlignModel);

  // Adds the models and shows the first sheet (what the show functions do
  // before running the dialog).
  void AddModels(TAlignViewsModels& models);
  void AddModel(TAlignViewsModel& model);
  void ShowFirstSheet();

  TDrawingDesigner& Logic() { return *FLogic; }
  // The node of the tree that shows the item; nil when none.
  QTreeWidgetItem* NodeOf(const TCustomAlignObject* item) const;
  TCustomAlignObject* ItemOf(const QTreeWidgetItem* node) const;
  // The drag rules and the drop, as the tree asks them.
  bool DragOverNode(QTreeWidgetItem* node, bool fromThisTree);
  bool DropOnNode(QTreeWidgetItem* node);

  QTabBar* Tabs() const { return FTabs; }
  TDesignerTreeView* Tree() const { return FTree; }
  TPaintBoxWMF* PaintBox() const { return FPaintBox; }
  QComboBox* SheetList() const { return FSheetList; }
  QLabel* SheetLabel() const { return FSheetLabel; }
  QToolButton* JustifyButton(TDesignerJustify b) const { return FJustify.at(size_t(b)); }
  QToolButton* AnchorButton(TDesignerAnchor b) const { return FAnchor.at(size_t(b)); }
  QLineEdit* GapEdit() const { return FGap; }
  QPushButton* DownButton() const { return FDown; }
  QPushButton* UpButton() const { return FUp; }
  QToolButton* DeleteGroupButton() const { return FDeleteGroup; }
  QToolButton* AddGroupButton() const { return FAddGroup; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }
  QPushButton* ResetButton() const { return FReset; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build();
  void Refresh();
  void RefreshTree();
  void ShowPreview();

  std::unique_ptr<TDrawingDesigner> FLogic;
  TPictureMetafile FPicture;
  bool FUpdating = false;

  QTabBar* FTabs = nullptr;
  TPaintBoxWMF* FPaintBox = nullptr;
  TDesignerTreeView* FTree = nullptr;
  QPushButton *FDown = nullptr, *FUp = nullptr;
  QToolButton *FDeleteGroup = nullptr, *FAddGroup = nullptr;
  QLabel* FSheetLabel = nullptr;
  QComboBox* FSheetList = nullptr;
  QGroupBox *FJustifyBox = nullptr, *FAnchorBox = nullptr;
  QButtonGroup *FJustifyGroup = nullptr, *FAnchorGroup = nullptr;
  std::array<QToolButton*, DesignerJustifyCount> FJustify{};
  std::array<QToolButton*, DesignerAnchorCount> FAnchor{};
  QLabel* FGapLabel = nullptr;
  QLineEdit* FGap = nullptr;
  QPushButton *FOk = nullptr, *FCancel = nullptr, *FReset = nullptr;
};

// The designer the drawing-creation dialog opens.
class TDrawingLayoutDesigner : public IDrawingLayoutDesigner {
public:
  bool ShowEditorList(TAlignModelsPanel& models) override;
};

// Makes the settings pages of every drawing-creation dialog open the
// layout designer with "Чертеж панели".
void RegisterDrawingLayoutDesigner();

} // namespace orv
