// The stretch of linear and diametral dimensions: their defining points
// are moved and the dimension is built again by the dimension builders.
#include <cmath>
#include <numbers>

#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Stretch.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// Two angles just either side of zero, say 0.001 and 2π - 0.001, differ by almost a full turn;
// taking the smaller of diff and 2π - diff gives 0.002, so such rays still count as one direction.
bool SameDirection(const Pnt& a, const Pnt& b, const Pnt& c, const Pnt& d) {
  double diff = std::fabs(UglPnt(a, b) - UglPnt(c, d));
  diff = std::min(diff, 2 * std::numbers::pi - diff);
  return diff < Gpr().EpsRawn;
}

Pnt Along(const Pnt& from, const Pnt& towards, double dist) {
  return PntPoUglu(from, UglPnt(from, towards), dist);
}

// The caller has to know that entry i exists and is a line: DaiGeom fills a local Primitiv, and
// its L part is returned by value without a check of the kind.
LIN LineOf(const TOblBufer* list, int32_t i) {
  Primitiv g;
  list->Items(i)->DaiGeom(g);
  return g.L;
}

// Entries 1 to 3 of TochkiPrm (the stretch window among them) come back
// whatever happens.
class TPointsSave {
public:
  // The dimension builders take their points from the same entries that hold the stretch window.
  // The object therefore has to exist before entry 1 is overwritten; the other entries the
  // builders are given are not saved here.
  TPointsSave() {
    for (int i = 1; i <= 3; ++i)
      FSaved[i - 1] = Gpr().TochkiPrm[i];
  }
  ~TPointsSave() {
    for (int i = 1; i <= 3; ++i)
      Gpr().TochkiPrm[i] = FSaved[i - 1];
  }
  TPointsSave(const TPointsSave&) = delete;
  TPointsSave& operator=(const TPointsSave&) = delete;

private:
  Pnt FSaved[3];
};

// The inscription from the attributes and the value; the text height and
// the working text width follow it.
double MakeInscription(const TRazmer& R, double Zna) {
  // The inscription goes into NajdPrm[4] before the height is copied from it and the width is
  // asked for. VysTxt is a shared drawing parameter and is overwritten here, which is why the
  // TRazmer slots hold a TParRazRisSave around the whole stretch.
  TGprDat& g = Gpr();
  IDimServices2D& dim = DimServices2D();
  g.NajdPrm[4].tt.txt =
      dim.MakeRazmerText(R.tiprazm, R.Kw, R.atrrazm, R.txtpod, R.txtpo, R.txtdo, R.pdop, R.nzw, R.nd, R.vd, Zna);
  g.ParRazRis.VysTxt = g.NajdPrm[4].tt.hsim;
  return dim.RazmerTextWidth();
}

} // namespace

// Finds where the dimension line meets the second extension line (D0) after one side has moved. D1
// is its end on the first extension line, and L1 and L2 are the lengths the extension lines had.
// The callers hand on S1, S2 and D0 to the builder; T1 and T2 serve to work D0 out.
void UdlinWynosn(bool movedE1, double L1, double L2, const Pnt& S1, Pnt& T1, const Pnt& S2, Pnt& T2, Pnt& D0,
                 const Pnt& D1) {
  const LIN e1 = LIN::Of(S1, T1), e2 = LIN::Of(S2, T2);
  if (movedE1 && L1 > L2) {
    // D0 may stay if its foot on the first extension line is on the drawn side of S1 and far
    // enough out. With L1 = 30 and L2 = 20, a foot 25 from S1 keeps D0; a foot at 15 puts T1 at 20
    // from S1 and D0 at the foot of T1 on the second line.
    const Pnt F = ProekPntLin(e1, D0);
    if (SameDirection(S1, F, S1, T1) && RasstPnt(S1, F) >= L2) return;
    T1 = Along(S1, T1, L2);
    D0 = ProekPntLin(e2, T1);
  } else if (movedE1) {
    // Here the first line is the shorter or equal one, so its end D1 leads: D0 becomes the foot of
    // D1 on the second line, unless that foot is nearer to S2 than L1 or behind it. Then D0 is set
    // at L1 from S2.
    const Pnt H = ProekPntLin(e2, D1);
    if (SameDirection(S2, H, S2, D0) && RasstPnt(S2, H) >= L1) {
      D0 = H;
      return;
    }
    T2 = Along(S2, T2, L1);
    D0 = T2;
  } else if (L2 > L1) {
    const Pnt F = ProekPntLin(e2, D1);
    if (SameDirection(S2, F, S2, T2) && RasstPnt(S2, F) >= L1) {
      D0 = F;
      return;
    }
    T2 = Along(S2, T2, L1);
    D0 = T2;
  } else {
    const Pnt F = ProekPntLin(e1, D0);
    if (SameDirection(S1, F, S1, D1) && RasstPnt(S1, F) >= L2) return;
    T1 = Along(S1, T1, L1);
    D0 = ProekPntLin(e2, T1);
  }
}

