// "База материалов и комплектующих": the state and the commands of the
// materials base window. The group tree, the materials of the focused
// group, the attendant materials and operations of the focused group or
// material, the attendant clipboard, the settings kept in
// "BaseSettings.xml" ("Table_Material"), the read-only mode and the notice
// of other users' changes. The Qt window (forms/FormBaseMat) shows it.
//
// The data sets read and write in the connection's update transaction;
// every change is committed as soon as it is made, except where a loop
// check decides (moves and pastes: a closed chain of attendants rolls the
// change back). The material card works in a transaction of its own under
// the save point "SavePointCardMat"; a new material's row is made there,
// so that a cancelled card, or a crash, leaves nothing behind.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_BaseWindowCommon.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_ExportBase.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

class TBaseOption;

inline constexpr const char* SavePointCardMat = "SavePointCardMat";

// The record handed to the material card (shown through
// TModalForm<TVarCallCardMaterial>): the material to edit, the classes
// chosen in group mode, the card transaction and the uniqueness rule that
// survives between calls.
class TVarCallCardMaterial {
public:
  orv::TFbTransaction* Transaction = nullptr;
  // 0 only by article, 1 only by name, 2 by article and name, 3 by article
  // or name.
  int32_t CheckByArtName = 2;
  TBaseMaterial* Material = nullptr;
  TListIDClass* ClassIds = nullptr;
  bool IsEdit = false;  // an existing material: no uniqueness test while the name is unchanged
  bool IsGroup = false; // group editing: no name, article or uniqueness rule
  // The connection the card reads, and the settings with the folders and
  // the kernel library (null: BaseOption()).
  Tmdm* Mdm = nullptr;
  TBaseOption* Options = nullptr;
  void SetVar(bool edit, bool group) {
    IsEdit = edit;
    IsGroup = group;
  }
};

// The window's settings, element "Table_Material" of "BaseSettings.xml".
struct TBaseMatSettings : TAttendWindowSettings {
  // ViewRecord: "В группе показывать все материалы подгрупп"; SortSubGroup:
  // "Сохранять сортировку материалов в подгруппах".
  int32_t CheckByArtMat = 2;
  std::map<std::string, int32_t> MaterialColumns;

  // Missing or unreadable file: the defaults. Every value is written (so a
  // rule 0 or a sort on the first column comes back); the other elements
  // of the file are kept.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;
};

class TFrmBaseMat : public TAttendWindowCore {
public:
  static constexpr const char* Caption = "База материалов и комплектующих";
  // The materials grid's columns by index (the sort column's numbers).
  static const std::vector<std::string>& MaterialColumnFields();

  // Opens the groups; the rights of options decide the read-only mode. The
  // data module's materials hook is set while the window lives.
  TFrmBaseMat(Tmdm& mdm, TBaseOption& options, Tdm* dm = nullptr);
  ~TFrmBaseMat() override;

  // ---- data ----
  // Groups(): ID_GRM, NAME_GROUP, ENTRY, ID_TM, NAME_TYPE.
  TBaseDataSet& Materials() { return FItems; }
  int32_t FocusedMaterial() const { return FocusedItem(); }

  // ---- state ----
  // "Пользователи" is offered to user 1 only.
  bool UsersMenuVisible() const;
  Tmdm& mdm() const { return FMdm; }
  TBaseMatSettings& Settings() { return FSettings; }
  // The settings file of the options' folder.
  std::string SettingsFile() const;
  // Reads the settings and applies them (query form, sort, active group).
  void LoadSettings();
  // Stores the focused group and writes the settings.
  void SaveSettings();
  // The status text while RefreshNeeded().
  static constexpr const char* RefreshNeededText = "Необходимо обновить данные. Выполните Инструменты -> Обновить базу";
  // The line above the attendant panes.
  std::string StaticText() const override;
  // The caption: Caption, three blanks and the shortened base path.
  std::string FormCaption(const std::string& shortPath) const;

