#include "drawings/Drawings.Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "../drawgen/ShtampTestSupport.h"
#include "SheetTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "doc2d/SheetWindows.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "drawings/core/Drawings.Params.Groups.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {
namespace {

// One stand-in drawer class per item kind of the panel sheets.
template <int N> class TStandIn : public TCustomItemDrawer {};

// A name's position is also the number of the TStandIn registered for it in SetUp, so both lists
// must grow together.
const char* const DrawerNames[] = {"TShtampDrawer",         "TContourDrawers",        "TPanelBentViewDrawer",
                                   "TTableFGRDrawer",       "TTableHolesCoordDrawer", "TCutsViewDrawer",
                                   "TTableButtsListDrawer", "TSpecificSheetDrawer",   "TTablePlasticsListDrawer"};

// Registers a separate class under each name, so a leaf bound to the wrong drawer can be told from
// a right one by its class.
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
      // Created before the skip, so the drawer left out is simply freed by its unique_ptr. The
      // others are released into the list, which takes over ownership.
      std::unique_ptr<TCustomItemDrawer> d = TItemDrawerClass(n).Create();
      if (n == without) continue;
      list.Add(d.release());
    }
  }

  // As a member it is built before SetUp and destroyed after TearDown, so all the registering
  // above falls within its life.
  TItemDrawerClassesScope FKeep;
};

