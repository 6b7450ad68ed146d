/*
 * Builds a workbook in memory and turns it into one byte stream, stored as "Workbook" in a
 * compound file. Cells refer by index to fonts, formats and strings held by the workbook, so these
 * are added first; the tables only grow, which keeps every index given out valid. On saving, the
 * workbook writes its global records with empty sheet offsets, then each sheet appends its own
 * part and its offset is patched in. Each sheet keeps the bytes of its blocks of 32 rows between
 * saves, and a change to a row or its cells drops the block it lies in.
 */
#include "formats/XlsWorkbook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/CompoundFile.h"

namespace orv {

namespace {

// WriteSst splits by this limit. Begin and End do not enforce it, so any other writer of long
// bodies must keep to it by itself.
constexpr size_t kMaxRecordBody = 8224;
constexpr uint16_t kStyleXfCount = 15;    // style records before the cell records
constexpr uint16_t kFirstOwnFormat = 164; // number formats of one's own
// A row's slot in FBlocks is row / 32: row 70 lies in slot 2, which covers rows 64 to 95.
constexpr int32_t kRowBlock = 32;

// A growing byte buffer with the record framing.
class TBiffWriter {
public:
  // Holds a reference, so several writers may append to one vector in turn. The open record's
  // position belongs to each writer; a record must be ended by the writer that began it, and
  // records do not nest.
  explicit TBiffWriter(std::vector<uint8_t>& out) : FOut(out) {}

  void U8(uint8_t v) { FOut.push_back(v); }
  void U16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Bytes(b, 2);
  }
  void U32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  // Copies the host's bytes as they lie, so unlike U16 and U32 this relies on a little-endian
  // machine with 8-byte IEEE doubles.
  void F64(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    Bytes(b, 8);
  }
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    FOut.insert(FOut.end(), p, p + n);
  }
  void Zeros(size_t n) { FOut.insert(FOut.end(), n, 0); }

  // Starts a record; End fills in its length.
  void Begin(uint16_t type) {
    U16(type);
    // Remembered as an index and not a pointer, because the buffer may move while the body is
    // written.
    FLengthAt = FOut.size();
    U16(0);
  }
  void End() {
    // The two length bytes themselves are not part of the body, hence the 2. The field holds 16
    // bits, so a body must stay below 65,536 bytes.
    const size_t n = FOut.size() - FLengthAt - 2;
    FOut[FLengthAt] = uint8_t(n);
    FOut[FLengthAt + 1] = uint8_t(n >> 8);
  }
  // Bytes of the body written so far.
  size_t BodySize() const { return FOut.size() - FLengthAt - 2; }
  // Offset of the current record's header from its start.
  size_t RecordOffset() const { return FOut.size() - (FLengthAt - 2); }
  size_t Pos() const { return FOut.size(); }
  // Overwrites four bytes already written, at an absolute position in the buffer; the space must
  // have been reserved before, as U32(0) does for the sheet offsets.
  void PatchU32(size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
      FOut[at + k] = uint8_t(v >> (8 * k));
  }

  void Record(uint16_t type, std::initializer_list<uint16_t> words) {
    Begin(type);
    for (uint16_t w : words)
      U16(w);
    End();
  }

private:
  std::vector<uint8_t>& FOut;
  size_t FLengthAt = 0;
};

// UTF-8 text as stored characters: one byte each when all are below 256.
void EncodeText(const std::string& text, std::vector<uint8_t>& chars, uint16_t& length, bool& wide, size_t limit) {
  std::u16string u = Utf8ToUtf16(text);
  // The limit counts UTF-16 units, not UTF-8 bytes; longer text is cut without an error. Both
  // limits in use, 255 and 32767, fit the 16-bit length.
  if (u.size() > limit) u.resize(limit);
  length = static_cast<uint16_t>(u.size());
  // One character above 255 makes the whole string wide: "Aж" is stored as 41 00 36 04, four bytes
  // with a length of 2, while "A" alone takes the single byte 41.
  wide = std::any_of(u.begin(), u.end(), [](char16_t c) { return c > 0xFF; });
  chars.clear();
  chars.reserve(u.size() * (wide ? 2 : 1));
  for (char16_t c : u) {
    chars.push_back(uint8_t(c));
    if (wide) chars.push_back(uint8_t(c >> 8));
  }
}

