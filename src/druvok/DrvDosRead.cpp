/*
 * Turns a DOS drawing, a run of 6-byte cells, into elements of a layer. LoadDosBytes checks the
 * head; TDosReader then takes command cells one by one, each with its parameter cells, until the
 * end command. A dimension's elements go into the layer as they come, and its texts and extension
 * lines follow when the cell count of its group runs out. A structure error is reported through
 * the driver's ErrorCode, and elements read before it stay in the layer. Dimension texts use the
 * mark parameters in the driver state, which reading the head may have set.
 */
#include "druvok/DrvDosRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvHatch.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr size_t Cell = 6;
constexpr size_t MaxDosText = 80;
constexpr int32_t MaxSplinePairs = 50;
constexpr double ShelfMargin = 2.0;

// A cell read as a command. P and Q also form one 16-bit number with P as the high byte: 1 and 44
// give 300.
struct TCommand {
  int32_t Kind = 0, Code = 0, P = 0, Q = 0;
  int32_t PQ() const { return P * 256 + Q; }
};

TCommand CommandOf(const uint8_t* c) {
  // The bytes are taken in the order 5, 0, 3, 4, the same as for text cells; bytes 1 and 2 are not
  // used.
  return {c[5], c[0], c[3], c[4]};
}

// Four characters fill a cell, and a started cell counts as whole: 5 characters take 2 cells, none
// take 0.
int32_t TextCells(int32_t chars) {
  return (chars + 3) / 4;
}

// Whole numbers of a double, held within a range (a 6-byte real reaches
// 2^126).
int32_t ClampedTrunc(double v, int32_t lo, int32_t hi) {
  // Written as negated comparisons so that a NaN ends at lo as well; casting a value outside the
  // range of the integer would be undefined.
  if (!(v >= lo)) return lo;
  if (!(v <= hi)) return hi;
  return static_cast<int32_t>(std::trunc(v));
}

TPColor TableColor(int32_t lineType) {
  const auto& table = Drv().ColorTable;
  // Line types without an entry of their own take that of the thick line.
  if (lineType < 0 || lineType >= static_cast<int32_t>(table.size())) return table[1];
  return table[static_cast<size_t>(lineType)];
}

