// Kits: flat owned lists of material and operation entries.
#include <algorithm>
#include <cmath>

#include "base/FormulaEval.h"
#include "draw2d/gprdat.Helpers.h"
#include "pricebase/gprdatCena.h"

namespace orv {

namespace {
// Tiny decides when a stored quantity becomes exactly 0, Near when a quantity is too small to
// count at all. A Kol of 0.00005 survives CleanUp but is near zero for NearZero.
constexpr double Tiny = 1e-10;
constexpr double Near = 1e-4;

bool NearZero(double x) {
  return std::fabs(x) < Near;
}

// A changed entry: a tiny or negative Kol becomes 0, a tiny KolHand too.
template <typename T> void CleanUp(T& e, bool hand) {
  // The test of Kol has no fabs, so -3 becomes 0 as well. A negative KolHand stays, so a hand
  // correction can lower the sum Kol + KolHand. hand is false where only Kol was changed.
  if (e.Kol < Tiny) e.Kol = 0;
  if (hand && std::fabs(e.KolHand) < Tiny) e.KolHand = 0;
}

// A hand quantity for the kit's entry of r's name: added to it (add) or
// put in its place, and the entry cleaned up; without an entry, r joins
// the kit through copy with its computed quantity dropped.
template <typename TKit, typename TRecord, typename FCopy> void MergeHand(TKit& kit, TRecord& r, bool add, FCopy copy) {
  if (TRecord* e = kit.FindObj(r.imj)) {
    e->KolHand = add ? e->KolHand + r.KolHand : r.KolHand;
    CleanUp(*e, true);
    return;
  }
  // Changes the caller's record too: r is not const and keeps Kol 0 after the call.
  r.Kol = 0;
  copy(kit, r);
}
} // namespace

TKomplektMaterial::TKomplektMaterial() = default;
TKomplektMaterial::~TKomplektMaterial() = default;
TKomplektMaterial::TKomplektMaterial(TKomplektMaterial&&) noexcept = default;
TKomplektMaterial& TKomplektMaterial::operator=(TKomplektMaterial&&) noexcept = default;

// The returned pointer stays good while the kit grows, because the kit stores pointers and not the
// entries themselves; it ends with the entry's removal.
TZapisMaterial* TKomplektMaterial::Add(std::unique_ptr<TZapisMaterial> M) {
  Items.push_back(std::move(M));
  return Items.back().get();
}

// With a code given the name is not looked at: FindInd("Лист", "100") takes the first entry with
// code 100, whatever its name. Trims the stored names on its way, up to the match, and so is not
// const; s is compared as given.
int32_t TKomplektMaterial::FindInd(const std::string& s, const std::string& kod) {
  for (size_t i = 0; i < Items.size(); ++i) {
    TZapisMaterial& m = *Items[i];
    m.imj = PriceTrim(m.imj);
    if (!kod.empty() ? m.kod == kod : m.imj == s) return static_cast<int32_t>(i);
  }
  return -1;
}

// Compares the name alone and trims nothing, so it can differ from FindInd on the same arguments.
TZapisMaterial* TKomplektMaterial::FindObj(const std::string& s, const std::string& kod) const {
  (void)kod;
  for (const auto& m : Items)
    if (m->imj == s) return m.get();
  return nullptr;
}

void TKomplektMaterial::AddNM(const std::string& s, const std::string& kodt, const std::string& e, double k, double kh,
                              double c, double f) {
  // An entry that exists only has its quantities changed; unit, price and factor stay its own.
  // With Kol 5 and no hand quantity, k = -5 brings it to 0 and removes the entry.
  const int32_t i = FindInd(s, kodt);
  if (i >= 0) {
    TZapisMaterial& m = *Items[static_cast<size_t>(i)];
    m.Kol += k;
    m.KolHand += kh;
    if (m.Kol < Tiny) m.Kol = 0;
    // m dangles once DeleteM has run, so nothing may use it after this line.
    if (std::fabs(m.Kol) < Tiny && std::fabs(m.KolHand) < Tiny) DeleteM(i);
    return;
  }
  // A reduction of something the kit does not hold is dropped, and its hand quantity with it.
  if (k < 0) return;
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = s;
  m->kod = kodt;
  if (kodt.empty())
    if (TBaza* bm = PriceCtx().BazaM)
      if (auto* b = dynamic_cast<TZapisMaterial*>(bm->Find_TowarImj(s))) m->kod = b->kod;
  m->EdIz = e;
  m->Kol = k;
  m->KolHand = kh;
  m->Cena = c;
  m->Kf = f;
  Add(std::move(m));
}

// The attendants are copied one by one, so the two records share none; InBM is only a pointer, and
// both name the same base record. M may be an entry of this very kit, as Add comes last.
TZapisMaterial* TKomplektMaterial::CopyM(const TZapisMaterial& M) {
  auto c = std::make_unique<TZapisMaterial>();
  c->InBM = M.InBM;
  c->imj = M.imj, c->EdIz = M.EdIz, c->kod = M.kod, c->kodG = M.kodG, c->FF = M.FF;
  c->Kol = M.Kol, c->KolHand = M.KolHand, c->Cena = M.Cena, c->Kf = M.Kf;
  c->NomPaket = M.NomPaket;
  for (const auto& m : M.SoputM.Items)
    c->SoputM.Add(m->Copy());
  for (const auto& o : M.SoputO.Items)
    c->SoputO.Add(o->Copy());
  return Add(std::move(c));
}

// K must be another kit: adding to this one would grow the list being walked.
void TKomplektMaterial::CopyK(TKomplektMaterial& K) const {
  for (const auto& m : Items)
    K.CopyM(*m);
}

void TKomplektMaterial::DeleteM(int32_t i) {
  if (i < 0 || i >= Count()) return;
  Items.erase(Items.begin() + i);
}

TKomplektOperacij::TKomplektOperacij() = default;
TKomplektOperacij::~TKomplektOperacij() = default;
TKomplektOperacij::TKomplektOperacij(TKomplektOperacij&&) noexcept = default;
TKomplektOperacij& TKomplektOperacij::operator=(TKomplektOperacij&&) noexcept = default;

TZapisOperacij* TKomplektOperacij::Add(std::unique_ptr<TZapisOperacij> O) {
  Items.push_back(std::move(O));
  return Items.back().get();
}

int32_t TKomplektOperacij::FindInd(const std::string& s, const std::string& kodT) const {
  (void)kodT;
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i]->imj == s) return static_cast<int32_t>(i);
  return -1;
}

