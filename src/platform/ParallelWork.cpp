// The process's work pool: threads kept for the large loops of the mesh
// import and the ray tracer's tree build, so that a loop does not pay for
// starting and joining a dozen threads each time.
#include "platform/ParallelWork.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace orv {

namespace {

// A loop asks for helpers beside its caller; whoever comes runs the loop's
// work, which takes items from the loop's own count, so a loop whose
// helpers are all busy elsewhere (nested loops, each with helpers of its
// own) is finished by its caller alone. The pool is never destroyed: its
// idle threads wait until the process ends.
//
// A thread that runs out of work watches for the next loop a short while
// before it sleeps, and so does a caller whose helpers are still at work:
// loops of a few milliseconds that follow each other (the passes of a
// render) then start on every thread at once instead of waiting for each
// sleeping thread to be woken in turn.
class TWorkPool {
public:
  static TWorkPool& Get() {
    static TWorkPool* pool = new TWorkPool;
    return *pool;
  }

  void Run(size_t helpers, size_t threads, void (*work)(void*), void* arg) {
    TJob job{work, arg, helpers, 0, {0}, {}};
    bool queued = false;
    if (helpers > 0) {
      std::lock_guard<std::mutex> lock(FLock);
      try {
        for (; FThreads < threads; ++FThreads)
          std::thread([this] { Serve(); }).detach();
      } catch (const std::system_error&) {
        // No more threads to be had: those there are serve.
      }
      if (FThreads > 0) {
        FQueue.push_back(&job);
        FQueued.store(FQueue.size(), std::memory_order_relaxed);
        queued = true;
      }
    }
    if (queued) FWake.notify_all();
    work(arg);
    if (!queued) return;
    // The helpers still at work mostly end within the watch.
    Watch([&] { return job.Running.load(std::memory_order_acquire) == 0; });
    std::unique_lock<std::mutex> lock(FLock);
    // No helper starts on it any more.
    const auto it = std::find(FQueue.begin(), FQueue.end(), &job);
    if (it != FQueue.end()) Pop(it);
    job.Done.wait(lock, [&] { return job.Running == 0; });
  }

private:
  struct TJob {
    void (*Work)(void*);
    void* Arg;
    size_t Wanted;
    size_t Started = 0;
    // Changed under the pool's lock only; read without it by the caller's
    // watch.
    std::atomic<size_t> Running{0};
    std::condition_variable Done;
  };

  // How long an idle thread watches before it sleeps.
  static constexpr std::chrono::microseconds WatchTime{300};

  // Spins until ready() or the watch time is over; ready() reads atomics
  // only.
  template <class F> static void Watch(const F& ready) {
    const auto until = std::chrono::steady_clock::now() + WatchTime;
    for (uint32_t i = 1;; ++i) {
      if (ready()) return;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
      if (i % 64 != 0) continue;
      if (std::chrono::steady_clock::now() >= until) return;
      // Where threads outnumber the processors, the watch gives way to
      // whoever has work.
      std::this_thread::yield();
    }
  }

  void Serve() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
      if (FQueue.empty()) {
        lock.unlock();
        Watch([&] { return FQueued.load(std::memory_order_relaxed) != 0; });
        lock.lock();
        FWake.wait(lock, [&] { return !FQueue.empty(); });
      }
      TJob* job = FQueue.front();
      job->Running.fetch_add(1, std::memory_order_relaxed);
      if (++job->Started == job->Wanted) Pop(FQueue.begin());
      lock.unlock();
      job->Work(job->Arg);
      lock.lock();
      // The caller returns only once it holds the lock after this: the job
      // is not touched after it.
      if (job->Running.fetch_sub(1, std::memory_order_release) == 1) job->Done.notify_all();
    }
  }

  // Takes a job off the queue; the caller holds the lock.
  void Pop(std::deque<TJob*>::iterator it) {
    FQueue.erase(it);
    FQueued.store(FQueue.size(), std::memory_order_relaxed);
  }

  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TJob*> FQueue;
  // The queue's length, for the idle threads' watch.
  std::atomic<size_t> FQueued{0};
  size_t FThreads = 0;
};

} // namespace

void RunOnWorkPool(size_t helpers, size_t threads, void (*work)(void*), void* arg) {
  TWorkPool::Get().Run(helpers, threads, work, arg);
}

} // namespace orv
