/*
 * Feeds planar contours to the GLU tessellator and stores the result as indexed triangles. Each
 * fed vertex is copied into the vertex list, and GLU hands the address of that copy back through
 * the callbacks. The callbacks gather the vertices of one primitive, and at its end PrimitiveEnd
 * turns the addresses into indices and adds the triangles. The calls must follow the order
 * polygon, contour, vertices, and the lists keep growing over several polygons until ClearData.
 */
#include "doc2d/Triangle3D.h"

#include <GL/glu.h>

#include <cmath>
#include <exception>
#include <string>

#include "base/Localization.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv::triangle3d {

namespace {
const char* const ListSizeMessage = "Неправильный размер списка";
} // namespace

// ---- TVectorList ----

int32_t TVectorList::Add(const TSVector& Item) {
  // Each record is allocated separately, so its address survives growth of the list; GLU holds
  // these addresses until the polygon ends.
  FItems.push_back(std::make_unique<TSVector>(Item));
  return Count() - 1;
}

// ---- TTriangleList ----

void TTriangleList::Refuse() {
  TDialogs2D::ErrDlg(TranslateStr(ListSizeMessage));
}

void TTriangleList::SetCapacity(int32_t NewCapacity) {
  if (NewCapacity < FCount || NewCapacity > MaxCapacity) {
    Refuse();
    return;
  }
  if (NewCapacity == FCapacity) return;
  FList.resize(static_cast<size_t>(NewCapacity));
  FList.shrink_to_fit();
  FCapacity = NewCapacity;
}

void TTriangleList::SetCount(int32_t NewCount) {
  if (NewCount < 0 || NewCount > MaxCount) {
    Refuse();
    return;
  }
  if (NewCount > FCapacity) {
    SetCapacity(NewCount);
    // A count of 200000 passes the check against MaxCount but not the capacity limit: SetCapacity
    // shows the message and the count stays.
    if (NewCount > FCapacity) return; // the storage could not be raised
  }
  // Slots beyond the old count may still hold triangles from before the list was shortened.
  for (int32_t i = FCount; i < NewCount; ++i)
    FList[static_cast<size_t>(i)] = TSTriangle{};
  FCount = NewCount;
}

void TTriangleList::Grow() {
  // Starting from empty, the capacity goes 4, 8, 12, 28, 44, 60, 76, 95 and so on, by a quarter
  // once above 64.
  int32_t delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  int32_t target = FCapacity + delta;
  if (target > MaxCapacity) target = MaxCapacity;
  // At the limit nothing is called, so no message appears here; Add sees that the list is still
  // full and refuses.
  if (target > FCapacity) SetCapacity(target);
}

int32_t TTriangleList::Add(const TSTriangle& Item) {
  if (FCount == FCapacity) Grow();
  if (FCount == FCapacity) {
    // Full at its limit: the triangle is refused, the list stays as it is.
    if (!FRefusalShown) {
      FRefusalShown = true;
      Refuse();
    }
    return -1;
  }
  FList[static_cast<size_t>(FCount)] = Item;
  return FCount++;
}

void TTriangleList::Clear() {
  // The count goes first, because SetCapacity refuses a capacity below the count.
  SetCount(0);
  SetCapacity(0);
}

// Item must point into the present storage; a reference taken before the list grew no longer does.
// Without storage the answer is -1.
int32_t TTriangleList::IndexOf(const TSTriangle* Item) const {
  if (FList.empty()) return -1;
  return static_cast<int32_t>(Item - FList.data());
}

// ---- TMeshPanel ----

// GLU is C code: nothing may be thrown through it, so a failure is kept
// and raised once the polygon is closed.
struct TMeshPanel::TCallbacks {
  static TMeshPanel* Self(void* data) { return static_cast<TMeshPanel*>(data); }
  // Must be called from a catch block. Only the first failure is kept; later ones are often its
  // consequences.
  static void Keep(TMeshPanel* self) {
    if (!self->FError) self->FError = std::current_exception();
  }
  static void GLAPIENTRY Begin(GLenum type, void* data) {
    TMeshPanel* self = Self(data);
    self->FPointList.clear();
    self->FEdgeFlag.clear();
    self->FMode = type;
  }
  static void GLAPIENTRY End(void* data) {
    TMeshPanel* self = Self(data);
    try {
      self->PrimitiveEnd();
    } catch (...) {
      Keep(self);
    }
  }
  static void GLAPIENTRY Vertex(void* vertexData, void* data) {
    TMeshPanel* self = Self(data);
    try {
      self->FPointList.push_back(static_cast<TSVector*>(vertexData));
      self->FEdgeFlag.push_back(self->FLastEdgeFlag);
    } catch (...) {
      Keep(self);
    }
  }
  // GLU reports the flag only when it changes, so the last value is remembered and applied to each
  // vertex that follows.
  static void GLAPIENTRY EdgeFlag(GLboolean flag, void* data) { Self(data)->FLastEdgeFlag = flag != GL_FALSE; }
  static void GLAPIENTRY Combine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData,
                                 void* data) {
    (void)weight;
    TMeshPanel* self = Self(data);
    try {
      *outData = self->StoreVertex({coords[0], coords[1], coords[2]});
    } catch (...) {
      *outData = vertexData[0]; // GLU needs a vertex; a source stands in
      Keep(self);
    }
  }
  static void GLAPIENTRY Error(GLenum code) {
    try {
      const GLubyte* text = gluErrorString(code);
      TDialogs2D::ErrDlg(text ? reinterpret_cast<const char*>(text) : std::to_string(code));
    } catch (...) {
      // a message that cannot be shown is not worth stopping the polygon for
    }
  }
};

