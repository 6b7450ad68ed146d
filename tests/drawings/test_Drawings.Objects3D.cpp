/*
 * Draws spheres and solid bodies through the two drawing kinds and checks the views, their
 * spacing, the fitted scale and where the title block lands. The fixture wraps a model object in a
 * TDrawingObj, builds the drawing on top of that and activates its window. The tests then run a
 * single step or the whole of MakeDrawing and measure the bounds of what was drawn. The scale,
 * title block type and dimension state are reached through global accessors, so each test sets the
 * ones it depends on before drawing. Bounds are mostly in drawing units, which is why paper
 * distances are divided by the scale.
 */
#include "drawings/Drawings.Objects3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Structures.h"
#include "furniture/Fasteners.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry2D.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Model.h"

namespace orv {
namespace {

// The drawing kinds with the run's article (a drawing window would give
// it).
template <class Base> class TWithArticle : public Base {
public:
  TWithArticle(TDrawingObj* obj, TFurnArticle* article) : Base(obj), FArticle(article) {}

protected:
  TFurnArticle* FurnArticle() override { return FArticle; }

private:
  TFurnArticle* FArticle;
};

// Holds one drawing at a time. The bodies are created in the model of Ds and the tests never free
// them; only the wrapper and the drawing belong to the fixture.
class BodyDrawings : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    StartUpDimensions();
    ResetRazmerState();
    // Set after the reset above, so that the reset cannot replace these values.
    Gpr().ParRazRis.VysTxt = 2.5;
    Gpr().TekParRaz.TochnLin = 0;
    WriteMebTemplate();
  }
  void TearDown() override {
    // The drawings go first because they were built on the pointer held by Obj, and all of them go
    // before the base fixture takes down its own state.
    Custom.reset();
    Sphere.reset();
    Obj.reset();
    ResetRazmerState();
    TShtampTest::TearDown();
  }
  // Builds a w by h rectangle with its corner at the origin and gives it the thickness. Build
  // comes last, once contour and thickness are both set.
  TExtrusionBody* Extrusion(double w, double h, double thickness) {
    TExtrusionBody* b = TExtrusionBody::CreateOwned(Ds.Model());
    auto c = std::make_unique<T2DElemList>();
    c->AddRectangle(0, 0, w, h);
    b->SetContour(std::move(c));
    b->SetThickness(thickness);
    b->Build();
    return b;
  }
  // Each call replaces Obj and Custom, so a reference returned by an earlier call must not be used
  // afterwards. Copy any bounds needed later.
  TDrawingCustomObj& Body(TObject3D* obj) {
    Obj = std::make_unique<TDrawingObj>(obj);
    Custom = std::make_unique<TWithArticle<TDrawingCustomObj>>(Obj.get(), Article);
    Custom->OblOkn()->Activate();
    return *Custom;
  }
  TDrawingSphere& SphereDrawing(TSphere3D* s) {
    Obj = std::make_unique<TDrawingObj>(s);
    Sphere = std::make_unique<TWithArticle<TDrawingSphere>>(Obj.get(), Article);
    Sphere->OblOkn()->Activate();
    return *Sphere;
  }
  TSphere3D* MakeSphere() {
    TSphere3D* s = TSphere3D::CreateOwned(Ds.Model());
    s->SetRadius(25);
    s->SetPosition({300, 100, 50});
    s->SetColor(0x0080FF);
    s->Build();
    return s;
  }
  // Divides the window's bounds by the current global scale to get drawing units. Call it before
  // another drawing changes TekMstb, or the result is in the wrong units.
  static TBoundRect2P DocBounds(TOblOkn& okn) {
    bool found = false;
    Pnt lo, hi;
    okn.Gabarit(found, lo, hi);
    const double s = Gpr().TekMstb;
    return {lo / s, hi / s};
  }
  // Unlike DocBounds this needs no division: an element reports its bounds in drawing units
  // already, so the two results can be compared directly.
  static TBoundRect2P Bounds(TElement* e) {
    Pnt lo, hi;
    e->Gabarit(lo, hi);
    return {lo, hi};
  }

