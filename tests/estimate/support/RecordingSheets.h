// A sheet maker, sheets and tables of a host that record every call in
// order as a line of text, for the tests of what the estimate prints.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/DrawingSpecif.h"

namespace estimate::test {

using TCallLog = std::shared_ptr<std::vector<std::string>>;

class TRecordingTable : public orv::TSpecifImpl<orv::ISpecificTable> {
public:
  explicit TRecordingTable(TCallLog log) : Log(std::move(log)) {}
  int32_t GetColCount() override { return Cols; }
  void SetColCount(int32_t v) override {
    Cols = v;
    Log->push_back("SetColCount(" + std::to_string(v) + ")");
  }
  int32_t GetRowCount() override { return Rows; }
  void SetRowCount(int32_t v) override { Rows = v; }
  int32_t GetCells(int32_t col, int32_t row, char* buffer, int32_t size) override {
    const std::string& s = Cells[{col, row}];
    if (buffer && size > 0) {
      const size_t n = std::min<size_t>(s.size(), static_cast<size_t>(size - 1));
      s.copy(buffer, n);
      buffer[n] = 0;
    }
    return static_cast<int32_t>(s.size());
  }
  void SetCells(int32_t col, int32_t row, const char* value) override {
    Cells[{col, row}] = value;
    Log->push_back("SetCells(" + std::to_string(col) + "," + std::to_string(row) + ",\"" + value + "\")");
  }
  bool GetTablesInBlocks() override { return false; }
  void SetTablesInBlocks(bool) override {}
  void MergeCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t align) override {
    Log->push_back("MergeCells(" + std::to_string(c1) + "," + std::to_string(r1) + "," + std::to_string(c2) + "," +
                   std::to_string(r2) + "," + std::to_string(align) + ")");
  }
  void AddCaptionLine(const char* value) override { Log->push_back(std::string("Caption(") + value + ")"); }
  void AddHeaderLine(const char* name, const char* value) override {
    Log->push_back(std::string("Header(") + name + "=" + value + ")");
  }
  void AddFooterLine(const char* value) override { Log->push_back(std::string("Footer(") + value + ")"); }

  TCallLog Log;
  int32_t Cols = 0, Rows = 0;
  std::map<std::pair<int32_t, int32_t>, std::string> Cells;
};

class TRecordingSheet : public orv::TSpecifImpl<orv::ISpecificSheet> {
public:
  explicit TRecordingSheet(TCallLog log) : Log(std::move(log)) {}
  bool GetHorizOrientation() override { return Horiz; }
  void SetHorizOrientation(bool v) override {
    Horiz = v;
    Log->push_back(std::string("SetHorizOrientation(") + (v ? "true" : "false") + ")");
  }
  int32_t GetTablesOffset() override { return 0; }
  void SetTablesOffset(int32_t) override {}
  bool GetTablesInBlocks() override { return false; }
  void SetTablesInBlocks(bool) override {}
  int32_t CountTables() override { return static_cast<int32_t>(Tables.size()); }
  void DeleteTable(int32_t index) override {
    Log->push_back("DeleteTable(" + std::to_string(index) + ")");
    if (index >= 0 && index < CountTables()) Tables.erase(Tables.begin() + index);
  }
  void NewTable(orv::ISpecificTable** table) override {
    Log->push_back("NewTable");
    Tables.push_back(orv::MakeIntf<TRecordingTable>(Log));
    *table = Tables.back().Get();
    (*table)->AddRef();
  }
  void DrawSheet() override { Log->push_back("DrawSheet"); }
  void Print() override { Log->push_back("Print"); }

  TCallLog Log;
  bool Horiz = false;
  std::vector<orv::TIntf<TRecordingTable>> Tables;
};

class TRecordingSheetMaker : public orv::TSpecifImpl<orv::ISheetMaker> {
public:
  TRecordingSheetMaker() : Log(std::make_shared<std::vector<std::string>>()) {}
  bool GetTablesInBlocks() override { return Blocks; }
  void SetTablesInBlocks(bool v) override { Blocks = v; }
  void NewSheet(const char* caption, orv::ISpecificSheet** sheet) override {
    Log->push_back(std::string("NewSheet(") + caption + ")");
    Sheets.push_back(orv::MakeIntf<TRecordingSheet>(Log));
    *sheet = Sheets.back().Get();
    (*sheet)->AddRef();
  }

  TCallLog Log;
  bool Blocks = false;
  std::vector<orv::TIntf<TRecordingSheet>> Sheets;
};

} // namespace estimate::test
