/*
 * Measures panel outlines and edges for the estimate and builds the section that a cut makes in a
 * panel. The measuring functions walk a contour and return a count with a length, or a length
 * alone, comparing coordinates within Tol. For a section, GetSubContour gathers the cut and the
 * panel in a TDrCutExt, and FillContours places a rectangle for the panel against the cut's
 * profile and combines the two. IsEndCut judges a cut by the extents of that section.
 */
#include "estimate/Un_DrawingCalcExt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/GeomAlgorithm2d.h"

namespace estimate {

using namespace orv;

namespace {

constexpr double Tol = TDrawingCalcExt::Tolerance;

bool SamePoint(const T2DPoint& a, const T2DPoint& b) {
  return std::fabs(a.x - b.x) < Tol && std::fabs(a.y - b.y) < Tol;
}

void Box(const T2DElemList& contour, T2DPoint& mn, T2DPoint& mx) {
  mn = mx = T2DPoint{0, 0};
  if (contour.Count() > 0) contour.Gabarits(mn, mx);
}

// A point on one of the four sides of the rectangle taken as infinite lines.
bool OnRectangle(const T2DPoint& p, const T2DPoint& mn, const T2DPoint& mx) {
  return std::fabs(p.x - mn.x) < Tol || std::fabs(p.x - mx.x) < Tol || std::fabs(p.y - mn.y) < Tol ||
         std::fabs(p.y - mx.y) < Tol;
}

// The elements of the edges of the panel with that cut index; false when
// one of them lies outside the outline.
std::vector<const T2DElement*> PieceElements(const TFurnButtList& butts, const T2DElemList& outline, int32_t cutIndex) {
  std::vector<const T2DElement*> elems;
  for (const TFurnButt* b : butts) {
    if (b->CutIndex() != cutIndex) continue;
    // An edge whose element index lies outside the outline is left out, and the rest of the piece
    // still counts.
    if (b->ElemIndex() < 0 || b->ElemIndex() >= outline.Count()) continue;
    if (const T2DElement* e = outline.Objects(b->ElemIndex())) elems.push_back(e);
  }
  return elems;
}

const T2DElement* ButtElement(const T2DElemList& outline, const TFurnButt& butt) {
  if (butt.ElemIndex() < 0 || butt.ElemIndex() >= outline.Count()) return nullptr;
  return outline.Objects(butt.ElemIndex());
}

// 2 on the outline, 1 outside, 0 inside.
int Classify(const T2DPoint& p, const T2DElemList& outline) {
  if (outline.Count() == 0) return 1;
  // Tested before the inside test, so a point within Tol of the outline is reported as on it,
  // whichever side it lies.
  if (outline.DistanceToPoint(p) < Tol) return 2;
  return outline.IsPointInside(p) ? 0 : 1;
}

} // namespace

T2DElement* TDrawingCalcExt::GetMaxLengthElem(const T2DElemList& contour) {
  T2DElement* best = nullptr;
  double len = 0;
  for (T2DElement* e : contour) {
    if (!e) continue;
    const double l = e->ObjLength();
    if (!best || l > len) {
      best = e;
      len = l;
    }
  }
  return best;
}

void TDrawingCalcExt::DeleteInvalidsElemsInContour(T2DElemList& list) {
  for (int i = list.Count() - 1; i >= 0; --i) {
    T2DElement* e = list.Objects(i);
    // The negated comparison also removes an element whose length is not a number.
    if (!e || !(e->ObjLength() > EmptyLength)) list.Delete(i);
  }
}

TElemMeasure TDrawingCalcExt::CurvedElements(const T2DElemList& contour) {
  TElemMeasure m;
  for (const T2DElement* e : contour)
    if (e && !e->IsLine()) {
      ++m.Count;
      m.Length += e->ObjLength();
    }
  return m;
}

TElemMeasure TDrawingCalcExt::StraightElements(const T2DElemList& contour) {
  TElemMeasure m;
  for (const T2DElement* e : contour)
    if (e && e->IsLine()) {
      ++m.Count;
      m.Length += e->ObjLength();
    }
  return m;
}

TElemMeasure TDrawingCalcExt::AngledLines(const T2DElemList& contour) {
  TElemMeasure m;
  for (const T2DElement* e : contour) {
    if (!e || !e->IsLine()) continue;
    const T2DLine& l = e->AsLine();
    if (std::fabs(l.Pos1.x - l.Pos2.x) > Tol && std::fabs(l.Pos1.y - l.Pos2.y) > Tol) {
      ++m.Count;
      m.Length += l.ObjLength();
    }
  }
  return m;
}

TElemMeasure TDrawingCalcExt::InnerAxisLines(const T2DElemList& contour) {
  TElemMeasure m;
  T2DPoint mn, mx;
  Box(contour, mn, mx);
  for (const T2DElement* e : contour) {
    if (!e || !e->IsLine()) continue;
    const T2DLine& l = e->AsLine();
    bool inner = false;
    // A vertical line is compared with the left and right sides of the box, a horizontal one with
    // the bottom and top. In a box from 0 to 600 in x, a vertical line at x = 200 is inner, one at
    // x = 600 is not.
    if (std::fabs(l.Pos1.x - l.Pos2.x) < Tol)
      inner = std::fabs(l.Pos1.x - mn.x) >= Tol && std::fabs(l.Pos1.x - mx.x) >= Tol;
    else if (std::fabs(l.Pos1.y - l.Pos2.y) < Tol)
      inner = std::fabs(l.Pos1.y - mn.y) >= Tol && std::fabs(l.Pos1.y - mx.y) >= Tol;
    if (inner) {
      ++m.Count;
      m.Length += l.ObjLength();
    }
  }
  return m;
}

// Adds up straight lines that an arc joins smoothly at a side of the contour's box. For a line
// from (10,0) to (90,0) along the bottom side and an arc starting at (90,0) with its centre at
// (90,10), the normal at the joint passes through the centre and 80 is added; with the centre at
// (95,10) it is 5 away and nothing is added.
double TDrawingCalcExt::MilledLength(const T2DElemList& contour) {
  T2DPoint mn, mx;
  Box(contour, mn, mx);
  std::vector<const T2DElement*> counted;
  double sum = 0;
  for (const T2DElement* e : contour) {
    if (!e || !e->IsArc()) continue;
    const T2DArc& arc = e->AsArc();
    for (const T2DPoint& p : {arc.Pos1, arc.Pos2}) {
      if (!OnRectangle(p, mn, mx)) continue;
      const T2DLine* line = nullptr;
      for (const T2DElement* c : contour) {
        if (!c || !c->IsLine() || std::find(counted.begin(), counted.end(), c) != counted.end()) continue;
        const T2DLine& l = c->AsLine();
        if (SamePoint(l.Pos1, p) || SamePoint(l.Pos2, p)) {
          line = &l;
          break;
        }
      }
      if (!line) continue;
      // Marked at once, so a line with an arc at both ends is not added a second time.
      counted.push_back(line);
      const bool vertical = std::fabs(line->Pos1.x - line->Pos2.x) < Tol;
      const bool horizontal = std::fabs(line->Pos1.y - line->Pos2.y) < Tol && OnRectangle(line->Pos1, mn, mx) &&
                              OnRectangle(line->Pos2, mn, mx);
      if (!vertical && !horizontal) continue;
      // The perpendicular to the line through the point.
      const T2DPoint dir = line->Pos2 - line->Pos1;
      const T2DPoint normal{-dir.y, dir.x};
      if (DistanceToLine2D(arc.Center, p, normal) < Tol) sum += line->ObjLength();
    }
  }
  return sum;
}

double TDrawingCalcExt::ButtStraightLength(const TFurnButtList& butts, const T2DElemList& outline,
                                           const TFurnButt& butt) {
  const T2DElement* own = ButtElement(outline, butt);
  if (!own || !own->IsLine()) return 0;
  if (butt.CutIndex() < 0) return own->ObjLength();
  double sum = 0;
  for (const T2DElement* e : PieceElements(butts, outline, butt.CutIndex())) {
    // One curved element makes the whole piece curved, and ButtCurvedLength then reports it: a
    // line of 300, an arc of 157 and a line of 200 give 0 here and 657 there.
    if (!e->IsLine()) return 0;
    sum += e->ObjLength();
  }
  return sum;
}

double TDrawingCalcExt::ButtCurvedLength(const TFurnButtList& butts, const T2DElemList& outline,
                                         const TFurnButt& butt) {
  const T2DElement* own = ButtElement(outline, butt);
  if (!own) return 0;
  if (butt.CutIndex() < 0) return own->IsLine() ? 0 : own->ObjLength();
  double sum = 0;
  bool curved = false;
  for (const T2DElement* e : PieceElements(butts, outline, butt.CutIndex())) {
    curved = curved || !e->IsLine();
    sum += e->ObjLength();
  }
  return curved ? sum : 0;
}

bool TDrawingCalcExt::IsEndCut(const TFurnPanel& panel, const TFurnCut& cut) {
  T2DElemList section;
  TCutViewDrawerExt::GetSubContour(panel, cut, section);
  if (section.Count() == 0) return false;
  T2DPoint mn, mx;
  section.Gabarits(mn, mx);
  // The section must stay clear of both faces by Tol: in a panel 16 thick, a section from 4 to 12
  // passes, one from 0 to 8 does not.
  return mx.y <= panel.Thickness() - Tol && mn.y >= Tol;
}

bool TDrawingCalcExt::IsThroughCut(const T2DLine& line, const T2DElemList& outline) {
  return Classify(line.Pos1, outline) != 0 && Classify(line.Pos2, outline) != 0;
}

bool TDrawingCalcExt::IsCurvedCut(const T2DElemList& trajectory) {
  if (trajectory.Count() == 0) return false;
  // A path of several elements counts as curved even when each of them is straight.
  return trajectory.Count() > 1 || !trajectory.Objects(0)->IsLine();
}

TDrCutExt::TDrCutExt() : FCut(TFurnCut::CreateTemp(nullptr)) {}
TDrCutExt::~TDrCutExt() = default;

void TCutViewDrawerExt::GetSubContour(const TFurnPanel& panel, const TFurnCut& cut, T2DElemList& outContourCut) {
  TDrCutExt dr;
  dr.Cut().SetName(cut.Name());
  if (cut.Contour()) dr.Cut().Contour()->AddList(*cut.Contour(), true);
  if (cut.Trajectory()) dr.Cut().Trajectory()->AddList(*cut.Trajectory(), true);
  if (panel.Contour()) dr.PanelContour().AddList(*panel.Contour(), true);
  dr.PanelHighZ = panel.HighZ();
  dr.PanelLowZ = panel.LowZ();
  if (dr.PanelHighZ - dr.PanelLowZ < Tol) {
    // A panel not built yet: its faces from its thickness.
    dr.PanelLowZ = 0;
    dr.PanelHighZ = panel.Thickness();
  }
  GetSubContourForDrawings(dr, outContourCut);
}

void TCutViewDrawerExt::GetSubContourForDrawings(TDrCutExt& drCut, T2DElemList& outContourCut) {
  T2DElemList cut, panel;
  FillContours(drCut, cut, panel, 1);
  outContourCut.AddList(cut, true);
  outContourCut.AddList(panel, true);
}

void TCutViewDrawerExt::FillContours(TDrCutExt& drCut, T2DElemList& outContourCut, T2DElemList& outContourPanel,
                                     int32_t mode) {
  const T2DElemList* profile = drCut.Cut().Contour();
  if (!profile || profile->Count() == 0) return;
  outContourCut.AddList(*profile, true);
  T2DPoint pmn, pmx;
  outContourCut.Gabarits(pmn, pmx);
  const double xMin = pmn.x, xMax = pmx.x;
  // r and s are the left and right ends of the panel's rectangle along the profile's x axis; they
  // start at the profile's own ends and move with what Classify finds at a and b. With a profile
  // from 0 to 8, a inside, b outside and the nearest crossing 3 from b, the rectangle runs from
  // -10 to 5.
  double r = xMin, s = xMax;

  // The longest element stands for the whole trajectory; without one the rectangle keeps the
  // profile's width.
  const T2DElement* longest =
      drCut.Cut().Trajectory() ? TDrawingCalcExt::GetMaxLengthElem(*drCut.Cut().Trajectory()) : nullptr;
  if (longest) {
    const T2DPoint a = ElementSidePoint(*longest, xMin);
    const T2DPoint b = ElementSidePoint(*longest, xMax);
    const T2DElemList& outline = drCut.PanelContour();
    const int e = Classify(a, outline);
    const int f = Classify(b, outline);
    T2DPointList crossings;
    if (Distance2D(a, b) > TDrawingCalcExt::EmptyLength) {
      const T2DLine segment(a, b);
      CollectSplitPoints(segment, outline, crossings);
    }
    const bool meets = crossings.Count() > 0;
    auto nearest = [&](const T2DPoint& p) {
      // With no crossings the distance is 0, and the side stays at the profile's end.
      double d = 0;
      bool first = true;
      for (int i = 0; i < crossings.Count(); ++i) {
        const double di = Distance2D(p, crossings.GetItem(i));
        if (first || di < d) d = di;
        first = false;
      }
      return d;
    };
    bool empty = false;
    if (e == 0) {
      if (f == 0) {
        // Inside the outline the panel reaches 10 beyond the profile, so its side does not fall on
        // the profile's end.
        r = xMin - 10;
        s = xMax + 10;
      } else if (f == 1) {
        r = xMin - 10;
        s = xMax - nearest(b);
      } else {
        r = xMin - 10;
      }
    } else if (e == 1) {
      if (f == 0) {
        r = xMin + nearest(a);
        s = xMax + 10;
      } else if (meets) {
        r = xMin + nearest(a);
        if (f == 1) s = xMax - nearest(b);
      } else {
        // Neither end is inside and no crossing was found, so the cut is taken to miss the panel.
        empty = true;
      }
    } else {
      if (f == 0)
        s = xMax + 10;
      else if (f == 1) {
        if (meets)
          s = xMax - nearest(b);
        else
          empty = true;
      }
    }
    if (empty) outContourCut.Clear();
  }
  outContourPanel.AddRectangle(r, drCut.PanelLowZ, s, drCut.PanelHighZ);
  TDrawingCalcExt::DeleteInvalidsElemsInContour(outContourCut);
  TDrawingCalcExt::DeleteInvalidsElemsInContour(outContourPanel);
  // Nothing to combine when the cut misses the panel or all its elements were too short; the
  // panel's rectangle stays in its list.
  if (outContourCut.Count() == 0) return;
  ContoursBooleanInPlace(outContourCut, outContourPanel, mode == 0 ? 0 : 2);
}

} // namespace estimate
