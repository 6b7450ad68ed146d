/*
 * Implements fasteners and their lists, furniture items, furniture assemblies, and the conversion
 * between a panel view and space. An item has no geometry, only panel numbers and a quantity, so
 * moving or copying it means adding a new item to some list. An assembly keeps part of its state
 * twice, in fields and in DopParamSborka, and its setters write both. Gpr() is shared by all of
 * this: TekStructur is the list that receives copies, NeRisovat suppresses drawing, and NeOsvob
 * stops TOblKrep from freeing what it removes.
 */
#include "draw2d/Typebuf.Furniture.h"

#include "draw2d/Typebuf.BlockM.h"

#include <cmath>

#include "base/Localization.h"
#include "draw2d/Typebuf.Primitives.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// The run-time's rounding of a real to an integer: halves to even.
int32_t RoundParam(double v) {
  // The range is tested before the cast, because converting a double that does not fit into an
  // int32_t is undefined. 2.5 gives 2 and 3.5 gives 4; NaN, infinities and -2147483648 are
  // refused.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) throw ERangeError("Range check error");
  return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

// ---- TKrepeg ----

TKrepeg::TKrepeg(int32_t n, int32_t t) : TipIz(t), OB(std::make_unique<TOblBufer>(ScratchLayerNumber)), Fnom(n) {}

TKrepeg::~TKrepeg() {
  // The hole bodies belong to the fastener.
  for (int32_t i = 0; i < MasOtw.Count(); ++i) {
    // This body runs before MasOtw is destroyed, so the pointers are cleared to leave nothing
    // dangling in it.
    TpntOtw& h = MasOtw[i];
    delete h.B01;
    delete h.B02;
    h.B01 = h.B02 = nullptr;
  }
}

// Each field is copied by hand, so a new one must be added here to survive copying. jrk, EdtK,
// TmpCnt and AdrBlockKR keep their defaults in the copy. MasP is copied as pointers: both
// fasteners then refer to the same panels, which neither owns.
std::unique_ptr<TKrepeg> TKrepeg::CopyK() const {
  auto k = std::make_unique<TKrepeg>(Fnom, TipIz);
  k->Tipkr = Tipkr;
  k->Speredi = Speredi;
  k->tp = tp;
  k->tp2 = tp2;
  k->Dlina = Dlina;
  k->Diam = Diam;
  k->txt = txt;
  k->Param1 = Param1;
  k->Param2 = Param2;
  k->ugol = ugol;
  k->tp22 = tp22;
  k->hsum = hsum;
  k->Uslimj = Uslimj;
  k->OB->CopyObl(*OB);
  for (int32_t i = 0; i < MasOtw.Count(); ++i) {
    const TpntOtw& h = MasOtw[i];
    // Only the hole's values are handed over, not B01 and B02. The destructor deletes those
    // bodies, so sharing them between two fasteners would free them twice.
    k->MasOtw.AddOK(h.tp2, h.skw, h.tipk, h.indk, h.imjk, h.speredi, h.torec, h.Gl, h.diam, h.Ugolk, h.dx);
  }
  k->MasP = MasP;
  k->MasCount = MasCount;
  k->MasParamKr = MasParamKr;
  k->NotOtw = NotOtw;
  return k;
}

std::unique_ptr<TKrepegItem> TKrepeg::Copy() const {
  return CopyK();
}

std::string TKrepeg::GetFullimj() const {
  return txt + "(" + TranslateStr(Tipkr != 0 ? "Лист" : "Лента") + ")";
}

// ---- TOblKrep ----

TOblKrep::~TOblKrep() {
  if (FOwns)
    for (TKrepeg* k : FItems)
      delete k;
}

TKrepeg& TOblKrep::Add(std::unique_ptr<TKrepeg> k) {
  if (!FOwns) throw EInvalidOperation("A list of fastener references does not own them");
  // The pointer is stored before it is released: if push_back throws, k still owns the fastener
  // and frees it.
  FItems.push_back(k.get());
  return *k.release();
}

// Unlike Delete, this leaves the drawing as it is. A list of references still drops the entry,
// although it returns null.
std::unique_ptr<TKrepeg> TOblKrep::Release(int32_t i) {
  if (i < 0 || i >= Count()) ListIndexError(i);
  TKrepeg* k = FItems[i];
  FItems.erase(FItems.begin() + i);
  return FOwns ? std::unique_ptr<TKrepeg>(k) : nullptr;
}

int32_t TOblKrep::IndexOf(const TKrepeg* k) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == k) return static_cast<int32_t>(i);
  return -1;
}

