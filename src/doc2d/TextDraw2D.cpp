/*
 * Turns a line of marked-up text into pen strokes, or into a length and a frame. The text is
 * converted from UTF-8 to one-byte characters and split into plain runs, fractions and roughness
 * signs; each run is then parsed into glyph codes that are laid out one after another from a pen
 * position. Drawing and frame calculation share this layout, which strokes nothing when its output
 * is switched off. GetTextLength adds up the same runs by rules of its own, so its result can
 * differ from the laid-out length. Positions are computed along an unturned line and rotated about
 * the base point last.
 */
#include "doc2d/TextDraw2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "doc2d/VectorFont.h"
#include "draw2d/Screen2D.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// The source fills the units digit of a glyph code and the index mode the tens digit. ParseRun
// also uses source 1, for a glyph read from a numbered font.
enum TSource : int32_t { SrcMain = 0, SrcSecond = 2, SrcSpecial = 4 };
enum TIndexMode : int32_t { IdxNormal = 0, IdxUpper = 10, IdxLower = 20 };

struct TGlyphCode {
  // For example font 5, upper index, source 1 gives 5 * 1000 + 10 + 1 = 5011.
  int32_t Code = -1; // font * 1000 + index mode + source; -1: no glyph
  int32_t Font = 0, Mode = 0, Source = 0;
  int32_t Index = 0; // offset in the font or index in the table
  int32_t Symbol = -1;
};

// Where a line goes: the output and the turn about the base point.
struct TTextOut {
  // False by default, so a default TTextOut only measures and List and Base are not used for
  // output.
  bool Draw = false;
  IElementTarget2D* List = nullptr;
  Pnt Base;
  double Angle = 0;
  // x and y are offsets from Base in the unturned line; at angle 0 the sine and cosine are
  // skipped.
  Pnt Place(double x, double y) const {
    return Angle == 0 ? Pnt{Base.xp + x, Base.yp + y} : RotateTextPoint({Base.xp + x, Base.yp + y}, Base, Angle);
  }
  void To(bool draw, double x, double y) const {
    if (!Draw) return;
    Pnt p = Place(x, y);
    MoveOrLineTo(draw, List, p.xp, p.yp);
  }
};

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// The glyph codes of a plain run (no fractions, no signs).
std::vector<TGlyphCode> ParseRun(const std::string& s) {
  std::vector<TGlyphCode> r;
  TMasorvFont& fonts = FontList();
  int32_t font = 0, source = SrcMain, mode = IdxNormal;
  bool special = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // The character after a single backslash is consumed here in either case: with a second digit
    // it gives one symbol, otherwise it is dropped without a glyph. Special mode then ends, so
    // each symbol needs its own backslash.
    if (special) {
      if (i + 1 < s.size() && Digit(c) && Digit(s[i + 1])) {
        int32_t n = (c - '0') * 10 + (s[i + 1] - '0');
        ++i;
        TGlyphCode g;
        g.Symbol = n;
        g.Mode = mode;
        g.Source = SrcSpecial;
        g.Index = SpecialSymbolIndex(n);
        g.Code = g.Index > 0 ? mode + SrcSpecial : -1;
        r.push_back(g);
      }
      special = false;
      continue;
    }
    if (c == '^') {
      if (i + 2 < s.size() && Digit(s[i + 1]) && Digit(s[i + 2]))
        font = (s[i + 1] - '0') * 10 + (s[i + 2] - '0');
      else
        font = 0;
      // Both characters after "^" are skipped even when they are not digits: "^05A" sets font 5
      // and goes on at "A", "^xyA" sets font 0 and also goes on at "A". The limit keeps i inside
      // the text when it ends early.
      i = std::min(i + 2, s.size() - 1);
      continue;
    }
    if (c == '@') {
      source = source == SrcMain ? SrcSecond : SrcMain;
      font = 0;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < s.size() && s[i + 1] == '\\') {
        ++i; // a literal backslash, drawn below
      } else {
        special = true;
        font = 0;
        continue;
      }
    } else if (c == '#') {
      // A "#" inside a lower index switches straight to the upper one, without passing through
      // normal; "$" does the same the other way.
      mode = mode == IdxUpper ? IdxNormal : IdxUpper;
      continue;
    } else if (c == '$') {
      mode = mode == IdxLower ? IdxNormal : IdxLower;
      continue;
    }
    uint8_t code = static_cast<uint8_t>(s[i]);
    TGlyphCode g;
    g.Font = font;
    g.Mode = mode;
    // A numbered font takes precedence over the alphabet chosen with "@", which counts only while
    // font is 0.
    if (font > 0) {
      TOrvFont* f = fonts.Font(font);
      g.Source = f && f->flagfont ? 1 : SrcMain;
      g.Index = GetGlyphOffset(fonts, font, code);
    } else if (source == SrcSecond) {
      g.Source = SrcSecond;
      g.Index = SecondAlphabetIndex(code);
    } else {
      g.Source = SrcMain;
      g.Index = MainAlphabetIndex(code);
    }
    // An index of 0 or less means that there is no glyph; the code stays in the list as -1 so that
    // the layout leaves a blank for it.
    g.Code = g.Index > 0 ? font * 1000 + mode + g.Source : -1;
    r.push_back(g);
  }
  return r;
}

