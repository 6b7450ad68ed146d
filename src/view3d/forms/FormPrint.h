// The picture print dialog "Печать": printer, orientation, the four page
// margins in millimetres around a page preview, an optional caption with
// its font and alignment; prints one page laid out by DrawPage. Margins and
// font come from and go back to the process-wide TPrintSettings, also when
// the dialog is cancelled.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "view3d/PrintForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace orv {

class TFormPrint : public QDialog {
public:
  // Prints the picture through the dialog (modal). With no printers raises
  // EPrinter "There are no available printers" and shows nothing.
  static void Print(const QImage& bitmap, QWidget* parent = nullptr);

  // Test seam: with on set, the printer list is the names given and every
  // print goes as PDF into pdfFile; off returns to the system's printers.
  static void SetTestPrinters(bool on, std::vector<std::string> names = {}, std::string pdfFile = {});
  // The dialog being shown by Print (nil outside it).
  static TFormPrint* Current();

  TFormPrint(const QImage& bitmap, QWidget* parent = nullptr);
  ~TFormPrint() override;

  // Global settings into the dialog, and back.
  void ApplySettings();
  void GetSettings();
  // The page as the dialog holds it now.
  TPageContent Content() const;
  // Draws the page on the painter's device of pageW × pageH pixels.
  TPageLayout DrawPageOn(class QPainter& painter, int32_t pageW, double scale, int32_t pageH) const;
  // Prints one page and closes with OK.
  void btnPrintClick();
  // A font confirmed in the font dialog.
  void SetCaptionFont(const QFont& font);

  QComboBox* cbPrinters = nullptr;
  QToolButton* btnPortrait = nullptr;
  QToolButton* btnLandscape = nullptr;
  QPushButton* btnProperties = nullptr;
  QCheckBox* CheckBoxText = nullptr;
  QSpinBox* semLeft = nullptr;
  QSpinBox* semRight = nullptr;
  QSpinBox* semTop = nullptr;
  QSpinBox* semBottom = nullptr;
  QPlainTextEdit* MemoText = nullptr;
  QTimer* TimerUpdate = nullptr;
  QToolButton* LeftAlign = nullptr;
  QToolButton* CenterAlign = nullptr;
  QToolButton* RightAlign = nullptr;
  QPushButton* btnFont = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnCancel = nullptr;
  QWidget* PaintBox = nullptr;
  QPrinter* Printer() const { return FPrinter.get(); }
  bool FontChanged() const { return FFontChange; }
  // Preview repaints so far.
  int32_t PreviewPaints() const { return FPreviewPaints; }
  void PaintPreview(class QPainter& painter);

protected:
  // Entering the caption text checks "Подпись".
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SelectPrinter(int index);
  void UpdateMemoColor();
  void StartUpdate();

  QImage FBitmap;
  bool FFontChange = false;
  QFont FFont;
  std::unique_ptr<QPrinter> FPrinter;
  int32_t FPreviewPaints = 0;
};

} // namespace orv
