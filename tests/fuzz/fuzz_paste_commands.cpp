// Feeds arbitrary bytes to the paste commands' readers: the first byte
// picks the reader (0 a fragment file, 1 a sheet file, 2 the fragment on
// the clipboard), the rest is the data. A read either succeeds or leaves
// the selection buffer empty, the document that was active active again,
// and the drawing flags as they were.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/KomFragment.h"
#include "doc2d/ExtClipboard.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"

namespace {

std::string TempName(const char* ext) {
  return "/tmp/orv_fuzz_paste_" + std::to_string(getpid()) + ext;
}

void WriteAll(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) __builtin_trap();
  if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orv::TMemoryClipboard2D clipboard;
  static bool started = [] {
    orv::StartUpCommands2D();
    orv::SetClipboard2D(&clipboard);
    return true;
  }();
  (void)started;
  if (size < 1) return 0;
  orv::TGprDat& g = orv::Gpr();
  g.Reset();
  orv::InitTypebuf();
  g.NetSoobsh = true;
  std::unique_ptr<orv::TOblOkn> doc = orv::NewOknObl();
  orv::TOblOkn* before = g.TekOkn;
  const uint8_t mode = data[0] % 3;
  ++data, --size;
  bool ok = false;
  if (mode == 0) {
    const std::string name = TempName(".frw");
    WriteAll(name, data, size);
    ok = orv::OpenFRW(name);
    std::remove(name.c_str());
  } else if (mode == 1) {
    const std::string name = TempName(".ldw");
    WriteAll(name, data, size);
    ok = orv::OpenLDW(name);
    std::remove(name.c_str());
  } else {
    clipboard.SetData(orv::MimeTypeFRW, std::vector<uint8_t>(data, data + size));
    orv::TExtClipboard clip;
    ok = orv::LoadFromClipboard(clip, g.WydBufer);
  }
  if (g.TekOkn != before) __builtin_trap();
  if (g.NeRisovat) __builtin_trap();
  if (!ok && g.WydBufer && g.WydBufer->Count() != 0) __builtin_trap();
  if (g.WydBufer) g.WydBufer->AllClear();
  doc.reset();
  return 0;
}
