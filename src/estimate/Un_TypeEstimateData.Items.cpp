/*
 * Holds the priced items of an estimate and the lists that own them. An item reads its fixed data
 * from a base object it points to and keeps its own counts; the count setters reprice it at once,
 * so stored prices match the counts. Each item owns a list of attendants, so copying an item
 * copies a tree. A list finds items by name through an index of positions, which is dropped when
 * items are removed or reordered and built again at the next search by name.
 */
#include "estimate/Un_TypeEstimateData.Items.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "stoverk/Un_BaseHelpers.h"

namespace estimate {

double CeilOrderCount(double x) {
  // The small tolerance keeps a calculation remainder from costing a whole unit: 3.0000000001
  // gives 3, while 3.01 gives 4. The next line turns a negative zero, which ceil returns even for
  // x = 0, into a plain one.
  const double r = std::ceil(x - 1e-9 * std::max(1.0, std::fabs(x)));
  return r == 0 ? 0.0 : r;
}

// ---- TEstimateObject ----

TEstimateObject::TEstimateObject(stoverk::TBaseObject* base)
    : FBaseObject(base), FListAttendant(std::make_unique<TListEstimateObject>()) {}

// Defined here because the unique_ptr needs the complete list type to delete it.
TEstimateObject::~TEstimateObject() = default;

int32_t TEstimateObject::ID() const {
  return FBaseObject ? FBaseObject->ID() : 0;
}
int32_t TEstimateObject::ID_GR() const {
  return FBaseObject ? FBaseObject->ID_GR() : 0;
}
std::string TEstimateObject::Name() const {
  return FBaseObject ? FBaseObject->Name() : std::string();
}
std::string TEstimateObject::Article() const {
  return FBaseObject ? FBaseObject->Article() : std::string();
}
std::string TEstimateObject::ClassLabel() const {
  return FBaseObject ? FBaseObject->Classes() : std::string();
}
// An item without a base object reports tbNone, which AddCopy refuses.
TTypeBaseObject TEstimateObject::TypeObject() const {
  return FBaseObject ? FBaseObject->TypeObject() : TTypeBaseObject::tbNone;
}

void TEstimateObject::ParentDataNulling() {
  FParentID_GR = 0;
  FParentGroupName.clear();
  FTypeObj = TTypeObject::toBasic;
}

// The two calculations also store results: the count after rounding and, for operations, the
// labour. Code that writes a count, norm or coefficient field directly must call this afterwards.
void TEstimateObject::Reprice() {
  FPriceEstimate = CalcPriceEstimate();
  FPriceEstAftRnd = CalcPriceAftRound();
}

void TEstimateObject::SetCount(double v) {
  FCount = v;
  Reprice();
}
void TEstimateObject::SetCountByCalcul(double v) {
  FCountByCalcul = v;
  Reprice();
}
void TEstimateObject::SetCountByAttend(double v) {
  FCountByAttend = v;
  Reprice();
}
void TEstimateObject::SetCountHand(double v) {
  FCountHand = v;
  Reprice();
}
void TEstimateObject::SetOrderCount(int32_t v) {
  FOrderCount = v;
  // For materials and operations the unrounded price is that of one piece and does not depend on
  // the order count, so only the rounded part is worked out again.
  RepriceAftRound();
}

// Prices are copied as they stand and not recalculated. FTypeObj is left out, so a copy has the
// kind its constructor gives it until the caller sets another. The target's attendants are
// replaced by copies.
void TEstimateObject::CopyFieldsTo(TEstimateObject& to) const {
  to.FParentID_GR = FParentID_GR;
  to.FParentGroupName = FParentGroupName;
  to.FCount = FCount;
  to.FCountByCalcul = FCountByCalcul;
  to.FCountByAttend = FCountByAttend;
  to.FCountHand = FCountHand;
  to.FOutputNorm = FOutputNorm;
  to.FPriceEstimate = FPriceEstimate;
  to.FPriceEstAftRnd = FPriceEstAftRnd;
  to.FCountAftRnd = FCountAftRnd;
  to.FOrderCount = FOrderCount;
  to.FNote = FNote;
  FListAttendant->Copy(*to.FListAttendant);
}

// ---- TEstimateMaterial ----

TEstimateMaterial::TEstimateMaterial(stoverk::TBaseMaterial* base) : TEstimateObject(base) {}

std::string TEstimateMaterial::Measure() const {
  return FBaseObject ? BaseMaterial()->Measure() : std::string();
}
double TEstimateMaterial::Coef() const {
  return FBaseObject ? BaseMaterial()->Coef() : 0;
}
double TEstimateMaterial::Price() const {
  return FBaseObject ? BaseMaterial()->Price() : 0;
}
double TEstimateMaterial::ModeRound() const {
  return FBaseObject ? BaseMaterial()->ModeRound() : 0;
}
const stoverk::TListMatParamModel* TEstimateMaterial::BaseParamModel() const {
  return FBaseObject ? &BaseMaterial()->ParamModel() : nullptr;
}

double TEstimateMaterial::CalcPriceEstimate() {
  return Coef() * CountTotal() * Price();
}

double TEstimateMaterial::CalcPriceAftRound() {
  // Rounding comes after multiplying by the order count, so the whole order is rounded and not
  // each piece. Coefficient 1.1, total 2 and 3 orders make 6.6: kind 2 gives 7, and kind 3 with a
  // step of 2.5 gives 3 steps, 7.5.
  double q = Coef() * CountTotal() * FOrderCount;
  const double v = ModeRound();
  switch (stoverk::RoundModeKind(v)) {
  case 2: q = CeilOrderCount(q); break;
  case 3: q = v * CeilOrderCount(q / v); break;
  default: break;
  }
  FCountAftRnd = q;
  return Price() * q;
}

double TEstimateMaterial::CountCurrentOrder(bool hasRound, bool) const {
  return hasRound ? FCountAftRnd : Coef() * CountTotal() * FOrderCount;
}

double TEstimateMaterial::PriceCurrentOrder(bool hasRound, bool) const {
  // The rounded price already covers the whole order; the unrounded one is for one piece and is
  // multiplied here.
  return hasRound ? FPriceEstAftRnd : FOrderCount * FPriceEstimate;
}

std::unique_ptr<TEstimateObject> TEstimateMaterial::CopyCreation(bool copyParam) const {
  auto m = std::make_unique<TEstimateMaterial>(BaseMaterial());
  CopyFieldsTo(*m);
  // The parameters are copied only on request, which Clone makes and AddCopy does not.
  if (copyParam) FListParamModel.Copy(m->FListParamModel);
  return m;
}

// ---- TEstimateOperation ----

TEstimateOperation::TEstimateOperation(stoverk::TBaseOperation* base) : TEstimateObject(base) {
  // The base's norm is the starting value, and LoadAttendants replaces it with the norm of the
  // attendant row.
  FOutputNorm = base ? base->OutNorm() : 0;
}

std::string TEstimateOperation::Measure() const {
  return FBaseObject ? BaseOperation()->Measure() : std::string();
}
std::string TEstimateOperation::Parameter() const {
  return FBaseObject ? BaseOperation()->Parameter() : std::string();
}
int32_t TEstimateOperation::ID_PM() const {
  return FBaseObject ? BaseOperation()->ID_PM() : 0;
}
int32_t TEstimateOperation::ID_GCS() const {
  return FBaseObject ? BaseOperation()->ID_GCS() : 0;
}
double TEstimateOperation::Price() const {
  return FBaseObject ? BaseOperation()->Price() : 0;
}
double TEstimateOperation::ModeRound() const {
  return FBaseObject ? BaseOperation()->ModeRound() : 0;
}
bool TEstimateOperation::IsModelOper() const {
  return FBaseObject && BaseOperation()->IsModelOper();
}

void TEstimateOperation::SetCoefSeria(double v) {
  FCoefSeria = v;
  Reprice();
}

double TEstimateOperation::LabourRatioCurrentOrder(bool hasRound) const {
  return hasRound ? FLabourRatioAftRnd : FOrderCount * FLabourRatio;
}

double TEstimateOperation::CalcPriceEstimate() {
  // The labour is stored as a by-product of pricing: a total of 4, a norm of 0.5 and a coefficient
  // of 0.9 give 1.8, and at a price of 10 the result is 18.
  FLabourRatio = CountTotal() * FOutputNorm * FCoefSeria;
  return Price() * FLabourRatio;
}

double TEstimateOperation::CalcPriceAftRound() {
  double q = CountTotal() * FOrderCount;
  // For operations only kind 2 rounds; under another kind the count stays exact. The labour is
  // then taken from the rounded count.
  if (stoverk::RoundModeKind(ModeRound()) == 2) q = CeilOrderCount(q);
  FCountAftRnd = q;
  FLabourRatioAftRnd = q * FOutputNorm * FCoefSeria;
  return Price() * FLabourRatioAftRnd;
}

double TEstimateOperation::CountCurrentOrder(bool hasRound, bool) const {
  return hasRound ? FCountAftRnd : CountTotal() * FOrderCount;
}

double TEstimateOperation::PriceCurrentOrder(bool hasRound, bool) const {
  return hasRound ? FPriceEstAftRnd : FOrderCount * FPriceEstimate;
}

std::unique_ptr<TEstimateObject> TEstimateOperation::CopyCreation(bool) const {
  auto o = std::make_unique<TEstimateOperation>(BaseOperation());
  CopyFieldsTo(*o);
  o->FCoefSeria = FCoefSeria;
  o->FLabourRatio = FLabourRatio;
  o->FLabourRatioAftRnd = FLabourRatioAftRnd;
  return o;
}

// ---- TEstimateCosts ----

TEstimateCosts::TEstimateCosts(stoverk::TBaseCosts* base) : TEstimateObject(base) {}

std::string TEstimateCosts::Func() const {
  return FBaseObject ? BaseCosts()->Func() : std::string();
}

double TEstimateCosts::PriceCurrentOrder(bool hasRound, bool hasRoundAdd) const {
  // The flags select among stored prices, which are returned unchanged; only the unrounded price
  // is multiplied by the order count.
  if (hasRound && hasRoundAdd) return FPriceEstAftRnd;
  if (hasRound) return FPriceMatAft;
  if (hasRoundAdd) return FPriceOprAft;
  return FOrderCount * FPriceEstimate;
}

std::unique_ptr<TEstimateObject> TEstimateCosts::CopyCreation(bool) const {
  auto c = std::make_unique<TEstimateCosts>(BaseCosts());
  CopyFieldsTo(*c);
  c->FPriceOprAft = FPriceOprAft;
  c->FPriceMatAft = FPriceMatAft;
  return c;
}

// ---- TListEstimateObject ----

TEstimateObject& TListEstimateObject::Add(std::unique_ptr<TEstimateObject> item) {
  FItems.push_back(std::move(item));
  TEstimateObject& added = *FItems.back();
  // An appended item joins a valid index at its end.
  if (FIndexValid) {
    FByName[added.Name()].push_back(Count() - 1);
    if (const stoverk::TBaseObject* base = added.BaseObject()) base->MarkIndexed();
  }
  return added;
}

void TListEstimateObject::Clear() {
  // The index holds positions in the list, so it must not outlive the items.
  IndexChanged();
  while (!FItems.empty())
    FItems.pop_back();
}

void TListEstimateObject::Delete(int32_t index) {
  // A wrong index throws before anything is changed. Remove, in contrast, ignores an item that is
  // not in the list.
  if (index < 0 || index >= Count()) throw orv::EListError(orv::Format("List index out of bounds (%d)", index));
  IndexChanged();
  FItems.erase(FItems.begin() + index);
}

int32_t TListEstimateObject::IndexOf(const TEstimateObject* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int32_t>(i);
  return -1;
}

void TListEstimateObject::Remove(TEstimateObject* item) {
  const int32_t i = IndexOf(item);
  if (i >= 0) Delete(i);
}

// Passes ownership to the caller and keeps the item alive; null when it is not in this list.
std::unique_ptr<TEstimateObject> TListEstimateObject::Extract(TEstimateObject* item) {
  const int32_t i = IndexOf(item);
  if (i < 0) return nullptr;
  std::unique_ptr<TEstimateObject> p = std::move(FItems[i]);
  IndexChanged();
  FItems.erase(FItems.begin() + i);
  return p;
}

void TListEstimateObject::ClearOfNegativeObject() {
  // Walks from the back, so a deletion does not shift the items still to be checked.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (FItems[i]->ID() < 0) Delete(i);
}

TEstimateObject* TListEstimateObject::AddCopy(const TEstimateObject& item) {
  // An item without a base object is not copied and gives null, so callers must check the answer
  // before using it.
  const TTypeBaseObject t = item.TypeObject();
  if (t != TTypeBaseObject::tbMaterial && t != TTypeBaseObject::tbOperation && t != TTypeBaseObject::tbCosts)
    return nullptr;
  return &Add(item.CopyCreation(false));
}

// Unlike CopyCreation alone, this keeps a material's parameters and the item's own FTypeObj.
std::unique_ptr<TEstimateObject> TEstimateObject::Clone() const {
  std::unique_ptr<TEstimateObject> c = CopyCreation(true);
  c->FTypeObj = FTypeObj;
  return c;
}

void TListEstimateObject::CloneTo(TListEstimateObject& newList) const {
  // Copying a list onto itself would clear the source first.
  if (&newList == this) return;
  newList.Clear();
  for (const auto& it : FItems)
    newList.Add(it->Clone());
}

void TListEstimateObject::Copy(TListEstimateObject& newList) const {
  if (&newList == this) return;
  newList.Clear();
  for (const auto& it : FItems)
    newList.AddCopy(*it);
}

// Searches in list order, so the first match wins when an id occurs under several parent groups.
TEstimateObject* TListEstimateObject::FindObjectByID(TTypeBaseObject type, int32_t id) const {
  for (const auto& it : FItems)
    if (it->TypeObject() == type && it->ID() == id) return it.get();
  return nullptr;
}

TEstimateObject* TListEstimateObject::FindObjectByParentID(TTypeBaseObject type, int32_t parentIdGr, int32_t id) const {
  for (const auto& it : FItems)
    if (it->TypeObject() == type && it->ParentID_GR() == parentIdGr && it->ID() == id) return it.get();
  return nullptr;
}

void TListEstimateObject::BuildIndex() const {
  // Positions are entered in ascending order, so those under one name keep the list's order.
  FByName.clear();
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TEstimateObject& it = *FItems[i];
    FByName[it.Name()].push_back(static_cast<int32_t>(i));
    if (const stoverk::TBaseObject* base = it.BaseObject()) base->MarkIndexed();
  }
  // Remembered so that FindObjectByName can notice a later rename of a base object, which would
  // leave an old name in the index.
  FIndexRenames = stoverk::TBaseObject::IndexedRenames();
  FIndexValid = true;
}

