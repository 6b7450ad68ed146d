#include "drawings/BodyEditors.Drawings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.Panel.Drawers.h"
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
  static bool HasSegment(const T2DElemList& list, T2DPoint a, T2DPoint b) {
    auto same = [](T2DPoint p, T2DPoint q) { return std::fabs(p.x - q.x) < 0.01 && std::fabs(p.y - q.y) < 0.01; };
    for (T2DElement* e : list) {
      if (e->IsList() && HasSegment(e->AsList(), a, b)) return true;
      if (auto* l = dynamic_cast<T2DLine*>(e))
        if ((same(l->Pos1, a) && same(l->Pos2, b)) || (same(l->Pos1, b) && same(l->Pos2, a))) return true;
    }
    return false;
  }
  // The four sides of the 600 x 400 panel.
  static bool HasOutline(const T2DElemList& list) {
    return HasSegment(list, {0, 0}, {600, 0}) && HasSegment(list, {600, 0}, {600, 400}) &&
           HasSegment(list, {600, 400}, {0, 400}) && HasSegment(list, {0, 400}, {0, 0});
  }

  TOblBufer Layer{1};
  TOblBufer Outer{1};
  TItemDrawerClassesScope FKeep;
};

// The editor's drawings with an eye on the engine and the settings at the
// moment the real drawing is made, raising afterwards when asked to.
class TProbedDrawings : public TPanelEditorDrawings {
public:
  struct TSeen {
    bool Called = false;
    double Scale = 0;
    bool Quiet = false;
    double TextHeight = 0;
    TDrawingMode Mode = dmDefault;
    TDrawingMode DrawingMode = dmDefault;
    double SetScale = 0;
    bool SetAutoScale = true;
    int32_t Drawn = 0;
  };
  bool Raise = false;
  TSeen Seen;

protected:
  void DrawMarks(TFurnPanelButtsDrawer& drawer, TOblBufer& layer) override {
    Look();
    TPanelEditorDrawings::DrawMarks(drawer, layer);
    Seen.Drawn = layer.Count();
    if (Raise) throw std::runtime_error("the marks failed");
  }
  void DrawPanel(TDrawingPanel& drawing) override {
    Look();
    Seen.DrawingMode = drawing.DrawingMode();
    if (TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet()) {
      Seen.SetScale = set->Drawing().MstbDrawing;
      Seen.SetAutoScale = set->Drawing().AutoMstbDraw;
    }
    TPanelEditorDrawings::DrawPanel(drawing);
    Seen.Drawn = drawing.OblOkn()->Count();
    if (Raise) throw std::runtime_error("the panel drawing failed");
  }

private:
  void Look() {
    const TGprDat& g = Gpr();
    Seen.Called = true;
    Seen.Scale = g.TekMstb;
    Seen.Quiet = g.NeRisovat;
    Seen.TextHeight = g.ParRazRis.VysTxt;
    Seen.Mode = DrawingsParams()->Mode();
  }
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

// While the marks are drawn: redraw suppressed, text height 5 and the band
// drawer's scale (300 over the larger side of 600 x 400); afterwards the
// engine is as before, also when the drawing raises, and no half-made marks
// are handed out.
TEST_F(EditorDrawings, TheEngineWhileTheMarksAreDrawnAndAfterwards) {
  for (const bool raise : {false, true}) {
    SCOPED_TRACE(raise ? "the drawer raises" : "the drawer succeeds");
    TProbedDrawings drawings;
    drawings.Raise = raise;
    Gpr().TekMstb = 0.8;
    Gpr().NeRisovat = false;
    Gpr().ParRazRis.VysTxt = 2.5;
    T2DElemList marks;
    if (raise)
      EXPECT_THROW(drawings.DrawButtMarks(*Board({0, 2}), 0, false, marks), std::runtime_error);
    else
      drawings.DrawButtMarks(*Board({0, 2}), 0, false, marks);
    ASSERT_TRUE(drawings.Seen.Called);
    EXPECT_DOUBLE_EQ(drawings.Seen.Scale, 0.5);
    EXPECT_TRUE(drawings.Seen.Quiet);
    EXPECT_DOUBLE_EQ(drawings.Seen.TextHeight, 5.0);
    EXPECT_EQ(drawings.Seen.Drawn, 2) << "a sign per band";
    EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.8);
    EXPECT_FALSE(Gpr().NeRisovat);
    EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 2.5);
    EXPECT_EQ(marks.Count(), raise ? 0 : 2);
  }
}

// While the panel is drawn: the contour-editor settings (in the drawing as
// well), text height 5 and the set's fixed scale 300 / 600; afterwards the
// default mode and the engine as before, also when the drawing raises.
TEST_F(EditorDrawings, TheSettingsModeWhileThePanelIsDrawnAndAfterwards) {
  RegisterDrawings();
  ShtampParams().ShtampType = shtNone;
  for (const bool raise : {false, true}) {
    SCOPED_TRACE(raise ? "the drawing raises" : "the drawing succeeds");
    TProbedDrawings drawings;
    drawings.Raise = raise;
    Gpr().TekMstb = 0.8;
    Gpr().ParRazRis.VysTxt = 2.5;
    TList3D fasteners;
    T2DElemList info;
    if (raise)
      EXPECT_THROW(drawings.DrawFullInfo(*Board({0}), fasteners, 0, false, info), std::runtime_error);
    else
      drawings.DrawFullInfo(*Board({0}), fasteners, 0, false, info);
    ASSERT_TRUE(drawings.Seen.Called);
    EXPECT_EQ(drawings.Seen.Mode, dmContourEditor);
    EXPECT_EQ(drawings.Seen.DrawingMode, dmContourEditor);
    EXPECT_DOUBLE_EQ(drawings.Seen.TextHeight, 5.0);
    EXPECT_DOUBLE_EQ(drawings.Seen.SetScale, 0.5);
    EXPECT_FALSE(drawings.Seen.SetAutoScale);
    EXPECT_GE(drawings.Seen.Drawn, 2) << "the drawing has a view past the first";
    EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
    EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.8);
    EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 2.5);
    EXPECT_EQ(info.Count() > 0, !raise);
  }
}

