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
