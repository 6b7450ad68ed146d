/*
 * Carries out the commands of the window for material groups and their materials. FGroups is the
 * master of FItems and of the group's attendants, and FItems is the master of the material's
 * attendants, so a new current row re-reads what hangs below it. Cards work in FCardTr, where
 * placeholder rows and links are made, while comments, dimensions and textures are written in tr2.
 * Commands check Allowed first, then take locks where they need them, run the card, write, commit
 * and re-read.
 */
#include "stoverk/Un_BaseMat.h"

#include <memory>

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_AttendChoosers.h"
#include "stoverk/Un_AttendLoops.h"
#include "stoverk/Un_BackupRestore.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_BaseWindowCommon.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_ImportDBF.h"
#include "stoverk/Un_InfoForm.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_Measure.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_SelectGroup.h"
#include "stoverk/Un_WindowSettings.h"

namespace stoverk {

using orv::TFbValue;

namespace {
// Both queries of BuildMaterialsQuery use this list, so the field names and indices stay the same
// when the view changes. Each FROM clause must supply the aliases M and S. MAT_CLASS is worked out
// by a stored procedure for each row.
constexpr const char* MaterialColumns =
    "M.ID_M, M.ID_GRM, M.ID_MS, M.NAME_MAT, M.ARTICLE, M.COEF_EXC, M.PRICE, "
    "(SELECT RES FROM PR_TABLE_LINK_CLASS(1, M.ID_M)) AS MAT_CLASS, M.ROUND_MODE, M.NOAVAILABLE, M.HAS_TEXTURE, "
    "M.WEIGHT, S.NAME_MEAS";
// Expects the attendants table under the alias A. The inner join needs the operation to exist; the
// left joins keep operations that have no parameter or measure.
constexpr const char* OperationJoins = " JOIN OPERATION O ON O.ID_O = A.ID_O LEFT JOIN PARAM_MODEL P ON P.ID_PM = "
                                       "O.ID_PM LEFT JOIN MEASURE S ON S.ID_MS = O.ID_MS";

bool AskPlain(const char* text) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateStr(text), orv::mtConfirmation);
}

// Widens integers to int64_t before they become a TFbValue, so keys and 0/1 flags are bound as one
// type.
TFbValue Id(int64_t v) {
  return v;
}

// The set's query must select NAME_PAR and VALUE_PAR, because the indices are used unchecked. When
// both are NULL the joined text is a single blank, which Trim turns into an empty string.
void AddAllNamePar(TBaseDataSet& set) {
  set.AddCalcField("ALL_NAME_PAR", [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return orv::Trim(ValueAsString(r.Values[s.FieldIndex("NAME_PAR")]) + " " +
                     ValueAsString(r.Values[s.FieldIndex("VALUE_PAR")]));
  });
}

} // namespace

// ---- settings ----

void TBaseMatSettings::Load(const std::string& fileName) {
  // The element names must match those in Save, or the stored settings would not be found again.
  LoadElement(fileName, "Table_Material", "Material_Columns", MaterialColumns, &CheckByArtMat);
}

void TBaseMatSettings::Save(const std::string& fileName) const {
  SaveElement(fileName, "Table_Material", "Material_Columns", MaterialColumns, &CheckByArtMat);
}

// ---- the window ----

const std::vector<std::string>& TFrmBaseMat::MaterialColumnFields() {
  // The order is significant: a column number is passed to SortItems together with this list, and
  // the settings keep that number, so reordering the list changes what a saved sort refers to.
  static const std::vector<std::string> fields = {"ARTICLE",  "NAME_MAT",  "NAME_MEAS",  "PRICE",
                                                  "COEF_EXC", "MAT_CLASS", "NOAVAILABLE"};
  return fields;
}

