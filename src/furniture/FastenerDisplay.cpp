// How holes and fasteners look: round holes have no triangles and are shown
// as two circles and two side lines recomputed for every view; shaped holes
// as the edges of the extrusion of their contour.
#include <cmath>

#include "furniture/Fasteners.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Ray.h"

namespace orv {

namespace {

// A circle edge of normal +Z about the origin, approximated as the kernel's
// circle edges are (a quarter of the accuracy); the accuracy is taken once
// by the caller.
T3DCircleEdge* AddHoleCircle(TObject3D* owner, double radius, double accuracy) {
  T3DCircleEdge* circle = owner->Edges()->AddCircle();
  circle->SetCenter(ZeroVector);
  circle->SetNormal({0, 0, 1});
  circle->SetRadius(radius);
  if (radius > GeomEpsilon) T2DCircle(radius).Approximate(accuracy * 0.25, circle->VertList(), 0);
  return circle;
}

// Null is a valid answer: HoleSilhouette then treats the view as parallel.
const TCamera3D* CameraOf(TRenderer* rd) {
  if (rd->Camera()) return rd->Camera();
  return rd->DS() ? rd->DS()->Camera() : nullptr;
}

} // namespace

// The answer is either empty or exactly four points in the hole's own coordinates: 0 and 1 are the
// ends of one side line at z = 0 and z = depth, 2 and 3 those of the other. Both DoDraw methods
// index the points in this order.
std::vector<TVector3d> HoleSilhouette(TRenderer* rd, double radius, double depth, const TMatrix4& frame,
                                      const TObject3D* mesh) {
  std::vector<TVector3d> points;
  const TMatrix4 toHole = MatrixInvert(frame);
  const TCamera3D* camera = CameraOf(rd);
  if (camera && camera->Perspective()) {
    const TVector3d eye = VectorTransform(mesh->GlobalToObject(rd->ViewPos()), toHole);
    const double d = std::sqrt(eye.x * eye.x + eye.y * eye.y);
    // From inside the radius no tangent exists and acos would get an argument above 1. The test on
    // zero covers a zero radius seen from the axis, where the division would fail.
    if (d < radius || d <= 0) return points;
    // The radius to a tangent point makes the angle a with the direction to the eye, and cos a =
    // radius / d. With radius 5 and the eye at (10, 0), a is 60 degrees and the points are (2.5,
    // 4.33) and (2.5, -4.33).
    const double a = std::acos(radius / d), b = std::atan2(eye.y, eye.x);
    for (double t : {b + a, b - a}) {
      const double x = radius * std::cos(t), y = radius * std::sin(t);
      points.push_back({x, y, 0});
      points.push_back({x, y, depth});
    }
    return points;
  }
  const TVector3d dir = VectorTransformDir(mesh->NGlobalToObject(rd->ViewDir()), toHole);
  // In a parallel view the side lines stand where the radius is perpendicular to the view
  // direction; a direction of (1, 0, 0) puts them at (0, -radius) and (0, radius).
  TVector3d v{dir.y, -dir.x, 0};
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  // Seen straight along the axis the hole has no side lines, and the division below would be by
  // zero.
  if (len == 0) return points;
  v = v * (radius / len);
  points.push_back({v.x, v.y, 0});
  points.push_back({v.x, v.y, depth});
  points.push_back({-v.x, -v.y, 0});
  points.push_back({-v.x, -v.y, depth});
  return points;
}

std::vector<TVector3d> HoleSilhouette(TRenderer* rd, const THole& hole, const TObject3D* mesh) {
  return HoleSilhouette(rd, hole.Radius(), hole.Depth(), hole.TransformMatrix(), mesh);
}

// ---------------------------------------------------------------------------
// TFastenerHole

void TFastenerHole::Build() {
  TUpdateBracket bracket(this);
  ClearTriLists();
  ClearBindings();
  SetContour(nullptr);
  if (FHole->Contour()) {
    SetThickness(FHole->Depth());
    auto contour = std::make_unique<T2DElemList>();
    contour->AddList(*FHole->Contour(), true);
    SetContour(std::move(contour));
    TCustomExtrusionBody::Build();
  } else {
    FHasArcsOrCircles = false;
    // The two side lines must come before the circles, since DoDraw finds them as edges 0 and 1.
    Edges()->AddLine(ZeroVector, ZeroVector);
    Edges()->AddLine(ZeroVector, ZeroVector);
    const double accuracy = ObjectAccuracy();
    AddHoleCircle(this, FHole->Radius(), accuracy);
    AddHoleCircle(this, FHole->Radius(), accuracy)->Transform(CreateTranslationMatrix(0, 0, FHole->Depth()));
  }
  SizeChanged();
  bracket.Close();
}

bool TFastenerHole::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  if (FHole->Contour()) return TCustomExtrusionBody::CalculateGabarits(min, max, mt);
  const double r = FHole->Radius();
  min = {-r, -r, 0};
  max = {r, r, FHole->Depth()};
  TransformGabarits(min, max, mt);
  return true;
}

bool TFastenerHole::CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  return CalculateGabarits(min, max, mt);
}