  std::unique_ptr<TDrawingObj> Obj;
  std::unique_ptr<TDrawingCustomObj> Custom;
  std::unique_ptr<TDrawingSphere> Sphere;
};

TEST_F(BodyDrawings, TheSphereKind) {
  TSphere3D* s = MakeSphere();
  EXPECT_TRUE(IsSphereDrawing(s));
  EXPECT_FALSE(IsSphereDrawing(Extrusion(10, 10, 10)));
  TDrawingSphere& d = SphereDrawing(s);
  TBoundRect2P sizes;
  d.GetGabSizes(sizes);
  // The rectangle carries sizes here, not corners: both points hold width and height. With radius
  // 25 that is 2 * 25 = 50 in all four places, and the sphere's position does not enter into it.
  EXPECT_DOUBLE_EQ(sizes.BottomLeft.xp, 50);
  EXPECT_DOUBLE_EQ(sizes.BottomLeft.yp, 50);
  EXPECT_DOUBLE_EQ(sizes.TopRight.xp, 50);
  EXPECT_DOUBLE_EQ(sizes.TopRight.yp, 50);

  // In the A4 frame the circle is centred in the working area.
  ShtampParams().ShtampType = shtA4;
  d.MakeDrawing();
  const double scale = Gpr().TekMstb;
  EXPECT_GT(scale, 0);
  const TBoundRect2P g = d.CircleDrawer().Gabarits();
  // The expected centre is given on paper, while the circle's bounds are in drawing units, hence
  // the division by the scale that MakeDrawing has just chosen.
  EXPECT_NEAR(g.Center().xp, 112.5 / scale, 1e-6);
  EXPECT_NEAR(g.Center().yp, 169 / scale, 1e-6);
  EXPECT_FALSE(d.DrawingsNotFitInShtamp());
}

TEST_F(BodyDrawings, ViewsAndContourOfABody) {
  TExtrusionBody* b = Extrusion(100, 40, 30);
  TDrawingCustomObj& d = Body(b);
  // A scale other than 1 shows whether the gaps are kept on paper: 10 on paper is 10 / 0.5 = 20 in
  // drawing units, the gap expected below.
  d.OblOkn()->SetNewMstb(0.5);
  d.DrawAllViews();
  const TBoundRect2P f = d.FrontViewDrawer().Gabarits(), l = d.LeftViewDrawer().Gabarits(),
                     t = d.TopViewDrawer().Gabarits(), c = d.ContourViewDrawer().Gabarits();
  // The layout checked here: the left view stands right of the front view, the top view below the
  // front view, and the contour right of the top view with their top edges level.
  EXPECT_NEAR(l.BottomLeft.xp - f.TopRight.xp, 20, 1e-6);
  EXPECT_NEAR(f.BottomLeft.yp - t.TopRight.yp, 20, 1e-6);
  EXPECT_NEAR(c.BottomLeft.xp - t.TopRight.xp, 20, 1e-6);
  EXPECT_NEAR(c.TopRight.yp, t.TopRight.yp, 1e-6);
  // The container: the contour's block, then the three views' items.
  TOblBufer& box = *d.ViewsContainer().DrBufer();
  ASSERT_GT(box.Count(), 0);
  EXPECT_EQ(box.Items(0)->BlockHeading(), "Контур выдавливания");
  // The contour enters the container as one block, while the views add their items one by one,
  // hence 1 plus the three counts.
  EXPECT_EQ(box.Count(), 1 + d.FrontViewDrawer().DrBufer()->Count() + d.LeftViewDrawer().DrBufer()->Count() +
                             d.TopViewDrawer().DrBufer()->Count());

  // A rotation body and a pyramid: three views, no contour.
  T2DRotationBody* rot = T2DRotationBody::CreateOwned(Ds.Model());
  rot->Contour2D().AddRectangle(0, 0, 20, 50);
  rot->Build();
  TPyramid3D* pyr = TPyramid3D::CreateOwned(Ds.Model());
  pyr->SetWidth(40);
  pyr->SetHeight(30);
  pyr->SetDepth(20);
  pyr->Build();
  // The casts give both entries one type, without which the braced list could not be deduced.
  for (TObject3D* o : {static_cast<TObject3D*>(rot), static_cast<TObject3D*>(pyr)}) {
    TDrawingCustomObj& other = Body(o);
    other.DrawAllViews();
    // The contour drawer still exists for such bodies and is only hidden, so it may be asked for
    // without a null check.
    EXPECT_FALSE(other.ContourViewDrawer().Visible());
    EXPECT_GT(other.FrontViewDrawer().DrBufer()->Count(), 0);
    EXPECT_EQ(other.ViewsContainer().DrBufer()->Count(), other.FrontViewDrawer().DrBufer()->Count() +
                                                             other.LeftViewDrawer().DrBufer()->Count() +
                                                             other.TopViewDrawer().DrBufer()->Count());
  }
  // A trajectory body's contour is its trajectory.
  T2DTrajectoryBody* tr = T2DTrajectoryBody::CreateOwned(Ds.Model());
  tr->Contour2D().AddRectangle(0, 0, 10, 10);
  // Section and path differ on purpose, a 10 by 10 square against a line of 200; the block heading
  // below tells which of them was drawn.
  tr->Trajectory2D().AddLine(0, 0, 200, 0);
  tr->Build();
  TDrawingCustomObj& traj = Body(tr);
  traj.DrawAllViews();
  ASSERT_TRUE(traj.ContourViewDrawer().Visible());
  EXPECT_EQ(traj.ContourViewDrawer().DrBufer()->Items(0)->BlockHeading(), "Контур траектории");
}

