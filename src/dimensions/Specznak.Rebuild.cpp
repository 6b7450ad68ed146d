/*
 * Rebuilds a special sign for a change of scale from X to the current TekMstb, so that its leaders
 * and texts keep their size on paper. Read picks a reading step by nomspc; the step recovers
 * points, texts, end marks and colour from the sign's old elements and stores in a TPlan a builder
 * call bound to them. RebuildSpecznak then empties the layer and runs that call, which fills the
 * layer again through TekStructur. The call runs after the old elements are gone, so its closure
 * must hold copied values and no element pointers. When a step returns false, the layer stays as
 * it was.
 */
#include "dimensions/Specznak.Rebuild.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "dimensions/RazmerState.h"
#include "dimensions/Specznak.Geometry.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
// Two distances that identify a text's role are equal within this.
constexpr double EpsTextRole = 0.1;

// Compares in drawing units, not paper millimetres: at X = 1 a text 2.05 from the shelf still
// passes as 2 away, one at 2.2 does not.
bool SameDistance(double a, double b) {
  return std::fabs(a - b) < EpsTextRole;
}

// The distance of p from the line through l (from its start when l has no
// length).
double DistanceToLine(const LIN& l, const Pnt& p) {
  const double dx = l.xl2 - l.xl1, dy = l.yl2 - l.yl1;
  const double len = std::hypot(dx, dy);
  // A sign without a shelf is read with a shelf of no length; without this branch the division
  // below would be by zero.
  if (len == 0) return RasstPnt(l.pl1(), p);
  // The cross product over the length measures to the endless line, so a text beyond the end of
  // the shelf still gives its height above it.
  return std::fabs((p.xp - l.xl1) * dy - (p.yp - l.yl1) * dx) / len;
}

// The point from a towards b at |ab| times k.
Pnt Scaled(const Pnt& a, const Pnt& b, double k) {
  return {a.xp + (b.xp - a.xp) * k, a.yp + (b.yp - a.yp) * k};
}

// The cast rests on the kind tag nom; null or another kind gives null, so callers need to test
// just the result.
const TLin* LineOf(const TElement* e) {
  return e && e->nom == KindLin ? static_cast<const TLin*>(e) : nullptr;
}
const TText* TextOf(const TElement* e) {
  return e && e->nom == KindText ? static_cast<const TText*>(e) : nullptr;
}

// What one kind's reading step collects: the builder's call with its
// arguments, the colour for entry 2, the text height and slant, and the
// members that the builder makes again (the other texts are kept).
struct TPlan {
  std::function<void()> Build;
  TPColor Color;
  bool HasText = false;
  double Height = 0;
  int16_t Slant = 0;
  // Indexed like the layer at the time of reading. It decides for texts alone: an untaken text is
  // put back after the build, while an untaken element of another kind goes with the rest.
  std::vector<bool> Taken;

  explicit TPlan(int32_t count) : Taken(static_cast<size_t>(count), false) {}
  void Take(int32_t i) { Taken[static_cast<size_t>(i)] = true; }
  // The last call wins when texts differ in height or slant. Without a call HasText stays false
  // and the build uses the current ParRazRis values.
  void TextSize(const TText* t) {
    HasText = true;
    Height = t->Tte.hsim;
    Slant = t->Tte.naksim;
  }
};

// The members of the inner layer by kind, with their indices.
struct TMembers {
  std::vector<std::pair<int32_t, const TLin*>> Lines;
  std::vector<std::pair<int32_t, const TText*>> Texts;

  // The indices count from the start of the layer even when from skips members, so they can go
  // straight to TPlan::Take.
  explicit TMembers(const TOblBufer& inner, int32_t from = 0) {
    for (int32_t i = from; i < inner.Count(); ++i) {
      const TElement* e = inner.Items(i);
      if (const TLin* l = LineOf(e)) Lines.emplace_back(i, l);
      if (const TText* t = TextOf(e)) Texts.emplace_back(i, t);
    }
  }
};

// ---- the reading steps, one per family of kinds; false: the layer does
// not hold what the kind is read from ----

