#include "furniture/HoleDrilling.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// The set-back of the ray start and of every re-start past a face.
constexpr double DrillStep = 0.1;
// How far beyond its entry a through hole looks for its exit.
constexpr double ThroughSearchLength = 158.75;

// What one drilling casts against: the body, or the objects of a plain
// group taken one by one (the same hits as the group's own walk, since every
// placement is rigid), each with the matrix into its owner's coordinates and
// its cached box in global coordinates. A segment that misses the box of a
// target cannot hit it, so the target's triangles are not tested.
class TDrillTargets {
public:
  // With a region (a global box) only the objects whose box meets it are
  // taken: the casts of the holes it encloses reach no other.
  explicit TDrillTargets(TObject3D* body, const TVector3d* regionMin = nullptr, const TVector3d* regionMax = nullptr)
      : FRegionMin(regionMin), FRegionMax(regionMax) {
    // The box of a group may wait for the end of an update bracket; only
    // a single body's own box is taken.
    FHasBox = !body->List() && GlobalBox(body, FBoxMin, FBoxMax);
    Collect(body);
  }

  // The box that encloses every cast made for the holes of a fastener (its
  // optional ones, or its required ones): a through hole looks for its exit
  // up to 158.75 beyond its entry, every other cast stays within the depth
  // and the two set-backs.
  static void Region(const TFastener* fastener, bool optional, TVector3d& min, TVector3d& max) {
    min = {1e300, 1e300, 1e300};
    max = {-1e300, -1e300, -1e300};
    const TMatrix4 global = fastener->GlobalMatrix();
    for (const auto& hole : fastener->Holes()) {
      if (hole->Optional() != optional) continue;
      const TVector3d dir = VectorTransformDir(hole->Direction(), global);
      const TVector3d start = VectorTransform(hole->Position(), global) - dir * DrillStep;
      const double reach = hole->Depth() + (hole->DrillMode() == hdmThrough ? ThroughSearchLength + 1 : 1);
      const TVector3d end = start + dir * reach;
      min = VectorMin(min, VectorMin(start, end));
      max = VectorMax(max, VectorMax(start, end));
    }
  }

  // The body's box in global coordinates; false when it has none.
  bool BodyBox(TVector3d& min, TVector3d& max) const {
    min = FBoxMin;
    max = FBoxMax;
    return FHasBox;
  }
  // Whether the segment from pos along dir for length can meet the body.
  bool MayHit(const TVector3d& pos, const TVector3d& dir, double length) const {
    return !FHasBox || SegmentMeetsBox(pos, dir, length, FBoxMin, FBoxMax);
  }

  // The nearest hit from pos (global) along dir within length; -1 for none.
  double Cast(TDrillRay& ray, const TVector3d& pos, const TVector3d& dir, double length, bool backFaces) const {
    double nearest = length;
    bool hit = false;
    const TSlabRay slab(pos, dir);
    for (const TTarget& t : FTargets) {
      if (t.HasBox && !slab.Meets(nearest, t.BoxMin, t.BoxMax)) continue;
      if (t.Moved) {
        ray.SetPosition(VectorTransform(pos, t.ToOwner));
        ray.SetDirection(VectorTransformDir(dir, t.ToOwner));
      } else {
        ray.SetPosition(pos);
        ray.SetDirection(dir);
      }
      ray.SetDistance(nearest);
      ray.SetIntersectBackFaces(backFaces);
      ray.Start();
      t.Obj->RayIntersect(&ray);
      if (ray.Intersected()) {
        nearest = ray.Distance();
        hit = true;
      }
    }
    return hit ? nearest : -1;
  }

private:
  struct TTarget {
    TObject3D* Obj;
    bool Moved;
    TMatrix4 ToOwner;
    bool HasBox;
    TVector3d BoxMin, BoxMax;
  };

