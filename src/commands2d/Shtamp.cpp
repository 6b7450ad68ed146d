/*
 * Draws the frame and title block of a sheet by turning constant segment tables and cell texts
 * into elements of the current structure list. BuildShtamp draws the frame, then the lines of the
 * form chosen by NomerStamp, then hands over to BuildShtampTexts. That one writes fixed labels
 * itself and passes entry cells to DrawShtampCellText, which gets positions from LayoutShtampCell
 * and may repeat the designation upside down. The layout only computes and adds no elements. The
 * drawing routines share the global Gpr() state, so TekStructur must be set before they are
 * called.
 */
#include "commands2d/Shtamp.h"

#include <algorithm>
#include <numbers>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int16_t ShtampSlant = 75;
constexpr double BlockRightMargin = 190; // the block's origin is W - 190
constexpr double DesignationBoxLength = 70;

constexpr TShtampSegment Form1Thin[] = {{140, 35, 140, 20}, {145, 20, 145, 35}, {0, 5, 65, 5},   {65, 10, 0, 10},
                                        {0, 15, 65, 15},    {65, 20, 0, 20},    {0, 25, 65, 25}, {65, 40, 0, 40},
                                        {0, 45, 65, 45},    {65, 50, 0, 50}};
// The block's right and bottom sides have no segments: they fall on the inner frame, as W - 190 +
// 185 = W - 5 and the origin's y is 5.
constexpr TShtampSegment Form1Thick[] = {{7, 30, 7, 55},     {17, 55, 17, 0},    {40, 0, 40, 55},    {55, 55, 55, 0},
                                         {65, 0, 65, 55},    {135, 40, 135, 0},  {150, 20, 150, 40}, {155, 20, 155, 15},
                                         {167, 40, 167, 20}, {135, 20, 185, 20}, {185, 15, 65, 15},  {65, 40, 185, 40},
                                         {185, 35, 135, 35}, {65, 35, 0, 35},    {0, 30, 65, 30},    {185, 55, 0, 55},
                                         {0, 55, 0, 0}};
constexpr TShtampSegment Form2Thin[] = {{140, 20, 140, 15}, {145, 15, 145, 20}, {0, 5, 65, 5},  {65, 10, 0, 10},
                                        {0, 15, 65, 15},    {65, 20, 0, 20},    {0, 35, 65, 35}};
constexpr TShtampSegment Form2Thick[] = {{17, 0, 17, 40},    {40, 40, 40, 0},    {55, 0, 55, 40},    {65, 40, 65, 0},
                                         {135, 0, 135, 25},  {150, 25, 150, 15}, {167, 15, 167, 25}, {185, 15, 135, 15},
                                         {135, 20, 185, 20}, {185, 25, 0, 25},   {0, 30, 65, 30},    {185, 40, 0, 40},
                                         {0, 40, 0, 0}};
constexpr TShtampSegment Form2aThin[] = {{0, 10, 65, 10}};
constexpr TShtampSegment Form2aThick[] = {{0, 0, 0, 15},   {0, 15, 185, 15}, {175, 15, 175, 0}, {175, 8, 185, 8},
                                          {65, 5, 0, 5},   {65, 0, 65, 15},  {55, 15, 55, 0},   {40, 0, 40, 15},
                                          {17, 15, 17, 0}, {7, 0, 7, 15}};
// The designation box from (20, H - 19) and the side strip from (8, 5).
constexpr TShtampSegment DesignationBox[] = {{0, 0, 70, 0}, {70, 0, 70, 14}};
constexpr TShtampSegment SideStrip[] = {{12, 0, 0, 0},   {0, 0, 0, 145},  {0, 145, 12, 145}, {5, 145, 5, 0},
                                        {12, 25, 0, 25}, {0, 60, 12, 60}, {12, 85, 0, 85},   {0, 110, 12, 110}};

