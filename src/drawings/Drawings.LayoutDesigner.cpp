/*
 * Lets the user rearrange the items of drawing sheets in a tree with a live preview. AddModel
 * makes a working copy of each sheet model, and all edits go to these copies until AssignToModels
 * writes them back. The selected item FLastItem drives everything: Select fills the controls from
 * it, ApplyEditors writes the controls back to it, and the structural edits change its place in
 * the tree. Each edit ends in RebuildTree, which selects again and so redraws the preview. Page
 * changes and a reset are also passed to the other sheets.
 */
#include "drawings/Drawings.LayoutDesigner.h"

#include <cmath>

#include "base/Draw2DState.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "doc2d/RWFiles.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawings/Orvel.Resource.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

// Pairs an item kind with the resource holding its sample picture; kinds absent here get no
// picture from LoadPreviewFragments.
const std::array<TDesignerSample, 9> DesignerSamples = {{
    {oTShtampDrawer, "resTShtampDrawer"},
    {oTContourDrawers, "resTContourDrawers"},
    {oTPanelBentViewDrawer, "resTPanelBentViewDrawer"},
    {oTTableFGRDrawer, "resTTableFGRDrawer"},
    {oTTableHolesCoordDrawer, "resTTableHolesCoordDrawer"},
    {oTCutsViewDrawer, "resTCutsViewDrawer"},
    {oTTableButtsListDrawer, "resTTableButtsListDrawer"},
    {oTTablePlasticsListDrawer, "resTTablePlasticsListDrawer"},
    {oTSpecificSheetDrawer, "resTSpecificSheetDrawer"},
}};

namespace {

// While a preview is drawn: the drawing scale is the preview's, drawing
// to the screen is off; afterwards the document that was current is
// current again and the scale is what it was.
class TPreviewScope {
public:
  // The current document and scale are remembered before anything is changed; the quiet flag goes
  // back by its own guard after the destructor body.
  explicit TPreviewScope(double scale)
      : FPrevious(Gpr().TekOkn), FScale(Draw2D().Scale), FQuiet(Gpr().NeRisovat, true) {
    Draw2D().Scale = scale;
  }
  ~TPreviewScope() {
    TGprDat& g = Gpr();
    // The previous document becomes current before the preview's is destroyed, so the engine is
    // not left pointing at a dead one; the second check covers the destruction itself changing the
    // current document.
    if (FPrevious) FPrevious->Activate();
    FDocument.reset();
    if (FPrevious && g.TekOkn != FPrevious) FPrevious->Activate();
    Draw2D().Scale = FScale;
  }
  TPreviewScope(const TPreviewScope&) = delete;
  TPreviewScope& operator=(const TPreviewScope&) = delete;

  TOblOkn* MakeDocument(const std::string& name, double scale) {
    FDocument = std::make_unique<TOblOkn>(name, scale);
    FDocument->Activate();
    return FDocument.get();
  }

private:
  TOblOkn* FPrevious;
  double FScale;
  TGprGuard<bool> FQuiet;
  std::unique_ptr<TOblOkn> FDocument;
};

TDesignerAnchor AnchorOf(TAlign align) {
  switch (align) {
  case alTop: return daTop;
  case alBottom: return daBottom;
  case alLeft: return daLeft;
  case alRight: return daRight;
  // Any other alignment is shown as the client button.
  default: return daClient;
  }
}

} // namespace

// Until a sample brings its own scale, the preview uses the one found at the start.
TDrawingDesigner::TDrawingDesigner() : FSavedScale(Draw2D().Scale), FPreviewScale(Draw2D().Scale) {}

// The drawers are deleted while their models still exist, and the scale found at construction is
// put back.
TDrawingDesigner::~TDrawingDesigner() {
  for (auto& m : FModelList)
    m->PreviewDeleteDrawers();
  FModelList.clear();
  Draw2D().Scale = FSavedScale;
}

void TDrawingDesigner::AddModel(TAlignViewsModel& model) {
  // The caller's model is kept by address, so it must stay alive until AssignToModels has run.
  FModelListAddr.push_back(&model);
  // Create gives an object of the model's own class, so a derived model is not cut down to its
  // base.
  std::unique_ptr<TXmlObject> made = model.Create();
  auto* copy = dynamic_cast<TAlignViewsModel*>(made.get());
  if (!copy) throw EInvalidCast();
  // Ownership is released only after the cast succeeded; when it fails, the exception still frees
  // the object.
  made.release();
  FModelList.emplace_back(copy);
  copy->Assign(model);
  // The drawers must exist before the samples are loaded, because items without a drawer are
  // skipped there.
  copy->PreviewCreateDrawers();
  LoadPreviewFragments(*copy);
  FCaptions.push_back(TranslateStr("Лист") + " " + std::to_string(FModelList.size()));
}

