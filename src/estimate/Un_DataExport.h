// The export model of an estimate table: the columns of an output column
// set (hidden ones included) with their captions and types, one row of
// cell texts per estimate object, the group of each row and the column
// totals. Every export of a price table (dBase, spreadsheet, text, the
// host's sheet tables) is made from it.
//
// Cells hold texts; numbers are written rounded to the price or count
// digits of the settings in the general number form with a point
// (FormatRounded), and read back as numbers by the exports that need them.
// Each row also holds its object's parent group under the key -1 (the
// group ID as a number text) and the group's name under -2.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "estimate/Un_EstSettings.h"
#include "estimate/Un_OutColumns.h"
#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

inline constexpr int32_t GroupIDKey = -1;
inline constexpr int32_t GroupNameKey = -2;

class TExportData {
public:
  struct TExHeader {
    std::string FFName; // first caption line
    std::string FSName; // second caption line, may be empty
    TColumnType HeadType = TColumnType::ctName;
    bool Visible = true;
    // Both lines joined by a blank, trimmed.
    std::string FullName() const;
    bool HasSecondName() const { return !FSName.empty(); }
    // Article, name, measure and note columns hold texts; the others
    // numbers.
    bool IsText() const;
  };
  using TExCol = std::map<int32_t, std::string>;

  int32_t CountHeaders() const { return static_cast<int32_t>(FHeaders.size()); }
  int32_t CountVisible() const;
  int32_t CountRow() const { return static_cast<int32_t>(FRow.size()); }
  int32_t CurrentRow() const { return FCurrentRow; }
  const TExCol& Summary() const { return FSummary; }
  bool Eof() const { return FCurrentRow >= CountRow(); }

  // A new empty row, made current.
  void Append();
  void First() { FCurrentRow = 0; }
  void Next() { ++FCurrentRow; }

  const TExHeader& GetHeader(int32_t col) const { return FHeaders.at(col); }
  // The current row's text of a column ("" when it has none).
  std::string GetColumn(int32_t col) const;
  // The first header of that type; -1 when none.
  int32_t IndexOfColumnType(TColumnType type) const;
  // Stores a text in the current row; a second store into the same cell,
  // or one without a current row, is ignored.
  void SetColumn(int32_t col, const std::string& value);
  // A total under the first column of the type (-1 when the set has
  // none); the first store wins.
  void SetSummary(TColumnType type, const std::string& value);
  // Column index+1 (index-1 for PairEnd) exists and is shown, and the two
  // columns' types are a and b in either order.
  bool PairStart(TColumnType a, TColumnType b, int32_t index) const;
  bool PairEnd(TColumnType a, TColumnType b, int32_t index) const;

  // Fill the model from one estimate's objects with the output form's
  // class filter (an empty filter gives no rows); the lists are sorted in
  // place (materials by name, operations and cost items by group name).
  void DataTableMaterial(TEstimate& source, const std::string& tableClasses, const TOptionEstimate& options);
  void DataTableOperation(TEstimate& source, const std::string& tableClasses, const TOptionEstimate& options);
  void DataTableCosts(TEstimate& source, const std::string& tableClasses, const TOptionEstimate& options);

private:
  void SetHeaders(const TListColumns& columns);
  void AppendObject(const TEstimateObject& obj);
  void FillRow(const TEstimateObject& obj, double amount, const TOptionEstimate& options);

  int32_t FCurrentRow = -1;
  std::map<int32_t, TExHeader> FHeaders;
  std::map<int32_t, TExCol> FRow;
  TExCol FSummary;
};

// A value as the model writes it: rounded to digits, or (digits < 0) not
// rounded, in the general number form with a point.
std::string ExportNumberText(double value, int32_t digits);
// A number cell read back; 0 for an empty or non-number text.
double ExportTextNumber(const std::string& text);

} // namespace estimate
