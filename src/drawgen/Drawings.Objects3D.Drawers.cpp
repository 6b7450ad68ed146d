/*
 * Draws one view of a 3D model as 2D lines, arcs, sizes and position balloons.
 * TObjViewDrawer::Draw turns the camera, fixes the projection matrix and builds a tree of
 * TObjectViewRect nodes, which feed their objects to a THLModel; the resulting segments return to
 * the nodes by owner and are merged, measured and drawn into buffers. The tree owns the nodes,
 * while TRectList also keeps a flat list of raw pointers to them, so both must be renewed
 * together. AlignAndDrawSPC works from the rectangles and buffers that Draw leaves behind and
 * therefore has to follow it.
 */
#include "drawgen/Drawings.Objects3D.Drawers.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "base/Localization.h"
#include "commands2d/Paste3DViewDrawer.h"
#include "doc2d/Obl2DConvert.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.AlignViews.h"
#include "drawgen/Drawings.Drawers.Butts.h"
#include "drawgen/Drawings.Drawers.Cuts.h"
#include "drawgen/Drawings.Drawers.Tables.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawgen/Drawings.Objects3D.Drawers.Positions.h"
#include "drawgen/Drawings.Panel.Drawers.h"
#include "drawgen/Drawings.Shtamp.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.h"
#include "view3d/BoundaryDetection.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {

constexpr double PointTolerance = 0.001;

// Depth is not compared: a segment from (10, 5, 0) to (10.0005, 5, 300) is seen end on and counts
// as a point.
bool ProjectsToPoint(const THLLine& line) {
  return std::fabs(line.Pos1.x - line.Pos2.x) < PointTolerance && std::fabs(line.Pos1.y - line.Pos2.y) < PointTolerance;
}

// The result is a snapshot of the child pointers, empty for null and for an object without a list,
// so callers need no check of their own.
std::vector<TObject3D*> ChildrenOf(TObject3D* obj) {
  std::vector<TObject3D*> out;
  if (!obj || !obj->List()) return out;
  T3DObjectList* list = obj->AsList();
  out.reserve(static_cast<size_t>(list->Count()));
  for (int32_t i = 0; i < list->Count(); ++i)
    out.push_back(list->Objects(i));
  return out;
}

// A CSG operation has a child list like a group, but AddObjectsToHL must treat it as a body; this
// test tells the two apart.
bool IsCSG(const TObject3D* obj) {
  return dynamic_cast<const TCSGOperation*>(obj) != nullptr;
}

// A progress handler of a sub-step: p of the step reported as base + k·p
// with the stage text; the cancel flag is shared both ways.
THLProgressEvent SubProgress(const TFormProgressEvent& report, bool& cancel, double base, double k,
                             const std::string& info) {
  // The handler holds report and cancel by reference, so both must outlive it; the text is copied.
  // With base 70 and k 0.15, a step at 40 is reported as 76. The shared flag is read after the
  // report, so a cancel made there reaches the step at once.
  return [&report, &cancel, base, k, info](bool& c, double p) {
    if (report) report(base + k * p, cancel, info);
    if (cancel) c = true;
    if (c) cancel = true;
  };
}

// The part p of child k of n, mapped into the parent's handler.
THLProgressEvent ChildProgress(const THLProgressEvent& parent, int32_t k, int32_t n) {
  if (!parent) return {};
  // Child 2 of 4, counted from 0, covers 50 to 75: its own 50 percent becomes 50 + 12.5 = 62.5.
  // The parent is copied into the handler, and an empty parent gives an empty handler, which
  // callers test before calling.
  return [parent, k, n](bool& c, double p) { parent(c, 100.0 / n * k + p / n); };
}

void Report(const THLProgressEvent& p, bool& cancel, double percent) {
  if (p) p(cancel, percent);
}

// The drawing colour of the objects, cached for one call: the object's own
// colour, else the nearest owner's that has one, else the designer's.
class TColorCache {
public:
  TColor ColorOf(TObject3D* obj) {
    // Only the object asked for is cached, not the owners passed on the way up. A null object is
    // allowed and gives 0, which matters for elements whose Data is empty.
    auto it = FCache.find(obj);
    if (it != FCache.end()) return it->second;
    TColor c = clNone;
    for (TObject3D* o = obj; o && c == clNone; o = o->Owner())
      c = o->Color();
    if (c == clNone) c = obj && obj->DS() ? obj->DS()->LinesColor() : 0;
    FCache.emplace(obj, c);
    return c;
  }

private:
  std::unordered_map<TObject3D*, TColor> FCache;
};

