/*
 * Holds the rows of a query in memory, lets them be filtered, sorted and edited, and writes the
 * edits back as single statements. FRecords has the rows as read, FView the indexes of the visible
 * ones in display order, and FCurrent is a position in FView, so a row number and a record index
 * are different things. SetValue, Append and Delete just mark changes; ApplyUpdates sends them to
 * the transaction but does not commit. Changes are told through Notify, which is also how a detail
 * set follows its master and rereads itself.
 */
#include "stoverk/Un_BaseDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Exceptions.h"

namespace stoverk {

using orv::EFbError;
using orv::TFbQuery;
using orv::TFbTransaction;
using orv::TFbValue;

namespace {

// These names are pasted into the SQL text, where a parameter cannot stand, so just ASCII letters,
// digits, "_" and "$" after a leading letter are let through: "RDB$DATABASE" passes, "1A" and "A
// B" do not.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 63) return false;
  if (!((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
  });
}

void CheckIdentifier(const std::string& s) {
  if (!IsIdentifier(s)) throw EFbError("Not a table, column or generator name: " + s);
}

// Null sorts before everything else, and two nulls are equal. Two texts compare by bytes and two
// integers as integers, since double would merge neighbours above 2^53. Mixed kinds compare as
// numbers, so "10" is greater than 9.
int CompareValues(const TFbValue& a, const TFbValue& b) {
  const bool na = ValueIsNull(a), nb = ValueIsNull(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b)) {
    const auto& x = std::get<std::string>(a);
    const auto& y = std::get<std::string>(b);
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  if (std::holds_alternative<int64_t>(a) && std::holds_alternative<int64_t>(b)) {
    const auto x = std::get<int64_t>(a), y = std::get<int64_t>(b);
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  const double x = ValueAsDouble(a), y = ValueAsDouble(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

constexpr const char* ApplySavePoint = "BaseDataSetApply";

} // namespace

// Doubles round half away from zero, 2.5 to 3 and -2.5 to -3. Text must be a number to its end:
// "12" gives 12, while "12a", an empty text and null give 0.
int64_t ValueAsInteger(const TFbValue& v) {
  if (auto p = std::get_if<int64_t>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return std::isfinite(*p) ? static_cast<int64_t>(std::llround(*p)) : 0;
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  if (auto p = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    const long long x = std::strtoll(p->c_str(), &end, 10);
    return end && *end == 0 && !p->empty() ? x : 0;
  }
  return 0;
}

double ValueAsDouble(const TFbValue& v) {
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return static_cast<double>(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  if (auto p = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    const double x = std::strtod(p->c_str(), &end);
    return end && *end == 0 && !p->empty() ? x : 0;
  }
  return 0;
}

std::string ValueAsString(const TFbValue& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return std::to_string(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? "1" : "0";
  if (auto p = std::get_if<double>(&v)) {
    char buf[64];
    // Fifteen digits hide the binary rounding, so 0.1 prints as "0.1"; seventeen would print
    // 0.10000000000000001.
    std::snprintf(buf, sizeof(buf), "%.15g", *p);
    return buf;
  }
  return {};
}

bool ValueIsNull(const TFbValue& v) {
  return std::holds_alternative<std::monostate>(v);
}

// Stricter than CompareValues: text equals just text, so "5" and 5 differ here although they
// compare as 0 there. Locate and FindRow use this, so the value sought must be of the column's
// kind.
bool ValuesEqual(const TFbValue& a, const TFbValue& b) {
  if (ValueIsNull(a) || ValueIsNull(b)) return ValueIsNull(a) && ValueIsNull(b);
  const bool sa = std::holds_alternative<std::string>(a), sb = std::holds_alternative<std::string>(b);
  if (sa || sb) return sa && sb && std::get<std::string>(a) == std::get<std::string>(b);
  return CompareValues(a, b) == 0;
}

// Ends the transaction and starts it anew, so it is active again afterwards but its save points
// and uncommitted changes are gone.
void RollbackRetaining(TFbTransaction& t) {
  t.Rollback();
  t.Start();
}

void EnsureStarted(TFbTransaction& t) {
  if (!t.Active()) t.Start();
}

// ---- TBaseDataSet ----

TBaseDataSet::~TBaseDataSet() {
  // The master's observer list holds a callback with this, so the link must be cut here; the
  // master must therefore still exist, or have been unlinked before.
  SetMaster(nullptr, "");
}

void TBaseDataSet::SetParam(int32_t index, const TFbValue& value) {
  if (index < 0) throw orv::ERangeError("Parameter index out of bounds");
  // Parameters skipped over are filled with null. The value takes effect at the next Open.
  if (static_cast<size_t>(index) >= FParams.size()) FParams.resize(index + 1);
  FParams[index] = value;
}

void TBaseDataSet::SetUpdateTable(const std::string& table, const std::string& keyField, const std::string& keyColumn,
                                  const std::string& generator) {
  CheckIdentifier(table);
  CheckIdentifier(keyField);
  if (!keyColumn.empty()) CheckIdentifier(keyColumn);
  if (!generator.empty()) CheckIdentifier(generator);
  FTable = table;
  FKeyField = keyField;
  FKeyColumn = keyColumn.empty() ? keyField : keyColumn;
  FGenerator = generator;
}

void TBaseDataSet::SetUpdateFields(std::vector<std::pair<std::string, std::string>> fieldToColumn) {
  // Every name is checked before anything is stored, so a refused list leaves the old map in
  // force.
  for (const auto& [field, column] : fieldToColumn) {
    CheckIdentifier(field);
    CheckIdentifier(column);
  }
  FFieldMap = std::move(fieldToColumn);
  // Separates an empty map, with which no field but the key is written, from no map at all, with
  // which WrittenFields takes the fields of the query.
  FFieldMapSet = true;
}

void TBaseDataSet::AddCalcField(const std::string& name, TCalcField calc) {
  FCalcFields.emplace_back(name, std::move(calc));
}

void TBaseDataSet::SetMaster(TBaseDataSet* master, const std::string& masterField, int32_t paramIndex) {
  if (FMaster && FMasterSubscription >= 0) FMaster->Unsubscribe(FMasterSubscription);
  FMaster = master;
  FMasterField = masterField;
  FMasterParam = paramIndex;
  FMasterSubscription = -1;
  if (FMaster) {
    // A changed value in a master row (TChange::Row) does not reread the detail; a move to another
    // row or a reread of the master does.
    FMasterSubscription = FMaster->Subscribe([this](TChange change, int32_t) {
      if (change == TChange::Current || change == TChange::Reset) MasterChanged(change == TChange::Reset);
    });
  }
}

// Takes over the master's key and rereads if the set is open. After a mere move with an unchanged
// key the rows are kept, pending edits included. Without a master row the key is null, and a
// condition such as "ID_GRC = ?" then matches nothing.
void TBaseDataSet::MasterChanged(bool reread) {
  TFbValue key;
  if (FMaster && FMaster->RecNo() >= 0) key = FMaster->FieldValue(FMasterField);
  if (!reread && FActive && FMasterParam < static_cast<int32_t>(FParams.size()) &&
      ValuesEqual(FParams[FMasterParam], key) && !ValueIsNull(key))
    return; // still the same master row
  SetParam(FMasterParam, key);
  if (FActive) Open();
}

// Reads with the current parameters and replaces the rows. Everything is collected in locals
// first, so a failing query leaves the old rows and pending edits in place; a successful one drops
// the edits and deletions not yet applied.
void TBaseDataSet::Open() {
  if (!FTransaction) throw EFbError("The data set has no transaction");
  if (FMaster) {
    TFbValue key;
    if (FMaster->RecNo() >= 0) key = FMaster->FieldValue(FMasterField);
    SetParam(FMasterParam, key);
  }
  std::vector<std::string> names;
  std::vector<TRecord> records;
  {
    TFbQuery q(*FTransaction, FSelectSql);
    q.Execute(FParams);
    const int32_t n = q.FieldCount();
    for (int32_t i = 0; i < n; ++i)
      names.push_back(q.FieldName(i));
    while (q.Next()) {
      TRecord r;
      r.Values.reserve(n);
      for (int32_t i = 0; i < n; ++i)
        r.Values.push_back(q.Field(i));
      r.Assigned.assign(n, false);
      records.push_back(std::move(r));
    }
  }
  FFieldNames = std::move(names);
  FFieldIndex.clear();
  // emplace keeps the first index when the query returns two columns of the same name.
  for (int32_t i = 0; i < static_cast<int32_t>(FFieldNames.size()); ++i)
    FFieldIndex.emplace(FFieldNames[i], i);
  FRecords = std::move(records);
  FDeletedKeys.clear();
  FActive = true;
  FCurrent = -1;
  RebuildView(-1);
  FCurrent = FView.empty() ? -1 : 0;
  Notify(TChange::Reset, -1);
}

void TBaseDataSet::Close() {
  FActive = false;
  FRecords.clear();
  FView.clear();
  FDeletedKeys.clear();
  FCurrent = -1;
  Notify(TChange::Reset, -1);
}

// Rereads the rows and stays on the same key where it still exists; pending edits are lost. If the
// key is gone, the old row number is clamped: row 7 of a set that now has 5 rows becomes row 4.
void TBaseDataSet::Refresh() {
  if (!FActive) {
    Open();
    return;
  }
  TFbValue key;
  const int32_t oldRow = FCurrent;
  if (FCurrent >= 0 && !FKeyField.empty() && HasField(FKeyField)) key = FieldValue(FKeyField);
  // Read quietly, then tell once with the kept position.
  auto observers = std::move(FObservers);
  FObservers.clear();
  try {
    Open();
  } catch (...) {
    // Without this a failed read would leave the set without its observers, detail sets among
    // them.
    FObservers = std::move(observers);
    throw;
  }
  FObservers = std::move(observers);
  int32_t row = ValueIsNull(key) ? -1 : FindRow(FKeyField, key);
  if (row < 0 && !FView.empty()) row = std::clamp(oldRow, 0, RecordCount() - 1);
  FCurrent = row;
  Notify(TChange::Reset, -1);
}

void TBaseDataSet::SetFilter(TFilter filter) {
  FFilter = std::move(filter);
  if (!FActive) return;
  // The record index is kept, not the row number, because rows shift when the view is rebuilt. If
  // the new filter hides that record, the first row becomes current.
  const int32_t keep = FCurrent >= 0 ? FView[FCurrent] : -1;
  RebuildView(keep);
  Notify(TChange::Reset, -1);
}

void TBaseDataSet::SetSort(const std::string& field, bool descending) {
  FSortField = field;
  FSortDescending = descending;
  if (!FActive) return;
  const int32_t keep = FCurrent >= 0 ? FView[FCurrent] : -1;
  RebuildView(keep);
  Notify(TChange::Reset, -1);
}

// Rebuilds FView from the filter and the sort. With four records, 1 filtered out and the sort
// giving 3, 0, 2, the view is [3, 0, 2], and keepRecord 0 makes row 1 current. It tells nobody;
// the callers notify.
void TBaseDataSet::RebuildView(int32_t keepRecord) {
  FView.clear();
  FView.reserve(FRecords.size());
  for (int32_t i = 0; i < static_cast<int32_t>(FRecords.size()); ++i)
    if (!FFilter || FFilter(FRecords[i])) FView.push_back(i);
  if (!FSortField.empty()) {
    const int32_t fi = FieldIndex(FSortField);
    auto calc = std::find_if(FCalcFields.begin(), FCalcFields.end(), [&](auto& c) { return c.first == FSortField; });
    // An unknown sort field gives null for every row, which leaves them in the order read. A
    // calculated field is worked out anew at every comparison.
    auto key = [&](int32_t r) -> TFbValue {
      if (fi >= 0) return FRecords[r].Values[fi];
      if (calc != FCalcFields.end()) return calc->second(*this, FRecords[r]);
      return {};
    };
    std::stable_sort(FView.begin(), FView.end(), [&](int32_t a, int32_t b) {
      const int c = CompareValues(key(a), key(b));
      // Descending tests c > 0 and does not negate the ascending test, so equal rows still count
      // as equal and the stable sort keeps their order.
      return FSortDescending ? c > 0 : c < 0;
    });
  }
  int32_t row = -1;
  if (keepRecord >= 0) {
    auto it = std::find(FView.begin(), FView.end(), keepRecord);
    if (it != FView.end()) row = static_cast<int32_t>(it - FView.begin());
  }
  if (row < 0 && !FView.empty()) row = 0;
  FCurrent = row;
}

int32_t TBaseDataSet::FieldIndex(const std::string& name) const {
  auto it = FFieldIndex.find(name);
  return it == FFieldIndex.end() ? -1 : it->second;
}

bool TBaseDataSet::HasField(const std::string& name) const {
  if (FieldIndex(name) >= 0) return true;
  return std::any_of(FCalcFields.begin(), FCalcFields.end(), [&](auto& c) { return c.first == name; });
}

// The step from a row of the view to an index in FRecords; code that changes records must go
// through it.
int32_t TBaseDataSet::RecordIndexOfRow(int32_t row) const {
  if (row < 0 || row >= RecordCount()) throw orv::ERangeError(orv::Format("Row index out of bounds (%d)", row));
  return FView[row];
}

const TBaseDataSet::TRecord& TBaseDataSet::Record(int32_t row) const {
  return FRecords[RecordIndexOfRow(row)];
}

TFbValue TBaseDataSet::Value(int32_t row, const std::string& field) const {
  const TRecord& r = Record(row);
  const int32_t fi = FieldIndex(field);
  // A column of the query wins over a calculated field of the same name.
  if (fi >= 0) return r.Values[fi];
  for (const auto& [name, calc] : FCalcFields)
    if (name == field) return calc(*this, r);
  throw EFbError("Field not found: " + field);
}

void TBaseDataSet::SetRecNo(int32_t row) {
  const int32_t n = RecordCount();
  // Out-of-range rows are clamped, and an empty set gives -1. Staying on the same row tells
  // nobody.
  const int32_t r = n == 0 ? -1 : std::clamp(row, 0, n - 1);
  if (r == FCurrent) return;
  FCurrent = r;
  Notify(TChange::Current, r);
}

TFbValue TBaseDataSet::FieldValue(const std::string& field) const {
  if (FCurrent < 0) return {};
  return Value(FCurrent, field);
}

int32_t TBaseDataSet::FindRow(const std::string& field, const TFbValue& value) const {
  // Searches the visible rows alone, so a record hidden by the filter is not found.
  for (int32_t row = 0; row < RecordCount(); ++row)
    if (ValuesEqual(Value(row, field), value)) return row;
  return -1;
}

bool TBaseDataSet::Locate(const std::string& field, const TFbValue& value) {
  const int32_t row = FindRow(field, value);
  if (row < 0) return false;
  SetRecNo(row);
  return true;
}

// Changes the row in memory and marks the field for ApplyUpdates. An inserted row stays Inserted,
// so it is still written by INSERT. The view is neither filtered nor sorted again, so row numbers
// hold during a run of edits. Calculated fields are refused.
void TBaseDataSet::SetValue(int32_t row, const std::string& field, const TFbValue& value) {
  TRecord& r = FRecords[RecordIndexOfRow(row)];
  const int32_t fi = FieldIndex(field);
  if (fi < 0) throw EFbError("Field not found: " + field);
  r.Values[fi] = value;
  r.Assigned[fi] = true;
  if (r.State == TRowState::Unchanged) r.State = TRowState::Modified;
  Notify(TChange::Row, row);
}

// Adds an empty row and makes it current. With a generator the key is drawn at once, so the caller
// can use it before the row is written. The row goes to the end of the view, whatever the filter
// and sort say.
int32_t TBaseDataSet::Append() {
  if (!FActive) throw EFbError("The data set is not open");
  TRecord r;
  r.Values.assign(FFieldNames.size(), TFbValue{});
  r.Assigned.assign(FFieldNames.size(), false);
  r.State = TRowState::Inserted;
  if (!FGenerator.empty() && FTransaction) {
    const int32_t ki = FieldIndex(FKeyField);
    if (ki < 0) throw EFbError("Field not found: " + FKeyField);
    r.Values[ki] = NextGeneratorValue(*FTransaction, FGenerator);
    r.Assigned[ki] = true;
  }
  FRecords.push_back(std::move(r));
  FView.push_back(static_cast<int32_t>(FRecords.size()) - 1);
  const int32_t row = RecordCount() - 1;
  Notify(TChange::Reset, -1);
  // SetRecNo is silent when the row does not change; this makes sure that the new row is told as
  // current.
  FCurrent = -1;
  SetRecNo(row);
  return row;
}

void TBaseDataSet::Delete(int32_t row) {
  const int32_t index = RecordIndexOfRow(row);
  TRecord& r = FRecords[index];
  // A row not yet in the base needs no DELETE, it is simply forgotten.
  if (r.State != TRowState::Inserted) {
    const int32_t ki = FieldIndex(FKeyField);
    if (ki < 0) throw EFbError("The data set has no key to delete by");
    FDeletedKeys.push_back(r.Values[ki]);
  }
  FRecords.erase(FRecords.begin() + index);
  FView.erase(FView.begin() + row);
  // Records behind the erased one moved down by one. Deleting row 2 from the view [4, 0, 2, 1]
  // leaves [4, 0, 1], which becomes [3, 0, 1].
  for (auto& v : FView)
    if (v > index) --v;
  const int32_t n = RecordCount();
  // The following row moves into the place; after deleting the last row the new last one is
  // current.
  FCurrent = n == 0 ? -1 : std::min(row, n - 1);
  Notify(TChange::Reset, -1);
  Notify(TChange::Current, FCurrent);
}

bool TBaseDataSet::UpdatesPending() const {
  if (!FDeletedKeys.empty()) return true;
  return std::any_of(FRecords.begin(), FRecords.end(),
                     [](const TRecord& r) { return r.State != TRowState::Unchanged; });
}

// Pairs of field index and column that may be written. The key is left out because ApplyUpdates
// adds it itself under FKeyColumn; mapped fields that the query did not return are passed over.
std::vector<std::pair<int32_t, std::string>> TBaseDataSet::WrittenFields() const {
  std::vector<std::pair<int32_t, std::string>> out;
  if (FFieldMapSet) {
    for (const auto& [field, column] : FFieldMap) {
      const int32_t fi = FieldIndex(field);
      if (fi >= 0 && field != FKeyField) out.emplace_back(fi, column);
    }
  } else {
    for (int32_t i = 0; i < FieldCount(); ++i)
      if (FFieldNames[i] != FKeyField && IsIdentifier(FFieldNames[i])) out.emplace_back(i, FFieldNames[i]);
  }
  return out;
}

// Writes deletions, then inserted and modified rows, as one unit under a save point. Row states
// and deleted keys are reset after the last statement has succeeded, so after an error the same
// changes are still pending and can be applied again. The commit is left to the caller.
void TBaseDataSet::ApplyUpdates() {
  if (!UpdatesPending()) return;
  if (!FTransaction) throw EFbError("The data set has no transaction");
  if (FTable.empty()) throw EFbError("The data set has no update table");
  EnsureStarted(*FTransaction);
  const int32_t ki = FieldIndex(FKeyField);
  if (ki < 0) throw EFbError("Field not found: " + FKeyField);
  const auto written = WrittenFields();
  FTransaction->SetSavePoint(ApplySavePoint);
  try {
    // Deletions go first, so a new row may take over a unique value that a deleted one held.
    for (const TFbValue& key : FDeletedKeys)
      FTransaction->ExecuteImmediate("DELETE FROM " + FTable + " WHERE " + FKeyColumn + " = ?", {key});
    for (const TRecord& r : FRecords) {
      if (r.State == TRowState::Unchanged) continue;
      std::vector<std::string> columns;
      std::vector<TFbValue> values;
      for (const auto& [fi, column] : written)
        if (r.Assigned[fi]) {
          columns.push_back(column);
          values.push_back(r.Values[fi]);
        }
      if (r.State == TRowState::Inserted) {
        std::string cols, marks;
        // A key that is null and was not assigned is left out of the column list. Otherwise it is
        // placed first in both the list and the values, as the marks are filled by position.
        if (!ValueIsNull(r.Values[ki]) || r.Assigned[ki]) {
          cols = FKeyColumn;
          marks = "?";
          values.insert(values.begin(), r.Values[ki]);
        }
        for (const auto& c : columns) {
          if (!cols.empty()) cols += ", ";
          cols += c;
          marks += marks.empty() ? "?" : ", ?";
        }
        if (cols.empty()) throw EFbError("Nothing to insert into " + FTable);
        FTransaction->ExecuteImmediate("INSERT INTO " + FTable + " (" + cols + ") VALUES (" + marks + ")", values);
      } else if (!columns.empty()) {
        std::string set;
        for (const auto& c : columns) {
          if (!set.empty()) set += ", ";
          set += c;
          set += " = ?";
        }
        // The key goes last because its mark stands in the WHERE clause: "UPDATE GROUP_COSTS SET
        // ENTRY = ? WHERE ID_GRC = ?" takes the new parent, then the group.
        values.push_back(r.Values[ki]);
        FTransaction->ExecuteImmediate("UPDATE " + FTable + " SET " + set + " WHERE " + FKeyColumn + " = ?", values);
      }
    }
    FTransaction->ReleaseSavePoint(ApplySavePoint);
  } catch (...) {
    try {
      // An error of the rollback itself is swallowed, so that the caller gets the one that caused
      // it.
      FTransaction->RollbackToSavePoint(ApplySavePoint);
    } catch (...) {
    }
    throw;
  }
  FDeletedKeys.clear();
  for (TRecord& r : FRecords) {
    r.State = TRowState::Unchanged;
    std::fill(r.Assigned.begin(), r.Assigned.end(), false);
  }
}

void TBaseDataSet::CancelUpdates() {
  // Rereading discards the edits; a set that was closed is opened by this.
  Refresh();
}

int32_t TBaseDataSet::Subscribe(TObserver observer) {
  const int32_t id = FNextObserver++;
  FObservers.emplace_back(id, std::move(observer));
  return id;
}

void TBaseDataSet::Unsubscribe(int32_t id) {
  FObservers.erase(std::remove_if(FObservers.begin(), FObservers.end(), [&](auto& o) { return o.first == id; }),
                   FObservers.end());
}

void TBaseDataSet::Notify(TChange change, int32_t row) {
  // A copy: an observer may subscribe or unsubscribe while it is told.
  const auto observers = FObservers;
  for (const auto& [id, o] : observers)
    o(change, row);
}

// Draws the next value in the given transaction. RDB$DATABASE has one row, so GEN_ID steps once
// per call. Rolling back does not return the value, so keys may have gaps but do not repeat
// because of a rollback.
int64_t TBaseDataSet::NextGeneratorValue(TFbTransaction& t, const std::string& generator) {
  CheckIdentifier(generator);
  TFbQuery q(t, "SELECT GEN_ID(" + generator + ", 1) AS K FROM RDB$DATABASE");
  q.Execute();
  if (!q.Next()) throw EFbError("The generator " + generator + " gave no value");
  const int64_t k = q.AsInteger("K");
  q.Close();
  return k;
}

// ---- trees ----

std::vector<int32_t> TreeParents(const TBaseDataSet& set, const std::string& keyField, const std::string& parentField) {
  // Gives for each visible row the row of its parent, or -1 for a root. Keys 1, 2, 3 with parents
  // null, 1, 2 give -1, 0, 1. A row whose parent is null, itself, or not in the view, for instance
  // filtered out, becomes a root. Of duplicate keys the first row counts.
  const int32_t n = set.RecordCount();
  std::vector<int32_t> parent(n, -1);
  std::map<int64_t, int32_t> rowOfKey;
  for (int32_t row = 0; row < n; ++row)
    if (!set.IsNull(row, keyField)) rowOfKey.emplace(set.AsInteger(row, keyField), row);
  for (int32_t row = 0; row < n; ++row) {
    if (set.IsNull(row, parentField)) continue;
    auto it = rowOfKey.find(set.AsInteger(row, parentField));
    if (it != rowOfKey.end() && it->second != row) parent[row] = it->second;
  }
  // Cut cycles: a row whose chain of parents comes back to a row of the
  // same walk becomes a root.
  std::vector<int8_t> state(n, 0); // 0 unknown, 1 on the current walk, 2 reaches a root
  for (int32_t start = 0; start < n; ++start) {
    if (state[start] == 2) continue;
    std::vector<int32_t> walk;
    int32_t r = start;
    while (r >= 0 && state[r] == 0) {
      state[r] = 1;
      walk.push_back(r);
      r = parent[r];
    }
    // With rows 0 and 1 naming each other, the walk from 0 comes back to 0: row 0 becomes a root
    // and row 1 stays below it.
    if (r >= 0 && state[r] == 1) parent[r] = -1; // came back to the walk: cut there
    // Marking the whole walk lets later walks stop on reaching it, so each row is walked once.
    for (int32_t w : walk)
      state[w] = 2;
  }
  return parent;
}

} // namespace stoverk