// A string with a one-byte (short) or two-byte length and its option byte.
void WriteUnicode(TBiffWriter& w, const std::string& text, bool shortLength) {
  std::vector<uint8_t> chars;
  uint16_t length = 0;
  bool wide = false;
  EncodeText(text, chars, length, wide, shortLength ? 255 : 32767);
  if (shortLength)
    w.U8(uint8_t(length));
  else
    w.U16(length);
  w.U8(wide ? 1 : 0);
  w.Bytes(chars.data(), chars.size());
}

void WriteFont(TBiffWriter& w, const TXlsFont& f) {
  w.Begin(0x0031);
  // Heights are written in twentieths of a point: 10 points become 200. The clamp keeps the result
  // from 1 point up to 8191 twentieths.
  w.U16(static_cast<uint16_t>(std::clamp(std::lround(f.Height * 20), 20L, 8191L)));
  w.U16(uint16_t((f.Bold ? 0x0001 : 0) | (f.Italic ? 0x0002 : 0))); // bit 0: bold, as readers of old files expect
  w.U16(f.Color);
  w.U16(f.Bold ? 700 : 400);
  w.U16(0);
  w.U8(f.Underline ? 1 : 0);
  w.U8(0);
  w.U8(f.CharSet);
  w.U8(0);
  WriteUnicode(w, f.Name, true);
  w.End();
}

// Steps over the index 4 that the format leaves out: fonts 0 to 3 keep their index, font 4 is
// referred to as 5, font 5 as 6. The FONT records themselves are written without a gap.
uint16_t FontRecordIndex(int32_t font) {
  return static_cast<uint16_t>(font < 4 ? font : font + 1);
}

void WriteXf(TBiffWriter& w, const TXlsCellFormat& f, bool style) {
  w.Begin(0x00E0);
  w.U16(FontRecordIndex(f.Font));
  w.U16(f.NumberFormat);
  w.U16(style ? 0xFFF5 : 0x0001); // locked; a style record has no parent
  // Horizontal alignment takes the low three bits, wrapping bit 3, vertical alignment the bits
  // from 4 up. Centred, wrapped text at the bottom gives 2 + 8 + 0x20 = 0x2A.
  w.U8(uint8_t(uint8_t(f.HAlign) | (f.Wrap ? 0x08 : 0) | (uint8_t(f.VAlign) << 4)));
  w.U8(0);
  w.U8(0);
  w.U8(style ? 0 : 0xFC);
  const TXlsBorder& b = f.Border;
  // A side without a line gets colour 0, whatever colour the border has; the mask keeps a colour
  // within its seven bits, so it cannot spill into the next field.
  auto colour = [&](TXlsLine line) -> uint32_t { return line == TXlsLine::None ? 0 : (b.Color & 0x7F); };
  // Four line styles of four bits each, then the left and right colours of seven bits. Thin lines
  // in colour 8 on all sides give 0x04081111 here, and 0x0408 for the top and bottom colours
  // below.
  w.U32(uint32_t(b.Left) | uint32_t(b.Right) << 4 | uint32_t(b.Top) << 8 | uint32_t(b.Bottom) << 12 |
        colour(b.Left) << 16 | colour(b.Right) << 23);
  w.U32(colour(b.Top) | colour(b.Bottom) << 7);
  w.U16(0x40 | 0x41 << 7); // pattern colours: the window's
  w.End();
}

