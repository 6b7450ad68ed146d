/*
 * Runs the picker that fills a list of used materials from the material database, for sheets or
 * for edge facings. An opening call gets a source from the connector, builds the picker on it,
 * runs the installed dialog and then closes the picker with the dialog's answer. The picker edits
 * the host's list in place and keeps a copy of its entries, so closing after a cancel can put them
 * back. Focus, filter and sort changes go through one reread of the database rows, which also
 * renews the focus and the add state. View options are kept in the same XML file as the lists,
 * under their own section.
 */
#include "mebrin/Un_AddMebrin.h"

#include <dlfcn.h>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/DynamicLibrary.h"
#include "platform/StrUtils.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/StoverkEntryPoints.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

namespace mebrin {

namespace {

// A missing file leaves the document as it was passed in, and a failed load empties it, so callers
// meet a document without content rather than an exception. The error code overload keeps the
// existence test from throwing.
void ReadDocument(const std::string& fileName, orv::TNativeXml& doc) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return;
  try {
    doc.LoadFromFile(fileName);
  } catch (const std::exception&) {
    doc.Clear();
  }
}

TPickerDialog& Dialog() {
  static TPickerDialog dialog;
  return dialog;
}

// The picker's own data module on the list's connection settings.
class TConnectedSource : public IPickerSource {
public:
  explicit TConnectedSource(std::unique_ptr<stoverk::Tmdm> mdm) : FMdm(std::move(mdm)), FSource(*FMdm) {}
  // Disconnects while both members still exist, since the destructor body runs before they are
  // destroyed.
  ~TConnectedSource() override { FMdm->DisconnectBase(); }
  std::vector<TPickerGroup> Groups(bool allGroups, int32_t type) override { return FSource.Groups(allGroups, type); }
  std::vector<TPickerMaterial> Materials(const TPickerGroup& g, int32_t type, bool allMaterials, bool allGroups,
                                         const TMaterialOrder& order) override {
    return FSource.Materials(g, type, allMaterials, allGroups, order);
  }
  bool Connected() override { return FSource.Connected(); }

private:
  // Must stay declared before FSource: members are built in this order, FSource is constructed on
  // *FMdm, and destruction in reverse order ends FSource first.
  std::unique_ptr<stoverk::Tmdm> FMdm;
  TFbPickerSource FSource;
};

// Holds the replaceable way to get a source. The default one loads the connection settings from
// the list's folder into BaseOption(), which ShowMaterialBaseWindow reads later for its folder and
// language. A null result means no connection, and ShowPicker then answers false without opening
// the dialog.
TPickerConnector& Connector() {
  static TPickerConnector connector = [](TListMaterial& list) -> std::unique_ptr<IPickerSource> {
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetUILanguage(list.UILanguage);
    o.SetDirectorySetting(list.FolderSetting);
    o.LoadFromFile(list.FolderSetting + "BaseSettings.xml");
    auto mdm = std::make_unique<stoverk::Tmdm>();
    // No base-choice window at first; the routine reports a failure.
    if (!mdm->ConnectionBase(o, true)) return nullptr;
    return std::make_unique<TConnectedSource>(std::move(mdm));
  };
  return connector;
}

// Answers false before connecting when no dialog is installed. The source is declared ahead of the
// picker because the picker works on a reference to it and so must be destroyed first.
template <class TList> bool ShowPicker(TList& list, bool edge, int32_t tab) {
  if (!Dialog()) return false;
  std::unique_ptr<IPickerSource> source = Connector() ? Connector()(list) : nullptr;
  if (!source) return false;
  TAddMaterialsPicker picker(list, edge, tab, *source);
  const bool ok = Dialog()(picker);
  // Called for both answers: a cancel restores the list here, and the view options are saved
  // either way.
  picker.Close(ok);
  return ok;
}

} // namespace

// ---- options ----

