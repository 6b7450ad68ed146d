/*
 * Provides what scene objects have in common: creation through class descriptors, placement under
 * an owner, bounding boxes, flags, rebuild notices, copying, drawing and saving. A placement is a
 * position and a rotation relative to the owner; a change drops the cached matrices and reports to
 * the owner, which adjusts its own box. Between BeginUpdate and EndUpdate, size and placement
 * changes only leave flags, and closing the outermost bracket carries them out. Coordinate
 * conversions climb the owner chain on each call. Selection, highlight and rebuild requests are
 * handed to the model, which keeps the lists.
 */
#include <cmath>
#include <numbers>

#include "kernel/Kernel3D.h"

namespace orv {

// ---------------------------------------------------------------------------
// Class descriptors

const TObject3DClass TObject3D::ClassInfo{"TObject3D", nullptr, &TObject3DClass::New<TObject3D>};

// A class counts as its own descendant. A null ancestor gives false, because the loop ends before
// it compares null.
bool TObject3DClass::InheritsFrom(const TObject3DClass* ancestor) const {
  for (const TObject3DClass* c = this; c; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

TObject3D* TObject3DClass::Construct(const TObject3DInit& init) const {
  // Held by a smart pointer so that an exception in AfterConstruction destroys the object.
  std::unique_ptr<TObject3D> obj(FNew(init));
  obj->AfterConstruction();
  return obj.release();
}

TObject3D* TObject3DClass::Attach(TObject3D* obj, T3DObjectList* owner) const {
  std::unique_ptr<TObject3D> guard(obj);
  // The constructor stored the owner without entering the object in the owner's list. SetOwner
  // returns at once when the owner is unchanged, so the field has to be emptied first or the
  // object would never be attached.
  obj->FOwner = nullptr;
  obj->SetOwner(owner);
  return guard.release();
}

std::unique_ptr<TObject3D> TObject3DClass::Create(TDesigner3D* ds) const {
  return std::unique_ptr<TObject3D>(Construct({ds, 0, nullptr}));
}

std::unique_ptr<TObject3D> TObject3DClass::CreateID(TDesigner3D* ds, int32_t id) const {
  return std::unique_ptr<TObject3D>(Construct({ds, id, nullptr}));
}

TObject3D* TObject3DClass::CreateOwned(T3DObjectList* owner) const {
  // Without an owner there is no designer either; the caller receives an object that nobody else
  // holds and has to delete it.
  if (!owner) return Create(nullptr).release();
  return Attach(Construct({owner->DS(), 0, owner}), owner);
}

TObject3D* TObject3DClass::CreateOwnedID(T3DObjectList* owner, int32_t id) const {
  if (!owner) throw E3DError("Can not create 3d object outside DS");
  return Attach(Construct({owner->DS(), id, owner}), owner);
}

std::unique_ptr<TObject3D> TObject3DClass::CreateTemp(TDesigner3D* ds) const {
  // The destructor gives back only identifiers above 0, so it makes no DeleteUID call for -1.
  return std::unique_ptr<TObject3D>(Construct({ds, -1, nullptr}));
}

// ---------------------------------------------------------------------------
// Construction and destruction

TObject3D::TObject3D(const TObject3DInit& init) : FUID(init.UID), FDS(init.DS), FOwner(init.Owner) {
  if (FDS) {
    FDS->UIDGen()->NewUID(this);
    FModel = FDS->Model();
  }
}

// Called by the descriptor once the whole object exists. In the base constructor the virtual calls
// would still reach the base versions, and the box of the derived class would not be measured.
void TObject3D::AfterConstruction() {
  SizeChanged();
}

TObject3D::~TObject3D() {
  // The flags are cleared first, while the model can still be told, so its lists keep no pointer
  // to a destroyed object.
  SetSelected(false);
  SetHighlighted(false);
  SetOwner(nullptr);
  FEdges.reset();
  FNotifications.reset();
  if (FUID > 0 && FDS) FDS->UIDGen()->DeleteUID(this);
}

// ---------------------------------------------------------------------------
// Virtual operations of the base

double TObject3D::MaxGabarit() const {
  const TVector3d s = FGMax - FGMin;
  return Max3(s.x, s.y, s.z);
}

// With null the object leaves the tree and is unselected. A list cannot move into itself or into
// one of its descendants: IsOwner walks up from the new owner and counts the starting object too.
void TObject3D::SetOwner(T3DObjectList* value) {
  if (value == FOwner) return;
  // Checked before anything changes, so a refused move keeps the object
  // where it was.
  if (value && List() && value->IsOwner(this)) throw E3DError("Circular object reference");
  if (FOwner) FOwner->DetachChild(this);
  if (value)
    value->AttachChild(this);
  else
    SetSelected(false);
}

void TObject3D::UpdateZOrder(const TMatrix4& mt) {
  // Only the depth of the box centre is needed. The centre is first taken into the owner's
  // coordinates, so mt must start from those.
  zOrder = VectorTransformZ(ObjectToLocal(FGCenter), mt);
}

void TObject3D::DoDraw(TRenderer* rd) {}

void TObject3D::CalcTextureMatrices() {}

void TObject3D::Animate(int32_t time) {}

void TObject3D::Build() {
  // The base builds no shape; it queues the objects registered through AddNotification, unless the
  // model is just working through its build queue.
  NotifyChanges();
  if (FModel) FModel->ProgressiveUpdate();
}

double TObject3D::ObjectAccuracy() const {
  return FModel ? FModel->ModelBuildAccuracy() : 1.0;
}

void TObject3D::SizeChanged() {
  if (FUpdateLevel > 0) {
    FObjFlags.Include(o3fSizeUpdate);
    return;
  }
  if (FModel) FModel->Changed();
  // The owner learns what the box was, to grow its own instead of
  // gathering all its children again.
  const bool hadSize = SizeValid();
  // The old box is copied before it is measured again below. The local matrix is filled in only
  // when an owner will read it and the placement is not the default one.
  T3DObjectList::TChildBox old{FGMin, FGMax, FDefaultTransform, IdentityMatrix};
  if (hadSize && FOwner && !FDefaultTransform) old.Local = LocalMatrix();
  // A list may take its new box from a hint; when TakeBoxHint returns true, the full measurement
  // is skipped.
  bool sized = false;
  if (!List() || !static_cast<T3DObjectList*>(this)->TakeBoxHint(FGMin, FGMax, sized))
    sized = CalculateSurroundGabarits(FGMin, FGMax, IdentityMatrix);
  if (sized) {
    FGCenter = (FGMin + FGMax) * 0.5;
    // Half the diagonal, so the sphere about the centre encloses the box: sides of 2, 4 and 4 give
    // a diagonal of 6 and a radius of 3.
    FSphereRad = (FGMax - FGMin).Length() * 0.5;
    FObjFlags.Include(o3fSize);
  } else {
    FGCenter = ZeroVector;
    FSphereRad = 0;
    FObjFlags.Exclude(o3fSize);
  }
  // The cached MaxGabarit of this list (its own extent is part of it) or of
  // the owners.
  const TVector3d sizeBefore = old.Max - old.Min;
  // Both extents are the plain longest side of the box, before and after. The class name in
  // TObject3D::MaxGabarit bypasses an override that may take in more than this box.
  const double extentBefore = Max3(sizeBefore.x, sizeBefore.y, sizeBefore.z);
  if (List())
    static_cast<T3DObjectList*>(this)->PartMaxGabaritChanged(extentBefore, TObject3D::MaxGabarit());
  else if (FOwner)
    FOwner->PartMaxGabaritChanged(extentBefore, TObject3D::MaxGabarit());
  if (!FOwner)
    UpdateScene();
  else if (FObjFlags.Contains(o3fTransformUpdate))
    FOwner->SizeChanged(); // moved as well: the old box is no guide
  else
    FOwner->ChildBoxChanged(this, hadSize ? &old : nullptr, true);
  // Both flags go together, since the owner has now seen the new size as well as the new
  // placement.
  FObjFlags.Exclude(o3fSizeUpdate);
  FObjFlags.Exclude(o3fTransformUpdate);
}

void TObject3D::Transforming() {}

void TObject3D::TransformationChanged() {
  // The placement the owner's box was gathered with: the identity, or the
  // matrix still cached from before the change. After a postponed change
  // the cache may already hold a newer placement.
  const bool knownBefore =
      SizeValid() && !FObjFlags.Contains(o3fTransformUpdate) && (FDefaultTransform || FObjFlags.Contains(o3fMatrix));
  // FLocalMatrix is read directly and before the flag is dropped. The setters store the new
  // position first, so with nothing cached LocalMatrix() would build the new placement instead of
  // the old one.
  const T3DObjectList::TChildBox old{FGMin, FGMax, FDefaultTransform, FLocalMatrix};
  FObjFlags.Exclude(o3fMatrix);
  // Cleared even when the new values are zero; SetDefaultTransform sets it again after this call.
  FDefaultTransform = false;
  if (FUpdateLevel > 0) {
    FObjFlags.Include(o3fTransformUpdate);
    return;
  }
  if (FModel) {
    FModel->Changed();
    FModel->TransformChanged();
  }
  // The owner can adjust its box when it knows where the child was, or when the child had no size
  // and so took no part in it. Otherwise it has to gather its children again.
  if (!FOwner)
    UpdateScene();
  else if (!SizeValid() || knownBefore)
    FOwner->ChildBoxChanged(this, SizeValid() ? &old : nullptr, true);
  else
    FOwner->SizeChanged();
}

bool TObject3D::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  return false;
}

// An object has no surroundings beyond its own box unless a derived class says so.
bool TObject3D::CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  return CalculateGabarits(min, max, mt);
}

bool TObject3D::IsMaterialUse(const TMaterial* mt) const {
  return false;
}

double TObject3D::MaterialSurfaceArea(const TMaterial* mt) const {
  return 0;
}

void TObject3D::RayIntersect(TRayInfo* ray) {}

bool TObject3D::RayTraced() const {
  return FVisible;
}

void TObject3D::ApplyObjectLimits(TVector3d& gMove) {}

// ---------------------------------------------------------------------------
// Properties

void TObject3D::SetColor(TColor value) {
  FColor = value;
  UpdateScene();
}

void TObject3D::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  if (FModel) FModel->Changed();
}

