// HiddenLineRemoval: the hidden-line model of one drawing view.
//
// The model projects the edges and faces of 3D objects into view space
// (x, y in the drawing plane, z the depth: a larger z lies farther from the
// viewer) and splits every visible segment into the pieces that stay visible
// and the pieces hidden behind the faces. A view creates one model, sets its
// options and TransformationMatrix, loads objects (and may append segments
// of its own straight to the lists), calls HideLines at most once, reads the
// two lists and frees the model.
//
// The model owns every segment of its two lists and every occluding
// triangle. Lists that other code keeps of its segments (THLLines) only
// refer to them and must not outlive the model.
//
// Degenerate input is dropped silently: collinear triangles, segments whose
// projection is shorter than 0.001 in both x and y, and triangles or
// segments with a point that is not finite after the transformation (a
// perspective point on the eye plane).
//
// The order of the visible list after HideLines is fixed (the line merging
// relies on it): the k-d tree is refilled in post-order, and the visible
// pieces a cut makes go to the end of their node's list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/Geometry3D.h"

namespace orv {

class ICanvas2D;
class TObject3D;
class TTriMesh;
class T3DTriangle;

// Where the flagged edges of mesh triangles go: by facing, always to the
// visible segments, or nowhere.
enum THLAddEdgeMode : uint8_t { hlaemAuto, hlaemVisible, hlaemDoNotAdd };

// Progress and cancel: the handler gets the cancel flag (false on entry)
// and the percentage (0 to 100), and sets the flag to stop the operation.
using THLProgressEvent = std::function<void(bool& Cancel, double Percent)>;

// One segment in view space.
class THLLine {
public:
  THLLine() = default;
  THLLine(const TVector3d& APos1, const TVector3d& APos2, TObject3D* AOwner = nullptr)
      : Owner(AOwner), Pos1(APos1), Pos2(APos2) {
    UpdateData();
  }

  // Min, Max and LineDir from the end points.
  void UpdateData();
  // Pos1 + t·LineDir.
  TVector3d FindPos(double t) const { return Pos1 + LineDir * t; }
  // The geometry (ends, direction, bounds) of Src; the owner stays.
  void Assign(const THLLine& Src);

  TObject3D* Owner = nullptr; // not owned; may be nil
  TVector3d Pos1, Pos2;
  TVector3d LineDir; // Pos2 − Pos1, not normalised
  TVector3d Min, Max;
};

// One occluding face in view space; Normal.z is always positive.
class THLTriangle {
public:
  TVector3d Pos1, Pos2, Pos3;
  TVector3d Normal;
  TPlane Plane;
  TVector3d Min, Max;
};

// The drawing-plane box and the far depth of a segment, kept beside a list
// of segments so that the first test of a cut reads no segment.
struct THLSegmentBox {
  double MinX, MaxX, MinY, MaxY, MaxZ;
  static THLSegmentBox Of(const THLLine& S) { return {S.Min.x, S.Max.x, S.Min.y, S.Max.y, S.Max.z}; }
};
using THLBoxList = std::vector<THLSegmentBox>;

// A node of the k-d tree over the visible segments that HideLines builds.
class THLKDNode {
public:
  // Segment counts and levels that stop the build.
  static constexpr int32_t MaxLevel = 21;
  static constexpr int32_t MinSplitCount = 15;
  static constexpr double BoxMargin = 0.00001;
  static constexpr double SplitCostBar = 1.8;

  explicit THLKDNode(THLKDNode* AOwner = nullptr);
  ~THLKDNode();
  THLKDNode(const THLKDNode&) = delete;
  THLKDNode& operator=(const THLKDNode&) = delete;

  THLKDNode* Owner() const { return FOwner; }
  THLLine* Lines(int32_t Index) const { return FLinesList[Index]; }
  int32_t LineCount() const { return static_cast<int32_t>(FLinesList.size()); }
  std::vector<THLLine*>& LinesList() { return FLinesList; }
  bool Splitted() const { return FSplitted; }
  THLKDNode* ChildL() const { return FChildL.get(); }
  THLKDNode* ChildR() const { return FChildR.get(); }
  int32_t Level() const { return FLevel; }
  int32_t SplitAxis() const { return FSplitAxis; }
  double SplitPos() const { return FSplitPos; }
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  // The box a parent gives (the root's is taken from its segments).
  void SetBox(const TVector3d& AMin, const TVector3d& AMax);

  // Bounds, then the split by the cheapest middle plane, children first
  // left, then right.
  void Build();
  // Cuts the segments of the subtree by the triangle: whole hidden segments
  // move to Hidden, hidden pieces are appended to it, visible pieces stay.
  void ClipByTriangle(const THLTriangle& Triangle, std::vector<std::unique_ptr<THLLine>>& Hidden);
  // Appends the segments in post-order: ChildL, ChildR, then the node's own.
  void CollectLines(std::vector<THLLine*>& Dest) const;

