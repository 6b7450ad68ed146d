// Bodies swept along a path: a plane section is placed at every point of the
// path in the frame of the path's direction and an "up" vector, consecutive
// sections are joined by quads of two triangles, and open paths are closed
// by caps. Rotation bodies sweep the section through a full turn about the
// local Z axis; the sphere is the rotation body of a half circle.
//
// The section frame at a path point: forward = the point's direction, up =
// the up vector made orthogonal to it, side = up x forward; the section
// point (x, y) lies at origin + x*sx*side + y*sy*up, where (sx, sy) is the
// point's scale (the x scale widens mitred corners).
//
// Section normals: two per section point, entry 2j towards the previous
// segment and 2j + 1 towards the next one; the sweep reads, for the segment
// from point j to j + 1, the entries 2j + 1 and 2j + 2.
//
// Side texture coordinates are (section length, path length).
//
// Persistence (after the solid body's keys): T2DRotationBody "Contour";
// T2DTrajectoryBody "Trajectory" then "Contour", each a child node with the
// elements (XBS binary data, XML children); TSphere3D "Radius" (XBS always,
// XML unless 0). The prepared lists are derived data and are not stored.
//
// Errors: a path chain of two or more elements that begins or ends with
// something else than a line or an arc raises E3DError "Incorrect contour";
// a closed path whose last and first directions are opposite raises
// E3DError "Соседние нормали точки противоположны по знаку".
#pragma once

#include <memory>
#include <vector>

#include "geometry/Geometry2D.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Mesh.h"

namespace orv {

enum TTrajectoryPlugType : uint8_t { tplBegin, tplEnd };

class TTrajectoryBody : public TSolidBody {
  ORV_OBJECT3D_CLASS(TTrajectoryBody)

public:
  // The sweep over the prepared lists. Nothing at all happens unless there
  // are two path points or more, every path list has one entry per point and
  // the section normals two per section point. The mesh is not cleared.
  void Build() override;

  void AddContourPoint(const TVector2f& p, const TVector2f& normalPrev, bool edge, const TVector2f& normalNext);
  void ClearContour();
  void ClearTrajectory();
  // The section from a closed chain oriented clockwise.
  void MakeContour(const T2DElemList& elements);
  // The path from a chain in the plane z = 0; extraRadius is added to the
  // radius with which arc and circle segments are counted. A chain without
  // lines, arcs or circles gives an empty path.
  void MakeTrajectory(const T2DElemList& elements, double extraRadius);

  // The prepared lists (filled by the owner in code for a plain sweep).
  TVectorList& Trajectory() { return FTrajectory; }
  TVectorList& TrajectoryDirections() { return FTrajectoryDirections; }
  TVectorList& TrajectoryUp() { return FTrajectoryUp; }
  std::vector<bool>& TrajectoryEdge() { return FTrajectoryEdge; }
  TVector2fList& TrajectoryScale() { return FTrajectoryScale; }
  TVectorList& TrajectoryNormalsPrev() { return FTrajectoryNormalsPrev; }
  TVectorList& TrajectoryNormalsNext() { return FTrajectoryNormalsNext; }
  bool TrajectoryClosed() const { return FTrajectoryClosed; }
  void SetTrajectoryClosed(bool value) { FTrajectoryClosed = value; }
  TVector2fList& ContourPoints() { return FContour; }
  TVector2fList& ContourNormals() { return FContourNormals; }
  std::vector<bool>& ContourEdge() { return FContourEdge; }
  double TrajectoryLength() const { return FTrajectoryLength; }
  double ContourLength() const { return FContourLength; }
  double ContourPosX() const { return FContourPosX; }
  double ContourPosY() const { return FContourPosY; }
  double ContourSizeX() const { return FContourSizeX; }
  double ContourSizeY() const { return FContourSizeY; }

protected:
  explicit TTrajectoryBody(const TObject3DInit& init) : TSolidBody(init) {}

