#include "drawgen/Drawings.AlignViews.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "../doc2d/Doc2DTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {
namespace {

// A drawer whose elements are diagonal lines: each element's box is the
// rectangle given.
class TBoxDrawer : public TCustomItemDrawer {
public:
  TBoxDrawer() = default;
  TBoxDrawer(std::initializer_list<TBoundRect2P> boxes) {
    for (const TBoundRect2P& b : boxes)
      AddBox(b);
  }
  void AddBox(const TBoundRect2P& b) {
    NewLin(DrBufer(), TPColor{0, true}, 1, 0, 0, -1,
           LIN{b.BottomLeft.xp, b.BottomLeft.yp, b.TopRight.xp, b.TopRight.yp});
  }
};

TBoundRect2P Rect(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y2}};
}

#define EXPECT_PNT(p, x, y)                                                                                            \
  do {                                                                                                                 \
    EXPECT_NEAR((p).xp, (x), 1e-5);                                                                                    \
    EXPECT_NEAR((p).yp, (y), 1e-5);                                                                                    \
  } while (0)

#define EXPECT_BOX(r, x1, y1, x2, y2)                                                                                  \
  do {                                                                                                                 \
    EXPECT_PNT((r).BottomLeft, x1, y1);                                                                                \
    EXPECT_PNT((r).TopRight, x2, y2);                                                                                  \
  } while (0)

class AlignViews : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
  }
};

// ---- the aligner ----

TEST_F(AlignViews, MoveItemAlignmentJustifiesInsideTheArea) {
  const TBoundRect2P area = Rect(0, 0, 200, 100), item = Rect(10, 10, 50, 30);
  struct TCase {
    TAlign Align;
    TAlignment Horiz;
    TVerticalAlignment Vert;
    double X, Y;
  };
  const TCase cases[] = {
      {alTop, taRightJustify, taAlignBottom, 150, 0}, {alTop, taLeftJustify, taAlignTop, -10, 0},
      {alBottom, taCenter, taAlignTop, 70, 0},        {alLeft, taLeftJustify, taVerticalCenter, 0, 30},
      {alRight, taCenter, taAlignTop, 0, 70},         {alRight, taCenter, taAlignBottom, 0, -10},
      {alClient, taLeftJustify, taAlignTop, 70, 30},  {alCustom, taRightJustify, taAlignTop, 0, 0},
      {alNone, taRightJustify, taAlignTop, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Align) << " " << int(c.Horiz) << " " << int(c.Vert));
    EXPECT_PNT(TDrawersAligner::MoveItemAlignment(area, item, c.Align, c.Horiz, c.Vert), c.X, c.Y);
  }
  // The node form takes the node's alignment and justification.
  TAlignObject leaf(otNone);
  leaf.SetAlign(alLeft);
  EXPECT_PNT(TDrawersAligner::MoveItemAlignment(area, item, leaf), 0, 30);
  leaf.SetVertAlign(taAlignTop);
  EXPECT_PNT(TDrawersAligner::MoveItemAlignment(area, item, leaf), 0, 70);
}

TEST_F(AlignViews, MoveItemOffsetPutsTheItemNextToTheSource) {
  TBoxDrawer src{Rect(0, 0, 80, 40)}, item{Rect(10, 5, 30, 20)};
  struct TCase {
    TAlign Align;
    double X, Y;
  };
  const TCase cases[] = {{alTop, 0, -24},  {alBottom, 0, 39}, {alLeft, 74, 0}, {alRight, -34, 0},
                         {alClient, 0, 0}, {alNone, 0, 0},    {alCustom, 0, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Align));
    EXPECT_PNT(TDrawersAligner::MoveItemOffset(src, item, c.Align, 4, 0, false), c.X, c.Y);
    // A single box: the approach ends where it began, within the last
    // bisection step.
    const Pnt near = TDrawersAligner::MoveItemOffset(src, item, c.Align, 4, 0, true);
    EXPECT_NEAR(near.xp, c.X, 0.01);
    EXPECT_NEAR(near.yp, c.Y, 0.01);
  }
}

