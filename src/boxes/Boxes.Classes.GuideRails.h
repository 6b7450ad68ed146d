// The shapes of drawer guide rails.
#pragma once

namespace orv {

class T2DElemList;
struct T2DRect;

// Class operations only.
class TBoxDrawerGuideRails {
public:
  // Appends the rail section for the rectangle as four lines from its
  // (min x, min y) corner: with aDefault the rectangle grows by 10 upwards
  // and downwards, its bottom never below 0. Nothing for a rectangle of no
  // width or height (below 0.001).
  static void MakeRailsRect(T2DElemList& contour, const T2DRect& rect, bool aDefault);
};

} // namespace orv