void TDrawingDesigner::AddModels(TAlignViewsModels& models) {
  for (int32_t i = 0; i < models.Count(); ++i)
    AddModel(models.Items(i));
}

void TDrawingDesigner::LoadPreviewFragments(TAlignViewsModel& model) {
  TGprDat& g = Gpr();
  for (const TDesignerSample& s : DesignerSamples) {
    TAlignObject* item = model.FindItem(s.Kind);
    if (!item || !item->Drawer()) continue;
    item->SetMstbItem(0);
    // A sample that cannot be had or read leaves its picture empty; the
    // insertion point of the fragment commands stays theirs.
    const Pnt insertion = FragmentInsertionPoint();
    try {
      std::unique_ptr<TStream> stream = TOrvelResource::GetStream(s.ResName, DesignerResourceType);
      if (stream) {
        double mm = 1;
        // The last sample read with a finite positive scale sets the scale of the whole preview.
        if (TRWFiles::ReadFrgFromStreamMstb(*stream, item->Drawer()->DrBufer(), mm) && std::isfinite(mm) && mm > 0)
          FPreviewScale = mm;
      }
    } catch (const Exception&) {
      // Reading may have stopped halfway, so the elements already read are dropped.
      if (TOblBufer* b = item->Drawer()->DrBufer()) b->AllClear();
    }
    g.TekSoobsh.clear();
    FragmentInsertionPoint() = insertion;
  }
}

void TDrawingDesigner::ShowSheet(int32_t index) {
  if (index < 0 || index >= SheetCount()) return;
  FSheetIndex = index;
  FAlignModel = FModelList[size_t(index)].get();
  // Fifteen digits let ApplyEditors read the same gap back from the text.
  FControls.GapText = FloatToStrDigits(FAlignModel->ViewsOffset(), 15);
  FLastItem = FAlignModel;
  RebuildTree();
}

// Compares addresses without touching the item, so it can tell whether a remembered item is still
// shown in the tree.
int32_t TDrawingDesigner::NodeOf(const TCustomAlignObject* item) const {
  if (!item) return -1;
  for (size_t i = 0; i < FTree.size(); ++i)
    if (FTree[i].Item == item) return int32_t(i);
  return -1;
}

void TDrawingDesigner::AddNodes(TCustomAlignObject& item, int32_t parent) {
  // A node goes in before its children, so a parent's index is smaller than theirs; the root has
  // parent -1.
  FTree.push_back({&item, parent, item.Name()});
  const int32_t self = int32_t(FTree.size()) - 1;
  if (!item.List()) return;
  auto& group = static_cast<TAlignObjectList&>(item);
  for (int32_t i = 0; i < group.Count(); ++i)
    if (group.Items(i).Show()) AddNodes(group.Items(i), self);
}

void TDrawingDesigner::RebuildTree() {
  FTree.clear();
  if (FAlignModel) AddNodes(*FAlignModel, -1);
  if (NodeOf(FLastItem) >= 0) {
    Select(FLastItem);
  } else {
    FLastItem = nullptr;
    // The remembered item is not shown any more: the controls go back to their defaults, except
    // the gap, which belongs to the sheet and not to an item.
    FControls = TDesignerControls{.GapText = FControls.GapText};
    Redraw();
  }
}

// Null for the root, which is what keeps it from being deleted, moved or given a sibling group.
TAlignObjectList* TDrawingDesigner::OwnerOf(const TCustomAlignObject* item) const {
  if (!FAlignModel || !item || item == FAlignModel) return nullptr;
  return FAlignModel->FindItemOwner(item);
}

