// The wrappers behind the 3D model interfaces (Intf3D.h). A wrapper keeps
// the model's link and its object's UID and finds the object again on every
// call, so a host that keeps a wrapper past its object gets an error, not
// freed memory. Panel facings and coverings are copies; grooves are found
// again through their panel's UID and their index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "korvanel/Intf3D.h"

namespace orv {

class TDesigner3D;
class TObject3D;
class TFurnArticle;
class THoleDrilling;
class TStream;

// What every wrapper of one model object shares: the designer (null once
// the model object is gone) and the counts of loads and drillings, which
// make older wrappers and hole lists stale.
struct TModelLink {
  TDesigner3D* DS = nullptr;
  uint32_t Generation = 0;
  uint32_t Drilling = 0;
};

// The private face of this library's object wrappers.
class IObject3DOwn : public IOrvUnknown {
public:
  static constexpr const char* IID = "{A63E5C1B-0D44-4F8E-9B1A-6C2F7E3D9051}";
  // The object, or E3DError "The object does not exist any more".
  virtual TObject3D* Object() = 0;
  virtual const TModelLink* Link() const = 0;
};

// The wrapper for an object by the class rule: nil for nil, block, assembly
// or plain list wrappers for lists, a panel wrapper for a furniture panel, an
// object wrapper otherwise. A new wrapper every time.
TIntf<IObject3D> CreateObjectInterface(const std::shared_ptr<TModelLink>& link, TObject3D* obj);

// A model object that owns a new designer (without renderer) with its empty
// model, or one over a designer it does not own.
TIntf<IModel3D> NewModel3D();
TIntf<IModel3D> NewModel3D(TDesigner3D* ds);
// The camera of the model's designer (the active viewport's, each call).
TIntf<ICamera3D> NewCamera3D(IModel3D* model);
// Cuts a model object from its designer before the designer goes (the
// control's end): its wrappers, the camera's included, raise from then on.
void DetachModel3D(IModel3D* model);

// Writes the exchange document of SaveFalvisFile into a stream (false on
// any failure, or for a model this library did not make).
bool SaveFalvisStream(IModel3D* model, TStream& stream, bool saveModel);

// The object a pick settles on for the object hit: its top-level object
// (nothing for a layer, the model limits, an object of a closed layer, an
// auxiliary line or an object outside the model), if the filter admits it.
TObject3D* FilterPickObject(TObject3D* hit, TSelection3DFilter filter);

} // namespace orv
