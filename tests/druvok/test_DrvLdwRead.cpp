#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "DrvTestSupport.h"
#include "LdwBytes.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

using namespace orv;
using namespace orv::druvok;
using namespace orv::druvok::test;

namespace {
namespace fs = std::filesystem;

// A folder of this process: the test runner runs the cases side by side,
// each in a process of its own, and their files share names.
std::string OutputDir() {
  std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/druvok_ldw/" + std::to_string(::getpid()) + "/";
  fs::create_directories(d);
  return d;
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = OutputDir() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<double> SheetHeader(double scale = 1, double markSize = 5, double x = 0, double y = 0) {
  std::vector<double> h(10, 0.0);
  h[3] = x;
  h[4] = y;
  h[5] = scale;
  h[6] = markSize;
  return h;
}

int Count(const TOblBufer& l, uint8_t kind) {
  int n = 0;
  for (int32_t i = 0; i < l.Count(); ++i)
    n += l.Item(i)->nom == kind;
  return n;
}

const TLin& LineAt(const TOblBufer& l, int32_t i) {
  return dynamic_cast<const TLin&>(*l.Item(i));
}

class LdwRead : public DrvTest {
protected:
  // Loads the bytes through a file, as the programs do.
  void Load(const std::vector<uint8_t>& bytes, const char* name = "case.ldw") {
    LoadDrawingFile(Layer, WriteFile(name, bytes));
  }
  TOblBufer Layer;
};

TEST_F(LdwRead, AFragmentCircleIsScaledByTheFragmentsScale) {
  TLdwBytes f(81);
  std::vector<double> h(10, 0.0);
  h[2] = 2;
  f.Head(true, h);
  const size_t rec = f.B.size();
  f.Circle(1, 1, 3);
  ASSERT_EQ(std::vector<uint8_t>(f.B.begin() + rec, f.B.begin() + rec + 6),
            (std::vector<uint8_t>{0x02, 0, 0, 0, 0, 0}));
  Load(f.B, "circle.frw");
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_DOUBLE_EQ(Drv().TekMstb, 2);
  ASSERT_EQ(Layer.Count(), 1);
  const auto& c = dynamic_cast<const TOkr&>(*Layer.Item(0));
  EXPECT_DOUBLE_EQ(c.Okr.XOC, 2);
  EXPECT_DOUBLE_EQ(c.Okr.YOC, 2);
  EXPECT_DOUBLE_EQ(c.Okr.RO, 6);
  EXPECT_EQ(c.tipl, 1);
}

// The golden files of the editor's writer load with the scale and origin of
// their headers; the fragment holds every drawing record the writer makes
// and loads whole (a misread record would end the reading before the later
// kinds). The 8.1 sheet carries the estimate record our editor writes
// ("Вариант601", three counted lists): all its 27 elements behind it are
// read, and its views set the scale as they come.
TEST_F(LdwRead, GoldenFilesLoadWithTheirHeaderValues) {
  struct TCase {
    const char* Name;
    bool Fragment;
    bool Rich;
    int32_t Elements; // 0: any
  } cases[] = {{"sheet60.ldw", false, false, 0},
               {"sheet80.ldw", false, false, 0},
               {"sheet81.ldw", false, false, 27},
               {"fragment81.frw", true, true, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = std::string(ORV_FIXTURES_DIR) + "/ldw/" + c.Name;
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    double h[10];
    std::memcpy(h, bytes.data() + 166, sizeof h);
    ResetDrvState();
    LoadDrawingFile(Layer, path);
    EXPECT_EQ(Drv().ErrorCode, 0);
    EXPECT_GT(Layer.Count(), 0);
    if (c.Elements) EXPECT_EQ(Layer.Count(), c.Elements);
    if (c.Fragment) {
      EXPECT_DOUBLE_EQ(Drv().TekMstb, h[2] == 0 ? 1 : h[2]);
    } else {
      EXPECT_DOUBLE_EQ(Drv().Xokno, h[3]);
      EXPECT_DOUBLE_EQ(Drv().Yokno, h[4]);
      if (!c.Elements) EXPECT_DOUBLE_EQ(Drv().TekMstb, h[5] == 0 ? 1 : h[5]);
    }
    if (c.Rich) {
      EXPECT_GT(Count(Layer, ekLine), 0);
      EXPECT_GT(Count(Layer, ekCircle), 0);
      EXPECT_GT(Count(Layer, ekArc), 0);
      EXPECT_EQ(Count(Layer, ekPicture), 1); // the last record the writer makes
    }
  }
}

TEST_F(LdwRead, VersionsAndMarks) {
  struct TCase {
    uint16_t Version;
    const char* Mark;
    int16_t Error;
    int Elements;
  } cases[] = {
      {32, "*ORVEL*LDW*", 0, 1}, {33, "*ORVEL*LDW*", 9, 0}, {34, "*ORVEL*LDW*", 9, 0},
      {31, "*ORVEL*LDW*", 9, 0}, {35, "*ORVEL*LDW*", 0, 1}, {80, "*ORVEL*LDW*", 0, 1},
      {81, "*ORVEL*LDW*", 0, 1}, {81, "*ORVEL*LDX*", 9, 0}, {81, "*ORVEL*LDW", 9, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Version) + " " + c.Mark);
    TLdwBytes f(c.Version);
    f.Head(false, SheetHeader());
    f.B[0] = static_cast<uint8_t>(std::strlen(c.Mark));
    std::memcpy(&f.B[1], c.Mark, std::strlen(c.Mark));
    std::memset(&f.B[1 + std::strlen(c.Mark)], 0, 11 - std::strlen(c.Mark));
    f.Line(0, 0, 10, 0);
    Layer.AllClear();
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, c.Error);
    ASSERT_EQ(Layer.Count(), c.Elements);
    if (c.Elements) EXPECT_DOUBLE_EQ(LineAt(Layer, 0).Lin.xl2, 10);
  }
}

TEST_F(LdwRead, RecordHeadersBySizeReadEveryRecord) {
  for (uint16_t version : {32, 60, 80, 81}) {
    SCOPED_TRACE(version);
    TLdwBytes f(version);
    f.Head(false, SheetHeader());
    f.Line(0, 0, 10, 0, 1, 0xFF);
    f.Circle(5, 5, 2);
    f.Arc(10, 0, 0, 10, 0, 0);
    f.Line(0, 0, 0, 7);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, 0);
    ASSERT_EQ(Layer.Count(), 4);
    EXPECT_EQ(LineAt(Layer, 0).ColorEl.Color, 0xFFu);
    EXPECT_EQ(LineAt(Layer, 0).ColorEl.PoSloy, version == 32 ? 1 : 0);
    const auto& arc = dynamic_cast<const TDug&>(*Layer.Item(2));
    EXPECT_EQ(arc.Dug.ORN, 1);
    EXPECT_DOUBLE_EQ(arc.Dug.YD2, 10);
    EXPECT_DOUBLE_EQ(LineAt(Layer, 3).Lin.yl2, 7);
  }
}

