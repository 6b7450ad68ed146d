// Drawers on guide rails ("StandartBox") and the placement rule of a group
// of fasteners.
#pragma once

#include <cstdint>
#include <memory>

#include "base/CutParameters.h"
#include "boxes/Boxes.BoxFurnCustom.h"

namespace orv {

// Stored by name.
enum TBoxConstructionType : int32_t {
  bctFPFrontVert,
  bctFPVertFront,
  bctFPAllFront,
  bctFPFrontAll,
  bctFrontVert,
  bctVertFront,
  bctAllFacade,
};
enum TBoxBottomType : int32_t { bbtCutsAllPanels, bbtCutsSides, bbtAddOnPanelDVP, bbtAddOnPanelDSP, bbtInsertPanel };
enum TBoxGuideRailsType : int32_t { bgrtBottom, bgrtSide, bgrtUnderBottom };
enum TCutInFacadeType : int32_t { ciftSaw, ciftCutter };

// How many fasteners of a group a joint gets, how far from its ends and on
// which step. Published, in order: "SetupFastener", "OffsetSide",
// "SizeInter", "FastMainCountBefore", "FastAdditionalCountBefore",
// "FastMainCountAfter", "FastAdditionalCountAfter", "Step". A new object
// has every value 0 and is off; SetDefaults gives on, 25, 200, 1, 0, 2, 0,
// 32.
class TBoxSetupFastener : public TXBSClass<TBoxSetupFastener> {
public:
  void SetDefaults() override;
  // The "after" count for joints longer than SizeInter, else the "before"
  // one.
  int32_t FastMainCount(double dist) const;
  int32_t FastAdditionalCount(double dist) const;
  // The older XML form: a missing value reads as false or 0.
  void LoadFromXML(TXmlNode node);

  bool FSetupFastener = false;
  double FOffsetSide = 0;
  double FSizeInter = 0;
  int32_t FFastMainCountBefore = 0;
  int32_t FFastAdditionalCountBefore = 0;
  int32_t FFastMainCountAfter = 0;
  int32_t FFastAdditionalCountAfter = 0;
  double FStep = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// A drawer on guide rails; owns its four setup fasteners, its two groove
// parameters and the holes of its back panel ("HolesBack").
class TBoxParamsStandart : public TXBSClass<TBoxParamsStandart, TBoxParamsCustom> {
public:
  TBoxParamsStandart();

  // The common defaults, then the kind's; the setup fasteners are left as
  // they are (a new drawer has them off and 0).
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  void LoadFromXML(TXmlNode node) override;

  TBoxConstructionType FBoxConstruction = bctFPFrontVert;
  TBoxBottomType FBoxBottomType = bbtCutsAllPanels;
  double FBottomInsertDepth = 0;
  TBoxGuideRailsType FBoxGuideRailsType = bgrtBottom;
  double FMaxSideThickness = 0;
  double FOffsetSide = 0;
  double FOffsetBottomPanel = 0;
  bool FBackPanelYEqalsTopPanelY = false;
  bool FFalsityPanelYEqalsTopPanelY = false;
  double FCutDepthEps = 0;
  double FRailsInCutDepth = 0;
  bool FCutInFacade = false;
  TCutInFacadeType FCutInFacadeType = ciftSaw;
  double FCutFacadeAdd = 0;
  double FCutForRailsBackWidth = 0;
  double FCutForRailsFalsityWidth = 0;
  std::unique_ptr<TCutParams> FCutForBottom;
  std::unique_ptr<TCutParams> FCutForRails;
  double FBoxDepthMinus = 0;
  bool FBokBaza = false;
  double FRez1 = 0;
  double FRez2 = 0;
  std::unique_ptr<TBoxSetupFastener> FFastSetupBox;
  std::unique_ptr<TBoxSetupFastener> FFastSetupFacadeHor;
  std::unique_ptr<TBoxSetupFastener> FFastSetupFacadeVert;
  std::unique_ptr<TBoxSetupFastener> FFastSetupBottom;
  std::unique_ptr<TBoxPanelHoleList> FHolesBack;

