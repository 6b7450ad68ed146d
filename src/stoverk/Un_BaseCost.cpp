#include "stoverk/Un_BaseCost.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_BaseWindowCommon.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_SelectGroup.h"
#include "stoverk/Un_WindowSettings.h"

namespace stoverk {

using orv::TFbValue;

namespace {
TFbValue Id(int64_t v) {
  return v;
}
bool Ask(const std::string& fmt, const std::string& arg) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt(fmt, {arg}), orv::mtConfirmation);
}
bool AskPlain(const std::string& text) {
  return orv::TDialogs::MsgDlgYesNo(text, orv::mtConfirmation);
}
constexpr const char* CostColumns = "C.ID_C, C.ID_GRC, C.NAME_COST, C.ARTICLE, C.FUNC_CALC, "
                                    "(SELECT RES FROM PR_TABLE_LINK_CLASS(3, C.ID_C)) AS COST_CLASS";
} // namespace

// ---- settings ----

void TBaseCostSettings::Load(const std::string& fileName) {
  orv::TNativeXml doc;
  LoadSettingsTolerant(doc, fileName);
  orv::TXmlNode n = doc.Root().NodeByName("Table_Costs");
  WindowState = ReadSettingInt(n, "WindowState", 0);
  ViewRecord = ReadSettingInt(n, "View_Record", 0) != 0;
  IDActiveGroup = ReadSettingInt(n, "IDActiveGroup", 0);
  orv::TXmlNode form = n ? n.NodeByName("Form") : orv::TXmlNode();
  FormHeight = ReadSettingInt(form, "FormHeight", FormHeight);
  FormWidth = ReadSettingInt(form, "FormWidth", FormWidth);
  ReadSettingWidths(n, "Cost_Columns", CostColumns);
  TreeWidth = ReadSettingInt(n ? n.NodeByName("Tree") : orv::TXmlNode(), "Width", TreeWidth);
}

void TBaseCostSettings::Save(const std::string& fileName) const {
  orv::TNativeXml doc;
  LoadSettingsTolerant(doc, fileName);
  doc.SetXmlFormat(orv::TXmlFormat::xfReadable);
  orv::TXmlNode n = doc.Root().NodeFindOrCreate("Table_Costs");
  n.NodesClear();
  WriteSettingInt(n, "WindowState", WindowState);
  WriteSettingInt(n, "View_Record", ViewRecord ? 1 : 0);
  WriteSettingInt(n, "IDActiveGroup", IDActiveGroup);
  orv::TXmlNode form = n.NodeNew("Form");
  WriteSettingInt(form, "FormHeight", FormHeight);
  WriteSettingInt(form, "FormWidth", FormWidth);
  WriteSettingWidths(n, "Cost_Columns", CostColumns);
  WriteSettingInt(n.NodeNew("Tree"), "Width", TreeWidth);
  doc.SaveToFile(fileName);
}

// ---- the window ----

TFrmBaseCost::TFrmBaseCost(Tmdm& mdm, TBaseOption& options, Tdm* dm)
    : FMdm(mdm), FOptions(options), FDm(dm), FCardTr(mdm.db1), FGroups(mdm.tr2), FCosts(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FNoAccessWrite = !HasAccessWrite(options, 3);
  FGroups.SetSelectSql("SELECT ID_GRC, NAME_GROUP, ENTRY FROM GROUP_COSTS ORDER BY ID_GRC");
  FGroups.SetUpdateTable("GROUP_COSTS", "ID_GRC", "ID_GRC", "GEN_GROUP_COSTS_ID");
  FGroups.SetUpdateFields({{"NAME_GROUP", "NAME_GROUP"}, {"ENTRY", "ENTRY"}});
  FCosts.SetUpdateTable("COSTS", "ID_C", "ID_C", "GEN_COSTS_ID");
  FCosts.SetUpdateFields(
      {{"ID_GRC", "ID_GRC"}, {"NAME_COST", "NAME_COST"}, {"ARTICLE", "ARTICLE"}, {"FUNC_CALC", "FUNC_CALC"}});
  FCosts.AddCalcField("BOL_FUNC", [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return int64_t(orv::Trim(ValueAsString(r.Values[s.FieldIndex("FUNC_CALC")])).empty() ? 0 : 1);
  });
  FCosts.SetMaster(&FGroups, "ID_GRC");
  BuildCostsQuery();
  FGroups.Open();
  FCosts.Open();
  FGroupSubscription = FGroups.Subscribe([this](TBaseDataSet::TChange change, int32_t) {
    if (change == TBaseDataSet::TChange::Row || FocusedGroup() == FLastGroup) return;
    FLastGroup = FocusedGroup();
    FFilterText.clear();
    FCosts.SetFilter(nullptr);
    FSelection.clear();
  });
  FLastGroup = FocusedGroup();
  if (FDm) FDm->SetOnUpdateCosts([this]() { UpdateData(); });
}