// The slant of the settings is set to the block's 75 degrees and left so.
int16_t SetShtampSlant() {
  // Without settings only this assignment is skipped; callers still measure and draw with the
  // returned slant.
  if (TOvParams* p = OvParams()) p->Text().NakSimStr = ShtampSlant;
  return ShtampSlant;
}

void Line(int32_t kind, double ox, double oy, const TShtampSegment& s) {
  // The kind doubles as the index into the colour table, so it must be a valid index there.
  const TPColor& color = Gpr().TablColor[static_cast<size_t>(kind)];
  NewLin(Gpr().TekStructur, color, kind, 0, 0, -1, LIN{ox + s.x1, oy + s.y1, ox + s.x2, oy + s.y2});
}

void Lines(int32_t kind, double ox, double oy, std::span<const TShtampSegment> segments) {
  for (const TShtampSegment& s : segments)
    Line(kind, ox, oy, s);
}

void Text(int16_t slant, double height, double widthFactor, double angle, const Pnt& p, const std::string& s) {
  NewTextEl(Gpr().TekStructur, Gpr().TablColor[2], slant, angle, height, widthFactor, 0, 0, p, s);
}

double Length(int16_t slant, const std::string& s, double height) {
  // Measured at width factor 1, so a drawn width is this length times the factor chosen later.
  return GetTextLength(slant, s, 1, height);
}

// (avail / L) limited to 1; 1 for a text of no length.
double Fit(double avail, double L) {
  return L != 0 ? std::min(avail / L, 1.0) : 1.0;
}

} // namespace

// An unknown number gives None, whose line tables are empty: the frame, side strip and texts are
// still drawn, but no block lines.
TShtampForm ShtampForm(int32_t nomerStamp) {
  switch (nomerStamp) {
  case 1: return TShtampForm::Form1;
  case 3: return TShtampForm::Form2;
  case 2:
  case 4: return TShtampForm::Form2a;
  default: return TShtampForm::None;
  }
}

bool IsDrawingShtamp(int32_t nomerStamp) {
  return nomerStamp == 1 || nomerStamp == 2;
}

// The span views a constant table of static storage, so it stays valid after the call.
std::span<const TShtampSegment> ShtampThinLines(TShtampForm form) {
  switch (form) {
  case TShtampForm::Form1: return Form1Thin;
  case TShtampForm::Form2: return Form2Thin;
  case TShtampForm::Form2a: return Form2aThin;
  default: return {};
  }
}

std::span<const TShtampSegment> ShtampThickLines(TShtampForm form) {
  switch (form) {
  case TShtampForm::Form1: return Form1Thick;
  case TShtampForm::Form2: return Form2Thick;
  case TShtampForm::Form2a: return Form2aThick;
  default: return {};
  }
}

void BuildShtamp(const TListStamp& list, double W, double H) {
  const double w = RoundToInt32(W), h = RoundToInt32(H);
  const TShtampSegment outer[] = {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}};
  const TShtampSegment inner[] = {
      {20, 5, w - 5, 5}, {w - 5, 5, w - 5, h - 5}, {w - 5, h - 5, 20, h - 5}, {20, h - 5, 20, 5}};
  Lines(2, 0, 0, outer);
  Lines(1, 0, 0, inner);
  const TShtampForm form = ShtampForm(list.NomerStamp);
  const double ox = w - BlockRightMargin, oy = 5;
  Lines(2, ox, oy, ShtampThinLines(form));
  Lines(1, ox, oy, ShtampThickLines(form));
  // Only two sides are drawn: the box spans x 20 to 90 and y h - 19 to h - 5, and the inner frame
  // closes it on the left and top.
  if (IsDrawingShtamp(list.NomerStamp)) Lines(1, 20, h - 19, DesignationBox);
  // The strip is 12 wide from x 8, so it ends on the inner frame's left side at x 20.
  Lines(1, 8, 5, SideStrip);
  BuildShtampTexts(list, W, H);
}

