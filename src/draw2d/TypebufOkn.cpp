/*
 * Keeps a drawing as a document that owns views, which in turn own layers, and ties the active one
 * to the global state behind Gpr(). TekOkn, TekWid and TablSloev hold plain pointers into these
 * owned objects, so code that replaces or frees views and layers has to reset them. SetTekwid is
 * the hub: it rebuilds the layer table, picks the current layer, loads the view's scale and origin
 * and repaints. Construction, activation, copying, swapping and clearing a document all end in it
 * when the document is current. Measuring and painting switch the global scale to that of each
 * view in turn.
 */
#include "draw2d/TypebufOkn.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "draw2d/Screen2D.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"

namespace orv {

// The function-local static is built on first use, so another unit may register its factory during
// its own static initialisation. The reference lets the caller assign to it.
std::function<std::unique_ptr<TListStampSlot>()>& ListStampFactory() {
  static std::function<std::unique_ptr<TListStampSlot>()> factory;
  return factory;
}

namespace {
// Falls back to the do-nothing list both when no factory is registered and when the factory
// returns null, so a new document starts with a list in either case.
std::unique_ptr<TListStampSlot> NewListStamp() {
  auto& f = ListStampFactory();
  std::unique_ptr<TListStampSlot> l = f ? f() : nullptr;
  return l ? std::move(l) : std::make_unique<TListStampSlot>();
}

std::string LayerWord() {
  return TranslateStr("Слой");
}
} // namespace

// ---- views ----

TOblWid::TOblWid(const std::string& imj, double ms) : ImjW(imj), MstbW(ms) {
  auto l0 = std::make_unique<TOblBufer>(0);
  l0->ImjS = "0";
  l0->SostS = 2;
  l0->Color = Gpr().TablColor[0].Color;
  FItems.push_back(std::move(l0));
  auto l1 = std::make_unique<TOblBufer>(1);
  l1->ImjS = LayerWord() + "1";
  l1->SostS = 1;
  l1->Color = Gpr().NovCvetSl;
  FItems.push_back(std::move(l1));
}

// TablSloev holds plain pointers to this view's layers, so it is emptied together with TekWid when
// the view is the current one.
TOblWid::~TOblWid() {
  AllClear();
  TGprDat& g = Gpr();
  if (g.TekWid == this) {
    g.TablSloev.Fill(nullptr);
    g.TekWid = nullptr;
  }
}

TOblBufer* TOblWid::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return FItems[static_cast<size_t>(i)].get();
}

// Replaces all layers, including the two the constructor made, with copies under the same Nomsl.
// The state is not taken over: a current or hidden source (SostW 1 or 3) still gives a copy with
// SostW 2, and the caller selects the current view afterwards.
void TOblWid::CopyOut(const TOblWid& OldW) {
  AllClear();
  ImjW = OldW.ImjW;
  MstbW = OldW.MstbW;
  XskW = OldW.XskW;
  YskW = OldW.YskW;
  New = OldW.New;
  SostW = 2;
  WidimV = true;
  for (const auto& l : OldW.FItems) {
    auto n = std::make_unique<TOblBufer>(l->Nomsl);
    n->CopyOut(*l);
    FItems.push_back(std::move(n));
  }
}

// Only stores the values, and an empty k keeps the old name. The global scale and origin follow
// when SetTekwid next reads them from the view.
void TOblWid::SetParamWid(double M, double X, double Y, const std::string& k, uint8_t sw) {
  MstbW = M;
  XskW = X;
  YskW = Y;
  if (!k.empty()) ImjW = k;
  SostW = sw;
}

// The new layer's index is the count before insertion. The range is tested before anything is
// moved, so a refused layer leaves the list and the table unchanged; 255 is the last index
// accepted for the table.
TOblBufer* TOblWid::Append(std::unique_ptr<TOblBufer> layer, bool intoTable) {
  int32_t index = Count();
  if (intoTable && index > 255) throw ERangeError();
  TOblBufer* l = layer.get();
  FItems.push_back(std::move(layer));
  if (intoTable) Gpr().TablSloev[index] = l;
  return l;
}

