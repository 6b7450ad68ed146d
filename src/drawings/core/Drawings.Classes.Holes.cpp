/*
 * Groups drilled holes, fills the hole legend from symbol fragments, moves holes into panel
 * coordinates and keeps fasteners with their hole names and marks. Grouping functions pass
 * temporary lists to a callback, and the combined ones run a further grouping inside that
 * callback. A hole's mark lives in its Tag, while the list of names carries a Checked flag of its
 * own; HoleCaption builds the text that ties both to the filter. The legend works through the
 * shared drawing state from Gpr, including one scratch buffer reused for each row.
 */
#include "drawings/core/Drawings.Classes.Holes.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.Enumerators.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// Values differing by up to this amount, the limit included, fall into one group.
constexpr double SizeTolerance = 0.001;

// Gives the original hole where there is one, else the drilled hole itself. Marks, and the
// legend's depth and drilling mode, are read from it.
const THole& OwnHole(const TDrilledHole& h) {
  return h.OldHole() ? *h.OldHole() : static_cast<const THole&>(h);
}

// Groups by a value: the first remaining hole's value takes every remaining
// hole within the tolerance, scanned from the last to the first.
template <class F> void GroupByValue(const TDrillHoleList& list, const TGroupHolesAction& action, F value) {
  // A working copy, so the caller's list keeps its holes.
  std::vector<TDrilledHole*> rest(list.begin(), list.end());
  while (!rest.empty()) {
    // Fixed for the whole pass, so close values do not chain: 5, 5.0008 and 5.0016 give one group
    // of the first two and another for 5.0016.
    const double v = value(*rest.front());
    // Lives just until the action returns; an action that wants the holes later must copy the
    // pointers.
    TDrillHoleList group(false);
    // Going backwards, an erase does not shift the positions still to be visited. It also reverses
    // the order within the group.
    for (size_t i = rest.size(); i-- > 0;)
      if (std::fabs(value(*rest[i]) - v) <= SizeTolerance) {
        group.Add(rest[i]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      }
    if (group.Count() > 0) action(group);
  }
}

} // namespace

bool IsHoleChecked(const THole& hole) {
  return hole.Tag() == 0;
}

void SetHoleChecked(THole& hole, bool value) {
  hole.SetTag(value ? 0 : -1);
}

std::string HoleCaption(const THole& hole, const std::string& fastName) {
  // A blind hole 5 wide and 12 deep of fastener A takes the form "A [D=5x12]", a hole that is not
  // blind "A [D=5]". The text is also the key for the filter and for finding duplicates, so
  // changing its format changes what they match.
  std::string s = fastName.empty() ? std::string() : fastName + " ";
  s += "[D=" + ChisloToStrRz(hole.Diameter());
  if (hole.DrillMode() == hdmBlind) s += "x" + ChisloToStrRz(hole.Depth());
  return s + "]";
}

void GroupBy_Diam(const TDrillHoleList& list, const TGroupHolesAction& action) {
  GroupByValue(list, action, [](const TDrilledHole& h) { return h.Diameter(); });
}

void GroupBy_Depth(const TDrillHoleList& list, const TGroupHolesAction& action) {
  GroupByValue(list, action, [](const TDrilledHole& h) { return h.Depth(); });
}

void GroupBy_Fast(const TDrillHoleList& list, const TGroupHolesAction& action,
                  const std::vector<std::string>* fastenerNames) {
  // Without a list of names there are no groups. Holes with no fastener, or with one whose name is
  // not listed, reach no group, and a name listed twice passes its group twice.
  if (list.Count() == 0 || !fastenerNames) return;
  for (const std::string& name : *fastenerNames) {
    TDrillHoleList group(false);
    for (TDrilledHole* h : list)
      if (h->Fastener() && h->Fastener()->Name() == name) group.Add(h);
    if (group.Count() > 0) action(group);
  }
}

// Each check runs over the full list, and the groups reach the action in the order of the array,
// empty ones left out.
void GroupByHoleTypeAction(const TDrillHoleList& list, const TGroupHolesAction& action) {
  const THoleTypeCheck kinds[] = {THoleType::IsSkvoznHole, THoleType::IsFrontHole, THoleType::IsBackHole,
                                  THoleType::IsTorecHole};
  for (const THoleTypeCheck& kind : kinds) {
    TDrillHoleList group(false);
    THoleType::GetHolesType(list, group, kind);
    if (group.Count() > 0) action(group);
  }
}

void GroupBy_Diam_Depth(const TDrillHoleList& list, const TGroupHolesAction& action) {
  // The two reversals cancel out: holes A, B, C of one size reach the inner grouping as C, B, A
  // and the action as A, B, C.
  GroupBy_Diam(list, [&](TDrillHoleList& d) { GroupBy_Depth(d, action); });
}

void GroupBy_Diam_Depth_Type(const TDrillHoleList& list, const TGroupHolesAction& action) {
  GroupBy_Diam_Depth(list, [&](TDrillHoleList& g) { GroupByHoleTypeAction(g, action); });
}

