// Parametric model objects: their position or size follows anchors
// (TParamAnchor) on other objects of the model, re-read on every build.
//
// - TParamFurnPanel: a furniture panel whose rectangle follows anchors on
//   its four sides (in panel coordinates) and whose position follows a
//   fifth anchor. Sides without a valid anchor keep PanelRect; PanelOffset
//   narrows the rectangle inward.
// - TParametricFastener, TParamAuxLine3D: move to their position anchor.
// - TParamContainter: fills the box SizeMin .. SizeMax (sides replaced by
//   valid anchors) with a grid of ObjCountX x ObjCountY x ObjCountZ cells:
//   the managed model in cell (0, 0, 0), clones of it in the others, and the
//   managed model-limits object sized to one cell.
//
// A move made by hand (not by the object's own build) clears the position
// anchor of the panel and the fastener.
//
// Persistence: only the panel stores its parameters, in XBS and in the XML
// model stream alike, after the panel's keys: the child "Rect" ("Left", "Right", "Top", "Bottom" from
// PanelRect, "dLeft", "dRight", "dTop", "dBottom" from PanelOffset) and the
// anchors in "AncLeft", "AncRight", "AncTop", "AncBottom", "AncPos". The
// other three classes store nothing beyond their bases: their bindings are
// lost on saving.
#pragma once

#include <cstdint>
#include <memory>

#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Anchors.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.LoadContext.h"
#include "kernel/Kernel3D.UID.h"
#include "platform/Guid.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

class TModelLimits;

// Implemented by every parametric object; not reference counted (the
// objects belong to their model).
class IParamObj3D {
public:
  static constexpr TGUID IID{0x54DE1080, 0x45B6, 0x4BA3, {0xB6, 0x54, 0x5C, 0x81, 0x50, 0x17, 0x2D, 0x37}};
  // Any of the object's anchors denotes an existing point.
  virtual bool AnchorValid() const = 0;

protected:
  ~IParamObj3D() = default;
};

class TParamFurnPanel : public TFurnPanel, public IParamObj3D, public I3DReferenceHolder {
  ORV_OBJECT3D_CLASS(TParamFurnPanel)

public:
  // Rectangles narrower or lower than this leave the contour as it is.
  static constexpr double MinRectSize = 0.001;

  ~TParamFurnPanel() override;

  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;
  // Every value of "Rect" and every anchor node is written, also at zero.
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void Build() override;
  void TransformationChanged() override;
  bool AnchorValid() const override;
  void RemapReferences(const T3DLoadContext& context) override;

  // Clears the four side anchors (not the position anchor).
  void ClearParams();
  // PanelRect := the extent of the contour.
  void GetRectFromPanel();

  TParamAnchor* AnchorBottom() const { return FAnchorBottom.get(); }
  TParamAnchor* AnchorTop() const { return FAnchorTop.get(); }
  TParamAnchor* AnchorLeft() const { return FAnchorLeft.get(); }
  TParamAnchor* AnchorRight() const { return FAnchorRight.get(); }
  TParamAnchor* AnchorPosition() const { return FAnchorPosition.get(); }
  const T2DRect& PanelRect() const { return FPanelRect; }
  void SetPanelRect(const T2DRect& value) { FPanelRect = value; }
  const T2DRect& PanelOffset() const { return FPanelOffset; }
  void SetPanelOffset(const T2DRect& value) { FPanelOffset = value; }

protected:
  explicit TParamFurnPanel(const TObject3DInit& init);

private:
  std::unique_ptr<TParamAnchor> FAnchorBottom;
  std::unique_ptr<TParamAnchor> FAnchorTop;
  std::unique_ptr<TParamAnchor> FAnchorLeft;
  std::unique_ptr<TParamAnchor> FAnchorRight;
  std::unique_ptr<TParamAnchor> FAnchorPosition;
  T2DRect FPanelRect;
  T2DRect FPanelOffset;
  bool FBuilding = false;
};

