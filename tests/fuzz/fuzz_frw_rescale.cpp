// Reads arbitrary bytes as a fragment through the checked reader, then
// brings it into views of scales 0.5 and 3 and moves every sign, which
// lays it out anew. Nothing raises, and the dimension settings, the colour
// of thin lines, the comparison tolerance and the list under construction
// are as before after each step.
#include <cmath>
#include <cstdint>

#include "dimensions/DimensionsStartup.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "platform/Classes.h"

namespace {

struct TSnapshot {
  double Height, Arrow, Eps;
  int16_t Slant;
  uint8_t ArrowType;
  uint32_t Thin;
  orv::TOblBufer* List;

  static TSnapshot Take() {
    const orv::TGprDat& g = orv::Gpr();
    return {g.ParRazRis.VysTxt,   g.ParRazRis.RazmStrel, g.EpsRawn,    g.ParRazRis.NaklSim,
            g.ParRazRis.TipStrel, g.TablColor[2].Color,  g.TekStructur};
  }
  bool operator==(const TSnapshot&) const = default;
};

void Check(const TSnapshot& before) {
  if (!(TSnapshot::Take() == before)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUpDoc2D();
    orv::StartUpDimensions();
    return true;
  }();
  (void)started;
  orv::TGprDat& g = orv::Gpr();
  g.Reset();
  orv::TOblBufer list(orv::ScratchLayerNumber);
  orv::TMemoryStream in(data, size);
  double mm = 0;
  if (!orv::TRWFiles::ReadFrgFromStreamMstb(in, &list, mm)) return 0;
  orv::TOblBufer moved(orv::ScratchLayerNumber);
  g.TekStructur = &moved;
  g.NeRisovat = true;
  const TSnapshot before = TSnapshot::Take();
  double from = std::isfinite(mm) && mm > 0 ? mm : 1;
  for (const double scale : {0.5, 3.0}) {
    g.TekMstb = scale;
    g.RabZazor = 2 / scale;
    orv::ChangeElemsMstb(&list, from);
    Check(before);
    from = scale;
  }
  // Copies of the moved signs go to the list under construction.
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Items(i)->nom == orv::KindSpecznak) {
      list.Items(i)->Affin(false, 0.5, 3, -2, 1, orv::Pnt{1, 1}, true);
      g.TekStructur = &moved;
    }
  Check(before);
  return 0;
}
