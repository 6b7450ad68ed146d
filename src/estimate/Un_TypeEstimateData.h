// The estimate data model: the list of estimates with its caches, and one
// estimate (one product) with its materials, operations and cost items.
//
// Position 0 of a TListEstimate is the estimate made with the list; for a
// project it is the united estimate of positions 1 to n. The list caches the
// base objects it has met (read from the base or made up for unknown names,
// which get the identifiers -1, -2, ... and the group -1), one prototype
// item per base object with its attendant tree, the group names, the
// output-form variables and the user parameter tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "estimate/Un_EstLookups.h"
#include "estimate/Un_TypeEstimateData.Items.h"
#include "estimate/Un_TypeEstimateData.Lists.h"
#include "formats/NativeXml.h"

namespace estimate {

class TListEstimate;

class TEstimate {
public:
  explicit TEstimate(IEstimateLookups* lookups = nullptr, bool hasMatRnd = false, bool hasOprRnd = false);
  ~TEstimate();
  TEstimate(const TEstimate&) = delete;
  TEstimate& operator=(const TEstimate&) = delete;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& v) { FFileName = v; }
  // True while computed against the current base.
  bool Modified() const { return FModify; }
  void SetModified(bool v) { FModify = v; }
  const std::string& OrderName() const { return FOrderName; }
  void SetOrderName(const std::string& v) { FOrderName = v; }
  int32_t OrderCount() const { return FOrderCount; }
  const std::string& ProductName() const { return FProductName; }
  void SetProductName(const std::string& v) { FProductName = v; }
  const std::string& ProductArticle() const { return FProductArticle; }
  void SetProductArticle(const std::string& v) { FProductArticle = v; }
  const std::string& CustomerName() const { return FCustomerName; }
  void SetCustomerName(const std::string& v) { FCustomerName = v; }
  bool AutoCoefSeria() const { return FAutoCoefSeria; }
  double HandCoefSeria() const { return FHandCoefSeria; }
  double PriceMaterial() const { return FPriceMaterial; }
  double PriceOperation() const { return FPriceOperation; }
  double PriceCosts() const { return FPriceCosts; }
  double LabourRatio() const { return FLabourRatio; }
  bool HasMatAftRound() const { return FHasMatAftRound; }
  bool HasOprAftRound() const { return FHasOprAftRound; }
  // Any material or operation with a hand count of 1e-8 or more.
  bool HasDataCountHand() const;
  TListEstimateObject& ListObjectMat() { return FListObjectMat; }
  TListEstimateObject& ListObjectOpr() { return FListObjectOpr; }
  TListEstimateObject& ListObjectCost() { return FListObjectCost; }
  const TListEstimateObject& ListObjectMat() const { return FListObjectMat; }
  const TListEstimateObject& ListObjectOpr() const { return FListObjectOpr; }
  const TListEstimateObject& ListObjectCost() const { return FListObjectCost; }
  TListParamModel& ListParamModel() { return FListParamModel; }
  TListCoefSeria& ListCoefSeria() { return FListCoefSeria; }
  TListEstimateOutForm& ListOutForm() { return FListOutForm; }
  const TListEstimateOutForm& ListOutForm() const { return FListOutForm; }
  IEstimateLookups* Lookups() const { return FLookups; }
  void SetLookups(IEstimateLookups* v) { FLookups = v; }

  // Order name, product name and article emptied, order count 1, the item
  // and parameter lists emptied; the rest stays.
  void Clear();
  TEstimateObject* GetMaterialByName(const std::string& name, const std::string& article) const;
  TEstimateObject* GetOperationByName(const std::string& name) const;
  // One entry with zero sums per output-form variable, in their order.
  void UpdateListOutForm(const TListBaseOutFormClass& list);
  // On: empty notes take the base material's comment; off: notes equal to
  // it are emptied.
  void SetNoteFromBase(bool value);

