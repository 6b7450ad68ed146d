// The items of an estimate: a material, an operation or a cost item of one
// product, on a base object of the materials base that it does not own,
// with its counts, its prices for one product and for the order, and the
// copies of the items it brings (its attendants).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "estimate/Un_TypeEstimateData.Lists.h"
#include "stoverk/Un_TypeBaseData.h"

namespace estimate {

using stoverk::TTypeBaseObject;

class TListEstimateObject;
class TEstimate;
class TListEstimate;

// The smallest whole number not below x, less a relative tolerance of
// 1e-9 so that floating noise (3.0000000000000004) buys no unit.
double CeilOrderCount(double x);

class TEstimateObject {
public:
  // The item's role.
  enum class TTypeObject : uint8_t { toBasic = 0, toButt = 1, toPlastic = 2, toAttendant = 3 };

  explicit TEstimateObject(stoverk::TBaseObject* base);
  virtual ~TEstimateObject();
  TEstimateObject(const TEstimateObject&) = delete;
  TEstimateObject& operator=(const TEstimateObject&) = delete;

  // Read from the base object (0, "" or tbNone without one).
  int32_t ID() const;
  int32_t ID_GR() const;
  std::string Name() const;
  std::string Article() const;
  std::string ClassLabel() const;
  TTypeBaseObject TypeObject() const;
  stoverk::TBaseObject* BaseObject() const { return FBaseObject; }

  int32_t ParentID_GR() const { return FParentID_GR; }
  void SetParentID_GR(int32_t v) { FParentID_GR = v; }
  const std::string& ParentGroupName() const { return FParentGroupName; }
  void SetParentGroupName(const std::string& v) { FParentGroupName = v; }
  TTypeObject Role() const { return FTypeObj; }
  bool Attendant() const { return FTypeObj == TTypeObject::toAttendant; }
  bool IsBasic() const { return FTypeObj == TTypeObject::toBasic; }
  // ParentID_GR 0, no heading, the role toBasic.
  void ParentDataNulling();
  void SetTypeButt() { FTypeObj = TTypeObject::toButt; }
  void SetTypePlastic() { FTypeObj = TTypeObject::toPlastic; }

  // The count setters store the value and reprice both prices.
  double Count() const { return FCount; }
  void SetCount(double v);
  double CountByCalcul() const { return FCountByCalcul; }
  void SetCountByCalcul(double v);
  double CountByAttend() const { return FCountByAttend; }
  void SetCountByAttend(double v);
  double CountHand() const { return FCountHand; }
  void SetCountHand(double v);
  double CountTotal() const { return FCountByCalcul + FCountByAttend + FCountHand; }
  double OutputNorm() const { return FOutputNorm; }
  void SetOutputNorm(double v) { FOutputNorm = v; }
  double PriceEstimate() const { return FPriceEstimate; }
  int32_t OrderCount() const { return FOrderCount; }
  // Stores the value and reprices the order price only.
  void SetOrderCount(int32_t v);
  double CountAftRound() const { return FCountAftRnd; }
  double PriceEstAftRound() const { return FPriceEstAftRnd; }
  const std::string& Note() const { return FNote; }
  void SetNote(const std::string& v) { FNote = v; }
  TListEstimateObject& ListAttendant() { return *FListAttendant; }
  const TListEstimateObject& ListAttendant() const { return *FListAttendant; }

  // Price for one product.
  virtual double CalcPriceEstimate() = 0;
  // Price for the order after rounding (storing the rounded quantity).
  virtual double CalcPriceAftRound() = 0;
  // The order quantity and price shown and summed, by the rounding
  // switches (materials, operations).
  virtual double CountCurrentOrder(bool hasRound, bool hasRoundAdd) const = 0;
  virtual double PriceCurrentOrder(bool hasRound, bool hasRoundAdd) const = 0;
  // A new item on the same base object with the values and a deep copy of
  // the attendants, as an attendant (materials take their parameter list
  // only when asked).
  virtual std::unique_ptr<TEstimateObject> CopyCreation(bool copyParam = false) const = 0;
  // The same item in its own role, with its parameter list: a spare copy
  // that can take the item's place again.
  std::unique_ptr<TEstimateObject> Clone() const;
  // Fits the attendant tree to a product's parameters: with addCount the
  // item's own count follows newCount (the parent's total) or its linked
  // parameter; attendants that answer false are dropped. False when the
  // item itself does not belong under its parent.
  virtual bool SetCorrectAttendant(const TListParamModel& parentListParam, bool addCount, double newCount) = 0;