void TFastenerHole::RayIntersect(TRayInfo* ray) {
  if (FHole->Contour()) {
    TCustomExtrusionBody::RayIntersect(ray);
    return;
  }
  // The cylinder is described in the body's own coordinates, so the ray is read only after Push;
  // the local struct pairs it with Pop on whichever return is taken.
  ray->Push(this);
  struct TPop {
    TRayInfo* Ray;
    ~TPop() { Ray->Pop(); }
  } pop{ray};
  if (!ray->CanIntersect(this)) return;
  double t = 0;
  if (!RayCylinderIntersect(ray->Position(), ray->Direction(), t, FHole->Radius(), 0, FHole->Depth())) return;
  if (t >= ray->Distance()) return;
  ray->SetDistance(t);
  ray->SetIntersected(true);
  ray->SetObject3D(this);
  ray->SetTriangle(nullptr);
  ray->SetMaterial(Material());
}

void TFastenerHole::DoDraw(TRenderer* rd) {
  if (rd->Mode() == rmFill) return;
  TCustomExtrusionBody::DoDraw(rd);
  if (!FHole->Contour() && EdgesCount() >= 2) {
    // The identity frame fits because the body's own axes are the hole's: Build and
    // CalculateGabarits also put it at the origin along +Z and do not use the hole's Position and
    // Direction.
    const std::vector<TVector3d> points = HoleSilhouette(rd, FHole->Radius(), FHole->Depth(), IdentityMatrix, this);
    if (points.size() == 4) {
      T3DEdgeList* edges = Edges();
      for (int e = 0; e < 2; ++e) {
        T3DEdge* line = edges->Edges(e);
        line->SetCount(2);
        line->SetVertices(0, points[static_cast<size_t>(2 * e)]);
        line->SetVertices(1, points[static_cast<size_t>(2 * e + 1)]);
      }
    }
  }
  if (rd->Rendering() && EdgeList()) EdgeList()->DrawLines(rd);
}

// ---------------------------------------------------------------------------
// TFastener

void TFastener::BuildHoleEdges() {
  // The side lines of the round holes come first, two for each, and the outlines after them.
  // DoDraw counts on this: with a round, a shaped and a round hole, edges 0 and 1 belong to the
  // first and 2 and 3 to the third.
  T3DEdgeList* edges = Edges();
  edges->Clear();
  for (const auto& hole : FHoles)
    if (!hole->Contour())
      for (int i = 0; i < 2; ++i)
        edges->AddLine(ZeroVector, ZeroVector)->SetDynamicEdge(true);
  const double accuracy = ObjectAccuracy();
  for (const auto& hole : FHoles) {
    const TMatrix4 m = hole->TransformMatrix();
    if (hole->Contour()) {
      auto extrusion = THoleExtrusion::CreateTemp(DS());
      extrusion->Accuracy = accuracy;
      auto contour = std::make_unique<T2DElemList>();
      contour->AddList(*hole->Contour(), true);
      extrusion->SetContour(std::move(contour));
      extrusion->SetThickness(hole->Depth());
      extrusion->Build();
      extrusion->SetLocalMatrix(m);
      if (const T3DEdgeList* source = extrusion->EdgeList())
        for (int32_t i = 0; i < source->Count(); ++i)
          source->Edges(i)->CloneInto(this)->Transform(m);
    } else {
      T3DCircleEdge* entry = AddHoleCircle(this, hole->Radius(), accuracy);
      entry->Transform(m);
      // The copy is taken after the entry circle has been moved, so the normal already points
      // along the hole. A depth of 12 and a normal of (0, 0, -1) shift the bottom by (0, 0, -12).
      T3DEdge* bottom = entry->CloneInto(this);
      const TVector3d shift = static_cast<const T3DCircleEdge*>(entry)->Normal() * hole->Depth();
      bottom->Transform(CreateTranslationMatrix(shift));
    }
  }
  edges->AddPoint(ZeroVector);
}

void TFastener::DoDraw(TRenderer* rd) {
  TTriMesh::DoDraw(rd);
  if (rd->Mode() != rmLines && rd->Mode() != rmLinesFill) return;
  T3DEdgeList* edges = EdgeList() ? Edges() : nullptr;
  if (edges) {
    int32_t line = 0;
    for (const auto& hole : FHoles) {
      if (hole->Contour()) continue;
      if (line + 1 >= edges->Count()) break;
      std::vector<TVector3d> points = HoleSilhouette(rd, *hole, this);
      const TMatrix4 m = hole->TransformMatrix();
      for (int e = 0; e < 2; ++e) {
        // Without a silhouette both ends go to the hole's position, which shrinks the line to
        // nothing and removes the one left from the last view.
        T3DEdge* side = edges->Edges(line + e);
        side->SetCount(2);
        for (int k = 0; k < 2; ++k)
          side->SetVertices(k, points.size() < 4 ? hole->Position()
                                                 : VectorTransform(points[static_cast<size_t>(2 * e + k)], m));
      }
      line += 2;
    }
  }
  if (rd->Rendering() && edges) edges->DrawLines(rd);
}

} // namespace orv
