#include "druvok/DrvLdwRead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvHatch.h"
#include "druvok/DrvPrism.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"
#include "platform/BmpFile.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

constexpr char SheetMark[] = "*ORVEL*LDW*";
constexpr char FragmentMark[] = "*ORVEL*FRW*";
constexpr size_t HeadBytes = 166; // mark, description, version, header length
constexpr size_t MaxHeaderBytes = 80;
constexpr size_t CellBytes = 181;
constexpr size_t ShortStrBytes = 256;

enum class TDrawingKind { None, Sheet, Fragment };

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int16_t I16(const uint8_t* p) {
  return static_cast<int16_t>(U16(p));
}
int32_t I32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return static_cast<int32_t>(v);
}
double F64(const uint8_t* p) {
  double v;
  std::memcpy(&v, p, 8);
  return v;
}
TPColor Color5(const uint8_t* p) {
  return {static_cast<uint32_t>(I32(p)), p[4]};
}

// The 8-bit texts of the files are in the ANSI code page: a table of the
// UTF-8 form of each upper byte, made once for the code page in use.
const std::array<std::string, 128>& AnsiTable() {
  static std::string codePage;
  static std::array<std::string, 128> table;
  const std::string current = AnsiCodePage();
  if (current != codePage) {
    codePage = current;
    for (int c = 0; c < 128; ++c) {
      const char b = static_cast<char>(0x80 + c);
      table[static_cast<size_t>(c)] = AnsiToUtf8(std::string_view(&b, 1));
    }
  }
  return table;
}

using TAnsiTable = std::array<std::string, 128>;

std::string AnsiText(const TAnsiTable& table, const uint8_t* p, size_t n) {
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c < 0x80)
      s += static_cast<char>(c);
    else
      s += table[c - 0x80];
  }
  return s;
}

// A short string stored in a field of `field` bytes (length byte first).
std::string ShortStrAt(const TAnsiTable& table, const uint8_t* p, size_t field) {
  const size_t n = std::min<size_t>(p[0], field - 1);
  return AnsiText(table, p + 1, n);
}

bool MarkIs(const uint8_t* p, const char* mark) {
  const size_t n = std::strlen(mark);
  return p[0] == n && std::memcmp(p + 1, mark, n) == 0;
}

// The bytes of a file with a read position. Every read is checked: a read
// that does not fit moves the position to the end, so the record loops end
// there as at the end of the file, and marks the bytes as cut short (the
// file ended inside a record).
class TLdwBytes {
public:
  explicit TLdwBytes(std::span<const uint8_t> bytes, size_t pos = 0) : FData(bytes), FPos(pos) {}
  size_t Pos() const { return FPos; }
  size_t Left() const { return FPos < FData.size() ? FData.size() - FPos : 0; }
  bool Eof() const { return FPos >= FData.size(); }
  void Seek(size_t pos) { FPos = std::min(pos, FData.size()); }
  bool CutShort() const { return FCutShort; }
  void SetCutShort() { FCutShort = true; }
  const uint8_t* Take(size_t n) {
    if (n > Left()) {
      FPos = FData.size();
      FCutShort = true;
      return nullptr;
    }
    const uint8_t* p = FData.data() + FPos;
    FPos += n;
    return p;
  }
  // A read of an optional part: nothing when it does not fit, and the bytes
  // are not cut short for that.
  const uint8_t* TryTake(size_t n) {
    if (n > Left()) return nullptr;
    const uint8_t* p = FData.data() + FPos;
    FPos += n;
    return p;
  }
  bool Skip(uint64_t n) {
    if (n > Left()) {
      FPos = FData.size();
      FCutShort = true;
      return false;
    }
    FPos += static_cast<size_t>(n);
    return true;
  }
  // Count items of a size; a negative count passes nothing.
  bool SkipItems(int64_t count, uint64_t size) {
    if (count <= 0) return true;
    return Skip(static_cast<uint64_t>(count) * size);
  }
  bool ReadI32(int32_t& v) {
    const uint8_t* p = Take(4);
    if (p) v = I32(p);
    return p != nullptr;
  }

private:
  std::span<const uint8_t> FData;
  size_t FPos;
  bool FCutShort = false;
};