TOblBufer* TOblWid::AddS(int32_t ns, const std::string& s, bool AActive) {
  auto l = std::make_unique<TOblBufer>(static_cast<uint16_t>(Count()));
  l->Color = 0;
  l->ImjS = s.empty() ? LayerWord() + std::to_string(ns) : s;
  l->Dostup = AActive;
  return Append(std::move(l), true);
}

// ns serves both as the number in the default name and as TekSloy, so it must equal the layer
// count before the call: with layers 0 and 1 present, pass 2. Older layers keep their SostS, but
// TekBufer and SetTekwid both settle on the highest layer with SostS 1, which is the new one.
TOblBufer* TOblWid::AddActiveLayer(int32_t ns, const std::string& s) {
  TOblBufer* l = AddS(ns, s, true);
  l->SostS = 1;
  Gpr().TekSloy = static_cast<uint16_t>(ns);
  return l;
}

// Unlike AddS it leaves TablSloev alone, so it can extend a view that is not current, and its
// default name is the bare number without the word.
TOblBufer* TOblWid::AddNS(int32_t ns, const std::string& s) {
  auto l = std::make_unique<TOblBufer>(static_cast<uint16_t>(Count()));
  l->Color = 0;
  l->ImjS = s.empty() ? std::to_string(ns) : s;
  return Append(std::move(l), false);
}

// Items raises the list error for a bad index before anything is erased. Later layers move down by
// one, so indices held by callers shift and the table is written again from the start.
void TOblWid::DelS(int32_t ns) {
  Items(ns)->AllClear();
  FItems.erase(FItems.begin() + ns);
  TGprDat& g = Gpr();
  for (int32_t i = 0; i < Count(); ++i)
    g.TablSloev[i] = FItems[static_cast<size_t>(i)].get();
  // The entry of the layer gone would point at freed memory.
  if (Count() <= 255) g.TablSloev[Count()] = nullptr;
}

void TOblWid::AllClear() {
  for (auto& l : FItems)
    l->AllClear();
  FItems.clear();
}

// Empties every layer but keeps the objects of layers 0 and 1, the pair that the constructor sets
// up and that SetTekwid relies on. Further layers are freed.
void TOblWid::ClrOblW() {
  for (auto& l : FItems)
    l->AllClear();
  if (FItems.size() > 2) FItems.erase(FItems.begin() + 2, FItems.end());
}

// Construction lines on layer 0 do not count as content, and a null view counts as empty.
bool TOblWid::PustoW(const TOblWid* view) {
  if (!view) return true;
  for (int32_t i = 1; i < view->Count(); ++i)
    if (!view->Items(i)->PustoS()) return false;
  return true;
}

void TOblWid::ReplaceText(TReplaceTextData& Data, bool Replace) {
  for (int32_t i = 1; i < Count(); ++i)
    Items(i)->ReplaceText(Data, Replace);
}

// P is in document units while elements are stored in view units, hence the division: a shift of
// 100 in a view with MstbW 2 moves its elements by 50. Layer 0 stays in place.
void TOblWid::MoveElements(const Pnt& P) {
  for (int32_t i = 1; i < Count(); ++i)
    Items(i)->MoveElements(P.xp / MstbW, P.yp / MstbW, false);
}

void TOblWid::GetCountElems(TCountElems& counts) const {
  for (const auto& l : FItems)
    l->GetCountElems(counts);
}

// The comparison is exact, and with duplicate names the lowest index wins. Layer 0 is never found
// by its name.
int32_t TOblWid::FindLayer(const std::string& LayerName) const {
  for (int32_t i = 1; i < Count(); ++i)
    if (Items(i)->ImjS == LayerName) return i;
  return -1;
}

TOblBufer* TOblWid::FindLayerObj(const std::string& ALayerName) const {
  int32_t i = FindLayer(ALayerName);
  return i < 0 ? nullptr : Items(i);
}

// ---- documents ----

TOblOkn::TOblOkn(const std::string& Name, double Mstb) {
  TGprDat& g = Gpr();
  // The panel counter is global, so the outgoing document must store it before TekOkn changes
  // hands.
  if (g.TekOkn) g.TekOkn->SaveParamOkn();
  SaveNameIzdelie = Name;
  ListStampOkn = NewListStamp();
  AddWid(1);
  AddWid(Mstb);
  Vtekwid = 1;
  g.TekOkn = this;
  SetTekwid(1);
}

