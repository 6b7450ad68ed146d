/*
 * Runs the stored procedures and SQL statements behind the materials, operations, costs and
 * report-form tables, and passes database change events on to the user interface. Most functions
 * work in the shared transactions of Tmdm: look-ups read in tr1 and changes go to tr2, unless the
 * caller hands in a transaction of its own. Changes made in tr2 are left uncommitted here, so the
 * caller decides between commit and rollback. The record locks are the exception: they open a
 * short transaction and commit it at once. Tdm listens for refresh events on one thread and calls
 * its hooks on another through a dispatcher.
 */
#include "stoverk/Un_DMBaseMat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/Exceptions.h"
#include "stoverk/Un_BaseProcedures.h"

namespace stoverk {

using orv::TFbQuery;
using orv::TFbTransaction;
using orv::TFbValue;

namespace {
// A null t means the shared read transaction. Passing the update transaction instead lets the
// look-up see changes that are not committed yet, which tr1 cannot see.
TFbTransaction& ReadIn(Tmdm& mdm, TFbTransaction* t) {
  return t ? *t : mdm.tr1;
}
// A null t means the shared update transaction, so the change waits there for the caller's commit
// or rollback.
TFbTransaction& WriteIn(Tmdm& mdm, TFbTransaction* t) {
  return t ? *t : mdm.tr2;
}
// Widens ids and flags to one integer type, so that they can stand beside strings and doubles in a
// parameter list.
TFbValue Int(int64_t v) {
  return v;
}

// A flag procedure's answer: true when its column is 1; no row is false.
bool Flag(TProcedureCall& call, const char* column) {
  call.Execute();
  const bool on = call.Next() && call.Query().AsInteger(column) == 1;
  // The shared transaction outlives this call, so the cursor is closed here and not left open in
  // it.
  call.Query().Close();
  return on;
}

// The values fill the question marks by position, so their order must follow the statement. The
// number of rows touched is not reported: callers that return true after it say that the statement
// ran, not that a row matched.
void Run(TFbTransaction& t, const std::string& sql, const std::vector<TFbValue>& params) {
  TFbQuery q(t, sql);
  q.Execute(params);
}
} // namespace

// ---- attendant items ----

TAttendObject& TListAttendOblect::AddMat(int32_t id, double count) {
  // The list holds pointers, so the reference returned stays good when later additions move the
  // vector's storage, until that item is deleted.
  FItems.push_back(TAttendObject::CreateAttMat(id, count));
  return *FItems.back();
}

TAttendObject& TListAttendOblect::AddOpr(int32_t id, double count, double outNorm) {
  FItems.push_back(TAttendObject::CreateAttOpr(id, count, outNorm));
  return *FItems.back();
}

TAttendObject& TListAttendOblect::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw orv::ERangeError(orv::Format("List index out of bounds (%d)", index));
  return *FItems[index];
}

void TListAttendOblect::Delete(int32_t index) {
  // Called only for its range check: a bad index throws here, before the erase, whose behaviour
  // would be undefined.
  Items(index);
  FItems.erase(FItems.begin() + index);
}

// ---- the data module ----

namespace {
// The process-wide dispatcher with the mutex that guards it; reach both through DispatcherSlot.
struct TDispatcherSlot {
  std::mutex Lock;
  TEventDispatcher Dispatcher;
};
TDispatcherSlot& DispatcherSlot() {
  // Built on first use, so it is ready even for a caller that runs during static initialization.
  static TDispatcherSlot slot;
  return slot;
}

// Gives the prefix followed by 1, 2 and so on up to RefreshEventCount. A larger count also needs
// new cases in dbEventAlerterEventAlert, which ignores numbers it does not list.
std::vector<std::string> RefreshEventNames() {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= RefreshEventCount; ++i)
    names.push_back(RefreshEventPrefix + std::to_string(i));
  return names;
}
} // namespace

// Returns the dispatcher that was set before, so a caller can put it back later. A Tdm that
// already exists keeps the copy it took when it was built.
TEventDispatcher SetEventDispatcher(TEventDispatcher dispatcher) {
  std::lock_guard<std::mutex> g(DispatcherSlot().Lock);
  return std::exchange(DispatcherSlot().Dispatcher, std::move(dispatcher));
}

// Returns a copy taken under the lock, so the dispatcher is later called without holding the
// mutex.
TEventDispatcher EventDispatcher() {
  std::lock_guard<std::mutex> g(DispatcherSlot().Lock);
  return DispatcherSlot().Dispatcher;
}

Tdm::Tdm(Tmdm& mdm) : Tdm(mdm, EventDispatcher()) {}

// FAlive has to be set before the listener is created, because the handler takes its weak
// reference from it. The handler also gets its own copy of the dispatcher and so needs no member
// of Tdm on the listener's thread.
Tdm::Tdm(Tmdm& mdm, TEventDispatcher dispatcher)
    : FMdm(mdm), FDispatcher(std::move(dispatcher)), FAlive(std::make_shared<TAlive>(TAlive{this})) {
  // The handler runs on the listener's thread: it touches nothing of this
  // object but hands a task to the dispatcher; the task finds its Tdm only
  // while it still exists (both run on the user-interface thread).
  FListener = std::make_unique<orv::TFbEventListener>(
      mdm.db1, RefreshEventNames(),
      [dispatcher = FDispatcher, alive = std::weak_ptr<TAlive>(FAlive)](const std::string& name, uint32_t count) {
        // Without a dispatcher the event is dropped; calling an empty std::function would throw on
        // the listener's thread.
        if (!dispatcher) return;
        // The task captures copies of the name and the count, since the name is only a reference
        // to the listener's string and the task may run after the handler has returned.
        dispatcher([alive, name, count] {
          if (const std::shared_ptr<TAlive> a = alive.lock())
            a->Owner->dbEventAlerterEventAlert(name, static_cast<int32_t>(count));
        });
      });
  FListener->SetAutoRegister(true);
}

