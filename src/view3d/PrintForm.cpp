/*
 * Converts the margins from millimetres to pixels, reserves a caption band at the bottom, centres
 * the picture in the rest and writes the caption lines under it. The order matters: the caption is
 * measured first because its height decides how much room the picture gets, and the lines are
 * placed last because they start from the picture's bottom edge.
 */
#include "view3d/PrintForm.h"

#include <algorithm>
#include <cmath>

namespace orv {

TPrintSettings& TPrintSettings::Global() {
  static TPrintSettings settings;
  return settings;
}

namespace {
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t Round(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}
} // namespace

TPageLayout DrawPage(IPageCanvas& canvas, const TPageContent& content, int32_t pageWidth, double scale,
                     int32_t pageHeight) {
  TPageLayout layout;
  TPageRect& r = layout.Margins;
  r.Left = Round(scale * content.Margin.Left);
  r.Top = Round(scale * content.Margin.Top);
  r.Right = pageWidth - Round(scale * content.Margin.Right);
  r.Bottom = pageHeight - Round(scale * content.Margin.Bottom);
  if (r.Right < r.Left || r.Bottom < r.Top || content.PictureWidth <= 0 || content.PictureHeight <= 0) return layout;
  layout.Empty = false;

  int32_t b = r.Bottom, h = 0;
  const bool caption = content.CaptionOn && !content.Lines.empty();
  if (caption) {
    const int32_t fontHeight =
        content.FontChanged ? Round(std::fabs(scale * content.FontSize)) + 1 : Round(scale * 7) + 1;
    canvas.SetFontHeight(fontHeight);
    const int32_t t = r.Bottom - fontHeight;
    canvas.SetFontHeight(fontHeight - 1);
    b = t;
    for (const std::string& line : content.Lines)
      b -= canvas.TextHeight(line + " ");
    // Limits the caption to half the space above t: with Top 100 and t 900, b is at least 500.
    if (b < (t + r.Top) / 2) b = (t + r.Top) / 2;
    h = t - b;
    layout.CaptionTop = t;
  }
  layout.TextHeight = h;

  // The smaller ratio keeps the proportions: a 400 x 200 picture in an 800 x 300 space gets min(2,
  // 1.5) = 1.5 and becomes 600 x 300.
  const double k = std::min(double(r.Right - r.Left) / content.PictureWidth, double(b - r.Top) / content.PictureHeight);
  const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + b) / 2;
  const int32_t hw = Round(content.PictureWidth * k * 0.5), hh = Round(content.PictureHeight * k * 0.5);
  layout.Picture = {cx - hw, cy - hh, cx + hw, cy + hh};
  canvas.DrawPicture(layout.Picture);

  if (caption && h >= 1) {
    int32_t y = std::max(layout.Picture.Bottom + canvas.FontHeight() / 2, (layout.Picture.Bottom + r.Bottom - h) / 2);
    for (const std::string& line : content.Lines) {
      const int32_t lw = canvas.TextWidth(line);
      const int32_t x = content.Align == caLeft    ? r.Left
                        : content.Align == caRight ? r.Right - lw
                                                   : (r.Left + r.Right - lw) / 2;
      canvas.TextOut(x, y, line);
      layout.LinePositions.emplace_back(x, y);
      y += canvas.TextHeight(line + " ");
    }
  }
  return layout;
}

} // namespace orv