// Sets up statements, update tables and master links before the first read, then opens the sets
// and starts listening for group changes.
TFrmBaseMat::TFrmBaseMat(Tmdm& mdm, TBaseOption& options, Tdm* dm)
    : TAttendWindowCore(mdm, options, dm,
                        {TBaseTable::btGroupMaterial, TBaseTable::btMaterial, "ID_GRM", "ID_M", "NAME_MAT", 1, 1},
                        {{{"ATTEND_MAT_MAT", "ID_ATT_M"}, {"ATTEND_MAT_GROUP_MAT", "ID_M"}},
                         {{"ATTEND_OPER_MAT", "ID_O"}, {"ATTEND_OPER_GROUP_MAT", "ID_O"}}}) {
  // The card's call record keeps pointers to members of this window; the material and class list
  // are lent separately by RunCard for each call.
  FVarCardMat.Transaction = &FCardTr;
  FVarCardMat.Mdm = &FMdm;
  FVarCardMat.Options = &FOptions;

  FGroups.SetSelectSql("SELECT G.ID_GRM, G.NAME_GROUP, G.ENTRY, G.ID_TM, T.NAME_TYPE FROM GROUP_MATERIAL G "
                       "LEFT JOIN TYPE_MATERIAL T ON T.ID_TM = G.ID_TM ORDER BY G.ID_GRM");
  // NAME_TYPE comes from the joined table and is therefore left out of the written fields; it
  // changes on screen only after a re-read.
  FGroups.SetUpdateTable("GROUP_MATERIAL", "ID_GRM", "ID_GRM", "GEN_GROUP_MATERIAL_ID");
  FGroups.SetUpdateFields({{"NAME_GROUP", "NAME_GROUP"}, {"ENTRY", "ENTRY"}, {"ID_TM", "ID_TM"}});

  FItems.SetUpdateTable("MATERIAL", "ID_M", "ID_M", "GEN_MATERIAL_ID");
  // NAME_MEAS and MAT_CLASS are not columns of MATERIAL. Without this explicit list they would be
  // written too, since the default is every query field but the key.
  FItems.SetUpdateFields({{"ID_GRM", "ID_GRM"},
                          {"ID_MS", "ID_MS"},
                          {"NAME_MAT", "NAME_MAT"},
                          {"ARTICLE", "ARTICLE"},
                          {"COEF_EXC", "COEF_EXC"},
                          {"PRICE", "PRICE"},
                          {"ROUND_MODE", "ROUND_MODE"},
                          {"NOAVAILABLE", "NOAVAILABLE"},
                          {"HAS_TEXTURE", "HAS_TEXTURE"},
                          {"WEIGHT", "WEIGHT"}});
  // The group's key goes into parameter 0, so each form of the materials query must have its group
  // as the first "?".
  FItems.SetMaster(&FGroups, "ID_GRM");
  BuildMaterialsQuery();

  FAttMatGroup.SetSelectSql("SELECT A.ID_GRM, A.ID_M, A.COUNT_ATT, M.ARTICLE, M.NAME_MAT, S.NAME_MEAS FROM "
                            "ATTEND_MAT_GROUP_MAT A JOIN MATERIAL M ON M.ID_M = A.ID_M LEFT JOIN MEASURE S ON "
                            "S.ID_MS = M.ID_MS WHERE A.ID_GRM = ? ORDER BY M.NAME_MAT");
  FAttMatGroup.SetMaster(&FGroups, "ID_GRM");
  // In this table ID_M is the owner and ID_ATT_M the attendant. The aliases present the attendant
  // as ID_M, as in the group set above, and move the owner to ID_MGL.
  FAttMatItem.SetSelectSql("SELECT A.ID_ATT_M AS ID_M, A.ID_M AS ID_MGL, A.COUNT_ATT, M.ARTICLE, M.NAME_MAT, "
                           "S.NAME_MEAS FROM ATTEND_MAT_MAT A JOIN MATERIAL M ON M.ID_M = A.ID_ATT_M LEFT JOIN "
                           "MEASURE S ON S.ID_MS = M.ID_MS WHERE A.ID_M = ? ORDER BY M.NAME_MAT");
  FAttMatItem.SetMaster(&FItems, "ID_M");
  FAttOprGroup.SetSelectSql(std::string("SELECT A.ID_GRM, A.ID_O, A.ATT_OUT_NORM, A.COUNT_ATT, O.NAME_OPER, "
                                        "P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS FROM ATTEND_OPER_GROUP_MAT A") +
                            OperationJoins + " WHERE A.ID_GRM = ? ORDER BY O.NAME_OPER");
  FAttOprGroup.SetMaster(&FGroups, "ID_GRM");
  FAttOprItem.SetSelectSql(std::string("SELECT A.ID_M, A.ID_O, A.ATT_OUT_NORM, A.COUNT_ATT, O.NAME_OPER, "
                                       "P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS FROM ATTEND_OPER_MAT A") +
                           OperationJoins + " WHERE A.ID_M = ? ORDER BY O.NAME_OPER");
  FAttOprItem.SetMaster(&FItems, "ID_M");
  AddAllNamePar(FAttOprGroup);
  AddAllNamePar(FAttOprItem);

  // Groups are opened first because their current row supplies the parameter for the materials.
  FGroups.Open();
  FItems.Open();
  // Registered after both sets are open, so the initial reading does not run GroupChanged.
  WatchGroupChanges([this] { GroupChanged(); });
  SetActiveGroup(true);
  // The callback captures this window, which is why the destructor has to take it back.
  if (FDm) FDm->SetOnUpdateMaterials([this]() { UpdateData(); });
}

// Without this, FDm could call UpdateData on a window that is gone.
TFrmBaseMat::~TFrmBaseMat() {
  if (FDm) FDm->SetOnUpdateMaterials(nullptr);
}

// Searches the shown groups. An unknown group counts as type 1, while a known group whose ID_TM is
// NULL gives 0.
int32_t TFrmBaseMat::GroupTypeOf(int32_t group) const {
  const int32_t row = FGroups.FindRow("ID_GRM", Id(group));
  return row < 0 ? 1 : static_cast<int32_t>(FGroups.AsInteger(row, "ID_TM"));
}

