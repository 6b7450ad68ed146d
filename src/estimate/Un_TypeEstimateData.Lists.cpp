#include "estimate/Un_TypeEstimateData.Lists.h"

#include <cmath>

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
  if (!(std::fabs(value) >= 1e-8)) return;
  for (auto& it : FItems)
    if (it.FNumber == num) {
      it.FValue = ParamValueAsDouble(it.FValue) + value;
      return;
    }
  FItems.push_back({num, value});
}

TParamValue TListParamModel::GetValueParam(int32_t num) const {
  for (const auto& it : FItems)
    if (it.FNumber == num) return it.FValue;
  return int64_t(0);
}

int32_t TListParamModel::GetNumberItemParam(int32_t numberPar) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].FNumber == numberPar) return static_cast<int32_t>(i);
  return -1;
}

int32_t TListParamModel::GetNumberParam(const TParamValue& value) const {
  for (const auto& it : FItems) {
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

void TListParamModel::Copy(TListParamModel& newList) const {
  if (&newList == this) return;
  newList.Clear();
  newList.AddFromList(*this);
}

} // namespace estimate
