/*
 * Holds the layers that own the drawing's elements, together with the element base class and the
 * replaceable drawing services. Elements enter a layer by Add, Insert or copying, and leave by
 * Delete, which passes them to RemoveFor to be freed, recorded for undo or redo, or returned to
 * the caller. Each layer keeps a position index in step through IndexAdded, IndexRemoved and
 * IndexReset, and gives elements a link back to their layer and place. Many operations descend
 * into the inner layers of blocks. Global settings from Gpr decide whether changes are drawn and
 * how removed elements are disposed of.
 */
#include "draw2d/Typebuf.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "draw2d/Typebuf.Index.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

void ListIndexError(int64_t index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// ---- seams ----

namespace {
// These pointers do not own their objects: whoever installs a service keeps it alive until it is
// replaced. Null selects the built-in default, and each setter returns the previous pointer so
// that it can be put back.
IDrawServices2D* GDrawServices = nullptr;
IDraftServices2D* GDraftServices = nullptr;
IFastenerServices2D* GFastenerServices = nullptr;
} // namespace

IDrawServices2D& DrawServices2D() {
  static IDrawServices2D defaults;
  return GDrawServices ? *GDrawServices : defaults;
}
IDrawServices2D* SetDrawServices2D(IDrawServices2D* services) {
  return std::exchange(GDrawServices, services);
}
IDraftServices2D& DraftServices2D() {
  static IDraftServices2D defaults;
  return GDraftServices ? *GDraftServices : defaults;
}
IDraftServices2D* SetDraftServices2D(IDraftServices2D* services) {
  return std::exchange(GDraftServices, services);
}
IFastenerServices2D& FastenerServices2D() {
  static IFastenerServices2D defaults;
  return GFastenerServices ? *GFastenerServices : defaults;
}
IFastenerServices2D* SetFastenerServices2D(IFastenerServices2D* services) {
  return std::exchange(GFastenerServices, services);
}

std::function<void()>& ParamPanelRefreshHook() {
  static std::function<void()> hook;
  return hook;
}

void ChangeMstb(bool restart, double scale) {
  if (scale == 0) return;
  TGprDat& g = Gpr();
  // The ratio needs the old scale, so it is taken before TekMstb is overwritten. Going from 1 to 2
  // gives k = 0.5, which halves Xokno and Yokno, and RabZazor becomes 1.
  double k = g.TekMstb / scale;
  g.Xokno *= k;
  g.Yokno *= k;
  g.TekMstb = scale;
  g.RabZazor = 2 / scale;
  if (restart)
    MstbHistory(0);
  else
    SetGranOkna();
}

// ---- the element base ----

namespace {
double CustomLineWidth() {
  TOvParams* p = OvParams();
  return p ? p->Lines().WidthCustom : 0;
}
} // namespace

TElement::TElement() = default;

TElement::TElement(uint8_t n, const TPColor& cl, uint16_t t1, uint16_t t2, uint16_t t3, double r)
    : nom(n), ColorEl(cl), tipl(t1), tipns(t2), tipks(t3) {
  // Only the custom-width type keeps the given width, and it clears both end types. For other
  // types r is ignored and tolst is -1.
  if (t1 == LineTypeCustomWidth) {
    tolst = r;
    tipns = tipks = 0;
  } else {
    tolst = -1;
  }
}

TElement::~TElement() = default;

// A tl of zero or less keeps the line type, and colour 0xFFFFFFFF keeps the colour. The result
// tells whether something was applied, so it can be true even when -1 is passed with the present
// colour.
bool TElement::NewTL_Color(int32_t tl, const TPColor& Cl) {
  if (tl == tipl && Cl.Color == ColorEl.Color && Cl.PoSloy == ColorEl.PoSloy) return false;
  if (tl > 0) {
    tipl = static_cast<uint16_t>(tl);
    tolst = tl == LineTypeCustomWidth ? CustomLineWidth() : -1;
  }
  if (Cl.Color != static_cast<uint32_t>(-1)) ColorEl = Cl;
  return tl > 0 || Cl.Color != static_cast<uint32_t>(-1);
}

// An override creates the object and then calls this to add the shared parts. With p1 still null
// nothing happens, which Wrobl reports as nullptr. The link copied here still names the source's
// layer and position.
void TElement::Copy(std::unique_ptr<TElement>& p1) const {
  if (!p1) return;
  for (const auto& k : MasKromka)
    if (k) p1->MasKromka.push_back(k->Copy());
  p1->TMPAdres = TMPAdres;
  p1->EditEl = EditEl;
  p1->AdresObl = AdresObl;
  p1->adresEl = adresEl;
}

// The lookup goes by stored index, so it finds the right element only while adresEl matches the
// position in the layer.
TElement* TElement::OriginalElem() const {
  if (!AdresObl) throw EListError("List index out of bounds (" + std::to_string(adresEl) + ")");
  return AdresObl->Items(adresEl);
}

TElement* DaiOriginalElem(const TElement* element) {
  return element ? element->OriginalElem() : nullptr;
}

bool IsRamka(const TElement* element) {
  return element && element->nom == KindBlock && element->BlockHeading() == "$$$Ramka";
}

bool IsSborkaBlock(const TElement* element) {
  double v = 0;
  return element && element->nom == KindSborkaM && element->SborkaParam(4, v) && v == 1;
}

// Points are appended to out, which is not cleared, and other kinds add none. An arc gives its
// ends plus those axis points of its circle that lie on it: an upper half circle of radius 10
// about the origin adds (0,10) but not (0,-10).
void CharacteristicPoints(const TElement& e, std::vector<Pnt>& out) {
  Primitiv g;
  e.DaiGeom(g);
  switch (e.nom) {
  case KindLin:
    out.push_back(g.L.pl1());
    out.push_back(g.L.pl2());
    break;
  case KindOkr:
    out.push_back({g.O.XOC - g.O.RO, g.O.YOC});
    out.push_back({g.O.XOC + g.O.RO, g.O.YOC});
    out.push_back({g.O.XOC, g.O.YOC - g.O.RO});
    out.push_back({g.O.XOC, g.O.YOC + g.O.RO});
    break;
  case KindDug: {
    out.push_back(g.D.pl1());
    out.push_back(g.D.pl2());
    double r = std::hypot(g.D.XD1 - g.D.XDC, g.D.YD1 - g.D.YDC);
    const Pnt axes[4] = {
        {g.D.XDC - r, g.D.YDC}, {g.D.XDC + r, g.D.YDC}, {g.D.XDC, g.D.YDC - r}, {g.D.XDC, g.D.YDC + r}};
    for (const Pnt& p : axes)
      if (PntNaDug(p, g.D)) out.push_back(p);
    break;
  }
  default: break;
  }
}

// ---- layers ----

TOblBufer::TOblBufer(uint16_t ns) : Nomsl(ns), Color(Gpr().NovCvetSl) {}

TOblBufer::~TOblBufer() {
  AllClear();
}

TElement* TOblBufer::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return FItems[static_cast<size_t>(i)].get();
}

