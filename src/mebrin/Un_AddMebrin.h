// The add-materials pickers as plain models: "Заполнение таблиц
// используемых материалов" (sheet list, groups of material type 2) and
// "Заполнение таблицы используемой облицовки" (edge list, type 3). The
// upper part shows the materials base (the group tree, the materials of the
// focused group with a filter), the lower part the list's entries of the
// current kind; "Добавить в таблицу" copies the focused base material into
// the list. A cancel after a change gives the list's entries back.
//
// The picker opens its own connection to the base for its lifetime (the
// connection settings of "BaseSettings.xml" in the list's settings folder;
// no password is kept here) and reads the base through IPickerSource, every
// value bound as a parameter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mebrin/MebrinLists.h"

namespace stoverk {
class Tmdm;
}

namespace mebrin {

// The options section of "Mebrinerials.xml".
struct TPickerOptions {
  bool ShowAllMaterial = true; // "В группе показывать все материалы подгрупп"
  bool ShowAllGroup = false;   // "Показывать все группы материалов"
  bool SortSubGroup = false;   // "Сохранять сортировку материалов в подгруппах"
  int32_t SortColumnIndex = 0;
  int32_t SortOrder = 0; // 0 none, 1 ascending, 2 descending
};
inline constexpr const char* SheetPickerSection = "PositionTableAddMebrinerial";
inline constexpr const char* EdgePickerSection = "PositionTableAddButtMaterial";
TPickerOptions ReadPickerOptions(const std::string& fileName, const std::string& section);
void WritePickerOptions(const std::string& fileName, const std::string& section, const TPickerOptions& options);

// The filter of the materials grid: the value, upper-cased, contains the
// upper-cased text as typed (a trailing space counts).
bool MaterialPassesFilter(const std::string& value, const std::string& typed);

struct TPickerGroup {
  int32_t ID_GRM = 0;
  std::string Name;
  int32_t Entry = -1; // the parent group; -1 a root
  int32_t ID_TM = 0;
};

struct TPickerMaterial {
  int32_t ID_M = 0, ID_GRM = 0;
  std::string Name, Article, Unit;
  double Thickness = 0, Width = 0, OverHang = 0;
  std::string Label, Profile, Groove;
};

// The order of the materials grid: a column of the grid (-1 none) and 1
// ascending or 2 descending (0 none). Without one the materials come by
// name.
struct TMaterialOrder {
  int32_t Column = -1;
  int32_t Order = 0;
  bool Active() const { return Column >= 0 && Order != 0; }
};
// The materials grid's columns (Article, name, unit, thickness, width; the
// edge picker also sign and profile).
std::vector<std::string> PickerMaterialColumns(bool edge);
// The ORDER BY of the materials query for the grid's order: the column's
// field (a fixed one, never taken from outside), then the name.
std::string MaterialOrderBy(bool edge, const TMaterialOrder& order);

class IPickerSource {
public:
  virtual ~IPickerSource() = default;
  // Ordered by ID_GRM; all groups, or the root group and those of the type.
  virtual std::vector<TPickerGroup> Groups(bool allGroups, int32_t type) = 0;
  // The materials of the group by the options, in the grid's order.
  virtual std::vector<TPickerMaterial> Materials(const TPickerGroup& group, int32_t type, bool allMaterials,
                                                 bool allGroups, const TMaterialOrder& order) = 0;
  // Still connected (after the materials-base window).
  virtual bool Connected() = 0;
};

// The base on a connected data module (which it does not own).
class TFbPickerSource : public IPickerSource {
public:
  explicit TFbPickerSource(stoverk::Tmdm& mdm) : FMdm(mdm) {}
  std::vector<TPickerGroup> Groups(bool allGroups, int32_t type) override;
  std::vector<TPickerMaterial> Materials(const TPickerGroup& group, int32_t type, bool allMaterials, bool allGroups,
                                         const TMaterialOrder& order) override;
  bool Connected() override;

private:
  stoverk::Tmdm& FMdm;
};

class TAddMaterialsPicker {
public:
  // Keeps the backup of the list's entries, reads the options and the
  // groups, focuses the first group and selects the tab.
  TAddMaterialsPicker(TListMaterial& list, bool edge, int32_t tab, IPickerSource& source);