// The tree as kinds, groups in brackets.
std::string TreeText(const TAlignObjectList& g) {
  // A group holding the group 4, 5, 6 and the leaf 1 gives "((456)1)"; the root gets no brackets.
  // Kinds are written without separators, so the text is unambiguous only while they are single
  // digits.
  std::string s;
  for (int32_t i = 0; i < g.Count(); ++i) {
    TCustomAlignObject& c = g.Items(i);
    // A non-null List marks a group; this decides which of the two casts below is valid.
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
  // Sheet 1 has two top groups and nine leaves. Sheet 2 has eight, mostly at top level: kind 2,
  // the contour views, is absent from it.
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
  // The title block carries page 0 and the contour views -1, not the number of a sheet. Both
  // values must survive saving, as the next test checks.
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
  // Left over from an earlier save, as it were: SaveTo must clear the node, not add to it.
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
  // A std::function because the lambda calls itself for nested groups; it captures itself by
  // reference.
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
  // 3 + 1 in the first group and 1 + 4 in the second make 9. The count also proves that the walk
  // reached the leaves, since its checks would pass on an empty tree.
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
  // The edits are made on a copy because the unedited form in root is read again further down.
  edited.Root().Assign(root);
  TXmlNode e = edited.Root();
  e.NodeByName("ViewsOffset").SetValueAsString("7.5");
  TXmlNode items = e.NodeByName("Items");
  // The first group is copied into a document of its own before it is removed, then appended; that
  // swaps the two top groups.
  TNativeXml first;
  first.Root().Assign(items.Nodes(0));
  items.NodeRemove(items.Nodes(0));
  items.NodeNew("GroupItem").Assign(first.Root());
  items.NodeNew("Item").NodeNew("ObjectType").SetValueAsString("otNone");
  items.NodeNew("GroupItem");
  // The contour views' leaf, now under the first group.
  TXmlNode contour = items.Nodes(0).NodeByName("Items").Nodes(0);
  // Guards the two edits below: if the order of the tree changed, they would silently hit another
  // leaf.
  ASSERT_EQ(contour.ReadString("ObjectType"), "oTContourDrawers");
  contour.NodeByName("Align").SetValueAsString("alCustom");
  contour.NodeByName("VertAlign").SetValueAsString("taAlignBottom");

  TPanelPage1AlignViews read;
  read.LoadFrom(e);
  // The swap is kept, while the leaf without a kind and the empty group are dropped.
  EXPECT_EQ(TreeText(read), "(2(3798))((456)1)");
  // Neither edited value comes through: alCustom with a bottom alignment is read as alTop with
  // taAlignTop.
  EXPECT_EQ(read.FindItem(oTContourDrawers)->Align(), alTop);
  EXPECT_EQ(read.FindItem(oTContourDrawers)->VertAlign(), taAlignTop);
  EXPECT_DOUBLE_EQ(read.ViewsOffset(), 7.5);
  EXPECT_EQ(read.Name(), "Чертеж (Лист 1)");
  // Leaves made while reading must point to the model that read them.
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
  // Sheet 2's eight leaves are taken in their order, and the missing kind 2 is added at the end so
  // that sheet 1 is complete again.
  EXPECT_EQ(TreeText(q), "879(456)312");
  EXPECT_EQ(q.FindItem(oTContourDrawers)->PageIndex(), -1);
}

TEST_F(PanelSheets, DrawersBindByClass) {
  TPanelPage2AlignViews p2;
  TDrawerList all(true);
  FillDrawers(all);
  EXPECT_TRUE(p2.SetDrawersToItems(all));
  // Binding moves a drawer from the list to its leaf. Nine drawers for eight leaves leave one, the
  // contour drawer, for which sheet 2 has no leaf.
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
  // One leaf without a drawer is enough for false, yet the other eight are still bound and the
  // list ends up empty.
  EXPECT_FALSE(p1.SetDrawersToItems(some));
  EXPECT_EQ(some.Count(), 0);
  EXPECT_EQ(p1.FindItem(oTCutsViewDrawer)->Drawer(), nullptr);
  EXPECT_DOUBLE_EQ(p1.FindItem(oTCutsViewDrawer)->MstbItem(), 1);
  EXPECT_TRUE(TItemDrawerClass("TContourDrawers").IsClassOf(*p1.FindItem(oTContourDrawers)->Drawer()));
  TDrawerList owner1(true);
  leaves.clear();
  p1.Leaves(leaves);
  // The leaf of the cuts view has no drawer, so null is skipped when the drawers are handed to a
  // list that frees them.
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
    // The flags go into both trees: a set flag sends the item to sheet 2, an unset one to sheet 1.
    EXPECT_EQ(m->FindItem(oTCutsViewDrawer)->PageIndex(), 2);
    EXPECT_EQ(m->FindItem(oTTableHolesCoordDrawer)->PageIndex(), 1);
    EXPECT_FALSE(m->FindItem(oTShtampDrawer)->Visible());
  }
  // NeedDraw compares a leaf with the sheet the model is set to. On sheet 2 the cuts view, with
  // page 2, is drawn and the contour views, with page -1, are not.
  pair.Page1().SetPageIndex(2);
  EXPECT_TRUE(pair.Page1().FindItem(oTCutsViewDrawer)->NeedDraw());
  EXPECT_FALSE(pair.Page1().FindItem(oTContourDrawers)->NeedDraw());

  TCreateDrawingsParamsDrawingAdvanced back;
  // Starts out true although the pair holds false, so the check below proves that unset flags are
  // written back too.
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
  // Runs parallel to flags: entry i here is the item that flag i moves. A new flag needs its kind
  // at the same position.
  const TAlignObjectType kinds[] = {oTPanelBentViewDrawer,    oTTableHolesCoordDrawer, oTTableFGRDrawer,
                                    oTCutsViewDrawer,         oTTableButtsListDrawer,  oTSpecificSheetDrawer,
                                    oTTablePlasticsListDrawer};
  for (size_t i = 0; i < std::size(flags); ++i) {
    TCreateDrawingsParamsDrawingAdvanced one;
    one.*flags[i] = true;
    // A new pair in each round keeps the previous flag from leaving an item on sheet 2.
    TAlignModelsPanel p;
    p.LoadParamsFromOld(one);
    // Checks every kind against every flag, so a flag that moves a second item as well is caught.
    // For i = 3 only the cuts view may be on sheet 2.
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
  // Reading also writes: the nodes for both sheets are created in the document when it lacks them.
  EXPECT_TRUE(doc.Root().NodeByName("Page1"));
  EXPECT_TRUE(doc.Root().NodeByName("Page2"));
  EXPECT_EQ(TreeText(pair.Page1()), "((456)1)(2(3798))");
  EXPECT_EQ(TreeText(pair.Page2()), "879(456)31");

  // Written and read back, with a change on sheet 1 passed to sheet 2.
  pair.Page1().Exchange(0, 1);
  // Changed on sheet 1 only. Once the pair has been saved and read back, sheet 2 must show the
  // same page for this item.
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

// ---- the panel drawing ----

constexpr double Tol = 1e-6;

// A bare hole without panel or fastener, for tests where only its place, direction and size count.
std::unique_ptr<TDrilledHole> Hole(TVector3d pos, TVector3d dir, double diameter, double depth,
                                   THoleDrillMode mode = hdmBlind) {
  auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
  h->SetPosition(pos);
  h->SetDirection(dir);
  h->SetDiameter(diameter);
  h->SetDepth(depth);
  h->SetDrillMode(mode);
  return h;
}

// Lets a test name holes by diameter: when each hole has its own, the list shows both which holes
// are present and in what order.
std::vector<double> Diameters(const TDrillHoleList& list) {
  std::vector<double> d;
  for (const TDrilledHole* h : list)
    d.push_back(h->Diameter());
  return d;
}

TEST(PanelHoles, CleaningKeepsTheLargerOfHolesAtOnePlace) {
  // Left is compared position by position, so the order of the remaining holes is part of what is
  // expected.
  struct TCase {
    const char* Name;
    std::vector<std::pair<double, double>> Holes; // diameter, depth (blind, same place)
    bool Duplicates;
    std::vector<std::pair<double, double>> Left;
  };
  // In the first case 10 x 8 covers 6 x 8, being wider and equally deep, and takes its slot; 6 x
  // 14 is deeper than 10 x 8 and stays. A hole goes only if another is at least as large in both
  // diameter and depth, so 5 x 12 and 8 x 10 both remain.
  const TCase cases[] = {
      {"wider replaces in place", {{6, 8}, {6, 14}, {10, 8}}, true, {{10, 8}, {6, 14}}},
      {"off keeps all", {{6, 8}, {6, 14}, {10, 8}}, false, {{6, 8}, {6, 14}, {10, 8}}},
      {"larger later", {{5, 10}, {8, 12}}, true, {{8, 12}}},
      {"larger earlier", {{8, 12}, {5, 10}}, true, {{8, 12}}},
      {"crossed sizes stay", {{5, 12}, {8, 10}}, true, {{5, 12}, {8, 10}}},
      {"identical", {{5, 10}, {5, 10}}, true, {{5, 10}}},
  };
  for (const TCase& c : cases) {
    std::vector<std::unique_ptr<TDrilledHole>> holes;
    for (auto [d, depth] : c.Holes)
      holes.push_back(Hole({100, 100, 16}, {0, 0, -1}, d, depth));
    // Works on the vector in place and may both remove holes and move one to an earlier slot.
    TDrawingPanel::CleanHoles(holes, c.Duplicates);
    ASSERT_EQ(holes.size(), c.Left.size()) << c.Name;
    for (size_t i = 0; i < holes.size(); ++i) {
      EXPECT_DOUBLE_EQ(holes[i]->Diameter(), c.Left[i].first) << c.Name;
      EXPECT_DOUBLE_EQ(holes[i]->Depth(), c.Left[i].second) << c.Name;
    }
  }
  // Through holes: the earlier one takes the larger diameter.
  std::vector<std::unique_ptr<TDrilledHole>> through;
  through.push_back(Hole({50, 50, 16}, {0, 0, -1}, 5, 16, hdmThrough));
  through.push_back(Hole({50, 50, 16}, {0, 0, -1}, 8, 16, hdmThrough));
  TDrawingPanel::CleanHoles(through, true);
  ASSERT_EQ(through.size(), 1u);
  EXPECT_DOUBLE_EQ(through[0]->Diameter(), 8);
  // Two holes meeting end to end from opposite faces: the earlier stays,
  // with or without duplicate removal.
  for (bool dup : {false, true}) {
    std::vector<std::unique_ptr<TDrilledHole>> pair;
    // The first runs from z = 16 down to 0 and the second from 0 up to 16, so they fill the same
    // length. Here the earlier one is kept with its diameter of 5, although the other is wider.
    // The hole at x = 80 has no partner and must stay.
    pair.push_back(Hole({50, 50, 16}, {0, 0, -1}, 5, 16, hdmThrough));
    pair.push_back(Hole({50, 50, 0}, {0, 0, 1}, 6, 16, hdmThrough));
    pair.push_back(Hole({80, 50, 0}, {0, 0, 1}, 6, 10));
    TDrawingPanel::CleanHoles(pair, dup);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_DOUBLE_EQ(pair[0]->Diameter(), 5);
    EXPECT_DOUBLE_EQ(pair[1]->Position().x, 80);
  }
}

TEST(PanelFit, TheFrameFitOfACandidate) {
  const TBoundRect2P area{{0, 0}, {175, 208}};
  // The outer box starts at -30 and includes what surrounds the contour; the contour starts at 0.
  // Their difference, 660 - 600 = 60 for the first candidate, is the fixed part that does not
  // shrink with the scale.
  auto item = [](double gw, double gh, double cw, double ch) {
    TContoursAlingItem c;
    c.ResetData();
    c.Gabarits = {{-30, -30}, {gw - 30, gh - 30}};
    c.ContourRect1 = {{0, 0}, {cw, ch}};
    return c;
  };
  TContoursAlingItem plain = item(660, 460, 600, 400);
  TDrawingPanel::FitCandidate(plain, area, 1, false);
  // The fixed 60 is taken off the area first: (175 - 60) / 600 = 0.191667 across and (208 - 60) /
  // 400 = 0.37 up. The smaller one is the scale.
  EXPECT_NEAR(plain.NewMstb, 0.191667, 1e-6);
  EXPECT_FALSE(plain.NotFitInShtamp);
  TContoursAlingItem turned = item(460, 660, 400, 600);
  // The rectangles are passed in already turned, 400 across and 600 up, so the result is the
  // smaller of 115 / 400 = 0.2875 and 148 / 600 = 0.246667.
  turned.Angle = 3 * std::numbers::pi / 2;
  TDrawingPanel::FitCandidate(turned, area, 1, false);
  EXPECT_NEAR(turned.NewMstb, 0.246667, 1e-6);

  // Starts as true so that the check below proves it is written, not merely left alone.
  bool notFit = true;
  EXPECT_EQ(TDrawingPanel::ChooseCandidate({plain, turned}, true, area, notFit), 1);
  EXPECT_FALSE(notFit);
  // A later candidate must be larger by more than 1e-10.
  TContoursAlingItem same = plain;
  // 1e-11 is under the threshold, so the first of two practically equal candidates wins and
  // rounding noise cannot change the choice.
  same.NewMstb += 1e-11;
  EXPECT_EQ(TDrawingPanel::ChooseCandidate({plain, same}, true, area, notFit), 0);

  // The fixed part leaves less than 10 mm: marked, and the rest shared out.
  TContoursAlingItem big = item(770, 460, 600, 400);
  // The fixed part is 770 - 600 = 170, leaving 175 - 170 = 5 across. As that is under 10, 10 is
  // used in its place: 10 / 600 = 0.016667.
  TDrawingPanel::FitCandidate(big, area, 1, false);
  EXPECT_TRUE(big.NotFitInShtamp);
  EXPECT_NEAR(big.NewMstb, 10.0 / 600, 1e-6);
  EXPECT_EQ(TDrawingPanel::ChooseCandidate({big, plain}, true, area, notFit), 1) << "the fitting one first";
  EXPECT_FALSE(notFit);
  TContoursAlingItem big2 = big;
  big2.NewMstb /= 2;
  // When no candidate fits, the larger scale still decides: 0.016667 beats its half.
  EXPECT_EQ(TDrawingPanel::ChooseCandidate({big2, big}, true, area, notFit), 1);
  EXPECT_TRUE(notFit) << "every candidate too big flags the drawing";

  // An empty contour keeps the scale instead of dividing by nothing.
  TContoursAlingItem empty = item(60, 60, 0, 0);
  TDrawingPanel::FitCandidate(empty, area, 0.5, false);
  EXPECT_DOUBLE_EQ(empty.NewMstb, 0.5);
  EXPECT_TRUE(empty.NotFitInShtamp);
  EXPECT_TRUE(std::isfinite(empty.NewMstb));

  // Without the frame: the ratio nearest the area's.
  TContoursAlingItem a, b;
  // The area's ratio is 200 / 287 = 0.6969, so 0.6970 is nearly exact while 1.4348 is far off.
  a.Koef = 1.4348;
  b.Koef = 0.6970;
  EXPECT_EQ(TDrawingPanel::ChooseCandidate({a, b}, false, {{0, 0}, {200, 287}}, notFit), 1);
}

// Makes the protected choice of shown views callable. Make always creates this class, which is
// what allows the static_cast from the base pointer in the tests.
class TExposedPanel : public TDrawingPanel {
public:
  using TDrawingPanel::TDrawingPanel;
  void Shown(TContourDrawers& d) const { GetShownDrawers(d); }
};

// Draws real panels while the windows are test sheets. Make fills Obj and Drawing, and every
// window the drawing opens is recorded in Made.
class PanelDrawing : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    StartUpDimensions();
    ResetRazmerState();
    RegisterDrawings();
    Gpr().TekMstb = 1;
    Gpr().ParRazRis.NaklSim = 75;
    Gpr().ParRazRis.TipStrel = 1;
    SetMainFormIntf(&Host);
    // The replaced maker is kept and put back in TearDown. The new one captures this, so it must
    // not remain installed after the fixture is gone.
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    // The baseline for each test: no title block, no automatic scale, scale 1. Tests that need a
    // frame switch it on themselves.
    ShtampParams().ShtampType = shtNone;
    DrawingSet().AutoMstbDraw = false;
    DrawingSet().MstbDrawing = 1;
    Okn->Activate();
  }
  void TearDown() override {
    // The drawing goes before the object it was built on, and both before the windows are freed.
    Drawing.reset();
    Obj.reset();
    for (test::TTestSheet* w : Made)
      w->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    // One test switches to the contour editor's mode, which must not last into the next test.
    DrawingsParams()->SetMode(dmDefault);
    ResetRazmerState();
    TShtampTest::TearDown();
  }
  // Looks up the active set on every call, so after a change of mode it has to be called again and
  // no reference kept.
  static TCreateDrawingsParamsDrawingAdvanced& Adv() { return DrawingsParams()->ActiveSet()->Drawing().AdvParams(); }
  // A board of thickness 16, so in the tests z = 16 and z = 0 are its two faces.
  TFurnPanel* Board(double w, double h) {
    TFurnPanel* p = TFurnPanel::CreateOwned(Ds.Model());
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    p->SetName("Дверь");
    p->Build();
    return p;
  }
  // Needs Obj, so it can be called only from the function passed to Make or later.
  void AddHole(TVector3d pos, TVector3d dir, double diameter, double depth, THoleDrillMode mode = hdmBlind) {
    Obj->HoleList().Add(Hole(pos, dir, diameter, depth, mode));
  }
  // The holes are added between the two constructions because the drawing sorts them into its
  // views in its constructor; holes added later would be missing there.
  void Make(TFurnPanel* panel, const std::function<void()>& holes = {}) {
    Obj = std::make_unique<TDrawingObj>(panel);
    if (holes) holes();
    Drawing = std::make_unique<TExposedPanel>(Obj.get());
  }
  // Searches depth first through nested layers and returns the first block with this heading, or
  // null if there is none.
  static TBlock* FindBlock(TOblBufer& layer, const std::string& heading) {
    for (int32_t i = 0; i < layer.Count(); ++i) {
      TElement* e = layer.Items(i);
      // The kind is tested before the cast, since a layer also holds elements that are not blocks.
      if (e->nom == KindBlock && static_cast<TBlock*>(e)->zagolowok == heading) return static_cast<TBlock*>(e);
      if (TOblBufer* inner = e->InnerLayer())
        if (TBlock* b = FindBlock(*inner, heading)) return b;
    }
    return nullptr;
  }

  TItemDrawerClassesScope FKeep;
  test::THost Host;
  TSheetWindowMaker FOldMaker;
  std::vector<test::TTestSheet*> Made;
  std::unique_ptr<TDrawingObj> Obj;
  std::unique_ptr<TDrawingPanel> Drawing;
};

