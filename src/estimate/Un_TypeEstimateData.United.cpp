// The united estimate of a project: item 0 of the list sums the products.
// Lines are added field by field, never through the repricing setters, so
// that each rounded value of a product's line enters once and each
// per-product value as often as the product is ordered.
#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

using stoverk::TTypeBaseObject;

void TEstimate::AddEstimateToUnited(const TEstimate& e) {
  const int32_t k = e.FOrderCount;
  // A copy standing for one product of the order; the rest is added below.
  auto appendCopy = [](TListEstimateObject& list, const TEstimateObject& src) -> TEstimateObject& {
    TEstimateObject& line = list.Add(src.CopyCreation(false));
    line.FOrderCount = 1;
    return line;
  };

  for (int32_t i = 0; i < e.FListObjectMat.Count(); ++i) {
    const TEstimateObject& s = e.FListObjectMat.Items(i);
    TEstimateObject* line = FListObjectMat.FindObjectByName(s.TypeObject(), s.Name(), s.Article());
    int32_t f = k;
    if (line) {
      line->FCountAftRnd += s.FCountAftRnd;
      line->FPriceEstAftRnd += s.FPriceEstAftRnd;
    } else {
      line = &appendCopy(FListObjectMat, s);
      f = k - 1;
    }
    if (f > 0) {
      line->FCountByCalcul += f * s.FCountByCalcul;
      line->FCountByAttend += f * s.FCountByAttend;
      line->FCountHand += f * s.FCountHand;
      line->FPriceEstimate += f * s.FPriceEstimate;
    }
  }

  for (int32_t i = 0; i < e.FListObjectOpr.Count(); ++i) {
    const TEstimateObject& s = e.FListObjectOpr.Items(i);
    const auto* so = dynamic_cast<const TEstimateOperation*>(&s);
    TEstimateObject* line = FListObjectOpr.FindObjectByParentID(s.TypeObject(), s.ParentID_GR(), s.ID());
    auto* lo = dynamic_cast<TEstimateOperation*>(line);
    int32_t f = k;
    if (line) {
      line->FCountAftRnd += s.FCountAftRnd;
      line->FPriceEstAftRnd += s.FPriceEstAftRnd;
      if (lo && so) lo->FLabourRatioAftRnd += so->FLabourRatioAftRnd;
    } else {
      line = &appendCopy(FListObjectOpr, s);
      lo = dynamic_cast<TEstimateOperation*>(line);
      f = k - 1;
    }
    if (f > 0) {
      line->FCountByCalcul += f * s.FCountByCalcul;
      line->FCountByAttend += f * s.FCountByAttend;
      line->FCountHand += f * s.FCountHand;
      line->FPriceEstimate += f * s.FPriceEstimate;
      if (lo && so) lo->FLabourRatio += f * so->FLabourRatio;
    }
  }

  for (int32_t i = 0; i < e.FListObjectCost.Count(); ++i) {
    const TEstimateObject& s = e.FListObjectCost.Items(i);
    const auto* sc = dynamic_cast<const TEstimateCosts*>(&s);
    TEstimateObject* line = FListObjectCost.FindObjectByName(s.TypeObject(), s.Name(), std::string());
    int32_t f = k;
    if (line) {
      line->FPriceEstAftRnd += s.FPriceEstAftRnd;
      if (auto* lc = dynamic_cast<TEstimateCosts*>(line); lc && sc) {
        lc->FPriceMatAft += sc->FPriceMatAft;
        lc->FPriceOprAft += sc->FPriceOprAft;
      }
    } else {
      line = &appendCopy(FListObjectCost, s);
      f = k - 1;
    }
    if (f > 0) line->FPriceEstimate += f * s.FPriceEstimate;
  }

  for (int32_t i = 0; i < e.FListOutForm.Count(); ++i) {
    const TEstimateOutForm& o = e.FListOutForm.Items(i);
    if (!FListOutForm.FindObjectByName(o.GetTypeObject(), o.GetName())) FListOutForm.AddCopy(o);
  }
}

void TListEstimate::CalculateUnitedEstimate() {
  if (FItems.empty()) return;
  TEstimate& united = *FItems[0];
  united.Clear();
  united.SetModified(true);
  for (size_t i = 1; i < FItems.size(); ++i) {
    if (!FItems[i]->Modified()) united.SetModified(false);
    united.AddEstimateToUnited(*FItems[i]);
  }
  if (united.Modified()) {
    united.FillDataListCost(*this);
    united.RecalculateAftRound();
    united.CalculateEstimate();
  } else {
    united.CalculatePriceMaterial();
    united.CalculatePriceOperation();
    united.CalculatePriceCosts(false);
  }
}

} // namespace estimate
