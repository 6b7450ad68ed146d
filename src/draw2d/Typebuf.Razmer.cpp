/*
 * Draws, picks and transforms dimensions, and rebuilds their inscriptions after a move or a
 * mirroring. Affin and Summet pack their arguments into a TRazmerTransform and hand it to
 * PreobrRazmer, which transforms the leading members one by one into a new shell. TakeMember
 * passes the geometry of each new member to the dimension builders through the shared NajdPrm and
 * TochkiPrm, and the builders then add the inscription. Because that state and TekStructur are
 * global, the order of steps in PreobrRazmer matters, and guards restore the settings that the
 * rebuild may change.
 */
#include "draw2d/Typebuf.Razmer.h"

#include <optional>

#include "base/Localization.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

bool Inside(const Pnt& p, const Pnt& lo, const Pnt& hi) {
  return lo.xp <= p.xp && p.xp <= hi.xp && lo.yp <= p.yp && p.yp <= hi.yp;
}

// The dimension drawing parameters, put back when the scope ends.
class TParRazRisGuard {
public:
  // FPar is declared ahead of the saved values and so is bound first; the other initialisers read
  // through it.
  TParRazRisGuard()
      : FPar(Gpr().ParRazRis), FSposobDop(FPar.SposobDop), FTipStrel(FPar.TipStrel), FRazmStrel(FPar.RazmStrel),
        FVysTxt(FPar.VysTxt), FNaklSim(FPar.NaklSim) {}
  ~TParRazRisGuard() {
    FPar.SposobDop = FSposobDop;
    FPar.TipStrel = FTipStrel;
    FPar.RazmStrel = FRazmStrel;
    FPar.VysTxt = FVysTxt;
    FPar.NaklSim = FNaklSim;
  }
  TParRazRisGuard(const TParRazRisGuard&) = delete;
  TParRazRisGuard& operator=(const TParRazRisGuard&) = delete;

private:
  TParRazRis& FPar;
  uint8_t FSposobDop, FTipStrel;
  double FRazmStrel, FVysTxt;
  int16_t FNaklSim;
};

// A diametral dimension with podtip 1 is laid out like a radial one, circle first and then the
// line, so it shares that handling throughout.
bool RadialKind(const TRazmer& R) {
  return R.tiprazm == 3 || R.tiprazm == 4 || (R.tiprazm == 5 && R.podtip == 1);
}

// Member i as a segment; false when there is no such member or it is not
// a segment.
bool MemberSegment(const TOblBufer& inner, int32_t i, const TElement*& e, LIN& seg) {
  if (i < 0 || i >= inner.Count()) return false;
  e = inner.Items(i);
  if (e->nom != KindLin) return false;
  Primitiv g;
  e->DaiGeom(g);
  seg = g.L;
  return true;
}

} // namespace

// ---- TRazmer ----

TRazmer::TRazmer(const TPColor& Col) : TStructurs(KindRazmer, Col) {}

// Carries the attributes over but no members; PreobrRazmer fills the inner layer afterwards.
std::unique_ptr<TStructurs> TRazmer::NewShell() const {
  auto s = std::make_unique<TRazmer>(ColorEl);
  s->gde_nadp = gde_nadp, s->tiprazm = tiprazm, s->atrrazm = atrrazm, s->podtip = podtip;
  s->strmm = strmm, s->paral = paral, s->pdop = pdop, s->nzw = nzw, s->KakWrKw = KakWrKw;
  s->Kw = Kw, s->Zna = Zna, s->vd = vd, s->nd = nd;
  s->txtdo = txtdo, s->txtpo = txtpo, s->txtpod = txtpod;
  return s;
}

std::string TRazmer::FullImjRz() const {
  static const char* const kinds[] = {"линейный", "угловой", "радиальный", "радиальный с изл.", "диаметральный"};
  static const char* const subkinds[] = {"с обр.", "цепной", "с общ.разм.лин.", "от общ.базы"};
  if (tiprazm < 1 || tiprazm > 5) return {};
  std::string s = TranslateStr(kinds[tiprazm - 1]);
  if (podtip >= 1 && podtip <= 4) s += " " + TranslateStr(subkinds[podtip - 1]);
  return s;
}

bool TRazmer::NewTL_Color(int32_t tl, const TPColor& Cl) {
  return NewTL_ColorTexts(tl, Cl);
}

void TRazmer::Draw() {
  if (TmpNotWidim) return;
  // The dimension draws with its own arrow size, not with the one currently set.
  TGprGuard<double> arrows(Gpr().ParRazRis.RazmStrel, strmm);
  TStructurs::Draw();
}

int32_t TRazmer::LeadingMembers() const {
  int32_t n = 0;
  while (n < Structur->Count() && Structur->Items(n)->nom != KindText)
    ++n;
  return n;
}

