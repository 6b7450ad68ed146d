/*
 * Splits marked-up text into plain runs, fractions and signs, strokes them into the scratch buffer
 * and works out their lengths and frames. DrawText lays the text out around its insertion point,
 * then turns and shifts every piece into place; CalcTextLength takes a separate pass over the same
 * markup, and the frames build on its result. A TStrokeText puts off DrawText until its strokes
 * are needed and then keeps them. All of this reads the shared state behind Drv(), above all
 * TekMstb and ScratchBufer. The markup is parsed in LayoutMarkupText, MeasureMarkupText,
 * HasFraction and HasSign, so a change of syntax concerns all four.
 */
#include "druvok/DrvText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "druvok/DrvFonts.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvLines.h"
#include "druvok/OblBufer.h"

namespace orv::druvok {

namespace {

std::string Prepared(std::string s) {
  if (s.rfind("\xD1\x91", 0) == 0) s.replace(0, 2, "\xD0\xB5"); // a first ё as е
  // A text of spaces only becomes empty here, which DrawText and CalcTextLength then treat as
  // nothing to do.
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

// Characters up to one of the stops (not taken), with "!!" and "&&" as
// single characters.
std::string TakeUntil(const std::string& s, size_t& i, const char* stops) {
  std::string out;
  // On return i stands on the stop or at the end of the text, so callers test for the end before
  // they look at s[i] and step over the stop themselves.
  while (i < s.size() && !std::strchr(stops, s[i]))
    out += s[i++];
  return out;
}

} // namespace

// For example 435 becomes 75, while 380 becomes 20 and 360 stays 360, both outside the range and
// so replaced by 75. Values up to 120, negative ones too, pass unchanged except 0.
int32_t NormalTextSlant(int32_t slant) {
  if (slant > 120) {
    while (slant > 360)
      slant -= 360;
    if (slant < 30 || slant > 120) slant = 75;
  }
  return slant == 0 ? 90 : slant;
}

TMarkupLayout LayoutMarkupText(int32_t slant, const std::string& text, double height, double widthFactor,
                               double angle) {
  TMarkupLayout out;
  const double h = height / Drv().TekMstb;
  // The gap after a piece takes the sign of the width factor: with h = 5 a factor of 1 gives 2.5
  // and a factor of -1 gives -2.5, so mirrored text is spaced in its own direction.
  const double g = (widthFactor < 0 ? -1.5 : 1.5) + 0.2 * h * widthFactor;
  const double sdir = angle >= 0 ? 1 : -1;
  auto width = [&](const std::string& t) { return VectorTextLength(slant, t, height, widthFactor); };
  double& x = out.PenX;
  std::string run;
  // Places the collected plain text at the pen. The call at the end of the text does not advance,
  // so PenX is then the start of the last run and not the end of the text.
  auto flush = [&](bool advance) {
    if (run.empty()) return;
    out.Runs.push_back({run, {x, 0}});
    if (advance) x += sdir * (width(run) + g);
    run.clear();
  };
  const std::string s = text;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    // The doubled mark has to be tested before the single one, otherwise "!!" would open and close
    // an empty fraction.
    if (c == '!' && i + 1 < s.size() && s[i + 1] == '!') {
      run += '!';
      i += 2;
    } else if (c == '!') {
      // The text before the fraction is placed first, because the fraction starts at the pen
      // position behind it.
      flush(true);
      ++i;
      std::string up = TakeUntil(s, i, ";!");
      std::string down;
      if (i < s.size() && s[i] == ';') {
        ++i;
        down = TakeUntil(s, i, "!");
      }
      // At the end of the text there is no mark to step over: an unclosed fraction simply runs to
      // the end.
      if (i < s.size()) ++i; // the closing "!"
      // The narrower part is centred over the wider one: widths 4 and 10 shift the upper text by 3
      // and the lower by 0, and the bar is 10 long.
      double wu = width(up), wd = width(down), wide = std::max(wu, wd);
      out.Runs.push_back({up, {x + sdir * (wide - wu) / 2, h / 2 + 1}});
      out.Runs.push_back({down, {x + sdir * (wide - wd) / 2, -(h / 2 + 1)}});
      out.Lines.push_back({x, h / 2, x + sdir * wide, h / 2});
      x += sdir * wide + sdir * g;
    } else if (c == '&' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '6') {
      flush(true);
      const int sign = s[i + 1] - '0';
      i += 2;
      // All parts of the sign scale with S. For h = 5, S is 1 and the tick runs from (x, 5) down
      // to (x + 2.887, 0) and up to (x + 8.687, 10), both strokes at about 60 degrees.
      const double S = h / 5;
      std::string first = TakeUntil(s, i, ";&");
      if (!first.empty()) out.Runs.push_back({first, {x, h + 2}});
      // The tick begins 3 S before the end of the first text, which stands 2 above the tick's
      // short arm.
      x += width(first) - 3 * S;
      out.Lines.push_back({x, h, x + 2.887 * S, 0});
      out.Lines.push_back({x + 2.887 * S, 0, x + 8.687 * S, 2 * h});
      x += 8.687 * S;
      // Signs 2 and 5 close the tick into a triangle with a level line at height h between the two
      // strokes.
      if (sign == 2 || sign == 5) out.Lines.push_back({x - 8.687 * S, h, x - 2.8873 * S, h});
      // The centre lies 3 S above the tick's lowest point; with strokes at 60 degrees a radius of
      // 1.5 S makes the circle touch both of them.
      if (sign == 3 || sign == 6) out.Circles.push_back({x - 5.8 * S, h - 2 * S, 1.5 * S});
      // Signs 4 to 6 are signs 1 to 3 with a small circle on the tip of the long stroke; the pen
      // then moves 2 S on, past the circle's radius.
      if (sign >= 4) {
        out.Circles.push_back({x, 10 * S, 1.5 * S});
        x += 2 * S;
      }
      std::string above, below;
      if (i < s.size() && s[i] == ';') {
        ++i;
        above = TakeUntil(s, i, ";&");
        if (i < s.size() && s[i] == ';') {
          ++i;
          below = TakeUntil(s, i, "&");
        }
      }
      if (i < s.size() && s[i] == '&') ++i;
      // A shelf is drawn at the height of the tick's tip, long enough for the wider text plus 2.
      // Without both texts there is no shelf and the pen gets no further gap.
      if (!above.empty() || !below.empty()) {
        double len = std::max(width(above), width(below)) + 2;
        if (!above.empty()) out.Runs.push_back({above, {x, 2 * h + 2}});
        if (!below.empty()) out.Runs.push_back({below, {x, h - 2}});
        out.Lines.push_back({x, 2 * h, x + len, 2 * h});
        x += len + g;
      }
    } else if (c == '&' && i + 1 < s.size() && s[i + 1] == '&') {
      run += '&';
      i += 2;
    } else {
      // A "&" followed by neither another "&" nor a digit from 1 to 6 also ends here and is drawn
      // as an ordinary character.
      run += c;
      ++i;
    }
  }
  flush(false);
  return out;
}

void DrawText(int32_t mode, uint32_t color, int32_t slant, const std::string& text, Pnt at, double widthFactor,
              double height, double angle) {
  std::string s = Prepared(text);
  if (s.empty()) return;
  // The choice uses the height before it is rounded below, so 6.96 gives 2 although it is drawn as
  // 7. The TStrokeText constructor applies the same test and has to stay in step.
  int16_t t = std::fabs(height) >= 7 ? 1 : 2;
  if (mode == DrawModeErase) t = static_cast<int16_t>(-t);
  SetDrawPen(t, color, mode == DrawModeHighlight);
  // The height is rounded to tenths and the width factor cut to hundredths: 3.46 becomes 3.5 and
  // 0.857 becomes 0.85. CalcTextLength measures with the values as given.
  height = std::nearbyint(height * 10) / 10;
  widthFactor = std::trunc(widthFactor * 100) / 100;
  TOblBufer* buf = Drv().ScratchBufer.get();
  if (!buf) return;
  // Whatever the scratch buffer held is dropped, so afterwards it holds this text alone. A caller
  // that needs the earlier contents must take the buffer away first, as TStrokeScope does.
  buf->AllClear();
  const TPColor pc{color, 0};
  TMarkupLayout l = LayoutMarkupText(slant, s, height, widthFactor, angle);
  const double ca = std::cos(angle), sa = std::sin(angle);
  // Turns a layout point about the insertion point and shifts it there: at 90 degrees the point
  // (10, 0) lands 10 above "at".
  auto place = [&](double x, double y) { return Pnt{at.xp + x * ca - y * sa, at.yp + x * sa + y * ca}; };
  // Runs may be empty, since a fraction such as "!;2!" still adds a run for its missing upper
  // part.
  for (const auto& r : l.Runs)
    if (!r.Text.empty()) DrawVectorText(slant, r.Text, pc, t, place(r.At.xp, r.At.yp), height, widthFactor, angle);
  for (const LIN& ln : l.Lines)
    buf->AddLine(pc, t, 0, 0, 0, MakeLin(place(ln.xl1, ln.yl1), place(ln.xl2, ln.yl2)));
  for (const OKR& c : l.Circles) {
    Pnt p = place(c.XOC, c.YOC);
    buf->AddCircle(pc, t, {p.xp, p.yp, c.RO}, 0);
  }
}

// Adds up widths and gaps without placing anything. It works in the unscaled height;
// CalcTextLength divides the finished sum by TekMstb.
double MeasureMarkupText(int32_t slant, const std::string& text, double height, double widthFactor) {
  const double g = 0.2 * height * widthFactor + (widthFactor < 0 ? -1.5 : 1.5);
  const double S = height / 5;
  auto width = [&](const std::string& t) { return VectorTextLength(slant, t, height, widthFactor); };
  double w = 0;
  std::string run;
  const std::string& s = text;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if ((c == '!' || c == '&') && i + 1 < s.size() && s[i + 1] == c) {
      run += c;
      i += 2;
    } else if (c == '!') {
      if (!run.empty()) w += width(run) + g;
      run.clear();
      ++i;
      std::string up = TakeUntil(s, i, ";!"), down;
      if (i < s.size() && s[i] == ';') {
        ++i;
        down = TakeUntil(s, i, "!");
      }
      if (i < s.size()) ++i;
      w += std::max(width(up), width(down)) + g;
    } else if (c == '&' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '6') {
      if (!run.empty()) w += width(run) + g;
      run.clear();
      const int sign = s[i + 1] - '0';
      i += 2;
      w += width(TakeUntil(s, i, ";&")) + 4.2 * S;
      std::string above, below;
      if (i < s.size() && s[i] == ';') {
        ++i;
        above = TakeUntil(s, i, ";&");
        if (i < s.size() && s[i] == ';') {
          ++i;
          below = TakeUntil(s, i, "&");
        }
      }
      if (i < s.size() && s[i] == '&') ++i;
      if (above.empty() && below.empty()) {
        w += 8.687 * S + (sign > 3 ? 2 * S : 0);
      } else {
        w += std::max(width(above), width(below)) + g;
      }
    } else {
      run += c;
      ++i;
    }
  }
  // Text at the end gets no gap behind it, since nothing follows.
  if (!run.empty()) w += width(run);
  return w;
}

