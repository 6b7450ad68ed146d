// The data module of the materials base windows, Tdm, and the service
// operations they share.
//
// Tdm lives for one exported call: created after Tmdm and freed before it.
// It listens on Tmdm.db1 for the change events "REFRESH_TABLE_1" to
// "REFRESH_TABLE_9" that other connections post after storing a change.
// The listener waits on a thread of the database layer and hands each
// event to the event dispatcher, which runs it later on the user-interface
// thread (the Qt side queues it on the application's thread); there
// dbEventAlerterEventAlert calls the reload hook of the open window. An
// event still waiting in the dispatcher when its Tdm is freed is dropped.
//
// Record locks (table LOGS, one row per record being edited, tagged with
// the attachment that edits it) keep editors of different connections
// apart. Acquiring and releasing a lock always run in a transaction of
// their own, committed at once, so that every other connection sees the
// lock as soon as it is taken: a lock written in a window's open update
// transaction would stay invisible to the others until the window closed.
//
// The service operations run one procedure or one fixed statement each;
// every value is a bound parameter, and only table and column names chosen
// here from a kind vary in a statement text. Without a transaction, reads
// run in Tmdm.tr1 and writes in Tmdm.tr2, which the caller commits or rolls
// back. Database errors propagate (EFbError).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

inline constexpr const char* LockedMessageText =
    "Работа с данным элементом запрещена. Используется другим пользователем";
inline constexpr const char* AttendantLoopText = "Замкнутый цикл сопутствий";
inline constexpr const char* RefreshEventPrefix = "REFRESH_TABLE_";
inline constexpr int32_t RefreshEventCount = 9;

// ---- attendant items ----

// One attendant item: a material or an operation with its count and, for an
// operation, its output norm.
class TAttendObject {
public:
  TAttendObject(TTypeBaseObject type, int32_t id, double count = 0, double outNorm = 0)
      : FType(type), FID(id), FCount(count), FOut_Norm(outNorm) {}
  static std::unique_ptr<TAttendObject> CreateAttMat(int32_t id, double count) {
    return std::make_unique<TAttendObject>(TTypeBaseObject::tbMaterial, id, count, 0);
  }
  static std::unique_ptr<TAttendObject> CreateAttOpr(int32_t id, double count, double outNorm) {
    return std::make_unique<TAttendObject>(TTypeBaseObject::tbOperation, id, count, outNorm);
  }

  TTypeBaseObject Type_ATT() const { return FType; }
  void SetType_ATT(TTypeBaseObject v) { FType = v; }
  int32_t ID_ATT() const { return FID; }
  void SetID_ATT(int32_t v) { FID = v; }
  double Count_ATT() const { return FCount; }
  void SetCount_ATT(double v) { FCount = v; }
  double Out_Norm_ATT() const { return FOut_Norm; }
  void SetOut_Norm_ATT(double v) { FOut_Norm = v; }

private:
  TTypeBaseObject FType;
  int32_t FID;
  double FCount;
  double FOut_Norm;
};

class TListAttendOblect {
public:
  TAttendObject& AddMat(int32_t id, double count);
  TAttendObject& AddOpr(int32_t id, double count, double outNorm);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // ERangeError outside 0..Count()-1.
  TAttendObject& Items(int32_t index) const;
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TAttendObject>> FItems;
};

// ---- the data module ----

// Runs a task later on the user-interface thread. Called from the event
// listener's thread, so it must be safe to call from any thread and must
// not wait for the task.
using TEventDispatcher = std::function<void(std::function<void()> task)>;
// The process-wide dispatcher of new data modules (the Qt side registers
// its own when the library's windows are connected); returns the previous
// one. Without one, events are not delivered.
TEventDispatcher SetEventDispatcher(TEventDispatcher dispatcher);
TEventDispatcher EventDispatcher();

// The footer style of the base windows' grids.
struct TGridFooterStyle {
  uint32_t Color = 0x00FFFFFF; // white
  std::string FontName = "Tahoma";
  int32_t FontSize = 8;
  bool Bold = true;
  uint32_t FontColor = 0x00000000; // black
};

class Tdm {
public:
  // Takes the process-wide dispatcher.
  explicit Tdm(Tmdm& mdm);
  Tdm(Tmdm& mdm, TEventDispatcher dispatcher);
  ~Tdm(); // the listener is cancelled; events still queued are dropped
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  Tmdm& mdm() const { return FMdm; }
  // Registered on mdm().db1 while it is connected.
  orv::TFbEventListener& dbEventAlerter() { return *FListener; }
  const TGridFooterStyle& FooterStyle() const { return FFooterStyle; }

