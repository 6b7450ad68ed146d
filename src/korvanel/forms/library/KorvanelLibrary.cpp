// The entry point of the shared library Korvanel, in the calling form the
// sibling libraries bind (base/OrvUtils.h).
#include <type_traits>

#include "base/OrvelConnection.h"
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
