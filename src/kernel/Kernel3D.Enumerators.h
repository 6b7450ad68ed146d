// Kernel3D: enumerators over objects of the tree: the descendants of a list
// (depth first), the direct children of a list, the items of a TList3D, the
// model's selection and the live objects of an identifier list. Each one is
// its own range, so a factory's result goes straight into a for loop:
//   for (TObject3D* obj : list->Enumerate(&TLayer3D::ClassInfo)) ...
// The walked structure must not change during the walk.
#pragma once

#include <cstdint>

#include "kernel/Kernel3D.Types.h"

namespace orv {

class T3DObjectEnumerator {
public:
  // A filter (non-nil) skips every object that is not of its class or a
  // class derived from it.
  explicit T3DObjectEnumerator(T3DObjectClass filter = nullptr) : FFilter(filter) {}
  virtual ~T3DObjectEnumerator() = default;

  virtual TObject3D* GetGenericCurrent() const = 0;
  // Moves to the next object that passes the filter; false at the end.
  virtual bool MoveNext();
  // Back to the state before the first object.
  virtual void Reset() = 0;
  TObject3D* GetCurrent() const { return GetGenericCurrent(); }
  TObject3D* Current() const { return GetGenericCurrent(); }
  T3DObjectClass Filter() const { return FFilter; }

  struct Sentinel {};
  class Iterator {
  public:
    explicit Iterator(T3DObjectEnumerator* e) : FEnum(e), FValid(e->MoveNext()) {}
    TObject3D* operator*() const { return FEnum->GetGenericCurrent(); }
    Iterator& operator++() {
      FValid = FEnum->MoveNext();
      return *this;
    }
    bool operator!=(Sentinel) const { return FValid; }
    bool operator==(Sentinel) const { return !FValid; }

  private:
    T3DObjectEnumerator* FEnum;
    bool FValid;
  };
  // A loop starts from the beginning.
  Iterator begin() {
    Reset();
    return Iterator(this);
  }
  Sentinel end() const { return {}; }

protected:
  // One step without the filter; false at the end.
  virtual bool Advance() = 0;
  T3DObjectClass FFilter;
};

// Every descendant of a list, depth first, each list before its children.
// The root itself is not yielded; empty lists are yielded.
class T3DRecursiveEnumerator : public T3DObjectEnumerator {
public:
  explicit T3DRecursiveEnumerator(T3DObjectList* root, T3DObjectClass filter = nullptr);
  TObject3D* GetGenericCurrent() const override;
  void Reset() override;

protected:
  bool Advance() override;

private:
  T3DObjectList* FRoot;
  T3DObjectList* FActiveList;
  int32_t FIndex = -1;
};

// The direct children of a list, in order.
class T3DObjListEnumerator : public T3DObjectEnumerator {
public:
  explicit T3DObjListEnumerator(T3DObjectList* list, T3DObjectClass filter = nullptr);
  TObject3D* GetGenericCurrent() const override;
  void Reset() override { FIndex = -1; }

protected:
  bool Advance() override;

private:
  T3DObjectList* FList;
  int32_t FIndex = -1;
};

// The items of a TList3D, in order.
class T3DListEnumerator : public T3DObjectEnumerator {
public:
  explicit T3DListEnumerator(const TList3D* list, T3DObjectClass filter = nullptr);
  TObject3D* GetGenericCurrent() const override;
  void Reset() override { FIndex = -1; }

protected:
  bool Advance() override;

private:
  const TList3D* FList;
  int32_t FIndex = -1;
};

// The model's selected objects, optionally followed by its highlighted ones.
// A selected object inside a selected object is skipped, and so is a
// highlighted object that is selected or lies inside a selected object.
class T3DSelectionEnumerator : public T3DObjectEnumerator {
public:
  T3DSelectionEnumerator(TModel3D* model, bool highlights, T3DObjectClass filter = nullptr);
  TObject3D* GetGenericCurrent() const override;
  void Reset() override { FIndex = -1; }

protected:
  bool Advance() override;

private:
  bool Skipped(TObject3D* obj) const;
  TModel3D* FModel;
  int32_t FIndex = -1;
  bool FHighlights;
};

// The objects of an identifier list that still exist. Enumerating a list
// without generator raises E3DError "UIDGenerator is not defined".
class TUIDListEnumerator : public T3DObjectEnumerator {
public:
  explicit TUIDListEnumerator(const TUIDList* list);
  TObject3D* GetGenericCurrent() const override;
  void Reset() override { FIndex = -1; }

protected:
  bool Advance() override;

private:
  const TUIDList* FList;
  int32_t FIndex = -1;
};

} // namespace orv
