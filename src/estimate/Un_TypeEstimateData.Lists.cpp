/*
 * Keeps the lists an estimate leans on: numbered parameters, group names, series coefficients,
 * output forms with their price sums, and base objects. Group names and series coefficients are
 * looked up in the list first; on a miss the lookup interface is asked and a found answer is
 * stored, so the lists double as caches. Form prices are sums over the prices already stored in
 * the items, so the items must be repriced before the forms are updated. Searches run front to
 * back and the first match wins.
 */
#include "estimate/Un_TypeEstimateData.Lists.h"

#include <cmath>

#include "estimate/Un_EstLookups.h"
#include "estimate/Un_TypeEstimateData.Items.h"
#include "platform/Exceptions.h"
#include "stoverk/Un_BaseHelpers.h"

namespace estimate {

double ParamValueAsDouble(const TParamValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return 0;
}

std::string ParamValueAsString(const TParamValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

void TListParamModel::AddParam(int32_t num, double value) {
  // Written as a negated comparison so that NaN is dropped too, along with values under 1e-8 in
  // size.
  if (!(std::fabs(value) >= 1e-8)) return;
  for (auto& it : FItems)
    if (it.FNumber == num) {
      // A repeated number adds up instead of making a second entry: 3 stored and 2.5 added gives
      // 5.5, held as a double from then on. A stored text counts as 0.
      it.FValue = ParamValueAsDouble(it.FValue) + value;
      return;
    }
  // A panel's material gathers about twenty parameters: room for them at
  // once rather than growing step by step.
  if (FItems.empty()) FItems.reserve(24);
  FItems.push_back({num, value});
}

TParamValue TListParamModel::GetValueParam(int32_t num) const {
  for (const auto& it : FItems)
    if (it.FNumber == num) return it.FValue;
  // An absent number reads as integer 0, the same as a stored zero; GetNumberItemParam tells the
  // two apart by returning -1.
  return int64_t(0);
}

int32_t TListParamModel::GetNumberItemParam(int32_t numberPar) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].FNumber == numberPar) return static_cast<int32_t>(i);
  return -1;
}

int32_t TListParamModel::GetNumberParam(const TParamValue& value) const {
  for (const auto& it : FItems) {
    // The third alternative of the variant needs the same alternative and an equal value on both
    // sides. The others compare as doubles, so integer 2 matches 2.0.
    if (it.FValue.index() == 2 || value.index() == 2) {
      if (it.FValue == value) return it.FNumber;
    } else if (ParamValueAsDouble(it.FValue) == ParamValueAsDouble(value)) {
      return it.FNumber;
    }
  }
  return -1;
}

void TListParamModel::ReplaceNumberParam(int32_t oldNum, int32_t newNum) {
  for (auto& it : FItems)
    if (it.FNumber == oldNum) {
      it.FNumber = newNum;
      return;
    }
}

void TListParamModel::AddFromList(const TListParamModel& list) {
  for (const auto& it : list.FItems)
    AddParam(it.FNumber, ParamValueAsDouble(it.FValue));
}

// The copy is rebuilt through AddParam, so integers arrive as doubles, and texts and values under
// 1e-8 are left out; positions can therefore differ from the source.
void TListParamModel::Copy(TListParamModel& newList) const {
  // Without this test, clearing the target would empty the source.
  if (&newList == this) return;
  newList.Clear();
  newList.AddFromList(*this);
}

// ---- group names ----

std::string TListParentData::GetValueParentData(stoverk::TTypeBaseObject type, int32_t num, IEstimateLookups* lookups) {
  for (const auto& it : FItems)
    if (it.FTypeObject == type && it.FNumber == num) return it.FValue;
  // An empty name is stored as well, so the lookup is not repeated until RemoveKind drops the
  // entries of that kind.
  const std::string name = lookups ? lookups->GetGroupName(static_cast<int32_t>(type), num) : std::string();
  AddParentData(type, num, name);
  return name;
}

void TListParentData::RemoveKind(stoverk::TTypeBaseObject type) {
  std::erase_if(FItems, [type](const TItemParentData& d) { return d.FTypeObject == type; });
}

// ---- series coefficients ----

double TItemCoefSeria::CalcCoef(int32_t value) const {
  // An end coefficient of about 0 means a constant coefficient; equal bounds would divide by zero
  // below.
  if (std::fabs(FEndCoef) < 1e-8 || FEndValue == FStartValue) return FStartCoef;
  const double slope = (FEndCoef - FStartCoef) / (static_cast<double>(FEndValue) - FStartValue);
  // Straight line between the bounds: from 10 to 20 with coefficients 1.0 and 0.8 the slope is
  // -0.02, so 15 gives 0.9. A result that is not positive falls back to the start coefficient.
  const double c = FStartCoef + (static_cast<double>(value) - FStartValue) * slope;
  return c > 0 ? c : FStartCoef;
}

TItemCoefSeria& TListCoefSeria::AddItem(int32_t idGr, int32_t sValue, int32_t eValue, double sCoef, double eCoef) {
  FItems.push_back({idGr, sValue, eValue, sCoef, eCoef});
  return FItems.back();
}