TEstimateObject* TListEstimateObject::FindObjectByName(TTypeBaseObject type, const std::string& name,
                                                       const std::string& article) const {
  if (!FIndexValid || FIndexRenames != stoverk::TBaseObject::IndexedRenames()) BuildIndex();
  const auto at = FByName.find(name);
  if (at == FByName.end()) return nullptr;
  // The first in the list's order.
  for (int32_t i : at->second) {
    const TEstimateObject& it = *FItems[i];
    // An empty article matches any.
    if (it.TypeObject() == type && (article.empty() || it.Article() == article)) return FItems[i].get();
  }
  return nullptr;
}

// Ignores case for the letters a to z only; other bytes are compared by unsigned value, so letters
// beyond ASCII sort after it. A name that begins another comes first: "ab" stands before "ABc".
int CompareNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

void TListEstimateObject::SortByName() {
  IndexChanged();
  // Stable, so equal names keep their earlier order.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return CompareNames(a->Name(), b->Name()) < 0; });
}

void TListEstimateObject::SortByParentName() {
  IndexChanged();
  auto modelOper = [](const TEstimateObject& o) {
    const auto* op = dynamic_cast<const TEstimateOperation*>(&o);
    return op && op->IsModelOper();
  };
  std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& a, const auto& b) {
    const bool ma = modelOper(*a), mb = modelOper(*b);
    // Model operations go to the end, whatever their group. The rest are ordered by group name,
    // then by own name.
    if (ma != mb) return !ma;
    if (a->ParentID_GR() != b->ParentID_GR()) {
      const int c = CompareNames(a->ParentGroupName(), b->ParentGroupName());
      // Groups with different ids but equal names fall through to the item names, so their items
      // are mixed.
      if (c != 0) return c < 0;
    }
    return CompareNames(a->Name(), b->Name()) < 0;
  });
}

