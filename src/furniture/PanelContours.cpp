// The prepared contour of a panel: band data per element, the elements
// moved by the offsets of their bands, ordered into closed contours and
// joined again where neighbours no longer meet.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Materials.h"

namespace orv {

namespace {

// Offsets of this size or less leave an element where it is.
constexpr double MinOffset = 0.001;
// The smallest radius an offset arc or circle keeps.
constexpr double MinRadius = 0.001;
// Ends of a corner arc closer than this give a straight joint.
constexpr double MinJointArc = 5e-10;

// Guards join: StartOf, EndOf, SetStart and SetEnd take whatever is not a line for an arc, so
// other elements must be stopped first.
void CheckLineOrArc(const T2DElement& e) {
  if (!e.IsLine() && !e.IsArc()) throw E2DError::CreateInvalidElType(e);
}

T2DPoint StartOf(const T2DElement& e) {
  return e.IsLine() ? e.AsLine().Pos1 : e.AsArc().Pos1;
}

T2DPoint EndOf(const T2DElement& e) {
  return e.IsLine() ? e.AsLine().Pos2 : e.AsArc().Pos2;
}

// Moves the end point only. An arc keeps its centre, so p has to lie on its circle, or its two
// ends would have different radii.
void SetStart(T2DElement& e, const T2DPoint& p) {
  if (e.IsLine())
    e.AsLine().Pos1 = p;
  else
    e.AsArc().Pos1 = p;
}

void SetEnd(T2DElement& e, const T2DPoint& p) {
  if (e.IsLine())
    e.AsLine().Pos2 = p;
  else
    e.AsArc().Pos2 = p;
}

T2DPoint ScaledFrom(const T2DPoint& center, const T2DPoint& p, double factor) {
  return T2DPoint{center.x + (p.x - center.x) * factor, center.y + (p.y - center.y) * factor};
}

// Moves the element away from the material (on its left) by offset; a
// negative offset moves it into the material.
void OffsetElement(T2DElement& e, double offset, int32_t level) {
  switch (e.ElType()) {
  case T2DElementType::etLine: {
    T2DLine& line = e.AsLine();
    // The left normal; subtracting it moves the line to its right. A line from (0,0) to (10,0)
    // with offset 2 gives d = (0,2) and ends up at y = -2.
    const double a = line.LineAngle() + std::numbers::pi / 2;
    const T2DPoint d{std::cos(a) * offset, std::sin(a) * offset};
    line.Pos1 = line.Pos1 - d;
    line.Pos2 = line.Pos2 - d;
    break;
  }
  case T2DElementType::etArc: {
    T2DArc& arc = e.AsArc();
    const double r = arc.ArcRadius();
    if (r <= 0) break;
    // Scaling both ends about the centre keeps their angles: r = 10 and offset 2 with ArcDir set
    // give the factor 1.2. The lower bound stops an offset of -15 from making the factor negative,
    // which would throw the ends to the opposite side of the centre.
    const double nr = std::max(arc.ArcDir ? r + offset : r - offset, MinRadius);
    arc.Pos1 = ScaledFrom(arc.Center, arc.Pos1, nr / r);
    arc.Pos2 = ScaledFrom(arc.Center, arc.Pos2, nr / r);
    break;
  }
  case T2DElementType::etCircle: {
    T2DCircle& circle = e.AsCircle();
    // A circle has no direction to tell its material side, so the nesting level decides whether a
    // positive offset enlarges or shrinks it.
    circle.CirRadius = std::max(level % 2 == 0 ? circle.CirRadius + offset : circle.CirRadius - offset, MinRadius);
    break;
  }
  default: break;
  }
}

// The point where the line's extension meets the arc's full circle, for a
// line that comes before the arc (lineFirst) or after it; false when no
// candidate qualifies.
bool LineArcCorner(const T2DLine& line, const T2DArc& arc, bool lineFirst, const T2DPoint& firstEnd, T2DPoint& result) {
  const T2DPoint d = line.Pos2 - line.Pos1;
  double t[2] = {};
  const int n = LineCircleIntersectParams2D(line.Pos1, d, arc.Center, arc.ArcRadius(), t[0], t[1]);
  const T2DPoint joined = lineFirst ? arc.Pos1 : arc.Pos2;
  const T2DPoint free = lineFirst ? arc.Pos2 : arc.Pos1;
  bool found = false;
  for (int i = 0; i < n; ++i) {
    // t runs from 0 at the line's start to 1 at its end. A corner at or beyond the end that stays
    // fixed would collapse or reverse the line.
    if (lineFirst ? t[i] <= 0.001 : t[i] >= 0.999) continue;
    const T2DPoint p = line.Pos1 + d * t[i];
    // Keeps only points to the left of the chord from the arc's free end to its joined end.
    if (CrossProduct2D(joined - free, p - free) <= 0) continue;
    if (!found || Distance2D(p, firstEnd) < Distance2D(result, firstEnd)) result = p;
    found = true;
  }
  return found;
}

} // namespace

bool TFurnPanel::PrepareContours() {
  auto contours = std::make_unique<TContoursList>();
  TElemButtInfoList infos;
  // Works on locals, so an exception in RollButts leaves the previous list and its infos in place
  // as a pair.
  RollButts(*FContour, *contours, FForDrawing, infos);
  // The old prepared elements point to the old infos: both go together.
  FContourList = std::move(contours);
  FTempButtList = std::move(infos);
  FContourSizeMin = FContourSizeMax = T2DPoint{0, 0};
  if (FContourList->Count() == 0) return false;
  FContourList->Gabarits(FContourSizeMin, FContourSizeMax);
  return true;
}

void TFurnPanel::RollButts(T2DElemList& contour, TContoursList& contourList, TFurnContourMode mode,
                           TElemButtInfoList& infos) {
  FHasEdging = false;
  const int count = contour.Count();
  const size_t first = infos.size();
  // While the contour is ordered its elements carry their infos, and the
  // elements of nested lists nothing, so that every prepared element's Data
  // is its info or nil; the contour gets its own Data back afterwards.
  struct TRestore {
    std::vector<std::pair<T2DElement*, void*>> Saved;
    // Runs on an exception too, since join can raise after Data has been replaced.
    ~TRestore() {
      for (auto& [e, data] : Saved)
        e->Data = data;
    }
    void Set(T2DElement* e, void* data) {
      Saved.emplace_back(e, e->Data);
      e->Data = data;
      if (e->IsList())
        for (T2DElement* child : e->AsList())
          if (child) Set(child, nullptr);
    }
  } restore;
  for (int i = 0; i < count; ++i) {
    auto info = std::make_unique<TElemButtInfo>();
    info->ElemIndex = i;
    if (T2DElement* e = contour.Objects(i)) restore.Set(e, info.get());
    // Added for an empty slot too, so positions keep matching element indexes. Data holds the bare
    // pointer, which stays valid when the list grows, because the info itself does not move.
    infos.push_back(std::move(info));
  }

  TMaterialList* materials = DS() ? DS()->MtList() : nullptr;
  auto bandMaterial = [&](const TFurnButt& butt, bool designerSetting) -> TMaterial* {
    if (designerSetting && DS() && DS()->IgnoreButtMaterial()) return Material();
    return materials ? materials->AddMaterial(butt.Material()) : nullptr;
  };
  for (TFurnButt* butt : *FButts) {
    const int32_t index = butt->ElemIndex();
    if (index < 0 || index >= count) continue;
    TElemButtInfo& info = *infos[first + index];
    switch (mode) {
    case fcmDrawing:
    case fcmWorkpiece:
    case fcmPart:
    case fcmPartContour: {
      if (butt->Profile() && butt->Profile()->Count() > 0) FHasEdging = true;
      info.Material = bandMaterial(*butt, true);
      const bool workpiece = mode == fcmDrawing || mode == fcmWorkpiece;
      // Bands on the same element add up in Thickness, while Material and Butt come from the last
      // one. In fcmDrawing a clipping band with a contour offset of -2 and an allowance of 0.5
      // gives -1.5, so the element moves 1.5 into the material.
      if (!workpiece || butt->ClipPanel()) info.Thickness += butt->ContourOffset(mode);
      if (mode == fcmDrawing) info.Thickness += butt->Allowance();
      info.Butt = butt;
      break;
    }
    // Adds no offset, and leaves FHasEdging false.
    case fcmEditor:
      info.Material = bandMaterial(*butt, false);
      info.Butt = butt;
      break;
    }
  }

  contourList.AddAndOrder(contour);

  // The cast holds because Set replaced Data in nested elements as well, and joints receive an
  // info of their own.
  auto infoOf = [&](const T2DElement* e) -> TElemButtInfo* { return static_cast<TElemButtInfo*>(e->Data); };
  for (int k = 0; k < contourList.Count(); ++k) {
    TOrderedContour& ordered = contourList.Contour(k);
    bool moved = false;
    for (T2DElement* e : ordered) {
      TElemButtInfo* info = infoOf(e);
      if (!info) continue;
      info->OrderedElem = e;
      if (std::fabs(info->Thickness) > MinOffset) {
        OffsetElement(*e, info->Thickness, ordered.Level());
        moved = true;
      }
    }
    if (!moved || ordered.Count() < 2) continue;

    // Joins the pair and gives the corner element to insert between them,
    // or nil.
    auto join = [&](T2DElement& a, T2DElement& b) -> std::unique_ptr<T2DElement> {
      CheckLineOrArc(a);
      CheckLineOrArc(b);
      if (SamePoint2D(EndOf(a), StartOf(b))) return nullptr;
      T2DPoint p1, p2;
      const int hits = a.Intersect(b, p1, p2);
      // Neighbours that now cross are cut at the crossing. Moved 1 into the material, the sides
      // (0,0)-(10,0) and (10,0)-(10,10) become y = 1 and x = 9 and are cut at (9,1). A hit on the
      // start of a is refused, as it would leave a without length.
      if (hits > 0 && !SamePoint2D(p1, StartOf(a))) {
        T2DPoint p = p1;
        if (hits == 2 && Distance2D(p2, EndOf(a)) < Distance2D(p1, EndOf(a))) p = p2;
        SetEnd(a, p);
        SetStart(b, p);
        return nullptr;
      }
      T2DPoint corner;
      bool extended = false;
      // Neighbours that no longer reach each other are lengthened to a shared corner: the same
      // sides moved 1 outwards meet at (11,-1). Two arcs have no such case and go on to the joint
      // below.
      if (a.IsLine() && b.IsLine())
        extended = LinesIntersection2D(a.AsLine().Pos1, a.AsLine().Pos2, b.AsLine().Pos1, b.AsLine().Pos2, corner);
      else if (a.IsLine() && b.IsArc())
        extended = LineArcCorner(a.AsLine(), b.AsArc(), true, EndOf(a), corner);
      else if (a.IsArc() && b.IsLine())
        extended = LineArcCorner(b.AsLine(), a.AsArc(), false, EndOf(a), corner);
      if (extended) {
        SetEnd(a, corner);
        SetStart(b, corner);
        return nullptr;
      }

      TElemButtInfo* infoA = infoOf(&a);
      TElemButtInfo* infoB = infoOf(&b);
      // The copies go back by the larger thickness, and their crossing becomes the centre of the
      // corner arc. With 2 on both sides they return to where they were before the offset, and the
      // arc gets radius 2 about the old corner.
      const double back = std::max(infoA ? infoA->Thickness : 0.0, infoB ? infoB->Thickness : 0.0);
      std::unique_ptr<T2DElement> copyA = a.MakeCopy(), copyB = b.MakeCopy();
      OffsetElement(*copyA, -back, ordered.Level());
      OffsetElement(*copyB, -back, ordered.Level());
      std::unique_ptr<T2DElement> joint;
      if (copyA->Intersect(*copyB, p1, p2) == 1) {
        const T2DPoint pa = a.ClosestPoint(p1), pb = b.ClosestPoint(p1);
        if (Distance2D(pa, pb) < MinJointArc) {
          joint = std::make_unique<T2DLine>(pa, pb);
        } else {
          auto arc = std::make_unique<T2DArc>(pa, pb, p1, true);
          if (arc->ArcAngle() > std::numbers::pi) arc->ArcDir = false;
          joint = std::move(arc);
        }
        SetEnd(a, pa);
        SetStart(b, pb);
      } else {
        joint = std::make_unique<T2DLine>(EndOf(a), StartOf(b));
      }
      auto info = std::make_unique<TElemButtInfo>();
      info->Material = infoA && infoA->Material ? infoA->Material : (infoB ? infoB->Material : nullptr);
      info->OrderedElem = joint.get();
      joint->Data = info.get();
      // Goes behind the contour's own infos, whose positions FindOrderedElem relies on.
      infos.push_back(std::move(info));
      return joint;
    };

    const int n = ordered.Count();
    // Runs backwards, so an insertion shifts only pairs already joined: with four elements, a
    // joint put at 3 leaves the pairs (1,2) and (0,1) in place.
    for (int i = n - 2; i >= 0; --i)
      if (std::unique_ptr<T2DElement> joint = join(*ordered.Objects(i), *ordered.Objects(i + 1)))
        ordered.Insert(i + 1, joint.release());
    if (std::unique_ptr<T2DElement> joint = join(*ordered.Last(), *ordered.First())) ordered.Add(std::move(joint));
  }
}

T2DElement* TFurnPanel::FindOrderedElem(int32_t elemIndex) const {
  if (elemIndex < 0 || elemIndex >= static_cast<int32_t>(FTempButtList.size())) return nullptr;
  const TElemButtInfo& info = *FTempButtList[elemIndex];
  // A position past the contour's own elements is a joint's, whose ElemIndex does not match, and
  // gives null. The element returned belongs to the prepared list and goes with the next
  // PrepareContours.
  return info.ElemIndex == elemIndex ? info.OrderedElem : nullptr;
}

void TFurnPanel::FindOrderedContour(T2DElemList& outList, TFurnButtList* newButts) const {
  // Follows the info list, so the contour's elements come by index and the joints after them, not
  // in contour order.
  for (const auto& info : FTempButtList) {
    if (!info->OrderedElem) continue;
    const int position = outList.AddCopy(*info->OrderedElem);
    if (!newButts || info->ElemIndex < 0) continue;
    for (const TFurnButt* butt : *FButts) {
      if (butt->ElemIndex() != info->ElemIndex) continue;
      TFurnButt* copy = newButts->Add();
      copy->Assign(*butt);
      // Bands are renumbered to their element's place in outList: if slot 1 of the contour is
      // empty, element 2 arrives at position 1 of an empty list and its bands get index 1.
      copy->SetElemIndex(position);
    }
  }
}

} // namespace orv
