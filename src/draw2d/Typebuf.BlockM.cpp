/*
 * Builds, copies, transforms, measures and recolours furniture panels together with the fasteners,
 * grooves and facings they carry, and turns file records into panels. A panel keeps outlines for
 * three planes, and its type picks the one that measuring works on, either as it stands or after
 * cutting into a work list that the next cut refills. Fasteners are tied across panels by number,
 * so removing one can walk through every view but the first and change other panels. New geometry
 * goes to the list under construction held in the global drawing state, which is therefore
 * switched before elements are made and put back afterwards. Record fields carry no tags, so the
 * order of reads and writes is itself the format.
 */
#include "draw2d/Typebuf.BlockM.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/ContourServices2D.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// A stored real rounded to an Integer; a range error when it is no number
// or does not fit.
int32_t RoundChecked(double v) {
  if (!std::isfinite(v)) throw ERangeError("Range check error");
  // nearbyint follows the current rounding mode; in the default one halves go to the even
  // neighbour, so 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // The limits are tested on the rounded value and before the cast, since converting a double that
  // does not fit an int32_t is undefined. 2147483647.4 rounds down to the limit and still passes.
  if (r > 2147483647.0 || r < -2147483648.0) throw ERangeError("Range check error");
  return static_cast<int32_t>(r);
}

// An index outside the list and an entry whose tip is not 1 both read as 0, so callers cannot tell
// a missing parameter from a stored zero.
double ParamR(const TSPM& list, int32_t i) {
  if (i < 0 || i >= list.Count()) return 0;
  return list[i].tip == 1 ? list[i].znar : 0;
}

void ReadPnt3(TOvStreamWrapper& s, Pnt3& p) {
  p.xp = s.ReadDouble();
  p.yp = s.ReadDouble();
  p.zp = s.ReadDouble();
}

void WritePnt3(TOvStreamWrapper& s, const Pnt3& p) {
  s.WriteDouble(p.xp);
  s.WriteDouble(p.yp);
  s.WriteDouble(p.zp);
}

void ReadPnt(TOvStreamWrapper& s, Pnt& p) {
  p.xp = s.ReadDouble();
  p.yp = s.ReadDouble();
}

void WritePnt(TOvStreamWrapper& s, const Pnt& p) {
  s.WriteDouble(p.xp);
  s.WriteDouble(p.yp);
}

// A corner coordinate beyond 1e20, or not finite, becomes 0.
double SaneCoord(double v) {
  return std::isfinite(v) && std::fabs(v) <= 1e20 ? v : 0;
}

// The elements of a layer replaced by their transformed copies (the
// affine map about C).
void AffinLayer(TOblBufer& layer, const Pnt& C, double ms, double dy, double dx, double fi) {
  TGprDat& g = Gpr();
  TOblBufer tmp(ScratchLayerNumber);
  tmp.AddList(layer, false);
  // tmp has to hold the elements before the layer is emptied, because the layer is then refilled
  // from them.
  layer.AllClear();
  // With its last argument true, Affin puts the result in the list under construction, so the
  // layer takes that role while the loop runs.
  TGprGuard<TOblBufer*> structur(g.TekStructur, &layer);
  // AddList reversed the order: walk back to keep it.
  for (int32_t i = tmp.Count() - 1; i >= 0; --i)
    tmp.Items(i)->Affin(false, fi, dx, dy, ms, C, true);
}

// Mirrors each element in its own slot, so the order stays as it was and no scratch list is
// needed, unlike AffinLayer. The layer is told of each change by index.
void MirrorLayer(TOblBufer& layer, const LIN& L) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    layer.Items(i)->Summet(false, L, false);
    layer.ElementChanged(i);
  }
}

// Line types of the first block's inner list switched by side.
void SwitchBlockLineTypes(TOblBufer& layer, uint16_t a, uint16_t b, bool front) {
  // Only a layer whose first element is a block is handled; an empty layer or loose elements are
  // left alone.
  if (layer.Count() == 0 || layer.Items(0)->nom != KindBlock) return;
  TOblBufer* inner = layer.Items(0)->InnerLayer();
  for (int32_t i = 0; inner && i < inner->Count(); ++i) {
    TElement* e = inner->Items(i);
    // Both types are mapped to the one wanted, so a repeated call changes nothing more. With a = 1
    // and b = 3, front turns every 1 and 3 into 1, back turns them into 3, and a line of type 2 is
    // never touched.
    if (e->tipl == a || e->tipl == b) {
      e->tipl = front ? a : b;
      inner->ElementChanged(i);
    }
  }
}

// Gives the length along a curve, and 0 for an element that is not one. Dai_ParamPaneli adds these
// up to get edge lengths.
double ElementLength(const TElement* e) {
  switch (e->nom) {
  case KindLin: {
    const LIN& l = static_cast<const TLin*>(e)->Tli;
    return RasstPnt(l.pl1(), l.pl2());
  }
  case KindOkr: return 2 * Pi * static_cast<const TOkr*>(e)->TOk.RO;
  case KindDug: {
    const DUGA& d = static_cast<const TDug*>(e)->Tdu;
    // Radius times angle: the distance from pl1 to pl3 serves as the radius, and UglDug has to be
    // in radians. A radius of 100 over a quarter turn gives about 157.08.
    return RasstPnt(d.pl1(), d.pl3()) * UglDug(d);
  }
  case KindSplain: {
    // A spline is measured piece by piece through its inner list, recursively; without an inner
    // list its length is 0.
    double sum = 0;
    const TOblBufer* inner = e->InnerLayer();
    for (int32_t i = 0; inner && i < inner->Count(); ++i)
      sum += ElementLength(inner->Items(i));
    return sum;
  }
  default: return 0;
  }
}

bool HasName(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Keeps the order in which names were first met. The comparison is exact, so callers trim
// beforehand where spaces must not matter.
void AddName(std::vector<std::string>& list, const std::string& s) {
  if (!HasName(list, s)) list.push_back(s);
}

} // namespace

// ---- fasteners on panels ----

void TKrepeg::Delete() {
  for (int32_t i = 0; i < OB->Count(); ++i)
    OB->Items(i)->Delete();
}

void TKrepeg::Draw() {
  OB->Draw();
}

// Switches the highlight of this fastener and of its counterparts on the panels in MasP. Each
// panel holds a separate TKrepeg for the same joint, so they are matched by nom and not by
// address.
void TKrepeg::ZaswetK(bool es) {
  jrk = es;
  auto show = [es](TElement* block) {
    // AdrBlockKR is null until Dai_OblKr has put the fastener's block in a view, and again after
    // ForgetFastenerMarks; then only the flag changes.
    if (!block) return;
    block->Zaswet(es);
    block->Draw();
  };
  show(AdrBlockKR);
  for (TElement* e : MasP) {
    auto* panel = dynamic_cast<TBlockM*>(e);
    if (!panel) continue;
    for (int32_t i = 0; i < panel->OblKrepPanel.Count(); ++i) {
      TKrepeg& k = panel->OblKrepPanel[i];
      if (k.nom() != nom()) continue;
      k.jrk = es;
      show(k.AdrBlockKR);
    }
  }
}