// The shared strings with their CONTINUE records, and the EXTSST index.
void WriteSst(TBiffWriter& w, const std::vector<std::vector<uint8_t>>& heads,
              const std::vector<const std::vector<uint8_t>*>& chars, const std::vector<bool>& wide, uint32_t total) {
  const size_t n = heads.size();
  // Grows with the table so that there are at most 1,024 buckets: 5,000 strings give 8 a bucket,
  // 20,000 give 20. The index then takes at most 2 + 1024 * 8 = 8,194 bytes and fits one record
  // without being split.
  const uint16_t perBucket = static_cast<uint16_t>(std::max<size_t>(8, (n + 1023) / 1024));
  struct TBucket {
    uint32_t Pos;
    uint16_t Offset;
  };
  std::vector<TBucket> buckets;
  w.Begin(0x00FC);
  w.U32(total);
  w.U32(static_cast<uint32_t>(n));
  // Closes the full record and opens a CONTINUE record. The option byte is left to the caller,
  // since it is needed only when a string's characters go on, not when a new string starts there.
  auto next = [&]() {
    w.End();
    w.Begin(0x003C);
  };
  for (size_t i = 0; i < n; ++i) {
    const std::vector<uint8_t>& c = *chars[i];
    const size_t charSize = wide[i] ? 2 : 1;
    // The header and the first character stay together.
    if (w.BodySize() + heads[i].size() + (c.empty() ? 0 : charSize) > kMaxRecordBody) next();
    // Taken after a possible new record and before the header, so the entry points at the string's
    // header in the record that really holds it. The first string has offset 12: four bytes of
    // record header and the two counts. Pos is an offset in the whole stream, so the buffer must
    // start with the workbook's first byte.
    if (i % perBucket == 0)
      buckets.push_back({static_cast<uint32_t>(w.Pos()), static_cast<uint16_t>(w.RecordOffset())});
    w.Bytes(heads[i].data(), heads[i].size());
    size_t done = 0;
    while (done < c.size()) {
      // Rounded down to whole characters, so a wide character is never split between records.
      // After the option byte of a new record, 8,223 bytes are left, which hold 4,111 wide
      // characters or 8,222 bytes.
      size_t room = (kMaxRecordBody - w.BodySize()) / charSize * charSize;
      if (room == 0) {
        next();
        w.U8(wide[i] ? 1 : 0);
        continue;
      }
      const size_t k = std::min(room, c.size() - done);
      w.Bytes(c.data() + done, k);
      done += k;
    }
  }
  w.End();
  w.Begin(0x00FF);
  w.U16(perBucket);
  for (const TBucket& b : buckets) {
    w.U32(b.Pos);
    w.U16(b.Offset);
    w.U16(0);
  }
  w.End();
}

// The bounds also make the later casts of rows and columns to 16 bits lossless. The message gives
// the column first, then the row.
void CheckCell(int32_t row, int32_t col) {
  if (row < 0 || row >= XlsMaxRows || col < 0 || col >= XlsMaxCols)
    throw EXlsError(orv::Format("Ячейка (%d, %d) вне листа", col, row));
}

} // namespace

// ---- worksheet ----

void TXlsWorksheet::SetName(const std::string& name) {
  // Passing this sheet as the exception lets it keep its own name or change only its case.
  if (std::string why = FBook.CheckSheetName(name, this); !why.empty()) throw EXlsError(why);
  FName = name;
}

// Negative values pass: the setters take them as "keep the format" or as the default format 0.
void TXlsWorksheet::CheckFormat(int32_t format) const {
  if (format >= FBook.FormatCount()) throw EXlsError(orv::Format("Нет формата ячейки %d", format));
}

// A row beyond the slots needs nothing, as its block has never been written. A row added to a last
// block that was only partly filled does drop that block, since its bytes end too early.
void TXlsWorksheet::Changed(int32_t row) {
  const size_t block = size_t(row / kRowBlock);
  if (block < FBlocks.size()) FBlocks[block].reset();
}

// Finds the cell or makes a blank one in its place, keeping the row sorted by column, which the
// binary searches and the writing of row bounds rely on. The reference holds only until a cell is
// added to or removed from that row.
TXlsCell& TXlsWorksheet::Touch(int32_t row, int32_t col) {
  CheckCell(row, col);
  Changed(row);
  if (row >= RowCount()) FRows.resize(row + 1);
  std::vector<TXlsCell>& cells = FRows[row].Cells;
  // Filling a row from left to right ends here and appends without a search.
  if (cells.empty() || cells.back().Col < col) {
    cells.push_back({});
    cells.back().Col = uint16_t(col);
    return cells.back();
  }
  auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const TXlsCell& c, int32_t v) { return c.Col < v; });
  if (it == cells.end() || it->Col != col) {
    it = cells.insert(it, TXlsCell{});
    it->Col = uint16_t(col);
  }
  return *it;
}

void TXlsWorksheet::SetText(int32_t row, int32_t col, const std::string& text, int32_t format) {
  CheckFormat(format);
  // Stored after the format check, so an unknown format leaves no string behind. Replacing a
  // cell's text does not remove the old string, as other cells may share its index.
  const uint32_t index = FBook.AddString(text);
  TXlsCell& c = Touch(row, col);
  c.Kind = TXlsCellKind::Text;
  c.Text = index;
  if (format >= 0) c.Format = uint16_t(format);
}