// Holes kept in the drawing's hole list are not model objects. While the views are drawn, each
// stands in the model as a temporary object named after its fastener, and must be gone afterwards,
// also when drawing fails.
TEST_F(BodyDrawings, DrilledHolesAreDrawnFromTemporaryFasteners) {
  TExtrusionBody* b = Extrusion(100, 40, 30);
  TFastener* dowel = TFastener::CreateOwned(Ds.Model());
  dowel->SetName("Шкант 8x30");
  TDrawingCustomObj& d = Body(b);
  for (double x : {20.0, 80.0}) {
    auto h = std::make_unique<TDrilledHole>(b, dowel);
    // z = 30 is the face at the full thickness and the direction points down, so a depth of 15
    // ends halfway through the body.
    h->SetPosition({x, 20, 30});
    h->SetDirection({0, 0, -1});
    h->SetDiameter(8);
    h->SetDepth(15);
    h->SetDrillMode(hdmBlind);
    Obj->HoleList().Add(std::move(h));
  }
  // Counted with the body and the dowel already in the model, so any difference later comes from
  // the drawing itself.
  const int32_t before = Ds.Model()->Count();
  std::vector<std::string> names;
  auto watch = [&](TObjViewDrawer& v) {
    // The progress callback runs in the middle of drawing, which is the moment the temporary
    // objects can be seen; after DrawAllViews they are gone.
    v.SetOnProgress([&](double, bool&, const std::string&) {
      // rfind with start 0 can match at the first character only, so this is a test for the
      // prefix.
      for (int32_t i = 0; i < Ds.Model()->Count(); ++i)
        if (Ds.Model()->Objects(i)->Name().rfind("Отверстие от ", 0) == 0)
          names.push_back(Ds.Model()->Objects(i)->Name());
    });
  };
  watch(d.FrontViewDrawer());
  d.DrawAllViews();
  EXPECT_EQ(Ds.Model()->Count(), before);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Отверстие от Шкант 8x30");
  // Every view holds the body and both fasteners.
  for (TObjViewDrawer* v : {&d.FrontViewDrawer(), &d.LeftViewDrawer(), &d.TopViewDrawer()}) {
    int32_t nodes = 0;
    // The entry standing for the model itself is left out of the count. What remains is 1 body + 2
    // holes = 3; the dowel, though also in the model, is not among them.
    for (TObjectViewRect* r : v->RectList())
      nodes += r->Obj != Ds.Model();
    EXPECT_EQ(nodes, 3);
  }
  // A view that fails leaves the model as it was.
  d.LeftViewDrawer().SetOnProgress([](double, bool&, const std::string&) { throw std::runtime_error("stop"); });
  // The exception has to reach the caller and the clean-up has to happen on the way out, so both
  // are checked.
  EXPECT_THROW(d.DrawAllViews(), std::runtime_error);
  EXPECT_EQ(Ds.Model()->Count(), before);
}

