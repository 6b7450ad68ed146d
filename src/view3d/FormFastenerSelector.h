// The fastener selector: the modal window "Выбор фурнитуры" in which the
// user picks a parametric template of the template base or a hardware model
// file of the fastener folder, from one number-aware sorted tree over the
// fastener cache (view3d/FastenerCache.h). This is the window's logic: the
// tree, the selection, the commands of its tool bar and pop-up menu and
// the class operations the callers use. The window (furniture/forms) shows
// it and registers itself as its runner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view3d/FastenerCache.h"

namespace orv {

class TDesigner3D;
class TMaterialList;

// One node of the selector's tree: its item and its visible children.
struct TFastTreeNode {
  TCacheFast* Item = nullptr;
  std::vector<TFastTreeNode> Children;
  bool Expanded = false;
  // Folders and groups show an expand button, files and templates none.
  bool HasButton = false;
};

class TFrmFastenerSelector {
public:
  static constexpr const char* Caption = "Выбор фурнитуры";
  static constexpr int32_t MinWidth = 300;
  static constexpr int32_t MinHeight = 400;
  static constexpr int32_t HelpContext = 600;
  static constexpr const char* GroupNamePrompt = "Имя группы";
  static constexpr const char* GroupExists = "Группа %s уже существует";
  static constexpr const char* DeleteGroupQuestion = "Удалить группу %s";

  // Stores cache, filters and the active item and builds the tree ("ОК"
  // stays disabled until an item is chosen).
  TFrmFastenerSelector(TFastenerCache* cacheFastDir, TFastFilter filter, TParamFastFilter paramFilter,
                       const std::string& activeFile, bool paramFast);

  // ---- The tree ----
  // The section "Параметрические" again from the base, the visible items
  // of the cache, the remembered path selected, everything sorted.
  void RebuildTree();
  const std::vector<TFastTreeNode>& Roots() const { return FRoots; }
  // The first node (in tree order) of the item, or whose item has the path.
  const TFastTreeNode* FindNode(const TCacheFast* item) const;
  const TFastTreeNode* FindPath(const std::string& path) const;
  // Called after each rebuild (the window reloads its view).
  std::function<void()> OnTreeChanged;

  // ---- Selection ----
  void Select(TCacheFast* item);
  TCacheFast* Selected() const { return FSelected; }
  const std::string& ActiveFile() const { return FActiveFile; }
  const std::string& Code() const { return FCode; }
  TParamFastener* ParamFastener() const { return FParamFastener; }
  // Called after the selection changed (the window refreshes the preview).
  std::function<void()> OnSelectionChanged;

  // ---- Commands ----
  bool ParamsEnabled() const;
  bool NewGroupEnabled() const;
  bool RenameGroupEnabled() const;
  bool DeleteGroupEnabled() const;
  bool OkEnabled() const { return FOkEnabled; }
  // The pop-up menu: "Параметры группы" for a template or group, the group
  // creation for a section or group, rename and delete with the first.
  bool MenuParamsVisible() const;
  bool MenuNewGroupVisible() const;
  bool MenuRenameDeleteVisible() const { return MenuParamsVisible(); }

  // A double click: true when the window is to close with OK (an item is
  // chosen); otherwise the parameters command runs.
  bool DoubleClick();
  // The editor of the selected file, template or group; true when it
  // changed something (the base is then saved and the section rebuilt).
  bool Params();
  // The group creation of a kind, renaming and deletion of the selected
  // group; true when the base changed (it is then saved and the tree
  // rebuilt).
  bool NewGroup(TParamFastType kind);
  bool RenameGroup();
  bool DeleteGroup();
  // Called after a file's parameters were changed.
  std::function<void()> OnFileEdited;

  // The default name of a group of the kind, and the proposal: the default
  // name, else the default name followed by 1, 2, 3, ..., the first that no
  // group of the base has (any kind, without regard to case).
  static std::string DefaultGroupName(TParamFastType kind);
  static std::string ProposeGroupName(const TParamFastDB& db, TParamFastType kind);
  // The group-creation items in their order: caption and kind.
  struct TNewGroupItem {
    const char* Caption;
    TParamFastType Kind;
    const char* DefaultName;
  };
  static const std::vector<TNewGroupItem>& NewGroupItems();

  // ---- Preview ----
  bool PreviewVisible() const { return FPreviewVisible; }
  void SetPreviewVisible(bool value) { FPreviewVisible = value; }
  TMaterialList* MtList() const { return FMtList; }
  void SetMtList(TMaterialList* value) { FMtList = value; }
  // The preview of a template: the model emptied, both thicknesses 16 and
  // the fastener made from the template added and built.
  static void BuildTemplatePreview(TParamFastener& param, TDesigner3D* ds);
  // Frees the model-limits objects of an opened file's model.
  static void RemoveModelLimits(TDesigner3D* ds);

  TFastenerCache* CacheFastDir() const { return FCacheFastDir; }
  TFastFilter Filter() const { return FFilter; }
  TParamFastFilter ParamFilter() const { return FParamFilter; }
  bool ParamFast() const { return FParamFast; }
  TCacheFastGroup* SelectedGroup() const;

  // ---- Class operations ----
  // Each builds the window, shows it modally and frees it. On confirmation
  // activeFile is the chosen path, param the chosen template (owned by the
  // cache; nil for a file) and code its article code; on cancel activeFile
  // becomes empty and the others stay.
  static bool ChooseFastener(std::string& activeFile, std::string& code, TParamFastener*& param, TFastFilter filter,
                             TParamFastFilter paramFilter, TMaterialList* mtList);
  static bool ChooseFastener(std::string& activeFile, TParamFastener*& param, TFastFilter filter,
                             TParamFastFilter paramFilter, TMaterialList* mtList);
  // Files only.
  static bool ChooseFastenerFile(std::string& activeFile, std::string& code, TFastFilter filter, TMaterialList* mtList);
  // Templates only; nil when cancelled. A caller that keeps the template
  // makes its own copy.
  static TParamFastener* ChooseParamFastener(std::string& activeFastener, TParamFastFilter filter);
  static TParamFastener* ChooseParamFastener(TParamFastFilter filter);

  // The process-wide state: the last chosen item path and the preview
  // switch (neither is stored on disk).
  static const std::string& LastPath();
  static void SetLastPath(const std::string& path);
  static bool PreviewSwitch();
  static void SetPreviewSwitch(bool value);

private:
  void AddChildren(TFastTreeNode& node, const TCacheFastDir* dir) const;
  void Changed();
  void SaveBase();
  TCacheFastGroup* GroupOfSelected(int32_t* templateIndex) const;

  TFastenerCache* FCacheFastDir;
  TFastFilter FFilter;
  TParamFastFilter FParamFilter;
  bool FParamFast;
  std::string FActiveFile;
  TParamFastener* FParamFastener = nullptr;
  std::string FCode;
  TMaterialList* FMtList = nullptr;
  bool FPreviewVisible = false;
  TCacheFast* FSelected = nullptr;
  bool FOkEnabled = false;
  std::vector<TFastTreeNode> FRoots;
};

// Shows the selector modally; true for OK. The window library registers
// it; unset, nothing is shown and the answer is false.
using TFastenerSelectorRunner = std::function<bool(TFrmFastenerSelector& selector)>;
void SetFastenerSelectorRunner(TFastenerSelectorRunner runner);

} // namespace orv
