/*
 * Carries out an operation on a structure by handing it on to the members of its inner layer and
 * then bringing the structure's own geometry, such as insertion points or spline nodes, into step.
 * A transform that builds a copy first adds an empty shell of the same class to the target list
 * and makes the shell's inner layer TekStructur, so that members called with gde false put their
 * copies there. Derived classes work out their new points from the source, let AffinCopy or
 * SummetTo handle the members, and write the points into the structure returned, which is null
 * when nothing was built. The sign and spline builders also add to TekStructur, so it has to be on
 * the right inner layer before they run.
 */
#include "draw2d/Typebuf.Structures.h"

#include <algorithm>
#include <optional>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.Mebel.h"
#include "base/OrvParams.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"

namespace orv {

// ---- the services of the dimension and sign builders ----

namespace {
// Null selects the do-nothing defaults in DimServices2D. The object is not owned, so it must live
// as long as it stays registered.
IDimServices2D* GDimServices = nullptr;
} // namespace

IDimServices2D& DimServices2D() {
  static IDimServices2D defaults;
  return GDimServices ? *GDimServices : defaults;
}
IDimServices2D* SetDimServices2D(IDimServices2D* services) {
  return std::exchange(GDimServices, services);
}

namespace {

// Gives colour 0 while no drawing parameters exist.
uint32_t HiddenColor() {
  TOvParams* p = OvParams();
  return p ? p->Colors().wid_color : 0;
}

uint32_t FurnitureOutlineColor() {
  TOvParams* p = OvParams();
  return p ? p->Mebel().Gabarits().Color : 0;
}

// Points are handed to the hook divided by m, so m must not be zero. Without a hook the point is
// dropped.
void Offer(const Pnt& p, double m, int32_t kind) {
  auto& hook = SnapRasterHook();
  if (hook) hook(Pnt{p.xp / m, p.yp / m}, kind);
}

// The structure list under construction for the life of the scope.
class TStructurScope {
public:
  // Scopes nest: a member that is itself a structure opens its own scope during the call, and when
  // that ends the list is again the one set here, ready for the next member.
  explicit TStructurScope(TOblBufer* list) : FGuard(Gpr().TekStructur, list) {}

private:
  TGprGuard<TOblBufer*> FGuard;
};

} // namespace

// ---- TStructurs ----

TStructurs::TStructurs(uint8_t n, const TPColor& Col)
    : TElement(n, Col, 0, 0, 0, 0), Structur(std::make_unique<TOblBufer>(Gpr().TekSloy)) {
  Structur->Color = Col.Color;
  // The back-link points at this very object, so a copy cannot share the inner layer and gets one
  // of its own from its constructor.
  Structur->AdrStrEl = this;
}

TStructurs::~TStructurs() = default;

void TStructurs::GetCountElems(TCountElems& CountElems) const {
  Structur->GetCountElems(CountElems);
}

std::unique_ptr<TStructurs> TStructurs::NewShell() const {
  return std::make_unique<TStructurs>(nom, ColorEl);
}

// A null result means the structure refuses to be copied. Otherwise the members are duplicated
// directly by CopyObl, without TekStructur, and the base Copy then fills in the element fields of
// the object already placed in p1.
void TStructurs::Copy(std::unique_ptr<TElement>& p1) const {
  std::unique_ptr<TStructurs> s = NewShell();
  if (!s) {
    p1.reset();
    return;
  }
  s->widim = widim;
  s->Structur->CopyObl(*Structur);
  p1 = std::move(s);
  TElement::Copy(p1);
}

// The shell goes into the target list, which then owns it, while it still has no members. Callers
// fill it through the returned pointer, which does not own it.
TStructurs* TStructurs::AddShell(TOblBufer* target) const {
  if (!target) return nullptr;
  std::unique_ptr<TStructurs> s = NewShell();
  if (!s) return nullptr;
  s->widim = widim;
  std::unique_ptr<TElement> p = std::move(s);
  TElement::Copy(p);
  return static_cast<TStructurs*>(target->Add(std::move(p)));
}

void TStructurs::Draw() {
  if (TmpNotWidim) return;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    // The structure's visibility overwrites that of the member before each draw, so a visibility
    // set on a single member does not last.
    e->widim = widim;
    e->Draw();
  }
}

