/*
 * Lays labels out in rows and columns on sheets and decides beforehand whether the data may be
 * printed. BuildPrintReport turns a label page and sheet settings into a TPrintReport, and
 * PrepareReport runs a label walk over it, placing the band objects once per label. Texts and
 * barcodes get their data through a TGetValue callback, asked while the walk stands on the label,
 * so the walk and the callback must refer to the same current record; MainWalk and MainValues tie
 * both to one TTavloMain. IsErrorExists checks geometry first, then calls CheckLabelData, which
 * leaves its findings in the grid's records and grouping.
 */
#include "tavlo/TavloPrint.h"

#include <charconv>
#include <map>

#include "base/MessageDialogs.h"
#include "platform/StrUtils.h"
#include "tavlo/TavloMain.h"

namespace orv::tavlo {

namespace {

// Counts UTF-8 code points by skipping continuation bytes (binary 10xxxxxx), so "Дата" counts as 4
// although it takes 8 bytes. The length limits in CheckLabelData are in characters, so size()
// would reject Cyrillic values too early.
size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Succeeds only when the whole string is one number: "12a" fails because parsing stops before the
// end, and empty or overflowing text fails through the error code. Leading blanks are not
// accepted, which is why the caller trims first.
bool ParseLength(const std::string& s, int64_t& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// An empty string passes, so a record without a value gets no digits error.
bool DigitsOnly(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

void ErrorBox(const std::string& msg) {
  TMessageRequest req;
  req.MessageCaption = "Ошибка";
  TDialogs::MessageDlg(msg, mtError, {mbOK});
}

bool AskYesNo(const std::string& msg) {
  TMessageRequest req;
  req.MessageCaption = "Вопрос";
  return TDialogs::MsgDlgYesNo(msg, mtConfirmation);
}

// Returns early when the state already matches, so OnChanged runs only after a real switch of the
// grouping.
void SetGrouping(TTavloMain& main, bool on) {
  if (main.Grid().GroupByError() == on) return;
  main.Grid().SetGroupByError(on);
  if (main.OnChanged) main.OnChanged();
}

} // namespace

TPrintReport BuildPrintReport(const TReportPage& label, const TParamTavlo& param) {
  TPrintReport r;
  r.Orient = param.Page.Orient;
  r.PaperSize = param.Page.Size;
  r.SheetWidth = param.Page.Width;
  r.SheetHeight = param.Page.Height;
  r.Margin = {static_cast<double>(param.Page.Margin[0]), static_cast<double>(param.Page.Margin[1]),
              static_cast<double>(param.Page.Margin[2]), static_cast<double>(param.Page.Margin[3])};
  r.LabelWidth = label.WidthUnits();
  r.LabelHeight = label.HeightUnits();
  r.BandHeight = param.dy * UnitsPerMm + r.LabelHeight;

  // The label's frame and fill as a rectangle under the objects.
  TReportObject frame;
  frame.Kind = TObjectKind::okShape;
  frame.Shape = TShapeKind::skRectangle;
  frame.Name = "LabelFrame";
  frame.Width = r.LabelWidth;
  frame.Height = r.LabelHeight;
  frame.Frame = label.Frame;
  frame.Color = label.Color;
  r.Objects.push_back(std::move(frame));
  for (const TReportObject& o : label.Objects)
    if (o.Kind != TObjectKind::okOther) r.Objects.push_back(o);

  // From here the sheet width is consumed label by label. With 700 units free, a label of 200 and
  // a gap of 10, the rest goes 700, 490, 280, 70 and gives 3 columns. The comparison is strict, so
  // a label exactly as wide as the rest is not counted; a count of 0 is still printed as one
  // column by PrepareReport.
  double rest = r.SheetWidth * UnitsPerMm - (r.Margin[0] + r.Margin[2]) * UnitsPerMm;
  int32_t count = 0;
  // A label of no width fits any number of times: the sheet's width in
  // labels of one unit bounds the count.
  const double step = r.LabelWidth + param.dx * UnitsPerMm;
  while (r.LabelWidth < rest && count < 10000) {
    ++count;
    rest -= step;
    // A negative dx can make the step zero or less; the rest would then never shrink, so counting
    // stops after the first label.
    if (step <= 0) break;
  }
  r.Columns = count;
  r.ColumnGap = count >= 2 ? param.dx * UnitsPerMm : 0;
  return r;
}

// Copies plain text and looks up what stands between each "[" and the next "]", trimmed. Inserted
// values are not scanned again, so brackets inside a value stay literal. An opening bracket
// without a closing one ends the search and the remainder is copied as it is.
std::string ExpandText(const std::string& text, const TGetValue& getValue) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('[', at);
    if (open == std::string::npos) break;
    const size_t close = text.find(']', open + 1);
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    const std::string name = Trim(text.substr(open + 1, close - open - 1));
    std::string value;
    if (getValue && getValue(name, value))
      out += value;
    else
      out.append(text, open, close - open + 1);
    at = close + 1;
  }
  out.append(text, at, std::string::npos);
  return out;
}

// Each pair is taken off at most once, from the outside in, so the order of the steps matters. If
// the data set were called D, [<D."Code">] would become <D."Code">, then D."Code", then "Code" and
// finally Code. A bare name passes through unchanged.
std::string ExpressionName(const std::string& expression) {
  std::string s = Trim(expression);
  auto strip = [&s](char a, char b) {
    if (s.size() >= 2 && s.front() == a && s.back() == b) s = Trim(s.substr(1, s.size() - 2));
  };
  strip('[', ']');
  strip('<', '>');
  const std::string prefix = std::string(LabelDataSetName) + ".";
  if (s.rfind(prefix, 0) == 0) s = s.substr(prefix.size());
  strip('"', '"');
  return s;
}

TPreparedReport PrepareReport(const TPrintReport& report, const TLabelWalk& walk, const TGetValue& getValue) {
  TPreparedReport out;
  out.Report = report;
  const double printableHeight = (report.SheetHeight - report.Margin[1] - report.Margin[3]) * UnitsPerMm;
  const int32_t columns = report.Columns >= 2 ? report.Columns : 1;
  const double left = report.Margin[0] * UnitsPerMm, top = report.Margin[1] * UnitsPerMm;
  // Barcodes of the same data are encoded once.
  std::map<std::pair<size_t, std::string>, std::shared_ptr<const TBarcodeBars>> codes;

  double y = 0;
  int32_t column = 0;
  walk.First();
  while (!walk.Eof()) {
    // A new page starts only at the beginning of a row, and never for the first row of a page, so
    // a band taller than the sheet still gets a page of its own instead of looping on empty ones.
    // With a band of 300 and 1000 printable units, rows start at 0, 300 and 600; the row at 900
    // would end at 1200 and moves to the next page.
    if (out.Pages.empty() || (column == 0 && y > 0 && y + report.BandHeight > printableHeight)) {
      out.Pages.emplace_back();
      y = 0;
      column = 0;
    }
    TPreparedPage& page = out.Pages.back();
    const double x = left + column * (report.LabelWidth + report.ColumnGap);
    for (size_t i = 0; i < report.Objects.size(); ++i) {
      const TReportObject& o = report.Objects[i];
      TPreparedItem item;
      item.Object = static_cast<int32_t>(i);
      item.X = x;
      item.Y = top + y;
      if (o.Kind == TObjectKind::okText) {
        item.Text = ExpandText(o.Text, getValue);
        item.FrameWidth = ConditionalFrameWidth(o.FrameConditions, o.Frame.Width, getValue);
      } else if (o.Kind == TObjectKind::okBarcode) {
        std::string data;
        const std::string name = ExpressionName(o.Expression);
        // The object's own text is the fallback when the expression is empty or names no known
        // parameter.
        if (name.empty() || !getValue || !getValue(name, data)) data = ExpandText(o.Text, getValue);
        // The object index is part of the key because type and checksum setting belong to the
        // object; two objects with equal data are therefore encoded separately.
        auto& bars = codes[{i, data}];
        if (!bars) bars = std::make_shared<const TBarcodeBars>(EncodeBarcode(o.BarType, data, o.CalcCheckSum));
        if (bars->BadText) throw EBarcodeTextError(bars->Error);
        item.Bars = bars;
        item.Text = bars->Ok() ? bars->Text : data;
      }
      page.Items.push_back(std::move(item));
    }
    ++page.Labels;
    if (++column >= columns) {
      column = 0;
      y += report.BandHeight;
    }
    walk.Next();
  }
  return out;
}

// The print date is tested first, so it hides a parameter of the same name. When the result is
// false, value is left untouched, which lets ExpandText keep the bracketed name.
bool ReportGetValue(TTavloMain& main, const std::string& name, std::string& value) {
  if (name == PrintDateName) {
    value = TodayShortDate();
    return true;
  }
  if (name.rfind("TV:", 0) == 0) {
    const TParamTag* p = main.Params().ParamByName(name.substr(3));
    if (!p) return false;
    value = p->GetValueTranslate();
    return true;
  }
  const TParamTag* p = main.Params().ParamByName(name);
  if (!p) return false;
  value = p->GetValue();
  return true;
}

// The functions hold main by reference, so it must outlive the returned walk; the same goes for
// MainValues.
TLabelWalk MainWalk(TTavloMain& main) {
  return {[&main] { main.dsDataFirst(); }, [&main] { main.dsDataNext(); }, [&main] { return main.dsDataCheckEOF(); }};
}

TGetValue MainValues(TTavloMain& main) {
  return [&main](const std::string& name, std::string& value) { return ReportGetValue(main, name, value); };
}

std::vector<std::string> ObjectsOutsideLabel(const TReportPage& page) {
  std::vector<std::string> names;
  for (const TReportObject& o : page.Objects)
    if (o.Kind != TObjectKind::okOther && !o.Inside(page.WidthUnits(), page.HeightUnits())) names.push_back(o.Name);
  return names;
}

// Works in passes that write into each record's Error, where a later finding replaces an earlier
// one: barcode length, then digits, then composite components, then transliterated length. Without
// a label page, or with a page count other than one, it returns before touching any record.
TDataCheck CheckLabelData(TTavloMain& main, const TTavloTemplate& tmpl) {
  TDataCheck result;
  const TReportPage* page = tmpl.LabelPage();
  if (!page || tmpl.Report.PageCount() != 1) return result;
  TParamList& params = main.Params();
  TTavloGrid& grid = main.Grid();
  const int32_t records = grid.RecordCount();
  grid.SetUpdateControls(true);

  std::vector<const TReportObject*> barcodes;
  for (const TReportObject& o : page->Objects)
    if (o.Kind == TObjectKind::okBarcode) barcodes.push_back(&o);

  // Every record starts correct; a later barcode does not clear what an
  // earlier one found.
  for (int32_t r = 0; r < records; ++r)
    grid.Record(r).Error = CheckOkText;
  for (const TReportObject* b : barcodes) {
    const TParamTag* p = params.ParamByName(ExpressionName(b->Expression));
    if (!p) continue;
    size_t allowed = 255;
    if (b->BarType == bcCodeEAN8) allowed = 8;
    if (b->BarType == bcCodeEAN13) allowed = 13;
    // One place is reserved for the computed check digit, so EAN13 data may have 12 characters and
    // EAN8 data 7.
    if (b->CalcCheckSum) --allowed;
    for (int32_t r = 0; r < records; ++r) {
      params.SetCurrentIndex(r);
      const std::string value = p->GetRecordValue(r);
      if (CharCount(value) > allowed) grid.Record(r).Error = TooLongText;
      if (BarcodeDigitsOnly(b->BarType) && !DigitsOnly(value)) grid.Record(r).Error = DigitsOnlyText;
    }
  }
  // The components of the composites.
  for (const TComplexParam* c : params.ComplexList()) {
    for (int32_t r = 0; r < records; ++r) {
      for (const std::string& line : c->ParamList()) {
        // A component line has the form name=length. Lines without "=", with an unknown name or
        // with an unreadable length are skipped, as is a composite that lists itself.
        const size_t eq = line.find('=');
        const TParamTag* p = params.ParamByName(line.substr(0, eq));
        int64_t length = 0;
        if (!p || eq == std::string::npos || !ParseLength(Trim(line.substr(eq + 1)), length)) continue;
        if (p == c) continue;
        if (static_cast<int64_t>(CharCount(p->GetRecordValue(r))) > length) {
          grid.Record(r).Error = "Предупреждение: Длина параметра, входящего в составной параметр " + c->Name() +
                                 ", превышает максимально допустимый размер";
          result.ComplexWarning = true;
          // One oversized component is enough for this record, so its remaining components are not
          // examined.
          break;
        }
      }
    }
  }
  for (const TReportObject* b : barcodes) {
    const TParamTag* p = params.ParamByName(ExpressionName(b->Expression));
    const auto* c = dynamic_cast<const TComplexParam*>(p);
    if (!c) continue;
    for (int32_t r = 0; r < records; ++r)
      if (static_cast<int64_t>(CharCount(c->GetRecordValueTranslate(r))) > c->FullLength())
        grid.Record(r).Error =
            "Ошибка: Данные составного параметра " + c->Name() + " при транслитерации превосходят максимальный размер";
  }
  params.SetCurrentIndex(0);
  grid.SetUpdateControls(false);

  for (int32_t r = 0; r < records; ++r)
    result.Errors = result.Errors || grid.Record(r).Error != CheckOkText;
  if (result.Errors) {
    SetGrouping(main, true);
    if (!result.ComplexWarning) ErrorBox(DataErrorsText);
  } else {
    SetGrouping(main, false);
  }
  return result;
}

// Elements outside the label end the check before the data is looked at, so the records keep their
// previous check texts in that case.
bool IsErrorExists(TTavloMain& main, const TTavloTemplate& tmpl, const std::function<void(bool data)>& showPage) {
  if (const TReportPage* page = tmpl.LabelPage()) {
    const std::vector<std::string> outside = ObjectsOutsideLabel(*page);
    if (!outside.empty()) {
      std::string msg = OutsideLabelText;
      for (const std::string& n : outside)
        msg += n + "\n\r";
      ErrorBox(msg);
      if (showPage) showPage(false);
      return true;
    }
  }
  const TDataCheck check = CheckLabelData(main, tmpl);
  bool errors;
  if (check.ComplexWarning && main.Grid().GroupByError())
    errors = !AskYesNo("Найдены ошибки в составном параметре\n\rПродолжить печать данных?");
  else
    errors = main.Grid().GroupByError();
  if (errors && showPage) showPage(true);
  return errors;
}

} // namespace orv::tavlo
