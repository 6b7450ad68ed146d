/*
 * Turns holes, positions, contours and measured points into signs, texts and dimensions of a
 * layer. Data passes through shared state: Gpr() gives scale, colours and the current structure
 * list, RazmPnts() hands points to the builders, and RazmPrim() brings the measured value and line
 * back. A dimension primes that state, builds its lines, makes the texts from the measured value
 * and stores the same value in the TRazmer. Guards put the structure list back on each way out.
 * The hole series also keeps a record between calls, so the order of its calls matters.
 */
#include "drawgen/Drawings.Drawers.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

#include "base/Draw2DState.h"
#include "commands2d/CommandGeom2D.h"
#include "dimensions/RazmSeries.h"
#include "dimensions/RazmerLines.h"
#include "dimensions/RazmerPolka.h"
#include "dimensions/RazmerState.h"
#include "dimensions/RazmerText.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"

namespace orv {

using cgeom::PntNaRasst;
using cgeom::PntPoUglu;
using cgeom::RasstPnt;
using cgeom::RawnyChisla;
using cgeom::SeredinaDug;
using cgeom::UglPnt;

namespace {

// TekStructur comes back at the end of the scope, also on an exception.
class TStructurGuard {
public:
  TStructurGuard() : FSaved(Gpr().TekStructur) {}
  ~TStructurGuard() { Gpr().TekStructur = FSaved; }
  // A copy would write the saved pointer back a second time, at the end of some other scope.
  TStructurGuard(const TStructurGuard&) = delete;
  TStructurGuard& operator=(const TStructurGuard&) = delete;

private:
  // Borrowed and not deleted here; the list it points to must outlive the guard.
  TOblBufer* FSaved;
};

// The text height setting comes back at the end of the scope.
class TTextHeightGuard {
public:
  TTextHeightGuard() : FSaved(Gpr().ParRazRis.VysTxt) {}
  ~TTextHeightGuard() { Gpr().ParRazRis.VysTxt = FSaved; }
  TTextHeightGuard(const TTextHeightGuard&) = delete;
  TTextHeightGuard& operator=(const TTextHeightGuard&) = delete;

private:
  double FSaved;
};

// The text "a\r\n\r\nb" gives "a", "" and "b". A line break at the very end adds no empty line,
// and an empty text gives no lines at all.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The length of a text at the current slant and text height.
double CurrentTextLength(const std::string& text) {
  const TGprDat& g = Gpr();
  return GetTextLength(g.ParRazRis.NaklSim, text, 1, g.ParRazRis.VysTxt);
}

// Takes slant and height from the same settings as CurrentTextLength, so a length measured there
// fits this text as long as neither setting changes in between.
bool NewCurrentText(TOblBufer* list, const Pnt& P, const std::string& text) {
  TGprDat& g = Gpr();
  return NewTextEl(list, g.TablColor[2], g.ParRazRis.NaklSim, 0, g.ParRazRis.VysTxt, 1, 0, 0, P, text);
}

constexpr double Pi = std::numbers::pi;

// Steps 1 of every dimension: kind, sub-kind, no tolerance frame, no
// quality and no shelf in the current dimension parameters.
void PrimeState(uint8_t kind, uint8_t podtip, bool parallel) {
  TGprDat& g = Gpr();
  g.TipRazm = kind;
  g.PodtipRazm = podtip;
  g.PdopRazm = 0;
  // DrawLinear clears this flag again at its end; the other callers pass false.
  RazmerState().RazmParal = parallel;
  g.TekParRaz.Kwalitet.clear();
  g.TekParRaz.polka = false;
}

// The value as the upper text, the lower one empty, both measured.
void MakeTexts(int32_t kind, double value, int8_t nzw) {
  Primitiv& t1 = RazmTxt1();
  Primitiv& t2 = RazmTxt2();
  t1.tt.txt = MakeRazmerText(kind, "", 0, value, 0, 0, nzw, false, "", "", "");
  t2.tt.txt.clear();
  // MIN of a text primitive carries the text's length here, while MIN of RazmPrim() carries the
  // measured dimension. The two must not be mixed up.
  t1.MIN = CurrentTextLength(t1.tt.txt);
  t2.MIN = CurrentTextLength(t2.tt.txt);
}

void TextsAlong(LIN line) {
  bool steep = false;
  RazmerTextAngle(line, steep);
  RazmerTextsOnLine(line);
}

// What a hole-position series remembers of its previous dimension: the
// dimension, the index of its dimension line there and its first arrow
// style. Valid while RazmPrim().npr is not 0.
struct TFastSeries {
  // Not owned. The dimension may have been deleted since the last call, so PreviousLine compares
  // this pointer with the buffer's items before it follows it.
  const TRazmer* Prev = nullptr;
  int32_t LineIndex = -1;
  uint8_t Style = 0;
};
// The static outlives the call, so all callers share one series and two series cannot be drawn in
// turns.
TFastSeries& FastSeries() {
  static TFastSeries series;
  return series;
}

// The previous dimension's own line, when the dimension is still in the
// buffer and the line where it was built.
TLin* PreviousLine(TOblBufer* buffer) {
  const TFastSeries& s = FastSeries();
  if (!buffer || !s.Prev) return nullptr;
  for (int32_t i = buffer->Count(); i-- > 0;) {
    if (buffer->Items(i) != s.Prev) continue;
    const TOblBufer* inner = s.Prev->Structur.get();
    // The inner list may have been edited since the index was stored, so the index is checked
    // against the present count.
    if (!inner || s.LineIndex < 0 || s.LineIndex >= inner->Count()) return nullptr;
    TElement* e = inner->Items(s.LineIndex);
    return e->nom == KindLin ? static_cast<TLin*>(e) : nullptr;
  }
  return nullptr;
}

// Null when no parameter set is active; DrawFastSize then falls back to the chain style.
TCreateDrawingsParamsDrawing* ActiveDrawingParams() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing() : nullptr;
}

// Steps 1 to 5 of a linear dimension; Value replaces the measured length
// of a parallel one.
void DrawLinear(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool parallel, int8_t nzw,
                const double* Value) {
  TStructurGuard structur;
  PrimeState(1, 0, parallel);

  TRazmer* R = NewRazmer(AOblBufer);
  if (!R) return;
  // Points 1 and 2 are the measured ends and point 3 lies on the dimension line. The builder takes
  // no points as arguments, so they must be in place before it runs.
  RazmPnts()[1] = p1;
  RazmPnts()[2] = p2;
  RazmPnts()[3] = p3;
  RazmPrim().MIN = 0;
  BuildLineRazmer(true, 0, 2, 2);

  // BuildLineRazmer leaves the measured length in MIN. A given Value replaces it both in the text
  // and in the stored parameters, while the lines still follow the points.
  const double value = Value ? *Value : RazmPrim().MIN;
  MakeTexts(1, value, nzw);
  TextsAlong(RazmPrim().L);

  SetParamRazmer(R, 1, 0, false, nzw, 0, "", value, 0, 0, "", "", "");
  R->gde_nadp = 1;
  R->podtip = 0;
  R->paral = false;
  // The flag is shared state; left set, it would reach the next builder that runs without
  // PrimeState.
  RazmerState().RazmParal = false;
}

} // namespace

