/*
 * Adds the type-specific work to the growable array TFastList: searching and sorting integers,
 * moving and converting points, and transforming and storing planes. In-place changes go through
 * the raw Data() pointer, since a for-each loop over a list yields copies and would change
 * nothing. The pointer to the target items is fetched after the list has been resized, because
 * growth can move the array. Searches return -1 for no match, and the load methods empty the list
 * before they read.
 */
#include "geometry/VectorListsLib.h"

#include <algorithm>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry3D.h"

namespace orv {

void RaiseListIndexError(int64_t Index) {
  throw EListError(Format("List index out of bounds (%lld)", static_cast<long long>(Index)));
}

void RaiseListRangeError() {
  throw EListError("Argument out of range");
}

// ---------------------------------------------------------------------------
// TIntegerList

int32_t TIntegerList::IndexOf(int32_t Item) const {
  const int32_t* items = Data();
  for (int32_t i = 0; i < Count(); ++i)
    if (items[i] == Item) return i;
  return -1;
}

int32_t TIntegerList::Remove(int32_t Value) {
  const int32_t i = IndexOf(Value);
  // Only the first match goes: removing 5 from {5, 7, 5} leaves {7, 5} and returns 0.
  if (i >= 0) Delete(i);
  return i;
}

void TIntegerList::AddList(const TIntegerList& Src) {
  const int32_t n = Src.Count(); // Src may be this list
  for (int32_t i = 0; i < n; ++i)
    Add(Src.GetItem(i));
}

void TIntegerList::Sort() {
  // An empty or one-item list is already sorted, so QuickSort is entered only with a real range.
  if (Count() > 1) QuickSort(0, Count() - 1);
}

// Hoare partitioning around the middle item; the smaller part is sorted
// recursively and the larger one in the loop, so the recursion stays
// shallow whatever the input.
void TIntegerList::QuickSort(int32_t L, int32_t R) {
  int32_t* a = Data();
  while (L < R) {
    int32_t i = L;
    int32_t j = R;
    // The pivot is copied by value because the swaps below may move the item it came from.
    const int32_t p = a[L + (R - L) / 2];
    do {
      // Strict comparisons stop both scans at items equal to the pivot, so on the first pass the
      // pivot itself keeps i and j inside the range; later the items already swapped do.
      while (a[i] < p)
        ++i;
      while (a[j] > p)
        --j;
      if (i <= j) {
        if (i != j) std::swap(a[i], a[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // Here j < i, and L..j and i..R are the parts left to sort. For {3, 1, 2} the pivot is 1, one
    // swap gives {1, 3, 2} with i = 1 and j = 0, and the loop goes on with 1..2.
    if (j - L < R - i) {
      if (L < j) QuickSort(L, j);
      L = i;
    } else {
      if (i < R) QuickSort(i, R);
      R = j;
    }
  }
}

// ---------------------------------------------------------------------------
// TVectorList

void TVectorList::AddFromList(const TVectorList& VectorList) {
  TFastList<TVector3d>::AddList(VectorList);
}

void TVectorList::AddFromList(const TVector2fList& VectorList, double ZVal) {
  const int32_t start = Count();
  // Growing may move the array, so dst is taken only afterwards; start keeps the old count, where
  // the new items begin.
  SetCount(start + VectorList.Count());
  TVector3d* dst = Data() + start;
  const TVector2f* src = VectorList.Data();
  for (int32_t i = 0; i < VectorList.Count(); ++i)
    dst[i] = {src[i].x, src[i].y, ZVal};
}

void TVectorList::Transform(const TMatrix4& Matrix) {
  TVector3d* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    p[i] = VectorTransform(p[i], Matrix);
}

void TVectorList::TransformAsNormals(const TMatrix4& Matrix) {
  TVector3d* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    p[i] = VectorTransformDir(p[i], Matrix);
}

void TVectorList::Translate(const TVector3d& Dir) {
  TVector3d* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    p[i] += Dir;
}

void TVectorList::TranslateZ(double Value) {
  TVector3d* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    p[i].z += Value;
}

int32_t TVectorList::IndexOf(const TVector3d& V) const {
  const TVector3d* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    if (SameVector(p[i], V)) return i;
  return -1;
}

int32_t TVectorList::LastIndexOf(const TVector3d& V) const {
  const TVector3d* p = Data();
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (SameVector(p[i], V)) return i;
  return -1;
}

void TVectorList::Reverse() {
  std::reverse(Data(), Data() + Count());
}

// ---------------------------------------------------------------------------
// TVector2fList

void TVector2fList::AddFromList(const TVector2fList& VectorList) {
  TFastList<TVector2f>::AddList(VectorList);
}

void TVector2fList::AddFromList(const TVectorList& VectorList) {
  const int32_t start = Count();
  SetCount(start + VectorList.Count());
  TVector2f* dst = Data() + start;
  const TVector3d* src = VectorList.Data();
  for (int32_t i = 0; i < VectorList.Count(); ++i)
    dst[i] = {float(src[i].x), float(src[i].y)};
}

// ---------------------------------------------------------------------------
// TPlaneList

int32_t TPlaneList::IndexOf(const TPlane& Plane) const {
  const TPlane* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    if (SamePlane(p[i], Plane)) return i;
  return -1;
}

int32_t TPlaneList::IndexOfPlane(const TPlane& Plane) const {
  const TPlane* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    if (ParallelPlanesDistance(p[i], Plane) < GeomEpsilon) return i;
  return -1;
}

void TPlaneList::Transform(const TMatrix4& Matrix) {
  TPlane* p = Data();
  for (int32_t i = 0; i < Count(); ++i)
    p[i].Transform(Matrix);
}

void TPlaneList::SaveToXml(TXmlNode Node) const {
  if (!Node) return;
  for (const TPlane& p : *this)
    SavePlaneToXml(Node.NodeNew("Plane"), p);
}

void TPlaneList::LoadFromXml(const TXmlNode& Node) {
  // Emptied before the null test, so a null node leaves an empty list and not the old planes.
  Clear();
  if (!Node) return;
  for (const TXmlNode& child : Node.Children())
    Add(LoadPlaneFromXml(child));
}

void TPlaneList::SaveToXBS(TXBSNode* Node) const {
  if (!Node) return;
  for (const TPlane& p : *this)
    SavePlaneToXBS(Node, std::string(), p);
}

void TPlaneList::LoadFromXBS(const TXBSNode* Node) {
  Clear();
  if (!Node) return;
  for (int32_t i = 0; i < Node->GetCount(); ++i)
    Add(LoadPlaneFromXBS(Node->GetNode(i)));
}

} // namespace orv
