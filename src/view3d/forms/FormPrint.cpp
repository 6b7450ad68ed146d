/*
 * Shows a modal print dialog for one picture and prints one page of it. The constructor builds the
 * widgets and selects the first printer; Print then loads the global settings, runs the dialog and
 * stores the settings back. Preview and printout both go through DrawPageOn, which hands the
 * current Content and a painter-backed canvas to DrawPage, so they differ in page pixels and
 * scale, not in layout code. Page orientation lives both in FPrinter and in the two orientation
 * buttons, and the handlers keep them in step. Changes to margins, caption text and alignment
 * reach the preview through a one-second timer, the others at once.
 */
#include "view3d/forms/FormPrint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Localization.h"

namespace orv {

namespace {

// Process-wide replacement for the system's printers. The constructor reads the names once to fill
// the list, so they have to be set before a dialog is created.
struct TTestPrinters {
  bool On = false;
  std::vector<std::string> Names;
  std::string PdfFile;
};

TTestPrinters& TestPrinters() {
  static TTestPrinters printers;
  return printers;
}

// Returns a reference to the pointer, so Print can assign through the call. The form lives on
// Print's stack, hence the pointer is valid only while exec runs.
TFormPrint*& CurrentForm() {
  static TFormPrint* form = nullptr;
  return form;
}

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// An empty result means that no dialog can be created: both Print and the constructor raise
// EPrinter on it.
std::vector<std::string> PrinterNames() {
  if (TestPrinters().On) return TestPrinters().Names;
  std::vector<std::string> names;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    names.push_back(info.printerName().toStdString());
  return names;
}

// A size of zero or less falls back to 7 points, as QFont accepts only positive point sizes.
QFont ToQFont(const TPrintFont& f) {
  QFont font(QString::fromStdString(f.Name));
  font.setPointSizeF(f.Size > 0 ? f.Size : 7);
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.StrikeOut);
  return font;
}

// QFont has no colour, so the caller supplies it. pointSizeF is -1 for a font sized in pixels; 7
// is stored then.
TPrintFont FromQFont(const QFont& font, uint32_t color) {
  TPrintFont f;
  f.Name = font.family().toStdString();
  f.Size = font.pointSizeF() > 0 ? font.pointSizeF() : 7;
  f.Bold = font.bold();
  f.Italic = font.italic();
  f.Underline = font.underline();
  f.StrikeOut = font.strikeOut();
  f.Color = color;
  return f;
}

// The page drawn with a painter.
class TPainterCanvas : public IPageCanvas {
public:
  // Copies the font, which SetFontHeight resizes, but keeps references to the painter and the
  // image; both must outlive the canvas.
  TPainterCanvas(QPainter& painter, const QFont& font, const QImage& image)
      : FPainter(painter), FFont(font), FImage(image) {}
  // The requested height is remembered as given, while the font gets at least 1 pixel: for 0,
  // FontHeight answers 0 and the font is 1 pixel high. Measuring and drawing use this same FFont,
  // so the height has to be set before either.
  void SetFontHeight(int32_t pixels) override {
    FHeight = pixels;
    FFont.setPixelSize(std::max(pixels, 1));
    FPainter.setFont(FFont);
  }
  int32_t FontHeight() const override { return FHeight; }
  // Measures against the painter's device, so that the metrics fit the surface drawn on, be it the
  // preview image or the printer.
  int32_t TextHeight(const std::string& text) override {
    return QFontMetrics(FFont, FPainter.device()).boundingRect(QString::fromStdString(text)).height();
  }
  int32_t TextWidth(const std::string& text) override {
    return QFontMetrics(FFont, FPainter.device()).horizontalAdvance(QString::fromStdString(text));
  }
  // The y given is the top of the text, whereas drawText expects the baseline; the ascent bridges
  // the two. With y = 100 and an ascent of 12 the baseline is at 112.
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    FPainter.setPen(Qt::black);
    FPainter.drawText(x, y + QFontMetrics(FFont, FPainter.device()).ascent(), QString::fromStdString(text));
  }
  void DrawPicture(const TPageRect& d) override {
    FPainter.drawImage(QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top), FImage);
  }

private:
  QPainter& FPainter;
  QFont FFont;
  const QImage& FImage;
  int32_t FHeight = 0;
};

// Has no state of its own: each paint event goes to the form, which reads the current widget
// values. The form owns the box through its layout, so the back pointer does not dangle.
class TPreviewBox : public QWidget {
public:
  explicit TPreviewBox(TFormPrint* form) : FForm(form) { setMinimumSize(100, 100); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    FForm->PaintPreview(p);
  }

private:
  TFormPrint* FForm;
};

