/*
 * Splits drawing elements where they cross the contour in the working buffer and decides for each
 * piece whether it stays. CutByContour hands each line, circle, arc and text of a list to
 * CutElement, which collects the crossings in a Tmas, sorts them along the element, sets test
 * points between them and has InsideContour classify these by counting ray crossings. The contour
 * is read from the driver state on each call, so the buffer must not change during a cut and must
 * not be the list itself. With an empty contour no point is inside: keepInside then removes all
 * four kinds.
 */
#include "druvok/DrvCut.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"

namespace orv::druvok {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double RayTurn = Pi / 20;
// A ray turned all the way round gives up: the points keep the last count.
constexpr int32_t MaxRayTurns = 40;

// Brings an angle to whole degrees in 0..359, so that directions can be compared for equality:
// -π/2 becomes 3π/2 and then 270. The remainder at the end turns a result of 360 back into 0.
int32_t WholeDegrees(double angle) {
  const int32_t d = RadToDegInt(std::fmod(angle, 2 * Pi) + (angle < 0 ? 2 * Pi : 0));
  return d % 360;
}

// The sweep from the arc's start to p (360 whole degrees counting as 0).
double SweepTo(const DUGA& arc, Pnt p) {
  const DUGA part{arc.ORN, arc.XD1, arc.YD1, p.xp, p.yp, arc.XDC, arc.YDC};
  const double s = ArcSweepAngle(part);
  // As a full turn, a point at the arc's own start would sort behind all others; as 0 it comes
  // first.
  return RadToDegInt(s) == 360 ? 0 : s;
}

DUGA ArcBetween(uint8_t orn, Pnt a, Pnt b, Pnt c) {
  return {orn, a.xp, a.yp, b.xp, b.yp, c.xp, c.yp};
}

// The contour elements of the working buffer.
std::vector<Primitiv> Contour() {
  std::vector<Primitiv> out;
  const TOblBufer* w = Drv().WorkBufer;
  if (!w) return out;
  for (int32_t i = 0; i < w->Count(); ++i) {
    Primitiv p;
    w->dai_lod(i, p);
    // Intersections and InsideContour take whatever is neither line nor circle for an arc, so no
    // other kind may pass here.
    if (p.npr >= ekLine && p.npr <= ekArc) out.push_back(p);
  }
  return out;
}

// The intersections of an element (a text as its base line) with one
// contour element, on both.
void Intersections(const Primitiv& e, const Primitiv& c, std::vector<Pnt>& out) {
  uint8_t code = 0;
  Pnt p1, p2;
  const bool straight = e.npr == ekLine || e.npr == ekText;
  const LIN seg = e.npr == ekText ? MakeLin(e.txt.tp, e.txt.tk) : e.lin;
  // One point comes in p2, two in p2 and p1.
  auto take = [&](int) {
    if (code == 1 || code == 2) out.push_back(p2);
    if (code == 2) out.push_back(p1);
  };
  if (straight) {
    if (c.npr == ekLine) {
      // Two segments give at most one point, and it comes in p1, unlike in the routines below.
      IntersectSegments(seg, c.lin, code, p1);
      if (code == 1) out.push_back(p1);
    } else if (c.npr == ekCircle) {
      IntersectSegmentCircle(c.okr, seg, code, p1, p2);
      take(2);
    } else {
      IntersectSegmentArc(c.dug, seg, code, p1, p2);
      take(2);
    }
  } else if (e.npr == ekCircle) {
    if (c.npr == ekLine)
      IntersectSegmentCircle(e.okr, c.lin, code, p1, p2);
    else if (c.npr == ekCircle)
      IntersectCircles(e.okr, c.okr, code, p1, p2);
    else
      IntersectCircleArc(e.okr, c.dug, code, p1, p2);
    take(2);
  } else if (e.npr == ekArc) {
    // Each routine has a fixed argument order, the curve before the line and the circle before the
    // arc, whichever of them is the element being cut.
    if (c.npr == ekLine)
      IntersectSegmentArc(e.dug, c.lin, code, p1, p2);
    else if (c.npr == ekCircle)
      IntersectCircleArc(c.okr, e.dug, code, p1, p2);
    else
      IntersectArcs(e.dug, c.dug, code, p1, p2);
    take(2);
  }
}

void SplitPoints(const Primitiv& e, const std::vector<Primitiv>& contour, Tmas& t) {
  std::vector<Pnt> found;
  for (const Primitiv& c : contour)
    Intersections(e, c, found);
  // A contour corner is found once for each of the two sides that meet there; one split point is
  // enough, and a second would make an empty piece.
  for (Pnt p : found)
    t.AddUnique(p);
}

bool Kept(const Pmas& test, bool keepInside) {
  return keepInside ? test.Inside : !test.Inside;
}

// The mark kinds of a piece: the element's own at its own ends only.
void PieceMarks(const Primitiv& e, Pnt start, Pnt end, Pnt a, Pnt b, int16_t& sm, int16_t& em) {
  // An end made by the cut gets mark 0: cutting 0..10 at 4 leaves the start mark on 0..4 and the
  // end mark on 4..10.
  sm = SamePoint(a, start) ? e.tns : 0;
  em = SamePoint(b, end) ? e.tks : 0;
}

// The byte offsets of the characters of a UTF-8 text.
std::vector<size_t> CharStarts(const std::string& s) {
  std::vector<size_t> out;
  // Bytes of the form 10xxxxxx continue a character and are passed over: the bytes D0 AF 31 give
  // the offsets 0 and 2.
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  return out;
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

// The point that came first stays. CutElement adds the element's ends after the crossings, so a
// crossing at an end stands for that end.
void Tmas::AddUnique(Pnt p) {
  for (const Pmas& q : Points)
    if (SamePoint(q.P, p)) return;
  Points.push_back(Pmas{p});
}

void Tmas::SortByDistance(Pnt from) {
  for (Pmas& q : Points)
    q.Key = PointDistance(from, q.P);
  std::stable_sort(Points.begin(), Points.end(), [](const Pmas& a, const Pmas& b) { return a.Key < b.Key; });
}

void Tmas::SortByAngle(const DUGA& arc, bool full) {
  if (Points.empty()) return;
  // A circle has no start of its own, so its first split point serves as one. Crossings A and B
  // become A, B, A, which gives the arcs A to B and B to A.
  DUGA from = arc;
  if (full) {
    from.XD1 = Points[0].P.xp;
    from.YD1 = Points[0].P.yp;
  }
  for (size_t i = 0; i < Points.size(); ++i)
    Points[i].Key = full && i == 0 ? 0 : SweepTo(from, Points[i].P);
  std::stable_sort(Points.begin(), Points.end(), [](const Pmas& a, const Pmas& b) { return a.Key < b.Key; });
  if (full) Points.push_back(Points.front());
}

// n points give n + 1 tests, and the piece from Points[i] to Points[i + 1] has its middle in
// Tests[i + 1]. Points at 0, 4 and 10 give tests at 0, 2, 7 and 10.
void Tmas::TestPointsStraight() {
  Tests.clear();
  if (Points.empty()) return;
  Tests.push_back(Pmas{Points.front().P});
  for (size_t i = 0; i + 1 < Points.size(); ++i)
    Tests.push_back(Pmas{MidPoint(Points[i].P, Points[i + 1].P)});
  Tests.push_back(Pmas{Points.back().P});
}

// With full the two end tests are missing, so the middle of piece i is Tests[i] and not Tests[i +
// 1]; CutElement indexes accordingly. A single point still gives two tests, which keeps Tests[size
// / 2] valid for an arc whose ends coincide.
void Tmas::TestPointsCurved(uint8_t orn, Pnt centre, bool full, Pnt a, Pnt b) {
  Tests.clear();
  if (Points.size() == 1) {
    Tests.push_back(Pmas{a});
    Tests.push_back(Pmas{b});
    return;
  }
  if (Points.empty()) return;
  if (!full) Tests.push_back(Pmas{Points.front().P});
  for (size_t i = 0; i + 1 < Points.size(); ++i)
    Tests.push_back(Pmas{ArcMidPoint(ArcBetween(orn, Points[i].P, Points[i + 1].P, centre))});
  if (!full) Tests.push_back(Pmas{Points.back().P});
}

// An odd number of crossings means inside. All points share one ray direction: as soon as one of
// them meets a doubtful hit, the direction turns and every point is counted afresh. An empty
// contour ends after the first round.
void InsideContour(std::vector<Pmas>& tests, bool boundary) {
  const std::vector<Primitiv> contour = Contour();
  const double eps = Drv().EpsRawn;
  double theta = 0;
  for (int32_t turns = 0;; ++turns) {
    const int32_t deg = WholeDegrees(theta);
    const bool mayTurn = turns < MaxRayTurns;
    bool turn = false;
    // The hits are found on the whole line through the point, so they can lie behind it. Only
    // those in the ray's own direction, compared in whole degrees, count.
    auto along = [&](Pnt from, Pnt x) { return WholeDegrees(DirectionAngle(from, x)) == deg; };
    for (Pmas& t : tests) {
      t.Crossings = 0;
      t.OnContour = false;
      const Pnt p = t.P;
      for (const Primitiv& c : contour) {
        if (c.npr == ekLine) {
          const Pnt a = SegStart(c.lin), b = SegEnd(c.lin);
          if (SamePoint(a, b)) continue;
          if (boundary && PointOnSegment(p, c.lin)) {
            // In size the cross product is the segment's length times the distance of p from its
            // line, so it is near 0 when p is in line with the segment.
            const double cross = (b.xp - a.xp) * (p.yp - a.yp) - (b.yp - a.yp) * (p.xp - a.xp);
            if (std::fabs(cross) < eps) {
              t.OnContour = true;
              continue;
            }
          }
          double A1, B1, C1, A2, B2, C2;
          LineEquation(MakeLin(p, {p.xp + std::cos(theta), p.yp + std::sin(theta)}), A1, B1, C1);
          LineEquation(c.lin, A2, B2, C2);
          bool ok = false;
          double x = 0, y = 0;
          SolveLinear2x2(ok, x, y, A1, B1, -C1, A2, B2, -C2); // A·x + B·y + C = 0
          // A segment parallel to the ray has no single crossing and adds nothing.
          if (!ok) continue;
          const Pnt X{x, y};
          if (!PointOnSegment(X, c.lin) || !along(p, X)) continue;
          // A corner belongs to two segments and could count twice where the ray passes from one
          // side to the other once, which would spoil the parity. Another direction avoids it.
          if (SamePoint(X, a) || SamePoint(X, b)) {
            turn = true;
            break;
          }
          ++t.Crossings;
        } else if (c.npr == ekCircle) {
          if (boundary && std::fabs(PointDistance(p, {c.okr.XOC, c.okr.YOC}) - c.okr.RO) < eps) {
            t.OnContour = true;
            continue;
          }
          uint8_t code = 0;
          Pnt p1, p2;
          IntersectLineCircle(c.okr, code, p1, p2, p, theta);
          if (code == 1) {
            turn = true;
            break;
          }
          // From inside, one hit lies ahead and one behind: at the centre of a circle of radius 5
          // with theta 0 the hits lie at 0° and 180°, and 1 is added. From outside, both or
          // neither count.
          if (code == 2) t.Crossings += along(p, p1) + along(p, p2);
        } else {
          if (boundary && PointOnArc(p, c.dug)) {
            t.OnContour = true;
            continue;
          }
          const Pnt centre = ArcCentre(c.dug);
          uint8_t code = 0;
          Pnt p1, p2;
          // The arc is met through its full circle, with the radius taken from centre to start;
          // afterwards only hits on the arc itself are counted.
          IntersectLineCircle({centre.xp, centre.yp, PointDistance(centre, ArcStart(c.dug))}, code, p1, p2, p, theta);
          if (code == 1) {
            turn = true;
            break;
          }
          if (code != 2) continue;
          bool atEnd = false;
          for (Pnt q : {p1, p2})
            atEnd = atEnd || SamePoint(q, ArcStart(c.dug)) || SamePoint(q, ArcEnd(c.dug));
          if (atEnd) {
            turn = true;
            break;
          }
          for (Pnt q : {p1, p2})
            if (PointOnArc(q, c.dug) && along(p, q)) ++t.Crossings;
        }
      }
      if (turn && mayTurn) break;
      t.Inside = t.OnContour || t.Crossings % 2 == 1;
    }
    if (!turn || !mayTurn) return;
    // Upright rays are left out: the tenth step would reach 90° and therefore goes on to 99°.
    do
      theta += RayTurn;
    while (std::fabs(std::cos(theta)) <= 1e-4);
  }
}

// K true keeps the inside. An element that is not split is judged as a whole and gives no pieces;
// a split one is marked by go() and replaced by those of its pieces that lie on the kept side.
void CutElement(const Primitiv& e, bool K, bool testOnly, TOblBufer& pieces, bool& removed, bool& touched) {
  removed = touched = false;
  const std::vector<Primitiv> contour = Contour();
  Tmas t;
  auto allInside = [&] { return std::all_of(t.Tests.begin(), t.Tests.end(), [](const Pmas& p) { return p.Inside; }); };
  auto go = [&] {
    touched = true;
    removed = !testOnly;
  };
  switch (e.npr) {
  case ekLine: {
    const Pnt s = SegStart(e.lin), f = SegEnd(e.lin);
    SplitPoints(e, contour, t);
    t.AddUnique(s);
    t.AddUnique(f);
    t.SortByDistance(s);
    t.TestPointsStraight();
    InsideContour(t.Tests, true);
    // The contour meets the line at its ends at most. Cutting away the inside needs both ends and
    // the middle inside; keeping the inside looks at the middle alone, since an end may rest on
    // the contour.
    if (t.Points.size() <= 2) {
      if ((!K && allInside()) || (K && !t.Tests[t.Tests.size() / 2].Inside)) go();
      return;
    }
    go();
    if (testOnly) return;
    for (size_t i = 0; i + 1 < t.Points.size(); ++i) {
      const Pnt a = t.Points[i].P, b = t.Points[i + 1].P;
      if (!Kept(t.Tests[i + 1], K) || SamePoint(a, b)) continue;
      int16_t sm = 0, em = 0;
      PieceMarks(e, s, f, a, b, sm, em);
      pieces.AddLine(e.ColorPr, e.tl, sm, em, e.tolst, MakeLin(a, b));
    }
    return;
  }
  case ekCircle: {
    const Pnt c{e.okr.XOC, e.okr.YOC};
    SplitPoints(e, contour, t);
    if (t.Points.size() < 2) {
      // Fewer than two split points do not divide a circle, so its top and bottom points stand for
      // all of it. Boundary detection is off, because a circle touching the contour from outside
      // at one of them would otherwise count as inside.
      std::vector<Pmas> ends{Pmas{{c.xp, c.yp + e.okr.RO}}, Pmas{{c.xp, c.yp - e.okr.RO}}};
      InsideContour(ends, false);
      const bool anyIn = ends[0].Inside || ends[1].Inside, anyOut = !ends[0].Inside || !ends[1].Inside;
      if ((!K && anyIn) || (K && anyOut)) go();
      return;
    }
    go();
    // Sorting, arc middles and pieces must all use the same turn, here 1; otherwise the test would
    // look at one arc and the piece would be the one opposite.
    const DUGA full = ArcBetween(1, t.Points[0].P, t.Points[0].P, c);
    t.SortByAngle(full, true);
    t.TestPointsCurved(1, c, true, {}, {});
    InsideContour(t.Tests, true);
    if (testOnly) return;
    for (size_t i = 0; i + 1 < t.Points.size(); ++i) {
      const Pnt a = t.Points[i].P, b = t.Points[i + 1].P;
      if (!Kept(t.Tests[i], K) || SamePoint(a, b)) continue;
      pieces.AddArc(e.ColorPr, e.tl, e.tns, e.tks, e.tolst, ArcBetween(1, a, b, c));
    }
    return;
  }
  case ekArc: {
    const Pnt s = ArcStart(e.dug), f = ArcEnd(e.dug), c = ArcCentre(e.dug);
    SplitPoints(e, contour, t);
    t.AddUnique(s);
    t.AddUnique(f);
    t.SortByAngle(e.dug, false);
    t.TestPointsCurved(e.dug.ORN, c, false, s, f);
    InsideContour(t.Tests, true);
    if (t.Points.size() <= 2) {
      if ((!K && allInside()) || (K && !t.Tests[t.Tests.size() / 2].Inside)) go();
      return;
    }
    go();
    if (testOnly) return;
    for (size_t i = 0; i + 1 < t.Points.size(); ++i) {
      const Pnt a = t.Points[i].P, b = t.Points[i + 1].P;
      if (!Kept(t.Tests[i + 1], K) || SamePoint(a, b)) continue;
      int16_t sm = 0, em = 0;
      PieceMarks(e, s, f, a, b, sm, em);
      pieces.AddArc(e.ColorPr, e.tl, sm, em, e.tolst, ArcBetween(e.dug.ORN, a, b, c));
    }
    return;
  }
  case ekText: {
    const std::string text = Trimmed(e.txt.txt);
    const Pnt s = e.txt.tp, f = e.txt.tk;
    SplitPoints(e, contour, t);
    t.AddUnique(s);
    t.AddUnique(f);
    t.SortByDistance(s);
    t.TestPointsStraight();
    InsideContour(t.Tests, true);
    if (t.Points.size() <= 2) {
      // A text of blanks goes in either case and leaves no piece.
      if (text.empty() || (!K && allInside()) || (K && !t.Tests[t.Tests.size() / 2].Inside)) go();
      return;
    }
    go();
    if (testOnly) return;
    for (size_t i = 0; i + 1 < t.Points.size(); ++i) {
      if (!Kept(t.Tests[i + 1], K)) continue;
      const double from = PointDistance(s, t.Points[i].P), to = PointDistance(s, t.Points[i + 1].P);
      const std::vector<size_t> starts = CharStarts(text);
      const TTextLengthFn& length = Drv().TextLength;
      // The length of the first k characters, which is where character k begins on the base line.
      // Without a length function it is 0.
      auto endOf = [&](size_t k) {
        const std::string head = text.substr(0, k < starts.size() ? starts[k] : text.size());
        return length ? length(head, e.txt.hsim, e.txt.sug, e.txt.naksim) : 0.0;
      };
      size_t first = starts.size(), last = starts.size();
      // first is the first character that begins within the kept stretch, last the one whose end
      // passes it, so a character across the far cut stays whole. Five characters 2 wide begin at
      // 0, 2, 4, 6 and 8; a stretch of 3..7 gives first 2 and last 3, and the part is set 4 from
      // s.
      for (size_t k = 0; k < starts.size(); ++k) {
        const double begin = endOf(k);
        if (first == starts.size() && begin >= from - 1e-9 && begin <= to) first = k;
        if (first != starts.size() && endOf(k + 1) > to) {
          last = k;
          break;
        }
      }
      if (first < starts.size()) {
        // No character reached past the stretch, so the part runs to the end of the text.
        if (last >= starts.size()) last = starts.size() - 1;
        const size_t a = starts[first], b = last + 1 < starts.size() ? starts[last + 1] : text.size();
        const std::string part = text.substr(a, b > a ? b - a : 0);
        const Pnt at = PolarPoint(s, endOf(first), e.txt.nakstr);
        pieces.AddText(e.ColorPr, e.txt.naksim, part, at, e.txt.zerk, e.txt.gde_tp, e.txt.sug, e.txt.hsim,
                       e.txt.nakstr);
      }
      break; // further kept pieces give no text
    }
    return;
  }
  default: return;
  }
}

void CutByContour(TOblBufer& list, bool keepInside) {
  // The pieces stay in the frame of the elements they come from.
  TDrvState& g = Drv();
  const double scale = g.TekMstb;
  const Pnt base = g.BazaPnt;
  g.TekMstb = 1;
  g.BazaPnt = {0, 0};
  // Puts scale and base back on every way out, an exception included.
  struct TPutBack {
    double Scale;
    Pnt Base;
    ~TPutBack() {
      Drv().TekMstb = Scale;
      Drv().BazaPnt = Base;
    }
  } putBack{scale, base};
  ExpandStrokeTexts(list);
  // The items are taken out and added again one at a time. The current one is thus the last in the
  // list, a removal takes just that one, and the survivors keep their order.
  std::vector<std::unique_ptr<TElement>> items = list.ReleaseAll();
  TOblBufer pieces;
  for (auto& item : items) {
    Primitiv r;
    list.Add(std::move(item));
    list.dai_lod(list.Count() - 1, r);
    if (r.npr != ekLine && r.npr != ekCircle && r.npr != ekArc && r.npr != ekText) continue;
    bool removed = false, touched = false;
    CutElement(r, keepInside, false, pieces, removed, touched);
    if (removed) list.Delete(list.Count() - 1);
  }
  list.TakeAll(pieces);
}

} // namespace orv::druvok
