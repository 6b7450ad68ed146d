/*
 * Builds a body's outline by feeding its viewer-facing triangles to one GLU tessellator as
 * separate contours and collecting the loops it reports. Both Render methods reset the run with
 * Begin, open a polygon with this object as its data, let AddTriangles supply the contours and
 * close the polygon; the callbacks then turn loop vertices into segments in FBoundary. Points live
 * in a store that is reused from run to run, so an object serves one run at a time.
 */
#include "view3d/BoundaryDetection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <new>

#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Triangles.h"

namespace orv {

// The tessellator's callbacks. No exception may cross the tessellator's C
// frames: a failure inside one is kept as the end of the run (the segments
// made so far stay).
struct TBDCallbacks {
  // The polygon data is the object given to gluTessBeginPolygon, which is how these static
  // functions reach it. The primitive type can be ignored because boundary-only mode reports
  // nothing but line loops.
  static void GLAPIENTRY Begin(GLenum, void* polygonData) {
    static_cast<TBoundaryDetection*>(polygonData)->TessBegin();
  }
  static void GLAPIENTRY Vertex(void* vertexData, void* polygonData) {
    auto* self = static_cast<TBoundaryDetection*>(polygonData);
    try {
      self->TessVertex(*static_cast<const TVector3d*>(vertexData));
    } catch (...) {
      self->FFailed = true;
    }
  }
  static void GLAPIENTRY End(void* polygonData) {
    auto* self = static_cast<TBoundaryDetection*>(polygonData);
    try {
      self->TessEnd();
    } catch (...) {
      self->FFailed = true;
    }
  }
  // Called where contours cross or points merge. The new point goes into the same store as the
  // input points, so Vertex can treat whatever vertex data it receives as a TVector3d.
  static void GLAPIENTRY Combine(GLdouble coords[3], void* vertexData[4], GLfloat[4], void** outData,
                                 void* polygonData) {
    auto* self = static_cast<TBoundaryDetection*>(polygonData);
    try {
      *outData = self->StoreVertex(TVector3d{coords[0], coords[1], coords[2]});
    } catch (...) {
      // The tessellator needs a vertex; the first source vertex stands in.
      *outData = vertexData[0];
      self->FFailed = true;
    }
  }
};

TBoundaryDetection::TBoundaryDetection() : FTess(gluNewTess()), FVertexData(InitialVertexCount) {
  if (!FTess) throw std::bad_alloc();
  gluTessProperty(FTess, GLU_TESS_BOUNDARY_ONLY, GL_TRUE);
  // Where two triangles of the same winding overlap, the winding number is 2. Non-zero keeps that
  // area inside; an odd-even rule would cut a hole there.
  gluTessProperty(FTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessProperty(FTess, GLU_TESS_TOLERANCE, 0.001);
  // A fixed normal makes the tessellator work in the view's XY plane rather than derive a plane
  // from points of differing depth.
  gluTessNormal(FTess, 0, 0, 1);
  gluTessCallback(FTess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TBDCallbacks::Begin));
  gluTessCallback(FTess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TBDCallbacks::Vertex));
  gluTessCallback(FTess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&TBDCallbacks::End));
  gluTessCallback(FTess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TBDCallbacks::Combine));
}

TBoundaryDetection::~TBoundaryDetection() {
  gluDeleteTess(FTess);
}

// FVertexIndex never exceeds the store's size, so a point either overwrites an entry of an earlier
// run or is appended at exactly that index. Pointers returned are good until the next Begin, after
// which their entries are overwritten.
TVector3d* TBoundaryDetection::StoreVertex(const TVector3d& v) {
  if (FVertexIndex < FVertexData.size())
    FVertexData[FVertexIndex] = v;
  else
    FVertexData.push_back(v);
  return &FVertexData[FVertexIndex++];
}

void TBoundaryDetection::TessBegin() {
  FgluCallBackStart = false;
}

// The first vertex of a loop only opens it. For A, B, C the segments are A-B and B-C, and TessEnd
// adds C-A. After a failure further vertices and ends are ignored, so the last loop can stay open.
void TBoundaryDetection::TessVertex(const TVector3d& v) {
  if (FFailed) return;
  if (FgluCallBackStart) {
    FBoundary.push_back(TBDLine::Create(FGluLastVertex, v));
  } else {
    FgluCallBackStart = true;
    FgluFirstVertex = v;
  }
  FGluLastVertex = v;
}

void TBoundaryDetection::TessEnd() {
  if (FFailed) return;
  if (FgluCallBackStart) FBoundary.push_back(TBDLine::Create(FGluLastVertex, FgluFirstVertex));
}

void TBoundaryDetection::Begin() {
  FVertexIndex = 0;
  FBoundary.clear();
  FFailed = false;
  FgluCallBackStart = false;
}

void TBoundaryDetection::AddTriangles(const TTriangleList& list, const TMatrix4& m) {
  const auto finite = [](const TVector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  for (int32_t i = 0; i < list.Count(); ++i) {
    const T3DTriangle* t = list.Triangles(i);
    // Written as a negated test so that a NaN normal is dropped together with edge-on (z = 0) and
    // back-facing triangles.
    if (!(VectorTransformDir(t->Normal, m).z > 0)) continue;
    const TVector3d a = VectorTransform(t->Vertex1, m);
    const TVector3d b = VectorTransform(t->Vertex2, m);
    const TVector3d c = VectorTransform(t->Vertex3, m);
    // A point that is not a number would upset the tessellator's sweep.
    if (!finite(a) || !finite(b) || !finite(c)) continue;
    gluTessBeginContour(FTess);
    for (const TVector3d& p : {a, b, c}) {
      TVector3d* stored = StoreVertex(p);
      // The same entry serves twice: its x, y and z are read as an array of three doubles, and its
      // address comes back as vertex data in the callbacks.
      gluTessVertex(FTess, &stored->x, stored);
    }
    gluTessEndContour(FTess);
  }
}

void TBoundaryDetection::Render(const TTriangleList& triList) {
  Begin();
  try {
    const TMatrix4 global = triList.Owner() ? triList.Owner()->GlobalMatrix() : IdentityMatrix;
    const TMatrix4 m = MatrixMultiply(FTransformMatrix, global);
    gluTessBeginPolygon(FTess, this);
    try {
      AddTriangles(triList, m);
    } catch (...) {
      // The polygon is closed on failure too, because the tessellator is reused and must not enter
      // the next run with one still open.
      gluTessEndPolygon(FTess);
      throw;
    }
    gluTessEndPolygon(FTess);
  } catch (...) {
    // The segments made so far are the result.
  }
}

void TBoundaryDetection::Render(const TTriMesh& body) {
  Begin();
  try {
    const TMatrix4 m = MatrixMultiply(FTransformMatrix, body.GlobalMatrix());
    gluTessBeginPolygon(FTess, this);
    try {
      // All lists go into one polygon, so an edge shared by triangles of two lists disappears from
      // the outline; a polygon per list would keep it.
      for (int32_t i = 0; i < body.TriListsCount(); ++i)
        AddTriangles(*body.TriLists(i), m);
    } catch (...) {
      gluTessEndPolygon(FTess);
      throw;
    }
    gluTessEndPolygon(FTess);
  } catch (...) {
    // The segments made so far are the result.
  }
}

} // namespace orv
