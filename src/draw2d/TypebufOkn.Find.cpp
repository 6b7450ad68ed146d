// The element and point searches of views and documents: which layers and
// views take part, in what units, and how their results compete. The work
// on one layer is done by the registered search services.
#include <cmath>
#include <utility>

#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

namespace {
// Null means no services are registered, and SearchServices2D then hands out its static default
// object.
ISearchServices2D* GSearchServices = nullptr;

// Screen pixels, converted by PixelsToUnits at each search, so the reach in drawing units is
// worked out afresh each time.
constexpr double PickPixels = 20;

// The empty result: npr 0 marks it as not found, and MIN at FarDistance lets the first candidate
// nearer than that win the comparisons below.
Primitiv Nothing(uint16_t layer) {
  Primitiv r;
  r.npr = 0;
  r.MIN = FarDistance;
  r.nomsl = layer;
  return r;
}

// The result's point, distance and (withGeometry) geometry times k.
void ScaleResult(Primitiv& lod, double k, bool withGeometry) {
  // For k = 2, a circle at (3, 4) with radius 5 found at distance 1 becomes (6, 8), radius 10,
  // distance 2.
  lod.pl = lod.pl * k;
  lod.MIN *= k;
  if (!withGeometry) return;
  switch (lod.npr) {
  case KindLin: lod.L = LIN::Of(lod.L.pl1() * k, lod.L.pl2() * k); break;
  case KindOkr: lod.O = OKR{lod.O.XOC * k, lod.O.YOC * k, lod.O.RO * k}; break;
  case KindDug:
    lod.D.SetPl1(lod.D.pl1() * k);
    lod.D.SetPl2(lod.D.pl2() * k);
    lod.D.SetPl3(lod.D.pl3() * k);
    break;
  case KindText:
    lod.tt.tp = lod.tt.tp * k;
    lod.tt.tk = lod.tt.tk * k;
    break;
  default: break;
  }
}

bool ViewHidden(const TOblWid& v) {
  return v.SostW == 3;
}
} // namespace

ISearchServices2D& SearchServices2D() {
  static ISearchServices2D defaults;
  return GSearchServices ? *GSearchServices : defaults;
}

// Returns the earlier registration, null if the defaults were in use, so a caller can restore it
// by passing it back in.
ISearchServices2D* SetSearchServices2D(ISearchServices2D* services) {
  return std::exchange(GSearchServices, services);
}

// Returned by reference so that start-up code can assign it; SoberiPnt treats an empty hook like
// one that returns null.
std::function<ISnapRaster2D*()>& ActiveSnapRasterHook() {
  static std::function<ISnapRaster2D*()> hook;
  return hook;
}

// ---- views ----

void TOblWid::FindPrmAllW(const TKindSet& kinds, const Pnt& P, Primitiv& lod, bool sloy0, bool blizko) {
  // P is passed on unscaled and the distances are compared as they come, since all layers belong
  // to this one view. Layer 0 is left out of the main loop and serves only as a fallback.
  TGprDat& g = Gpr();
  Primitiv best = Nothing(g.TekSloy);
  g.IdetPoisk = true;
  const double limit = PixelsToUnits(PickPixels);
  auto search = [&](int32_t i, bool limited) {
    Primitiv r;
    SearchServices2D().FindNearestElement(Items(i), kinds, P, r);
    // This kind ends the whole search, whatever its distance; returning true makes the caller
    // leave, and that exit must reset IdetPoisk too.
    if (r.npr == KindSmeta) {
      lod = r;
      return true;
    }
    // The strict comparison keeps the lower-numbered layer when two results are equally near.
    if (r.npr != 0 && r.MIN < best.MIN && (!limited || r.MIN < limit)) {
      best = r;
      best.nomsl = static_cast<uint16_t>(i);
    }
    return false;
  };
  for (int32_t i = 1; i < Count(); ++i) {
    TOblBufer* l = Items(i);
    if (l->NotWork() || !l->Dostup) continue;
    if (search(i, blizko)) {
      g.IdetPoisk = false;
      return;
    }
  }
  // Layer 0 is asked only when no other layer gave a result, so it cannot hide a farther element
  // on a higher layer.
  if (sloy0 && best.npr == 0 && Count() > 0 && !Items(0)->NotWork()) {
    if (search(0, false)) {
      g.IdetPoisk = false;
      return;
    }
  }
  g.EstOpornLin = false;
  lod = best;
  g.IdetPoisk = false;
  // The fallback search above ran without the limit, so its result is tested here. Only npr is
  // cleared; the other fields keep their values.
  if (blizko && lod.npr != 0 && lod.MIN > limit) lod.npr = 0;
}

