// "Расчет стоимости": the estimate window. It shows the state of the
// estimate work (TEstimates): the order header, the series coefficient,
// the four totals, the grid of loaded files, the status text after a
// change of the base, and forwards the user's commands to it. The
// commands are one table (identifier, caption, tag, handler); the rows of
// windows this version does not have yet stay disabled.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "estimate/Un_Estimates.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace estimate {

class TFormEstimate : public QDialog {
public:
  // The order cost of a base that holds no cost items.
  static constexpr const char* NoCostItemsText = "В базе нет статей затрат";

  TFormEstimate(TEstimates& work, QWidget* parent = nullptr);
  ~TFormEstimate() override;

  // What the window's posted start message does: the project of the run,
  // or model mode.
  void Start();

  // The command of an identifier ("SpButSaveEst", "ButExpOrdXML", ...);
  // null for none.
  QAction* Command(const std::string& name) const;
  QLineEdit* Edit(const std::string& name) const; // "EdtZakaz", "EdtPriceZak", ...
  QTableWidget* Grid() const { return FGrid; }
  QPushButton* NewCalcButton() const { return FNewCalc; }
  QLabel* StatusText() const { return FStatus; }
  QMenu* ToolsMenu() const { return FTools; }
  QRadioButton* AutoCoef() const { return FAutoCoef; }
  QRadioButton* HandCoef() const { return FHandCoefRadio; }

  // The dialogs of the commands, replaceable by tests: the files chosen
  // to open (none: cancelled) and the file to save ("": cancelled).
  std::function<std::vector<std::string>()> ChooseEstimateFiles;
  std::function<std::string(const std::string& filter, const std::string& ext)> ChooseSaveFile;

  // Refreshes the grid, totals and header from the work.
  void Refresh();
  // The tools menu again from the work's task list.
  void RebuildTools();
  void done(int result) override;

private:
  struct TCommand;
  void MakeCommands();
  void Run(const std::string& name);
  void ShowBaseChanged();
  void EditFinished(int tag);
  void GridChanged(int row, int column);

  // ---- the handlers ----
  void CmdToolbar(int tag);
  void CmdView(int tag);
  void CmdDeleteGrid(int tag);
  void CmdBase(int tag);
  void CmdPrice(int tag);
  void CmdOk(int);
  void CmdCancel(int);
  void CmdNewCalc(int);
  void CmdLoadEst(int);
  void CmdLoadProj(int);
  void CmdCalcEst(int);
  void CmdExportXml(int);
  void CmdExportDbf(int);
  void CmdSaveMatTable(int);
  void CmdParams(int);
  void CmdCustomer(int);
  void CmdAbout(int);

  TEstimates& FWork;
  std::vector<QAction*> FActions;
  std::vector<QLineEdit*> FEdits;
  QTableWidget* FGrid;
  QPushButton *FOk, *FCancel, *FNewCalc;
  QRadioButton *FAutoCoef, *FHandCoefRadio;
  QLabel* FStatus;
  QStatusBar* FStatusBar;
  QMenu* FTools;
  bool FFilling = false;
  bool FClosingWithOk = false;
};

} // namespace estimate
