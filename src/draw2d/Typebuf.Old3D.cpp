/*
 * Turns flat panel contours into 3D wireframes and draws them as 2D elements. A prism is built
 * from the lines, circles and arcs of a contour, then turned by three angles, and at last
 * projected into the buffer that Gpr().TekStructur points to. Arcs are held as chords, so turning
 * a shape comes down to turning points. DrawPanelPrism runs this sequence for a panel and its
 * OblPlastik entries, and sets the shared Povorot3 state before a prism is built, because new
 * points pass through PovorotPnt3.
 */
#include "draw2d/Typebuf.Old3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv::old3d {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t MaxPrismNesting = 64;

TPColor NoLayer(TPColor c) {
  c.PoSloy = false;
  return c;
}

// Looks along the x axis: z becomes the horizontal sheet coordinate, y stays vertical and x is
// lost.
Pnt Proj(const TPoint3D& p) {
  return {p.tp.zp, p.tp.yp};
}

// A 2D line of the element into TekStructur; true when it was made.
bool DrawLine(const TElement3D& owner, int32_t tl, const Pnt& a, const Pnt& b, int32_t mark) {
  TOblBufer* target = Gpr().TekStructur;
  if (!target) return false;
  if (!NewLin(target, owner.cl, tl, 0, 0, 0, LIN::Of(a, b))) return false;
  target->Last()->inkont = mark;
  return true;
}

// The point of plane code os at angle phi about pc; false for another code.
bool ArcPoint(const Pnt3& pc, double R, double phi, int32_t os, Pnt3& out) {
  // The sine and cosine are placed to match the mapping in TPrizma::Build, so phi is the angle
  // measured in the flat contour. A change to one needs the same change in the other, or arcs come
  // away from their lines.
  const double s = std::sin(phi), c = std::cos(phi);
  switch (os) {
  case 1:
  case 9: out = {pc.xp, pc.yp - R * s, pc.zp + R * c}; return true;
  case 2:
  case 8: out = {pc.xp + R * s, pc.yp, pc.zp + R * c}; return true;
  case 3:
  case 7: out = {pc.xp + R * s, pc.yp + R * c, pc.zp}; return true;
  default: return false;
  }
}

// Moves along the normal of the plane ArcPoint uses for the same code. Another code returns pc
// itself, which gives a cylinder of no length.
Pnt3 AlongAxis(const Pnt3& pc, double Dl, int32_t os) {
  switch (os) {
  case 1:
  case 9: return {pc.xp + Dl, pc.yp, pc.zp};
  case 2:
  case 8: return {pc.xp, pc.yp + Dl, pc.zp};
  case 3:
  case 7: return {pc.xp, pc.yp, pc.zp + Dl};
  default: return pc;
  }
}

} // namespace

// ---- the element base and points ----

TElement3D::TElement3D(int32_t kind, const TPColor& col) : tip(kind), cl(NoLayer(col)) {}

TPoint3D::TPoint3D(double x, double y, double z) : TElement3D(Kind3DPoint, Gpr().TablColor[2]) {
  // The y axis is flipped here once, so tp no longer holds the coordinates passed in. Turn and
  // DeAffin3D work on the converted values.
  PovorotPnt3(Pnt3{x, -y, z}, tp);
}

// Angles are in radians. Computing the sines and cosines once spares doing it for every point of a
// prism.
TTurn3 TTurn3::Of(double fix, double fiy, double fiz) {
  TTurn3 t;
  t.cx = std::cos(fix), t.sx = std::sin(fix);
  t.cy = std::cos(fiy), t.sy = std::sin(fiy);
  t.cz = std::cos(fiz), t.sz = std::sin(fiz);
  return t;
}

// Zero angles are not the identity: (1, 2, 3) becomes (-2, 1, 3). The first step combines fix and
// fiz with this quarter turn, the second turns the result by fiy about the x axis, so the steps
// cannot be swapped.
void TPoint3D::Turn(const TTurn3& t) {
  const double cx = t.cx, sx = t.sx, cy = t.cy, sy = t.sy, cz = t.cz, sz = t.sz;
  const double x = tp.xp, y = tp.yp, z = tp.zp;
  const double x1 = sz * x - cx * cz * y - sx * cz * z;
  const double y1 = cz * x + cx * sz * y + sx * sz * z;
  const double z1 = cx * z - sx * y;
  tp = {x1, cy * y1 - sy * z1, sy * y1 + cy * z1};
}