Tdm::~Tdm() {
  FListener.reset(); // no handler runs after this
  FAlive.reset();    // tasks still queued find nothing
}

// Turns an event name into one hook call: the prefix followed by "4" leaves the digits "4" and
// calls FOnUpdateMaterials, the same hook as number 1. The event count is ignored, so several
// posts reported together cause one refresh.
void Tdm::dbEventAlerterEventAlert(const std::string& eventName, int32_t /*eventCount*/) {
  const std::string prefix = RefreshEventPrefix;
  // A name equal to the bare prefix is refused too, so at least one character is left for the
  // number.
  if (eventName.size() <= prefix.size() || eventName.compare(0, prefix.size(), prefix) != 0) return;
  const std::string digits = eventName.substr(prefix.size());
  // Two digits at most keep atoi within its range, and the digit test stops it from reading "4x"
  // as 4.
  if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return;
  std::function<void()>* hook = nullptr;
  switch (std::atoi(digits.c_str())) {
  case 1:
  case 4: hook = &FOnUpdateMaterials; break;
  case 2:
  case 5: hook = &FOnUpdateOperations; break;
  case 3:
  case 6: hook = &FOnUpdateCosts; break;
  default: return;
  }
  // A hook that nobody has set is skipped, because calling an empty std::function throws.
  if (*hook) (*hook)();
}

// ---- record locks and change events ----

bool AcquireLock(Tmdm& mdm, TBaseTable kind, int32_t id, int32_t idGroup) {
  // Without waiting: the holder's liveness is told by a lock of its own.
  TFbTransaction t(mdm.db1);
  // With a zero timeout a conflicting record lock is not waited for, so the user interface does
  // not hang on another connection.
  t.SetLockTimeout(0);
  bool held = false;
  {
    // The inner block destroys the call before Commit, so no statement is still open when its
    // transaction ends. ReleaseLock is built the same way.
    TProcedureCall call(t, proc::PR_LOGS_EXISTS_ADD);
    call.Arg("NUMTAB", Int(BaseTableLockNumber(kind))).Arg("IDREC", Int(id)).Arg("IDADD", Int(idGroup));
    held = Flag(call, "RES");
  }
  t.Commit();
  // The procedure answers whether the record is already held, so the result is turned round: RES =
  // 1 gives false, meaning the lock was not obtained.
  return !held;
}

// Removes only the rows of the current connection, so a lock held by another one stays. False
// means this connection had no such lock. The row is found by BaseTableLockNumber, the same
// numbering AcquireLock passes in.
bool ReleaseLock(Tmdm& mdm, TBaseTable kind, int32_t id) {
  TFbTransaction t(mdm.db1);
  int64_t removed = 0;
  {
    TFbQuery q(t, "DELETE FROM LOGS WHERE NUMBER_TABLE = ? AND ID_RECORD = ? AND ID_CONNECT = CURRENT_CONNECTION");
    q.Execute({Int(BaseTableLockNumber(kind)), Int(id)});
    // Read while the query still exists; the transaction is committed only after the block has
    // ended.
    removed = q.RowsAffected();
  }
  t.Commit();
  return removed > 0;
}

bool GroupInUse(Tmdm& mdm, TBaseTable groupKind, int32_t idGroup) {
  TProcedureCall call(mdm.tr1, proc::PR_LOGS_EXISTS_GROUP);
  call.Arg("GR_TYPE", Int(BaseTableLockNumber(groupKind))).Arg("ID_GR", Int(idGroup));
  return Flag(call, "RESULT");
}

// Firebird delivers a posted event when its transaction commits. Post in the transaction that made
// the change: listeners then reload only after the new data is visible, and a rollback sends
// nothing.
bool PostChange(Tmdm& mdm, TBaseTable kind, TFbTransaction* t) {
  TProcedureCall call(WriteIn(mdm, t), proc::PR_EXECUTE_POST_EVENT);
  call.Arg("TYPE_EVENT", Int(BaseTableLockNumber(kind)));
  call.Execute();
  return true;
}

void ShowLockedMessage() {
  orv::TDialogs::MsgBox(orv::TranslateStr(LockedMessageText));
}

void ShowAttendantLoopMessage() {
  orv::TDialogs::ErrBox(orv::TranslateStr(AttendantLoopText));
}

// ---- look-ups ----

int32_t MaxCurNumRec(Tmdm& mdm, TNumberedTable table, int32_t type, TFbTransaction* t) {
  struct TRow {
    const char* Table;
    const char* TypeColumn;
  };
  // Indexed by the value of TNumberedTable, so the rows must stay in the order of that
  // enumeration. A type column is given only for tables that hold several kinds of record.
  static const TRow rows[] = {
      {"GROUP_CLASS_MAT", nullptr},  {"GROUP_CLASS_OPER", nullptr},    {"GROUP_CLASS_COSTS", nullptr},
      {"CLASS_MATERIAL", nullptr},   {"CLASS_OPERATION", nullptr},     {"CLASS_COSTS", nullptr},
      {"CLASS_PRICE_OPER", nullptr}, {"TABLE_OUT_FORM", "TYPE_TABLE"}, {"GROUP_OUT_FORM", "TYPE_GROUP"},
  };
  const auto i = static_cast<size_t>(table);
  if (i >= std::size(rows)) throw orv::ERangeError("Unknown numbered table");
  // Table and column names cannot be bound as parameters, so they come from the constant rows
  // above; the type value is bound.
  std::string sql = std::string("SELECT MAX(CUR_NUM_REC) AS M FROM ") + rows[i].Table;
  std::vector<TFbValue> params;
  // Type 0 means the whole table. Row 7 with type 2 gives "... FROM TABLE_OUT_FORM WHERE
  // TYPE_TABLE = ?" with 2 bound; with type 0 the WHERE part is left out. For tables without a
  // type column the type is ignored.
  if (rows[i].TypeColumn && type != 0) {
    sql += std::string(" WHERE ") + rows[i].TypeColumn + " = ?";
    params.push_back(Int(type));
  }
  TFbQuery q(ReadIn(mdm, t), sql);
  q.Execute(params);
  const int32_t value = q.Next() ? static_cast<int32_t>(q.AsInteger("M")) : 0;
  q.Close();
  return value;
}

