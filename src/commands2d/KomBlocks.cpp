/*
 * Keeps the blocks window's tree as a flat vector of nodes and connects it to the two block
 * commands. FillTree walks the current view's layers, AddBlocks descends into nested blocks, and
 * each node refers to its parent by index. The entry points for the cursor, choosing, focus loss
 * and drawing picks first call RefreshIfChanged, because nodes hold raw pointers into the drawing;
 * after a refill they drop the request, whose index meant the old list. FIndexJrk marks the one
 * block highlighted temporarily, and OnChanged tells the form to show the result.
 */
#include "commands2d/KomBlocks.h"

#include "base/Localization.h"
#include "doc2d/Blocks2D.h"
#include "doc2d/Child2D.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

void RefreshHost() {
  if (TChild2D* w = ActiveChild2D())
    if (IChild2DSite* site = w->Site()) site->UpdateContent();
}

} // namespace

TBlockTree& BlockTree2D() {
  static TBlockTree tree;
  return tree;
}

void TBlockTree::Init(int32_t kt) {
  FComand = kt;
  FKto = kt == BlockFormMode ? 15 : 0;
  FIndexJrk = -1;
  FSelected = -1;
  FDbl = false;
  FOpen = true;
  FillTree();
}

std::string TBlockTree::Caption() const {
  return TranslateStr(BlocksWindowCaption);
}

std::string TBlockTree::Button2Caption() const {
  return FComand == BlockFormMode ? TranslateStr("OK") : TranslateStr("Отмена");
}

// Takes a cheap fingerprint of the drawing, which RefreshIfChanged compares with the one stored by
// the last fill. Undo folds two counters into one number: a Count of 3 with CountOtkat 2 gives
// 3002. Elements adds up the layers' own counts without looking inside blocks; it is 0 for an
// empty view and stays -1 when there is no view.
TBlockTree::TStamp TBlockTree::Now() {
  TGprDat& g = Gpr();
  TStamp s;
  s.Doc = g.TekOkn;
  s.View = g.TekWid;
  if (s.Doc) {
    s.Undo = s.Doc->OblOtkat.Count() * 1000 + s.Doc->OblOtkat.CountOtkat;
    s.Redo = s.Doc->OblVozwrat.Count();
  }
  if (s.View) {
    s.Elements = 0;
    for (int32_t l = 0; l < s.View->Count(); ++l)
      if (TOblBufer* layer = s.View->Items(l)) s.Elements += layer->Count();
  }
  return s;
}

void TBlockTree::AddBlocks(TOblBufer& layer, int32_t parent, int32_t level) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    auto* block = dynamic_cast<TBlock*>(layer.Items(i));
    // A skipped block is not descended into either, so whatever it contains gets no nodes.
    if (!block || block->nom != 15 || IsRamka(block)) continue;
    TNode n;
    n.Text = block->zagolowok;
    n.Image = ImageBlock;
    n.Parent = parent;
    n.Level = level;
    n.Block = block;
    FNodes.push_back(n);
    // The index is kept rather than a reference, since the recursive call appends to FNodes and
    // may move its storage.
    const int32_t self = static_cast<int32_t>(FNodes.size()) - 1;
    if (block->Structur) AddBlocks(*block->Structur, self, level + 1);
  }
}

void TBlockTree::FillTree() {
  FDbl = false;
  FNodes.clear();
  // The old highlight is forgotten, not switched off: the block it pointed to may no longer exist.
  FIndexJrk = -1;
  FSelected = -1;
  TGprDat& g = Gpr();
  if (TOblWid* view = g.TekWid) {
    for (int32_t l = 1; l < view->Count(); ++l) {
      TOblBufer* layer = view->Items(l);
      if (!layer || layer->Count() == 0) continue;
      TNode n;
      n.Text = TranslateStr("Слой") + "-" + layer->ImjS;
      n.Image = ImageLayer;
      n.Layer = layer;
      FNodes.push_back(n);
      const size_t at = FNodes.size();
      AddBlocks(*layer, static_cast<int32_t>(at) - 1, 1);
      // No block was appended after the layer node, so the node is taken back. If the layer was
      // the fifth node, at is 5, its blocks get parent 4, and a size still equal to 5 means there
      // were none.
      if (FNodes.size() == at) FNodes.pop_back();
    }
  }
  // Must be stored before SelectNode, which compares the stamp again and would otherwise start
  // another fill from inside this one.
  FStamp = Now();
  if (!FNodes.empty()) SelectNode(0);
  FDbl = true;
  Changed();
}

