/*
 * Adapts the paper-sized parts of a list of elements to the current scale TekMstb, given another
 * scale Mstb. RescaleList walks the list, scales texts and images by k, sends dimensions and
 * TSpecznak elements to their rebuilders, and goes into blocks with the same factors. A dimension
 * is rebuilt by reading its old lines into the working state, scaling offsets by r about fixed
 * points, clearing or cutting its list and running the ordinary builders on it. Since those
 * builders write global state, a TBuilderStateGuard encloses the work and puts it back.
 */
#include "dimensions/RazmerRescale.h"

#include <cmath>
#include <string>

#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Rebuild.h"
#include "doc2d/Child2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// Both scales end up as divisors in k and r, so zero, negative and infinite values have to be
// stopped here.
bool UsableScale(double m) {
  return std::isfinite(m) && m > 0;
}

TLin* LineAt(TOblBufer& l, int32_t i) {
  if (i < 0 || i >= l.Count()) return nullptr;
  TElement* e = l.Items(i);
  return e->nom == KindLin ? static_cast<TLin*>(e) : nullptr;
}

Pnt Scaled(const Pnt& a, const Pnt& b, double k) {
  return {a.xp + (b.xp - a.xp) * k, a.yp + (b.yp - a.yp) * k};
}

// Its length and end for the height it has at the current scale.
void RefreshTextEnd(StrTxtNew& t) {
  t.dlina = GetTextLength(t.naksim, t.txt, t.sug, t.hsim);
  t.tk = PntPoUglu(t.tp, t.nakstr, t.dlina);
}

void RescaleText(TText& t, double k) {
  if (RescaleTextHeight2D()) t.Tte.hsim *= k;
  RefreshTextEnd(t.Tte);
}

// Everything the dimension builders write besides the elements they make,
// put back at the end of the scope.
class TBuilderStateGuard {
public:
  TBuilderStateGuard()
      : FState(RazmerState()), FRecords(Gpr().NajdPrm), FPoints(Gpr().TochkiPrm), FColor(Gpr().ColorRazm),
        FKind(Gpr().TipRazm), FSubKind(Gpr().PodtipRazm), FFramed(Gpr().PdopRazm), FKeep(KeepValue()),
        FList(Gpr().TekStructur), FThin(Gpr().TablColor[2]) {}
  // Guards nest: RescaleElemsMstb holds one while a rebuilt dimension makes its own, and they
  // unwind in reverse. FSettings is destroyed after this body has run.
  ~TBuilderStateGuard() {
    TGprDat& g = Gpr();
    RazmerState() = FState;
    g.NajdPrm = FRecords;
    g.TochkiPrm = FPoints;
    g.ColorRazm = FColor;
    g.TipRazm = FKind, g.PodtipRazm = FSubKind, g.PdopRazm = FFramed;
    KeepValue() = FKeep;
    g.TekStructur = FList;
    g.TablColor[2] = FThin;
  }
  TBuilderStateGuard(const TBuilderStateGuard&) = delete;
  TBuilderStateGuard& operator=(const TBuilderStateGuard&) = delete;

private:
  TRazmerState FState;
  std::array<Primitiv, 7> FRecords;
  TRangeArray<Pnt, 0, 10> FPoints;
  TPColor FColor;
  uint8_t FKind, FSubKind, FFramed;
  bool FKeep;
  TOblBufer* FList;
  TPColor FThin;
  TRazmerSettingsGuard FSettings;
};

// The title block: lines and text starts scaled by r about A.
void RescaleStamp(TBlock& block, double r) {
  TOblBufer& inner = *block.Structur;
  const TLin* first = nullptr;
  for (int32_t i = 0; i < inner.Count() && !first; ++i)
    first = LineAt(inner, i);
  if (!first) return;
  // A copy, because the loop below also moves the line it came from.
  const Pnt A = first->Tli.pl1();
  // A maps to itself: with A (10,10) and r 2, the point (15,10) goes to (20,10).
  auto map = [&A, r](const Pnt& p) { return Pnt{p.xp * r + A.xp * (1 - r), p.yp * r + A.yp * (1 - r)}; };
  for (int32_t i = 0; i < inner.Count(); ++i) {
    TElement* e = inner.Items(i);
    if (e->nom == KindLin) {
      LIN& l = static_cast<TLin*>(e)->Tli;
      l = LIN::Of(map(l.pl1()), map(l.pl2()));
    } else if (e->nom == KindText) {
      StrTxtNew& t = static_cast<TText*>(e)->Tte;
      t.tp = map(t.tp);
      RefreshTextEnd(t);
    } else {
      continue;
    }
    inner.ElementChanged(i);
  }
}