TEST_F(PanelDrawing, OnlyAPanelIsDrawn) {
  TDrawingObj none(nullptr);
  // The wrapper accepts a null object; the refusal comes from the panel drawing's constructor.
  EXPECT_THROW(TDrawingPanel{&none}, EInvalidCast);
}

TEST_F(PanelDrawing, BlindHolesOfBothFacesMakeASecondMirroredView) {
  Adv().SecondViewDraw = svdHolesFrontAndBack;
  Make(Board(600, 400), [&] {
    AddHole({100, 100, 16}, {0, 0, -1}, 5, 8);              // front blind F1
    AddHole({200, 100, 0}, {0, 0, 1}, 6, 8);                // back blind B1
    AddHole({0, 200, 8}, {1, 0, 0}, 7, 20, hdmThrough);     // edge, made blind E1
    AddHole({300, 300, 16}, {0, 0, -1}, 8, 16, hdmThrough); // through T1
    AddHole({400, 100, 16}, {0, 0, -1}, 9, 8);              // front blind F2
  });
  ASSERT_EQ(Drawing->DrawContourCount(), 2);
  // The edge hole was given as a through hole, but its depth of 20 is far short of the 600 it
  // would have to cross, and it is handled as blind.
  EXPECT_EQ(Drawing->OrigContourDrawer().AllHoles()[2]->DrillMode(), hdmBlind);
  TContourDrawers& views = Drawing->ContourDrawers();
  // The front view lists its own blind holes first, then the edge hole and the through hole. Those
  // last two belong to either face, so the back views show them too, after the back's only blind
  // hole, 6.
  EXPECT_EQ(Diameters(views.LeftDrawer()->AllHoles()), (std::vector<double>{5, 9, 7, 8}));
  EXPECT_EQ(Diameters(views.RightDrawer()->AllHoles()), (std::vector<double>{6, 7, 8}));
  EXPECT_EQ(Diameters(views.BottomDrawer()->AllHoles()), (std::vector<double>{6, 7, 8}));
  // Mirrored: the right view left-right, the bottom one up-down.
  const TDrilledHole* orig = Drawing->OrigContourDrawer().AllHoles()[1];
  // The back hole lies at (200, 100), so the right view has it at x = -200 with y unchanged, and
  // the bottom view at y = -100.
  EXPECT_NEAR(views.RightDrawer()->AllHoles()[0]->Position().x, -orig->Position().x, Tol);
  EXPECT_NEAR(views.RightDrawer()->AllHoles()[0]->Position().y, orig->Position().y, Tol);
  EXPECT_NEAR(views.BottomDrawer()->AllHoles()[0]->Position().y, -orig->Position().y, Tol);
  // The hole numbers point into the coordinate table.
  const TDrillHoleList& numbers = views.LeftDrawer()->AllHolesNumbers();
  ASSERT_EQ(numbers.Count(), 4);
  const TDrillHoleList& table = Drawing->TableHolesCoord().AllHoles();
  for (int32_t i = 0; i < numbers.Count(); ++i) {
    ASSERT_NE(numbers[i], nullptr);
    // Looked up by pointer: the entry must be the table's own hole. The view's hole at the same
    // index is another object and is matched by CompareHole.
    EXPECT_TRUE(std::find(table.begin(), table.end(), numbers[i]) != table.end());
    EXPECT_TRUE(numbers[i]->CompareHole(*views.LeftDrawer()->AllHoles()[i]));
  }

  // Not chosen by a fit: a flat panel (normal kind 2) shows the right view.
  ASSERT_EQ(Drawing->Draw2ViewAxis(), sNone);
  ASSERT_EQ(PanelNormalKind(Drawing->GetPanel()), 2);
  TContourDrawers shown(false);
  // Both back views have been prepared, but only one is shown beside the front view; the other
  // place stays null.
  static_cast<TExposedPanel&>(*Drawing).Shown(shown);
  EXPECT_EQ(shown.LeftDrawer(), views.LeftDrawer());
  EXPECT_EQ(shown.RightDrawer(), views.RightDrawer());
  EXPECT_EQ(shown.BottomDrawer(), nullptr);

  // Blind holes of the front only: one view.
  Drawing.reset();
  Make(Board(600, 400), [&] {
    AddHole({100, 100, 16}, {0, 0, -1}, 5, 8);
    AddHole({300, 300, 16}, {0, 0, -1}, 8, 16, hdmThrough);
  });
  // The through hole can be seen from the front as well, so it does not call for a second view.
  EXPECT_EQ(Drawing->DrawContourCount(), 1);
}