bool NameExists(Tmdm& mdm, TBaseTable kind, const std::string& name, const std::string& article) {
  // With an article, a material is looked up by name and article together, so the same name under
  // another article need not count. With an empty article, the name alone decides.
  if (kind == TBaseTable::btMaterial && !article.empty()) {
    TProcedureCall call(mdm.tr1, proc::PR_MATERIAL_EXISTS_NAME_ARTICLE);
    call.Arg("NEW_NAME", name).Arg("NEW_ARTICLE", article);
    return Flag(call, "RESULT");
  }
  const TBaseProcedure* p = kind == TBaseTable::btMaterial    ? &proc::PR_MATERIAL_EXISTS_NAME
                            : kind == TBaseTable::btOperation ? &proc::PR_OPERATION_EXISTS_NAME
                            : kind == TBaseTable::btCosts     ? &proc::PR_COSTS_EXISTS_NAME
                                                              : nullptr;
  // For other kinds no query is made, so false here does not mean that the name was looked for.
  if (!p) return false;
  TProcedureCall call(mdm.tr1, *p);
  call.Arg("NEW_NAME", name);
  return Flag(call, "RESULT");
}

bool ArticleExists(Tmdm& mdm, const std::string& article) {
  TProcedureCall call(mdm.tr1, proc::PR_MATERIAL_EXISTS_ARTICLE);
  call.Arg("NEW_ARTICLE", article);
  return Flag(call, "RESULT");
}

bool OutFormNameExists(Tmdm& mdm, const std::string& name, TBaseTable kind) {
  const int32_t type = BaseTableObjectKind(kind) - 3; // 4..6 give 1..3
  if (type < 1 || type > 3) return false;
  // Looks in the update transaction, so a form name added or changed there counts even before it
  // is committed.
  TProcedureCall call(mdm.tr2, proc::PR_OUT_FORM_EXISTS_NAME);
  call.Arg("NEW_NAME", name).Arg("FTYPETABLE", Int(type));
  return Flag(call, "RESULT");
}

bool ClassLabelExists(Tmdm& mdm, const std::string& label, TFbTransaction* t) {
  TProcedureCall call(ReadIn(mdm, t), proc::PR_GROUP_CLASS_EXISTS_LABEL);
  call.Arg("NEW_LABEL", label);
  return Flag(call, "RESULT");
}

// TYPE_TABLE takes BaseTableObjectKind, not the BaseTableLockNumber used for locks and events. The
// two numberings must not be exchanged.
bool ClassInUse(Tmdm& mdm, TBaseTable kind, int32_t idClass) {
  TProcedureCall call(mdm.tr1, proc::PR_TABLE_EXISTS_CLASS);
  call.Arg("TYPE_TABLE", Int(BaseTableObjectKind(kind))).Arg("ID", Int(idClass));
  return Flag(call, "RESULT");
}

bool SeriesCoefInUse(Tmdm& mdm, int32_t idGroup) {
  TProcedureCall call(mdm.tr1, proc::PR_OPERATION_EXISTS_COEF_SERIA);
  call.Arg("ID_CS", Int(idGroup));
  return Flag(call, "RESULT");
}

// The three report-form group kinds share one procedure, while materials, operations and costs
// have one each. Any other kind answers false without a query.
bool GroupInsideGroup(Tmdm& mdm, TBaseTable kind, int32_t idGroup, int32_t idCandidate) {
  const TBaseProcedure* p = nullptr;
  switch (kind) {
  case TBaseTable::btGroupMaterial: p = &proc::PR_GROUP_MATERIAL_ENTRY_GROUP; break;
  case TBaseTable::btGroupOperation: p = &proc::PR_GROUP_OPERATION_ENTRY_GROUP; break;
  case TBaseTable::btGroupCosts: p = &proc::PR_GROUP_COSTS_ENTRY_GROUP; break;
  case TBaseTable::btGroupOutFormMaterial:
  case TBaseTable::btGroupOutFormOperation:
  case TBaseTable::btGroupOutFormCosts: p = &proc::PR_GROUP_OUT_FORM_ENTRY_GROUP; break;
  default: return false;
  }
  TProcedureCall call(mdm.tr1, *p);
  call.Arg("ID_GR_PAR", Int(idGroup)).Arg("ID_GR_NEW", Int(idCandidate));
  return Flag(call, "RESULT");
}

// Gives an empty string both for a kind outside 1..6 and when the procedure returns no row.
std::string ClassCodes(Tmdm& mdm, TBaseTable kind, int32_t id, TFbTransaction* t) {
  const int32_t k = BaseTableObjectKind(kind);
  if (k < 1 || k > 6) return {};
  TProcedureCall call(ReadIn(mdm, t), proc::PR_TABLE_LINK_CLASS);
  call.Arg("TYPE_TABLE", Int(k)).Arg("ID", Int(id));
  call.Execute();
  std::string codes = call.Next() ? call.Query().AsString("RES") : std::string();
  call.Query().Close();
  return codes;
}

