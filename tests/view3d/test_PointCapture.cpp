/*
 * Drives a root action with mouse moves on a fake control and checks where the model point ends
 * up: on a captured vertex, locked to an axis, snapped to the grid or left on the plane. The
 * fixture switches perspective off, so pixels and points of the plane z = 0 convert both ways and
 * edges can be placed at an exact pixel distance from the cursor. A test sets the options and
 * edges first, then moves the mouse, and reads the result from the action, the options and the
 * recording canvas. Painting is a separate step that some results depend on, since the grid step
 * follows what was last drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "ActionTestSupport.h"
#include "kernel/Kernel3D.Anchors.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"

namespace orv {
namespace {

using test::TFakeActionControl;
using test::TFakeTicksScope;
using test::TRecordingCanvas;
using test::TRecordingRenderer;
using test::TTestBox;

// A parallel front view (screen X along model X, screen Y along model -Y)
// over a large box whose edges the tests add, a recording canvas and a
// root action with point capture on.
class PointCaptureTest : public ::testing::Test {
protected:
  void SetUp() override {
    Control.UseOneViewport();
    TDesigner3D& ds = Control.DSObj;
    auto canvas = std::make_unique<TRecordingCanvas>();
    // The designer takes ownership in the next line, so this plain pointer is kept for reading the
    // records and must not be deleted.
    Canvas = canvas.get();
    ds.SetCanvas(std::move(canvas));
    ds.SetAnimateTime(0);
    ds.SetWindowSize(400, 300);
    ds.SetPerspective(false);
    ds.SetDrawMode(dmLines);
    Holder = TTestBox::CreateOwned(ds.Model());
    Holder->SetSize({200, 200, 200});
    Holder->SetPosition({-100, -100, -100});
    ds.Camera()->Update();
    ds.ViewAll(10, false);
    Options.SetCapturePoints(true);
    // Only end points bind unless a test asks for another kind, and the grid stays off so that it
    // can't move points in tests about capture.
    Options.SetBindingTypes(BindPointBit(bptEnd));
    Options.SetGridEnabled(false);
    Root = TBaseAction::Class().Create(&Control, nullptr, &Options, nullptr);
    Root->SetShowPoints(true);
  }
  // Runs before the members are destroyed, so the action is freed while the control and options it
  // was created with still exist.
  void TearDown() override { TBaseAction::Free(Root); }

  TDesigner3D& DS() { return Control.DSObj; }
  T3DEdge* AddLine(const TVector3d& a, const TVector3d& b) {
    // Callers pass model coordinates but the box stores edges in its own axes. The box stands at
    // -100 on each axis, so the model origin is stored as (100, 100, 100).
    return Holder->Edges()->AddLine(Holder->GlobalToObject(a), Holder->GlobalToObject(b));
  }
  // The model point on the plane z = 0 seen at the (fractional) pixel.
  TVector3d AtPixel(double x, double y) {
    // The parallel view maps the plane affinely onto the screen.
    const T2DPoint o = DS().ModelToScreen({0, 0, 0});
    const T2DPoint a = DS().ModelToScreen({1, 0, 0});
    const T2DPoint b = DS().ModelToScreen({0, 1, 0});
    const double ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
    const double det = ax * by - ay * bx;
    // Solves two linear equations by Cramer's rule. With a = (2, 0), b = (0, -2) and a pixel (20,
    // 10) from the origin, det is -4, u is -40 / -4 = 10 and v is 20 / -4 = -5. An edge-on plane
    // would make det 0, which the front view rules out.
    const double u = ((x - o.x) * by - (y - o.y) * bx) / det;
    const double v = (ax * (y - o.y) - ay * (x - o.x)) / det;
    return {u, v, 0};
  }
  void Move(int32_t x, int32_t y) { Root->OnMouseMoveEvent(&Control, TShiftState{}, x, y); }
  // Sets the camera scale so that one millimetre takes the given pixels.
  void SetPixelsPerMm(double pixels) {
    // Doubling the scale is only a probe to learn whether a larger scale means more pixels per
    // millimetre. With m0 = 0.5 and 4 pixels wanted the factor is 2, by which the old scale is
    // then multiplied or divided.
    const double s0 = DS().Scale(), m0 = DS().MillimetersInPixel();
    DS().SetScale(s0 * 2);
    const bool grows = DS().MillimetersInPixel() < m0;
    DS().SetScale(grows ? s0 * pixels * m0 : s0 / (pixels * m0));
    DS().Camera()->Update();
    ASSERT_NEAR(1 / DS().MillimetersInPixel(), pixels, 1e-6);
  }
  static void ExpectVec(const TVector3d& a, const TVector3d& b, double eps = 1e-6) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }

  TFakeTicksScope Ticks;
  TFakeActionControl Control;
  // Takes the address of the designer inside Control, so Control has to be declared first.
  TActionOptions Options{&Control.DSObj};
  TRecordingCanvas* Canvas = nullptr;
  TTestBox* Holder = nullptr;
  TBaseAction* Root = nullptr;
};

TEST_F(PointCaptureTest, AVertexTwentyPixelsAwayIsOnlyForthcomingAndDrawnDashed) {
  const TPoint cursor{300, 80}; // far from the user origin (an end point too)
  const TVector3d vertex = AtPixel(cursor.X - 20, cursor.Y);
  AddLine(vertex, AtPixel(cursor.X - 200, cursor.Y + 100));
  // The first move leaves a point whose plane the second move works from; that is why it is
  // remembered and passed to Get3dPointOnNearestPlane below.
  Move(cursor.X - 60, cursor.Y - 60);
  const TVector3d before = Root->Pos3();
  Move(cursor.X, cursor.Y);
  // A forthcoming point is only offered: it goes into the options for the marker, while the
  // action's own point stays on the plane under the cursor.
  EXPECT_TRUE(Options.ShowNearPoint());
  EXPECT_FALSE(Root->PointAvailable());
  ExpectVec(Options.Pos3Near(), vertex);
  ExpectVec(Root->Pos3(), DS().Get3dPointOnNearestPlane(cursor.X, cursor.Y, before));
  Canvas->Clear();
  Root->Paint2D();
  ASSERT_FALSE(Canvas->Lines.empty());
  for (const auto& l : Canvas->Lines) {
    EXPECT_EQ(l.StippleFactor, 3);
    EXPECT_EQ(l.Pattern, 0xAAAA);
    EXPECT_EQ(l.Color, Options.CaptureRectColor());
  }
  EXPECT_EQ(Canvas->StippleFactor, 0); // solid again after the marker

  // Without forthcoming capture the search reaches 6 pixels only.
  Options.SetCaptureForthcomingPoints(false);
  // The vertex is still about 20 pixels away after this small step, far beyond the shorter reach.
  Move(cursor.X, cursor.Y + 1);
  EXPECT_FALSE(Options.ShowNearPoint());
}

TEST_F(PointCaptureTest, CaptureBelowCaptureDistancePlusTwoPixels) {
  struct TCase {
    double Offset;
    bool Captured;
  };
  // The limit is the capture distance of 6 plus 2 and is exclusive: 7.9 captures, while 8.0 only
  // shows the point as forthcoming.
  for (const TCase c : {TCase{7.9, true}, TCase{8.0, false}}) {
    SCOPED_TRACE(c.Offset);
    // Without this the vertex of the first case would still be there at 7.9 pixels and capture the
    // second one.
    Holder->Edges()->Clear();
    const TPoint cursor{300, 80}; // far from the user origin (an end point too)
    const TVector3d vertex = AtPixel(cursor.X - c.Offset, cursor.Y);
    AddLine(vertex, AtPixel(cursor.X - 200, cursor.Y + 100));
    Move(10, 10);
    Move(cursor.X, cursor.Y);
    EXPECT_EQ(Root->PointAvailable(), c.Captured);
    EXPECT_EQ(Options.ShowNearPoint(), !c.Captured);
    if (c.Captured) {
      ExpectVec(Root->Pos3(), vertex);
      EXPECT_EQ(Root->ParAnchor()->Obj(), Holder);
    }
  }
}

TEST_F(PointCaptureTest, ACapturedPointIsNeitherOrthoLockedNorSnapped) {
  // Grid snapping needs a fixed projection; in a rotatable view it would be off and the test would
  // prove nothing about it.
  DS().Camera()->SetFixedProjection(true);
  Options.SetGridEnabled(true);
  Options.SetGridSize(50);
  Root->BeginOrtho3({0.3, 0.2, 0});
  const TPoint cursor{230, 110};
  // About 2.9 pixels from the cursor, well within reach, and at odd coordinates that both the
  // ortho lock and the grid would change.
  const TVector3d vertex = AtPixel(cursor.X - 2.5, cursor.Y + 1.5);
  AddLine(vertex, AtPixel(20, 290));
  Move(cursor.X, cursor.Y);
  ASSERT_TRUE(Root->PointAvailable());
  ExpectVec(Root->Pos3(), vertex);
  // Away from the vertex the same settings snap.
  Move(40, 40);
  EXPECT_FALSE(Root->PointAvailable());
  const TVector3d p = Root->Pos3();
  // Paint2D isn't run in this test and the step follows what was drawn, so the step is ten grid
  // sizes, 10 * 50 = 500.
  EXPECT_NEAR(std::remainder(p.x, 500), 0, 1e-6);
}

TEST_F(PointCaptureTest, CursorToClosestPointWithoutBindingPointsChangesNothing) {
  // The user origin is an end point of every model: ask for middles.
  Options.SetBindingTypes(BindPointBit(bptMiddle));
  Move(120, 80);
  // An arbitrary point that no capture would give, so any change to it shows.
  Root->SetPos3({1, 2, 3});
  const TPoint pointer = Control.Pointer;
  const int repaints = Control.Repaints;
  Root->CursorToClosestPoint();
  ExpectVec(Root->Pos3(), {1, 2, 3});
  EXPECT_FALSE(Root->PointAvailable());
  EXPECT_EQ(Control.Pointer.X, pointer.X);
  EXPECT_EQ(Control.Pointer.Y, pointer.Y);
  EXPECT_EQ(Control.Repaints, repaints);

  // With a vertex the pointer and the point jump to it, even where the
  // platform leaves the screen pointer alone.
  const TVector3d vertex = AtPixel(300.4, 70.2);
  AddLine(vertex, AtPixel(350, 250));
  Options.SetBindingTypes(BindPointBit(bptEnd));
  // About 11.5 pixels from the vertex, too far for the move itself to capture it. The jump must
  // therefore come from CursorToClosestPoint.
  Move(290, 75);
  Control.InClient = false;
  Root->CursorToClosestPoint();
  ExpectVec(Root->Pos3(), vertex);
  EXPECT_TRUE(Root->PointAvailable());
  // The pointer takes whole pixels, so 300.4 and 70.2 become 300 and 70, while the model point
  // keeps the exact vertex.
  EXPECT_EQ(Root->MousePos().X, 300);
  EXPECT_EQ(Root->MousePos().Y, 70);
}

TEST_F(PointCaptureTest, OrthoLocksOntoTheAxesThroughTheOrigin) {
  Root->BeginOrtho3({20, 10, 0});
  struct TCase {
    TVector3d In, Out;
  };
  // The offset is judged in proportion and not as a distance: from the origin (20, 10), 20 across
  // 200 locks and 8 across 100 locks, but 15 across 100 stays free. A point only 0.0005 off the
  // axis is left as it is, which the tolerance of 1e-12 makes visible.
  const TCase cases[] = {
      {{220, 30, 0}, {220, 10, 0}},
      {{28, 110, 0}, {20, 110, 0}},
      {{35, 110, 0}, {35, 110, 0}},
      {{20.0005, 200, 0}, {20.0005, 200, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In.x);
    ExpectVec(Root->ApplyOrtho(c.In), c.Out, 1e-12);
  }
  // Through the move handling: the plane point under the pixel of
  // (220, 30) slides onto y = 10.
  const T2DPoint s = DS().ModelToScreen({220, 30, 0});
  Move(int32_t(std::lround(s.x)), int32_t(std::lround(s.y)));
  EXPECT_NEAR(Root->Pos3().y, 10, 1e-9);
  // The cursor stands on a whole pixel, so x is only roughly 220, while y is exact because the
  // lock sets it.
  EXPECT_NEAR(Root->Pos3().x, 220, 2);
  // Ortho mode off: no locking.
  Root->EndOrtho3();
  ExpectVec(Root->ApplyOrtho({220, 30, 0}), {220, 30, 0}, 1e-12);
}

TEST_F(PointCaptureTest, GridStepFollowsWhatWasDrawn) {
  DS().Camera()->SetFixedProjection(true);
  Options.SetGridEnabled(true);
  Options.SetGridSize(5);
  // Makes a cell of 5 mm 12 pixels wide, enough for dots to be drawn.
  SetPixelsPerMm(12.0 / 5);
  Root->Paint2D();
  EXPECT_TRUE(Root->GridDrawn());
  EXPECT_FALSE(Canvas->Dots.empty());
  // Each coordinate goes to the nearest multiple of 5: 7.4 / 5 = 1.48 gives 5 and 3.1 / 5 = 0.62
  // gives 5 too.
  ExpectVec(Root->SnapToGrid({7.4, 3.1, 0}), {5, 5, 0}, 1e-6);
  ExpectVec(Root->SnapToGrid({-12.4, 17.6, 0}), {-10, 20, 0}, 1e-6);

  // At 3 pixels a cell is too small for dots, so lines are drawn at every tenth cell, 30 pixels
  // apart.
  SetPixelsPerMm(3.0 / 5);
  Canvas->Clear();
  Root->Paint2D();
  EXPECT_FALSE(Root->GridDrawn());
  EXPECT_TRUE(Root->GridLinesDrawn());
  EXPECT_TRUE(Canvas->Dots.empty());
  std::vector<double> xs;
  for (const auto& l : Canvas->Lines) {
    EXPECT_NEAR(l.Opacity, 0.1, 1e-12);
    if (l.X1 == l.X2) xs.push_back(l.X1);
  }
  ASSERT_GE(xs.size(), 2u);
  EXPECT_NEAR(xs[1] - xs[0], 30, 1e-6);
  // The step is now 50 instead of 5: 30 / 50 = 0.6 goes up to 50, and -24 / 50 = -0.48 goes to 0.
  // Without the repaint above the old step would still apply.
  ExpectVec(Root->SnapToGrid({30, -24, 0}), {50, 0, 0}, 1e-6);

  // Ignored grid, or a rotatable view: no snapping.
  Root->SetIgnoreGrid(true);
  ExpectVec(Root->SnapToGrid({30, -24, 0}), {30, -24, 0});
  Root->SetIgnoreGrid(false);
  DS().Camera()->SetFixedProjection(false);
  EXPECT_FALSE(Root->GridActive());
}

TEST_F(PointCaptureTest, EdgeSearchDistanceAndHighlightedEdge) {
  Root->SetLargeEdgeSearchDistance(true);
  EXPECT_EQ(Root->EdgeSearchDistance(), 500);
  EXPECT_TRUE(Root->LargeEdgeSearchDistance());
  Root->SetLargeEdgeSearchDistance(false);
  EXPECT_EQ(Root->EdgeSearchDistance(), 10);
  EXPECT_FALSE(Root->LargeEdgeSearchDistance());

  Options.SetCapturePoints(false);
  Root->SetShowEdges(true);
  T3DEdge* edge = AddLine(AtPixel(50, 150), AtPixel(350, 150));
  // Four pixels below the edge, inside the search distance of 10 set just before.
  Move(200, 154);
  ASSERT_EQ(Root->Edge(), edge);
  EXPECT_EQ(Root->ParAnchor()->EdgeIndex(), 0);

  // Puts widths into the same list as the other calls, so that their order can be checked: the
  // width is set before the edge is drawn and reset after the matrix is popped.
  struct TWidthRenderer : TRecordingRenderer {
    void SetLineWidth(double value) override {
      Calls.push_back("width " + std::to_string(static_cast<int>(value)));
      TRecordingRenderer::SetLineWidth(value);
    }
  } render;
  Root->AfterDrawModel(&render);
  const std::vector<std::string> expected{
      "width 2",     "draw " + std::to_string(Options.CaptureRectColor()) + " state 0",
      "push matrix", "lines 2",
      "pop matrix",  "width 0"};
  EXPECT_EQ(render.Calls, expected);

  Move(200, 40); // far from the edge
  EXPECT_EQ(Root->Edge(), nullptr);
}

TEST_F(PointCaptureTest, BindingMarkerSquareAndGlyphs) {
  const double e = Options.CaptureDistance();
  const double x = 100, y = 80;
  Root->DrawBindingPointMarker(bptEnd, clNone, x, y, 1);
  ASSERT_EQ(Canvas->Lines.size(), 4u);
  const double hw = Options.CaptureRectWidth() / 2;
  // The horizontal sides are longer by half the line width at each end, which fills the corners
  // where they meet the vertical sides.
  EXPECT_DOUBLE_EQ(Canvas->Lines[0].X1, x - e - hw);
  EXPECT_DOUBLE_EQ(Canvas->Lines[0].X2, x + e + hw);
  EXPECT_DOUBLE_EQ(Canvas->Lines[0].Y1, y - e);
  EXPECT_DOUBLE_EQ(Canvas->Lines[1].X1, x + e);
  EXPECT_DOUBLE_EQ(Canvas->Lines[2].Y1, y + e);
  EXPECT_DOUBLE_EQ(Canvas->Lines[3].X1, x - e);
  EXPECT_EQ(Canvas->Lines[0].Width, Options.CaptureRectWidth());

  // The glyph is centred at (x + 2e, y + 2e).
  for (TBindPointType type : {bptMiddle, bptIntersection}) {
    Canvas->Clear();
    Root->DrawBindingPointMarker(type, 0x123456, x, y, 1);
    ASSERT_EQ(Canvas->Lines.size(), 6u);
    const auto& a = Canvas->Lines[4];
    const auto& b = Canvas->Lines[5];
    EXPECT_DOUBLE_EQ((a.X1 + a.X2) / 2, x + 2 * e);
    EXPECT_DOUBLE_EQ((a.Y1 + a.Y2) / 2, y + 2 * e);
    EXPECT_DOUBLE_EQ((b.X1 + b.X2) / 2, x + 2 * e);
    EXPECT_DOUBLE_EQ((b.Y1 + b.Y2) / 2, y + 2 * e);
    EXPECT_EQ(a.Color, 0x123456u);
    EXPECT_EQ(a.Width, 1);
  }
  Canvas->Clear();
  Root->DrawBindingPointMarker(bptCenter, clNone, x, y, 1);
  ASSERT_EQ(Canvas->Circles.size(), 1u);
  EXPECT_DOUBLE_EQ(Canvas->Circles[0].X, x + 2 * e);
  EXPECT_DOUBLE_EQ(Canvas->Circles[0].Y, y + 2 * e);
  EXPECT_DOUBLE_EQ(Canvas->Circles[0].Size, 0.9 * e);
  ASSERT_EQ(Canvas->Dots.size(), 1u);
  EXPECT_DOUBLE_EQ(Canvas->Dots[0].Size, 1.5);
}

TEST_F(PointCaptureTest, FindPointOnEdgeTakesTheNearestPointOnScreen) {
  AddLine({-50, 0, 0}, {50, 0, 0});
  AddLine({-50, 40, 0}, {50, 40, 0});
  TVector3d pos;
  // The point is 12 from the edge at y = 0 and 28 from the one at y = 40, so the first wins. In
  // the second call the distances are 30 and 10, and the other edge wins.
  ASSERT_TRUE(Root->FindPointOnEdge({10, 12, 0}, pos));
  ExpectVec(pos, {10, 0, 0}, 1e-6);
  ASSERT_TRUE(Root->FindPointOnEdge({-20, 30, 0}, pos));
  ExpectVec(pos, {-20, 40, 0}, 1e-6);
}

TEST_F(PointCaptureTest, PointOutsideTheViewPansTheCamera) {
  const double moveX = DS().MoveX(), moveY = DS().MoveY();
  int32_t x = -30, y = 350;
  // Both arguments are changed in place. The point is brought 20 pixels inside the 400 by 300
  // window: x from -30 to 20 and y from 350 to 300 - 20 = 280. The camera pans by the same 50 and
  // 70, with MoveY growing while y falls.
  Root->AdjustPointAndCameraToViewport(x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 280);
  EXPECT_NEAR(DS().MoveX(), moveX + 50, 1e-9);
  EXPECT_NEAR(DS().MoveY(), moveY + 70, 1e-9);
}

} // namespace
} // namespace orv