void StructureError() {
  Drv().ErrorCode = DrvErrorStructure;
}

// The state of one read of a file or library member.
struct TReadContext {
  TReadContext(std::span<const uint8_t> bytes, size_t pos, TOblBufer& layer)
      : In(bytes, pos), Layer(&layer), Ansi(AnsiTable()) {}
  TLdwBytes In;
  TOblBufer* Layer;
  TOblBufer Discard, Scratch;
  const TAnsiTable& Ansi; // the texts' code page, looked up once a read
  THatchBudget Hatching;
  int32_t Version = 0;
  int64_t Limit = -1;
  uint8_t ViewState = 1;
  int32_t LayerIndex = 0;
  int32_t Axis = 0;
  int32_t Depth = 0;
  bool Stopped = false; // a structure error ends every level

  bool V32() const { return Version == 32; }
  void Fail() {
    StructureError();
    Stopped = true;
  }
};

bool ReadRecords(TReadContext& c, TOblBufer*& target, int64_t count);

// A nested list of count records into a buffer; a layer record inside it
// chooses the target of that list only.
void ReadNested(TReadContext& c, TOblBufer* into, int64_t count) {
  if (count <= 0 || c.Stopped) return;
  if (c.Depth >= MaxLdwNesting) {
    c.Fail();
    return;
  }
  ++c.Depth;
  TOblBufer* t = into;
  ReadRecords(c, t, count);
  --c.Depth;
}

// The end test of one list level after a record.
// A counted list that meets the end of the file before its count is used
// up was cut short.
bool IsReadEnd(TReadContext& c, int64_t& count) {
  if (c.Stopped) return true;
  if (count > 0) {
    if (--count == 0) return true;
  } else if (c.In.Eof()) {
    return true;
  }
  if (c.Limit > 0 && static_cast<int64_t>(c.In.Pos()) >= c.Limit) return true;
  if (c.In.Eof() && count > 0) c.In.SetCutShort();
  return c.In.Eof();
}

void ReadLine(TReadContext& c, TOblBufer& target) {
  const bool v32 = c.V32();
  const uint8_t* r = c.In.Take(v32 ? 50 : 51);
  if (!r) return;
  const TPColor color = v32 ? TPColor{static_cast<uint32_t>(I32(r + 14)), 1} : Color5(r + 14);
  const uint8_t* p = r + (v32 ? 18 : 19);
  target.AddLine(color, I16(r), I16(r + 2), I16(r + 4), F64(r + 6), {F64(p), F64(p + 8), F64(p + 16), F64(p + 24)});
}

void ReadCircle(TReadContext& c, TOblBufer& target) {
  const bool v32 = c.V32();
  const uint8_t* r = c.In.Take(v32 ? 38 : 39);
  if (!r) return;
  const TPColor color = v32 ? TPColor{static_cast<uint32_t>(I32(r + 10)), 1} : Color5(r + 10);
  const uint8_t* p = r + (v32 ? 14 : 15);
  target.AddCircle(color, I16(r), {F64(p), F64(p + 8), F64(p + 16)}, F64(r + 2));
}

void ReadArc(TReadContext& c, TOblBufer& target) {
  const bool v32 = c.V32();
  const uint8_t* r = c.In.Take(v32 ? 70 : 68);
  if (!r) return;
  const TPColor color = v32 ? TPColor{static_cast<uint32_t>(I32(r + 14)), 1} : Color5(r + 14);
  const uint8_t* a = r + (v32 ? 18 : 19);
  const uint8_t* p = a + (v32 ? 4 : 1);
  const DUGA arc{a[0], F64(p), F64(p + 8), F64(p + 16), F64(p + 24), F64(p + 32), F64(p + 40)};
  target.AddArc(color, I16(r), I16(r + 2), I16(r + 4), F64(r + 6), arc);
}

