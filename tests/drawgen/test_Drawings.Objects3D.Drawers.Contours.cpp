/*
 * Draws plane contours and a sphere through their drawers and checks the elements left in each
 * drawer's own buffer. The fixture resets the global drawing state first, because the scale and
 * text height held in Gpr decide where a caption lands. A contour becomes one block whose inner
 * layer holds lines, radius dimensions and the caption, while a sphere puts its circle and
 * dimension straight into the buffer.
 */
#include "drawgen/Drawings.Objects3D.Drawers.Contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../doc2d/Doc2DTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "geometry/Geometry2D.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Resets the shared dimension state and drawing settings both before and after a test, so nothing
// set by one test reaches the next. The base SetUp runs first and the base TearDown last, which
// keeps the resets inside the base fixture's lifetime.
class BodyDrawers : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    StartUpDimensions();
    InitTypebuf();
    FreeDrawingsParams();
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.TekMstb = 1;
    g.ParRazRis.VysTxt = 2.5;
    g.ParRazRis.RazmStrel = 5;
    g.TekParRaz.TochnLin = 0;
    g.NeRisovat = true;
  }
  void TearDown() override {
    ResetRazmerState();
    FreeDrawingsParams();
    TDoc2DTest::TearDown();
  }
  // The cast is unchecked, so kind must be the nom that belongs to T. The returned pointers still
  // belong to the buffer.
  template <class T> static std::vector<T*> Of(const TOblBufer& list, int kind) {
    std::vector<T*> found;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Items(i)->nom == kind) found.push_back(static_cast<T*>(list.Items(i)));
    return found;
  }

  TDesigner3D Ds;
};

TEST_F(BodyDrawers, AContourIsOneBlockWithItsCaptionAbove) {
  Gpr().TekMstb = 0.5;
  T2DElemList rect;
  rect.AddRectangle(0, 0, 100, 40);
  TContourViewDrawer d;
  TOblBufer* own = d.DrBufer();
  d.Draw(rect, "Контур выдавливания", 0x123456);
  EXPECT_EQ(d.DrBufer(), own);
  ASSERT_EQ(own->Count(), 1);
  TElement* block = own->Items(0);
  ASSERT_EQ(block->nom, KindBlock);
  EXPECT_EQ(block->BlockHeading(), "Контур выдавливания");
  TOblBufer& in = *block->InnerLayer();
  const auto lines = Of<TLin>(in, KindLin);
  ASSERT_EQ(lines.size(), 4u);
  for (TLin* l : lines) {
    EXPECT_EQ(l->tipl, 1);
    EXPECT_EQ(l->ColorEl.Color, 0x123456u);
  }
  EXPECT_TRUE(Of<TRazmer>(in, KindRazmer).empty());
  const auto texts = Of<TText>(in, KindText);
  ASSERT_EQ(texts.size(), 1u);
  const StrTxtNew& t = texts[0]->Tte;
  EXPECT_EQ(t.txt, "Контур выдавливания");
  // The text height is divided by the scale: the caption stands 2 * 2.5 / 0.5 = 10 above the top
  // edge at 40. Its ends average to 50, the middle of the 100 wide rectangle.
  EXPECT_NEAR(t.tp.yp, 50, 1e-9);
  EXPECT_NEAR((t.tp.xp + t.tk.xp) / 2, 50, 1e-6);
  EXPECT_DOUBLE_EQ(t.hsim, 2.5);
  EXPECT_EQ(Gpr().TekStructur, nullptr);

  // An arc gets its radius.
  T2DElemList withArc;
  withArc.AddLine({0, 0}, {100, 0});
  withArc.Add(std::make_unique<T2DArc>(T2DPoint{100, 0}, T2DPoint{100, 30}, T2DPoint{100, 15}, true));
  withArc.AddLine({100, 30}, {0, 30});
  withArc.AddLine({0, 30}, {0, 0});
  TContourViewDrawer arc;
  arc.Draw(withArc, "Контур траектории", 0);
  // The three straight sides get no dimension, so the arc accounts for the single one.
  EXPECT_EQ(Of<TRazmer>(*arc.DrBufer()->Items(0)->InnerLayer(), KindRazmer).size(), 1u);
}

TEST_F(BodyDrawers, AnEmptyContourStillHasItsBlockAndCaption) {
  T2DElemList none;
  TContourViewDrawer d;
  d.Draw(none, "Контур", 0);
  ASSERT_EQ(d.DrBufer()->Count(), 1);
  const auto texts = Of<TText>(*d.DrBufer()->Items(0)->InnerLayer(), KindText);
  ASSERT_EQ(texts.size(), 1u);
  // Without a contour the gap is measured from zero, and at scale 1 it is 2 * 2.5 = 5.
  EXPECT_NEAR(texts[0]->Tte.tp.yp, 5, 1e-9);
}

TEST_F(BodyDrawers, ASphereIsACircleAtTheOriginWithItsDiameter) {
  TSphere3D* s = TSphere3D::CreateOwned(Ds.Model());
  s->SetRadius(25);
  s->SetPosition({300, 100, 50});
  s->SetColor(0x0080FF);
  s->Build();
  TCircleWithSizeDrawer d;
  d.Draw(*s);
  const auto circles = Of<TOkr>(*d.DrBufer(), KindOkr);
  ASSERT_EQ(circles.size(), 1u);
  // The sphere stands at (300, 100, 50), yet its circle is centred on zero: the position plays no
  // part.
  EXPECT_DOUBLE_EQ(circles[0]->TOk.XOC, 0);
  EXPECT_DOUBLE_EQ(circles[0]->TOk.YOC, 0);
  EXPECT_DOUBLE_EQ(circles[0]->TOk.RO, 25);
  EXPECT_EQ(circles[0]->tipl, 1);
  EXPECT_EQ(circles[0]->ColorEl.Color, 0x0080FFu);
  EXPECT_FALSE(circles[0]->ColorEl.PoSloy);
  const auto dims = Of<TRazmer>(*d.DrBufer(), KindRazmer);
  ASSERT_EQ(dims.size(), 1u);
  std::vector<std::string> texts;
  for (TText* t : Of<TText>(*dims[0]->Structur, KindText))
    texts.push_back(t->Tte.txt);
  // The text ends with the diameter, 2 * 25 = 50.
  EXPECT_EQ(texts, std::vector<std::string>{"\\2950"});

  // A sphere of no radius: nothing.
  s->SetRadius(0);
  TCircleWithSizeDrawer none;
  none.Draw(*s);
  EXPECT_EQ(none.DrBufer()->Count(), 0);
}

} // namespace
} // namespace orv
