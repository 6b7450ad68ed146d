// The windows of the Estimate library inside a host process: the estimate
// window for the interface object, the message-loop release timer, the
// correspondence window of unknown materials, and the base change events
// handed to the application's thread.
#pragma once

#include "estimate/Un_TypeIntfEst.h"

namespace estimate {

class TFormEstimate;

// Registers the windows once a QApplication exists (nothing otherwise or
// when already done).
void ConnectLibraryWindows();

// The estimate window open now (null when none).
TFormEstimate* OpenFormEstimate();

// What RunEstimate gives: a new interface object (one reference held by
// the result).
orv::IEstimate* CreateEstimateInterface(const char* dirSetting, const char* dirTexture, const char* language,
                                        void* appHandle);

} // namespace estimate