// The range also limits stored settings: a margin of 120 loaded by ApplySettings becomes 99, and
// GetSettings writes 99 back.
QSpinBox* MarginEdit() {
  auto* e = new QSpinBox;
  e->setRange(0, 99);
  e->setValue(10);
  return e;
}

} // namespace

void TFormPrint::SetTestPrinters(bool on, std::vector<std::string> names, std::string pdfFile) {
  TestPrinters() = {on, std::move(names), std::move(pdfFile)};
}

TFormPrint* TFormPrint::Current() {
  return CurrentForm();
}

// The printer check comes first, so nothing is built or stored without a printer. GetSettings runs
// whatever exec returns, which is why a cancelled dialog keeps its margins and font too.
void TFormPrint::Print(const QImage& bitmap, QWidget* parent) {
  if (PrinterNames().empty()) throw EPrinter("There are no available printers");
  TFormPrint form(bitmap, parent);
  form.ApplySettings();
  CurrentForm() = &form;
  form.exec();
  CurrentForm() = nullptr;
  form.GetSettings();
}

TFormPrint::TFormPrint(const QImage& bitmap, QWidget* parent)
    : QDialog(parent), FBitmap(bitmap), FFont(QStringLiteral("Arial")), FPrinter(std::make_unique<QPrinter>()) {
  // Checked again here because the constructor is public and can be called without Print.
  const std::vector<std::string> names = PrinterNames();
  if (names.empty()) throw EPrinter("There are no available printers");
  setWindowTitle(Tr("Печать"));
  setMinimumSize(640, 480);
  FFont.setPointSizeF(7);

  auto* gbSettings = new QGroupBox(Tr("Параметры"));
  gbSettings->setFixedWidth(300);
  auto* settings = new QVBoxLayout(gbSettings);
  settings->addWidget(new QLabel(Tr("Принтер")));
  cbPrinters = new QComboBox;
  for (const std::string& n : names)
    cbPrinters->addItem(QString::fromStdString(n));
  settings->addWidget(cbPrinters);
  settings->addWidget(new QLabel(Tr("Ориентация")));
  auto* orient = new QHBoxLayout;
  btnPortrait = new QToolButton;
  btnPortrait->setText(Tr("Книжная"));
  btnLandscape = new QToolButton;
  btnLandscape->setText(Tr("Альбомная"));
  // A QButtonGroup is exclusive by default: checking one button releases the other, so exactly one
  // orientation stays checked.
  auto* orientGroup = new QButtonGroup(this);
  for (QToolButton* b : {btnPortrait, btnLandscape}) {
    b->setCheckable(true);
    orientGroup->addButton(b);
    orient->addWidget(b);
  }
  btnPortrait->setChecked(true);
  btnProperties = new QPushButton(Tr("Свойства"));
  orient->addWidget(btnProperties);
  settings->addLayout(orient);
  CheckBoxText = new QCheckBox(Tr("Подпись"));
  settings->addWidget(CheckBoxText);
  MemoText = new QPlainTextEdit;
  settings->addWidget(MemoText);
  auto* align = new QHBoxLayout;
  LeftAlign = new QToolButton;
  LeftAlign->setText(QStringLiteral("⯇"));
  CenterAlign = new QToolButton;
  CenterAlign->setText(QStringLiteral("≡"));
  RightAlign = new QToolButton;
  RightAlign->setText(QStringLiteral("⯈"));
  auto* alignGroup = new QButtonGroup(this);
  for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign}) {
    b->setCheckable(true);
    alignGroup->addButton(b);
    align->addWidget(b);
  }
  CenterAlign->setChecked(true);
  btnFont = new QPushButton(Tr("Шрифт"));
  align->addWidget(btnFont);
  settings->addLayout(align);
  settings->addStretch();

  auto* gbPreview = new QGroupBox(Tr("Просмотр"));
  auto* grid = new QGridLayout(gbPreview);
  semLeft = MarginEdit();
  semRight = MarginEdit();
  semTop = MarginEdit();
  semBottom = MarginEdit();
  const auto withUnit = [](QSpinBox* e) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(e);
    l->addWidget(new QLabel(Tr("мм")));
    return w;
  };
  PaintBox = new TPreviewBox(this);
  grid->addWidget(withUnit(semTop), 0, 1, Qt::AlignHCenter);
  grid->addWidget(withUnit(semLeft), 1, 0, Qt::AlignVCenter);
  grid->addWidget(PaintBox, 1, 1);
  grid->addWidget(withUnit(semRight), 1, 2, Qt::AlignVCenter);
  grid->addWidget(withUnit(semBottom), 2, 1, Qt::AlignHCenter);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);

  btnPrint = new QPushButton(Tr("Печать"));
  btnCancel = new QPushButton(Tr("Отмена"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnPrint);
  bottom->addWidget(btnCancel);

  auto* top = new QHBoxLayout;
  top->addWidget(gbSettings);
  top->addWidget(gbPreview, 1);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(10, 10, 10, 10);
  main->addLayout(top, 1);
  main->addLayout(bottom);

  // Single shot with a restart on each change: typing ten letters quickly gives one repaint, a
  // second after the last letter.
  TimerUpdate = new QTimer(this);
  TimerUpdate->setSingleShot(true);
  TimerUpdate->setInterval(1000);
  connect(TimerUpdate, &QTimer::timeout, this, [this] { PaintBox->update(); });

  // Needs the printer list, the orientation buttons and PaintBox to exist. The index signal is
  // connected afterwards, because adding the first item already makes index 0 current and would
  // have called SelectPrinter on a half-built dialog.
  SelectPrinter(0);
  UpdateMemoColor();
  connect(cbPrinters, &QComboBox::currentIndexChanged, this, [this](int i) { SelectPrinter(i); });
  // Uses clicked, not toggled, so that setChecked from code, as after the page setup dialog, does
  // not write the orientation to the printer again.
  connect(btnPortrait, &QToolButton::clicked, this, [this] {
    FPrinter->setPageOrientation(QPageLayout::Portrait);
    PaintBox->update();
  });
  connect(btnLandscape, &QToolButton::clicked, this, [this] {
    FPrinter->setPageOrientation(QPageLayout::Landscape);
    PaintBox->update();
  });
  connect(btnProperties, &QPushButton::clicked, this, [this] {
    QPageSetupDialog dialog(FPrinter.get(), this);
    dialog.exec();
    // The page setup dialog changes FPrinter directly. The buttons must follow, since
    // btnPrintClick and SelectPrinter take the orientation from them.
    const bool landscape = FPrinter->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? btnLandscape : btnPortrait)->setChecked(true);
    PaintBox->update();
  });
  connect(CheckBoxText, &QCheckBox::toggled, this, [this] {
    UpdateMemoColor();
    PaintBox->update();
  });
  connect(MemoText, &QPlainTextEdit::textChanged, this, [this] { StartUpdate(); });
  for (QSpinBox* e : {semLeft, semRight, semTop, semBottom})
    connect(e, &QSpinBox::valueChanged, this, [this] { StartUpdate(); });
  // Switching alignment toggles two buttons, one off and one on; the timer folds both signals into
  // one repaint.
  for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign})
    connect(b, &QToolButton::toggled, this, [this] { StartUpdate(); });
  connect(btnFont, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, FFont, this);
    if (ok) SetCaptionFont(font);
  });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  MemoText->installEventFilter(this);
  setWindowState(Qt::WindowMaximized);
}

