// The sheet frame and the main inscription (title block) of a sheet: the
// trimming border, the inner frame with its 20 mm binding margin, the fixed
// lines of the chosen form, the designation box of drawing sheets, the
// strip of additional columns along the left margin and every text of the
// block. All of it is added as line and text elements to the current
// structure list (Gpr().TekStructur), which the caller's NewStamp has made
// the frame's inner list.
//
// Coordinates are sheet millimetres, origin in the lower left corner of the
// sheet, y up. The block's origin is (W - 190, 5). Forms by NomerStamp:
// 1 form 1 (185 x 55, drawings, first sheet), 3 form 2 (185 x 40, text
// documents, first sheet), 2 and 4 form 2a (185 x 15, following sheets).
// The fixed lines are drawn for W and H rounded to whole millimetres, the
// texts for the W and H given.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "doc2d/ListStamp.h"

namespace orv {

// One segment of a form, relative to the block's origin.
struct TShtampSegment {
  double x1, y1, x2, y2;
};

// The form drawn for a NomerStamp: 1 form 1, 2 form 2, 3 form 2a, 0 none.
enum class TShtampForm { None, Form1, Form2, Form2a };
TShtampForm ShtampForm(int32_t nomerStamp);
// Forms 1 and 2 (NomerStamp 1 or 2) are the drawing forms.
bool IsDrawingShtamp(int32_t nomerStamp);

// The fixed segments of a form in drawing order: the thin (kind 2) ones,
// then the thick (kind 1) ones. Form 2a starts with its one thin segment.
std::span<const TShtampSegment> ShtampThinLines(TShtampForm form);
std::span<const TShtampSegment> ShtampThickLines(TShtampForm form);

// The name of the cell whose lines are repeated in the designation box.
inline constexpr const char* DesignationCellName = "Номер детали";

// Frame, form lines, designation box and side strip, then the texts.
void BuildShtamp(const TListStamp& list, double W, double H);
// Every cell's text, the side-column captions and the line under the frame.
void BuildShtampTexts(const TListStamp& list, double W, double H);
// The user lines of one entry cell; the designation cell of a drawing form
// is repeated upside down in the designation box.
void DrawShtampCellText(const tGrafa& cell, const TListStamp& list, double W, double H);
// One line turned by 180 degrees into the designation box: its start at
// (x, y), fitted into the usable length (box length - 5): a longer text is
// compressed, a shorter one centred. An empty line is written as a blank.
void DrawDesignationRepeat(double x, double y, double boxLength, double height, const std::string& text);

// The layout of the user lines of an entry cell, shared by the drawing and
// the dialog's preview.
struct TShtampLinePlace {
  std::string Text;
  double x = 0, y = 0; // relative to the block's origin
  double Height = 0;
  double WidthFactor = 1;
};
struct TShtampCellLayout {
  int32_t Count = 0; // placed lines: 0 (nothing shown), 1, 2 or 3
  std::array<TShtampLinePlace, 3> Lines;
  bool Fraction = false; // three lines with the bar
  double BarX1 = 0, BarX2 = 0, BarY = 0;
};
// The margins of the two users: the drawing starts lines 2 mm in and fits
// them 4 mm narrower than the cell (3 mm for the fraction); the preview
// uses 1.2, 2 and 3 mm.
struct TShtampCellMargins {
  double Indent = 2;
  double Fit = 4;
  double FractionFit = 4;
};
// The lines present decide: line 1 alone, lines 1 and 2, or all three
// (plain or as a fraction with lin); any other combination places nothing.
// Lengths are measured at the slant with GetTextLength.
TShtampCellLayout LayoutShtampCell(const tGrafa& cell, int16_t slant, const TShtampCellMargins& margins);

} // namespace orv