TEST_F(AlignViews, MoveItemOffsetApproachesUntilElementsWouldOverlap) {
  TBoxDrawer item{Rect(10, 5, 30, 20)};
  // A bar with a leg on the left: the item below slides up under the bar,
  // past the leg.
  TBoxDrawer open{Rect(0, 20, 80, 40), Rect(0, 0, 5, 20)};
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(open, item, alTop, 4, 0, true), 0, -9);
  TBoxDrawer low{Rect(0, 10, 80, 40), Rect(0, 0, 5, 10)};
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(low, item, alTop, 4, 0, true), 0, -13.99585);

  // Elements in the way already at the start (the offset overlaps them):
  // the plain placement moved on by the offset.
  TBoxDrawer wide{Rect(0, 0, 80, 40)};
  TBoxDrawer tall{Rect(10, -100, 30, 60)};
  const Pnt plain = TDrawersAligner::MoveItemOffset(wide, tall, alLeft, -4, 0, false);
  EXPECT_PNT(plain, 66, 0);
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(wide, tall, alLeft, -4, 0, true), 62, 0);

  // To the right of a column with a ledge above the item: it slides left
  // past the ledge's end up to the column, ending 4 from it.
  TBoxDrawer column{Rect(0, 0, 20, 80), Rect(20, 75, 40, 80)};
  TBoxDrawer piece{Rect(0, 10, 10, 30)};
  const Pnt left = TDrawersAligner::MoveItemOffset(column, piece, alLeft, 4, 0, true);
  EXPECT_NEAR(left.xp, 24, 0.011);
  EXPECT_DOUBLE_EQ(left.yp, 0);
  // Above nothing (an empty source): the full range, then back by the
  // offset.
  TBoxDrawer empty;
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(empty, piece, alBottom, 4, 0, true), 0, -6);
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(empty, piece, alBottom, 4, 0, false), 0, -6);
}

TEST_F(AlignViews, MoveItemOffsetTakesTheOwnScaleAndRestoresTheDrawingScale) {
  Gpr().TekMstb = 0.5;
  TBoxDrawer src{Rect(0, 0, 80, 40)}, item{Rect(10, 5, 30, 20)};
  // At the drawing scale the boxes are the elements' boxes; with an own
  // scale of 1 the item's box is divided by the drawing scale.
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(src, item, alTop, 4, 0, false), 0, -24);
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(src, item, alTop, 4, 1, false), 0, -44);
  EXPECT_PNT(TDrawersAligner::MoveItemOffset(src, item, alTop, 4, 0.0005, false), 0, -24);
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.5);
}

TEST(RectCollider, AnswersAsTheNestedScan) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> pos(0, 100), size(0, 12);
  auto randomRects = [&](int n) {
    std::vector<TBoundRect2P> v;
    for (int i = 0; i < n; ++i) {
      const double x = pos(gen), y = pos(gen);
      // Some boxes flat, some reversed, some huge.
      double w = i % 7 == 0 ? 0 : size(gen), h = i % 5 == 0 ? 0 : size(gen);
      if (i % 23 == 0) w = 150;
      if (i % 2 == 0)
        v.push_back(Rect(x, y, x + w, y + h));
      else
        v.push_back(Rect(x + w, y + h, x, y));
    }
    return v;
  };
  auto nested = [](const std::vector<TBoundRect2P>& a, const std::vector<TBoundRect2P>& b, const Pnt& s) {
    for (const TBoundRect2P& r : a)
      for (const TBoundRect2P& q : b)
        if (r.Intersect({q.BottomLeft + s, q.TopRight + s})) return true;
    return false;
  };
  int collisions = 0, trials = 0;
  for (int round = 0; round < 40; ++round) {
    const std::vector<TBoundRect2P> a = randomRects(1 + round * 3), b = randomRects(1 + round % 4);
    TRectCollider c(a);
    for (int k = 0; k < 25; ++k) {
      const Pnt s{pos(gen) - 50, pos(gen) - 50};
      const bool want = nested(a, b, s);
      ASSERT_EQ(c.Collides(b, s), want) << round << " " << k;
      collisions += want;
      ++trials;
    }
  }
  // Both answers were met.
  EXPECT_GT(collisions, 0);
  EXPECT_LT(collisions, trials);

  const std::vector<TBoundRect2P> a{Rect(0, 0, 10, 10)}, b{Rect(20, 0, 30, 10)};
  TRectCollider c(a);
  EXPECT_FALSE(c.Collides(b, {-9, 0}));
  EXPECT_TRUE(c.Collides(b, {-10.1, 0}));
  const std::vector<TBoundRect2P> none;
  EXPECT_FALSE(TRectCollider(none).Collides(b, {-20, 0}));
}

// ---- nodes ----

