/*
 * Checks the path between legacy drawing layers, the kernel's 2D element lists and metafile
 * pictures. Drawings are built in memory, then either converted directly in both directions or
 * written to a fragment or sheet file first and read back through the importer or the preview.
 * Much of the code under test works through the global state returned by Gpr(), so several tests
 * note the current document and window scale beforehand and compare them afterwards, on failing
 * reads too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "doc2d/LdwFile.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/RWFiles.h"
#include "doc2d/WmfCanvas.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

class TConvertTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Doc = NewOknObl();
  }
  // The document is released while the base fixture is still set up, so its destructor runs before
  // the base class tears down its state.
  void TearDown() override {
    Doc.reset();
    TDoc2DTest::TearDown();
  }
  std::unique_ptr<TOblOkn> Doc;
};

// The list mixes a block with lines of types 1 and 2, a text, a hatch and a circle of type 1. The
// third argument of the conversion keeps blocks as sublists, and the fourth limits the result to
// type 1. Flat and limited gives the first block line and the circle; unlimited adds the second
// block line. The text and the hatch yield no element in either mode.
TEST_F(TConvertTest, MainLinesFlattenedOrNested) {
  TOblBufer list(ScratchLayerNumber);
  TBlock* b = NewBlock(&list, "Б", false);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(NewLin(b->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0}));
  ASSERT_TRUE(NewLin(b->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN{1, 0, 1, 1}));
  ASSERT_TRUE(NewTextEl(&list, TPColor{}, 75, 0, 5, 1, 1, 0, Pnt{0, 0}, "Т"));
  TStrih* h = NewStrih(&list, TPColor{}, 1, 3, 45);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(NewRect(h->Structur.get(), TPColor{}, 1, Pnt{0, 0}, Pnt{2, 2}));
  ASSERT_TRUE(NewOkr(&list, TPColor{}, 1, -1, OKR{5, 5, 2}));

  T2DElemList flat;
  OblTo2DElemList(list, flat, false, true);
  ASSERT_EQ(flat.Count(), 2);
  ASSERT_TRUE(flat.Objects(0)->IsLine());
  EXPECT_EQ(flat.Objects(0)->AsLine().Pos2.x, 1);
  EXPECT_EQ(flat.Objects(0)->AsLine().Pos2.y, 0);
  ASSERT_TRUE(flat.Objects(1)->IsCircle());
  EXPECT_EQ(flat.Objects(1)->AsCircle().CirRadius, 2);

  T2DElemList nested;
  OblTo2DElemList(list, nested, true, true);
  ASSERT_EQ(nested.Count(), 2);
  ASSERT_TRUE(nested.Objects(0)->IsList());
  // The type 2 line is filtered inside the block too, so the sublist holds one line rather than
  // two.
  ASSERT_EQ(nested.Objects(0)->AsList().Count(), 1);
  EXPECT_TRUE(nested.Objects(0)->AsList().Objects(0)->IsLine());
  EXPECT_TRUE(nested.Objects(1)->IsCircle());

  T2DElemList all;
  OblTo2DElemList(list, all, false, false);
  EXPECT_EQ(all.Count(), 3); // both block lines and the circle
}

// The way back flattens: a line beside a sublist with an arc and a circle becomes three layer
// elements in the same order.
TEST_F(TConvertTest, KernelListBackToDrawingElements) {
  T2DElemList k;
  k.Add(std::make_unique<T2DLine>(T2DPoint{0, 0}, T2DPoint{3, 0}));
  auto* sub = k.AddNewList();
  sub->Add(std::make_unique<T2DArc>(T2DPoint{1, 0}, T2DPoint{0, 1}, T2DPoint{0, 0}, true));
  auto c = std::make_unique<T2DCircle>(2.0);
  c->Center = T2DPoint{4, 4};
  sub->Add(std::move(c));
  TOblBufer layer(ScratchLayerNumber);
  // LineTypeColorValue asks for the table colour of the line type given before it, here entry 1. A
  // real colour value, as in the second call, is stored as it is and switches PoSloy off.
  Add2DElemListToObl(&layer, k, 1, LineTypeColorValue);
  ASSERT_EQ(layer.Count(), 3);
  EXPECT_EQ(layer.Items(0)->nom, KindLin);
  EXPECT_EQ(layer.Items(0)->tolst, -1.0);
  EXPECT_EQ(layer.Items(0)->ColorEl, Gpr().TablColor[1]);
  EXPECT_EQ(layer.Items(1)->nom, KindDug);
  EXPECT_EQ(static_cast<TDug*>(layer.Items(1))->Tdu.ORN, 1);
  EXPECT_EQ(layer.Items(2)->nom, KindOkr);
  TOblBufer own(ScratchLayerNumber);
  Add2DElemListToObl(&own, k, 2, 0x123456);
  EXPECT_EQ(own.Items(0)->ColorEl.Color, 0x123456u);
  EXPECT_FALSE(own.Items(0)->ColorEl.PoSloy);
}

TEST_F(TConvertTest, FragmentFileToKernelListAtTheOrigin) {
  const std::string name = FreshFolder("convert") + "a.frw";
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(NewLin(&list, TPColor{}, 1, 0, 0, -1, LIN{4, 5, 14, 5}));
  ASSERT_TRUE(NewLin(&list, TPColor{}, 3, 0, 0, -1, LIN{4, 5, 4, 9}));
  // The insertion point is global and is read while the fragment is written, so it must be set
  // before the write and cleared after it. The line from (4, 5) to (14, 5) then comes back as (0,
  // 0) to (10, 0).
  FragmentInsertionPoint() = {4, 5};
  TRWFiles::WriteFrgToFile(&list, name);
  FragmentInsertionPoint() = {};
  TOblOkn* before = Gpr().TekOkn;
  T2DElemList k;
  ASSERT_TRUE(ReadFrgTo2DElemList(name, k, true));
  EXPECT_EQ(Gpr().TekOkn, before);
  // The type 3 line is dropped because the last argument of the read limits it to main lines.
  ASSERT_EQ(k.Count(), 1);
  EXPECT_EQ(k.Objects(0)->AsLine().Pos1.x, 0);
  EXPECT_EQ(k.Objects(0)->AsLine().Pos2.x, 10);
  EXPECT_EQ(k.Objects(0)->AsLine().Pos2.y, 0);
  T2DElemList none;
  EXPECT_FALSE(ReadFrgTo2DElemList(name + ".missing", none, false));
  EXPECT_EQ(Gpr().TekOkn, before);
}

TEST_F(TConvertTest, PreviewIs2000OnTheLongerSideAndRestoresTheState) {
  const std::string dir = FreshFolder("preview");
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(NewLin(&list, TPColor{}, 1, 0, 0, -1, LIN{0, 0, 300, 0}));
  ASSERT_TRUE(NewLin(&list, TPColor{}, 1, 0, 0, -1, LIN{300, 0, 300, 100}));
  TRWFiles::WriteFrgToFile(&list, dir + "a.frw");
  TGprDat& g = Gpr();
  g.TekMstb = 1;
  g.KFokno = 1.5;
  g.Xokno = 7;
  g.Yokno = 8;
  TOblOkn* doc = g.TekOkn;
  TOblWid* wid = g.TekWid;
  TWmfMetafile wmf;
  ASSERT_TRUE(TRWFiles::GetFilePreviewWMF(dir + "a.frw", wmf));
  EXPECT_EQ(wmf.Width(), 2000);
  // The drawing is 300 by 100. The longer side becomes 2000, and the other 2000 * 100 / 300 =
  // 666.7, rounded to 667.
  EXPECT_EQ(wmf.Height(), 667);
  EXPECT_GT(wmf.RecordCount(), 4);
  EXPECT_EQ(g.TekMstb, 1);
  EXPECT_EQ(g.KFokno, 1.5);
  EXPECT_EQ(g.Xokno, 7);
  EXPECT_EQ(g.Yokno, 8);
  EXPECT_EQ(g.TekOkn, doc);
  EXPECT_EQ(g.TekWid, wid);
  EXPECT_EQ(g.TekCanvas, Box.Canvas());

  // A sheet preview, and files it cannot show.
  TRWFiles::WriteOblToFile(Doc.get(), dir + "empty.ldw", false);
  TWmfMetafile empty;
  // An empty sheet counts as a successful preview with zero width, unlike an unsupported extension
  // or an absent file, which return false.
  EXPECT_TRUE(TRWFiles::GetFilePreviewWMF(dir + "empty.ldw", empty));
  EXPECT_EQ(empty.Width(), 0);
  TWmfMetafile none;
  WriteFileAtomically(dir + "a.txt", "text", 4);
  EXPECT_FALSE(TRWFiles::GetFilePreviewWMF(dir + "a.txt", none));
  EXPECT_FALSE(TRWFiles::GetFilePreviewWMF(dir + "missing.ldw", none));
  EXPECT_EQ(g.TekOkn, doc);
  EXPECT_EQ(g.KFokno, 1.5);
}

TEST_F(TConvertTest, PlaceableMetafileFile) {
  T2DElemList k;
  k.Add(std::make_unique<T2DLine>(T2DPoint{0, 0}, T2DPoint{100, 50}));
  TWmfMetafile wmf;
  TRWFiles::DrawContourToWMF(k, wmf);
  EXPECT_EQ(wmf.Width(), 2000);
  EXPECT_EQ(wmf.Height(), 1000);
  const auto b = wmf.Bytes();
  // The placeable header takes 22 bytes and the standard header 18, so more than 40 bytes means
  // that records follow and the fixed offsets below are in range.
  ASSERT_GT(b.size(), 40u);
  EXPECT_EQ(b[0], 0xD7);
  EXPECT_EQ(b[1], 0xCD);
  EXPECT_EQ(b[2], 0xC6);
  EXPECT_EQ(b[3], 0x9A);
  uint16_t sum = 0, w;
  // The checksum is the XOR of the first ten 16-bit words and is stored in the eleventh, at byte
  // 20.
  for (int i = 0; i < 10; ++i) {
    std::memcpy(&w, b.data() + 2 * i, 2);
    sum ^= w;
  }
  std::memcpy(&w, b.data() + 20, 2);
  EXPECT_EQ(sum, w);
  uint32_t words;
  // The standard header starts at byte 22 and holds the metafile size at its offset 6, counted in
  // 16-bit words without the placeable header. Hence the doubling and the added 22.
  std::memcpy(&words, b.data() + 22 + 6, 4);
  EXPECT_EQ(words * 2 + 22, b.size());
  // The end record closes the file.
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 6, b.end()), (std::vector<uint8_t>{3, 0, 0, 0, 0, 0}));

  // The whole current document as a file.
  ASSERT_TRUE(NewLin(Doc->Items(1)->Items(1), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 50, 20}));
  const std::string name = FreshFolder("wmf") + "screen.wmf";
  const double kf = Gpr().KFokno;
  TRWFiles::SaveScreenToWMF(name);
  EXPECT_EQ(Gpr().KFokno, kf);
  const auto file = ReadFileBytes(name);
  ASSERT_GT(file.size(), 40u);
  EXPECT_EQ(file[0], 0xD7);
}

} // namespace
} // namespace orv::test
