/*
 * Takes the sheet size from the printer and prints the layout sheet by sheet. SetUpPrinter stores
 * the full printable size and lets ApplyPageSetup take off the margins; PrintSheets relies on the
 * offsets stored there. While printing, the kernel state of Drv() is switched to the printer's
 * resolution, target and line widths, and the screen's values are put back on success, failure and
 * stop alike. The flag PrintRunning carries a stop from within the run to the loops.
 */
#include "druvok/DrvPrint.h"

#include <algorithm>
#include <cmath>

#include "druvok/DrvLayout.h"

namespace orv::druvok {

namespace {

int16_t WidthPx(double mm, double pixPerMM) {
  const double v = std::nearbyint(mm * pixPerMM);
  // Written as a negation so that NaN also gives 1. At 600 dpi, 0.5 mm is 11.8 pixels and gives
  // 12, while 0.01 mm would round to 0 and vanish.
  if (!(v >= 1)) return 1;
  return static_cast<int16_t>(std::min(v, 32767.0));
}

// 100 pixels at 600 dpi are 4.23 mm and give 4. A resolution of zero or less gives 0 instead of a
// division by zero.
int32_t RoundMM(double pixels, int32_t dpi) {
  if (dpi <= 0) return 0;
  return static_cast<int32_t>(std::lround(pixels / dpi * 25.4));
}

} // namespace

// Writes just the fields of the chosen mode; the widths of the other mode keep their old values.
void SetPixelLineWidths(const TDrvLineWidthsMM& widths, double pixPerMM) {
  TDrvState& g = Drv();
  g.OneWidth = widths.OneWidth ? 1 : 0;
  if (widths.OneWidth) {
    g.TolstOne = WidthPx(widths.One, pixPerMM);
  } else {
    g.TolstThick = WidthPx(widths.Thick, pixPerMM);
    g.TolstThin = WidthPx(widths.Thin, pixPerMM);
  }
}

void SetUpPrinter(IDrvPrinter* printer, TDrvPrinterState& state, TDrvLayout& layout) {
  if (!printer) {
    state.PrinterNom = PrinterNone;
    layout.ShirL = 210;
    layout.VysL = 297;
    return;
  }
  state.PrinterNom = printer->Index();
  // The orientation is set before the sizes are asked for, as they depend on it.
  printer->SetLandscape(state.Album);
  const int32_t w = printer->PrintableWidthMM(), h = printer->PrintableHeightMM();
  if (state.PrinterNom < 0 || w <= 0 || h <= 0) {
    state.PrinterNom = PrinterFailed;
    layout.ShirL = 210;
    layout.VysL = 297;
    return;
  }
  // The full size goes in first because ApplyPageSetup falls back on it when the margins exceed
  // the sheet.
  layout.ShirL = w;
  layout.VysL = h;
  ApplyPageSetup(*printer, state, layout, true);
}

// The unprintable edges are refreshed even when the result is false, which means that size,
// orientation and printer are unchanged. With initial set, the grid and the drawing are left
// alone.
bool ApplyPageSetup(IDrvPrinter& printer, TDrvPrinterState& state, TDrvLayout& layout, bool initial) {
  state.UnprintTop = RoundMM(printer.OffsetYPx(), printer.DpiY());
  state.UnprintLeft = RoundMM(printer.OffsetXPx(), printer.DpiX());
  // What remains of the paper after the printable part and the leading offset: 7016 - 6816 - 100
  // leaves 100 pixels, 4 mm at 600 dpi.
  state.UnprintBottom =
      RoundMM(printer.PhysicalHeightPx() - printer.PrintableHeightPx() - printer.OffsetYPx(), printer.DpiY());
  state.UnprintRight =
      RoundMM(printer.PhysicalWidthPx() - printer.PrintableWidthPx() - printer.OffsetXPx(), printer.DpiX());
  const bool landscape = printer.Landscape();
  const TDrvMargins& m = state.Margins;
  // Margins are hundredths of a millimetre: 500 and 550 make 10.5, cut to 10, so 200 mm become
  // 190.
  double w = printer.PrintableWidthMM() - std::trunc((m.Left + m.Right) / 100.0);
  double h = printer.PrintableHeightMM() - std::trunc((m.Top + m.Bottom) / 100.0);
  if (w < 0) w = layout.ShirL;
  if (h < 0) h = layout.VysL;
  if (w == layout.ShirL && h == layout.VysL && landscape == state.Album && printer.Index() == state.PrinterNom) {
    state.PrinterNom = printer.Index();
    return false;
  }
  layout.ShirL = w;
  layout.VysL = h;
  state.Album = landscape;
  if (!initial) {
    int32_t cols = 1, rows = 1;
    layout.FitSheetCount(cols, rows);
    layout.KolX = cols;
    layout.KolY = rows;
    layout.RecalcLayout(false);
    layout.RedrawLayout(false);
  }
  state.PrinterNom = printer.Index();
  return true;
}

// Returns before touching the kernel state when there is nothing to print. Later exits all pass
// through the restoring block at the end.
TDrvPrintResult PrintSheets(IDrvPrinter& printer, TDrvPrinterState& state, TDrvLayout& layout,
                            const TDrvLineWidthsMM& widths, const std::function<bool()>& keepRunning) {
  if (layout.ImageCount() == 0) return TDrvPrintResult::NoImages;
  // The sheets, their emptiness and numbers as they are now (a group of
  // additions may have left the list behind the grid).
  layout.BuildSheets(true);
  bool any = false;
  for (size_t i = 0; i < layout.MasLst.size(); ++i)
    any = any || layout.SheetPrinted(static_cast<int32_t>(i));
  if (!any) return TDrvPrintResult::NothingToPrint;

  TDrvState& g = Drv();
  state.PrintRunning = true;
  // The screen state.
  const int16_t thick = g.TolstThick, thin = g.TolstThin, one = g.TolstOne;
  const uint8_t oneWidth = g.OneWidth;
  const int32_t oknoH1 = g.OknoH1;
  const Pnt oknoMin = g.OknoMin, oknoMax = g.OknoMax;
  const double pixX = g.PixMMX, pixY = g.PixMMY, zoom = g.KFokno, xokno = g.Xokno, yokno = g.Yokno;
  IDrvPaintBox* box = g.PaintBoxTek;
  IDrvCanvas* canvas = g.CanvasTek;
  const bool toFileBefore = printer.PrintToFile();

  g.PixMMX = printer.DpiX() / 25.4;
  g.PixMMY = printer.DpiY() / 25.4;
  // The printer already starts behind its unprintable edge, so only the rest of the margin is
  // shifted: 10 mm less 4 mm at 600 dpi is 141 pixels. A margin smaller than the edge gives 0.
  g.SdvigX = std::max(0, static_cast<int32_t>(std::trunc((state.Margins.Left / 100.0 - state.UnprintLeft) * g.PixMMX)));
  g.SdvigY = std::max(0, static_cast<int32_t>(std::trunc((state.Margins.Top / 100.0 - state.UnprintTop) * g.PixMMY)));
  g.OknoH1 = printer.PrintableHeightPx() - 1;
  if (state.VFile) printer.SetPrintToFile(true);
  printer.SetDocName("Орвел");

  TDrvPrintResult result = TDrvPrintResult::Printed;
  if (!printer.BeginDoc()) {
    result = TDrvPrintResult::Failed;
  } else {
    IDrvPaintBox& pbox = printer.PaintBox();
    g.PaintBoxTek = &pbox;
    g.CanvasTek = &pbox.Canvas();
    SetPixelLineWidths(widths, g.PixMMX);
    layout.Printing = true;
    // Ratio of printer to screen resolution, 6.25 for 600 against 96 dpi; a screen value of zero
    // gives 1.
    g.DevFactorX = pixX > 0 ? g.PixMMX / pixX : 1;
    g.DevFactorY = pixY > 0 ? g.PixMMY / pixY : 1;
    const auto lineWidths = layout.SetLineWidths;
    // Any reset of the widths during the run must yield printer widths. The lambda holds a
    // reference to the widths argument, so the former function has to be back before this call
    // returns.
    layout.SetLineWidths = [&widths] { SetPixelLineWidths(widths, Drv().PixMMX); };
    bool first = true;
    const TSheetNumbering& n = g.SheetNumbering;
    for (int32_t row = 1; row <= layout.KolY && state.PrintRunning; ++row)
      for (int32_t col = 1; col <= layout.KolX && state.PrintRunning; ++col) {
        // Asked before every sheet, empty ones included. The break leaves only the inner loop; the
        // cleared flag ends the outer one.
        if (keepRunning && !keepRunning()) {
          state.PrintRunning = false;
          break;
        }
        // Sheets are stored row by row: with three columns, row 2, column 1 is index 3.
        const int32_t index = (row - 1) * layout.KolX + col - 1;
        if (!layout.SheetPrinted(index)) continue;
        // A page is fed only between printed sheets, so skipped sheets leave no blank page and the
        // first uses the page the document opens with.
        if (!first && !printer.NewPage()) {
          state.PrintRunning = false;
          result = TDrvPrintResult::Failed;
          break;
        }
        first = false;
        const TLst& l = layout.MasLst[static_cast<size_t>(index)];
        g.OknoMin = {l.X1, l.Y1};
        g.OknoMax = {l.X2, l.Y2};
        g.Xokno = l.X1;
        g.Yokno = l.Y1;
        g.KFokno = 1;
        // Every image is passed to each printed sheet, so one that crosses a sheet border is drawn
        // on both.
        for (size_t i = 0; i < layout.MasIzo.size(); ++i)
          layout.DrawImage(false, static_cast<int32_t>(i), true);
        if (n.On && layout.MasLst.size() > 1 && !l.NomText.empty()) {
          IDrvCanvas& c = pbox.Canvas();
          const int32_t w = c.TextWidth(l.NomText, n.FontName, n.FontSize);
          const Pnt p = layout.NumberPosition(l, g.PixMMX, g.PixMMY, w);
          const TPixel px = ModelToScreen(p.xp, p.yp);
          c.TextOut(px.x, px.y, l.NomText, n.FontName, n.FontSize);
        }
      }
    layout.SetLineWidths = lineWidths;
    layout.Printing = false;
    if (state.PrintRunning) {
      if (!printer.EndDoc()) result = TDrvPrintResult::Failed;
    } else {
      // A stopped run leaves no half job queued and no half file.
      printer.Abort();
      // A failed page feed also ends up here and must keep its Failed result.
      if (result == TDrvPrintResult::Printed) result = TDrvPrintResult::Stopped;
    }
  }
  printer.SetPrintToFile(toFileBefore);
  g.DevFactorX = g.DevFactorY = 1;
  g.PaintBoxTek = box;
  g.CanvasTek = canvas;
  g.KFokno = zoom;
  g.OknoH1 = oknoH1;
  g.OknoMin = oknoMin;
  g.OknoMax = oknoMax;
  g.PixMMX = pixX;
  g.PixMMY = pixY;
  g.TolstThick = thick;
  g.TolstThin = thin;
  g.TolstOne = one;
  g.OneWidth = oneWidth;
  // The margin shifts serve the printer alone and return to zero for the screen.
  g.SdvigX = g.SdvigY = 0;
  g.Xokno = g.Yokno = 0;
  (void)xokno;
  (void)yokno;
  state.PrintRunning = false;
  return result;
}

} // namespace orv::druvok
