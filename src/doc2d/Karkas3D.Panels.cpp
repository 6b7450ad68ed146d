// Frame panels and models of the legacy 3D frame, and the services the
// panel block computes its 3D placement with.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "doc2d/Karkas3D.h"
#include "draw2d/PanelFrame3D.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv::karkas3d {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double EpsDot = 0.0001;  // dot products of normals snapped to 0 and 1
constexpr double EpsTurn = 1e-6;   // turned positions and angles snapped to 0
constexpr double NoOffset = -1e20; // panels that are not parallel
// Bounds the descent into nested groups in AddPanelM and LoadLayer: content lying deeper is left
// out instead of recursing further.
constexpr int32_t MaxGroupDepth = 64;

double Coord(const ZPoint3D& p, int axis) {
  return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

double Dot(const ZPoint3D& a, const ZPoint3D& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

void TransformArc(TParDugi& d, const TSumMatrix& m) {
  d.P1 = m.GetKoord(d.P1);
  d.P2 = m.GetKoord(d.P2);
  d.PC = m.GetKoord(d.PC);
}
} // namespace

// ---- arc records ----

TParDugi& TSpParDug::Add(std::unique_ptr<TParDugi> d) {
  FItems.push_back(std::move(d));
  return *FItems.back();
}

// Works on the shared frame matrix, so the scope is what gives the caller's matrix back. Sdvig
// comes before Rotate in the code, which means the points are rotated first and then shifted.
void TSpParDug::Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ) {
  TMatrixScope scope;
  TSumMatrix& m = SumMatrix();
  m.LoadOneMatrix();
  m.Sdvig(Dx, Dy, Dz);
  m.Rotate(FiX, FiY, FiZ);
  for (auto& d : FItems)
    TransformArc(*d, m);
}

void TSpParDug::ObratiY() {
  for (auto& d : FItems) {
    d->P1.y = -d->P1.y;
    d->P2.y = -d->P2.y;
    d->PC.y = -d->PC.y;
  }
}

void TSpParDug::SdvigToTP(const Pnt& Tp) {
  for (auto& d : FItems)
    for (ZPoint3D* p : {&d->P1, &d->P2, &d->PC}) {
      p->x -= Tp.xp;
      p->y -= Tp.yp;
    }
}

// Fills the N points through the current frame matrix and leaves P1, P2 and PC as they are. The
// caller must set that matrix beforehand and call this again after changing it.
void TSpParDug::ZapolniSpPoint3D() {
  const TSumMatrix& m = SumMatrix();
  for (auto& d : FItems) {
    d->P1N = m.GetKoord(d->P1);
    d->P2N = m.GetKoord(d->P2);
    d->PCN = m.GetKoord(d->PC);
  }
}

// ---- panels ----

int32_t TipPanOf(int32_t blockType) {
  // 1, 2 and 3 mean a panel whose normal is the frame x, y or z axis before its own rotation; 0 is
  // an unknown block type. The alongX, alongY and alongZ tables in GetRotatedBlockTip are the
  // inverse of this switch and must change with it.
  switch (blockType) {
  case 1:
  case 6:
  case 9: return 1;
  case 2:
  case 5:
  case 8: return 2;
  case 3:
  case 4:
  case 7: return 3;
  default: return 0;
  }
}

TPanel3D::TPanel3D(TBlockM* PanelM)
    : OblDug(std::make_unique<TOblBufer>(ScratchLayerNumber)), SpParDug(std::make_unique<TSpParDug>()) {
  if (!PanelM) return;
  NomPan = PanelM->NomerPanel;
  TipPan = TipPanOf(PanelM->Tip);
  // The frame swaps the block's first and third axes and reverses one angle: a block at (10, 20,
  // 30) stands at X = 30, Y = 20, Z = 10. RotateBlockInView and CreateHoleBlock write back with
  // the inverse mapping.
  X = PanelM->p.zp;
  Y = PanelM->p.yp;
  Z = PanelM->p.xp;
  FiX = -PanelM->fiz;
  FiY = PanelM->fiy;
  FiZ = PanelM->fix;
  AdrBlockM = PanelM;
  Color = PanelM->ColorEl;
}

TPrizma& TPanel3D::Add(std::unique_ptr<TPrizma> p) {
  FItems.push_back(std::move(p));
  return *FItems.back();
}

double TPanel3D::Thickness() const {
  return AdrBlockM ? AdrBlockM->Z : 0;
}

