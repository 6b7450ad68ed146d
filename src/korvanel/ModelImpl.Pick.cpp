// The pick filter of the 3D view for outside hosts.
#include "korvanel/ModelImpl.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {

// The object's top-level object: the one whose owner is the model or an
// open layer (exact classes); nothing on the way up through a layer itself
// or the model limits, in a closed layer or outside the model.
TObject3D* TopLevel(TObject3D* obj) {
  while (obj) {
    const T3DObjectClass cls = obj->ClassType();
    if (cls == &TLayer3D::ClassInfo || cls == &TModelLimits::ClassInfo) return nullptr;
    T3DObjectList* owner = obj->Owner();
    if (!owner) return nullptr;
    if (owner->ClassType() == &TLayer3D::ClassInfo) return static_cast<TLayer3D*>(owner)->Selectable() ? obj : nullptr;
    if (owner->ClassType() == &TModel3D::ClassInfo) return obj;
    obj = owner;
  }
  return nullptr;
}

bool Has(TSelection3DFilter filter, TSelection3DObjects kind) {
  return (filter & SelectionBit(kind)) != 0;
}

} // namespace

TObject3D* FilterPickObject(TObject3D* hit, TSelection3DFilter filter) {
  TObject3D* obj = TopLevel(hit);
  if (!obj || dynamic_cast<TAuxLine3D*>(obj)) return nullptr;
  if (obj->List()) {
    if (dynamic_cast<TFurnBlock*>(obj) && !Has(filter, s3dBlock)) return nullptr;
    if (dynamic_cast<TFurnAsm*>(obj) && !Has(filter, s3dAssembly)) return nullptr;
    return obj;
  }
  if (dynamic_cast<TFastener*>(obj) && !Has(filter, s3dFurniture)) return nullptr;
  if (dynamic_cast<TFurnPanel*>(obj) && !Has(filter, s3dPanel)) return nullptr;
  if (dynamic_cast<TSolidBody*>(obj) && !Has(filter, s3dBody)) return nullptr;
  return obj;
}

} // namespace orv
