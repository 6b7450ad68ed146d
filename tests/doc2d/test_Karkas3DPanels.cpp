/*
 * Checks how panel blocks drawn in 2D become 3D panels made of prisms, and how those panels are
 * measured, turned and picked. A test builds a block with an outline, hands it to a model through
 * AddPanelM or LoadModelObl, and compares the prisms, arc records, placement and distances with
 * figures worked out by hand. Other tests call the block functions directly, some of them a second
 * time through PanelFrameServices to see that both ways agree. The drawing state, the sum matrix
 * and the random generator are global, so the fixture resets them before each test. Blocks are
 * owned by the test or its layer, and panels refer back to them by plain pointers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "Doc2DTestSupport.h"
#include "doc2d/Karkas3D.h"
#include "draw2d/PanelFrame3D.h"
#include "platform/Random.h"

namespace {

using namespace orv;
using namespace orv::karkas3d;
using orv::test::TDoc2DTest;
constexpr double Pi = std::numbers::pi;
const TPColor PanelColor{0x00AA00, false};

class TFramePanels : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    // Both globals must start from a known value: the state carries the drawing method and current
    // arc list between calls, and a matrix left over from another test would shift the coordinates
    // filled here.
    KarkasState() = TKarkasState{};
    SumMatrix().LoadOneMatrix();
    GlobalRandom().SetSeed(777);
  }
  void TearDown() override {
    KarkasState() = TKarkasState{};
    TDoc2DTest::TearDown();
  }

  // A panel block of the type with the closed outline drawn in its contour
  // layer.
  static std::unique_ptr<TBlockM> Block(int32_t type, Pnt3 p, const std::vector<Pnt>& outline, double Z = 16) {
    auto b = std::make_unique<TBlockM>(type, PanelColor);
    b->p = p;
    b->Z = Z;
    TOblBufer* layer = b->KonturLayer();
    // Drawing is suppressed while the outline is stored, and the guard puts the flag back when the
    // helper returns.
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    // The index wraps, so the last corner joins the first and the contour is closed. An empty
    // outline or a missing layer adds no lines, which the tests with type 0 blocks rely on.
    for (size_t i = 0; layer && i < outline.size(); ++i)
      NewLin(layer, PanelColor, 1, 0, 0, 0, LIN::Of(outline[i], outline[(i + 1) % outline.size()]));
    return b;
  }
  static std::vector<Pnt> Rect(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  }
};

void ExpectPoint(const ZPoint3D& p, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
  EXPECT_NEAR(p.z, z, eps);
}

// Adds up the faces of all prisms in the panel. When sides is given it is zeroed first, then
// counts the faces marked tpBok, so the caller need not clear it.
int32_t FaceCount(const TPanel3D& p, int32_t* sides = nullptr) {
  int32_t n = 0;
  if (sides) *sides = 0;
  for (int32_t i = 0; i < p.Count(); ++i)
    for (int32_t f = 0; f < p.Items(i).Count(); ++f) {
      ++n;
      if (sides && p.Items(i).Items(f).Poverhn == tpBok) ++*sides;
    }
  return n;
}

TEST_F(TFramePanels, ARectangleGivesOnePrismOfSixFacesAndTheLFourPrisms) {
  auto rect = Block(3, {0, 0, 0}, Rect(0, 0, 600, 400));
  rect->fix = 0.3;
  TModel3D model(1, "m");
  TPanel3D& p = model.AddPanelM(rect.get());
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.Items(0).Count(), 6);
  EXPECT_EQ(p.TipPan, 3);
  // Normal (0, 0, 1) turned by FiZ = fix.
  ExpectPoint(p.GetNormal(), 0, 0, 1);
  // fiy tilts the normal in the x-z plane: (0, 0, 1) becomes (sin 0.5, 0, cos 0.5). The turn by
  // fix above ran about the normal itself and so left it unchanged.
  rect->fiy = 0.5;
  TPanel3D& q = model.AddPanelM(rect.get());
  const ZPoint3D n = q.GetNormal();
  ExpectPoint(n, std::sin(0.5), 0, std::cos(0.5));

  // Six corners cut into 6 - 2 = 4 triangles, one prism each. The faces are 4 tops, 4 bottoms and
  // 6 sides, 14 in all, so the cuts between neighbouring triangles must not produce side faces.
  auto l = Block(3, {0, 0, 0}, {{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 50}, {0, 50}});
  TPanel3D& lp = model.AddPanelM(l.get());
  EXPECT_EQ(lp.Count(), 4);
  int32_t sides = 0;
  EXPECT_EQ(FaceCount(lp, &sides), 14);
  EXPECT_EQ(sides, 6);
  EXPECT_EQ(model.Count(), 3);
}

TEST_F(TFramePanels, TheFramePanelTakesTheBlockInFrameAxes) {
  auto b2 = Block(2, {10, 20, 30}, Rect(0, 0, 100, 50));
  // Three different angles show where each one goes: fix becomes FiZ, fiy stays FiY, and fiz
  // becomes FiX with its sign changed. The position likewise swaps its first and last coordinates,
  // (10, 20, 30) giving X 30, Y 20, Z 10.
  b2->fix = 0.1, b2->fiy = 0.2, b2->fiz = 0.3;
  b2->NomerPanel = 7;
  b2->NomPlastika = 3;
  // A hidden block added directly still gives a panel, with Visible false. LoadModelObl, tested
  // further down, leaves such a block out altogether.
  b2->TmpNotWidim = true;
  TModel3D model(1, "");
  const TPanel3D& p = model.AddPanelM(b2.get());
  EXPECT_EQ(p.X, 30);
  EXPECT_EQ(p.Y, 20);
  EXPECT_EQ(p.Z, 10);
  EXPECT_EQ(p.FiX, -0.3);
  EXPECT_EQ(p.FiY, 0.2);
  EXPECT_EQ(p.FiZ, 0.1);
  EXPECT_EQ(p.TipPan, 2);
  EXPECT_EQ(p.NomPan, 7);
  EXPECT_EQ(p.NomPlastika, 3);
  EXPECT_EQ(p.NomKr, -1);
  EXPECT_FALSE(p.Visible);
  EXPECT_EQ(p.Color, PanelColor);
  EXPECT_EQ(p.AdrBlockM, b2.get());

  auto b1 = Block(1, {100, 200, 300}, Rect(0, 0, 100, 50));
  const TPanel3D& q = model.AddPanelM(b1.get());
  EXPECT_EQ(q.X, 300);
  EXPECT_EQ(q.Y, 200);
  EXPECT_EQ(q.Z, 100);
  EXPECT_EQ(q.TipPan, 1);
  EXPECT_TRUE(q.Visible);

  // Types 4 to 9 fall into the three families; type 0 into none.
  const int32_t expected[10] = {0, 1, 2, 3, 3, 2, 1, 3, 2, 1};
  for (int32_t t = 0; t <= 9; ++t)
    EXPECT_EQ(TipPanOf(t), expected[t]) << t;

  TOblBufer output(5);
  // With an output layer set, the panel takes colour 0 in place of the block's own colour.
  model.OblViwoda = &output;
  EXPECT_EQ(model.AddPanelM(b1.get()).Color.Color, 0u);
}

TEST_F(TFramePanels, ARoundHoleGivesOneCircleRecordOfThePanelThickness) {
  auto b = Block(3, {0, 100, 200}, Rect(0, 0, 600, 400), 18);
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    NewOkr(b->KonturLayer(), PanelColor, 1, 0, OKR{300, 250, 20});
  }
  TModel3D model(1, "");
  const TPanel3D& p = model.AddPanelM(b.get());
  ASSERT_EQ(p.SpParDug->Count(), 1);
  // The record keeps the circle's centre in the panel's own frame: 300 - 200 = 100 across and 250
  // - 100 = 150 up, with H equal to the block thickness of 18.
  const TParDugi& r = p.SpParDug->Items(0);
  EXPECT_EQ(r.Tip, ekOkr);
  EXPECT_EQ(r.H, 18);
  EXPECT_EQ(r.NomDug, 0);
  // Type 3: shifted by (p.z, p.y), like the prisms.
  ExpectPoint(r.PC, 100, 150, 0);
  EXPECT_GT(p.Count(), 1); // the ring is cut into triangles
  EXPECT_EQ(p.GetCountDug(), 1);
  // Side faces that come from the hole carry the tip ekOkr, which tells them from the straight
  // sides of the outline and lets the chords be counted.
  int32_t circleSides = 0;
  for (int32_t i = 0; i < p.Count(); ++i)
    for (int32_t f = 0; f < p.Items(i).Count(); ++f)
      if (p.Items(i).Items(f).Poverhn == tpBok && p.Items(i).Items(f).Tip == ekOkr) ++circleSides;
  EXPECT_EQ(circleSides, 15); // radius 20: 15 chords, one side each
  // The current arc list is used while a panel is being built and must be null again afterwards,
  // or later work would refer to this panel's list.
  EXPECT_EQ(KarkasState().TekSpParDug, nullptr);
}

TEST_F(TFramePanels, OnlyOutlineElementsOfLineTypesOneAndEightCountAndBrokenOnesAreDropped) {
  auto b = Block(3, {0, 0, 0}, Rect(0, 0, 100, 100));
  TOblBufer* layer = b->KonturLayer();
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    NewLin(layer, PanelColor, 2, 0, 0, 0, LIN{0, 0, 100, 100}); // a hidden line
    NewOkr(layer, PanelColor, 4, 0, OKR{50, 50, 10});           // a circle of another type
  }
  // These lines are put into the layer directly, with a NaN and an infinite coordinate. The panel
  // must still come out as the plain rectangle of one prism and six faces.
  layer->Add(std::make_unique<TLin>(PanelColor, 1, 0, 0, 0, LIN{NAN, 0, 50, 50}));
  layer->Add(std::make_unique<TLin>(PanelColor, 1, 0, 0, 0, LIN{0, 0, INFINITY, 50}));
  TModel3D model(1, "");
  const TPanel3D& p = model.AddPanelM(b.get());
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.Items(0).Count(), 6);
  EXPECT_EQ(p.SpParDug->Count(), 0);

  // A block without an outline is accepted and gives a panel with no prisms.
  auto empty = std::make_unique<TBlockM>(3, PanelColor);
  empty->p = {1, 2, 3};
  EXPECT_EQ(model.AddPanelM(empty.get()).Count(), 0);
}

TEST_F(TFramePanels, AnglesAndOffsetsBetweenPanels) {
  auto side = Block(1, {0, 0, 0}, Rect(0, 0, 100, 50));
  auto back = Block(2, {0, 0, 0}, Rect(0, 0, 100, 50));
  auto shelf1 = Block(3, {0, 0, 0}, Rect(0, 0, 100, 50));
  auto shelf2 = Block(3, {50, 0, 0}, Rect(0, 0, 100, 50));
  auto turned = Block(3, {50, 0, 0}, Rect(0, 0, 100, 50));
  // Turned half round about y, this shelf extends from z 50 back to z 34, so its offset from
  // shelf1 is 50 - 16 = 34 where the unturned shelf2 gives 50.
  turned->fiy = Pi;
  side->NomerPanel = 1, back->NomerPanel = 2, shelf1->NomerPanel = 3, shelf2->NomerPanel = 4, turned->NomerPanel = 5;
  TModel3D model(1, "");
  for (TBlockM* b : {side.get(), back.get(), shelf1.get(), shelf2.get(), turned.get()})
    model.AddPanelM(b);
  EXPECT_NEAR(model.GetAngleFromPanels(1, 2), Pi / 2, 1e-12);
  // -1e20 is the answer when no offset exists, either because the panels are not parallel or
  // because a number is not in the model. The angle for an unknown number is 0, the same as for
  // parallel panels, so the angle alone cannot show that a panel is missing.
  EXPECT_EQ(model.GetSmeschenie(1, 2), -1e20);
  EXPECT_EQ(model.GetAngleFromPanels(1, 99), 0);
  EXPECT_EQ(model.GetSmeschenie(99, 1), -1e20);
  EXPECT_EQ(model.GetAngleFromPanels(3, 4), 0);
  EXPECT_NEAR(model.GetSmeschenie(3, 4), 50, 1e-9);
  EXPECT_NEAR(model.GetAngleFromPanels(3, 5), Pi, 1e-6);
  EXPECT_NEAR(model.GetSmeschenie(3, 5), 50 - 16, 1e-6);

  double sm = 0;
  bool same = true;
  // Face 2 of panel 3 lies at z 16 and face 1 of panel 4 at z 50, which gives 34 with a minus
  // sign. Between the two first faces the result is plus 50 and the flag is true.
  model.GetSmeschenie1(3, 4, 2, 1, sm, same); // from the far face of 3
  EXPECT_NEAR(sm, -(50 - 16), 1e-9);
  EXPECT_FALSE(same);
  model.GetSmeschenie1(3, 4, 1, 1, sm, same);
  EXPECT_NEAR(sm, 50, 1e-9);
  EXPECT_TRUE(same);
  model.GetSmeschenie1(1, 2, 1, 1, sm, same);
  EXPECT_EQ(sm, -1e20);
  EXPECT_FALSE(same);
}

TEST_F(TFramePanels, PanelsAreFoundOneBeforeTheOtherAlongAnAxis) {
  auto a = Block(3, {0, 0, 0}, Rect(0, 0, 100, 50));
  auto b = Block(3, {40, 0, 0}, Rect(0, 0, 100, 50));
  a->NomerPanel = 1, b->NomerPanel = 2;
  TModel3D model(1, "");
  KarkasState().MetodDraw = mdKarkasLine;
  for (TBlockM* k : {a.get(), b.get()}) {
    // The prisms are built in the panel's own frame; they are filled under
    // its placement.
    TPanel3D& p = model.AddPanelM(k);
    TMatrixScope scope;
    // Filling uses the current sum matrix, so the panel's placement has to be set first. It puts
    // the second panel at z 40 to 56, and the model's extents then reach 40 + 16 = 56.
    SumMatrix().M44 = p.GetMatrixPaneli();
    for (int32_t i = 0; i < p.Count(); ++i)
      p.Items(i).ZapolniSpLine3D();
  }
  model.GetGabarit();
  EXPECT_NEAR(model.Gabarit.p1.z, 0, 1e-9);
  EXPECT_NEAR(model.Gabarit.p2.z, 56, 1e-9);
  // The outputs start with values the call should not return, so a result that was never written
  // would show up.
  int32_t where = 9;
  double dist = 0;
  LIN l{1, 1, 1, 1};
  // Panel 1 ends at z 16 and panel 2 starts at z 40, a gap of 24. Swapping the numbers changes the
  // sign of where but leaves the distance positive.
  model.GdePanelPeredZad(1, 2, 1, where, dist, l);
  EXPECT_EQ(where, 1);
  EXPECT_NEAR(dist, 40 - 16, 1e-9);
  EXPECT_EQ(l.xl1, 0); // parallel faces meet nowhere
  EXPECT_EQ(l.xl2, 0);
  model.GdePanelPeredZad(2, 1, 1, where, dist, l);
  EXPECT_EQ(where, -1);
  EXPECT_NEAR(dist, 40 - 16, 1e-9);
  // Number 3 is not in the model, so both the side and the distance come back as 0.
  model.GdePanelPeredZad(1, 3, 1, where, dist, l);
  EXPECT_EQ(where, 0);
  EXPECT_EQ(dist, 0);
}

TEST_F(TFramePanels, TheTurnOfABlockIsReadSquareOrNot) {
  auto b = Block(3, {0, 0, 0}, Rect(0, 0, 600, 400));
  b->X = 600, b->Y = 400, b->Z = 16;
  // This becomes FiX = pi/2, which takes (x, y, z) to (x, -z, y). The 16 of thickness then runs
  // from y -16 to 0, so the lowest corner is (0, -16, 0) and the type 3 panel lies like a type 2.
  b->fiz = -Pi / 2;
  const bool flags[3] = {false, true, false};
  for (int32_t view = 0; view < 3; ++view) {
    int32_t tip = 0;
    // The flag goes in as the opposite of the expected answer, so the function has to write it in
    // each view.
    bool flag = !flags[view];
    ZPoint3D corner{9, 9, 9};
    ASSERT_TRUE(GetRotatedBlockTip(view, *b, tip, flag, corner)) << view;
    EXPECT_EQ(tip, 2);
    EXPECT_EQ(flag, flags[view]) << view;
    ExpectPoint(corner, 0, -16, 0);
  }
  // A turn of 3pi/2 given as -pi/2 in a frame angle is square too.
  b->fiz = Pi / 2;
  int32_t tip = 0;
  bool flag = true;
  ZPoint3D corner;
  EXPECT_TRUE(GetRotatedBlockTip(1, *b, tip, flag, corner));
  EXPECT_EQ(tip, 2);
  EXPECT_FALSE(flag); // view 1 turns the face over at FiX pi/2 or pi only

  // An eighth of a turn fits none of the three families. The call returns false and gives the
  // block's own type and a cleared flag, but leaves the corner as the caller set it.
  b->fiz = Pi / 4;
  corner = {9, 9, 9};
  flag = true;
  EXPECT_FALSE(GetRotatedBlockTip(1, *b, tip, flag, corner));
  EXPECT_EQ(tip, 3);
  EXPECT_FALSE(flag);
  ExpectPoint(corner, 9, 9, 9);

  // Through the registered services the answer is the same.
  b->fiz = -Pi / 2;
  // The service returns the corner as a Pnt3 whose xp, yp and zp hold x, y and z in that order,
  // without the swap used for a block's position.
  Pnt3 c{};
  EXPECT_TRUE(PanelFrameServices().GetRotatedBlockTip(1, *b, tip, flag, c));
  EXPECT_EQ(tip, 2);
  EXPECT_TRUE(flag);
  EXPECT_NEAR(c.yp, -16, 1e-9);

  // A block outside the families is not a failure: the result is true with type 0 and the flag
  // cleared.
  auto none = Block(0, {0, 0, 0}, {});
  flag = true;
  EXPECT_TRUE(GetRotatedBlockTip(0, *none, tip, flag, corner));
  EXPECT_EQ(tip, 0);
  EXPECT_FALSE(flag);
}

TEST_F(TFramePanels, ABlockTurnedInAViewKeepsItsPlacementInBlockAxes) {
  auto b = Block(3, {0, 100, 200}, Rect(0, 0, 60, 40));
  // In view 0 the plane is frame x and y, where the block stands at (200, 100). A quarter turn
  // about the origin takes it to (-100, 200), which goes back into zp and yp.
  RotateBlockInView(0, *b, {0, 0}, 0, 0, Pi / 2);
  EXPECT_NEAR(b->p.xp, 0, 1e-9);
  EXPECT_NEAR(b->p.yp, 200, 1e-9);
  EXPECT_NEAR(b->p.zp, -100, 1e-9);
  EXPECT_NEAR(b->fix, Pi / 2, 1e-9);
  EXPECT_EQ(b->fiy, 0);
  EXPECT_EQ(b->fiz, 0);

  // A coordinate as small as 1e-7 must come back as exactly 0. With a zero angle the centre (3, 4)
  // cancels out and the rest of the placement stays.
  auto c = Block(3, {1e-7, 5, 6}, Rect(0, 0, 60, 40));
  c->fiy = 0.25;
  RotateBlockInView(1, *c, {3, 4}, 0, 0, 0);
  EXPECT_EQ(c->p.xp, 0);
  EXPECT_NEAR(c->p.yp, 5, 1e-9);
  EXPECT_NEAR(c->p.zp, 6, 1e-9);
  EXPECT_NEAR(c->fiy, 0.25, 1e-9);
  EXPECT_EQ(c->fix, 0);

  // The shifts by view.
  struct TCase {
    int32_t View;
    double dx, dy, dz;
  };
  // The shift (1, 2) is given in the axes of the view: view 0 adds it to zp and yp, view 1 to xp
  // and yp, and view 2 adds 1 to zp and takes 2 from xp.
  for (TCase t : {TCase{0, 0, 2, 1}, TCase{1, 1, 2, 0}, TCase{2, -2, 0, 1}}) {
    auto d = Block(3, {10, 20, 30}, Rect(0, 0, 60, 40));
    RotateBlockInView(t.View, *d, {0, 0}, 1, 2, 0);
    EXPECT_NEAR(d->p.xp, 10 + t.dx, 1e-9) << t.View;
    EXPECT_NEAR(d->p.yp, 20 + t.dy, 1e-9) << t.View;
    EXPECT_NEAR(d->p.zp, 30 + t.dz, 1e-9) << t.View;
  }
}

TEST_F(TFramePanels, FacingPointsAndPickedPointsInFrameAxes) {
  auto b = Block(2, {50, 700, 16}, Rect(0, 0, 600, 400));
  // The block stands at (16, 700, 50) in frame axes, and a type 2 panel has its thickness along y,
  // so 18 moves the point to y 718.
  ExpectPoint(GetPlastikPoint3D(*b, 18), 16, 718, 50);
  ExpectPoint(GetPlastikPoint3D(*b, 0), 16, 700, 50);
  const Pnt3 viaServices = PanelFrameServices().GetPlastikPoint3D(*b, 18);
  EXPECT_NEAR(viaServices.xp, 16, 1e-9);
  EXPECT_NEAR(viaServices.yp, 718, 1e-9);
  EXPECT_NEAR(viaServices.zp, 50, 1e-9);

  auto flat = Block(3, {0, 0, 0}, Rect(0, 0, 600, 400));
  ZPoint3D q;
  BlockPointTo3D(*flat, {10, 20}, q, 5);
  ExpectPoint(q, 10, 20, 5);
  auto shifted = Block(3, {3, 20, 100}, Rect(0, 0, 600, 400));
  // The picked point is already in view coordinates, so the block's own x 100 and y 20 are not
  // added again; the block supplies just the depth of 3.
  BlockPointTo3D(*shifted, {110, 30}, q, 0);
  ExpectPoint(q, 110, 30, 3);

  auto none = Block(0, {0, 0, 0}, {});
  // With a type 0 block the output point is left untouched, so callers must give it a value
  // beforehand.
  q = {7, 8, 9};
  BlockPointTo3D(*none, {10, 20}, q, 5);
  ExpectPoint(q, 7, 8, 9);
}

TEST_F(TFramePanels, AHoleBlockStandsOnThePanelAtThePickedPoint) {
  auto b = Block(3, {0, 0, 0}, Rect(0, 0, 600, 400));
  std::unique_ptr<TBlockM> hole;
  // Size 8 gives radius 4 and 12 is the depth. The circle's centre is (16, 50), and the hole
  // block's position is that centre less the radius, 16 - 4 = 12 and 50 - 4 = 46, with the picked
  // x of 100 as zp.
  CreateHoleBlock(*b, {100, 50}, hole, 8, 12, 0, 16);
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->Tip, 1);
  EXPECT_EQ(hole->ColorEl, PanelColor);
  EXPECT_NEAR(hole->p.xp, 12, 1e-9);
  EXPECT_NEAR(hole->p.yp, 46, 1e-9);
  EXPECT_NEAR(hole->p.zp, 100, 1e-9);
  EXPECT_EQ(hole->Z, 12);
  EXPECT_EQ(hole->fix, 0);
  TOblBufer* layer = hole->KonturLayer();
  ASSERT_EQ(layer->Count(), 1);
  ASSERT_EQ(layer->Items(0)->nom, KindOkr);
  const OKR& o = static_cast<TOkr*>(layer->Items(0))->TOk;
  EXPECT_NEAR(o.XOC, 16, 1e-9);
  EXPECT_NEAR(o.YOC, 50, 1e-9);
  EXPECT_EQ(o.RO, 4);
  EXPECT_EQ(layer->Items(0)->tipl, 1);

  auto none = Block(0, {0, 0, 0}, {});
  // hole still owns the block made above, so the null afterwards shows that a refused call clears
  // the pointer.
  PanelFrameServices().CreateHoleBlock(*none, {1, 1}, hole, 8, 12, 0, 0);
  EXPECT_FALSE(hole);
}

TEST_F(TFramePanels, ALayerLoadsItsPanelsWithTheirFacingsAndSkipsHiddenOnes) {
  TOblBufer layer(ScratchLayerNumber);
  auto shown = Block(3, {0, 0, 0}, Rect(0, 0, 100, 50));
  shown->NomerPanel = 1;
  shown->NomPlastika = 4;
  auto facing = std::make_unique<TPlastik>(true);
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    for (const LIN& l : {LIN{0, 0, 100, 0}, LIN{100, 0, 100, 50}, LIN{100, 50, 0, 50}, LIN{0, 50, 0, 0}})
      NewLin(facing->OB.get(), PanelColor, 1, 0, 0, 0, l);
  }
  shown->AddNewPL(std::move(facing), "W");
  // The plain pointer is taken before the block moves into the layer, because shown is empty after
  // that. The layer keeps the block alive for the checks below.
  TBlockM* shownBlock = shown.get();
  auto hidden = Block(3, {0, 0, 0}, Rect(0, 0, 100, 50));
  hidden->NomerPanel = 2;
  hidden->TmpNotWidim = true;
  auto group = std::make_unique<TBlock>(PanelColor, "group", false);
  auto inner = Block(1, {0, 0, 0}, Rect(0, 0, 100, 50));
  inner->NomerPanel = 3;
  group->Structur->Add(std::move(inner));
  layer.Add(std::move(shown));
  layer.Add(std::move(hidden));
  layer.Add(std::move(group));

  TModel3D model(1, "");
  model.LoadModelObl(&layer);
  // The visible block, its facing and the block inside the group make three panels; the hidden
  // block gives none.
  ASSERT_EQ(model.Count(), 3);
  EXPECT_EQ(model.Items(0).NomPan, 1);
  EXPECT_EQ(model.Items(0).NomPlastika, -1); // the block's facing number is reset first
  EXPECT_EQ(shownBlock->NomPlastika, -1);
  EXPECT_EQ(model.Items(1).NomPlastika, 0); // its facing
  EXPECT_EQ(model.Items(1).AdrParentPanel, shownBlock);
  EXPECT_EQ(model.Items(1).Count(), 1);
  EXPECT_EQ(model.Items(2).NomPan, 3); // from inside the group
  EXPECT_EQ(model.Items(2).TipPan, 1);

  // Loading an empty layer neither adds panels nor clears those already in the model.
  TOblBufer empty(ScratchLayerNumber);
  model.LoadModelObl(&empty);
  EXPECT_EQ(model.Count(), 3);
}

} // namespace
