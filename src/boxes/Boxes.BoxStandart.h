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