// Refreshes the prisms' boxes first, then unites them. Without prisms the box stays inverted (1e20
// to -1e20), which changes nothing when TModel3D::GetGabarit unites it with others. It also writes
// to the drawing: the centre of the box goes into the block's POtvKr.
void TPanel3D::GetGabarit() {
  ZPoint3D lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
  for (auto& p : FItems) {
    p->GetGabarit();
    lo = {std::min(lo.x, p->Gabarit.p1.x), std::min(lo.y, p->Gabarit.p1.y), std::min(lo.z, p->Gabarit.p1.z)};
    hi = {std::max(hi.x, p->Gabarit.p2.x), std::max(hi.y, p->Gabarit.p2.y), std::max(hi.z, p->Gabarit.p2.z)};
  }
  Gabarit.p1 = lo;
  Gabarit.p2 = hi;
  if (AdrBlockM) AdrBlockM->POtvKr = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

// One more than the highest arc number, not a tally: numbers 0 and 2 give 3. No arcs gives 0,
// because the search starts at -1.
int32_t TPanel3D::GetCountDug() const {
  int32_t best = -1;
  for (const auto& p : FItems)
    for (int32_t i = 0; i < p->Count(); ++i)
      best = std::max(best, p->Items(i).NomDug);
  return best + 1;
}

// Orders by the far z of the stored boxes, so GetGabarit must have run since the last change.
// Prisms of equal z keep their order.
void TPanel3D::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return a->Gabarit.p2.z < b->Gabarit.p2.z; });
}

void TPanel3D::RotateOtnLine3D(const ZLine3D& L3D, double Fi) {
  ZPoint3D P{X, Y, Z};
  RotateObjectOtnLine3D(P, FiX, FiY, FiZ, L3D, Fi);
  X = P.x, Y = P.y, Z = P.z;
}

// Applies the rotation without the shift, since a direction has no position, and uses a local
// matrix so that the frame matrix stays untouched. TipPan 0 gives the zero vector, which
// GetAngleFromPanels then sees as perpendicular to everything.
ZPoint3D TPanel3D::GetNormal() const {
  ZPoint3D n;
  switch (TipPan) {
  case 1: n = {1, 0, 0}; break;
  case 2: n = {0, 1, 0}; break;
  case 3: n = {0, 0, 1}; break;
  default: return n;
  }
  TSumMatrix m;
  m.Rotate(FiX, FiY, FiZ);
  return m.GetKoord(n);
}

ZMatrix44 TPanel3D::GetMatrixPaneli() const {
  TSumMatrix m;
  m.Sdvig(X, Y, Z);
  m.Rotate(FiX, FiY, FiZ);
  return m.M44;
}

ZPoint3D TPanel3D::GetPnt3DForPlastik(double Dl) const {
  const ZPoint3D n = GetNormal();
  return {X + Dl * n.x, Y + Dl * n.y, Z + Dl * n.z};
}

// From 2D contour coordinates to the panel's own axes, with u along the normal. For p = (3, 4) and
// u = 5, type 1 gives (5, 4, 3), type 2 gives (3, 5, -4) and type 3 gives (3, 4, 5). The panel's
// position and angles are not applied here; GetMatrixPaneli does that.
ZPoint3D TPanel3D::GetPnt3DFromPnt(const Pnt& p, double u) const {
  switch (TipPan) {
  case 1: return {u, p.yp, p.xp};
  case 2: return {p.xp, u, -p.yp};
  case 3: return {p.xp, p.yp, u};
  default: return {};
  }
}

void TPanel3D::GetABCDPoverhnostiPaneli(double Dl, double& A, double& B, double& C, double& D) const {
  // Three points of the face, ordered so that the plane's normal is the
  // panel's axis.
  ZPoint3D q[3];
  // The edges from q[0] to the other two points are perpendicular unit vectors. For type 1, (0, 1,
  // 0) x (0, 0, 1) = (1, 0, 0); swapping q[1] and q[2] would reverse the normal and the sign of
  // the distances taken from it.
  switch (TipPan) {
  case 1: q[0] = {Dl, 0, 0}, q[1] = {Dl, 1, 0}, q[2] = {Dl, 0, 1}; break;
  case 2: q[0] = {0, Dl, 0}, q[1] = {0, Dl, 1}, q[2] = {1, Dl, 0}; break;
  default: q[0] = {0, 0, Dl}, q[1] = {1, 0, Dl}, q[2] = {0, 1, Dl}; break;
  }
  TMatrixScope scope;
  TSumMatrix& m = SumMatrix();
  m.LoadOneMatrix();
  m.Sdvig(X, Y, Z);
  m.Rotate(FiX, FiY, FiZ);
  for (ZPoint3D& p : q)
    p = m.GetKoord(p);
  GetPlane3Points(q[0], q[1], q[2], A, B, C, D);
}

// ---- models ----

TModel3D::TModel3D(int32_t FNomMod, const std::string& FName) : NomMod(FNomMod), Name(FName) {}

// The first match in list order. Facings and fastener bodies are in the same list, so with
// repeated numbers the answer can change after Sort.
TPanel3D* TModel3D::FindPanel(int32_t Nom) const {
  for (const auto& p : FItems)
    if (p->NomPan == Nom) return p.get();
  return nullptr;
}

