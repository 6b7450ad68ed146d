// The joint lines of a drawer range and the fastener positions along them.
#include <cmath>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.h"
#include "geometry/Geometry3D.h"

namespace orv {

namespace {

// The unit vector from Min to Max; the zero vector for a line of no length,
// so that a degenerate line gives finite positions.
TVector3d UnitDir(const TRange3d& line) {
  const TVector3d dir = line.Dir();
  const double length = dir.Length();
  if (length < NearZeroEpsilon) return ZeroVector;
  return dir / length;
}

// At most count positions along one line (the count of the rule already
// chosen).
void LinePositions(const TRange3d& setupVector, TVectorList& list, double count, double offsetSide, double step) {
  list.Clear();
  const TVector3d d = UnitDir(setupVector);
  const TVector3d a = setupVector.Min + d * offsetSide;
  const TVector3d b = setupVector.Max - d * offsetSide;
  const double dist = VectorDistance(a, b);
  double n = count;
  if (std::fabs(step) < GeomEpsilon)
    n = 0;
  else
    n = std::min(n, std::trunc(dist / step) + 1);
  // The offsets overlap (or the line has no length): the shortened line
  // runs backwards, so the pattern would leave the joint. One fastener at
  // the middle at most.
  if ((b - a) * d <= 0) n = std::min(n, 1.0);
  if (n < 1) return;
  if (n < 2) {
    list.Add(VectorMidPoint(a, b));
    return;
  }
  const double k = std::trunc(dist / step);
  const double m = k * step;
  const TVector3d first = a + d * ((dist - m) / 2);
  const double spacing = m / (n - 1);
  const auto total = static_cast<int32_t>(n);
  for (int32_t i = 0; i < total; ++i)
    list.Add(first + d * (spacing * i));
}

} // namespace

// ---------------------------------------------------------------------------
// TBoxRange

void TBoxRange::GetAlignVector(TBoxSideSet Sides, TBoxAxis& Axis, TBoxAlign& Align) {
  if (Sides.Contains(bsFacade)) {
    Sides.Exclude(bsFacade);
    Sides.Include(bsFront);
  }
  struct TEntry {
    TBoxSideSet Sides;
    TBoxAxis Axis;
    TBoxAlign Align;
  };
  static const TEntry Table[] = {
      {{bsLeft, bsBack}, bAxisY, baTopLeft},      {{bsRight, bsBack}, bAxisY, baTopRight},
      {{bsLeft, bsFront}, bAxisY, baBottomLeft},  {{bsRight, bsFront}, bAxisY, baBottomRight},
      {{bsLeft, bsBottom}, bAxisZ, baBottomLeft}, {{bsRight, bsBottom}, bAxisZ, baBottomRight},
      {{bsBack, bsBottom}, bAxisX, baBottomLeft}, {{bsFront, bsBottom}, bAxisX, baBottomRight},
  };
  for (const TEntry& e : Table)
    if (e.Sides == Sides) {
      Axis = e.Axis;
      Align = e.Align;
      return;
    }
  Axis = bAxisY;
  Align = baTopLeft;
}

TRange3d TBoxRange::GetEdge(const TRange3d& BoxGab, TBoxAxis Axis, TBoxAlign Align, const TRange3d& Initial) {
  const double x0 = BoxGab.Min.x, y0 = BoxGab.Min.y, z0 = BoxGab.Min.z;
  const double x1 = BoxGab.Max.x, y1 = BoxGab.Max.y, z1 = BoxGab.Max.z;
  const bool top = Align == baTopLeft || Align == baTopRight;
  const bool left = Align == baTopLeft || Align == baBottomLeft;
  switch (Axis) {
  case bAxisX: {
    // Top/bottom picks y, left/right the back or the front.
    const double y = top ? y1 : y0;
    const double z = left ? z0 : z1;
    return {{x0, y, z}, {x1, y, z}};
  }
  case bAxisY: {
    // Top/bottom picks the back or the front, left/right x.
    const double x = left ? x0 : x1;
    const double z = top ? z0 : z1;
    return {{x, y0, z}, {x, y1, z}};
  }
  case bAxisZ: {
    const double x = left ? x0 : x1;
    const double y = top ? y1 : y0;
    return {{x, y, z0}, {x, y, z1}};
  }
  default: return Initial;
  }
}

TRange3d TBoxRange::GetEdgePlanes(const TRange3d& BoxGab, TBoxSideSet Sides) {
  TBoxAxis axis;
  TBoxAlign align;
  GetAlignVector(Sides, axis, align);
  return GetEdge(BoxGab, axis, align);
}

TRange3d TBoxRange::GetEdgeRange(const TRange3d& PlaneGab, TBoxAxis Axis) {
  TRange3d result = PlaneGab;
  if (Axis == bAxisX)
    result.Max.y = result.Min.y;
  else if (Axis == bAxisY)
    result.Max.x = result.Min.x;
  return result;
}

// ---------------------------------------------------------------------------
// TBoxSetupFastCalcPos

void TBoxSetupFastCalcPos::GetFastPositions(const TRange3d& SetupVector, TVectorList& List, bool Additional,
                                            const TBoxSetupFastener& AParams) {
  const double length = SetupVector.Length();
  const int32_t count = Additional ? AParams.FastAdditionalCount(length) : AParams.FastMainCount(length);
  LinePositions(SetupVector, List, count, AParams.FOffsetSide, AParams.FStep);
}

void TBoxSetupFastCalcPos::GetFastAddPositions(const TRange3d& SetupVector, TVectorList& List,
                                               const TBoxSetupFastener& AParams) {
  List.Clear();
  TVectorList main;
  GetFastPositions(SetupVector, main, false, AParams);
  GetFastMainAddPositions(SetupVector, main, List, AParams);
}

void TBoxSetupFastCalcPos::GetFastMainAddPositions(const TRange3d& SetupVector, const TVectorList& ListMain,
                                                   TVectorList& List, const TBoxSetupFastener& AParams) {
  const TVector3d d = UnitDir(SetupVector);
  const TVector3d ds = d * AParams.FStep;
  const double length = SetupVector.Length();
  const int32_t c = AParams.FastAdditionalCount(length);
  const int32_t m = ListMain.Count();
  if (m == 0) {
    GetFastPositions(SetupVector, List, true, AParams);
    return;
  }
  if (c < 1 || c > 3 || m > 3) return;
  const TVector3d m0 = ListMain[0];
  switch (m) {
  case 1:
    if (c == 1) {
      List.Add(m0 - ds);
    } else {
      // Two additional fasteners over the line, for three also one before
      // the main fastener.
      TVectorList add;
      if (c == 2)
        GetFastPositions(SetupVector, add, true, AParams);
      else
        LinePositions(SetupVector, add, 2, AParams.FOffsetSide, AParams.FStep);
      List.AddFromList(add);
      if (c == 3) List.Add(m0 - ds);
    }
    break;
  case 2: {
    const TVector3d m1 = ListMain[1];
    if (c == 1) {
      List.Add(VectorMidPoint(m0, m1));
    } else {
      List.Add(m0 + ds);
      List.Add(m1 - ds);
      if (c == 3) List.Add(VectorMidPoint(m0, m1));
    }
    break;
  }
  case 3: {
    const TVector3d m1 = ListMain[1];
    const TVector3d m2 = ListMain[2];
    if (c == 1) {
      List.Add(m1 - ds);
    } else {
      List.Add(m0 + ds);
      if (c == 3) List.Add(m1 - ds);
      List.Add(m2 - ds);
    }
    break;
  }
  default: break;
  }
}

void TBoxSetupFastCalcPos::GetFastFacadePositions(const TRange3d& SetupVector, TVectorList& List,
                                                  const TBoxSetupFastener& Params, const TBoxSetupFastener& ParamsAdd,
                                                  bool FastAdditional) {
  List.Clear();
  TVectorList xs, ys;
  GetFastPositions(TBoxRange::GetEdgeRange(SetupVector, bAxisX), xs, false, Params);
  GetFastPositions(TBoxRange::GetEdgeRange(SetupVector, bAxisY), ys, FastAdditional, ParamsAdd);
  if (xs.Count() == 0 || ys.Count() == 0) return;
  for (int32_t i = 0; i < xs.Count(); ++i)
    for (int32_t j = 0; j < ys.Count(); ++j) {
      const TVector3d y = ys[j];
      List.Add(xs[i].x, y.y, y.z);
    }
}

void TBoxSetupFastCalcPos::GetFastBottomDVPPositions(const TRange3d& SetupVector, TVectorList& List,
                                                     const TBoxSetupFastener& AParams) {
  List.Clear();
  const TVector3d d = UnitDir(SetupVector);
  const double length = SetupVector.Length();
  // Without a spacing one nail at the middle.
  const double n = AParams.FOffsetSide > 0 ? std::trunc(length / AParams.FOffsetSide) + 1 : 1;
  if (n < 2) {
    List.Add(SetupVector.Min + d * (length / 2));
    return;
  }
  const double spacing = length / (n - 1);
  const auto total = static_cast<int32_t>(n);
  for (int32_t i = 0; i < total; ++i)
    List.Add(SetupVector.Min + d * (spacing * i));
}

} // namespace orv
