/*
 * Carries the commands shared by the windows that edit groups, items and their attendants. The
 * editing commands broadly follow one pattern: check the write right, test or take a lock, ask the
 * user, write through the shared transaction tr2, then commit and refresh. TBaseWindowCore holds
 * the group and item part, and TAttendWindowCore adds the attendant panes and a clipboard. Cards
 * work in a transaction of their own, which is committed before the shared one reads their rows.
 * The free functions at the end fix the order of lock release, commit and refresh for both
 * classes.
 */
#include "stoverk/Un_BaseWindowCommon.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_AttendChoosers.h"
#include "stoverk/Un_AttendLoops.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_Measure.h"
#include "stoverk/Un_SelectGroup.h"
#include "stoverk/Un_WindowSettings.h"

namespace stoverk {

using orv::TFbValue;

namespace {
// Widens the int32_t ids used in the windows to 64 bits, so keys reach Locate, FindRow and
// statement arguments as one type of value.
TFbValue Id(int64_t v) {
  return v;
}
// The format is translated first and the name put in afterwards, so the lookup uses the fixed text
// with its %s and not a text that changes with the name.
bool Ask(const std::string& fmt, const std::string& arg) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(fmt, {arg}), orv::mtConfirmation);
}
bool AskPlain(const char* text) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateStr(text), orv::mtConfirmation);
}
} // namespace

// Matches a substring without regard to case: "bol" finds "M6 Bolt", because BOL is part of M6
// BOLT. The needle is converted once and captured by value, so the filter can outlive the caller's
// string. A field that holds no string, such as NULL, does not match.
TBaseDataSet::TFilter TextFilter(const std::string& text, int32_t fieldIndex) {
  const std::string needle = orv::AnsiUpperCase(text);
  return [needle, fieldIndex](const TBaseDataSet::TRecord& r) {
    const auto* s = std::get_if<std::string>(&r.Values[fieldIndex]);
    return s && orv::AnsiUpperCase(*s).find(needle) != std::string::npos;
  };
}

void ApplyTextFilter(TBaseDataSet& set, const std::vector<const char*>& fields, const std::string& text,
                     int32_t field) {
  // The old filter goes first, so a blank text simply leaves the set unfiltered. Trim serves this
  // test alone; the search itself uses the text with its spaces.
  set.SetFilter(nullptr);
  if (orv::Trim(text).empty()) return;
  // The index is forced into 0 to 2, so -1 picks the first field and 5 the third. The list
  // therefore needs at least three names.
  set.SetFilter(TextFilter(text, set.FieldIndex(fields[std::clamp(field, 0, 2)])));
}

// ---- settings ----

void TAttendWindowSettings::LoadElement(const std::string& fileName, const char* element, const char* columnsName,
                                        std::map<std::string, int32_t>& columns, int32_t* checkByArt) {
  // When the element is missing, n is an empty node and the defaults apply. The sizes use their
  // present values as defaults, so they stay as they were. checkByArt and columns belong to the
  // particular window; a null checkByArt means that it has no such setting.
  orv::TNativeXml doc;
  LoadSettingsTolerant(doc, fileName);
  orv::TXmlNode n = doc.Root().NodeByName(element);
  WindowState = ReadSettingInt(n, "WindowState", 0);
  ViewRecord = ReadSettingInt(n, "View_Record", 0) != 0;
  SortSubGroup = ReadSettingInt(n, "Sort_SubGroup", 0) != 0;
  if (checkByArt) *checkByArt = ReadSettingInt(n, "CheckByArtMat", 2);
  SortColumnIndex = ReadSettingInt(n, "SortColumnIndex", -1);
  SortOrder = ReadSettingInt(n, "SortOrder", 0);
  IDActiveGroup = ReadSettingInt(n, "IDActiveGroup", 0);
  orv::TXmlNode form = n ? n.NodeByName("Form") : orv::TXmlNode();
  FormHeight = ReadSettingInt(form, "FormHeight", FormHeight);
  FormWidth = ReadSettingInt(form, "FormWidth", FormWidth);
  ReadSettingWidths(n, columnsName, columns);
  ReadSettingWidths(n, "AttendMaterial_Columns", AttendMaterialColumns);
  ReadSettingWidths(n, "AttendOperation_Columns", AttendOperationColumns);
  TreeWidth = ReadSettingInt(n ? n.NodeByName("Tree") : orv::TXmlNode(), "Width", TreeWidth);
  AttendWidth = ReadSettingInt(n ? n.NodeByName("Attend") : orv::TXmlNode(), "Width", AttendWidth);
}

