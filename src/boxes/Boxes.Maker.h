// The drawer builder driver: turns one drawer definition and the setup
// parameters into a set of drawers in a niche. It takes the usable part of
// the niche, shares its height among the drawers, puts the four niche
// panels around it, runs one builder per drawer and, on request, checks the
// result.
//
// Drawer 0 is the top drawer; the others follow downwards. The niche range
// of a build starts at the origin.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxFurnCustom.h"
#include "geometry/Geometry2D.h"

namespace orv {

class T3DObjectList;
class TBoxBuildContext;
class TBoxesSetupParams;
class TBoxParamsCustom;
class TFurnPanel;

// Operations that a host may call by name on an object of class T.
template <class T> class TPublishedMethods {
public:
  using TMethod = std::function<void(T&)>;

  void Register(const std::string& name, TMethod method) { FMethods[name] = std::move(method); }
  bool Contains(const std::string& name) const { return FMethods.count(name) != 0; }
  // Calls the operation on obj; false when no operation has that name.
  bool Call(T& obj, const std::string& name) const {
    auto it = FMethods.find(name);
    if (it == FMethods.end()) return false;
    it->second(obj);
    return true;
  }

private:
  std::map<std::string, TMethod> FMethods;
};

// The builder of the four niche panels around the niche (its Gabs):
// "Ниша - Верхняя панель", "Ниша - Нижняя панель", "Ниша - Левая панель"
// and "Ниша - Правая панель", in a block of their own.
class TFurnBoxPreview : public TFurnBoxCustom {
public:
  // Creates the four panels of the side material and the thicknesses of
  // SidesThickness, then builds the block. Always true.
  bool Make() override;
  // Checks nothing; false.
  bool FindErrors() override;
  // Frees the four panels and the block that holds them.
  void DeletePanels();

  TFurnPanel* PanelLeft = nullptr;
  TFurnPanel* PanelRight = nullptr;
  TFurnPanel* PanelTop = nullptr;
  TFurnPanel* PanelBottom = nullptr;
  T2DRect SidesThickness{16, 16, 16, 16};
};

// Reports progress in percent; the handler may set cancel to ask for a stop.
using TNotifyEvent = std::function<void()>;

class TBoxesMaker {
public:
  TBoxesMaker();
  ~TBoxesMaker();
  TBoxesMaker(const TBoxesMaker&) = delete;
  TBoxesMaker& operator=(const TBoxesMaker&) = delete;

  // Builds every drawer; true when all were built. A cancelled or failed
  // drawer gives false, an exception of a builder passes on; either way the
  // objects this build created are removed from Owner (what was there
  // before stays) and Z5 of the current offsets gets back its value.
  // EInvalidOperation without setup parameters, definition or owner, or
  // for a definition of a kind without a builder.
  bool MakeBoxes();
  // Adds the checks of the last build to SetupErrorList: the top and bottom
  // clearances, each builder's own checks, the fasteners that cannot drill
  // their holes and the intersecting bodies. Nothing without an error list
  // or a built drawer. Published as "CheckErrors".
  void CheckErrors() { CheckErrors(true); }
  // Without the intersection step when withIntersections is false.
  void CheckErrors(bool withIntersections);
  // The first three of those: the clearances and each builder's own checks
  // (cheap; they need no niche panel).
  void CheckSizes();
  // The last step alone: every pair of bodies of the drawers and the model
  // that intersect. stop (may be empty) is asked before each body; true
  // ends the step with the pairs found so far. Nothing without an error
  // list or a built drawer.
  void CheckIntersections(const std::function<bool()>& stop = nullptr);

  // The operations a host may call by name ("CheckErrors").
  static const TPublishedMethods<TBoxesMaker>& PublishedMethods();
  // Calls a published operation; false when there is none of that name.
  bool CallMethod(const std::string& name) { return PublishedMethods().Call(*this, name); }

  // The niche: the free opening between the niche panels.
  TRange3d Gabarits;
  // Not owned.
  T3DObjectList* Owner = nullptr;
  TBoxesSetupParams* SetupParams = nullptr;
  TBoxParamsCustom* Params = nullptr;
  TFormProgressEvent OnProgress;
  // Called after each drawer that was built.
  TNotifyEvent OnNextProgress;
  // Not owned.
  TBoxSetupErrorList* SetupErrorList = nullptr;
  // Remove the niche panels at the end of a successful build.
  bool DeleteGabPanels = true;
  // Run CheckSizes at the end of a successful build, before the niche
  // panels go (the preview's checks).
  bool CheckBuiltSizes = false;
  // Run the checks of CheckErrors but the intersections instead (sizes, the
  // builders' own, fasteners that cannot drill), at the same point: the
  // intersection tests of every body pair would take several times the
  // preview's own build.
  bool CheckBuiltAll = false;
  // Thicknesses of the niche panels.
  T2DRect SidesThickness{16, 16, 16, 16};
  // What the main thread prepared for the build, given to every builder
  // (not owned; nil: the empty context).
  const TBoxBuildContext* BuildContext = nullptr;

  // The builders of the last build, in drawer order.
  const std::vector<std::unique_ptr<TFurnBoxCustom>>& CreatedBoxList() const { return FCreatedBoxList; }
  // The usable niche of the last build.
  const TRange3d& NicheGabs() const { return FNicheGabs; }
  // The range of each drawer of the last build, from the top.
  const std::vector<TRange3d>& CalcedGabs() const { return FCalcedGabs; }

  // Chooses the current offsets, then the usable niche and the drawer
  // ranges, without building (the first steps of MakeBoxes).
  void CalcGabs();
  // The usable niche: Gabarits after the top and bottom clearances.
  TRange3d GetNicheGabs() const;
  // The range of each drawer in the usable niche (FNicheGabs).
  void CalcBoxGabs();

private:
  struct TBuilderKind;
  const TBuilderKind& Kind() const;
  void RemoveCreated(const std::vector<TObject3D*>& before);

  std::vector<std::unique_ptr<TFurnBoxCustom>> FCreatedBoxList;
  TRange3d FNicheGabs;
  std::vector<TRange3d> FCalcedGabs;
};

} // namespace orv
