// The fast paths of the contour Booleans and offsets against their plain
// forms: on every input of a table, the same pieces (kind, ends, centre and
// direction, bit for bit) in the same order, and so the same areas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <numeric>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ContourTestShapes.h"
#include "geometry/GeomAlgorithm2d.Pieces.h"
#include "geometry/GeomAlgorithm2d.Plain.h"
#include "geometry/GeomAlgorithm2d.h"
#include "platform/Random.h"

namespace orv {
namespace {

using geomtest::PiecesArea;

// One element as text with every coordinate exact, for comparing lists and
// for naming the first difference.
std::string Describe(const T2DElement& E) {
  std::ostringstream out;
  out.precision(17);
  auto point = [&](const T2DPoint& P) { out << " (" << P.x << ", " << P.y << ")"; };
  if (E.IsLine()) {
    out << "line";
    point(E.AsLine().Pos1);
    point(E.AsLine().Pos2);
  } else if (E.IsArc()) {
    const T2DArc& a = E.AsArc();
    out << "arc";
    point(a.Pos1);
    point(a.Pos2);
    point(a.Center);
    out << (a.ArcDir ? " ccw" : " cw");
  } else if (E.IsCircle()) {
    const T2DCircle& c = E.AsCircle();
    out << "circle";
    point(c.Center);
    out << " " << c.CirRadius << (c.Dir ? " dir" : "");
  } else {
    out << "kind " << static_cast<int>(E.ElType());
  }
  return out.str();
}

void ExpectSameList(const T2DElemList& Fast, const T2DElemList& Plain, const std::string& What) {
  ASSERT_EQ(Fast.Count(), Plain.Count()) << What;
  for (int i = 0; i < Fast.Count(); ++i)
    ASSERT_EQ(Describe(*Fast.Objects(i)), Describe(*Plain.Objects(i))) << What << ", element " << i;
}

struct TBooleanInput {
  std::string Name;
  std::function<void(T2DElemList& A, T2DElemList& B)> Build;
};

void Star(T2DElemList& List, double Cx, double Cy, int N, double Inner, double Bulge) {
  geomtest::AddStar(List, {Cx, Cy}, N, 300, 300 * Inner, Bulge);
}

// A closed polygon of N vertices at random radii round a centre (a
// star-shaped outline that never crosses itself).
void RandomPolygon(T2DElemList& List, TRandomGenerator& Random, double Cx, double Cy, int N) {
  std::vector<T2DPoint> p;
  for (int k = 0; k < N; ++k) {
    double angle = 2 * std::numbers::pi * (k + 0.8 * Random.RandomFloat()) / N;
    p.push_back(PointOnCircle2D({Cx, Cy}, 20 + 30 * Random.RandomFloat(), angle));
  }
  for (int k = 0; k < N; ++k)
    List.AddLine(p[k], p[(k + 1) % N]);
}

std::vector<TBooleanInput> BooleanInputs() {
  std::vector<TBooleanInput> inputs = {
      {"overlapping squares",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddRectangle(5, 5, 15, 15);
       }},
      {"disjoint squares",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddRectangle(20, 0, 30, 10);
       }},
      {"one inside the other",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddRectangle(2, 2, 8, 8);
       }},
      {"edges touching along a part",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddRectangle(10, 2, 20, 8);
       }},
      {"collinear overlaps",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddRectangle(5, 0, 15, 10);
       }},
      {"shared corner",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddRectangle(10, 10, 20, 20);
       }},
      {"vertex on an edge",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddLine(10, 5, 16, 0);
         B.AddLine(16, 0, 16, 10);
         B.AddLine(16, 10, 10, 5);
       }},
      {"through a vertex",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddLine(5, 15, 5, 5);
         B.AddLine(5, 5, 15, 5);
         B.AddLine(15, 5, 5, 15);
       }},
      {"hole across the other",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 30, 30);
         A.AddRectangle(10, 10, 20, 20);
         B.AddRectangle(15, 5, 40, 25);
       }},
      {"other inside the hole",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 30, 30);
         A.AddRectangle(10, 10, 20, 20);
         B.AddRectangle(12, 12, 18, 18);
       }},
      {"closed within the point tolerance at an edge",
       [](T2DElemList& A, T2DElemList& B) {
         // B's first two edges miss each other by 0.0009 in x and y, just
         // beyond A's right side.
         A.AddRectangle(0, 0, 10, 10);
         B.AddLine(5, 2, 10.0002, 5.0004);
         B.AddLine(10.0011, 4.9995, 5, 8);
         B.AddLine(5, 8, 5, 2);
       }},
      {"circle across a square",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddCircle(10, 5, 4);
       }},
      {"square across a circle",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddCircle(10, 5, 4);
         B.AddRectangle(0, 0, 10, 10);
       }},
      {"rounded rectangles",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRoundRect(0, 0, 40, 20, 5);
         B.AddRoundRect(30, 5, 70, 15, 4);
       }},
      {"circle touching an edge",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddCircle(15, 5, 5);
       }},
      {"half disc on an edge",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(0, 0, 10, 10);
         B.AddArc({10, 2}, {10, 8}, {10, 5}, true);
         B.AddLine(10, 8, 10, 2);
       }},
      {"stars of 200 with lines",
       [](T2DElemList& A, T2DElemList& B) {
         Star(A, 0, 0, 200, 0.9, 0);
         Star(B, 158, 0, 200, 0.9, 0);
       }},
      {"stars of 200 with arcs",
       [](T2DElemList& A, T2DElemList& B) {
         Star(A, 0, 0, 200, 0.9, 0.1);
         Star(B, 158, 0, 200, 0.9, 0.1);
       }},
      {"stars of 1000 with arcs",
       [](T2DElemList& A, T2DElemList& B) {
         Star(A, 0, 0, 1000, 0.9, 0.02);
         Star(B, 158, 0, 1000, 0.9, 0.02);
       }},
      {"star of 100 across a square",
       [](T2DElemList& A, T2DElemList& B) {
         Star(A, 0, 0, 100, 0.9, 0);
         B.AddRectangle(200, -100, 500, 100);
       }},
      {"square across a star of 100 with arcs",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddRectangle(200, -100, 500, 100);
         Star(B, 0, 0, 100, 0.9, 0.02);
       }},
      {"star of 48 with a round hole, a circle across the hole",
       [](T2DElemList& A, T2DElemList& B) {
         Star(A, 0, 0, 48, 0.9, 0);
         A.AddCircle(0, 0, 100);
         B.AddCircle(80, 0, 60);
       }},
      {"circle across the round hole of a star of 48",
       [](T2DElemList& A, T2DElemList& B) {
         A.AddCircle(80, 0, 60);
         Star(B, 0, 0, 48, 0.9, 0.02);
         B.AddCircle(0, 0, 100);
       }},
      {"stars of 48, one with an untouched round hole",
       [](T2DElemList& A, T2DElemList& B) {
         Star(A, 0, 0, 48, 0.9, 0);
         A.AddCircle(-100, 0, 50);
         Star(B, 158, 0, 48, 0.9, 0);
       }},
      {"stars sharing their vertices",
       [](T2DElemList& A, T2DElemList& B) {
         // B is A turned by one vertex: every vertex of one lies on the other.
         Star(A, 0, 0, 100, 0.9, 0);
         Star(B, 0, 0, 100, 1 / 0.9, 0);
       }},
  };
  // Small inputs, where the Boolean scans instead of building grids, and
  // sizes on either side of where the grids start.
  for (int n : {10, 12, 20, 23, 24, 25, 48, 100})
    for (double bulge : {0.0, 0.02}) {
      std::string name = "stars of " + std::to_string(n) + (bulge != 0 ? " with arcs" : " with lines");
      inputs.push_back({name, [n, bulge](T2DElemList& A, T2DElemList& B) {
                          Star(A, 0, 0, n, 0.9, bulge);
                          Star(B, 158, 0, n, 0.9, bulge);
                        }});
    }
  inputs.insert(inputs.end(), {{"triangles crossing",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddLine(0, 0, 12, 1);
                                  A.AddLine(12, 1, 5, 9);
                                  A.AddLine(5, 9, 0, 0);
                                  B.AddLine(4, -3, 14, 6);
                                  B.AddLine(14, 6, 3, 7);
                                  B.AddLine(3, 7, 4, -3);
                                }},
                               {"triangle on a shared edge",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddRectangle(1, 2, 11, 9);
                                  B.AddLine(11, 2, 17, 5.5);
                                  B.AddLine(17, 5.5, 11, 9);
                                  B.AddLine(11, 9, 11, 2);
                                }},
                               {"squares with holes sharing an edge",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddRectangle(0, 0, 20, 20);
                                  A.AddRectangle(5, 5, 15, 15);
                                  B.AddRectangle(20, 3, 37, 17);
                                  B.AddRectangle(24, 6, 31, 12);
                                }},
                               {"hole touching the other's edge",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddRectangle(0, 0, 20, 20);
                                  A.AddRectangle(5, 5, 15, 15);
                                  B.AddRectangle(15, 7, 26, 13);
                                }},
                               {"rounded rectangle with a round hole",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddRoundRect(0, 0, 40, 20, 5);
                                  A.AddCircle(20, 10, 4);
                                  B.AddRoundRect(18, 3, 50, 17, 3);
                                }},
                               {"half discs touching at their arcs",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddArc({0, 0}, {10, 0}, {5, 0}, false);
                                  A.AddLine(10, 0, 0, 0);
                                  B.AddArc({10, 0}, {20, 0}, {15, 0}, true);
                                  B.AddLine(20, 0, 10, 0);
                                }},
                               {"arcs sharing an edge", [](T2DElemList& A, T2DElemList& B) {
                                  A.AddRectangle(0, 0, 10, 10);
                                  B.AddArc({10, 0}, {10, 10}, {5, 5}, true);
                                  B.AddLine(10, 10, 10, 0);
                                }}});
  // Operands that run as one closed chain in list order, and others that
  // only nearly do: turned clockwise, starting anywhere, with an element
  // turned round or out of place, left open, closing within the point
  // tolerance, touching themselves, equal, or nested in each other.
  auto clockwise = [](T2DElemList& List) { List.InvertDirection(); };
  inputs.insert(inputs.end(), {{"clockwise stars of 10",
                                [clockwise](T2DElemList& A, T2DElemList& B) {
                                  Star(A, 0, 0, 10, 0.9, 0);
                                  clockwise(A);
                                  Star(B, 158, 0, 10, 0.9, 0);
                                  clockwise(B);
                                }},
                               {"clockwise star of 10 with arcs across a square",
                                [clockwise](T2DElemList& A, T2DElemList& B) {
                                  Star(A, 0, 0, 10, 0.9, 0.02);
                                  clockwise(A);
                                  B.AddRectangle(200, -100, 500, 100);
                                }},
                               {"clockwise rounded rectangle across a circle",
                                [clockwise](T2DElemList& A, T2DElemList& B) {
                                  A.AddRoundRect(0, 0, 40, 20, 5);
                                  clockwise(A);
                                  B.AddCircle(40, 10, 8);
                                }},
                               {"square starting at its second edge",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddLine(10, 0, 10, 10);
                                  A.AddLine(10, 10, 0, 10);
                                  A.AddLine(0, 10, 0, 0);
                                  A.AddLine(0, 0, 10, 0);
                                  B.AddRectangle(5, 5, 15, 15);
                                }},
                               {"square with an edge turned round",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddLine(0, 0, 10, 0);
                                  A.AddLine(10, 10, 10, 0);
                                  A.AddLine(10, 10, 0, 10);
                                  A.AddLine(0, 10, 0, 0);
                                  B.AddRectangle(5, 5, 15, 15);
                                }},
                               {"square with its edges out of order",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddLine(0, 0, 10, 0);
                                  A.AddLine(10, 10, 0, 10);
                                  A.AddLine(10, 0, 10, 10);
                                  A.AddLine(0, 10, 0, 0);
                                  B.AddRectangle(5, 5, 15, 15);
                                }},
                               {"open square across a closed one",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddLine(0, 0, 10, 0);
                                  A.AddLine(10, 0, 10, 10);
                                  A.AddLine(10, 10, 0, 10);
                                  B.AddRectangle(5, 5, 15, 15);
                                }},
                               {"square closing within the point tolerance",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddLine(0, 0, 10, 0);
                                  A.AddLine(10.0004, 0.0003, 10, 10);
                                  A.AddLine(10, 10, 0, 10);
                                  A.AddLine(0, 10, -0.0006, 0.0008);
                                  B.AddRectangle(5, 5, 15, 15);
                                }},
                               {"figure of eight as one chain across a square",
                                [](T2DElemList& A, T2DElemList& B) {
                                  // Two triangles meeting at (10, 5), run through as one chain.
                                  A.AddLine(0, 0, 10, 5);
                                  A.AddLine(10, 5, 20, 0);
                                  A.AddLine(20, 0, 20, 10);
                                  A.AddLine(20, 10, 10, 5);
                                  A.AddLine(10, 5, 0, 10);
                                  A.AddLine(0, 10, 0, 0);
                                  B.AddRectangle(5, 2, 15, 12);
                                }},
                               {"two squares touching at a corner as one operand",
                                [](T2DElemList& A, T2DElemList& B) {
                                  A.AddRectangle(0, 0, 10, 10);
                                  A.AddRectangle(10, 10, 20, 20);
                                  B.AddRectangle(5, 5, 15, 15);
                                }},
                               {"equal stars of 10",
                                [](T2DElemList& A, T2DElemList& B) {
                                  Star(A, 0, 0, 10, 0.9, 0);
                                  Star(B, 0, 0, 10, 0.9, 0);
                                }},
                               {"star of 10 inside a clockwise square",
                                [clockwise](T2DElemList& A, T2DElemList& B) {
                                  Star(A, 0, 0, 10, 0.9, 0.02);
                                  B.AddRectangle(-400, -400, 400, 400);
                                  clockwise(B);
                                }},
                               {"clockwise square inside a star of 10",
                                [clockwise](T2DElemList& A, T2DElemList& B) {
                                  A.AddRectangle(-50, -50, 50, 50);
                                  clockwise(A);
                                  Star(B, 0, 0, 10, 0.9, 0);
                                }},
                               {"clockwise stars of 100 with arcs", [clockwise](T2DElemList& A, T2DElemList& B) {
                                  Star(A, 0, 0, 100, 0.9, 0.02);
                                  clockwise(A);
                                  Star(B, 158, 0, 100, 0.9, 0.02);
                                  clockwise(B);
                                }}});
  // Lines that come near each other without crossing, at distances on
  // either side of where a piece stops counting as far from the other
  // operand (0.01) and down to the point tolerance: B runs along A's right
  // edge at D, crossing A elsewhere; turned by an angle, the distances are
  // no longer exact.
  for (double d : {0.0005, 0.002, 0.0099, 0.0101, 0.0102, 0.05})
    for (double turn : {0.0, 0.5}) {
      auto at = [turn](double X, double Y) {
        return T2DPoint{X * std::cos(turn) - Y * std::sin(turn), X * std::sin(turn) + Y * std::cos(turn)};
      };
      std::string name = "edge " + std::to_string(d) + " beside another" + (turn != 0 ? ", turned" : "");
      inputs.push_back({name, [d, at](T2DElemList& A, T2DElemList& B) {
                          const std::vector<T2DPoint> a = {at(0, 0), at(10, 0), at(10, 10), at(0, 10)};
                          const std::vector<T2DPoint> b = {at(10 + d, 2), at(16, 2), at(16, 12),
                                                           at(4, 12),     at(4, 8),  at(10 + d, 8)};
                          for (size_t k = 0; k < a.size(); ++k)
                            A.AddLine(a[k], a[(k + 1) % a.size()]);
                          for (size_t k = 0; k < b.size(); ++k)
                            B.AddLine(b[k], b[(k + 1) % b.size()]);
                        }});
    }
  // A tip of B just clear of A's edge, and a corner of B just past the end
  // of A's edge on its carrier: lines near each other that neither carrier
  // shows apart; at the guard of an end near a segment (0.00075) and at the
  // clearance a half of a cut line's end piece must show (0.0025) too.
  for (double d : {0.00075, 0.002, 0.0025, 0.0101, 0.05}) {
    inputs.push_back({"tip " + std::to_string(d) + " beside an edge", [d](T2DElemList& A, T2DElemList& B) {
                        A.AddRectangle(0, 0, 10, 10);
                        B.AddLine(10 + d, 5, 14, 12);
                        B.AddLine(14, 12, 6, 12);
                        B.AddLine(6, 12, 10 + d, 5);
                      }});
    inputs.push_back({"corner " + std::to_string(d) + " past an edge's end", [d](T2DElemList& A, T2DElemList& B) {
                        A.AddRectangle(0, 0, 10, 10);
                        B.AddLine(10 + d, 0, 20, -5);
                        B.AddLine(20, -5, 20, 5);
                        B.AddLine(20, 5, 5, 5);
                        B.AddLine(5, 5, 10 + d, 0);
                      }});
  }
  // B inside A, near A's bottom and right edges, its outline closing
  // within the point tolerance across the segment between the points beside
  // those two edges, (5, 0.001) and (9.999, 5), which B crosses once more:
  // the crossings counted on that segment miss the gap.
  inputs.push_back({"gap in the other's outline across the side points", [](T2DElemList& A, T2DElemList& B) {
                      A.AddRectangle(0, 0, 10, 10);
                      const std::vector<T2DPoint> b = {{7.4998, 2.5002}, {9.9, 0.005}, {9.995, 2}, {9.995, 4.99},
                                                       {8, 6},           {2, 0.005},   {3, 2},     {7.4994, 2.5010}};
                      // The last end stands 0.0004, 0.0008 from the first start.
                      for (size_t k = 0; k + 1 < b.size(); ++k)
                        B.AddLine(b[k], b[k + 1]);
                    }});
  // A's right edge cut twice by B, at (10, 3) and (10, 8), an arc of B
  // passing 0.0005 outside the middle of its lowest piece (both ways round:
  // one way the arc bulges away).
  for (bool dir : {false, true})
    inputs.push_back({std::string("arc beside the middle of a cut edge") + (dir ? ", turned" : ""),
                      [dir](T2DElemList& A, T2DElemList& B) {
                        A.AddRectangle(0, 0, 10, 10);
                        const double r = (0.5995 * 0.5995 + 1) / (2 * 0.5995);
                        B.AddLine(4, 8, 12, 8);
                        B.AddLine(12, 8, 12, -0.5);
                        B.AddLine(12, -0.5, 11, -0.5);
                        B.AddLine(11, -0.5, 10.6, 0.5);
                        B.AddArc({10.6, 0.5}, {10.6, 2.5}, {10.0005 + r, 1.5}, dir);
                        B.AddLine(10.6, 2.5, 4, 8);
                      }});
  // Edges just beyond the far distance of each other, far from the origin:
  // within the coordinates where the far marks go by distance, at their
  // edge and beyond it, where the pieces are counted.
  for (double at : {1e8, 1e9, 3e9, 1e11}) {
    inputs.push_back({"edges beside each other at " + std::to_string(at), [at](T2DElemList& A, T2DElemList& B) {
                        A.AddRectangle(at, at, at + 10, at + 10);
                        B.AddLine(at + 10.0102, at + 2, at + 20, at + 2);
                        B.AddLine(at + 20, at + 2, at + 20, at + 12);
                        B.AddLine(at + 20, at + 12, at + 5, at + 12);
                        B.AddLine(at + 5, at + 12, at + 5, at + 9);
                        B.AddLine(at + 5, at + 9, at + 10.0102, at + 9);
                        B.AddLine(at + 10.0102, at + 9, at + 10.0102, at + 2);
                      }});
  }
  TRandomGenerator small(913);
  for (int round = 0; round < 12; ++round) {
    auto built = std::make_shared<std::pair<T2DElemList, T2DElemList>>();
    double dx = small.RandomFloat() * 50, dy = small.RandomFloat() * 20;
    RandomPolygon(built->first, small, 0, 0, 3 + static_cast<int>(small.Random(18)));
    RandomPolygon(built->second, small, dx, dy, 3 + static_cast<int>(small.Random(18)));
    inputs.push_back({"small random polygons " + std::to_string(round), [built](T2DElemList& A, T2DElemList& B) {
                        A.AddList(built->first, true);
                        B.AddList(built->second, true);
                      }});
  }
  TRandomGenerator random(4711);
  for (int round = 0; round < 12; ++round) {
    int n = 5 + static_cast<int>(random.Random(60));
    double dx = random.RandomFloat() * 60, dy = random.RandomFloat() * 20;
    auto built = std::make_shared<std::pair<T2DElemList, T2DElemList>>();
    RandomPolygon(built->first, random, 0, 0, n);
    RandomPolygon(built->second, random, dx, dy, 5 + static_cast<int>(random.Random(60)));
    inputs.push_back({"random polygons " + std::to_string(round), [built](T2DElemList& A, T2DElemList& B) {
                        A.AddList(built->first, true);
                        B.AddList(built->second, true);
                      }});
  }
  return inputs;
}

