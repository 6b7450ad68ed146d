/*
 * Holds label records and turns them into the cell texts and the row order that are shown. Columns
 * go by an identifier that stays the same while ArrangeColumns moves them; records keep data texts
 * under it, with copies and error text in fields of their own. Filter conditions and text sorts
 * read through CellText, which works out date, constant and composite cells on each call.
 * DisplayRows filters first, then sorts, then groups, and returns record numbers without moving a
 * record.
 */
#include "tavlo/TavloGrid.h"

#include <algorithm>
#include <cstdio>

#include "platform/CodePages.h"
#include "platform/DateTime.h"
#include "tavlo/TavloText.h"
#include "tavlo/UN_TavloClass.h"

namespace orv::tavlo {

std::string TodayShortDate() {
  int y, m, d, h, n, s, ms;
  DecodeDateTime(Now(), y, m, d, h, n, s, ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

// A group holding nothing but empty groups, however deep, counts as empty too, so a filter without
// a real condition lets every record through.
bool TFilterGroup::Empty() const {
  if (!Conditions.empty()) return false;
  for (const TFilterGroup& g : Groups)
    if (!g.Empty()) return false;
  return true;
}

int32_t TTavloGrid::AddColumn(const std::string& caption, TColumnKind kind, int32_t tag, int32_t width) {
  TGridColumn c;
  // Identifiers start at 1 and are not given out again after a removal, so 0 fits no column and an
  // old identifier cannot come to mean a newer one.
  c.Id = FNextId++;
  c.Caption = caption;
  c.Kind = kind;
  c.Tag = tag;
  c.Width = width;
  FColumns.push_back(c);
  return c.Id;
}

void TTavloGrid::RemoveColumn(int32_t id) {
  FColumns.erase(std::remove_if(FColumns.begin(), FColumns.end(), [id](const TGridColumn& c) { return c.Id == id; }),
                 FColumns.end());
  // The stored texts go with the column, and a sort on it falls back to record order.
  for (TGridRecord& r : FRecords)
    r.Values.erase(id);
  if (FSortColumn == id) FSortColumn = -1;
}

TGridColumn* TTavloGrid::ColumnById(int32_t id) {
  for (TGridColumn& c : FColumns)
    if (c.Id == id) return &c;
  return nullptr;
}

const TGridColumn* TTavloGrid::ColumnById(int32_t id) const {
  for (const TGridColumn& c : FColumns)
    if (c.Id == id) return &c;
  return nullptr;
}

int32_t TTavloGrid::ColumnIndex(int32_t id) const {
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].Id == id) return static_cast<int32_t>(i);
  return -1;
}

const TGridColumn* TTavloGrid::FindColumnByCaption(const std::string& name) const {
  for (const TGridColumn& c : FColumns)
    if (c.Caption == name) return &c;
  return nullptr;
}

void TTavloGrid::ArrangeColumns() {
  auto rank = [](const TGridColumn& c) {
    // A hidden column shares rank 0 with the data columns: fixed, hidden constant, data becomes
    // hidden constant, data, fixed.
    if (!c.Visible) return 0;
    switch (c.Tag) {
    case TagConstant: return 1;
    case TagComplex: return 2;
    case TagFixed: return 3;
    default: return 0;
    }
  };
  // Hidden columns keep their place among the others.
  std::stable_sort(FColumns.begin(), FColumns.end(),
                   [&](const TGridColumn& a, const TGridColumn& b) { return rank(a) < rank(b); });
}

void TTavloGrid::SetColumnCaption(int32_t id, const std::string& caption) {
  if (TGridColumn* c = ColumnById(id)) c->Caption = caption;
}

void TTavloGrid::CreateFixedColumns() {
  FDateColumn = AddColumn("Дата печати", TColumnKind::ckDate, TagFixed, 60);
  FCopiesColumn = AddColumn("Копий", TColumnKind::ckCopies, TagFixed, 30);
  FErrorColumn = AddColumn("", TColumnKind::ckError, TagFixed, 30);
  // This runs over all columns, so it has to come before others are added, or they would leave the
  // chooser as well.
  for (TGridColumn& c : FColumns) {
    c.InChooser = false;
    if (c.Id == FErrorColumn) c.Visible = false;
  }
}

int32_t TTavloGrid::AppendRecord() {
  FRecords.emplace_back();
  return RecordCount() - 1;
}

int32_t TTavloGrid::InsertRecord(int32_t position) {
  // With 3 records, position 9 becomes 3 (append) and -1 becomes 0.
  position = std::clamp(position, 0, RecordCount());
  FRecords.insert(FRecords.begin() + position, TGridRecord{});
  return position;
}

void TTavloGrid::DeleteRecord(int32_t record) {
  if (record >= 0 && record < RecordCount()) FRecords.erase(FRecords.begin() + record);
}

void TTavloGrid::ClearRecords() {
  FRecords.clear();
}

std::string TTavloGrid::Value(int32_t column, int32_t record) const {
  if (record < 0 || record >= RecordCount()) return {};
  const TGridRecord& r = FRecords[record];
  if (column == FCopiesColumn) return std::to_string(r.Copies);
  if (column == FErrorColumn) return r.Error;
  const auto it = r.Values.find(column);
  return it == r.Values.end() ? std::string() : it->second;
}

void TTavloGrid::SetValue(int32_t column, int32_t record, const std::string& value) {
  if (record < 0 || record >= RecordCount()) return;
  TGridRecord& r = FRecords[record];
  if (column == FCopiesColumn)
    r.Copies = StrToIntDef(value, 1);
  else if (column == FErrorColumn)
    r.Error = value;
  else
    r.Values[column] = value;
}

// Constant and composite columns look up their parameter by caption, so the caption must equal the
// parameter's name. TTavloMain also hands this method to the parameter list as its cell reader, so
// the parameters read cells through it.
std::string TTavloGrid::CellText(int32_t column, int32_t record) const {
  const TGridColumn* c = ColumnById(column);
  if (!c) return {};
  switch (c->Kind) {
  case TColumnKind::ckDate:
    if (FUpadteControls) return {};
    return FPrintDate.empty() ? TodayShortDate() : FPrintDate;
  case TColumnKind::ckConstant:
  case TColumnKind::ckComplex: {
    if (FUpadteControls || !FParams) return {};
    const TParamTag* p = FParams->ParamByName(c->Caption);
    return p ? p->GetRecordValue(record) : std::string();
  }
  default: return Value(column, record);
  }
}

bool TTavloGrid::Matches(const TFilterCondition& c, int32_t record) const {
  // For "<>" Equal is false: cell "A" against value "B" gives false == false, a match.
  return (CellText(c.Column, record) == c.Value) == c.Equal;
}

bool TTavloGrid::Matches(const TFilterGroup& g, int32_t record) const {
  // Empty groups take no part, as in the grid's filter.
  bool any = false;
  for (const TFilterCondition& c : g.Conditions) {
    const bool m = Matches(c, record);
    any = true;
    if (g.Op == TFilterOp::foAnd && !m) return false;
    if (g.Op == TFilterOp::foOr && m) return true;
  }
  for (const TFilterGroup& inner : g.Groups) {
    if (inner.Empty()) continue;
    const bool m = Matches(inner, record);
    any = true;
    if (g.Op == TFilterOp::foAnd && !m) return false;
    if (g.Op == TFilterOp::foOr && m) return true;
  }
  // An OR group that gets here had no match and fails, unless it had nothing to test; an AND group
  // had no mismatch and passes.
  return !any || g.Op == TFilterOp::foAnd;
}

bool TTavloGrid::Accepts(int32_t record) const {
  if (!FFilter.Active || FFilter.Root.Empty()) return true;
  return Matches(FFilter.Root, record);
}

void TTavloGrid::SetSort(int32_t column, bool ascending) {
  FSortColumn = column;
  FSortAscending = ascending;
}

// Copies compare as numbers, so 9 comes before 10, where as texts "10" would come first. Both
// record numbers must be in range, as they are not checked here.
bool TTavloGrid::LessThan(int32_t a, int32_t b, int32_t column) const {
  if (column == FCopiesColumn) return FRecords[a].Copies < FRecords[b].Copies;
  return AnsiCompareText(CellText(column, a), CellText(column, b)) < 0;
}

std::vector<int32_t> TTavloGrid::DisplayRows() const {
  std::vector<int32_t> rows;
  rows.reserve(FRecords.size());
  for (int32_t i = 0; i < RecordCount(); ++i)
    if (Accepts(i)) rows.push_back(i);
  if (FSortColumn >= 0 && ColumnById(FSortColumn)) {
    // Descending order swaps the arguments instead of negating the result: equal records keep
    // their record order, and the comparison stays the strict one that std::stable_sort requires.
    if (FSortAscending)
      std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) { return LessThan(a, b, FSortColumn); });
    else
      std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) { return LessThan(b, a, FSortColumn); });
  }
  // Grouping comes last and is stable, so the sort order survives inside each group; records
  // without an error text come first.
  if (FGroupByError)
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int32_t a, int32_t b) { return FRecords[a].Error < FRecords[b].Error; });
  return rows;
}

} // namespace orv::tavlo
