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
#include <vector>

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

// Runs work(share, begin, end) for each of the shares of [0, count), share
// s holding [count * s / shares, count * (s + 1) / shares). The shares are
// taken in turn by up to WorkThreads() threads (the calling thread among
// them), so more shares than threads even out a thread that is held up;
// without a thread to be had the rest run on the calling thread.
template <class F> void RunShares(size_t shares, size_t count, F&& work) {
  if (shares <= 1) {
    work(size_t(0), size_t(0), count);
    return;
  }
  std::exception_ptr failure;
  std::mutex failureLock;
  std::atomic<size_t> next{0};
  const auto run = [&] {
    for (size_t s = next.fetch_add(1); s < shares; s = next.fetch_add(1)) {
      try {
        work(s, count * s / shares, count * (s + 1) / shares);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  try {
    const size_t helpers = std::min(shares, WorkThreads()) - 1;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t)
      threads.emplace_back(run);
  } catch (const std::exception&) {
    // Fewer threads: the calling thread takes the shares left.
  }
  run();
  for (std::thread& t : threads)
    t.join();
  if (failure) std::rethrow_exception(failure);
}

} // namespace orv
