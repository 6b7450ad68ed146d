// The data set of the base windows: the rows of one bound query, read whole
// into memory, with edits cached and written back by key.
//
// A data set reads in one transaction (the window's update transaction, or
// a caller's); its statement text is chosen by the code and every value is
// a "?" parameter. Edits (SetValue, Append, Delete) stay in the cache until
// ApplyUpdates writes them to the update table in the same transaction:
// deletions by key, updates of the modified fields only, inserts of the
// fields that were given. A new row takes its key from the named generator
// when it is appended, so that it can be found and linked at once.
//
// A detail set follows its master: whenever the master's current row
// changes (or the master is re-read), the detail is read again with the
// master's field as its parameter. A filter and a sort order decide which
// rows are shown and how; row numbers are positions among the shown rows.
// Observers hear of re-reads, of changed rows and of a new current row (the
// table and tree models of the windows listen this way).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/firebird/FbDatabase.h"

namespace stoverk {

// Value conversions of the data sets: NULL gives 0 or "", a text that is
// no number gives 0, a Boolean 1 or 0; a double becomes its shortest text.
int64_t ValueAsInteger(const orv::TFbValue& v);
double ValueAsDouble(const orv::TFbValue& v);
std::string ValueAsString(const orv::TFbValue& v);
bool ValueIsNull(const orv::TFbValue& v);
// Equality of two values of the same meaning: numbers compared as numbers
// (integers exactly), texts exactly, NULL equal only to NULL.
bool ValuesEqual(const orv::TFbValue& a, const orv::TFbValue& b);

// Rolls t back and starts it again: what a window's Cancel does to the
// update transaction that stays open for the next window.
void RollbackRetaining(orv::TFbTransaction& t);
// Starts t when it is not active.
void EnsureStarted(orv::TFbTransaction& t);

class TBaseDataSet {
public:
  enum class TRowState { Unchanged, Modified, Inserted };
  // One stored row: the query's fields in their order.
  struct TRecord {
    std::vector<orv::TFbValue> Values;
    TRowState State = TRowState::Unchanged;
    std::vector<bool> Assigned; // fields set since the row was read
  };
  enum class TChange {
    Reset,  // rows read again, filtered or sorted: everything may differ
    Row,    // the values of one shown row changed
    Current // another row became current
  };
  using TObserver = std::function<void(TChange change, int32_t row)>;
  using TFilter = std::function<bool(const TRecord& record)>;
  using TCalcField = std::function<orv::TFbValue(const TBaseDataSet& set, const TRecord& record)>;

  TBaseDataSet() = default;
  explicit TBaseDataSet(orv::TFbTransaction& t) : FTransaction(&t) {}
  ~TBaseDataSet();
  TBaseDataSet(const TBaseDataSet&) = delete;
  TBaseDataSet& operator=(const TBaseDataSet&) = delete;

  void SetTransaction(orv::TFbTransaction& t) { FTransaction = &t; }
  orv::TFbTransaction* Transaction() const { return FTransaction; }

  // The select statement ("?" parameters, bound by SetParams).
  void SetSelectSql(std::string sql) { FSelectSql = std::move(sql); }
  const std::string& SelectSql() const { return FSelectSql; }
  void SetParams(std::vector<orv::TFbValue> params) { FParams = std::move(params); }
  void SetParam(int32_t index, const orv::TFbValue& value);
  const std::vector<orv::TFbValue>& Params() const { return FParams; }

  // Where edits are written: the table, the data set's key field and the
  // table's key column (the field's name when empty), and the generator of
  // new keys (none: the key is whatever the caller sets, or the table's
  // trigger gives). Names are identifiers chosen by the code (EFbError
  // otherwise).
  void SetUpdateTable(const std::string& table, const std::string& keyField, const std::string& keyColumn = "",
                      const std::string& generator = "");
  // The fields written and their table columns; without a list, every
  // query field but the key is written under its own name.
  void SetUpdateFields(std::vector<std::pair<std::string, std::string>> fieldToColumn);
  const std::string& KeyField() const { return FKeyField; }

  // A field computed from the row whenever it is read (a code made of two
  // columns, a caption); never written.
  void AddCalcField(const std::string& name, TCalcField calc);

  // The detail side: re-read with master's field masterField as parameter
  // paramIndex whenever the master's current row changes; with no current
  // master row the parameter is NULL. nullptr ends the link.
  void SetMaster(TBaseDataSet* master, const std::string& masterField, int32_t paramIndex = 0);
  TBaseDataSet* Master() const { return FMaster; }

  // Reads every row (the cache is dropped); the first shown row becomes
  // current. EFbError when there is no transaction or the query fails.
  void Open();
  void Close();
  bool Active() const { return FActive; }
  // Reads again and keeps the current row by its key where it still exists
  // (else the same position, within the shown rows).
  void Refresh();