// The views go first; if one of them is current, its own destructor already resets TekWid and the
// table. The undo and redo records are cleared while both lists still exist, and TekOkn is
// released only if it is this document.
TOblOkn::~TOblOkn() {
  for (auto& v : FItems)
    v->AllClear();
  FItems.clear();
  if (ListStampOkn) ListStampOkn->Clear();
  ListStampOkn.reset();
  OblOtkat.ClearO(&OblVozwrat, true);
  TGprDat& g = Gpr();
  if (g.TekOkn == this) {
    g.TekWid = nullptr;
    g.TablSloev.Fill(nullptr);
    g.TekOkn = nullptr;
  }
}

TOblWid* TOblOkn::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return FItems[static_cast<size_t>(i)].get();
}

// Undo and redo lists are not copied, and the editing mode flags start cleared. Dropping the old
// views empties TablSloev and TekWid if one of them was current, so the caller must follow with
// SetTekwid, as CreateCopy does.
void TOblOkn::Assign(const TOblOkn& Source) {
  if (&Source == this) return;
  SaveNameIzdelie = Source.SaveNameIzdelie;
  SaveNameZakaz = Source.SaveNameZakaz;
  SaveKodIsdelie = Source.SaveKodIsdelie;
  CountPaket = Source.CountPaket;
  GabX = Source.GabX;
  GabY = Source.GabY;
  GabZ = Source.GabZ;
  GabS = Source.GabS;
  NomPa = Source.NomPa;
  EditP = GnutP = NakatP = PazP = PazKP = OtTorecP = PoTr = false;
  EsRamka = Source.EsRamka;
  ModelPlan = false;
  Oldkf = oldxo = oldyo = 0;
  if (ListStampOkn && Source.ListStampOkn) ListStampOkn->CopyFrom(*Source.ListStampOkn);
  Vtekwid = 1;
  FItems.clear();
  for (const auto& v : Source.FItems) {
    auto n = std::make_unique<TOblWid>("", 1);
    n->CopyOut(*v);
    FItems.push_back(std::move(n));
  }
}

std::unique_ptr<TOblOkn> TOblOkn::CreateCopy() const {
  auto c = std::make_unique<TOblOkn>("", 1);
  c->Assign(*this);
  // The views the constructor made current are gone: the copied view 1
  // takes their place.
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  c->SetTekwid(1);
  return c;
}

// Both documents lose their undo and redo records first, because those refer to elements that are
// about to change owner.
void TOblOkn::SwapContent(TOblOkn& Source) {
  if (&Source == this) return;
  OblOtkat.ClearO(&OblVozwrat, true);
  Source.OblOtkat.ClearO(&Source.OblVozwrat, true);
  std::swap(SaveNameIzdelie, Source.SaveNameIzdelie);
  std::swap(SaveNameZakaz, Source.SaveNameZakaz);
  std::swap(SaveKodIsdelie, Source.SaveKodIsdelie);
  std::swap(CountPaket, Source.CountPaket);
  std::swap(GabX, Source.GabX);
  std::swap(GabY, Source.GabY);
  std::swap(GabZ, Source.GabZ);
  std::swap(GabS, Source.GabS);
  std::swap(NomPa, Source.NomPa);
  std::swap(EsRamka, Source.EsRamka);
  std::swap(ModelPlan, Source.ModelPlan);
  std::swap(ListStampOkn, Source.ListStampOkn);
  std::swap(Vtekwid, Source.Vtekwid);
  std::swap(FItems, Source.FItems);
  // The swap moves the view objects themselves, so TekWid and TablSloev now point into the other
  // document. The one that is TekOkn selects its view again to correct that.
  for (TOblOkn* o : {this, &Source})
    if (Gpr().TekOkn == o && o->Vtekwid < o->Count()) o->SetTekwid(o->Vtekwid);
}

