// The golden drawing files of tests/fixtures/ldw/: a sheet and a fragment
// of version 81 holding every record the writers make, and hand-made
// sheets of versions 60 and 80 in the older record forms. The current
// files read and write back byte for byte (the head's screen values aside).
// ORV_WRITE_GOLDEN=1 writes them anew from the documents built here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "base/Localization.h"
#include "doc2d/LdwFile.h"
#include "doc2d/ListStamp.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Ends with a slash, so callers append a bare file name. The same folder serves both the writing
// and the reading tests.
std::string GoldenDir() {
  return std::string(ORV_FIXTURES_DIR) + "/ldw/";
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, and the
// caller goes on with a partly filled layer. The contents reach the golden files, so a change here
// needs them written anew.
void FillRich(TOblBufer* l) {
  ASSERT_TRUE(NewLin(l, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{0, 0, 100, 0}));
  ASSERT_TRUE(NewLin(l, TPColor{0, true}, 8, 1, 2, 0.7, LIN{0, 0, 0, 50}));
  ASSERT_TRUE(NewOkr(l, TPColor{}, 2, -1, OKR{20, 20, 5}));
  DUGA d;
  d.ORN = 1;
  d.SetPl1({10, 0});
  d.SetPl2({0, 10});
  NewDug(l, TPColor{}, 3, 0, 0, -1, d);
  ASSERT_TRUE(NewTextEl(l, TPColor{0x112233, false}, 75, 0, 5, 1, 1, 0, Pnt{1, 1}, "Фасад шкафа"));
  // Hatch, sign, block, text block, spline and dimension are containers: their parts go into
  // Structur, not into the layer, so that nested records are covered too.
  TStrih* h = NewStrih(l, TPColor{0x55, false}, 2, 3, 45);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(NewRect(h->Structur.get(), TPColor{}, 10, Pnt{0, 0}, Pnt{10, 10}));
  TSpecznak* sp = NewSpecznak(l, 3, Pnt{5, 5});
  ASSERT_NE(sp, nullptr);
  ASSERT_TRUE(NewLin(sp->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN{5, 5, 8, 8}));
  TBlock* b = NewBlock(l, "Ручка", false);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(NewOkr(b->Structur.get(), TPColor{}, 1, -1, OKR{50, 50, 2}));
  TBlokTxt* bt = NewBlokTxt(l, Pnt{0, 60}, Pnt{40, 80}, 7);
  ASSERT_NE(bt, nullptr);
  ASSERT_TRUE(NewTextEl(bt->Structur.get(), TPColor{}, 75, 0, 3.5, 1, 1, 0, Pnt{0, 70}, "Строка"));
  const double x[3] = {0, 10, 20}, y[3] = {0, 5, 0};
  TSplain* s = NewSplain(l, TPColor{}, 1, 1, 3, x, y);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(NewLin(s->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 10, 5}));
  TRazmer* r = NewRazmer(l);
  ASSERT_NE(r, nullptr);
  SetParamRazmer(r, 1, 0, false, 0, 0, "", 100, 0, 0, "", "", "");
  r->gde_nadp = 1;
  ASSERT_TRUE(NewLin(r->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN{0, -5, 100, -5}));
  TBitmap2D bmp(2, 2, 0x00FF00);
  ASSERT_TRUE(NewRastr(l, Pnt{-10, -10}, bmp, 1, 1));
}