// Moves the fastener so that C lands on (dx, dy), turning by fi. Note the parameter order: dy
// stands before dx here, while AffinPnt and Affin take dx first.
void TKrepeg::AffinK(TBlockM* MB, const Pnt& C, double ms, double dy, double dx, double fi) {
  if (RawnyChisla(fi, 0)) {
    // Without a turn the move is a plain shift of the existing elements. C = (10, 20) with dx = 15
    // and dy = 20 shifts everything by (5, 0).
    const double ddx = dx - C.xp, ddy = dy - C.yp;
    for (int32_t i = 0; i < OB->Count(); ++i) {
      OB->Items(i)->Sdwig(ddx, ddy);
      OB->ElementChanged(i);
    }
    SdwigPnt(tp2, ddx, ddy);
    for (int32_t i = 0; i < MasOtw.Count(); ++i) {
      SdwigPnt(MasOtw[i].tp2, ddx, ddy);
      if (MB) MB->NewBlockOtw(MasOtw[i]);
    }
    return;
  }
  AffinLayer(*OB, C, ms, dy, dx, fi);
  AffinPnt(tp2, C, fi, dx, dy, ms);
  for (int32_t i = 0; i < MasOtw.Count(); ++i) {
    TpntOtw& h = MasOtw[i];
    AffinPnt(h.tp2, C, fi, dx, dy, ms);
    // The hole's own direction turns with the panel. Point and angle are both updated before the
    // hole goes to NewBlockOtw, which would otherwise get the old place.
    h.Ugolk += fi;
    if (MB) MB->NewBlockOtw(h);
  }
}

void TKrepeg::AffinO(TBlockM* MB, const Pnt& C, double ms, double dy, double dx, double fi) {
  (void)MB;
  // On a turn the sign is not rotated but built anew from its two moved points, and DrawKrepeg
  // then sets the leader's length again from the drawing scale. A pure shift keeps the existing
  // elements.
  if (!RawnyChisla(fi, 0)) {
    AffinPnt(tp2, C, fi, dx, dy, ms);
    AffinPnt(tp22, C, fi, dx, dy, ms);
    DrawKrepeg(*this);
    return;
  }
  const double ddx = dx - C.xp, ddy = dy - C.yp;
  for (int32_t i = 0; i < OB->Count(); ++i) {
    OB->Items(i)->Sdwig(ddx, ddy);
    OB->ElementChanged(i);
  }
  SdwigPnt(tp2, ddx, ddy);
  SdwigPnt(tp22, ddx, ddy);
}

void TKrepeg::SummetK(TBlockM* MB, bool izmenipered, const LIN& L) {
  SummetPnt(tp2, L);
  SummetPnt(tp22, L);
  // The side is flipped before the line types are switched below, because that call reads the new
  // value of Speredi.
  if (izmenipered) Speredi = !Speredi;
  MirrorLayer(*OB, L);
  if (izmenipered && Tipkr == 9 && TipIz == 1) SwitchBlockLineTypes(*OB, 1, 3, Speredi);
  for (int32_t i = 0; i < MasOtw.Count(); ++i) {
    TpntOtw& h = MasOtw[i];
    if (izmenipered) h.speredi = !h.speredi;
    // An angle cannot be mirrored directly, so a helper point 10 units along it is mirrored too
    // and the angle is read back. A hole at (0, 0) with angle 0, mirrored in the line x = 5, moves
    // to (10, 0), its helper goes from (10, 0) to (0, 0), and the new angle is Pi. The helper must
    // be taken before tp2 moves.
    Pnt aux = PntPoUglu(h.tp2, h.Ugolk, 10);
    SummetPnt(h.tp2, L);
    SummetPnt(aux, L);
    h.Ugolk = UglPnt(h.tp2, aux);
    if (MB) MB->NewBlockOtw(h);
  }
}

// Mirrors only the two points of the sign and rebuilds the rest from them, so a change of side has
// no effect here.
void TKrepeg::SummetO(TBlockM* MB, bool izmenipered, const LIN& L) {
  (void)MB, (void)izmenipered;
  SummetPnt(tp2, L);
  SummetPnt(tp22, L);
  DrawKrepeg(*this);
}

TKrepeg& TOblKrep::CopyK(const TKrepeg& k, TBlockM* MB) {
  std::unique_ptr<TKrepeg> c = k.CopyK();
  // The plain pointer is kept because the unique_ptr is empty once the list has taken it over.
  TKrepeg* p = c.get();
  // A list of references must not take a new object, since nothing would ever free it; in that
  // case the copy dies with c as the exception leaves.
  if (FOwns)
    Add(std::move(c));
  else
    throw EInvalidOperation("A list of fastener references does not own them");
  for (int32_t i = 0; i < p->MasOtw.Count(); ++i)
    if (MB) MB->NewBlockOtw(p->MasOtw[i]);
  return *p;
}

// Rebuilds the fastener's sign in OB from tp2, the direction to tp22 and the parameters. Whatever
// OB held before is dropped, so pointers to its elements do not survive the call.
void DrawKrepeg(TKrepeg& k) {
  TGprDat& g = Gpr();
  const double scale = g.TekMstb != 0 ? g.TekMstb : 1;
  const double dir = UglPnt(k.tp2, k.tp22);
  // Only the direction of tp22 is kept; its distance is set anew to 20 divided by the scale. At
  // scale 0.1 it ends 200 units from tp2, at scale 1 it ends 20 units away.
  k.tp22 = PntPoUglu(k.tp2, dir, 20 / scale);

  TOvParams* params = OvParams();
  const double savedHeight = params ? params->Text().HSimStr : 0;
  if (params) params->Text().HSimStr = k.hsum;
  // The text height is a shared setting, changed only while this sign is built. The local
  // destructor puts it back on every way out, including the early return below and an exception.
  struct TRestore {
    TOvParams* p;
    double h;
    ~TRestore() {
      if (p) p->Text().HSimStr = h;
    }
  } restore{params, savedHeight};
  TGprGuard<TOblBufer*> structur(g.TekStructur);

  k.OB->AllClear();
  // A count read from a file is rounded only when it fits.
  const double countValue = std::fabs(k.Param2);
  const int32_t count =
      std::isfinite(countValue) && countValue < 2147483647.0 ? static_cast<int32_t>(std::nearbyint(countValue)) : 0;
  const std::string countText = count != 0 ? std::to_string(count) : std::string();
  const std::string first = k.TipIz == 1 ? "&2&" : "";
  const std::string diam = k.Diam != 0 ? "$(" + ChisloToStr(k.Diam) + ")$" : "";
  const std::string last = k.Param1 != 0 ? "&3&" + ChisloToStr(k.Param1) : "";

  TSpecznak* sign = NewSpecznak(k.OB.get(), 25, k.tp2);
  // Without a sign the fastener is left with the emptied OB, and nothing is drawn.
  if (!sign) return;
  // From here on new elements belong inside the sign and not beside it in OB, so that the sign
  // moves as one element. The guard above restores the former list.
  g.TekStructur = sign->Structur.get();
  NewLin(g.TekStructur, g.TablColor[2], 2, 0, 0, 0, LIN::Of(k.tp2, k.tp22));
  std::vector<std::string> cells;
  // There are four cells in both cases. With Param1 set, the count is in the second cell and
  // Param1 in the last. With Param1 = 0 the second cell stays empty and the rest moves right: for
  // Param2 = 4 that is first, empty, "4", then name and diameter.
  if (k.Param1 != 0)
    cells = {first, countText, k.Uslimj + diam, last};
  else
    cells = {first, "", countText, k.Uslimj + diam};
  DimServices2D().BuildRamkaCells(25, k.tp22, dir, cells);
  if (!g.NeRisovat) k.OB->Draw();
}

// ---- grooves ----

void TParamPazPanel::LoadFrom(TOvStreamWrapper& s) {
  // The order and widths must match SaveTo exactly, with Obozn taking a string field of length 10.
  // One field too many or too few shifts everything read after it.
  tipPz = s.ReadInteger();
  ImjP = s.ReadShortString();
  Obozn = s.ReadString10();
  Dlina = s.ReadDouble();
  Width = s.ReadDouble();
  Glubina = s.ReadDouble();
  Otstup = s.ReadDouble();
  ugolPaz = s.ReadDouble();
  Speredi = s.ReadBoolean();
}