void TTextDrawer::DrawText(TOblBufer* AOblBufer, const std::string& Text, const T2DPoint& Center, double TxtHeight,
                           TAlignment HorizAlign, TAlign VertAlign) {
  if (Text.empty()) return;
  TGprDat& g = Gpr();
  // The length is used as it comes, in drawing units, but the height is in paper millimetres and
  // has to be divided by the scale. A height of 5 at TekMstb 0.5 takes 10 units, so alTop lowers y
  // by 10 and alClient by 5.
  const double L = GetTextLength(90, Text, 1, TxtHeight);
  const double h = TxtHeight / g.TekMstb;
  Pnt P{Center.x, Center.y};
  if (HorizAlign == taRightJustify) {
    P.xp -= L;
  } else if (HorizAlign == taCenter) {
    P.xp -= L / 2;
  }
  if (VertAlign == alTop) {
    P.yp -= h;
  } else if (VertAlign == alClient) {
    P.yp -= h / 2;
  }
  NewTextEl(AOblBufer, g.TablColor[2], 90, 0, TxtHeight, 1, 0, 0, P, Text);
}

void TSPCDrawer::Draw(TOblBufer* AOblBufer, const TDrillHoleList& HoleList, const Pnt& Center, TSizedGroup Group) {
  if (HoleList.Count() == 0) return;
  TGprDat& g = Gpr();
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 47, Center)) return;
  // NewSpecznak makes the new sign's list the current one, so the list is fetched only after that
  // call.
  TOblBufer* list = g.TekStructur;
  // The count covers the whole list but the rest of the text describes this one hole, so the list
  // should hold holes of one kind.
  const TDrilledHole& first = *HoleList[0];
  const std::string text = TDrawingCalc::GetHolesText(first, HoleList.Count(), true, true);
  const double d = Group == sRight ? 1 : -1;
  const double gap = 2 / g.TekMstb;
  const TPColor color = g.TablColor[2];
  const double L = CurrentTextLength(text);
  const Pnt shelfEnd{Center.xp + (gap + L) * d, Center.yp};
  // The text runs to the right on either side, so it starts from the shelf's left end. With
  // Center.xp 100, gap 2 and L 30, a right shelf ends at 132 with the text from 102, and a left
  // shelf ends at 68 with the text from 70.
  const Pnt left = Group == sRight ? Center : shelfEnd;
  bool firstHole = true;
  for (const TDrilledHole* hole : HoleList) {
    NewLin(list, color, 2, 0, 1, -1, LIN::Of(Center, Pnt{hole->Position().x, hole->Position().y}));
    if (!firstHole) continue;
    // The shelf and the text follow the first hole's leader.
    firstHole = false;
    NewLin(list, color, 2, 0, 0, -1, LIN::Of(Center, shelfEnd));
    NewCurrentText(list, Pnt{left.xp + gap, left.yp + gap}, text);
  }
}

