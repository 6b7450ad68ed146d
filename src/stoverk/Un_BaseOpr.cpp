/*
 * Drives the operations window over two linked data sets: the group tree is the master, and the
 * operations of the focused group follow it, with the attendant panes hanging off both. Commands
 * check permission first, then ask the user or take a lock, write through the data sets or the
 * shared procedures, commit, and refresh what is shown. Adding, copying and editing an operation
 * pass lambdas to the base class steps AddInCard and EditInCard, which work under the save point
 * SavePointCardOper. ReadOperation and WriteOperation translate between a row and the object that
 * the card edits. The settings decide which query feeds the operations, so a change of ViewRecord
 * needs BuildOperationsQuery and then a refresh.
 */
#include "stoverk/Un_BaseOpr.h"

#include <memory>

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_AttendChoosers.h"
#include "stoverk/Un_AttendLoops.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_BaseWindowCommon.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_HourPrice.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_Measure.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_ParModel.h"
#include "stoverk/Un_SelectGroup.h"
#include "stoverk/Un_WindowSettings.h"

namespace stoverk {

using orv::TFbValue;

namespace {
TFbValue Id(int64_t v) {
  return v;
}
// Optional references are stored as an empty value when no id is set: 7 stays 7, while 0 and -1
// become the default TFbValue.
TFbValue IdOrNull(int64_t v) {
  return v > 0 ? TFbValue(v) : TFbValue();
}
bool Ask(const std::string& fmt, const std::string& arg) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(fmt, {arg}), orv::mtConfirmation);
}
bool AskPlain(const std::string& text) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateStr(text), orv::mtConfirmation);
}
// The aliases here are the field names that ReadOperation and OperationColumnFields look up, so
// renaming one means changing it there too. OPR_CLASS comes from a procedure called with table
// type 2, the same type CopyOperation passes when it copies the links.
constexpr const char* OperationSelect =
    "SELECT O.ID_O, O.ID_GRO, O.ID_PM, O.ID_MS, O.ID_GCS, O.ID_CP, O.NAME_OPER, O.ARTICLE, O.OUTPUT_NORM, "
    "O.ROUND_MODE, C.CUR_NUM_REC AS PRICE_CLASS, P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS, G.NAME_GROUP AS GRCOEF_NAME, "
    "(SELECT RES FROM PR_TABLE_LINK_CLASS(2, O.ID_O)) AS OPR_CLASS";
// These are outer joins because WriteOperation leaves the model parameter, measure and series
// group empty when they are not chosen; an inner join would hide such operations.
constexpr const char* OperationJoins =
    " LEFT JOIN CLASS_PRICE_OPER C ON C.ID_CP = O.ID_CP LEFT JOIN PARAM_MODEL P ON P.ID_PM = O.ID_PM LEFT JOIN "
    "MEASURE S ON S.ID_MS = O.ID_MS LEFT JOIN GROUP_COEF_SERIA G ON G.ID_GCS = O.ID_GCS";
// The %s stands for the column of A that holds the attendant operation's id; Joins fills it in.
// The join to OPERATION is an inner one, so an attendant row without its operation is not listed.
constexpr const char* AttOprJoins = " JOIN OPERATION O ON O.ID_O = A.%s LEFT JOIN PARAM_MODEL P ON P.ID_PM = O.ID_PM "
                                    "LEFT JOIN MEASURE S ON S.ID_MS = O.ID_MS";

// Builds the display text from the parameter's name and value. Trim removes the joining space when
// one side is empty, so an empty name with value "5" gives "5", and two empty parts give an empty
// string. The data set's query must select both NAME_PAR and VALUE_PAR.
void AddAllNamePar(TBaseDataSet& set) {
  set.AddCalcField("ALL_NAME_PAR", [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return orv::Trim(ValueAsString(r.Values[s.FieldIndex("NAME_PAR")]) + " " +
                     ValueAsString(r.Values[s.FieldIndex("VALUE_PAR")]));
  });
}
// Joins("ID_ATT_O") yields "... ON O.ID_O = A.ID_ATT_O ...". The column goes into the SQL as text,
// so pass a literal column name and not user input.
std::string Joins(const char* column) {
  std::string s = AttOprJoins;
  s.replace(s.find("%s"), 2, column);
  return s;
}
} // namespace