void TParamPazPanel::SaveTo(TOvStreamWrapper& s) const {
  s.WriteInteger(tipPz);
  s.WriteShortString(ImjP);
  s.WriteString(Obozn, 10);
  s.WriteDouble(Dlina);
  s.WriteDouble(Width);
  s.WriteDouble(Glubina);
  s.WriteDouble(Otstup);
  s.WriteDouble(ugolPaz);
  s.WriteBoolean(Speredi);
}

TPazPanel::TPazPanel()
    : OB(std::make_unique<TOblBufer>(ScratchLayerNumber)), OBSL(std::make_unique<TOblBufer>(ScratchLayerNumber)),
      OBLFR(std::make_unique<TOblBufer>(ScratchLayerNumber)) {}

void TPazPanel::Delete() {
  for (int32_t i = 0; i < OB->Count(); ++i)
    OB->Items(i)->Delete();
}

// Grooves are drawn only for a panel type that lies in plane 0.
void TPazPanel::Draw(int32_t Tip) {
  if (PlanePaneli(Tip) == 0) OB->Draw();
}

// The profile in OBLFR is left out: KonturPaz builds it around its own origin, so the panel's
// position does not concern it.
void TPazPanel::AffinP(const Pnt& C, double ms, double dy, double dx, double fi) {
  AffinLayer(*OB, C, ms, dy, dx, fi);
  AffinLayer(*OBSL, C, ms, dy, dx, fi);
}

void TPazPanel::SummetP(bool izmenipered, const LIN& L) {
  if (izmenipered) Param.Speredi = !Param.Speredi;
  MirrorLayer(*OB, L);
  // Comes after the flip of Param.Speredi, which decides between line types 2 and 3. OBSL is
  // mirrored without any such switch.
  if (izmenipered) SwitchBlockLineTypes(*OB, 2, 3, Param.Speredi);
  MirrorLayer(*OBSL, L);
}

TPazPanel& TOblPaz::Add(std::unique_ptr<TPazPanel> p) {
  FItems.push_back(std::move(p));
  // The reference stays valid while the list grows, because the vector holds pointers and not the
  // grooves themselves.
  return *FItems.back();
}

// Copies the parameters and all three lists, but not AdrBlock: the new groove belongs to another
// panel, and the caller has to set it, as NewShell does.
TPazPanel& TOblPaz::Copy(const TPazPanel& src) {
  auto p = std::make_unique<TPazPanel>();
  p->Param = src.Param;
  p->imjO = src.imjO;
  p->Filenka = src.Filenka;
  p->OB->CopyObl(*src.OB);
  p->OBSL->CopyObl(*src.OBSL);
  p->OBLFR->CopyObl(*src.OBLFR);
  return Add(std::move(p));
}

void TOblPaz::Delete(int32_t i) {
  if (i < 0 || i >= Count()) ListIndexError(i);
  // The elements' own Delete is skipped while drawing is suppressed; the groove is freed either
  // way.
  if (!Gpr().NeRisovat) FItems[i]->Delete();
  FItems.erase(FItems.begin() + i);
}

void TOblPaz::AllClear() {
  // Runs from the end so that each erase leaves the remaining indexes valid.
  for (int32_t i = Count() - 1; i >= 0; --i)
    Delete(i);
}

// Drops the geometry but keeps the grooves and their parameters, from which it can be built again.
void TOblPaz::ClearObl() {
  for (auto& p : FItems) {
    p->OB->AllClear();
    p->OBSL->AllClear();
    p->OBLFR->AllClear();
  }
}

std::function<bool()>& DefaultCommandCurrentHook() {
  // A static inside the function is created on first use, so the hook can be installed from
  // another unit's start-up code. It is empty until then, and Inokno takes an empty hook to mean
  // that the default command is current.
  static std::function<bool()> hook;
  return hook;
}

TPazFragmentReader& PazFragmentReader() {
  // Empty until a reader is installed; KonturPaz tests for that before calling it.
  static TPazFragmentReader reader;
  return reader;
}

// Gathers the curves of line type 1 from a list and, recursively, from the blocks in it. A block
// itself is never added, only what it contains.
void CollectPazLines(const TOblBufer& list, TOblBufer& target) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    TElement* e = list.Items(i);
    if (e->nom == KindBlock) {
      if (const TOblBufer* inner = e->InnerLayer()) CollectPazLines(*inner, target);
      continue;
    }
    const bool curve = e->nom == KindLin || e->nom == KindOkr || e->nom == KindDug || e->nom == KindSplain;
    if (curve && e->tipl == 1) target.Wrobl(e);
  }
}

// Builds the groove's cross-section in OBLFR from TekParamPaz, either from a fragment or as a
// rectangle, then orients it and sets Param.tipPz.
void KonturPaz(TBlockM* MB, TPazPanel& P) {
  (void)MB;
  TGprDat& g = Gpr();
  TOblBufer& prof = *P.OBLFR;
  prof.AllClear();
  const TParamPaz& tp = TekParamPaz;
  bool built = false;
  if (tp.DrawFrgPaz && PazFragmentReader() && g.WydBufer) {
    TOblBufer& buf = *g.WydBufer;
    buf.AllClear();
    Pnt base{};
    if (PazFragmentReader()(tp.ImjFrg, &buf, base)) {
      // Brings the fragment's base point to the origin, about which the mirroring and turning
      // below take place. A base of (30, 5) shifts all elements by (-30, -5).
      if (base.xp != 0 || base.yp != 0)
        for (int32_t i = 0; i < buf.Count(); ++i) {
          buf.Items(i)->Sdwig(-base.xp, -base.yp);
          buf.ElementChanged(i);
        }
      CollectPazLines(buf, prof);
      built = true;
    }
    // WydBufer is shared, so it is left empty whether or not the reader succeeded.
    buf.AllClear();
  }
  // The rectangle is used only when no fragment was asked for. If one was asked for and not
  // obtained, the profile stays empty and the steps below have nothing to work on.
  if (!built && !tp.DrawFrgPaz) {
    double w = tp.WidthPaz, d = tp.GlubinaPaz;
    // The top edge lies on y = 0 with the profile centred on x = 0. Width 16 and depth 8 give
    // corners (-8, 0) and (8, -8); for TipPaz 3 the two sizes change places and the corners are
    // (-4, 0) and (4, -16).
    Pnt a{-w / 2, 0}, b{w / 2, -d};
    if (tp.TipPaz == 3) a = {-d / 2, 0}, b = {d / 2, -w};
    TPColor c = g.TablColor[1];
    c.PoSloy = false;
    NewLin(&prof, c, 1, 0, 0, 0, LIN{a.xp, a.yp, b.xp, a.yp});
    NewLin(&prof, c, 1, 0, 0, 0, LIN{b.xp, a.yp, b.xp, b.yp});
    NewLin(&prof, c, 1, 0, 0, 0, LIN{b.xp, b.yp, a.xp, b.yp});
    NewLin(&prof, c, 1, 0, 0, 0, LIN{a.xp, b.yp, a.xp, a.yp});
  }
  // The profile is rebuilt through a scratch list, with itself as the list
  // under construction.
  auto redo = [&](auto op) {
    TOblBufer tmp(ScratchLayerNumber);
    tmp.AddList(prof, false);
    prof.AllClear();
    TGprGuard<TOblBufer*> structur(g.TekStructur, &prof);
    // Walked backwards because AddList reversed the order, as in AffinLayer.
    for (int32_t i = tmp.Count() - 1; i >= 0; --i)
      op(tmp.Items(i));
  };
  // This mirror in the X axis takes (8, -8) to (8, 8). It has to come before the quarter turn,
  // after which the same mirror would flip the other direction of the profile.
  if (P.Param.Speredi) redo([](TElement* e) { e->Summet(false, LIN{0, 0, 100, 0}, true); });
  redo([](TElement* e) { e->Affin(false, Pi / 2, 0, 0, 1, Pnt{0, 0}, true); });
  // The type is overwritten from TekParamPaz: 5 for Filenka, else 4. Only type 5 gets the further
  // mirror in the Y axis, done after the turn.
  P.Param.tipPz = tp.Filenka ? 5 : 4;
  if (P.Param.tipPz == 5) redo([](TElement* e) { e->Summet(false, LIN{0, 0, 0, 100}, true); });
}

