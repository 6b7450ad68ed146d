// Filling, hidden lines, drawing and picking of the legacy 3D frame's
// panels, models and scene.
#include "doc2d/Karkas3D.Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv::karkas3d {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double EpsAxis = 1e-4;      // a circle seen along its axis
constexpr double EpsCrossing1 = 1;    // the first crossing counts as on the plane within this
constexpr double EpsCrossing2 = 1e-4; // the second crossing likewise
constexpr double CrossLength = 1e6;   // half length of a plane-crossing line
constexpr double PickStart = 1e20;

// Sole owner of the scene. The pointer is null until CreateScena and again after FreeScena, so
// callers of Scena() have to test it.
std::unique_ptr<TScena>& ScenaHolder() {
  static std::unique_ptr<TScena> scene;
  return scene;
}

// One scratch list shared by the calls of HideLinePoligon, which empties it on entry and on
// leaving. A nested call would wipe the pieces of the outer one.
TSpLine3D& WorkLines() {
  static TSpLine3D lines;
  return lines;
}

Pnt Flat(const ZPoint3D& p) {
  return {p.x, p.y};
}

// The point of L over the 2D point q (z taken along L).
ZPoint3D PointOnLine(const ZLine3D& L, const Pnt& q) {
  // The parameter is taken from the longer of the two extents, which avoids dividing by a tiny
  // one. For L from (0,0,0) to (10,2,50) and q = (5,1), t = 0.5 and z = 25. A line parallel to z
  // projects to a point; t then stays 0 and z is that of p1.
  const double dx = L.p2.x - L.p1.x, dy = L.p2.y - L.p1.y;
  double t = 0;
  if (std::fabs(dx) >= std::fabs(dy)) {
    if (dx != 0) t = (q.xp - L.p1.x) / dx;
  } else {
    t = (q.yp - L.p1.y) / dy;
  }
  return {q.xp, q.yp, L.p1.z + t * (L.p2.z - L.p1.z)};
}

// The coefficients are compared as they stand, so two faces in one plane with opposite normals do
// not count as the same plane.
bool SamePlane(const TPoligon& F, const TPoligon& G) {
  const double eps = Gpr().EpsRawn;
  return std::fabs(F.A - G.A) < eps && std::fabs(F.B - G.B) < eps && std::fabs(F.C - G.C) < eps &&
         std::fabs(F.D - G.D) < eps;
}

bool BoxesOverlap(const ZLine3D& a, const ZLine3D& b) {
  return BoxMayHide(a, b) && BoxMayHide(b, a);
}

// For every box, the boxes after or before it whose x and y ranges meet
// it, ascending: a sweep over the boxes sorted by their left edge.
std::vector<std::vector<int32_t>> XYNeighbours(const std::vector<const ZLine3D*>& boxes) {
  const size_t n = boxes.size();
  std::vector<std::vector<int32_t>> out(n);
  std::vector<int32_t> order;
  order.reserve(n);
  // A box whose first corner lies beyond its second is left out of the sweep and gets an empty
  // neighbour list.
  for (size_t i = 0; i < n; ++i)
    if (boxes[i]->p1.x <= boxes[i]->p2.x && boxes[i]->p1.y <= boxes[i]->p2.y) order.push_back(static_cast<int32_t>(i));
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return boxes[a]->p1.x < boxes[b]->p1.x; });
  for (size_t s = 0; s < order.size(); ++s) {
    const ZLine3D& a = *boxes[order[s]];
    for (size_t t = s + 1; t < order.size(); ++t) {
      const ZLine3D& b = *boxes[order[t]];
      // The boxes are in order of left edge, so once one starts to the right of a, all later ones
      // do too. With a spanning x 0..10, a box starting at 12 ends the inner loop.
      if (b.p1.x > a.p2.x) break;
      if (b.p1.y > a.p2.y || a.p1.y > b.p2.y) continue;
      out[order[s]].push_back(order[t]);
      out[order[t]].push_back(order[s]);
    }
  }
  // The sweep finds neighbours in order of left edge. Sorting restores index order, which the
  // callers depend on because their lists are walked in depth order.
  for (auto& v : out)
    std::sort(v.begin(), v.end());
  return out;
}

// C is the z part of the face's normal. Larger z is nearer to the viewer, so a positive C means
// the face is turned towards the viewer; an edge-on face with C = 0 is not front.
bool Front(const TPoligon& f) {
  return f.C > 0;
}

void SetKind(TPoligon& f, int32_t kind) {
  for (int32_t i = 0; i < f.SpLine3D.Count(); ++i)
    f.SpLine3D.Items(i).L3D.TipL = kind;
}

// The indexes of the face's kind-10 lines, in order.
std::vector<int32_t> AuxLines(TPoligon& f) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < f.SpLine3D.Count(); ++i)
    if (f.SpLine3D.Items(i).L3D.TipL == LineTypeAuxiliary) out.push_back(i);
  return out;
}

// The farther of the face's two kind-10 lines gets the kind.
void MarkSilhouette(TPoligon& f, int32_t kind) {
  const std::vector<int32_t> aux = AuxLines(f);
  if (aux.size() < 2) return;
  ZLine3D& l1 = f.SpLine3D.Items(aux[0]).L3D;
  // Only l1's first end and l2's second end are compared. With z = 5 and z = 3 the second line is
  // farther and gets the kind; on a tie it is the second line too.
  ZLine3D& l2 = f.SpLine3D.Items(aux[1]).L3D;
  (l1.p1.z >= l2.p2.z ? l2 : l1).TipL = kind;
}

// The panel's prisms hide each other, the hiding prism from last to first.
template <class Fn> void ForPrismPairs(const TPanel3D& hider, const TPanel3D& hidden, Fn fn) {
  for (int32_t i = hider.Count(); i-- > 0;)
    for (int32_t j = 0; j < hidden.Count(); ++j)
      fn(hider.Items(i), hidden.Items(j));
}

