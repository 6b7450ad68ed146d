// ThreadTimer: TThreadedTimer, a timer whose waiting happens on a worker
// thread while its callback runs in the main thread. Being independent of
// the window system's timer messages it keeps a steady rate while the main
// thread is busy painting. In fixed-interval mode (the default) the time the
// callback took is taken off the next wait, so ticks keep their rhythm.
//
// The worker hands each tick to the main thread through a dispatcher (the
// window library installs one that queues the call into its event loop)
// and waits until the tick has run. Stopping serves the same handshake:
// while the main thread waits for the worker to end, it runs a tick the
// worker is waiting for itself, so stopping from the main thread can never
// deadlock on a queued call that the blocked event loop would not deliver.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orv {

// Carries calls from worker threads into the main thread.
class IMainThreadDispatcher {
public:
  virtual ~IMainThreadDispatcher() = default;
  // Runs the call later in the main thread (from any thread).
  virtual void Post(std::function<void()> call) = 0;
  // True while the application is ending: ticks are not delivered then.
  virtual bool Terminating() const { return false; }
};

// The dispatcher the timers use (not owned; nullptr: the built-in queue
// below). Returns the previous one.
IMainThreadDispatcher* SetMainThreadDispatcher(IMainThreadDispatcher* dispatcher);
IMainThreadDispatcher* MainThreadDispatcher();

// A plain queue of main-thread calls for programs without an event loop and
// for tests: the main thread runs what arrived with ProcessPending.
class TMainThreadQueue : public IMainThreadDispatcher {
public:
  void Post(std::function<void()> call) override;
  // Runs the calls queued so far, waiting up to waitMs for the first one;
  // answers how many ran.
  int ProcessPending(int32_t waitMs = 0);
  size_t Count() const;

private:
  mutable std::mutex FLock;
  std::condition_variable FArrived;
  std::deque<std::function<void()>> FCalls;
};

class TThreadedTimer;

// The worker: waits, then has the owner's tick run in the main thread.
class TTimerThread {
public:
  // Starts at once.
  TTimerThread(TThreadedTimer* owner, uint32_t interval, bool fixed);
  // Marks the thread terminated, signals the stop and waits for the thread
  // to end, running in the meantime a tick the worker waits for.
  ~TTimerThread();
  TTimerThread(const TTimerThread&) = delete;
  TTimerThread& operator=(const TTimerThread&) = delete;

  // The wait clamped to 5 ... 60000 ms.
  static int64_t ClampWait(int64_t wait);
  // The wait of the last round (ms).
  int64_t LastWait() const { return FLastWait.load(); }

private:
  // What the worker and the main thread share; a queued call that comes
  // after the worker ended finds nothing to do.
  struct THandshake {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Pending = false; // a tick waits for the main thread
    bool Running = false; // the main thread runs it
    bool Finished = false;
    TThreadedTimer* Owner = nullptr;
  };
  void Execute();
  // Main thread: runs the pending tick, if any, and releases the worker.
  static void Serve(const std::shared_ptr<THandshake>& hs);

  std::shared_ptr<THandshake> FShared = std::make_shared<THandshake>();
  uint32_t FInterval;
  bool FFixed;
  std::mutex FStopLock;
  std::condition_variable FStop;
  bool FStopSignalled = false; // auto-reset
  std::atomic<bool> FTerminated{false};
  std::atomic<int64_t> FLastWait{0};
  std::thread FThread;
};

class TThreadedTimer {
public:
  // Fixed-interval mode, disabled, interval 0.
  TThreadedTimer() = default;
  ~TThreadedTimer();
  TThreadedTimer(const TThreadedTimer&) = delete;
  TThreadedTimer& operator=(const TThreadedTimer&) = delete;

  bool Enabled() const { return FEnabled; }
  // Starts or stops the worker; the flag changes only after an old worker
  // has ended.
  void SetEnabled(bool value);
  uint32_t Interval() const { return FInterval; }
  // A running timer restarts with the new interval.
  void SetInterval(uint32_t value);
  bool FixedInterval() const { return FFixedInterval; }
  void SetFixedInterval(bool value);
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }
  std::function<void(TThreadedTimer* sender)> OnTimer;

  // The worker's wait in its last round (0 without a worker).
  int64_t LastWait() const { return FTimerThread ? FTimerThread->LastWait() : 0; }

  // Main thread: the callback, when enabled, set and the application is not
  // ending.
  void Tick();

private:
  uint32_t FInterval = 0;
  std::unique_ptr<TTimerThread> FTimerThread;
  bool FEnabled = false;
  int32_t FTag = 0;
  bool FFixedInterval = true;
};

} // namespace orv