// Kinds 1 to 18: the leader, the shelf and up to four texts by role.
bool ReadLeader(const TSpecznak& s, double X, double k, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  // Items(0) relies on RebuildSpecznak having turned away an empty layer.
  const TLin* leader = LineOf(inner.Items(0));
  if (!leader) return false;
  const Pnt P1 = leader->Tli.pl1(), P2 = leader->Tli.pl2();
  LIN shelf = LIN::Of(P2, P2);
  if (inner.Count() > 1) {
    const TLin* l = LineOf(inner.Items(1));
    if (!l) return false;
    shelf = l->Tli;
    plan.Take(1);
  }
  plan.Take(0);
  plan.Color = leader->ColorEl;
  const int32_t startCap = leader->tipns, endCap = leader->tipks;
  const double thetaL = UglPnt(P1, P2), thetaS = UglPnt(shelf.pl1(), shelf.pl2());
  const LIN leaderLine = LIN::Of(P1, P2);
  // Text1 the far leader text, 2 the near one, 3 the lower shelf text, 4
  // the upper one.
  std::string texts[5];
  bool taken[5] = {false, false, false, false, false};
  // When shelf and leader run the same way, a text is equally far from both lines, so the foot of
  // its perpendicular decides: beyond P2 (e > L) it belongs to the shelf. With X = 1, L = 20 and
  // hsim = 5, a text 2 off the line with its foot 25 from P1 gets role 4; with the foot at 10 it
  // gets role 2.
  const bool along = RawnyChisla(thetaS, thetaL);
  const double L = RasstPnt(P1, P2);
  // The loop binds to a data member of the temporary, which keeps the whole TMembers alive;
  // through a function returning a reference it would dangle before C++23.
  for (const auto& [i, t] : TMembers(inner, 2).Texts) {
    plan.TextSize(t);
    const Pnt tp = t->Tte.tp;
    // The old elements were laid out at scale X, so the paper distances 2 and hsim + 2 are divided
    // by X and not by TekMstb: X = 2 and hsim = 5 give 1 and 3.5.
    const double nearD = 2 / X, farD = (t->Tte.hsim + 2) / X;
    int role = 0;
    if (along) {
      const Pnt F = ProekPntLin(leaderLine, tp);
      const double d = RasstPnt(tp, F), e = RasstPnt(F, P1);
      if (SameDistance(d, nearD))
        role = e > L ? 4 : 2;
      else if (SameDistance(d, farD))
        role = e > L ? 3 : 1;
    } else {
      // The shelf is tried first, so a text at a fitting distance from both lines counts as a
      // shelf text.
      const double ds = DistanceToLine(shelf, tp);
      if (SameDistance(ds, nearD)) {
        role = 4;
      } else if (SameDistance(ds, farD)) {
        role = 3;
      } else {
        const double dl = DistanceToLine(leaderLine, tp);
        if (SameDistance(dl, nearD))
          role = 2;
        else if (SameDistance(dl, farD))
          role = 1;
      }
    }
    // The builder writes no leader texts for kinds from 12 on.
    if (role == 0 || taken[role] || (role <= 2 && s.nomspc >= 12)) continue;
    // The first text in a role wins. A second one, or one without a role, is not taken and so
    // survives the rebuild.
    taken[role] = true;
    texts[role] = t->Tte.txt;
    plan.Take(i);
  }
  // P1 stays in place and lengths change by k while angles hold. From X = 1 to TekMstb = 2, k is
  // 0.5: a leader of 20 becomes 10, which is 20 on paper both times.
  const Pnt Q2 = Scaled(P1, P2, k);
  const Pnt P3 = PntPoUglu(Q2, thetaS, RasstPnt(shelf.pl1(), shelf.pl2()) * k);
  const int32_t kind = s.nomspc;
  plan.Build = [=] { BuildSpecznakLeader(kind, P1, Q2, P3, texts[1], texts[2], texts[3], texts[4], startCap, endCap); };
  return true;
}

// Kind 19: the group of positions.
bool ReadGroup(const TSpecznak& s, double k, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TLin* leader = LineOf(inner.Items(0));
  if (!leader) return false;
  plan.Color = leader->ColorEl;
  std::vector<std::string> lines;
  for (const auto& [i, t] : TMembers(inner).Texts) {
    lines.push_back(t->Tte.txt);
    plan.TextSize(t);
  }
  std::fill(plan.Taken.begin(), plan.Taken.end(), true);
  const Pnt A = leader->Tli.pl1(), B = Scaled(A, leader->Tli.pl2(), k);
  // Without mutable the captured copies would be const inside the call.
  plan.Build = [=]() mutable { BuildGroupPozic(true, A, B, lines); };
  return true;
}