void TStructurs::Zaswet(bool es) {
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->Zaswet(es);
  // The flag is kept on the structure as well as on its members because TStrih::Draw picks its
  // drawing mode from it.
  jrk = es;
}

void TStructurs::Delete() {
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->Delete();
}

void TStructurs::DaiPnt(double m) {
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->DaiPnt(m);
}

void TStructurs::SaveToFile(TOvStreamWrapper& Stream) {
  WriteHead(Stream);
  // A head with no members after it is closed here by an end record; with members, only their own
  // records follow the head.
  if (Structur->Count() == 0) WriteEndRecord(Stream);
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->SaveToFile(Stream);
}

void TStructurs::ReplaceText(TReplaceTextData& Data, bool Replace) {
  Structur->ReplaceText(Data, Replace);
}

void TStructurs::Sdwig(double dx, double dy) {
  Touch();
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->Sdwig(dx, dy);
}

// The outputs change only when a member is strictly nearer than the distance passed in, so a
// caller can carry one best result through several elements. For example, with distance 5 on entry
// and members at 7, 3 and 3, the result is distance 3 and index 1, the first of the equal ones.
// The index is the position in this inner layer; an index found deeper inside a nested structure
// is dropped.
void TStructurs::Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) {
  const bool every = kinds.IsOnly(0);
  const bool structures = Gpr().IdetPoisk;
  double best = distance;
  int32_t bestIndex = -1;
  Pnt bestNear = nearest;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    // A nested structure whose own kind was not asked for is still searched when IdetPoisk is set,
    // since its members may be of a wanted kind. The test against 127 comes first so that Contains
    // is not asked about larger kind numbers.
    const bool tested = every || (e->nom <= 127 && kinds.Contains(e->nom)) || (structures && e->InnerLayer());
    if (!tested) continue;
    double d = FarDistance;
    Pnt near = nearest;
    int32_t inner = 0;
    e->Find(kinds, P, inner, near, d);
    if (d < best) {
      best = d;
      bestIndex = i;
      bestNear = near;
    }
  }
  if (bestIndex >= 0) {
    distance = best;
    index = bestIndex;
    nearest = bestNear;
  }
}

// Without VseVokne the first member found inside decides; with it a single member outside is
// enough to fail. Auxiliary members have no say, so a structure holding nothing else, or nothing
// at all, answers true with VseVokne and false without it.
void TStructurs::InoknoBase(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  us = false;
  const bool all = Gpr().VseVokne;
  bool allInside = true;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (e->tipl == LineTypeAuxiliary) continue;
    bool in = false;
    e->Inokno(p1, p2, peres, in);
    if (!all && in) {
      us = true;
      return;
    }
    if (!in) allInside = false;
  }
  us = all && allInside;
}

void TStructurs::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  InoknoBase(p1, p2, peres, us);
}

// An empty structure leaves p1 and p2 as the caller set them. One in which each member was skipped
// gives two zero points, so that the starting values of 1e11 never get out.
void TStructurs::Gabarit(Pnt& p1, Pnt& p2) {
  if (Structur->Count() == 0) return;
  Pnt lo{1e11, 1e11}, hi{-1e11, -1e11};
  bool any = false;
  // The members of a hatch are its contour and carry the type that is skipped elsewhere, so for a
  // hatch they have to count.
  const bool contour = nom == KindStrih;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (!contour && e->tipl == LineTypeAuxiliary) continue;
    Pnt a = Gpr().NulPnt, b = Gpr().NulPnt;
    e->Gabarit(a, b);
    GabaritPnt(a, lo, hi);
    GabaritPnt(b, lo, hi);
    any = true;
  }
  if (!any) lo = hi = Pnt{};
  p1 = lo;
  p2 = hi;
}

void TStructurs::AffinPreview(double fi, double dx, double dy, double ms, const Pnt& tpov) {
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->Affin(false, fi, dx, dy, ms, tpov, false);
}

// Without ris only the rubber band is drawn, and none for a hatch. With ris the copy goes into
// this structure's own layer (gde) or into the current TekStructur, which is read before the scope
// below replaces it.
TStructurs* TStructurs::AffinCopy(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  if (!ris) {
    if (nom != KindStrih) AffinPreview(fi, dx, dy, ms, tpov);
    return nullptr;
  }
  TStructurs* c = AddShell(gde ? AdresObl : Gpr().TekStructur);
  if (!c) return nullptr;
  TStructurScope scope(c->Structur.get());
  // The count is taken once, so that elements added to this layer during the loop are not
  // transformed in their turn, and it is checked again in case the layer shrinks.
  for (int32_t i = 0, n = Structur->Count(); i < n && i < Structur->Count(); ++i)
    Structur->Items(i)->Affin(false, fi, dx, dy, ms, tpov, true);
  return c;
}