// Faces turned away neither hide anything nor lose lines, so their line lists stay whole after
// hiding. GetObject3D has to skip them for that reason.
void HidePrism(TPrizma& hidden, TPrizma& hider) {
  if (!BoxMayHide(hidden.Gabarit, hider.Gabarit)) return;
  for (int32_t g = 0; g < hider.Count(); ++g) {
    TPoligon& G = hider.Items(g);
    if (!Front(G)) continue;
    for (int32_t f = 0; f < hidden.Count(); ++f) {
      TPoligon& F = hidden.Items(f);
      if (Front(F)) HideLinePoligon(F, G);
    }
  }
}

// A panel entry of the pair walks: the panel and its group (the model's
// index in the scene; -1 when all panels are of one model).
struct TPanelRef {
  // Not owned: the entry is good only while the model keeps the panel, and the lists are built
  // anew for each hiding pass.
  TPanel3D* Panel;
  int32_t Group;
  TMetodDraw Metod;
};

std::vector<std::vector<int32_t>> PanelNeighbours(const std::vector<TPanelRef>& panels) {
  std::vector<const ZLine3D*> boxes;
  boxes.reserve(panels.size());
  for (const TPanelRef& r : panels)
    boxes.push_back(&r.Panel->Gabarit);
  return XYNeighbours(boxes);
}

// Across groups, pairs within one model are refused because TModel3D::HideLine deals with them
// itself. Without the flag every pair passes.
bool OtherGroup(const TPanelRef& a, const TPanelRef& b, bool acrossGroups) {
  return !acrossGroups || a.Group != b.Group;
}

// Intersection edges between visible panels i < j with overlapping boxes:
// the second panel's front faces get the edges they make with the first's.
void CrossPanels(const std::vector<TPanelRef>& panels, bool acrossGroups) {
  const auto near = PanelNeighbours(panels);
  for (size_t i = 0; i < panels.size(); ++i) {
    TPanel3D& P = *panels[i].Panel;
    if (!P.Visible) continue;
    for (int32_t jj : near[i]) {
      // Neighbours are listed in both directions, so the lower half is skipped to handle each pair
      // once. Otherwise the same edge would be added twice.
      if (static_cast<size_t>(jj) <= i) continue;
      TPanel3D& Q = *panels[static_cast<size_t>(jj)].Panel;
      if (!Q.Visible || !OtherGroup(panels[i], panels[static_cast<size_t>(jj)], acrossGroups)) continue;
      // The neighbour lists look at x and y only; this test adds the depth ranges.
      if (!BoxesOverlap(P.Gabarit, Q.Gabarit)) continue;
      for (int32_t a = 0; a < P.Count(); ++a)
        for (int32_t b = 0; b < Q.Count(); ++b) {
          TPrizma& pa = P.Items(a);
          TPrizma& qb = Q.Items(b);
          if (!BoxesOverlap(pa.Gabarit, qb.Gabarit)) continue;
          for (int32_t f = 0; f < qb.Count(); ++f) {
            if (!Front(qb.Items(f))) continue;
            for (int32_t g = 0; g < pa.Count(); ++g)
              if (Front(pa.Items(g))) PrsPoligon(qb.Items(f), pa.Items(g));
          }
        }
    }
  }
}

// Every visible panel j, from last to first, hides the lines of every
// other visible panel whose box it may hide.
void HidePanels(const std::vector<TPanelRef>& panels, bool acrossGroups) {
  const auto near = PanelNeighbours(panels);
  TKarkasState& s = KarkasState();
  for (size_t j = panels.size(); j-- > 0;) {
    TPanel3D& J = *panels[j].Panel;
    if (!J.Visible) continue;
    for (int32_t kk : near[j]) {
      const TPanelRef& kr = panels[static_cast<size_t>(kk)];
      TPanel3D& K = *kr.Panel;
      if (!K.Visible || !OtherGroup(panels[j], kr, acrossGroups)) continue;
      if (!BoxMayHide(K.Gabarit, J.Gabarit)) continue;
      // HideLinePoligon reads this shared state to choose between dropping and dashing. It must be
      // the method of the panel being hidden, not of the one in front, as the two may belong to
      // models drawn differently.
      s.MetodDraw = kr.Metod;
      ForPrismPairs(J, K, [](TPrizma& hider, TPrizma& hidden) { HidePrism(hidden, hider); });
    }
  }
}

bool Hides(TMetodDraw m) {
  return m == mdHideLine || m == mdShtrihLine;
}

// The drawing plane of the panel type: a local frame point to 2D.
Pnt ToDrawingPlane(int32_t tipPan, const ZPoint3D& p) {
  // The point (1,2,3) becomes (3,2) for type 1, (1,-3) for type 2 and (1,2) for the rest.
  switch (tipPan) {
  case 1: return {p.z, p.y};
  case 2: return {p.x, -p.z};
  default: return {p.x, p.y};
  }
}

double Norm2Pi(double a) {
  // fmod keeps the sign of its argument, so a negative remainder is lifted by one full turn: -Pi/2
  // becomes 3Pi/2.
  a = std::fmod(a, 2 * Pi);
  return a < 0 ? a + 2 * Pi : a;
}

// Whether q (on the circle of the arc) lies on the arc from p1 to p2 about
// c that sweeps the angle: the way round from p1 to p2 whose sweep is the
// nearer to it.
bool OnArc(const Pnt& q, const Pnt& p1, const Pnt& p2, const Pnt& c, double sweep) {
  const double a1 = UglPnt(c, p1), a2 = UglPnt(c, p2), aq = UglPnt(c, q);
  double ccw = Norm2Pi(a2 - a1);
  // Ends that coincide mean a full circle, not an empty arc.
  if (ccw < Gpr().EpsRawn) ccw = 2 * Pi;
  // Take p1 at 0 degrees, p2 at 90 and a sweep of 270. Counterclockwise gives 90, which is 180
  // off; the other way gives 270, an exact match, so the arc runs clockwise. A point at 180
  // degrees is then on it, since 180 <= 270.
  const bool counter = std::fabs(ccw - sweep) <= std::fabs(2 * Pi - ccw - sweep);
  const double eps = 1e-9;
  if (counter) return Norm2Pi(aq - a1) <= ccw + eps;
  return Norm2Pi(a1 - aq) <= 2 * Pi - ccw + eps;
}

