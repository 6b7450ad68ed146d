// Large loops spread over a few threads: the range of items is cut into
// shares of about equal size, one thread per share (the calling thread runs
// the first). Work too small to pay for a thread stays on the calling
// thread. A failure in a share is raised again once every share is done.
#pragma once

#include <algorithm>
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

// Runs work(share, begin, end) for each of the shares of [0, count), share
// s holding [count * s / shares, count * (s + 1) / shares). The shares run
// at once, each on its own thread; without a thread to be had the rest run
// on the calling thread.
template <class F> void RunShares(size_t shares, size_t count, F&& work) {
  if (shares <= 1) {
    work(size_t(0), size_t(0), count);
    return;
  }
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto run = [&](size_t s) {
    try {
      work(s, count * s / shares, count * (s + 1) / shares);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  size_t started = 1;
  try {
    threads.reserve(shares - 1);
    for (; started < shares; ++started)
      threads.emplace_back(run, started);
  } catch (const std::exception&) {
    // No more threads: the shares not started run here.
  }
  run(0);
  for (size_t s = started; s < shares; ++s)
    run(s);
  for (std::thread& t : threads)
    t.join();
  if (failure) std::rethrow_exception(failure);
}

} // namespace orv
