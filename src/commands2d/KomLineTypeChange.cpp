/*
 * Gives drawing elements the line type and colour chosen in a dialog model. ShowLineTypeDialog
 * stores the choice in the current command's LineTypeParams; picks (IzmLineTypeStep) and the
 * selection walk (ChangeLineTypeSelected) read it back through CurrentLineTypeParams. An element
 * is then changed in place, copied from layer 0 into the current layer, or moved to layer 0. The
 * run shares CommandState2D().CountSpl: while it is 0 no undo record is open, so it is raised
 * after a change and reset at the end. What the run adds to layer 0 is recorded as one range,
 * starting at LayerCountAtStart.
 */
#include "commands2d/KomLineTypeChange.h"

#include <algorithm>
#include <memory>

#include "base/MessageDialogs.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/KomVspomPostr.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Peres.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {

// Built on first use, so a dialog can be installed whatever the order of static initialisation.
TLineTypeDialog& LineTypeDialog() {
  static TLineTypeDialog dialog;
  return dialog;
}

bool IsCurve(const TElement& e) {
  return e.nom == KindLin || e.nom == KindOkr || e.nom == KindDug;
}

double CustomWidth() {
  TOvParams* p = OvParams();
  return p ? p->Lines().WidthCustom : 0;
}

// The first change of a run opens its undo record; every record of the
// run takes the run's group, so that one undo takes them all back.
void OpenRun(TOtkat* undo) {
  // A non-zero CountSpl means the run's record is already open, so callers raise CountSpl after
  // this call; raising it earlier would leave the run without a record.
  if (!undo || CommandState2D().CountSpl != 0) return;
  undo->Open();
  ++undo->CountOtkat;
  undo->AddCount();
}

// The element's state before its change, to be put back in its place.
void SaveForUndo(TOtkat* undo, TOblBufer* list, int32_t index, const TElement* e, bool once) {
  // Picks pass once = true, since the same element can be picked again within a run; the selection
  // walk passes false, as it comes to an index of a list a single time.
  if (!undo || undo->Count() == 0) return;
  if (once) {
    undo->AddElOblC(list, index, e, true);
    return;
  }
  // The copy belongs to the undo record after release().
  std::unique_ptr<TElement> c;
  e->Copy(c);
  if (c) undo->Last().OblOtkat.push_back({list, index, c.release(), true});
}

// Case 1: a new type and colour in place.
bool ChangeInPlace(TElement* e, TOblBufer* list, int32_t index, int32_t T, const TPColor& C, bool once) {
  // An element that already has both values is turned down before OpenRun, so it opens no record
  // and does not count as a change.
  if (e->tipl == T && e->ColorEl == C) return false;
  // A structure takes a new colour with T = -1, but no line type.
  if (T != -1 && dynamic_cast<TStructurs*>(e)) return false;
  TOtkat* undo = GetTekOtkat();
  OpenRun(undo);
  // Has to run before NewTL_Color: the saved copy must hold the old type and colour.
  SaveForUndo(undo, list, index, e, once);
  if (undo) undo->AddCount();
  e->Delete();
  e->NewTL_Color(T, C);
  list->ElementChanged(index);
  e->Draw();
  return true;
}

// The copy of e in layer 0 as a construction element.
void CopyToLayer0(TElement* e, TOblBufer* layer0, const TPColor& C) {
  // Delete does not free the element here: e is still read by Wrobl on the next line.
  e->Delete();
  TElement* c = layer0->Wrobl(e);
  if (!c) return;
  c->tipl = 0;
  c->tolst = -1;
  c->ColorEl = C;
  c->jrk = false;
  // Relies on Wrobl having put the copy at the end of layer 0.
  layer0->ElementChanged(layer0->Count() - 1);
  c->Draw();
}

