/*
 * Checks the 3D scene from loaded panels to the lines and circles it draws. Scene tests put panel
 * blocks into a document layer, load them as a model, draw, and then read the result from each
 * panel's inner layer. The scene fills the edges, hides what lies behind other faces and draws
 * what the model's method keeps. The FrameFaces tests leave the scene out and give hand-made faces
 * to HideLinePoligon and PrsPoligon. The scene, view matrix and drawing state are global, and
 * models point at blocks owned by the document, so blocks must exist before loading and outlive
 * the model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Doc2DTestSupport.h"
#include "doc2d/Karkas3D.Scene.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include "platform/Random.h"

namespace {

using namespace orv;
using namespace orv::karkas3d;
using orv::test::SameLine;
using orv::test::TDoc2DTest;
const TPColor PanelColor{0x00AA00, false};

// A panel block whose inner layer raises once armed.
class TRaisingBlock : public TBlockM {
public:
  TRaisingBlock() : TBlockM(3, PanelColor) {}
  // Starts false so that the block can be loaded and drawn normally before a test makes it fail.
  bool Armed = false;
  TOblBufer* InnerLayer() override {
    if (Armed) throw std::runtime_error("inner layer");
    return TBlockM::InnerLayer();
  }
};

class TFrameScene : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    KarkasState() = TKarkasState{};
    SumMatrix().LoadOneMatrix();
    ViewMatrix() = IdentityMatrix();
    GlobalRandom().SetSeed(4242);
    // The scene is made anew for each test, so models, visibility and selection do not carry over.
    FreeScena();
    CreateScena();
    Doc = std::make_unique<TOblOkn>("", 1);
    Layer = Doc->Items(1)->Items(1);
  }
  void TearDown() override {
    // The models go first because their panels hold plain pointers to blocks that the document
    // owns.
    Scena()->AllClear();
    Doc.reset();
    KarkasState() = TKarkasState{};
    TDoc2DTest::TearDown();
  }

  // A frontal panel (type 3) at frame depth z with the outline in frame x
  // and y, 16 thick, put into the document's layer.
  TBlockM* Panel(double x1, double y1, double x2, double y2, double z, int32_t number = 1,
                 std::unique_ptr<TBlockM> b = nullptr) {
    // A caller may pass its own block, as the raising test does; otherwise a plain type 3 block is
    // made.
    if (!b) b = std::make_unique<TBlockM>(3, PanelColor);
    // A block's first coordinate is the depth in the frame, so z goes there and the outline stays
    // at its own x and y.
    b->p = {z, 0, 0};
    b->Z = 16;
    b->NomerPanel = number;
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    TOblBufer* kontur = b->KonturLayer();
    const Pnt c[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int i = 0; i < 4; ++i)
      NewLin(kontur, PanelColor, 1, 0, 0, 0, LIN::Of(c[i], c[(i + 1) % 4]));
    // The layer takes ownership, and the returned pointer stays valid as long as the document
    // does.
    return static_cast<TBlockM*>(Layer->Add(std::move(b)));
  }
  static void Hole(TBlockM* b, double x, double y, double r) {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    NewOkr(b->KonturLayer(), PanelColor, 1, 0, OKR{x, y, r});
  }
  // The document loaded as the scene's one model.
  TModel3D& Load(TMetodDraw method) {
    // Panels have to be in the document before this call, since the model reads them once here.
    // The returned reference belongs to the scene and ends with AllClear.
    auto m = std::make_unique<TModel3D>(0, "m");
    m->LoadModel();
    m->MetodDrawModel = method;
    return Scena()->Add(std::move(m));
  }

  std::unique_ptr<TOblOkn> Doc;
  TOblBufer* Layer = nullptr;
};

// Collects the straight lines in drawing order. A null layer gives an empty list, so callers can
// pass a panel's inner layer unchecked.
std::vector<TLin*> Lines(const TOblBufer* l) {
  std::vector<TLin*> out;
  for (int32_t i = 0; l && i < l->Count(); ++i)
    if (l->Items(i)->nom == KindLin) out.push_back(static_cast<TLin*>(l->Items(i)));
  return out;
}

std::vector<TOkr*> Circles(const TOblBufer* l) {
  std::vector<TOkr*> out;
  for (int32_t i = 0; l && i < l->Count(); ++i)
    if (l->Items(i)->nom == KindOkr) out.push_back(static_cast<TOkr*>(l->Items(i)));
  return out;
}

int32_t CountOf(const TOblBufer* l, int32_t tipl) {
  int32_t n = 0;
  for (TLin* e : Lines(l))
    n += e->tipl == tipl;
  return n;
}

// The line of the layer equal to s (either direction); null when none.
TLin* Find(const TOblBufer* l, const LIN& s) {
  // Direction is ignored, and so are line type and colour, which callers check on the line they
  // get back.
  for (TLin* e : Lines(l))
    if (SameLine(e->Tli, s)) return e;
  return nullptr;
}

TEST_F(TFrameScene, TheSceneIsMadeAtStartUpWithItsInitialValues) {
  ASSERT_NE(Scena(), nullptr);
  const TScena& s = *Scena();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_TRUE(s.Visible);
  EXPECT_FALSE(s.FSelect);
  for (double v : {s.X, s.Y, s.Z, s.FiX, s.FiY, s.FiZ})
    EXPECT_EQ(v, 0);
  const TKarkasScene& c = TScena::Settings();
  EXPECT_EQ(c.TipLinVidim, 1);
  EXPECT_EQ(c.TipLinNeVidim, 2);
  EXPECT_EQ(c.ColorNeVidim.Color, 0xC0C0C0u);
  EXPECT_FALSE(c.ColorNeVidim.PoSloy);
  EXPECT_EQ(c.ColorSelect.Color, 0u);
  EXPECT_EQ(c.KudaDraw, kdPanelObl);
  EXPECT_FALSE(c.TpPanelDraw);
  // Another start-up keeps the scene and what it holds.
  Scena()->Add(std::make_unique<TModel3D>(1, "kept"));
  // Start-up can run more than once, so it must not replace a scene that already exists.
  StartUpDoc2D();
  EXPECT_EQ(Scena()->Count(), 1);
}

TEST_F(TFrameScene, OnePanelUnderEachMethod) {
  TBlockM* b = Panel(0, 0, 600, 400, 0);
  struct TCase {
    TMetodDraw Method;
    int32_t Visible, Hidden;
  };
  // A box has 12 edges, but the four along the view direction shrink to points, which leaves 4
  // front and 4 back edges. Hiding drops the back ones, the dashed method draws them as hidden
  // lines, the frame method shows all 8 as visible, and the all-dashed method shows all 8 as
  // hidden.
  for (const TCase& c :
       {TCase{mdHideLine, 4, 0}, TCase{mdShtrihLine, 4, 4}, TCase{mdKarkasLine, 8, 0}, TCase{mdVseStrih, 0, 8}}) {
    SCOPED_TRACE(static_cast<int>(c.Method));
    Scena()->AllClear();
    Load(c.Method);
    Scena()->Draw();
    const TOblBufer* l = b->InnerLayer();
    // The counts are exact although the same block is drawn four times, so each draw must replace
    // the lines of the one before.
    EXPECT_EQ(static_cast<int32_t>(Lines(l).size()), c.Visible + c.Hidden);
    EXPECT_EQ(CountOf(l, 1), c.Visible);
    EXPECT_EQ(CountOf(l, 2), c.Hidden);
    if (c.Method == mdShtrihLine) {
      // The hidden lines come first, in their own colour.
      for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(l->Items(i)->tipl, 2);
        EXPECT_EQ(l->Items(i)->ColorEl.Color, 0xC0C0C0u);
      }
    }
    for (const LIN& s : {LIN{0, 0, 600, 0}, LIN{600, 0, 600, 400}, LIN{600, 400, 0, 400}, LIN{0, 400, 0, 0}})
      EXPECT_NE(Find(l, s), nullptr);
  }
}

TEST_F(TFrameScene, PickingFindsTheNearestFrontEdgeAndNothingInAnInvisibleScene) {
  Panel(0, 0, 600, 400, 0);
  Load(mdHideLine);
  Scena()->Draw();
  // The outputs start with wrong values, 5 for both indices and tpBok for the surface, so the pick
  // has to set them.
  int32_t m = 5, p = 5;
  ZLine3D line;
  ZPoint3D at;
  TTipPoverhn surface = tpBok;
  // The point lies 10 below the bottom edge. The front and back edges coincide on screen, and the
  // one at z 16 must win over z 0; the returned point is the pick projected onto it, (300, 0, 16).
  Scena()->GetObject3D({300, -10}, m, p, line, at, surface);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(surface, tpNiz);
  EXPECT_NEAR(line.p1.y, 0, 1e-9);
  EXPECT_NEAR(line.p2.y, 0, 1e-9);
  EXPECT_NEAR(line.p1.z, 16, 1e-9);
  EXPECT_NEAR(line.p2.z, 16, 1e-9);
  EXPECT_NEAR(at.x, 300, 1e-9);
  EXPECT_NEAR(at.y, 0, 1e-9);
  EXPECT_NEAR(at.z, 16, 1e-9);

  Scena()->Visible = false;
  // The variables still hold the successful pick, so this also shows that a failed pick clears the
  // line and sets both indices to -1.
  Scena()->GetObject3D({300, -10}, m, p, line, at, surface);
  EXPECT_EQ(m, -1);
  EXPECT_EQ(p, -1);
  EXPECT_EQ(line.TipL, 0);
  for (double v : {line.p1.x, line.p1.y, line.p1.z, line.p2.x, line.p2.y, line.p2.z})
    EXPECT_EQ(v, 0);
}

// Two panels that overlap in view: A is a square at depth 50 to 66, and B lies at depth 0 to 16,
// wider than A but lower. A therefore covers the middle of B, from x 0 to 100.
class TFrameHiding : public TFrameScene {
protected:
  void SetUp() override {
    TFrameScene::SetUp();
    A = Panel(0, 0, 100, 100, 50, 1);
    B = Panel(-50, 20, 150, 80, 0, 2);
  }
  TBlockM* A = nullptr;
  TBlockM* B = nullptr;
};

TEST_F(TFrameHiding, APanelInFrontCutsTheLinesBehindIt) {
  Load(mdHideLine);
  Scena()->Draw();
  const TOblBufer* b = B->InnerLayer();
  // Each of B's two long edges is cut into a left and a right piece, 4 lines, and its two upright
  // edges lie outside A and stay whole, which makes 6.
  EXPECT_EQ(Lines(b).size(), 6u);
  for (const LIN& s : {LIN{-50, 20, 0, 20}, LIN{100, 20, 150, 20}, LIN{-50, 80, 0, 80}, LIN{100, 80, 150, 80},
                       LIN{-50, 20, -50, 80}, LIN{150, 20, 150, 80}})
    EXPECT_NE(Find(b, s), nullptr);
  EXPECT_EQ(Find(b, LIN{0, 20, 100, 20}), nullptr);
  const TOblBufer* a = A->InnerLayer();
  EXPECT_EQ(Lines(a).size(), 4u);
  for (const LIN& s : {LIN{0, 0, 100, 0}, LIN{100, 0, 100, 100}, LIN{100, 100, 0, 100}, LIN{0, 100, 0, 0}})
    EXPECT_NE(Find(a, s), nullptr);
}

TEST_F(TFrameHiding, DashedMethodKeepsTheHiddenPiecesInTheHiddenLineType) {
  Load(mdShtrihLine);
  Scena()->Draw();
  const TOblBufer* b = B->InnerLayer();
  // The middle pieces that the hiding method drops are kept here, in the hidden line type and
  // colour.
  for (const LIN& s : {LIN{0, 20, 100, 20}, LIN{0, 80, 100, 80}}) {
    TLin* e = Find(b, s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipl, 2);
    EXPECT_EQ(e->ColorEl.Color, 0xC0C0C0u);
  }
  for (const LIN& s : {LIN{-50, 20, 0, 20}, LIN{100, 80, 150, 80}}) {
    TLin* e = Find(b, s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipl, 1);
  }
  // The scene's hidden line type is used for every hidden piece.
  Scena()->SetTipLin(1, 3);
  // The line types are applied while drawing, so the new hidden type shows after another Draw
  // without loading the model again.
  Scena()->Draw();
  TLin* e = Find(B->InnerLayer(), LIN{0, 20, 100, 20});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->tipl, 3);
  EXPECT_EQ(Find(B->InnerLayer(), LIN{-50, 20, 0, 20})->tipl, 1);
}

TEST_F(TFrameHiding, HidingChangesNothingUnderTheFrameAndAllDashedMethods) {
  for (TMetodDraw method : {mdKarkasLine, mdVseStrih}) {
    SCOPED_TRACE(static_cast<int>(method));
    Scena()->AllClear();
    TModel3D& m = Load(method);
    Scena()->ZapolniSpLine3D();
    // Copies the lines of every face by value, in a fixed order, so the lists from before and
    // after can be compared index by index.
    auto snapshot = [&] {
      std::vector<ZLine3D> out;
      for (int32_t p = 0; p < m.Count(); ++p)
        for (int32_t r = 0; r < m.Items(p).Count(); ++r)
          for (int32_t f = 0; f < m.Items(p).Items(r).Count(); ++f) {
            const TSpLine3D& s = m.Items(p).Items(r).Items(f).SpLine3D;
            for (int32_t i = 0; i < s.Count(); ++i)
              out.push_back(s.Items(i).L3D);
          }
      return out;
    };
    const auto before = snapshot();
    // Hiding is called both on the scene and on the model, since either can be the entry point and
    // both must leave the lines alone under these methods.
    Scena()->HideLine();
    m.HideLine();
    const auto after = snapshot();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].TipL, after[i].TipL);
      EXPECT_EQ(before[i].p1.x, after[i].p1.x);
      EXPECT_EQ(before[i].p2.y, after[i].p2.y);
    }
  }
}

TEST(FrameFaces, ALinePassingBehindAFaceAndOutAgainIsSplitThreeWays) {
  // G: the square 0..100 at z 50 facing the viewer; F's line runs behind it
  // from outside the square to outside on the other side.
  struct TCase {
    TMetodDraw Method;
    size_t Lines;
  };
  for (const TCase& c : {TCase{mdHideLine, 2}, TCase{mdShtrihLine, 3}}) {
    // These tests have no fixture, so they set the global state themselves and reset it at the
    // end.
    KarkasState() = TKarkasState{};
    KarkasState().MetodDraw = c.Method;
    TPoligon G;
    // A face's plane is the set of points with Ax + By + Cz = D, here z = 50. The values must
    // agree with the contour and extents given below, as they are all filled in by hand.
    G.A = 0, G.B = 0, G.C = 1, G.D = 50;
    // The extents are stored as a line from the lowest corner to the highest one.
    G.Gabarit = ZLine3D{1, tpVerh, {0, 0, 50}, {100, 100, 50}};
    const Pnt sq[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int i = 0; i < 4; ++i)
      G.Kontur.Add(LIN::Of(sq[i], sq[(i + 1) % 4]), 1, -1, ekOtr, gdNaDuge);
    TPoligon F;
    F.A = 0, F.B = 1, F.C = 1, F.D = 50;
    // The line at y 50 and z 0 lies in this plane, since 50 + 0 = 50.
    F.Gabarit = ZLine3D{1, tpVerh, {-50, 50, 0}, {150, 50, 0}};
    F.SpLine3D.Add(ZLine3D{1, tpVerh, {-50, 50, 0}, {150, 50, 0}});
    HideLinePoligon(F, G);
    ASSERT_EQ(static_cast<size_t>(F.SpLine3D.Count()), c.Lines);
    int32_t visible = 0, hidden = 0;
    for (int32_t i = 0; i < F.SpLine3D.Count(); ++i) {
      const ZLine3D& l = F.SpLine3D.Items(i).L3D;
      // Only the piece from x 0 to 100 is behind the square. The pieces from -50 to 0 and from 100
      // to 150 pass beside it and must stay visible.
      const bool inside = std::fabs(l.p1.x - 0) < 1e-9 && std::fabs(l.p2.x - 100) < 1e-9;
      if (l.TipL == 2) {
        ++hidden;
        EXPECT_TRUE(inside);
      } else {
        ++visible;
        EXPECT_FALSE(inside);
      }
    }
    EXPECT_EQ(visible, 2);
    // The hidden piece is kept as a line of type 2 in the dashed method and removed in the hiding
    // method, hence 3 lines or 2.
    EXPECT_EQ(hidden, c.Method == mdShtrihLine ? 1 : 0);
    KarkasState() = TKarkasState{};
  }
}

TEST(FrameFaces, ALineThroughTheFacePlaneInsideItIsHiddenFromTheCrossing) {
  // From (50, 50, 80) in front of G down to (50, 150, 0) behind it: the
  // line meets G's plane at y 87.5, inside the square, and leaves the
  // contour at y 100.
  KarkasState() = TKarkasState{};
  KarkasState().MetodDraw = mdShtrihLine;
  TPoligon G;
  G.A = 0, G.B = 0, G.C = 1, G.D = 50;
  G.Gabarit = ZLine3D{1, tpVerh, {0, 0, 50}, {100, 100, 50}};
  const Pnt sq[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  for (int i = 0; i < 4; ++i)
    G.Kontur.Add(LIN::Of(sq[i], sq[(i + 1) % 4]), 1, -1, ekOtr, gdNaDuge);
  TPoligon F;
  F.A = 1, F.B = 0, F.C = 0, F.D = 50;
  F.Gabarit = ZLine3D{1, tpBok, {50, 50, 0}, {50, 150, 80}};
  // The line is entered from its far end, yet the pieces are expected in order from the near end
  // at z 80, so the order of the result does not follow the input direction.
  F.SpLine3D.Add(ZLine3D{1, tpBok, {50, 150, 0}, {50, 50, 80}});
  HideLinePoligon(F, G);
  ASSERT_EQ(F.SpLine3D.Count(), 3);
  // Along the line y = 50 + 100t and z = 80 - 80t. The plane z = 50 is met at t = 0.375, y 87.5,
  // and the edge of the square at t = 0.5, where y is 100 and z is 40.
  const ZLine3D& front = F.SpLine3D.Items(0).L3D;
  EXPECT_EQ(front.TipL, 1);
  EXPECT_NEAR(front.p1.y, 50, 1e-9);
  EXPECT_NEAR(front.p2.y, 87.5, 1e-9);
  EXPECT_NEAR(front.p2.z, 50, 1e-9);
  const ZLine3D& hid = F.SpLine3D.Items(1).L3D;
  EXPECT_EQ(hid.TipL, 2);
  EXPECT_NEAR(hid.p2.y, 100, 1e-9);
  EXPECT_NEAR(hid.p2.z, 40, 1e-9);
  // This piece is still behind the plane, but it is past the contour of G and so visible again.
  const ZLine3D& out = F.SpLine3D.Items(2).L3D;
  EXPECT_EQ(out.TipL, 1);
  EXPECT_NEAR(out.p2.y, 150, 1e-9);
  KarkasState() = TKarkasState{};
}

TEST(FrameFaces, CrossingFacesGetTheirCommonEdge) {
  // Two squares crossing along x = 50 at z 50.
  KarkasState() = TKarkasState{};
  auto square = [](TPoligon& f, const Pnt(&c)[4]) {
    for (int i = 0; i < 4; ++i)
      f.Kontur.Add(LIN::Of(c[i], c[(i + 1) % 4]), 1, -1, ekOtr, gdNaDuge);
  };
  TPoligon F, G;
  F.A = 0, F.B = 0, F.C = 1, F.D = 50;
  F.Gabarit = ZLine3D{1, tpVerh, {0, 0, 50}, {100, 100, 50}};
  square(F, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // The square root of a half gives the slanted plane a normal of unit length. With D = 100s the
  // plane is x + z = 100, which meets z = 50 at x = 50.
  const double s = std::sqrt(0.5);
  G.A = s, G.B = 0, G.C = s, G.D = s * 100;
  G.Gabarit = ZLine3D{1, tpVerh, {20, 20, 20}, {80, 80, 80}};
  square(G, {{20, 20}, {80, 20}, {80, 80}, {20, 80}});
  // The common edge is added to the first face. It runs where both contours overlap, so G's
  // narrower range cuts it to y 20 to 80.
  PrsPoligon(F, G);
  ASSERT_EQ(F.SpLine3D.Count(), 1);
  const ZLine3D& l = F.SpLine3D.Items(0).L3D;
  EXPECT_EQ(l.TipL, 1);
  EXPECT_NEAR(l.p1.x, 50, 1e-6);
  EXPECT_NEAR(l.p2.x, 50, 1e-6);
  // The direction of the new edge is not fixed, so the ends are compared through their minimum and
  // maximum.
  EXPECT_NEAR(std::min(l.p1.y, l.p2.y), 20, 1e-6);
  EXPECT_NEAR(std::max(l.p1.y, l.p2.y), 80, 1e-6);
  EXPECT_NEAR(l.p1.z, 50, 1e-6);
  // Faces of one plane give none.
  TPoligon H;
  H.A = 0, H.B = 0, H.C = 1, H.D = 50;
  H.Gabarit = F.Gabarit;
  square(H, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // Faces in the same plane have no single line in common, and the overlap must not be reported as
  // an edge.
  PrsPoligon(H, F);
  EXPECT_EQ(H.SpLine3D.Count(), 0);
}

TEST_F(TFrameScene, AHoleSeenAlongItsAxisIsOneCircle) {
  TBlockM* b = Panel(0, 0, 600, 400, 0, 7);
  Hole(b, 300, 200, 10);
  TModel3D& m = Load(mdKarkasLine);
  // PanelVPlane writes the global view matrix. This panel is not turned, so the front view is the
  // identity.
  m.PanelVPlane(7, nvSperedi);
  const ZMatrix44 one = IdentityMatrix();
  EXPECT_TRUE(RawnyMatrix(ViewMatrix(), one));
  m.Draw();
  const TOblBufer* l = b->InnerLayer();
  const auto circles = Circles(l);
  // The rims at both ends of the hole fall on one another in this view and must be drawn once. The
  // ends of a leftover chord would lie about 10 from the centre, which the limit of 11 below would
  // catch.
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0]->TOk.RO, 10, 1e-9);
  EXPECT_NEAR(circles[0]->TOk.XOC, 300, 1e-9);
  EXPECT_NEAR(circles[0]->TOk.YOC, 200, 1e-9);
  // No chord and no generator line: nothing drawn near the hole.
  for (TLin* e : Lines(l))
    for (const Pnt& p : {e->Tli.pl1(), e->Tli.pl2()})
      EXPECT_GT(RasstPnt(p, {300, 200}), 11) << p.xp << " " << p.yp;
}

TEST_F(TFrameScene, ThePlaneViewFromBehindTurnsThePanelOver) {
  TBlockM* b = Panel(0, 0, 600, 400, 0, 3);
  TModel3D& m = Load(mdHideLine);
  m.PanelVPlane(3, nvSzadi);
  m.Draw();
  const TOblBufer* l = b->InnerLayer();
  EXPECT_EQ(Lines(l).size(), 4u);
  // The half turn about y changes the sign of x, so the outline from 0 to 600 now runs from -600
  // to 0 at the same heights.
  for (const LIN& s : {LIN{-600, 0, 0, 0}, LIN{0, 0, 0, 400}, LIN{0, 400, -600, 400}, LIN{-600, 400, -600, 0}})
    EXPECT_NE(Find(l, s), nullptr);
  // (x, y, z) -> (-x, y, -z)
  const ZPoint3D q = GetKoordMatrix({1, 2, 3}, ViewMatrix());
  EXPECT_NEAR(q.x, -1, 1e-9);
  EXPECT_NEAR(q.y, 2, 1e-9);
  EXPECT_NEAR(q.z, -3, 1e-9);
  // A panel number that is not there changes nothing.
  ViewMatrix() = IdentityMatrix();
  m.PanelVPlane(99, nvSzadi);
  EXPECT_TRUE(RawnyMatrix(ViewMatrix(), IdentityMatrix()));
}

TEST_F(TFrameScene, PanelMarkersAtThePositionAndTheHoleCentre) {
  TBlockM* b = Panel(0, 0, 600, 400, 0);
  Load(mdHideLine);
  // The markers add two circles per panel: radius 10 at the panel's position and radius 5 at (300,
  // 200), the middle of the 600 by 400 outline.
  TScena::Settings().TpPanelDraw = true;
  Scena()->Draw();
  const auto circles = Circles(b->InnerLayer());
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[0]->TOk.RO, 10, 1e-9);
  EXPECT_EQ(circles[0]->ColorEl.Color, 0xFF0000u);
  EXPECT_EQ(circles[0]->tipl, 1);
  EXPECT_NEAR(circles[0]->TOk.XOC, 0, 1e-9);
  EXPECT_NEAR(circles[0]->TOk.YOC, 0, 1e-9);
  EXPECT_NEAR(circles[1]->TOk.RO, 5, 1e-9);
  EXPECT_NEAR(circles[1]->TOk.XOC, 300, 1e-9);
  EXPECT_NEAR(circles[1]->TOk.YOC, 200, 1e-9);
}

TEST_F(TFrameScene, DrawingRestoresTheSuppressionFlagAndTheCurrentLayer) {
  auto raising = std::make_unique<TRaisingBlock>();
  // Kept so that the test can arm the block after the document has taken ownership of it.
  TRaisingBlock* r = raising.get();
  Panel(0, 0, 600, 400, 0, 1, std::move(raising));
  TModel3D& m = Load(mdHideLine);
  TOblBufer mine(ScratchLayerNumber);
  TOblBufer out(ScratchLayerNumber);
  // A layer of the test's own is made current, so the checks can tell a restored pointer from one
  // that was merely cleared.
  KarkasState().TekObl = &mine;
  Gpr().NeRisovat = false;
  Scena()->Draw();
  EXPECT_EQ(KarkasState().TekObl, &mine);
  EXPECT_FALSE(Gpr().NeRisovat);
  EXPECT_GT(Lines(r->TBlockM::InnerLayer()).size(), 0u);
  // The lines went to the panel's inner layer, and nothing reached the layer that was current
  // before the call.
  EXPECT_EQ(mine.Count(), 0);
  // A model with an output layer draws there and leaves the layer as it was.
  m.OblViwoda = &out;
  m.Draw();
  EXPECT_EQ(KarkasState().TekObl, &mine);
  EXPECT_EQ(Lines(&out).size(), 4u);
  // Output must go back to the panels' own layers, or the next draw would not ask the armed block
  // for its inner layer.
  m.OblViwoda = nullptr;
  TScena::Settings().KudaDraw = kdPanelObl;
  // A panel that raises while drawn.
  r->Armed = true;
  // The exception has to reach the caller, and both the current layer and the suppression flag
  // must be restored on the way out.
  EXPECT_THROW(Scena()->Draw(), std::runtime_error);
  EXPECT_EQ(KarkasState().TekObl, &mine);
  EXPECT_FALSE(Gpr().NeRisovat);
  r->Armed = false;
}

TEST_F(TFrameScene, SelectingAModelDrawsItInTheSelectionColour) {
  TBlockM* b = Panel(0, 0, 600, 400, 0);
  Load(mdHideLine);
  TScena::Settings().ColorSelect = TPColor{0x0000AA, false};
  // The lines are filled and hidden by hand and Draw is never called, so the coloured lines below
  // come from SetSelect. It reuses the prepared lines, which is why 4 are found and not 8.
  Scena()->ZapolniSpLine3D();
  Scena()->HideLine();
  Scena()->SetSelect(true);
  // Selecting the scene passes the flag down to its model and on to the model's panel.
  EXPECT_TRUE(Scena()->Items(0).FSelect);
  EXPECT_TRUE(Scena()->Items(0).Items(0).FSelect);
  const auto lines = Lines(b->InnerLayer());
  ASSERT_EQ(lines.size(), 4u);
  for (TLin* e : lines)
    EXPECT_EQ(e->ColorEl.Color, 0x0000AAu);
  // A method set on the scene is handed on to the model it holds.
  Scena()->SetNewMetodDrawModel3D(mdVseStrih);
  EXPECT_EQ(Scena()->Items(0).MetodDrawModel, mdVseStrih);
}

} // namespace