TZapisOperacij* TKomplektOperacij::FindObj(const std::string& s, const std::string& kod) const {
  const int32_t i = FindInd(s, kod);
  return i < 0 ? nullptr : Items[static_cast<size_t>(i)].get();
}

void TKomplektOperacij::AddNO(const std::string& imjk, const std::string& imjO, const std::string& ed, int32_t n,
                              double k, double k1, double c) {
  // Merges on the operation name alone: the same operation for another imjk adds to the existing
  // entry, which keeps its imjM, unit and price.
  if (TZapisOperacij* o = FindObj(imjO)) {
    o->Kol = PriceRound6(o->Kol + k);
    o->KolHand = PriceRound6(o->KolHand + k1);
    return;
  }
  auto o = std::make_unique<TZapisOperacij>();
  o->imjM = imjk;
  o->imj = imjO;
  o->Cena = c;
  o->Kol = PriceRound6(k);
  o->KolHand = PriceRound6(k1);
  o->EdIz = ed;
  o->ParamPanel = n;
  Add(std::move(o));
}

TZapisOperacij* TKomplektOperacij::CopyO(const TZapisOperacij& O) {
  auto c = O.Copy();
  c->imjM = O.imjM;
  return Add(std::move(c));
}

void TKomplektOperacij::CopyK(TKomplektOperacij& K) const {
  for (const auto& o : Items)
    K.CopyO(*o);
}

void TKomplektOperacij::DeleteO(int32_t n) {
  if (n < 0 || n >= Count()) return;
  Items.erase(Items.begin() + n);
}

// ---------------------------------------------------------------------------
// Material kits