double CalcTextLength(int32_t slant, const std::string& text, double height, double widthFactor) {
  std::string s = Prepared(text);
  if (s.empty()) return 0;
  // NormalTextSlant turns 0 into 90, which also keeps sin(a) away from zero for upright text.
  const double a = NormalTextSlant(slant) * 3.14159265358979323846 / 180;
  double w = MeasureMarkupText(NormalTextSlant(slant), s, std::fabs(height), widthFactor);
  // A slanted letter's top reaches beyond its foot by height times the cotangent of the slant:
  // about 1.34 for height 5 at 75 degrees, nearly nothing at 90. SignOf adds it in the direction
  // the text runs, so a negative length grows more negative.
  return (w + SignOf(w) * std::fabs(height) * std::cos(a) / std::sin(a)) / Drv().TekMstb;
}

namespace {

// Whether the text holds a marker that is not doubled ("!!", "&&").
bool HasFraction(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '!') continue;
    if (i + 1 < s.size() && s[i + 1] == '!') {
      // Skipping the second mark of a pair keeps it from being taken as an opening one: in
      // "!!!1;2!" only the third mark starts a fraction.
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

bool HasSign(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    // The same digits as in LayoutMarkupText; a "&" before anything else is plain text and adds no
    // height.
    if (s[i + 1] >= '1' && s[i + 1] <= '6') return true;
  }
  return false;
}

} // namespace