// ---- group-wide updates ----

namespace {
// The true returned says only that the procedure ran. Where a caller returns false, it has refused
// the kind before getting here.
bool RunProcedure(TFbTransaction& t, const TBaseProcedure& p,
                  const std::vector<std::pair<const char*, TFbValue>>& args) {
  TProcedureCall call(t, p);
  for (const auto& [name, value] : args)
    call.Arg(name, value);
  call.Execute();
  // A procedure that returns columns leaves a cursor open. Its rows are not needed here, but the
  // cursor must not stay open in the shared transaction.
  if (call.Query().IsSelect()) call.Query().Close();
  return true;
}

// Accepts 1..3, the materials, operations and costs themselves. The group-wide class and article
// updates use this test, whereas the links of single records also take the report forms, 4..6.
bool IsRecordClassKind(TBaseTable kind) {
  const int32_t k = BaseTableObjectKind(kind);
  return k >= 1 && k <= 3;
}
} // namespace

// The functions of this section take no transaction: they write into tr2, and the whole group's
// change is undone if the caller rolls back.
bool SetGroupMaterialType(Tmdm& mdm, int32_t idGroup, int32_t typeMaterial) {
  return RunProcedure(mdm.tr2, proc::PR_GROUP_MATERIAL_UPDATE_TM,
                      {{"ID_GR", Int(idGroup)}, {"NEW_VALUE", Int(typeMaterial)}});
}

bool SetGroupOperationType(Tmdm& mdm, int32_t idGroup, int32_t typeGroup) {
  return RunProcedure(mdm.tr2, proc::PR_GROUP_OPERATION_UPDATE_TYPE,
                      {{"ID_GR", Int(idGroup)}, {"NEW_VALUE", Int(typeGroup)}});
}

bool SetGroupPriceClass(Tmdm& mdm, int32_t idGroup, int32_t idPriceClass) {
  return RunProcedure(mdm.tr2, proc::PR_OPERATION_UPDATE_CP,
                      {{"ID_GR", Int(idGroup)}, {"NEW_VALUE", Int(idPriceClass)}});
}

bool SetGroupSeriesCoef(Tmdm& mdm, int32_t idGroup, int32_t idSeriesGroup) {
  return RunProcedure(mdm.tr2, proc::PR_OPERATION_UPDATE_GCS,
                      {{"ID_GR", Int(idGroup)}, {"NEW_VALUE", Int(idSeriesGroup)}});
}

// Clearing has a procedure of its own that takes only the group, so no special id such as 0 has to
// be passed to SetGroupSeriesCoef.
bool ClearGroupSeriesCoef(Tmdm& mdm, int32_t idGroup) {
  return RunProcedure(mdm.tr2, proc::PR_OPERATION_CLEAR_GCS, {{"ID_GR", Int(idGroup)}});
}

bool ClearGroupClasses(Tmdm& mdm, TBaseTable kind, int32_t idGroup) {
  if (!IsRecordClassKind(kind)) return false;
  return RunProcedure(mdm.tr2, proc::PR_TABLE_CLEAR_CLASS,
                      {{"TYPE_TABLE", Int(BaseTableObjectKind(kind))}, {"ID_GR", Int(idGroup)}});
}

bool ClearGroupArticles(Tmdm& mdm, TBaseTable kind, int32_t idGroup) {
  if (!IsRecordClassKind(kind)) return false;
  return RunProcedure(mdm.tr2, proc::PR_TABLE_CLEAR_ARTICLE,
                      {{"TYPE_TABLE", Int(BaseTableObjectKind(kind))}, {"ID_GR", Int(idGroup)}});
}

bool AddGroupClass(Tmdm& mdm, TBaseTable kind, int32_t idGroup, int32_t idClass) {
  if (!IsRecordClassKind(kind)) return false;
  return RunProcedure(
      mdm.tr2, proc::PR_TABLE_UPDATE_CLASS,
      {{"TYPE_TABLE", Int(BaseTableObjectKind(kind))}, {"ID_GR", Int(idGroup)}, {"NEW_VALUE", Int(idClass)}});
}

// ---- record updates ----

bool LinkClass(Tmdm& mdm, TBaseTable kind, int32_t id, int32_t idClass, TFbTransaction* t) {
  const int32_t k = BaseTableObjectKind(kind);
  if (k < 1 || k > 6) return false;
  return RunProcedure(WriteIn(mdm, t), proc::PR_LINK_UPDATE_CLASS,
                      {{"TYPE_TABLE", Int(k)}, {"ID_R", Int(id)}, {"ID_CL", Int(idClass)}});
}

bool CopyLinks(Tmdm& mdm, TBaseTable kind, int32_t idSource, int32_t idTarget) {
  const int32_t k = BaseTableObjectKind(kind);
  if (k < 1 || k > 6) return false;
  return RunProcedure(mdm.tr2, proc::PR_LINK_ADD_COPY,
                      {{"TYPE_TABLE", Int(k)}, {"ID_S", Int(idSource)}, {"ID_P", Int(idTarget)}});
}

// Unlike CopyLinks, this returns the procedure's own RESULT, so false can also mean that the
// procedure ran but did not answer 1.
bool CopyAttendants(Tmdm& mdm, TBaseTable kind, int32_t idSource, int32_t idTarget, TFbTransaction* t) {
  const int32_t k = BaseTableObjectKind(kind);
  if (k < 1 || k > 6) return false;
  TProcedureCall call(WriteIn(mdm, t), proc::PR_ATTEND_ADD_COPY);
  call.Arg("TYPE_TABLE", Int(k)).Arg("ID_C", Int(idSource)).Arg("ID_A", Int(idTarget));
  return Flag(call, "RESULT");
}

