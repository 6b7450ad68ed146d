// The screen drawing routines of the 2D engine: background and grid, the
// not-XOR rubber bands and markers of the drafting commands, the pen set-up
// of element drawing, the pen primitive through which line patterns and
// vector text are drawn or turned into elements, and the end marks of lines
// and arcs. They draw on TekCanvas of TekPaintBox and do nothing without
// one, unless a routine says otherwise. Colours are $00BBGGRR.
#pragma once

#include <cstdint>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv {

class TMasorvFont;

// Where the list forms of the routines put what they would draw: segments
// and circles in drawing units. The element constructors connect it to a
// layer; the tests record it.
class IElementTarget2D {
public:
  virtual ~IElementTarget2D() = default;
  virtual void AddLine(const LIN& line, const TPColor& color, uint16_t lineType) = 0;
  virtual void AddCircle(const OKR& circle, const TPColor& color, uint16_t lineType) = 0;
};

// A target that keeps what it is given.
class TRecordingTarget2D : public IElementTarget2D {
public:
  std::vector<LIN> Lines;
  std::vector<OKR> Circles;
  void AddLine(const LIN& line, const TPColor& color, uint16_t lineType) override {
    (void)color, (void)lineType;
    Lines.push_back(line);
  }
  void AddCircle(const OKR& circle, const TPColor& color, uint16_t lineType) override {
    (void)color, (void)lineType;
    Circles.push_back(circle);
  }
};

// Colours of the drawing routines.
constexpr uint32_t ColorBlack2D = 0x000000;
constexpr uint32_t ColorBlue2D = 0xFF0000;
constexpr uint32_t ColorAqua2D = 0xFFFF00;

// ---- background and grid ----

// Fills the paint box with its colour; the brush is then black and clear.
void FillBackground();
// FillBackground, then the grid when it is shown.
void DrawBackgroundAndGrid();
// Stores show as the grid-shown setting and draws the grid points (not-XOR:
// a second call removes them). Nothing when the step is under 1 or maps to
// fewer than 10 whole pixels.
void DrawGrid(bool show);
// Black not-XOR dot: the pixel of the point and the one right and down.
void DrawGridPoint(double x, double y);

// ---- rubber bands and markers (not-XOR, width 1) ----

void DrawXorLine(const Pnt& p1, const Pnt& p2);
void DrawXorArrow(const Pnt& p1, const Pnt& p2);
void DrawXorCircle(const Pnt& c, const Pnt& p);
void DrawXorWindowRect(const Pnt& p1, const Pnt& p2);
// Returns the turned corners (p2.x, p1.y), (p2.x, p2.y), (p1.x, p2.y).
void DrawXorRotatedRect(const Pnt& p1, const Pnt& p2, const Pnt& p3, Pnt& c2, Pnt& c3, Pnt& c4);
void DrawXorPointSquare(const Pnt& p);
void DrawXorSnapMarker(const Pnt& p);
void DrawXorCross(const Pnt& p);
void DrawXorCrossInCircle(const Pnt& p);
void DrawLskMarker(const Pnt& p);
// Dashed rectangle in pixels. Kind 0: rubber-band colour not-XOR; 1: that
// colour in copy mode; 3: aqua; others: the paint box's colour (erasing).
void DrawDashedFrame(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// ---- pens and element primitives ----

void SetCanvasPen(uint32_t color, TPenMode2D mode, int32_t width);
// The pen of an element of the line type (negative: erase; 100 or more:
// not-XOR rubber band; highlighted: aqua).
void SetPenForLineType(int32_t lineType, uint32_t color, bool highlighted);
// The pen of pattern and text drawing. With a list, draw inserts a line from
// the last point when the point differs; without, draws on the canvas.
void MoveOrLineTo(bool draw, IElementTarget2D* list, double x, double y);
// Inserts a circle into the list, or draws it with the current pen.
void DrawCircleAt(IElementTarget2D* list, double radius, const Pnt& centre);
// A segment of length / TekMstb from base in the direction; base becomes its
// far end.
void DrawEndLine(IElementTarget2D* list, double length, Pnt& base, double angle);
void DrawEndCircle(IElementTarget2D* list, double radius, const Pnt& centre);
// The end mark of kind at point; d1 -> d2 gives the element's direction,
// turn is 0 at the start and pi at the end.
void DrawLineEndMark(int32_t kind, const Pnt& d1, const Pnt& d2, IElementTarget2D* list, double turn, const Pnt& at);
// Moves the mouse cursor to the paint-box pixel when move is set.
void SetCursorToPixel(int32_t column, int32_t row, bool move);
// The program's vector-font list, created and loaded on first use.
TMasorvFont& FontList();

} // namespace orv