// Collects the block's contour on a scratch layer, splits it into closed contours, settles their
// nesting, triangulates them and raises a prism from each resulting contour. The panel is a
// snapshot of the block's position and angles, while its thickness is read from the block later
// on.
TPanel3D& TModel3D::AddPanelM(TBlockM* PanelM) {
  TKarkasState& state = KarkasState();
  state.SchetDug = -1;
  auto arcs = std::make_unique<TSpParDug>();
  // The contour helpers append their arc records to the list named here. Moving arcs into the
  // panel further down hands over ownership without moving the list itself, so this pointer stays
  // good until the function ends.
  TGprGuard<TSpParDug*> arcList(state.TekSpParDug, arcs.get());
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  TOblBufer scratch(ScratchLayerNumber);
  if (PanelM) PanelM->Dai_KonturPaneliWR(scratch);
  const double thickness = PanelM ? PanelM->Z : 0;

  TKontur all;
  all.IndexSegments(true);
  // Sets the height just when the last call really added a record; otherwise the thickness would
  // land on a record of an earlier element.
  auto setHeight = [&](int32_t before) {
    if (arcs->Count() > before) arcs->Items(arcs->Count() - 1).H = thickness;
  };
  std::function<void(const TOblBufer&, int32_t)> walk = [&](const TOblBufer& layer, int32_t depth) {
    for (int32_t i = 0; i < layer.Count(); ++i) {
      TElement* e = layer.Items(i);
      const bool group = e->nom == KindSplain || e->nom == KindBlock || e->nom == 115;
      if (e->nom != KindLin && e->nom != KindOkr && e->nom != KindDug && !group) continue;
      // Applies to groups as well: a group of another line type is skipped together with its
      // content.
      if (e->tipl != 1 && e->tipl != LineTypeCustomWidth) continue;
      const int32_t before = arcs->Count();
      switch (e->nom) {
      case KindLin: all.Add(static_cast<TLin*>(e)->Tli, e->tipl, -1, ekOtr, gdNaDuge); break;
      case KindOkr: {
        const OKR& o = static_cast<TOkr*>(e)->TOk;
        AddOkrToKontur(o.XOC, o.YOC, o.RO, all);
        setHeight(before);
        break;
      }
      case KindDug:
        AddDugaToKontur(static_cast<TDug*>(e)->Tdu, all);
        setHeight(before);
        break;
      default:
        if (const TOblBufer* inner = e->InnerLayer(); inner && depth < MaxGroupDepth) walk(*inner, depth + 1);
        break;
      }
    }
  };
  walk(scratch, 0);

  TSpKonturov contours;
  contours.RazbitNaKontura(all);
  contours.SetVlogenieKontura();
  contours.Triangle();

  auto panel = std::make_unique<TPanel3D>(PanelM);
  panel->NomPlastika = -1;
  panel->NomKr = -1;
  panel->Visible = true;
  panel->SpParDug = std::move(arcs);
  if (OblViwoda) panel->Color.Color = 0;
  if (PanelM) {
    panel->NomPlastika = PanelM->NomPlastika;
    panel->Visible = !PanelM->TmpNotWidim;
  }
  const Pnt3 p = PanelM ? PanelM->p : Pnt3{};
  TSpParDug& records = *panel->SpParDug;
  // Arc records and prisms are brought into the panel's own axes separately, and both must agree
  // with GetPnt3DFromPnt.
  switch (panel->TipPan) {
  case 1:
    records.SdvigToTP({p.xp, p.yp});
    records.Affin(0, 0, 0, 0, -Pi / 2, 0);
    break;
  case 2:
    // The records are mirrored and turned by +Pi/2, whereas the prism below is not mirrored and
    // turns by -Pi/2. With y = 5 and p.xp = 10 the record has -5 - 10 = -15 and the prism 5 + 10 =
    // 15, and the opposite turns bring both to the same z.
    records.ObratiY();
    records.SdvigToTP({p.zp, p.xp});
    records.Affin(0, 0, 0, Pi / 2, 0, 0);
    break;
  case 3: records.SdvigToTP({p.zp, p.yp}); break;
  default: break;
  }
  // A panel of unknown type gets no prisms but still joins the model.
  for (int32_t i = 0; i < contours.Count() && panel->TipPan != 0; ++i) {
    auto prism = std::make_unique<TPrizma>();
    TKontur& k = contours.Items(i);
    switch (panel->TipPan) {
    case 1:
      prism->Add(k, {p.xp, p.yp}, thickness);
      // The turn that puts the drawing's x on the frame z sends the extrusion to negative x. A
      // thickness of 16 would fill -16 to 0, and the shift brings it back to 0 to 16, where the
      // face planes expect it.
      prism->Affin(thickness, 0, 0, 0, -Pi / 2, 0);
      break;
    case 2:
      prism->Add(k, {p.zp, -p.xp}, thickness);
      prism->Affin(0, 0, 0, -Pi / 2, 0, 0);
      break;
    default: prism->Add(k, {p.zp, p.yp}, thickness); break;
    }
    panel->Add(std::move(prism));
  }
  FItems.push_back(std::move(panel));
  // The reference survives later additions, because the list holds pointers to the panels.
  // LoadLayer and TOnePanel rely on this.
  return *FItems.back();
}