// ---- settings ----

void TBaseOprSettings::Load(const std::string& fileName) {
  LoadElement(fileName, "Table_Operation", "Operation_Columns", OperationColumns, nullptr);
}

void TBaseOprSettings::Save(const std::string& fileName) const {
  SaveElement(fileName, "Table_Operation", "Operation_Columns", OperationColumns, nullptr);
}

// ---- the window ----

const std::vector<std::string>& TFrmBaseOpr::OperationColumnFields() {
  // Sort columns are addressed by their index in this list, so reordering it changes the meaning
  // of a stored SortColumnIndex.
  static const std::vector<std::string> fields = {"ARTICLE",     "NAME_OPER",   "ALL_NAME_PAR", "NAME_MEAS",
                                                  "OUTPUT_NORM", "PRICE_CLASS", "OPR_CLASS",    "GRCOEF_NAME"};
  return fields;
}

// Queries, update fields and master links are set up before anything is opened. The groups open
// before the operations because the operations query takes its parameter from the focused group.
TFrmBaseOpr::TFrmBaseOpr(Tmdm& mdm, TBaseOption& options, Tdm* dm)
    : TAttendWindowCore(mdm, options, dm,
                        {TBaseTable::btGroupOperation, TBaseTable::btOperation, "ID_GRO", "ID_O", "NAME_OPER", 2, 2},
                        {{{"ATTEND_MAT_OPER", "ID_M"}, {"ATTEND_MAT_GROUP_OPER", "ID_M"}},
                         {{"ATTEND_OPER_OPER", "ID_ATT_O"}, {"ATTEND_OPER_GROUP_OPER", "ID_O"}}}) {
  FGroups.SetSelectSql("SELECT ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP FROM GROUP_OPERATION ORDER BY ID_GRO");
  FGroups.SetUpdateTable("GROUP_OPERATION", "ID_GRO", "ID_GRO", "GEN_GROUP_OPERATION_ID");
  FGroups.SetUpdateFields({{"NAME_GROUP", "NAME_GROUP"}, {"ENTRY", "ENTRY"}, {"TYPE_GROUP", "TYPE_GROUP"}});
  FItems.SetUpdateTable("OPERATION", "ID_O", "ID_O", "GEN_OPERATION_ID");
  // These are the plain columns of OPERATION. The joined and calculated fields of the select, such
  // as NAME_MEAS or OPR_CLASS, are left out because they are not stored in this table.
  FItems.SetUpdateFields({{"ID_GRO", "ID_GRO"},
                          {"ID_PM", "ID_PM"},
                          {"ID_MS", "ID_MS"},
                          {"ID_GCS", "ID_GCS"},
                          {"ID_CP", "ID_CP"},
                          {"NAME_OPER", "NAME_OPER"},
                          {"ARTICLE", "ARTICLE"},
                          {"OUTPUT_NORM", "OUTPUT_NORM"},
                          {"ROUND_MODE", "ROUND_MODE"}});
  AddAllNamePar(FItems);
  FItems.SetMaster(&FGroups, "ID_GRO");
  BuildOperationsQuery();

  FAttMatGroup.SetSelectSql("SELECT A.ID_GRO, A.ID_M, A.COUNT_ATT, M.ARTICLE, M.NAME_MAT, S.NAME_MEAS FROM "
                            "ATTEND_MAT_GROUP_OPER A LEFT JOIN MATERIAL M ON M.ID_M = A.ID_M LEFT JOIN MEASURE S ON "
                            "S.ID_MS = M.ID_MS WHERE A.ID_GRO = ? ORDER BY M.NAME_MAT");
  FAttMatGroup.SetMaster(&FGroups, "ID_GRO");
  FAttMatItem.SetSelectSql("SELECT A.ID_O, A.ID_M, A.COUNT_ATT, M.ARTICLE, M.NAME_MAT, S.NAME_MEAS FROM "
                           "ATTEND_MAT_OPER A LEFT JOIN MATERIAL M ON M.ID_M = A.ID_M LEFT JOIN MEASURE S ON "
                           "S.ID_MS = M.ID_MS WHERE A.ID_O = ? ORDER BY M.NAME_MAT");
  FAttMatItem.SetMaster(&FItems, "ID_O");
  FAttOprGroup.SetSelectSql("SELECT A.ID_GRO, A.ID_O, A.ATT_OUT_NORM, A.COUNT_ATT, O.NAME_OPER, P.NAME_PAR, "
                            "P.VALUE_PAR, S.NAME_MEAS FROM ATTEND_OPER_GROUP_OPER A" +
                            Joins("ID_O") + " WHERE A.ID_GRO = ? ORDER BY O.NAME_OPER");
  FAttOprGroup.SetMaster(&FGroups, "ID_GRO");
  // The attendant operation's id is exposed as ID_O, as in the group pane above, so both panes can
  // be read by the same field name; the owning operation's id moves to ID_OGL.
  FAttOprItem.SetSelectSql("SELECT A.ID_ATT_O AS ID_O, A.ID_O AS ID_OGL, A.ATT_OUT_NORM, A.COUNT_ATT, O.NAME_OPER, "
                           "P.NAME_PAR, P.VALUE_PAR, S.NAME_MEAS FROM ATTEND_OPER_OPER A" +
                           Joins("ID_ATT_O") + " WHERE A.ID_O = ? ORDER BY O.NAME_OPER");
  FAttOprItem.SetMaster(&FItems, "ID_O");
  AddAllNamePar(FAttOprGroup);
  AddAllNamePar(FAttOprItem);

  FGroups.Open();
  FItems.Open();
  WatchGroupChanges([this] { GroupChanged(); });
  SetActiveGroup(true);
  // The callback captures this window, which is why the destructor has to remove it. The Tdm
  // passed in must therefore outlive the window.
  if (FDm) FDm->SetOnUpdateOperations([this]() { UpdateData(); });
}