std::string TFrmBaseMat::SettingsFile() const {
  return FOptions.DirectorySetting() + BaseSettingsFileName;
}

void TFrmBaseMat::LoadSettings() {
  FSettings.Load(SettingsFile());
  FVarCardMat.CheckByArtName = FSettings.CheckByArtMat;
  // The loaded ViewRecord may call for the other statement, so the text is rebuilt before the
  // re-read.
  BuildMaterialsQuery();
  FItems.Refresh();
  // The group first: a new focused group drops the sort of the old one.
  const int32_t column = FSettings.SortColumnIndex, order = FSettings.SortOrder;
  // An id of 0 or less means no saved group, and a group that no longer exists leaves the current
  // one in place. Moving can run GroupChanged, which may reset the sort in FSettings; the two
  // values were copied beforehand for that reason.
  if (FSettings.IDActiveGroup > 0) FGroups.Locate("ID_GRM", Id(FSettings.IDActiveGroup));
  SetSort(column, order);
}

void TFrmBaseMat::SaveSettings() {
  // The card works on the copy in FVarCardMat, so its present value is fetched back before saving.
  FSettings.CheckByArtMat = FVarCardMat.CheckByArtName;
  FSettings.IDActiveGroup = FocusedGroup();
  FSettings.Save(SettingsFile());
}

std::string TFrmBaseMat::StaticText() const {
  if (FActiveGroup) {
    if (FGroups.RecNo() < 0) return {};
    return orv::TranslateFmt("Группа: %s", {FGroups.FieldAsString("NAME_GROUP")}) + "       " +
           orv::TranslateFmt("(Тип - %s)", {FGroups.FieldAsString("NAME_TYPE")});
  }
  if (FItems.RecNo() < 0) return {};
  return orv::TranslateFmt("Материал: %s", {FItems.FieldAsString("NAME_MAT")});
}

std::string TFrmBaseMat::FormCaption(const std::string& shortPath) const {
  return orv::TranslateStr(Caption) + "   (" + shortPath + ")";
}

bool TFrmBaseMat::UsersMenuVisible() const {
  return FOptions.IDUserApp() == 1;
}

// ---- view ----

void TFrmBaseMat::BuildMaterialsQuery() {
  // Both forms take the group as their single parameter, so the master link works with either. The
  // first reaches the materials of subgroups through the ids the procedure returns; just the
  // second asks for an order by name.
  if (FSettings.ViewRecord)
    FItems.SetSelectSql(std::string("SELECT ") + MaterialColumns +
                        " FROM PR_GROUP_MATERIAL_SUB_GROUP(?) P JOIN MATERIAL M ON M.ID_GRM = P.ID_SUB "
                        "LEFT JOIN MEASURE S ON S.ID_MS = M.ID_MS");
  else
    FItems.SetSelectSql(std::string("SELECT ") + MaterialColumns +
                        " FROM MATERIAL M LEFT JOIN MEASURE S ON S.ID_MS = M.ID_MS WHERE M.ID_GRM = ? "
                        "ORDER BY M.NAME_MAT");
}

void TFrmBaseMat::SetViewRecord(bool subgroups) {
  FSettings.ViewRecord = subgroups;
  BuildMaterialsQuery();
  // The new statement takes effect with this re-read, which keeps the current material by its key
  // if it is still among the rows.
  FItems.Refresh();
}

void TFrmBaseMat::SetSort(int32_t column, int32_t order) {
  SortItems(FSettings, MaterialColumnFields(), column, order);
}

void TFrmBaseMat::ApplyFilter() {
  // Off, then on again with the new text: one pass over the rows.
  static const char* fields[] = {"ARTICLE", "NAME_MAT", "MAT_CLASS"};
  // The clamp keeps the choice inside the array: -1 filters by ARTICLE and 7 by MAT_CLASS.
  const int32_t fi = FItems.FieldIndex(fields[std::clamp(FFilterField, 0, 2)]);
  // A blank text or a field missing from the query shows every row.
  if (orv::Trim(FFilterText).empty() || fi < 0) {
    FItems.SetFilter(nullptr);
    return;
  }
  FItems.SetFilter(TextFilter(FFilterText, fi));
}

// Clears what belonged to the previous group: the selected ids, the filter, and the sort unless
// SortSubGroup asks to keep it. Column -1 returns to the query's own order.
void TFrmBaseMat::GroupChanged() {
  FSelection.clear();
  if (FSettings.SortColumnIndex >= 0 && !FSettings.SortSubGroup) SetSort(-1, 0);
  DropFilter();
}

// Finds the material among the shown rows only, so one in another group or hidden by the filter
// gives false. Without write access the row still becomes current, but the card stays closed.
bool TFrmBaseMat::ShowMaterialCard(int32_t idMaterial) {
  if (idMaterial <= 0 || !FItems.Locate("ID_M", Id(idMaterial))) return false;
  SetActiveGroup(false);
  if (FNoAccessWrite) return false;
  return EditMaterial();
}

