// Runs a function when the scope ends, on every path out of it: the
// "finally" of the code that must put state back.
#pragma once

#include <utility>

namespace orv {

template <class F> class TFinally {
public:
  explicit TFinally(F f) : FFunc(std::move(f)) {}
  ~TFinally() { FFunc(); }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

private:
  F FFunc;
};

} // namespace orv
