// Value lists of the estimate data model: the model-parameter values of a
// product or material (keyed by PARAM_MODEL identifiers) and the user
// parameter tables of the materials base.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace estimate {

// A parameter value: a number, or a text in the hardware and groove tables.
using TParamValue = std::variant<int64_t, double, std::string>;

// The value as a real number (a text reads as 0).
double ParamValueAsDouble(const TParamValue& v);
// The value as a text ("" for a number).
std::string ParamValueAsString(const TParamValue& v);

struct TItemParamModel {
  int32_t FNumber = 0;
  TParamValue FValue = int64_t(0);
};

class TListParamModel {
public:
  // Values below 1e-8 in magnitude are dropped; otherwise added to the item
  // numbered num, or appended as a new item.
  void AddParam(int32_t num, double value);
  // Appends an item without looking for one of the same number.
  void Append(int32_t num, TParamValue value) { FItems.push_back({num, std::move(value)}); }
  // That item's value, the integer 0 when there is none.
  TParamValue GetValueParam(int32_t num) const;
  int32_t GetNumberItemParam(int32_t numberPar) const; // -1 when none
  // The number of the first item of that value, -1 when none.
  int32_t GetNumberParam(const TParamValue& value) const;
  void ReplaceNumberParam(int32_t oldNum, int32_t newNum);
  // AddParam of every item of list (its value taken as a real number).
  void AddFromList(const TListParamModel& list);
  // Clears newList and adds every item into it.
  void Copy(TListParamModel& newList) const;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TItemParamModel& Items(int32_t i) const { return FItems.at(i); }
  void Clear() { FItems.clear(); }

private:
  std::vector<TItemParamModel> FItems;
};

// The user parameter tables of the base.
struct TListUserParamModel {
  TListParamModel FListMaterial;    // hardware-count parameters: value text
  TListParamModel FListHoleThrough; // user hole parameters: diameter
  TListParamModel FListHoleBlind;
  TListParamModel FListHoleButt;
  TListParamModel FListGroove; // the smallest identifier of each groove kind: its text
  void Clear() {
    FListMaterial.Clear();
    FListHoleThrough.Clear();
    FListHoleBlind.Clear();
    FListHoleButt.Clear();
    FListGroove.Clear();
  }
};

} // namespace estimate