TPickerOptions ReadPickerOptions(const std::string& fileName, const std::string& section) {
  TPickerOptions o;
  orv::TNativeXml doc;
  ReadDocument(fileName, doc);
  orv::TXmlNode node = doc.Root() ? doc.Root().NodeByName(section) : orv::TXmlNode();
  // Without the section the struct's own defaults apply; the defaults in the reads below serve a
  // section that lacks single entries.
  if (!node) return o;
  o.ShowAllMaterial = node.ReadBool("ShowAllMaterial", true);
  o.ShowAllGroup = node.ReadBool("ShowAllGroup", false);
  o.SortSubGroup = node.ReadBool("Sort_SubGroup", false);
  o.SortColumnIndex = node.ReadInteger("SortColumnIndex", 0);
  const int32_t order = node.ReadInteger("SortOrder", 0);
  // Only 0, 1 and 2 are accepted, so a stored 7 becomes 0.
  o.SortOrder = order >= 0 && order <= 2 ? order : 0;
  return o;
}

void WritePickerOptions(const std::string& fileName, const std::string& section, const TPickerOptions& o) {
  orv::TNativeXml doc;
  // The whole document is read first because the material lists share this file; only the picker's
  // section is emptied and rewritten.
  ReadDocument(fileName, doc);
  NameListFileRoot(doc);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate(section);
  node.NodesClear();
  node.NodeNew("ShowAllMaterial").SetValueAsString(o.ShowAllMaterial ? "Y" : "N");
  node.NodeNew("ShowAllGroup").SetValueAsString(o.ShowAllGroup ? "Y" : "N");
  node.NodeNew("Sort_SubGroup").SetValueAsString(o.SortSubGroup ? "Y" : "N");
  node.NodeNew("SortColumnIndex").SetValueAsString(std::to_string(o.SortColumnIndex));
  node.NodeNew("SortOrder").SetValueAsString(std::to_string(o.SortOrder));
  doc.SaveToFile(fileName);
}

// A case-insensitive substring test: "oak" passes "Light Oak 18". An empty typed text is found in
// any value, so it passes everything.
bool MaterialPassesFilter(const std::string& value, const std::string& typed) {
  return orv::AnsiUpperCase(value).find(orv::AnsiUpperCase(typed)) != std::string::npos;
}

// ---- the base ----

std::vector<std::string> PickerMaterialColumns(bool edge) {
  // Positions here are the column numbers used for sorting. MaterialOrderBy turns them into fields
  // through its own array, so the two must keep the same order and count, five for sheets and
  // seven for facings.
  std::vector<std::string> c = {"Артикул", "Наименование материала", "Ед. изм.", "Толщина", "Ширина"};
  if (edge) {
    c.emplace_back("Обозначение");
    c.emplace_back("Сечение канта");
  }
  return c;
}

// Builds the sort clause from fixed field names, with the name as second key so that equal values
// come in a steady order. Column 3 with order 2 gives " ORDER BY A.THICKNESS DESC, M.NAME_MAT". A
// facing column asked for on sheets, such as 5, falls back to the name.
std::string MaterialOrderBy(bool edge, const TMaterialOrder& order) {
  static const char* const fields[] = {"M.ARTICLE", "M.NAME_MAT",   "S.NAME_MEAS",   "A.THICKNESS",
                                       "A.WIDTH",   "A.LABEL_EDGE", "A.PROFILE_EDGE"};
  const int32_t columns = edge ? 7 : 5;
  if (!order.Active() || order.Column >= columns) return " ORDER BY M.NAME_MAT";
  std::string sql = std::string(" ORDER BY ") + fields[order.Column] + (order.Order == 2 ? " DESC" : "");
  if (order.Column != 1) sql += ", M.NAME_MAT";
  return sql;
}

