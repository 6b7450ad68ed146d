/*
 * Checks sheets and fragments at the level of their bytes: what the writer puts at which offset,
 * and what the reader makes of current, old and broken input. A test either builds records by hand
 * with TBytes or writes a document, then reads the bytes through TRWFiles into a fresh document or
 * a scratch list and compares. Besides the returned bool, the reader reports through
 * Gpr().TekSoobsh, so many tests look at both. Gpr() and the fragment insertion point are shared
 * state that feeds the file head and is set again by a read, so tests give them known values
 * before relying on them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "doc2d/LdwFile.h"
#include "doc2d/ListStamp.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.RastrFile.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "platform/BmpFile.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// The exact text the readers leave in TekSoobsh for malformed input. It can also be set by a read
// that returns true.
const std::string kErr = "Ошибка в структуре файла";

// Copies the bytes because the fields are packed and an offset such as 267 is not aligned for a
// double. The caller must know that eight bytes follow the offset.
double DoubleAt(const std::vector<uint8_t>& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

// No bounds check: at + n must not exceed the size of b, so tests check the size or find the
// record first.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return std::vector<uint8_t>(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// A String[n] field's text at an offset.
std::string TextAt(const std::vector<uint8_t>& b, size_t at) {
  // The byte at the offset is the length, and the text follows in the ANSI code page, one byte a
  // character. It is converted because the expected strings in the tests are UTF-8.
  return AnsiToUtf8(std::string(reinterpret_cast<const char*>(b.data() + at + 1), b[at]));
}

class TLdwFileTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Doc = NewOknObl();
  }
  void TearDown() override {
    // The document goes first, while what the base fixture set up is still in place.
    Doc.reset();
    TDoc2DTest::TearDown();
  }
  TOblBufer* Layer11() { return Doc->Items(1)->Items(1); }
  // With hidden false, elements marked TmpNotWidim are left out of the bytes.
  std::vector<uint8_t> SheetBytes(TOblOkn* doc, bool hidden = false) {
    TMemoryStream out;
    TRWFiles::WriteOblToStream(doc, out, hidden);
    return out.Bytes();
  }
  bool ReadSheet(const std::vector<uint8_t>& bytes, TOblOkn* doc) {
    TMemoryStream in(bytes);
    return TRWFiles::ReadLDWFromStream(in, doc);
  }
  std::unique_ptr<TOblOkn> Doc;
};

TEST_F(TLdwFileTest, FragmentBytesAndReadBack) {
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(NewOkr(&list, TPColor{0x00FF0000, false}, 2, -1, OKR{1, 2, 3}));
  // The insertion point, the scale and the arrow size are written into the head as Doubles, so
  // they get values that can be told apart.
  FragmentInsertionPoint() = {4, 5};
  Gpr().TekMstb = 2;
  Gpr().ParRazRis.RazmStrel = 5;
  TMemoryStream out;
  TRWFiles::WriteFrgToStream(&list, out);
  const auto& b = out.Bytes();
  // 246 bytes of head, 6 of record head and 39 of circle body.
  ASSERT_EQ(b.size(), 291u);
  EXPECT_EQ(b[0], 0x0B);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 12), "*ORVEL*FRW*");
  // 0x18 is 24, the number of characters in the title. Counted in UTF-8 bytes it would be larger,
  // so this also shows that the text is stored in ANSI.
  EXPECT_EQ(b[81], 0x18);
  EXPECT_EQ(TextAt(b, 81), "Фрагмент редактора Орвел");
  // Two words, low byte first: version 81 and 80 bytes of Doubles. The Doubles start right after
  // them, at 166.
  EXPECT_EQ(Slice(b, 162, 4), (std::vector<uint8_t>{0x51, 0, 0x50, 0}));
  EXPECT_EQ(DoubleAt(b, 166), 4);
  EXPECT_EQ(DoubleAt(b, 174), 5);
  EXPECT_EQ(DoubleAt(b, 182), 2);
  EXPECT_EQ(DoubleAt(b, 190), 5);
  // Record type 2, a four-byte count of 39, the length of the body, and then the line type 2 as
  // the first field of the body.
  EXPECT_EQ(Slice(b, 246, 8), (std::vector<uint8_t>{2, 0, 0x27, 0, 0, 0, 2, 0}));
  // The Double -1, low byte first: the thickness passed to NewOkr.
  EXPECT_EQ(Slice(b, 254, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0xBF}));
  // Colour 0x00FF0000 stored low byte first, then the flag byte of the colour, which is false
  // here.
  EXPECT_EQ(Slice(b, 262, 5), (std::vector<uint8_t>{0, 0, 0xFF, 0, 0}));
  EXPECT_EQ(DoubleAt(b, 267), 1);
  EXPECT_EQ(DoubleAt(b, 275), 2);
  EXPECT_EQ(DoubleAt(b, 283), 3);

  // Cleared so that the values checked after the read can only have come from the bytes.
  FragmentInsertionPoint() = {};
  Gpr().TekMstb = 1;
  TOblBufer back(ScratchLayerNumber);
  double mm = 0;
  // Writing left the position at the end of the stream; reading has to start from the head.
  out.SetPosition(0);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStreamMstb(out, &back, mm));
  EXPECT_EQ(mm, 2);
  EXPECT_EQ(FragmentInsertionPoint().xp, 4);
  EXPECT_EQ(FragmentInsertionPoint().yp, 5);
  ASSERT_EQ(back.Count(), 1);
  auto* c = dynamic_cast<TOkr*>(back.Items(0));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TOk.XOC, 1);
  EXPECT_EQ(c->TOk.YOC, 2);
  EXPECT_EQ(c->TOk.RO, 3);
  EXPECT_EQ(c->tipl, 2);
  EXPECT_EQ(c->ColorEl.Color, 0x00FF0000u);
}

// A list without elements writes nothing, not even a head, so a stream of no bytes must read back
// as success. The circle is put into the list first to show that such a read still empties it.
TEST_F(TLdwFileTest, EmptyFragmentIsAnEmptyFileAndReadsAsSuccess) {
  TOblBufer list(ScratchLayerNumber);
  TMemoryStream out;
  TRWFiles::WriteFrgToStream(&list, out);
  EXPECT_EQ(out.Size(), 0);
  ASSERT_TRUE(NewOkr(&list, TPColor{}, 1, -1, OKR{0, 0, 1}));
  TMemoryStream empty;
  EXPECT_TRUE(TRWFiles::ReadFrgFromStream(empty, &list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(Gpr().TekSoobsh.empty());
}

TEST_F(TLdwFileTest, EstimateRecordCarriesTheDocumentNames) {
  Doc->SaveNameIzdelie = "Шкаф";
  Doc->SaveNameZakaz = "Заказ 7";
  const auto b = SheetBytes(Doc.get());
  // The record is found by its head and mark, since its offset depends on what is written before
  // it. The search starts behind the file head, at 246, which leaves 0 free to mean that nothing
  // was found.
  TBytes h;
  h.Rec(23, 0, true).S(SmetaMark, 255);
  size_t at = 0;
  for (size_t i = 246; i + h.Size() <= b.size(); ++i)
    if (std::memcmp(b.data() + i, h.B.data(), h.Size()) == 0) {
      at = i;
      break;
    }
  ASSERT_NE(at, 0u);
  // A String[255] takes 256 bytes with its length. The record head and the mark take 6 + 256 =
  // 262, a four-byte number brings the order name to 266, and the next name follows 256 bytes
  // later, at 522.
  EXPECT_EQ(TextAt(b, at + 266), "Заказ 7");
  EXPECT_EQ(TextAt(b, at + 522), "Шкаф");
  // The record is 798 bytes: the view record of view 1 follows it.
  EXPECT_EQ(Slice(b, at + 798, 6), (std::vector<uint8_t>{0x57, 0x04, 0, 0, 0, 0}));

  auto back = NewOknObl();
  ASSERT_TRUE(ReadSheet(b, back.get()));
  EXPECT_EQ(back->SaveNameIzdelie, "Шкаф");
  EXPECT_EQ(back->SaveNameZakaz, "Заказ 7");
  // The names went to the document, and the record left no estimate element behind.
  EXPECT_EQ(back->CountElems()[KindSmeta], 0);
}

TEST_F(TLdwFileTest, OldFormsReadAsTheCurrentOnesAndSaveAsVersion81) {
  TBytes f;
  f.Head(LdwMark, 60, 80, {1, 0, 0, 0, 0, 1, 5, -1});
  auto view = [&](uint8_t sost, double ms, const std::string& name) {
    f.Rec(11, 0, false);
    const size_t at = f.Size();
    f.U16(0).U8(sost).D(ms).D(0).D(0).D(0).I32(0).Zeros(257).S(name, 80);
    // Checks the bytes built here, not the reader: the old view record has a body of 377 bytes,
    // with a name field of 80 characters. If a field above were wrong, the read would fail for a
    // reason unrelated to the reader.
    EXPECT_EQ(f.Size() - at, 377u);
  };
  view(2, 1, "База");
  view(1, 2, "Главный");
  f.Rec(10, 0, false);
  size_t at = f.Size();
  f.U16(1).U16(1).I32(0xFF).S("Контур", 80);
  EXPECT_EQ(f.Size() - at, 89u);
  f.Rec(5, 80, false);
  at = f.Size();
  f.I32(0x123).U8(0).U16(3).U16(0).U8(1).U16(75).D(0).D(5).D(1).D(10).D(20).D(0).D(0).D(0).S("абв", 80);
  EXPECT_EQ(f.Size() - at, 157u);
  // The count 2 makes the next two line records part of this dimension. The block after them takes
  // one line in the same way, so the layer ends up with three elements: text, dimension and block.
  f.Rec(9, 2, false);
  at = f.Size();
  f.U8(1).D(0).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U16(0).S("", 4).D(10).D(0).D(0).S("до", 80).S("по", 80).S("", 80);
  EXPECT_EQ(f.Size() - at, 289u);
  f.Rec(1, 51, false).LineBody(2, 0, 0, 10, 0);
  f.Rec(1, 51, false).LineBody(2, 0, 0, 0, 5);
  f.Rec(15, 1, false).S("Б", 80);
  f.Rec(1, 51, false).LineBody(1, 0, 0, 3, 3);

  ASSERT_TRUE(ReadSheet(f.B, Doc.get()));
  EXPECT_TRUE(Gpr().TekSoobsh.empty());
  EXPECT_EQ(Doc->Items(1)->ImjW, "Главный");
  EXPECT_EQ(Doc->Items(1)->MstbW, 2);
  EXPECT_EQ(Doc->Vtekwid, 1);
  TOblBufer* l = Doc->Items(1)->Items(1);
  EXPECT_EQ(l->ImjS, "Контур");
  EXPECT_EQ(l->Color, 0xFFu);
  ASSERT_EQ(l->Count(), 3);
  auto* t = dynamic_cast<TText*>(l->Items(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Tte.txt, "абв");
  EXPECT_EQ(t->ColorEl.Color, 0x123u);
  auto* r = dynamic_cast<TRazmer*>(l->Items(1));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Structur->Count(), 2);
  EXPECT_EQ(r->txtdo, "до");
  EXPECT_EQ(r->strmm, 5); // stored 0: the arrow size of the sheet
  auto* blk = dynamic_cast<TBlock*>(l->Items(2));
  ASSERT_NE(blk, nullptr);
  EXPECT_EQ(blk->zagolowok, "Б");

  // Saving goes through the current record types, whatever the document was read from. The sheet
  // came in as version 60 with types 11, 10, 5, 9 and 15 and leaves as version 81 with 1111, 110,
  // 25, 29 and 115.
  const auto out = SheetBytes(Doc.get());
  EXPECT_EQ(out[162], 81);
  EXPECT_TRUE(HasRecHeader(out, 1111, 0));
  EXPECT_TRUE(HasRecHeader(out, 110, 0));
  EXPECT_TRUE(HasRecHeader(out, 25, 80));
  EXPECT_TRUE(HasRecHeader(out, 29, 2));
  EXPECT_TRUE(HasRecHeader(out, 115, 1));
  for (uint16_t old : {11, 10, 5, 9, 15})
    EXPECT_FALSE(HasRecHeader(out, old, old == 9 ? 2 : (old == 15 ? 1 : 0))) << old;
}

TEST_F(TLdwFileTest, HeaderLengthsSetWhereRecordsStart) {
  struct TCase {
    uint16_t length;
    size_t recordsAt;
  };
  // The length word in the head decides where the records begin: 48 bytes of Doubles after offset
  // 166 give 214, and 80 give 246, while 96 stands for a longer head that ends at 758.
  for (TCase tc : {TCase{96, 758}, TCase{48, 214}, TCase{80, 246}}) {
    TBytes f;
    f.Head(LdwMark, 81, tc.length, {1, 0, 0, 0, 0, 3, 5, -1});
    EXPECT_EQ(f.Size(), tc.recordsAt);
    f.Rec(1, 51, true).LineBody(1, 0, 0, 7, 0);
    auto doc = NewOknObl();
    ASSERT_TRUE(ReadSheet(f.B, doc.get())) << tc.length;
    // A start taken at the wrong offset would not find this one line.
    ASSERT_EQ(doc->Items(1)->Items(1)->Count(), 1) << tc.length;
    // The scale is the sixth Double, so it is there even in the shortest head.
    EXPECT_EQ(Gpr().TekMstb, 3);
  }
  // Six Doubles: p[6] (arrow size) and p[7] (frame flag) read as 0.
  TBytes f;
  // The head of 48 bytes has room for six Doubles, so the two nines at the end must not show up in
  // the results below.
  f.Head(LdwMark, 81, 48, {1, 0, 0, 0, 0, 1, 9, 9});
  auto doc = NewOknObl();
  ASSERT_TRUE(ReadSheet(f.B, doc.get()));
  EXPECT_EQ(Gpr().ParRazRis.RazmStrel, 5);
  EXPECT_TRUE(doc->EsRamka);
}

TEST_F(TLdwFileTest, VersionBelow35IsRefused) {
  ASSERT_TRUE(NewLin(Layer11(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 1}));
  TBytes s;
  s.Head(LdwMark, 34, 80, {1, 0, 0, 0, 0, 1, 5, -1}).Rec(1, 51, false).LineBody(1, 0, 0, 5, 5);
  EXPECT_FALSE(ReadSheet(s.B, Doc.get()));
  // A refused sheet leaves the document as it was.
  EXPECT_EQ(Layer11()->Count(), 1);

  TBytes f;
  f.Head(FrwMark, 34, 80, {0, 0, 1}).Rec(1, 51, false).LineBody(1, 0, 0, 5, 5);
  TMemoryStream in(f.B);
  TOblBufer list(ScratchLayerNumber);
  EXPECT_FALSE(TRWFiles::ReadFrgFromStream(in, &list));
  EXPECT_EQ(Gpr().TekSoobsh, kErr);
  EXPECT_EQ(list.Count(), 0);
}

// A sheet head and view 1's first layer, the records to follow.
TBytes SheetStart() {
  TBytes f;
  // No view or layer record is needed: without one, the records that follow go to layer 1 of view
  // 1, which a fresh document already has.
  f.Head(LdwMark, 81, 80, {1, 0, 0, 0, 0, 1, 5, -1});
  return f;
}

std::vector<uint8_t> SmallBmp(int w, int h) {
  TBmpImage img;
  img.Width = w;
  img.Height = h;
  img.Pixels.assign(static_cast<size_t>(w * h), 0x102030);
  return WriteBmp(img);
}

TEST_F(TLdwFileTest, BadInputFailsWithTheStructureErrorAndKeepsTheDocument) {
  // For each input, sheet chooses the reader: true for a sheet read into a document, false for a
  // fragment read into a list.
  struct TCase {
    const char* name;
    bool sheet;
    std::vector<uint8_t> bytes;
  };
  std::vector<TCase> cases;
  {
    TBytes f = SheetStart();
    // The unknown record stands between two good lines, so neither the line before it nor the one
    // after it may get into the document.
    f.Rec(1, 51, true).LineBody(1, 0, 0, 1, 0).Rec(99, 0, true).Rec(1, 51, true).LineBody(1, 0, 0, 2, 0);
    cases.push_back({"unknown type", true, f.B});
  }
  {
    TBytes f = SheetStart();
    f.Rec(1111, 0, true).U16(0).U8(2).D(1).D(0).D(0).D(0).I32(0).Zeros(257).S("0", 255);
    // Each record asks for one more layer, 300 in all.
    for (int i = 0; i < 300; ++i)
      f.Rec(110, 0, true).U16(9999).U16(2).I32(0).S("x", 255);
    cases.push_back({"layers beyond 256", true, f.B});
  }
  {
    TBytes f = SheetStart();
    const auto bmp = SmallBmp(4, 4);
    // The record announces 20 bytes of bitmap, fewer than the headers of a BMP file alone take up.
    f.Rec(24, 0, true).D(0).D(0).I32(20).D(1).D(1).Append(bmp);
    cases.push_back({"bitmap past its size", true, f.B});
  }
  {
    TBytes f = SheetStart();
    // The hatch claims a million records inside it and none follow, so a reader must not trust the
    // count, for instance when reserving memory.
    f.Rec(6, 1000000, true).U16(1).D(3).I32(0).U8(0).U16(45);
    cases.push_back({"sub-record count beyond the data", true, f.B});
  }
  {
    TBytes f = SheetStart();
    // The estimate record that carries just the document names is accepted. This one announces
    // entries and is refused.
    f.Rec(23, 0, true).S(SmetaMark, 255).I32(1).S("a", 255).S("b", 255).D(1).I32(1).Zeros(64);
    cases.push_back({"estimate with entries", true, f.B});
  }
  {
    TBytes f = SheetStart();
    f.Rec(20, 0, true).Zeros(100);
    cases.push_back({"furniture panel", true, f.B});
  }
  {
    TBytes f = SheetStart();
    // Announces 5000 cells, with no cell behind the record's own fields.
    f.Rec(18, 5000, true).S("x", 255).Zeros(181);
    cases.push_back({"cells beyond the data", true, f.B});
  }
  {
    TBytes f = SheetStart();
    // The second line's head is complete and promises 51 bytes, but 10 follow. Unlike a few stray
    // bytes where a head should start, this refuses the sheet.
    f.Rec(1, 51, true).LineBody(1, 0, 0, 1, 0).Rec(1, 51, true).Zeros(10);
    cases.push_back({"body past the end", true, f.B});
  }
  {
    TBytes f = SheetStart();
    // Each block announces one record inside, which is the next block, so the records nest 200
    // deep before the line comes. The reader has to stop at a depth of its own instead of
    // following them.
    for (int i = 0; i < 200; ++i)
      f.Rec(115, 1, true).S("n", 255);
    f.Rec(1, 51, true).LineBody(1, 0, 0, 1, 0);
    cases.push_back({"structures nested too deep", true, f.B});
  }
  {
    std::string text = "This is a plain text file, not a fragment at all. ";
    // Eight doublings turn 50 characters into 12800, far more than a head needs, so the file is
    // refused for its contents and not for being short.
    for (int i = 0; i < 8; ++i)
      text += text;
    cases.push_back({"foreign fragment", false, std::vector<uint8_t>(text.begin(), text.end())});
  }
  {
    TBytes f;
    // A good line comes before the unknown record, so the empty list checked below shows that a
    // partial result is thrown away.
    f.Head(FrwMark, 81, 80, {0, 0, 1}).Rec(1, 51, true).LineBody(1, 0, 0, 1, 0).Rec(99, 0, true);
    cases.push_back({"fragment with an unknown type", false, f.B});
  }
  for (const TCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto doc = NewOknObl();
    // The document gets a name and a line of its own, so that a read which failed halfway but had
    // already changed something would be noticed.
    doc->Items(1)->ImjW = "мой вид";
    ASSERT_TRUE(NewLin(doc->Items(1)->Items(1), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 1}));
    // Cleared so that the message checked below comes from this read and not from the case before.
    Gpr().TekSoobsh.clear();
    if (tc.sheet) {
      EXPECT_FALSE(ReadSheet(tc.bytes, doc.get()));
    } else {
      TMemoryStream in(tc.bytes);
      TOblBufer list(ScratchLayerNumber);
      EXPECT_FALSE(TRWFiles::ReadFrgFromStream(in, &list));
      EXPECT_EQ(list.Count(), 0);
    }
    EXPECT_EQ(Gpr().TekSoobsh, kErr);
    EXPECT_EQ(doc->Count(), 2);
    EXPECT_EQ(doc->Items(1)->ImjW, "мой вид");
    EXPECT_EQ(doc->Items(1)->Items(1)->Count(), 1);
  }
}

TEST_F(TLdwFileTest, SheetCutShortOpensWithTheMessageSet) {
  TBytes f = SheetStart();
  // Three bytes are too few for a record head of six. The records before them are kept and the
  // read returns true, so a caller learns of the damage from the message alone.
  f.Rec(1, 51, true).LineBody(1, 0, 0, 1, 0).U8(7).U8(7).U8(7);
  ASSERT_TRUE(ReadSheet(f.B, Doc.get()));
  EXPECT_EQ(Gpr().TekSoobsh, kErr);
  EXPECT_EQ(Layer11()->Count(), 1);
}

TEST_F(TLdwFileTest, SheetRoundTripKeepsViewsLayersElementsAndCells) {
  TGprDat& g = Gpr();
  g.TekMstb = 1;
  Doc->Items(1)->ImjW = "Фасад";
  TOblBufer* l1 = Layer11();
  l1->ImjS = "Контур";
  TOblBufer* l2 = Doc->Items(1)->AddS(2, "Оси", false);
  l2->Color = 0x00AA00;
  l2->SostS = 3;
  TOblWid* v2 = Doc->AddWid(4);
  v2->ImjW = "Разрез";
  v2->XskW = 12;
  ASSERT_TRUE(NewLin(l1, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{0, 0, 100, 0}));
  DUGA d;
  d.ORN = 1;
  d.SetPl1({10, 0});
  d.SetPl2({0, 10});
  d.SetPl3({0, 0});
  ASSERT_TRUE(NewDug(l1, TPColor{}, 2, 0, 0, -1, d));
  ASSERT_TRUE(NewTextEl(l1, TPColor{}, 75, 0, 5, 1, 1, 0, Pnt{1, 1}, "Текст"));
  // The line type 0 does not keep its thickness of 0.5 through the file; the check after the read
  // expects -1.
  ASSERT_TRUE(NewLin(l2, TPColor{}, 0, 0, 0, 0.5, LIN{0, 0, 0, 50}));
  ASSERT_TRUE(NewLin(l2, TPColor{}, 1, 0, 0, -1, LIN{5, 5, 6, 6}));
  // Marks the second line of this layer as hidden. This is why the layer reads back with two
  // elements when hidden ones are written and with one when they are not.
  l2->Last()->TmpNotWidim = true;
  ASSERT_TRUE(NewOkr(v2->Items(1), TPColor{}, 1, -1, OKR{3, 3, 1}));
  // A frame and its cells.
  TStampFormat fmt;
  fmt.Nomf = 4;
  TStamp* st = NewStamp(Doc->Items(0)->Items(1), fmt);
  ASSERT_NE(st, nullptr);
  ASSERT_TRUE(NewLin(st->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 185, 0}));
  auto* list = dynamic_cast<TListStamp*>(Doc->ListStampOkn.get());
  ASSERT_NE(list, nullptr);
  // Emptied first, so that the count of 2 after the read stands for exactly the cells added here.
  list->AllClear();
  tGrafa cell;
  cell.Gr = {0, 0, 70, 10};
  cell.s[0] = "Разраб.";
  list->Add(cell);
  cell.s[0] = "Пров.";
  list->Add(cell);
  list->SetNom("Мой штамп");

  // The flag may change just the number of lines on the second layer. Views, layers, cells and the
  // frame must come back the same either way.
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    const auto bytes = SheetBytes(Doc.get(), hidden);
    auto back = NewOknObl();
    ASSERT_TRUE(ReadSheet(bytes, back.get()));
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Items(1)->ImjW, "Фасад");
    EXPECT_EQ(back->Items(2)->ImjW, "Разрез");
    EXPECT_EQ(back->Items(2)->MstbW, 4);
    EXPECT_EQ(back->Items(2)->XskW, 12);
    // Layer 0, which a fresh view has already, and the two layers filled above.
    ASSERT_EQ(back->Items(1)->Count(), 3);
    EXPECT_EQ(back->Items(1)->Items(1)->ImjS, "Контур");
    EXPECT_EQ(back->Items(1)->Items(2)->ImjS, "Оси");
    EXPECT_EQ(back->Items(1)->Items(2)->Color, 0x00AA00u);
    EXPECT_EQ(back->Items(1)->Items(2)->SostS, 3);
    EXPECT_EQ(back->Items(1)->Items(1)->Count(), 3);
    TOblBufer* b2 = back->Items(1)->Items(2);
    ASSERT_EQ(b2->Count(), hidden ? 2 : 1);
    EXPECT_EQ(b2->Items(0)->tolst, -1.0); // line type 0 reads with -1
    EXPECT_EQ(back->Items(2)->Items(1)->Count(), 1);
    auto* bl = dynamic_cast<TListStamp*>(back->ListStampOkn.get());
    ASSERT_NE(bl, nullptr);
    ASSERT_EQ(bl->Count(), 2);
    EXPECT_EQ(bl->Items(1)->Grafa.s[0], "Пров.");
    EXPECT_EQ(bl->ims, "Мой штамп");
    EXPECT_EQ(back->Items(0)->Items(1)->Count(), 1);
  }
}

TEST_F(TLdwFileTest, RasterRoundTripAndOldForm) {
  TBitmap2D bmp(3, 2);
  for (int i = 0; i < 6; ++i)
    bmp.Pixels()[i] = 0x010203u * static_cast<uint32_t>(i + 1);
  TOblBufer list(ScratchLayerNumber);
  // Different factors for x and y, so that exchanging them would be noticed.
  ASSERT_TRUE(NewRastr(&list, Pnt{5, 6}, bmp, 2, 3));
  TMemoryStream out;
  TRWFiles::WriteFrgToStream(&list, out);
  out.SetPosition(0);
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(out, &back));
  ASSERT_EQ(back.Count(), 1);
  auto* r = dynamic_cast<TRastr*>(back.Items(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Tp.xp, 5);
  EXPECT_EQ(r->kx, 2);
  EXPECT_EQ(r->ky, 3);
  ASSERT_EQ(r->Bit.Width(), 3);
  ASSERT_EQ(r->Bit.Height(), 2);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(r->Bit.Pixels()[i], bmp.Pixels()[i]);

  const auto bytes = SmallBmp(2, 2);
  TBytes f;
  // The old raster record, type 17, holds a point, the size of the bitmap and the bitmap. It has
  // no scale factors, so both the reader and the check below use 1 for kx.
  f.Head(FrwMark, 81, 80, {0, 0, 1}).Rec(17, 0, true).D(1).D(1).I32(static_cast<int32_t>(bytes.size())).Append(bytes);
  TMemoryStream in(f.B);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(in, &back));
  // The list still held the raster of the first read. A count of 1 means that it was replaced, not
  // added to, and so r has to be fetched again.
  ASSERT_EQ(back.Count(), 1);
  r = dynamic_cast<TRastr*>(back.Items(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kx, 1);
  EXPECT_EQ(r->Bit.Pixels()[0], 0x102030u);
}

TEST_F(TLdwFileTest, PlainRecordReadRestoresNeRisovatAndReportsErrors) {
  TOblBufer list(ScratchLayerNumber);
  // Set to false so that a reader which turns it on while working and does not put it back is
  // caught, after success and after failure alike.
  Gpr().NeRisovat = false;
  TBytes r;
  // No file head here: ReadOblFromStream takes bare records from the first byte on.
  r.Rec(1, 51, true).LineBody(1, 0, 0, 4, 0);
  TMemoryStream ok(r.B);
  EXPECT_TRUE(TRWFiles::ReadOblFromStream(ok, &list));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FALSE(Gpr().NeRisovat);
  // Appended to the same bytes, so the second stream holds a good line followed by an unknown
  // type.
  r.Rec(99, 0, true);
  TMemoryStream bad(r.B);
  EXPECT_FALSE(TRWFiles::ReadOblFromStream(bad, &list));
  EXPECT_EQ(Gpr().TekSoobsh, kErr);
  EXPECT_FALSE(Gpr().NeRisovat);
}

TEST_F(TLdwFileTest, FailedSaveKeepsTheOldFile) {
  const std::string dir = FreshFolder("save");
  const std::string name = dir + "a.ldw";
  ASSERT_TRUE(NewLin(Layer11(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 1}));
  TRWFiles::WriteOblToFile(Doc.get(), name, false);
  const auto before = ReadFileBytes(name);
  ASSERT_FALSE(before.empty());
  // An estimate with entries and no price base cannot be written.
  auto sm = std::make_unique<TSmeta>();
  sm->Material.push_back(std::make_unique<TSmetaMaterialData>());
  Doc->Items(0)->Items(1)->Add(std::move(sm));
  // Makes the document differ from what is on disk, so a file that had been overwritten after all
  // could not compare equal.
  ASSERT_TRUE(NewLin(Layer11(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 2, 2}));
  // The failure has to surface as an exception, and the file from the first save must still be
  // there, byte for byte.
  EXPECT_THROW(TRWFiles::WriteOblToFile(Doc.get(), name, false), EWriteError);
  EXPECT_EQ(ReadFileBytes(name), before);
}

TEST_F(TLdwFileTest, InsertedFragmentIsRescaledToTheSheet) {
  const std::string dir = FreshFolder("insert");
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(NewLin(&list, TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 10, 0}));
  FragmentInsertionPoint() = {1, 1};
  // Saved at scale 2 and read into a sheet at scale 1, so the reader has to call the rescaling
  // hook and hand it the scale of the file.
  Gpr().TekMstb = 2;
  TRWFiles::WriteFrgToFile(&list, dir + "a.frw");
  Gpr().TekMstb = 1;
  double seen = 0;
  TOblBufer* seenList = nullptr;
  ChangeElemsMstbHook() = [&](TOblBufer* l, double old) {
    seenList = l;
    seen = old;
    // The hook spoils the insertion point on purpose. It must still be the 1 from the file
    // afterwards, so the reader has to set it, or set it again, after the hook has run.
    FragmentInsertionPoint() = {99, 99};
  };
  TOblBufer wyd(ScratchLayerNumber);
  ASSERT_TRUE(TRWFiles::ReadFrgFromFile(dir + "a.frw", &wyd));
  // The hook refers to local variables of this test, so it must not stay set after they are gone.
  ChangeElemsMstbHook() = nullptr;
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(seenList, &wyd);
  EXPECT_EQ(FragmentInsertionPoint().xp, 1);
  EXPECT_EQ(wyd.Count(), 1);
  // A file that is no fragment: false and the buffer emptied.
  WriteFileAtomically(dir + "b.frw", "not a fragment", 14);
  EXPECT_FALSE(TRWFiles::ReadFrgFromFile(dir + "b.frw", &wyd));
  // The buffer held the line from the first read, so a failed read empties it instead of leaving
  // old elements to be inserted.
  EXPECT_EQ(wyd.Count(), 0);
  EXPECT_FALSE(TRWFiles::ReadFrgFromFile(dir + "missing.frw", &wyd));
}

TEST_F(TLdwFileTest, StructureCountsMatchTheRecordsWritten) {
  // Members that write no record (a light) or two (an empty hatch: its head
  // and an end record) must not shift the next element into the block.
  TOblBufer list(ScratchLayerNumber);
  TBlock* a = NewBlock(&list, "А", false);
  ASSERT_NE(a, nullptr);
  // The light writes no record, so the head of this block must count 1, not 2. With 2, the reader
  // would take the next block into this one.
  a->Structur->Add(std::make_unique<TOvLight>());
  ASSERT_TRUE(NewLin(a->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0}));
  TBlock* b = NewBlock(&list, "Б", false);
  ASSERT_NE(b, nullptr);
  // The empty hatch writes two records, so the head of this block must count 3: the hatch's head,
  // its end record and the line. Counting elements gives 2 and would leave the line outside the
  // block.
  ASSERT_NE(NewStrih(b->Structur.get(), TPColor{}, 1, 3, 45), nullptr);
  ASSERT_TRUE(NewLin(b->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0}));
  ASSERT_TRUE(NewLin(&list, TPColor{}, 1, 0, 0, -1, LIN{0, 0, 0, 7}));
  ASSERT_TRUE(NewOkr(&list, TPColor{}, 1, -1, OKR{0, 0, 2}));
  TMemoryStream out;
  TRWFiles::WriteFrgToStream(&list, out);
  out.SetPosition(0);
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(out, &back));
  // The two blocks, the line and the circle; a wrong count in either block would change this
  // number.
  ASSERT_EQ(back.Count(), 4);
  for (int i : {0, 1}) {
    EXPECT_EQ(back.Items(i)->nom, KindBlock);
    EXPECT_EQ(back.Items(i)->InnerLayer()->Count(), 1); // the line; no light, no empty hatch
  }
  EXPECT_EQ(back.Items(2)->nom, KindLin);
  EXPECT_EQ(back.Items(3)->nom, KindOkr);
}

TEST_F(TLdwFileTest, AssembliesCountTheRecordsTheyWriteInsideStructures) {
  // An empty assembly writes nothing, and an assembly's head counts what
  // its members write (nothing for a light): inside a text block or a
  // block, either wrong count takes the wrong records into the structure.
  TOblBufer list(ScratchLayerNumber);
  TBlokTxt* text = NewBlokTxt(&list, Pnt{0, 0}, Pnt{60, 40}, 7);
  ASSERT_NE(text, nullptr);
  // The text block holds nothing but an assembly that writes no record, so its count must be 0.
  // Any more would pull the block after it inside.
  ASSERT_NE(NewSborka(text->Structur.get(), "Пустая", "", 0, 0), nullptr);
  TBlock* block = NewBlock(&list, "Б", false);
  ASSERT_NE(block, nullptr);
  TSborkaM* lit = NewSborka(block->Structur.get(), "Сборка", "1", 16, 600);
  ASSERT_NE(lit, nullptr);
  // The assembly has two members but writes one record for them, the line, and its head has to say
  // so.
  lit->Structur->Add(std::make_unique<TOvLight>());
  ASSERT_TRUE(NewLin(lit->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0}));
  ASSERT_NE(NewSborka(block->Structur.get(), "Пустая", "", 0, 0), nullptr);
  ASSERT_TRUE(NewLin(block->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 0, 5}));
  ASSERT_TRUE(NewOkr(&list, TPColor{}, 1, -1, OKR{0, 0, 2}));
  TMemoryStream out;
  TRWFiles::WriteFrgToStream(&list, out);
  out.SetPosition(0);
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(out, &back)) << Gpr().TekSoobsh;
  // The empty text block is gone with its empty assembly; the rest is there.
  ASSERT_EQ(back.Count(), 2);
  ASSERT_EQ(back.Items(0)->nom, KindBlock);
  const TOblBufer* members = back.Items(0)->InnerLayer();
  // The filled assembly and the line. The empty assembly next to them left no trace.
  ASSERT_EQ(members->Count(), 2);
  EXPECT_EQ(members->Items(0)->nom, KindSborkaM);
  ASSERT_EQ(members->Items(0)->InnerLayer()->Count(), 1);
  EXPECT_EQ(members->Items(0)->InnerLayer()->Items(0)->nom, KindLin);
  EXPECT_EQ(members->Items(1)->nom, KindLin);
  EXPECT_EQ(back.Items(1)->nom, KindOkr);

  // What was read writes what reads again, to the same bytes.
  TMemoryStream again;
  TRWFiles::WriteFrgToStream(&back, again);
  again.SetPosition(0);
  TOblBufer third(ScratchLayerNumber);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(again, &third)) << Gpr().TekSoobsh;
  TMemoryStream last;
  TRWFiles::WriteFrgToStream(&third, last);
  // Compared with the second write and not with the first: the first list held a light and empty
  // structures that did not come back from the read, while from here on nothing more may change.
  EXPECT_EQ(last.Bytes(), again.Bytes());
}

} // namespace
} // namespace orv::test