TEST_F(LdwRead, HeaderValuesZeroReadAsDefaults) {
  struct TCase {
    uint16_t Version;
    bool Fragment;
    double Scale, MarkSize;
    double WantScale, WantMarkSize;
  } cases[] = {
      {81, false, 0, 0, 1, 5}, {81, false, 2.5, 3, 2.5, 3}, {81, true, 0, 0, 1, 5},
      {81, true, 4, 2, 4, 2},  {32, false, 0, 3, 1, 5},     {32, true, 2, 3, 2, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Version) + (c.Fragment ? " fragment" : " sheet"));
    ResetDrvState();
    std::vector<double> h(10, 0.0);
    h[c.Fragment ? 2 : 5] = c.Scale;
    h[6] = c.MarkSize;
    h[0] = 2; // the zoom factor of old sheets
    TLdwBytes f(c.Version);
    f.Head(c.Fragment, h);
    f.Line(0, 0, 1, 0);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, 0);
    EXPECT_DOUBLE_EQ(Drv().TekMstb, c.WantScale);
    EXPECT_DOUBLE_EQ(Drv().MarkParams.MarkSize, c.WantMarkSize);
    EXPECT_DOUBLE_EQ(Drv().KFokno, c.Version == 32 && !c.Fragment ? 2 : 1);
  }
}

TEST_F(LdwRead, AFileThatEndsAfterItsHeader) {
  for (bool fragment : {false, true}) {
    SCOPED_TRACE(fragment);
    TLdwBytes f(81);
    f.Head(fragment, SheetHeader(3));
    Layer.AllClear();
    Layer.AddPoint(1);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, fragment ? 9 : 0);
    EXPECT_EQ(Layer.Count(), 1); // left as it was
  }
}

