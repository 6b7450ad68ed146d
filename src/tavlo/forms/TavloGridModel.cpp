/*
 * Carries the records of the plain grid to the table view through three stacked models: the table
 * over the grid, the proxy that filters and sorts, and the view model that adds group rows. Reads
 * and edits go down the stack by translating view rows to proxy rows and those to record numbers;
 * change signals come back up. The sort column and the grouping live in the grid itself, and the
 * comparison reads them there. The view model keeps its own row list, so it must be rebuilt after
 * the proxy's rows change.
 */
#include "tavlo/forms/TavloGridModel.h"

#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"

namespace orv::tavlo {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
} // namespace

TTavloGridModel::TTavloGridModel(TTavloMain& main, QObject* parent) : QAbstractTableModel(parent), FMain(main) {}

// The table is flat: a valid parent is a cell, and cells have no children.
int TTavloGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FMain.Grid().RecordCount();
}

int TTavloGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FMain.Grid().Columns().size());
}

// Gives -1 for a section outside the columns, so callers need no range test of their own.
int32_t TTavloGridModel::ColumnId(int section) const {
  const auto& columns = FMain.Grid().Columns();
  return section >= 0 && section < static_cast<int>(columns.size()) ? columns[section].Id : -1;
}

QVariant TTavloGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int32_t id = ColumnId(index.column());
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    // The copies come as the record's own field, the other cells as the grid's text.
    if (id == FMain.Grid().CopiesColumn()) return FMain.Grid().Record(index.row()).Copies;
    return Q(FMain.Grid().CellText(id, index.row()));
  }
  return {};
}

QVariant TTavloGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::DisplayRole) {
      const auto& columns = FMain.Grid().Columns();
      if (section >= 0 && section < static_cast<int>(columns.size())) return Q(columns[section].Caption);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TTavloGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Editing needs both the program's edit switch and a column of the data or copies kind;
  // composites and other columns stay read-only.
  if (!index.isValid() || !FMain.EditData()) return f;
  const TGridColumn* c = FMain.Grid().ColumnById(ColumnId(index.column()));
  if (c && (c->Kind == TColumnKind::ckData || c->Kind == TColumnKind::ckCopies)) f |= Qt::ItemIsEditable;
  return f;
}

bool TTavloGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The flags are asked again here, so a call that does not come from an editor cannot write to a
  // read-only cell either.
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // The whole row is reported as changed below, not just the edited cell.
  FMain.Grid().SetValue(ColumnId(index.column()), index.row(), value.toString().toStdString());
  // Composite columns of the record follow its values.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

void TTavloGridModel::Reset() {
  beginResetModel();
  endResetModel();
}

TTavloProxyModel::TTavloProxyModel(TTavloMain& main, TTavloGridModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), FMain(main), FSource(source) {
  setSourceModel(source);
  // An edit does not move or hide its row at once; the order and the filter are applied again only
  // by sort or Refilter.
  setDynamicSortFilter(false);
}

void TTavloProxyModel::sort(int column, Qt::SortOrder order) {
  // The direction lives in the comparison, so that equal rows keep their
  // record order both ways, as in the grid's own display order.
  FMain.Grid().SetSort(FSource->ColumnId(column), order == Qt::AscendingOrder);
  // Qt restores the source order for column -1 without comparing rows, which would lose the
  // grouping. Column 0 then only makes the comparison run: lessThan takes its column from the
  // grid, not from this argument. The order passed on is ascending even for a descending sort.
  QSortFilterProxyModel::sort(column < 0 && FMain.Grid().GroupByError() ? 0 : column, Qt::AscendingOrder);
}

void TTavloProxyModel::Refilter() {
  beginResetModel();
  endResetModel();
  invalidate();
  // The section is -1 when nothing is sorted or the sort column is gone. With grouping on, or a
  // stale sort column, section 0 stands in; without either, sort(-1) brings back the record order.
  const int sortSection = FMain.Grid().ColumnIndex(FMain.Grid().SortColumn());
  if (FMain.Grid().SortColumn() >= 0 || FMain.Grid().GroupByError())
    QSortFilterProxyModel::sort(sortSection >= 0 ? sortSection : 0, Qt::AscendingOrder);
  else
    QSortFilterProxyModel::sort(-1);
}

bool TTavloProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  return FMain.Grid().Accepts(sourceRow);
}