// Texts of the layer are kept as texts and stroked when first drawn or
// measured (TStrokeText); those of contours and panel lists, which other
// routines take apart element by element, are stroked at once into the
// kernel's scratch buffer and the strokes moved over. A discarded text is
// passed over.
void ReadText(TReadContext& c, TOblBufer& target, uint16_t kind) {
  const bool v32 = c.V32();
  const size_t size = v32 ? 156 : kind == 25 ? 332 : 157;
  const uint8_t* r = c.In.Take(size);
  if (!r || &target == &c.Discard) return;
  const uint32_t color = static_cast<uint32_t>(I32(r));
  const uint8_t* s = r + (v32 ? 4 : 5); // the text-line record
  const int16_t slant = I16(s + 5);
  const double angle = F64(s + 7), height = F64(s + 15);
  double widthFactor = F64(s + 23);
  if (kind == 25 && widthFactor < Drv().EpsRawn) widthFactor = 1.0;
  const Pnt at{F64(s + 31), F64(s + 39)};
  std::string text = ShortStrAt(c.Ansi, s + 71, kind == 25 ? ShortStrBytes : 81);
  if (text.find_first_not_of(' ') == std::string::npos) return; // no strokes
  if (&target == c.Layer) {
    target.Add(std::make_unique<TStrokeText>(color, slant, std::move(text), at, widthFactor, height, angle));
    return;
  }
  TDrvState& g = Drv();
  if (!g.ScratchBufer) g.ScratchBufer = std::make_unique<TOblBufer>(1000);
  DrawText(1, color, slant, text, at, widthFactor, height, angle);
  // The strokes move over (copying each would cost as much again).
  target.TakeAll(*g.ScratchBufer);
}

void ReadHatch(TReadContext& c, TOblBufer& target, int64_t count) {
  const bool v32 = c.V32();
  const uint8_t* r = c.In.Take(v32 ? 12 : 17);
  if (!r) return;
  const uint16_t type = U16(r);
  const double step = F64(r + 2);
  TPColor color = v32 ? TPColor{} : Color5(r + 10);
  const int16_t slope = I16(r + (v32 ? 10 : 15));
  // Each hatch has a contour buffer of its own, so that a hatch inside a
  // contour or a panel list never reads into the buffer being hatched.
  TOblBufer contour;
  ReadNested(c, &contour, count);
  if (contour.Count() == 0 || c.Stopped) return;
  if (v32) color = contour.Item(0)->ColorEl;
  if (c.Hatching.Take(contour, step, type)) BuildHatch(type, slope, contour, color, target, step);
}

// The layer records choose where the following elements go.
void ReadLayer(TReadContext& c, TOblBufer*& target, uint16_t kind) {
  const size_t size = kind == 110 ? 264 : c.V32() ? 85 : 89;
  const uint8_t* r = c.In.Take(size);
  if (!r) return;
  const uint16_t index = U16(r), state = U16(r + 2);
  c.LayerIndex = index;
  const bool hidden = (!c.V32() && c.ViewState == 3) || index == 0 || state == 3;
  target = hidden ? &c.Discard : c.Layer;
}

void ReadView(TReadContext& c, uint16_t kind) {
  const uint8_t* r = c.In.Take(kind == 11 ? 377 : 552);
  if (!r) return;
  if (r[2] == 3) {
    c.ViewState = 3;
  } else {
    Drv().TekMstb = F64(r + 3);
    c.ViewState = 1;
  }
}

// Kind 16: the title-block cells of one stamp, between two entries of a
// table of ten Integers (their low Words).
void SkipStampCells(TReadContext& c) {
  const uint8_t* r = c.In.Take(42);
  if (!r) return;
  const uint16_t k = U16(r);
  if (k < 1 || k > 9) return;
  auto w = [&](int i) { return int32_t{U16(r + 2 + 2 * (i - 1))}; };
  c.In.SkipItems(w(2 * k + 1) - w(2 * k - 1), CellBytes);
}

