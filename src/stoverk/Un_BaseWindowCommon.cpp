#include "stoverk/Un_BaseWindowCommon.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_Classes.h"

namespace stoverk {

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
  if (list.empty() && pane.RecNo() >= 0) list.push_back(pane.RecNo());
  if (list.empty()) return false;
  clip.Clear();
  for (int32_t row : list) {
    if (operations)
      clip.AddOpr(static_cast<int32_t>(pane.AsInteger(row, "ID_O")), pane.AsDouble(row, "COUNT_ATT"),
                  pane.AsDouble(row, "ATT_OUT_NORM"));
    else
      clip.AddMat(static_cast<int32_t>(pane.AsInteger(row, "ID_M")), pane.AsDouble(row, "COUNT_ATT"));
  }
  return true;
}

} // namespace stoverk