// A plain INSERT that does not look for an existing pair. To replace a material's parameters, call
// UnlinkModelParameters first and then this once for each parameter, in the same transaction.
bool LinkModelParameter(Tmdm& mdm, int32_t idMaterial, int32_t idParam, TFbTransaction* t) {
  Run(WriteIn(mdm, t), "INSERT INTO LINK_MATERIAL_PARAM_MODEL (ID_M, ID_PM) VALUES (?, ?)",
      {Int(idMaterial), Int(idParam)});
  return true;
}

bool UnlinkModelParameters(Tmdm& mdm, int32_t idMaterial, TFbTransaction* t) {
  Run(WriteIn(mdm, t), "DELETE FROM LINK_MATERIAL_PARAM_MODEL WHERE ID_M = ?", {Int(idMaterial)});
  return true;
}

// No record id is passed on, so the kind is all that limits what is cleared.
bool ClearAttendants(Tmdm& mdm, TBaseTable kind) {
  if (kind == TBaseTable::btMaterial) return RunProcedure(mdm.tr2, proc::PR_ATTEND_MAT_OPER_CLEAR_MAT, {});
  if (kind == TBaseTable::btOperation) return RunProcedure(mdm.tr2, proc::PR_ATTEND_MAT_OPER_CLEAR_OPER, {});
  return false;
}

// The group comes first and the record second, as the placeholders stand. True means the UPDATE
// ran, even if no record has this id.
bool MoveToGroup(Tmdm& mdm, TBaseTable kind, int32_t id, int32_t idGroup, TFbTransaction* t) {
  const char* sql = nullptr;
  switch (kind) {
  case TBaseTable::btMaterial: sql = "UPDATE MATERIAL SET ID_GRM = ? WHERE ID_M = ?"; break;
  case TBaseTable::btOperation: sql = "UPDATE OPERATION SET ID_GRO = ? WHERE ID_O = ?"; break;
  case TBaseTable::btCosts: sql = "UPDATE COSTS SET ID_GRC = ? WHERE ID_C = ?"; break;
  case TBaseTable::btTabOutFormMaterial:
  case TBaseTable::btTabOutFormOperation:
  case TBaseTable::btTabOutFormCosts: sql = "UPDATE TABLE_OUT_FORM SET ID_GROF = ? WHERE ID_TOF = ?"; break;
  default: return false;
  }
  Run(WriteIn(mdm, t), sql, {Int(idGroup), Int(id)});
  return true;
}

bool StoreAttendant(Tmdm& mdm, TBaseTable ownerKind, int32_t idOwner, const TAttendObject& a, TFbTransaction* t) {
  // One owner kind with its two statements, one for attendant materials and one for attendant
  // operations. The question marks must keep the order given beside each field.
  struct TTarget {
    TBaseTable Owner;
    const char* MaterialSql;  // (owner, material, count)
    const char* OperationSql; // (owner, operation, count, norm)
  };
  // MATCHING names the owner and attendant pair, so storing it again changes the row and adds
  // none: material 5 with count 2 for operation 12 adds (12, 5, 2), and a later count of 3 turns
  // that row into (12, 5, 3). Where both sides are of one kind, the attendant's column is ID_ATT_M
  // or ID_ATT_O and the owner keeps ID_M or ID_O.
  static const TTarget targets[] = {
      {TBaseTable::btGroupMaterial,
       "UPDATE OR INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M, COUNT_ATT) VALUES (?, ?, ?) MATCHING (ID_GRM, ID_M)",
       "UPDATE OR INSERT INTO ATTEND_OPER_GROUP_MAT (ID_GRM, ID_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, ?, ?) "
       "MATCHING (ID_GRM, ID_O)"},
      {TBaseTable::btMaterial,
       "UPDATE OR INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (?, ?, ?) MATCHING (ID_M, ID_ATT_M)",
       "UPDATE OR INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, ?, ?) "
       "MATCHING (ID_M, ID_O)"},
      {TBaseTable::btGroupOperation,
       "UPDATE OR INSERT INTO ATTEND_MAT_GROUP_OPER (ID_GRO, ID_M, COUNT_ATT) VALUES (?, ?, ?) MATCHING (ID_GRO, ID_M)",
       "UPDATE OR INSERT INTO ATTEND_OPER_GROUP_OPER (ID_GRO, ID_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, ?, ?) "
       "MATCHING (ID_GRO, ID_O)"},
      {TBaseTable::btOperation,
       "UPDATE OR INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M, COUNT_ATT) VALUES (?, ?, ?) MATCHING (ID_O, ID_M)",
       "UPDATE OR INSERT INTO ATTEND_OPER_OPER (ID_O, ID_ATT_O, COUNT_ATT, ATT_OUT_NORM) VALUES (?, ?, ?, ?) "
       "MATCHING (ID_O, ID_ATT_O)"},
  };
  for (const TTarget& target : targets) {
    if (target.Owner != ownerKind) continue;
    if (a.Type_ATT() == TTypeBaseObject::tbMaterial) {
      Run(WriteIn(mdm, t), target.MaterialSql, {Int(idOwner), Int(a.ID_ATT()), a.Count_ATT()});
      return true;
    }
    if (a.Type_ATT() == TTypeBaseObject::tbOperation) {
      Run(WriteIn(mdm, t), target.OperationSql, {Int(idOwner), Int(a.ID_ATT()), a.Count_ATT(), a.Out_Norm_ATT()});
      return true;
    }
    // The owner was found but the item is neither a material nor an operation, so nothing is
    // written.
    return false;
  }
  return false;
}

