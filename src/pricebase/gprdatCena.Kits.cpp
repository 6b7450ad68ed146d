// Kits: flat owned lists of material and operation entries.
#include <cmath>

#include "pricebase/gprdatCena.h"

namespace orv {

namespace {
constexpr double Tiny = 1e-10;
}

TKomplektMaterial::TKomplektMaterial() = default;
TKomplektMaterial::~TKomplektMaterial() = default;
TKomplektMaterial::TKomplektMaterial(TKomplektMaterial&&) noexcept = default;
TKomplektMaterial& TKomplektMaterial::operator=(TKomplektMaterial&&) noexcept = default;

TZapisMaterial* TKomplektMaterial::Add(std::unique_ptr<TZapisMaterial> M) {
  Items.push_back(std::move(M));
  return Items.back().get();
}

int32_t TKomplektMaterial::FindInd(const std::string& s, const std::string& kod) {
  for (size_t i = 0; i < Items.size(); ++i) {
    TZapisMaterial& m = *Items[i];
    m.imj = PriceTrim(m.imj);
    if (!kod.empty() ? m.kod == kod : m.imj == s) return static_cast<int32_t>(i);
  }
  return -1;
}

TZapisMaterial* TKomplektMaterial::FindObj(const std::string& s, const std::string& kod) const {
  (void)kod;
  for (const auto& m : Items)
    if (m->imj == s) return m.get();
  return nullptr;
}

void TKomplektMaterial::AddNM(const std::string& s, const std::string& kodt, const std::string& e, double k, double kh,
                              double c, double f) {
  const int32_t i = FindInd(s, kodt);
  if (i >= 0) {
    TZapisMaterial& m = *Items[static_cast<size_t>(i)];
    m.Kol += k;
    m.KolHand += kh;
    if (m.Kol < Tiny) m.Kol = 0;
    if (std::fabs(m.Kol) < Tiny && std::fabs(m.KolHand) < Tiny) DeleteM(i);
    return;
  }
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

} // namespace orv