std::string ToUtf8(const std::string& ansi) {
  // Plain ASCII is the same in both encodings and is returned as it is.
  for (unsigned char c : ansi)
    if (c >= 0x80) return AnsiToUtf8(ansi);
  return ansi;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

std::string Sign(int n) {
  return "\\" + std::to_string(n);
}

// The cells of a file with a read position; reading past the end is the
// end of the drawing.
class TDosCells {
public:
  explicit TDosCells(std::span<const uint8_t> bytes) : FData(bytes) {}
  // A part of a cell at the end does not count, so At never gives a pointer to fewer than 6 bytes.
  size_t Count() const { return FData.size() / Cell; }
  const uint8_t* At(size_t i) const { return i < Count() ? FData.data() + i * Cell : nullptr; }
  const uint8_t* Next() {
    const uint8_t* c = At(FPos);
    if (c) ++FPos;
    return c;
  }
  bool Real(double& v) {
    const uint8_t* c = Next();
    if (c) v = DosReal(c);
    return c != nullptr;
  }
  bool Reals(double* v, int n) {
    for (int i = 0; i < n; ++i)
      if (!Real(v[i])) return false;
    return true;
  }
  bool Skip(int64_t cells) {
    if (cells <= 0) return true;
    // FPos is held to Count before the subtraction, which is unsigned and would wrap below 0.
    if (static_cast<uint64_t>(cells) > Count() - std::min(FPos, Count())) {
      FPos = Count();
      return false;
    }
    FPos += static_cast<size_t>(cells);
    return true;
  }
  // The text of n characters in the cells that follow, in code page 1251.
  bool Text(int32_t n, std::string& text) {
    std::string oem;
    for (int32_t i = 0; i < TextCells(n); ++i) {
      const uint8_t* c = Next();
      if (!c) return false;
      // Cells beyond the limit are still read, only not kept: the position must end behind the
      // text, or its remaining cells would be taken for commands.
      if (oem.size() < MaxDosText) oem += DosCellToText(c);
    }
    // Takes off the filling of the last cell: a count of 5 leaves 5 of the 8 characters read.
    oem.resize(std::min<size_t>({oem.size(), static_cast<size_t>(std::max(n, 0)), MaxDosText}));
    text = DosTextToWindows(oem);
    return true;
  }
  void Seek(size_t cell) { FPos = cell; }

private:
  std::span<const uint8_t> FData;
  size_t FPos = 0;
};

// ---- dimension texts ----

// A deviation's text: "+" and the number when positive.
std::string DeviationText(double v) {
  return v > 0 ? "+" + FormatNumber(v) : FormatNumber(v);
}

size_t SeparatorPos(const std::string& s) {
  size_t p = s.find(DrvDecimalSeparator);
  return p == std::string::npos ? s.size() + 1 : p;
}

bool Whole(double v) {
  return std::fabs(v - std::trunc(v)) < Drv().EpsRawn;
}

// The two deviation texts with their separators one above the other and
// of one length.
void AlignDeviations(std::string& u, std::string& w, double uv, double wv) {
  u.resize(std::min<size_t>(u.size(), 15));
  w.resize(std::min<size_t>(w.size(), 15));
  const size_t pu = SeparatorPos(u), pw = SeparatorPos(w);
  // With a comma as separator, "+12,5" and "-0,25" have it at 3 and 2, so the second gets a space
  // in front; a zero then brings the first to "+12,50".
  if (pu < pw) u.insert(0, pw - pu, ' ');
  if (pw < pu) w.insert(0, pu - pw, ' ');
  if (u.size() == w.size()) return;
  // A whole number needs its separator before zeros are added, or they would change its value.
  if (Whole(uv)) u += DrvDecimalSeparator;
  if (Whole(wv)) w += DrvDecimalSeparator;
  while (u.size() < w.size())
    u += '0';
  while (w.size() < u.size())
    w += '0';
}

// The value's text in parts, because ComposeDosDimensionText takes in each part whole or not at
// all. OpenIndex holds an index mark that is still to be closed, which ValuePieces does once the
// form's own parts are in.
struct TValuePieces {
  std::vector<std::string> Pieces;
  char OpenIndex = 0;
  void Add(std::string s) { Pieces.push_back(std::move(s)); }
};

void LinearForm(const TDosDimension& d, TValuePieces& v) {
  v.Add(FormatNumber(d.V));
  if (d.P >= 10) return;
  const bool fit = !d.FitClass.empty();
  // With a fit class, mode 0 shows class and deviations, 1 the class alone and 2 the deviations
  // alone. Without a class, modes 0 to 2 all show the deviations.
  const bool showDev = fit ? (d.Mode == 0 || d.Mode == 2) : d.Mode < 3;
  const bool showFit = fit && (d.Mode == 0 || d.Mode == 1);
  const bool u = d.U != 0, w = d.W != 0;
  // Deviations of equal size are written as one number behind a common sign.
  if (u && w && std::fabs(d.U) == std::fabs(d.W)) {
    if (showFit) v.Add(d.FitClass.substr(0, 1) + "$s$" + d.FitClass.substr(1));
    if (showDev) v.Add((showFit ? "(" : "") + Sign(31) + FormatNumber(d.U) + (showFit ? ")" : ""));
  } else if (u && w) {
    if (showFit) v.Add(d.FitClass);
    if (showDev) {
      std::string tu = DeviationText(d.U), tw = DeviationText(d.W);
      // With a comma as separator, V 50, U 0.2 and W -0.1 without a class give "50" and
      // "#+0,2$-0,1"; the "$" kept in OpenIndex closes the lower index.
      AlignDeviations(tu, tw, d.U, d.W);
      v.Add((showFit ? Sign(43) : "") + "#" + tu + "$" + tw);
      if (showFit)
        v.Add("$" + Sign(44));
      else
        v.OpenIndex = '$';
    }
  } else if (u || w) {
    if (showFit) v.Add(d.FitClass);
    if (showDev) {
      const char index = u ? '#' : '$';
      v.Add(std::string(1, index) + (showFit ? "(" : "") + DeviationText(u ? d.U : d.W) + (showFit ? ")" : ""));
      v.OpenIndex = index;
    }
  }
}

struct TDegMin {
  int64_t Deg = 0, Min = 0;
  bool Zero() const { return Deg == 0 && Min == 0; }
};

// Splits decimal degrees into degrees and rounded minutes. The sign goes to the degrees or, when
// these are 0, to the minutes: -10.5 gives -10 and 30, -0.25 gives 0 and -15. The bound of 1e15
// keeps the cast within 64 bits.
TDegMin SplitAngle(double x) {
  const double a = std::min(std::fabs(x), 1e15);
  TDegMin r{static_cast<int64_t>(std::trunc(a)), static_cast<int64_t>(std::nearbyint((a - std::trunc(a)) * 60))};
  if (x < 0) {
    if (r.Deg != 0)
      r.Deg = -r.Deg;
    else
      r.Min = -r.Min;
  }
  return r;
}

// The sign stands before the leading part only, so the minutes get a plus just when there are no
// degrees. AngleForm asks for no plus when both deviations are equal in size, as a common sign
// then stands before the number.
std::string AngleDeviation(TDegMin a, bool plus) {
  std::string s;
  if (a.Deg != 0) s += (plus && a.Deg > 0 ? "+" : "") + std::to_string(a.Deg) + Sign(34);
  if (a.Min != 0) s += (plus && a.Deg == 0 && a.Min > 0 ? "+" : "") + std::to_string(a.Min) + Sign(52);
  return s;
}

void AngleForm(const TDosDimension& d, TValuePieces& v) {
  const TDegMin a = SplitAngle(d.V);
  if (a.Deg > 0) v.Add(std::to_string(a.Deg) + Sign(34));
  if (a.Min >= 1) v.Add(std::to_string(a.Min) + Sign(52));
  const TDegMin u = SplitAngle(d.U), w = SplitAngle(d.W);
  const bool plus = std::fabs(d.U) != std::fabs(d.W);
  if (!u.Zero() && !w.Zero()) {
    if (std::llabs(u.Deg) == std::llabs(w.Deg) && std::llabs(u.Min) == std::llabs(w.Min)) {
      v.Add(Sign(31) + AngleDeviation(u, plus));
    } else {
      v.Add("#" + AngleDeviation(u, plus) + "$" + AngleDeviation(w, plus));
      v.OpenIndex = '$';
    }
  } else if (!u.Zero() || !w.Zero()) {
    const bool upper = !u.Zero();
    v.Add((upper ? "#" : "$") + AngleDeviation(upper ? u : w, plus));
    v.OpenIndex = upper ? '#' : '$';
  }
}

TValuePieces ValuePieces(const TDosDimension& d) {
  TValuePieces v;
  // Above 10 the last digit selects the form and the tens add marks at the end: 23 is written as
  // form 3 with Sign(49) and "#1#" behind it, 13 with Sign(49) alone. 10 itself falls to the
  // linear form.
  const int32_t k = d.Form > 10 ? d.Form % 10 : d.Form;
  switch (k) {
  case 4:
    v.Add("M" + FormatNumber(d.V));
    if (d.U > 0) v.Add(Sign(32) + FormatNumber(d.U));
    if (!d.FitClass.empty()) v.Add("-" + d.FitClass);
    break;
  case 5:
    if (d.U == 0 && d.W == 0) {
      v.Add(FormatNumber(d.V) + Sign(32) + "45" + Sign(34));
    } else {
      v.Add(FormatNumber(d.V) + Sign(32) + FormatNumber(d.U) + Sign(34));
      if (d.W > 0) v.Add(FormatNumber(d.W) + Sign(52));
    }
    break;
  case 2: AngleForm(d, v); break;
  case 1:
    v.Add(Sign(29));
    LinearForm(d, v);
    break;
  case 3:
    v.Add("R");
    LinearForm(d, v);
    break;
  default: LinearForm(d, v); break;
  }
  if (v.OpenIndex) v.Add(std::string(1, v.OpenIndex));
  if (d.Form >= 10) v.Add(Sign(49));
  if (d.Form / 10 - 1 > 0) v.Add("#" + std::to_string(d.Form / 10 - 1) + "#");
  return v;
}

} // namespace

