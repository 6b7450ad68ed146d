/*
 * Checks the drawing elements one by one: how they are created, copied, measured, tested against a
 * window, drawn and saved as a DOS drawing. Saved files are read back by a small Python script, so
 * the C++ encoder is not checked against itself. The drawing tests route output through Drv(),
 * where OutBufer receives placed elements, ScratchBufer receives text strokes and the paint box
 * records what is painted. Those targets must be set before Draw is called, and the window bounds
 * must be refreshed after a new paint box is set.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "DrvTestSupport.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"
#include "druvok/TypeEl.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

using namespace orv;
using namespace orv::druvok;
using namespace orv::druvok::test;

namespace {
constexpr double Pi = std::numbers::pi;
namespace fs = std::filesystem;

// An independent reading of a DOS drawing: every 6-byte cell as hex and as
// the value of a 6-byte real, decoded with Python's struct.
const char* const DecoderScript = R"PY(
import struct, sys
data = open(sys.argv[1], 'rb').read()
print(len(data))
for i in range(0, len(data), 6):
    cell = data[i:i + 6]
    e, lo, hi = struct.unpack('<BIB', cell)
    if e == 0:
        v = 0.0
    else:
        frac = ((hi & 0x7F) << 32) | lo
        v = (-1.0 if hi & 0x80 else 1.0) * 2.0 ** (e - 129) * (1.0 + frac / 2.0 ** 39)
    print(' '.join('%02X' % b for b in cell) + '|' + repr(v))
)PY";

// One 6-byte cell seen both ways: Hex for headers, which pack small integers and characters, and
// Value for reals. A header cell also gets a Value, but the number means nothing there.
struct TDecodedCell {
  std::string Hex;
  double Value = 0;
};

// Size is the byte count the script prints first; the cells follow in file order.
struct TDecodedFile {
  size_t Size = 0;
  std::vector<TDecodedCell> Cells;
};

// The process id in the path keeps test programs that run at the same time apart. The returned
// path ends in a slash, so callers append a bare file name.
std::string OutputDir() {
  std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/druvok_dos/" + std::to_string(::getpid()) + "/";
  fs::create_directories(d);
  return d;
}

// Runs the script through a pipe and parses its output: first the file size, then one "hex|value"
// line per cell. If the pipe cannot be opened, the result has size 0 and no cells, so checks on
// the count fail.
TDecodedFile Decode(const std::string& file) {
  const std::string script = OutputDir() + "decode_real48.py";
  {
    // The inner block closes the stream, so the whole script is on disk before Python starts.
    std::ofstream f(script, std::ios::trunc);
    f << DecoderScript;
  }
  TDecodedFile out;
  std::string cmd = "python3 '" + script + "' '" + file + "'";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
    text.append(buf, n);
  // A file whose length is not a multiple of 6 makes struct.unpack raise on the last piece. Python
  // then exits with an error and this check fails.
  EXPECT_EQ(::pclose(p), 0) << "the decoder failed";
  std::istringstream lines(text);
  std::string line;
  if (std::getline(lines, line)) out.Size = std::stoul(line);
  while (std::getline(lines, line)) {
    size_t bar = line.find('|');
    // Python's repr prints enough digits for stod to give back the same double, so tests may
    // compare values exactly.
    out.Cells.push_back({line.substr(0, bar), std::stod(line.substr(bar + 1))});
  }
  return out;
}

// Tests in one process share the folder, so each needs a file name of its own.
TDecodedFile SaveAndDecode(TOblBufer& list, const std::string& name) {
  const std::string file = OutputDir() + name;
  SaveDosDrawing(file, list);
  return Decode(file);
}

// Builds the element directly and not through the list's AddCircle, so neither scale nor limits
// apply and the file must show exactly these numbers.
std::unique_ptr<TOkr> Circle(int16_t tipl, double x, double y, double r) {
  auto c = std::make_unique<TOkr>(TPColor{}, tipl, 0, 0, 0);
  c->Okr = {x, y, r};
  return c;
}

std::unique_ptr<TText> Text(const std::string& s, double h, int16_t slant, double sug, double angle, Pnt at) {
  auto t = std::make_unique<TText>(TPColor{}, 1);
  t->Str.kolsim = 0;
  // Counts characters, not bytes: continuation bytes of UTF-8 have the form 10xxxxxx and are
  // skipped. "Лист" is 8 bytes but gives 4.
  for (unsigned char c : s)
    t->Str.kolsim += (c & 0xC0) != 0x80;
  t->Str.txt = s;
  t->Str.hsim = h;
  t->Str.naksim = slant;
  t->Str.sug = sug;
  t->Str.nakstr = angle;
  t->Str.tp = at;
  return t;
}

} // namespace

using TypeEl = DrvTest;

TEST_F(TypeEl, SixByteRealsMatchAnIndependentDecoder) {
  // A line of reals written straight through the writer and read back by
  // the decoder: exact for values with at most 40 significant bits.
  const double values[] = {1,
                           -1,
                           3,
                           -2,
                           0.75,
                           0,
                           5,
                           0.1,
                           -123456.789,
                           1e-30,
                           1e30,
                           2.5e-39,
                           1.0 / 3,
                           std::ldexp(1.0, 126),
                           std::ldexp(1.0, -128)};
  TDosWriter w;
  for (double v : values)
    w.Real(v);
  const std::string file = OutputDir() + "reals.bin";
  WriteFileAtomically(file, w.Bytes().data(), w.Bytes().size());
  TDecodedFile d = Decode(file);
  ASSERT_EQ(d.Cells.size(), std::size(values));
  for (size_t i = 0; i < std::size(values); ++i) {
    double v = values[i];
    // 2.5e-39 lies under 2^-128, about 2.94e-39, and is stored as zero. Other values may differ by
    // a relative 2^-39, since the fraction has 39 bits.
    if (std::fabs(v) < std::ldexp(1.0, -128)) // below the smallest normal value of the format
      EXPECT_EQ(d.Cells[i].Value, 0) << v;
    else
      EXPECT_NEAR(d.Cells[i].Value, v, std::fabs(v) * std::ldexp(1.0, -39)) << v;
  }
  // The first byte is the exponent plus 129, so 1 = 2^0 gives 0x81. The top bit of the last byte
  // is the sign, which is all that changes for -1.
  EXPECT_EQ(d.Cells[0].Hex, "81 00 00 00 00 00");
  EXPECT_EQ(d.Cells[1].Hex, "81 00 00 00 00 80");
  EXPECT_EQ(d.Cells[5].Hex, "00 00 00 00 00 00");
  // 2^-128 gives 129 - 128 = 1. An exponent byte of 0 is kept for the value zero.
  EXPECT_EQ(d.Cells[14].Hex, "01 00 00 00 00 00"); // the smallest exponent
  // 2^126 gives 129 + 126 = 255, the most one byte can hold.
  EXPECT_EQ(d.Cells[13].Hex, "FF 00 00 00 00 00"); // the largest
  // Beyond the range the largest magnitude is kept, with its sign.
  EXPECT_EQ(EncodeReal48(-1e300), (std::array<uint8_t, 6>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // A fraction that rounds up to the next power of two.
  EXPECT_EQ(EncodeReal48(std::nextafter(2.0, 0.0)), (std::array<uint8_t, 6>{0x82, 0, 0, 0, 0, 0}));
}

TEST_F(TypeEl, ACircleFileHasThePreambleTheRecordAndTheEnd) {
  TOblBufer list;
  list.Add(Circle(2, 3, -2, 0.75));
  TDecodedFile d = SaveAndDecode(list, "circle.frg");
  // 24 cells of 6 bytes: 19 for the preamble, 4 for the circle (a header, the centre x and y, the
  // radius) and 1 for the end.
  EXPECT_EQ(d.Size, 144u);
  ASSERT_EQ(d.Cells.size(), 24u);
  const char* head[19] = {"08 00 00 04 06 00", "00 00 00 01 01 01", "81 00 00 00 00 00", "81 00 00 00 00 00",
                          "00 00 00 00 00 00", "15 00 00 01 00 01", "83 00 00 00 00 20", "00 00 00 00 00 00",
                          "00 00 00 00 00 00", "00 00 00 00 00 00", "20 00 00 20 20 20", "20 00 00 20 20 20",
                          "20 00 00 20 20 20", "20 00 00 20 20 20", "20 00 00 20 20 20", "20 00 00 20 20 20",
                          "20 00 00 20 20 20", "20 00 00 20 20 20", "01 00 00 01 00 0A"};
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(d.Cells[i].Hex, head[i]) << "head cell " << i;
  // The first byte is the line type and the last byte the kind of record: 1 for a line, 2 for a
  // circle, 3 for an arc, 5 for a text. The closing cell carries 63 there.
  EXPECT_EQ(d.Cells[19].Hex, "02 00 00 00 00 02");
  // 3 = 2^1 * 1.5, so the exponent byte is 129 + 1 = 0x82 and the half sets the highest fraction
  // bit, 0x40 in the last byte.
  EXPECT_EQ(d.Cells[20].Hex, "82 00 00 00 00 40");
  EXPECT_EQ(d.Cells[21].Hex, "82 00 00 00 00 80");
  // 0.75 = 2^-1 * 1.5, hence 0x80 with the same fraction bit.
  EXPECT_EQ(d.Cells[22].Hex, "80 00 00 00 00 40");
  EXPECT_EQ(d.Cells[20].Value, 3);
  EXPECT_EQ(d.Cells[21].Value, -2);
  EXPECT_EQ(d.Cells[22].Value, 0.75);
  EXPECT_EQ(d.Cells[23].Hex, "00 00 00 00 00 63");
}

TEST_F(TypeEl, TextLineAndArcRecords) {
  TOblBufer list;
  list.Add(Text("ABCDE", 3.5, 75, 1, Pi / 2, {10, -4.5}));
  // Type 8 is the line with its own thickness. Its marks are dropped on creation, and the record
  // uses their two bytes for the thickness.
  auto thick = std::make_unique<TLin>(TPColor{}, 8, 3, 3, -30);
  thick->Lin = {0, 0, 1, 0};
  list.Add(std::move(thick));
  auto thin = std::make_unique<TLin>(TPColor{}, 8, 0, 0, 0.25);
  thin->Lin = {0, 0, 1, 0};
  list.Add(std::move(thin));
  auto arc = std::make_unique<TDug>(TPColor{}, 1, 4, 7, 0);
  arc->Dug = {1, 1, 0, 0, 1, 0, 0};
  list.Add(std::move(arc));
  list.Add(Text(std::string(100, 'x'), 30, 90, 0.5, -Pi / 4, {0, 0}));
  list.Add(Text("Лист", 5, 75, 1, 0, {0, 0}));
  auto point = std::make_unique<TPnt>(TPColor{}, 1);
  list.Add(std::move(point)); // writes nothing
  TDecodedFile d = SaveAndDecode(list, "mixed.frg");
  // Skips the 19 preamble cells. From here i must move by the exact length of each record, and the
  // last check proves that no cell is left over.
  size_t i = 19;
  // Five characters, then the height in tenths of a millimetre: 3.5 * 10 = 35 = 0x23.
  EXPECT_EQ(d.Cells[i++].Hex, "00 00 00 05 23 05");
  // The factor 1 is stored in hundredths (0x64 = 100), the angle in whole degrees (0x5A = 90) and
  // the slant as it is (0x4B = 75).
  EXPECT_EQ(d.Cells[i++].Hex, "64 00 00 00 5A 4B");
  EXPECT_EQ(d.Cells[i++].Value, 10);
  EXPECT_EQ(d.Cells[i++].Value, -4.5);
  // Four characters share a cell but not in reading order: the first goes to the last byte, the
  // second to the first byte, the third and fourth to bytes 3 and 4. "ABCD" thus reads 42 .. 43 44
  // 41.
  EXPECT_EQ(d.Cells[i++].Hex, "42 00 00 43 44 41");
  // The last chunk is filled up with blanks (0x20).
  EXPECT_EQ(d.Cells[i++].Hex, "20 00 00 20 20 45");
  // 300 is 0x012C, high byte first. The minus sign of -30 does not reach the file.
  EXPECT_EQ(d.Cells[i++].Hex, "08 00 00 01 2C 01"); // thickness 30 mm: 300
  i += 4;
  EXPECT_EQ(d.Cells[i++].Hex, "08 00 00 00 02 01"); // trunc(2.5)
  i += 4;
  // Type 1 + 128 = 0x81, followed by the start mark 4 and the end mark 7.
  EXPECT_EQ(d.Cells[i++].Hex, "81 00 00 04 07 03"); // counter-clockwise: type + 128
  // Six reals: the start, the end and the centre of the arc.
  i += 6;
  // 100 characters: 80 written in 20 chunks; height 300 held at 255.
  EXPECT_EQ(d.Cells[i++].Hex, "00 00 00 50 FF 05");
  // -45 is 0xFFD3 in two's complement, and the factor 0.5 becomes 50 = 0x32.
  EXPECT_EQ(d.Cells[i++].Hex, "32 00 00 FF D3 5A"); // -45° as 16 bits
  i += 2;
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(d.Cells[i++].Hex, "78 00 00 78 78 78");
  // Cyrillic in the OEM code page (866): Л 8B, и A8, с E1, т E2.
  EXPECT_EQ(d.Cells[i++].Hex, "00 00 00 04 32 05");
  i += 3;
  EXPECT_EQ(d.Cells[i++].Hex, "A8 00 00 E1 E2 8B");
  EXPECT_EQ(d.Cells[i++].Hex, "00 00 00 00 00 63");
  EXPECT_EQ(i, d.Cells.size());
}

TEST_F(TypeEl, AFailedSaveKeepsTheDrawingThatWasThere) {
  const std::string file = OutputDir() + "kept.frg";
  // Starts without the file, so the size read below belongs to the first save.
  fs::remove(file);
  TOblBufer first;
  first.Add(Circle(2, 1, 1, 1));
  SaveDosDrawing(file, first);
  const std::vector<uint8_t> before = ReadFileBytes(file);
  ASSERT_EQ(before.size(), 144u);

  // The file may not be replaced: the error reaches the caller and the old
  // drawing stays whole, with no temporary file left beside it.
  ::chmod(file.c_str(), 0444);
  TOblBufer second;
  second.Add(Circle(2, 5, 5, 2));
  second.Add(Circle(2, 6, 6, 2));
  // The second list would give a longer file, so comparing the bytes afterwards shows that nothing
  // of it was written.
  EXPECT_THROW(SaveDosDrawing(file, second), EFCreateError);
  EXPECT_EQ(ReadFileBytes(file), before);
  ::chmod(file.c_str(), 0644);
  size_t entries = 0;
  // Matches on part of the name, so a temporary file named after the drawing with something added
  // would be counted too.
  for (auto& e : fs::directory_iterator(OutputDir()))
    if (e.path().filename().string().find("kept.frg") != std::string::npos) ++entries;
  EXPECT_EQ(entries, 1u);

  // A folder that does not exist is reported by the same exception type as a file that may not be
  // replaced.
  EXPECT_THROW(SaveDosDrawing(OutputDir() + "no/such/folder/x.frg", second), EFCreateError);

  SaveDosDrawing(file, second);
  // The second circle adds one record of 4 cells, 24 bytes, while the preamble and the end stay
  // the same.
  EXPECT_EQ(ReadFileBytes(file).size(), 144u + 24u);
}

TEST_F(TypeEl, CreationCopiesAndZeroedCoordinates) {
  TLin plain(TPColor{0xFF, 1}, 3, 1, 2, 0.5);
  // The thickness of 0.5 is kept for type 8 alone; type 3 stores -1 instead. The marks go the
  // other way: type 3 keeps them and type 8 clears them.
  EXPECT_EQ(plain.tolst, -1.0);
  EXPECT_EQ(plain.tipns, 1);
  EXPECT_EQ(plain.widim, 1);
  EXPECT_EQ(plain.jrk, 0);
  TLin thick(TPColor{}, 8, 1, 2, 0.5);
  EXPECT_EQ(thick.tolst, 0.5);
  EXPECT_EQ(thick.tipns, 0);
  EXPECT_EQ(thick.tipks, 0);

  plain.Lin = {1e-9, -1e-10, 5, 2e-9};
  plain.widim = 0;
  auto copy = plain.Copy();
  auto* line = dynamic_cast<TLin*>(copy.get());
  ASSERT_TRUE(line);
  // Copy also changes its source: coordinates up to 1e-9 in size are set to 0 in both objects,
  // while 2e-9 stays.
  EXPECT_EQ(plain.Lin.xl1, 0);
  EXPECT_EQ(plain.Lin.yl1, 0);
  EXPECT_EQ(plain.Lin.yl2, 2e-9);
  EXPECT_EQ(line->Lin.xl1, 0);
  EXPECT_EQ(line->widim, 0);
  EXPECT_EQ(line->ColorEl.Color, 0xFFu);
  EXPECT_EQ(line->tipks, 2);

  TDug arc(TPColor{}, 1, 0, 0, 0);
  arc.Dug = {1, -1e-12, 3, 4, 1e-9, 0.5e-9, 0};
  auto arcCopy = arc.Copy();
  EXPECT_EQ(dynamic_cast<TDug*>(arcCopy.get())->Dug.XD1, 0);
  EXPECT_EQ(dynamic_cast<TDug*>(arcCopy.get())->Dug.YD2, 0);
  EXPECT_EQ(dynamic_cast<TDug*>(arcCopy.get())->Dug.XDC, 0.5e-9); // the centre is kept
  // Points and texts return null from Copy, so callers must be ready for that.
  EXPECT_EQ(TPnt(TPColor{}, 1).Copy(), nullptr);
  EXPECT_EQ(TText(TPColor{}, 1).Copy(), nullptr);
}

TEST_F(TypeEl, ExtentsOfArcsAndPlacedElements) {
  TDug quarter(TPColor{}, 1, 0, 0, 0);
  // The fields are direction, start, end and centre. Direction 1 runs counter-clockwise from (10,
  // 0) to (0, 10), inside the first quadrant.
  quarter.Dug = {1, 10, 0, 0, 10, 0, 0};
  Pnt mn, mx;
  ASSERT_TRUE(quarter.Gabarit(mn, mx));
  EXPECT_EQ(mn.xp, 0);
  EXPECT_EQ(mn.yp, 0);
  EXPECT_EQ(mx.xp, 10);
  EXPECT_EQ(mx.yp, 10);
  // Clockwise between the same ends, the arc passes (0, -10) and (-10, 0), so both minima drop to
  // -10.
  quarter.Dug.ORN = 0; // the other three quarters
  quarter.Gabarit(mn, mx);
  EXPECT_EQ(mn.xp, -10);
  EXPECT_EQ(mn.yp, -10);
  TDug full(TPColor{}, 1, 0, 0, 0);
  // Equal start and end mean a full circle, not an empty arc.
  full.Dug = {1, 10, 0, 10, 0, 0, 0};
  full.Gabarit(mn, mx);
  EXPECT_EQ(mn.xp, -10);
  EXPECT_EQ(mx.yp, 10);

  TPlacement turn{Pi / 2, 100, 0, 2};
  TLin line(TPColor{}, 2, 0, 0, 0);
  line.Lin = {1, 0, 3, 0};
  // The base point is taken off first, then come scale, turn and shift: (3, 0) goes to (2, 0), (4,
  // 0), (0, 4) and at last (100, 4).
  ASSERT_TRUE(line.GabaritPlaced({1, 0}, mn, mx, turn));
  EXPECT_NEAR(mn.xp, 100, 1e-12);
  EXPECT_NEAR(mx.yp, 4, 1e-12);
  line.tipl = LineTypeNone;
  EXPECT_FALSE(line.Gabarit(mn, mx));
  EXPECT_FALSE(line.GabaritPlaced({0, 0}, mn, mx, turn));

  TOkr circle(TPColor{}, 2, 0, 0, 0);
  circle.Okr = {1, 1, 1};
  circle.GabaritPlaced({0, 0}, mn, mx, TPlacement{0, 10, 10, 3});
  EXPECT_EQ(mn.xp, 10);
  // The top of the circle is at y = 2, which is placed at 2 * 3 + 10 = 16.
  EXPECT_EQ(mx.yp, 16);

  TText empty(TPColor{}, 1);
  empty.Str.txt = "   ";
  // A text of blanks has no extents, and the false result tells the caller not to use mn and mx.
  EXPECT_FALSE(empty.Gabarit(mn, mx));
}

TEST_F(TypeEl, WindowTests) {
  const Pnt mn{0, 0}, mx{10, 10};
  const TPlacement id;
  TOkr around(TPColor{}, 2, 0, 0, 0);
  around.Okr = {5, 5, 20}; // holds the whole window
  // What counts is the outline, not the area. The farthest corner is about 7.07 from the centre,
  // well inside radius 20, so the circle does not touch the window.
  EXPECT_FALSE(around.InoknoPlaced({0, 0}, mn, mx, id));
  around.Okr.RO = 2; // inside the window
  EXPECT_TRUE(around.InoknoPlaced({0, 0}, mn, mx, id));
  around.Okr = {12, 5, 3}; // crosses the right side
  EXPECT_TRUE(around.InoknoPlaced({0, 0}, mn, mx, id));
  around.Okr = {20, 5, 3};
  EXPECT_FALSE(around.InoknoPlaced({0, 0}, mn, mx, id));
  // The shift of -12 moves the centre from x = 20 to 8, and with radius 3 the circle then crosses
  // the right side at 10.
  EXPECT_TRUE(around.InoknoPlaced({0, 0}, mn, mx, TPlacement{0, -12, 0, 1}));

  TLin line(TPColor{}, 2, 0, 0, 0);
  // Both ends lie outside, so a test of the end points alone would miss this line.
  line.Lin = {-5, 5, 15, 5};
  EXPECT_TRUE(line.InoknoPlaced({0, 0}, mn, mx, id));
  EXPECT_FALSE(line.InoknoPlaced({0, 0}, mn, mx, TPlacement{0, 0, 20, 1}));

  TDug arc(TPColor{}, 1, 0, 0, 0);
  arc.Dug = {1, 15, 5, 5, 15, 5, 5}; // a quarter of radius 10 about (5, 5): outside the window
  // The corner (10, 10) is about 7.07 from the centre, less than the radius of 10, so the arc
  // passes beyond it.
  EXPECT_FALSE(arc.InoknoPlaced({0, 0}, mn, mx, id));
  arc.Dug = {1, 12, 5, 5, 12, 5, 5}; // radius 7: crosses the right and top sides
  // With radius 7 the arc runs just inside that corner and crosses x = 10 at y = 5 + sqrt(24),
  // about 9.9.
  EXPECT_TRUE(arc.InoknoPlaced({0, 0}, mn, mx, id));
}

TEST_F(TypeEl, DrawingIntoTheBufferAndOnTheCanvas) {
  TOblBufer out;
  Drv().OutBufer = &out;
  TOkr circle(TPColor{0x123, 0}, 2, 0, 0, 0);
  circle.Okr = {1, 1, 1};
  // The placed radius is 1 * 0.0005, too small to be worth an element.
  circle.Draw(true, {0, 0}, true, TPlacement{0, 0, 0, 0.0005}); // below the tolerance
  EXPECT_EQ(out.Count(), 0);
  circle.Draw(true, {0, 0}, true, TPlacement{0, 5, 5, 2});
  ASSERT_EQ(out.Count(), 1);
  auto* placed = dynamic_cast<TOkr*>(out.Item(0));
  // The centre goes to 1 * 2 + 5 = 7 and the radius to 1 * 2 = 2.
  EXPECT_EQ(placed->Okr.XOC, 7);
  EXPECT_EQ(placed->Okr.RO, 2);
  EXPECT_EQ(placed->ColorEl.Color, 0x123u);

  TLin thick(TPColor{}, 8, 0, 0, 0.5);
  thick.Lin = {0, 0, 1, 0};
  double seen = 0;
  Drv().TolstTek = 2;
  thick.Draw(true, {0, 0}, true, TPlacement{0, 0, 0, 4});
  seen = Drv().TolstTek;
  // The current thickness is shared state in Drv(), so a thick line must not leave its own value
  // behind for the next element.
  EXPECT_EQ(seen, 2); // restored after the call
  EXPECT_EQ(out.Count(), 2);

  TRecordingBox box(200, 201);
  Drv().PixMMX = Drv().PixMMY = 1;
  SetPaintBox(&box);
  UpdateWindowBounds(); // lines are clipped to the window
  TRastr picture(TPColor{});
  picture.Bitmap.Width = 4;
  picture.Bitmap.Height = 2;
  picture.Bitmap.Pixels.assign(8, 0x00FF0000);
  picture.Origin = {10, 20};
  picture.Draw(true, {0, 0}, true, TPlacement{}); // painted also when the buffer is asked for
  ASSERT_EQ(box.Rec.Pictures.size(), 1u);
  EXPECT_EQ(box.Rec.Pictures[0].X, 10);
  // The canvas counts y downwards from the top. At 1 pixel per mm the upper edge of the picture is
  // at 20 + 2 = 22, and the bottom row of the 201 is number 200.
  EXPECT_EQ(box.Rec.Pictures[0].Y, 200 - 22);
  EXPECT_EQ(out.Count(), 2);

  TLin visible(TPColor{0xABCDEF, 0}, 2, 0, 0, 0);
  visible.Lin = {0, 0, 50, 0};
  Drv().PrintBlack = 0;
  visible.Draw(false, {0, 0}, true, TPlacement{});
  EXPECT_EQ(box.Rec.PenColor, 0xABCDEFu);
  Drv().PrintBlack = 1;
  visible.Draw(false, {0, 0}, true, TPlacement{});
  EXPECT_EQ(box.Rec.PenColor, 0u);
  visible.widim = 0;
  Drv().ColorHidden = 0x808080;
  visible.Draw(false, {0, 0}, true, TPlacement{});
  // PrintBlack is still 1 here, so the colour for hidden elements takes precedence over printing
  // in black.
  EXPECT_EQ(box.Rec.PenColor, 0x808080u);
  EXPECT_EQ(box.Rec.Lines.size(), 3u);
}

// On the screen a text becomes strokes in the scratch buffer and paints
// nothing itself; its placed extents are the frame of its base line with the
// markup heights.
TEST_F(TypeEl, TextsOnTheScreenAndTheirPlacedExtents) {
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  // Drv() keeps the scratch buffer from earlier use, so it is emptied to make the count below
  // belong to this text alone.
  Drv().ScratchBufer->AllClear();
  TRecordingBox box(200, 201);
  SetPaintBox(&box);
  UpdateWindowBounds();
  TText text(TPColor{}, 1);
  text.Str.txt = "A1";
  text.Str.naksim = 90;
  text.Str.hsim = 5;
  text.Str.tp = {10, 10};
  text.Str.tk = {20, 10};
  text.Draw(false, {0, 0}, true, TPlacement{});
  EXPECT_GT(Drv().ScratchBufer->Count(), 2);
  EXPECT_TRUE(box.Rec.Lines.empty());
  TOblBufer out;
  Drv().OutBufer = &out;
  // Sent to the buffer, the text stays one element of kind ekText and is not broken into strokes.
  text.Draw(true, {0, 0}, true, TPlacement{0, 0, 0, 2});
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(out.Item(0)->nom, ekText);
  // The global pointer must not outlive out, which is a local of this test.
  Drv().OutBufer = nullptr;

  // The height is the placed one, 5 * 2 = 10, because the width of the frame is measured after
  // scaling.
  const double length = CalcTextLength(90, "A1", 10, 1);
  Pnt mn, mx;
  ASSERT_TRUE(text.GabaritPlaced({0, 0}, mn, mx, TPlacement{0, 0, 0, 2})); // base line (20,20) to (40,20)
  EXPECT_NEAR(mn.xp, 20, 1e-9);
  EXPECT_NEAR(mn.yp, 20, 1e-9);
  // The width comes from the calculated length. The stored end point tk gives the direction only.
  EXPECT_NEAR(mx.xp, 20 + length, 1e-9);
  EXPECT_NEAR(mx.yp, 30, 1e-9);
  text.Str.txt = "A#1#"; // an upper index adds half the height
  ASSERT_TRUE(text.GabaritPlaced({0, 0}, mn, mx, TPlacement{0, 0, 0, 2}));
  // The frame is 10 + 10 / 2 = 15 high and starts at y = 20, which gives 35.
  EXPECT_NEAR(mx.yp, 35, 1e-9);
  text.Str.tk = {10, 20}; // turned by a quarter: the frame grows to the left
  ASSERT_TRUE(text.GabaritPlaced({0, 0}, mn, mx, TPlacement{}));
  EXPECT_NEAR(mn.xp, 10, 1e-9);
  // At scale 1 the height is 5 + 2.5 = 7.5. It now runs along x, because the base line points
  // straight up.
  EXPECT_NEAR(mx.xp, 10 - 7.5, 1e-9);
  EXPECT_NEAR(mx.yp, 10 + CalcTextLength(90, "A#1#", 5, 1), 1e-9);
  text.Str.txt = "  ";
  EXPECT_FALSE(text.GabaritPlaced({0, 0}, mn, mx, TPlacement{}));
  SetPaintBox(nullptr);
}
