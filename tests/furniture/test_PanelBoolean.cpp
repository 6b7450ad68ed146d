#include <gtest/gtest.h>

#include <cmath>

#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// A groove along a line of the panel's face: width 8, from z = floor up to
// beyond the front face.
TFurnCut* AddGroove(TFurnPanel& panel, const T2DPoint& from, const T2DPoint& to, double floor) {
  TFurnCut* cut = panel.Cuts()->Add();
  cut->SetName("Паз");
  cut->Trajectory()->AddLine(from, to);
  cut->Contour()->AddRectangle(T2DPoint{-4, floor}, T2DPoint{4, panel.Thickness() + 2});
  return cut;
}

// The Y of the first surface a ray along +Y meets from below the panel at
// (x, z).
double SurfaceFromFront(TDesigner3D& ds, double x, double z) {
  TRayInfo* ray = ds.Model()->RayModelIntersect(TVector3d{x, -100, z}, TVector3d{0, 1, 0}, 1000, false);
  EXPECT_TRUE(ray->Intersected()) << x << ", " << z;
  return ray->Intersected() ? ray->InterPos().y : NAN;
}

// A band on element 0, the edge (0, 0)->(500, 0) of the rectangle, with a
// groove 6 high and 10 deep into the edge at mid thickness (its record is
// a cut's stored form) and, when asked, a profile 2 thick outside the edge
// along its lowest 4 mm.
TFurnButt* AddBand(TFurnPanel& panel, bool groove, bool profile) {
  TFurnButt* butt = panel.Butts()->Add();
  butt->SetElemIndex(0);
  butt->SetMaterial("Кромка");
  if (groove) {
    const std::unique_ptr<TFurnCut> record = TFurnCut::CreateTemp(nullptr);
    record->Contour()->AddRectangle(T2DPoint{-1, 5}, T2DPoint{10, 11});
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("FurnCut");
    record->SaveToXBS(node);
    butt->Cut().SetXBS(*node);
  }
  if (profile) {
    auto section = std::make_unique<T2DElemList>();
    section->AddRectangle(T2DPoint{-2, 0}, T2DPoint{0, 4});
    butt->SetProfile(std::move(section));
  }
  return butt;
}

bool HasListOf(const TFurnPanel& panel, const std::string& material) {
  for (int32_t l = 0; l < panel.TriListsCount(); ++l) {
    const TTriangleList* list = panel.TriLists(l);
    if (list->Count() > 0 && list->Material() && list->Material()->MaterialName() == material) return true;
  }
  return false;
}

// The Z of the first surface a downward ray meets above (x, y).
double SurfaceBelow(TDesigner3D& ds, double x, double y) {
  TRayInfo* ray = ds.Model()->RayModelIntersect(TVector3d{x, y, 100}, TVector3d{0, 0, -1}, 1000, false);
  EXPECT_TRUE(ray->Intersected()) << x << ", " << y;
  return ray->Intersected() ? ray->InterPos().z : NAN;
}

class PanelBooleanTest : public ::testing::Test {
protected:
  TFurnPanel* NewPanel(double width = 500, double height = 300) {
    TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
    panel->SetThickness(16);
    panel->MakeRectangleContour(width, height);
    return panel;
  }
  TDesigner3D ds;
};

TEST_F(PanelBooleanTest, SeparateGroovesGoInOneBatchOverlappingOnesInTwo) {
  TFurnPanel* panel = NewPanel();
  AddGroove(*panel, {-10, 100}, {510, 100}, 8);
  AddGroove(*panel, {-10, 200}, {510, 200}, 10);
  int64_t before = TCSGOperator::ApplyCount();
  const int64_t withEdges = TCSGOperator::ApplyWithEdgesCount();
  panel->Build();
  EXPECT_EQ(TCSGOperator::ApplyCount() - before, 1);
  EXPECT_EQ(TCSGOperator::ApplyWithEdgesCount() - withEdges, 1);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 100), 8, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 200), 10, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 150), 16, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 97), 8, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 95), 16, 1e-6);

  // Crossing grooves overlap: two operations.
  TFurnPanel* crossed = NewPanel();
  crossed->SetPosition(TVector3d{0, 1000, 0});
  AddGroove(*crossed, {-10, 100}, {510, 100}, 8);
  AddGroove(*crossed, {250, -10}, {250, 310}, 12);
  before = TCSGOperator::ApplyCount();
  crossed->Build();
  EXPECT_EQ(TCSGOperator::ApplyCount() - before, 2);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 1100), 8, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 1200), 12, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 100, 1200), 16, 1e-6);
}