void TOblKrep::AddRef(TKrepeg* k) {
  if (FOwns) throw EInvalidOperation("An owning fastener list takes no references");
  FItems.push_back(k);
}

void TOblKrep::Delete(int32_t i) {
  if (i < 0 || i >= Count()) ListIndexError(i);
  TKrepeg* k = FItems[i];
  // The picture is erased while the fastener still exists, and the entry leaves the list before
  // the object is freed, so the list holds no dangling pointer.
  if (!Gpr().NeRisovat) k->Delete();
  FItems.erase(FItems.begin() + i);
  // Detached, its new owner frees it.
  if (FOwns && !Gpr().NeOsvob) delete k;
}

void TOblKrep::AllClear() {
  // Runs from the end, so no remaining entry shifts when one is erased.
  for (int32_t i = Count() - 1; i >= 0; --i)
    Delete(i);
  FItems.clear();
}

// Empties the mark layer of each fastener; the fasteners themselves stay in the list.
void TOblKrep::ClearObl() {
  for (TKrepeg* k : FItems)
    k->OB->AllClear();
}

// ---- TOvFurniture ----

TOvFurniture::TOvFurniture(int32_t np1, uint16_t Tip, int32_t np2)
    : TElement(KindOvFurniture, TPColor{}, 0, 0, 0, 0), tipfur(Tip), MasParam{double(np1), double(np2)} {}

void TOvFurniture::Copy(std::unique_ptr<TElement>& p1) const {
  // The constructor takes whole numbers, so the rounded values only get the item built; MasParam
  // is then copied in full, with fractions and further parameters. A panel number that does not
  // fit an Int32 throws before p1 is touched.
  auto f = std::make_unique<TOvFurniture>(RoundParam(MasParam[0]), tipfur, RoundParam(MasParam[1]));
  f->imjf = imjf;
  f->kodf = kodf;
  f->kolf = kolf;
  f->MasParam = MasParam;
  p1 = std::move(f);
  // The base copy comes last because it works on the item that p1 now holds.
  TElement::Copy(p1);
}

void TOvFurniture::Inokno(const Pnt&, const Pnt&, uint8_t, bool& us) {
  us = true;
}

// There are no coordinates to transform, so the call matters only when ris asks for a copy: it
// goes to the item's own layer with gde, otherwise to TekStructur.
void TOvFurniture::Affin(bool gde, double, double, double, double, const Pnt&, bool ris) {
  if (!ris) return;
  TOblBufer* list = gde ? AdresObl : Gpr().TekStructur;
  if (!list) return;
  AddFurniture(RoundParam(MasParam[0]), RoundParam(MasParam[1]), list, kolf, kodf, imjf, tipfur);
}

void TOvFurniture::LinRN(bool gde, double, double) {
  // Here a true gde means a copy into TekStructur, whereas in Affin it picks the item's own layer.
  if (!gde || !Gpr().TekStructur) return;
  AddFurniture(RoundParam(MasParam[0]), RoundParam(MasParam[1]), Gpr().TekStructur, kolf, kodf, imjf, tipfur);
}

void TOvFurniture::SaveToFile(TOvStreamWrapper& Stream) {
  const int32_t n = static_cast<int32_t>(MasParam.size());
  WriteElementHeader(Stream, KindOvFurniture, 18 + 8 * n);
  Stream.WriteWord(tipfur);
  Stream.WriteShortString(imjf);
  Stream.WriteShortString(kodf);
  Stream.WriteDouble(kolf);
  Stream.WriteInteger(n);
  for (double v : MasParam)
    Stream.WriteDouble(v);
}

TOvFurniture* AddFurniture(int32_t np1, int32_t np2, TOblBufer* list, double quantity, const std::string& code,
                           const std::string& name, uint16_t kind) {
  auto f = std::make_unique<TOvFurniture>(np1, kind, np2);
  f->imjf = name;
  f->kodf = code;
  f->kolf = quantity;
  auto* p = static_cast<TOvFurniture*>(list->Add(std::move(f)));
  if (!Gpr().NeRisovat) p->Draw();
  return p;
}