  // The cut of one list by one triangle, walking it from the last segment to
  // the first; the tree applies it to every node it reaches. A segment that
  // is wholly hidden is taken out of the list and handed to Hidden; the
  // visible piece that a cut through the middle makes is appended to the
  // list (the list then owns it, like every other entry). Boxes holds the
  // boxes of the list's segments and is kept with it (made anew when its
  // size differs).
  static void ClipList(std::vector<THLLine*>& List, THLBoxList& Boxes, const THLTriangle& Triangle,
                       std::vector<std::unique_ptr<THLLine>>& Hidden);

private:
  THLKDNode* FOwner;
  std::vector<THLLine*> FLinesList; // not owned
  THLBoxList FBoxes;                // made at the first cut
  THLSegmentBox FListBox{};         // the box of the own segments, likewise
  bool FListBoxValid = false;
  TVector3d FGMin, FGMax;
  int32_t FLevel = 0;
  bool FSplitted = false;
  double FSplitPos = 0;
  int32_t FSplitAxis = 0;
  std::unique_ptr<THLKDNode> FChildL, FChildR;
  TVector3d FChildBox[2][2]; // the children's boxes (min, max), once built
  // The box of the segments the parent's build handed over (no margin).
  TVector3d FRawMin, FRawMax;
  bool FRawBoxKnown = false;
};

class THLModel {
public:
  using TLineList = std::vector<std::unique_ptr<THLLine>>;

  THLModel();
  virtual ~THLModel();
  THLModel(const THLModel&) = delete;
  THLModel& operator=(const THLModel&) = delete;

  // ---- Options ----
  const TMatrix4& TransformationMatrix() const { return FTransformationMatrix; }
  void SetTransformationMatrix(const TMatrix4& Value) { FTransformationMatrix = Value; }
  bool InvertedMatrix() const { return FInvertedMatrix; }
  void SetInvertedMatrix(bool Value) { FInvertedMatrix = Value; }
  bool TransformObjects() const { return FTransformObjects; }
  void SetTransformObjects(bool Value) { FTransformObjects = Value; }
  THLAddEdgeMode AddEdgeMode() const { return FAddEdgeMode; }
  void SetAddEdgeMode(THLAddEdgeMode Value) { FAddEdgeMode = Value; }
  double TransparencyThresold() const { return FTransparencyThresold; }
  void SetTransparencyThresold(double Value) { FTransparencyThresold = Value; }
  const THLProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(THLProgressEvent Value) { FOnProgress = std::move(Value); }

  // ---- Contents ----
  int32_t LineCount() const { return static_cast<int32_t>(FLines.size()); }
  int32_t HiddenLineCount() const { return static_cast<int32_t>(FHiddenLines.size()); }
  int32_t TriangleCount() const { return static_cast<int32_t>(FTriangles.size()); }
  THLLine* Lines(int32_t Index) const { return FLines[Index].get(); }
  THLLine* HiddenLines(int32_t Index) const { return FHiddenLines[Index].get(); }
  THLTriangle* Triangles(int32_t Index) const { return FTriangles[Index].get(); }
  int32_t LinesCapacity() const { return static_cast<int32_t>(FLines.capacity()); }
  void SetLinesCapacity(int32_t Value);
  // The lists themselves: other code may append segments, which then
  // belong to the model.
  TLineList& LinesList() { return FLines; }
  TLineList& HiddenLinesList() { return FHiddenLines; }

  // ---- Loading (virtual, in this order) ----
  // The triangles of every mesh of the subtree as occluders, their flagged
  // edges as segments.
  virtual void AddObject(TObject3D* Obj);
  // The same with the object scaled by Scale about its centre;
  // TransformationMatrix is restored on every path.
  virtual void AddObjectScale(TObject3D* Obj, double Scale);
  // The edge polylines of the object and its subtree as visible segments.
  virtual void AddObjectEdges(TObject3D* Obj);
  virtual void AddObjectEdgesScale(TObject3D* Obj, double Scale);

  // One segment given in view space (not transformed).
  void AddLine(const TVector3d& Pos1, const TVector3d& Pos2, TObject3D* AOwner, bool Hidden);
  // The triangles of one mesh with the given matrix; used by AddObject.
  void AddMesh(TTriMesh* Mesh);

  // Splits the visible segments against the occluders.
  void HideLines();
  // Empties the three lists; the options stay.
  void Clear();

  // Paints the hidden (Hidden true) or visible segments: through Transform
  // (affine), or from normalised coordinates onto Width × Height pixels.
  void Draw(ICanvas2D& Canvas, const TMatrix4& Transform, bool Hidden) const;
  void Draw(ICanvas2D& Canvas, int32_t Width, int32_t Height, bool Hidden) const;

private:
  // The object's matrix: its global matrix followed by the view, or the
  // view alone.
  TMatrix4 ObjectMatrix(const TObject3D* Obj) const;
  void AddTriangle(const T3DTriangle& Tri, TTriMesh* Mesh, const TMatrix4& M, bool Occluder);
  void AddEdgesOf(TObject3D* Obj);
  template <class F> void WithScale(TObject3D* Obj, double Scale, F&& Load);

  TLineList FLines;
  TLineList FHiddenLines;
  std::vector<std::unique_ptr<THLTriangle>> FTriangles;
  THLProgressEvent FOnProgress;
  TMatrix4 FTransformationMatrix = IdentityMatrix;
  THLAddEdgeMode FAddEdgeMode = hlaemAuto;
  bool FTransformObjects = true;
  bool FInvertedMatrix = false;
  double FTransparencyThresold = 0.5;
};

} // namespace orv
