// The table model of the label program's record grid and the proxy that
// filters and sorts it. Both only show the plain grid: the proxy asks the
// grid's filter which rows pass, sorts with the grid's comparison and
// tells the grid the sort it applies, so the data walk and the window
// agree on the display order. The view model on top shows the proxy's
// rows; with the grouping by the error column it puts a group row before
// each run of records of one error text.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <functional>
#include <string>
#include <vector>

namespace orv::tavlo {

class TTavloMain;

class TTavloGridModel : public QAbstractTableModel {
public:
  explicit TTavloGridModel(TTavloMain& main, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // The grid's columns or records changed.
  void Reset();
  int32_t ColumnId(int section) const;

private:
  TTavloMain& FMain;
};

class TTavloProxyModel : public QSortFilterProxyModel {
public:
  TTavloProxyModel(TTavloMain& main, TTavloGridModel* source, QObject* parent = nullptr);

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // The records in the order the view shows them.
  std::vector<int32_t> DisplayRecords() const;
  // The filter or the grouping changed.
  void Refilter();

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
  TTavloMain& FMain;
  TTavloGridModel* FSource;
};

// Group rows: "Ошибок нет" over the records without an error, else the
// error text.
class TTavloViewModel : public QAbstractTableModel {
public:
  TTavloViewModel(TTavloMain& main, TTavloProxyModel* proxy, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The rows again from the proxy.
  void Rebuild();
  bool IsGroupRow(int row) const;
  // The proxy row of a view row (-1 for a group row) and back.
  int ProxyRow(int row) const;
  int ViewRow(int proxyRow) const;
  QModelIndex ProxyIndex(const QModelIndex& index) const;
  // The group rows, for the view's spans.
  std::vector<int> GroupRows() const;
  // Called after the rows were built again (the view sets its spans).
  std::function<void()> OnRebuilt;

private:
  TTavloMain& FMain;
  TTavloProxyModel* FProxy;
  struct TRow {
    int ProxyRow; // -1: a group row
    std::string Group;
  };
  std::vector<TRow> FRows;
};

} // namespace orv::tavlo
