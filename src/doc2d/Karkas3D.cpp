// Contours, faces and prisms of the legacy 3D frame.
#include "doc2d/Karkas3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>

#include "doc2d/Karkas3D.Index.h"
#include "doc2d/Triangle3D.h"
#include "draw2d/geom.h"
#include "platform/Random.h"

namespace orv::karkas3d {

namespace {
constexpr double Pi = std::numbers::pi;
// Far ends of the test ray of PointInKontur.
constexpr double RayLength = 1e6;
// Stopping short of 90 degrees keeps the cosine positive, so the test line is never vertical and x
// alone tells the two sides of the point apart.
constexpr int32_t RayDirections = 89; // whole degrees 0 to 88

bool Finite(const LIN& l) {
  return std::isfinite(l.xl1) && std::isfinite(l.yl1) && std::isfinite(l.xl2) && std::isfinite(l.yl2);
}

// Direction is ignored, because two contours on either side of a common edge walk it in opposite
// ways.
bool SameSegment(const LIN& a, const LIN& b) {
  return (RawnyPnt(a.pl1(), b.pl1()) && RawnyPnt(a.pl2(), b.pl2())) ||
         (RawnyPnt(a.pl1(), b.pl2()) && RawnyPnt(a.pl2(), b.pl1()));
}

bool SameLine3D(const ZLine3D& a, const ZLine3D& b) {
  return (RawnyPoint3D(a.p1, b.p1) && RawnyPoint3D(a.p2, b.p2)) ||
         (RawnyPoint3D(a.p1, b.p2) && RawnyPoint3D(a.p2, b.p1));
}

// An explicit target in the frame state wins over the drawing's current layer; the result can be
// null, so the caller tests it.
TOblBufer* TargetLayer() {
  TKarkasState& s = KarkasState();
  if (s.TekObl) return s.TekObl;
  TGprDat& g = Gpr();
  return g.TablSloev[g.TekSloy];
}
} // namespace

TKarkasState& KarkasState() {
  static TKarkasState state;
  return state;
}

// ---- 3D lines ----

void TLine3D::Draw() const {
  if (L3D.TipL == LineTypeAuxiliary) return;
  TOblBufer* layer = TargetLayer();
  if (!layer) return;
  TKarkasState& s = KarkasState();
  const LIN l{L3D.p1.x, L3D.p1.y, L3D.p2.x, L3D.p2.y};
  TElement* made = nullptr;
  if (L3D.TipL == 1) {
    // The new element is read back from the end of the list where it was put: visible lines go
    // last, hidden ones first, so that hidden lines precede the visible ones.
    if (NewLin(layer, s.TekColor, s.Scena.TipLinVidim, 0, 0, 0, l)) made = layer->Last();
  } else if (InsertLin(layer, 0, s.Scena.ColorNeVidim, static_cast<uint16_t>(s.Scena.TipLinNeVidim), 0, 0, 0, l)) {
    made = layer->First();
  }
  if (made) made->inkont = L3D.Poverhn == tpVerh ? 1 : (L3D.Poverhn == tpNiz ? 2 : 0);
}

// The kind and surface are not compared: of two lines with equal ends the first one added stays
// and the later one is lost.
void TSpLine3D::Add(const ZLine3D& L3D) {
  if (RasstPoint3D(L3D.p1, L3D.p2) < Gpr().EpsRawn) return;
  for (const auto& l : FItems)
    if (SameLine3D(l->L3D, L3D)) return;
  auto line = std::make_unique<TLine3D>();
  line->L3D = L3D;
  FItems.push_back(std::move(line));
}

void TSpLine3D::Draw() const {
  for (const auto& l : FItems)
    l->Draw();
}

// ---- contour segments ----

TLinKont::TLinKont(const LIN& l, int32_t tl, int32_t FNomDug, TElKont EK, TGranDug GrD)
    : LL(std::make_unique<TLin>(TPColor{}, static_cast<uint16_t>(tl), 0, 0, 0, l)), ElKont(EK), GranDug(GrD),
      NomDug(EK != ekOtr ? FNomDug : -1) {}

// The begin and end marks are relative to the segment's direction, so they have to change together
// with the ends; a middle chord keeps its gdNaDuge.
void TLinKont::Reverse() {
  LIN& l = L();
  l = LIN{l.xl2, l.yl2, l.xl1, l.yl1};
  if (GranDug == gdBegin)
    GranDug = gdEnd;
  else if (GranDug == gdEnd)
    GranDug = gdBegin;
}

// The z part of the cross product: positive for a left turn, negative for a right one. Directions
// (1,0) and then (0,1) give 1*1 - 0*0 = 1. The value grows with both lengths, so it does not
// measure the angle alone.
double KosoeProizv(const LIN& a, const LIN& b) {
  return (a.xl2 - a.xl1) * (b.yl2 - b.yl1) - (a.yl2 - a.yl1) * (b.xl2 - b.xl1);
}

// ---- contours ----

TKontur::TKontur() = default;
// Defined here and not in the header, where TSegmentIndex is only declared: the unique_ptr needs
// the complete type to delete it.
TKontur::~TKontur() = default;

// The caller may move or erase segments through the reference, which would leave positions in the
// index stale.
std::vector<std::unique_ptr<TLinKont>>& TKontur::List() {
  FIndex.reset();
  return FItems;
}

void TKontur::AllClear() {
  FIndex.reset();
  FItems.clear();
}

void TKontur::Add(const LIN& l, int32_t tl, int32_t FNomDug, TElKont EK, TGranDug GrD) {
  if (!Finite(l)) return;
  if (RawnyPnt(l.pl1(), l.pl2())) return;
  // Auxiliary segments may repeat, as each diagonal of a triangulation belongs to two triangles. A
  // drawn segment is compared with all held ones, auxiliary ones included.
  if (tl != LineTypeAuxiliary) {
    if (FIndex && FIndex->Usable()) {
      if (FIndex->FindSame(FItems, l) >= 0) return;
    } else {
      for (const auto& s : FItems)
        if (SameSegment(s->L(), l)) return;
    }
  }
  FItems.push_back(std::make_unique<TLinKont>(l, tl, FNomDug, EK, GrD));
  // The index is told the position in the list, so this has to follow the push_back.
  if (FIndex) FIndex->Added(FItems, static_cast<int32_t>(FItems.size()) - 1);
}

void TKontur::IndexSegments(bool on) {
  if (!on) {
    FIndex.reset();
    return;
  }
  FIndex = std::make_unique<TSegmentIndex>();
  for (int32_t i = 0; i < Count(); ++i)
    FIndex->Added(FItems, i);
}

// Expects an ordered chain, since a segment takes over the end of its neighbour without a test
// that they touch. Segments (0,0)-(5,0) and (5,0)-(10,0) have product 0 and become (0,0)-(10,0).
// The last segment is compared with the first, and each merge starts the walk again because the
// longer segment has a new neighbour. The surviving segment keeps its own arc data.
void TKontur::ObjedOtrezki() {
  FIndex.reset();
  size_t i = 0;
  while (i < FItems.size() && FItems.size() >= 2) {
    const size_t next = (i + 1) % FItems.size();
    if (std::fabs(KosoeProizv(FItems[i]->L(), FItems[next]->L())) < EpsKosoe) {
      FItems[i]->L().SetPl2(FItems[next]->L().pl2());
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(next));
      i = 0;
      continue;
    }
    ++i;
  }
}