void ReadPicture(TReadContext& c, TOblBufer& target, uint16_t kind) {
  const uint8_t* r = c.In.Take(kind == 17 ? 20 : 36);
  if (!r) return;
  const Pnt at{F64(r), F64(r + 8)};
  const int32_t size = I32(r + 16);
  const double kx = kind == 24 ? F64(r + 20) : 1.0, ky = kind == 24 ? F64(r + 28) : 1.0;
  if (size < 0 || static_cast<size_t>(size) > c.In.Left()) {
    c.Fail();
    return;
  }
  const uint8_t* bytes = c.In.Take(static_cast<size_t>(size));
  try {
    const TBmpImage image = ReadBmp(std::span<const uint8_t>(bytes, static_cast<size_t>(size)));
    target.AddRaster(at, image, kx, ky);
  } catch (const EReadError&) {
    // A picture that is no bitmap of ours is left out; its bytes are passed.
  }
}

// The short item list after panels and assemblies (version 70 on).
void SkipItemList(TReadContext& c) {
  int32_t n = 0;
  if (!c.In.ReadI32(n)) return;
  if (n > MaxShortItems) {
    c.Fail();
    return;
  }
  c.In.SkipItems(n, 4 + 8 + 41);
}

// Part records with their lists X, Y and Z.
void ReadPanelPartLists(TReadContext& c, TOblBufer& target, int32_t side, int32_t count, int32_t index) {
  for (int32_t i = 0; i < count && !c.Stopped; ++i) {
    const uint8_t* p = c.In.Take(361);
    if (!p) return;
    const int32_t nx = I32(p + 349), ny = I32(p + 353), nz = I32(p + 357);
    const bool xShown = side == 3 && index != 0;
    const bool yShown = (side == 1 || side == 2) && index >= 1 && index <= 3;
    ReadNested(c, xShown ? &target : &c.Scratch, nx);
    ReadNested(c, yShown ? &target : &c.Scratch, ny);
    ReadNested(c, &c.Scratch, nz);
    if (c.Stopped) return;
    if (index != 0 && c.Version >= 70) {
      int32_t items = 0, m = 0;
      if (!c.In.ReadI32(items) || !c.In.SkipItems(items, 59) || !c.In.ReadI32(m)) return;
      if (m < 1 || m > 20) {
        c.Fail();
        return;
      }
      if (!c.In.Skip(static_cast<uint64_t>(m) * 8)) return;
    }
  }
}

void ReadPanelDetails(TReadContext& c, int32_t n) {
  const int32_t lists = c.Version >= 71 ? 3 : c.Version >= 70 ? 2 : 1;
  for (int32_t i = 0; i < n && !c.Stopped; ++i) {
    if (!c.In.Skip(c.Version >= 75 ? 313 : 312)) return;
    for (int32_t l = 0; l < lists; ++l) {
      int32_t k = 0;
      if (!c.In.ReadI32(k)) return;
      ReadNested(c, &c.Scratch, k);
      if (c.Stopped) return;
    }
  }
}

void ReadPanelFacings(TReadContext& c) {
  const size_t mark = c.In.Pos();
  const uint8_t* s = c.In.TryTake(5);
  if (!s || !MarkIs(s, "OVPL")) {
    c.In.Seek(mark);
    return;
  }
  int32_t n = 0;
  if (!c.In.ReadI32(n)) return;
  for (int32_t i = 0; i < n && !c.Stopped; ++i) {
    if (!c.In.Skip(1 + 24 + 520 + 4 + (c.Version >= 76 ? ShortStrBytes : 0))) return;
    if (c.Version >= 70) {
      int32_t k = 0;
      if (!c.In.ReadI32(k)) return;
      ReadNested(c, &c.Scratch, k);
    }
  }
}