TEST_F(AlignViews, SetAlignSetsTheMatchingJustification) {
  struct TCase {
    TAlign Align;
    TAlignment Horiz;
    TVerticalAlignment Vert;
  };
  // From taRightJustify and taAlignBottom.
  const TCase cases[] = {{alTop, taRightJustify, taAlignTop},      {alBottom, taRightJustify, taAlignBottom},
                         {alLeft, taLeftJustify, taAlignBottom},   {alRight, taRightJustify, taAlignBottom},
                         {alClient, taCenter, taVerticalCenter},   {alNone, taRightJustify, taAlignBottom},
                         {alCustom, taRightJustify, taAlignBottom}};
  for (const TCase& c : cases) {
    TAlignObject leaf(otNone);
    leaf.SetHorizAlign(taRightJustify);
    leaf.SetVertAlign(taAlignBottom);
    leaf.SetAlign(c.Align);
    EXPECT_EQ(leaf.Align(), c.Align);
    EXPECT_EQ(leaf.HorizAlign(), c.Horiz) << int(c.Align);
    EXPECT_EQ(leaf.VertAlign(), c.Vert) << int(c.Align);
  }
}

TEST_F(AlignViews, NodesKindsNamesAndSheets) {
  TAlignViewsModel model;
  model.SetName("Лист");
  EXPECT_EQ(model.Name(), "Лист");
  TAlignObjectList& group = model.AddGroup();
  group.SetName("Правая колонка");
  EXPECT_EQ(group.Name(), "ГРУППА");
  TAlignObject& leaf = group.AddObject(oTShtampDrawer);
  EXPECT_EQ(&group.AsList(), &group);
  EXPECT_EQ(&leaf.AsObject(), &leaf);
  EXPECT_THROW(group.AsObject(), EInvalidCast);
  EXPECT_THROW(leaf.AsList(), EInvalidCast);
  EXPECT_EQ(model.FindItemOwner(&leaf), &group);
  EXPECT_EQ(model.FindItemOwner(&model), nullptr);

  // Sheets: 0 is every sheet, a negative index counts as its magnitude.
  model.SetPagesCount(2);
  for (int32_t bad : {0, -1, 3}) {
    model.SetPageIndex(2);
    model.SetPageIndex(bad);
    EXPECT_EQ(model.PageIndex(), 1) << bad;
  }
  model.SetPageIndex(2);
  EXPECT_EQ(model.PageIndex(), 2);
  struct TCase {
    int32_t Page;
    bool Visible;
    bool Need;
  };
  for (const TCase& c : {TCase{0, true, true}, TCase{2, true, true}, TCase{-2, true, true}, TCase{1, true, false},
                         TCase{-1, true, false}, TCase{2, false, false}}) {
    leaf.SetPageIndex(c.Page);
    leaf.SetVisible(c.Visible);
    EXPECT_EQ(leaf.NeedDraw(), c.Need) << c.Page << c.Visible;
  }
  // Shown needs a drawer with elements.
  leaf.SetPageIndex(0);
  leaf.SetVisible(true);
  EXPECT_FALSE(leaf.Show());
  TBoxDrawer empty;
  leaf.SetDrawer(&empty);
  EXPECT_FALSE(leaf.Show());
  EXPECT_FALSE(group.Show());
  TBoxDrawer one{Rect(0, 0, 1, 1)};
  leaf.SetDrawer(&one);
  EXPECT_TRUE(leaf.Show());
  EXPECT_TRUE(group.Show());
  // An empty group counts as shown.
  EXPECT_TRUE(model.AddGroup().Show());
}

TEST_F(AlignViews, MoveItemKeepsTheTreeWhole) {
  TAlignViewsModel model;
  TAlignObjectList& outer = model.AddGroup();
  TAlignObjectList& inner = outer.AddGroup();
  TAlignObject& leaf = inner.AddObject(oTShtampDrawer);
  TAlignObjectList& other = model.AddGroup();

  other.MoveItem(&leaf);
  EXPECT_EQ(inner.Count(), 0);
  EXPECT_EQ(model.FindItemOwner(&leaf), &other);
  EXPECT_THROW(inner.MoveItem(&inner), EInvalidOperation);
  EXPECT_THROW(inner.MoveItem(&outer), EInvalidOperation);
  EXPECT_EQ(model.FindItemOwner(&outer), &model);
  EXPECT_EQ(outer.IndexOf(&inner), 0);
  // A group moves with what it holds.
  other.MoveItem(&inner);
  EXPECT_EQ(model.FindItemOwner(&inner), &other);
  EXPECT_EQ(other.Count(), 2);
  EXPECT_EQ(outer.Count(), 0);
}

// ---- bounds and placing ----

