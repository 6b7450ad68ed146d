// The furniture panel: the board of cabinet furniture, a flat contour in the
// X-Y plane of the panel extruded along Z by the panel's thickness.
//
// The contour is kept as the user drew it; the build prepares it for the
// current contour mode (band offsets, closed ordered contours, corners joined
// again) and makes one side list per prepared element, then one layer of
// sides per facing, stacked outwards with the glue layer
// (InterlayerThickness) on the high side (HighZ) or the low side (LowZ), a
// back face at LowZ facing -Z and a front face at HighZ facing +Z, each in
// the material of its outermost facing. Only the modes fcmPart and
// fcmPartContour make a mesh; the others prepare the contour for drawings
// and the contour editor.
//
// Stored form, after the solid body's keys (XML carries no "Kind"):
//   "Thick"               float, always; read with default 16
//   "TexDir"              integer, when not ftoNone
//   "Bent"                Boolean, when true
//   "Kind"                integer, when not fpkNone ("IsDoor" true, read
//                         only, stands for fpkDoor)
//   "Contour"             node, always
//   "BentContour"         node, when there is a bent contour, followed by
//   "InterlayerThickness" float, always, and
//   "BentDirection"       integer, when not fpfFront
//   "Butts"               node of "Butt" records, when there are bands
//   "Plastics"            node of "Plastic" records, when there are facings
//   "Cuts"                node of "Cut" records, when there are cuts
// XML writes the keys its reader reads: "Thick", "TexDir", "Contour", the
// bent contour, "Bent", "Butts", "Plastics", "Cuts". Older XML files give
// the bent form as "BentRad" and "BentPos" (one arc, see MakeOlderBentArc);
// without "BentRad" the "BentContour" node is read.
#pragma once

#include <memory>
#include <vector>

#include "base/MessageDialogs.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanelTypes.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry2D.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Mesh.h"

namespace orv {

class TFurnCutList;
class TFurnPanel;

// The band data of one element of a prepared contour: one per element of
// the panel contour, in contour order, then one per corner joint in the
// order the joints were made.
struct TElemButtInfo {
  // Index of the element in the panel contour; -1 for a joint.
  int32_t ElemIndex = -1;
  // The band's material, or nil.
  TMaterial* Material = nullptr;
  // The signed offset of the element; positive grows the material.
  double Thickness = 0;
  // The element in the prepared contour; nil when it lies in no closed
  // contour.
  T2DElement* OrderedElem = nullptr;
  TFurnButt* Butt = nullptr;
};
using TElemButtInfoList = std::vector<std::unique_ptr<TElemButtInfo>>;

// The side surface of one prepared contour element.
class TFurnPanelSide : public TExtrusionSide {
public:
  explicit TFurnPanelSide(TMaterial* material = nullptr) : TExtrusionSide(material) {}
  // Index of the element in the panel's contour; -1 for a joint.
  int32_t ElemIndex = -1;
  // Running number among the non-joint elements of the prepared contours;
  // -1 for a joint.
  int32_t OrderedIndex = -1;
  // The band of the element, or nil.
  TFurnButt* Butt = nullptr;
};

// The back or front face of the panel.
class TFurnPanelFace : public TExtrusionFace {
public:
  explicit TFurnPanelFace(TMaterial* material = nullptr) : TExtrusionFace(material) {}
  TFurnPanelFaceType Side = fpfBack;
  // The outermost facing on that face, or nil.
  TFurnPlastic* Plastic = nullptr;
};

class TFurnPanel : public TSolidBody {
  ORV_OBJECT3D_CLASS(TFurnPanel)

public:
  ~TFurnPanel() override;

  // The readers' default thickness; a new panel has 1.
  static constexpr double DefaultThickness = 16;

  void UpdateZOrder(const TMatrix4& mt) override;
  void DoDraw(TRenderer* rd) override;
  void CalcTextureMatrices() override;
  void LoadFromXml(TXmlNode node) override;
  // Writes exactly the keys LoadFromXml reads, in its order.
  void SaveToXml(TXmlNode node) const override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  void Build() override;

  T2DElemList* Contour() const { return FContour.get(); }
  // Copies the contour and prepares the contours again (no build).
  void SetContour(const T2DElemList& newContour);
  // Frees the bands of the element, moves those of later elements down and
  // deletes the element (nothing when out of range).
  void DeleteContourElem(int index);
  void MakeRectangleContour(double width, double height);
  void MakeRectangleContour(const T2DPoint& min, const T2DPoint& max);

  TFurnButtList* Butts() const { return FButts.get(); }
  TFurnPlasticList* Plastics() const { return FPlastics.get(); }

