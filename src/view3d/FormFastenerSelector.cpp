/*
 * Builds a sorted tree over the visible items of the fastener cache, tracks the selected item and
 * runs the commands that edit template groups. Tree nodes and the selection hold raw pointers to
 * cache items, so commands that change the template base save it and then call RebuildTree(),
 * which drops those pointers before the items are made again. The static Choose functions wrap one
 * selector run: they construct it, pass it to the registered runner and copy the result out. The
 * last path, the preview switch and the runner are shared by the whole process, without locking.
 */
#include "view3d/FormFastenerSelector.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FormFastenerEditor.h"
#include "furniture/FurnArticles.h"
#include "furniture/ParamFastenerEditors.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"

namespace orv {

namespace {

// A function-local static is constructed on first use, so it is ready even when called from
// another file's static initialisation.
std::string& GLastPath() {
  static std::string path;
  return path;
}

bool& GPreviewSwitch() {
  static bool on = false;
  return on;
}

TFastenerSelectorRunner& GRunner() {
  static TFastenerSelectorRunner runner;
  return runner;
}

// Sorts each level by name with numbers compared by value, so "Item 2" comes before "Item 10";
// equal names keep their cache order. Nodes are moved about, so a TFastTreeNode pointer taken
// earlier no longer points to the same item.
void SortNodes(std::vector<TFastTreeNode>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [](const TFastTreeNode& a, const TFastTreeNode& b) {
    return CompareLogical(a.Item->Name(), b.Item->Name()) < 0;
  });
  for (TFastTreeNode& n : nodes)
    SortNodes(n.Children);
}

// Depth-first, a node before its children. The result points into the vectors and lasts only until
// the tree is sorted or rebuilt.
const TFastTreeNode* FindIn(const std::vector<TFastTreeNode>& nodes,
                            const std::function<bool(const TFastTreeNode&)>& match) {
  for (const TFastTreeNode& n : nodes) {
    if (match(n)) return &n;
    if (const TFastTreeNode* found = FindIn(n.Children, match)) return found;
  }
  return nullptr;
}

// Runs the selector; the remembered path follows the class operations'
// rule.
bool RunSelector(TFrmFastenerSelector& selector, const std::string& activeFile) {
  // An empty activeFile keeps the path remembered from the previous run.
  if (!activeFile.empty()) TFrmFastenerSelector::SetLastPath(activeFile);
  const TFastenerSelectorRunner& runner = GRunner();
  const bool ok = runner && runner(selector);
  if (ok) TFrmFastenerSelector::SetLastPath(selector.ActiveFile());
  return ok;
}

} // namespace

TFrmFastenerSelector::TFrmFastenerSelector(TFastenerCache* cacheFastDir, TFastFilter filter,
                                           TParamFastFilter paramFilter, const std::string& activeFile, bool paramFast)
    : FCacheFastDir(cacheFastDir), FFilter(filter), FParamFilter(paramFilter), FParamFast(paramFast),
      FActiveFile(activeFile) {
  // The callbacks are still unset during this first build, so the window has to read Roots() and
  // the selection itself after construction.
  FPreviewVisible = PreviewSwitch();
  RebuildTree();
}

// ---- The tree ----

void TFrmFastenerSelector::AddChildren(TFastTreeNode& node, const TCacheFastDir* dir) const {
  // The same two filters go to the count and to the item lookup, because the index i counts
  // visible items only.
  for (int32_t i = 0, n = dir->GetVisibleCount(FFilter, FParamFilter); i < n; ++i) {
    TFastTreeNode child;
    child.Item = dir->GetVisibleItem(i, FFilter, FParamFilter);
    if (auto* sub = dynamic_cast<const TCacheFastDir*>(child.Item)) {
      // Set for a folder even if the filters leave it without visible children.
      child.HasButton = true;
      AddChildren(child, sub);
    }
    node.Children.push_back(std::move(child));
  }
}

void TFrmFastenerSelector::RebuildTree() {
  // The old nodes go, and with them the selection.
  FRoots.clear();
  // On the first build nothing is selected, so the activeFile given to the constructor survives
  // unless a remembered item is found below.
  if (FSelected) Select(nullptr);
  // Has to follow the clearing above: the nodes and FSelected may point to items that are replaced
  // here.
  FCacheFastDir->RebuildStandart();
  TFastTreeNode root;
  AddChildren(root, FCacheFastDir);
  // The local root only collects the children; the cache itself gets no node in the tree.
  FRoots = std::move(root.Children);
  for (TFastTreeNode& n : FRoots)
    n.Expanded = true;
  // Keeps the item rather than its node, since the sorting below moves nodes. The path comes from
  // LastPath(), which Select() does not update, so after a command the selection returns to that
  // path or stays empty.
  TCacheFast* remembered = nullptr;
  if (!LastPath().empty())
    if (const TFastTreeNode* n = FindPath(LastPath())) remembered = n->Item;
  SortNodes(FRoots);
  if (OnTreeChanged) OnTreeChanged();
  // Selected after OnTreeChanged, so a view that reloads there already shows the new nodes when
  // OnSelectionChanged arrives.
  if (remembered) Select(remembered);
}

