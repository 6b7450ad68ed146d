#include "drawings/Drawings.Panel.h"

#include <gtest/gtest.h>

#include "../doc2d/Doc2DTestSupport.h"
#include "drawings/core/Drawings.Params.Groups.h"

namespace orv {
namespace {

// One stand-in drawer class per item kind of the panel sheets.
template <int N> class TStandIn : public TCustomItemDrawer {};

const char* const DrawerNames[] = {"TShtampDrawer",         "TContourDrawers",        "TPanelBentViewDrawer",
                                   "TTableFGRDrawer",       "TTableHolesCoordDrawer", "TCutsViewDrawer",
                                   "TTableButtsListDrawer", "TSpecificSheetDrawer",   "TTablePlasticsListDrawer"};

class PanelSheets : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    RegisterItemDrawerClass<TStandIn<0>>(DrawerNames[0]);
    RegisterItemDrawerClass<TStandIn<1>>(DrawerNames[1]);
    RegisterItemDrawerClass<TStandIn<2>>(DrawerNames[2]);
    RegisterItemDrawerClass<TStandIn<3>>(DrawerNames[3]);
    RegisterItemDrawerClass<TStandIn<4>>(DrawerNames[4]);
    RegisterItemDrawerClass<TStandIn<5>>(DrawerNames[5]);
    RegisterItemDrawerClass<TStandIn<6>>(DrawerNames[6]);
    RegisterItemDrawerClass<TStandIn<7>>(DrawerNames[7]);
    RegisterItemDrawerClass<TStandIn<8>>(DrawerNames[8]);
  }
  // One drawer of each class, in the order of the names.
  void FillDrawers(TDrawerList& list, const std::string& without = {}) {
    for (const char* n : DrawerNames) {
      std::unique_ptr<TCustomItemDrawer> d = TItemDrawerClass(n).Create();
      if (n == without) continue;
      list.Add(d.release());
    }
  }

  TItemDrawerClassesScope FKeep;
};

// The tree as kinds, groups in brackets.
std::string TreeText(const TAlignObjectList& g) {
  std::string s;
  for (int32_t i = 0; i < g.Count(); ++i) {
    TCustomAlignObject& c = g.Items(i);
    if (c.List())
      s += "(" + TreeText(static_cast<TAlignObjectList&>(c)) + ")";
    else
      s += std::to_string(int(static_cast<TAlignObject&>(c).ObjectType()));
  }
  return s;
}

TEST_F(PanelSheets, DefaultTrees) {
  TPanelPage1AlignViews p1;
  TPanelPage2AlignViews p2;
  EXPECT_EQ(TreeText(p1), "((456)1)(2(3798))");
  EXPECT_EQ(TreeText(p2), "879(456)31");
  EXPECT_EQ(p1.PageIndex(), 1);
  EXPECT_EQ(p2.PageIndex(), 2);
  EXPECT_EQ(p1.PagesCount(), 2);
  EXPECT_DOUBLE_EQ(p2.ViewsOffset(), 10);
  EXPECT_EQ(p1.Align(), alClient);
  EXPECT_EQ(p2.Name(), "Чертеж (Лист 2)");

  TAlignObjectList& right = p1.Items(0).AsList();
  EXPECT_EQ(right.Align(), alRight);
  EXPECT_EQ(right.Name(), "ГРУППА");
  EXPECT_EQ(right.Items(0).HorizAlign(), taRightJustify);
  EXPECT_EQ(p1.Items(1).VertAlign(), taAlignTop);
  TAlignObject* stamp = p1.FindItem(oTShtampDrawer);
  EXPECT_EQ(stamp->Align(), alBottom);
  EXPECT_EQ(stamp->HorizAlign(), taRightJustify);
  EXPECT_EQ(stamp->PageIndex(), 0);
  EXPECT_EQ(stamp->Name(), "Мебельный штамп");
  EXPECT_EQ(p1.FindItem(oTContourDrawers)->PageIndex(), -1);
  EXPECT_EQ(p2.FindItem(oTShtampDrawer)->PageIndex(), 0);
  EXPECT_EQ(p2.FindItem(oTCutsViewDrawer)->Align(), alRight);
  EXPECT_EQ(p2.FindItem(oTCutsViewDrawer)->VertAlign(), taAlignTop);
  EXPECT_EQ(p2.FindItem(oTPanelBentViewDrawer)->HorizAlign(), taCenter);
}

