// Extrusion bodies: closed solids made by pushing a planar contour of lines,
// arcs, circles and ellipses along the local Z axis by a thickness.
//
// The contour lies in the plane z = 0 of the body's coordinates and the body
// spans z between 0 and Thickness (a negative thickness extrudes towards
// -Z): LowZ = min(0, Thickness), HighZ = max(0, Thickness). The build orders
// the contour into closed contours (outer ones counter-clockwise, holes
// clockwise; open chains are dropped), makes one side list per element, a
// bottom face at LowZ facing -Z through the tessellator and a top face at
// HighZ facing +Z as its mirrored copy.
//
// Side texture coordinates: u runs along the contour (restarting at 0 for
// every closed contour), v is the Z coordinate.
//
// TExtrusionBody adds clip planes: each keeps the half-space its normal
// points into and cuts the rest away with a Boolean subtraction of a prism.
//
// Persistence of TExtrusionBody, after the solid body's keys:
//   "Thickness"   XBS: double, always; XML: float, written unless 16. Both
//                 read with default 16.
//   "Contour"     child node: XBS the binary contour data, XML one child per
//                 line, arc or circle (ellipses are not stored in XML).
//   "ClipPlanes"  child node with the planes.
// Reading clears the contour and the planes first; loading does not build.
#pragma once

#include <algorithm>
#include <memory>

#include "geometry/Geometry2D.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Mesh.h"

namespace orv {

class TCustomExtrusionBody : public TSolidBody {
  ORV_OBJECT3D_CLASS(TCustomExtrusionBody)

public:
  ~TCustomExtrusionBody() override;

  // The XML and XBS readers' default thickness.
  static constexpr double DefaultThickness = 16;

  void Build() override;
  // Inherited, then the outline lines of curved sides for the current view
  // replace the dynamic edges.
  void UpdateZOrder(const TMatrix4& mt) override;
  // The mesh, then the dynamic edges in a line view (not inside a Boolean
  // operation).
  void DoDraw(TRenderer* rd) override;
  // The box of the contour between LowZ and HighZ through mt; the mesh's box
  // when the contour is empty. Needs no build.
  bool CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;

  // Adds to obj's edges, as dynamic edges between the two levels, the lines
  // where the view of rd grazes the arcs and circles of contour (top level
  // only).
  static void DrawGuides(TRenderer* rd, const T2DElemList& contour, TObject3D* obj, double lowZ, double highZ);

  // Width and height of the contour's bounding box.
  void ContourSize(double& width, double& height) const;

  T2DElemList* Contour() const { return FContour.get(); }
  // The body takes the list over and frees the one it held; nil stands for
  // an empty contour.
  void SetContour(std::unique_ptr<T2DElemList> value);
  double Thickness() const { return FThickness; }
  void SetThickness(double value) { FThickness = value; }
  double LowZ() const { return std::min(0.0, FThickness); }
  double HighZ() const { return std::max(0.0, FThickness); }
  // Set by the build when the ordered contour has an arc or a circle.
  bool HasArcsOrCircles() const { return FHasArcsOrCircles; }

protected:
  explicit TCustomExtrusionBody(const TObject3DInit& init);

  bool FHasArcsOrCircles = false;

private:
  std::unique_ptr<T2DElemList> FContour;
  double FThickness = 1.0;
};

class TExtrusionBody : public TCustomExtrusionBody {
  ORV_OBJECT3D_CLASS(TExtrusionBody)

public:
  // The contour build, then every clip plane cuts the solid.
  void Build() override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  TPlaneList& ClipPlanes() { return FClipPlanes; }
  const TPlaneList& ClipPlanes() const { return FClipPlanes; }
  // Moves by (0, 0, dz) every plane that cuts the far end of the body: those
  // whose normal's Z sign (N.z >= 0) differs from the sign of Thickness
  // (Thickness >= 0).
  void TransformClipPlanes(double dz);
  // The smallest and largest vertex Z of the built triangles; 0 and 0
  // without triangles.
  void CalcZLimits(double& zMin, double& zMax) const;
  // The height left after clipping.
  double CalcRealHeight() const;

protected:
  explicit TExtrusionBody(const TObject3DInit& init) : TCustomExtrusionBody(init) {}

private:
  // The prism that removes what lies behind the plane, into the solid; a
  // plane parallel to Z (|N.z| < 0.001) gives nothing.
  void BuildClipPrism(const TPlane& plane, TSolidBody* solid) const;
  // Cuts the built solid by every plane in list order; the cut faces are
  // appended as triangle lists of their own.
  void BuildClipPlanes();

  TPlaneList FClipPlanes;
};

// The side triangles of one contour element.
class TExtrusionSide : public TTriangleList {
public:
  explicit TExtrusionSide(TMaterial* material = nullptr) : TTriangleList(material) {}

  // Appends the side of elem between the two levels, adds its edges to the
  // owner's edge list, advances texCoord by the element's length and appends
  // the element's outline points at lowZ to vertices (when given). Lines,
  // arcs, circles and ellipses only; the list must belong to a mesh (its
  // ObjectAccuracy counts the segments). Lines shorter than 0.001 add
  // nothing.
  void Build(const T2DElement& elem, double lowZ, double highZ, double& texCoord, TVectorList* vertices);
  void UpdateTextureMatrix() override;

private:
  void BuildLine(const T2DLine& line, double lowZ, double highZ, double& texCoord, TVectorList* vertices);
  void BuildCurve(const T2DElement& elem, double lowZ, double highZ, double& texCoord, TVectorList* vertices);
};

// A bottom or top face.
class TExtrusionFace : public TGLUTriangulator {
public:
  explicit TExtrusionFace(TMaterial* material = nullptr) : TGLUTriangulator(material) {}
  void UpdateTextureMatrix() override;
};

} // namespace orv