// The prism of a panel stays within MaxPanelExtent (its contour is in the
// buffer frame already; origin and thickness are scaled when drawn).
bool PanelFits(const TOblBufer& contour, const std::array<double, 3>& origin, double thickness) {
  double x0, y0, x1, y1;
  if (!ContourExtents(contour, x0, y0, x1, y1)) return false;
  const double scale = Drv().TekMstb;
  auto within = [](double v) { return std::fabs(v) <= MaxPanelExtent; };
  for (double v : {x0, y0, x1, y1, origin[0] * scale, origin[1] * scale, origin[2] * scale, thickness * scale})
    if (!within(v)) return false;
  return true;
}

void ReadPanel(TReadContext& c, TOblBufer& target) {
  const uint8_t* r = c.In.Take(141);
  if (!r) return;
  if (c.Version >= 60 && !c.In.Skip(ShortStrBytes)) return;
  int32_t side = I32(r + 4);
  if (side == 6) side = 1;
  if (side == 5) side = 2;
  if (side == 4) side = 3;
  const std::array<double, 3> origin{F64(r + 8), F64(r + 16), F64(r + 24)};
  const double thickness = F64(r + 48);
  const double ax = F64(r + 64), ay = F64(r + 72), az = F64(r + 80);
  const int32_t items = I32(r + 97);
  const int32_t contours[3] = {I32(r + 101), I32(r + 105), I32(r + 109)};
  int32_t parts[6];
  for (int i = 0; i < 6; ++i)
    parts[i] = I32(r + 113 + 4 * i);
  c.Discard.AllClear();
  TOblBufer lists[3]; // A, B, C
  for (int i = 0; i < 3; ++i)
    ReadNested(c, &lists[i], contours[i]);
  if (c.Stopped) return;
  const TOblBufer* contour = nullptr;
  if (side == 1 || side == 9)
    contour = &lists[1];
  else if (side == 2 || side == 8)
    contour = &lists[2];
  else if (side == 3 || side == 7)
    contour = &lists[0];
  if (contour && PanelFits(*contour, origin, thickness))
    DrawPanelPrism(side, origin, *contour, thickness, ax, ay, az, c.Axis, target);
  constexpr int32_t order[6] = {1, 2, 3, 4, 5, 0};
  for (int i = 0; i < 6; ++i) {
    ReadPanelPartLists(c, target, side, parts[i], order[i]);
    if (c.Stopped || Drv().ErrorCode != 0) return;
  }
  if (!c.In.SkipItems(items, c.Version >= 51 ? 524 : 520)) return;
  if (c.Version >= 61) {
    int32_t n = 0;
    if (!c.In.ReadI32(n)) return;
    if (n > MaxPanelDetails) {
      c.Fail();
      return;
    }
    ReadPanelDetails(c, n);
    if (c.Stopped) return;
    // The facings are optional; the item list of version 70 on is not.
    if (c.In.Eof()) {
      if (c.Version >= 70) c.In.SetCutShort();
      return;
    }
    ReadPanelFacings(c);
    if (c.Stopped) return;
  }
  if (c.Version >= 70) SkipItemList(c);
  c.Scratch.AllClear();
}

// Kind 22: a Word, two strings, then a Double and a count of doubles (below
// version 61 a count that is not 0 is read again as the second of two
// Integers).
void SkipKind22(TReadContext& c) {
  if (!c.In.Skip(2 + 2 * ShortStrBytes)) return;
  const size_t mark = c.In.Pos();
  const uint8_t* p = c.In.Take(12);
  if (!p) return;
  int32_t n = I32(p + 8);
  if (c.Version < 61 && n != 0 && !c.In.Eof()) {
    c.In.Seek(mark + 4);
    if (!c.In.ReadI32(n)) return;
  }
  c.In.SkipItems(n, 8);
}

