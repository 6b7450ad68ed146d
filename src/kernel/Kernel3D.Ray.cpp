/*
 * Carries a picking ray through nested coordinate systems and keeps the nearest triangle hit. A
 * query begins with Start, levels are entered with Push and left with Pop, and CanIntersect lets a
 * caller skip an object before testing its triangles with Intersect. Hit data and FDistance stay
 * outside the stack, so a hit found at one level still limits the search after Pop.
 */
#include "kernel/Kernel3D.h"

namespace orv {

TRayInfo::TRayInfo(const TRayInfo& source, const TMatrix4& mtTransform)
    : FDistance(source.FDistance), FPosition(VectorTransform(source.FPosition, mtTransform)),
      FDirection(VectorTransformDir(source.FDirection, mtTransform)) {}

void TRayInfo::Start() {
  FIntersected = false;
  FMaterial = nullptr;
  FObject3D = nullptr;
  FTriangle = nullptr;
  FStack.clear();
}

void TRayInfo::Push() {
  FStack.push_back({FPosition, FDirection});
}

void TRayInfo::Push(const TObject3D* transformObj) {
  Push();
  Transform(transformObj->InvLocalMatrix());
}

void TRayInfo::Pop() {
  if (FStack.empty()) throw EListError(Format("List index out of bounds (%d)", -1));
  FPosition = FStack.back().Position;
  FDirection = FStack.back().Direction;
  FStack.pop_back();
}

void TRayInfo::Transform(const TMatrix4& matrix) {
  FPosition = VectorTransform(FPosition, matrix);
  FDirection = VectorTransformDir(FDirection, matrix);
}

bool TRayInfo::CanIntersect(const TObject3D* obj) const {
  if (obj == FExcludedObject) return false;
  if (!obj->Visible() && !obj->Selected() && !FIntersectHiddenObjects) return false;
  return IntersectSize(obj);
}

void TRayInfo::Intersect(const T3DTriangle* tri) {
  if (!FIntersectBackFaces && !(tri->Normal * FDirection < -GeomEpsilon)) return;
  // t goes in as the farthest accepted distance and is stored only after a hit, so a miss leaves
  // the earlier hit untouched.
  double t = FDistance;
  if (!RayTriangleIntersect(FPosition, FDirection, tri->Vertex1, tri->Vertex2, tri->Vertex3, t)) return;
  FDistance = t;
  FIntersected = true;
  TTriMesh* mesh = tri->Mesh();
  FMaterial = tri->Owner && tri->Owner->Material() ? tri->Owner->Material() : (mesh ? mesh->Material() : nullptr);
  FObject3D = mesh;
  FTriangle = tri;
}

TVector3d TRayInfo::InterNormal() const {
  if (!FObject3D) throw E3DError("No intersection objects found");
  if (!FTriangle) throw E3DError("No intersection triangles found");
  return FObject3D->NObjectToGlobal(FTriangle->Normal);
}

// Discriminant of t² + b·t + c; the leading 1 relies on a unit direction. From (0, 0, -5) along
// +Z, a sphere of radius 1 at the origin gives b = -10, c = 24 and 100 - 96 = 4, a pass; a tangent
// line gives 0 and fails.
bool TRayInfo::IntersectSize(const TObject3D* obj) const {
  const TVector3d v = FPosition - obj->GCenter();
  const double b = 2 * (v * FDirection);
  const double c = v * v - obj->SphereRad() * obj->SphereRad();
  return b * b - 4 * c > 0;
}

} // namespace orv
