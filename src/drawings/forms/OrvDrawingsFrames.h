// The frames of the drawing-creation pages on the screen: the model-view
// frame and the two list frames (fastener holes, edge bands), each showing
// its plain model.
#pragma once

#include <QWidget>

#include "drawings/Drawings.MainDialog.Frames.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace orv {

// Edits the model directly, with no separate step to accept the changes. Call Refresh after
// construction and whenever the model is changed from outside.
class TFrameModelViewParams : public QWidget {
public:
  TFrameModelViewParams(TModelViewParamsModel& model, QWidget* parent = nullptr);
  void Refresh();
  // The style must be 1 to 3 and is not checked: style 1 reads slot 0, style 3 reads slot 2.
  QToolButton* ViewStyleButton(int32_t style) const { return FViewStyle[size_t(style - 1)]; }
  // "Тип невидимых линий": 0 solid, 1 dotted.
  QToolButton* HideLinesButton(int32_t style) const { return FHideStyle[size_t(style)]; }
  QLineEdit* MstbEdit() const { return FMstb; }
  QGroupBox* MstbFastGroup() const { return FMstbFastGroup; }
  QCheckBox* PositionsBox() const { return FPositions; }
  QWidget* PositionControls() const { return FPositionControls; }

private:
  // Held by reference, so the model must outlive the frame.
  TModelViewParamsModel& FModel;
  // True while Refresh fills the controls; the handler of the positions box then returns at once.
  bool FUpdating = false;
  QTabWidget* FTabs = nullptr;
  QToolButton* FViewStyle[3]{};
  QToolButton* FHideStyle[2]{};
  QLabel* FColour = nullptr;
  QCheckBox *FGabarit = nullptr, *FBlocks = nullptr, *FPositions = nullptr;
  QGroupBox *FMstbGroup = nullptr, *FMstbFastGroup = nullptr;
  QLineEdit *FMstb = nullptr, *FFastMstb = nullptr;
  QComboBox *FFastStyle = nullptr, *FPositionsType = nullptr;
  QWidget* FPositionControls = nullptr;
  QCheckBox *FForFast = nullptr, *FForDetails = nullptr, *FForAsm = nullptr, *FDeleteDuplicates = nullptr;
};

// The mask group shared by both list frames.
class TMaskPanel : public QWidget {
public:
  // The callback runs after a mask has been added and may be empty. The mask list is kept by
  // reference and must outlive the panel.
  TMaskPanel(TMaskList& masks, std::function<void()> apply, QWidget* parent = nullptr);
  void Refresh();
  QLineEdit* Edit() const { return FEdit; }
  QListWidget* List() const { return FList; }
  QPushButton* AddButton() const { return FAdd; }

private:
  TMaskList& FMasks;
  std::function<void()> FApply;
  QListWidget* FList = nullptr;
  QLineEdit* FEdit = nullptr;
  QPushButton *FAdd = nullptr, *FDelete = nullptr;
};

// Shows a two-level tree, roots with their holes, whose row order mirrors the model because edits
// are matched by position.
class TFrameFastHolesVisible : public QWidget {
public:
  TFrameFastHolesVisible(TFastHolesVisibleModel& model, QWidget* parent = nullptr);
  void Refresh();
  QTreeWidget* Tree() const { return FTree; }
  TMaskPanel* Masks() const { return FMasks; }

private:
  // Copies only the check marks from the model to existing rows; Refresh creates the rows first.
  void ShowStates();
  TFastHolesVisibleModel& FModel;
  QTreeWidget* FTree = nullptr;
  TMaskPanel* FMasks = nullptr;
  bool FUpdating = false;
};

// Shows one flat row per entry of the model's Nodes, matched by position.
class TFrameButtsVisible : public QWidget {
public:
  TFrameButtsVisible(TButtsVisibleModel& model, QWidget* parent = nullptr);
  void Refresh();
  QTreeWidget* Tree() const { return FTree; }
  TMaskPanel* Masks() const { return FMasks; }

private:
  TButtsVisibleModel& FModel;
  QTreeWidget* FTree = nullptr;
  TMaskPanel* FMasks = nullptr;
  // Set while rows are built, so that filling the tree is not taken for user edits.
  bool FUpdating = false;
};

// The block tree of "Слои и блоки" with "Выделить все" and "Снять все".
class TFrameBlockSpecific : public QWidget {
public:
  TFrameBlockSpecific(TBlockSpecificModel& model, QWidget* parent = nullptr);
  void Refresh();
  QTreeWidget* Tree() const { return FTree; }

private:
  // Must outlive the frame; the items hold indices into its Nodes(), so call Refresh whenever that
  // list changes.
  TBlockSpecificModel& FModel;
  QTreeWidget* FTree = nullptr;
  bool FUpdating = false;
};

} // namespace orv
