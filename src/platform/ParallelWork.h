// Large loops spread over a few threads: the range of items is cut into
// shares of about equal size, which a few threads (the calling thread among
// them) take in turn. Work too small to pay for a thread stays on the
// calling thread. A failure in a share is raised again once every share is
// done.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

namespace orv {

// The threads a large loop is spread over: the processors, at most 8.
inline size_t WorkThreads() {
  static const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  return threads;
}

// The shares for count items when each share should hold at least minShare
// items: 1 to WorkThreads().
inline size_t WorkShares(size_t count, size_t minShare) {
  return std::clamp<size_t>(count / std::max<size_t>(minShare, 1), 1, WorkThreads());
}

// The shares for count items of uneven cost, each of at least minShare
// items: 1 to four for every thread, so that the threads take shares in
// turn until the work is done.
inline size_t WorkPieces(size_t count, size_t minShare) {
  return std::clamp<size_t>(count / std::max<size_t>(minShare, 1), 1, 4 * WorkThreads());
}

// work(arg) on the calling thread and on up to helpers threads of the
// process's work pool, grown to at least threads threads; returns when
// every copy that started has returned. work throws nothing.
void RunOnWorkPool(size_t helpers, size_t threads, void (*work)(void*), void* arg);

// f(i) for every i below count, on the calling thread and up to helpers
// threads of the work pool (grown to at least threads), each taking the
// next item in turn. A failure is raised once every started call has
// returned; with stopOnFailure no item is handed out after it, otherwise
// the other items still run.
template <class F> void RunItems(size_t count, size_t helpers, size_t threads, F& f, bool stopOnFailure) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&] {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        f(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
        if (stopOnFailure) next.store(count);
      }
    }
  };
  using TWork = decltype(work);
  RunOnWorkPool(
      std::min(helpers, count > 0 ? count - 1 : 0), threads, [](void* arg) { (*static_cast<const TWork*>(arg))(); },
      const_cast<void*>(static_cast<const void*>(&work)));
  if (failure) std::rethrow_exception(failure);
}

// Runs work(share, begin, end) for each of the shares of [0, count), share
// s holding [count * s / shares, count * (s + 1) / shares). The shares are
// taken in turn by up to WorkThreads() threads (the calling thread among
// them), so more shares than threads even out a thread that is held up;
// without a thread to be had the rest run on the calling thread. A share
// that fails does not stop the others.
template <class F> void RunShares(size_t shares, size_t count, F&& work) {
  if (shares <= 1) {
    work(size_t(0), size_t(0), count);
    return;
  }
  const auto share = [&](size_t s) { work(s, count * s / shares, count * (s + 1) / shares); };
  RunItems(shares, std::min(shares, WorkThreads()) - 1, WorkThreads() - 1, share, false);
}

} // namespace orv