// Kinds 20 to 30: a framed text or cells behind a polyline leader.
bool ReadFramed(const TSpecznak& s, double k, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TMembers m(inner);
  const int32_t kind = s.nomspc;
  std::string texts[4];
  int32_t cells = 0;
  for (size_t n = 0; n < m.Texts.size() && n < 4; ++n) {
    const TText* t = m.Texts[n].second;
    texts[n] = t->Tte.txt;
    // Empty texts have no cell lines, so they must not enter the count that separates the frame
    // from the leader.
    if (!texts[n].empty()) ++cells;
    plan.Take(m.Texts[n].first);
    if (n == 0) plan.TextSize(t);
    plan.Height = t->Tte.hsim;
  }
  // The leader's segments stand first among the lines, the frame's lines
  // last: four for a framed text, one per cell and three more for cells.
  const int32_t lineCount = static_cast<int32_t>(m.Lines.size());
  int32_t frameLines = 4;
  // Kind 25 with three filled texts has 3 + 3 = 6 frame lines; of 8 lines in the layer the first 2
  // are then the leader.
  if (kind >= 23) frameLines = cells > 0 ? cells + 3 : 0;
  int32_t leaderLines = lineCount - frameLines;
  // These two kinds are read without a leader: the frame of 22 is placed from the start of its
  // first line, that of 23 from Tp.
  if (kind == 22 || kind == 23) leaderLines = 0;
  if (kind == 22 && lineCount < 1) return false;
  if (kind != 22 && kind != 23 && leaderLines < 1) return false;
  for (const auto& [i, l] : m.Lines)
    plan.Take(i);
  plan.Color = m.Lines.empty() ? Gpr().TablColor[2] : m.Lines[0].second->ColorEl;

  std::vector<LIN> leader;
  for (int32_t i = 0; i < leaderLines; ++i)
    leader.push_back(m.Lines[static_cast<size_t>(i)].second->Tli);
  const Pnt O = m.Lines.empty() ? s.Tp : m.Lines[0].second->Tli.pl1();
  const Pnt Tp = s.Tp;
  plan.Build = [=] {
    Pnt P = kind == 23 ? Tp : O;
    // The direction handed to the frame builders is that of the last leader segment; 1, 1 stands
    // when there is no segment.
    double DX = 1, DY = 1;
    const int32_t firstCap = kind == 20 ? 13 : 1;
    for (size_t i = 0; i < leader.size(); ++i) {
      const LIN& seg = leader[i];
      const Pnt from = i == 0 ? seg.pl1() : P;
      // Each segment is scaled as a vector and hung on the new end of the one before, so the
      // polyline stays joined. With k = 0.5, (0,0) to (20,0) to (20,10) becomes (0,0) to (10,0) to
      // (10,5).
      const Pnt to{from.xp + (seg.xl2 - seg.xl1) * k, from.yp + (seg.yl2 - seg.yl1) * k};
      SignThinLine(true, LIN::Of(from, to), i == 0 ? firstCap : 0);
      DX = to.xp - from.xp, DY = to.yp - from.yp;
      P = to;
    }
    if (kind <= 22)
      BuildRamkaText(P, texts[0], DY, DX);
    else
      BuildRamkaCells(kind, P, texts[0], texts[1], texts[2], texts[3], DY, DX);
  };
  return true;
}

// Kind 31: the circle with a leader and a shelf.
bool ReadCircleSign(const TSpecznak& s, double k, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TMembers m(inner);
  const TOkr* circle = nullptr;
  for (int32_t i = 0; i < inner.Count() && !circle; ++i)
    if (inner.Items(i)->nom == KindOkr) circle = static_cast<const TOkr*>(inner.Items(i)), plan.Take(i);
  if (!circle || m.Lines.empty()) return false;
  for (const auto& [i, l] : m.Lines)
    plan.Take(i);
  // A single line serves as both leader and shelf; the shelf then takes the leader's direction.
  const LIN lead = m.Lines.front().second->Tli, shelf = m.Lines.back().second->Tli;
  plan.Color = m.Lines.back().second->ColorEl;
  std::string text;
  if (!m.Texts.empty()) {
    const TText* t = m.Texts.back().second;
    text = t->Tte.txt;
    plan.TextSize(t);
    plan.Take(m.Texts.back().first);
  }
  // The point on the circle right of its centre carries the radius. It is not multiplied by k, so
  // the circle keeps its size in the drawing while the leader changes.
  const Pnt R{circle->TOk.XOC + circle->TOk.RO, circle->TOk.YOC};
  const Pnt P4 = Scaled(lead.pl1(), lead.pl2(), k);
  // Just the shelf's direction is carried over; the 10 is a fixed distance, not the old shelf
  // length.
  const Pnt P3 = PntPoUglu(P4, UglPnt(shelf.pl1(), shelf.pl2()), 10);
  const Pnt C = s.Tp;
  plan.Build = [=] { BuildOkrZnak(true, C, R, text, P3, P4); };
  return true;
}

