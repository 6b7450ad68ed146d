/*
 * Checks the flat auxiliary objects of a 3D model by building them in a designer and reading back
 * their edges, boxes, draw calls, ray hits and saved forms. The plane object tests share one
 * fixture whose designer draws through a recording renderer, so a draw is judged by the call
 * strings, widths and points left in that renderer. Lines, axes, circles and contours need Build
 * before their edges are read, and Frame has to start a render before a draw can leave any calls.
 * The round trip fixture fills one designer, saves its model, loads it into a second designer and
 * runs one common check on the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.h"
#include "kernel/XBS3D.h"
#include "kernel/Xml3D.h"
#include "platform/Classes.h"
#include "view3d/Plane3DObjects.h"

namespace orv {
namespace {

using test::TRecordingRenderer;
using test::TTestBox;

// Each coordinate is compared on its own, so the tolerance bounds the error per axis and not the
// distance between the two points.
void ExpectNear(const TVector3d& actual, const TVector3d& expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A recording renderer that also notes the line widths asked of it.
class TWidthRenderer : public TRecordingRenderer {
public:
  std::vector<double> Widths;
  // Passing the value on to the base keeps LineWidth() current, which lets a test see that a draw
  // put the old width back.
  void SetLineWidth(double value) override {
    Widths.push_back(value);
    TRecordingRenderer::SetLineWidth(value);
  }
};

class Plane3DObjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests set a camera angle and read the view straight afterwards, so no animation may
    // stand between the two.
    ds.SetAnimateTime(0);
    ds.SetWindowSize(200, 100);
    // The dimension test measures its text with this font and reads the text strokes from Lines2D,
    // so the font has to be there before any draw.
    rd.Font()->LoadFromRes("Font3D");
  }
  // Starts a render on the active viewport. Tests that expect draw calls run this first and choose
  // the pass with SetMode afterwards.
  void Frame() { rd.BeginRender(ds.ActiveViewport()); }

  TWidthRenderer rd;
  // Holds the address of rd, so rd must be declared above it: it is then constructed first and
  // destroyed last.
  TDesigner3D ds{&rd};
};

TEST_F(Plane3DObjectsTest, AuxLineIsDrawnFirstOnlyInTheLinesMode) {
  TAuxLine3D* line = TAuxLine3D::CreateOwned(ds.Model());
  // The positions differ in depth on purpose: if the order came from the distance to the camera,
  // -5000 and 9000 would give different values.
  for (const TVector3d& pos : {TVector3d{0, 0, 0}, TVector3d{0, 0, -5000}, TVector3d{300, 40, 9000}}) {
    line->SetPosition(pos);
    for (TModelDrawMode mode : {dmShade, dmLines, dmVisibleLine, dmVisibleAndHideLine, dmShadeAndLines}) {
      ds.SetDrawMode(mode);
      line->UpdateZOrder(ds.CurTransformMatrix());
      // Both values lie far outside any depth in these scenes, so the line sorts ahead of
      // everything in dmLines and behind everything in the other four modes.
      EXPECT_EQ(line->ZOrder(), mode == dmLines ? -1e25 : 1e25) << int(mode);
    }
  }
}

TEST_F(Plane3DObjectsTest, AuxLineHasNoBoxAndLeavesTheModelsBoxAlone) {
  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetSize({10, 20, 30});
  TAuxLine3D* line = TAuxLine3D::CreateOwned(ds.Model());
  // At x = 5000 the line would stretch the model's box far past the 10 of the test box if it
  // counted towards it.
  line->SetPosition({5000, 0, 0});
  line->SetDirection({1, 0, 0});
  ExpectNear(line->Direction(), {1, 0, 0});
  TVector3d min, max;
  EXPECT_FALSE(line->CalculateGabarits(min, max, IdentityMatrix));
  ExpectNear(ds.Model()->GMin(), {0, 0, 0});
  ExpectNear(ds.Model()->GMax(), {10, 20, 30});

  // Its one edge runs the whole length of the line, for snapping.
  ASSERT_EQ(line->EdgesCount(), 1);
  // The ends are in the line's own axes, where it always runs along Z. The position and direction
  // set above therefore don't show in them.
  ExpectNear(line->EdgeList()->Edges(0)->First(), {0, 0, -100000});
  ExpectNear(line->EdgeList()->Edges(0)->Last(), {0, 0, 100000});
}

TEST_F(Plane3DObjectsTest, AuxLineDrawsTenSegmentsAtWidthOneInTheLinePassesOnly) {
  TAuxLine3D* line = TAuxLine3D::CreateOwned(ds.Model());
  // Points go in pairs, one pair for each segment. The 200000 from end to end is split into ten
  // segments of 20000, so the second point lies at -80000.
  ASSERT_EQ(line->Lines().Count(), 20);
  ExpectNear(line->Lines()[0], {0, 0, -100000});
  ExpectNear(line->Lines()[1], {0, 0, -80000});
  ExpectNear(line->Lines()[19], {0, 0, 100000});
  Frame();
  // A width of 2.5 is changed to 1 for the draw and then put back, which leaves the two records 1
  // and 2.5. A width of 1.0005 is close enough to 1 to be left alone, so nothing is recorded. In
  // rmFill the line neither draws nor touches the width.
  struct {
    TRendererMode mode;
    double width;
    bool drawn;
    std::vector<double> widths;
  } cases[] = {
      {rmLines, 2.5, true, {1, 2.5}},
      {rmLinesFill, 1.0005, true, {}},
      {rmFill, 2.5, false, {}},
  };
  for (const auto& c : cases) {
    rd.SetMode(c.mode);
    // The qualified call bypasses the recording override, so the starting width is set up without
    // counting as a request made by the line.
    rd.TRecordingRenderer::SetLineWidth(c.width);
    rd.Widths.clear();
    rd.Calls.clear();
    line->DoDraw(&rd);
    EXPECT_EQ(rd.Calls, c.drawn ? std::vector<std::string>{"lines 20"} : std::vector<std::string>{}) << c.mode;
    EXPECT_EQ(rd.Widths, c.widths) << c.mode;
    EXPECT_EQ(rd.LineWidth(), c.width);
  }
}

TEST_F(Plane3DObjectsTest, AuxLineIsPickedWithinFivePixelsExceptBySnappingRays) {
  TAuxLine3D* line = TAuxLine3D::CreateOwned(ds.Model());
  line->SetPosition({100, 0, 0});
  const double pixel = ds.MillimetersInPixel();
  ASSERT_GT(pixel, 0);
  // The ray runs along Y past a line along Z, so the gap between them is exactly the x offset. At
  // 4.9 pixels it hits and at 5.5 it misses. Tag 2 marks a snapping ray, which misses even at
  // offset 0, while tags 0 and 1 both pick.
  struct {
    double offsetPixels;
    int32_t tag;
    bool hit;
  } cases[] = {{3, 0, true}, {4.9, 1, true}, {5.5, 0, false}, {0, 2, false}};
  for (const auto& c : cases) {
    // The argument is the distance a hit has to beat. With 1e9 every hit here gets through; the
    // ray made with 10 at the end of the test refuses the same line, which is about 1000 away.
    TRayInfo ray(1e9);
    ray.SetTag(c.tag);
    ray.SetPosition({100 + c.offsetPixels * pixel, -1000, 50});
    ray.SetDirection({0, 1, 0});
    line->RayIntersect(&ray);
    EXPECT_EQ(ray.Intersected(), c.hit) << c.offsetPixels << " tag " << c.tag;
    EXPECT_EQ(ray.Object3D(), c.hit ? line : nullptr);
    // Whatever is pushed on the ray during the test must be popped on a miss as well as on a hit,
    // or the next object would be tested with a ray left in the wrong axes.
    EXPECT_EQ(ray.StackDepth(), 0);
    if (c.hit) {
      // The line itself is 1000 away from the start of the ray, and the hit is reported on the
      // near side of it.
      EXPECT_LT(ray.Distance(), 1000);
    }
  }
  // A nearer hit already found stays.
  TRayInfo ray(10);
  ray.SetPosition({100, -1000, 50});
  ray.SetDirection({0, 1, 0});
  line->RayIntersect(&ray);
  EXPECT_FALSE(ray.Intersected());
}

TEST_F(Plane3DObjectsTest, LinesAxesAndCirclesBuildTheirEdgesAndBoxes) {
  // Direction: (0, 0, 1) up to 0.001 apart, the unit vector beyond.
  TLine3D* line = TLine3D::CreateOwned(ds.Model());
  // Pos1 stays as created here, so Pos2 alone sets the length. A length of exactly 0.001 still
  // gives the fallback, and (3, 4, 0) with length 5 gives (0.6, 0.8, 0).
  struct {
    TVector3d pos2;
    TVector3d dir;
  } dirs[] = {
      {{0.0005, 0, 0}, {0, 0, 1}}, {{0, 0.001, 0}, {0, 0, 1}}, {{0.002, 0, 0}, {1, 0, 0}}, {{3, 4, 0}, {0.6, 0.8, 0}}};
  for (const auto& d : dirs) {
    line->SetPos2(d.pos2);
    ExpectNear(line->Direction(), d.dir);
  }
  line->SetPos1({1, 2, 3});
  line->SetPos2({-4, 5, 6});
  line->Build();
  ASSERT_EQ(line->EdgesCount(), 1);
  ExpectNear(line->EdgeList()->Edges(0)->First(), {1, 2, 3});
  // The corners are sorted for each axis and then moved out by 0.001: in x the ends 1 and -4 give
  // -4.001 and 1.001. A line parallel to an axis thus still has a box with some thickness.
  ExpectNear(line->GMin(), {-4.001, 1.999, 2.999});
  ExpectNear(line->GMax(), {1.001, 5.001, 6.001});

  TAxis3D* axis = TAxis3D::CreateOwned(ds.Model());
  axis->SetPos1({0, 0, 0});
  axis->SetPos2({0, 200, 0});
  axis->Build();
  // Edge 0 is the axis line and edge 1 a circle around its midpoint, here y = (0 + 200) / 2 = 100,
  // with the normal along the axis.
  ASSERT_EQ(axis->EdgesCount(), 2);
  const auto* marker = dynamic_cast<const T3DCircleEdge*>(axis->EdgeList()->Edges(1));
  ASSERT_NE(marker, nullptr);
  EXPECT_DOUBLE_EQ(marker->Radius(), 10);
  ExpectNear(marker->Center(), {0, 100, 0});
  ExpectNear(marker->Normal(), {0, 1, 0});
  EXPECT_GT(marker->Count(), 3);
  EXPECT_NEAR(VectorDistance(marker->Vertices(0), {0, 100, 0}), 10, 1e-9);

  TCircle3D* circle = TCircle3D::CreateOwned(ds.Model());
  circle->SetRadius(0.001);
  circle->Build();
  // A radius of 0.001 is still too small for an edge, yet the box is set from it. The half
  // thickness of 0.1 in z doesn't follow the radius, as the box for radius 50 below shows too.
  EXPECT_EQ(circle->EdgesCount(), 0);
  ExpectNear(circle->GMin(), {-0.001, -0.001, -0.1}, 1e-12);
  ExpectNear(circle->GMax(), {0.001, 0.001, 0.1}, 1e-12);
  circle->SetRadius(0.0011);
  circle->Build();
  EXPECT_EQ(circle->EdgesCount(), 1);
  circle->SetRadius(50);
  circle->Build();
  // Still one edge after several builds: Build replaces the edges of the last build and doesn't
  // add to them.
  ASSERT_EQ(circle->EdgesCount(), 1);
  EXPECT_EQ(circle->EdgeList()->Edges(0)->EdgeType(), T3DEdge::e3tCircle);
  EXPECT_NEAR(circle->EdgeList()->Edges(0)->Vertices(0).Length(), 50, 1e-9);
  ExpectNear(circle->GMax(), {50, 50, 0.1});
}

TEST_F(Plane3DObjectsTest, ContourBuildsLinesArcsAndCirclesAndSkipsOtherKinds) {
  TContour3D* contour = TContour3D::CreateOwned(ds.Model());
  TVector3d min, max;
  // With no elements there is no extent to report, so the result is false.
  EXPECT_FALSE(contour->CalculateGabarits(min, max, IdentityMatrix));
  T2DElemList& list = *contour->Contour();
  list.AddLine(0, 0, 100, 0);
  list.AddArc({100, 0}, {100, 100}, {100, 50}, true);
  list.AddArc({100, 100}, {0, 100}, {50, 100}, false);
  list.Add(std::make_unique<T2DEllipse>(T2DPoint{0, 0}, 10, 5, 0));
  list.AddCircle(50, 50, 20);
  contour->Build();
  // Five elements give four edges because the ellipse makes none. The circle, added last, is
  // therefore edge 3 and not edge 4, so edge indexes can't be used as element indexes.
  ASSERT_EQ(contour->EdgesCount(), 4);
  const T3DEdgeList& edges = *contour->EdgeList();
  EXPECT_EQ(edges[0]->EdgeType(), T3DEdge::e3tLine);
  ExpectNear(edges[0]->Last(), {100, 0, 0});
  const auto* ccw = dynamic_cast<const T3DArcEdge*>(edges[1]);
  const auto* cw = dynamic_cast<const T3DArcEdge*>(edges[2]);
  ASSERT_TRUE(ccw && cw);
  // The sign of the normal carries the direction of the arc: an arc added with true gets -Z, one
  // added with false gets +Z.
  ExpectNear(ccw->Normal(), {0, 0, -1});
  ExpectNear(cw->Normal(), {0, 0, 1});
  EXPECT_DOUBLE_EQ(ccw->Radius(), 50);
  ExpectNear(ccw->First(), {100, 0, 0});
  ExpectNear(ccw->Last(), {100, 100, 0});
  EXPECT_EQ(edges[3]->EdgeType(), T3DEdge::e3tCircle);
  ExpectNear(dynamic_cast<const T3DCircleEdge*>(edges[3])->Center(), {50, 50, 0});
  // The box is the extent of every element, the ellipse included.
  ExpectNear(contour->GMin(), {-10, -10, -0.1}, 1e-6);
  // Only the ellipse goes below 0. The 150 is the bulge of the first arc, centre 100 plus radius
  // 50, while the second arc passes through (50, 50) and so doesn't raise y above 100.
  ExpectNear(contour->GMax(), {150, 100, 0.1}, 1e-6);
}

TEST_F(Plane3DObjectsTest, PlaneObjectsDrawTheirEdgesOnlyWhileRenderingInLinePasses) {
  TLine3D* line = TLine3D::CreateOwned(ds.Model());
  line->SetPos2({10, 0, 0});
  line->Build();
  Frame();
  for (TRendererMode mode : {rmLines, rmLinesFill, rmFill}) {
    rd.SetMode(mode);
    rd.Calls.clear();
    line->DoDraw(&rd);
    EXPECT_EQ(rd.Calls.size(), mode == rmFill ? 0u : 1u) << mode;
  }
  // No render is started on this renderer, so DoDraw has to leave it without a single call even
  // though the object has been built.
  TRecordingRenderer idle(false);
  TDesigner3D ds2(&idle);
  TLine3D* other = TLine3D::CreateOwned(ds2.Model());
  other->Build();
  other->DoDraw(&idle);
  EXPECT_TRUE(idle.Calls.empty());
}

TEST_F(Plane3DObjectsTest, DimensionOnPointsTakesPositionLengthsAndOrientation) {
  TSize3D* size = TSize3D::CreateOwned(ds.Model());
  size->SetPosition({1, 1, 1});
  // The first two points give the measured length and the third the extension, taken from the
  // first point. Either one being too short, 0.0005 and 0.0009 here, refuses the whole call before
  // anything is stored, so position, size and length keep their old values.
  EXPECT_FALSE(size->MakeOnPoints({0, 0, 0}, {0.0005, 0, 0}, {0, 50, 0}));
  EXPECT_FALSE(size->MakeOnPoints({0, 0, 0}, {100, 0, 0}, {0, 0.0009, 0}));
  ExpectNear(size->Position(), {1, 1, 1});
  EXPECT_EQ(size->Size(), 0);
  EXPECT_EQ(size->Length(), 0);

  // Perpendicular: X along the measured direction, Y along the extension.
  ASSERT_TRUE(size->MakeOnPoints({10, 0, 0}, {10, 0, -100}, {10, 30, 0}));
  ExpectNear(size->Position(), {10, 0, 0});
  EXPECT_DOUBLE_EQ(size->Size(), 100);
  EXPECT_DOUBLE_EQ(size->Value(), 100);
  EXPECT_DOUBLE_EQ(size->Length(), 30);
  ExpectNear(size->NObjectToGlobal({1, 0, 0}), {0, 0, -1});
  ExpectNear(size->NObjectToGlobal({0, 1, 0}), {0, 1, 0});
  // The local point (Size, Length) is the far end of the dimension line: (10, 0, 0) plus 100 along
  // -Z plus 30 along Y gives (10, 30, -100).
  ExpectNear(size->ObjectToGlobal({100, 30, 0}), {10, 30, -100});

  // Not perpendicular: X is the part of the measured direction
  // perpendicular to the extension; Size stays the full distance.
  ASSERT_TRUE(size->MakeOnPoints({0, 0, 0}, {100, 100, 0}, {0, 40, 0}));
  // The full distance is about 141.42, although only 100 of it lies along the object's X.
  EXPECT_NEAR(size->Size(), 100 * std::numbers::sqrt2, 1e-9);
  ExpectNear(size->NObjectToGlobal({1, 0, 0}), {1, 0, 0});
  ExpectNear(size->NObjectToGlobal({0, 1, 0}), {0, 1, 0});

  // Parallel: the extension runs against the principal axis nearest to the
  // camera's right direction.
  ds.Camera()->SetAngleY(30);
  // Measured direction and extension both run along Y here and so span no plane. The view has to
  // supply the direction of the extension, while its length of 20 is still taken from the third
  // point.
  const TVector3d right = ds.ObservedRightDir();
  ASSERT_TRUE(size->MakeOnPoints({0, 0, 0}, {0, 100, 0}, {0, 20, 0}));
  ExpectNear(size->NObjectToGlobal({0, 1, 0}), right * -1.0);
  ExpectNear(size->NObjectToGlobal({1, 0, 0}), {0, 1, 0});
  EXPECT_DOUBLE_EQ(size->Length(), 20);
}

TEST_F(Plane3DObjectsTest, DimensionValueTextAndTextSize) {
  TSize3D* size = TSize3D::CreateOwned(ds.Model());
  // This value holds until the first Build, which derives the text size from the model's bounding
  // sphere.
  EXPECT_EQ(size->TextSize(), 30);
  struct {
    double value;
    const char* text;
  } texts[] = {{123.456, "123.46"}, {100, "100"}, {0.5, "0.5"}, {2.999, "3"}, {-0.001, "0"}, {-12.345, "-12.35"}};
  // Text has at most two decimals, with trailing zeros dropped and no minus sign left on a rounded
  // zero. The last entry, -12.345, stays in the object, and the Size check after the loop relies
  // on that.
  for (const auto& t : texts) {
    size->SetSize(t.value);
    EXPECT_EQ(size->ValueText(), t.text) << t.value;
  }
  // SetValue changes only the number shown, while SetSize sets both, so a value of its own has to
  // be set after the size.
  size->SetValue(7);
  EXPECT_EQ(size->Size(), -12.345);
  EXPECT_EQ(size->ValueText(), "7");
  size->SetSize(200);
  EXPECT_EQ(size->Value(), 200);

  TTestBox* box = TTestBox::CreateOwned(ds.Model());
  box->SetSize({800, 600, 0});
  size->SetLength(40);
  size->Build();
  EXPECT_NEAR(size->TextSize(), 0.025 * ds.Model()->SphereRad(), 1e-9);
  ASSERT_EQ(size->EdgesCount(), 3);
  ExpectNear(size->EdgeList()->Edges(2)->First(), {0, 40, 0});
  ExpectNear(size->EdgeList()->Edges(2)->Last(), {200, 40, 0});
  // In y the box goes past the dimension line at 40 by one and a half text heights, which leaves
  // room for the text above the line.
  ExpectNear(size->GMax(), {200, 1.5 * size->TextSize() + 40, 0.1});
}

TEST_F(Plane3DObjectsTest, DimensionDrawsArrowheadsAndCentredTextFromEitherSide) {
  TSize3D* size = TSize3D::CreateOwned(ds.Model());
  ASSERT_TRUE(size->MakeOnPoints({0, 0, 0}, {300, 0, 0}, {0, 50, 0}));
  size->SetValue(123.456);
  const double t = size->TextSize();
  std::vector<bool> sides;
  for (double angleY : {0.0, 180.0}) {
    SCOPED_TRACE(angleY);
    ds.Camera()->SetAngleY(angleY);
    Frame();
    rd.SetMode(rmLines);
    rd.Calls.clear();
    rd.Lines2D.Clear();
    size->DoDraw(&rd);
    EXPECT_EQ(rd.MatrixDepth(), 0);
    // Three edges, one group for the arrowheads and two nested matrices for the text have a fixed
    // order. The number of text strokes depends on the font, so only the first eight calls and the
    // closing pop are compared.
    ASSERT_GE(rd.Calls.size(), 10u);
    const std::vector<std::string> first(rd.Calls.begin(), rd.Calls.begin() + 8);
    EXPECT_EQ(first, (std::vector<std::string>{"lines 2", "lines 2", "lines 2", // the edges
                                               "push matrix", "lines2d", "pop matrix", "push matrix", "push matrix"}));
    EXPECT_EQ(rd.Calls.back(), "pop matrix");

    // An arrowhead stroke is one text size long and leans 15 degrees from the dimension line: g is
    // its part along the line, h its part across. The heads at 300 are those at 0 mirrored, so
    // both open inwards.
    const double g = std::cos(std::numbers::pi / 12) * t, h = std::sin(std::numbers::pi / 12) * t;
    const TVector2f heads[8] = {{0, 0},   {float(g), float(h)},       {0, 0},   {float(g), float(-h)},
                                {300, 0}, {float(300 - g), float(h)}, {300, 0}, {float(300 - g), float(-h)}};
    for (int i = 0; i < 8; ++i) {
      // Lines() holds the heads with the dimension line at y = 0. The shift by the length of 50
      // shows only in the points that reach the renderer.
      EXPECT_FLOAT_EQ(size->Lines()[i].x, heads[i].x) << i;
      EXPECT_FLOAT_EQ(size->Lines()[i].y, heads[i].y) << i;
    }
    // The arrowheads stand on the dimension line, 0.001 off its plane.
    ExpectNear(rd.Lines2D[0], {0, 50, 0.001}, 1e-4);
    ExpectNear(rd.Lines2D[4], {300, 50, 0.001}, 1e-4);

    // The text lies above the dimension line, centred on it, from whichever
    // side it is seen.
    ASSERT_GT(rd.Lines2D.Count(), 8);
    double minX = 1e9, maxX = -1e9;
    // The first eight points belong to the arrowheads, so the text starts at index 8.
    for (int32_t i = 8; i < rd.Lines2D.Count(); ++i) {
      minX = std::min(minX, rd.Lines2D[i].x);
      maxX = std::max(maxX, rd.Lines2D[i].x);
      EXPECT_GE(rd.Lines2D[i].y, 50 + 0.25 * t - 1e-6);
    }
    // The length is that of the rounded value set by SetValue, not of the measured 300.
    const double b = rd.TextLength("123.46", t, TSize3D::TextSlant);
    // Only the strokes are measured and not the full text cells, so the middle may be off by up to
    // a fifth of the text length.
    EXPECT_NEAR((minX + maxX) / 2, 150, 0.2 * b);
    EXPECT_LE(maxX - minX, b + 1e-6);
    // Seen from behind the text is mirrored so that it still reads from
    // left to right: its first stroke lies on the right side then.
    const bool fromBehind = rd.ViewDir().z > 0;
    EXPECT_EQ(rd.Lines2D[8].x > 150, fromBehind);
    sides.push_back(fromBehind);
  }
  // Makes sure the two angles really look from opposite sides; otherwise the mirrored case could
  // go unchecked with every other test passing.
  EXPECT_EQ(sides, (std::vector<bool>{false, true}));
}

TEST_F(Plane3DObjectsTest, DimensionIsPickedInsideItsBoxWhateverTheRaysDistance) {
  TSize3D* size = TSize3D::CreateOwned(ds.Model());
  size->SetSize(100);
  size->SetLength(20);
  size->SizeChanged();
  // The dimension covers x from 0 to 100 in the plane z = 0. The plane is hit behind the ray's
  // start as well, giving -100. A point right on the border, x = 0, counts as outside, as does x =
  // 150, and a ray almost parallel to the plane misses.
  struct {
    TVector3d pos, dir;
    int32_t tag;
    bool hit;
    double distance;
  } cases[] = {
      {{50, 10, 100}, {0, 0, -1}, 0, true, 100}, {{50, 10, 100}, {0, 0, 1}, 0, true, -100},
      {{50, 10, 100}, {0, 0, -1}, 2, false, 0},  {{150, 10, 100}, {0, 0, -1}, 0, false, 0},
      {{0, 10, 100}, {0, 0, -1}, 0, false, 0},   {{50, 10, 100}, {0, 1, 0.0005}, 0, false, 0},
  };
  for (const auto& c : cases) {
    TRayInfo ray(1); // nearer than the dimension
    ray.SetTag(c.tag);
    ray.SetPosition(c.pos);
    ray.SetDirection(c.dir);
    size->RayIntersect(&ray);
    EXPECT_EQ(ray.Intersected(), c.hit) << c.pos.x << " " << c.dir.z;
    if (c.hit) {
      EXPECT_EQ(ray.Object3D(), size);
      // The ray came with a limit of 1, yet 100 is stored: unlike the auxiliary line, a dimension
      // replaces a nearer hit.
      EXPECT_DOUBLE_EQ(ray.Distance(), c.distance);
    }
    EXPECT_EQ(ray.StackDepth(), 0);
  }
}

// Every auxiliary class through both model forms.
class AuxRoundTrip : public ::testing::Test {
protected:
  // Check and the id and name lists of the two tests find the objects by index, so the order of
  // creation here must stay in step with them.
  void Fill(TDesigner3D& ds) {
    TAuxLine3D* aux = TAuxLine3D::CreateOwned(ds.Model());
    aux->SetName("aux");
    aux->SetDirection({0, 1, 0});
    TLine3D* line = TLine3D::CreateOwned(ds.Model());
    line->SetPos1({1, 2, 3});
    line->SetPos2({4, 5, 6.5});
    TAxis3D* axis = TAxis3D::CreateOwned(ds.Model());
    axis->SetPos1({0, 0, -1});
    axis->SetPos2({0, 0, 7});
    // Set to true so that the loss shows: Check expects false on the loaded axis.
    axis->SetAxisDir(true);
    TCircle3D::CreateOwned(ds.Model())->SetRadius(12.5);
    TContour3D* contour = TContour3D::CreateOwned(ds.Model());
    contour->Contour()->AddLine(0, 0, 10, 0);
    contour->Contour()->AddArc({10, 0}, {0, 10}, {0, 0}, true);
    contour->Contour()->AddCircle(5, 5, 2);
    TSize3D* size = TSize3D::CreateOwned(ds.Model());
    size->SetSize(250);
    // Differs from the size so that a mix-up of the two would be noticed. It must come after
    // SetSize, which overwrites the value.
    size->SetValue(249.5);
    size->SetLength(33);
  }
  void Check(TDesigner3D& ds) {
    TModel3D* m = ds.Model();
    // A failed assertion leaves Check here, before the code below reaches for objects that don't
    // exist.
    ASSERT_EQ(m->Count(), 6);
    EXPECT_EQ(m->Objects(0)->ClassType(), &TAuxLine3D::ClassInfo);
    EXPECT_EQ(m->Objects(0)->Name(), "aux");
    ExpectNear(static_cast<TAuxLine3D*>(m->Objects(0))->Direction(), {0, 1, 0});
    auto* line = static_cast<TLine3D*>(m->Objects(1));
    EXPECT_EQ(line->ClassType(), &TLine3D::ClassInfo);
    ExpectNear(line->Pos1(), {1, 2, 3});
    ExpectNear(line->Pos2(), {4, 5, 6.5});
    auto* axis = static_cast<TAxis3D*>(m->Objects(2));
    EXPECT_EQ(axis->ClassType(), &TAxis3D::ClassInfo);
    ExpectNear(axis->Pos2(), {0, 0, 7});
    EXPECT_FALSE(axis->AxisDir()) << "AxisDir is not saved";
    auto* circle = static_cast<TCircle3D*>(m->Objects(3));
    EXPECT_EQ(circle->ClassType(), &TCircle3D::ClassInfo);
    EXPECT_EQ(circle->Radius(), 12.5);
    auto* contour = static_cast<TContour3D*>(m->Objects(4));
    EXPECT_EQ(contour->ClassType(), &TContour3D::ClassInfo);
    ASSERT_EQ(contour->Contour()->Count(), 3);
    EXPECT_TRUE(contour->Contour()->Objects(1)->IsArc());
    EXPECT_TRUE(contour->Contour()->Objects(1)->AsArc().ArcDir);
    EXPECT_EQ(contour->Contour()->Objects(2)->AsCircle().CirRadius, 2);
    auto* size = static_cast<TSize3D*>(m->Objects(5));
    EXPECT_EQ(size->ClassType(), &TSize3D::ClassInfo);
    EXPECT_EQ(size->Size(), 250);
    EXPECT_EQ(size->Value(), 249.5);
    EXPECT_EQ(size->Length(), 33);
  }
  TDesigner3D ds;
  TDesigner3D ds2;
};

TEST_F(AuxRoundTrip, XbsKeepsEveryAuxiliaryObject) {
  Fill(ds);
  TXBS3D doc(&ds);
  doc.SaveModel(ds.Model());
  const TXBSNode* objs = doc.ModelNode();
  // These ids are part of the saved form and follow the order of Fill, with the axis (8004) before
  // the circle (8002).
  const int32_t ids[] = {6000, 8001, 8004, 8002, 8100, 9000};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(objs->Nodes(i)->ReadInteger("Type"), ids[i]) << i;
  EXPECT_NE(objs->Nodes(1)->FindNode("Pos1"), nullptr);
  EXPECT_NE(objs->Nodes(4)->FindNode("Contour"), nullptr);
  EXPECT_EQ(objs->Nodes(5)->ReadFloat("Length"), 33);
  // The reader belongs to the second designer, so everything Check finds there must have come
  // through the data string.
  TXBS3D reader(&ds2);
  reader.SetDataString(doc.DataString());
  reader.LoadModel(ds2.Model());
  Check(ds2);
}

TEST_F(AuxRoundTrip, XmlKeepsEveryAuxiliaryObject) {
  Fill(ds);
  TXml3D doc(&ds);
  doc.SaveModel(ds.Model());
  const char* names[] = {"AuxLine", "Line", "Axis", "Circle", "Contour", "Size"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(doc.ModelNode().Nodes(i).ReadString("Type"), names[i]) << i;
  EXPECT_EQ(doc.ModelNode().Nodes(3).ReadFloat("Radius"), 12.5);
  EXPECT_FALSE(doc.ModelNode().Nodes(4).NodeByName("Contour").NodeByName("A").IsNull());
  TMemoryStream out;
  doc.SaveToStream(out);
  TXml3D reader(&ds2);
  TReadOnlyMemoryStream in(out.Bytes().data(), out.Bytes().size());
  reader.LoadFromStream(in);
  reader.LoadModel(ds2.Model());
  Check(ds2);

  // Missing values read as 0, and reading a contour replaces its content.
  auto* contour = static_cast<TContour3D*>(ds2.Model()->Objects(4));
  // Runs on the objects just loaded, which still hold three elements and a size of 250. Anything
  // left over from them would show in the checks below.
  TNativeXml empty;
  contour->LoadFromXml(empty.Root());
  EXPECT_EQ(contour->Contour()->Count(), 0);
  auto* size = static_cast<TSize3D*>(ds2.Model()->Objects(5));
  size->LoadFromXml(empty.Root());
  EXPECT_EQ(size->Size(), 0);
  EXPECT_EQ(size->Value(), 0);
}

} // namespace
} // namespace orv