void TStructurs::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  AffinCopy(gde, fi, dx, dy, ms, tpov, ris);
}

TStructurs* TStructurs::SummetTo(bool gde, const LIN& l, bool ris) {
  TStructurs* target = this;
  if (!ris) Touch();
  if (ris) {
    target = AddShell(gde ? AdresObl : Gpr().TekStructur);
    if (!target) return nullptr;
  }
  // Without ris the target is this structure, so whatever a member builds while being mirrored
  // lands in the very layer being walked. The count fixed before the loop keeps such additions
  // from being mirrored a second time.
  TStructurScope scope(target->Structur.get());
  for (int32_t i = 0, n = Structur->Count(); i < n && i < Structur->Count(); ++i)
    Structur->Items(i)->Summet(false, l, ris);
  return target;
}

void TStructurs::Summet(bool gde, const LIN& l, bool ris) {
  SummetTo(gde, l, ris);
}

bool TStructurs::NewTL_ColorAll(int32_t tl, const TPColor& Cl) {
  bool any = false;
  for (int32_t i = 0; i < Structur->Count(); ++i)
    if (Structur->Items(i)->NewTL_Color(tl, Cl)) any = true;
  return any;
}

bool TStructurs::NewTL_ColorTexts(int32_t tl, const TPColor& Cl) {
  bool any = false;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (e->nom == KindText || tl == -1 || e->tipl == tl)
      if (e->NewTL_Color(tl, Cl)) any = true;
  }
  return any;
}

void TStructurs::ReplaceTextWithText(TReplaceTextData& Data, bool Replace) {
  // The caller's set comes back as it was, also when roText was in it.
  const TReplacedObjects with =
      TReplacedObjects::FromByte(static_cast<uint8_t>(Data.ReplacedObjects.Byte() | (1u << roText)));
  TGprGuard<TReplacedObjects> texts(Data.ReplacedObjects, with);
  // The qualified call goes past the override that led here; a virtual call would enter it again
  // and never end. With roText in the set, nested text blocks and tables, which test for it, take
  // part too.
  TStructurs::ReplaceText(Data, Replace);
}

// ---- TBlock ----

TBlock::TBlock(const TPColor& Col, const std::string& heading, bool fixed)
    : TStructurs(KindBlock, Col), zagolowok(heading), fix(fixed) {}

bool TBlock::IsSystem() const {
  return zagolowok.starts_with("$$$");
}

bool TBlock::IsFrame() const {
  return zagolowok == "$$$Ramka";
}

// Returning null here is what keeps the frame out of both Copy and AddShell. The copy of a fixed
// block is itself not fixed.
std::unique_ptr<TStructurs> TBlock::NewShell() const {
  if (IsFrame()) return nullptr;
  return std::make_unique<TBlock>(ColorEl, zagolowok, false);
}

bool TBlock::NewTL_Color(int32_t tl, const TPColor& Cl) {
  if (IsFrame()) return false;
  return NewTL_ColorAll(tl, Cl);
}

void TBlock::Draw() {
  if (IsFrame()) {
    // The colour is read from the furniture parameters and written into the members at each draw,
    // so a changed setting shows the next time the frame is drawn.
    const uint32_t color = FurnitureOutlineColor();
    for (int32_t i = 0; i < Structur->Count(); ++i)
      Structur->Items(i)->ColorEl.Color = color;
  }
  TStructurs::Draw();
}

void TBlock::Zaswet(bool es) {
  if (!IsSystem()) TStructurs::Zaswet(es);
}

void TBlock::SaveToFile(TOvStreamWrapper& Stream) {
  if (!IsFrame()) TStructurs::SaveToFile(Stream);
}

void TBlock::Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) {
  if (!IsFrame()) TStructurs::Find(kinds, P, index, nearest, distance);
}

void TBlock::Sdwig(double dx, double dy) {
  if (!IsFrame()) TStructurs::Sdwig(dx, dy);
}

