// The printable tables that the estimate library (a sibling library above
// base) writes into the drawings of a run: a sheet maker hands out sheets,
// a sheet holds tables, a table holds cells, merged ranges and caption,
// header and footer lines. The drawing side implements them; the library
// only calls through them. References are counted as with every interface
// of OrvInterfaces.h (held in TIntf), and each answers queries for its
// identity (the estimate finds the sheet maker in what the host hands it);
// a new interface comes back through an out parameter holding one
// reference for the caller.
//
// Texts are UTF-8. GetCells writes the cell's text into the caller's
// buffer (zero-terminated, cut to its size on a whole character) and
// answers its full length in bytes, so that a length not below bufferSize
// asks for a larger buffer.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/OrvInterfaces.h"

namespace orv {

class ISpecificTable : public IOrvQueryable {
public:
  static constexpr const char* IID = "{64C8B723-AFF9-4864-8956-C9EE58C1D2E2}";
  virtual int32_t GetColCount() = 0;
  virtual void SetColCount(int32_t value) = 0;
  virtual int32_t GetRowCount() = 0;
  virtual void SetRowCount(int32_t value) = 0;
  virtual int32_t GetCells(int32_t col, int32_t row, char* buffer, int32_t bufferSize) = 0;
  virtual void SetCells(int32_t col, int32_t row, const char* value) = 0;
  virtual bool GetTablesInBlocks() = 0;
  virtual void SetTablesInBlocks(bool value) = 0;
  virtual void MergeCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t textAlign) = 0;
  virtual void AddCaptionLine(const char* value) = 0;
  virtual void AddHeaderLine(const char* name, const char* value) = 0;
  virtual void AddFooterLine(const char* value) = 0;
};

class ISpecificSheet : public IOrvQueryable {
public:
  static constexpr const char* IID = "{DAD713F7-90C3-47F3-8EF7-7F80FE2216B4}";
  virtual bool GetHorizOrientation() = 0;
  virtual void SetHorizOrientation(bool value) = 0;
  virtual int32_t GetTablesOffset() = 0;
  virtual void SetTablesOffset(int32_t value) = 0;
  virtual bool GetTablesInBlocks() = 0;
  virtual void SetTablesInBlocks(bool value) = 0;
  virtual int32_t CountTables() = 0;
  virtual void DeleteTable(int32_t index) = 0;
  virtual void NewTable(ISpecificTable** table) = 0;
  virtual void DrawSheet() = 0;
  virtual void Print() = 0;
};

class ISheetMaker : public IOrvQueryable {
public:
  static constexpr const char* IID = "{B92FD8CA-F5CE-491D-AFCB-5686E88F74B6}";
  virtual bool GetTablesInBlocks() = 0;
  virtual void SetTablesInBlocks(bool value) = 0;
  virtual void NewSheet(const char* caption, ISpecificSheet** sheet) = 0;
};

// The count and the query of an object implementing one of them: it
// answers for its own identity and for IOrvQueryable.
template <class Intf> class TSpecifImpl : public TRefCountedImpl<Intf> {
public:
  bool QueryInterface(const char* iid, void** out) override {
    if (iid && (std::strcmp(iid, Intf::IID) == 0 || std::strcmp(iid, IOrvQueryable::IID) == 0)) {
      this->AddRef();
      *out = static_cast<Intf*>(this);
      return true;
    }
    *out = nullptr;
    return false;
  }
};

} // namespace orv
