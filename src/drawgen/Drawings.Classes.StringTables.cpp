/*
 * Keeps a table of strings with column widths and row heights in drawing units, plus a list of
 * merged regions laid over it, and turns both into lines and texts in the drawer's buffer. The
 * region list is only consulted: texts stay in the cells they were set in, and a cell finds its
 * region by lookup. Draw measures the texts, fits the columns to them, then draws the grid and the
 * texts, an order that matters because both drawing steps read the fitted widths. The table's top
 * left corner is the origin and y falls from row to row, so edges below the first row have
 * negative y.
 */
#include "drawgen/Drawings.Classes.StringTables.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "drawgen/Drawings.Objects3D.HLOptimizer.h"
#include "drawings/core/Drawings.Params.Formats.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Upright letters.
constexpr int16_t Upright = 90;

// The height goes in as the paper size, not divided by the scale. Callers compare the result
// directly with column widths, so it counts as drawing units.
double TextLengthAt(const std::string& text, double height) {
  return GetTextLength(Upright, text, 1, height);
}

} // namespace

// ---------------------------------------------------------------------------
// TMergedCells

TMergedCell* TMergedCells::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw ERangeError();
  return FItems[size_t(index)].get();
}

// Stores a copy in its own allocation, so the returned pointer stays good while the list grows,
// until that region is freed.
TMergedCell* TMergedCells::Add(const TMergedCell& cell) {
  FItems.push_back(std::make_unique<TMergedCell>(cell));
  return FItems.back().get();
}

// Matches only the region's first corner; a cell merely covered by a region gives nil.
// GetMergeCell is the lookup by coverage.
TMergedCell* TMergedCells::FindMergedCell(int32_t col1, int32_t row1) const {
  for (const auto& m : FItems)
    if (m->Col1 == col1 && m->Row1 == row1) return m.get();
  return nullptr;
}

