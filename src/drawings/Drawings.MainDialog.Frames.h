// The list frames of the drawing-creation pages without their windows: the
// mask list, which fastener holes get dimensions and which edge bands get
// marks or specification rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/OrvParams.Mebel.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Params.h"
#include "geometry/Geometry3D.Types.h"

namespace orv {

class T3DObjectList;
class TModel3D;
class TObject3D;

// "Исключать по маске": the masks, the edit and the entry being edited.
class TMaskList {
public:
  std::vector<std::string> Masks;
  std::string Edit;
  int32_t Selected = -1;
  bool EditedItem = false;

  // "+": false when the edit is empty or the mask is listed (any case).
  bool Add();
  // "-": the selected mask goes, the one before it becomes selected.
  void Delete();
  // A click on a mask copies it into the edit.
  void Click(int32_t index);
  // Enter in the edit: true when the selected mask was replaced (the masks
  // are to be applied again); false means the focus moves to "+".
  bool Enter();
};

// Tri-state of a fastener's node.
enum TFastRootState : uint8_t { frsUnchecked, frsChecked, frsMixed };

// "Ставить размеры до отверстий под крепеж": a root per fastener name, a
// child per hole.
class TFastHolesVisibleModel {
public:
  struct THoleNode {
    TFastHole* Hole = nullptr;
    bool Checked = false;
  };
  struct TRootNode {
    TFastHoles* FastHoles = nullptr;
    std::vector<THoleNode> Holes;
  };

  // The tree from the fastener list's names, the masks from the filter.
  void AddFasteners(const TFastenerList& fasteners, const TCreateDrawingsParamsObjFilter& filter);
  // Into the filter: changed holes move between UserChecked and
  // UserUnChecked by full name; Exceptions := the masks.
  void SaveFasteners(TCreateDrawingsParamsObjFilter& filter) const;

  int32_t RootCount() const { return static_cast<int32_t>(FRoots.size()); }
  const TRootNode& Root(int32_t index) const { return FRoots.at(size_t(index)); }
  // What a root shows: the material caption of its fastener's name.
  std::string RootCaption(int32_t root) const;
  TFastRootState RootState(int32_t root) const;
  void SetHoleChecked(int32_t root, int32_t hole, bool checked);
  // A root's check gives all its children its state.
  void SetRootChecked(int32_t root, bool checked);
  // Every hole whose full name matches a mask is unchecked.
  void ApplyMasks();

  TMaskList MaskList;

private:
  std::vector<TRootNode> FRoots;
};

// "Ставить обозначения облицовок кромок": one node per edge-band name.
class TButtsVisibleModel {
public:
  struct TButtNode {
    std::string Name;
    bool Checked = false; // at filling
    bool State = false;   // the node's check box
  };

  void AddButts(const TButtList& butts, const TCreateDrawingsParamsObjFilter& filter);
  void SaveButts(TCreateDrawingsParamsObjFilter& filter) const;
  std::vector<TButtNode> Nodes;
  void ApplyMasks();
  TMaskList MaskList;
};

// The model-view frame: how assembly views look ("Модель", "Крепеж,
// фурнитура", "Позиции").
class TModelViewParamsModel {
public:
  // The pressed button of "Вид отображения" (1 "Каркас", 2 "Без
  // невидимых", 3 "Невидимые тонкие"; 0 none) and of "Тип невидимых линий"
  // (0 solid, 1 dotted; -1 none).
  int32_t ViewStyle = 0;
  int32_t HideLinesStyle = -1;
  uint32_t HideLinesColor = 0;
  bool ShowGabaritSizes = false;
  bool MakeObjectsBlocks = false;
  std::string DrawMstb, FastenerScale; // the scale edits
  int32_t FastDrawStyle = 0;
  bool PositionsEnabled = false;
  int32_t PositionsType = 0;
  bool PositionsForFast = false, PositionsForDetails = false, PositionsForAsm = false;
  bool PositionsDeleteDuplicates = false;

  // The parts shown; loading only ever hides them.
  bool GabaritSizesVisible = true, ObjectsBlocksVisible = true, MstbViewVisible = true, MstbFastVisible = true,
       PositionsPageVisible = true;
  // "Вид позиций", the group "Ставить позиции" and its boxes.
  bool PositionControlsEnabled() const { return PositionsEnabled; }

  void LoadParams(const TOvModelViewParams& params);
  void SaveParams(TOvModelViewParams& params) const;
  // A scale edit's value: default 0.1, and below 0.001 also 0.1.
  static double ReadScale(const std::string& text);
};

// "Слои и блоки": the model's blocks and layers as a tree of block
// specifications. Each node stands for what the maker turns into a block
// model: a name, its parent, the objects it specifies, its size and
// whether it is specified by itself.
struct TBlockSpecNode {
  std::string Name;
  int32_t Parent = -1; // index in the list; -1 for the top block
  std::vector<TObject3D*> Objects;
  TVector3d Size{};
  bool Checked = true;
};

class TBlockSpecificModel {
public:
  // The tree of the model: node 0 the top block (named after the article,
  // unchecked, holding the loose objects), then every block or layer in
  // tree order, each parent before its children.
  void AddModel(const TModel3D& model, const std::string& articleName);
  const std::vector<TBlockSpecNode>& Nodes() const { return FNodes; }
  void SetChecked(int32_t node, bool checked) { FNodes.at(size_t(node)).Checked = checked; }
  // "Выделить все" / "Снять все".
  void SelectAll(bool checked);
  // Each unchecked block hands its objects to its nearest checked ancestor
  // (the top block when none is); then every node goes to the caller and
  // the list ends empty.
  std::vector<TBlockSpecNode> FillModelList();

private:
  void AddChildren(const T3DObjectList& list, int32_t node);
  std::vector<TBlockSpecNode> FNodes;
};

// Moves a name from one list of the filter to the other.
void MoveFilterName(TCreateDrawingsParamsObjFilter& filter, const std::string& name, bool checked);

} // namespace orv