  // The prepared contour of the current mode.
  const TContoursList& ContourList() const { return *FContourList; }
  // The band data of the prepared contour.
  const TElemButtInfoList& TempButtList() const { return FTempButtList; }
  // Prepares the contour of the current mode afresh (see RollButts) and
  // keeps its box; false when it gives no closed contour.
  bool PrepareContours();
  // The preparation step: every element of contour gets an info in infos
  // with the band data of the mode, is moved by the offsets of its bands,
  // the elements are ordered into closed, oriented contours in
  // contourList, and neighbours that no longer meet are joined again.
  // E2DError when a corner to join has an element other than a line or an
  // arc.
  void RollButts(T2DElemList& contour, TContoursList& contourList, TFurnContourMode mode, TElemButtInfoList& infos);
  // The prepared element of a contour element; nil when absent.
  T2DElement* FindOrderedElem(int32_t elemIndex) const;
  // Appends copies of the prepared elements (the contour's elements in
  // order, then the joints) to outList; with newButts, each band on a
  // copied element is copied there with its element index set to the
  // copy's position.
  void FindOrderedContour(T2DElemList& outList, TFurnButtList* newButts) const;
  T2DPoint ContourSizeMin() const { return FContourSizeMin; }
  T2DPoint ContourSizeMax() const { return FContourSizeMax; }

  double Thickness() const { return FThickness; }
  void SetThickness(double value) { FThickness = value; }
  double LowZ() const { return FLowZ; }
  double HighZ() const { return FHighZ; }
  double MiddleZ() const { return (FLowZ + FHighZ) / 2; }
  double ZThickness() const { return FHighZ - FLowZ; }
  TFurnTextureOrientation TextureOrientation() const { return FTextureOrientation; }
  void SetTextureOrientation(TFurnTextureOrientation value);
  // The panel's cuts (owned; frees them when the panel goes).
  TFurnCutList* Cuts() const { return FCuts.get(); }
  bool Bent() const { return FBent; }
  // True needs a bent contour: E3DError "Bent contour is not assigned"
  // (Bent stays as it was).
  void SetBent(bool value);
  T2DElemList* BentContour() const { return FBentContour.get(); }
  // Takes the list over; nil removes the bent contour and switches Bent off.
  void SetBentContour(std::unique_ptr<T2DElemList> value);
  // Copies the value into the bent contour (made when absent); nil removes
  // it and switches Bent off.
  void SetBentContour(const T2DElemList* value);
  double InterlayerThickness() const { return FInterlayerThickness; }
  void SetInterlayerThickness(double value) { FInterlayerThickness = value; }
  TFurnPanelFaceType BentDirection() const { return FBentDirection; }
  void SetBentDirection(TFurnPanelFaceType value) { FBentDirection = value; }
  TFurnPanelKind Kind() const { return FKind; }
  void SetKind(TFurnPanelKind value) { FKind = value; }
  bool HasArcsOrCircles() const { return FHasArcsOrCircles; }
  bool HasEdging() const { return FHasEdging; }
  TFurnContourMode ForDrawing() const { return FForDrawing; }
  void SetForDrawing(TFurnContourMode value) { FForDrawing = value; }
  // Off, a build in a mesh mode prepares the contour of the mode and the
  // heights of the faces as it always does but makes no mesh: for readers
  // of a panel's measures that never look at its surface. On by default;
  // neither stored nor copied.
  bool MeshWanted() const { return FMeshWanted; }
  void SetMeshWanted(bool value) { FMeshWanted = value; }

  // The rectangle test of the contour and its bounding box, on each request.
  bool IsContourRectangle() const;
  double ContourWidth() const;
  double ContourHeight() const;
  // Only for a rectangle: keep the lower-left corner, change the size and build.
  void SetContourWidth(double value);
  void SetContourHeight(double value);

  // With a list given every side face of the element is added and the last
  // one returned; otherwise the first one. Nil when absent.
  TFurnPanelSide* FindSideFacesByElem(int32_t elemIndex, std::vector<TFurnPanelSide*>* faces) const;
  TFurnPanelSide* FindSideFaceByElem(int32_t elemIndex) const { return FindSideFacesByElem(elemIndex, nullptr); }
  TFurnPanelSide* FindSideFaceByOrder(int32_t orderedIndex) const;
  TFurnPanelFace* FindFace(TFurnPanelFaceType faceType) const;

  // The plane of the front (through HighZ, normal +Z) or back face (LowZ,
  // normal -Z), in global coordinates when global is set.
  TPlane CalcPanelPlane(TFurnPanelFaceType side, bool global) const;

  // For a bent panel with a bent contour the point is also unbent: X is
  // the length along the bent contour from the contour's left edge, Z the
  // signed distance from the curve.
  TVector3d V3DGlobalToObject(const TVector3d& v) const;
  TVector3d V3DObjectToGlobal(const TVector3d& v) const { return ObjectToGlobal(v); }
  TVector3d N3DGlobalToObject(const TVector3d& v) const { return NGlobalToObject(v); }
  TVector3d N3DObjectToGlobal(const TVector3d& v) const { return NObjectToGlobal(v); }
  T2DPoint P2DGlobalToObject(const TVector3d& v) const;
  TVector3d P2DObjectToGlobal(const T2DPoint& p, double zPos) const { return ObjectToGlobal({p.x, p.y, zPos}); }
  TVector3d BendVertex(const TVector3d& v) const { return v; }
  TVector3d UnbendVertex(const TVector3d& v) const { return v; }

