/*
 * Builds, draws, picks, mirrors, moves, saves and rewrites the text elements of a 2D drawing. New
 * text passes through MakeText, which normalises its arguments and derives length and end point;
 * NewTextEl then appends it to a layer and InsertTextEl puts it at an index. Picking, bounds,
 * mirroring and the transform preview share the four corners from Frame. Start, angle, length and
 * end point in Tte depend on one another, so a change to one has to carry the rest along.
 */
#include <cmath>
#include <numbers>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

TOvParamsColors& Colors() {
  static TOvParamsColors none;
  return OvParams() ? OvParams()->Colors() : none;
}

bool Inside(const Pnt& p, const Pnt& lo, const Pnt& hi) {
  return lo.xp <= p.xp && p.xp <= hi.xp && lo.yp <= p.yp && p.yp <= hi.yp;
}

double TextLength(const StrTxtNew& t) {
  return DrawServices2D().GetTextLength(t.naksim, t.txt, t.sug, t.hsim);
}

bool ValidCoordinate(double v) {
  return std::fabs(v) <= MaxCoordinate;
}

// A zero naksim becomes 90, a zero sug becomes 1 and an hsim above 2147483647 becomes 5. These
// must be set before TextLength measures with them, and tk in turn needs the measured length.
// kolsim counts UTF-16 units and stops at 65535.
std::unique_ptr<TText> MakeText(const TPColor& color, int16_t naksim, double nakstr, double hsim, double sug,
                                uint8_t gde_tp, int16_t zerk, const Pnt& P, const std::string& S) {
  StrTxtNew t;
  t.kolsim = static_cast<uint16_t>(std::min<size_t>(Utf8ToUtf16(S).size(), UINT16_MAX));
  t.naksim = RawnyChisla(naksim, 0) ? int16_t{90} : naksim;
  t.nakstr = nakstr;
  t.hsim = hsim > 2147483647.0 ? 5 : hsim;
  t.sug = RawnyChisla(sug, 0) ? 1 : sug;
  t.tp = P;
  t.txt = S;
  t.zerk = zerk;
  t.gde_tp = gde_tp;
  t.dlina = TextLength(t);
  t.tk = PntPoUglu(t.tp, t.nakstr, t.dlina);
  return std::make_unique<TText>(color, t);
}

// Every occurrence of find in text replaced, without regard to case.
std::string ReplaceNoCase(const std::string& text, const std::string& find, const std::string& repl, bool& found) {
  const std::u16string src = Utf8ToUtf16(text);
  const std::u16string low = Utf8ToUtf16(AnsiLowerCase(text));
  const std::u16string key = Utf8ToUtf16(AnsiLowerCase(find));
  const std::u16string with = Utf8ToUtf16(repl);
  found = false;
  // Matches are found in low but copied from src at the same index, so text whose lowercase form
  // has another length is returned unchanged. Replacements are not searched again: "ab" to "abc"
  // turns "xABab" into "xabcabc".
  if (key.empty() || low.size() != src.size()) return text;
  std::u16string out;
  size_t i = 0;
  while (i < src.size()) {
    if (low.compare(i, key.size(), key) == 0) {
      out += with;
      i += key.size();
      found = true;
    } else {
      out += src[i++];
    }
  }
  return Utf16ToUtf8(out);
}

} // namespace

TText::TText(const TPColor& cl, const StrTxtNew& t) : TElement(KindText, cl, 1, 0, 0, -1), Tte(t) {}

// The height fixes the line type of a text: with hsim -10 it is 1, so a request for type 2 is
// refused together with its colour. Passing -1 changes the colour alone.
bool TText::NewTL_Color(int32_t tl, const TPColor& Cl) {
  const int32_t own = std::fabs(Tte.hsim) >= 7 ? 1 : 2;
  if (tl != -1 && tl != own) return false;
  return TElement::NewTL_Color(tl, Cl);
}

// Whatever p1 held is replaced. The base Copy only adds to an element that exists, so it has to
// come last.
void TText::Copy(std::unique_ptr<TElement>& p1) const {
  auto c = std::make_unique<TText>(ColorEl, Tte);
  c->tipl = tipl, c->tipns = tipns, c->tipks = tipks;
  c->tolst = -1;
  c->widim = widim;
  p1 = std::move(c);
  TElement::Copy(p1);
}

