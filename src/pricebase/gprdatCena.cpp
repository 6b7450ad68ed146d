/*
 * Holds the price base in memory: trees of groups whose leaves are material and operation records,
 * each able to carry attendant materials and operations. TBaza owns the top groups and mostly
 * passes calls down to TGruppa, which recurses through its subgroups to its records. Attendants
 * are matched to base records by name: a Link pass first sets their InBM and InBO pointers, and a
 * check pass then drops the unmatched entries and refreshes the others. Group paths are the keys
 * for finding groups, so they must follow any rename. The bases share one context, PriceCtx, which
 * holds the current group, the registered bases and the group counter.
 */
#include "pricebase/gprdatCena.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/Localization.h"

namespace orv {

// Strips spaces only, so tabs and line ends stay. A string of nothing but spaces comes back empty.
std::string PriceTrim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Changes ASCII letters alone. Cyrillic bytes pass through unchanged, so comparisons built on this
// ignore case for Latin text but not for Russian names.
std::string PriceUpper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

double PriceRound6(double x) {
  const double scaled = std::floor(std::fabs(x) * 1e6 + 0.5 + 1e-9);
  // Without this, a tiny negative such as -0.0000004 would come back as minus zero.
  if (scaled == 0) return 0.0;
  return std::copysign(scaled / 1e6, x);
}

// ---------------------------------------------------------------------------
// The parameter list and the module state

int32_t TSpisokParam::DaiParam(const std::string& s) const {
  for (const auto& e : Items)
    if (e.imj == s) return e.nom;
  // Zero is a real parameter number in the default list, so a miss has to be reported as -1.
  return -1;
}

std::string TSpisokParam::DaiStr(int32_t n) const {
  for (const auto& e : Items)
    if (e.nom == n) return e.imj;
  return {};
}

std::string TSpisokParam::DaiEdIz(int32_t n) const {
  for (const auto& e : Items)
    if (e.nom == n) return e.ed;
  return {};
}

// Rebuilds the list from scratch. The rows are not in numeric order (27 and 23 follow 0), so look
// entries up by number, not by position.
void TSpisokParam::FillDefault() {
  Items.clear();
  const char* area = "кв.м";
  const char* len = "м.п.";
  const char* pcs = "шт";
  const std::pair<int32_t, const char*> order[] = {
      {0, area}, {27, len}, {23, len}, {28, pcs}, {29, pcs}, {1, len},  {2, len},  {3, len},  {12, len}, {13, len},
      {22, pcs}, {4, len},  {5, pcs},  {6, pcs},  {31, pcs}, {25, pcs}, {30, pcs}, {8, pcs},  {15, pcs}, {16, pcs},
      {17, pcs}, {18, pcs}, {19, pcs}, {20, pcs}, {21, pcs}, {9, pcs},  {10, pcs}, {24, len}, {11, pcs}};
  for (const auto& [n, e] : order)
    Add({}, e, n);
}

PriceContext::PriceContext() {
  SpisokParam.FillDefault();
}

// Assigning a fresh context also refills the parameter list, because the constructor calls
// FillDefault. The base and current group pointers are lost too.
void PriceContext::Reset() {
  *this = PriceContext();
}

PriceContext& PriceCtx() {
  static PriceContext ctx;
  return ctx;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// The order and kinds of these four entries form the starting layout of each new material's
// ParamM.
void AddDefaultParams(TSPM& p) {
  p.AddParamR(0);
  p.AddParamS({});
  p.AddParamR(0);
  p.AddParamR(0);
}

// Renames the first entry with exactly this name and stops; a later duplicate keeps its old name
// and code. Names are compared untrimmed.
void SetNameKod(TKomplektMaterial& list, const std::string& OldI, const std::string& NewI, const std::string& NewK) {
  for (auto& m : list.Items)
    if (m->imj == OldI) {
      m->imj = NewI, m->kod = NewK;
      return;
    }
}

void SetNameKod(TKomplektOperacij& list, const std::string& OldI, const std::string& NewI, const std::string& NewK) {
  for (auto& o : list.Items)
    if (o->imj == OldI) {
      o->imj = NewI, o->kod = NewK;
      return;
    }
}

// The attendant chain check of a record named `self` whose parent is p.
std::string CheckChain(const std::string& self, const TElGruppa* p) {
  // Names are compared, not addresses, so two different records with the same name on one chain
  // also count as a repetition.
  std::vector<std::string> names{self};
  std::string group;
  bool repeated = false;
  // A cycle repeats a name at the latest when it comes back to an entry
  // already seen: the walk stops at the first repetition.
  while (p && !repeated) {
    repeated = std::find(names.begin(), names.end(), p->imj) != names.end();
    names.push_back(p->imj);
    group = p->MainG ? p->MainG->fullimj : std::string();
    const TElGruppa* next = nullptr;
    if (auto* m = AsMaterial(p))
      next = m->Parend;
    else if (auto* o = AsOperation(p))
      next = o->Parend;
    p = next;
  }
  if (!repeated) return {};
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    path += "/" + *it;
  // Names are joined from the outermost parent back to the start. If A has parent B and B has
  // parent A, names is A, B, A and the path is /A/B/A, preceded by the full path of the group of
  // the last record visited and two backslashes. An empty result means no repetition.
  return group + "\\\\" + path;
}

} // namespace

TZapisMaterial::TZapisMaterial() : TElGruppa(PriceKindMaterial) {
  AddDefaultParams(ParamM);
}
TZapisMaterial::~TZapisMaterial() = default;

// Deep copy: attendants are duplicated through their own Copy. InBM and NomPaket are left out, so
// a copy must be linked again before its base record can be used; Clone carries both over.
std::unique_ptr<TZapisMaterial> TZapisMaterial::Copy() const {
  auto c = std::make_unique<TZapisMaterial>();
  c->imj = imj, c->kod = kod, c->kodG = kodG, c->EdIz = EdIz, c->FF = FF;
  c->Cena = Cena, c->Kol = Kol, c->KolHand = KolHand, c->Kf = Kf;
  for (const auto& m : SoputM.Items)
    c->SoputM.Add(m->Copy());
  for (const auto& o : SoputO.Items)
    c->SoputO.Add(o->Copy());
  // The constructor has already put the four default parameters into c->ParamM when this runs.
  ParamM.CopyP(c->ParamM);
  return c;
}

std::unique_ptr<TSmetaMaterialData> TZapisMaterial::Clone() const {
  auto c = Copy();
  c->InBM = InBM;
  c->NomPaket = NomPaket;
  return c;
}

// Takes over the base data but leaves quantities, attendants and parameters as they are.
void TZapisMaterial::SetParamBaza(const TZapisMaterial& M) {
  imj = M.imj, kod = M.kod, kodG = M.kodG, EdIz = M.EdIz, FF = M.FF;
  Cena = M.Cena, Kf = M.Kf;
}

// Trims the stored name in place even when it doesn't match, so a lookup can modify the record. On
// a miss k is left empty.
bool TZapisMaterial::Dai_KodT(const std::string& s, std::string& k) {
  imj = PriceTrim(imj);
  k.clear();
  if (PriceTrim(s) != imj) return false;
  k = kod;
  return true;
}

// The record's own name is not touched here; TGruppa::ZameniImjElementa handles that. An ind of 1
// selects attendant materials, any other value attendant operations.
void TZapisMaterial::ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK,
                                       const std::string& NewI, const std::string& NewK) {
  (void)OldK;
  if (ind == 1)
    SetNameKod(SoputM, OldI, NewI, NewK);
  else
    SetNameKod(SoputO, OldI, NewI, NewK);
}