TEST(GeomAlgorithm2dFastPaths, BooleansKeepThePiecesOfThePlainForm) {
  int kept = 0;
  for (const TBooleanInput& input : BooleanInputs()) {
    T2DElemList a, b;
    input.Build(a, b);
    for (int mode = 0; mode < 3; ++mode) {
      std::string what = input.Name + ", mode " + std::to_string(mode);
      T2DElemList fastA, fastB, plainA, plainB;
      // The ordering of the pieces draws its rays from the same sequence.
      GlobalRandom().SetSeed(17);
      bool fast = ContoursBoolean(a, b, mode, fastA, fastB);
      GlobalRandom().SetSeed(17);
      bool plain = geomplain::ContoursBoolean(a, b, mode, plainA, plainB);
      ASSERT_EQ(fast, plain) << what;
      ASSERT_NO_FATAL_FAILURE(ExpectSameList(fastA, plainA, what + ", A"));
      ASSERT_NO_FATAL_FAILURE(ExpectSameList(fastB, plainB, what + ", B"));
      T2DElemList fastAll, plainAll;
      fastAll.AddList(fastA, true);
      fastAll.AddList(fastB, true);
      plainAll.AddList(plainA, true);
      plainAll.AddList(plainB, true);
      EXPECT_EQ(PiecesArea(fastAll), PiecesArea(plainAll)) << what;
      kept += fastAll.Count();
    }
  }
  EXPECT_GT(kept, 1000);
}