// One plain run laid out from the pen (x, y in the line's own frame);
// returns the end of the run (pen less one gap).
double LayOutTextGlyphs(const std::string& run, double x, double y, double height, double factor, double slantDeg,
                        const TTextOut& out) {
  std::vector<TGlyphCode> codes = ParseRun(run);
  TMasorvFont& fonts = FontList();
  // The cotangent of the slant is the sideways shift per unit of height, about 0.27 at 75 degrees.
  // The angle must not be 0, where the sine is 0; the callers replace 0 first. At 90 the value is
  // set to exactly 0, because the rounded cosine is not.
  double slant = std::cos(slantDeg * Pi / 180) / std::sin(slantDeg * Pi / 180);
  if (slantDeg == 90) slant = 0;
  int32_t mode = IdxNormal;
  double scale = 1;
  // savedX and savedY are where the index began, furthest is the right end of the index parts
  // already laid out.
  double savedX = x, savedY = y, furthest = x;
  // Captures scale by reference, so the gap shrinks together with the index glyphs.
  auto gap = [&]() { return 0.2 * height * factor * scale; };
  for (const TGlyphCode& g : codes) {
    if (g.Mode != mode) {
      // SetTextIndexMode
      if (mode == IdxNormal) {
        savedX = x, savedY = y;
        furthest = x;
      } else {
        // Going from one index to the other returns to the point where the first began, so both
        // stand one above the other; furthest remembers the longer.
        furthest = std::max(furthest, x);
        x = savedX;
      }
      mode = g.Mode;
      if (mode == IdxNormal) {
        // Normal text resumes after the longer index, back on the baseline.
        x = std::max(furthest, x);
        y = savedY;
        scale = 1;
      } else {
        scale = 0.7;
        // At height 5 an upper index is raised by 3.5 and a lower one dropped by 1.75, both drawn
        // at 0.7 of the size.
        y = mode == IdxUpper ? savedY + 0.7 * height : savedY - 0.35 * height;
      }
    }
    // Glyph coordinates are hundredths of the letter height; the width factor stretches only x.
    double ua = 0.01 * height * scale * factor, uu = 0.01 * height * scale;
    if (g.Code == -1) {
      x += 0.8 * height * factor * scale;
      continue;
    }
    TGlyph2D glyph;
    bool builtIn = true;
    double sl = slant;
    if (g.Source == SrcSpecial) {
      glyph = BuiltInGlyph(TBuiltInTable::Special, g.Index);
      // Only these symbols lean with the text; the other special symbols stay upright at any
      // slant.
      bool slanted = (g.Symbol >= 31 && g.Symbol <= 33) || (g.Symbol >= 40 && g.Symbol <= 51);
      if (!slanted) sl = 0;
    } else if (g.Source == SrcSecond) {
      glyph = BuiltInGlyph(TBuiltInTable::Second, g.Index);
    } else if (g.Source == 1) {
      glyph = ReadGlyph(fonts, g.Font, !out.Draw, g.Index);
      builtIn = false;
    } else {
      glyph = BuiltInGlyph(TBuiltInTable::Main, g.Index);
    }
    if (out.Draw) {
      const std::vector<int16_t>& v = glyph.Strokes;
      for (size_t i = 0; i + 1 < v.size(); i += 2) {
        int32_t sx = v[i], sy = v[i + 1];
        // An x above 1999 ends the strokes, so the pairs after it are not drawn.
        if (sx > 1999) break;
        bool move = i == 0 || sx >= 500;
        // An x of 500 or more marks a move with the pen up and carries an offset of 1000: 1030
        // moves to 30 and 980 to -20. The first pair is a move whatever its value.
        if (sx >= 500) sx -= 1000;
        out.To(!move, (sx + sy * sl) * ua + x, sy * uu + y);
      }
    }
    // Built-in glyphs get a gap after their advance; glyphs from a numbered font bring the whole
    // step in the advance itself.
    x += glyph.Advance * ua + (builtIn ? gap() : 0);
  }
  if (mode != IdxNormal) {
    // A run that ends inside an index still has to clear the longer of the stacked parts.
    x = std::max(furthest, x);
    scale = 1;
  }
  return x - 0.2 * height * factor * scale;
}