  // The cached box of the object in global coordinates; false when it has
  // none.
  static bool GlobalBox(const TObject3D* obj, TVector3d& min, TVector3d& max) {
    if (!obj->SizeValid()) return false;
    min = obj->GMin();
    max = obj->GMax();
    if (!obj->IsDefaultTransform()) TransformGabarits(min, max, obj->GlobalMatrix());
    return true;
  }

  // The segment p + t d, 0 <= t <= length, against boxes widened by the
  // geometric tolerance (the slab test, with the reciprocals taken once).
  struct TSlabRay {
    TSlabRay(const TVector3d& p, const TVector3d& d) : P(p) {
      for (int i = 0; i < 3; ++i) {
        Flat[i] = std::fabs(d[i]) < 1e-12;
        Inv[i] = Flat[i] ? 0 : 1 / d[i];
      }
    }
    bool Meets(double length, const TVector3d& min, const TVector3d& max) const {
      double t0 = 0, t1 = length;
      for (int i = 0; i < 3; ++i) {
        const double lo = min[i] - GeomEpsilon, hi = max[i] + GeomEpsilon;
        if (Flat[i]) {
          if (P[i] < lo || P[i] > hi) return false;
          continue;
        }
        double a = (lo - P[i]) * Inv[i], b = (hi - P[i]) * Inv[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
      }
      return true;
    }
    TVector3d P;
    double Inv[3];
    bool Flat[3];
  };

