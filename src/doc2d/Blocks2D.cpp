/*
 * Turns the highlighted elements of the current layer into one block and breaks blocks back into
 * their parts. The jrk flag decides which elements are taken. ExplodeBlock finds its target in the
 * shared record NajdPrm[1], so the recursive walk fills that record right before it calls it. The
 * undo list may be absent and is tested before use.
 */
#include "doc2d/Blocks2D.h"

#include <string>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv {

void CreateBlockFromSelection() {
  TGprDat& g = Gpr();
  if (g.TekSloy > 255) return;
  TOblBufer* layer = g.TablSloev[g.TekSloy];
  if (!layer) return;
  // The proposed name is the layer's block count plus one, so a layer with two blocks offers "3".
  const std::string defaultName = std::to_string(CountElemsTip(layer->CountElems(), TKindSet{KindBlock}) + 1);
  std::string name = defaultName;
  if (!TDialogs::InputQuery(TranslateStr("Создание блока"), TranslateStr("Введите имя блока"), name)) return;
  if (name.empty()) name = defaultName;
  TOtkat* undo = GetTekOtkat();
  if (undo) undo->Open();
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  TBlock* block = NewBlock(layer, name, false);
  if (!block) {
    if (undo) undo->es = false;
    return;
  }
  const int32_t blockIndex = layer->Count() - 1;
  for (int32_t i = 0; i < blockIndex; ++i) {
    TElement* e = layer->Items(i);
    if (e->jrk) {
      TElement* c = g.TekStructur->Wrobl(e);
      if (c) c->jrk = false;
    }
  }
  DeleteSelectedElements(layer);
  const int32_t n = layer->Count();
  // The block is still last once the originals are gone. With five elements, two of them
  // highlighted, it enters at index 5 and ends at index 3 of 4.
  if (undo) undo->SetAdres(n - 1, n - 1, layer);
  if (!g.NeRisovat) block->Draw();
  ClearSelectionBuffer();
}

bool ExplodeBlock() {
  TGprDat& g = Gpr();
  const Primitiv& found = g.NajdPrm[1];
  TOblBufer* a = found.OblAdres;
  if (!a || found.adres < 0 || found.adres >= a->Count()) return true;
  TElement* b = a->Items(found.adres);
  std::unique_ptr<TElement> c;
  // The parts come from this copy, because the element itself is destroyed with detached below.
  b->Copy(c);
  if (!c || !c->InnerLayer() || c->InnerLayer()->Count() == 0) return true;
  TOtkat* undo = GetTekOtkat();
  if (undo) undo->Open();
  {
    // The block's picture stays on the screen: its parts are drawn over it.
    TGprGuard<bool> quiet(g.NeRisovat, true);
    std::unique_ptr<TElement> detached = a->Delete(found.adres);
  }
  const int32_t s = a->Count();
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    a->CopyObl(*c->InnerLayer());
  }
  for (int32_t i = s; i < a->Count(); ++i)
    a->Items(i)->jrk = false;
  if (!g.NeRisovat) c->Draw();
  c.reset();
  if (undo) {
    undo->SetAdres(s, a->Count() - 1, a);
    undo->AddCount();
  }
  return true;
}

void ExplodeSelectedBlocks(TOblBufer* list) {
  if (!list) return;
  TGprDat& g = Gpr();
  const int32_t n = list->Count();
  int32_t i = 0;
  while (i < n && i < list->Count()) {
    TElement* e = list->Items(i);
    if (e->nom == KindBlock && e->InnerLayer()) {
      if (e->jrk) {
        const int32_t before = list->Count();
        const TElement* was = e;
        g.NajdPrm[1].OblAdres = list;
        g.NajdPrm[1].adres = i;
        ExplodeBlock();
        // A block that could not be exploded (no parts) stays where it is.
        if (list->Count() == before && i < list->Count() && list->Items(i) == was) ++i;
        // i stays put after an explosion, since the next element has moved into the freed place.
        continue;
      }
      ExplodeSelectedBlocks(e->InnerLayer());
    }
    ++i;
  }
}

std::function<void(int32_t)>& ShowBlockFormHook() {
  static std::function<void(int32_t)> hook;
  return hook;
}

void ShowBlockForm(int32_t kt) {
  if (auto& hook = ShowBlockFormHook()) hook(kt);
}

} // namespace orv