// Item parameters beyond this are refused as a damaged record.
constexpr int32_t MaxFurnitureParams = 1 << 20;

TOvFurniture* ReadFurniture(TOvStreamWrapper& Stream, TOblBufer* layer, bool intoLayer, int32_t version) {
  const uint16_t tip = Stream.ReadWord();
  std::string name = Stream.ReadShortString();
  std::string code = Stream.ReadShortString();
  double kol = 0;
  int32_t n = 0;
  if (version < 61) {
    const int32_t pos = Stream.Position();
    kol = Stream.ReadDouble();
    n = Stream.ReadInteger();
    if (n != 0) {
      Stream.Seek(pos);
      kol = Stream.ReadInteger();
      n = Stream.ReadInteger();
    }
  } else {
    kol = Stream.ReadDouble();
    n = Stream.ReadInteger();
  }
  // The count comes from the file, so its range and the room left in the stream, at 8 bytes a
  // value, are checked before memory is taken for it.
  if (n < 0 || n > MaxFurnitureParams) throw EReadError("Ошибка в структуре файла");
  CheckCountFits(Stream.Stream(), n, 8);
  // All values are read before the item is made, so a failed read leaves the target list
  // unchanged.
  std::vector<double> values(static_cast<size_t>(n));
  for (auto& v : values)
    v = Stream.ReadDouble();
  TOblBufer* target = intoLayer ? layer : Gpr().WydBufer;
  auto f = std::make_unique<TOvFurniture>(0, tip, 0);
  f->imjf = name;
  f->kodf = code;
  f->kolf = kol;
  // The constructor already gave two slots, and other methods read both without asking. The list
  // therefore only grows: with n = 1 the second number stays 0.
  if (n > 2) f->MasParam.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    f->MasParam[i] = values[i];
  return static_cast<TOvFurniture*>(target->Add(std::move(f)));
}

void ZamenaNomPaneliSpisok(TOblBufer* list, int32_t oldNom, int32_t newNom) {
  if (!list) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TElement* e = list->Items(i);
    if (e->nom == KindOvFurniture) {
      auto* f = static_cast<TOvFurniture*>(e);
      // Only the first two parameters are panel numbers. Replacing 4 by 7 turns {4, 9, 4} into {7,
      // 9, 4}. Values are compared after rounding, and NaN or infinity is passed over.
      for (int32_t k = 0; k < 2 && k < static_cast<int32_t>(f->MasParam.size()); ++k)
        if (std::isfinite(f->MasParam[k]) && std::nearbyint(f->MasParam[k]) == oldNom) f->MasParam[k] = newNom;
    } else if (e->nom == KindBlock || e->nom == KindSborkaM) {
      ZamenaNomPaneliSpisok(e->InnerLayer(), oldNom, newNom);
    }
  }
}

void ZamenaNomPaneli(int32_t oldNom, int32_t newNom) {
  ZamenaNomPaneliSpisok(Gpr().WydBufer, oldNom, newNom);
}

// ---- TSborkaM ----

TSborkaM::TSborkaM(const TPColor& Col) : TStructurs(KindSborkaM, Col) {
  // The order of these calls fixes the indices used elsewhere: 2 is the position text, 3 the
  // visible count and 4 the selection rule. The -1 at index 3 matches the initial CountVidim.
  DopParamSborka.AddParamR(0);
  DopParamSborka.AddParamS("");
  DopParamSborka.AddParamS("");
  DopParamSborka.AddParamR(-1);
  DopParamSborka.AddParamR(0);
  DopParamSborka.AddParamR(0);
  DopParamSborka.AddParamR(0);
  DopParamSborka.AddParamR(0);
}

TSborkaM::~TSborkaM() = default;

// On false, value is left untouched, so callers set their default before the call.
bool TSborkaM::SborkaParam(int32_t n, double& value) const {
  if (n < 0 || n >= DopParamSborka.Count() || DopParamSborka[n].tip != 1) return false;
  value = DopParamSborka[n].znar;
  return true;
}

