// The process's work pool: threads kept for the large loops of the mesh
// import and the ray tracer's tree build, so that a loop does not pay for
// starting and joining a dozen threads each time.
#include "platform/ParallelWork.h"

#include <algorithm>
#include <condition_variable>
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
class TWorkPool {
public:
  static TWorkPool& Get() {
    static TWorkPool* pool = new TWorkPool;
    return *pool;
  }

  void Run(size_t helpers, size_t threads, void (*work)(void*), void* arg) {
    TJob job{work, arg, helpers, 0, 0, {}};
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
        queued = true;
      }
    }
    if (queued) FWake.notify_all();
    work(arg);
    if (!queued) return;
    std::unique_lock<std::mutex> lock(FLock);
    // No helper starts on it any more.
    const auto it = std::find(FQueue.begin(), FQueue.end(), &job);
    if (it != FQueue.end()) FQueue.erase(it);
    job.Done.wait(lock, [&] { return job.Running == 0; });
  }

private:
  struct TJob {
    void (*Work)(void*);
    void* Arg;
    size_t Wanted;
    size_t Started = 0;
    size_t Running = 0;
    std::condition_variable Done;
  };

  void Serve() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
      FWake.wait(lock, [&] { return !FQueue.empty(); });
      TJob* job = FQueue.front();
      ++job->Running;
      if (++job->Started == job->Wanted) FQueue.pop_front();
      lock.unlock();
      job->Work(job->Arg);
      lock.lock();
      // The caller wakes only once the lock is free: the job is not touched
      // after this.
      if (--job->Running == 0) job->Done.notify_all();
    }
  }

  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TJob*> FQueue;
  size_t FThreads = 0;
};

} // namespace

void RunOnWorkPool(size_t helpers, size_t threads, void (*work)(void*), void* arg) {
  TWorkPool::Get().Run(helpers, threads, work, arg);
}

} // namespace orv
