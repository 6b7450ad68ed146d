// From the template to the printed sheets: the print report (one master
// data band over the label data, labels side by side in columns), the
// prepared pages it gives over the data walk, the values the report asks
// for, and the checks made before printing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavlo/TavloBarcode.h"
#include "tavlo/TavloTemplate.h"

namespace orv::tavlo {

class TTavloMain;

constexpr const char* CheckOkText = "Корректные данные";
constexpr const char* OutsideLabelText = "Найдены элементы выходящие за границы бирки:";
constexpr const char* DataErrorsText = "Найдены ошибки в данных для бирки";
constexpr const char* TooLongText = "Ошибка: Размер надписи превышаент максимально допустимый кодировкой штрих кода";
constexpr const char* DigitsOnlyText =
    "Ошибка: Данные содержат буквы а выбранный штрих код может содержпть только цифры";

// The template turned into the print report.
struct TPrintReport {
  double SheetWidth = 210, SheetHeight = 297; // mm
  int32_t Orient = 0;
  int32_t PaperSize = 9;
  std::array<double, 4> Margin{};         // mm: left, top, right, bottom
  double LabelWidth = 0, LabelHeight = 0; // units
  double BandHeight = 0;                  // units: the label and dy
  int32_t Columns = 0;                    // 2 or more: labels side by side; below 2: one a row
  double ColumnGap = 0;                   // units
  // On the band: the label's frame rectangle first, then the page's objects.
  std::vector<TReportObject> Objects;
};

TPrintReport BuildPrintReport(const TReportPage& label, const TParamTavlo& param);

// A placed object of a prepared page: which band object, where its band
// starts on the sheet (units from the sheet's top-left corner) and the
// text or barcode it shows for its label.
struct TPreparedItem {
  int32_t Object = 0;
  double X = 0, Y = 0;
  std::string Text;
  std::shared_ptr<const TBarcodeBars> Bars;
  // A text object's frame width for its label: the first of its conditions
  // that holds gives it, else its frame's own width; all four sides are
  // drawn with it, which sides are drawn stays the frame's.
  std::optional<double> FrameWidth;
};

struct TPreparedPage {
  std::vector<TPreparedItem> Items;
  int32_t Labels = 0;
};

struct TPreparedReport {
  TPrintReport Report;
  std::vector<TPreparedPage> Pages;
};

// The labels of a data walk: First, then Next until Eof.
struct TLabelWalk {
  std::function<void()> First;
  std::function<void()> Next;
  std::function<bool()> Eof;
};

// Raises EBarcodeTextError when a barcode's text for a label does not suit
// its type ("Штрихкод может быть только числовой", the EAN lengths).
TPreparedReport PrepareReport(const TPrintReport& report, const TLabelWalk& walk, const TGetValue& getValue);

// The text with every bracketed expression "[name]" replaced by its value;
// a name without a value stays as it is written.
std::string ExpandText(const std::string& text, const TGetValue& getValue);
// The parameter name a barcode's expression gives (brackets, quotes and the
// data set prefix taken off).
std::string ExpressionName(const std::string& expression);

// The print report's value request: "Дата печати" today's short date,
// "TV:" + name the transliterated value, else the parameter's value for the
// current record; false for a name that is no parameter.
bool ReportGetValue(TTavloMain& main, const std::string& name, std::string& value);
// A TLabelWalk and TGetValue over the window's data walk.
TLabelWalk MainWalk(TTavloMain& main);
TGetValue MainValues(TTavloMain& main);

// The names of the objects not fully inside the label page.
std::vector<std::string> ObjectsOutsideLabel(const TReportPage& page);

// The data check ("Проверить правильность данных"): check texts into the
// records, then the grid grouped by the error column when any is not
// "Корректные данные" (with the message unless the composite warning
// waits for its question). Returns whether composite warnings were found.
struct TDataCheck {
  bool Errors = false;
  bool ComplexWarning = false;
};
TDataCheck CheckLabelData(TTavloMain& main, const TTavloTemplate& tmpl);

// The checks before printing, with their messages; true when printing
// must not go on. showPage(true) switches to the data page, false to the
// template page.
bool IsErrorExists(TTavloMain& main, const TTavloTemplate& tmpl, const std::function<void(bool data)>& showPage);

} // namespace orv::tavlo