// An empty list means that no material is current; ShowMaterialInfo relies on this to skip the
// dialog.
std::vector<std::string> TFrmBaseMat::MaterialInfo() {
  std::vector<std::string> lines;
  if (FItems.RecNo() < 0) return lines;
  MaterialReport(FMdm, FocusedMaterial(), FItems.FieldAsString("ARTICLE"), FItems.FieldAsString("NAME_MAT"), lines);
  return lines;
}

bool TFrmBaseMat::ShowMaterialInfo() {
  std::vector<std::string> lines = MaterialInfo();
  if (lines.empty()) return false;
  TInfoForm::InfoShow(lines);
  return true;
}

TFrmBaseMat::TMenuStates TFrmBaseMat::MenuStates(size_t selectedMaterials) {
  TMenuStates s;
  const bool materials = FItems.RecordCount() > 0;
  const bool clipboard = FClipboard.Count() > 0;
  s.GroupPaste = clipboard;
  s.CopyMaterial = materials;
  s.MaterialPaste = clipboard;
  // Matches GroupEdit, which refuses fewer than two selected materials.
  s.GroupEdit = selectedMaterials > 1;
  s.MaterialInfo = materials;
  // Group 1 takes no attendants of its own; AddMaterial and MoveGroup refuse it as well.
  s.AttendAdd = FActiveGroup ? FocusedGroup() > 1 : materials;
  s.AttendMaterialRows = AttendMaterials().RecordCount() > 0;
  s.AttendOperationRows = AttendOperations().RecordCount() > 0;
  return s;
}

bool TFrmBaseMat::ConvertOldBase() {
  if (!Allowed()) return false;
  if (!MenuConvertOldBase(FMdm.db1)) return false;
  Refresh(true, true);
  CommitChange();
  return true;
}

bool TFrmBaseMat::BackupBase() {
  return Allowed() && MenuBackupBase();
}

bool TFrmBaseMat::RestoreBase() {
  return Allowed() && MenuRestoreBase();
}

// ---- the shared steps ----

std::unique_ptr<TBaseMaterial> TFrmBaseMat::ReadMaterial(int32_t row) {
  // Builds a full object from a shown row plus its side tables. NULL numbers arrive as 0 and NULL
  // texts as empty strings.
  const auto& s = FItems;
  auto owned = std::make_unique<TBaseMaterial>(static_cast<int32_t>(s.AsInteger(row, "ID_M")),
                                               static_cast<int32_t>(s.AsInteger(row, "ID_GRM")));
  TBaseMaterial& m = *owned;
  // The type is that of the focused group, not looked up through the row's ID_GRM. CopyMaterial
  // therefore focuses the owning group before it reads.
  m.SetTypeMaterial(GroupTypeOf(FocusedGroup()));
  m.SetName(s.AsString(row, "NAME_MAT"));
  m.SetArticle(s.AsString(row, "ARTICLE"));
  m.SetID_MS(static_cast<int32_t>(s.AsInteger(row, "ID_MS")));
  m.SetMeasure(s.AsString(row, "NAME_MEAS"));
  m.SetCoef(s.AsDouble(row, "COEF_EXC"));
  m.SetPrice(s.AsDouble(row, "PRICE"));
  m.SetClasses(s.AsString(row, "MAT_CLASS"));
  m.SetWeight(s.AsDouble(row, "WEIGHT"));
  m.SetModeRound(s.AsDouble(row, "ROUND_MODE"));
  m.SetNoAvailable(s.AsInteger(row, "NOAVAILABLE") != 0);
  m.SetHasTexture(s.AsInteger(row, "HAS_TEXTURE") != 0);
  LoadModelParameters(FMdm, m, &FMdm.tr2);
  LoadComment(FMdm, m, &FMdm.tr2);
  // Dimensions are read for types 2 and 3; WriteMaterial and GroupEdit use the same test, and the
  // three must stay in step.
  if (m.TypeMaterial() == 2 || m.TypeMaterial() == 3) LoadDimensions(FMdm, m, &FMdm.tr2);
  if (m.HasTexture()) LoadTexture(FMdm, m, &FMdm.tr2);
  return owned;
}

