/*
 * Keeps the scene-wide state of a 3D model: what is selected or highlighted, what waits for a
 * rebuild, and what the last ray hit. The selection methods here change the objects' own flags;
 * the objects then call back SelectionChanged or UpdateHighlightList, which bring the two lists
 * into line. Rebuild requests gather as identifiers until ProcessBuildRequests runs them, and
 * transformation changes only raise a flag that SendObjectTransform turns into events. Both ray
 * queries fill one shared ray object, so a result must be read before the next query.
 */
#include <chrono>
#include <optional>

#include "kernel/Kernel3D.h"

namespace orv {

const TObject3DClass TModel3D::ClassInfo{"TModel3D", &T3DObjectList::ClassInfo, &TObject3DClass::New<TModel3D>};
const TObject3DClass TModel3D::TTempArea::ClassInfo{"TTempArea", &T3DObjectList::ClassInfo,
                                                    &TObject3DClass::New<TModel3D::TTempArea>};

// The temporary area has no owner that would pass its size on, so it tells the cameras itself.
void TModel3D::TTempArea::SizeChanged() {
  T3DObjectList::SizeChanged();
  if (DS()) DS()->UpdateCameras();
}

// ---------------------------------------------------------------------------
// Construction and persistence

TModel3D::TModel3D(const TObject3DInit& init)
    : T3DObjectList(init), FAnimatedObjects(std::make_unique<TUIDList>(init.DS ? init.DS->UIDGen() : nullptr)),
      FTempRay(std::make_unique<TRayInfo>()) {
  // The model is its own FModel, whatever the base constructor took from the designer. IsVisible
  // compares the topmost owner with FModel, so the model could not count as visible without this.
  FModel = this;
  FTemp = TTempArea::Create(init.DS);
  FTemp->FModel = this;
}

TModel3D::~TModel3D() {
  // The model's own flags are cleared while its lists still exist.
  SetSelected(false);
  SetHighlighted(false);
  // A dying object that is selected or highlighted calls back into the model's lists, so the
  // contents go here, before the members are torn down.
  Clear();
  FTemp.reset();
  FTempRay.reset();
}

void TModel3D::SaveToXml(TXmlNode node) const {
  node.WriteString("Name", Name(), "");
}

void TModel3D::LoadFromXml(TXmlNode node) {
  SetName(node.ReadString("Name", ""));
}

void TModel3D::SaveToXBS(TXBSNode* node) const {
  node->WriteString("Name", Name());
}

void TModel3D::LoadFromXBS(TXBSNode* node) {
  SetName(node->ReadString("Name"));
}

void TModel3D::SizeChanged() {
  T3DObjectList::SizeChanged();
  // While a bracket is open the box may be unfinished. EndUpdate calls SizeChanged again for a
  // postponed change, and the accuracy is worked out then.
  if (UpdateLevel() > 0) return;
  const double accuracy = DS() ? DS()->ModelAccuracy() : 0.25;
  // A model 100 units long with accuracy 0.25 gets 100 * (0.25 * 0.0049999 + 1e-7) = 0.1250075.
  // The small addend keeps the factor above zero when the accuracy is 0.
  FModelBuildAccuracy = MaxGabarit() * (accuracy * 0.0049999 + 1e-7);
  if (DS()) DS()->UpdateCameras();
}

// ---------------------------------------------------------------------------
// Selection and highlight

TObject3D* TModel3D::SelectedObj() const {
  return HasSelection() ? FSelectionList.First() : nullptr;
}

void TModel3D::SetSelectedObj(TObject3D* value) {
  // An object that is already selected is spared here, so it is not switched off and on again and
  // fires no events of its own.
  UnSelectAll(value);
  if (value) value->SetSelected(true);
}

void TModel3D::GetSelectedObjects(TList3D& list) const {
  for (TObject3D* obj : FSelectionList)
    list.Add(obj);
}

TObject3D* TModel3D::HighlightedObj() const {
  return HighlightCount() > 0 ? FHighList.First() : nullptr;
}

void TModel3D::SetHighlightedObj(TObject3D* value) {
  UnHighlightAll();
  if (value) value->SetHighlighted(true);
}

void TModel3D::UnSelectAll(TObject3D* exceptObj) {
  // SetSelected(false) leads to SelectionChanged, which removes the object from this very list;
  // walking backwards keeps the lower indexes valid.
  for (int32_t i = FSelectionList.Count() - 1; i >= 0; --i) {
    // An event handler may unselect more objects during the walk. With five selected and i = 4, a
    // handler that clears three others leaves one, so 3, 2 and 1 are skipped and 0 is still
    // handled.
    if (i >= FSelectionList.Count()) continue;
    TObject3D* obj = FSelectionList[i];
    if (obj != exceptObj) obj->SetSelected(false);
  }
}

void TModel3D::UnHighlightAll() {
  for (int32_t i = FHighList.Count() - 1; i >= 0; --i)
    if (i < FHighList.Count()) FHighList[i]->SetHighlighted(false);
}

void TModel3D::UnPickAll() {
  UnHighlightAll();
  UnSelectAll(nullptr);
}

// Replaces the contents of the list, whereas SaveHiddenList adds to them.
void TModel3D::SaveSelection(TUIDList& list) const {
  list.Clear();
  for (TObject3D* obj : FSelectionList)
    list.Add(obj);
}

void TModel3D::RestoreSelection(const TUIDList& list) {
  UnSelectAll(nullptr);
  // Without a generator nothing is restored, but the old selection has already been cleared.
  if (!list.Generator()) return;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (TObject3D* obj = list.Obj(i)) obj->SetSelected(true);
}

void TModel3D::SaveHiddenList(TUIDList& list) {
  for (TObject3D* obj : Enumerate(nullptr))
    if (!obj->Visible()) list.Add(obj);
}

// ---------------------------------------------------------------------------
// Notices

void TModel3D::SelectionChanged(TObject3D* obj) {
  // SetSelected changes the flag before it calls here, so the flag holds the new state.
  if (obj->Selected()) {
    if (!FSelectionList.Contains(obj)) FSelectionList.Add(obj);
  } else {
    FSelectionList.Remove(obj);
  }
  // The events come after the list is updated, so a handler that asks for SelectedObj or
  // SelectionCount gets the new answer.
  if (OnSelectionChange) OnSelectionChange(obj);
  if (OnSelectionChangeForAction) OnSelectionChangeForAction(obj);
  Changed();
}

void TModel3D::UpdateHighlightList(TObject3D* obj) {
  if (obj->Highlighted()) {
    if (!FHighList.Contains(obj)) FHighList.Add(obj);
  } else {
    FHighList.Remove(obj);
  }
}

void TModel3D::Changed() {
  if (DS()) DS()->Render()->SetModelChanged();
}

void TModel3D::GeometryChanged() {
  if (DS()) DS()->Repaint();
}

void TModel3D::RequestBuild(TObject3D* obj) {
  if (FBuildList.IndexOf(obj->UID()) >= 0) return;
  // Queued before the notice goes out: NotifyChanges calls back here for the dependent objects,
  // and two objects that depend on each other would otherwise recurse without end.
  FBuildList.Add(obj->UID());
  obj->NotifyChanges();
}

// ---------------------------------------------------------------------------
// Names

namespace {
// A whole decimal number with an optional sign, within the int32 range.
std::optional<int64_t> WholeNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so a long text cannot overflow value. 2147483648 passes here
    // because it is valid with a minus sign; the range check after the loop refuses it without
    // one.
    if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return value;
}
} // namespace