std::string TZapisMaterial::Prowerka() const {
  return CheckChain(imj, Parend);
}

void TZapisMaterial::SoberiZapisi(TElList& S, bool all) {
  (void)all;
  S.push_back(this);
}

// Unlike SoberiZapisi, which hands out pointers to records the tree still owns, this gives the
// caller independent copies.
void TZapisMaterial::SoberiZapisiCopy(TElCopies& S) {
  S.push_back(Copy());
}

// Yields a copy of the material with operations only: first those of KO, then its own.
void TZapisMaterial::SoberiZapisiOO(TElCopies& S, const TKomplektOperacij& KO) const {
  auto c = Copy();
  c->SoputM.AllClear();
  // Copy has already brought the own operations along; without clearing they would appear twice
  // once they are added after those of KO.
  c->SoputO.AllClear();
  for (const auto& o : KO.Items)
    c->SoputO.Add(o->Copy());
  for (const auto& o : SoputO.Items)
    c->SoputO.Add(o->Copy());
  S.push_back(std::move(c));
}

void TZapisMaterial::AllClear() {
  SoputM.AllClear();
  SoputO.AllClear();
}

TZapisOperacij::TZapisOperacij() : TElGruppa(PriceKindOperation) {}
TZapisOperacij::~TZapisOperacij() = default;

