// The snap-point raster of a 2D document window: the characteristic points
// the elements offer while the document collects them (SoberiPnt), and the
// search that snaps the cursor to the nearest of them.
//
// The search keeps the scan order of the list (ties go to the point found
// first) but only visits the points of the cells around the cursor: the
// points are kept in a grid of cells 4r wide (r = 6 screen pixels in
// drawing units), rebuilt when the list or r changes.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "draw2d/TypebufOkn.h"

namespace orv {

struct TpntRastr {
  uint8_t tip = 0; // kind of the point as its element reports it
  Pnt p;           // drawing coordinates
  TPixel2D pr;     // pixel point (not read)
  bool es = false; // flagged
};

class TMaspntRastr : public ISnapRaster2D {
public:
  // Automatic capture: when off the raster stays empty and searches return.
  bool AwtoZaxwat = false;
  // Whether the active window lets the raster search (NadoFintT); true
  // when empty.
  std::function<bool()> CanSearch;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TpntRastr& Items(int32_t i) const;
  // The point snapped to and marked, and the flagged point nearby (null
  // when none).
  const TpntRastr* esp() const { return FEsp < 0 ? nullptr : &FItems[static_cast<size_t>(FEsp)]; }
  const TpntRastr* espB() const { return FEspB < 0 ? nullptr : &FItems[static_cast<size_t>(FEspB)]; }

  // Appends a point of kind t (only with automatic capture on).
  void add(uint8_t t, const Pnt& pn);
  // Erases the marker of esp, unflags esp and espB, forgets both and
  // empties the list.
  void AllClear();
  // The same without emptying the list.
  void SbrosPoint();
  // Forgets esp and espB and empties the list without touching the
  // screen (after a repaint the marker is gone already).
  void Forget();
  // Snaps p to the raster (may replace p); true when p was replaced.
  bool Find(Pnt& p);
  // The scan of Find over the whole list, without the cells: the index of
  // the snap point and of the nearby point (-1 when none).
  void ScanAll(const Pnt& p, double r, int32_t& snap, int32_t& nearby) const;
  // The same scan through the cells.
  void ScanCells(const Pnt& p, double r, int32_t& snap, int32_t& nearby) const;

  void Clear() override { AllClear(); }
  bool AutoCapture() const override { return AwtoZaxwat; }

private:
  void Unflag(int32_t& index, bool erase);
  void BuildCells(double cell) const;
  void Scan(const Pnt& p, double r, const std::vector<int32_t>* order, int32_t& snap, int32_t& nearby) const;
  std::vector<TpntRastr> FItems;
  int32_t FEsp = -1, FEspB = -1;
  mutable double FCell = 0;
  mutable bool FCellsValid = false;
  mutable std::unordered_map<int64_t, std::vector<int32_t>> FCells;
  mutable std::vector<int32_t> FWild; // points no cell can hold
};

// Six screen pixels in drawing units: 6 / (KFokno * PixMMX * TekMstb).
double SnapRadius();

} // namespace orv