TEST_F(BodyDrawings, FitScales) {
  TExtrusionBody* b = Extrusion(100, 40, 30);
  TDrawingCustomObj& d = Body(b);
  ShtampParams().ShtampType = shtA4;
  // Replaces the drawn views with a single diagonal line, whose bounds are exactly w by h, so the
  // fit is computed from known numbers.
  auto content = [&](double w, double h) {
    d.ViewsContainer().Clear();
    NewLin(d.ViewsContainer().DrBufer(), TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, w, h});
  };
  struct TCase {
    double AreaW, AreaH, W, H, Scale;
    bool NotFit;
  };
  // Case one takes 20 off area and content: (208 - 20) / (150 - 20) = 1.446 and (175 - 20) / (300
  // - 20) = 0.554, and the smaller wins. In case two 15 - 20 is negative, so the plain ratios
  // count: 15 / 300 = 0.05. In case three 20 - 20 would leave a zero divisor, so again plain: 175
  // / 20 = 8.75.
  const TCase cases[] = {
      // margin 20 on both sides of the ratio
      {175, 208, 300, 150, std::min(188.0 / 130, 155.0 / 280), false},
      // an area 15 wide: no room for the margin
      {15, 200, 300, 150, std::min(200.0 / 150, 15.0 / 300), true},
      // content smaller than the margin fits, without the margin
      {175, 208, 20, 20, std::min(208.0 / 20, 175.0 / 20), false},
  };
  for (const TCase& c : cases) {
    // Cleared in every round so that the misfit of the second case cannot carry over into the
    // third.
    d.SetDrawingsNotFitInShtamp(false);
    d.SetDrawingArea({{10, 10}, {10 + c.AreaW, 10 + c.AreaH}});
    content(c.W, c.H);
    double maxGabarit = 0, scale = 0;
    d.CalcFitScale(maxGabarit, scale);
    EXPECT_DOUBLE_EQ(maxGabarit, std::max(c.W, c.H));
    EXPECT_NEAR(scale, c.Scale, 1e-9) << c.AreaW << " " << c.W;
    EXPECT_EQ(d.DrawingsNotFitInShtamp(), c.NotFit) << c.AreaW << " " << c.W;
  }
  // Without a title block in the frame the small area is no misfit.
  ShtampParams().ShtampType = shtMebShtamp;
  d.SetDrawingsNotFitInShtamp(false);
  d.SetDrawingArea({{0, 0}, {15, 200}});
  content(300, 150);
  double maxGabarit = 0, scale = 0;
  d.CalcFitScale(maxGabarit, scale);
  EXPECT_FALSE(d.DrawingsNotFitInShtamp());
  // Nothing drawn: no scale, and it does not fit.
  d.ViewsContainer().Clear();
  // The scale still holds the value of the previous call, so reading 0 proves that it is written
  // even when nothing is drawn.
  d.CalcFitScale(maxGabarit, scale);
  EXPECT_EQ(scale, 0);
  EXPECT_TRUE(d.DrawingsNotFitInShtamp());

  // The whole drawing in the A4 frame: the fitted scale rounded.
  ShtampParams().ShtampType = shtA4;
  // Body destroys the drawing behind d, so only a4 may be used from here on.
  TDrawingCustomObj& a4 = Body(Extrusion(100, 40, 30));
  a4.MakeDrawing();
  EXPECT_GT(Gpr().TekMstb, 0);
  // The scale is a whole number of thousandths: a fitted 0.5536, say, would become 0.554.
  EXPECT_NEAR(Gpr().TekMstb * 1000, std::round(Gpr().TekMstb * 1000), 1e-9);
  const TBoundRect2P g = a4.ViewsContainer().Gabarits();
  EXPECT_NEAR(g.Center().xp, a4.DrawingArea().Center().xp, 1e-6);
  EXPECT_NEAR(g.Center().yp, a4.DrawingArea().Center().yp, 1e-6);
}