TFrmBaseCost::~TFrmBaseCost() {
  if (FDm) FDm->SetOnUpdateCosts(nullptr);
  FGroups.Unsubscribe(FGroupSubscription);
  FCosts.SetMaster(nullptr, "");
  try {
    if (FCardTr.Active()) FCardTr.Rollback();
  } catch (...) {
  }
}

int32_t TFrmBaseCost::FocusedGroup() const {
  return FGroups.RecNo() < 0 ? 0 : static_cast<int32_t>(FGroups.FieldAsInteger("ID_GRC"));
}

void TFrmBaseCost::LoadSettings() {
  FSettings.Load(FOptions.DirectorySetting() + BaseSettingsFileName);
  BuildCostsQuery();
  FCosts.Refresh();
  if (FSettings.IDActiveGroup > 0) FGroups.Locate("ID_GRC", Id(FSettings.IDActiveGroup));
}

void TFrmBaseCost::SaveSettings() {
  FSettings.IDActiveGroup = FocusedGroup();
  FSettings.Save(FOptions.DirectorySetting() + BaseSettingsFileName);
}

void TFrmBaseCost::BuildCostsQuery() {
  if (FSettings.ViewRecord)
    FCosts.SetSelectSql(std::string("SELECT ") + CostColumns +
                        " FROM PR_GROUP_COSTS_SUB_GROUP(?) P JOIN COSTS C ON C.ID_GRC = P.ID_SUB");
  else
    FCosts.SetSelectSql(std::string("SELECT ") + CostColumns + " FROM COSTS C WHERE C.ID_GRC = ? ORDER BY C.NAME_COST");
}

void TFrmBaseCost::SetViewRecord(bool subgroups) {
  FSettings.ViewRecord = subgroups;
  BuildCostsQuery();
  FCosts.Refresh();
}

void TFrmBaseCost::ApplyFilter() {
  FCosts.SetFilter(nullptr);
  if (orv::Trim(FFilterText).empty()) return;
  const std::string needle = orv::AnsiUpperCase(FFilterText);
  static const char* fields[] = {"ARTICLE", "NAME_COST", "COST_CLASS"};
  const int32_t fi = FCosts.FieldIndex(fields[std::clamp(FFilterField, 0, 2)]);
  FCosts.SetFilter([needle, fi](const TBaseDataSet::TRecord& r) {
    const auto* s = std::get_if<std::string>(&r.Values[fi]);
    return s && orv::AnsiUpperCase(*s).find(needle) != std::string::npos;
  });
}

bool TFrmBaseCost::FilterCommand() {
  if (!Allowed()) return false;
  ApplyFilter();
  return true;
}

void TFrmBaseCost::Refresh(bool costs, bool groups) {
  if (groups) FGroups.Refresh();
  if (costs) FCosts.Refresh();
  FRefreshNeeded = false;
  if (OnNotice) OnNotice();
}

void TFrmBaseCost::UpdateData() {
  if (!FIsMyChange) FRefreshNeeded = true;
  FIsMyChange = false;
  if (OnNotice) OnNotice();
}

bool TFrmBaseCost::Allowed() const {
  if (!FNoAccessWrite) return true;
  orv::TDialogs::ErrBox(orv::TranslateStr("У Вас нет прав на выполнение данной команды.") + "\n" +
                        orv::TranslateStr("Обратитесь к администратору"));
  return false;
}

void TFrmBaseCost::CommitChange() {
  FIsMyChange = PostChange(FMdm, TBaseTable::btCosts, &FMdm.tr2);
  FMdm.tr2.CommitRetaining();
}

bool TFrmBaseCost::GroupBusy(int32_t group) {
  if (!GroupInUse(FMdm, TBaseTable::btGroupCosts, group)) return false;
  ShowLockedMessage();
  return true;
}

std::vector<int64_t> TFrmBaseCost::SelectedIds() const {
  std::vector<int64_t> ids;
  for (int32_t row : FSelection)
    if (row >= 0 && row < FCosts.RecordCount()) ids.push_back(FCosts.AsInteger(row, "ID_C"));
  if (ids.empty() && FCosts.RecNo() >= 0) ids.push_back(FCosts.FieldAsInteger("ID_C"));
  return ids;
}

// ---- group commands ----

bool TFrmBaseCost::AddGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  std::string name;
  if (!ShowInputBox("Группа статей", "Введите наименование", name)) return false;
  const int32_t parent = FocusedGroup();
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "ENTRY", Id(parent));
  FGroups.ApplyUpdates();
  CommitChange();
  return true;
}

