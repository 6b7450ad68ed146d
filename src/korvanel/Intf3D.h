// The 3D model interfaces handed to outside hosts: the model, its objects,
// lists, blocks, assemblies and drilled holes, the furniture panel with its
// outline, edge facings, face coverings and grooves, and the embeddable 3D
// view with its camera. Declarations only (unit ModelImpl implements them).
//
// Every result interface holds one new reference for the caller; a null
// result means "nothing". Texts are UTF-8. An index outside its list raises
// EListError "List index out of bounds (%d)". A wrapper whose object was
// deleted (by Clear, a load or the object's own deletion) raises E3DError
// "The object does not exist any more"; so does a hole list after the next
// DrillHoles.
#pragma once

#include <cstdint>
#include <string>

#include "base/OrvInterfaces.h"
#include "geometry/Geometry3D.h"
#include "korvanel/Intf2D.h"

class QWidget;

namespace orv {

// The identity every interface answers for.
inline constexpr const char* IUnknownIID = "{00000000-0000-0000-C000-000000000046}";

class IList3D;

class IObject3D : public IOrvQueryable {
public:
  static constexpr const char* IID = "{E2BD4FD7-647A-4531-857F-0C6724C2E571}";
  virtual int32_t GetUID() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetArtPos() = 0;
  // No rebuild, no notification.
  virtual void SetArtPos(const std::string& value) = 0;
  virtual bool IsList() = 0;
  // E3DError "The object is not list" for an object that is not a list.
  virtual IList3D* AsList() = 0;
  // The wrapper's interface of that identity into out (a new reference).
  virtual bool Supports(const char* iid, void** out) = 0;
  virtual bool IsType(const char* iid) = 0;
  // Empty when the wrapper lacks the interface.
  virtual TIntf<IOrvUnknown> AsType(const char* iid) = 0;
  virtual TVector3d GlobalToObject(const TVector3d& p) = 0;
  virtual TVector3d ObjectToGlobal(const TVector3d& p) = 0;
  virtual TVector3d DirGlobalToObject(const TVector3d& d) = 0;
  virtual TVector3d DirObjectToGlobal(const TVector3d& d) = 0;
};

class IList3D : public IObject3D {
public:
  static constexpr const char* IID = "{8ABF256F-7DE0-49D1-87B7-BF4A0620233F}";
  // Direct children.
  virtual int32_t GetCount() = 0;
  virtual IObject3D* GetItem(int32_t index) = 0;
};

// Blocks and assemblies share one identity.
class IBlock3D : public IList3D {
public:
  static constexpr const char* IID = "{59C37DB3-3DB0-43D5-B974-A4934C434683}";
};

class IAsm3D : public IList3D {
public:
  static constexpr const char* IID = "{59C37DB3-3DB0-43D5-B974-A4934C434683}";
};

enum THoleDrillMode3D : uint8_t { hdm3Automatic = 0, hdm3Through = 1, hdm3Blind = 2 };

// A drilled hole in the coordinates of the body it was drilled into.
class IHole3D : public IOrvUnknown {
public:
  static constexpr const char* IID = "{07F86D46-26BC-4442-A1BF-22E6CF1108FC}";
  virtual double GetDepth() = 0;
  virtual double GetDiameter() = 0;
  virtual TVector3d GetDirection() = 0;
  virtual uint8_t GetDrillMode() = 0;
  virtual TVector3d GetPosition() = 0;
  virtual double GetRadius() = 0;
};

class IHole3DList : public IOrvUnknown {
public:
  static constexpr const char* IID = "{DA5BBB43-CCAA-46E6-A752-925FEE966F13}";
  virtual int32_t GetCount() = 0;
  virtual IHole3D* GetHoles(int32_t index) = 0;
};

class IModel3D : public IList3D {
public:
  static constexpr const char* IID = "{3B796D00-5786-4E3A-BA56-D7A21B2C31B1}";
  virtual IObject3D* GetSelected() = 0;
  virtual int32_t GetSelectionCount() = 0;
  virtual IObject3D* GetSelection(int32_t index) = 0;
  // Selects only that object (null: none). obj must be a wrapper of this
  // model made by this library, else E3DError "Interface not supported".
  virtual void SetSelected(IObject3D* obj) = 0;
  virtual bool GetLimitsVisible() = 0;
  virtual void SetLimitsVisible(bool value) = 0;
  // The four file methods answer false on any failure; a failed save
  // leaves the file as it was.
  virtual bool OpenFile(const std::string& fileName) = 0;
  virtual bool SaveFile(const std::string& fileName) = 0;
  virtual bool OpenFalvisFile(const std::string& fileName) = 0;
  virtual bool SaveFalvisFile(const std::string& fileName, bool saveModel) = 0;
  virtual void Clear() = 0;
  virtual void Build() = 0;
  virtual void DrillHoles() = 0;
  // Null before any drilling, for an unknown body or one without holes.
  virtual IHole3DList* GetBodyHoles(IObject3D* body) = 0;
  virtual bool ArrangePositions(bool newOnly) = 0;
  virtual void SelectAll() = 0;
  virtual void UnSelectAll() = 0;
  virtual void SetFurnitureVisibility(bool value) = 0;
};

// ---- Panels ----

enum TPanel3DTexture : uint8_t { p3tNone = 0, p3tHorizontal = 1, p3tVertical = 2 };

// A copy of one edge facing: changing it does not change the model.
class IPanel3DButt : public IOrvUnknown {
public:
  static constexpr const char* IID = "{BECCA722-DF25-45AE-A4C4-5385670FB5F0}";
  virtual int32_t GetElemIndex() = 0;
  virtual std::string GetMaterial() = 0;
  virtual void SetElemIndex(int32_t value) = 0;
  virtual void SetMaterial(const std::string& value) = 0;
  virtual double GetAllowance() = 0;
  virtual bool GetIsTape() = 0;
  virtual bool GetClipPanel() = 0;
  // -1 when no groove is assigned.
  virtual int32_t GetCutIndex() = 0;
  virtual double GetOverhung() = 0;
  virtual std::string GetSign() = 0;
  virtual double GetThickness() = 0;
  virtual double GetWidth() = 0;
};

class IPanel3DButtList : public IOrvUnknown {
public:
  static constexpr const char* IID = "{ECBE4F37-2597-414C-9A17-85935D571C9A}";
  virtual int32_t GetCount() = 0;
  // A new wrapper with a copy of its own.
  virtual IPanel3DButt* GetButts(int32_t index) = 0;
};

class IPanel3DContour : public IContour2D {
public:
  static constexpr const char* IID = "{F9A7F7B4-50BD-4779-BCEC-D43509261289}";
  // The same list each time.
  virtual IPanel3DButtList* GetButts() = 0;
};

class IPanel3DPlastic : public IOrvUnknown {
public:
  static constexpr const char* IID = "{5345F22B-87D4-493A-BBF0-F5A9048BA765}";
  virtual std::string GetMaterial() = 0;
  virtual double GetMaterialWidth() = 0;
  virtual bool GetFrontSide() = 0;
  virtual uint8_t GetTextureOrientation() = 0;
  virtual double GetThickness() = 0;
};

// Has no identity of its own.
class IPanel3DPlasticList : public IOrvUnknown {
public:
  virtual int32_t GetCount() = 0;
  virtual IPanel3DPlastic* GetPlastics(int32_t index) = 0;
};

// A groove of a live panel.
class IPanel3DCut : public IOrvUnknown {
public:
  static constexpr const char* IID = "{D6BBB062-021F-4B7E-9F2F-087CE0596A48}";
  virtual IContour2D* GetContour() = 0;
  virtual std::string GetName() = 0;
  virtual IContour2D* GetTrajectory() = 0;
};

class IPanel3DCutList : public IOrvUnknown {
public:
  static constexpr const char* IID = "{52D602B3-8EF7-4F25-AE9B-3D762E6951B2}";
  virtual int32_t GetCount() = 0;
  virtual IPanel3DCut* GetCuts(int32_t index) = 0;
};

class IPanel3D : public IObject3D {
public:
  static constexpr const char* IID = "{DAC13921-C177-46E6-B212-E463A05562AB}";
  virtual std::string GetMaterial() = 0;
  virtual double GetMaterialWidth() = 0;
  virtual double GetThickness() = 0;
  virtual uint8_t GetTextureOrientation() = 0;
  virtual IPanel3DContour* GetContour() = 0;
  virtual IPanel3DContour* GetCroppedContour() = 0;
  virtual IPanel3DContour* GetWorkpieceContour() = 0;
  virtual IPanel3DContour* GetOrderedContour() = 0;
  virtual IPanel3DPlasticList* GetPlasticList() = 0;
  virtual IPanel3DCutList* GetCutList() = 0;
  // The local Z axis as a global direction.
  virtual TVector3d GetPlaneNormal() = 0;
  virtual bool GetBent() = 0;
};

// ---- The 3D view ----

// Draw modes and projections are numbered as the kernel's own: dmShade 0,
// dmLines 1, dmVisibleLine 2, dmVisibleAndHideLine 3, dmShadeAndLines 4;
// p3dNone 0, p3dFront, p3dBack, p3dLeft, p3dRight, p3dTop, p3dBottom,
// p3dIsometric, p3dPerspective, p3dAutoStandart, p3dAutoLeft, p3dAutoRight,
// p3dAutoTop, p3dAutoBottom, p3dAllowRotate 14.
using TControl3DDrawMode = uint8_t;
using TControl3DProjection = uint8_t;

enum TSelection3DObjects : uint8_t { s3dBody = 0, s3dPanel = 1, s3dBlock = 2, s3dAssembly = 3, s3dFurniture = 4 };
// Bit n for value n.
using TSelection3DFilter = uint8_t;
constexpr TSelection3DFilter SelectionBit(TSelection3DObjects kind) {
  return static_cast<TSelection3DFilter>(1u << kind);
}

class ICamera3D : public IOrvUnknown {
public:
  static constexpr const char* IID = "{4C6C8321-9F70-4DC0-A5F3-D64350E25F37}";
  virtual double GetAngleX() = 0;
  virtual double GetAngleY() = 0;
  virtual void SetAngleX(double value) = 0;
  virtual void SetAngleY(double value) = 0;
  virtual void ViewAll() = 0;
  virtual void BeginAnimate() = 0;
  // At the outermost end the camera moves smoothly to the new state.
  virtual void EndAnimate() = 0;
};

// A window component: AddRef and Release do not count (they answer -1), so
// releasing it never destroys the control.
class IControl3D : public IOrvQueryable {
public:
  static constexpr const char* IID = "{F269B6CA-E5FB-493E-A877-54FF6A088BE3}";
  // The same model and camera each time (a new reference for the caller).
  virtual IModel3D* GetModel() = 0;
  virtual ICamera3D* GetCamera() = 0;
  virtual QWidget* GetParentWindow() = 0;
  virtual void SetParentWindow(QWidget* value) = 0;
  virtual TControl3DDrawMode GetDrawMode() = 0;
  // Values above 4 are ignored.
  virtual void SetDrawMode(TControl3DDrawMode value) = 0;
  virtual TControl3DProjection GetProjection() = 0;
  virtual void SetProjection(TControl3DProjection value) = 0;
  virtual bool GetSelectObjects() = 0;
  virtual void SetSelectObjects(bool value) = 0;
  virtual TSelection3DFilter GetSelectFilter() = 0;
  virtual void SetSelectFilter(TSelection3DFilter value) = 0;
  // shift: bit 0 Shift, 1 Alt, 2 Ctrl, 3 left, 4 right, 5 middle button,
  // 6 double click (higher bits are ignored).
  virtual void MouseWheel(uint32_t shift, int32_t wheelDelta, int32_t x, int32_t y) = 0;
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
};

} // namespace orv
