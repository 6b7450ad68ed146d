// The work of the dialogs that add base items to the current estimate
// ("Добавить материалы в расчеты", "Добавить операции в расчеты",
// "Добавить статью затрат"): the base's groups, the items of the focused
// group (with or without its subgroups; the group always a bound
// parameter), the filter, the chosen rows with their hand quantities, and
// "OK", which turns the chosen rows into estimate items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "estimate/Un_MaterialFilter.h"
#include "estimate/Un_TypeEstimateData.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

enum class TAddKind : uint8_t { akMaterial, akOperation, akCosts };

struct TBaseGroupRow {
  int32_t ID = 0;
  std::string Name;
  int32_t Entry = 0; // the parent group
};

struct TBaseItemRow {
  int32_t ID = 0, IDGroup = 0;
  std::string Article, Name, Measure;
  double Price = 0, Coef = 0; // materials
  int32_t IDMeasure = 0;      // materials: the unit
  std::string Param;          // operations: the model parameter, name and value
  double OutNorm = 0;         // operations
  bool HasFunc = false;       // cost items: a formula is given
};

struct TChosenRow {
  TBaseItemRow Item;
  double Count = 0; // the hand quantity (volume)
};

class TAddItemsWork {
public:
  TAddItemsWork(TAddKind kind, stoverk::Tmdm& mdm, TListEstimate& list);
  TAddKind Kind() const { return FKind; }

  void LoadGroups();
  const std::vector<TBaseGroupRow>& Groups() const { return FGroups; }
  // The focused group: its items are read again (the filter reset).
  void SetGroup(int32_t idGroup);
  int32_t Group() const { return FGroup; }
  bool WithSubgroups() const { return FWithSubgroups; }
  void SetWithSubgroups(bool on);
  // Every item of the group; the indexes that pass the filter.
  const std::vector<TBaseItemRow>& Items() const { return FItems; }
  std::vector<int32_t> Visible() const;
  TMaterialFilter& Filter() { return FFilter; }

  // Chooses the item (an index into Items): nothing when it is chosen
  // already; refused with "Данный материал уже используется в расчетах"
  // (operations, cost items likewise) when the estimate holds it.
  bool Choose(int32_t itemIndex);
  const std::vector<TChosenRow>& Chosen() const { return FChosen; }
  // A text that is no number gives 0; the value stored is returned.
  double SetHandCountText(int32_t row, const std::string& text);
  // After "Удалить материал \"%s\"?" (operation, cost item likewise).
  bool DeleteChosen(int32_t row);
  // "OK": every chosen row into the current estimate; false (nothing
  // changed) without a chosen row.
  bool Apply();

private:
  void LoadItems();

  TAddKind FKind;
  stoverk::Tmdm& FMdm;
  TListEstimate& FList;
  std::vector<TBaseGroupRow> FGroups;
  std::vector<TBaseItemRow> FItems;
  std::vector<TChosenRow> FChosen;
  TMaterialFilter FFilter;
  int32_t FGroup = 0;
  bool FWithSubgroups = true;
};

} // namespace estimate