std::vector<TPickerGroup> TFbPickerSource::Groups(bool allGroups, int32_t type) {
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  std::string sql = "SELECT ID_GRM, NAME_GROUP, ENTRY, ID_TM FROM GROUP_MATERIAL";
  std::vector<orv::TFbValue> params;
  if (!allGroups) {
    // Group 1 is listed whatever its type; the other groups must match the type.
    sql += " WHERE ID_GRM = 1 OR ID_TM = ?";
    params.push_back(int64_t(type));
  }
  sql += " ORDER BY ID_GRM";
  orv::TFbQuery q(t, sql);
  q.Execute(params);
  std::vector<TPickerGroup> groups;
  while (q.Next()) {
    TPickerGroup g;
    g.ID_GRM = static_cast<int32_t>(q.AsInteger("ID_GRM"));
    g.Name = q.AsString("NAME_GROUP");
    // A null parent becomes -1, which keeps it apart from a stored number 0.
    g.Entry = q.IsNull("ENTRY") ? -1 : static_cast<int32_t>(q.AsInteger("ENTRY"));
    g.ID_TM = static_cast<int32_t>(q.AsInteger("ID_TM"));
    groups.push_back(std::move(g));
  }
  return groups;
}

std::vector<TPickerMaterial> TFbPickerSource::Materials(const TPickerGroup& group, int32_t type, bool allMaterials,
                                                        bool allGroups, const TMaterialOrder& order) {
  const bool edge = type == 3;
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  std::string sql = "SELECT M.ID_M, M.ID_GRM, M.NAME_MAT, M.ARTICLE, S.NAME_MEAS, A.THICKNESS, A.WIDTH";
  if (edge) sql += ", A.OVERHANG, A.LABEL_EDGE, A.PROFILE_EDGE, P.NAME_GROUP AS GROOVE_NAME";
  // Left joins keep materials that have no measure or no row in MATERIAL_ADVANCE; inner joins
  // would drop them from the picker.
  sql += " FROM MATERIAL M LEFT JOIN MEASURE S ON S.ID_MS = M.ID_MS LEFT JOIN MATERIAL_ADVANCE A ON A.ID_M = M.ID_M";
  if (edge) sql += " LEFT JOIN GROUP_PARAM_MODEL P ON P.ID_GRPM = A.GROOVE_EDGE";
  std::vector<orv::TFbValue> params;
  // Three scopes: the group with its subgroups limited by type, the group with all its subgroups,
  // or the group alone. The number of question marks added must match the params set in the same
  // branch.
  if (allMaterials && !allGroups) {
    sql += std::string(" WHERE M.ID_GRM IN (SELECT ID_SUB FROM ") +
           (edge ? "PR_GROUP_MAT_EDGE_SUB_GROUP" : "PR_GROUP_MAT_LEAF_SUB_GROUP") + "(?, ?))";
    params = {int64_t(group.ID_GRM), int64_t(group.ID_TM)};
  } else if (allMaterials) {
    sql += " WHERE M.ID_GRM IN (SELECT ID_SUB FROM PR_GROUP_MATERIAL_SUB_GROUP(?))";
    params = {int64_t(group.ID_GRM)};
  } else {
    sql += " WHERE M.ID_GRM = ?";
    params = {int64_t(group.ID_GRM)};
  }
  sql += MaterialOrderBy(edge, order);
  orv::TFbQuery q(t, sql);
  q.Execute(params);
  std::vector<TPickerMaterial> out;
  while (q.Next()) {
    TPickerMaterial m;
    m.ID_M = static_cast<int32_t>(q.AsInteger("ID_M"));
    m.ID_GRM = static_cast<int32_t>(q.AsInteger("ID_GRM"));
    m.Name = q.AsString("NAME_MAT");
    m.Article = q.AsString("ARTICLE");
    m.Unit = q.AsString("NAME_MEAS");
    m.Thickness = q.AsDouble("THICKNESS");
    m.Width = q.AsDouble("WIDTH");
    // These columns are in the SELECT only for facings, so they are read under the same condition.
    if (edge) {
      m.OverHang = q.AsDouble("OVERHANG");
      m.Label = q.AsString("LABEL_EDGE");
      m.Profile = q.AsString("PROFILE_EDGE");
      m.Groove = q.AsString("GROOVE_NAME");
    }
    out.push_back(std::move(m));
  }
  return out;
}