// The pieces keep the Data of the elements they were cut from, on every
// input and in every mode, as the plain form gives them.
TEST(GeomAlgorithm2dFastPaths, BooleansKeepTheDataOfTheElementsCut) {
  for (const TBooleanInput& input : BooleanInputs()) {
    T2DElemList a, b;
    input.Build(a, b);
    // Each element's own address as its Data: distinct, and checked below
    // to be an element of the right operand.
    for (T2DElemList* operand : {&a, &b})
      for (T2DElement* e : *operand)
        e->Data = e;
    for (int mode = 0; mode < 3; ++mode) {
      std::string what = input.Name + ", mode " + std::to_string(mode);
      T2DElemList fastA, fastB, plainA, plainB;
      GlobalRandom().SetSeed(17);
      ASSERT_EQ(ContoursBoolean(a, b, mode, fastA, fastB), geomplain::ContoursBoolean(a, b, mode, plainA, plainB))
          << what;
      for (auto [fast, plain, operand] : {std::tuple{&fastA, &plainA, &a}, std::tuple{&fastB, &plainB, &b}}) {
        ASSERT_EQ(fast->Count(), plain->Count()) << what;
        for (int i = 0; i < fast->Count(); ++i) {
          EXPECT_EQ(fast->Objects(i)->Data, plain->Objects(i)->Data) << what << ", piece " << i;
          EXPECT_GE(operand->IndexOf(static_cast<const T2DElement*>(fast->Objects(i)->Data)), 0)
              << what << ", piece " << i;
        }
      }
    }
  }
}