TEST_F(AlignViews, GroupRoomFollowsItsJustification) {
  TAlignViewsModel model;
  TAlignObjectList& group = model.AddGroup();
  TBoxDrawer content{Rect(0, 0, 100, 40)};
  group.AddObject(oTShtampDrawer).SetDrawer(&content);
  group.SetMaxWidth(60);
  group.SetMaxHeight(0);
  group.SetVertAlign(taAlignTop);
  struct TCase {
    TAlignment Horiz;
    TBoundRect2P Want;
  };
  for (const TCase& c : {TCase{taCenter, Rect(20, 0, 80, 40)}, TCase{taLeftJustify, Rect(0, 0, 100, 40)},
                         TCase{taRightJustify, Rect(0, 0, 100, 40)}}) {
    group.SetHorizAlign(c.Horiz);
    const TBoundRect2P r = group.GabsMax();
    EXPECT_BOX(r, c.Want.BottomLeft.xp, c.Want.BottomLeft.yp, c.Want.TopRight.xp, c.Want.TopRight.yp);
  }
  // Taller room: grows from the top down, from the bottom up, or both ways.
  group.SetHorizAlign(taLeftJustify);
  group.SetMaxHeight(60);
  group.SetVertAlign(taAlignTop);
  EXPECT_BOX(group.GabsMax(), 0, -20, 100, 40);
  group.SetVertAlign(taAlignBottom);
  EXPECT_BOX(group.GabsMax(), 0, 0, 100, 60);
  group.SetVertAlign(taVerticalCenter);
  EXPECT_BOX(group.GabsMax(), 0, -10, 100, 50);
  // Nothing shown: the zero rectangle.
  content.Clear();
  EXPECT_BOX(group.GabsMax(), 0, 0, 0, 0);
  EXPECT_BOX(group.GabsReal(), 0, 0, 0, 0);
}

TEST_F(AlignViews, AlignDrawersStacksFromTheTop) {
  TAlignViewsModel model;
  model.SetHorizAlign(taCenter);
  model.SetVertAlign(taVerticalCenter);
  model.SetViewsOffset(20);
  TBoxDrawer d1{Rect(0, 0, 50, 20)}, d2{Rect(0, 0, 80, 30)}, d3{Rect(0, 0, 40, 10)}, none;
  TAlignObject* leaves[4];
  TBoxDrawer* drawers[4] = {&d1, &d2, &none, &d3};
  for (int i = 0; i < 4; ++i) {
    leaves[i] = &model.AddObject(oTShtampDrawer);
    leaves[i]->SetAlign(alTop);
    leaves[i]->SetDrawer(drawers[i]);
  }
  model.AlignDrawers();
  EXPECT_DOUBLE_EQ(model.MaxWidth(), 80);
  EXPECT_DOUBLE_EQ(model.MaxHeight(), 100);
  EXPECT_BOX(d1.Gabarits(), 15, 45, 65, 65);
  EXPECT_BOX(d2.Gabarits(), 0, -5, 80, 25);
  EXPECT_BOX(d3.Gabarits(), 20, -35, 60, -25);
  EXPECT_PNT(leaves[0]->Transform(), 15, 45);
  EXPECT_PNT(leaves[2]->Transform(), 0, 0);

  // The gap is on paper: at scale 0.5 it is 40 drawing units.
  Gpr().TekMstb = 0.5;
  model.AlignDrawers();
  EXPECT_DOUBLE_EQ(model.MaxHeight(), 140);
  EXPECT_NEAR(d1.Gabarits().BottomLeft.yp - d2.Gabarits().TopRight.yp, 40, 1e-9);
  EXPECT_NEAR(d2.Gabarits().BottomLeft.yp - d3.Gabarits().TopRight.yp, 40, 1e-9);
}

// Bounds are kept only while one layout runs: a drawer redrawn between
// two layouts, or a node moved outside one, is measured again.
TEST_F(AlignViews, BoundsKeptInALayoutDoNotOutliveIt) {
  TAlignViewsModel model;
  model.SetViewsOffset(10);
  TBoxDrawer d1{Rect(0, 0, 50, 20)}, d2{Rect(0, 0, 80, 30)};
  TAlignObject& a = model.AddObject(oTShtampDrawer);
  a.SetDrawer(&d1);
  TAlignObject& b = model.AddObject(oTShtampDrawer);
  b.SetDrawer(&d2);
  model.AlignDrawers();
  EXPECT_DOUBLE_EQ(model.MaxHeight(), 60);
  EXPECT_NEAR(d1.Gabarits().BottomLeft.yp - 10, d2.Gabarits().TopRight.yp, 1e-9);

  d1.Clear();
  d1.AddBox(Rect(0, 0, 120, 45));
  model.AlignDrawers();
  EXPECT_DOUBLE_EQ(model.MaxWidth(), 120);
  EXPECT_DOUBLE_EQ(model.MaxHeight(), 85);
  EXPECT_NEAR(d1.Gabarits().BottomLeft.yp - 10, d2.Gabarits().TopRight.yp, 1e-9);
  EXPECT_NEAR(d1.Gabarits().Center().xp, d2.Gabarits().Center().xp, 1e-9);

  const TBoundRect2P before = model.GabsReal();
  model.MoveElements({5, -7});
  const TBoundRect2P after = model.GabsReal();
  EXPECT_PNT(after.BottomLeft, before.BottomLeft.xp + 5, before.BottomLeft.yp - 7);
  EXPECT_PNT(a.GabsReal().TopRight, d1.Gabarits().TopRight.xp, d1.Gabarits().TopRight.yp);
}

