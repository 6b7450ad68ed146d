// Kernel3D: the containers of the object tree. T3DObjectList owns child
// objects (kept in their order and, separately, in drawing order) and builds
// its gabarit from theirs; TLayer3D is a list registered with its designer
// as a layer; T3DObjectClone shows another object of the same designer at
// its own placement; TList3D is a plain list of object references.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "kernel/Kernel3D.Enumerators.h"
#include "kernel/Kernel3D.Object.h"
#include "kernel/Kernel3D.UID.h"

namespace orv {

// A list of object references; owns nothing.
class TList3D {
public:
  using TItems = std::vector<TObject3D*>;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  TObject3D* Items(int32_t index) const;
  TObject3D* operator[](int32_t index) const { return Items(index); }
  int32_t Add(TObject3D* obj);
  void Insert(int32_t index, TObject3D* obj);
  void Delete(int32_t index);
  // Deletes the first entry of obj; its former index, or -1.
  int32_t Remove(TObject3D* obj);
  int32_t IndexOf(const TObject3D* obj) const;
  bool Contains(const TObject3D* obj) const { return IndexOf(obj) >= 0; }
  void Clear() { FItems.clear(); }
  void Reserve(int32_t capacity) { FItems.reserve(static_cast<size_t>(capacity)); }
  TObject3D* First() const { return Items(0); }
  TObject3D* Last() const { return Items(Count() - 1); }
  TItems::const_iterator begin() const { return FItems.begin(); }
  TItems::const_iterator end() const { return FItems.end(); }
  const TItems& Items() const { return FItems; }

  // Build of every item in order.
  void Build();
  // Frees every item, then empties the list.
  void FreeAndClear();
  // DrawGlobal of every item.
  void DrawObj(TRenderer* rd);
  // Appends the children of the list (without moving them).
  void AddList(const T3DObjectList* list);
  // Appends every item of the class; an item that does not match but is a
  // list is searched the same way.
  void GetObjectsList(T3DObjectClass objectType, TList3D& list) const;
  // From the last item to the first: the action for every item (of the
  // class, when one is given), then the objects inside a list item.
  void DoAction(const T3DObjectProc& action, T3DObjectClass objectClass = nullptr) const;
  T3DListEnumerator Enumerate(T3DObjectClass filter = nullptr) const { return T3DListEnumerator(this, filter); }

private:
  void CheckIndex(int32_t index) const;
  TItems FItems;
};

// An object that owns child objects.
class T3DObjectList : public TObject3D {
  ORV_OBJECT3D_CLASS(T3DObjectList)

public:
  // Frees the children.
  ~T3DObjectList() override;

  int32_t Count() const { return FObjList.Count(); }
  // Frees children from the last one until the count is reached; a count
  // above the current one or below 0 raises E3DError "Can not change 3d
  // objects count." and frees nothing.
  void SetCount(int32_t value);
  TObject3D* Objects(int32_t index) const { return FObjList.Items(index); }
  const TList3D& ObjList() const { return FObjList; }
  // Children sorted by zOrder, as of the last UpdateZOrder.
  const std::vector<TObject3D*>& DrawOrderList() const { return FDrawOrderList; }
  int32_t IndexOf(const TObject3D* obj) const { return FObjList.IndexOf(obj); }
  // Moves a child to the index (to the end when the index is past it); a
  // non-child or a negative index raises EListError.
  void ChangeObjectIndex(TObject3D* obj, int32_t newIndex);
  // Moves every child of the list here, keeping their order.
  void AddChildren(T3DObjectList* list);
  // Attaches a clone (with fresh identifiers) of each child of the list.
  void AddChildrenCopies(const T3DObjectList* list);
  // Frees every selected object of the subtree.
  void DeleteSelection();
  void UnSelectAll();
  void UnHighlightAll();
  // Makes the list and every descendant visible.
  void SetVisibleAllObjects();

  // ---- Virtual operations ----
  // Frees all children.
  virtual void Clear();
  // The box of the visible children only.
  virtual bool CalculateGabaritsVisibleObjects(TVector3d& min, TVector3d& max, const TMatrix4& mt) const;
  double MaxGabarit() const override;
  void UpdateZOrder(const TMatrix4& mt) override;
  void DoDraw(TRenderer* rd) override;
  void CalcTextureMatrices() override;
  void Build() override;
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  bool CalculateSurroundGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  bool IsMaterialUse(const TMaterial* mt) const override;
  double MaterialSurfaceArea(const TMaterial* mt) const override;
  void RayIntersect(TRayInfo* ray) override;

  // ---- Searches and visitors (children in order unless stated) ----
  // The first child of the class or a derived class; with recurse depth
  // first, a non-matching list searched before its next sibling.
  TObject3D* FindChild(T3DObjectClass childClass, bool recurse) const;
  TObject3D* FindChildEquals(T3DObjectClass childClass, bool recurse) const;
  TObject3D* FindObjectByClass(T3DObjectClass objectClass, bool recurse) const {
    return FindChild(objectClass, recurse);
  }
  // Appends every child of the class; matching lists are not entered.
  void GetObjectsList(T3DObjectClass objectType, TList3D& list) const;
  // Appends every child that implements I; other lists are entered. True
  // when anything was appended.
  template <class I> bool FindObjects(TList3D& list) const;
  // From the last child to the first: the action for every child (of the
  // class, when given), each object before the objects inside it. The action
  // must not free or detach objects still to be visited.
  void DoAction(const T3DObjectProc& action, T3DObjectClass objectClass = nullptr) const;
  // From the last child to the first: a child implementing I is passed to the
  // action and not entered; other lists are walked.
  template <class I> void DoActionIntf(const std::function<void(I*)>& action) const;

