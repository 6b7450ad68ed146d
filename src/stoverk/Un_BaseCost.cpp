/*
 * Keeps the cost groups and the costs of the focused group as a master and a detail data set, and
 * runs the commands that change them. FItems takes the group parameter of its query from the
 * current row of FGroups, so moving in the groups rereads the costs. AddGroup and the two move
 * commands ask first, then change rows, write them with ApplyUpdates and call CommitChange. Adding
 * and editing a cost go through the card instead, which works in FCardTr, and WriteCost then
 * carries the card's result into the data set.
 */
#include "stoverk/Un_BaseCost.h"

#include <memory>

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
// Turns an int32_t id into the int64_t alternative of the value, the kind that whole-number keys
// are compared as.
TFbValue Id(int64_t v) {
  return v;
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
  // These three fall back to 0 when absent, while the form and tree sizes below fall back to the
  // values already held, so a missing entry leaves a size unchanged.
  WindowState = ReadSettingInt(n, "WindowState", 0);
  ViewRecord = ReadSettingInt(n, "View_Record", 0) != 0;
  IDActiveGroup = ReadSettingInt(n, "IDActiveGroup", 0);
  orv::TXmlNode form = n ? n.NodeByName("Form") : orv::TXmlNode();
  FormHeight = ReadSettingInt(form, "FormHeight", FormHeight);
  FormWidth = ReadSettingInt(form, "FormWidth", FormWidth);
  // Inside the members of this struct CostColumns is the map of widths; it hides the constant of
  // the same name that holds the SELECT list.
  ReadSettingWidths(n, "Cost_Columns", CostColumns);
  TreeWidth = ReadSettingInt(n ? n.NodeByName("Tree") : orv::TXmlNode(), "Width", TreeWidth);
}