std::string DosDimensionValueText(const TDosDimension& d) {
  std::string s;
  for (const std::string& p : ValuePieces(d).Pieces)
    s += p;
  return s;
}

// Puts the value between the start and the tail of the stored text. '%' opens the tail and '?' the
// second text, in either order: "A%B?C" and "A?C%B" both give A, the value and B as main text and
// C as second. It has to run before the change to UTF-8, while one byte is one character and the
// length limit cannot split one.
void ComposeDosDimensionText(const TDosDimension& d, const std::string& stored, std::string& mainText,
                             std::string& secondText) {
  const size_t pct = stored.find('%'), qm = stored.find('?');
  std::string start = stored, tail;
  secondText.clear();
  if (pct != std::string::npos && qm != std::string::npos) {
    const size_t first = std::min(pct, qm), second = std::max(pct, qm);
    start = stored.substr(0, first);
    const std::string middle = stored.substr(first + 1, second - first - 1), rest = stored.substr(second + 1);
    tail = pct < qm ? middle : rest;
    secondText = pct < qm ? rest : middle;
  } else if (pct != std::string::npos) {
    start = stored.substr(0, pct);
    tail = stored.substr(pct + 1);
  } else if (qm != std::string::npos) {
    start = stored.substr(0, qm);
    secondText = stored.substr(qm + 1);
  }
  mainText = start;
  // A value of 0 or below is not written. A part that does not fit is left out whole, and a
  // shorter one after it may still go in.
  if (d.V > 0)
    for (const std::string& p : ValuePieces(d).Pieces)
      if (mainText.size() + p.size() <= MaxDosText) mainText += p;
  mainText += tail;
  if (mainText.size() > MaxDosText) mainText.resize(MaxDosText);
}