TEST_F(AlignViews, AlignDrawersPlacesSidesAndGroups) {
  // A column on the right (a group of two tables over a stamp at the
  // bottom) beside a drawing: the layout of a part sheet in small.
  TAlignViewsModel model;
  model.SetViewsOffset(10);
  model.SetAlign(alClient);
  TAlignObjectList& column = model.AddGroup();
  column.SetAlign(alRight);
  TBoxDrawer t1{Rect(0, 0, 30, 20)}, t2{Rect(0, 0, 50, 10)}, stamp{Rect(0, 0, 60, 15)}, view{Rect(0, 0, 100, 90)};
  TAlignObjectList& tables = column.AddGroup();
  tables.SetAlign(alTop);
  tables.SetHorizAlign(taRightJustify);
  for (auto [kind, drawer] : {std::pair{oTTableFGRDrawer, &t1}, std::pair{oTTableHolesCoordDrawer, &t2}}) {
    TAlignObject& t = tables.AddObject(kind);
    t.SetHorizAlign(taRightJustify);
    t.SetDrawer(drawer);
  }
  TAlignObject& s = column.AddObject(oTShtampDrawer);
  s.SetAlign(alBottom);
  s.SetHorizAlign(taRightJustify);
  s.SetDrawer(&stamp);
  TAlignObject& v = model.AddObject(oTContourDrawers);
  v.SetAlign(alRight);
  v.SetDrawer(&view);
  model.AlignDrawers();

  // The column is as wide as the stamp and as tall as tables, stamp and
  // their two gaps; the model's row adds the view and one gap.
  EXPECT_DOUBLE_EQ(column.MaxWidth(), 60);
  // (the column's own 20 + 10 + 10 + 10 + 15 = 65 grows to the height of
  // the row it stands in)
  EXPECT_DOUBLE_EQ(column.MaxHeight(), 90);
  EXPECT_DOUBLE_EQ(model.MaxWidth(), 60 + 10 + 100);
  EXPECT_DOUBLE_EQ(model.MaxHeight(), 90);
  // Right edges: the stamp and the tables on the column's right edge, the
  // view 10 left of the column.
  EXPECT_NEAR(stamp.Gabarits().TopRight.xp, t1.Gabarits().TopRight.xp, 1e-9);
  EXPECT_NEAR(t1.Gabarits().TopRight.xp, t2.Gabarits().TopRight.xp, 1e-9);
  EXPECT_NEAR(view.Gabarits().TopRight.xp + 10, stamp.Gabarits().BottomLeft.xp, 1e-9);
  // Vertically: the tables from the top of the column down, the stamp on
  // its bottom; the view centred on the room.
  const TBoundRect2P room = model.GabsMax();
  EXPECT_NEAR(t1.Gabarits().TopRight.yp, room.TopRight.yp, 1e-9);
  EXPECT_NEAR(t1.Gabarits().BottomLeft.yp - 10, t2.Gabarits().TopRight.yp, 1e-9);
  EXPECT_NEAR(stamp.Gabarits().BottomLeft.yp, room.BottomLeft.yp, 1e-9);
  EXPECT_NEAR(view.Gabarits().Center().yp, room.Center().yp, 1e-9);
  EXPECT_NEAR(stamp.Gabarits().TopRight.xp, room.TopRight.xp, 1e-9);
}

TEST_F(AlignViews, ARoomGivenByTheCallerIsHandedDown) {
  TAlignViewsModel model;
  model.SetNeedWriteToFormat(true);
  model.SetMaxWidth(300);
  model.SetMaxHeight(200);
  model.SetViewsOffset(10);
  model.SetHorizAlign(taLeftJustify);
  model.SetVertAlign(taAlignTop);
  TBoxDrawer top{Rect(0, 0, 40, 30)}, side{Rect(0, 0, 20, 20)};
  model.AddObject(oTShtampDrawer).SetDrawer(&top);
  TAlignObjectList& row = model.AddGroup();
  row.SetAlign(alLeft);
  row.AddObject(oTContourDrawers).SetDrawer(&side);
  model.AlignDrawers();
  EXPECT_DOUBLE_EQ(model.MaxWidth(), 300);
  EXPECT_DOUBLE_EQ(model.MaxHeight(), 200);
  EXPECT_DOUBLE_EQ(row.MaxWidth(), 300);
  // The side row gets the height left under the top child.
  EXPECT_DOUBLE_EQ(row.MaxHeight(), 170);
}