// Kind 23, the price data: three layouts by the string that leads them.
void SkipPriceData(TReadContext& c) {
  TLdwBytes& in = c.In;
  const uint8_t* name = in.Take(ShortStrBytes);
  if (!name) return;
  // "Вариант60" in the ANSI code page: exactly that, the lists of layout 60;
  // any longer mark beginning with it ("Вариант601" as the editor writes),
  // the lists of layout 61; any other mark, the old layout of six counts.
  static const std::string v60 = "\xC2\xE0\xF0\xE8\xE0\xED\xF2"
                                 "60";
  const std::string layout(reinterpret_cast<const char*>(name + 1), name[0]);
  if (!in.Skip(4 + 2 * ShortStrBytes + 8)) return;
  int32_t n = 0;
  auto count = [&](int64_t size) {
    int32_t k = 0;
    return in.ReadI32(k) && in.SkipItems(k, static_cast<uint64_t>(size));
  };
  if (layout.compare(0, v60.size(), v60) != 0) {
    int32_t cs[6];
    for (int32_t& k : cs)
      if (!in.ReadI32(k)) return;
    auto groups = [&](int32_t g, bool capped) {
      for (int32_t i = 0; i < g; ++i) {
        int32_t k = 0;
        if (!in.Skip(ShortStrBytes) || !in.ReadI32(k)) return false;
        if (capped && k > 1000) k = 0;
        if (!in.SkipItems(k, 540)) return false;
      }
      return true;
    };
    if (!in.SkipItems(cs[0], 544) || !groups(cs[1], true) || !groups(cs[2], false) || !in.SkipItems(cs[3], 544) ||
        !groups(cs[4], false))
      return;
    groups(cs[5], false);
    return;
  }
  const bool v60layout = layout == v60;
  // A stored parameter is 53 bytes in both layouts (kind, value, a
  // 40-character name).
  const int64_t a = v60layout ? 392 : 822, b = v60layout ? 429 : 1074, entry = 4 + 8 + 41;
  if (!in.ReadI32(n)) return;
  for (int32_t i = 0; i < n; ++i)
    if (!in.Skip(4 + a) || !count(a) || !count(b) || !count(entry)) return;
  for (int pass = 0; pass < 2; ++pass) {
    if (!in.ReadI32(n)) return;
    for (int32_t i = 0; i < n; ++i)
      if (!in.Skip(4 + b) || !count(a) || !count(b)) return;
  }
}

// One record; false ends the list that holds it.
bool ReadRecord(TReadContext& c, TOblBufer*& target, uint16_t kind, int64_t count) {
  TLdwBytes& in = c.In;
  const bool v32 = c.V32();
  auto nested = [&](size_t body) {
    if (in.Skip(body)) ReadNested(c, target, count);
    return true;
  };
  switch (kind) {
  case 0: return !v32;
  case 1: ReadLine(c, *target); return true;
  case 2: ReadCircle(c, *target); return true;
  case 3: ReadArc(c, *target); return true;
  case 5: ReadText(c, *target, kind); return true;
  case 6: ReadHatch(c, *target, count); return true;
  case 7: return nested(18);
  case 8:
    if (!in.Skip(7)) return true;
    if (count > 0) {
      target->AddPoint(1);
      ReadNested(c, target, count);
      target->AddPoint(2);
    }
    return true;
  case 9: return nested(v32 ? 281 : 289);
  case 10: ReadLayer(c, target, kind); return true;
  case 11:
    if (v32) return nested(2);
    ReadView(c, kind);
    return true;
  case 12: return nested(0);
  case 13: return nested(v32 ? 814 : 819);
  case 15: return nested(81);
  case 16: SkipStampCells(c); return true;
  case 17:
  case 24: ReadPicture(c, *target, kind); return true;
  case 18:
    if (in.Skip(ShortStrBytes)) in.SkipItems(count + 1, CellBytes);
    return true;
  case 19: return nested(40);
  default: break;
  }
  if (v32) return false;
  switch (kind) {
  case 200: return true;
  case 25: ReadText(c, *target, kind); return true;
  case 29: return nested(814);
  case 110: ReadLayer(c, target, kind); return true;
  case 111:
  case 1111: ReadView(c, kind); return true;
  case 115: return nested(ShortStrBytes);
  case 30:
    nested(600);
    if (c.Version >= 70 && !c.Stopped) SkipItemList(c);
    return true;
  case 20: ReadPanel(c, *target); return true;
  case 21: {
    const uint8_t* r = in.Take(44);
    if (r) c.Axis = I32(r + 32);
    return true;
  }
  case 22: SkipKind22(c); return true;
  case 23: SkipPriceData(c); return true;
  case 31: in.Skip(1 + ShortStrBytes + 20 * 8); return true;
  default: return false;
  }
}

