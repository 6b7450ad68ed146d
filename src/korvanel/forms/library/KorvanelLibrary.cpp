// The entry point of the shared library Korvanel, in the calling form the
// sibling libraries bind (base/OrvUtils.h).
#include <type_traits>

#include "base/OrvelConnection.h"
#include "korvanel/ModelImpl.h"
#include "korvanel/forms/Control3DImpl.h"
#include "korvanel/forms/OrvelImpl.h"

#define KORVANEL_EXPORT extern "C" __attribute__((visibility("default")))

// Every call makes a new object; the caller holds its one reference. The
// first call starts the library's own program parts.
KORVANEL_EXPORT void InitOrvel(orv::IOrvelInterface** intf) {
  if (!intf) return;
  orv::StartUpOrvelLibrary();
  *intf = orv::NewOrvelInterface();
}

static_assert(std::is_same_v<decltype(&InitOrvel), orv::TInitOrvelProc>);

// A new model of its own (one reference for the caller).
KORVANEL_EXPORT void InitModel3D(orv::IModel3D** intf) {
  if (!intf) return;
  orv::StartUpOrvelLibrary();
  orv::TIntf<orv::IModel3D> model = orv::NewModel3D();
  *intf = model.Get();
  (*intf)->AddRef();
}

// A new 3D view without parent, shown once the host gives it a window;
// the library never frees it (its host window may, as the view's parent).
KORVANEL_EXPORT void InitControl3D(orv::IControl3D** intf) {
  if (!intf) return;
  orv::StartUpOrvelLibrary();
  *intf = orv::NewControl3D();
}
