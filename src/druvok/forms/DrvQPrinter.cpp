/*
 * Runs print jobs on a QPrinter, either a real printer or PDF output alone when there is no
 * printer or a PDF file was given. A job goes from BeginDoc through PaintBox and NewPage to EndDoc
 * or Abort, with one painter and one paint box over it. The box gathers line segments, so it has
 * to be flushed or destroyed while the painter is still active. Page sizes are read from the
 * printer's current layout on each call, so they follow the orientation and the dialogs.
 */
#include "druvok/forms/DrvQPrinter.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

#include <cmath>

#include "druvok/DrvTexts.h"

namespace orv::druvok {

TDrvQPrinter::TDrvQPrinter() {
  const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
  if (all.isEmpty()) {
    // Qt writes PDF without any printer: the user prints into a file.
    SetUpPdf(std::string());
    FAskFile = true;
    return;
  }
  QPrinterInfo def = QPrinterInfo::defaultPrinter();
  // The system may have no default printer; the first of the list, which is not empty here, stands
  // in.
  if (def.isNull()) def = all.front();
  FPrinter.setPrinterName(def.printerName());
  FIndex = 0;
  // Index 0 stays when no name matches.
  for (qsizetype i = 0; i < all.size(); ++i)
    if (all[i].printerName() == def.printerName()) FIndex = static_cast<int32_t>(i);
  FPrinter.setFullPage(false);
}

TDrvQPrinter::TDrvQPrinter(const std::string& pdfFile) {
  SetUpPdf(pdfFile);
}

void TDrvQPrinter::SetUpPdf(const std::string& file) {
  OutputFile = file;
  FIndex = 0;
  FPdfOnly = true;
  FPrinter.setOutputFormat(QPrinter::PdfFormat);
  FPrinter.setOutputFileName(QString::fromStdString(file));
  FPrinter.setPageSize(QPageSize(QPageSize::A4));
  // On upright A4, 210 by 297 mm, this leaves 200 by 287 mm to print on.
  FPrinter.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

// With PDF output alone the printer gets the name at once; otherwise it is kept until
// SetPrintToFile or the print dialog uses it.
void TDrvQPrinter::SetOutputFile(const std::string& file) {
  OutputFile = file;
  if (FPdfOnly) FPrinter.setOutputFileName(QString::fromStdString(file));
}

std::string TDrvQPrinter::JobFile() const {
  return FPdfOnly ? FPrinter.outputFileName().toStdString() : OutputFile;
}

TDrvQPrinter::~TDrvQPrinter() {
  // A job still open is dropped, its unfinished PDF file with it.
  if (FPainter.isActive()) Abort();
}

std::string TDrvQPrinter::Name() const {
  return FPdfOnly ? "PDF" : FPrinter.printerName().toStdString();
}

bool TDrvQPrinter::Landscape() const {
  return FPrinter.pageLayout().orientation() == QPageLayout::Landscape;
}

void TDrvQPrinter::SetLandscape(bool landscape) {
  FPrinter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int32_t TDrvQPrinter::PrintableWidthMM() const {
  // Cut down to whole millimetres, so that no more is reported than there is. The small addition
  // keeps a width of 199.9999999, which is 200 but for rounding, from becoming 199.
  return static_cast<int32_t>(std::trunc(FPrinter.pageLayout().paintRect(QPageLayout::Millimeter).width() + 1e-6));
}

int32_t TDrvQPrinter::PrintableHeightMM() const {
  return static_cast<int32_t>(std::trunc(FPrinter.pageLayout().paintRect(QPageLayout::Millimeter).height() + 1e-6));
}

int32_t TDrvQPrinter::PrintableWidthPx() const {
  return FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()).width();
}

int32_t TDrvQPrinter::PrintableHeightPx() const {
  return FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()).height();
}

int32_t TDrvQPrinter::OffsetXPx() const {
  // The distance from the sheet's edge to the printable area: a margin of 5 mm at 300 dots per
  // inch is about 59 pixels.
  return FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()).left();
}

int32_t TDrvQPrinter::OffsetYPx() const {
  return FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()).top();
}

int32_t TDrvQPrinter::PhysicalWidthPx() const {
  return FPrinter.pageLayout().fullRectPixels(FPrinter.resolution()).width();
}

int32_t TDrvQPrinter::PhysicalHeightPx() const {
  return FPrinter.pageLayout().fullRectPixels(FPrinter.resolution()).height();
}

void TDrvQPrinter::SetPrintToFile(bool toFile) {
  // A repeated call must not get further, or the saved format and name would be overwritten by
  // those of the PDF output.
  if (FPdfOnly || toFile == FToFile) return;
  if (toFile) {
    FSavedFormat = FPrinter.outputFormat();
    FSavedFile = FPrinter.outputFileName();
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(QString::fromStdString(OutputFile));
  } else {
    // The name goes back before the format, because QPrinter can change its format when it is
    // given a file name; the format set last holds.
    FPrinter.setOutputFileName(FSavedFile);
    FPrinter.setOutputFormat(FSavedFormat);
  }
  FToFile = toFile;
}