// The first corner sets the expected turn, so either direction of travel can be convex. A zero
// product there counts as a right turn, hence collinear neighbours should be merged beforehand. An
// empty contour keeps its old flag.
void TKontur::SetVipukl() {
  if (FItems.empty()) return;
  Vipukl = true;
  int32_t sign = 0;
  const size_t n = FItems.size();
  for (size_t i = 0; i < n; ++i) {
    const double c = KosoeProizv(FItems[i]->L(), FItems[(i + 1) % n]->L());
    if (i == 0)
      sign = c > 0 ? 1 : -1;
    else if (sign * c < 0)
      Vipukl = false;
  }
}

TGdePoint TKontur::PointInKontur(const Pnt& p) const {
  // The directions not tried yet; each try draws one of them at random.
  std::vector<int32_t> untried(RayDirections);
  for (int32_t i = 0; i < RayDirections; ++i)
    untried[static_cast<size_t>(i)] = i;
  while (!untried.empty()) {
    // Each direction is removed once drawn, so the loop ends after at most 89 tries.
    const int32_t k = GlobalRandom().Random(static_cast<int32_t>(untried.size()));
    const double a = untried[static_cast<size_t>(k)] * Pi / 180;
    untried.erase(untried.begin() + k);
    const LIN ray{p.xp - RayLength * std::cos(a), p.yp - RayLength * std::sin(a), p.xp + RayLength * std::cos(a),
                  p.yp + RayLength * std::sin(a)};
    int32_t right = 0, left = 0;
    bool redraw = false;
    for (const auto& s : FItems) {
      uint8_t code = 0;
      Pnt q;
      PeresLinLin(ray, s->L(), code, q);
      if (code == PrsSameLine) {
        // the ray runs along the segment, through both its ends
        redraw = true;
        break;
      }
      if (code != PrsOne) continue;
      if (RawnyPnt(q, p)) return gpNaGranice;
      // A crossing at a corner could be counted for both adjoining segments, or be a mere graze,
      // and spoil the parity; the whole direction is dropped instead.
      if (RawnyPnt(q, s->L().pl1()) || RawnyPnt(q, s->L().pl2())) {
        redraw = true;
        break;
      }
      if (q.xp >= p.xp)
        ++right;
      else
        ++left;
    }
    // Crossings are counted on both sides of p. In a square, a point inside has 1 and 1; one
    // beside it has 2 and 0, or 0 and 0. Without segments the answer is outside.
    if (!redraw) return (right % 2 == 0 && left % 2 == 0) ? gpSnarugi : gpVnutri;
  }
  // Every direction met an end: the winding number decides.
  double turn = 0;
  for (const auto& s : FItems) {
    if (PntNaLin(p, s->L())) return gpNaGranice;
    const double ax = s->L().xl1 - p.xp, ay = s->L().yl1 - p.yp;
    const double bx = s->L().xl2 - p.xp, by = s->L().yl2 - p.yp;
    // The signed angle under which p sees the segment. Around a simple closed contour these add up
    // to 2 Pi or -2 Pi from inside and to 0 from outside, so Pi separates the cases whatever the
    // direction of travel.
    turn += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  }
  return std::fabs(turn) > Pi ? gpVnutri : gpSnarugi;
}