bool PropagateOutNorm(Tmdm& mdm, int32_t idOperation, double norm) {
  // StoreAttendant copies the norm into the attendant rows, so a new norm has to reach all four
  // tables. In the last one ID_O is the owner and ID_ATT_O the attendant; filtering by ID_O there
  // would overwrite the norms of other operations.
  static const char* const statements[] = {
      "UPDATE ATTEND_OPER_GROUP_MAT SET ATT_OUT_NORM = ? WHERE ID_O = ?",
      "UPDATE ATTEND_OPER_GROUP_OPER SET ATT_OUT_NORM = ? WHERE ID_O = ?",
      "UPDATE ATTEND_OPER_MAT SET ATT_OUT_NORM = ? WHERE ID_O = ?",
      "UPDATE ATTEND_OPER_OPER SET ATT_OUT_NORM = ? WHERE ID_ATT_O = ?",
  };
  for (const char* sql : statements)
    Run(mdm.tr2, sql, {norm, Int(idOperation)});
  return true;
}

bool UpdateMaterialPrice(Tmdm& mdm, const std::string& article, const std::string& name, double price, int32_t mode) {
  TProcedureCall call(mdm.tr2, proc::PR_MATERIAL_UPDATE_PRICE);
  call.Arg("M_ARTICLE", article).Arg("M_NAME", name).Arg("M_PRICE", price).Arg("TYPE_UPDATE", Int(mode));
  return Flag(call, "RESULT");
}

bool AddNewUserRights(Tmdm& mdm, int32_t idUser, TFbTransaction* t) {
  return RunProcedure(WriteIn(mdm, t), proc::PR_ACCESS_USER_NEW_ADD, {{"ID_USER", Int(idUser)}});
}

// ---- material details ----

namespace {
// Only types 2 and 3 have a row in MATERIAL_ADVANCE as far as the loading and storing here go;
// type 3 uses three more columns of it.
bool HasDimensions(const TBaseMaterial& m) {
  return m.TypeMaterial() == 2 || m.TypeMaterial() == 3;
}
} // namespace

bool LoadDimensions(Tmdm& mdm, TBaseMaterial& m, TFbTransaction* t) {
  if (!HasDimensions(m)) return false;
  TFbQuery q(ReadIn(mdm, t), "SELECT THICKNESS, \"LENGTH\", WIDTH, LABEL_EDGE, OVERHANG, PROFILE_EDGE, GROOVE_EDGE "
                             "FROM MATERIAL_ADVANCE WHERE ID_M = ?");
  q.Execute({Int(m.ID())});
  // A missing row is not a failure: the fields are set to zero or empty, so values from an earlier
  // load do not survive, and the answer is still true. False means the type has no dimensions.
  const bool row = q.Next();
  m.SetThickness(row ? q.AsDouble("THICKNESS") : 0);
  m.SetLength(row ? q.AsDouble("LENGTH") : 0);
  m.SetWidth(row ? q.AsDouble("WIDTH") : 0);
  m.SetLabelMaterial(row ? q.AsString("LABEL_EDGE") : std::string());
  // For type 2 these three fields are not touched and keep what the object held.
  if (m.TypeMaterial() == 3) {
    m.SetOverHang(row ? q.AsDouble("OVERHANG") : 0);
    m.SetProfile_Edge(row ? q.AsString("PROFILE_EDGE") : std::string());
    m.SetGroove_Edge(row ? static_cast<int32_t>(q.AsInteger("GROOVE_EDGE")) : 0);
  }
  q.Close();
  return true;
}

bool StoreDimensions(Tmdm& mdm, const TBaseMaterial& m, TFbTransaction* t) {
  if (!HasDimensions(m)) return false;
  if (m.TypeMaterial() == 3) {
    // A groove number of 0 or less is stored as an empty value and not as a number.
    const TFbValue groove = m.Groove_Edge() > 0 ? TFbValue(Int(m.Groove_Edge())) : TFbValue();
    Run(WriteIn(mdm, t),
        "UPDATE OR INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, \"LENGTH\", WIDTH, LABEL_EDGE, OVERHANG, "
        "PROFILE_EDGE, GROOVE_EDGE) VALUES (?, ?, ?, ?, ?, ?, ?, ?) MATCHING (ID_M)",
        {Int(m.ID()), m.Thickness(), m.Length(), m.Width(), m.LabelMaterial(), m.OverHang(), m.Profile_Edge(), groove});
  } else {
    // The last three columns are not listed, so an existing row keeps its overhang, profile and
    // groove when it is updated.
    Run(WriteIn(mdm, t),
        "UPDATE OR INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, \"LENGTH\", WIDTH, LABEL_EDGE) "
        "VALUES (?, ?, ?, ?, ?) MATCHING (ID_M)",
        {Int(m.ID()), m.Thickness(), m.Length(), m.Width(), m.LabelMaterial()});
  }
  return true;
}

namespace {
// Builds the column list shared by loading and storing, so both follow ParamCount. With a count of
// 3 it would be "NAME_TEXTURE, PARAM_1, PARAM_2, PARAM_3"; the numbering starts at 1.
std::string TextureColumns() {
  std::string s = "NAME_TEXTURE";
  for (int32_t i = 1; i <= TBaseTexture::ParamCount; ++i)
    s += ", PARAM_" + std::to_string(i);
  return s;
}
} // namespace

