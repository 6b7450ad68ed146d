// Fasteners: the hardware placed in a furniture model (screws, dowels, cam
// connectors, hinges, shelf supports, handles) and the holes it needs.
//
// A THole is one hole in the coordinates of the object that carries it: its
// entry point, its unit drilling direction, radius, depth, drill mode and,
// for a shaped hole, a contour in the hole's own XY plane. The hole frame
// (TransformMatrix) is the rotation turning +Z into the direction with the
// position as translation: in it the hole runs from z = 0 to z = depth.
//
// TFastenerHole is a stand-alone hole body, used when hardware is modelled
// by hand; its hole always runs along the body's +Z from its origin (the
// body's own placement puts it in place).
//
// TFastener is a mesh (the hardware) with an owned list of holes. Its
// movable part (the triangle lists from FirstRotTriList and the holes from
// FirstRotHole on) turns about the fastener's Z axis (fdmFaceFace) or slides
// along X (fdmParallelFaces, the angle then being a distance). The stored
// geometry stands at the rest angle LAngle; Build brings it to the current
// angle RotationAngle.
//
// Stored form of a fastener, in two pieces:
//   the object node: the base object keys, "FastID" (when not 0),
//   "RealLAngle" (the current angle, skipped within 1e-12 of pi/2) and, in
//   XBS only, "FalvisType" (always);
//   the furniture definition "F<FastID>", shared by every copy with the same
//   FastID, under the document root's "FurnList" when there is one, else in
//   the object's own node (written only once per place): "Name", "Article",
//   "FastID", "DatumMode", "ParamType", "FalvisType" (XBS), "ParamOffset",
//   "ParData" (XBS), "Color", "LAngle", "LAngle.Min", "LAngle.Max", "MinX"
//   .. "MaxZ", "ForEstimate", "Holes" (one "Hole" child per hole), "TriData"
//   (XBS: the binary triangle data; XML: Base64 of the tagged-stream form)
//   and "RotTriIndex", "RotHoleIndex".
// Reading looks for the definition in the object's own node first, then in
// the root's "FurnList"; without one the fastener stays empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FastenerTypes.h"
#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Renderer.h"

namespace orv {

class TExStream;
class TRandomGenerator;
class TList3D;
class T3DObjectList;

class THole {
public:
  THole() = default;
  virtual ~THole();
  THole(const THole&) = delete;
  THole& operator=(const THole&) = delete;

  // Position, direction, radius, depth, drill mode and contour (through the
  // tagged-stream form); Tag and Optional are not copied.
  void Assign(const THole& src);
  // Positions and directions within 0.001 in every component, radii and
  // depths closer than 0.001, the same drill mode.
  bool CompareHole(const THole& hole) const;
  // Position + Direction x Depth.
  TVector3d EndPosition() const;
  // The hole frame.
  TMatrix4 TransformMatrix() const;
  // The position as a point, the direction as a direction; a contour is
  // re-expressed in the new frame so that it stays where it was in space.
  void Transform(const TMatrix4& matrix);
  // The box of (-r, -r, 0)..(r, r, depth) in the hole frame, through mt.
  void GetGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const;

  // Tagged stream: vector position, vector direction, double radius, double
  // depth, integer drill mode, a Boolean telling whether a contour follows,
  // the contour records.
  void SaveTo(TExStream& stream) const;
  void LoadFrom(TExStream& stream);
  // Keys "X", "Y", "Z", "DirX", "DirY", "DirZ", "Radius", "Depth" (always),
  // "Tag", "DrillMode" (when not 0) and the child "Contour".
  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(TXmlNode node);

