// The article and the model limits of a hand-modelled piece of hardware.
//
// TFurnArticle carries the catalogue data of the hardware, its placement
// (datum mode) and the limits of its movable part; it is copied into the
// fastener made from the model (AssignToFastener). Stored keys after the
// base object keys: "Code", "Author", "Subject", "Enterprise", "Notes",
// "OrderCode", "OrderName" (unless empty), "DatumMode" (unless 0),
// "LAngle", "LAngle.Min", "LAngle.Max" (unless pi/2), "LDistance",
// "LDistance.Min", "LDistance.Max" (unless 200), "ForEstimate" (when
// false), "AllowSymmetry" (when true), "BuildAccuracy" (unless 0.7),
// "RotationList" (always) and, in XBS only, "FalvisType" (unless 0),
// "Furniture" (always) and "ExtraInfo" (always; kept as it was read).
//
// TModelLimits is the visible reference of a hardware model: the size box,
// or the reference panels of its datum mode with an optional grid, drawn
// translucently. Stored keys after the base object keys: "Width", "Height",
// "Depth", "GridSize" (always in XBS), "LAngle" (unless pi/2), "LDistance"
// (unless 100), "DatumMode" (unless 0).
#pragma once

#include <memory>
#include <string>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FastenerTypes.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.UID.h"
#include "platform/Guid.h"

namespace orv {

class TFastener;

class TFurnArticle : public TObject3D {
  ORV_OBJECT3D_CLASS(TFurnArticle)

public:
  ~TFurnArticle() override;

  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  // The name; with a code, the name, a carriage return and the code.
  std::string NameWithCode() const;
  // Datum mode, name with code, colour, exchange kind, estimate flag and
  // the angles of the modes that have them; hardware loses the element
  // names of its parameter document.
  void AssignToFastener(TFastener* fastener) const;

  // The article created last in the designer and still alive; nil when
  // none.
  static TFurnArticle* Find(const TDesigner3D* ds);

  const TGUID& GUID() const { return FGUID; }
  const std::string& Author() const { return FAuthor; }
  void SetAuthor(const std::string& value) { FAuthor = value; }
  const std::string& Subject() const { return FSubject; }
  void SetSubject(const std::string& value) { FSubject = value; }
  const std::string& Enterprise() const { return FEnterprise; }
  void SetEnterprise(const std::string& value) { FEnterprise = value; }
  const std::string& Notes() const { return FNotes; }
  void SetNotes(const std::string& value) { FNotes = value; }
  const std::string& OrderCode() const { return FOrderCode; }
  void SetOrderCode(const std::string& value) { FOrderCode = value; }
  const std::string& OrderName() const { return FOrderName; }
  void SetOrderName(const std::string& value) { FOrderName = value; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode value) { FDatumMode = value; }
  bool Furniture() const { return FFurniture; }
  void SetFurniture(bool value) { FFurniture = value; }
  const TRanged& LAngleRange() const { return FLAngleRange; }
  void SetLAngleRange(const TRanged& value) { FLAngleRange = value; }
  bool ForEstimate() const { return FForEstimate; }
  void SetForEstimate(bool value) { FForEstimate = value; }
  TUIDList& RotationList() const { return *FRotationList; }
  double LAngle() const { return FLAngle; }
  void SetLAngle(double value) { FLAngle = value; }
  const TRanged& LDistanceRange() const { return FLDistanceRange; }
  void SetLDistanceRange(const TRanged& value) { FLDistanceRange = value; }
  double LDistance() const { return FLDistance; }
  void SetLDistance(double value) { FLDistance = value; }
  bool AllowSymmetry() const { return FAllowSymmetry; }
  void SetAllowSymmetry(bool value) { FAllowSymmetry = value; }
  double BuildAccuracy() const { return FBuildAccuracy; }
  void SetBuildAccuracy(double value) { FBuildAccuracy = value; }
  TFalvisFastType FalvisType() const { return FFalvisType; }
  void SetFalvisType(TFalvisFastType value) { FFalvisType = value; }
  TXBSDoc& ExtraInfo() const { return *FExtraInfo; }
  const std::string& Code() const { return FCode; }
  void SetCode(const std::string& value) { FCode = value; }

protected:
  // E3DError "Creating GUID failed" when no identifier can be made.
  explicit TFurnArticle(const TObject3DInit& init);

private:
  TGUID FGUID;
  std::string FAuthor;
  std::string FSubject;
  std::string FEnterprise;
  std::string FNotes;
  std::string FOrderCode;
  std::string FOrderName;
  TFastenerDatumMode FDatumMode = fdmNone;
  bool FFurniture = true;
  TRanged FLAngleRange;
  bool FForEstimate = true;
  std::unique_ptr<TUIDList> FRotationList;
  double FLAngle;
  TRanged FLDistanceRange;
  double FLDistance = 0;
  bool FAllowSymmetry = false;
  double FBuildAccuracy = 0.7;
  TFalvisFastType FFalvisType = fftNone;
  std::unique_ptr<TXBSDoc> FExtraInfo;
  std::string FCode;
};

class TModelLimits : public TTriMesh {
  ORV_OBJECT3D_CLASS(TModelLimits)

public:
  // The material of the reference geometry.
  static constexpr const char* LimitsMaterial = "~$$$ModelLimits";

  // Far behind everything in a line view, in front of everything otherwise.
  void UpdateZOrder(const TMatrix4& mt) override;
  void DoDraw(TRenderer* rd) override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  void Build() override;
  // Only rays tagged 1 can hit the limits.
  void RayIntersect(TRayInfo* ray) override;
  bool RayTraced() const override { return false; }

  // Rebuilds the reference geometry of the datum mode.
  void BuildLimits();

  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }
  const TVector3d& LimitSize() const { return FSize; }
  void SetLimitSize(const TVector3d& value) { FSize = value; }
  double Width() const { return FSize.x; }
  void SetWidth(double value) { FSize.x = value; }
  double Height() const { return FSize.y; }
  void SetHeight(double value) { FSize.y = value; }
  double Depth() const { return FSize.z; }
  void SetDepth(double value) { FSize.z = value; }
  double GridSize() const { return FGridSize; }
  void SetGridSize(double value) { FGridSize = value; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode value) { FDatumMode = value; }
  double MaterialThickness() const { return FMaterialThickness; }
  void SetMaterialThickness(double value) { FMaterialThickness = value; }
  double LCornerAngle() const { return FLCornerAngle; }
  void SetLCornerAngle(double value) { FLCornerAngle = value; }
  double LDistance() const { return FLDistance; }
  void SetLDistance(double value) { FLDistance = value; }
  TParamFastType ParamType() const { return FParamType; }
  void SetParamType(TParamFastType value) { FParamType = value; }

protected:
  explicit TModelLimits(const TObject3DInit& init);

private:
  // A panel of thickness MaterialThickness from the rectangle, placed by
  // the matrix: its triangles and edges join the limits'.
  void AddPanel(double x1, double y1, double x2, double y2, const TMatrix4& placement);
  void AddGrid(const TVector3d& pos, const TVector3d& dir1, const TVector3d& dir2, bool twoSided);
  void BuildBox();

  TVector3d FSize{500, 800, 300};
  double FGridSize = 0;
  TFastenerDatumMode FDatumMode = fdmNone;
  double FMaterialThickness = 16;
  bool FActive = false;
  double FLCornerAngle;
  double FLDistance = 200;
  TParamFastType FParamType = pftNone;
};

} // namespace orv