// Decodes the 6-byte real of Turbo Pascal: byte 0 is the exponent with a bias of 129, where 0
// means the number 0; the top bit of byte 5 is the sign, and the other 39 bits are the fraction
// behind an implied 1. The bytes 82 00 00 00 00 20 give 1.25 times 2, which is 2.5.
double DosReal(const uint8_t* c) {
  if (c[0] == 0) return 0;
  uint64_t fraction = 0;
  for (int i = 4; i >= 1; --i)
    fraction = (fraction << 8) | c[i];
  fraction |= static_cast<uint64_t>(c[5] & 0x7F) << 32;
  const double m = 1.0 + static_cast<double>(fraction) / static_cast<double>(uint64_t(1) << 39);
  const double v = std::ldexp(m, int{c[0]} - 129);
  return (c[5] & 0x80) ? -v : v;
}

std::string DosCellToText(const uint8_t* c) {
  return {static_cast<char>(c[5]), static_cast<char>(c[0]), static_cast<char>(c[3]), static_cast<char>(c[4])};
}

std::string DosTextToWindows(const std::string& oem) {
  std::string s;
  s.reserve(oem.size() + 4);
  // Moves the Cyrillic letters of code page 866, which lie in two blocks, to their places in 1251:
  // 128 becomes 192 and 224 becomes 240. Each '^' gets a '0' behind it, so the result can be
  // longer than the input.
  for (char ch : oem) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 128 && c <= 175)
      s += static_cast<char>(c + 64);
    else if (c >= 224 && c <= 239)
      s += static_cast<char>(c + 16);
    else
      s += ch;
    if (ch == '^') s += '0';
  }
  return s;
}

// Tells the two forms apart by cell 1 and works out how many cells the head takes, so that Run can
// start at the first command. Bytes that are too short or have another signature give a default
// head.
TDosHead ReadDosHeadBytes(std::span<const uint8_t> bytes) {
  TDosCells cells(bytes);
  TDosHead head;
  const uint8_t* c0 = cells.At(0);
  const uint8_t* c1 = cells.At(1);
  if (!c0 || !c1) return head;
  const TCommand sig = CommandOf(c0);
  if (sig.Kind != 0 || sig.Code != 8 || sig.P != 4 || sig.Q != 6) return head;
  if (CommandOf(c1).Kind == 11) {
    const uint8_t* c8 = cells.At(8);
    if (!c8) return head;
    // Nine fixed cells and those of the text whose length stands in cell 8: 10 characters give 3 +
    // 9 = 12.
    head.Cells = TextCells(c8[4]) + 9;
    head.Form = TDosForm::Fragment;
  } else {
    const uint8_t* c5 = cells.At(5);
    if (!c5) return head;
    const int32_t n = c5[4];
    if (CommandOf(c5).Code > 20) {
      const uint8_t* c6 = cells.At(6);
      const uint8_t* c7 = cells.At(7);
      if (!c6 || !c7) return head;
      head.Cells = TextCells(n) + 18;
      // This goes into the driver state, where CompleteDimension later finds the height and slant
      // for its texts. A sheet with the short head leaves the earlier values in force.
      TMarkParams& m = Drv().MarkParams;
      m.LetterHeight = DosReal(c6);
      m.Slant = static_cast<int16_t>(ClampedTrunc(DosReal(c7), INT16_MIN, INT16_MAX));
    } else {
      head.Cells = TextCells(n) + 6;
    }
    head.Form = TDosForm::Sheet;
  }
  // A head that claims more cells than there are is refused.
  if (static_cast<size_t>(head.Cells) > cells.Count()) head = TDosHead();
  return head;
}