// ---- facings ----

TPlastik::TPlastik(bool gde) : Speredi(gde), OB(std::make_unique<TOblBufer>(ScratchLayerNumber)) {}

// Defined here, where TBlockM is a complete type, because destroying the owned MBP needs its
// definition.
TPlastik::~TPlastik() = default;

TPlastik& TOblPlastik::Add(std::unique_ptr<TPlastik> p) {
  FItems.push_back(std::move(p));
  return *FItems.back();
}

TPlastik& TOblPlastik::Copy(const TPlastik& src) {
  auto p = std::make_unique<TPlastik>(src.Speredi);
  if (src.Mpl)
    p->Mpl =
        std::make_unique<draw2d::TMaterial>(src.Mpl->imjM, src.Mpl->tipM, src.Mpl->whM, src.Mpl->tlM, src.Mpl->kodM);
  p->tp = src.tp;
  p->OB->CopyObl(*src.OB);
  if (src.MBP) {
    std::unique_ptr<TElement> c;
    // The facing owns its panel, so it is copied in depth. Copy hands back a TElement, which is
    // cast to TBlockM because the source is one; release and reset then pass the ownership on.
    src.MBP->Copy(c);
    p->MBP.reset(static_cast<TBlockM*>(c.release()));
  }
  return Add(std::move(p));
}

void TOblPlastik::Delete(int32_t i) {
  if (i < 0 || i >= Count()) ListIndexError(i);
  FItems.erase(FItems.begin() + i);
}

void TOblPlastik::AllClear() {
  for (int32_t i = Count() - 1; i >= 0; --i)
    Delete(i);
}

void TOblPlastik::ClearTmpUkaz() {
  for (auto& p : FItems)
    p->AdrBlock = nullptr;
}

// ---- records ----

void TblockMFileO::LoadFrom(TOvStreamWrapper& s) {
  Nomer = s.ReadInteger();
  Tip = s.ReadInteger();
  ReadPnt3(s, p);
  X = s.ReadDouble();
  Y = s.ReadDouble();
  Z = s.ReadDouble();
  imj = s.ReadShortString();
  tl = s.ReadDouble();
  edt = s.ReadBoolean();
  // The pointers are visited in the order listed, which must stay the same as the list in SaveTo.
  for (int32_t* v :
       {&dlina0, &dlina1, &dlina2, &dlOblUgol, &dlOblVint, &dlOblSkant, &dlOblPetli, &dlOblPolkoder, &dlOblRasklad})
    *v = s.ReadInteger();
}

void TblockMFileO::SaveTo(TOvStreamWrapper& s) const {
  s.WriteInteger(Nomer);
  s.WriteInteger(Tip);
  WritePnt3(s, p);
  s.WriteDouble(X);
  s.WriteDouble(Y);
  s.WriteDouble(Z);
  s.WriteShortString(imj);
  s.WriteDouble(tl);
  s.WriteBoolean(edt);
  for (int32_t v : {dlina0, dlina1, dlina2, dlOblUgol, dlOblVint, dlOblSkant, dlOblPetli, dlOblPolkoder, dlOblRasklad})
    s.WriteInteger(v);
}

// Reads the fixed part of the record only. The name is not among these fields; ReadBlockMRec reads
// it afterwards where the version has one.
void TBlockMRec::LoadFrom(TOvStreamWrapper& s) {
  Nomer = s.ReadInteger();
  Tip = s.ReadInteger();
  ReadPnt3(s, p);
  for (double* v : {&X, &Y, &Z, &Rkr1, &fix, &fiy, &fiz, &Par4})
    *v = s.ReadDouble();
  edtP = s.ReadBoolean();
  for (int32_t& c : Counts)
    c = s.ReadInteger();
}

void ReadBlockMRec(TOvStreamWrapper& s, TBlockMRec& r, int32_t version) {
  r.LoadFrom(s);
  // Records before version 60 have no name, and trying to read one would eat into the data that
  // follows. The empty name later makes NameAndType use the name of the panel type.
  r.Name = version >= 60 ? s.ReadShortString() : std::string();
}

void TKrepegFile::LoadFrom(TOvStreamWrapper& s) {
  nom = s.ReadInteger();
  ReadPnt3(s, tp);
  ReadPnt(s, tp2);
  TipIz = s.ReadInteger();
  Speredi = s.ReadBoolean();
  Tipkr = s.ReadInteger();
  Dlina = s.ReadDouble();
  Diam = s.ReadDouble();
  txt = s.ReadShortString();
  Param1 = s.ReadDouble();
  Param2 = s.ReadDouble();
  ugol = s.ReadDouble();
  dlOB = s.ReadInteger();
  dlOB1 = s.ReadInteger();
  dlOB2 = s.ReadInteger();
}

void TKrepegFile::SaveTo(TOvStreamWrapper& s) const {
  s.WriteInteger(nom);
  WritePnt3(s, tp);
  WritePnt(s, tp2);
  s.WriteInteger(TipIz);
  s.WriteBoolean(Speredi);
  s.WriteInteger(Tipkr);
  s.WriteDouble(Dlina);
  s.WriteDouble(Diam);
  s.WriteShortString(txt);
  s.WriteDouble(Param1);
  s.WriteDouble(Param2);
  s.WriteDouble(ugol);
  s.WriteInteger(dlOB);
  s.WriteInteger(dlOB1);
  s.WriteInteger(dlOB2);
}

// The older layout has a single kind and no Diam, txt, Param1 or Param2, so it needs its own
// reader: TKrepegFile::LoadFrom would go out of step from the fields after tp2.
void ReadKrepegFileOld(TOvStreamWrapper& s, TKrepegFileOld& r) {
  r.nom = s.ReadInteger();
  ReadPnt3(s, r.tp);
  ReadPnt(s, r.tp2);
  r.kind = s.ReadInteger();
  r.Speredi = s.ReadBoolean();
  r.Dlina = s.ReadDouble();
  r.ugol = s.ReadDouble();
  r.dlOB = s.ReadInteger();
  r.dlOB1 = s.ReadInteger();
  r.dlOB2 = s.ReadInteger();
}

// ---- the panel ----

TBlockM::TBlockM(int32_t t, const TPColor& Col)
    : TStructurs(KindBlockM, Col), Tip(t), WorkObl0(std::make_unique<TOblBufer>(Gpr().TekSloy)),
      WorkObl1(std::make_unique<TOblBufer>(Gpr().TekSloy)), WorkObl2(std::make_unique<TOblBufer>(Gpr().TekSloy)),
      KonturPanel(std::make_unique<TOblBufer>(Gpr().TekSloy)), WorkOblU(std::make_unique<TOblBufer>(Gpr().TekSloy)) {
  tipl = 1;
  for (TOblBufer* l : {WorkObl0.get(), WorkObl1.get(), WorkObl2.get()})
    l->Color = Col.Color;
  // These six entries are addressed by position throughout: 0 is the packet number, 1 the
  // orientation, 2 the position, 3 the visible count (-1 at first) and 5 the value behind
  // GetTipPanelShkaf. New entries can only go at the end.
  DopParamPanel.AddParamR(0);
  DopParamPanel.AddParamS(t == 2 ? "W" : "H");
  DopParamPanel.AddParamS("");
  DopParamPanel.AddParamR(-1);
  DopParamPanel.AddParamR(0);
  DopParamPanel.AddParamR(0);
}

