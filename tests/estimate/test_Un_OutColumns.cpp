#include <gtest/gtest.h>

#include <vector>

#include "estimate/Un_OutColumns.h"
#include "formats/NativeXml.h"

namespace estimate {
namespace {

using CT = TColumnType;

std::vector<int> Types(const TListColumns& l) {
  std::vector<int> t;
  for (int32_t i = 0; i < l.Count(); ++i)
    t.push_back(static_cast<int>(l.Items(i).TypeColumn()));
  return t;
}

// A "Columns" element of (Type, State) pairs; a negative state leaves the
// "State" element out.
std::string Stored(const std::vector<std::pair<int, int>>& cols) {
  std::string s = "<Columns>";
  for (auto [t, st] : cols) {
    s += "<Column><Type>" + std::to_string(t) + "</Type>";
    if (st >= 0) s += "<State>" + std::to_string(st) + "</State>";
    s += "</Column>";
  }
  return s + "</Columns>";
}

void Load(TListColumns& l, const std::string& xml) {
  orv::TNativeXml doc;
  doc.ReadFromString(xml);
  l.LoadFromXml(doc.Root());
}

TEST(OutColumns, InitialSetsHaveTheirColumnsFixedFirstAndTwoLineHeadings) {
  TListColumnsOutMat mat;
  EXPECT_EQ(mat.Name(), "Расчет стоимости материалов и комплектующих");
  EXPECT_EQ(Types(mat), (std::vector<int>{0, 1, 2, 4, 7, 8, 10, 3, 9, 11, 12}));
  EXPECT_EQ(mat.FixedCount(), 2);
  const TOutColumns& calc = mat.Items(3);
  EXPECT_EQ(calc.FirstName(), "Расчетное");
  EXPECT_EQ(calc.SecondName(), "количество");
  EXPECT_EQ(calc.Name(), "Расчетное количество");
  EXPECT_EQ(mat.Items(2).Name(), "Ед. изм.") << "one line, no trailing blank";

  TListColumnsOutOper oper;
  EXPECT_EQ(Types(oper), (std::vector<int>{1, 2, 15, 8, 10, 13, 14, 3, 9, 11, 12, 0}));
  EXPECT_EQ(oper.Items(7).Name(), "Стоимость нормо-часа");

  struct Row {
    const char* set;
    TListColumns* list;
    int count, fixed;
  };
  TListColumnsPriceMat pm;
  TListColumnsPriceOper po;
  TListColumnsPriceCost pc;
  TListColumnsOutCost oc;
  for (const Row& r : {Row{"PriceMat", &pm, 13, 2}, Row{"PriceOper", &po, 14, 1}, Row{"PriceCost", &pc, 4, 1},
                       Row{"OutMat", &mat, 11, 2}, Row{"OutOper", &oper, 12, 1}, Row{"OutCost", &oc, 4, 1}}) {
    EXPECT_EQ(r.list->Count(), r.count) << r.set;
    EXPECT_EQ(r.list->FixedCount(), r.fixed) << r.set;
    for (int32_t i = 0; i < r.list->Count(); ++i)
      EXPECT_EQ(r.list->Items(i).Fixed(), i < r.fixed) << r.set << " fixed columns come first";
  }
}

TEST(OutColumns, VisibilityByTypeAndByIndex) {
  TListColumnsPriceOper po;
  TListColumnsOutOper oo;
  TListColumnsPriceMat pm;
  EXPECT_FALSE(po.ItemVisible(CT::ctArticle)) << "no such column";
  EXPECT_FALSE(oo.ItemVisible(CT::ctArticle)) << "hidden";
  EXPECT_TRUE(pm.ItemVisible(CT::ctArticle)) << "fixed";
  EXPECT_EQ(po.GetIndexByType(CT::ctArticle), -1);

  pm.SetVisible(CT::ctName, false);
  EXPECT_TRUE(pm.ItemVisible(CT::ctName)) << "a fixed column stays shown";
  pm.SetVisible(CT::ctNote, false);
  EXPECT_FALSE(pm.ItemVisible(CT::ctNote));
  EXPECT_FALSE(pm.ItemVisible(int32_t(12)));
  EXPECT_TRUE(pm.ItemVisible(int32_t(11)));
  EXPECT_FALSE(pm.ItemVisible(int32_t(13))) << "past the end";
  EXPECT_FALSE(pm.ItemVisible(int32_t(-1)));
}

TEST(OutColumns, StoredOrderIsRestoredBehindTheFixedColumns) {
  TListColumnsOutMat mat;
  Load(mat, Stored({{11, 0}, {99, 1}, {3, 1}}));
  EXPECT_EQ(Types(mat), (std::vector<int>{0, 1, 11, 4, 3, 8, 10, 7, 9, 2, 12}));
  EXPECT_FALSE(mat.ItemVisible(CT::ctPriceOrder));
  EXPECT_TRUE(mat.ItemVisible(CT::ctPrice));

  orv::TNativeXml doc("Columns");
  doc.Root().NodeNew("Stale");
  mat.SaveToXml(doc.Root());
  std::vector<int> types, states;
  for (const orv::TXmlNode& c : doc.Root().Children()) {
    EXPECT_EQ(c.Name(), "Column");
    types.push_back(c.ReadInteger("Type", -1));
    states.push_back(c.ReadInteger("State", -1));
  }
  EXPECT_EQ(types, (std::vector<int>{11, 4, 3, 8, 10, 7, 9, 2, 12}));
  EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1}));

  TListColumnsOutMat back;
  back.LoadFromXml(doc.Root());
  EXPECT_EQ(Types(back), Types(mat));
  EXPECT_FALSE(back.ItemVisible(CT::ctPriceOrder));
}

