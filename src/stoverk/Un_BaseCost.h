// "База статей затрат": the state and the commands of the cost items
// window: the tree of cost groups, the items of the focused group with
// their classes and formulas, the filter, the settings kept in
// "BaseSettings.xml" ("Table_Costs"), the read-only mode and the notice of
// other users' changes. The multi-user rules are those of the materials
// window: a lock before a change, the change event after it. A new item is
// made in the card's transaction under the save point "SavePointCardCost",
// so that a cancelled card, or a crash, leaves no row behind.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_BaseWindowCommon.h"
#include "stoverk/Un_CardCost.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

class TBaseOption;

inline constexpr const char* SavePointCardCost = "SavePointCardCost";

// The cost card is shown through TModalForm<TVarCallCardCost> (Un_CardCost):
// the item, its classes and the card's transaction; true when it closed
// with a change.

// "Table_Costs" of "BaseSettings.xml"; every value is written, the other
// elements of the file are kept.
struct TBaseCostSettings {
  int32_t WindowState = 0;
  bool ViewRecord = false;
  int32_t IDActiveGroup = 0;
  int32_t FormHeight = 0, FormWidth = 0;
  std::map<std::string, int32_t> CostColumns;
  int32_t TreeWidth = 0;
  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;
};

class TFrmBaseCost : public TBaseWindowCore {
public:
  static constexpr const char* Caption = "База статей затрат";
  TFrmBaseCost(Tmdm& mdm, TBaseOption& options, Tdm* dm = nullptr);
  ~TFrmBaseCost() override;

  // Groups(): ID_GRC, NAME_GROUP, ENTRY.
  // ID_C, ID_GRC, NAME_COST, ARTICLE, FUNC_CALC, COST_CLASS and BOL_FUNC.
  TBaseDataSet& Costs() { return FItems; }
  bool CanAddCost() const { return FocusedGroup() > 1; }
  TBaseCostSettings& Settings() { return FSettings; }
  void LoadSettings();
  void SaveSettings();

  void SetViewRecord(bool subgroups);
  void ApplyFilter() override;

  bool AddGroup();
  bool EditGroup();
  bool MoveGroup();
  bool AddCost();
  bool EditCost();
  bool DeleteCosts();
  bool MoveCosts();

private:
  void BuildCostsQuery();
  void WriteCost(int32_t row, const TBaseCosts& c);
  bool RunCard(TBaseCosts& c, bool rename);

  TBaseCostSettings FSettings;
};

} // namespace stoverk
