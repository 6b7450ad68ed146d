// VectorListsLib: TFastList<T>, a contiguous growable array of plain values
// with checked access, direct pointer access and iteration by value, and the
// typed lists of integers, points, single-precision vectors and planes.
//
// Growth: Capacity goes 0, 16, 32, 48, 64, 80, 120, 180, 270, ... (+16 up to
// and including 64, then +50 %); AddList and SetCount allocate exactly what
// they need. Pointers into the list stay valid until the next operation that
// can reallocate (Add or Insert on a full list, AddList, Clear, SetCapacity,
// a larger SetCount).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "geometry/Geometry3D.Types.h"
#include "platform/Exceptions.h"

namespace orv {

class TXmlNode;
class TXBSNode;

// "List index out of bounds (%d)".
[[noreturn]] void RaiseListIndexError(int64_t Index);
// "Argument out of range".
[[noreturn]] void RaiseListRangeError();

template <class T> class TFastList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "TFastList holds plain values only");

public:
  using PValue = T*;
  using value_type = T;

  // Iteration by value in index order (for-each loops yield copies).
  class TValueEnumerator {
  public:
    explicit TValueEnumerator(const TFastList* AList) : FList(AList) {}
    bool Advance() { return ++FIndex < FList->Count(); }
    T CurrentValue() const { return FList->GetItem(FIndex); }

  private:
    const TFastList* FList;
    int32_t FIndex = -1;
  };

  class const_iterator {
  public:
    const_iterator(const TFastList* List, int32_t Index) : FList(List), FIndex(Index) {}
    T operator*() const { return FList->GetItem(FIndex); }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return FIndex == o.FIndex; }
    bool operator!=(const const_iterator& o) const { return FIndex != o.FIndex; }

  private:
    const TFastList* FList;
    int32_t FIndex;
  };

  TFastList() = default;
  TFastList(const TFastList& Other) { AddList(Other); }
  TFastList(TFastList&& Other) noexcept
      : FItems(std::exchange(Other.FItems, nullptr)), FCapacity(std::exchange(Other.FCapacity, 0)),
        FCount(std::exchange(Other.FCount, 0)) {}
  TFastList& operator=(const TFastList& Other) {
    if (this != &Other) {
      SetCount(0);
      AddList(Other);
    }
    return *this;
  }
  TFastList& operator=(TFastList&& Other) noexcept {
    if (this != &Other) {
      std::free(FItems);
      FItems = std::exchange(Other.FItems, nullptr);
      FCapacity = std::exchange(Other.FCapacity, 0);
      FCount = std::exchange(Other.FCount, 0);
    }
    return *this;
  }
  virtual ~TFastList() { std::free(FItems); }

  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  // Negative: the range error. Above Capacity: Capacity becomes exactly the
  // value. Items exposed by growing are left unset.
  void SetCount(int32_t Value) {
    if (Value < 0) RaiseListRangeError();
    if (Value > FCapacity) SetCapacity(Value);
    FCount = Value;
  }
  // Negative: the range error. Below Count lowers Count first; reallocates
  // to exactly Value slots.
  void SetCapacity(int32_t Value) {
    if (Value < 0) RaiseListRangeError();
    if (Value < FCount) SetCount(Value);
    if (Value != FCapacity) Reallocate(Value);
  }

  // Appends and returns the new item's index.
  int32_t Add(const T& Value) {
    const T v = Value; // Value may live in this list
    if (FCount == FCapacity) Grow();
    FItems[FCount] = v;
    return FCount++;
  }
  // Appends every value of List (which may be this list).
  void AddList(const TFastList& List) {
    const int32_t n = List.FCount;
    if (n == 0) return;
    const int32_t start = FCount;
    if (int64_t(start) + n > std::numeric_limits<int32_t>::max()) RaiseListRangeError();
    SetCount(start + n);
    std::memmove(FItems + start, List.FItems, sizeof(T) * size_t(n));
  }
  // 0 <= Index <= Count.
  void Insert(int32_t Index, const T& Value) {
    if (Index < 0 || Index > FCount) RaiseListIndexError(Index);
    const T v = Value;
    if (FCount == FCapacity) Grow();
    std::memmove(FItems + Index + 1, FItems + Index, sizeof(T) * size_t(FCount - Index));
    FItems[Index] = v;
    ++FCount;
  }
  // 0 <= Index < Count; Capacity is kept.
  void Delete(int32_t Index) {
    CheckIndex(Index);
    --FCount;
    std::memmove(FItems + Index, FItems + Index + 1, sizeof(T) * size_t(FCount - Index));
  }
  // Count 0, Capacity 0, the array freed.
  void Clear() { SetCapacity(0); }

  T First() const { return GetItem(0); }
  T Last() const { return GetItem(FCount - 1); }
  T* PFirst() { return GetPItem(0); }
  const T* PFirst() const { return GetPItem(0); }
  T* PLast() { return GetPItem(FCount - 1); }
  const T* PLast() const { return GetPItem(FCount - 1); }

  T GetItem(int32_t Index) const {
    CheckIndex(Index);
    return FItems[Index];
  }
  void SetItem(int32_t Index, const T& Value) {
    CheckIndex(Index);
    FItems[Index] = Value;
  }
  T* GetPItem(int32_t Index) {
    CheckIndex(Index);
    return FItems + Index;
  }
  const T* GetPItem(int32_t Index) const {
    CheckIndex(Index);
    return FItems + Index;
  }
  // The Items and PItems properties.
  T Items(int32_t Index) const { return GetItem(Index); }
  void SetItems(int32_t Index, const T& Value) { SetItem(Index, Value); }
  T* PItems(int32_t Index) { return GetPItem(Index); }
  const T* PItems(int32_t Index) const { return GetPItem(Index); }
  // Checked access by reference.
  T& operator[](int32_t Index) { return *GetPItem(Index); }
  const T& operator[](int32_t Index) const { return *GetPItem(Index); }

  // The item array (nullptr while Capacity is 0), for block copies and
  // OpenGL; Count items are valid.
  T* Data() { return FItems; }
  const T* Data() const { return FItems; }

  TValueEnumerator CreateValueEnumerator() const { return TValueEnumerator(this); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, FCount); }
  std::vector<T> ToArray() const { return std::vector<T>(FItems, FItems + FCount); }