// Keeps views 0 and 1 and frees the rest. Freeing the current view sets TekWid to null, and freed
// layers may still stand in the table, so the current document selects view 1 again at the end.
void TOblOkn::AllClear() {
  while (FItems.size() > 2)
    FItems.pop_back();
  for (auto& v : FItems)
    v->ClrOblW();
  Vtekwid = 1;
  if (Gpr().TekOkn == this) SetTekwid(1);
}

TOblWid* TOblOkn::AddWid(double mm) {
  auto v = std::make_unique<TOblWid>(TranslateStr("Вид") + std::to_string(Count()), mm);
  TOblWid* p = v.get();
  FItems.push_back(std::move(v));
  return p;
}

// Searches from the top, so with several layers marked current the highest one wins. Without a
// mark the answer is layer 1, which must exist.
TOblBufer* TOblOkn::TekBufer() const {
  TOblWid* v = TekView();
  for (int32_t i = v->Count() - 1; i >= 1; --i)
    if (v->Items(i)->SostS == 1) return v->Items(i);
  return v->Items(1);
}

TOblBufer* TOblOkn::GetBufer(int32_t n) const {
  // Tested first because TekView would raise an error for a view index outside the list, while
  // this method promises null.
  if (Vtekwid >= Count()) return nullptr;
  TOblWid* v = TekView();
  return n >= 0 && n < v->Count() ? v->Items(n) : nullptr;
}

int32_t TOblOkn::FindView(const std::string& ViewName) const {
  for (int32_t i = 1; i < Count(); ++i)
    if (Items(i)->ImjW == ViewName) return i;
  return -1;
}

// Makes view w current and repaints, except for the base view 0, where only the state changes. The
// view needs a layer 1 if none of its layers is marked current, since that one is then marked.
void TOblOkn::SetTekwid(uint16_t w) {
  TGprDat& g = Gpr();
  // The lookup comes before any assignment, so a bad index raises the error with the old view
  // still fully current.
  TOblWid* view = Items(w);
  Vtekwid = w;
  g.TekWid = view;
  view->SostW = 1;
  g.TekSloy = 0;
  // At most one view stays marked current. Hidden views (SostW 3) keep their state.
  for (auto& v : FItems)
    if (v.get() != view && v->SostW == 1) v->SostW = 2;

  bool current = false;
  for (int32_t i = 0; i < view->Count(); ++i) {
    g.TablSloev[i] = view->Items(i);
    if (view->Items(i)->SostS == 1) {
      g.TekSloy = static_cast<uint16_t>(i);
      current = true;
    }
  }
  // Entries behind the view's layers would point at layers of another view.
  for (int32_t i = view->Count(); i <= 255; ++i)
    g.TablSloev[i] = nullptr;
  if (!current) {
    g.TekSloy = 1;
    view->Items(1)->SostS = 1;
  }

  TOblBufer* cur = g.TablSloev[g.TekSloy];
  // While the temporary layer is current, the highlight buffer takes its colour from the last
  // marked layer before the view's final one, or from layer 1 if there is none. With layers 2 and
  // 4 marked and 4 the final one, layer 2 gives the colour.
  if (cur && cur->ImjS == "$$$TMPSLOY") {
    uint16_t tmp = g.TekSloy;
    uint16_t t = 1;
    for (int32_t i = 0; i < view->Count() - 1; ++i)
      if (view->Items(i)->SostS == 1) t = static_cast<uint16_t>(i);
    if (g.WydBufer && t < view->Count()) g.WydBufer->Color = view->Items(t)->Color;
    g.TekSloy = tmp;
  } else if (g.WydBufer && cur) {
    g.WydBufer->Color = cur->Color;
  }

  g.Xsk = view->XskW;
  g.Ysk = view->YskW;
  ChangeMstb(true, view->MstbW);
  if (AdrParamCanvas) AdrParamCanvas->SaveParamCanvas();
  if (auto& hook = ParamPanelRefreshHook()) hook();

  if (w == 0) return;
  DrawServices2D().DrawBackgroundAndGrid();
  for (int32_t i = 1; i < Count(); ++i) {
    TOblWid* v = Items(i);
    for (int32_t k = 0; k < v->Count(); ++k)
      if (v->Items(k)->Count() > 0) v->Items(k)->SetActiv(i == w);
    if (i != w && v->SostW != 3) Draw(i);
  }
  // The base view and then the chosen view come last, so the chosen one lies on top and its scale
  // is the last one set.
  Draw(0);
  Draw(w);
  if (!g.NeRisovat) DrawServices2D().DrawLskMarker(g.Xsk, g.Ysk);
}