TEST_F(PanelDrawing, ALongPanelIsTurnedOnlyWhenAllowed) {
  ShtampParams().ShtampType = shtA4;
  for (bool allow : {false, true}) {
    Adv().AllowRotateContour = allow;
    // The earlier drawing is dropped before Make replaces the object it was built on.
    Drawing.reset();
    Make(Board(1000, 300));
    Drawing->DrawAction();
    EXPECT_EQ(Drawing->OrigContourDrawer().IsRotated(), allow);
    const TBoundRect2P c = Drawing->OrigContourDrawer().ContourGabarits();
    // Turning swaps the sides, so the contour's width reads 300 in place of 1000.
    EXPECT_NEAR(c.Width(), allow ? 300 : 1000, 0.01);
    // Holds in both rounds: without the turn the scale alone has to make the long panel fit.
    EXPECT_FALSE(Drawing->DrawingsNotFitInShtamp());
  }
}

TEST_F(PanelDrawing, TablesSentToTheNextSheetMakeASecondWindow) {
  ShtampParams().ShtampType = shtMebShtamp;
  WriteMebTemplate();
  // Stays on in both rounds. Only the drawing of the table is switched, which separates "sent to
  // the next sheet" from "has something to show there".
  Adv().TableHolesCoordNextList = true;
  for (bool coord : {true, false}) {
    Adv().TableHolesCoordDraw = coord;
    Drawing.reset();
    Make(Board(600, 400), [&] {
      AddHole({100, 100, 16}, {0, 0, -1}, 5, 8);
      AddHole({200, 100, 16}, {0, 0, -1}, 5, 8);
      AddHole({300, 100, 16}, {0, 0, -1}, 5, 8);
    });
    Drawing->DrawAction();
    // Made keeps the windows of the earlier round too, so new ones are counted from here.
    const size_t before = Made.size();
    Drawing->CreateWindow("Шкаф.004 (Дверь)");
    if (coord) {
      ASSERT_EQ(Made.size() - before, 2u);
      EXPECT_EQ(Made[before]->Caption(), DrawingFileName("Шкаф.004 (Дверь) Лист1"));
      EXPECT_EQ(Made[before + 1]->Caption(), DrawingFileName("Шкаф.004 (Дверь) Лист2"));
      // The title blocks number the sheets from 1: this drawing is 1 of 2 and its child, which
      // holds the table, is 2 of 2.
      EXPECT_EQ(Drawing->ShtampDrawer()->ListIndex, 1);
      EXPECT_EQ(Drawing->ShtampDrawer()->ListCount, 2);
      ASSERT_NE(Drawing->ChildDrawing(), nullptr);
      EXPECT_EQ(Drawing->ChildDrawing()->ShtampDrawer()->ListIndex, 2);
      EXPECT_EQ(Drawing->ChildDrawing()->ShtampDrawer()->ListCount, 2);
      EXPECT_GT(Drawing->ChildDrawing()->TableHolesCoord().DrBufer()->Count(), 0);
    } else {
      // The second sheet was tried but drew nothing: one sheet.
      ASSERT_EQ(Made.size() - before, 1u);
      EXPECT_EQ(Made[before]->Caption(), DrawingFileName("Шкаф.004 (Дверь)"));
      EXPECT_EQ(Drawing->ShtampDrawer()->ListCount, 1);
    }
  }
}

