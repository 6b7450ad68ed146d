// Pull-out shelves ("BoardBox").
#pragma once

#include "boxes/Boxes.BoxFurnCustom.h"

namespace orv {

// A pull-out shelf: the common values and two of its own. The shelf keeps
// the base's defaults (its own values 0) and reads only the common values
// from the older XML form.
class TBoxParamsBoard : public TXBSClass<TBoxParamsBoard, TBoxParamsCustom> {
public:
  double FOffsetSide = 0;
  // Shelf length = guide-rail length - value.
  double FBoxDepthMinus = 0;

protected:
  void DeclareKindProperties(TXmlProperties& props) const override;
};

} // namespace orv

// ---- The builder of pull-out shelves ----
//
// TFurnBoxBoard builds one pull-out shelf: a single horizontal panel at the
// top of its band on two guide rails, with the rails' fasteners into the
// niche sides and into the shelf (Boxes.BoxBoard.Builder.cpp).

namespace orv {

class TFurnBoxBoard : public TFurnBoxCustom {
public:
  // 16 in a preview build, else the inherited value.
  double GetThickness(TBoxPartKind kind, bool pogon) override;
  // The shelf panel and the guide rails, reporting 20, 85 and 100 percent;
  // false when the progress handler asked to stop.
  bool Make() override;
  // The inherited checks.
  bool FindErrors() override;
  // The slot narrowed by OffsetSide on each side, as thick as the shelf
  // from the top of the slot, CurrentWidth - BoxDepthMinus deep from the
  // front less Facade.InsBack.
  TRange3d GetBoxGab() override;
  // The thickness of the setup's bottom material (also in a preview).
  static double GetBoxHeight(const TBoxParamsCustom* params, const TBoxesSetupParams* setupParams);

  // The definition as a shelf; nil for another kind.
  TBoxParamsBoard* Params() const;
  TFurnPanel* PanelBottom() const { return FPanelBottom; }

private:
  TFurnPanel* FPanelBottom = nullptr;
};

} // namespace orv
