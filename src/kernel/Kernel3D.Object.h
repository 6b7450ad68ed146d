// Kernel3D: TObject3D, the base class of every object of a 3D model. It
// carries the identifier, name and position number, the place in the object
// tree, the transformation relative to the owner, the cached gabarit (the
// bounding box in object coordinates), colour, visibility, selection and
// highlight, change notifications, the update bracket and the common part of
// the XML and XBS persistence. Geometry, drawing, ray tests and material use
// reach an object through its virtual operations.
//
// Coordinate systems: object coordinates (the object's own, in which its
// geometry and gabarit lie), local coordinates (its owner's, in which
// Position and Rotation lie) and global coordinates (the root's). A point p
// of the object is p·LocalMatrix in local coordinates; GlobalMatrix is
// LocalMatrix·Owner.GlobalMatrix. "N" operations convert directions, "GCS"
// operations take global arguments, "LCS" and "InCurSys" object ones.
//
// Objects are created through their class (T::Create(DS) or a class
// reference), never with new. A list owns its children (CreateOwned returns
// the child the list owns); a detached object comes as a std::unique_ptr
// (Create, CreateTemp, Clone, CloneTemp) and belongs to whoever holds it.
//
// Members defined outside Kernel3D.Object.cpp, beside the unit they use:
//   GetRegisteredID, GetRegisteredXml, ClassRegistered  Kernel3D.Registry.cpp
//   Memorize                                            Object3DMem.cpp
//   CloneTemp, DebugWrite                               XBS3D.cpp
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class IObject3DMem;
class T3DEdgeList;
class TTriMesh;

class TObject3D {
public:
  static const TObject3DClass ClassInfo;
  virtual T3DObjectClass ClassType() const { return &ClassInfo; }
  ORV_OBJECT3D_FACTORIES(TObject3D)

  // ---- Persistent classes (the process-wide registry) ----
  // Tags of the object's exact class; an unregistered class raises E3DError.
  int32_t GetRegisteredID() const;
  std::string GetRegisteredXml() const;
  bool ClassRegistered() const;
  // E3DUnknownObj for an unknown identifier, E3DError for an unknown name.
  static T3DObjectClass Find3DClass(int32_t id);
  static T3DObjectClass Find3DClass(const std::string& xmlName);
  // A snapshot of the object that can restore it or make a new one.
  std::shared_ptr<IObject3DMem> Memorize();
  // A copy of the whole subtree through a model document of the object's
  // designer; only the top copy is temporary (identifier -1), its
  // descendants get fresh identifiers. The caller owns the copy.
  std::unique_ptr<TObject3D> CloneTemp() const;
  // The object saved as a model document: copies the first min(maxSize,
  // size) bytes to data and returns the full size in bytes.
  int32_t DebugWrite(void* data, int32_t maxSize) const;

  // Clears the own selection and highlight, detaches from the owner and
  // releases the identifier.
  virtual ~TObject3D();
  TObject3D(const TObject3D&) = delete;
  TObject3D& operator=(const TObject3D&) = delete;

  // ---- Virtual operations ----
  // Largest of the three extents of the cached gabarit.
  virtual double MaxGabarit() const;
  // Moves the object to another list (nil: detaches). Attaching a list to
  // itself or to one of its descendants raises E3DError "Circular object
  // reference" and leaves the ownership as it was.
  virtual void SetOwner(T3DObjectList* value);
  // zOrder := depth of the gabarit centre (in local coordinates) under Mt.
  virtual void UpdateZOrder(const TMatrix4& mt);
  // Draws the object's own geometry; nothing here.
  virtual void DoDraw(TRenderer* rd);
  // Whether DoDraw draws anything in the rmLinesFill pass: an object that
  // answers no is passed over there, its placement and colour not pushed. A
  // class whose DoDraw draws in that pass answers yes.
  virtual bool DrawsInLinesFill() const { return true; }
  // Asks the memory for what a draw of the object reads beyond the object
  // itself, a little before the draw (a hint; nothing here).
  virtual void PrefetchForDraw() const {}
  virtual void CalcTextureMatrices();
  // Applies the animation state for a time in milliseconds; nothing here.
  virtual void Animate(int32_t time);
  virtual void SaveToXml(TXmlNode node) const;
  virtual void LoadFromXml(TXmlNode node);
  virtual void SaveToXBS(TXBSNode* node) const;
  virtual void LoadFromXBS(TXBSNode* node);
  // Rebuild after a parameter change: notifies the dependent objects.
  virtual void Build();
  // Tolerance of geometric construction: the model's build accuracy.
  virtual double ObjectAccuracy() const;
  // Recomputes the cached gabarit and passes the change up to the root.
  virtual void SizeChanged();
  // Called by the undo history before it records a transformation.
  virtual void Transforming();
  // Invalidates the cached matrices and passes the change to the owner.
  virtual void TransformationChanged();
  // Exact box of the geometry transformed by Mt; false without geometry.
  virtual bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const;
  // The box kept in the cache; may be looser than CalculateGabarits.
  virtual bool CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const;
  virtual bool IsMaterialUse(const TMaterial* mt) const;
  virtual double MaterialSurfaceArea(const TMaterial* mt) const;
  virtual void RayIntersect(TRayInfo* ray);
  // Whether the ray tracer renders the object.
  virtual bool RayTraced() const;
  // Lets the object restrict a proposed move of the selection.
  virtual void ApplyObjectLimits(TVector3d& gMove);