void RescaleList(TOblBufer& List, double Mstb, double k, double r) {
  for (int32_t i = 0; i < List.Count(); ++i) {
    TElement* e = List.Items(i);
    bool changed = true;
    switch (e->nom) {
    case KindText: RescaleText(*static_cast<TText*>(e), k); break;
    case KindBlokTxt: {
      auto* b = static_cast<TBlokTxt*>(e);
      b->step *= k;
      for (int32_t j = 0; j < b->Structur->Count(); ++j)
        if (b->Structur->Items(j)->nom == KindText) RescaleText(*static_cast<TText*>(b->Structur->Items(j)), k);
      break;
    }
    case KindRastr:
    case 24:
      if (auto* p = dynamic_cast<TRastr*>(e)) {
        p->kx *= k;
        p->ky *= k;
        p->RefreshCorners();
      }
      break;
    case KindRazmer: {
      auto* R = dynamic_cast<TRazmer*>(e);
      if (!R) break;
      if (R->tiprazm == 1 && (R->podtip == 0 || R->podtip == 4))
        RescaleLineRazmer(R, Mstb);
      else if (R->tiprazm == 5 && R->podtip == 0 && R->gde_nadp != 0)
        RescaleDiamRazmer(R, Mstb);
      else
        changed = false;
      break;
    }
    case KindSpecznak:
      if (auto* s = dynamic_cast<TSpecznak*>(e); s && TSpecznak::RebuiltForScale(s->nomspc))
        RebuildSpecznak(s, Mstb);
      else
        changed = false;
      break;
    case KindBlockM: {
      auto* M = dynamic_cast<TBlockM*>(e);
      if (!M || M->OblRasklad.Count() == 0) {
        changed = false;
        break;
      }
      for (int32_t j = 0; j < M->OblRasklad.Count(); ++j) {
        TOblBufer* own = M->OblRasklad[j].OB.get();
        // Just the first element of such a list is looked at, and it is rebuilt without the
        // RebuiltForScale test used above.
        if (own && own->Count() > 0)
          if (auto* s = dynamic_cast<TSpecznak*>(own->Items(0))) RebuildSpecznak(s, Mstb);
      }
      M->NewKromka();
      break;
    }
    case KindBlock: {
      auto* B = dynamic_cast<TBlock*>(e);
      if (!B || !B->Structur) {
        changed = false;
      } else if (B->zagolowok == "mebstamp") {
        RescaleStamp(*B, r);
      } else {
        RescaleList(*B->Structur, Mstb, k, r);
      }
      break;
    }
    default: changed = false;
    }
    if (changed) List.ElementChanged(i);
  }
}

} // namespace

void RescaleElemsMstb(TOblBufer* List, double Mstb) {
  TGprDat& g = Gpr();
  if (!List || !UsableScale(Mstb) || !UsableScale(g.TekMstb)) return;
  TBuilderStateGuard state;
  // With TekMstb 20 and Mstb 10, k is 2 and r is 0.5: text heights double while offsets in
  // dimensions halve.
  RescaleList(*List, Mstb, g.TekMstb / Mstb, Mstb / g.TekMstb);
}