TEST_F(PanelDrawing, BlankContourLayerAndGrooveSections) {
  Adv().ContourBlankType = cbtDraw2Layer;
  Adv().CutsViewDraw = true;
  TFurnPanel* panel = Board(600, 400);
  TFurnCut* groove = panel->Cuts()->Add();
  groove->SetName("Паз");
  // The section is 8 wide and reaches from 12 to 16, the full thickness of the board, so the
  // groove is 4 deep. Its path runs along the whole 600 at mid-height, 200 of 400.
  groove->Contour()->AddRectangle(-4, 12, 4, 16);
  groove->Trajectory()->AddLine(0, 200, 600, 200);
  // The groove is added first because the drawing collects the cuts when it is constructed, as the
  // next check shows.
  Make(panel);
  ASSERT_EQ(Drawing->OrigContourDrawer().CutList().Count(), 1);
  Drawing->DrawAction();
  TOblOkn& okn = *Drawing->OblOkn();
  EXPECT_EQ(okn.Vtekwid, 1);
  const std::string blank = "Контур заготовки";
  TOblBufer* layer = okn.TekView()->FindLayerObj(blank);
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(FindBlock(*layer, blank), nullptr);
  // The blank contour must be in its own layer only; the current layer keeps the contour of the
  // part.
  EXPECT_EQ(FindBlock(*okn.TekBufer(), blank), nullptr);
  EXPECT_NE(FindBlock(*okn.TekBufer(), "Контур детали"), nullptr);

  int32_t sections = -1;
  for (int32_t i = 0; i < okn.Count(); ++i)
    if (okn.Items(i)->ImjW == "Сечения пазов") sections = i;
  // Stops the test if no view has that title, since -1 must not be used as an index below.
  ASSERT_GE(sections, 0);
  EXPECT_DOUBLE_EQ(okn.Items(sections)->MstbW, 1);
  bool any = false;
  // Starts at 1, so items in layer 0 do not count; at least one later layer must hold something.
  for (int32_t l = 1; l < okn.Items(sections)->Count(); ++l)
    any = any || okn.Items(sections)->Items(l)->Count() > 0;
  EXPECT_TRUE(any);
}