// A comb: a bar with teeth of the given width and gap along its top, as a
// closed polygon running counter-clockwise.
// A regular polygon of N corners about (Cx, Cy), counter-clockwise, each
// corner cut off by an edge of length Cut (nothing cut for 0).
void ChamferedPolygon(T2DElemList& List, double Cx, double Cy, int N, double Radius, double Cut) {
  std::vector<T2DPoint> p;
  for (int k = 0; k < N; ++k) {
    const T2DPoint corner = PointOnCircle2D({Cx, Cy}, Radius, 2 * std::numbers::pi * k / N + 0.02);
    const T2DPoint prev = PointOnCircle2D({Cx, Cy}, Radius, 2 * std::numbers::pi * (k - 1) / N + 0.02);
    const T2DPoint next = PointOnCircle2D({Cx, Cy}, Radius, 2 * std::numbers::pi * (k + 1) / N + 0.02);
    if (Cut == 0) {
      p.push_back(corner);
      continue;
    }
    // Half the cut along each edge from the corner gives a cut of about Cut.
    const double along = Cut / 2 / std::cos(std::numbers::pi / N);
    T2DPoint a = prev - corner, b = next - corner;
    a.Normalize();
    b.Normalize();
    p.push_back(corner + a * along);
    p.push_back(corner + b * along);
  }
  for (size_t k = 0; k < p.size(); ++k)
    List.AddLine(p[k], p[(k + 1) % p.size()]);
}

