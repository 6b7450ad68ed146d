// The working step of the text-edit command: a text line edited through
// the grips the default command shows (move, stretch, open the text
// dialog), several picked lines edited together in the text dialog and
// rebuilt in place, anchored by their alignment, and a text block whose
// lines are edited, reflowed and hyphenated to the block's width.
//
// One confirmation carries one operation number, so one undo takes every
// line it rebuilt back. A block is rebuilt into a new list that replaces
// its lines only when the build succeeds: a block narrower than the
// character height keeps its lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv {

class TBlokTxt;
class TOblBufer;

// "Ширина текстового блока меньше высоты символов".
inline constexpr const char* TextBlockTooNarrowMessage = "Ширина текстового блока меньше высоты символов";
// Lengths below this measure nothing (a text of blanks).
inline constexpr double TextLengthEpsilon = 1e-9;

// The construction points of the step: 1 the grip's point or the click, 2
// the cursor while a grip is dragged.
struct TTextEditPoints {
  Pnt P1, P2;
  bool Drawn = false; // the grip image is on the screen
};
TTextEditPoints& TextEditPoints();

// The width factor the second grip gives when dragged to p: the distance
// from the start point over the length at width factor 1. The old factor
// stays when the point lies within 0.8 x the height of the start, or when
// the text measures nothing.
double GripWidthFactor(const StrTxtNew& t, const Pnt& p);
// The start point of an edited line: the point that anchored the old text
// (its start, middle or end by the old alignment) anchors the new text by
// the new alignment; an empty new text keeps the old start point.
Pnt ReanchoredStart(const StrTxtNew& oldText, const StrTxtNew& newText);
// The colour of an edited line: the old one, unless the height crosses 5
// (line type 1's colour above 5, line type 2's otherwise).
TPColor EditedTextColor(const TPColor& old, double oldHeight, double newHeight);

// Replaces the text line at the item's layer and index by the item's
// edited record in one undo record carrying the undo list's operation
// counter.
void RebuildEditedLine(const Primitiv& item);

// Lays the lines into List between B (start) and A (end); false when the
// block is narrower than H (nothing built then).
bool BuildTextBlock(TBlokTxt& Block, TOblBufer* List, std::vector<std::string> Lines, int16_t Slant, double K,
                    double Angle, double H, double Step, const Pnt& A, const Pnt& B);
// Edits the text block holding the first item of Gpr().SpisNajd.
void EditTextBlock();
// The rubber band of a dragged text grip.
void DrawTextGripFrame(bool Draw);
// The step routine of the text-edit command.
void TextEditStep(bool Draw);

} // namespace orv