void TSPCDrawer::DrawAssembly(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos, const std::string& Txt) {
  TGprDat& g = Gpr();
  // An empty Txt gives an empty list; the sign is still opened and built with it.
  std::vector<std::string> lines = SplitLines(Txt);
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 19, Center)) return;
  TTextHeightGuard height;
  // BuildGroupPozic has no height argument, so the setting itself is doubled before the call and
  // the guard restores it afterwards.
  g.ParRazRis.VysTxt *= 2;
  BuildGroupPozic(true, Center, SpcPos, lines);
}

void TSPCDrawer::DrawAssembly(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos, const TObject3D* Obj) {
  if (!Obj) return;
  std::string text = Obj->ArtPos();
  if (const auto* panel = dynamic_cast<const TFurnPanel*>(Obj)) {
    if (const TFurnPlasticList* plastics = panel->Plastics()) {
      // Letters count from 1. A panel with position 12 and two facings gives three lines: 12, then
      // 12 with the first letter, then 12 with the second.
      for (int32_t i = 0; i < plastics->Count(); ++i)
        text += "\n" + Obj->ArtPos() + TDrawingCalc::GetSymbolAlfavit(i + 1, false);
    }
  }
  DrawAssembly(AOblBufer, Center, SpcPos, text);
}

void TSPCDrawer::DrawAssemblyCircle(TOblBufer* AOblBufer, const Pnt& Center, const std::string& Txt) {
  TGprDat& g = Gpr();
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 52, Center)) return;
  TOblBufer* list = g.TekStructur;
  const double r = g.ParRazRis.VysTxt / g.TekMstb;
  NewOkr(list, g.TablColor[1], 1, -1, OKR{Center.xp, Center.yp, r});
  const double L = CurrentTextLength(Txt);
  // The text is as high as the radius, so starting half a radius below the centre centres it
  // vertically. The radius does not depend on the text's length.
  NewCurrentText(list, Pnt{Center.xp - L / 2, Center.yp - r / 2}, Txt);
}

void TSPCDrawer::DrawAssemblyShelfCircle(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos,
                                         const std::string& Txt) {
  TStructurGuard structur;
  if (!NewSpecznak(AOblBufer, 36, Center)) return;
  // The sign number goes to both calls, and the two must agree.
  BuildPozicLeader(36, true, Center, "", "", Txt, SpcPos);
}

void TSizeDrawer::DrawLineRazmer(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool zw) {
  // An nzw of 0 asks for the star mark, -1 for none.
  DrawLinear(AOblBufer, p1, p2, p3, false, zw ? 0 : -1, nullptr);
}

void TSizeDrawer::DrawParallelRazmer(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, double Value) {
  DrawLinear(AOblBufer, p1, p2, p3, true, -1, &Value);
}