void TKontur::GetPointPrs(const ZLine3D& L3D, bool VklKasanie, int32_t& n, Pnt& p1, Pnt& p2, bool& Kas1,
                          bool& Kas2) const {
  n = 0;
  Kas1 = Kas2 = false;
  p1 = p2 = Pnt{};
  const LIN line{L3D.p1.x, L3D.p1.y, L3D.p2.x, L3D.p2.y};
  // A line seen end-on projects to a single point and has no crossings.
  if (RawnyPnt(line.pl1(), line.pl2())) return;
  for (const auto& s : FItems) {
    // A line that coincides with a contour segment ends the search; crossings found before it in
    // the list stay in the result.
    if (SameSegment(s->L(), line)) break;
    uint8_t code = 0;
    Pnt q;
    PeresLinLin(line, s->L(), code, q);
    if (code != PrsOne) continue;
    // A line through a corner meets both adjoining segments at the same point, which counts once.
    if (n == 1 && RawnyPnt(q, p1)) continue;
    const bool touch =
        RawnyPnt(q, s->L().pl1()) || RawnyPnt(q, s->L().pl2()) || RawnyPnt(q, line.pl1()) || RawnyPnt(q, line.pl2());
    if (touch && !VklKasanie) continue;
    if (n == 0) {
      p1 = q;
      Kas1 = touch;
      n = 1;
      continue;
    }
    p2 = q;
    Kas2 = touch;
    n = 2;
    // The two points are returned in order from the start of the line, with their touch flags. The
    // search stops at the second crossing in list order, so a concave contour may have more than
    // are reported.
    if (RasstPnt(line.pl1(), p2) < RasstPnt(line.pl1(), p1)) {
      std::swap(p1, p2);
      std::swap(Kas1, Kas2);
    }
    break;
  }
}

int32_t TKontur::KolElemDoZamik(bool Del) {
  FIndex.reset();
  TChainer chainer(FItems);
  std::vector<std::unique_ptr<TLinKont>> chain;
  const int32_t n = chainer.Next(Del, chain);
  // The ordered chain takes the front of the list, so after a closure the first n segments are the
  // closed contour.
  FItems = std::move(chain);
  chainer.TakeAll(FItems);
  return n;
}

// Looks at a point 0.01 off the middle of segment 0, as a closed counter-clockwise contour has its
// interior on the left. Only gpVnutri gives 1; a point found on the border gives -1.
int32_t TKontur::NaprObhoda() const {
  if (FItems.empty()) return 0;
  const LIN& l = FItems[0]->L();
  const Pnt q = PntPoNormali(l, SeredinaLin(l), 0.01);
  return PointInKontur(q) == gpVnutri ? 1 : -1;
}

// Both the segments and their order are reversed, otherwise the ends would no longer meet: A-B,
// B-C, C-A becomes A-C, C-B, B-A. A second call restores the contour.
void TKontur::ZamenaOrient() {
  FIndex.reset();
  for (auto& s : FItems)
    s->Reverse();
  std::reverse(FItems.begin(), FItems.end());
}