void TDrawingDesigner::Select(TCustomAlignObject* item) {
  FLastItem = item;
  TDesignerControls& c = FControls;
  const bool root = item == FAlignModel;
  // The root can be selected, but its editors stay disabled.
  const bool any = item && !root;
  c.EditorsEnabled = any;
  c.AddGroupEnabled = any;
  c.DeleteGroupEnabled = any;
  c.AnchorEnabled.fill(any);
  c.UpEnabled = c.DownEnabled = false;
  if (TAlignObjectList* owner = OwnerOf(item)) {
    const int32_t i = owner->IndexOf(item);
    // In a group of three, index 0 can only go down and index 2 only up.
    c.UpEnabled = i > 0;
    c.DownEnabled = i >= 0 && i < owner->Count() - 1;
  }
  c.JustifyEnabled.fill(false);
  c.SheetEntry = -1;
  c.SheetListEnabled = false;
  if (item) {
    const TAlign a = item->Align();
    c.Anchor = AnchorOf(a);
    // An item bound to the top or bottom is justified along the horizontal, one bound to the left
    // or right along the vertical; a client item has no justification to choose.
    const bool horiz = a == alTop || a == alBottom;
    const bool vert = a == alLeft || a == alRight;
    c.JustifyEnabled[djLeft] = c.JustifyEnabled[djRight] = horiz;
    c.JustifyEnabled[djTop] = c.JustifyEnabled[djBottom] = vert;
    c.JustifyEnabled[djCenter] = horiz || vert;
    if (horiz) {
      switch (item->HorizAlign()) {
      case taLeftJustify: c.Justify = djLeft; break;
      case taRightJustify: c.Justify = djRight; break;
      default: c.Justify = djCenter; break;
      }
    } else if (vert) {
      switch (item->VertAlign()) {
      case taAlignTop: c.Justify = djTop; break;
      case taAlignBottom: c.Justify = djBottom; break;
      default: c.Justify = djCenter; break;
      }
    }
    if (!item->List()) {
      const int32_t page = static_cast<TAlignObject*>(item)->PageIndex();
      // The list counts from 0 and pages from 1: page 2 is entry 1, page -3 is entry 2 with the
      // list disabled, page 0 has no entry. The 64-bit value keeps the absolute value of the
      // smallest int from overflowing.
      const int64_t entry = std::abs(int64_t(page)) - 1;
      c.SheetEntry = entry >= 0 && entry < SheetCount() ? int32_t(entry) : -1;
      c.SheetListEnabled = page > 0;
    }
  }
  // The selected item is also the one a drag would carry.
  FSrcObj = item;
  FDestObj = nullptr;
  Redraw();
}

void TDrawingDesigner::PressJustify(TDesignerJustify button) {
  FControls.Justify = button;
  ApplyEditors();
}

void TDrawingDesigner::PressAnchor(TDesignerAnchor button) {
  FControls.Anchor = button;
  ApplyEditors();
}

void TDrawingDesigner::ChooseSheet(int32_t entry) {
  FControls.SheetEntry = entry;
  ApplyEditors();
}

// Every button ends here, and all controls are applied and not just the one pressed, so FControls
// must match the selected item beforehand; Select sees to that.
void TDrawingDesigner::ApplyEditors() {
  if (!FLastItem || !FAlignModel) return;
  TCustomAlignObject& item = *FLastItem;
  const TDesignerControls& c = FControls;
  // 1. The binding, in the order of the checks of the buttons.
  switch (c.Anchor) {
  case daClient: item.SetAlign(alClient); break;
  case daLeft: item.SetAlign(alLeft); break;
  case daRight: item.SetAlign(alRight); break;
  case daTop: item.SetAlign(alTop); break;
  case daBottom: item.SetAlign(alBottom); break;
  }
  // 2. The justification.
  if (c.Justify == djLeft)
    item.SetHorizAlign(taLeftJustify);
  else if (c.Justify == djCenter)
    item.SetHorizAlign(taCenter);
  else if (c.Justify == djRight)
    item.SetHorizAlign(taRightJustify);
  // A separate chain and not a continuation of the one above, because djCenter has to set both
  // directions.
  if (c.Justify == djTop)
    item.SetVertAlign(taAlignTop);
  else if (c.Justify == djCenter)
    item.SetVertAlign(taVerticalCenter);
  else if (c.Justify == djBottom)
    item.SetVertAlign(taAlignBottom);
  // 3. The gap.
  double gap = DesignerDefaultGap;
  // Set again on failure, so an unreadable text gives the default gap whatever the parser left in
  // the variable.
  if (!TryTextToFloat(c.GapText, gap, 15)) gap = DesignerDefaultGap;
  FAlignModel->SetViewsOffset(gap);
  // 4. The sheet of an element, passed to the other sheets.
  if (!item.List() && c.SheetListEnabled && c.SheetEntry >= 0) {
    auto& leaf = static_cast<TAlignObject&>(item);
    // Entry 1 stands for page 2; choosing the page the item already has changes nothing.
    if (c.SheetEntry + 1 != leaf.PageIndex()) {
      leaf.SetPageIndex(c.SheetEntry + 1);
      for (auto& m : FModelList)
        if (m.get() != FAlignModel) FAlignModel->Synchronize(leaf.ObjectType(), *m);
      // The item may have left this sheet with its page, so the selection goes to the root.
      FLastItem = FAlignModel;
    }
  }
  // 5.
  RebuildTree();
}

void TDrawingDesigner::AddGroup() {
  TAlignObjectList* owner = OwnerOf(FLastItem);
  if (!owner) return;
  // The new group becomes a sibling of the selected item, not its child, and is selected.
  FLastItem = &owner->AddGroup();
  RebuildTree();
}