// A header longer than its ten doubles: the doubles are taken, the rest is
// passed over and the records start after it.
TEST_F(LdwRead, ALongHeaderIsPassedOver) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader(2), 500);
  f.Line(0, 0, 1, 0);
  Load(f.B);
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_DOUBLE_EQ(Drv().TekMstb, 2);
  ASSERT_EQ(Layer.Count(), 1);
  EXPECT_DOUBLE_EQ(LineAt(Layer, 0).Lin.xl2, 2);
}

TEST_F(LdwRead, LayerAndViewRecordsChooseTheTarget) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<char, std::array<int, 2>>> Records; // 'l' layer, 'v' view
    bool Kept;
  } cases[] = {
      {"before any layer", {}, true},
      {"layer 1 open", {{'l', {1, 0}}}, true},
      {"layer 2 closed", {{'l', {2, 3}}}, false},
      {"layer 0", {{'l', {0, 0}}}, false},
      {"hidden view, then layer 1", {{'v', {3, 0}}, {'l', {1, 0}}}, false},
      {"hidden view alone", {{'v', {3, 0}}}, true},
      {"shown view, then layer 1", {{'v', {0, 0}}, {'l', {1, 0}}}, true},
      {"closed layer, then layer 1", {{'l', {2, 3}}, {'l', {1, 0}}}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLdwBytes f(80);
    f.Head(false, SheetHeader());
    for (const auto& [kind, v] : c.Records) {
      if (kind == 'l')
        f.Layer(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]));
      else
        f.View(static_cast<uint8_t>(v[0]), 1);
    }
    f.Line(0, 0, 5, 0);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, 0);
    EXPECT_EQ(Layer.Count(), c.Kept ? 1 : 0);
  }
}

TEST_F(LdwRead, AShownViewSetsTheDrawingScale) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  f.View(1, 2);
  f.Layer(1, 0);
  f.Line(0, 0, 5, 0);
  Load(f.B);
  ASSERT_EQ(Layer.Count(), 1);
  EXPECT_DOUBLE_EQ(LineAt(Layer, 0).Lin.xl2, 10);
}

TEST_F(LdwRead, TitleBlocksAreFramedByPointElements) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  f.TitleBlock(2);
  f.Line(0, 0, 5, 0);
  f.Line(0, 0, 0, 5);
  f.TitleBlock(0);
  f.Line(1, 1, 2, 2);
  Load(f.B);
  ASSERT_EQ(Layer.Count(), 5);
  const uint8_t kinds[] = {ekPoint, ekLine, ekLine, ekPoint, ekLine};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Layer.Item(i)->nom, kinds[i]) << i;
  EXPECT_EQ(Layer.Item(0)->tipl, 1);
  EXPECT_EQ(Layer.Item(3)->tipl, 2);
}

// Compound records flatten into the target; an unknown kind ends only the
// list that holds it, and the enclosing list goes on from there.
TEST_F(LdwRead, NestedListsAndUnknownKinds) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  f.Special(3);
  f.Line(0, 0, 1, 0);
  f.Rec(77); // unknown, no body
  f.Line(0, 0, 2, 0);
  f.Line(0, 0, 3, 0);
  Load(f.B);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(Layer.Count(), 3);
  EXPECT_DOUBLE_EQ(LineAt(Layer, 2).Lin.xl2, 3);
}

TEST_F(LdwRead, DeepNestingIsRefused) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  for (int i = 0; i < 100000; ++i)
    f.Special(1);
  f.Line(0, 0, 1, 0);
  Load(f.B);
  EXPECT_EQ(Drv().ErrorCode, 9);
}