  // A filter (nullptr: none) and a sort (field "" : the query's order);
  // both apply to the shown rows at once and after every re-read.
  void SetFilter(TFilter filter);
  void SetSort(const std::string& field, bool descending = false);
  const std::string& SortField() const { return FSortField; }
  bool SortDescending() const { return FSortDescending; }

  int32_t FieldCount() const { return static_cast<int32_t>(FFieldNames.size()); }
  const std::vector<std::string>& FieldNames() const { return FFieldNames; }
  // The index of a query field, -1 when absent (computed fields excluded).
  int32_t FieldIndex(const std::string& name) const;
  bool HasField(const std::string& name) const;

  // The shown rows.
  int32_t RecordCount() const { return static_cast<int32_t>(FView.size()); }
  bool IsEmpty() const { return FView.empty(); }
  const TRecord& Record(int32_t row) const; // ERangeError outside
  orv::TFbValue Value(int32_t row, const std::string& field) const;
  int64_t AsInteger(int32_t row, const std::string& field) const { return ValueAsInteger(Value(row, field)); }
  double AsDouble(int32_t row, const std::string& field) const { return ValueAsDouble(Value(row, field)); }
  std::string AsString(int32_t row, const std::string& field) const { return ValueAsString(Value(row, field)); }
  bool IsNull(int32_t row, const std::string& field) const { return ValueIsNull(Value(row, field)); }

  // The current row (-1 when nothing is shown) and the current row's values.
  int32_t RecNo() const { return FCurrent; }
  void SetRecNo(int32_t row); // clamped to the shown rows
  orv::TFbValue FieldValue(const std::string& field) const;
  int64_t FieldAsInteger(const std::string& field) const { return ValueAsInteger(FieldValue(field)); }
  std::string FieldAsString(const std::string& field) const { return ValueAsString(FieldValue(field)); }
  // The first shown row whose field equals value becomes current; false
  // (current unchanged) when there is none.
  bool Locate(const std::string& field, const orv::TFbValue& value);
  // The shown row of that value, -1 when there is none.
  int32_t FindRow(const std::string& field, const orv::TFbValue& value) const;

  // Cached edits. SetValue marks the field as given; Append adds a row at
  // the end of the shown rows (its key from the generator), makes it
  // current and returns its row; Delete removes a shown row.
  void SetValue(int32_t row, const std::string& field, const orv::TFbValue& value);
  int32_t Append();
  void Delete(int32_t row);
  bool UpdatesPending() const;
  // Writes the cache in the transaction and forgets it; rows stay shown as
  // they are (computed fields follow the new values). A failure leaves the
  // cache as it was before the call and propagates.
  void ApplyUpdates();
  // Drops the cache and reads the rows again.
  void CancelUpdates();

  // Observers, in the order they were added; the id removes one.
  int32_t Subscribe(TObserver observer);
  void Unsubscribe(int32_t id);

  // The next value of a generator in t (the name checked as an identifier).
  static int64_t NextGeneratorValue(orv::TFbTransaction& t, const std::string& generator);

private:
  void Notify(TChange change, int32_t row);
  void RebuildView(int32_t keepRecord);
  void MasterChanged(bool reread);
  int32_t RecordIndexOfRow(int32_t row) const;
  std::vector<std::pair<int32_t, std::string>> WrittenFields() const;

  orv::TFbTransaction* FTransaction = nullptr;
  std::string FSelectSql;
  std::vector<orv::TFbValue> FParams;
  std::string FTable, FKeyField, FKeyColumn, FGenerator;
  std::vector<std::pair<std::string, std::string>> FFieldMap;
  bool FFieldMapSet = false;
  std::vector<std::pair<std::string, TCalcField>> FCalcFields;

  TBaseDataSet* FMaster = nullptr;
  std::string FMasterField;
  int32_t FMasterParam = 0;
  int32_t FMasterSubscription = -1;

  bool FActive = false;
  std::vector<std::string> FFieldNames;
  std::map<std::string, int32_t> FFieldIndex;
  std::vector<TRecord> FRecords;           // live rows, shown or filtered out
  std::vector<int32_t> FView;              // shown rows: indices into FRecords
  std::vector<orv::TFbValue> FDeletedKeys; // stored rows deleted since the last apply
  int32_t FCurrent = -1;

  TFilter FFilter;
  std::string FSortField;
  bool FSortDescending = false;

  std::vector<std::pair<int32_t, TObserver>> FObservers;
  int32_t FNextObserver = 1;
};

// The parent of each shown row of a tree data set: the row whose key field
// equals the row's parent field, -1 for a root (no parent, a parent not
// shown, the row itself). A cycle of parents is cut: one row of it becomes
// a root, so every row is reached from a root.
std::vector<int32_t> TreeParents(const TBaseDataSet& set, const std::string& keyField, const std::string& parentField);

} // namespace stoverk