void TXlsWorksheet::SetNumber(int32_t row, int32_t col, double value, int32_t format) {
  CheckFormat(format);
  // Checked before Touch, so an infinity or NaN leaves the cell as it was.
  if (!std::isfinite(value)) throw EXlsError("Число ячейки не конечно");
  TXlsCell& c = Touch(row, col);
  c.Kind = TXlsCellKind::Number;
  c.Number = value;
  if (format >= 0) c.Format = uint16_t(format);
}

void TXlsWorksheet::SetBlank(int32_t row, int32_t col, int32_t format) {
  CheckFormat(format);
  TXlsCell& c = Touch(row, col);
  c.Kind = TXlsCellKind::Blank;
  c.Format = uint16_t(std::max(format, 0));
}

void TXlsWorksheet::SetFormat(int32_t row, int32_t col, int32_t format) {
  CheckFormat(format);
  Touch(row, col).Format = uint16_t(std::max(format, 0));
}

// Both corners are checked before the first cell changes. The corners are not swapped as in Merge:
// a range whose first row or column lies after the last changes nothing. Missing cells become
// blank ones, so a large range makes as many cells.
void TXlsWorksheet::SetRangeFormat(const TXlsRange& range, int32_t format) {
  CheckCell(range.Row1, range.Col1);
  CheckCell(range.Row2, range.Col2);
  for (int32_t r = range.Row1; r <= range.Row2; ++r)
    for (int32_t c = range.Col1; c <= range.Col2; ++c)
      SetFormat(r, c, format);
}

// A cell that is not there is no error. The row itself stays even when its last cell goes, so
// RowCount does not shrink.
void TXlsWorksheet::Clear(int32_t row, int32_t col) {
  if (row < 0 || row >= RowCount()) return;
  Changed(row);
  std::vector<TXlsCell>& cells = FRows[row].Cells;
  auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const TXlsCell& c, int32_t v) { return c.Col < v; });
  if (it != cells.end() && it->Col == col) cells.erase(it);
}

void TXlsWorksheet::Merge(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
  // Corners may come in any order; sorting them first is what the overlap test and the stored
  // range depend on.
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  if (row1 == row2 && col1 == col2) return;
  for (const TXlsRange& m : FMerges)
    if (row1 <= m.Row2 && m.Row1 <= row2 && col1 <= m.Col2 && m.Col1 <= col2)
      throw EXlsError(orv::Format("Объединение ячеек (%d, %d)-(%d, %d) пересекает другое", col1, row1, col2, row2));
  FMerges.push_back({row1, col1, row2, col2});
}

void TXlsWorksheet::SetRowHeight(int32_t row, double points) {
  CheckCell(row, 0);
  if (row >= RowCount()) FRows.resize(row + 1);
  Changed(row);
  // Rounded to twentieths of a point: 15 points become 300. The lower bound of 2 keeps a tiny
  // positive height from becoming 0, which stands for the default.
  FRows[row].Height = points <= 0 ? 0 : static_cast<uint16_t>(std::clamp(std::lround(points * 20), 2L, 8192L));
}

void TXlsWorksheet::SetColumnWidth(int32_t col, double chars) {
  CheckCell(0, col);
  if (col >= int32_t(FColWidths.size())) FColWidths.resize(col + 1, 0);
  // A width of 8 characters is kept as 2048. The lower bound of 1 keeps a tiny positive width
  // apart from 0, the default. Widths are not part of the row blocks, so no block is dropped.
  FColWidths[col] = chars <= 0 ? 0 : static_cast<uint16_t>(std::clamp(std::lround(chars * 256), 1L, 65535L));
}

// The pointer leads into the row's own storage and must not be kept past a change to that row.
const TXlsCell* TXlsWorksheet::Cell(int32_t row, int32_t col) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const std::vector<TXlsCell>& cells = FRows[row].Cells;
  auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const TXlsCell& c, int32_t v) { return c.Col < v; });
  return it != cells.end() && it->Col == col ? &*it : nullptr;
}

std::string TXlsWorksheet::Text(int32_t row, int32_t col) const {
  const TXlsCell* c = Cell(row, col);
  return c && c->Kind == TXlsCellKind::Text ? FBook.String(c->Text) : std::string();
}