// ---- documents ----

// Results of views of different scales compete in the current view's
// units (a distance in a view of scale 2 is twice as long on the sheet).
void TOblOkn::FindPrmAll(const TKindSet& kinds, const Pnt& P, bool alle, Primitiv& lod) {
  // The views searched are those of the current document g.TekOkn, whichever object the call is
  // made on. Without one, lod stays the empty result.
  TGprDat& g = Gpr();
  lod = Nothing(g.TekSloy);
  TOblOkn* okn = g.TekOkn;
  if (!okn) return;
  Primitiv best = lod;
  double bestNow = FarDistance;
  g.IdetPoisk = true;
  const bool aux = DraftServices2D().AuxLinesCommandCurrent();
  for (int32_t v = 0; v < okn->Count(); ++v) {
    TOblWid* view = okn->Items(v);
    if (ViewHidden(*view)) continue;
    // With TekMstb 1 and a view of scale 2, k is 2: the pick point (10, 4) is searched as (5, 2),
    // and a hit at distance 3 competes as 6.
    const double k = view->MstbW / g.TekMstb;
    const Pnt Pv = P / k;
    for (int32_t i = 0; i < view->Count(); ++i) {
      TOblBufer* l = view->Items(i);
      if (l->NotWork()) continue;
      // Layers closed to access take part only if the caller asks for all or the auxiliary-lines
      // command is current.
      if (!l->Dostup && !alle && !aux) continue;
      Primitiv r;
      SearchServices2D().FindNearestElement(l, kinds, Pv, r);
      if (r.npr == KindSmeta) {
        lod = r;
        g.IdetPoisk = false;
        return;
      }
      if (r.npr != 0 && r.MIN * k < bestNow) {
        bestNow = r.MIN * k;
        // Kept in its own view's units; the stored mstbw lets the winner alone be scaled after the
        // loops.
        best = r;
        best.nomsl = static_cast<uint16_t>(i);
        best.nomerwid = v;
        best.mstbw = view->MstbW;
      }
    }
  }
  g.EstOpornLin = false;
  lod = best;
  if (lod.npr != 0) ScaleResult(lod, lod.mstbw / g.TekMstb, true);
  g.IdetPoisk = false;
}

// Competes like FindPrmAll, but layers closed to access take part too, and only the point and
// distance are converted: the geometry stays in the found view's units.
void TOblOkn::FindStrPrm(const TKindSet& kinds, const Pnt& P, Primitiv& lod) {
  TGprDat& g = Gpr();
  lod = Nothing(g.TekSloy);
  TOblOkn* okn = g.TekOkn;
  if (!okn) return;
  Primitiv best = lod;
  double bestNow = FarDistance;
  for (int32_t v = 0; v < okn->Count(); ++v) {
    TOblWid* view = okn->Items(v);
    if (ViewHidden(*view)) continue;
    const double k = view->MstbW / g.TekMstb;
    const Pnt Pv = P / k;
    for (int32_t i = 0; i < view->Count(); ++i) {
      TOblBufer* l = view->Items(i);
      if (l->NotWork()) continue;
      Primitiv r;
      SearchServices2D().FindStructElement(l, Pv, kinds, r);
      if (r.npr != 0 && r.MIN * k < bestNow) {
        bestNow = r.MIN * k;
        best = r;
        best.nomsl = static_cast<uint16_t>(i);
        best.nomerwid = v;
        best.mstbw = view->MstbW;
      }
    }
  }
  g.EstOpornLin = false;
  lod = best;
  if (lod.npr != 0) ScaleResult(lod, lod.mstbw / g.TekMstb, false);
}

