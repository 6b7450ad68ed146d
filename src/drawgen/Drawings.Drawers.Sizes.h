// The hole-position dimensions of a panel view: one series of dimensions
// per chain of the side groups (TSizesList), measured from the base corner
// or, with a symmetric base, from both ends of the side, with a reference
// size and a hole callout per chain; and the callouts of the holes that
// share one text, stacked beside the contour. Everything goes into the
// buffer given; sizes on paper are divided by the view scale TekMstb.
#pragma once

#include <vector>

#include "drawings/core/Drawings.Classes.Rects.h"
#include "drawings/core/Drawings.Classes.h"

namespace orv {

class TDrilledHole;
class TGroupSizes;
class TOblBufer;
class TSizesList;
class TTextedHolesList;

// The raised text of a dimension chain without holes.
inline constexpr const char* MsgHoleListEmpty = "HoleList.Count = 0";

// Balances or sorts the chains, then dimensions the left and right groups
// (their x extremes from OuterBounds) and the top and bottom groups (their
// y extremes from OuterBounds).
void DrawHolesSizes(TSizesList& Sizes, TSizedBase Base, const TBoundRect4P& ContourBounds, TOblBufer* AOblBufer,
                    const TBoundRect4P& OuterBounds);
// The chains of one side, each one text gap (two text heights) further
// out; on a common dimension line a chain takes the room of its widest
// text when that is more.
void DrawGroupSizes(TGroupSizes& Group, TSizedBase Base, const TBoundRect4P& Bounds, TOblBufer* AOblBufer);
// One chain at Offset from the group's bounds; Height grows to the room
// its texts need. An empty list raises Exception(MsgHoleListEmpty).
void DrawSizeChain(TGroupSizes& Group, TSizedBase Base, const std::vector<const TDrilledHole*>& Holes, double& Height,
                   double Offset, TOblBufer* AOblBufer);
// The callout (sign 47) of a chain's holes along its dimension line from P.
void DrawHolesInfo(TGroupSizes& Group, const Pnt& P, const std::vector<const TDrilledHole*>& Holes, double Offset,
                   TOblBufer* AOblBufer);
// One callout per group of holes with a common text, on the side of the
// contour with less dimension room, stacked away from the base side.
void DrawHolesCallouts(const TTextedHolesList& Texted, const TBoundRect4P& Bounds, TSizedBase Base,
                       const TSizesList& Sizes, TOblBufer* AOblBufer);

} // namespace orv