  TVectorList FTrajectory;
  TVectorList FTrajectoryDirections;
  TVectorList FTrajectoryUp;
  std::vector<bool> FTrajectoryEdge;
  TVector2fList FTrajectoryScale;
  TVectorList FTrajectoryNormalsPrev;
  TVectorList FTrajectoryNormalsNext;
  bool FTrajectoryClosed = false;
  TVector2fList FContour;
  TVector2fList FContourNormals;
  std::vector<bool> FContourEdge;
  double FTrajectoryLength = 0;
  double FContourLength = 0;
  double FContourPosX = 0;
  double FContourPosY = 0;
  double FContourSizeX = 0;
  double FContourSizeY = 0;
};

class TRotationBody : public TTrajectoryBody {
  ORV_OBJECT3D_CLASS(TRotationBody)

public:
  // Clears the mesh and the path, makes the 37-point full turn about Z and
  // sweeps; caps only when the angles do not make a full turn.
  void Build() override;

  double StartAngle() const { return FStartAngle; }
  void SetStartAngle(double value) { FStartAngle = value; }
  double EndAngle() const { return FEndAngle; }
  void SetEndAngle(double value) { FEndAngle = value; }
  // (StartAngle - EndAngle)/π lies within 0.001 of a whole number.
  bool FullAngle() const;

protected:
  explicit TRotationBody(const TObject3DInit& init);

private:
  double FStartAngle = 0;
  double FEndAngle;
};

class T2DRotationBody : public TRotationBody {
  ORV_OBJECT3D_CLASS(T2DRotationBody)

public:
  ~T2DRotationBody() override;
  // The first closed chain of the profile, made clockwise, is the section;
  // a profile without a closed chain leaves the body as it is.
  void Build() override;
  // The mesh, then in a line view the profile on both sides of the axis in
  // the plane facing the viewer.
  void DoDraw(TRenderer* rd) override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  T2DElemList& Contour2D() { return *FContour2D; }
  const T2DElemList& Contour2D() const { return *FContour2D; }

protected:
  explicit T2DRotationBody(const TObject3DInit& init);

private:
  std::unique_ptr<T2DElemList> FContour2D;
};

class T2DTrajectoryBody : public TTrajectoryBody {
  ORV_OBJECT3D_CLASS(T2DTrajectoryBody)

public:
  ~T2DTrajectoryBody() override;
  // The first closed chain of Contour2D is the section; every chain of
  // Trajectory2D adds its own sweep to the mesh.
  void Build() override;
  double ObjectAccuracy() const override { return TTrajectoryBody::ObjectAccuracy(); }
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  // Takes the next chain out of list: a circle alone, else the elements
  // connected to the first one (reversed where needed). With closed only
  // chains of more than one element whose ends meet are returned (others
  // are dropped); nil when the list runs out.
  static std::unique_ptr<T2DElemList> ExtractChain(T2DElemList& list, bool closed);

  T2DElemList& Trajectory2D() { return *FTrajectory2D; }
  const T2DElemList& Trajectory2D() const { return *FTrajectory2D; }
  T2DElemList& Contour2D() { return *FContour2D; }
  const T2DElemList& Contour2D() const { return *FContour2D; }

protected:
  explicit T2DTrajectoryBody(const TObject3DInit& init);

private:
  std::unique_ptr<T2DElemList> FTrajectory2D;
  std::unique_ptr<T2DElemList> FContour2D;
};

// A sphere about the local origin: the rotation body of a half circle of 19
// points.
class TSphere3D : public TRotationBody {
  ORV_OBJECT3D_CLASS(TSphere3D)

public:
  void Build() override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  double Radius() const { return FRadius; }
  void SetRadius(double value) { FRadius = value; }

protected:
  explicit TSphere3D(const TObject3DInit& init) : TRotationBody(init) {}

private:
  double FRadius = 0;
};

// The triangles of a cap.
class TTrajectoryPlug : public TGLUTriangulator {
public:
  TTrajectoryPlug(TMaterial* material, TTrajectoryPlugType type) : TGLUTriangulator(material), FType(type) {}
  TTrajectoryPlugType PlugType() const { return FType; }
  void GetTextureRect(double& dx, double& dy, double& sx, double& sy) const override;

private:
  TTrajectoryPlugType FType;
};

// The swept surface.
class TTrajectorySide : public TTriangleList {
public:
  explicit TTrajectorySide(TMaterial* material = nullptr) : TTriangleList(material) {}
  void GetTextureRect(double& dx, double& dy, double& sx, double& sy) const override;
};

} // namespace orv
