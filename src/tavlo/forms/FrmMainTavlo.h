// The main window of Tavlo8, "TfrmMainTavlo": the two pages "Бирка" (the
// label template) and "Данные" (the record grid with the list of label
// parameters and the counters), switched by the radio items at the right
// of the menu bar. The window shows the plain state of TTavloMain and
// forwards the user's commands to it; the command texts a host hands over
// arrive through HandOverText.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tavlo/TavloMain.h"

class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableView;
class QToolBar;

namespace orv::tavlo {

class TTavloGridModel;
class TTavloLabelSide;
class TTavloProxyModel;
class TTavloViewModel;

struct TfrmMainTavloParams {
  std::string ProgramFolder;  // without a trailing delimiter; empty: the executable's
  std::string SettingsFolder; // with one; empty: the user's application data + "Orvel8/"
};

class TfrmMainTavlo : public QMainWindow {
public:
  explicit TfrmMainTavlo(TfrmMainTavloParams params = {}, QWidget* parent = nullptr);
  ~TfrmMainTavlo() override;

  TTavloMain& Main() { return *FMain; }

  // After the window is made: the default template, then the own command
  // line through the hand-over handler, then the page "Бирка".
  void FirstShown(const std::vector<std::string>& params);
  // The hand-over handler: the text of a later start (or of this one).
  void HandOverText(const std::string& text);

  // The print action: preview, or in silent mode print at once. Filled by
  // the label report; until then nothing is printed.
  std::function<void(TfrmMainTavlo&)> OnPrint;
  // Loading and making templates, filled by the template side.
  std::function<bool(const std::string&)> OnLoadTemplate;
  std::function<void()> OnNewTemplate;
  // The data check of the label report ("Проверить правильность данных").
  std::function<void(TfrmMainTavlo&)> OnCheckData;
  void ActionShowPreviewExecute();

  void ShowDataPage(bool data);
  bool DataPageActive() const;
  void RefreshGrid();
  void UpdateActions();
  void UpdateCounters();
  // The designer's panel "Параметры" refilled with the names of the list
  // "Параметры", in its order.
  void UpdateDesignerParams();
  // The records the grid's selected rows show.
  std::vector<int32_t> SelectedRecords() const;

  // Widgets and commands the tests reach.
  QStackedWidget* Pages = nullptr;
  QWidget* PageTemplate = nullptr;
  QWidget* PageData = nullptr;
  QTableView* Grid = nullptr;
  QListWidget* ListParams = nullptr;
  QLabel* LabelRecords = nullptr;
  QLabel* LabelParams = nullptr;
  QLabel* LabelFilter = nullptr;
  QAction* ActionPageTemplate = nullptr;
  QAction* ActionPageData = nullptr;
  QAction* ActionLoadData = nullptr;
  QAction* ActionSaveData = nullptr;
  QAction* ActionExit = nullptr;
  QAction* ActionDeleteAll = nullptr;
  QAction* ActionAddRecord = nullptr;
  QAction* ActionCopyRecord = nullptr;
  QAction* ActionPasteRecord = nullptr;
  QAction* ActionDeleteRecord = nullptr;
  QAction* ActionEditData = nullptr;
  QAction* ActionCheckData = nullptr;
  QAction* ActionRemoveDuplicates = nullptr;
  QAction* ActionAddParam = nullptr;
  QAction* ActionRenameParam = nullptr;
  QAction* ActionDeleteParam = nullptr;
  QAction* ActionPageSetup = nullptr;
  QAction* ActionExportCSV = nullptr;
  QAction* ActionComplexParams = nullptr;
  QAction* ActionConstantParams = nullptr;
  QAction* ActionAbout = nullptr;
  QAction* ActionNewTemplate = nullptr;
  QAction* ActionOpenTemplate = nullptr;
  QAction* ActionSaveTemplate = nullptr;
  // The label template, its commands and the print action.
  TTavloLabelSide* LabelSide() const { return FLabelSide; }
  QMenu* MenuView = nullptr;
  TTavloProxyModel* Proxy() const { return FProxy; }
  TTavloViewModel* View() const { return FView; }
  // The grid's index of a row of the sorted and filtered records.
  QModelIndex ViewIndex(int proxyRow, int column) const;
  // The column chooser of the grid's header: a check item for every
  // column offered there (the constants of the settings, composites and
  // data columns), checked while it is shown.
  QMenu* ColumnChooser();
  // Groups the records by the error column, a group row before each.
  void SetGroupByError(bool on);

  // Where the file commands ask for a file: empty answers cancel. Empty
  // hooks: the file dialogs.
  std::function<std::string()> AskOpenDataFile;
  std::function<std::string()> AskSaveDataFile;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void CreateActions();
  void CreatePages();
  void ApplyColumns();
  void FillParamList();
  void LoadDataCommand();
  void SaveDataCommand();
  void AddParamCommand();
  void RenameParamCommand();
  void DeleteParamCommand();
  void FocusDisplayRow(int32_t row);
  void Terminate();

  std::unique_ptr<TTavloMain> FMain;
  TTavloGridModel* FModel = nullptr;
  TTavloProxyModel* FProxy = nullptr;
  TTavloViewModel* FView = nullptr;
  TTavloLabelSide* FLabelSide = nullptr;
  bool FNoCloseQuestion = false;
  bool FUpdating = false;
};

} // namespace orv::tavlo
