// The 2D undo and redo lists and the selection-buffer transforms.
#include <algorithm>

#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

// Frees the saved copies and nulls the pointers, so a second call does no harm and Replay passes
// over these entries.
void TElOtkat::DeleteElems() {
  for (TElOblOtkat& e : OblOtkat) {
    delete e.Elem;
    e.Elem = nullptr;
  }
}

TOtkat::TOtkat(bool tip) : Nazad(tip) {}

TOtkat::~TOtkat() {
  // The records go; their saved elements are the document's to free
  // (ClearO) before.
  FItems.clear();
}

TElOtkat& TOtkat::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return *FItems[static_cast<size_t>(i)];
}

// Runs only for the undo list (Nazad). Redo sets NoV on that list while it replays; without it,
// the records opened there would wipe the redo list in the middle of its own replay.
void TOtkat::ClearRedoOnNewOperation() {
  if (!Nazad || NoV) return;
  TOtkat* redo = GetTekVozwrat();
  if (!redo || redo == this) return;
  // Nothing else refers to the elements saved for redo: they are freed.
  redo->DeleteAll(true);
}

// Leaves es set, so elements deleted from now on are saved into this record, until SetAdres or Add
// closes it.
void TOtkat::Open() {
  es = true;
  auto r = std::make_unique<TElOtkat>();
  r->nmstb = Gpr().TekMstb;
  FItems.push_back(std::move(r));
  ClearRedoOnNewOperation();
}

// Makes a complete record in one step: replaying it deletes the elements a1 to a2 of Obl.
void TOtkat::Add(int32_t a1, int32_t a2, TOblBufer* Obl) {
  auto r = std::make_unique<TElOtkat>();
  r->adr1 = a1;
  r->adr2 = a2;
  r->OblA = Obl;
  r->nmstb = Gpr().TekMstb;
  FItems.push_back(std::move(r));
  ClearRedoOnNewOperation();
  es = false;
}

void TOtkat::SetAdres(int32_t a1, int32_t a2, TOblBufer* Obl) {
  TElOtkat& r = Last();
  r.adr1 = a1;
  r.adr2 = a2;
  r.OblA = Obl;
  es = false;
}

// Marks the last record with the current group number; Replay takes neighbouring records with the
// same nonzero number in one go.
void TOtkat::AddCount() {
  Last().New = CountOtkat;
}

void TOtkat::AddElObl(TOblBufer* Obl, int32_t adr, TElement* P) {
  Last().OblOtkat.push_back({Obl, adr, P, false});
}

// The first copy for a layer and index wins: later calls for that place are ignored, so the record
// keeps the state before the first change. With zam set, Replay deletes the element now at adr
// before putting the copy back.
void TOtkat::AddElOblC(TOblBufer* Obl, int32_t adr, const TElement* P, bool zam) {
  TElOtkat& r = Last();
  for (const TElOblOtkat& e : r.OblOtkat)
    if (e.OblP == Obl && e.AdrP == adr) return;
  std::unique_ptr<TElement> c;
  P->Copy(c);
  if (!c) return;
  // The record holds the copy as a raw pointer from here on; Replay, DelElOblC or DeleteElems must
  // take it over or free it.
  r.OblOtkat.push_back({Obl, adr, c.release(), zam});
}

void TOtkat::DelElOblC() {
  TElOtkat& r = Last();
  if (r.OblOtkat.empty()) return;
  TElOblOtkat en = r.OblOtkat.back();
  {
    // With es closed the deletion below is not saved into the very record whose last entry is
    // being taken back.
    TGprGuard<bool> closed(es, false);
    // The element changed in the meantime goes (freed when no other record
    // takes it); the saved copy takes its place.
    std::unique_ptr<TElement> changed = en.OblP->Delete(en.AdrP);
  }
  r.OblOtkat.pop_back();
  en.OblP->Insert(en.AdrP, std::unique_ptr<TElement>(en.Elem));
}