// Writes m into the shown row and then its side tables, without committing; that is left to the
// caller. A partial write, used by GroupEdit, treats zero and false as "not given", so it can
// switch NOAVAILABLE on but not off, and it leaves name, article and group alone.
void TFrmBaseMat::WriteMaterial(int32_t row, const TBaseMaterial& m, bool partial) {
  auto& s = FItems;
  auto set = [&](const char* f, const TFbValue& v) { s.SetValue(row, f, v); };
  // The size is compared, not the sign, so a rounding value of -1 counts as given while 0 does
  // not.
  auto nonZero = [](double x) { return std::fabs(x) >= 1e-8; };
  // A full write sets every field. A measure id of 0 is stored as NULL, meaning no measure.
  if (!partial) {
    set("ID_GRM", Id(m.ID_GR()));
    set("ID_MS", m.ID_MS() == 0 ? TFbValue() : Id(m.ID_MS()));
    set("NAME_MAT", m.Name());
    set("ARTICLE", m.Article());
    set("COEF_EXC", m.Coef());
    set("PRICE", m.Price());
    set("ROUND_MODE", m.ModeRound());
    set("WEIGHT", m.Weight());
    set("NOAVAILABLE", Id(m.NoAvailable() ? 1 : 0));
    set("HAS_TEXTURE", Id(m.HasTexture() ? 1 : 0));
  } else {
    if (m.ID_MS() != 0) set("ID_MS", Id(m.ID_MS()));
    if (nonZero(m.Coef())) set("COEF_EXC", m.Coef());
    if (nonZero(m.Price())) set("PRICE", m.Price());
    if (nonZero(m.ModeRound())) set("ROUND_MODE", m.ModeRound());
    if (nonZero(m.Weight())) set("WEIGHT", m.Weight());
    if (m.NoAvailable()) set("NOAVAILABLE", Id(1));
    if (m.HasTexture()) set("HAS_TEXTURE", Id(1));
  }
  // The material's own row is written before the comment, dimensions and texture that belong to
  // it.
  s.ApplyUpdates();
  StoreComment(FMdm, m, &FMdm.tr2);
  if (m.TypeMaterial() == 2 || m.TypeMaterial() == 3) StoreDimensions(FMdm, m, &FMdm.tr2);
  if (m.HasTexture()) StoreTexture(FMdm, m, &FMdm.tr2);
}

// Runs the callback even when no filter was set, so a listener must accept repeated calls.
void TFrmBaseMat::DropFilter() {
  FFilterText.clear();
  FItems.SetFilter(nullptr);
  if (OnFilterDropped) OnFilterDropped();
}

int32_t TFrmBaseMat::NewPlaceholder(int32_t group) {
  // A filter would hide the new row from the write that follows the card.
  DropFilter();
  // Generator values are not undone by a rollback, so an abandoned card leaves a gap in the ids
  // and its number is not handed out again.
  const int64_t id = TBaseDataSet::NextGeneratorValue(FCardTr, "GEN_MATERIAL_ID");
  // The row holds just its key and group. It exists in FCardTr so that class and parameter links
  // can refer to the material before its data is saved.
  FCardTr.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM) VALUES (?, ?)", {Id(id), Id(group)});
  return static_cast<int32_t>(id);
}

// The card gets m and classes by pointer and edits them in place, so both must outlive the call.
// The pointers are cleared afterwards because the callers' objects are often local. The result
// tells whether the card was accepted.
bool TFrmBaseMat::RunCard(TBaseMaterial& m, TListIDClass& classes, bool edit, bool group) {
  FVarCardMat.Material = &m;
  FVarCardMat.ClassIds = &classes;
  FVarCardMat.SetVar(edit, group);
  const bool ok = TModalForm<TVarCallCardMaterial>::Execute(FVarCardMat);
  FVarCardMat.Material = nullptr;
  FVarCardMat.ClassIds = nullptr;
  return ok;
}

// ---- group commands ----

bool TFrmBaseMat::AddGroup() {
  if (!Allowed() || FGroups.IsEmpty()) return false;
  const int32_t parent = FocusedGroup();
  std::string name;
  // The card starts with the parent's type as the suggestion for the new group.
  int32_t type = GroupTypeOf(parent);
  if (!TFrmCardGrMat::ShowForm(FMdm, name, type)) return false;
  // Append takes the key from the generator, which is why ID_GRM can be read from this row further
  // down.
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "ID_TM", Id(type));
  FGroups.SetValue(row, "ENTRY", Id(parent));
  // The group has to be in the table before SetGroupMaterialType is called for it.
  FGroups.ApplyUpdates();
  SetGroupMaterialType(FMdm, static_cast<int32_t>(FGroups.AsInteger(row, "ID_GRM")), type);
  CommitChange();
  // Reading again fills in the joined NAME_TYPE, which the appended row lacks; the new group stays
  // current by its key.
  FGroups.Refresh();
  return true;
}

bool TFrmBaseMat::EditGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  // The lock is held while the card is open and is released on each way out below, including
  // cancel and exceptions.
  if (!LockGroup(group)) return false;
  bool changed = false;
  try {
    std::string name = FGroups.FieldAsString("NAME_GROUP");
    const int32_t oldType = static_cast<int32_t>(FGroups.FieldAsInteger("ID_TM"));
    int32_t type = oldType;
    if (TFrmCardGrMat::ShowForm(FMdm, name, type)) {
      const int32_t row = FGroups.RecNo();
      FGroups.SetValue(row, "NAME_GROUP", name);
      // The type is written only when it differs, so a plain rename leaves ID_TM out of the
      // update.
      if (type != oldType) FGroups.SetValue(row, "ID_TM", Id(type));
      FGroups.ApplyUpdates();
      if (type != oldType) SetGroupMaterialType(FMdm, group, type);
      CommitChange();
      // A rename already shows in the cached row. A new type also changes the joined NAME_TYPE,
      // which needs a re-read.
      if (type != oldType) {
        FGroups.Refresh();
        GroupChanged();
      }
      changed = true;
    }
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btGroupMaterial, group);
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupMaterial, group);
  return changed;
}

