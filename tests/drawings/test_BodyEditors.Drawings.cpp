#include "drawings/BodyEditors.Drawings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "../drawgen/ShtampTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"

namespace orv {
namespace {

class EditorDrawings : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    StartUpDimensions();
    ResetRazmerState();
    Gpr().TekMstb = 1;
    Gpr().ParRazRis.NaklSim = 75;
    Gpr().ParRazRis.TipStrel = 1;
    Gpr().TekStructur = &Outer;
  }
  void TearDown() override {
    Layer.AllClear();
    Outer.AllClear();
    DrawingsParams()->SetMode(dmDefault);
    ResetRazmerState();
    TShtampTest::TearDown();
  }
  TFurnPanel* Board(std::initializer_list<int32_t> banded) {
    TFurnPanel* p = TFurnPanel::CreateOwned(Ds.Model());
    p->MakeRectangleContour(600, 400);
    p->SetThickness(16);
    for (int32_t e : banded) {
      TFurnButt* b = p->Butts()->Add();
      b->SetElemIndex(e);
      b->SetSign("К" + std::to_string(e));
    }
    return p;
  }
  static bool HasCircle(const T2DElemList& list, double r) {
    for (T2DElement* e : list) {
      if (e->IsList() && HasCircle(e->AsList(), r)) return true;
      if (auto* c = dynamic_cast<T2DCircle*>(e); c && std::fabs(c->CirRadius - r) < 0.01) return true;
    }
    return false;
  }
  static void Box(const T2DElement& e, T2DPoint& lo, T2DPoint& hi) { e.Gabarits(lo, hi); }

  TOblBufer Layer{1};
  TOblBufer Outer{1};
  TItemDrawerClassesScope FKeep;
};

TEST_F(EditorDrawings, ALayerBecomesElementsNestedByStructure) {
  NewLin(&Layer, TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 100, 0});
  NewOkr(&Layer, TPColor{0, true}, 1, -1, OKR{50, 50, 10});
  NewDug(&Layer, TPColor{0, true}, 1, 0, 0, -1, DUGA{1, 10, 0, 0, 10, 0, 0});
  NewTextEl(&Layer, TPColor{0, true}, 90, 0, 5, 1, 1, 0, Pnt{0, 20}, "AB");
  TSpecznak* sign = NewSpecznak(&Layer, 25, Pnt{0, 0});
  NewLin(sign->InnerLayer(), TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 5, 5});
  Gpr().TekStructur = &Outer;
  TBlock* odd = NewBlock(&Layer, "kind 20", false);
  odd->nom = KindBlockM;
  Gpr().TekStructur = &Outer;

  T2DElemList out;
  BufferToElemList(Layer, out, 1);
  ASSERT_EQ(out.Count(), 5) << "the element of kind 20 is skipped";
  EXPECT_TRUE(out.Objects(0)->IsLine());
  EXPECT_NE(dynamic_cast<T2DCircle*>(out.Objects(1)), nullptr);
  EXPECT_NE(dynamic_cast<T2DArc*>(out.Objects(2)), nullptr);
  ASSERT_TRUE(out.Objects(3)->IsList());
  EXPECT_GT(out.Objects(3)->AsList().Count(), 0) << "the text's strokes";
  ASSERT_TRUE(out.Objects(4)->IsList());
  EXPECT_EQ(out.Objects(4)->AsList().Count(), 1) << "the sign's member";

}

// A capped line is the line itself, then the drawn output: the line again
// and the cap's strokes, whatever screen window the engine last had (the
// output goes to a layer, not to a screen).
TEST_F(EditorDrawings, ACappedLineIsPresentTwiceWithItsCapStrokes) {
  NewLin(&Layer, TPColor{0, true}, 1, 1, 0, -1, LIN{0, 0, 100, 0});
  struct TCase {
    const char* Name;
    Pnt Lo, Hi;
  };
  const TCase cases[] = {
      {"no window yet", {0, 0}, {0, 0}},
      {"a window beside the line", {200, 200}, {300, 300}},
      {"a window over its middle", {40, -10}, {60, 10}},
      {"a window over all of it", {-1000, -1000}, {1000, 1000}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Gpr().GranOkna1 = c.Lo;
    Gpr().GranOkna2 = c.Hi;
    T2DElemList out;
    BufferToElemList(Layer, out, 1);
    int32_t whole = 0, strokes = 0;
    for (int32_t i = 0; i < out.Count(); ++i) {
      ASSERT_TRUE(out.Objects(i)->IsLine());
      T2DPoint lo, hi;
      Box(*out.Objects(i), lo, hi);
      if (std::fabs(lo.x) < 0.01 && std::fabs(hi.x - 100) < 0.01 && std::fabs(hi.y - lo.y) < 0.01)
        ++whole;
      else if (hi.x < 10)
        ++strokes;
    }
    EXPECT_TRUE(out.Objects(0)->IsLine());
    EXPECT_EQ(whole, 2) << "alone and among the drawn output";
    EXPECT_EQ(strokes, 2) << "the arrow's two strokes";
    EXPECT_EQ(out.Count(), 4);
    EXPECT_EQ(Gpr().GranOkna1.xp, c.Lo.xp);
    EXPECT_EQ(Gpr().GranOkna2.yp, c.Hi.yp);
  }

  // At another scale the engine's scale is as before afterwards.
  Gpr().TekMstb = 0.8;
  T2DElemList scaled;
  BufferToElemList(Layer, scaled, 2);
  EXPECT_EQ(scaled.Count(), 4);
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.8);
}