// Splits the items by colour: the last remaining item's colour starts a
// group, which takes every item of that colour (scanning from the last to
// the first); the routine runs on the group, which is then appended back.
template <class TItem, class TOwnerOf, class TRoutine>
void ForEachColorGroup(std::vector<TItem>& items, TColorCache& colors, const TOwnerOf& ownerOf,
                       const TRoutine& routine) {
  // The items are moved out first and come back group by group, so the routine may shrink or
  // replace its group and the list follows. Colours red1, blue1, red2 give the groups {red2, red1}
  // and {blue1}, and the list ends as red2, red1, blue1. Each round takes at least the last item,
  // so the loop ends.
  std::vector<TItem> work;
  work.swap(items);
  while (!work.empty()) {
    const TColor color = colors.ColorOf(ownerOf(work.back()));
    std::vector<TItem> group;
    // Counting down keeps the indexes still to be visited valid after an erase.
    for (size_t i = work.size(); i-- > 0;)
      if (colors.ColorOf(ownerOf(work[i])) == color) {
        group.push_back(work[i]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
      }
    routine(group, color);
    items.insert(items.end(), group.begin(), group.end());
  }
}

// The elements of an owning list taken out (the list keeps nothing) and
// put back.
std::vector<T2DElement*> TakeElements(T2DElemList& list) {
  // Between this call and PutElements nobody owns the elements: the vector holds bare pointers.
  // Whoever takes them must put them into an owning list again.
  std::vector<T2DElement*> out;
  out.reserve(static_cast<size_t>(list.Count()));
  while (list.Count() > 0)
    out.push_back(list.Extract(0));
  return out;
}

void PutElements(T2DElemList& list, const std::vector<T2DElement*>& elements) {
  for (T2DElement* e : elements)
    list.Add(e);
}

TObject3D* OwnerOfLine(THLLine* line) {
  return line->Owner;
}

TObject3D* OwnerOfElement(T2DElement* element) {
  // The cast is unchecked: Data must hold a TObject3D pointer or null.
  return static_cast<TObject3D*>(element->Data);
}

void AddBounds(bool& found, T2DPoint& lo, T2DPoint& hi, const T2DPoint& a, const T2DPoint& b) {
  // Expects a to be the lower corner and b the upper one, because a is compared only with lo and b
  // only with hi. Until the first box arrives lo and hi are not read, so callers may leave them
  // unset.
  if (!found) {
    lo = a, hi = b, found = true;
    return;
  }
  lo.x = std::min(lo.x, a.x), lo.y = std::min(lo.y, a.y);
  hi.x = std::max(hi.x, b.x), hi.y = std::max(hi.y, b.y);
}

void AddLinesBounds(bool& found, T2DPoint& lo, T2DPoint& hi, const THLLines& lines) {
  for (const THLLine* l : lines)
    AddBounds(found, lo, hi, {l->Min.x, l->Min.y}, {l->Max.x, l->Max.y});
}

void AddElementsBounds(bool& found, T2DPoint& lo, T2DPoint& hi, const T2DElemList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    T2DPoint a, b;
    list.Objects(i)->Gabarits(a, b);
    AddBounds(found, lo, hi, a, b);
  }
}

LIN LineOf(const THLLine& l) {
  return LIN{l.Pos1.x, l.Pos1.y, l.Pos2.x, l.Pos2.y};
}

} // namespace

// ---------------------------------------------------------------------------
// TObjectViewRect

TObjectViewRect::TObjectViewRect(TObjectViewRect* owner, TObject3D* obj) : Obj(obj), FOwner(owner) {
  // The view drawer is inherited at construction only. The root therefore needs SetViewDrawer
  // before AddObjects, or its descendants would have no drawer and would not enter the flat list.
  if (owner) FViewDrawer = owner->FViewDrawer;
  VisibleArcs.SetOwnsObjects(true);
  HiddenArcs.SetOwnsObjects(true);
}

TObjectViewRect::~TObjectViewRect() = default;

TObjectViewRect* TObjectViewRect::Root() {
  TObjectViewRect* r = this;
  while (r->FOwner)
    r = r->FOwner;
  return r;
}

void TObjectViewRect::AddObjects(const TList3D& list) {
  AddObjectsOf(list.Items());
}

void TObjectViewRect::AddObjectsOf(const std::vector<TObject3D*>& objects) {
  // Builds the subtree depth first, so that in the drawer's flat list a parent precedes its
  // children. An object that is skipped takes its whole subtree with it: a hidden group hides its
  // visible children too, unless AddHiddenObjects is set.
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  const bool addHidden = set && set->AddHiddenObjects;
  FRectList.reserve(FRectList.size() + objects.size());
  if (FViewDrawer) FViewDrawer->RectList().reserve(FViewDrawer->RectList().size() + objects.size());
  for (TObject3D* obj : objects) {
    if (!obj) continue;
    if (!obj->Visible() && !addHidden) continue;
    if (typeid(*obj) == typeid(TModelLimits) || dynamic_cast<TAuxLine3D*>(obj) || dynamic_cast<TLightSource*>(obj))
      continue;
    if (obj->List() && obj->AsList()->Count() == 0) continue;
    if (dynamic_cast<TSize3D*>(obj)) {
      // Sizes get no node and are gathered at the root, so they are drawn once, in the root's
      // buffer, and never inside an object's block.
      Root()->Sizes.Add(obj);
      continue;
    }
    auto node = std::make_unique<TObjectViewRect>(this, obj);
    TObjectViewRect* n = node.get();
    FRectList.push_back(std::move(node));
    // The flat list gets the bare pointer while the parent keeps the ownership. Growth of the
    // parent's vector moves only the unique_ptr, so the pointer stays valid as long as the tree
    // lives.
    if (FViewDrawer) FViewDrawer->RectList().push_back(n);
    if (obj->List()) n->AddObjectsOf(ChildrenOf(obj));
  }
  FRectList.shrink_to_fit();
}