// The pieces of a line: plain runs, fractions and roughness signs.
struct TPart {
  int32_t Kind = 0; // 0 plain, 1 fraction, 2 sign
  std::string A, B, C;
  int32_t Form = 0;
};

std::vector<TPart> SplitParts(const std::string& s) {
  // The last part is kept plain at all times: a new plain one follows each fraction or sign, so
  // ordinary characters can be appended to the back. Some plain parts are therefore empty, and the
  // layout passes over them.
  std::vector<TPart> parts(1);
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '!') {
      if (i + 1 < s.size() && s[i + 1] == '!') {
        parts.back().A += '!';
        ++i;
        continue;
      }
      // A fraction needs a ";" and a "!" after it; without both, the "!" is ordinary text. "!1;2!"
      // gives A = "1" and B = "2".
      size_t semi = s.find(';', i + 1), end = semi == std::string::npos ? semi : s.find('!', semi + 1);
      if (end == std::string::npos) {
        parts.back().A += c;
        continue;
      }
      parts.push_back({1, s.substr(i + 1, semi - i - 1), s.substr(semi + 1, end - semi - 1), "", 0});
      parts.push_back({});
      i = end;
      continue;
    }
    if (c == '&') {
      size_t end = s.find('&', i + 2);
      // Without a form digit 1 to 6 or a closing "&" the character is ordinary text. The search
      // starts after the digit, so the body may be empty.
      if (i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '6' && end != std::string::npos) {
        TPart p;
        p.Kind = 2;
        p.Form = s[i + 1] - '0';
        std::string body = s.substr(i + 2, end - i - 2);
        std::string* field[3] = {&p.A, &p.B, &p.C};
        int f = 0;
        // Only the first two ";" separate fields; further ones stay in C, so "a;b;c;d" gives C =
        // "c;d".
        for (char b : body)
          if (b == ';' && f < 2)
            ++f;
          else
            *field[f] += b;
        parts.push_back(p);
        parts.push_back({});
        i = end;
        continue;
      }
      if (i + 1 < s.size() && s[i + 1] == '&') ++i;
      parts.back().A += '&';
      continue;
    }
    parts.back().A += c;
  }
  return parts;
}

