/*
 * Fills a shaft grid and a hole grid with the tolerance fields that have deviations for one size,
 * and hands back the name picked. RunForm811 drives it: FormCreate builds the form's state, the
 * registered runner works on the form, and the chosen name is read from it when the runner returns
 * true. Both grids have the same columns, with captions in column 0 and fields from column 1 on.
 * EnteredTag decides which grid OkClick reads.
 */
#include "dimensions/Form811.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/Localization.h"
#include "dimensions/Dopusk.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

TForm811Runner& Dialog() {
  static TForm811Runner dialog;
  return dialog;
}

std::string WithSeparator(std::string s) {
  const char sep = DecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// The pattern "0.###;-0.###;0": up to three decimals, no trailing zeros,
// "0" for a value that rounds to zero.
std::string Micrometres(double v) {
  // The longest finite double needs a little over 310 characters in this format, so the buffer
  // holds it.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  // The point stops the stripping, so 100.000 becomes 100 and not 1. A value of -0.0004 prints as
  // -0.000, shrinks to -0 and ends as 0.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return WithSeparator(s);
}

// The shortest general text of a bound.
std::string GeneralText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return WithSeparator(buf);
}

// A micrometre text with its sign changed; "0" stays "0".
std::string Negated(const std::string& s) {
  // Working on the text keeps the hole's figures rounded exactly as the shaft's.
  if (s == "0") return s;
  if (!s.empty() && s[0] == '-') return s.substr(1);
  return "-" + s;
}

// The value field's text as a number; NaN when it is none.
double ValueOf(const std::string& text) {
  // Both the current separator and a comma are accepted, and trailing blanks are allowed: "12,5 "
  // gives 12.5, while "12 x" or an empty text gives NaN.
  std::string s = text;
  const char sep = DecimalSeparator();
  for (char& c : s)
    if (c == sep || c == ',') c = '.';
  const char* begin = s.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (end == begin) return std::nan("");
  while (*end == ' ')
    ++end;
  return *end ? std::nan("") : v;
}

int32_t CharCount(const std::string& utf8) {
  int32_t n = 0;
  // UTF-8 continuation bytes are skipped, so a two-byte Cyrillic letter counts once.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string TrimBoth(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

void TForm811::FormCreate(const std::string& ValueText) {
  Label3 = TranslateStr("Значение размера") + " = " + ValueText + " " + TranslateStr("мм") + ".";
  Label1Visible = false;
  ButtonsVisible = true;
  SBValDown = true;
  OkEnabled = false;
  StringGrid1 = {1, true, {}, {}, 0};
  StringGrid2 = {2, false, {}, {}, 0};
  EnteredTag = 1;
  Quality.clear();

  const double size = ValueOf(ValueText);
  const TDopuskTable* table = DopuskTable();
  const std::string corner = "     " + TranslateStr("мм") + "  ";
  std::array<std::string, 2> fixed{corner, ""};
  // A missing file, a size above the last bound and a text that is no number all end as -1; the
  // form then shows Label1 in place of the grids, and OK stays disabled.
  const int32_t k = table ? table->Interval(size) : -1;
  if (k >= 0) fixed[1] = TranslateStr("До") + " " + GeneralText(table->Bounds[static_cast<size_t>(k)]);
  StringGrid1.Cells.push_back(fixed);
  StringGrid2.Cells.push_back(fixed);
  if (k < 0) {
    StringGrid1.Visible = StringGrid2.Visible = false;
    ButtonsVisible = false;
    Label1Visible = true;
    return;
  }

  for (int32_t q = 0; q < table->M(); ++q) {
    const std::string up = Micrometres(table->Upper(q, k)), lo = Micrometres(table->Lower(q, k));
    // The test is on the rounded texts, so a pair that merely rounds to zero is left out as well.
    if (up == "0" && lo == "0") continue;
    const std::string& name = table->Names[static_cast<size_t>(q)];
    StringGrid1.Cells.push_back({name, up + " " + lo});
    // The hole's upper deviation is the shaft's lower one negated: "0 -21" for the shaft reads "21
    // 0" here.
    StringGrid2.Cells.push_back({DopuskLatinUpper(name), Negated(lo) + " " + Negated(up)});
  }
  for (const auto& cells : StringGrid1.Cells) {
    const int32_t w = PixelsPerChar * std::max(CharCount(cells[0]), CharCount(cells[1]));
    StringGrid1.ColWidths.push_back(w);
    StringGrid2.ColWidths.push_back(w);
  }
  const bool any = StringGrid1.ColCount() > 1;
  StringGrid1.Col = StringGrid2.Col = any ? 1 : 0;
  OkEnabled = any;
}

void TForm811::SBValClick(bool ShaftDown) {
  SBValDown = ShaftDown;
  StringGrid1.Visible = ShaftDown;
  StringGrid2.Visible = !ShaftDown;
  // Switching also makes the newly shown grid the one OkClick reads.
  StringGridEnter(ShaftDown ? 1 : 2);
}

void TForm811::StringGridEnter(int32_t Tag) {
  EnteredTag = Tag;
}

bool TForm811::OkClick() {
  if (!OkEnabled) return false;
  const TGrid& grid = Grid(EnteredTag == 1 ? 1 : 2);
  // Column 0 holds the captions and can't be chosen.
  if (grid.Col < 1 || grid.Col >= grid.ColCount()) return false;
  // Stored names carry padding blanks, which are cut here. A name from the hole grid stays in
  // upper case, which is how FindDopusk recognises a hole.
  Quality = TrimBoth(grid.Cells[static_cast<size_t>(grid.Col)][0]);
  Gpr().TekParRaz.Kwalitet = Quality;
  return true;
}

void SetForm811Dialog(TForm811Runner dialog) {
  Dialog() = std::move(dialog);
}

// Quality is written only on a confirmed choice; on each false return the caller's value stays as
// it was.
bool RunForm811(const std::string& ValueText, std::string& Quality) {
  if (!Dialog() || !DopuskFileExists()) return false;
  TForm811 form;
  try {
    // FormCreate loads the table, so a damaged file shows up here as a message and not as an
    // exception for the caller.
    form.FormCreate(ValueText);
  } catch (const EReadError& e) {
    TDialogs2D::MsgDlg(e.what());
    return false;
  }
  if (!Dialog()(form)) return false;
  Quality = form.Quality;
  return true;
}

} // namespace orv
