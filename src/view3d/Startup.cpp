/*
 * Performs the process-wide set-up a single time, however many callers reach StartUp.
 */
#include "view3d/Startup.h"

#include <cstdlib>
#include <mutex>

#include "kernel/DebugLog.h"
#include "view3d/FastenerFileWriter.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

namespace {

void FinishDebugLogAtExit() {
  FinishDebugLog();
}

void StartUpOnce() {
  StartDebugLog();
  std::atexit(FinishDebugLogAtExit);
  RegisterPersistentClasses();
  RegisterFastenerFileWriter();
}

} // namespace

void StartUp() {
  static std::once_flag once;
  // Concurrent callers wait here until the first run has finished.
  std::call_once(once, StartUpOnce);
}

} // namespace orv
