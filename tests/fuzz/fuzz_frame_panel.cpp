// Builds a frame panel of the legacy 3D frame from outline elements decoded
// from the input, then asks the panel block's services about it. Whatever
// the outline (open, crossing, duplicated, huge or not a number), the build
// ends, every prism has its top and bottom with as many edges each, and the
// services answer.
//
// Input: byte 0 the block type (modulo 10), then records of a kind byte
// (modulo 4: 0 segment, 1 circle, 2 arc, 3 the end), a line-type byte and
// the element's little-endian doubles: a segment x1 y1 x2 y2, a circle x y
// r, an arc its direction byte, then start, end and centre.
#include <cstdint>
#include <cstring>
#include <memory>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/Karkas3D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/gprdat.h"

namespace {

class TReader {
public:
  TReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  bool Byte(uint8_t& b) {
    if (FPos >= FSize) return false;
    b = FData[FPos++];
    return true;
  }
  bool Doubles(double* out, int n) {
    if (FSize - FPos < static_cast<size_t>(n) * 8) return false;
    std::memcpy(out, FData + FPos, static_cast<size_t>(n) * 8);
    FPos += static_cast<size_t>(n) * 8;
    return true;
  }

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

constexpr int MaxRecords = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv;
  static bool started = [] {
    StartUpDoc2D();
    return true;
  }();
  (void)started;
  Gpr().Reset();
  Gpr().NetSoobsh = true;
  Gpr().NeRisovat = true;
  karkas3d::KarkasState() = karkas3d::TKarkasState{};

  TReader r(data, size);
  uint8_t type = 0;
  if (!r.Byte(type)) return 0;
  const TPColor color{0x336699, false};
  TBlockM block(type % 10, color);
  block.p = {5, 10, 15};
  block.X = 600, block.Y = 400, block.Z = 16;
  TOblBufer* layer = block.KonturLayer();
  uint8_t kind = 0, tl = 0;
  for (int n = 0; layer && n < MaxRecords && r.Byte(kind) && r.Byte(tl); ++n) {
    double v[6];
    if (kind % 4 == 0) {
      if (!r.Doubles(v, 4)) break;
      layer->Add(std::make_unique<TLin>(color, tl, 0, 0, 0, LIN{v[0], v[1], v[2], v[3]}));
    } else if (kind % 4 == 1) {
      if (!r.Doubles(v, 3)) break;
      layer->Add(std::make_unique<TOkr>(color, tl, 0, OKR{v[0], v[1], v[2]}));
    } else if (kind % 4 == 2) {
      uint8_t orn = 0;
      if (!r.Byte(orn) || !r.Doubles(v, 6)) break;
      layer->Add(std::make_unique<TDug>(color, tl, 0, 0, 0, DUGA{orn, v[0], v[1], v[2], v[3], v[4], v[5]}));
    } else {
      break;
    }
  }

  karkas3d::TModel3D model(1, "fuzz");
  const karkas3d::TPanel3D& panel = model.AddPanelM(&block);
  for (int32_t i = 0; i < panel.Count(); ++i) {
    const karkas3d::TPrizma& prism = panel.Items(i);
    if (prism.Count() < 2) __builtin_trap();
    if (prism.Items(0).Count() != prism.Items(prism.Count() - 1).Count()) __builtin_trap();
  }

  int32_t tip = 0;
  bool flag = false;
  karkas3d::ZPoint3D corner;
  karkas3d::GetRotatedBlockTip(1, block, tip, flag, corner);
  karkas3d::GetPlastikPoint3D(block, 18);
  karkas3d::ZPoint3D q;
  karkas3d::BlockPointTo3D(block, {100, 50}, q, 4);
  std::unique_ptr<TBlockM> hole;
  karkas3d::CreateHoleBlock(block, {100, 50}, hole, 8, 12, 0.5, 16);
  if (karkas3d::TipPanOf(block.Tip) != 0 && !hole) __builtin_trap();
  return 0;
}