void TAttendWindowSettings::SaveElement(const std::string& fileName, const char* element, const char* columnsName,
                                        const std::map<std::string, int32_t>& columns,
                                        const int32_t* checkByArt) const {
  // The existing file is loaded before writing because it holds elements of other windows as well,
  // and saving a fresh document would lose them.
  orv::TNativeXml doc;
  LoadSettingsTolerant(doc, fileName);
  doc.SetXmlFormat(orv::TXmlFormat::xfReadable);
  orv::TXmlNode n = doc.Root().NodeFindOrCreate(element);
  // Empties the element before it is filled again. Without this, the NodeNew calls below would add
  // a second Form, Tree and Attend at each save.
  n.NodesClear();
  WriteSettingInt(n, "WindowState", WindowState);
  WriteSettingInt(n, "View_Record", ViewRecord ? 1 : 0);
  WriteSettingInt(n, "Sort_SubGroup", SortSubGroup ? 1 : 0);
  if (checkByArt) WriteSettingInt(n, "CheckByArtMat", *checkByArt);
  WriteSettingInt(n, "SortColumnIndex", SortColumnIndex);
  WriteSettingInt(n, "SortOrder", SortOrder);
  WriteSettingInt(n, "IDActiveGroup", IDActiveGroup);
  orv::TXmlNode form = n.NodeNew("Form");
  WriteSettingInt(form, "FormHeight", FormHeight);
  WriteSettingInt(form, "FormWidth", FormWidth);
  WriteSettingWidths(n, columnsName, columns);
  WriteSettingWidths(n, "AttendMaterial_Columns", AttendMaterialColumns);
  WriteSettingWidths(n, "AttendOperation_Columns", AttendOperationColumns);
  WriteSettingInt(n.NodeNew("Tree"), "Width", TreeWidth);
  WriteSettingInt(n.NodeNew("Attend"), "Width", AttendWidth);
  doc.SaveToFile(fileName);
}

// ---- the core of a base window ----

TBaseWindowCore::TBaseWindowCore(Tmdm& mdm, TBaseOption& options, Tdm* dm, const TKinds& kinds)
    : FMdm(mdm), FOptions(options), FDm(dm), FKinds(kinds), FCardTr(mdm.db1), FGroups(mdm.tr2), FItems(mdm.tr2) {
  // Both datasets read through tr2, so it has to be running before a window opens them.
  EnsureStarted(mdm.tr2);
  // The right is looked up once, so a change to it takes effect in the next window that is opened.
  FNoAccessWrite = !HasAccessWrite(options, kinds.Right);
}

TBaseWindowCore::~TBaseWindowCore() {
  // Unsubscribing comes first, so that detaching the datasets cannot call back into a
  // half-destroyed window.
  FGroups.Unsubscribe(FGroupSubscription);
  FItems.SetMaster(nullptr, "");
  // Work of a card that was not committed is dropped. Errors are swallowed because an exception
  // that leaves a destructor ends the program.
  try {
    if (FCardTr.Active()) FCardTr.Rollback();
  } catch (...) {
  }
}

// Turns the many notices of the dataset into one call per real change of the focused group.
// Notices about a row's contents are skipped, as are those that leave the focus on the same group.
void TBaseWindowCore::WatchGroupChanges(std::function<void()> changed) {
  FGroupSubscription = FGroups.Subscribe([this, changed = std::move(changed)](TBaseDataSet::TChange change, int32_t) {
    if (change == TBaseDataSet::TChange::Row || FocusedGroup() == FLastGroup) return;
    // Stored before the callback runs, so notices raised inside it for the same group do not start
    // it again.
    FLastGroup = FocusedGroup();
    changed();
  });
  // Takes the present group as the starting point; the callback is not run for it.
  FLastGroup = FocusedGroup();
}

// Returns 0 when no row is focused. The roots are numbered from 1, so 0 cannot be mistaken for one
// of them.
int32_t TBaseWindowCore::FocusedGroup() const {
  return FGroups.RecNo() < 0 ? 0 : static_cast<int32_t>(FGroups.FieldAsInteger(FKinds.GroupKey));
}

int32_t TBaseWindowCore::FocusedItem() const {
  return FItems.RecNo() < 0 ? 0 : static_cast<int32_t>(FItems.FieldAsInteger(FKinds.ItemKey));
}

bool TBaseWindowCore::FilterCommand() {
  if (!Allowed()) return false;
  ApplyFilter();
  return true;
}

void TBaseWindowCore::Refresh(bool items, bool groups) {
  // Groups are refreshed before items, since the items can hang on the focused group as their
  // master.
  if (groups) FGroups.Refresh();
  if (items) FItems.Refresh();
  FRefreshNeeded = false;
  if (OnNotice) OnNotice();
}