// Works from the newest record back. For each one it deletes the range that was added, puts the
// saved elements back and drops the record, and goes on while the next has the same nonzero group
// number. With groups 4, 7, 7 one call replays both sevens and leaves the 4. Undo and Redo write
// the opposite steps to the other list; Own writes none.
void TOtkat::Replay(TReplay mode) {
  if (FItems.empty()) return;
  TGprDat& g = Gpr();
  TGprGuard<double> scale(g.TekMstb);
  TOtkat* other = mode == TReplay::Undo ? GetTekVozwrat() : mode == TReplay::Redo ? GetTekOtkat() : nullptr;
  if (other == this) other = nullptr;
  // Deletions made here go to the other list's open record, never to a
  // record of this list left open.
  es = false;
  while (true) {
    TElOtkat& r = *FItems.back();
    g.TekMstb = r.nmstb;
    if (mode == TReplay::Redo && other) other->NoV = true;
    if (r.adr1 >= 0 && r.adr2 >= r.adr1 && r.OblA) {
      if (other) other->Open();
      // The index stays at adr1 because the rest of the layer moves down after each deletion: for
      // 3 to 5, index 3 is deleted three times.
      for (int32_t k = r.adr1; k <= r.adr2; ++k)
        std::unique_ptr<TElement> dropped = r.OblA->Delete(r.adr1);
      if (other) {
        other->AddCount();
        other->es = false;
      }
    }
    // Entries go back in the reverse of the order they were saved, so each index fits the layer as
    // it was at that moment.
    for (int32_t k = static_cast<int32_t>(r.OblOtkat.size()) - 1; k >= 0;) {
      TElOblOtkat& en = r.OblOtkat[static_cast<size_t>(k)];
      if (!en.Elem || !en.OblP) {
        --k;
        continue;
      }
      auto joins = [&](const TElOblOtkat& o) { return !o.zameni && o.Elem && o.OblP == en.OblP && o.AdrP == en.AdrP; };
      if (!en.zameni && en.AdrP >= 0 && en.AdrP <= en.OblP->Count()) {
        // A run of entries put back at one index goes in as one block, in
        // the order the single insertions would leave.
        int32_t j = k;
        while (j > 0 && joins(r.OblOtkat[static_cast<size_t>(j - 1)]))
          --j;
        std::vector<std::unique_ptr<TElement>> block;
        block.reserve(static_cast<size_t>(k - j + 1));
        for (int32_t i = j; i <= k; ++i) {
          // Ownership passes to the block, and the entry is nulled so that nothing frees the
          // element twice.
          block.emplace_back(r.OblOtkat[static_cast<size_t>(i)].Elem);
          r.OblOtkat[static_cast<size_t>(i)].Elem = nullptr;
        }
        TOblBufer* obl = en.OblP;
        int32_t adr = en.AdrP;
        obl->InsertBlock(adr, block);
        // One record per element, all at adr: replaying them deletes index adr once for each
        // element put in.
        if (other)
          for (int32_t i = k; i >= j; --i) {
            other->Open();
            other->SetAdres(adr, adr, obl);
            other->AddCount();
          }
        k = j - 1;
        continue;
      }
      // The other list's record must be open before the deletion, so that the replaced element is
      // saved in it; SetAdres then adds the range of the element put back and closes it.
      if (other) other->Open();
      if (en.zameni) std::unique_ptr<TElement> dropped = en.OblP->Delete(en.AdrP);
      std::unique_ptr<TElement> back(en.Elem);
      en.Elem = nullptr;
      en.OblP->Insert(en.AdrP, std::move(back));
      if (other) {
        other->SetAdres(en.AdrP, en.AdrP, en.OblP);
        other->AddCount();
      }
      --k;
    }
    if (mode != TReplay::Own) FastenerServices2D().SoberiKrepegOkn(g.TekOkn);
    // Read before pop_back, which destroys the record r refers to.
    int32_t group = r.New;
    FItems.pop_back();
    if (FItems.empty()) CountOtkat = 0;
    if (mode == TReplay::Redo && other) other->NoV = false;
    if (FItems.empty() || group == 0 || FItems.back()->New != group) break;
  }
  es = false;
}

