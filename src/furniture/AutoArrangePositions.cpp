/*
 * Gives the parts of a model their position numbers so that equal parts share one. ArrangeList
 * walks the object tree once for each kind of part, and Collect sends an object either to a group
 * still to be numbered or to FArrangedObjs as a reference. Arrange then numbers the groups one
 * after another. FArrangedObjs and FStartNumber carry on from group to group, so Clear belongs
 * only at the start of a run. ObjectsEqual picks the test by type and hands panels to
 * TPanelComparator, which adds facings, bands, cuts, texture and holes to the contour comparison.
 */
#include "furniture/AutoArrangePositions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/Localization.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Mesh.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

constexpr double kTol = 0.001;

// Strictly below the tolerance, and not transitive: 0 matches 0.0006 and 0.0006 matches 0.0012,
// but 0 does not match 0.0012. Which number a borderline part receives can therefore depend on
// which reference is met first.
bool Near(double a, double b) {
  return std::fabs(a - b) < kTol;
}
bool NearV(const TVector3d& a, const TVector3d& b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

// Keeps Walk from numbering this object as a body; it is recognised by its class name alone.
bool IsModelLimits(const TObject3D* o) {
  return std::string_view(o->ClassType()->ClassName()) == "TModelLimits";
}

// The position text as a whole number of at least 1, else 0.
int32_t PositiveArtPos(const std::string& text) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, v);
  // The whole text must be the number: "12a" gives 0 because r.ptr stops before the end, a value
  // too large for int32_t gives 0 through r.ec, and "007" gives 7.
  if (text.empty() || r.ec != std::errc() || r.ptr != end || v < 1) return 0;
  return v;
}

// Objects that are not solid bodies get the empty key and so sort ahead of those with a named
// material.
std::string MaterialKey(const TObject3D* o) {
  if (const auto* body = dynamic_cast<const TSolidBody*>(o)) return body->MaterialName();
  return std::string();
}

// Contour equality of two lists with the comparator's options.
bool ContoursEqual(T2DElemList& a, T2DElemList& b, bool transform, bool mirror, T2DMatrix* found = nullptr) {
  if (a.Count() != b.Count()) return false;
  TContourComparator cmp;
  cmp.SetCmpContour1(&a);
  cmp.SetCmpContour2(&b);
  cmp.SetAllowTransform(transform);
  cmp.SetAllowMirror(mirror);
  const bool ok = cmp.Compare();
  // Written only on success. ObjectsEqual uses the map to carry things that belong to b onto a.
  if (ok && found) *found = cmp.NeedTransformation();
  return ok;
}