namespace {

// The markup heights of a frame: the frame's height and its base corner for
// a text at "at" whose diagonal direction is D.
void MarkupFrame(const std::string& text, Pnt at, double height, double D, double& hh, Pnt& base) {
  // The caller sets hh and base beforehand, and plain text leaves both alone. The order of the
  // tests counts: height 5 gives 12 for a fraction, but a sign then sets 17 and keeps the
  // fraction's base, and "$" adds its half height last and sets the base's y anew.
  const bool fraction = HasFraction(text), sign = HasSign(text);
  if (fraction) {
    hh = 2 * height + 2;
    base = {at.xp + std::cos(D) * height / 2, at.yp + std::sin(D) * (height / 2 + 2)};
  }
  if (sign) hh = height + 12;
  if (text.find('#') != std::string::npos && !fraction && !sign) hh += height / 2;
  if (text.find('$') != std::string::npos) {
    hh += height / 2;
    base.yp = at.yp + std::sin(D) * height / 2;
  }
}

std::array<Pnt, 4> FrameCorners(Pnt base, double b, double hh, double angle) {
  // The upward side is the base line's direction turned by 90 degrees: at angle 0 the corners are
  // base, base + (b, 0), base + (b, hh) and base + (0, hh).
  const double ca = std::cos(angle), sa = std::sin(angle);
  Pnt p2{base.xp + b * ca, base.yp + b * sa};
  return {base, p2, Pnt{p2.xp - hh * sa, p2.yp + hh * ca}, Pnt{base.xp - hh * sa, base.yp + hh * ca}};
}

constexpr double FramePi = 3.14159265358979323846;

} // namespace