bool LoadTexture(Tmdm& mdm, TBaseMaterial& m, TFbTransaction* t) {
  if (!m.HasTexture()) return false;
  TFbQuery q(ReadIn(mdm, t), "SELECT " + TextureColumns() + " FROM PARAM_TEXTURE WHERE ID_M = ?");
  q.Execute({Int(m.ID())});
  // Unlike LoadDimensions, a missing row leaves the material's texture as it was and answers
  // false.
  if (!q.Next()) return false;
  TBaseTexture& tx = m.ParamTexture();
  tx.SetNameTexture(q.AsString("NAME_TEXTURE"));
  for (int32_t i = 1; i <= TBaseTexture::ParamCount; ++i)
    tx.AddValueParam(i, q.AsDouble("PARAM_" + std::to_string(i)));
  q.Close();
  return true;
}

bool StoreTexture(Tmdm& mdm, const TBaseMaterial& m, TFbTransaction* t) {
  if (!m.HasTexture()) return false;
  const TBaseTexture& tx = m.ParamTexture();
  std::vector<TFbValue> params;
  params.reserve(2 + TBaseTexture::ParamCount);
  params.emplace_back(Int(m.ID()));
  params.emplace_back(tx.NameTexture());
  // The first two marks stand for ID_M and NAME_TEXTURE, and the loop adds one mark with each
  // value. Marks, values and TextureColumns must agree in number and order: a count of 3 would
  // give five of each.
  std::string marks = "?, ?";
  for (int32_t i = 1; i <= TBaseTexture::ParamCount; ++i) {
    params.push_back(tx.ValueParam(i));
    marks += ", ?";
  }
  Run(WriteIn(mdm, t),
      "UPDATE OR INSERT INTO PARAM_TEXTURE (ID_M, " + TextureColumns() + ") VALUES (" + marks + ") MATCHING (ID_M)",
      params);
  return true;
}

void LoadComment(Tmdm& mdm, TBaseMaterial& m, TFbTransaction* t) {
  TFbQuery q(ReadIn(mdm, t), "SELECT \"COMMENT\" AS C FROM MATERIAL WHERE ID_M = ?");
  q.Execute({Int(m.ID())});
  m.SetComment(q.Next() ? q.AsString("C") : std::string());
  q.Close();
}

// This only updates, so the MATERIAL row must already exist; for a new material, insert the row
// before storing its comment.
void StoreComment(Tmdm& mdm, const TBaseMaterial& m, TFbTransaction* t) {
  Run(WriteIn(mdm, t), "UPDATE MATERIAL SET \"COMMENT\" = ? WHERE ID_M = ?", {m.Comment(), Int(m.ID())});
}

bool LoadModelParameters(Tmdm& mdm, TBaseMaterial& m, TFbTransaction* t) {
  TFbQuery q(ReadIn(mdm, t), "SELECT P.ID_PM, P.NAME_PAR, P.VALUE_PAR FROM LINK_MATERIAL_PARAM_MODEL L "
                             "JOIN PARAM_MODEL P ON P.ID_PM = L.ID_PM WHERE L.ID_M = ? ORDER BY L.ID_LMP");
  q.Execute({Int(m.ID())});
  bool any = false;
  while (q.Next()) {
    // Each parameter is added as its name, a space and its value, so "H" and "16" become "H 16".
    // Nothing is cleared first: the entries join those already in ParamModel.
    m.ParamModel().Add(static_cast<int32_t>(q.AsInteger("ID_PM")),
                       q.AsString("NAME_PAR") + " " + q.AsString("VALUE_PAR"));
    any = true;
  }
  return any;
}

// ---- reports ----

std::string FormatReportCount(double count) {
  // Only NaN differs from itself, so the comparison picks it out before the sign of an infinity is
  // looked at.
  if (!std::isfinite(count)) return count != count ? "NAN" : (count > 0 ? "INF" : "-INF");
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%.7f", count);
  std::string s = buf;
  // Seven decimals are printed and the zeros at the end cut: 2.5 goes from "2.5000000" to "2.5".
  // The point stops the loop, so 10 becomes "10." and then "10", keeping the zero of its whole
  // part.
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative count such as -0.00000001 rounds to "-0.0000000" and is cut to "-0", so the
  // sign is removed here.
  if (s == "-0") s = "0";
  return s;
}

namespace {
// The shortest general form of a number: 15 significant digits, no
// trailing zeros, an exponent ("E-5", "E20") only for very small or large
// values.
std::string FormatGeneral(double x) {
  if (!std::isfinite(x)) return x != x ? "NAN" : (x > 0 ? "INF" : "-INF");
  char buf[64];
  // This format drops trailing zeros itself and turns to an exponent below 0.0001 or from 1E15 up.
  // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
  std::snprintf(buf, sizeof(buf), "%.15g", x);
  std::string s = buf;
  const size_t e = s.find('e');
  if (e == std::string::npos) return s == "-0" ? "0" : s;
  std::string mantissa = s.substr(0, e);
  // Reading the exponent as a number removes the plus sign and leading zeros: "1e-05" becomes
  // "1E-5" and "1e+20" becomes "1E20".
  const int exponent = std::atoi(s.c_str() + e + 1);
  return mantissa + "E" + std::to_string(exponent);
}

// One part of a report. The statement takes a single id and must name its columns as the field
// comment says, because AppendSections reads them by name.
struct TSection {
  const char* Title;
  const char* Sql; // rows (NAME, COUNT_ATT), ARTICLE where materials are named
  bool WithArticle;
};

void AppendSections(TFbTransaction& t, int32_t id, const TSection (&sections)[4], bool generalCount,
                    std::vector<std::string>& lines) {
  for (const TSection& s : sections) {
    TFbQuery q(t, s.Sql);
    q.Execute({Int(id)});
    bool first = true;
    while (q.Next()) {
      // The title waits for the first row, so a section without rows leaves neither a title nor a
      // blank line.
      if (first) lines.push_back(orv::TranslateStr(s.Title));
      first = false;
      std::string name = q.AsString("NAME");
      // A row then reads, after its indent, "(A-1) Name (в кол-ве = 2.5)"; sections without
      // articles start with the name.
      if (s.WithArticle) name = "(" + q.AsString("ARTICLE") + ") " + name;
      const double count = q.AsDouble("COUNT_ATT");
      lines.push_back("    " + name + " (" + orv::TranslateStr("в кол-ве") + " = " +
                      (generalCount ? FormatGeneral(count) : FormatReportCount(count)) + ")");
    }
    if (!first) lines.push_back("");
  }
}
} // namespace