void TObjectViewRect::AddSilhouette(THLModel& hl, TObject3D* obj) {
  TBoundaryDetection bd;
  bd.SetTransformMatrix(hl.TransformationMatrix());
  // An explicit stack replaces recursion; pushing the children in reverse makes them come off in
  // their list order.
  std::vector<TObject3D*> stack{obj};
  while (!stack.empty()) {
    TObject3D* o = stack.back();
    stack.pop_back();
    if (auto* mesh = dynamic_cast<TTriMesh*>(o)) {
      for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
        const TTriangleList* list = mesh->TriLists(i);
        // Lists of up to six triangles get no outline from here. A list whose Render throws is
        // skipped alone, and the remaining ones still give theirs.
        if (!list || list->Count() <= 6) continue;
        try {
          bd.Render(*list);
        } catch (const std::exception&) {
          continue;
        }
        const std::vector<TBDLine>& outline = bd.Boundary();
        hl.SetLinesCapacity(hl.LineCount() + static_cast<int32_t>(outline.size()));
        for (const TBDLine& s : outline) {
          if (std::fabs(s.V1.x - s.V2.x) < PointTolerance && std::fabs(s.V1.y - s.V2.y) < PointTolerance) continue;
          // The owner is the mesh, not the object the call started from, so AddHLLinesToRects
          // gives the segment to a node made for that mesh.
          hl.LinesList().push_back(std::make_unique<THLLine>(s.V1, s.V2, mesh));
        }
      }
    }
    std::vector<TObject3D*> children = ChildrenOf(o);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// Draw runs this twice over the tree, first for the edges and then for the bodies. Plain groups
// add nothing themselves, only through their children. Extrusion bodies and CSG operations are
// left out of the edge pass and get a silhouette in the second one; a trajectory body gets both.
void TObjectViewRect::AddObjectsToHL(THLModel& hl, const THLProgressEvent& onProgress, bool onlyEdges) {
  const int32_t n = static_cast<int32_t>(FRectList.size());
  for (int32_t k = 0; k < n; ++k)
    FRectList[static_cast<size_t>(k)]->AddObjectsToHL(hl, ChildProgress(onProgress, k, n), onlyEdges);
  if (!Obj || (Obj->List() && !IsCSG(Obj))) return;
  if (onlyEdges) {
    if (auto* fastener = dynamic_cast<TFastener*>(Obj)) {
      // In the body-only style a fastener gives no edges if it has triangles to show; one without
      // triangles still gives its edges, so that it does not vanish from the view.
      const bool onlyBody = FViewDrawer && FViewDrawer->Params().FastDrawStyle == fdsOnlyBody;
      if (!(onlyBody && fastener->TriListsCount() > 0)) hl.AddObjectEdges(Obj);
    } else if (!dynamic_cast<TExtrusionBody*>(Obj) && !IsCSG(Obj)) {
      hl.AddObjectEdges(Obj);
    }
    return;
  }
  hl.AddObject(Obj);
  if (dynamic_cast<TTrajectoryBody*>(Obj) || IsCSG(Obj) || dynamic_cast<TExtrusionBody*>(Obj)) AddSilhouette(hl, Obj);
}

void TObjectViewRect::AddHLLine(THLLine* line, bool visible) {
  if (!line || ProjectsToPoint(*line)) return;
  (visible ? VisibleLines : HiddenLines).push_back(line);
  line->UpdateData();
}

// Works from the leaves up, so a grandchild's lines pass through its parent and all end at the
// root. The lists are emptied on the way, otherwise DrawLines would draw the same lines again for
// the child. CalcRect must run before this: afterwards the children have nothing left to measure.
void TObjectViewRect::MoveLinesToOwner() {
  for (auto& child : FRectList)
    child->MoveLinesToOwner();
  if (!FOwner) return;
  FOwner->VisibleLines.insert(FOwner->VisibleLines.end(), VisibleLines.begin(), VisibleLines.end());
  FOwner->HiddenLines.insert(FOwner->HiddenLines.end(), HiddenLines.begin(), HiddenLines.end());
  VisibleLines.clear();
  HiddenLines.clear();
  // Arc lists own their elements, so these are extracted and handed over; the line lists hold bare
  // pointers and can simply be copied and cleared.
  PutElements(FOwner->VisibleArcs, TakeElements(VisibleArcs));
  PutElements(FOwner->HiddenArcs, TakeElements(HiddenArcs));
  for (TObject3D* s : Sizes)
    FOwner->Sizes.Add(s);
  Sizes.Clear();
}

void TObjectViewRect::OptimizeLines(const THLProgressEvent& onProgress, bool optimizeInBlocks) {
  bool cancel = false;
  Report(onProgress, cancel, 0);
  if (optimizeInBlocks) {
    const int32_t n = static_cast<int32_t>(FRectList.size());
    for (int32_t k = 0; k < n; ++k) {
      bool childCancel = false;
      THLProgressEvent sub = ChildProgress(onProgress, k, n);
      // The wrapper notes the child's cancel locally, because the child returns nothing that would
      // show it. On a cancel the parent's handler is then called with the flag already set, which
      // passes the stop up through every level of the recursion.
      FRectList[static_cast<size_t>(k)]->OptimizeLines(
          [&](bool& c, double p) {
            if (sub) sub(c, p);
            if (c) childCancel = true;
          },
          true);
      if (childCancel) {
        if (onProgress) {
          bool c = true;
          onProgress(c, 0);
        }
        return;
      }
    }
  }
  int32_t step = 0;
  auto stage = [&](bool& c, double p) {
    // Each merging step takes ten points: step 2 at 50 percent is reported as 20 + 5 = 25.
    if (onProgress) onProgress(c, step * 10 + p / 10);
    if (c) cancel = true;
  };
  if (!VisibleLines.empty()) {
    TColorCache colors;
    std::vector<THLLine*> items(VisibleLines.begin(), VisibleLines.end());
    // Visible lines are merged within one colour only, since a merged line has a single owner and
    // is later drawn in that owner's colour. After a cancel the routine returns at once, and the
    // untouched groups still go back into the list, so no line is lost.
    ForEachColorGroup(items, colors, OwnerOfLine, [&](std::vector<THLLine*>& group, TColor) {
      if (cancel) return;
      THLLines lines(group.begin(), group.end());
      ++step;
      lines.FuseByPointKD(stage);
      ++step;
      lines.FuseByLinesKD(stage);
      // A separate list keeps the overlap merge among the arcs of this colour; only its result
      // joins VisibleArcs.
      T2DElemList arcs;
      arcs.SetOwnsObjects(true);
      ++step;
      lines.FuseLinesToArcsAndCircles(stage, arcs);
      MergeOverlappingElements(arcs);
      PutElements(VisibleArcs, TakeElements(arcs));
      group.assign(lines.begin(), lines.end());
    });
    VisibleLines.assign(items.begin(), items.end());
    if (cancel) return;
  }
  // Hidden lines are merged in one go without colour groups, because DrawHiddenLines gives them
  // all the same colour.
  if (!HiddenLines.empty()) {
    ++step;
    HiddenLines.FuseByPointKD(stage);
    if (cancel) return;
    ++step;
    HiddenLines.FuseByLinesKD(stage);
    if (cancel) return;
    ++step;
    HiddenLines.FuseLinesToArcsAndCircles(stage, HiddenArcs);
    if (cancel) return;
    MergeOverlappingElements(HiddenArcs);
  }
  if ((!VisibleLines.empty() || VisibleArcs.Count() > 0) && (!HiddenLines.empty() || HiddenArcs.Count() > 0)) {
    VisibleLines.RemoveInvisibleUnderVisible(HiddenLines);
    // A hidden element that a visible one covers wholly goes.
    for (int32_t h = HiddenArcs.Count() - 1; h >= 0; --h) {
      const T2DElement& hidden = *HiddenArcs.Objects(h);
      for (int32_t v = 0; v < VisibleArcs.Count(); ++v) {
        const T2DElement& visible = *VisibleArcs.Objects(v);
        T2DElemList pair;
        pair.SetOwnsObjects(true);
        pair.AddCopy(hidden);
        pair.AddCopy(visible);
        MergeOverlappingElements(pair);
        if (pair.Count() == 1 && TContourComparator::CompareElems(*pair.Objects(0), visible)) {
          HiddenArcs.Delete(h);
          // The reference to the hidden element ends with its deletion, so the inner loop must
          // stop here.
          break;
        }
      }
    }
  }
}

void TObjectViewRect::DrawHiddenLines() {
  const TOvModelViewParams& p = FViewDrawer->Params();
  const int32_t type = FViewDrawer->HiddenLineType();
  const TPColor color{p.HideLinesColor, false};
  for (const THLLine* l : HiddenLines)
    NewLin(BlockBufer, color, type, 0, 0, -1, LineOf(*l));
  for (int32_t i = 0; i < HiddenArcs.Count(); ++i)
    Add2DElementToObl(BlockBufer, *HiddenArcs.Objects(i), static_cast<uint16_t>(type), p.HideLinesColor);
}

// Both lists come back with the same content but ordered by colour. The arcs have to leave their
// owning list for the grouping and are put back at the end.
void TObjectViewRect::DrawVisibleLines() {
  TColorCache colors;
  std::vector<THLLine*> lines(VisibleLines.begin(), VisibleLines.end());
  ForEachColorGroup(lines, colors, OwnerOfLine, [&](std::vector<THLLine*>& group, TColor color) {
    for (const THLLine* l : group)
      NewLin(BlockBufer, TPColor{color, false}, 1, 0, 0, -1, LineOf(*l));
  });
  VisibleLines.assign(lines.begin(), lines.end());
  std::vector<T2DElement*> elements = TakeElements(VisibleArcs);
  ForEachColorGroup(elements, colors, OwnerOfElement, [&](std::vector<T2DElement*>& group, TColor color) {
    for (const T2DElement* e : group)
      Add2DElementToObl(BlockBufer, *e, 1, color);
  });
  PutElements(VisibleArcs, elements);
}

void TObjectViewRect::DrawSizes(const TMatrix4& m) {
  for (TObject3D* obj : Sizes) {
    auto* size = dynamic_cast<TSize3D*>(obj);
    if (!size) continue;
    const TMatrix4 global = size->GlobalMatrix();
    // Position is given in the owner's coordinates, hence the owner's matrix here, while the end
    // (Size along x) and the height point (Length along y) are in the size's own coordinates and
    // take its full matrix.
    TVector3d s = size->Position();
    if (size->Owner()) s = VectorTransform(s, size->Owner()->GlobalMatrix());
    const TVector3d e = VectorTransform(TVector3d{size->Size(), 0, 0}, global);
    const TVector3d h = VectorTransform(TVector3d{0, size->Length(), 0}, global);
    const TVector3d s2 = VectorTransformPerspective(s, m);
    const TVector3d e2 = VectorTransformPerspective(e, m);
    const TVector3d h2 = VectorTransformPerspective(h, m);
    // A size seen along its own direction has both ends at one point and cannot be drawn in this
    // view. For the others the value passed on is the size's own, not the projected distance.
    if (SamePoint2D({s2.x, s2.y}, {e2.x, e2.y})) continue;
    TSizeDrawer::DrawParallelRazmer(BlockBufer, Pnt{e2.x, e2.y}, Pnt{s2.x, s2.y}, Pnt{h2.x, h2.y}, size->Value());
  }
}

void TObjectViewRect::DrawLines(const THLProgressEvent& onProgress, const TMatrix4& transformationMatrix) {
  const bool blocks = FViewDrawer->Params().MakeObjectsBlocks;
  TGprGuard<TOblBufer*> structure(Gpr().TekStructur);
  for (auto& child : FRectList) {
    TObject3D* obj = child->Obj;
    TBlock* block = nullptr;
    // Without blocks, under a CSG operation, or for a layer, the child draws straight into this
    // node's buffer. Otherwise it gets a block named after the object, for example "Name (поз.5)"
    // when its position formats as 5. The buffer chosen here is also where AlignAndDrawSPC later
    // puts the balloon.
    if (!blocks || obj->FindOwner(&TCSGOperation::ClassInfo) || dynamic_cast<TLayer3D*>(obj)) {
      child->BlockBufer = BlockBufer;
    } else {
      std::string heading = obj->Name();
      if (!obj->ArtPos().empty())
        heading += " (" + TranslateStr("поз") + "." + TDrawingCalc::GetObjArtPosFormat(obj) + ")";
      block = NewBlock(BlockBufer, heading, false);
      child->BlockBufer = block ? block->InnerLayer() : BlockBufer;
    }
    child->DrawLines({}, transformationMatrix);
    if (block && block->InnerLayer()->Count() == 0) {
      // The block goes; no node keeps its list (a balloon would be drawn
      // into freed memory).
      child->ForgetBuffer(block->InnerLayer());
      const int32_t index = BlockBufer->IndexOf(block);
      if (index >= 0) BlockBufer->Delete(index);
    }
  }
  bool cancel = false;
  // The node's own hidden lines enter the buffer before its visible ones, and both follow the
  // children's drawing.
  DrawHiddenLines();
  Report(onProgress, cancel, 50);
  DrawVisibleLines();
  Report(onProgress, cancel, 100);
  DrawSizes(transformationMatrix);
}

void TObjectViewRect::ForgetBuffer(const TOblBufer* layer) {
  if (BlockBufer == layer) BlockBufer = nullptr;
  for (auto& child : FRectList)
    child->ForgetBuffer(layer);
}

// Measures the subtree from the leaves up and returns whether it holds anything drawn. With
// nothing found, Min, Max and Center keep their former values, so the parent uses a child's box
// only on true. Such a node, and every node of the avStandart view, is barred from a balloon
// through FNotDrawSPC.
bool TObjectViewRect::CalcRect() {
  bool found = false;
  T2DPoint lo, hi;
  AddLinesBounds(found, lo, hi, VisibleLines);
  AddLinesBounds(found, lo, hi, HiddenLines);
  AddElementsBounds(found, lo, hi, VisibleArcs);
  AddElementsBounds(found, lo, hi, HiddenArcs);
  for (auto& child : FRectList)
    if (child->CalcRect()) AddBounds(found, lo, hi, child->Min, child->Max);
  if (found) {
    Min = lo, Max = hi;
    Center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  }
  FNotDrawSPC = !found || (FViewDrawer && FViewDrawer->ViewType() == avStandart);
  return found;
}

double TObjectViewRect::AreaRect() const {
  return std::fabs(Max.x - Min.x) * std::fabs(Max.y - Min.y);
}

void TObjectViewRect::CalcRectKoef() {
  if (FNotDrawSPC) {
    KoefRect = 999999;
    return;
  }
  const double w = std::fabs(Max.x - Min.x), h = std::fabs(Max.y - Min.y);
  const double big = std::max(w, h);
  KoefRect = big > 0 ? std::min(w, h) / big : 1;
}

// ---------------------------------------------------------------------------
// TRectList

void TRectList::SetModelRect(std::unique_ptr<TObjectViewRect> value) {
  // The former tree dies here and the pointers in the flat list with it, which is why Draw clears
  // the list first.
  FModelRect = std::move(value);
}

// Gives the first node when an object has several. The model's root node is not in the list and is
// not found here.
int32_t TRectList::RectIndexByObj(const TObject3D* obj) const {
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i]->Obj == obj) return static_cast<int32_t>(i);
  return -1;
}

