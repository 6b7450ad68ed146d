// The template-group editor window: the kind's picture and the 3D preview
// on top, the grid with its "..." buttons and the hint below, and "ОК",
// "Отмена", "Удалить", "Добавить". It shows a TFormParamFastEditor and
// forwards the user's actions to it.
#pragma once

#include <QDialog>

#include "furniture/FormParamFastenerEditor.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace orv {

class TControl3D;
class TParamGridWidget;

class TParamFastEditorWindow : public QDialog {
public:
  // withPreview: create the 3D preview (needs OpenGL; the offscreen
  // platform has none).
  TParamFastEditorWindow(TFormParamFastEditor& editor, bool withPreview, QWidget* parent = nullptr);
  ~TParamFastEditorWindow() override;

  TFormParamFastEditor& Editor() { return FEditor; }
  TParamGridWidget* Grid() const { return FGrid; }
  QLabel* Picture() const { return FPicture; }
  QLabel* HintLabel() const { return FHint; }
  QLabel* PreviewMessage() const { return FPreviewMessage; }
  TControl3D* Preview() const { return FPreview; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonAdd() const { return FAdd; }
  QPushButton* ButtonDelete() const { return FDelete; }
  // The "..." button of a grid column (nil when it has none).
  QToolButton* EditButton(int col) const;
  QMenu* GridMenu() const { return FGridMenu; }
  QMenu* PreviewMenu() const { return FPreviewMenu; }

  // Refreshes grid, buttons, hint and preview from the editor.
  void UpdateView();
  // Places each "..." button at the right end of its column's cell in the
  // current row; visible only where the column shows and the button lies
  // inside the grid.
  void PlaceEditButtons();

  void accept() override;

private:
  void ShowPreview();
  void FitWidths();
  void SetWireFrame(bool on);

  TFormParamFastEditor& FEditor;
  TParamGridWidget* FGrid = nullptr;
  QLabel* FPicture = nullptr;
  QWidget* FPanelTop = nullptr;
  QWidget* FPanelPreview = nullptr;
  QLabel* FPreviewMessage = nullptr;
  TControl3D* FPreview = nullptr;
  QLabel* FHint = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FAdd = nullptr;
  QPushButton* FDelete = nullptr;
  QMenu* FGridMenu = nullptr;
  QMenu* FPreviewMenu = nullptr;
  std::vector<QToolButton*> FEditButtons;
};

// Registers the fastener editors' windows as the runners of the plain
// editors (template groups, component lists, fastener files) and the
// fastener selector.
void RegisterFastenerEditorWindows();

} // namespace orv