  // ---- Enumerators ----
  T3DRecursiveEnumerator GetEnumerator() { return T3DRecursiveEnumerator(this); }
  T3DRecursiveEnumerator Enumerate(T3DObjectClass filter) { return T3DRecursiveEnumerator(this, filter); }
  T3DObjListEnumerator Children() { return T3DObjListEnumerator(this); }

protected:
  explicit T3DObjectList(const TObject3DInit& init);

private:
  friend class TObject3D;
  // Attaching and detaching, called by the child's SetOwner.
  void AttachChild(TObject3D* obj);
  bool DetachChild(TObject3D* obj);
  bool BoxOfChildren(TVector3d& min, TVector3d& max, const TMatrix4& mt, bool visibleOnly) const;
  // Marks the cached MaxGabarit of this list and of its owners stale. A
  // stale list has stale owners (a fresh value is computed from fresh
  // children), so the walk stops at the first list already stale.
  void MaxGabaritChanged();
  // One part of the list's MaxGabarit (its own extent or a child's
  // MaxGabarit) went from before to after: a fresh cache follows a part
  // that grows, and keeps its value when another part holds it; only when
  // the part that held it shrinks is it marked stale. Owners follow alike.
  void PartMaxGabaritChanged(double before, double after);
  // A child's cached box before a change, in its own coordinates, and the
  // placement it had then.
  struct TChildBox {
    TVector3d Min, Max;
    bool DefaultTransform = true;
    TMatrix4 Local = IdentityMatrix;
  };
  // A child's cached box or placement changed (old: nil when it had no box
  // or its old placement is not known; present: whether it is still a
  // child). The list's box grows by the child's new one, and is gathered
  // from all children again only when the old box reached its border or is
  // not known; then SizeChanged runs with that box.
  void ChildBoxChanged(const TObject3D* child, const TChildBox* old, bool present);
  // Hands the box ChildBoxChanged worked out to SizeChanged, once.
  bool TakeBoxHint(TVector3d& min, TVector3d& max, bool& sized);

  struct TBoxHint {
    bool Sized = false;
    TVector3d Min, Max;
  };

  TList3D FObjList;
  std::optional<TBoxHint> FBoxHint;
  std::vector<TObject3D*> FDrawOrderList;
  // MaxGabarit of the subtree, computed on the first read after a change of
  // a gabarit or of the children below. Atomic, so that readers of one model
  // on several threads at once do not race on the cache.
  mutable std::atomic<double> FMaxGabarit{0};
  mutable std::atomic<bool> FMaxGabaritValid{false};
};

template <class I> bool T3DObjectList::FindObjects(TList3D& list) const {
  const int32_t before = list.Count();
  for (TObject3D* child : FObjList) {
    if (child->Support<I>())
      list.Add(child);
    else if (child->List())
      static_cast<const T3DObjectList*>(child)->FindObjects<I>(list);
  }
  return list.Count() > before;
}

template <class I> void T3DObjectList::DoActionIntf(const std::function<void(I*)>& action) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TObject3D* child = Objects(i);
    if (I* intf = dynamic_cast<I*>(child))
      action(intf);
    else if (child->List())
      static_cast<const T3DObjectList*>(child)->DoActionIntf<I>(action);
  }
}

// A list registered with its designer as a layer. A root layer (owned by the
// model) can be the designer's active root, where new objects are placed; a
// layer that is not selectable makes everything inside it unselectable.
class TLayer3D : public T3DObjectList {
  ORV_OBJECT3D_CLASS(TLayer3D)

public:
  // Leaves the designer's layer list and gives up being the active root.
  ~TLayer3D() override;

  bool Selectable() const { return FSelectable; }
  void SetSelectable(bool value) { FSelectable = value; }
  // Whether the layer is its designer's active root.
  bool Active() const;
  // True takes effect only for a root layer; false for the active layer
  // activates the first layer of the designer (or the model without layers).
  void SetActive(bool value);

  void SetOwner(T3DObjectList* value) override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  explicit TLayer3D(const TObject3DInit& init);

private:
  bool FSelectable = true;
};

// Shows its original (another object of the designer, referred to by
// identifier) at the clone's placement. Its cached gabarit is the exact box
// of the original's geometry in the clone's coordinates. A clone reached
// again while it is showing its original (an original that contains the
// clone, directly or through other clones) shows nothing the second time,
// so such a cycle cannot recurse without end.
class T3DObjectClone : public TObject3D {
  ORV_OBJECT3D_CLASS(T3DObjectClone)

public:
  // The original; nil when none is set or it has been freed.
  TObject3D* Original() const { return FOriginal.Obj(); }
  void SetOriginal(TObject3D* obj);
  const TObject3DID& OriginalID() const { return FOriginal; }
  // Stores the reference as it is (identifier and generator), then
  // recomputes the gabarit.
  void SetOriginalID(const TObject3DID& id);

  void DoDraw(TRenderer* rd) override;
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  void RayIntersect(TRayInfo* ray) override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

protected:
  explicit T3DObjectClone(const TObject3DInit& init);

private:
  // The original, unless this clone is already showing it further up.
  TObject3D* Shown() const { return FShowing ? nullptr : Original(); }

  TObject3DID FOriginal;
  mutable bool FShowing = false;
};

} // namespace orv
