// Metal drawer systems ("SysBox").
#pragma once

#include <cstdint>
#include <memory>

#include "boxes/Boxes.BoxFurnCustom.h"

namespace orv {

// Stored by name.
enum TBoxSysFacadeType : int32_t { bsftFacade, bsftFalsity };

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