TObjectViewRect* TRectList::RectByObj(const TObject3D* obj) const {
  const int32_t index = RectIndexByObj(obj);
  // A missing object is reported through ListIndexError with index -1 instead of a null result;
  // use RectIndexByObj where absence is normal.
  if (index < 0) ListIndexError(index);
  return (*this)[static_cast<size_t>(index)];
}

void TRectList::CalcRectsKoefs() {
  for (TObjectViewRect* r : *this)
    r->CalcRectKoef();
}

void TRectList::UnCheckDuplicates() {
  // A node goes when an earlier one has its position text and its centre
  // (within 0.001). The earlier centres of each text are kept on a grid of
  // 0.002, so only the neighbouring cells are asked.
  auto cell = [](double v) { return static_cast<int64_t>(std::floor(v / 0.002)); };
  // The key refers to the text by pointer but compares its content, so the strings returned by
  // ArtPos must outlive the map.
  struct TKey {
    const std::string* Text;
    int64_t X, Y;
    bool operator==(const TKey& o) const { return *Text == *o.Text && X == o.X && Y == o.Y; }
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      return std::hash<std::string>()(*k.Text) ^ (size_t(k.X) * 73856093u) ^ (size_t(k.Y) * 19349663u);
    }
  };
  std::unordered_multimap<TKey, const TObjectViewRect*, THash> earlier;
  earlier.reserve(size());
  std::vector<bool> drop(size(), false);
  for (size_t i = 0; i < size(); ++i) {
    const TObjectViewRect* r = (*this)[i];
    const std::string& text = r->Obj->ArtPos();
    const int64_t cx = cell(r->Center.x), cy = cell(r->Center.y);
    for (int64_t dx = -1; dx <= 1 && !drop[i]; ++dx)
      for (int64_t dy = -1; dy <= 1 && !drop[i]; ++dy) {
        auto range = earlier.equal_range(TKey{&text, cx + dx, cy + dy});
        for (auto it = range.first; it != range.second; ++it)
          if (SamePoint2D(it->second->Center, r->Center)) {
            drop[i] = true;
            break;
          }
      }
    // Dropped nodes are entered too, so closeness chains: of centres at 0, 0.0008 and 0.0016 with
    // one text, the third goes because of the second, though it is 0.0016 from the first.
    earlier.emplace(TKey{&text, cx, cy}, r);
  }
  // Compacts the list in place and keeps its order. Only the pointers go; the nodes stay in the
  // tree, with their lines.
  size_t k = 0;
  for (size_t i = 0; i < size(); ++i)
    if (!drop[i]) (*this)[k++] = (*this)[i];
  resize(k);
}

