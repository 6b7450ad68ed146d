/*
 * Checks the identifiers, reference counting and text buffer rules of the sheet and table
 * interfaces. TTable and TSheet are minimal implementations whose constructors and destructors
 * move one shared counter, so the test can see when the last TIntf lets go of an object.
 */
#include "base/DrawingSpecif.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace orv {
namespace {

// The identities the sibling library compiles against.
TEST(DrawingSpecif, InterfaceIdentitiesAreTheStoredOnes) {
  EXPECT_STREQ(ISheetMaker::IID, "{B92FD8CA-F5CE-491D-AFCB-5686E88F74B6}");
  EXPECT_STREQ(ISpecificSheet::IID, "{DAD713F7-90C3-47F3-8EF7-7F80FE2216B4}");
  EXPECT_STREQ(ISpecificTable::IID, "{64C8B723-AFF9-4864-8956-C9EE58C1D2E2}");
}

// Counts live tables and sheets together; the test sets it to zero first, so only its own objects
// matter.
int gAlive = 0;

class TTable : public TSpecifImpl<ISpecificTable> {
public:
  TTable() { ++gAlive; }
  ~TTable() override { --gAlive; }
  int32_t GetColCount() override { return 1; }
  void SetColCount(int32_t) override {}
  int32_t GetRowCount() override { return 1; }
  void SetRowCount(int32_t) override {}
  // Returns the full length in bytes without the terminator, however little was copied. A null
  // buffer or a size of 0 therefore just asks for the length; otherwise one byte is kept back for
  // the closing zero.
  int32_t GetCells(int32_t, int32_t, char* buffer, int32_t size) override {
    const std::string text = Cell;
    if (buffer && size > 0) {
      const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
      std::memcpy(buffer, text.data(), n);
      buffer[n] = 0;
    }
    return static_cast<int32_t>(text.size());
  }
  // Null is stored as an empty text, because a std::string must not be assigned from a null
  // pointer.
  void SetCells(int32_t, int32_t, const char* value) override { Cell = value ? value : ""; }
  bool GetTablesInBlocks() override { return false; }
  void SetTablesInBlocks(bool) override {}
  void MergeCells(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void AddCaptionLine(const char*) override {}
  void AddHeaderLine(const char*, const char*) override {}
  void AddFooterLine(const char*) override {}
  std::string Cell;
};

class TSheet : public TSpecifImpl<ISpecificSheet> {
public:
  TSheet() { ++gAlive; }
  ~TSheet() override { --gAlive; }
  bool GetHorizOrientation() override { return false; }
  void SetHorizOrientation(bool) override {}
  int32_t GetTablesOffset() override { return 20; }
  void SetTablesOffset(int32_t) override {}
  bool GetTablesInBlocks() override { return false; }
  void SetTablesInBlocks(bool) override {}
  int32_t CountTables() override { return 0; }
  void DeleteTable(int32_t) override {}
  void NewTable(ISpecificTable** table) override {
    auto* t = new TTable;
    // Gives the caller a reference of its own before the pointer leaves; the TIntf that receives
    // it through Out() releases it later.
    t->AddRef();
    *table = t;
  }
  void DrawSheet() override {}
  void Print() override {}
};

// A table handed out through an out parameter lives exactly as long as
// the holders of its references, and a long cell comes back cut with its
// full length.
TEST(DrawingSpecif, HandedOutObjectsLiveWhileReferenced) {
  gAlive = 0;
  {
    TIntf<ISpecificSheet> sheet = MakeIntf<TSheet, ISpecificSheet>();
    TIntf<ISpecificTable> table;
    sheet->NewTable(table.Out());
    ASSERT_TRUE(table);
    EXPECT_EQ(gAlive, 2);
    TIntf<ISpecificTable> copy = table;
    table.Reset();
    EXPECT_EQ(gAlive, 2);
    copy->SetCells(0, 0, "Фасад");
    char small[5];
    EXPECT_EQ(copy->GetCells(0, 0, small, sizeof small), 10);
    // Five Cyrillic letters take ten bytes in UTF-8. The five-byte buffer holds four of them,
    // which is two whole letters, plus the zero.
    EXPECT_EQ(std::string(small), "Фа");
  }
  EXPECT_EQ(gAlive, 0);
}

} // namespace
} // namespace orv