TDosHead ReadDosHead(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  return ReadDosHeadBytes(bytes);
}

namespace {

// The state of one DOS drawing being read.
class TDosReader {
public:
  TDosReader(TOblBufer& layer, std::span<const uint8_t> bytes) : FLayer(layer), FCells(bytes) {}
  void Run(int32_t headCells);

private:
  enum class TGroup { None, Plain, Dimension };

  bool Command(const TCommand& c);
  bool Line(const TCommand& c, TOblBufer& into, int16_t forcedType);
  bool Circle(const TCommand& c, TOblBufer& into, int16_t forcedType);
  bool Arc(const TCommand& c, TOblBufer& into, int16_t forcedType);
  bool Text(const TCommand& c, TOblBufer& into);
  bool Hatch(const TCommand& c);
  bool DimensionHead(const TCommand& c);
  void CompleteDimension();
  // Takes the cells of one element, its command cell included, off the group being read. Outside a
  // group the count is not above 0 and stays as it is.
  void Counted(int32_t cells) {
    if (FGroupCount > 0) FGroupCount -= cells;
  }
  // In construction mode the stored line type gives way to type 2.
  int16_t ElementType(int32_t lineType) const { return FConstruction ? int16_t{2} : static_cast<int16_t>(lineType); }
  // The elements this leaves out are still read and counted first, which keeps the cell position
  // and the group count right.
  bool Dropped() const { return FConstruction && Drv().ProgramCode == 72; }

