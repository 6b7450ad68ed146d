/*
 * Builds small library files on disk, reads their entry tables back and places the drawings they
 * hold in a layout. ReadOldLibraryTree turns a file into a tree; OldMemberPath and
 * OldGroupDrawings then work on that tree by node index, while PlaceOldLibraryNode takes the file,
 * the tree and an index together. FindOldLibraryMember goes from a file and a path straight to the
 * member's offsets. The entry lists give no offsets themselves, so Start and End are compared
 * after the writer has run on the list. The last test covers the preview scale and needs no
 * library.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrvTestSupport.h"
#include "LibraryTestSupport.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvOldLib.h"
#include "druvok/DrvScheme.h"

namespace orv::druvok {
namespace {

class OldLib : public test::DrvTest {
protected:
  void SetUp() override {
    DrvTest::SetUp();
    Dir = test::LayoutTestDir("druvok_oldlib");
  }
  std::string Dir;
};

// Library "Библиотека": "Кухня" holding "Шкаф?1", the folder "Низ" with
// "b" and the fragment "c", and an empty folder "Пусто"; "Прочее" with "d".
std::vector<test::TOldEntry> Kitchen() {
  // After the name come the level and the kind: 0 the library, 1 a folder, 2 a drawing, 3 a
  // fragment. Nothing names a parent, so the order of the rows together with the levels makes the
  // tree.
  return {
      {"Библиотека", 0, 0}, {"Кухня", 1, 1}, {"Шкаф?1", 2, 2, 10}, {"Низ", 2, 1},   {"b", 3, 2, 20},
      {"c", 3, 3, 30},      {"Пусто", 2, 1}, {"Прочее", 1, 1},     {"d", 2, 2, 40},
  };
}

TEST_F(OldLib, TheTableBecomesATreeWithMemberPaths) {
  auto entries = Kitchen();
  const std::string file = test::WriteOldLibrary(Dir + "k.blf", entries);
  TOldLibTree tree;
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(tree.Nodes.size(), entries.size());
  // The parent is the nearest earlier entry one level up. "c" (index 5, level 3) goes under "Низ"
  // (3), while "Пусто" (6), back at level 2, goes under "Кухня" (1) again.
  const std::vector<int32_t> parents = {-1, 0, 1, 1, 3, 3, 1, 0, 7};
  for (size_t i = 0; i < parents.size(); ++i)
    EXPECT_EQ(tree.Nodes[i].Parent, parents[i]) << i;
  EXPECT_EQ(tree.Nodes[2].Adr.ImjAdr, "Шкаф?1");
  // The library's own name is left out of a member's path and the "?" is kept; the root, asked for
  // by itself, still gives its name.
  EXPECT_EQ(OldMemberPath(tree, 2), "Кухня/Шкаф?1");
  EXPECT_EQ(OldMemberPath(tree, 5), "Кухня/Низ/c");
  EXPECT_EQ(OldMemberPath(tree, 0), "Библиотека");
  EXPECT_EQ(tree.Nodes[4].Adr.Smesh, entries[4].Start);
  // Dlina is compared with the offset where the member ends, not with a length.
  EXPECT_EQ(tree.Nodes[4].Adr.Dlina, entries[4].End);
  // Drawings below a folder, depth first; the empty folder gives none.
  EXPECT_EQ(OldGroupDrawings(tree, 1), (std::vector<int32_t>{2, 4, 5}));
  EXPECT_EQ(OldGroupDrawings(tree, 0), (std::vector<int32_t>{2, 4, 5, 8}));
  EXPECT_EQ(OldGroupDrawings(tree, 6), std::vector<int32_t>{});
  // A drawing node counts as a group holding just itself.
  EXPECT_EQ(OldGroupDrawings(tree, 8), std::vector<int32_t>{8});
}

TEST_F(OldLib, MembersAreFoundByTheirValidFileNames) {
  auto entries = Kitchen();
  entries.push_back({"верх", 0, 2, 50}); // level 0 after the first: a child of the library
  const std::string file = test::WriteOldLibrary(Dir + "k.blf", entries);
  int32_t start = -1, end = -1;
  // The look-up matches names in the form they take as file names, with "?" turned into "_":
  // "Шкаф_1" is found and the raw "Шкаф?1" is not.
  EXPECT_TRUE(FindOldLibraryMember(file, "Кухня/Шкаф_1", start, end));
  EXPECT_EQ(start, entries[2].Start);
  EXPECT_EQ(end, entries[2].End);
  EXPECT_FALSE(FindOldLibraryMember(file, "Кухня/Шкаф?1", start, end));
  EXPECT_TRUE(FindOldLibraryMember(file, "Кухня/Низ/b", start, end));
  EXPECT_EQ(start, entries[4].Start);
  // "верх" has level 0, yet its path carries no folder, because the look-up hangs it below the
  // library like a first-level entry.
  EXPECT_TRUE(FindOldLibraryMember(file, "верх", start, end));
  EXPECT_EQ(start, entries[9].Start);
  // The picker's tree keeps the level as it is: a second top node.
  TOldLibTree tree;
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  EXPECT_EQ(tree.Nodes[9].Parent, -1);
}

TEST_F(OldLib, DamagedTablesLeaveTheTreeEmptyWithError9) {
  auto entries = Kitchen();
  const std::vector<uint8_t> good = test::OldLibraryBytes(entries);
  // The table's offset sits in bytes 256 to 259, lowest byte first: 1 << 30 is stored as 0, 0, 0,
  // 64. The cast to uint32_t makes the shift work on the plain bits of a negative offset such as
  // -5.
  auto withTable = [&](int32_t table) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i)
      b[256 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(table) >> (8 * i));
    return b;
  };
  // The table begins where the last member ends, so the End of the last entry is also the table's
  // offset.
  const int32_t table = entries.back().End;
  std::vector<uint8_t> noEntries = good;
  // Zeros in the first two bytes of the table leave it with no entries.
  noEntries[static_cast<size_t>(table)] = noEntries[static_cast<size_t>(table) + 1] = 0;
  std::vector<uint8_t> cut(good.begin(), good.end() - 100); // the last entry is short
  auto otherMark = entries;
  // Picker and PickerNodes are what the tree reader should give. A missing library mark, or a file
  // of 258 bytes that ends inside the four-byte table offset, is NotTaken; an offset that leads to
  // no table, or a table without entries, is Damaged. A short last entry is dropped and the rest
  // kept, here 9 - 1 = 8 nodes.
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    TOldLibRead Picker;
    size_t PickerNodes;
  } cases[] = {
      {"table at the file's end", withTable(static_cast<int32_t>(good.size())), TOldLibRead::Damaged, 0},
      {"table beyond the file", withTable(1 << 30), TOldLibRead::Damaged, 0},
      {"negative table offset", withTable(-5), TOldLibRead::Damaged, 0},
      {"no entries", noEntries, TOldLibRead::Damaged, 0},
      {"no library mark", test::OldLibraryBytes(otherMark, false), TOldLibRead::NotTaken, 0},
      {"short last entry", cut, TOldLibRead::Taken, entries.size() - 1},
      {"too short for a table", std::vector<uint8_t>(good.begin(), good.begin() + 258), TOldLibRead::NotTaken, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string file = test::WriteBytes(Dir + "bad.blf", c.Bytes);
    TOldLibTree tree;
    EXPECT_EQ(ReadOldLibraryTree(file, tree), c.Picker);
    EXPECT_EQ(tree.Nodes.size(), c.PickerNodes);
    // NotTaken and Damaged share error 9. The short-entry case runs after five that end with 9, so
    // its 0 also shows that an earlier failure does not stick.
    EXPECT_EQ(Drv().ErrorCode, c.Picker == TOldLibRead::Taken ? 0 : 9);
    // The look-up takes no table that is not whole.
    int32_t start = 0, end = 0;
    // "Шкаф?1" has a whole entry even in the cut file, where the tree reader keeps it; the look-up
    // still refuses that file.
    EXPECT_FALSE(FindOldLibraryMember(file, "Кухня/Шкаф_1", start, end));
  }
}

struct TLoaded {
  std::string Name;
  int32_t Start, End;
};

// Adds a layout to the library folder. Its arrange command is replaced by one that counts the call
// and then arranges without asking, so a test can tell whether the user's Yes led to it.
class OldLibPlace : public OldLib {
protected:
  void SetUp() override {
    OldLib::SetUp();
    L.ArrangeEachCommand = [this] {
      ++Arranged;
      L.ArrangeEachOnSheet(false);
    };
  }
  // A library of one folder with n drawings.
  std::string Folder(int n) {
    // The folder is always node 1, the index the tests pass on, and the drawings m0, m1 and so on
    // follow as nodes 2 and up.
    std::vector<test::TOldEntry> e = {{"L", 0, 0}, {"Папка", 1, 1}};
    for (int i = 0; i < n; ++i)
      e.push_back({"m" + std::to_string(i), 2, 2, 10.0 + i});
    // The count is part of the file name, so libraries of different sizes do not overwrite each
    // other.
    return test::WriteOldLibrary(Dir + "f" + std::to_string(n) + ".blf", e);
  }
  TDrvLayout L;
  int Arranged = 0;
  std::vector<std::string> Asked;
};

TEST_F(OldLibPlace, AFolderAsksAboutTheCountOnlyAboveNine) {
  // Answer is given to every question, and Placed and Arranged are the expected results. With 9
  // drawings just the sheet question comes; with 10 the count question comes first, and No to it
  // ends the run with nothing placed. A single drawing raises no question. The row for 12 takes
  // its answers and its placed count from the special case further down.
  struct TCase {
    int Drawings;
    bool Answer;
    std::vector<std::string> Questions;
    size_t Placed;
    int Arranged;
  } cases[] = {
      {9, false, {"Разместить каждое на отдельном листе?"}, 9, 0},
      {9, true, {"Разместить каждое на отдельном листе?"}, 9, 1},
      {10, true, {"Количество документов в группе = 10  Продолжить?", "Разместить каждое на отдельном листе?"}, 10, 1},
      {10, false, {"Количество документов в группе = 10  Продолжить?"}, 0, 0},
      {12, false, {"Количество документов в группе = 12  Продолжить?", "Разместить каждое на отдельном листе?"}, 0, 0},
      {1, true, {}, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Drawings) + (c.Answer ? " yes" : " no"));
    // The image count and the first indexes of MasIzo are checked for each case, so images of the
    // case before must be gone.
    L.DeleteAll();
    Asked.clear();
    Arranged = 0;
    const std::string file = Folder(c.Drawings);
    TOldLibTree tree;
    ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
    int redraws = 0;
    L.RequestRedraw = [&] { ++redraws; };
    // Twelve drawings with Yes to the count and No to the sheets: all placed.
    const bool twelve = c.Drawings == 12;
    const int32_t placed = PlaceOldLibraryNode(L, file, tree, 1, [&](const std::string& text, const std::string& cap) {
      EXPECT_EQ(cap, "Вопрос");
      Asked.push_back(text);
      // The question has already been added to Asked, so a size of 1 means the first one: Yes to
      // the count, No to the separate sheets.
      return twelve ? Asked.size() == 1 : c.Answer;
    });
    EXPECT_EQ(Asked, c.Questions);
    EXPECT_EQ(static_cast<size_t>(placed), twelve ? 12u : c.Placed);
    EXPECT_EQ(L.ImageCount(), placed);
    EXPECT_EQ(Arranged, c.Arranged);
    // The flag must be down again on each way out, including a refused count question.
    EXPECT_FALSE(L.BatchLoad);
    // An image from a library is named by the file, ">>" and the member's path; the library's own
    // name "L" does not appear in it.
    if (placed > 0) EXPECT_EQ(L.MasIzo[0].ImjIzo, file + ">>Папка/m0");
    if (placed > 1) EXPECT_EQ(L.MasIzo[1].ImjIzo, file + ">>Папка/m1");
  }
}

TEST_F(OldLibPlace, GroupsPlaceEveryDrawingBelowInTreeOrder) {
  auto entries = Kitchen();
  const std::string file = test::WriteOldLibrary(Dir + "k.blf", entries);
  TOldLibTree tree;
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  // No to the sheet question still places the three drawings, it just leaves them unarranged.
  EXPECT_EQ(PlaceOldLibraryNode(L, file, tree, 1, [](const std::string&, const std::string&) { return false; }), 3);
  ASSERT_EQ(L.MasIzo.size(), 3u);
  EXPECT_EQ(L.MasIzo[0].ImjIzo, file + ">>Кухня/Шкаф?1");
  EXPECT_EQ(L.MasIzo[1].ImjIzo, file + ">>Кухня/Низ/b");
  EXPECT_EQ(L.MasIzo[2].ImjIzo, file + ">>Кухня/Низ/c");
  // As in the tree, the pair holds the start and the end offset of the member.
  EXPECT_EQ(L.MasIzo[2].AdrLib, entries[5].Start);
  EXPECT_EQ(L.MasIzo[2].DlinLib, entries[5].End);
  // One drawing and an empty folder: no question, the group ends.
  std::vector<test::TOldEntry> one = {{"L", 0, 0}, {"Папка", 1, 1}, {"a", 2, 2, 10}, {"Пусто", 2, 1}};
  const std::string f1 = test::WriteOldLibrary(Dir + "one.blf", one);
  ASSERT_EQ(ReadOldLibraryTree(f1, tree), TOldLibRead::Taken);
  L.DeleteAll();
  int asked = 0;
  EXPECT_EQ(PlaceOldLibraryNode(L, f1, tree, 1,
                                [&](const std::string&, const std::string&) {
                                  ++asked;
                                  return true;
                                }),
            1);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(L.BatchLoad);
  // A drawing node is placed by itself; "/R" places all, arranged, unasked.
  L.DeleteAll();
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  // A null question function is enough here, since placing one drawing asks nothing.
  EXPECT_EQ(PlaceOldLibraryNode(L, file, tree, 4, nullptr), 1);
  EXPECT_EQ(L.MasIzo[0].ImjIzo, file + ">>Кухня/Низ/b");
  L.DeleteAll();
  // The question function throws, so a single question would fail the test; the last argument
  // selects the "/R" way.
  EXPECT_EQ(PlaceOldLibraryNode(
                L, file, tree, 0,
                [](const std::string&, const std::string&) -> bool { throw std::logic_error("asked"); }, true),
            4);
  // Arranged is not reset within this test, so the zero covers the placements above as well.
  EXPECT_EQ(Arranged, 0) << "the arrangement of \"/R\" asks nothing";
  // Four drawings go to sheets 0 to 3, one each, so the last image is on sheet 3.
  EXPECT_EQ(L.MasIzo[3].NomLst, 3);
}

TEST_F(OldLibPlace, SchemesLookOldLibraryMembersUpAgain) {
  auto entries = Kitchen();
  std::string file = test::WriteOldLibrary(Dir + "s.blf", entries);
  TOldLibTree tree;
  ASSERT_EQ(ReadOldLibraryTree(file, tree), TOldLibRead::Taken);
  PlaceOldLibraryNode(L, file, tree, 4, nullptr);
  PlaceOldLibraryNode(L, file, tree, 2, nullptr);
  L.SetPlacement(false, 7, 300, 0, 2);
  const std::string scheme = SaveScheme(L, Dir + "s", TSchemeForm::Text, false);
  // The library is rebuilt with "b" moved behind a new member, and "Шкаф?1"
  // gone.
  std::vector<test::TOldEntry> moved = {
      {"Библиотека", 0, 0}, {"Кухня", 1, 1}, {"new", 2, 2, 77}, {"Низ", 2, 1}, {"b", 3, 2, 20}};
  // The same path is overwritten, so the scheme's names still lead to this file while its table is
  // a new one. The call also sets the offsets in the new list that are compared below.
  test::WriteOldLibrary(file, moved);
  std::vector<std::string> errors;
  L.ShowError = [&](const std::string& t) { errors.push_back(t); };
  // One member that cannot be found does not make the load fail: it costs one message, and the
  // other image is still placed.
  ASSERT_TRUE(LoadScheme(L, scheme));
  ASSERT_EQ(L.ImageCount(), 1);
  EXPECT_EQ(L.MasIzo[0].ImjIzo, file + ">>Кухня/Низ/b");
  // The offsets expected are those of the rebuilt file, not those from the time of saving.
  EXPECT_EQ(L.MasIzo[0].AdrLib, moved[4].Start);
  EXPECT_EQ(L.MasIzo[0].DlinLib, moved[4].End);
  EXPECT_EQ(errors, std::vector<std::string>{"Нет указанного файла."});
  EXPECT_EQ(Drv().ErrorCode, 0);
}

TEST_F(OldLib, PreviewScaleAndItsRange) {
  // The scales fit the smaller of (W - 10) / |Dx| and (H - 10) / |Dy|, with a zero extent counted
  // as 1. For 100 by 20 that is min(50 / 100, 100 / 20) = 0.5, and for 0 by 0 it is min(50, 100) =
  // 50.
  struct TCase {
    double W, H, Dx, Dy, F;
  } cases[] = {
      {60, 110, 50, 50, 1},   {60, 110, 100, 20, 0.5},  {60, 110, 0, 0, 50},
      {60, 110, 0, 200, 0.5}, {60, 110, -100, 20, 0.5},
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(PreviewScale(c.W, c.H, c.Dx, c.Dy), c.F) << c.Dx << " " << c.Dy;
  // The lower bound 0.001 belongs to the range, the upper bound 100000 does not.
  EXPECT_TRUE(PreviewScaleDrawable(0.001));
  EXPECT_TRUE(PreviewScaleDrawable(99999));
  EXPECT_FALSE(PreviewScaleDrawable(0.0009));
  EXPECT_FALSE(PreviewScaleDrawable(100000));

  // Drawn centred in the box; the kernel's target and window come back.
  test::TRecordingBox layout(800, 600), preview(240, 340);
  SetPaintBox(&layout);
  // Arbitrary marks in the shared state; the preview uses the same state and must put them back.
  Drv().Xokno = 12;
  Drv().KFokno = 3;
  auto square = test::BoxLayer(0, 0, 100, 100);
  EXPECT_TRUE(DrawLayerPreview(preview, *square));
  ASSERT_EQ(preview.Rec.Lines.size(), 1u);
  const auto& l = preview.Rec.Lines[0];
  // The box layer draws one line, and its midpoint should fall on the middle of the 240 by 340
  // box, (120, 170). Two pixels are allowed for rounding.
  EXPECT_NEAR((l.a.x + l.b.x) / 2.0, 120, 2);
  EXPECT_NEAR((l.a.y + l.b.y) / 2.0, 170, 2);
  EXPECT_EQ(Drv().PaintBoxTek, &layout);
  EXPECT_EQ(Drv().Xokno, 12);
  EXPECT_EQ(Drv().KFokno, 3);
  // Extents far too large for the box: nothing drawn.
  auto huge = test::BoxLayer(0, 0, 1e9, 1e9);
  test::TRecordingBox other(240, 340);
  EXPECT_FALSE(DrawLayerPreview(other, *huge));
  EXPECT_TRUE(other.Rec.Lines.empty());
  // The shared state points at a local box, so the pointer is dropped before that box goes out of
  // scope.
  SetPaintBox(nullptr);
}

} // namespace
} // namespace orv::druvok
