// Old drawing libraries as the viewer reads them through the print
// kernel's reader, and the member handler of library windows.
#include <gtest/gtest.h>

#include "SarvitTestSupport.h"
#include "base/LibManager.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvOldLib.h"
#include "sarvit/KomblfV.h"
#include "sarvit/UnitView.h"

namespace orv::sarvit {
namespace {

using namespace druvok;
using test::OldLibrary;
using test::SarvitTest;
using test::SquareSheet;

// Reads old drawing libraries and shows single library members, with the library bytes built in
// memory and written to the test folder. ReadOldLibraryTree turns the entry table into nodes, and
// a node's Adr then gives ShowOldLibraryMember the place of that drawing in the file. Members of
// the other library kind are reached by path through ShowLibraryMember. Results come back partly
// through the shared state of Drv(), where KFokno shows the fit and ErrorCode how a read ended.
class OldLibraryTree : public SarvitTest {};

TEST_F(OldLibraryTree, EntriesHangUnderTheNearestSmallerLevel) {
  const std::string file = Write("old.blf", OldLibrary({{"Библиотека", 0, 0, {}},
                                                        {"Кухня", 1, 1, {}},
                                                        {"Шкаф", 2, 2, SquareSheet()},
                                                        {"Низ", 2, 1, {}},
                                                        {"Тумба", 3, 3, SquareSheet(0, 0, 10)},
                                                        {"Стол", 2, 2, SquareSheet()},
                                                        {"Спальня", 1, 1, {}}}));
  TOldLibTree tree;
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  ASSERT_EQ(tree.Nodes.size(), 7u);
  // The first number of an entry is its level, and its parent is the last earlier entry with a
  // smaller one. Index 4 (level 3) goes under index 3 (level 2); index 5 is back at level 2, so
  // the search passes 4, 3 and 2 and stops at index 1.
  const std::vector<int32_t> parents = {-1, 0, 1, 1, 3, 1, 0};
  for (size_t i = 0; i < tree.Nodes.size(); ++i)
    EXPECT_EQ(tree.Nodes[i].Parent, parents[i]) << i;
  EXPECT_EQ(tree.Nodes[1].Adr.ImjAdr, "Кухня");
  EXPECT_TRUE(tree.Nodes[2].IsDrawing());
  EXPECT_FALSE(tree.Nodes[3].IsDrawing());
  EXPECT_EQ(Drv().ErrorCode, 0);
}

TEST_F(OldLibraryTree, DamagedTablesGiveError9) {
  std::vector<uint8_t> good = OldLibrary({{"root", 0, 0, {}}, {"a", 1, 2, SquareSheet()}});
  TOldLibTree tree;
  auto expectBad = [&](std::vector<uint8_t> bytes, const char* what) {
    // Cleared before each read, so that the 9 checked below comes from this read.
    Drv().ErrorCode = 0;
    EXPECT_NE(ReadOldLibraryTree(Write("bad.blf", bytes), tree), TOldLibRead::Taken) << what;
    EXPECT_TRUE(tree.Nodes.empty()) << what;
    EXPECT_EQ(Drv().ErrorCode, 9) << what;
  };
  auto withOffset = [&](int32_t t) {
    std::vector<uint8_t> b = good;
    // Bytes 256 to 259 hold the offset of the entry table, lowest byte first; -1 becomes four
    // bytes of 255.
    for (int i = 0; i < 4; ++i)
      b[256 + i] = static_cast<uint8_t>(static_cast<uint32_t>(t) >> (8 * i));
    return b;
  };
  expectBad(withOffset(static_cast<int32_t>(good.size())), "offset at the end");
  expectBad(withOffset(static_cast<int32_t>(good.size()) + 100), "offset beyond");
  expectBad(withOffset(-1), "negative offset");
  expectBad(OldLibrary({}), "no entries");
  expectBad(OldLibrary({{"root", 0, 0, {}}}, "*Библиотека*"), "signature");
  expectBad(std::vector<uint8_t>(good.begin(), good.begin() + 100), "cut in the head");
  // Cut inside the root entry.
  expectBad(std::vector<uint8_t>(good.begin(), good.end() - 268 - 10), "cut root");
  // Cut inside the second entry: the table ends after the root.
  std::vector<uint8_t> cut(good.begin(), good.end() - 10);
  // Only the root entry must be whole: losing 10 bytes of the last 268-byte entry drops that
  // entry, yet the read counts as taken.
  ASSERT_EQ(ReadOldLibraryTree(Write("cut.blf", cut), tree), TOldLibRead::Taken);
  EXPECT_EQ(tree.Nodes.size(), 1u);
}

TEST_F(OldLibraryTree, AMemberIsShownFittedAndABadOneChangesNothing) {
  const auto bytes = OldLibrary({{"root", 0, 0, {}}, {"a", 1, 2, SquareSheet(0, 0, 50)}, {"b", 1, 2, {1, 2, 3}}});
  const std::string file = Write("old.blf", bytes);
  TOldLibTree tree;
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  const Tadr& a = tree.Nodes[1].Adr;
  const Tadr& b = tree.Nodes[2].Adr;
  TSarvitView view;
  Drv().OknoMM = {200, 150};
  EXPECT_TRUE(view.ShowOldLibraryMember(file, a.Smesh, a.Dlina));
  EXPECT_EQ(view.Bufer().Count(), 4);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 3);
  EXPECT_FALSE(view.ShowOldLibraryMember(file, b.Smesh, b.Dlina));
  // Still min(200/50, 150/50) = 3 from the first member; the three-byte member must not cause a
  // new fit.
  EXPECT_DOUBLE_EQ(Drv().KFokno, 3);
  EXPECT_EQ(Drv().ErrorCode, 0);
}

class LibraryMembers : public SarvitTest {
protected:
  std::string MakeLibrary() {
    const std::string lib = (Dir / "kitchen.bln").string();
    {
      // The inner scope releases this library pointer before the path is handed to a test that
      // opens the saved file.
      ILibraryPtr l = GetLibManager().CreateLibrary(lib);
      l->CreateDirectory("Кухня");
      l->AddFile(Write("a.ldw", SquareSheet(0, 0, 50)), "Кухня\\a.ldw");
      l->AddFile(Write("m.b3d", {1, 2, 3}), "Кухня\\m.b3d");
      l->Save();
    }
    return lib;
  }
};

TEST_F(LibraryMembers, OnlySheetsAndFragmentsAreShown) {
  const std::string lib = MakeLibrary();
  TSarvitView view;
  Drv().OknoMM = {200, 150};
  // Two backslashes part the library file from the member's path, and one parts the folders inside
  // it. The refused member comes first, so the count of 0 shows that nothing of it reached the
  // buffer.
  EXPECT_FALSE(ShowLibraryMember(view, lib + "\\\\Кухня\\m.b3d", 0));
  EXPECT_EQ(view.Bufer().Count(), 0);
  EXPECT_TRUE(ShowLibraryMember(view, lib + "\\\\Кухня\\a.ldw", 0));
  EXPECT_EQ(view.Bufer().Count(), 4);
  EXPECT_DOUBLE_EQ(Drv().KFokno, 3);
  // A member that is not there, and a library that is not there.
  EXPECT_FALSE(ShowLibraryMember(view, lib + "\\\\Кухня\\gone.ldw", 0));
  EXPECT_FALSE(ShowLibraryMember(view, (Dir / "none.bln").string() + "\\\\a.frw", 0));
}

} // namespace
} // namespace orv::sarvit
