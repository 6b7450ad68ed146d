#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

void ExpectVector(const TVector3d& v, const TVector3d& expected, double tol = 1e-6) {
  EXPECT_NEAR(v.x, expected.x, tol);
  EXPECT_NEAR(v.y, expected.y, tol);
  EXPECT_NEAR(v.z, expected.z, tol);
}

class Drilling : public ::testing::Test {
protected:
  // A 100 x 100 panel from z = bottom to bottom + thickness.
  TFurnPanel* AddPanel(T3DObjectList* owner, double thickness, double bottom = 0, double x = 0) {
    TFurnPanel* panel = TFurnPanel::CreateOwned(owner);
    panel->MakeRectangleContour(100, 100);
    panel->SetThickness(thickness);
    panel->Build();
    panel->Translate(x, 0, bottom);
    return panel;
  }
  // A fastener at (x, y, z) with one hole at its origin drilling down.
  TFastener* AddFastener(double x, double y, double z, THoleDrillMode mode, double depth) {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->Translate(x, y, z);
    THole* hole = f->AddHole();
    hole->SetDirection({0, 0, -1});
    hole->SetRadius(4);
    hole->SetDepth(depth);
    hole->SetDrillMode(mode);
    f->ReCalcGabarits();
    f->SizeChanged();
    return f;
  }

  TDesigner3D ds;
};

