// How segments, circles and arcs paint themselves: colour, mode, width.
#include <gtest/gtest.h>

#include "TypebufTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/Typebuf.Primitives.h"

namespace orv::test {
namespace {

// Checks what lines and circles hand to the drawing services when they paint. A recording service
// stores the mode, colour and line type of a call along with the global line width in force at
// that moment. The fixture installs the recorder and its own parameters; a test must also put a
// canvas into Gpr() before elements paint.
struct TNullCanvas : ICanvas2D {
  void SetBrushClear() override {}
};

struct TDrawCalls : IDrawServices2D {
  struct TCall {
    int32_t mode;
    uint32_t color;
    int32_t lineType;
    double width;
  };
  std::vector<TCall> Calls;
  // The width is no argument of the draw calls, so it is read from the global parameters while a
  // call runs; -99 marks that none are installed.
  double Width() const { return OvParams() ? OvParams()->Lines().WidthCustom : -99; }
  void DrawLinElement(int32_t mode, uint32_t color, int32_t lineType, const LIN&, int32_t, int32_t) override {
    Calls.push_back({mode, color, lineType, Width()});
  }
  void DrawOkrElement(int32_t mode, uint32_t color, int32_t lineType, const OKR&) override {
    Calls.push_back({mode, color, lineType, Width()});
  }
};

class TypebufDrawTest : public TTypebufTest {
protected:
  void SetUp() override {
    TTypebufTest::SetUp();
    FParams = std::make_unique<TOvParams>("", false);
    FOldParams = SetOvParams(FParams.get());
    FParams->Lines().WidthCustom = 0.25;
    FParams->Colors().wid_color = 0x808080;
    FOld = SetDrawServices2D(&Calls);
  }
  // Both globals go back before the fixture's members die, and the layer is emptied while the base
  // fixture is still set up.
  void TearDown() override {
    SetDrawServices2D(FOld);
    SetOvParams(FOldParams);
    Layer.AllClear();
    TTypebufTest::TearDown();
  }
  TOblBufer Layer{1};
  TDrawCalls Calls;
  TNullCanvas Canvas;
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOldParams = nullptr;
  IDrawServices2D* FOld = nullptr;
};

TEST_F(TypebufDrawTest, ColourModeAndOwnWidth) {
  TGprGuard<ICanvas2D*> canvas(Gpr().TekCanvas, &Canvas);
  ASSERT_TRUE(NewLin(&Layer, TPColor{0x0000FF, false}, 8, 0, 0, 0.7, LIN{0, 0, 1, 0}));
  ASSERT_EQ(Calls.Calls.size(), 1u); // drawn when added
  EXPECT_DOUBLE_EQ(Calls.Calls[0].width, 0.7);
  EXPECT_DOUBLE_EQ(FParams->Lines().WidthCustom, 0.25); // put back
  TElement* e = Layer.Items(0);
  e->jrk = true;
  e->Draw();
  EXPECT_EQ(Calls.Calls.back().mode, 3);
  e->jrk = false;
  // With widim off the element takes wid_color and mode 1, yet Delete below paints in the
  // element's own colour with mode 2.
  e->widim = false;
  e->Draw();
  EXPECT_EQ(Calls.Calls.back().color, 0x808080u);
  EXPECT_EQ(Calls.Calls.back().mode, 1);
  e->Delete();
  EXPECT_EQ(Calls.Calls.back().mode, 2);
  EXPECT_EQ(Calls.Calls.back().color, 0x0000FFu);
  e->TmpNotWidim = true;
  const size_t n = Calls.Calls.size();
  e->Draw();
  EXPECT_EQ(Calls.Calls.size(), n);
}

TEST_F(TypebufDrawTest, AuxiliaryLinesAndMissingCanvasDrawNothing) {
  ASSERT_TRUE(NewLin(&Layer, TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0})); // no canvas
  EXPECT_TRUE(Calls.Calls.empty());
  TGprGuard<ICanvas2D*> canvas(Gpr().TekCanvas, &Canvas);
  ASSERT_TRUE(NewLin(&Layer, TPColor{}, LineTypeAuxiliary, 0, 0, -1, LIN{0, 0, 1, 0}));
  ASSERT_TRUE(NewOkr(&Layer, TPColor{}, LineTypeAuxiliary, -1, OKR{0, 0, 1}));
  EXPECT_TRUE(Calls.Calls.empty());
  {
    // The canvas is still set here, so it is NeRisovat that keeps this circle from being painted.
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    ASSERT_TRUE(NewOkr(&Layer, TPColor{}, 1, -1, OKR{0, 0, 1}));
  }
  EXPECT_TRUE(Calls.Calls.empty());
  // The preview of a transform is a rubber band.
  Layer.Items(0)->Affin(true, 0, 1, 1, 1, {0, 0}, false);
  ASSERT_EQ(Calls.Calls.size(), 1u);
  EXPECT_EQ(Calls.Calls[0].lineType, LineTypeRubberLin);
  // Four elements were added above; the preview adds none.
  EXPECT_EQ(Layer.Count(), 4);
}

} // namespace
} // namespace orv::test
