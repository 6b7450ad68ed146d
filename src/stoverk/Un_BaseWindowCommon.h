// What the materials, operations and costs base windows share: the core of
// the window (TBaseWindowCore: the group tree, the items of the focused
// group, the card transaction, the read-only mode, the change notice, the
// filter and the selection, with the group and item commands that work the
// same on every base) and the command steps: the attendant editor run under
// the owner's lock, the confirmed deletion of an attendant, the class code of
// a group and the copy of attendant rows to the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

class TBaseOption;

// The settings a window with a group tree, an items grid and attendant
// panes keeps in "BaseSettings.xml".
struct TAttendWindowSettings {
  int32_t WindowState = 0;
  bool ViewRecord = false;   // the items of every subgroup shown
  bool SortSubGroup = false; // the sort kept in the subgroups
  int32_t SortColumnIndex = -1;
  int32_t SortOrder = 0; // 0 none, 1 ascending, 2 descending
  int32_t IDActiveGroup = 0;
  int32_t FormHeight = 0, FormWidth = 0; // 0: the window's own size
  std::map<std::string, int32_t> AttendMaterialColumns, AttendOperationColumns;
  int32_t TreeWidth = 0, AttendWidth = 0;

protected:
  // The element `element` of the file, the items grid's widths under
  // `columnsName`; `checkByArt` (when given) is the uniqueness rule written
  // after "Sort_SubGroup". Missing or unreadable file: the defaults. Every
  // value is written; the other elements of the file are kept.
  void LoadElement(const std::string& fileName, const char* element, const char* columnsName,
                   std::map<std::string, int32_t>& columns, int32_t* checkByArt);
  void SaveElement(const std::string& fileName, const char* element, const char* columnsName,
                   const std::map<std::string, int32_t>& columns, const int32_t* checkByArt) const;
};

// The filter of an items grid: the rows whose field (by index) holds the
// text, case folded.
TBaseDataSet::TFilter TextFilter(const std::string& text, int32_t fieldIndex);
// The filter dropped, then, unless the trimmed text is empty, set on the
// field `fields[field]` (field clamped to 0..2).
void ApplyTextFilter(TBaseDataSet& set, const std::vector<const char*>& fields, const std::string& text, int32_t field);

// The core of a base window. The derived window sets the queries of the two
// data sets and opens them; the core owns them, the card transaction and the
// state every base window keeps.
class TBaseWindowCore {
public:
  TBaseWindowCore(const TBaseWindowCore&) = delete;
  TBaseWindowCore& operator=(const TBaseWindowCore&) = delete;

  TBaseDataSet& Groups() { return FGroups; }
  int32_t FocusedGroup() const;
  bool NoAccessWrite() const { return FNoAccessWrite; }
  bool IsMyChange() const { return FIsMyChange; }
  // "Обновить базу" shown.
  bool RefreshNeeded() const { return FRefreshNeeded; }

  // The rows selected in the items grid (rows of the items, in selection
  // order); without any, the current row counts.
  void SetSelection(std::vector<int32_t> rows) { FSelection = std::move(rows); }
  const std::vector<int32_t>& Selection() const { return FSelection; }
  // field 0 article, 1 name, 2 classes; empty trimmed text: no filter.
  void SetFilterText(const std::string& text) { FFilterText = text; }
  const std::string& FilterText() const { return FFilterText; }
  void SetFilterField(int32_t field) { FFilterField = field; }
  int32_t FilterField() const { return FFilterField; }
  // Enter in the filter edit (never refused).
  virtual void ApplyFilter() = 0;
  // The filter button (an action: refused in the read-only mode).
  bool FilterCommand();
  // Re-reads the groups and/or the items and hides the notice.
  void Refresh(bool items, bool groups);
  // The change event of another connection.
  void UpdateData();
  // "Показать группу": the focused item's group becomes the focused one.
  bool ShowGroup();

  // The group commands that work alike on every base (true when something
  // changed). A root group is never deleted.
  bool DeleteGroup();
  bool SetGroupClass();
  bool ClearGroupClass();
  // The articles of every item, asked first; refused while a root is in use.
  bool DeleteAllArticles();
  bool ShowClasses();