void TBaseCostSettings::Save(const std::string& fileName) const {
  orv::TNativeXml doc;
  // The existing file is read first so that the sections of other windows survive the save.
  // Clearing the section below keeps NodeNew from adding a second "Form" or "Tree" beside the old
  // one.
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
    : TBaseWindowCore(mdm, options, dm,
                      {TBaseTable::btGroupCosts, TBaseTable::btCosts, "ID_GRC", "ID_C", "NAME_COST", 1, 3}) {
  // ENTRY holds the id of the parent group, which is what AddGroup and MoveGroup write.
  FGroups.SetSelectSql("SELECT ID_GRC, NAME_GROUP, ENTRY FROM GROUP_COSTS ORDER BY ID_GRC");
  FGroups.SetUpdateTable("GROUP_COSTS", "ID_GRC", "ID_GRC", "GEN_GROUP_COSTS_ID");
  FGroups.SetUpdateFields({{"NAME_GROUP", "NAME_GROUP"}, {"ENTRY", "ENTRY"}});
  FItems.SetUpdateTable("COSTS", "ID_C", "ID_C", "GEN_COSTS_ID");
  FItems.SetUpdateFields(
      {{"ID_GRC", "ID_GRC"}, {"NAME_COST", "NAME_COST"}, {"ARTICLE", "ARTICLE"}, {"FUNC_CALC", "FUNC_CALC"}});
  // Answers 1 when the cost has a formula and 0 when FUNC_CALC is null, empty or blank. Being
  // calculated, it is not written to COSTS.
  FItems.AddCalcField("BOL_FUNC", [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return int64_t(orv::Trim(ValueAsString(r.Values[s.FieldIndex("FUNC_CALC")])).empty() ? 0 : 1);
  });
  // The link is made before either set is opened, and the groups are opened first, so that the
  // first read of the costs already has a group id for its parameter.
  FItems.SetMaster(&FGroups, "ID_GRC");
  BuildCostsQuery();
  FGroups.Open();
  FItems.Open();
  // A filter text and a selection belong to the rows of one group, so both are dropped when the
  // group changes.
  WatchGroupChanges([this] {
    FFilterText.clear();
    FItems.SetFilter(nullptr);
    FSelection.clear();
  });
  // The callback holds this, so the destructor has to take it back before the window is gone.
  if (FDm) FDm->SetOnUpdateCosts([this]() { UpdateData(); });
}

TFrmBaseCost::~TFrmBaseCost() {
  if (FDm) FDm->SetOnUpdateCosts(nullptr);
}

void TFrmBaseCost::LoadSettings() {
  FSettings.Load(FOptions.DirectorySetting() + BaseSettingsFileName);
  // The loaded ViewRecord may call for the other query, so the text is rebuilt before the refresh.
  // Locate then moves the master, which rereads the costs for the remembered group.
  BuildCostsQuery();
  FItems.Refresh();
  if (FSettings.IDActiveGroup > 0) FGroups.Locate("ID_GRC", Id(FSettings.IDActiveGroup));
}

void TFrmBaseCost::SaveSettings() {
  FSettings.IDActiveGroup = FocusedGroup();
  FSettings.Save(FOptions.DirectorySetting() + BaseSettingsFileName);
}

void TFrmBaseCost::BuildCostsQuery() {
  // Both texts have exactly one parameter, the group id at index 0, so the master link works
  // unchanged whichever is in use. With ViewRecord the procedure supplies the groups whose costs
  // are joined in.
  if (FSettings.ViewRecord)
    FItems.SetSelectSql(std::string("SELECT ") + CostColumns +
                        " FROM PR_GROUP_COSTS_SUB_GROUP(?) P JOIN COSTS C ON C.ID_GRC = P.ID_SUB");
  else
    FItems.SetSelectSql(std::string("SELECT ") + CostColumns + " FROM COSTS C WHERE C.ID_GRC = ? ORDER BY C.NAME_COST");
}

void TFrmBaseCost::SetViewRecord(bool subgroups) {
  FSettings.ViewRecord = subgroups;
  BuildCostsQuery();
  FItems.Refresh();
}

void TFrmBaseCost::ApplyFilter() {
  ApplyTextFilter(FItems, {"ARTICLE", "NAME_COST", "COST_CLASS"}, FFilterText, FFilterField);
}

// ---- group commands ----

bool TFrmBaseCost::AddGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  std::string name;
  if (!ShowInputBox("Группа статей", "Введите наименование", name)) return false;
  // Must be read before Append, which makes the new row the current one; otherwise the group would
  // be entered under itself.
  const int32_t parent = FocusedGroup();
  const int32_t row = FGroups.Append();
  FGroups.SetValue(row, "NAME_GROUP", name);
  FGroups.SetValue(row, "ENTRY", Id(parent));
  FGroups.ApplyUpdates();
  CommitChange();
  return true;
}

bool TFrmBaseCost::EditGroup() {
  return EditGroupName("Группа статей");
}