const TFastTreeNode* TFrmFastenerSelector::FindNode(const TCacheFast* item) const {
  return FindIn(FRoots, [item](const TFastTreeNode& n) { return n.Item == item; });
}

const TFastTreeNode* TFrmFastenerSelector::FindPath(const std::string& path) const {
  return FindIn(FRoots, [&path](const TFastTreeNode& n) { return n.Item->Path() == path; });
}

// ---- Selection ----

void TFrmFastenerSelector::Select(TCacheFast* item) {
  // Derives path, code and template together from the item, so they always describe the same
  // selection. A file has a code but no template, and a template's code is cut out of its name.
  // Sections, groups, folders and null clear all three, which disables OK. The callback comes last
  // and sees the finished state.
  FSelected = item;
  if (auto* file = dynamic_cast<TCacheFastFile*>(item)) {
    FActiveFile = file->Path();
    FCode = file->Code;
    FParamFastener = nullptr;
  } else if (auto* param = dynamic_cast<TCacheFastParam*>(item)) {
    FActiveFile = param->Path();
    FCode = param->Param ? ExtractMaterialArticle(param->Param->Name()) : std::string();
    FParamFastener = param->Param;
  } else {
    FActiveFile.clear();
    FCode.clear();
    FParamFastener = nullptr;
  }
  FOkEnabled = !FActiveFile.empty();
  if (OnSelectionChanged) OnSelectionChanged();
}

bool TFrmFastenerSelector::ParamsEnabled() const {
  return dynamic_cast<TCacheFastParam*>(FSelected) || dynamic_cast<TCacheFastGroup*>(FSelected) ||
         dynamic_cast<TCacheFastFile*>(FSelected);
}

bool TFrmFastenerSelector::NewGroupEnabled() const {
  return dynamic_cast<TCacheFastSection*>(FSelected) || dynamic_cast<TCacheFastGroup*>(FSelected) ||
         dynamic_cast<TCacheFastParam*>(FSelected);
}

bool TFrmFastenerSelector::RenameGroupEnabled() const {
  return dynamic_cast<TCacheFastGroup*>(FSelected) != nullptr;
}

bool TFrmFastenerSelector::DeleteGroupEnabled() const {
  return RenameGroupEnabled();
}

// Narrower than ParamsEnabled(), which also accepts a file. Rename and delete share this
// visibility, so for a template they are shown while RenameGroupEnabled() is false.
bool TFrmFastenerSelector::MenuParamsVisible() const {
  return dynamic_cast<TCacheFastParam*>(FSelected) || dynamic_cast<TCacheFastGroup*>(FSelected);
}

bool TFrmFastenerSelector::MenuNewGroupVisible() const {
  return dynamic_cast<TCacheFastSection*>(FSelected) || dynamic_cast<TCacheFastGroup*>(FSelected);
}

TCacheFastGroup* TFrmFastenerSelector::SelectedGroup() const {
  return dynamic_cast<TCacheFastGroup*>(FSelected);
}

// Finds the group a command works on. A selected group gives index -1; a selected template is
// searched by pointer through the groups of the parametric section, so the third template of a
// group gives 2. When the result is null, templateIndex is left as it was.
TCacheFastGroup* TFrmFastenerSelector::GroupOfSelected(int32_t* templateIndex) const {
  if (auto* group = dynamic_cast<TCacheFastGroup*>(FSelected)) {
    *templateIndex = -1;
    return group;
  }
  auto* param = dynamic_cast<TCacheFastParam*>(FSelected);
  if (!param) return nullptr;
  for (const auto& item : FCacheFastDir->Standart()->List()) {
    auto* group = dynamic_cast<TCacheFastGroup*>(item.get());
    // The section's list may hold items that are not groups, or groups without data behind them.
    if (!group || !group->Group) continue;
    for (int32_t i = 0; i < group->Group->Count(); ++i)
      if (group->Group->Items(i) == param->Param) {
        *templateIndex = i;
        return group;
      }
  }
  return nullptr;
}

// ---- Commands ----

