// ThumbListView: TDirThread, the watcher that tells the main thread when a
// folder (with its subfolders) or one file changes. It waits on the
// kernel's inotify descriptor and on an eventfd that is its kill signal, and
// hands each change to the main thread through the main-thread dispatcher
// (view3d/ThreadTimer.h) as a queued call of its event. A call still queued
// when the watcher is destroyed does nothing.
//
// The change filter keeps the values of the Windows change-notification
// flags the callers store; they map onto inotify events as follows:
//   DirNotifyFileName 0x001, DirNotifyDirName 0x002
//                          created, deleted, moved away, moved in
//   DirNotifyAttributes 0x004, DirNotifyCreation 0x040,
//   DirNotifySecurity 0x100
//                          attributes changed
//   DirNotifySize 0x008, DirNotifyLastWrite 0x010
//                          closed after writing
//   DirNotifyLastAccess 0x020
//                          read
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace orv {

constexpr uint32_t DirNotifyFileName = 0x001;
constexpr uint32_t DirNotifyDirName = 0x002;
constexpr uint32_t DirNotifyAttributes = 0x004;
constexpr uint32_t DirNotifySize = 0x008;
constexpr uint32_t DirNotifyLastWrite = 0x010;
constexpr uint32_t DirNotifyLastAccess = 0x020;
constexpr uint32_t DirNotifyCreation = 0x040;
constexpr uint32_t DirNotifySecurity = 0x100;

// The inotify event mask of a change filter.
uint32_t DirNotifyMask(uint32_t notifyFilter);

// What file mode compares between two looks at the file.
struct TFileSnapshot {
  bool Exists = false;
  int64_t Size = 0;
  uint32_t Attributes = 0; // the permission and type bits
  int64_t LastWrite = 0;   // nanoseconds
  int64_t Creation = 0;    // the status change time on Linux
  int64_t LastAccess = 0;

  static TFileSnapshot Take(const std::string& fileName);
  // Whether the change is one the filter asks for (existence always).
  static bool Changed(const TFileSnapshot& a, const TFileSnapshot& b, uint32_t notifyFilter);
};

class TDirThread {
public:
  // Starts at once at a priority below normal. An empty file name watches
  // the folder (with its subfolders when subtree is set); otherwise the
  // file's folder alone, and the event comes only when the file itself
  // changed as the filter asks.
  TDirThread(const std::string& directory, const std::string& fileName, bool subtree, uint32_t notifyFilter,
             std::function<void()> event);
  // Signals the kill event, waits for the thread and closes the event.
  ~TDirThread();
  TDirThread(const TDirThread&) = delete;
  TDirThread& operator=(const TDirThread&) = delete;

  const std::string& Directory() const { return prDirectory; }
  const std::string& FileName() const { return prFileName; }
  bool Subtree() const { return prSubtree; }
  uint32_t NotifyFilter() const { return prNotifyFilter; }
  // False once the thread has left its loop (the watch could not be set up,
  // or it was killed).
  bool Running() const { return FRunning.load(); }
  // True once the watch is in place (or setting it up failed).
  bool Ready() const { return FReady.load(); }

  // The watcher threads alive in the process.
  static int LiveCount();

private:
  void Execute();

  std::string prDirectory;
  std::string prFileName;
  int prKillEvent = -1;
  bool prSubtree = false;
  uint32_t prNotifyFilter = 0;
  std::function<void()> prEvent;
  // Queued calls hold it weakly: once the watcher is gone they do nothing.
  std::shared_ptr<int> FAlive;
  std::atomic<bool> FRunning{true};
  std::atomic<bool> FReady{false};
  std::thread FThread;
};

} // namespace orv