// The block argument is the first row of the block, a multiple of 32, not the slot number. The
// bytes hold no stream offsets, only rows, columns and table indexes that never change, so they
// can be copied into any later save.
void TXlsWorksheet::WriteBlock(std::vector<uint8_t>& out, int32_t block) const {
  TBiffWriter w(out);
  const int32_t end = std::min(RowCount(), block + kRowBlock);
  for (int32_t r = block; r < end; ++r) {
    const TRow& row = FRows[r];
    // A row with a height but no cells still gets its record, or the height would be lost.
    if (row.Cells.empty() && row.Height == 0) continue;
    w.Begin(0x0208);
    w.U16(uint16_t(r));
    w.U16(row.Cells.empty() ? 0 : row.Cells.front().Col);
    w.U16(row.Cells.empty() ? 0 : uint16_t(row.Cells.back().Col + 1));
    w.U16(row.Height ? row.Height : 0x00FF);
    w.U16(0);
    w.U16(0);
    // The upper half, 0x000F, is the default cell record 15 and must follow kStyleXfCount if that
    // changes. Bit 0x40 marks a height that was set.
    w.U32(0x000F0100 | (row.Height ? 0x40 : 0));
    w.End();
  }
  // The cells, each record made whole and appended at once.
  for (int32_t r = block; r < end; ++r)
    for (const TXlsCell& c : FRows[r].Cells) {
      // Cell formats are numbered after the style records: format 0 is record 15, format 3 is
      // record 18.
      const uint16_t xf = uint16_t(kStyleXfCount + c.Format);
      uint8_t rec[18] = {
          0, 0, 0, 0, uint8_t(r), uint8_t(r >> 8), uint8_t(c.Col), uint8_t(c.Col >> 8), uint8_t(xf), uint8_t(xf >> 8)};
      // Every kind shares ten bytes: type, length, row, column and format. A text adds a four-byte
      // string index, a number eight bytes, a blank nothing.
      size_t n = 10;
      switch (c.Kind) {
      case TXlsCellKind::Text: // LABELSST
        rec[0] = 0xFD;
        for (int k = 0; k < 4; ++k)
          rec[10 + k] = uint8_t(c.Text >> (8 * k));
        n = 14;
        break;
      case TXlsCellKind::Number: // NUMBER
        rec[0] = 0x03;
        rec[1] = 0x02;
        std::memcpy(rec + 10, &c.Number, 8);
        n = 18;
        break;
      case TXlsCellKind::Blank: // BLANK
        rec[0] = 0x01;
        rec[1] = 0x02;
        break;
      }
      // The length leaves out the four header bytes: 10 for a text, 14 for a number, 6 for a
      // blank. It fits one byte, so rec[3] stays 0.
      rec[2] = uint8_t(n - 4);
      w.Bytes(rec, n);
    }
}

