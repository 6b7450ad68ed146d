/*
 * Keeps an owning, ordered list of drawing elements and turns drawing calls into them. The Add
 * methods for lines, circles, arcs, texts and rasters move their points to the base point and
 * scale of the kernel state, so both must be set before the call. End marks of lines and arcs are
 * not stored as marks there: AddLineEnd expands them into further lines and circles after the
 * element. The extents functions and dai_lod read the finished list back.
 */
#include "druvok/OblBufer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::druvok {

namespace {
constexpr double Pi = std::numbers::pi;

// The comparison is negated so that a NaN, which fails every comparison, counts as out of range
// too.
bool OutOfRange(std::initializer_list<double> values) {
  for (double v : values)
    if (!(std::fabs(v) <= MaxCoordinate)) return true;
  return false;
}

// TransformPoint by the scale about BazaPnt, without a turn.
Pnt Frame(Pnt p) {
  // With scale 2 and base point (10, 5), the point (13, 9) becomes (6, 8).
  const TDrvState& g = Drv();
  return {g.TekMstb * (p.xp - g.BazaPnt.xp), g.TekMstb * (p.yp - g.BazaPnt.yp)};
}

// The drawing scale is 1 while the marks are expanded, so that their paper
// lengths are kept.
class TUnitScale {
public:
  TUnitScale() : FOld(Drv().TekMstb) { Drv().TekMstb = 1; }
  // Restores the scale on leaving the scope, also by an exception. Frame reads the same scale, so
  // points must be framed before such an object is created.
  ~TUnitScale() { Drv().TekMstb = FOld; }

private:
  double FOld;
};

bool SkippedInExtents(const TElement& e) {
  if (e.nom == ekPoint) return true;
  // The range test relies on the order of the element kind constants; kinds outside it are counted
  // whatever their line type.
  return e.nom >= ekLine && e.nom <= ekText && e.tipl == LineTypeNone;
}

void Widen(Pnt& min, Pnt& max, Pnt p) {
  min.xp = std::min(min.xp, p.xp);
  min.yp = std::min(min.yp, p.yp);
  max.xp = std::max(max.xp, p.xp);
  max.yp = std::max(max.yp, p.yp);
}

// Characters of a UTF-8 text (the text is one byte a character in the files).
int16_t CharCount(const std::string& s) {
  int16_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// An inverted box, so the first point widened into it sets both corners. If nothing is counted,
// min stays greater than max, which callers can test.
constexpr Pnt EmptyMin{1e11, 1e11}, EmptyMax{-1e11, -1e11};

} // namespace

int32_t TOblBufer::Add(std::unique_ptr<TElement> element) {
  FItems.push_back(std::move(element));
  return Count() - 1;
}

void TOblBufer::TakeAll(TOblBufer& source) {
  // Without this test, taking a list into itself would end in clear() and lose its elements.
  if (&source == this) return;
  FItems.reserve(FItems.size() + source.FItems.size());
  for (auto& e : source.FItems)
    FItems.push_back(std::move(e));
  source.FItems.clear();
}

void TOblBufer::Delete(int32_t index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

std::vector<std::unique_ptr<TElement>> TOblBufer::ReleaseAll() {
  std::vector<std::unique_ptr<TElement>> items;
  items.swap(FItems);
  return items;
}

void TOblBufer::Insert(int32_t index, std::unique_ptr<TElement> element) {
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, std::move(element));
}

void TOblBufer::Gabarit(Pnt& min, Pnt& max) const {
  min = EmptyMin;
  max = EmptyMax;
  for (const auto& e : FItems) {
    if (SkippedInExtents(*e)) continue;
    Pnt a, b;
    if (!e->Gabarit(a, b)) continue;
    Widen(min, max, a);
    Widen(min, max, b);
  }
}

void ListGabarit(const TOblBufer& list, Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) {
  min = EmptyMin;
  max = EmptyMax;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TElement& e = *list.Item(i);
    if (SkippedInExtents(e)) continue;
    Pnt a, b;
    if (!e.GabaritPlaced(base, a, b, placement)) continue;
    Widen(min, max, a);
    Widen(min, max, b);
  }
}

// An empty list is reported by npr = 0, while a bad index into a filled list leaves r unchanged.
// Shape fields of other kinds are not cleared, so npr must be read first to know which one is
// valid.
void TOblBufer::dai_lod(int32_t index, Primitiv& r) const {
  if (FItems.empty()) {
    r.npr = 0;
    return;
  }
  if (index < 0 || index >= Count()) return;
  const TElement& e = *FItems[static_cast<size_t>(index)];
  r.npr = e.nom;
  r.ColorPr = e.ColorEl;
  r.jrk_swet = e.jrk;
  r.tl = e.tipl;
  r.tns = e.tipns;
  r.tks = e.tipks;
  r.tolst = e.tolst;
  if (auto* l = dynamic_cast<const TLin*>(&e))
    r.lin = l->Lin;
  else if (auto* c = dynamic_cast<const TOkr*>(&e))
    r.okr = c->Okr;
  else if (auto* a = dynamic_cast<const TDug*>(&e))
    r.dug = a->Dug;
  else if (auto* t = dynamic_cast<const TText*>(&e)) {
    r.txt = t->Str;
    r.Extra16 = t->Extra16;
    r.Extra8 = t->Extra8;
  }
}