bool TBlockTree::RefreshIfChanged() {
  if (Now() == FStamp) return false;
  FillTree();
  return true;
}

void TBlockTree::Highlight(TBlock* block, bool on) {
  if (!block) return;
  block->Zaswet(on);
  block->Draw();
}

void TBlockTree::ClearJrk() {
  if (FIndexJrk >= 0 && FIndexJrk < static_cast<int32_t>(FNodes.size())) Highlight(FNodes[FIndexJrk].Block, false);
  FIndexJrk = -1;
}

void TBlockTree::SelectNode(int32_t index) {
  if (RefreshIfChanged()) return;
  if (index < 0 || index >= static_cast<int32_t>(FNodes.size())) return;
  FSelected = index;
  ClearJrk();
  TNode& n = FNodes[index];
  if (n.Image == ImageBlock && n.Block) {
    Highlight(n.Block, true);
    FIndexJrk = index;
  }
  Changed();
}

void TBlockTree::SetChildImages(int32_t index) {
  const int32_t image = FNodes[index].Image;
  const int32_t level = FNodes[index].Level;
  // Descendants directly follow their node with a greater level. With levels 1, 2, 3, 2, 1,
  // starting at the first node changes the next three and stops at the last.
  for (size_t i = index + 1; i < FNodes.size() && FNodes[i].Level > level; ++i)
    if (FNodes[i].Image >= 0) FNodes[i].Image = image;
}

void TBlockTree::Choose(int32_t index) {
  if (RefreshIfChanged()) return;
  if (index < 0 || index >= static_cast<int32_t>(FNodes.size())) return;
  TNode& n = FNodes[index];
  if (n.Image == ImageLayer || !n.Block) return;
  if (n.Image == ImageBlock) {
    n.Image = ImageChosen;
  } else {
    n.Image = ImageBlock;
    // A block can't count as chosen while something inside it is not, so the images are reset up
    // the parent chain; the layer node ends it with its image -1 untouched.
    for (int32_t p = n.Parent; p >= 0; p = FNodes[p].Parent)
      if (FNodes[p].Image >= 0) FNodes[p].Image = ImageBlock;
  }
  Highlight(n.Block, n.Image == ImageChosen);
  SetChildImages(index);
  // The highlight now belongs to the choice. With the index cleared, ClearJrk won't switch it off
  // when the cursor moves on or the focus goes.
  FIndexJrk = -1;
  Changed();
}

void TBlockTree::FocusLost() {
  if (RefreshIfChanged()) return;
  ClearJrk();
  Changed();
}

void TBlockTree::ElementPicked(TElement* element) {
  if (RefreshIfChanged() || !element) return;
  // Runs before jrk is read below, so the temporary highlight is withdrawn first.
  ClearJrk();
  for (size_t i = 0; i < FNodes.size(); ++i)
    if (FNodes[i].Block && static_cast<TElement*>(FNodes[i].Block) == element) {
      FSelected = static_cast<int32_t>(i);
      FNodes[i].Image = element->jrk ? ImageBlock : ImageChosen;
      break;
    }
  Changed();
}

void TBlockTree::Close() {
  FOpen = false;
  ClearJrk();
  if (TcmCommand* c = CommandState2D().Current.get()) c->CmdFinish = true;
}

void TBlockTree::Changed() {
  if (OnChanged) OnChanged();
}

// ---- the commands ----

void TscmBlockAdd::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  CmdFinish = true;
  CreateBlockFromSelection();
  RefreshHost();
}

void TscmBlockSelectByName::AfterCreate() {
  TcmPanelCommand::AfterCreate();
  CmdFinish = true;
  ShowBlockForm(BlockFormMode);
  RefreshHost();
}

void RegisterBlockCommands2D() {
  RegisterCommand2D<TscmBlockAdd>(cmBlockAdd);
  RegisterCommand2D<TscmBlockSelectByName>(cmBlockSelectByName);
  // The open window follows the element picked in the drawing.
  ElementPickedHook2D() = [](TElement* element) {
    TBlockTree& tree = BlockTree2D();
    if (tree.IsOpen()) tree.ElementPicked(element);
  };
}

} // namespace orv