void TOblOkn::Activate() {
  TGprDat& g = Gpr();
  if (g.TekOkn) g.TekOkn->SaveParamOkn();
  g.TekOkn = this;
  LoadParamOkn();
  {
    // Drawing is suppressed while SetTekwid runs, so the document is painted once by DrawAll below
    // and not twice.
    TGprGuard<bool> quiet(g.NeRisovat, true);
    SetTekwid(Vtekwid);
  }
  if (!g.NeRisovat) DrawAll(true);
}

void TOblOkn::Draw(int32_t n) {
  TGprDat& g = Gpr();
  if (g.NeRisovat) return;
  TOblWid* v = Items(n);
  if (v->SostW == 3) return;
  ChangeMstb(false, v->MstbW);
  if (v->WidimV) v->Items(0)->Draw();
  bool isCurrent = n == Vtekwid;
  TOblBufer* held = nullptr;
  // The active current layer of the current view is held back and painted last, so that its
  // elements end up above the others. If none is held, layer 1 takes that place.
  for (int32_t i = 1; i < v->Count(); ++i) {
    TOblBufer* l = v->Items(i);
    if (isCurrent && l->SostS == 1 && l->ActivSl) {
      held = l;
      continue;
    }
    if (!l->NotWork()) {
      if (!v->WidimV) {
        l->SetActiv(true);
        l->Draw();
        l->SetActiv(isCurrent);
      } else {
        l->Draw();
      }
    } else if (i == 1 && l->Count() > 0 && IsRamka(l->First())) {
      l->First()->Draw();
    }
  }
  if (isCurrent) (held ? held : v->Items(1))->Draw();
}

void TOblOkn::DrawAll(bool ShowLsk) {
  TGprDat& g = Gpr();
  // Draw sets the scale of each view it paints, so the scale in force before is put back at the
  // end, ahead of the origin marker.
  double saved = g.TekMstb;
  DrawServices2D().DrawBackgroundAndGrid();
  for (int32_t i = 1; i < Count(); ++i)
    Draw(i);
  Draw(0);
  ChangeMstb(false, saved);
  if (ShowLsk && !g.NeRisovat) DrawServices2D().DrawLskMarker(g.Xsk, g.Ysk);
}

void TOblOkn::Draw_NotVsp(bool esv) {
  auto one = [&](int32_t i) {
    TOblWid* v = Items(i);
    if (v->SostW == 3) return;
    if (esv) {
      Draw(i);
      return;
    }
    // Clearing WidimV makes Draw leave out layer 0 and switch each working layer to active before
    // painting it.
    v->WidimV = false;
    Draw(i);
    v->WidimV = true;
  };
  for (int32_t i = 0; i < Count(); ++i)
    if (i != Vtekwid) one(i);
  one(Vtekwid);
}

void TOblOkn::SetNewMstb(double Value) {
  TekView()->MstbW = Value;
  ChangeMstb(true, Value);
  if (AdrParamCanvas) AdrParamCanvas->SaveParamCanvas();
}

void TOblOkn::SetNewLsk() {
  TekView()->XskW = Gpr().Xsk;
  TekView()->YskW = Gpr().Ysk;
}

// Layers are measured at their own view's scale, and the guard restores the global scale on
// return. When es comes back false, p1 and p2 are untouched, so callers must test es first.
void TOblOkn::Gabarit(bool& es, Pnt& p1, Pnt& p2) const {
  TGprDat& g = Gpr();
  TGprGuard<double> scale(g.TekMstb);
  es = false;
  // The corners start inverted and far out, so the first point measured replaces both.
  Pnt lo{1e11, 1e11}, hi{-1e11, -1e11};
  for (const auto& v : FItems) {
    if (v->SostW == 3) continue;
    g.TekMstb = v->MstbW;
    for (int32_t i = 1; i < v->Count(); ++i) {
      TOblBufer* l = v->Items(i);
      if (l->NotWork()) continue;
      Pnt a, b;
      l->Gabarit(a, b);
      // A box with equal corners has no extent and is ignored, as it would otherwise pull the
      // result towards that point.
      if (a.Equals(b)) continue;
      es = true;
      GabaritPnt(a, lo, hi);
      GabaritPnt(b, lo, hi);
    }
  }
  if (es) {
    p1 = lo;
    p2 = hi;
  }
}

