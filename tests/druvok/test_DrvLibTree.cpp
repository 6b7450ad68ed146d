/*
 * Each test builds a small library file, opens it through the library manager and checks how its
 * members appear as tree nodes or as drawings to read. Nodes passed to HandOverLibraryNode end up
 * in Handler, which records path and count in Handed, so the tests compare that list. The tree
 * tests need the library opened and the tree built first; the last test reads members by path
 * without a tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DrvTestSupport.h"
#include "LibraryTestSupport.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvLibTree.h"

namespace orv::druvok {
namespace {

class LibTree : public test::DrvTest {
protected:
  void SetUp() override {
    DrvTest::SetUp();
    Dir = test::LayoutTestDir("druvok_libtree");
  }
  // Looks only at direct children, by shown text, and lends out a pointer the tree still owns, so
  // the tree must outlive it.
  const TLibTreeNode* Child(const TLibTreeNode& n, const std::string& text) {
    for (const auto& c : n.Children)
      if (c->Text == text) return c.get();
    return nullptr;
  }
  std::string Dir;
  std::vector<std::pair<std::string, int32_t>> Handed;
  // Appends and never clears, so a test that hands over more than once has to empty Handed itself.
  TLibMemberHandler Handler = [this](const std::string& p, int32_t n) { Handed.push_back({p, n}); };
};

TEST_F(LibTree, MembersShowTheirImageAndShortName) {
  const std::string file = test::MakeLibrary(Dir, "t.bln", {"a.ldw", "b.FRW", "k.fr3d", "k2.f3d", "t.txt", "m.b3d"});
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  auto top = BuildLibraryTree(lib);
  EXPECT_EQ(top->Image, 0);
  EXPECT_EQ(top->Text, "t.bln");
  // Rows follow the order given to MakeLibrary. "b.FRW" shows that the extension's case does not
  // matter, and "t.txt" keeps its extension because it is no known member type.
  struct TCase {
    const char* Text;
    int32_t Image;
    bool Silver;
  } cases[] = {{"a", 2, false}, {"b", 3, false}, {"k", 6, true}, {"k2", 7, true}, {"t.txt", 8, true}, {"m", 5, true}};
  // Must stop the test on a mismatch, since the loop indexes Children by the same i.
  ASSERT_EQ(top->Children.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Text);
    EXPECT_EQ(top->Children[i]->Text, cases[i].Text);
    EXPECT_EQ(top->Children[i]->Image, cases[i].Image);
    EXPECT_EQ(LibImageSilver(top->Children[i]->Image), cases[i].Silver);
  }
  // The extension tests run in their order: ".fr3d" is not ".f3d".
  EXPECT_EQ(LibMemberImage("x.ldw.b3d"), 5);
  // Without an extension the result is 8, the same image as t.txt.
  EXPECT_EQ(LibMemberImage("x"), 8);
  // A known 3D member reaches the handler with count 0; any other nothing.
  EXPECT_EQ(HandOverLibraryNode(*Child(*top, "k"), Handler, nullptr), 1);
  EXPECT_EQ(HandOverLibraryNode(*Child(*top, "t.txt"), Handler, nullptr), 0);
  ASSERT_EQ(Handed.size(), 1u);
  // The path is the library name, two backslashes, then the full member name with the extension
  // the tree hides.
  EXPECT_EQ(Handed[0], std::make_pair(lib->GetName() + "\\\\k.fr3d", 0));
}

TEST_F(LibTree, AFolderHandsItsDrawingsOverSubfoldersFirst) {
  const std::string file =
      test::MakeLibrary(Dir, "g.bln", {"Кухня\\a.ldw", "Кухня\\m.b3d", "Кухня\\Низ\\b.ldw", "Кухня\\Низ\\c.frw"});
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  auto top = BuildLibraryTree(lib);
  const TLibTreeNode* kitchen = Child(*top, "Кухня");
  ASSERT_NE(kitchen, nullptr);
  // The subfolder comes first although a.ldw and m.b3d were added before it.
  EXPECT_EQ(kitchen->Children[0]->Text, "Низ") << "folders before members";
  // The count goes into subfolders and skips models: a.ldw, b.ldw and c.frw make 3, m.b3d is left
  // out.
  EXPECT_EQ(CountLibraryDrawings(*kitchen), 3);
  const std::string lib2 = lib->GetName() + "\\\\";
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    Handed.clear();
    std::vector<std::pair<std::string, std::string>> asked;
    std::vector<std::string> expanded;
    HandOverLibraryNode(
        *kitchen, Handler,
        [&](const std::string& t, const std::string& c) {
          asked.push_back({t, c});
          return yes;
        },
        [&](const TLibTreeNode& n) { expanded.push_back(n.Text); });
    // One question covers the whole folder; the subfolder does not ask again.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Количество документов в группе = 3  Продолжить?");
    EXPECT_EQ(asked[0].second, "Вопрос");
    if (!yes) {
      EXPECT_TRUE(Handed.empty());
      continue;
    }
    // The number counts down what is still to come, this drawing included: 3, 2, 1.
    const std::vector<std::pair<std::string, int32_t>> want = {
        {lib2 + "Кухня\\Низ\\b.ldw", 3}, {lib2 + "Кухня\\Низ\\c.frw", 2}, {lib2 + "Кухня\\a.ldw", 1}};
    EXPECT_EQ(Handed, want);
    EXPECT_EQ(expanded, (std::vector<std::string>{"Кухня", "Низ"}));
  }
}

TEST_F(LibTree, OneDrawingAmongModelsGoesAloneUnasked) {
  const std::string file = test::MakeLibrary(Dir, "o.bln", {"F\\a.ldw", "F\\x.b3d", "F\\y.f3d", "E\\z.b3d"});
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  auto top = BuildLibraryTree(lib);
  bool asked = false;
  // The assignment is also the answer, so a wrongly asked question would be answered yes and show
  // only in the flag.
  auto ask = [&](const std::string&, const std::string&) { return asked = true; };
  EXPECT_EQ(HandOverLibraryNode(*Child(*top, "F"), Handler, ask), 1);
  EXPECT_FALSE(asked);
  ASSERT_EQ(Handed.size(), 1u);
  // A lone drawing gets count 0, like a directly chosen member, and not the 1 that ends a group.
  EXPECT_EQ(Handed[0], std::make_pair(lib->GetName() + "\\\\F\\a.ldw", 0));
  // A folder of models only hands nothing over.
  EXPECT_EQ(HandOverLibraryNode(*Child(*top, "E"), Handler, ask), 0);
  EXPECT_FALSE(asked);
}

TEST_F(LibTree, MembersAreReadThroughPrivateTemporaryFiles) {
  const std::string file = test::MakeLibrary(Dir, "r.bln", {"F\\a.ldw", "F\\x.b3d"});
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  namespace fs = std::filesystem;
  // A temporary folder of the test's own: the test programs run side by
  // side, and others print through the shared one meanwhile.
  const std::string tmp = Dir + "tmp";
  fs::create_directories(tmp);
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string keptTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  // Restores the variable however the test ends; Had tells a variable that was unset from one that
  // was empty.
  struct TRestore {
    bool Had;
    std::string Value;
    ~TRestore() {
      if (Had)
        setenv("TMPDIR", Value.c_str(), 1);
      else
        unsetenv("TMPDIR");
    }
  } restore{oldTmp != nullptr, keptTmp};
  auto printFiles = [&tmp] {
    int n = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened counts as 0 files instead of throwing.
    for (const auto& e : fs::directory_iterator(tmp, ec))
      if (e.path().filename().string().starts_with("orvel-print-")) ++n;
    return n;
  };
  const int before = printFiles();
  TOblBufer layer;
  EXPECT_TRUE(ReadLibraryDrawing(lib->GetName() + "\\\\F\\a.ldw", layer));
  EXPECT_EQ(layer.Count(), 4);
  // Three ways to fail: a model instead of a drawing, a member that is not there, and a library
  // file that does not exist.
  EXPECT_FALSE(ReadLibraryDrawing(lib->GetName() + "\\\\F\\x.b3d", layer));
  EXPECT_FALSE(ReadLibraryDrawing(lib->GetName() + "\\\\F\\missing.ldw", layer));
  EXPECT_FALSE(ReadLibraryDrawing(Dir + "none.bln\\\\a.ldw", layer));
  EXPECT_EQ(printFiles(), before) << "no temporary file is left behind";
  // The print program's member road through the manager.
  TDrvLayout L;
  L.ExtractLibraryMember = ExtractFromLibrary;
  EXPECT_TRUE(L.OpenLibraryMember(lib->GetName() + "\\\\F\\a.ldw", 0));
  // The layout keeps the library path of the member, not the name of a temporary file.
  EXPECT_EQ(L.MasIzo[0].ImjIzo, lib->GetName() + "\\\\F\\a.ldw");
  EXPECT_EQ(printFiles(), before);
}

} // namespace
} // namespace orv::druvok