TZapisMaterial* TKomplektMaterial::AddInIzo(bool add, std::string s, std::string kodt, double kol) {
  // A blank name gives null, which callers must check. s and kodt are taken by value because the
  // base record may replace one of them below.
  if (PriceTrim(s).empty()) return nullptr;
  if (TBaza* bm = PriceCtx().BazaM) {
    // Mode 1 takes the code from the base by name, 2 the name by code, and 3 keeps both as passed;
    // with neither setting in force it falls back to 1. With PriorKod alone and code "100" the
    // mode is 2. What the base does not know stays as passed.
    int32_t mode = (bm->priorImj ? 1 : 0) + (!PriceTrim(kodt).empty() && bm->PriorKod ? 2 : 0);
    if (mode == 0) mode = 1;
    if (mode == 1) {
      if (TZapisMaterial* b = AsMaterial(bm->Find_TowarImj(s))) kodt = b->kod;
    } else if (mode == 2) {
      if (TZapisMaterial* b = AsMaterial(bm->Find_TowarKod(kodt))) s = b->imj;
    }
  }
  const int32_t i = FindInd(s, kodt);
  // add puts in a separate entry even for a name already present, which ExpandLists relies on to
  // expand each one by its own quantity.
  if (add || i < 0) {
    auto m = std::make_unique<TZapisMaterial>();
    m->imj = s;
    m->kod = kodt;
    m->Kol = kol;
    return Add(std::move(m));
  }
  TZapisMaterial& m = *Items[static_cast<size_t>(i)];
  // Unlike in AddNM, an entry that falls to 0 stays, so the returned pointer is valid.
  m.Kol += kol;
  CleanUp(m, false);
  return &m;
}

TZapisMaterial* TKomplektMaterial::AddPoPanel(const std::string& s, const std::string& kodt, int32_t np, double kol) {
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = s;
  m->kod = kodt;
  m->Kol = kol;
  m->NomPaket = np;
  return Add(std::move(m));
}

void TKomplektMaterial::AddM(const TZapisMaterial& M) {
  if (TZapisMaterial* e = FindObj(M.imj)) {
    e->Kol += M.Kol;
    e->KolHand += M.KolHand;
    CleanUp(*e, true);
    return;
  }
  CopyM(M);
}

void TKomplektMaterial::AddSMH(TZapisMaterial& M) {
  MergeHand(*this, M, true, [](TKomplektMaterial& kit, const TZapisMaterial& r) { kit.CopyM(r); });
}

void TKomplektMaterial::SetHand(TZapisMaterial& M) {
  MergeHand(*this, M, false, [](TKomplektMaterial& kit, const TZapisMaterial& r) { kit.CopyM(r); });
}

void TKomplektMaterial::DeleteObject(const TZapisMaterial* M) {
  std::erase_if(Items, [M](const auto& e) { return e.get() == M; });
}

void TKomplektMaterial::DeletFull(const TKomplektMaterial& KM) {
  std::erase_if(Items, [&](const auto& e) { return KM.FindObj(e->imj) == nullptr; });
}

// "M0" sums the whole kit, another code the entries of that kodG. Kol 2, KolHand 1, Kf 1.1 and
// Cena 100 add 330.
double TKomplektMaterial::GetZnaSumma(const std::string& s) const {
  double sum = 0;
  for (const auto& m : Items)
    if (s == "M0" || m->kodG == s) sum += (m->Kol + m->KolHand) * m->Kf * m->Cena;
  return sum;
}

// Works in two passes. The first has each entry collect its attendants of all levels in its own
// lists, emptied beforehand so that a second run does not count them twice; the second merges
// entries and attendants into KM and KO. KM must not be this kit, as AddM can grow the list walked
// here.
void TKomplektMaterial::SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO) {
  for (auto& e : Items) {
    e->SoputM.AllClear();
    e->SoputO.AllClear();
    e->SetParam(*e);
    e->NotSoput = true;
  }
  for (auto& e : Items) {
    KM.AddM(*e);
    for (auto& a : e->SoputM.Items) {
      a->NomPaket = e->NomPaket;
      if (!NearZero(a->Kol + a->KolHand)) KM.AddM(*a);
    }
    for (auto& o : e->SoputO.Items)
      if (!NearZero(o->Kol + o->KolHand)) KO.AddSO(*o);
  }
  PriceContext& ctx = PriceCtx();
  // For these parameters the sum over the entries is replaced by the count in the context: an
  // operation on parameter 9 that came to 7 gets 4 when Counts[9] is 4. This covers what KO held
  // before as well; KolHand stays.
  for (auto& o : KO.Items) {
    TZapisOperacij* b = ctx.BazaO ? AsOperation(ctx.BazaO->Find_TowarImj(o->imj)) : nullptr;
    if (!b) continue;
    const int32_t p = b->ParamPanel;
    if (p == 9 || p == 10 || p == 11 || (p >= 15 && p <= 21)) o->Kol = ctx.Counts[p];
  }
}