void TXlsWorksheet::WriteStream(std::vector<uint8_t>& out, bool first) const {
  TBiffWriter w(out);
  w.Record(0x0809, {0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 0, 0x0006, 0});
  if (FHasPageSetup) {
    const double margins[] = {FPageSetup.LeftMargin, FPageSetup.RightMargin, FPageSetup.TopMargin,
                              FPageSetup.BottomMargin};
    for (uint16_t k = 0; k < 4; ++k) {
      w.Begin(uint16_t(0x0026 + k)); // LEFTMARGIN, RIGHTMARGIN, TOPMARGIN, BOTTOMMARGIN
      // Centimetres to inches: the default of 2.54 becomes 1, and 1.905 becomes 0.75. The array
      // must keep the order of the four record types.
      w.F64(margins[k] / 2.54);
      w.End();
    }
    w.Begin(0x00A1); // SETUP: A4, 100 %, portrait, the notes flag
    for (uint16_t v : {uint16_t(9), uint16_t(100), uint16_t(1), uint16_t(1), uint16_t(1),
                       uint16_t(0x0002 | (FPageSetup.PrintNotes ? 0x0020 : 0)), uint16_t(600), uint16_t(600)})
      w.U16(v);
    w.F64(0.5);
    w.F64(0.5);
    w.U16(1);
    w.End();
  }
  w.Record(0x0055, {8}); // DEFCOLWIDTH
  for (size_t c = 0; c < FColWidths.size(); ++c)
    if (FColWidths[c]) w.Record(0x007D, {uint16_t(c), uint16_t(c), FColWidths[c], kStyleXfCount, 0x0002, 0});

  // Only rows with cells count, so a row that merely has a height does not widen the used area.
  // The ends are written as one past the last: cells in rows 2 to 4 and columns 1 to 3 give 2, 5,
  // 1, 4.
  int32_t firstRow = -1, lastRow = -1, firstCol = XlsMaxCols, lastCol = -1;
  for (int32_t r = 0; r < RowCount(); ++r) {
    const std::vector<TXlsCell>& cells = FRows[r].Cells;
    if (cells.empty()) continue;
    if (firstRow < 0) firstRow = r;
    lastRow = r;
    firstCol = std::min<int32_t>(firstCol, cells.front().Col);
    lastCol = std::max<int32_t>(lastCol, cells.back().Col);
  }
  w.Begin(0x0200); // DIMENSIONS
  if (firstRow < 0) {
    w.Zeros(14);
  } else {
    w.U32(uint32_t(firstRow));
    w.U32(uint32_t(lastRow + 1));
    w.U16(uint16_t(firstCol));
    w.U16(uint16_t(lastCol + 1));
    w.U16(0);
  }
  w.End();

  // Adds empty slots for blocks that are new since the last save and keeps the bytes of the
  // others: 33 rows need (33 + 31) / 32 = 2 slots. This changes the sheet although the method is
  // const, so one workbook must not be saved from two threads at once.
  FBlocks.resize(size_t((RowCount() + kRowBlock - 1) / kRowBlock));
  for (int32_t block = 0; block < RowCount(); block += kRowBlock) {
    std::unique_ptr<std::vector<uint8_t>>& cached = FBlocks[size_t(block / kRowBlock)];
    if (!cached) {
      cached = std::make_unique<std::vector<uint8_t>>();
      WriteBlock(*cached, block);
    }
    w.Bytes(cached->data(), cached->size());
  }

  w.Record(0x023E, {uint16_t(first ? 0x06B6 : 0x00B6), 0, 0, 0x40, 0, 0, 0, 0, 0});
  // A full record takes 2 + 1026 * 8 = 8,210 bytes, within the limit of a record body.
  for (size_t i = 0; i < FMerges.size(); i += 1026) {
    const size_t n = std::min<size_t>(1026, FMerges.size() - i);
    w.Begin(0x00E5);
    w.U16(uint16_t(n));
    for (size_t k = i; k < i + n; ++k) {
      const TXlsRange& m = FMerges[k];
      w.U16(uint16_t(m.Row1));
      w.U16(uint16_t(m.Row2));
      w.U16(uint16_t(m.Col1));
      w.U16(uint16_t(m.Col2));
    }
    w.End();
  }
  w.Record(0x000A, {});
}

// ---- workbook ----

TXlsWorkbook::TXlsWorkbook() {
  FFonts.emplace_back();
  FFormats.emplace_back();
}

std::string TXlsWorkbook::CheckSheetName(const std::string& name, const TXlsWorksheet* except) const {
  if (name.empty()) return "Имя листа пусто";
  // Counts UTF-16 units: 31 Cyrillic letters pass although they take 62 bytes in UTF-8.
  if (Utf8ToUtf16(name).size() > XlsMaxSheetName)
    return orv::Format("Имя листа \"%s\" длиннее %d знаков", name.c_str(), int(XlsMaxSheetName));
  if (name.find_first_of(":\\/?*[]") != std::string::npos)
    return orv::Format("Имя листа \"%s\" содержит недопустимый знак", name.c_str());
  for (const auto& s : FSheets)
    if (s.get() != except && SameText(s->Name(), name)) return orv::Format("Лист \"%s\" уже есть", name.c_str());
  return {};
}

std::string TXlsWorkbook::MakeSheetName(const std::string& text) const {
  std::u16string u = Utf8ToUtf16(text);
  for (char16_t& c : u)
    if (c == u':' || c == u'\\' || c == u'/' || c == u'?' || c == u'*' || c == u'[' || c == u']') c = u'_';
  if (u.empty()) u = Utf8ToUtf16("Лист");
  const auto cut = [](std::u16string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return Utf16ToUtf8(s);
  };
  std::string name = cut(u, XlsMaxSheetName);
  for (int n = 2; FindSheet(name) >= 0; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    // Cut from the full text each time, so suffixes do not pile up. When a name of 31 characters
    // is taken, 27 of them stay before " (2)" and 26 before " (10)".
    name = cut(u, XlsMaxSheetName - suffix.size()) + suffix;
  }
  return name;
}