TMeshPanel::TMeshPanel() = default;

TMeshPanel::~TMeshPanel() {
  // Tess is still set here only when a polygon was begun and not ended.
  if (Tess) gluDeleteTess(Tess);
}

// Used for fed vertices and for those GLU creates at crossings, so both kinds can be found again
// by address.
TSVector* TMeshPanel::StoreVertex(const TSVector& v) {
  const int32_t index = FVertexList.Add(v);
  TSVector* stored = FVertexList.Items(index);
  FIndexOf[stored] = index;
  return stored;
}

void TMeshPanel::BeginPolygon() {
  if (FProgress) return;
  Tess = gluNewTess();
  if (!Tess) throw std::bad_alloc();
  using F = _GLUfuncptr;
  gluTessCallback(Tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<F>(&TCallbacks::Begin));
  gluTessCallback(Tess, GLU_TESS_END_DATA, reinterpret_cast<F>(&TCallbacks::End));
  gluTessCallback(Tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<F>(&TCallbacks::Vertex));
  // With an edge flag callback set, GLU delivers separate triangles rather than strips and fans.
  gluTessCallback(Tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<F>(&TCallbacks::EdgeFlag));
  gluTessCallback(Tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<F>(&TCallbacks::Combine));
  gluTessCallback(Tess, GLU_TESS_ERROR, reinterpret_cast<F>(&TCallbacks::Error));
  gluTessNormal(Tess, 0, 0, 1);
  FTriangles.ResetRefusal();
  FError = nullptr;
  // Passing this makes it the data argument of the callbacks, from which Self recovers the panel.
  gluTessBeginPolygon(Tess, this);
  FProgress = true;
}

void TMeshPanel::BeginContour() {
  if (FProgress) gluTessBeginContour(Tess);
}

void TMeshPanel::AddContourVertex(const TSVector& Vertex) {
  if (!FProgress) return;
  if (!std::isfinite(Vertex.x) || !std::isfinite(Vertex.y) || !std::isfinite(Vertex.z)) return;
  TSVector* stored = StoreVertex(Vertex);
  // GLU reads three doubles from this address, so x, y and z must stay adjacent and in this order
  // in TSVector.
  gluTessVertex(Tess, &stored->x, stored);
}

void TMeshPanel::EndContour() {
  if (FProgress) gluTessEndContour(Tess);
}

void TMeshPanel::EndPolygon() {
  if (!FProgress) return;
  // The triangles are produced during this call, through the callbacks.
  gluTessEndPolygon(Tess);
  FProgress = false;
  // The tessellator is released before a kept failure is raised, so a new polygon can be begun
  // after the exception. Triangles already added stay in the list.
  gluDeleteTess(Tess);
  Tess = nullptr;
  if (FError) {
    std::exception_ptr error = FError;
    FError = nullptr;
    std::rethrow_exception(error);
  }
}

// Not to be called while a polygon is open, since GLU still holds the addresses of the records
// freed here.
void TMeshPanel::ClearData() {
  FVertexList.Clear();
  FIndexOf.clear();
  FTriangles.Clear();
}

void TMeshPanel::PrimitiveEnd() {
  if (FPointList.empty()) return;
  auto index = [&](size_t i) {
    auto it = FIndexOf.find(FPointList[i]);
    return it == FIndexOf.end() ? -1 : it->second;
  };
  const size_t n = FPointList.size();
  switch (FMode) {
  case GL_TRIANGLES_Kind:
    for (size_t g = 0; g + 2 < n; g += 3) {
      TSTriangle t;
      t.V1 = index(g);
      t.V2 = index(g + 1);
      t.V3 = index(g + 2);
      // Each flag tells whether the edge starting at that vertex lies on a contour: V1-V2 and
      // V3-V1 on it give 1 + 4 = 5.
      t.VState = (FEdgeFlag[g] ? 1 : 0) | (FEdgeFlag[g + 1] ? 2 : 0) | (FEdgeFlag[g + 2] ? 4 : 0);
      // A refused triangle ends the group, as the list stays full for the rest too.
      if (FTriangles.Add(t) < 0) break;
    }
    break;
  case GL_TRIANGLE_STRIP_Kind:
    // Each vertex after the second completes a triangle with the two before it, so n vertices give
    // n - 2; VState stays 0.
    for (size_t i = 0; i + 2 < n; ++i) {
      TSTriangle t;
      t.V1 = index(i);
      t.V2 = index(i + 1);
      t.V3 = index(i + 2);
      if (FTriangles.Add(t) < 0) break;
    }
    break;
  case GL_TRIANGLE_FAN_Kind:
    // Vertex 0 is shared by the whole fan: five vertices give 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 1; i + 1 < n; ++i) {
      TSTriangle t;
      t.V1 = index(0);
      t.V2 = index(i);
      t.V3 = index(i + 1);
      if (FTriangles.Add(t) < 0) break;
    }
    break;
  default: break;
  }
  FPointList.clear();
  FEdgeFlag.clear();
  FMode = 0;
}

} // namespace orv::triangle3d