// Order does not matter, but duplicates count: each plane of b can be paired once, so {P, P, Q}
// does not equal {P, Q, Q}. Normal and distance must both agree, so the same plane with its normal
// reversed is a different one.
bool SamePlaneSets(const TPlaneList& a, const TPlaneList& b) {
  if (a.Count() != b.Count()) return false;
  std::vector<bool> used(static_cast<size_t>(b.Count()), false);
  for (int32_t i = 0; i < a.Count(); ++i) {
    bool found = false;
    for (int32_t j = 0; j < b.Count() && !found; ++j) {
      if (used[static_cast<size_t>(j)]) continue;
      const TPlane& p = a[i];
      const TPlane& q = b[j];
      if (NearV(p.N, q.N) && Near(p.d, q.d)) used[static_cast<size_t>(j)] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

bool HasHoles(const TBodyDrillInfo* info) {
  return info && info->Holes().Count() > 0;
}

} // namespace

TFurnPositionOptions ClearedPositionOptions() {
  TFurnPositionOptions o;
  o.StartArtPos = 0;
  o.ArtPosGap = 0;
  o.ArrangeObjectsFirst = o.ArrangeAssemblies = o.ArrangeFasteners = false;
  o.PanelName = o.PanelHoles = o.PanelHolesDir = o.PanelButts = o.PanelCuts = false;
  o.PanelPlastics = o.PanelTexture = o.PanelThickness = false;
  return o;
}

void SetDefaultPositionOptions(TFurnPositionOptions& options) {
  options.StartArtPos = 1;
  options.ArtPosGap = 3;
  options.ArrangeAssemblies = true;
  options.PanelHoles = options.PanelButts = options.PanelCuts = true;
  options.PanelTexture = options.PanelPlastics = true;
  options.PanelThickness = false;
}

// ---------------------------------------------------------------------------
// TAutoPositionMaker

TAutoPositionMaker::TAutoPositionMaker(THoleDrilling* holes) : Options(ClearedPositionOptions()), FHoles(holes) {}

// Also resets the start number, so a caller that wants another start must set it afterwards, as
// ArrangeList does. The lists hold plain pointers; the objects themselves are not touched.
void TAutoPositionMaker::Clear() {
  FArrangedObjs.clear();
  FObjects.clear();
  FStartNumber = 1;
}

void TAutoPositionMaker::Arrange() {
  // New numbers are handed out in this order, so parts of one material in a group are numbered
  // next to each other. The order within a material is unspecified.
  std::sort(FObjects.begin(), FObjects.end(),
            [](const TObject3D* a, const TObject3D* b) { return MaterialKey(a) < MaterialKey(b); });
  const size_t count = FObjects.size();
  for (size_t i = 0; i < count; ++i) {
    TObject3D* obj = FObjects[i];
    TObject3D* equal = nullptr;
    // The earliest matching reference wins. Every object may be compared with every reference, so
    // the time grows with the square of the number of distinct parts.
    for (TObject3D* ref : FArrangedObjs)
      if (ref != obj && ObjectsEqual(obj, ref)) {
        equal = ref;
        break;
      }
    if (equal) {
      // The text is taken over as it stands, so a reference numbered by hand passes on even a
      // position that is not a number. The object is not added to the references, since the one it
      // matched already stands for it.
      AssignArtPos(obj, equal->ArtPos());
    } else {
      AssignArtPos(obj, NewArtPos());
      FArrangedObjs.push_back(obj);
    }
    if (FOnProgress) {
      bool cancel = false;
      // Counts from the index before the step: four objects report 0, 25, 50 and 75, not 100.
      FOnProgress(static_cast<int32_t>(std::lround(static_cast<double>(i) * 100.0 / static_cast<double>(count))),
                  cancel);
      // Ends this group only. The current object has its number already, and ArrangeList goes on
      // to the next group.
      if (cancel) break;
    }
  }
}

std::string TAutoPositionMaker::NewArtPos() {
  return std::to_string(FStartNumber++);
}

void TAutoPositionMaker::AssignArtPos(TObject3D* obj, const std::string& text) {
  obj->SetArtPos(text);
}

TBodyDrillInfo* TAutoPositionMaker::DrillInfo(const TObject3D* body) const {
  return FHoles ? FHoles->Bodies().FindBodyInfo(body) : nullptr;
}

// The first cast that fits obj decides, and its branch always returns, so the order of the
// branches matters if one type derives from another.
bool TAutoPositionMaker::ObjectsEqual(TObject3D* obj, TObject3D* other) {
  // Applies to every kind of object here, not only to panels.
  if (Options.PanelName && obj->Name() != other->Name()) return false;
  if (auto* p1 = dynamic_cast<TFurnPanel*>(obj)) {
    auto* p2 = dynamic_cast<TFurnPanel*>(other);
    if (!p2) return false;
    TPanelComparator cmp(p1, p2, *this);
    return cmp.Compare();
  }
  // Assemblies, like the fasteners below, are compared by name alone; their contents are not
  // looked at.
  if (dynamic_cast<TFurnAsm*>(obj)) return dynamic_cast<TFurnAsm*>(other) && obj->Name() == other->Name();
  if (dynamic_cast<TFastener*>(obj)) return dynamic_cast<TFastener*>(other) && obj->Name() == other->Name();
  if (auto* e1 = dynamic_cast<TExtrusionBody*>(obj)) {
    auto* e2 = dynamic_cast<TExtrusionBody*>(other);
    if (!e2 || e1->MaterialName() != e2->MaterialName() || !Near(e1->Thickness(), e2->Thickness())) return false;
    const TBodyDrillInfo* i1 = DrillInfo(e1);
    const TBodyDrillInfo* i2 = DrillInfo(e2);
    // Holes are not matched for extrusions: a hole in either body makes the two unequal, so a
    // drilled extrusion always gets a number of its own.
    if ((i1 == nullptr) != (i2 == nullptr) || HasHoles(i1) || HasHoles(i2)) return false;
    if (!e1->Contour() || !e2->Contour()) return false;
    T2DMatrix m;
    if (!ContoursEqual(*e1->Contour(), *e2->Contour(), true, true, &m)) return false;
    TPlaneList carried;
    const TMatrix4 m3 = m.To3D();
    // The clip planes of e2 lie in its own position, so they first follow the map that laid its
    // contour over that of e1. Without this, two equal bodies drawn in different places would
    // differ.
    for (int32_t i = 0; i < e2->ClipPlanes().Count(); ++i) {
      TPlane p = e2->ClipPlanes()[i];
      p.Transform(m3);
      carried.Add(p);
    }
    return SamePlaneSets(e1->ClipPlanes(), carried);
  }
  if (auto* r1 = dynamic_cast<T2DRotationBody*>(obj)) {
    auto* r2 = dynamic_cast<T2DRotationBody*>(other);
    if (!r2 || r1->MaterialName() != r2->MaterialName()) return false;
    // Moving is off, so a profile shifted sideways is a different one. The second try negates x,
    // so a point (30, 10) is compared as (-30, 10) and a profile drawn on the other side of x = 0
    // still counts as equal.
    if (ContoursEqual(r1->Contour2D(), r2->Contour2D(), false, false)) return true;
    T2DElemList mirrored;
    mirrored.AddList(r2->Contour2D(), true);
    mirrored.Transform(Create2DScaleMatrix(-1, 1));
    return ContoursEqual(r1->Contour2D(), mirrored, false, false);
  }
  if (auto* t1 = dynamic_cast<T2DTrajectoryBody*>(obj)) {
    auto* t2 = dynamic_cast<T2DTrajectoryBody*>(other);
    if (!t2 || t1->MaterialName() != t2->MaterialName()) return false;
    if (t1->Contour2D().Count() != t2->Contour2D().Count() || t1->Trajectory2D().Count() != t2->Trajectory2D().Count())
      return false;
    // The path may be moved and turned but not mirrored, while the section has to agree exactly
    // where it lies.
    return ContoursEqual(t1->Trajectory2D(), t2->Trajectory2D(), true, false) &&
           ContoursEqual(t1->Contour2D(), t2->Contour2D(), false, false);
  }
  if (auto* y1 = dynamic_cast<TPyramid3D*>(obj)) {
    auto* y2 = dynamic_cast<TPyramid3D*>(other);
    // Sizes are compared name by name: width 100 with height 50 does not equal width 50 with
    // height 100.
    return y2 && y1->MaterialName() == y2->MaterialName() && Near(y1->Width(), y2->Width()) &&
           Near(y1->Height(), y2->Height()) && Near(y1->Depth(), y2->Depth());
  }
  // A type without a branch above equals nothing, so each such object takes a new number.
  return false;
}

// ---------------------------------------------------------------------------
// TFurnModelPositionMaker

TFurnModelPositionMaker::TFurnModelPositionMaker(THoleDrilling* holes) : TAutoPositionMaker(holes) {
  FArrangeAssemblies = true;
  SetDefaultPositionOptions(Options);
}

// Only warns and changes no number. Collect calls it before adding obj to the references, so each
// pair is looked at once and obj never meets itself. Two faults are reported: equal parts with
// different positions, and unequal parts with the same one. References of all kinds are mixed, so
// a body and an assembly that both carry "5" are reported too.
void TFurnModelPositionMaker::CheckArtPos(TObject3D* obj) {
  if (!FArrangeNewOnly || !FCheckForWrongArtPos || obj->ArtPos().empty() || !FOutput) return;
  for (TObject3D* other : FArrangedObjs) {
    const bool samePos = obj->ArtPos() == other->ArtPos();
    const char* fmt = nullptr;
    if (!samePos && ObjectsEqual(obj, other))
      fmt = "%s (поз.%s) и %s (поз.%s) [одинаковые]";
    else if (samePos && !ObjectsEqual(obj, other))
      fmt = "%s (поз.%s) и %s (поз.%s) [разные]";
    if (fmt)
      FOutput->Msg(TranslateFmt(fmt, {obj->Name(), obj->ArtPos(), other->Name(), other->ArtPos()}), imkWarning, obj);
  }
}

void TFurnModelPositionMaker::Collect(TObject3D* obj, std::vector<TObject3D*>& group) {
  // Without FArrangeNewOnly every object is numbered afresh, whatever position it has.
  if (obj->ArtPos().empty() || !FArrangeNewOnly) {
    group.push_back(obj);
  } else {
    CheckArtPos(obj);
    FArrangedObjs.push_back(obj);
  }
}

namespace {

enum TGroupKind { gkBody, gkAssembly, gkFastener };

void Walk(const T3DObjectList* list, TGroupKind kind, const std::function<void(TObject3D*)>& take) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* o = list->Objects(i);
    if (!o) continue;
    // An assembly is a closed unit in every pass: its contents are never visited, so parts inside
    // it are not collected.
    if (dynamic_cast<TFurnAsm*>(o)) {
      if (kind == gkAssembly) take(o);
      continue;
    }
    if (kind == gkBody && dynamic_cast<TSolidBody*>(o) && !IsModelLimits(o)) {
      take(o);
      continue;
    }
    if (kind == gkFastener && dynamic_cast<TFastener*>(o)) {
      take(o);
      continue;
    }
    // Reached by any other list, including one whose type belongs to a different pass.
    if (const auto* sub = dynamic_cast<const T3DObjectList*>(o)) Walk(sub, kind, take);
  }
}

} // namespace