  TOblBufer& FLayer;
  TDosCells FCells;
  // Holds the contour of a hatch while it is read; Hatch clears it before and after use.
  TOblBufer FScratch;
  THatchBudget FHatching;
  bool FConstruction = false;
  // Cells still to come in the current group, -1 when there is none.
  int32_t FGroupCount = -1;
  bool FGroupOpen = false;
  TGroup FGroup = TGroup::None;
  // The dimension being read.
  int32_t FDimStart = 0;
  int32_t FArrow = 0;
  bool FShelf = false;
  Pnt FTextAt;
  double FTextAngle = 0;
  TDosDimension FDim;
  std::string FDimText;
  bool FHasLastLine = false;
  LIN FLastLine;
};

int16_t LineTypeOf(int32_t code) {
  // Codes from 121 on carry an arc's turn on top of the type: 130 is type 2 with turn 1.
  return static_cast<int16_t>(code < 121 ? code : code - 128);
}

bool TDosReader::Line(const TCommand& c, TOblBufer& into, int16_t forced) {
  double v[4];
  if (!FCells.Reals(v, 4)) return false;
  Counted(5);
  const int16_t lt = LineTypeOf(c.Code);
  const int16_t type = forced ? forced : ElementType(lt);
  if (!forced && Dropped()) return true;
  LIN seg{v[0], v[1], v[2], v[3]};
  int16_t ns = static_cast<int16_t>(c.P), ks = static_cast<int16_t>(c.Q);
  double thick = -1;
  // With code 8, P and Q hold the thickness in tenths instead of the end marks: 5 gives 0.5.
  if (c.Code == 8) {
    thick = 0.1 * c.PQ();
    ns = ks = 0;
  }
  if (FGroup == TGroup::Dimension && FGroupOpen && !forced) {
    // CompleteDimension takes a direction from the dimension line, and a line without length has
    // none; it is therefore drawn out to 0.1 and loses its marks.
    if (SamePoint(SegStart(seg), SegEnd(seg))) {
      seg.xl2 = seg.xl1 + 0.1;
      seg.yl2 = seg.yl1;
      ns = ks = 0;
    }
    FLastLine = seg;
    FHasLastLine = true;
  }
  into.AddLine(TableColor(lt), type, ns, ks, thick, seg);
  return true;
}

bool TDosReader::Circle(const TCommand& c, TOblBufer& into, int16_t forced) {
  double v[3];
  if (!FCells.Reals(v, 3)) return false;
  Counted(4);
  const int16_t lt = LineTypeOf(c.Code);
  if (!forced && Dropped()) return true;
  into.AddCircle(TableColor(lt), forced ? forced : ElementType(lt), {v[0], v[1], v[2]},
                 c.Code == 8 ? 0.1 * c.PQ() : -1);
  return true;
}

bool TDosReader::Arc(const TCommand& c, TOblBufer& into, int16_t forced) {
  double v[6];
  if (!FCells.Reals(v, 6)) return false;
  Counted(7);
  const int16_t lt = LineTypeOf(c.Code);
  if (!forced && Dropped()) return true;
  const DUGA arc{static_cast<uint8_t>(c.Code >= 121 ? 1 : 0), v[0], v[1], v[2], v[3], v[4], v[5]};
  // The type is compared and not the code, so that 136, type 8 with turn 1, counts as thick too.
  const bool thick = lt == 8;
  into.AddArc(TableColor(lt), forced ? forced : ElementType(lt), thick ? int16_t{0} : static_cast<int16_t>(c.P),
              thick ? int16_t{0} : static_cast<int16_t>(c.Q), thick ? 0.1 * c.PQ() : -1, arc);
  return true;
}

bool TDosReader::Text(const TCommand& c, TOblBufer& into) {
  const int32_t length = c.Code * 256 + c.P;
  const double height = 0.1 * c.Q;
  const uint8_t* second = FCells.Next();
  double at[2];
  if (!second || !FCells.Reals(at, 2)) return false;
  const TCommand s = CommandOf(second);
  std::string text;
  if (!FCells.Text(length, text)) return false;
  Counted(4 + TextCells(length));
  // The angle is a signed 16-bit number of degrees. A negative one loses its sign and is turned by
  // half a circle: -30 becomes 210, and -200 becomes 380 and then 20.
  int32_t degrees = static_cast<int16_t>(s.PQ());
  if (degrees < 0) {
    degrees = -degrees + 180;
    if (degrees > 360) degrees -= 360;
  }
  into.AddText(Drv().ColorTable[2], static_cast<int16_t>(s.Kind), ToUtf8(text), {at[0], at[1]}, 0, 0, 0.01 * s.Code,
               height, degrees * Pi / 180);
  return true;
}

bool TDosReader::Hatch(const TCommand& c) {
  const uint8_t* p = FCells.Next();
  if (!p) return false;
  const TCommand params = CommandOf(p);
  const double step = 0.01 * (params.Kind * 256 + params.Code);
  const int32_t slope = params.PQ();
  // The number of cells the contour takes; each element read below takes its own cells off it, the
  // command cell included.
  int32_t left = c.PQ();
  FScratch.AllClear();
  const int32_t outer = FGroupCount;
  FGroupCount = -1; // the contour's cells are counted here, not in a group
  while (left > 0) {
    const uint8_t* cell = FCells.Next();
    if (!cell) return false;
    const TCommand e = CommandOf(cell);
    bool ok = true;
    switch (e.Kind) {
    case 1:
      // The forced type keeps construction mode from dropping or retyping the contour's elements.
      ok = Line(e, FScratch, LineTypeNone);
      left -= 5;
      break;
    case 2:
      ok = Circle(e, FScratch, LineTypeNone);
      left -= 4;
      break;
    case 3:
      ok = Arc(e, FScratch, LineTypeNone);
      left -= 7;
      break;
    case 5: {
      const int32_t length = e.Code * 256 + e.P;
      ok = Text(e, FScratch);
      left -= 4 + TextCells(length);
      break;
    }
    default: break; // passed over as one cell
    }
    if (!ok) return false;
  }
  FGroupCount = outer;
  // When the budget refuses the contour and step, the hatch is passed over and reading goes on
  // without an error.
  if (FHatching.Take(FScratch, step, c.Code)) BuildHatch(c.Code, slope, FScratch, Drv().ColorTable[2], FLayer, step);
  FScratch.AllClear();
  return true;
}

bool TDosReader::DimensionHead(const TCommand& c) {
  FDim = TDosDimension();
  FDim.Form = c.Code;
  FDim.P = c.P;
  // P above 10 means a shelf, with the arrow kind in P - 10. Kinds 3 and 5 then change places, so
  // 13 gives arrow 5. FDim.P keeps the stored number, since LinearForm shows the bare value from
  // 10 on.
  FShelf = c.P > 10;
  FArrow = c.P > 10 ? c.P - 10 : c.P;
  if (FArrow == 3)
    FArrow = 5;
  else if (FArrow == 5)
    FArrow = 3;
  double t[3], v[3];
  if (!FCells.Reals(t, 3)) return false;
  FTextAt = {t[0], t[1]};
  FTextAngle = t[2];
  const uint8_t* fit = FCells.Next();
  if (!fit || !FCells.Reals(v, 3)) return false;
  FDim.FitClass = TrimRight(DosTextToWindows(DosCellToText(fit)));
  FDim.V = v[0];
  FDim.U = v[1];
  FDim.W = v[2];
  const uint8_t* m = FCells.Next();
  if (!m) return false;
  const TCommand mode = CommandOf(m);
  FDim.Mode = mode.P;
  if (!FCells.Text(mode.Q, FDimText)) return false;
  // Q counts the text's cells together with those of the elements that follow. The text has just
  // been read, so only the elements remain, and Run completes the dimension when they are used up.
  FGroupCount = c.Q - TextCells(mode.Q);
  FGroup = TGroup::Dimension;
  FDimStart = FLayer.Count();
  FHasLastLine = false;
  return true;
}

// Runs when the dimension's elements stand in the layer from FDimStart on. For arrow 1 it first
// adds the extension lines that did not come with the drawing, then it places the texts.
void TDosReader::CompleteDimension() {
  TDrvState& g = Drv();
  const TPColor extension = g.ColorTable[10];
  // Elements are looked up again by index, because every insertion moves those behind it. The
  // result is null past the end or when the element is not a line.
  auto lineAt = [&](int32_t i) -> TLin* {
    return FDimStart + i < FLayer.Count() ? dynamic_cast<TLin*>(FLayer.Item(FDimStart + i)) : nullptr;
  };
  if (FArrow == 1) {
    if (TLin* first = lineAt(0)) {
      const LIN dim = first->Lin;
      const Pnt a = SegStart(dim), b = SegEnd(dim);
      // A quarter turn from the dimension line; the added extension lines begin on that side and
      // end on the dimension line.
      const double up = DirectionAngle(a, b) + Pi / 2;
      const int32_t n = FLayer.Count() - FDimStart;
      const LIN atB = MakeLin(PolarPoint(b, g.ExtensionDistance, up), b);
      LIN placed = atB;
      bool havePlaced = true;
      // A dimension line alone gets extension lines at both ends, one with a single further
      // element only that at b. With three or more elements nothing is added here, and the second
      // one, if a line, serves as the extension line.
      if (n == 1) {
        InsertLine(FLayer, FDimStart, extension, MakeLin(PolarPoint(a, g.ExtensionDistance, up), a), -1, 0, 0, 1);
        InsertLine(FLayer, FDimStart + 1, extension, atB, -1, 0, 0, 1);
      } else if (n == 2) {
        InsertLine(FLayer, FDimStart, extension, atB, -1, 0, 0, 1);
      } else if (TLin* second = lineAt(1)) {
        placed = second->Lin;
      } else {
        havePlaced = false;
      }
      if (havePlaced && FHasLastLine && PointOnSegment(SegStart(placed), FLastLine))
        InsertLine(FLayer, FDimStart + 1, extension, dim, -1, 0, 0, 1);
      if (TLin* third = lineAt(2)) {
        // Ends and mark kinds are exchanged together, so each mark stays at its place and only the
        // direction of the line turns.
        third->Lin = MakeLin(SegEnd(third->Lin), SegStart(third->Lin));
        std::swap(third->tipns, third->tipks);
      }
    }
  }
  std::string mainText, secondText;
  ComposeDosDimensionText(FDim, FDimText, mainText, secondText);
  mainText = ToUtf8(mainText);
  secondText = ToUtf8(secondText);
  const TMarkParams& m = g.MarkParams;
  const double h = m.LetterHeight, a = FTextAngle;
  const double l1 = CalcTextLength(m.Slant, mainText, h, 1.0), l2 = CalcTextLength(m.Slant, secondText, h, 1.0);
  // The shorter text is centred on the longer one. With lengths 20 and 8 the middle lies at 10, so
  // the main text starts at 0 and the second at 6 along the writing direction.
  const Pnt mid = PolarPoint(FTextAt, std::max(l1, l2) / 2, a);
  Pnt mainAt = l1 > l2 ? FTextAt : PolarPoint(mid, -l1 / 2, a);
  Pnt secondAt = PolarPoint(PolarPoint(mid, h + (FShelf ? 6 : 4), a + 3 * Pi / 2), -l2 / 2, a);
  // A text with a '!' is moved 4 further out, the main text up and the second text down.
  if (mainText.find('!') != std::string::npos) mainAt = PolarPoint(mainAt, 4, a + Pi / 2);
  if (secondText.find('!') != std::string::npos) secondAt = PolarPoint(secondAt, 4, a + 3 * Pi / 2);
  const TPColor color = g.ColorTable[2];
  FLayer.AddText(color, m.Slant, mainText, mainAt, 0, 0, 1.0, h, a);
  // With a shelf, a frame around the main text takes the place of the second text.
  if (!FShelf) {
    FLayer.AddText(color, m.Slant, secondText, secondAt, 0, 0, 1.0, h, a);
    return;
  }
  const auto frame = TextFrame(m.Slant, mainText, false, mainAt, ShelfMargin, h, 1.0, a);
  // The remainder joins the last corner to the first and closes the frame.
  for (size_t i = 0; i < frame.size(); ++i)
    FLayer.AddLine(color, 2, 0, 0, -1, MakeLin(frame[i], frame[(i + 1) % frame.size()]));
}

// One command; false on an error.
bool TDosReader::Command(const TCommand& c) {
  switch (c.Kind) {
  case 1: return Line(c, FLayer, 0);
  case 2: return Circle(c, FLayer, 0);
  case 3: return Arc(c, FLayer, 0);
  case 5: return Text(c, FLayer);
  case 6: return Hatch(c);
  // The group's own cells are passed over. The count then covers the elements that follow, which
  // are read like those outside a group.
  case 7:
    if (!FCells.Skip(2)) return false;
    FGroupCount = c.PQ();
    FGroup = TGroup::Plain;
    return true;
  case 8:
  case 12: return true;
  case 9: return DimensionHead(c);
  // The mode holds for all elements up to the next command of this kind.
  case 10: FConstruction = c.Code == 0; return true;
  case 11:
    if (!FCells.Skip(1) || !FCells.Skip(c.Code)) return false;
    FGroupCount = c.PQ();
    FGroup = TGroup::Plain;
    return true;
  case 13:
    if (!FCells.Skip(2 * std::min(c.Code, MaxSplinePairs))) return false;
    FGroupCount = c.PQ();
    FGroup = TGroup::Plain;
    return true;
  // The number of cells behind an unknown kind is not known, so the next command could not be
  // found and reading ends.
  default: return false;
  }
}

void TDosReader::Run(int32_t headCells) {
  FLayer.AllClear();
  if (!FCells.Skip(headCells)) {
    Drv().ErrorCode = DrvErrorStructure;
    return;
  }
  for (;;) {
    const uint8_t* cell = FCells.Next();
    // A drawing must end with its end command.
    if (!cell) break;
    const TCommand c = CommandOf(cell);
    // The only way out without an error code; running out of cells or a failed command leads to
    // the end of the function.
    if (c.Kind == 99) return;
    if (!Command(c)) break;
    // A group becomes open once its own command has left cells to come. When the elements have
    // used these up, a dimension is completed before the next command is read, while its elements
    // are still the last in the layer.
    if (FGroupCount > 0) {
      FGroupOpen = true;
    } else if (FGroupOpen) {
      FGroupOpen = false;
      FGroupCount = -1;
      if (FGroup == TGroup::Dimension) CompleteDimension();
      FGroup = TGroup::None;
    }
  }
  Drv().ErrorCode = DrvErrorStructure;
}

} // namespace