// ---------------------------------------------------------------------------
// TObjViewDrawer

TObjViewDrawer::TObjViewDrawer(TAssemblyViewType viewType)
    : FViewType(viewType), FParams(std::make_unique<TOvModelViewParams>()) {
  InitViewAngles();
}

TObjViewDrawer::~TObjViewDrawer() = default;

void TObjViewDrawer::InitViewAngles() {
  switch (FViewType) {
  case avFront: FAngleX = 0, FAngleY = 0; break;
  case avBack: FAngleX = 0, FAngleY = 180; break;
  case avLeft: FAngleX = 0, FAngleY = 90; break;
  case avRight: FAngleX = 0, FAngleY = -90; break;
  case avTop: FAngleX = 90, FAngleY = 0; break;
  case avBottom: FAngleX = -90, FAngleY = 0; break;
  case avStandart: FAngleX = 20, FAngleY = -20; break;
  // The camera view sets no angles, and Draw does not read them for it.
  case avCamera: break;
  }
}

void TObjViewDrawer::SetParams(const TOvModelViewParams& value) {
  FParams->Assign(value);
  // The stored form has no merging switch; the caller's choice is kept.
  FParams->OptimizeLines = value.OptimizeLines;
}

int32_t TObjViewDrawer::HiddenLineType() const {
  return FParams->HideLinesStyle == 1 ? 3 : 2;
}

