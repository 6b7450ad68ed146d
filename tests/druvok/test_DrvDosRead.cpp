/*
 * Builds DOS drawings in memory cell by cell, writes them to disk and checks what the readers make
 * of them. TCells collects the bytes, WriteFile turns them into a file, and the fixture's Sheet
 * and Fragment load that file into Layer, with the outcome left in Drv().ErrorCode. A drawing is a
 * head, then commands with their data cells, then the end command, and the order of the calls on
 * TCells is the order in the file. The texts of dimensions are also tested directly, without a
 * file, and the last test reads back what the DOS writer saved.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include "DrvTestSupport.h"
#include "druvok/DrvDosRead.h"
#include "druvok/OblBufer.h"
#include "druvok/TypeEl.h"
#include "platform/CodePages.h"

using namespace orv;
using namespace orv::druvok;
using namespace orv::druvok::test;

namespace {
namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

// The process number in the path keeps test programs running at the same time apart. Within one
// process a repeated name overwrites the earlier file. The stream is closed on return, so the
// caller can read the file at once.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/druvok_dosread/" + std::to_string(::getpid()) + "/";
  fs::create_directories(d);
  std::ofstream out(d + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return d + name;
}

// Cells of a DOS drawing: Cmd(kind, code, p, q) is the command cell
// code 0 0 p q kind.
class TCells {
public:
  std::vector<uint8_t> B;
  // Nothing checks the length here. A cell is six bytes, and a shorter or longer one would shift
  // all the cells after it.
  void Raw(std::initializer_list<uint8_t> cell) { B.insert(B.end(), cell); }
  void Cmd(uint8_t kind, uint8_t code, uint8_t p = 0, uint8_t q = 0) { Raw({code, 0, 0, p, q, kind}); }
  // A Real48 takes six bytes, so a number fills exactly one cell.
  void Real(double v) {
    auto r = EncodeReal48(v);
    B.insert(B.end(), r.begin(), r.end());
  }
  void Reals(std::initializer_list<double> v) {
    for (double x : v)
      Real(x);
  }
  // OEM text, four characters a cell, blank-padded.
  void Text(const std::string& oem) {
    // The first character of each four goes to the last byte, where a command has its kind: "ABCD"
    // is stored as B 0 0 C D A. An empty string writes no cell.
    for (size_t i = 0; i < oem.size(); i += 4) {
      std::string c = oem.substr(i, 4);
      c.resize(4, ' ');
      Raw({uint8_t(c[1]), 0, 0, uint8_t(c[2]), uint8_t(c[3]), uint8_t(c[0])});
    }
  }
  // Nine cells: the signature, command 11, six zero cells and the name command. The q of the last
  // one is the length of the name, and with 0 no text cells follow.
  void FragmentHead() {
    Raw({0x08, 0, 0, 0x04, 0x06, 0x00});
    Cmd(11, 0);
    for (int i = 0; i < 6; ++i)
      Raw({0, 0, 0, 0, 0, 0});
    Cmd(0, 0, 0, 0); // name of length 0
  }
  // A sheet head with a title: letter height and slant for dimensions.
  void SheetHead(double letterHeight = 3.5, double slant = 75) {
    Raw({0x08, 0, 0, 0x04, 0x06, 0x00});
    Cmd(1, 0, 1, 1);
    Reals({1, 1, 0});
    // p and q do not change the size of this head: 6 cells up to here, then 4 numbers and 8 cells
    // of blanks, 18 in all.
    Cmd(1, 21, 1, 0);
    Reals({letterHeight, slant, 0, 0});
    Text(std::string(32, ' '));
  }
  // A line is always five cells, the command and four coordinates. The cell counts given for hatch
  // contours and dimensions rely on this.
  void Line(uint8_t code, double x1, double y1, double x2, double y2, uint8_t p = 0, uint8_t q = 0) {
    Cmd(1, code, p, q);
    Reals({x1, y1, x2, y2});
  }
  void TextCmd(const std::string& oem, double x, double y, int16_t degrees, uint8_t heightTenths = 50) {
    const size_t n = oem.size();
    // The length is split over code (high byte) and p (low byte), while q holds the height in
    // tenths, so 50 is read as 5.
    Cmd(5, static_cast<uint8_t>(n / 256), static_cast<uint8_t>(n % 256), heightTenths);
    // The angle is a signed 16-bit number stored high byte first: -30 becomes 0xFFE2, written as
    // FF and E2.
    const uint16_t d = static_cast<uint16_t>(degrees);
    Cmd(75, 100, static_cast<uint8_t>(d >> 8), static_cast<uint8_t>(d & 0xFF));
    Reals({x, y});
    Text(oem);
  }
  void End() { Cmd(99, 0); }
};

class DosRead : public DrvTest {
protected:
  void SetUp() override {
    DrvTest::SetUp();
    // Two different colours let the tests tell which table entry was used: 2 for texts and hatch
    // lines, 10 for the extension lines of dimensions.
    Drv().ColorTable[2] = {0x22, 0};
    Drv().ColorTable[10] = {0xAA, 0};
  }
  void Sheet(const TCells& c) { LoadDosSheet(Layer, WriteFile("case.ldr", c.B)); }
  void Fragment(const TCells& c) { LoadDosFragment(Layer, WriteFile("case.frg", c.B)); }
  // The cast to a reference throws when the element is of another type, so a wrong element fails
  // the test instead of being misread.
  const TLin& LineAt(int32_t i) { return dynamic_cast<const TLin&>(*Layer.Item(i)); }
  const TText& TextAt(int32_t i) { return dynamic_cast<const TText&>(*Layer.Item(i)); }
  TOblBufer Layer;
};

// The cells are written as plain bytes where it matters, so the format is checked apart from the
// Real48 encoder. Line code 0x82 is 130 and is read as type 2.
TEST_F(DosRead, AFragmentWithOneLine) {
  TCells c;
  c.FragmentHead();
  c.Raw({0x82, 0, 0, 0, 0, 0x01});
  c.Reals({0, 0});
  // As a Real48 the exponent byte 0x82 means 2 to the power 130 - 129 = 1, and 0x40 in the top
  // byte makes the mantissa 1.5, hence 1.5 * 2 = 3.
  c.Raw({0x82, 0, 0, 0, 0, 0x40}); // 3
  c.Real(0);
  c.Raw({0, 0, 0, 0, 0, 0x63});
  Fragment(c);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(Layer.Count(), 1);
  EXPECT_EQ(LineAt(0).tipl, 2);
  EXPECT_DOUBLE_EQ(LineAt(0).Lin.xl1, 0);
  EXPECT_DOUBLE_EQ(LineAt(0).Lin.xl2, 3);
  EXPECT_DOUBLE_EQ(LineAt(0).Lin.yl2, 0);

  // Each reader takes only its own form of head and answers the other with error 9. The good read
  // at the end also shows that an earlier error is cleared.
  Sheet(c);
  EXPECT_EQ(Drv().ErrorCode, 9);
  // And a sheet is refused by the fragment reader.
  TCells s;
  s.SheetHead();
  s.End();
  Fragment(s);
  EXPECT_EQ(Drv().ErrorCode, 9);
  Sheet(s);
  EXPECT_EQ(Drv().ErrorCode, 0);
}

TEST_F(DosRead, HeadForms) {
  struct TCase {
    const char* Name;
    std::function<void(TCells&)> Write;
    TDosForm Form;
    // Length of the head in cells, which is where the commands begin. A name or title takes one
    // cell for each four characters begun: "NAME5" needs 2, so 1 + 1 + 6 + 1 + 2 = 11. Code 21 has
    // 12 more cells before its title and code 20 has none: 6 + 12 + 3 = 21 against 6 + 1 = 7.
    int32_t Cells;
  } cases[] = {
      {"fragment with a name of 5",
       [](TCells& c) {
         c.Raw({0x08, 0, 0, 0x04, 0x06, 0x00});
         c.Cmd(11, 0);
         for (int i = 0; i < 6; ++i)
           c.Real(0);
         c.Cmd(0, 0, 0, 5);
         c.Text("NAME5");
       },
       TDosForm::Fragment, 11},
      {"sheet with a title of 9",
       [](TCells& c) {
         c.Raw({0x08, 0, 0, 0x04, 0x06, 0x00});
         c.Cmd(1, 0);
         c.Reals({0, 0, 0});
         c.Cmd(1, 21, 0, 9);
         // Letter height and slant are the first two numbers after the command. The slant loses
         // its fraction, so 30.7 becomes 30 and not 31.
         c.Reals({2.5, 30.7});
         for (int i = 8; i < 21; ++i)
           c.Real(0);
       },
       TDosForm::Sheet, 21},
      {"sheet, code 20",
       [](TCells& c) {
         c.Raw({0x08, 0, 0, 0x04, 0x06, 0x00});
         c.Cmd(1, 0);
         c.Reals({0, 0, 0});
         c.Cmd(1, 20, 0, 4);
         c.Real(0);
       },
       TDosForm::Sheet, 7},
      {"wrong signature",
       [](TCells& c) {
         c.Raw({0x08, 0, 0, 0x04, 0x07, 0x00});
         for (int i = 0; i < 20; ++i)
           c.Real(0);
       },
       TDosForm::None, 0},
      {"head beyond the file",
       [](TCells& c) {
         c.Raw({0x08, 0, 0, 0x04, 0x06, 0x00});
         c.Cmd(11, 0);
       },
       TDosForm::None, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reading a head can change the shared MarkParams, so without the reset the 2.5 of one case
    // would still be there in the next, which expects 5.0.
    ResetDrvState();
    TCells cells;
    c.Write(cells);
    const TDosHead h = ReadDosHead(WriteFile("head.ldr", cells.B));
    EXPECT_EQ(h.Form, c.Form);
    EXPECT_EQ(h.Cells, c.Cells);
    if (c.Cells == 21) {
      EXPECT_DOUBLE_EQ(Drv().MarkParams.LetterHeight, 2.5);
      EXPECT_EQ(Drv().MarkParams.Slant, 30);
    } else {
      EXPECT_DOUBLE_EQ(Drv().MarkParams.LetterHeight, 5.0);
    }
  }
}

TEST_F(DosRead, TextsAndTheirAngles) {
  // A one-digit number after the caret is widened to two digits.
  EXPECT_EQ(DosTextToWindows("^5AB"), "^05AB");
  const uint8_t cell[6] = {0xAA, 0, 0, 0xA0, 0xE4, 0x98};
  EXPECT_EQ(AnsiToUtf8(DosTextToWindows(DosCellToText(cell))), "Шкаф");
  // Every letter of the two ranges, and bytes beside them kept.
  const std::string all = Utf8ToOem("АБВЯабвпрсэюя");
  EXPECT_EQ(AnsiToUtf8(DosTextToWindows(all)), "АБВЯабвпрсэюя");
  // These two bytes lie just past the ends of the Russian letter ranges 80-AF and E0-EF.
  EXPECT_EQ(DosTextToWindows("\xB0\xF0"), "\xB0\xF0");

  struct TCase {
    int16_t Stored;
    // A negative angle is turned into 180 minus the stored value, less 360 if that passes 360: -30
    // gives 210, -181 gives 361 and so 1. Exactly 360 is left alone, as -180 shows.
    double Degrees;
  } cases[] = {{45, 45}, {0, 0}, {-30, 210}, {-180, 360}, {-181, 1}, {-200, 20}, {-360, 180}};
  for (const TCase& a : cases) {
    SCOPED_TRACE(a.Stored);
    TCells c;
    c.SheetHead();
    c.TextCmd("\x98\xAA\xA0\xE4", 1, 2, a.Stored);
    c.End();
    Sheet(c);
    EXPECT_EQ(Drv().ErrorCode, 0);
    ASSERT_EQ(Layer.Count(), 1);
    const StrTxtNew& t = TextAt(0).Str;
    EXPECT_EQ(t.txt, "Шкаф");
    EXPECT_NEAR(t.nakstr, a.Degrees * Pi / 180, 1e-12);
    EXPECT_DOUBLE_EQ(t.hsim, 5);
    EXPECT_DOUBLE_EQ(t.sug, 1);
    EXPECT_EQ(t.naksim, 75);
    EXPECT_DOUBLE_EQ(t.tp.yp, 2);
    EXPECT_EQ(TextAt(0).ColorEl.Color, 0x22u);
  }
}

TEST_F(DosRead, LineCodes) {
  struct TCase {
    uint8_t Code, P, Q;
    int16_t Type;
    // For code 8, p and q together are the thickness in tenths: 1 * 256 + 4 = 260 gives 26.0. The
    // other codes carry none and get -1.
    double Thickness;
  } cases[] = {{8, 1, 4, 8, 26.0}, {8, 0, 5, 8, 0.5}, {130, 0, 0, 2, -1}, {1, 0, 0, 1, -1}, {120, 0, 0, 120, -1}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(int(t.Code));
    TCells c;
    c.FragmentHead();
    c.Line(t.Code, 0, 0, 100, 0, t.P, t.Q);
    c.End();
    Fragment(c);
    EXPECT_EQ(Drv().ErrorCode, 0);
    ASSERT_EQ(Layer.Count(), 1); // no marks
    EXPECT_EQ(LineAt(0).tipl, t.Type);
    EXPECT_DOUBLE_EQ(LineAt(0).tolst, t.Thickness);
  }
}

TEST_F(DosRead, ConstructionBlocks) {
  for (int32_t program : {0, 72}) {
    SCOPED_TRACE(program);
    Drv().ProgramCode = program;
    TCells c;
    c.FragmentHead();
    // Code 0 opens a construction block and code 1 closes it. Under program 72 the lines between
    // are dropped; otherwise they are kept but become type 2, though this one is written with code
    // 1.
    c.Cmd(10, 0);
    c.Line(1, 0, 0, 10, 0);
    c.Cmd(10, 1);
    c.Line(1, 0, 0, 0, 10);
    c.End();
    Fragment(c);
    EXPECT_EQ(Drv().ErrorCode, 0);
    ASSERT_EQ(Layer.Count(), program == 72 ? 1 : 2);
    if (program == 0) EXPECT_EQ(LineAt(0).tipl, 2);
    EXPECT_EQ(LineAt(Layer.Count() - 1).tipl, 1);
  }
}

TEST_F(DosRead, BrokenDrawingsEndWithError9) {
  struct TCase {
    const char* Name;
    std::function<void(TCells&)> Write;
    // Elements completed before the fault stay in the layer, while a command whose data is cut
    // short adds nothing.
    int Elements;
  } cases[] = {
      {"no end command", [](TCells& c) { c.Line(1, 0, 0, 1, 0); }, 1},
      {"a line cut short",
       [](TCells& c) {
         c.Cmd(1, 1);
         c.Reals({0, 0});
       },
       0},
      {"kind 0",
       [](TCells& c) {
         c.Cmd(0, 0);
         c.End();
       },
       0},
      {"kind 4",
       [](TCells& c) {
         c.Cmd(4, 0);
         c.End();
       },
       0},
      {"unknown kind",
       [](TCells& c) {
         c.Line(1, 0, 0, 1, 0);
         c.Cmd(42, 0);
         c.End();
       },
       1},
      {"a hatch contour that never ends",
       [](TCells& c) {
         c.Cmd(6, 1, 0, 50);
         c.Cmd(0, 100, 0, 45);
         c.Cmd(42, 0);
       },
       0},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    TCells c;
    c.FragmentHead();
    t.Write(c);
    Fragment(c);
    EXPECT_EQ(Drv().ErrorCode, 9);
    EXPECT_EQ(Layer.Count(), t.Elements);
  }
}

TEST_F(DosRead, HatchesAndTheirSteps) {
  for (int32_t step : {300, 0}) {
    SCOPED_TRACE(step);
    TCells c;
    c.FragmentHead();
    // The contour is given as a count of cells: four lines of 5 make 20. The extra one leaves the
    // count unfinished, so the line at x = 100 is still taken into the contour and only the line
    // at x = 200 is an element of its own.
    c.Cmd(6, 1, 0, 20 + 1);
    // The step is split over two bytes: 300 is 1 * 256 + 44, so 1 goes in the kind byte and 44 in
    // the code.
    c.Cmd(static_cast<uint8_t>(step >> 8), static_cast<uint8_t>(step & 0xFF), 0, 45);
    c.Line(1, 0, 0, 30, 0);
    c.Cmd(42, 0); // passed over, counts nothing
    c.Line(1, 30, 0, 30, 30);
    c.Line(1, 30, 30, 0, 30);
    c.Line(1, 0, 30, 0, 0);
    c.Line(1, 100, 0, 101, 0); // beyond the contour: still one cell left
    c.Line(1, 200, 0, 201, 0);
    c.End();
    const auto start = std::chrono::steady_clock::now();
    Fragment(c);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Drv().ErrorCode, 0);
    ASSERT_GE(Layer.Count(), 1);
    EXPECT_DOUBLE_EQ(LineAt(Layer.Count() - 1).Lin.xl1, 200);
    if (step > 0) {
      EXPECT_GT(Layer.Count(), 3);
      EXPECT_EQ(Layer.Item(0)->ColorEl.Color, 0x22u);
    } else {
      // A step of 0 draws no hatch lines, yet reading goes on past the hatch to the line at x =
      // 200.
      EXPECT_EQ(Layer.Count(), 1);
    }
  }
}

TEST_F(DosRead, DimensionValueTexts) {
  struct TCase {
    const char* Name;
    // The initialisers give the form, the head's p, the mode, the value, the upper and the lower
    // deviation, and the fit. For a chamfer the two deviation places hold its angle in degrees and
    // minutes, and an angle of 0 stands for 45.
    TDosDimension D;
    // Angles are split into whole degrees and minutes: 45.25 gives 45 and 0.25 * 60 = 15, and zero
    // degrees are left out. Two linear deviations are brought to equal width, +10 with " -1" and
    // +0.10 with -0.25, while equal ones are written once after \31.
    const char* Text;
  } cases[] = {
      {"chamfer 2x45", {5, 0, 0, 2, 0, 0, ""}, "2\\3245\\34"},
      {"chamfer 2x30, 1", {5, 0, 0, 2, 30, 1, ""}, "2\\3230\\341\\52"},
      {"thread", {4, 0, 0, 12, 1.25, 0, ""}, "M12\\321.25"},
      {"thread with a fit class", {4, 0, 0, 10, 0, 0, "6g"}, "M10-6g"},
      {"angle 45.25", {2, 0, 0, 45.25, 0, 0, ""}, "45\\3415\\52"},
      {"angle 30.5", {2, 0, 0, 30.5, 0, 0, ""}, "30\\3430\\52"},
      {"angle 0.25", {2, 0, 0, 0.25, 0, 0, ""}, "15\\52"},
      {"angle, equal deviations", {2, 0, 0, 30, 0.5, -0.5, ""}, "30\\34\\3130\\52"},
      {"angle, two deviations", {2, 0, 0, 30, 1, -0.5, ""}, "30\\34#+1\\34$-30\\52$"},
      {"angle, upper deviation only", {2, 0, 0, 30, 0.25, 0, ""}, "30\\34#+15\\52#"},
      {"radius, mode 3", {3, 0, 3, 15, 0.1, 0, ""}, "R15"},
      {"diameter", {1, 0, 0, 20, 0, 0, ""}, "\\2920"},
      {"linear +10 -1", {0, 0, 0, 25, 10, -1, ""}, "25#+10$ -1$"},
      {"linear +0.1 -0.25", {0, 0, 0, 25, 0.1, -0.25, ""}, "25#+0.10$-0.25$"},
      {"linear, equal deviations", {0, 0, 0, 25, 1, -1, ""}, "25\\311"},
      {"linear, equal deviations and fit", {0, 0, 0, 25, 1, -1, "H7"}, "25H$s$7(\\311)"},
      {"linear, deviations and fit", {0, 0, 0, 25, 0.2, 0.1, "H7"}, "25H7\\43#+0.2$+0.1$\\44"},
      {"linear, fit shown only", {0, 0, 1, 25, 0.2, 0.1, "H7"}, "25H7"},
      {"linear, lower deviation only", {0, 0, 0, 25, 0, -0.5, ""}, "25$-0.5$"},
      {"linear, upper only with fit", {0, 0, 0, 25, 0.5, 0, "h6"}, "25h6#(+0.5)#"},
      {"head p of 10", {0, 10, 0, 25, 1, -1, "H7"}, "25"},
      {"form 10", {10, 0, 0, 25, 0, 0, ""}, "25\\49"},
      {"form 31", {31, 0, 0, 25, 0, 0, ""}, "\\2925\\49#2#"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DosDimensionValueText(c.D), c.Text);
  }
}

TEST_F(DosRead, DimensionTextPieces) {
  TDosDimension d{0, 0, 0, 25, 10, -1, ""};
  std::string main, second;
  // "%" marks the place of the value and "?" starts the second text. Without "%" the value goes at
  // the end of the first text, and with a value of 0 the mark just disappears.
  ComposeDosDimensionText(d, "A%B?C", main, second);
  EXPECT_EQ(main, "A25#+10$ -1$B");
  EXPECT_EQ(second, "C");
  ComposeDosDimensionText(d, "A?C", main, second);
  EXPECT_EQ(main, "A25#+10$ -1$");
  EXPECT_EQ(second, "C");
  d.V = 0;
  ComposeDosDimensionText(d, "A%B", main, second);
  EXPECT_EQ(main, "AB");
  EXPECT_EQ(second, "");
  // Pieces that pass 80 characters are left out, later short ones kept:
  // "25" fits, the deviations (8) do not, the closing "$" does.
  d = {0, 0, 0, 25, 10, -1, ""};
  const std::string start(76, 'x');
  // The lengths run 76 + 2 = 78, then 78 + 8 = 86, which is too long and skipped, then 78 + 1 =
  // 79.
  ComposeDosDimensionText(d, start, main, second);
  EXPECT_EQ(main, start + "25$");
}

// A dimension after other elements: its extension lines go in front of its
// own line, not at the start of the layer.
TEST_F(DosRead, DimensionsAreCompletedOnTheirOwnLines) {
  TCells c;
  c.SheetHead(3.5, 0);
  c.Line(1, -50, -50, -40, -50);
  // The 5 is the number of cells of the lines belonging to the dimension, here a single line. They
  // come after the value and text cells.
  c.Cmd(9, 0, 1, 5); // linear, arrows of kind 1, one line
  c.Reals({50, 5, 0});
  c.Text("    ");
  c.Reals({100, 0, 0});
  c.Cmd(0, 0, 0, 0);
  c.Line(1, 0, 0, 100, 0);
  c.End();
  Sheet(c);
  EXPECT_EQ(Drv().ErrorCode, 0);
  // Only the first five elements have a fixed place: the earlier line, two extension lines, the
  // dimension line and its text.
  ASSERT_GE(Layer.Count(), 5);
  EXPECT_DOUBLE_EQ(LineAt(0).Lin.xl1, -50); // the element before stays first
  // Extension lines from 2.0 above each end down to it.
  EXPECT_NEAR(LineAt(1).Lin.xl1, 0, 1e-9);
  EXPECT_NEAR(LineAt(1).Lin.yl1, 2, 1e-9);
  EXPECT_NEAR(LineAt(1).Lin.yl2, 0, 1e-9);
  EXPECT_EQ(LineAt(1).ColorEl.Color, 0xAAu);
  EXPECT_NEAR(LineAt(2).Lin.xl1, 100, 1e-9);
  EXPECT_NEAR(LineAt(2).Lin.yl1, 2, 1e-9);
  // The dimension line itself, turned.
  EXPECT_DOUBLE_EQ(LineAt(3).Lin.xl1, 100);
  EXPECT_DOUBLE_EQ(LineAt(3).Lin.xl2, 0);
  const TText& t = TextAt(4);
  EXPECT_EQ(t.Str.txt, "100");
  // Height and slant come from the sheet head written above, not from the dimension command.
  EXPECT_DOUBLE_EQ(t.Str.hsim, 3.5);
  EXPECT_EQ(t.Str.naksim, 0);
}

TEST_F(DosRead, ALineOfZeroLengthInADimension) {
  TCells c;
  c.FragmentHead();
  c.Cmd(9, 0, 2, 5);
  c.Reals({0, 5, 0});
  c.Text("    ");
  c.Reals({10, 0, 0});
  c.Cmd(0, 0, 0, 0);
  c.Line(1, 4, 4, 4, 4, 3, 3);
  c.End();
  Fragment(c);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_GE(Layer.Count(), 1);
  // A line whose ends coincide has no direction, so its second x is moved by 0.1, from 4 to 4.1.
  EXPECT_DOUBLE_EQ(LineAt(0).Lin.xl2, 4.1);
  EXPECT_DOUBLE_EQ(LineAt(0).Lin.yl2, 4);
  EXPECT_EQ(Layer.Count(), 2); // the line and the value text, no marks
}

// What the DOS writer saves reads back.
TEST_F(DosRead, TheWritersDrawingsReadBack) {
  TOblBufer source;
  source.AddLine({0, 0}, 1, 0, 0, -1, {0, 0, 10, 5});
  source.AddLine({0, 0}, 8, 0, 0, 0.7, {0, 0, 0, 50});
  source.AddCircle({0, 0}, 2, {20, 20, 5}, -1);
  source.AddArc({0, 0}, 3, 0, 0, -1, {1, 10, 0, 0, 10, 0, 0});
  source.AddText({0, 0}, 75, "Фасад", {1, 1}, 0, 0, 1, 5, Pi / 2);
  // The empty file only provides a path in an existing folder; the writer then fills it.
  const std::string file = WriteFile("written.ldr", {});
  SaveDosDrawing(file, source);
  LoadDosSheet(Layer, file);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(Layer.Count(), 5);
  EXPECT_NEAR(LineAt(0).Lin.yl2, 5, 1e-9);
  EXPECT_NEAR(LineAt(1).tolst, 0.7, 1e-9);
  EXPECT_EQ(LineAt(1).tipl, 8);
  const auto& circle = dynamic_cast<const TOkr&>(*Layer.Item(2));
  EXPECT_NEAR(circle.Okr.RO, 5, 1e-9);
  EXPECT_EQ(circle.tipl, 2);
  const auto& arc = dynamic_cast<const TDug&>(*Layer.Item(3));
  EXPECT_EQ(arc.Dug.ORN, 1);
  EXPECT_EQ(arc.tipl, 3);
  EXPECT_NEAR(arc.Dug.XD1, 10, 1e-9);
  EXPECT_EQ(TextAt(4).Str.txt, "Фасад");
  // The format keeps text angles in whole degrees, and 90 survives the way there and back.
  EXPECT_NEAR(TextAt(4).Str.nakstr, Pi / 2, 1e-12);
}

} // namespace