TXlsWorksheet& TXlsWorkbook::AddSheet(const std::string& name) {
  if (std::string why = CheckSheetName(name); !why.empty()) throw EXlsError(why);
  // The constructor is private, which rules out std::make_unique. Each sheet has its own
  // allocation, so references to it stay valid while more sheets are added.
  FSheets.emplace_back(new TXlsWorksheet(*this, name));
  return *FSheets.back();
}

TXlsWorksheet& TXlsWorkbook::Sheet(int32_t index) {
  if (index < 0 || index >= SheetCount()) throw EXlsError(orv::Format("Нет листа %d", index));
  return *FSheets[index];
}

const TXlsWorksheet& TXlsWorkbook::Sheet(int32_t index) const {
  if (index < 0 || index >= SheetCount()) throw EXlsError(orv::Format("Нет листа %d", index));
  return *FSheets[index];
}

int32_t TXlsWorkbook::FindSheet(const std::string& name) const {
  for (int32_t i = 0; i < SheetCount(); ++i)
    if (SameText(FSheets[i]->Name(), name)) return i;
  return -1;
}

int32_t TXlsWorkbook::AddFont(const TXlsFont& font) {
  for (int32_t i = 0; i < FontCount(); ++i)
    if (FFonts[i] == font) return i;
  if (FontCount() >= 0x7FFF) throw EXlsError("Слишком много шрифтов");
  FFonts.push_back(font);
  return FontCount() - 1;
}

uint16_t TXlsWorkbook::AddNumberFormat(const std::string& code) {
  for (const auto& [index, own] : FNumberFormats)
    if (own == code) return index;
  if (FNumberFormats.size() >= 200) throw EXlsError("Слишком много числовых форматов");
  // Entries are never removed, so the index is always 164 plus the position in the list.
  const uint16_t index = static_cast<uint16_t>(kFirstOwnFormat + FNumberFormats.size());
  FNumberFormats.emplace_back(index, code);
  return index;
}

int32_t TXlsWorkbook::AddFormat(const TXlsCellFormat& format) {
  if (format.Font < 0 || format.Font >= FontCount()) throw EXlsError(orv::Format("Нет шрифта %d", format.Font));
  // An own number format must be added before a cell format uses it: with two of them, 164 and 165
  // pass and 166 raises. Built-in codes below 164 pass unchecked.
  if (format.NumberFormat >= kFirstOwnFormat && format.NumberFormat >= kFirstOwnFormat + FNumberFormats.size())
    throw EXlsError(orv::Format("Нет числового формата %d", format.NumberFormat));
  for (int32_t i = 0; i < FormatCount(); ++i)
    if (FFormats[i] == format) return i;
  if (FormatCount() + kStyleXfCount >= 4000) throw EXlsError("Слишком много форматов ячеек");
  FFormats.push_back(format);
  return FormatCount() - 1;
}

uint32_t TXlsWorkbook::AddString(const std::string& text) {
  // The new index is the table's size before the string is appended, so it equals the string's
  // position. The map compares the full text, while the stored characters are cut at 32,767.
  auto [it, added] = FStringIndex.try_emplace(text, static_cast<uint32_t>(FStrings.size()));
  if (added) {
    TSharedString s;
    s.Text = text;
    EncodeText(text, s.Chars, s.Length, s.Wide, 32767);
    FStrings.push_back(std::move(s));
  }
  return it->second;
}