TMatrix4 TObjViewDrawer::Draw(TObject3D* obj) {
  TList3D list;
  list.Add(obj);
  return Draw(obj->DS(), list);
}

TMatrix4 TObjViewDrawer::Draw(TDesigner3D* ds, const TList3D& list3D) {
  FDesigner = ds;
  FRectList.clear();
  TRenderer* render = ds->Render();
  struct TLock {
    TRenderer* R;
    explicit TLock(TRenderer* r) : R(r) {
      if (R) R->LockUpdate();
    }
    ~TLock() {
      if (R) R->UnLockUpdate();
    }
  } lock(render);

  // The camera is kept (unless this view draws with it as it stands) and
  // put back before anything that may fail.
  TCamera3D* camera = ds->Camera();
  // Declared after the lock, so on an exception the camera is restored before the renderer is
  // unlocked. Restore drops the copy, which makes the later call from the destructor harmless.
  struct TCameraKeeper {
    TCamera3D* Camera = nullptr;
    std::unique_ptr<TCamera3D> Copy;
    void Restore() {
      if (!Copy) return;
      Camera->Assign(*Copy);
      Copy.reset();
    }
    ~TCameraKeeper() { Restore(); }
  } keeper;
  if (FViewType != avCamera && camera) {
    keeper.Camera = camera;
    keeper.Copy = std::make_unique<TCamera3D>(ds->ActiveViewport());
    keeper.Copy->Assign(*camera);
    camera->SetAngleX(FAngleX);
    camera->SetAngleY(FAngleY);
    camera->SetPerspective(false);
  }
  TMatrix4 m = IdentityMatrix;
  if (camera) {
    camera->Update();
    ds->Update();
    if (camera->Perspective() || camera->Navigation()) {
      const double mm = ds->MillimetersInPixel();
      // The window matrix works in pixels with y pointing down, so it is scaled to millimetres and
      // y is turned over.
      m = MatrixMultiply(CreateScaleMatrix(mm, -mm, 1), camera->WindowTransformMatrix());
    } else {
      m = MatrixMultiply(CreateScaleMatrix(1, 1, -1), camera->ModelViewMatrix());
    }
    // Shifts the view so that the model's origin falls on zero: if it projects to (120, -40, 5),
    // everything moves by (-120, 40, -5).
    const TVector3d origin = VectorTransformPerspective(TVector3d{0, 0, 0}, m);
    m = MatrixMultiply(CreateTranslationMatrix(-origin.x, -origin.y, -origin.z), m);
  }
  // The only kept copy is the one made above: a camera view has none.
  keeper.Restore();

  auto root = std::make_unique<TObjectViewRect>(nullptr, ds->Model());
  root->SetViewDrawer(this);
  root->BlockBufer = DrBufer();
  TObjectViewRect* r = root.get();
  FRectList.SetModelRect(std::move(root));
  r->AddObjects(list3D);

  {
    // The nodes keep bare pointers to segments that belong to hl. Merging and drawing read them,
    // so they run inside AddHLLinesToRects, before this block ends.
    THLModel hl;
    hl.SetTransformationMatrix(m);
    r->AddObjectsToHL(hl, {}, true);
    r->AddObjectsToHL(hl, {}, false);
    bool cancel = false;
    hl.SetOnProgress(SubProgress(FOnProgress, cancel, 40, 0.1, TranslateStr("Удаление невидимых линий...")));
    if (FParams->ViewStyle == 2 || FParams->ViewStyle == 3) hl.HideLines();
    AddHLLinesToRects(hl, m);
  }

  FViewGabarits4P = Gabarits4P();
  const double scale = Gpr().TekMstb;
  FViewGabarits.BottomLeft = Pnt{r->Min.x / scale, r->Min.y / scale};
  FViewGabarits.TopRight = Pnt{r->Max.x / scale, r->Max.y / scale};
  // When balloons are wanted the overall sizes wait for AlignAndDrawSPC, which draws them after
  // the balloons.
  if (FParams->ShowGabaritSizes && !FParams->DrawPositions() && FViewType != avStandart) DrawGabaritSizes(DrBufer());
  return m;
}