void CopyLayer(const TOblBufer& from, TOblBufer& to) {
  for (int32_t i = 0; i < from.Count(); ++i) {
    std::unique_ptr<TElement> c;
    from.Items(i)->Copy(c);
    if (c) to.Add(std::move(c));
  }
}

// A block of the name in the parent panel's inner layer holding copies of
// the panel's own drawing in line type 2.
TElement* MakeSubBlock(TBlockM* parent, TOblBufer* own, const std::string& name) {
  // The result is null when there is no parent, no inner layer or no new block. A null own layer
  // still yields a block, but an empty one.
  TOblBufer* target = parent ? parent->InnerLayer() : nullptr;
  if (!target) return nullptr;
  TBlock* block = NewBlock(target, name, false);
  if (!block) return nullptr;
  if (own) {
    // The line type is changed on the source elements before they are copied, so the panel's own
    // drawing turns to type 2 along with the copies.
    for (int32_t i = 0; i < own->Count(); ++i)
      own->Items(i)->tipl = 2;
    if (TOblBufer* inner = block->InnerLayer()) CopyLayer(*own, *inner);
  }
  return block;
}
} // namespace

// True when the x and y ranges meet and the farthest point of a is not in front of the nearest
// point of b. Touching counts. If a spans z 0..5 and b spans 3..8, either may hide the other; if a
// spans 10..12, b cannot hide it.
bool BoxMayHide(const ZLine3D& a, const ZLine3D& b) {
  return a.p1.x <= b.p2.x && b.p1.x <= a.p2.x && a.p1.y <= b.p2.y && b.p1.y <= a.p2.y && a.p1.z <= b.p2.z;
}

// Identity until TModel3D::PlaneView stores a view here.
ZMatrix44& ViewMatrix() {
  static ZMatrix44 m = IdentityMatrix();
  return m;
}

// ---- the scene of the process ----

void CreateScena() {
  if (!ScenaHolder()) ScenaHolder() = std::make_unique<TScena>();
}

void FreeScena() {
  ScenaHolder().reset();
}

TScena* Scena() {
  return ScenaHolder().get();
}

// ---- faces ----

