// The label designer on the page "Бирка", "Орвел - Формирование бирок":
// the workspace (the label page with its objects as they print, on a grid
// of the chosen step and scale) where objects are selected, moved, resized,
// inserted and deleted with the mouse and keys; the object tool bar (text,
// barcode, picture, shape, line); the standard tool bar with the template
// commands and the grid-step and scale choices; the panel "Параметры",
// whose names are dragged onto the label and drawn struck out while the
// label uses them; the object inspector; the context menu with the
// submenu "Редактор". The window shows TLabelDesigner and forwards to it.
#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tavlo/TavloDesigner.h"

class QAction;
class QComboBox;
class QGraphicsView;
class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class QToolBar;

namespace orv::tavlo {

class TWorkspaceView;
class TInspectorModel;

class TFormDesigner : public QWidget {
public:
  explicit TFormDesigner(TTavloTemplate& tmpl, QWidget* parent = nullptr);
  ~TFormDesigner() override;

  TLabelDesigner& Designer() { return FDesigner; }

  // A template was made or loaded: the current choices applied again,
  // nothing selected, the page drawn anew.
  void Reload();
  // The page drawn again as it stands (after a print, a page dialog).
  void Refresh();
  // The names of the panel "Параметры".
  void SetParams(const std::vector<std::string>& names);
  // The choices as the settings give them (out of range: the default).
  void SetChoices(int32_t gridStepIndex, int32_t scaleIndex);

  // The template commands of the standard tool bar.
  std::function<void()> OnNew;
  std::function<void()> OnOpen;
  std::function<void()> OnSave;
  std::function<void()> OnPreview;
  // A choice was made: the indexes to keep in the settings.
  std::function<void(int32_t gridStepIndex, int32_t scaleIndex)> OnChoicesChanged;
  // A double click on a text object: the text object editor (the dialog
  // TfrxMemoEditorForm unless replaced); true when it changed the object.
  std::function<bool(TReportObject& object, QWidget* parent)> OnEditText;
  // A double click on a picture: the image file to show in it (BMP, PNG or
  // JPEG); empty: none chosen. Empty hook: the open dialog.
  std::function<std::string()> AskPictureFile;
  // The picture object gets the image file's bytes; a file that is no
  // image it can show is refused with a message. True when it took it.
  bool LoadPicture(TReportObject& object, const std::string& file);

  // Where a point of the label page (units) lies in the workspace's
  // viewport.
  QPoint ViewportPoint(double x, double y) const;
  // The frame shown while an object is drawn or a name dragged, units;
  // null when none is.
  QRectF InsertFrame() const;
  // The context menu of the workspace, as the last right click opened it.
  QMenu* ContextMenu() const { return FContextMenu; }
  void ShowContextMenu(const QPoint& globalPos);

  // Widgets and commands the tests reach.
  QLabel* Caption = nullptr;
  QToolBar* StandardBar = nullptr;
  QToolBar* ObjectBar = nullptr;
  // The format tool bars for the selected objects: the text's font, its
  // alignment, the frame.
  QToolBar* TextBar = nullptr;
  QToolBar* AlignBar = nullptr;
  QToolBar* FrameBar = nullptr;
  QComboBox* FontSize = nullptr;
  QComboBox* FrameWidth = nullptr;
  QComboBox* GridStep = nullptr;
  QComboBox* ScaleBox = nullptr;
  QAction* ActionNew = nullptr;
  QAction* ActionOpen = nullptr;
  QAction* ActionSave = nullptr;
  QAction* ActionPreview = nullptr;
  QAction* ActionDelete = nullptr;
  QAction* ActionSelect = nullptr;
  QAction* ActionCopy = nullptr;
  QAction* ActionPaste = nullptr;
  // The insert buttons in the order of ToolBarKinds().
  std::vector<QAction*> ActionInsert;
  QGraphicsView* Workspace() const;
  QListWidget* ParamList = nullptr;
  QTableView* Inspector = nullptr;
  QWidget* InspectorPanel = nullptr;
  TInspectorModel* InspectorModel() const { return FInspector; }
  // The inspector's row of a property path ("Font.Style.fsBold"); -1: none.
  int InspectorRow(const std::string& path) const;

  // The kind the next press on the page inserts; okOther: none (select).
  TObjectKind InsertKind() const;
  void EndInsert();
  // Redraws the workspace, the inspector and the marks of the names.
  void Changed();
  void UpdateParamMarks();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateToolBars();
  void CreateFormatBars();
  void UpdateFormatBars();
  // A value for the selected objects from a format tool bar.
  void SetSelectionProperty(const std::string& path, const std::string& value);
  void ParamDragMove(const QPoint& globalPos);
  void ParamDragEnd(const QPoint& globalPos);

  TLabelDesigner FDesigner;
  TWorkspaceView* FView = nullptr;
  TInspectorModel* FInspector = nullptr;
  QMenu* FContextMenu = nullptr;
  // The check buttons of the format bars and the property each one sets.
  std::vector<std::pair<QAction*, std::string>> FFormatChecks;
  std::string FDragName;
  QPoint FDragStart;
  bool FDragging = false;
  bool FUpdating = false;
};

} // namespace orv::tavlo
