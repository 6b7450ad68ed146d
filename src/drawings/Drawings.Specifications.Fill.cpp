// Specification tables filled from item lists by a column format.
#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.SpecificClasses.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

// Turns lists of specification items into table cells, driven by a column format: the visible
// format items fix the columns, the list items the rows. The parts table is built in an order that
// matters: header, edge-band legend, rows, then the footer and empty-column cleanup. The legend
// step stores an index in the panel bands and the row step prints it, so the bands and the footer
// carry state between the two. The edge-band and assembly tables have no legend and go straight
// from header to rows to cleanup. Values written as empty text matter, because the cleanup may
// drop a column that holds nothing else.
constexpr double kZeroSize = 0.001;

// A size or thickness as the table writes it: rounded to the decimals of
// linear dimensions, without trailing zeros; empty within 0.001 of 0.
std::string SizeText(double value) {
  // Empty text rather than "0", so a column of zero sizes still counts as empty for
  // RemoveEmptyColumns.
  if (std::fabs(value) < kZeroSize) return {};
  return ChisloToStr(OkruglDo(Gpr().TekParRaz.TochnLin, value));
}

// False when nothing is left from the given start, so an empty text or a lone sign is not taken
// for a number.
bool AllDigits(const std::string& s, size_t from = 0) {
  if (from >= s.size()) return false;
  return std::all_of(s.begin() + from, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at least three places ("000"): leading zeros dropped first.
std::string ThreeDigits(const std::string& digits) {
  // "0007" is cut to "7" and padded to "007"; "1234" stays as it is; an empty text or zeros only
  // become "0" and then "000". Working on text, not on an integer, means a long run of digits
  // cannot overflow.
  size_t nz = digits.find_first_not_of('0');
  std::string d = nz == std::string::npos ? "0" : digits.substr(nz);
  if (d.size() < 3) d.insert(0, 3 - d.size(), '0');
  return d;
}

// A whole number (an optional sign, then digits).
bool WholeNumber(const std::string& s) {
  return AllDigits(s, (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0);
}

// Needs a text that WholeNumber accepted, since it reads the first character unchecked. A plus is
// dropped and a minus kept, except before zero: "+7" gives "007", "-7" gives "-007", "-0" gives
// "000".
std::string WholeThreeDigits(const std::string& s) {
  const bool sign = s[0] == '-' || s[0] == '+';
  const std::string digits = ThreeDigits(s.substr(sign ? 1 : 0));
  return (sign && s[0] == '-' && digits != "000") ? "-" + digits : digits;
}

} // namespace

std::string TTableSpecifExport::PositionCode(const std::string& position) {
  if (WholeNumber(position)) return WholeThreeDigits(position);
  size_t k = 0;
  // Stops at the first character that is not a digit, a sign included, so "-7а" has no leading
  // digits and becomes "000-7а", while the whole number "-7" was already handled above as "-007".
  while (k < position.size() && position[k] >= '0' && position[k] <= '9')
    ++k;
  return ThreeDigits(position.substr(0, k)) + position.substr(k);
}

std::string TTableSpecifExport::PositionThreeDigits(const std::string& position) {
  return WholeNumber(position) ? WholeThreeDigits(position) : position;
}

int32_t TTableSpecifExport::CountPerProduct(int32_t count) {
  TCreateDrawingsParams* params = DrawingsParams();
  // A count of products below 1 (never set) counts as one product.
  const int32_t products = std::max<int32_t>(params ? params->CountInZakaz : 1, 1);
  // nearbyint follows the current rounding mode; in the default one a half goes to the even
  // neighbour, so 5 items over 2 products give 2 and 7 over 2 give 4. The divisor is at least 1 by
  // the line above.
  return static_cast<int32_t>(std::nearbyint(double(count) / products));
}

namespace {

const char* const ViewDrawingMarkerLine = "*  - (";

// Both the type tag and the real class must agree. BuildLegend relies on this test before it calls
// AsCustomPanel.
bool IsPanel(const TCustomSpecifObj& item) {
  return item.ObjType() == otPanel && dynamic_cast<const TSpecifCustomPanel*>(&item);
}

// The four side lists in the legend's order.
std::vector<TSpecifButtList*> LegendSides(TSpecifCustomPanel& p) {
  // The pointers lead into the panel itself, so an index stored through them stays in the panel's
  // bands.
  return {&p.ButtsLeft, &p.ButtsTop, &p.ButtsBottom, &p.ButtsRight};
}

// This text is the identity of a band in the legend: BuildLegend collects by it and later looks up
// by it, so both must use this one form. Bands whose material name and thickness text agree share
// a line, even if their articles differ.
std::string LegendLine(const TSpecifButt& b) {
  return ExtractMaterialName(b.Material()) + "(" + ChisloToStr(b.Thickness()) + "мм)";
}

// The legend in the footer; every band of the panels numbered against it.
void BuildLegend(TSpecificTable& table, TSpecifObjList& list, TSpecifFileFormat fileFormat, TDrawingMode mode) {
  // The footer doubles as the working list of distinct lines, so it must be empty on entry;
  // FillTable clears it first.
  std::vector<std::string>& footer = table.Footer();
  bool marker = false;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!IsPanel(list.Items(i))) continue;
    for (TSpecifButtList* side : LegendSides(list.Items(i).AsCustomPanel()))
      for (int32_t k = 0; k < side->Count(); ++k) {
        const TSpecifButt& b = side->GetItem(k);
        // This exclusion applies only while lines are collected. The numbering pass below still
        // visits such a band, which gets an index if another band supplied the same line and -1
        // otherwise.
        if (b.Tag() != 0 && fileFormat == ffLDW && mode == dmDefault) continue;
        if (!b.OnSide) {
          marker = true;
          continue;
        }
        const std::string line = LegendLine(b);
        if (std::find(footer.begin(), footer.end(), line) == footer.end()) footer.push_back(line);
      }
  }
  // Sorting comes before the marker line is added, which keeps that line last, and before indices
  // are assigned, which depend on the final order.
  std::stable_sort(footer.begin(), footer.end(),
                   [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  // Counts the band lines only. Lookup and numbering below stop here, so the marker line is
  // neither matched nor numbered.
  const int32_t lines = static_cast<int32_t>(footer.size());
  if (marker) footer.push_back(ViewDrawingMarkerLine + TranslateStr("смотри чертеж") + ")");
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!IsPanel(list.Items(i))) continue;
    for (TSpecifButtList* side : LegendSides(list.Items(i).AsCustomPanel()))
      for (int32_t k = 0; k < side->Count(); ++k) {
        TSpecifButt& b = side->GetItem(k);
        if (!b.OnSide) {
          b.MaterialIndex = marker ? lines : -1;
          continue;
        }
        // Compares with the bare lines, which is why the "1 - " prefixes are added only after this
        // pass. The stored index is zero-based: the line at index 0 is later shown as number 1.
        auto at = std::find(footer.begin(), footer.begin() + lines, LegendLine(b));
        b.MaterialIndex = at == footer.begin() + lines ? -1 : int32_t(at - footer.begin());
      }
  }
  for (int32_t i = 0; i < lines; ++i)
    footer[i] = std::to_string(i + 1) + " - " + footer[i];
}

// Shared gate of the two cell builders: a side for which VisibleCountTag gives no positive count
// produces no text at all, not even a see-drawing marker.
bool HasTagZero(const TSpecifButtList& side) {
  return side.VisibleCountTag() > 0;
}

// The texts of a band side cell (article or designation), one per band.
std::vector<std::string> SideTexts(const TSpecifButtList& side, bool article, TDrawingMode mode) {
  std::vector<std::string> out;
  if (!HasTagZero(side)) return out;
  bool markerDone = false;
  for (int32_t k = 0; k < side.Count(); ++k) {
    const TSpecifButt& b = side.GetItem(k);
    // Tagged bands are dropped only in the default mode; in the other modes they are listed along
    // with the rest.
    if (mode == dmDefault && b.Tag() != 0) continue;
    if (b.OnSide) {
      // An article or sign that is empty still takes its place in the list, and so its row in the
      // cell column.
      out.push_back(article ? ExtractMaterialArticle(b.Material()) : b.Sign());
    } else if (!markerDone) {
      // Several see-drawing bands on one side give a single marker, at the place of the first of
      // them.
      out.push_back("(" + TranslateStr("Смотри чертеж") + ")");
      markerDone = true;
    }
  }
  return out;
}

// "L", "L", "W", "W" for top, bottom, left, right, each with the legend
// numbers of its bands ("$" around them in drawn sheets) or "*" for a
// see-drawing marker first in the list.
std::string CombinedCode(TSpecifCustomPanel& p, TSpecifFileFormat fileFormat) {
  const std::pair<const char*, TSpecifButtList*> sides[] = {
      {"L", &p.ButtsTop}, {"L", &p.ButtsBottom}, {"W", &p.ButtsLeft}, {"W", &p.ButtsRight}};
  // With top bands at indices 0 and 2 and a left band at index 1, a drawn sheet gets "L$1,3$W$2$"
  // and the other formats "L1,3W2".
  const std::string dollar = fileFormat == ffLDW ? "$" : "";
  std::string code;
  for (const auto& [letter, side] : sides) {
    if (!HasTagZero(*side)) continue;
    code += letter + dollar;
    // The first entry decides for the whole side: when it is a see-drawing marker, the star
    // replaces the numbers of the bands after it.
    if (!side->GetItem(0).OnSide) {
      code += "*";
    } else {
      bool first = true;
      for (int32_t k = 0; k < side->Count(); ++k) {
        const TSpecifButt& b = side->GetItem(k);
        // Skips tagged bands in every mode, unlike SideTexts, which does so only in the default
        // one.
        if (b.Tag() != 0) continue;
        if (!first) code += ",";
        // Reads the index left by BuildLegend, so the legend must be built before this code is
        // asked for.
        code += std::to_string(b.MaterialIndex + 1);
        first = false;
      }
    }
    code += dollar;
  }
  return code;
}

bool HeaderKind(TOutInfoColumnType kind) {
  // The range test leans on the order of the enumeration: a kind moved into or out of
  // octPosition..gctNil changes which format items get a column in FillTable.
  return kind == ctNumber || kind == ctDescription || (kind >= octPosition && kind <= gctNil);
}

// Kinds whose two columns are a length and a width; they share the second-row captions.
bool SizeKind(TOutInfoColumnType kind) {
  return kind == octZagotovka || kind == octDetalBezOblic || kind == octGotovayaDetal;
}

// The value of the table's second header line ("name=value").
std::string SecondHeaderValue(const TSpecificTable& table) {
  if (table.Header().size() < 2) return {};
  const std::string& line = table.Header()[1];
  // Splits at the first "=", so a value may itself contain one: "a=b=c" gives "b=c". A line
  // without "=" gives an empty value.
  const size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// The flag matters only for mixed positions: with it "12а" stays "12а", without it the code
// becomes "012а". FillTable passes false and FillTableAssembly true.
std::string CodeOf(const std::string& position, bool threeDigitsOnlyWhole) {
  const std::string code = threeDigitsOnlyWhole ? TTableSpecifExport::PositionThreeDigits(position)
                                                : TTableSpecifExport::PositionCode(position);
  return TDrawingCalc::FormatNameByFormat("%I.%P", code, std::string());
}

// Only grows the table. Rows already added for a side column with several bands must survive when
// a later column of the same item asks for fewer.
void EnsureRows(TSpecificTable& table, int32_t rows) {
  if (table.RowCount() < rows) table.SetRowCount(rows);
}

} // namespace

void TTableSpecifExport::FillTable(TSpecificTable& table, TSpecifObjList& list, TSpecifFileFormat fileFormat,
                                   TOutInfoFormat& format, bool onlyButts) {
  // At least one row is kept for captions even if the format reports none, as RemoveEmptyColumns
  // reads row 0.
  const int32_t header = std::max(format.MaxRowCount(), 1);
  const TDrawingMode mode = DrawingsParams()->Mode();
  table.SetColCount(0);
  table.SetRowCount(header);
  table.Footer().clear();

  // The header.
  std::vector<TOutInfoFormatItem*> items;
  for (int32_t i = 0; i < format.VisibleCount(); ++i) {
    TOutInfoFormatItem* item = format.VisibleItem(i);
    if (!HeaderKind(item->Column())) continue;
    // The rows are filled from this list, not from the format, so header and data skip the same
    // items and their columns stay aligned.
    items.push_back(item);
    const int32_t col = table.ColCount();
    const int32_t n = std::max(item->ColCount, 1);
    table.SetColCount(col + n);
    table.SetCells(col, 0, item->Caption());
    if (header < 2) continue;
    if (n == 1) {
      table.MergeCells(col, 0, col, 1, 0);
    } else if (SizeKind(item->Column())) {
      table.MergeCells(col, 0, col + 1, 0, 0);
      const bool blank = item->Column() == octZagotovka;
      table.SetCells(col, 1, TranslateStr("Длина") + (blank ? "[L]" : ""));
      table.SetCells(col + 1, 1, TranslateStr("Ширина") + (blank ? "[W]" : ""));
    } else if (item->Column() == octCountInProduc) {
      table.MergeCells(col, 0, col + 1, 0, 0);
      table.SetCells(col, 1, TranslateStr("В изделии"));
      table.SetCells(col + 1, 1, TranslateStr("Всего"));
    }
  }

  // Has to precede the rows, because the combined band column prints the indices assigned here.
  BuildLegend(table, list, fileFormat, mode);

  // The rows.
  bool combinedWritten = false;
  int32_t row = header, number = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TCustomSpecifObj& obj = list.Items(i);
    // Keeps edge-band items when onlyButts is set and everything else when it is not. The running
    // number below counts just the kept items, so it has no gaps.
    if ((obj.ObjType() == otKromka) != onlyButts) continue;
    ++number;
    EnsureRows(table, row + 1);
    int32_t used = 1;
    // Either cast may give null for an item of another class; the cells that need it are then left
    // unwritten.
    auto* sized = dynamic_cast<TSpecifObject3D*>(&obj);
    auto* custom = dynamic_cast<TSpecifCustomPanel*>(&obj);
    TSpecifCustomPanel* panel = IsPanel(obj) ? custom : nullptr;
    int32_t col = 0;
    for (TOutInfoFormatItem* item : items) {
      const int32_t n = std::max(item->ColCount, 1);
      auto put = [&](int32_t offset, const std::string& text) {
        // Drops a value beyond the item's own columns. Without this a two-value kind shown in one
        // column would write its second value into the neighbour's cell.
        if (offset < n) table.SetCells(col + offset, row, text);
      };
      auto side = [&](const TSpecifButtList& bands, bool article) {
        const std::vector<std::string> texts = SideTexts(bands, article, mode);
        if (texts.empty()) return;
        // One item must stay one record in a DBF file, so its bands share a cell instead of
        // spreading over rows.
        if (fileFormat == ffDBF) {
          std::string joined;
          for (size_t k = 0; k < texts.size(); ++k)
            joined += (k ? ";" : "") + texts[k];
          put(0, joined);
          return;
        }
        EnsureRows(table, row + int32_t(texts.size()));
        for (size_t k = 0; k < texts.size(); ++k)
          table.SetCells(col, row + int32_t(k), texts[k]);
        // The item takes as many rows as its longest side column. With three bands on top and one
        // on the left, an item starting at row 2 fills rows 2 to 4 and the next starts at row 5.
        used = std::max(used, int32_t(texts.size()));
      };
      switch (item->Column()) {
      case ctNumber: put(0, std::to_string(number)); break;
      case octPosition: put(0, obj.Position()); break;
      case octName: put(0, ExtractMaterialName(obj.Name())); break;
      case octDetail: put(0, CodeOf(obj.Position(), false)); break;
      case octMaterial: put(0, ExtractMaterialName(obj.Material())); break;
      case octArticul: put(0, ExtractMaterialArticle(obj.Material())); break;
      case octThickness:
        if (sized) put(0, SizeText(sized->Thickness));
        break;
      case octCount: put(0, std::to_string(obj.Count())); break;
      case octCountInProduc:
        put(0, std::to_string(CountPerProduct(obj.Count())));
        put(1, std::to_string(obj.Count()));
        break;
      case octZagotovka:
        // The comma joins both writes into one statement, so both depend on the null test.
        if (sized) put(0, SizeText(sized->GabRaspilWidth)), put(1, SizeText(sized->GabRaspilHeight));
        break;
      case octDetalBezOblic:
        if (sized) put(0, SizeText(sized->GabDetailNotKromkaWidth)), put(1, SizeText(sized->GabDetailNotKromkaHeight));
        break;
      case octGotovayaDetal:
        if (sized) put(0, SizeText(sized->GabDetailWidth)), put(1, SizeText(sized->GabDetailHeight));
        break;
      case octPaz:
        if (panel) {
          std::string cuts;
          for (size_t k = 0; k < panel->Cuts.size(); ++k)
            cuts += (k ? "," : "") + panel->Cuts[k];
          put(0, cuts);
        }
        break;
      case octOblicovkeL1Art:
        if (panel) side(panel->ButtsTop, true);
        break;
      case octOblicovkaL1:
        if (panel) side(panel->ButtsTop, false);
        break;
      case octOblicovkeL2Art:
        if (panel) side(panel->ButtsBottom, true);
        break;
      case octOblicovkaL2:
        if (panel) side(panel->ButtsBottom, false);
        break;
      case octOblicovkeW1Art:
        if (panel) side(panel->ButtsLeft, true);
        break;
      case octOblicovkaW1:
        if (panel) side(panel->ButtsLeft, false);
        break;
      case octOblicovkeW2Art:
        if (panel) side(panel->ButtsRight, true);
        break;
      case octOblicovkaW2:
        if (panel) side(panel->ButtsRight, false);
        break;
      case octOblicovkaLLWW:
        if (panel) {
          put(0, CombinedCode(*panel, fileFormat));
          combinedWritten = true;
        }
        break;
      case octOrient:
        if (custom && custom->TextureOrientation == ftoNone) put(0, TranslateStr("Не задана"));
        break;
      case gctObozn: put(0, SecondHeaderValue(table) + "." + PositionThreeDigits(obj.Position())); break;
      default: break; // ctDescription, gctNil
      }
      // Advances by the width the header loop used, also when the switch wrote nothing.
      col += n;
    }
    row += used;
  }
  // With no items kept, row still equals the header height and the table ends as its header alone.
  table.SetRowCount(row);
  // The legend explains the numbers of the combined column and has no use without it. It can be
  // cleared only now, since the footer also served to compute the indices.
  if (!combinedWritten) table.Footer().clear();
  RemoveEmptyColumns(table, format);
}