void TDrawingDesigner::DeleteGroup() {
  if (!FLastItem || !FLastItem->List()) return;
  TAlignObjectList* owner = OwnerOf(FLastItem);
  if (!owner) return;
  // Refusing a filled group keeps its elements from being lost with it.
  if (static_cast<TAlignObjectList*>(FLastItem)->Count() > 0) {
    TDialogs::ErrBox(TranslateStr("Нельзя удалить группу с элементами"));
    return;
  }
  // The drag source is cleared before the removal, so it does not go on pointing at the removed
  // group.
  if (FSrcObj == FLastItem) FSrcObj = nullptr;
  owner->Remove(FLastItem);
  FLastItem = owner;
  RebuildTree();
}

// Positions are those in the owner's list, where hidden items count too; a step past either end
// does nothing.
void TDrawingDesigner::Exchange(int32_t delta) {
  TAlignObjectList* owner = OwnerOf(FLastItem);
  if (!owner) return;
  const int32_t i = owner->IndexOf(FLastItem);
  const int32_t j = i + delta;
  if (i < 0 || j < 0 || j >= owner->Count()) return;
  owner->Exchange(i, j);
  RebuildTree();
}

void TDrawingDesigner::MoveUp() {
  Exchange(-1);
}

void TDrawingDesigner::MoveDown() {
  Exchange(+1);
}

bool TDrawingDesigner::DragOver(TCustomAlignObject* target, bool fromThisTree) {
  // Cleared first, so a refused target leaves no destination from an earlier call.
  FDestObj = nullptr;
  if (!target || !target->List() || !fromThisTree || !FSrcObj || !FAlignModel) return false;
  if (target == FSrcObj || FSrcObj == FAlignModel) return false;
  // The item is already in that group, so dropping it there would change nothing.
  if (OwnerOf(FSrcObj) == target) return false;
  // The dragged item may not hold the target, at any depth.
  for (TCustomAlignObject* p = OwnerOf(target); p; p = OwnerOf(p))
    if (p == FSrcObj) return false;
  if (NodeOf(target) < 0) return false;
  FDestObj = target;
  return true;
}

bool TDrawingDesigner::Drop(TCustomAlignObject* target) {
  // The checks are repeated here, so a drop without a preceding DragOver is held to the same
  // rules. Moving a group into its own subtree would cut that subtree off from the root.
  if (!DragOver(target)) return false;
  static_cast<TAlignObjectList*>(target)->MoveItem(FSrcObj);
  FSrcObj = nullptr;
  FDestObj = nullptr;
  RebuildTree();
  return true;
}

void TDrawingDesigner::Reset() {
  if (!FAlignModel) return;
  // The drawers go before Init resets the items, and new ones are made and filled for the result.
  FAlignModel->PreviewDeleteDrawers();
  FAlignModel->Init();
  FAlignModel->PreviewCreateDrawers();
  LoadPreviewFragments(*FAlignModel);
  FControls.GapText = FloatToStrDigits(FAlignModel->ViewsOffset(), 15);
  for (auto& m : FModelList)
    if (m.get() != FAlignModel) FAlignModel->Synchronize(*m);
  FLastItem = FAlignModel;
  // A drag begun before the reset must not carry an item of the old arrangement.
  FSrcObj = FDestObj = nullptr;
  RebuildTree();
}

void TDrawingDesigner::Redraw() {
  // Without a target nothing is drawn and OnPreview is not called.
  if (!FPreviewTarget) return;
  DrawPreview(*FPreviewTarget);
  if (OnPreview) OnPreview();
}

void TDrawingDesigner::DrawPreview(TMetafile2D& target) {
  target.Clear();
  if (!FAlignModel) return;
  TPreviewScope scope(FPreviewScale);
  FAlignModel->SetDrawGabarits(true);
  // The items are arranged before they are drawn into the preview document.
  FAlignModel->AlignDrawers();
  TOblOkn* doc = scope.MakeDocument(TranslateStr("Предпросмотр чертежа"), FPreviewScale);
  FAlignModel->DrawToObl(doc);
  // Drawn after the sheet, so the frame of the selected item lies over its content.
  if (FLastItem) FLastItem->DrawRect(doc, DesignerCurrentColor);
  // The picture must be taken here, since the document is destroyed with the scope.
  TRWFiles::DrawOblOknToWMF(doc, target);
}

void TDrawingDesigner::AssignToModels() {
  // Copies and originals are paired by index, in the order AddModel received them.
  for (size_t i = 0; i < FModelList.size() && i < FModelListAddr.size(); ++i) {
    TAlignViewsModel& model = *FModelListAddr[i];
    // The frames of the preview stay the preview's.
    const bool gabarits = model.DrawGabarits();
    model.Assign(*FModelList[i]);
    model.SetDrawGabarits(gabarits);
  }
}

} // namespace orv
