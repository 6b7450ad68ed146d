#include "estimate/Un_TypeEstimateData.h"

#include <cmath>

namespace estimate {

using stoverk::TTypeBaseObject;

namespace {
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
} // namespace

// ---- TEstimate ----

TEstimate::TEstimate(IEstimateLookups* lookups, bool hasMatRnd, bool hasOprRnd)
    : FHasMatAftRound(hasMatRnd), FHasOprAftRound(hasOprRnd), FLookups(lookups) {}

TEstimate::~TEstimate() = default;

void TEstimate::Clear() {
  FOrderName.clear();
  FProductName.clear();
  FProductArticle.clear();
  FOrderCount = 1;
  FListObjectMat.Clear();
  FListObjectOpr.Clear();
  FListObjectCost.Clear();
  FListParamModel.Clear();
}

bool TEstimate::HasDataCountHand() const {
  for (const TListEstimateObject* l : {&FListObjectMat, &FListObjectOpr})
    for (int32_t i = 0; i < l->Count(); ++i)
      if (std::fabs(l->Items(i).CountHand()) >= 1e-8) return true;
  return false;
}

TEstimateObject* TEstimate::GetMaterialByName(const std::string& name, const std::string& article) const {
  return FListObjectMat.FindObjectByName(TTypeBaseObject::tbMaterial, name, article);
}

TEstimateObject* TEstimate::GetOperationByName(const std::string& name) const {
  return FListObjectOpr.FindObjectByName(TTypeBaseObject::tbOperation, name, std::string());
}

void TEstimate::UpdateListOutForm(const TListBaseOutFormClass& list) {
  FListOutForm.Clear();
  for (int32_t i = 0; i < list.Count(); ++i)
    FListOutForm.AddEstimate(&list.Items(i));
}

void TEstimate::SetNoteFromBase(bool value) {
  for (int32_t i = 0; i < FListObjectMat.Count(); ++i) {
    auto* m = dynamic_cast<TEstimateMaterial*>(&FListObjectMat.Items(i));
    if (!m || !m->BaseMaterial() || m->BaseMaterial()->Comment().empty()) continue;
    const std::string& comment = m->BaseMaterial()->Comment();
    if (value && m->Note().empty())
      m->SetNote(comment);
    else if (!value && m->Note() == comment)
      m->SetNote(std::string());
  }
}

void TEstimate::FillDataListCost(TListEstimate& list) {
  FListObjectCost.Clear();
  UpdateListOutForm(list.ListOutFormClass());
  TListBaseObject& bases = list.ListBaseObject();
  for (int32_t i = 0; i < bases.Count(); ++i) {
    stoverk::TBaseObject& b = bases.Items(i);
    if (b.TypeObject() != TTypeBaseObject::tbCosts || b.ID_GR() < 0) continue;
    auto c = std::make_unique<TEstimateCosts>(static_cast<stoverk::TBaseCosts*>(&b));
    c->FParentID_GR = b.ID_GR();
    c->FParentGroupName = list.ListParentData().GetValueParentData(TTypeBaseObject::tbCosts, b.ID_GR(), FLookups);
    c->FOrderCount = FOrderCount;
    FListObjectCost.Add(std::move(c));
  }
}

// ---- TListEstimate ----

TListEstimate::TListEstimate(IEstimateLookups* lookups) : FLookups(lookups) {
  AddNewEstimate();
}

TListEstimate::~TListEstimate() {
  FItems.clear();
}

TEstimate& TListEstimate::AddNewEstimate() {
  FItems.push_back(std::make_unique<TEstimate>(FLookups, FModeMatAftRound, FModeOprAftRound));
  FCurrentEstimate = FItems.back().get();
  return *FItems.back();
}

TEstimate& TListEstimate::Add(std::unique_ptr<TEstimate> e) {
  if (!e->Lookups()) e->SetLookups(FLookups);
  FItems.push_back(std::move(e));
  return *FItems.back();
}

void TListEstimate::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  const bool wasCurrent = FItems[index].get() == FCurrentEstimate;
  FItems.erase(FItems.begin() + index);
  if (wasCurrent) FCurrentEstimate = FItems.empty() ? nullptr : FItems[0].get();
}

void TListEstimate::Clear(bool newEst) {
  FCurrentNegID = -1;
  FLoopReported = false;
  FCurrentEstimate = nullptr;
  FItems.clear();
  FListEsimateObject.ClearOfNegativeObject();
  FListBaseObject.ClearOfNegativeObject();
  if (newEst) AddNewEstimate();
}

TEstimate* TListEstimate::GetEstimateByFileName(const std::string& value) const {
  for (const auto& e : FItems)
    if (e->FileName() == value) return e.get();
  return nullptr;
}

void TListEstimate::SetEstimateCurrent(int32_t index) {
  if (index >= 0 && index < Count()) FCurrentEstimate = FItems[index].get();
}

void TListEstimate::SetModeRoundEstimate(bool hasMat, bool hasOpr) {
  if (hasMat == FModeMatAftRound && hasOpr == FModeOprAftRound) return;
  FModeMatAftRound = hasMat;
  FModeOprAftRound = hasOpr;
  for (const auto& e : FItems)
    e->SetModeRound(hasMat, hasOpr);
}

void TListEstimate::SetBaseComment(bool value) {
  for (const auto& e : FItems)
    e->SetNoteFromBase(value);
}

void TListEstimate::LoadFromBaseCosts() {
  for (const auto& e : FItems)
    e->ListObjectCost().Clear();
  FListBaseObject.RemoveKind(TTypeBaseObject::tbCosts);
  FListParentData.RemoveKind(TTypeBaseObject::tbCosts);
  if (FLookups) FLookups->LoadAllBaseCosts(FListBaseObject.Raw());
}