// Lays the run out upright from 0 without output. An empty run gives minus one gap, for example -1
// at height 5 and factor 1.
double RunLength(const std::string& run, double height, double factor) {
  return LayOutTextGlyphs(run, 0, 0, height, factor, 90, TTextOut{});
}

// Lays the whole line out; returns its length along the line.
double LayOutLine(const std::string& ansi, double height, double factor, double slantDeg, const TTextOut& out,
                  bool* hasFraction = nullptr, bool* hasIndex = nullptr) {
  std::vector<TPart> parts = SplitParts(ansi);
  // The gap around fractions and signs; the fixed 1.5 takes the sign of the factor, so a mirrored
  // line is spaced in its own direction. Height 5 and factor 1 give 2.5.
  double g = factor * height * 0.2 + (factor > 0 ? 1.5 : -1.5);
  double h = height / Gpr().TekMstb;
  double u = h / 5;
  // x is the pen for the next part and may include a gap; end is where the last part stopped, so a
  // gap after a closing fraction or sign is not counted in the length.
  double x = 0, y = 0, end = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    const TPart& p = parts[k];
    if (hasIndex && (p.A.find('#') != std::string::npos || p.A.find('$') != std::string::npos)) *hasIndex = true;
    if (p.Kind == 0) {
      if (p.A.empty()) continue;
      end = LayOutTextGlyphs(p.A, x, y, height, factor, slantDeg, out);
      x = end;
      continue;
    }
    // Text before a fraction or a sign gets the gap.
    if (k > 0 && parts[k - 1].Kind == 0 && !parts[k - 1].A.empty()) x += g;
    if (p.Kind == 1) {
      if (hasFraction) *hasFraction = true;
      // Both parts are measured first, since the shorter one is centred over or under the longer
      // and the bar takes the longer length.
      double ln = RunLength(p.A, height, factor), ld = RunLength(p.B, height, factor);
      double longer = std::max(ln, ld);
      // The bar lies at h / 2, the upper text 1 unit above it and the top of the lower text 1 unit
      // below: at scale 1 and height 5 the bar is at 2.5 and the baselines are at 3.5 and -3.5.
      LayOutTextGlyphs(p.A, x + (longer - ln) / 2, y + h / 2 + 1, height, factor, slantDeg, out);
      LayOutTextGlyphs(p.B, x + (longer - ld) / 2, y - h / 2 - 1, height, factor, slantDeg, out);
      out.To(false, x, y + h / 2);
      out.To(true, x + longer, y + h / 2);
      x += longer;
      end = x;
      x += g;
      continue;
    }
    // A surface-roughness sign.
    double la = RunLength(p.A, height, factor);
    LayOutTextGlyphs(p.A, x, y + h + 2, height, factor, slantDeg, out);
    x += la - 3 * u;
    // Since h is 5u, both arms rise at about 60 degrees: 5u over 2.887u on the left, 10u over 5.8u
    // on the right.
    out.To(false, x, y + h);
    out.To(true, x + 2.887 * u, y);
    out.To(true, x + 8.687 * u, y + 2 * h);
    // Forms 2 and 5 close the V into a triangle at the height of its left arm.
    if (p.Form == 2 || p.Form == 5) {
      out.To(false, x, y + h);
      out.To(true, x + 8.687 * u - 2.8873 * u, y + h);
    }
    auto circle = [&](double cx, double cy) {
      if (!out.Draw) return;
      DrawCircleAt(out.List, 1.5 * u, out.Place(cx, cy));
    };
    // 8.687u - 5.8u is 2.887u, so this circle is centred above the tip, between the arms.
    if (p.Form == 3 || p.Form == 6) circle(x + 8.687 * u - 5.8 * u, y + h - 2 * u);
    if (p.Form >= 4) circle(x + 2.887 * u, y + 10 * u);
    x += 8.687 * u;
    if (p.Form >= 4) x += 2 * u;
    double lb = RunLength(p.B, height, factor), lc = RunLength(p.C, height, factor);
    LayOutTextGlyphs(p.B, x, y + 2 * h + 2, height, factor, slantDeg, out);
    LayOutTextGlyphs(p.C, x, y + h - 2, height, factor, slantDeg, out);
    double longer = std::max(lb, lc);
    if (!p.B.empty() || !p.C.empty()) {
      out.To(false, x, y + 2 * h);
      out.To(true, x + longer + 2, y + 2 * h);
      // The shelf ends 2 units past the longer text, and the next part starts from there.
      x += longer + 2;
    }
    end = x;
    if (longer > 0) x += g;
  }
  return end;
}

