// Draws arbitrary bytes as the symbol fragment of a front hole. Whatever
// the bytes, the drawer ends with one block in its buffer (the fragment or
// the hole's own geometry), the structure list as it was and nothing left
// in the selection buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Drawers.Holes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/HoleDrilling.h"
#include "platform/FileUtils.h"

namespace {

const std::string& FragmentFile() {
  static const std::string file = [] {
    const std::string folder = orv::TempFolder() + "fuzz_hole_fragment_" + std::to_string(getpid()) + "/";
    orv::ForceDirectories(folder);
    return folder + "hole.frw";
  }();
  return file;
}

// A settings object of defaults with one symbol for blind D8 holes of a
// nameless fastener, fragments on.
void PrepareSettings() {
  orv::TCreateDrawingsParams* params = orv::DrawingsParams(FragmentFile() + ".settings.xml");
  params->ActiveSet()->Drawing().AdvParams().HolesFRGDraw = true;
  orv::TOvHoleSymbol* symbol = params->FastSymbols().Add()->Add();
  symbol->Diameter = 8;
  symbol->Depth = 12;
  symbol->Blind = true;
  symbol->FrontFragment = FragmentFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUpDoc2D();
    orv::InitTypebuf();
    PrepareSettings();
    return true;
  }();
  (void)started;
  orv::TGprDat& g = orv::Gpr();
  g.Reset();
  g.TekMstb = 0.5;
  {
    std::FILE* f = std::fopen(FragmentFile().c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  orv::TDrilledHole hole(nullptr, nullptr);
  hole.SetPosition({100, 50, 0});
  hole.SetDirection({0, 0, -1});
  hole.SetDiameter(8);
  hole.SetDepth(12);
  hole.SetDrillMode(orv::hdmBlind);
  orv::TContourDrawerAddData shared;
  orv::THoleDrawer drawer;
  drawer.SetData(&shared);
  drawer.SetHole(&hole);
  orv::TOblBufer outer(1);
  g.TekStructur = &outer;
  drawer.Draw();
  if (g.TekStructur != &outer) __builtin_trap();
  if (g.WydBufer && g.WydBufer->Count() != 0) __builtin_trap();
  int32_t blocks = 0;
  for (int32_t i = 0; i < drawer.DrBufer()->Count(); ++i)
    blocks += drawer.DrBufer()->Items(i)->nom == orv::KindBlock;
  if (blocks != 1) __builtin_trap();
  drawer.Clear();
  return 0;
}