// Tells changes of this window from those of others. CommitChange sets FIsMyChange, the next
// notice uses it up without asking for a refresh, and a second notice is then taken as foreign and
// sets FRefreshNeeded.
void TBaseWindowCore::UpdateData() {
  if (!FIsMyChange) FRefreshNeeded = true;
  FIsMyChange = false;
  if (OnNotice) OnNotice();
}

// Moves the group focus to the group of the focused item. True means that the focus really moved;
// an item already in the focused group gives false.
bool TBaseWindowCore::ShowGroup() {
  if (FItems.RecNo() < 0) return false;
  const int64_t group = FItems.FieldAsInteger(FKinds.GroupKey);
  if (group == FocusedGroup()) return false;
  return FGroups.Locate(FKinds.GroupKey, Id(group));
}

// Shows the refusal itself, so a command only has to return false. Calling it twice in one command
// would show the box twice.
bool TBaseWindowCore::Allowed() const {
  if (!FNoAccessWrite) return true;
  orv::TDialogs::ErrBox(orv::TranslateStr("У Вас нет прав на выполнение данной команды.") + "\n" +
                        orv::TranslateStr("Обратитесь к администратору"));
  return false;
}

void TBaseWindowCore::CommitChange() {
  // The notice is posted through tr2 before the commit, so it belongs to the same transaction as
  // the change. The retaining commit keeps that transaction open for the datasets that read
  // through it.
  FIsMyChange = PostChange(FMdm, FKinds.Item, &FMdm.tr2);
  FMdm.tr2.CommitRetaining();
}

// True means busy, with the message already shown, so the caller just leaves. It only tests and
// takes no lock; FBusyPassed is an optional hook that runs when the group is free.
bool TBaseWindowCore::GroupBusy(int32_t group) {
  if (GroupInUse(FMdm, FKinds.Group, group)) {
    ShowLockedMessage();
    return true;
  }
  if (FBusyPassed) FBusyPassed();
  return false;
}

// After true the caller owns the lock and has to see to its ReleaseLock. Loops over several items
// call AcquireLock directly, because there a busy item is skipped.
bool TBaseWindowCore::Lock(TBaseTable kind, int32_t id, int32_t owner) {
  if (AcquireLock(FMdm, kind, id, owner)) return true;
  ShowLockedMessage();
  return false;
}

// Has to run after the changes are written to tr2 and before CommitChange. On a loop the rollback
// takes back everything in tr2 that is not yet committed, not just the last row.
bool TBaseWindowCore::LoopCheckOrRollback() {
  std::string path;
  if (!CheckAttendantLoops(FMdm, path, &FMdm.tr2)) return true;
  RollbackRetaining(FMdm.tr2);
  ShowAttendantLoopMessage();
  return false;
}

// Turns row numbers into keys, which still hold after rows are deleted or reordered. Rows out of
// range are dropped: with 5 records a selection of 2 and 9 gives one id. If nothing remains, the
// focused item is used, and the result is empty only when there is none.
std::vector<int64_t> TBaseWindowCore::SelectedIds() const {
  std::vector<int64_t> ids;
  for (int32_t row : FSelection)
    if (row >= 0 && row < FItems.RecordCount()) ids.push_back(FItems.AsInteger(row, FKinds.ItemKey));
  if (ids.empty() && FItems.RecNo() >= 0) ids.push_back(FItems.FieldAsInteger(FKinds.ItemKey));
  return ids;
}

// ---- group commands ----

bool TBaseWindowCore::EditGroupName(const char* caption) {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (!Lock(FKinds.Group, group)) return false;
  // The lock is held while the input box is open, so another user cannot take the group meanwhile.
  // RunLocked frees it after a cancel too.
  return RunLocked(
      [&] {
        std::string name = FGroups.FieldAsString("NAME_GROUP");
        if (!ShowInputBox(caption, "Введите наименование", name)) return false;
        FGroups.SetValue(FGroups.RecNo(), "NAME_GROUP", name);
        FGroups.ApplyUpdates();
        CommitChange();
        return true;
      },
      [&] { ReleaseLock(FMdm, FKinds.Group, group); });
}

bool TBaseWindowCore::DeleteGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  // Roots are refused before the busy test and the question, so the user is not asked about
  // something that cannot be done.
  if (IsRoot(group)) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Удаление данного элемента запрещено"));
    return false;
  }
  if (GroupBusy(group)) return false;
  if (!Ask("Удалить группу \"%s\" и все ее содержимое?", FGroups.FieldAsString("NAME_GROUP"))) return false;
  FGroups.Delete(FGroups.RecNo());
  FGroups.ApplyUpdates();
  CommitChange();
  FGroups.Refresh();
  return true;
}

bool TBaseWindowCore::SetGroupClass() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  // The order matters: a busy group ends the command before a lock is taken. From here on
  // SetGroupClassLocked is responsible for the release.
  if (GroupBusy(group) || !Lock(FKinds.Group, group)) return false;
  return SetGroupClassLocked(FMdm, FKinds.Item, FKinds.Group, group, FItems, [this] { CommitChange(); });
}