void TObject3D::SetSelected(bool value) {
  if (value == Selected()) return;
  FObjFlags.Set(o3fSelected, value);
  if (FModel) FModel->SelectionChanged(this);
  UpdateScene();
}

void TObject3D::SetHighlighted(bool value) {
  if (value == Highlighted()) return;
  FObjFlags.Set(o3fHighlighted, value);
  if (FModel) FModel->UpdateHighlightList(this);
  UpdateScene();
}

void TObject3D::SetPicked(bool value) {
  if (value == Picked()) return;
  if (value) {
    SetSelected(true);
  } else {
    SetHighlighted(false);
    SetSelected(false);
  }
}

bool TObject3D::Animated() const {
  // The state is not a flag of the object but the presence of its identifier in the model's list,
  // so an object without a model is never animated.
  return FModel && FModel->AnimatedObjects().IndexOf(FUID) >= 0;
}

void TObject3D::SetAnimated(bool value) {
  if (!FModel) return;
  if (value) {
    // A second entry would make AnimatedModel animate the object twice in one pass.
    if (!Animated()) FModel->AnimatedObjects().Add(FUID);
    if (FDS) FDS->Repaint();
  } else {
    FModel->AnimatedObjects().Remove(FUID);
  }
}

void TObject3D::SetPosition(const TVector3d& value) {
  FPosition = value;
  TransformationChanged();
}