double TListCoefSeria::GetValueCoefSeria(int32_t idGr, int32_t value, IEstimateLookups* lookups) {
  for (const auto& it : FItems)
    if (it.FID_Group == idGr && it.FStartValue <= value && value <= it.FEndValue) return it.CalcCoef(value);
  if (!lookups) return 1.0;
  int32_t start = value, end = value;
  double sc = 1.0, ec = 1.0;
  // A failed lookup yields 1.0 and is not stored, so the next call asks again.
  if (!lookups->GetCoefSeriaRange(idGr, start, end, sc, ec)) return 1.0;
  return AddItem(idGr, start, end, sc, ec).CalcCoef(value);
}

// ---- output forms ----

std::string TEstimateOutForm::GetName() const {
  return FBaseObject ? FBaseObject->Name() : std::string();
}
std::string TEstimateOutForm::GetEntry_Class() const {
  return FBaseObject ? FBaseObject->Entry_Class() : std::string();
}
int32_t TEstimateOutForm::GetTypeObject() const {
  return FBaseObject ? FBaseObject->TypeObject() : 0;
}

void TEstimateOutForm::UpdatePrice(const std::string& oClass, double oPriceAft, double oPrice) {
  if (!stoverk::ClassCodesOverlap(oClass, GetEntry_Class(), true)) return;
  FPrice += oPrice;
  FPriceAftRnd += oPriceAft;
}

void TEstimateOutForm::OwnBaseObject(std::unique_ptr<TBaseOutFormClass> base) {
  // Shared ownership lets copies of the form made by AddCopy keep the base object alive after this
  // form releases it.
  FOwned = std::shared_ptr<TBaseOutFormClass>(std::move(base));
  FBaseObject = FOwned.get();
}

void TEstimateOutForm::FreeBaseObject() {
  // A borrowed base object stays in place; the pointer is cleared only when it refers to the owned
  // one.
  if (FOwned && FBaseObject == FOwned.get()) FBaseObject = nullptr;
  FOwned.reset();
}

TEstimateOutForm& TListEstimateOutForm::AddEstimate(const TBaseOutFormClass* base) {
  FItems.push_back(std::make_unique<TEstimateOutForm>(base));
  return *FItems.back();
}

TEstimateOutForm& TListEstimateOutForm::AddCopy(const TEstimateOutForm& from) {
  FItems.push_back(std::make_unique<TEstimateOutForm>(from));
  return *FItems.back();
}

TEstimateOutForm* TListEstimateOutForm::FindObjectByName(int32_t type, const std::string& name) const {
  for (const auto& it : FItems)
    if (it->GetTypeObject() == type && it->GetName() == name) return it.get();
  return nullptr;
}

void TListEstimateOutForm::UpdatePrice(const TListEstimateObject& list, int32_t typeList) {
  // Zeroing first keeps a repeated call from doubling the sums; forms of other kinds keep theirs.
  for (const auto& e : FItems)
    if (e->GetTypeObject() == typeList) e->NullingPrices();
  if (typeList == 0) return;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TEstimateObject& item = list.Items(i);
    const int32_t kind = static_cast<int32_t>(item.TypeObject());
    if (kind != typeList) continue;
    // One item can add to several forms when its class overlaps theirs. Attendants are not
    // visited, just the items of the list itself.
    for (const auto& e : FItems)
      if (e->GetTypeObject() == kind) e->UpdatePrice(item.ClassLabel(), item.PriceEstAftRound(), item.PriceEstimate());
  }
}

void TListEstimateOutForm::FreeBaseObject() {
  for (const auto& e : FItems)
    e->FreeBaseObject();
}

// ---- base objects ----

stoverk::TBaseObject& TListBaseObject::Add(std::unique_ptr<stoverk::TBaseObject> o) {
  FItems.push_back(std::move(o));
  return *FItems.back();
}

stoverk::TBaseObject* TListBaseObject::FindObjectByID(stoverk::TTypeBaseObject type, int32_t id) const {
  for (const auto& it : FItems)
    if (it->TypeObject() == type && it->ID() == id) return it.get();
  return nullptr;
}

stoverk::TBaseObject* TListBaseObject::FindObjectByName(stoverk::TTypeBaseObject type, const std::string& name,
                                                        const std::string& article) const {
  for (const auto& it : FItems)
    if (it->TypeObject() == type && it->Name() == name && (article.empty() || it->Article() == article))
      return it.get();
  return nullptr;
}

void TListBaseObject::ClearOfNegativeObject() {
  // Runs backwards so that a deletion does not shift the positions still to be checked.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (FItems[i]->ID() < 0) Delete(i);
}

void TListBaseObject::RemoveKind(stoverk::TTypeBaseObject type) {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (FItems[i]->TypeObject() == type) Delete(i);
}

bool TListBaseObject::HasKind(stoverk::TTypeBaseObject type) const {
  for (const auto& item : FItems)
    if (item->TypeObject() == type) return true;
  return false;
}

// Frees the object, while estimate items hold plain pointers to their base objects, so no item
// still in use may refer to it.
void TListBaseObject::Delete(int32_t index) {
  if (index < 0 || index >= Count()) throw orv::EListError(orv::Format("List index out of bounds (%d)", index));
  FItems.erase(FItems.begin() + index);
}

void TListBaseObject::Copy(TListBaseObject& newList) const {
  if (&newList == this) return;
  newList.FItems.clear();
  for (const auto& it : FItems)
    if (it->TypeObject() != stoverk::TTypeBaseObject::tbNone) newList.FItems.push_back(it->CopyCreation());
}

} // namespace estimate