void TSizeDrawer::DrawFastSize(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool Star,
                               double& TextLength) {
  TextLength = 0;
  TGprDat& g = Gpr();
  const TCreateDrawingsParamsDrawing* params = ActiveDrawingParams();
  const bool chain = !params || params->FastSizeType == fstCepnoy;
  TStructurGuard structur;
  TGprGuard<bool> keep(KeepValue(), false);
  PrimeState(1, chain ? 2 : 3, false);
  RazmPnts()[1] = p1;
  RazmPnts()[2] = p2;
  RazmPnts()[3] = p3;
  Primitiv& prim = RazmPrim();
  // Read before the trial build, which works on the same shared primitive.
  const bool continues = prim.npr != 0;
  // A reference to the shared setting: the chain branch writes through it, while first and second
  // below are copies for this dimension alone.
  uint8_t& style = g.ParRazRis.TipStrel;
  if (chain && style == 2) style = 1;

  // The trial tells whether the point continues the series, and its value.
  bool ok = false;
  {
    // The canvas is taken away for the trial only; it is back before the real build.
    TGprGuard<ICanvas2D*> noBands(g.TekCanvas, nullptr);
    BuildNextRazmer(false, chain ? 1 : 0, chain ? 4 : 0, ok);
  }
  // Refused points leave before NewRazmer, so they add no empty dimension to the layer.
  if (!ok) return;
  const double value = prim.MIN;
  if (chain && RawnyChisla(value, 0)) return;

  // The room two arrowheads need, in drawing units: RazmStrel 3 at TekMstb 0.5 gives 12.
  const double arrows = 2 * g.ParRazRis.RazmStrel / g.TekMstb;
  uint8_t first = style, second = style;
  // Styles from 3 up go to both ends unchanged; only the lower ones are fitted to the room.
  if (style < 3) {
    if (chain) {
      // With arrows 12 and a value of 10, both ends become 2. If the series continues from a
      // dimension of style 1, that one's line is changed to styles 1 and 4, and this one ends up
      // with 2 and 4. When the previous line cannot be found, this dimension still takes 4 at its
      // second end.
      if (arrows > value) first = second = 2;
      if (continues) {
        if (FastSeries().Style == 4) {
          second = 4;
        } else if (second == 2) {
          // The previous line gives its outer arrow up to the small one.
          if (TLin* prev = PreviousLine(AOblBufer)) {
            // A copy, since ChangeLin changes the very element this line belongs to.
            const LIN l = prev->Tli;
            TOblBufer* inner = FastSeries().Prev->Structur.get();
            ChangeLin(inner, FastSeries().LineIndex, 2, FastSeries().Style, 4, -1, l);
          }
          second = 4;
        }
      }
    } else {
      second = 4;
      // On a common line the value counts from the base point, so a continuing dimension has only
      // the part beyond the previous line for its arrow. A value of 100 after a line of 80 leaves
      // 20; arrows of 24 do not fit, and first becomes 4.
      const LIN& prev = RazmPrev().L;
      const double room = continues ? value - RasstPnt(prev.pl1(), prev.pl2()) : value;
      if (arrows >= room) first = 4;
    }
  }

  TRazmer* R = NewRazmer(AOblBufer);
  if (!R) return;
  BuildNextRazmer(true, first, second, ok);
  if (!ok) return;
  const double built = prim.MIN;
  // Star has an effect in the chain style only.
  const int8_t nzw = chain && Star ? 0 : -1;
  MakeTexts(1, built, nzw);
  if (chain) {
    TextsAlong(prim.L);
  } else {
    // The inscription stands beside the new extension line, on the line.
    RazmerTextWidth();
    // ShirTexta is read only after RazmerTextWidth has run on the texts just made. At TekMstb 0.5
    // a width of 14 gives 12 + 14 = 26.
    TextLength = 6 / g.TekMstb + RazmerState().ShirTexta;
    const LIN dl = RazmPrev().L;
    Pnt end = dl.pl2();
    PntNaRasst(dl.pl1(), end, TextLength);
    TextsAlong(LIN::Of(dl.pl1(), end));
  }
  SetParamRazmer(R, 1, 0, false, nzw, 0, "", built, 0, 0, "", "", "");
  R->gde_nadp = chain ? 1 : 3;
  R->podtip = chain ? 2 : 3;
  R->paral = false;
  prim.npr = 1;
  TFastSeries& series = FastSeries();
  // The record is replaced only once the dimension is complete, so a refused point leaves the
  // previous one in place for the next call.
  series.Prev = R;
  series.LineIndex = prim.adres;
  series.Style = first;
}