int32_t TOblBufer::IndexOf(const TElement* e) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == e) return static_cast<int32_t>(i);
  return -1;
}

// Scratch layers leave the link alone, so a copy held there still leads to its source through
// OriginalElem.
void TOblBufer::SetBackLink(TElement* e, int32_t index) {
  if (IsScratch()) return;
  e->AdresObl = this;
  e->adresEl = index;
}

// The layer's attributes are overwritten, but its present elements stay and the copies are added
// behind them.
void TOblBufer::CopyOut(const TOblBufer& OblO) {
  ImjS = OblO.ImjS;
  Nomsl = OblO.Nomsl;
  New = OblO.New;
  Color = OblO.Color;
  SostS = OblO.SostS;
  Dostup = OblO.Dostup;
  ActivSl = OblO.ActivSl;
  WidimSl = OblO.WidimSl;
  AdrStrEl = nullptr;
  for (const auto& e : OblO.FItems)
    Wrobl(e.get());
}

void TOblBufer::CopyObl(const TOblBufer& Obl) {
  size_t total = FItems.size() + Obl.FItems.size();
  if (total > FItems.capacity()) FItems.reserve(total);
  // The count is fixed before the loop, so a layer can be copied onto itself: three elements
  // become six and the loop still ends.
  for (size_t i = 0, n = Obl.FItems.size(); i < n; ++i)
    Wrobl(Obl.FItems[i].get());
}

void TOblBufer::AddList(TOblBufer& AOblBufer, bool Copy) {
  if (Copy) {
    CopyObl(AOblBufer);
    return;
  }
  if (&AOblBufer == this) return;
  // The moved elements are detached from the source, never freed there
  // nor handed to an open undo record: they live on in this layer.
  TGprGuard<bool> keep(Gpr().NeOsvob, true);
  // Walking from the back keeps the remaining indices valid but reverses the order: A, B, C arrive
  // as C, B, A. Frame blocks stay in the source, because Delete returns null for them.
  for (int32_t i = AOblBufer.Count() - 1; i >= 0; --i) {
    std::unique_ptr<TElement> p = AOblBufer.Delete(i);
    if (p) Add(std::move(p));
  }
}