void Comb(T2DElemList& List, int Teeth, double Width, double Gap, double Height) {
  std::vector<T2DPoint> p{{0, 0}};
  double length = Teeth * (Width + Gap) + Gap;
  p.push_back({length, 0});
  double x = length;
  p.push_back({x, 10});
  for (int k = 0; k < Teeth; ++k) {
    p.push_back({x - Gap, 10});
    p.push_back({x - Gap, 10 + Height});
    p.push_back({x - Gap - Width, 10 + Height});
    p.push_back({x - Gap - Width, 10});
    x -= Gap + Width;
  }
  p.push_back({0, 10});
  for (size_t k = 0; k < p.size(); ++k)
    List.AddLine(p[k], p[(k + 1) % p.size()]);
}

// Result lists that do not own their elements get copies of the pieces,
// and a result list that holds a nested list beforehand is ordered by
// copying: the fast path must judge the copies, not the pieces it made.
TEST(GeomAlgorithm2dFastPaths, BooleansIntoListsThatCopy) {
  T2DElemList a, b;
  Star(a, 0, 0, 200, 0.9, 0);
  Star(b, 158, 0, 200, 0.9, 0);
  for (int mode = 0; mode < 3; ++mode)
    for (bool owning : {false, true}) {
      std::string what = std::string(owning ? "a nested list before" : "not owning") + ", mode " + std::to_string(mode);
      std::vector<std::unique_ptr<T2DElement>> keep; // what the lists that do not own hold
      auto run = [&](bool Plain, T2DElemList& ResultA, T2DElemList& ResultB) {
        if (owning) {
          ResultA.AddNewList()->AddRectangle(1000, 1000, 1010, 1010);
        } else {
          ResultA.SetOwnsObjects(false);
          ResultB.SetOwnsObjects(false);
        }
        GlobalRandom().SetSeed(5);
        bool done = Plain ? geomplain::ContoursBoolean(a, b, mode, ResultA, ResultB)
                          : ContoursBoolean(a, b, mode, ResultA, ResultB);
        for (T2DElemList* list : {&ResultA, &ResultB})
          if (!list->OwnsObjects())
            for (T2DElement* e : *list)
              keep.emplace_back(e);
        return done;
      };
      T2DElemList fastA, fastB, plainA, plainB;
      ASSERT_TRUE(run(false, fastA, fastB)) << what;
      ASSERT_TRUE(run(true, plainA, plainB)) << what;
      ASSERT_NO_FATAL_FAILURE(ExpectSameList(fastA, plainA, what + ", A"));
      ASSERT_NO_FATAL_FAILURE(ExpectSameList(fastB, plainB, what + ", B"));
    }
}