protected:
  void CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= FCount) RaiseListIndexError(Index);
  }

private:
  void Grow() {
    const int64_t next = FCapacity <= 64 ? int64_t(FCapacity) + 16 : int64_t(FCapacity) + FCapacity / 2;
    if (FCapacity == std::numeric_limits<int32_t>::max()) RaiseListRangeError();
    SetCapacity(int32_t(std::min<int64_t>(next, std::numeric_limits<int32_t>::max())));
  }
  void Reallocate(int32_t NewCapacity) {
    if (NewCapacity == 0) {
      std::free(FItems);
      FItems = nullptr;
    } else {
      void* p = std::realloc(FItems, sizeof(T) * size_t(NewCapacity));
      if (!p) throw std::bad_alloc();
      FItems = static_cast<T*>(p);
    }
    FCapacity = NewCapacity;
  }

  T* FItems = nullptr;
  int32_t FCapacity = 0;
  int32_t FCount = 0;
};

using TDoubleList = TFastList<double>;

class TIntegerList : public TFastList<int32_t> {
public:
  // First index holding Item; -1 when absent.
  int32_t IndexOf(int32_t Item) const;
  // Deletes the first occurrence and returns its former index; -1 when
  // absent (nothing changes).
  int32_t Remove(int32_t Value);
  void AddList(const TIntegerList& Src);
  // Ascending, in place (quicksort; equal values in no particular order).
  void Sort();

private:
  void QuickSort(int32_t L, int32_t R);
};

class TVector2fList;

class TVectorList : public TFastList<TVector3d> {
public:
  using TFastList<TVector3d>::Add;
  int32_t Add(double x, double y, double z) { return Add(TVector3d{x, y, z}); }
  void AddFromList(const TVectorList& VectorList);
  // (x, y, ZVal) for every 2D vector.
  void AddFromList(const TVector2fList& VectorList, double ZVal);
  // Every point := VectorTransform(point, Matrix).
  void Transform(const TMatrix4& Matrix);
  // Every vector := VectorTransformDir(vector, Matrix); no renormalisation.
  void TransformAsNormals(const TMatrix4& Matrix);
  void Translate(const TVector3d& Dir);
  void TranslateZ(double Value);
  // First / last index whose point equals V within 0.001 per component.
  int32_t IndexOf(const TVector3d& V) const;
  int32_t LastIndexOf(const TVector3d& V) const;
  void Reverse();
};

class TVector3fList : public TFastList<TVector3f> {};

class TVector2fList : public TFastList<TVector2f> {
public:
  using TFastList<TVector2f>::Add;
  int32_t Add(float x, float y) { return Add(TVector2f{x, y}); }
  void AddFromList(const TVector2fList& VectorList);
  // (x, y) of every point, rounded to single precision.
  void AddFromList(const TVectorList& VectorList);
};

class TPlaneList : public TFastList<TPlane> {
public:
  // First index with SamePlane; -1 when none.
  int32_t IndexOf(const TPlane& Plane) const;
  // First index whose plane lies within 0.001 of Plane by
  // ParallelPlanesDistance (either orientation); -1 when none.
  int32_t IndexOfPlane(const TPlane& Plane) const;
  void Transform(const TMatrix4& Matrix);
  // A child "Plane" per plane; a null node writes nothing.
  void SaveToXml(TXmlNode Node) const;
  // Clears, then reads a plane from every child of Node, whatever its name.
  void LoadFromXml(const TXmlNode& Node);
  // An unnamed child per plane; a null node writes nothing.
  void SaveToXBS(TXBSNode* Node) const;
  // Clears, then reads a plane from every child.
  void LoadFromXBS(const TXBSNode* Node);
};

} // namespace orv
