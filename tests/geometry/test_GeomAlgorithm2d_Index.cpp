// The grids of the contour algorithms keep their arrays per thread for the
// next grid: grids living side by side, grids built while others live, and
// Booleans running on several threads at once must each see their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContourTestShapes.h"
#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {
namespace {

// The queries a test puts to a grid: boxes along a row across the shapes,
// and rays from a few points.
struct TAnswers {
  std::vector<std::vector<int>> Boxes, Rays;
  bool operator==(const TAnswers&) const = default;
};

TAnswers Ask(geomindex::TElementBoxIndex& Grid) {
  TAnswers answers;
  std::vector<int> out;
  for (int k = 0; k < 12; ++k) {
    T2DPoint mn{-320 + 55.0 * k, -40 + 7.0 * k}, mx{mn.x + 30, mn.y + 25};
    Grid.Query(mn, mx, out);
    answers.Boxes.push_back(out);
  }
  for (int k = 0; k < 5; ++k) {
    Grid.QueryRay({-150 + 61.0 * k, 13.0 - 9 * k}, {0.3 + 0.1 * k, 0.7}, out);
    std::sort(out.begin(), out.end());
    answers.Rays.push_back(out);
  }
  return answers;
}

// Every element whose widened box meets a query box is among the answers.
void ExpectCovers(const T2DElemList& List, double Margin, const TAnswers& Answers, const std::string& What) {
  for (int k = 0; k < 12; ++k) {
    T2DPoint mn{-320 + 55.0 * k, -40 + 7.0 * k}, mx{mn.x + 30, mn.y + 25};
    for (int i = 0; i < List.Count(); ++i) {
      T2DPoint bmn, bmx;
      geomindex::ElementBox(*List.Objects(i), bmn, bmx);
      bool meets = bmn.x - Margin <= mx.x && mn.x <= bmx.x + Margin && bmn.y - Margin <= mx.y && mn.y <= bmx.y + Margin;
      if (meets)
        EXPECT_TRUE(std::binary_search(Answers.Boxes[k].begin(), Answers.Boxes[k].end(), i))
            << What << ": box " << k << " misses element " << i;
    }
  }
}

TEST(GeomAlgorithm2dIndex, GridsBuiltWhileOthersLiveKeepTheirOwnCells) {
  T2DElemList star, arcs, square;
  geomtest::AddStar(star, {0, 0}, 60, 300, 270, 0);
  geomtest::AddStar(arcs, {158, 7}, 140, 300, 270, 0.02);
  square.AddRectangle(-100, -30, 90, 40);
  // Each grid alone, built after the one before has gone.
  TAnswers starAlone, arcsAlone, squareAlone;
  {
    geomindex::TElementBoxIndex grid(star, 0.01);
    starAlone = Ask(grid);
  }
  {
    geomindex::TElementBoxIndex grid(arcs, 0.01);
    arcsAlone = Ask(grid);
  }
  {
    geomindex::TElementBoxIndex grid(square, 0.5, 3);
    squareAlone = Ask(grid);
  }
  ExpectCovers(star, 0.01, starAlone, "star");
  ExpectCovers(arcs, 0.01, arcsAlone, "arcs");
  ExpectCovers(square, 0.5, squareAlone, "square");

  // Side by side and nested, over lists of other sizes, asked in between.
  auto starGrid = std::make_unique<geomindex::TElementBoxIndex>(star, 0.01);
  {
    geomindex::TElementBoxIndex arcsGrid(arcs, 0.01);
    EXPECT_EQ(Ask(*starGrid), starAlone);
    {
      geomindex::TElementBoxIndex squareGrid(square, 0.5, 3);
      EXPECT_EQ(Ask(arcsGrid), arcsAlone);
      EXPECT_EQ(Ask(squareGrid), squareAlone);
    }
    // The square's arrays went back; a grid built now takes them.
    geomindex::TElementBoxIndex again(square, 0.5, 3);
    EXPECT_EQ(Ask(again), squareAlone);
    EXPECT_EQ(Ask(arcsGrid), arcsAlone);
  }
  EXPECT_EQ(Ask(*starGrid), starAlone);
  starGrid.reset();
  // Larger lists after smaller ones and the other way round.
  for (int round = 0; round < 3; ++round) {
    geomindex::TElementBoxIndex a(square, 0.5, 3), b(arcs, 0.01), c(star, 0.01);
    EXPECT_EQ(Ask(c), starAlone);
    EXPECT_EQ(Ask(b), arcsAlone);
    EXPECT_EQ(Ask(a), squareAlone);
  }
}

std::vector<std::string> Pieces(const T2DElemList& A, const T2DElemList& B) {
  std::vector<std::string> out;
  for (const T2DElemList* list : {&A, &B})
    for (const T2DElement* e : *list) {
      char text[200];
      if (e->IsLine())
        std::snprintf(text, sizeof text, "line %a %a %a %a", e->AsLine().Pos1.x, e->AsLine().Pos1.y, e->AsLine().Pos2.x,
                      e->AsLine().Pos2.y);
      else if (e->IsArc())
        std::snprintf(text, sizeof text, "arc %a %a %a %a %a %a %d", e->AsArc().Pos1.x, e->AsArc().Pos1.y,
                      e->AsArc().Pos2.x, e->AsArc().Pos2.y, e->AsArc().Center.x, e->AsArc().Center.y,
                      e->AsArc().ArcDir ? 1 : 0);
      else
        std::snprintf(text, sizeof text, "kind %d", static_cast<int>(e->ElType()));
      out.push_back(text);
    }
  return out;
}

// Booleans of shapes of different sizes (below and above where the grids
// start) on four threads at once give what one thread gives. The shapes
// are in general position, so that no answer hangs on the directions the
// inside tests draw.
// Boxes and queries lying exactly on the cells' edges: a 6 x 6 lattice of
// unit squares, whose grid has cells of exactly one unit. Each query's
// answer holds every square whose box meets it, edges and corners included,
// and a query outside the grid or not finite is answered as well.
TEST(GeomAlgorithm2dIndex, QueriesOnTheCellEdges) {
  T2DElemList squares;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      squares.AddLine(x, y, x + 1, y + 1); // its box is the unit square
  geomindex::TElementBoxIndex grid(squares, 0);
  struct TQuery {
    T2DPoint Min, Max;
  };
  const TQuery queries[] = {
      {{2, 2}, {2, 2}},          // a lattice point: four squares
      {{3, 0.5}, {3, 0.5}},      // on a vertical edge
      {{0, 0}, {0, 0}},          // the grid's first corner
      {{6, 6}, {6, 6}},          // its last corner
      {{5.999, 1}, {7, 1}},      // across the last column's edge
      {{-1, -1}, {0, 0}},        // outside, touching the first corner
      {{6, -3}, {9, 0}},         // outside, touching the last column's corner
      {{1, 1}, {4, 4}},          // a block of whole cells
      {{1.5, 2.5}, {1.5, 4.25}}, // within one column
      {{7, 7}, {8, 8}},          // beyond the grid
      {{-INFINITY, 2}, {INFINITY, 2}},
  };
  std::vector<int> out;
  for (const TQuery& q : queries) {
    grid.Query(q.Min, q.Max, out);
    for (int i = 0; i < squares.Count(); ++i) {
      const int x = i % 6, y = i / 6;
      const bool meets = x <= q.Max.x && q.Min.x <= x + 1 && y <= q.Max.y && q.Min.y <= y + 1;
      if (meets)
        EXPECT_TRUE(std::binary_search(out.begin(), out.end(), i))
            << "query (" << q.Min.x << ", " << q.Min.y << ")-(" << q.Max.x << ", " << q.Max.y << ") misses square "
            << i;
    }
  }
  // A ray along a lattice line from below the first cell meets the squares
  // on both sides of it.
  grid.QueryRay({2, -1}, {1e-9, 1}, out);
  std::sort(out.begin(), out.end());
  for (int y = 0; y < 6; ++y)
    for (int x : {1, 2})
      EXPECT_TRUE(std::binary_search(out.begin(), out.end(), y * 6 + x)) << "ray misses square " << y * 6 + x;
}

TEST(GeomAlgorithm2dIndex, BooleansOnSeveralThreadsAtOnce) {
  struct TCase {
    T2DElemList A, B;
    int Mode = 0;
    std::vector<std::string> Expected;
  };
  std::vector<std::unique_ptr<TCase>> cases;
  for (int n : {10, 30, 64, 100})
    for (int mode = 0; mode < 3; ++mode) {
      auto c = std::make_unique<TCase>();
      geomtest::AddStar(c->A, {0, 0}, n, 300, 270, n % 20 == 0 ? 0.02 : 0);
      geomtest::AddStar(c->B, {158, 11}, n + 6, 300, 270, 0);
      c->Mode = mode;
      T2DElemList ra, rb;
      EXPECT_TRUE(ContoursBoolean(c->A, c->B, mode, ra, rb));
      c->Expected = Pieces(ra, rb);
      EXPECT_FALSE(c->Expected.empty());
      cases.push_back(std::move(c));
    }
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round)
        for (size_t k = 0; k < cases.size(); ++k) {
          const TCase& c = *cases[(k + t * 5 + round) % cases.size()];
          T2DElemList ra, rb;
          if (!ContoursBoolean(c.A, c.B, c.Mode, ra, rb) || Pieces(ra, rb) != c.Expected) ++wrong[t];
        }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

} // namespace
} // namespace orv