bool TBaseWindowCore::ClearGroupClass() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (GroupBusy(group)) return false;
  return ClearGroupClassAsked(FMdm, FKinds.Item, group, FGroups.FieldAsString("NAME_GROUP"), FItems,
                              [this] { CommitChange(); });
}

bool TBaseWindowCore::DeleteAllArticles() {
  if (!Allowed()) return false;
  // The roots have the ids 1 to Roots, and all of them must be free before the first one is
  // touched. With two roots, a busy second one stops the command while the first is still
  // unchanged.
  for (int32_t root = 1; root <= FKinds.Roots; ++root)
    if (GroupInUse(FMdm, FKinds.Group, root)) {
      ShowLockedMessage();
      return false;
    }
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr("Удалить все артикулы") + "?", orv::mtConfirmation)) return false;
  for (int32_t root = 1; root <= FKinds.Roots; ++root)
    ClearGroupArticles(FMdm, FKinds.Item, root);
  // One commit covers all roots, so other connections see the articles cleared together.
  CommitChange();
  FItems.Refresh();
  return true;
}

bool TBaseWindowCore::ShowClasses() {
  if (!Allowed()) return false;
  if (!TFrmClasses::ShowForm(FMdm, FKinds.Item)) return false;
  FItems.Refresh();
  return true;
}

// ---- item commands ----

bool TBaseWindowCore::DeleteItems(const char* askOne, const char* askAll, const char* busyFmt) {
  if (!Allowed() || FItems.IsEmpty()) return false;
  const auto ids = SelectedIds();
  if (ids.size() <= 1) {
    const int32_t id = FocusedItem();
    // The lock covers the time the question is open. It is given back after either answer, so a
    // "no" leaves nothing locked.
    if (!Lock(FKinds.Item, id, static_cast<int32_t>(FItems.FieldAsInteger(FKinds.GroupKey)))) return false;
    const bool yes = Ask(askOne, FItems.FieldAsString(FKinds.ItemName));
    ReleaseLock(FMdm, FKinds.Item, id);
    if (!yes) return false;
    FItems.Delete(FItems.RecNo());
    FItems.ApplyUpdates();
    CommitChange();
    return true;
  }
  if (!AskPlain(askAll)) return false;
  int32_t deleted = 0;
  // Goes through the selection from its end. Rows are found by key at each step, because the
  // deletions before have shifted the row numbers; an item that is no longer in the set is passed
  // over.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (!FItems.Locate(FKinds.ItemKey, Id(*it))) continue;
    const int32_t id = static_cast<int32_t>(*it);
    // A busy item is named in a message and skipped; the remaining ones are still deleted.
    if (!AcquireLock(FMdm, FKinds.Item, id, static_cast<int32_t>(FItems.FieldAsInteger(FKinds.GroupKey)))) {
      orv::TDialogs::MsgBox(orv::TranslateFmt(busyFmt, {FItems.FieldAsString(FKinds.ItemName)}));
      continue;
    }
    ReleaseLock(FMdm, FKinds.Item, id);
    FItems.Delete(FItems.RecNo());
    FItems.ApplyUpdates();
    ++deleted;
  }
  // The selection holds row numbers, and these point to other items once rows are gone.
  FSelection.clear();
  if (deleted > 0) CommitChange();
  return deleted > 0;
}

bool TBaseWindowCore::AddInCard(const char* savePoint, const std::function<bool(int32_t& id)>& card,
                                const std::function<void(int32_t row)>& write,
                                const std::function<void(int32_t id)>& copied,
                                const std::function<void(int32_t id)>& done) {
  // Adds an item through a card that works in FCardTr. The savepoint lets a cancelled card be
  // undone while the transaction stays open for the next one. The write right is not checked here,
  // so the caller has to do it.
  EnsureStarted(FCardTr);
  FCardTr.SetSavePoint(savePoint);
  try {
    int32_t id = 0;
    if (!card(id)) {
      FCardTr.RollbackToSavePoint(savePoint);
      return false;
    }
    // Must come before the refresh: tr2 cannot see a row that another transaction has not
    // committed.
    FCardTr.CommitRetaining();
    FItems.Refresh();
    // The new item can be absent from the present view, for example under a filter. Then the row
    // is -1 and write is skipped, while copied, the commit and done still run.
    const int32_t row = FItems.FindRow(FKinds.ItemKey, Id(id));
    if (row >= 0) {
      FItems.SetRecNo(row);
      write(row);
    }
    if (copied) copied(id);
    CommitChange();
    FItems.Refresh();
    // Runs after the last refresh, so it finds the dataset in its final state, for instance to set
    // the focus.
    if (done) done(id);
    return true;
  } catch (...) {
    if (FCardTr.Active()) FCardTr.RollbackToSavePoint(savePoint);
    throw;
  }
}

