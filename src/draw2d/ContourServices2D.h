// The contour operations on element lists that the furniture code uses:
// chaining loose curves into contours, the picture of elements turned
// about an axis in the drawing plane, the removal of duplicate segments
// and the total length of curves. The 2D documents library registers the
// working ones at start-up; the defaults do nothing.
#pragma once

#include "draw2d/Typebuf.h"

namespace orv {

class IContourServices2D {
public:
  virtual ~IContourServices2D() = default;
  // Regroups the curves of the layer into chains; true when every chain is
  // closed, else out is the last element of the last open chain.
  virtual bool ChainContours(TOblBufer* layer, TElement*& out) {
    (void)layer;
    out = nullptr;
    return false;
  }
  // Adds to target the picture of the source's elements turned about the
  // axis a1 a2 by angle (radians).
  virtual void RotateSelectionAboutAxis(TOblBufer* target, const TOblBufer* source, const Pnt& a1, const Pnt& a2,
                                        double angle) {
    (void)target, (void)source, (void)a1, (void)a2, (void)angle;
  }
  // Merges overlapping collinear segments and deletes auxiliary elements.
  virtual void DeleteDuplicateElements(TOblBufer* list) { (void)list; }
  // The total length of the lines, circles and arcs (only the highlighted
  // ones when asked).
  virtual double GetElementsLength(const TOblBufer* list, bool highlightedOnly) {
    (void)list, (void)highlightedOnly;
    return 0;
  }
};

namespace detail {
inline IContourServices2D*& ContourServicesSlot() {
  static IContourServices2D* services = nullptr;
  return services;
}
} // namespace detail

// The registered services (the do-nothing defaults when none is).
inline IContourServices2D& ContourServices2D() {
  static IContourServices2D none;
  IContourServices2D* s = detail::ContourServicesSlot();
  return s ? *s : none;
}
// Registers services (not owned; null puts the defaults back); returns the
// previous ones (null for the defaults).
inline IContourServices2D* SetContourServices2D(IContourServices2D* services) {
  IContourServices2D* old = detail::ContourServicesSlot();
  detail::ContourServicesSlot() = services;
  return old;
}

} // namespace orv
