// "Расчет стоимости материалов и комплектующих": the materials of the
// current estimate, one output-form table at a time (the tab strip), in a
// grid over TPriceMatWork's rows; hand quantities and notes are edited in
// the grid. The tree of output forms is not offered by this version.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "estimate/forms/FrmPriceBase.h"

class QTableView;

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

class TFrmPriceMat : public TFrmPriceBase {
public:
  TFrmPriceMat(TPriceMatWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmPriceMat() override;
  TPriceMatWork& Work() { return FWork; }
  QTableView* Grid() const { return FGrid; }
  TPriceMatModel* Model() const { return FModel; }
  void Refresh() override;

private:
  void UpdateColumns();
  void Request();

  TPriceMatWork& FWork;
  TPriceMatModel* FModel;
  QTableView* FGrid;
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