bool TBaseWindowCore::EditInCard(const char* savePoint, const std::function<void(int32_t row)>& read,
                                 const std::function<bool()>& card, const std::function<void(int32_t row)>& write,
                                 bool focusedCounts) {
  if (!Allowed() || FItems.RecNo() < 0) return false;
  const int32_t id = FocusedItem();
  const int32_t owner = static_cast<int32_t>(FItems.FieldAsInteger(FKinds.GroupKey));
  if (!Lock(FKinds.Item, id, owner)) return false;
  return RunLocked(
      [&] {
        // The item can be on view without its own group being focused. Moving the group focus may
        // change the items shown, so the item is located again before its row is read.
        if (owner != FocusedGroup()) {
          FGroups.Locate(FKinds.GroupKey, Id(owner));
          FItems.Locate(FKinds.ItemKey, Id(id));
        }
        read(FItems.RecNo());
        EnsureStarted(FCardTr);
        FCardTr.SetSavePoint(savePoint);
        if (!card()) {
          FCardTr.RollbackToSavePoint(savePoint);
          return false;
        }
        FCardTr.CommitRetaining();
        FItems.Refresh();
        // After the refresh the item may have left the view. With focusedCounts set, a failed
        // Locate is still accepted if the focus rests on this very item; otherwise write is not
        // called for a row that may be another item's.
        if (!FItems.Locate(FKinds.ItemKey, Id(id)) && !(focusedCounts && FocusedItem() == id)) return false;
        write(FItems.RecNo());
        CommitChange();
        FItems.Refresh();
        return true;
      },
      [&] { ReleaseLock(FMdm, FKinds.Item, id); });
}

// ---- the core of a window with attendants ----

TAttendWindowCore::TAttendWindowCore(Tmdm& mdm, TBaseOption& options, Tdm* dm, const TKinds& kinds,
                                     const TAttendPanes& panes)
    : TBaseWindowCore(mdm, options, dm, kinds), FAttMatGroup(mdm.tr2), FAttMatItem(mdm.tr2), FAttOprGroup(mdm.tr2),
      FAttOprItem(mdm.tr2) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      FPanes[i][j] = panes[i][j];
}

TAttendWindowCore::~TAttendWindowCore() {
  // This body runs before the base destructor, while FGroups and FItems still exist, so the
  // attendant sets are detached from masters that are alive.
  for (TBaseDataSet* s : {&FAttMatGroup, &FAttMatItem, &FAttOprGroup, &FAttOprItem})
    s->SetMaster(nullptr, "");
  FClipboard.Clear();
}

// Switches the attendant panes between the focused group and the focused item. One pair of
// datasets is closed before the other is opened, so the two pairs are not open side by side.
void TAttendWindowCore::SetActiveGroup(bool group) {
  FActiveGroup = group;
  TBaseDataSet* on[2] = {group ? &FAttMatGroup : &FAttMatItem, group ? &FAttOprGroup : &FAttOprItem};
  TBaseDataSet* off[2] = {group ? &FAttMatItem : &FAttMatGroup, group ? &FAttOprItem : &FAttOprGroup};
  for (TBaseDataSet* s : off)
    if (s->Active()) s->Close();
  for (TBaseDataSet* s : on)
    s->Open();
  if (group) GroupChanged();
}

void TAttendWindowCore::ReopenAttendants() {
  AttendMaterials().Refresh();
  AttendOperations().Refresh();
}

TAttendWindowCore::TOwner TAttendWindowCore::CurrentOwner() const {
  // For a group the lock owner is 0; for an item it is the group the item lies in.
  if (FActiveGroup) return {FKinds.Group, FocusedGroup(), 0, FGroups.FieldAsString("NAME_GROUP")};
  return {FKinds.Item, FocusedItem(), static_cast<int32_t>(FItems.FieldAsInteger(FKinds.GroupKey)),
          FItems.FieldAsString(FKinds.ItemName)};
}

bool TAttendWindowCore::AddAttend(bool operations) {
  if (!Allowed()) return false;
  const TOwner o = CurrentOwner();
  // An id of 0 means that nothing is focused, and a root group takes no attendants.
  if (o.Id <= 0 || (FActiveGroup && IsRoot(o.Id))) return false;
  if (!Lock(o.Kind, o.Id, o.LockOwner)) return false;
  return RunAttendEditor(
      [&] {
        return operations ? TFrmAttOpr::ShowForm(FMdm, FOptions, o.Kind, o.Id, o.Name)
                          : TFrmAttMat::ShowForm(FMdm, FOptions, o.Kind, o.Id, o.Name);
      },
      operations ? AttendOperations() : AttendMaterials(), [this] { CommitChange(); },
      [&] { ReleaseLock(FMdm, o.Kind, o.Id); });
}

