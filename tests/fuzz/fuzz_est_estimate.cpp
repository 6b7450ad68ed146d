// Reads arbitrary bytes as an estimate file ".est" and as a stored estimate
// text, against a price base in tables that knows a few of the names. A file
// without its structure raises the estimate's structure error and nothing
// else; what was read prices itself again, and writes and reads back with
// the same lines and stored prices.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../estimate/support/EstimateLookupsDouble.h"
#include "estimate/Un_EstimateFiles.h"

namespace {

void FillBase(estimate::test::TLookupsDouble& d) {
  d.AddMaterial(5, 3, "ЛДСП 16", "A1", 12).SetModeRound(-1);
  d.AddMaterial(6, 3, "Клей", "", 2);
  d.AddOperation(7, 5, "Нанесение клея", 10, 0.2);
  d.AddOperation(8, 2, "Упаковка", 5, 1).SetIsModelOper(true);
  d.AddCosts(9, 2, "Доставка", "M1*0,1+O1");
  d.AddAttendant(1, 6, {2, 7, 5, 0, 2, 0.2});
}

void Check(estimate::TEstimate& e, estimate::TListEstimate& list) {
  const std::string text = estimate::EstimateToText(e);
  auto back = estimate::EstimateFromText(text, list, false, false);
  const estimate::TListEstimateObject* a[] = {&e.ListObjectMat(), &e.ListObjectOpr(), &e.ListObjectCost()};
  const estimate::TListEstimateObject* b[] = {&back->ListObjectMat(), &back->ListObjectOpr(), &back->ListObjectCost()};
  for (int l = 0; l < 3; ++l) {
    if (a[l]->Count() != b[l]->Count()) std::abort();
    for (int32_t i = 0; i < a[l]->Count(); ++i) {
      const double x = a[l]->Items(i).PriceEstimate(), y = b[l]->Items(i).PriceEstimate();
      if (x != y && !(x != x && y != y) && std::isfinite(x)) std::abort();
    }
  }
  if (back->ListOutForm().Count() != e.ListOutForm().Count()) std::abort();
  e.CalculateEstimate();
  e.SetOrderCount(3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  estimate::test::TLookupsDouble d;
  FillBase(d);
  estimate::TListEstimate list(&d);
  try {
    auto e = estimate::LoadEstimateDocument(text, "fuzz.est", list, true, false);
    Check(*e, list);
  } catch (const estimate::EEstimateFileError&) {
  }
  try {
    auto e = estimate::EstimateFromText(text, list, false, true);
    Check(*e, list);
  } catch (const orv::EXmlError&) {
  }
  return 0;
}