TEST_F(PanelDrawing, WhereTheDrawingLiesByMode) {
  ShtampParams().ShtampType = shtMebShtamp;
  WriteMebTemplate();
  Make(Board(600, 400));
  Drawing->DrawAction();
  bool found = false;
  Pnt lo, hi;
  Drawing->OblOkn()->Gabarit(found, lo, hi);
  ASSERT_TRUE(found);
  // With the furniture title block the lower left corner of everything drawn, block included, lies
  // at the origin.
  EXPECT_NEAR(lo.xp, 0, Tol);
  EXPECT_NEAR(lo.yp, 0, Tol);

  // The contour editor keeps the part contour in the panel's coordinates.
  Drawing.reset();
  DrawingsParams()->SetMode(dmContourEditor);
  // Set again because the active set is looked up after the change of mode; the scale is fixed at
  // 1 for the set used from here on.
  DrawingsParams()->ActiveSet()->Drawing().AutoMstbDraw = false;
  DrawingsParams()->ActiveSet()->Drawing().MstbDrawing = 1;
  Make(Board(600, 400));
  Drawing->DrawAction();
  EXPECT_FALSE(Drawing->OrigContourDrawer().IsRotated());
  TBlock* part = FindBlock(*Drawing->OblOkn()->TekBufer(), "Контур детали");
  ASSERT_NE(part, nullptr);
  Pnt p1, p2;
  part->Gabarit(p1, p2);
  const double s = Drawing->OblOkn()->TekView()->MstbW;
  // Dividing by the view's scale gives panel coordinates, and min and max make the check
  // independent of which corner comes first. The contour must run from (0, 0) to (600, 400),
  // neither moved nor turned.
  EXPECT_NEAR(std::min(p1.xp, p2.xp) / s, 0, 0.01);
  EXPECT_NEAR(std::min(p1.yp, p2.yp) / s, 0, 0.01);
  EXPECT_NEAR(std::max(p1.xp, p2.xp) / s, 600, 0.01);
  EXPECT_NEAR(std::max(p1.yp, p2.yp) / s, 400, 0.01);
}

} // namespace
} // namespace orv
