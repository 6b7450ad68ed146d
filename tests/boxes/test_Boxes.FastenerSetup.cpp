/*
 * Checks how TBoxSetupFasteners turns a template, a placement rule and two touching drawer panels
 * into fasteners inside a block. The fixture builds panels in one shared block, registers them by
 * drawer side in a map, and hands the worker a callback that reads this map. A test picks two
 * sides, runs SetupFast with a rule or SetupFastExt with its own position callback, then reads the
 * results back from the block, the worker and the template. Expected points are global coordinates
 * worked out by hand from the panel sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Row 0, 1 or 2 is the global direction of the object's X, Y or Z axis, matching the way Panel
// fills its matrix. The fourth element of the row is left out.
TVector3d Row(const TMatrix4& m, int row) {
  return {m[row][0], m[row][1], m[row][2]};
}

void ExpectVector(const TVector3d& actual, const TVector3d& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-6) << what;
}

// The rows of a rotation are unit vectors, pairwise perpendicular, and
// form a right-handed frame.
void ExpectRotation(const TMatrix4& m) {
  // For these vectors * is the dot product and / the cross product.
  const TVector3d x = Row(m, 0), y = Row(m, 1), z = Row(m, 2);
  EXPECT_NEAR(x.Length(), 1, 1e-9);
  EXPECT_NEAR(y.Length(), 1, 1e-9);
  EXPECT_NEAR(z.Length(), 1, 1e-9);
  EXPECT_NEAR(x * y, 0, 1e-9);
  EXPECT_NEAR(y * z, 0, 1e-9);
  EXPECT_NEAR(x * z, 0, 1e-9);
  // A mirrored frame passes all the checks above but gives -1 here, so this line is what proves
  // right-handedness.
  EXPECT_NEAR((x / y) * z, 1, 1e-9);
}

// The templates from this and the next three helpers have their sizes set, which makes them
// usable. A default-constructed pin or screw is refused, and other tests rely on that for their
// invalid template.
std::unique_ptr<TScrewFastener> Screw() {
  auto screw = std::make_unique<TScrewFastener>();
  screw->d1 = 5;
  screw->d2 = 4;
  screw->h = 50;
  return screw;
}

std::unique_ptr<TPinFastener> Pin() {
  auto pin = std::make_unique<TPinFastener>();
  pin->d = 8;
  pin->h = 30;
  return pin;
}

std::unique_ptr<TMiniFixFastener> MiniFix() {
  auto fix = std::make_unique<TMiniFixFastener>();
  fix->D = 15;
  fix->H = 12;
  fix->Y = 9;
  fix->D1 = 8;
  fix->H1 = 34;
  return fix;
}

std::unique_ptr<THoleFastener> Hole() {
  auto hole = std::make_unique<THoleFastener>();
  hole->d = 5;
  hole->h = 10;
  return hole;
}

// Both counts get the same value, so a test gets the same number of fasteners whichever of the two
// applies. The returned rule belongs to the test, while Setup passes on only a raw pointer to it.
std::unique_ptr<TBoxSetupFastener> Rule(double offsetSide, double step, int32_t count) {
  auto rule = std::make_unique<TBoxSetupFastener>();
  rule->FOffsetSide = offsetSide;
  rule->FStep = step;
  rule->FSizeInter = 200;
  rule->FFastMainCountBefore = rule->FFastMainCountAfter = count;
  return rule;
}

// A drawer in the range (0, 0, 0)-(400, 200, 500): sides, a bottom
// between them, a back and a front panel between them and a facade before
// the front.
class FastenerSetup : public ::testing::Test {
protected:
  void SetUp() override { FBlock = T3DObjectList::CreateOwned(ds.Model()); }

  // A rectangular panel w x h, t thick, whose object X and Y axes run along
  // xAxis and yAxis; its object origin lies at origin.
  TFurnPanel* Panel(double w, double h, double t, const TVector3d& xAxis, const TVector3d& yAxis,
                    const TVector3d& origin) {
    // The block owns the panel and counts it among its objects, which is why tests expect two
    // objects when no fastener has been placed. The returned pointer is only borrowed.
    TFurnPanel* panel = TFurnPanel::CreateOwned(FBlock);
    panel->SetThickness(t);
    panel->MakeRectangleContour(w, h);
    panel->Build();
    // The third axis is derived, not passed in, so the frame is right-handed for any perpendicular
    // unit pair. The order of the two axes therefore decides which way the thickness grows.
    const TVector3d zAxis = xAxis / yAxis;
    TMatrix4 m = IdentityMatrix;
    for (int c = 0; c < 3; ++c) {
      m[0][c] = xAxis[c];
      m[1][c] = yAxis[c];
      m[2][c] = zAxis[c];
    }
    panel->SetRotMatrix(m);
    panel->SetPosition(origin);
    return panel;
  }
  // A side panel in the plane x = const, thickness towards -X from xOuter + t
  // (object Z is -X); it spans y0..y0 + h and z 0..500.
  TFurnPanel* Side(double x0, double t, double y0 = 0, double h = 200) {
    // Z x Y = (0,0,1) x (0,1,0) = (-1,0,0), so the thickness grows towards -X and the origin has
    // to sit on the far face. With x0 = 0 and t = 16 the origin is at x = 16 and the panel fills x
    // 0..16.
    return Panel(500, h, t, ZAxis, YAxis, {x0 + t, y0, 0});
  }
  // A horizontal bottom x0..x0 + w, y 0..t, z 0..500 (object Z is -Y).
  TFurnPanel* Bottom(double x0, double w, double t) { return Panel(w, 500, t, XAxis, ZAxis, {x0, t, 0}); }
  // A panel in the plane z = const, from z0 to z0 + t (object Z is +Z).
  TFurnPanel* Upright(double x0, double w, double z0, double t, double y0 = 0, double h = 200) {
    // X x Y = +Z, so here the origin lies on the near face and needs no shift by t, unlike in Side
    // and Bottom.
    return Panel(w, h, t, XAxis, YAxis, {x0, y0, z0});
  }

  // Prepares a worker for the drawer range of the fixture. The template stays with the test and is
  // written to during the run: tests read its thicknesses and datum mode afterwards, so it must
  // outlive the worker. Sides or panels still have to be chosen before a SetupFast call.
  std::unique_ptr<TBoxSetupFasteners> Setup(const TBoxSetupFastener* rule, TParamFastener* fast) {
    auto setup = std::make_unique<TBoxSetupFasteners>(rule, FBlock);
    setup->SetFastParams(fast);
    setup->SetBoxGab(TRange3d::Create({0, 0, 0}, {400, 200, 500}));
    // The map is searched when the worker asks, not when the callback is set. A side without an
    // entry gives nullptr, which is how the missing panel case is made.
    setup->SetOnGetPanel([this](TBoxSide side) -> TFurnPanel* {
      const auto it = FPanels.find(side);
      return it == FPanels.end() ? nullptr : it->second;
    });
    return setup;
  }

  // Looks only at direct children of the block and skips the panels by their type. The order is
  // that of the block's list, and tests compare it index by index with the expected points. While
  // positions are being asked for, the model fastener is found here too.
  std::vector<TFastener*> Fasteners() const {
    std::vector<TFastener*> out;
    for (int32_t i = 0; i < FBlock->Count(); ++i)
      if (auto* fast = dynamic_cast<TFastener*>(FBlock->Objects(i))) out.push_back(fast);
    return out;
  }

  // The global direction and start of a fastener's first hole.
  static TVector3d HoleDir(const TFastener& fast, int index = 0) {
    // A direction must not pick up the fastener's position, so it takes another conversion than
    // the point in HoleStart. For a screw at (0, 9, 26) the direction still comes out as (1, 0,
    // 0).
    return fast.NObjectToGlobal(fast.Holes()[size_t(index)]->Direction());
  }
  static TVector3d HoleStart(const TFastener& fast, int index = 0) {
    return fast.ObjectToGlobal(fast.Holes()[size_t(index)]->Position());
  }

  // Declared first and so destroyed last, because FBlock lives in this designer's model.
  TDesigner3D ds;
  T3DObjectList* FBlock = nullptr;
  // Borrowed pointers into FBlock. Tests that clear the block build new panels and refill this map
  // before the next run.
  std::map<TBoxSide, TFurnPanel*> FPanels;
};

// ---------------------------------------------------------------------------
// Fixed orientations

TEST_F(FastenerSetup, AxisOrientationsFollowTheTableAndConsultNoPanel) {
  struct TCase {
    TBoxAxis Axis;
    TVector3d X, Y, Z;
  };
  // In each row object Z runs against the named axis for bAxisX, bAxisY and bAxisZ, and along it
  // for the variants with an underscore. bAxis_Z is the identity. Z is also the cross product of X
  // and Y in each row, as a rotation requires.
  const TCase cases[] = {
      {bAxisX, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  {bAxisY, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {bAxisZ, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {bAxis_X, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {bAxis_Y, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {bAxis_Z, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  // A worker without rule, owner or panels, as the guide-rail steps make it.
  TBoxSetupFasteners worker(nullptr, nullptr);
  int calls = 0;
  worker.SetOnGetPanel([&calls](TBoxSide) -> TFurnPanel* {
    ++calls;
    return nullptr;
  });
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.Axis);
    std::unique_ptr<TFastener> fast = TFastener::Create(&ds);
    // A position other than the origin shows that TransformFast replaces the rotation and leaves
    // the place alone.
    fast->SetPosition({5, 6, 7});
    worker.TransformFast(fast.get(), c.Axis);
    const TMatrix4 m = fast->RotMatrix();
    ExpectVector(Row(m, 0), c.X, "X");
    ExpectVector(Row(m, 1), c.Y, "Y");
    ExpectVector(Row(m, 2), c.Z, "Z");
    ExpectVector(fast->Position(), {5, 6, 7}, "position");
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(worker.PanelBase(), nullptr);
}

// ---------------------------------------------------------------------------
// Templates and panel roles

TEST_F(FastenerSetup, GetFastSetsTheThicknessesOrGivesNone) {
  auto pin = Pin();
  std::unique_ptr<TFastener> fast = TBoxSetupFasteners::GetFast(pin.get(), 16, 18, FBlock);
  ASSERT_TRUE(fast);
  // The thicknesses are written into the template itself, not only into the fastener made from it.
  // That fastener has the block's designer but no owner, so the unique_ptr alone holds it.
  EXPECT_EQ(pin->Thickness1(), 16);
  EXPECT_EQ(pin->Thickness2(), 18);
  EXPECT_EQ(fast->Owner(), nullptr);
  EXPECT_EQ(fast->DS(), &ds);

  EXPECT_FALSE(TBoxSetupFasteners::GetFast(nullptr, 16, 18, FBlock));
  auto invalid = std::make_unique<TPinFastener>();
  EXPECT_FALSE(TBoxSetupFasteners::GetFast(invalid.get(), 16, 18, FBlock));
  // A template without sizes is refused and its thickness stays 0, so a failed call leaves no
  // trace in it.
  EXPECT_EQ(invalid->Thickness1(), 0);
}

// The side and the bottom get different thicknesses, otherwise a swap would not show. In the
// second case the bottom (16) is named as base and the side (18) as added panel. After the
// exchange Thickness1 is 18 and Thickness2 is 16, and PanelBase is the side in both cases.
TEST_F(FastenerSetup, DowelJointSetsTheDatumAndThicknessesByThePanelRoles) {
  struct TCase {
    const char* Name;
    TBoxSide Base, Add;
    double SideThick, BottomThick;
    double Thick1, Thick2;
    bool Exchanged;
  };
  const TCase cases[] = {
      // The bottom's centre lies inside the side's contour: the side stays
      // the base.
      {"side on bottom", bsLeft, bsBottom, 16, 18, 16, 18, false},
      // The side's centre lies beside the bottom's contour: the side
      // becomes the base, the thicknesses change places.
      {"bottom on side", bsBottom, bsLeft, 18, 16, 18, 16, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FBlock->Clear();
    TFurnPanel* side = Side(0, c.SideThick);
    TFurnPanel* bottom = Bottom(c.SideThick, 400 - 2 * c.SideThick, c.BottomThick);
    FPanels = {{bsLeft, side}, {bsBottom, bottom}};
    auto pin = Pin();
    auto rule = Rule(25, 32, 2);
    auto setup = Setup(rule.get(), pin.get());
    setup->SetSides(c.Base, c.Add);
    setup->SetupFast();
    EXPECT_EQ(pin->DatumMode(), fdmFaceButt);
    EXPECT_EQ(pin->Thickness1(), c.Thick1);
    EXPECT_EQ(pin->Thickness2(), c.Thick2);
    EXPECT_EQ(setup->PanelBase(), side);
    EXPECT_EQ(setup->PanelAdd(), bottom);
    EXPECT_EQ(Fasteners().size(), 2u);
  }
}

TEST_F(FastenerSetup, ExchangeOnlyForScrewsEccentricsAndDowels) {
  TFurnPanel* side = Side(0, 16);
  TFurnPanel* bottom = Bottom(16, 368, 18);
  FPanels = {{bsLeft, side}, {bsBottom, bottom}};
  auto screw = Screw();
  auto fix = MiniFix();
  auto pin = Pin();
  auto hole = Hole();
  const std::pair<TParamFastener*, bool> cases[] = {
      {screw.get(), true}, {fix.get(), true}, {pin.get(), true}, {hole.get(), false}, {nullptr, false}};
  for (const auto& [fast, exchange] : cases) {
    auto setup = Setup(nullptr, fast);
    // Bottom as base and side as added panel is the arrangement that calls for an exchange by
    // geometry. What differs between the cases is thus the kind of template alone, and a null
    // template asks for no exchange.
    setup->SetPanels(bottom, side);
    EXPECT_EQ(setup->NeedExchangePanels(), exchange) << (fast ? int(fast->FastType()) : -1);
  }
}

// ---------------------------------------------------------------------------
// Joint segments

TEST_F(FastenerSetup, SegmentIsClippedToWhatBothPanelsCoverWithinTheEdge) {
  struct TCase {
    double SideY0, SideH, BackY0, BackH;
    double Min, Max;
  };
  // The result is the overlap of three ranges in y: side, back and the box edge 0..300. In the
  // third row the side covers -10..320 and the back 20..280, which leaves 20..280. In the last row
  // the side covers 30..130 and is the tightest.
  const TCase cases[] = {
      {-10, 330, -10, 330, 0, 300},
      {20, 260, 20, 260, 20, 280},
      {-10, 330, 20, 260, 20, 280},
      {30, 100, -10, 330, 30, 130},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.SideY0 << " back " << c.BackY0);
    FBlock->Clear();
    FPanels = {{bsLeft, Side(0, 16, c.SideY0, c.SideH)}, {bsBack, Upright(16, 368, 0, 16, c.BackY0, c.BackH)}};
    auto hole = Hole();
    auto setup = Setup(nullptr, hole.get());
    setup->SetBoxGab(TRange3d::Create({0, 0, 0}, {400, 300, 500}));
    setup->SetSides(bsLeft, bsBack);
    TRange3d segment{};
    // The callback records the segment and adds no position, so the run ends without fasteners. A
    // null second argument means that the edge comes from the range given to SetBoxGab.
    setup->SetupFastExt([&segment](const TRange3d& s, TVectorList&) { segment = s; }, nullptr);
    // The left back vertical edge (0, 0, 0)-(0, 300, 0).
    ExpectVector(segment.Min, {0, c.Min, 0}, "min");
    ExpectVector(segment.Max, {0, c.Max, 0}, "max");
    ExpectVector(setup->SetupVector().Min, {0, c.Min, 0}, "setup vector");
    EXPECT_TRUE(Fasteners().empty());
  }
}

TEST_F(FastenerSetup, ButtJointScrewsDrillFromTheOuterFaceIntoTheAddedPanel) {
  // Left side x 0..16 with a bottom 18 thick on y 0..18 between the sides.
  TFurnPanel* side = Side(0, 16);
  FPanels = {{bsLeft, side}, {bsBottom, Bottom(16, 368, 18)}};
  auto screw = Screw();
  auto rule = Rule(25, 32, 3);
  auto setup = Setup(rule.get(), screw.get());
  setup->SetSides(bsLeft, bsBottom);
  setup->SetupFast();
  // The joint line runs through the side's outer face in the bottom's
  // middle plane.
  const TRange3d& s = setup->SetupVector();
  EXPECT_NEAR(s.Min.z, 0, 1e-9);
  EXPECT_NEAR(s.Max.z, 500, 1e-9);
  ASSERT_EQ(setup->Positions().Count(), 3);
  const std::vector<TFastener*> fasts = Fasteners();
  ASSERT_EQ(fasts.size(), 3u);
  // The offset of 25 leaves 500 - 2 * 25 = 450, which holds 14 whole steps of 32, or 448. Centred
  // on the edge these run from 26 to 474, with the third screw at the middle, 250.
  const double zs[] = {26, 250, 474};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // x = 0 is the side's outer face and y = 9 is half the bottom's thickness of 18. The pilot
    // hole below starts at x = 16, where the side ends and the bottom begins.
    ExpectVector(fasts[i]->Position(), {0, 9, zs[i]}, "position");
    ExpectRotation(fasts[i]->RotMatrix());
    // The clearance hole goes from the outer face through the side, the
    // pilot hole on into the bottom's butt.
    ExpectVector(HoleDir(*fasts[i], 0), {1, 0, 0}, "hole direction");
    ExpectVector(HoleStart(*fasts[i], 0), {0, 9, zs[i]}, "hole start");
    ExpectVector(HoleStart(*fasts[i], 1), {16, 9, zs[i]}, "pilot start");
  }
}

TEST_F(FastenerSetup, FaceToFaceJointNeverExchangesAndDrillsThroughTheFaces) {
  // A narrow front panel z 484..500 and a wide facade z 500..518 before it:
  // the facade's centre lies beside the front panel's contour.
  TFurnPanel* front = Upright(16, 100, 484, 16);
  TFurnPanel* facade = Upright(0, 400, 500, 18);
  FPanels = {{bsFront, front}, {bsFacade, facade}};
  auto vert = Rule(20, 32, 2);
  auto hor = Rule(30, 10, 2);
  for (bool dowel : {true, false}) {
    SCOPED_TRACE(dowel ? "dowel" : "screw");
    auto pin = Pin();
    auto screw = Screw();
    // The cast gives both branches a common type, since pointers to two different fastener classes
    // have none by themselves.
    TParamFastener* fast = dowel ? static_cast<TParamFastener*>(pin.get()) : screw.get();
    auto setup = Setup(nullptr, fast);
    setup->SetSides(bsFront, bsFacade);
    setup->SetupFastExt(
        [&](const TRange3d& segment, TVectorList& list) {
          TBoxSetupFastCalcPos::GetFastFacadePositions(segment, list, *hor, *vert, false);
        },
        [front] {
          TVector3d min, max;
          front->GetGlobalGabarits(min, max);
          return TRange3d::Create(min, max);
        });
    // The facade's centre is at x = 200, outside the front panel's 16..116. In a butt joint such
    // an offset makes the panels change roles, but here they must stay as given, with thicknesses
    // 16 and 18.
    EXPECT_EQ(setup->PanelBase(), front);
    EXPECT_EQ(setup->PanelAdd(), facade);
    EXPECT_EQ(fast->Thickness1(), 16);
    EXPECT_EQ(fast->Thickness2(), 18);
    if (dowel) {
      EXPECT_EQ(pin->DatumMode(), fdmFace);
    }
    // The segment lies on the front panel's back face.
    EXPECT_NEAR(setup->SetupVector().Min.z, 484, 1e-9);
    const std::vector<TFastener*> fasts = Fasteners();
    ASSERT_EQ(fasts.size(), 4u);
    // The front panel spans x 16..116 and y 0..200. The offset of 30 gives x = 46 and 86, the
    // offset of 20 gives y = 20 and 180. The distances, 40 and 160, are whole multiples of the
    // steps 10 and 32, so nothing is shifted. The list runs through y first, then x.
    const TVector3d expected[] = {{46, 20, 484}, {46, 180, 484}, {86, 20, 484}, {86, 180, 484}};
    for (size_t i = 0; i < fasts.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectVector(fasts[i]->Position(), expected[i], "position");
      ExpectRotation(fasts[i]->RotMatrix());
      // Every hole runs across the faces, towards the facade or back.
      for (int h = 0; h < fasts[i]->HoleCount(); ++h)
        EXPECT_NEAR(std::fabs(HoleDir(*fasts[i], h).z), 1, 1e-9);
    }
    // The fasteners of the dowel pass would be counted again in the screw pass, so the block is
    // emptied. That takes the panels with it, hence the new ones and the reassigned front and
    // facade, which the next pass captures and compares.
    FBlock->Clear();
    FPanels = {{bsFront, front = Upright(16, 100, 484, 16)}, {bsFacade, facade = Upright(0, 400, 500, 18)}};
  }
}

TEST_F(FastenerSetup, EccentricSitsOnTheInnerCornerOfTheJoint) {
  FPanels = {{bsLeft, Side(0, 16)}, {bsBottom, Bottom(16, 368, 18)}};
  auto fix = MiniFix();
  // With a count of 1 the single fastener goes to the middle of the 500 long edge, z = 250.
  auto rule = Rule(50, 32, 1);
  auto setup = Setup(rule.get(), fix.get());
  setup->SetSides(bsLeft, bsBottom);
  setup->SetupFast();
  const std::vector<TFastener*> fasts = Fasteners();
  ASSERT_EQ(fasts.size(), 1u);
  // The side's inner face x = 16 meets the bottom's upper face y = 18.
  ExpectVector(fasts[0]->Position(), {16, 18, 250}, "position");
  const TMatrix4 m = fasts[0]->RotMatrix();
  ExpectRotation(m);
  // The normal points up, out of the bottom's upper face. It is opposite to the panel's own object
  // Z, which Bottom turns towards -Y.
  ExpectVector(Row(m, 1), {0, 1, 0}, "Y: the bottom's face normal");
}

// ---------------------------------------------------------------------------
// Placement

TEST_F(FastenerSetup, PlacementLeavesOneCopyPerPositionAndNoModel) {
  FPanels = {{bsLeft, Side(0, 16)}, {bsBottom, Bottom(16, 368, 16)}};
  auto hole = Hole();
  auto setup = Setup(nullptr, hole.get());
  setup->SetSides(bsLeft, bsBottom);
  const std::vector<TVector3d> points = {{0, 0, 10}, {0, 0, 100}, {0, 0, 200}, {0, 0, 490}};
  setup->SetupFastExt(
      [&points](const TRange3d&, TVectorList& list) {
        for (const TVector3d& p : points)
          list.Add(p);
      },
      nullptr);
  const std::vector<TFastener*> fasts = Fasteners();
  ASSERT_EQ(fasts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    ExpectVector(fasts[i]->Position(), points[i], "position");
    EXPECT_EQ(fasts[i]->HoleCount(), 1);
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(fasts[i]->UID(), fasts[j]->UID());
  }
  EXPECT_EQ(setup->Positions().Count(), 4);
  // Two panels and the four copies.
  EXPECT_EQ(FBlock->Count(), 6);
}

TEST_F(FastenerSetup, PlacementIntoAMovedBlockKeepsTheGlobalPoints) {
  FBlock->SetPosition({1000, 0, 0});
  FPanels = {{bsLeft, Side(0, 16)}, {bsBottom, Bottom(16, 368, 16)}};
  auto hole = Hole();
  auto setup = Setup(nullptr, hole.get());
  setup->SetSides(bsLeft, bsBottom);
  // The point is global. Inside the block, which is moved by 1000, it corresponds to (0, 0, 100);
  // storing it unconverted as a local position would put the fastener at x = 2000.
  setup->SetupFastExt([](const TRange3d&, TVectorList& list) { list.Add(1000, 0, 100); }, nullptr);
  const std::vector<TFastener*> fasts = Fasteners();
  ASSERT_EQ(fasts.size(), 1u);
  ExpectVector(fasts[0]->ObjectToGlobal({0, 0, 0}), {1000, 0, 100}, "global position");
}

TEST_F(FastenerSetup, NothingIsPlacedWithoutTemplatePanelOrPositions) {
  TFurnPanel* side = Side(0, 16);
  TFurnPanel* bottom = Bottom(16, 368, 16);
  auto rule = Rule(25, 32, 3);
  auto invalid = std::make_unique<TScrewFastener>();
  auto screw = Screw();
  struct TCase {
    const char* Name;
    TParamFastener* Fast;
    bool WithBottom;
    const TBoxSetupFastener* Rule;
  };
  auto noStep = Rule(25, 0, 3);
  const TCase cases[] = {
      {"no template", nullptr, true, rule.get()},        {"invalid template", invalid.get(), true, rule.get()},
      {"missing panel", screw.get(), false, rule.get()}, {"no rule", screw.get(), true, nullptr},
      {"no step", screw.get(), true, noStep.get()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The two panels are built once and shared by the cases, so only the map is reset. The final
    // count of 2 therefore also shows that no case left a model behind for the next one.
    FPanels = {{bsLeft, side}};
    if (c.WithBottom) FPanels[bsBottom] = bottom;
    auto setup = Setup(c.Rule, c.Fast);
    setup->SetSides(bsLeft, bsBottom);
    setup->SetupFast();
    EXPECT_TRUE(Fasteners().empty());
    EXPECT_EQ(FBlock->Count(), 2);
  }
}

TEST_F(FastenerSetup, ModelIsFreedWhenThePositionProcedureFails) {
  FPanels = {{bsLeft, Side(0, 16)}, {bsBottom, Bottom(16, 368, 16)}};
  auto screw = Screw();
  auto setup = Setup(nullptr, screw.get());
  setup->SetSides(bsLeft, bsBottom);
  // The exception has to reach the caller unchanged, and the model has to leave the block on the
  // way out. Otherwise a failed run would leave a stray fastener in the drawer.
  EXPECT_THROW(setup->SetupFastExt(
                   [this](const TRange3d&, TVectorList&) {
                     // The model is in the list while the positions are asked for.
                     EXPECT_EQ(Fasteners().size(), 1u);
                     throw std::runtime_error("positions");
                   },
                   nullptr),
               std::runtime_error);
  EXPECT_TRUE(Fasteners().empty());
  EXPECT_EQ(FBlock->Count(), 2);
}

} // namespace
} // namespace orv