// Appends without calling BeforeInsert and without drawing, so a caller that wants the element on
// screen draws it. The returned pointer stays owned by the layer.
TElement* TOblBufer::Add(std::unique_ptr<TElement> P) {
  TElement* e = P.get();
  if (!e) return nullptr;
  FItems.push_back(std::move(P));
  SetBackLink(e, Count() - 1);
  IndexAdded(e, Count() - 1);
  return e;
}

void TOblBufer::Prepare(TElement* e) {
  if (!Gpr().NeRisovat) e->BeforeInsert();
}

TElement* TOblBufer::Insert(int32_t Index, std::unique_ptr<TElement> P) {
  TElement* e = P.get();
  if (!e) return nullptr;
  Index = std::clamp(Index, 0, Count());
  // The link is set before Prepare so that BeforeInsert already finds the element's layer and
  // index. An index out of range is clamped here, while InsertBlock and WroblInsert throw.
  SetBackLink(e, Index);
  Prepare(e);
  FItems.insert(FItems.begin() + Index, std::move(P));
  IndexAdded(e, Index);
  if (!Gpr().NeRisovat) e->Draw();
  return e;
}

void TOblBufer::InsertBlock(int32_t Index, std::vector<std::unique_ptr<TElement>>& items) {
  if (items.empty()) return;
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  // Preparing runs from last to first, as if the items were inserted one by one at the same Index;
  // the final order is that of the vector. The items must not contain null.
  for (size_t i = items.size(); i-- > 0;) {
    SetBackLink(items[i].get(), Index);
    Prepare(items[i].get());
  }
  // Plain pointers are collected first, because the move empties the owning ones and the elements
  // are still needed for indexing and drawing.
  std::vector<TElement*> drawn;
  drawn.reserve(items.size());
  for (auto& p : items)
    drawn.push_back(p.get());
  FItems.insert(FItems.begin() + Index, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  items.clear();
  for (size_t i = 0; i < drawn.size(); ++i)
    IndexAdded(drawn[i], Index + static_cast<int32_t>(i));
  if (!Gpr().NeRisovat)
    for (size_t i = drawn.size(); i-- > 0;)
      drawn[i]->Draw();
}

TElement* TOblBufer::Wrobl(const TElement* P) {
  std::unique_ptr<TElement> c;
  P->Copy(c);
  return c ? Add(std::move(c)) : nullptr;
}

// Unlike Insert this sets no link, prepares nothing and draws nothing, so the copy keeps the link
// taken from its source.
TElement* TOblBufer::WroblInsert(int32_t Index, const TElement* P) {
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  std::unique_ptr<TElement> c;
  P->Copy(c);
  if (!c) return nullptr;
  TElement* e = c.get();
  FItems.insert(FItems.begin() + Index, std::move(c));
  IndexAdded(e, Index);
  return e;
}

std::unique_ptr<TElement> TOblBufer::Extract(int32_t Index) {
  // Called only for its range check, which throws before anything moves. Extract records no undo
  // and does not hold back frame blocks.
  Items(Index);
  std::unique_ptr<TElement> p = std::move(FItems[static_cast<size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  IndexRemoved(p.get(), Index);
  return p;
}

// Steps 2 and 3 of Delete for element e at index: it is un-highlighted,
// erased, then freed, recorded or detached.
void TOblBufer::RemoveFor(TElement* e, int32_t index, std::unique_ptr<TElement> owned,
                          std::unique_ptr<TElement>& detached) {
  TGprDat& g = Gpr();
  e->Zaswet(false);
  if (!g.NeRisovat) e->Delete();
  // The order of these tests decides ownership. NeOsvob comes first and returns the element to the
  // caller, even from a scratch layer. Next, scratch layers and WydBufer free it. Otherwise an
  // open undo record takes it, then an open redo record, and if neither is open the caller gets
  // it.
  if (g.NeOsvob) {
    detached = std::move(owned);
    return;
  }
  if (IsScratch() || this == g.WydBufer) {
    if (e->nom == KindBlockM) e->AllClear();
    return; // owned goes out of scope: freed
  }
  TOtkat* undo = GetTekOtkat();
  TOtkat* redo = GetTekVozwrat();
  if (undo && undo->es)
    undo->AddElObl(this, index, owned.release());
  else if (redo && redo->es)
    redo->AddElObl(this, index, owned.release());
  else
    detached = std::move(owned);
}

// A null result does not mean failure: the element may have been freed or recorded, be a frame
// block, or the layer may be empty. A bad index throws only when the layer has elements. Ignoring
// a non-null result destroys the element.
std::unique_ptr<TElement> TOblBufer::Delete(int32_t Index) {
  std::unique_ptr<TElement> detached;
  if (FItems.empty()) return detached;
  TElement* e = Items(Index);
  if (IsRamka(e)) return detached;
  std::unique_ptr<TElement> owned = std::move(FItems[static_cast<size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  IndexRemoved(e, Index);
  RemoveFor(e, Index, std::move(owned), detached);
  return detached;
}

// Drops everything, frame blocks included, without drawing or recording undo. Inner layers are
// emptied before the element that holds them goes.
void TOblBufer::AllClear() {
  IndexReset();
  while (!FItems.empty()) {
    if (TOblBufer* inner = FItems.back()->InnerLayer()) inner->AllClear();
    FItems.pop_back();
  }
}

void TOblBufer::AllDelet() {
  TGprDat& g = Gpr();
  {
    TGprGuard<bool> quiet(g.NeRisovat, SostS == 3 ? true : g.NeRisovat);
    // Deleting from the front one by one, in one pass: each element is
    // deleted at the index it has then, behind the frame blocks kept.
    IndexReset();
    std::vector<std::unique_ptr<TElement>> items = std::move(FItems);
    FItems.clear();
    std::vector<std::unique_ptr<TElement>> detachedAll;
    for (size_t i = 0; i < items.size(); ++i) {
      if (IsRamka(items[i].get())) {
        FItems.push_back(std::move(items[i]));
        continue;
      }
      // The elements not yet reached stay behind the ones kept; the index
      // of this one is the count kept so far.
      TElement* e = items[i].get();
      std::unique_ptr<TElement> detached;
      // For the elements a, frame, b this records a at index 0 and b at index 1, since the frame
      // is kept by then. Elements that no record took are collected and freed when the block ends.
      RemoveFor(e, Count(), std::move(items[i]), detached);
      if (detached) detachedAll.push_back(std::move(detached));
    }
  }
  if (g.SpisMarkerov) g.SpisMarkerov->Empty();
}

void TOblBufer::DeleteMebelElems() {
  // Going backwards, a deletion does not shift the elements still to be visited. A block is
  // removed once its inner layer is empty, including one that was empty from the start.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TElement* e = Items(i);
    if (TOblBufer* inner = e->InnerLayer()) {
      inner->DeleteMebelElems();
      if (inner->Count() == 0) Delete(i);
    } else if (IsModelKind(e->nom)) {
      Delete(i);
    }
  }
}

void TOblBufer::SetActiv(bool log) {
  ActivSl = log;
  for (auto& e : FItems) {
    // Elements already in that state are only read: a sheet just read
    // and activated leaves its memory clean.
    if (e->widim != log) e->widim = log;
    if (TOblBufer* inner = e->InnerLayer()) inner->SetActiv(log);
  }
}

void TOblBufer::New_Color(const TPColor& Cl) {
  for (auto& e : FItems) {
    // A block only passes the colour to its contents. Other elements change only if PoSloy is set,
    // and -1 leaves their line type alone.
    if (TOblBufer* inner = e->InnerLayer())
      inner->New_Color(Cl);
    else if (e->ColorEl.PoSloy)
      e->NewTL_Color(-1, Cl);
  }
}

void TOblBufer::Draw() {
  if (Gpr().NeRisovat || FItems.empty()) return;
  for (size_t i = 0; i < FItems.size(); ++i) {
    TElement* e = FItems[i].get();
    // Links are renewed on every drawing pass, also for hidden elements, because inserting and
    // deleting shift positions.
    SetBackLink(e, static_cast<int32_t>(i));
    if (e->TmpNotWidim) continue;
    e->Draw();
  }
}

void TOblBufer::Zaswet(int32_t Index, bool log) {
  if (Index < 0 || Index >= Count()) return;
  TElement* e = FItems[static_cast<size_t>(Index)].get();
  if (IsRamka(e) || NotWork() || !e->widim) return;
  bool old = e->jrk;
  e->Zaswet(log);
  // Redraws only when the highlight really changed, so repeated calls cost no drawing.
  if (e->jrk != old) e->Draw();
}

bool TOblBufer::PustoS() const {
  return FItems.empty() || (FItems.size() == 1 && IsRamka(FItems[0].get()));
}

bool TOblBufer::EsNotWidim() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& e) { return e->TmpNotWidim; });
}

// An empty layer counts as not selected, but one holding only skipped elements gives true. The
// frame block is skipped only in first place.
bool TOblBufer::AllOblSelect() const {
  if (FItems.empty()) return false;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TElement* e = FItems[i].get();
    if (i == 0 && IsRamka(e)) continue;
    if (e->nom == KindOvFurniture || e->nom == KindOvLight) continue;
    if (!e->jrk) return false;
  }
  return true;
}