// Compares the error text first when grouping, so records without an error come before the others,
// whatever the sort direction. Then comes the sort column, and last the record number. With equal
// values, records 2 and 5 stay in the order 2, 5 both ascending and descending.
bool TTavloProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const TTavloGrid& g = FMain.Grid();
  const int a = left.row(), b = right.row();
  if (g.GroupByError()) {
    const std::string& ea = g.Record(a).Error;
    const std::string& eb = g.Record(b).Error;
    if (ea != eb) return ea < eb;
  }
  const int32_t column = g.SortColumn();
  if (column >= 0 && g.ColumnById(column)) {
    if (g.LessThan(a, b, column)) return g.SortAscending();
    if (g.LessThan(b, a, column)) return !g.SortAscending();
  }
  return a < b;
}

std::vector<int32_t> TTavloProxyModel::DisplayRecords() const {
  std::vector<int32_t> records;
  records.reserve(rowCount());
  for (int r = 0; r < rowCount(); ++r)
    records.push_back(mapToSource(index(r, 0)).row());
  return records;
}

TTavloViewModel::TTavloViewModel(TTavloMain& main, TTavloProxyModel* proxy, QObject* parent)
    : QAbstractTableModel(parent), FMain(main), FProxy(proxy) {
  // Proxy rows are translated to view rows, which lie further down when group rows stand above
  // them. A row not yet in the list gives -1 and the signal is dropped.
  connect(FProxy, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    const int a = ViewRow(from.row()), b = ViewRow(to.row());
    if (a >= 0 && b >= 0) emit dataChanged(index(a, from.column()), index(b, to.column()));
  });
}

// Walks the proxy's rows once and starts a group whenever the error text changes. Errors "", "",
// "E1" give the rows group, 0, 1, group, 2. This yields one group for each text only because the
// proxy has sorted by error before.
void TTavloViewModel::Rebuild() {
  beginResetModel();
  FRows.clear();
  const bool grouped = FMain.Grid().GroupByError();
  const int n = FProxy->rowCount();
  for (int r = 0; r < n; ++r) {
    if (grouped) {
      const std::string& error = FMain.Grid().Record(FProxy->mapToSource(FProxy->index(r, 0)).row()).Error;
      // The test for an empty list comes first, since the first record has no row before it; its
      // error may itself be empty and still needs a group row.
      if (FRows.empty() || FRows.back().Group != error) FRows.push_back({-1, error});
    }
    FRows.push_back({r, grouped ? FRows.back().Group : std::string()});
  }
  endResetModel();
  // Runs after the reset has ended, so the handler can already ask for the new rows.
  if (OnRebuilt) OnRebuilt();
}

int TTavloViewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TTavloViewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FProxy->columnCount();
}

bool TTavloViewModel::IsGroupRow(int row) const {
  return row >= 0 && row < static_cast<int>(FRows.size()) && FRows[row].ProxyRow < 0;
}

int TTavloViewModel::ProxyRow(int row) const {
  return row >= 0 && row < static_cast<int>(FRows.size()) ? FRows[row].ProxyRow : -1;
}

// Searches the list from the top, so the cost grows with the number of rows.
int TTavloViewModel::ViewRow(int proxyRow) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].ProxyRow == proxyRow) return static_cast<int>(i);
  return -1;
}

// A group row has no counterpart in the proxy and gives an invalid index, which makes setData
// refuse it.
QModelIndex TTavloViewModel::ProxyIndex(const QModelIndex& index) const {
  if (!index.isValid() || IsGroupRow(index.row())) return {};
  return FProxy->index(ProxyRow(index.row()), index.column());
}

std::vector<int> TTavloViewModel::GroupRows() const {
  std::vector<int> rows;
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].ProxyRow < 0) rows.push_back(static_cast<int>(i));
  return rows;
}

QVariant TTavloViewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (IsGroupRow(index.row())) {
    // The caption sits in the first column alone; the other cells of a group row are empty.
    if (role == Qt::DisplayRole && index.column() == 0) {
      const std::string& g = FRows[index.row()].Group;
      return Q(g.empty() ? std::string("Ошибок нет") : g);
    }
    return {};
  }
  return ProxyIndex(index).data(role);
}

QVariant TTavloViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
    if (IsGroupRow(section)) return QString();
    // Records are numbered through all groups: with two records in the first group, the second
    // group begins at 3.
    return ProxyRow(section) + 1;
  }
  return FProxy->headerData(section, orientation, role);
}

Qt::ItemFlags TTavloViewModel::flags(const QModelIndex& index) const {
  // Without the selectable flag a group row never joins a selection of records.
  if (IsGroupRow(index.row())) return Qt::ItemIsEnabled;
  return ProxyIndex(index).flags();
}

bool TTavloViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const QModelIndex at = ProxyIndex(index);
  return at.isValid() && FProxy->setData(at, value, role);
}

void TTavloViewModel::sort(int column, Qt::SortOrder order) {
  FProxy->sort(column, order);
  // The stored proxy rows and group texts belong to the old order, so they are built again right
  // after the sort.
  Rebuild();
}

} // namespace orv::tavlo