// Kinds 35 to 38: position numbers in a circle or a triangle.
bool ReadPosition(const TSpecznak& s, double X, double k, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TMembers m(inner);
  const TLin* leader = nullptr;
  std::vector<const TLin*> sides;
  for (const auto& [i, l] : m.Lines) {
    // The end mark tells the lines apart: the first line marked at its start is the leader,
    // unmarked ones are sides of the figure.
    if (l->tipns != 0 && !leader)
      leader = l;
    else if (l->tipns == 0)
      sides.push_back(l);
    plan.Take(i);
  }
  if (!leader) return false;
  plan.Color = m.Lines.back().second->ColorEl;
  std::string texts[3]; // Text3, Text2, Text1 in element order
  for (size_t n = 0; n < m.Texts.size() && n < 3; ++n) {
    texts[n] = m.Texts[n].second->Tte.txt;
    plan.Take(m.Texts[n].first);
  }
  if (!m.Texts.empty()) plan.TextSize(m.Texts.front().second);
  const Pnt O = leader->Tli.pl1(), P = leader->Tli.pl2();
  const int32_t kind = s.nomspc;
  Pnt C = P;
  if (kind == 35 || kind == 36) {
    // The centre lies 7.5 paper millimetres beyond the leader's end, in its direction: a leader of
    // 20 at X = 1 puts C 27.5 from O.
    C = PntPoUglu(O, UglPnt(O, P), RasstPnt(O, P) + 7.5 / X);
  } else if (sides.size() >= 2) {
    const LIN a = sides.front()->Tli, b = sides.back()->Tli;
    const Pnt ma = SeredinaLin(a), mb = SeredinaLin(b);
    // Points outside the two segments count.
    uint8_t code = PrsOne;
    Pnt c;
    // The perpendicular bisectors of two sides meet at the triangle's centre. If they give no
    // single point, C stays at the leader's end.
    PeresLinLin(LIN::Of(ma, PntPoNormali(a, ma, 10)), LIN::Of(mb, PntPoNormali(b, mb, 10)), code, c);
    if (code == PrsOne) C = c;
  }
  // Scaling the full distance from O to the centre keeps it equal on paper: 27.5 with k = 0.5
  // becomes 13.75.
  C = Scaled(O, C, k);
  const Pnt Tp = s.Tp;
  plan.Build = [=] { BuildPozicLeader(kind, true, Tp, texts[2], texts[1], texts[0], C); };
  return true;
}

// Kind 39: the view arrow.
bool ReadViewArrow(const TSpecznak& s, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TLin* arrow = LineOf(inner.Items(0));
  if (!arrow) return false;
  plan.Take(0);
  plan.Color = arrow->ColorEl;
  const TMembers m(inner);
  std::string text;
  if (!m.Texts.empty()) {
    text = m.Texts.back().second->Tte.txt;
    plan.TextSize(m.Texts.back().second);
    plan.Take(m.Texts.back().first);
  }
  for (const auto& [i, l] : m.Lines)
    plan.Take(i);
  const Pnt O = arrow->Tli.pl1();
  const double angle = UglPnt(O, arrow->Tli.pl2());
  // No k is needed here: the start, the text and the angle are handed over, but no length.
  plan.Build = [=] { BuildVidStrelka(true, O, text, angle); };
  return true;
}