void TBlock::Summet(bool gde, const LIN& l, bool ris) {
  if (!IsFrame()) TStructurs::Summet(gde, l, ris);
}

void TBlock::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  if (!IsFrame()) TStructurs::Affin(gde, fi, dx, dy, ms, tpov, ris);
}

void TBlock::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  if (IsSystem()) {
    // The answer is an output of the caller, so it has to be cleared here and not just left alone.
    us = false;
    return;
  }
  TStructurs::Inokno(p1, p2, peres, us);
}

void TBlock::Gabarit(Pnt& p1, Pnt& p2) {
  // A hidden frame leaves the caller's points untouched; a visible one counts like other blocks.
  if (IsFrame() && !widim) return;
  TStructurs::Gabarit(p1, p2);
}

void TBlock::WriteHead(TOvStreamWrapper& Stream) {
  WriteBlockRec(Stream, *this);
}

// ---- TBlokTxt ----

TBlokTxt::TBlokTxt(const TPColor& Col, const Pnt& p, const Pnt& k, double s)
    : TStructurs(KindBlokTxt, Col), Tp(p), tk(k), step(s) {}

std::unique_ptr<TStructurs> TBlokTxt::NewShell() const {
  return std::make_unique<TBlokTxt>(ColorEl, Tp, tk, step);
}

bool TBlokTxt::NewTL_Color(int32_t tl, const TPColor& Cl) {
  return NewTL_ColorAll(tl, Cl);
}

void TBlokTxt::Sdwig(double dx, double dy) {
  TStructurs::Sdwig(dx, dy);
  SdwigPnt(Tp, dx, dy);
  SdwigPnt(tk, dx, dy);
}

// The shell starts with the old corners from NewShell, so the transformed ones must be written
// afterwards. The cast holds because the copy comes from this class's own NewShell; a mere preview
// gives null and changes nothing.
void TBlokTxt::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  Pnt a = Tp, b = tk;
  AffinPnt(a, tpov, fi, dx, dy, ms);
  AffinPnt(b, tpov, fi, dx, dy, ms);
  if (auto* c = static_cast<TBlokTxt*>(AffinCopy(gde, fi, dx, dy, ms, tpov, ris))) {
    c->Tp = a;
    c->tk = b;
  }
}

void TBlokTxt::Summet(bool gde, const LIN& l, bool ris) {
  Pnt a = Tp, b = tk;
  SummetPnt(a, l);
  SummetPnt(b, l);
  // With ris this is the copy, without it this block itself, so the same two assignments serve
  // both cases.
  if (auto* t = static_cast<TBlokTxt*>(SummetTo(gde, l, ris))) {
    t->Tp = a;
    t->tk = b;
  }
}

void TBlokTxt::ReplaceText(TReplaceTextData& Data, bool Replace) {
  if (Data.ReplacedObjects.Contains(roText)) TStructurs::ReplaceText(Data, Replace);
}

void TBlokTxt::WriteHead(TOvStreamWrapper& Stream) {
  WriteBlokTxtRec(Stream, *this);
}

// ---- TTextrb ----

TTextrb::TTextrb(const TPColor& Col) : TStructurs(KindTextrb, Col) {}

std::unique_ptr<TStructurs> TTextrb::NewShell() const {
  auto s = std::make_unique<TTextrb>(ColorEl);
  s->tipl = tipl;
  return s;
}

bool TTextrb::NewTL_Color(int32_t tl, const TPColor& Cl) {
  return NewTL_ColorAll(tl, Cl);
}

void TTextrb::ReplaceText(TReplaceTextData& Data, bool Replace) {
  if (Data.ReplacedObjects.Contains(roText)) TStructurs::ReplaceText(Data, Replace);
}

// Neither mirrors the table nor adds a copy, so a block mirrored with ris gets no table in its
// copy.
void TTextrb::Summet(bool, const LIN&, bool) {}

void TTextrb::WriteHead(TOvStreamWrapper& Stream) {
  WriteTextrbRec(Stream, *this);
}

// ---- TStamp ----

TStamp::TStamp(const TPColor& Col) : TStructurs(KindStamp, Col) {}

// Each field of the title block has to be listed here; one left out would fall back to its default
// in copies and transformed copies.
std::unique_ptr<TStructurs> TStamp::NewShell() const {
  auto s = std::make_unique<TStamp>(ColorEl);
  s->tip_stampa = tip_stampa, s->nomf = nomf, s->nstamp = nstamp, s->forma = forma;
  s->kratf = kratf, s->orienf = orienf, s->wsp_graf = wsp_graf;
  s->Width = Width, s->Height = Height;
  return s;
}