// Copies the head data and parameters but no members; the caller fills the inner layer. A new
// field of the class has to be added here.
std::unique_ptr<TStructurs> TSborkaM::NewShell() const {
  auto a = std::make_unique<TSborkaM>(ColorEl);
  a->widim = widim;
  a->vers = vers;
  a->imj = imj;
  a->NomerPozicij = NomerPozicij;
  a->CountVidim = CountVidim;
  a->kod = kod;
  a->s = s;
  a->dl = dl;
  a->kolS = kolS;
  a->fix = fix;
  a->fiy = fiy;
  a->fiz = fiz;
  a->t2 = t2;
  a->t3 = t3;
  DopParamSborka.CopyP(a->DopParamSborka);
  a->Structur->ImjS = imj;
  return a;
}

void TSborkaM::Draw() {
  if (!TmpNotWidim) TStructurs::Draw();
}

// Only KindBlockM members are recoloured. The loop does not stop at the first change, so each of
// them gets the call.
bool TSborkaM::NewTL_Color(int32_t tl, const TPColor& Cl) {
  bool changed = false;
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    TElement* e = Structur->Items(i);
    if (e->nom == KindBlockM && e->NewTL_Color(tl, Cl)) changed = true;
  }
  return changed;
}

void TSborkaM::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) {
  if (tipl == LineTypeAuxiliary) {
    us = false;
    return;
  }
  if (peres == 2 || peres == 4 || peres == 5) us = false;
  TGprDat& g = Gpr();
  const bool saved = g.VseVokne;
  // Rule 0, also used when the parameter is missing, tests with VseVokne on and mode 1 whatever
  // peres is. Rule 1 passes the caller's peres on. With another rule neither test runs and us
  // stays as set above.
  double rule = 0;
  SborkaParam(4, rule);
  if (rule == 0) {
    g.VseVokne = true;
    InoknoBase(p1, p2, 1, us);
  } else if (rule == 1) {
    InoknoBase(p1, p2, peres, us);
  }
  g.VseVokne = saved;
}

void TSborkaM::LinRN(bool gde, double dx, double dy) {
  if (gde) TStructurs::LinRN(gde, dx, dy);
}

void TSborkaM::Summet(bool gde, const LIN& l, bool ris) {
  // Checked before a shell is added, so a refused mirror leaves nothing behind in the target list.
  for (int32_t i = 0; i < Structur->Count(); ++i) {
    const TElement* e = Structur->Items(i);
    if (e->nom == KindBlockM && static_cast<const TBlockM*>(e)->EsPoworot()) return;
  }
  if (!ris) {
    TStructurs::Summet(gde, l, ris);
    return;
  }
  TGprDat& g = Gpr();
  TOblBufer* into = gde ? AdresObl : g.TekStructur;
  TStructurs* c = AddShell(into);
  if (!c) return;
  // The caller's list comes back on every path, also when the copy is
  // freed below.
  TGprGuard<TOblBufer*> structur(g.TekStructur, c->Structur.get());
  c->Structur->AllClear();
  // The members are called with gde false, so their copies land in TekStructur, which is now the
  // shell's inner list. The count is fixed at the start so that members added meanwhile are not
  // mirrored, and the second test covers a list that shrinks.
  for (int32_t i = 0, n = Structur->Count(); i < n && i < Structur->Count(); ++i)
    Structur->Items(i)->Summet(false, l, true);
  if (c->Structur->Count() == 0) {
    const int32_t at = into->IndexOf(c);
    if (at >= 0) into->Extract(at);
  }
}

void TSborkaM::WriteHead(TOvStreamWrapper& Stream) {
  // The members that write no record (lights, empty assemblies) are not counted.
  WriteElementHeader(Stream, KindSborkaM, StructureMemberRecords(*this));
  Stream.WriteInteger(vers);
  Stream.WriteShortString(imj);
  Stream.WriteShortString(kod);
  Stream.WriteDouble(s);
  Stream.WriteDouble(dl);
  Stream.WriteInteger(kolS);
  t3.SaveTo(Stream);
  Stream.WriteDouble(t2.xp);
  Stream.WriteDouble(t2.yp);
  Stream.WriteDouble(fix);
  Stream.WriteDouble(fiy);
  Stream.WriteDouble(fiz);
}