void TListEstimate::LoadFromBaseOutFormClass() {
  for (const auto& e : FItems)
    e->ListOutForm().Clear();
  FListOutFormClass.Clear();
  if (FLookups) FLookups->LoadOutFormClasses(FListOutFormClass);
}

void TListEstimate::LoadFromBaseUserParam() {
  FListUserParamModel.Clear();
  if (FLookups) FLookups->LoadUserParamModel(FListUserParamModel);
}

void TListEstimate::AddParamsMaterial() {
  for (const auto& e : FItems) {
    TListEstimateObject& mats = e->ListObjectMat();
    for (int32_t i = 0; i < mats.Count(); ++i) {
      auto* m = dynamic_cast<TEstimateMaterial*>(&mats.Items(i));
      const stoverk::TListMatParamModel* linked = m ? m->BaseParamModel() : nullptr;
      if (!linked) continue;
      for (int32_t k = 0; k < linked->Count(); ++k)
        e->ListParamModel().AddParam(linked->Key(k), m->CountByCalcul());
    }
  }
}

stoverk::TBaseObject* TListEstimate::FindOrReadBase(TTypeBaseObject type, const std::string& name,
                                                    const std::string& article, int32_t id,
                                                    const std::string& madeUpArticle) {
  stoverk::TBaseObject* base =
      id > 0 ? FListBaseObject.FindObjectByID(type, id) : FListBaseObject.FindObjectByName(type, name, article);
  if (base) return base;
  std::unique_ptr<stoverk::TBaseObject> read;
  if (FLookups) {
    switch (type) {
    case TTypeBaseObject::tbMaterial: {
      std::unique_ptr<stoverk::TBaseMaterial> m;
      if (FLookups->LoadBaseMaterial(m, name, article, id)) read = std::move(m);
      break;
    }
    case TTypeBaseObject::tbOperation: {
      std::unique_ptr<stoverk::TBaseOperation> o;
      if (FLookups->LoadBaseOperation(o, name, id)) read = std::move(o);
      break;
    }
    case TTypeBaseObject::tbCosts: {
      std::unique_ptr<stoverk::TBaseCosts> c;
      if (FLookups->LoadBaseCosts(c, name, id)) read = std::move(c);
      break;
    }
    default: break;
    }
  }
  if (!read) {
    const int32_t negId = ID_NegObject();
    switch (type) {
    case TTypeBaseObject::tbMaterial: read = std::make_unique<stoverk::TBaseMaterial>(negId, -1); break;
    case TTypeBaseObject::tbOperation: read = std::make_unique<stoverk::TBaseOperation>(negId, -1); break;
    default: read = std::make_unique<stoverk::TBaseCosts>(negId, -1); break;
    }
    read->SetName(name);
    read->SetArticle(madeUpArticle);
  }
  return &FListBaseObject.Add(std::move(read));
}

std::unique_ptr<TEstimateMaterial> TListEstimate::GetEstimateMaterial(const std::string& name,
                                                                      const std::string& article, int32_t id) {
  const std::string keyArticle = FCompareByName ? std::string() : article;
  std::string n = name;
  TEstimateObject* proto = nullptr;
  if (id > 0) {
    proto = FListEsimateObject.FindObjectByID(TTypeBaseObject::tbMaterial, id);
  } else {
    n = Trim(name);
    if (n.empty()) n = "Unknown material";
    proto = FListEsimateObject.FindObjectByName(TTypeBaseObject::tbMaterial, n, keyArticle);
  }
  if (!proto) {
    stoverk::TBaseObject* base = FindOrReadBase(TTypeBaseObject::tbMaterial, n, keyArticle, id, article);
    auto p = std::make_unique<TEstimateMaterial>(static_cast<stoverk::TBaseMaterial*>(base));
    proto = &FListEsimateObject.Add(std::move(p));
    LoadAttendants(*proto);
  }
  std::unique_ptr<TEstimateObject> copy = proto->CopyCreation(false);
  copy->ParentDataNulling();
  return std::unique_ptr<TEstimateMaterial>(static_cast<TEstimateMaterial*>(copy.release()));
}

std::unique_ptr<TEstimateOperation> TListEstimate::GetEstimateOperation(const std::string& name, int32_t id) {
  TEstimateObject* proto = id > 0 ? FListEsimateObject.FindObjectByID(TTypeBaseObject::tbOperation, id)
                                  : FListEsimateObject.FindObjectByName(TTypeBaseObject::tbOperation, name, "");
  if (!proto) {
    stoverk::TBaseObject* base = FindOrReadBase(TTypeBaseObject::tbOperation, name, "", id, "");
    auto p = std::make_unique<TEstimateOperation>(static_cast<stoverk::TBaseOperation*>(base));
    proto = &FListEsimateObject.Add(std::move(p));
    LoadAttendants(*proto);
  }
  std::unique_ptr<TEstimateObject> copy = proto->CopyCreation(false);
  copy->ParentDataNulling();
  return std::unique_ptr<TEstimateOperation>(static_cast<TEstimateOperation*>(copy.release()));
}

std::unique_ptr<TEstimateCosts> TListEstimate::GetEstimateCosts(const std::string& name, int32_t id) {
  stoverk::TBaseObject* base = FindOrReadBase(TTypeBaseObject::tbCosts, name, "", id, "");
  auto c = std::make_unique<TEstimateCosts>(static_cast<stoverk::TBaseCosts*>(base));
  c->SetParentID_GR(base->ID_GR());
  c->SetParentGroupName(FListParentData.GetValueParentData(TTypeBaseObject::tbCosts, base->ID_GR(), FLookups));
  return c;
}

} // namespace estimate