// A sheet cut short is refused, not shown as a part of itself: cut inside
// its header, inside a record, or before a counted list of nested records
// is complete. A sheet cut exactly behind a whole record is a whole sheet
// of fewer records.
TEST_F(LdwRead, ASheetCutShortIsRefused) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  f.Line(0, 0, 1, 0);
  const size_t afterFirst = f.B.size();
  f.Special(2);
  f.Line(0, 0, 2, 0);
  const size_t insideSpecial = f.B.size();
  f.Line(0, 0, 3, 0);
  const size_t whole = f.B.size();
  struct TCase {
    size_t Length;
    int16_t Error;
    int32_t Elements;
  } cases[] = {{whole, 0, 3},      {whole - 10, 9, -1},     {whole - 1, 9, -1},      {insideSpecial, 9, -1},
               {afterFirst, 0, 1}, {afterFirst + 3, 9, -1}, {afterFirst - 1, 9, -1}, {200, 9, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Length);
    Load(std::vector<uint8_t>(f.B.begin(), f.B.begin() + static_cast<std::ptrdiff_t>(c.Length)));
    EXPECT_EQ(Drv().ErrorCode, c.Error);
    if (c.Elements >= 0) EXPECT_EQ(Layer.Count(), c.Elements);
  }
  // The sheet of our editor, cut at several lengths: every cut is refused,
  // and the whole still loads (a reader used again after a failure).
  const std::vector<uint8_t> real = ReadFileBytes(std::string(ORV_FIXTURES_DIR) + "/ldw/sheet81.ldw");
  ASSERT_GT(real.size(), 9000u);
  for (size_t length : {size_t{100}, size_t{300}, size_t{1500}, real.size() / 2, real.size() - 1}) {
    SCOPED_TRACE(length);
    Load(std::vector<uint8_t>(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_EQ(Drv().ErrorCode, 9);
  }
  Load(real);
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_EQ(Layer.Count(), 27);
}

// A width factor of 0 in a text record of kind 25 is read as 1.0 (kind 5
// keeps it); the fraction bar of the markup shows the width.
TEST_F(LdwRead, TextWidthFactors) {
  auto strokes = [&](uint16_t kind, double widthFactor) {
    TLdwBytes f(81);
    f.Head(false, SheetHeader());
    f.Text(kind, "!12;34!", widthFactor);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, 0);
    ExpandStrokeTexts(Layer);
    std::vector<double> ends;
    for (int32_t i = 0; i < Layer.Count(); ++i)
      if (const auto* l = dynamic_cast<const TLin*>(Layer.Item(i))) ends.push_back(l->Lin.xl2);
    return ends;
  };
  const std::vector<double> one = strokes(25, 1.0);
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(strokes(25, 0.0), one);
  EXPECT_EQ(strokes(25, 0.0009), one);
  EXPECT_NE(strokes(25, 0.5), one);
  EXPECT_NE(strokes(5, 0.0), one);
  EXPECT_EQ(strokes(5, 1.0), one);
}

// A text of the layer is one element until it is used; its strokes are
// those DrawText makes at the scale and base point of the read, even when
// the program has reset the scale since, and its extents are theirs. A
// blank text gives no element, and a text inside a hatch contour is stroked
// into the contour.
TEST_F(LdwRead, TextsAreStrokedOnFirstUseAtTheScaleOfTheRead) {
  TLdwBytes f(81);
  f.Head(false, SheetHeader(2));
  f.Text(25, "A1 !1;2!", 1.0, 7, 10, 20);
  f.Text(25, "   ", 1.0, 7, 10, 20);
  f.Line(0, 0, 1, 0);
  Load(f.B);
  ASSERT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(Layer.Count(), 2);
  ASSERT_EQ(Layer.Item(0)->nom, ekStrokes);
  const Pnt base = Drv().BazaPnt;
  const double scale = Drv().TekMstb;
  EXPECT_EQ(scale, 2);

  Drv().TekMstb = 1;
  Pnt min, max;
  ASSERT_TRUE(Layer.Item(0)->Gabarit(min, max));
  ExpandStrokeTexts(Layer);

  Drv().TekMstb = scale;
  Drv().BazaPnt = base;
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  DrawText(1, 0, 75, "A1 !1;2!", {10, 20}, 1.0, 7, 0);
  const TOblBufer& eager = *Drv().ScratchBufer;
  ASSERT_GT(eager.Count(), 10);
  ASSERT_EQ(Layer.Count(), eager.Count() + 1);
  Pnt emin{1e30, 1e30}, emax{-1e30, -1e30};
  for (int32_t i = 0; i < eager.Count(); ++i) {
    Primitiv a, b;
    eager.dai_lod(i, a);
    Layer.dai_lod(i, b);
    ASSERT_EQ(a.npr, b.npr) << i;
    EXPECT_EQ(a.tl, 1);
    EXPECT_EQ(b.tl, a.tl);
    if (a.npr == ekLine) {
      EXPECT_DOUBLE_EQ(a.lin.xl1, b.lin.xl1);
      EXPECT_DOUBLE_EQ(a.lin.yl2, b.lin.yl2);
      for (Pnt p : {Pnt{a.lin.xl1, a.lin.yl1}, Pnt{a.lin.xl2, a.lin.yl2}}) {
        emin = {std::min(emin.xp, p.xp), std::min(emin.yp, p.yp)};
        emax = {std::max(emax.xp, p.xp), std::max(emax.yp, p.yp)};
      }
    }
  }
  EXPECT_DOUBLE_EQ(min.xp, emin.xp);
  EXPECT_DOUBLE_EQ(max.yp, emax.yp);

  TLdwBytes h(81);
  h.Head(false, SheetHeader());
  h.Hatch(5, 3);
  h.Square(0, 0, 100);
  h.Text(25, "X", 1.0, 5, 50, 50);
  Load(h.B);
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_EQ(Count(Layer, ekStrokes), 0);
  EXPECT_GT(Count(Layer, ekLine), 0);
}

