/*
 * Sweeps a flat contour along a path to make solids with a side surface, end plugs and edge
 * curves. TTrajectoryBody::Build does the sweep from two sets of parallel arrays, the contour and
 * the trajectory, which must be filled before it runs. MakeContour and MakeTrajectory derive them
 * from 2D lines, arcs and circles; the rotation body instead writes sections that all stand at the
 * origin and turn about z, and the sphere writes its own half-circle contour. The sweep only adds
 * triangle lists, so clearing the old ones is left to the derived Build methods.
 */
#include "kernel/BodyOnTrajectory.h"

#include <cmath>
#include <numbers>

#include "geometry/Geometry2DIO.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Renderer.h"

namespace orv {

const TObject3DClass TTrajectoryBody::ClassInfo{"TTrajectoryBody", &TSolidBody::ClassInfo,
                                                &TObject3DClass::New<TTrajectoryBody>};
const TObject3DClass TRotationBody::ClassInfo{"TRotationBody", &TTrajectoryBody::ClassInfo,
                                              &TObject3DClass::New<TRotationBody>};
const TObject3DClass T2DRotationBody::ClassInfo{"T2DRotationBody", &TRotationBody::ClassInfo,
                                                &TObject3DClass::New<T2DRotationBody>};
const TObject3DClass T2DTrajectoryBody::ClassInfo{"T2DTrajectoryBody", &TTrajectoryBody::ClassInfo,
                                                  &TObject3DClass::New<T2DTrajectoryBody>};
const TObject3DClass TSphere3D::ClassInfo{"TSphere3D", &TRotationBody::ClassInfo, &TObject3DClass::New<TSphere3D>};

namespace {

constexpr double Pi = std::numbers::pi;

// The orthonormal frame of a section: side, up and forward.
struct TSectionFrame {
  TVector3d Side, Up, Forward;