// Adds to whatever the model already holds, so a second call doubles the panels. View 0 and layer
// 0 are passed over.
void TModel3D::LoadModel() {
  TOblOkn* okn = Gpr().TekOkn;
  if (!okn) return;
  for (int32_t v = 1; v < okn->Count(); ++v) {
    TOblWid* view = okn->Items(v);
    if (view->SostW == 3) continue;
    for (int32_t l = 1; l < view->Count(); ++l) {
      TOblBufer* layer = view->Items(l);
      if (layer->SostS == 3) continue;
      LoadModelObl(layer);
    }
  }
}

void TModel3D::LoadModelObl(TOblBufer* Obl) {
  if (!Obl || Obl->NotWork()) return;
  LoadLayer(Obl, 0);
}

// NotWork is tested for the outer layer in LoadModelObl, not for inner ones. An element marked
// TmpNotWidim is skipped with everything inside it, including facings and fasteners.
void TModel3D::LoadLayer(TOblBufer* Obl, int32_t depth) {
  for (int32_t i = 0; i < Obl->Count(); ++i) {
    TElement* e = Obl->Items(i);
    if (e->TmpNotWidim) continue;
    if (e->nom == KindBlock || e->nom == KindSborkaM || e->nom == 115) {
      if (TOblBufer* inner = e->InnerLayer(); inner && depth < MaxGroupDepth) LoadLayer(inner, depth + 1);
      continue;
    }
    if (e->nom != KindBlockM) continue;
    auto* block = static_cast<TBlockM*>(e);
    // Must precede AddPanelM, which copies this field into the panel.
    block->NomPlastika = -1;
    AddPanelM(block);
    for (int32_t f = 0; f < block->OblPlastik.Count(); ++f) {
      TPlastik& facing = block->OblPlastik[f];
      if (!facing.MBP) continue;
      TPanel3D& panel = AddPanelM(facing.MBP.get());
      panel.NomPlastika = f;
      panel.AdrParentPanel = block;
    }
    for (int32_t k = 0; k < block->OblKrepPanel.Count(); ++k) {
      TKrepeg& fastener = block->OblKrepPanel[k];
      for (int32_t h = 0; h < fastener.MasOtw.Count(); ++h) {
        TElement* body = fastener.MasOtw[h].B01;
        if (!body || body->nom != KindBlockM) continue;
        TPanel3D& panel = AddPanelM(static_cast<TBlockM*>(body));
        panel.AdrParentPanel = block;
        // Points into the block's fastener list, so it holds only while that list is not
        // rearranged.
        panel.AdrTmp = &fastener;
        panel.NomKr = fastener.nom();
      }
    }
  }
}

void TModel3D::GetGabarit() {
  ZPoint3D lo{1e20, 1e20, 1e20}, hi{-1e20, -1e20, -1e20};
  for (auto& p : FItems) {
    p->GetGabarit();
    lo = {std::min(lo.x, p->Gabarit.p1.x), std::min(lo.y, p->Gabarit.p1.y), std::min(lo.z, p->Gabarit.p1.z)};
    hi = {std::max(hi.x, p->Gabarit.p2.x), std::max(hi.y, p->Gabarit.p2.y), std::max(hi.z, p->Gabarit.p2.z)};
  }
  Gabarit.p1 = lo;
  Gabarit.p2 = hi;
}

void TModel3D::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return a->Gabarit.p2.z < b->Gabarit.p2.z; });
}

// The angle lies in [0, pi]. A missing panel also gives 0, the same as parallel, so the offset
// methods look both panels up themselves first.
double TModel3D::GetAngleFromPanels(int32_t Nom1, int32_t Nom2) const {
  const TPanel3D* a = FindPanel(Nom1);
  const TPanel3D* b = FindPanel(Nom2);
  if (!a || !b) return 0;
  double d = Dot(a->GetNormal(), b->GetNormal());
  // Near 1 the arc cosine magnifies rounding: a dot product of 0.99995 would give about 0.01
  // radian, and snapped it gives 0. The clamp below prevents a NaN when rounding passes 1 or -1.
  d = Snap(d, 1, EpsDot);
  d = Snap(d, 0, EpsDot);
  return std::acos(std::clamp(d, -1.0, 1.0));
}

