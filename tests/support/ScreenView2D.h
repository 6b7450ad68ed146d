// What stays on the screen of a recording canvas: the figures drawn, in
// order, where a figure drawn in the not-XOR pen a second time at the same
// place (a line also from its other end) removes the first, as the screen
// does, and a fill of the whole paint box (a repaint of the background)
// clears everything before it. The drafting tests read the rubber bands a
// command leaves from it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv::test {

class TScreenView2D {
public:
  using TRecord = TRecordingCanvas2D::TRecord;
  using TOp = TRecordingCanvas2D::TOp;

  // A width and height of 0 treat no fill as a clear.
  explicit TScreenView2D(const TRecordingCanvas2D& canvas, int32_t width = 0, int32_t height = 0) {
    for (const TRecord& r : canvas.Records) {
      if (r.Op == TOp::Fill && width > 0 && height > 0 && r.Points.size() == 2 && r.Points[0].X <= 0 &&
          r.Points[0].Y <= 0 && r.Points[1].X >= width && r.Points[1].Y >= height) {
        Figures.clear();
        continue;
      }
      if (IsXor(r)) {
        auto it = std::find_if(Figures.begin(), Figures.end(), [&](const TRecord& f) { return SamePlace(f, r); });
        if (it != Figures.end()) {
          Figures.erase(it);
          continue;
        }
      }
      Figures.push_back(r);
    }
  }

  // The figures left that were drawn in the not-XOR pen.
  std::vector<TRecord> Xor() const {
    std::vector<TRecord> out;
    for (const TRecord& f : Figures)
      if (IsXor(f)) out.push_back(f);
    return out;
  }
  std::vector<TRecord> Of(TOp op) const {
    std::vector<TRecord> out;
    for (const TRecord& f : Figures)
      if (f.Op == op) out.push_back(f);
    return out;
  }

  std::vector<TRecord> Figures;

private:
  // A fill does not use the pen.
  static bool IsXor(const TRecord& r) { return r.Pen.Mode == TPenMode2D::NotXor && r.Op != TOp::Fill; }
  static bool SamePlace(const TRecord& a, const TRecord& b) {
    if (a.Op != b.Op || !(a.Pen == b.Pen) || a.Pen.Mode != TPenMode2D::NotXor) return false;
    if (a.Points == b.Points) return true;
    return a.Op == TOp::Line && a.Points.size() == 2 && b.Points.size() == 2 && a.Points[0] == b.Points[1] &&
           a.Points[1] == b.Points[0];
  }
};

} // namespace orv::test