  bool Edge() const { return FEdge; }
  TListMaterial& List() { return FList; }
  int32_t MaterialType() const { return FEdge ? 3 : 2; }
  std::string Caption() const;
  std::string Section() const { return FEdge ? EdgePickerSection : SheetPickerSection; }

  TPickerOptions Options;
  bool ModeEdit = false;
  std::vector<TPickerGroup> Groups;
  int32_t FocusedGroup = -1;
  // The materials of the focused group, and the indexes that pass the
  // filter, in order.
  std::vector<TPickerMaterial> Materials;
  std::vector<int32_t> Visible;
  int32_t FocusedMaterial = -1; // index into Visible
  std::string FilterText;
  int32_t FilterField = 1; // 0 "Артикул", 1 "Наименование"
  bool FilterOn = false;
  bool AddEnabled = false;
  int32_t Tab = 0;
  std::vector<int32_t> UsedRows; // list entries of kind Tab + 2
  int32_t UsedFocused = -1;

  const TPickerMaterial* FocusedBaseMaterial() const;
  void FocusGroup(int32_t index);
  void FocusMaterial(int32_t visibleIndex);
  // The focus moving between the grids: "Добавить в таблицу" is off while
  // the group tree or the used grid has it, and on in the materials grid
  // when that has rows.
  void OtherGridFocused() { AddEnabled = false; }
  void MaterialsGridFocused() { AddEnabled = !Visible.empty(); }
  // "Фильтровать" or Enter in the text box.
  void ApplyFilter();
  void SetTab(int32_t tab);
  void FillUsed();
  // "Добавить в таблицу": false when nothing was added (a material of that
  // name and article in the list gives its message).
  bool AddFocused();
  void RemoveFocused();
  void RemoveAll();
  void SetShowAllMaterial(bool on);
  void SetShowAllGroup(bool on);
  // The materials grid sorted by the user (column -1: none): the
  // materials are read again in that order, the focused one kept.
  void SetSort(int32_t column, int32_t order);
  // The order the materials query uses now.
  TMaterialOrder MaterialsOrder() const;
  // Refreshes both queries (after the materials-base window); false when
  // the base is gone (the picker then closes as cancelled).
  bool Reread();
  // "База материалов": the materials-base window (ShowMaterialBaseWindow
  // unless another is given), then the queries read again whether or not
  // the call failed; false when the picker is to close as cancelled. An
  // error of the call is passed on afterwards.
  bool ShowBaseWindow(const std::function<void()>& window = nullptr);
  // OK keeps the changes; a cancel after a change gives the entries back.
  // The options are written in both cases.
  bool Close(bool ok);

private:
  void ReadMaterials(int32_t keepMaterial = 0);
  void UpdateAddEnabled();
  TListMaterial& FList;
  bool FEdge;
  IPickerSource& FSource;
  std::vector<TIntBaseMaterial> FBackup;
};

// The dialog: shows the picker modally, true for OK. Unset: no picker.
using TPickerDialog = std::function<bool(TAddMaterialsPicker&)>;
TPickerDialog SetPickerDialog(TPickerDialog dialog);
// The connection of a picker: a source for the list's settings, or null
// when the base cannot be reached (the connection routine has told the
// user). The default connects a data module with "BaseSettings.xml".
using TPickerConnector = std::function<std::unique_ptr<IPickerSource>(TListMaterial& list)>;
TPickerConnector SetPickerConnector(TPickerConnector connector);

// The materials-base window of the Stoverk library beside this one
// ("libStoverk.so", its export "ShowMaterialBase"), called by name with the
// connection settings' folder, language and window handle. Raises
// "Can not load library ..." or "Procedure with name %s was not found".
void ShowMaterialBaseWindow();

// ShowAddFurn and TFrmAddButt.ShowForm: true when the user closed the
// picker with OK; false without a base (no picker is shown) or dialog.
bool ShowAddFurn(TListMaterialFurn& list, int32_t tabIndex);
bool ShowAddButt(TListMaterialButt& list, int32_t tabIndex);

} // namespace mebrin
