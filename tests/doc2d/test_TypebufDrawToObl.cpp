// Segments and texts drawn into a layer instead of the screen.
#include <gtest/gtest.h>

#include "Doc2DTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"

namespace orv::test {
namespace {

class TypebufDrawToOblTest : public TDoc2DTest {
protected:
  // The layers are members and live on after TearDown, so they are emptied here, before the base
  // fixture takes down its shared state.
  void TearDown() override {
    Source.AllClear();
    Target.AllClear();
    TDoc2DTest::TearDown();
  }
  TOblBufer Source{1}, Target{1};
};

TEST_F(TypebufDrawToOblTest, APatternedSegmentBecomesItsDashes) {
  ASSERT_TRUE(NewLin(&Source, TPColor{0x112233, false}, 3, 0, 0, -1, LIN{0, 0, 14, 0}));
  dynamic_cast<TLin*>(Source.Items(0))->DrawToObl(&Target);
  // Three dashes and two gaps of 2 fill the length: (14 - 2 * 2) / 3 = 3.333, and the last dash
  // ends exactly on the segment's end.
  const LIN expected[] = {{0, 0, 3.333, 0}, {5.333, 0, 8.667, 0}, {10.667, 0, 14, 0}};
  ASSERT_EQ(Target.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* l = dynamic_cast<TLin*>(Target.Items(i));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(SameLine(l->Tli, expected[i])) << i << ": " << l->Tli.xl1 << " " << l->Tli.xl2;
    // Each dash carries line type 1 and the table colour of that type, not the type 3 and the
    // colour of the source segment.
    EXPECT_EQ(l->tipl, 1);
    EXPECT_EQ(l->ColorEl, Gpr().TablColor[1]);
  }
}

TEST_F(TypebufDrawToOblTest, AuxiliarySegmentsAddNothing) {
  ASSERT_TRUE(NewLin(&Source, TPColor{}, LineTypeAuxiliary, 0, 0, -1, LIN{0, 0, 14, 0}));
  dynamic_cast<TLin*>(Source.Items(0))->DrawToObl(&Target);
  EXPECT_EQ(Target.Count(), 0);
}

TEST_F(TypebufDrawToOblTest, ATextBecomesStrokes) {
  ASSERT_TRUE(NewTextEl(&Source, TPColor{}, 0, 0, 10, 1, 0, 0, {0, 0}, "L"));
  dynamic_cast<TText*>(Source.Items(0))->DrawToObl(&Target);
  // The number of strokes depends on the glyph, so only a non-empty result is asked for.
  EXPECT_GT(Target.Count(), 0);
  EXPECT_NE(dynamic_cast<TLin*>(Target.Items(0)), nullptr);
}

} // namespace
} // namespace orv::test