// The result still belongs to the contour and must not be freed or kept once its list changes.
TLinKont* TKontur::FindLinKont(const LIN& L) const {
  if (FIndex && FIndex->Usable()) {
    const int32_t i = FIndex->FindSame(FItems, L);
    return i >= 0 ? FItems[static_cast<size_t>(i)].get() : nullptr;
  }
  for (const auto& s : FItems)
    if (SameSegment(s->L(), L)) return s.get();
  return nullptr;
}

// ---- contour sets ----

void TSpKonturov::RazbitNaKontura(TKontur& Kontur) {
  TChainer chainer(Kontur.List());
  for (;;) {
    std::vector<std::unique_ptr<TLinKont>> chain;
    const int32_t n = chainer.Next(true, chain);
    const int32_t left = chainer.Count() + static_cast<int32_t>(chain.size());
    // A closure before the last remaining segment means that more follows. Two separate squares
    // give n = 4 of 8, which is split off, then n = 4 of 4, which is the last contour and ends the
    // loop; 0 of 0 ends it as well.
    if (n < left) {
      auto k = std::make_unique<TKontur>();
      // The index spares Add a scan of the whole contour for each copied segment; it goes off
      // again before the steps that merge and reorder.
      k->IndexSegments(true);
      for (const auto& s : chain)
        k->AddCopy(*s);
      k->IndexSegments(false);
      FItems.push_back(std::move(k));
      continue;
    }
    if (n > 2) {
      auto k = std::make_unique<TKontur>();
      k->List() = std::move(chain);
      if (k->KolElemDoZamik(true) == n) FItems.push_back(std::move(k));
    }
    break;
  }
  chainer.TakeAll(Kontur.List());
  // Merging comes first, because the convexity test relies on corners that really turn. Contours
  // held from an earlier call pass through here again.
  for (auto& k : FItems) {
    k->ObjedOtrezki();
    if (k->NaprObhoda() != 1) k->ZamenaOrient();
    k->SetVipukl();
  }
  // Merging can bring a contour under 3 segments, so the count is taken last; going backwards
  // keeps the remaining positions valid.
  for (size_t i = FItems.size(); i-- > 0;)
    if (FItems[i]->Count() < 3) FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
}

void TSpKonturov::SetVlogenieKontura() {
  // A contour can only hold points of its box (widened by the closing
  // tolerance of its chain): the others are not asked.
  struct TBox {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
  };
  std::vector<TBox> boxes(FItems.size());
  const double margin = EpsChain + Gpr().EpsRawn;
  for (size_t i = 0; i < FItems.size(); ++i) {
    FItems[i]->Nomer = static_cast<int32_t>(i);
    TBox& b = boxes[i];
    for (int32_t j = 0; j < FItems[i]->Count(); ++j) {
      const LIN& l = FItems[i]->Items(j).L();
      b.x1 = std::min({b.x1, l.xl1, l.xl2});
      b.y1 = std::min({b.y1, l.yl1, l.yl2});
      b.x2 = std::max({b.x2, l.xl1, l.xl2});
      b.y2 = std::max({b.y2, l.yl1, l.yl2});
    }
  }
  for (size_t i = 0; i < FItems.size(); ++i) {
    TKontur& k = *FItems[i];
    if (k.Count() == 0) continue;
    // One point stands for the whole contour, which holds as long as contours do not cross each
    // other.
    const Pnt m = SeredinaLin(k.Items(0).L());
    for (size_t j = 0; j < FItems.size(); ++j) {
      if (j == i) continue;
      const TBox& b = boxes[j];
      if (m.xp < b.x1 - margin || m.xp > b.x2 + margin || m.yp < b.y1 - margin || m.yp > b.y2 + margin) continue;
      if (FItems[j]->PointInKontur(m) == gpVnutri) {
        // The first containing contour in list order is taken, not necessarily the innermost.
        // Without one the old value stays.
        k.NomerVneshKont = static_cast<int32_t>(j);
        break;
      }
    }
  }
}