std::array<Pnt, 4> TextFrame(int32_t slant, const std::string& text, bool flag, Pnt at, double margin, double height,
                             double widthFactor, double angle) {
  const double m = margin / Drv().TekMstb;
  const double b = CalcTextLength(slant, text, height, widthFactor) + 2 * m;
  // Rounding noise such as -1e-9 would otherwise take the negative branch of D and turn the
  // diagonal from down-left to up-left for a level text.
  if (std::fabs(angle) < 1e-7) angle = 0;
  const double D = angle >= 0 ? angle + 5 * FramePi / 4 : angle - 5 * FramePi / 4;
  double hh = height;
  Pnt base = at;
  if (!flag) MarkupFrame(text, at, height, D, hh, base);
  // MarkupFrame works in unscaled heights, so the scale is applied once here, together with the
  // margin above and below.
  hh = hh / Drv().TekMstb + 2 * m;
  // The diagonal step of sqrt(2) m moves the base corner by m along each side: a margin of 2 at
  // angle 0 gives (-2, -2).
  base = PolarPoint(base, std::sqrt(2.0) * m, D);
  return FrameCorners(base, b, hh, angle);
}

std::array<Pnt, 4> TextFrameOnBaseLine(int32_t slant, const std::string& text, Pnt tp, Pnt tk, double height,
                                       double widthFactor) {
  // DirectionAngle never returns a negative angle, so one form of D is enough here, unlike in
  // TextFrame.
  const double angle = DirectionAngle(tp, tk);
  const double D = angle + 5 * FramePi / 4;
  double hh = height;
  Pnt base = tp;
  MarkupFrame(text, tp, height, D, hh, base);
  return FrameCorners(base, CalcTextLength(slant, text, height, widthFactor), hh / Drv().TekMstb, angle);
}