void TText::Draw() {
  if (TmpNotWidim || tipl == LineTypeAuxiliary) return;
  DrawServices2D().DrawTextElement(jrk ? 3 : 1, widim ? ColorEl.Color : Colors().wid_color, Tte);
}

void TText::Delete() {
  if (tipl == LineTypeAuxiliary) return;
  DrawServices2D().DrawTextElement(2, ColorEl.Color, Tte);
}

std::array<Pnt, 4> TText::Frame() const {
  const double len = TextLength(Tte);
  const double h = std::fabs(Tte.hsim) / Gpr().TekMstb;
  // A negative hsim turns the frame half a circle about the start point. At angle 0, length 30 and
  // scale 1, hsim 5 gives (0,0), (30,0), (30,5), (0,5), while hsim -5 gives (0,0), (-30,0),
  // (-30,-5), (0,-5).
  const double a = Tte.hsim < 0 ? Tte.nakstr + Pi : Tte.nakstr;
  const Pnt c1 = Tte.tp, c2 = PntPoUglu(c1, a, len);
  const Pnt c4 = PntPoUglu(c1, a + Pi / 2, h), c3 = PntPoUglu(c2, a + Pi / 2, h);
  return {c1, c2, c3, c4};
}

void TText::Find(const TKindSet&, const Pnt& P, int32_t&, Pnt& nearest, double& distance) {
  const std::array<Pnt, 4> f = Frame();
  Pnt foot;
  double d1 = 0, d2 = 0;
  RasstPntLin(1, P, LIN::Of(f[0], f[1]), foot, d1);
  RasstPntLin(1, P, LIN::Of(f[3], f[2]), foot, d2);
  const double height = RasstPnt(f[0], f[3]);
  // Between the two long edges the distances add up to the height, which counts as a hit: for
  // height 5, a point 2 above the baseline gives 2 + 3. One unit below it, 1 + 6 is not 5 and the
  // distance is 1.
  if (RawnyChisla(d1 + d2, height))
    distance = 0;
  else
    distance = d1 < d2 ? d1 : d2;
  nearest = Tte.tp;
}

void TText::Summet(bool gde, const LIN& l, bool ris) {
  if (!ris) Touch();
  const std::array<Pnt, 4> f = Frame();
  const double len = TextLength(Tte);
  Pnt e = PntPoUglu(Tte.tp, Tte.nakstr, len);
  Pnt c1 = f[0], c2 = f[1], c3 = f[3];
  SummetPnt(e, l), SummetPnt(c1, l), SummetPnt(c2, l), SummetPnt(c3, l);
  const double a = UglPnt(c2, c1);
  double angle = a;
  Pnt start = e;
  // Normally the mirrored end becomes the new start, so the text still reads forwards. If
  // mirroring kept the baseline direction, the angle stays and the start moves across the height:
  // text at (0,10), height 5, mirrored in the X axis has c1 (0,-10) and c3 (0,-15), and starts at
  // (0,-15).
  if (RawnyChisla(std::fabs(a - Tte.nakstr), Pi)) {
    angle = Tte.nakstr;
    start = RawnyChisla(angle, 0) ? Pnt{c1.xp, c3.yp} : Pnt{c3.xp, c1.yp};
  }
  if (!ris) {
    Tte.tp = start;
    Tte.nakstr = angle;
    Tte.dlina = TextLength(Tte);
    Tte.tk = PntPoUglu(Tte.tp, Tte.nakstr, Tte.dlina);
    return;
  }
  NewTextEl(gde ? AdresObl : Gpr().TekStructur, ColorEl, Tte.naksim, angle, Tte.hsim, Tte.sug, Tte.gde_tp, Tte.zerk,
            start, Tte.txt);
}

void TText::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  Pnt tp = Tte.tp, tk = Tte.tk;
  AffinPnt(tp, tpov, fi, dx, dy, ms), AffinPnt(tk, tpov, fi, dx, dy, ms);
  // The angle comes from the two transformed ends, turned by Pi for a negative sug. Without ris
  // only a rubber outline is drawn and this element stays as it was, whereas Summet changes it in
  // place. The height is passed on unscaled.
  double angle = UglPnt(tp, tk);
  if (Tte.sug < 0) angle -= Pi;
  if (!ris) {
    TText preview(ColorEl, Tte);
    preview.Tte.tp = tp;
    preview.Tte.nakstr = angle;
    const std::array<Pnt, 4> f = preview.Frame();
    for (int i = 0; i < 4; ++i)
      DrawServices2D().DrawLinElement(1, Colors().SysColor, LineTypeRubberLin, LIN::Of(f[i], f[(i + 1) % 4]), 0, 0);
    return;
  }
  NewTextEl(gde ? AdresObl : Gpr().TekStructur, ColorEl, Tte.naksim, angle, Tte.hsim, Tte.sug, Tte.gde_tp, Tte.zerk, tp,
            Tte.txt);
}

