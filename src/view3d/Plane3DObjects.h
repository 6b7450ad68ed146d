// Auxiliary objects of a model: they help construction and annotate the
// model, take part in snapping through their edges and can be picked, but
// have no faces.
//
// - TAuxLine3D: an endless construction axis along the object's Z axis,
//   drawn as ten segments from -100000 to 100000; it has no box, so it never
//   enlarges the model's box, and is drawn first in the line draw mode and
//   last in every other mode.
// - TPlane3DObject and its descendants are flat objects drawn as their
//   edges in their local XY plane: TLine3D (a segment), TAxis3D (a rotation
//   axis: the segment and a small circle about its middle), TCircle3D,
//   TContour3D (lines, arcs and circles of a 2D contour) and TSize3D (a 3D
//   dimension along X with its value text).
//
// Stored form after the keys of every object: TLine3D and TAxis3D "Pos1",
// "Pos2" (vectors; XML child elements "x", "y", "z"); TCircle3D the float
// "Radius"; TContour3D the node "Contour" (XML elements "L", "A", "C"; XBS
// the binary contour records); TSize3D the floats "Size", "Length" and
// "Value". Missing floats read as 0. TAuxLine3D and TAxis3D.AxisDir store
// nothing.
#pragma once

#include <memory>
#include <string>

#include "geometry/Geometry2D.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Object.h"

namespace orv {

// Rays of this tag (the snapping's) pass auxiliary lines and dimensions.
constexpr int32_t AuxSkipRayTag = 2;

class TAuxLine3D : public TObject3D {
  ORV_OBJECT3D_CLASS(TAuxLine3D)

public:
  static constexpr double HalfLength = 100000;
  // The z-order key: first in the line draw mode, last otherwise.
  static constexpr double LinesModeZOrder = -1e25;
  static constexpr double OtherModesZOrder = 1e25;
  // The picking radius in screen pixels.
  static constexpr double PickPixels = 5;

  void UpdateZOrder(const TMatrix4& mt) override;
  // The segments at line width 1, in the line passes only.
  void DoDraw(TRenderer* rd) override;
  // No box.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  void RayIntersect(TRayInfo* ray) override;

  // The object's Z axis in global coordinates; setting turns Z into it.
  TVector3d Direction() const;
  void SetDirection(const TVector3d& value);
  TVector3d GetDirection() const { return Direction(); }
  const TVectorList& Lines() const { return *FLines; }

protected:
  explicit TAuxLine3D(const TObject3DInit& init);

private:
  std::unique_ptr<TVectorList> FLines;
};

// The base of the flat objects: draws its edges in the line passes while
// the renderer is rendering.
class TPlane3DObject : public TObject3D {
  ORV_OBJECT3D_CLASS(TPlane3DObject)

public:
  void DoDraw(TRenderer* rd) override;

protected:
  explicit TPlane3DObject(const TObject3DInit& init) : TObject3D(init) {}
};

class TLine3D : public TPlane3DObject {
  ORV_OBJECT3D_CLASS(TLine3D)

public:
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  void Build() override;
  // The two points widened by 0.001 on each side.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;

  const TVector3d& Pos1() const { return FPos1; }
  void SetPos1(const TVector3d& value) { FPos1 = value; }
  const TVector3d& Pos2() const { return FPos2; }
  void SetPos2(const TVector3d& value) { FPos2 = value; }
  // The unit vector from Pos1 to Pos2; (0, 0, 1) for points 0.001 or less
  // apart.
  TVector3d Direction() const;

protected:
  explicit TLine3D(const TObject3DInit& init) : TPlane3DObject(init) {}

private:
  TVector3d FPos1;
  TVector3d FPos2;
};

class TAxis3D : public TLine3D {
  ORV_OBJECT3D_CLASS(TAxis3D)

public:
  // Ratio of the marker circle's radius to the axis length.
  static constexpr double MarkerRatio = 0.05;

  void Build() override;

  bool AxisDir() const { return FAxisDir; }
  // Only stores the value; it is not saved.
  void SetAxisDir(bool value) { FAxisDir = value; }

protected:
  explicit TAxis3D(const TObject3DInit& init) : TLine3D(init) {}

private:
  bool FAxisDir = false;
};

// A circle about the local origin in the XY plane.
class TCircle3D : public TPlane3DObject {
  ORV_OBJECT3D_CLASS(TCircle3D)

public:
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // No edge for a radius of 0.001 or less.
  void Build() override;
  // (-R, -R, -0.1) .. (R, R, 0.1).
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;

  double Radius() const { return FRadius; }
  void SetRadius(double value) { FRadius = value; }

protected:
  explicit TCircle3D(const TObject3DInit& init) : TPlane3DObject(init) {}

private:
  double FRadius = 0;
};

// Lines, arcs and circles of a 2D contour in the local XY plane; elements
// of other kinds are kept but not shown.
class TContour3D : public TPlane3DObject {
  ORV_OBJECT3D_CLASS(TContour3D)

public:
  ~TContour3D() override;

  void SaveToXml(TXmlNode node) const override;
  // Reading replaces the contour's content.
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  void Build() override;
  // The contour's extent, z from -0.1 to 0.1; none for an empty contour.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;

  T2DElemList* Contour() const { return FContour.get(); }

protected:
  explicit TContour3D(const TObject3DInit& init);

private:
  std::unique_ptr<T2DElemList> FContour;
};

// A dimension measured along the local X axis from the origin, its
// dimension line raised by Length along Y, with the value above it.
class TSize3D : public TPlane3DObject {
  ORV_OBJECT3D_CLASS(TSize3D)

public:
  // The stroke-font slant of the value text (75 degrees).
  static constexpr double TextSlant = 1.3089969;
  // The text size at creation, and its ratio to the model's bounding
  // sphere radius from the first build on.
  static constexpr double InitialTextSize = 30;
  static constexpr double TextSizeRatio = 0.025;
  // The arrowheads' half angle in degrees.
  static constexpr double ArrowAngleDegrees = 15;

  void DoDraw(TRenderer* rd) override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  void Build() override;
  // (0, 0, -0.1) .. (Size, 1.5 × TextSize + Length, 0.1).
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  void RayIntersect(TRayInfo* ray) override;

  // Places the dimension from pos1 to pos2 with its extension lines
  // towards topPos: false (nothing changed) when pos2 or topPos coincides
  // with pos1 within 0.001. An extension direction parallel to the measured
  // one is replaced by the negated principal axis nearest to the camera's
  // right direction.
  bool MakeOnPoints(const TVector3d& pos1, const TVector3d& pos2, const TVector3d& topPos);

  double Size() const { return FSize; }
  // Also sets Value.
  void SetSize(double value);
  double Value() const { return FValue; }
  void SetValue(double value) { FValue = value; }
  double Length() const { return FLength; }
  void SetLength(double value) { FLength = value; }
  double TextSize() const { return FTextSize; }
  // The shown text: Value formatted "0.##".
  std::string ValueText() const;
  // The two arrowheads as four 2D segments, as last drawn.
  const TVector2fList& Lines() const { return *FLines; }

protected:
  explicit TSize3D(const TObject3DInit& init);

private:
  double FTextSize = InitialTextSize;
  double FValue = 0;
  double FSize = 0;
  double FLength = 0;
  std::unique_ptr<TVector2fList> FLines;
};

} // namespace orv
