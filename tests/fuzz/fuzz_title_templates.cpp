// Feeds arbitrary bytes as a title-block template (a fragment file of a
// program folder of its own) to the furniture block, its assembly form and
// the user block of a part and of an assembly sheet. Each either draws or
// answers false; whichever, the selection buffer is left empty, the
// drawing scale and the current view are as before, and what was drawn
// copies and measures without faults.
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/VectorFont.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.Shtamp.h"
#include "drawings/core/Drawings.Classes.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
#include "view3d/Startup.h"

namespace {

struct TSetup {
  std::string Folder;
  std::unique_ptr<orv::TOvParams> Params;
  std::unique_ptr<orv::TOblOkn> Okn;
  orv::TDesigner3D Ds;
  orv::TFurnArticle* Article = nullptr;
  std::unique_ptr<orv::TDrawingObj> Obj;

  TSetup() {
    orv::StartUp();
    orv::StartUpDoc2D();
    orv::InitTypebuf();
    orv::FontList().ReloadFrom("");
    Folder = orv::TempFolder() + "fuzz_title_templates_" + std::to_string(::getpid()) + "/";
    orv::ForceDirectories(Folder);
    orv::TOvFolders::SetProgramFolder(Folder);
    Params = std::make_unique<orv::TOvParams>("", false);
    orv::SetOvParams(Params.get());
    orv::Gpr().NetSoobsh = true;
    Okn = std::make_unique<orv::TOblOkn>("", 1);
    Article = orv::TFurnArticle::CreateOwned(Ds.Model());
    Article->SetName("Тумба");
    orv::TFurnPanel* panel = orv::TFurnPanel::CreateOwned(Ds.Model());
    panel->MakeRectangleContour(600, 400);
    panel->SetThickness(16);
    panel->SetName("Дверца");
    panel->SetArtPos("9");
    panel->Build();
    Obj = std::make_unique<orv::TDrawingObj>(panel);
    orv::DrawingRunArticle() = {"Заказ", "Тумба", "T-1"};
  }
};

void Check(orv::TShtampDrawer& d, double scale, uint16_t view) {
  orv::TGprDat& g = orv::Gpr();
  if (g.WydBufer->Count() != 0) __builtin_trap();
  if (g.TekMstb != scale) __builtin_trap();
  if (g.TekOkn->Vtekwid != view) __builtin_trap();
  orv::TOblBufer copy(orv::ScratchLayerNumber);
  d.DrawTo(&copy);
  orv::Pnt lo, hi;
  copy.Gabarit(lo, hi);
  copy.AllClear();
  d.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  orv::TGprDat& g = orv::Gpr();
  setup.Okn->Activate();
  g.TekMstb = 0.5;
  const uint16_t view = setup.Okn->Vtekwid;
  orv::WriteFileAtomically(setup.Folder + "fuzz.frw", data, size);
  orv::TShtampDrawer d;
  d.ShtampFile = "fuzz.frw";
  d.FurnInfo = setup.Article;
  d.DrawingObj = setup.Obj.get();
  d.ObjGabs.BottomLeft = {596, 396};
  d.DrawShtampMebel();
  Check(d, 0.5, view);
  d.DrawShtampMebelAssembly();
  Check(d, 0.5, view);
  d.DrawShtampUser(false);
  Check(d, 0.5, view);
  d.DrawingObj = nullptr;
  d.DrawShtampUser(true);
  Check(d, 0.5, view);
  return 0;
}
