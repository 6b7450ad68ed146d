// The special signs that are symbols rather than labelled leaders: the view
// inscription (sign 34), position numbers in a circle or a triangle on a
// leader (35 to 38), the view arrow (39), the cutting plane (40), the
// surface-roughness signs (41 to 46), the cross and the point (48, 49), two
// arrows (50, 51) and a text in a circle (52).
//
// Elements go into TekStructur, where the caller has made the sign current,
// except for BuildVidNadp and BuildCutMark, which make their own sign and
// leave TekStructur as it was. The pieces are those of Specznak.Geometry:
// thin lines type 2 in TablColor entry 2, thick ones type 1 in entry 1,
// texts in entry 2 at the dimension text height and slant; sizes in paper
// millimetres divided by TekMstb, h the text height in drawing units. A
// builder with Final draws rubber bands without it and makes no element.
#pragma once

#include <cstdint>
#include <string>

#include "draw2d/gprdat.h"

namespace orv {

class TSpecznak;

// The number as the program's float text shows it: the general format of
// 15 significant digits with the user's decimal separator ("NAN", "INF").
std::string SignFloatToStr(double Number);

// Sign 34 at P in Layer: Letter at double the text height, the number,
// the mark of a turned view when Rotated, and Text in parentheses, in a row
// from P. The text height setting is as before afterwards, also when an
// element cannot be made. Null without a layer.
TSpecznak* BuildVidNadp(TOblBufer* Layer, const Pnt& P, const std::string& Text, bool Rotated,
                        const std::string& Letter, double Number);

// Signs 35 ("#") and 36 ("$"): a thick circle of radius h about C; 37 ("%")
// and 38 ("&"): a thick triangle of side 15 with its apex 8.6 above C. The
// leader runs from P (an arrowhead for 35 and 37, a small circle for 36 and
// 38) to the circle, or to the triangle's corner nearest to P (the apex,
// then the right corner on a tie); Text3 is the number inside, squeezed to
// its room, Text1 and Text2 stand below and above the leader unless the
// direction from C to P lies in a forbidden zone (strictly between 90 and
// 120 or 270 and 300 whole degrees). A circle sign with a number and a text
// height above 10 sets the text height setting to 5 for good.
void BuildPozicLeader(int32_t Kind, bool Final, const Pnt& P, const std::string& Text1, const std::string& Text2,
                      const std::string& Text3, const Pnt& C);

// Sign 39: a thick arrow of 15 from P along Angle, and Text (a first Latin
// letter upper-cased) beside it by the octant of the direction.
void BuildVidStrelka(bool Final, const Pnt& P, const std::string& Text, double Angle);

// Sign 40 at P in Layer: on both sides of P across Angle a stroke of 10
// from 2 + Offset, an arrow of 15 toward Angle + 180 degrees from 3 short
// of each stroke's end, and Letter at each arrow. Null without a layer.
TSpecznak* BuildCutMark(TOblBufer* Layer, const Pnt& P, const std::string& Letter, double Angle, double Offset);

// Signs 41 (")") to 46 ("."): the roughness sign with its tip at P on the
// axis through P along Angle, on the side of Q; 42 and 45 with a bar, 43
// and 46 with a small circle, 44 to 46 with the all-around circle. With
// WithShelf Line2 and Line1 come first. Text3 is the roughness value, Text2
// and Text1 stand on a shelf from the long leg.
void BuildSherohZnak(int32_t Kind, bool Final, const Pnt& P, const LIN& Line1, const LIN& Line2, bool WithShelf,
                     const std::string& Text1, const std::string& Text2, const std::string& Text3, const Pnt& Q,
                     double Angle);
// A text of a roughness sign at P and the angle (its frame as a rubber band
// without Final).
void RoughnessText(bool Final, const Pnt& P, const std::string& Text, double Angle);

// Sign 48: a cross of two thin lines of 10 through P; any other kind (49):
// a thin circle of radius 0.5 about P.
void BuildTochkaZnak(int32_t Kind, const Pnt& P);

// Signs 50 and 51: a line of 10 from P along Angle, then for 50 a line of
// 14.33 with mark 13 at its start, for 51 an arrowhead triangle of base 5
// and height 4.33 and a line of 10 from its apex. Other kinds: the first
// line only.
void BuildStrelkaZnak(int32_t Kind, const Pnt& P, double Angle);

// Sign 52: a thick circle of radius h about the first marker of SpisMarkerov
// and Text centred in it. Nothing without a marker.
void BuildKrugText(bool Final, const std::string& Text);

} // namespace orv
