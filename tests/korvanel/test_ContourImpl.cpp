/*
 * Checks the interface wrappers that MakeContour2D builds from a list of 2D elements: their kinds,
 * casts and index limits, and that they depend neither on the source list nor on the contour they
 * came from. Most pointers go straight into TIntf holders, which give the reference back at the
 * end of their scope.
 */
#include <gtest/gtest.h>

#include "geometry/Geometry2D.h"
#include "korvanel/ContourImpl.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

// The list owns its elements and ends with this function, so the contour returned cannot lean on
// them.
TIntf<IContour2D> SampleContour() {
  T2DElemList list;
  list.SetOwnsObjects(true);
  list.AddLine(0, 0, 100, 0);
  list.AddArc({100, 0}, {100, 50}, {100, 25}, true);
  list.AddCircle(50, 25, 5);
  list.Add(std::make_unique<T2DEllipse>(T2DPoint{50, 25}, 10, 5, 0));
  return MakeContour2D(list);
}

TEST(Contour2D, ElementsByKindAndCasts) {
  TIntf<IContour2D> contour = SampleContour();
  ASSERT_EQ(contour->GetCount(), 4);
  const uint8_t types[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    TIntf<IElem2D> e(contour->GetElem(i));
    ASSERT_TRUE(e) << i;
    EXPECT_EQ(e->GetElemType(), types[i]);
  }
  // The ellipse is counted but has no wrapper, so a valid index can give null and callers have to
  // check for it.
  EXPECT_EQ(contour->GetElem(3), nullptr); // the ellipse

  TIntf<IElem2D> arcElem(contour->GetElem(1));
  TIntf<IArc2D> arc(arcElem->AsArc());
  EXPECT_EQ(arc->GetPos1().x, 100);
  EXPECT_EQ(arc->GetPos1().y, 0);
  EXPECT_EQ(arc->GetPos2().y, 50);
  EXPECT_EQ(arc->GetCenter().y, 25);
  EXPECT_TRUE(arc->GetArcDir());

  TIntf<IElem2D> circleElem(contour->GetElem(2));
  TIntf<ICircle2D> circle(circleElem->AsCircle());
  EXPECT_EQ(circle->GetCenter().x, 50);
  EXPECT_EQ(circle->GetRadius(), 5);

  TIntf<IElem2D> line(contour->GetElem(0));
  // A cast to the wrong kind raises; it does not return null.
  EXPECT_THROW(line->AsCircle(), E2DError);
  EXPECT_THROW(line->AsArc(), E2DError);
  EXPECT_THROW(arcElem->AsLine(), E2DError);
}

TEST(Contour2D, IndexOutsideRaisesRangeError) {
  TIntf<IContour2D> contour = SampleContour();
  // With four elements the valid indexes are 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(contour->GetElem(4), ERangeError);
  EXPECT_THROW(contour->GetElem(-1), ERangeError);
}

TEST(Contour2D, ElementOutlivesItsContour) {
  TIntf<ILine2D> line;
  {
    TIntf<IContour2D> contour = SampleContour();
    // The element wrapper goes at the end of this block together with the contour, leaving the
    // line as the only holder.
    TIntf<IElem2D> e(contour->GetElem(0));
    *line.Out() = e->AsLine();
  } // the contour's last reference goes here
  EXPECT_EQ(line->GetPos1().x, 0);
  EXPECT_EQ(line->GetPos2().x, 100);
  EXPECT_EQ(line->GetPos2().y, 0);
  EXPECT_EQ(line->GetElemType(), 1);
}

TEST(Contour2D, CopyIsTakenOnceAndWrappersAgree) {
  T2DElemList list;
  list.SetOwnsObjects(true);
  list.AddRectangle({0, 0}, {10, 20});
  TIntf<IContour2D> contour = MakeContour2D(list);
  static_cast<T2DLine*>(list.Objects(0))->Pos1 = {-5, -5}; // later changes do not reach it
  ASSERT_EQ(contour->GetCount(), 4);
  // Two requests for the same index are compared by their coordinates, not by address, so they may
  // be separate wrappers.
  TIntf<IElem2D> a(contour->GetElem(0)), b(contour->GetElem(0));
  TIntf<ILine2D> la(a->AsLine()), lb(b->AsLine());
  EXPECT_EQ(la->GetPos1().x, 0);
  EXPECT_EQ(la->GetPos1().x, lb->GetPos1().x);
  EXPECT_EQ(la->GetPos2().y, lb->GetPos2().y);
}

} // namespace
} // namespace orv
