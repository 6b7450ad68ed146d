// What the benchmarks of the 2D document window share: the screen size
// they paint, a window site with no host behind it, a repeatable random
// sequence, the current layer, a window over a paint box and a selection
// of random segments in it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "doc2d/Child2D.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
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

// A document window over the paint box, the random sequence started
// again; the drawing side is started once per run.
struct TBenchWindow {
  TBenchSite Site;
  std::unique_ptr<IPaintBox2D> Box;
  std::unique_ptr<TChild2D> Window;
  explicit TBenchWindow(std::unique_ptr<IPaintBox2D> box) : Box(std::move(box)) {
    static bool started = [] {
      StartUpDoc2D();
      return true;
    }();
    (void)started;
    GSeed = 12345;
    Window = std::make_unique<TChild2D>(&Site, Box.get());
  }
};

// n segments of the random sequence in the current layer (starts in
// 200 x 120, each at most `spread` long on either axis), all selected, and
// the whole drawing shown in the window.
inline void AddSelectedSegments(TChild2D& window, int n, double spread) {
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    for (int i = 0; i < n; ++i) {
      const double x = Rnd() * 200, y = Rnd() * 120, dx = Rnd() * spread - spread / 2, dy = Rnd() * spread - spread / 2;
      NewLin(Layer(), TPColor{}, 1, 0, 0, 0, LIN{x, y, x + dx, y + dy});
      Layer()->Zaswet(i, true);
    }
  }
  window.ShowAllForce();
  CollectSelection();
  if (Gpr().WydBufer->Count() != n) std::abort();
}

} // namespace orv::bench
