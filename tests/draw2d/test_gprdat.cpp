/*
 * Checks the shared drawing state, its range-checked tables, the binary form of the small records
 * and the checked number conversions. Two helpers carry the stream tests: one collects the bytes a
 * record writes, the other offers given bytes for reading, so sizes, single offsets and round
 * trips can be compared. The state behind Gpr() is one object that shares some values with the
 * Draw2D() settings, and tests change it directly or through guards that restore it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Draw2DTestSupport.h"
#include "draw2d/gprdat.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"

using namespace orv;
using orv::test::TDraw2DTest;

namespace {

// The bytes a record writes.
template <class F> std::vector<uint8_t> Bytes(F write) {
  // Takes any callable that writes to the stream wrapper and returns exactly what arrived in
  // memory.
  TMemoryStream ms;
  TOvStreamWrapper w(&ms);
  write(w);
  std::vector<uint8_t> out(static_cast<size_t>(ms.Size()));
  // Writing leaves the position at the end, so reading must start with a rewind. An empty result
  // skips the read, because the data pointer of an empty vector may be null.
  ms.Seek(0, TSeekOrigin::soBeginning);
  if (!out.empty()) ms.ReadBuffer(out.data(), static_cast<int64_t>(out.size()));
  return out;
}

// A stream filled with given bytes and rewound, with the wrapper the loaders expect.
struct TReadStream {
  explicit TReadStream(const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) ms.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    ms.Seek(0, TSeekOrigin::soBeginning);
  }
  TMemoryStream ms;
  // Declared after ms because it is built from its address; members are constructed in declaration
  // order and destroyed in reverse.
  TOvStreamWrapper w{&ms};
};

} // namespace

using GprDat = TDraw2DTest;

TEST_F(GprDat, ResetGivesTheStartValuesAndSharesTheStoredOnesWithTheSettings) {
  TGprDat& g = Gpr();
  // Fields are first set away from their start values, so the checks after Reset cannot pass just
  // because nothing had been touched.
  g.KfZoom = 7;
  g.OrtoZona = 12;
  g.ZapisWmf = false;
  g.EpsRawn = 0.5;
  g.NeRisovat = true;
  g.TablColor[0] = {0x123, true};
  g.TekParRaz.Kwalitet = "H7";
  g.mas_okno[3] = {4, 5, 6};
  g.TekSoobsh = "pending";
  g.Reset();

  EXPECT_EQ(g.KfZoom, 2);
  EXPECT_EQ(g.OrtoZona, 0);
  EXPECT_TRUE(g.ZapisWmf);
  EXPECT_TRUE(g.EsOrto);
  EXPECT_TRUE(g.DostupSloev);
  EXPECT_EQ(g.TekMstb, 1);
  EXPECT_EQ(g.KFokno, 1);
  EXPECT_EQ(g.KfEd, 1);
  EXPECT_EQ(g.RabZazor, 2);
  EXPECT_EQ(g.EpsRawn, 0.001);
  EXPECT_FALSE(g.NeRisovat);
  // Entry 0 has a start colour of its own; the remaining entries go back to a default-built
  // colour.
  EXPECT_EQ(g.TablColor[0], (TPColor{0x00FF00, false}));
  for (size_t i = 1; i < g.TablColor.size(); ++i)
    EXPECT_EQ(g.TablColor[i], TPColor{}) << i;
  EXPECT_EQ(g.mas_okno[1], (tip_okno{1, 0, 0}));
  EXPECT_EQ(g.mas_okno[3], tip_okno{});
  EXPECT_EQ(g.nom_okno, 1);
  EXPECT_EQ(g.TekParStrih.TypStrihV, 1);
  EXPECT_EQ(g.TekParStrih.StepStrihV, 3);
  EXPECT_EQ(g.TekParStrih.NaklStrihV, 45);
  EXPECT_EQ(g.TekParRaz.zwezda, -1);
  EXPECT_TRUE(g.TekParRaz.Kwalitet.empty());
  EXPECT_EQ(g.TekParRaz.TochnLin, 1);
  EXPECT_EQ(g.TekParRaz.TochnUgl, 1);
  EXPECT_EQ(g.ParRazRis.TipStrel, 1);
  EXPECT_EQ(g.ParRazRis.RazmStrel, 5);
  EXPECT_EQ(g.ParRazRis.VysTxt, 5);
  EXPECT_EQ(g.ParRazRis.NaklSim, 75);
  EXPECT_EQ(g.ParRazRis.SposobDop, 0);
  EXPECT_TRUE(g.TekSoobsh.empty());
  EXPECT_EQ(g.TekOkn, nullptr);
  EXPECT_EQ(g.TekPaintBox, nullptr);
  EXPECT_EQ(g.TekCanvas, nullptr);

  // Linstr {1, 6, 8, 9} as 16 raw bytes.
  std::array<uint8_t, 16> linstr{};
  // Member n is bit n % 8 of byte n / 8. Members 1 and 6 give 0x02 + 0x40 = 0x42 in byte 0, and 8
  // and 9 give 0x01 + 0x02 = 0x03 in byte 1.
  linstr[0] = 0x42;
  linstr[1] = 0x03;
  EXPECT_EQ(g.Linstr, linstr);
  EXPECT_TRUE(InLinstr(1) && InLinstr(6) && InLinstr(8) && InLinstr(9));
  // Numbers that do not fit the 128 bits, such as -1 and 300, must answer false rather than index
  // past the array.
  EXPECT_FALSE(InLinstr(2) || InLinstr(10) || InLinstr(-1) || InLinstr(300));

  // One value for the engine and the settings.
  g.KfZoom = 1.4;
  EXPECT_EQ(Draw2D().ZoomFactor, 1.4);
  Draw2D().OrthoZone = 7;
  EXPECT_EQ(g.OrtoZona, 7);
  EXPECT_EQ(&g.TablColor, &Draw2D().LineTypeColors);
}

TEST_F(GprDat, CheckedTablesRefuseIndexesOutsideTheirRange) {
  TGprDat& g = Gpr();
  // The ranges differ in their lower bound as well: the layer table starts at 0, the element
  // counters at 1.
  EXPECT_NO_THROW(g.TablSloev[0]);
  EXPECT_NO_THROW(g.TablSloev[255]);
  EXPECT_THROW(g.TablSloev[256], ERangeError);
  EXPECT_THROW(g.TablSloev[-1], ERangeError);
  EXPECT_NO_THROW(g.TochkiPrm[10]);
  EXPECT_THROW(g.TochkiPrm[11], ERangeError);
  TCountElems counts;
  EXPECT_NO_THROW(counts[1]);
  EXPECT_NO_THROW(counts[40]);
  EXPECT_THROW(counts[0], ERangeError);
  EXPECT_THROW(counts[41], ERangeError);
  Mas_PointSplain nodes;
  EXPECT_NO_THROW(nodes[50]);
  EXPECT_THROW(nodes[51], ERangeError);
  // The throw is already demanded above; this part looks at the message text.
  try {
    g.TablSloev[256];
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
}

TEST_F(GprDat, CountElemsTipSumsTheKindsOfTheSetWithoutWrappingToSmallNumbers) {
  TCountElems counts;
  ClearCountElems(counts);
  EXPECT_EQ(CountElemsTip(counts, {1, 2, 3}), 0);
  counts[1] = 3;
  counts[2] = 4;
  counts[40] = 9;
  EXPECT_EQ(CountElemsTip(counts, {1, 2}), 7);
  EXPECT_EQ(CountElemsTip(counts, {}), 0);
  // Kinds outside 1 to 40 are skipped in the sum, although indexing the table with them would
  // throw.
  EXPECT_EQ(CountElemsTip(counts, {41, 100, 0}), 0);
  EXPECT_EQ(CountElemsTip(counts, {40}), 9);

  // Two huge counters: the sum is held at the largest count, never 0 or a
  // small restart value.
  counts[1] = INT32_MAX;
  counts[2] = INT32_MAX;
  counts[3] = 5;
  EXPECT_EQ(CountElemsTip(counts, {1, 2}), INT32_MAX);
  // With 32-bit wrapping the first two counters would add up to -2 and the third would make it 3,
  // a believable but wrong count.
  EXPECT_EQ(CountElemsTip(counts, {1, 2, 3}), INT32_MAX);
  counts[2] = 1;
  EXPECT_EQ(CountElemsTip(counts, {1, 2}), INT32_MAX);
  EXPECT_EQ(CountElemsTip(counts, {2, 3}), 6);

  ClearCountElems(counts);
  for (int k = 1; k <= 40; ++k)
    EXPECT_EQ(counts[k], 0);
}

TEST_F(GprDat, TextLinesHaveTheirFixedStreamForms) {
  StrTxtNew t;
  t.kolsim = 3;
  t.zerk = -1;
  t.gde_tp = 2;
  t.naksim = 75;
  t.nakstr = 0.5;
  t.hsim = 3.5;
  t.sug = 1;
  t.tp = {1, 2};
  t.tk = {3, 4};
  t.dlina = 7.25;
  t.txt = "Вал";
  std::vector<uint8_t> b = Bytes([&](TOvStreamWrapper& w) { t.SaveTo(w); });
  // 71 bytes of fields are followed by a text field of 256 bytes, one for the length and 255 for
  // characters.
  ASSERT_EQ(b.size(), 327u);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(b[5], 75);
  std::vector<uint8_t> text(b.begin() + 71, b.begin() + 75);
  // The length byte 3 comes first, then one Windows-1251 byte per letter, although the same text
  // takes six bytes in UTF-8. The unused rest of the field must be zero.
  EXPECT_EQ(text, (std::vector<uint8_t>{0x03, 0xC2, 0xE0, 0xEB}));
  EXPECT_TRUE(std::all_of(b.begin() + 75, b.end(), [](uint8_t x) { return x == 0; }));

  TReadStream r(b);
  StrTxtNew back;
  back.LoadFrom(r.w);
  EXPECT_EQ(back.txt, "Вал");
  EXPECT_EQ(back.zerk, -1);
  EXPECT_EQ(back.tk.yp, 4);
  EXPECT_EQ(back.dlina, 7.25);
  EXPECT_TRUE(r.w.Eof());

  StrTxtOld o;
  // Copies the part both record forms have in common, including the text, so the two outputs
  // differ in nothing but the text field. The old one is 71 + 81 = 152 bytes.
  static_cast<TStrTxtFields&>(o) = t;
  std::vector<uint8_t> ob = Bytes([&](TOvStreamWrapper& w) { o.SaveTo(w); });
  ASSERT_EQ(ob.size(), 152u);
  EXPECT_EQ(std::vector<uint8_t>(ob.begin(), ob.begin() + 71), std::vector<uint8_t>(b.begin(), b.begin() + 71));
  TReadStream ro(ob);
  StrTxtOld oback;
  oback.LoadFrom(ro.w);
  EXPECT_EQ(oback.txt, "Вал");
  EXPECT_TRUE(ro.w.Eof());
  // The old form read as a new record with the old-text flag.
  TReadStream rn(ob);
  StrTxtNew nback;
  // The flag selects the 81-byte text field. Without it the loader would want 327 bytes and this
  // stream has 152.
  nback.LoadFrom(rn.w, true);
  EXPECT_EQ(nback.txt, "Вал");
  EXPECT_TRUE(rn.w.Eof());

  // The old field holds 80 characters.
  o.txt = std::string(100, 'x');
  std::vector<uint8_t> cut = Bytes([&](TOvStreamWrapper& w) { o.SaveTo(w); });
  EXPECT_EQ(cut.size(), 152u);
  EXPECT_EQ(cut[71], 80);
}

TEST_F(GprDat, PointColourAndArcRecordsWriteTheirFields) {
  TPColor c{0x00123456, true};
  // The colour is stored as four bytes, lowest first, followed by one byte for the flag.
  EXPECT_EQ(Bytes([&](TOvStreamWrapper& w) { SaveTo(c, w); }), (std::vector<uint8_t>{0x56, 0x34, 0x12, 0x00, 0x01}));
  TReadStream rc({0x56, 0x34, 0x12, 0x00, 0x01});
  TPColor cb;
  LoadFrom(cb, rc.w);
  EXPECT_EQ(cb, c);

  DUGA d{1, 1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> b = Bytes([&](TOvStreamWrapper& w) { d.SaveTo(w); });
  // Six doubles make 48 bytes; the direction is not among them.
  ASSERT_EQ(b.size(), 48u);
  double first;
  std::memcpy(&first, b.data(), 8);
  EXPECT_EQ(first, 1); // no direction byte in front
  TReadStream r(b);
  DUGA back;
  // Loading leaves ORN as it was, shown with 0 and again with 7, so the caller has to set the
  // direction itself.
  back.ORN = 0;
  back.LoadFrom(r.w);
  EXPECT_EQ(back.ORN, 0);
  EXPECT_EQ(back.YDC, 6);
  EXPECT_TRUE(r.w.Eof());
  back.ORN = 7;
  TReadStream r2(b);
  back.LoadFrom(r2.w);
  EXPECT_EQ(back.ORN, 7);

  EXPECT_EQ(Bytes([](TOvStreamWrapper& w) { Pnt{1, 2}.SaveTo(w); }).size(), 16u);
  EXPECT_EQ(Bytes([](TOvStreamWrapper& w) { Pnt3{1, 2, 3}.SaveTo(w); }).size(), 24u);
  EXPECT_EQ(Bytes([](TOvStreamWrapper& w) { LIN{1, 2, 3, 4}.SaveTo(w); }).size(), 32u);
  EXPECT_EQ(Bytes([](TOvStreamWrapper& w) { OKR{1, 2, 3}.SaveTo(w); }).size(), 24u);
}

TEST_F(GprDat, AShortStreamIsTheStreamReadErrorAndLeavesTheRecord) {
  // One byte less than the 48 an arc needs. The zeros would show up in the nines of the record if
  // anything were assigned before the read had succeeded.
  std::vector<uint8_t> b(47, 0);
  TReadStream r(b);
  DUGA d{1, 9, 9, 9, 9, 9, 9};
  EXPECT_THROW(d.LoadFrom(r.w), EReadError);
  EXPECT_EQ(d.XD1, 9);

  // Ten bytes would be enough for the first coordinate, yet xp must stay 3: a record is taken over
  // whole or not at all.
  TReadStream rp(std::vector<uint8_t>(10, 0));
  Pnt p{3, 4};
  EXPECT_THROW(p.LoadFrom(rp.w), EReadError);
  EXPECT_EQ(p.xp, 3);
  TReadStream rl(std::vector<uint8_t>(31, 0));
  LIN l{1, 2, 3, 4};
  EXPECT_THROW(l.LoadFrom(rl.w), EReadError);
  EXPECT_EQ(l.xl1, 1);
  TReadStream ro(std::vector<uint8_t>(23, 0));
  OKR o{1, 2, 3};
  EXPECT_THROW(o.LoadFrom(ro.w), EReadError);
  EXPECT_EQ(o.XOC, 1);
  TReadStream rc(std::vector<uint8_t>(4, 0));
  TPColor c{5, true};
  EXPECT_THROW(LoadFrom(c, rc.w), EReadError);
  EXPECT_EQ(c, (TPColor{5, true}));

  StrTxtNew t;
  t.txt = "keep";
  std::vector<uint8_t> shortText(200, 0);
  TReadStream rt(shortText);
  EXPECT_THROW(t.LoadFrom(rt.w), EReadError);
  EXPECT_EQ(t.txt, "keep");
}

TEST_F(GprDat, PointsCompareWithinTheDrawingTolerance) {
  Pnt a{1, 1};
  // Both coordinates are off by 0.0009, inside the start tolerance of 0.001; 0.0011 in one of them
  // is already too much.
  EXPECT_TRUE(a.Equals({1.0009, 0.9991}));
  EXPECT_FALSE(a.Equals({1.0011, 1}));
  // Step by step this is (3, 4), then (6, 8), then (1.5, 2), and finally (1, 1.5).
  Pnt s = (a + Pnt{2, 3}) * 2 / 4 - Pnt{0.5, 0.5};
  EXPECT_EQ(s.xp, 1);
  EXPECT_EQ(s.yp, 1.5);
  TGprGuard<double> wide(Gpr().EpsRawn, 0.01);
  EXPECT_TRUE(a.Equals({1.005, 1}));
}

TEST_F(GprDat, GuardsRestoreTheStateAlsoWhenAnExceptionLeaves) {
  TGprDat& g = Gpr();
  // The exception leaves the lambda with three guards alive. Unwinding runs their destructors, so
  // a failed drawing step cannot leave the engine muted or at a wrong scale.
  auto work = [&] {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    TGprGuard<double> scale(g.TekMstb, 4.0);
    TGprGuard<uint16_t> layer(g.TekSloy, 3);
    EXPECT_TRUE(g.NeRisovat);
    EXPECT_EQ(g.TekMstb, 4);
    throw ERangeError();
  };
  EXPECT_THROW(work(), ERangeError);
  EXPECT_FALSE(g.NeRisovat);
  EXPECT_EQ(g.TekMstb, 1);
  EXPECT_EQ(g.TekSloy, 0);
}

TEST_F(GprDat, KindAndLineTypeTables) {
  EXPECT_STREQ(ElementKindClassName(1), "TLin");
  EXPECT_STREQ(ElementKindClassName(9), "TRazmer");
  EXPECT_STREQ(ElementKindClassName(31), "TOvLight");
  // A number without a class gives an empty string, so the result can be compared without a null
  // check.
  EXPECT_STREQ(ElementKindClassName(10), "");
  for (int k : {20, 30, 35})
    EXPECT_TRUE(IsModelKind(k));
  EXPECT_FALSE(IsModelKind(22));
  EXPECT_TRUE(IsPrimitiveCurve(3));
  EXPECT_FALSE(IsPrimitiveCurve(4));
  EXPECT_TRUE(HasInnerElements(16));
  EXPECT_STREQ(LineTypeName(1), "Сплошная толстая основная");
  EXPECT_STREQ(LineTypeName(10), "Вспомогательная");
  EXPECT_STREQ(LineTypeName(11), "");
  // List positions: types 1..9 first, the auxiliary type last.
  EXPECT_EQ(LineTypeToListIndex(1), 0);
  EXPECT_EQ(LineTypeToListIndex(9), 8);
  EXPECT_EQ(LineTypeToListIndex(10), 9);
  EXPECT_EQ(ListIndexToLineType(9), 10);
  // Type 0 is not in the list and gives -1, which callers must check before using the result as an
  // index.
  EXPECT_EQ(LineTypeToListIndex(0), -1);
}

TEST_F(GprDat, RealToIntegerConversionsAreCheckedFirst) {
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(RoundToInt32(2.5), 2);
  EXPECT_EQ(RoundToInt32(3.5), 4);
  EXPECT_EQ(RoundToInt32(-2147483648.0), INT32_MIN);
  EXPECT_EQ(RoundToInt32(2147483647.0), INT32_MAX);
  // One above the largest 32-bit value. Converting such a double, a NaN or an infinity to an
  // integer is undefined in C++, so the check has to come before the cast.
  EXPECT_THROW(RoundToInt32(2147483648.0), ERangeError);
  EXPECT_THROW(RoundToInt32(std::nan("")), ERangeError);
  EXPECT_THROW(RoundToInt32(INFINITY), ERangeError);
}