// Unlike the material's Copy, this keeps the base link InBO. Only imjM is left for Clone to add.
std::unique_ptr<TZapisOperacij> TZapisOperacij::Copy() const {
  auto c = std::make_unique<TZapisOperacij>();
  c->imj = imj, c->kod = kod, c->kodG = kodG, c->EdIz = EdIz, c->FF = FF;
  c->Cena = Cena, c->Kol = Kol, c->KolHand = KolHand;
  c->InBO = InBO;
  c->ParamPanel = ParamPanel;
  for (const auto& m : SoputM.Items)
    c->SoputM.Add(m->Copy());
  for (const auto& o : SoputO.Items)
    c->SoputO.Add(o->Copy());
  return c;
}

std::unique_ptr<TSmetaOperationData> TZapisOperacij::Clone() const {
  auto c = Copy();
  c->imjM = imjM;
  return c;
}

// The price is not taken over, in contrast to materials: an operation keeps its own.
void TZapisOperacij::SetParamBaza(const TZapisOperacij& M) {
  imj = M.imj, kod = M.kod, kodG = M.kodG, EdIz = M.EdIz, FF = M.FF;
  ParamPanel = M.ParamPanel;
}

bool TZapisOperacij::Dai_KodT(const std::string& s, std::string& k) {
  imj = PriceTrim(imj);
  k.clear();
  if (PriceTrim(s) != imj) return false;
  k = kod;
  return true;
}

void TZapisOperacij::ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK,
                                       const std::string& NewI, const std::string& NewK) {
  (void)OldK;
  if (ind == 1)
    SetNameKod(SoputM, OldI, NewI, NewK);
  else
    SetNameKod(SoputO, OldI, NewI, NewK);
}

std::string TZapisOperacij::Prowerka() const {
  return CheckChain(imj, Parend);
}

void TZapisOperacij::SoberiZapisi(TElList& S, bool all) {
  (void)all;
  S.push_back(this);
}

void TZapisOperacij::SoberiZapisiCopy(TElCopies& S) {
  S.push_back(Copy());
}

void TZapisOperacij::AllClear() {
  SoputM.AllClear();
  SoputO.AllClear();
}

// ---------------------------------------------------------------------------
// Groups

TGruppa::TGruppa(const std::string& s) : TElGruppa(PriceKindGroup), fullimj(s) {
  // A new group's full path is just its name; AddGruppaInGruppa extends it, so B created inside A
  // gets the path A/B.
  imj = s;
}
TGruppa::~TGruppa() = default;

TGruppa* TGruppa::AddGruppaInGruppa(const std::string& s) {
  auto g = std::make_unique<TGruppa>(s);
  g->MainBZ = MainBZ;
  g->MainG = this;
  g->fullimj = fullimj + "/" + s;
  g->kodG = ++PriceCtx().GroupCounter;
  TGruppa* r = g.get();
  // Subgroups go to the front and records to the back, so the newest subgroup is visited first by
  // the depth-first searches.
  Structur.insert(Structur.begin(), std::move(g));
  return r;
}

// Takes ownership and returns a plain pointer, valid until the record is removed from this group.
TElGruppa* TGruppa::AddZapis(std::unique_ptr<TElGruppa> Z) {
  Z->MainG = this;
  Structur.push_back(std::move(Z));
  return Structur.back().get();
}