bool TFurnModelPositionMaker::ArrangeGroup(std::vector<TObject3D*>& group) {
  if (group.empty()) return false;
  // Arrange sorts FObjects, so the group itself keeps its order.
  FObjects = group;
  Arrange();
  return true;
}

bool TFurnModelPositionMaker::ArrangeList(T3DObjectList* list) {
  Clear();
  // Must follow Clear, which sets 1. When only new objects are numbered, counting from 1 lets
  // NewArtPos fill gaps: with 1, 2 and 4 taken, the next numbers are 3 and 5.
  FStartNumber = FArrangeNewOnly ? 1 : Options.StartArtPos;
  std::vector<TObject3D*> bodies, assemblies, others, fasteners;
  try {
    Walk(list, gkBody, [&](TObject3D* o) { Collect(o, bodies); });
    Walk(list, gkAssembly, [&](TObject3D* o) { Collect(o, assemblies); });
    Walk(list, gkFastener, [&](TObject3D* o) { Collect(o, fasteners); });
    // Dropped only after collecting, so already numbered assemblies and fasteners stay among the
    // references and their numbers are not given out again.
    if (!Options.ArrangeAssemblies) assemblies.clear();
    if (!Options.ArrangeFasteners) fasteners.clear();

    FCurMaxArtPos = 0;
    const bool bodiesFirst = Options.ArrangeObjectsFirst;
    std::vector<TObject3D*>& first = bodiesFirst ? bodies : assemblies;
    std::vector<TObject3D*>& second = bodiesFirst ? assemblies : bodies;
    // New numbers of the first group have to stay below the existing numbers of the other kind.
    // With assemblies first and the lowest numbered body at 5, the limit is 4; needing a fifth
    // number makes NewArtPos throw.
    if (FArrangeNewOnly) {
      int32_t smallest = std::numeric_limits<int32_t>::max();
      for (TObject3D* o : FArrangedObjs) {
        const bool asmOrFastener = dynamic_cast<TFurnAsm*>(o) || dynamic_cast<TFastener*>(o);
        if (asmOrFastener != bodiesFirst) continue;
        if (const int32_t n = PositiveArtPos(o->ArtPos())) smallest = std::min(smallest, n);
      }
      // NewArtPos heeds only a limit above 0, so -2 (no numbered object of the other kind) and 0
      // (the smallest is 1) both mean no limit.
      FCurMaxArtPos = smallest == std::numeric_limits<int32_t>::max() ? -2 : smallest - 1;
    }
    // After numbers 1 to 5 and a gap of 3 the next group starts at 9. An empty group adds no gap,
    // but one that only reused numbers does.
    if (ArrangeGroup(first)) FStartNumber += Options.ArtPosGap;
    // Lifts the limit for the groups that follow.
    FCurMaxArtPos = -1;
    if (ArrangeGroup(second)) FStartNumber += Options.ArtPosGap;
    if (ArrangeGroup(others)) FStartNumber += Options.ArtPosGap;
    ArrangeGroup(fasteners);
  } catch (const EArrangePosError&) {
    return false;
  }
  return true;
}

