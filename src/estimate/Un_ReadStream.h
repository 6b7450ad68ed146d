// Product estimates from a "ModelInfo" stream: a .b3d model document whose
// model node holds the objects to price (in global coordinates) and whose
// node "ModelInfo" names the products:
//   "FurnInfoName"   text: the product's name with its code
//   "ObjectInfo"     any number, each with "ObjectUID" (integer),
//                    "PositionCount" (integer, default 1), "ObjectFullName"
//                    (text) and the child "DrilledHoleList" (the holes
//                    drilled into that object)
// Other children of "ModelInfo" are ignored.
//
// Per object, every listed object that the model node holds becomes an
// estimate of its own; for the whole model, the model is built and drilled
// and priced as one estimate. Unknown materials are not asked about: they
// keep their negative identifiers.
#pragma once

#include "estimate/Un_TypeEstimateData.h"
#include "platform/Classes.h"

namespace estimate {

class TOptionEstimate;

class TReadStream {
public:
  // inAllEst false: one estimate per listed object; true: one estimate of
  // the whole model (a new one when the list holds only the combined
  // estimate). The rounding modes of new estimates come from options
  // (none: off). True when the list holds a product estimate afterwards.
  // A stream that is not a model document raises the container's reading
  // error ("Invalid XBS file header").
  static bool Load(orv::TStream& data, TListEstimate& listEst, bool inAllEst, const TOptionEstimate* options = nullptr);
  static bool Load(orv::TStream& data, TListEstimate& listEst) { return Load(data, listEst, false); }

  // What both readings end with: the materials' parameters, then for every
  // product estimate its attendants, material and model operations and
  // costs, its order count again, every operation's computed and attendant
  // counts moved into its hand count (so later recalculations keep them),
  // and the estimate computed.
  static void CompleteEstimates(TListEstimate& listEst);
};

} // namespace estimate