bool TFbPickerSource::Connected() {
  return FMdm.db1.Connected();
}

// ---- the picker ----

TAddMaterialsPicker::TAddMaterialsPicker(TListMaterial& list, bool edge, int32_t tab, IPickerSource& source)
    : FList(list), FEdge(edge), FSource(source) {
  // Copies taken before any edit; Close puts them back after a cancel.
  for (int i = 0; i < list.ListObjectMat.Count(); ++i)
    FBackup.push_back(list.ListObjectMat[i]);
  Options = ReadPickerOptions(list.DefaultFile(), Section());
  ModeEdit = false;
  Groups = FSource.Groups(Options.ShowAllGroup, MaterialType());
  // The first group is shown with the remembered sort.
  FocusedGroup = Groups.empty() ? -1 : 0;
  // Called directly rather than through FocusGroup, which would treat the first group as a change
  // and could drop the remembered sort column.
  ReadMaterials();
  SetTab(tab);
}

std::string TAddMaterialsPicker::Caption() const {
  return orv::TranslateStr(FEdge ? "Заполнение таблицы используемой облицовки"
                                 : "Заполнение таблиц используемых материалов");
}

// FocusedMaterial counts visible rows, and Visible maps them to Materials. With Visible = {1, 4},
// focus 1 means Materials[4]. The pointer is valid only until the next ReadMaterials.
const TPickerMaterial* TAddMaterialsPicker::FocusedBaseMaterial() const {
  if (FocusedMaterial < 0 || FocusedMaterial >= static_cast<int32_t>(Visible.size())) return nullptr;
  return &Materials[static_cast<size_t>(Visible[static_cast<size_t>(FocusedMaterial)])];
}

TMaterialOrder TAddMaterialsPicker::MaterialsOrder() const {
  return {Options.SortColumnIndex, Options.SortColumnIndex >= 0 ? Options.SortOrder : 0};
}

// Rereads the focused group's rows, applies the filter and sets the focus: on the material with
// the ID keepMaterial if it is still visible, otherwise on the first visible row, or -1 with none.
// The value 0 means that no material is to be kept.
void TAddMaterialsPicker::ReadMaterials(int32_t keepMaterial) {
  Materials.clear();
  if (FocusedGroup >= 0 && FocusedGroup < static_cast<int32_t>(Groups.size()))
    Materials = FSource.Materials(Groups[static_cast<size_t>(FocusedGroup)], MaterialType(), Options.ShowAllMaterial,
                                  Options.ShowAllGroup, MaterialsOrder());
  Visible.clear();
  int32_t focus = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(Materials.size()); ++i) {
    const TPickerMaterial& m = Materials[static_cast<size_t>(i)];
    if (!FilterOn || MaterialPassesFilter(FilterField == 0 ? m.Article : m.Name, FilterText)) {
      if (keepMaterial != 0 && m.ID_M == keepMaterial) focus = static_cast<int32_t>(Visible.size());
      Visible.push_back(i);
    }
  }
  FocusMaterial(focus >= 0 ? focus : (Visible.empty() ? -1 : 0));
}

// Moving to another group drops the filter and, unless SortSubGroup is set, the sort column.
// Focusing the same group again keeps both and only rereads.
void TAddMaterialsPicker::FocusGroup(int32_t index) {
  const bool changed = index != FocusedGroup;
  FocusedGroup = index;
  if (changed) {
    FilterText.clear();
    FilterOn = false;
    if (!Options.SortSubGroup && Options.SortColumnIndex >= 0) Options.SortColumnIndex = -1;
  }
  ReadMaterials();
}

void TAddMaterialsPicker::FocusMaterial(int32_t visibleIndex) {
  FocusedMaterial = visibleIndex >= 0 && visibleIndex < static_cast<int32_t>(Visible.size()) ? visibleIndex : -1;
  UpdateAddEnabled();
}