bool TRazmer::HasKindMembers() const {
  // Each minimum is one more than the highest index the rebuild cannot do without: 4 gives 5 for
  // linear and angular, 1 gives 2 for the radial layout, 2 gives 3 for other diametral ones. An
  // unknown kind passes and later gets no inscription.
  const int32_t n = LeadingMembers();
  switch (tiprazm) {
  case 1:
  case 2: return n >= 5;
  case 3:
  case 4: return n >= 2;
  case 5: return n >= (podtip == 1 ? 2 : 3);
  default: return true;
  }
}

void TRazmer::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  // In these modes the dimension is picked by its characteristic points, not by its whole outline.
  // An angular dimension, or one whose member is absent or no segment, falls through to
  // InoknoBase.
  if (peres == 2 || peres == 4 || peres == 5) {
    const TOblBufer& inner = *Structur;
    const TElement* e = nullptr;
    LIN s0, s1;
    if (tiprazm == 1) {
      const bool first = MemberSegment(inner, 0, e, s0);
      // With podtip 1 the second line is not looked up and s1 stays unset, which is why the next
      // test checks podtip again before reading it.
      const bool second = podtip == 1 || MemberSegment(inner, 1, e, s1);
      if (first && second) {
        us = Inside(s0.pl1(), p1, p2) || (podtip != 1 && Inside(s1.pl1(), p1, p2));
        return;
      }
    } else if (RadialKind(*this)) {
      if (MemberSegment(inner, 1, e, s1)) {
        // Here e is member 1. Its start counts if tipns is set, otherwise its end if tipks is set;
        // with neither the dimension is not picked.
        if (e->tipns != 0)
          us = Inside(s1.pl1(), p1, p2);
        else if (e->tipks != 0)
          us = Inside(s1.pl2(), p1, p2);
        else
          us = false;
        return;
      }
    } else if (tiprazm == 5) {
      if (MemberSegment(inner, 0, e, s0)) {
        us = Inside(s0.pl1(), p1, p2) && Inside(s0.pl2(), p1, p2);
        return;
      }
    }
  }
  InoknoBase(p1, p2, peres, us);
}

void TRazmer::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  if (!ris) {
    AffinPreview(fi, dx, dy, ms, tpov);
    return;
  }
  TParRazRisGuard keep;
  TRazmerTransform t;
  t.Mode = 1, t.fi = fi, t.dx = dx, t.dy = dy, t.ms = ms, t.tpov = tpov;
  PreobrRazmer(gde, this, t);
}

void TRazmer::Summet(bool gde, const LIN& l, bool ris) {
  (void)ris;
  TParRazRisGuard keep;
  TRazmerTransform t;
  t.Mode = 2, t.l = l;
  PreobrRazmer(gde, this, t);
}

void TRazmer::WriteHead(TOvStreamWrapper& Stream) {
  WriteRazmerRec(Stream, *this);
}

void SetParamRazmer(TRazmer* R, uint8_t tiprazm, uint8_t atrrazm, bool pdop, int8_t nzw, uint8_t KakWrKw,
                    const std::string& Kw, double Zna, double vd, double nd, const std::string& txtdo,
                    const std::string& txtpo, const std::string& txtpod) {
  if (!R) return;
  R->tiprazm = tiprazm, R->atrrazm = atrrazm, R->pdop = pdop, R->nzw = nzw, R->KakWrKw = KakWrKw;
  R->Kw = Kw, R->Zna = Zna, R->vd = vd, R->nd = nd;
  R->txtdo = txtdo, R->txtpo = txtpo, R->txtpod = txtpod;
  // Takes a snapshot: a later change of RazmStrel alone does not alter this dimension, since Draw
  // uses strmm.
  R->strmm = Gpr().ParRazRis.RazmStrel;
  R->paral = false;
}

// ---- the rebuild ----

