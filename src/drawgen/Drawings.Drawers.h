// Drawers of generated drawings that put real signs, texts and dimensions
// of the 2D model into a layer, so that they edit like hand-drawn ones:
//   TTextDrawer  an aligned text line
//   TSPCDrawer   special signs: the hole-group callout (sign 47), the
//                position group on a shelf (19), a position in a circle
//                (52) and a position leader with a circle (36)
//   TSizeDrawer  linear, hole-series, radial and diameter dimensions
//                (TRazmer) through the dimension builders
// Positions are drawing units; text heights and gaps are paper millimetres
// divided by the view scale TekMstb. The current structure list TekStructur
// is as before after every call, also when a builder raises.
#pragma once

#include <cstdint>
#include <string>

#include "draw2d/gprdat.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TOblBufer;
class TDrillHoleList;
class TObject3D;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

class TTextDrawer {
public:
  // The text's start moves left by its length (right-justified) or half of
  // it (centred), and down by the text height (alTop) or half of it
  // (alClient); other vertical alignments keep Center's y. Slant 90, the
  // colour of line type 2. An empty text adds nothing.
  static void DrawText(TOblBufer* AOblBufer, const std::string& Text, const T2DPoint& Center, double TxtHeight,
                       TAlignment HorizAlign, TAlign VertAlign);
};

class TSPCDrawer {
public:
  // Sign 47 at Center: a leader with an arrowhead to every hole, a shelf to
  // the right (sRight) or the left (any other group) and the text of the
  // first hole with the count, kind and fastener name on it. Nothing for an
  // empty list.
  static void Draw(TOblBufer* AOblBufer, const TDrillHoleList& HoleList, const Pnt& Center, TSizedGroup Group);
  // Sign 19: a leader from Center to SpcPos and a shelf with one position
  // per line of Txt, at twice the text height.
  static void DrawAssembly(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos, const std::string& Txt);
  // The same with the object's position and, for a panel, the position
  // followed by a lower-case letter for each facing.
  static void DrawAssembly(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos, const TObject3D* Obj);
  // Sign 52: the text in a circle of the text height's radius.
  static void DrawAssemblyCircle(TOblBufer* AOblBufer, const Pnt& Center, const std::string& Txt);
  // Sign 36: a position leader from Center to a circle about SpcPos with
  // the text inside.
  static void DrawAssemblyShelfCircle(TOblBufer* AOblBufer, const Pnt& Center, const Pnt& SpcPos,
                                      const std::string& Txt);
};

class TSizeDrawer {
public:
  // A linear dimension between p1 and p2 with its line through p3; zw adds
  // the star mark. Tolerance quality and shelf of the current dimension
  // parameters are switched off for good.
  static void DrawLineRazmer(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool zw);
  // The same with the line parallel to p1-p2 and the text of Value in place
  // of the measured length.
  static void DrawParallelRazmer(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, double Value);
  // One dimension of a hole-position series in the style of the active
  // settings (FastSizeType): p1 the series' base point, p2 a point fixing
  // the dimension line, p3 the measured hole. A point the series cannot
  // take (against its direction, collinear, or of no length in the chain
  // style) draws nothing. The chain style turns the current arrow style 2
  // into 1 for good. TextLength: the room its text needs beyond the line
  // on a common dimension line, 0 for the chain style. The series goes on
  // while RazmPrim().npr is not 0; clear it to start a new one.
  static void DrawFastSize(TOblBufer* AOblBufer, const Pnt& p1, const Pnt& p2, const Pnt& p3, bool Star,
                           double& TextLength);
  // The radius of the arc: the arc kept inside in line type 10, a leader
  // of line type 2 from the arc's middle towards its centre with the arrow
  // at the middle, the value rounded to three decimals (halves to even).
  static void DrawRadialRazmer(TOblBufer* AOblBufer, const DUGA& Arc);
  // The diameter of the circle: the line at 45 degrees through the centre
  // and the inscription on a shelf.
  static void DrawDiamRazmer(TOblBufer* AOblBufer, const OKR& Circle);
  // The radius of every arc and the diameter of every circle of the
  // contour (nested lists included); lines get nothing.
  static void DrawSizesContour(const T2DElemList& List, TOblBufer* AOblBufer);
};

} // namespace orv
