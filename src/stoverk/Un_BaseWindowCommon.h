// The command steps the materials, operations and costs base windows share:
// the attendant editor run under the owner's lock, the confirmed deletion of
// an attendant, the class code of a group and the copy of attendant rows to
// the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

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