// Takes the marked elements (ascending indices) out of the list in one
// pass; each goes to the undo record at the index it would have when the
// marked ones were deleted one after the other.
void RemoveMarked(TOblBufer& list, const std::vector<int32_t>& marked, TOtkat* undo) {
  if (marked.empty()) return;
  const int32_t first = marked.front();
  std::vector<std::unique_ptr<TElement>> tail;
  tail.reserve(static_cast<size_t>(list.Count() - first));
  // Taking from the end shifts no remaining index; the reverse below restores the list order.
  while (list.Count() > first)
    tail.push_back(list.Extract(list.Count() - 1));
  std::reverse(tail.begin(), tail.end());
  std::vector<std::unique_ptr<TElement>> kept;
  kept.reserve(tail.size());
  size_t m = 0;
  int32_t removed = 0;
  for (size_t j = 0; j < tail.size(); ++j) {
    const int32_t index = first + static_cast<int32_t>(j);
    // One cursor over marked is enough because its indices ascend; an unsorted vector would leave
    // marked elements in the list.
    if (m < marked.size() && marked[m] == index) {
      ++m;
      // With 2 and 4 marked, element 2 is recorded at 2 and element 4 at 4 - 1 = 3. The record
      // takes ownership; without one, the element stays in tail and is freed on return.
      if (undo && undo->Count() > 0) undo->AddElObl(&list, index - removed, tail[j].release());
      ++removed;
    } else {
      kept.push_back(std::move(tail[j]));
    }
  }
  // The kept elements merely return to their list, so NeRisovat is held at true while they go in.
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  if (!kept.empty()) list.InsertBlock(first, kept);
}

void WalkSelected(TOblBufer& list, int32_t layer, int32_t T) {
  TGprDat& g = Gpr();
  TOblBufer* layer0 = g.TablSloev[0];
  TCommandState2D& s = CommandState2D();
  // Indices are collected and the elements removed after the loop, because a removal inside it
  // would shift the ones still to be visited.
  std::vector<int32_t> leaving;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TElement* e = list.Items(i);
    if (IsRamka(e)) continue;
    if (e->nom == KindBlock || e->nom == 16) {
      // The inner list is walked with the outer layer number, so elements inside a block take the
      // colour of the layer that holds the block.
      if (TOblBufer* inner = e->InnerLayer()) WalkSelected(*inner, layer, T);
      if (e->jrk) {
        e->Zaswet(false);
        e->Draw();
      }
      continue;
    }
    if (!e->jrk) continue;
    // The mark is cleared first, which is why the branches below redraw the element even when
    // nothing changes.
    e->Zaswet(false);
    Primitiv found;
    found.OblAdres = &list;
    found.adres = i;
    found.npr = e->nom;
    if (T == 0 && IsCurve(*e) && layer0 && &list != layer0) {
      // Leaves its list with the others in one pass below.
      OpenRun(GetTekOtkat());
      CopyToLayer0(e, layer0, NewLineTypeColour(*e, layer));
      if (TOtkat* undo = GetTekOtkat()) undo->AddCount();
      leaving.push_back(i);
      ++s.CountSpl;
      continue;
    }
    if (T != 0 && &list != layer0) {
      if (ChangeInPlace(e, &list, i, T, NewLineTypeColour(*e, layer), false))
        ++s.CountSpl;
      else
        e->Draw();
      continue;
    }
    // With type 0 this is reached by elements other than segments, circles and arcs;
    // ChangeElementLineType turns them down, and they are redrawn without their mark.
    if (!ChangeElementLineType(found, layer)) e->Draw();
  }
  RemoveMarked(list, leaving, GetTekOtkat());
}

} // namespace

TVspomPostrState* CurrentVspomPostrState() {
  TCommandState2D& s = CommandState2D();
  auto* c = s.Current ? dynamic_cast<TcmStrVspomPostr*>(s.Current.get()) : nullptr;
  return c ? &c->Vspom : nullptr;
}

// ---- the dialog ----

