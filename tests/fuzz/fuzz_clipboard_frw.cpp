// Feeds arbitrary bytes to the 2D clipboard as "Orvel FRW" data, as any
// program may put them there. A paste either succeeds or fails with the
// structure error, an empty list and the drawing flags as they were; a
// pasted fragment copies back to the clipboard and pastes again into no
// more elements.
#include <cstdint>
#include <vector>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/ExtClipboard.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orv::TMemoryClipboard2D clipboard;
  static bool started = [] {
    orv::StartUpDoc2D();
    orv::SetClipboard2D(&clipboard);
    return true;
  }();
  (void)started;
  orv::TGprDat& g = orv::Gpr();
  g.Reset();
  g.NetSoobsh = true;
  clipboard.SetData(orv::MimeTypeFRW, std::vector<uint8_t>(data, data + size));
  orv::TOblBufer list(orv::ScratchLayerNumber);
  orv::TExtClipboard clip;
  const bool ok = clip.LoadObjectsFRW(&list);
  if (g.NeRisovat || g.EpsRawn != 0.001) __builtin_trap();
  if (!ok) {
    if (list.Count() != 0 || g.TekSoobsh.empty()) __builtin_trap();
    return 0;
  }
  if (list.Count() == 0) return 0;
  if (!clip.SaveObjectsFRW(&list)) return 0;
  orv::TOblBufer again(orv::ScratchLayerNumber);
  if (!clip.LoadObjectsFRW(&again)) __builtin_trap();
  if (again.Count() > list.Count()) __builtin_trap();
  return 0;
}
