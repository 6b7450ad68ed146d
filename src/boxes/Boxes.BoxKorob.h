// Carcass drawers ("KorobBox").
#pragma once

#include <memory>

#include "boxes/Boxes.BoxFurnCustom.h"

namespace orv {

// A carcass drawer; owns the hole lists of its facade ("HoleListFacade",
// "HoleListFacadeCenter").
class TBoxParamsKorob : public TXBSClass<TBoxParamsKorob, TBoxParamsCustom> {
public:
  TBoxParamsKorob();

  // The common defaults, then SideHeight 100, SideThickness 16, a bottom
  // and a facade, and the default holes appended: (d 6, h 10, x 8, y 15)
  // and (d 6, h 10, x 8, y 25) to the facade list, (d 6, h 10, x 0, y 10)
  // to the central one.
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  void LoadFromXML(TXmlNode node) override;

  TBoxPanelHoleList& HoleListFacade() { return *FHoleListFacade; }
  TBoxPanelHoleList& HoleListFacadeCenter() { return *FHoleListFacadeCenter; }

  double FNicheWidth = 0;
  double FNicheEps = 0;
  double FSideHeight = 0;
  double FSideThickness = 0;
  bool FBottomExist = false;
  double FBottomOffsWidth = 0;
  double FBottomOffsDepth = 0;
  bool FFacadeExist = false;
  std::unique_ptr<TBoxPanelHoleList> FHoleListFacade;
  std::unique_ptr<TBoxPanelHoleList> FHoleListFacadeCenter;

protected:
  void DeclareKindProperties(TXmlProperties& props) const override;
};

} // namespace orv
