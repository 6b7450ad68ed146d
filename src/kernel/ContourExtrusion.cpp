/*
 * Turns a planar contour into a closed triangle mesh with edges, then trims the result with planes
 * if there are some. The contour is put in order first; one side list per element then builds a
 * wall and hands back outline points, from which the bottom face is tessellated and the top face
 * copied. Side lists write to their owner's edge list and advance a texture coordinate shared
 * along the contour, so they have to be attached to the body first and built in contour order.
 * Clipping works on the finished mesh and therefore comes last. Silhouette lines of arcs and
 * circles depend on the view, so they are kept as dynamic edges and redone when the Z order is
 * updated.
 */
#include "kernel/ContourExtrusion.h"

#include <cmath>
#include <numbers>

#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry2DIO.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Renderer.h"

namespace orv {

// The parent links are what InheritsFrom relies on: ExtrusionTextureMatrix tests against
// TExtrusionBody::ClassInfo, so a wrong parent here would silently change texturing.
const TObject3DClass TCustomExtrusionBody::ClassInfo{"TCustomExtrusionBody", &TSolidBody::ClassInfo,
                                                     &TObject3DClass::New<TCustomExtrusionBody>};
const TObject3DClass TExtrusionBody::ClassInfo{"TExtrusionBody", &TCustomExtrusionBody::ClassInfo,
                                               &TObject3DClass::New<TExtrusionBody>};

namespace {

constexpr double MinSideLength = 0.001;

TVector3d At(const T2DPoint& p, double z) {
  return {p.x, p.y, z};
}

TVector2f Tex(double u, double v) {
  return {static_cast<float>(u), static_cast<float>(v)};
}

bool IsOwnedByCSG(const TObject3D* obj) {
  return obj->Owner() && obj->Owner()->ObjFlags().Contains(o3fStruct);
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomExtrusionBody

TCustomExtrusionBody::TCustomExtrusionBody(const TObject3DInit& init)
    : TSolidBody(init), FContour(std::make_unique<T2DElemList>()) {}

TCustomExtrusionBody::~TCustomExtrusionBody() = default;

// Null is swapped for a new list because Build, ContourSize and the save methods dereference the
// contour without a check. The mesh stays as it was until the next Build.
void TCustomExtrusionBody::SetContour(std::unique_ptr<T2DElemList> value) {
  FContour = value ? std::move(value) : std::make_unique<T2DElemList>();
}

void TCustomExtrusionBody::Build() {
  TUpdateBracket bracket(this);
  ClearTriLists();
  TContoursList contours;
  contours.AddAndOrder(*FContour);
  // Sorted levels let the wall code keep one winding for both signs of thickness: with -5 the
  // walls still run upwards, from -5 to 0.
  const double lowZ = LowZ(), highZ = HighZ();
  FHasArcsOrCircles = false;

  std::vector<std::unique_ptr<TVectorList>> outlines;
  for (int i = 0; i < contours.Count(); ++i) {
    const TOrderedContour& contour = contours.Contour(i);
    outlines.push_back(std::make_unique<TVectorList>());
    // Starts again at 0 for each closed contour and is passed by reference, so every side
    // continues where the previous one stopped.
    double texCoord = 0;
    for (const T2DElement* elem : contour) {
      // The list joins the body before it is built, since its Build reaches the edge list and the
      // accuracy through Owner().
      auto* side = static_cast<TExtrusionSide*>(AddTriList(std::make_unique<TExtrusionSide>(Material())));
      // Ellipses do not set the flag, as DrawGuides has no outline for them.
      if (elem->IsArc() || elem->IsCircle()) FHasArcsOrCircles = true;
      side->Build(*elem, lowZ, highZ, texCoord, outlines.back().get());
    }
  }

  auto* bottom = static_cast<TExtrusionFace*>(AddTriList(std::make_unique<TExtrusionFace>(Material())));
  std::vector<const TVectorList*> faceContours;
  for (const auto& outline : outlines)
    faceContours.push_back(outline.get());
  // The outline points already lie at lowZ, so the tessellated face needs no shift. Holes are
  // passed as further contours beside the outer ones.
  bottom->Triangulate(faceContours, TVector3d{0, 0, -1});
  // faceContours still holds raw pointers to these lists and must not be read from here on.
  outlines.clear();

  auto* top = static_cast<TExtrusionFace*>(AddTriList(std::make_unique<TExtrusionFace>(Material())));
  top->Assign(*bottom);
  for (int32_t i = 0; i < top->Count(); ++i) {
    T3DTriangle* tri = top->EditTriangle(i);
    // Reversing the vertex order turns the copied face over; without it the winding would
    // contradict the +Z normal set below.
    tri->SwapVertices();
    tri->Vertex1.z = highZ;
    tri->Vertex2.z = highZ;
    tri->Vertex3.z = highZ;
    tri->ApplyNormal(TVector3d{0, 0, 1});
  }
  SizeChanged();
  CalcTextureMatrices();
  bracket.Close();
  // In TExtrusionBody::Build this point is reached before the clip planes have cut the mesh.
  if (Model()) Model()->ProgressiveUpdate();
}

// Old silhouettes are cleared before new ones are added, otherwise lines from earlier views would
// pile up. The levels go in as 0 and FThickness, unsorted, which is harmless because they merely
// mark the two ends of a vertical line.
void TCustomExtrusionBody::UpdateZOrder(const TMatrix4& mt) {
  TSolidBody::UpdateZOrder(mt);
  if (!FHasArcsOrCircles) return;
  if (EdgeList()) Edges()->ClearDynamicEdges();
  if (DS() && DS()->Render()) DrawGuides(DS()->Render(), *FContour, this, 0, FThickness);
}

void TCustomExtrusionBody::DoDraw(TRenderer* rd) {
  TSolidBody::DoDraw(rd);
  if (rd->Mode() == rmLines && rd->Rendering() && FHasArcsOrCircles && !IsOwnedByCSG(this) && EdgeList())
    EdgeList()->DrawDynamicLines(rd);
}

// Finds the points where the view touches a curve and raises a vertical line at each. The view
// data is worked out once, at the first arc or circle, so a contour of straight lines costs
// nothing. Everything is computed in the object's own XY plane, hence the conversion of the eye or
// view direction from global coordinates.
void TCustomExtrusionBody::DrawGuides(TRenderer* rd, const T2DElemList& contour, TObject3D* obj, double lowZ,
                                      double highZ) {
  bool prepared = false;
  bool perspective = false;
  T2DPoint eye, w;
  for (const T2DElement* elem : contour) {
    if (!elem->IsArc() && !elem->IsCircle()) continue;
    if (!prepared) {
      const TCamera3D* camera = rd->DS() ? rd->DS()->Camera() : nullptr;
      perspective = camera && camera->Perspective();
      if (perspective) {
        eye = T2DPoint::Create(obj->GlobalToObject(rd->ViewPos()));
      } else {
        const TVector3d v = obj->NGlobalToObject(rd->ViewDir());
        // Perpendicular to the view direction within the XY plane. For a view along (0, 1, 0) it
        // is (1, 0), so a circle of radius 2 around (5, 0) gets its lines at x = 7 and x = 3.
        w = {v.y, -v.x};
        const double len = w.Length();
        // Looking along the extrusion axis: no outline; try again on the
        // next element.
        if (len < 1e-12) continue;
        w = w / len;
      }
      prepared = true;
    }
    std::vector<T2DPoint> points;
    if (elem->IsCircle()) {
      const T2DCircle& c = elem->AsCircle();
      const double r = c.CirRadius;
      if (perspective) {
        const double d = Distance2D(eye, c.Center);
        // From inside the circle there is no tangent, and acos would get an argument above 1. The
        // second test keeps a zero radius with the eye at the centre from dividing 0 by 0.
        if (d >= r && d > 0) {
          // The centre, the eye and a tangent point form a right triangle, so acos(r / d) is the
          // angle at the centre. With r = 1 and d = 2 the tangent points lie 60 degrees to either
          // side of the direction to the eye.
          const double a = std::acos(r / d), b = DirectionAngle2D(c.Center, eye);
          points.push_back(PointOnCircle2D(c.Center, r, b + a));
          points.push_back(PointOnCircle2D(c.Center, r, b - a));
        }
      } else {
        points.push_back(c.Center + w * r);
        points.push_back(c.Center - w * r);
      }
    } else {
      const T2DArc& arc = elem->AsArc();
      const double r = arc.ArcRadius();
      if (perspective) {
        const double d = Distance2D(eye, arc.Center);
        if (d >= r && d > 0) {
          const double a = std::acos(r / d), b = DirectionAngle2D(arc.Center, eye);
          // A tangent point counts only if the arc covers its angle, so an arc yields zero, one or
          // two lines.
          for (double t : {b + a, b - a})
            if (arc.AngleOnArc(t)) points.push_back(PointOnCircle2D(arc.Center, r + 0.001, t));
        }
      } else {
        for (const T2DPoint& p : {arc.Center + w * r, arc.Center - w * r})
          if (arc.PointOnCircleOnArc(p)) points.push_back(p);
      }
    }
    for (const T2DPoint& p : points)
      obj->Edges()->AddLine(At(p, lowZ), At(p, highZ))->SetDynamicEdge(true);
  }
}

// Works from the contour and the thickness, not from the triangles. Clip planes are therefore
// ignored, and the box can be larger than the clipped body.
bool TCustomExtrusionBody::CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  if (!FContour || FContour->Count() == 0) return CalculateGabarits(min, max, mt);
  T2DPoint cmin, cmax;
  FContour->Gabarits(cmin, cmax);
  min = {cmin.x, cmin.y, LowZ()};
  max = {cmax.x, cmax.y, HighZ()};
  TransformGabarits(min, max, mt);
  return true;
}

void TCustomExtrusionBody::ContourSize(double& width, double& height) const {
  T2DPoint cmin, cmax;
  FContour->Gabarits(cmin, cmax);
  width = cmax.x - cmin.x;
  height = cmax.y - cmin.y;
}

// ---------------------------------------------------------------------------
// TExtrusionSide

void TExtrusionSide::Build(const T2DElement& elem, double lowZ, double highZ, double& texCoord, TVectorList* vertices) {
  // Element types not listed add no triangles and leave texCoord and the outline untouched.
  switch (elem.ElType()) {
  case T2DElementType::etLine: BuildLine(elem.AsLine(), lowZ, highZ, texCoord, vertices); break;
  case T2DElementType::etArc:
  case T2DElementType::etCircle:
  case T2DElementType::etEllipse: BuildCurve(elem, lowZ, highZ, texCoord, vertices); break;
  default: break;
  }
}

void TExtrusionSide::BuildLine(const T2DLine& line, double lowZ, double highZ, double& texCoord,
                               TVectorList* vertices) {
  const double len = Distance2D(line.Pos1, line.Pos2);
  // Guards the division by len below. The skipped line adds no outline point either; its
  // neighbour's start point, less than 0.001 away, stands in for it.
  if (len < MinSideLength) return;
  // The line's direction turned clockwise by 90 degrees. From (0, 0) to (4, 0) this gives (0, -1),
  // which points out of a counter-clockwise contour. Holes run clockwise, so the same formula
  // points into the hole, again away from the material.
  const TVector3d n{(line.Pos2.y - line.Pos1.y) / len, (line.Pos1.x - line.Pos2.x) / len, 0};
  const TVector3d a = At(line.Pos1, lowZ), b = At(line.Pos2, lowZ), c = At(line.Pos1, highZ), d = At(line.Pos2, highZ);
  const double u0 = texCoord, u1 = u0 + len;
  SetCapacity(Count() + 2);

  // The wall is split along the diagonal from a to d. Edge flags are set on the four outer sides
  // but not on that diagonal, which is no real edge of the body.
  T3DTriangle* t1 = Add();
  t1->Vertex1 = a;
  t1->Vertex2 = d;
  t1->Vertex3 = c;
  t1->TexCoord1 = Tex(u0, lowZ);
  t1->TexCoord2 = Tex(u1, highZ);
  t1->TexCoord3 = Tex(u0, highZ);
  t1->Edge23 = true;
  t1->Edge31 = true;
  t1->ApplyNormal(n);

  T3DTriangle* t2 = Add();
  t2->Vertex1 = a;
  t2->Vertex2 = b;
  t2->Vertex3 = d;
  t2->TexCoord1 = Tex(u0, lowZ);
  t2->TexCoord2 = Tex(u1, lowZ);
  t2->TexCoord3 = Tex(u1, highZ);
  t2->Edge12 = true;
  t2->Edge23 = true;
  t2->ApplyNormal(n);

  // The end point is left out because the next element contributes it as its own start; adding it
  // here would double it in the outline.
  if (vertices) vertices->Add(a);
  texCoord = u1;
  T3DEdgeList* edges = Owner()->Edges();
  edges->AddLine(a, c);
  edges->AddLine(b, d);
  edges->AddLine(a, b);
  edges->AddLine(c, d);
}

// Samples the curve at n + 1 parameter values and joins neighbouring samples by two triangles. The
// branches differ in how they set the step, the direction and the edge objects; the loop after
// them is common to arcs, circles and ellipses.
void TExtrusionSide::BuildCurve(const T2DElement& elem, double lowZ, double highZ, double& texCoord,
                                TVectorList* vertices) {
  const double accuracy = Owner()->ObjectAccuracy();
  const bool isArc = elem.IsArc(), isEllipse = elem.IsEllipse();
  T3DEdgeList* edges = Owner()->Edges();
  int n = 0;
  double step = 0, start = 0, texStep = 0;
  bool inward = false;
  T2DPoint center;
  double radius = 0;
  // Ellipse placement and half axes.
  double ea = 0, eb = 0, cosRot = 1, sinRot = 0;
  T3DEdge* lower = nullptr;
  T3DEdge* upper = nullptr;

  if (isArc) {
    const T2DArc& arc = elem.AsArc();
    radius = arc.ArcRadius();
    center = arc.Center;
    n = CalcArcSegments(5, 100, accuracy, radius, arc.ArcAngle());
    step = arc.ArcAngle() / n;
    // The direction flags have opposite senses: ArcDir true runs counter-clockwise, whereas Dir
    // true on a circle or ellipse runs clockwise. Clockwise curves bound holes or notches, so
    // their normals are turned towards the centre.
    if (!arc.ArcDir) step = -step;
    start = arc.Pos1Angle();
    inward = !arc.ArcDir;
    const TVector3d normal{0, 0, arc.ArcDir ? -1.0 : 1.0};
    // With a thickness of 0 both levels are equal. The extra test on lower then sends the second
    // edge to upper, which would otherwise stay null and be dereferenced further down.
    for (double z : {lowZ, highZ}) {
      T3DArcEdge* e = edges->AddArc();
      e->SetCenter(At(center, z));
      e->SetRadius(radius);
      e->SetNormal(normal);
      (z == lowZ && !lower ? lower : upper) = e;
    }
  } else if (elem.IsCircle()) {
    const T2DCircle& circle = elem.AsCircle();
    radius = circle.CirRadius;
    center = circle.Center;
    n = CalcArcSegments(3, 100, accuracy, radius, 2 * std::numbers::pi);
    step = 2 * std::numbers::pi / n;
    if (circle.Dir) step = -step;
    inward = circle.Dir;
    for (double z : {lowZ, highZ}) {
      T3DCircleEdge* e = edges->AddCircle();
      e->SetCenter(At(center, z));
      e->SetRadius(radius);
      e->SetNormal(TVector3d{0, 0, 1});
      (z == lowZ && !lower ? lower : upper) = e;
    }
  } else {
    const T2DEllipse& ellipse = elem.AsEllipse();
    ea = ellipse.MajorRadius;
    eb = ellipse.MinorRadius;
    center = ellipse.Center;
    cosRot = std::cos(ellipse.MajorAxisAngle);
    sinRot = std::sin(ellipse.MajorAxisAngle);
    n = CalcArcSegments(3, 100, accuracy, ea, 2 * std::numbers::pi);
    step = 2 * std::numbers::pi / n;
    if (ellipse.Dir) step = -step;
    inward = ellipse.Dir;
    lower = edges->AddSpline();
    upper = edges->AddSpline();
  }
  // Length of u per segment, equal for all segments. A circle of radius 10 with n = 20 advances
  // about 3.14 each time and 62.8 in total. An ellipse uses the mean of its half axes, 4 for half
  // axes of 6 and 2, so its u only approximates the true length.
  texStep = isEllipse ? std::fabs((ea + eb) / 2 * step) : std::fabs(step * radius);

  auto pointAt = [&](double t, TVector3d& normal) -> T2DPoint {
    const double c = std::cos(t), s = std::sin(t);
    if (!isEllipse) {
      normal = {c, s, 0};
      if (inward) normal = -normal;
      return {center.x + radius * c, center.y + radius * s};
    }
    const double x = ea * c, y = eb * s;
    double nx = eb * eb * c, ny = ea * ea * s;
    const double rx = nx * cosRot - ny * sinRot, ry = nx * sinRot + ny * cosRot;
    normal = {rx, ry, 0};
    const double len = normal.Length();
    if (len > 0) normal = normal / len;
    if (inward) normal = -normal;
    // Rotates the point from the ellipse's own axes and then moves it to the centre. With a major
    // axis angle of 90 degrees and ea = 6, the parameter 0 lands 6 above the centre.
    return {center.x + x * cosRot - y * sinRot, center.y + x * sinRot + y * cosRot};
  };

  lower->VertList().SetCapacity(lower->Count() + n + 1);
  upper->VertList().SetCapacity(upper->Count() + n + 1);
  SetCapacity(Count() + 2 * (n + 1));
  T2DPoint q;
  TVector3d nq;
  // The pass for i = 0 just stores the first point and normal; triangles begin at i = 1. The loop
  // includes n so that the last segment reaches the arc's end or closes the full curve.
  for (int i = 0; i <= n; ++i) {
    TVector3d np;
    const T2DPoint p = pointAt(start + i * step, np);
    lower->AddVertex(At(p, lowZ));
    upper->AddVertex(At(p, highZ));
    if (i > 0) {
      const double u = texCoord, u2 = u + texStep;
      // The triangles get the averaged direction as their face normal, while the vertices keep the
      // normals of their own samples for smooth shading across segments.
      TVector3d face = nq + np;
      face.Normalize();
      T3DTriangle* ta = Add();
      ta->Vertex1 = At(q, lowZ);
      ta->Vertex2 = At(p, highZ);
      ta->Vertex3 = At(q, highZ);
      ta->Normal1 = nq;
      ta->Normal2 = np;
      ta->Normal3 = nq;
      ta->TexCoord1 = Tex(u, lowZ);
      ta->TexCoord2 = Tex(u2, highZ);
      ta->TexCoord3 = Tex(u, highZ);
      ta->Edge23 = true;
      // Vertical sides are marked as edges just at the two ends of an arc. Joints between segments
      // stay unmarked, and a full circle or ellipse has no vertical edge at all.
      ta->Edge31 = isArc && i == 1;
      ta->Normal = face;

      T3DTriangle* tb = Add();
      tb->Vertex1 = At(q, lowZ);
      tb->Vertex2 = At(p, lowZ);
      tb->Vertex3 = At(p, highZ);
      tb->Normal1 = nq;
      tb->Normal2 = np;
      tb->Normal3 = np;
      tb->TexCoord1 = Tex(u, lowZ);
      tb->TexCoord2 = Tex(u2, lowZ);
      tb->TexCoord3 = Tex(u2, highZ);
      tb->Edge12 = true;
      tb->Edge23 = isArc && i == n;
      tb->Normal = face;
      texCoord = u2;
    }
    // The last sample is skipped: on an arc it is the next element's start, on a closed curve it
    // repeats the first point.
    if (i < n && vertices) vertices->Add(At(p, lowZ));
    q = p;
    nq = np;
  }
  if (isArc) {
    const T2DArc& arc = elem.AsArc();
    // Only the start gets a vertical line; the line or arc that follows adds the one at this arc's
    // end.
    edges->AddLine(At(arc.Pos1, lowZ), At(arc.Pos1, highZ));
  } else if (isEllipse) {
    edges->AddPoint(At(center, lowZ));
    edges->AddPoint(At(center, highZ));
  }
}

namespace {

// The texture matrix of the extrusion lists; sx, sy give the stretched
// texture's extent.
void ExtrusionTextureMatrix(TTriangleList& list, double stretchX, double stretchY) {
  // Done before the early returns, so a list without a material, or with an owner that is no
  // TExtrusionBody, ends up with the identity matrix.
  list.TextureMatrix().LoadIdentity();
  TMaterial* mt = list.Material();
  if (!mt) return;
  double angle = static_cast<float>(mt->Angle() * static_cast<float>(std::numbers::pi / 180));
  if (!list.Owner() || !list.Owner()->InheritsFrom(&TExtrusionBody::ClassInfo)) return;
  double sx, sy;
  if (mt->Stretch()) {
    sx = stretchX;
    sy = stretchY;
    // Stretching works with quarter turns, so the angle is rounded to the nearest one. 80 degrees
    // becomes 90, an odd quarter turn, and the extents swap; 170 becomes 180, a half turn, and
    // they stay.
    const double quarter = std::numbers::pi / 2;
    angle = std::nearbyint(angle / quarter) * quarter;
    const double turns = angle / std::numbers::pi;
    if (std::fabs(turns - std::nearbyint(turns)) > 0.01) std::swap(sx, sy);
  } else {
    sx = mt->TexSX();
    sy = mt->TexSY();
  }
  // Extents become scale factors: 50 units give 0.02, so a coordinate of 50 maps to 1. Extents
  // close to zero fall back to 1 instead of dividing by zero.
  sx = std::fabs(sx) < 0.001 ? 1 : 1 / sx;
  sy = std::fabs(sy) < 0.001 ? 1 : 1 / sy;
  if (mt->Retry()) {
    sx /= 2;
    sy /= 2;
  }
  // Scale, shift and rotation do not commute, so their order must be kept. The material's offset
  // is left out when stretching.
  list.TextureMatrix().Scale(sx, -sy, 1);
  if (!mt->Stretch()) list.TextureMatrix().Translate(mt->TexDX(), mt->TexDY(), 0);
  list.TextureMatrix().RotateZ(angle);
}

} // namespace

// When stretched, the texture spans half the contour's total length in u and the thickness in v.
// The thickness keeps its sign here, so a negative one flips the v scale.
void TExtrusionSide::UpdateTextureMatrix() {
  double sx = 1, sy = 1;
  if (auto* body = dynamic_cast<const TCustomExtrusionBody*>(Owner())) {
    sx = body->Contour()->ObjLength() / 2;
    sy = body->Thickness();
  }
  ExtrusionTextureMatrix(*this, sx, sy);
}

// Stretches over the contour's bounding box, matching faces that lie in the XY plane.
void TExtrusionFace::UpdateTextureMatrix() {
  double sx = 1, sy = 1;
  if (auto* body = dynamic_cast<const TCustomExtrusionBody*>(Owner())) body->ContourSize(sx, sy);
  ExtrusionTextureMatrix(*this, sx, sy);
}

// ---------------------------------------------------------------------------
// TExtrusionBody

void TExtrusionBody::Build() {
  TCustomExtrusionBody::Build();
  if (FClipPlanes.Count() == 0) return;
  BuildClipPlanes();
}

// Expects the mesh from the contour build. The planes act one after another, each on what the
// earlier ones have left, and one temporary solid is refilled as the cutting tool every time.
void TExtrusionBody::BuildClipPlanes() {
  TUpdateBracket bracket(this);
  for (int32_t i = 0; i < TriListsCount(); ++i)
    TriLists(i)->SetAdvBoundary(true);
  // A clipped body shows no outline lines.
  FHasArcsOrCircles = false;
  std::unique_ptr<TSolidBody> tool = TSolidBody::CreateTemp(DS());
  tool->SetMaterial(Material());
  TCSGOperator op;
  // The prism is built in this body's own coordinates, so neither operand needs moving to the
  // global system.
  op.Operand1().SetTransformToGCS(false);
  op.Operand2().SetTransformToGCS(false);
  op.SetProcessEdges(true);
  op.SetCSGFunction(csgfSubstraction);
  for (int32_t i = 0; i < FClipPlanes.Count(); ++i) {
    // After a cut the tool holds the remains of the previous prism, which must go before the next
    // one is built.
    tool->ClearTriLists();
    BuildClipPrism(FClipPlanes.GetItem(i), tool.get());
    // A plane parallel to the axis gives no prism and cuts nothing.
    if (tool->TriCount() == 0) continue;
    // Both meshes have changed since the last Apply, so the operands are loaded afresh.
    op.Operand1().Clear();
    op.Operand2().Clear();
    op.Operand1().AddObject(this);
    op.Operand2().AddObject(tool.get());
    op.Apply();
    // What is left of the prism are the cut faces.
    AssignTriangles(tool.get(), false);
  }
  SizeChanged();
  bracket.Close();
}

void TExtrusionBody::BuildClipPrism(const TPlane& plane, TSolidBody* solid) const {
  if (std::fabs(plane.N.z) < 0.001) return;
  T2DPoint cmin, cmax;
  Contour()->Gabarits(cmin, cmax);
  TVector3d a{cmin.x, cmin.y, 0}, b{cmax.x, cmin.y, 0}, c{cmax.x, cmax.y, 0}, d{cmin.x, cmax.y, 0};
  TVector3d a2, b2, c2, d2;
  const TVector3d up{0, 0, 1};
  // Vertical lines through the four corners of the contour's box meet the plane here; the check on
  // N.z above ensures that they are not parallel to it.
  LinePlaneIntersection(a, up, plane, a2);
  LinePlaneIntersection(b, up, plane, b2);
  LinePlaneIntersection(c, up, plane, c2);
  LinePlaneIntersection(d, up, plane, d2);
  // The prism fills the side to be removed and reaches past the body's far level. With thickness
  // 16 and a plane at z = 4, an upward normal gives a prism from 0 to 4, a downward one from 4 to
  // 16. Using both 0 and the thickness in the limit covers either sign of thickness.
  if (plane.N.z > 0) {
    const double m = std::min({Thickness(), 0.0, a2.z, b2.z, c2.z, d2.z});
    a.z = b.z = c.z = d.z = m;
  } else {
    const double m = std::max({Thickness(), 0.0, a2.z, b2.z, c2.z, d2.z});
    a = a2;
    b = b2;
    c = c2;
    d = d2;
    a2.z = b2.z = c2.z = d2.z = m;
  }
  // Two triangles each for the bottom, the top and the four sides, wound so that TriangleNormal
  // points outwards.
  const TVector3d* corners[12][3] = {{&a, &c, &b},  {&a, &d, &c},   {&a2, &b2, &c2}, {&a2, &c2, &d2},
                                     {&a, &b, &b2}, {&a, &b2, &a2}, {&b, &c, &c2},   {&b, &c2, &b2},
                                     {&c, &d, &d2}, {&c, &d2, &c2}, {&d, &a, &a2},   {&d, &a2, &d2}};
  for (const auto& t : corners) {
    const TVector3d &p1 = *t[0], &p2 = *t[1], &p3 = *t[2];
    // Where the slanted plane meets the flat end at a corner, two corners coincide and the side
    // triangle there has no area.
    if (SameVector(p1, p2) || SameVector(p2, p3) || SameVector(p1, p3)) continue;
    T3DTriangle* tri = solid->AddTriangle();
    tri->Vertex1 = p1;
    tri->Vertex2 = p2;
    tri->Vertex3 = p3;
    tri->TexCoord1 = Tex(p1.x, p1.y);
    tri->TexCoord2 = Tex(p2.x, p2.y);
    tri->TexCoord3 = Tex(p3.x, p3.y);
    tri->ApplyNormal(TriangleNormal(p1, p2, p3));
  }
}

// Lets the cuts at the far end follow a change of thickness. With thickness 16, the plane N = (0,
// 0, -1), d = 10 lies at z = 10; dz = 5 makes d = 15 and moves it to z = 15. Only the stored
// planes change, so the mesh needs a new Build.
void TExtrusionBody::TransformClipPlanes(double dz) {
  const bool positive = Thickness() >= 0;
  for (int32_t i = 0; i < FClipPlanes.Count(); ++i) {
    TPlane plane = FClipPlanes.GetItem(i);
    if ((plane.N.z >= 0) == positive) continue;
    // The plane N·p + d = 0 moved by (0, 0, dz).
    plane.d -= plane.N.z * dz;
    FClipPlanes.SetItem(i, plane);
  }
}

void TExtrusionBody::CalcZLimits(double& zMin, double& zMax) const {
  // The limits start reversed so that the first vertex replaces both. If they are still reversed
  // at the end, there were no triangles.
  zMin = 1e25;
  zMax = -1e25;
  for (int32_t l = 0; l < TriListsCount(); ++l) {
    const TTriangleList* list = TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->Triangles(i);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
        zMin = std::min(zMin, v->z);
        zMax = std::max(zMax, v->z);
      }
    }
  }
  if (zMax < zMin) zMin = zMax = 0;
}