// ---- drawing ----

// A leaf that draws one element and then fails.
class TFailingLeaf : public TAlignObject {
public:
  using TAlignObject::TAlignObject;
  void DrawTo(TOblBufer* Bufer) override {
    TAlignObject::DrawTo(Bufer);
    throw std::runtime_error("drawer failed");
  }
};

TEST_F(AlignViews, OwnScaleLeavesDrawScaledAndLeaveTheSelectionBufferEmpty) {
  Gpr().TekMstb = 0.5;
  TAlignViewsModel model;
  TBoxDrawer cuts{Rect(0, 0, 10, 4)}, plain{Rect(0, 0, 10, 4)};
  TAlignObject& scaled = model.AddObject(oTCutsViewDrawer);
  scaled.SetMstbItem(1);
  scaled.SetDrawer(&cuts);
  model.AddObject(oTShtampDrawer).SetDrawer(&plain);
  // Measured at its own scale, divided by the drawing scale.
  EXPECT_BOX(scaled.GabsReal(), 0, 0, 20, 8);
  scaled.MoveElements({1, 2});
  EXPECT_PNT(scaled.Transform(), 0.5, 1);
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.5);

  TCustomItemDrawer target;
  model.DrawTo(target.DrBufer());
  ASSERT_EQ(target.DrBufer()->Count(), 2);
  Pnt lo, hi;
  target.DrBufer()->Items(0)->Gabarit(lo, hi);
  EXPECT_PNT(lo, 1, 2);
  EXPECT_PNT(hi, 21, 10);
  target.DrBufer()->Items(1)->Gabarit(lo, hi);
  EXPECT_PNT(hi, 10, 4);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);

  // A drawer that fails half-way leaves nothing behind for the next user of
  // the selection buffer.
  auto failing = std::make_unique<TFailingLeaf>(oTTableFGRDrawer);
  failing->SetMstbItem(1);
  failing->SetDrawer(&plain);
  model.Append(std::move(failing));
  TCustomItemDrawer again;
  EXPECT_THROW(model.DrawTo(again.DrBufer()), std::runtime_error);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
}

TEST_F(AlignViews, DrawToOblCopiesTheShownItems) {
  TOblOkn okn("", 1);
  TAlignViewsModel model;
  TBoxDrawer a{Rect(0, 0, 10, 10)}, b{Rect(0, 0, 5, 5)}, other{Rect(0, 0, 3, 3)};
  TOblBufer own(ScratchLayerNumber);
  model.AddObject(oTShtampDrawer).SetDrawer(&a);
  TAlignObject& aside = model.AddGroup().AddObject(oTCutsViewDrawer);
  aside.SetDrawer(&b);
  aside.SetDrawObl(&own);
  TAlignObject& hidden = model.AddObject(oTContourDrawers);
  hidden.SetDrawer(&other);
  hidden.SetPageIndex(2);
  model.DrawToObl(&okn);
  EXPECT_EQ(okn.TekBufer()->Count(), 1);
  EXPECT_EQ(own.Count(), 1);
  // With the bounds: two rectangles of the model, two of its shown group.
  model.SetDrawGabarits(true);
  model.DrawToObl(&okn);
  EXPECT_EQ(okn.TekBufer()->Count(), 2 + 4);
  own.AllClear();
}

// ---- binding ----

class TDrawerA : public TBoxDrawer {};
class TDrawerB : public TBoxDrawer {};
class TDrawerC : public TDrawerA {};