std::string TModel3D::GenObjectName(const std::string& prefix, int32_t indexDiff) {
  std::optional<int64_t> largest;
  for (TObject3D* obj : Enumerate(nullptr)) {
    const std::string& name = obj->Name();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::optional<int64_t> number = WholeNumber(name.substr(prefix.size()));
    // With the prefix "Box" and the names Box2, Box07 and BoxA, largest becomes 7, and an
    // indexDiff of 1 gives Box8. Starting from no value instead of 0 lets negative numbers count:
    // Box-5 alone gives Box-4.
    if (number && (!largest || *number > *largest)) largest = number;
  }
  return prefix + std::to_string(largest.value_or(0) + indexDiff);
}

// ---------------------------------------------------------------------------
// Build, transformation and animation

void TModel3D::ProcessBuildRequests() {
  if (FBuildList.Count() == 0) return;
  // Its destructor also runs when a Build throws; a flag left set would keep NotifyChanges silent
  // from then on.
  struct TGuard {
    TModel3D* Model;
    ~TGuard() {
      Model->FParamBuilding = false;
      Model->FBuildList.Clear();
    }
  } guard{this};
  // While this is set NotifyChanges returns at once. The dependents were already queued by
  // RequestBuild, so the builds below need not announce themselves.
  FParamBuilding = true;
  FBuildList.Sort();
  const TIntegerList ids = FBuildList;
  // Each identifier is looked up just before its build, so an object destroyed by an earlier build
  // is skipped.
  TUIDGenerator* gen = DS() ? DS()->UIDGen() : nullptr;
  for (int32_t id : ids)
    if (TObject3D* obj = gen ? gen->GetObjectByID(id) : nullptr) obj->Build();
}