void RescaleLineRazmer(TRazmer* Razmer, double Mstb) {
  TGprDat& g = Gpr();
  if (!Razmer || !Razmer->Structur || !UsableScale(Mstb) || !UsableScale(g.TekMstb)) return;
  TOblBufer& inner = *Razmer->Structur;
  const bool shelf = Razmer->gde_nadp == 2, own = Razmer->gde_nadp == 3;
  // The indices follow the order in which BuildLineRazmer and BuildRazmerPolka add lines: both
  // extension lines, the dimension line, then leader and shelf.
  TLin* e1 = LineAt(inner, 0);
  TLin* e2 = LineAt(inner, 1);
  TLin* dl = LineAt(inner, 2);
  TLin* q = LineAt(inner, 3);
  TLin* s = LineAt(inner, 4);
  // Checked before anything is cleared, so a dimension that lacks one of these lines is left
  // untouched.
  if (!e1 || !e2 || !dl || (shelf && (!q || !s))) return;
  const double r = Mstb / g.TekMstb;

  TBuilderStateGuard state;
  TRazmerState& st = RazmerState();
  g.TekStructur = &inner;
  st.NadpNaPolke = shelf;
  st.NadpOtdelno = own;
  g.PdopRazm = Razmer->pdop ? 1 : 0;
  g.PodtipRazm = Razmer->podtip;
  st.RazmParal = Razmer->paral;
  g.TipRazm = Razmer->tiprazm;

  RazmVyn1() = e1->Tli;
  RazmVyn2() = e2->Tli;
  RazmPrim().L = dl->Tli;
  LoadRazmerTexts(Razmer);

  const Pnt P2 = e2->Tli.pl1();
  const Pnt old3 = dl->Tli.pl1();
  RazmPnts()[1] = e1->Tli.pl1();
  RazmPnts()[2] = P2;
  // The measured points stay and the distance of the dimension line scales: P2 (0,0), old3 (0,10)
  // and r 0.5 give (0,5) and a delta of (0,-5).
  RazmPnts()[3] = Scaled(P2, old3, r);
  const Pnt delta = RazmPnts()[3] - old3;
  if (shelf) {
    const Pnt Q0 = q->Tli.pl1(), Q1 = q->Tli.pl2();
    // The leader is scaled about its old start and then follows the dimension line by delta: Q0
    // (20,10) and Q1 (30,20) with the numbers above give (25,15), then (25,10).
    RazmPnts()[5] = Scaled(Q0, Q1, r) + delta;
    // The end gives just the side of the shelf, since BuildRazmerPolka takes the length from the
    // text widths; a distance of 1 is enough.
    RazmPnts()[6] = PntPoUglu(RazmPnts()[5], UglPnt(s->Tli.pl1(), s->Tli.pl2()), 1);
  } else if (own) {
    // ShirTexta is taken off the scaled length: a line of 40 with r 0.5 and a width of 12 puts the
    // point 8 from its start.
    if (q)
      RazmPnts()[5] = PntPoUglu(q->Tli.pl1(), UglPnt(q->Tli.pl1(), q->Tli.pl2()),
                                RasstPnt(q->Tli.pl1(), q->Tli.pl2()) * r - st.ShirTexta);
    else
      RazmPnts()[5] = RazmTxt1().tt.tp;
  }
  const uint16_t ext1 = e1->tipl, ext2 = e2->tipl;
  g.ColorRazm = dl->ColorEl;
  // The old elements go here, so points, types, colour and texts have to be copied out before
  // this.
  inner.AllClear();

  BuildLineRazmer(true, g.PodtipRazm, static_cast<uint8_t>(ext1), static_cast<uint8_t>(ext2));
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  if (shelf)
    BuildRazmerPolka(1, false, true);
  else if (own)
    PlaceRazmerTextAt(true);
  else
    RazmerTextsOnLine(RazmPrim().L);
}

void RescaleDiamRazmer(TRazmer* Razmer, double Mstb) {
  TGprDat& g = Gpr();
  if (!Razmer || !Razmer->Structur || !UsableScale(Mstb) || !UsableScale(g.TekMstb)) return;
  TOblBufer& inner = *Razmer->Structur;
  const bool shelf = Razmer->gde_nadp == 2;
  TLin* diameter = LineAt(inner, 0);
  // A shelf puts one more element between the diameter and the line under the text.
  const int32_t under = shelf ? 2 : 1;
  TLin* line = LineAt(inner, under);
  if (!diameter || !line) return;
  const double r = Mstb / g.TekMstb;

  TBuilderStateGuard state;
  TRazmerState& st = RazmerState();
  g.TekStructur = &inner;
  g.PdopRazm = Razmer->pdop ? 1 : 0;
  g.TipRazm = Razmer->tiprazm;
  g.PodtipRazm = Razmer->podtip;
  st.NadpNaPolke = shelf;
  st.NadpOtdelno = Razmer->gde_nadp == 3;
  RazmPrim().L = diameter->Tli;
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
  LoadRazmerTexts(Razmer);

  const Pnt Q0 = line->Tli.pl1();
  line->Tli.SetPl2(Scaled(Q0, line->Tli.pl2(), r));
  inner.ElementChanged(under);
  // What follows the line goes, taken from the end so that the lower indices stay valid; the texts
  // were loaded first and are added anew below.
  while (inner.Count() > under + 1)
    inner.Extract(inner.Count() - 1);
  if (!g.NeRisovat)
    for (int32_t i = 0; i < inner.Count(); ++i)
      inner.Items(i)->Draw();

  const Pnt F = ProekPntLin(line->Tli, RazmTxt1().tt.tp);
  // The text keeps its relative place: a foot 30 from Q0 becomes 15 with r 0.5, and the line to
  // that point carries the texts.
  LIN text = LIN::Of(Q0, Scaled(Q0, F, r));
  RazmerTextAngle(text, steep);
  RazmerTextsOnLine(text);
}

} // namespace orv