// ---- helpers ----

double RoundToDigits(int32_t digits, double x) {
  if (digits < -20 || digits > 20)
    throw orv::ERangeError(orv::Format("Digits %d lies outside the range -20..20", digits));
  // Infinity and NaN are returned as they are.
  if (!std::isfinite(x)) return x;
  // The power is built positive for either sign of digits, and negative digits divide by it: -2
  // turns 1234 into 12.34, then 12, then 1200.
  long double power = 1;
  for (int32_t i = 0; i < std::abs(digits); ++i)
    power *= 10;
  // nearbyint in the default rounding mode: halves to the even neighbour.
  const long double r = digits >= 0 ? std::nearbyint(static_cast<long double>(x) * power) / power
                                    : std::nearbyint(static_cast<long double>(x) / power) * power;
  return static_cast<double>(r);
}

// Only a carriage return splits, and the line feed after it is trimmed away: "A\r\nB" gives A and
// B. A text with line feeds alone stays whole in first, and further carriage returns inside the
// rest stay in second.
void SplitAtLineBreak(const std::string& text, std::string& first, std::string& second) {
  auto trim = [](const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\n\r");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\n\r") - b + 1);
  };
  const size_t cr = text.find('\r');
  if (cr == std::string::npos) {
    first = trim(text);
    second.clear();
  } else {
    first = trim(text.substr(0, cr));
    second = trim(text.substr(cr + 1));
  }
}

} // namespace estimate