bool TFurnModelPositionMaker::ArrangePos(IArtPosUndo& undo) {
  undo.BeginRecord();
  // Set only for the length of this call, because AssignArtPos records through it and the object
  // belongs to the caller.
  FUndo = &undo;
  bool result = false;
  try {
    result = ArrangeList(undo.Model());
  } catch (...) {
    // The record is closed on an error too, so the numbers changed before it can still be undone.
    // EArrangePosError does not come this way; ArrangeList turns it into false.
    FUndo = nullptr;
    undo.EndRecord(TranslateStr("Расстановка позиций"));
    throw;
  }
  FUndo = nullptr;
  undo.EndRecord(TranslateStr("Расстановка позиций"));
  return result;
}

std::string TFurnModelPositionMaker::NewArtPos() {
  auto check = [this] {
    if (FCurMaxArtPos > 0 && FCurMaxArtPos < FStartNumber) throw EArrangePosError("Can not generate new position");
  };
  for (;;) {
    // Checked for each candidate, since skipping taken numbers can itself push FStartNumber past
    // the limit.
    check();
    const std::string text = std::to_string(FStartNumber);
    // Compared as text, so a reference with position "07" does not block 7.
    const bool taken = std::any_of(FArrangedObjs.begin(), FArrangedObjs.end(),
                                   [&](const TObject3D* o) { return o->ArtPos() == text; });
    if (!taken) break;
    ++FStartNumber;
  }
  return TAutoPositionMaker::NewArtPos();
}