// The form makes no difference here: behind the head, sheets and fragments are the same run of
// commands. ErrorCode is set on failure but not cleared on success, so the caller resets it first,
// as LoadDosBytes does.
void ReadDosDrawingBytes(TOblBufer& layer, std::span<const uint8_t> bytes, TDosForm, int32_t headCells) {
  TDosReader reader(layer, bytes);
  reader.Run(headCells);
}

void ReadDosDrawing(TOblBufer& layer, const std::string& fileName, TDosForm form, int32_t headCells) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  ReadDosDrawingBytes(layer, bytes, form, headCells);
}

// A head of another form is refused before Run clears the layer, so the layer keeps its old
// content in that case.
void LoadDosBytes(TOblBufer& layer, std::span<const uint8_t> bytes, TDosForm form) {
  Drv().ErrorCode = 0;
  const TDosHead head = ReadDosHeadBytes(bytes);
  if (head.Form != form || form == TDosForm::None) {
    Drv().ErrorCode = DrvErrorStructure;
    return;
  }
  ReadDosDrawingBytes(layer, bytes, form, head.Cells);
}

void LoadDosSheet(TOblBufer& layer, const std::string& fileName) {
  Drv().ErrorCode = 0;
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  LoadDosBytes(layer, bytes, TDosForm::Sheet);
}

// A sheet given here ends with the structure error, as its head is of the other form.
void LoadDosFragment(TOblBufer& layer, const std::string& fileName) {
  Drv().ErrorCode = 0;
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  LoadDosBytes(layer, bytes, TDosForm::Fragment);
}

} // namespace orv::druvok
