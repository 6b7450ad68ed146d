// Draws arbitrary bytes as the section fragment of a groove. Whatever the
// bytes, the section view ends with the fragment or the drawn section in
// its buffer, its inscription, the structure list as it was and nothing
// left in the selection buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "dimensions/DimensionsStartup.h"
#include "doc2d/Doc2DStartup.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Drawers.Cuts.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/FurnCut.h"
#include "platform/FileUtils.h"

namespace {

const std::string& FragmentFile() {
  static const std::string file = [] {
    const std::string folder = orv::TempFolder() + "fuzz_cut_fragment_" + std::to_string(getpid()) + "/";
    orv::ForceDirectories(folder);
    return folder + "groove.frw";
  }();
  return file;
}

// Settings of defaults with a section fragment for the groove "Паз".
void PrepareSettings() {
  orv::TCreateDrawingsParams* params = orv::DrawingsParams(FragmentFile() + ".settings.xml");
  params->ActiveSet()->Drawing().AdvParams().CutsUseFragmets = true;
  orv::TOvCutSymbol* symbol = params->CutSymbols().Add();
  symbol->Name = "Паз";
  symbol->Fragment = FragmentFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUpDoc2D();
    orv::StartUpDimensions();
    orv::InitTypebuf();
    PrepareSettings();
    return true;
  }();
  (void)started;
  orv::TGprDat& g = orv::Gpr();
  g.Reset();
  g.TekMstb = 0.5;
  g.ParRazRis.VysTxt = 2.5;
  {
    std::FILE* f = std::fopen(FragmentFile().c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  orv::TDrCut cut;
  cut.Cut().SetName("Паз");
  cut.Cut().Contour()->AddRectangle(-4, 12, 4, 16);
  cut.Cut().Trajectory()->AddLine(0, 100, 600, 100);
  cut.PanelContour().AddRectangle(0, 0, 600, 400);
  cut.SetPanelZ(0, 16);
  cut.SetNumber(1);
  orv::TOblBufer outer(1);
  g.TekStructur = &outer;
  orv::TCutViewDrawer view;
  view.Draw(cut);
  if (g.TekStructur != &outer) __builtin_trap();
  if (g.WydBufer && g.WydBufer->Count() != 0) __builtin_trap();
  int32_t blocks = 0, signs = 0;
  for (int32_t i = 0; i < view.DrBufer()->Count(); ++i) {
    blocks += view.DrBufer()->Items(i)->nom == orv::KindBlock;
    signs += view.DrBufer()->Items(i)->nom == orv::KindSpecznak;
  }
  if (blocks != 1 || signs != 1) __builtin_trap();
  return 0;
}
