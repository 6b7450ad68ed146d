/*
 * Selects the object of a notice, looking it up from its stored identifier each time because it
 * may be gone by then.
 */
#include "view3d/ActionNotify.h"

#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Object.h"

namespace orv {

int32_t TActionNotify::AddObject(int32_t objectID) {
  return FErrorObjects.Add(objectID);
}

TActionObjectNotify::TActionObjectNotify(const std::string& descr, TObject3D* obj)
    : TActionNotify(descr), FObj(TObject3DID::Create(obj)) {}

void TActionObjectNotify::Select() {
  TActionNotify::Select();
  TObject3D* obj = FObj.Obj();
  if (!obj || !obj->Model()) return;
  // Clearing first leaves obj alone selected.
  obj->Model()->UnSelectAll(nullptr);
  obj->SetSelected(true);
}

} // namespace orv