bool ReadRecords(TReadContext& c, TOblBufer*& target, int64_t count) {
  const size_t header = c.V32() ? 8 : c.Version >= 81 ? 6 : 4;
  for (;;) {
    const uint8_t* h = c.In.Take(header);
    if (!h) return false;
    const uint16_t kind = U16(h);
    const int64_t n = header == 6 ? I32(h + 2) : U16(h + 2);
    if (!ReadRecord(c, target, kind, n)) return false;
    if (IsReadEnd(c, count)) return true;
  }
}

void ReadElements(TReadContext& c) {
  c.Layer->AllClear();
  TOblBufer* target = c.Layer;
  ReadRecords(c, target, -1);
  // A drawing whose file ends inside a record or inside a counted list is
  // not taken as a part of itself.
  if (c.In.CutShort() && !c.Stopped) c.Fail();
  c.Discard.AllClear();
  c.Scratch.AllClear();
}

struct THead {
  TDrawingKind Kind = TDrawingKind::None;
  uint16_t Version = 0;
  std::array<double, 10> H{};
  size_t Records = 0; // where the records start
};

TDrawingKind MarkKind(const uint8_t* p) {
  if (MarkIs(p, SheetMark)) return TDrawingKind::Sheet;
  if (MarkIs(p, FragmentMark)) return TDrawingKind::Fragment;
  return TDrawingKind::None;
}

// The head at a position: false when the mark or the head does not fit.
bool ReadHead(std::span<const uint8_t> bytes, size_t pos, THead& head) {
  TLdwBytes in(bytes, pos);
  const uint8_t* p = in.Take(HeadBytes);
  if (!p) return false;
  head.Kind = MarkKind(p);
  head.Version = U16(p + 162);
  const size_t length = U16(p + 164);
  const size_t kept = std::min(length, MaxHeaderBytes);
  const size_t have = std::min(kept, in.Left());
  for (size_t i = 0; i + 8 <= have; i += 8)
    head.H[i / 8] = F64(p + HeadBytes + i);
  // A file that ends inside its header is cut short.
  if (!in.Skip(length)) return false;
  head.Records = in.Pos();
  return head.Kind != TDrawingKind::None;
}

double OneIfZero(double v, double one) {
  return v == 0 ? one : v;
}

void SetSheetValues(const THead& h) {
  TDrvState& g = Drv();
  if (h.Version == 32) {
    g.KFokno = h.H[0];
    g.Xokno = h.H[3];
    g.Yokno = h.H[4];
    g.TekMstb = OneIfZero(h.H[5], 1.0);
    g.MarkParams.MarkSize = 5.0;
    UpdateWindowBounds();
    return;
  }
  g.Xokno = h.H[3];
  g.Yokno = h.H[4];
  g.TekMstb = OneIfZero(h.H[5], 1.0);
  g.MarkParams.MarkSize = OneIfZero(h.H[6], 5.0);
}

void SetFragmentValues(const THead& h, bool markSize) {
  TDrvState& g = Drv();
  g.TekMstb = OneIfZero(h.H[2], 1.0);
  if (markSize) g.MarkParams.MarkSize = h.Version == 32 ? 5.0 : OneIfZero(h.H[6], 5.0);
}

void ReadWhole(std::span<const uint8_t> bytes, TOblBufer& layer, const THead& h) {
  if (h.Records >= bytes.size()) {
    // A sheet without records is empty; a fragment must hold some.
    if (h.Kind == TDrawingKind::Fragment) StructureError();
    return;
  }
  if (h.Kind == TDrawingKind::Sheet)
    SetSheetValues(h);
  else
    SetFragmentValues(h, true);
  TReadContext c(bytes, h.Records, layer);
  c.Version = h.Version;
  ReadElements(c);
}

} // namespace

