// The special signs made of leaders, shelves and framed texts: a leader
// with a shelf and up to four texts (signs 1 to 18 and 47), the callout of
// holes and grooves, the group of position numbers (19), the framed text
// (20 to 22), the row or column of framed cells (23 to 30) and the circle
// with a leader and a shelf text (31).
//
// Elements go into TekStructur, where the caller has made the sign current
// (BuildVynoska makes its own sign). Thin lines are line type 2 in the
// colour of TablColor entry 2, thickness -1; texts are in that colour with
// the dimension text height and slant (ParRazRis), anchor 1, width factor
// 1, no mirror, angle 0 unless said; an empty text makes no element. Sizes
// in paper millimetres are divided by TekMstb; g is RabZazor (2 paper mm).
// A builder with Final draws rubber bands without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv {

class TSpecznak;

// The length of Text at the dimension text height and slant; 0 when empty.
void SignTextWidth(const std::string& Text, double& Width);

// The shelf from RazmPnts 2 (S) to 3 (E), after the leader from RazmPnts 1:
// E is snapped to the horizontal or vertical through S (Angle 0 or pi/2).
// With Final and a width above 0 the positions of the upper and lower
// text on the shelf, clear of the leader, and E moved to the shelf's end;
// otherwise the leader and the shelf are drawn as rubber bands and the
// positions are S.
void SignShelfTexts(bool Final, Pnt& UpperPos, Pnt& LowerPos, double& Angle, double UpperWidth, double LowerWidth);

// Signs 1 to 18 and 47: the leader P1 -> P2 with its caps, the shelf from
// P2 towards P3 with Text4 above and Text3 below, and (for kinds below 12)
// Text2 above and Text1 below the leader, unless the leader runs from the
// shelf at a steep angle (strictly between 90 and 120 or 270 and 300
// degrees). RazmPnts 1 to 3 become the points, 3 the shelf's end.
void BuildSpecznakLeader(int32_t Kind, const Pnt& P1, const Pnt& P2, const Pnt& P3, const std::string& Text1,
                         const std::string& Text2, const std::string& Text3, const std::string& Text4, int32_t StartCap,
                         int32_t EndCap);

// The callout sign SignNo at B in Layer: the leader B -> A (caps CapAtB,
// CapAtA) and the shelf from A to the side Dir (+1 right or up, -1 the
// other), horizontal for Angle 0 and vertical otherwise, with Upper and
// Lower at HFactor times the text height and at the angle Angle; without
// texts the shelf ends at the coordinate EndCoord. TekStructur is as
// before afterwards, also on an exception. Returns the sign (null when the
// layer refused it).
TSpecznak* BuildVynoska(TOblBufer* Layer, int32_t SignNo, int32_t Dir, double HFactor, const Pnt& B, const Pnt& A,
                        double EndCoord, int32_t CapAtB, int32_t CapAtA, const std::string& Upper,
                        const std::string& Lower, double Angle);

// Sign 19: the leader A -> B (a small circle at A), then one row per text
// below B, each written above its shelf line; an empty text is replaced by
// one blank in the list. Texts only with Final.
void BuildGroupPozic(bool Final, const Pnt& A, const Pnt& B, std::vector<std::string>& Texts);

// Signs 20 to 22: Text in a frame at the end P of a leader whose direction
// is (DX, DY).
void BuildRamkaText(const Pnt& P, const std::string& Text, double DY, double DX);

// Signs 23 to 26 (a row) and 27 to 30 (a column): a framed cell for each
// non-empty text, at P, on the side the leader's direction (DX, DY) points
// to. A Kind of 0 or below draws the frame of -Kind as rubber bands and
// writes no text.
void BuildRamkaCells(int32_t Kind, const Pnt& P, const std::string& Text1, const std::string& Text2,
                     const std::string& Text3, const std::string& Text4, double DY, double DX);

// Sign 31: the circle about C through R, the leader from the circle
// towards P4 and Text on a horizontal shelf at P4, to the right when P3
// lies right of P4 (or level with it).
void BuildOkrZnak(bool Final, const Pnt& C, const Pnt& R, const std::string& Text, const Pnt& P3, const Pnt& P4);
// The shelf and text of sign 31 at P4 for the leader from Q.
void ZnakShelfText(bool Final, const Pnt& Q, const Pnt& P4, const Pnt& P3, const std::string& Text);

} // namespace orv