TBlockM::~TBlockM() {
  // The per-kind lists refer only: emptied before anything is freed.
  for (TOblKrep* l : {&OblUgol1, &OblVint1, &OblSkant1, &OblPetli1, &OblPolkoder1})
    l->Clear();
}

// Ownership and grouping are separate: FKindOwned holds the object, while the per-kind list merely
// refers to it. Such a reference must be gone before the object is freed.
TKrepeg& TBlockM::AddKindKrep(TOblKrep& kindList, std::unique_ptr<TKrepeg> k) {
  TKrepeg& owned = FKindOwned.Add(std::move(k));
  kindList.AddRef(&owned);
  return owned;
}

void TBlockM::MoveKindKrepToGeneral(TKrepeg* k) {
  const int32_t i = FKindOwned.IndexOf(k);
  if (i < 0) return;
  // Only the owner changes. The per-kind list goes on referring to the same object, which is how
  // ReturnKindKrepFromGeneral recognises it later.
  OblKrepPanel.Add(FKindOwned.Release(i));
}

bool TBlockM::IsKindKrep(const TKrepeg* k) const {
  for (const TOblKrep* l : {&OblUgol1, &OblVint1, &OblSkant1, &OblPetli1, &OblPolkoder1})
    if (l->IndexOf(k) >= 0) return true;
  return false;
}

void TBlockM::ReturnKindKrepFromGeneral() {
  // Goes backwards because Release takes the entry out of the list. The fasteners therefore arrive
  // in FKindOwned in reverse order.
  for (int32_t i = OblKrepPanel.Count() - 1; i >= 0; --i)
    if (IsKindKrep(&OblKrepPanel[i])) FKindOwned.Add(OblKrepPanel.Release(i));
}

std::unique_ptr<TStructurs> TBlockM::NewShell() const {
  auto b = std::make_unique<TBlockM>(Tip, ColorEl);
  b->imjpaneli = imjpaneli;
  b->WorkObl0->CopyObl(*WorkObl0);
  b->WorkObl1->CopyObl(*WorkObl1);
  b->WorkObl2->CopyObl(*WorkObl2);
  for (TOblBufer* l : {b->WorkObl0.get(), b->WorkObl1.get(), b->WorkObl2.get()})
    l->Color = ColorEl.Color;
  // CopyK wants a panel it may change, since it calls NewBlockOtw for the copied holes; the panel
  // passed is the source, hence the cast.
  TBlockM* self = const_cast<TBlockM*>(this);
  for (int32_t i = 0; i < OblRasklad.Count(); ++i)
    b->OblRasklad.CopyK(OblRasklad[i], self);
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
    b->OblKrepPanel.CopyK(OblKrepPanel[i], self);
  for (int32_t i = 0; i < OblPlastik.Count(); ++i)
    b->OblPlastik.Copy(OblPlastik[i]);
  for (int32_t i = 0; i < OblPaz.Count(); ++i)
    b->OblPaz.Copy(OblPaz[i]).AdrBlock = b.get();
  b->NomerPanel = NomerPanel;
  b->edtP = edtP;
  b->p = p;
  b->tn = tn;
  b->tv = tv;
  b->X = X;
  b->Y = Y;
  b->Z = Z;
  for (int32_t i = 0; i < ParamM.Count(); ++i) {
    const draw2d::TMaterial& m = ParamM[i];
    b->ParamM.AddNew(m.imjM, m.kodM, m.tipM, m.whM, m.tlM);
  }
  b->fix = fix;
  b->fiy = fiy;
  b->fiz = fiz;
  b->Par4 = Par4;
  b->Rkr1 = Rkr1;
  b->CountVidim = CountVidim;
  b->dwer = dwer;
  // CopyP writes into its argument, so this panel's entries go to the copy.
  DopParamPanel.CopyP(b->DopParamPanel);
  b->strpozicij = strpozicij;
  b->NomerPozicij = NomerPozicij;
  b->NomPlastika = NomPlastika;
  return b;
}

void TBlockM::Copy(std::unique_ptr<TElement>& p1) const {
  TStructurs::Copy(p1);
}

void TBlockM::OblAllClear() {
  for (TOblBufer* l : {WorkObl0.get(), WorkObl1.get(), WorkObl2.get(), KonturPanel.get()})
    l->AllClear();
}

void TBlockM::AllClear() {
  // Fasteners go first, while OblKrepPanel still holds the numbers needed to find their
  // counterparts on other panels.
  DelKrep();
  OblAllClear();
  OblPaz.AllClear();
  OblPlastik.AllClear();
}

// Removes from the other panels in the views the fasteners that share a number with this one's.
// With forDelete the affected panels are also recorded for undo and redrawn; without it they are
// changed silently. This panel's own list is not touched, so it has to be called before that list
// is cleared.
void TBlockM::RemoveSharedFasteners(bool forDelete) {
  TGprDat& g = Gpr();
  if (!g.TekWid || OblKrepPanel.Count() == 0) return;
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
    numbers.push_back(OblKrepPanel[i].nom());
  auto holds = [&](const TBlockM& q) {
    for (int32_t i = 0; i < q.OblKrepPanel.Count(); ++i)
      if (std::find(numbers.begin(), numbers.end(), q.OblKrepPanel[i].nom()) != numbers.end()) return true;
    return false;
  };
  auto removeFrom = [&](TBlockM& q) {
    for (int32_t n : numbers)
      for (int32_t i = 0; i < q.OblKrepPanel.Count(); ++i)
        if (q.OblKrepPanel[i].nom() == n) {
          q.OblKrepPanel.Delete(i);
          // At most one fastener per number is removed from a panel. Leaving the loop at once also
          // avoids stepping on through a list that has just shrunk.
          break;
        }
  };
  std::function<void(TOblBufer&, int32_t)> walk = [&](TOblBufer& layer, int32_t depth) {
    // Limits how deep nested blocks and assemblies are followed, so that the recursion always
    // ends.
    if (depth > 64) return;
    for (int32_t i = 0; i < layer.Count(); ++i) {
      TElement* e = layer.Items(i);
      if (e->nom == KindBlock || e->nom == KindSborkaM) {
        if (TOblBufer* inner = e->InnerLayer()) walk(*inner, depth + 1);
        continue;
      }
      if (e->nom != KindBlockM || e == this) continue;
      auto* q = static_cast<TBlockM*>(e);
      // An element with the same NomerPanel stands for this very panel elsewhere, so its fasteners
      // stay.
      if (q->NomerPanel == NomerPanel) continue;
      if (!forDelete) {
        removeFrom(*q);
        continue;
      }
      // A panel without a shared fastener gets neither an undo entry nor a redraw.
      if (!holds(*q)) continue;
      if (g.TekOkn) {
        TOtkat& undo = g.TekOkn->OblOtkat;
        // The undo entry has to be made before the removal, while the panel still has its
        // fasteners. It is added only to an undo list that is active and already has entries.
        if (undo.es && undo.Count() > 0) undo.AddElOblC(&layer, i, q, true);
      }
      removeFrom(*q);
      q->NewDraw();
    }
  };
  // Starts at 1, so layer 0 of the current view is not searched.
  for (int32_t li = 1; li < g.TekWid->Count(); ++li)
    walk(*g.TekWid->Items(li), 0);
}

void TBlockM::DelKrep() {
  if (!Gpr().NeUdalKrep) RemoveSharedFasteners(false);
  // The per-kind lists would refer to freed fasteners.
  for (TOblKrep* l : {&OblUgol1, &OblVint1, &OblSkant1, &OblPetli1, &OblPolkoder1})
    l->Clear();
  OblKrepPanel.AllClear();
}