double TExtrusionBody::CalcRealHeight() const {
  double zMin, zMax;
  CalcZLimits(zMin, zMax);
  return zMax - zMin;
}

void TExtrusionBody::SaveToXml(TXmlNode node) const {
  TSolidBody::SaveToXml(node);
  // Written with the reader's default, so that a thickness of 0 survives a
  // file written without default values.
  node.WriteFloat("Thickness", Thickness(), DefaultThickness);
  SaveContourToXml(node.NodeNew("Contour"), *Contour());
  FClipPlanes.SaveToXml(node.NodeNew("ClipPlanes"));
}

// A missing thickness reads as 16, not as the 1 a new body starts with.
void TExtrusionBody::LoadFromXml(TXmlNode node) {
  TSolidBody::LoadFromXml(node);
  SetThickness(node.ReadFloat("Thickness", DefaultThickness));
  // Cleared before the child nodes are looked up, so a node that is absent leaves an empty list
  // instead of the body's earlier contents.
  Contour()->Clear();
  FClipPlanes.Clear();
  if (TXmlNode contour = node.NodeByName("Contour")) LoadContourFromXml(contour, *Contour(), true);
  if (TXmlNode planes = node.NodeByName("ClipPlanes")) FClipPlanes.LoadFromXml(planes);
}

void TExtrusionBody::SaveToXBS(TXBSNode* node) const {
  TSolidBody::SaveToXBS(node);
  node->WriteFloat("Thickness", Thickness());
  SaveContourToXBS(*node->NodeNew("Contour"), *Contour());
  FClipPlanes.SaveToXBS(node->NodeNew("ClipPlanes"));
}

// Follows the same order as LoadFromXml. Without a contour node the contour ends up empty, and
// CalculateSurroundGabarits then falls back to the mesh.
void TExtrusionBody::LoadFromXBS(TXBSNode* node) {
  TSolidBody::LoadFromXBS(node);
  SetThickness(node->ReadFloat("Thickness", DefaultThickness));
  Contour()->Clear();
  FClipPlanes.Clear();
  if (const TXBSNode* contour = node->FindNode("Contour")) LoadContourFromXBS(contour, *Contour(), true);
  if (const TXBSNode* planes = node->FindNode("ClipPlanes")) FClipPlanes.LoadFromXBS(planes);
}

} // namespace orv