TEST_F(PanelSheets, WrittenForm) {
  TPanelPage1AlignViews p1;
  TNativeXml doc;
  doc.Root().NodeNew("Stale");
  p1.SaveTo(doc.Root());
  TXmlNode root = doc.Root();
  ASSERT_GE(root.NodeCount(), 3);
  EXPECT_EQ(root.Nodes(0).Name(), "ViewsOffset");
  EXPECT_EQ(root.Nodes(0).ValueAsString(), "10");
  EXPECT_EQ(root.Nodes(1).Name(), "Name");
  EXPECT_EQ(root.Nodes(1).ValueAsString(), "Чертеж (Лист 1)");
  EXPECT_EQ(root.Nodes(2).Name(), "Align");
  EXPECT_EQ(root.Nodes(2).ValueAsString(), "alClient");
  EXPECT_FALSE(root.NodeByName("Stale"));

  TXmlNode items = root.NodeByName("Items");
  ASSERT_TRUE(items);
  ASSERT_EQ(items.NodeCount(), 2);
  int32_t leaves = 0;
  std::function<void(TXmlNode)> walk = [&](TXmlNode n) {
    for (TXmlNode c : n.Children()) {
      if (c.Name() == "Item") {
        ++leaves;
        const std::string kind = c.ReadString("ObjectType");
        if (kind == "oTShtampDrawer") EXPECT_EQ(c.ReadString("PageIndex"), "0");
        if (kind == "oTContourDrawers") EXPECT_EQ(c.ReadString("PageIndex"), "-1");
        EXPECT_EQ(c.ReadString("Visible"), "true");
      } else {
        EXPECT_EQ(c.Name(), "GroupItem");
        walk(c.NodeByName("Items"));
      }
    }
  };
  for (TXmlNode g : items.Children())
    EXPECT_EQ(g.Name(), "GroupItem");
  walk(items);
  EXPECT_EQ(leaves, 9);
}

TEST_F(PanelSheets, EditedLayoutsMergeOnReading) {
  TPanelPage1AlignViews p1;
  TNativeXml doc;
  p1.SaveTo(doc.Root());
  TXmlNode root = doc.Root();
  // The edit: the two top groups swapped, a leaf of no kind, an empty
  // group, one leaf aligned alCustom to the bottom, another offset.
  TNativeXml edited;
  edited.Root().Assign(root);
  TXmlNode e = edited.Root();
  e.NodeByName("ViewsOffset").SetValueAsString("7.5");
  TXmlNode items = e.NodeByName("Items");
  TNativeXml first;
  first.Root().Assign(items.Nodes(0));
  items.NodeRemove(items.Nodes(0));
  items.NodeNew("GroupItem").Assign(first.Root());
  items.NodeNew("Item").NodeNew("ObjectType").SetValueAsString("otNone");
  items.NodeNew("GroupItem");
  // The contour views' leaf, now under the first group.
  TXmlNode contour = items.Nodes(0).NodeByName("Items").Nodes(0);
  ASSERT_EQ(contour.ReadString("ObjectType"), "oTContourDrawers");
  contour.NodeByName("Align").SetValueAsString("alCustom");
  contour.NodeByName("VertAlign").SetValueAsString("taAlignBottom");

  TPanelPage1AlignViews read;
  read.LoadFrom(e);
  EXPECT_EQ(TreeText(read), "(2(3798))((456)1)");
  EXPECT_EQ(read.FindItem(oTContourDrawers)->Align(), alTop);
  EXPECT_EQ(read.FindItem(oTContourDrawers)->VertAlign(), taAlignTop);
  EXPECT_DOUBLE_EQ(read.ViewsOffset(), 7.5);
  EXPECT_EQ(read.Name(), "Чертеж (Лист 1)");
  EXPECT_EQ(read.FindItem(oTShtampDrawer)->Model(), &read);

  // Sheet 2 reading sheet 1's form: a kind of its own is missing and it has
  // more leaves, so sheet 2 keeps its tree.
  TPanelPage2AlignViews p2;
  p2.LoadFrom(root);
  EXPECT_EQ(TreeText(p2), "879(456)31");
  // Sheet 1 reading sheet 2's form: used, the contour views appended.
  TNativeXml doc2;
  TPanelPage2AlignViews().SaveTo(doc2.Root());
  TPanelPage1AlignViews q;
  q.LoadFrom(doc2.Root());
  EXPECT_EQ(TreeText(q), "879(456)312");
  EXPECT_EQ(q.FindItem(oTContourDrawers)->PageIndex(), -1);
}