// Kinds 41 to 46: surface roughness.
bool ReadRoughness(const TSpecznak& s, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TLin* leg = LineOf(inner.Items(0));
  if (!leg) return false;
  plan.Color = leg->ColorEl;
  const TMembers m(inner);
  std::string texts[3]; // Text3, Text2, Text1 in element order
  for (size_t n = 0; n < m.Texts.size() && n < 3; ++n) {
    texts[n] = m.Texts[n].second->Tte.txt;
    plan.Take(m.Texts[n].first);
  }
  if (!m.Texts.empty()) plan.TextSize(m.Texts.front().second);
  for (int32_t i = 0; i < inner.Count(); ++i)
    if (inner.Items(i)->nom != KindText) plan.Take(i);
  const LIN seg = leg->Tli;
  // The first leg stands 2 * Pi / 3 ahead of the sign's own angle, so a leg at 120 degrees gives a
  // sign at angle 0.
  const double angle = UglPnt(seg.pl1(), seg.pl2()) - 2 * Pi / 3;
  const Pnt Tp = s.Tp;
  const int32_t kind = s.nomspc;
  plan.Build = [=] {
    BuildSherohZnak(kind, true, Tp, seg, seg, false, texts[2], texts[1], texts[0], seg.pl2(), angle);
  };
  return true;
}

// Kind 47: a leader with a shelf and markers.
bool ReadMarkers(TSpecznak& s, double k, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TLin* leader = LineOf(inner.Items(0));
  if (!leader) return false;
  plan.Take(0);
  plan.Color = leader->ColorEl;
  Pnt P1 = leader->Tli.pl1(), P2 = leader->Tli.pl2();
  int32_t startCap = leader->tipns, endCap = leader->tipks;
  // Turns the leader so that a mark at its end comes to P1, the point that stays fixed; the marks
  // must be swapped along with the points.
  if (leader->tipks != 0) {
    std::swap(P1, P2);
    std::swap(startCap, endCap);
  }
  const TMembers m(inner, 1);
  std::optional<LIN> shelf;
  std::vector<Pnt> markers;
  for (const auto& [i, l] : m.Lines) {
    plan.Take(i);
    // The first line without marks is the shelf; a marked one is an extra leader, remembered by
    // its marked end.
    if (l->tipns == 0 && l->tipks == 0) {
      if (!shelf) shelf = l->Tli;
    } else {
      markers.push_back(l->tipns != 0 ? l->Tli.pl1() : l->Tli.pl2());
    }
  }
  const LIN shelfLine = shelf ? *shelf : LIN::Of(P2, P2);
  std::string lower, upper;
  bool hasLower = false, hasUpper = false;
  const double mstb = Gpr().TekMstb;
  for (const auto& [i, t] : m.Texts) {
    plan.TextSize(t);
    const Pnt tp = t->Tte.tp;
    const Pnt corner = PntPoUglu(tp, t->Tte.nakstr + Pi / 2, t->Tte.hsim / mstb);
    // A text whose upper corner is no farther from the shelf than its start hangs below it. With
    // mstb = 1, height 5 and a level shelf, a start 7 below has its corner 2 below, so it is
    // lower; a start 2 above has its corner 7 above, so it is upper.
    const bool isLower = DistanceToLine(shelfLine, tp) >= DistanceToLine(shelfLine, corner);
    if (isLower ? hasLower : hasUpper) continue;
    (isLower ? lower : upper) = t->Tte.txt;
    (isLower ? hasLower : hasUpper) = true;
    plan.Take(i);
  }
  const Pnt Q2 = Scaled(P1, P2, k);
  const Pnt P3 =
      PntPoUglu(Q2, UglPnt(shelfLine.pl1(), shelfLine.pl2()), RasstPnt(shelfLine.pl1(), shelfLine.pl2()) * k);
  // This write is the reason why the step takes the sign as non-const; it comes after the last
  // failing return.
  s.Tp = P1;
  plan.Build = [=] {
    BuildSpecznakLeader(47, P1, Q2, P3, "", "", lower, upper, startCap, endCap);
    // The tips stay where they point in the drawing, and just their common end moves to Q2.
    for (const Pnt& p : markers)
      SignThinLine(true, LIN::Of(p, Q2), 1);
  };
  return true;
}

bool ReadPoint(const TSpecznak& s, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  plan.Color = inner.Items(0)->ColorEl;
  // With every member marked, no old text is put back beside the new elements.
  std::fill(plan.Taken.begin(), plan.Taken.end(), true);
  const int32_t kind = s.nomspc;
  const Pnt Tp = s.Tp;
  plan.Build = [=] { BuildTochkaZnak(kind, Tp); };
  return true;
}