void LinRNRazmer(TRazmer& R, bool gde, double dx, double dy, double& Zna) {
  // With gde the pieces go into the list TekStructur points to; without it they are drawn as a
  // preview. Zna is both input and output: a nonzero value is replaced by the newly measured one
  // when building, while zero stays zero and a preview changes nothing.
  TGprDat& g = Gpr();
  IDimServices2D& dim = DimServices2D();
  g.TipRazm = R.tiprazm, g.PdopRazm = R.pdop ? 1 : 0, g.PodtipRazm = R.podtip;
  int32_t placement = R.gde_nadp;
  const LIN E1 = LineOf(R.Structur.get(), 0), E2 = LineOf(R.Structur.get(), 1), D = LineOf(R.Structur.get(), 2);
  Pnt S1 = E1.pl1(), T1 = E1.pl2(), S2 = E2.pl1(), T2 = E2.pl2(), D0 = D.pl1(), D1 = D.pl2();
  const double L1 = RasstPnt(S1, T1) - 2, L2 = RasstPnt(S2, T2) - 2;
  // The window test has to come before the points are stored below, since that overwrites entries
  // 1 and 2, where PntVRamke finds the window.
  const bool in1 = PntVRamke(S1.xp, S1.yp), in2 = PntVRamke(S2.xp, S2.yp);
  const Pnt v{dx, dy};
  // Each extension line goes as a whole with its defining point and takes along the end of the
  // dimension line that lies on it: D1 with the first, D0 with the second. With both points
  // inside, the whole dimension is shifted.
  if (in1) S1 = S1 + v, T1 = T1 + v, D1 = D1 + v;
  if (in2) S2 = S2 + v, T2 = T2 + v, D0 = D0 + v;
  // If both sides moved or neither did, their relation is unchanged and D0 is still right. It
  // needs a new place when exactly one side moved.
  if (!R.paral && in1 != in2) UdlinWynosn(in1, L1, L2, S1, T1, S2, T2, D0, D1);

  TPointsSave saved;
  g.TochkiPrm[1] = S1, g.TochkiPrm[2] = S2, g.TochkiPrm[3] = D0;
  dim.LoadRazmerTexts(&R);
  dim.BuildLineRazmer(gde, R.podtip, 2, 2);
  // The line as built is kept in NajdPrm[2], because the steps below may replace NajdPrm[1].L with
  // a longer line or with the stretch under the text.
  g.NajdPrm[2].L = g.NajdPrm[1].L;
  if (gde && Zna != 0) Zna = g.NajdPrm[1].MIN;
  const double width = MakeInscription(R, Zna);

  if (R.podtip == 3 && placement != 2) {
    const LIN L = g.NajdPrm[1].L;
    // The line is prolonged past its first end to make room for the text. With pl2 at x = 0, pl1
    // at x = 50, TekMstb = 2 and width = 12, it then runs from 0 to 50 + 3 + 12 = 65.
    g.NajdPrm[1].L = LIN::Of(L.pl2(), PntPoUglu(L.pl1(), UglPnt(L.pl2(), L.pl1()), 6 / g.TekMstb + width));
  }
  if (placement == 3 && R.Structur->Count() > 3 && R.Structur->Items(3)->nom == KindLin) {
    const LIN ext = LineOf(R.Structur.get(), 3);
    const LIN ND = g.NajdPrm[1].L;
    const double len = RasstPnt(ext.pl1(), ext.pl2());
    // The old extension shows by its far point on which side the text stood. E is the end of the
    // new line on that side, and dir points outwards from it.
    const bool firstNearer = RasstPnt(ND.pl1(), ext.pl2()) <= RasstPnt(ND.pl2(), ext.pl2());
    const Pnt E = firstNearer ? ND.pl1() : ND.pl2();
    const Pnt other = firstNearer ? ND.pl2() : ND.pl1();
    const double dir = UglPnt(other, E);
    const LIN moved = LIN::Of(E, PntPoUglu(E, dir, len));
    if (gde)
      NewLin(g.TekStructur, g.ColorRazm, 2, 0, 0, -1, moved);
    else
      DrawServices2D().DrawLinElement(1, g.ColorRazm.Color, LineTypeRubberLin, moved, 0, 0);
    const double from = RasstPnt(dim.RazmerTextNearEnd(), ext.pl1());
    // The text keeps its old distance from the start of the extension: with E at x = 100, from = 5
    // and width = 20, the working line becomes 105 to 125. Setting placement to 1 then sends it
    // through the common placing step below.
    g.NajdPrm[1].L = LIN::Of(PntPoUglu(E, dir, from), PntPoUglu(E, dir, from + width));
    placement = 1;
  }
  if (placement == 1) {
    // The angle is taken before the texts are placed and is handed on when they are added. A
    // preview places them but adds nothing to the list.
    const double angle = dim.RazmerTextAngle();
    dim.PlaceRazmerTexts();
    if (gde) dim.AddRazmerTexts(angle);
  }
  if (placement == 2 && R.Structur->Count() > 4) {
    const LIN leader = LineOf(R.Structur.get(), 3), shelf = LineOf(R.Structur.get(), 4);
    const LIN ND = g.NajdPrm[1].L;
    uint8_t code = 0;
    Pnt p;
    PeresLinLin(leader, D, code, p);
    // A leader that meets the old dimension line in one point restarts at the middle of the new
    // line, and leader and shelf keep their shape. If it began at (50, 0) and the new middle is
    // (60, 10), both are shifted by (10, 10).
    if (code == PrsOne) {
      const Pnt start = SeredinaLin(ND);
      const Pnt shift = start - leader.pl1();
      g.TochkiPrm[4] = start;
      g.TochkiPrm[5] = leader.pl2() + shift;
      g.TochkiPrm[6] = shelf.pl2() + shift;
    } else {
      // Otherwise the leader continues the line beyond one of its ends. Old is compared with old
      // (leader with D) to find which end; the new leader then leaves the same end of ND with its
      // former length.
      const bool atFirst = RawnyPnt(leader.pl1(), D.pl1());
      const Pnt start = atFirst ? ND.pl1() : ND.pl2();
      const Pnt other = atFirst ? ND.pl2() : ND.pl1();
      g.TochkiPrm[4] = start;
      g.TochkiPrm[5] = PntPoUglu(start, UglPnt(other, start), RasstPnt(leader.pl1(), leader.pl2()));
      g.TochkiPrm[6] = PntPoUglu(g.TochkiPrm[5], UglPnt(shelf.pl1(), shelf.pl2()), 10);
    }
    dim.BuildRazmerPolka(R.podtip == 3 ? 2 : 1, gde);
  }
}