TEST_F(PanelSheets, DrawersBindByClass) {
  TPanelPage2AlignViews p2;
  TDrawerList all(true);
  FillDrawers(all);
  EXPECT_TRUE(p2.SetDrawersToItems(all));
  ASSERT_EQ(all.Count(), 1);
  EXPECT_EQ(ItemDrawerClassName(*all[0]), "TContourDrawers");
  EXPECT_DOUBLE_EQ(p2.FindItem(oTCutsViewDrawer)->MstbItem(), 1);
  EXPECT_DOUBLE_EQ(p2.FindItem(oTShtampDrawer)->MstbItem(), 0);
  EXPECT_EQ(p2.FindItem(oTContourDrawers), nullptr);
  // The leaves keep the drawers the list still owns: free them after.
  TDrawerList owner(true);
  std::vector<TAlignObject*> leaves;
  p2.Leaves(leaves);
  for (TAlignObject* l : leaves)
    owner.Add(l->Drawer());

  TPanelPage1AlignViews p1;
  TDrawerList some(true);
  FillDrawers(some, "TCutsViewDrawer");
  EXPECT_FALSE(p1.SetDrawersToItems(some));
  EXPECT_EQ(some.Count(), 0);
  EXPECT_EQ(p1.FindItem(oTCutsViewDrawer)->Drawer(), nullptr);
  EXPECT_DOUBLE_EQ(p1.FindItem(oTCutsViewDrawer)->MstbItem(), 1);
  EXPECT_TRUE(TItemDrawerClass("TContourDrawers").IsClassOf(*p1.FindItem(oTContourDrawers)->Drawer()));
  TDrawerList owner1(true);
  leaves.clear();
  p1.Leaves(leaves);
  for (TAlignObject* l : leaves)
    if (l->Drawer()) owner1.Add(l->Drawer());
}