void TModel3D::SendObjectTransform() {
  if (!FNeedTransform) return;
  // Cleared before the events, so a handler that moves an object raises the flag again for the
  // next call.
  FNeedTransform = false;
  if (OnObjectTransform) OnObjectTransform(this);
  if (OnObjectTransformForAction) OnObjectTransformForAction(this);
}

bool TModel3D::AnimatedModel() {
  if (!FAnimatedObjects->Generator()) return false;
  FAnimatedObjects->Pack();
  // A running millisecond count cut to 32 bits, not a time of day; it can be negative and wraps
  // after about 49.7 days. All objects of one pass get the same tick.
  const auto tick = static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
  bool animated = false;
  // Backwards, because Animate may take the object out of the list through SetAnimated(false).
  for (int32_t i = FAnimatedObjects->Count() - 1; i >= 0; --i) {
    TObject3D* obj = FAnimatedObjects->Obj(i);
    if (obj && obj->IsVisible()) {
      obj->Animate(tick);
      animated = true;
    }
  }
  return animated;
}

// ---------------------------------------------------------------------------
// Selection geometry

bool TModel3D::CalculateSelectionGabarit(TVector3d& min, TVector3d& max, const TMatrix4& matrix) const {
  // An empty selection still yields a usable box around the origin, since RotateSelection reads
  // the box without looking at the result.
  if (!HasSelection()) {
    max = {1, 1, 1};
    min = {-1, -1, -1};
    return false;
  }
  // The box starts inside out, so the first corner replaces both ends.
  min = {FarDistance, FarDistance, FarDistance};
  max = {-FarDistance, -FarDistance, -FarDistance};
  for (const TObject3D* obj : FSelectionList) {
    const TMatrix4 m = MatrixMultiply(matrix, obj->GlobalMatrix());
    const TVector3d& a = obj->GMin();
    const TVector3d& b = obj->GMax();
    // The three bits of corner pick the low or high end on x, y and z: corner 5 is b.x, a.y, b.z.
    // All eight are needed, since after a rotation any of them may be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
      const TVector3d p =
          VectorTransformPerspective({corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z}, m);
      min = VectorMin(min, p);
      max = VectorMax(max, p);
    }
  }
  return true;
}

void TModel3D::RotateSelection(const TVector3d& axis, double angle) {
  TVector3d min, max;
  CalculateSelectionGabarit(min, max, IdentityMatrix);
  RotateSelection(VectorMidPoint(min, max), axis, angle);
}

void TModel3D::RotateSelection(const TVector3d& center, const TVector3d& axis, double angle) {
  for (TObject3D* obj : TList3D(FSelectionList)) {
    // c is the centre in the object's own coordinates and p1 the same point in its owner's. Rotate
    // turns the object about its own origin, which carries that point away; the translation brings
    // it back to p1.
    const TVector3d c = obj->GlobalToObject(center);
    const TVector3d p1 = obj->ObjectToLocal(c);
    obj->Rotate(axis, angle);
    obj->Translate(p1 - obj->ObjectToLocal(c));
  }
}

void TModel3D::TranslateSelection(const TVector3d& dir) {
  for (TObject3D* obj : TList3D(FSelectionList))
    obj->TranslateGCS(dir);
}

// The vector passes through the selected objects in turn, so each one limits what those before it
// have left.
void TModel3D::SetMoveVectorSelectionFix(TVector3d& dir) {
  for (TObject3D* obj : TList3D(FSelectionList))
    obj->ApplyObjectLimits(dir);
}

// ---------------------------------------------------------------------------
// Ray queries

TRayInfo* TModel3D::RayModelIntersect(int32_t rayX, int32_t rayY) {
  TRayInfo* ray = FTempRay.get();
  DS()->GetRayFromPoint(rayX, rayY, ray);
  // The ray is reused, so a findFirst left by the other overload has to be overwritten.
  ray->SetFindFirstIntersection(false);
  ray->Start();
  RayIntersect(ray);
  return ray;
}

TRayInfo* TModel3D::RayModelIntersect(const TVector3d& pos, const TVector3d& dir, double distance, bool findFirst) {
  TRayInfo* ray = FTempRay.get();
  ray->SetPosition(pos);
  ray->SetDirection(dir);
  ray->SetDistance(distance);
  ray->SetFindFirstIntersection(findFirst);
  ray->Start();
  RayIntersect(ray);
  return ray;
}

} // namespace orv