  static bool SegmentMeetsBox(const TVector3d& p, const TVector3d& d, double length, const TVector3d& min,
                              const TVector3d& max) {
    double t0 = 0, t1 = length;
    for (int i = 0; i < 3; ++i) {
      const double lo = min[i] - GeomEpsilon, hi = max[i] + GeomEpsilon;
      if (std::fabs(d[i]) < 1e-12) {
        if (p[i] < lo || p[i] > hi) return false;
        continue;
      }
      double a = (lo - p[i]) / d[i], b = (hi - p[i]) / d[i];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    return true;
  }

  static bool PlainGroup(const TObject3D* obj) {
    const T3DObjectClass cls = obj->ClassType();
    return cls == &T3DObjectList::ClassInfo || cls == &TLayer3D::ClassInfo || cls == &TModel3D::ClassInfo;
  }

  void Collect(TObject3D* obj) {
    if (PlainGroup(obj)) {
      for (TObject3D* child : static_cast<T3DObjectList*>(obj)->ObjList())
        Collect(child);
      return;
    }
    // The drilling ray passes everything that is neither a list nor a solid
    // body; a clone shows another object and is cast as it is.
    const bool solid = obj->InheritsFrom(&TSolidBody::ClassInfo);
    const bool clone = !solid && obj->InheritsFrom(&T3DObjectClone::ClassInfo);
    if (!solid && !clone && !obj->List()) return;
    TTarget t{obj, false, IdentityMatrix, false, ZeroVector, ZeroVector};
    if (const T3DObjectList* owner = obj->Owner(); owner && !owner->IsDefaultTransform()) {
      t.Moved = true;
      t.ToOwner = MatrixInvert(owner->GlobalMatrix());
    }
    if (!clone) t.HasBox = GlobalBox(obj, t.BoxMin, t.BoxMax);
    if (t.HasBox && FRegionMin)
      for (int k = 0; k < 3; ++k)
        if (t.BoxMin[k] > (*FRegionMax)[k] + GeomEpsilon || t.BoxMax[k] < (*FRegionMin)[k] - GeomEpsilon) return;
    FTargets.push_back(t);
  }

  std::vector<TTarget> FTargets;
  const TVector3d* FRegionMin;
  const TVector3d* FRegionMax;
  bool FHasBox = false;
  TVector3d FBoxMin, FBoxMax;
};

// global: the fastener's global matrix.
std::unique_ptr<TDrilledHole> DrillHoleInto(const TDrillTargets& targets, TDrillRay& ray, TObject3D* body,
                                            TFastener* fastener, const TMatrix4& global, THole* hole, bool adjust) {
  const TVector3d dir = VectorTransformDir(hole->Direction(), global);
  const TVector3d start = VectorTransform(hole->Position(), global) - dir * DrillStep;
  if (!targets.MayHit(start, dir, hole->Depth())) return nullptr;
  const double entry = targets.Cast(ray, start, dir, hole->Depth(), false);
  if (entry < 0) return nullptr;
  auto result = std::make_unique<TDrilledHole>(body, fastener);
  result->THole::Assign(*hole);
  result->SetOldHole(hole);
  result->Transform(global);
  const TVector3d entryPos = start + dir * entry;
  result->SetPosition(entryPos);
  result->SetDirection(dir);
  const double e = entry - DrillStep;
  const double depth = hole->DrillMode() == hdmThrough ? ThroughSearchLength : hole->Depth() - e;
  result->SetDepth(depth);

  const TVector3d inside = entryPos + dir * DrillStep;
  const double x = targets.Cast(ray, inside, dir, depth, true);
  if (x >= 0) {
    const TVector3d exitPos = inside + dir * x;
    if (hole->DrillMode() == hdmBlind) {
      // The hole would break out: it stays only when it enters the body
      // again and ends inside it.
      const double l = depth - x;
      const TVector3d back = exitPos - dir * DrillStep;
      const double r = targets.Cast(ray, back, dir, l, false);
      if (r < 0) return nullptr;
      const TVector3d again = back + dir * (r + DrillStep);
      if (targets.Cast(ray, again, dir, l - DrillStep - r, true) >= 0) return nullptr;
      result->SetDepth(l - r);
    } else {
      if (adjust && hole->DrillMode() == hdmThrough) hole->SetDepth(e + x + DrillStep);
      result->SetDepth(x + DrillStep);
      result->SetDrillMode(hdmThrough);
    }
  } else {
    if (hole->DrillMode() == hdmThrough) return nullptr;
    result->SetDrillMode(hdmBlind);
  }
  return result;
}

// A drilling ray: tag 2, hidden objects allowed.
void PrepareRay(TDrillRay& ray) {
  ray.SetTag(2);
  ray.SetIntersectHiddenObjects(true);
}

} // namespace

bool TDrillRay::CanIntersect(const TObject3D* obj) const {
  if (!obj->List() && !obj->InheritsFrom(&TSolidBody::ClassInfo)) return false;
  return TRayInfo::CanIntersect(obj);
}

void TDrilledHole::Assign(const TDrilledHole& src) {
  THole::Assign(src);
  FOldHole = src.FOldHole;
}

// The casts run in global coordinates: every placement in the model is a
// rotation and a translation, so distances along the ray are the same in the
// coordinates of the body's owner, and the result needs no mapping back.
std::unique_ptr<TDrilledHole> DrillHole(TObject3D* body, TFastener* fastener, THole* hole, bool adjust) {
  if (!body || !fastener || !hole) return nullptr;
  const TDrillTargets targets(body);
  TDrillRay ray;
  PrepareRay(ray);
  return DrillHoleInto(targets, ray, body, fastener, fastener->GlobalMatrix(), hole, adjust);
}

// ---------------------------------------------------------------------------
// TFastener's use of drilling

bool TFastener::DrillHoles(TObject3D* body) {
  if (!body) return false;
  TVector3d min, max;
  TDrillTargets::Region(this, false, min, max);
  const TDrillTargets targets(body, &min, &max);
  TDrillRay ray;
  PrepareRay(ray);
  const TMatrix4 global = GlobalMatrix();
  for (const auto& hole : FHoles) {
    if (hole->Optional()) continue;
    if (!DrillHoleInto(targets, ray, body, this, global, hole.get(), true)) return false;
  }
  Build();
  return true;
}

bool TFastener::DrillHoles() {
  return DrillHoles(Model());
}

void TFastener::RemoveOptionalHoles() {
  if (!Model()) return;
  std::unique_ptr<TDrillTargets> targets; // made for the first optional hole
  TVector3d min, max;
  TDrillRay ray;
  PrepareRay(ray);
  const TMatrix4 global = GlobalMatrix();
  bool deleted = false;
  for (int32_t i = HoleCount() - 1; i >= 0; --i) {
    THole* hole = FHoles[static_cast<size_t>(i)].get();
    if (!hole->Optional()) continue;
    if (!targets) {
      TDrillTargets::Region(this, true, min, max);
      targets = std::make_unique<TDrillTargets>(Model(), &min, &max);
    }
    if (DrillHoleInto(*targets, ray, Model(), this, global, hole, true)) continue;
    FHoles.erase(FHoles.begin() + i);
    deleted = true;
  }
  if (!deleted) return;
  Build();
  ReCalcGabarits();
  SizeChanged();
}

// ---------------------------------------------------------------------------
// TDrillHoleList

TDrillHoleList::~TDrillHoleList() {
  Clear();
}

TDrilledHole* TDrillHoleList::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[static_cast<size_t>(index)];
}

