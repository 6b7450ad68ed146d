/*
 * Checks furniture items, assemblies and fasteners, both in memory and as drawing-file records.
 * The record tests save an element through a stream, compare the bytes at fixed offsets with
 * hand-computed values, then read the same bytes back into a layer and compare fields. Some tests
 * work on process-wide state: the selection buffer, the version being read and the last message,
 * so set-up and clearing order matters. The last test passes a whole sheet through the writer and
 * reader to show that neighbouring records stay in step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "doc2d/LdwFile.h"
#include "doc2d/LdwFurniture.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "formats/OvStreamWrapper.h"
#include "furniture/OrvFastenerImport.ParamKrepej.h"
#include "platform/CodePages.h"

namespace orv::test {
namespace {

using FurnitureRecords = TDoc2DTest;

// Gives just the element's own record, with no file head before it, so offsets in the tests count
// from the record's type field.
std::vector<uint8_t> Saved(TElement& e) {
  TMemoryStream out;
  TOvStreamWrapper w(&out);
  e.SaveToFile(w);
  return out.Bytes();
}

// Nothing checks the range: at + n must not exceed b.size().
std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return std::vector<uint8_t>(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// Copied with memcpy because the offsets need not be aligned: the second parameter of an item, for
// example, starts at byte 540, which is not a multiple of 8.
double DoubleAt(const std::vector<uint8_t>& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST_F(FurnitureRecords, ItemRecordBytesAndPanelRenumbering) {
  TOvFurniture f(3, 4, 7);
  f.imjf = "Петля";
  f.kodf = "P-110";
  f.kolf = 4;
  auto b = Saved(f);
  // 6 bytes of head, 2 of tipfur, 256 each for name and code, 8 of quantity, 4 of parameter count
  // and 2 * 8 of parameters make 548.
  ASSERT_EQ(b.size(), 548u);
  EXPECT_EQ(Slice(b, 0, 6), (std::vector<uint8_t>{0x16, 0x00, 0x22, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Slice(b, 6, 2), (std::vector<uint8_t>{0x04, 0x00}));
  // A length byte, then one byte per letter in code page 1251: five letters, five bytes.
  EXPECT_EQ(Slice(b, 8, 6), (std::vector<uint8_t>{0x05, 0xCF, 0xE5, 0xF2, 0xEB, 0xFF}));
  // The unused rest of the 255-character field is zero: 14 + 250 = 264, where the code begins.
  EXPECT_EQ(Slice(b, 14, 250), std::vector<uint8_t>(250, 0));
  TBytes code;
  code.S("P-110", 255);
  EXPECT_EQ(Slice(b, 264, 256), code.B);
  EXPECT_EQ(DoubleAt(b, 520), 4.0);
  // The parameter count. The constructor's first and third arguments, 3 and 7, follow it as
  // doubles; the second, 4, went into tipfur at byte 6.
  EXPECT_EQ(IntAt(b, 528), 2);
  EXPECT_EQ(DoubleAt(b, 532), 3.0);
  EXPECT_EQ(DoubleAt(b, 540), 7.0);

  // Read back into the selection buffer inside an assembly, then renumber.
  InitTypebuf();
  TOblBufer& buf = *Gpr().WydBufer;
  TSborkaM* a = NewSborka(&buf, "Тумба", "", 0, 0);
  TMemoryStream in(b);
  ASSERT_TRUE(TRWFiles::ReadOblFromStream(in, a->Structur.get()));
  ASSERT_EQ(a->Structur->Count(), 1);
  auto* r = dynamic_cast<TOvFurniture*>(a->Structur->Items(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->tipfur, 4);
  EXPECT_EQ(r->imjf, "Петля");
  EXPECT_EQ(r->kodf, "P-110");
  EXPECT_EQ(r->kolf, 4.0);
  // No buffer is passed, so the item must be reachable from the selection buffer, here one level
  // down inside the assembly. Only the parameter equal to 7 changes; the 3 stays.
  ZamenaNomPaneli(7, 9);
  EXPECT_EQ(r->MasParam, (std::vector<double>{3, 9}));
  // An item that refers twice to one panel changes in both places.
  AddFurniture(12, 12, &buf, 1, "", "", 1);
  ZamenaNomPaneli(12, 15);
  EXPECT_EQ(static_cast<TOvFurniture*>(buf.Last())->MasParam, (std::vector<double>{15, 15}));
  // The buffer outlives this test, so its elements are removed before another test uses it.
  buf.AllClear();
}

TEST_F(FurnitureRecords, ItemOldQuantityFormAndDamagedCounts) {
  TBytes r;
  // The older form holds the quantity as a 32-bit integer, 5, where the current one has a double.
  // The 3 after it is the parameter count.
  r.Rec(22, 42, true).U16(2).S("A", 255).S("", 255).I32(5).I32(3).D(0.1).D(2).D(3);
  TOblBufer list(ScratchLayerNumber);
  {
    // These bytes have no file head to give a version, so it is set by hand. The inner scope ends
    // the override before the loop below reads records with a double quantity.
    TGprGuard<int32_t> v(LdwReadVersion(), 60);
    TMemoryStream in(r.B);
    ASSERT_TRUE(TRWFiles::ReadOblFromStream(in, &list));
  }
  ASSERT_EQ(list.Count(), 1);
  auto* f = static_cast<TOvFurniture*>(list.Items(0));
  EXPECT_EQ(f->kolf, 5);
  EXPECT_EQ(f->MasParam, (std::vector<double>{0.1, 2, 3}));

  // Three kinds of bad count: one whose size in bytes, 16,000,000,000, does not fit in 32 bits, a
  // negative one, and one just past the three doubles present.
  for (int32_t n : {2000000000, -1, 4}) {
    TBytes bad;
    bad.Rec(22, 50, true).U16(2).S("A", 255).S("", 255).D(1).I32(n).D(1).D(2).D(3);
    TOblBufer l(ScratchLayerNumber);
    TMemoryStream in(bad.B);
    EXPECT_FALSE(TRWFiles::ReadOblFromStream(in, &l)) << n;
    EXPECT_EQ(Gpr().TekSoobsh, "Ошибка в структуре файла") << n;
  }
}

TEST_F(FurnitureRecords, AssemblyRecordAndReadBack) {
  TOblBufer layer(1);
  TSborkaM* a = NewSborka(&layer, "Тумба", "T-1", 600, 450);
  NewLin(a->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 0});
  NewLin(a->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{10, 0, 10, 10});
  // kolS and fix get values other than those the read gives, 1 and 0, so the checks below show
  // that they do not come back from the record.
  a->kolS = 3;
  a->fix = 1;
  a->SetPozicij(" 12 ");
  auto b = Saved(*a);
  // Here the head's second field is 2, matching the two lines that follow inside the assembly, not
  // a length in bytes.
  EXPECT_EQ(Slice(b, 0, 6), (std::vector<uint8_t>{30, 0, 2, 0, 0, 0}));
  EXPECT_EQ(IntAt(b, 6), 1);
  // 600 bytes of fixed fields, two line records of 6 + 51, then the position table: a 4-byte count
  // and 8 entries of 4 + 8 + 41 bytes, 428 in all.
  ASSERT_EQ(b.size(), 6u + 600 + 2 * (6 + 51) + 428);
  EXPECT_EQ(IntAt(b, b.size() - 428), 8);

  TOblBufer back(1);
  TMemoryStream in(b);
  ASSERT_TRUE(TRWFiles::ReadOblFromStream(in, &back));
  ASSERT_EQ(back.Count(), 1);
  auto* r = dynamic_cast<TSborkaM*>(back.Items(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->imj, "Тумба");
  EXPECT_EQ(r->kod, "T-1");
  EXPECT_EQ(r->s, 600);
  EXPECT_EQ(r->dl, 450);
  EXPECT_EQ(r->vers, 1);
  EXPECT_EQ(r->kolS, 1);
  EXPECT_EQ(r->fix, 0);
  EXPECT_EQ(r->Structur->Count(), 2);
  EXPECT_EQ(r->Structur->ImjS, "Тумба");
  EXPECT_EQ(r->GetPozicij(), "12");

  // An assembly with nothing in its Structur writes no bytes at all, not even a record head.
  TSborkaM empty(TPColor{});
  EXPECT_TRUE(Saved(empty).empty());
}

TEST_F(FurnitureRecords, AssemblyPositionsAndVisibleCount) {
  TSborkaM a(TPColor{});
  EXPECT_EQ(a.GetCountVidim(), -1);
  // The text "0" counts as no position, yet setting it moves the visible count from -1 to 1.
  a.SetPozicij("0");
  EXPECT_EQ(a.GetPozicij(), "");
  EXPECT_EQ(a.CountVidim, 1);
  EXPECT_EQ(a.GetCountVidim(), 1);
  a.SbrosPozicij();
  EXPECT_EQ(a.CountVidim, -1);
  EXPECT_EQ(a.GetCountVidim(), -1);
  a.SetCountVidim(4);
  EXPECT_EQ(a.GetCountVidim(), 4);
  // The count is kept as a double but returned as an integer. Values such as 3e9, above
  // 2147483647, must throw instead of being converted.
  for (double bad : {std::nan(""), 3e9, -3e9, double(INFINITY)}) {
    a.DopParamSborka[3].znar = bad;
    EXPECT_THROW(a.GetCountVidim(), ERangeError) << bad;
  }
  std::unique_ptr<TElement> copy;
  // The loop leaves an infinite value behind; a valid one is needed before the copy's count can be
  // read.
  a.DopParamSborka[3].znar = 2;
  a.imj = "X";
  a.Copy(copy);
  ASSERT_NE(copy, nullptr);
  auto* c = static_cast<TSborkaM*>(copy.get());
  EXPECT_EQ(c->imj, "X");
  EXPECT_EQ(c->GetCountVidim(), 2);
  // The test sets only imj, so the name of the inner layer must come from it during the copy.
  EXPECT_EQ(c->Structur->ImjS, "X");
}

TEST_F(FurnitureRecords, ItemIsInsideEveryWindowAndCopies) {
  TOvFurniture f(2, 5, 8);
  f.imjf = "Ручка";
  // A third parameter, beyond the two the constructor sets, shows that the copy takes the whole
  // list.
  f.MasParam.push_back(11);
  bool us = false;
  // The window is far from all the item's numbers; the item still reports itself inside.
  f.Inokno({1000, 1000}, {1001, 1001}, 2, us);
  EXPECT_TRUE(us);
  std::unique_ptr<TElement> copy;
  f.Copy(copy);
  auto* c = static_cast<TOvFurniture*>(copy.get());
  EXPECT_EQ(c->imjf, "Ручка");
  EXPECT_EQ(c->MasParam, (std::vector<double>{2, 8, 11}));
  EXPECT_EQ(c->nom, KindOvFurniture);
}

TEST_F(FurnitureRecords, FastenerFullNameCopyAndPlaneCodes) {
  TParamKrepej pk(9);
  pk.SetParams({1, 2, 3});
  TKrepeg k(5, &pk, 1);
  EXPECT_EQ(k.Tipkr, 9);
  EXPECT_EQ(k.MasCount, 3);
  EXPECT_TRUE(k.Speredi);
  EXPECT_EQ(k.hsum, 5.0);
  k.txt = "Кромка";
  EXPECT_EQ(k.GetFullimj(), "Кромка(Лист)");
  // The suffix follows Tipkr alone: 9 gave the sheet suffix, 0 gives the tape one, with txt
  // unchanged.
  k.Tipkr = 0;
  EXPECT_EQ(k.GetFullimj(), "Кромка(Лента)");
  k.MasOtw.AddOK({1, 2}, true, 1, 0, "h", true, false, 10, 5, 0, 0);
  // Set so that the copy can be seen to drop it, while holes and parameters are carried over.
  k.jrk = true;
  auto c = k.CopyK();
  EXPECT_EQ(c->nom(), 5);
  EXPECT_EQ(c->MasOtw.Count(), 1);
  EXPECT_EQ(c->MasParamKr, (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(c->jrk);

  struct Case {
    int32_t tip, plane;
  } types[] = {{1, 1}, {9, 1}, {2, 2}, {8, 2}, {3, 0}, {6, 0}};
  for (const auto& t : types)
    EXPECT_EQ(PlanePaneli(t.tip), t.plane) << t.tip;
  const Pnt p{3, 4};
  // For the point (3, 4), plane 0 puts x into z, plane 1 keeps both, and plane 2 puts x into z and
  // -y into x. An unknown plane such as 7 gives the zero point, so only planes 0 to 2 are turned
  // back.
  struct Conv {
    int32_t plane;
    Pnt3 p3;
  } conv[] = {{0, {0, 4, 3}}, {1, {3, 4, 0}}, {2, {-4, 0, 3}}, {7, {0, 0, 0}}};
  for (const auto& c3 : conv) {
    Pnt3 r = Pnt2DTo3D(c3.plane, p);
    EXPECT_EQ(r.xp, c3.p3.xp) << c3.plane;
    EXPECT_EQ(r.yp, c3.p3.yp) << c3.plane;
    EXPECT_EQ(r.zp, c3.p3.zp) << c3.plane;
    if (c3.plane <= 2) {
      Pnt b = Pnt3DTo2D(c3.plane, r);
      EXPECT_EQ(b.xp, 3) << c3.plane;
      EXPECT_EQ(b.yp, 4) << c3.plane;
      // Filled with 9 so that a coordinate left unwritten in the plane would show up as 9 instead
      // of 3 or 4.
      Pnt3 s{9, 9, 9};
      SetPnt3DFrom2D(c3.plane, p, s);
      Pnt back = Pnt3DTo2D(c3.plane, s);
      EXPECT_EQ(back.xp, 3) << c3.plane;
      EXPECT_EQ(back.yp, 4) << c3.plane;
    }
  }
}

TEST_F(FurnitureRecords, SheetWithItemAndAssemblyReadsBack) {
  auto doc = NewOknObl();
  TOblBufer* layer = doc->Items(1)->Items(1);
  AddFurniture(3, 7, layer, 2, "K", "Ручка", 5);
  TSborkaM* a = NewSborka(layer, "Тумба", "", 600, 450);
  NewLin(a->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 0});
  NewLin(layer, TPColor{}, 1, 0, 0, 0, LIN{0, 5, 10, 5});
  TMemoryStream out;
  TRWFiles::WriteOblToStream(doc.get(), out, false);

  auto back = NewOknObl();
  TMemoryStream in(out.Bytes());
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, back.get())) << Gpr().TekSoobsh;
  TOblBufer* l = back->Items(1)->Items(1);
  // The assembly's own line belongs to its Structur and is not counted here: item, assembly and
  // the outer line make three.
  ASSERT_EQ(l->Count(), 3);
  auto* f = dynamic_cast<TOvFurniture*>(l->Items(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->imjf, "Ручка");
  EXPECT_EQ(f->MasParam, (std::vector<double>{3, 7}));
  auto* r = dynamic_cast<TSborkaM*>(l->Items(1));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Structur->Count(), 1);
  EXPECT_EQ(l->Items(2)->nom, KindLin); // the next record is read in step
}

} // namespace
} // namespace orv::test