// The signed distance from the zero face of the first panel, along its normal, to the near side of
// the second. NoOffset is the answer for a missing panel or for panels that are not parallel.
double TModel3D::GetSmeschenie(int32_t Nom1, int32_t Nom2) const {
  const TPanel3D* a = FindPanel(Nom1);
  const TPanel3D* b = FindPanel(Nom2);
  if (!a || !b) return NoOffset;
  const double angle = GetAngleFromPanels(Nom1, Nom2);
  const bool opposite = RawnyChisla(angle, Pi);
  if (!RawnyChisla(angle, 0) && !opposite) return NoOffset;
  double A, B, C, D;
  a->GetABCDPoverhnostiPaneli(0, A, B, C, D);
  double dev = A * b->X + B * b->Y + C * b->Z - D;
  // An opposite panel extends back from its origin. With the origin at 50 and a thickness of 16 it
  // fills 34 to 50, so the offset is 34.
  if (opposite) dev -= b->Thickness();
  return dev;
}

void TModel3D::GetSmeschenie1(int32_t Nom1, int32_t Nom2, int32_t Poverhn1, int32_t Poverhn2, double& Sm,
                              bool& Sonapr) const {
  Sm = NoOffset;
  Sonapr = false;
  const TPanel3D* a = FindPanel(Nom1);
  const TPanel3D* b = FindPanel(Nom2);
  if (!a || !b) return;
  const double angle = GetAngleFromPanels(Nom1, Nom2);
  if (!RawnyChisla(angle, 0) && !RawnyChisla(angle, Pi)) return;
  double A, B, C, D;
  ZPoint3D n1 = a->GetNormal(), n2 = b->GetNormal();
  if (Poverhn1 == 2) {
    a->GetABCDPoverhnostiPaneli(a->Thickness(), A, B, C, D);
    // Negating all four keeps the plane but turns its normal into the body, as on the zero face.
    // For a panel filling 0 to 16, a point at 40 measured from face 2 gives -40 + 16 = -24:
    // negative means outside the body.
    A = -A, B = -B, C = -C, D = -D;
    n1 = {-n1.x, -n1.y, -n1.z};
  } else {
    a->GetABCDPoverhnostiPaneli(0, A, B, C, D);
  }
  ZPoint3D q = b->GetPnt3DForPlastik(0);
  if (Poverhn2 == 2) {
    q = b->GetPnt3DForPlastik(b->Thickness());
    n2 = {-n2.x, -n2.y, -n2.z};
  }
  Sm = A * q.x + B * q.y + C * q.z - D;
  Sonapr = RawnyChisla(Dot(n1, n2), 1);
}

void TModel3D::GdePanel(int axis, int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& Gde, double& Dist,
                        LIN& LinPer) {
  // Cleared first, because the early returns leave it so: a missing panel, or faces that do not
  // meet. In the second case Gde and Dist are already set.
  LinPer = LIN{};
  TPanel3D* a = FindPanel(Nom1);
  TPanel3D* b = FindPanel(Nom2);
  if (!a || !b) {
    Gde = 0;
    Dist = 0;
    return;
  }
  a->GetGabarit();
  b->GetGabarit();
  const double a1 = Coord(a->Gabarit.p1, axis), b1 = Coord(a->Gabarit.p2, axis);
  const double a2 = Coord(b->Gabarit.p1, axis), b2 = Coord(b->Gabarit.p2, axis);
  // Let the first panel span 0 to 16. A second one covering that span gives 0; 20 to 40 gives 1
  // with distance 20 - 16 = 4; -30 to -10 gives -1 with distance 10. Partial overlap makes the
  // distance negative: 10 to 40 gives 1 and -6. A second panel lying strictly inside the first
  // falls into the last branch.
  if (a2 <= a1 && b2 >= b1) {
    Gde = 0;
    Dist = 0;
  } else if (b2 > a1 && b2 >= b1 && a2 > a1) {
    Gde = 1;
    Dist = a2 - b1;
  } else {
    Gde = -1;
    Dist = a1 - b2;
  }
  const bool far1 = (Gde == 1 && a->TipPan != 1) || (Gde != 1 && a->TipPan == 1);
  const double depth1 = far1 ? a->Thickness() : 0;
  // Here 1 selects the zero face and any other value the far one, while in GetSmeschenie1 it is 2
  // that selects the far face.
  const double depth2 = PovPan2 == 1 ? 0 : b->Thickness();
  double A1, B1, C1, D1, A2, B2, C2, D2;
  a->GetABCDPoverhnostiPaneli(depth1, A1, B1, C1, D1);
  b->GetABCDPoverhnostiPaneli(depth2, A2, B2, C2, D2);
  ZPoint3D P, V;
  if (!GetLine2Planes(A1, B1, C1, D1, A2, B2, C2, D2, P, V)) return;
  // The matrix turns about the panel's origin (shift to zero, rotate, shift back). Its inverse
  // therefore undoes the rotation but keeps the position, which is how the contour lies in the
  // drawing.
  TSumMatrix back;
  back.Sdvig(a->X, a->Y, a->Z);
  back.Rotate(a->FiX, a->FiY, a->FiZ);
  back.Sdvig(-a->X, -a->Y, -a->Z);
  back.InvertMatrix();
  const ZPoint3D p0 = back.GetKoord(P);
  const ZPoint3D p1 = back.GetKoord({P.x + V.x, P.y + V.y, P.z + V.z});
  // The direction has unit length and the inverse turn keeps it, so the resulting line is 50 long.
  const ZPoint3D e{p0.x + 50 * (p1.x - p0.x), p0.y + 50 * (p1.y - p0.y), p0.z + 50 * (p1.z - p0.z)};
  switch (a->TipPan) {
  case 1: LinPer = LIN{p0.z, p0.y, e.z, e.y}; break;
  case 2: LinPer = LIN{p0.x, -p0.z, e.x, -e.z}; break;
  default: LinPer = LIN{p0.x, p0.y, e.x, e.y}; break;
  }
}