TFrmBaseOpr::~TFrmBaseOpr() {
  if (FDm) FDm->SetOnUpdateOperations(nullptr);
}

void TFrmBaseOpr::LoadSettings() {
  // The query is rebuilt right after loading because the stored ViewRecord may differ from the one
  // the constructor used.
  FSettings.Load(FOptions.DirectorySetting() + BaseSettingsFileName);
  BuildOperationsQuery();
  FItems.Refresh();
  // Copied before Locate: moving to the stored group can run GroupChanged, which may reset the
  // sort to -1, 0. The stored sort is then applied last, on the rows of the final group.
  const int32_t column = FSettings.SortColumnIndex, order = FSettings.SortOrder;
  if (FSettings.IDActiveGroup > 0) FGroups.Locate("ID_GRO", Id(FSettings.IDActiveGroup));
  SetSort(column, order);
}

void TFrmBaseOpr::SaveSettings() {
  // The focused group is captured at save time; LoadSettings goes back to it when the id is above
  // 0.
  FSettings.IDActiveGroup = FocusedGroup();
  FSettings.Save(FOptions.DirectorySetting() + BaseSettingsFileName);
}

std::string TFrmBaseOpr::StaticText() const {
  // A RecNo below 0 means there is no current record, and the text is then empty instead of a
  // label without a name.
  if (FActiveGroup)
    return FGroups.RecNo() < 0 ? "" : orv::TranslateStr("Группа") + ": " + FGroups.FieldAsString("NAME_GROUP");
  return FItems.RecNo() < 0 ? "" : orv::TranslateStr("Операция") + ": " + FItems.FieldAsString("NAME_OPER");
}