// The length of a whole line by the measuring rules: a fraction counts as
// its longer part and the gap after it; a roughness sign as 4.2 units, then
// the longer of its shelf texts and a gap (with both empty the V itself,
// 2 units more for the signs with the circle above). The unit is a fifth
// of the letter height; the scale is applied by the caller.
double MeasureLine(const std::string& ansi, double height, double factor) {
  std::vector<TPart> parts = SplitParts(ansi);
  double g = factor * height * 0.2 + (factor > 0 ? 1.5 : -1.5);
  double u = height / 5;
  // Unlike in LayOutLine, the gap after a fraction or a filled shelf is counted even at the end of
  // the line.
  double len = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    const TPart& p = parts[k];
    if (p.Kind == 0) {
      if (!p.A.empty()) len += RunLength(p.A, height, factor);
      continue;
    }
    if (k > 0 && parts[k - 1].Kind == 0 && !parts[k - 1].A.empty()) len += g;
    if (p.Kind == 1) {
      len += std::max(RunLength(p.A, height, factor), RunLength(p.B, height, factor)) + g;
      continue;
    }
    // At height 5 and factor 1 a form 5 sign with empty shelf texts adds 4.2 + 8.687 + 2 = 14.887.
    // The text in A is not measured.
    len += 4.2 * u;
    if (p.B.empty() && p.C.empty()) {
      len += 8.687 * u;
      if (p.Form >= 4) len += 2 * u;
    } else {
      len += std::max(RunLength(p.B, height, factor), RunLength(p.C, height, factor)) + g;
    }
  }
  return len;
}

// In code page 1251 the first "ё" (184) becomes "е" (229). Trailing blanks are dropped, so a text
// of blanks alone comes out empty.
std::string Prepared(const std::string& text) {
  std::string s = Utf8ToAnsi(text);
  size_t yo = s.find(static_cast<char>(184));
  if (yo != std::string::npos) s[yo] = static_cast<char>(229);
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

} // namespace

Pnt RotateTextPoint(const Pnt& p, const Pnt& c, double angle) {
  double dx = p.xp - c.xp, dy = p.yp - c.yp, cs = std::cos(angle), sn = std::sin(angle);
  return {c.xp + dx * cs - dy * sn, c.yp + dx * sn + dy * cs};
}

Pnt BuildVectorText(double slantDeg, const std::string& text, bool draw, IElementTarget2D* list, const Pnt& base,
                    double widthFactor, double height, double angle) {
  std::string s = Utf8ToAnsi(text);
  // A slant of 0 stands for upright text and would otherwise divide by zero in the layout.
  if (slantDeg == 0) slantDeg = 90;
  if (height < 0) {
    // A negative height means the text turned by half a turn about base, not mirrored.
    angle += Pi;
    if (angle > 2 * Pi) angle -= 2 * Pi;
    height = -height;
  }
  TTextOut out{draw, list, base, angle};
  double len = LayOutLine(s, height, widthFactor, slantDeg, out);
  return out.Place(len, 0);
}