namespace {

void TransformPnt(Pnt& p, const TRazmerTransform& t) {
  if (t.Mode == 2)
    SummetPnt(p, t.l);
  else
    AffinPnt(p, t.tpov, t.fi, t.dx, t.dy, t.ms);
}

// Mirrored about x = 0, a text from 2 to 6 would run from -2 to -6; swapping the ends makes it run
// from -6 to -2.
void TransformText(StrTxtNew& tt, const TRazmerTransform& t) {
  TransformPnt(tt.tp, t);
  TransformPnt(tt.tk, t);
  // A mirrored text still reads forward.
  if (t.Mode == 2) std::swap(tt.tp, tt.tk);
}

// What the member just made tells the builders; true when it is to be
// deleted again.
bool TakeMember(const TRazmer& R, int32_t i, const TElement& N, int32_t indexN, uint8_t placement) {
  // The geometry is read from the new member, so the builders receive coordinates that are already
  // transformed.
  TGprDat& g = Gpr();
  Primitiv geom;
  N.DaiGeom(geom);
  if (N.nom == KindDug) {
    g.NajdPrm[3].D = geom.D;
    return false;
  }
  if (N.nom != KindLin) return false;
  const LIN& s = geom.L;
  Primitiv& second = g.NajdPrm[1];
  Primitiv& third = g.NajdPrm[2];
  if (R.tiprazm == 1 || R.tiprazm == 2) {
    if (R.tiprazm == 1 && i == 2) second.L = s;
    if (i == 3) {
      second.pl = s.pl1();
      if (R.tiprazm == 2) third.L = s;
      g.TochkiPrm[5] = s.pl2();
      // With placement 3 the transformed line stays in the copy; otherwise only its ends are kept
      // for the builder and the line goes.
      return placement != 3;
    }
    if (i == 4) {
      g.TochkiPrm[6] = s.pl2();
      return true;
    }
  } else if (RadialKind(R)) {
    if (i == 0) {
      g.NajdPrm[3].O = OKR{s.xl1, s.yl1, s.xl2};
    } else if (i == 1) {
      second.L = s;
      second.pl = s.pl1();
      // The position in the new layer, not i, since a refused member shifts those after it.
      second.adres = indexN;
    } else if (placement == 2) {
      // Each member past the dimension line overwrites these points, so the last one counts;
      // PreobrRazmer removes that one after its loop.
      g.TochkiPrm[5] = s.pl1();
      g.TochkiPrm[6] = s.pl2();
    }
  } else if (R.tiprazm == 5) {
    if (i == 0) {
      second.L = s;
      second.adres = 0;
    } else if (i == 1) {
      second.pl = s.pl1();
      third.L = s;
      third.npr = 1;
      g.TochkiPrm[5] = s.pl2();
      return placement != 3;
    } else if (i == 2) {
      g.TochkiPrm[6] = s.pl2();
      return true;
    }
  }
  return false;
}

} // namespace

void PreobrRazmer(bool gde, TRazmer* R, const TRazmerTransform& transform) {
  if (!R) return;
  if (R->gde_nadp < 0 || R->gde_nadp > 255) throw ERangeError();
  const uint8_t placement = static_cast<uint8_t>(R->gde_nadp);
  if (!R->HasKindMembers()) {
    // Without the members the rebuild relies on, a plain structure copy.
    if (transform.Mode == 2)
      R->SummetTo(gde, transform.l, true);
    else
      R->AffinCopy(gde, transform.fi, transform.dx, transform.dy, transform.ms, transform.tpov, true);
    return;
  }
  TGprDat& g = Gpr();
  std::optional<TGprGuard<bool>> closed;
  // The optional stays empty when there is no undo list. The flag goes down before AddShell, so it
  // covers the shell as well as its members.
  if (TOtkat* undo = GetTekOtkat()) closed.emplace(undo->es, false);
  g.TipRazm = R->tiprazm;
  g.PdopRazm = R->pdop ? 1 : 0;
  g.PodtipRazm = R->podtip;

  TStructurs* c = R->AddShell(gde ? R->AdresObl : g.TekStructur);
  if (!c) return;
  // From here on TekStructur is the inner layer of the copy, so members transformed with gde false
  // land there. It must follow AddShell, whose target may be the old TekStructur.
  TGprGuard<TOblBufer*> list(g.TekStructur, c->Structur.get());
  TOblBufer& into = *c->Structur;
  const int32_t n = R->LeadingMembers();
  for (int32_t i = 0; i < n; ++i) {
    TElement* m = R->Structur->Items(i);
    const int32_t before = into.Count();
    if (transform.Mode == 2)
      m->Summet(false, transform.l, true);
    else
      m->Affin(false, transform.fi, transform.dx, transform.dy, transform.ms, transform.tpov, true);
    // A member the constructor refused tells nothing.
    if (into.Count() == before) continue;
    const int32_t indexN = into.Count() - 1;
    // Deleting at once keeps the new member last. In a linear dimension with placement 1, member 3
    // arrives at index 3 and is deleted, then member 4 arrives at index 3 too, leaving members 0
    // to 2.
    if (TakeMember(*R, i, *into.Items(indexN), indexN, placement)) into.Delete(indexN);
  }
  if (RadialKind(*R) && placement == 2 && into.Count() > 0) into.Delete(into.Count() - 1);

  // The texts come from R, so they still have the old position and are transformed here, before a
  // builder uses them. The second text is optional.
  DimServices2D().LoadRazmerTexts(R);
  TransformText(g.NajdPrm[4].tt, transform);
  if (!g.NajdPrm[5].tt.txt.empty()) TransformText(g.NajdPrm[5].tt, transform);

  switch (R->tiprazm) {
  case 1: DimServices2D().LineRazmerNadp(placement); break;
  case 2: DimServices2D().UglRazmerNadp(placement); break;
  case 3:
  case 4: DimServices2D().RadRazmerNadp(placement, 2); break;
  case 5: DimServices2D().RadRazmerNadp(placement, R->podtip == 1 ? 2 : 1); break;
  default: break;
  }
}

} // namespace orv