// Both variants take one parameter, the focused group's id, so the master link works unchanged.
// With ViewRecord the procedure expands that id into the group ids to show, and this variant has
// no ORDER BY; otherwise the rows come sorted by name. The new text takes effect at the next open
// or refresh.
void TFrmBaseOpr::BuildOperationsQuery() {
  if (FSettings.ViewRecord)
    FItems.SetSelectSql(std::string(OperationSelect) +
                        " FROM PR_GROUP_OPERATION_SUB_GROUP(?) U JOIN OPERATION O ON O.ID_GRO = U.ID_SUB" +
                        OperationJoins);
  else
    FItems.SetSelectSql(std::string(OperationSelect) + " FROM OPERATION O" + OperationJoins +
                        " WHERE O.ID_GRO = ? ORDER BY O.NAME_OPER");
}

void TFrmBaseOpr::SetViewRecord(bool subgroups) {
  FSettings.ViewRecord = subgroups;
  BuildOperationsQuery();
  FItems.Refresh();
}

void TFrmBaseOpr::SetSort(int32_t column, int32_t order) {
  SortItems(FSettings, OperationColumnFields(), column, order);
}

void TFrmBaseOpr::ApplyFilter() {
  ApplyTextFilter(FItems, {"ARTICLE", "NAME_OPER", "OPR_CLASS"}, FFilterText, FFilterField);
}

// The selection and the text filter belong to the rows of the previous group, so they are dropped.
// The sort goes too unless SortSubGroup is set: with column 2 sorted and SortSubGroup false,
// SetSort(-1, 0) is called. The test is >= 0 because index 0 is the first column.
void TFrmBaseOpr::GroupChanged() {
  FSelection.clear();
  FFilterText.clear();
  FItems.SetFilter(nullptr);
  if (FSettings.SortColumnIndex >= 0 && !FSettings.SortSubGroup) SetSort(-1, 0);
}

std::vector<std::string> TFrmBaseOpr::OperationInfo() {
  std::vector<std::string> lines;
  if (FItems.RecNo() >= 0) OperationReport(FMdm, FocusedOperation(), FItems.FieldAsString("NAME_OPER"), lines);
  return lines;
}

// ---- the shared steps ----

std::unique_ptr<TBaseOperation> TFrmBaseOpr::ReadOperation(int32_t row) const {
  const auto& s = FItems;
  auto o = std::make_unique<TBaseOperation>(static_cast<int32_t>(s.AsInteger(row, "ID_O")),
                                            static_cast<int32_t>(s.AsInteger(row, "ID_GRO")));
  o->SetName(s.AsString(row, "NAME_OPER"));
  o->SetArticle(s.AsString(row, "ARTICLE"));
  o->SetID_PM(static_cast<int32_t>(s.AsInteger(row, "ID_PM")));
  o->SetParameter(s.AsString(row, "ALL_NAME_PAR"));
  o->SetID_MS(static_cast<int32_t>(s.AsInteger(row, "ID_MS")));
  o->SetMeasure(s.AsString(row, "NAME_MEAS"));
  o->SetID_GCS(static_cast<int32_t>(s.AsInteger(row, "ID_GCS")));
  o->SetID_CP(static_cast<int32_t>(s.AsInteger(row, "ID_CP")));
  o->SetClasses(s.AsString(row, "OPR_CLASS"));
  o->SetOutNorm(s.AsDouble(row, "OUTPUT_NORM"));
  o->SetModeRound(s.AsDouble(row, "ROUND_MODE"));
  return o;
}

