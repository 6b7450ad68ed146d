// Kernel3D: the binding edges of model objects.
//
// Every model object can carry an edge list: the outline lines, circles,
// arcs, single points and grids drawn over the shaded geometry, picked by
// the snapping and measuring tools and projected by the drawing generator.
// An edge is a polyline of points in its owner object's coordinates; circle
// and arc edges add the exact circle, a grid edge a regular grid of lines.
// Dynamic edges are view-dependent outline lines that are rebuilt whenever
// the view changes; ClearDynamicEdges removes the trailing ones.
//
// Persistent forms (the dynamic flag is not stored):
// - XBS and XML: per edge a child "Edge" with "Type" (integer, default 0),
//   for circle and arc edges "Center" and "Normal" ("x", "y", "z"), then
//   "Points" with one "P" ("x", "y", "z") per vertex.
// - Binary (little-endian): int32 edge count; per edge int32 type, for
//   circle and arc edges the centre and the normal (three doubles each),
//   int32 vertex count and the vertices (three doubles each).
// Readers restore points, lines and splines with all their stored points
// (a line has at least two, missing ones reading as (0, 0, 0)), circles and
// arcs with their centre, normal and points and the radius from the centre
// to the first point; grids and unknown types are passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "geometry/Geometry3D.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class T2DElemList;
class TStream;
class TXBSNode;
class T3DEdgeList;

// An enumerator of points: MoveNext, then Current while it returned true;
// also usable in a range-for loop.
class TVector3DEnumerator {
public:
  virtual ~TVector3DEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual TVector3d Current() const = 0;

  class Iterator {
  public:
    explicit Iterator(TVector3DEnumerator* e) : FEnum(e), FValid(e && e->MoveNext()) {}
    TVector3d operator*() const { return FEnum->Current(); }
    Iterator& operator++() {
      FValid = FEnum->MoveNext();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return FValid != other.FValid; }

  private:
    TVector3DEnumerator* FEnum;
    bool FValid;
  };
  Iterator begin() { return Iterator(this); }
  Iterator end() { return Iterator(nullptr); }
};

// One edge: a polyline in the owner's coordinates.
class T3DEdge {
public:
  enum TEdgeType : uint8_t { e3tPoint = 0, e3tLine = 1, e3tArc = 2, e3tCircle = 3, e3tSpline = 4, e3tGrid = 5 };

  // A line edge without points; not added to the owner's edge list.
  explicit T3DEdge(TObject3D* owner = nullptr) : FOwner(owner) {}
  virtual ~T3DEdge() = default;
  T3DEdge(const T3DEdge&) = delete;
  T3DEdge& operator=(const T3DEdge&) = delete;

  // A new edge of the same class for the owner, without points.
  virtual std::unique_ptr<T3DEdge> CreateNew(TObject3D* owner) const;
  // The type and the points; circles, arcs and grids also their own data
  // when the source is of their kind.
  virtual void Assign(const T3DEdge& src);
  // Reverses the points (circles and arcs also negate their normal).
  virtual void InvertDirection();
  // The points as points (circles and arcs also centre and normal, grids
  // their corner and directions).
  virtual void Transform(const TMatrix4& matrix);
  // Draws the polyline through the renderer's lines.
  virtual void DrawLines(TRenderer* rd) const;

  // A copy of the same class for the owner, not added to any list.
  std::unique_ptr<T3DEdge> Clone(TObject3D* owner) const;
  // A copy added to the owner's edge list (an owner must be given).
  T3DEdge* CloneInto(TObject3D* owner) const;
  // A copy without owner in global coordinates (through the owner's global
  // matrix, when there is an owner).
  std::unique_ptr<T3DEdge> CloneWOOwner() const;

  TObject3D* Owner() const { return FOwner; }
  TEdgeType EdgeType() const { return FEdgeType; }
  void SetEdgeType(TEdgeType value) { FEdgeType = value; }
  bool DynamicEdge() const { return FDynamic; }
  void SetDynamicEdge(bool value) { FDynamic = value; }