// The three variants differ in the compared axis, numbered as in Coord: 2 is z, 1 is y and 0 is x.
void TModel3D::GdePanelPeredZad(int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& Gde, double& Dist, LIN& LinPer) {
  GdePanel(2, Nom1, Nom2, PovPan2, Gde, Dist, LinPer);
}

void TModel3D::GdePanelVerhNiz(int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& Gde, double& Dist, LIN& LinPer) {
  GdePanel(1, Nom1, Nom2, PovPan2, Gde, Dist, LinPer);
}

void TModel3D::GdePanelLevoPravo(int32_t Nom1, int32_t Nom2, int32_t PovPan2, int32_t& Gde, double& Dist, LIN& LinPer) {
  GdePanel(0, Nom1, Nom2, PovPan2, Gde, Dist, LinPer);
}

// Turns the model's own placement; the placements stored in its panels do not change.
void TModel3D::RotateOtnLine3D(const ZLine3D& L3D, double Fi) {
  ZPoint3D P{X, Y, Z};
  RotateObjectOtnLine3D(P, FiX, FiY, FiZ, L3D, Fi);
  X = P.x, Y = P.y, Z = P.z;
}

// ---- the panel block's services ----

namespace {
// A frame model holding only the block's frame panel.
struct TOnePanel {
  // Model is declared before Panel, so it exists when the panel is added to it; the pointer lives
  // as long as this object.
  explicit TOnePanel(TBlockM& block) : Model(1, ""), Panel(&Model.AddPanelM(&block)) {}
  TModel3D Model;
  TPanel3D* Panel;
};

// The angle as a turn in [0, 2pi).
double Turn(double a) {
  double t = std::fmod(a, 2 * Pi);
  if (t < 0) t += 2 * Pi;
  return t;
}

bool IsAngle(double a, double value) {
  const double t = Turn(a);
  // An angle just below zero becomes almost 2pi in Turn, so zero has to be accepted at both ends
  // of the range.
  return RawnyChisla(t, value) || (value == 0 && RawnyChisla(t, 2 * Pi));
}

bool Square(double a) {
  return IsAngle(a, 0) || IsAngle(a, Pi / 2) || IsAngle(a, Pi) || IsAngle(a, 3 * Pi / 2);
}

ZPoint3D ToBlockAxes(const ZPoint3D& f) {
  return {f.z, f.y, f.x};
}
} // namespace

ZPoint3D GetPlastikPoint3D(TBlockM& PanelM, double Dl) {
  ZPoint3D result{};
  TOnePanel one(PanelM);
  result = one.Panel->GetPnt3DForPlastik(Dl);
  return result;
}

void BlockPointTo3D(TBlockM& PanelM, const Pnt& p, ZPoint3D& P3D, double Depth) {
  TOnePanel one(PanelM);
  const TPanel3D& f = *one.Panel;
  Pnt q;
  // Takes the panel's origin off in drawing coordinates. Type 2 adds, since its drawing y runs
  // against z: with f.Z = 10 and p.yp = 5 the local z is -15, and the panel's shift brings it to
  // -5. An unknown type leaves P3D as it was.
  switch (f.TipPan) {
  case 1: q = {p.xp - f.Z, p.yp - f.Y}; break;
  case 2: q = {p.xp - f.X, p.yp + f.Z}; break;
  case 3: q = {p.xp - f.X, p.yp - f.Y}; break;
  default: return;
  }
  P3D = GetKoordMatrix(f.GetPnt3DFromPnt(q, Depth), f.GetMatrixPaneli());
}