TEST_F(LdwRead, HatchesBuildIntoTheTargetAndEnd) {
  for (double step : {3.0, 0.0, -1.0}) {
    SCOPED_TRACE(step);
    TLdwBytes f(81);
    f.Head(false, SheetHeader());
    f.Hatch(4, step);
    f.Square(0, 0, 30);
    f.Line(100, 0, 101, 0);
    const auto start = std::chrono::steady_clock::now();
    Load(f.B);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Drv().ErrorCode, 0);
    // The contour itself is not drawn; the record after the hatch is read.
    ASSERT_GE(Layer.Count(), 1);
    EXPECT_DOUBLE_EQ(LineAt(Layer, Layer.Count() - 1).Lin.xl1, 100);
    if (step > 0) {
      EXPECT_GT(Layer.Count(), 5);
      EXPECT_EQ(Layer.Item(0)->ColorEl.Color, 0x123456u);
    } else {
      EXPECT_EQ(Layer.Count(), 1);
    }
  }
}

// A hatch or a panel of an absurd size is left out in bounded time; the
// largest accepted ones are drawn.
TEST_F(LdwRead, AbsurdSizesAreNotDrawn) {
  struct TCase {
    const char* Name;
    bool Panel;
    double Side, Step;
    bool Drawn;
  } cases[] = {
      {"hatch of 1e5 lines", false, 7071, 0.1, true},
      {"hatch of 1e9 lines", false, 1e8, 0.1, false},
      {"panel of 1e6", true, 0.99e6, 0, true},
      {"panel of 1e10", true, 1e10, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLdwBytes f(81);
    f.Head(false, SheetHeader());
    if (c.Panel)
      f.Panel(1, 4, 0);
    else
      f.Hatch(4, c.Step);
    f.Square(0, 0, c.Side);
    if (c.Panel) f.PanelTail();
    f.Line(-5, 0, -6, 0);
    const auto start = std::chrono::steady_clock::now();
    Load(f.B);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(Drv().ErrorCode, 0);
    EXPECT_EQ(Layer.Count() > 1, c.Drawn);
    EXPECT_DOUBLE_EQ(LineAt(Layer, Layer.Count() - 1).Lin.xl1, -5);
  }
}

// One read spends a bounded hatching work, so that a file of many large
// hatches ends in bounded time and memory.
TEST_F(LdwRead, HatchingWorkIsBoundedPerRead) {
  TOblBufer square;
  for (const LIN& l : {LIN{0, 0, 7000, 0}, LIN{7000, 0, 7000, 7000}, LIN{7000, 7000, 0, 7000}, LIN{0, 7000, 0, 0}})
    square.AddLine({}, 1, 0, 0, -1, l);
  const double lines = std::hypot(7000, 7000) / 0.1; // just under MaxHatchLines
  ASSERT_LT(lines, MaxHatchLines);
  const int allowed = static_cast<int>(MaxHatchWork / ((lines + 1) * 4));
  THatchBudget budget;
  for (int i = 0; i < allowed; ++i)
    ASSERT_TRUE(budget.Take(square, 0.1, 1)) << i;
  EXPECT_FALSE(budget.Take(square, 0.1, 1));
  EXPECT_TRUE(budget.Take(square, 0.0, 1)); // builds nothing
  EXPECT_FALSE(THatchBudget().Take(square, 0.09, 1));
  // Dashed patterns count their pieces: 9,900 mm wide.
  EXPECT_FALSE(THatchBudget().Take(square, 1, 3));
  EXPECT_TRUE(THatchBudget().Take(square, 10, 3));
  EXPECT_FALSE(THatchBudget().Take(TOblBufer(), 1, 1));
}

class CurrentFolder {
public:
  explicit CurrentFolder(const std::string& dir) : FOld(fs::current_path()) { fs::current_path(dir); }
  ~CurrentFolder() { fs::current_path(FOld); }

private:
  fs::path FOld;
};

std::set<std::string> FolderEntries(const std::string& dir) {
  std::set<std::string> s;
  for (const auto& e : fs::directory_iterator(dir))
    s.insert(e.path().filename().string());
  return s;
}

// Pictures are decoded from the record's bytes: nothing is written into the
// current folder, a file there of the old temporary name stays as it was,
// and a read-only folder does not matter.
TEST_F(LdwRead, PicturesAreDecodedInMemory) {
  TBmpImage image;
  image.Width = 2;
  image.Height = 2;
  image.Pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  const std::vector<uint8_t> bmp = WriteBmp(image);
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  f.Picture(bmp, 1.5, 2.5, static_cast<int32_t>(bmp.size()));
  f.Line(0, 0, 1, 0);
  const std::string path = WriteFile("picture.ldw", f.B);

  const std::string dir = OutputDir() + "cwd/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir + "OV$$$.$$$") << "keep"; }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const std::set<std::string> before = FolderEntries(dir);
  {
    CurrentFolder cwd(dir);
    LoadDrawingFile(Layer, path);
  }
  EXPECT_EQ(FolderEntries(dir), before);
  fs::permissions(dir, fs::perms::owner_all);
  std::ifstream kept(dir + "OV$$$.$$$");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");

  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(Layer.Count(), 2);
  const auto& r = dynamic_cast<const TRastr&>(*Layer.Item(0));
  EXPECT_EQ(r.Bitmap.Width, 2);
  EXPECT_EQ(r.Bitmap.Pixels, image.Pixels);
  EXPECT_DOUBLE_EQ(r.KoefX, 1.5);
  EXPECT_DOUBLE_EQ(r.KoefY, 2.5);
  EXPECT_DOUBLE_EQ(r.Origin.xp, 10);
}

TEST_F(LdwRead, PictureSizes) {
  TBmpImage image;
  image.Width = image.Height = 1;
  image.Pixels = {0};
  const std::vector<uint8_t> bmp = WriteBmp(image);
  const int32_t n = static_cast<int32_t>(bmp.size());
  struct TCase {
    int32_t Stated;
    int16_t Error;
    int Elements;
  } cases[] = {
      // The line after the picture is read only when the size fits.
      {n, 0, 2},      {-1, 9, 0}, {n + 57 + 1, 9, 0}, // one byte beyond the end
      {n + 57, 0, 1},                                 // to the last byte: the line is taken as picture bytes
      {0, 0, 0},                                      // no picture; the bitmap's bytes do not read as records
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stated);
    TLdwBytes f(81);
    f.Head(false, SheetHeader());
    f.Picture(bmp, 1, 1, c.Stated);
    f.Line(0, 0, 1, 0); // 57 bytes
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, c.Error);
    EXPECT_EQ(Layer.Count(), c.Elements);
  }
}