void TFurnModelPositionMaker::AssignArtPos(TObject3D* obj, const std::string& text) {
  // The old text has to be recorded before the base call overwrites it. Unchanged positions are
  // left out of the record.
  if (FUndo && text != obj->ArtPos()) FUndo->RecordOldArtPos(obj, obj->ArtPos());
  TAutoPositionMaker::AssignArtPos(obj, text);
}

// ---------------------------------------------------------------------------
// TPanelComparator

TPanelComparator::TPanelComparator(TFurnPanel* panel1, TFurnPanel* panel2, const TAutoPositionMaker& posMaker)
    : FPanel1(panel1), FPanel2(panel2), FOptions(posMaker.Options) {
  FDrillInfo1 = posMaker.DrillInfo(panel1);
  FDrillInfo2 = posMaker.DrillInfo(panel2);
  SetCmpContour1(panel1->Contour());
  SetCmpContour2(panel2->Contour());
  // A panel turned over shows its contour mirrored, so mirroring is allowed here, and
  // MatchContours later rejects the maps that the other features do not bear out.
  SetAllowTransform(true);
  SetAllowMirror(true);
}

// Cheap checks come first and the contour search last. FPlasticComp must be set before the base
// Compare, because MatchContours reads it.
bool TPanelComparator::Compare() {
  // Counts are compared only when both panels have a drill record; MatchHoles likewise passes a
  // pair where one is missing.
  if (FOptions.PanelHoles && FDrillInfo1 && FDrillInfo2 && FDrillInfo1->Holes().Count() != FDrillInfo2->Holes().Count())
    return false;
  if (FPanel1->MaterialName() != FPanel2->MaterialName()) return false;
  if (!FPanel1->Contour() || !FPanel2->Contour() || FPanel1->Contour()->Count() != FPanel2->Contour()->Count())
    return false;
  // A bent panel equals no other, so it always gets its own number.
  if (FPanel1->Bent() || FPanel2->Bent()) return false;
  if (FOptions.PanelName && AnsiCompareText(FPanel1->Name(), FPanel2->Name()) != 0) return false;
  if (FOptions.PanelThickness && !Near(FPanel1->Thickness(), FPanel2->Thickness())) return false;
  if (FOptions.PanelButts && FPanel1->Butts()->Count() != FPanel2->Butts()->Count()) return false;
  if (FOptions.PanelCuts && FPanel1->Cuts()->Count() != FPanel2->Cuts()->Count()) return false;
  if (FOptions.PanelPlastics && FPanel1->Plastics()->Count() != FPanel2->Plastics()->Count()) return false;
  FPlasticComp = FOptions.PanelPlastics ? ComparePlastics() : crAlways;
  if (FPlasticComp == crFalse) return false;
  return TContourComparator::Compare();
}

