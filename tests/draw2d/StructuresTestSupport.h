// Recording services of the drafting commands and of the dimension
// builders for the tests of structures and dimensions.
#pragma once

#include <string>
#include <vector>

#include "TypebufTestSupport.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"
#include "platform/Classes.h"

namespace orv::test {

// Keeps every hatch drawing; its splines join the nodes by segments.
struct TRecordingDraft : IDraftServices2D {
  struct THatch {
    int32_t Type = 0;
    double Angle = 0;
    // Borrowed pointer: a test may compare it at any time but may read through it only while that
    // layer exists.
    TOblBufer* Contour = nullptr;
    int32_t Mode = 0;
    uint32_t Color = 0;
    double Step = 0;
  };
  std::vector<THatch> Hatches;
  int Cleared = 0;
  int Splines = 0;

  // Only notes the request; no hatch lines are added to any list.
  void ShtrihBufer(int32_t hatchType, double angleDeg, TOblBufer* contour, int32_t drawMode, uint32_t color,
                   double step) override {
    Hatches.push_back({hatchType, angleDeg, contour, drawMode, color, step});
  }
  void BuildSplain(uint16_t lineType, const TPColor& color, int32_t, double thickness, const Mas_PointSplain& x,
                   const Mas_PointSplain& y, int32_t count, int32_t, bool, bool build) override {
    // Counted before build is looked at, so calls that build nothing count as well.
    ++Splines;
    if (!build) return;
    // Nodes are numbered from 1, so 4 nodes give the segments 1-2, 2-3 and 3-4, and a single node
    // gives none.
    for (int32_t i = 1; i < count; ++i)
      NewLin(Gpr().TekStructur, color, lineType, 0, 0, thickness, LIN{x[i], y[i], x[i + 1], y[i + 1]});
  }
  void ClearSplainList() override { ++Cleared; }
};

// Records what the dimension and sign builders were asked; its
// LoadRazmerTexts fills the fifth and sixth NajdPrm records with Upper and
// Lower.
struct TRecordingDim : IDimServices2D {
  struct TNadp {
    std::string Kind;
    int32_t Placement = 0, Variant = 0;
    LIN Line;        // the second NajdPrm record's segment
    StrTxtNew Upper; // the fifth record
    // Whether an undo record was open at the moment of the call.
    bool UndoOpen = false;
    TOblBufer* List = nullptr;
  };
  std::vector<std::pair<TSpecznak*, double>> Rebuilt;
  struct TFrame {
    Pnt Anchor;
    std::string Text;
    double Dx = 0, Dy = 0;
    TOblBufer* List = nullptr;
  };
  std::vector<TFrame> Frames;
  std::vector<TNadp> Nadp;
  int Loaded = 0;
  StrTxtNew Upper, Lower;
  bool ThrowInNadp = false;

  // Leaves the sign's own list as the list under construction, so whatever is added next goes into
  // the sign until TekStructur is set again.
  void RebuildSpecznak(TSpecznak* sign, double scale) override {
    Rebuilt.emplace_back(sign, scale);
    Gpr().TekStructur = sign->Structur.get();
  }
  void BuildRamkaText(const Pnt& anchor, const std::string& text, double dx, double dy) override {
    Frames.push_back({anchor, text, dx, dy, Gpr().TekStructur});
  }
  // Reports success and counts the call; a test sets Upper and Lower beforehand to choose the
  // texts handed over.
  bool LoadRazmerTexts(TRazmer*) override {
    ++Loaded;
    Gpr().NajdPrm[4].tt = Upper;
    Gpr().NajdPrm[5].tt = Lower;
    return true;
  }
  // Takes its snapshot first and then spoils the shared state, so a test can tell whether the
  // caller puts the parameters and the list back. The order matters: the record has to show what
  // the caller passed, not the values 99.
  void Record(const std::string& kind, int32_t placement, int32_t variant) {
    TGprDat& g = Gpr();
    TOtkat* undo = GetTekOtkat();
    // There may be no current undo list, hence the null test before its flag is read.
    Nadp.push_back({kind, placement, variant, g.NajdPrm[1].L, g.NajdPrm[4].tt, undo && undo->es, g.TekStructur});
    // The builders change the drawing parameters and the list as they go.
    g.ParRazRis.RazmStrel = 99;
    g.ParRazRis.VysTxt = 99;
    NewLin(g.TekStructur, TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 1});
    // Thrown last, so the caller meets the exception with the parameters already changed and a
    // segment already added.
    if (ThrowInNadp) throw ERangeError();
  }
  void LineRazmerNadp(int32_t placement) override { Record("line", placement, 0); }
  void UglRazmerNadp(int32_t placement) override { Record("angle", placement, 0); }
  void RadRazmerNadp(int32_t placement, int32_t variant) override { Record("radius", placement, variant); }