bool TFrmBaseMat::MoveGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (group == 1) return false;
  int32_t target = 0;
  if (!SelectGroup(FMdm, TBaseTable::btGroupMaterial, target, &FMdm.tr2)) return false;
  // Putting a group below its own descendant would close a ring: with group 8 inside group 5,
  // moving 5 into 8 is refused.
  if (target == group || GroupInsideGroup(FMdm, TBaseTable::btGroupMaterial, group, target)) return false;
  if (!AskPlain("Переместить выбранную группу?")) return false;
  if (!AcquireLock(FMdm, TBaseTable::btGroupMaterial, group)) return false;
  bool moved = false;
  try {
    // Finds the row by key again, because the choice of target, the question and the lock came in
    // between.
    FGroups.Locate("ID_GRM", Id(group));
    FGroups.SetValue(FGroups.RecNo(), "ENTRY", Id(target));
    FGroups.ApplyUpdates();
    // The check comes after the write and before the commit, so it sees the tree as moved, and a
    // refusal leaves nothing committed.
    if (LoopCheckOrRollback()) {
      CommitChange();
      moved = true;
    }
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btGroupMaterial, group);
    // The cached row may already carry the new ENTRY, so the stored state is read back before the
    // exception goes on.
    FGroups.Refresh();
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupMaterial, group);
  // Needed after a refused move too, since the cache would otherwise keep showing the group under
  // its target.
  FGroups.Refresh();
  GroupChanged();
  return moved;
}

bool TFrmBaseMat::SetGroupType() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  // The busy test comes first, so no lock is taken for a group that is refused.
  if (GroupBusy(group) || !LockGroup(group)) return false;
  return RunLocked(
      [&] {
        int32_t type = static_cast<int32_t>(FGroups.FieldAsInteger("ID_TM"));
        // Returning false on cancel leaves before anything is written; the release is passed
        // separately as the second function.
        if (!TFrmTypeGrMat::ShowForm(FMdm, type)) return false;
        FGroups.SetValue(FGroups.RecNo(), "ID_TM", Id(type));
        FGroups.ApplyUpdates();
        SetGroupMaterialType(FMdm, group, type);
        CommitChange();
        FGroups.Refresh();
        GroupChanged();
        return true;
      },
      [&] { ReleaseLock(FMdm, TBaseTable::btGroupMaterial, group); });
}

namespace {
// Writes each clipboard entry as an attendant of owner. MATCHING makes a repeated paste replace
// the count instead of adding a second row: material 12 with count 3 pasted to group 7 sets (7,
// 12) to 3, whatever it was. Anything that is not a material goes to the operations table, with
// its norm. Table and column names are joined into the text, so they must be fixed strings from
// the code; values are parameters.
void PasteItems(orv::TFbTransaction& t, const TListAttendOblect& items, const char* matTable, const char* ownerColumn,
                const char* matColumn, const char* oprTable, int64_t owner) {
  for (int32_t i = 0; i < items.Count(); ++i) {
    const TAttendObject& a = items.Items(i);
    if (a.Type_ATT() == TTypeBaseObject::tbMaterial)
      t.ExecuteImmediate(std::string("UPDATE OR INSERT INTO ") + matTable + " (" + ownerColumn + ", " + matColumn +
                             ", COUNT_ATT) VALUES (?, ?, ?) MATCHING (" + ownerColumn + ", " + matColumn + ")",
                         {Id(owner), Id(a.ID_ATT()), a.Count_ATT()});
    else
      t.ExecuteImmediate(std::string("UPDATE OR INSERT INTO ") + oprTable + " (" + ownerColumn +
                             ", ID_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, ?, ?) MATCHING (" + ownerColumn +
                             ", ID_O)",
                         {Id(owner), Id(a.ID_ATT()), a.Count_ATT(), a.Out_Norm_ATT()});
  }
}
} // namespace

bool TFrmBaseMat::PasteToGroup() {
  return PasteToGroupChecked([this](int32_t group) {
    PasteItems(FMdm.tr2, FClipboard, "ATTEND_MAT_GROUP_MAT", "ID_GRM", "ID_M", "ATTEND_OPER_GROUP_MAT", group);
  });
}

// ---- material commands ----

bool TFrmBaseMat::AddMaterial() {
  if (!Allowed()) return false;
  const int32_t group = FocusedGroup();
  // Covers both the case of no focused group and group 1, which holds no materials directly.
  if (group < 2) return false;
  // Declared outside the lambdas because the first creates the object and the second writes it
  // once its row is known.
  std::unique_ptr<TBaseMaterial> m;
  return AddInCard(
      SavePointCardMat,
      [&](int32_t& id) {
        // The placeholder comes first, as the card needs a real id to attach links to.
        m = std::make_unique<TBaseMaterial>(NewPlaceholder(group), group);
        m->SetTypeMaterial(GroupTypeOf(group));
        TListIDClass classes;
        const bool ok = RunCard(*m, classes, false, false);
        id = m->ID();
        return ok;
      },
      [&](int32_t row) { WriteMaterial(row, *m, false); });
}

