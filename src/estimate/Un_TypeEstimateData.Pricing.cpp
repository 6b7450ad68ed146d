// The pricing of an estimate: series coefficients, the cost formulas with
// their four evaluations, the totals and the reactions to a new order count
// or new rounding switches.
#include <cmath>

#include "base/FormulaEval.h"
#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

namespace {

template <class F> void ForEachOperation(TListEstimateObject& list, F f) {
  for (int32_t i = 0; i < list.Count(); ++i)
    if (auto* o = dynamic_cast<TEstimateOperation*>(&list.Items(i))) f(*o);
}

// The value of a cost formula over the variables of one pass; 0 for an
// empty formula and for anything the evaluator rejects.
double EvaluateFormula(const std::string& func, const orv::TFormulaVariables& vars) {
  if (func.empty()) return 0;
  std::string text = func;
  for (char& c : text)
    if (c == ',') c = '.';
  double v = 0;
  if (!orv::CalcFormula(text, v, 0, vars) || !std::isfinite(v)) return 0;
  return v;
}

} // namespace

double TEstimate::GetValueCoefSeria(int32_t idGr) {
  return FAutoCoefSeria ? FListCoefSeria.GetValueCoefSeria(idGr, FOrderCount, FLookups) : FHandCoefSeria;
}

void TEstimate::ApplyAutoCoefSeria() {
  ForEachOperation(FListObjectOpr, [this](TEstimateOperation& o) {
    o.SetCoefSeria(FListCoefSeria.GetValueCoefSeria(o.ID_GCS(), FOrderCount, FLookups));
  });
  FListOutForm.UpdatePrice(FListObjectOpr, 2);
  EvaluateCosts();
  CalculatePriceCosts(false);
}

void TEstimate::ApplyHandCoefSeria() {
  ForEachOperation(FListObjectOpr, [this](TEstimateOperation& o) { o.SetCoefSeria(FHandCoefSeria); });
  FListOutForm.UpdatePrice(FListObjectOpr, 2);
  EvaluateCosts();
  CalculatePriceCosts(false);
}

void TEstimate::SetAutoCoefSeria(bool value) {
  FAutoCoefSeria = value;
  if (value)
    ApplyAutoCoefSeria();
  else
    ApplyHandCoefSeria();
  CalculatePriceOperation();
  CalculatePriceCosts(true);
}

void TEstimate::SetHandCoefSeria(double value) {
  FHandCoefSeria = value;
  ApplyHandCoefSeria();
  CalculatePriceOperation();
  CalculatePriceCosts(true);
}

void TEstimate::SetOrderCount(int32_t value) {
  FOrderCount = value;
  if (FAutoCoefSeria) ApplyAutoCoefSeria();
  for (TListEstimateObject* l : {&FListObjectMat, &FListObjectOpr, &FListObjectCost})
    for (int32_t i = 0; i < l->Count(); ++i)
      l->Items(i).SetOrderCount(value);
  CalculateEstimate();
}

void TEstimate::SetModeRound(bool hasMat, bool hasOpr) {
  FHasMatAftRound = hasMat;
  FHasOprAftRound = hasOpr;
  CalculateEstimate();
}

void TEstimate::CalculatePriceMaterial() {
  double sum = 0;
  for (int32_t i = 0; i < FListObjectMat.Count(); ++i)
    sum += FListObjectMat.Items(i).PriceCurrentOrder(FHasMatAftRound, false);
  FPriceMaterial = sum;
}

void TEstimate::CalculatePriceOperation() {
  double sum = 0, labour = 0;
  for (int32_t i = 0; i < FListObjectOpr.Count(); ++i) {
    TEstimateObject& o = FListObjectOpr.Items(i);
    sum += o.PriceCurrentOrder(FHasOprAftRound, false);
    if (auto* op = dynamic_cast<TEstimateOperation*>(&o)) labour += op->LabourRatio();
  }
  FPriceOperation = sum;
  FLabourRatio = FOrderCount * labour;
}

void TEstimate::CalculatePriceCosts(bool update) {
  if (update) EvaluateCosts();
  double sum = 0;
  for (int32_t i = 0; i < FListObjectCost.Count(); ++i)
    sum += FListObjectCost.Items(i).PriceCurrentOrder(FHasMatAftRound, FHasOprAftRound);
  FPriceCosts = sum;
}

void TEstimate::EvaluateCosts() {
  // pass 0: for one product; 1: everything rounded; 2: operations rounded;
  // 3: materials rounded.
  for (int pass = 0; pass < 4; ++pass) {
    orv::TFormulaVariables vars;
    for (int32_t i = 0; i < FListOutForm.Count(); ++i) {
      const TEstimateOutForm& e = FListOutForm.Items(i);
      double v = 0;
      switch (pass) {
      case 0: v = e.Price(); break;
      case 1: v = e.PriceAftRound(); break;
      case 2: v = e.GetTypeObject() == 2 ? e.PriceAftRound() : FOrderCount * e.Price(); break;
      default: v = e.GetTypeObject() == 1 ? e.PriceAftRound() : FOrderCount * e.Price(); break;
      }
      vars.emplace_back(e.GetName(), v);
    }
    for (int32_t i = 0; i < FListObjectCost.Count(); ++i) {
      auto* c = dynamic_cast<TEstimateCosts*>(&FListObjectCost.Items(i));
      if (!c) continue;
      const double v = EvaluateFormula(c->Func(), vars);
      switch (pass) {
      case 0: c->FPriceEstimate = v; break;
      case 1: c->FPriceEstAftRnd = v; break;
      case 2: c->FPriceOprAft = v; break;
      default: c->FPriceMatAft = v; break;
      }
    }
  }
}

void TEstimate::CalculateEstimate() {
  CalculatePriceMaterial();
  CalculatePriceOperation();
  FListOutForm.UpdatePrice(FListObjectMat, 1);
  FListOutForm.UpdatePrice(FListObjectOpr, 2);
  CalculatePriceCosts(true);
}

void TEstimate::RecalculateAftRound() {
  for (TListEstimateObject* l : {&FListObjectMat, &FListObjectOpr})
    for (int32_t i = 0; i < l->Count(); ++i)
      l->Items(i).RepriceAftRound();
}

} // namespace estimate