TFormTLChange::TFormTLChange() {
  // OnChanged is still empty at this point, so the first InitTl notifies nobody.
  HelpContext = CurrentCommand().GetHelpContext();
  InitTl();
}

int32_t TFormTLChange::ItemLineType(int32_t item) {
  if (item < 0) return -1;
  return item == 9 ? 0 : item + 1;
}

std::vector<std::string> TFormTLChange::Items() const {
  std::vector<std::string> out;
  for (int32_t i = 0; i < ItemCount; ++i)
    out.emplace_back(LineTypeName(ListIndexToLineType(i)));
  return out;
}

void TFormTLChange::InitTl() {
  TGprDat& g = Gpr();
  // No selection shows the sample of type 1, which also keeps -1 from being used as an index into
  // TablColor.
  const int32_t T = ItemIndex < 0 ? 1 : ItemLineType(ItemIndex);
  // Type 0 fixes the colour to TablColor[0] and closes the colour group, in agreement with the
  // early return in Result.
  if (T == 0) {
    SampleColor = g.TablColor[0].Color;
    IndexC = csCurrent;
    IndexS = 0;
    ColorGroupEnabled = false;
  } else {
    ColorGroupEnabled = true;
    switch (IndexC) {
    case csChoose: SampleColor = ChosenColor; break;
    case csLayer: {
      TOblBufer* l = g.TablSloev[g.TekSloy];
      SampleColor = l ? l->Color : 0;
      break;
    }
    default: SampleColor = g.TablColor[static_cast<size_t>(T)].Color;
    }
  }
  // Comes last, so that a listener reads the finished state.
  if (OnChanged) OnChanged();
}

void TFormTLChange::SelectItem(int32_t item) {
  if (!ListEnabled || item < 0 || item >= ItemCount) return;
  ItemIndex = item;
  InitTl();
}

bool TFormTLChange::ColorButton(int32_t tag) {
  if (tag < csCurrent || tag > csKeep) return false;
  if (tag == csChoose) {
    // The dialog works on a local copy, so ChosenColor keeps its value when it is cancelled.
    uint32_t colour = ChosenColor;
    if (!TDialogs::ColorDialog(colour)) return false;
    ChosenColor = colour;
  }
  IndexC = tag;
  IndexS = tag - 1;
  InitTl();
  return true;
}

// While pressed there is no type for csCurrent to take its colour from, so that button is disabled
// and csKeep is set. Release selects item 0 but leaves the colour button as it was.
void TFormTLChange::SetNotEditTl(bool down) {
  NotEditTl = down;
  if (down) {
    ItemIndex = -1;
    InitTl();
    IndexC = csKeep;
    IndexS = csKeep - 1;
  } else {
    ItemIndex = 0;
    InitTl();
  }
  ListEnabled = !down;
  CurrentButtonEnabled = !down;
}

// Encodes the choice for NewLineTypeColour: a ColorNew other than -1 is a colour to use; -1 with
// PoSloyNew 1 asks for the layer's colour; -1 with -1 keeps the element's own.
TLineTypeParams TFormTLChange::Result() const {
  TGprDat& g = Gpr();
  TLineTypeParams p;
  p.LineTypeNew = ItemIndex < 0 ? -1 : ItemLineType(ItemIndex);
  if (p.LineTypeNew == 0) {
    p.ColorNew = static_cast<int32_t>(g.TablColor[0].Color);
    p.PoSloyNew = 1;
    return p;
  }
  switch (IndexC) {
  case csCurrent: {
    // LineTypeNew is -1 or positive here, as 0 has returned above; max turns -1 into index 1.
    const TPColor& c = g.TablColor[static_cast<size_t>(std::max(p.LineTypeNew, 1))];
    p.ColorNew = static_cast<int32_t>(c.Color);
    p.PoSloyNew = c.PoSloy ? 1 : 0;
    break;
  }
  case csChoose:
    p.ColorNew = static_cast<int32_t>(ChosenColor);
    p.PoSloyNew = 0;
    break;
  case csLayer:
    p.ColorNew = -1;
    p.PoSloyNew = 1;
    break;
  default: p.ColorNew = -1; p.PoSloyNew = -1;
  }
  return p;
}