  TVectorList& VertList() { return FVertices; }
  const TVectorList& VertList() const { return FVertices; }
  int32_t Count() const { return FVertices.Count(); }
  void SetCount(int32_t value) { FVertices.SetCount(value); }
  TVector3d Vertices(int32_t index) const { return FVertices.GetItem(index); }
  void SetVertices(int32_t index, const TVector3d& value) { FVertices.SetItem(index, value); }
  // The point in global coordinates (without owner the point itself).
  TVector3d GVertices(int32_t index) const;
  void AddVertex(const TVector3d& p) { FVertices.Add(p); }
  TVector3d First() const { return FVertices.First(); }
  TVector3d Last() const { return FVertices.Last(); }
  TVector3d GFirst() const { return GVertices(0); }
  TVector3d GLast() const { return GVertices(Count() - 1); }
  // The polyline's length.
  double Length() const;
  // Cuts the polyline to length l from its start; an edge is never
  // lengthened (nothing changes unless it is longer than l + 0.001).
  void SetLength(double l);
  // The unit vector from the first to the last point; (0, 0, 1) when they
  // are not more than 0.001 apart.
  TVector3d Dir() const;
  TVector3d GDir() const;

protected:
  // Copies into an edge of this class (used by Clone).
  std::unique_ptr<T3DEdge> CopyFor(TObject3D* owner) const;

private:
  friend class T3DEdgeList;
  TObject3D* FOwner;
  TVectorList FVertices;
  TEdgeType FEdgeType = e3tLine;
  bool FDynamic = false;
};

// A full circle: its points approximate it.
class T3DCircleEdge : public T3DEdge {
public:
  explicit T3DCircleEdge(TObject3D* owner = nullptr) : T3DEdge(owner) { SetEdgeType(e3tCircle); }

  std::unique_ptr<T3DEdge> CreateNew(TObject3D* owner) const override;
  void Assign(const T3DEdge& src) override;
  void InvertDirection() override;
  void Transform(const TMatrix4& matrix) override;

  // Appends the points of the circle (with a quarter of the owner's
  // accuracy) and places all points about the centre in the plane of the
  // normal; nothing for a radius up to 0.001 or an edge without owner.
  void Approximate();

  const TVector3d& Center() const { return FCenter; }
  void SetCenter(const TVector3d& value) { FCenter = value; }
  double Radius() const { return FRadius; }
  void SetRadius(double value) { FRadius = value; }
  const TVector3d& Normal() const { return FNormal; }
  void SetNormal(const TVector3d& value) { FNormal = value; }
  TVector3d GCenter() const;
  TVector3d GNormal() const;

private:
  TVector3d FCenter;
  double FRadius = 0;
  TVector3d FNormal{0, 0, 1};
};

// An arc: the points run from its start to its end.
class T3DArcEdge : public T3DCircleEdge {
public:
  explicit T3DArcEdge(TObject3D* owner = nullptr) : T3DCircleEdge(owner) { SetEdgeType(e3tArc); }
  std::unique_ptr<T3DEdge> CreateNew(TObject3D* owner) const override;
  // The middle point of the arc (not the circle centre).
  TVector3d ArcCenter() const;
  TVector3d GArcCenter() const;
};

// A grid of Count1 lines along Dir2 and Count2 lines along Dir1 from the
// corner Pos (its one point).
class T3DGridEdge : public T3DEdge {
public:
  explicit T3DGridEdge(TObject3D* owner = nullptr) : T3DEdge(owner) { SetEdgeType(e3tGrid); }

  std::unique_ptr<T3DEdge> CreateNew(TObject3D* owner) const override;
  void Assign(const T3DEdge& src) override;
  void Transform(const TMatrix4& matrix) override;
  // Not drawn when one-sided and its global normal points along the view
  // direction (dot product above 0.001).
  void DrawLines(TRenderer* rd) const override;

  TVector3d Normal() const { return FDir1 / FDir2; }
  const TVector3d& Pos() const { return FPos; }
  void SetPos(const TVector3d& value) { FPos = value; }
  const TVector3d& Dir1() const { return FDir1; }
  void SetDir1(const TVector3d& value) { FDir1 = value; }
  const TVector3d& Dir2() const { return FDir2; }
  void SetDir2(const TVector3d& value) { FDir2 = value; }
  double Step1() const { return FStep1; }
  void SetStep1(double value) { FStep1 = value; }
  double Step2() const { return FStep2; }
  void SetStep2(double value) { FStep2 = value; }
  int32_t Count1() const { return FCount1; }
  void SetCount1(int32_t value) { FCount1 = value; }
  int32_t Count2() const { return FCount2; }
  void SetCount2(int32_t value) { FCount2 = value; }
  bool TwoSided() const { return FTwoSided; }
  void SetTwoSided(bool value) { FTwoSided = value; }

private:
  TVector3d FPos;
  TVector3d FDir1{1, 0, 0};
  TVector3d FDir2{0, 1, 0};
  double FStep1 = 0;
  double FStep2 = 0;
  int32_t FCount1 = 0;
  int32_t FCount2 = 0;
  bool FTwoSided = false;
};