// The split points of arcs and circles come out in the order of their
// lengths along the element whether the cheap keys decide or the lengths
// alone: near ties in angle (down to a few ulps), points on either side of
// the half turn and of the start, and points sharing a direction at other
// radii (equal lengths, kept in the order they came).
TEST(GeomAlgorithm2dFastPaths, SplitPointsOfRoundElementsKeepTheOrderOfTheirLengths) {
  const T2DPoint c{7.25, -3.5};
  const double r = 4.75;
  auto at = [&](double Angle, double Radius) { return PointOnCircle2D(c, Radius, Angle); };
  const double pi = std::numbers::pi;
  const double start = 0.3;
  std::vector<std::pair<std::string, std::unique_ptr<T2DElement>>> elements;
  elements.emplace_back("counter-clockwise arc", std::make_unique<T2DArc>(at(start, r), at(start + 5.5, r), c, true));
  elements.emplace_back("clockwise arc", std::make_unique<T2DArc>(at(start, r), at(start - 5.5, r), c, false));
  elements.emplace_back("short clockwise arc", std::make_unique<T2DArc>(at(start, r), at(start - 0.4, r), c, false));
  auto circle = std::make_unique<T2DCircle>(r);
  circle->Center = c;
  elements.emplace_back("circle", std::move(circle));
  // Angles from the start on either side: ties of a few ulps, gaps about
  // the cheap keys' own, the half turn, and the start itself at other radii.
  std::vector<double> offsets = {0,         1e-15,          2e-15,  1e-12,      1e-9,       2e-9,
                                 1e-7,      0.25,           pi,     pi - 1e-12, pi + 1e-12, pi - 3e-9,
                                 pi + 3e-9, 2 * pi - 1e-12, -1e-12, -0.25,      2.0,        2.0 + 4e-16};
  // About a quarter turn either way the lengths tie where the cosines
  // still differ.
  for (double quarter : {pi / 2, 3 * pi / 2})
    for (int ulps = -3; ulps <= 3; ++ulps)
      offsets.push_back(quarter + ulps * 2.3e-16);
  TRandomGenerator random(77);
  for (int k = 0; k < 40; ++k)
    offsets.push_back(random.Random(1000) * 2 * pi / 1000);
  T2DLine cutter({0, 0}, {1, 1});
  for (const auto& [name, element] : elements)
    for (int round = 0; round < 4; ++round) {
      // Each round offers the points in another order, some off the
      // circle in the same direction as others.
      const size_t stride[] = {1, 7, 11, 13}; // prime to the count of offsets
      ASSERT_EQ(std::gcd(stride[round], offsets.size()), 1u);
      std::vector<T2DPoint> points;
      for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t k = (i * stride[round] + round) % offsets.size();
        const double base = element->IsCircle() ? 0 : start;
        points.push_back(at(base + offsets[k], r + (k % 3 == 0 ? 0.5 * round : 0)));
      }
      std::vector<T2DPoint> plainPoints, fastPoints;
      std::vector<double> plainKeys, fastKeys;
      geompieces::TSplitPoints plain(plainPoints, plainKeys), fast(fastPoints, fastKeys);
      plain.SetCheapKeys(false);
      plain.Start(*element);
      fast.Start(*element);
      for (const T2DPoint& p : points) {
        plain.Take(cutter, 1, p, p);
        fast.Take(cutter, 1, p, p);
      }
      ASSERT_GT(plain.Points().size(), offsets.size() / 2) << name;
      ASSERT_EQ(fast.Points().size(), plain.Points().size()) << name << ", round " << round;
      for (size_t i = 0; i < plain.Points().size(); ++i) {
        EXPECT_EQ(fast.Points()[i].x, plain.Points()[i].x) << name << ", round " << round << ", point " << i;
        EXPECT_EQ(fast.Points()[i].y, plain.Points()[i].y) << name << ", round " << round << ", point " << i;
      }
    }
}