void HideLinePoligon(TPoligon& F, TPoligon& G) {
  // Cuts the lines of F where G covers them. A line is shortened, retyped or marked for dropping
  // in place, while any further pieces wait in the work list. Adding them to F at once would grow
  // the list under the loop, beyond the size of the drop flags.
  const ZLine3D& fb = F.Gabarit;
  const ZLine3D& gb = G.Gabarit;
  if (!BoxMayHide(fb, gb) || SamePlane(F, G)) return;
  const bool dashed = KarkasState().MetodDraw == mdShtrihLine;
  const double eps = Gpr().EpsRawn;
  TSpLine3D& work = WorkLines();
  work.AllClear();
  // Turns a signed distance from G's plane into 1 in front, -1 behind and 0 on the plane within
  // the tolerance.
  auto side = [&](double d) { return d > eps ? 1 : (d < -eps ? -1 : 0); };
  auto& lines = F.SpLine3D.List();
  std::vector<bool> drop(lines.size(), false);
  for (size_t li = 0; li < lines.size(); ++li) {
    ZLine3D& L = lines[li]->L3D;
    // Dashed lines are already hidden and auxiliary ones are not shown, so neither is cut again.
    if (L.TipL == 2 || L.TipL == LineTypeAuxiliary) continue;
    const double lx1 = std::min(L.p1.x, L.p2.x), lx2 = std::max(L.p1.x, L.p2.x);
    const double ly1 = std::min(L.p1.y, L.p2.y), ly2 = std::max(L.p1.y, L.p2.y);
    if (lx1 > gb.p2.x || gb.p1.x > lx2 || ly1 > gb.p2.y || gb.p1.y > ly2 || std::min(L.p1.z, L.p2.z) > gb.p2.z)
      continue;
    int32_t s1 = side(G.GetOtklPoint(L.p1)), s2 = side(G.GetOtklPoint(L.p2));
    // A line with no end behind the plane cannot be covered by G. From here on at least one end is
    // behind.
    if (s1 >= 0 && s2 >= 0) continue;
    const int32_t kind = L.TipL;
    // In the plain hiding mode a hidden piece is simply not stored; in the dashed mode it is kept
    // as a type 2 line.
    auto hidePiece = [&](const ZPoint3D& a, const ZPoint3D& b) {
      if (dashed) work.Add(ZLine3D{2, L.Poverhn, a, b});
    };
    auto addVisible = [&](const ZPoint3D& a, const ZPoint3D& b) { work.Add(ZLine3D{1, L.Poverhn, a, b}); };
    auto hideWhole = [&]() {
      if (dashed)
        L.TipL = 2;
      else
        drop[li] = true;
    };
    TGdePoint g1 = G.Kontur.PointInKontur(Flat(L.p1)), g2 = G.Kontur.PointInKontur(Flat(L.p2));
    // Rule 1: the line passes through G's plane inside G's contour.
    if (s1 * s2 < 0) {
      int32_t n = 0;
      ZPoint3D C;
      bool kas = false;
      G.PrsLine(L, n, C, kas);
      if (n == 1 && G.Kontur.PointInKontur(Flat(C)) == gpVnutri) {
        // After the swap p1 is the front end, so p1 to C is the visible part. The contour classes
        // and sides must be swapped as well, because g2 is read again below.
        if (s1 < 0) {
          std::swap(L.p1, L.p2);
          std::swap(g1, g2);
          std::swap(s1, s2);
        }
        // A copy of the full line is needed because L is about to end at C, while the contour
        // crossings behind the plane are sought on its whole length.
        const ZLine3D whole = L;
        const ZPoint3D back = whole.p2;
        L.p2 = C;
        int32_t k = 0;
        Pnt x1, x2;
        bool k1 = false, k2 = false;
        G.Kontur.GetPointPrs(whole, false, k, x1, x2, k1, k2);
        // Only crossings past C count.
        const double dc = RasstPnt(Flat(whole.p1), Flat(C));
        std::vector<Pnt> past;
        for (int32_t q = 0; q < k; ++q) {
          const Pnt& x = q == 0 ? x1 : x2;
          if (RasstPnt(Flat(whole.p1), x) > dc + eps) past.push_back(x);
        }
        if (past.size() == 1) {
          // Example: a line from (0,0,10) to (10,0,-10) meets a face in the plane z = 0 at C =
          // (5,0,0), and the contour ends at x = 8. X becomes (8,0,-6), so 0..5 stays, 5..8 is
          // hidden and 8..10 is visible again.
          const ZPoint3D X = PointOnLine(whole, past[0]);
          if (g2 != gpSnarugi) {
            hidePiece(C, back);
          } else {
            hidePiece(C, X);
            addVisible(X, back);
          }
        } else if (past.size() >= 2) {
          const ZPoint3D X2 = PointOnLine(whole, past[1]);
          hidePiece(C, X2);
          addVisible(X2, back);
        } else {
          hidePiece(C, back);
        }
        (void)kind;
        continue;
      }
    }
    // Rule 2: the crossings of the line's projection with G's contour.
    int32_t n = 0;
    Pnt x1, x2;
    bool k1 = false, k2 = false;
    G.Kontur.GetPointPrs(L, true, n, x1, x2, k1, k2);
    // An inside end and an outside end: split at the first crossing.
    auto splitInOut = [&]() {
      // The sign of the inside end decides. If that end is in front of G the line stays whole,
      // otherwise only the part between it and the crossing is hidden.
      const ZPoint3D X = PointOnLine(L, x1);
      if (g1 == gpVnutri) {
        if (s1 > 0) return; // the inside part lies in front of G
        hidePiece(L.p1, X);
        L.p1 = X;
      } else {
        if (s2 > 0) return;
        hidePiece(X, L.p2);
        L.p2 = X;
      }
    };
    const bool inOut = (g1 == gpVnutri && g2 == gpSnarugi) || (g1 == gpSnarugi && g2 == gpVnutri);
    if (n == 0) {
      // Without a crossing the line does not leave the contour, so unless both ends are outside it
      // is covered completely.
      if (!(g1 == gpSnarugi && g2 == gpSnarugi)) hideWhole();
    } else if (n == 1) {
      if (g1 != gpSnarugi && g2 != gpSnarugi)
        hideWhole();
      else if (inOut)
        splitInOut();
    } else {
      if (g1 == gpNaGranice && g2 == gpNaGranice) {
        hideWhole();
      } else if (g1 == gpSnarugi && g2 == gpSnarugi) {
        const ZPoint3D X1 = PointOnLine(L, x1), X2 = PointOnLine(L, x2);
        // The line spans the contour, and its middle is hidden if either crossing is behind the
        // plane by more than its own tolerance. Distances of -0.5 and 0 leave it visible; -0.5 and
        // -0.01 hide the middle.
        if (G.GetOtklPoint(X1) < -EpsCrossing1 || G.GetOtklPoint(X2) < -EpsCrossing2) {
          const ZPoint3D end = L.p2;
          // The original end must be saved first, as L keeps only the part up to X1. The three
          // pieces fit together only if x1 is the crossing nearer to p1.
          L.p2 = X1;
          hidePiece(X1, X2);
          addVisible(X2, end);
        }
      } else if (g1 == gpSnarugi && g2 == gpNaGranice) {
        // The end on the border tells whether the covered stretch is behind. If it is in front of
        // the plane, nothing is cut.
        if (s2 <= 0) {
          const ZPoint3D X1 = PointOnLine(L, x1);
          hidePiece(X1, L.p2);
          L.p2 = X1;
        }
      } else if (g1 == gpNaGranice && g2 == gpSnarugi) {
        if (s1 <= 0) {
          const ZPoint3D X2 = PointOnLine(L, x2);
          hidePiece(L.p1, X2);
          L.p1 = X2;
        }
      } else if (inOut) {
        splitInOut();
      }
    }
  }
  // Closes the gaps left by dropped lines without changing the order, then cuts off the emptied
  // tail.
  size_t w = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!drop[i]) lines[w++] = std::move(lines[i]);
  lines.resize(w);
  for (int32_t i = 0; i < work.Count(); ++i)
    F.SpLine3D.Add(work.Items(i).L3D);
  work.AllClear();
}

