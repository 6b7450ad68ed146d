// Turns arbitrary bytes into a hatch: a boundary of segments, circles and
// arcs, a kind, an angle, a step, a drawing mode and a scale, and draws it
// with ShtrihBufer into a counting canvas. Whatever the numbers (NaN,
// infinities, a step of zero, a boundary far larger than the step), the
// call returns, within the line and dash caps.
//
// Layout: kind byte, angle (int16), mode byte, flags byte (bit 0: the
// numbers are raw doubles, else int16 / 8; bits 1-2: the scale 1, 2, 0.5 or
// 10), the step (a double, or uint16 / 100), then elements: a type byte
// (0 segment: four numbers; 1 circle: three; 2 arc: a direction byte and
// six numbers) until the bytes run out.
#include <cstdint>
#include <cstring>
#include <memory>

#include "commands2d/Shtrih.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"

namespace {

class TReader {
public:
  TReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  size_t Left() const { return FSize - FPos; }
  template <class T> T Get() {
    T v{};
    if (Left() >= sizeof(T)) {
      std::memcpy(&v, FData + FPos, sizeof(T));
      FPos += sizeof(T);
    } else {
      FPos = FSize;
    }
    return v;
  }

private:
  const uint8_t* FData;
  size_t FSize, FPos = 0;
};

class TCountingDraw : public orv::IDrawServices2D {
public:
  int64_t Pieces = 0;
  void DrawLinElement(int32_t, uint32_t, int32_t, const orv::LIN&, int32_t, int32_t) override { ++Pieces; }
  void DrawDugElement(int32_t, uint32_t, int32_t, const orv::DUGA&, int32_t, int32_t) override { ++Pieces; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv;
  TReader r(data, size);
  const int32_t kind = r.Get<uint8_t>() % 12 - 1;
  const double angle = r.Get<int16_t>();
  const int32_t mode = r.Get<uint8_t>() % 3 + 1;
  const uint8_t flags = r.Get<uint8_t>();
  const bool raw = flags & 1;
  const double scales[] = {1, 2, 0.5, 10};
  const double step = raw ? r.Get<double>() : r.Get<uint16_t>() / 100.0;
  auto number = [&] { return raw ? r.Get<double>() : r.Get<int16_t>() / 8.0; };

  TOblBufer layer(ScratchLayerNumber);
  while (r.Left() > 0 && layer.Count() < 256) {
    switch (r.Get<uint8_t>() % 3) {
    case 0: {
      LIN l{number(), number(), number(), number()};
      layer.Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, l));
      break;
    }
    case 1: {
      OKR o{number(), number(), number()};
      layer.Add(std::make_unique<TOkr>(TPColor{}, 1, -1, o));
      break;
    }
    default: {
      DUGA d;
      d.ORN = r.Get<uint8_t>() & 1;
      d.XD1 = number(), d.YD1 = number(), d.XD2 = number(), d.YD2 = number(), d.XDC = number(), d.YDC = number();
      layer.Add(std::make_unique<TDug>(TPColor{}, 1, 0, 0, -1, d));
      break;
    }
    }
  }

  TCountingDraw draw;
  IDrawServices2D* old = SetDrawServices2D(&draw);
  TGprGuard<double> scale(Gpr().TekMstb, scales[(flags >> 1) & 3]);
  ShtrihBufer(kind, angle, &layer, mode, 0, step);
  SetDrawServices2D(old);
  // Two passes of kind 2; each span of a line at most a few pieces beyond
  // the dash cap.
  if (draw.Pieces > 2 * (MaxHatchPieces + MaxHatchLines * static_cast<int64_t>(layer.Count() + 1) * 3))
    __builtin_trap();
  return 0;
}