// Views and layers from index 1 only, each layer at its view's scale and
// brought to the drawing scale.
TEST_F(EditorDrawings, ADocumentBecomesElementsFromItsSecondViewAndLayer) {
  TGprGuard<TOblOkn*> current(Gpr().TekOkn);
  TOblOkn doc("doc", 2);
  TOblWid* small = doc.AddWid(0.25);
  auto line = [](TOblBufer* layer, double length) {
    NewLin(layer, TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, length, 0});
  };
  line(doc.Items(0)->Items(1), 10); // view 0: not drawn
  line(doc.Items(1)->Items(0), 20); // layer 0: not drawn
  line(doc.Items(1)->Items(1), 100);
  line(small->Items(1), 100);
  line(small->AddNS(2, "Два"), 30);
  T2DElemList out;
  DocumentToElemList(doc, out, 0.5);
  ASSERT_EQ(out.Count(), 3);
  const double lengths[] = {100 * 2 / 0.5, 100 * 0.25 / 0.5, 30 * 0.25 / 0.5};
  for (int32_t i = 0; i < 3; ++i) {
    T2DPoint lo, hi;
    Box(*out.Objects(i), lo, hi);
    EXPECT_NEAR(hi.x - lo.x, lengths[i], 1e-9) << i;
  }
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

  // One mark per band, counted over the contour's elements in order and
  // within one element in band-list order, whatever order the panel keeps.
  // The sides of the rectangle by element: bottom, right, top, left.
  const auto onElement = [](const T2DPoint& lo, const T2DPoint& hi, int32_t e) {
    const bool alongX = e % 2 == 0;
    const double at = e == 0 ? 0 : e == 1 ? 600 : e == 2 ? 400 : 0;
    return alongX ? lo.y < at + 1 && hi.y > at - 1 : lo.x < at + 1 && hi.x > at - 1;
  };
  struct TOrder {
    std::initializer_list<int32_t> Bands;
    std::vector<int32_t> Elements;
  };
  const TOrder orders[] = {
      {{2, 0}, {0, 2}},
      {{0, 2, 0}, {0, 0, 2}},
      {{1, 3, 2}, {1, 2, 3}},
  };
  for (const TOrder& o : orders) {
    T2DElemList list;
    drawings.DrawButtMarks(*Board(o.Bands), 0, false, list);
    ASSERT_EQ(list.Count(), static_cast<int32_t>(o.Elements.size()));
    for (int32_t i = 0; i < list.Count(); ++i) {
      ASSERT_TRUE(list.Objects(i)->IsList());
      Box(*list.Objects(i), lo, hi);
      EXPECT_TRUE(onElement(lo, hi, o.Elements[i])) << "mark " << i << " on element " << o.Elements[i];
    }
  }
  // Two bands on one element: the marks of the one, then of the other.
  T2DElemList two;
  TFurnPanel* named = Board({0, 0});
  drawings.DrawButtMarks(*named, 0, false, two);
  ASSERT_EQ(two.Count(), 2);
  T2DPoint lo1, hi1;
  Box(*two.Objects(0), lo, hi);
  Box(*two.Objects(1), lo1, hi1);
  EXPECT_LT(lo.x, lo1.x) << "the first band's mark comes first along the element";

  // Turned and mirrored against the working frame: brought back, each mark
  // on its own side (the text reads along the drawing, so the strokes
  // differ a little).
  struct TCase {
    const char* Name;
    double Angle;
    bool Mirror;
  };
  const TCase cases[] = {
      {"a quarter turn", std::numbers::pi / 2, false},
      {"mirrored", 0, true},
      {"a half turn and mirrored", std::numbers::pi, true},
      {"three quarters, mirrored", 3 * std::numbers::pi / 2, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    T2DElemList turned;
    drawings.DrawButtMarks(*Board({0, 2}), c.Angle, c.Mirror, turned);
    ASSERT_EQ(turned.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      const double side = i == 0 ? 0 : 400;
      T2DPoint lo2, hi2;
      Box(*marks.Objects(i), lo, hi);
      Box(*turned.Objects(i), lo2, hi2);
      EXPECT_LT(lo2.y, side + 1) << i;
      EXPECT_GT(hi2.y, side - 1) << i;
      EXPECT_NEAR((lo.y + hi.y) / 2, (lo2.y + hi2.y) / 2, 10) << i;
      EXPECT_GT(lo2.x, 0) << i;
      EXPECT_LT(hi2.x, 600) << i;
    }
  }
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
  // Turned or mirrored against the working frame, it is brought back there:
  // the outline lies where the panel's is.
  EXPECT_TRUE(HasOutline(info));
  for (const auto& [angle, mirror] :
       {std::pair{std::numbers::pi / 2, false}, std::pair{0.0, true}, std::pair{3 * std::numbers::pi / 2, true}}) {
    SCOPED_TRACE(std::to_string(angle) + (mirror ? " mirrored" : ""));
    T2DElemList turned;
    drawings.DrawFullInfo(*Board({0}), fasteners, angle, mirror, turned);
    EXPECT_TRUE(HasOutline(turned));
  }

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