void TBlockM::Delete() {
  if (Gpr().UdalSvjazKrep) {
    RemoveSharedFasteners(true);
    for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
      OblKrepPanel[i].Delete();
  }
  TStructurs::Delete();
}

bool TBlockM::EsPoworot() const {
  return !(RawnyChisla(fix, 0) && RawnyChisla(fiy, 0) && RawnyChisla(fiz, 0));
}

bool TBlockM::NotPoworot3D() const {
  // A half turn leaves the panel parallel to the same planes, so Pi counts as unturned. The angles
  // are compared as stored, without taking off full turns.
  auto ok = [](double a) { return RawnyChisla(a, 0) || RawnyChisla(a, Pi); };
  return ok(fix) && ok(fiy) && ok(fiz);
}

// Maps the bent types to the flat ones in the same plane. KonturLayer pairs them the same way: 1
// and 9, 2 and 8, 3 and 7.
int32_t TBlockM::GetTipB() const {
  switch (Tip) {
  case 7: return 3;
  case 8: return 2;
  case 9: return 1;
  default: return Tip;
  }
}

TOblBufer* TBlockM::KonturLayer() const {
  switch (Tip) {
  case 1:
  case 9: return WorkObl1.get();
  case 2:
  case 8: return WorkObl2.get();
  case 3:
  case 7: return WorkObl0.get();
  // Types 4 to 6 have no outline of their own. NameAndType turns them into 3 to 1 on reading; for
  // any other type, callers must expect null.
  default: return nullptr;
  }
}

void TBlockM::Dai_KonturPaneli(TOblBufer*& Obl) const {
  // When the type has no outline the caller's pointer is left as it was, so it should be set
  // beforehand.
  if (TOblBufer* l = KonturLayer()) Obl = l;
}

void TBlockM::Dai_KonturPaneliWR(TOblBufer& Obl) const {
  if (TOblBufer* l = KonturLayer()) Obl.CopyObl(*l);
}

void TBlockM::Dai_KonturPaneliTek(std::vector<TElement*>& Obl) const {
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    // The outline elements stand before the first block in Structur. The pointers handed out
    // remain the panel's property.
    if (e->nom == KindBlock) break;
    Obl.push_back(e);
  }
}

void TBlockM::Dai_OblKr(int32_t w, TOblBufer& Obl) const {
  if (w != PlanePaneli(Tip)) return;
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i) {
    TKrepeg& k = OblKrepPanel[i];
    Obl.CopyObl(*k.OB);
    // Remembers the block just copied, as the last element of the target list, so that ZaswetK can
    // highlight it. With an empty OB nothing was added, and Last would be the previous fastener's
    // block, hence null.
    k.AdrBlockKR = k.OB->Count() > 0 && Obl.Count() > 0 ? Obl.Last() : nullptr;
  }
}

// The marks point into a list the panel does not own. They have to be dropped before that list's
// elements are freed, or ZaswetK would draw through dead pointers.
void TBlockM::ForgetFastenerMarks() {
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
    OblKrepPanel[i].AdrBlockKR = nullptr;
}

void TBlockM::Dai_OblPz(int32_t w, TOblBufer& Obl) const {
  if (w != PlanePaneli(Tip)) return;
  for (int32_t i = 0; i < OblPaz.Count(); ++i)
    Obl.CopyObl(*OblPaz[i].OB);
}

void TBlockM::PlainBox(Pnt& lo, Pnt& hi, bool byMain) const {
  lo = hi = Pnt{};
  TOblBufer* c = KonturLayer();
  if (!c) return;
  if (GetG()) {
    double T = 0;
    for (int32_t i = 0; i < ParamM.Count(); ++i)
      T += ParamM[i].tlM;
    const double L = ContourServices2D().GetElementsLength(c, false);
    lo = {0, 0};
    // A bent panel is measured unrolled. Its outline is a strip seen from the edge, so half the
    // outline length is strip length plus thickness. An outline of 1032 with layers totalling 16
    // gives 516 - 16 = 500, and the height is Z.
    hi = {L / 2 - T, Z};
    return;
  }
  if (byMain)
    c->GabaritG(lo, hi);
  else
    c->GabaritM(lo, hi);
}

void TBlockM::Dai_HW(double& h, double& w) const {
  Pnt lo, hi;
  PlainBox(lo, hi, false);
  h = hi.yp - lo.yp;
  w = hi.xp - lo.xp;
}

void TBlockM::Dai_Gabarit(double& g1z, double& g2z, double& g1d, double& g2d) {
  Pnt lo, hi;
  PlainBox(lo, hi, true);
  g1z = g1d = hi.xp - lo.xp;
  g2z = g2d = hi.yp - lo.yp;
  if (GetG() || OblRasklad.Count() == 0) return;
  // Both cuts put their result in WorkOblU, so each has to be measured before the next call
  // replaces it.
  Urezali(true);
  WorkOblU->GabaritG(lo, hi);
  g1z = hi.xp - lo.xp;
  g2z = hi.yp - lo.yp;
  Urezali(false);
  WorkOblU->GabaritG(lo, hi);
  g1d = hi.xp - lo.xp;
  g2d = hi.yp - lo.yp;
}

void TBlockM::Dai_GabPaneli(double& g1, double& g2, double& g11, double& g21, double& g12, double& g22) {
  Pnt lo, hi;
  PlainBox(lo, hi, true);
  g1 = g11 = g12 = hi.xp - lo.xp;
  g2 = g21 = g22 = hi.yp - lo.yp;
  if (!GetG() && OblRasklad.Count() > 0) {
    Urezali(true);
    WorkOblU->GabaritG(lo, hi);
    g1 = hi.xp - lo.xp, g2 = hi.yp - lo.yp;
    Urezali(false);
    WorkOblU->GabaritG(lo, hi);
    g12 = hi.xp - lo.xp, g22 = hi.yp - lo.yp;
    // The cut with true runs again as the last one, so that is the outline left in WorkOblU when
    // the method returns.
    Urezali(true);
    WorkOblU->GabaritG(lo, hi);
    g11 = hi.xp - lo.xp, g21 = hi.yp - lo.yp;
  }
  const std::string o = GetOrient();
  // Sizes are returned along and across the orientation. "W" keeps them, and so does "N" on a type
  // 2 or 8 panel that is not bent; otherwise they change places. A 600 by 300 box with "H" gives
  // g1 = 300 and g2 = 600.
  if (GetG() || (o != "W" && !(o == "N" && GetTipB() == 2))) {
    std::swap(g1, g2);
    std::swap(g11, g21);
    std::swap(g12, g22);
  }
}