bool TAttendWindowCore::AddAttendMaterials() {
  return AddAttend(false);
}

bool TAttendWindowCore::AddAttendOperations() {
  return AddAttend(true);
}

bool TAttendWindowCore::DeleteAttend(bool operations) {
  TBaseDataSet& pane = operations ? AttendOperations() : AttendMaterials();
  if (!Allowed() || pane.RecNo() < 0) return false;
  const TOwner o = CurrentOwner();
  if (!Lock(o.Kind, o.Id, o.LockOwner)) return false;
  const TAttendPane& p = Pane(operations);
  const std::string owner = FActiveGroup ? FKinds.GroupKey : FKinds.ItemKey;
  // The lock release is handed over as a callback, and ConfirmAttendDelete runs it as soon as the
  // question is answered.
  return ConfirmAttendDelete(
      operations ? "Удалить операцию \"%s\"?" : "Удалить сопутствующий материал \"%s\"?",
      pane.FieldAsString(operations ? "NAME_OPER" : "NAME_MAT"), pane, [&] { ReleaseLock(FMdm, o.Kind, o.Id); },
      [&] {
        const TFbValue att = pane.FieldValue(operations ? "ID_O" : "ID_M");
        // Table and column names are joined into the text because SQL cannot take them as
        // parameters; they come from the window's own descriptions. The two ids are bound as
        // values.
        FMdm.tr2.ExecuteImmediate(std::string("DELETE FROM ") + p.Table + " WHERE " + owner + " = ? AND " + p.Column +
                                      " = ?",
                                  {Id(o.Id), att});
      },
      [this] { CommitChange(); });
}

bool TAttendWindowCore::DeleteAttendMaterial() {
  return DeleteAttend(false);
}

bool TAttendWindowCore::DeleteAttendOperation() {
  return DeleteAttend(true);
}

bool TAttendWindowCore::CopyAttendMaterials(const std::vector<int32_t>& rows) {
  if (!Allowed()) return false;
  return CopyAttendRows(AttendMaterials(), rows, false, FClipboard);
}

bool TAttendWindowCore::CopyAttendOperations(const std::vector<int32_t>& rows) {
  if (!Allowed()) return false;
  return CopyAttendRows(AttendOperations(), rows, true, FClipboard);
}

bool TAttendWindowCore::EditAttendCount(bool operations) {
  if (!Allowed()) return false;
  TBaseDataSet& pane = operations ? AttendOperations() : AttendMaterials();
  if (pane.RecNo() < 0) return false;
  const TOwner o = CurrentOwner();
  if (!Lock(o.Kind, o.Id, FActiveGroup ? 0 : o.Id)) return false;
  return RunLocked(
      [&] {
        // The value starts as a double and is asked for as tvDouble; the two must agree, since
        // std::get<double> below throws for another type.
        TInputValue v = pane.AsDouble(pane.RecNo(), "COUNT_ATT");
        if (!ShowInputBox("Количество", "Введите значение", TTypeVariant::tvDouble, v)) return false;
        const TAttendPane& p = Pane(operations);
        const std::string owner = FActiveGroup ? FKinds.GroupKey : FKinds.ItemKey;
        FMdm.tr2.ExecuteImmediate(std::string("UPDATE ") + p.Table + " SET COUNT_ATT = ? WHERE " + owner + " = ? AND " +
                                      p.Column + " = ?",
                                  {std::get<double>(v), Id(o.Id), pane.FieldValue(operations ? "ID_O" : "ID_M")});
        CommitChange();
        pane.Refresh();
        return true;
      },
      [&] { ReleaseLock(FMdm, o.Kind, o.Id); });
}

// Works on the operations pane alone, because ATT_OUT_NORM belongs to attached operations. The
// form changes norm in place, and a cancel leaves the row as it was.
bool TAttendWindowCore::EditAttendNorm() {
  if (!Allowed()) return false;
  TBaseDataSet& pane = AttendOperations();
  if (pane.RecNo() < 0) return false;
  const TOwner o = CurrentOwner();
  if (!Lock(o.Kind, o.Id, FActiveGroup ? 0 : o.Id)) return false;
  return RunLocked(
      [&] {
        double norm = pane.AsDouble(pane.RecNo(), "ATT_OUT_NORM");
        if (!TFrmNormOut::ShowForm(norm, o.Name, pane.FieldAsString("NAME_OPER"))) return false;
        const TAttendPane& p = Pane(true);
        const std::string owner = FActiveGroup ? FKinds.GroupKey : FKinds.ItemKey;
        FMdm.tr2.ExecuteImmediate(std::string("UPDATE ") + p.Table + " SET ATT_OUT_NORM = ? WHERE " + owner +
                                      " = ? AND " + p.Column + " = ?",
                                  {norm, Id(o.Id), pane.FieldValue("ID_O")});
        CommitChange();
        pane.Refresh();
        return true;
      },
      [&] { ReleaseLock(FMdm, o.Kind, o.Id); });
}