TEST_F(BodyDrawings, FurnitureTitleBlockPlaces) {
  ShtampParams().ShtampType = shtMebShtamp;
  // A sphere: below the drawing, on its right edge.
  TDrawingSphere& s = SphereDrawing(MakeSphere());
  s.MakeDrawing();
  TOblOkn& okn = *s.OblOkn();
  TBoundRect2P doc = DocBounds(okn);
  EXPECT_NEAR(doc.BottomLeft.xp, 0, 1e-6);
  EXPECT_NEAR(doc.BottomLeft.yp, 0, 1e-6);
  TOblBufer* layer = okn.TekBufer();
  ASSERT_GE(layer->Count(), 2);
  const double scale = Gpr().TekMstb;
  // The gap between drawing and block is 10 on paper, so in drawing units it grows as the scale
  // shrinks: at 0.5 it is 20.
  const double offs = 10 / scale;
  const TBoundRect2P stamp = Bounds(layer->Last());
  EXPECT_EQ(layer->Last()->BlockHeading(), "mebstamp");
  TBoundRect2P content = Bounds(layer->Items(0));
  // The title block is the last item in the layer; stopping one short keeps it out of the
  // content's bounds.
  for (int32_t i = 1; i + 1 < layer->Count(); ++i)
    content = content + Bounds(layer->Items(i));
  EXPECT_NEAR(stamp.TopRight.xp, content.TopRight.xp, 1e-6);
  EXPECT_NEAR(content.BottomLeft.yp - stamp.TopRight.yp, offs, 1e-6);

  // A body with a large contour: the block fits into the corner right of
  // the top view, its bottom on the drawing's bottom.
  TDrawingCustomObj& b = Body(Extrusion(1200, 300, 600));
  b.MakeDrawing();
  TOblBufer* bl = b.OblOkn()->TekBufer();
  const TBoundRect2P bs = Bounds(bl->Last());
  ASSERT_EQ(bl->Last()->BlockHeading(), "mebstamp");
  const TBoundRect2P bdoc = DocBounds(*b.OblOkn());
  EXPECT_NEAR(bdoc.BottomLeft.yp, 0, 1e-6);
  const double bscale = Gpr().TekMstb;
  EXPECT_NEAR(bs.BottomLeft.yp, 0, 1e-6);
  // Both sides are multiplied by the scale so that the tolerance applies on paper, whatever scale
  // this large body gets.
  EXPECT_NEAR(bs.TopRight.xp * bscale, bdoc.TopRight.xp * bscale, 1e-6);

  // A small body: the block is wider than the room beside the top view and
  // goes below the drawing.
  TDrawingCustomObj& small = Body(Extrusion(50, 20, 10));
  small.MakeDrawing();
  TOblBufer* sl = small.OblOkn()->TekBufer();
  ASSERT_EQ(sl->Last()->BlockHeading(), "mebstamp");
  const TBoundRect2P ss = Bounds(sl->Last());
  TBoundRect2P views = Bounds(sl->Items(0));
  for (int32_t i = 1; i + 1 < sl->Count(); ++i)
    views = views + Bounds(sl->Items(i));
  EXPECT_NEAR(ss.BottomLeft.yp, 0, 1e-6);
  // Here the block lies under all the views, so it takes the bottom at 0 and the views start 10
  // paper units above its top edge.
  EXPECT_NEAR(views.BottomLeft.yp - ss.TopRight.yp, 10 / Gpr().TekMstb, 1e-6);
  EXPECT_NEAR(ss.TopRight.xp, views.TopRight.xp, 1e-6);
}

} // namespace
} // namespace orv