bool TStamp::NewTL_Color(int32_t tl, const TPColor& Cl) {
  return NewTL_ColorTexts(tl, Cl);
}

void TStamp::ReplaceText(TReplaceTextData& Data, bool Replace) {
  if (Data.ReplacedObjects.Contains(roShtamp)) ReplaceTextWithText(Data, Replace);
}

void TStamp::Summet(bool, const LIN&, bool) {}

void TStamp::WriteHead(TOvStreamWrapper& Stream) {
  WriteStampRec(Stream, *this);
}

// ---- TStrih ----

TStrih::TStrih(const TPColor& Col, uint16_t t, double s, int16_t a)
    : TStructurs(KindStrih, Col), tips(t), steps(s), naks(a) {}

std::unique_ptr<TStructurs> TStrih::NewShell() const {
  return std::make_unique<TStrih>(ColorEl, tips, steps, naks);
}

bool TStrih::NewTL_Color(int32_t tl, const TPColor& Cl) {
  bool any = false;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (tl == -1 || e->tipl == tl)
      if (e->NewTL_Color(tl, Cl)) any = true;
  }
  return any;
}

// A hidden hatch is still drawn, in the hidden colour, where other structures leave visibility to
// their members. Mode 3 is the highlighted hatch and 1 the normal one; Delete uses 2 to erase it.
void TStrih::Draw() {
  if (Gpr().NeRisovat) return;
  const uint32_t color = widim ? ColorEl.Color : HiddenColor();
  Structur->Color = color;
  DraftServices2D().ShtrihBufer(tips, naks, Structur.get(), jrk ? 3 : 1, color, steps);
}

void TStrih::Delete() {
  DraftServices2D().ShtrihBufer(tips, naks, Structur.get(), 2, ColorEl.Color, steps);
}

void TStrih::Find(const TKindSet& kinds, const Pnt& P, int32_t& index, Pnt& nearest, double& distance) {
  double best = distance;
  int32_t bestIndex = -1;
  Pnt bestNear = nearest;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    double d = FarDistance;
    Pnt near = nearest;
    int32_t inner = 0;
    {
      // Contour elements do not answer a search under their own line type. The guard gives this
      // one type 1 just for the call and puts its type back even if the call throws.
      TGprGuard<uint16_t> lifted(e->tipl, 1);
      e->Find(kinds, P, inner, near, d);
    }
    if (d < best) {
      best = d;
      bestIndex = i;
      bestNear = near;
    }
  }
  if (bestIndex >= 0) {
    distance = best;
    index = bestIndex;
    nearest = bestNear;
  }
  // A point inside the contour is a direct hit when hatches are wanted: 40 units from the nearest
  // edge it still gives distance 0, so the hatch wins over neighbours whose outlines are closer.
  // The nearest point stays as the contour search left it.
  if (kinds.Contains(KindStrih) && PntVKonture(P, Structur.get())) {
    distance = 0;
    index = 0;
  }
}

// One contour member reported inside is enough; VseVokne is not consulted here as it is in
// InoknoBase.
void TStrih::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  us = false;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    bool in = false;
    {
      TGprGuard<uint16_t> lifted(e->tipl, 1);
      e->Inokno(p1, p2, peres, in);
    }
    if (in) {
      us = true;
      return;
    }
  }
}

void TStrih::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  // The hatching depends on the whole contour, so it is drawn only once all members of the copy
  // are in place.
  if (TStructurs* c = AffinCopy(gde, fi, dx, dy, ms, tpov, ris)) c->Draw();
}

void TStrih::Summet(bool gde, const LIN& l, bool ris) {
  TStructurs* t = SummetTo(gde, l, ris);
  if (ris && t) t->Draw();
}

void TStrih::WriteHead(TOvStreamWrapper& Stream) {
  WriteStrihRec(Stream, *this);
}

// ---- TSplain ----

TSplain::TSplain(const TPColor& Col, uint16_t tl, uint16_t kind) : TStructurs(KindSplain, Col), tipspl(kind) {
  tipl = tl;
}