void TObject3D::SetPositionX(double value) {
  FPosition.x = value;
  TransformationChanged();
}

void TObject3D::SetPositionY(double value) {
  FPosition.y = value;
  TransformationChanged();
}

void TObject3D::SetPositionZ(double value) {
  FPosition.z = value;
  TransformationChanged();
}

void TObject3D::SetRotation(const TQuaternion& value) {
  FRotation = value;
  // The matrices are built from the quaternion as it stands, so it is brought to unit length here.
  NormalizeQuaternion(FRotation);
  TransformationChanged();
}

// Both parts are stored before the one notice, so the owner adjusts its box once. The rotation is
// not normalized and must already be a unit quaternion.
void TObject3D::SetTransformation(const TTransformation& value) {
  FPosition = value.Position;
  FRotation = value.Rotation;
  TransformationChanged();
}

// True only when every owner is in its default place as well; then the object's own coordinates
// equal the global ones.
bool TObject3D::IsDefaultTransform() const {
  for (const TObject3D* p = this; p; p = p->FOwner)
    if (!p->FDefaultTransform) return false;
  return true;
}

TVector3d TObject3D::GSize() const {
  return FGMax - FGMin;
}

void TObject3D::GetGlobalGabarits(TVector3d& min, TVector3d& max) const {
  min = FGMin;
  max = FGMax;
  TransformGabarits(min, max, GlobalMatrix());
}

// Works out the whole global box and returns half of it. Where both ends are needed,
// GetGlobalGabarits does it in one go.
TVector3d TObject3D::GabMin() const {
  TVector3d min, max;
  GetGlobalGabarits(min, max);
  return min;
}

TVector3d TObject3D::GabMax() const {
  TVector3d min, max;
  GetGlobalGabarits(min, max);
  return max;
}

// ---------------------------------------------------------------------------
// Matrices

void TObject3D::UpdateMatrices() const {
  // Both matrices are filled together, so one flag can vouch for the pair. Code that changes the
  // position or rotation must go through TransformationChanged, or the old matrices stay in use.
  if (FObjFlags.Contains(o3fMatrix)) return;
  if (FDefaultTransform) {
    FLocalMatrix = IdentityMatrix;
    FInvLocalMatrix = IdentityMatrix;
  } else {
    FLocalMatrix = CreateTransformMatrix(FPosition, FRotation);
    FInvLocalMatrix = CreateInverseTransformMatrix(FPosition, FRotation);
  }
  FObjFlags.Include(o3fMatrix);
}

// The reference points into the cache, whose contents change after the next move; take a copy to
// keep the old placement.
const TMatrix4& TObject3D::LocalMatrix() const {
  UpdateMatrices();
  return FLocalMatrix;
}

const TMatrix4& TObject3D::InvLocalMatrix() const {
  UpdateMatrices();
  return FInvLocalMatrix;
}

void TObject3D::SetLocalMatrix(const TMatrix4& value) {
  // The translation sits in M[3]. Only a position and a rotation are kept, so scale or shear in
  // the matrix is lost.
  FPosition = {value.M[3][0], value.M[3][1], value.M[3][2]};
  FRotation = QuaternionFromMatrix(value);
  TransformationChanged();
}

TMatrix4 TObject3D::RotMatrix() const {
  TMatrix4 m = LocalMatrix();
  m.M[3][0] = m.M[3][1] = m.M[3][2] = 0;
  return m;
}

void TObject3D::SetRotMatrix(const TMatrix4& value) {
  SetRotation(QuaternionFromMatrix(value));
}

TMatrix4 TObject3D::GlobalMatrix() const {
  if (!FOwner) return LocalMatrix();
  if (FDefaultTransform) return FOwner->GlobalMatrix();
  // The local matrix acts first and the owner's second, hence this order. The product is not
  // cached and costs a walk to the root on each call.
  return MatrixMultiply(FOwner->GlobalMatrix(), LocalMatrix());
}

// ---------------------------------------------------------------------------
// Tree and kind queries

bool TObject3D::IsOwner(const TObject3D* obj) const {
  for (const TObject3D* p = this; p; p = p->FOwner)
    if (p == obj) return true;
  return false;
}

T3DObjectList* TObject3D::FindOwner(T3DObjectClass ownerClass) const {
  for (T3DObjectList* p = FOwner; p; p = p->FOwner)
    if (p->InheritsFrom(ownerClass)) return p;
  return nullptr;
}

// Wants exactly this class, whereas FindOwner also accepts classes derived from it. Both begin
// with the owner, not with the object itself.
T3DObjectList* TObject3D::FindOwnerEquals(T3DObjectClass ownerClass) const {
  for (T3DObjectList* p = FOwner; p; p = p->FOwner)
    if (p->ClassType() == ownerClass) return p;
  return nullptr;
}

// Climbs from obj until it meets a list that is also above this object, which gives the nearest
// one. If A holds B, and B holds x and C, and C holds y, then x asked about y passes C and returns
// B.
T3DObjectList* TObject3D::FindCommonOwner(const TObject3D* obj) const {
  if (!obj) return nullptr;
  for (T3DObjectList* p = obj->FOwner; p; p = p->FOwner)
    if (FOwner && FOwner->IsOwner(p)) return p;
  return nullptr;
}

T3DObjectList* TObject3D::AsList() {
  // The cast below is unchecked, so this test is what makes it valid.
  if (!List()) throw E3DError("The object is not list");
  return static_cast<T3DObjectList*>(this);
}

TTriMesh* TObject3D::AsMesh() {
  if (!IsMesh()) throw E3DError("The object is not mesh");
  return static_cast<TTriMesh*>(this);
}