// Records that are passed over by their structure: the line after each is
// read only when the skip is exact.
TEST_F(LdwRead, PassedOverRecordsEndWhereTheyShould) {
  auto str = [](TLdwBytes& f, const std::string& s) { f.Str(s, 256); };
  const std::string v60 = "\xC2\xE0\xF0\xE8\xE0\xED\xF2"
                          "60";
  struct TCase {
    const char* Name;
    uint16_t Version;
    std::function<void(TLdwBytes&)> Write;
  } cases[] = {
      {"kind 21", 81,
       [](TLdwBytes& f) {
         f.Rec(21);
         f.Zeros(32);
         f.I32(1);
         f.I32(7);
         f.I32(7);
       }},
      {"kind 22", 81,
       [&](TLdwBytes& f) {
         f.Rec(22);
         f.U16(1);
         str(f, "a");
         str(f, "b");
         f.F64(1);
         f.I32(3);
         f.Zeros(24);
       }},
      {"kind 22 below 61", 60,
       [&](TLdwBytes& f) {
         f.Rec(22);
         f.U16(1);
         str(f, "a");
         str(f, "b");
         f.I32(0);
         f.I32(2);
         f.Zeros(16);
       }},
      {"kind 31", 81,
       [&](TLdwBytes& f) {
         f.Rec(31);
         f.U8(0);
         str(f, "light");
         f.Zeros(160);
       }},
      {"kind 16", 81,
       [](TLdwBytes& f) {
         f.Rec(16);
         f.U16(2);
         const uint16_t w[20] = {0, 0, 3, 0, 5, 0};
         for (uint16_t v : w)
           f.U16(v);
         f.Zeros(2 * 181);
       }},
      {"kind 18", 81,
       [&](TLdwBytes& f) {
         f.Rec(18, 2);
         str(f, "stamp");
         f.Zeros(3 * 181);
       }},
      {"price data 60", 81,
       [&](TLdwBytes& f) {
         f.Rec(23);
         str(f, v60);
         f.I32(0);
         str(f, "");
         str(f, "");
         f.F64(0);
         f.I32(1); // N1
         f.I32(0);
         f.Zeros(392);
         f.I32(1);
         f.Zeros(392);
         f.I32(1);
         f.Zeros(429);
         f.I32(1);
         f.Zeros(4 + 8 + 41);
         f.I32(1); // N2
         f.I32(0);
         f.Zeros(429);
         f.I32(0);
         f.I32(2);
         f.Zeros(2 * 429);
         f.I32(0); // N3
       }},
      {"price data, old layout", 81,
       [&](TLdwBytes& f) {
         f.Rec(23);
         str(f, "");
         f.I32(0);
         str(f, "");
         str(f, "");
         f.F64(0);
         const int32_t c[6] = {1, 2, 1, 1, 0, 1};
         for (int32_t v : c)
           f.I32(v);
         f.Zeros(544);
         str(f, "g");
         f.I32(1);
         f.Zeros(540);
         str(f, "g");
         f.I32(5000); // above 1000: taken as 0
         str(f, "g");
         f.I32(1);
         f.Zeros(540);
         f.Zeros(544);
         str(f, "g");
         f.I32(0);
       }},
      {"price data 601", 81,
       [&](TLdwBytes& f) {
         f.Rec(23);
         str(f, v60 + "1");
         f.I32(0);
         str(f, "");
         str(f, "");
         f.F64(0);
         f.I32(1);
         f.I32(0);
         f.Zeros(822);
         f.I32(1);
         f.Zeros(822);
         f.I32(1);
         f.Zeros(1074);
         f.I32(2);
         f.Zeros(2 * 53);
         f.I32(0);
         f.I32(1);
         f.I32(0);
         f.Zeros(1074);
         f.I32(0);
         f.I32(0);
       }},
      {"assembly with its items", 81,
       [&](TLdwBytes& f) {
         f.Rec(30, 1);
         f.Zeros(600);
         f.Line(5, 5, 6, 6);
         f.I32(2);
         f.Zeros(2 * 53);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLdwBytes f(c.Version);
    f.Head(false, SheetHeader());
    c.Write(f);
    f.Line(0, 0, 9, 0);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, 0);
    ASSERT_GE(Layer.Count(), 1);
    EXPECT_DOUBLE_EQ(LineAt(Layer, Layer.Count() - 1).Lin.xl2, 9);
  }
}

TEST_F(LdwRead, PanelsDrawTheirContourAndReadOn) {
  for (uint16_t version : {59, 60, 61, 70, 71, 75, 81}) {
    SCOPED_TRACE(version);
    TLdwBytes f(version);
    f.Head(false, SheetHeader());
    f.Panel(6, 4, 2); // side 6 is drawn as side 1, from list B
    f.Square(0, 0, 100);
    f.PanelTail();
    f.Line(500, 0, 501, 0);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, 0);
    // The prism's outline is in the layer, the contour list itself is not.
    EXPECT_GE(Count(Layer, ekLine), 5);
    EXPECT_DOUBLE_EQ(LineAt(Layer, Layer.Count() - 1).Lin.xl1, 500);
  }
}