double GetTextLength(double slantDeg, const std::string& text, double widthFactor, double height) {
  std::string s = Prepared(text);
  if (slantDeg > 120)
    while (slantDeg > 360)
      slantDeg -= 360;
  // Angles outside 30 to 120 count as 75, so 0 is measured as 75 here, while the drawing takes it
  // as 90. Whole turns above 360 are removed first: 450 becomes 90.
  if (slantDeg < 30 || slantDeg > 120) slantDeg = 75;
  double len = MeasureLine(s, std::fabs(height), widthFactor);
  double sign = len > 0 ? 1 : len < 0 ? -1 : 0;
  double rad = slantDeg * Pi / 180;
  // Adds the overhang of the slanted letter tops, about 1.34 for height 5 at 75 degrees; an angle
  // above 90 shortens the length instead.
  len += sign * std::cos(rad) * std::fabs(height) / std::sin(rad);
  return len / Gpr().TekMstb;
}

double CalcTextFrame(double slantDeg, const std::string& text, const Pnt& base, double angle, double widthFactor,
                     double height, std::array<Pnt, 4>& corners, bool lengthOnly) {
  bool fraction = false, index = false;
  std::string s = Utf8ToAnsi(text);
  double h = std::fabs(height);
  double len = LayOutLine(s, h, widthFactor, slantDeg == 0 ? 90 : slantDeg, TTextOut{}, &fraction, &index);
  // The corners are left untouched in this case.
  if (lengthOnly) return len;
  if (height < 0) angle += Pi;
  double lo = 0, hi = h;
  // A fraction reaches below and above the line: height 5 gives -2.5 to 9.5, before the margin of
  // 1.
  if (fraction) lo = -h / 2, hi = lo + 2 * h + 2;
  if (index) lo -= h / 2, hi += h / 2;
  // The corners run from the lower left to the lower right, upper right and upper left of the
  // unturned line.
  const Pnt local[4] = {{-1, lo - 1}, {len + 1, lo - 1}, {len + 1, hi + 1}, {-1, hi + 1}};
  for (int i = 0; i < 4; ++i)
    corners[static_cast<size_t>(i)] = RotateTextPoint(local[i] + base, base, angle);
  return len;
}

double CalcTextFramePoints(const StrTxtNew& text, std::array<Pnt, 4>& corners) {
  return CalcTextFrame(text.naksim, text.txt, text.tp, text.nakstr, text.sug, text.hsim, corners);
}

void DrawTextElement(int32_t mode, uint32_t color, const StrTxtNew& text, IElementTarget2D* target) {
  // Converted back to UTF-8 because CalcTextFrame and BuildVectorText convert their text
  // themselves.
  std::string s = AnsiToUtf8(Prepared(text.txt));
  if (s.empty()) return;
  // The height is rounded to tenths and the factor cut to hundredths: 3.47 becomes 3.5, 0.857
  // becomes 0.85. The frame and the strokes use the same adjusted values.
  double height = std::round(text.hsim * 10) / 10;
  double factor = std::trunc(text.sug * 100) / 100;
  int32_t pen = std::fabs(height) >= 7 ? 1 : 2;
  if (mode == 2) pen = -pen;
  std::array<Pnt, 4> c;
  CalcTextFrame(text.naksim, s, text.tp, text.nakstr, factor, height, c);
  // Only canvas drawing is tested against the window and sets a pen; a target receives the strokes
  // wherever the text lies.
  if (!target) {
    Pnt a = c[0], b = c[2], d = c[1], e = c[3];
    // The text counts as visible when either diagonal of its frame meets the window.
    bool visible = ClipLineToRect(Gpr().GranOkna1, Gpr().GranOkna2, a, b) ||
                   ClipLineToRect(Gpr().GranOkna1, Gpr().GranOkna2, d, e);
    if (!visible) return;
    SetPenForLineType(pen, color, mode == 3);
  }
  BuildVectorText(text.naksim, s, true, target, text.tp, factor, height, text.nakstr);
}

} // namespace orv
