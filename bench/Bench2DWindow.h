// What the benchmarks of the 2D document window share: the screen size
// they paint, a window site with no host behind it, a repeatable random
// sequence and the current layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "doc2d/Child2D.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"

namespace orv::bench {

constexpr int32_t W = 1920, H = 1080;

class TBenchSite : public IChild2DSite {
public:
  int32_t UID() const override { return 1; }
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& v) override { FCaption = v; }
  std::string FileName() const override { return {}; }
  void SetFileName(const std::string&) override {}
  void PostCall(std::function<void()> call) override { call(); }

private:
  std::string FCaption;
};

// The seed of Rnd, set again where a scene must repeat itself.
inline uint32_t GSeed = 12345;
// A number in [0, 1) of a linear congruential sequence.
inline double Rnd() {
  GSeed = GSeed * 1664525u + 1013904223u;
  return (GSeed >> 8) / double(1 << 24);
}

inline TOblBufer* Layer() {
  return Gpr().TablSloev[Gpr().TekSloy];
}

} // namespace orv::bench