bool TFrmBaseMat::EditMaterial() {
  std::unique_ptr<TBaseMaterial> m;
  TListIDClass classes;
  // The steps share m and classes: the first reads the row, the second shows the card, the third
  // writes the result in full.
  return EditInCard(
      SavePointCardMat, [&](int32_t row) { m = ReadMaterial(row); }, [&] { return RunCard(*m, classes, true, false); },
      [&](int32_t row) { WriteMaterial(row, *m, false); }, true);
}

bool TFrmBaseMat::DeleteMaterials() {
  return DeleteItems("Удалить материал \"%s\"?", "Удалить все выбранные материалы?",
                     "Невозможно удалить материал \"%s\". Используется другим пользователем");
}

bool TFrmBaseMat::CopyMaterial() {
  if (!Allowed() || FItems.RecNo() < 0) return false;
  const int32_t owner = static_cast<int32_t>(FItems.FieldAsInteger("ID_GRM"));
  const int32_t sourceId = FocusedMaterial();
  // In the subgroup view the material may belong to another group. Focusing that group re-reads
  // FItems, so the source has to be located again.
  if (owner != FocusedGroup()) {
    FGroups.Locate("ID_GRM", Id(owner));
    FItems.Locate("ID_M", Id(sourceId));
  }
  // Read before the placeholder is made, because NewPlaceholder drops the filter and row numbers
  // may then shift.
  const auto source = ReadMaterial(FItems.RecNo());
  const int32_t group = FocusedGroup();
  std::unique_ptr<TBaseObject> copy;
  auto material = [&]() -> TBaseMaterial& { return static_cast<TBaseMaterial&>(*copy); };
  return AddInCard(
      SavePointCardMat,
      [&](int32_t& id) {
        id = NewPlaceholder(group);
        copy = source->CopyCreation();
        // The copy keeps the source's values except for its id, its group and the article, which
        // starts empty.
        material().SetID(id);
        material().SetID_GR(group);
        material().SetArticle("");
        {
          // Copies the source's links to the placeholder inside FCardTr, before the card opens.
          // The braces end the call object before the card runs.
          TProcedureCall call(FCardTr, proc::PR_LINK_ADD_COPY);
          call.Arg("TYPE_TABLE", Id(1)).Arg("ID_S", Id(sourceId)).Arg("ID_P", Id(id));
          call.Execute();
        }
        TListIDClass classes;
        return RunCard(material(), classes, false, false);
      },
      [&](int32_t row) { WriteMaterial(row, material(), false); },
      [&](int32_t id) { CopyAttendants(FMdm, TBaseTable::btMaterial, sourceId, id, &FMdm.tr2); },
      [&](int32_t id) {
        FItems.Locate("ID_M", Id(id));
        ReopenAttendants();
      });
}