// Needs SetVlogenieKontura beforehand: contours with an outer one are reversed, so that holes run
// against their surroundings. A single convex contour is left as it is; everything else is
// replaced by triangles.
void TSpKonturov::Triangle() {
  for (auto& k : FItems) {
    k->SetVipukl();
    if (k->NomerVneshKont != -1) k->ZamenaOrient();
  }
  if (FItems.size() == 1 && FItems[0]->Vipukl) return;
  triangle3d::TMeshPanel mesh;
  // Keeps the segments of the outline after the contours are cleared, so that triangle edges lying
  // on it can recover their line type and arc data.
  TKontur reference;
  reference.IndexSegments(true);
  mesh.BeginPolygon();
  for (auto& k : FItems) {
    mesh.BeginContour();
    for (int32_t i = 0; i < k->Count(); ++i) {
      const TLinKont& s = k->Items(i);
      mesh.AddContourVertex({s.L().xl1, s.L().yl1, 0});
      reference.AddCopy(s);
    }
    mesh.EndContour();
  }
  mesh.EndPolygon();
  FItems.clear();
  const int32_t vertices = mesh.GetVertexCount();
  for (int32_t t = 0; t < mesh.GetTriangleCount(); ++t) {
    const triangle3d::TSTriangle& tri = mesh.GetTriangle(t);
    const int32_t v[3] = {tri.V1, tri.V2, tri.V3};
    if (std::any_of(v, v + 3, [&](int32_t i) { return i < 0 || i >= vertices; })) continue;
    auto k = std::make_unique<TKontur>();
    k->Reserve(3);
    for (int e = 0; e < 3; ++e) {
      const triangle3d::TSVector& a = mesh.GetVertex(v[e]);
      const triangle3d::TSVector& b = mesh.GetVertex(v[(e + 1) % 3]);
      const LIN edge{a.x, a.y, b.x, b.y};
      // An edge flagged in VState and found on the outline is copied from there. Others become
      // auxiliary and are not drawn: a square cut in two shows its four sides but not the
      // diagonal.
      TLinKont* r = (tri.VState & (1 << e)) ? reference.FindLinKont(edge) : nullptr;
      if (r)
        k->AddCopy(*r);
      else
        k->Add(edge, LineTypeAuxiliary, -1, ekOtr, gdNaDuge);
    }
    FItems.push_back(std::move(k));
  }
}

void TSpKonturov::ZamenaOrient() {
  for (auto& k : FItems)
    k->ZamenaOrient();
}

// ---- faces ----

bool TPoligon::Hidden() const {
  // An edge-on face (C = 0) counts as hidden too. The answer depends on C, so GetNaprCos must have
  // run for the current matrix.
  return C <= 0 && KarkasState().MetodDraw == mdHideLine;
}

void TPoligon::Add(const ZLine3D& L3D) {
  FItems.emplace_back().L3D = L3D;
}

// Puts the line into the plane equation A x + B y + C z = D. For the plane z = 5 and a line from z
// = 0 to z = 10, d = 10 and t = 5 / 10 = 0.5, the middle. Without a crossing n, Point3D and Kas
// are left untouched, so the caller sets n to 0 first.
void TPoligon::PrsLine(const ZLine3D& L3D, int32_t& n, ZPoint3D& Point3D, bool& Kas) const {
  const ZPoint3D v = NaprLine3D(L3D);
  const double d = A * v.x + B * v.y + C * v.z;
  if (std::fabs(d) < EpsParallel) return;
  const double t = -(A * L3D.p1.x + B * L3D.p1.y + C * L3D.p1.z - D) / d;
  if (t < 0 || t > 1) return;
  Point3D = {L3D.p1.x + t * v.x, L3D.p1.y + t * v.y, L3D.p1.z + t * v.z};
  Kas = std::fabs(t) < EpsParallel || std::fabs(t - 1) < EpsParallel;
  n = 1;
}

// The plane is that of the edges under the current matrix, so it must be taken anew for each view.
// Ends of further edges are tried until three points define a plane; if none do, the old
// coefficients stay.
void TPoligon::GetNaprCos() {
  if (FItems.size() < 2) return;
  const TSumMatrix& m = SumMatrix();
  const ZPoint3D a = m.GetKoord(FItems[0].L3D.p1);
  const ZPoint3D b = m.GetKoord(FItems[0].L3D.p2);
  for (size_t i = 1; i < FItems.size(); ++i) {
    double a1, b1, c1, d1;
    if (GetPlane3Points(a, b, m.GetKoord(FItems[i].L3D.p2), a1, b1, c1, d1)) {
      A = a1, B = b1, C = c1, D = d1;
      return;
    }
  }
}

