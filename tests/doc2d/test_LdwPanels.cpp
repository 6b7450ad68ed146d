#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "doc2d/LdwFile.h"
#include "doc2d/LdwFurniture.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "formats/OvStreamWrapper.h"

namespace orv::test {
namespace {

using PanelRecords = TDoc2DTest;

constexpr uint32_t LineColor = 0x00A0B0;

// A panel record of the current layout with its lists.
struct TPanelBytes {
  int32_t Nom = 1, Tip = 6;
  double X = 720, Y = 560, Z = 16;
  std::string Name;
  int32_t LinesLayer = 1; // the work layer that gets the four lines
  int32_t MaterialKind = 2;
  bool WithMaterial = true;
  // Fasteners of count A (or of the list given for older versions).
  int32_t FastenerList = 0;
  std::vector<TBytes> Fasteners;
  std::vector<std::pair<int32_t, std::tuple<int32_t, double, std::string>>> Positions;
  int32_t PositionCount = -1; // -1: the count of Positions

  TBytes Build(int32_t version) const {
    TBytes b;
    b.Rec(20, 0, true);
    b.I32(Nom).I32(Tip).D(0).D(0).D(0);
    for (double v : {X, Y, Z, 0.0, 0.0, 0.0, 0.0, 0.0})
      b.D(v);
    b.U8(0);
    b.I32(WithMaterial ? 1 : 0);
    for (int32_t l = 0; l < 3; ++l)
      b.I32(l == LinesLayer ? 4 : 0);
    for (int32_t i = 0; i < 5; ++i)
      b.I32(i == FastenerList ? static_cast<int32_t>(Fasteners.size()) : 0);
    b.I32(0).I32(0);
    if (version >= 60) b.S(Name, 255);
    for (int32_t l = 0; l < 3; ++l)
      if (l == LinesLayer) {
        const double pts[5][2] = {{0, 0}, {X, 0}, {X, Y}, {0, Y}, {0, 0}};
        for (int i = 0; i < 4; ++i)
          b.Rec(1, 51, true).LineBody(1, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], LineColor);
      }
    for (const TBytes& f : Fasteners)
      b.Append(f.B);
    if (WithMaterial) {
      b.S("", 255).S("МДФ", 255).D(16);
      if (version >= 51) b.I32(MaterialKind);
    }
    if (version >= 61) b.I32(0); // grooves
    if (version >= 70) {
      b.I32(PositionCount >= 0 ? PositionCount : static_cast<int32_t>(Positions.size()));
      for (const auto& [i, e] : Positions)
        b.I32(std::get<0>(e)).D(std::get<1>(e)).S(std::get<2>(e), 40);
    }
    return b;
  }
};

// A fastener entry of the current form; with holes (version 70 on) one
// hole point and the parameter count given.
TBytes Fastener(int32_t nom, int32_t tipkr, int32_t tipiz, const std::string& txt, double diam, double dlina, bool full,
                int32_t paramCount = 2, int32_t dlOB = 0) {
  TBytes b;
  b.I32(nom).D(1).D(2).D(3).D(0).D(0).I32(tipiz).U8(1).I32(tipkr).D(dlina).D(diam).S(txt, 255);
  b.D(0).D(0).D(0).I32(dlOB).I32(0).I32(0);
  if (full) {
    b.I32(1).I32(1).I32(0).D(5).D(6).D(8).D(12).D(0).D(0).U8(1).U8(0).U8(1);
    b.I32(paramCount);
    for (int32_t i = 0; i < paramCount && i < 30; ++i)
      b.D(i + 1);
  }
  return b;
}

bool ReadHeadless(const TBytes& b, TOblBufer& into, int32_t version) {
  TGprGuard<int32_t> v(LdwReadVersion(), version);
  TMemoryStream in(b.B);
  return TRWFiles::ReadOblFromStream(in, &into);
}

TEST_F(PanelRecords, CurrentLayoutPanel) {
  TPanelBytes p;
  p.Positions = {{0, {1, 0, ""}}, {1, {2, 0, "W"}}, {2, {2, 0, ""}}, {3, {1, -1, ""}}, {4, {1, 2800, ""}}};
  TBytes b = p.Build(81);
  b.Rec(1, 51, true).LineBody(1, 0, 0, 5, 5);
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(b, list, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(list.Count(), 2);
  auto* panel = dynamic_cast<TBlockM*>(list.Items(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Tip, 1);
  EXPECT_EQ(panel->imjpaneli, "Дверь вертикальная");
  EXPECT_EQ(panel->GetOrient(), "W");
  EXPECT_EQ(panel->X, 720);
  EXPECT_EQ(panel->Z, 16);
  ASSERT_EQ(panel->ParamM.Count(), 1);
  EXPECT_EQ(panel->ParamM[0].imjM, "МДФ");
  EXPECT_EQ(panel->ParamM[0].tipM, 2);
  EXPECT_EQ(panel->ParamM[0].whM, 2800);
  EXPECT_EQ(panel->ColorEl.Color, LineColor);
  EXPECT_EQ(panel->WorkObl1->Count(), 4);
  EXPECT_EQ(panel->CountVidim, -1);
  // The drawing holds the outline.
  EXPECT_EQ(panel->Structur->Count(), 4);
  EXPECT_EQ(list.Items(1)->nom, KindLin);

  // The same lines in work layer 0: the vertical panel has no contour and
  // is dropped; the next record is read in step.
  p.LinesLayer = 0;
  TBytes d = p.Build(81);
  d.Rec(1, 51, true).LineBody(1, 0, 0, 5, 5);
  TOblBufer list2(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(d, list2, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(list2.Count(), 1);
  EXPECT_EQ(list2.Items(0)->nom, KindLin);

  // Without materials: "МАТЕРИАЛ НЕ ОПРЕДЕЛЕН" of kind 1, 16 thick; a
  // negative number creates no panel, its lists are read over.
  TPanelBytes q;
  q.WithMaterial = false;
  TOblBufer list3(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(q.Build(81), list3, 81));
  ASSERT_EQ(list3.Count(), 1);
  auto* r = static_cast<TBlockM*>(list3.Items(0));
  EXPECT_EQ(r->ParamM[0].imjM, "МАТЕРИАЛ НЕ ОПРЕДЕЛЕН");
  EXPECT_EQ(r->ParamM[0].tlM, 16);
  EXPECT_EQ(r->ParamM[0].tipM, 1);
  q.Nom = -4;
  TBytes neg = q.Build(81);
  neg.Rec(1, 51, true).LineBody(1, 0, 0, 5, 5);
  TOblBufer list4(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(neg, list4, 81));
  ASSERT_EQ(list4.Count(), 1);
  EXPECT_EQ(list4.Items(0)->nom, KindLin);
}

TEST_F(PanelRecords, FastenersOfCurrentAndOlderSheets) {
  // Version 70: the general list with holes and parameters; a negative
  // number turns positive; kinds 8 and 9 lose the "мм" before ")".
  TPanelBytes p;
  p.Tip = 1;
  p.Fasteners.push_back(Fastener(-5, 8, 1, "Стяжка (8мм)", 8, 30, true));
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(p.Build(70), list, 70)) << Gpr().TekSoobsh;
  ASSERT_EQ(list.Count(), 1);
  auto* b = static_cast<TBlockM*>(list.Items(0));
  ASSERT_EQ(b->OblKrepPanel.Count(), 1);
  TKrepeg& k = b->OblKrepPanel[0];
  EXPECT_EQ(k.nom(), 5);
  EXPECT_EQ(k.txt, "Стяжка (8)");
  EXPECT_EQ(k.Tipkr, 8);
  EXPECT_EQ(k.TipIz, 1);
  ASSERT_EQ(k.MasOtw.Count(), 1);
  EXPECT_EQ(k.MasOtw[0].tp2.xp, 5);
  EXPECT_EQ(k.MasOtw[0].imjk, "Стяжка (8)");
  EXPECT_EQ(k.MasCount, 2);
  EXPECT_EQ(k.MasParamKr, (std::vector<double>{1, 2}));

  // Version 69: the per-kind lists, no holes, texts rebuilt.
  struct TCase {
    int32_t list, tipiz;
    std::string txt, want;
    double x;
  } cases[] = {
      {1, 2, "", "Шурупы 4*30", 1},      {1, 0, "", "Гвозди 4*30", 0},          {1, 1, "", "Евровинты 4*30", 1},
      {0, 1, "", "Уголки", 1},           {3, 1, "обычные", "Петли дверные", 1}, {3, 20, "", "Петли дверные 1/2", 1},
      {3, 2, "", "Петли рояльные", 1},   {2, 1, "Шканты 4*30 бук", "бук", 1},   {2, 6, "", "Эксцентрики", 1},
      {4, 3, "", "Направляющие  30", 1}, {4, 1, "", "Полкодержатели", 1},
  };
  for (const TCase& c : cases) {
    TPanelBytes o;
    o.Tip = 1;
    o.FastenerList = c.list;
    TBytes f = Fastener(3, 0, c.tipiz, c.txt, 4, 30, false);
    // tp2 (0, 0) or (x, 0): the screws name nails by it.
    std::memcpy(f.B.data() + 28, &c.x, 8);
    o.Fasteners.push_back(f);
    TOblBufer l(ScratchLayerNumber);
    ASSERT_TRUE(ReadHeadless(o.Build(69), l, 69)) << c.want << Gpr().TekSoobsh;
    ASSERT_EQ(l.Count(), 1);
    auto* pb = static_cast<TBlockM*>(l.Items(0));
    EXPECT_EQ(pb->OblKrepPanel.Count(), 0);
    TOblKrep* lists[5] = {&pb->OblUgol1, &pb->OblVint1, &pb->OblSkant1, &pb->OblPetli1, &pb->OblPolkoder1};
    ASSERT_EQ(lists[c.list]->Count(), 1) << c.want;
    EXPECT_EQ((*lists[c.list])[0].txt, c.want);
    EXPECT_EQ((*lists[c.list])[0].MasOtw.Count(), 0);
  }

  // A parameter count outside 1..20 ends the level with the message.
  for (int32_t n : {0, 21}) {
    TPanelBytes bad;
    bad.Tip = 1;
    bad.Fasteners.push_back(Fastener(1, 0, 1, "A", 4, 30, true, n));
    TOblBufer l(ScratchLayerNumber);
    EXPECT_FALSE(ReadHeadless(bad.Build(81), l, 81)) << n;
    EXPECT_EQ(Gpr().TekSoobsh, "Ошибка в структуре файла") << n;
  }
  // More than ten positions do the same.
  TPanelBytes pos;
  pos.PositionCount = 11;
  TOblBufer l(ScratchLayerNumber);
  EXPECT_FALSE(ReadHeadless(pos.Build(81), l, 81));
  EXPECT_EQ(Gpr().TekSoobsh, "Ошибка в структуре файла");
}

std::vector<uint8_t> SheetWith(const TBytes& records) {
  TBytes b;
  b.Head(LdwMark, 81, 80, {1, 0, 0, 0, 0, 1});
  b.Append(records.B);
  return b.B;
}

TEST_F(PanelRecords, FurnitureHeaderFormsAndLayouts) {
  // Written: the header of 44 bytes and an end record.
  auto doc = NewOknObl();
  TOblBufer* layer = doc->Items(1)->Items(1);
  auto panel = std::make_unique<TBlockM>(3, TPColor{});
  NewLin(panel->WorkObl0.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 100, 0});
  NewLin(panel->WorkObl0.get(), TPColor{}, 1, 0, 0, 0, LIN{100, 0, 100, 50});
  panel->NewDraw();
  layer->Add(std::move(panel));
  doc->GabX = 600, doc->GabY = 700, doc->GabZ = 500, doc->GabS = 2;
  // The current document keeps the panel counter as its package number.
  Gpr().SchetPanelej = 9;
  TMemoryStream out;
  TRWFiles::WriteOblToStream(doc.get(), out, false);
  TBytes want;
  want.U16(21).I32(44).D(600).D(700).D(500).D(2).I32(0).I32(1).I32(9).U16(200).I32(0);
  const std::vector<uint8_t> bytes = out.Bytes();
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), want.B.begin(), want.B.end()), bytes.end());

