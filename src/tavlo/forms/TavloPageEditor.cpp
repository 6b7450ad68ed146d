/*
 * Builds the page dialog and converts between the page parameters and its text fields. The chosen
 * printer determines the paper list, and the chosen paper together with the orientation determines
 * the width and height shown. Changes made by the code itself are bracketed by FUpdating, which
 * keeps the signal handlers from reacting to them. The caller's parameters are copied at the start
 * and replaced only after OK, by a set read back from the fields.
 */
#include "tavlo/forms/TavloPageEditor.h"

#include <cmath>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <charconv>

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Up to ten significant digits without trailing zeros: 297.0 becomes "297" and 215.9 stays
// "215.9".
QString NumberText(double v) {
  return QString::number(v, 'g', 10);
}

// An integer field's value, rounded to the nearest whole millimetre (a
// half to the even one: a Letter sheet's 215.9 x 279.4 mm stores 216 x
// 279); def when the field holds no number.
int32_t IntegerOf(const QLineEdit* e, int32_t def) {
  QString t = e->text().trimmed();
  t.replace(',', '.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  // The limit is checked before the cast, because converting a double outside the int32_t range is
  // undefined; 1e9 still fits.
  if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9) return def;
  return static_cast<int32_t>(std::nearbyint(v));
}

// Reads a gap without rounding: "2,5" gives 2.5, while an empty field or a lone separator gives 0.
double DecimalOf(const QLineEdit* e) {
  QString t = e->text().trimmed();
  t.replace(',', '.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

QLineEdit* NumberField(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  // The pattern has no minus sign, so negative sizes cannot be typed. It does accept an empty
  // field and a single "." or ",", which is why the readers above need a fallback value.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*([.,][0-9]*)?"), e));
  return e;
}

} // namespace

std::vector<TPaperEntry> PrinterPapers(const std::string& printer) {
  QList<QPageSize> sizes;
  if (!printer.empty()) sizes = QPrinterInfo::printerInfo(Q(printer)).supportedPageSizes();
  // An empty or unknown printer name, or a driver that reports no sizes, leads to the common list,
  // so there are papers to offer without a printer.
  if (sizes.isEmpty())
    for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::B5,
                                     QPageSize::Letter, QPageSize::Legal})
      sizes.push_back(QPageSize(id));
  std::vector<TPaperEntry> papers;
  for (const QPageSize& s : sizes) {
    const int code = s.windowsId();
    // Papers are stored by their Windows code. A size without one could not be found again later,
    // and the custom code is kept for the entry appended at the end.
    if (code <= 0 || code == CustomPaperSize) continue;
    const QSizeF mm = s.size(QPageSize::Millimeter);
    papers.push_back({code, s.name().toStdString(), mm.width(), mm.height()});
  }
  papers.push_back({CustomPaperSize, "Произвольный", 0, 0});
  return papers;
}

TfrxPageEditorForm::TfrxPageEditorForm(const TParamTavlo& param, std::vector<std::string> printers,
                                       std::string currentPrinter, QWidget* parent)
    : QDialog(parent), FParam(param), FPrinter(std::move(currentPrinter)) {
  setObjectName("TfrxPageEditorForm");
  setWindowTitle("Параметры страницы");
  auto* layout = new QVBoxLayout(this);

  auto* printerBox = new QGroupBox("Принтер", this);
  auto* printerLayout = new QVBoxLayout(printerBox);
  Printer = new QComboBox(printerBox);
  for (const std::string& p : printers)
    Printer->addItem(Q(p));
  printerLayout->addWidget(Printer);
  layout->addWidget(printerBox);

  auto* paperBox = new QGroupBox("Формат", this);
  auto* paperLayout = new QFormLayout(paperBox);
  Paper = new QComboBox(paperBox);
  PaperWidth = NumberField(paperBox);
  PaperHeight = NumberField(paperBox);
  paperLayout->addRow(Paper);
  paperLayout->addRow("Ширина", PaperWidth);
  paperLayout->addRow("Высота", PaperHeight);
  layout->addWidget(paperBox);

  auto* orientBox = new QGroupBox("Ориентация", this);
  auto* orientLayout = new QHBoxLayout(orientBox);
  Portrait = new QRadioButton("Портретная", orientBox);
  Landscape = new QRadioButton("Альбомная", orientBox);
  orientLayout->addWidget(Portrait);
  orientLayout->addWidget(Landscape);
  layout->addWidget(orientBox);

  auto* marginBox = new QGroupBox("Поля", this);
  auto* marginLayout = new QFormLayout(marginBox);
  // The order must match Page.Margin, since the same index is used to show the margins and to read
  // them back.
  const char* names[4] = {"Левое", "Верхнее", "Правое", "Нижнее"};
  for (int i = 0; i < 4; ++i) {
    Margins[i] = NumberField(marginBox);
    marginLayout->addRow(names[i], Margins[i]);
  }
  layout->addWidget(marginBox);

  auto* gapBox = new QGroupBox("Отступ между бирками", this);
  auto* gapLayout = new QFormLayout(gapBox);
  GapX = NumberField(gapBox);
  GapY = NumberField(gapBox);
  gapLayout->addRow("по оси Х", GapX);
  gapLayout->addRow("По оси Y", GapY);
  layout->addWidget(gapBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Showing: the current printer, its papers, the fields.
  FUpdating = true;
  const int at = Printer->findText(Q(FPrinter));
  // A printer missing from the list leaves the combo box where it is, and FPrinter keeps its name
  // until the user picks another one.
  if (at >= 0) Printer->setCurrentIndex(at);
  FillPapers();
  PaperWidth->setText(QString::number(param.Page.Width));
  PaperHeight->setText(QString::number(param.Page.Height));
  (param.Page.Orient == 1 ? Landscape : Portrait)->setChecked(true);
  for (int i = 0; i < 4; ++i)
    Margins[i]->setText(QString::number(param.Page.Margin[i]));
  GapX->setText(NumberText(param.dx));
  GapY->setText(NumberText(param.dy));
  FUpdating = false;
  // For a listed paper this replaces the stored width and height just shown with the paper's own
  // size; for the custom paper they remain. Landscape A4 therefore shows 297 x 210.
  PaperChosen();

  connect(Printer, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (FUpdating) return;
    FPrinter = name.toStdString();
    // Refilling the combo box changes its index several times. The flag holds those signals back,
    // and the size is worked out once, when the list is complete.
    FUpdating = true;
    FillPapers();
    FUpdating = false;
    PaperChosen();
  });
  connect(Paper, &QComboBox::currentIndexChanged, this, [this] {
    if (!FUpdating) PaperChosen();
  });
  // Watching one button is enough: radio buttons with the same parent exclude each other, so
  // Portrait toggles on a change in either direction.
  connect(Portrait, &QRadioButton::toggled, this, [this] {
    if (!FUpdating) PaperChosen();
  });
  for (QLineEdit* e : {PaperWidth, PaperHeight})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (FUpdating) return;
      FUpdating = true;
      Paper->setCurrentIndex(0);
      FUpdating = false;
    });
}