  // ---- pricing ----
  // The series coefficient of a group at the order count: from the base
  // with AutoCoefSeria, else HandCoefSeria.
  double GetValueCoefSeria(int32_t idGr);
  void SetOrderCount(int32_t value);
  void SetModeRound(bool hasMat, bool hasOpr);
  void SetAutoCoefSeria(bool value);
  void SetHandCoefSeria(double value);
  void ApplyAutoCoefSeria();
  void ApplyHandCoefSeria();
  void CalculatePriceMaterial();
  void CalculatePriceOperation();
  void CalculatePriceCosts(bool update);
  // Four passes over the cost formulas: for one product, for the order with
  // everything rounded, with operations rounded, with materials rounded.
  void EvaluateCosts();
  void CalculateEstimate();
  void RecalculateAftRound();
  // Adds a product's lines into this united estimate: every rounded value
  // once, every per-product value k times (k the product's order count).
  void AddEstimateToUnited(const TEstimate& e);

  // Rebuilds the cost lines from the cost items of the list's base-object
  // cache (made-up ones left out) and the output-form sums.
  void FillDataListCost(TListEstimate& list);

  // ---- attendants and count edits ----
  // Every material line fits its attendant tree to the product.
  void SetCorrectAttendant();
  // The attendants of every material line enter the lists.
  void FillDataListMatOper();
  // The model operations of the list's prototypes enter the lists.
  void FillDataListOperModel(TListEstimate& list);
  // An item and its attendants enter the lists: a material by identifier,
  // an operation by heading and identifier; an item of total 0 brings
  // nothing.
  void AddToListDataObject(TEstimateObject& item, bool isAttend);
  // The edits of a line's attendant count (tolerance 1e-8) and hand count
  // (1e-7), carried down its attendant tree.
  bool SetCountByAttendObject(TEstimateObject& line, double newCount);
  bool SetCountHandObject(TEstimateObject& line, double newCount);
  bool NullingDataCountByAttend();
  bool NullingDataCountHand();
  // Removes a line and what it alone brought (oParentID: an operation's
  // heading).
  void DeleteFromListObject(TTypeBaseObject oType, int32_t oID, int32_t oParentID);
  // The attendants of total 0 of one kind shown as lines, or removed again.
  bool AddToListNullAttendant(TTypeBaseObject oType);
  bool DeleteFromListNullAttendant(TTypeBaseObject oType);
  // Hand counts and notes of a stored estimate carried into this one.
  bool AddCountHandFromEstimate(TEstimate& newEst);
  bool AddNoteFromEstimate(const TEstimate& newEst);

  // ---- the estimate element (Un_EstimateFiles) ----
  // Writes "Order", "Materials", "Operations", "Costs" and "OutForms" into
  // node (the four lists replaced).
  void SaveToXml(orv::TXmlNode node) const;
  // Reads them: items are found or made through the list's caches and take
  // their stored counts and prices; only the totals are summed again.
  void LoadFromXml(orv::TXmlNode node, TListEstimate& list);

private:
  friend class TEstimateFileIO;
  bool ChangeAttendant(TEstimateObject& attendant, bool removing, double delta);
  TListEstimateObject* ListOfKind(TTypeBaseObject type);
  // A line taken out of its list, freed when the edit that removed it ends
  // (an attendant being walked may sit in its tree).
  void Discard(TListEstimateObject& list, TEstimateObject* line);

  std::vector<std::unique_ptr<TEstimateObject>> FDiscarded;
  std::string FFileName;
  bool FModify = true;
  std::string FOrderName;
  int32_t FOrderCount = 1;
  std::string FProductName, FProductArticle, FCustomerName;
  bool FAutoCoefSeria = false;
  double FHandCoefSeria = 1.0;
  double FPriceMaterial = 0, FPriceOperation = 0, FPriceCosts = 0, FLabourRatio = 0;
  TListEstimateObject FListObjectMat, FListObjectOpr, FListObjectCost;
  TListParamModel FListParamModel;
  TListCoefSeria FListCoefSeria;
  TListEstimateOutForm FListOutForm;
  bool FHasMatAftRound = false;
  bool FHasOprAftRound = false;
  IEstimateLookups* FLookups;
};

class TListEstimate {
public:
  // The caches, and a first estimate that becomes current. The look-ups
  // are not owned; compareByName drops the article from the material key.
  explicit TListEstimate(IEstimateLookups* lookups);
  ~TListEstimate();
  TListEstimate(const TListEstimate&) = delete;
  TListEstimate& operator=(const TListEstimate&) = delete;