void TBlockM::Dai_ParamPaneli(double& g1, double& g2, double& s, double& dl, double& d1, double& d2, double& d3,
                              TMasDl& MR) {
  g1 = g2 = s = dl = d1 = d2 = d3 = 0;
  TOblBufer* c = KonturLayer();
  if (!c) return;
  Pnt lo, hi;
  PlainBox(lo, hi, false);
  g1 = hi.xp - lo.xp;
  g2 = hi.yp - lo.yp;
  if (!GetG() && OblRasklad.Count() > 0) {
    Urezali(true);
    Pnt a, b;
    WorkOblU->GabaritM(a, b);
    g1 = b.xp - a.xp;
    g2 = b.yp - a.yp;
  } else {
    // Without cutting, the plain outline is put in WorkOblU, so that it holds the measured shape
    // on both paths.
    WorkOblU->AllClear();
    WorkOblU->CopyObl(*c);
  }
  const std::string o = GetOrient();
  if (GetG() || !(o == "W" || (o == "N" && GetTipB() == 2))) std::swap(g1, g2);
  dl = g1;
  s = g1 * g2;
  // Starts from the whole perimeter of the box: 600 by 300 gives 1800. The loop below adds only
  // what that leaves out, such as the sides of an inner cutout.
  d1 = 2 * g1 + 2 * g2;
  const double T0 = ParamM.Count() > 0 ? ParamM[0].tlM : 0;
  const int32_t paket = RoundChecked(ParamR(DopParamPanel, 0));
  bool group = false;
  for (int32_t i = 0; i < c->Count(); ++i) {
    TElement* e = c->Items(i);
    if (e->tipl == 4) continue;
    if (e->nom != KindLin && e->nom != KindOkr && e->nom != KindDug && e->nom != KindSplain) continue;
    const double L = ElementLength(e);
    if (e->nom == KindLin) {
      const LIN& l = static_cast<TLin*>(e)->Tli;
      const bool vert = RawnyChisla(l.xl1, l.xl2), horiz = RawnyChisla(l.yl1, l.yl2);
      if (!vert && !horiz)
        d3 += L;
      else if (vert) {
        // A straight edge lying on the box is already in the perimeter, so only inner ones are
        // added. Slanted lines go to d3 and curves to d2 whatever their place.
        if (!RawnyChisla(l.xl1, lo.xp) && !RawnyChisla(l.xl1, hi.xp)) d1 += L;
      } else if (!RawnyChisla(l.yl1, lo.yp) && !RawnyChisla(l.yl1, hi.yp))
        d1 += L;
    } else {
      d2 += L;
    }
    for (const auto& item : e->MasKromka) {
      auto* k = dynamic_cast<TKrepeg*>(item.get());
      if (!k) continue;
      // Diam is an allowance at each end, dropped when Param2 is negative. An edge of 600 with
      // Diam 30 gives 660. With a first layer 16 thick, and Tipkr not 0, the area passed on is 16
      // * 660 = 10560 and the perimeter 2 * (16 + 660) = 1352.
      const double dk = L != 0 && k->Param2 >= 0 ? L + 2 * k->Diam : L;
      const double T = k->Tipkr != 0 ? T0 : 0;
      const bool line = e->nom == KindLin;
      TZapdl& z = MR.AddPar(k->Tipkr, k->txt, k->Dlina, k->Tipkr != 0 ? T * dk : 0, k->Tipkr != 0 ? 2 * (T + dk) : 0, 0,
                            0, line ? dk : 0, line ? 0 : dk, 1);
      z.NomPaket = paket;
      z.ParamFFF = RoundChecked(k->Param2);
      if (z.ParamFFF > 0) group = true;
    }
  }
  // Tmp serves as the "already merged" mark below, so it has to start out false everywhere.
  for (int32_t i = 0; i < MR.Count(); ++i)
    MR[i].Tmp = false;
  // Merging happens only if at least one edge has a positive number; with only zero or negative
  // ones the entries stay separate.
  if (!group) return;
  for (int32_t i = 0; i < MR.Count(); ++i) {
    TZapdl& r = MR[i];
    if (r.ParamFFF == 0 || r.Tmp) continue;
    for (int32_t j = i + 1; j < MR.Count(); ++j) {
      TZapdl& q = MR[j];
      // Edges are grouped by the absolute number, so 3 and -3 become one entry with number 3 and
      // summed sizes. Entries numbered 0 never match, because the outer loop skips them.
      if (q.Tmp || std::abs(q.ParamFFF) != std::abs(r.ParamFFF)) continue;
      r.ParamFFF = std::abs(r.ParamFFF);
      r.tl += q.tl;
      r.s += q.s;
      r.dl1 += q.dl1;
      r.dlk1 += q.dlk1;
      r.dlk2 += q.dlk2;
      q.Tmp = true;
    }
  }
  MR.DeleteMarked();
  for (int32_t i = 0; i < MR.Count(); ++i) {
    TZapdl& r = MR[i];
    // Once a grouped entry contains any dlk2, its whole length counts there: dlk1 = 500 with dlk2
    // = 200 becomes 0 and 700.
    if (r.ParamFFF != 0 && r.dlk2 > 0) {
      r.dlk2 += r.dlk1;
      r.dlk1 = 0;
    }
  }
}

void TBlockM::Dai_ParamOtw(int32_t& Otw, int32_t& OtwGl, int32_t& OtwTor) const {
  Otw = OtwGl = OtwTor = 0;
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i) {
    const TKrepeg& k = OblKrepPanel[i];
    if (k.Tipkr == 6) continue;
    for (int32_t j = 0; j < k.MasOtw.Count(); ++j) {
      const TpntOtw& h = k.MasOtw[j];
      // The order of the tests decides: a hole with torec set counts as such even if skw is set
      // too. Holes of fasteners with Tipkr 6 are not counted.
      if (h.torec)
        ++OtwTor;
      else if (h.skw)
        ++Otw;
      else
        ++OtwGl;
    }
  }
}

void TBlockM::Dai_MaterialP(std::vector<std::string>& SM) {
  for (int32_t i = 0; i < ParamM.Count(); ++i)
    AddName(SM, Trim(ParamM[i].imjM));
  for (int32_t i = 0; i < OblPlastik.Count(); ++i)
    if (OblPlastik[i].Mpl) AddName(SM, OblPlastik[i].Mpl->imjM);
  double g1, g2, s, dl, d1, d2, d3;
  TMasDl MR;
  // Run only for the edge list in MR; the sizes are thrown away. It also refills WorkOblU, which
  // is why this method is not const.
  Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, MR);
  for (int32_t i = 0; i < MR.Count(); ++i)
    if (MR[i].tipP != 0) AddName(SM, Trim(MR[i].imj));
}

void TBlockM::Dai_MaterialK(std::vector<std::string>& SK) const {
  for (int32_t i = 0; i < OblRasklad.Count(); ++i)
    AddName(SK, OblRasklad[i].GetFullimj());
}

void TBlockM::Dai_Krepeg(std::vector<std::pair<std::string, TKrepeg*>>& Mas) const {
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i) {
    TKrepeg& k = OblKrepPanel[i];
    const std::string t = Trim(k.txt);
    auto it = std::find_if(Mas.begin(), Mas.end(), [&](const auto& e) { return e.first == t; });
    if (it != Mas.end()) {
      // The count is kept in the first fastener with this name, possibly one from another panel
      // gathered earlier into the same Mas. The pointers hold only as long as those panels keep
      // their fasteners.
      if (it->second) ++it->second->TmpCnt;
    } else if (!t.empty()) {
      Mas.emplace_back(t, &k);
      k.TmpCnt = 1;
    }
  }
}

void TBlockM::Dai_MasPaz(std::vector<std::string>& Mas) const {
  for (int32_t i = 0; i < OblPaz.Count(); ++i)
    AddName(Mas, OblPaz[i].Param.ImjP);
}

void TBlockM::Dai_PL(std::vector<std::string>& Mas) const {
  for (int32_t i = 0; i < OblPlastik.Count(); ++i)
    if (OblPlastik[i].Mpl) AddName(Mas, OblPlastik[i].Mpl->imjM);
}

std::string TBlockM::GetOrient() const {
  return VarToStr(DopParamPanel.GetZna(1));
}

void TBlockM::SetOrient(const std::string& s) {
  DopParamPanel.SetZna(1, s);
}

std::string TBlockM::GetPozicij() const {
  return VarToStr(DopParamPanel.GetZna(2));
}

void TBlockM::SetPozicij(const std::string& s) {
  // "0" and blank text both mean no position. The counters are then reset, with CountVidim and
  // entry 3 set to -1 together so that the two stay in step.
  const std::string t = Trim(s == "0" ? std::string() : s);
  DopParamPanel.SetZna(2, t);
  if (t.empty()) {
    NomerPozicij = 0;
    CountVidim = -1;
    DopParamPanel.SetZna(3, -1.0);
  }
}