  // The reload hooks of the materials, operations and cost-items windows,
  // set by an open window and cleared when it closes.
  void SetOnUpdateMaterials(std::function<void()> f) { FOnUpdateMaterials = std::move(f); }
  void SetOnUpdateOperations(std::function<void()> f) { FOnUpdateOperations = std::move(f); }
  void SetOnUpdateCosts(std::function<void()> f) { FOnUpdateCosts = std::move(f); }

  // Handles a received event (the count is not used): the number after
  // "REFRESH_TABLE_" 1 or 4 reloads the materials, 2 or 5 the operations,
  // 3 or 6 the cost items; anything else changes nothing.
  void dbEventAlerterEventAlert(const std::string& eventName, int32_t eventCount);

private:
  struct TAlive {
    Tdm* Owner;
  };
  Tmdm& FMdm;
  TEventDispatcher FDispatcher;
  std::shared_ptr<TAlive> FAlive;
  std::unique_ptr<orv::TFbEventListener> FListener;
  TGridFooterStyle FFooterStyle;
  std::function<void()> FOnUpdateMaterials, FOnUpdateOperations, FOnUpdateCosts;
};

// ---- record locks and change events ----

// Locks the record of the kind (its lock number) for this connection:
// true when it was free or already locked by this connection; false when
// another connection holds it. idGroup is the record's group (0: the
// record itself). Runs in its own transaction, committed at once.
bool AcquireLock(Tmdm& mdm, TBaseTable kind, int32_t id, int32_t idGroup = 0);
// Removes this connection's lock rows of the record (never another's);
// true when a row was removed. Own transaction, committed at once.
bool ReleaseLock(Tmdm& mdm, TBaseTable kind, int32_t id);
// True when another connection holds a lock inside the group's sub-tree
// (group kinds btGroupMaterial, btGroupOperation, btGroupCosts).
bool GroupInUse(Tmdm& mdm, TBaseTable groupKind, int32_t idGroup);
// Posts the change event of the kind in t (Tmdm.tr2 without one); it is
// delivered when that transaction commits, and only while another
// connection is attached. True when the statement ran.
bool PostChange(Tmdm& mdm, TBaseTable kind, orv::TFbTransaction* t = nullptr);
// Shows "Работа с данным элементом запрещена. Используется другим
// пользователем".
void ShowLockedMessage();
// Shows the error "Замкнутый цикл сопутствий".
void ShowAttendantLoopMessage();

// ---- look-ups ----

// The tables whose rows carry the running number CUR_NUM_REC.
enum class TNumberedTable {
  ntGroupClassMat,
  ntGroupClassOper,
  ntGroupClassCosts,
  ntClassMaterial,
  ntClassOperation,
  ntClassCosts,
  ntClassPriceOper,
  ntTableOutForm, // numbered per TYPE_TABLE
  ntGroupOutForm  // numbered per TYPE_GROUP
};
// The largest CUR_NUM_REC of the table (for the two output-form tables of
// the rows of type `type`, all rows when type is 0); 0 when there is none.
int32_t MaxCurNumRec(Tmdm& mdm, TNumberedTable table, int32_t type = 0, orv::TFbTransaction* t = nullptr);

// Materials (kind btMaterial; with an article: by name and article),
// operations (btOperation) or cost items (btCosts) of that name; false for
// other kinds.
bool NameExists(Tmdm& mdm, TBaseTable kind, const std::string& name, const std::string& article = "");
bool ArticleExists(Tmdm& mdm, const std::string& article);
// An output-form table of the kind (10 to 12) of that name, read in
// Tmdm.tr2; false for other kinds.
bool OutFormNameExists(Tmdm& mdm, const std::string& name, TBaseTable kind);
bool ClassLabelExists(Tmdm& mdm, const std::string& label, orv::TFbTransaction* t = nullptr);
// A record of the kind's class kind is linked to the class.
bool ClassInUse(Tmdm& mdm, TBaseTable kind, int32_t idClass);
bool SeriesCoefInUse(Tmdm& mdm, int32_t idGroup);
// The candidate lies in the group's sub-tree (group kinds 1, 3, 5 and 13 to
// 15); false for other kinds.
bool GroupInsideGroup(Tmdm& mdm, TBaseTable kind, int32_t idGroup, int32_t idCandidate);
// The class codes of a record ("M1 M3 "); "" for a kind without classes.
std::string ClassCodes(Tmdm& mdm, TBaseTable kind, int32_t id, orv::TFbTransaction* t = nullptr);

// ---- group-wide updates (in Tmdm.tr2; true when the procedure ran) ----