void TTableSpecifExport::FillTableButts(TSpecificTable& table, TSpecifObjList& list) {
  TOutInfoFormat& format = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatSpecifButts;
  // Here each visible item takes exactly one column whatever its ColCount, so k serves as both
  // item and column index.
  const int32_t cols = format.VisibleCount();
  table.SetColCount(cols);
  table.SetRowCount(1);
  for (int32_t k = 0; k < cols; ++k)
    table.SetCells(k, 0, format.VisibleItem(k)->Caption());
  for (int32_t i = 0; i < list.Count(); ++i) {
    TCustomSpecifObj& obj = list.Items(i);
    if (obj.ObjType() != otKromka) continue;
    auto* band = dynamic_cast<TSpecifObject3D*>(&obj);
    const int32_t row = table.RowCount();
    table.SetRowCount(row + 1);
    for (int32_t k = 0; k < cols; ++k) {
      std::string text;
      switch (format.VisibleItem(k)->Column()) {
      // With the captions in row 0, the row index is also the running number: the first band lands
      // in row 1 and gets "1".
      case ctNumber: text = std::to_string(row); break;
      case gctObozn: text = SecondHeaderValue(table) + "." + PositionThreeDigits(obj.Position()); break;
      case bctPosition: text = obj.Position(); break;
      case bctMaterial: text = ExtractMaterialName(obj.Material()); break;
      case bctArticul: text = ExtractMaterialArticle(obj.Material()); break;
      case bctSign: text = obj.Name(); break;
      case bctThickness:
        if (band) text = ChisloToStrRz(band->Thickness);
        break;
      case bctLength:
        if (band) text = ChisloToStrRz(band->GabRaspilWidth);
        break;
      case bctWidth:
        if (band) text = ChisloToStrRz(band->GabRaspilHeight);
        break;
      case bctCount: text = std::to_string(obj.Count()); break;
      default: break;
      }
      table.SetCells(k, row, text);
    }
  }
  RemoveEmptyColumns(table, format);
}