void SetLineTypeDialog(TLineTypeDialog dialog) {
  LineTypeDialog() = std::move(dialog);
}

bool ShowLineTypeDialog() {
  if (!LineTypeDialog()) return false;
  TFormTLChange form;
  if (!LineTypeDialog()(form)) return false;
  // An OK counts as true even when the current command carries no line-type parameters; the choice
  // is then dropped.
  if (TLineTypeParams* p = CurrentLineTypeParams()) *p = form.Result();
  return true;
}

// ---- applying the choice ----

TLineTypeParams* CurrentLineTypeParams() {
  TCommandState2D& s = CommandState2D();
  if (!s.Current) return nullptr;
  // The pointer leads into the current command, so it must not be kept beyond that command's life.
  auto* c = dynamic_cast<TcmEditChangeLineType*>(s.Current.get());
  return c ? &c->LineTypeParams : nullptr;
}

TPColor NewLineTypeColour(const TElement& Element, int32_t Layer) {
  const TLineTypeParams* p = CurrentLineTypeParams();
  if (!p) return Element.ColorEl;
  if (p->ColorNew != -1) return {static_cast<uint32_t>(p->ColorNew), p->PoSloyNew == 1};
  if (p->PoSloyNew == -1) return Element.ColorEl;
  TGprDat& g = Gpr();
  // A layer number outside 0..255 or an empty slot gives colour 0, still marked as by layer.
  TOblBufer* l = Layer >= 0 && Layer <= 255 ? g.TablSloev[Layer] : nullptr;
  return {l ? l->Color : 0, true};
}

bool ChangeElementLineType(const Primitiv& Found, int32_t Layer) {
  const TLineTypeParams* p = CurrentLineTypeParams();
  TOblBufer* list = Found.OblAdres;
  if (!p || !list || Found.adres < 0 || Found.adres >= list->Count()) return false;
  TGprDat& g = Gpr();
  TCommandState2D& s = CommandState2D();
  TElement* e = list->Items(Found.adres);
  TOblBufer* layer0 = g.TablSloev[0];
  const bool inLayer0 = list == layer0;
  const int32_t T = p->LineTypeNew;
  const TPColor C = NewLineTypeColour(*e, Layer);
  TOtkat* undo = GetTekOtkat();
  // T = -1 comes here too and changes the colour alone. In layer 0 it matches no branch, so
  // construction elements stay as they are.
  if (T != 0 && !inLayer0) {
    if (!ChangeInPlace(e, list, Found.adres, T, C, true)) return false;
  } else if (T > 0 && inLayer0) {
    TOblBufer* current = g.TablSloev[g.TekSloy];
    if (!current) return false;
    bool made = false, est = false;
    const double width = CustomWidth();
    if (e->nom == KindLin) {
      LIN piece;
      DaiKusokLin(static_cast<TLin*>(e)->Tli, piece, Found.pl, est);
      made = NewLin(current, C, T, 0, 0, width, piece);
    } else if (e->nom == KindOkr) {
      // A circle yields an arc when est is set, otherwise a whole new circle; the construction
      // circle itself stays in layer 0.
      const OKR& o = static_cast<TOkr*>(e)->TOk;
      DUGA arc;
      DaiKusokOkr(o, arc, Found.pl, est);
      made = est ? NewDug(current, C, static_cast<uint16_t>(T), 0, 0, width, arc)
                 : NewOkr(current, C, static_cast<uint16_t>(T), width, o);
    } else if (e->nom == KindDug) {
      DUGA arc;
      DaiKusokDug(static_cast<TDug*>(e)->Tdu, arc, Found.pl, est);
      made = NewDug(current, C, static_cast<uint16_t>(T), 0, 0, width, arc);
    }
    // Other kinds, such as text, make nothing and leave before an undo record is opened.
    if (!made) return false;
    OpenRun(undo);
    if (undo) {
      // The new element is the last of its layer, so the recorded range is that single index.
      const int32_t last = current->Count() - 1;
      undo->Add(last, last, current);
      undo->AddCount();
    }
    current->Last()->Draw();
  } else if (T == 0 && !inLayer0 && IsCurve(*e) && layer0) {
    OpenRun(undo);
    // The copy is made before list->Delete takes e out; an element handed back by Delete is freed
    // at the closing brace.
    CopyToLayer0(e, layer0, C);
    {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      std::unique_ptr<TElement> detached = list->Delete(Found.adres);
    }
    if (undo) undo->AddCount();
  } else {
    return false;
  }
  ++s.CountSpl;
  return true;
}