TEST_F(AlignViews, DrawersGoToTheLeavesOfTheirClass) {
  TItemDrawerClassesScope keep;
  RegisterItemDrawerClass<TDrawerA>("TDrawerA");
  RegisterItemDrawerClass<TDrawerB>("TDrawerB");
  TAlignViewsModel model;
  TAlignObject& first = model.AddObject(oTShtampDrawer);
  TAlignObject& second = model.AddGroup().AddObject(oTContourDrawers);
  model.SetItemClass(oTShtampDrawer, TItemDrawerClass("TDrawerA"), 0.0005);
  model.SetItemClass(oTContourDrawers, TItemDrawerClass("TDrawerA"), 2);
  model.SetItemClass(oTCutsViewDrawer, TItemDrawerClass("TDrawerB"), 1);
  EXPECT_DOUBLE_EQ(first.MstbItem(), 0);
  EXPECT_DOUBLE_EQ(second.MstbItem(), 2);
  EXPECT_EQ(model.FindItem(TItemDrawerClass("TDrawerA")), &first);
  EXPECT_EQ(model.FindItem(oTContourDrawers), &second);
  EXPECT_EQ(model.FindItem(oTCutsViewDrawer), nullptr);

  // The last drawer to the last free leaf of its class; a descendant class
  // is not the class; what is not taken stays in the list.
  TDrawerA a1, a2;
  TDrawerB b;
  TDrawerC c;
  TDrawerList list;
  for (TCustomItemDrawer* d : std::initializer_list<TCustomItemDrawer*>{&a1, &c, &b, &a2})
    list.Add(d);
  EXPECT_TRUE(model.SetDrawersToItems(list));
  EXPECT_EQ(second.Drawer(), &a2);
  EXPECT_EQ(first.Drawer(), &a1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], &c);
  EXPECT_EQ(list[1], &b);
  EXPECT_EQ(ItemDrawerClassName(b), "TDrawerB");
  EXPECT_EQ(ItemDrawerClassName(c), "");

  TDrawerList short_;
  short_.Add(&a1);
  EXPECT_FALSE(model.SetDrawersToItems(short_));
  EXPECT_EQ(second.Drawer(), &a1);
  EXPECT_EQ(first.Drawer(), nullptr);

  // Preview drawers: one of each leaf's class, freed again.
  model.PreviewCreateDrawers();
  ASSERT_NE(first.Drawer(), nullptr);
  EXPECT_TRUE(TItemDrawerClass("TDrawerA").IsClassOf(*first.Drawer()));
  EXPECT_NE(first.Drawer(), second.Drawer());
  model.PreviewDeleteDrawers();
  EXPECT_EQ(first.Drawer(), nullptr);
  EXPECT_EQ(TItemDrawerClass("TUnknown").Create(), nullptr);
}

// ---- XML ----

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

// A model of three kinds: (1 2) 3.
class TSmallModel : public TAlignViewsModel {
public:
  TSmallModel() { TSmallModel::Init(); }
  void Init() override {
    TAlignViewsModel::Init();
    TAlignObjectList& g = AddGroup();
    g.AddObject(oTShtampDrawer).SetName("штамп");
    g.AddObject(oTContourDrawers).SetAlign(alLeft);
    TAlignObject& t = AddObject(oTPanelBentViewDrawer);
    t.SetName("торец");
    t.SetPageIndex(2);
  }
};