// The loops over the node arrays run from 1 to this number, so the cap keeps them within the
// arrays: a countspl of 60 gives 50.
int32_t TSplain::NodeCount() const {
  return std::min<int32_t>(countspl, MaxSplainNodes);
}

std::unique_ptr<TStructurs> TSplain::NewShell() const {
  auto s = std::make_unique<TSplain>(ColorEl, tipl, tipspl);
  s->countspl = countspl;
  s->masx = masx;
  s->masy = masy;
  return s;
}

// When the base refuses the change, the segments stay as they are. Otherwise they are built again
// from the nodes; the old ones must be cleared first, as the builder adds its segments to the
// layer.
bool TSplain::NewTL_Color(int32_t tl, const TPColor& Cl) {
  if (!TElement::NewTL_Color(tl, Cl)) return false;
  Structur->AllClear();
  TStructurScope scope(Structur.get());
  DraftServices2D().BuildSplain(tipl, ColorEl, 1, tolst, masx, masy, NodeCount(), tipspl, false, true);
  return true;
}

void TSplain::Draw() {
  if (TmpNotWidim) return;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    // The segments take the spline's type and colour at each draw, so the spline's own fields
    // decide and values set on a segment are lost.
    e->tipl = tipl;
    e->ColorEl = ColorEl;
  }
  TStructurs::Draw();
}

// Offers the nodes in place of the end points of the many short segments, which the base would
// offer.
void TSplain::DaiPnt(double m) {
  for (int32_t i = 1; i <= NodeCount(); ++i)
    Offer(Pnt{masx[i], masy[i]}, m, 1);
}

// The nodes must move with the segments: NewTL_Color rebuilds the curve from them and would
// otherwise put it back in its old place.
void TSplain::Sdwig(double dx, double dy) {
  TStructurs::Sdwig(dx, dy);
  for (int32_t i = 1; i <= NodeCount(); ++i)
    masx[i] += dx, masy[i] += dy;
}

void TSplain::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  auto* c = static_cast<TSplain*>(AffinCopy(gde, fi, dx, dy, ms, tpov, ris));
  if (!c) return;
  // The nodes are read from the source and written to the copy; both have the same count, which
  // NewShell carried over.
  for (int32_t i = 1; i <= NodeCount(); ++i) {
    Pnt p{masx[i], masy[i]};
    AffinPnt(p, tpov, fi, dx, dy, ms);
    c->masx[i] = p.xp, c->masy[i] = p.yp;
  }
}

void TSplain::Summet(bool gde, const LIN& l, bool ris) {
  auto* t = static_cast<TSplain*>(SummetTo(gde, l, ris));
  if (!t) return;
  for (int32_t i = 1; i <= NodeCount(); ++i) {
    // Each node is read whole before it is written, so this also works without ris, when the
    // target is the spline itself.
    Pnt p{masx[i], masy[i]};
    SummetPnt(p, l);
    t->masx[i] = p.xp, t->masy[i] = p.yp;
  }
}

void TSplain::WriteHead(TOvStreamWrapper& Stream) {
  WriteSplainRec(Stream, *this);
}

// ---- TSpecznak ----

TSpecznak::TSpecznak(const TPColor& Col, int32_t n, const Pnt& p) : TStructurs(KindSpecznak, Col), nomspc(n), Tp(p) {}

std::unique_ptr<TStructurs> TSpecznak::NewShell() const {
  return std::make_unique<TSpecznak>(ColorEl, nomspc, Tp);
}

// Numbers outside the ranges, such as 32 to 34, 40, 48 and 49, keep the members just as the
// transform left them.
bool TSpecznak::RebuiltForScale(int32_t n) {
  return (n >= 1 && n <= 31) || (n >= 35 && n <= 39) || (n >= 41 && n <= 47) || n == 50 || n == 51;
}

bool TSpecznak::NewTL_Color(int32_t tl, const TPColor& Cl) {
  return NewTL_ColorTexts(tl, Cl);
}

void TSpecznak::ReplaceText(TReplaceTextData& Data, bool Replace) {
  if (Data.ReplacedObjects.Contains(roSpecznak)) ReplaceTextWithText(Data, Replace);
}

void TSpecznak::Sdwig(double dx, double dy) {
  TStructurs::Sdwig(dx, dy);
  SdwigPnt(Tp, dx, dy);
}

