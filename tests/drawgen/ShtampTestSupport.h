// The fixture of the title-block tests: the 2D documents' test state with
// the engine's selection buffer, a program folder of our own holding
// title-block cell files (55 cells of the first-sheet form, 6 of the
// following-sheet form, each cell i named "c<i>") and the templates a test
// writes, the process-wide drawing settings of a fresh start, one
// dimension decimal, the run's article "Тумба" (code "T-2", order
// "Заказ 5") and a current document.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "../doc2d/LdwTestSupport.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "doc2d/LdwFile.h"
#include "doc2d/ListStamp.h"
#include "doc2d/RWFiles.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "formats/OvStreamWrapper.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace orv::test {

inline void WriteTitleCells(const std::string& path, int32_t count) {
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  for (int32_t i = 0; i < count; ++i) {
    tGrafa g;
    g.Gr = {static_cast<int16_t>(i), 0, static_cast<int16_t>(i + 1), 5};
    g.fics_txt = "c" + std::to_string(i);
    g.h1 = g.h2 = g.h3 = 2.5;
    g.SaveTo(w);
  }
  const std::vector<uint8_t> b = m.Bytes();
  WriteFileAtomically(path, b.data(), b.size());
}

// A text line of scale 1 centred on (cx, y) (a text's end is recomputed
// from its length when it is read, so its centre is what a template keeps).
inline void AddCellText(TOblBufer* layer, double cx, double y, const std::string& text, uint8_t align = 1,
                        double height = 5) {
  TGprGuard<double> one(Gpr().TekMstb, 1.0);
  const double len = GetTextLength(90, text, 1, height);
  NewTextEl(layer, TPColor{0, true}, 90, 0, height, 1, align, 0, Pnt{cx - len / 2, y}, text);
}

class TShtampTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf();
    Dir = FreshFolder("title_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    WriteTitleCells(Dir + "Stampl1.dat", 55);
    WriteTitleCells(Dir + "Stampl2.dat", 6);
    WriteTitleCells(Dir + "Stampl1t.dat", 1);
    TOvFolders::SetProgramFolder(Dir);
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
    FreeDrawingsParams();
    DrawingRunArticle() = {"Заказ 5", "Тумба", "T-2"};
    Gpr().TekParRaz.TochnLin = 1;
    Gpr().ParRazRis.VysTxt = 2.5;
    Okn = std::make_unique<TOblOkn>("", 1);
    Article = TFurnArticle::CreateOwned(Ds.Model());
    Article->SetName("Тумба");
    Article->SetCode("T-2");
    Article->SetOrderName("Заказ 5");
  }
  void TearDown() override {
    if (Gpr().WydBufer) Gpr().WydBufer->AllClear();
    Okn.reset();
    DrawingRunArticle() = {};
    FreeDrawingsParams();
    SetOvParams(FOld);
    FParams.reset();
    TOvFolders::SetProgramFolder("");
    TDoc2DTest::TearDown();
  }

  TCrDrawingShtamp& ShtampParams() { return DrawingsParams()->ActiveSet()->Shtamp(); }
  TCreateDrawingsParamsDrawing& DrawingSet() { return DrawingsParams()->ActiveSet()->Drawing(); }

  // A fragment file of the program folder from what fill puts into a
  // layer, with its base point at the origin; the path comes back.
  std::string WriteTemplate(const std::string& name, const std::function<void(TOblBufer&)>& fill) {
    TOblBufer layer(ScratchLayerNumber);
    {
      TGprGuard<bool> quiet(Gpr().NeRisovat, true);
      TGprGuard<TOblBufer*> structure(Gpr().TekStructur);
      fill(layer);
    }
    FragmentInsertionPoint() = {0, 0};
    const std::string path = Dir + name;
    TRWFiles::WriteFrgToFile(&layer, path);
    layer.AllClear();
    return path;
  }
  // The furniture block: a block with the heading and its seven cells
  // (centred in cells 96, 96, 96, 96, 18, 18 and 53 mm wide from x 2, one
  // under another), then a frame line.
  std::string WriteMebTemplate(const std::string& name = "MebStamp.frw", const std::string& heading = "mebstamp") {
    return WriteTemplate(name, [&](TOblBufer& layer) {
      TBlock* b = NewBlock(&layer, heading, false);
      TOblBufer* in = b->InnerLayer();
      const double widths[7] = {96, 96, 96, 96, 18, 18, 53};
      for (int i = 0; i < 7; ++i)
        AddCellText(in, 2 + widths[i] / 2, 50 - 7.0 * i, "cell" + std::to_string(i));
      NewLin(in, TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 185, 0});
    });
  }

  static std::vector<TText*> Texts(TOblBufer& layer) {
    std::vector<TText*> out;
    for (int32_t i = 0; i < layer.Count(); ++i) {
      TElement* e = layer.Items(i);
      if (e->nom == KindText) out.push_back(static_cast<TText*>(e));
      if (TOblBufer* inner = e->InnerLayer()) {
        std::vector<TText*> more = Texts(*inner);
        out.insert(out.end(), more.begin(), more.end());
      }
    }
    return out;
  }
  static double Measure(const std::string& text, double height, double factor = 1) {
    return GetTextLength(90, text, factor, height);
  }

  std::string Dir;
  std::unique_ptr<TOblOkn> Okn;
  TDesigner3D Ds;
  TFurnArticle* Article = nullptr;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
};

} // namespace orv::test