void TOtkat::Get() {
  Replay(TReplay::Undo);
}

void TOtkat::Verni() {
  Replay(TReplay::Redo);
}

void TOtkat::GetOO() {
  Replay(TReplay::Own);
}

// Highlights and redraws what the records a1 to a2 added. The range is held to the layer's present
// size, which may have changed since the record was made.
void TOtkat::ZaswetEl(int32_t a1, int32_t a2) {
  for (int32_t i = a1; i <= a2; ++i) {
    TElOtkat& r = Items(i);
    if (!r.OblA) continue;
    for (int32_t k = std::max(r.adr1, 0); k <= r.adr2 && k < r.OblA->Count(); ++k) {
      TElement* e = r.OblA->Items(k);
      e->Zaswet(true);
      e->Draw();
    }
  }
}

// Without DeleteElems the saved elements are not freed here, so the caller must still hold them.
// An index out of range is ignored.
void TOtkat::Delete(int32_t Index, bool DeleteElems) {
  if (Index < 0 || Index >= Count()) return;
  if (DeleteElems) FItems[static_cast<size_t>(Index)]->DeleteElems();
  FItems.erase(FItems.begin() + Index);
  if (FItems.empty()) CountOtkat = 0;
}

void TOtkat::DeleteAll(bool DeleteElems) {
  if (DeleteElems)
    for (auto& r : FItems)
      r->DeleteElems();
  FItems.clear();
  CountOtkat = 0;
}

void TOtkat::ClearO(TOtkat* V, bool DeleteElems) {
  DeleteAll(DeleteElems);
  if (V) V->DeleteAll(DeleteElems);
}

// ---- selection-buffer transforms ----

void AffinWyd(const Pnt& sdwig, const Pnt& tpov, bool gde, double fi, double ms, bool ris, TOblBufer* Obl) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd || wyd->Count() == 0) return;
  if (!Obl) Obl = g.TablSloev[g.TekSloy];
  // The transform runs only while IdetAffin is set, and the flag is cleared below, so a repeated
  // call does not move the selection twice.
  if (g.IdetAffin)
    for (int32_t i = 0; i < wyd->Count(); ++i) {
      TElement* e = wyd->Items(i);
      e->AdresObl = Obl;
      e->Affin(gde, fi, sdwig.xp, sdwig.yp, ms, tpov, ris);
    }
  g.IdetAffin = false;
  g.FlagRazm = false;
}

void AffinWydOtkat(const Pnt& sdwig, const Pnt& tpov, bool otkat, double fi, double ms) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd || wyd->Count() == 0) return;
  if (otkat && !FastenerServices2D().SohranNomPaneli()) FastenerServices2D().NumerKrepegSloy(wyd);
  if (g.IdetAffin) {
    TOtkat* undo = GetTekOtkat();
    for (int32_t i = 0; i < wyd->Count(); ++i) {
      TElement* e = wyd->Items(i);
      TOblBufer* layer = e->AdresObl;
      // A layer that is longer after Affin has gained an element at its end; that last index is
      // recorded, so undo deletes it again.
      int32_t before = layer ? layer->Count() : 0;
      e->Affin(true, fi, sdwig.xp, sdwig.yp, ms, tpov, otkat);
      if (otkat && undo && layer && layer->Count() > before) {
        int32_t last = layer->Count() - 1;
        undo->Add(last, last, layer);
        undo->AddCount();
      }
    }
  }
  g.IdetAffin = false;
  g.FlagRazm = false;
  if (otkat) FastenerServices2D().SoberiKrepegOkn(g.TekOkn);
}

} // namespace orv