// Adding is allowed only for a focused material whose name and article are not in the list yet. It
// must be called again after each change of the focus or of the list.
void TAddMaterialsPicker::UpdateAddEnabled() {
  const TPickerMaterial* m = FocusedBaseMaterial();
  AddEnabled = m && !FList.ListObjectMat.ExistsObjectByName(m->Name, m->Article);
}

void TAddMaterialsPicker::ApplyFilter() {
  // Trimming only decides whether the filter is on: blanks alone switch it off, while the
  // comparison uses the text as typed.
  FilterOn = !orv::Trim(FilterText).empty();
  ReadMaterials();
}

void TAddMaterialsPicker::SetTab(int32_t tab) {
  Tab = tab == 1 ? 1 : 0;
  FillUsed();
}

// Collects the list positions of the entries belonging to the tab: tab 0 shows type 2 and tab 1
// type 3. Focus goes to the last row. The positions go stale whenever the list changes, so each
// edit calls this again.
void TAddMaterialsPicker::FillUsed() {
  UsedRows.clear();
  for (int32_t i = 0; i < FList.ListObjectMat.Count(); ++i)
    if (FList.ListObjectMat[i].TypeMaterial == Tab + 2) UsedRows.push_back(i);
  UsedFocused = UsedRows.empty() ? -1 : static_cast<int32_t>(UsedRows.size()) - 1;
}

bool TAddMaterialsPicker::AddFocused() {
  const TPickerMaterial* m = FocusedBaseMaterial();
  if (!m) return false;
  // Checked here as well, so a call made regardless of AddEnabled cannot add the same name and
  // article twice.
  if (FList.ListObjectMat.ExistsObjectByName(m->Name, m->Article)) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Материал с данным наименование уже добавлен"));
    return false;
  }
  TIntBaseMaterial& e = FList.ListObjectMat.Add(m->ID_M, m->ID_GRM);
  e.Name = m->Name;
  e.Article = m->Article;
  e.Thickness = m->Thickness;
  e.Width = m->Width;
  if (FEdge) {
    e.LabelMaterial = m->Label;
    e.OverHang = m->OverHang;
    e.GrooveName = m->Groove;
    e.Profile_Edge = m->Profile;
  }
  // The kind comes from the open tab, not from the database row, so the new entry appears in the
  // tab it was added from.
  e.TypeMaterial = Tab + 2;
  e.IsTape = true;
  FillUsed();
  // Without this mark Close would not undo the addition after a cancel.
  ModeEdit = true;
  UpdateAddEnabled();
  return true;
}

void TAddMaterialsPicker::RemoveFocused() {
  if (UsedFocused < 0 || UsedFocused >= static_cast<int32_t>(UsedRows.size())) return;
  // The ID is copied out first, because deleting destroys the entry it is read from.
  const int32_t id = FList.ListObjectMat[UsedRows[static_cast<size_t>(UsedFocused)]].ID;
  for (int32_t i = 0; i < FList.ListObjectMat.Count(); ++i)
    if (FList.ListObjectMat[i].ID == id) {
      FList.ListObjectMat.Delete(i);
      break;
    }
  ModeEdit = true;
  FillUsed();
  UpdateAddEnabled();
}

void TAddMaterialsPicker::RemoveAll() {
  if (UsedRows.empty()) return;
  FList.ListObjectMat.Clear();
  ModeEdit = true;
  FillUsed();
  UpdateAddEnabled();
}

void TAddMaterialsPicker::SetShowAllMaterial(bool on) {
  Options.ShowAllMaterial = on;
  ReadMaterials();
}

void TAddMaterialsPicker::SetShowAllGroup(bool on) {
  Options.ShowAllGroup = on;
  Groups = FSource.Groups(Options.ShowAllGroup, MaterialType());
  // Makes the call below count as a change of group even for index 0, so the filter is cleared as
  // well.
  FocusedGroup = -1;
  FocusGroup(Groups.empty() ? -1 : 0);
  // Has to come last, since the reread inside FocusGroup sets AddEnabled from the newly focused
  // row.
  AddEnabled = false;
}