TEST_F(LdwRead, PanelLimits) {
  struct TCase {
    int32_t Details;
    int16_t Error;
  } cases[] = {{100, 0}, {101, 9}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Details);
    TLdwBytes f(81);
    f.Head(false, SheetHeader());
    f.Panel(1, 0, c.Details);
    f.PanelTail();
    f.Line(0, 0, 1, 0);
    Load(f.B);
    EXPECT_EQ(Drv().ErrorCode, c.Error);
  }
  // More than ten short items.
  TLdwBytes f(81);
  f.Head(false, SheetHeader());
  f.Panel(1, 0, 0);
  f.I32(0);
  f.I32(11);
  f.Zeros(11 * 53);
  Load(f.B);
  EXPECT_EQ(Drv().ErrorCode, 9);
}

TEST_F(LdwRead, LibraryMembersAtTheirPositions) {
  TLdwBytes first(81), second(81);
  first.Head(false, SheetHeader());
  first.Line(0, 0, 1, 0);
  first.Line(0, 0, 2, 0);
  second.Head(false, SheetHeader(3));
  second.Line(0, 0, 5, 0);
  second.Line(0, 0, 6, 0);
  std::vector<uint8_t> lib = first.B;
  const int64_t at = static_cast<int64_t>(lib.size());
  lib.insert(lib.end(), second.B.begin(), second.B.end());
  const std::string path = WriteFile("library.lib", lib);

  ReadDrawingFile(path, Layer, at, 0);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(Layer.Count(), 2);
  EXPECT_DOUBLE_EQ(LineAt(Layer, 0).Lin.xl2, 15);
  EXPECT_DOUBLE_EQ(Drv().TekMstb, 3);

  // The end position stops the first member after its first record.
  ReadDrawingFile(path, Layer, 0, 166 + 80 + 57);
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_EQ(Layer.Count(), 1);

  // Old members are refused.
  TLdwBytes old(32);
  old.Head(false, SheetHeader());
  old.Line(0, 0, 1, 0);
  std::vector<uint8_t> lib2 = first.B;
  lib2.insert(lib2.end(), old.B.begin(), old.B.end());
  ReadDrawingFile(WriteFile("library2.lib", lib2), Layer, at, 0);
  EXPECT_EQ(Drv().ErrorCode, 9);
  ReadDrawingFile(path, Layer, at + 1, 0);
  EXPECT_EQ(Drv().ErrorCode, 9);

  // A fragment member sets the scale and leaves the mark size as it was.
  std::vector<double> h(10, 0.0);
  h[2] = 4;
  h[6] = 2;
  TLdwBytes fragment(81);
  fragment.Head(true, h);
  fragment.Line(0, 0, 1, 0);
  std::vector<uint8_t> lib3 = first.B;
  lib3.insert(lib3.end(), fragment.B.begin(), fragment.B.end());
  Drv().MarkParams.MarkSize = 7;
  ReadDrawingFile(WriteFile("library3.lib", lib3), Layer, at, 0);
  EXPECT_EQ(Drv().ErrorCode, 0);
  EXPECT_DOUBLE_EQ(Drv().TekMstb, 4);
  EXPECT_DOUBLE_EQ(Drv().MarkParams.MarkSize, 7);
  ASSERT_EQ(Layer.Count(), 1);
  EXPECT_DOUBLE_EQ(LineAt(Layer, 0).Lin.xl2, 4);
}