bool TFrmFastenerSelector::DoubleClick() {
  // Items with a path close the window; a group has none and opens its editor instead, whose
  // result is ignored because the window stays open either way.
  if (!FActiveFile.empty()) return true;
  if (ParamsEnabled()) Params();
  return false;
}

bool TFrmFastenerSelector::Params() {
  // A hardware file lies outside the template base, so this branch neither saves the base nor
  // rebuilds the tree.
  if (auto* file = dynamic_cast<TCacheFastFile*>(FSelected)) {
    if (!TFrmFastenerEditor::Edit(file->Path())) return false;
    if (OnFileEdited) OnFileEdited();
    return true;
  }
  int32_t index = -1;
  TCacheFastGroup* item = GroupOfSelected(&index);
  if (!item || !item->Group) return false;
  // Tells the editor which template was selected; -1 stands for the group as a whole.
  item->Group->SetSelectedIndex(index);
  if (!EditParamFastGroup(*item->Group)) return false;
  SaveBase();
  // The item pointer must not be used after this call, as the section's items are made again.
  RebuildTree();
  return true;
}

void TFrmFastenerSelector::SaveBase() {
  FCacheFastDir->ParamDB().Flush();
}

// Caption and default name are separate because they can differ: pftHinge180 is listed under its
// own caption but proposes the name "Крепеж".
const std::vector<TFrmFastenerSelector::TNewGroupItem>& TFrmFastenerSelector::NewGroupItems() {
  static const std::vector<TNewGroupItem> items = {
      {"Шканты", pftPin, "Шканты"},
      {"Уголки", pftLCorner, "Уголки"},
      {"Евровинты", pftScrew, "Евровинты"},
      {"Полкодержатели", pftShelfPin, "Полкодержатели"},
      {"Петли", pftHinge, "Петли"},
      {"Петли 180 градусов", pftHinge180, "Крепеж"},
      {"Сквозные отверстия", pftHole, "Сквозные отверстия"},
      {"Глухие отверстия", pftBlindHole, "Глухие отверстия"},
      {"Стяжки", pftMiniFix, "Стяжки"},
      {"Двойные стяжки", pftDblMiniFix, "Двойные стяжки"},
      {"Ручки-кнопки", pftKnobHandle, "Ручки-кнопки"},
      {"Ручки-скобы", pftCabHandle, "Ручки-скобы"},
  };
  return items;
}

// The name is translated, so proposals follow the current language; a kind without a row gives an
// empty string.
std::string TFrmFastenerSelector::DefaultGroupName(TParamFastType kind) {
  for (const TNewGroupItem& item : NewGroupItems())
    if (item.Kind == kind) return TranslateStr(item.DefaultName);
  return std::string();
}

std::string TFrmFastenerSelector::ProposeGroupName(const TParamFastDB& db, TParamFastType kind) {
  const std::string base = DefaultGroupName(kind);
  std::string name = base;
  // With "Петли" and "Петли1" taken, n reaches 2 and the proposal is "Петли2". Numbers are
  // appended to the base name, not to the previous attempt.
  for (int32_t n = 1; db.FindGroup(name); ++n)
    name = base + std::to_string(n);
  return name;
}

bool TFrmFastenerSelector::NewGroup(TParamFastType kind) {
  TParamFastDB& db = FCacheFastDir->ParamDB();
  std::string name = ProposeGroupName(db, kind);
  if (!TDialogs::InputQuery(TranslateStr(Caption), TranslateStr(GroupNamePrompt), name)) return false;
  // The proposal was free, but the user may have typed another name. A taken one ends the command
  // with a message instead of asking again.
  if (db.FindGroup(name)) {
    TDialogs::MsgBox(TranslateFmt(GroupExists, {name}));
    return false;
  }
  db.AddGroup(kind, name);
  SaveBase();
  RebuildTree();
  return true;
}

bool TFrmFastenerSelector::RenameGroup() {
  TCacheFastGroup* item = SelectedGroup();
  if (!item || !item->Group) return false;
  // A copy is edited, so cancelling leaves the group's name untouched.
  std::string name = item->Group->Name();
  if (!TDialogs::InputQuery(TranslateStr(Caption), TranslateStr(GroupNamePrompt), name)) return false;
  item->Group->SetName(name);
  SaveBase();
  RebuildTree();
  return true;
}