void BuildShtampTexts(const TListStamp& list, double W, double H) {
  const double ox = W - BlockRightMargin, oy = 5;
  double k = 0; // the factor of the last label that had a length
  for (int32_t i = 0; i < list.Count(); ++i) {
    const tGrafa& c = list.Items(i)->Grafa;
    if (!c.fics) {
      DrawShtampCellText(c, list, W, H);
      continue;
    }
    const int16_t slant = SetShtampSlant();
    const double L = Length(slant, c.fics_txt, c.h1);
    // Keeps 1 mm free on each side. A cell from 0 to 17 with a label of length 20 gives k = 15 /
    // 20 = 0.75, and centring then starts it at 1.
    if (L != 0) k = std::min((c.Gr.Right - c.Gr.Left - 2) / L, 1.0);
    const double x = c.centr ? c.Gr.Left + (c.Gr.Right - c.Gr.Left - L * k) / 2 : c.Gr.Left + 1.0;
    Text(slant, c.h1, k, 0, {ox + x, oy + c.Gr.Top + 1}, c.fics_txt);
  }
  const int16_t slant = SetShtampSlant();
  // The captions run upward with their baseline at x 12, just left of the strip's inner line at 8
  // + 5 = 13. Their starts 6, 66 and 90 follow the strip's divisions at y 5, 65 and 90.
  Text(slant, 3, 0.9, Pi / 2, {12, 6}, TranslateStr("Инв.") + " \\45 " + TranslateStr("подл.  Подп. и дата"));
  Text(slant, 3, 0.9, Pi / 2, {12, 66}, TranslateStr("Взам. инв. ") + "\\45");
  Text(slant, 3, 1, Pi / 2, {12, 90}, TranslateStr("Инв.") + " " + "\\45 " + TranslateStr("дубл.  Подп. и дата"));
  const std::string bottom = TranslateStr("Копировал") + std::string(18, ' ') + TranslateStr("Формат") + " " + "A" +
                             std::to_string(static_cast<int>(list.Nomf));
  // Sits in the 5 mm between the sheet's edge and the inner frame.
  Text(slant, 3.5, 1, 0, {W - BlockRightMargin + 75, 1}, bottom);
}

TShtampCellLayout LayoutShtampCell(const tGrafa& c, int16_t slant, const TShtampCellMargins& m) {
  TShtampCellLayout r;
  const bool has1 = !c.s[0].empty(), has2 = !c.s[1].empty(), has3 = !c.s[2].empty();
  // With y up, Bottom is the cell's upper edge and Top its lower one, so lines are placed downward
  // from Bottom.
  const double left = c.Gr.Left, right = c.Gr.Right, top = c.Gr.Top, bottom = c.Gr.Bottom;
  auto place = [&](int32_t i, double y, double height) {
    TShtampLinePlace& p = r.Lines[static_cast<size_t>(i)];
    p.Text = c.s[static_cast<size_t>(i)];
    p.Height = height;
    // The length at full width fixes the factor, and the compressed width then fixes the centring.
    // For a 65 wide cell, Fit 4 and L = 122, the factor is 61 / 122 = 0.5 and a centred line
    // starts 2 from the left.
    const double L = Length(slant, p.Text, height);
    p.WidthFactor = Fit(right - left - m.Fit, L);
    p.x = c.centr ? left + (right - left - L * p.WidthFactor) / 2 : left + m.Indent;
    p.y = y;
  };
  if (has1 && !has2 && !has3) {
    r.Count = 1;
    const double g = (bottom - top - c.h1) / 2;
    place(0, bottom - g - c.h1, c.h1);
  } else if (has1 && has2 && !has3) {
    r.Count = 2;
    // Equal gaps go above, between and below the lines: a cell 15 high with h2 = 3 has g = 3, and
    // the lines stand 9 and 3 above Top.
    const double g = (bottom - top - 2 * c.h2) / 3;
    const double y1 = bottom - g - c.h2;
    place(0, y1, c.h2);
    place(1, y1 - (g + c.h2), c.h2);
  } else if (has1 && has2 && has3 && !c.lin) {
    r.Count = 3;
    const double g = (bottom - top - 3 * c.h3) / 4;
    const double y1 = bottom - g - c.h3;
    for (int32_t i = 0; i < 3; ++i)
      place(i, y1 - i * (g + c.h3), c.h3);
  } else if (has1 && has2 && has3) {
    r.Count = 3;
    r.Fraction = true;
    const double L1 = Length(slant, c.s[0], c.h3), L2 = Length(slant, c.s[1], c.h3), L3 = Length(slant, c.s[2], c.h3);
    const double M = std::max(L2, L3);
    const double k = Fit(right - left - m.FractionFit, L1 + M);
    const double x1 = left + m.Indent;
    const double g = (bottom - top - 2 * c.h3) / 3;
    const double a = x1 + L1 * k + m.Indent;
    const double x2 = c.centr ? a + (right - a - L2 * k) / 2 : a;
    const double x3 = c.centr ? a + (right - a - L3 * k) / 2 : a;
    const double y2 = bottom - g - c.h3, y3 = y2 - (g + c.h3);
    r.Lines[0] = {c.s[0], x1, top + (bottom - top - c.h3) / 2, c.h3, k};
    r.Lines[1] = {c.s[1], x2, y2, c.h3, k};
    r.Lines[2] = {c.s[2], x3, y3, c.h3, k};
    // The longer line starts furthest left when centred, and both start at a otherwise, so a bar
    // of length M * k from here covers both.
    r.BarX1 = std::min(x2, x3);
    r.BarX2 = r.BarX1 + M * k;
    r.BarY = y3 + c.h3 + g / 2;
  }
  return r;
}