TDrilledHole* TDrillHoleList::Add(std::unique_ptr<TDrilledHole> hole) {
  return Add(hole.release());
}

TDrilledHole* TDrillHoleList::Add(TDrilledHole* hole) {
  FItems.push_back(hole);
  return hole;
}

void TDrillHoleList::AddList(const TDrillHoleList& source, bool copy) {
  for (TDrilledHole* src : source.FItems) {
    if (!copy) {
      Add(src);
      continue;
    }
    auto hole = std::make_unique<TDrilledHole>(src->Body(), src->Fastener());
    hole->Assign(*src);
    Add(std::move(hole));
  }
}

void TDrillHoleList::Clear() {
  if (FOwnsObjects)
    for (TDrilledHole* hole : FItems)
      delete hole;
  FItems.clear();
}

void TDrillHoleList::SaveToXBS(TXBSNode* node) const {
  for (const TDrilledHole* hole : FItems)
    hole->SaveToXBS(node->NodeNew("DrilledHole"));
}

void TDrillHoleList::SaveToXml(TXmlNode node) const {
  for (const TDrilledHole* hole : FItems)
    hole->SaveToXml(node.NodeNew("DrilledHole"));
}

void TDrillHoleList::StableSort(const std::function<bool(const TDrilledHole* a, const TDrilledHole* b)>& less) {
  std::stable_sort(FItems.begin(), FItems.end(), less);
}

void TDrillHoleList::LoadFromXBS(const TXBSNode* node) {
  for (int32_t i = 0; i < node->Count(); ++i) {
    auto hole = std::make_unique<TDrilledHole>(nullptr, nullptr);
    hole->LoadFromXBS(node->Nodes(i));
    Add(std::move(hole));
  }
}

void TDrillHoleList::LoadFromXml(TXmlNode node) {
  for (const TXmlNode& child : node.Children()) {
    auto hole = std::make_unique<TDrilledHole>(nullptr, nullptr);
    hole->LoadFromXml(child);
    Add(std::move(hole));
  }
}

// ---------------------------------------------------------------------------
// Records

