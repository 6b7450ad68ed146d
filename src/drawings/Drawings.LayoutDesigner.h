// The drawing layout designer ("Редактор расположения элементов чертежа")
// without its window: the working copies of the sheet layouts it edits, the
// tree of the shown sheet, the state of the editor controls, the rules of
// the editors, groups, moves and drag and drop, and the preview of the
// sheet drawn with sample pictures of the items.
//
// The sample pictures are fragments of the resource library
// (Orvel.Resource.h), type "DrawingDesigner", one per item kind. Reading a
// fragment gives its scale: the preview document is made at the scale of
// the last fragment read, and the process-wide drawing scale (the drawing
// settings' "Scope", Draw2D().Scale) is what it was before the designer
// once the designer is freed. Every preview puts the current 2D document
// and the drawing scale back, also on an error.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawgen/Drawings.AlignViews.h"

namespace orv {

class TMetafile2D;

// The resource type of the sample pictures.
constexpr const char* DesignerResourceType = "DrawingDesigner";

// The item kinds in the order their samples are read, with the resource
// names.
struct TDesignerSample {
  TAlignObjectType Kind;
  const char* ResName;
};
extern const std::array<TDesignerSample, 9> DesignerSamples;

// The buttons of "Выравнивание" in their order.
enum TDesignerJustify : int32_t { djBottom, djCenter, djLeft, djRight, djTop };
constexpr int32_t DesignerJustifyCount = 5;
// The buttons of "Привязка" in their order.
enum TDesignerAnchor : int32_t { daBottom, daLeft, daRight, daTop, daClient };
constexpr int32_t DesignerAnchorCount = 5;
// The gap applied when the gap edit holds no number.
constexpr double DesignerDefaultGap = 10;
// The colour of the current item's rectangle in the preview.
constexpr uint32_t DesignerCurrentColor = 255;

// One node of the tree: the item, the index of the parent node (-1 for
// the root) and the caption.
struct TDesignerNode {
  TCustomAlignObject* Item = nullptr;
  int32_t Parent = -1;
  std::string Name;
};

// What the editor controls show and allow.
struct TDesignerControls {
  bool EditorsEnabled = false; // the sheet list's group, the gap edit
  bool AddGroupEnabled = false, DeleteGroupEnabled = false;
  bool UpEnabled = false, DownEnabled = false;
  std::array<bool, DesignerJustifyCount> JustifyEnabled{};
  std::array<bool, DesignerAnchorCount> AnchorEnabled{};
  TDesignerJustify Justify = djCenter; // pressed ("По центру" at design)
  TDesignerAnchor Anchor = daClient;   // pressed ("В центре" at design)
  int32_t SheetEntry = -1;             // -1: no entry
  bool SheetListEnabled = false;       // the list and its label "Лист"
  std::string GapText = "0";
};

class TDrawingDesigner {
public:
  // Remembers the drawing scale to put back when freed.
  TDrawingDesigner();
  // Releases the preview drawers of every working copy and frees them; the
  // drawing scale is put back.
  ~TDrawingDesigner();
  TDrawingDesigner(const TDrawingDesigner&) = delete;
  TDrawingDesigner& operator=(const TDrawingDesigner&) = delete;

  // Asked for after every change the preview shows; nil draws nothing.
  void SetPreviewTarget(TMetafile2D* target) { FPreviewTarget = target; }
  // Called after the preview was drawn into the target.
  std::function<void()> OnPreview;

  // Adding a model (once per model, before a sheet is shown): a working
  // copy of the model's class assigned from it, with preview drawers and
  // the sample pictures.
  void AddModel(TAlignViewsModel& model);
  void AddModels(TAlignViewsModels& models);
  int32_t SheetCount() const { return int32_t(FModelList.size()); }
  // "Лист 1", "Лист 2", ... (translated "Лист"), tabs and sheet list alike.
  const std::vector<std::string>& SheetCaptions() const { return FCaptions; }
  // The tabs only with two sheets or more, the sheet list and its label
  // only with the tabs.
  bool TabsVisible() const { return SheetCount() > 1; }
  bool SheetListVisible() const { return TabsVisible(); }

  // Shows a working copy (at start the first, then on every tab change).
  void ShowSheet(int32_t index);
  int32_t SheetIndex() const { return FSheetIndex; }
  TAlignViewsModel* AlignModel() const { return FAlignModel; }
  TAlignViewsModel& WorkingCopy(int32_t index) const { return *FModelList.at(size_t(index)); }

  // The tree of the sheet: the sheet model, then every shown item, depth
  // first, groups before their items.
  const std::vector<TDesignerNode>& Tree() const { return FTree; }
  int32_t NodeOf(const TCustomAlignObject* item) const;
  TCustomAlignObject* LastItem() const { return FLastItem; }
  // The selection handler: the node's item becomes current and the
  // controls follow it; the preview is redrawn.
  void Select(TCustomAlignObject* item);
  const TDesignerControls& Controls() const { return FControls; }

  // The user's changes of the editor controls: each applies the editors
  // (the gap text only with Enter, ApplyGap).
  void PressJustify(TDesignerJustify button);
  void PressAnchor(TDesignerAnchor button);
  void ChooseSheet(int32_t entry);
  void SetGapText(const std::string& text) { FControls.GapText = text; }
  void ApplyGap() { ApplyEditors(); }
  // The editors' state onto the current item (nothing without one).
  void ApplyEditors();

  // "Добавить группу", "Удалить группу", "Вверх", "Вниз".
  void AddGroup();
  void DeleteGroup();
  void MoveUp();
  void MoveDown();

  // Drag and drop in the tree: the dragged item is the one selected last.
  TCustomAlignObject* DragSource() const { return FSrcObj; }
  // Whether the item may be dropped on (fromThisTree: the drag started in
  // the designer's own tree). Remembers the target.
  bool DragOver(TCustomAlignObject* target, bool fromThisTree = true);
  // Moves the dragged item into the target group when DragOver accepts it;
  // false otherwise.
  bool Drop(TCustomAlignObject* target);

  // "Сбросить": the shown sheet back to its defaults.
  void Reset();

  // Draws the shown sheet into the metafile (see the top of this file).
  void DrawPreview(TMetafile2D& target);
  // The scale of the preview document: the scale of the last sample read,
  // at first the drawing scale.
  double PreviewScale() const { return FPreviewScale; }

  // OK: each working copy assigned to its model, in order.
  void AssignToModels();

private:
  void LoadPreviewFragments(TAlignViewsModel& model);
  void RebuildTree();
  void AddNodes(TCustomAlignObject& item, int32_t parent);
  void Redraw();
  TAlignObjectList* OwnerOf(const TCustomAlignObject* item) const;
  void Exchange(int32_t delta);

  std::vector<TAlignViewsModel*> FModelListAddr;
  std::vector<std::unique_ptr<TAlignViewsModel>> FModelList;
  std::vector<std::string> FCaptions;
  TAlignViewsModel* FAlignModel = nullptr;
  int32_t FSheetIndex = -1;
  TCustomAlignObject* FLastItem = nullptr;
  TCustomAlignObject* FSrcObj = nullptr;
  TCustomAlignObject* FDestObj = nullptr;
  std::vector<TDesignerNode> FTree;
  TDesignerControls FControls;
  TMetafile2D* FPreviewTarget = nullptr;
  double FSavedScale;
  double FPreviewScale;
};

} // namespace orv