  IEstimateLookups* Lookups() const { return FLookups; }
  // Another base for the list and its estimates (null: none, when the
  // connection that served them is gone).
  void SetLookups(IEstimateLookups* lookups) {
    FLookups = lookups;
    for (auto& e : FItems)
      e->SetLookups(lookups);
  }
  bool CompareByName() const { return FCompareByName; }
  void SetCompareByName(bool v) { FCompareByName = v; }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TEstimate& Items(int32_t i) const { return *FItems.at(i); }
  TEstimate& AddNewEstimate();
  TEstimate& Add(std::unique_ptr<TEstimate> e);
  // Frees the estimate at index; when it was current, the first becomes
  // current.
  void Delete(int32_t index);
  // Made-up identifiers restart at -1, no estimate is current, made-up base
  // objects and prototypes are dropped (those of the base stay), every
  // estimate is freed; with newEst a new first estimate.
  void Clear(bool newEst);
  TEstimate* GetEstimateByFileName(const std::string& value) const;
  // The next made-up identifier: -1, -2, ...
  int32_t ID_NegObject() { return FCurrentNegID--; }
  TEstimate* EstimateCurrent() const { return FCurrentEstimate; }
  void SetEstimateCurrent(int32_t index);
  void SetModeRoundEstimate(bool hasMat, bool hasOpr);
  void SetBaseComment(bool value);
  void LoadFromBaseCosts();
  void LoadFromBaseOutFormClass();
  void LoadFromBaseUserParam();
  void AddParamsMaterial();
  // Item 0 becomes the united estimate of items 1 to n.
  void CalculateUnitedEstimate();

  TListBaseObject& ListBaseObject() { return FListBaseObject; }
  const TListBaseObject& ListBaseObject() const { return FListBaseObject; }
  TListEstimateObject& ListEstimateObject() { return FListEsimateObject; }
  TListParentData& ListParentData() { return FListParentData; }
  TListBaseOutFormClass& ListOutFormClass() { return FListOutFormClass; }
  TListUserParamModel& ListUserParamModel() { return FListUserParamModel; }

  // Finding or making items; the caller owns the copy returned. An empty
  // or blank name is "Unknown material".
  std::unique_ptr<TEstimateMaterial> GetEstimateMaterial(const std::string& name, const std::string& article,
                                                         int32_t id);
  std::unique_ptr<TEstimateOperation> GetEstimateOperation(const std::string& name, int32_t id);
  std::unique_ptr<TEstimateCosts> GetEstimateCosts(const std::string& name, int32_t id);

  // Fills the attendant tree of a new prototype from the base. An item
  // already being expanded further up is attached without attendants of
  // its own, and "Замкнутый цикл сопутствий" is shown once per run (until
  // the next Clear).
  void LoadAttendants(TEstimateObject& prototype);
  // The prototypes of every model operation of the base.
  void LoadModelOperations();

private:
  // The cached base object, else the one the base gives (cached), else a
  // made-up one (cached) with that name and madeUpArticle.
  stoverk::TBaseObject* FindOrReadBase(TTypeBaseObject type, const std::string& name, const std::string& article,
                                       int32_t id, const std::string& madeUpArticle);

  // A base object by identifier: cached, else read and cached; null when
  // the base has none.
  stoverk::TBaseObject* ReadBaseByID(TTypeBaseObject type, int32_t id);
  std::unique_ptr<TEstimateObject> MakePrototype(TTypeBaseObject type, stoverk::TBaseObject* base);

  std::vector<std::pair<TTypeBaseObject, int32_t>> FAttendChain;
  bool FLoopReported = false;
  int32_t FCurrentNegID = -1;
  TEstimate* FCurrentEstimate = nullptr;
  TListBaseObject FListBaseObject;
  TListEstimateObject FListEsimateObject;
  TListParentData FListParentData;
  TListBaseOutFormClass FListOutFormClass;
  TListUserParamModel FListUserParamModel;
  bool FModeMatAftRound = false;
  bool FModeOprAftRound = false;
  bool FCompareByName = false;
  IEstimateLookups* FLookups;
  std::vector<std::unique_ptr<TEstimate>> FItems;
};

} // namespace estimate