void IzmLineTypeStep() {
  TCommandState2D& s = CommandState2D();
  if (!s.Current) return;
  TcmCommand& cmd = *s.Current;
  TGprDat& g = Gpr();
  TOblBufer* layer0 = g.TablSloev[0];
  if (cmd.CmdFirstRun) {
    // Marks where the run's additions to layer 0 begin, so it must be taken before the first pick
    // is handled.
    s.LayerCountAtStart = layer0 ? layer0->Count() : 0;
    cmd.CmdFirstRun = false;
  }
  if (s.Click && g.TekWid) {
    Primitiv found;
    g.TekWid->FindPrmAllW(TKindSet{KindLin, KindOkr, KindDug, KindText, KindSplain, KindBlockM, KindSborkaM}, s.Point,
                          found, true, true);
    if (found.npr != 0) ChangeElementLineType(found, found.nomsl);
  }
  if ((cmd.CmdFinish || cmd.CmdCancel) && s.CountSpl > 0) {
    TOtkat* undo = GetTekOtkat();
    if (undo && undo->Count() > 0) {
      if (layer0 && layer0->Count() > s.LayerCountAtStart) {
        // With 12 elements at the start and 15 now, the range is 12..14. It is added before GetOO,
        // so a cancel works on a record that includes these copies.
        undo->SetAdres(s.LayerCountAtStart, layer0->Count() - 1, layer0);
        undo->AddCount();
      }
      if (cmd.CmdCancel) undo->GetOO();
      undo->es = false;
    }
    s.CountSpl = 0;
  }
}

void ChangeLineTypeSelected() {
  TCommandState2D& s = CommandState2D();
  TGprDat& g = Gpr();
  const TLineTypeParams* p = CurrentLineTypeParams();
  // Makes the first change of the walk open a new undo record.
  s.CountSpl = 0;
  TOblBufer* layer0 = g.TablSloev[0];
  if (p && g.TekWid) {
    const int32_t T = p->LineTypeNew;
    if (T == 0) s.LayerCountAtStart = layer0 ? layer0->Count() : 0;
    // The index i doubles as the layer whose colour serves; layer 0 itself is not walked.
    for (int32_t i = 1; i < g.TekWid->Count(); ++i)
      WalkSelected(*g.TekWid->Items(i), i, T);
    TOtkat* undo = GetTekOtkat();
    if (T == 0 && s.CountSpl > 0 && undo && undo->Count() > 0 && layer0 && layer0->Count() > s.LayerCountAtStart) {
      undo->SetAdres(s.LayerCountAtStart, layer0->Count() - 1, layer0);
      undo->AddCount();
    }
  }
  if (TOtkat* undo = GetTekOtkat()) undo->es = false;
  ClearSelectionBuffer();
  // The command finishes even when there were no parameters or nothing was selected.
  if (s.Current) s.Current->CmdFinish = true;
}

} // namespace orv
