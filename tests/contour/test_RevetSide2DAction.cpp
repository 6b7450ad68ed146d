/*
 * Checks the geometry the band tool builds from a cut description: MakeCutProfile turns cut
 * parameters and a panel into lines and arcs, MakeRoundingContour rounds a corner in place, and
 * ConvertButt fills a band from a material, groove and edge profile included. Two globals are
 * involved, the fragment reader and the settings, so the tests that need them install them and
 * take them away again. A groove named by a material comes from the settings' document or from a
 * snapshot passed in, and the later tests tell the two sources apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/FileTestSupport.h"
#include "base/CutParameters.h"
#include "base/FurnOptions.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "contour/RevetSide2DAction.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/FragmentReader.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

constexpr double Eps = 1e-9;

// A line with its direction: a is compared with Pos1 and b with Pos2, so a line running the other
// way counts as a difference.
struct TSeg {
  T2DPoint a, b;
};

void ExpectPoint(const T2DPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, Eps);
  EXPECT_NEAR(p.y, y, Eps);
}

// Every element must be a line; their ends in order.
std::vector<TSeg> Lines(const T2DElemList& list) {
  std::vector<TSeg> out;
  for (const T2DElement* e : list) {
    EXPECT_TRUE(e->IsLine());
    // An element of another kind is reported and left out, so AsLine is not called on it; the
    // shorter result then also shows in the caller's count.
    if (e->IsLine()) out.push_back({e->AsLine().Pos1, e->AsLine().Pos2});
  }
  return out;
}

void ExpectLines(const T2DElemList& list, const std::vector<TSeg>& expected) {
  const std::vector<TSeg> got = Lines(list);
  // The fatal check leaves this helper only, not the calling test; it keeps the loop below from
  // indexing past the end of expected.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoint(got[i].a, expected[i].a.x, expected[i].a.y);
    ExpectPoint(got[i].b, expected[i].b.x, expected[i].b.y);
  }
}

// An axis-aligned rectangle of four lines that close up, with its corners.
void ExpectRectangle(const T2DElemList& list, T2DPoint min, T2DPoint max) {
  ASSERT_EQ(list.Count(), 4);
  // Four axis-parallel lines, the closed contour and the bounding box together pin the rectangle
  // down without fixing its first corner or its sense of rotation.
  for (const TSeg& s : Lines(list))
    EXPECT_TRUE(std::fabs(s.a.x - s.b.x) < Eps || std::fabs(s.a.y - s.b.y) < Eps);
  EXPECT_TRUE(list.IsClosedContour());
  T2DPoint gmin, gmax;
  list.Gabarits(gmin, gmax);
  ExpectPoint(gmin, min.x, min.y);
  ExpectPoint(gmax, max.x, max.y);
}

// The two offsets mean different things by type: for a rectangular groove the first is its
// distance from the face, for ctFlatFaceLL the pair is the two legs of the bevel.
std::unique_ptr<TCutParams> Cut(TCutType type, double width, double depth, double offset = 0, double offset2 = 0) {
  auto p = std::make_unique<TCutParams>();
  p->FCutType = type;
  p->FWidth = width;
  p->FDepth = depth;
  p->FOffset = offset;
  p->FOffset2 = offset2;
  return p;
}

// A registered fragment reader for the test's lifetime: the files it knows,
// with every line type and with the main lines only.
class TTestReader {
public:
  // The lambda captures this, so the registration must not outlive the object; the destructor
  // replaces it with nullptr.
  TTestReader() {
    SetFragmentReader([this](const std::string& name, T2DElemList& out, bool mainOnly) {
      // Counted before the lookup, so a request for an unknown file counts as well, and an
      // unchanged number means that the reader was not called.
      ++Calls;
      auto it = Files.find(name);
      if (it == Files.end()) return false;
      it->second(out, mainOnly);
      return true;
    });
  }
  ~TTestReader() { SetFragmentReader(nullptr); }
  std::map<std::string, std::function<void(T2DElemList&, bool)>> Files;
  int Calls = 0;
};

// The fragment "edge.frw": a main line and, in every line type, a second.
void EdgeFragment(T2DElemList& out, bool mainOnly) {
  // The second line starts where the first one ends. A reader's result therefore shows by its
  // count which mode was asked for: one line for main only, two otherwise.
  out.AddLine(0, 0, 2, 1);
  if (!mainOnly) out.AddLine(2, 1, 0, 1);
}

class ProfileTest : public ::testing::Test {
protected:
  // Thickness and contour are set before Build, and the tests read LowZ and HighZ from the built
  // panel. Each call adds another panel to the same model.
  TFurnPanel* Panel(double thickness) {
    TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
    panel->SetThickness(thickness);
    panel->MakeRectangleContour(600, 400);
    panel->Build();
    return panel;
  }
  TDesigner3D ds;
};

// x runs along the width and y into the depth, except for ctButtEnd, which swaps them: width 6,
// depth 5 and offset 4 give y from 4 to 4 + 6 = 10 and x from 0 to 5. For ctQuarter and ctButtEnd
// the extra offset moves the lower x edge outwards, so 2 turns 0 into -2.
TEST_F(ProfileTest, RectangularGroovesLieWhereTheirKindPutsThem) {
  TFurnPanel* panel = Panel(16);
  // The expected coordinates count from the low face, so they hold only if that face lies at 0.
  ASSERT_EQ(panel->LowZ(), 0);
  ASSERT_EQ(panel->HighZ(), 16);
  struct TCase {
    std::unique_ptr<TCutParams> params;
    double offset;
    T2DPoint min, max;
  } cases[] = {
      {Cut(ctQuarter, 8, 4), 2, {-2, 0}, {8, 4}},      {Cut(ctQuarter, 10, 5), 0, {0, 0}, {10, 5}},
      {Cut(ctRectangle, 6, 3, 5), 0, {5, 0}, {11, 3}}, {Cut(ctButtEnd, 6, 5, 4), 0, {0, 4}, {5, 10}},
      {Cut(ctButtEnd, 6, 5, 4), 1, {-1, 4}, {5, 10}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.params->FCutType);
    T2DElemList profile;
    EXPECT_TRUE(TRevetSide2DAction::MakeCutProfile(*c.params, panel, c.offset, profile));
    ExpectRectangle(profile, c.min, c.max);
  }
}

TEST_F(ProfileTest, FlatFaceProfilesGetTheOffsetLinesOnlyWithAnOffset) {
  TFurnPanel* panel = Panel(16);
  T2DElemList profile;
  // Legs 12 on y and 5 on x with offset 1: the slanted line still runs from (0, 12) to (5, 0), and
  // the outline is carried 1 beyond both axes to the corner (-1, -1).
  EXPECT_TRUE(TRevetSide2DAction::MakeCutProfile(*Cut(ctFlatFaceLL, 0, 0, 12, 5), panel, 1, profile));
  ExpectLines(profile,
              {{{-1, -1}, {-1, 12}}, {{-1, 12}, {0, 12}}, {{0, 12}, {5, 0}}, {{5, 0}, {5, -1}}, {{5, -1}, {-1, -1}}});

  // Without offset the triangle with legs L1 on y and L2 on x.
  auto byAngle = Cut(ctFlatFaceA, 0, 0);
  // With an angle alone the leg on y is the whole thickness, 16, and at 45 degrees the leg on x is
  // equally long.
  byAngle->FAngle = 45;
  profile.Clear();
  EXPECT_TRUE(TRevetSide2DAction::MakeCutProfile(*byAngle, panel, 0, profile));
  ExpectLines(profile, {{{0, 0}, {0, 16}}, {{0, 16}, {16, 0}}, {{16, 0}, {0, 0}}});

  auto byLengthAndAngle = Cut(ctFlatFaceLA, 0, 0, 10);
  // Here the leg on y is given as 10, so the panel's 16 plays no part; 45 degrees makes the other
  // leg 10 too.
  byLengthAndAngle->FAngle = 45;
  profile.Clear();
  TRevetSide2DAction::MakeCutProfile(*byLengthAndAngle, panel, 0, profile);
  ExpectLines(profile, {{{0, 0}, {0, 10}}, {{0, 10}, {10, 0}}, {{10, 0}, {0, 0}}});
}

TEST_F(ProfileTest, RoundingKeepsToThePanelThickness) {
  TFurnPanel* panel = Panel(16);
  auto r10 = Cut(ctRounding, 0, 0);
  r10->FRadius = 10;
  T2DElemList profile;
  EXPECT_TRUE(TRevetSide2DAction::MakeCutProfile(*r10, panel, 2, profile));
  // With an offset the outline has five elements: two lines up to the arc, the arc, and two lines
  // back to (-2, -2). Without one it has three, as the next case shows.
  ASSERT_EQ(profile.Count(), 5);
  ASSERT_TRUE(profile.Objects(2)->IsArc());
  const T2DArc& arc = profile.Objects(2)->AsArc();
  ExpectPoint(arc.Pos1, 10, 0);
  ExpectPoint(arc.Pos2, 0, 10);
  ExpectPoint(arc.Center, 10, 10);
  // Two arcs fit the same ends and centre; the direction flag tells them apart.
  EXPECT_FALSE(arc.ArcDir);
  auto line = [&](int i) -> const T2DLine& { return profile.Objects(i)->AsLine(); };
  ExpectPoint(line(0).Pos1, -2, -2);
  ExpectPoint(line(0).Pos2, 10, -2);
  ExpectPoint(line(1).Pos2, 10, 0);
  ExpectPoint(line(3).Pos1, 0, 10);
  ExpectPoint(line(3).Pos2, -2, 10);
  ExpectPoint(line(4).Pos2, -2, -2);

  // A radius larger than the panel: the arc ends on the far face.
  auto r25 = Cut(ctRounding, 0, 0);
  r25->FRadius = 25;
  profile.Clear();
  TRevetSide2DAction::MakeCutProfile(*r25, panel, 0, profile);
  ASSERT_EQ(profile.Count(), 3);
  // The arc starts at (w, 0) about the centre (w, 25) and must reach x = 0 at y = 16. That is 25 -
  // 16 = 9 below the centre, so w² = 25² - 9² = 625 - 81 = 544.
  const double w = std::sqrt(544.0);
  ExpectPoint(profile.Objects(0)->AsLine().Pos1, 0, 0);
  ExpectPoint(profile.Objects(0)->AsLine().Pos2, w, 0);
  const T2DArc& big = profile.Objects(1)->AsArc();
  ExpectPoint(big.Pos1, w, 0);
  ExpectPoint(big.Pos2, 0, 16);
  ExpectPoint(big.Center, w, 25);
  EXPECT_NEAR(Distance2D(big.Pos2, big.Center), 25, 1e-9);
  ExpectPoint(profile.Objects(2)->AsLine().Pos1, 0, 16);
  ExpectPoint(profile.Objects(2)->AsLine().Pos2, 0, 0);

  // A small radius: a quarter circle.
  T2DElemList small;
  // The radius 3 is less than the thickness 16, so the arc ends at y = 3 instead of being cut off
  // at the far face.
  TRevetSide2DAction::MakeRoundingProfile(small, 3, 0, 16);
  ExpectPoint(small.Objects(1)->AsArc().Pos2, 0, 3);
}

TEST_F(ProfileTest, NoKindAndAnEmptyOrUnreadableFreeFormGiveNothing) {
  TFurnPanel* panel = Panel(16);
  T2DElemList profile;
  // The width and depth of 5 do not matter here: the type alone decides that there is no profile.
  EXPECT_FALSE(TRevetSide2DAction::MakeCutProfile(*Cut(ctNone, 5, 5), panel, 0, profile));
  auto freeForm = Cut(ctFreeForm, 0, 0);
  EXPECT_FALSE(TRevetSide2DAction::MakeCutProfile(*freeForm, panel, 0, profile));
  freeForm->FFragment = "groove.frw";
  // No reader registered: the fragment cannot be read.
  EXPECT_FALSE(TRevetSide2DAction::MakeCutProfile(*freeForm, panel, 0, profile));
  EXPECT_EQ(profile.Count(), 0);
}

TEST_F(ProfileTest, FreeFormTakesTheMainLinesMirrored) {
  TTestReader reader;
  reader.Files["groove.frw"] = EdgeFragment;
  auto freeForm = Cut(ctFreeForm, 0, 0);
  freeForm->FFragment = "groove.frw";
  T2DElemList profile;
  EXPECT_TRUE(TRevetSide2DAction::MakeCutProfile(*freeForm, Panel(16), 0, profile));
  // A groove asks for the main lines, so the fragment's second line is missing; mirroring negates
  // x and turns (2, 1) into (-2, 1).
  ExpectLines(profile, {{{0, 0}, {-2, 1}}});

  // From a snapshot the reader is not asked again.
  TCutEdgeSnapshot snapshot;
  snapshot.AddCutParams(*freeForm);
  // Taken after the snapshot is filled, so reads made while filling it are not held against
  // MakeCutProfile. Emptying the file table then makes any later read fail as well.
  const int calls = reader.Calls;
  reader.Files.clear();
  profile.Clear();
  EXPECT_TRUE(TRevetSide2DAction::MakeCutProfile(*freeForm, Panel(16), 0, profile, &snapshot));
  ExpectLines(profile, {{{0, 0}, {-2, 1}}});
  EXPECT_EQ(reader.Calls, calls);
  // A snapshot without the fragment gives nothing, whatever the reader has.
  TCutEdgeSnapshot empty;
  // The file is put back so that the failure can come from the empty snapshot alone.
  reader.Files["groove.frw"] = EdgeFragment;
  profile.Clear();
  EXPECT_FALSE(TRevetSide2DAction::MakeCutProfile(*freeForm, Panel(16), 0, profile, &empty));
}

// At a right angle a radius of 2 takes 2 off each line, which leaves 10 - 2 = 8. In the first case
// the arc runs from (-2, 0) to (0, 2).
TEST(RoundingContour, RoundsACornerAndCutsBothLinesBack) {
  // Corners turning either way, lines in either direction.
  struct TCase {
    TSeg l1, l2;
  } cases[] = {
      {{{-10, 0}, {0, 0}}, {{0, 0}, {0, 10}}},
      {{{0, 0}, {-10, 0}}, {{0, 10}, {0, 0}}},
      {{{10, 0}, {0, 0}}, {{0, 0}, {0, 10}}},
  };
  for (const TCase& c : cases) {
    T2DElemList contour;
    contour.AddLine(c.l1.a, c.l1.b);
    contour.AddLine(c.l2.a, c.l2.b);
    ASSERT_TRUE(TRevetSide2DAction::MakeRoundingContour(contour, {0, 0}, 2));
    // The arc is appended behind the two lines and not placed between them, so the order of the
    // list is not the order along the contour.
    ASSERT_EQ(contour.Count(), 3);
    const T2DArc& arc = contour.Objects(2)->AsArc();
    EXPECT_NEAR(arc.ArcRadius(), 2, Eps);
    EXPECT_NEAR(arc.ArcAngle(), M_PI / 2, 1e-9);
    // The arc's ends replace the corner in both lines.
    const T2DLine& a = contour.Objects(0)->AsLine();
    const T2DLine& b = contour.Objects(1)->AsLine();
    EXPECT_NEAR(a.ObjLength(), 8, Eps);
    EXPECT_NEAR(b.ObjLength(), 8, Eps);
    // Which end of a line was moved depends on its direction, so either may match; the arc's first
    // end does belong to the first line and its second end to the second.
    EXPECT_TRUE(SamePoint2D(a.Pos1, arc.Pos1) || SamePoint2D(a.Pos2, arc.Pos1));
    EXPECT_TRUE(SamePoint2D(b.Pos1, arc.Pos2) || SamePoint2D(b.Pos2, arc.Pos2));
  }
}

TEST(RoundingContour, RefusesWhatItCannotRound) {
  T2DElemList one;
  one.AddLine(0, 0, 10, 0);
  // One line has no partner at the corner, and two lines in one direction form no corner; the
  // second list also has to stay as it was.
  EXPECT_FALSE(TRevetSide2DAction::MakeRoundingContour(one, {0, 0}, 2));
  T2DElemList straight;
  straight.AddLine(-10, 0, 0, 0);
  straight.AddLine(0, 0, 10, 0);
  EXPECT_FALSE(TRevetSide2DAction::MakeRoundingContour(straight, {0, 0}, 2));
  EXPECT_EQ(straight.Count(), 2);
  // A radius that uses a line up: the arc stays, the result is false.
  T2DElemList shortLines;
  shortLines.AddLine(-1, 0, 0, 0);
  shortLines.AddLine(0, 0, 0, 1);
  // Both lines are 1 long and the radius 1 takes off exactly 1, so nothing is left of them.
  EXPECT_FALSE(TRevetSide2DAction::MakeRoundingContour(shortLines, {0, 0}, 1));
  EXPECT_EQ(shortLines.Count(), 3);
  // MirrorAndMoveProfile changes nothing.
  T2DElemList profile;
  profile.AddLine(1, 2, 3, 4);
  TRevetSide2DAction::MirrorAndMoveProfile(profile, true, 5);
  ExpectLines(profile, {{{1, 2}, {3, 4}}});
}

// ---------------------------------------------------------------------------
// ConvertButt

TIntf<TTempButtMaterial> Material(const std::string& cutName, TButtClipMode clip = bcmClip) {
  TIntf<TTempButtMaterial> m = MakeIntf<TTempButtMaterial>("Кромка ПВХ");
  // The numbers differ from one another, so a value copied into the wrong property of the band
  // shows up in the test.
  m->FThickness = 2;
  m->FWidth = 22;
  m->FSign = "K2";
  m->FOverhung = 1;
  m->FAllowance = 0.5;
  m->FIsTape = true;
  m->FClipPanel = clip;
  m->FCutName = cutName;
  return m;
}

// The groove record of the band read back as a cut.
std::unique_ptr<TFurnCut> Groove(TFurnButt& butt) {
  auto cut = TFurnCut::CreateTemp(nullptr);
  // Without a record the cut stays as CreateTemp made it, so the tests that expect a groove check
  // CutAssigned or its contour.
  if (const TXBSNode* node = butt.Cut().XBS()) cut->LoadFromXBS(node);
  return cut;
}

// Settings bound to a fresh folder with a groove document "CutEdge.xml"
// holding one rectangular groove "Паз 6".
class ConvertButtTest : public ProfileTest {
protected:
  void SetUp() override {
    Dir = test::FreshTestDir(std::string("contour/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Settings = std::make_unique<TOvParams>(Dir + "/Settings.xml", false);
    // The settings are installed as a plain pointer while the fixture owns them. TearDown puts the
    // previous ones back before the members are destroyed, so the global does not point at a dead
    // object.
    Previous = SetOvParams(Settings.get());
    WriteGrooves(5);
  }
  void TearDown() override { SetOvParams(Previous); }
  void WriteGrooves(double offset) {
    // This document is separate from the one the settings hold; a new offset reaches the settings
    // only when the file is read again.
    TCutEdgeDocument doc;
    TCutParams& cut = doc.Cuts().Add();
    cut.FName = "Паз 6";
    cut.FSign = "П6";
    cut.FCutType = ctRectangle;
    cut.FWidth = 6;
    cut.FDepth = 3;
    cut.FOffset = offset;
    doc.SaveToFile(Settings->CutEdgeFileName());
  }
  std::string Dir;
  std::unique_ptr<TOvParams> Settings;
  TOvParams* Previous = nullptr;
};

// The groove's offset counts from the face that carries the band. At the back face it lies at 5 to
// 5 + 6 = 11; at the front face of an 18 thick panel it ends at 18 - 5 = 13 and starts at 13 - 6 =
// 7.
TEST_F(ConvertButtTest, FillsTheBandAndPlacesTheGrooveByTheFace) {
  TFurnPanel* panel = Panel(18);
  ASSERT_EQ(panel->HighZ(), 18);
  auto material = Material("Паз 6");
  TFurnButt front;
  front.SetFrontFace(true);
  TRevetSide2DAction::ConvertButt(front, material.Get(), panel);
  EXPECT_EQ(front.Material(), "Кромка ПВХ");
  EXPECT_EQ(front.Thickness(), 2);
  EXPECT_EQ(front.Width(), 22);
  EXPECT_EQ(front.Sign(), "K2");
  EXPECT_EQ(front.Overhung(), 1);
  EXPECT_EQ(front.Allowance(), 0.5);
  EXPECT_EQ(front.ButtType(), fbtTape);
  EXPECT_TRUE(front.ClipPanel());
  // The material names no edging fragment, so the band gets no profile.
  EXPECT_EQ(front.Profile(), nullptr);
  ASSERT_TRUE(front.CutAssigned());
  auto groove = Groove(front);
  EXPECT_EQ(groove->Name(), "Паз 6");
  EXPECT_EQ(groove->Sign(), "П6");
  ExpectRectangle(*groove->Contour(), {7, 0}, {13, 3});

  TFurnButt back;
  TRevetSide2DAction::ConvertButt(back, material.Get(), panel);
  ExpectRectangle(*Groove(back)->Contour(), {5, 0}, {11, 3});

  // Clip modes: only 1 clips; a sheet band.
  for (TButtClipMode clip : {bcmNotClip, bcmNone}) {
    auto other = Material("Паз 6", clip);
    other->FIsTape = false;
    TFurnButt butt;
    TRevetSide2DAction::ConvertButt(butt, other.Get(), panel);
    EXPECT_FALSE(butt.ClipPanel());
    EXPECT_EQ(butt.ButtType(), fbtSheet);
  }
}

TEST_F(ConvertButtTest, AnUnknownGrooveNameLeavesTheGrooveEmptyAndRefillingDropsTheOld) {
  TFurnPanel* panel = Panel(18);
  TFurnButt butt;
  // The same band is filled three times, so the later checks prove that a groove from an earlier
  // filling is removed and not merely left unset.
  TRevetSide2DAction::ConvertButt(butt, Material("Паз 6").Get(), panel);
  ASSERT_TRUE(butt.CutAssigned());
  TRevetSide2DAction::ConvertButt(butt, Material("Паз 9").Get(), panel);
  EXPECT_FALSE(butt.CutAssigned());
  TRevetSide2DAction::ConvertButt(butt, Material("").Get(), panel);
  EXPECT_FALSE(butt.CutAssigned());
}

TEST_F(ConvertButtTest, OnTheMainThreadTheGrooveDocumentIsReadAgainForEveryBand) {
  TFurnPanel* panel = Panel(18);
  auto material = Material("Паз 6");
  TFurnButt butt;
  TRevetSide2DAction::ConvertButt(butt, material.Get(), panel);
  ExpectRectangle(*Groove(butt)->Contour(), {5, 0}, {11, 3});
  // Material and band stay the same; only the file changes, from offset 5 to offset 1, so the
  // groove moves to 1 to 7.
  WriteGrooves(1);
  TRevetSide2DAction::ConvertButt(butt, material.Get(), panel);
  ExpectRectangle(*Groove(butt)->Contour(), {1, 0}, {7, 3});
}

TEST_F(ConvertButtTest, WithASnapshotNeitherTheFileNorTheReaderIsRead) {
  TFurnPanel* panel = Panel(18);
  TTestReader reader;
  reader.Files["edge.frw"] = EdgeFragment;
  auto material = Material("Паз 6");
  material->FEdging = "edge.frw";

  TCutEdgeSnapshot snapshot;
  snapshot.AddButtMaterial(material.Get(), Settings->CutEdgeDoc());
  EXPECT_NE(snapshot.FindCut("Паз 6"), nullptr);
  const int calls = reader.Calls;
  // Later changes of the document and the fragment do not reach the band.
  WriteGrooves(1);
  // After this the settings' document holds offset 1 too, so a groove at 5 to 11 can come from the
  // snapshot alone.
  Settings->CutEdgeDoc().ReOpen();
  reader.Files.clear();

  TFurnButt back;
  TRevetSide2DAction::ConvertButt(back, material.Get(), panel, &snapshot);
  EXPECT_EQ(reader.Calls, calls);
  ExpectRectangle(*Groove(back)->Contour(), {5, 0}, {11, 3});
  // The profile of a back-face band: every line of the fragment, mirrored.
  ASSERT_NE(back.Profile(), nullptr);
  ExpectLines(*back.Profile(), {{{0, 0}, {-2, 1}}, {{-2, 1}, {0, 1}}});

  // A front-face band: the profile moved to the front face unmirrored.
  TFurnButt front;
  front.SetFrontFace(true);
  TRevetSide2DAction::ConvertButt(front, material.Get(), panel, &snapshot);
  // The front face lies at x = 18, so x becomes 18 + x: 0 gives 18 and 2 gives 20. Both lines are
  // there, since a band's profile takes every line type.
  ExpectLines(*front.Profile(), {{{18, 0}, {20, 1}}, {{20, 1}, {18, 1}}});

  // What the snapshot lacks is not found.
  TCutEdgeSnapshot empty;
  TFurnButt bare;
  // The settings' document still contains this groove, so the missing cut shows that an incomplete
  // snapshot is not topped up from there.
  TRevetSide2DAction::ConvertButt(bare, material.Get(), panel, &empty);
  EXPECT_EQ(bare.Profile(), nullptr);
  EXPECT_FALSE(bare.CutAssigned());
}

TEST_F(ConvertButtTest, AnEdgingFragmentThatCannotBeReadLeavesNoProfile) {
  TFurnPanel* panel = Panel(18);
  auto material = Material("");
  material->FEdging = "edge.frw";
  TFurnButt butt;
  // No reader registered.
  TRevetSide2DAction::ConvertButt(butt, material.Get(), panel);
  EXPECT_EQ(butt.Profile(), nullptr);
  {
    TTestReader reader;
    reader.Files["edge.frw"] = EdgeFragment;
    TRevetSide2DAction::ConvertButt(butt, material.Get(), panel);
    // A profile has to be present first: only then do the checks below show that a failed refill
    // removes it.
    EXPECT_NE(butt.Profile(), nullptr);
    // A fragment without elements, and a missing one.
    reader.Files["edge.frw"] = [](T2DElemList&, bool) {};
    TRevetSide2DAction::ConvertButt(butt, material.Get(), panel);
    EXPECT_EQ(butt.Profile(), nullptr);
    reader.Files.clear();
    TRevetSide2DAction::ConvertButt(butt, material.Get(), panel);
    EXPECT_EQ(butt.Profile(), nullptr);
  }
  // The reader's destructor ran at the end of the block and cleared the registration.
  EXPECT_FALSE(static_cast<bool>(GetFragmentReader()));
}

} // namespace
} // namespace orv