  // Read back: the header values, and the panel as its drawn outline.
  auto back = NewOknObl();
  TMemoryStream in(bytes);
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, back.get())) << Gpr().TekSoobsh;
  EXPECT_EQ(back->NomPa, 9);
  EXPECT_EQ(back->GabY, 700);
  EXPECT_EQ(back->GabS, 2);
  TOblBufer* l = back->Items(1)->Items(1);
  ASSERT_EQ(l->Count(), 2);
  EXPECT_EQ(l->Items(0)->nom, KindLin);

  // The older form: a material count of 2 and two material records; the
  // next panel is of the older layout.
  TBytes r;
  r.Rec(21, 44, true).D(1).D(2).D(3).D(4).I32(0).I32(1).I32(2);
  r.S("Бук", 255).D(16).S("Дуб", 255).D(18);
  r.Rec(20, 0, true).I32(3).I32(3).D(0).D(0).D(0).D(600).D(400).D(16).S("ДСП", 255).D(16).U8(0);
  r.I32(2).I32(0).I32(0);
  for (int i = 0; i < 6; ++i)
    r.I32(0);
  r.Rec(1, 51, true).LineBody(1, 0, 0, 600, 0, LineColor);
  r.Rec(1, 51, true).LineBody(1, 600, 0, 600, 400, LineColor);
  r.Rec(1, 51, true).LineBody(1, 0, 9, 9, 9);
  auto old = NewOknObl();
  TMemoryStream oin(SheetWith(r));
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(oin, old.get())) << Gpr().TekSoobsh;
  EXPECT_EQ(old->GabZ, 3);
  TOblBufer* ol = old->Items(1)->Items(1);
  ASSERT_EQ(ol->Count(), 2);
  auto* p = dynamic_cast<TBlockM*>(ol->Items(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Tip, 3);
  EXPECT_EQ(p->NomerPanel, 3);
  EXPECT_EQ(p->imjpaneli, "Фронтальная");
  ASSERT_EQ(p->ParamM.Count(), 1);
  EXPECT_EQ(p->ParamM[0].imjM, "ДСП");
  EXPECT_EQ(p->ParamM[0].tipM, 1);
  EXPECT_EQ(p->ParamM[0].whM, 0);
  EXPECT_EQ(p->ParamM[0].tlM, 16);
  EXPECT_EQ(p->WorkObl0->Count(), 2);
  EXPECT_EQ(p->Structur->Count(), 2);
  EXPECT_EQ(p->ColorEl.Color, LineColor);
  EXPECT_EQ(ol->Items(1)->nom, KindLin);

  // The choice stays with the read that saw the header.
  TOblBufer next(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(TPanelBytes{}.Build(81), next, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(next.Count(), 1);
  EXPECT_EQ(static_cast<TBlockM*>(next.Items(0))->Tip, 1);
}

TEST_F(PanelRecords, HeaderWithoutTheSheetFlagIsSkippedByItsLength) {
  TBytes b;
  b.Rec(21, 44, true).D(1).D(2).D(3).D(4).I32(0).I32(1).I32(1);
  b.Rec(200, 0, true);
  b.Rec(1, 51, true).LineBody(1, 0, 0, 7, 7);
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(b, list, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(list.Count(), 1);
  auto* l = dynamic_cast<TLin*>(list.Items(0));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Tli.xl2, 7);
  // A length beyond the data is a damaged record.
  TBytes bad;
  bad.Rec(21, 4000, true).D(1);
  TOblBufer l2(ScratchLayerNumber);
  EXPECT_FALSE(ReadHeadless(bad, l2, 81));
}

TEST_F(PanelRecords, DamagedPanelRecordsLeaveTheDocumentAlone) {
  TPanelBytes p;
  p.Tip = 1;
  p.Fasteners.push_back(Fastener(2, 0, 1, "A", 4, 30, true, 2, 1));
  // The fastener's own drawing: one line.
  TBytes f = p.Fasteners[0];
  TBytes withLine;
  withLine.B.assign(f.B.begin(), f.B.begin() + TKrepegFile::RecordSize);
  withLine.Rec(1, 51, true).LineBody(1, 0, 0, 1, 1);
  withLine.B.insert(withLine.B.end(), f.B.begin() + TKrepegFile::RecordSize, f.B.end());
  p.Fasteners[0] = withLine;
  p.Positions = {{0, {1, 0, ""}}};
  const TBytes panel = p.Build(81);
  {
    TOblBufer l(ScratchLayerNumber);
    ASSERT_TRUE(ReadHeadless(panel, l, 81)) << Gpr().TekSoobsh;
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(static_cast<TBlockM*>(l.Items(0))->OblKrepPanel[0].OB->Count(), 1);
  }
  const std::vector<uint8_t> whole = SheetWith(panel);
  const size_t start = whole.size() - panel.Size();

  auto doc = NewOknObl();
  NewLin(doc->Items(1)->Items(1), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 3, 3});
  for (size_t cut = start + 6; cut < whole.size(); ++cut) {
    std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
    TMemoryStream in(part);
    EXPECT_FALSE(TRWFiles::ReadLDWFromStream(in, doc.get())) << cut - start;
    EXPECT_EQ(Gpr().TekSoobsh, "Ошибка в структуре файла");
    ASSERT_EQ(doc->Items(1)->Items(1)->Count(), 1) << cut - start;
  }

  // Huge counts are refused before anything is read or allocated by them.
  const size_t fastenerAt = start + 6 + TBlockMRec::RecordSize + 256 + 4 * 57;
  // A negative count is damage too where it cannot mean "none".
  struct TPatch {
    size_t at;
    const char* what;
    bool negative;
  } patches[] = {
      {start + 6 + 97, "materials", false},
      {start + 6 + 101, "work layer 0", true},
      {start + 6 + 105, "work layer 1", true},
      {start + 6 + 113, "fasteners A", true},
      {start + 6 + 133, "layout fasteners", false},
      {fastenerAt + 349, "dlOB", true},
      {fastenerAt + 353, "dlOB1", true},
      {fastenerAt + TKrepegFile::RecordSize + 57, "holes", false},
  };
  for (const TPatch& pt : patches)
    for (int32_t n : {2000000000, -7}) {
      if (n < 0 && !pt.negative) continue;
      std::vector<uint8_t> bad = whole;
      std::memcpy(bad.data() + pt.at, &n, 4);
      TMemoryStream in(bad);
      EXPECT_FALSE(TRWFiles::ReadLDWFromStream(in, doc.get())) << pt.what << " " << n;
      ASSERT_EQ(doc->Items(1)->Items(1)->Count(), 1) << pt.what;
    }
}

TEST_F(PanelRecords, GroovesFacingsAndNonFiniteCorner) {
  TPanelBytes p;
  p.Tip = 3;
  p.LinesLayer = 0;
  TBytes b = p.Build(81);
  // Replace the groove count and what follows with a groove and a facing.
  b.B.resize(b.B.size() - 4 - 4);
  b.I32(1);
  b.I32(2).S("Паз=paz.frw", 255).S("П1", 10).D(500).D(4).D(8).D(10).D(0).U8(1);
  b.I32(0);                                            // Filenka
  b.I32(1).Rec(1, 51, true).LineBody(1, 0, 0, 500, 0); // outline
  b.I32(0).I32(0);                                     // side trace, profile
  b.S("OVPL", 4).I32(1);
  b.U8(0).D(1).D(2).D(3).S("", 255).S("Пластик", 255).D(0.8).I32(1).S("N", 255);
  b.I32(1).Rec(1, 51, true).LineBody(1, 0, 0, 9, 9);
  b.I32(0); // positions
  // A corner that is no number.
  const double nan = std::numeric_limits<double>::quiet_NaN(), huge = 1e30;
  std::memcpy(b.B.data() + 6 + 8, &nan, 8);
  std::memcpy(b.B.data() + 6 + 16, &huge, 8);
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(b, list, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(list.Count(), 1);
  auto* pb = static_cast<TBlockM*>(list.Items(0));
  EXPECT_EQ(pb->p.xp, 0);
  EXPECT_EQ(pb->p.yp, 0);
  ASSERT_EQ(pb->OblPaz.Count(), 1);
  EXPECT_EQ(pb->OblPaz[0].Param.ImjP, "Паз");
  EXPECT_EQ(pb->OblPaz[0].imjO, "paz.frw");
  EXPECT_EQ(pb->OblPaz[0].Param.Obozn, "П1");
  EXPECT_EQ(pb->OblPaz[0].OB->Count(), 1);
  EXPECT_EQ(pb->OblPaz[0].AdrBlock, pb);
  ASSERT_EQ(pb->OblPlastik.Count(), 1);
  TPlastik& f = pb->OblPlastik[0];
  EXPECT_FALSE(f.Speredi);
  // Placed afresh on the back face of the frontal panel at (0, 0, 0).
  EXPECT_NEAR(f.tp.xp, -0.8, 1e-9);
  EXPECT_NEAR(f.tp.yp, 0, 1e-9);
  EXPECT_NEAR(f.tp.zp, 0, 1e-9);
  EXPECT_EQ(f.Mpl->imjM, "Пластик");
  EXPECT_EQ(f.Mpl->tlM, 0.8);
  EXPECT_EQ(f.OB->Count(), 1);
  ASSERT_NE(f.MBP, nullptr);
  EXPECT_EQ(f.MBP->GetOrient(), "N");
}

TEST_F(PanelRecords, GrooveProfileFromAFragment) {
  // A fragment with its base point at (5, 0): a main line, a line of
  // another type and a block holding one more main line.
  InitTypebuf();
  TOblBufer frg(ScratchLayerNumber);
  NewLin(&frg, TPColor{}, 1, 0, 0, 0, LIN{5, 0, 5, -10});
  NewLin(&frg, TPColor{}, 2, 0, 0, 0, LIN{0, 0, 1, 1});
  TBlock* blk = NewBlock(&frg, "B", false);
  NewLin(blk->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{5, -10, 9, -10});
  FragmentInsertionPoint() = {5, 0};
  const std::string file = FreshFolder("groove") + "paz.frw";
  TRWFiles::WriteFrgToFile(&frg, file);

  TParamPaz saved = TekParamPaz;
  TekParamPaz = TParamPaz{};
  TekParamPaz.DrawFrgPaz = true;
  TekParamPaz.ImjFrg = file;
  TPazPanel pz;
  pz.Param.Speredi = false;
  KonturPaz(nullptr, pz);
  TekParamPaz = saved;
  // Shifted by the base point, then turned by pi/2: (0, 0)-(0, -10) and
  // (0, -10)-(4, -10) become (0, 0)-(10, 0) and (10, 0)-(10, 4).
  ASSERT_EQ(pz.OBLFR->Count(), 2);
  EXPECT_TRUE(SameLine(static_cast<TLin*>(pz.OBLFR->Items(0))->Tli, LIN{0, 0, 10, 0}) ||
              SameLine(static_cast<TLin*>(pz.OBLFR->Items(1))->Tli, LIN{0, 0, 10, 0}));
  Pnt lo, hi;
  pz.OBLFR->GabaritM(lo, hi);
  EXPECT_NEAR(lo.xp, 0, 1e-9);
  EXPECT_NEAR(hi.xp, 10, 1e-9);
  EXPECT_NEAR(hi.yp, 4, 1e-9);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
}

TEST_F(PanelRecords, SheetReadAndSavedKeepsThePanelOutline) {
  TPanelBytes p;
  p.Tip = 5; // a horizontal door without a name
  p.LinesLayer = 2;
  TBytes r;
  r.Rec(21, 44, true).D(1).D(2).D(3).D(4).I32(0).I32(1).I32(1).Rec(200, 0, true);
  r.Append(p.Build(81).B);
  auto doc = NewOknObl();
  TMemoryStream in(SheetWith(r));
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get())) << Gpr().TekSoobsh;
  TOblBufer* l = doc->Items(1)->Items(1);
  ASSERT_EQ(l->Count(), 1);
  auto* panel = static_cast<TBlockM*>(l->Items(0));
  EXPECT_EQ(panel->Tip, 2);
  EXPECT_EQ(panel->imjpaneli, "Дверь горизонтальная");

  TMemoryStream out;
  TRWFiles::WriteOblToStream(doc.get(), out, false);
  auto back = NewOknObl();
  TMemoryStream in2(out.Bytes());
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in2, back.get())) << Gpr().TekSoobsh;
  TOblBufer* bl = back->Items(1)->Items(1);
  ASSERT_EQ(bl->Count(), 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(bl->Items(i)->nom, KindLin);
  // A horizontal panel is saved as its front view: the strip 720 x 16.
  Pnt lo, hi;
  bl->GabaritM(lo, hi);
  EXPECT_NEAR(lo.xp, 0, 1e-9);
  EXPECT_NEAR(lo.yp, 0, 1e-9);
  EXPECT_NEAR(hi.xp, 720, 1e-9);
  EXPECT_NEAR(hi.yp, 16, 1e-9);
}