  // Told whenever RefreshNeeded() may have changed (the window shows it).
  std::function<void()> OnNotice;
  // Runs between the busy test of a group and taking its lock (tests).
  void SetBusyTestPassedHook(std::function<void()> hook) { FBusyPassed = std::move(hook); }

protected:
  // What tells one base from another: the group and item kinds, the key
  // columns (the items' group column is named as the groups' key), the name
  // column of the items, the number of root groups and the access right.
  struct TKinds {
    TBaseTable Group, Item;
    const char* GroupKey;
    const char* ItemKey;
    const char* ItemName;
    int32_t Roots;
    int32_t Right;
  };
  TBaseWindowCore(Tmdm& mdm, TBaseOption& options, Tdm* dm, const TKinds& kinds);
  virtual ~TBaseWindowCore();

  bool IsRoot(int32_t group) const { return group == 1 || (FKinds.Roots > 1 && group == 2); }
  // A refused command shows the rights message.
  bool Allowed() const;
  // Posts the change event of the items and commits.
  void CommitChange();
  // True, with the message, while another user holds the group or one of
  // its items.
  bool GroupBusy(int32_t group);
  // Takes a lock; a refused one shows the message.
  bool Lock(TBaseTable kind, int32_t id, int32_t owner = 0);
  // After a move or a paste: a closed chain of attendants rolls the change
  // back, with the message.
  bool LoopCheckOrRollback();
  // The ids of the selected items (none selected: the current item).
  std::vector<int64_t> SelectedIds() const;
  int32_t FocusedItem() const;
  // `changed` runs whenever another group becomes the focused one.
  void WatchGroupChanges(std::function<void()> changed);
  // The name of the focused group, under its lock, edited in an input box.
  bool EditGroupName(const char* caption);
  // The selected items deleted: one after `askOne` (its "%s" the name) under
  // its lock, several after `askAll`, each one held by another user named
  // in `busyFmt` and passed over.
  bool DeleteItems(const char* askOne, const char* askAll, const char* busyFmt);
  // A new item made in the card's transaction under `savePoint`: `card`
  // makes its row (giving its id) and runs the card; on OK the row is
  // written through `write`, `copied` (a copy) runs before the change is
  // posted and `done` after the items are re-read. A cancelled card or an
  // error rolls back to the save point.
  bool AddInCard(const char* savePoint, const std::function<bool(int32_t& id)>& card,
                 const std::function<void(int32_t row)>& write, const std::function<void(int32_t id)>& copied = {},
                 const std::function<void(int32_t id)>& done = {});
  // The focused item edited in its card under its lock: `read` takes the
  // item from its row (moved to its own group first), `card` runs the card
  // under `savePoint`; on OK the row is written through `write` and the
  // change posted. `focusedCounts`: a focused item whose row was not found
  // again is written too.
  bool EditInCard(const char* savePoint, const std::function<void(int32_t row)>& read,
                  const std::function<bool()>& card, const std::function<void(int32_t row)>& write, bool focusedCounts);

  Tmdm& FMdm;
  TBaseOption& FOptions;
  Tdm* FDm;
  TKinds FKinds;
  orv::TFbTransaction FCardTr;
  TBaseDataSet FGroups, FItems;
  bool FNoAccessWrite = false;
  bool FIsMyChange = false;
  bool FRefreshNeeded = false;
  std::string FFilterText;
  int32_t FFilterField = 1;
  std::vector<int32_t> FSelection;
  std::function<void()> FBusyPassed;

private:
  int32_t FGroupSubscription = -1;
  int32_t FLastGroup = 0;
};

// The core of a base window whose groups and items carry attendant
// materials and operations (materials and operations): the two panes of
// the focused group or item, the attendant clipboard and the commands on
// them.
class TAttendWindowCore : public TBaseWindowCore {
public:
  // The attendant panes of the focused group or item (ActiveGroup).
  TBaseDataSet& AttendMaterials() { return FActiveGroup ? FAttMatGroup : FAttMatItem; }
  TBaseDataSet& AttendOperations() { return FActiveGroup ? FAttOprGroup : FAttOprItem; }
  const TListAttendOblect& Clipboard() const { return FClipboard; }
  bool ActiveGroup() const { return FActiveGroup; }
  // Entering the tree (true) or the items grid (false).
  void SetActiveGroup(bool group);
  // The group-change handling, run whenever another group becomes the
  // focused one (and on entering the tree).
  virtual void GroupChanged() = 0;
  // The line above the attendant panes.
  virtual std::string StaticText() const = 0;
  // The clipboard's attendants pasted into the focused group.
  virtual bool PasteToGroup() = 0;