TEST_F(PanelSheets, NextSheetFlagsAndTheTitleBlock) {
  TAlignModelsPanel pair;
  ASSERT_EQ(pair.Count(), 2);
  EXPECT_EQ(&pair.Items(0), &pair.Page1());
  TCreateDrawingsParamsDrawingAdvanced adv;
  adv.CutsNextList = true;
  TCrDrawingShtamp shtamp;
  shtamp.ShtampType = shtA4;
  pair.SetNeedWriteToFormat(shtamp.NeedWriteToFormat());
  pair.LoadParamsFromOld(adv);
  for (TAlignViewsModel* m :
       {static_cast<TAlignViewsModel*>(&pair.Page1()), static_cast<TAlignViewsModel*>(&pair.Page2())}) {
    EXPECT_EQ(m->FindItem(oTCutsViewDrawer)->PageIndex(), 2);
    EXPECT_EQ(m->FindItem(oTTableHolesCoordDrawer)->PageIndex(), 1);
    EXPECT_FALSE(m->FindItem(oTShtampDrawer)->Visible());
  }
  pair.Page1().SetPageIndex(2);
  EXPECT_TRUE(pair.Page1().FindItem(oTCutsViewDrawer)->NeedDraw());
  EXPECT_FALSE(pair.Page1().FindItem(oTContourDrawers)->NeedDraw());

  TCreateDrawingsParamsDrawingAdvanced back;
  back.TableHolesCoordNextList = true;
  pair.SaveParamsToOld(back);
  EXPECT_TRUE(back.CutsNextList);
  EXPECT_FALSE(back.TableHolesCoordNextList);

  // Every flag reaches its own item, and comes back.
  bool TCreateDrawingsParamsDrawingAdvanced::*flags[] = {&TCreateDrawingsParamsDrawingAdvanced::PanelBentNextList,
                                                         &TCreateDrawingsParamsDrawingAdvanced::TableHolesCoordNextList,
                                                         &TCreateDrawingsParamsDrawingAdvanced::HolesFRGTableNextList,
                                                         &TCreateDrawingsParamsDrawingAdvanced::CutsNextList,
                                                         &TCreateDrawingsParamsDrawingAdvanced::ButtsNextList,
                                                         &TCreateDrawingsParamsDrawingAdvanced::TableOperNextList,
                                                         &TCreateDrawingsParamsDrawingAdvanced::PlasticsTableNextList};
  const TAlignObjectType kinds[] = {oTPanelBentViewDrawer,    oTTableHolesCoordDrawer, oTTableFGRDrawer,
                                    oTCutsViewDrawer,         oTTableButtsListDrawer,  oTSpecificSheetDrawer,
                                    oTTablePlasticsListDrawer};
  for (size_t i = 0; i < std::size(flags); ++i) {
    TCreateDrawingsParamsDrawingAdvanced one;
    one.*flags[i] = true;
    TAlignModelsPanel p;
    p.LoadParamsFromOld(one);
    for (size_t k = 0; k < std::size(kinds); ++k)
      EXPECT_EQ(p.Page2().FindItem(kinds[k])->PageIndex(), k == i ? 2 : 1) << i << " " << k;
    TCreateDrawingsParamsDrawingAdvanced out;
    p.SaveParamsToOld(out);
    for (size_t k = 0; k < std::size(flags); ++k)
      EXPECT_EQ(out.*flags[k], k == i) << i << " " << k;
    // Not written into the frame: the title block is shown.
    EXPECT_TRUE(p.Page2().FindItem(oTShtampDrawer)->Visible());
  }
}

TEST_F(PanelSheets, StoredPairs) {
  // An empty node: both default trees, and the two nodes made.
  TNativeXml doc;
  TAlignModelsPanel pair;
  pair.LoadFrom(doc.Root());
  EXPECT_TRUE(doc.Root().NodeByName("Page1"));
  EXPECT_TRUE(doc.Root().NodeByName("Page2"));
  EXPECT_EQ(TreeText(pair.Page1()), "((456)1)(2(3798))");
  EXPECT_EQ(TreeText(pair.Page2()), "879(456)31");

  // Written and read back, with a change on sheet 1 passed to sheet 2.
  pair.Page1().Exchange(0, 1);
  pair.Page1().FindItem(oTTableButtsListDrawer)->SetPageIndex(2);
  pair.Page1().SetViewsOffset(4);
  TNativeXml out;
  pair.SaveTo(out.Root());
  TAlignModelsPanel back;
  back.LoadFrom(out.Root());
  EXPECT_EQ(TreeText(back.Page1()), "(2(3798))((456)1)");
  EXPECT_DOUBLE_EQ(back.Page1().ViewsOffset(), 4);
  EXPECT_EQ(back.Page2().FindItem(oTTableButtsListDrawer)->PageIndex(), 2);
}

} // namespace
} // namespace orv