bool TAttendWindowCore::DeleteAllAttendants() {
  if (!Allowed()) return false;
  // The clearing covers the whole item kind and not one group, so every root has to be free first.
  for (int32_t root = 1; root <= FKinds.Roots; ++root)
    if (GroupInUse(FMdm, FKinds.Group, root)) {
      ShowLockedMessage();
      return false;
    }
  if (!AskPlain("Удалить все сопутствия?")) return false;
  ClearAttendants(FMdm, FKinds.Item);
  CommitChange();
  ReopenAttendants();
  return true;
}

bool TAttendWindowCore::ShowMeasures() {
  if (!Allowed()) return false;
  if (!TFrmMeasure::ShowForm(FMdm)) return false;
  FItems.Refresh();
  return true;
}

bool TAttendWindowCore::MoveItemsChecked(const char* ask) {
  if (!Allowed() || FItems.IsEmpty()) return false;
  const auto ids = SelectedIds();
  int32_t target = 0;
  // The ids were collected before this dialog, so the selection is fixed while the user picks a
  // group. A root is not accepted as the target.
  if (!SelectGroup(FMdm, FKinds.Group, target, &FMdm.tr2) || IsRoot(target)) return false;
  if (!AskPlain(ask)) return false;
  bool moved = false;
  try {
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      const int32_t id = static_cast<int32_t>(*it);
      // Items that are gone or locked by someone else are left where they are, without a message.
      if (!FItems.Locate(FKinds.ItemKey, Id(id)) || !AcquireLock(FMdm, FKinds.Item, id, id)) continue;
      FItems.SetValue(FItems.RecNo(), FKinds.GroupKey, Id(target));
      ReleaseLock(FMdm, FKinds.Item, id);
    }
    // The new group ids are sent in one go after the loop. The loop check reads them through tr2,
    // so it has to follow this line; if it finds a loop, the rollback undoes all moves and the
    // refresh below shows the old groups again.
    FItems.ApplyUpdates();
    if (LoopCheckOrRollback()) {
      CommitChange();
      moved = true;
    }
  } catch (...) {
    FSelection.clear();
    // Drops changes that were set but not yet applied, so a later ApplyUpdates does not send them.
    FItems.CancelUpdates();
    throw;
  }
  FSelection.clear();
  FItems.Refresh();
  return moved;
}

void TAttendWindowCore::SortItems(TAttendWindowSettings& settings, const std::vector<std::string>& fields,
                                  int32_t column, int32_t order) {
  settings.SortColumnIndex = column;
  settings.SortOrder = column < 0 ? 0 : order;
  const int32_t c = settings.SortColumnIndex;
  // A column outside the list or an order of 0 means unsorted, and the settings are brought to -1
  // and 0 to say so. With five fields, column 3 and order 2 sort by fields[3] with the flag set,
  // while column 7 clears the sort.
  if (c >= 0 && c < static_cast<int32_t>(fields.size()) && settings.SortOrder != 0) {
    FItems.SetSort(fields[c], settings.SortOrder == 2);
  } else {
    settings.SortColumnIndex = -1;
    settings.SortOrder = 0;
    FItems.SetSort("");
  }
}

bool TAttendWindowCore::PasteToGroupChecked(const std::function<void(int32_t group)>& paste) {
  if (!Allowed() || FGroups.RecNo() < 0 || FClipboard.Count() == 0) return false;
  const int32_t group = FocusedGroup();
  // A refused lock stops the paste: nothing is written.
  if (GroupBusy(group) || !Lock(FKinds.Group, group)) return false;
  bool pasted = false;
  // Commits whatever the outcome. That is sound because by then a failed or refused paste has been
  // rolled back, and tr2 holds either the checked paste or nothing of it.
  auto cleanup = [&]() {
    ReleaseLock(FMdm, FKinds.Group, group);
    CommitChange();
    FAttMatGroup.Refresh();
    FAttOprGroup.Refresh();
  };
  try {
    paste(group);
    pasted = LoopCheckOrRollback();
  } catch (...) {
    // The rollback has to precede cleanup, whose CommitChange would otherwise make half a paste
    // permanent.
    RollbackRetaining(FMdm.tr2);
    cleanup();
    throw;
  }
  cleanup();
  return pasted;
}

