/*
 * Paces a timer on a worker thread while its callback runs in the main thread. Execute sleeps on
 * FStop, raises Pending in the shared handshake, posts a call of Serve and blocks until Pending
 * falls; Serve runs the owner's Tick and releases the worker, so a worker has at most one tick
 * outstanding. ~TTimerThread serves the same handshake while it waits, so timers have to be
 * changed and destroyed in the main thread. A new interval or mode takes a new worker, since the
 * running one reads both without a lock.
 */
#include "view3d/ThreadTimer.h"

#include <algorithm>
#include <chrono>

namespace orv {

namespace {
TMainThreadQueue& BuiltInQueue() {
  static TMainThreadQueue queue;
  return queue;
}
std::atomic<IMainThreadDispatcher*> GDispatcher{nullptr};

int64_t TickCount() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
} // namespace

// Answers nullptr when the built-in queue was in use; handing that back later restores it.
IMainThreadDispatcher* SetMainThreadDispatcher(IMainThreadDispatcher* dispatcher) {
  return GDispatcher.exchange(dispatcher);
}

IMainThreadDispatcher* MainThreadDispatcher() {
  IMainThreadDispatcher* d = GDispatcher.load();
  return d ? d : &BuiltInQueue();
}

// ---------------------------------------------------------------------------

void TMainThreadQueue::Post(std::function<void()> call) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FCalls.push_back(std::move(call));
  }
  FArrived.notify_all();
}

int TMainThreadQueue::ProcessPending(int32_t waitMs) {
  std::deque<std::function<void()>> calls;
  {
    std::unique_lock<std::mutex> lock(FLock);
    if (waitMs > 0) FArrived.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !FCalls.empty(); });
    // The batch is taken out under the lock and run without it, so a call may Post again; what it
    // posts waits for the next round.
    calls.swap(FCalls);
  }
  for (auto& call : calls)
    call();
  return static_cast<int>(calls.size());
}

size_t TMainThreadQueue::Count() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FCalls.size();
}

// ---------------------------------------------------------------------------

TTimerThread::TTimerThread(TThreadedTimer* owner, uint32_t interval, bool fixed) : FInterval(interval), FFixed(fixed) {
  FShared->Owner = owner;
  FThread = std::thread([this] { Execute(); });
}

TTimerThread::~TTimerThread() {
  // Set before the signal: the woken worker goes back to its loop condition and must find the flag
  // there.
  FTerminated = true;
  {
    std::lock_guard<std::mutex> lock(FStopLock);
    FStopSignalled = true;
  }
  FStop.notify_all();
  // Serve the worker until it has ended: a tick it waits for runs here.
  for (;;) {
    std::unique_lock<std::mutex> lock(FShared->Lock);
    FShared->Changed.wait(lock, [this] { return FShared->Pending || FShared->Finished; });
    if (FShared->Finished) break;
    if (FShared->Running) {
      // Stopped from inside its own tick: the worker need not wait for it.
      FShared->Pending = false;
      FShared->Changed.notify_all();
      continue;
    }
    lock.unlock();
    Serve(FShared);
  }
  FThread.join();
  FShared->Owner = nullptr;
}

int64_t TTimerThread::ClampWait(int64_t wait) {
  return std::clamp<int64_t>(wait, 5, 60000);
}

void TTimerThread::Serve(const std::shared_ptr<THandshake>& hs) {
  TThreadedTimer* owner = nullptr;
  {
    std::lock_guard<std::mutex> lock(hs->Lock);
    if (!hs->Pending || hs->Running) return;
    hs->Running = true;
    owner = hs->Owner;
  }
  // Released however the tick ends.
  struct TRelease {
    THandshake* H;
    ~TRelease() {
      {
        std::lock_guard<std::mutex> lock(H->Lock);
        H->Pending = false;
        H->Running = false;
      }
      H->Changed.notify_all();
    }
  } release{hs.get()};
  if (owner) owner->Tick();
}

void TTimerThread::Execute() {
  int64_t wait = FInterval;
  while (!FTerminated) {
    // An interval of 0 and a negative rest from the last round both become 5 ms.
    wait = ClampWait(wait);
    FLastWait = wait;
    {
      std::unique_lock<std::mutex> lock(FStopLock);
      const bool stopped = FStop.wait_for(lock, std::chrono::milliseconds(wait), [this] { return FStopSignalled; });
      if (stopped) {
        FStopSignalled = false;
        continue;
      }
    }
    const int64_t t0 = TickCount();
    if (!FTerminated) {
      std::shared_ptr<THandshake> hs = FShared;
      {
        std::lock_guard<std::mutex> lock(hs->Lock);
        hs->Pending = true;
      }
      hs->Changed.notify_all();
      // The call shares ownership of the handshake, so it can still run after the TTimerThread is
      // gone.
      MainThreadDispatcher()->Post([hs] { Serve(hs); });
      std::unique_lock<std::mutex> lock(hs->Lock);
      hs->Changed.wait(lock, [&hs] { return !hs->Pending; });
    }
    // With an interval of 100, a tick that took 30 ms makes the next wait 70; one that took 120
    // gives -20, clamped to 5. Time spent queued counts too.
    if (FFixed) wait = static_cast<int64_t>(FInterval) - (TickCount() - t0);
  }
  {
    std::lock_guard<std::mutex> lock(FShared->Lock);
    FShared->Finished = true;
  }
  FShared->Changed.notify_all();
}

// ---------------------------------------------------------------------------

TThreadedTimer::~TThreadedTimer() {
  SetEnabled(false);
}

void TThreadedTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  // A tick served during this join still finds FEnabled unchanged, so the callback can run once
  // more while the timer is being switched off.
  FTimerThread.reset(); // joins the old worker first
  FEnabled = value;
  if (value) FTimerThread = std::make_unique<TTimerThread>(this, FInterval, FFixedInterval);
}

void TThreadedTimer::SetInterval(uint32_t value) {
  if (value == FInterval) return;
  const bool was = FEnabled;
  SetEnabled(false);
  FInterval = value;
  SetEnabled(was);
}

void TThreadedTimer::SetFixedInterval(bool value) {
  if (value == FFixedInterval) return;
  FTimerThread.reset();
  FFixedInterval = value;
  if (FEnabled) FTimerThread = std::make_unique<TTimerThread>(this, FInterval, FFixedInterval);
}

void TThreadedTimer::Tick() {
  if (FEnabled && OnTimer && !MainThreadDispatcher()->Terminating()) OnTimer(this);
}

} // namespace orv
