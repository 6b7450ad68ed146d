// The estimate of a product for the partner export: a "ModelInfo" stream
// priced without a window, its first product's operations (and, for one
// object, its materials) returned as the exchange text "PSDataExchange":
//   root "PSDataExchange" with "Material" (the main material), "Opers"
//   (one "СдельнаяОперация" per operation: "Наименование", "Код",
//   "Количество", "ЕдИзм", "Стоимость", "Трудоемкость") and "Materials"
//   (one "СопутствующийМатериал" per other material: "ID",
//   "Наименование", "Код", "Тип", "Количество", "ЕдИзм"); numbers with at
//   most three decimals and a point, empty texts left out.
//
// The connection and the estimates list stay from one call to the next
// (each call clears the estimates) until FreeData.
#pragma once

#include <string>

#include "estimate/Un_TypeEstimateData.h"
#include "estimate/Un_TypeIntfEst.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

class TPartnerSoft {
public:
  // isOperModel: the whole model, only its model operations and no
  // materials; else per object, the other operations and the materials.
  // Empty without a base or without a product.
  static std::string GetData(const TVariableRunEst& run, bool isOperModel);
  static void FreeData();
  // The kept list and the connection (null when none).
  static TListEstimate* KeptList();
  static stoverk::Tmdm* Mdm();
};

} // namespace estimate
