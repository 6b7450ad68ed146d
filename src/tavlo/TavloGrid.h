// The record grid of the label program without its window: the columns
// (fixed, constant, composite and data columns with their tags), the
// records with their copy counts and error texts, the filter of AND and OR
// groups, the sort and the grouping by the error column, and the display
// order all of these give. The window's table model shows this grid; the
// data walk and the command texts work on it directly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orv::tavlo {

class TParamList;

// Column tags, the same numbers as the marks of the parameter list.
constexpr int32_t TagData = 0;
constexpr int32_t TagConstant = -2;
constexpr int32_t TagComplex = -3;
constexpr int32_t TagFixed = -4;

enum class TColumnKind { ckDate, ckCopies, ckError, ckConstant, ckComplex, ckData };

struct TGridColumn {
  int32_t Id = 0;
  std::string Caption;
  TColumnKind Kind = TColumnKind::ckData;
  int32_t Tag = TagData;
  int32_t Width = 60;
  bool Visible = true;
  bool InChooser = true;
};

struct TGridRecord {
  std::map<int32_t, std::string> Values; // by column identifier
  int32_t Copies = 1;
  std::string Error;
};

struct TFilterCondition {
  int32_t Column = 0;
  bool Equal = true; // "=", else "<>"
  std::string Value;
};

enum class TFilterOp { foAnd, foOr };

struct TFilterGroup {
  TFilterOp Op = TFilterOp::foAnd;
  std::vector<TFilterCondition> Conditions;
  std::vector<TFilterGroup> Groups;
  bool Empty() const;
};

struct TGridFilter {
  bool Active = false;
  TFilterGroup Root;
  void Clear() {
    Active = false;
    Root = {};
  }
};

class TTavloGrid {
public:
  TTavloGrid() = default;
  TTavloGrid(const TTavloGrid&) = delete;
  TTavloGrid& operator=(const TTavloGrid&) = delete;

  // The parameters the computed columns show.
  void SetParams(const TParamList* params) { FParams = params; }

  // Columns, in their arranged (display) order.
  int32_t AddColumn(const std::string& caption, TColumnKind kind, int32_t tag, int32_t width);
  void RemoveColumn(int32_t id);
  const std::vector<TGridColumn>& Columns() const { return FColumns; }
  std::vector<TGridColumn>& Columns() { return FColumns; }
  TGridColumn* ColumnById(int32_t id);
  const TGridColumn* ColumnById(int32_t id) const;
  int32_t ColumnIndex(int32_t id) const; // -1 when none
  // The first column whose caption is exactly name; nullptr when none.
  const TGridColumn* FindColumnByCaption(const std::string& name) const;
  // Moves the visible constant, then composite, then fixed columns behind
  // all others, so data columns come first.
  void ArrangeColumns();
  void SetColumnCaption(int32_t id, const std::string& caption);
  int32_t CopiesColumn() const { return FCopiesColumn; }
  int32_t ErrorColumn() const { return FErrorColumn; }
  int32_t DateColumn() const { return FDateColumn; }
  // The three fixed columns: "Дата печати", "Копий" and the hidden error column.
  void CreateFixedColumns();

  // Records.
  int32_t RecordCount() const { return static_cast<int32_t>(FRecords.size()); }
  int32_t AppendRecord();
  int32_t InsertRecord(int32_t position); // clamped to the records
  void DeleteRecord(int32_t record);
  void ClearRecords();
  const TGridRecord& Record(int32_t i) const { return FRecords[i]; }
  TGridRecord& Record(int32_t i) { return FRecords[i]; }
  std::string Value(int32_t column, int32_t record) const; // stored text
  void SetValue(int32_t column, int32_t record, const std::string& value);

  // What a cell shows: the print date, a constant's value, a composite of
  // the record (nothing while UpdateControls is set), the copies, the
  // error, the stored text of a data column.
  std::string CellText(int32_t column, int32_t record) const;
  bool UpdateControls() const { return FUpadteControls; }
  void SetUpdateControls(bool v) { FUpadteControls = v; }
  // The date the date column shows; empty: today's short date.
  void SetPrintDateText(const std::string& text) { FPrintDate = text; }

  // Filter, sort and grouping; the display order follows them.
  TGridFilter& Filter() { return FFilter; }
  const TGridFilter& Filter() const { return FFilter; }
  bool Accepts(int32_t record) const;
  void SetSort(int32_t column, bool ascending); // column -1: record order
  int32_t SortColumn() const { return FSortColumn; }
  bool SortAscending() const { return FSortAscending; }
  // The order of two records under the sort column (texts compared
  // without case, copies as numbers).
  bool LessThan(int32_t a, int32_t b, int32_t column) const;
  void SetGroupByError(bool v) { FGroupByError = v; }
  bool GroupByError() const { return FGroupByError; }
  // The records in display order.
  std::vector<int32_t> DisplayRows() const;

private:
  bool Matches(const TFilterCondition& c, int32_t record) const;
  bool Matches(const TFilterGroup& g, int32_t record) const;

  const TParamList* FParams = nullptr;
  std::vector<TGridColumn> FColumns;
  std::vector<TGridRecord> FRecords;
  int32_t FNextId = 1;
  int32_t FDateColumn = 0, FCopiesColumn = 0, FErrorColumn = 0;
  bool FUpadteControls = false;
  std::string FPrintDate;
  TGridFilter FFilter;
  int32_t FSortColumn = -1;
  bool FSortAscending = true;
  bool FGroupByError = false;
};

// Today's date as the short date format writes it ("dd.mm.yyyy").
std::string TodayShortDate();

} // namespace orv::tavlo
