// Metal drawer systems ("SysBox").
#pragma once

#include <cstdint>
#include <memory>

#include "boxes/Boxes.BoxFurnCustom.h"

namespace orv {

// Stored by name.
enum TBoxSysFacadeType : int32_t { bsftFacade, bsftFalsity };

// What a new metal-system drawer has where the stored form's default is 0:
// the bottom, back and front narrower than the drawer by 75 (the strips of
// the rails and the metal sides), back and front 84 high.
constexpr double NewSysBottomWidthMinus = 75;
constexpr double NewSysPanelHeight = 84;

// A metal drawer system; owns the hole lists of its front, back and bottom
// ("HoleListFront", "HoleListBack", "HoleListBottom").
class TBoxParamsSys : public TXBSClass<TBoxParamsSys, TBoxParamsCustom> {
public:
  TBoxParamsSys();

  // The common defaults, then bsftFacade, SideHeight 100 and 0 elsewhere.
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  void LoadFromXML(TXmlNode node) override;

  TBoxPanelHoleList& HoleListFront() { return *FHoleListFront; }
  TBoxPanelHoleList& HoleListBack() { return *FHoleListBack; }
  TBoxPanelHoleList& HoleListBottom() { return *FHoleListBottom; }

  TBoxSysFacadeType FFacadeType = bsftFacade;
  double FFalsityWidthMinus = 0;
  double FFalsityHeight = 0;
  double FBackWidthMinus = 0;
  double FBackHeight = 0;
  bool FBackTop = false;
  double FSideHeight = 0;
  double FBottomWidthMinus = 0;
  double FMinusFalsityDSPBackDSP = 0;
  double FMinusFalsityDSPBackNotDSP = 0;
  double FMinusFalsityNotDSPBackDSP = 0;
  double FMinusFalsityNotDSPBackNotDSP = 0;
  double FBottomInsertFrontPanel = 0;
  double FBottomInsertBackPanel = 0;
  bool FHolesFrontBaseTop = false;
  bool FHolesBackBaseTop = false;
  std::unique_ptr<TBoxPanelHoleList> FHoleListFront;
  std::unique_ptr<TBoxPanelHoleList> FHoleListBack;
  std::unique_ptr<TBoxPanelHoleList> FHoleListBottom;

protected:
  void DeclareKindProperties(TXmlProperties& props) const override;
};

} // namespace orv

// ---- The builder of metal drawer systems ----
//
// TFurnBoxSys builds one drawer of a metal system: a chipboard bottom, a
// back of chipboard or a profile, two metal sides shown as extrusions, a
// facade with handles or a false front (chipboard or profile), the metal
// fixings where back or false front are narrower than the bottom, the holes
// of the back, front and bottom and the two guide rails
// (Boxes.BoxSys.Builder.cpp).

namespace orv {

class TAsmKit;
class TExtrusionBody;

class TFurnBoxSys : public TFurnBoxCustom {
public:
  // Bottom, back, front or facade, sides, handles (facade only), holes and
  // guide rails, reporting 0, 10, 20, 30, 40 (facade only), 50, 85 and 100
  // percent; false when the progress handler asked to stop.
  bool Make() override;
  // The inherited checks.
  bool FindErrors() override;
  // The box range: behind an inset facade, the box depth and the insets of
  // front and back; SysHeight in the middle of the band with MiddleFacade,
  // else from Z5 (a false front keeps the band).
  TRange3d GetBoxGab() override;
  // The fixed height of a false-front system: the back's (and front's)
  // height or profile width, at least SideHeight.
  static double GetBoxHeight(const TBoxParamsCustom* params, const TBoxesSetupParams* setupParams);

  TBoxParamsSys* Params() const;
  // A chipboard back standing on the bottom.
  bool IsBackOnBottom() const;
  // The rail length less the allowance of this front and back.
  double GetBoxDepth() const;
  // BackHeight (with the bottom when the back stands on it), FalsityHeight
  // for a false front, at least SideHeight.
  double GetSysHeight();

  TFurnPanel* PanelBottom() const { return FPanelBottom; }
  TFurnPanel* PanelBack() const { return FPanelBack; }
  TFurnPanel* PanelFront() const { return FPanelFront; }
  TExtrusionBody* ExtrBack() const { return FExtrBack; }
  TExtrusionBody* ExtrFront() const { return FExtrFront; }
  TFurnPanel* PanelFacade() const { return FPanelFacade; }

private:
  bool Falsity() const;
  bool FrontDSP() const;
  bool BackDSP() const;
  double FrontThickness();
  double BackThickness();
  void MakeBottom(const TRange3d& R);
  void MakeBack(const TRange3d& R, TAsmKit* kit);
  void MakeFront(const TRange3d& R, TAsmKit* kit);
  void MakeSides(const TRange3d& R, TAsmKit* kit);
  void MakeFixing(TAsmKit* kit, const std::string& name, double w, double thick, double length, const TVector3d& at);
  void PlaceHoles();

  TFurnPanel* FPanelBottom = nullptr;
  TFurnPanel* FPanelBack = nullptr;
  TFurnPanel* FPanelFront = nullptr;
  TExtrusionBody* FExtrBack = nullptr;
  TExtrusionBody* FExtrFront = nullptr;
};

} // namespace orv
