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
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

class TBaseOption;

inline constexpr const char* SavePointCardCost = "SavePointCardCost";

// The record handed to the cost card (shown through
// TModalForm<TVarCallCardCost>): the item, its classes and the card's
// transaction; true when the card closed with a change.
struct TVarCallCardCost {
  orv::TFbTransaction* Transaction = nullptr;
  TBaseCosts* Cost = nullptr;
  TListIDClass* ClassIds = nullptr;
  bool Rename = false;
};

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

class TFrmBaseCost {
public:
  static constexpr const char* Caption = "База статей затрат";
  TFrmBaseCost(Tmdm& mdm, TBaseOption& options, Tdm* dm = nullptr);
  ~TFrmBaseCost();
  TFrmBaseCost(const TFrmBaseCost&) = delete;
  TFrmBaseCost& operator=(const TFrmBaseCost&) = delete;

  // ID_GRC, NAME_GROUP, ENTRY.
  TBaseDataSet& Groups() { return FGroups; }
  // ID_C, ID_GRC, NAME_COST, ARTICLE, FUNC_CALC, COST_CLASS and BOL_FUNC.
  TBaseDataSet& Costs() { return FCosts; }
  int32_t FocusedGroup() const;
  bool CanAddCost() const { return FocusedGroup() > 1; }
  bool NoAccessWrite() const { return FNoAccessWrite; }
  bool IsMyChange() const { return FIsMyChange; }
  bool RefreshNeeded() const { return FRefreshNeeded; }
  TBaseCostSettings& Settings() { return FSettings; }
  void LoadSettings();
  void SaveSettings();
  std::function<void()> OnNotice;

  void SetViewRecord(bool subgroups);
  void SetFilterText(const std::string& text) { FFilterText = text; }
  void SetFilterField(int32_t field) { FFilterField = field; }
  void ApplyFilter();
  bool FilterCommand();
  void SetSelection(std::vector<int32_t> rows) { FSelection = std::move(rows); }
  void Refresh(bool costs, bool groups);
  void UpdateData();

  bool AddGroup();
  bool EditGroup();
  bool DeleteGroup();
  bool MoveGroup();
  bool SetGroupClass();
  bool ClearGroupClass();
  bool AddCost();
  bool EditCost();
  bool DeleteCosts();
  bool MoveCosts();
  bool ShowGroup();
  bool DeleteAllArticles();
  bool ShowClasses();

private:
  bool Allowed() const;
  void CommitChange();
  bool GroupBusy(int32_t group);
  void BuildCostsQuery();
  std::vector<int64_t> SelectedIds() const;
  void WriteCost(int32_t row, const TBaseCosts& c);
  bool RunCard(TBaseCosts& c, bool rename);

  Tmdm& FMdm;
  TBaseOption& FOptions;
  Tdm* FDm;
  orv::TFbTransaction FCardTr;
  TBaseDataSet FGroups, FCosts;
  TBaseCostSettings FSettings;
  bool FNoAccessWrite = false;
  bool FIsMyChange = false;
  bool FRefreshNeeded = false;
  std::string FFilterText;
  int32_t FFilterField = 1;
  std::vector<int32_t> FSelection;
  int32_t FGroupSubscription = -1;
  int32_t FLastGroup = 0;
};

} // namespace stoverk