  // Both prices computed again from the counts.
  void Reprice();
  // The order price (and rounded quantity) computed again.
  void RepriceAftRound() { FPriceEstAftRnd = CalcPriceAftRound(); }

protected:
  // The fields common to every kind, into a new item.
  void CopyFieldsTo(TEstimateObject& to) const;

  friend class TEstimate;
  friend class TListEstimate;
  friend class TEstimateFileIO;

  int32_t FParentID_GR = 0;
  std::string FParentGroupName;
  TTypeObject FTypeObj = TTypeObject::toAttendant;
  double FCount = 1.0;
  double FCountByCalcul = 0;
  double FCountByAttend = 0;
  double FCountHand = 0;
  double FOutputNorm = 0;
  double FPriceEstimate = 0;
  int32_t FOrderCount = 1;
  double FCountAftRnd = 0;
  double FPriceEstAftRnd = 0;
  std::string FNote;
  stoverk::TBaseObject* FBaseObject;
  std::unique_ptr<TListEstimateObject> FListAttendant;
};

class TEstimateMaterial : public TEstimateObject {
public:
  explicit TEstimateMaterial(stoverk::TBaseMaterial* base);
  TListParamModel& ListParamModel() { return FListParamModel; }
  const TListParamModel& ListParamModel() const { return FListParamModel; }
  stoverk::TBaseMaterial* BaseMaterial() const { return static_cast<stoverk::TBaseMaterial*>(FBaseObject); }
  std::string Measure() const;
  double Coef() const;
  double Price() const;
  double ModeRound() const;
  // The identifiers of the model parameters linked to the base material.
  const stoverk::TListMatParamModel* BaseParamModel() const;

  // Coef x Total x Price.
  double CalcPriceEstimate() override;
  // Price x the order quantity Coef x Total x OrderCount, rounded up to a
  // whole number or a multiple of the rounding value.
  double CalcPriceAftRound() override;
  double CountCurrentOrder(bool hasRound, bool hasRoundAdd) const override;
  double PriceCurrentOrder(bool hasRound, bool hasRoundAdd) const override;
  std::unique_ptr<TEstimateObject> CopyCreation(bool copyParam = false) const override;
  // The parameters seen below it are the parent's and its own.
  bool SetCorrectAttendant(const TListParamModel& parentListParam, bool addCount, double newCount) override;

private:
  TListParamModel FListParamModel;
};

class TEstimateOperation : public TEstimateObject {
public:
  explicit TEstimateOperation(stoverk::TBaseOperation* base);
  stoverk::TBaseOperation* BaseOperation() const { return static_cast<stoverk::TBaseOperation*>(FBaseObject); }
  std::string Measure() const;
  std::string Parameter() const;
  int32_t ID_PM() const;
  int32_t ID_GCS() const;
  double Price() const; // of a norm hour
  double ModeRound() const;
  bool IsModelOper() const;
  double LabourRatio() const { return FLabourRatio; }
  double LabourRatioAftRound() const { return FLabourRatioAftRnd; }
  double CoefSeria() const { return FCoefSeria; }
  // Stores the value and reprices both prices.
  void SetCoefSeria(double v);
  // The order labour: rounded, or OrderCount x LabourRatio.
  double LabourRatioCurrentOrder(bool hasRound) const;

  // LabourRatio = Total x OutputNorm x CoefSeria; Price x LabourRatio.
  double CalcPriceEstimate() override;
  // Only the whole-number mode rounds an operation's order quantity.
  double CalcPriceAftRound() override;
  double CountCurrentOrder(bool hasRound, bool hasRoundAdd) const override;
  double PriceCurrentOrder(bool hasRound, bool hasRoundAdd) const override;
  std::unique_ptr<TEstimateObject> CopyCreation(bool copyParam = false) const override;
  // With a linked parameter the count is Count x its value (false when the
  // list lacks it); without one it follows the parent's total.
  bool SetCorrectAttendant(const TListParamModel& parentListParam, bool addCount, double newCount) override;
  // A model operation: the count from its linked parameter (nothing when
  // the list lacks it), then its attendants fitted.
  void SetCountOperModel(const TListParamModel& parentListParam);
  // Its own group as its heading.
  void SetParentData(TListParentData& parentData, IEstimateLookups* lookups);

private:
  friend class TEstimate;
  friend class TEstimateFileIO;
  double FCoefSeria = 1.0;
  double FLabourRatio = 0;
  double FLabourRatioAftRnd = 0;
};

class TEstimateCosts : public TEstimateObject {
public:
  explicit TEstimateCosts(stoverk::TBaseCosts* base);
  stoverk::TBaseCosts* BaseCosts() const { return static_cast<stoverk::TBaseCosts*>(FBaseObject); }
  std::string Func() const;
  double PriceMatAftRound() const { return FPriceMatAft; }
  double PriceOprAftRound() const { return FPriceOprAft; }