// Centres the drawing by sharing the spare room between both sides. If the box runs from 100 to
// 300, the window is 800 wide, k is 2 and TekMstb is 1, then 400 units are visible, 200 are spare,
// and Xokno is 100 - 100 = 0.
bool TOblOkn::FitToBox() {
  bool es = false;
  Pnt p1, p2;
  Gabarit(es, p1, p2);
  if (!es) return false;
  TGprDat& g = Gpr();
  double w = p2.xp - p1.xp, h = p2.yp - p1.yp;
  double k = CalcFitScale(w, h);
  g.Xokno = (p1.xp - (g.RazmOkna.Width / k - w) / 2) / g.TekMstb;
  g.Yokno = (p1.yp - (g.RazmOkna.Height / k - h) / 2) / g.TekMstb;
  g.KFokno = k;
  return true;
}

void TOblOkn::MstbPoGabarit() {
  if (!FitToBox()) return;
  // Entry 0 restarts the view history, so stepping back cannot return to a window from before the
  // fit.
  MstbHistory(0);
  if (AdrParamCanvas) AdrParamCanvas->SaveParamCanvas();
}

void TOblOkn::DrawPoGabarit() {
  FitToBox();
  DrawAll(false);
}

void TOblOkn::MoveAllToNilPoint() {
  bool es = false;
  Pnt p1, p2;
  Gabarit(es, p1, p2);
  if (!es) return;
  for (int32_t i = 1; i < Count(); ++i)
    Items(i)->MoveElements({-p1.xp, -p1.yp});
}

void TOblOkn::MoveElements(const Pnt& P, bool WithMstb) {
  for (auto& v : FItems) {
    if (v->SostW == 3) continue;
    for (int32_t i = 0; i < v->Count(); ++i)
      if (v->Items(i)->Count() > 0) v->Items(i)->MoveElements(P, WithMstb);
  }
}

void TOblOkn::SaveParamOkn() {
  NomPa = Gpr().SchetPanelej;
}

TCountElems TOblOkn::CountElems() const {
  TCountElems c;
  ClearCountElems(c);
  for (const auto& v : FItems)
    v->GetCountElems(c);
  return c;
}

bool TOblOkn::IsDrawing() const {
  for (const auto& v : FItems) {
    if (v->SostW == 3) continue;
    for (int32_t i = 0; i < v->Count(); ++i)
      if (v->Items(i)->Count() > 0 && v->Items(i)->IsDrawing()) return true;
  }
  return false;
}

bool TOblOkn::IsModel() const {
  for (const auto& v : FItems) {
    if (v->SostW == 3) continue;
    for (int32_t i = 0; i < v->Count(); ++i)
      if (v->Items(i)->Count() > 0 && v->Items(i)->IsModel()) return true;
  }
  return false;
}

bool TOblOkn::Pusto() const {
  for (const auto& v : FItems)
    for (int32_t i = 0; i < v->Count(); ++i)
      if (!v->Items(i)->PustoS()) return false;
  return true;
}

// Asks the global current view, not this document's Vtekwid. Inaccessible layers are passed over,
// so they do not prevent a true answer.
bool TOblOkn::AllOblSelect() const {
  TOblWid* v = Gpr().TekWid;
  if (!v) return false;
  for (int32_t i = 0; i < v->Count(); ++i) {
    TOblBufer* l = v->Items(i);
    if (l->Dostup && !l->AllOblSelect()) return false;
  }
  return true;
}

void TOblOkn::DeleteMebelElems() {
  for (auto& v : FItems) {
    if (v->SostW == 3) continue;
    for (int32_t i = 0; i < v->Count(); ++i)
      if (v->Items(i)->Count() > 0) v->Items(i)->DeleteMebelElems();
  }
}