// Does nothing if the group's search already finds an operation of this name. The quantity is
// rounded to six decimals, the price is stored as given.
void TGruppa::AddNOp(const std::string& imjk, const std::string& imjO, const std::string& ed, int32_t n, double k,
                     double k1, double c) {
  (void)k1;
  if (Find_OperacijImj(imjO)) return;
  auto o = std::make_unique<TZapisOperacij>();
  o->imjM = imjk;
  o->imj = PriceTrim(imjO);
  o->Cena = c;
  o->Kol = PriceRound6(k);
  o->EdIz = ed;
  o->ParamPanel = n;
  Structur.push_back(std::move(o));
}

TZapisOperacij* TGruppa::AddNOperacij(const std::string& s, const std::string& sk) {
  auto o = std::make_unique<TZapisOperacij>();
  o->imj = PriceTrim(s);
  o->kod = sk;
  return static_cast<TZapisOperacij*>(AddZapis(std::move(o)));
}

// Refuses a negative quantity or a name already present in this group or its subgroups, whether on
// a material or an operation. Mind the argument order: coefficient, price, quantity here, but
// quantity, price, coefficient in TBaza::AddGRNMat.
bool TGruppa::AddNMaterial(const std::string& s, const std::string& e, const std::string& kodt, double f, double c,
                           double k) {
  if (Find_TowarImj(s) || k < 0) return false;
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = PriceTrim(s);
  m->EdIz = e;
  m->Kol = k;
  m->KolHand = 0;
  m->Cena = c;
  m->Kf = f;
  // A code of eight zeros is stored as no code, so TBaza::Find_TowarKod will not find the material
  // by it.
  m->kod = kodt == "00000000" ? std::string() : kodt;
  AddZapis(std::move(m));
  return true;
}

