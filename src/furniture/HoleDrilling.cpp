#include "furniture/HoleDrilling.h"

#include <cmath>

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

// Casts the ray from pos along its direction for length; the hit distance,
// or a negative value for no hit.
double Cast(TDrillRay& ray, TObject3D* body, const TVector3d& pos, double length, bool backFaces) {
  ray.SetPosition(pos);
  ray.SetDistance(length);
  ray.SetIntersectBackFaces(backFaces);
  ray.SetObject3D(nullptr);
  ray.SetTriangle(nullptr);
  ray.Start();
  body->RayIntersect(&ray);
  return ray.Intersected() ? ray.Distance() : -1;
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

std::unique_ptr<TDrilledHole> DrillHole(TObject3D* body, TFastener* fastener, THole* hole, bool adjust) {
  if (!body || !fastener || !hole) return nullptr;
  TDrillRay ray;
  ray.SetTag(2);
  ray.SetIntersectHiddenObjects(true);
  TVector3d dir = fastener->NObjectToGlobal(hole->Direction());
  TVector3d start = fastener->ObjectToGlobal(hole->Position()) - dir * DrillStep;
  // The ray goes into the coordinates in which the body is placed.
  const T3DObjectList* owner = body->Owner();
  const bool ownerMoved = owner && !owner->IsDefaultTransform();
  if (ownerMoved) {
    const TMatrix4 inverse = MatrixInvert(owner->GlobalMatrix());
    start = VectorTransform(start, inverse);
    dir = VectorTransformDir(dir, inverse);
  }
  ray.SetDirection(dir);

  const double entry = Cast(ray, body, start, hole->Depth(), false);
  if (entry < 0) return nullptr;
  auto result = std::make_unique<TDrilledHole>(body, fastener);
  result->THole::Assign(*hole);
  result->SetOldHole(hole);
  result->Transform(fastener->GlobalMatrix());
  const TVector3d entryPos = start + dir * entry;
  result->SetPosition(entryPos);
  const double e = entry - DrillStep;
  double depth = hole->DrillMode() == hdmThrough ? ThroughSearchLength : hole->Depth() - e;
  result->SetDepth(depth);

  const TVector3d inside = entryPos + dir * DrillStep;
  const double x = Cast(ray, body, inside, depth, true);
  if (x >= 0) {
    const TVector3d exitPos = inside + dir * x;
    if (hole->DrillMode() == hdmBlind) {
      // The hole would break out: it stays only when it enters the body
      // again and ends inside it.
      const double l = depth - x;
      const TVector3d back = exitPos - dir * DrillStep;
      const double r = Cast(ray, body, back, l, false);
      if (r < 0) return nullptr;
      const TVector3d again = back + dir * r + dir * DrillStep;
      if (Cast(ray, body, again, l - DrillStep - r, true) >= 0) return nullptr;
      result->SetDepth(l - r);
    } else {
      if (adjust && hole->DrillMode() == hdmThrough) hole->SetDepth(e + x + DrillStep);
      result->SetDepth(x + DrillStep);
      result->SetDrillMode(hdmThrough);
    }
  } else {
    if (hole->DrillMode() == hdmThrough) return nullptr;
    result->SetDrillMode(hdmBlind);
    result->SetDepth(depth);
  }
  if (owner) {
    const TMatrix4 m = owner->GlobalMatrix();
    result->SetPosition(VectorTransform(result->Position(), m));
    result->SetDirection(VectorTransformDir(dir, m));
  }
  return result;
}

// ---------------------------------------------------------------------------
// TFastener's use of drilling

bool TFastener::DrillHoles(TObject3D* body) {
  for (const auto& hole : FHoles) {
    if (hole->Optional()) continue;
    if (!DrillHole(body, this, hole.get(), true)) return false;
  }
  Build();
  return true;
}

bool TFastener::DrillHoles() {
  return DrillHoles(Model());
}

void TFastener::RemoveOptionalHoles() {
  bool deleted = false;
  for (int32_t i = HoleCount() - 1; i >= 0; --i) {
    THole* hole = FHoles[static_cast<size_t>(i)].get();
    if (!hole->Optional()) continue;
    if (DrillHole(Model(), this, hole, true)) continue;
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
  return FItems.back().get();
}

TBodyDrillInfo* TBodyDrillInfoList::FindBodyInfo(const TObject3D* body) const {
  for (const auto& info : FItems)
    if (info->Body() == body) return info.get();
  return nullptr;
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
  for (const auto& body : FBodies) {
    for (const auto& info : FFasteners) {
      TFastener* fastener = info->Fastener();
      for (int32_t i = 0; i < fastener->HoleCount(); ++i) {
        if (auto drilled = DrillHole(body->Body(), fastener, fastener->Holes()[static_cast<size_t>(i)].get(), true)) {
          auto copy = std::make_unique<TDrilledHole>(drilled->Body(), drilled->Fastener());
          copy->Assign(*drilled);
          body->Holes().Add(std::move(drilled));
          info->Holes().Add(std::move(copy));
        }
        ++step;
        if (FOnProgress && step % 100 == 0) {
          bool cancel = false;
          const int32_t percent =
              total > 0 ? static_cast<int32_t>(std::llround(static_cast<double>(step) * 100.0 / total)) : 100;
          FOnProgress(percent, cancel);
          if (cancel) return;
        }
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