void TBlockM::SbrosPozicij() {
  DopParamPanel.SetZna(2, std::string());
  NomerPozicij = 0;
  CountVidim = -1;
  DopParamPanel.SetZna(3, -1.0);
}

int32_t TBlockM::GetCountVidim() const {
  // A missing entry gives 0, not -1, and a stored value that does not fit raises a range error.
  return RoundChecked(ParamR(DopParamPanel, 3));
}

void TBlockM::SetCountVidim(int32_t n) {
  DopParamPanel.SetZna(3, double(n));
  CountVidim = n;
}

int32_t TBlockM::GetTipPanelShkaf() const {
  return RoundChecked(ParamR(DopParamPanel, 5));
}

void TBlockM::SetTipPanelShkaf(int32_t i) {
  DopParamPanel.SetZna(5, double(i));
}

void TBlockM::Gabarit(Pnt& p1, Pnt& p2) {
  if (Structur->Count() > 0) {
    TStructurs::Gabarit(p1, p2);
    return;
  }
  // Before the panel has been drawn into Structur, its extent comes from KonturPanel.
  KonturPanel->Gabarit(p1, p2);
}

void TBlockM::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  TGprDat& g = Gpr();
  TGprGuard<bool> all(g.VseVokne);
  uint8_t mode = peres;
  const bool byDefault = !DefaultCommandCurrentHook() || DefaultCommandCurrentHook()();
  // While another command is current, a turned panel is tested in mode 1 with VseVokne set, and an
  // unturned one in the given mode with it cleared. The guard restores the flag after the test.
  if (!byDefault && peres != 1) {
    if (EsPoworot()) {
      mode = 1;
      g.VseVokne = true;
    } else {
      g.VseVokne = false;
    }
  }
  InoknoBase(p1, p2, mode, us);
}

void TBlockM::Zaswet(bool es) {
  TStructurs::Zaswet(es);
  for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
    OblKrepPanel[i].jrk = es;
  for (int32_t i = 0; i < OblPaz.Count(); ++i)
    OblPaz[i].jrk = es;
  for (int32_t i = 0; i < OblPlastik.Count(); ++i)
    OblPlastik[i].jrk = es;
  if (!es) jrkPlast = 0;
}

void TBlockM::ZaswetPlast(bool es, int32_t gde) {
  jrk = es;
  jrkPlast = es ? gde : 0;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    // Lights only the elements whose inkont matches the given side; the rest of the panel keeps
    // its look although jrk is set for the whole.
    if (e->inkont != gde) continue;
    e->Zaswet(es);
    e->Draw();
  }
}

bool TBlockM::NewTL_Color(int32_t tl, const TPColor& Cl) {
  bool changed = false;
  // A colour of all ones means "leave as is". Only tl 1, or -1 for all types, changes the colour
  // of the panel itself and its work lists.
  if ((tl == 1 || tl == -1) && Cl.Color != static_cast<uint32_t>(-1)) {
    ColorEl = Cl;
    Structur->Color = Cl.Color;
    for (int32_t i = 0; i < Structur->Count(); ++i)
      Structur->Items(i)->ColorEl = Cl;
    for (TOblBufer* l : {WorkObl0.get(), WorkObl1.get(), WorkObl2.get()})
      l->Color = Cl.Color;
    if (TOblBufer* c = KonturLayer())
      for (int32_t i = 0; i < c->Count(); ++i) {
        TElement* e = c->Items(i);
        if ((tl == -1 || e->tipl == tl) && e->NewTL_Color(tl, Cl)) changed = true;
      }
  }
  if (Cl.Color != static_cast<uint32_t>(-1)) {
    auto recolor = [&](TOblBufer& layer) {
      // The lines of a groove or fastener usually sit inside one block, so its inner list is
      // searched when there is one. The type must match exactly here: -1 does not stand for all,
      // as it does for the outline.
      TOblBufer* list = &layer;
      if (layer.Count() > 0 && layer.Items(0)->nom == KindBlock && layer.Items(0)->InnerLayer())
        list = layer.Items(0)->InnerLayer();
      for (int32_t i = 0; i < list->Count(); ++i) {
        TElement* e = list->Items(i);
        if (e->tipl == tl && e->NewTL_Color(tl, Cl)) changed = true;
      }
    };
    for (int32_t i = 0; i < OblPaz.Count(); ++i)
      recolor(*OblPaz[i].OB);
    for (int32_t i = 0; i < OblKrepPanel.Count(); ++i)
      recolor(*OblKrepPanel[i].OB);
  }
  NewDrawP();
  return changed;
}

// ---- reading a panel record ----

std::string PanelTypeName(int32_t Tip) {
  switch (Tip) {
  case 1: return TranslateStr("Вертикальная");
  case 2: return TranslateStr("Горизонтальная");
  case 3: return TranslateStr("Фронтальная");
  case 4: return TranslateStr("Дверь передняя");
  case 5: return TranslateStr("Дверь горизонтальная");
  case 6: return TranslateStr("Дверь вертикальная");
  case 7:
  case 8:
  case 9: return TranslateStr("Гнутая");
  default: return {};
  }
}

namespace {

TPColor LayerColorOf(const TOblBufer* layer) {
  TPColor c;
  c.PoSloy = true;
  if (layer) c.Color = layer->Color;
  return c;
}

// The name is chosen before the type is changed, because types 4 to 6 have names of their own. The
// type then becomes 7 - Tip: 4 to 3, 5 to 2 and 6 to 1, which are types with an outline.
void NameAndType(TBlockM& b, const std::string& name) {
  b.imjpaneli = Trim(name).empty() ? PanelTypeName(b.Tip) : name;
  if (b.Tip >= 4 && b.Tip <= 6) b.Tip = 7 - b.Tip;
}

} // namespace

std::unique_ptr<TBlockM> ReadBlockM(const TBlockMRec& r, const TOblBufer* layer) {
  // A negative number means there is no panel, and the caller gets null.
  if (r.Nomer < 0) return nullptr;
  auto b = std::make_unique<TBlockM>(r.Tip, LayerColorOf(layer));
  b->NomerPanel = r.Nomer;
  b->edtP = r.edtP;
  // Only the corner is cleaned of unusable values; sizes and angles are taken as stored. The
  // Counts in the record are not used here.
  b->p = {SaneCoord(r.p.xp), SaneCoord(r.p.yp), SaneCoord(r.p.zp)};
  b->X = r.X;
  b->Y = r.Y;
  b->Z = r.Z;
  b->Rkr1 = r.Rkr1;
  b->fix = r.fix;
  b->fiy = r.fiy;
  b->fiz = r.fiz;
  b->Par4 = r.Par4;
  NameAndType(*b, r.Name);
  return b;
}

std::unique_ptr<TBlockM> ReadBlockMOld(const TblockMFileO& r, const TOblBufer* layer) {
  if (r.Nomer < 0) return nullptr;
  auto b = std::make_unique<TBlockM>(r.Tip, LayerColorOf(layer));
  b->NomerPanel = r.Nomer;
  b->edtP = r.edt;
  b->p = {SaneCoord(r.p.xp), SaneCoord(r.p.yp), SaneCoord(r.p.zp)};
  b->X = r.X;
  b->Y = r.Y;
  b->Z = r.Z;
  // The older record describes one material directly by name and thickness, so it becomes the
  // single entry in ParamM. It has no angles and no panel name, hence the type name below.
  b->ParamM.AddNew(r.imj, "", 1, 0, r.tl);
  NameAndType(*b, "");
  return b;
}

} // namespace orv
