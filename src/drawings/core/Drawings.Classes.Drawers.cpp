/*
 * Gives each drawn piece a buffer, measures its contents and copies them into other buffers.
 * Drawing and measuring go through one current buffer pointer, which SetDrBufer aims at a borrowed
 * buffer and RevertBufer aims back. A composite drawer copies what its items' buffers hold at that
 * moment, so the items have to be drawn before its Draw.
 */
#include "drawings/core/Drawings.Classes.Drawers.h"

#include "draw2d/Typebuf.h"
#include "platform/Exceptions.h"

namespace orv {

TCustomItemDrawer::TCustomItemDrawer() : FOwnBufer(std::make_unique<TOblBufer>(ScratchLayerNumber)) {
  FOblBufer = FOwnBufer.get();
}

TCustomItemDrawer::~TCustomItemDrawer() {
  // The own buffer goes, borrowed or not; a borrowed one stays its giver's.
  FOwnBufer->AllClear();
}

void TCustomItemDrawer::Clear() {
  FOblBufer->AllClear();
}

void TCustomItemDrawer::SetDrBufer(TOblBufer* value) {
  // One step back is remembered: a second switch before RevertBufer would replace the own buffer
  // here with the first borrowed one.
  FOldBufer = FOblBufer;
  FOblBufer = value;
}

void TCustomItemDrawer::RevertBufer() {
  if (!FOldBufer) return;
  FOblBufer = FOldBufer;
  FOldBufer = nullptr;
}

bool TCustomItemDrawer::Visible() const {
  return FOblBufer && FOblBufer->Count() > 0;
}

void TCustomItemDrawer::DrawTo(TOblBufer* target) const {
  // Copying a buffer into itself is skipped, as it would append to the list being read.
  if (target && FOblBufer && target != FOblBufer) target->CopyObl(*FOblBufer);
}

TBoundRect2P TCustomItemDrawer::Gabarits() const {
  TBoundRect2P r;
  FOblBufer->Gabarit(r.BottomLeft, r.TopRight); // paper units
  // Uses the global scale at the time of the call: 50 on paper at scale 0.1 gives 500.
  return r / Gpr().TekMstb;
}

TBoundRect4P TCustomItemDrawer::Gabarits4P() const {
  TBoundRect4P r;
  // The extreme points come in drawing units already.
  FOblBufer->MinMaxPnt(r.Left, r.Right, r.Bottom, r.Top);
  return r;
}

namespace {
void CollectRects(const TOblBufer& layer, std::vector<TBoundRect2P>& out) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    if (HasInnerElements(e->nom)) {
      // A container adds no box itself; its inner elements are visited instead, to any depth.
      if (const TOblBufer* inner = e->InnerLayer()) CollectRects(*inner, out);
      continue;
    }
    TBoundRect2P r;
    e->Gabarit(r.BottomLeft, r.TopRight);
    out.push_back(r);
  }
}
} // namespace

void TCustomItemDrawer::CalcObjectsRects() {
  FObjectsRects.clear();
  CollectRects(*FOblBufer, FObjectsRects);
}

TDrawerList::~TDrawerList() {
  Clear();
}

TCustomItemDrawer* TDrawerList::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[size_t(index)];
}

TCustomItemDrawer* TDrawerList::Add(TCustomItemDrawer* drawer) {
  FItems.push_back(drawer);
  return drawer;
}

TCustomItemDrawer* TDrawerList::Extract(int32_t index) {
  // Items checks the index and throws EListError before anything is erased. The caller then owns a
  // drawer taken from an owning list.
  TCustomItemDrawer* d = Items(index);
  FItems.erase(FItems.begin() + index);
  return d;
}

void TDrawerList::Clear() {
  if (FOwnsObjects)
    for (TCustomItemDrawer* d : FItems)
      delete d;
  FItems.clear();
}

TBoundRect2P TDrawerList::Gabarits() const {
  if (FItems.empty()) return {};
  // Starts from the first box, because a union begun with (0,0)-(0,0) would pull the origin into
  // the result.
  TBoundRect2P r = FItems.front()->Gabarits();
  for (size_t i = 1; i < FItems.size(); ++i)
    r = r + FItems[i]->Gabarits();
  return r;
}

void TCustomItemsDrawer::Draw() {
  // Empties the drawing buffer; the list of drawers stays.
  Clear();
  for (TCustomItemDrawer* d : List())
    d->DrawTo(DrBufer());
}

} // namespace orv