// Writes the object into an existing row and applies it, leaving the commit to the calling step.
void TFrmBaseOpr::WriteOperation(int32_t row, const TBaseOperation& o) {
  auto& s = FItems;
  s.SetValue(row, "ID_GRO", Id(o.ID_GR()));
  s.SetValue(row, "ID_PM", IdOrNull(o.ID_PM()));
  s.SetValue(row, "ID_MS", IdOrNull(o.ID_MS()));
  s.SetValue(row, "ID_GCS", IdOrNull(o.ID_GCS()));
  // Unlike the other references, the price class is never left empty: 0 becomes 1, the same
  // default AddOperation gives a new operation.
  s.SetValue(row, "ID_CP", Id(o.ID_CP() > 0 ? o.ID_CP() : 1));
  s.SetValue(row, "NAME_OPER", o.Name());
  s.SetValue(row, "ARTICLE", o.Article());
  s.SetValue(row, "OUTPUT_NORM", o.OutNorm());
  s.SetValue(row, "ROUND_MODE", o.ModeRound());
  s.ApplyUpdates();
}

// Inserts a row with just the id and the group in the card's transaction, so the new id already
// exists there while the card is open and while CopyOperation links classes to it. WriteOperation
// fills in the remaining columns later.
int32_t TFrmBaseOpr::NewPlaceholder(int32_t group) {
  const int64_t id = TBaseDataSet::NextGeneratorValue(FCardTr, "GEN_OPERATION_ID");
  FCardTr.ExecuteImmediate("INSERT INTO OPERATION (ID_O, ID_GRO) VALUES (?, ?)", {Id(id), Id(group)});
  return static_cast<int32_t>(id);
}

// Shows the card on the caller's object, which it may change in place. The class list lives for
// this call alone. updateNorm is filled whatever the result, so read it together with the return
// value.
bool TFrmBaseOpr::RunCard(TBaseOperation& o, bool rename, bool* updateNorm) {
  TListIDClass classes;
  TVarCallCardOperation call{&FCardTr, &o, &classes, rename, false, &FMdm};
  const bool ok = TModalForm<TVarCallCardOperation>::Execute(call);
  if (updateNorm) *updateNorm = call.UpdateNorm;
  return ok;
}

// ---- group commands ----

bool TFrmBaseOpr::AddGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  std::string name;
  if (!ShowInputBox("Группа операций", "Введите наименование", name)) return false;
  // Parent and type are read before Append, while the parent is still the current record. The new
  // group goes under the focused one and takes over its TYPE_GROUP.
  const TFbValue parent = FGroups.FieldValue("ID_GRO"), type = FGroups.FieldValue("TYPE_GROUP");
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "ENTRY", parent);
  FGroups.SetValue(row, "TYPE_GROUP", type);
  FGroups.ApplyUpdates();
  CommitChange();
  return true;
}

bool TFrmBaseOpr::EditGroup() {
  return EditGroupName("Группа операций");
}

bool TFrmBaseOpr::MoveGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  // Groups 1 and 2 are the two roots of the tree and stay in place.
  if (group == 1 || group == 2) return false;
  int32_t target = 0, type = 0;
  if (!SelectOperationGroup(FMdm, target, type, &FMdm.tr2)) return false;
  // Moving a group into itself or into one of its own subgroups would cut the branch off from the
  // root. This is tested before the user is asked and before the lock is taken.
  if (target == group || GroupInsideGroup(FMdm, TBaseTable::btGroupOperation, group, target)) return false;
  if (!AskPlain("Переместить выбранную группу?")) return false;
  if (!AcquireLock(FMdm, TBaseTable::btGroupOperation, group)) return false;
  bool moved = false;
  try {
    // The row is found again by id, so that ENTRY is written to the chosen group whichever row is
    // current by now.
    FGroups.Locate("ID_GRO", Id(group));
    FGroups.SetValue(FGroups.RecNo(), "ENTRY", Id(target));
    FGroups.ApplyUpdates();
    // The group takes the type that came with the selected target, since a move can lead from one
    // root to the other. This happens before the loop check, so a failed check covers both
    // changes.
    SetGroupOperationType(FMdm, group, type);
    if (LoopCheckOrRollback()) {
      CommitChange();
      moved = true;
    }
  } catch (...) {
    // The lock is given back on the error path as well, and the refresh discards the moved row
    // from the display before the exception goes on.
    ReleaseLock(FMdm, TBaseTable::btGroupOperation, group);
    FGroups.Refresh();
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupOperation, group);
  FGroups.Refresh();
  GroupChanged();
  return moved;
}