// The edges of one object; owns them.
class T3DEdgeList {
public:
  // All points of all edges, edge by edge, in the owner's coordinates.
  class TEdgePointsEnumerator : public TVector3DEnumerator {
  public:
    explicit TEdgePointsEnumerator(const T3DEdgeList* list) : FEdgeList(list) {}
    bool MoveNext() override;
    TVector3d Current() const override;

  private:
    const T3DEdgeList* FEdgeList;
    int32_t FEdgeIndex = 0;
    int32_t FPointIndex = -1;
  };

  explicit T3DEdgeList(TObject3D* owner = nullptr) : FOwner(owner) {}
  ~T3DEdgeList();
  T3DEdgeList(const T3DEdgeList&) = delete;
  T3DEdgeList& operator=(const T3DEdgeList&) = delete;

  TObject3D* Owner() const { return FOwner; }
  int32_t Count() const { return static_cast<int32_t>(FEdges.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(FEdges.capacity()); }
  // EListError "List index out of bounds (%d)" outside the list.
  T3DEdge* Edges(int32_t index) const;
  T3DEdge* operator[](int32_t index) const { return Edges(index); }

  // Take the edge over; its owner becomes the list's owner.
  T3DEdge* Add(std::unique_ptr<T3DEdge> edge);
  T3DEdge* Insert(int32_t index, std::unique_ptr<T3DEdge> edge);
  T3DEdge* AddPoint(const TVector3d& pos);
  T3DEdge* AddPoint(double x, double y, double z) { return AddPoint(TVector3d{x, y, z}); }
  T3DEdge* AddLine(const TVector3d& p1, const TVector3d& p2);
  T3DCircleEdge* AddCircle();
  T3DArcEdge* AddArc();
  T3DEdge* AddSpline();
  // The given directions are the grid's side vectors: unit directions and
  // Count = Trunc(|Dir| / Step).
  T3DGridEdge* AddGrid(const TVector3d& pos, const TVector3d& dir1, const TVector3d& dir2, double step1, double step2);
  void Delete(int32_t index);
  void Clear();
  int32_t IndexOf(const T3DEdge* edge) const;
  T3DEdge* Last() const { return Edges(Count() - 1); }
  // Frees every edge after the last one that is not dynamic.
  void ClearDynamicEdges();

  void DrawLines(TRenderer* rd) const;
  // The trailing dynamic edges, from the last backwards.
  void DrawDynamicLines(TRenderer* rd) const;
  TEdgePointsEnumerator GetEnumerator() const { return TEdgePointsEnumerator(this); }

  // Inverts every edge and reverses their order.
  void InvertDirection();
  // Replaces a polyline whose points lie on one circle by an arc edge;
  // false (edge kept) when it has 2 points or fewer, its first, middle and
  // last points are collinear, or an inner point is off the circle by
  // 0.001 or more.
  bool TransformToArc(int32_t index);
  // Splits every edge into pieces no longer than maxLength (+0.001); pieces
  // of arcs stay on the circle.
  void SubdivideEdges(double maxLength);
  // Appends the edges as plane elements (x, y): arcs and circles about Z
  // as arcs and circles, everything else as lines between its points.
  void ConvertToContour(T2DElemList& dest) const;

  void SaveTo(TXBSNode* node) const;
  void LoadFrom(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(TXmlNode node);
  // Loading clears the list first; truncated data raises EReadError.
  void SaveToStream(TStream& stream) const;
  void LoadFromStream(TStream& stream);
  // The XML form under the root "Edges", readable layout (a diagnostic aid).
  void PrintToFile(const std::string& fileName) const;

private:
  // A loaded edge of a stored type; nil for the types that are not restored.
  T3DEdge* AddLoaded(int32_t type, const TVector3d& center, const TVector3d& normal, const TVectorList& points);

  TObject3D* FOwner;
  std::vector<std::unique_ptr<T3DEdge>> FEdges;
};

} // namespace orv