void TAddMaterialsPicker::SetSort(int32_t column, int32_t order) {
  const TMaterialOrder before = MaterialsOrder();
  Options.SortColumnIndex = column;
  // A negative column means no sort, so its order is forced to 0 and equal states compare as
  // equal.
  Options.SortOrder = column < 0 ? 0 : order;
  const TMaterialOrder now = MaterialsOrder();
  if (now.Column == before.Column && now.Order == before.Order) return;
  const TPickerMaterial* m = FocusedBaseMaterial();
  // The ID is passed by value, which matters because ReadMaterials clears the vector that m points
  // into.
  ReadMaterials(m ? m->ID_M : 0);
}

bool TAddMaterialsPicker::Reread() {
  if (!FSource.Connected()) return false;
  const int32_t group = FocusedGroup;
  Groups = FSource.Groups(Options.ShowAllGroup, MaterialType());
  // The group is kept by position, not by ID; a position past the new end falls back to the first
  // group. The filter and sort stay in force.
  FocusedGroup = group >= 0 && group < static_cast<int32_t>(Groups.size()) ? group : (Groups.empty() ? -1 : 0);
  ReadMaterials();
  return true;
}

bool TAddMaterialsPicker::Close(bool ok) {
  if (!ok && ModeEdit) {
    FList.ListObjectMat.Clear();
    for (const TIntBaseMaterial& m : FBackup) {
      TIntBaseMaterial& e = FList.ListObjectMat.Add(m.ID, m.ID_GR);
      // The assignment copies the remaining fields; Add received only the two IDs.
      e = m;
    }
  }
  WritePickerOptions(FList.DefaultFile(), Section(), Options);
  return ok;
}

// Opens the given window, or the library's own one when none is given, then rereads the rows
// because the database may have been edited there. An exception is held until the reread is done
// and then passed on. The result tells whether the connection was open for the reread.
bool TAddMaterialsPicker::ShowBaseWindow(const std::function<void()>& window) {
  std::exception_ptr error;
  try {
    if (window)
      window();
    else
      ShowMaterialBaseWindow();
  } catch (...) {
    error = std::current_exception();
  }
  const bool open = Reread();
  if (error) std::rethrow_exception(error);
  return open;
}

void ShowMaterialBaseWindow() {
  std::string folder;
  Dl_info info{};
  // Asks the loader which binary holds this function, so libStoverk.so is looked for beside that
  // module even when another program has loaded it. The program's own folder is used only if the
  // loader gives no answer.
  if (::dladdr(reinterpret_cast<void*>(&ShowMaterialBaseWindow), &info) && info.dli_fname) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) file = std::filesystem::absolute(info.dli_fname, ec);
    folder = file.parent_path().string();
  } else {
    folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  }
  const stoverk::TBaseOption& o = stoverk::BaseOption();
  orv::TDynamicLibrary lib; // unloads on every path
  lib.Load((std::filesystem::path(folder) / "libStoverk.so").lexically_normal().string());
  auto proc = reinterpret_cast<stoverk::TShowBaseProc>(lib.Procedure("ShowMaterialBase"));
  proc(o.DirectorySetting().c_str(), o.UILanguage().c_str(), reinterpret_cast<void*>(o.AppHandle()));
}

// ---- opening ----

TPickerDialog SetPickerDialog(TPickerDialog dialog) {
  // The previous dialog is handed back so that a caller can reinstall it later; an empty one makes
  // ShowPicker answer false.
  TPickerDialog old = std::move(Dialog());
  Dialog() = std::move(dialog);
  return old;
}

TPickerConnector SetPickerConnector(TPickerConnector connector) {
  TPickerConnector old = std::move(Connector());
  Connector() = std::move(connector);
  return old;
}

bool ShowAddFurn(TListMaterialFurn& list, int32_t tabIndex) {
  return ShowPicker(list, false, tabIndex);
}

bool ShowAddButt(TListMaterialButt& list, int32_t tabIndex) {
  return ShowPicker(list, true, tabIndex);
}

} // namespace mebrin
