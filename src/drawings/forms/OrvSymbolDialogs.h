// The symbol dialogs of drawing creation on the screen: the groove
// sections' fragments (TFormCutsFRG) and the hole symbols of fasteners or
// the fragments of whole fasteners (TFormHolesFRG). Each shows a plain
// dialog of drawings/Drawings.SymbolDialogs and forwards the user's edits.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "drawings/Drawings.SymbolDialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace orv {

class TPaintBoxWMF;

// "Условные обозначения сечений пазов".
class TFormCutsFRG : public QDialog {
public:
  explicit TFormCutsFRG(TOvCutSymbols& cutSymbols, QWidget* parent = nullptr);

  TCutsFRGDialog& Logic() { return FLogic; }
  QTableWidget* Grid() const { return FGrid; }
  // The editor panel over the current fragment cell and its controls.
  QWidget* EditorPanel() const { return FPanel; }
  QLineEdit* PanelEdit() const { return FPanelEdit; }
  QToolButton* ChooseButton() const { return FChoose; }
  QToolButton* ClearButton() const { return FClear; }

  void accept() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillGrid();
  void LayoutPanel();
  void UpdateCell(int row);

  TCutsFRGDialog FLogic;
  QTableWidget* FGrid = nullptr;
  QWidget* FPanel = nullptr;
  QLineEdit* FPanelEdit = nullptr;
  QToolButton* FChoose = nullptr;
  QToolButton* FClear = nullptr;
  bool FUpdating = false;
};

// Shows the groove symbols' dialog; true after OK.
bool ShowFormCutsFRG(TOvCutSymbols& cutSymbols);

// "Условные обозначения отверстий крепежа" / "Условные обозначения крепежа".
class TFormHolesFRG : public QDialog {
public:
  TFormHolesFRG(TOvFastSymbols& fastSymbols, bool forFastTable, QWidget* parent = nullptr);

  // Show the dialog modally over the list; true after OK.
  static bool GetHolesFRG(TOvFastSymbols& holeSymbols);
  static bool GetFastFRG(TOvFastSymbols& holeSymbols);

  THolesFRGDialog& Logic() { return FLogic; }
  QTabWidget* ListTabs() const { return FListTabs; }
  QListWidget* List(THolesFRGDialog::TListTab tab) const { return FLists[size_t(tab)]; }
  QStackedWidget* Pages() const { return FPages; }
  QLabel* FastCaption() const { return FFastCaption; }
  QLabel* FastName() const { return FFastName; }
  QListWidget* HoleList() const { return FHoleList; }
  QLineEdit* ShortNameEdit() const { return FShortName; }
  QLineEdit* DiameterEdit() const { return FDiameter; }
  QLineEdit* DepthEdit() const { return FDepth; }
  // A fragment row: the drop-down combo (with suggestions) or the plain
  // edit (without), whichever is shown; its picture and buttons.
  QComboBox* SideCombo(TSymbolSide side) const { return FSides[size_t(side)].Combo; }
  QLineEdit* SideEdit(TSymbolSide side) const { return FSides[size_t(side)].Edit; }
  QLabel* SidePicture(TSymbolSide side) const { return FSides[size_t(side)].Picture; }
  QToolButton* SideClear(TSymbolSide side) const { return FSides[size_t(side)].Clear; }
  QToolButton* SideFile(TSymbolSide side) const { return FSides[size_t(side)].File; }
  QPushButton* CopyButton() const { return FCopy; }
  QPushButton* PasteButton() const { return FPaste; }
  QComboBox* FastCombo() const { return FFastCombo; }
  QToolButton* FastClear() const { return FFastClear; }
  QToolButton* FastFile() const { return FFastFile; }
  TPaintBoxWMF* Preview() const { return FPreview; }
  // The context menu of "Все обозначения" and its actions.
  QMenu* AllMenu() const { return FAllMenu; }
  QAction* DeleteAction() const { return FDelete; }
  QAction* DeleteUnassignedAction() const { return FDeleteUnassigned; }
  QAction* ImportAction() const { return FImport; }

  void accept() override;

private:
  struct TSideRow {
    QComboBox* Combo = nullptr;
    QLineEdit* Edit = nullptr;
    QLabel* Picture = nullptr;
    QToolButton* Clear = nullptr;
    QToolButton* File = nullptr;
    std::string Shown; // the file the picture shows
  };
  void BuildHolePage(QWidget* page);
  void BuildFastPage(QWidget* page);
  void Refresh();
  void RefreshSide(TSymbolSide side);
  void RefreshFast();
  std::vector<TOvFastSymbol*> SelectedAll() const;
  void RunMenuAction(const std::function<void()>& action);

  THolesFRGDialog FLogic;
  QTabWidget* FListTabs = nullptr;
  std::array<QListWidget*, 2> FLists{};
  QMenu* FAllMenu = nullptr;
  QAction *FDelete = nullptr, *FDeleteUnassigned = nullptr, *FImport = nullptr;
  QLabel* FFastCaption = nullptr;
  QLabel* FFastName = nullptr;
  QStackedWidget* FPages = nullptr;
  QListWidget* FHoleList = nullptr;
  QLabel* FShortNameLabel = nullptr;
  QLineEdit* FShortName = nullptr;
  QLineEdit* FDiameter = nullptr;
  QLineEdit* FDepth = nullptr;
  std::array<TSideRow, SymbolSideCount> FSides;
  QPushButton* FCopy = nullptr;
  QPushButton* FPaste = nullptr;
  QComboBox* FFastCombo = nullptr;
  QToolButton* FFastClear = nullptr;
  QToolButton* FFastFile = nullptr;
  TPaintBoxWMF* FPreview = nullptr;
  std::string FPreviewShown;
  bool FUpdating = false;
};

} // namespace orv
