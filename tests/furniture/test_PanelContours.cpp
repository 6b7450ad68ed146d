/*
 * Checks how a panel's drawn contour becomes the prepared one, with elements moved by their bands
 * and neighbours extended, trimmed or joined so the outline stays closed. Each test draws a
 * contour, attaches bands by element index, picks a contour mode and runs the preparation. The
 * results are then read from three places that must agree: the contour list with its overall size,
 * the per-element band infos, and the lookup by drawn index. The mode has to be set before
 * preparing, because the same band gives different offsets in different modes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Holds the 3D scene and the helpers shared by the tests. GoogleTest builds a new fixture for each
// test, so panels and scene settings do not carry over from one test to the next.
class PanelContoursTest : public ::testing::Test {
protected:
  // A 500 x 300 rectangle: element 0 the bottom, 1 the right side, 2 the
  // top, 3 the left side.
  TFurnPanel* Rectangle() {
    // The panel is created in the scene's model, and the tests only borrow the pointer and do not
    // delete it.
    TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
    panel->MakeRectangleContour(500, 300);
    return panel;
  }

  // The element index is stored without a check here, which lets a test attach a band to an index
  // that does not exist. The material differs from the panel's, so the tests can tell which of the
  // two was chosen.
  static TFurnButt* Band(TFurnPanel* panel, int32_t elem, double thickness, bool clip = false, double allowance = 0) {
    TFurnButt* butt = panel->Butts()->Add();
    butt->SetElemIndex(elem);
    butt->SetThickness(thickness);
    butt->SetClipPanel(clip);
    butt->SetAllowance(allowance);
    butt->SetMaterial("Кромка");
    return butt;
  }

  // Looks up by the index of the drawn element, not by position in the prepared contour. The
  // element must belong to a prepared contour and be a line.
  static const T2DLine& Prepared(const TFurnPanel* panel, int32_t elem) {
    const T2DElement* e = panel->FindOrderedElem(elem);
    EXPECT_NE(e, nullptr) << elem;
    return e->AsLine();
  }

  // Returns void because ASSERT_TRUE requires it. A failure leaves only this helper, and the test
  // body goes on.
  static void Prepare(TFurnPanel* panel, TFurnContourMode mode) {
    panel->SetForDrawing(mode);
    ASSERT_TRUE(panel->PrepareContours());
  }

  TDesigner3D ds;
};

// The prepared rectangle with 1 mm on the bottom and 2 mm on the top.
TEST_F(PanelContoursTest, TapesGrowThePartWithSharpCorners) {
  TFurnPanel* panel = Rectangle();
  Band(panel, 0, 1);
  Band(panel, 2, 2);
  Prepare(panel, fcmPart);
  EXPECT_DOUBLE_EQ(panel->ContourSizeMin().x, 0);
  EXPECT_DOUBLE_EQ(panel->ContourSizeMin().y, -1);
  EXPECT_DOUBLE_EQ(panel->ContourSizeMax().x, 500);
  EXPECT_DOUBLE_EQ(panel->ContourSizeMax().y, 302);
  ASSERT_EQ(panel->ContourList().Count(), 1);
  EXPECT_EQ(panel->ContourList().Contour(0).Count(), 4);
  EXPECT_EQ(panel->TempButtList().size(), 4u) << "no joint";
  EXPECT_TRUE(panel->ContourList().Contour(0).IsClosedContour());
  // The sides carry no band, so their x stays, but they are lengthened at both ends to reach the
  // moved bottom (0 - 1 = -1) and top (300 + 2 = 302). Min and max are used because the two sides
  // run in opposite directions.
  for (int32_t side : {1, 3}) {
    const T2DLine& line = Prepared(panel, side);
    EXPECT_NEAR(std::min(line.Pos1.y, line.Pos2.y), -1, 1e-9) << side;
    EXPECT_NEAR(std::max(line.Pos1.y, line.Pos2.y), 302, 1e-9) << side;
  }
  // The infos carry the band and its material; unbanded elements none.
  const TElemButtInfo& bottom = *panel->TempButtList()[0];
  EXPECT_EQ(bottom.Butt, panel->Butts()->Butts(0));
  ASSERT_NE(bottom.Material, nullptr);
  EXPECT_EQ(bottom.Material->MaterialName(), "Кромка");
  EXPECT_DOUBLE_EQ(bottom.Thickness, 1);
  EXPECT_EQ(panel->TempButtList()[1]->Butt, nullptr);
  EXPECT_EQ(panel->TempButtList()[1]->Material, nullptr);

  // In the finished outline likewise; in the editor nothing moves.
  Prepare(panel, fcmPartContour);
  // Still 302 and not 304: a second preparation starts again from the drawn contour and does not
  // add to the previous offsets.
  EXPECT_DOUBLE_EQ(panel->ContourSizeMax().y, 302);
  Prepare(panel, fcmEditor);
  EXPECT_DOUBLE_EQ(panel->ContourSizeMin().y, 0);
  EXPECT_DOUBLE_EQ(panel->ContourSizeMax().y, 300);
  // The editor mode drops the offset only; the info still names its band.
  EXPECT_EQ(panel->TempButtList()[0]->Butt, panel->Butts()->Butts(0));
}

TEST_F(PanelContoursTest, WorkpieceModesMoveClippedBandsAndAllowances) {
  struct TCase {
    double Thickness;
    bool Clip;
    double Allowance;
    TFurnContourMode Mode;
    double LeftX; // of element 3
  };
  // Outward is negative x on the left side. In fcmDrawing the side moves out by the allowance,
  // less the thickness if the band is clipped: 2 - 0.5 = 1.5 gives -1.5. In fcmWorkpiece the
  // allowance is ignored, so a clipped band moves the side in by its thickness and an unclipped
  // one leaves it in place. In fcmPart an unclipped band moves it out by its thickness, except
  // that 0.0008 is too thin to count.
  const TCase cases[] = {
      {0.5, true, 2, fcmDrawing, -1.5},  {0.5, true, 2, fcmWorkpiece, 0.5}, {0.4, true, 1, fcmDrawing, -0.6},
      {0.4, true, 1, fcmWorkpiece, 0.4}, {2, false, 1, fcmDrawing, -1},     {2, false, 1, fcmWorkpiece, 0},
      {2, false, 1, fcmPart, -2},        {0.0008, false, 0, fcmPart, 0},
  };
  for (const TCase& c : cases) {
    TFurnPanel* panel = Rectangle();
    Band(panel, 3, c.Thickness, c.Clip, c.Allowance);
    Prepare(panel, c.Mode);
    const T2DLine& left = Prepared(panel, 3);
    EXPECT_NEAR(left.Pos1.x, c.LeftX, 1e-9) << c.Thickness << " mode " << c.Mode;
    EXPECT_NEAR(left.Pos2.x, c.LeftX, 1e-9) << c.Thickness << " mode " << c.Mode;
    EXPECT_NEAR(panel->ContourSizeMax().x, 500, 1e-9);
    EXPECT_EQ(panel->TempButtList().size(), 4u);
  }
}

TEST_F(PanelContoursTest, ClippedProfileShrinksThePartAndSetsEdging) {
  TFurnPanel* panel = Rectangle();
  TFurnButt* butt = Band(panel, 1, 1, true);
  auto profile = std::make_unique<T2DElemList>();
  profile->AddRectangle(T2DPoint{-3, 0}, T2DPoint{1, 16});
  butt->SetProfile(std::move(profile));
  Prepare(panel, fcmPart);
  EXPECT_TRUE(panel->HasEdging());
  // The profile's reach of 3 on the negative side sets the shift, not the band thickness of 1: 500
  // - 3 = 497.
  EXPECT_NEAR(panel->ContourSizeMax().x, 497, 1e-9);
  // The neighbours are trimmed to the moved side.
  const T2DLine& bottom = Prepared(panel, 0);
  EXPECT_NEAR(std::max(bottom.Pos1.x, bottom.Pos2.x), 497, 1e-9);
  EXPECT_EQ(panel->TempButtList().size(), 4u);
  panel->Butts()->Clear();
  Prepare(panel, fcmPart);
  // The edging flag is worked out anew by each preparation, so it drops once the bands are gone.
  EXPECT_FALSE(panel->HasEdging());
}

TEST_F(PanelContoursTest, IgnoreButtMaterialGivesThePanelMaterialExceptInTheEditor) {
  TFurnPanel* panel = Rectangle();
  panel->SetMaterialName("Плита");
  Band(panel, 0, 1);
  // Set before preparing, since the infos receive their material during the preparation.
  ds.SetIgnoreButtMaterial(true);
  Prepare(panel, fcmPart);
  EXPECT_EQ(panel->TempButtList()[0]->Material, panel->Material());
  Prepare(panel, fcmEditor);
  EXPECT_EQ(panel->TempButtList()[0]->Material->MaterialName(), "Кромка");
}

TEST_F(PanelContoursTest, StrayElementsAndBadIndexesGiveNoTrajectory) {
  TFurnPanel* panel = Rectangle();
  panel->Contour()->AddLine(1000, 0, 1100, 0); // element 4, in no contour
  TFurnButt* stray = Band(panel, 4, 1);
  TFurnButt* outside = Band(panel, 9, 1);
  TFurnButt* negative = Band(panel, -1, 1);
  TFurnButt* side = Band(panel, 1, 1);
  Prepare(panel, fcmPart);
  EXPECT_EQ(panel->FindOrderedElem(4), nullptr);
  EXPECT_EQ(panel->FindOrderedElem(9), nullptr);
  EXPECT_EQ(panel->FindOrderedElem(-1), nullptr);
  T2DElemList traj;
  EXPECT_FALSE(stray->MakeTrajectory(*panel, traj));
  EXPECT_FALSE(outside->MakeTrajectory(*panel, traj));
  EXPECT_FALSE(negative->MakeTrajectory(*panel, traj));
  // A refused trajectory leaves the caller's list untouched, so one list can serve the three
  // failing calls and the successful one.
  EXPECT_EQ(traj.Count(), 0);
  ASSERT_TRUE(side->MakeTrajectory(*panel, traj));
  ASSERT_EQ(traj.Count(), 1);
  // The trajectory is the prepared element, moved by the band.
  EXPECT_NEAR(traj.First()->AsLine().Pos1.x, 501, 1e-9);
  // The caller gets a separate element, not the one held by the prepared contour.
  EXPECT_NE(traj.First(), panel->FindOrderedElem(1));
}

// Collinear neighbours with different offsets cannot meet by extension: a
// straight joint closes the step.
TEST_F(PanelContoursTest, ParallelNeighboursGetAStraightJoint) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  T2DElemList contour;
  contour.AddLine(0, 0, 250, 0);
  contour.AddLine(250, 0, 500, 0);
  contour.AddLine(500, 0, 500, 300);
  contour.AddLine(500, 300, 0, 300);
  contour.AddLine(0, 300, 0, 0);
  panel->SetContour(contour);
  Band(panel, 0, 2);
  Prepare(panel, fcmPart);
  ASSERT_EQ(panel->ContourList().Count(), 1);
  const TOrderedContour& prepared = panel->ContourList().Contour(0);
  // Element 0 drops to y = -2 while element 1 stays at y = 0, so a vertical line at x = 250 is
  // added to the five drawn elements.
  EXPECT_EQ(prepared.Count(), 6);
  EXPECT_TRUE(prepared.IsClosedContour());
  ASSERT_EQ(panel->TempButtList().size(), 6u);
  const TElemButtInfo& joint = *panel->TempButtList()[5];
  // A joint stands for no drawn element, hence -1. Its info follows those of the drawn elements
  // and takes the material of the band that caused the step.
  EXPECT_EQ(joint.ElemIndex, -1);
  ASSERT_NE(joint.OrderedElem, nullptr);
  ASSERT_TRUE(joint.OrderedElem->IsLine());
  EXPECT_NEAR(joint.OrderedElem->AsLine().Pos1.x, 250, 1e-9);
  EXPECT_NEAR(joint.OrderedElem->AsLine().Pos2.x, 250, 1e-9);
  EXPECT_EQ(joint.Material, panel->TempButtList()[0]->Material);

  // The ordered copy: the five elements in contour order, then the joint,
  // with the band copied onto its new position.
  T2DElemList ordered;
  TFurnButtList bands;
  panel->FindOrderedContour(ordered, &bands);
  EXPECT_EQ(ordered.Count(), 6);
  ASSERT_EQ(bands.Count(), 1);
  EXPECT_EQ(bands.Butts(0)->ElemIndex(), 0);
  EXPECT_EQ(bands.Butts(0)->Material(), "Кромка");
  EXPECT_NEAR(ordered.Objects(0)->AsLine().Pos1.y, -2, 1e-9);
  EXPECT_TRUE(ordered.Objects(5)->IsLine());
}

// A band on the straight part of a rounded corner: the line's extension
// meets the arc's circle nowhere, a joint bridges the gap; with a band on
// the arc of the same thickness the two stay tangent.
TEST_F(PanelContoursTest, LineAndArcCorners) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  T2DElemList contour;
  contour.AddLine(0, 0, 400, 0);
  contour.AddArc(T2DPoint{400, 0}, T2DPoint{500, 100}, T2DPoint{400, 100}, true);
  contour.AddLine(500, 100, 500, 300);
  contour.AddLine(500, 300, 0, 300);
  contour.AddLine(0, 300, 0, 0);
  panel->SetContour(contour);
  Band(panel, 0, 2);
  Prepare(panel, fcmPart);
  const TOrderedContour& prepared = panel->ContourList().Contour(0);
  EXPECT_TRUE(prepared.IsClosedContour());
  // The arc's centre is at y = 100 and the moved line at y = -2, which is 102 away and beyond the
  // radius of 100.
  EXPECT_EQ(prepared.Count(), 6);
  EXPECT_EQ(panel->TempButtList().back()->ElemIndex, -1);

  // With both bands the arc's radius is 102, so it touches the line at (400, -2) and the joint
  // from the previous preparation is gone.
  Band(panel, 1, 2);
  Prepare(panel, fcmPart);
  EXPECT_EQ(panel->ContourList().Contour(0).Count(), 5);
  const T2DArc& arc = panel->FindOrderedElem(1)->AsArc();
  EXPECT_NEAR(arc.ArcRadius(), 102, 1e-9);
  // The grown arc runs on until it meets the unbanded right side.
  const T2DLine& right = Prepared(panel, 2);
  // The right side lies 100 from the centre in x, so a circle of radius 102 crosses it sqrt(404),
  // about 20.1, above the centre, near y = 120.1. Both elements must end there.
  const double meet = 100 + std::sqrt(102.0 * 102 - 100 * 100);
  EXPECT_NEAR(right.Pos1.x, 500, 1e-9);
  EXPECT_NEAR(right.Pos1.y, meet, 1e-6);
  EXPECT_NEAR(arc.Pos2.x, 500, 1e-6);
  EXPECT_NEAR(arc.Pos2.y, meet, 1e-6);
  EXPECT_NEAR(arc.Pos1.y, -2, 1e-9);
  EXPECT_TRUE(panel->ContourList().Contour(0).IsClosedContour());
}

// A band on a hole grows the material: the hole gets smaller.
TEST_F(PanelContoursTest, CircleRadiusFollowsTheLevel) {
  TFurnPanel* panel = Rectangle();
  // The rectangle takes indexes 0 to 3, so the circle is element 4.
  panel->Contour()->AddCircle(250, 150, 50);
  Band(panel, 4, 2);
  Prepare(panel, fcmPart);
  ASSERT_NE(panel->FindOrderedElem(4), nullptr);
  EXPECT_NEAR(panel->FindOrderedElem(4)->AsCircle().CirRadius, 48, 1e-9);

  // As an outer contour the same circle grows instead: 50 + 2 = 52.
  TFurnPanel* disc = TFurnPanel::CreateOwned(ds.Model());
  disc->Contour()->AddCircle(0, 0, 50);
  Band(disc, 0, 2);
  Prepare(disc, fcmPart);
  EXPECT_NEAR(disc->FindOrderedElem(0)->AsCircle().CirRadius, 52, 1e-9);
  // A clipped band deeper than the radius keeps a tiny circle.
  disc->Butts()->Clear();
  Band(disc, 0, 80, true);
  Prepare(disc, fcmWorkpiece);
  // Moving in by 80 would give 50 - 80 = -30, so the radius is held at 0.001 and the element stays
  // a valid circle.
  EXPECT_NEAR(disc->FindOrderedElem(0)->AsCircle().CirRadius, 0.001, 1e-12);
}

TEST_F(PanelContoursTest, PreparationLeavesTheContourAsDrawn) {
  TFurnPanel* panel = Rectangle();
  // The address serves as a tag on one drawn element, showing that preparation neither replaces
  // the caller's Data nor leaves its own on the others.
  int marker = 0;
  panel->Contour()->Objects(2)->Data = &marker;
  Band(panel, 2, 3);
  Prepare(panel, fcmPart);
  EXPECT_EQ(panel->Contour()->Objects(2)->Data, &marker);
  EXPECT_EQ(panel->Contour()->Objects(0)->Data, nullptr);
  // The band of 3 moves only the prepared top side; the drawn one keeps y = 300.
  EXPECT_DOUBLE_EQ(panel->Contour()->Objects(2)->AsLine().Pos1.y, 300);
}

} // namespace
} // namespace orv