// ---------------------------------------------------------------------------
// Operation kits

TZapisOperacij* TKomplektOperacij::FindO_M(const std::string& s, const std::string& kod, const std::string& m) const {
  (void)kod;
  // The material is part of the key, so one operation on two materials stays two entries; kod is
  // not compared.
  for (const auto& o : Items)
    if (o->imj == s && o->imjM == m) return o.get();
  return nullptr;
}

TZapisOperacij* TKomplektOperacij::AddInIzo(bool add, const std::string& s, const std::string& kodt, double kol) {
  (void)kodt;
  // Only operations found in BazaO are entered; for others the result is null. A new entry gets
  // its code and price from the base, while an existing one keeps its own.
  TBaza* bo = PriceCtx().BazaO;
  TZapisOperacij* b = bo ? AsOperation(bo->Find_TowarImj(s)) : nullptr;
  if (!b) return nullptr;
  const int32_t i = FindInd(s);
  if (add || i < 0) {
    auto o = std::make_unique<TZapisOperacij>();
    o->imj = s;
    o->kod = b->kod;
    o->Kol = kol;
    o->Cena = b->Cena;
    return Add(std::move(o));
  }
  TZapisOperacij& o = *Items[static_cast<size_t>(i)];
  o.Kol += kol;
  if (std::fabs(o.Kol) < Tiny) o.Kol = 0;
  return &o;
}

void TKomplektOperacij::AddSO(const TZapisOperacij& O) {
  if (TZapisOperacij* e = FindO_M(O.imj, O.kod, O.imjM)) {
    e->Kol += O.Kol;
    e->KolHand += O.KolHand;
    CleanUp(*e, true);
    return;
  }
  CopyO(O);
}

void TKomplektOperacij::AddSODop(const TZapisOperacij& O) {
  if (TZapisOperacij* e = FindO_M(O.imj, O.kod, O.imjM)) {
    e->Kol += O.Kol;
    e->KolHand += O.KolHand;
    // The prices are added too, 10 and 5 giving 15, where AddSO keeps the first.
    e->Cena += O.Cena;
    CleanUp(*e, true);
    return;
  }
  CopyO(O);
}

void TKomplektOperacij::AddSOH(TZapisOperacij& O) {
  MergeHand(*this, O, true, [](TKomplektOperacij& kit, const TZapisOperacij& r) { kit.CopyO(r); });
}

void TKomplektOperacij::SetHand(TZapisOperacij& O) {
  MergeHand(*this, O, false, [](TKomplektOperacij& kit, const TZapisOperacij& r) { kit.CopyO(r); });
}

void TKomplektOperacij::AddN(const std::string& imj, int32_t i) {
  if (FindObj(imj)) return;
  auto o = std::make_unique<TZapisOperacij>();
  o->imj = imj;
  o->EdIz = PriceCtx().SpisokParam.DaiEdIz(i);
  o->ParamPanel = i;
  Add(std::move(o));
}

void TKomplektOperacij::AddM(const std::string& imj) {
  // One entry per material name, with no operation yet; Zapolni goes by the imjM of such entries
  // to find the materials to fill.
  for (const auto& o : Items)
    if (o->imjM == imj) return;
  auto o = std::make_unique<TZapisOperacij>();
  o->imjM = imj;
  Add(std::move(o));
}

void TKomplektOperacij::AllClear1() {
  std::erase_if(Items, [](const auto& o) { return NearZero(o->KolHand); });
  for (auto& o : Items)
    o->Kol = 0;
}