// Old hatches take the colour of their first contour element.
TEST_F(LdwRead, OldHatchesTakeTheirContoursColour) {
  TLdwBytes f(32);
  f.Head(false, SheetHeader());
  f.Hatch(4, 3);
  f.Line(0, 0, 30, 0, 1, 0x4455);
  f.Line(30, 0, 30, 30);
  f.Line(30, 30, 0, 30);
  f.Line(0, 30, 0, 0);
  Load(f.B);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_GT(Layer.Count(), 0);
  for (int32_t i = 0; i < Layer.Count(); ++i) {
    EXPECT_EQ(Layer.Item(i)->ColorEl.Color, 0x4455u);
    EXPECT_EQ(Layer.Item(i)->ColorEl.PoSloy, 1);
  }
}

TEST_F(LdwRead, TheFoldersOfLoadedFilesAreRemembered) {
  TLdwBytes sheet(81), fragment(81), empty(81);
  sheet.Head(false, SheetHeader());
  sheet.Line(0, 0, 1, 0);
  fragment.Head(true);
  fragment.Line(0, 0, 1, 0);
  empty.Head(false, SheetHeader());
  empty.Layer(0, 0);
  empty.Line(0, 0, 1, 0);
  const std::string folder = OutputDir().substr(0, OutputDir().size() - 1);

  Load(empty.B);
  EXPECT_EQ(Drv().SheetsDir, ""); // no elements
  Load(sheet.B);
  EXPECT_EQ(Drv().SheetsDir, folder);
  EXPECT_EQ(Drv().FragmentsDir, "");
  Load(fragment.B, "f.frw");
  EXPECT_EQ(Drv().FragmentsDir, folder);
  Drv().SheetsDir = "elsewhere";
  Drv().RememberPaths = 0;
  Load(sheet.B);
  EXPECT_EQ(Drv().SheetsDir, "elsewhere");
}

TEST_F(LdwRead, AMissingFileRaisesTheFileError) {
  EXPECT_THROW(LoadDrawingFile(Layer, OutputDir() + "missing.ldw"), EFOpenError);
  EXPECT_THROW(ReadDrawingFile(OutputDir() + "missing.lib", Layer, 0, 0), EFOpenError);
}

} // namespace