  // Maps a flat panel point (and its normal with calcNormal) onto the bent
  // contour: X runs along the curve from the contour's left edge, Z across
  // it along the curve's left normal; Y stays. Points beyond the ends
  // follow the extension of the last (first) element.
  void BentVNTransform(TVector3d& p, TVector3d& n, bool calcNormal) const;
  // Refines the flat mesh and its edges along X and maps them onto the
  // bent contour; without a bent contour Bent is switched off.
  void BendMesh();
  // The refinement of BendMesh: splits every triangle whose X extent
  // exceeds step at the middle of its longest X edge until none does;
  // false when the split bound was reached first.
  bool RefineForBending(double step);
  // The most triangle splits one bending may make, and the most points it
  // may insert into the edges (a guard against meshes that would never
  // finish or exhaust the memory).
  double BendSplitLimit() const { return FBendSplitLimit; }
  void SetBendSplitLimit(double value) { FBendSplitLimit = value; }
  // Takes the body that built, a copy of this panel made and built in
  // another designer (the drawer preview's worker), has made, instead of
  // building again: the prepared contour made afresh (cheap), the heights,
  // the triangle lists and edges moved over (built keeps none), the bands
  // and facings they name being this panel's own at the same places, the
  // lists in built's material in this panel's, the build's messages,
  // then the texture matrices and the size. False, with
  // nothing taken, when the two differ in kind, mode, bands or facings or
  // this contour does not prepare; the caller then builds.
  bool TakeBuiltBody(TFurnPanel& built);
  // The cuts, band grooves and band profiles through Boolean operations in
  // batches of bodies whose boxes do not overlap.
  void ApplyCutsAndProfiles();
  // What the builds since the last load (and the load itself) had to
  // report: a bad bend, a refinement stopped at its bound. The reader
  // clears it; so may the caller.
  TMessageList& Messages() { return FMessages; }

  // The bent contour of older XML files: one arc about (pos, radius) of
  // radius |radius| - thickness spanning the contour width; nil (and a
  // message) when that radius is not above 0.001.
  std::unique_ptr<T2DElemList> MakeOlderBentArc(double radius, double pos);

protected:
  explicit TFurnPanel(const TObject3DInit& init);

  // Side faces of every prepared element between the two heights; the
  // outline points of each contour go to outlines when given.
  void BuildSides(const TContoursList& contours, TMaterial* material,
                  std::vector<std::unique_ptr<TVectorList>>* outlines, double highZ, double lowZ);
  // The step after the faces of the mesh modes: cuts and profiles (not in
  // a TFurnPanelCrop), then bending.
  virtual void AfterFacesBuilt();
  // The trajectory bodies of the bands on the prepared contour: their
  // groove bodies (profiles false) or their profile bodies.
  void AddButtBodies(bool profiles, std::vector<std::unique_ptr<TSolidBody>>& bodies);
  // The texture matrix of one triangle list of the panel.
  void CalcTextureMatrix(TTriangleList& list) const;

  std::unique_ptr<T2DElemList> FContour;
  std::unique_ptr<TContoursList> FContourList;
  std::unique_ptr<TFurnButtList> FButts;
  std::unique_ptr<TFurnPlasticList> FPlastics;
  std::unique_ptr<TFurnCutList> FCuts;
  double FThickness = 1;
  T2DPoint FContourSizeMin, FContourSizeMax;
  TFurnTextureOrientation FTextureOrientation = ftoNone;
  double FLowZ = 0, FHighZ = 0;
  double FBuildAccuracy = 0;
  TElemButtInfoList FTempButtList;
  bool FBent = false;
  std::unique_ptr<T2DElemList> FBentContour;
  TFurnPanelKind FKind = fpkNone;
  double FInterlayerThickness = 0;
  TFurnPanelFaceType FBentDirection = fpfFront;
  bool FHasArcsOrCircles = false;
  bool FHasEdging = false;
  TFurnContourMode FForDrawing = fcmPart;
  bool FMeshWanted = true;
  TMessageList FMessages;
  double FBendSplitLimit = 2e6;
};

// A panel created in drawing mode: it prepares its contour and makes no mesh.
class TFurnPanelCrop : public TFurnPanel {
  ORV_OBJECT3D_CLASS(TFurnPanelCrop)

protected:
  explicit TFurnPanelCrop(const TObject3DInit& init) : TFurnPanel(init) { FForDrawing = fcmDrawing; }
};

} // namespace orv