// Spreads content over several views: the drawing in view 1, a second layer beside it, an added
// view, and the title block and table in view 0. This way the files cover the structure above the
// elements as well.
std::unique_ptr<TOblOkn> RichSheet() {
  auto doc = NewOknObl();
  doc->SaveNameIzdelie = "Шкаф";
  doc->SaveNameZakaz = "Заказ 7";
  doc->Items(1)->ImjW = "Фасад";
  FillRich(doc->Items(1)->Items(1));
  TOblBufer* l2 = doc->Items(1)->AddS(2, "Оси", false);
  l2->Color = 0x00AA00;
  NewLin(l2, TPColor{}, 4, 0, 0, -1, LIN{-5, 0, 105, 0});
  TOblWid* v = doc->AddWid(2);
  v->ImjW = "Разрез";
  NewOkr(v->Items(1), TPColor{}, 1, -1, OKR{3, 3, 1});
  TStampFormat fmt;
  fmt.Nomf = 4;
  TStamp* st = NewStamp(doc->Items(0)->Items(1), fmt);
  NewLin(st->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 185, 0});
  TTextrb* tb = NewTextrb(doc->Items(0)->Items(1));
  NewTextEl(tb->Structur.get(), TPColor{}, 75, 0, 3.5, 1, 1, 0, Pnt{0, 0}, "Таблица");
  auto* list = dynamic_cast<TListStamp*>(doc->ListStampOkn.get());
  // Leaves the list with just the two cells added below, whatever a new document starts with.
  list->AllClear();
  tGrafa cell;
  cell.Gr = {0, 0, 70, 10};
  cell.fics = true;
  cell.kol_str = 1;
  cell.h1 = 3.5;
  cell.fics_txt = "Разработал";
  cell.s[0] = "Разраб.";
  list->Add(cell);
  // The same cell is used again with two fields changed, so the second one still carries the
  // rectangle, height and fics_txt of the first.
  cell.fics = false;
  cell.s[0] = "Иванов";
  list->Add(cell);
  list->SetNom(TranslateStr(StampKindName(1)));
  return doc;
}

// Writes the bytes by hand instead of through the sheet writer, which makes the current form.
// Below version 70 the record types are the short ones, such as 11, 10 and 5, with 80-character
// strings; from 70 on they are 111, 110 and 25 with 255.
std::vector<uint8_t> OldSheet(uint16_t version) {
  const bool wide = version > 80;
  // False for both versions requested in these tests, 60 and 80, so their record heads all take
  // the form that is not wide.
  TBytes f;
  f.Head(LdwMark, version, 80, {1, 0, 0, 0, 0, 1, 5, -1});
  // Picks the name's width from the record type: 11 is used only below version 70, so this agrees
  // with the choice made by old further down.
  auto view = [&](uint16_t type, uint8_t sost, double ms, const std::string& name) {
    f.Rec(type, 0, wide).U16(0).U8(sost).D(ms).D(0).D(0).D(0).I32(0).Zeros(257).S(name, type == 11 ? 80 : 255);
  };
  const bool old = version < 70;
  view(old ? 11 : 111, 2, 1, "База");
  view(old ? 11 : 1111, 1, 1, "Главный");
  f.Rec(old ? 10 : 110, 0, wide).U16(1).U16(1).I32(0xFF).S("Контур", old ? 80 : 255);
  f.Rec(old ? 5 : 25, 80, wide);
  f.I32(0x123).U8(0).U16(3).U16(0).U8(1).U16(75).D(0).D(5).D(1).D(10).D(20).D(0).D(0).D(0).S("абв", old ? 80 : 255);
  // The 2 is the number of records that belong to the dimension: the two lines after its body. The
  // block below likewise claims one line, so none of the three lands in the layer itself.
  f.Rec(old ? 9 : 29, 2, wide);
  const int w = old ? 80 : 255;
  f.U8(1).D(0).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U16(0).S("", 4).D(10).D(0).D(0).S("до", w).S("по", w).S("", w);
  f.Rec(1, 51, wide).LineBody(2, 0, 0, 10, 0);
  f.Rec(1, 51, wide).LineBody(2, 0, 0, 0, 5);
  f.Rec(old ? 15 : 115, 1, wide).S("Б", old ? 80 : 255);
  f.Rec(1, 51, wide).LineBody(1, 0, 0, 3, 3);
  // Old title-block cells: index 1, the first two marks 0 and 1: one cell.
  f.Rec(16, 0, wide).U16(1).I32(0).I32(1);
  // Brings the marks to ten; the data of the single cell come straight after them.
  for (int i = 0; i < 8; ++i)
    f.I32(1);
  // The cell is written by the current SaveTo, not by hand. A change to that method therefore
  // changes these bytes, and the comparison with the stored old sheets fails until they are
  // written anew.
  TMemoryStream cells;
  TOvStreamWrapper cw(&cells);
  tGrafa g;
  g.s[0] = "Лист";
  g.SaveTo(cw);
  f.Append(cells.Bytes());
  // A light, kept by no writer.
  f.Rec(31, 0, wide).U8(1).S("Лампа", 255).Zeros(24 + 48 + 24 + 16 + 48);
  return f.B;
}

// Adds nothing to its base; it gives the golden tests a suite name of their own, by which they can
// be filtered.
class TLdwGoldenTest : public TDoc2DTest {};