bool GetRotatedBlockTip(int32_t View, TBlockM& PanelM, int32_t& Tip, bool& Flag, ZPoint3D& Corner) {
  Tip = PanelM.Tip;
  Flag = false;
  TOnePanel one(PanelM);
  const TPanel3D& f = *one.Panel;
  // Unless all three angles are quarter turns, the caller gets the block's own type, Flag false
  // and Corner unchanged.
  if (!Square(f.FiX) || !Square(f.FiY) || !Square(f.FiZ)) return false;

  ZPoint3D size;
  switch (f.TipPan) {
  case 1: size = {PanelM.Z, PanelM.Y, PanelM.X}; break;
  case 2: size = {PanelM.X, PanelM.Z, PanelM.Y}; break;
  default: size = {PanelM.X, PanelM.Y, PanelM.Z}; break;
  }
  const ZMatrix44 m = f.GetMatrixPaneli();
  // After quarter turns the box is still parallel to the axes, so two opposite corners are enough
  // to find its lowest one.
  const ZPoint3D c1 = GetKoordMatrix({0, 0, 0}, m), c2 = GetKoordMatrix(size, m);
  Corner = ToBlockAxes({std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::min(c1.z, c2.z)});

  // The types form families 1 to 3, 4 to 6 and 7 to 9, and a turned block stays in its family:
  // type 4, whose normal is z, becomes 6 when the normal turns to x.
  const int32_t family = (PanelM.Tip >= 1 && PanelM.Tip <= 3) ? 0 : (PanelM.Tip >= 4 && PanelM.Tip <= 6 ? 1 : 2);
  const ZPoint3D n = f.GetNormal();
  if (PanelM.Tip >= 1 && PanelM.Tip <= 9) {
    static const int32_t alongX[3] = {1, 6, 9}, alongY[3] = {2, 5, 8}, alongZ[3] = {3, 4, 7};
    if (RawnyChisla(std::fabs(n.x), 1))
      Tip = alongX[family];
    else if (RawnyChisla(std::fabs(n.y), 1))
      Tip = alongY[family];
    else if (RawnyChisla(std::fabs(n.z), 1))
      Tip = alongZ[family];
  }

  auto either = [](double a, double v1, double v2) { return IsAngle(a, v1) || IsAngle(a, v2); };
  // Chosen by the block's stored type, not by the new Tip. Combinations of type and view not
  // listed leave Flag false.
  switch (TipPanOf(PanelM.Tip)) {
  case 2:
    if (View == 0) Flag = either(f.FiZ, Pi, 3 * Pi / 2);
    if (View == 1) Flag = either(f.FiX, Pi, 3 * Pi / 2);
    break;
  case 3:
    if (View == 1) Flag = either(f.FiX, Pi / 2, Pi);
    if (View == 2) Flag = either(f.FiY, Pi / 2, Pi);
    break;
  case 1:
    if (View == 0) Flag = either(f.FiZ, Pi / 2, Pi);
    if (View == 2) Flag = either(f.FiY, Pi, 3 * Pi / 2);
    break;
  default: break;
  }
  return true;
}

void RotateBlockInView(int32_t View, TBlockM& PanelM, const Pnt& Centre, double D1, double D2, double Fi) {
  TOnePanel one(PanelM);
  TPanel3D& f = *one.Panel;
  ZLine3D axis;
  // The turn axis stands perpendicular to the view and passes through Centre. RotateOtnLine3D
  // takes its direction as p1 - p2, so exchanging the two points would reverse the turn.
  switch (View) {
  case 0: axis.p1 = {Centre.xp, Centre.yp, 0}, axis.p2 = {Centre.xp, Centre.yp, 1}; break;
  case 1: axis.p1 = {0, Centre.yp, Centre.xp}, axis.p2 = {1, Centre.yp, Centre.xp}; break;
  default: axis.p1 = {Centre.xp, 0, -Centre.yp}, axis.p2 = {Centre.xp, 1, -Centre.yp}; break;
  }
  f.RotateOtnLine3D(axis, Fi);
  Pnt3 p{f.Z, f.Y, f.X};
  // D1 and D2 are shifts along the view's own axes, made after the turn. In the last view the
  // drawing's y runs against the frame z, so D2 is subtracted.
  switch (View) {
  case 0:
    p.yp += D2;
    p.zp += D1;
    break;
  case 1:
    p.xp += D1;
    p.yp += D2;
    break;
  default:
    p.xp -= D2;
    p.zp += D1;
    break;
  }
  // Removes rounding residue of the turn, so that a value such as 3e-17 does not remain in the
  // block.
  auto snap = [](double v) { return std::fabs(v) < EpsTurn ? 0.0 : v; };
  PanelM.p = {snap(p.xp), snap(p.yp), snap(p.zp)};
  PanelM.fiz = snap(-f.FiX);
  PanelM.fiy = snap(f.FiY);
  PanelM.fix = snap(f.FiZ);
}