// Tells which way up the facings agree: crTrue only unturned, crMirror only turned over, crAlways
// both ways. A panel faced only in front against one with the same facing only at the back gives
// crMirror; two panels without facings give crAlways.
TCompareResult TPanelComparator::ComparePlastics() const {
  const TFurnPlasticList& l1 = *FPanel1->Plastics();
  const TFurnPlasticList& l2 = *FPanel2->Plastics();
  if (l1.Count() != l2.Count()) return crFalse;
  using TSideList = std::vector<const TFurnPlastic*>;
  auto split = [](const TFurnPlasticList& l, TSideList& front, TSideList& back) {
    for (const auto& p : l)
      (p->Side() == fpfFront ? front : back).push_back(&*p);
  };
  // Layers are compared in list order, and thickness exactly, without kTol.
  auto alike = [](const TSideList& a, const TSideList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i]->Material() != b[i]->Material() || a[i]->TextureOrientation() != b[i]->TextureOrientation() ||
          a[i]->Thickness() != b[i]->Thickness())
        return false;
    return true;
  };
  TSideList f1, b1, f2, b2;
  split(l1, f1, b1);
  split(l2, f2, b2);
  if (alike(f1, f2) && alike(b1, b2)) return alike(f1, b1) ? crAlways : crTrue;
  if (alike(f1, b2) && alike(b1, f2)) return crMirror;
  return crFalse;
}

// An extra condition on pairing two contour elements: the edge bands on them must agree in number,
// order and properties.
bool TPanelComparator::ElemsMatch(int index1, int index2) {
  if (!FOptions.PanelButts || (FPanel1->Butts()->Count() == 0 && FPanel2->Butts()->Count() == 0)) return true;
  auto bandsOn = [](const TFurnPanel* p, int index) {
    std::vector<const TFurnButt*> list;
    for (const auto& b : *p->Butts())
      if (b->ElemIndex() == index) list.push_back(&*b);
    return list;
  };
  const auto a = bandsOn(FPanel1, index1);
  const auto b = bandsOn(FPanel2, index2);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const TFurnButt& x = *a[i];
    const TFurnButt& y = *b[i];
    if (x.Material() != y.Material() || x.ClipPanel() != y.ClipPanel() || x.ButtType() != y.ButtType() ||
        x.Sign() != y.Sign() || !Near(x.Thickness(), y.Thickness()) || !Near(x.Overhung(), y.Overhung()) ||
        !Near(x.Allowance(), y.Allowance()))
      return false;
    // Bands with a cut or a profile are never taken as equal, even when both panels have the same.
    if (x.CutAssigned() || x.Profile() || y.CutAssigned() || y.Profile()) return false;
  }
  return true;
}

// Each test below can only reject the given map, which carries panel 2 onto panel 1.
bool TPanelComparator::MatchContours(const T2DElemList& list1, const T2DElemList& list2, const T2DMatrix& matrix) {
  if (!TContourComparator::MatchContours(list1, list2, matrix)) return false;
  const bool mirror = matrix.IsReflected();
  // crTrue demands a map without reflection, crMirror one with it.
  if (FOptions.PanelPlastics && FPlasticComp != crAlways && mirror != (FPlasticComp == crMirror)) return false;
  if (FOptions.PanelTexture) {
    const TFurnTextureOrientation t1 = FPanel1->TextureOrientation();
    const TFurnTextureOrientation t2 = FPanel2->TextureOrientation();
    if (t1 != ftoNone || t2 != ftoNone) {
      if (t1 == ftoNone || t2 == ftoNone) return false;
      // The direction (1, 0) carried by the map.
      const double x = matrix.m11;
      const double y = matrix.m12;
      // Equal orientations need the x axis to stay along itself, in either sense, so a half turn
      // passes. Different ones need a quarter turn: m11 = 0 and m12 = 1 pass only then.
      if (t1 == t2 ? !(std::fabs(y) < kTol) : !(std::fabs(x) < kTol)) return false;
    }
  }
  if (FOptions.PanelCuts && !MatchCuts(matrix)) return false;
  if (FOptions.PanelHoles && !MatchHoles(matrix)) return false;
  return true;
}

