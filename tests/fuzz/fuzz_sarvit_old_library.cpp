// Reads arbitrary bytes as an old drawing library: the member table as the
// viewer's old-library window shows it, then each drawing of the table
// shown from its start to its end position. The table ends with error 0 or
// 9, every entry hangs under an earlier one, and every read leaves the
// kernel's error code clear.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"
#include "sarvit/KomblfV.h"
#include "sarvit/UnitView.h"

using namespace orv::sarvit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using orv::druvok::Drv;
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<orv::druvok::TOblBufer>(1000);
  const std::span<const uint8_t> bytes(data, size);
  std::vector<TOldLibEntry> entries;
  const bool ok = ReadOldLibraryTree(bytes, entries);
  if (Drv().ErrorCode != (ok ? 0 : 9)) std::abort();
  if (!ok && !entries.empty()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Parent >= static_cast<int32_t>(i) || (i == 0 && entries[i].Parent != -1)) std::abort();
  static TSarvitView* view = new TSarvitView;
  Drv().OknoMM = {200, 150};
  int shown = 0;
  for (const TOldLibEntry& e : entries) {
    if (!IsOldLibraryDrawing(e) || ++shown > 4) continue;
    view->ShowBytes(bytes, e.Start, e.End);
    if (Drv().ErrorCode != 0) std::abort();
  }
  Drv().TekMstb = 1;
  return 0;
}
