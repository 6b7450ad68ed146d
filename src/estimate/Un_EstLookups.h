// What the estimate reads from the materials base: one material, operation
// or cost item by identifier or by name, the attendant rows of an item, all
// cost items, the output-form variables, the user parameter tables, the
// model operations, a group name and a series-coefficient interval. The
// base sits behind IEstimateLookups so that the data model and pricing can
// work on a double; TEstimateLookups is the real one on a data module.
//
// Every value from the caller goes to the server as a bound parameter. A
// database NULL reads as 0 or "". Database errors reach the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "estimate/Un_TypeEstimateData.Lists.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {
class Tmdm;
}
namespace orv {
class TFbQuery;
}

namespace estimate {

// An output-form variable of the cost formulas: its name (a class code, or
// the code of a class group, an output table or an output-table group), an
// abbreviation, the class codes it takes, and whether it sums materials (1)
// or operations (2).
class TBaseOutFormClass {
public:
  TBaseOutFormClass(int32_t baseTypeCode, std::string name, std::string abbreviat, std::string entryClass);
  const std::string& Name() const { return FName; }
  const std::string& Abbreviat() const { return FAbbreviat; }
  const std::string& Entry_Class() const { return FEntry_Class; }
  // 1 for the base type codes 1 and 4, 2 for 2 and 5, else 0.
  int32_t TypeObject() const { return FTypeObject; }

private:
  std::string FName, FAbbreviat, FEntry_Class;
  int32_t FTypeObject;
};

class TListBaseOutFormClass {
public:
  TBaseOutFormClass& AddItem(int32_t baseTypeCode, const std::string& name, const std::string& abbreviat,
                             const std::string& entryClass);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TBaseOutFormClass& Items(int32_t i) { return *FItems.at(i); }
  const TBaseOutFormClass& Items(int32_t i) const { return *FItems.at(i); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TBaseOutFormClass>> FItems;
};

// One row of PR_GET_ATTENDANT: the attendant's kind (1 material, 2
// operation), identifier and group, the group that brings it (0 for the
// item's own attendants), its count and output norm.
struct TAttendantRow {
  int32_t TypeData = 0;
  int32_t ID = 0;
  int32_t ID_GR = 0;
  int32_t ID_GR_PAR = 0;
  double Count = 0;
  double OutNorm = 0;
};

class IEstimateLookups {
public:
  virtual ~IEstimateLookups() = default;
  // By identifier when id > 0, else by name (and article when it is not
  // empty). False and no object when nothing is found (a record of group 0
  // counts as not found).
  virtual bool LoadBaseMaterial(std::unique_ptr<stoverk::TBaseMaterial>& base, const std::string& name,
                                const std::string& article, int32_t id) = 0;
  virtual bool LoadBaseOperation(std::unique_ptr<stoverk::TBaseOperation>& base, const std::string& name,
                                 int32_t id) = 0;
  virtual bool LoadBaseCosts(std::unique_ptr<stoverk::TBaseCosts>& base, const std::string& name, int32_t id) = 0;
  // The attendant rows of an item (kind 1 material, 2 operation), in the
  // procedure's order: those of its groups, from its own outwards, then its
  // own.
  virtual std::vector<TAttendantRow> LoadAttendants(int32_t kind, int32_t id, int32_t idGr) = 0;
  // Appends every cost item of the base.
  virtual void LoadAllBaseCosts(std::vector<std::unique_ptr<stoverk::TBaseObject>>& list) = 0;
  // Appends the output-form variables of the material and operation kinds.
  virtual void LoadOutFormClasses(TListBaseOutFormClass& list) = 0;
  // Fills the five user parameter tables.
  virtual void LoadUserParamModel(TListUserParamModel& tables) = 0;
  // The identifiers of the operations with the product.
  virtual std::vector<int32_t> LoadModelOperations() = 0;
  // The name of a group of kind 1 (materials), 2 (operations) or 3 (cost
  // items); "" when there is none or for another kind.
  virtual std::string GetGroupName(int32_t kind, int32_t id) = 0;
  // start holds the order count on entry. True with the interval of the
  // series-coefficient group idGr that holds it; false with end = start
  // and both coefficients 1.0 when none does.
  virtual bool GetCoefSeriaRange(int32_t idGr, int32_t& start, int32_t& end, double& startCoef, double& endCoef) = 0;
};

// The look-ups on a data module's attachment (which it does not own), in
// read-committed read transactions: each sees what was committed before it
// ran. The statements of the look-ups by key (an item, its attendants, a
// group name, a series interval) are prepared once per attachment and run
// again with new values in one read transaction kept open between them;
// they are prepared anew when the module attached again. The other
// look-ups run in a read transaction of their own. The object is freed
// before the module.
class TEstimateLookups : public IEstimateLookups {
public:
  explicit TEstimateLookups(stoverk::Tmdm& mdm);
  ~TEstimateLookups() override;
  TEstimateLookups(const TEstimateLookups&) = delete;
  TEstimateLookups& operator=(const TEstimateLookups&) = delete;
  bool LoadBaseMaterial(std::unique_ptr<stoverk::TBaseMaterial>& base, const std::string& name,
                        const std::string& article, int32_t id) override;
  bool LoadBaseOperation(std::unique_ptr<stoverk::TBaseOperation>& base, const std::string& name, int32_t id) override;
  bool LoadBaseCosts(std::unique_ptr<stoverk::TBaseCosts>& base, const std::string& name, int32_t id) override;
  std::vector<TAttendantRow> LoadAttendants(int32_t kind, int32_t id, int32_t idGr) override;
  void LoadAllBaseCosts(std::vector<std::unique_ptr<stoverk::TBaseObject>>& list) override;
  void LoadOutFormClasses(TListBaseOutFormClass& list) override;
  // A user hole parameter whose value is no number (a point or a comma
  // reads as the decimal separator) raises orv::EConvertError naming its
  // key; the tables filled so far stay.
  void LoadUserParamModel(TListUserParamModel& tables) override;
  std::vector<int32_t> LoadModelOperations() override;
  std::string GetGroupName(int32_t kind, int32_t id) override;
  bool GetCoefSeriaRange(int32_t idGr, int32_t& start, int32_t& end, double& startCoef, double& endCoef) override;

  // Statements prepared so far (for the tests).
  int32_t PreparedCount() const;

private:
  struct TStatements;
  class TScope;
  stoverk::Tmdm& FMdm;
  std::unique_ptr<TStatements> FStatements;
};

} // namespace estimate