bool TFrmFastenerSelector::DeleteGroup() {
  TCacheFastGroup* item = SelectedGroup();
  if (!item || !item->Group) return false;
  if (!TDialogs::MsgDlgYesNo(TranslateFmt(DeleteGroupQuestion, {item->Group->Name()}), mtConfirmation)) return false;
  // The base keeps its groups to itself: it is read back without this one.
  TParamFastDB& db = FCacheFastDir->ParamDB();
  // The remaining groups are copied into a document in memory first, while the item and its group
  // still exist for the comparison.
  TXBSDoc doc("Fasteners");
  for (int32_t i = 0; i < db.Count(); ++i)
    if (db.Items(i) != item->Group) db.Items(i)->SaveTo(doc.NodeNew("Group"));
  // Nodes, selection and section items are released before the base is reloaded, because they
  // refer to the groups it holds. From here on the item is gone and must not be touched.
  FRoots.clear();
  Select(nullptr);
  FCacheFastDir->Standart()->List().clear();
  db.LoadFrom(&doc);
  SaveBase();
  RebuildTree();
  return true;
}

// ---- Preview ----

void TFrmFastenerSelector::BuildTemplatePreview(TParamFastener& param, TDesigner3D* ds) {
  // Works on the caller's template itself, so the thicknesses of 16 stay set in it afterwards.
  // They are set before MakeFastener() so that the fastener is made with them.
  TModel3D* model = ds->Model();
  model->Clear();
  param.SetThickness1(16);
  param.SetThickness2(16);
  std::unique_ptr<TFastener> made = param.MakeFastener(ds);
  // Ownership passes from the smart pointer to the model, and the fastener is built once it
  // belongs there.
  TFastener* f = made.release();
  f->SetOwner(model);
  f->Build();
}

void TFrmFastenerSelector::RemoveModelLimits(TDesigner3D* ds) {
  TModel3D* model = ds->Model();
  // Runs downwards because deleting an object removes it from the model: after index 2 goes, the
  // former 3 moves to 2 and has already been checked. InheritsFrom() also catches descendants of
  // TModelLimits.
  for (int32_t i = model->Count() - 1; i >= 0; --i)
    if (model->Objects(i)->InheritsFrom(&TModelLimits::ClassInfo)) delete model->Objects(i);
}

// ---- Class operations ----

bool TFrmFastenerSelector::ChooseFastener(std::string& activeFile, std::string& code, TParamFastener*& param,
                                          TFastFilter filter, TParamFastFilter paramFilter, TMaterialList* mtList) {
  TFrmFastenerSelector selector(GetFastenerCache(), filter, paramFilter, activeFile, false);
  selector.SetMtList(mtList);
  if (!RunSelector(selector, activeFile)) {
    activeFile.clear();
    return false;
  }
  // Copied out before the local selector is destroyed. The template belongs to the cache, so param
  // stays usable after that.
  activeFile = selector.ActiveFile();
  param = selector.ParamFastener();
  code = selector.Code();
  return true;
}

bool TFrmFastenerSelector::ChooseFastener(std::string& activeFile, TParamFastener*& param, TFastFilter filter,
                                          TParamFastFilter paramFilter, TMaterialList* mtList) {
  std::string code;
  return ChooseFastener(activeFile, code, param, filter, paramFilter, mtList);
}

bool TFrmFastenerSelector::ChooseFastenerFile(std::string& activeFile, std::string& code, TFastFilter filter,
                                              TMaterialList* mtList) {
  TParamFastener* param = nullptr;
  // A template filter of 0 leaves only files to choose from, so param is not passed on.
  return ChooseFastener(activeFile, code, param, filter, 0, mtList);
}

TParamFastener* TFrmFastenerSelector::ChooseParamFastener(std::string& activeFastener, TParamFastFilter filter) {
  TParamFastener* param = nullptr;
  std::string code;
  // The mirror case: the file filter is 0. On cancel, activeFastener comes back empty along with
  // the null result.
  if (!ChooseFastener(activeFastener, code, param, 0, filter, nullptr)) return nullptr;
  return param;
}

TParamFastener* TFrmFastenerSelector::ChooseParamFastener(TParamFastFilter filter) {
  // Starting from an empty path keeps the remembered one; the chosen path is not handed to the
  // caller.
  std::string active;
  return ChooseParamFastener(active, filter);
}

const std::string& TFrmFastenerSelector::LastPath() {
  return GLastPath();
}

void TFrmFastenerSelector::SetLastPath(const std::string& path) {
  GLastPath() = path;
}

bool TFrmFastenerSelector::PreviewSwitch() {
  return GPreviewSwitch();
}

void TFrmFastenerSelector::SetPreviewSwitch(bool value) {
  GPreviewSwitch() = value;
}

void SetFastenerSelectorRunner(TFastenerSelectorRunner runner) {
  GRunner() = std::move(runner);
}

} // namespace orv