// Undoes Turn for the same three angles: with zeros, (-2, 1, 3) goes back to (1, 2, 3). The
// conversion made by the constructor stays.
void TPoint3D::DeAffin3D(double fix, double fiy, double fiz) {
  const double cz = std::cos(fiz), sz = std::sin(fiz);
  const double cx = std::cos(fix), sx = std::sin(fix);
  const double cy = std::cos(fiy), sy = std::sin(fiy);
  // The second step undone, then the first (both are rotations: the
  // inverse is the transpose).
  const double x1 = tp.xp;
  const double y1 = cy * tp.yp + sy * tp.zp;
  const double z1 = -sy * tp.yp + cy * tp.zp;
  tp = {sz * x1 + cz * y1, -cx * cz * x1 + cx * sz * y1 - sx * z1, -sx * cz * x1 + sx * sz * y1 + cx * z1};
}

void InitPnt3(Pnt3& p, double x, double y, double z) {
  p = {x, y, z};
}

// ---- lines and arcs ----

TLine3DD::TLine3DD(const TPColor& col, const Pnt3& p1, const Pnt3& p2)
    : TElement3D(Kind3DLine, col), BegL(p1.xp, p1.yp, p1.zp), EndL(p2.xp, p2.yp, p2.zp) {}

double TLine3DD::GetDlina() const {
  const double dx = EndL.tp.xp - BegL.tp.xp, dy = EndL.tp.yp - BegL.tp.yp, dz = EndL.tp.zp - BegL.tp.zp;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void TLine3DD::Turn(const TTurn3& t) {
  BegL.Turn(t);
  EndL.Turn(t);
}

void TLine3DD::Draw(int32_t TekTl) {
  DrawLine(*this, TekTl, Proj(BegL), Proj(EndL), inkont);
}

// The angle of one chord, finer for larger radii. R = 50 gives k = 0.99 and a step of about 0.14,
// some 45 chords to a full circle, each within about 0.12 of the arc. Below R = 0.5 the step stays
// at a quarter of pi.
double ChordStep(double R) {
  const double k = R >= 0.5 ? 1 - 0.5 / R : 0;
  return std::atan(std::sqrt(1 - k * k));
}

TDuga3D::TDuga3D(const TPColor& col, const Pnt3& pc, double R, double Fi1, double Fi2, int32_t os, int32_t Pov)
    : TElement3D(Kind3DDuga, col) {
  Pnt3 prev;
  if (!ArcPoint(pc, R, Fi1, os, prev)) return;
  const double step = ChordStep(R);
  // The step becomes 0 when R is so large that k rounds to 1, and the loop below would then never
  // end. The negated comparison also catches NaN. The arc is left without chords.
  if (!(step > 0) || !std::isfinite(Fi1) || !std::isfinite(Fi2)) return;
  // A bound on the chords against absurd angles read from a file.
  const double chords = (Fi2 - Fi1) / step;
  if (chords > 1e6) return;
  ml.reserve(static_cast<size_t>(std::max(0.0, chords)) + 2);
  for (double phi = Fi1 + step; phi <= Fi2; phi += step) {
    Pnt3 next;
    ArcPoint(pc, R, phi, os, next);
    ml.push_back(std::make_unique<TLine3DD>(col, prev, next));
    ml.back()->inkont = Pov;
    prev = next;
  }
  // The closing chord ends exactly at Fi2, whatever the step leaves over. R = 0.5 from 0 to 2 has
  // steps at 0.785 and 1.571, then this third chord. With Fi2 below Fi1 it is the sole chord.
  Pnt3 last;
  ArcPoint(pc, R, Fi2, os, last);
  ml.push_back(std::make_unique<TLine3DD>(col, prev, last));
  ml.back()->inkont = Pov;
}

void TDuga3D::Turn(const TTurn3& t) {
  for (auto& l : ml)
    l->Turn(t);
}

void TDuga3D::Draw(int32_t TekTl) {
  for (auto& l : ml)
    l->Draw(TekTl);
}

// ---- cylinders ----

TCilindr::TCilindr(const TPColor& col, const Pnt3& pc, double R, double Dl, int32_t os)
    : TCilindr(Kind3DCilindr, col, pc, R, 0, 2 * Pi, Dl, os) {}

// The two faces carry the marks 1 and 2, as the near and far edges of a prism do. The centres are
// kept as points of their own because Draw needs the projected axis, and they must be turned
// together with the faces.
TCilindr::TCilindr(int32_t kind, const TPColor& col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl,
                   int32_t os)
    : TElement3D(kind, col), Rc(R) {
  const Pnt3 far = AlongAxis(pc, Dl, os);
  PcN = std::make_unique<TPoint3D>(pc.xp, pc.yp, pc.zp);
  PcK = std::make_unique<TPoint3D>(far.xp, far.yp, far.zp);
  Duga3DN = std::make_unique<TDuga3D>(col, pc, R, Fi1, Fi2, os, 1);
  Duga3DK = std::make_unique<TDuga3D>(col, far, R, Fi1, Fi2, os, 2);
}

void TCilindr::Turn(const TTurn3& t) {
  Duga3DN->Turn(t);
  Duga3DK->Turn(t);
  PcN->Turn(t);
  PcK->Turn(t);
}

void TCilindr::Draw(int32_t TekTl) {
  TOblBufer* target = Gpr().TekStructur;
  if (!target) return;
  // Remembers where this cylinder starts in the buffer, so that its chords and lines can be taken
  // out again if a circle replaces them.
  const int32_t before = target->Count();
  Duga3DN->Draw(TekTl);
  Duga3DK->Draw(TekTl);
  const Pnt n = Proj(*PcN), k = Proj(*PcK);
  const double a = UglPnt(n, k);
  // The outline consists of two lines parallel to the projected axis, Rc to either side of it.
  DrawLine(*this, TekTl, PntPoUglu(n, a + Pi / 2, Rc), PntPoUglu(k, a + Pi / 2, Rc), inkont);
  const Pnt s2 = PntPoUglu(n, a - Pi / 2, Rc), e2 = PntPoUglu(k, a - Pi / 2, Rc);
  if (DrawLine(*this, TekTl, s2, e2, inkont) || !RawnyPnt(s2, e2)) return;
  // The axis is seen end-on: one circle instead.
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  while (target->Count() > before)
    target->Extract(target->Count() - 1);
  if (NewOkr(target, cl, static_cast<uint16_t>(TekTl), 0, OKR{n.xp, n.yp, Rc})) target->Last()->inkont = inkont;
  if (DlosiBlock != 0) {
    // Centre lines reach DlosiBlock beyond the circle: with Rc 4 and DlosiBlock 2 they run 6 each
    // way from the centre.
    const double d = Rc + DlosiBlock;
    NewLin(target, cl, 4, 0, 0, 0, LIN{n.xp - d, n.yp, n.xp + d, n.yp});
    NewLin(target, cl, 4, 0, 0, 0, LIN{n.xp, n.yp - d, n.xp, n.yp + d});
  }
}

TDugaCilindra::TDugaCilindra(const TPColor& col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl,
                             int32_t os)
    : TCilindr(Kind3DDugaCil, col, pc, R, Fi1, Fi2, Dl, os) {}

// A partial cylinder may lack one or both outline lines. They are found by crossing the near arc
// with a probe through its centre, square to the projected axis, where a full cylinder would have
// its outline.
void TDugaCilindra::Draw(int32_t TekTl) {
  Duga3DN->Draw(TekTl);
  Duga3DK->Draw(TekTl);
  const Pnt n = Proj(*PcN), k = Proj(*PcK);
  const double a = UglPnt(n, k), m = RasstPnt(n, k);
  // The probe reaches a tenth beyond the radius, so crossings at the very edge of the arc still
  // fall inside it.
  const LIN probe = LIN::Of(PntPoUglu(n, a + Pi / 2, 1.1 * Rc), PntPoUglu(n, a - Pi / 2, 1.1 * Rc));
  int32_t lines = 0;
  bool overlap = false;
  Pnt lo{1e300, 1e300}, hi{-1e300, -1e300};
  for (auto& chord : Duga3DN->ml) {
    const LIN c = LIN::Of(Proj(chord->BegL), Proj(chord->EndL));
    uint8_t code = 0;
    Pnt x;
    PeresLinLin(probe, c, code, x);
    if (code == PrsOne) {
      DrawLine(*this, TekTl, x, PntPoUglu(x, a, m), inkont);
      // The probe can meet the outline at two places at most, so further chords need no test.
      if (++lines == 2) break;
    } else if (code == PrsSameLine) {
      overlap = true;
      GabaritPnt(c.pl1(), lo, hi);
      GabaritPnt(c.pl2(), lo, hi);
    }
  }
  if (!overlap) return;
  // An arc seen edge-on lies along the probe, and its ends are two opposite corners of the box.
  // With the axis at 45 degrees the probe falls to the right, so the corners are (hi.xp, lo.yp)
  // and (lo.xp, hi.yp).
  const bool rising = (a > 0 && a < Pi / 2) || (a > Pi && a < 3 * Pi / 2);
  const double x1 = rising ? hi.xp : lo.xp, x2 = rising ? lo.xp : hi.xp;
  const Pnt s1{x1, lo.yp}, s2{x2, hi.yp};
  DrawLine(*this, TekTl, s1, PntPoUglu(s1, a, m), inkont);
  DrawLine(*this, TekTl, s2, PntPoUglu(s2, a, m), inkont);
}

// ---- the prism ----

TPrizma::TPrizma(const TPColor& col, const TOblBufer* RObl, int32_t Tip, double Z, double S)
    : TElement3D(Kind3DPrizma, col) {
  if (RObl) Build(RObl, Tip, Z, S, 0);
}

// Copies the geometry out of the layer and keeps no pointer to it. Splines and blocks are entered
// recursively, down to MaxPrismNesting levels; anything deeper is left out.
void TPrizma::Build(const TOblBufer* layer, int32_t Tip, double Z, double S, int32_t depth) {
  int32_t os = 0;
  // Places a contour point in space on the near face (Z) or the far face (Z + S). For Tip 1, Z =
  // 10 and S = 16, the point (100, 50) becomes (50, 100, 10) and (50, 100, 26).
  auto map = [&](const Pnt& p, bool farFace) -> Pnt3 {
    const double d = farFace ? Z + S : Z;
    switch (Tip) {
    case 1:
    case 9: return {p.yp, p.xp, d};
    case 2:
    case 8: return {d, -p.yp, p.xp};
    default: return {p.yp, d, p.xp};
    }
  };
  switch (Tip) {
  case 1:
  case 9: os = 3; break;
  case 2:
  case 8: os = 1; break;
  case 3:
  case 7: os = 2; break;
  // Any other Tip leaves the prism empty, and turning or drawing it then does nothing.
  default: return;
  }
  for (int32_t i = 0; i < layer->Count(); ++i) {
    const TElement* e = layer->Items(i);
    if (e->nom == KindSplain || e->nom == KindBlock) {
      if (depth < MaxPrismNesting)
        if (const TOblBufer* inner = e->InnerLayer()) Build(inner, Tip, Z, S, depth + 1);
      continue;
    }
    if (e->tipl == 4 || e->tipl == LineTypeAuxiliary) continue;
    switch (e->nom) {
    case KindLin: {
      const LIN& l = static_cast<const TLin*>(e)->Tli;
      auto add = [&](const Pnt3& a, const Pnt3& b, int32_t mark) {
        ml.push_back(std::make_unique<TLine3DD>(cl, a, b));
        ml.back()->inkont = mark;
      };
      // One contour line gives four edges: near, far and the two joining its ends. Where two lines
      // meet, both add the joining edge.
      add(map(l.pl1(), false), map(l.pl2(), false), 1);
      add(map(l.pl1(), true), map(l.pl2(), true), 2);
      add(map(l.pl1(), false), map(l.pl1(), true), 0);
      add(map(l.pl2(), false), map(l.pl2(), true), 0);
      break;
    }
    case KindOkr: {
      const OKR& o = static_cast<const TOkr*>(e)->TOk;
      ml.push_back(std::make_unique<TCilindr>(cl, map(o.pl1(), false), o.RO, S, os));
      break;
    }
    case KindDug: {
      const DUGA& d = static_cast<const TDug*>(e)->Tdu;
      double f1 = UglPnt(d.pl3(), d.pl1()), f2 = UglPnt(d.pl3(), d.pl2());
      // TDuga3D steps upward from Fi1 to Fi2, so the angles are put in rising order. An arc from
      // 5.5 to 0.5 gets f2 = 0.5 + 6.283 = 6.783 and passes through zero.
      if (d.ORN == 0) std::swap(f1, f2);
      if (f2 < f1) f2 += 2 * Pi;
      ml.push_back(std::make_unique<TDugaCilindra>(cl, map(d.pl3(), false), RasstPnt(d.pl3(), d.pl1()), f1, f2, S, os));
      break;
    }
    default: break;
    }
  }
}

// The shifts have no effect. The angles act on the points as they now stand, so a second call adds
// to the first, while Ffix, Ffiy and Ffiz keep the last values.
void TPrizma::Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) {
  (void)dx, (void)dy, (void)dz;
  Ffix = fix, Ffiy = fiy, Ffiz = fiz;
  Turn(TTurn3::Of(fix, fiy, fiz));
}