TEST(OutColumns, FixedTypesMissingStatesAndPositionsPastTheEnd) {
  TListColumnsOutMat mat;
  Load(mat, Stored({{1, 0}}));
  EXPECT_EQ(mat.Items(1).TypeColumn(), CT::ctName) << "a fixed column never moves";
  EXPECT_TRUE(mat.ItemVisible(CT::ctName));

  TListColumnsOutMat note;
  Load(note, Stored({{12, 0}}));
  EXPECT_EQ(note.Items(2).TypeColumn(), CT::ctNote) << "right behind the fixed columns";
  EXPECT_FALSE(note.ItemVisible(CT::ctNote));

  TListColumnsOutCost cost; // three movable columns
  Load(cost, Stored({{12, -1}, {9, 1}, {11, 1}, {12, 1}, {9, 0}}));
  EXPECT_EQ(Types(cost), (std::vector<int>{1, 12, 9, 11}));
  EXPECT_FALSE(cost.ItemVisible(CT::ctNote)) << "a missing state reads 0; positions past the end are ignored";
  EXPECT_TRUE(cost.ItemVisible(CT::ctPriceProduct));

  TListColumnsOutOper oper;
  orv::TNativeXml doc("C");
  oper.SaveToXml(doc.Root());
  ASSERT_EQ(doc.Root().NodeCount(), 11) << "the hidden article column is stored, the fixed name is not";
  EXPECT_EQ(doc.Root().Nodes(10).ReadInteger("Type", -1), 0);
  EXPECT_EQ(doc.Root().Nodes(10).ReadInteger("State", -1), 0);
  TListColumnsPriceOper po;
  po.SaveToXml(doc.Root());
  EXPECT_EQ(doc.Root().NodeCount(), 13);
}

TEST(OutColumns, AssignCopiesAndResetRestoresTheInitialSet) {
  TListColumnsOutMat a;
  Load(a, Stored({{12, 0}}));
  TListColumnsOutMat b;
  b.Assign(a);
  EXPECT_EQ(Types(b), Types(a));
  EXPECT_FALSE(b.ItemVisible(CT::ctNote));
  a.SetVisible(CT::ctNote, true);
  EXPECT_FALSE(b.ItemVisible(CT::ctNote)) << "copies of their own";
  b.Reset();
  EXPECT_EQ(Types(b), Types(TListColumnsOutMat()));
  EXPECT_TRUE(b.ItemVisible(CT::ctNote));
}

} // namespace
} // namespace estimate
