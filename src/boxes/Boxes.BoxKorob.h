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

// ---- The builder of carcass drawers ----
//
// TFurnBoxKorob builds a carcass drawer: a low frame of sides and back as
// one frame body, an optional bottom inside it, an optional facade with
// handles and fastening holes, and the two guide rails
// (Boxes.BoxKorob.Builder.cpp).

namespace orv {

class T2DTrajectoryBody;

class TFurnBoxKorob : public TFurnBoxCustom {
public:
  // The definition's SideThickness for the sides, else the inherited value.
  double GetThickness(TBoxPartKind kind, bool pogon) override;
  // Frame, bottom, facade, handles and facade holes, guide rails, reporting
  // 0, 10, 20, 30, 50 (with a facade), 85 and 100 percent; false when the
  // progress handler asked to stop.
  bool Make() override;
  // The inherited checks.
  bool FindErrors() override;
  // The slot, behind an inset facade, CurrentWidth deep; SideHeight high
  // in the middle of the slot with MiddleFacade, else from Z5 above the
  // slot's bottom to its top.
  TRange3d GetBoxGab() override;

  // The definition as a carcass drawer; nil for another kind.
  TBoxParamsKorob* Params() const;
  T2DTrajectoryBody* PanelTriple() const { return FPanelTriple; }
  TFurnPanel* PanelBottom() const { return FPanelBottom; }
  TFurnPanel* PanelFacade() const { return FPanelFacade; }

private:
  void MakeFrame(const TRange3d& B);
  void MakeBottom(const TRange3d& B);
  void AddFacadeHoles(const TRange3d& B);

  T2DTrajectoryBody* FPanelTriple = nullptr;
  TFurnPanel* FPanelBottom = nullptr;
};

} // namespace orv