// Adds to F the edge along which it meets G; G stays unchanged. Parallel planes, or a contour not
// crossed exactly twice, give no edge.
void PrsPoligon(TPoligon& F, const TPoligon& G) {
  if (!BoxesOverlap(F.Gabarit, G.Gabarit) || SamePlane(F, G)) return;
  ZPoint3D P, V;
  if (!GetLine2Planes(F.A, F.B, F.C, F.D, G.A, G.B, G.C, G.D, P, V)) return;
  const ZLine3D L{1,
                  F.Poverhn,
                  {P.x - CrossLength * V.x, P.y - CrossLength * V.y, P.z - CrossLength * V.z},
                  {P.x + CrossLength * V.x, P.y + CrossLength * V.y, P.z + CrossLength * V.z}};
  int32_t nf = 0, ng = 0;
  Pnt a1, a2, b1, b2;
  bool k1, k2;
  F.Kontur.GetPointPrs(L, false, nf, a1, a2, k1, k2);
  if (nf != 2) return;
  G.Kontur.GetPointPrs(L, false, ng, b1, b2, k1, k2);
  if (ng != 2) return;
  // If the crossings share the same x the line runs along y, and x could not tell its points
  // apart.
  const bool alongY = RawnyChisla(a1.xp, a2.xp);
  auto coord = [&](const Pnt& p) { return alongY ? p.yp : p.xp; };
  // The edge is the stretch common to both faces: crossings at 0..10 in F and 4..15 in G give
  // 4..10.
  const double lo = std::max(std::min(coord(a1), coord(a2)), std::min(coord(b1), coord(b2)));
  const double hi = std::min(std::max(coord(a1), coord(a2)), std::max(coord(b1), coord(b2)));
  // Written as a negation so that a NaN bound is refused too, along with empty and mere touching
  // stretches.
  if (!(hi - lo > Gpr().EpsRawn)) return;
  const double vc = alongY ? V.y : V.x, pc = alongY ? P.y : P.x;
  if (vc == 0) return;
  auto at = [&](double c) {
    const double t = (c - pc) / vc;
    return ZPoint3D{P.x + t * V.x, P.y + t * V.y, P.z + t * V.z};
  };
  F.SpLine3D.Add(ZLine3D{1, F.Poverhn, at(lo), at(hi)});
}

// ---- panels ----

TOblBufer* TPanel3D::DrawLayer() const {
  // Falls back to the current layer if the panel has no block. The result may be null, and the
  // callers test for it.
  if (TScena::Settings().KudaDraw == kdPanelObl && AdrBlockM) return AdrBlockM->InnerLayer();
  return KarkasState().TekObl;
}

void TPanel3D::ZapolniSpLine3D() {
  TKarkasState& s = KarkasState();
  const bool karkas = s.MetodDraw == mdKarkasLine;
  // Outside the frame mode a panel with a NomKr number is emptied, not just skipped, so the later
  // steps find no prisms in it.
  if (!karkas && NomKr >= 0) {
    FItems.clear();
    OblDug->AllClear();
    return;
  }
  {
    // This inner scope ends before the normal is computed, so the panel's own shift and turn are
    // no longer in the matrix. ArcLines relies on that when it applies them itself.
    TMatrixScope scope;
    TSumMatrix& m = SumMatrix();
    m.Sdvig(X, Y, Z);
    m.Rotate(FiX, FiY, FiZ);
    for (auto& p : FItems)
      p->ZapolniSpLine3D();
    SpParDug->ZapolniSpPoint3D();
  }
  // The viewing normal: the face plane's normal turned by the frame the
  // panel is seen in.
  ZPoint3D n{};
  if (karkas) {
    double A = 0, B = 0, C = 0, D = 0;
    GetABCDPoverhnostiPaneli(0, A, B, C, D);
    const TSumMatrix& m = SumMatrix();
    // Subtracting the image of the origin removes the shift and leaves the direction alone. With a
    // shift of (5,0,0), o = (5,0,0) and q = (5,0,1) give (0,0,1).
    const ZPoint3D o = m.GetKoord({0, 0, 0}), q = m.GetKoord({A, B, C});
    n = NormVector({q.x - o.x, q.y - o.y, q.z - o.z});
  }
  OblDug->AllClear();
  ArcLines(karkas, n);
}