// Takes the cell in col1 and row1 and overwrites them with the region's first corner. Where
// regions overlap, the one added first wins. On a miss no argument is changed, so callers can
// preset the values they want for a plain cell.
bool TMergedCells::GetMergeCell(int32_t& col1, int32_t& row1, int32_t& col2, int32_t& row2, int32_t& textAlign) const {
  for (const auto& m : FItems)
    if (m->Col1 <= col1 && col1 <= m->Col2 && m->Row1 <= row1 && row1 <= m->Row2) {
      col1 = m->Col1;
      row1 = m->Row1;
      col2 = m->Col2;
      row2 = m->Row2;
      textAlign = m->TextAlign;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------
// TStringTable

TStringTable::TStringTable(int32_t cols, int32_t rows) {
  SetColCount(cols);
  SetRowCount(rows);
}

TStringTable::~TStringTable() {
  SetColCount(0);
  SetRowCount(0);
}

void TStringTable::Clear() {
  TCustomItemDrawer::Clear();
  SetRowCount(0);
  SetColCount(0);
}

double TStringTable::DefaultSize() {
  const TGprDat& g = Gpr();
  return 2 * g.ParRazRis.VysTxt / g.TekMstb;
}

// Keeps the widths and texts of the columns that remain, and cuts or adds at the right end. Each
// row is resized with the widths, because cells are indexed on the rule that a row is as long as
// the width list.
void TStringTable::SetColCount(int32_t value) {
  if (value < 0) throw ERangeError();
  if (value == ColCount()) return;
  FColWidths.resize(size_t(value), DefaultSize());
  for (auto& row : FData)
    row.resize(size_t(value));
}

void TStringTable::SetRowCount(int32_t value) {
  if (value < 0) throw ERangeError();
  if (value == RowCount()) return;
  FRowHeights.resize(size_t(value), DefaultSize());
  // New rows are created at the full column count, which keeps the table rectangular.
  FData.resize(size_t(value), std::vector<std::string>(size_t(ColCount())));
}

double TStringTable::Width() const {
  double w = 0;
  for (double v : FColWidths)
    w += v;
  return w;
}

double TStringTable::Height() const {
  double h = 0;
  for (double v : FRowHeights)
    h += v;
  return h;
}

// Overwrites the sizes of present cells only; rows and columns added later still start at
// DefaultSize.
void TStringTable::SetDefaultCellSize(double value) {
  std::fill(FColWidths.begin(), FColWidths.end(), value);
  std::fill(FRowHeights.begin(), FRowHeights.end(), value);
}

double TStringTable::ColWidths(int32_t col) const {
  if (col < 0 || col >= ColCount()) throw ERangeError();
  return FColWidths[size_t(col)];
}

void TStringTable::SetColWidths(int32_t col, double value) {
  if (col < 0 || col >= ColCount()) throw ERangeError();
  FColWidths[size_t(col)] = value;
}

double TStringTable::RowHeights(int32_t row) const {
  if (row < 0 || row >= RowCount()) throw ERangeError();
  return FRowHeights[size_t(row)];
}

void TStringTable::SetRowHeights(int32_t row, double value) {
  if (row < 0 || row >= RowCount()) throw ERangeError();
  FRowHeights[size_t(row)] = value;
}

// Negative indices raise ERangeError, while indices past the end raise a message with the index
// and the table's size. The row is tested before the column because the column test reads that
// row.
void TStringTable::CheckCell(int32_t col, int32_t row) const {
  if (col < 0 || row < 0) throw ERangeError();
  if (row >= RowCount())
    throw Exception("Строка = " + std::to_string(row) +
                    " не найдена в таблице. Всего строк = " + std::to_string(RowCount()));
  if (col >= static_cast<int32_t>(FData[size_t(row)].size()))
    throw Exception("Колонка = " + std::to_string(col) +
                    " не найдена в таблице. Всего колонок = " + std::to_string(ColCount()));
}

const std::string& TStringTable::Cells(int32_t col, int32_t row) const {
  CheckCell(col, row);
  return FData[size_t(row)][size_t(col)];
}

void TStringTable::SetCells(int32_t col, int32_t row, const std::string& value) {
  CheckCell(col, row);
  FData[size_t(row)][size_t(col)] = value;
}

// ---------------------------------------------------------------------------
// TStringTableMerged

TStringTableMerged::TStringTableMerged(int32_t cols, int32_t rows)
    : TStringTable(cols, rows), FMergedCells(std::make_unique<TMergedCells>()) {}

TStringTableMerged::~TStringTableMerged() {
  FMergedCells.reset();
}

void TStringTableMerged::Clear() {
  TStringTable::Clear();
  FMergedCells->Clear();
}

// A region is identified by its first corner: merging again from that corner can only extend it,
// and the new alignment replaces the old. For example (1,1)-(3,1) followed by (1,1)-(2,4) leaves
// (1,1)-(3,4). Any other corner adds a region, even over an existing one.
void TStringTableMerged::MergeCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t textAlign) {
  if (TMergedCell* m = FMergedCells->FindMergedCell(col1, row1)) {
    m->Col2 = std::max(m->Col2, col2);
    m->Row2 = std::max(m->Row2, row2);
    m->TextAlign = textAlign;
    return;
  }
  FMergedCells->Add(TMergedCell(col1, row1, col2, row2, textAlign));
}

// Stored as a region of one cell. On the first corner of an existing region it changes the
// alignment and leaves the extent, since MergeCells keeps the larger end.
void TStringTableMerged::AlignCell(int32_t col, int32_t row, int32_t textAlign) {
  MergeCells(col, row, col, row, textAlign);
}

// A covered cell answers with the text of its region's first corner. Alignment -1 turns this off,
// so such a cell keeps its own text, as does one whose region starts outside the table. The cell
// itself is not range checked here.
std::string TStringTableMerged::ShownText(int32_t col, int32_t row) const {
  int32_t c1 = col, r1 = row, c2 = 0, r2 = 0, align = 0;
  if (FMergedCells->GetMergeCell(c1, r1, c2, r2, align) && align != -1 && (c1 != col || r1 != row) && r1 >= 0 &&
      r1 < RowCount() && c1 >= 0 && c1 < ColCount())
    return FData[size_t(r1)][size_t(c1)];
  return FData[size_t(row)][size_t(col)];
}

// Sums the sizes before the cell, so with widths 10, 20, 30 column 1 runs from 10 to 30. With
// merged set, the answer is the box around the region's two corner cells. The table needs at least
// one column and one row.
TTableRect TStringTableMerged::CellRect(int32_t col, int32_t row, bool merged) const {
  auto single = [this](int32_t c, int32_t r) {
    // Cells beyond the table (a region reaching past it) end at its edge.
    c = std::clamp(c, 0, ColCount() - 1);
    r = std::clamp(r, 0, RowCount() - 1);
    TTableRect rect;
    for (int32_t i = 0; i < c; ++i)
      rect.Left += FColWidths[size_t(i)];
    for (int32_t i = 0; i < r; ++i)
      rect.Top -= FRowHeights[size_t(i)];
    rect.Right = rect.Left + FColWidths[size_t(c)];
    rect.Bottom = rect.Top - FRowHeights[size_t(r)];
    return rect;
  };
  int32_t c1 = col, r1 = row, c2 = 0, r2 = 0, align = 0;
  if (!merged || !FMergedCells->GetMergeCell(c1, r1, c2, r2, align)) return single(col, row);
  const TTableRect a = single(c1, r1), b = single(c2, r2);
  return {std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// Regions wholly to the right move one column left, those wholly to the left stay, and those that
// include the column are dropped. Deleting column 2 turns columns 3-4 into 2-3, keeps 0-1 and
// removes 1-3. The cells of a dropped region keep their texts and become plain cells.
void TStringTableMerged::DeleteColumn(int32_t col) {
  if (col < 0 || col >= ColCount()) throw ERangeError();
  FColWidths.erase(FColWidths.begin() + col);
  for (auto& row : FData)
    row.erase(row.begin() + col);
  TMergedCells kept;
  for (int32_t i = 0; i < FMergedCells->Count(); ++i) {
    TMergedCell m = *FMergedCells->Items(i);
    if (m.Col1 > col) {
      --m.Col1;
      --m.Col2;
    } else if (m.Col2 >= col) {
      continue;
    }
    kept.Add(m);
  }
  FMergedCells->Clear();
  for (int32_t i = 0; i < kept.Count(); ++i)
    FMergedCells->Add(*kept.Items(i));
}

// Widens each column to its longest text and then applies the adapter's limit, if there is one. A
// column is never narrowed to fit short texts; only the limit can make it narrower than it was.
void TStringTableMerged::AutoSizeColumns() {
  const TGprDat& g = Gpr();
  const double scale = g.TekMstb;
  const double height = g.ParRazRis.VysTxt;
  for (int32_t c = 0; c < ColCount(); ++c) {
    TOutInfoFormatItem* item = FColumnAdapter ? FColumnAdapter->VisibleColItem(c) : nullptr;
    // A width below 1 sets no limit.
    if (item && item->WidthCol() < 1) item = nullptr;
    double content = 0;
    for (int32_t r = 0; r < RowCount(); ++r) {
      int32_t c1 = c, r1 = r, c2 = 0, r2 = 0, align = 0;
      const bool merged = FMergedCells->GetMergeCell(c1, r1, c2, r2, align);
      double w = 0;
      // Picks the same text as ShownText, but from the measured lengths; ShownText is used only
      // when nothing has been measured.
      if (!FLengths.empty() && merged && align != -1 && r1 >= 0 && r1 < RowCount() && c1 >= 0 && c1 < ColCount())
        w = FLengths[size_t(r1) * size_t(ColCount()) + size_t(c1)];
      else if (!FLengths.empty())
        w = FLengths[size_t(r) * size_t(ColCount()) + size_t(c)];
      else
        w = TextLengthAt(ShownText(c, r), height);
      // Room for the margin of 2 on paper that DrawTexts leaves on either side.
      w += 4 / scale;
      // A region's text is shared evenly by its columns: at scale 0.1 a length of 80 plus 40 of
      // margin over three columns asks 40 of each.
      if (merged && c2 >= c1) w /= (c2 - c1 + 1);
      content = std::max(content, w);
    }
    double& width = FColWidths[size_t(c)];
    width = std::max(width, content);
    // The limit is a paper width and is applied last, so it wins over the content; DrawTexts then
    // squeezes the text to fit.
    if (item && item->WidthCol() / scale < width) width = item->WidthCol() / scale;
  }
}

void TStringTableMerged::Draw() {
  // Every text is measured once, for the fit and for the drawing.
  const double height = Gpr().ParRazRis.VysTxt;
  // One length per cell, row after row; empty cells keep 0.
  FLengths.assign(size_t(ColCount()) * size_t(RowCount()), 0.0);
  for (int32_t r = 0; r < RowCount(); ++r)
    for (int32_t c = 0; c < ColCount(); ++c)
      if (const std::string& t = FData[size_t(r)][size_t(c)]; !t.empty())
        FLengths[size_t(r) * size_t(ColCount()) + size_t(c)] = TextLengthAt(t, height);
  // Clears the lengths on leaving Draw, also by an exception. Elsewhere a non-empty list means the
  // lengths are current, so leftovers would be used for changed texts or indexed with another
  // column count.
  struct TForget {
    std::vector<double>& Lengths;
    ~TForget() { Lengths.clear(); }
  } forget{FLengths};
  AutoSizeColumns();
  DrawGrid();
  DrawTexts();
}

void TStringTableMerged::DrawGrid() {
  if (ColCount() == 0 || RowCount() == 0) return;
  // Column and row edges once, so that the cell rectangles add up exactly.
  std::vector<double> xs(size_t(ColCount()) + 1, 0.0), ys(size_t(RowCount()) + 1, 0.0);
  for (int32_t c = 0; c < ColCount(); ++c)
    xs[size_t(c) + 1] = xs[size_t(c)] + FColWidths[size_t(c)];
  for (int32_t r = 0; r < RowCount(); ++r)
    ys[size_t(r) + 1] = ys[size_t(r)] - FRowHeights[size_t(r)];
  auto clampC = [this](int32_t c) { return std::clamp(c, 0, ColCount() - 1); };
  auto clampR = [this](int32_t r) { return std::clamp(r, 0, RowCount() - 1); };

  // The edge between two neighbouring cells comes twice (once from each
  // cell), and a grid line is made of one edge per cell it passes. One-cell
  // edges are marked in a grid of such edges and handed to the optimiser
  // already joined into their runs along each grid line (exactly what it
  // would join, found in one pass); the longer edges of merged regions are
  // few and go to it as they are, once each. Edges are held by their grid
  // indices, so equal and touching edges are found exactly.
  const size_t cols = size_t(ColCount()), rows = size_t(RowCount());
  // A table of 2 columns and 3 rows has 4 horizontal lines of 2 edges and 3 rows of 3 vertical
  // edges, hence the different row strides of the two arrays.
  std::vector<uint8_t> unitH((rows + 1) * cols, 0), unitV(rows * (cols + 1), 0);
  struct TEdge {
    int32_t A1, B1, A2, B2; // column and row grid indices of both ends
    auto Key() const { return std::tie(A1, B1, A2, B2); }
  };
  std::vector<TEdge> longEdges;
  std::vector<THLLine> store;
  store.reserve(rows * cols * 2 + rows + cols);
  auto emit = [&](int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
    store.emplace_back(TVector3d{xs[size_t(a1)], ys[size_t(b1)], 0}, TVector3d{xs[size_t(a2)], ys[size_t(b2)], 0});
  };
  auto addEdge = [&](int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
    // Puts the ends in a fixed order. Outlines are walked around the cell, so neighbours give
    // their shared edge in opposite directions, and without this a long edge would get two
    // different keys.
    if (std::tie(a2, b2) < std::tie(a1, b1)) std::swap(a1, a2), std::swap(b1, b2);
    uint8_t* mark = nullptr;
    if (b1 == b2 && a2 == a1 + 1)
      mark = &unitH[size_t(b1) * cols + size_t(a1)];
    else if (a1 == a2 && b2 == b1 + 1)
      mark = &unitV[size_t(b1) * (cols + 1) + size_t(a1)];
    if (!mark) {
      longEdges.push_back({a1, b1, a2, b2});
      return;
    }
    *mark = 1;
  };
  for (int32_t r = 0; r < RowCount(); ++r)
    for (int32_t c = 0; c < ColCount(); ++c) {
      // Each cell of a region adds the outline of the whole region, so edges inside it never
      // appear; the repeats vanish in the marks and in the sorted long edges.
      int32_t c1 = c, r1 = r, c2 = c, r2 = r, align = 0;
      if (!FMergedCells->GetMergeCell(c1, r1, c2, r2, align)) {
        c1 = c2 = c;
        r1 = r2 = r;
      }
      // A region reaching past the table is cut at its edge, which keeps the indices inside the
      // mark arrays and the coordinate lists.
      c1 = clampC(c1), c2 = clampC(c2), r1 = clampR(r1), r2 = clampR(r2);
      const int32_t left = std::min(c1, c2), right = std::max(c1, c2) + 1;
      const int32_t top = std::min(r1, r2), bottom = std::max(r1, r2) + 1;
      addEdge(left, top, right, top);
      addEdge(right, top, right, bottom);
      addEdge(right, bottom, left, bottom);
      addEdge(left, bottom, left, top);
    }
  // Joins neighbouring marks into runs: marks 1, 1, 0, 1 along a line give one line from 0 to 2
  // and one from 3 to 4.
  for (size_t b = 0; b <= rows; ++b)
    for (size_t a = 0; a < cols;) {
      if (!unitH[b * cols + a]) {
        ++a;
        continue;
      }
      size_t end = a;
      while (end < cols && unitH[b * cols + end])
        ++end;
      emit(int32_t(a), int32_t(b), int32_t(end), int32_t(b));
      a = end;
    }
  for (size_t a = 0; a <= cols; ++a)
    for (size_t b = 0; b < rows;) {
      if (!unitV[b * (cols + 1) + a]) {
        ++b;
        continue;
      }
      size_t end = b;
      while (end < rows && unitV[end * (cols + 1) + a])
        ++end;
      emit(int32_t(a), int32_t(b), int32_t(a), int32_t(end));
      b = end;
    }
  // Sorting brings equal edges together, so comparing with the previous one is enough to emit each
  // once.
  std::sort(longEdges.begin(), longEdges.end(), [](const TEdge& x, const TEdge& y) { return x.Key() < y.Key(); });
  for (size_t i = 0; i < longEdges.size(); ++i)
    if (i == 0 || longEdges[i].Key() != longEdges[i - 1].Key())
      emit(longEdges[i].A1, longEdges[i].B1, longEdges[i].A2, longEdges[i].B2);
  THLLines lines;
  lines.reserve(store.size());
  // Pointers are taken only after the last emit, since a growing store could move its lines. The
  // store must outlive the list.
  for (THLLine& l : store)
    lines.push_back(&l);
  lines.FuseByPointKD({});
  lines.FuseByLinesKD({});

  TOblBufer* target = DrBufer();
  const TPColor color = Gpr().TablColor[2];
  for (const THLLine* l : lines) {
    const double dx = l->Pos2.x - l->Pos1.x, dy = l->Pos2.y - l->Pos1.y;
    // A column or row of zero size gives lines without length, which are not drawn.
    if (std::hypot(dx, dy) < 1e-9) continue;
    if (std::max({std::fabs(l->Pos1.x), std::fabs(l->Pos1.y), std::fabs(l->Pos2.x), std::fabs(l->Pos2.y)}) > 1e11)
      continue;
    NewLin(target, color, 2, 0, 0, -1, LIN{l->Pos1.x, l->Pos1.y, l->Pos2.x, l->Pos2.y});
  }
}

// Draws each non-empty cell's own text, placed in the box of its region if it has one. Covered
// cells are not skipped, so a region shows a single text only while its other cells are empty.
void TStringTableMerged::DrawTexts() {
  const TGprDat& g = Gpr();
  const double scale = g.TekMstb;
  const double height = g.ParRazRis.VysTxt;
  const double m = 2 / scale;
  const double h = height / scale;
  const TPColor color = g.TablColor[2];
  TOblBufer* target = DrBufer();
  for (int32_t c = 0; c < ColCount(); ++c)
    for (int32_t r = 0; r < RowCount(); ++r) {
      const std::string& text = FData[size_t(r)][size_t(c)];
      if (text.empty()) continue;
      const double L =
          FLengths.empty() ? TextLengthAt(text, height) : FLengths[size_t(r) * size_t(ColCount()) + size_t(c)];
      const TTableRect cell = CellRect(c, r, false);
      const double cellMid = (cell.Top + cell.Bottom) / 2;
      int32_t c1 = c, r1 = r, c2 = c, r2 = r, align = 0;
      const bool inRegion = FMergedCells->GetMergeCell(c1, r1, c2, r2, align);
      const TTableRect box = inRegion ? CellRect(c, r, true) : cell;
      // Squeezes a text that is too long, but never stretches a short one. In a box 100 wide with
      // margins of 20, a length of 120 gives 60 / 120 = 0.5, while a length of 40 gives 1.5, held
      // at 1.
      double f = L > 0 ? (box.Right - box.Left - 2 * m) / L : 1;
      f = std::min(f, 1.0);
      Pnt p;
      uint8_t anchor = 0;
      if (!inRegion) {
        p = {cell.Left + m, cellMid - h / 2};
      } else {
        // Alignments 1 to 9 read like a 3 by 3 grid from the top left. The x stored is the left
        // end of the squeezed text whatever the anchor: in a box from 0 to 100 with margins of 20,
        // a text 40 long starts at 20, 30 or 40.
        switch (align) {
        case 1:
        case 4:
        case 7: p.xp = box.Left + m; break;
        case 3:
        case 6:
        case 9:
          p.xp = box.Right - m - f * L;
          anchor = 2;
          break;
        default:
          p.xp = (box.Left + box.Right) / 2 - f * L / 2;
          anchor = 1;
          break;
        }
        const double regionMid = (box.Top + box.Bottom) / 2;
        // The y stored is the bottom of the text, which is why the top row subtracts the text
        // height as well as the margin. From 0 down to -100 with height 30 and margin 20 it is
        // -50, -65 or -80.
        switch (align) {
        case 1:
        case 2:
        case 3: p.yp = box.Top - h - m; break;
        case 4:
        case 5:
        case 6: p.yp = regionMid - h / 2; break;
        case 7:
        case 8:
        case 9: p.yp = box.Bottom + m; break;
        // Other values, -1 among them, centre the text: over the whole region if it spans several
        // rows, else in the cell's own row.
        default: p.yp = (r2 > r1 ? regionMid : cellMid) - h / 2; break;
        }
      }
      NewTextEl(target, color, Upright, 0, height, f, anchor, 0, p, text);
    }
}

} // namespace orv
