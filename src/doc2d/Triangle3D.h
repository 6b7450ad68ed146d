// The triangulation of the legacy 3D frame: closed planar contours (one
// outer contour and any number of holes in one polygon) fed to the GLU
// polygon tessellator and collected as a vertex list and a list of
// triangles whose edge flags tell which edges lie on an input contour.
//
// The tessellator uses its default winding rule (odd), so a contour lying
// inside another is a hole whatever its orientation; the tessellation
// normal is (0, 0, 1). Vertices created where edges cross are appended
// after the fed ones. GLU needs no GL context.
//
// Messages go through the 2D message service: a list size outside its
// limits shows "Неправильный размер списка" (once per polygon while
// triangles are received), a tessellator error its own text.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

class GLUtesselator;

namespace orv::triangle3d {

struct TSVector {
  double x = 0, y = 0, z = 0;
};

// Edge flags in VState: bit 0 for V1-V2, bit 1 for V2-V3, bit 2 for V3-V1.
struct TSTriangle {
  void* Mt = nullptr; // reserved for a material; left null
  int32_t V1 = 0, V2 = 0, V3 = 0;
  int32_t VState = 0;
};

// Owned vertex records; a record keeps its address while it is listed.
class TVectorList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TSVector* Items(int32_t i) const { return FItems[static_cast<size_t>(i)].get(); }
  int32_t Add(const TSVector& Item);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TSVector>> FItems;
};

class TTriangleList {
public:
  static constexpr int32_t MaxCapacity = 128000;
  static constexpr int32_t MaxCount = 134217727;

  TTriangleList() = default;
  TTriangleList(const TTriangleList&) = delete;
  TTriangleList& operator=(const TTriangleList&) = delete;
  ~TTriangleList() { Clear(); }

  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  // The index of the new triangle. A full list grows first (never past
  // MaxCapacity); a list that cannot grow keeps what it holds and answers
  // -1, showing the size message unless it was shown since the last
  // ResetRefusal.
  int32_t Add(const TSTriangle& Item);
  void Clear();
  TSTriangle& Get(int32_t Index) { return FList[static_cast<size_t>(Index)]; }
  TSTriangle& First() { return FList[0]; }
  TSTriangle& Last() { return FList[static_cast<size_t>(FCount - 1)]; }
  // Distance of the reference from the first triangle, in whole triangles.
  int32_t IndexOf(const TSTriangle* Item) const;
  // Below the count or above MaxCapacity: the message, nothing changes.
  void SetCapacity(int32_t NewCapacity);
  // Outside 0..MaxCount: the message, nothing changes; new triangles are
  // zeros.
  void SetCount(int32_t NewCount);
  // The size message is shown again at the next refusal.
  void ResetRefusal() { FRefusalShown = false; }

private:
  void Grow();
  void Refuse();
  std::vector<TSTriangle> FList; // sized to the capacity
  int32_t FCount = 0;
  int32_t FCapacity = 0;
  bool FRefusalShown = false;
};

class TMeshPanel {
public:
  TMeshPanel();
  ~TMeshPanel();
  TMeshPanel(const TMeshPanel&) = delete;
  TMeshPanel& operator=(const TMeshPanel&) = delete;

  // The feeding sequence: one polygon, then per contour BeginContour, its
  // vertices, EndContour; the triangles exist after EndPolygon. Calls
  // outside an open polygon change nothing; a second BeginPolygon is
  // ignored. A vertex with a coordinate that is not a number is not fed
  // (the tessellator cannot order it).
  void BeginPolygon();
  void BeginContour();
  void AddContourVertex(const TSVector& Vertex);
  void EndContour();
  void EndPolygon();

  int32_t GetTriangleCount() const { return FTriangles.Count(); }
  TSTriangle& GetTriangle(int32_t Index) { return FTriangles.Get(Index); }
  int32_t GetVertexCount() const { return FVertexList.Count(); }
  TSVector& GetVertex(int32_t Index) { return *FVertexList.Items(Index); }
  TTriangleList& Triangles() { return FTriangles; }
  void ClearData();
  void Tesselate(double MaxL) { (void)MaxL; }
  void Draw() {}

  bool InProgress() const { return FProgress; }

  // The tessellator's callbacks (C linkage through static members).
  struct TCallbacks;

private:
  TSVector* StoreVertex(const TSVector& v);
  void PrimitiveEnd();

  TVectorList FVertexList;
  TTriangleList FTriangles;
  bool FProgress = false;
  GLUtesselator* Tess = nullptr;
  std::vector<TSVector*> FPointList;
  std::vector<bool> FEdgeFlag;
  bool FLastEdgeFlag = false;
  uint32_t FMode = 0;
  // Stored vertex to its index in the vertex list (in place of a linear
  // search; the same answer).
  std::unordered_map<const TSVector*, int32_t> FIndexOf;
  std::exception_ptr FError;
};

// The primitive kinds reported by the tessellator.
constexpr uint32_t GL_TRIANGLES_Kind = 4, GL_TRIANGLE_STRIP_Kind = 5, GL_TRIANGLE_FAN_Kind = 6;

} // namespace orv::triangle3d