// Lines of arc faces arrive as auxiliary, and this method promotes the few that should be seen. In
// the frame mode it also draws circles and generator lines into OblDug, which the caller has just
// emptied to prevent doubles.
void TPanel3D::ArcLines(bool karkas, const ZPoint3D& n) {
  TKarkasState& s = KarkasState();
  const TKarkasScene& sc = TScena::Settings();
  const bool vse = s.MetodDraw == mdVseStrih;
  const int32_t shown = vse ? 2 : 1;
  const int32_t count = GetCountDug();
  if (count <= 0) return;
  // Grouping the faces once spares a walk over all prisms for each arc. Faces with a number
  // outside 0..count-1 belong to no arc and are left out.
  std::vector<std::vector<TPoligon*>> byArc(static_cast<size_t>(count));
  for (auto& p : FItems)
    for (int32_t i = 0; i < p->Count(); ++i) {
      TPoligon& f = p->Items(i);
      if (f.NomDug >= 0 && f.NomDug < count) byArc[static_cast<size_t>(f.NomDug)].push_back(&f);
    }
  auto record = [&](int32_t j) -> TParDugi* {
    for (int32_t i = 0; i < SpParDug->Count(); ++i)
      if (SpParDug->Items(i).NomDug == j) return &SpParDug->Items(i);
    return nullptr;
  };
  const int32_t drawnType = NomKr >= 0 ? 2 : sc.TipLinVidim;
  for (int32_t j = 0; j < count; ++j) {
    auto& faces = byArc[static_cast<size_t>(j)];
    TParDugi* rec = record(j);
    bool circle = false;
    // The axis counts as pointing at the viewer for n.z near 1 or -1. A circular face seen
    // straight on must exist as well; otherwise the arc is treated like the others.
    if (karkas && rec && rec->Tip == ekOkr && std::fabs(std::fabs(n.z) - 1) < EpsAxis) {
      for (TPoligon* f : faces)
        if (f->Tip == ekOkr && std::fabs(std::fabs(f->C) - 1) < EpsAxis) {
          circle = true;
          break;
        }
    }
    if (circle) {
      // The circle seen along its axis: one circle element, no chords.
      NewOkr(OblDug.get(), s.TekColor, static_cast<uint16_t>(drawnType), 0, OKR{rec->PCN.x, rec->PCN.y, rec->R});
      // As auxiliary lines the chords are also passed over by hiding and picking.
      for (TPoligon* f : faces)
        SetKind(*f, LineTypeAuxiliary);
      continue;
    }
    // The straight edges where an arc surface begins and ends.
    for (TPoligon* f : faces) {
      if (f->Poverhn != tpBok || f->Tip == ekOtr || !(f->C > 0)) continue;
      if (f->GranDug != gdBegin && f->GranDug != gdEnd) continue;
      const std::vector<int32_t> aux = AuxLines(*f);
      // Auxiliary lines are taken in pairs: the first of a pair bounds the beginning of the arc,
      // the second its end. The size check below covers an odd count.
      for (size_t k = 0; k < aux.size(); k += 2) {
        const size_t pick = f->GranDug == gdBegin ? k : k + 1;
        if (pick < aux.size()) f->SpLine3D.Items(aux[pick]).L3D.TipL = shown;
      }
    }
    if (karkas) continue;
    // The silhouettes of the arc surface.
    TPoligon* first = nullptr;
    // The front face with the smallest positive C is the one closest to edge-on, so the outline
    // runs along it. Of C = 0.1, 0.5 and 0.9 the face with 0.1 is chosen.
    for (TPoligon* f : faces)
      if (f->Poverhn == tpBok && f->C > 0 && f->C < 1 && (!first || f->C < first->C)) first = f;
    if (!first) continue;
    if (first->GranDug == gdNaDuge) MarkSilhouette(*first, shown);
    // A full circle has an outline on both sides, so the face with the next larger C is marked
    // too.
    if (first->Tip == ekOkr) {
      TPoligon* second = nullptr;
      for (TPoligon* f : faces)
        if (f->Poverhn == tpBok && f->C > first->C && f->C - first->C < 1 &&
            (!second || f->C - first->C < second->C - first->C))
          second = f;
      if (second && second->GranDug == gdNaDuge) MarkSilhouette(*second, shown);
    }
  }
  // Seen along the normal, generator lines shrink to points and the direction angle has no
  // meaning.
  if (!karkas || (std::fabs(n.x) < Gpr().EpsRawn && std::fabs(n.y) < Gpr().EpsRawn)) return;
  // Generator lines of the arc surfaces seen from the side.
  const double a = UglXY(n.x, n.y);
  // Repeats the shift and turn of ZapolniSpLine3D in the same order before inverting. Any change
  // there must be made here too, or points return to the wrong place in the panel's frame.
  TSumMatrix toLocal;
  toLocal.M44 = SumMatrix().M44;
  toLocal.Sdvig(X, Y, Z);
  toLocal.Rotate(FiX, FiY, FiZ);
  toLocal.InvertMatrix();
  for (int32_t i = 0; i < SpParDug->Count(); ++i) {
    const TParDugi& d = SpParDug->Items(i);
    const Pnt c = Flat(d.PCN);
    // The outermost points of the turned circle lie across the projected normal. For n = (1,0,0),
    // centre (0,0), R = 5 and H = 20 they are (0,5) and (0,-5), and each line runs 20 along x.
    const Pnt T1 = PntPoUglu(c, a + Pi / 2, d.R), T2 = PntPoUglu(c, a - Pi / 2, d.R);
    const Pnt h{d.H * n.x, d.H * n.y};
    auto line = [&](const Pnt& p, const Pnt& q) {
      NewLin(OblDug.get(), s.TekColor, sc.TipLinVidim, 0, 0, 0, LIN::Of(p, q));
    };
    auto plus = [&](const Pnt& p) { return Pnt{p.xp + h.xp, p.yp + h.yp}; };
    if (d.Tip == ekOkr) {
      line(T1, plus(T1));
      line(T2, plus(T2));
      line(T1, T2);
      line(plus(T1), plus(T2));
      continue;
    }
    // Plane of the arc through its centre. Meeting it with a line along z gives the depth of T;
    // when the plane is parallel to z there is no single meeting point and the centre's depth is
    // used.
    const double D = n.x * d.PCN.x + n.y * d.PCN.y + n.z * d.PCN.z;
    const Pnt p1 = ToDrawingPlane(TipPan, d.P1), p2 = ToDrawingPlane(TipPan, d.P2), pc = ToDrawingPlane(TipPan, d.PC);
    for (const Pnt& T : {T1, T2}) {
      ZPoint3D P;
      if (!PeresLinePlane(ZLine3D{1, tpVerh, {T.xp, T.yp, 0}, {T.xp, T.yp, 1000}}, n.x, n.y, n.z, D, P))
        P = {T.xp, T.yp, d.PCN.z};
      // The ends of a partial arc are kept in the panel's frame, so the point is taken back there
      // to be tested against them. Only outline points on the arc itself get a line.
      const Pnt q = ToDrawingPlane(TipPan, toLocal.GetKoord(P));
      if (OnArc(q, p1, p2, pc, d.Fi2 - d.Fi1)) line(T, plus(T));
    }
  }
}

void TPanel3D::HideLine() {
  // Refreshed even when the drawing method hides nothing, since drawing, picking and the pair
  // walks all read this flag.
  Visible = !(AdrBlockM && AdrBlockM->TmpNotWidim);
  if (!Visible || !Hides(KarkasState().MetodDraw)) return;
  Sort();
  std::vector<const ZLine3D*> boxes;
  for (auto& p : FItems)
    boxes.push_back(&p->Gabarit);
  // The neighbour lists hold positions, so they must be built after Sort.
  const auto near = XYNeighbours(boxes);
  for (size_t i = FItems.size(); i-- > 0;)
    for (int32_t j : near[i])
      HidePrism(*FItems[static_cast<size_t>(j)], *FItems[i]);
}