void TObjViewDrawer::AddHLLinesToRects(THLModel& hl, const TMatrix4& m) {
  bool cancel = false;
  auto report = [&](double p, const std::string& info) {
    if (FOnProgress) FOnProgress(p, cancel, info);
  };
  // The nodes of each object, found once; every node takes its object's
  // segments in the model's order.
  std::unordered_map<const TObject3D*, std::vector<TObjectViewRect*>> byOwner;
  byOwner.reserve(FRectList.size());
  for (TObjectViewRect* rect : FRectList)
    byOwner[rect->Obj].push_back(rect);
  auto distribute = [&](int32_t count, auto lineAt, bool visible) {
    // Each list is sized once to what it will hold (sizing every list to
    // the model's line count would cost nodes x lines).
    std::unordered_map<const TObject3D*, size_t> counts;
    counts.reserve(byOwner.size());
    // Segments whose owner has no node are neither counted nor handed out. The check before the
    // increment also keeps such owners out of the map.
    for (int32_t i = 0; i < count; ++i)
      if (byOwner.count(lineAt(i)->Owner)) ++counts[lineAt(i)->Owner];
    for (TObjectViewRect* rect : FRectList) {
      THLLines& lines = visible ? rect->VisibleLines : rect->HiddenLines;
      auto it = counts.find(rect->Obj);
      lines.reserve(lines.size() + (it == counts.end() ? 0 : it->second));
    }
    for (int32_t i = 0; i < count; ++i) {
      THLLine* line = lineAt(i);
      auto it = byOwner.find(line->Owner);
      if (it == byOwner.end()) continue;
      for (TObjectViewRect* rect : it->second)
        rect->AddHLLine(line, visible);
    }
  };
  report(50, TranslateStr("Добавление видимых линий..."));
  distribute(
      hl.LineCount(), [&](int32_t i) { return hl.Lines(i); }, true);
  // Only style 3 shows hidden lines; in style 2 they are removed from view and stay unused in the
  // model.
  if (FParams->ViewStyle == 3) {
    report(60, TranslateStr("Добавление невидимых линий..."));
    distribute(
        hl.HiddenLineCount(), [&](int32_t i) { return hl.HiddenLines(i); }, false);
  }
  if (cancel) return;
  TObjectViewRect* root = FRectList.ModelRect();
  const std::string merging = TranslateStr("Объединение линий...");
  if (FParams->OptimizeLines) {
    root->OptimizeLines(SubProgress(FOnProgress, cancel, 70, 0.15, merging), true);
    if (cancel) return;
  }
  // The order matters: each node is measured while it still holds its own lines, and only then do
  // these move to the root. The second merge there can join lines of different objects of one
  // colour, which the first, made node by node, cannot. With blocks on, the lines stay in their
  // nodes so that each object fills its own block.
  root->CalcRect();
  if (!FParams->MakeObjectsBlocks) {
    root->MoveLinesToOwner();
    root->OptimizeLines(SubProgress(FOnProgress, cancel, 85, 0.1, merging), false);
  }
  if (cancel) return;
  // The last stage runs to its end once begun.
  bool drawCancel = false;
  root->DrawLines(SubProgress(FOnProgress, drawCancel, 95, 0.05, TranslateStr("Отрисовка объектов...")), m);
}