void TSizeDrawer::DrawRadialRazmer(TOblBufer* AOblBufer, const DUGA& Arc) {
  TGprDat& g = Gpr();
  TStructurGuard structur;
  PrimeState(3, 0, false);
  TRazmer* R = NewRazmer(AOblBufer);
  if (!R) return;
  TOblBufer* list = g.TekStructur;
  NewDug(list, g.TablColor[10], 10, 0, 0, -1, Arc);
  const Pnt M = SeredinaDug(Arc);
  const Pnt C = Arc.pl3();
  // 12.3456 becomes 12.346. An exact half goes to the even digit: 2.0625 is scaled to 2062.5,
  // rounded to 2062 and shown as 2.062.
  const double value = std::nearbyint(RasstPnt(Arc.pl1(), C) * 1000) / 1000;
  MakeTexts(3, value, -1);
  RazmerTextWidth();
  const double a = UglPnt(M, C);
  const double width = RazmerState().ShirTexta;
  // At scale 1 and text width 14 the leader is 24 long and the line that places the text 34.
  // Neither depends on the radius, so on a small arc the leader runs past the centre.
  NewLin(list, g.ColorRazm, 2, g.ParRazRis.TipStrel, 0, -1, LIN::Of(M, PntPoUglu(M, a, 10 / g.TekMstb + width)));
  TextsAlong(LIN::Of(M, PntPoUglu(M, a, 20 / g.TekMstb + width)));
  SetParamRazmer(R, 3, 0, false, -1, 0, "", value, 0, 0, "", "", "");
}

void TSizeDrawer::DrawDiamRazmer(TOblBufer* AOblBufer, const OKR& Circle) {
  TGprDat& g = Gpr();
  TStructurGuard structur;
  PrimeState(5, 0, false);
  TRazmer* R = NewRazmer(AOblBufer);
  if (!R) return;
  Primitiv& prim = RazmPrim();
  // The builder gets the circle through the shared primitive, centre in pl and radius in max, and
  // the direction of the line through point 0.
  prim.pl = Circle.pl1();
  prim.max = Circle.RO;
  const Pnt direction = PntPoUglu(Circle.pl1(), Pi / 4, Circle.RO);
  RazmPnts()[0] = direction;
  BuildDiamRazmer(true);
  const double value = prim.MIN;
  MakeTexts(5, value, -1);
  // The shelf starts further out on the same 45 degree ray: for a radius of 20 at scale 1 it
  // begins 30 from the centre. Point 6 lies to its right at the same height.
  const Pnt shelf = PntPoUglu(direction, Pi / 4, 10 / g.TekMstb);
  RazmPnts()[5] = shelf;
  RazmPnts()[6] = Pnt{shelf.xp + 10, shelf.yp};
  BuildRazmerPolka(1, false, true);
  SetParamRazmer(R, 5, 1, false, -1, 0, "", value, 0, 0, "", "", "");
  R->gde_nadp = 2;
  R->podtip = 0;
  R->paral = false;
}

void TSizeDrawer::DrawSizesContour(const T2DElemList& List, TOblBufer* AOblBufer) {
  for (int32_t i = 0; i < List.Count(); ++i) {
    const T2DElement& e = *List.Objects(i);
    if (e.IsArc()) {
      const T2DArc& a = e.AsArc();
      DUGA d;
      // The direction becomes a 1 or 0 flag, and the centre goes in as the third point, where
      // DrawRadialRazmer looks for it.
      d.ORN = a.ArcDir ? 1 : 0;
      d.SetPl1(T2DPointToPnt(a.Pos1));
      d.SetPl2(T2DPointToPnt(a.Pos2));
      d.SetPl3(T2DPointToPnt(a.Center));
      DrawRadialRazmer(AOblBufer, d);
    } else if (e.IsCircle()) {
      const T2DCircle& c = e.AsCircle();
      DrawDiamRazmer(AOblBufer, OKR{c.Center.x, c.Center.y, c.CirRadius});
    } else if (e.IsList()) {
      // Nested contours draw into the same layer, so their dimensions stand beside the outer ones.
      DrawSizesContour(e.AsList(), AOblBufer);
    }
  }
}

} // namespace orv