class TParametricFastener : public TFastener, public IParamObj3D {
  ORV_OBJECT3D_CLASS(TParametricFastener)

public:
  ~TParametricFastener() override;

  void Build() override;
  void TransformationChanged() override;
  bool AnchorValid() const override;

  TParamAnchor* AnchorPosition() const { return FAnchorPosition.get(); }

protected:
  explicit TParametricFastener(const TObject3DInit& init);

private:
  std::unique_ptr<TParamAnchor> FAnchorPosition;
  bool FBuilding = false;
};

class TParamContainter : public T3DObjectList, public IParamObj3D {
  ORV_OBJECT3D_CLASS(TParamContainter)

public:
  // The name of every copy of the managed model.
  static constexpr const char* CloneName = "Копия сборки";

  ~TParamContainter() override;

  void Build() override;
  void TransformationChanged() override;
  bool AnchorValid() const override;
  // Does nothing.
  void ClearParams() {}

  const TVector3d& SizeMin() const { return FSizeMin; }
  void SetSizeMin(const TVector3d& value) { FSizeMin = value; }
  const TVector3d& SizeMax() const { return FSizeMax; }
  void SetSizeMax(const TVector3d& value) { FSizeMax = value; }
  TParamAnchor* AnchorBottom() const { return FAnchorBottom.get(); }
  TParamAnchor* AnchorBack() const { return FAnchorBack.get(); }
  TParamAnchor* AnchorTop() const { return FAnchorTop.get(); }
  TParamAnchor* AnchorLeft() const { return FAnchorLeft.get(); }
  TParamAnchor* AnchorRight() const { return FAnchorRight.get(); }
  TParamAnchor* AnchorFront() const { return FAnchorFront.get(); }
  const TObject3DID& ManagedObject() const { return FManagedObj; }
  void SetManagedObject(const TObject3DID& value) { FManagedObj = value; }
  const TObject3DID& ManagedModel() const { return FManagedModel; }
  void SetManagedModel(const TObject3DID& value) { FManagedModel = value; }
  // Counts of 0 or less are ignored.
  int32_t ObjCountX() const { return FObjCountX; }
  void SetObjCountX(int32_t value);
  int32_t ObjCountY() const { return FObjCountY; }
  void SetObjCountY(int32_t value);
  int32_t ObjCountZ() const { return FObjCountZ; }
  void SetObjCountZ(int32_t value);
  const TUIDList& Clones() const { return *FClones; }

  // The managed object; nil when it does not exist, EInvalidCast when it is
  // not a model-limits object.
  TModelLimits* GetManagedObject() const;
  TObject3D* GetManagedModel() const { return FManagedModel.Obj(); }

protected:
  explicit TParamContainter(const TObject3DInit& init);

private:
  TVector3d FSizeMin;
  TVector3d FSizeMax;
  std::unique_ptr<TParamAnchor> FAnchorBottom;
  std::unique_ptr<TParamAnchor> FAnchorBack;
  std::unique_ptr<TParamAnchor> FAnchorTop;
  std::unique_ptr<TParamAnchor> FAnchorLeft;
  std::unique_ptr<TParamAnchor> FAnchorRight;
  std::unique_ptr<TParamAnchor> FAnchorFront;
  TObject3DID FManagedObj;
  TObject3DID FManagedModel;
  int32_t FObjCountX = 1;
  int32_t FObjCountY = 1;
  int32_t FObjCountZ = 1;
  std::unique_ptr<TUIDList> FClones;
};

class TParamAuxLine3D : public TAuxLine3D, public IParamObj3D {
  ORV_OBJECT3D_CLASS(TParamAuxLine3D)

public:
  ~TParamAuxLine3D() override;

  void Build() override;
  bool AnchorValid() const override;

  TParamAnchor* AnchorPosition() const { return FAnchorPosition.get(); }

protected:
  explicit TParamAuxLine3D(const TObject3DInit& init);

private:
  std::unique_ptr<TParamAnchor> FAnchorPosition;
};

} // namespace orv