void TPanel3D::Draw() {
  if (!Visible) return;
  TKarkasState& s = KarkasState();
  const TKarkasScene& sc = TScena::Settings();
  // The panel's layer is current only during this call, so the prisms draw into it and the former
  // layer returns on every exit.
  TGprGuard<TOblBufer*> layer(s.TekObl, DrawLayer());
  s.TekColor = FSelect ? sc.ColorSelect : Color;
  for (auto& p : FItems)
    p->Draw();
  if (s.TekObl) CopyLayer(*OblDug, *s.TekObl);
  if (NomKr >= 0 && AdrParentPanel) {
    MakeSubBlock(AdrParentPanel, s.TekObl, "~$KR" + std::to_string(NomKr));
  } else if (NomPlastika >= 0 && AdrParentPanel) {
    // The block keeps the address of the parent's entry, not a copy. The index is checked against
    // the list first; beyond its end the block stays unlinked.
    if (TElement* b = MakeSubBlock(AdrParentPanel, s.TekObl, "~$PL" + std::to_string(NomPlastika));
        b && NomPlastika < AdrParentPanel->OblPlastik.Count())
      b->TMPAdres = &AdrParentPanel->OblPlastik[NomPlastika];
  }
}

// ---- models ----

void TModel3D::ZapolniSpLine3D() {
  // Must come before the panels are filled, because they read the method to decide what to build.
  KarkasState().MetodDraw = MetodDrawModel;
  TMatrixScope scope;
  TSumMatrix& m = SumMatrix();
  m.Sdvig(X, Y, Z);
  m.Rotate(FiX, FiY, FiZ);
  for (auto& p : FItems)
    p->ZapolniSpLine3D();
}

void TModel3D::HideLine() {
  KarkasState().MetodDraw = MetodDrawModel;
  if (!Visible || !Hides(MetodDrawModel)) return;
  GetGabarit();
  Sort();
  std::vector<TPanelRef> panels;
  for (auto& p : FItems)
    panels.push_back({p.get(), -1, MetodDrawModel});
  // Crossing edges are added before any hiding, so they are cut like ordinary lines.
  CrossPanels(panels, false);
  for (auto& p : FItems)
    p->HideLine();
  HidePanels(panels, false);
  // HidePanels overwrites the shared method with that of its entries, so it is set again.
  KarkasState().MetodDraw = MetodDrawModel;
}

void TModel3D::Draw() {
  TKarkasState& s = KarkasState();
  TKarkasScene& sc = TScena::Settings();
  if (!Visible || (sc.KudaDraw == kdUserObl && !OblViwoda)) return;
  TGprGuard<TOblBufer*> layer(s.TekObl, OblViwoda);
  s.MetodDraw = MetodDrawModel;
  // All blocks are emptied before the first panel draws. Panels may put sub-blocks into their
  // parent's layer, and clearing inside the drawing loop could erase pieces already placed there.
  for (auto& p : FItems)
    if (p->AdrBlockM)
      if (TOblBufer* inner = p->AdrBlockM->InnerLayer()) inner->AllClear();
  // With an output layer given, DrawLayer must return that layer and not the panel's own block,
  // hence the switch before the first panel.
  if (OblViwoda) sc.KudaDraw = kdUserObl;
  const TScena* scene = Scena();
  for (auto& p : FItems) {
    p->Draw();
    if (!sc.TpPanelDraw || !p->Visible) continue;
    TOblBufer* target = p->DrawLayer();
    if (!target) continue;
    TSumMatrix turn;
    if (scene) turn.Rotate(scene->FiX, scene->FiY, scene->FiZ);
    const ZPoint3D at = turn.GetKoord({p->X, p->Y, p->Z});
    uint32_t colour = 0;
    switch (p->TipPan) {
    case 1: colour = 0x0000FF; break;
    case 2: colour = 0x00FF00; break;
    case 3: colour = 0xFF0000; break;
    default: break;
    }
    NewOkr(target, TPColor{colour, false}, 1, 0, OKR{at.x, at.y, 10});
    const Pnt hole = p->AdrBlockM ? p->AdrBlockM->POtvKr : Pnt{};
    NewOkr(target, TPColor{colour, false}, 1, 0, OKR{hole.xp, hole.yp, 5});
  }
}

void TModel3D::SetSelect(bool Value) {
  FSelect = Value;
  // The panels are flagged before the redraw, which takes its colour from their flags.
  for (auto& p : FItems)
    p->SetSelect(Value);
  Draw();
}

void TModel3D::PlaneView(const TPanel3D* panel, TNaprVzgl NaprVzgl) {
  if (!panel) return;
  // The turn of the view for each panel type family and direction.
  static constexpr double H = Pi / 2;
  // Indexed by TipPan - 1 and by the numeric value of the direction, so the order of the rows must
  // follow the TNaprVzgl enumeration. Other panel types get no extra turn.
  static constexpr double Angles[3][6][3] = {
      {{0, -H, 0}, {0, H, 0}, {0, -Pi, 0}, {-H, -H, H}, {0, 0, 0}, {H, -H, -H}},
      {{-H, 0, 0}, {H, 0, 0}, {0, -H, 0}, {-Pi, 0, 0}, {0, H, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, Pi, 0}, {0, -H, 0}, {-H, 0, 0}, {0, H, 0}, {H, 0, 0}},
  };
  TSumMatrix v;
  v.Rotate(panel->FiX, panel->FiY, panel->FiZ);
  v.Sdvig(-panel->X, -panel->Y, -panel->Z);
  if (panel->TipPan >= 1 && panel->TipPan <= 3) {
    const double* a = Angles[panel->TipPan - 1][static_cast<int>(NaprVzgl)];
    v.Rotate(a[0], a[1], a[2]);
  }
  v.InvertMatrix();
  v.Sdvig(-panel->X, -panel->Y, -panel->Z);
  ViewMatrix() = v.M44;
  TMatrixScope scope;
  // The view replaces the current matrix for this refill, so the model's own shift and turn take
  // no part. Only lines are rebuilt; hiding and drawing are left to the caller.
  SumMatrix().M44 = v.M44;
  KarkasState().MetodDraw = MetodDrawModel;
  for (auto& p : FItems)
    p->ZapolniSpLine3D();
}

