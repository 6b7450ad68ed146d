// Kernel3D: TRayInfo, one picking or tracing ray carried through the object
// tree. Every object's RayIntersect takes the ray into its own coordinates on
// entry (Push) and back on exit (Pop); the ray collects the nearest hit.
#pragma once

#include <memory>
#include <vector>

#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TRayInfo {
public:
  // Start (0, 0, 0), direction (0, 0, 1), distance 0, no hit.
  TRayInfo() = default;
  explicit TRayInfo(double distance) : FDistance(distance) {}
  // Position and direction of the source taken through the matrix (the
  // direction by its 3x3 part only); the same distance.
  TRayInfo(const TRayInfo& source, const TMatrix4& mtTransform);
  TRayInfo(const TRayInfo&) = delete;
  TRayInfo& operator=(const TRayInfo&) = delete;
  virtual ~TRayInfo() = default;

  // Prepares a query: clears the hit and the stack. The distance stays: the
  // caller sets the farthest accepted distance first.
  void Start();
  // Saves position and direction.
  void Push();
  // Saves, then takes the ray from the object's local coordinates into its
  // object coordinates.
  void Push(const TObject3D* transformObj);
  // Restores the last saved position and direction.
  void Pop();
  // Position as a point, direction by the 3x3 part.
  void Transform(const TMatrix4& matrix);

  // The object is not excluded, is visible (or selected, or hidden objects
  // are tested) and the ray's line passes through its bounding sphere.
  virtual bool CanIntersect(const TObject3D* obj) const;
  // The line of the ray passes strictly through the object's cached bounding
  // sphere, in the ray's current coordinates.
  bool IntersectSize(const TObject3D* obj) const;

  // Tests one triangle: unless back faces count, it must face the ray
  // (normal · direction < -0.001); a hit nearer than Distance becomes the
  // hit, with the material of the triangle's list or else of its mesh.
  void Intersect(const T3DTriangle* tri);

  // Position + direction × distance, in the current coordinates.
  TVector3d InterPos() const { return FPosition + FDirection * FDistance; }
  // The hit triangle's normal in global coordinates. E3DError "No
  // intersection objects found" without a hit object, "No intersection
  // triangles found" without a hit triangle.
  TVector3d InterNormal() const;

  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }
  void* Sender() const { return FSender; }
  void SetSender(void* value) { FSender = value; }
  const TVector3d& Position() const { return FPosition; }
  void SetPosition(const TVector3d& value) { FPosition = value; }
  const TVector3d& Direction() const { return FDirection; }
  void SetDirection(const TVector3d& value) { FDirection = value; }
  double Distance() const { return FDistance; }
  void SetDistance(double value) { FDistance = value; }
  bool FindFirstIntersection() const { return FFindFirstIntersection; }
  void SetFindFirstIntersection(bool value) { FFindFirstIntersection = value; }
  bool IntersectBackFaces() const { return FIntersectBackFaces; }
  void SetIntersectBackFaces(bool value) { FIntersectBackFaces = value; }
  bool IntersectHiddenObjects() const { return FIntersectHiddenObjects; }
  void SetIntersectHiddenObjects(bool value) { FIntersectHiddenObjects = value; }
  TObject3D* ExcludedObject() const { return FExcludedObject; }
  void SetExcludedObject(TObject3D* value) { FExcludedObject = value; }
  bool Intersected() const { return FIntersected; }
  void SetIntersected(bool value) { FIntersected = value; }
  TObject3D* Object3D() const { return FObject3D; }
  void SetObject3D(TObject3D* value) { FObject3D = value; }
  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* value) { FMaterial = value; }
  const T3DTriangle* Triangle() const { return FTriangle; }
  void SetTriangle(const T3DTriangle* value) { FTriangle = value; }
  // Saved rays (position and direction) not yet popped.
  int32_t StackDepth() const { return static_cast<int32_t>(FStack.size()); }

private:
  struct TSavedRay {
    TVector3d Position;
    TVector3d Direction;
  };

  double FDistance = 0;
  TVector3d FPosition;
  TVector3d FDirection{0, 0, 1};
  bool FIntersectBackFaces = false;
  void* FSender = nullptr;
  int32_t FTag = 0;
  TObject3D* FObject3D = nullptr;
  const T3DTriangle* FTriangle = nullptr;
  TMaterial* FMaterial = nullptr;
  std::vector<TSavedRay> FStack;
  bool FIntersected = false;
  TObject3D* FExcludedObject = nullptr;
  bool FFindFirstIntersection = false;
  bool FIntersectHiddenObjects = false;
};

} // namespace orv