  const TVector3d& Position() const { return FPosition; }
  void SetPosition(const TVector3d& value) { FPosition = value; }
  const TVector3d& Direction() const { return FDirection; }
  void SetDirection(const TVector3d& value) { FDirection = value; }
  double Radius() const { return FRadius; }
  void SetRadius(double value) { FRadius = value; }
  double Diameter() const { return FRadius * 2; }
  void SetDiameter(double value) { FRadius = value / 2; }
  double Depth() const { return FDepth; }
  void SetDepth(double value) { FDepth = value; }
  THoleDrillMode DrillMode() const { return FDrillMode; }
  void SetDrillMode(THoleDrillMode value) { FDrillMode = value; }
  // Nil for a round hole.
  T2DElemList* Contour() const { return FContour.get(); }
  // A copy of the list; nil removes the contour.
  void SetContour(const T2DElemList* value);
  bool Optional() const { return FOptional; }
  void SetOptional(bool value) { FOptional = value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

private:
  TVector3d FPosition;
  TVector3d FDirection;
  double FRadius = 0;
  double FDepth = 0;
  THoleDrillMode FDrillMode = hdmAutomatic;
  std::unique_ptr<T2DElemList> FContour;
  bool FOptional = false;
  int32_t FTag = 0;
};

// The side lines of a round hole for the view of a renderer: up to four
// points in the hole frame (the ends of the first side line, then of the
// second). Perspective views touch the circle from the eye (nothing when the
// eye lies inside the footprint); parallel views take the two lines where
// the view grazes the cylinder (nothing when looking along the axis). The
// frame places the hole in the mesh's coordinates.
std::vector<TVector3d> HoleSilhouette(TRenderer* rd, double radius, double depth, const TMatrix4& frame,
                                      const TObject3D* mesh);
std::vector<TVector3d> HoleSilhouette(TRenderer* rd, const THole& hole, const TObject3D* mesh);

// A temporary extrusion made while a fastener builds the edges of a shaped
// hole; never part of a model.
class THoleExtrusion : public TCustomExtrusionBody {
  ORV_OBJECT3D_CLASS(THoleExtrusion)

public:
  double Accuracy = 1;
  double ObjectAccuracy() const override { return Accuracy; }

protected:
  explicit THoleExtrusion(const TObject3DInit& init) : TCustomExtrusionBody(init) {}
};

// A hole modelled as a body: diameter 10, depth 10, along +Z, automatic.
class TFastenerHole : public TCustomExtrusionBody, public IHoleCarrier {
  ORV_OBJECT3D_CLASS(TFastenerHole)

public:
  ~TFastenerHole() override;

  void DoDraw(TRenderer* rd) override;
  // Its lines are drawn in the lines pass of a shaded frame too.
  bool DrawsInLinesFill() const override { return true; }
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // A shaped hole: the extrusion of its contour by the depth. A round one:
  // no triangles, two side lines (set while drawing) and the two circles.
  void Build() override;
  // A round hole: (-r, -r, 0)..(r, r, depth) through mt; a shaped one: the
  // mesh box.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  bool CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  // A round hole is tested as the Z cylinder of its radius between 0 and
  // the depth.
  void RayIntersect(TRayInfo* ray) override;
  void GetHoleAxes(std::vector<THoleAxis>& holes) const override;

  THole& Hole() const { return *FHole; }

protected:
  explicit TFastenerHole(const TObject3DInit& init);

private:
  std::unique_ptr<THole> FHole;
};

class TFastener : public TTriMesh, public IHoleCarrier {
  ORV_OBJECT3D_CLASS(TFastener)

public:
  using THoleList = std::vector<std::unique_ptr<THole>>;

  ~TFastener() override;

  void DoDraw(TRenderer* rd) override;
  // Its lines are drawn in the lines pass of a shaded frame too.
  bool DrawsInLinesFill() const override { return true; }
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // Turns a pending movable part into place, then makes the hole edges.
  void Build() override;
  // SizeMin..SizeMax through mt; always true.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  void GetHoleAxes(std::vector<THoleAxis>& holes) const override;

  // Reads a furniture definition; with setColor its "Color" too.
  void LoadFurniture(TXmlNode fastNode, bool setColor);
  void LoadFurnitureXBS(const TXBSNode* fastNode, bool setColor);
  // The parameter document "ParData", created on first use.
  TXBSNode* GetParams();
  // Appends the text of every child of "Elements" of the parameter
  // document; false without document, node or children.
  bool FillElements(std::vector<std::string>& list) const;
  // Assembles the hardware from a hand-made model: the objects outside the
  // rotated list first, then those inside it (the movable part). furnList,
  // when given, is the furniture list of the document whose definitions the
  // new identifier must not collide with.
  void MakeFromModel(const T3DObjectList* model, const TList3D* rotatedList, const TXBSNode* furnList = nullptr);
  // After holes were added in code: the box, a size notification and a new
  // identifier.
  void MakeFromHoles(const TXBSNode* furnList = nullptr);
  void SetFirstRotatedHole(int32_t value) { FFirstRotHole = value; }
  void SetFirstRotTriList(int32_t value) { FFirstRotTriList = value; }
  // Recomputes SizeMin..SizeMax from the triangles and the holes.
  void ReCalcGabarits();
  // Moves the movable part by value (radians about Z for fdmFaceFace,
  // millimetres along X for fdmParallelFaces; nothing for other modes).
  void RotateMovablePart(double value);