// Edits several materials from one template card. The template lives on a placeholder that is
// always rolled back; what the user filled in is then merged into each selected material, which is
// locked, written and committed on its own.
bool TFrmBaseMat::GroupEdit() {
  if (!Allowed() || SelectedIds().size() < 2) return false;
  // A copy, so the loop does not depend on later changes to the selection.
  const auto ids = SelectedIds();
  const int32_t group = FocusedGroup();
  EnsureStarted(FCardTr);
  FCardTr.SetSavePoint(SavePointCardMat);
  TBaseMaterial tmpl(0, group);
  TListIDClass classes;
  bool ok = false;
  try {
    tmpl.SetID(NewPlaceholder(group));
    tmpl.SetTypeMaterial(GroupTypeOf(group));
    // Zero marks the coefficient as not given; any other starting value would be written to every
    // selected material.
    tmpl.SetCoef(0);
    ok = RunCard(tmpl, classes, false, true);
  } catch (...) {
    if (FCardTr.Active()) FCardTr.RollbackToSavePoint(SavePointCardMat);
    throw;
  }
  // Done for an accepted card as well: the placeholder and its links go, while the choices survive
  // in classes and tmpl and are applied below.
  FCardTr.RollbackToSavePoint(SavePointCardMat);
  if (!ok) return false;
  const TBaseTexture& tt = tmpl.ParamTexture();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const int32_t id = static_cast<int32_t>(*it);
    // Ids that are no longer among the shown rows are passed over.
    if (!FItems.Locate("ID_M", Id(id))) continue;
    const int32_t owner = static_cast<int32_t>(FItems.FieldAsInteger("ID_GRM"));
    // A material whose lock cannot be had is skipped and the others still go through.
    if (!AcquireLock(FMdm, TBaseTable::btMaterial, id, owner)) continue;
    try {
      TBaseMaterial m(id, owner);
      tmpl.Copy(m);
      m.SetTypeMaterial(tmpl.TypeMaterial());
      // Holds the material's present side data. The comment, dimensions and texture are stored
      // from m as a whole, so fields left blank in the template must be filled from here. With
      // thickness 16 and length 0 in the template and 18 by 2800 stored, m ends up as 16 by 2800.
      TBaseMaterial stored(id, owner);
      stored.SetTypeMaterial(tmpl.TypeMaterial());
      LoadComment(FMdm, stored, &FMdm.tr2);
      if (tmpl.TypeMaterial() == 2 || tmpl.TypeMaterial() == 3) LoadDimensions(FMdm, stored, &FMdm.tr2);
      if (tmpl.HasTexture()) LoadTexture(FMdm, stored, &FMdm.tr2);
      // Every template value that is set replaces the stored one.
      if (tmpl.OverHang() == 0) m.SetOverHang(stored.OverHang());
      if (tmpl.Thickness() == 0) m.SetThickness(stored.Thickness());
      if (tmpl.Length() == 0) m.SetLength(stored.Length());
      if (tmpl.Width() == 0) m.SetWidth(stored.Width());
      if (tmpl.LabelMaterial().empty()) m.SetLabelMaterial(stored.LabelMaterial());
      if (tmpl.Profile_Edge().empty()) m.SetProfile_Edge(stored.Profile_Edge());
      if (tmpl.Comment().empty()) m.SetComment(stored.Comment());
      if (tmpl.Groove_Edge() == 0) m.SetGroove_Edge(stored.Groove_Edge());
      if (tmpl.HasTexture()) {
        TBaseTexture& mt = m.ParamTexture();
        if (tt.NameTexture().empty()) mt.SetNameTexture(stored.ParamTexture().NameTexture());
        // Texture parameters are numbered from 1, and each zero in the template falls back to the
        // stored value by itself.
        for (int32_t i = 1; i <= TBaseTexture::ParamCount; ++i)
          mt.AddValueParam(i, tt.ValueParam(i) != 0 ? tt.ValueParam(i) : stored.ParamTexture().ValueParam(i));
      }
      WriteMaterial(FItems.RecNo(), m, true);
      // Commits tr2 before FCardTr links classes to the same material, so the two transactions do
      // not both hold pending work on it. Retaining keeps the transaction open for the next
      // material.
      FMdm.tr2.CommitRetaining();
      for (int32_t idClass : classes)
        LinkClass(FMdm, TBaseTable::btMaterial, id, idClass, &FCardTr);
      FCardTr.CommitRetaining();
      // Model parameters are replaced as a set, and an empty template list leaves the material's
      // own. Classes above are only added, with nothing unlinked.
      if (tmpl.ParamModel().Count() > 0) {
        UnlinkModelParameters(FMdm, id, &FCardTr);
        for (int32_t i = 0; i < tmpl.ParamModel().Count(); ++i)
          LinkModelParameter(FMdm, id, tmpl.ParamModel().Key(i), &FCardTr);
        FCardTr.CommitRetaining();
      }
    } catch (...) {
      // An exception ends the batch, but materials committed in earlier rounds keep their changes.
      ReleaseLock(FMdm, TBaseTable::btMaterial, id);
      throw;
    }
    ReleaseLock(FMdm, TBaseTable::btMaterial, id);
  }
  // MAT_CLASS is computed by the query, so newly linked classes appear only after a re-read.
  FItems.Refresh();
  CommitChange();
  return true;
}

bool TFrmBaseMat::MoveMaterials() {
  return MoveItemsChecked("Переместить выбранный материал?");
}

bool TFrmBaseMat::PasteToMaterials() {
  // The column roles differ from PasteToGroup: here ID_M is the owner and ID_ATT_M the pasted
  // material.
  return PasteToItemsChecked([this](int32_t id) {
    PasteItems(FMdm.tr2, FClipboard, "ATTEND_MAT_MAT", "ID_M", "ID_ATT_M", "ATTEND_OPER_MAT", id);
  });
}

// ---- bulk and menu commands ----

bool TFrmBaseMat::ImportDBF() {
  if (!Allowed()) return false;
  if (!TFrmImportDBF::ShowFrom(FMdm)) return false;
  // Re-reading the groups also re-reads the materials, since FItems follows FGroups.
  FGroups.Refresh();
  return true;
}

bool TFrmBaseMat::ExportBase(TTypeExportBase kind, bool currentGroup) {
  if (!Allowed()) return false;
  // Without the current-group choice the export starts from group 1.
  const int32_t group = currentGroup ? FocusedGroup() : 1;
  if (group <= 0) return false;
  return TFrmExportBase::ShowForm(FMdm, kind, group);
}

bool TFrmBaseMat::UpdatePrice() {
  if (!Allowed()) return false;
  if (!TFrmUpdatePrice::ShowForm(FMdm)) return false;
  // The new prices do not pass through the cache of FItems, so the rows are read again to show
  // them.
  FItems.Refresh();
  CommitChange();
  return true;
}

} // namespace stoverk
