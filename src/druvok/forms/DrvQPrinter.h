// The print program's printer over QPrinter: the system's default printer
// (or a PDF file when there is none and a file is asked for), its page
// layout in millimetres and pixels, the job and its painter, and the
// printer and page dialogs.
#pragma once

#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>

#include "druvok/DrvPrint.h"
#include "druvok/forms/DrvPainterCanvas.h"

class QWidget;

namespace orv::druvok {

class TDrvQPrinter : public IDrvPrinter {
public:
  // The system's default printer. Without any printer queue, a printer
  // that writes PDF files on A4 paper (index 0) and asks for the file's
  // name before each job (AsksFileName).
  TDrvQPrinter();
  // A printer that writes PDF files only, into the file given (index 0).
  explicit TDrvQPrinter(const std::string& pdfFile);
  ~TDrvQPrinter() override;

  int32_t Index() const override { return FIndex; }
  std::string Name() const override;
  bool Landscape() const override;
  void SetLandscape(bool landscape) override;
  int32_t PrintableWidthMM() const override;
  int32_t PrintableHeightMM() const override;
  int32_t DpiX() const override { return FPrinter.resolution(); }
  int32_t DpiY() const override { return FPrinter.resolution(); }
  int32_t PrintableWidthPx() const override;
  int32_t PrintableHeightPx() const override;
  int32_t OffsetXPx() const override;
  int32_t OffsetYPx() const override;
  int32_t PhysicalWidthPx() const override;
  int32_t PhysicalHeightPx() const override;
  void SetPrintToFile(bool toFile) override;
  bool PrintToFile() const override { return FToFile; }
  void SetDocName(const std::string& name) override;
  bool BeginDoc() override;
  bool NewPage() override;
  bool EndDoc() override;
  void Abort() override;
  IDrvPaintBox& PaintBox() override;

  // The PDF file of print-to-file jobs.
  std::string OutputFile;
  QPrinter& Printer() { return FPrinter; }
  // Writes PDF files only (no printer queue, or a PDF printer of its own).
  bool FileOnly() const { return FPdfOnly; }
  // The file's name is to be asked before each job (no printer queue).
  bool AsksFileName() const { return FAskFile; }
  // The file the next job writes: a PDF printer's output file, or
  // OutputFile when printing to a file.
  std::string JobFile() const;
  // The output file of a PDF printer.
  void SetOutputFile(const std::string& file);

  // "Параметры принтера": a set-up dialog of copies, collate and print to
  // file, whose OK button takes them and prints nothing; true on OK.
  bool ShowPrintDialog(QWidget* parent, int32_t& copies, bool& collate, bool& toFile);
  // The page dialog with the margins in hundredths of a millimetre.
  void ShowPageDialog(QWidget* parent, TDrvMargins& margins);
  void SetMargins(const TDrvMargins& margins);

private:
  QPrinter FPrinter{QPrinter::HighResolution};
  QPainter FPainter;
  std::unique_ptr<TDrvPainterBox> FBox;
  int32_t FIndex = -1;
  bool FToFile = false;
  bool FPdfOnly = false;
  bool FAskFile = false;
  void SetUpPdf(const std::string& file);
  QPrinter::OutputFormat FSavedFormat = QPrinter::NativeFormat;
  QString FSavedFile;
};

} // namespace orv::druvok