TFormPrint::~TFormPrint() = default;

// The orientation comes from the buttons and is applied after the printer is chosen, so a new
// printer takes over what the dialog shows. An index of -1, an empty selection, leaves the printer
// name as it is.
void TFormPrint::SelectPrinter(int index) {
  const QPageLayout::Orientation orientation =
      btnLandscape && btnLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (TestPrinters().On) {
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(QString::fromStdString(TestPrinters().PdfFile));
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
  } else if (index >= 0)
    FPrinter->setPrinterName(cbPrinters->itemText(index));
  // Full page puts the origin at the paper's corner, matching the fullRectPixels size used for
  // drawing; the margins come from Content instead.
  FPrinter->setFullPage(true);
  FPrinter->setPageOrientation(orientation);
  if (PaintBox) PaintBox->update();
}

// Without the caption the memo takes the button colour and looks inactive, yet it stays enabled,
// so that it can receive the focus that eventFilter waits for.
void TFormPrint::UpdateMemoColor() {
  QPalette p = MemoText->palette();
  p.setColor(QPalette::Base,
             CheckBoxText->isChecked() ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
  MemoText->setPalette(p);
}

void TFormPrint::StartUpdate() {
  TimerUpdate->start();
}

// The event is passed on, so the memo still gets its focus. When the box is already checked,
// setChecked emits no signal and nothing is repainted.
bool TFormPrint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoText && event->type() == QEvent::FocusIn) CheckBoxText->setChecked(true);
  return QDialog::eventFilter(watched, event);
}