bool TOblBufer::IsDrawing() const {
  for (const auto& p : FItems) {
    const TElement* e = p.get();
    switch (e->nom) {
    case 20:
    case 22:
    case 23:
    case 30:
    case 31:
    case 35: continue;
    default: break;
    }
    if (const TOblBufer* inner = e->InnerLayer()) {
      if (inner->IsDrawing()) return true;
      continue;
    }
    if (e->TmpNotWidim) continue;
    if (e->nom == KindLin && e->tipl == 0) continue;
    return true;
  }
  return false;
}

bool TOblBufer::IsModel() const {
  return CountElemsTip(CountElems(), TKindSet{20, 30, 35}) > 0;
}

TCountElems TOblBufer::CountElems() const {
  TCountElems c;
  ClearCountElems(c);
  GetCountElems(c);
  return c;
}

// Adds to counts without clearing them, so the recursion can share one total. A hidden block is
// not counted itself, but its visible contents are.
void TOblBufer::GetCountElems(TCountElems& counts) const {
  for (const auto& e : FItems) {
    if (!e->TmpNotWidim && e->nom >= TCountElems::Low && e->nom <= TCountElems::High) counts[e->nom] += 1;
    if (const TOblBufer* inner = e->InnerLayer()) inner->GetCountElems(counts);
  }
}