  // The dimension builders: each call with the points handed over; the
  // built dimension line runs from TochkiPrm 3 to the foot of 1 on it, and
  // the measured value is Measured.
  struct TBuild {
    std::string Kind;
    bool Gde = false;
    int32_t Podtip = 0, Arrow1 = 0, Arrow2 = 0;
    // Copies of TochkiPrm 0 to 6, so they stay as they were when the builder changes the points
    // later.
    Pnt P0, P1, P2, P3, P4, P5, P6;
    OKR Circle;
    TOblBufer* List = nullptr;
  };
  std::vector<TBuild> Builds;
  // Builder calls and text calls share this one list, so a test can check their order against each
  // other.
  std::vector<std::string> Calls;
  double Measured = 42;
  bool ThrowInBuild = false;
  void Keep(const std::string& kind, bool gde, int32_t podtip, int32_t a1, int32_t a2, const OKR& circle = {}) {
    TGprDat& g = Gpr();
    Builds.push_back({kind, gde, podtip, a1, a2, g.TochkiPrm[0], g.TochkiPrm[1], g.TochkiPrm[2], g.TochkiPrm[3],
                      g.TochkiPrm[4], g.TochkiPrm[5], g.TochkiPrm[6], circle, g.TekStructur});
    Calls.push_back(kind);
  }
  // Produces a level line: with point 3 at (0, 5) and point 1 at (10, 0) it runs from (0, 5) to
  // (10, 5). The exception comes after the text height is spoilt but before any result is written.
  void BuildLineRazmer(bool gde, int32_t podtip, int32_t arrow1, int32_t arrow2) override {
    Keep("line", gde, podtip, arrow1, arrow2);
    TGprDat& g = Gpr();
    g.ParRazRis.VysTxt = 99;
    if (ThrowInBuild) throw ERangeError();
    g.NajdPrm[1].L = LIN::Of(g.TochkiPrm[3], Pnt{g.TochkiPrm[1].xp, g.TochkiPrm[3].yp});
    g.NajdPrm[1].MIN = Measured;
    // With gde false the line is only measured; nothing enters the list.
    if (gde) NewLin(g.TekStructur, g.ColorRazm, 1, 0, 0, -1, g.NajdPrm[1].L);
  }
  // Gives back the measured value alone; the segment in NajdPrm is left as it was.
  void BuildDiamRazmer(bool gde, const OKR& circle) override {
    Keep("diam", gde, 0, 0, 0, circle);
    Gpr().NajdPrm[1].MIN = Measured;
  }
  // The kind is kept in the Podtip field of the record.
  void BuildRazmerPolka(int32_t kind, bool gde) override { Keep("polka", gde, kind, 0, 0); }
  std::string MakeRazmerText(int32_t, const std::string&, uint8_t, const std::string&, const std::string&,
                             const std::string&, bool, int8_t, double, double, double Zna) override {
    Calls.push_back("text");
    // The value is cut to a whole number, so 42.7 gives "42"; the formatting arguments have no
    // effect.
    return std::to_string(static_cast<int>(Zna));
  }
  double RazmerTextAngle() override {
    Calls.push_back("angle");
    return 0;
  }
  void PlaceRazmerTexts() override { Calls.push_back("place"); }
  void AddRazmerTexts(double) override { Calls.push_back("add"); }
  // A fixed width that is not noted in Calls.
  double RazmerTextWidth() override { return 5; }
};