void TTableSpecifExport::FillTableAssembly(TSpecificTable& table, TSpecifObjList& list) {
  TOutInfoFormat& format = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatAssembly;
  const bool project = DrawingsParams()->Mode() == dmSpecifProject;
  const int32_t header = project ? 2 : 1;
  const int32_t visible = format.VisibleCount();
  table.SetColCount(visible);
  // No item is filtered out or spread over rows, so the height is known in advance and item i
  // always sits in row i plus the header height.
  table.SetRowCount(list.Count() + header);
  // The header; in the project mode each item takes its ColCount columns.
  std::vector<int32_t> first(visible), width(visible, 1);
  int32_t col = 0;
  for (int32_t k = 0; k < visible; ++k) {
    TOutInfoFormatItem* item = format.VisibleItem(k);
    first[k] = col;
    if (project && item->ColCount > 1) {
      width[k] = item->ColCount;
      // One column per item was reserved above, so only the extra ones are added.
      table.SetColCount(table.ColCount() + item->ColCount - 1);
    }
    table.SetCells(col, 0, item->Caption());
    if (project) {
      if (item->Column() == actCountInProduc && width[k] >= 2) {
        table.MergeCells(col, 0, col + 1, 0, 0);
        table.SetCells(col, 1, TranslateStr("В изделии"));
        table.SetCells(col + 1, 1, TranslateStr("Всего"));
      } else {
        // Covers the item's full width and both header rows, so its caption stands as one cell.
        table.MergeCells(col, 0, col + width[k] - 1, 1, 0);
      }
    }
    col += width[k];
  }
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCustomSpecifObj& obj = list.Items(i);
    const int32_t row = i + header;
    for (int32_t k = 0; k < visible; ++k) {
      const int32_t c = first[k];
      switch (format.VisibleItem(k)->Column()) {
      case ctNumber: table.SetCells(c, row, std::to_string(i + 1)); break;
      case actPosition: table.SetCells(c, row, obj.Position()); break;
      case actName: table.SetCells(c, row, ExtractMaterialName(obj.Name())); break;
      case actDetail: table.SetCells(c, row, CodeOf(obj.Position(), true)); break;
      // The article comes from the name here, not from the material as in the parts table.
      case actArticul: table.SetCells(c, row, ExtractMaterialArticle(obj.Name())); break;
      case actCount: table.SetCells(c, row, std::to_string(obj.Count())); break;
      case actCountInProduc:
        table.SetCells(c, row, std::to_string(CountPerProduct(obj.Count())));
        // Outside the project mode the width stays 1, and only the count per product is written;
        // the total would otherwise land in the next item's column.
        if (width[k] >= 2) table.SetCells(c + 1, row, std::to_string(obj.Count()));
        break;
      default: break;
      }
    }
  }
  RemoveEmptyColumns(table, format);
}

} // namespace orv