void TModel3D::PanelVPlane(int32_t Nom, TNaprVzgl NaprVzgl) {
  PlaneView(FindPanel(Nom), NaprVzgl);
}

void TModel3D::PanelVPlaneAdr(const TBlockM* PB, TNaprVzgl NaprVzgl) {
  // The first panel with this block wins. Without a match the stored view and the lines stay as
  // they were.
  for (auto& p : FItems)
    if (p->AdrBlockM == PB) return PlaneView(p.get(), NaprVzgl);
}

void TModel3D::PlastikVPlane(int32_t Nom, int32_t NomPl, TNaprVzgl NaprVzgl) {
  for (auto& p : FItems)
    if (p->NomPan == Nom && p->NomPlastika == NomPl) return PlaneView(p.get(), NaprVzgl);
}

// ---- the scene ----

TModel3D& TScena::Add(std::unique_ptr<TModel3D> m) {
  // The scene takes ownership, and m must not be null. The returned reference survives growth of
  // the list, because only the pointers move.
  FItems.push_back(std::move(m));
  return *FItems.back();
}

void TScena::SetTipLin(int32_t Vidim, int32_t NeVidim) {
  Settings().TipLinVidim = Vidim;
  Settings().TipLinNeVidim = NeVidim;
}

void TScena::ZapolniSpLine3D() {
  TMatrixScope scope;
  TSumMatrix& m = SumMatrix();
  m.Sdvig(X, Y, Z);
  m.Rotate(FiX, FiY, FiZ);
  for (auto& model : FItems)
    model->ZapolniSpLine3D();
}

void TScena::Sort() {
  // Nearer models go last, and equal depths keep their order. Sorting changes positions, so a
  // model number returned earlier by GetObject3D may then denote another model.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return a->Gabarit.p2.z < b->Gabarit.p2.z; });
}

void TScena::HideLine() {
  if (!Visible) return;
  bool any = false;
  for (auto& model : FItems)
    any = any || (model->Visible && Hides(model->MetodDrawModel));
  if (!any) return;
  // Boxes must be current before sorting, since both the order and the neighbour search are based
  // on them.
  for (auto& model : FItems) {
    model->GetGabarit();
    model->Sort();
  }
  Sort();
  std::vector<TPanelRef> panels;
  for (size_t i = 0; i < FItems.size(); ++i) {
    TModel3D& model = *FItems[i];
    if (!model.Visible || !Hides(model.MetodDrawModel)) continue;
    for (int32_t p = 0; p < model.Count(); ++p)
      panels.push_back({&model.Items(p), static_cast<int32_t>(i), model.MetodDrawModel});
  }
  // With a single model there are no pairs across groups. Otherwise these edges are added before
  // the models hide their own lines, so that both hiding passes can cut them.
  if (FItems.size() > 1) CrossPanels(panels, true);
  for (auto& model : FItems)
    model->HideLine();
  if (FItems.size() > 1) HidePanels(panels, true);
}

void TScena::RotateOtnLine3D(const ZLine3D& L3D, double Fi) {
  ZPoint3D P{X, Y, Z};
  RotateObjectOtnLine3D(P, FiX, FiY, FiZ, L3D, Fi);
  X = P.x, Y = P.y, Z = P.z;
}

void TScena::GetObject3D(const Pnt& p, int32_t& NomModel3D, int32_t& NomPanel3D, ZLine3D& Line3D, ZPoint3D& P3D,
                         TTipPoverhn& TipPoverhn) const {
  NomModel3D = NomPanel3D = -1;
  Line3D = ZLine3D{};
  P3D = ZPoint3D{};
  if (!Visible) return;
  double best = PickStart;
  for (size_t m = 0; m < FItems.size(); ++m) {
    const TModel3D& model = *FItems[m];
    if (!model.Visible) continue;
    for (int32_t pi = 0; pi < model.Count(); ++pi) {
      const TPanel3D& panel = model.Items(pi);
      if (!panel.Visible) continue;
      for (int32_t r = 0; r < panel.Count(); ++r) {
        const TPrizma& prism = panel.Items(r);
        for (int32_t f = 0; f < prism.Count(); ++f) {
          const TPoligon& face = prism.Items(f);
          // Hiding cuts only front faces, so back faces still hold their full lines, which must
          // not be picked in this mode.
          if (model.MetodDrawModel == mdHideLine && !(face.C > 0)) continue;
          for (int32_t l = 0; l < face.SpLine3D.Count(); ++l) {
            const ZLine3D& L = face.SpLine3D.Items(l).L3D;
            if (L.TipL == LineTypeAuxiliary) continue;
            Pnt foot;
            double dist = 0;
            RasstPntLin(1, p, LIN{L.p1.x, L.p1.y, L.p2.x, L.p2.y}, foot, dist);
            // Equal distances go on, so the last line found wins: of two lines at distance 3, the
            // later one is returned. After Sort that favours the nearer model.
            if (dist > best) continue;
            best = dist;
            NomModel3D = static_cast<int32_t>(m);
            NomPanel3D = pi;
            Line3D = L;
            // The foot is a 2D point; its depth is read off the line.
            P3D = PointOnLine(L, foot);
            TipPoverhn = face.Poverhn;
          }
        }
      }
    }
  }
}

void TScena::SetNewMetodDrawModel3D(TMetodDraw MetodDraw) {
  for (auto& model : FItems)
    model->MetodDrawModel = MetodDraw;
}

void TScena::Draw() {
  if (!Visible) return;
  TGprGuard<TOblBufer*> layer(KarkasState().TekObl);
  // Hiding shortens and drops lines in place, so they are rebuilt before each drawing. Filling,
  // hiding and drawing must keep this order.
  ZapolniSpLine3D();
  HideLine();
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  for (auto& model : FItems)
    model->Draw();
}

void TScena::SetSelect(bool Value) {
  FSelect = Value;
  for (auto& model : FItems)
    model->SetSelect(Value);
}

} // namespace orv::karkas3d