  // Whether every required hole drills the body (the whole model when nil);
  // rebuilds the fastener when they all do.
  bool DrillHoles();
  bool DrillHoles(TObject3D* body);
  // Deletes the optional holes that drill nothing in the model.
  void RemoveOptionalHoles();

  // A fresh identifier in 1..2147483647 from the process's generator (seeded
  // once), used by no fastener of the model and by no definition of
  // furnList.
  static int32_t NewFastID(const TModel3D* model, const TXBSNode* furnList);
  // The same drawing from the given generator.
  static int32_t NewFastID(const TModel3D* model, const TXBSNode* furnList, TRandomGenerator& generator);

  // Appends a hole and returns it.
  THole* AddHole();
  THoleList& Holes() { return FHoles; }
  const THoleList& Holes() const { return FHoles; }
  int32_t HoleCount() const { return static_cast<int32_t>(FHoles.size()); }
  void DeleteHole(int32_t index);

  const std::string& CodeNumber() const { return FCodeNumber; }
  void SetCodeNumber(const std::string& value) { FCodeNumber = value; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode value) { FDatumMode = value; }
  TParamFastType ParamType() const { return FParamType; }
  void SetParamType(TParamFastType value) { FParamType = value; }
  TFalvisFastType FalvisType() const { return FFalvisType; }
  void SetFalvisType(TFalvisFastType value) { FFalvisType = value; }
  double ParamOffset() const { return FParamOffset; }
  void SetParamOffset(double value) { FParamOffset = value; }
  TXBSNode* AdvParamData() const { return FAdvParamData.get(); }
  // A copy named "ParData"; nil frees the document.
  void SetAdvParamData(const TXBSNode* value);
  const TRanged& LAngleRange() const { return FLAngleRange; }
  void SetLAngleRange(const TRanged& value) { FLAngleRange = value; }
  double LAngle() const { return FLAngle; }
  // Sets the rest angle and the current angle.
  void SetLAngle(double value);
  double RotationAngle() const { return FRotAngle; }
  // The movable part follows at the next Build.
  void SetRotationAngle(double value);
  double NeedRotAngle() const { return FNeedRotAngle; }
  bool ForEstimate() const { return FForEstimate; }
  void SetForEstimate(bool value) { FForEstimate = value; }
  int32_t FastID() const { return FFastID; }
  void SetFastID(int32_t value) { FFastID = value; }
  int32_t FirstRotHole() const { return FFirstRotHole; }
  int32_t FirstRotTriList() const { return FFirstRotTriList; }
  const TVector3d& SizeMin() const { return FSizeMin; }
  const TVector3d& SizeMax() const { return FSizeMax; }

protected:
  explicit TFastener(const TObject3DInit& init);

private:
  // The display edges: per round hole two side lines and two circles, per
  // shaped hole its extrusion's edges, and a point at the origin.
  void BuildHoleEdges();
  void ClearForLoading();
  void SaveFurnitureXBS(TXBSNode* def) const;
  void SaveFurnitureXml(TXmlNode def) const;
  // Brings the movable part to the rest angle for writing and back after.
  class TRestScope;

  std::string FCodeNumber;
  TFastenerDatumMode FDatumMode = fdmFaceFace;
  THoleList FHoles;
  TVector3d FSizeMin;
  TVector3d FSizeMax;
  int32_t FFastID = 0;
  bool FForEstimate = true;
  TParamFastType FParamType = pftNone;
  TFalvisFastType FFalvisType = fftNone;
  double FParamOffset = 0;
  TRanged FLAngleRange;
  double FLAngle;
  double FRotAngle;
  double FNeedRotAngle = 0;
  int32_t FFirstRotTriList = 0;
  int32_t FFirstRotHole = -1;
  std::unique_ptr<TXBSDoc> FAdvParamData;
};

} // namespace orv