// Builds the transformed copy unseen, rebuilds it for the current scale where the sign number
// calls for it, and draws it once at the end. Without ris it only shows the rubber band and
// returns null.
TSpecznak* TSpecznak::AffinSign(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  if (!ris) {
    AffinPreview(fi, dx, dy, ms, tpov);
    return nullptr;
  }
  TGprDat& g = Gpr();
  Pnt t = Tp;
  AffinPnt(t, tpov, fi, dx, dy, ms);
  TSpecznak* c = nullptr;
  {
    // Members would otherwise be drawn as they are created, although RebuildSpecznak may replace
    // them straight afterwards. The previous setting is back before the final test of NeRisovat.
    TGprGuard<bool> quiet(g.NeRisovat, true);
    c = static_cast<TSpecznak*>(AffinCopy(gde, fi, dx, dy, ms, tpov, true));
  }
  if (!c) return nullptr;
  // Set before the rebuild, so that the builder is given a sign that already has its new insertion
  // point.
  c->Tp = t;
  if (RebuiltForScale(nomspc)) {
    // RebuildSpecznak leaves TekStructur on the sign's inner layer; the guard takes the caller's
    // list back.
    TGprGuard<TOblBufer*> list(g.TekStructur);
    DimServices2D().RebuildSpecznak(c, g.TekMstb);
  }
  if (!g.NeRisovat) c->Draw();
  return c;
}

void TSpecznak::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) {
  AffinSign(gde, fi, dx, dy, ms, tpov, ris);
}

// Signs numbered below 41 have their members mirrored. The others keep their orientation and are
// shifted by the path of the insertion point: mirrored in the y axis, Tp (10, 5) becomes (-10, 5),
// so with ris the copy is shifted by (-20, 0) without turning or scaling.
void TSpecznak::Summet(bool gde, const LIN& l, bool ris) {
  Pnt t = Tp;
  SummetPnt(t, l);
  TSpecznak* target = nullptr;
  if (nomspc < 41) {
    target = static_cast<TSpecznak*>(SummetTo(gde, l, ris));
    if (target && nomspc >= 20 && nomspc <= 22) target->RebuildTextFrame();
  } else {
    // These signs are only moved to the mirrored insertion point.
    TSpecznak* c = AffinSign(gde, 0, t.xp - Tp.xp, t.yp - Tp.yp, 1, Gpr().NulPnt, ris);
    target = ris ? c : this;
  }
  if (target) target->Tp = t;
}

// Keeps the last line and the last text found ahead of the final four members, drops the texts met
// and those four, and has the framed text built again at the end of the line. With six members, a
// line at 0 and a text at 1, the text goes first, then the four at the end, and the line alone
// remains for the new frame to join.
void TSpecznak::RebuildTextFrame() {
  TOblBufer& inner = *Structur;
  // The members of a copy just built belong to no undo record: deleting
  // them hands nothing to the open one (undo would put them back into a
  // copy it has removed).
  std::optional<TGprGuard<bool>> closed;
  // There may be no undo object, hence the optional. The guard lasts to the end of the method, so
  // it covers the rebuild as well as the deletions.
  if (TOtkat* undo = GetTekOtkat()) closed.emplace(undo->es, false);
  LIN line;
  bool lineMet = false;
  std::string text;
  // The element after a deleted text is stepped over.
  for (int32_t i = 0; i < inner.Count() - 4; ++i) {
    TElement* e = inner.Items(i);
    if (auto* l = dynamic_cast<TLin*>(e)) {
      line = l->Tli;
      lineMet = true;
    } else if (auto* t = dynamic_cast<TText*>(e)) {
      text = t->Tte.txt;
      inner.Delete(i);
    }
  }
  for (int k = 0; k < 4 && inner.Count() > 0; ++k)
    inner.Delete(inner.Count() - 1);
  if (!lineMet) return;
  // SummetTo has already put the outer list back, so without this scope the new frame would be
  // added beside the sign and not inside it.
  TStructurScope scope(&inner);
  // The direction of the line, from its first end to its second, decides to which side the text
  // goes: a line from (0, 0) to (10, -5) gives the anchor (10, -5) and an offset to the right and
  // down.
  DimServices2D().BuildRamkaText(line.pl2(), text, line.xl2 - line.xl1, line.yl2 - line.yl1);
}

void TSpecznak::WriteHead(TOvStreamWrapper& Stream) {
  WriteSpecznakRec(Stream, *this);
}

} // namespace orv