bool TFastenerDrillInfo::IsAllHolesDrilled() const {
  for (const auto& hole : FFastener->Holes()) {
    bool found = false;
    for (const TDrilledHole* drilled : FHoles)
      if (drilled->OldHole() == hole.get()) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

TBodyDrillInfo* TBodyDrillInfoList::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[static_cast<size_t>(index)].get();
}

TBodyDrillInfo* TBodyDrillInfoList::Add(TObject3D* body) {
  FItems.push_back(std::make_unique<TBodyDrillInfo>(body));
  FFirstOfBody.emplace(body, FItems.back().get()); // an earlier record stays first
  return FItems.back().get();
}

TBodyDrillInfo* TBodyDrillInfoList::FindBodyInfo(const TObject3D* body) const {
  const auto at = FFirstOfBody.find(body);
  return at == FFirstOfBody.end() ? nullptr : at->second;
}

// ---------------------------------------------------------------------------
// THoleDrilling

void THoleDrilling::Clear() {
  FBodies.Clear();
  FFasteners.clear();
}

TBodyDrillInfo* THoleDrilling::AddBody(TObject3D* body) {
  return FBodies.Add(body);
}

void THoleDrilling::AddBodies(const T3DObjectList* root) {
  for (TObject3D* obj : root->ObjList()) {
    if (obj->List())
      AddBodies(static_cast<const T3DObjectList*>(obj));
    else if (!dynamic_cast<TFastener*>(obj))
      AddBody(obj);
  }
}

TFastenerDrillInfo* THoleDrilling::AddFastener(TFastener* fastener) {
  FFasteners.push_back(std::make_unique<TFastenerDrillInfo>(fastener));
  return FFasteners.back().get();
}

void THoleDrilling::AddFasteners(const T3DObjectList* root) {
  for (TObject3D* obj : root->ObjList()) {
    if (auto* fastener = dynamic_cast<TFastener*>(obj))
      AddFastener(fastener);
    else if (obj->List())
      AddFasteners(static_cast<const T3DObjectList*>(obj));
  }
}

void THoleDrilling::DrillHoles() {
  // 64 bits: the product of a large model's hole and body counts may pass
  // the range of a 32-bit integer.
  int64_t holes = 0;
  for (const auto& info : FFasteners)
    holes += info->Fastener()->HoleCount();
  const int64_t total = holes * static_cast<int64_t>(FBodies.Count());
  int64_t step = 1;
  // Counts n attempts, reporting every 100th; false when cancelled.
  auto advance = [&](int64_t n) {
    if (!FOnProgress) {
      step += n;
      return true;
    }
    for (int64_t next = (step / 100 + 1) * 100; next <= step + n; next += 100) {
      bool cancel = false;
      const int32_t percent =
          total > 0 ? static_cast<int32_t>(std::llround(static_cast<double>(next) * 100.0 / total)) : 100;
      FOnProgress(percent, cancel);
      if (cancel) return false;
    }
    step += n;
    return true;
  };

  TDrillRay ray;
  PrepareRay(ray);
  // Every fastener's placement and the global segments of its holes, with
  // their common box: a body whose box misses the segment of a hole (or all
  // of them) cannot be drilled by it, which spares the ray casts.
  struct TPlacement {
    TMatrix4 Global;
    std::vector<TVector3d> Starts, Dirs;
    TVector3d Min, Max;
    bool Measure(const TFastener* f, size_t i, TVector3d& min, TVector3d& max) const {
      if (i >= Starts.size()) return false;
      const TVector3d end = Starts[i] + Dirs[i] * f->Holes()[i]->Depth();
      min = VectorMin(Starts[i], end);
      max = VectorMax(Starts[i], end);
      return true;
    }
    void Update(const TFastener* f) {
      Min = {1e300, 1e300, 1e300};
      Max = {-1e300, -1e300, -1e300};
      for (size_t i = 0; i < Starts.size(); ++i) {
        TVector3d min, max;
        Measure(f, i, min, max);
        Min = VectorMin(Min, min);
        Max = VectorMax(Max, max);
      }
    }
  };
  auto overlaps = [](const TVector3d& amin, const TVector3d& amax, const TVector3d& bmin, const TVector3d& bmax) {
    for (int k = 0; k < 3; ++k)
      if (amin[k] > bmax[k] + GeomEpsilon || amax[k] < bmin[k] - GeomEpsilon) return false;
    return true;
  };
  // One entry per fastener, however many records it has.
  std::unordered_map<const TFastener*, TPlacement> placed;
  std::vector<TPlacement*> placements;
  placements.reserve(FFasteners.size());
  for (const auto& info : FFasteners) {
    const TFastener* fastener = info->Fastener();
    auto [it, fresh] = placed.try_emplace(fastener);
    TPlacement& p = it->second;
    if (fresh) {
      p.Global = fastener->GlobalMatrix();
      for (const auto& hole : fastener->Holes()) {
        const TVector3d dir = VectorTransformDir(hole->Direction(), p.Global);
        p.Starts.push_back(VectorTransform(hole->Position(), p.Global) - dir * DrillStep);
        p.Dirs.push_back(dir);
      }
      p.Update(fastener);
    }
    placements.push_back(&p);
  }

  for (const auto& body : FBodies) {
    const TDrillTargets targets(body->Body());
    TVector3d bmin, bmax;
    const bool boxed = targets.BodyBox(bmin, bmax);
    for (size_t f = 0; f < FFasteners.size(); ++f) {
      const auto& info = FFasteners[f];
      TFastener* fastener = info->Fastener();
      TPlacement& p = *placements[f];
      const int32_t count = fastener->HoleCount();
      if (boxed && static_cast<size_t>(count) == p.Starts.size() && !overlaps(p.Min, p.Max, bmin, bmax)) {
        if (!advance(count)) return;
        continue;
      }
      for (int32_t i = 0; i < count; ++i) {
        THole* hole = fastener->Holes()[static_cast<size_t>(i)].get();
        TVector3d smin, smax;
        if (!boxed || !p.Measure(fastener, static_cast<size_t>(i), smin, smax) || overlaps(smin, smax, bmin, bmax)) {
          const double depth = hole->Depth();
          if (auto drilled = DrillHoleInto(targets, ray, body->Body(), fastener, p.Global, hole, true)) {
            auto copy = std::make_unique<TDrilledHole>(drilled->Body(), drilled->Fastener());
            copy->Assign(*drilled);
            body->Holes().Add(std::move(drilled));
            info->Holes().Add(std::move(copy));
          }
          if (hole->Depth() != depth) p.Update(fastener);
        }
        if (!advance(1)) return;
      }
    }
  }
}

bool THoleDrilling::IsConnected(TFastener* fastener, TObject3D* obj) {
  for (const auto& hole : fastener->Holes())
    if (DrillHole(obj, fastener, hole.get(), true)) return true;
  return false;
}

bool THoleDrilling::IsFullyConnected(TFastener* fastener, TObject3D* obj) {
  for (const auto& hole : fastener->Holes())
    if (!DrillHole(obj, fastener, hole.get(), true)) return false;
  return true;
}

bool THoleDrilling::FindConnectedFasteners(TObject3D* obj, TList3D& fasteners) {
  if (!obj || !obj->Model()) return false;
  THoleDrilling drilling;
  drilling.AddBody(obj);
  drilling.AddFasteners(obj->Model());
  drilling.DrillHoles();
  bool added = false;
  for (const auto& info : drilling.Fasteners())
    if (info->Holes().Count() > 0) {
      fasteners.Add(info->Fastener());
      added = true;
    }
  return added;
}

bool THoleDrilling::FindConnectedFasteners(const TList3D& objList, TList3D& fasteners) {
  if (objList.Count() == 0) return false;
  auto temp = T3DObjectList::CreateTemp(objList.First()->DS());
  for (TObject3D* obj : objList) {
    T3DObjectClone* clone = T3DObjectClone::CreateOwned(temp.get());
    clone->SetLocalMatrix(obj->GlobalMatrix());
    clone->SetOriginal(obj);
  }
  return FindConnectedFasteners(temp.get(), fasteners);
}

bool THoleDrilling::FindConnectedFastenersSelection(TModel3D* model, TList3D& fasteners) {
  TList3D selection;
  for (int32_t i = 0; i < model->SelectionCount(); ++i)
    selection.Add(model->GetSelections(i));
  TList3D found;
  const bool result = FindConnectedFasteners(selection, found);
  for (TObject3D* fastener : found)
    if (!fastener->Selected()) fasteners.Add(fastener);
  return result;
}

bool THoleDrilling::IsObjectsFastened(TObject3D* obj1, TObject3D* obj2) {
  TList3D connected;
  if (!FindConnectedFasteners(obj1, connected)) return false;
  for (TObject3D* fastener : connected)
    if (IsConnected(static_cast<TFastener*>(fastener), obj2)) return true;
  return false;
}

} // namespace orv