TEST_F(Drilling, OneHoleIntoOneBody) {
  struct Case {
    const char* what;
    double thickness;
    double z; // of the fastener
    THoleDrillMode mode;
    double depth;
    bool drills;
    double drilledDepth;
    THoleDrillMode drilledMode;
    double ownDepth; // of the fastener's hole afterwards
  } cases[] = {
      {"automatic through the panel", 18, 18, hdmAutomatic, 25, true, 18, hdmThrough, 25},
      {"automatic ending inside", 18, 18, hdmAutomatic, 12, true, 12, hdmBlind, 12},
      {"through from 5 mm in front, fitted", 18, 23, hdmThrough, 30, true, 18, hdmThrough, 23},
      {"through a block thicker than the search", 170, 170, hdmThrough, 30, false, 0, hdmThrough, 30},
      {"blind breaking out", 18, 18, hdmBlind, 25, false, 0, hdmBlind, 25},
      {"blind inside", 18, 18, hdmBlind, 10, true, 10, hdmBlind, 10},
      {"too short to reach", 18, 30, hdmAutomatic, 10, false, 0, hdmAutomatic, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds.Model()->Clear();
    TFurnPanel* panel = AddPanel(ds.Model(), c.thickness);
    TFastener* f = AddFastener(50, 40, c.z, c.mode, c.depth);
    THole* hole = f->Holes()[0].get();
    auto drilled = DrillHole(panel, f, hole, true);
    EXPECT_EQ(drilled != nullptr, c.drills);
    EXPECT_NEAR(hole->Depth(), c.ownDepth, 1e-6);
    if (!drilled) continue;
    EXPECT_NEAR(drilled->Depth(), c.drilledDepth, 1e-6);
    EXPECT_EQ(drilled->DrillMode(), c.drilledMode);
    ExpectVector(drilled->Position(), {50, 40, c.thickness});
    ExpectVector(drilled->Direction(), {0, 0, -1});
    EXPECT_EQ(drilled->Body(), panel);
    EXPECT_EQ(drilled->Fastener(), f);
    EXPECT_EQ(drilled->OldHole(), hole);
    EXPECT_DOUBLE_EQ(drilled->Radius(), 4);
  }
}

TEST_F(Drilling, ABlindHoleBreakingOutMayEndInTheNextPartOfTheBody) {
  T3DObjectList* group = T3DObjectList::CreateOwned(ds.Model());
  AddPanel(group, 18);
  AddPanel(group, 20, -25);
  TFastener* f = AddFastener(50, 40, 18, hdmBlind, 30);
  auto drilled = DrillHole(group, f, f->Holes()[0].get(), true);
  ASSERT_NE(drilled, nullptr);
  // It breaks out at z 0 (17.9 on), has 12.1 left, re-enters 5.1 further
  // on and ends inside: the depth left after the gap.
  EXPECT_NEAR(drilled->Depth(), 7, 1e-6);
  EXPECT_EQ(drilled->DrillMode(), hdmBlind);
  // Deep enough to leave the second part as well: nothing.
  f->Holes()[0]->SetDepth(50);
  EXPECT_EQ(DrillHole(group, f, f->Holes()[0].get(), true), nullptr);
}

TEST_F(Drilling, BodiesInAMovedGroupGiveHolesInModelCoordinates) {
  T3DObjectList* group = T3DObjectList::CreateOwned(ds.Model());
  group->Translate(200, 0, 0);
  TFurnPanel* panel = AddPanel(group, 16);
  TFastener* f = AddFastener(250, 40, 16, hdmAutomatic, 20);
  auto drilled = DrillHole(panel, f, f->Holes()[0].get(), true);
  ASSERT_NE(drilled, nullptr);
  ExpectVector(drilled->Position(), {250, 40, 16});
  ExpectVector(drilled->Direction(), {0, 0, -1});
  EXPECT_NEAR(drilled->Depth(), 16, 1e-6);
  // Fasteners and hidden panels: the ray passes fasteners, hits hidden bodies.
  panel->SetVisible(false);
  EXPECT_NE(DrillHole(panel, f, f->Holes()[0].get(), true), nullptr);
  TFastener* other = AddFastener(250, 40, 5, hdmAutomatic, 20);
  other->AddTriangle()->Vertex2 = {1, 0, 0};
  EXPECT_EQ(DrillHole(other, f, f->Holes()[0].get(), true), nullptr);
}

TEST_F(Drilling, NestedTurnedGroupsAndFarExitsAreFound) {
  // A panel in a group turned a quarter about X inside a moved group: its
  // faces stand across Y, 18 apart.
  T3DObjectList* outer = T3DObjectList::CreateOwned(ds.Model());
  outer->Translate(0, 100, 0);
  T3DObjectList* inner = T3DObjectList::CreateOwned(outer);
  inner->RotateX(std::numbers::pi / 2);
  TFurnPanel* panel = AddPanel(inner, 18);
  const TVector3d gmin = panel->GabMin(), gmax = panel->GabMax();
  ASSERT_NEAR(gmax.y - gmin.y, 18, 1e-6);
  ASSERT_NEAR(gmax.z - gmin.z, 100, 1e-6);
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->Translate(50, gmax.y + 5, (gmin.z + gmax.z) / 2);
  THole* hole = f->AddHole();
  hole->SetDirection({0, -1, 0});
  hole->SetDepth(30);
  hole->SetDrillMode(hdmThrough);
  auto drilled = DrillHole(ds.Model(), f, hole, true);
  ASSERT_NE(drilled, nullptr);
  ExpectVector(drilled->Position(), {50, gmax.y, (gmin.z + gmax.z) / 2});
  ExpectVector(drilled->Direction(), {0, -1, 0});
  EXPECT_NEAR(drilled->Depth(), 18, 1e-6);
  EXPECT_NEAR(hole->Depth(), 23, 1e-6);
  // An optional through hole finds the far face of a block well beyond its
  // own depth, and stays.
  ds.Model()->Clear();
  AddPanel(ds.Model(), 100);
  TFastener* g = AddFastener(50, 40, 105, hdmThrough, 30);
  g->Holes()[0]->SetOptional(true);
  g->RemoveOptionalHoles();
  ASSERT_EQ(g->HoleCount(), 1);
  EXPECT_NEAR(g->Holes()[0]->Depth(), 105, 1e-6);
}

TEST_F(Drilling, FastenerDrillHolesStopsAtTheFirstMissAndBuildsOnlyOnSuccess) {
  TFurnPanel* panel = AddPanel(ds.Model(), 18);
  TFastener* f = AddFastener(50, 40, 23, hdmThrough, 30);
  THole* far = f->AddHole();
  far->SetPosition({500, 0, 0});
  far->SetDirection({0, 0, -1});
  far->SetDepth(30);
  far->SetDrillMode(hdmThrough);
  f->SetRotationAngle(1.0); // pending until the next build
  EXPECT_FALSE(f->DrillHoles(panel));
  EXPECT_NE(f->NeedRotAngle(), 0) << "not rebuilt";
  EXPECT_NEAR(f->Holes()[0]->Depth(), 23, 1e-6) << "the first hole keeps its fitted depth";
  EXPECT_DOUBLE_EQ(far->Depth(), 30);
  // Optional holes are not required; the whole model serves as the body.
  far->SetOptional(true);
  EXPECT_TRUE(f->DrillHoles());
  EXPECT_DOUBLE_EQ(f->NeedRotAngle(), 0) << "rebuilt";
  EXPECT_GT(f->EdgesCount(), 0);
}

TEST_F(Drilling, RemoveOptionalHolesKeepsTheOnesThatReachThePanel) {
  AddPanel(ds.Model(), 18);
  // A shelf-support row: a fixed through hole 5 mm in front of the panel
  // and optional holes every 32 mm, the last two beyond the panel.
  TFastener* f = AddFastener(10, 50, 23, hdmThrough, 30);
  for (int i = 0; i < 5; ++i) {
    THole* hole = f->AddHole();
    hole->SetPosition({32.0 * i, 0, -5});
    hole->SetDirection({0, 0, -1});
    hole->SetDepth(12);
    hole->SetOptional(true);
    hole->SetTag(i + 1);
  }
  f->RemoveOptionalHoles();
  ASSERT_EQ(f->HoleCount(), 4);
  EXPECT_DOUBLE_EQ(f->Holes()[0]->Depth(), 30) << "the fixed hole is never tested";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(f->Holes()[static_cast<size_t>(i) + 1]->Tag(), i + 1);
  EXPECT_LT(f->SizeMax().x, 32 * 3);

  // A builder adds panels inside an update bracket of the model: the new
  // panel is drilled before the model's box has caught up.
  TUpdateBracket bracket(ds.Model());
  AddPanel(ds.Model(), 18, 0, 1000);
  TFastener* g = AddFastener(1050, 50, 18, hdmAutomatic, 10);
  g->Holes()[0]->SetOptional(true);
  g->RemoveOptionalHoles();
  EXPECT_EQ(g->HoleCount(), 1);
  EXPECT_TRUE(g->DrillHoles());
  bracket.Close();
}

TEST_F(Drilling, DrillHoleListsAndRecords) {
  TDrillHoleList list;
  TFurnPanel* panel = AddPanel(ds.Model(), 18);
  TFastener* f = AddFastener(50, 40, 18, hdmAutomatic, 25);
  list.Add(DrillHole(panel, f, f->Holes()[0].get(), true));
  ASSERT_EQ(list.Count(), 1);
  TDrillHoleList copies;
  copies.AddList(list, true);
  ASSERT_EQ(copies.Count(), 1);
  EXPECT_NE(copies[0], list[0]);
  EXPECT_EQ(copies[0]->OldHole(), f->Holes()[0].get());
  EXPECT_EQ(copies[0]->Body(), panel);
  EXPECT_TRUE(copies[0]->CompareHole(*list[0]));
  TDrillHoleList shared(false);
  shared.AddList(list, false);
  EXPECT_EQ(shared[0], list[0]);

  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Holes");
  list.SaveToXBS(node);
  ASSERT_EQ(node->Count(), 1);
  EXPECT_EQ(node->Nodes(0)->Name(), "DrilledHole");
  // Children of any name are read.
  THole other;
  other.SetRadius(9);
  other.SaveToXBS(node->NodeNew("Something"));
  TDrillHoleList read;
  read.LoadFromXBS(node);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_TRUE(read[0]->CompareHole(*list[0]));
  EXPECT_EQ(read[0]->Body(), nullptr);
  EXPECT_EQ(read[0]->Fastener(), nullptr);
  EXPECT_DOUBLE_EQ(read[1]->Radius(), 9);
  TNativeXml xml;
  list.SaveToXml(xml.Root());
  xml.Root().NodeNew("Other");
  TDrillHoleList readXml;
  readXml.LoadFromXml(xml.Root());
  ASSERT_EQ(readXml.Count(), 2);
  EXPECT_EQ(xml.Root().Nodes(0).Name(), "DrilledHole");
  EXPECT_TRUE(readXml[0]->CompareHole(*list[0]));

  // Records: a fastener without holes has all its holes drilled.
  TFastener* bare = TFastener::CreateOwned(ds.Model());
  TFastenerDrillInfo none(bare);
  EXPECT_TRUE(none.IsAllHolesDrilled());
  TFastenerDrillInfo record(f);
  EXPECT_FALSE(record.IsAllHolesDrilled());
  record.Holes().AddList(list, true);
  EXPECT_TRUE(record.IsAllHolesDrilled());
  f->AddHole()->SetOptional(true);
  EXPECT_FALSE(record.IsAllHolesDrilled()) << "optional holes count too";
}

// A body listed twice is found at its first record, the second body of
// the list at its own; a cleared list finds nothing until the body is
// listed again.
TEST_F(Drilling, BodyRecordsAreFoundByBody) {
  TFurnPanel* a = AddPanel(ds.Model(), 18);
  TFurnPanel* b = AddPanel(ds.Model(), 18, 0, 300);
  TBodyDrillInfoList list;
  TBodyDrillInfo* first = list.Add(a);
  TBodyDrillInfo* second = list.Add(b);
  list.Add(a);
  EXPECT_EQ(list.FindBodyInfo(a), first);
  EXPECT_EQ(list.FindBodyInfo(b), second);
  EXPECT_EQ(list.FindBodyInfo(nullptr), nullptr);
  list.Clear();
  EXPECT_EQ(list.FindBodyInfo(a), nullptr);
  TBodyDrillInfo* again = list.Add(a);
  EXPECT_EQ(list.FindBodyInfo(a), again);
  EXPECT_EQ(list.FindBodyInfo(b), nullptr);
}

TEST_F(Drilling, HoleDrillingRecordsPerBodyAndPerFastener) {
  T3DObjectList* group = T3DObjectList::CreateOwned(ds.Model());
  TFurnPanel* top = AddPanel(group, 18);
  TFurnPanel* side = AddPanel(ds.Model(), 18, 0, 300);
  TFastener* f1 = AddFastener(50, 40, 18, hdmAutomatic, 25);
  TFastener* f2 = AddFastener(350, 40, 18, hdmAutomatic, 10);
  THole* extra = f2->AddHole();
  extra->SetPosition({10, 0, 0});
  extra->SetDirection({0, 0, -1});
  extra->SetDepth(10);
  T3DObjectList* inner = T3DObjectList::CreateOwned(group);
  TFastener* f3 = TFastener::CreateOwned(inner); // no holes
  THoleDrilling drilling;
  drilling.AddBodies(ds.Model());
  drilling.AddFasteners(ds.Model());
  ASSERT_EQ(drilling.Bodies().Count(), 2);
  EXPECT_EQ(drilling.Bodies().Items(0)->Body(), top);
  EXPECT_EQ(drilling.Bodies().FindBodyInfo(side), drilling.Bodies().Items(1));
  EXPECT_EQ(drilling.Bodies().FindBodyInfo(f1), nullptr);
  ASSERT_EQ(drilling.Fasteners().size(), 3u);
  EXPECT_EQ(drilling.Fasteners()[0]->Fastener(), f3);
  drilling.DrillHoles();
  EXPECT_EQ(drilling.Bodies().FindBodyInfo(top)->Holes().Count(), 1);
  EXPECT_EQ(drilling.Bodies().FindBodyInfo(side)->Holes().Count(), 2);
  EXPECT_EQ(drilling.Fasteners()[1]->Holes().Count(), 1);
  EXPECT_EQ(drilling.Fasteners()[2]->Holes().Count(), 2);
  EXPECT_TRUE(drilling.Fasteners()[2]->IsAllHolesDrilled());
  EXPECT_NE(drilling.Fasteners()[2]->Holes()[0], drilling.Bodies().FindBodyInfo(side)->Holes()[0]);
  // Again without Clear: a second set.
  drilling.DrillHoles();
  EXPECT_EQ(drilling.Bodies().FindBodyInfo(side)->Holes().Count(), 4);
  drilling.Clear();
  EXPECT_EQ(drilling.Bodies().Count(), 0);
  EXPECT_TRUE(drilling.Fasteners().empty());
}

TEST_F(Drilling, ProgressEvery100AttemptsAndCancel) {
  TFurnPanel* panel = AddPanel(ds.Model(), 18);
  TFastener* f = AddFastener(50, 40, 18, hdmAutomatic, 25);
  for (int i = 1; i < 250; ++i)
    f->AddHole()->Assign(*f->Holes()[0]);
  THoleDrilling drilling;
  drilling.AddBody(panel);
  drilling.AddFastener(f);
  std::vector<int32_t> reports;
  drilling.SetOnProgress([&](int32_t progress, bool&) { reports.push_back(progress); });
  drilling.DrillHoles();
  EXPECT_EQ(reports, (std::vector<int32_t>{40, 80})) << "at steps 100 and 200 of 250";
  EXPECT_EQ(drilling.Bodies().Items(0)->Holes().Count(), 250);

  THoleDrilling cancelled;
  cancelled.AddBody(panel);
  cancelled.AddFastener(f);
  cancelled.SetOnProgress([](int32_t, bool& cancel) { cancel = true; });
  cancelled.DrillHoles();
  EXPECT_EQ(cancelled.Bodies().Items(0)->Holes().Count(), 99) << "what was recorded stays";

  // Fasteners far from the body count their attempts all the same.
  TFastener* far = AddFastener(5000, 0, 18, hdmAutomatic, 25);
  for (int i = 1; i < 150; ++i)
    far->AddHole()->Assign(*far->Holes()[0]);
  THoleDrilling mixed;
  mixed.AddBody(panel);
  mixed.AddFastener(far);
  mixed.AddFastener(f);
  reports.clear();
  mixed.SetOnProgress([&](int32_t progress, bool&) { reports.push_back(progress); });
  mixed.DrillHoles();
  EXPECT_EQ(reports, (std::vector<int32_t>{25, 50, 75, 100}));
  EXPECT_EQ(mixed.Bodies().Items(0)->Holes().Count(), 250);
}

TEST_F(Drilling, AProgressTotalBeyond32BitsIsNoError) {
  // 50,000 records of a fastener with 50,000 holes against one body:
  // 2.5e9 attempts in all, stopped at the first report.
  TFurnPanel* panel = AddPanel(ds.Model(), 18);
  TFastener* f = AddFastener(5000, 0, 18, hdmAutomatic, 10);
  for (int i = 1; i < 50000; ++i)
    f->AddHole()->Assign(*f->Holes()[0]);
  THoleDrilling drilling;
  drilling.AddBody(panel);
  for (int i = 0; i < 50000; ++i)
    drilling.AddFastener(f);
  std::vector<int32_t> reports;
  drilling.SetOnProgress([&](int32_t progress, bool& cancel) {
    reports.push_back(progress);
    cancel = true;
  });
  EXPECT_NO_THROW(drilling.DrillHoles());
  EXPECT_EQ(reports, (std::vector<int32_t>{0}));
}

TEST_F(Drilling, QueriesAboutWhatAFastenerJoins) {
  TFurnPanel* bottom = AddPanel(ds.Model(), 18);
  TFurnPanel* top = AddPanel(ds.Model(), 18, 18);
  TFurnPanel* apart = AddPanel(ds.Model(), 18, 0, 500);
  // A screw through the top panel into the bottom one.
  TFastener* screw = AddFastener(50, 40, 36, hdmAutomatic, 30);
  // A cam connector with a second hole that misses both.
  TFastener* cam = AddFastener(20, 20, 36, hdmAutomatic, 10);
  THole* miss = cam->AddHole();
  miss->SetPosition({1000, 0, 0});
  miss->SetDirection({0, 0, -1});
  miss->SetDepth(10);
  EXPECT_TRUE(THoleDrilling::IsConnected(screw, bottom));
  EXPECT_TRUE(THoleDrilling::IsFullyConnected(screw, top));
  EXPECT_TRUE(THoleDrilling::IsConnected(cam, top));
  EXPECT_FALSE(THoleDrilling::IsFullyConnected(cam, top));
  EXPECT_FALSE(THoleDrilling::IsConnected(screw, apart));

  TList3D found;
  EXPECT_TRUE(THoleDrilling::FindConnectedFasteners(bottom, found));
  ASSERT_EQ(found.Count(), 1);
  EXPECT_EQ(found[0], screw);
  found.Clear();
  EXPECT_FALSE(THoleDrilling::FindConnectedFasteners(apart, found));
  EXPECT_EQ(found.Count(), 0);

  // A set of objects goes through clones in their global places.
  TList3D objects;
  objects.Add(top);
  objects.Add(apart);
  EXPECT_TRUE(THoleDrilling::FindConnectedFasteners(objects, found));
  EXPECT_EQ(found.Count(), 2);
  found.Clear();
  EXPECT_FALSE(THoleDrilling::FindConnectedFasteners(TList3D(), found));

  // The selection: selected fasteners are found but not added.
  top->SetSelected(true);
  cam->SetSelected(true);
  EXPECT_TRUE(THoleDrilling::FindConnectedFastenersSelection(ds.Model(), found));
  ASSERT_EQ(found.Count(), 1);
  EXPECT_EQ(found[0], screw);

  EXPECT_TRUE(THoleDrilling::IsObjectsFastened(top, bottom));
  EXPECT_FALSE(THoleDrilling::IsObjectsFastened(top, apart));
}

} // namespace
} // namespace orv