void DrawShtampCellText(const tGrafa& cell, const TListStamp& list, double W, double H) {
  const int16_t slant = SetShtampSlant();
  const TShtampCellLayout layout = LayoutShtampCell(cell, slant, TShtampCellMargins{});
  if (layout.Count == 0) return;
  const double ox = W - BlockRightMargin, oy = 5;
  for (int32_t i = 0; i < layout.Count; ++i) {
    const TShtampLinePlace& p = layout.Lines[static_cast<size_t>(i)];
    Text(slant, p.Height, p.WidthFactor, 0, {ox + p.x, oy + p.y}, p.Text);
  }
  if (layout.Fraction) Line(1, ox, oy, {layout.BarX1, layout.BarY, layout.BarX2, layout.BarY});
  // For entry cells fics_txt serves as the name to match and is not drawn. An empty cell has
  // already returned, so it leaves no repeat.
  if (!IsDrawingShtamp(list.NomerStamp) || cell.fics_txt != DesignationCellName) return;
  if (layout.Count == 1) {
    DrawDesignationRepeat(88, H - 8, DesignationBoxLength, cell.h1, cell.s[0]);
  } else {
    // Two lines, or the first two of three.
    DrawDesignationRepeat(88, H - 12.6, DesignationBoxLength, cell.h2, cell.s[0]);
    DrawDesignationRepeat(88, H - 6.3, DesignationBoxLength, cell.h2, cell.s[1]);
  }
}

void DrawDesignationRepeat(double x, double y, double boxLength, double height, const std::string& text) {
  const int16_t slant = SetShtampSlant();
  const std::string s = text.empty() ? std::string(" ") : text;
  // The text runs leftward from x, so the 65 usable from 88 end at 23, inside the box's 20 to 90.
  // A text of length 45 starts at 88 - 10 = 78 and ends at 33, while one of 130 keeps x = 88 with
  // k = 0.5.
  const double usable = boxLength - 5;
  const double L = Length(slant, s, height);
  double k = 1;
  if (L >= usable)
    k = usable / L;
  else
    x -= (usable - L) / 2;
  Text(slant, height, k, Pi, {x, y}, s);
}

} // namespace orv