void RadRNRazmer(TRazmer& R, const Pnt& pc, double dr, double& Zna) {
  // Builds without a preview. The caller has to make sure that podtip is 0 and that the leading
  // entries are lines, one for type 5 and three otherwise, because they are read here unchecked.
  TGprDat& g = Gpr();
  IDimServices2D& dim = DimServices2D();
  g.TipRazm = R.tiprazm, g.PdopRazm = R.pdop ? 1 : 0, g.PodtipRazm = R.podtip;
  TPointsSave saved;
  const int32_t placement = R.gde_nadp;
  if (R.tiprazm == 5) {
    const LIN D = LineOf(R.Structur.get(), 0);
    Pnt c = SeredinaLin(D);
    double r = RasstPnt(D.pl1(), D.pl2()) / 2;
    if (RawnyPnt(c, pc))
      r += dr;
    else
      c = RadPnt(pc, c, dr);
    g.TochkiPrm[0] = PntPoUglu(c, UglPnt(D.pl2(), D.pl1()), r);
    dim.LoadRazmerTexts(&R);
    dim.BuildDiamRazmer(true, OKR{c.xp, c.yp, r});
    if (placement == 2 && R.Structur->Count() > 2) {
      g.TochkiPrm[5] = RadPnt(pc, LineOf(R.Structur.get(), 1).pl2(), dr);
      g.TochkiPrm[6] = RadPnt(pc, LineOf(R.Structur.get(), 2).pl2(), dr);
    }
    if (placement == 3) {
      LIN& L = g.NajdPrm[1].L;
      // The text end keeps the offset it had from the first end of the old line, now counted from
      // the first end of the new one.
      L.SetPl2(L.pl1() + (dim.RazmerTextNearEnd() - D.pl1()));
    }
  } else {
    const LIN E1 = LineOf(R.Structur.get(), 0), E2 = LineOf(R.Structur.get(), 1), D = LineOf(R.Structur.get(), 2);
    Pnt S1 = E1.pl1(), T1 = E1.pl2(), S2 = E2.pl1(), T2 = E2.pl2(), D0 = D.pl1();
    const Pnt D1 = D.pl2();
    const double lenE1 = RasstPnt(S1, T1), lenS2D0 = RasstPnt(S2, D0);
    Pnt c1 = S1, c2 = S2;
    // The window is still in entries 1 and 2 at this point. A defining point that clipping leaves
    // in place lies inside and moves; if the segment S1 S2 misses the window, neither does.
    if (ClipLineToRect(g.TochkiPrm[1], g.TochkiPrm[2], c1, c2)) {
      const bool in1 = RawnyPnt(S1, c1), in2 = RawnyPnt(S2, c2);
      if (in1) S1 = RadPnt(pc, S1, dr);
      if (in2) S2 = RadPnt(pc, S2, dr);
    }
    const double dir1 = UglPnt(E1.pl1(), E1.pl2()), dir2 = UglPnt(E2.pl1(), E2.pl2());
    if (R.paral) {
      // The directions come from the old extension lines, so these keep their slope although S1
      // and S2 may have moved by different vectors. In the parallel case D0 just keeps its
      // distance from S2.
      D0 = PntPoUglu(S2, dir2, lenS2D0);
    } else {
      T1 = PntPoUglu(S1, dir1, lenE1);
      // T2 is set at the distance of the dimension line, not at the old end of the extension line,
      // so D0 and T2 start out as one point for UdlinWynosn.
      T2 = PntPoUglu(S2, dir2, lenS2D0);
      D0 = T2;
      UdlinWynosn(false, lenE1, lenS2D0, S1, T1, S2, T2, D0, D1);
    }
    g.TochkiPrm[1] = S1, g.TochkiPrm[2] = S2, g.TochkiPrm[3] = D0;
    dim.LoadRazmerTexts(&R);
    dim.BuildLineRazmer(true, 0, 0, 0);
  }
  dim.RazmerTextAngle();
  if (Zna != 0) Zna = g.NajdPrm[1].MIN;
  MakeInscription(R, Zna);
}

} // namespace orv
