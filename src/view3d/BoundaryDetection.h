// BoundaryDetection: the outline (silhouette) of a body seen along a view
// direction. The body's triangles are taken into view space by the view
// transform; those facing the viewer (normal z above 0) go to the GLU
// tessellator in boundary-only mode (non-zero winding), which merges them
// into the outline loops of their union. The result is a list of segments
// in view space, each loop closed by a segment back to its first vertex.
// No OpenGL context is needed: GLU tessellation is pure computation.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "geometry/Geometry3D.h"

struct GLUtesselator;

namespace orv {

class TTriangleList;
class TTriMesh;

// One outline segment.
struct TBDLine {
  TVector3d V1, V2;
  static TBDLine Create(const TVector3d& v1, const TVector3d& v2) { return TBDLine{v1, v2}; }
};

class TBoundaryDetection {
public:
  TBoundaryDetection();
  ~TBoundaryDetection();
  TBoundaryDetection(const TBoundaryDetection&) = delete;
  TBoundaryDetection& operator=(const TBoundaryDetection&) = delete;

  // The outline of one triangle list under the global matrix of its mesh
  // (the identity for a list without mesh).
  void Render(const TTriangleList& triList);
  // The outline of all triangle lists of the mesh, as one polygon.
  void Render(const TTriMesh& body);

  // Segments of the last run. A failure during a run keeps the segments
  // made until then.
  const std::vector<TBDLine>& Boundary() const { return FBoundary; }
  // The view transform, applied after the mesh's global matrix.
  TMatrix4& TransformMatrix() { return FTransformMatrix; }
  const TMatrix4& TransformMatrix() const { return FTransformMatrix; }
  void SetTransformMatrix(const TMatrix4& value) { FTransformMatrix = value; }

  // Entries the vertex store starts with.
  static constexpr size_t InitialVertexCount = 100000;
  // Entries the vertex store holds (it grows and never shrinks).
  size_t VertexStoreSize() const { return FVertexData.size(); }

private:
  friend struct TBDCallbacks;
  void Begin();
  void AddTriangles(const TTriangleList& list, const TMatrix4& m);
  // The point in the next free entry of the store; its address stays valid
  // for the whole run.
  TVector3d* StoreVertex(const TVector3d& v);
  void TessBegin();
  void TessVertex(const TVector3d& v);
  void TessEnd();

  GLUtesselator* FTess = nullptr;
  TMatrix4 FTransformMatrix = IdentityMatrix;
  size_t FVertexIndex = 0;
  // A deque: appending never moves the entries handed to the tessellator.
  std::deque<TVector3d> FVertexData;
  std::vector<TBDLine> FBoundary;
  bool FFailed = false;
  bool FgluCallBackStart = false;
  TVector3d FgluFirstVertex;
  TVector3d FGluLastVertex;
};

} // namespace orv