bool TFrmBaseCost::MoveGroup() {
  if (!Allowed() || FGroups.RecNo() < 0) return false;
  const int32_t group = FocusedGroup();
  // Group 1 cannot be moved; CanAddCost and MoveCosts likewise accept no costs into it.
  if (group == 1) return false;
  int32_t target = 0;
  if (!SelectGroup(FMdm, TBaseTable::btGroupCosts, target)) return false;
  // ENTRY links form the tree, so a group must not end up below itself: with 7 under 5, moving 5
  // into 7 would close a ring cut off from the root.
  if (target == group || GroupInsideGroup(FMdm, TBaseTable::btGroupCosts, group, target)) return false;
  if (!AskPlain(orv::TranslateStr("Переместить выбранную группу?"))) return false;
  // The lock is taken after the questions, so it is not held while the user thinks, and it is
  // released on both the normal and the failing path.
  if (!AcquireLock(FMdm, TBaseTable::btGroupCosts, group)) return false;
  try {
    // The row is found by its key and not by a row number kept from before the dialogs, since a
    // reread shifts row numbers.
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

// ---- item commands ----

void TFrmBaseCost::WriteCost(int32_t row, const TBaseCosts& c) {
  // The four values are set first and applied together, so an existing row gets one UPDATE.
  // Classes are not among the update fields and are not written here.
  FItems.SetValue(row, "ID_GRC", Id(c.ID_GR()));
  FItems.SetValue(row, "NAME_COST", c.Name());
  FItems.SetValue(row, "ARTICLE", c.Article());
  FItems.SetValue(row, "FUNC_CALC", c.Func());
  FItems.ApplyUpdates();
}

bool TFrmBaseCost::RunCard(TBaseCosts& c, bool rename) {
  TListIDClass classes;
  // The call holds the addresses of c and of the local classes, so it is valid just for the modal
  // run and must not be kept by the card.
  TVarCallCardCost call{&FCardTr, &c, &classes, rename, &FMdm};
  return TModalForm<TVarCallCardCost>::Execute(call);
}

bool TFrmBaseCost::AddCost() {
  if (!Allowed() || !CanAddCost()) return false;
  const int32_t group = FocusedGroup();
  // Declared outside the lambdas because the first one fills it and the last one reads it after
  // the card has closed.
  std::unique_ptr<TBaseCosts> c;
  return AddInCard(
      SavePointCardCost,
      [&](int32_t& id) {
        // The bare row gives the card an existing id to work with. Firebird does not take
        // generator values back on rollback, so a cancelled card leaves a gap in the ids.
        const int64_t newId = TBaseDataSet::NextGeneratorValue(FCardTr, "GEN_COSTS_ID");
        FCardTr.ExecuteImmediate("INSERT INTO COSTS (ID_C, ID_GRC) VALUES (?, ?)", {Id(newId), Id(group)});
        id = static_cast<int32_t>(newId);
        c = std::make_unique<TBaseCosts>(id, group);
        return RunCard(*c, false);
      },
      [&](int32_t row) { WriteCost(row, *c); });
}

bool TFrmBaseCost::EditCost() {
  // Id and owner are taken before EditInCard runs. Without a focused row they are 0, so that no
  // field is read here from a missing row.
  const bool focused = FItems.RecNo() >= 0;
  const int32_t id = focused ? static_cast<int32_t>(FItems.FieldAsInteger("ID_C")) : 0;
  const int32_t owner = focused ? static_cast<int32_t>(FItems.FieldAsInteger("ID_GRC")) : 0;
  std::unique_ptr<TBaseCosts> c;
  return EditInCard(
      SavePointCardCost,
      [&](int32_t) {
        c = std::make_unique<TBaseCosts>(id, owner);
        c->SetName(FItems.FieldAsString("NAME_COST"));
        c->SetArticle(FItems.FieldAsString("ARTICLE"));
        c->SetFunc(FItems.FieldAsString("FUNC_CALC"));
        c->SetClasses(FItems.FieldAsString("COST_CLASS"));
      },
      [&] { return RunCard(*c, true); }, [&](int32_t row) { WriteCost(row, *c); }, false);
}

bool TFrmBaseCost::DeleteCosts() {
  return DeleteItems("Удалить статью затрат \"%s\"?", "Удалить все выбранные статьи затрат?",
                     "Невозможно удалить статью затрат \"%s\". Используется другим пользователем");
}

bool TFrmBaseCost::MoveCosts() {
  if (!Allowed() || FItems.IsEmpty()) return false;
  // The ids are fixed before the dialogs, and each cost is found again by id in the loop.
  const auto ids = SelectedIds();
  int32_t target = 0;
  if (!SelectGroup(FMdm, TBaseTable::btGroupCosts, target) || target == 1) return false;
  if (!AskPlain(orv::TranslateStr("Переместить выбранную статью затрат?"))) return false;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const int32_t id = static_cast<int32_t>(*it);
    // A cost that is no longer among the rows, or whose lock is refused, is skipped and the rest
    // are still moved; the answer is true even then.
    if (!FItems.Locate("ID_C", Id(id)) || !AcquireLock(FMdm, TBaseTable::btCosts, id, id)) continue;
    try {
      FItems.SetValue(FItems.RecNo(), "ID_GRC", Id(target));
      FItems.ApplyUpdates();
    } catch (...) {
      ReleaseLock(FMdm, TBaseTable::btCosts, id);
      throw;
    }
    ReleaseLock(FMdm, TBaseTable::btCosts, id);
  }
  FSelection.clear();
  CommitChange();
  // Moved costs stay in the list until this reread, since changing ID_GRC in a row does not remove
  // it from the view.
  FItems.Refresh();
  return true;
}

} // namespace stoverk