void TObjViewDrawer::DrawGabaritSizes(TOblBufer* buffer) {
  const double scale = Gpr().TekMstb;
  const double gap = GetTextGap() / scale;
  TBoundRect4P r = FViewGabarits4P;
  // The measured extents come from the root rectangle that Draw saved, so balloons added since do
  // not lengthen them. They are stored divided by the scale and multiplied back below: at scale
  // 10, a left edge of 500 is kept as 50 and returns as 500. Where the size lines run depends on
  // the present Gabarits instead.
  r.Left.xp = FViewGabarits.BottomLeft.xp;
  r.Right.xp = FViewGabarits.TopRight.xp;
  r.Bottom.yp = FViewGabarits.BottomLeft.yp;
  r.Top.yp = FViewGabarits.TopRight.yp;
  for (Pnt* p : {&r.Left, &r.Right, &r.Top, &r.Bottom})
    *p = Pnt{p->xp * scale, p->yp * scale};
  const TBoundRect2P b = Gabarits();
  TSizeDrawer::DrawLineRazmer(buffer, r.Left, r.Right, Pnt{r.Right.xp, b.BottomLeft.yp - gap}, false);
  TSizeDrawer::DrawLineRazmer(buffer, r.Bottom, r.Top, Pnt{b.BottomLeft.xp - gap, r.Top.yp}, false);
}

void TObjViewDrawer::AlignAndDrawSPC() {
  if (!FParams->DrawPositions()) return;
  if (FSPCAligner) FSPCAligner->AlignPositions(*this);
  TObjectViewRect* root = FRectList.ModelRect();
  for (TObjectViewRect* rect : FRectList) {
    if (!rect->DrawSPC || !rect->Obj || rect->Obj->ArtPos().empty()) continue;
    // With blocks on, the balloon goes into its object's block and moves with it. A node whose
    // empty block was deleted has a null buffer and gets no balloon.
    TOblBufer* target = FParams->MakeObjectsBlocks ? rect->BlockBufer : (root ? root->BlockBufer : DrBufer());
    if (!target) continue;
    const Pnt center{rect->Center.x, rect->Center.y};
    const Pnt spc{rect->SPCPos.x, rect->SPCPos.y};
    const std::string& pos = rect->Obj->ArtPos();
    switch (FParams->PositionsType) {
    case 0: TSPCDrawer::DrawAssembly(target, center, spc, pos); break;
    // This type is drawn at the part's centre and ignores the place the aligner found. A value
    // outside 0 to 2 draws no balloon.
    case 1: TSPCDrawer::DrawAssemblyCircle(target, center, pos); break;
    case 2: TSPCDrawer::DrawAssemblyShelfCircle(target, center, spc, pos); break;
    default: break;
    }
  }
  if (FParams->ShowGabaritSizes && FViewType != avStandart) DrawGabaritSizes(DrBufer());
}

// ---------------------------------------------------------------------------
// Start-up

namespace {

class TPasteViewDrawer : public IPaste3DViewDrawer {
public:
  TMatrix4 DrawView(TDesigner3D& ds, const TList3D& objects, int32_t viewType, const TOvModelViewParams& params,
                    TOblBufer& target) override {
    // A number outside the known views is moved to the nearest end of the range, so the cast
    // cannot yield a value the switch on view types does not know.
    const auto kind = static_cast<TAssemblyViewType>(std::clamp<int32_t>(viewType, avFront, avCamera));
    TObjViewDrawer drawer(kind);
    drawer.SetParams(params);
    drawer.SetSPCAligner(DefaultSPCAligner());
    const TMatrix4 m = drawer.Draw(&ds, objects);
    drawer.AlignAndDrawSPC();
    // The drawer is local to this call, so its result must be passed to the target before it
    // returns.
    drawer.DrawTo(&target);
    return m;
  }
};

} // namespace

void RegisterDrawgen() {
  // Static because only the address is passed on, and the object must still exist when a view is
  // pasted later.
  static TPasteViewDrawer drawer;
  SetPaste3DViewDrawer(&drawer);
  RegisterItemDrawerClass<TShtampDrawer>("TShtampDrawer");
  // The drawers the panel sheets' leaves name.
  RegisterItemDrawerClass("TContourDrawers", typeid(TContourDrawers),
                          [] { return std::make_unique<TContourDrawers>(false); });
  RegisterItemDrawerClass<TPanelBentViewDrawer>("TPanelBentViewDrawer");
  RegisterItemDrawerClass<TTableFGRDrawer>("TTableFGRDrawer");
  RegisterItemDrawerClass<TTableHolesCoordDrawer>("TTableHolesCoordDrawer");
  RegisterItemDrawerClass<TCutsViewDrawer>("TCutsViewDrawer");
  RegisterItemDrawerClass<TTableButtsListDrawer>("TTableButtsListDrawer");
  RegisterItemDrawerClass<TTablePlasticsListDrawer>("TTablePlasticsListDrawer");
}

} // namespace orv
