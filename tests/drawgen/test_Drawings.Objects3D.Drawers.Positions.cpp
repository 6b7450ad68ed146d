#include "drawgen/Drawings.Objects3D.Drawers.Positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {
namespace {

// A box mesh sx x sy x sz with its lower corner at the mesh's origin: 12
// triangles wound inwards, each face flagging its four sides.
void AddBox(TTriMesh* mesh, double sx, double sy, double sz) {
  const TVector3d v[8] = {{0, 0, 0},  {sx, 0, 0},  {sx, sy, 0},  {0, sy, 0},
                          {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  for (const auto& f : faces) {
    const int q[4] = {f[3], f[2], f[1], f[0]};
    for (int t = 0; t < 2; ++t) {
      const int a = q[0], b = q[t + 1], c = q[t + 2];
      T3DTriangle* tri = list->Add();
      tri->Vertex1 = v[a];
      tri->Vertex2 = v[b];
      tri->Vertex3 = v[c];
      // Every face flags its own four sides (not the diagonal): a face
      // seen edge-on is left out of a view, its neighbours still draw
      // the shared sides.
      tri->Edge12 = t == 0;
      tri->Edge23 = true;
      tri->Edge31 = t == 1;
    }
  }
}

class Positions : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    ResetRazmerState();
    FreeDrawingsParams();
    Gpr().ParRazRis.VysTxt = 2.5;
    Gpr().TekMstb = 1;
  }
  void TearDown() override {
    FreeDrawingsParams();
    ResetRazmerState();
    TDoc2DTest::TearDown();
  }

  template <class T = TTriMesh>
  T* Box(T3DObjectList* owner, double sx, double sy, double sz, const TVector3d& at, const std::string& pos) {
    T* m = T::CreateOwned(owner);
    AddBox(m, sx, sy, sz);
    m->SetPosition(at);
    m->SetArtPos(pos);
    return m;
  }
  static TOvModelViewParams Params() {
    TOvModelViewParams p;
    p.ViewStyle = 2;
    p.ShowGabaritSizes = false;
    p.PositionsEnabled = true;
    p.PositionsForDetails = true;
    p.PositionsForAsm = true;
    return p;
  }
  // Draws the model's objects in the views and decides the balloons.
  void Decide(std::vector<std::unique_ptr<TObjViewDrawer>>& views, const std::vector<TAssemblyViewType>& kinds,
              const TOvModelViewParams& params) {
    TList3D objects;
    for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
      objects.Add(Ds.Model()->Objects(i));
    TDrawerListPositions list;
    for (TAssemblyViewType k : kinds) {
      views.push_back(std::make_unique<TObjViewDrawer>(k));
      views.back()->SetParams(params);
      views.back()->Draw(&Ds, objects);
      list.Add(views.back().get());
    }
    list.SetParams(params);
    list.CheckNeededPositions();
  }
  // The positions of the rectangles with a balloon, per view.
  static std::vector<std::multiset<std::string>> Balloons(const std::vector<std::unique_ptr<TObjViewDrawer>>& views) {
    std::vector<std::multiset<std::string>> out;
    for (const auto& v : views) {
      out.emplace_back();
      for (TObjectViewRect* r : v->RectList())
        if (r->DrawSPC) out.back().insert(r->Obj->ArtPos());
    }
    return out;
  }

  TDesigner3D Ds;
};

// ---- the balloon aligner ----

// A view whose root spans (x1, y1)-(x2, y2), with balloons for the centres.
struct TView {
  std::vector<std::unique_ptr<TObjectViewRect>> Owned;
  std::vector<TObjectViewRect*> Rects;
  TObjViewDrawer Drawer{avFront};
  TView(double x1, double y1, double x2, double y2, const std::vector<T2DPoint>& centres) {
    auto root = std::make_unique<TObjectViewRect>(nullptr, nullptr);
    root->Min = {x1, y1};
    root->Max = {x2, y2};
    for (const T2DPoint& c : centres) {
      Owned.push_back(std::make_unique<TObjectViewRect>(nullptr, nullptr));
      TObjectViewRect* r = Owned.back().get();
      r->Center = c;
      r->DrawSPC = true;
      Rects.push_back(r);
      Drawer.RectList().push_back(r);
    }
    Drawer.RectList().SetModelRect(std::move(root));
  }
};

#define EXPECT_PT(p, wantX, wantY)                                                                                     \
  do {                                                                                                                 \
    EXPECT_NEAR((p).x, (wantX), 1e-3);                                                                                 \
    EXPECT_NEAR((p).y, (wantY), 1e-3);                                                                                 \
  } while (0)

TEST_F(Positions, BalloonsSpreadOverTheSides) {
  TView v(0, 0, 200, 40, {{40, 30}, {80, 30}, {120, 30}, {160, 30}});
  TSPCAligner aligner(&v.Drawer);
  aligner.AlignPositions();
  EXPECT_EQ(aligner.SidesCount().CountH, 2);
  EXPECT_EQ(aligner.SidesCount().CountV, 1);
  EXPECT_EQ(aligner.SidesCount().TopCount, 2);
  EXPECT_EQ(aligner.SidesCount().LeftCount, 1);
  EXPECT_EQ(aligner.SidesCount().RightCount, 1);
  EXPECT_PT(v.Rects[0]->SPCPos, -10, 5);
  EXPECT_PT(v.Rects[1]->SPCPos, 26.667, 50);
  EXPECT_PT(v.Rects[2]->SPCPos, 100, 50);
  EXPECT_PT(v.Rects[3]->SPCPos, 210, 35);
  // At scale 0.5 the frame is pushed out twice as far.
  Gpr().TekMstb = 0.5;
  TView half(0, 0, 200, 40, {{40, 30}});
  TSPCAligner(&half.Drawer).AlignPositions();
  EXPECT_PT(half.Rects[0]->SPCPos, -20 + 240 / 4.0, 60);
}

TEST_F(Positions, OneBalloonGoesToItsRegionAQuarterAlongTheLine) {
  // A tall view (0,0)-(100,140): frame (-10,-10)-(110,150), apexes (50, 50)
  // and (50, 90). One balloon at t / 2 = a quarter of the side line.
  struct TCase {
    T2DPoint Centre, Want;
  };
  const TCase cases[] = {
      {{50, 130}, {20, 150}}, // top: from TL to TR
      {{50, 10}, {80, -10}},  // bottom: from BR to BL
      {{10, 70}, {-10, 30}},  // left: from BL to TL
      {{90, 70}, {110, 110}}, // right: from TR to BR
  };
  for (const TCase& c : cases) {
    TView v(0, 0, 100, 140, {c.Centre});
    TSPCAligner(&v.Drawer).AlignPositions();
    SCOPED_TRACE(testing::Message() << c.Centre.x << "," << c.Centre.y);
    EXPECT_PT(v.Rects[0]->SPCPos, c.Want.x, c.Want.y);
  }
  // A square counts as tall: near its top edge the balloon goes up (the
  // rule of wide views would send it down).
  TView square(0, 0, 100, 100, {{50, 90}});
  TSPCAligner(&square.Drawer).AlignPositions();
  EXPECT_PT(square.Rects[0]->SPCPos, 20, 110);
  // Nothing marked: nothing placed.
  TView none(0, 0, 100, 100, {{50, 90}});
  none.Rects[0]->DrawSPC = false;
  TSPCAligner(&none.Drawer).AlignPositions();
  EXPECT_PT(none.Rects[0]->SPCPos, 0, 0);
}

TEST_F(Positions, CapacitiesAndOrderAlongASide) {
  // The frame twice as wide as high: (0,0)-(220,100) pushed out by 10.
  std::vector<T2DPoint> centres;
  for (int i = 0; i < 10; ++i)
    centres.push_back({20.0 + 20 * i, 90});
  TView v(0, 0, 220, 100, centres);
  TSPCAligner aligner(&v.Drawer);
  aligner.AlignPositions();
  EXPECT_EQ(aligner.SidesCount().CountH, 4);
  EXPECT_EQ(aligner.SidesCount().CountV, 2);
  const TSPCAlignerSidesCount& c = aligner.SidesCount();
  EXPECT_EQ(c.LeftCount + c.RightCount + c.TopCount + c.BottomCount, 10);
  // Along the top, the balloons follow their parts from left to right.
  std::vector<double> topX;
  for (TObjectViewRect* r : v.Rects)
    if (std::fabs(r->SPCPos.y - 110) < 1e-6) topX.push_back(r->SPCPos.x);
  ASSERT_GE(topX.size(), 2u);
  for (size_t i = 1; i < topX.size(); ++i)
    EXPECT_LT(topX[i - 1], topX[i]);
}

TEST_F(Positions, SidesCountChoices) {
  TSPCAlignerSidesCount c;
  c.CountH = 2;
  c.CountV = 1;
  c.LeftCount = 1;
  c.TopCount = 2;
  EXPECT_FALSE(c.NeedMove());
  // Left 1/1 ties top 2/2: the first in order wins.
  EXPECT_EQ(c.GetCurrentSide(), sLeft);
  c.BottomCount = 3;
  EXPECT_TRUE(c.NeedMove());
  EXPECT_EQ(c.GetCurrentSide(), sBottom);
  struct TCase {
    TSizedGroup From;
    int32_t L, R, T, B;
    TSizedGroup To;
    bool ToRight;
  };
  const TCase cases[] = {
      {sLeft, 0, 0, 0, 0, sBottom, true},  {sLeft, 0, 0, 0, 1, sTop, false},    {sRight, 0, 0, 0, 0, sBottom, false},
      {sRight, 0, 0, 0, 1, sTop, true},    {sTop, 0, 0, 0, 0, sRight, false},   {sTop, 0, 1, 0, 0, sLeft, true},
      {sBottom, 0, 0, 0, 0, sRight, true}, {sBottom, 0, 1, 0, 0, sLeft, false},
  };
  for (const TCase& k : cases) {
    TSPCAlignerSidesCount s;
    s.LeftCount = k.L, s.RightCount = k.R, s.TopCount = k.T, s.BottomCount = k.B;
    bool toRight = !k.ToRight;
    EXPECT_EQ(s.GetSosedMinSide(k.From, toRight), k.To) << int(k.From);
    EXPECT_EQ(toRight, k.ToRight) << int(k.From);
  }
}

// ---- the position list ----

TEST_F(Positions, ThePartGetsItsBalloonInTheViewWhereItReadsBest) {
  Box(Ds.Model(), 800, 16, 500, {0, 0, 0}, "5");
  std::vector<std::unique_ptr<TObjViewDrawer>> views;
  Decide(views, {avFront, avLeft, avTop, avStandart}, Params());
  std::vector<double> koef;
  for (auto& v : views) {
    ASSERT_EQ(v->RectList().size(), 1u);
    koef.push_back(v->RectList()[0]->KoefRect);
  }
  EXPECT_NEAR(koef[0], 0.02, 1e-9);
  EXPECT_NEAR(koef[1], 0.032, 1e-9);
  EXPECT_NEAR(koef[2], 0.625, 1e-9);
  EXPECT_GT(koef[3], 1000);
  const auto b = Balloons(views);
  EXPECT_EQ(b[0], std::multiset<std::string>{"5"});
  EXPECT_TRUE(b[1].empty() && b[2].empty() && b[3].empty());
  // The standard view never carries one: it is no view brother.
  EXPECT_EQ(views[0]->RectList()[0]->ViewBrothers.size(), 3u);
  EXPECT_EQ(views[3]->RectList()[0]->ViewBrothers.size(), 3u);
}

TEST_F(Positions, EqualPositionsGoToTheViewWhereTheyOverlapLeast) {
  // Two shelves at "4", one 300 above the other: apart in front, on top of
  // each other seen from above.
  Box(Ds.Model(), 800, 16, 500, {0, 0, 0}, "4");
  Box(Ds.Model(), 800, 16, 500, {0, 300, 0}, "4");
  for (bool deleteDuplicates : {false, true}) {
    SCOPED_TRACE(deleteDuplicates);
    TOvModelViewParams p = Params();
    p.PositionsDeleteDuplicates = deleteDuplicates;
    std::vector<std::unique_ptr<TObjViewDrawer>> views;
    Decide(views, {avFront, avTop}, p);
    const auto b = Balloons(views);
    EXPECT_EQ(b[0].size(), deleteDuplicates ? 1u : 2u);
    EXPECT_TRUE(b[1].empty());
  }
}

TEST_F(Positions, OnlyNumberedPartsAndAssembliesGetBalloons) {
  Box(Ds.Model(), 100, 100, 16, {0, 0, 0}, "");
  Box(Ds.Model(), 100, 100, 16, {200, 0, 0}, "3");
  TFurnAsm* assembly = TFurnAsm::CreateOwned(Ds.Model());
  assembly->SetArtPos("7");
  Box(assembly, 100, 16, 100, {400, 0, 0}, "7.1");
  Box(assembly, 100, 16, 100, {400, 200, 0}, "7.2");
  Box<TFastener>(Ds.Model(), 10, 10, 10, {600, 0, 0}, "9");
  TFurnAsm* empty = TFurnAsm::CreateOwned(Ds.Model());
  empty->SetArtPos("8");
  std::vector<std::unique_ptr<TObjViewDrawer>> views;
  Decide(views, {avFront, avLeft, avTop}, Params());
  std::multiset<std::string> all;
  for (const auto& v : Balloons(views))
    all.insert(v.begin(), v.end());
  EXPECT_EQ(all, (std::multiset<std::string>{"3", "7"}));

  // Switched off: nothing at all, whatever the switches say.
  TOvModelViewParams off = Params();
  off.PositionsEnabled = false;
  off.PositionsForFast = true;
  TDrawerListPositions list;
  list.SetParams(off);
  EXPECT_FALSE(list.Params().PositionsForDetails || list.Params().PositionsForAsm || list.Params().PositionsForFast);
  std::vector<std::unique_ptr<TObjViewDrawer>> none;
  Decide(none, {avFront}, off);
  EXPECT_TRUE(Balloons(none)[0].empty());
}

TEST_F(Positions, ProgressAndCancel) {
  Box(Ds.Model(), 100, 100, 16, {0, 0, 0}, "1");
  Box(Ds.Model(), 100, 16, 100, {200, 0, 0}, "2");
  TList3D objects;
  for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
    objects.Add(Ds.Model()->Objects(i));
  TObjViewDrawer front(avFront);
  front.SetParams(Params());
  front.Draw(&Ds, objects);
  TDrawerListPositions list;
  list.Add(&front);
  list.SetParams(Params());
  std::vector<double> reports;
  std::string text;
  list.SetOnProgress([&](double p, bool& cancel, const std::string& info) {
    if (!info.empty()) text = info;
    reports.push_back(p);
    cancel = p >= 50;
  });
  list.CheckNeededPositions();
  EXPECT_EQ(text, "Расстановка позиций...");
  ASSERT_FALSE(reports.empty());
  EXPECT_DOUBLE_EQ(reports.front(), 0);
  // The filter reports 12.5 and 25, the brothers 37.5 and 50; the cancel
  // there skips the rest: no balloon.
  EXPECT_DOUBLE_EQ(reports.back(), 50);
  for (TObjectViewRect* r : front.RectList())
    EXPECT_FALSE(r->DrawSPC);

  // A drawer of another class fails the class check.
  TCustomItemDrawer other;
  list.Add(&other);
  EXPECT_THROW(list.Item(1), EInvalidCast);
}

} // namespace
} // namespace orv
