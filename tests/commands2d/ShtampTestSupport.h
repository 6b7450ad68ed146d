// The fixture of the title-block dialog tests: the 2D documents' test state
// at 4 pixels a millimetre, settings whose program folder holds cell files
// of our own and whose text-data folder is a fresh folder, and the cells
// of the text-document form:
//   0 "Обозначение"   65,25 - 185,40   one line
//   1 "Наименование"  65,0 - 120,25    three lines
//   2 fixed "Лит."     120,15 - 135,20
//   3 no name         135,0 - 150,15   (a fixed cell holding a stray line)
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "../doc2d/Doc2DTestSupport.h"
#include "../doc2d/LdwTestSupport.h"
#include "base/OrvParams.h"
#include "doc2d/ListStamp.h"
#include "draw2d/Screen2D.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace orv::test {

inline tGrafa ShtampCell(int16_t l, int16_t t, int16_t r, int16_t b, const std::string& name, uint16_t lines,
                         bool fixed = false) {
  tGrafa g;
  g.Gr = {l, t, r, b};
  g.fics_txt = name;
  g.kol_str = lines;
  g.fics = fixed;
  g.h1 = 5, g.h2 = 3.5, g.h3 = 2.5;
  return g;
}

inline void WriteShtampCells(const std::string& path, const std::vector<tGrafa>& cells) {
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  for (const tGrafa& g : cells)
    g.SaveTo(w);
  const std::vector<uint8_t> b = m.Bytes();
  WriteFileAtomically(path, b.data(), b.size());
}

class TShtampDialogTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Dir = FreshFolder("shtamp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    tGrafa stray = ShtampCell(135, 0, 150, 15, "", 1, true);
    stray.s[0] = "мусор";
    WriteShtampCells(Dir + "Stampl1t.dat",
                     {ShtampCell(65, 25, 185, 40, "Обозначение", 1), ShtampCell(65, 0, 120, 25, "Наименование", 3),
                      ShtampCell(120, 15, 135, 20, "Лит.", 1, true), stray});
    WriteShtampCells(Dir + "Stampl1.dat", {ShtampCell(0, 0, 10, 5, "a", 1)});
    WriteShtampCells(Dir + "Stampl2.dat", {ShtampCell(0, 0, 10, 5, "b", 1)});
    Txt = Dir + "txt/";
    std::filesystem::create_directories(Txt);
    TOvFolders::SetProgramFolder(Dir);
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
    FParams->Paths().TXT.SetPath(Txt);
  }
  void TearDown() override {
    SetOvParams(FOld);
    FParams.reset();
    TOvFolders::SetProgramFolder("");
    TDoc2DTest::TearDown();
  }
  // The pixel of the preview at a point of the block.
  static TPixel2D At(double x, double y) {
    TPixel2D p;
    PointToPixel(x, y, p.X, p.Y);
    return p;
  }

  std::string Dir, Txt;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
};

} // namespace orv::test