TEST_F(PanelRecords, BentPanelSizesFollowItsProfileLength) {
  // Half the profile's length less the layers' thicknesses, by Z; the
  // pairs always swapped.
  TBlockM bent(7, TPColor{});
  bent.Z = 300;
  bent.ParamM.AddNew("Фанера", "", 1, 0, 10);
  bent.ParamM.AddNew("Шпон", "", 1, 0, 6);
  for (auto [x1, y1, x2, y2] : {std::array<double, 4>{0, 0, 600, 0},
                                {600, 0, 600, 400},
                                {600, 400, 0, 400},
                                std::array<double, 4>{0, 400, 0, 0}})
    NewLin(bent.WorkObl0.get(), TPColor{}, 1, 0, 0, 0, LIN{x1, y1, x2, y2});
  double h, w;
  bent.Dai_HW(h, w);
  EXPECT_DOUBLE_EQ(h, 300);
  EXPECT_DOUBLE_EQ(w, 984);
  double g1, g2, s, dl, d1, d2, d3;
  TMasDl MR;
  bent.Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  EXPECT_DOUBLE_EQ(g1, 300);
  EXPECT_DOUBLE_EQ(g2, 984);
  EXPECT_DOUBLE_EQ(s, 300 * 984);
}

TEST_F(PanelRecords, PositionEntriesKeepTheParameterKinds) {
  // Kinds that do not match the parameters: the values are taken, the
  // kinds kept, and the reset of an empty position text still works.
  TPanelBytes p;
  p.Positions = {{0, {7, 3, "A"}}, {1, {2, 0, "W"}}, {2, {1, 9, ""}}, {3, {2, 4, ""}}};
  TOblBufer list(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(p.Build(81), list, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(list.Count(), 1);
  auto* b = static_cast<TBlockM*>(list.Items(0));
  EXPECT_EQ(b->DopParamPanel[0].tip, 1);
  EXPECT_EQ(b->DopParamPanel[0].znar, 3);
  EXPECT_EQ(b->DopParamPanel[2].tip, 2);
  EXPECT_EQ(b->GetPozicij(), "");
  EXPECT_EQ(b->DopParamPanel[3].tip, 1);
  EXPECT_EQ(b->GetCountVidim(), -1);

  // The same for an assembly.
  TBytes a;
  a.Rec(30, 0, true).I32(1).S("Тумба", 255).S("", 255).D(0).D(0).I32(1);
  for (int i = 0; i < 8; ++i)
    a.D(0);
  a.I32(3).I32(2).D(0).S("", 40).I32(2).D(0).S("", 40).I32(1).D(5).S("", 40);
  TOblBufer l2(ScratchLayerNumber);
  ASSERT_TRUE(ReadHeadless(a, l2, 81)) << Gpr().TekSoobsh;
  ASSERT_EQ(l2.Count(), 1);
  EXPECT_EQ(static_cast<TSborkaM*>(l2.Items(0))->GetCountVidim(), -1);
}

std::vector<uint8_t> Written(TOblOkn& doc) {
  TMemoryStream out;
  TRWFiles::WriteOblToStream(&doc, out, true);
  return out.Bytes();
}

// Sheets without a furniture record skip the fastener pass after the read;
// they read as they do with it.
TEST_F(PanelRecords, ASheetWithoutFurnitureReadsAsWithTheFastenerPass) {
  TBytes lines;
  lines.Rec(1, 51, true).LineBody(1, 10, 20, 310, 20);
  lines.Rec(1, 51, true).LineBody(2, 310, 20, 310, 220);
  TBytes block;
  block.Rec(115, 2, true).S("Рамка", 255);
  block.Rec(1, 51, true).LineBody(1, 0, 0, 50, 0);
  block.Rec(1, 51, true).LineBody(1, 50, 0, 50, 40);
  block.Append(lines.B);
  const struct {
    const char* Name;
    std::vector<uint8_t> Sheet;
    int32_t Elements;
  } cases[] = {{"lines", SheetWith(lines), 2}, {"a block of lines and lines", SheetWith(block), 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto fast = NewOknObl();
    TMemoryStream in(c.Sheet);
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, fast.get())) << Gpr().TekSoobsh;
    EXPECT_EQ(fast->Items(1)->Items(1)->Count(), c.Elements);
    auto full = NewOknObl();
    TMemoryStream again(c.Sheet);
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(again, full.get()));
    int32_t counter = 0;
    NumerISoberiKrepeg(*full, counter, true, 81);
    EXPECT_EQ(Written(*fast), Written(*full));
  }
}

// Panels met only inside a block still make the read number them: two
// panels of one number inside a block come out with two numbers.
TEST_F(PanelRecords, PanelsInsideABlockOfASheetAreNumbered) {
  TPanelBytes p;
  p.Nom = 4;
  p.Fasteners.push_back(Fastener(3, 8, 1, "Стяжка (8мм)", 8, 30, true));
  TBytes r;
  r.Rec(115, 2, true).S("Корпус", 255);
  r.Append(p.Build(81).B);
  r.Append(p.Build(81).B);
  auto doc = NewOknObl();
  TMemoryStream in(SheetWith(r));
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get())) << Gpr().TekSoobsh;
  TOblBufer* l = doc->Items(1)->Items(1);
  ASSERT_EQ(l->Count(), 1);
  TOblBufer* inner = l->Items(0)->InnerLayer();
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->Count(), 2);
  auto* a = static_cast<TBlockM*>(inner->Items(0));
  auto* b = static_cast<TBlockM*>(inner->Items(1));
  EXPECT_EQ(a->NomerPanel, 4);
  EXPECT_EQ(b->NomerPanel, 5);
}

} // namespace
} // namespace orv::test