// Shared body of SetGroupSeries and SetGroupPriceClass. The lock is held while the chooser is
// open, so every path after it must release it; cancelling the chooser releases it and returns
// false without a commit.
bool TFrmBaseOpr::GroupWide(TOperationValuePick::TKind kind) {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (GroupBusy(group) || !Lock(TBaseTable::btGroupOperation, group)) return false;
  bool changed = false;
  try {
    TOperationValuePick pick{kind, 0, &FMdm};
    if (TModalForm<TOperationValuePick>::Execute(pick)) {
      // The namespace qualifier is required: inside the class the plain name finds the member
      // SetGroupPriceClass, which takes no arguments.
      if (kind == TOperationValuePick::PriceClass)
        stoverk::SetGroupPriceClass(FMdm, group, pick.Id);
      else
        SetGroupSeriesCoef(FMdm, group, pick.Id);
      CommitChange();
      FItems.Refresh();
      changed = true;
    }
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btGroupOperation, group);
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupOperation, group);
  return changed;
}

bool TFrmBaseOpr::SetGroupSeries() {
  return GroupWide(TOperationValuePick::SeriesGroup);
}

bool TFrmBaseOpr::SetGroupPriceClass() {
  return GroupWide(TOperationValuePick::PriceClass);
}

bool TFrmBaseOpr::ClearGroupSeries() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (GroupBusy(group)) return false;
  if (!Ask("Удалить коэффициент серийности у группы \"%s\"?", FGroups.FieldAsString("NAME_GROUP"))) return false;
  ClearGroupSeriesCoef(FMdm, group);
  CommitChange();
  FItems.Refresh();
  return true;
}

bool TFrmBaseOpr::PasteToGroup() {
  return PasteToGroupChecked([this](int32_t group) {
    for (int32_t i = 0; i < FClipboard.Count(); ++i)
      StoreAttendant(FMdm, TBaseTable::btGroupOperation, group, FClipboard.Items(i), &FMdm.tr2);
  });
}

// ---- operation commands ----

bool TFrmBaseOpr::AddOperation() {
  if (!Allowed() || !CanAddOperation()) return false;
  const int32_t group = FocusedGroup();
  // The filter is lifted first, since a new operation that does not match it would be hidden.
  FFilterText.clear();
  FItems.SetFilter(nullptr);
  // Declared outside the lambdas because the card step creates the object and the write step reads
  // it afterwards.
  std::unique_ptr<TBaseOperation> o;
  return AddInCard(
      SavePointCardOper,
      [&](int32_t& id) {
        id = NewPlaceholder(group);
        o = std::make_unique<TBaseOperation>(id, group);
        o->SetID_CP(1);
        const bool ok = RunCard(*o, false);
        // The id is handed back from the object, so the base class goes on with the id the card
        // left in it.
        id = o->ID();
        return ok;
      },
      [&](int32_t row) { WriteOperation(row, *o); });
}