bool TPanelComparator::MatchCuts(const T2DMatrix& matrix) const {
  const TFurnCutList& c1 = *FPanel1->Cuts();
  const TFurnCutList& c2 = *FPanel2->Cuts();
  if (c1.Count() != c2.Count()) return false;
  if (c1.Count() == 0) return true;
  const bool mirror = matrix.IsReflected();
  std::vector<bool> used(static_cast<size_t>(c2.Count()), false);
  for (int32_t i = 0; i < c1.Count(); ++i) {
    const TFurnCut* a = c1.Cuts(i);
    bool found = false;
    for (int32_t j = 0; j < c2.Count() && !found; ++j) {
      const TFurnCut* b = c2.Cuts(j);
      if (used[static_cast<size_t>(j)]) continue;
      if (a->CutMode() != b->CutMode() || a->CutType() != b->CutType() || a->Material() != b->Material()) continue;
      // A cut without a path or section matches nothing, so its panel equals no other while cuts
      // are compared.
      if (!a->Trajectory() || !b->Trajectory() || !a->Contour() || !b->Contour()) continue;
      T2DElemList path;
      path.AddList(*b->Trajectory(), true);
      path.Transform(matrix);
      // The map is already fixed, so the moved path must lie exactly on that of a, with no further
      // moving allowed.
      if (!ContoursEqual(*a->Trajectory(), path, false, false)) continue;
      T2DElemList section1;
      section1.AddList(*a->Contour(), true);
      if (mirror) {
        // Turning over reflects the section about x = -MiddleZ. With MiddleZ 8, x = -3 becomes 3
        // and then -13. The order matters: shifting first would give -19 and then 19.
        section1.Transform(Create2DScaleMatrix(-1, 1));
        section1.Transform(Create2DTranslationMatrix(-2 * FPanel1->MiddleZ(), 0));
      }
      T2DElemList section2;
      section2.AddList(*b->Contour(), true);
      if (!ContoursEqual(section1, section2, false, false)) continue;
      used[static_cast<size_t>(j)] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

bool TPanelComparator::MatchHoles(const T2DMatrix& matrix) const {
  if (!FDrillInfo1 || !FDrillInfo2) return true;
  const TDrillHoleList& h1 = FDrillInfo1->Holes();
  const TDrillHoleList& h2 = FDrillInfo2->Holes();
  if (h1.Count() == 0 && h2.Count() == 0) return true;
  if (h1.Count() != h2.Count()) return false;
  const TMatrix4 m3 = matrix.To3DNonReflected(FPanel1->MiddleZ());
  std::vector<bool> used(static_cast<size_t>(h2.Count()), false);
  for (int32_t i = 0; i < h1.Count(); ++i) {
    const TDrilledHole& a = *h1[i];
    // Holes are stored in model coordinates. Each is brought into its own panel's system, so where
    // the panels stand in the model has no effect.
    const TVector3d pos1 = FPanel1->V3DGlobalToObject(a.Position());
    const TVector3d dir1 = FPanel1->N3DGlobalToObject(a.Direction());
    bool found = false;
    for (int32_t j = 0; j < h2.Count() && !found; ++j) {
      if (used[static_cast<size_t>(j)]) continue;
      const TDrilledHole& b = *h2[j];
      if (!Near(a.Depth(), b.Depth()) || !Near(a.Radius(), b.Radius()) || a.DrillMode() != b.DrillMode()) continue;
      const TVector3d pos2 = VectorTransform(FPanel2->V3DGlobalToObject(b.Position()), m3);
      const TVector3d dir2 = VectorTransformDir(FPanel2->N3DGlobalToObject(b.Direction()), m3);
      bool match = NearV(pos2, pos1) && NearV(dir2, dir1);
      // A through hole is the same from either side, so its far end with the direction reversed is
      // tried as well: a hole from z = 0 along +z with depth 16 equals one from z = 16 along -z.
      // PanelHolesDir turns this off.
      if (!match && a.DrillMode() == hdmThrough && !FOptions.PanelHolesDir)
        match = NearV(pos2 + dir2 * b.Depth(), pos1) && NearV(dir2 * -1.0, dir1);
      if (match) used[static_cast<size_t>(j)] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

} // namespace orv
