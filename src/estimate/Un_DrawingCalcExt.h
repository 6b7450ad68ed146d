// The measures the model quantities take from 2D contours (millimetres and
// counts; the caller converts to metres): straight, curved and angled cuts
// of a panel outline, the inner axis-parallel cuts, the milled length (the
// straight sides that run out of a rounded corner), the straight and curved
// length of a piece of edging, and the two groove tests (cut into the end
// of a panel, running through it) with the section of a groove across its
// trajectory.
//
// Tolerances: 0.001 mm for equal coordinates and for a point lying on a line
// or on a contour; an element of length 1e-10 mm or less is empty.
#pragma once

#include <cstdint>
#include <memory>

#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry2D.h"

namespace estimate {

// Count and total length of a set of elements.
struct TElemMeasure {
  int32_t Count = 0;
  double Length = 0;
};

class TDrawingCalcExt {
public:
  static constexpr double Tolerance = 0.001;
  static constexpr double EmptyLength = 1e-10;

  // The longest element (the first of equal longest ones); null for an
  // empty list.
  static orv::T2DElement* GetMaxLengthElem(const orv::T2DElemList& contour);
  // Removes every element whose length is not above 1e-10.
  static void DeleteInvalidsElemsInContour(orv::T2DElemList& list);

  // The elements that are not lines.
  static TElemMeasure CurvedElements(const orv::T2DElemList& contour);
  // The lines.
  static TElemMeasure StraightElements(const orv::T2DElemList& contour);
  static double LineLength(const orv::T2DElemList& contour) { return StraightElements(contour).Length; }
  // The lines whose two ends differ by more than 0.001 both in x and in y.
  static TElemMeasure AngledLines(const orv::T2DElemList& contour);
  // The vertical lines off the left and right side of the bounding
  // rectangle and the horizontal ones off its bottom and top.
  static TElemMeasure InnerAxisLines(const orv::T2DElemList& contour);
  // The straight sides running out of an arc at the bounding rectangle,
  // each counted once, when the arc's centre lies on their perpendicular.
  static double MilledLength(const orv::T2DElemList& contour);

  // The straight and curved length of the piece of edging the edge starts:
  // with a negative cut index the edge's own element, else every edge of
  // the panel with that cut index, wholly straight or, with one element
  // that is not a line, wholly curved. An edge whose element index lies
  // outside the outline contributes 0.
  static double ButtStraightLength(const orv::TFurnButtList& butts, const orv::T2DElemList& outline,
                                   const orv::TFurnButt& butt);
  static double ButtCurvedLength(const orv::TFurnButtList& butts, const orv::T2DElemList& outline,
                                 const orv::TFurnButt& butt);

  // The groove's section across the panel lies strictly inside the panel's
  // thickness (its top below it and its bottom above 0, by 0.001 or more).
  static bool IsEndCut(const orv::TFurnPanel& panel, const orv::TFurnCut& cut);
  // Both ends of the line lie on the outline (within 0.001) or outside it.
  static bool IsThroughCut(const orv::T2DLine& line, const orv::T2DElemList& outline);
  // A piece of trajectory of more than one element, or of one that is not
  // a line; an empty one is not curved.
  static bool IsCurvedCut(const orv::T2DElemList& trajectory);
};

// A groove prepared for its section view, owning its copies.
class TDrCutExt {
public:
  TDrCutExt();
  ~TDrCutExt();
  TDrCutExt(const TDrCutExt&) = delete;
  TDrCutExt& operator=(const TDrCutExt&) = delete;

  orv::TFurnCut& Cut() { return *FCut; }
  orv::T2DElemList& PanelContour() { return FPanelContour; }
  double PanelHighZ = 0;
  double PanelLowZ = 0;

private:
  std::unique_ptr<orv::TFurnCut> FCut;
  orv::T2DElemList FPanelContour;
};

class TCutViewDrawerExt {
public:
  // The groove's section with the panel's (its outline, upper and lower
  // face heights) appended to outContourCut.
  static void GetSubContour(const orv::TFurnPanel& panel, const orv::TFurnCut& cut, orv::T2DElemList& outContourCut);
  // FillContours with mode 1 into two fresh lists, then the groove's
  // result and the panel's appended to outContourCut.
  static void GetSubContourForDrawings(TDrCutExt& drCut, orv::T2DElemList& outContourCut);
  // The groove's profile into outContourCut and the panel's section across
  // the groove into outContourPanel, combined by the contour Boolean:
  // mode 0 the outline of the groove less the panel, mode 1 their common
  // part.
  static void FillContours(TDrCutExt& drCut, orv::T2DElemList& outContourCut, orv::T2DElemList& outContourPanel,
                           int32_t mode);
};

} // namespace estimate