void InstallTextLength() {
  // The registered function takes the slant last, CalcTextLength takes it first.
  Drv().TextLength = [](const std::string& text, double height, double widthFactor, int16_t slant) {
    return CalcTextLength(slant, text, height, widthFactor);
  };
}

} // namespace orv::druvok

namespace orv::druvok {

namespace {

// The first pair starts the extents, so min and max need no value beforehand. The points a and b
// may come in any order.
void Widen(bool& any, Pnt& min, Pnt& max, Pnt a, Pnt b) {
  if (!any) {
    min = max = a;
    any = true;
  }
  for (Pnt p : {a, b}) {
    min.xp = std::min(min.xp, p.xp);
    min.yp = std::min(min.yp, p.yp);
    max.xp = std::max(max.xp, p.xp);
    max.yp = std::max(max.yp, p.yp);
  }
}

// The kernel state a text is stroked in: the read's scale and base point
// and a scratch buffer of its own, put back however the stroking ends.
class TStrokeScope {
public:
  TStrokeScope(double scale, Pnt base)
      : FScale(Drv().TekMstb), FBase(Drv().BazaPnt), FScratch(std::move(Drv().ScratchBufer)) {
    TDrvState& g = Drv();
    g.TekMstb = scale;
    g.BazaPnt = base;
    // DrawText draws nothing without a scratch buffer and clears the one it finds; a fresh one
    // gives it a target and leaves the caller's strokes alone.
    g.ScratchBufer = std::make_unique<TOblBufer>(1000);
  }
  ~TStrokeScope() {
    TDrvState& g = Drv();
    g.TekMstb = FScale;
    g.BazaPnt = FBase;
    g.ScratchBufer = std::move(FScratch);
  }
  // Has to be called before the scope ends, since the destructor puts the old buffer over the new
  // one.
  std::unique_ptr<TOblBufer> Take() { return std::move(Drv().ScratchBufer); }

private:
  double FScale;
  Pnt FBase;
  std::unique_ptr<TOblBufer> FScratch;
};

} // namespace

// The scale and base point are taken from Drv() at this moment, so the element has to be made
// while the state of its read is still set.
TStrokeText::TStrokeText(uint32_t color, int16_t slant, std::string text, Pnt at, double widthFactor, double height,
                         double angle)
    : TElement(ekStrokes, TPColor{color, 0}, std::fabs(height) >= 7 ? 1 : 2, 0, 0, 0), Color(color), Slant(slant),
      Text(std::move(text)), At(at), WidthFactor(widthFactor), Height(height), Angle(angle), FScale(Drv().TekMstb),
      FBase(Drv().BazaPnt) {}

const TOblBufer& TStrokeText::Strokes() const {
  // The strokes are made once: a later change of Text, Height or another public field does not
  // reach strokes already made. The first call also swaps the state in Drv() for a while, although
  // the method is const.
  if (!FStrokes) {
    TStrokeScope scope(FScale, FBase);
    DrawText(1, Color, Slant, Text, At, WidthFactor, Height, Angle);
    FStrokes = scope.Take();
    // Their extents, worked out once with them.
    FAnyExtents = false;
    FLinesOnly = true;
    for (int32_t i = 0; i < FStrokes->Count(); ++i) {
      const TElement& e = *FStrokes->Item(i);
      // A single stroke that is no line switches GabaritPlaced to its stroke-by-stroke way.
      FLinesOnly = FLinesOnly && e.nom == ekLine;
      Pnt a, b;
      if (e.Gabarit(a, b)) Widen(FAnyExtents, FMin, FMax, a, b);
    }
  }
  return *FStrokes;
}

void TStrokeText::AppendStrokes(TOblBufer& target) const {
  const TOblBufer& s = Strokes();
  for (int32_t i = 0; i < s.Count(); ++i)
    if (std::unique_ptr<TElement> copy = s.Item(i)->Copy()) target.Add(std::move(copy));
}

std::unique_ptr<TElement> TStrokeText::Copy() {
  auto c = std::make_unique<TStrokeText>(Color, Slant, Text, At, WidthFactor, Height, Angle);
  c->widim = widim;
  // The constructor has just taken the current scale and base point, which may belong to another
  // read, so the original's are put over them. The strokes are not copied; the copy makes its own
  // when needed.
  c->FScale = FScale;
  c->FBase = FBase;
  return c;
}

void TStrokeText::NearestPoint(Pnt point, Pnt& nearest, double& distance) {
  const TOblBufer& s = Strokes();
  // A negative distance means no point found; nearest is then left as it was. Strokes that report
  // a negative distance are passed over.
  distance = -1;
  for (int32_t i = 0; i < s.Count(); ++i) {
    Pnt p;
    double d = -1;
    s.Item(i)->NearestPoint(point, p, d);
    if (d >= 0 && (distance < 0 || d < distance)) {
      distance = d;
      nearest = p;
    }
  }
}

void TStrokeText::Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) {
  const TOblBufer& s = Strokes();
  for (int32_t i = 0; i < s.Count(); ++i)
    s.Item(i)->Draw(toBuffer, base, drawNotErase, placement);
}