void TDrvQPrinter::SetDocName(const std::string& name) {
  FPrinter.setDocName(QString::fromStdString(name));
}

bool TDrvQPrinter::BeginDoc() {
  // The painter cannot begin when, for instance, the output file cannot be opened; no box is made
  // then.
  if (!FPainter.begin(&FPrinter)) return false;
  FBox = std::make_unique<TDrvPainterBox>(FPainter, PrintableWidthPx(), PrintableHeightPx());
  return true;
}

bool TDrvQPrinter::NewPage() {
  // Segments still gathered belong to the page that ends and would otherwise be stroked on the
  // next one.
  if (FBox) FBox->Flush();
  return FPrinter.newPage();
}

bool TDrvQPrinter::EndDoc() {
  // Destroying the box strokes the last gathered segments, which needs a painter that has not
  // ended yet.
  FBox.reset();
  return FPainter.end();
}

void TDrvQPrinter::Abort() {
  FBox.reset();
  // The printer is told to abort before the painter ends, as ending the painter would otherwise
  // complete the job.
  FPrinter.abort();
  if (FPainter.isActive()) FPainter.end();
  // A half written file does not stay.
  if (FPrinter.outputFormat() == QPrinter::PdfFormat && !FPrinter.outputFileName().isEmpty())
    QFile::remove(FPrinter.outputFileName());
}

IDrvPaintBox& TDrvQPrinter::PaintBox() {
  if (!FBox) FBox = std::make_unique<TDrvPainterBox>(FPainter, PrintableWidthPx(), PrintableHeightPx());
  return *FBox;
}

bool TDrvQPrinter::ShowPrintDialog(QWidget* parent, int32_t& copies, bool& collate, bool& toFile) {
  FPrinter.setCopyCount(copies);
  FPrinter.setCollateCopies(true);
  if (toFile) {
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setOutputFileName(QString::fromStdString(OutputFile));
  }
  // The dialog works on FPrinter itself, so the choices are read back from the printer. After a
  // cancel the caller's values stay as they were.
  QPrintDialog d(&FPrinter, parent);
  d.setWindowTitle(QString::fromUtf8("Параметры принтера"));
  d.setOption(QAbstractPrintDialog::PrintToFile, true);
  // A set-up dialog: its OK button takes the settings, printing is
  // "Печать"'s.
  if (auto* box = d.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QString::fromStdString(GetCommandText(1)));
  const bool ok = d.exec() == QDialog::Accepted;
  if (ok) {
    copies = FPrinter.copyCount();
    collate = FPrinter.collateCopies();
    toFile = FPrinter.outputFormat() == QPrinter::PdfFormat;
    if (toFile) OutputFile = FPrinter.outputFileName().toStdString();
  }
  if (FPdfOnly) {
    // The dialog may have turned the PDF printer to another output.
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    if (ok) OutputFile = FPrinter.outputFileName().toStdString();
  } else {
    // The real printer returns to its native output even when a file was chosen: the choice lives
    // on in toFile and OutputFile, and SetPrintToFile makes the switch. The name is cleared before
    // the format is set, as there.
    FPrinter.setOutputFileName(QString());
    FPrinter.setOutputFormat(QPrinter::NativeFormat);
  }
  return ok;
}

void TDrvQPrinter::SetMargins(const TDrvMargins& m) {
  (void)m; // the margins are the layout's; the page keeps the printer's own
}

void TDrvQPrinter::ShowPageDialog(QWidget* parent, TDrvMargins& m) {
  // The dialog shows the user's margins; the printer's page keeps its own
  // printable area, the margins are taken off the sheets.
  const QPageLayout before = FPrinter.pageLayout();
  // Margins are in hundredths of a millimetre: 500 is shown as 5 mm and read back as 500.
  // QMarginsF takes left, top, right, bottom, whereas TDrvMargins is filled below as top, left,
  // bottom, right.
  FPrinter.setPageMargins(QMarginsF(m.Left / 100.0, m.Top / 100.0, m.Right / 100.0, m.Bottom / 100.0),
                          QPageLayout::Millimeter);
  QPageSetupDialog d(&FPrinter, parent);
  if (d.exec() == QDialog::Accepted) {
    const QMarginsF mm = FPrinter.pageLayout().margins(QPageLayout::Millimeter);
    m = {static_cast<int32_t>(std::lround(mm.top() * 100)), static_cast<int32_t>(std::lround(mm.left() * 100)),
         static_cast<int32_t>(std::lround(mm.bottom() * 100)), static_cast<int32_t>(std::lround(mm.right() * 100))};
  }
  // Built on the layout the dialog left, so that a newly chosen paper size or orientation is kept.
  QPageLayout after = FPrinter.pageLayout();
  after.setMargins(before.margins());
  FPrinter.setPageLayout(after);
}

} // namespace orv::druvok