void TKomplektOperacij::Zapolni(const TKomplektMaterial& SP, const TMasDl* MM, const TMasDl* MR) {
  // The result is gathered in T because Items is being walked, and replaces it at the end. Entries
  // that match nothing in SP, and all hand quantities, are gone after that.
  if (Items.empty()) return;
  TKomplektOperacij T;
  for (const auto& e : Items)
    for (const auto& m : SP.Items) {
      // imjM needs only to begin with the name in SP: "Дверь левая" takes the operations of
      // "Дверь".
      if (e->imjM.rfind(m->imj, 0) != 0) continue;
      for (const auto& a : m->SoputO.Items) {
        const double x = Dai_KolParam(m->imj, a->ParamPanel, MM, MR, m->Kol);
        if (NearZero(x)) continue;
        // Written into SP's own attendant: const covers the list and not the entries behind its
        // pointers.
        a->EdIz = a->ParamPanel < 0 ? m->EdIz : PriceCtx().SpisokParam.DaiEdIz(a->ParamPanel);
        T.AddNO(e->imjM, a->imj, a->EdIz, a->ParamPanel, x, 0, a->Cena);
      }
    }
  Items = std::move(T.Items);
}

void TKomplektOperacij::SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO) {
  // R is a scratch material in which the attendants of all the entries meet before they are merged
  // into the kits.
  TZapisMaterial R;
  for (auto& e : Items) {
    e->SoputM.AllClear();
    e->SoputO.AllClear();
    e->SetParam(R);
    e->NotSoput = true;
  }
  for (auto& e : Items)
    KO.AddSO(*e);
  for (auto& m : R.SoputM.Items)
    if (!NearZero(m->Kol + m->KolHand)) KM.AddM(*m);
  for (auto& o : R.SoputO.Items)
    if (!NearZero(o->Kol + o->KolHand)) KO.AddSO(*o);
}

// "O0" and "S0" both mean the whole kit. Kol 3, Cena 0.5, OpFactor 1.2 and HourPrice 100 add 180.
double TKomplektOperacij::GetZnaSumma(const std::string& s) const {
  const PriceContext& ctx = PriceCtx();
  double sum = 0;
  for (const auto& o : Items)
    if (s == "O0" || s == "S0" || o->kodG == s) sum += (o->Kol + o->KolHand) * o->Cena * ctx.OpFactor * ctx.HourPrice;
  return sum;
}

// ---------------------------------------------------------------------------
// Parameter quantities