struct TOffsetInput {
  std::string Name;
  std::function<void(T2DElemList& Src)> Build;
  bool Outwards; // a counter-clockwise source turned round, so that its left is outside
};

std::vector<TOffsetInput> OffsetInputs() {
  std::vector<TOffsetInput> inputs = {
      {"star of 30", [](T2DElemList& L) { Star(L, 0, 0, 30, 0.9, 0); }, true},
      {"star of 100 with arcs", [](T2DElemList& L) { Star(L, 0, 0, 100, 0.999, 0.02); }, true},
      {"star of 1000", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.999, 0); }, true},
      {"star of 1000 with arcs", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.999, 0.02); }, true},
      {"deep star of 200", [](T2DElemList& L) { Star(L, 0, 0, 200, 0.9, 0); }, true},
      {"star of 200 inwards", [](T2DElemList& L) { Star(L, 0, 0, 200, 0.99, 0.05); }, false},
      {"comb outwards", [](T2DElemList& L) { Comb(L, 12, 3, 4, 20); }, true},
      {"comb with narrow slots", [](T2DElemList& L) { Comb(L, 12, 3, 1.5, 20); }, true},
      {"comb inwards", [](T2DElemList& L) { Comb(L, 12, 6, 3, 20); }, false},
      {"rounded rectangle", [](T2DElemList& L) { L.AddRoundRect(0, 0, 80, 40, 6); }, true},
      {"open polyline",
       [](T2DElemList& L) {
         for (int k = 0; k < 40; ++k)
           L.AddLine(k * 3, (k % 2) * 4, (k + 1) * 3, ((k + 1) % 2) * 4);
       },
       true},
  };
  TRandomGenerator random(2024);
  for (int round = 0; round < 6; ++round) {
    auto built = std::make_shared<T2DElemList>();
    RandomPolygon(*built, random, 0, 0, 24 + static_cast<int>(random.Random(80)));
    inputs.push_back({"random polygon " + std::to_string(round), [built](T2DElemList& L) { L.AddList(*built, true); },
                      round % 2 == 0});
  }
  return inputs;
}

TEST(GeomAlgorithm2dFastPaths, OffsetsKeepThePiecesOfThePlainForm) {
  int chained = 0;
  for (const TOffsetInput& input : OffsetInputs()) {
    T2DElemList src;
    input.Build(src);
    if (input.Outwards) src.InvertDirection();
    T2DPoint pos = ElementSidePoint(*src.First(), 0.1);
    for (double dist : {0.5, 2.0, 5.0})
      for (bool sharp : {false, true})
        for (int mode = 0; mode < 3; ++mode) {
          std::string what = input.Name + ", distance " + std::to_string(dist) + (sharp ? ", sharp" : ", round") +
                             ", mode " + std::to_string(mode);
          T2DElemList fast, plain;
          OffsetContour(src, fast, pos, dist, sharp, mode);
          geomplain::OffsetContour(src, plain, pos, dist, sharp, mode);
          ASSERT_NO_FATAL_FAILURE(ExpectSameList(fast, plain, what));
          if (mode == 0 && fast.IsClosedContour()) {
            EXPECT_EQ(geomtest::ContourArea(fast), geomtest::ContourArea(plain)) << what;
          }
          if (mode == 0) chained += fast.Count();
        }
  }
  EXPECT_GT(chained, 10000);
}