bool SetGroupMaterialType(Tmdm& mdm, int32_t idGroup, int32_t typeMaterial);
bool SetGroupOperationType(Tmdm& mdm, int32_t idGroup, int32_t typeGroup);
bool SetGroupPriceClass(Tmdm& mdm, int32_t idGroup, int32_t idPriceClass);
bool SetGroupSeriesCoef(Tmdm& mdm, int32_t idGroup, int32_t idSeriesGroup);
bool ClearGroupSeriesCoef(Tmdm& mdm, int32_t idGroup);
// For kinds of class kind 1 to 3 (materials, operations, cost items and
// their groups); false without running for others.
bool ClearGroupClasses(Tmdm& mdm, TBaseTable kind, int32_t idGroup);
bool ClearGroupArticles(Tmdm& mdm, TBaseTable kind, int32_t idGroup);
bool AddGroupClass(Tmdm& mdm, TBaseTable kind, int32_t idGroup, int32_t idClass);

// ---- record updates ----

// The following take kinds of class kind 1 to 6 and return false for others.
bool LinkClass(Tmdm& mdm, TBaseTable kind, int32_t id, int32_t idClass, orv::TFbTransaction* t = nullptr);
bool CopyLinks(Tmdm& mdm, TBaseTable kind, int32_t idSource, int32_t idTarget);
// True when anything was copied.
bool CopyAttendants(Tmdm& mdm, TBaseTable kind, int32_t idSource, int32_t idTarget, orv::TFbTransaction* t = nullptr);
bool LinkModelParameter(Tmdm& mdm, int32_t idMaterial, int32_t idParam, orv::TFbTransaction* t = nullptr);
bool UnlinkModelParameters(Tmdm& mdm, int32_t idMaterial, orv::TFbTransaction* t = nullptr);
// Empties every attendant table of the materials (btMaterial) or of the
// operations (btOperation); other kinds do nothing and give false.
bool ClearAttendants(Tmdm& mdm, TBaseTable kind);
// Moves a material, operation, cost item or output-form table into a
// group; other kinds do nothing and give false.
bool MoveToGroup(Tmdm& mdm, TBaseTable kind, int32_t id, int32_t idGroup, orv::TFbTransaction* t = nullptr);
// Inserts or updates, by the owner-attendant pair, the attendant of an
// owner of kind btGroupMaterial, btMaterial, btGroupOperation or
// btOperation (false for any other kind or attendant type).
bool StoreAttendant(Tmdm& mdm, TBaseTable ownerKind, int32_t idOwner, const TAttendObject& attendant,
                    orv::TFbTransaction* t = nullptr);
// Sets the output norm of the operation wherever it is an attendant.
bool PropagateOutNorm(Tmdm& mdm, int32_t idOperation, double norm);
// mode 0 by article, 1 by article and name, 2 by name; true when a
// material got the price.
bool UpdateMaterialPrice(Tmdm& mdm, const std::string& article, const std::string& name, double price, int32_t mode);
bool AddNewUserRights(Tmdm& mdm, int32_t idUser, orv::TFbTransaction* t = nullptr);

// ---- material details ----

// Sheet and linear materials (type 2) and edges (type 3) only; false for
// others. An edge also has its overhang, profile file and groove group; a
// groove group of 0 or less is stored as none. Loading a material without
// a stored row gives zeros and empty texts.
bool LoadDimensions(Tmdm& mdm, TBaseMaterial& m, orv::TFbTransaction* t = nullptr);
bool StoreDimensions(Tmdm& mdm, const TBaseMaterial& m, orv::TFbTransaction* t = nullptr);
// Materials with texture parameters only; loading is true when a row exists.
bool LoadTexture(Tmdm& mdm, TBaseMaterial& m, orv::TFbTransaction* t = nullptr);
bool StoreTexture(Tmdm& mdm, const TBaseMaterial& m, orv::TFbTransaction* t = nullptr);
void LoadComment(Tmdm& mdm, TBaseMaterial& m, orv::TFbTransaction* t = nullptr);
void StoreComment(Tmdm& mdm, const TBaseMaterial& m, orv::TFbTransaction* t = nullptr);
// Appends the linked model parameters (key, and name, a blank and value);
// true when there is at least one.
bool LoadModelParameters(Tmdm& mdm, TBaseMaterial& m, orv::TFbTransaction* t = nullptr);

// ---- reports ----

// Where the material (or operation) is an attendant, as lines appended to
// lines: a header, then the sections of material groups, materials,
// operation groups and operations that have it, each only when it has rows
// and each ended by an empty line.
void MaterialReport(Tmdm& mdm, int32_t idMaterial, const std::string& article, const std::string& name,
                    std::vector<std::string>& lines);
void OperationReport(Tmdm& mdm, int32_t idOperation, const std::string& name, std::vector<std::string>& lines);
// A count of the material report: at most seven decimals, no trailing
// zeros ("0.#######").
std::string FormatReportCount(double count);

// A text taken from an outside file without its apostrophes, as it is
// stored and compared.
std::string RemoveApostrophes(const std::string& text);

} // namespace stoverk
