#include "kernel/DebugLog.h"

#include <memory>
#include <mutex>

#include "platform/Classes.h"
#include "platform/CodePages.h"
#include "platform/DateTime.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

const char* const LineEnd = "\r\n";

std::mutex gLogLock;
std::string gLogPath; // empty: logging is off
int gLogNumber = 0;   // logs started so far

// Appends one line of 8-bit text; the caller holds the lock. A file that
// cannot be opened loses the line; a failure while writing ends logging.
void AppendLine(const std::string& line8) {
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(gLogPath, fmOpenWrite);
  } catch (const EStreamError&) {
    return;
  }
  try {
    file->Seek(0, TSeekOrigin::soEnd);
    file->WriteBuffer(line8.data(), static_cast<int64_t>(line8.size()));
    file->WriteBuffer(LineEnd, 2);
    file->Flush();
  } catch (...) {
    gLogPath.clear();
  }
}

// The start and finish lines are plain ASCII, written without the code page
// conversion so that they also work while the program starts and ends.
std::string StampLine(const char* what) {
  return std::string(what) + DateTimeToStr(Now());
}

} // namespace

std::string DefaultDebugLogFileName() {
  return ChangeFileExt(ProgramFileName(), "") + "DS.log";
}

void StartDebugLog() {
  std::string name;
  try {
    name = DefaultDebugLogFileName();
  } catch (...) {
    return;
  }
  StartDebugLog(name);
}

void StartDebugLog(const std::string& logFileName) {
  std::lock_guard<std::mutex> lock(gLogLock);
  gLogPath.clear();
  try {
    if (logFileName.empty() || !FileExists(logFileName)) return;
    TFileStream emptied(logFileName, fmCreate);
  } catch (...) {
    return;
  }
  gLogPath = logFileName;
  ++gLogNumber;
  AppendLine(StampLine("Start: "));
}

void WriteDebugLog(const std::string& text) {
  std::lock_guard<std::mutex> lock(gLogLock);
  if (gLogPath.empty()) return;
  try {
    std::string line8 = Utf8ToAnsi(text);
    if (line8.empty()) return;
    AppendLine(line8);
  } catch (...) {
    gLogPath.clear();
  }
}

void FinishDebugLog() {
  std::lock_guard<std::mutex> lock(gLogLock);
  if (gLogPath.empty()) return;
  AppendLine(StampLine("Finish: "));
  gLogPath.clear();
}

bool DebugLogActive() {
  std::lock_guard<std::mutex> lock(gLogLock);
  return !gLogPath.empty();
}

int DebugLogNumber() {
  std::lock_guard<std::mutex> lock(gLogLock);
  return gLogNumber;
}

} // namespace orv