double Dai_KolParam(const std::string& s, int32_t n, const TMasDl* MM, const TMasDl* MR, double x) {
  // n picks where the quantity comes from: MM, MR, their sum, the item's own amount x or a figure
  // of the context. A list passed as null counts as 0.
  const PriceContext& ctx = PriceCtx();
  auto mm = [&] { return MM ? MM->Dai_Kol(s, n) : 0.0; };
  auto mr = [&] { return MR ? MR->Dai_Kol(s, n) : 0.0; };
  switch (n) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 5:
  case 8: return mm() + mr();
  case 4:
  case 6:
  case 12:
  case 13:
  case 22: return mr();
  case 23:
  case 25:
  case 27:
  case 28:
  case 30:
  case 31: return mm();
  case 9:
  case 10:
  case 11:
  case 15:
  case 16:
  case 17:
  case 18:
  case 19:
  case 20:
  // A negative x asks for the count of the context: n = 9 gives 3 for x = 3 and Counts[9] for x =
  // -1, which ListsIntoKits passes for operations.
  case 21: return x >= 0 ? x : ctx.Counts[n];
  case 24: return ctx.Length24;
  case 26: return ctx.Counts[26];
  case 29: return MM ? MM->Count() : 0;
  // Takes in the negative numbers of operations bound to no parameter, and also 7 and 14.
  default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Attendant expansion
//
// Every expansion keeps the chain of base records it is expanding; an
// attendant whose base record is already in the chain would bring itself
// again and is skipped, so a base with a cycle of attendants still ends.

namespace {

using TChain = std::vector<const TElGruppa*>;

// Compares addresses, so the chain must hold records of the bases and not their copies in kits.
bool InChain(const TChain& chain, const TElGruppa* r) {
  return std::find(chain.begin(), chain.end(), r) != chain.end();
}

void ExpandMaterial(TZapisMaterial& self, TZapisMaterial& M, TChain& chain);
void ExpandOperation(TZapisOperacij& self, TZapisMaterial& M, TChain& chain);

// The groups of a record from its own up to the top of its base.
template <typename F> void ForGroupsUp(TBaza& base, TGruppa* g, F&& f) {
  for (; g; g = base.FindParendGruppa(g))
    f(*g);
}

// The attendant lists of a group or a record, for an entry self (a
// material or an operation, amount q), into M. An attendant operation bound
// to a model parameter takes its quantity from the parameter of paramOwner
// (its own quantity paramCount); entered under the base record's name and
// code with baseNames, else under the attendant item's.
template <typename TEntry>
void ExpandLists(TEntry& self, const TKomplektMaterial& sm, const TKomplektOperacij& so, const std::string& imjM,
                 const std::string& paramOwner, const double& paramCount, bool baseNames, TZapisMaterial& M,
                 TChain& chain) {
  PriceContext& ctx = PriceCtx();
  const double q = self.Kol + self.KolHand;
  for (const auto& a : sm.Items) {
    TZapisMaterial* b = ctx.BazaM ? AsMaterial(ctx.BazaM->Find_TowarImj(a->imj)) : nullptr;
    // A zero amount stops the attendant materials only: a parameter can still give the operations
    // below a quantity.
    if (!b || NearZero(q) || InChain(chain, b)) continue;
    // With 2 of the item and 3 of the attendant to each, 6 are entered, and an attendant of that
    // one at 0.5 gets 3. All levels land in the same flat lists of M.
    TZapisMaterial* e = M.SoputM.AddInIzo(true, a->imj, a->kod, q * a->Kol);
    if (!e) continue;
    e->InBM = b;
    ExpandMaterial(*e, M, chain);
  }
  for (const auto& a : so.Items) {
    TZapisOperacij* o = ctx.BazaO ? AsOperation(ctx.BazaO->Find_TowarImj(a->imj)) : nullptr;
    if (!o || InChain(chain, o)) continue;
    const double x = o->ParamPanel < 0 ? q : Dai_KolParam(paramOwner, o->ParamPanel, ctx.MM, ctx.MR, paramCount);
    if (NearZero(x)) continue;
    TZapisOperacij* e =
        baseNames ? M.SoputO.AddInIzo(true, o->imj, o->kod, x) : M.SoputO.AddInIzo(true, a->imj, a->kod, x);
    if (!e) continue;
    e->EdIz = o->ParamPanel < 0 ? self.EdIz : ctx.SpisokParam.DaiEdIz(o->ParamPanel);
    // AddInIzo has set the base price; the price of the attendant item takes its place.
    e->Cena = a->Cena;
    e->imjM = imjM;
    e->InBO = o;
    ExpandOperation(*e, M, chain);
  }
}

void ExpandMaterial(TZapisMaterial& self, TZapisMaterial& M, TChain& chain) {
  PriceContext& ctx = PriceCtx();
  if (!ctx.BazaM) return;
  TZapisMaterial* b = AsMaterial(ctx.BazaM->Find_TowarImj(self.imj));
  if (!b || InChain(chain, b)) return;
  // Taken right after the lookup of b, since the expansions below look up other records before the
  // walk up the groups ends.
  TGruppa* g = ctx.TekGruppa;
  self.kodG = b->kodG, self.EdIz = b->EdIz, self.Cena = b->Cena, self.FF = b->FF, self.Kf = b->Kf;
  // The chain is the path down to here and not a list of all records seen: once popped, b may be
  // expanded again in another branch.
  chain.push_back(b);
  // Groups first, from g upwards, then the record's own lists. Operations of a group carry the
  // group's name as imjM, those of the record its own.
  ForGroupsUp(*ctx.BazaM, g, [&](TGruppa& grp) {
    ExpandLists(self, grp.SoputM, grp.SoputO, grp.imj, self.imj, self.Kol, false, M, chain);
  });
  ExpandLists(self, b->SoputM, b->SoputO, self.imj, self.imj, self.Kol, false, M, chain);
  chain.pop_back();
}

void ExpandOperation(TZapisOperacij& self, TZapisMaterial& M, TChain& chain) {
  PriceContext& ctx = PriceCtx();
  if (!ctx.BazaO) return;
  TZapisOperacij* b = AsOperation(ctx.BazaO->Find_TowarImj(self.imj));
  if (!b || InChain(chain, b)) return;
  TGruppa* g = ctx.TekGruppa;
  self.kodG = b->kodG, self.FF = b->FF;
  chain.push_back(b);
  // Parameters are looked up for M, the material that collects the expansion, and not for the
  // operation.
  ForGroupsUp(*ctx.BazaO, g,
              [&](TGruppa& grp) { ExpandLists(self, grp.SoputM, grp.SoputO, grp.imj, M.imj, M.Kol, true, M, chain); });
  ExpandLists(self, b->SoputM, b->SoputO, self.imj, M.imj, M.Kol, true, M, chain);
  chain.pop_back();
}

// Straight into two kits: k uses of a record of base `base`.
void IntoKits(TElGruppa& self, double k, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& chain);

void ListsIntoKits(const std::string& owner, bool ownerIsMaterial, double k, const TKomplektMaterial& sm,
                   const TKomplektOperacij& so, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& chain) {
  PriceContext& ctx = PriceCtx();
  for (const auto& a : sm.Items) {
    TZapisMaterial* b = ctx.BazaM ? AsMaterial(ctx.BazaM->Find_TowarImj(a->imj)) : nullptr;
    if (!b || NearZero(k) || InChain(chain, b)) continue;
    const double q = k * a->Kol;
    // Merges with an entry already in the kit, while the recursion goes on with q and not with the
    // entry's total: 4 in the kit, k = 2 and a->Kol = 3 make the entry 10, but its attendants are
    // added for 6.
    TZapisMaterial* e = KM.AddInIzo(false, a->imj, a->kod, q);
    if (!e) continue;
    IntoKits(*e, q, KM, KO, chain);
    // A negative k takes quantities out again; an entry left with nothing is removed, after the
    // recursion that still needs it.
    if (e->Kol + e->KolHand < Near) KM.DeleteObject(e);
  }
  for (const auto& a : so.Items) {
    TZapisOperacij* o = ctx.BazaO ? AsOperation(ctx.BazaO->Find_TowarImj(a->imj)) : nullptr;
    if (!o || InChain(chain, o)) continue;
    // An operation bound to a parameter takes the parameter's quantity for
    // itself; the factor k stays for the items after it.
    const double q =
        o->ParamPanel < 0 ? k : Dai_KolParam(owner, o->ParamPanel, ctx.MM, ctx.MR, ownerIsMaterial ? k : -1.0);
    if (NearZero(q)) continue;
    TZapisOperacij* e = KO.AddInIzo(false, a->imj, a->kod, q);
    if (!e) continue;
    IntoKits(*e, q, KM, KO, chain);
    if (e->Kol + e->KolHand < Near) {
      // Looked up by address, because its position can change while IntoKits adds and removes
      // entries.
      const auto it = std::find_if(KO.Items.begin(), KO.Items.end(), [e](const auto& x) { return x.get() == e; });
      if (it != KO.Items.end()) KO.Items.erase(it);
    }
  }
}

void IntoKits(TElGruppa& self, double k, TKomplektMaterial& KM, TKomplektOperacij& KO, TChain& chain) {
  PriceContext& ctx = PriceCtx();
  const bool material = self.tip == PriceKindMaterial;
  TBaza* base = material ? ctx.BazaM : ctx.BazaO;
  if (!base) return;
  TElGruppa* found = base->Find_TowarImj(self.imj);
  if (!found || found->tip != self.tip || InChain(chain, found)) return;
  TGruppa* g = ctx.TekGruppa;
  const TKomplektMaterial* sm = nullptr;
  const TKomplektOperacij* so = nullptr;
  if (material) {
    auto* b = AsMaterial(found);
    auto& s = static_cast<TZapisMaterial&>(self);
    s.kodG = b->kodG, s.EdIz = b->EdIz, s.Cena = b->Cena, s.FF = b->FF, s.Kf = b->Kf;
    sm = &b->SoputM, so = &b->SoputO;
  } else {
    auto* b = AsOperation(found);
    auto& s = static_cast<TZapisOperacij&>(self);
    s.kodG = b->kodG, s.FF = b->FF;
    sm = &b->SoputM, so = &b->SoputO;
  }
  // A copy: self can be an entry of KM or KO, which the calls below change.
  const std::string owner = self.imj;
  chain.push_back(found);
  ForGroupsUp(*base, g,
              [&](TGruppa& grp) { ListsIntoKits(owner, material, k, grp.SoputM, grp.SoputO, KM, KO, chain); });
  ListsIntoKits(owner, material, k, *sm, *so, KM, KO, chain);
  chain.pop_back();
}

} // namespace

void TZapisMaterial::SetParam(TZapisMaterial& M) {
  TChain chain;
  ExpandMaterial(*this, M, chain);
}

void TZapisOperacij::SetParam(TZapisMaterial& M) {
  TChain chain;
  ExpandOperation(*this, M, chain);
}

// Only the attendants go into the kits, for k uses; the record itself is not added, and its own
// Kol plays no part.
void TZapisMaterial::SetSoputstwie(double k, TKomplektMaterial& KM, TKomplektOperacij& KO) {
  TChain chain;
  IntoKits(*this, k, KM, KO, chain);
}

void TZapisOperacij::SetSoputstwie(double k, TKomplektMaterial& KM, TKomplektOperacij& KO) {
  TChain chain;
  IntoKits(*this, k, KM, KO, chain);
}

// ---------------------------------------------------------------------------
// Price formulas

namespace {

// code must not be empty; Substitute sees to that. A kit that is not set gives 0, and of several
// tables with one code the last counts.
double CodeValue(const std::string& code) {
  const PriceContext& ctx = PriceCtx();
  switch (code[0]) {
  case 'M': return ctx.FormulaM ? ctx.FormulaM->GetZnaSumma(code) : 0.0;
  case 'O': return ctx.FormulaO ? ctx.FormulaO->GetZnaSumma(code) : 0.0;
  case 'S': return ctx.FormulaS ? ctx.FormulaS->GetZnaSumma(code) : 0.0;
  case 'T': {
    double v = 0;
    for (const TPriceFormulaTable& t : ctx.FormulaTables)
      if (t.Code == code) v = t.Summa;
    return v;
  }
  default: return 0;
  }
}

// One try of a code: its first occurrence, replaced when what follows it is
// nothing or an operator or a bracket.
bool Substitute(std::string& text, const std::string& codeText) {
  const std::string code = PriceUpper(codeText);
  if (code.empty()) return false;
  const size_t at = text.find(code);
  if (at == std::string::npos) return false;
  const size_t after = at + code.size();
  // Keeps a short code from matching the start of a longer one: in "M10+M1" the code M1 is first
  // found inside M10, the 0 after it refuses it, and the try fails until M10 has been replaced.
  if (after < text.size() && std::string("()*+-/").find(text[after]) == std::string::npos) return false;
  const double v = CodeValue(code);
  text.replace(at, code.size(), ChisloToStr(v < 0 ? 0.0 : v));
  return true;
}

} // namespace

bool PriceCalcFormula(const std::string& formula, double& value) {
  value = 0;
  const PriceContext& ctx = PriceCtx();
  std::string text = PriceUpper(formula);
  // Repeated until a whole pass replaces nothing, since Substitute takes one occurrence at a time
  // and a refused code can become free once another is gone.
  for (bool changed = true; changed;) {
    changed = false;
    // Substitute stands before the ||, so it runs even when changed is already true.
    for (const TPriceFormulaTable& t : ctx.FormulaTables)
      changed = Substitute(text, t.Code) || changed;
    for (const std::string& c : ctx.FormulaClasses)
      changed = Substitute(text, c) || changed;
  }
  if (text.empty()) text = "0";
  int32_t code = 0;
  if (!CheckFormula(text, code) || !EvalFormula(text, value)) {
    // Reset here because EvalFormula works on value directly; the callback is optional, hence the
    // test.
    value = 0;
    if (ctx.ClearLastError) ctx.ClearLastError();
    return false;
  }
  return true;
}

bool TZapisOperacij::GetZnaFormula() {
  double v = 0;
  const bool ok = PriceCalcFormula(FF, v);
  // Stored on failure too, so a formula that cannot be worked out sets the price to 0.
  Cena = v;
  return ok;
}

} // namespace orv
