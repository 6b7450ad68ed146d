/*
 * Checks the stretching of the part of a contour caught in a window, by a displacement and by
 * turning about a base point. ClassifyElasticWindow splits the crossing elements into static
 * pieces outside the window and dynamic pieces inside; ElasticThreadResult or
 * AngleElasticThreadResult then moves the dynamic pieces and joins them to the static ones. The
 * first tests call these functions directly, and the ElasticToolsTest cases work through clicks
 * and typed fields in an editor host, counting history snapshots. Expected contours are compared
 * as unordered sets of lines, so the order of elements in a result is free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ContourEditorTestHost.h"
#include "contour/ContourElasticTools.h"

namespace orv {
namespace {

using test::TContourEditorTestHost;
using test::TTestDynFloat;

constexpr double Eps = 1e-3;

struct TSeg {
  T2DPoint a, b;
};

double TotalLength(const T2DElemList& list) {
  double sum = 0;
  for (const T2DElement* e : list)
    sum += e->ObjLength();
  return sum;
}

// The list holds exactly these lines, in any order and either direction.
void ExpectLines(const T2DElemList& list, std::vector<TSeg> expected) {
  std::vector<std::string> missing, extra;
  // Marks the expected lines already matched, so a line that occurs twice needs two entries in
  // expected.
  std::vector<bool> used(expected.size());
  for (const T2DElement* e : list) {
    ASSERT_TRUE(e->IsLine());
    const T2DLine& l = e->AsLine();
    bool found = false;
    for (size_t i = 0; i < expected.size() && !found; ++i) {
      if (used[i]) continue;
      const TSeg& s = expected[i];
      if ((SamePoint2D(l.Pos1, s.a) && SamePoint2D(l.Pos2, s.b)) ||
          (SamePoint2D(l.Pos1, s.b) && SamePoint2D(l.Pos2, s.a)))
        used[i] = found = true;
    }
    if (!found)
      extra.push_back("(" + std::to_string(l.Pos1.x) + ", " + std::to_string(l.Pos1.y) + ")-(" +
                      std::to_string(l.Pos2.x) + ", " + std::to_string(l.Pos2.y) + ")");
  }
  for (size_t i = 0; i < expected.size(); ++i)
    if (!used[i])
      missing.push_back("(" + std::to_string(expected[i].a.x) + ", " + std::to_string(expected[i].a.y) + ")-(" +
                        std::to_string(expected[i].b.x) + ", " + std::to_string(expected[i].b.y) + ")");
  EXPECT_TRUE(missing.empty() && extra.empty())
      << "missing " << ::testing::PrintToString(missing) << " extra " << ::testing::PrintToString(extra);
}

// The rectangle (0, 0)-(200, 100) and the window (150, 60)-(250, 150)
// around its corner.
struct TCornerFixture {
  // Contour is declared first and so is destroyed after Source, which refers to its elements
  // without owning them.
  T2DElemList Contour;
  TElasticWindow Window = TElasticWindow::Of({150, 60}, {250, 150});
  T2DElemList Source, Static, Dynamic;
  TCornerFixture() {
    Contour.AddRectangle(0, 0, 200, 100);
    ClassifyElasticWindow(Contour, Window, Source, Static, Dynamic);
  }
};

// The corner moved by (30, 20). The side piece (200, 60)-(200, 100) becomes (230, 80)-(230, 120),
// the top piece moves likewise, and the last two lines are the threads from the cut points to the
// moved ends. The length is 600 for the original outline plus two threads of 36.056, which makes
// 672.111.
const std::vector<TSeg> MovedCorner = {{{0, 0}, {200, 0}},      {{0, 100}, {0, 0}},       {{200, 0}, {200, 60}},
                                       {{230, 80}, {230, 120}}, {{230, 120}, {180, 120}}, {{150, 100}, {0, 100}},
                                       {{200, 60}, {230, 80}},  {{150, 100}, {180, 120}}};
// The corner moved by (60, 0). The top runs along the displacement, so it grows into one line from
// (260, 100) to (0, 100) with no cut at x = 150. The right side is still cut at y = 60 and joined
// by the thread (200, 60)-(260, 60).
const std::vector<TSeg> StretchedCorner = {{{0, 0}, {200, 0}},     {{0, 100}, {0, 0}},      {{200, 0}, {200, 60}},
                                           {{200, 60}, {260, 60}}, {{260, 60}, {260, 100}}, {{260, 100}, {0, 100}}};

// ---- Geometry ----

TEST(ElasticWindow, BorderAndInsideTolerances) {
  const TElasticWindow w = TElasticWindow::Of({10, 10}, {0, 0});
  // The tolerance is above 0.0009 and below 0.002. A point on the exact edge is inside and not
  // outside, while one at x = 10.0005, just past the edge, counts as inside and outside at once.
  struct TCase {
    T2DPoint p;
    bool border, inside, outside;
  } cases[] = {
      {{5, 5}, false, true, false},           {{0, 5}, true, true, false},       {{10.0005, 5}, true, true, true},
      {{-0.0009, 10.0009}, true, true, true}, {{5, 10.002}, false, false, true}, {{10.002, 10}, false, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(w.OnBorder(c.p), c.border);
    EXPECT_EQ(w.Inside(c.p), c.inside);
    EXPECT_EQ(w.Outside(c.p), c.outside);
  }
  EXPECT_FALSE(w.Degenerate());
  EXPECT_TRUE(TElasticWindow::Of({0, 0}, {0.0009, 50}).Degenerate());
  EXPECT_TRUE(TElasticWindow::Of({0, 0}, {50, 0.0009}).Degenerate());
}

TEST(ElasticClassification, CornerWindowSplitsTheCrossingSides) {
  TCornerFixture f;
  EXPECT_EQ(f.Source.Count(), 2); // the right side and the top
  EXPECT_FALSE(f.Source.OwnsObjects());
  ExpectLines(f.Static, {{{200, 0}, {200, 60}}, {{150, 100}, {0, 100}}});
  ExpectLines(f.Dynamic, {{{200, 60}, {200, 100}}, {{200, 100}, {150, 100}}});

  // Too narrow or too low: nothing.
  for (const TElasticWindow& w :
       {TElasticWindow::Of({150, 60}, {150.0005, 150}), TElasticWindow::Of({150, 60}, {250, 60.0005})}) {
    T2DElemList s, st, d;
    ClassifyElasticWindow(f.Contour, w, s, st, d);
    EXPECT_EQ(s.Count() + st.Count() + d.Count(), 0);
  }
}

TEST(ElasticThread, MovedCornerGetsTwoThreads) {
  TCornerFixture f;
  T2DElemList out;
  ElasticThreadResult(f.Window, f.Source, f.Static, f.Dynamic, {30, 20}, out);
  // The two sides outside the window are not part of the result.
  T2DElemList whole;
  whole.AddLine(0, 0, 200, 0);
  whole.AddLine(0, 100, 0, 0);
  whole.AddList(out, true);
  ExpectLines(whole, MovedCorner);
  EXPECT_NEAR(TotalLength(whole), 672.111, Eps);
}

TEST(ElasticThread, LinesParallelToTheDisplacementAreStretched) {
  TCornerFixture f;
  T2DElemList out;
  ElasticThreadResult(f.Window, f.Source, f.Static, f.Dynamic, {60, 0}, out);
  T2DElemList whole;
  whole.AddLine(0, 0, 200, 0);
  whole.AddLine(0, 100, 0, 0);
  whole.AddList(out, true);
  ExpectLines(whole, StretchedCorner);
  EXPECT_NEAR(TotalLength(whole), 720, Eps);
}

// The arc leaves the window at (40, 30), about 36.87 degrees, so its first part is dynamic and the
// rest static. Turning by 30 degrees about the arc's own centre slides Pos1 along the same circle,
// and one arc from 30 to 90 degrees remains.
TEST(AngleElasticThread, ArcCentredOnTheBaseIsStretchedAlongItsCircle) {
  T2DElemList contour;
  contour.AddArc({50, 0}, {0, 50}, {0, 0}, true);
  const TElasticWindow w = TElasticWindow::Of({20, -10}, {60, 30});
  T2DElemList source, st, dyn, out;
  ClassifyElasticWindow(contour, w, source, st, dyn);
  ASSERT_EQ(dyn.Count(), 1);
  ASSERT_EQ(st.Count(), 1);
  std::unique_ptr<T2DArc> guide;
  const double turn = std::numbers::pi / 6;
  AngleElasticThreadResult(w, source, st, dyn, {0, 0}, {1, 0}, PolarPoint2D(1, turn), guide, out);
  ASSERT_EQ(out.Count(), 1); // not cut, no connecting arcs
  ASSERT_TRUE(out.First()->IsArc());
  const T2DArc& a = out.First()->AsArc();
  EXPECT_NEAR(a.Pos1Angle(), turn, 1e-9);
  EXPECT_NEAR(a.Pos2.x, 0, Eps);
  EXPECT_NEAR(a.Pos2.y, 50, Eps);
  EXPECT_TRUE(a.ArcDir);
}

// The connecting arc of a line end on the window's border, for a sequence
// of directions (degrees) of the cursor about the base point.
std::vector<double> ConnectingSweeps(const std::vector<double>& degrees, std::vector<bool>* dirs = nullptr) {
  // The window cuts the line at (50, 0), and the cut end turns about (0, 0) on a circle of radius
  // 50.
  T2DElemList contour;
  contour.AddLine(20, 0, 100, 0);
  const TElasticWindow w = TElasticWindow::Of({50, -10}, {150, 10});
  T2DElemList source, st, dyn;
  ClassifyElasticWindow(contour, w, source, st, dyn);
  // guide is kept for the whole sequence while out is new for every direction, so the way round
  // chosen earlier can carry over to the next call.
  std::unique_ptr<T2DArc> guide;
  std::vector<double> sweeps;
  for (const double deg : degrees) {
    T2DElemList out;
    AngleElasticThreadResult(w, source, st, dyn, {0, 0}, {1, 0}, PolarPoint2D(1, deg * std::numbers::pi / 180), guide,
                             out);
    // -1 stands for a direction that gave no connecting arc; dirs gets no entry then, so it can be
    // shorter than the returned list.
    double sweep = -1;
    for (const T2DElement* e : out)
      if (e->IsArc()) {
        sweep = e->AsArc().ArcAngle() * 180 / std::numbers::pi;
        EXPECT_NEAR(e->AsArc().ArcRadius(), 50, Eps);
        if (dirs) dirs->push_back(e->AsArc().ArcDir);
      }
    sweeps.push_back(sweep);
  }
  return sweeps;
}

TEST(AngleElasticThread, TurningDirectionFollowsTheUser) {
  // A small turn past the start direction and back stays short.
  std::vector<bool> dirs;
  // Minus 10 degrees must come out as a clockwise arc of 10 degrees, not as 350 degrees
  // counter-clockwise. ArcDir true is counter-clockwise.
  const auto back = ConnectingSweeps({10, -10, 10}, &dirs);
  ASSERT_EQ(back.size(), 3u);
  for (const double s : back)
    EXPECT_NEAR(s, 10, 1e-6);
  EXPECT_EQ(dirs, (std::vector<bool>{true, false, true}));
  // Going on around past 315 degrees keeps the chosen way.
  const auto around = ConnectingSweeps({10, 90, 180, 270, 320, 350});
  // Taken on its own, 320 degrees would be 40 the other way; the directions before it hold the
  // sweep at 320.
  EXPECT_NEAR(around[4], 320, 1e-6);
  EXPECT_NEAR(around[5], 350, 1e-6);
  // The first turn takes the short way; a turn of nothing on the way
  // neither joins anything nor decides the way.
  EXPECT_NEAR(ConnectingSweeps({-100})[0], 100, 1e-6);
  const auto still = ConnectingSweeps({0, 90});
  EXPECT_EQ(still[0], -1);
  EXPECT_NEAR(still[1], 90, 1e-6);
}

// ---- The tools in the editor ----

class ElasticToolsTest : public ::testing::Test {
protected:
  void TearDown() override { Host.Free(); }

  // Fills the contour before the editor starts and takes the history count after it, so
  // NewSnapshots() counts just the steps made by the test.
  TContourEditorAction* Edit(const std::function<void(T2DElemList&)>& fill) {
    Host.SetContour(fill);
    TContourEditorAction* e = Host.Start();
    Snapshots = e->EditContour()->HistoryCount();
    return e;
  }
  TEditedContour& Contour() const { return *Host.Editor->EditContour(); }
  int NewSnapshots() const { return Contour().HistoryCount() - Snapshots; }
  // The window, the base point, a typed displacement and the final click.
  void Stretch(const T2DPoint& a, const T2DPoint& b, const T2DPoint& base, const T2DPoint& d) {
    Host.ToolClick(a);
    Host.ToolClick(b);
    Host.ToolClick(base);
    Host.Panel.Float("Dx")->Type(d.x);
    Host.Panel.Float("Dy")->Type(d.y);
    Host.ToolClick(base + d);
  }

  TContourEditorTestHost Host;
  int Snapshots = 0;
};

TEST_F(ElasticToolsTest, CornerStretchIsOneHistoryStep) {
  struct TCase {
    T2DPoint d;
    const std::vector<TSeg>* lines;
    double length;
  } cases[] = {{{30, 20}, &MovedCorner, 672.111}, {{60, 0}, &StretchedCorner, 720}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.length);
    // The fixture lives through both cases, so a pass ends the previous editor first; the first
    // pass frees a host that has not started.
    Host.Free();
    TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddRectangle(0, 0, 200, 100); });
    auto* tool = dynamic_cast<TElasticThreadSubAction*>(e->ElasticThread());
    ASSERT_TRUE(tool);
    Host.ToolClick({150, 60});
    Host.ToolClick({250, 150});
    EXPECT_EQ(tool->SourceElems().Count(), 2);
    EXPECT_EQ(tool->State(), easPointFrom);
    Host.ToolClick({200, 100});
    EXPECT_EQ(tool->State(), easPointTo); // no direction is asked
    Host.Panel.Float("Dx")->Type(c.d.x);
    Host.Panel.Float("Dy")->Type(c.d.y);
    EXPECT_GT(tool->NewContour().Count(), 0); // the preview
    EXPECT_EQ(NewSnapshots(), 0);             // nothing changes before the commit
    Host.ToolClick(T2DPoint{200, 100} + c.d);
    EXPECT_EQ(NewSnapshots(), 1);
    ExpectLines(Contour(), *c.lines);
    EXPECT_NEAR(TotalLength(Contour()), c.length, Eps);
    // The tool stays active and waits for a new window, with its preview emptied.
    EXPECT_EQ(tool->State(), easRectStart);
    EXPECT_EQ(tool->NewContour().Count(), 0);
  }
}

TEST_F(ElasticToolsTest, WindowAroundAWholeContourMovesItUnchanged) {
  TContourEditorAction* e = Edit([](T2DElemList& l) {
    l.AddRectangle(0, 0, 50, 40);
    l.AddLine(200, 0, 300, 0); // outside the window
  });
  e->ElasticThread();
  // Nothing crosses the window's border, so there are no threads: (0, 0) goes to (20, 10) and the
  // rectangle keeps its shape.
  Stretch({-10, -10}, {60, 50}, {0, 0}, {20, 10});
  EXPECT_EQ(NewSnapshots(), 1);
  ExpectLines(
      Contour(),
      {{{20, 10}, {70, 10}}, {{70, 10}, {70, 50}}, {{70, 50}, {20, 50}}, {{20, 50}, {20, 10}}, {{200, 0}, {300, 0}}});
}

TEST_F(ElasticToolsTest, DegenerateWindowStillRecordsAStep) {
  TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddRectangle(0, 0, 200, 100); });
  auto* tool = dynamic_cast<TElasticThreadSubAction*>(e->ElasticThread());
  // Both corners have x = 150, so the window has no width and classification yields nothing; the
  // commit records a snapshot of an unchanged contour.
  Stretch({150, 20}, {150, 150}, {150, 100}, {30, 0});
  EXPECT_EQ(tool->SourceElems().Count(), 0);
  EXPECT_EQ(NewSnapshots(), 1);
  ExpectLines(Contour(), {{{0, 0}, {200, 0}}, {{200, 0}, {200, 100}}, {{200, 100}, {0, 100}}, {{0, 100}, {0, 0}}});
}

TEST_F(ElasticToolsTest, CommitBeforeAnyMoveKeepsTheWindowsElements) {
  TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddRectangle(0, 0, 200, 100); });
  auto* tool = dynamic_cast<TElasticThreadSubAction*>(e->ElasticThread());
  Host.ToolClick({150, 60});
  Host.ToolClick({250, 150});
  Host.ToolClick({200, 100});
  ASSERT_EQ(tool->NewContour().Count(), 0); // no displacement computed yet
  tool->ApplyElastic();                     // the cursor still on the base point: no displacement
  EXPECT_EQ(NewSnapshots(), 1);
  // The right side and the top must survive although NewContour() was empty, and they stay whole,
  // not cut at the window's border.
  ExpectLines(Contour(), {{{0, 0}, {200, 0}}, {{200, 0}, {200, 100}}, {{200, 100}, {0, 100}}, {{0, 100}, {0, 0}}});
}

TEST_F(ElasticToolsTest, AngularStretchAsksTheDirectionAndTurns) {
  TContourEditorAction* e = Edit([](T2DElemList& l) { l.AddLine(20, 0, 100, 0); });
  auto* tool = dynamic_cast<TAngleElasticThreadSubAction*>(e->AngleElasticThread());
  ASSERT_TRUE(tool);
  Host.ToolClick({50, -10});
  Host.ToolClick({150, 10});
  Host.ToolClick({0, 0});
  EXPECT_EQ(tool->State(), easPointFromDir);
  EXPECT_EQ(tool->Hint(), "Укажите исходное направление");
  // This click sets the direction that turns are measured from, here along +x. The typed (0, 40)
  // then points along +y, a turn of 90 degrees; its length of 40 does not scale the result.
  Host.ToolClick({40, 0});
  EXPECT_EQ(tool->State(), easPointTo);
  Host.Panel.Float("Dx")->Type(0);
  Host.Panel.Float("Dy")->Type(40);
  ASSERT_TRUE(tool->OldArc());
  Host.ToolClick({0, 40});
  EXPECT_EQ(NewSnapshots(), 1);
  // The static piece (20, 0)-(50, 0), the turned piece (0, 50)-(0, 100) and the connecting arc of
  // radius 50.
  ASSERT_EQ(Contour().Count(), 3);
  double lines = 0, arcs = 0;
  for (const T2DElement* x : Contour())
    (x->IsArc() ? arcs : lines) += x->ObjLength();
  EXPECT_NEAR(lines, 30 + 50, Eps);                  // the static piece and the turned one
  EXPECT_NEAR(arcs, 50 * std::numbers::pi / 2, Eps); // the quarter about the base point
}

} // namespace
} // namespace orv