void TPoligon::ZapolniSpLine3D() {
  SpLine3D.AllClear();
  Kontur.AllClear();
  // The box is not renewed for a hidden face and may belong to an earlier view, which is why
  // TPrizma::GetGabarit passes over such faces.
  if (Hidden()) return;
  const TMetodDraw method = KarkasState().MetodDraw;
  const TSumMatrix& m = SumMatrix();
  ZPoint3D lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
  for (const TLine3D& e : FItems) {
    // Kind 2 goes to faces not turned to the viewer under mdShtrihLine and to all faces under
    // mdVseStrih; auxiliary edges stay auxiliary under every method.
    int32_t kind = (C > 0 || method != mdShtrihLine) ? 1 : 2;
    if (method == mdVseStrih) kind = 2;
    if (e.L3D.TipL == LineTypeAuxiliary) kind = LineTypeAuxiliary;
    ZLine3D l{kind, e.L3D.Poverhn, m.GetKoord(e.L3D.p1), m.GetKoord(e.L3D.p2)};
    SpLine3D.Add(l);
    // The contour holds the projection, so an edge running along z is dropped here although
    // SpLine3D keeps it.
    Kontur.Add(LIN{l.p1.x, l.p1.y, l.p2.x, l.p2.y}, kind, -1, ekOtr, gdNaDuge);
    for (const ZPoint3D& p : {l.p1, l.p2}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  Gabarit.p1 = lo;
  Gabarit.p2 = hi;
}

void TPoligon::ZamenaOrient() {
  for (TLine3D& e : FItems)
    std::swap(e.L3D.p1, e.L3D.p2);
  std::reverse(FItems.begin(), FItems.end());
  // All four coefficients change sign together, which leaves the plane in place and turns its
  // normal round.
  A = -A, B = -B, C = -C, D = -D;
  Kontur.ZamenaOrient();
}

void TPoligon::Draw() const {
  if (Hidden()) return;
  // An edge-on side projects onto a single line, where it would only repeat edges of its
  // neighbours.
  if (Poverhn == tpBok && std::fabs(C) < EpsEdgeOn) return;
  SpLine3D.Draw();
}

// ---- prisms ----

void TPrizma::Add(TKontur& Kontur, const Pnt& Tp, double Dl) {
  // Shifts the caller's contour itself, and the shift stays after the call.
  for (int32_t i = 0; i < Kontur.Count(); ++i) {
    LIN& l = Kontur.Items(i).L();
    l = LIN{l.xl1 - Tp.xp, l.yl1 - Tp.yp, l.xl2 - Tp.xp, l.yl2 - Tp.yp};
  }
  auto capFace = [&](TTipPoverhn surface, double z) {
    auto f = std::make_unique<TPoligon>();
    f->Poverhn = surface;
    f->Reserve(static_cast<size_t>(Kontur.Count()));
    for (int32_t i = 0; i < Kontur.Count(); ++i) {
      const TLinKont& s = Kontur.Items(i);
      f->Add(ZLine3D{s.Tipl(), surface, {s.L().xl1, s.L().yl1, z}, {s.L().xl2, s.L().yl2, z}});
      // The cap keeps the data of the last arc segment it meets when the contour has several.
      if (s.ElKont != ekOtr) {
        f->Tip = s.ElKont;
        f->NomDug = s.NomDug;
        f->GranDug = s.GranDug;
      }
    }
    return f;
  };
  FItems.reserve(FItems.size() + static_cast<size_t>(Kontur.Count()) + 2);
  // The top at z = 0 is built from the clockwise contour and the bottom at Dl from the
  // counter-clockwise one, so for a positive Dl both caps point out of the body.
  Kontur.ZamenaOrient();
  FItems.push_back(capFace(tpVerh, 0));
  for (int32_t i = 0; i < Kontur.Count(); ++i) {
    const TLinKont& s = Kontur.Items(i);
    // An auxiliary segment, such as a diagonal of the triangulation, lies inside the outline and
    // gets no wall.
    if (s.Tipl() == LineTypeAuxiliary) continue;
    auto f = std::make_unique<TPoligon>();
    f->Poverhn = tpBok;
    f->Reserve(4);
    f->Tip = s.ElKont;
    f->NomDug = s.NomDug;
    f->GranDug = s.GranDug;
    // The segment in its direction before the reversal: S to E.
    const ZPoint3D S0{s.L().xl2, s.L().yl2, 0}, E0{s.L().xl1, s.L().yl1, 0};
    const ZPoint3D S1{S0.x, S0.y, Dl}, E1{E0.x, E0.y, Dl};
    // The uprights between the chords of an arc are auxiliary, so that a curved wall does not show
    // its facets.
    const int32_t side = s.ElKont != ekOtr ? LineTypeAuxiliary : s.Tipl();
    // This order makes the side point outward too. For S = (0,0), E = (1,0), with the body at y >
    // 0, the first two edges (1,0,0) and (0,0,Dl) have the cross product (0,-Dl,0), away from the
    // body.
    f->Add(ZLine3D{s.Tipl(), tpVerh, S0, E0});
    f->Add(ZLine3D{side, tpBok, E0, E1});
    f->Add(ZLine3D{s.Tipl(), tpNiz, E1, S1});
    f->Add(ZLine3D{side, tpBok, S1, S0});
    FItems.push_back(std::move(f));
  }
  // Undoes the reversal above, both for the bottom cap and for the caller.
  Kontur.ZamenaOrient();
  FItems.push_back(capFace(tpNiz, Dl));
}

// Changes the stored edges themselves, so repeated calls add up. The plane coefficients are not
// moved along; GetNaprCos has to compute them again.
void TPrizma::Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ) {
  TMatrixScope scope;
  TSumMatrix& m = SumMatrix();
  m.LoadOneMatrix();
  m.Sdvig(Dx, Dy, Dz);
  m.Rotate(FiX, FiY, FiZ);
  for (auto& f : FItems)
    for (int32_t i = 0; i < f->Count(); ++i) {
      ZLine3D& l = f->Items(i).L3D;
      l.p1 = m.GetKoord(l.p1);
      l.p2 = m.GetKoord(l.p2);
    }
}

// Joins the face boxes left by the last filling, so ZapolniSpLine3D comes first. With no visible
// face the box stays inverted, from 1e20 to -1e20.
void TPrizma::GetGabarit() {
  ZPoint3D lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
  for (const auto& f : FItems) {
    if (f->Hidden()) continue;
    lo = {std::min(lo.x, f->Gabarit.p1.x), std::min(lo.y, f->Gabarit.p1.y), std::min(lo.z, f->Gabarit.p1.z)};
    hi = {std::max(hi.x, f->Gabarit.p2.x), std::max(hi.y, f->Gabarit.p2.y), std::max(hi.z, f->Gabarit.p2.z)};
  }
  Gabarit.p1 = lo;
  Gabarit.p2 = hi;
}

void TPrizma::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    const ZPoint3D& p = a->Gabarit.p2;
    const ZPoint3D& q = b->Gabarit.p2;
    // Compared exactly: a tolerance would make equality non-transitive, which the sort does not
    // allow.
    if (p.z != q.z) return p.z < q.z;
    if (p.y != q.y) return p.y < q.y;
    return p.x < q.x;
  });
}