  // Takes the part of up along forward away, so Up is perpendicular to the path even when the
  // given up is not. Vectors too short to normalise are left undivided. An up parallel to forward
  // leaves no usable Up or Side, so callers must not pass one; the paths made here lie in z = 0
  // with up (0, 0, 1).
  TSectionFrame(const TVector3d& forward, const TVector3d& up) {
    Forward = forward;
    const double fl = Forward.Length();
    if (fl > NearZeroEpsilon) Forward = Forward / fl;
    Up = up - Forward * (up * Forward);
    const double ul = Up.Length();
    if (ul > NearZeroEpsilon) Up = Up / ul;
    Side = Up / Forward;
  }
  TVector3d Apply(const TVector2f& v) const { return Side * v.x + Up * v.y; }
};

TVector2f Vec2f(double x, double y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

double Dist2f(const TVector2f& a, const TVector2f& b) {
  return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// A spline through two vertices is just a straight segment, so it is retyped as a line once its
// last vertex is known.
void LineIfTwo(T3DEdge* edge) {
  if (edge && edge->Count() == 2) edge->SetEdgeType(T3DEdge::e3tLine);
}

TVector3d Tangent(double t, bool counterClockwise) {
  // The derivative of (cos t, sin t), negated for clockwise travel: at t = 0 it is (0, 1, 0)
  // counterclockwise and (0, -1, 0) clockwise.
  return counterClockwise ? TVector3d{-std::sin(t), std::cos(t), 0} : TVector3d{std::sin(t), -std::cos(t), 0};
}

} // namespace

// ---------------------------------------------------------------------------
// TTrajectoryBody

void TTrajectoryBody::AddContourPoint(const TVector2f& p, const TVector2f& normalPrev, bool edge,
                                      const TVector2f& normalNext) {
  // Point j owns two normals: index 2j for the segment arriving at it and 2j + 1 for the one
  // leaving it. Different values give a crease, equal ones smooth shading.
  FContour.Add(p);
  FContourNormals.Add(normalPrev);
  FContourNormals.Add(normalNext);
  FContourEdge.push_back(edge);
}

void TTrajectoryBody::ClearContour() {
  FContour.Clear();
  FContourNormals.Clear();
  FContourEdge.clear();
}

void TTrajectoryBody::ClearTrajectory() {
  // The arrays are parallel, one entry per section, and must be emptied together.
  // FTrajectoryClosed is not reset here; whoever fills the next path sets it.
  FTrajectory.Clear();
  FTrajectoryDirections.Clear();
  FTrajectoryUp.Clear();
  FTrajectoryEdge.clear();
  FTrajectoryScale.Clear();
  FTrajectoryNormalsPrev.Clear();
  FTrajectoryNormalsNext.Clear();
}

void TTrajectoryBody::Build() {
  const int32_t n = FTrajectory.Count();
  const int32_t m = FContour.Count();
  // Arrays of unequal length, or a path of fewer than two sections, end the build before anything
  // is added. MakeTrajectory relies on this when its elements give no path.
  if (n < 2 || FTrajectoryDirections.Count() != n || FTrajectoryUp.Count() != n || FTrajectoryScale.Count() != n ||
      FTrajectoryNormalsPrev.Count() != n || FTrajectoryNormalsNext.Count() != n || FContourNormals.Count() != 2 * m)
    return;
  // Missing edge flags count as false, so a filler may leave them out.
  FTrajectoryEdge.resize(n, false);
  FContourEdge.resize(m, false);

  std::vector<double> c(m, 0.0), s(n, 0.0);
  // c[j] is the distance along the contour from point j to its last point, so it falls to 0: for
  // (0,0), (3,0), (3,4) it is 7, 4, 0. s[i] below grows the other way, from 0 at the first
  // section. Both serve as texture coordinates.
  for (int32_t j = m - 2; j >= 0; --j)
    c[j] = c[j + 1] + Dist2f(FContour.GetItem(j + 1), FContour.GetItem(j));
  FContourLength = m > 0 ? c[0] : 0;
  for (int32_t i = 1; i < n; ++i)
    s[i] = s[i - 1] + (FTrajectory.GetItem(i) - FTrajectory.GetItem(i - 1)).Length();
  FTrajectoryLength = s[n - 1];

  T3DEdgeList* edges = Edges();
  // Holds the curve now being drawn along the path for each marked contour point, and null for the
  // others. Slots are overwritten at path corners, so allLongitudinal keeps every curve for the
  // last pass.
  std::vector<T3DEdge*> longitudinal(m, nullptr);
  std::vector<T3DEdge*> allLongitudinal;
  auto startLongitudinal = [&](int32_t j) {
    longitudinal[j] = edges->AddSpline();
    allLongitudinal.push_back(longitudinal[j]);
  };
  for (int32_t j = 0; j < m; ++j)
    if (FContourEdge[j]) startLongitudinal(j);

  auto* side = static_cast<TTrajectorySide*>(AddTriList(std::make_unique<TTrajectorySide>(Material())));
  side->SetAdvBoundary(true);

  std::vector<TVector3d> prevQ, q(m);
  for (int32_t i = 0; i < n; ++i) {
    const TVector2f scale = FTrajectoryScale.GetItem(i);
    const TSectionFrame frame(FTrajectoryDirections.GetItem(i), FTrajectoryUp.GetItem(i));
    const TVector3d origin = FTrajectory.GetItem(i);
    // The rows are the scaled side and up, the forward direction and the origin, so a contour
    // point (x, y, 0) lands at origin + Side * x * scale.x + Up * y * scale.y. The scale widens
    // mitred corners.
    TMatrix4 mt = IdentityMatrix;
    for (int k = 0; k < 3; ++k) {
      mt.M[0][k] = frame.Side[k] * scale.x;
      mt.M[1][k] = frame.Up[k] * scale.y;
      mt.M[2][k] = frame.Forward[k];
      mt.M[3][k] = origin[k];
    }

    // A closed path has no open ends to cap. The plugs are triangulated in flat contour
    // coordinates, facing back at the first section and forward at the last, and only then moved
    // into place by the section's matrix.
    if (!FTrajectoryClosed && (i == 0 || i == n - 1)) {
      auto* plug = static_cast<TTrajectoryPlug*>(
          AddTriList(std::make_unique<TTrajectoryPlug>(Material(), i == 0 ? tplBegin : tplEnd)));
      TVectorList points;
      points.AddFromList(FContour, 0);
      plug->Triangulate(points, TVector3d{0, 0, i == 0 ? -1.0 : 1.0});
      plug->Transform(mt, true);
    }

    for (int32_t j = 0; j < m; ++j) {
      const TVector2f p = FContour.GetItem(j);
      q[j] = VectorTransform(TVector3d{p.x, p.y, 0}, mt);
    }
    // Starts at 1 because the last point of a closed contour repeats point 0; a curve for both
    // would be drawn twice in the same place.
    for (int32_t j = 1; j < m; ++j)
      if (FContourEdge[j]) longitudinal[j]->AddVertex(q[j]);

    // At a path corner the running curves end and new ones start from the same points. Without the
    // split a spline would round the corner off.
    if (FTrajectoryEdge[i]) {
      for (int32_t j = 0; j < m; ++j) {
        if (!FContourEdge[j]) continue;
        LineIfTwo(longitudinal[j]);
        startLongitudinal(j);
        if (j >= 1) longitudinal[j]->AddVertex(q[j]);
      }
      if (m > 0) {
        // The outline of the section is cut at every marked contour point for the same reason. The
        // piece after a cut starts with the cut point, so no gap appears, and no new piece is
        // begun at the last point, where nothing would follow.
        T3DEdge* outline = edges->AddSpline();
        outline->AddVertex(q[0]);
        for (int32_t j = 1; j < m; ++j) {
          outline->AddVertex(q[j]);
          if (!FContourEdge[j]) continue;
          edges->AddPoint(q[j]);
          if (j != m - 1) {
            LineIfTwo(outline);
            outline = edges->AddSpline();
            outline->AddVertex(q[j]);
          }
        }
        LineIfTwo(outline);
      }
    }

    if (i >= 1) {
      // Normals use the direction of the segment between the two sections, not the mitred
      // direction the points were placed with. So they stay perpendicular to the side surface, and
      // corners shade sharply while arcs, whose arriving and leaving directions agree, shade
      // smoothly.
      const TSectionFrame fa(FTrajectoryNormalsNext.GetItem(i - 1), FTrajectoryUp.GetItem(i - 1));
      const TSectionFrame fb(FTrajectoryNormalsPrev.GetItem(i), FTrajectoryUp.GetItem(i));
      auto na = [&](int32_t k) { return fa.Apply(FContourNormals.GetItem(k)); };
      auto nb = [&](int32_t k) { return fb.Apply(FContourNormals.GetItem(k)); };
      const auto tex = [](double u, double v) { return Vec2f(u, v); };
      for (int32_t j = 0; j + 1 < m; ++j) {
        // The four corners of one side patch: a and e on the previous section, b and cc on this
        // one, split along the diagonal a-cc. Edge flags are set only on the outer sides, so the
        // diagonal is not marked here.
        const TVector3d& a = prevQ[j];
        const TVector3d& b = q[j];
        const TVector3d& cc = q[j + 1];
        const TVector3d& e = prevQ[j + 1];
        // When a and b coincide the triangle has no area and is left out; the test on e and cc
        // below does the same. This happens where a rotated contour touches the axis: the patch
        // shrinks to a single triangle.
        if ((a - b).Length() > 0.001) {
          T3DTriangle* t = side->Add();
          t->Vertex1 = a;
          t->Vertex2 = b;
          t->Vertex3 = cc;
          t->Edge12 = FContourEdge[j];
          t->Edge23 = FTrajectoryEdge[i];
          t->CalcNormal();
          // Contour segment j runs from point j to point j + 1, hence the leaving normal 2j + 1 of
          // the first and the arriving normal 2j + 2 of the second. For j = 0 these are normals 1
          // and 2.
          t->Normal1 = na(2 * j + 1);
          t->Normal2 = nb(2 * j + 1);
          t->Normal3 = nb(2 * j + 2);
          t->TexCoord1 = tex(c[j], s[i - 1]);
          t->TexCoord2 = tex(c[j], s[i]);
          t->TexCoord3 = tex(c[j + 1], s[i]);
        }
        if ((e - cc).Length() > 0.001) {
          T3DTriangle* t = side->Add();
          t->Vertex1 = a;
          t->Vertex2 = cc;
          t->Vertex3 = e;
          t->Edge23 = FContourEdge[j + 1];
          t->Edge31 = FTrajectoryEdge[i - 1];
          t->CalcNormal();
          t->Normal1 = na(2 * j + 1);
          t->Normal2 = nb(2 * j + 2);
          t->Normal3 = na(2 * j + 2);
          t->TexCoord1 = tex(c[j], s[i - 1]);
          t->TexCoord2 = tex(c[j + 1], s[i]);
          t->TexCoord3 = tex(c[j + 1], s[i - 1]);
        }
      }
    }
    // Kept by copy, since the next pass overwrites q.
    prevQ = q;
  }
  // Curves still open after the last section have not been checked for two vertices yet.
  for (T3DEdge* e : allLongitudinal)
    LineIfTwo(e);
  CalcTextureMatrices();
  SizeChanged();
  TObject3D::Build();
}

// Fills the contour arrays from a chain of elements whose ends must follow one another. All
// normals point to the left of the direction of travel, so the caller's choice of direction
// decides which side of the surface they face.
void TTrajectoryBody::MakeContour(const T2DElemList& elements) {
  ClearContour();
  const double accuracy = ObjectAccuracy();
  T2DPoint bmin, bmax;
  elements.Gabarits(bmin, bmax);
  // The box is kept for the plugs, whose texture rectangle is taken from it.
  FContourPosX = bmin.x;
  FContourPosY = bmin.y;
  FContourSizeX = bmax.x - bmin.x;
  FContourSizeY = bmax.y - bmin.y;

  auto addPoint = [&](const T2DPoint& p, bool edge) {
    FContour.Add(Vec2f(p.x, p.y));
    FContourEdge.push_back(edge);
  };
  auto addNormal = [&](double x, double y) { FContourNormals.Add(Vec2f(x, y)); };
  // Stands in for the arriving normal of point 0, as the zero normal at the end does for the
  // leaving normal of the last point. The sweep reads neither, but it needs exactly two normals
  // per point: one line gives 2 points and 2 + 2 normals.
  addNormal(0, 0);
  bool first = true;
  for (const T2DElement* elem : elements) {
    if (elem->IsLine()) {
      const T2DLine& line = elem->AsLine();
      // Only the first element adds its start point; later ones begin at the point the previous
      // element ended with.
      if (first) addPoint(line.Pos1, true);
      const TVector2f prev = FContour.Last();
      addPoint(line.Pos2, true);
      T2DPoint d{line.Pos2.x - prev.x, line.Pos2.y - prev.y};
      T2DPoint nrm{-d.y, d.x};
      const double len = nrm.Length();
      // A line shorter than 0.001 has no reliable direction, so a fixed normal avoids dividing by
      // nearly zero.
      nrm = len >= 0.001 ? nrm / len : T2DPoint{1, 0};
      addNormal(nrm.x, nrm.y);
      addNormal(nrm.x, nrm.y);
    } else if (elem->IsArc()) {
      const T2DArc& arc = elem->AsArc();
      const double r = arc.ArcRadius();
      const double angle = static_cast<float>(arc.ArcAngle());
      const int k = CalcArcSegments(3, 100, accuracy, r, angle);
      double step = arc.ArcAngle() / k;
      if (!arc.ArcDir) step = -step;
      const double start = arc.Pos1Angle();
      for (int i = 0; i <= k; ++i) {
        const double t = start + i * step;
        const double cs = std::cos(t), sn = std::sin(t);
        // The start of a later arc is already stored, so k segments add k points, and the two
        // conditions below add 2k normals. With k = 3, an arc that opens the chain gives 4 points
        // and, with the two zero normals, 8 normals.
        if (i > 0 || first) addPoint({arc.Center.x + r * cs, arc.Center.y + r * sn}, i == 0);
        const double sign = arc.ArcDir ? -1 : 1;
        if (i < k) addNormal(sign * cs, sign * sn);
        if (i > 0) addNormal(sign * cs, sign * sn);
      }
      // Inner arc points stay unmarked to keep the curve smooth; its end is a joint and is marked.
      if (!FContourEdge.empty()) FContourEdge.back() = true;
    } else if (elem->IsCircle()) {
      const T2DCircle& circle = elem->AsCircle();
      const double r = circle.CirRadius;
      const int k = CalcArcSegments(3, 100, accuracy, r, 2 * Pi);
      // A circle runs clockwise, which puts the left side, and so the normals, on the outside. Its
      // last point repeats the first.
      const double step = -2 * Pi / k;
      for (int i = 0; i <= k; ++i) {
        const double t = i * step;
        const double cs = std::cos(t), sn = std::sin(t);
        addPoint({circle.Center.x + r * cs, circle.Center.y + r * sn}, i % 6 == 0);
        addNormal(cs, sn);
        if (i > 0 && i < k) addNormal(cs, sn);
      }
    } else {
      // Skips the line that clears first, so the next line or arc still adds its own start point.
      continue;
    }
    first = false;
  }
  addNormal(0, 0);
}

// Fills the trajectory arrays in the plane z = 0 from a chain of elements. extraRadius only
// enlarges the radius used to choose the number of arc segments, because the outer side of the
// section travels on a wider arc than the path.
void TTrajectoryBody::MakeTrajectory(const T2DElemList& elements, double extraRadius) {
  ClearTrajectory();
  const int count = elements.Count();
  if (count == 0) return;
  auto isLineOrArc = [](const T2DElement* e) { return e->IsLine() || e->IsArc(); };
  T2DPoint firstPoint, lastPoint;
  if (count >= 2) {
    // Both ends are needed to see whether the path closes, and only lines and arcs have the ends
    // read below.
    if (!isLineOrArc(elements.First()) || !isLineOrArc(elements.Last())) throw E3DError("Incorrect contour");
    const T2DElement* f = elements.First();
    const T2DElement* l = elements.Last();
    firstPoint = f->IsLine() ? f->AsLine().Pos1 : f->AsArc().Pos1;
    lastPoint = l->IsLine() ? l->AsLine().Pos2 : l->AsArc().Pos2;
    FTrajectoryClosed = SamePoint2D(firstPoint, lastPoint);
  } else {
    FTrajectoryClosed = false;
  }
  const double accuracy = ObjectAccuracy();

  auto fillUp = [&]() {
    for (int32_t i = 0; i < FTrajectory.Count(); ++i)
      FTrajectoryUp.Add(TVector3d{0, 0, 1});
  };

  // A circle is a whole path by itself and closes even though it is a single element. The last
  // section repeats the first at a full turn, and with equal directions on both sides of every
  // section no mitre is needed.
  if (elements.First()->IsCircle()) {
    const T2DCircle& circle = elements.First()->AsCircle();
    const double r = circle.CirRadius;
    const int k = CalcArcSegments(3, 100, accuracy, r + extraRadius, 2 * Pi);
    double step = 2 * Pi / k;
    if (circle.Dir) step = -step;
    for (int i = 0; i <= k; ++i) {
      const double t = i * step;
      FTrajectory.Add(TVector3d{circle.Center.x + r * std::cos(t), circle.Center.y + r * std::sin(t), 0});
      FTrajectoryScale.Add(Vec2f(1, 1));
      const TVector3d d = Tangent(t, !circle.Dir);
      FTrajectoryNormalsNext.Add(d);
      FTrajectoryNormalsPrev.Add(d);
      FTrajectoryDirections.Add(d);
      FTrajectoryEdge.push_back(false);
    }
    FTrajectoryClosed = true;
    fillUp();
    return;
  }

  // A filler that keeps one entry per section; the sweep never reads the arriving direction of the
  // first section, nor the leaving one of the last, which is filled the same way after the loop.
  FTrajectoryNormalsPrev.Add(TVector3d{1, 0, 0});
  bool first = true;
  for (const T2DElement* elem : elements) {
    if (elem->IsLine()) {
      const T2DLine& line = elem->AsLine();
      if (first) {
        FTrajectory.Add(TVector3d{line.Pos1.x, line.Pos1.y, 0});
        FTrajectoryEdge.push_back(true);
      }
      const TVector3d start = FTrajectory.Last();
      const TVector3d end{line.Pos2.x, line.Pos2.y, 0};
      FTrajectory.Add(end);
      FTrajectoryEdge.push_back(true);
      TVector3d d = end - start;
      const double len = d.Length();
      d = len >= 0.001 ? d / len : TVector3d{1, 0, 0};
      FTrajectoryNormalsNext.Add(d);
      FTrajectoryNormalsPrev.Add(d);
    } else if (elem->IsArc()) {
      const T2DArc& arc = elem->AsArc();
      const double r = arc.ArcRadius();
      const int k = CalcArcSegments(3, 100, accuracy, r + extraRadius, arc.ArcAngle());
      double step = arc.ArcAngle() / k;
      if (!arc.ArcDir) step = -step;
      const double start = arc.Pos1Angle();
      for (int i = 0; i <= k; ++i) {
        const double t = start + i * step;
        // As in MakeContour, the joint with the previous element is already there and is not added
        // again.
        if (i > 0 || first) {
          FTrajectory.Add(TVector3d{arc.Center.x + r * std::cos(t), arc.Center.y + r * std::sin(t), 0});
          FTrajectoryEdge.push_back(i == 0);
        }
        const TVector3d d = Tangent(t, arc.ArcDir);
        if (i < k) FTrajectoryNormalsNext.Add(d);
        if (i > 0) FTrajectoryNormalsPrev.Add(d);
      }
      FTrajectoryEdge.back() = true;
    } else {
      continue;
    }
    first = false;
  }
  FTrajectoryNormalsNext.Add(TVector3d{1, 0, 0});

  const int32_t n = FTrajectory.Count();
  // A chain without lines or arcs (a lone ellipse) gives no path: there is
  // nothing to mitre.
  if (n < 2) {
    ClearTrajectory();
    FTrajectoryClosed = false;
    return;
  }
  // Mitres: the inner sections turn to the bisector and widen.
  FTrajectoryDirections.Add(FTrajectoryNormalsNext.GetItem(0));
  FTrajectoryScale.Add(Vec2f(1, 1));
  for (int32_t i = 1; i + 1 < n; ++i) {
    // The mean of two unit directions points along the bisector, and its length is the cosine of
    // half the turn. At a right turn from (1, 0) to (0, 1) it is (0.5, 0.5) with length 0.707, so
    // the section is widened by 1.414 sideways and keeps its full width across both segments. The
    // height, across the plane of the path, stays unscaled.
    TVector3d b = (FTrajectoryNormalsPrev.GetItem(i) + FTrajectoryNormalsNext.GetItem(i)) / 2;
    // When the path doubles back the mean vanishes; the arriving direction is used with scale 1.
    if (b.Length() < 0.001) b = FTrajectoryNormalsPrev.GetItem(i);
    const double len = b.Length();
    FTrajectoryDirections.Add(b / len);
    FTrajectoryScale.Add(Vec2f(1 / len, 1));
  }
  FTrajectoryDirections.Add(FTrajectoryNormalsPrev.GetItem(n - 1));
  FTrajectoryScale.Add(Vec2f(1, 1));
  if (FTrajectoryClosed) {
    // The first and last sections of a closed path share one place, so both get the bisector of
    // the last arriving and first leaving directions; otherwise the seam would gape. A reversal
    // here throws and has no fallback.
    const TVector3d b = (FTrajectoryNormalsNext.GetItem(0) + FTrajectoryNormalsPrev.GetItem(n - 1)) / 2;
    const double len = b.Length();
    if (len < 0.001) throw E3DError("Соседние нормали точки противоположны по знаку");
    for (int32_t i : {0, n - 1}) {
      FTrajectoryDirections.SetItem(i, b / len);
      FTrajectoryScale.SetItem(i, Vec2f(1 / len, 1));
    }
  }
  // Comes last because it adds one up vector for each section already stored.
  fillUp();
}

// ---------------------------------------------------------------------------
// TRotationBody

TRotationBody::TRotationBody(const TObject3DInit& init) : TTrajectoryBody(init), FEndAngle(2 * Pi) {}

bool TRotationBody::FullAngle() const {
  const double turns = (FStartAngle - FEndAngle) / Pi;
  return std::fabs(turns - std::nearbyint(turns)) < 0.001;
}

void TRotationBody::Build() {
  ClearTriLists();
  ClearTrajectory();
  FTrajectoryClosed = FullAngle();
  // Gives 36 steps of 10 degrees, hence 37 sections, the last one on top of the first. With every
  // = 6 a section is marked as an edge each 60 degrees.
  const int k = std::max(5, static_cast<int>(std::lround(2 * Pi / (Pi / 18))));
  const double step = 2 * Pi / k;
  const int every = std::max(1, k / 6);
  for (int i = 0; i <= k; ++i) {
    const double t = i * step;
    const TVector3d d{-std::sin(t), std::cos(t), 0};
    // All sections stay at the origin and only their direction turns, so contour x becomes the
    // distance from the z axis and contour y the height.
    FTrajectory.Add(TVector3d{0, 0, 0});
    FTrajectoryScale.Add(Vec2f(1, 1));
    FTrajectoryNormalsPrev.Add(d);
    FTrajectoryNormalsNext.Add(d);
    FTrajectoryDirections.Add(d);
    FTrajectoryEdge.push_back(i % every == 0);
    FTrajectoryUp.Add(TVector3d{0, 0, 1});
  }
  TTrajectoryBody::Build();
  Edges()->AddPoint(TVector3d{0, 0, 0});
}

// ---------------------------------------------------------------------------
// T2DRotationBody

T2DRotationBody::T2DRotationBody(const TObject3DInit& init)
    : TRotationBody(init), FContour2D(std::make_unique<T2DElemList>()) {}

T2DRotationBody::~T2DRotationBody() = default;

void T2DRotationBody::Build() {
  if (FContour2D->Count() > 0) {
    T2DElemList copy;
    // The search runs on a copy so that the stored contour survives; the loop tries again until a
    // contour is found or the copy is used up.
    copy.Assign(*FContour2D);
    T2DElemList chain;
    bool found = false;
    while (!found && copy.Count() > 0) {
      chain.Clear();
      found = copy.FindContour(chain, true);
    }
    if (!found) return;
    // The direction must be settled before MakeContour, whose normals depend on it.
    if (!chain.IsClockOtherWise()) chain.InvertDirection();
    MakeContour(chain);
  }
  TRotationBody::Build();
}

namespace {

// Collects the segments of drawn 2D elements as pairs of points in z = 0.
class TSegmentCollector : public T2DDrawTarget {
public:
  TVectorList Lines;
  void Begin(TPrimitive mode) override {
    FMode = mode;
    FCount = 0;
  }
  void Vertex(const T2DPoint& p) override {
    const TVector3d v{p.x, p.y, 0};
    // Each vertex after the first closes a segment with the one before, so a strip of 3 points
    // gives 2 segments, stored as 4 points. Begin resets the count, which keeps separate strips
    // from being joined.
    if (FMode == TPrimitive::LineStrip && FCount > 0) {
      Lines.Add(FLast);
      Lines.Add(v);
    } else if (FMode == TPrimitive::Lines) {
      Lines.Add(v);
    }
    FLast = v;
    ++FCount;
  }
  void End() override {}

private:
  TPrimitive FMode = TPrimitive::Lines;
  int FCount = 0;
  TVector3d FLast;
};

} // namespace

void T2DRotationBody::DoDraw(TRenderer* rd) {
  TRotationBody::DoDraw(rd);
  if (Owner() && Owner()->ObjFlags().Contains(o3fStruct)) return;
  if (rd->Mode() != rmLines) return;
  // The profile is drawn in the plane through the z axis that is turned to the viewer, so only the
  // horizontal part of the view direction counts. Looking straight along the axis leaves no such
  // direction and nothing is drawn.
  TVector3d dir = NGlobalToObject(rd->ViewDir());
  dir.z = 0;
  if (dir.Length() < 0.001) return;
  TSegmentCollector profile;
  FContour2D->Draw(profile, ObjectAccuracy());
  const TMatrix4 plane = AffineMatrixInvert(CreateLookAtMatrix(TVector3d{0, 0, 0}, dir, TVector3d{0, 0, 1}));
  rd->PushMatrix(plane);
  // Each push comes before its try, so a handler pops only a matrix that was really pushed. Both
  // levels pop and rethrow, which keeps the renderer's stack balanced when drawing fails.
  try {
    rd->DrawLines(profile.Lines);
    // Mirrored in x, the same profile gives the outline on the other side of the axis.
    rd->PushMatrix(CreateScaleMatrix(-1, 1, 1));
    try {
      rd->DrawLines(profile.Lines);
    } catch (...) {
      rd->PopMatrix();
      throw;
    }
    rd->PopMatrix();
  } catch (...) {
    rd->PopMatrix();
    throw;
  }
  rd->PopMatrix();
}

void T2DRotationBody::SaveToXml(TXmlNode node) const {
  TRotationBody::SaveToXml(node);
  SaveContourToXml(node.NodeNew("Contour"), *FContour2D);
}

void T2DRotationBody::LoadFromXml(TXmlNode node) {
  TRotationBody::LoadFromXml(node);
  // Cleared before the lookup, so data without this node gives an empty contour.
  FContour2D->Clear();
  if (TXmlNode n = node.NodeByName("Contour")) LoadContourFromXml(n, *FContour2D, true);
}

void T2DRotationBody::SaveToXBS(TXBSNode* node) const {
  TRotationBody::SaveToXBS(node);
  SaveContourToXBS(*node->NodeNew("Contour"), *FContour2D);
}

void T2DRotationBody::LoadFromXBS(TXBSNode* node) {
  TRotationBody::LoadFromXBS(node);
  FContour2D->Clear();
  if (const TXBSNode* n = node->FindNode("Contour")) LoadContourFromXBS(n, *FContour2D, true);
}

// ---------------------------------------------------------------------------
// T2DTrajectoryBody

T2DTrajectoryBody::T2DTrajectoryBody(const TObject3DInit& init)
    : TTrajectoryBody(init), FTrajectory2D(std::make_unique<T2DElemList>()),
      FContour2D(std::make_unique<T2DElemList>()) {}

T2DTrajectoryBody::~T2DTrajectoryBody() = default;

namespace {

// The ends of a line or an arc.
T2DPoint& Start(T2DElement* e) {
  // Returns a reference so that Reverse can swap the ends in place. The element must be a line or
  // an arc; anything else would be taken for an arc.
  return e->IsLine() ? e->AsLine().Pos1 : e->AsArc().Pos1;
}
T2DPoint& End(T2DElement* e) {
  return e->IsLine() ? e->AsLine().Pos2 : e->AsArc().Pos2;
}
void Reverse(T2DElement* e) {
  std::swap(Start(e), End(e));
  // Swapping the ends alone would describe the remaining part of the circle, so the direction is
  // inverted too.
  if (e->IsArc()) e->AsArc().InvertDir();
}

} // namespace

// Takes elements out of list and joins them end to end into one chain, returned to the caller, or
// null when none is left. With closed set, chains that do not close are dropped and the search
// goes on with the rest. Since list is used up, callers pass a copy.
std::unique_ptr<T2DElemList> T2DTrajectoryBody::ExtractChain(T2DElemList& list, bool closed) {
  while (list.Count() > 0) {
    auto chain = std::make_unique<T2DElemList>();
    T2DElement* head = list.Extract(0);
    chain->Add(head);
    if (head->IsCircle()) return chain;
    if (head->IsLine() || head->IsArc()) {
      const T2DPoint start0 = Start(head);
      T2DPoint start = start0, end = End(head);
      auto findJoint = [&](const T2DPoint& p, bool& byEnd) -> int {
        for (int i = 0; i < list.Count(); ++i) {
          T2DElement* e = list.Objects(i);
          if (!e->IsLine() && !e->IsArc()) continue;
          if (SamePoint2D(Start(e), p)) {
            byEnd = false;
            return i;
          }
          if (SamePoint2D(End(e), p)) {
            byEnd = true;
            return i;
          }
        }
        return -1;
      };
      for (;;) {
        // A single element is never taken for a finished loop; at least two are needed.
        if (chain->Count() > 1 && SamePoint2D(start, end)) break;
        bool byEnd = false;
        const int i = findJoint(end, byEnd);
        if (i < 0) break;
        T2DElement* e = list.Extract(i);
        // An element that touches with its end is turned round to keep the chain running one way:
        // after (0,0)-(1,0), the line (1,1)-(1,0) becomes (1,0)-(1,1).
        if (byEnd) Reverse(e);
        chain->Add(e);
        end = End(e);
      }
      // The head may lie in the middle of an open path, so the chain is also extended backwards
      // from its start. Here the test is the opposite one: an element touching with its start must
      // be reversed.
      if (!closed && !SamePoint2D(start, end)) {
        for (;;) {
          bool byEnd = false;
          const int i = findJoint(start, byEnd);
          if (i < 0) break;
          T2DElement* e = list.Extract(i);
          if (!byEnd) Reverse(e);
          chain->Insert(0, e);
          start = Start(e);
          if (SamePoint2D(start, end)) break;
        }
      }
      if (!closed || (chain->Count() > 1 && SamePoint2D(start, end))) return chain;
    } else if (!closed) {
      return chain;
    }
  }
  return nullptr;
}

void T2DTrajectoryBody::Build() {
  ClearTriLists();
  if (FContour2D->Count() == 0 || FTrajectory2D->Count() == 0) return;
  T2DElemList sectionCopy;
  for (const T2DElement* e : *FContour2D)
    sectionCopy.AddCopy(*e);
  std::unique_ptr<T2DElemList> section = ExtractChain(sectionCopy, true);
  if (!section) return;
  // Turned one way for the same reason as in the rotation body: the side normals follow the
  // contour's direction.
  if (!section->IsClockOtherWise()) section->InvertDirection();
  T2DPoint smin, smax;
  section->Gabarits(smin, smax);
  MakeContour(*section);

  T2DElemList pathCopy;
  for (const T2DElement* e : *FTrajectory2D)
    pathCopy.AddCopy(*e);
  // Each connected path becomes its own sweep with the same section, which is made only once
  // because MakeTrajectory replaces just the trajectory arrays. The triangle lists were cleared
  // before the loop, so the sweeps add up.
  while (std::unique_ptr<T2DElemList> chain = ExtractChain(pathCopy, false)) {
    // The largest x of the section serves as its sideways reach beyond the path.
    MakeTrajectory(*chain, smax.x);
    chain.reset();
    TTrajectoryBody::Build();
  }
}

void T2DTrajectoryBody::SaveToXml(TXmlNode node) const {
  TTrajectoryBody::SaveToXml(node);
  SaveContourToXml(node.NodeNew("Trajectory"), *FTrajectory2D);
  SaveContourToXml(node.NodeNew("Contour"), *FContour2D);
}

void T2DTrajectoryBody::LoadFromXml(TXmlNode node) {
  TTrajectoryBody::LoadFromXml(node);
  FTrajectory2D->Clear();
  FContour2D->Clear();
  if (TXmlNode n = node.NodeByName("Trajectory")) LoadContourFromXml(n, *FTrajectory2D, true);
  if (TXmlNode n = node.NodeByName("Contour")) LoadContourFromXml(n, *FContour2D, true);
}

void T2DTrajectoryBody::SaveToXBS(TXBSNode* node) const {
  TTrajectoryBody::SaveToXBS(node);
  SaveContourToXBS(*node->NodeNew("Trajectory"), *FTrajectory2D);
  SaveContourToXBS(*node->NodeNew("Contour"), *FContour2D);
}

void T2DTrajectoryBody::LoadFromXBS(TXBSNode* node) {
  TTrajectoryBody::LoadFromXBS(node);
  FTrajectory2D->Clear();
  FContour2D->Clear();
  if (const TXBSNode* n = node->FindNode("Trajectory")) LoadContourFromXBS(n, *FTrajectory2D, true);
  if (const TXBSNode* n = node->FindNode("Contour")) LoadContourFromXBS(n, *FContour2D, true);
}

// ---------------------------------------------------------------------------
// TSphere3D

void TSphere3D::Build() {
  ClearContour();
  const int k = std::max(5, static_cast<int>(std::lround(Pi / (Pi / 18))));
  // The half circle runs clockwise from the bottom over negative x to the top in 18 steps of 10
  // degrees. With radius 2 it passes (0, -2), (-2, 0) at i = 9 and (0, 2) at i = 18.
  const double step = -Pi / k;
  const int every = std::max(1, k / 4);
  double t = -Pi / 2;
  for (int i = 0; i <= k; ++i) {
    const float c = static_cast<float>(std::cos(t)), s = static_cast<float>(std::sin(t));
    const TVector2f p{static_cast<float>(c * FRadius), static_cast<float>(s * FRadius)};
    // The unit vector from the centre is the normal on both sides of the point, so the sphere
    // shades smoothly; every fourth point is marked for an edge circle.
    AddContourPoint(p, TVector2f{c, s}, i % every == 0, TVector2f{c, s});
    t += step;
  }
  TRotationBody::Build();
}

void TSphere3D::SaveToXml(TXmlNode node) const {
  TRotationBody::SaveToXml(node);
  node.WriteFloat("Radius", FRadius, 0);
}

void TSphere3D::LoadFromXml(TXmlNode node) {
  TRotationBody::LoadFromXml(node);
  FRadius = node.ReadFloat("Radius", 0);
}

void TSphere3D::SaveToXBS(TXBSNode* node) const {
  TRotationBody::SaveToXBS(node);
  node->WriteFloat("Radius", FRadius);
}

void TSphere3D::LoadFromXBS(TXBSNode* node) {
  TRotationBody::LoadFromXBS(node);
  FRadius = node->ReadFloat("Radius", 0);
}

// ---------------------------------------------------------------------------
// Texture rectangles

void TTrajectorySide::GetTextureRect(double& dx, double& dy, double& sx, double& sy) const {
  const auto* body = dynamic_cast<const TTrajectoryBody*>(Owner());
  if (!body) return TTriangleList::GetTextureRect(dx, dy, sx, sy);
  dx = 0;
  dy = 0;
  // Texture coordinates of the side are distances along contour and path, so the rectangle starts
  // at 0 and spans the two full lengths.
  sx = body->ContourLength();
  sy = body->TrajectoryLength();
}

void TTrajectoryPlug::GetTextureRect(double& dx, double& dy, double& sx, double& sy) const {
  const auto* body = dynamic_cast<const TTrajectoryBody*>(Owner());
  if (!body) return TGLUTriangulator::GetTextureRect(dx, dy, sx, sy);
  if (FType == tplBegin) {
    // The first plug faces backwards, so its rectangle is mirrored in x. A contour from x = 2 to 5
    // gives dx = 1 and sx = -3 here, against dx = -2 and sx = 3 for the last plug.
    dx = body->ContourSizeX() - body->ContourPosX();
    dy = -body->ContourPosY();
    sx = -body->ContourSizeX();
    sy = body->ContourSizeY();
  } else {
    dx = -body->ContourPosX();
    dy = -body->ContourPosY();
    sx = body->ContourSizeX();
    sy = body->ContourSizeY();
  }
}

} // namespace orv