bool ContourExtents(const TOblBufer& contour, double& minX, double& minY, double& maxX, double& maxY) {
  minX = minY = HUGE_VAL;
  maxX = maxY = -HUGE_VAL;
  bool any = false;
  auto widen = [&](double x, double y, double r) {
    minX = std::min(minX, x - r);
    minY = std::min(minY, y - r);
    maxX = std::max(maxX, x + r);
    maxY = std::max(maxY, y + r);
    any = true;
  };
  for (int32_t i = 0; i < contour.Count(); ++i) {
    const TElement* e = contour.Item(i);
    if (const auto* l = dynamic_cast<const TLin*>(e)) {
      widen(l->Lin.xl1, l->Lin.yl1, 0);
      widen(l->Lin.xl2, l->Lin.yl2, 0);
    } else if (const auto* c = dynamic_cast<const TOkr*>(e)) {
      widen(c->Okr.XOC, c->Okr.YOC, std::fabs(c->Okr.RO));
    } else if (const auto* a = dynamic_cast<const TDug*>(e)) {
      widen(a->Dug.XDC, a->Dug.YDC, ArcRadius(a->Dug));
    }
  }
  return any && std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
}

bool THatchBudget::Take(const TOblBufer& contour, double step, int32_t type) {
  double x0, y0, x1, y1;
  if (!ContourExtents(contour, x0, y0, x1, y1)) return false;
  // A step below the tolerance builds nothing anyway.
  if (!(step >= Drv().EpsRawn)) return true;
  const double size = std::hypot(x1 - x0, y1 - y0), lines = size / step;
  const bool dashed = type == 3 || type == 6 || type == 7;
  const double work = (lines + 1) * (contour.Count() + (dashed ? size : 0));
  if (!(lines <= MaxHatchLines) || !(work <= FLeft)) return false;
  FLeft -= work;
  return true;
}

bool LoadDrawingBytes(TOblBufer& layer, std::span<const uint8_t> bytes) {
  Drv().ErrorCode = 0;
  THead h;
  if (!ReadHead(bytes, 0, h) || (h.Version != 32 && h.Version < 35)) {
    StructureError();
    return h.Kind == TDrawingKind::Fragment;
  }
  ReadWhole(bytes, layer, h);
  return h.Kind == TDrawingKind::Fragment;
}

void LoadDrawingFile(TOblBufer& layer, const std::string& fileName) {
  Drv().ErrorCode = 0;
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  const bool fragment = LoadDrawingBytes(layer, bytes);
  TDrvState& g = Drv();
  if (g.ErrorCode != 0 || !g.RememberPaths || layer.Count() == 0) return;
  StoreFileDir(fragment ? g.FragmentsDir : g.SheetsDir, 255, fileName);
}

void ReadDrawingBytes(std::span<const uint8_t> bytes, TOblBufer& layer, int64_t startPos, int64_t endPos) {
  Drv().ErrorCode = 0;
  THead h;
  if (startPos < 0 || static_cast<uint64_t>(startPos) >= bytes.size() ||
      !ReadHead(bytes, static_cast<size_t>(startPos), h) || h.Version < 35) {
    StructureError();
    return;
  }
  if (h.Records >= bytes.size()) return;
  if (h.Kind == TDrawingKind::Sheet)
    SetSheetValues(h);
  else
    SetFragmentValues(h, false);
  TReadContext c(bytes, h.Records, layer);
  c.Version = h.Version;
  c.Limit = endPos > 0 ? endPos : -1;
  ReadElements(c);
}

void ReadDrawingFile(const std::string& fileName, TOblBufer& layer, int64_t startPos, int64_t endPos) {
  Drv().ErrorCode = 0;
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  ReadDrawingBytes(bytes, layer, startPos, endPos);
}

} // namespace orv::druvok