// Callers set FUpdating around this once the signals are connected. The selection follows the
// paper code in FParam, which holds the parameters the dialog was opened with.
void TfrxPageEditorForm::FillPapers() {
  FPapers = PrinterPapers(FPrinter);
  Paper->clear();
  int selected = -1;
  for (size_t i = 0; i < FPapers.size(); ++i) {
    // The code travels as item data, from which Result() reads the chosen paper.
    Paper->addItem(Q(FPapers[i].Name), FPapers[i].Code);
    if (FPapers[i].Code == FParam.Page.Size && selected < 0) selected = static_cast<int>(i);
  }
  // With no matching code the last entry is taken, which is the custom size because PrinterPapers
  // appends it at the end.
  Paper->setCurrentIndex(selected >= 0 ? selected : static_cast<int>(FPapers.size()) - 1);
}

void TfrxPageEditorForm::PaperChosen() {
  const int i = Paper->currentIndex();
  if (i < 0 || i >= static_cast<int>(FPapers.size())) return;
  const TPaperEntry& p = FPapers[i];
  if (p.Code == CustomPaperSize) return; // the fields keep their own size
  const bool landscape = Landscape->isChecked();
  FUpdating = true;
  // Papers are listed in portrait, so landscape swaps the sides: A5, 148 x 210, is shown as 210 x
  // 148.
  PaperWidth->setText(NumberText(landscape ? p.Height : p.Width));
  PaperHeight->setText(NumberText(landscape ? p.Width : p.Height));
  FUpdating = false;
}

TParamTavlo TfrxPageEditorForm::Result() const {
  // Starting from the copy keeps the parameters that have no field in this dialog.
  TParamTavlo r = FParam;
  r.Page.Orient = Landscape->isChecked() ? 1 : 0;
  r.Page.Size = Paper->currentData().isValid() ? Paper->currentData().toInt() : CustomPaperSize;
  // A side that holds no number becomes 80 mm, and a margin without one becomes 0.
  r.Page.Width = IntegerOf(PaperWidth, 80);
  r.Page.Height = IntegerOf(PaperHeight, 80);
  for (int i = 0; i < 4; ++i)
    r.Page.Margin[i] = IntegerOf(Margins[i], 0);
  r.dx = DecimalOf(GapX);
  r.dy = DecimalOf(GapY);
  r.PrinterName = FPrinter;
  return r;
}

bool TfrxPageEditorForm::EdipPage(TParamTavlo& param, std::vector<std::string> printers, std::string& currentPrinter,
                                  QWidget* parent) {
  TfrxPageEditorForm form(param, std::move(printers), currentPrinter, parent);
  // Cancel returns before either reference is written, so the parameters and the printer change
  // together or not at all.
  if (form.exec() != QDialog::Accepted) return false;
  param = form.Result();
  currentPrinter = form.CurrentPrinter();
  return true;
}

} // namespace orv::tavlo
