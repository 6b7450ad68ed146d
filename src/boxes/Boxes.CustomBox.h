// The abstract drawer builder: the drawer's range, the list it builds into,
// the part materials and thicknesses, and the creation of panels, grooves,
// edge bands, bodies, assemblies and fasteners; with the setup error list
// that a build fills.
//
// Builders run on the preview's worker thread, on objects of one build and
// without locks. They never read files or the settings: groove parameters
// and edging profiles come from the build context, which the main thread
// fills before the build (see Boxes.BuildContext.h). Builders keep
// references to what they create and never free it; everything belongs to
// the owner list.
//
// Panel coordinates: CreatePanel lays the contour (0, 0)-(Width, Height) in
// the panel's XY plane with the thickness towards +Z, contour elements 0
// bottom, 1 right, 2 top, 3 left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry3D.h"

namespace orv {

class IButtMaterial;
class T2DTrajectoryBody;
class T3DObjectList;
class TAsmKit;
class TBoxBuildContext;
class TExtrusionBody;
class TFastener;
class TFurnAsm;
class TFurnCut;
class TFurnPanel;
class TObject3D;
class TParamFastener;

// The part whose material and thickness a builder asks for.
enum TBoxPartKind : int32_t { bpkSide, bpkBack, bpkFront, bpkBottom, bpkFacade, bpkGuideRail };

// Progress of a build in percent; the handler may set cancel to ask for a
// stop.
using TFormProgressEvent = std::function<void(double progress, bool& cancel, const std::string& info)>;

// One error or remark of a build.
// The box of a panel's contour on its two faces, in the coordinates of its
// list (global: in global coordinates), each coordinate ordered.
TRange3d PanelFacesRange(const TFurnPanel* panel, bool global);

class TBoxSetupError {
public:
  // The translated "Ошибка" (hard) or "Замечание", ": ", then Text.
  std::string FullText() const;

  std::string FText;
  // The model identifiers of the objects that the error names; -1 for none.
  int32_t FObjId1 = -1;
  int32_t FObjId2 = -1;
  // An error, else a remark.
  bool FIsHardError = false;
  // The name of the parameter the error concerns ("YminNapr", "YMinBox").
  std::string FResourseString;
};

// The errors of a build; owns them.
class TBoxSetupErrorList {
public:
  TBoxSetupErrorList() = default;
  TBoxSetupErrorList(const TBoxSetupErrorList&) = delete;
  TBoxSetupErrorList& operator=(const TBoxSetupErrorList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TBoxSetupError& Items(int32_t index) const;
  void Clear() { FItems.clear(); }

  // Appends an error naming the identifiers of the objects given.
  TBoxSetupError& AddNew(const std::string& text, const TObject3D* obj1, const TObject3D* obj2, bool isHardError);
  // An error names exactly these two objects, in either order (a nil object
  // stands for -1).
  bool FindError(const TObject3D* obj1, const TObject3D* obj2) const;
  bool ExistsHardErrors() const;

private:
  std::vector<std::unique_ptr<TBoxSetupError>> FItems;
};

class TBoxCustom {
public:
  TBoxCustom();
  virtual ~TBoxCustom();
  TBoxCustom(const TBoxCustom&) = delete;
  TBoxCustom& operator=(const TBoxCustom&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual void SetOwner(T3DObjectList* value);
  // Without setup parameters: the translated "ДСП" for every part.
  virtual std::string GetMaterialName(TBoxPartKind kind);
  // Without setup parameters: 16 for every part.
  virtual double GetThickness(TBoxPartKind kind, bool pogon);
  // False when the build was cancelled.
  virtual bool Make() = 0;
  virtual bool FindErrors() = 0;

  // The drawer's range.
  const TRange3d& Gabs() const { return FGabs; }
  void SetGabs(const TRange3d& value) { FGabs = value; }
  T3DObjectList* Owner() const { return FOwner; }
  // What the main thread prepared for the build; an empty context while
  // none is given (then no groove set and no edging profile is found).
  const TBoxBuildContext& BuildContext() const;
  // Not owned; the context outlives the build.
  void SetBuildContext(const TBoxBuildContext* value) { FBuildContext = value; }

  // ---- Helpers: each creates its object in the list given, or in Owner ----
  // A rectangular panel (0, 0)-(Width, Height) of the part's material and
  // thickness, texture horizontal; not built.
  TFurnPanel* CreatePanel(TBoxPartKind kind, double width, double height);
  // A horizontal panel over X 0..Width and Z 0..Depth, thickness upwards;
  // elements 0 front, 1 right, 2 back, 3 left.
  TFurnPanel* CreatePanelXZ(TBoxPartKind kind, double width, double depth);
  // A vertical panel over Y 0..Height and Z 0..Depth, thickness towards +X;
  // elements 0 bottom, 1 front, 2 top, 3 back.
  TFurnPanel* CreatePanelYZ(TBoxPartKind kind, double depth, double height);
  // Builds the panel, then adds a band on element 0 to 3 for each material
  // given with a non-empty name, filled from it.
  void AddButts(TFurnPanel* panel, IButtMaterial* butt0, IButtMaterial* butt1, IButtMaterial* butt2,
                IButtMaterial* butt3, bool frontFace);
  // A groove of the panel along a line at contour Min.y + offset: the whole
  // contour width when |length| < 0.001, else that length centred. Its
  // section is width across and depth deep from face 0 (the low face) or
  // face 1 (the opposite face). Nil without panel.
  TFurnCut* AddCut(TFurnPanel* panel, int32_t face, double offset, double width, double depth, double length);
  // The same groove along contour Min.x + from .. Min.x + to.
  TFurnCut* AddCutLine(TFurnPanel* panel, int32_t face, double offset, double width, double depth, double from,
                       double to);
  // A sweep of side material along the right side, the back and the left
  // side of r, section side thickness x the height of r; turned +90° about
  // X; the caller places it.
  T2DTrajectoryBody* CreateTrajectoryBody(const TRange3d& r);
  TAsmKit* CreateAsmKit(T3DObjectList* list, const std::string& name);
  TFurnAsm* CreateAsm(T3DObjectList* list, const std::string& name);
  TExtrusionBody* CreateExtrusion(T3DObjectList* list, const std::string& materialName);
  // A fastener in Owner made from the template for the two thicknesses;
  // nil without a usable template.
  TFastener* CreateFast(TParamFastener* paramFast, double thick1, double thick2);

protected:
  TRange3d FGabs;
  T3DObjectList* FOwner = nullptr;

private:
  const TBoxBuildContext* FBuildContext = nullptr;
};

} // namespace orv