// Appends to lines without clearing them. The article and name are printed as the caller gives
// them; only the id is used in the queries.
void MaterialReport(Tmdm& mdm, int32_t idMaterial, const std::string& article, const std::string& name,
                    std::vector<std::string>& lines) {
  lines.push_back(orv::TranslateStr("Информация о материале"));
  lines.push_back("    " + orv::TranslateStr("Артикул") + ": " + article);
  lines.push_back("    " + orv::TranslateStr("Наименование") + ": " + name);
  lines.push_back("");
  lines.push_back(orv::TranslateStr("Является сопутствующим для:"));
  // The reported material is the attendant, so the filter is on its column and the join on the
  // owner's. In ATTEND_MAT_MAT that means filtering by ID_ATT_M, because ID_M is the owner there.
  // Ordering by id after the name keeps equal names in a steady order.
  static const TSection sections[4] = {
      {"- групп материалов:",
       "SELECT G.NAME_GROUP AS NAME, A.COUNT_ATT FROM ATTEND_MAT_GROUP_MAT A JOIN GROUP_MATERIAL G ON G.ID_GRM = "
       "A.ID_GRM WHERE A.ID_M = ? ORDER BY G.NAME_GROUP, G.ID_GRM",
       false},
      {"- материалов:",
       "SELECT M.NAME_MAT AS NAME, M.ARTICLE, A.COUNT_ATT FROM ATTEND_MAT_MAT A JOIN MATERIAL M ON M.ID_M = A.ID_M "
       "WHERE A.ID_ATT_M = ? ORDER BY M.NAME_MAT, M.ID_M",
       true},
      {"- групп операций:",
       "SELECT G.NAME_GROUP AS NAME, A.COUNT_ATT FROM ATTEND_MAT_GROUP_OPER A JOIN GROUP_OPERATION G ON G.ID_GRO = "
       "A.ID_GRO WHERE A.ID_M = ? ORDER BY G.NAME_GROUP, G.ID_GRO",
       false},
      {"- операций:",
       "SELECT O.NAME_OPER AS NAME, A.COUNT_ATT FROM ATTEND_MAT_OPER A JOIN OPERATION O ON O.ID_O = A.ID_O "
       "WHERE A.ID_M = ? ORDER BY O.NAME_OPER, O.ID_O",
       false},
  };
  // Reads in tr1, so attendants stored in tr2 appear only after a commit. Counts are printed with
  // up to seven decimals.
  AppendSections(mdm.tr1, idMaterial, sections, false, lines);
}

void OperationReport(Tmdm& mdm, int32_t idOperation, const std::string& name, std::vector<std::string>& lines) {
  lines.push_back(orv::TranslateStr("Информация об операции"));
  lines.push_back("    " + orv::TranslateStr("Наименование") + ": " + name);
  lines.push_back("");
  lines.push_back(orv::TranslateStr("Является сопутствующей для:"));
  // As in the material report, the id is that of the attendant: ATTEND_OPER_OPER is filtered by
  // ID_ATT_O and joined on the owner's ID_O.
  static const TSection sections[4] = {
      {"- групп материалов:",
       "SELECT G.NAME_GROUP AS NAME, A.COUNT_ATT FROM ATTEND_OPER_GROUP_MAT A JOIN GROUP_MATERIAL G ON G.ID_GRM = "
       "A.ID_GRM WHERE A.ID_O = ? ORDER BY G.NAME_GROUP, G.ID_GRM",
       false},
      {"- материалов:",
       "SELECT M.NAME_MAT AS NAME, M.ARTICLE, A.COUNT_ATT FROM ATTEND_OPER_MAT A JOIN MATERIAL M ON M.ID_M = A.ID_M "
       "WHERE A.ID_O = ? ORDER BY M.NAME_MAT, M.ID_M",
       true},
      {"- групп операций:",
       "SELECT G.NAME_GROUP AS NAME, A.COUNT_ATT FROM ATTEND_OPER_GROUP_OPER A JOIN GROUP_OPERATION G ON G.ID_GRO = "
       "A.ID_GRO WHERE A.ID_O = ? ORDER BY G.NAME_GROUP, G.ID_GRO",
       false},
      {"- операций:",
       "SELECT O.NAME_OPER AS NAME, A.COUNT_ATT FROM ATTEND_OPER_OPER A JOIN OPERATION O ON O.ID_O = A.ID_O "
       "WHERE A.ID_ATT_O = ? ORDER BY O.NAME_OPER, O.ID_O",
       false},
  };
  // Counts use the general form here, so 0.00000001 prints as "1E-8", where the material report
  // would print "0".
  AppendSections(mdm.tr1, idOperation, sections, true, lines);
}

// Drops every apostrophe and keeps the rest, so "5'x3'" becomes "5x3". Working byte by byte does
// not damage UTF-8 text, since no multibyte character contains that byte.
std::string RemoveApostrophes(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '\'') s += c;
  return s;
}

} // namespace stoverk