std::vector<uint8_t> TXlsWorkbook::WorkbookStream() const {
  std::vector<uint8_t> out;
  size_t cells = 0;
  for (const auto& s : FSheets)
    for (const auto& r : s->FRows)
      cells += r.Cells.size();
  size_t rows = 0, text = 0;
  for (const auto& sheet : FSheets)
    rows += sheet->FRows.size();
  for (const TSharedString& str : FStrings)
    text += str.Chars.size() + 3;
  // An estimate that spares the buffer from moving as it grows: at most 18 bytes a cell, 20 a row
  // record, a 3-byte header for each string and 5 bytes for each CONTINUE record with its option
  // byte. A wrong estimate costs only time.
  out.reserve(4096 + cells * 18 + rows * 20 + text + text / 8000 * 5);
  TBiffWriter w(out);
  w.Record(0x0809, {0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 0, 0x0006, 0});
  w.Record(0x00E1, {0x04B0});                                        // INTERFACEHDR
  w.Record(0x00C1, {0});                                             // MMS
  w.Record(0x00E2, {});                                              // INTERFACEEND
  w.Record(0x0042, {1200});                                          // CODEPAGE: UTF-16
  w.Record(0x0161, {0});                                             // DSF
  w.Record(0x003D, {0, 0, 0x3A5C, 0x23BE, 0x0038, 0, 0, 1, 0x0258}); // WINDOW1
  w.Record(0x0022, {0});                                             // DATEMODE
  w.Record(0x000E, {1});                                             // PRECISION
  w.Record(0x00DA, {0});                                             // BOOKBOOL
  for (const TXlsFont& f : FFonts)
    WriteFont(w, f);
  for (int32_t i = FontCount(); i < 4; ++i)
    WriteFont(w, FFonts[0]); // the indexes 0 to 3 always exist
  for (const auto& [index, code] : FNumberFormats) {
    w.Begin(0x041E);
    w.U16(index);
    WriteUnicode(w, code, false);
    w.End();
  }
  // The order of these two loops sets the record numbers that cells and rows refer to: 0 to 14 are
  // styles, and the first cell format becomes 15.
  for (uint16_t i = 0; i < kStyleXfCount; ++i)
    WriteXf(w, TXlsCellFormat{}, true);
  for (const TXlsCellFormat& f : FFormats)
    WriteXf(w, f, false);
  w.Record(0x0293, {0x8000, 0xFF00}); // STYLE: the built-in "Normal"

  std::vector<size_t> offsets;
  for (const auto& s : FSheets) {
    w.Begin(0x0085); // BOUNDSHEET
    // The place of the four offset bytes, just after the record's header; they are filled in once
    // the sheet's start is known.
    offsets.push_back(w.Pos());
    w.U32(0);
    w.U16(0); // visible worksheet
    WriteUnicode(w, s->Name(), true);
    w.End();
  }

  // Counts the cells that show a text, while the table's size counts different strings: three
  // cells with the same word give 3 and 1.
  uint32_t total = 0;
  for (const auto& s : FSheets)
    for (const auto& r : s->FRows)
      for (const TXlsCell& c : r.Cells)
        total += c.Kind == TXlsCellKind::Text;
  std::vector<std::vector<uint8_t>> heads;
  std::vector<const std::vector<uint8_t>*> chars;
  std::vector<bool> wide;
  heads.reserve(FStrings.size());
  chars.reserve(FStrings.size());
  for (const TSharedString& s : FStrings) {
    heads.push_back({uint8_t(s.Length), uint8_t(s.Length >> 8), uint8_t(s.Wide ? 1 : 0)});
    // Points into FStrings without copying, so the table must not change until WriteSst returns.
    chars.push_back(&s.Chars);
    wide.push_back(s.Wide);
  }
  WriteSst(w, heads, chars, wide, total);
  w.Record(0x000A, {});

  for (size_t i = 0; i < FSheets.size(); ++i) {
    // The buffer's size before the sheet is written is the offset of its BOF, so the patch must
    // come before WriteStream.
    w.PatchU32(offsets[i], static_cast<uint32_t>(out.size()));
    FSheets[i]->WriteStream(out, i == 0);
  }
  return out;
}

std::vector<uint8_t> TXlsWorkbook::SaveToBytes() const {
  if (FSheets.empty()) throw EXlsError("В книге нет листов");
  std::unique_ptr<TCompoundFile> cf = TCompoundFile::CreateInMemory();
  cf->WriteStream("Workbook", WorkbookStream());
  return cf->SaveToBytes();
}

void TXlsWorkbook::SaveToFile(const std::string& fileName) const {
  // Raised before anything is built, so an existing file stays untouched when the workbook has no
  // sheets.
  if (FSheets.empty()) throw EXlsError("В книге нет листов");
  std::unique_ptr<TCompoundFile> cf = TCompoundFile::CreateInMemory();
  cf->WriteStream("Workbook", WorkbookStream());
  cf->SaveToFile(fileName);
}

} // namespace orv
