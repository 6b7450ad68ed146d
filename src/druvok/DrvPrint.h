// The printer side of the print program: a printer abstraction, the sheet
// size from the printer's printable area less the page margins, the line
// widths in pixels of a canvas, and the print run of the layout's sheets,
// one sheet a page at 1:1.
#pragma once

#include <cstdint>
#include <string>

#include "druvok/DrvGlobals.h"

namespace orv::druvok {

class TDrvLayout;

// A printer as the print program uses it. Sizes in pixels are device
// pixels; the printable size in whole millimetres.
class IDrvPrinter {
public:
  virtual ~IDrvPrinter() = default;
  virtual int32_t Index() const = 0;
  virtual std::string Name() const = 0;
  virtual bool Landscape() const = 0;
  virtual void SetLandscape(bool landscape) = 0;
  // The printable area (HORZSIZE, VERTSIZE) in millimetres.
  virtual int32_t PrintableWidthMM() const = 0;
  virtual int32_t PrintableHeightMM() const = 0;
  virtual int32_t DpiX() const = 0;
  virtual int32_t DpiY() const = 0;
  // The printable area in pixels (HORZRES, VERTRES).
  virtual int32_t PrintableWidthPx() const = 0;
  virtual int32_t PrintableHeightPx() const = 0;
  virtual int32_t OffsetXPx() const = 0;
  virtual int32_t OffsetYPx() const = 0;
  virtual int32_t PhysicalWidthPx() const = 0;
  virtual int32_t PhysicalHeightPx() const = 0;
  // Printing to a file instead of the printer for the next job; the
  // printer's own output is put back afterwards by the caller.
  virtual void SetPrintToFile(bool toFile) = 0;
  virtual bool PrintToFile() const = 0;
  virtual void SetDocName(const std::string& name) = 0;
  virtual bool BeginDoc() = 0;
  virtual bool NewPage() = 0;
  virtual bool EndDoc() = 0;
  virtual void Abort() = 0;
  // The canvas of the running job.
  virtual IDrvPaintBox& PaintBox() = 0;
};

constexpr int16_t PrinterNone = -1, PrinterFailed = -2;

struct TDrvLineWidthsMM {
  double Thick = 0.3, Thin = 0.1, One = 0.1;
  bool OneWidth = false;
};

// The kernel's pixel widths (at least 1) for a canvas of pixels per
// millimetre in X.
void SetPixelLineWidths(const TDrvLineWidthsMM& widths, double pixPerMM);

// Page margins of the page dialog in hundredths of a millimetre.
struct TDrvMargins {
  int32_t Top = 0, Left = 0, Bottom = 0, Right = 0;
};

// The printer state of the window.
struct TDrvPrinterState {
  int32_t PrinterNom = PrinterNone;
  bool Album = false;
  bool PoKopiyam = true;
  bool VFile = false;
  int32_t Kopii = 1;
  TDrvMargins Margins;
  // Unprintable margins in whole millimetres.
  int32_t UnprintTop = 0, UnprintLeft = 0, UnprintBottom = 0, UnprintRight = 0;
  bool PrintRunning = false;
};

// Printer set-up at start: printer index, orientation and the sheet size
// (210 × 297 without a printer), then ApplyPageSetup (initial).
void SetUpPrinter(IDrvPrinter* printer, TDrvPrinterState& state, TDrvLayout& layout);
// Takes page size, margins, orientation and index from the printer; true
// when the sheet size changed (not initial: the grid is rebuilt).
bool ApplyPageSetup(IDrvPrinter& printer, TDrvPrinterState& state, TDrvLayout& layout, bool initial);

// The result of a print run.
enum class TDrvPrintResult { Printed, NothingToPrint, NoImages, Stopped, Failed };

// Prints the sheets of the layout; the screen state of the kernel is put
// back afterwards. keepRunning is asked between sheets: false stops the run
// and aborts the job (no half job or half file stays).
TDrvPrintResult PrintSheets(IDrvPrinter& printer, TDrvPrinterState& state, TDrvLayout& layout,
                            const TDrvLineWidthsMM& widths, const std::function<bool()>& keepRunning = {});

} // namespace orv::druvok