void TStrokeText::SaveToDos(TDosWriter& w) const {
  // The strokes are written one by one; the text itself is not written here.
  const TOblBufer& s = Strokes();
  for (int32_t i = 0; i < s.Count(); ++i)
    s.Item(i)->SaveToDos(w);
}

bool TStrokeText::Gabarit(Pnt& min, Pnt& max) const {
  // Called for its effect: it fills FMin, FMax and FAnyExtents, which are meaningless before.
  Strokes();
  if (!FAnyExtents) return false;
  min = FMin;
  max = FMax;
  return true;
}

bool TStrokeText::GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const {
  const TOblBufer& s = Strokes();
  if (placement.Angle == 0 && FLinesOnly) {
    // Unturned, each placed coordinate grows or falls with the same one of
    // the point alone, so the placed corners of the extents are the extents
    // of the placed strokes (a circle's radius is scaled apart: not so).
    if (!FAnyExtents) return false;
    const Pnt a = placement.Apply(FMin, base), b = placement.Apply(FMax, base);
    // A placement that mirrors swaps the corners: an extent of 2 to 6 may become -2 to -6, so the
    // smaller and larger are picked again.
    min = {std::min(a.xp, b.xp), std::min(a.yp, b.yp)};
    max = {std::max(a.xp, b.xp), std::max(a.yp, b.yp)};
    return true;
  }
  bool any = false;
  for (int32_t i = 0; i < s.Count(); ++i) {
    Pnt a, b;
    if (s.Item(i)->GabaritPlaced(base, a, b, placement)) Widen(any, min, max, a, b);
  }
  return any;
}

bool TStrokeText::InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const {
  // One stroke that answers true decides for the whole text; a text without strokes gives false.
  const TOblBufer& s = Strokes();
  for (int32_t i = 0; i < s.Count(); ++i)
    if (s.Item(i)->InoknoPlaced(base, min, max, placement)) return true;
  return false;
}

void ExpandStrokeTexts(TOblBufer& list) {
  // The list is emptied first and refilled in the old order, so the strokes take the place of
  // their text and nothing is added to a list being walked through. Other elements are moved back,
  // not copied.
  std::vector<std::unique_ptr<TElement>> items = list.ReleaseAll();
  for (auto& e : items) {
    if (const auto* t = dynamic_cast<const TStrokeText*>(e.get()))
      t->AppendStrokes(list);
    else
      list.Add(std::move(e));
  }
}

} // namespace orv::druvok