TEST_F(AlignViews, StoredTreesMergeIntoTheModel) {
  TNativeXml doc;
  TSmallModel src;
  src.SetViewsOffset(7.5);
  src.SaveTo(doc.Root());
  EXPECT_EQ(doc.Root().Nodes(0).Name(), "ViewsOffset");
  TSmallModel m;
  m.LoadFrom(doc.Root());
  EXPECT_DOUBLE_EQ(m.ViewsOffset(), 7.5);
  // A missing offset reads as 10.
  doc.Root().NodeRemove(doc.Root().NodeByName("ViewsOffset"));
  m.LoadFrom(doc.Root());
  EXPECT_DOUBLE_EQ(m.ViewsOffset(), 10);
  EXPECT_EQ(TreeText(m), "(12)3");

  // A stored tree lacking a kind: used, the missing kind appended at the
  // root with its settings.
  struct TCase {
    const char* Xml;
    const char* Tree;
  };
  const TCase cases[] = {
      // The stored order wins.
      {"<r><Items><Item><ObjectType>oTPanelBentViewDrawer</ObjectType></Item>"
       "<GroupItem><Items><Item><ObjectType>oTContourDrawers</ObjectType></Item>"
       "<Item><ObjectType>oTShtampDrawer</ObjectType></Item></Items></GroupItem></Items></r>",
       "3(21)"},
      // Kinds missing: appended in reverse order.
      {"<r><Items><Item><ObjectType>oTContourDrawers</ObjectType></Item></Items></r>", "231"},
      // Leaves of no kind and empty groups vanish first.
      {"<r><Items><GroupItem><Items><Item/><GroupItem/></Items></GroupItem>"
       "<Item><ObjectType>oTShtampDrawer</ObjectType></Item><Unknown/></Items></r>",
       "132"},
      // Unusable: a foreign kind, more leaves, a kind twice, no leaf at all,
      // a value that is no value, no items.
      {"<r><Items><Item><ObjectType>oTCutsViewDrawer</ObjectType></Item></Items></r>", "(12)3"},
      {"<r><Items><Item><ObjectType>oTShtampDrawer</ObjectType></Item><Item><ObjectType>oTContourDrawers</"
       "ObjectType></Item><Item><ObjectType>oTPanelBentViewDrawer</ObjectType></Item><Item><ObjectType>"
       "oTShtampDrawer</ObjectType></Item></Items></r>",
       "(12)3"},
      {"<r><Items><Item><ObjectType>oTShtampDrawer</ObjectType></Item><Item><ObjectType>oTShtampDrawer</"
       "ObjectType></Item></Items></r>",
       "(12)3"},
      {"<r><Items><Item/><GroupItem/></Items></r>", "(12)3"},
      {"<r><Items><Item><ObjectType>oTShtampDrawer</ObjectType><Align>alSideways</Align></Item></Items></r>", "(12)3"},
      {"<r><Items><Item><ObjectType>oTShtampDrawer</ObjectType><PageIndex>x</PageIndex></Item></Items></r>", "(12)3"},
      {"<r/>", "(12)3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Xml);
    TNativeXml x;
    x.ReadFromString(c.Xml);
    TSmallModel mm;
    mm.LoadFrom(x.Root());
    EXPECT_EQ(TreeText(mm), c.Tree);
    // Every leaf and group belongs to the model.
    std::vector<TAlignObject*> leaves;
    mm.Leaves(leaves);
    for (TAlignObject* l : leaves)
      EXPECT_EQ(l->Model(), &mm);
  }
  // The kept copy brings its settings.
  TNativeXml x;
  x.ReadFromString(cases[1].Xml);
  TSmallModel mm;
  mm.LoadFrom(x.Root());
  TAlignObject* bent = mm.FindItem(oTPanelBentViewDrawer);
  ASSERT_NE(bent, nullptr);
  EXPECT_EQ(bent->PageIndex(), 2);
  EXPECT_EQ(bent->Name(), "торец");
  EXPECT_EQ(mm.FindItem(oTContourDrawers)->Align(), alTop);
}

TEST_F(AlignViews, ATreeTooDeepIsNotRead) {
  std::string xml = "<r><Items>";
  for (int i = 0; i < 200; ++i)
    xml += "<GroupItem><Items>";
  xml += "<Item><ObjectType>oTShtampDrawer</ObjectType></Item>";
  for (int i = 0; i < 200; ++i)
    xml += "</Items></GroupItem>";
  xml += "</Items></r>";
  TNativeXml x;
  x.ReadFromString(xml);
  TSmallModel m;
  m.LoadFrom(x.Root());
  EXPECT_EQ(TreeText(m), "(12)3");
}

TEST_F(AlignViews, AssignCopiesTheModelsSettings) {
  TSmallModel src;
  src.SetPagesCount(3);
  src.SetPageIndex(3);
  src.SetViewsOffset(7.5);
  src.SetDrawGabarits(true);
  src.SetNeedWriteToFormat(true);
  src.Exchange(0, 1);
  TSmallModel dst;
  dst.Assign(src);
  EXPECT_EQ(TreeText(dst), "3(12)");
  EXPECT_EQ(dst.PagesCount(), 3);
  EXPECT_EQ(dst.PageIndex(), 3);
  EXPECT_DOUBLE_EQ(dst.ViewsOffset(), 7.5);
  EXPECT_TRUE(dst.DrawGabarits());
  EXPECT_TRUE(dst.NeedWriteToFormat());
  // A group copies the nodes and the room.
  TAlignObjectList g;
  src.SetMaxWidth(12);
  g.Assign(src);
  EXPECT_EQ(TreeText(g), "3(12)");
  EXPECT_DOUBLE_EQ(g.MaxWidth(), 12);
}

TEST_F(AlignViews, SynchronizeCopiesSheetsAndVisibility) {
  TSmallModel a, b;
  a.FindItem(oTShtampDrawer)->SetPageIndex(0);
  a.FindItem(oTShtampDrawer)->SetVisible(false);
  a.FindItem(oTPanelBentViewDrawer)->SetPageIndex(1);
  TAlignObject* contour = b.FindItem(oTContourDrawers);
  b.FindItemOwner(contour)->Remove(contour);
  TAlignViewsModels list;
  list.Add(&a);
  list.Add(&b);
  list.SetNeedWriteToFormat(true);
  EXPECT_TRUE(b.NeedWriteToFormat());
  list.Synchronize();
  EXPECT_EQ(b.FindItem(oTShtampDrawer)->PageIndex(), 0);
  EXPECT_FALSE(b.FindItem(oTShtampDrawer)->Visible());
  EXPECT_EQ(b.FindItem(oTPanelBentViewDrawer)->PageIndex(), 1);
  EXPECT_EQ(b.FindItem(oTContourDrawers), nullptr);
}

} // namespace
} // namespace orv
