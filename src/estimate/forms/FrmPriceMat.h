// "Расчет стоимости материалов и комплектующих": the materials of the
// current estimate, one output-form table at a time (the tab strip), in a
// grid over TPriceMatWork's rows; hand quantities and notes are edited in
// the grid. The tree of output forms is not offered by this version.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>

#include "estimate/Un_EstPriceMat.h"
#include "stoverk/Un_MainDM.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QTreeWidget;

namespace estimate {

// The grid's columns in order: the hidden identifier, then those of the
// window's column table.
class TPriceMatModel : public QAbstractTableModel {
public:
  explicit TPriceMatModel(TPriceMatWork& work, QObject* parent = nullptr) : QAbstractTableModel(parent), FWork(work) {}
  static constexpr int ColumnCount = 14;
  static constexpr int HandColumn = 6;
  static constexpr int NoteColumn = 13;
  // The column kind of each grid column (the first two and the hidden one
  // are always there).
  static TColumnType ColumnKind(int column);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  void sort(int column, Qt::SortOrder order) override;
  void Reload();
  // After an edit in the grid.
  std::function<void()> OnChanged;

private:
  TPriceMatWork& FWork;
};

class TFrmPriceMat : public QDialog {
public:
  TFrmPriceMat(TPriceMatWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmPriceMat() override;
  TPriceMatWork& Work() { return FWork; }
  QTableView* Grid() const { return FGrid; }
  TPriceMatModel* Model() const { return FModel; }
  QTabBar* Tabs() const { return FTabs; }
  QTreeWidget* OutFormTree() const { return FTree; }
  QLineEdit* SumEdit(int index) const { return FSums[index]; } // table/all product, table/all order
  QLabel* StatusText() const { return FStatus; }
  QAction* Command(const std::string& name) const;
  // The base change notice: the bold status text.
  void MarkBaseChanged();
  // Everything again from the work.
  void Refresh();

  // Save dialogs, replaceable by tests: the chosen file or "".
  std::function<std::string(const std::string& filter, const std::string& ext, const std::string& folder,
                            const std::string& proposed)>
      ChooseSaveFile;

private:
  void UpdateColumns();
  // The tab strip from the work's tables, on its current one.
  void FillTabs();
  // The tree of output forms from the work's nodes, on its focused one.
  void FillTree();
  void Export(int kind);
  void Request();

  TPriceMatWork& FWork;
  stoverk::Tmdm* FMdm;
  TListEstimate& FList;
  TPriceMatModel* FModel;
  QTableView* FGrid;
  QTabBar* FTabs;
  QTreeWidget* FTree;
  QLineEdit* FSums[4];
  QLabel* FStatus;
  std::vector<QAction*> FActions;
};

// The window for the current estimate of the list; true when it was
// confirmed with "OK" after a change (on cancel the change is undone).
bool ShowPriceMaterial(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                       stoverk::Tmdm* mdm, QWidget* parent = nullptr);
// The same with the output-form tables given (those of the base above).
bool ShowPriceMaterial(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                       stoverk::Tmdm* mdm, std::vector<TTableOutForm> tables, QWidget* parent = nullptr);
// The marker of the base change notice: nothing without an open window.
void EventUpdatePriceMaterial();

} // namespace estimate