void TText::Sdwig(double dx, double dy) {
  Touch();
  Tte.tp = Tte.tp + Pnt{dx, dy};
  Tte.tk = Tte.tk + Pnt{dx, dy};
}

void TText::SaveToFile(TOvStreamWrapper& Stream) {
  WriteTextRec(Stream, *this);
}

void TText::Inokno(const Pnt& p1, const Pnt& p2, uint8_t, bool& us) {
  us = tipl != LineTypeAuxiliary && Inside(Tte.tp, p1, p2);
}

void TText::Gabarit(Pnt& p1, Pnt& p2) {
  const std::array<Pnt, 4> f = Frame();
  p1 = f[0];
  p2 = f[2];
}

void TText::DaiPnt(double m) {
  auto& hook = SnapRasterHook();
  if (hook) hook(Pnt{Tte.tp.xp / m, Tte.tp.yp / m}, 5);
}

void TText::ReplaceText(TReplaceTextData& Data, bool Replace) {
  if (!Data.ReplacedObjects.Contains(roText)) return;
  bool found = false;
  const std::string now = ReplaceNoCase(Tte.txt, Data.FindText, Data.ReplaceText, found);
  if (!found) return;
  Data.AddResult(Tte.txt, now);
  auto* undo = static_cast<TOtkat*>(Data.Undo);
  if (!Replace || !undo || !AdresObl) return;
  TOblBufer* layer = AdresObl;
  const int32_t index = adresEl;
  // Everything needed later is copied first, because Delete takes this element out of its layer
  // and may give it away. The undo record is opened before that, since the layer hands elements
  // over only while es is set. Reusing the index keeps the neighbours' positions.
  const StrTxtNew t = Tte;
  const TPColor color = ColorEl;
  undo->CountOtkat++;
  undo->Open();
  std::unique_ptr<TElement> detached = layer->Delete(index); // this now belongs to the undo record
  InsertTextEl(layer, index, color, t.naksim, t.nakstr, t.hsim, t.sug, t.gde_tp, t.zerk, t.tp, now);
  undo->SetAdres(index, index, layer);
  undo->AddCount();
  undo->es = false;
}

bool NewTextEl(TOblBufer* Obl, const TPColor& color, int16_t naksim, double nakstr, double hsim, double sug,
               uint8_t gde_tp, int16_t zerk, const Pnt& P, const std::string& S) {
  if (!Obl || S.empty() || !ValidCoordinate(P.xp) || !ValidCoordinate(P.yp)) return false;
  TElement* e = Obl->Add(MakeText(color, naksim, nakstr, hsim, sug, gde_tp, zerk, P, S));
  if (!Gpr().NeRisovat) e->Draw();
  return true;
}

// Unlike NewTextEl this accepts an empty S, so a replacement that removes the whole text still
// leaves an element at its index. Drawing is left to Insert.
bool InsertTextEl(TOblBufer* Obl, int32_t Index, const TPColor& color, int16_t naksim, double nakstr, double hsim,
                  double sug, uint8_t gde_tp, int16_t zerk, const Pnt& P, const std::string& S) {
  if (!Obl || !ValidCoordinate(P.xp) || !ValidCoordinate(P.yp)) return false;
  Obl->Insert(Index, MakeText(color, naksim, nakstr, hsim, sug, gde_tp, zerk, P, S));
  return true;
}

void WriteTextRec(TOvStreamWrapper& writer, const TText& e) {
  WriteElementHeader(writer, 25, 80);
  SaveTo(e.ColorEl, writer);
  e.Tte.SaveTo(writer);
}

} // namespace orv

namespace orv {

void TText::DrawToObl(TOblBufer* AOblBufer) {
  if (TmpNotWidim || tipl == LineTypeAuxiliary || !AOblBufer) return;
  DrawServices2D().DrawTextToLayer(widim ? ColorEl.Color : Colors().wid_color, Tte, AOblBufer);
}

} // namespace orv
