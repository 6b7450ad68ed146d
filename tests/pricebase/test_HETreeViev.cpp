/*
 * Checks the price tree without any widget: loading and saving indented text lists, drawing a base
 * into a TPriceTree, and finding cycles among attendants. Dump turns a tree into text with one
 * leading blank per level, so a test can compare the whole shape with one string. Nodes lie in one
 * flat list, and TopNodes and Children hold indices into it. The drawing tests share the bases
 * through PriceCtx, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "PriceBaseTestSupport.h"
#include "pricebase/HETreeViev.h"

namespace orv {
namespace {

// A test may store addresses of its local bases in the shared context. The reset after the body
// keeps them from reaching the next test.
class PriceTrees : public ::testing::Test {
protected:
  void SetUp() override { PriceCtx().Reset(); }
  void TearDown() override { PriceCtx().Reset(); }
};

std::string Dump(const TPriceTree& t) {
  std::string out;
  for (const std::string& l : GetItemList(t))
    out += l + "\n";
  return out;
}

std::unique_ptr<TZapisMaterial> Mat(const std::string& name, const std::string& kod = {}) {
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = name, m->kod = kod;
  return m;
}

TEST_F(PriceTrees, ItemListLoadsSavesAndRefusesALevelJump) {
  const std::vector<std::string> lines = {"Плиты", " ЛДСП", "  16 мм", " МДФ", "Кромки"};
  TPriceTree t;
  SetItemList(t, lines);
  ASSERT_EQ(t.TopNodes().size(), 2u);
  const TPriceTreeNode& plity = t.Nodes[static_cast<size_t>(t.TopNodes()[0])];
  ASSERT_EQ(plity.Children.size(), 2u);
  EXPECT_EQ(t.Nodes[static_cast<size_t>(plity.Children[0])].Text, "ЛДСП");
  EXPECT_EQ(t.Nodes[static_cast<size_t>(plity.Children[1])].Text, "МДФ");
  EXPECT_EQ(t.Path(t.Nodes[static_cast<size_t>(plity.Children[0])].Children[0]), "Плиты/ЛДСП/16 мм");
  EXPECT_EQ(GetItemList(t), lines);

  // The file: the same bytes come back; tabs load as blanks do.
  const std::string dir = test::FreshFolder("trees");
  const std::string text = "Плиты\r\n ЛДСП\r\n  16 мм\r\n МДФ\r\nКромки\r\n";
  // The text is converted to Windows-1251 first, so the byte comparison below covers the encoding
  // and the CR LF line ends as well as the levels.
  test::WriteBytes(dir + "a.txt", [&] {
    const std::string a = Utf8ToAnsi(text);
    return std::vector<uint8_t>(a.begin(), a.end());
  }());
  TPriceTree f;
  SetItemList(f, LoadItemListFile(dir + "a.txt"));
  SaveItemListFile(dir + "b.txt", GetItemList(f));
  EXPECT_EQ(test::ReadBytes(dir + "b.txt"), test::ReadBytes(dir + "a.txt"));
  TPriceTree tabs;
  // A line that holds 0x1A ends the list: the line after it must not show up in the dump.
  SetItemList(tabs, {"Плиты", "\tЛДСП", "\t\t16 мм", "\tМДФ", "Кромки", "\x1A", "после конца"});
  EXPECT_EQ(Dump(tabs), Dump(t));

  // Kept is the tree left after loading, also after an error. "A" followed by "  B" jumps from
  // level 0 to level 2, so loading stops there and A stays; "  A" fails on its first line and
  // leaves nothing.
  const struct {
    std::vector<std::string> Lines;
    bool Error;
    std::string Kept;
  } cases[] = {
      {{"A", "  B"}, true, "A\n"},
      {{"  A"}, true, ""},
      {{" A", "B"}, false, "A\nB\n"}, // a first line one level deep is a top node
      {{"A", " B", "  C", "D"}, false, "A\n B\n  C\nD\n"},
      {{}, false, ""},
  };
  for (const auto& c : cases) {
    TPriceTree e;
    if (c.Error) {
      try {
        SetItemList(e, c.Lines);
        ADD_FAILURE() << "no error";
      } catch (const ETreeLevelError& x) {
        EXPECT_STREQ(x.what(), "Неверный уровень TreeNode");
      }
    } else {
      SetItemList(e, c.Lines);
    }
    EXPECT_EQ(Dump(e), c.Kept);
  }
}

TEST_F(PriceTrees, GroupTreeWithRecordsAndPaths) {
  TBaza b(1);
  b.ImjSklada = "Склад 1";
  b.AddNewGruppa("Плиты");
  TGruppa* plity = b.Groups[0].get();
  plity->AddZapis(Mat("ДСП", "77"));
  TGruppa* ldsp = plity->AddGruppaInGruppa("ЛДСП");
  b.AddNewGruppa("Кромки");
  TPriceTree t;
  b.DrawTree(t, true);
  // The drawn order is not the order of adding: "Кромки" was added after "Плиты" but comes before
  // it, and the record "ДСП" precedes the sub-group "ЛДСП". A record's code follows its name in
  // brackets.
  EXPECT_EQ(Dump(t), "Склад 1\n Кромки\n Плиты\n  ДСП   [ 77 ]\n  ЛДСП\n");
  EXPECT_EQ(ldsp->fullimj, "Склад 1/Плиты/ЛДСП");
  EXPECT_EQ(t.Nodes[0].Image, TreeImageRoot);
  EXPECT_EQ(t.Nodes[0].Data, b.NilGruppa.get());
  EXPECT_EQ(t.Selected, 0);
  EXPECT_TRUE(t.Nodes[0].Expanded);
  EXPECT_FALSE(t.Nodes[1].Expanded);
  EXPECT_FALSE(b.EsDrawTree);
  b.DrawTree(t, false);
  EXPECT_EQ(Dump(t), "Склад 1\n Кромки\n Плиты\n  ЛДСП\n");
}

TEST_F(PriceTrees, RepetitionsAreFoundAndEveryTreeEnds) {
  TBaza m(1), o(2);
  m.ImjSklada = "База";
  m.AddNewGruppa("G");
  auto a = Mat("A");
  // A brings B and B brings A, so following the attendants from either record would never end
  // without a check for repetition.
  a->SoputM.Add(Mat("B"));
  auto bb = Mat("B");
  bb->SoputM.Add(Mat("A"));
  m.Groups[0]->AddZapis(std::move(a));
  m.Groups[0]->AddZapis(std::move(bb));
  o.AddNewGruppa("O");
  m.UstanowkaPointerM(&o);
  PriceCtx().BazaM = &m;
  PriceCtx().BazaO = &o;

  TPriceTree t;
  EXPECT_FALSE(m.DrawTreeBM(t));
  // Drawing stops at the first repetition, so the group's second record, B, is missing. Both ends
  // of the repeated stretch are marked, nodes 2 and 4, and the selection moves to the later one.
  EXPECT_EQ(Dump(t), "База\n G\n  A\n   B\n    A\n");
  EXPECT_EQ(t.Nodes[2].Image, TreeImageRepeated);
  EXPECT_EQ(t.Nodes[4].Image, TreeImageRepeated);
  EXPECT_EQ(t.Nodes[3].Image, TreeImageMaterial);
  EXPECT_EQ(t.Selected, 4);
  EXPECT_EQ(t.RepeatedPath, "База/G/A/B/A");
  for (const auto& n : t.Nodes)
    EXPECT_TRUE(n.Expanded);

  // This variant leaves the repeated item out instead of reporting it: A shows B but not the A
  // below it, and the result is true.
  EXPECT_TRUE(m.DrawTreeBM50(t));
  EXPECT_EQ(Dump(t), "База\n G\n  A\n   B\n  B\n   A\n");

  // DrawTreeBM1 goes on past each repetition and tells that it found one.
  EXPECT_FALSE(m.DrawTreeBM1(t));
  EXPECT_EQ(Dump(t), "База\n G\n  A\n   B\n    A\n  B\n   A\n    B\n");
  EXPECT_EQ(t.Nodes[2].Image, TreeImageRepeated);
  // Node 3, the B under the first A, is now marked too, as the walk also reaches B/A/B.
  // RepeatedPath still holds the first repetition.
  EXPECT_EQ(t.Nodes[3].Image, TreeImageRepeated);
  EXPECT_EQ(t.RepeatedPath, "База/G/A/B/A");

  // Without a cycle all three agree and show the group's attendants too.
  m.Groups[0]->Structur[1].reset(Mat("B").release());
  m.Groups[0]->SoputO.Add(std::make_unique<TZapisOperacij>());
  m.UstanowkaPointerM(&o);
  EXPECT_TRUE(m.DrawTreeBM(t));
  EXPECT_TRUE(m.DrawTreeBM1(t));
  EXPECT_EQ(Dump(t), "База\n G\n  A\n   B\n  B\n");
}

} // namespace
} // namespace orv