void TPrizma::ZapolniSpLine3D() {
  const TMetodDraw method = KarkasState().MetodDraw;
  for (auto& f : FItems) {
    f->SpLine3D.AllClear();
    f->Kontur.AllClear();
    // Has to precede the Hidden test, which reads the C computed here.
    f->GetNaprCos();
    if (!f->Hidden()) f->ZapolniSpLine3D();
  }
  auto setAll = [](TPoligon& f, int32_t kind) {
    for (int32_t i = 0; i < f.SpLine3D.Count(); ++i)
      f.SpLine3D.Items(i).L3D.TipL = kind;
  };
  for (size_t fi = 0; fi < FItems.size(); ++fi) {
    TPoligon& F = *FItems[fi];
    if (RawnyChisla(F.C, 0) || (method == mdKarkasLine && F.Tip == ekOkr)) {
      setAll(F, LineTypeAuxiliary);
      continue;
    }
    if (!(F.C >= 0 || method != mdHideLine)) continue;
    for (int32_t si = 0; si < F.SpLine3D.Count(); ++si) {
      ZLine3D& s = F.SpLine3D.Items(si).L3D;
      // Each pair of faces is compared once, and the search ends as soon as s is dropped or
      // auxiliary.
      for (size_t gi = fi + 1; gi < FItems.size() && s.TipL != 0 && s.TipL != LineTypeAuxiliary; ++gi) {
        TPoligon& G = *FItems[gi];
        if (RawnyChisla(G.C, 0)) {
          // An edge-on face draws nothing: it is not searched, so the
          // faces turned to the viewer keep the edges they share with it.
          setAll(G, LineTypeAuxiliary);
          continue;
        }
        if (!(G.C >= 0 || method != mdHideLine)) continue;
        for (int32_t hi = 0; hi < G.SpLine3D.Count(); ++hi) {
          ZLine3D& h = G.SpLine3D.Items(hi).L3D;
          if (!SameLine3D(s, h)) continue;
          // Kind 0 marks a line for removal. With s = 1 and h = 2 the dashed copy goes; with s = 2
          // and h = 1, or both 1, s goes; with both 2, h goes. A visible copy thus wins over a
          // dashed one.
          if (h.TipL == 2)
            h.TipL = 0;
          else
            s.TipL = 0;
          break;
        }
      }
    }
  }
  // Removal waits until all faces are compared, as the loops above address lines by position. Only
  // SpLine3D is thinned; each face's Kontur keeps its edges.
  for (auto& f : FItems) {
    auto& lines = f->SpLine3D.List();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const auto& l) { return l->L3D.TipL == 0; }),
                lines.end());
  }
  // Sorting comes last because it needs the new boxes and would upset the face positions used
  // above.
  Sort();
}

