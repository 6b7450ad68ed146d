/*
 * Turns a requested place into the placement flags, a text angle and a builder call. OwnPosition
 * is the hinge: while NadpOtdelno is set it makes a line from the existing text and answers 1, so
 * that position 3 goes through the same text-on-line branch as place 1. The order matters: flags
 * first, then OwnPosition, then the angle, which is taken from the RazmPrim.L those steps leave.
 */
#include "dimensions/RazmerNadp.h"

#include <numbers>

#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerState.h"
#include "doc2d/Commands2D.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// The flags of the placement.
void TakePlace(uint8_t Place) {
  TRazmerState& s = RazmerState();
  KeepValue() = true;
  s.NadpNaPolke = Place == 2;
  s.NadpOtdelno = Place == 3;
}

// At its own position the inscription is written on the line under its
// upper text (under the lower one's extent when that is wider): that line
// becomes RazmPrim.L and the place is 1.
uint8_t OwnPosition(uint8_t Place) {
  TGprDat& g = Gpr();
  if (!RazmerState().NadpOtdelno) return Place;
  // Sub-kind 3 shifts the line up by half the text height; otherwise it goes down, by 4 paper mm
  // for a framed text and 2 for others.
  const double mm = g.PodtipRazm == 3 ? -g.ParRazRis.VysTxt / 2 : g.PdopRazm != 0 ? 4 : 2;
  const double off = PaperToDrawing(mm);
  const StrTxtNew& t = RazmTxt1().tt;
  const double down = UglPnt(t.tp, t.tk) - Pi / 2;
  LIN base = LIN::Of(PntPoUglu(t.tp, down, off), PntPoUglu(t.tk, down, off));
  if (RazmTxt2().MIN > RazmTxt1().MIN) {
    const StrTxtNew& l = RazmTxt2().tt;
    base = LIN::Of(ProekPntLin(base, l.tp), ProekPntLin(base, l.tk));
  }
  RazmPrim().L = base;
  return 1;
}

// The widths of the texts as they stand.
void StoredWidths() {
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  t1.MIN = RasstPnt(t1.tt.tp, t1.tt.tk);
  t2.MIN = RasstPnt(t2.tt.tp, t2.tt.tk);
  RazmerTextWidth();
}

void TextAngle() {
  bool steep = false;
  RazmerTextAngle(RazmPrim().L, steep);
}

void Done() {
  CommandState2D().Click = false;
}

} // namespace

void LineRazmerNadp(uint8_t Place) {
  TGprDat& g = Gpr();
  // Beside a common line, place 1 becomes 3, sets NadpOtdelno, and comes back from OwnPosition as
  // 1 with RazmPrim.L taken from the text.
  if (Place == 1 && g.PodtipRazm == 3) Place = 3;
  TakePlace(Place);
  Place = OwnPosition(Place);
  RazmerState().NadpOtdelno = false;
  TextAngle();
  if (Place == 1)
    RazmerTextsOnLine(RazmPrim().L);
  else
    BuildRazmerPolka(g.PodtipRazm == 3 ? 2 : 1, false, true);
  Done();
}

void UglRazmerNadp(uint8_t Place) {
  TGprDat& g = Gpr();
  TRazmerState& s = RazmerState();
  TakePlace(Place);
  StoredWidths();
  const DUGA arc = s.RazmPolka.D;
  Place = OwnPosition(Place);
  // At its own position OwnPosition has just set RazmPrim.L from the text, and rebuilding the line
  // here would overwrite it.
  if (!s.NadpOtdelno) UglRazmerLine(arc);
  TextAngle();
  if (Place == 1) {
    if (g.PodtipRazm == 3) {
      RazmerTextsOnLine(RazmPrim().L);
    } else {
      UglNadpFit(arc);
      AddRazmerTexts(s.UgolTexta);
    }
  } else {
    BuildRazmerPolka(1, false, true);
  }
  Done();
}

void RadRazmerNadp(uint8_t Place, uint8_t Kind) {
  TRazmerState& s = RazmerState();
  Gpr().PodtipRazm = 0;
  s.LeaderFromCircle = false;
  TakePlace(Place);
  StoredWidths();
  // The returned place is not needed, as NadpNaPolke alone picks the branch below.
  OwnPosition(Place);
  s.NadpOtdelno = false;
  TextAngle();
  if (s.NadpNaPolke) {
    RazmPnts()[5] = ProekPntLin(RazmPrim().L, RazmPnts()[5]);
    BuildRazmerPolka(Kind == 1 ? 1 : 0, false, true);
  } else {
    RazmerTextsOnLine(RazmPrim().L);
  }
  Done();
}

} // namespace orv