void TSborkaM::SaveToFile(TOvStreamWrapper& Stream) {
  // An empty assembly writes nothing at all, neither head nor parameters, in step with the 0 that
  // its parent's member count gives it.
  if (Structur->Count() == 0) return;
  WriteHead(Stream);
  for (int32_t i = 0; i < Structur->Count(); ++i)
    Structur->Items(i)->SaveToFile(Stream);
  DopParamSborka.SaveFile(Stream.Stream());
}

std::string TSborkaM::GetPozicij() const {
  return VarToStr(DopParamSborka.GetZna(2));
}

void TSborkaM::SetPozicij(const std::string& text) {
  std::string t = Trim(text == "0" ? std::string() : text);
  DopParamSborka.SetZna(2, t);
  // Clearing the position resets the number and the count, in the field and in parameter 3 alike,
  // because GetCountVidim reads the parameter and not the field.
  if (t.empty()) {
    NomerPozicij = 0;
    CountVidim = 1;
    DopParamSborka.SetZna(3, 1.0);
  }
}

// Goes back to the count of -1 that a new assembly starts with, whereas SetPozicij with an empty
// text leaves 1.
void TSborkaM::SbrosPozicij() {
  DopParamSborka.SetZna(2, std::string());
  NomerPozicij = 0;
  CountVidim = -1;
  DopParamSborka.SetZna(3, -1.0);
}

int32_t TSborkaM::GetCountVidim() const {
  // The result is 0 when parameter 3 is missing or not a real.
  double v = 0;
  SborkaParam(3, v);
  return RoundParam(v);
}

void TSborkaM::SetCountVidim(int32_t n) {
  DopParamSborka.SetZna(3, double(n));
  CountVidim = n;
}

TSborkaM* NewSborka(TOblBufer* Obl, const std::string& name, const std::string& code, double s, double dl) {
  if (!Obl) return nullptr;
  auto a = std::make_unique<TSborkaM>(TPColor{Obl->Color, true});
  a->vers = 1;
  a->imj = name;
  a->kod = code;
  a->s = s;
  a->dl = dl;
  a->Structur->ImjS = name;
  // The layer owns the assembly after Add; the returned pointer and TekStructur stay good only as
  // long as it does.
  TSborkaM* p = a.get();
  Gpr().TekStructur = p->Structur.get();
  Obl->Add(std::move(a));
  return p;
}

// ---- plane codes ----

int32_t PlanePaneli(int32_t Tip) {
  if (Tip == 1 || Tip == 9) return 1;
  if (Tip == 2 || Tip == 8) return 2;
  return 0;
}

// The point (3, 4) becomes (0, 4, 3) on plane 0, (3, 4, 0) on plane 1 and (-4, 0, 3) on plane 2.
// An unknown plane gives the origin.
Pnt3 Pnt2DTo3D(int32_t plane, const Pnt& p) {
  switch (plane) {
  case 0: return {0, p.yp, p.xp};
  case 1: return {p.xp, p.yp, 0};
  case 2: return {-p.yp, 0, p.xp};
  default: return {};
  }
}

// Undoes Pnt2DTo3D and drops the coordinate across the plane: on plane 2, (-4, 0, 3) gives (3, 4)
// again. The minus sign must stay the same in all three conversions.
Pnt Pnt3DTo2D(int32_t plane, const Pnt3& p) {
  switch (plane) {
  case 0: return {p.zp, p.yp};
  case 1: return {p.xp, p.yp};
  case 2: return {p.zp, -p.xp};
  default: return {};
  }
}

// Keeps the coordinate across the plane, which Pnt2DTo3D would set to 0, so a point can be moved
// within one view without losing its depth. An unknown plane changes nothing.
void SetPnt3DFrom2D(int32_t plane, const Pnt& p, Pnt3& p3) {
  switch (plane) {
  case 0:
    p3.yp = p.yp;
    p3.zp = p.xp;
    break;
  case 1:
    p3.xp = p.xp;
    p3.yp = p.yp;
    break;
  case 2:
    p3.xp = -p.yp;
    p3.zp = p.xp;
    break;
  default: break;
  }
}

} // namespace orv