void GroupBy_Diam_Depth_Fast(const TDrillHoleList& list, const TGroupHolesAction& action,
                             const std::vector<std::string>* fastenerNames) {
  GroupBy_Diam_Depth(list, [&](TDrillHoleList& g) { GroupBy_Fast(g, action, fastenerNames); });
}

void GroupBy_Diam_Depth_Fast_Type(const TDrillHoleList& list, const TGroupHolesAction& action,
                                  const std::vector<std::string>* fastenerNames) {
  // The type split comes before the fastener split, so the action gets the fasteners of one type
  // together before the next type begins.
  GroupBy_Diam_Depth_Type(list, [&](TDrillHoleList& g) { GroupBy_Fast(g, action, fastenerNames); });
}

// An empty list counts as unchecked, since none_of is true for it.
bool AllHolesUnchecked(const TDrillHoleList& list) {
  return std::none_of(list.begin(), list.end(), [](const TDrilledHole* h) { return IsHoleChecked(OwnHole(*h)); });
}

// ---------------------------------------------------------------------------
// The legend

void FillHolesFRGTable(const TDrillHoleList& list, IHoleLegendTable& table, bool onlyBlind) {
  TCreateDrawingsParams* params = DrawingsParams();
  TCreateDrawingsParamsSet* set = params->ActiveSet();
  // With no active set, or with the option off, the table is left untouched.
  if (!set || !set->Drawing().AdvParams().HolesFRGDraw) return;
  TGprDat& g = Gpr();
  for (const TDrilledHole* h : list) {
    const THole& own = OwnHole(*h);
    const std::string fastName = h->Fastener() ? h->Fastener()->Name() : std::string();
    // The diameter is the drilled hole's, but depth and mode come from the original hole.
    const TOvHoleSymbol* symbol =
        params->FastSymbols().FindHole(fastName, h->Diameter(), own.Depth(), own.DrillMode() == hdmBlind);
    if (!symbol) continue;
    const bool front = THoleType::IsFrontHole(*h), through = THoleType::IsSkvoznHole(*h);
    const bool back = THoleType::IsBackHole(*h), edge = THoleType::IsTorecHole(*h);
    if (onlyBlind && (through || edge)) continue;
    std::string fragment;
    int32_t kind = -1;
    // The order decides when several checks hold: front wins over through, through over back. A
    // through hole shares the front fragment and is told apart by kind 2.
    if (front) {
      fragment = symbol->FrontFragment, kind = 0;
    } else if (through) {
      fragment = symbol->FrontFragment, kind = 2;
    } else if (back) {
      fragment = symbol->BackFragment, kind = 1;
    } else if (edge) {
      fragment = symbol->TorecFragment, kind = 3;
    }
    if (kind < 0 || fragment.empty()) continue;
    fragment = SymbolFragmentFile(fragment);
    // Checked before AddRow, so a missing file leaves no empty row in the table.
    if (!FileExists(fragment)) continue;
    TCustomItemDrawer* row = table.AddRow(fragment, params->GetShortName(*symbol), kind);
    if (!row) continue;
    TOblBufer* scratch = g.WydBufer;
    if (!scratch) continue;
    // The scratch buffer is shared, so leftovers of earlier work must go before the fragment is
    // read in.
    scratch->AllClear();
    double fragmentScale = 1;
    const bool read = TRWFiles::ReadFrgFromFileMstb(fragment, scratch, fragmentScale);
    if (read) {
      // The fragment's elements, scaled to this view, in a block of the row.
      scratch->DeleteMebelElems();
      row->Clear();
      TGprGuard<TOblBufer*> current(g.TekStructur);
      TBlock* block = NewBlock(row->DrBufer(), TranslateStr("Фрагмент отверстия"), false);
      if (block) {
        // Redirects the row's drawing into the block's structure, so the scaled elements end up
        // inside the block. RevertBufer has to follow before the row is used again, or the row
        // would go on measuring and drawing the block's contents.
        row->SetDrBufer(block->Structur.get());
        TGprGuard<bool> affin(g.IdetAffin, true);
        // The factor goes from the fragment's scale to the current one: 0.5 against a TekMstb of
        // 0.1 enlarges 5 times.
        AffinWyd(Pnt{}, Pnt{}, true, 0, fragmentScale / g.TekMstb, true, row->DrBufer());
        row->RevertBufer();
      }
    }
    // Nothing of this row is left for the next one or the next reader.
    scratch->AllClear();
  }
}

// ---------------------------------------------------------------------------
// Panel coordinates

