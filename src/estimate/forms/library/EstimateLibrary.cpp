// The entry points of the shared library Estimate, in the calling form the
// programs bind (base/OrvUtils.h).
#include <type_traits>

#include "base/OrvUtils.h"
#include "estimate/forms/EstimateForms.h"

#define ESTIMATE_EXPORT extern "C" __attribute__((visibility("default")))

// Every call makes a new interface object; the caller holds its one
// reference.
ESTIMATE_EXPORT void RunEstimate(orv::IEstimate** intf, const char* dirSetting, const char* dirTexture,
                                 const char* language, void* appHandle) {
  if (!intf) return;
  *intf = estimate::CreateEstimateInterface(dirSetting, dirTexture, language, appHandle);
}

// The windows of this version need no deferred start or end of their
// components.
ESTIMATE_EXPORT void dxInitializeEst() {}
ESTIMATE_EXPORT void dxFinalizeEst() {}

static_assert(std::is_same_v<decltype(&RunEstimate), orv::TRunEstimateProc>);