bool TFrmBaseCost::EditGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (!AcquireLock(FMdm, TBaseTable::btGroupCosts, group)) {
    ShowLockedMessage();
    return false;
  }
  bool changed = false;
  try {
    std::string name = FGroups.FieldAsString("NAME_GROUP");
    if (ShowInputBox("Группа статей", "Введите наименование", name)) {
      FGroups.SetValue(FGroups.RecNo(), "NAME_GROUP", name);
      FGroups.ApplyUpdates();
      CommitChange();
      changed = true;
    }
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btGroupCosts, group);
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupCosts, group);
  return changed;
}

bool TFrmBaseCost::DeleteGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (group == 1) {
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

bool TFrmBaseCost::MoveGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (group == 1) return false;
  int32_t target = 0;
  if (!SelectGroup(FMdm, TBaseTable::btGroupCosts, target)) return false;
  if (target == group || GroupInsideGroup(FMdm, TBaseTable::btGroupCosts, group, target)) return false;
  if (!AskPlain(orv::TranslateStr("Переместить выбранную группу?"))) return false;
  if (!AcquireLock(FMdm, TBaseTable::btGroupCosts, group)) return false;
  try {
    FGroups.Locate("ID_GRC", Id(group));
    FGroups.SetValue(FGroups.RecNo(), "ENTRY", Id(target));
    FGroups.ApplyUpdates();
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btGroupCosts, group);
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btGroupCosts, group);
  CommitChange();
  FGroups.Refresh();
  return true;
}

bool TFrmBaseCost::SetGroupClass() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (GroupBusy(group)) return false;
  if (!AcquireLock(FMdm, TBaseTable::btGroupCosts, group)) {
    ShowLockedMessage();
    return false;
  }
  return SetGroupClassLocked(FMdm, TBaseTable::btCosts, TBaseTable::btGroupCosts, group, FCosts,
                             [this] { CommitChange(); });
}

bool TFrmBaseCost::ClearGroupClass() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  if (GroupBusy(group)) return false;
  return ClearGroupClassAsked(FMdm, TBaseTable::btCosts, group, FGroups.FieldAsString("NAME_GROUP"), FCosts,
                              [this] { CommitChange(); });
}

// ---- item commands ----

void TFrmBaseCost::WriteCost(int32_t row, const TBaseCosts& c) {
  FCosts.SetValue(row, "ID_GRC", Id(c.ID_GR()));
  FCosts.SetValue(row, "NAME_COST", c.Name());
  FCosts.SetValue(row, "ARTICLE", c.Article());
  FCosts.SetValue(row, "FUNC_CALC", c.Func());
  FCosts.ApplyUpdates();
}

bool TFrmBaseCost::RunCard(TBaseCosts& c, bool rename) {
  TListIDClass classes;
  TVarCallCardCost call{&FCardTr, &c, &classes, rename, &FMdm};
  return TModalForm<TVarCallCardCost>::Execute(call);
}

bool TFrmBaseCost::AddCost() {
  if (!Allowed() || !CanAddCost()) return false;
  const int32_t group = FocusedGroup();
  EnsureStarted(FCardTr);
  FCardTr.SetSavePoint(SavePointCardCost);
  try {
    const int64_t id = TBaseDataSet::NextGeneratorValue(FCardTr, "GEN_COSTS_ID");
    FCardTr.ExecuteImmediate("INSERT INTO COSTS (ID_C, ID_GRC) VALUES (?, ?)", {Id(id), Id(group)});
    TBaseCosts c(static_cast<int32_t>(id), group);
    if (!RunCard(c, false)) {
      FCardTr.RollbackToSavePoint(SavePointCardCost);
      return false;
    }
    FCardTr.CommitRetaining();
    FCosts.Refresh();
    const int32_t row = FCosts.FindRow("ID_C", Id(id));
    if (row >= 0) {
      FCosts.SetRecNo(row);
      WriteCost(row, c);
    }
    CommitChange();
    FCosts.Refresh();
    return true;
  } catch (...) {
    if (FCardTr.Active()) FCardTr.RollbackToSavePoint(SavePointCardCost);
    throw;
  }
}