  // ---- view ----
  void SetViewRecord(bool subgroups); // rebuilds the materials query
  void SetSortSubGroup(bool keep) { FSettings.SortSubGroup = keep; }
  // column -1: no sort; order 1 ascending, 2 descending.
  void SetSort(int32_t column, int32_t order);
  // Enter in the filter edit (never refused).
  void ApplyFilter() override;
  // The group-change handling, run whenever another group becomes the
  // focused one (and on entering the tree): selection, filter and, unless
  // "Сохранять сортировку материалов в подгруппах", the sort are dropped.
  void GroupChanged() override;
  // UpdateData(): the change event of another connection
  // ("REFRESH_TABLE_1" or "_4").
  // The open-card request: the material, when shown, is focused and, with
  // the write right, edited.
  bool ShowMaterialCard(int32_t idMaterial);
  // "Информация о материале": the report lines.
  std::vector<std::string> MaterialInfo();
  // "Информация о материале" shown in the information window.
  bool ShowMaterialInfo();

  // The enabled states of the pop-up menus, computed as they open;
  // selectedMaterials: the rows selected in the materials grid.
  struct TMenuStates {
    bool GroupPaste = false;    // group menu "Вставить сопутствие из буфера"
    bool CopyMaterial = false;  // "Создать новый на основе текущего"
    bool MaterialPaste = false; // materials menu "Вставить сопутствие из буфера"
    bool GroupEdit = false;     // "Групповое редактирование параметров"
    bool MaterialInfo = false;  // "Информация о материале"
    bool AttendAdd = false;     // "Добавить" of both attendant menus
    bool AttendMaterialRows = false, AttendOperationRows = false; // "Удалить", "Скопировать в буфер"
  };
  TMenuStates MenuStates(size_t selectedMaterials);

  // ---- commands (true when something changed) ----
  bool AddGroup();
  bool EditGroup();
  bool MoveGroup();
  bool SetGroupType();
  bool PasteToGroup() override;
  bool AddMaterial();
  bool EditMaterial();
  bool DeleteMaterials();
  bool CopyMaterial();
  bool GroupEdit();
  bool MoveMaterials();
  bool PasteToMaterials();
  // "Файл": "Импорт номенклатуры из DBF" (on success the groups are
  // re-read); "Экспорт всей номенклатуры" (group 1) and "Экспорт
  // номенклатуры текущей группы" (the focused group) in one of the three
  // formats.
  bool ImportDBF();
  bool ExportBase(TTypeExportBase kind, bool currentGroup);
  // "Обновление цен": on OK the materials are re-read and the change posted.
  bool UpdatePrice();
  // "Конвертация базы из Орвел 7.0": on OK the groups and materials are
  // re-read and the change is posted.
  bool ConvertOldBase();
  // "Архивация" -> "Создать архив базы" and "Восстановить базу из архива".
  bool BackupBase();
  bool RestoreBase();

  // Told when the filter text was emptied (a group change, a new
  // material's row); the sort may have been dropped with it.
  std::function<void()> OnFilterDropped;

private:
  bool LockGroup(int32_t group) { return Lock(TBaseTable::btGroupMaterial, group); }
  bool LockMaterial(int32_t id, int32_t owner) { return Lock(TBaseTable::btMaterial, id, owner); }
  void BuildMaterialsQuery();
  void DropFilter();
  std::unique_ptr<TBaseMaterial> ReadMaterial(int32_t row);
  void WriteMaterial(int32_t row, const TBaseMaterial& m, bool partial);
  int32_t NewPlaceholder(int32_t group);
  bool RunCard(TBaseMaterial& m, TListIDClass& classes, bool edit, bool group);
  int32_t GroupTypeOf(int32_t group) const;

  TVarCallCardMaterial FVarCardMat;
  TBaseMatSettings FSettings;
};

} // namespace stoverk