void TPrizma::Draw() const {
  for (const auto& f : FItems)
    f->Draw();
}

// ---- arcs and circles ----

void AddDugaToKontur(const DUGA& d, TKontur& Kontur) {
  TKarkasState& state = KarkasState();
  // The number is used up even when the arc is then rejected for a value that is not finite.
  const int32_t number = ++state.SchetDug;
  const Pnt start = d.pl1(), end = d.pl2(), centre = d.pl3();
  for (double v : {d.XD1, d.YD1, d.XD2, d.YD2, d.XDC, d.YDC})
    if (!std::isfinite(v)) return;
  const TElKont kind = RawnyPnt(start, end) ? ekOkr : ekDuga;
  double a1 = UglPnt(centre, start), a2 = UglPnt(centre, end);
  if (RawnyChisla(a2, a1)) a2 = a1 + 2 * Pi;
  // The chords run counter-clockwise: a clockwise arc has its ends exchanged. An arc from 350 to
  // 10 degrees then gets 370 as its end and a sweep of 20.
  if (d.ORN == 0) std::swap(a1, a2);
  if (a1 > a2) a2 += 2 * Pi;
  const double R = RasstPnt(start, centre);
  if (!std::isfinite(R)) return;
  // A chord over the angle step departs from the arc by R * (1 - cos(step / 2)); this solves for
  // ArcChord. For R = 100 the step is about 0.2 rad, so a full circle gives round(31.4) + 1 = 32
  // pieces. The clamp covers radii under 0.25, where no such angle exists.
  double step = 2 * std::acos(std::clamp(1 - ArcChord / R, -1.0, 1.0));
  const double sweep = a2 - a1;
  double pieces = step > 0 ? std::round(sweep / step) + 1 : MaxArcPieces;
  // Written as a negation so that a NaN also takes the minimum before the conversion to an
  // integer.
  if (!(pieces >= MinArcPieces)) pieces = MinArcPieces;
  if (pieces > MaxArcPieces) pieces = MaxArcPieces;
  const int32_t n = static_cast<int32_t>(pieces);
  step = sweep / n;
  auto at = [&](double a) { return Pnt{centre.xp + R * std::cos(a), centre.yp + R * std::sin(a)}; };
  Pnt prev = at(a1);
  for (int32_t i = 1; i <= n; ++i) {
    // The last point is taken from a2 itself, so that rounding in i * step does not shift the end.
    const Pnt next = at(i == n ? a2 : a1 + i * step);
    TGranDug g = gdNaDuge;
    if (kind == ekDuga) {
      if (i == 1)
        g = gdBegin;
      else if (i == n)
        g = gdEnd;
    }
    Kontur.Add(LIN::Of(prev, next), 1, number, kind, g);
    prev = next;
  }
  if (!state.TekSpParDug) return;
  auto r = std::make_unique<TParDugi>();
  r->Tip = RawnyChisla(sweep, 2 * Pi) ? ekOkr : ekDuga;
  r->NomDug = number;
  r->R = R;
  r->Fi1 = a1;
  r->Fi2 = a2;
  r->H = 0;
  // The recorded ends follow the angles after the exchange, so for a clockwise arc P1 is the end
  // of d and not its start.
  const Pnt p1 = at(a1), p2 = at(a2);
  r->P1 = {p1.xp, p1.yp, 0};
  r->P2 = {p2.xp, p2.yp, 0};
  r->PC = {centre.xp, centre.yp, 0};
  state.TekSpParDug->Add(std::move(r));
}

void AddOkrToKontur(double x, double y, double r, TKontur& Kontur) {
  DUGA d;
  d.ORN = 1;
  // Equal ends make AddDugaToKontur treat the arc as a full circle, starting and ending at the
  // point to the right of the centre.
  d.XD1 = d.XD2 = x + r;
  d.YD1 = d.YD2 = y;
  d.XDC = x;
  d.YDC = y;
  AddDugaToKontur(d, Kontur);
}

} // namespace orv::karkas3d