void CopyElements(TOblBufer& target, TOblBufer& source) {
  for (int32_t i = 0; i < source.Count(); ++i) {
    std::unique_ptr<TElement> copy = source.Item(i)->Copy();
    // An element that yields no copy ends the copying; those already added stay in target.
    if (!copy) return;
    target.Add(std::move(copy));
  }
}

void InsertLine(TOblBufer& list, int32_t index, TPColor color, const LIN& seg, double tolst, int16_t startMark,
                int16_t endMark, int16_t tipl) {
  // Takes seg as it is, without Frame or a range check, and keeps the marks in the element,
  // whereas AddLine expands them.
  auto line = std::make_unique<TLin>(color, tipl, startMark, endMark, tolst);
  line->Lin = seg;
  list.Insert(index, std::move(line));
}

void TOblBufer::AddPoint(int16_t tipl) {
  auto p = std::make_unique<TPnt>(Drv().ColorTable[1], tipl);
  p->P = Drv().BazaPnt;
  Add(std::move(p));
}

bool TOblBufer::AddLine(TPColor color, int16_t tipl, int16_t startMark, int16_t endMark, double tolst, const LIN& seg) {
  if (OutOfRange({seg.xl1, seg.yl1, seg.xl2, seg.yl2}) || SamePoint(SegStart(seg), SegEnd(seg))) return false;
  Pnt a = Frame(SegStart(seg)), b = Frame(SegEnd(seg));
  auto line = std::make_unique<TLin>(color, tipl, 0, 0, tolst);
  line->Lin = MakeLin(a, b);
  Add(std::move(line));
  if (startMark == 0 && endMark == 0) return true;
  TUnitScale unit;
  // Both marks get the line in the same direction; the angle Pi turns the end mark round so that
  // it faces the other way.
  if (startMark != 0) AddLineEnd(color, startMark, 0, a, MakeLin(a, b));
  if (endMark != 0) AddLineEnd(color, endMark, Pi, b, MakeLin(a, b));
  return true;
}

void TOblBufer::AddCircle(TPColor color, int16_t tipl, const OKR& circle, double tolst) {
  if (circle.RO == 0 || OutOfRange({circle.XOC, circle.YOC, circle.RO})) return;
  Pnt c = Frame({circle.XOC, circle.YOC});
  auto e = std::make_unique<TOkr>(color, tipl, 0, 0, tolst);
  e->Okr = {c.xp, c.yp, circle.RO * Drv().TekMstb};
  Add(std::move(e));
}

void TOblBufer::AddArc(TPColor color, int16_t tipl, int16_t startMark, int16_t endMark, double tolst, const DUGA& arc) {
  if (OutOfRange({arc.XD1, arc.YD1, arc.XD2, arc.YD2, arc.XDC, arc.YDC}) || SamePoint(ArcStart(arc), ArcCentre(arc)))
    return;
  Pnt s = Frame(ArcStart(arc)), e = Frame(ArcEnd(arc)), c = Frame(ArcCentre(arc));
  auto el = std::make_unique<TDug>(color, tipl, 0, 0, tolst);
  el->Dug = {arc.ORN, s.xp, s.yp, e.xp, e.yp, c.xp, c.yp};
  Add(std::move(el));
  if (startMark == 0 && endMark == 0) return;
  Pnt end = e;
  // Ends that meet within 0.001 are made equal, so the angles match and the test below adds a full
  // turn: the arc is a whole circle. A clockwise arc from 0 to Pi / 2 gets a2 = -3 Pi / 2.
  if (std::fabs(s.xp - e.xp) < 0.001 && std::fabs(s.yp - e.yp) < 0.001) end = s;
  double r = std::hypot(s.xp - c.xp, s.yp - c.yp);
  double a1 = DirectionAngle(c, s), a2 = DirectionAngle(c, end);
  double d = arc.ORN ? 1 : -1;
  if ((a2 - a1) * d <= 0) a2 += 2 * Pi * d;
  if (r == 0) return;
  auto at = [&](double a) { return Pnt{c.xp + r * std::cos(a), c.yp + r * std::sin(a)}; };
  TUnitScale unit;
  // A mark needs a straight line for its direction, so a 6 degree chord at that end stands in for
  // the tangent. Both chords run along the arc, as the line does in AddLine.
  const double step = Pi / 30 * d; // towards the other end
  if (startMark != 0) AddLineEnd(color, startMark, 0, at(a1), MakeLin(at(a1), at(a1 + step)));
  if (endMark != 0) AddLineEnd(color, endMark, Pi, at(a2), MakeLin(at(a2 - step), at(a2)));
}

