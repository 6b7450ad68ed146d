// The geometry that the sign editors draw themselves: the polyline to a
// framed text (signs 20 to 22), the polyline to a frame of cells (23 to 30),
// the outline with a leader and a shelf text (32, 33), the section line
// with its arrows and letters (40) and the extra leaders of a shelf with
// several leaders (47); and the drawing pieces the symbol signs share.
//
// Every routine takes Build: false draws not-XOR rubber bands only, true
// creates elements in TekStructur only. Thin lines are line type 2 in the
// colour of TablColor entry 2 (thickness -1), thick lines type 1 in entry
// 1, the strokes of a section line type 8 of thickness 1.5 in entry 8.
// Texts are in the colour of entry 2 at the dimension text height and slant
// (ParRazRis), width factor 1, no mirror, anchor 1. Plain sizes are paper
// millimetres divided by TekMstb.
//
// The edited sign is described by the drawing state: its grips are the
// marker list SpisMarkerov (from 1), its kind the current command's
// SubCommand, its texts 1 to 4 the text fields of RazmPrim, RazmDuga,
// RazmPolka and RazmTxt1 (EditedSignText), its working points RazmPnts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "draw2d/gprdat.h"

namespace orv {

// The message of a construction that cannot be made (its first letter is
// a Latin T, as the program has always shown it).
inline constexpr const char* MsgPostroenieNevozmozhno = "Tребуемое построение выполнить невозможно";

// ---- the drawing pieces of the sign routines ----

void SignThinLine(bool Build, const LIN& L, int32_t StartCap = 0, int32_t EndCap = 0);
void SignThickLine(bool Build, const LIN& L, int32_t StartCap = 0, int32_t EndCap = 0);
// A stroke of a section line or a cutting plane.
void SignStrokeLine(bool Build, const LIN& L);
// A circle about C of radius R (the rubber band through the point above C).
void SignCircle(bool Build, bool Thick, const Pnt& C, double R);
// A thin arc; its rubber band is a chain of short segments.
void SignArc(bool Build, const DUGA& D);
// A text starting at P at the angle; without Build its frame as a rubber
// band. An empty text draws and makes nothing.
void SignTextLine(bool Build, const Pnt& P, const std::string& Text, double Angle = 0, double WidthFactor = 1);

// ---- the edited sign ----

// Text i (1 to 4) of the edited sign; another number raises ERangeError.
std::string& EditedSignText(int32_t i);
// The sign has a text: its first text is not empty.
bool EditedSignHasText();

// ---- polylines with frames (20 to 30) ----

// Signs 20 to 22: the polyline through the grips (the last grip is the text
// grip when the sign has a text), its first segment with end mark 13 (sign
// 20) or 1 at the first grip, then the framed text at the last vertex.
void DrawLomanayaRamka(bool Build);
// The framed first text at End of a polyline whose last segment comes from
// Prev: a frame 10 wide with the text centred when the text is narrower
// than 6, else 4 wider than it; h + 5 high, on the side the segment points
// to (components of End - Prev under EpsRawn count as zero).
void DrawRamkaText(bool Build, const Pnt& End, const Pnt& Prev);
// Signs 23 to 30: the polyline through the grips (the last is the frame
// grip, the one before it the text grip when the sign has a text), the
// first segment with mark 13 (24, 28) or 1 (25, 29), then the cells at the
// frame grip laid out by the direction from RazmPnts 1 to RazmPnts 2.
void DrawRamkaLeader(bool Build);

// ---- the outline signs (32, 33) ----

struct TKonturPiece {
  bool IsArc = false;
  LIN L;
  DUGA D;
};
using TKonturPieces = std::array<TKonturPiece, 4>;

// The outline between the corners P1 and P2 (x1, y1 those of P1): four
// sides, or for Kind32 two straight sides along the longer extent joined by
// half circles bulging outward (a square counts as higher than wide). The
// pieces in their order go to Pieces; with Build P2 becomes the centre.
void DrawKontur(bool Build, bool Kind32, const Pnt& P1, Pnt& P2, TKonturPieces& Pieces);
// The leader from the first piece that the segment Centre -> P3 meets, to
// P3; Start is that point. When no piece is met: false, Start is Centre,
// the command's error MsgPostroenieNevozmozhno and, without Build, the
// rubber band Centre -> P3.
bool DrawKonturLeader(bool Build, const Pnt& Centre, const Pnt& P3, const TKonturPieces& Pieces, Pnt& Start);
// The shelf from End towards Pos (to the right when Pos.x >= End.x) and
// Text on it, 2 above End, clear of a leader Start -> End coming from below
// on the shelf's side.
void DrawShelfText(bool Build, const Pnt& Start, const Pnt& End, const std::string& Text, const Pnt& Pos);
// Signs 32 (the current command's SubCommand) and 33: the outline, the
// leader from its centre towards P3 and Text on the shelf at P3 towards P4.
void DrawKonturZnak(bool Build, const Pnt& P1, const Pnt& P2, const std::string& Text, const Pnt& P4, const Pnt& P3);

// ---- the section line (40) ----

// What the strokes leave for the arrows.
struct TRazrezEnds {
  LIN FirstStroke, LastStroke; // the first stroke starts at its outer end, the last ends at it
  Pnt FirstVertex, LastVertex;
  double FirstDir = 0, LastDir = 0; // of the first and the last segment
};

// The strokes at the ends and bends of the polyline through the grips (the
// last two are text grips when the sign has a text), then the arrows
// toward the view side RazmPnts 3 with the first text as their letters.
void DrawRazrez(bool Build);
// The arrows of 15 at the last vertex toward the view side RazmPnts 3 and
// at the first vertex at the same angle to its own segment, mark 1 at the
// vertex; with Build each gets Letter.
void DrawRazrezArrows(bool Build, const TRazrezEnds& Ends, const std::string& Letter);
// The letter of an arrow from Vertex to ArrowEnd, beside the point at three
// quarters of it, on the side of Outer (the outer end of the end stroke); s
// is the direction of the end segment. Always an element (empty: none).
void DrawRazrezLetter(const Pnt& Vertex, const Pnt& ArrowEnd, const Pnt& Outer, const std::string& Text, double s);

// ---- the extra leaders (47) ----

// Each grip from the fourth up to RazmPrim().ins is the tip of a leader to
// RazmPnts 2 (mark 1 at the tip). The rubber band joins the grips from the
// third on to RazmPnts 2 and draws the shelf RazmPnts 2 -> 3 as well.
void DrawMnogoLeaders(bool Build);

} // namespace orv