bool TFrmBaseCost::EditCost() {
  if (!Allowed() || FCosts.RecNo() < 0) return false;
  const int32_t id = static_cast<int32_t>(FCosts.FieldAsInteger("ID_C"));
  const int32_t owner = static_cast<int32_t>(FCosts.FieldAsInteger("ID_GRC"));
  if (!AcquireLock(FMdm, TBaseTable::btCosts, id, owner)) {
    ShowLockedMessage();
    return false;
  }
  bool changed = false;
  try {
    if (owner != FocusedGroup()) {
      FGroups.Locate("ID_GRC", Id(owner));
      FCosts.Locate("ID_C", Id(id));
    }
    TBaseCosts c(id, owner);
    c.SetName(FCosts.FieldAsString("NAME_COST"));
    c.SetArticle(FCosts.FieldAsString("ARTICLE"));
    c.SetFunc(FCosts.FieldAsString("FUNC_CALC"));
    c.SetClasses(FCosts.FieldAsString("COST_CLASS"));
    EnsureStarted(FCardTr);
    FCardTr.SetSavePoint(SavePointCardCost);
    if (RunCard(c, true)) {
      FCardTr.CommitRetaining();
      FCosts.Refresh();
      if (FCosts.Locate("ID_C", Id(id))) {
        WriteCost(FCosts.RecNo(), c);
        CommitChange();
        FCosts.Refresh();
        changed = true;
      }
    } else {
      FCardTr.RollbackToSavePoint(SavePointCardCost);
    }
  } catch (...) {
    ReleaseLock(FMdm, TBaseTable::btCosts, id);
    throw;
  }
  ReleaseLock(FMdm, TBaseTable::btCosts, id);
  return changed;
}

bool TFrmBaseCost::DeleteCosts() {
  if (!Allowed() || FCosts.IsEmpty()) return false;
  const auto ids = SelectedIds();
  if (ids.size() <= 1) {
    const int32_t id = static_cast<int32_t>(FCosts.FieldAsInteger("ID_C"));
    if (!AcquireLock(FMdm, TBaseTable::btCosts, id, static_cast<int32_t>(FCosts.FieldAsInteger("ID_GRC")))) {
      ShowLockedMessage();
      return false;
    }
    const bool yes = Ask("Удалить статью затрат \"%s\"?", FCosts.FieldAsString("NAME_COST"));
    ReleaseLock(FMdm, TBaseTable::btCosts, id);
    if (!yes) return false;
    FCosts.Delete(FCosts.RecNo());
    FCosts.ApplyUpdates();
    CommitChange();
    return true;
  }
  if (!AskPlain(orv::TranslateStr("Удалить все выбранные статьи затрат?"))) return false;
  int32_t deleted = 0;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (!FCosts.Locate("ID_C", Id(*it))) continue;
    const int32_t id = static_cast<int32_t>(*it);
    if (!AcquireLock(FMdm, TBaseTable::btCosts, id, static_cast<int32_t>(FCosts.FieldAsInteger("ID_GRC")))) {
      orv::TDialogs::MsgBox(
          orv::TranslateFmt("Невозможно удалить статью затрат \"%s\". Используется другим пользователем",
                            {FCosts.FieldAsString("NAME_COST")}));
      continue;
    }
    ReleaseLock(FMdm, TBaseTable::btCosts, id);
    FCosts.Delete(FCosts.RecNo());
    FCosts.ApplyUpdates();
    ++deleted;
  }
  FSelection.clear();
  if (deleted > 0) CommitChange();
  return deleted > 0;
}

bool TFrmBaseCost::MoveCosts() {
  if (!Allowed() || FCosts.IsEmpty()) return false;
  const auto ids = SelectedIds();
  int32_t target = 0;
  if (!SelectGroup(FMdm, TBaseTable::btGroupCosts, target) || target == 1) return false;
  if (!AskPlain(orv::TranslateStr("Переместить выбранную статью затрат?"))) return false;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const int32_t id = static_cast<int32_t>(*it);
    if (!FCosts.Locate("ID_C", Id(id)) || !AcquireLock(FMdm, TBaseTable::btCosts, id, id)) continue;
    try {
      FCosts.SetValue(FCosts.RecNo(), "ID_GRC", Id(target));
      FCosts.ApplyUpdates();
    } catch (...) {
      ReleaseLock(FMdm, TBaseTable::btCosts, id);
      throw;
    }
    ReleaseLock(FMdm, TBaseTable::btCosts, id);
  }
  FSelection.clear();
  CommitChange();
  FCosts.Refresh();
  return true;
}

bool TFrmBaseCost::ShowGroup() {
  if (FCosts.RecNo() < 0) return false;
  const int64_t group = FCosts.FieldAsInteger("ID_GRC");
  if (group == FocusedGroup()) return false;
  return FGroups.Locate("ID_GRC", Id(group));
}

bool TFrmBaseCost::DeleteAllArticles() {
  if (!Allowed() || GroupBusy(1)) return false;
  if (!AskPlain(orv::TranslateStr("Удалить все артикулы") + "?")) return false;
  ClearGroupArticles(FMdm, TBaseTable::btCosts, 1);
  CommitChange();
  FCosts.Refresh();
  return true;
}

bool TFrmBaseCost::ShowClasses() {
  if (!Allowed()) return false;
  if (!TFrmClasses::ShowForm(FMdm, TBaseTable::btCosts)) return false;
  FCosts.Refresh();
  return true;
}

} // namespace stoverk