bool TObject3D::InheritsFrom(T3DObjectClass cls) const {
  return ClassType()->InheritsFrom(cls);
}

bool TObject3D::IsPartOfCSG() const {
  for (const TObject3D* p = this; p; p = p->FOwner)
    if (p->FObjFlags.Contains(o3fStruct)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// State queries

bool TObject3D::IsVisible() const {
  // top ends as the root of the chain. An object outside the model's tree, such as one in the
  // temporary area, is therefore not visible here even with its own flag set.
  const TObject3D* top = this;
  for (const TObject3D* p = this; p; p = p->FOwner) {
    if (!p->FVisible) return false;
    top = p;
  }
  return FModel && top == FModel;
}

// Selected() reads the object's own flag; this one also counts a selected owner, so the parts of a
// selected group answer true.
bool TObject3D::IsSelected() const {
  for (const TObject3D* p = this; p; p = p->FOwner)
    if (p->Selected()) return true;
  return false;
}

bool TObject3D::IsHighlighted() const {
  for (const TObject3D* p = this; p; p = p->FOwner)
    if (p->Highlighted()) return true;
  return false;
}

// One locked layer anywhere above is enough to refuse. The o3fLayer flag is tested before the cast
// because it marks the objects that are layers.
bool TObject3D::IsSelectable() const {
  for (const TObject3D* p = this; p; p = p->FOwner)
    if (p->FObjFlags.Contains(o3fLayer) && !static_cast<const TLayer3D*>(p)->Selectable()) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Transformations

void TObject3D::Translate(double x, double y, double z) {
  Translate(TVector3d{x, y, z});
}

// The vector is in the owner's coordinates, as FPosition is. The LCS and GCS variants first turn
// theirs from the object's own or the global axes into these.
void TObject3D::Translate(const TVector3d& v) {
  SetPosition(FPosition + v);
}

void TObject3D::TranslateInCurSys(double x, double y, double z) {
  TranslateLCS(TVector3d{x, y, z});
}

void TObject3D::TranslateLCS(const TVector3d& v) {
  Translate(NObjectToLocal(v));
}

void TObject3D::TranslateGCS(const TVector3d& v) {
  Translate(FOwner ? FOwner->NGlobalToObject(v) : v);
}

void TObject3D::Rotate(const TVector3d& axis, double angle) {
  Rotate(QuaternionFromAxisAngle(axis, angle));
}

// The new rotation stands on the left, so it acts after the present one, about the owner's axes.
// The position is untouched: the object turns about its own origin.
void TObject3D::Rotate(const TQuaternion& q) {
  SetRotation(QuaternionMultiply(q, FRotation));
}

void TObject3D::RotateX(double angle) {
  Rotate(XAxis, angle);
}

void TObject3D::RotateY(double angle) {
  Rotate(YAxis, angle);
}

void TObject3D::RotateZ(double angle) {
  Rotate(ZAxis, angle);
}

// The axis is given in the object's own system, so it follows the rotations made so far.
void TObject3D::RotateInCurSys(const TVector3d& axis, double angle) {
  Rotate(NObjectToLocal(axis), angle);
}

void TObject3D::RotateGCS(const TVector3d& axis, double angle) {
  Rotate(FOwner ? FOwner->NGlobalToObject(axis) : axis, angle);
}

// Taken apart because only the axis has to be converted to the owner's system; the angle stays the
// same.
void TObject3D::RotateGCS(const TQuaternion& q) {
  TVector3d axis;
  double angle = 0;
  QuaternionToAxisAngle(q, axis, angle);
  RotateGCS(axis, angle);
}

void TObject3D::RotateAroundCenter(const TVector3d& axis, double angle) {
  // The box centre is noted in the owner's coordinates before the turn, and the object is then
  // shifted so that the centre lies there again.
  const TVector3d c0 = ObjectToLocal(FGCenter);
  Rotate(axis, angle);
  Translate(c0 - ObjectToLocal(FGCenter));
}

void TObject3D::RotateInCurSysAroundCenter(const TVector3d& axis, double angle) {
  const TVector3d c0 = ObjectToLocal(FGCenter);
  RotateInCurSys(axis, angle);
  Translate(c0 - ObjectToLocal(FGCenter));
}

void TObject3D::Rotate(const TVector3d& center, const TVector3d& axis, double angle) {
  // Expressing the centre in object coordinates ties it to the object, so its drift can be
  // measured. For an object without owner at the origin, a half turn about z with the centre (1,
  // 0, 0) takes that point to (-1, 0, 0); the shift by (2, 0, 0) restores it, and the object's
  // origin ends at (2, 0, 0).
  const TVector3d c = GlobalToObject(center);
  const TVector3d p1 = ObjectToLocal(c);
  Rotate(axis, angle);
  Translate(p1 - ObjectToLocal(c));
}

void TObject3D::Orient(const TVector3d& zDir, const TVector3d& yDir) {
  SetRotMatrix(CreateOrientationMatrix(zDir, yDir));
}

void TObject3D::OrientGCS(const TVector3d& zDir, const TVector3d& yDir) {
  Orient(NGlobalToLocal(zDir), NGlobalToLocal(yDir));
}

// The position is added and the orientation turned in place; unlike in TransformGCS, the rotation
// does not swing the object around an outside origin.
void TObject3D::Transform(const TTransformation& trans) {
  Translate(trans.Position);
  Rotate(trans.Rotation);
}

void TObject3D::TransformGCS(const TTransformation& trans) {
  // The transformation is applied to the global placement, and the inverse of the owner's matrix
  // then turns the result back into a local one.
  TMatrix4 m = MatrixMultiply(trans.Matrix(), GlobalMatrix());
  if (FOwner) m = MatrixMultiply(MatrixInvert(FOwner->GlobalMatrix()), m);
  SetLocalMatrix(m);
}

// Changes the local placement so that the object stays where it is in the scene under a new owner.
// With the old owner at x = 10, the new one at x = 4 and a local x of 1, the global x is 11 and
// the new local x becomes 7.
void TObject3D::ReTransform(const T3DObjectList* oldOwner, const T3DObjectList* newOwner) {
  if (oldOwner == newOwner) return;
  const TMatrix4 oldGlobal = oldOwner ? oldOwner->GlobalMatrix() : IdentityMatrix;
  const TMatrix4 newGlobal = newOwner ? newOwner->GlobalMatrix() : IdentityMatrix;
  // Owners with equal placement need no change; leaving early keeps a default placement marked as
  // default and adds no rounding.
  if (SameMatrix(oldGlobal, newGlobal)) return;
  SetLocalMatrix(MatrixMultiply(MatrixInvert(newGlobal), MatrixMultiply(oldGlobal, LocalMatrix())));
}

void TObject3D::AssignTransform(const TObject3D* src) {
  FPosition = src->FPosition;
  FRotation = src->FRotation;
  TransformationChanged();
}

void TObject3D::SetDefaultTransform() {
  if (FDefaultTransform) return;
  FPosition = ZeroVector;
  FRotation = IdentityQuaternion;
  TransformationChanged();
  // Set last, because TransformationChanged clears it. Any matrix cached in between was built from
  // the zero position and identity rotation, so it fits the flag.
  FDefaultTransform = true;
}

// ---------------------------------------------------------------------------
// Conversions

TVector3d TObject3D::ObjectToLocal(const TVector3d& v) const {
  // "Local" in these names means the owner's coordinates and "Object" the object's own; the two
  // are equal for a default placement, which saves the multiplication.
  return FDefaultTransform ? v : VectorTransform(v, LocalMatrix());
}

TVector3d TObject3D::ObjectToGlobal(const TVector3d& v) const {
  const TVector3d local = ObjectToLocal(v);
  return FOwner ? FOwner->ObjectToGlobal(local) : local;
}

TVector3d TObject3D::GlobalToObject(const TVector3d& v) const {
  // The owners are undone from the root downwards, and this object's own placement comes last, the
  // reverse of ObjectToGlobal.
  const TVector3d local = FOwner ? FOwner->GlobalToObject(v) : v;
  return FDefaultTransform ? local : VectorTransform(local, InvLocalMatrix());
}

TVector3d TObject3D::ObjectToObject(const TObject3D* srcObj, const TVector3d& v) const {
  return GlobalToObject(srcObj->ObjectToGlobal(v));
}

// The N variants convert directions, so they turn with the object but ignore its position. For an
// unrotated object at (5, 0, 0), the point (1, 0, 0) becomes (6, 0, 0) while the direction (1, 0,
// 0) stays as it is.
TVector3d TObject3D::NObjectToLocal(const TVector3d& v) const {
  return FDefaultTransform ? v : VectorTransformDir(v, LocalMatrix());
}

TVector3d TObject3D::NObjectToGlobal(const TVector3d& v) const {
  const TVector3d local = NObjectToLocal(v);
  return FOwner ? FOwner->NObjectToGlobal(local) : local;
}

TVector3d TObject3D::NGlobalToObject(const TVector3d& v) const {
  const TVector3d local = NGlobalToLocal(v);
  return FDefaultTransform ? local : VectorTransformDir(local, InvLocalMatrix());
}

TVector3d TObject3D::NGlobalToLocal(const TVector3d& v) const {
  return FOwner ? FOwner->NGlobalToObject(v) : v;
}

TVector3d TObject3D::NObjectToObject(const TObject3D* srcObj, const TVector3d& v) const {
  return NGlobalToObject(srcObj->NObjectToGlobal(v));
}

// ---------------------------------------------------------------------------
// Update bracket

void TObject3D::BeginUpdate() {
  // Brackets nest, so each BeginUpdate needs its EndUpdate. The model's counter adds up the open
  // brackets of all its objects.
  ++FUpdateLevel;
  if (FModel) ++FModel->FGlobalUpdateLevel;
}

void TObject3D::EndUpdate(bool update) {
  --FUpdateLevel;
  if (FModel) --FModel->FGlobalUpdateLevel;
  // With update false the postponed flags stay set, and a later EndUpdate can still act on them.
  if (!update || FUpdateLevel != 0) return;
  // Size goes first, as SizeChanged also deals with a postponed move: it makes the owner gather
  // its children again and clears both flags.
  if (FObjFlags.Contains(o3fSizeUpdate))
    SizeChanged();
  else if (FObjFlags.Contains(o3fTransformUpdate))
    TransformationChanged();
}

// ---------------------------------------------------------------------------
// Building and notifications

void TObject3D::FullBuild() {
  // Climbs while the direct owner carries o3fStruct, so the outermost object of an unbroken chain
  // is built. If S1 holds S2 and S2 holds a box, a call on the box builds S1.
  TObject3D* top = this;
  while (top->FOwner && top->FOwner->FObjFlags.Contains(o3fStruct))
    top = top->FOwner;
  top->Build();
}

void TObject3D::BuildIfCSG() {
  // The object itself counts too. The nearest one with o3fStruct starts FullBuild, which climbs
  // further if needed; without one nothing is built.
  for (TObject3D* p = this; p; p = p->FOwner)
    if (p->FObjFlags.Contains(o3fStruct)) {
      p->FullBuild();
      return;
    }
}

namespace {
int32_t LastIndexOf(const TList3D& list, const TObject3D* obj) {
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (list[i] == obj) return i;
  return -1;
}
} // namespace

// An object may register several times, and RemoveNotification takes away one entry, so it stays
// registered until it is removed as often as it was added. Equal entries are kept side by side:
// adding A to A, B gives A, A, B.
void TObject3D::AddNotification(TObject3D* obj) {
  if (!FNotifications) FNotifications = std::make_unique<TList3D>();
  const int32_t last = LastIndexOf(*FNotifications, obj);
  if (last >= 0)
    FNotifications->Insert(last + 1, obj);
  else
    FNotifications->Add(obj);
}

void TObject3D::RemoveNotification(TObject3D* obj) {
  if (!FNotifications) return;
  const int32_t last = LastIndexOf(*FNotifications, obj);
  if (last >= 0) FNotifications->Delete(last);
}

void TObject3D::NotifyChanges() {
  if (!FNotifications || !FModel || FModel->ParamBuilding()) return;
  // A copy, because RequestBuild runs on into the dependent objects and the list might change on
  // the way.
  const TList3D targets = *FNotifications;
  const TObject3D* previous = nullptr;
  for (TObject3D* obj : targets) {
    // Equal entries are neighbours, so comparing with the previous one is enough to ask once for
    // each object.
    if (obj != previous) FModel->RequestBuild(obj);
    previous = obj;
  }
}

// ---------------------------------------------------------------------------
// Copies

TObject3D* TObject3D::CopyTo(TDesigner3D* dest, bool keepID, TXBSNode* scratch, TCopyMap& copies) const {
  SaveToXBS(scratch);
  // Without keepID the copy gets an identifier of its own; LoadFromXBS of this class does not read
  // the saved one.
  std::unique_ptr<TObject3D> copy = keepID ? ClassType()->CreateID(dest, FUID) : ClassType()->Create(dest);
  copy->LoadFromXBS(scratch);
  // One node serves the whole tree. It must be empty before the children write to it, or a value
  // they leave out could be read from their parent.
  scratch->Clear();
  // Recorded for the whole tree, so that CopyTree can later find the copy of any original.
  copies[this] = copy.get();
  if (List()) {
    const auto* src = static_cast<const T3DObjectList*>(this);
    auto* dst = static_cast<T3DObjectList*>(copy.get());
    // The children are attached inside a bracket, so the list does not work out its size after
    // each of them.
    TUpdateBracket bracket(dst);
    dst->FObjList.Reserve(src->Count());
    for (TObject3D* child : src->ObjList()) {
      std::unique_ptr<TObject3D> childCopy(child->CopyTo(dest, keepID, scratch, copies));
      // SetOwner may throw, so the smart pointer gives the child up only afterwards.
      childCopy->SetOwner(dst);
      childCopy.release();
    }
    bracket.Close();
  }
  return copy.release();
}

namespace {
// A copied clone reads only the identifier of its original. It shows the
// copy of the original when that was copied with it; otherwise the original
// itself when the copy stays in the original's designer, or, when the
// identifiers are kept in another designer, whatever object has that
// identifier there.
void RelinkCopiedClone(const T3DObjectClone* src, T3DObjectClone* copy,
                       const std::unordered_map<const TObject3D*, TObject3D*>& copies, bool keepID) {
  TObject3D* original = src->Original();
  if (!original) return;
  if (const auto it = copies.find(original); it != copies.end())
    copy->SetOriginal(it->second);
  else if (copy->DS() == original->DS())
    copy->SetOriginal(original);
  else if (keepID && copy->DS()) {
    TObject3DID id = TObject3DID::CreateGen(copy->DS()->UIDGen());
    id.FUID = original->UID();
    copy->SetOriginalID(id);
  }
}
} // namespace

TObject3D* TObject3D::CopyTree(TDesigner3D* dest, bool keepID) const {
  TXBSDoc doc;
  TCopyMap copies;
  std::unique_ptr<TObject3D> copy(CopyTo(dest, keepID, doc.FindOrCreate("Model"), copies));
  // A second pass is needed because an original may stand later in the tree than the clone that
  // shows it; by now all copies exist.
  for (const auto& [src, copied] : copies)
    if (src->FObjFlags.Contains(o3fClone))
      RelinkCopiedClone(static_cast<const T3DObjectClone*>(src), static_cast<T3DObjectClone*>(copied), copies, keepID);
  return copy.release();
}

std::unique_ptr<TObject3D> TObject3D::Clone() const {
  return Clone(FDS);
}

std::unique_ptr<TObject3D> TObject3D::Clone(TDesigner3D* dest) const {
  return std::unique_ptr<TObject3D>(CopyTree(dest, false));
}

std::unique_ptr<TObject3D> TObject3D::CloneWithID(TDesigner3D* dest) const {
  return std::unique_ptr<TObject3D>(CopyTree(dest, true));
}

// Goes through the saved form, so it carries over what SaveToXBS writes and LoadFromXBS reads.
void TObject3D::Assign(const TObject3D* src) {
  TXBSDoc doc;
  TXBSNode* node = doc.FindOrCreate("Model");
  src->SaveToXBS(node);
  LoadFromXBS(node);
  // An identifier means something only within its designer, so the link to the original is carried
  // over only when both objects share one.
  if (FObjFlags.Contains(o3fClone) && src->FObjFlags.Contains(o3fClone) && FDS == src->FDS) {
    const auto* srcClone = static_cast<const T3DObjectClone*>(src);
    if (srcClone->OriginalID().UID() != 0) static_cast<T3DObjectClone*>(this)->SetOriginalID(srcClone->OriginalID());
  }
}

TObject3D* TObject3D::Replace(TObject3D* replacement, bool assign) {
  if (assign) replacement->Assign(this);
  if (List() && replacement->List()) {
    auto* src = static_cast<T3DObjectList*>(this);
    auto* dst = static_cast<T3DObjectList*>(replacement);
    for (int32_t i = src->Count() - 1; i >= 0; --i)
      src->Objects(i)->SetOwner(dst);
  }
  if (T3DObjectList* owner = FOwner) {
    // Read while this object still stands in the list; the replacement is then moved to that place
    // among its siblings.
    const int32_t index = owner->IndexOf(this);
    replacement->SetOwner(owner);
    owner->ChangeObjectIndex(replacement, index);
  }
  // The object deletes itself, so no member may be used after this and callers must drop the old
  // pointer.
  delete this;
  return replacement;
}

TObject3D* TObject3D::Replace(T3DObjectClass replacementClass) {
  std::unique_ptr<TObject3D> replacement = replacementClass->Create(FDS);
  // This object is gone when the call returns, so only the local pointer may be used from here on.
  Replace(replacement.get(), true);
  return replacement.release();
}

// ---------------------------------------------------------------------------
// Bindings

T3DEdgeList* TObject3D::Edges() {
  // Created on first use, so objects without bindings carry no list. EdgesCount answers without
  // creating one.
  if (!FEdges) FEdges = std::make_unique<T3DEdgeList>(this);
  return FEdges.get();
}

int32_t TObject3D::EdgesCount() const {
  return FEdges ? FEdges->Count() : 0;
}

void TObject3D::ClearBindings() {
  FEdges.reset();
}

void TObject3D::AddBindings(const TObject3D* src) {
  if (!src || !src->FEdges || src->FEdges->Count() == 0) return;
  const TMatrix4 global = src->GlobalMatrix();
  T3DEdgeList* edges = Edges();
  // Fixed before the loop: when src is this object, Add lengthens the same list, and a live count
  // would never be reached.
  const int32_t n = src->FEdges->Count(); // src may be this object
  for (int32_t i = 0; i < n; ++i) {
    std::unique_ptr<T3DEdge> copy = src->FEdges->Edges(i)->Clone(this);
    copy->Transform(global);
    edges->Add(std::move(copy));
  }
}

// ---------------------------------------------------------------------------
// Display

void TObject3D::UpdateScene() {
  if (FUpdateLevel == 0 && FDS) FDS->Repaint();
}

TColor TObject3D::DrawColor() const {
  // Highlight wins over selection, and both over the object's own colour. An object with no colour
  // asks its owner the same question, so it also shows the owner's highlight or selection.
  if (FDS && Highlighted()) return FDS->HighlightedColor();
  if (FDS && Selected()) return FDS->SelectionLinesColor();
  if (FColor != clNone) return FColor;
  if (FOwner) return FOwner->DrawColor();
  if (!FDS) return 0;
  return FDS->Render()->ForceGreyLinesColor() ? FDS->GreyLinesColor() : FDS->LinesColor();
}

void TObject3D::ResetColor() {
  // Captured by reference because the function calls itself. With clNone throughout the branch,
  // its objects take their colour from above again.
  std::function<void(TObject3D*)> clear = [&clear](TObject3D* obj) {
    obj->FColor = clNone;
    if (obj->List())
      for (TObject3D* child : static_cast<T3DObjectList*>(obj)->ObjList())
        clear(child);
  };
  clear(this);
  UpdateScene();
}

namespace {
// Balances what an object pushed on the renderer while it draws.
class TDrawScope {
public:
  explicit TDrawScope(TRenderer* rd) : FRD(rd) {}
  // Undoes only what was pushed, also when DoDraw throws. Draw and DrawGlobal push in different
  // orders while the order here is fixed, so state, matrix and colour must be independent stacks
  // on the renderer.
  ~TDrawScope() {
    if (FState) FRD->PopState();
    if (FMatrix) FRD->PopMatrix();
    if (FColor) FRD->PopObjectColor();
  }
  // A copy would pop the same entries a second time.
  TDrawScope(const TDrawScope&) = delete;
  TDrawScope& operator=(const TDrawScope&) = delete;

  TRenderObjectState PushState(TRenderObjectState state) {
    FState = true;
    return FRD->PushState(state);
  }
  void PushMatrix(const TMatrix4& m) {
    FRD->PushMatrix(m);
    FMatrix = true;
  }
  void PushColor(TColor color) {
    FRD->PushObjectColor(color);
    FColor = true;
  }

private:
  TRenderer* FRD;
  bool FState = false;
  bool FMatrix = false;
  bool FColor = false;
};
} // namespace

void TObject3D::Draw(TRenderer* rd) {
  // A hidden object is still drawn while it is selected or highlighted, so the user can see what
  // is picked.
  if (!FVisible && !Selected() && !Highlighted()) return;
  // When the renderer is not rendering, the object is passed on plainly, without state, matrix or
  // colour.
  if (!rd->Rendering()) {
    DoDraw(rd);
    return;
  }
  if (rd->Mode() == rmLinesFill && !DrawsInLinesFill()) return;
  // Highlight outranks selection. When the designer marks the selection by a bounding box, a
  // selected object keeps the normal state.
  TRenderObjectState state = rosNormal;
  if (Highlighted())
    state = rosHighlighted;
  else if (Selected() && !(FDS && FDS->BoundingBoxSelection()))
    state = rosSelected;
  TDrawScope scope(rd);
  // The returned state, not the requested one, decides whether the object's own colour may be used
  // below.
  const TRenderObjectState effective = scope.PushState(state);
  if (!FDefaultTransform) scope.PushMatrix(LocalMatrix());
  if (FColor != clNone && effective == rosNormal && !rd->ForceGreyLinesColor()) scope.PushColor(FColor);
  DoDraw(rd);
}

void TObject3D::DrawGlobal(TRenderer* rd) {
  if (!FVisible) return;
  if (!rd->Rendering()) {
    DoDraw(rd);
    return;
  }
  TDrawScope scope(rd);
  // No owner has pushed its matrix on this path, so the full global one is needed. For the same
  // reason the colour test asks IsSelected and IsHighlighted, which look at the owners themselves.
  scope.PushMatrix(GlobalMatrix());
  if (FColor != clNone && !IsSelected() && !IsHighlighted()) scope.PushColor(FColor);
  scope.PushState(Highlighted() ? rosHighlighted : Selected() ? rosSelected : rosNormal);
  DoDraw(rd);
}

// ---------------------------------------------------------------------------
// Persistence of the common fields

void TObject3D::SaveToXml(TXmlNode node) const {
  node.WriteString("Name", FName, "");
  node.WriteString("ArtPos", FArtPos, "");
  node.WriteInteger("ID", FUID, 0);
  node.WriteBool("Vis", FVisible, true);
  // The colour writer leaves 0 out like a default; black must be kept.
  if (FColor == 0)
    node.WriteString("Color", "$00000000", "");
  else
    node.WriteColor("Color", FColor, clNone);
  // The presence of this node is what marks a placement as not default; a loader that misses it
  // calls SetDefaultTransform.
  if (!FDefaultTransform) SaveTransToXml(node.NodeNew("Trans"));
}

void TObject3D::LoadFromXml(TXmlNode node) {
  FName = node.ReadString("Name", "");
  FArtPos = node.ReadString("ArtPos", "");
  SetVisible(node.ReadBool("Vis", true));
  FColor = node.ReadColor("Color", clNone);
  if (TXmlNode trans = node.NodeByName("Trans"))
    LoadTransFromXml(trans);
  else
    SetDefaultTransform();
}

void TObject3D::SaveTransToXml(TXmlNode node) const {
  node.WriteFloat("X", FPosition.x, 0);
  node.WriteFloat("Y", FPosition.y, 0);
  node.WriteFloat("Z", FPosition.z, 0);
  TVector3d axis;
  double angle = 0;
  QuaternionToAxisAngle(FRotation, axis, angle);
  // Without a rotation there is no meaningful axis, so the four values are left out.
  if (std::fabs(angle) <= NearZeroEpsilon) return;
  node.WriteFloat("Rx", axis.x, 0);
  node.WriteFloat("Ry", axis.y, 0);
  node.WriteFloat("Rz", axis.z, 0);
  // The angle is written in degrees and read back into radians. A quarter turn about z gives an
  // axis of (0, 0, 1) and an angle of 90.
  node.WriteFloat("Ang", angle * 180 / std::numbers::pi, 0);
}

void TObject3D::LoadTransFromXml(TXmlNode node) {
  FPosition = {node.ReadFloat("X", 0), node.ReadFloat("Y", 0), node.ReadFloat("Z", 0)};
  TVector3d axis{node.ReadFloat("Rx", 0), node.ReadFloat("Ry", 0), node.ReadFloat("Rz", 0)};
  const double angle = node.ReadFloat("Ang", 0) * std::numbers::pi / 180;
  if (!axis.Empty()) {
    // Values read from text may be rounded, so the axis is brought back to unit length before the
    // quaternion is made from it.
    axis.Normalize();
    FRotation = QuaternionFromAxisAngle(axis, angle);
  }
  TransformationChanged();
}

void TObject3D::SaveToXBS(TXBSNode* node) const {
  node->WriteString("Name", FName);
  node->WriteString("ArtPos", FArtPos);
  node->WriteInteger("ID", FUID);
  node->WriteBool("Vis", FVisible, true);
  // The colour travels as a signed integer with the same bits and is cast back on loading.
  node->WriteInteger("Color", static_cast<int32_t>(FColor), static_cast<int32_t>(clNone));
  if (!FDefaultTransform) SaveTransToXBS(node->NodeNew("Trans"));
}

void TObject3D::LoadFromXBS(TXBSNode* node) {
  FName = node->ReadString("Name");
  FArtPos = node->ReadString("ArtPos");
  SetVisible(node->ReadBool("Vis", true));
  FColor = static_cast<TColor>(node->ReadInteger("Color", static_cast<int32_t>(clNone)));
  if (const TXBSNode* trans = node->FindNode("Trans"))
    LoadTransFromXBS(trans);
  else
    SetDefaultTransform();
}

// The quaternion is stored as it is, not as axis and angle, so no trigonometry alters it between
// saving and loading.
void TObject3D::SaveTransToXBS(TXBSNode* node) const {
  node->WriteFloat("X", FPosition.x);
  node->WriteFloat("Y", FPosition.y);
  node->WriteFloat("Z", FPosition.z);
  node->WriteFloat("Rx", FRotation.ImagPart.x);
  node->WriteFloat("Ry", FRotation.ImagPart.y);
  node->WriteFloat("Rz", FRotation.ImagPart.z);
  node->WriteFloat("Rw", FRotation.RealPart);
}

void TObject3D::LoadTransFromXBS(const TXBSNode* node) {
  FPosition = {node->ReadFloat("X"), node->ReadFloat("Y"), node->ReadFloat("Z")};
  FRotation = {{node->ReadFloat("Rx"), node->ReadFloat("Ry"), node->ReadFloat("Rz")}, node->ReadFloat("Rw")};
  // Stored rotations are unit quaternions; a damaged one must not skew the
  // object's matrices. A sound one is kept bit for bit, so that saving a
  // loaded object writes the same image again.
  const TQuaternion& q = FRotation;
  double norm2 =
      q.ImagPart.x * q.ImagPart.x + q.ImagPart.y * q.ImagPart.y + q.ImagPart.z * q.ImagPart.z + q.RealPart * q.RealPart;
  // Written as a negated comparison so that NaN, for which every comparison is false, also counts
  // as damaged. A lone real part of 1.1 gives 1.21 and is normalized.
  if (!(std::fabs(norm2 - 1.0) <= 1e-9)) NormalizeQuaternion(FRotation);
  TransformationChanged();
}

} // namespace orv