bool ReadArrow(const TSpecznak& s, TPlan& plan) {
  const TOblBufer& inner = *s.Structur;
  const TLin* last = LineOf(inner.Last());
  if (!last) return false;
  plan.Color = last->ColorEl;
  std::fill(plan.Taken.begin(), plan.Taken.end(), true);
  const int32_t kind = s.nomspc;
  const Pnt Tp = s.Tp;
  // The direction is taken from Tp, not from the line's own start, to the end of the last line.
  const double angle = UglPnt(Tp, last->Tli.pl2());
  plan.Build = [=] { BuildStrelkaZnak(kind, Tp, angle); };
  return true;
}

bool Read(TSpecznak& s, double X, double k, TPlan& plan) {
  const int32_t n = s.nomspc;
  if (n >= 1 && n <= 18) return ReadLeader(s, X, k, plan);
  if (n == 19) return ReadGroup(s, k, plan);
  if (n >= 20 && n <= 30) return ReadFramed(s, k, plan);
  if (n == 31) return ReadCircleSign(s, k, plan);
  if (n >= 35 && n <= 38) return ReadPosition(s, X, k, plan);
  if (n == 39) return ReadViewArrow(s, plan);
  if (n >= 41 && n <= 46) return ReadRoughness(s, plan);
  if (n == 47) return ReadMarkers(s, k, plan);
  if (n == 48 || n == 49) return ReadPoint(s, plan);
  if (n == 50 || n == 51) return ReadArrow(s, plan);
  // Kinds without a branch above, such as 32, 33 and 40, end here and keep their elements
  // unchanged.
  return false;
}

// Both scales are used as divisors, so zero, negative, infinite and NaN values are refused before
// any element is touched.
bool UsableScale(double m) {
  return std::isfinite(m) && m > 0;
}

} // namespace

// X is the scale at which the existing elements were built; the target scale must already be in
// TekMstb. A null sign, a missing or empty layer or an unusable scale makes the call do nothing.
void RebuildSpecznak(TSpecznak* Sign, double X) {
  TGprDat& g = Gpr();
  if (!Sign || !Sign->Structur) return;
  if (!UsableScale(X) || !UsableScale(g.TekMstb)) return;
  TOblBufer& inner = *Sign->Structur;
  if (inner.Count() == 0) return;
  const double k = X / g.TekMstb;
  const Pnt oldTp = Sign->Tp;
  TPlan plan(inner.Count());
  if (!Read(*Sign, X, k, plan)) {
    Sign->Tp = oldTp;
    return;
  }

  TRazmerSettingsGuard settings;
  // Builders draw thin lines and texts in the colour of entry 2, so the sign's own colour is put
  // there for the rebuild.
  TGprGuard<TPColor> color(g.TablColor[2], plan.Color);
  std::optional<TGprGuard<double>> widthFactor;
  if (TOvParams* p = OvParams()) widthFactor.emplace(p->Text().Suzhenie, 1.0);

  // The texts the builder has no place for stay as they stand.
  std::vector<std::unique_ptr<TElement>> kept;
  // Runs downward because Extract shifts the later members; the lower indices still match Taken.
  // It must come before AllClear, which would take these texts too.
  for (int32_t i = inner.Count() - 1; i >= 0; --i)
    if (!plan.Taken[static_cast<size_t>(i)] && inner.Items(i)->nom == KindText) kept.push_back(inner.Extract(i));
  // Builders create their elements in TekStructur, so it has to point at the sign's layer before
  // Build runs.
  g.TekStructur = &inner;
  inner.AllClear();
  {
    // Optional guards, so that a sign without texts leaves height and slant untouched; the block
    // limits them to the build.
    std::optional<TGprGuard<double>> height;
    std::optional<TGprGuard<int16_t>> slant;
    if (plan.HasText) {
      height.emplace(g.ParRazRis.VysTxt, plan.Height);
      slant.emplace(g.ParRazRis.NaklSim, plan.Slant);
    }
    plan.Build();
  }
  // The texts were collected from last to first, so walking backward restores their old order,
  // behind the new elements.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    inner.Add(std::move(*it));
}

} // namespace orv