  TBoxPanelHoleList& HolesBack() { return *FHolesBack; }

protected:
  void DeclareKindProperties(TXmlProperties& props) const override;
};

} // namespace orv

// ---- The builder of drawers on guide rails ----
//
// TFurnBoxStandart turns a TBoxParamsStandart and the setup parameters into
// one drawer in its slot (Gabs): two sides, a back and a front panel behind
// the facade (or a frame body), the bottom with its grooves, the facade and
// its groove, the handles, the fasteners of box, bottom and facade and the
// two guide rails with the grooves, notches and holes they need
// (Boxes.BoxStandart.Builder.cpp, Boxes.BoxStandart.Rails.cpp). The box
// panels are coloured 0x004080, the bottom 0x0080FF.

namespace orv {

class T2DTrajectoryBody;
class TBoxesSetupParamsBoxOffsets;

class TFurnBoxStandart : public TFurnBoxCustom {
public:
  // The inherited value; a preview build gives 3 for a grooved or
  // fibreboard bottom whatever the material says.
  double GetThickness(TBoxPartKind kind, bool pogon) override;
  // Panels, facade, bottom, rail grooves, facade groove, handles,
  // fasteners and guide rails, reporting 0, 10, 20, 25, 30, 35, 50, 85 and
  // 100 percent; false when the progress handler asked to stop (what was
  // made stays in the owner list). EInvalidOperation without a standard
  // definition or setup parameters.
  bool Make() override;
  // The inherited checks only.
  bool FindErrors() override;
  // Rails in a groove of the sides: a section as wide as the groove that
  // reaches RailsInCutDepth into it; rails under the bottom: the rail
  // united with its extension down to the bottom fasteners and with the
  // notch under the bottom; otherwise the default section.
  void MakeRailContour(const T2DRect& rect, T2DElemList& contour) override;
  // The inherited rails; for rails under the bottom also the notches of
  // back and front panel and the holes of the sides (into kit).
  void MakeGuideRails(const TRange3d& boxGab, T3DObjectList* kit, bool withBoxFasteners) override;
  // The slot narrowed by OffsetSide (widened by the side thickness for
  // rails under the bottom), between the bottom offset Z5 and the box top,
  // BoxWidthList.CurrentWidth - BoxDepthMinus deep from the front (behind
  // an inset facade). Before an add-on bottom exists the range lies above
  // it; afterwards it reaches down to cover it.
  TRange3d GetBoxGab() override;

  // The definition as a standard one; nil for another kind.
  TBoxParamsStandart* Params() const;
  // The construction has a front panel behind the facade.
  bool HasFrontPanel() const;
  // The panel of a side for the fastener setup: bsFront is the front panel,
  // or the facade without one; bsTop and bsNone nil.
  TFurnPanel* GetPanelBySide(TBoxSide side) const;

  TFurnPanel* PanelLeft() const { return FPanelLeft; }
  TFurnPanel* PanelRight() const { return FPanelRight; }
  TFurnPanel* PanelBack() const { return FPanelBack; }
  TFurnPanel* PanelBottom() const { return FPanelBottom; }
  TFurnPanel* PanelFalsity() const { return FPanelFalsity; }
  T2DTrajectoryBody* PanelTriple() const { return FPanelTriple; }
  TFurnPanel* PanelFacade() const { return FPanelFacade; }

private:
  TBoxesSetupParamsBoxOffsets& Offsets() const;
  bool AddOnBottom() const;
  void MakeBoxPanels(const TRange3d& B);
  void MakeBottom(const TRange3d& B);
  void MakeFacadeCut();
  void AddFasteners(const TRange3d& B);
  void SetupSideJoints(const TRange3d& B, TParamFastener* templ, bool additional);
  void SetupBottomJoints(const TRange3d& B, TParamFastener* templ, bool additional);
  // Rails (Boxes.BoxStandart.Rails.cpp).
  void MakeRailCuts(const TRange3d& B);
  void MakeRailNotches(TFurnPanel* panel, double width);
  void AddSideFaceHoles(TFurnPanel* side, bool left, T3DObjectList* kit);
  void AddSideEdgeHoles(TFurnPanel* side, bool left, T3DObjectList* kit);
  void AddBackHoles();

  TFurnPanel* FPanelLeft = nullptr;
  TFurnPanel* FPanelRight = nullptr;
  TFurnPanel* FPanelBack = nullptr;
  TFurnPanel* FPanelBottom = nullptr;
  TFurnPanel* FPanelFalsity = nullptr;
  T2DTrajectoryBody* FPanelTriple = nullptr;
};

} // namespace orv