namespace {
bool Descends(const TElement& e) {
  return e.nom == KindBlock || e.nom == KindSborkaM;
}

// Blocks and assemblies hold their elements in an inner layer, which may be null, so the flag is
// passed down through every nesting level.
void SetEdit(TOblBufer& layer, bool es) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    e->EditEl = es;
    if (Descends(*e))
      if (TOblBufer* inner = e->InnerLayer()) SetEdit(*inner, es);
  }
}

bool AnyEdit(const TOblBufer& layer) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    const TElement* e = layer.Items(i);
    if (e->EditEl) return true;
    if (Descends(*e))
      if (const TOblBufer* inner = e->InnerLayer())
        if (AnyEdit(*inner)) return true;
  }
  return false;
}
} // namespace

void TOblOkn::SetEditOkn(bool es) {
  for (auto& v : FItems)
    for (int32_t i = 0; i < v->Count(); ++i)
      SetEdit(*v->Items(i), es);
  // For elements held by undo records the flag reads the other way round: true is the neutral
  // value whatever es is, and GetEditOkn takes false as a sign of an edit.
  for (int32_t r = 0; r < OblOtkat.Count(); ++r)
    for (TElOblOtkat& en : OblOtkat.Items(r).OblOtkat)
      if (en.Elem) en.Elem->EditEl = true;
}

bool TOblOkn::GetEditOkn() const {
  for (const auto& v : FItems)
    for (int32_t i = 0; i < v->Count(); ++i)
      if (AnyEdit(*v->Items(i))) return true;
  for (int32_t r = 0; r < OblOtkat.Count(); ++r)
    for (const TElOblOtkat& en : OblOtkat.Items(r).OblOtkat)
      if (en.Elem && !en.Elem->EditEl) return true;
  return false;
}

void TOblOkn::ReplaceText(TReplaceTextData& Data, bool Replace) {
  for (auto& v : FItems)
    v->ReplaceText(Data, Replace);
}

// ---- the current document ----

std::unique_ptr<TOblOkn> NewOknObl() {
  auto okn = std::make_unique<TOblOkn>("", 1);
  okn->OblOtkat.es = false;
  okn->OblVozwrat.es = false;
  return okn;
}

TOtkat* GetTekOtkat() {
  TOblOkn* o = Gpr().TekOkn;
  return o ? &o->OblOtkat : nullptr;
}

TOtkat* GetTekVozwrat() {
  TOblOkn* o = Gpr().TekOkn;
  return o ? &o->OblVozwrat : nullptr;
}

// No document counts as empty, but a layer index the current view does not have answers false.
bool IsBuferPusto(int16_t n) {
  TOblOkn* o = Gpr().TekOkn;
  if (!o) return true;
  TOblBufer* l = o->GetBufer(n);
  return l && l->PustoS();
}

bool GetTekModelPlan() {
  TOblOkn* o = Gpr().TekOkn;
  return o && o->ModelPlan;
}

// Entries run from 1 to 10. A push at entry 10 overwrites it instead of moving on, and a step back
// stops at entry 1: from entry 3, -1 applies entry 2. Later entries stay stored until a push
// writes over them.
void MstbHistory(int32_t a) {
  TGprDat& g = Gpr();
  tip_okno cur{g.KFokno, g.Xokno, g.Yokno};
  if (a == 0) {
    g.mas_okno[1] = cur;
    g.nom_okno = 1;
  } else if (a == 1) {
    if (g.nom_okno < 10) ++g.nom_okno;
    g.mas_okno[g.nom_okno] = cur;
  } else if (a > 0) {
    g.mas_okno[g.nom_okno] = cur;
  } else {
    if (a == -1)
      g.nom_okno = std::max(1, g.nom_okno - 1);
    else if (a == -11)
      g.nom_okno = 1;
    const tip_okno& e = g.mas_okno[g.nom_okno];
    g.KFokno = e.kf_okn;
    g.Xokno = e.x_okn;
    g.Yokno = e.y_okn;
  }
  SetGranOkna();
}

} // namespace orv