  // ---- Properties ----
  TDesigner3D* DS() const { return FDS; }
  TModel3D* Model() const { return FModel; }
  T3DObjectList* Owner() const { return FOwner; }
  int32_t UID() const { return FUID; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  const std::string& ArtPos() const { return FArtPos; }
  void SetArtPos(const std::string& value) { FArtPos = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool List() const { return FObjFlags.Contains(o3fList); }
  bool IsMesh() const { return FObjFlags.Contains(o3fMesh); }
  TObject3DFlags ObjFlags() const { return FObjFlags; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool Selected() const { return FObjFlags.Contains(o3fSelected); }
  void SetSelected(bool value);
  bool Highlighted() const { return FObjFlags.Contains(o3fHighlighted); }
  void SetHighlighted(bool value);
  // The own selected or highlighted flag. Setting true selects; false clears
  // the highlight, then the selection.
  bool Picked() const { return Selected() || Highlighted(); }
  void SetPicked(bool value);
  // Whether the identifier is in the model's list of animated objects.
  bool Animated() const;
  void SetAnimated(bool value);
  bool CollisionDetection() const { return FCollisionDetection; }
  void SetCollisionDetection(bool value) { FCollisionDetection = value; }
  double ZOrder() const { return zOrder; }

  const TVector3d& Position() const { return FPosition; }
  void SetPosition(const TVector3d& value);
  double PositionX() const { return FPosition.x; }
  double PositionY() const { return FPosition.y; }
  double PositionZ() const { return FPosition.z; }
  void SetPositionX(double value);
  void SetPositionY(double value);
  void SetPositionZ(double value);
  const TQuaternion& Rotation() const { return FRotation; }
  // Stored normalised; a quaternion of length 0.001 or less becomes the
  // identity.
  void SetRotation(const TQuaternion& value);
  TTransformation Transformation() const { return {FPosition, FRotation}; }
  void SetTransformation(const TTransformation& value);
  // The object and every owner have the untouched identity transformation.
  bool IsDefaultTransform() const;
  // The own flag only.
  bool HasDefaultTransform() const { return FDefaultTransform; }

  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  const TVector3d& GCenter() const { return FGCenter; }
  TVector3d GSize() const;
  double SphereRad() const { return FSphereRad; }
  // Whether the cached gabarit is valid.
  bool SizeValid() const { return FObjFlags.Contains(o3fSize); }
  // The corners of the cached gabarit taken to global coordinates.
  void GetGlobalGabarits(TVector3d& min, TVector3d& max) const;
  TVector3d GabMin() const;
  TVector3d GabMax() const;

  const TMatrix4& LocalMatrix() const;
  // Position from the fourth row, rotation from the upper 3x3 part.
  void SetLocalMatrix(const TMatrix4& value);
  const TMatrix4& InvLocalMatrix() const;
  // LocalMatrix without the translation.
  TMatrix4 RotMatrix() const;
  void SetRotMatrix(const TMatrix4& value);
  TMatrix4 GlobalMatrix() const;

  // ---- Tree and kind queries ----
  // True when obj is this object or one of its owners at any level.
  bool IsOwner(const TObject3D* obj) const;
  // Nearest owner (from the direct owner up) of the class or a derived one.
  T3DObjectList* FindOwner(T3DObjectClass ownerClass) const;
  // Nearest owner of exactly that class.
  T3DObjectList* FindOwnerEquals(T3DObjectClass ownerClass) const;
  // The deepest list that owns both objects (at some level); nil when they
  // lie in different trees.
  T3DObjectList* FindCommonOwner(const TObject3D* obj) const;
  // E3DError "The object is not list" for an object that is not a list.
  T3DObjectList* AsList();
  // E3DError "The object is not mesh" for an object that is not a mesh.
  TTriMesh* AsMesh();
  bool InheritsFrom(T3DObjectClass cls) const;
  // The object or an owner is a Boolean-operation structure.
  bool IsPartOfCSG() const;
  // Interface queries: whether the object implements the interface I.
  template <class I> bool Support() const { return dynamic_cast<const I*>(this) != nullptr; }
  template <class I> bool QueryIntf(I*& obj) {
    obj = dynamic_cast<I*>(this);
    return obj != nullptr;
  }

  // ---- State queries ----
  // The object and every owner are visible and the owner chain ends at the
  // model.
  bool IsVisible() const;
  // The own flag or that of an owner.
  bool IsSelected() const;
  bool IsHighlighted() const;
  // False inside a layer (or for a layer) that is not selectable.
  bool IsSelectable() const;

  // ---- Transformations (local coordinates unless named; radians) ----
  void Translate(double x, double y, double z);
  void Translate(const TVector3d& v);
  void TranslateInCurSys(double x, double y, double z);
  void TranslateLCS(const TVector3d& v);
  void TranslateGCS(const TVector3d& v);
  // Rotation := quaternion(axis, angle) ⊗ Rotation; the axis is not
  // normalised.
  void Rotate(const TVector3d& axis, double angle);
  void Rotate(const TQuaternion& q);
  void RotateX(double angle);
  void RotateY(double angle);
  void RotateZ(double angle);
  void RotateInCurSys(const TVector3d& axis, double angle);
  void RotateGCS(const TVector3d& axis, double angle);
  void RotateGCS(const TQuaternion& q);
  // Rotate, keeping the gabarit centre in place (in local coordinates).
  void RotateAroundCenter(const TVector3d& axis, double angle);
  void RotateInCurSysAroundCenter(const TVector3d& axis, double angle);
  // Rotation about a point given in global coordinates; axis in local ones.
  void Rotate(const TVector3d& center, const TVector3d& axis, double angle);
  // The rotation of the frame built from a Z and a Y direction.
  void Orient(const TVector3d& zDir, const TVector3d& yDir);
  void OrientGCS(const TVector3d& zDir, const TVector3d& yDir);
  void Transform(const TTransformation& trans);
  // Applies the transformation in global coordinates.
  void TransformGCS(const TTransformation& trans);
  // Keeps the global placement when the object moves from oldOwner to
  // newOwner (the caller changes the owner itself).
  void ReTransform(const T3DObjectList* oldOwner, const T3DObjectList* newOwner);
  void AssignTransform(const TObject3D* src);
  void SetDefaultTransform();

  // ---- Point and direction conversions ----
  TVector3d ObjectToLocal(const TVector3d& v) const;
  TVector3d ObjectToGlobal(const TVector3d& v) const;
  TVector3d ToGlobal(const TVector3d& v) const { return ObjectToGlobal(v); }
  TVector3d GlobalToObject(const TVector3d& v) const;
  TVector3d ToObject(const TVector3d& v) const { return GlobalToObject(v); }
  // From srcObj's object coordinates to this object's.
  TVector3d ObjectToObject(const TObject3D* srcObj, const TVector3d& v) const;
  TVector3d NObjectToLocal(const TVector3d& v) const;
  TVector3d NObjectToGlobal(const TVector3d& v) const;
  TVector3d NToGlobal(const TVector3d& v) const { return NObjectToGlobal(v); }
  TVector3d NGlobalToObject(const TVector3d& v) const;
  TVector3d NToObject(const TVector3d& v) const { return NGlobalToObject(v); }
  // A global direction in local coordinates.
  TVector3d NGlobalToLocal(const TVector3d& v) const;
  TVector3d NObjectToObject(const TObject3D* srcObj, const TVector3d& v) const;

  // ---- Update bracket ----
  // While open, size and transformation changes are postponed; EndUpdate
  // (true) at the outermost level applies what is pending.
  void BeginUpdate();
  void EndUpdate(bool update);
  int32_t UpdateLevel() const { return FUpdateLevel; }

  // ---- Building and notifications ----
  // Builds the outermost enclosing Boolean-operation structure.
  void FullBuild();
  void BuildIfCSG();
  // Objects to rebuild when this one is built. Entries of one object stay
  // adjacent; each AddNotification is matched by one RemoveNotification.
  void AddNotification(TObject3D* obj);
  void RemoveNotification(TObject3D* obj);
  void NotifyChanges();
  const TList3D* Notifications() const { return FNotifications.get(); }

  // ---- Copies ----
  // A copy without owner in the same designer (fresh identifiers), in
  // another designer, or keeping the identifiers where they are free there.
  // A clone in the copy shows the copy of its original when the original
  // was copied with it, else the original itself in the same designer (or,
  // keeping identifiers in another designer, the object of that identifier
  // there).
  // The caller owns the copy.
  std::unique_ptr<TObject3D> Clone() const;
  std::unique_ptr<TObject3D> Clone(TDesigner3D* dest) const;
  std::unique_ptr<TObject3D> CloneWithID(TDesigner3D* dest) const;
  // Takes src's own fields (not its children, not its identifier); a clone
  // assigned from a clone of the same designer shows the same original.
  void Assign(const TObject3D* src);
  // Puts the replacement in this object's place (taking over its fields when
  // assign is set, and its children when both are lists), frees this object
  // and returns the replacement.
  TObject3D* Replace(TObject3D* replacement, bool assign);
  TObject3D* Replace(T3DObjectClass replacementClass);

  // ---- Bindings ----
  // The object's edge list, created on first use.
  T3DEdgeList* Edges();
  T3DEdgeList* GetEdges() { return Edges(); }
  // 0 without edge list.
  int32_t EdgesCount() const;
  const T3DEdgeList* EdgeList() const { return FEdges.get(); }
  // Frees the edge list.
  void ClearBindings();
  // Copies every edge of src into this object's edge list, taken through
  // src's global matrix (so the copies are in global coordinates).
  void AddBindings(const TObject3D* src);

  // ---- Display ----
  // Asks the designer to repaint unless the own update bracket is open.
  void UpdateScene();
  TColor DrawColor() const;
  // No own colour on the object and its descendants.
  void ResetColor();
  // Draws inside a list walk (the owner's placement is already applied).
  void Draw(TRenderer* rd);
  // Draws in global placement, outside the tree walk.
  void DrawGlobal(TRenderer* rd);

protected:
  explicit TObject3D(const TObject3DInit& init);
  // Runs once the most derived constructor has completed: computes the
  // gabarit.
  virtual void AfterConstruction();

  double zOrder = 0;
  mutable TObject3DFlags FObjFlags; // o3fMatrix changes on reading a matrix

private:
  friend class TObject3DClass;
  friend class TUIDGenerator;
  friend class T3DObjectList;
  friend class TModel3D;

  // Source objects and their copies, for pointing copied clones at the
  // copies of their originals.
  using TCopyMap = std::unordered_map<const TObject3D*, TObject3D*>;
  TObject3D* CopyTree(TDesigner3D* dest, bool keepID) const;
  TObject3D* CopyTo(TDesigner3D* dest, bool keepID, TXBSNode* scratch, TCopyMap& copies) const;
  void UpdateMatrices() const;
  void SaveTransToXml(TXmlNode node) const;
  void LoadTransFromXml(TXmlNode node);
  void SaveTransToXBS(TXBSNode* node) const;
  void LoadTransFromXBS(const TXBSNode* node);

  int32_t FUID = 0;
  std::string FName;
  std::string FArtPos;
  TDesigner3D* FDS = nullptr;
  TModel3D* FModel = nullptr;
  T3DObjectList* FOwner = nullptr;
  bool FDefaultTransform = true;
  TVector3d FPosition;
  TQuaternion FRotation = IdentityQuaternion;
  TColor FColor = clNone;
  std::unique_ptr<TList3D> FNotifications;
  std::unique_ptr<T3DEdgeList> FEdges;
  int32_t FUpdateLevel = 0;
  TVector3d FGMax;
  TVector3d FGMin;
  TVector3d FGCenter;
  double FSphereRad = 0;
  mutable TMatrix4 FLocalMatrix = IdentityMatrix;
  mutable TMatrix4 FInvLocalMatrix = IdentityMatrix;
  bool FVisible = true;
  bool FCollisionDetection = true;
};

// An update bracket over a block of code: BeginUpdate now, EndUpdate(true)
// by Close on the normal path. When the block is left by an exception the
// destructor closes the bracket; a failure while closing then does not
// replace the first exception.
class TUpdateBracket {
public:
  explicit TUpdateBracket(TObject3D* obj) : FObj(obj) { obj->BeginUpdate(); }
  ~TUpdateBracket() {
    if (!FObj) return;
    try {
      FObj->EndUpdate(true);
    } catch (...) {
    }
  }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;
  void Close() {
    TObject3D* obj = FObj;
    FObj = nullptr;
    obj->EndUpdate(true);
  }

private:
  TObject3D* FObj;
};

} // namespace orv