  bool AddAttendMaterials();
  bool AddAttendOperations();
  bool DeleteAttendMaterial();
  bool DeleteAttendOperation();
  // The rows of the pane, in selection order (none: the current row).
  bool CopyAttendMaterials(const std::vector<int32_t>& rows);
  bool CopyAttendOperations(const std::vector<int32_t>& rows);
  bool EditAttendCount(bool operations);
  bool EditAttendNorm();
  bool DeleteAllAttendants();
  bool ShowMeasures();

protected:
  // The table of each pane and its column of the attendant, by
  // [operations][group]; the owner column is the group or item key.
  struct TAttendPane {
    const char* Table;
    const char* Column;
  };
  using TAttendPanes = TAttendPane[2][2];
  TAttendWindowCore(Tmdm& mdm, TBaseOption& options, Tdm* dm, const TKinds& kinds, const TAttendPanes& panes);
  ~TAttendWindowCore() override;

  // The owner of the attendant panes: the focused group or item.
  struct TOwner {
    TBaseTable Kind;
    int32_t Id;
    int32_t LockOwner;
    std::string Name;
  };
  TOwner CurrentOwner() const;
  void ReopenAttendants();
  // The selected items moved to a picked group (a root refused) after
  // `ask`, then the loop check.
  bool MoveItemsChecked(const char* ask);
  // The clipboard pasted through `paste` into the focused group or into
  // each selected item, each under its lock, then the loop check.
  bool PasteToGroupChecked(const std::function<void(int32_t group)>& paste);
  bool PasteToItemsChecked(const std::function<void(int32_t id)>& paste);
  // The items sorted on `fields[column]` (order 1 ascending, 2 descending)
  // and the sort kept in `settings`; a column out of range or order 0: no
  // sort.
  void SortItems(TAttendWindowSettings& settings, const std::vector<std::string>& fields, int32_t column,
                 int32_t order);

  TBaseDataSet FAttMatGroup, FAttMatItem, FAttOprGroup, FAttOprItem;
  TListAttendOblect FClipboard;
  bool FActiveGroup = true;

private:
  bool AddAttend(bool operations);
  bool DeleteAttend(bool operations);
  const TAttendPane& Pane(bool operations) const { return FPanes[operations ? 1 : 0][FActiveGroup ? 1 : 0]; }
  TAttendPane FPanes[2][2];
};

// Runs a command's body with a lock already taken and releases the lock in
// every case (a failing body passes its error on after the release).
bool RunLocked(const std::function<bool()>& body, const std::function<void()>& release);

// Runs an attendant editor with the owner's lock already taken. On OK the
// pane is re-read and then `commit` posts the change. The lock is released
// in every case; an editor's error passes on after the release.
bool RunAttendEditor(const std::function<bool()>& edit, TBaseDataSet& pane, const std::function<void()>& commit,
                     const std::function<void()>& release);

// With the owner's lock held asks the question (its "%s" is `name`), then
// releases the lock. On yes `remove` deletes the row, `commit` posts the
// change and the pane is re-read. False when the answer is no.
bool ConfirmAttendDelete(const std::string& question, const std::string& name, TBaseDataSet& pane,
                         const std::function<void()>& release, const std::function<void()>& remove,
                         const std::function<void()>& commit);

// Under the group's lock (already taken): picks a class for the items of
// kind `itemKind` and gives it to the group; on a pick `commit` posts the
// change and the items pane is re-read. The lock of kind `groupKind` is
// released in every case.
bool SetGroupClassLocked(Tmdm& mdm, TBaseTable itemKind, TBaseTable groupKind, int32_t group, TBaseDataSet& items,
                         const std::function<void()>& commit);

// Asks before the class codes of a group (named `groupName`) are removed; on
// yes removes them, `commit` posts the change and the items pane is re-read.
bool ClearGroupClassAsked(Tmdm& mdm, TBaseTable itemKind, int32_t group, const std::string& groupName,
                          TBaseDataSet& items, const std::function<void()>& commit);

// Puts the given rows of an attendant pane (none: its current row) on the
// clipboard, replacing what it held: materials by "ID_M" and "COUNT_ATT",
// operations also with "ATT_OUT_NORM". False when there is no row.
bool CopyAttendRows(TBaseDataSet& pane, const std::vector<int32_t>& rows, bool operations, TListAttendOblect& clip);

} // namespace stoverk