// The candidates come in sheet units (the point times its view's scale,
// the pick point times TekMstb); the local origin is measured and kept in
// the same units, so the result divided by TekMstb is in the current
// view's units whatever its scale. Layers that offer no point take no part.
void TOblOkn::FindPnt(const Pnt& p, Pnt& pn, bool konec, bool centr, bool& log) {
  TGprDat& g = Gpr();
  const double m = g.TekMstb;
  log = true;
  // The local origin is the starting candidate, so there is always a result. With TekMstb 2,
  // origin (0, 0) and p (3, 0), ps is (6, 0) and the distance to beat is 6; a snap point at sheet
  // (5, 0) wins and comes back as (2.5, 0).
  pn = Pnt{g.Xsk, g.Ysk} * m;
  const Pnt ps = p * m;
  double best = RasstPnt(ps, pn);
  TOblOkn* okn = g.TekOkn;
  if (okn) {
    for (int32_t v = 0; v < okn->Count(); ++v) {
      TOblWid* view = okn->Items(v);
      if (ViewHidden(*view)) continue;
      for (int32_t i = 0; i < view->Count(); ++i) {
        TOblBufer* l = view->Items(i);
        if (l->NotWork()) continue;
        Pnt c;
        if (!SearchServices2D().FindSnapPoint(l, ps, c, view->MstbW, konec, centr)) continue;
        const double d = RasstPnt(ps, c);
        if (d < best) {
          best = d;
          pn = c;
        }
      }
    }
  }
  pn = pn / m;
}

void TOblOkn::SoberiPnt() {
  auto& hook = ActiveSnapRasterHook();
  ISnapRaster2D* raster = hook ? hook() : nullptr;
  if (!raster) return;
  // Cleared before the AutoCapture test, so that no old points remain when capture is off.
  raster->Clear();
  if (!raster->AutoCapture()) return;
  const double m = Gpr().TekMstb;
  for (int32_t v = 0; v < Count(); ++v) {
    TOblWid* view = Items(v);
    if (ViewHidden(*view)) continue;
    for (int32_t i = 1; i < view->Count(); ++i) {
      TOblBufer* l = view->Items(i);
      if (!l->NotWork()) l->SoberiPnt(v == Vtekwid ? 1 : m);
    }
  }
}

void ZaswetPrimitiv(const Primitiv& lod, bool whole, bool log) {
  if (lod.npr == 0 || !lod.OblAdres) return;
  TGprDat& g = Gpr();
  TOblBufer* list = lod.OblAdres;
  // The record holds list positions, not the element itself, so both indexes are checked against
  // the present lists; use it before the layer is edited, as a shifted position would light up
  // another element.
  if (lod.adres < 0 || lod.adres >= list->Count()) return;
  TElement* target = list->Items(lod.adres);
  if (lod.ins != 0 && !whole) {
    TOblBufer* inner = target->InnerLayer();
    if (!inner || lod.adres_ins < 0 || lod.adres_ins >= inner->Count()) return;
    target = inner->Items(lod.adres_ins);
  }
  // Read before ChangeMstb overwrites TekMstb. An element of another view is drawn at that view's
  // scale, then the old scale is put back; false keeps the view history from restarting.
  const double saved = g.TekMstb;
  const bool other = g.TekOkn && lod.nomerwid != g.TekOkn->Vtekwid;
  if (other) ChangeMstb(false, lod.mstbw);
  target->Zaswet(log);
  target->Draw();
  if (other) ChangeMstb(false, saved);
}

} // namespace orv
