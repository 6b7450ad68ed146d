// The specification-sheet interfaces a host hands to the cost estimate: the
// sheet maker, its sheets and their tables. The drawing side implements
// them; the estimate only calls them. All three are reference counted and
// answer queries for their identities.
#pragma once

#include <cstdint>
#include <string>

#include "base/OrvInterfaces.h"

namespace orv {

class ISpecificTable : public IOrvQueryable {
public:
  static constexpr const char* IID = "{3F0B7C21-6E1D-4F5A-9B8C-1D2E3F4A5B6C}";
  virtual void SetColCount(int32_t count) = 0;
  virtual int32_t GetRowCount() = 0;
  virtual void SetRowCount(int32_t count) = 0;
  virtual void SetCells(int32_t col, int32_t row, const std::string& value) = 0;
  // textAlign 1..9 a keypad-style position, 0 the default, -1 merge without
  // moving the texts.
  virtual void MergeCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t textAlign) = 0;
  virtual void AddCaptionLine(const std::string& value) = 0;
  // A line of the name, an equals sign and the value.
  virtual void AddHeaderLine(const std::string& name, const std::string& value) = 0;
};

class ISpecificSheet : public IOrvQueryable {
public:
  static constexpr const char* IID = "{DAD713F7-90C3-47F3-8EF7-7F80FE2216B4}";
  virtual void SetHorizOrientation(bool value) = 0;
  // Appends an empty table and returns it.
  virtual void NewTable(TIntf<ISpecificTable>& table) = 0;
  virtual int32_t CountTables() = 0;
  virtual void DeleteTable(int32_t index) = 0;
  // Places the sheet as a drawing in the host's current document.
  virtual void DrawSheet() = 0;
  virtual void Print() = 0;
};

class ISheetMaker : public IOrvQueryable {
public:
  static constexpr const char* IID = "{B92FD8CA-F5CE-491D-AFCB-5686E88F74B6}";
  virtual bool GetTablesInBlocks() = 0;
  // Whether estimate tables are laid out in blocks.
  virtual void SetTablesInBlocks(bool value) = 0;
  virtual void NewSheet(const std::string& name, TIntf<ISpecificSheet>& sheet) = 0;
};

} // namespace orv