bool TAttendWindowCore::PasteToItemsChecked(const std::function<void(int32_t id)>& paste) {
  if (!Allowed() || FItems.IsEmpty() || FClipboard.Count() == 0) return false;
  const auto ids = SelectedIds();
  bool pasted = false;
  try {
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      const int32_t id = static_cast<int32_t>(*it);
      if (!AcquireLock(FMdm, FKinds.Item, id, id)) continue;
      // The inner try frees the lock of the current item; the outer one then takes back what was
      // pasted into the earlier items.
      try {
        paste(id);
      } catch (...) {
        ReleaseLock(FMdm, FKinds.Item, id);
        throw;
      }
      ReleaseLock(FMdm, FKinds.Item, id);
    }
    // One check for all items makes the paste all or nothing: if the third of three items closes a
    // loop, the pastes into the first two are undone as well.
    if (LoopCheckOrRollback()) {
      CommitChange();
      pasted = true;
    }
  } catch (...) {
    RollbackRetaining(FMdm.tr2);
    ReopenAttendants();
    throw;
  }
  ReopenAttendants();
  return pasted;
}

// Expects the lock to be held already and runs release exactly once, whether body returns or
// throws. The normal release stands outside the try, so an error in it does not lead to a second
// call.
bool RunLocked(const std::function<bool()>& body, const std::function<void()>& release) {
  bool changed = false;
  try {
    changed = body();
  } catch (...) {
    release();
    throw;
  }
  release();
  return changed;
}

bool RunAttendEditor(const std::function<bool()>& edit, TBaseDataSet& pane, const std::function<void()>& commit,
                     const std::function<void()>& release) {
  bool ok = false;
  try {
    ok = edit();
  } catch (...) {
    release();
    throw;
  }
  // A cancelled editor leads to neither refresh nor commit. After an accepted one the lock is
  // given up last, when the change is already committed.
  if (ok) {
    pane.Refresh();
    commit();
  }
  release();
  return ok;
}

bool ConfirmAttendDelete(const std::string& question, const std::string& name, TBaseDataSet& pane,
                         const std::function<void()>& release, const std::function<void()>& remove,
                         const std::function<void()>& commit) {
  const bool yes = orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(question, {name}), orv::mtConfirmation);
  // Stands before the test of the answer, so both answers free the lock. The refresh comes after
  // the commit, because remove has deleted the row in the base and not in the pane.
  release();
  if (!yes) return false;
  remove();
  commit();
  pane.Refresh();
  return true;
}

bool SetGroupClassLocked(Tmdm& mdm, TBaseTable itemKind, TBaseTable groupKind, int32_t group, TBaseDataSet& items,
                         const std::function<void()>& commit) {
  bool changed = false;
  try {
    int32_t idClass = 0;
    std::string abbv;
    // Leaving the class form without a choice gives false; then nothing is written, and only the
    // lock taken by the caller is released.
    if (TFrmClasses::GetABBV(mdm, itemKind, idClass, abbv)) {
      AddGroupClass(mdm, itemKind, group, idClass);
      commit();
      items.Refresh();
      changed = true;
    }
  } catch (...) {
    ReleaseLock(mdm, groupKind, group);
    throw;
  }
  ReleaseLock(mdm, groupKind, group);
  return changed;
}

bool ClearGroupClassAsked(Tmdm& mdm, TBaseTable itemKind, int32_t group, const std::string& groupName,
                          TBaseDataSet& items, const std::function<void()>& commit) {
  // A "no" returns before anything is written, so there is nothing to roll back.
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить код класса у группы \"%s\"?", {groupName}),
                                  orv::mtConfirmation))
    return false;
  ClearGroupClasses(mdm, itemKind, group);
  commit();
  items.Refresh();
  return true;
}

bool CopyAttendRows(TBaseDataSet& pane, const std::vector<int32_t>& rows, bool operations, TListAttendOblect& clip) {
  std::vector<int32_t> list = rows;
  // Without marked rows the focused one is copied. If there is none either, the function leaves
  // before Clear, and the clipboard keeps its former contents.
  if (list.empty() && pane.RecNo() >= 0) list.push_back(pane.RecNo());
  if (list.empty()) return false;
  clip.Clear();
  for (int32_t row : list) {
    // One copy holds a single kind of attendant, as the clipboard was just emptied. Operations
    // carry their output norm along with the count, and materials the count alone.
    if (operations)
      clip.AddOpr(static_cast<int32_t>(pane.AsInteger(row, "ID_O")), pane.AsDouble(row, "COUNT_ATT"),
                  pane.AsDouble(row, "ATT_OUT_NORM"));
    else
      clip.AddMat(static_cast<int32_t>(pane.AsInteger(row, "ID_M")), pane.AsDouble(row, "COUNT_ATT"));
  }
  return true;
}

} // namespace stoverk