// Destroys the element, so Z dangles after a true result. Only addresses are compared, and only
// direct children are considered.
bool TGruppa::DelZapis(TElGruppa* Z) {
  for (size_t i = 0; i < Structur.size(); ++i)
    if (Structur[i].get() == Z) {
      Structur.erase(Structur.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

bool TGruppa::DeleteGr(TElGruppa* T) {
  if (DelZapis(T)) return true;
  for (auto& e : Structur)
    if (auto* g = AsGroup(e.get()))
      if (g->DeleteGr(T)) return true;
  return false;
}

// Rebuilds the paths of the whole subtree. FindGruppa and FindParendGruppa match on paths, so a
// stale one would make a subgroup unreachable by its new path.
void TGruppa::ZameniPath(const std::string& s) {
  fullimj = s;
  for (auto& e : Structur)
    if (auto* g = AsGroup(e.get())) g->ZameniPath(s + "/" + g->imj);
}

// Compares full paths, not bare names. G is left as it was on a miss.
bool TGruppa::FindGruppa(const std::string& s, TGruppa*& G) {
  if (PriceUpper(fullimj) == PriceUpper(s)) {
    G = this;
    return true;
  }
  for (auto& e : Structur)
    if (auto* g = AsGroup(e.get()))
      if (g->FindGruppa(s, G)) return true;
  return false;
}

// Identifies G by path rather than by address. A group never tests itself, so a top group has no
// parent and the result is null, which ends upward walks.
TGruppa* TGruppa::FindParendGruppa(const TGruppa* G) {
  const std::string target = PriceUpper(G->fullimj);
  for (auto& e : Structur)
    if (auto* g = AsGroup(e.get())) {
      if (PriceUpper(g->fullimj) == target) return this;
      if (TGruppa* r = g->FindParendGruppa(G)) return r;
    }
  return nullptr;
}

namespace {

// Depth-first search in storage order, shared by the lookups below. Match is asked about records
// only, never about groups.
template <class Match> TElGruppa* FindRecord(TGruppa& g, const Match& match) {
  for (auto& e : g.Structur) {
    if (auto* sub = AsGroup(e.get())) {
      if (TElGruppa* r = FindRecord(*sub, match)) return r;
    } else if (match(*e)) {
      // A hit has side effects: it refreshes the record's owner, which AddNOp does not set, and
      // makes this group the current one. A miss leaves the current group unchanged.
      e->MainG = &g;
      PriceCtx().TekGruppa = &g;
      return e.get();
    }
  }
  return nullptr;
}

} // namespace

TElGruppa* TGruppa::Find_TowarImj(const std::string& s) {
  const std::string t = PriceTrim(s);
  return FindRecord(*this, [&](const TElGruppa& e) { return PriceTrim(e.imj) == t; });
}

TElGruppa* TGruppa::Find_Towar(const std::string& s, const std::string& k) {
  const std::string t = PriceTrim(s);
  return FindRecord(*this, [&](const TElGruppa& e) { return PriceTrim(e.imj) == t && e.kod == k; });
}

// The code must match exactly. An empty one would match the first record without a code, which is
// why TBaza filters blank codes beforehand.
TElGruppa* TGruppa::Find_TowarKod(const std::string& kod) {
  return FindRecord(*this, [&](const TElGruppa& e) { return e.kod == kod; });
}

bool TGruppa::Dai_KodT(const std::string& s, std::string& k) {
  for (auto& e : Structur)
    if (e->Dai_KodT(s, k)) return true;
  return false;
}

// Stamps the records of the subtree; the groups' own kodG values stay.
void TGruppa::SetKodG(const std::string& k) {
  for (auto& e : Structur) {
    if (auto* g = AsGroup(e.get()))
      g->SetKodG(k);
    else if (auto* m = AsMaterial(e.get()))
      m->kodG = k;
    else if (auto* o = AsOperation(e.get()))
      o->kodG = k;
  }
}

void TGruppa::ClearKod() {
  for (auto& e : Structur) {
    if (auto* g = AsGroup(e.get()))
      g->ClearKod();
    else
      e->kod.clear();
  }
}

void TGruppa::ClearSop() {
  SoputM.AllClear();
  SoputO.AllClear();
  for (auto& e : Structur) {
    // Groups must recurse through ClearSop: AllClear on a group would delete its contents, while
    // on a record it empties only the attendant lists.
    if (auto* g = AsGroup(e.get()))
      g->ClearSop();
    else
      e->AllClear();
  }
}

void TGruppa::ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                                const std::string& NewK) {
  if (ind == 1)
    SetNameKod(SoputM, OldI, NewI, NewK);
  else
    SetNameKod(SoputO, OldI, NewI, NewK);
  for (auto& e : Structur) {
    // The kind check keeps a material rename from hitting an operation that happens to have the
    // same name.
    const bool own = ind == 1 ? e->tip == PriceKindMaterial : e->tip == PriceKindOperation;
    if (own && e->imj == OldI) e->imj = NewI, e->kod = NewK;
    e->ZameniImjElementa(ind, OldI, OldK, NewI, NewK);
  }
}

// With all set, the whole subtree is collected; otherwise just the records directly in this group,
// whose MainG is refreshed on the way.
void TGruppa::SoberiZapisi(TElList& S, bool all) {
  for (auto& e : Structur) {
    if (all)
      e->SoberiZapisi(S, all);
    else if (e->tip != PriceKindGroup) {
      e->MainG = this;
      S.push_back(e.get());
    }
  }
}

void TGruppa::SoberiZapisiO(TElCopies& S) {
  for (auto& e : Structur) {
    if (auto* g = AsGroup(e.get())) {
      g->SoberiZapisiO(S);
    } else if (auto* m = AsMaterial(e.get())) {
      // Each material yields one copy per group level, from its own group up to the top. A
      // material in A/B gives a copy with the operations of A/B and another with those of A, both
      // followed by its own operations. With no material base registered, only its own group
      // counts.
      TBaza* bm = PriceCtx().BazaM;
      for (TGruppa* g = this; g; g = bm ? bm->FindParendGruppa(g) : nullptr)
        m->SoberiZapisiOO(S, g->SoputO);
    }
  }
}

void TGruppa::SoberiZapisiCopy(TElCopies& S) {
  for (auto& e : Structur)
    e->SoberiZapisiCopy(S);
}

namespace {

// The first record of each name in a collected list, of the kind asked.
template <class T> std::unordered_map<std::string, T*> FirstByName(const TElList& list, int32_t kind) {
  std::unordered_map<std::string, T*> index;
  for (TElGruppa* e : list)
    if (e->tip == kind) index.emplace(e->imj, static_cast<T*>(e));
  return index;
}

// Name lookup built once per linking pass, replacing a tree search per attendant. It holds bare
// pointers into the bases, so records must not be removed while it is in use.
struct TLinkIndex {
  TLinkIndex(const TElList& SpisokM, const TElList& SpisokO)
      : M(FirstByName<TZapisMaterial>(SpisokM, PriceKindMaterial)),
        O(FirstByName<TZapisOperacij>(SpisokO, PriceKindOperation)) {}
  std::unordered_map<std::string, TZapisMaterial*> M;
  std::unordered_map<std::string, TZapisOperacij*> O;
};

// A name without a base record gets a null pointer, also overwriting an older link; CheckLists
// later takes null as the sign to drop the entry.
void LinkLists(TKomplektMaterial& SM, TKomplektOperacij& SO, const TLinkIndex& ix) {
  for (auto& m : SM.Items) {
    auto it = ix.M.find(m->imj);
    m->InBM = it == ix.M.end() ? nullptr : it->second;
  }
  for (auto& o : SO.Items) {
    auto it = ix.O.find(o->imj);
    o->InBO = it == ix.O.end() ? nullptr : it->second;
  }
}

// Links the attendant lists of groups only; those of records are handled in TBaza::Link.
void LinkGroup(TGruppa& g, const TLinkIndex& ix) {
  LinkLists(g.SoputM, g.SoputO, ix);
  for (auto& e : g.Structur)
    if (auto* sub = AsGroup(e.get())) {
      sub->MainG = &g;
      LinkGroup(*sub, ix);
    }
}

// Drops the entries without a base record; the others take its data and
// keep their own quantity (operations: their own price as well).
void CheckLists(TKomplektMaterial& SM, TKomplektOperacij& SO) {
  // Erasing must come first, since the loop below dereferences InBM unconditionally. The links
  // must be current: entries never linked are dropped, and the base records must still exist.
  std::erase_if(SM.Items, [](const auto& m) { return m->InBM == nullptr; });
  for (auto& m : SM.Items) {
    const TZapisMaterial& b = *m->InBM;
    m->imj = b.imj, m->kod = b.kod, m->kodG = b.kodG, m->EdIz = b.EdIz;
    m->Cena = b.Cena, m->FF = b.FF, m->Kf = b.Kf;
  }
  std::erase_if(SO.Items, [](const auto& o) { return o->InBO == nullptr; });
  for (auto& o : SO.Items) {
    const TZapisOperacij& b = *o->InBO;
    o->imj = b.imj, o->kodG = b.kodG, o->kod = b.kod, o->EdIz = b.EdIz;
    o->FF = b.FF, o->ParamPanel = b.ParamPanel;
  }
}

} // namespace

void TGruppa::UstanowkaPointer(const TElList& SpisokM, const TElList& SpisokO) {
  LinkGroup(*this, TLinkIndex(SpisokM, SpisokO));
}

// Covers the lists of groups, not of their records, which TBaza::ProwerkaSoputForM checks itself.
void TGruppa::ProwerkaSoputForMO() {
  CheckLists(SoputM, SoputO);
  for (auto& e : Structur)
    if (auto* g = AsGroup(e.get())) g->ProwerkaSoputForMO();
}

// True means that no record in the subtree carries the group code G; the first one found ends the
// search.
bool TGruppa::ProwerkaGrupp(const std::string& G) const {
  for (const auto& e : Structur) {
    if (auto* g = AsGroup(e.get())) {
      if (!g->ProwerkaGrupp(G)) return false;
    } else if (auto* m = AsMaterial(e.get())) {
      if (m->kodG == G) return false;
    } else if (auto* o = AsOperation(e.get())) {
      if (o->kodG == G) return false;
    }
  }
  return true;
}

void TGruppa::AllClear() {
  Structur.clear();
  SoputM.AllClear();
  SoputO.AllClear();
}

// ---------------------------------------------------------------------------
// Bases

TBaza::TBaza(int32_t nom) : Index(nom) {
  switch (nom) {
  case 1: ImjSklada = TranslateStr("База материалов"); break;
  case 2: ImjSklada = "База операций"; break;
  case 3: ImjSklada = "База расходов"; break;
  default: break;
  }
  NilGruppa = std::make_unique<TGruppa>(std::string());
  NilGruppa->MainBZ = this;
  TekGrupp = NilGruppa.get();
  // The counter is shared between bases, so constructing another base restarts the numbering for
  // groups added afterwards in any of them.
  PriceCtx().GroupCounter = 0;
}

TBaza::~TBaza() {
  PriceContext& ctx = PriceCtx();
  if (ctx.BazaM == this) ctx.BazaM = nullptr;
  if (ctx.BazaO == this) ctx.BazaO = nullptr;
  // Cleared whichever base owns the current group, so it can't keep pointing into the groups
  // destroyed here.
  ctx.TekGruppa = nullptr;
}

void TBaza::ClearBaza() {
  Groups.clear();
  // The previous current group was just destroyed with Groups.
  TekGrupp = NilGruppa.get();
  CountZapis = 0;
  NewBaza = true;
  PriceCtx().TekGruppa = nullptr;
}

bool TBaza::AddNewGruppa(const std::string& s) {
  TGruppa* found = nullptr;
  // The search covers subgroups by path as well, so the name A/B is refused if A already has a
  // subgroup B.
  if (FindGruppa(s, found)) return false;
  auto g = std::make_unique<TGruppa>(s);
  g->MainBZ = this;
  g->kodG = ++PriceCtx().GroupCounter;
  Groups.push_back(std::move(g));
  return true;
}

bool TBaza::AddGRNMat(const std::string& imjg, const std::string& s, const std::string& e, double k, double c, double f,
                      const std::string& kodt) {
  TGruppa* g = nullptr;
  if (!FindGruppa(imjg, g)) return false;
  if (!g->AddNMaterial(s, e, kodt, f, c, k)) return false;
  ++CountZapis;
  return true;
}

bool TBaza::DelGRZapis(const std::string& imjG, TElGruppa* Z) {
  TGruppa* g = nullptr;
  if (!FindGruppa(imjG, g)) return false;
  if (!g->DelZapis(Z)) return false;
  --CountZapis;
  return true;
}

// T may be a group or a record at any depth and is destroyed when found.
void TBaza::DeleteGr(TElGruppa* T) {
  PriceCtx().TekGruppa = nullptr;
  auto top = std::find_if(Groups.begin(), Groups.end(), [&](const auto& g) { return g.get() == T; });
  if (top != Groups.end()) {
    Groups.erase(top);
    // Removing the last top group creates a new one, so this call does not leave the base without
    // groups.
    if (Groups.empty()) AddNewGruppa("Noname");
  } else {
    for (auto& g : Groups)
      if (g->DeleteGr(T)) break;
  }
  TekGrupp = Groups.empty() ? NilGruppa.get() : Groups.front().get();
}

// The code takes precedence over the name. If the code belongs to an operation, the result is
// false and the name is not tried.
bool TBaza::ObnowiCenaMat(const std::string& kod, const std::string& Name, double cena) {
  TElGruppa* e = Find_TowarKod(kod);
  if (!e) e = Find_TowarImj(Name);
  auto* m = AsMaterial(e);
  if (!m) return false;
  m->Cena = cena;
  return true;
}

bool TBaza::FindGruppa(const std::string& s, TGruppa*& G) {
  G = NilGruppa.get();
  for (auto& g : Groups)
    if (g->FindGruppa(s, G)) return true;
  return false;
}

TGruppa* TBaza::FindParendGruppa(const TGruppa* G) {
  for (auto& g : Groups)
    if (TGruppa* r = g->FindParendGruppa(G)) return r;
  return nullptr;
}

TElGruppa* TBaza::Find_TowarImj(const std::string& s) {
  // A blank name would otherwise match the first record whose name is blank.
  if (PriceTrim(s).empty()) return nullptr;
  for (auto& g : Groups)
    if (TElGruppa* r = g->Find_TowarImj(s)) return r;
  return nullptr;
}

TElGruppa* TBaza::Find_Towar(const std::string& s, const std::string& k) {
  // One blank argument is allowed: name and code must both match, so a record without a code can
  // still be found by its name and an empty code.
  if (PriceTrim(s).empty() && PriceTrim(k).empty()) return nullptr;
  for (auto& g : Groups)
    if (TElGruppa* r = g->Find_Towar(s, k)) return r;
  return nullptr;
}

TElGruppa* TBaza::Find_TowarKod(const std::string& kod) {
  if (PriceTrim(kod).empty()) return nullptr;
  for (auto& g : Groups)
    if (TElGruppa* r = g->Find_TowarKod(kod)) return r;
  return nullptr;
}

bool TBaza::Dai_KodT(const std::string& s, std::string& k) {
  for (auto& g : Groups)
    if (g->Dai_KodT(s, k)) return true;
  return false;
}

void TBaza::SetKodG(const std::string& k) {
  for (auto& g : Groups)
    g->SetKodG(k);
}

void TBaza::ClearKod() {
  for (auto& g : Groups)
    g->ClearKod();
}

void TBaza::ClearSop() {
  for (auto& g : Groups)
    g->ClearSop();
}

void TBaza::ZameniImjElementa(const std::string& OldI, const std::string& OldK, const std::string& NewI,
                              const std::string& NewK) {
  // Index doubles as the kind selector: base 1 renames materials, the others operations. Only the
  // groups of this base are changed.
  for (auto& g : Groups)
    g->ZameniImjElementa(Index, OldI, OldK, NewI, NewK);
}

bool TBaza::ProwerkaGrupp(const std::string& G) const {
  for (const auto& g : Groups)
    if (!g->ProwerkaGrupp(G)) return false;
  return true;
}

void TBaza::SoberiZapisi(TElList& S) {
  for (auto& g : Groups)
    g->SoberiZapisi(S, true);
}

void TBaza::SoberiZapisiO(TElCopies& S) {
  for (auto& g : Groups)
    g->SoberiZapisiO(S);
}

void TBaza::SoberiZapisiCopy(TElCopies& S) {
  for (auto& g : Groups)
    g->SoberiZapisiCopy(S);
}

// Links attendants to base records by name. The materials flag says which kind this base holds,
// and so which index comes from its own records and which from BO. With BO null the other index is
// empty, those attendants get null links, and a following check would drop them.
void TBaza::Link(TBaza* BO, bool materials) {
  TElList own, other;
  SoberiZapisi(own);
  if (BO) BO->SoberiZapisi(other);
  const TLinkIndex ix(materials ? own : other, materials ? other : own);
  for (TElGruppa* e : own) {
    if (auto* m = AsMaterial(e)) {
      // A base record is its own base record, so code following InBM works on it as on an
      // attendant.
      m->InBM = m;
      LinkLists(m->SoputM, m->SoputO, ix);
    } else if (auto* o = AsOperation(e)) {
      o->InBO = o;
      LinkLists(o->SoputM, o->SoputO, ix);
    }
  }
  for (auto& g : Groups) {
    // LinkGroup sets the owner of subgroups only; top groups have none.
    g->MainG = nullptr;
    LinkGroup(*g, ix);
  }
}

void TBaza::UstanowkaPointerM(TBaza* BO) {
  Link(BO, true);
}
void TBaza::UstanowkaPointerO(TBaza* BO) {
  Link(BO, false);
}

// Run after UstanowkaPointerM or UstanowkaPointerO, as it relies on the links they set. It handles
// both kinds of record, which is why the operations variant can simply call it.
void TBaza::ProwerkaSoputForM(TBaza* BO) {
  (void)BO;
  TElList own;
  SoberiZapisi(own);
  for (TElGruppa* e : own) {
    if (auto* m = AsMaterial(e))
      CheckLists(m->SoputM, m->SoputO);
    else if (auto* o = AsOperation(e))
      CheckLists(o->SoputM, o->SoputO);
  }
  for (auto& g : Groups)
    g->ProwerkaSoputForMO();
}

void TBaza::ProwerkaSoputForO(TBaza* BO) {
  ProwerkaSoputForM(BO);
}

} // namespace orv
