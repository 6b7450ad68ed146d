// Cutting element lists by a contour in the working buffer.
#include "druvok/DrvCut.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrvTestSupport.h"
#include "druvok/DrvText.h"
#include "druvok/OblBufer.h"

namespace orv::druvok {
namespace {

using test::DrvTest;

class Cut : public DrvTest {
protected:
  TOblBufer Work, List;
  void SetUp() override {
    DrvTest::SetUp();
    Drv().WorkBufer = &Work;
    InstallTextLength();
  }
  void TearDown() override {
    Drv().WorkBufer = nullptr;
    DrvTest::TearDown();
  }
  void Rect(double x1, double y1, double x2, double y2) {
    Work.AllClear();
    for (LIN l : {LIN{x1, y1, x2, y1}, LIN{x2, y1, x2, y2}, LIN{x2, y2, x1, y2}, LIN{x1, y2, x1, y1}})
      Work.AddLine({}, 1, 0, 0, 0, l);
  }
  void Line(double x1, double y1, double x2, double y2, int16_t sm = 0, int16_t em = 0) {
    auto l = std::make_unique<TLin>(TPColor{7, 0}, 1, sm, em, 0.5);
    l->Lin = {x1, y1, x2, y2};
    List.Add(std::move(l));
  }
  void Circle(double x, double y, double r) {
    auto c = std::make_unique<TOkr>(TPColor{7, 0}, 1, 0, 0, 0);
    c->Okr = {x, y, r};
    List.Add(std::move(c));
  }
  Primitiv At(int32_t i) const {
    Primitiv p;
    List.dai_lod(i, p);
    return p;
  }
};

TEST_F(Cut, ALineKeepsItsPieceOnTheKeptSideWithTheMarkOfItsOwnEnd) {
  Rect(0, 0, 10, 10);
  for (bool inside : {true, false}) {
    SCOPED_TRACE(inside);
    List.AllClear();
    Line(5, 5, 15, 5, 1, 2);
    CutByContour(List, inside);
    // The piece, then the strokes of its one mark: the arrow (two) at the
    // start inside, mark 2 (three) at the end outside.
    ASSERT_EQ(List.Count(), inside ? 3 : 4);
    const Primitiv p = At(0);
    ASSERT_EQ(p.npr, ekLine);
    EXPECT_NEAR(p.lin.xl1, inside ? 5 : 10, 1e-9);
    EXPECT_NEAR(p.lin.xl2, inside ? 10 : 15, 1e-9);
    EXPECT_NEAR(p.lin.yl1, 5, 1e-9);
    EXPECT_EQ(p.ColorPr.Color, 7u);
    EXPECT_EQ(p.tl, 1);
    for (int32_t i = 1; i < List.Count(); ++i)
      EXPECT_NEAR(At(i).lin.xl1, inside ? 5 : 15, 1e-9) << i;
  }
  // Wholly inside: removed when the inside goes, kept as it was otherwise.
  List.AllClear();
  Line(2, 2, 8, 3);
  CutByContour(List, false);
  EXPECT_EQ(List.Count(), 0);
  Line(2, 2, 8, 3);
  CutByContour(List, true);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(At(0).lin.xl2, 8);
}

TEST_F(Cut, CirclesBecomeTheirKeptArcsOrGoWhole) {
  Rect(0, 0, 10, 10);
  Circle(10, 10, 5);
  CutByContour(List, true);
  ASSERT_EQ(List.Count(), 1);
  const Primitiv a = At(0);
  ASSERT_EQ(a.npr, ekArc);
  EXPECT_NEAR(a.dug.XD1, 5, 1e-9);
  EXPECT_NEAR(a.dug.YD1, 10, 1e-9);
  EXPECT_NEAR(a.dug.XD2, 10, 1e-9);
  EXPECT_NEAR(a.dug.YD2, 5, 1e-9);
  const Pnt mid = ArcMidPoint(a.dug);
  EXPECT_NEAR(mid.xp, 6.464, 1e-3);
  EXPECT_NEAR(mid.yp, 6.464, 1e-3);

  // A circle round the whole rectangle: its top is outside.
  List.AllClear();
  Circle(5, 5, 20);
  CutByContour(List, true);
  EXPECT_EQ(List.Count(), 0);
  Circle(5, 5, 20);
  CutByContour(List, false);
  EXPECT_EQ(List.Count(), 1);

  // Four crossings: the arcs outside, the closing one included.
  List.AllClear();
  Circle(5, 5, 6);
  CutByContour(List, false);
  ASSERT_EQ(List.Count(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const Pnt m = ArcMidPoint(At(i).dug);
    EXPECT_TRUE(m.xp < 0 || m.xp > 10 || m.yp < 0 || m.yp > 10) << i;
  }
}

TEST_F(Cut, ARayThroughACornerTurnsAndPointsAndPicturesStay) {
  Rect(0, 0, 10, 10);
  // Level with the top side the ray from (-5, 10) meets the corners.
  std::vector<Pmas> tests{Pmas{{-5, 10}}, Pmas{{5, 10}}, Pmas{{5, 5}}, Pmas{{-5, 0}}, Pmas{{15, 5}}};
  InsideContour(tests, false);
  EXPECT_FALSE(tests[0].Inside);
  EXPECT_TRUE(tests[2].Inside);
  EXPECT_FALSE(tests[3].Inside);
  EXPECT_FALSE(tests[4].Inside);
  InsideContour(tests, true);
  EXPECT_TRUE(tests[1].Inside) << "on the contour";
  EXPECT_TRUE(tests[1].OnContour);

  List.AllClear();
  List.AddPoint(1);
  auto pic = std::make_unique<TRastr>(TPColor{});
  List.Add(std::move(pic));
  CutByContour(List, true);
  EXPECT_EQ(List.Count(), 2);
}

TEST_F(Cut, ATextKeepsTheCharactersOfItsFirstKeptStretch) {
  TOblBufer texts;
  texts.AddText({}, 90, "ABCDEFGH", {2, 2}, 0, 0, 1, 5, 0);
  ASSERT_EQ(texts.Count(), 1);
  Primitiv t;
  texts.dai_lod(0, t);
  const double length = t.txt.dlina;
  ASSERT_GT(length, 10);
  // The rectangle ends within the text.
  Rect(0, 0, 2 + length / 2, 20);
  CutByContour(texts, true);
  ASSERT_EQ(texts.Count(), 1);
  texts.dai_lod(0, t);
  ASSERT_EQ(t.npr, ekText);
  EXPECT_EQ(t.txt.txt.substr(0, 1), "A");
  EXPECT_LT(t.txt.txt.size(), 8u);
  EXPECT_GT(t.txt.txt.size(), 1u);
  EXPECT_NEAR(t.txt.tp.xp, 2, 1e-9);
}

} // namespace
} // namespace orv::druvok
