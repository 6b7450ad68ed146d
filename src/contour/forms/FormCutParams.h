// FormCutParams: the dialog "Параметры пазов" in which the user picks a
// groove parameter set of the groove document and edits the document: one
// page of sets per profile kind as an editable grid, with commands to add
// and delete sets. The form works on a copy of the document and writes it
// back only when the user confirms.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CutParameters.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace orv {

enum TCutTrajectoryMode { ctmContour, ctmElement, ctmFreeForm };

// The grid columns.
enum TCutColumnTag { cttName, cttSign, cttWidth, cttDepth, cttOffset, cttOffset2, cttAngle, cttRadius, cttFragment };

class TFrmCutParams;

// The in-place editor of a cell: a line edit with a button (name: from the
// materials base, read-only text while the base is reachable; fragment: the
// open dialog of fragments).
class TCutCellEditor : public QWidget {
public:
  TCutCellEditor(TFrmCutParams* form, TCutColumnTag column, QWidget* parent);
  QLineEdit* Edit;
  QToolButton* Button;
  TCutColumnTag Column;
  // The button's command.
  void ButtonClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TFrmCutParams* FForm;
};

class TCutParamsDelegate : public QStyledItemDelegate {
public:
  // Owned by the form (freed with it).
  explicit TCutParamsDelegate(TFrmCutParams* form);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

private:
  TFrmCutParams* FForm;
};

class TFrmCutParams : public QDialog {
public:
  explicit TFrmCutParams(QWidget* parent = nullptr);
  ~TFrmCutParams() override;

  // The choosers: nil when cancelled; else the chosen set inside cutList.
  static TCutParams* ChooseCut(TCutDocument& cutList, TCutTrajectoryMode& trajMode);
  static TCutParams* ChooseCutBox(TCutDocument& cutList);
  static TCutParams* ChooseCutCabinet(TCutDocument& cutList);
  static TCutParams* ChooseEdgeCut(TCutDocument& cutList);
  // Runs the form modally (tests replace it); returns the dialog code.
  static std::function<int(TFrmCutParams&)> Execute;
  // The materials base's groove names ("" when nothing was chosen).
  static std::function<std::string()> CutNameFromBase;
  // Whether the materials base can be asked for a groove name. While it
  // cannot, the name cell is typed (its button still says why the base
  // gives none); once it can, the name comes from the base only. The
  // materials base is not reachable in this version.
  static std::function<bool()> CutBaseReachable;

  // The working copy and the sets of the shown kind.
  TCutDocument& CutList() { return FCutList; }
  const std::vector<TCutParams*>& ActiveCuts() const { return FActiveCuts; }
  TCutType ShownKind() const;
  // Selects the profile button of the kind (when offered) and refreshes.
  void ShowKind(TCutType kind);
  // The kinds of the profile buttons still offered.
  std::vector<TCutType> OfferedKinds() const;
  bool PathChoiceShown() const;
  int PathMode() const;
  void SetPathMode(int mode);
  int PathModeCount() const;

  void Refresh();
  void AddCut();
  void DeleteSelected();
  TCutParams* FocusedCut() const;
  // The text of a cell (numbers of 0 or less are empty, except the offsets,
  // which show every value).
  static std::string CellText(const TCutParams& cut, TCutColumnTag column);
  // Stores an edited text (numbers through the formula evaluator; an
  // invalid one keeps the old value; empty names and signs are ignored).
  static void StoreCell(TCutParams& cut, TCutColumnTag column, const std::string& text);
  // The OK check: every visible cell has a text.
  bool CheckAll();
  // Starts editing the column of the focused row (when it exists).
  void EditColumn(int column);
  // The cell editor open now, or nil.
  TCutCellEditor* OpenEditor() const;

  QTableWidget* VTCutList;
  QAction* aAddCut;
  QAction* aDelete;
  QGroupBox* rgTraj;
  QButtonGroup* rgTrajButtons;
  QGroupBox* gbProfile;
  QButtonGroup* BGCutType;
  QPushButton *BtnOK, *BtnCancel, *BtnRemove, *btnAdd, *BtnHelp;

  void accept() override;
  // The cell editors open now.
  int EditorCount = 0;

  // Keeps the profile buttons of the mask (bit i: button i), deleting the
  // others from the last to the first.
  void KeepButtons(unsigned mask);

protected:
  // Tab in the grid itself (not editing) edits the next column.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FitColumns();
  void RebuildPaths();
  // Accepts and closes the open cell editor.
  void CloseEditors();
  // Edits the focused cell unless its editor is open.
  void EditCurrentCell();

  TCutDocument FCutList;
  std::vector<TCutParams*> FActiveCuts;
  bool FRefreshing = false;
};

} // namespace orv