void TOblBufer::AddText(TPColor color, int16_t slant, const std::string& text, Pnt at, int16_t zerk, uint8_t gde_tp,
                        double widthFactor, double height, double angle) {
  if (OutOfRange({at.xp, at.yp}) || text.find_first_not_of(' ') == std::string::npos) return;
  auto t = std::make_unique<TText>(color, 1);
  StrTxtNew& s = t->Str;
  std::string shortText = ShortStr(text);
  // The count, the length and the stored text all come from shortText, so they agree even where
  // ShortStr changed the text.
  s.kolsim = CharCount(shortText);
  s.zerk = zerk;
  s.gde_tp = gde_tp;
  s.naksim = slant;
  s.nakstr = angle;
  s.hsim = height;
  s.sug = widthFactor;
  s.tp = Frame(at);
  const TTextLengthFn& length = Drv().TextLength;
  // Without a measuring function the length is 0. Height and length are not multiplied by the
  // drawing scale; only the position is.
  s.dlina = length ? length(shortText, height, widthFactor, slant) : 0.0;
  s.tk = PolarPoint(s.tp, s.dlina, angle);
  s.txt = shortText;
  Add(std::move(t));
}

void TOblBufer::AddRaster(Pnt at, const TBmpImage& bitmap, double koefX, double koefY) {
  const TDrvState& g = Drv();
  auto r = std::make_unique<TRastr>(g.ColorTable[1]);
  r->Origin = Frame(at);
  r->Mstb = g.TekMstb;
  r->KoefX = koefX;
  r->KoefY = koefY;
  r->Bitmap = bitmap;
  // Clears the top byte in the element's own copy, so 0xFF102030 becomes 0x00102030 and the
  // caller's bitmap is untouched.
  for (uint32_t& p : r->Bitmap.Pixels)
    p &= 0x00FFFFFF;
  r->SizeX = bitmap.Width / g.PixMMX;
  r->SizeY = bitmap.Height / g.PixMMY;
  Add(std::move(r));
}

// Works in coordinates that are already framed: at and seg go to the figure as they are, and its
// strokes and circles are added unchanged.
void TOblBufer::AddLineEnd(TPColor color, int32_t kind, double baseAngle, Pnt at, const LIN& seg) {
  if (kind == 131) return;
  TMarkFigure f = LineEndFigure(kind, seg, baseAngle, at.xp, at.yp);
  auto stroke = [&](const LIN& s) {
    auto line = std::make_unique<TLin>(color, 2, 0, 0, 0);
    line->Lin = s;
    Add(std::move(line));
  };
  for (const LIN& s : f.Strokes)
    stroke(s);
  for (const OKR& c : f.Circles) {
    auto circle = std::make_unique<TOkr>(color, 2, 0, 0, 0);
    circle->Okr = c;
    Add(std::move(circle));
  }
  if (!f.HasTriangle) return;
  // The fill of the triangle: strokes from its first side back to the side
  // through the mark point.
  const double k = f.TriangleScale;
  // For a segment pointing right and baseAngle 0, first is 90 degrees, back 180 and dir -30. Each
  // step of k along dir moves k * h away from the first side, so stroke i needs length i * h * k
  // to return to it.
  const double first = DirectionAngle(SegStart(seg), SegEnd(seg)) + baseAngle + Pi / 2;
  const double back = first - Pi / 2 + Pi;
  const double h = std::sqrt(3.0) / 2;
  Pnt p = f.Triangle[0];
  double dir = first - 2 * Pi / 3;
  auto fill = [&](double len) {
    Pnt to{p.xp + len * k * std::cos(back), p.yp + len * k * std::sin(back)};
    stroke(MakeLin(p, to));
  };
  for (int i = 1; i <= 5; ++i) {
    p = {p.xp + k * std::cos(dir), p.yp + k * std::sin(dir)};
    fill(i * h);
  }
  // Turned by another 120 degrees, the walk comes back along the next side and the strokes shrink
  // from 4h to h. Together that makes nine strokes, k / 2 apart, for a side of 5k.
  dir -= 2 * Pi / 3;
  for (int i = 1; i <= 4; ++i) {
    p = {p.xp + k * std::cos(dir), p.yp + k * std::sin(dir)};
    fill((5 - i) * h);
  }
}

} // namespace orv::druvok