void TOblBufer::dai_lod(int32_t Index, Primitiv& lod) const {
  // An empty layer sets only npr and ignores Index; otherwise a bad index throws. For kinds other
  // than the four with geometry, lod keeps the geometry it had.
  if (FItems.empty()) {
    lod.npr = 0;
    return;
  }
  const TElement* e = Items(Index);
  lod.npr = e->nom;
  if (e->nom == KindLin || e->nom == KindOkr || e->nom == KindDug || e->nom == KindText) e->DaiGeom(lod);
  lod.tl = e->tipl;
  lod.tns = e->tipns;
  lod.tks = e->tipks;
  lod.Width = e->tolst;
  lod.jrk_swet = e->jrk;
  lod.ColorPr = e->ColorEl;
  lod.Paz = e->Paz;
  lod.inkont = e->inkont;
}

void TOblBufer::ReplaceText(TReplaceTextData& Data, bool Replace) {
  for (auto& e : FItems)
    e->ReplaceText(Data, Replace);
}

void TOblBufer::GabaritM(Pnt& p1, Pnt& p2) const {
  // The box starts inside out so that the first point sets both corners. Elements with coinciding
  // corners are left out, and if nothing remains both results are zero points. Boxes (0,0)-(10,5)
  // and (-2,3)-(4,8) give (-2,0)-(10,8).
  Pnt lo{1e11, 1e11}, hi{-1e11, -1e11};
  bool any = false;
  for (const auto& e : FItems) {
    if (e->tipl == LineTypeAuxiliary || e->TmpNotWidim) continue;
    Pnt a, b;
    e->Gabarit(a, b);
    if (a.Equals(b)) continue;
    GabaritPnt(a, lo, hi);
    GabaritPnt(b, lo, hi);
    any = true;
  }
  if (any) {
    p1 = lo;
    p2 = hi;
  } else {
    p1 = p2 = Pnt{};
  }
}

void TOblBufer::Gabarit(Pnt& p1, Pnt& p2) const {
  GabaritM(p1, p2);
  double m = Gpr().TekMstb;
  p1 = p1 * m;
  p2 = p2 * m;
}

