/*
 * Checks the edges that an object carries: lines, arcs, circles, splines, points and grids, alone
 * and in lists. The first tests cover geometry, local and global coordinates, drawing, splitting
 * and the conversion to a flat contour. The later ones send one sample list through the binary,
 * XBS and XML forms and compare the result with a shared check. An edge stores its points in the
 * coordinates of its owner, and edges added to a list belong to that list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numbers>

#include "KernelTestObjects.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

// Points at 0, 45 and 90 degrees on a circle of radius 10. The middle one is rounded to seven
// decimals, so comparisons with computed values need a tolerance.
const TVector3d ArcPoints[] = {{10, 0, 0}, {7.0710678, 7.0710678, 0}, {0, 10, 0}};

// Centre, normal and radius are given by hand and have to agree with the points. The list keeps
// the arc; the returned pointer is only for further changes.
T3DArcEdge* AddQuarterArc(T3DEdgeList* edges) {
  T3DArcEdge* arc = edges->AddArc();
  arc->SetCenter({0, 0, 0});
  arc->SetNormal({0, 0, 1});
  arc->SetRadius(10);
  for (const TVector3d& p : ArcPoints)
    arc->AddVertex(p);
  return arc;
}

std::vector<T3DEdge::TEdgeType> Types(const T3DEdgeList& list) {
  std::vector<T3DEdge::TEdgeType> t;
  for (int32_t i = 0; i < list.Count(); ++i)
    t.push_back(list[i]->EdgeType());
  return t;
}

TEST(Edge, LengthDirectionAndCut) {
  T3DEdge edge;
  EXPECT_EQ(edge.EdgeType(), T3DEdge::e3tLine);
  edge.AddVertex({0, 0, 0});
  edge.AddVertex({10, 0, 0});
  EXPECT_DOUBLE_EQ(edge.Length(), 10);
  EXPECT_TRUE(SameVector(edge.Dir(), XAxis));
  for (double l : {15.0, 10.0005}) {
    edge.SetLength(l); // never lengthened, nor cut within the tolerance
    EXPECT_EQ(edge.Count(), 2);
    EXPECT_TRUE(SameVector(edge.Last(), {10, 0, 0})) << l;
  }
  edge.SetLength(5);
  EXPECT_EQ(edge.Count(), 2);
  EXPECT_TRUE(SameVector(edge.Last(), {5, 0, 0}));

  T3DEdge poly;
  for (const TVector3d& p : {TVector3d{0, 0, 0}, TVector3d{4, 0, 0}, TVector3d{4, 4, 0}, TVector3d{0, 4, 0}})
    poly.AddVertex(p);
  // The segments are 4 long each, so 6 ends 2 into the second one, at (4, 2, 0), and the fourth
  // point goes.
  poly.SetLength(6); // in the second segment: the rest is dropped
  ASSERT_EQ(poly.Count(), 3);
  EXPECT_TRUE(SameVector(poly.Last(), {4, 2, 0}));

  T3DEdge closed;
  closed.AddVertex({1, 1, 1});
  closed.AddVertex({5, 1, 1});
  closed.AddVertex({1, 1, 1});
  // The first and last points coincide, so there is no direction to compute and the Z axis stands
  // in for it.
  EXPECT_TRUE(SameVector(closed.Dir(), ZAxis));
}

TEST(Edge, GlobalPointsClonesAndTransforms) {
  TDesigner3D ds;
  T3DObjectList* owner = T3DObjectList::CreateOwned(ds.Model());
  owner->SetPosition({0, 0, 10});
  T3DEdge* line = owner->Edges()->AddLine({1, 0, 0}, {2, 0, 0});
  line->SetDynamicEdge(true);
  EXPECT_EQ(line->Owner(), owner);
  // The owner is moved by 10 in z, so the stored (1, 0, 0) is (1, 0, 10) globally.
  EXPECT_TRUE(SameVector(line->GFirst(), {1, 0, 10}));
  EXPECT_TRUE(SameVector(line->GLast(), {2, 0, 10}));
  // Without an owner there is nothing left to convert by, so the clone stores the global
  // coordinates as its own.
  std::unique_ptr<T3DEdge> global = line->CloneWOOwner();
  EXPECT_EQ(global->Owner(), nullptr);
  EXPECT_TRUE(global->DynamicEdge());
  EXPECT_TRUE(SameVector(global->First(), {1, 0, 10}));

  T3DArcEdge* arc = AddQuarterArc(owner->Edges());
  // The copy is added to the owner's list, which then holds the line, the arc and the copy.
  T3DEdge* copy = arc->CloneInto(owner);
  ASSERT_EQ(owner->EdgesCount(), 3);
  ASSERT_NE(dynamic_cast<T3DArcEdge*>(copy), nullptr);
  EXPECT_EQ(static_cast<T3DArcEdge*>(copy)->Radius(), 10);
  copy->Transform(CreateTranslationMatrix(1, 2, 3));
  // Center is in the owner's coordinates and GCenter adds the owner's shift: 3 + 10 = 13.
  EXPECT_TRUE(SameVector(static_cast<T3DArcEdge*>(copy)->Center(), {1, 2, 3}));
  EXPECT_TRUE(SameVector(static_cast<T3DArcEdge*>(copy)->GCenter(), {1, 2, 13}));
  // ArcCenter is the middle of the curve, not the centre of its circle; with three points it is
  // the second. It also shows that moving the copy left the source alone.
  EXPECT_TRUE(SameVector(arc->ArcCenter(), ArcPoints[1]));
  copy->InvertDirection();
  EXPECT_TRUE(SameVector(copy->First(), TVector3d{0, 10, 0} + TVector3d{1, 2, 3}));
  // The normal flips along with the order of the points, so the arc still covers the same quarter
  // and not the other three.
  EXPECT_TRUE(SameVector(static_cast<T3DArcEdge*>(copy)->Normal(), {0, 0, -1}));

  // An even number of points: the middle lies on the circle between them.
  T3DArcEdge* even = owner->Edges()->AddArc();
  even->SetRadius(10);
  even->AddVertex({10, 0, 0});
  even->AddVertex({0, 10, 0});
  // The middle of the chord is (5, 5, 0). Pushed out to radius 10 it becomes about (7.07, 7.07,
  // 0).
  EXPECT_TRUE(SameVector(even->ArcCenter(), {10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0}));

  // Bindings of another object arrive in global coordinates.
  T3DObjectList* other = T3DObjectList::CreateOwned(ds.Model());
  // The second object stands at the origin, so the global coordinates are also its local ones and
  // the first line starts at (1, 0, 10).
  other->AddBindings(owner);
  ASSERT_EQ(other->EdgesCount(), owner->EdgesCount());
  EXPECT_EQ(other->Edges()->Edges(0)->Owner(), other);
  EXPECT_TRUE(SameVector(other->Edges()->Edges(0)->First(), {1, 0, 10}));
  other->ClearBindings();
  EXPECT_EQ(other->EdgesCount(), 0);
  // After clearing, EdgeList answers null rather than an empty list, so callers have to test for
  // it.
  EXPECT_EQ(other->EdgeList(), nullptr);
}

TEST(Edge, CircleApproximation) {
  TDesigner3D ds;
  T3DObjectList* owner = T3DObjectList::CreateOwned(ds.Model());
  T3DCircleEdge* circle = owner->Edges()->AddCircle();
  circle->SetCenter({1, 2, 3});
  circle->SetNormal({1, 0, 0});
  circle->SetRadius(5);
  // Centre, normal and radius must be set before this call, as the points are computed from them.
  circle->Approximate();
  ASSERT_GT(circle->Count(), 8);
  for (int32_t i = 0; i < circle->Count(); ++i) {
    const TVector3d d = circle->Vertices(i) - circle->Center();
    EXPECT_NEAR(d.Length(), 5, 1e-9);
    EXPECT_NEAR(d.x, 0, 1e-9); // in the plane of the normal
  }
  T3DCircleEdge* tiny = owner->Edges()->AddCircle();
  tiny->SetRadius(0.001);
  tiny->Approximate();
  // A circle this small gets no points at all, so code that asks for its first or last point must
  // check Count.
  EXPECT_EQ(tiny->Count(), 0);
}

TEST(Edge, GridCountsAndDrawing) {
  TDesigner3D ds;
  T3DObjectList* owner = T3DObjectList::CreateOwned(ds.Model());
  T3DGridEdge* grid = owner->Edges()->AddGrid({0, 0, 0}, {100, 0, 0}, {0, 50, 0}, 30, 10);
  // Only whole steps count: 100 / 30 gives 3 and 50 / 10 gives 5.
  EXPECT_EQ(grid->Count1(), 3);
  EXPECT_EQ(grid->Count2(), 5);
  EXPECT_TRUE(SameVector(grid->Dir1(), XAxis));
  EXPECT_TRUE(SameVector(grid->Normal(), ZAxis));
  // Only one point is kept as a vertex; the lines are not stored as points but worked out when
  // drawn.
  ASSERT_EQ(grid->Count(), 1);
  // A step of zero gives a count of zero instead of a division by zero.
  EXPECT_EQ(owner->Edges()->AddGrid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0)->Count1(), 0); // nothing to count

  test::TRecordingRenderer rd;
  // The view runs against the grid's normal (0, 0, 1), which means its face is seen.
  rd.SetViewDir({0, 0, -1}); // looking at the grid's face
  grid->DrawLines(&rd);
  // The number counts points, two for each line: (3 + 5) * 2 = 16.
  ASSERT_EQ(rd.Calls, (std::vector<std::string>{"lines 16"})); // 3 + 5 lines, no closing ones
  EXPECT_TRUE(SameVector(rd.LastLines[1], {0, 50, 0}));
  // The three lines along the second direction take points 0 to 5, so point 6 starts the first
  // line along the other direction.
  EXPECT_TRUE(SameVector(rd.LastLines[6], {0, 0, 0}));
  // The line ends at the last whole step, 3 * 30 = 90, and not at the edge of the grid at 100.
  EXPECT_TRUE(SameVector(rd.LastLines[7], {90, 0, 0}));
  rd.Calls.clear();
  rd.SetViewDir({0, 0, 1}); // from behind: one-sided grids are not drawn
  grid->DrawLines(&rd);
  EXPECT_TRUE(rd.Calls.empty());
  grid->SetTwoSided(true);
  grid->DrawLines(&rd);
  EXPECT_EQ(rd.Calls.size(), 1u);

  // Lines go as segment pairs; a point draws nothing.
  rd.Calls.clear();
  T3DEdgeList list;
  T3DEdge* poly = list.AddLine({0, 0, 0}, {1, 0, 0});
  poly->AddVertex({1, 1, 0});
  list.AddPoint(5, 5, 5);
  list.DrawLines(&rd);
  // Three points make two segments, each sent with both ends, hence 4.
  EXPECT_EQ(rd.Calls, (std::vector<std::string>{"lines 4"}));
}

TEST(EdgeList, DynamicEdgesEnumerationAndInversion) {
  struct Case {
    std::vector<bool> dynamic;
    // How many edges remain. Only the dynamic edges at the end of the list go: {true, false, true}
    // loses its last one, while the static edge keeps the first from being removed.
    size_t left;
  } cases[] = {{{false, true, true}, 1}, {{true, false, true}, 2}, {{true, true}, 0}, {{false}, 1}, {{}, 0}};
  for (const Case& c : cases) {
    T3DEdgeList list;
    for (bool d : c.dynamic)
      list.AddPoint(0, 0, 0)->SetDynamicEdge(d);
    list.ClearDynamicEdges();
    EXPECT_EQ(static_cast<size_t>(list.Count()), c.left);
    // Which two are left matters here: the dynamic edge in front and the static one behind it.
    if (c.left == 2) EXPECT_TRUE(list[0]->DynamicEdge() && !list[1]->DynamicEdge());
  }

  T3DEdgeList list;
  list.AddLine({0, 0, 0}, {1, 0, 0});
  // An empty spline adds no points to the enumeration and must not stop it: 2 + 0 + 1 = 3.
  list.AddSpline();
  list.AddPoint(2, 0, 0)->SetDynamicEdge(true);
  std::vector<TVector3d> points;
  for (const TVector3d& p : list.GetEnumerator())
    points.push_back(p);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(SameVector(points[2], {2, 0, 0}));

  test::TRecordingRenderer rd;
  list.DrawDynamicLines(&rd); // a point: nothing to draw, and the rest is static
  EXPECT_TRUE(rd.Calls.empty());

  // Reverses the order of the edges and the points within each. The line goes from first to last
  // and now starts at (1, 0, 0).
  list.InvertDirection();
  EXPECT_EQ(Types(list), (std::vector<T3DEdge::TEdgeType>{T3DEdge::e3tPoint, T3DEdge::e3tSpline, T3DEdge::e3tLine}));
  EXPECT_TRUE(SameVector(list[2]->First(), {1, 0, 0}));
  EXPECT_EQ(list.IndexOf(list.Last()), 2);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(list.Edges(2), EListError);
}

TEST(EdgeList, ArcRecognitionAndSubdivision) {
  TDesigner3D ds;
  T3DObjectList* owner = T3DObjectList::CreateOwned(ds.Model());
  T3DEdgeList* edges = owner->Edges();
  // Four points at angles 0, 0.5, 1 and 1.5 on a circle of radius 10 about the origin.
  T3DEdge* poly = edges->AddLine({10, 0, 0}, {10 * std::cos(0.5), 10 * std::sin(0.5), 0});
  for (double a : {1.0, 1.5})
    poly->AddVertex({10 * std::cos(a), 10 * std::sin(a), 0});
  T3DEdge* straight = edges->AddLine({0, 0, 0}, {1, 0, 0});
  straight->AddVertex({2, 0, 0});
  T3DEdge* bent = edges->AddLine({10, 0, 0}, {0, 10, 0});
  // This point is about 10.012 from the origin, while the other three are exactly 10 away.
  bent->AddVertex({-10, 0.5, 0});
  bent->AddVertex({0, -10, 0});
  edges->AddLine({0, 0, 0}, {1, 1, 0});

  // The arc takes the place of the polyline at index 0. It is a new object, so poly must not be
  // used from here on and the edge is fetched again.
  EXPECT_TRUE(edges->TransformToArc(0));
  const auto* arc = dynamic_cast<const T3DArcEdge*>(edges->Edges(0));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->Owner(), owner);
  EXPECT_NEAR(arc->Radius(), 10, 1e-9);
  EXPECT_TRUE(SameVector(arc->Center(), ZeroVector));
  EXPECT_EQ(arc->Count(), 4);
  EXPECT_FALSE(edges->TransformToArc(1)); // collinear
  EXPECT_FALSE(edges->TransformToArc(2)); // an inner point off the circle
  EXPECT_FALSE(edges->TransformToArc(3)); // two points only
  // A refused edge stays in the list as the same object.
  EXPECT_EQ(edges->Edges(1), straight);

  // Pieces no longer than 4; arc pieces stay on the circle (their split
  // points move outwards onto it, so they come out slightly longer).
  const double arcLength = arc->Length();
  const double polyLength = bent->Length();
  edges->SubdivideEdges(4);
  double arcTotal = 0;
  int arcs = 0;
  for (int32_t i = 0; i < edges->Count(); ++i) {
    const T3DEdge* e = edges->Edges(i);
    EXPECT_EQ(e->Owner(), owner);
    if (e->EdgeType() == T3DEdge::e3tArc) {
      ++arcs;
      arcTotal += e->Length();
      EXPECT_LE(e->Length(), 4.1) << i;
      for (int32_t k = 0; k < e->Count(); ++k)
        EXPECT_NEAR(e->Vertices(k).Length(), 10, 1e-9) << i;
    } else {
      // A piece may exceed the limit by the length tolerance of 0.001; the rest is room for
      // rounding.
      EXPECT_LE(e->Length(), 4 + 0.001 + 1e-9) << i;
    }
  }
  EXPECT_GE(arcs, 4);
  // A split point moved out onto the circle replaces one chord by two that are longer together, so
  // the total grows a little.
  EXPECT_GT(arcTotal, arcLength);
  EXPECT_LT(arcTotal, arcLength + 0.5);
  // The polyline's pieces add up to it, each but the last exactly 4 long.
  double pieces = 0;
  int32_t i = 0;
  // The arc also starts at (10, 0, 0), so the type is tested as well to find the first piece of
  // the polyline.
  while (!SameVector(edges->Edges(i)->First(), {10, 0, 0}) || edges->Edges(i)->EdgeType() != T3DEdge::e3tLine)
    ++i;
  for (; !SameVector(edges->Edges(i)->Last(), {0, -10, 0}); ++i) {
    // Length is counted along the polyline and past its corners. About 42.435 gives ten pieces of
    // 4 and a rest of about 2.435, which is added after the loop.
    EXPECT_NEAR(edges->Edges(i)->Length(), 4, 1e-9) << i;
    pieces += edges->Edges(i)->Length();
  }
  pieces += edges->Edges(i)->Length();
  EXPECT_NEAR(pieces, polyLength, 1e-9);
  const int32_t count = edges->Count();
  edges->SubdivideEdges(0); // nothing could ever be short enough
  EXPECT_EQ(edges->Count(), count);
}

TEST(EdgeList, ConvertToContour) {
  T3DEdgeList edges;
  // This list has no owner, so its points are used just as they are stored.
  AddQuarterArc(&edges);
  T2DElemList contour;
  edges.ConvertToContour(contour);
  ASSERT_EQ(contour.Count(), 1);
  ASSERT_TRUE(contour.First()->IsArc());
  const T2DArc& a = contour.First()->AsArc();
  EXPECT_NEAR(a.Pos1.x, 10, 1e-6);
  EXPECT_NEAR(a.Pos2.y, 10, 1e-6);
  EXPECT_NEAR(a.ArcRadius(), 10, 1e-6);
  EXPECT_NEAR(a.ArcAngle(), std::numbers::pi / 2, 1e-6); // the quarter, not the rest of the circle

  T3DEdgeList more;
  T3DCircleEdge* circle = more.AddCircle();
  circle->SetCenter({1, 2, 5});
  // The normal is parallel to Z in either direction, so the circle lies flat and stays a circle in
  // the contour; its height of 5 is dropped.
  circle->SetNormal({0, 0, -1});
  circle->SetRadius(3);
  T3DCircleEdge* tilted = more.AddCircle();
  // Seen along Z this circle is no circle, so its stored points are joined by lines instead: (0,
  // 0) to (0, 1).
  tilted->SetNormal({1, 0, 0});
  tilted->AddVertex({0, 0, 0});
  tilted->AddVertex({0, 1, 1});
  T3DEdge* line = more.AddLine({0, 0, 0}, {0, 0, 7}); // coincides in x, y: skipped
  line->AddVertex({3, 0, 7});
  more.AddPoint(1, 1, 1);
  T2DElemList c2;
  more.ConvertToContour(c2);
  // One circle, one line from the tilted circle and one from the polyline's second segment. The
  // single point adds nothing.
  ASSERT_EQ(c2.Count(), 3);
  ASSERT_TRUE(c2.Objects(0)->IsCircle());
  EXPECT_EQ(c2.Objects(0)->AsCircle().CirRadius, 3);
  EXPECT_EQ(c2.Objects(0)->AsCircle().Center.y, 2);
  EXPECT_TRUE(c2.Objects(1)->IsLine());
  EXPECT_TRUE(c2.Objects(2)->IsLine());
  EXPECT_EQ(c2.Objects(2)->AsLine().Pos2.x, 3);
}

// ---------------------------------------------------------------------------
// Persistent forms

// The edges of every stored kind, with a polyline and a spline of three
// points.
void FillSample(T3DEdgeList& edges) {
  edges.AddPoint(1, 2, 3);
  T3DEdge* poly = edges.AddLine({0, 0, 0}, {1, 0, 0});
  poly->AddVertex({1, 1, 0});
  T3DCircleEdge* circle = edges.AddCircle();
  circle->SetCenter({5, 5, 5});
  circle->SetNormal({0, 1, 0});
  circle->SetRadius(2);
  // The points lie exactly 2 from the centre, in keeping with the radius. They have to, because
  // the binary form holds no radius and it must be found again from the geometry.
  circle->AddVertex({7, 5, 5});
  circle->AddVertex({5, 5, 7});
  AddQuarterArc(&edges);
  T3DEdge* spline = edges.AddSpline();
  for (double x : {0.0, 1.0, 3.0})
    spline->AddVertex({x, x * x, 0});
  // Grids are not stored. The line added after this one shows that the reader still finds the
  // following edges in their right place.
  edges.AddGrid({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 1, 1);
  edges.AddLine({9, 9, 9}, {8, 8, 8});
}

// Compares a list that was read back with FillSample: seven edges go in and six come out. A failed
// ASSERT leaves only this helper, not the test that called it.
void ExpectSample(const T3DEdgeList& edges) {
  ASSERT_EQ(Types(edges), (std::vector<T3DEdge::TEdgeType>{T3DEdge::e3tPoint, T3DEdge::e3tLine, T3DEdge::e3tCircle,
                                                           T3DEdge::e3tArc, T3DEdge::e3tSpline, T3DEdge::e3tLine}));
  EXPECT_TRUE(SameVector(edges[0]->First(), {1, 2, 3}));
  ASSERT_EQ(edges[1]->Count(), 3); // all points of the polyline
  EXPECT_TRUE(SameVector(edges[1]->Last(), {1, 1, 0}));
  const auto* circle = static_cast<const T3DCircleEdge*>(edges[2]);
  EXPECT_TRUE(SameVector(circle->Center(), {5, 5, 5}));
  EXPECT_TRUE(SameVector(circle->Normal(), {0, 1, 0}));
  EXPECT_NEAR(circle->Radius(), 2, 1e-12);
  EXPECT_EQ(circle->Count(), 2);
  const auto* arc = static_cast<const T3DArcEdge*>(edges[3]);
  EXPECT_NEAR(arc->Radius(), 10, 1e-12);
  EXPECT_TRUE(SameVector(arc->Vertices(1), ArcPoints[1]));
  ASSERT_EQ(edges[4]->Count(), 3);
  EXPECT_TRUE(SameVector(edges[4]->Last(), {3, 9, 0}));
  EXPECT_TRUE(SameVector(edges[5]->Last(), {8, 8, 8})); // the edge after the grid
}

TEST(EdgeData, BinaryLayoutOfAnArc) {
  T3DEdgeList edges;
  AddQuarterArc(&edges);
  TMemoryStream stream;
  edges.SaveToStream(stream);
  const std::vector<uint8_t>& b = stream.Bytes();
  // Edge count and type take 8 bytes, centre and normal 48, the point count 4 and three points 72,
  // together 132.
  ASSERT_EQ(b.size(), 132u);
  int32_t ints[2];
  std::memcpy(ints, b.data(), 8);
  EXPECT_EQ(ints[0], 1);
  // The type number of an arc. These numbers are part of the stored data, so changing one would
  // make existing data read as another kind of edge.
  EXPECT_EQ(ints[1], 2);
  double v[6];
  std::memcpy(v, &b[8], 48);
  EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{0, 0, 0, 0, 0, 1}));
  int32_t n;
  std::memcpy(&n, &b[56], 4);
  EXPECT_EQ(n, 3);
  double p[9];
  // Copied with memcpy because offset 60 is not aligned for a double.
  std::memcpy(p, &b[60], 72);
  // Compared exactly, since storing in binary must not change a single bit. Index 3 is the x of
  // the second point, index 7 the y of the third.
  EXPECT_EQ(p[3], 7.0710678);
  EXPECT_EQ(p[7], 10);

  T3DEdgeList read;
  read.AddPoint(0, 0, 0); // cleared first
  // Saving leaves the position at the end of the stream, so it is set back before reading.
  stream.SetPosition(0);
  read.LoadFromStream(stream);
  ASSERT_EQ(read.Count(), 1);
  const auto* arc = dynamic_cast<const T3DArcEdge*>(read[0]);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->Radius(), 10, 1e-12);
  T2DElemList contour;
  read.ConvertToContour(contour);
  ASSERT_EQ(contour.Count(), 1);
  EXPECT_TRUE(contour.First()->IsArc());
}

TEST(EdgeData, EveryFormKeepsTheStoredEdges) {
  T3DEdgeList edges;
  FillSample(edges);
  {
    TMemoryStream stream;
    edges.SaveToStream(stream);
    stream.SetPosition(0);
    T3DEdgeList read;
    read.LoadFromStream(stream);
    ExpectSample(read);
  }
  {
    TXBSDoc doc;
    edges.SaveTo(doc.NodeNew("Edges"));
    const TXBSNode* first = doc.FindNode("Edges")->Nodes(0);
    EXPECT_EQ(first->Name(), "Edge");
    // The reader therefore has to take a missing type as 0, a point.
    EXPECT_EQ(first->FindNode("Type"), nullptr); // type 0 writes nothing
    TXBSDoc copy;
    // Going through the data string makes sure that the stored data alone, and not the nodes in
    // memory, carries the edges.
    copy.SetDataString(doc.DataString());
    T3DEdgeList read;
    read.LoadFrom(copy.FindNode("Edges"));
    ExpectSample(read);
    read.LoadFrom(nullptr);
    // A missing node leaves the list as it was, whereas reading from a stream clears it first.
    EXPECT_EQ(read.Count(), 6);
  }
  {
    TNativeXml doc("Edges");
    doc.SetWriteOnDefault(false);
    edges.SaveToXml(doc.Root());
    TNativeXml copy;
    copy.ReadFromString(doc.WriteToString());
    T3DEdgeList read;
    read.LoadFromXml(copy.Root());
    ExpectSample(read);
  }
}

TEST(EdgeData, MissingPointsAndTruncatedData) {
  // A line stored with one point gets (0, 0, 0) as its second.
  TXBSDoc doc;
  TXBSNode* e = doc.NodeNew("Edges")->NodeNew("Edge");
  e->WriteInteger("Type", 1);
  TXBSNode* p = e->NodeNew("Points")->NodeNew("P");
  // Only x is written; y and z are read as 0, which gives (4, 0, 0).
  p->WriteFloat("x", 4);
  doc.FindNode("Edges")->NodeNew("Edge")->WriteInteger("Type", 9); // unknown: skipped
  T3DEdgeList read;
  read.LoadFrom(doc.FindNode("Edges"));
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(read[0]->Count(), 2);
  EXPECT_TRUE(SameVector(read[0]->First(), {4, 0, 0}));
  EXPECT_TRUE(SameVector(read[0]->Last(), ZeroVector));

  T3DEdgeList edges;
  FillSample(edges);
  TMemoryStream stream;
  edges.SaveToStream(stream);
  const std::vector<uint8_t> full = stream.Bytes();
  // The cuts fall inside the edge count, inside the first edge, further on and just before the
  // last byte. Each has to end in a read error and not in a shortened list.
  for (size_t cut : {size_t(2), size_t(12), size_t(40), full.size() / 2, full.size() - 1}) {
    TMemoryStream part(full.data(), cut);
    T3DEdgeList target;
    EXPECT_THROW(target.LoadFromStream(part), EReadError) << cut;
  }
  std::vector<uint8_t> huge = full;
  // Sets the high byte of the edge count, which turns it into more than two billion. Reading has
  // to fail when the data runs out.
  huge[3] = 0x7F;
  TMemoryStream part(huge.data(), huge.size());
  EXPECT_THROW(read.LoadFromStream(part), EReadError);
}

TEST(EdgeData, PrintToFileWritesTheXmlForm) {
  const std::filesystem::path folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "kernel" / "edges";
  // The folder is made first, so that the test can run in a fresh output directory.
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "edges.xml").string();
  T3DEdgeList edges;
  FillSample(edges);
  edges.PrintToFile(file);
  TNativeXml doc;
  doc.LoadFromFile(file);
  EXPECT_EQ(doc.RootName(), "Edges");
  T3DEdgeList read;
  read.LoadFromXml(doc.Root());
  ExpectSample(read);
}

} // namespace