void TransformHolesToPanel(TDrillHoleList& list, const TFurnPanel& panel) {
  // Holes are changed in place and must come in global coordinates; a second call would transform
  // them again. A flat panel needs one inverse matrix for the whole list, while a bent one
  // converts point by point.
  if (!panel.Bent()) {
    TMatrix4 inverse = panel.GlobalMatrix();
    InvertAffineMatrix(inverse);
    for (TDrilledHole* h : list) {
      h->SetPosition(VectorTransform(h->Position(), inverse));
      h->SetDirection(VectorTransformDir(h->Direction(), inverse));
      // Tests the direction already converted above: a hole pointing to negative Z in the panel
      // gets its contour mirrored in y.
      if (h->Contour() && h->Direction().z < 0) h->Contour()->Transform(Create2DScaleMatrix(1, -1));
    }
    return;
  }
  for (TDrilledHole* h : list) {
    // Kept because SetPosition overwrites it, and the edge case below still needs the global
    // point.
    const TVector3d global = h->Position();
    const TVector3d pos = panel.V3DGlobalToObject(global);
    h->SetPosition(pos);
    const T2DElemList* contour = panel.Contour();
    const bool onContour = contour && contour->Count() > 0 && contour->DistanceToPoint({pos.x, pos.y}) < 0.001;
    // Away from the contour the hole is taken as drilled into a face, straight along Z towards the
    // middle: with MiddleZ 8, z 0 gives +1 and z 16 gives -1. On the contour the direction is the
    // difference of two converted points, the position and the point one direction vector further
    // on.
    if (!onContour)
      h->SetDirection({0, 0, pos.z <= panel.MiddleZ() ? 1.0 : -1.0});
    else
      h->SetDirection(panel.V3DGlobalToObject(global + h->Direction()) - pos);
  }
}

// ---------------------------------------------------------------------------
// Fasteners

TFastHole* TFastHoles::AddNew(const THole& hole) {
  // The full caption is the key: a second hole of the same fastener name, size and kind returns
  // null and leaves the first entry as it is.
  const std::string full = HoleCaption(hole, FFastName);
  if (FindFastHole(full)) return nullptr;
  auto e = std::make_unique<TFastHole>();
  e->Checked = IsHoleChecked(hole);
  e->FullName = full;
  e->ShortName = HoleCaption(hole, std::string());
  FItems.push_back(std::move(e));
  return FItems.back().get();
}

bool TFastHoles::FindFastHole(const std::string& fullHoleName) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const auto& e) { return e->FullName == fullHoleName; });
}

TFastenerList::~TFastenerList() {
  Clear();
}

void TFastenerList::Clear() {
  FFastNames.clear();
  if (FOwnsObjects)
    for (TFastener* f : FItems)
      delete f;
  FItems.clear();
}

std::vector<std::string> TFastenerList::FastNames() const {
  std::vector<std::string> names;
  for (const auto& [name, holes] : FFastNames)
    names.push_back(name);
  return names;
}

// An unknown name gives null and creates no entry, unlike the lookup in AddFastener.
TFastHoles* TFastenerList::FastHoles(const std::string& name) const {
  auto it = FFastNames.find(name);
  return it == FFastNames.end() ? nullptr : it->second.get();
}

bool TFastenerList::IsFastNameExcluded(const std::string& name) const {
  return FFastFilter && FFastFilter->IsUnChecked(name);
}

void TFastenerList::AddFastener(TFastener* fast) {
  FItems.push_back(fast);
  // The first fastener of a name creates the entry; later ones with that name share it.
  std::unique_ptr<TFastHoles>& entry = FFastNames[fast->Name()];
  if (!entry) entry = std::make_unique<TFastHoles>(fast->Name());
  for (const auto& hole : fast->Holes()) {
    // The hole is marked before AddNew, which copies the mark. The filter then changes the new
    // entry's Checked alone; the hole keeps its mark until UnCheckAllHoles.
    SetHoleChecked(*hole, true);
    if (TFastHole* added = entry->AddNew(*hole)) added->Checked = !IsFastNameExcluded(added->FullName);
  }
}

void TFastenerList::AddFasteners(const TModel3D* model) {
  // Runs before the null test, so a null model leaves an empty list rather than the previous one.
  Clear();
  if (!model) return;
  auto* root = const_cast<TModel3D*>(model);
  // Asking for TFastener objects is what makes the static_cast valid.
  for (TObject3D* obj : root->Enumerate(&TFastener::ClassInfo))
    AddFastener(static_cast<TFastener*>(obj));
  SortList();
}

void TFastenerList::SortList() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TFastener* a, const TFastener* b) { return a->Name() < b->Name(); });
}

// Takes marks away but sets none, so after a change to a wider filter the holes must be marked
// again first, as AddFasteners does.
void TFastenerList::UnCheckAllHoles() {
  for (TFastener* f : FItems)
    for (const auto& hole : f->Holes())
      if (IsFastNameExcluded(HoleCaption(*hole, f->Name()))) SetHoleChecked(*hole, false);
}

TDrillHoleList* TTextedHolesList::AddHolesGroup(const TDrillHoleList& holes) {
  auto group = std::make_unique<TDrillHoleList>(false);
  for (TDrilledHole* h : holes)
    if (IsHoleChecked(*h)) group->Add(h);
  // Added even when no hole was marked, so each call yields one group, possibly empty. The list
  // owns the group; the returned pointer is for use while it stays there.
  FItems.push_back(std::move(group));
  return FItems.back().get();
}

} // namespace orv
