// The frame the three price windows share: their commands by name, the
// menus, the tree of output forms beside the grid, the tab strip of the
// output-form tables, the four sums, the button row with "OK" and
// "Отмена", and the bold notice of a changed base.
#pragma once

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "estimate/Un_EstPriceMat.h"
#include "estimate/forms/PriceWindowPlace.h"
#include "stoverk/Un_MainDM.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabBar;
class QTreeWidget;
class QVBoxLayout;

namespace estimate {

class TFrmPriceBase : public QDialog {
public:
  QTabBar* Tabs() const { return FTabs; }
  QTreeWidget* OutFormTree() const { return FTree; }
  QLineEdit* SumEdit(int index) const { return FSums[index]; } // table/all product, table/all order
  QLabel* StatusText() const { return FStatus; }
  QAction* Command(const std::string& name) const;
  // The base change notice: the bold status text.
  void MarkBaseChanged();
  // Everything again from the work.
  virtual void Refresh() = 0;

  // Save dialogs, replaceable by tests: the chosen file or "".
  std::function<std::string(const std::string& filter, const std::string& ext, const std::string& folder,
                            const std::string& proposed)>
      ChooseSaveFile;

protected:
  TFrmPriceBase(TPriceTableWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent);

  QAction* AddCommand(const char* name, const char* caption, std::function<void()> f);
  // "ExpDBF", "ExpTXT", "ExpXLS", "SaveTable" and "Print".
  void AddExportCommands();
  // A command opening a table of the base.
  void AddBaseCommand(const char* name, const char* caption, stoverk::TBaseTable table);
  // "TableOutForm": the window kind's output-form table edited, then the
  // tables, the tree (its two kinds) and the tabs read again.
  void AddTableOutFormCommand(stoverk::TBaseTable table, int32_t treeKind, int32_t treeSubKind);
  // "Summary" over the estimate's objects of the window's kind.
  void AddSummaryCommand(std::function<const TListEstimateObject&()> items);
  // The checked "NullAttendant".
  void AddNullAttendantCommand(const char* caption, TPriceAttendWork& work);
  // "Columns"; changed runs when the user confirmed a new column set.
  void AddColumnsCommand(std::function<void()> changed);
  // The checked "ModeTree".
  void AddModeTreeCommand();
  // "Params"; changed runs after the parameters were confirmed, before
  // the work fills again.
  void AddParamsCommand(std::function<void()> changed = {});

  // The menu bar of the layout: "Файл" (the export submenu, then the
  // named commands), "База", "Таблица" with "TableOutForm" and "Сервис".
  void BuildMenu(QVBoxLayout* layout, std::initializer_list<const char*> file, std::initializer_list<const char*> base,
                 std::initializer_list<const char*> service);
  // Under the menu: the tree of output forms and the grid side by side,
  // the tab strip, the two sum groups (the product's only for a single
  // estimate), the button row closed by "OK" and "Отмена", and the hidden
  // status text.
  void BuildBody(QVBoxLayout* layout, QWidget* grid, const char* productGroup, const char* orderGroup,
                 QHBoxLayout* buttons);
  // The tab strip from the work's tables, on its current one.
  void FillTabs();
  // The four sums, and the commands that need rows (the exports, and
  // those named) enabled by the rows; the sheet commands also need the
  // host's sheets.
  void ShowSums(std::initializer_list<const char*> needRows = {});
  void Export(int kind);

  TPriceTableWork& FTableWork;
  stoverk::Tmdm* FMdm;
  TListEstimate& FList;
  QTabBar* FTabs = nullptr;
  QTreeWidget* FTree = nullptr;
  QLineEdit* FSums[4] = {};
  QLabel* FStatus = nullptr;
  std::vector<QAction*> FActions;
  // After an export, the window shown again.
  bool FRefreshAfterExport = false;
};

// The settings of a price window written; a failed write is shown.
void SavePriceWindowSettings(const TPriceTableWork& work);

// A price window made over its work and shown: the place and widths of
// the grid's named columns and the settings read, the result kept on "OK"
// or undone once the window is gone, the place and settings written. True
// when the window was confirmed after a change.
template <class TForm, class TWork, class... TArgs>
bool ExecPriceWindow(TWork& work, std::vector<std::string> columnNames, TArgs&&... formArgs) {
  bool ok = false;
  {
    TForm form(work, std::forward<TArgs>(formArgs)...);
    TColumnWidths widths;
    widths.Names = std::move(columnNames);
    widths.Get = [&form](int c) { return form.Grid()->columnWidth(c); };
    widths.Set = [&form](int c, int w) { form.Grid()->setColumnWidth(c, w); };
    PutWindowPlace(form, widths, work.WindowValues);
    work.LoadSettings();
    TakeWindowPlace(form, widths, work.WindowValues);
    form.Refresh();
    ok = form.exec() == QDialog::Accepted;
    PutWindowPlace(form, widths, work.WindowValues);
  }
  const bool changed = work.Finish(ok);
  SavePriceWindowSettings(work);
  return changed;
}

} // namespace estimate