// Besides replacing the font this sets FFontChange, which makes DrawPageOn use FFont instead of
// Arial and is reported in Content. Nothing here clears the flag again.
void TFormPrint::SetCaptionFont(const QFont& font) {
  FFont = font;
  FFontChange = true;
  PaintBox->update();
}

void TFormPrint::ApplySettings() {
  const TPrintSettings& s = TPrintSettings::Global();
  semLeft->setValue(s.Margin.Left);
  semTop->setValue(s.Margin.Top);
  semRight->setValue(s.Margin.Right);
  semBottom->setValue(s.Margin.Bottom);
  // Assigned directly, not through SetCaptionFont: a font loaded from the settings does not count
  // as changed.
  FFont = ToQFont(s.Font);
}

// The colour is read from the old settings and put back, because the dialog's QFont cannot hold
// it.
void TFormPrint::GetSettings() {
  TPrintSettings& s = TPrintSettings::Global();
  s.Margin = {semLeft->value(), semTop->value(), semRight->value(), semBottom->value()};
  s.Font = FromQFont(FFont, s.Font.Color);
}

TPageContent TFormPrint::Content() const {
  TPageContent c;
  c.PictureWidth = FBitmap.width();
  c.PictureHeight = FBitmap.height();
  c.Margin = {semLeft->value(), semTop->value(), semRight->value(), semBottom->value()};
  c.CaptionOn = CheckBoxText->isChecked();
  const QString text = MemoText->toPlainText();
  // Splitting an empty string would give one empty line, so the test keeps Lines empty without
  // text. "a\nb" gives two lines.
  if (!text.isEmpty())
    for (const QString& line : text.split('\n'))
      c.Lines.push_back(line.toStdString());
  c.Align = LeftAlign->isChecked() ? caLeft : RightAlign->isChecked() ? caRight : caCenter;
  c.FontChanged = FFontChange;
  c.FontSize = FFont.pointSizeF() > 0 ? FFont.pointSizeF() : 7;
  return c;
}

// The scale is in device pixels per millimetre and has to match pageW and pageH, which are pixels
// of the same device.
TPageLayout TFormPrint::DrawPageOn(QPainter& painter, int32_t pageW, double scale, int32_t pageH) const {
  TPainterCanvas canvas(painter, FFontChange ? FFont : QFont(QStringLiteral("Arial")), FBitmap);
  return DrawPage(canvas, Content(), pageW, scale, pageH);
}

void TFormPrint::PaintPreview(QPainter& painter) {
  ++FPreviewPaints;
  painter.fillRect(PaintBox->rect(), palette().color(QPalette::Button));
  const QRect page = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
  if (page.width() <= 0 || page.height() <= 0) return;
  // Fits the page with 5 pixels free on each side. A page of 794 × 1123 pixels in a box of 500 ×
  // 600 gives min(490/794, 590/1123) = 0.525, an image of 417 × 590.
  const double s =
      std::min(double(PaintBox->width() - 10) / page.width(), double(PaintBox->height() - 10) / page.height());
  if (s <= 0) return;
  const int w = static_cast<int>(std::lround(page.width() * s)), h = static_cast<int>(std::lround(page.height() * s));
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB888);
  image.fill(Qt::white);
  {
    // The inner block ends this painter before the image is drawn to the screen. At 96 dpi and s =
    // 0.525 the scale is about 1.98 pixels per millimetre, so a 10 mm margin takes about 20.
    QPainter p(&image);
    DrawPageOn(p, w, FPrinter->resolution() / 25.4 * s, h);
  }
  painter.drawImage((PaintBox->width() - w) / 2, (PaintBox->height() - h) / 2, image);
}

void TFormPrint::btnPrintClick() {
  // Set before begin, as the page size in pixels read below depends on the orientation.
  FPrinter->setPageOrientation(btnPortrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(FPrinter.get())) throw EPrinter("Printing could not be started");
  const QRect page = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
  // Dots per inch divided by 25.4 gives pixels per millimetre: at 600 dpi about 23.6, so a 10 mm
  // margin takes about 236 pixels.
  DrawPageOn(painter, page.width(), FPrinter->logicalDpiY() / 25.4, page.height());
  // Ends the print job before the dialog closes.
  painter.end();
  accept();
}

} // namespace orv