void TPrizma::Turn(const TTurn3& t) {
  for (auto& e : ml) {
    // Cylinders receive DlosiBlock here, so it has to be set on the prism before turning; a later
    // change does not reach their centre lines.
    if (e->tip == Kind3DCilindr || e->tip == Kind3DDugaCil) e->DlosiBlock = DlosiBlock;
    e->Turn(t);
  }
}

void TPrizma::Draw(int32_t TekTl) {
  for (auto& e : ml)
    e->Draw(TekTl);
}

// ---- panels ----

namespace {

double PlaneOffset(int32_t tipB, const Pnt3& p, double previous) {
  switch (tipB) {
  case 1: return p.zp;
  case 2: return p.yp;
  case 3: return p.xp;
  default: return previous;
  }
}

} // namespace

// Replaces the whole content of the layer. The guards give TekStructur and NeRisovat back on
// return, but the Povorot3 state stays set to this panel.
void DrawPanelPrism(TOblBufer* layer, TBlockM& panel, int32_t tl, double fx, double fy, double fz) {
  if (!layer) return;
  TGprDat& g = Gpr();
  TPovorot3& turn = Povorot3();
  turn.TochkaPov = panel.p;
  turn.UgolPovX = panel.fix;
  turn.UgolPovY = panel.fiy;
  turn.UgolPovZ = panel.fiz;
  TGprGuard<TOblBufer*> structur(g.TekStructur, layer);
  TGprGuard<bool> quiet(g.NeRisovat, true);
  layer->AllClear();

  TOblBufer* contour = nullptr;
  panel.Dai_KonturPaneli(contour);
  double offset = PlaneOffset(panel.GetTipB(), panel.p, 0);
  {
    // A contour left null makes an empty prism, and the OblPlastik entries are still drawn.
    TPrizma prism(panel.ColorEl, contour, panel.Tip, offset, panel.Z);
    prism.Affin3D(0, 0, 0, fx, fy, fz);
    prism.Draw(tl);
  }
  for (int32_t i = 0; i < panel.OblPlastik.Count(); ++i) {
    TPlastik& pl = panel.OblPlastik[i];
    TBlock* block = NewBlock(layer, "~$PL" + std::to_string(i), false);
    if (!block) continue;
    block->TMPAdres = &pl;
    // Block and entry point at each other, so the block's pointer holds only as long as the entry
    // stays in place in panel.OblPlastik.
    pl.AdrBlock = block;
    const Pnt3 at = pl.MBP ? pl.MBP->p : pl.tp;
    turn.TochkaPov = at;
    // For a Tip outside 1 to 3 the offset of the panel itself serves for all entries.
    if (panel.Tip >= 1 && panel.Tip <= 3) offset = PlaneOffset(panel.Tip, at, offset);
    // Without Mpl the thickness is 0, and near and far faces coincide.
    const double thick = pl.Mpl ? pl.Mpl->tlM : 0;
    // The prism's lines go into the block's own buffer; the layer is made current again before the
    // next entry.
    g.TekStructur = block->Structur.get();
    TPrizma prism(panel.ColorEl, pl.OB.get(), panel.Tip, offset, thick);
    prism.Affin3D(0, 0, 0, fx, fy, fz);
    prism.Draw(tl);
    g.TekStructur = layer;
    block->Zaswet(pl.jrk);
  }
  turn.TochkaPov = panel.p;
}

} // namespace orv::old3d
