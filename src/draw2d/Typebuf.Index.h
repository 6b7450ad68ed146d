// The spatial index of a drawing layer: an R-tree of the boxes of its
// top-level elements, so that the searches of what lies under the cursor
// visit only the elements near the point.
//
// The boxes come from each element's geometry (the end points of a
// segment, the circle, an arc with its centre, the frame and end points of
// a text line at the current scale, the corners of a picture, the union of
// the inner elements of a structure); an element whose class is not known
// here, or whose box is not finite, is kept aside and visited by every
// search. The boxes of texts and pictures depend on the scale TekMstb and
// on the text engine; they are recomputed when either changes.
//
// The index is built on the first search after a mass change (a read, a
// large undo, a move of the whole layer) by bulk loading, and follows
// single adds, deletes and in-place changes (TElement::Touch) at the next
// search. Element positions (their indexes in the layer) are renumbered
// lazily after inserts and deletes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "draw2d/Typebuf.h"

namespace orv {

// The box of an element's geometry (lo x, lo y, hi x, hi y); false for an
// element of a class not known here, an empty structure or a non-finite
// box. scaleDependent tells whether the box follows TekMstb.
bool ElementIndexBox(TElement& e, double box[4], bool& scaleDependent);

// The distance from P to the box (0 inside).
double BoxDistance(const Pnt& P, const double box[4]);

class TLayerIndex {
public:
  explicit TLayerIndex(TOblBufer& layer);
  ~TLayerIndex();
  TLayerIndex(const TLayerIndex&) = delete;
  TLayerIndex& operator=(const TLayerIndex&) = delete;

  // e came into the layer at Index.
  void Added(TElement* e, int32_t Index);
  // e left the layer from Index.
  void Removed(TElement* e, int32_t Index);
  // e changed in place.
  void Stale(TElement* e);
  // Forgets every element (their slots are cleared).
  void Detach();

  // Brings the tree up to date, then visits as TOblBufer::ScanNear says.
  void Scan(const Pnt& P, const std::function<double()>& bound, const std::function<void(int32_t, TElement*)>& visit);

  // Brings the tree up to date, then visits the elements whose boxes meet
  // lo..hi widened by the slack (and every unboxed one).
  void ScanBox(const Pnt& lo, const Pnt& hi, const std::function<void(int32_t, TElement*)>& visit);

  // For the tests and the benchmarks.
  bool Built() const { return FBuilt; }
  int32_t Rebuilds() const { return FRebuilds; }
  int32_t TreeSize() const;
  int32_t UnboxedCount() const { return static_cast<int32_t>(FUnboxed.size()); }

private:
  struct TTree;
  void Build();
  void Drop();
  void Sync();
  void Place(TElement* e);
  void Unplace(TElement* e);
  void Renumber();

  TOblBufer& FLayer;
  std::unique_ptr<TTree> FTree;
  bool FBuilt = false;
  int32_t FRebuilds = 0;
  int32_t FPosValid = 0; // positions below this are right
  std::vector<TElement*> FUnboxed;
  std::unordered_set<TElement*> FStale;
  std::unordered_set<TElement*> FScaleDependent;
  uint32_t FGeneration = 0;
  std::vector<std::pair<double, TElement*>> FNear;
  double FScale = 0;
  const void* FTextEngine = nullptr;
};

} // namespace orv