namespace {
bool MainLine(const TElement& e) {
  return IsPrimitiveCurve(e.nom) && (e.tipl == 1 || e.tipl == LineTypeCustomWidth) && !e.TmpNotWidim;
}

void WidenMainLines(const TOblBufer& layer, Pnt& lo, Pnt& hi) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    // A block's own hidden flag is not looked at here, whereas FeedPoints skips a hidden block
    // with all its contents.
    if (HasInnerElements(e->nom)) {
      if (const TOblBufer* inner = e->InnerLayer()) WidenMainLines(*inner, lo, hi);
      continue;
    }
    if (!MainLine(*e)) continue;
    Pnt a, b;
    e->Gabarit(a, b);
    GabaritPnt(a, lo, hi);
    GabaritPnt(b, lo, hi);
  }
}

// The characteristic points of the elements (descending into kinds 13, 15
// and 16); onlyMain: only segments, circles and arcs of line type 1 or 8.
void FeedPoints(const TOblBufer& layer, bool onlyMain, const std::function<void(const Pnt&)>& feed) {
  std::vector<Pnt> pts;
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    if (e->TmpNotWidim) continue;
    if (HasInnerElements(e->nom)) {
      if (const TOblBufer* inner = e->InnerLayer()) FeedPoints(*inner, onlyMain, feed);
      continue;
    }
    if (!IsPrimitiveCurve(e->nom) || (onlyMain && !MainLine(*e))) continue;
    pts.clear();
    CharacteristicPoints(*e, pts);
    for (const Pnt& p : pts)
      feed(p);
  }
}
} // namespace

// When no main line exists the corners stay at 1e11 and -1e11, so p1 beyond p2 means nothing was
// found; GabaritM returns zeros instead.
void TOblBufer::GabaritG(Pnt& p1, Pnt& p2) const {
  p1 = {1e11, 1e11};
  p2 = {-1e11, -1e11};
  WidenMainLines(*this, p1, p2);
}

void TOblBufer::MinMaxPnt(Pnt& px1, Pnt& px2, Pnt& py1, Pnt& py2) const {
  px1 = {1e11, 1e11};
  px2 = {-1e11, -1e11};
  py1 = {1e11, 1e11};
  py2 = {-1e11, -1e11};
  FeedPoints(*this, false, [&](const Pnt& p) { KrajPnt(p, px1, px2, py1, py2); });
}

void TOblBufer::GetPntXY(const Pnt& P, Pnt& pnew, bool pox) const {
  pnew = P;
  double best = 1e11;
  FeedPoints(*this, true, [&](const Pnt& p) {
    double d;
    if (pox) {
      // Coordinates are compared exactly, without tolerance. With pox, P (5,0) and points (5,3),
      // (5,-2), (4,0), the result is (5,-2). The first of equally near points wins, and without a
      // match pnew stays P.
      if (p.xp != P.xp) return;
      d = std::fabs(p.yp - P.yp);
    } else {
      if (p.yp != P.yp) return;
      d = std::fabs(p.xp - P.xp);
    }
    if (d < best) {
      best = d;
      pnew = p;
    }
  });
}

void TOblBufer::MoveElements(double OffsetX, double OffsetY, bool WithMstb) {
  // Elements lie in units divided by the scale, so at scale 2 an offset of 10 moves them by 5.
  if (WithMstb) {
    OffsetX /= Gpr().TekMstb;
    OffsetY /= Gpr().TekMstb;
  }
  for (auto& e : FItems)
    e->Sdwig(OffsetX, OffsetY);
}

void TOblBufer::MoveElements(const Pnt& P, bool WithMstb) {
  MoveElements(P.xp, P.yp, WithMstb);
}

void TOblBufer::SoberiPnt(double m) {
  for (auto& e : FItems)
    if (!e->TmpNotWidim && e->widim) e->DaiPnt(m);
}

// ---- the scratch layers and lists of the process ----

void InitTypebuf() {
  static std::unique_ptr<TOblBufer> wyd;
  static std::unique_ptr<TOblPrimitiv> najd;
  static std::unique_ptr<TShapeList> markers;
  // The three objects are created on the first call and kept for the life of the process. Later
  // calls only empty them, so the plain pointers stored in Gpr stay valid.
  if (!wyd) {
    wyd = std::make_unique<TOblBufer>(ScratchLayerNumber);
    najd = std::make_unique<TOblPrimitiv>(1);
    markers = std::make_unique<TShapeList>();
  }
  wyd->AllClear();
  najd->AllClear();
  markers->Empty();
  markers->lod = Primitiv{};
  TGprDat& g = Gpr();
  g.WydBufer = wyd.get();
  g.SpisNajd = najd.get();
  g.SpisMarkerov = markers.get();
}

} // namespace orv