// The element line drawings with their colours.
struct TLineDraw : TRecordingDraw {
  std::vector<std::pair<LIN, uint32_t>> Lines;
  void DrawLinElement(int32_t mode, uint32_t color, int32_t, const LIN& line, int32_t, int32_t) override {
    // Calls with mode 2 are left out; the others are kept in drawing order.
    if (mode != 2) Lines.emplace_back(line, color);
  }
};

// A layer, a list under construction, the recording services, a canvas.
class TStructuresTest : public TTypebufTest {
protected:
  void SetUp() override {
    TTypebufTest::SetUp();
    // The base fixture has installed its own recorder by now, so the saved pointer is that
    // recorder. TearDown restores in reverse, which lets the base put back what was there before
    // it.
    FOldDraw = SetDrawServices2D(&Lines);
    FOldDraft = SetDraftServices2D(&Draft);
    FOldDim = SetDimServices2D(&Dim);
    Gpr().TekCanvas = &Canvas;
  }
  void TearDown() override {
    // Emptied before the base TearDown, because that one counts the test elements still alive and
    // the members are destroyed only later.
    Layer.AllClear();
    Built.AllClear();
    SetDimServices2D(FOldDim);
    SetDraftServices2D(FOldDraft);
    SetDrawServices2D(FOldDraw);
    TTypebufTest::TearDown();
  }
  // Ends the building of a structure: the list under construction is
  // Built again.
  void Done() { Gpr().TekStructur = &Built; }
  // Adds to whichever list TekStructur names at the moment: the structure being built, or Built
  // after Done. A failed ASSERT leaves only this helper, and the test goes on.
  void Line(const Pnt& a, const Pnt& b, uint16_t tl = 1) {
    ASSERT_TRUE(NewLin(Gpr().TekStructur, Red, tl, 0, 0, -1, LIN::Of(a, b)));
  }
  void Text(const Pnt& p, const std::string& s) {
    ASSERT_TRUE(NewTextEl(Gpr().TekStructur, Red, 75, 0, 5, 1, 0, 0, p, s));
  }
  // The saved form of an element, so two elements can be compared byte by byte.
  static std::vector<uint8_t> Bytes(TElement& e) {
    TMemoryStream ms;
    TOvStreamWrapper w(&ms);
    e.SaveToFile(w);
    return ms.Bytes();
  }
  static LIN SegmentOf(const TElement* e) {
    Primitiv g;
    e->DaiGeom(g);
    return g.L;
  }

  TOblBufer Layer{1};
  TOblBufer Built{2};
  TPColor Red{0x0000FF, false};
  TLineDraw Lines;
  TRecordingDraft Draft;
  TRecordingDim Dim;
  TRecordingCanvas2D Canvas;

private:
  // Separate from the private member of the same name in the base, which keeps an earlier service.
  IDrawServices2D* FOldDraw = nullptr;
  IDraftServices2D* FOldDraft = nullptr;
  IDimServices2D* FOldDim = nullptr;
};

inline ::testing::AssertionResult SameLin(const LIN& a, const LIN& b) {
  // The ends are compared in order, so a segment drawn the other way round is not the same.
  if (RawnyPnt(a.pl1(), b.pl1()) && RawnyPnt(a.pl2(), b.pl2())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.xl1 << ", " << a.yl1 << ")-(" << a.xl2 << ", " << a.yl2 << ") vs ("
                                       << b.xl1 << ", " << b.yl1 << ")-(" << b.xl2 << ", " << b.yl2 << ")";
}

} // namespace orv::test
