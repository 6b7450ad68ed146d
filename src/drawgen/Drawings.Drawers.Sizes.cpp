/*
 * Turns the hole chains of a panel view into dimension lines and callouts. DrawHolesSizes orders
 * the chains and passes the four side groups to DrawGroupSizes, which steps outwards chain by
 * chain through DrawSizeChain; that ends, where the settings ask for it, in DrawHolesInfo. The
 * lower two read Group.Bounds, which DrawGroupSizes sets, so they depend on it having run for the
 * group. The dimension state RazmPrim() is shared by all chains. DrawHolesCallouts is a separate
 * entry that only asks the side lists how much room they take.
 */
#include "drawgen/Drawings.Drawers.Sizes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/RazmerState.h"
#include "dimensions/SpecznakLeaders.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Classes.Sizes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/HoleDrilling.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Null when no parameter set is active; callers then fall back to sorted chains, no symmetric
// base, no reference sizes and no chain callout.
TCreateDrawingsParamsDrawing* Params() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing() : nullptr;
}

// Paper size to drawing units: a text gap of 5 at a scale of 0.1 becomes 50.
double Gap() {
  return GetTextGap() / Gpr().TekMstb;
}

Pnt HolePnt(const TDrilledHole& hole) {
  return {hole.Position().x, hole.Position().y};
}

double Along(const Pnt& p, TSortAxis axis) {
  return axis == sAxisX ? p.xp : p.yp;
}

// The line position moved across to the coordinate of P along the axis, so
// that it stands right beside P.
Pnt LineAt(const Pnt& line, const Pnt& P, TSortAxis axis) {
  return axis == sAxisX ? Pnt{P.xp, line.yp} : Pnt{line.xp, P.yp};
}

} // namespace

void DrawHolesSizes(TSizesList& Sizes, TSizedBase Base, const TBoundRect4P& ContourBounds, TOblBufer* AOblBufer,
                    const TBoundRect4P& OuterBounds) {
  const TCreateDrawingsParamsDrawing* params = Params();
  if (params && params->AutoArrageSizes)
    Sizes.BalanceSides(ContourBounds);
  else
    Sizes.SortAllSizes();
  // Only the x extremes are widened for the left and right groups; their top and bottom stay those
  // of the contour.
  TBoundRect4P across = ContourBounds;
  across.Left = OuterBounds.Left;
  across.Right = OuterBounds.Right;
  DrawGroupSizes(Sizes.LeftList, Base, across, AOblBufer);
  DrawGroupSizes(Sizes.RightList, Base, across, AOblBufer);
  TBoundRect4P upDown = ContourBounds;
  upDown.Top = OuterBounds.Top;
  upDown.Bottom = OuterBounds.Bottom;
  DrawGroupSizes(Sizes.TopList, Base, upDown, AOblBufer);
  DrawGroupSizes(Sizes.BottomList, Base, upDown, AOblBufer);
}

void DrawGroupSizes(TGroupSizes& Group, TSizedBase Base, const TBoundRect4P& Bounds, TOblBufer* AOblBufer) {
  Group.Bounds = Bounds;
  const TCreateDrawingsParamsDrawing* params = Params();
  const bool chain = !params || params->FastSizeType == fstCepnoy;
  const double h = Gap();
  const TSortAxis axis = SizedGroupToSortAxis(Group.Group());
  // With the base at the far end the hole order is turned round, because DrawSizeChain expects the
  // holes nearest its start point first.
  const bool fromFarEnd = (axis == sAxisX && Base.Contains(sRight)) || (axis == sAxisY && Base.Contains(sTop));
  double offset = h;
  for (int32_t i = 0; i < Group.Count(); ++i) {
    TSize& size = *Group[i];
    size.GetSizedHoles(Group.Group(), size.SizedHoles());
    // A separate vector of pointers, so that reversing it leaves the size's own list in its order.
    std::vector<const TDrilledHole*> holes(size.SizedHoles().begin(), size.SizedHoles().end());
    if (fromFarEnd) std::reverse(holes.begin(), holes.end());
    double height = h;
    DrawSizeChain(Group, Base, holes, height, offset, AOblBufer);
    size.SetHeight(height);
    // With a gap of 50 and a chain that needs 80, the next chain goes from offset 50 to 130 on a
    // common line, but to 100 in the chain style.
    offset += chain ? h : std::max(h, height);
  }
}

