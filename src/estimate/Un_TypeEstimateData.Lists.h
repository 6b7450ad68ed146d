// Value lists and caches of the estimate data model: the model-parameter
// values of a product or material (keyed by PARAM_MODEL identifiers), the
// user parameter tables of the materials base, the group-name cache, the
// series-coefficient intervals, the output-form sums and the base-object
// cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "stoverk/Un_TypeBaseData.h"

namespace estimate {

class IEstimateLookups;
class TBaseOutFormClass;
class TListEstimateObject;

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

// The group-name cache.
struct TItemParentData {
  stoverk::TTypeBaseObject FTypeObject = stoverk::TTypeBaseObject::tbNone;
  int32_t FNumber = 0;
  std::string FValue;
};

class TListParentData {
public:
  void AddParentData(stoverk::TTypeBaseObject type, int32_t num, const std::string& value) {
    FItems.push_back({type, num, value});
  }
  // The cached name of group num of that kind; one not cached is read from
  // the base and cached, an empty name included.
  std::string GetValueParentData(stoverk::TTypeBaseObject type, int32_t num, IEstimateLookups* lookups);
  // Drops every entry of that kind.
  void RemoveKind(stoverk::TTypeBaseObject type);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }

private:
  std::vector<TItemParentData> FItems;
};

// A series-coefficient interval: both ends included.
struct TItemCoefSeria {
  int32_t FID_Group = 0;
  int32_t FStartValue = 0, FEndValue = 0;
  double FStartCoef = 1.0, FEndCoef = 1.0;
  // The start coefficient when the end one is (nearly) zero or the interval
  // is one count long; else the straight line between the two, or the start
  // coefficient where that line is not above 0.
  double CalcCoef(int32_t value) const;
};

class TListCoefSeria {
public:
  TItemCoefSeria& AddItem(int32_t idGr, int32_t sValue, int32_t eValue, double sCoef, double eCoef);
  // The first cached interval of group idGr that holds value; without one
  // the base is asked and an interval it gives is cached. 1.0 when there is
  // none (nothing cached).
  double GetValueCoefSeria(int32_t idGr, int32_t value, IEstimateLookups* lookups);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TItemCoefSeria& Items(int32_t i) const { return FItems.at(i); }

private:
  std::vector<TItemCoefSeria> FItems;
};

// The sums of one output-form variable.
class TEstimateOutForm {
public:
  explicit TEstimateOutForm(const TBaseOutFormClass* base) : FBaseObject(base) {}
  const TBaseOutFormClass* BaseObject() const { return FBaseObject; }
  double Price() const { return FPrice; }
  double PriceAftRound() const { return FPriceAftRnd; }
  void SetPrices(double price, double priceAftRound) {
    FPrice = price;
    FPriceAftRnd = priceAftRound;
  }
  void NullingPrices() { FPrice = FPriceAftRnd = 0; }
  std::string GetName() const;
  std::string GetEntry_Class() const;
  int32_t GetTypeObject() const;
  // Adds the prices when the class codes overlap the entry classes.
  void UpdatePrice(const std::string& oClass, double oPriceAft, double oPrice);
  // A description of its own (entries read from a file).
  void OwnBaseObject(std::unique_ptr<TBaseOutFormClass> base);
  void FreeBaseObject();

private:
  const TBaseOutFormClass* FBaseObject;
  std::shared_ptr<TBaseOutFormClass> FOwned;
  double FPrice = 0;
  double FPriceAftRnd = 0;
};

class TListEstimateOutForm {
public:
  TEstimateOutForm& AddEstimate(const TBaseOutFormClass* base);
  TEstimateOutForm& AddCopy(const TEstimateOutForm& from);
  TEstimateOutForm* FindObjectByName(int32_t type, const std::string& name) const;
  // The entries of kind typeList start from 0, then every item of list
  // adds to each entry of its kind.
  void UpdatePrice(const TListEstimateObject& list, int32_t typeList);
  void FreeBaseObject();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TEstimateOutForm& Items(int32_t i) const { return *FItems.at(i); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TEstimateOutForm>> FItems;
};

// The base-object cache: an owning list.
class TListBaseObject {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  stoverk::TBaseObject& Items(int32_t i) const { return *FItems.at(i); }
  stoverk::TBaseObject& Add(std::unique_ptr<stoverk::TBaseObject> o);
  stoverk::TBaseObject* FindObjectByID(stoverk::TTypeBaseObject type, int32_t id) const;
  bool ExistsObjectByID(stoverk::TTypeBaseObject type, int32_t id) const { return FindObjectByID(type, id); }
  // Exact name, and exact article when one is given.
  stoverk::TBaseObject* FindObjectByName(stoverk::TTypeBaseObject type, const std::string& name,
                                         const std::string& article) const;
  bool ExistsObjectByName(stoverk::TTypeBaseObject type, const std::string& name, const std::string& article) const {
    return FindObjectByName(type, name, article);
  }
  void ClearOfNegativeObject();
  void RemoveKind(stoverk::TTypeBaseObject type);
  // Whether an object of the kind is in the list.
  bool HasKind(stoverk::TTypeBaseObject type) const;
  void Delete(int32_t index);
  void Copy(TListBaseObject& newList) const;
  std::vector<std::unique_ptr<stoverk::TBaseObject>>& Raw() { return FItems; }

private:
  std::vector<std::unique_ptr<stoverk::TBaseObject>> FItems;
};

} // namespace estimate