TEST_F(PanelBooleanTest, FifteenCutsGoWithoutEdgeProcessing) {
  for (int count : {14, 15}) {
    TFurnPanel* panel = NewPanel(1000, 300);
    panel->SetPosition(TVector3d{0, count * 1000.0, 0});
    for (int i = 0; i < count; ++i)
      AddGroove(*panel, {20.0 + i * 60, -10}, {20.0 + i * 60, 310}, 10);
    const int64_t before = TCSGOperator::ApplyCount();
    const int64_t withEdges = TCSGOperator::ApplyWithEdgesCount();
    panel->Build();
    EXPECT_EQ(TCSGOperator::ApplyCount() - before, 1) << count;
    EXPECT_EQ(TCSGOperator::ApplyWithEdgesCount() - withEdges, count < 15 ? 1 : 0) << count;
    EXPECT_NEAR(SurfaceBelow(ds, 20 + (count - 1) * 60, count * 1000.0 + 150), 10, 1e-6);
  }
}

TEST_F(PanelBooleanTest, AddedCutIsUnitedInItsMaterial) {
  TFurnPanel* panel = NewPanel();
  panel->SetMaterialName("ДСП");
  TFurnCut* cut = panel->Cuts()->Add();
  cut->SetCutMode(fcmAdd);
  cut->SetMaterial("Бук");
  cut->Trajectory()->AddLine(50, 150, 450, 150);
  cut->Contour()->AddRectangle(T2DPoint{-10, 10}, T2DPoint{10, 30});
  const int64_t before = TCSGOperator::ApplyCount();
  panel->Build();
  EXPECT_EQ(TCSGOperator::ApplyCount() - before, 1);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 150), 30, 1e-6);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 50), 16, 1e-6);
  bool beech = false;
  for (int32_t l = 0; l < panel->TriListsCount(); ++l) {
    const TTriangleList* list = panel->TriLists(l);
    if (list->Count() > 0 && list->Material() && list->Material()->MaterialName() == "Бук") beech = true;
  }
  EXPECT_TRUE(beech);
}

TEST_F(PanelBooleanTest, BandGrooveIsSubtractedAndBandProfileAdded) {
  TFurnPanel* panel = NewPanel();
  AddBand(*panel, true, true);
  const int64_t before = TCSGOperator::ApplyCount();
  panel->Build();
  EXPECT_TRUE(panel->HasEdging());
  // One subtraction (the groove), one union (the profile).
  EXPECT_EQ(TCSGOperator::ApplyCount() - before, 2);
  // The profile covers the edge; through the groove the ray reaches the
  // groove's floor 10 into the board.
  EXPECT_NEAR(SurfaceFromFront(ds, 250, 2), -2, 1e-6);
  EXPECT_NEAR(SurfaceFromFront(ds, 250, 8), 10, 1e-6);
  EXPECT_NEAR(SurfaceFromFront(ds, 250, 13), 0, 1e-6);
  EXPECT_TRUE(HasListOf(*panel, "Кромка"));

  // A profile alone: one union in the band's material, no groove.
  TFurnPanel* profiled = NewPanel();
  profiled->SetPosition(TVector3d{1000, 0, 0});
  AddBand(*profiled, false, true);
  const int64_t second = TCSGOperator::ApplyCount();
  profiled->Build();
  EXPECT_EQ(TCSGOperator::ApplyCount() - second, 1);
  EXPECT_NEAR(SurfaceFromFront(ds, 1250, 2), -2, 1e-6);
  EXPECT_NEAR(SurfaceFromFront(ds, 1250, 8), 0, 1e-6);
}

TEST_F(PanelBooleanTest, CropRunsNoBooleanStep) {
  TFurnPanelCrop* crop = TFurnPanelCrop::CreateOwned(ds.Model());
  crop->SetThickness(16);
  crop->MakeRectangleContour(500, 300);
  AddGroove(*crop, {-10, 100}, {510, 100}, 8);
  AddBand(*crop, true, true);
  const int64_t before = TCSGOperator::ApplyCount();
  crop->Build();
  EXPECT_EQ(crop->TriListsCount(), 0);
  // Even in the mesh mode the crop keeps its plain faces.
  crop->SetForDrawing(fcmPart);
  crop->Build();
  EXPECT_GT(crop->TriListsCount(), 0);
  EXPECT_EQ(TCSGOperator::ApplyCount(), before);
  EXPECT_NEAR(SurfaceBelow(ds, 250, 100), 16, 1e-6);
}

} // namespace
} // namespace orv