void DrawSizeChain(TGroupSizes& Group, TSizedBase Base, const std::vector<const TDrilledHole*>& Holes, double& Height,
                   double Offset, TOblBufer* AOblBufer) {
  if (Holes.empty()) throw Exception(MsgHoleListEmpty);
  const TCreateDrawingsParamsDrawing* params = Params();
  const bool help = params && params->AdvParams().SizesHelpSizeDraw;
  const bool star = params && params->AdvParams().SizesHelpSizeStar;
  Pnt S, L, E;
  Group.GetSizeLinePoints(Base, Offset, S, L, E);
  const TSortAxis axis = SizedGroupToSortAxis(Group.Group());
  const int32_t n = static_cast<int32_t>(Holes.size());
  // The last point a dimension ended at; it stays at S when nothing is drawn and later places the
  // callout.
  Pnt reached = S;
  // Each call measures from the given origin, not from the previous hole: holes at 50 and 200 give
  // 0-50 and 0-200. Height only ever grows here.
  auto series = [&](const Pnt& from, const TDrilledHole& hole) {
    double room = 0;
    const Pnt P = HolePnt(hole);
    TSizeDrawer::DrawFastSize(AOblBufer, from, LineAt(L, from, axis), P, false, room);
    Height = std::max(Height, room);
    reached = P;
  };
  auto reference = [&](const Pnt& from, const Pnt& to) {
    TSizeDrawer::DrawLineRazmer(AOblBufer, from, to, LineAt(L, to, axis), star);
    reached = to;
  };

  const TSymmetrBaseType symmetric = params ? params->SymmetrBaseType : sbtNone;
  if (symmetric == sbtNone) {
    // Shared state that outlives the call; zeroed before each series so that nothing is carried
    // over from an earlier one.
    RazmPrim().npr = 0;
    for (const TDrilledHole* hole : Holes)
      series(S, *hole);
    if (help) reference(HolePnt(*Holes.back()), E);
  } else {
    const TBoundRect4P& b = Group.Bounds;
    // The reach of the start side: a set value or half the side. On a side of 600 it is 300, so
    // holes at 100 and 300 are measured from S and one at 500 from E. params cannot be null in
    // this branch.
    const double d = symmetric == sbtValue ? params->SymmetrBaseValue
                                           : (axis == sAxisX ? b.Right.xp - b.Left.xp : b.Top.yp - b.Bottom.yp) / 2;
    auto nearStart = [&](const TDrilledHole& hole) {
      return std::fabs(Along(HolePnt(hole), axis) - Along(S, axis)) <= d;
    };
    RazmPrim().npr = 0;
    int32_t i = 0;
    Pnt last = S;
    // Stops at the first hole out of reach, so i splits the list in two; this relies on the holes
    // running away from S.
    for (; i < n && nearStart(*Holes[size_t(i)]); ++i) {
      series(S, *Holes[size_t(i)]);
      last = HolePnt(*Holes[size_t(i)]);
    }
    // Bridges the two series: from the last near hole, or S if there is none, to the first far
    // hole, or E if there is none.
    if (help) reference(last, i < n ? HolePnt(*Holes[size_t(i)]) : E);
    RazmPrim().npr = 0;
    bool fromEnd = false;
    for (int32_t k = n - 1; k >= i && !nearStart(*Holes[size_t(k)]); --k) {
      series(E, *Holes[size_t(k)]);
      fromEnd = true;
    }
    // The far series leaves the point at its innermost hole; E makes the callout see the whole
    // side.
    if (fromEnd) reached = E;
  }

  // Without settings the style is hgsNone, so the return below also keeps params from being
  // dereferenced as null.
  const THoleGroupStyle style = params ? params->HoleGroupStyle : hgsNone;
  if (style != hgsFastener && style != hgsHole) return;
  if (!params->AdvParams().SizesHolesInfoDraw) return;
  const TSizedGroup side = Group.Group();
  Pnt P;
  if (axis == sAxisX) {
    // Picks the end the callout leaves from, matching the directions in DrawHolesInfo: left at the
    // bottom, right at the top, up on the left side, down on the right.
    P = side == sBottom ? TDrawingCalc::MinPnt(S, reached, axis) : TDrawingCalc::MaxPnt(S, reached, axis);
  } else {
    if (!THoleType::IsTorecHole(*Holes.front())) return;
    P = side == sLeft ? TDrawingCalc::MaxPnt(S, reached, axis) : TDrawingCalc::MinPnt(S, reached, axis);
  }
  DrawHolesInfo(Group, P, Holes, Offset, AOblBufer);
}