void CreateHoleBlock(TBlockM& PanelM, const Pnt& p, std::unique_ptr<TBlockM>& HoleBlock, double Diameter, double Depth,
                     double Fi, double Dl) {
  // Emptied first, so that an unknown panel type leaves the caller with null.
  HoleBlock.reset();
  const double r = Diameter / 2;
  TOnePanel one(PanelM);
  const TPanel3D& f = *one.Panel;
  if (f.TipPan == 0) return;
  TSumMatrix turn;
  ZPoint3D corner;
  double tx = 0, ty = 0, tz = 0;
  // The hole's axis lies in the plane of the panel, along z for type 1 and along x otherwise, and
  // Fi swings it about the panel's normal. The corner is that of the square around the circle,
  // because a block is positioned by its corner and not by the hole's centre.
  switch (f.TipPan) {
  case 1:
    turn.Sdvig(Dl, p.yp - f.Y, p.xp - f.Z);
    tx = -Fi;
    corner = {-r, -r, 0};
    break;
  case 2:
    turn.Sdvig(p.xp - f.X, Dl, -p.yp - f.Z);
    ty = Fi;
    corner = {0, -r, -r};
    break;
  default:
    turn.Sdvig(p.xp - f.X, p.yp - f.Y, Dl);
    tz = Fi;
    corner = {0, -r, -r};
    break;
  }
  turn.Rotate(tx, ty, tz);
  corner = turn.GetKoord(corner);

  // Rotations alone, the hole's own turn applied before the panel's, to be read back as three
  // angles. If no angles match, the zeros set below remain.
  TSumMatrix rotation;
  rotation.Rotate(f.FiX, f.FiY, f.FiZ);
  rotation.Rotate(tx, ty, tz);
  double hx = 0, hy = 0, hz = 0;
  GetAnglesFromMatrix(rotation.M44, hx, hy, hz);
  corner = GetKoordMatrix(corner, f.GetMatrixPaneli());

  const int32_t type = f.TipPan == 1 ? 3 : 1;
  auto hole = std::make_unique<TBlockM>(type, PanelM.ColorEl);
  if (TOblBufer* layer = hole->KonturLayer()) {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    // The circle is drawn unrotated, half a diameter from the corner in both directions: r = 4 and
    // a corner at (10, 20) put the centre at (14, 24). The block's angles do the turning.
    const OKR circle = type == 3 ? OKR{corner.x + r, corner.y + r, r} : OKR{corner.z + r, corner.y + r, r};
    NewOkr(layer, PanelM.ColorEl, 1, 0, circle);
  }
  hole->p = {corner.z, corner.y, corner.x};
  hole->fix = hz;
  hole->fiy = hy;
  hole->fiz = -hx;
  hole->Z = Depth;
  HoleBlock = std::move(hole);
}

namespace {
// Copies the components without exchanging axes, unlike ToBlockAxes.
Pnt3 ToPnt3(const ZPoint3D& p) {
  return {p.x, p.y, p.z};
}

// Adapts the free functions above to the interface. The calls are qualified because the methods
// have the same names and would otherwise hide them.
class TPanelFrameServices : public IPanelFrameServices {
public:
  Pnt3 GetPlastikPoint3D(TBlockM& PanelM, double Dl) override {
    return ToPnt3(karkas3d::GetPlastikPoint3D(PanelM, Dl));
  }
  void BlockPointTo3D(TBlockM& PanelM, const Pnt& p, Pnt3& P3D, double Depth) override {
    // Starts from the caller's value, so that it comes back unchanged when the function leaves the
    // point alone.
    ZPoint3D q{P3D.xp, P3D.yp, P3D.zp};
    karkas3d::BlockPointTo3D(PanelM, p, q, Depth);
    P3D = ToPnt3(q);
  }
  bool GetRotatedBlockTip(int32_t View, TBlockM& PanelM, int32_t& Tip, bool& Flag, Pnt3& Corner) override {
    ZPoint3D c{Corner.xp, Corner.yp, Corner.zp};
    const bool square = karkas3d::GetRotatedBlockTip(View, PanelM, Tip, Flag, c);
    Corner = ToPnt3(c);
    return square;
  }
  void RotateBlockInView(int32_t View, TBlockM& PanelM, const Pnt& Centre, double D1, double D2, double Fi) override {
    karkas3d::RotateBlockInView(View, PanelM, Centre, D1, D2, Fi);
  }
  void CreateHoleBlock(TBlockM& PanelM, const Pnt& p, std::unique_ptr<TBlockM>& HoleBlock, double Diameter,
                       double Depth, double Fi, double Dl) override {
    karkas3d::CreateHoleBlock(PanelM, p, HoleBlock, Diameter, Depth, Fi, Dl);
  }
};
} // namespace

void RegisterPanelFrameServices() {
  // Static, because its address is handed over and must outlive this call; repeated registration
  // passes the same object.
  static TPanelFrameServices services;
  SetPanelFrameServices(&services);
}

} // namespace orv::karkas3d