  // A cost item's prices come from its formula only.
  double CalcPriceEstimate() override { return 0; }
  double CalcPriceAftRound() override { return 0; }
  double CountCurrentOrder(bool, bool) const override { return 0; }
  // Neither switch: OrderCount x PriceEstimate; both: PriceEstAftRound;
  // materials only: PriceMatAftRound; operations only: PriceOprAftRound.
  double PriceCurrentOrder(bool hasRound, bool hasRoundAdd) const override;
  std::unique_ptr<TEstimateObject> CopyCreation(bool copyParam = false) const override;
  bool SetCorrectAttendant(const TListParamModel&, bool, double) override { return false; }

private:
  friend class TEstimate;
  friend class TEstimateFileIO;
  double FPriceOprAft = 0;
  double FPriceMatAft = 0;
};

// An ordered list of items that owns them.
class TListEstimateObject {
public:
  TListEstimateObject() = default;
  ~TListEstimateObject() { Clear(); }
  TListEstimateObject(const TListEstimateObject&) = delete;
  TListEstimateObject& operator=(const TListEstimateObject&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TEstimateObject& Items(int32_t i) const { return *FItems.at(i); }
  TEstimateObject& Add(std::unique_ptr<TEstimateObject> item);
  // Frees from the last item to the first.
  void Clear();
  void Delete(int32_t index);
  void Remove(TEstimateObject* item);
  // Takes an item out of the list without freeing it (null when absent).
  std::unique_ptr<TEstimateObject> Extract(TEstimateObject* item);
  int32_t IndexOf(const TEstimateObject* item) const;
  // Deletes, from the last to the first, every item of negative identifier.
  void ClearOfNegativeObject();
  // Clears newList and appends a copy of every material, operation and cost
  // item (materials without their parameter list).
  void Copy(TListEstimateObject& newList) const;
  // newList cleared and given a Clone of every item.
  void CloneTo(TListEstimateObject& newList) const;
  TEstimateObject* AddCopy(const TEstimateObject& item);

  TEstimateObject* FindObjectByID(TTypeBaseObject type, int32_t id) const;
  bool ExistsObjectByID(TTypeBaseObject type, int32_t id) const { return FindObjectByID(type, id) != nullptr; }
  TEstimateObject* FindObjectByParentID(TTypeBaseObject type, int32_t parentIdGr, int32_t id) const;
  // Exact name, and exact article when one is given.
  TEstimateObject* FindObjectByName(TTypeBaseObject type, const std::string& name, const std::string& article) const;

  // By name; letters A-Z compared without case, every other character by
  // its code.
  void SortByName();
  // Operations that are not model operations first, then by heading, then
  // by name.
  void SortByParentName();

private:
  // The positions of the items by name, built on the first search after a
  // change of the list, or of the name of an item taken in.
  void IndexChanged() { FIndexValid = false; }
  void BuildIndex() const;
  std::vector<std::unique_ptr<TEstimateObject>> FItems;
  mutable std::unordered_map<std::string, std::vector<int32_t>> FByName;
  mutable bool FIndexValid = false;
  mutable uint64_t FIndexRenames = 0;
};

// Text comparison of the sorts: A-Z without case, every other byte by code.
int CompareNames(const std::string& a, const std::string& b);

// x rounded to digits decimals (scaled in extended precision, halves to
// the even neighbour); orv::ERangeError outside -20..20.
double RoundToDigits(int32_t digits, double x);
// Without a carriage return: first the trimmed text, second empty; else
// the trimmed texts before and after the first one.
void SplitAtLineBreak(const std::string& text, std::string& first, std::string& second);

} // namespace estimate