bool TFrmBaseOpr::CopyOperation() {
  if (!Allowed() || FItems.RecNo() < 0) return false;
  const int32_t sourceId = FocusedOperation();
  const int32_t owner = static_cast<int32_t>(FItems.FieldAsInteger("ID_GRO"));
  // With subgroups shown, the operation may belong to a group below the focused one. The tree then
  // moves to the owner, and the operation is located again because changing the group changes the
  // current row; that is why both ids were read first.
  if (owner != FocusedGroup()) {
    FGroups.Locate("ID_GRO", Id(owner));
    FItems.Locate("ID_O", Id(sourceId));
  }
  auto source = ReadOperation(FItems.RecNo());
  std::unique_ptr<TBaseObject> copy;
  // The downcast is valid because the copy is made from a TBaseOperation. It must not be called
  // before the card step has filled copy.
  auto operation = [&]() -> TBaseOperation& { return static_cast<TBaseOperation&>(*copy); };
  return AddInCard(
      SavePointCardOper,
      [&](int32_t& id) {
        id = NewPlaceholder(owner);
        copy = source->CopyCreation();
        operation().SetID(id);
        operation().SetID_GR(owner);
        {
          // Copies the class links from the source to the placeholder inside the card's
          // transaction, before the card opens, so the card can already find them. The placeholder
          // row has to be inserted first.
          TProcedureCall call(FCardTr, proc::PR_LINK_ADD_COPY);
          call.Arg("TYPE_TABLE", Id(2)).Arg("ID_S", Id(sourceId)).Arg("ID_P", Id(id));
          call.Execute();
        }
        return RunCard(operation(), false);
      },
      [&](int32_t row) { WriteOperation(row, operation()); },
      [&](int32_t id) { CopyAttendants(FMdm, TBaseTable::btOperation, sourceId, id, &FMdm.tr2); },
      [&](int32_t id) {
        // Focuses the copy and reads its panes again, so that they show the attendants just
        // copied.
        FItems.Locate("ID_O", Id(id));
        ReopenAttendants();
      });
}

bool TFrmBaseOpr::EditOperation() {
  const int32_t id = FocusedOperation();
  std::unique_ptr<TBaseOperation> o;
  bool updateNorm = false;
  return EditInCard(
      SavePointCardOper, [&](int32_t row) { o = ReadOperation(row); }, [&] { return RunCard(*o, true, &updateNorm); },
      [&](int32_t row) {
        WriteOperation(row, *o);
        // When the card asks for it, the new output norm also goes to the rows where this
        // operation is an attendant, in the same step as the operation itself.
        if (updateNorm) PropagateOutNorm(FMdm, id, o->OutNorm());
      },
      true);
}

bool TFrmBaseOpr::DeleteOperations() {
  return DeleteItems("Удалить операцию \"%s\"?", "Удалить все выбранные операции?",
                     "Невозможно удалить операцию \"%s\". Используется другим пользователем");
}

bool TFrmBaseOpr::MoveOperations() {
  return MoveItemsChecked("Переместить выбранную операцию?");
}

bool TFrmBaseOpr::PasteToOperations() {
  return PasteToItemsChecked([this](int32_t id) {
    for (int32_t i = 0; i < FClipboard.Count(); ++i)
      StoreAttendant(FMdm, TBaseTable::btOperation, id, FClipboard.Items(i), &FMdm.tr2);
  });
}

// ---- bulk and menu commands ----

bool TFrmBaseOpr::ShowModelParams() {
  if (!Allowed()) return false;
  return TFrmParModel::ShowForm(FMdm);
}

bool TFrmBaseOpr::ShowHourPrices() {
  if (!Allowed()) return false;
  if (!TFrmHourPrice::ShowForm(FMdm)) return false;
  FItems.Refresh();
  // Keeps the result of posting the change, so that the window can tell its own change event from
  // another user's.
  FIsMyChange = PostChange(FMdm, TBaseTable::btOperation, &FMdm.tr2);
  return true;
}

bool TFrmBaseOpr::ShowSeriesGroups() {
  if (!Allowed()) return false;
  if (!TFrmCoeffCoef::ShowForm(FMdm)) return false;
  FItems.Refresh();
  return true;
}

} // namespace stoverk