void DrawHolesInfo(TGroupSizes& Group, const Pnt& P, const std::vector<const TDrilledHole*>& Holes, double Offset,
                   TOblBufer* AOblBufer) {
  if (Holes.empty()) return;
  const TCreateDrawingsParamsDrawing* params = Params();
  const TBoundRect4P& b = Group.Bounds;
  const double o = Offset, h = Gap();
  Pnt B, A;
  double angle = 0;
  int32_t dir = 1;
  // B lies on the dimension line at P, and A one gap past the contour on the same line. At the
  // bottom with left and bottom 0, offset 50 and gap 50, A is (-50, -50).
  switch (Group.Group()) {
  case sLeft:
    B = {b.Left.xp - o, P.yp}, A = {b.Left.xp - o, b.Top.yp + h};
    angle = std::numbers::pi / 2;
    break;
  case sRight:
    B = {b.Right.xp + o, P.yp}, A = {b.Right.xp + o, b.Bottom.yp - h};
    angle = std::numbers::pi / 2, dir = -1;
    break;
  case sTop: B = {P.xp, b.Top.yp + o}, A = {b.Right.xp + h, b.Top.yp + o}; break;
  case sBottom:
    B = {P.xp, b.Bottom.yp - o}, A = {b.Left.xp - h, b.Bottom.yp - o};
    dir = -1;
    break;
  default: return;
  }
  TDrillHoleList all(false);
  for (const TDrilledHole* hole : Holes)
    all.Add(const_cast<TDrilledHole*>(hole));
  const bool withName = params && params->HoleGroupStyle == hgsFastener;
  const std::string text =
      TDrawingCalc::GetHolesText(*Holes.front(), all.Count(), withName, TDrawingCalc::GetHolesEqualsType(all));
  // angle is either exactly 0 or a quarter turn, so the comparison is exact and picks the
  // coordinate that runs along the line.
  BuildVynoska(AOblBufer, 47, dir, 1, B, A, angle == 0 ? A.xp : A.yp, 0, 0, text, "", angle);
}

void DrawHolesCallouts(const TTextedHolesList& Texted, const TBoundRect4P& Bounds, TSizedBase Base,
                       const TSizesList& Sizes, TOblBufer* AOblBufer) {
  const double gap = Gap();
  const double right = Sizes.RightList.GetAllSizeHeight(false, true);
  const double left = Sizes.LeftList.GetAllSizeHeight(false, true);
  // Equal room goes to the left. With 40 taken there and a gap of 50 the callouts stand 140
  // outside the contour.
  const bool onLeft = right >= left;
  const double x = onLeft ? Bounds.Left.xp - left - 2 * gap : Bounds.Right.xp + right + gap;
  for (int32_t i = 0; i < Texted.Count(); ++i) {
    double y = Bounds.Top.yp - i * gap;
    if (Base.Contains(sTop)) y = Bounds.Bottom.yp + i * gap;
    TSPCDrawer::Draw(AOblBufer, *Texted.Items(i), Pnt{x, y}, onLeft ? sLeft : sRight);
  }
}

} // namespace orv