// Stands first because tests run in order of declaration by default: in one run the files are
// rewritten, then read by the tests below.
TEST_F(TLdwGoldenTest, WriteGoldenFilesWhenAsked) {
  // Only the presence of the variable counts; an empty value or "0" also turns writing on.
  if (!std::getenv("ORV_WRITE_GOLDEN")) GTEST_SKIP() << "ORV_WRITE_GOLDEN not set";
  auto doc = RichSheet();
  TMemoryStream sheet;
  TRWFiles::WriteOblToStream(doc.get(), sheet, true);
  WriteFileAtomically(GoldenDir() + "sheet81.ldw", sheet.Bytes().data(), sheet.Bytes().size());
  TOblBufer list(ScratchLayerNumber);
  FillRich(&list);
  // The fragment writer gets no insertion point as an argument, so it is set here beforehand. The
  // reading test expects its x of 4.
  FragmentInsertionPoint() = {4, 5};
  TMemoryStream frg;
  TRWFiles::WriteFrgToStream(&list, frg);
  WriteFileAtomically(GoldenDir() + "fragment81.frw", frg.Bytes().data(), frg.Bytes().size());
  for (uint16_t v : {60, 80}) {
    const auto b = OldSheet(v);
    WriteFileAtomically(GoldenDir() + "sheet" + std::to_string(v) + ".ldw", b.data(), b.size());
  }
}

TEST_F(TLdwGoldenTest, CurrentFilesReadAndWriteBackByteForByte) {
  for (const char* name : {"sheet81.ldw", "fragment81.frw"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadFileBytes(GoldenDir() + name);
    // The comparison below starts at byte 246, past the head. This makes sure that the position
    // exists and that something follows it.
    ASSERT_GT(bytes.size(), 246u);
    TMemoryStream in(bytes);
    TMemoryStream out;
    if (std::string(name).ends_with(".ldw")) {
      auto doc = NewOknObl();
      ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get()));
      EXPECT_TRUE(Gpr().TekSoobsh.empty());
      EXPECT_EQ(doc->SaveNameIzdelie, "Шкаф");
      // The last argument must be the one used when the golden sheet was made, or the two outputs
      // could not be compared.
      TRWFiles::WriteOblToStream(doc.get(), out, true);
    } else {
      TOblBufer list(ScratchLayerNumber);
      ASSERT_TRUE(TRWFiles::ReadFrgFromStream(in, &list));
      EXPECT_EQ(FragmentInsertionPoint().xp, 4);
      TRWFiles::WriteFrgToStream(&list, out);
    }
    // Must hold before the next line: std::equal gets no end for the second range and would read
    // past a shorter output.
    ASSERT_EQ(out.Bytes().size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin() + 246, bytes.end(), out.Bytes().begin() + 246));
  }
}

TEST_F(TLdwGoldenTest, OlderVersionsReadAsTheCurrentForms) {
  for (const char* name : {"sheet60.ldw", "sheet80.ldw"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadFileBytes(GoldenDir() + name);
    // Ties the stored files to OldSheet, so the expectations below, which follow from its records,
    // apply to what is read.
    EXPECT_EQ(bytes, OldSheet(std::string(name) == "sheet60.ldw" ? 60 : 80));
    TMemoryStream in(bytes);
    auto doc = NewOknObl();
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get()));
    EXPECT_TRUE(Gpr().TekSoobsh.empty());
    TOblBufer* l = doc->Items(1)->Items(1);
    // A layer name from an 80-character field in version 60 and a 255-character one in version 80
    // comes out the same.
    EXPECT_EQ(l->ImjS, "Контур");
    ASSERT_EQ(l->Count(), 4); // text, dimension, block, light
    EXPECT_EQ(l->Items(0)->nom, KindText);
    EXPECT_EQ(l->Items(1)->nom, KindRazmer);
    EXPECT_EQ(l->Items(2)->nom, KindBlock);
    EXPECT_EQ(l->Items(3)->nom, KindOvLight);
    auto* list = dynamic_cast<TListStamp*>(doc->ListStampOkn.get());
    ASSERT_NE(list, nullptr);
    // One cell, though ten marks were stored: the marks do not each stand for a cell.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0)->Grafa.s[0], "Лист");
  }
}

} // namespace
} // namespace orv::test