TEST_F(EditorDrawings, BandMarksLieOnTheirElementsAndTheEngineIsAsBefore) {
  TPanelEditorDrawings drawings;
  Gpr().TekMstb = 0.8;
  Gpr().NeRisovat = false;
  Gpr().ParRazRis.VysTxt = 2.5;
  T2DElemList marks;
  drawings.DrawButtMarks(*Board({0, 2}), 0, false, marks);
  ASSERT_EQ(marks.Count(), 2);
  T2DPoint lo, hi;
  ASSERT_TRUE(marks.Objects(0)->IsList());
  Box(*marks.Objects(0), lo, hi);
  EXPECT_LT(lo.y, 1) << "the first mark on element 0 (the bottom side)";
  EXPECT_GT(hi.y, -1);
  EXPECT_LT(hi.y, 200);
  Box(*marks.Objects(1), lo, hi);
  EXPECT_GT(hi.y, 399) << "the second on element 2 (the top side)";
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.8);
  EXPECT_FALSE(Gpr().NeRisovat);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 2.5);

  T2DElemList none;
  drawings.DrawButtMarks(*Board({}), 0, false, none);
  EXPECT_EQ(none.Count(), 0);

  // Turned by a quarter in the working frame: turned back, on the same side
  // (the text reads along the working frame, so the strokes differ a little).
  T2DElemList turned;
  drawings.DrawButtMarks(*Board({0, 2}), std::numbers::pi / 2, false, turned);
  ASSERT_EQ(turned.Count(), 2);
  T2DPoint lo2, hi2;
  Box(*marks.Objects(0), lo, hi);
  Box(*turned.Objects(0), lo2, hi2);
  EXPECT_NEAR((lo.x + hi.x) / 2, (lo2.x + hi2.x) / 2, 10);
  EXPECT_NEAR((lo.y + hi.y) / 2, (lo2.y + hi2.y) / 2, 10);
}

TEST_F(EditorDrawings, TheFullInformationDrawingAndTheSettingsMode) {
  RegisterDrawings();
  ShtampParams().ShtampType = shtNone;
  TPanelEditorDrawings drawings;
  TFurnPanel* panel = Board({0});
  TList3D fasteners;
  T2DElemList info;
  drawings.DrawFullInfo(*panel, fasteners, 0, false, info);
  EXPECT_GT(info.Count(), 0);
  EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
  // The contour editor's set draws at 300 / 600.
  EXPECT_DOUBLE_EQ(DrawingsParams()->ContourEditorSet().Drawing().MstbDrawing, 0.5);
  // The outline is where the panel has it.
  T2DPoint lo{1e9, 1e9}, hi{-1e9, -1e9};
  for (T2DElement* e : info) {
    T2DPoint a, b;
    e->Gabarits(a, b);
    lo.x = std::min(lo.x, a.x), lo.y = std::min(lo.y, a.y);
    hi.x = std::max(hi.x, b.x), hi.y = std::max(hi.y, b.y);
  }
  EXPECT_LE(lo.x, 0.5);
  EXPECT_GE(hi.x, 599.5);
  EXPECT_FALSE(HasCircle(info, 4));

  // A fastener drilling the panel adds its hole.
  TFastener* f = TFastener::CreateOwned(Ds.Model());
  f->Translate(100, 100, 16);
  THole* hole = f->AddHole();
  hole->SetDirection({0, 0, -1});
  hole->SetRadius(4);
  hole->SetDepth(10);
  f->ReCalcGabarits();
  f->SizeChanged();
  fasteners.Add(f);
  T2DElemList drilled;
  drawings.DrawFullInfo(*Board({0}), fasteners, 0, false, drilled);
  EXPECT_TRUE(HasCircle(drilled, 4));
  EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
}

TEST_F(EditorDrawings, RegisteredAtStartUp) {
  IPanelEditorDrawings* before = PanelEditorDrawings();
  RegisterDrawings();
  EXPECT_NE(dynamic_cast<TPanelEditorDrawings*>(PanelEditorDrawings()), nullptr);
  RegisterPanelEditorDrawings(before);
}

} // namespace
} // namespace orv