// Chained offsets (the pieces of the other modes are held to the plain form
// above) at the edges of the fast paths, each at one distance: corners
// too gentle to leave out and gentle enough to keep off the split, inner
// corners of arcs, results that touch themselves across slots, distances
// near the point tolerance and beyond the size of the contour.
TEST(GeomAlgorithm2dFastPaths, OffsetsAtTheEdgesKeepThePiecesOfThePlainForm) {
  struct TCase {
    std::string Name;
    std::function<void(T2DElemList& Src)> Build;
    bool Outwards;
    double Dist;
  };
  auto comb = [](int Teeth, double Gap) { return [=](T2DElemList& L) { Comb(L, Teeth, 3, Gap, 20); }; };
  const std::vector<TCase> cases = {
      {"polygon of 1000 outwards", [](T2DElemList& L) { Star(L, 0, 0, 1000, 1, 0); }, true, 5},
      {"polygon of 1000 inwards", [](T2DElemList& L) { Star(L, 0, 0, 1000, 1, 0); }, false, 5},
      {"shallow star of 1000", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.9995, 0); }, true, 5},
      {"shallow star of 1000 inwards", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.9995, 0); }, false, 5},
      {"star of 1000 with arcs inwards", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.999, 0.02); }, false, 5},
      {"star of 1000, tiny distance", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.999, 0); }, true, 0.003},
      {"star of 1000 with arcs, tiny distance", [](T2DElemList& L) { Star(L, 0, 0, 1000, 0.999, 0.02); }, true, 0.01},
      {"comb of 250 teeth, slots of twice the distance", comb(250, 4), true, 2},
      {"comb of 250 teeth, slots closed by the offset", comb(250, 3), true, 2},
      {"comb of 250 teeth inwards", comb(250, 4), false, 1.5},
      {"deep star of 40, huge distance", [](T2DElemList& L) { Star(L, 0, 0, 40, 0.9, 0); }, true, 400},
      {"star of 40 with arcs, huge distance", [](T2DElemList& L) { Star(L, 0, 0, 40, 0.99, 0.02); }, true, 400},
      {"star of 40 inwards, huge distance", [](T2DElemList& L) { Star(L, 0, 0, 40, 0.99, 0.05); }, false, 400},
      // Outer corners whose caps are cut short for the split: the parts
      // beyond the turn sink below the outline by less than the margin
      // behind short edges, by more behind long ones; sharp turns keep
      // their caps whole.
      {"polygon of 16 with chamfers of 0.005", [](T2DElemList& L) { ChamferedPolygon(L, 3, -2, 16, 150, 0.005); }, true,
       5},
      {"polygon of 16 with chamfers of 0.2", [](T2DElemList& L) { ChamferedPolygon(L, 3, -2, 16, 150, 0.2); }, true, 5},
      {"polygon of 30 with chamfers of 0.03, at the caps' limit",
       [](T2DElemList& L) { ChamferedPolygon(L, 3, -2, 30, 150, 0.03); }, true, 0.08},
      {"polygon of 30 with chamfers of 0.03, beyond the caps' limit",
       [](T2DElemList& L) { ChamferedPolygon(L, 3, -2, 30, 150, 0.03); }, true, 0.0801},
      {"star of 100 with steep arcs", [](T2DElemList& L) { Star(L, 0, 0, 100, 0.97, 0.2); }, true, 5},
      {"star of 100 with arcs bulging in", [](T2DElemList& L) { Star(L, 0, 0, 100, 0.97, -0.2); }, true, 5},
      {"sharp star of 30", [](T2DElemList& L) { Star(L, 0, 0, 30, 0.3, 0); }, true, 5},
      {"polygon of 30 with chamfers, just within the caps' upper limit",
       [](T2DElemList& L) { ChamferedPolygon(L, 3, -2, 30, 150, 0.03); }, true, 99999},
      {"polygon of 30 with chamfers, at the caps' upper limit",
       [](T2DElemList& L) { ChamferedPolygon(L, 3, -2, 30, 150, 0.03); }, true, 1e5},
      {"comb of 250 teeth with narrow slots inwards", comb(250, 1.5), false, 1},
  };
  int chained = 0;
  for (const TCase& c : cases) {
    T2DElemList src;
    c.Build(src);
    if (c.Outwards) src.InvertDirection();
    T2DPoint pos = ElementSidePoint(*src.First(), 0.1);
    for (bool sharp : {false, true}) {
      std::string what = c.Name + (sharp ? ", sharp" : ", round");
      T2DElemList fast, plain;
      OffsetContour(src, fast, pos, c.Dist, sharp, 0);
      geomplain::OffsetContour(src, plain, pos, c.Dist, sharp, 0);
      ASSERT_NO_FATAL_FAILURE(ExpectSameList(fast, plain, what));
      chained += fast.Count();
    }
  }
  // The table chains long outlines, not empty ones alone.
  EXPECT_GT(chained, 10000);
}

} // namespace
} // namespace orv
