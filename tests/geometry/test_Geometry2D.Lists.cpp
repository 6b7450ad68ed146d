/*
 * Exercises lists of 2D elements, their pooled storage and point lists. The cases build a list
 * with its Add methods, run one operation and compare counts, owners or coordinates; contour
 * results go through ExpectChain, which flattens a list to points. TCountedLine keeps one static
 * counter, so ownership tests can tell a freed element from one that was moved or released. Tests
 * on the ElemListTest fixture run with a fixed seed in the process-wide random generator, which is
 * put back afterwards. The storage test uses its own generators and a second thread, and the order
 * of its steps decides which thread frees which element.
 */
#include <gtest/gtest.h>

#include "GeometryTestUtils.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "geometry/Geometry2D.h"
#include "platform/Random.h"

using namespace orv;
using namespace orv::geomtest;

namespace {

// Counts the live instances, to see which elements a list frees.
class TCountedLine : public T2DLine {
public:
  TCountedLine(const T2DPoint& P1, const T2DPoint& P2) : T2DLine(P1, P2) { ++Alive; }
  ~TCountedLine() override { --Alive; }
  static int Alive;
};
// One counter serves the whole process, so an instance that outlives its test would shift the
// counts of a later one.
int TCountedLine::Alive = 0;

// The chain of a list as start points and a final end point.
std::vector<T2DPoint> ChainPoints(const T2DElemList& List) {
  // Pos2 is read from the last element alone, so n elements give n + 1 points: the four lines of a
  // rectangle yield five, with the first point repeated at the end. The list must hold at least
  // one element, and lines or arcs only.
  std::vector<T2DPoint> points;
  for (const T2DElement* e : List)
    points.push_back(e->IsLine() ? e->AsLine().Pos1 : e->AsArc().Pos1);
  const T2DElement* last = List.Last();
  points.push_back(last->IsLine() ? last->AsLine().Pos2 : last->AsArc().Pos2);
  return points;
}

void ExpectChain(const T2DElemList& List, const std::vector<T2DPoint>& Expected) {
  std::vector<T2DPoint> points = ChainPoints(List);
  // A fatal assertion leaves just this helper, not the calling test. It has to come before the
  // loop, which indexes Expected by the size of points.
  ASSERT_EQ(points.size(), Expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoint(points[i], Expected[i].x, Expected[i].y);
  }
}

// Seeds the process-wide generator for the ray tests and restores it.
class ElemListTest : public testing::Test {
protected:
  void SetUp() override {
    FSaved = GlobalRandom().Seed();
    // With a fixed seed each test starts from the same random sequence, so a failure in a repeated
    // ray test comes back on the next run.
    GlobalRandom().SetSeed(20240601);
  }
  // Runs after a fatal assertion in the test body too, so the saved seed is restored in any case.
  void TearDown() override { GlobalRandom().SetSeed(FSaved); }

private:
  uint32_t FSaved = 0;
};

} // namespace

// Follows the live count through each way an element can leave a list: deleted, extracted,
// replaced by null, or still held when the list dies.
TEST_F(ElemListTest, OwnershipOfTheElements) {
  {
    T2DElemList list;
    EXPECT_EQ(list.ElType(), T2DElementType::etList);
    EXPECT_TRUE(list.OwnsObjects());
    auto a = new TCountedLine({0, 0}, {1, 0});
    auto b = new TCountedLine({1, 0}, {2, 0});
    auto c = new TCountedLine({2, 0}, {3, 0});
    EXPECT_EQ(list.Add(a), 0);
    list.Add(b);
    // Inserting at 0 gives the order c, a, b, so once c is deleted, index 0 means a.
    list.Insert(0, c);
    EXPECT_EQ(a->Owner(), &list);
    EXPECT_EQ(list.IndexOf(c), 0);
    EXPECT_EQ(TCountedLine::Alive, 3);

    list.Delete(c); // frees
    EXPECT_EQ(TCountedLine::Alive, 2);
    // The unique_ptr takes over the duty to free a, because an extracted element is no longer the
    // list's to delete.
    std::unique_ptr<T2DElement> extracted(list.Extract(0));
    EXPECT_EQ(extracted.get(), a);
    EXPECT_EQ(a->Owner(), &list); // left as it was
    EXPECT_EQ(TCountedLine::Alive, 2);
    // Frees b but keeps its slot: the count of entries stays 1 while the live count drops from 2
    // to 1, the one left being a.
    list.NilElem(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(TCountedLine::Alive, 1);
    T2DLine stranger;
    list.Delete(&stranger); // absent: nothing
    EXPECT_EQ(list.Count(), 1);
  }
  // At the end of the block extracted is destroyed before list, being declared later; it frees a,
  // and the list is left with a null entry.
  EXPECT_EQ(TCountedLine::Alive, 0);

  // Lives on the stack, so a list that tried to free it would corrupt memory; that is why
  // ownership is switched off before Add.
  TCountedLine kept({0, 0}, {1, 1});
  {
    T2DElemList view;
    view.SetOwnsObjects(false);
    view.Add(&kept);
    // A list that does not own its elements leaves their Owner alone.
    EXPECT_EQ(kept.Owner(), nullptr);
    view.Clear();
  }
  // The one live instance is kept itself, which neither Clear nor the destructor of view touched.
  EXPECT_EQ(TCountedLine::Alive, 1);
}

TEST_F(ElemListTest, IndexErrors) {
  T2DElemList list;
  list.AddLine(0, 0, 1, 1);
  // The list has one entry, so these are the nearest indices on either side of the valid range
  // 0..0.
  for (int index : {-1, 1}) {
    try {
      list.Objects(index);
      ADD_FAILURE() << "index " << index << " accepted";
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), Format("List index out of bounds (%d)", index));
    }
  }
  EXPECT_THROW(list.Delete(1), EListError);
  EXPECT_THROW(list.Extract(-1), EListError);
  EXPECT_THROW(list.Exchange(0, 1), EListError);
  EXPECT_THROW(list.NilElem(1), EListError);
  EXPECT_THROW(list.Insert(2, nullptr), EListError);
  // None of the rejected calls may have added or removed an entry before it threw.
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(ElemListTest, AssignAndAddList) {
  T2DElemList src;
  // Four lines, and the nested list added next counts as one entry, hence the 5 expected below.
  src.AddRectangle(10, 5);
  src.AddNewList()->AddCircle(1, 1, 2);
  int tag = 0;
  src.Data = &tag;

  T2DElemList copy;
  copy.Assign(src);
  ASSERT_EQ(copy.Count(), 5);
  // Assign copies deeply: both the elements and the contents of the nested list are new objects,
  // owned by the copy. The Data pointer is not carried over.
  EXPECT_NE(copy.First(), src.First());
  EXPECT_EQ(copy.First()->Owner(), &copy);
  EXPECT_EQ(copy.Last()->AsList().Count(), 1);
  EXPECT_NE(copy.Last()->AsList().First(), src.Last()->AsList().First());
  EXPECT_EQ(copy.Data, nullptr);

  T2DElemList view;
  view.SetOwnsObjects(false);
  T2DElemList shared;
  // The source is empty, so the only thing to take over here is its ownership flag.
  shared.Assign(view);
  EXPECT_FALSE(shared.OwnsObjects());
  // With false the pointers themselves are added. This works because shared does not own them: src
  // remains the one that frees them.
  shared.AddList(src, false);
  EXPECT_EQ(shared.First(), src.First());

  T2DElemList doubled;
  doubled.AddList(src, true);
  // The five entries become ten; a loop that ran up to the growing count would not end.
  doubled.AddList(doubled, true); // appending to itself copies what was there
  EXPECT_EQ(doubled.Count(), 10);

  std::unique_ptr<T2DElement> made = src.MakeCopy();
  EXPECT_EQ(made->AsList().Count(), 5);
}

// TakeItems moves the same objects, frees none and leaves its source empty;
// an owning list becomes their owner.
TEST_F(ElemListTest, TakeItemsMovesTheEntries) {
  struct TCase {
    const char* Name;
    int Before;    // entries the list holds already
    bool Owns;     // the list owns its elements
    bool FromOwns; // the source owns them
  };
  const TCase cases[] = {
      {"into an empty owning list", 0, true, true},
      {"after entries of an owning list", 2, true, true},
      {"into an empty list that does not own", 0, false, true},
      {"after entries of a list that does not own", 2, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each case from zero, so a leak in one case does not spoil the counts of the next.
    TCountedLine::Alive = 0;
    {
      T2DElemList list, from;
      list.SetOwnsObjects(c.Owns);
      from.SetOwnsObjects(c.FromOwns);
      std::vector<T2DElement*> before, moved;
      for (int k = 0; k < c.Before; ++k)
        before.push_back(new TCountedLine({double(k), 0}, {double(k), 1}));
      for (int k = 0; k < 3; ++k)
        moved.push_back(new TCountedLine({double(k), 5}, {double(k), 6}));
      for (T2DElement* e : before)
        list.Add(e);
      for (T2DElement* e : moved)
        from.Add(e);
      // No element may be destroyed or copied on the way: the live count stays the same, and the
      // pointers are compared one by one below.
      list.TakeItems(from);
      EXPECT_EQ(TCountedLine::Alive, c.Before + 3);
      EXPECT_EQ(from.Count(), 0);
      // Only the entries move; the source keeps its own ownership flag.
      EXPECT_EQ(from.OwnsObjects(), c.FromOwns);
      ASSERT_EQ(list.Count(), c.Before + 3);
      for (int k = 0; k < list.Count(); ++k) {
        // With two entries before, index 1 is before[1] and index 3 is moved[1].
        T2DElement* expected = k < c.Before ? before[size_t(k)] : moved[size_t(k - c.Before)];
        EXPECT_EQ(list.Objects(k), expected) << k;
        if (c.Owns) EXPECT_EQ(list.Objects(k)->Owner(), &list) << k;
      }
      list.TakeItems(list); // a list taken into itself stays as it was
      EXPECT_EQ(list.Count(), c.Before + 3);
      // Neither list frees the elements here, since from is empty and list does not own them. The
      // test must do it, and list may not look at them afterwards.
      if (!c.Owns)
        for (T2DElement* e : list)
          delete e;
    }
    EXPECT_EQ(TCountedLine::Alive, 0);
  }
}

// Elements of every size, made and freed in turns and from several threads,
// never share storage with a live one.
TEST(T2DElementStorage, BlocksNeverOverlapLiveElements) {
  // A line with a payload, to try the sizes on either side of the blocks.
  struct TPadded : T2DLine {
    explicit TPadded(size_t Words) : Payload(Words) {}
    std::vector<double> Payload;
  };
  // Adds 16 doubles, 128 bytes, to an arc, so that the object is clearly larger than the plain
  // element types.
  struct TWide : T2DArc {
    double Extra[16] = {};
  };
  struct TLive {
    std::unique_ptr<T2DElement> Element;
    double Mark;
  };
  // Writes the mark into every coordinate the element has, and checks it.
  auto stamp = [](T2DElement& E, double Mark) {
    if (E.IsLine()) E.AsLine().Pos1 = E.AsLine().Pos2 = {Mark, Mark};
    if (E.IsArc()) E.AsArc().Pos1 = E.AsArc().Pos2 = E.AsArc().Center = {Mark, Mark};
    if (E.IsCircle()) E.AsCircle().Center = {Mark, Mark};
    if (auto* wide = dynamic_cast<TWide*>(&E))
      for (double& x : wide->Extra)
        x = Mark;
  };
  // Exact comparison is right here: the marks are whole numbers that a double holds exactly, and
  // they are stored and read back without arithmetic.
  auto intact = [](const T2DElement& E, double Mark) {
    bool ok = true;
    if (E.IsLine()) ok = E.AsLine().Pos1.x == Mark && E.AsLine().Pos2.y == Mark;
    if (E.IsArc()) ok = E.AsArc().Pos1.x == Mark && E.AsArc().Center.y == Mark;
    if (E.IsCircle()) ok = E.AsCircle().Center.x == Mark;
    if (auto* wide = dynamic_cast<const TWide*>(&E))
      for (double x : wide->Extra)
        ok = ok && x == Mark;
    return ok;
  };
  // Kinds 0 to 5 cover the four plain types and the two local ones; 5 falls to the default branch.
  auto make = [](int Kind) -> std::unique_ptr<T2DElement> {
    switch (Kind) {
    case 0: return std::make_unique<T2DLine>();
    case 1: return std::make_unique<T2DArc>();
    case 2: return std::make_unique<T2DCircle>();
    case 3: return std::make_unique<T2DElemList>();
    case 4: return std::make_unique<TPadded>(3);
    default: return std::make_unique<TWide>();
    }
  };
  // Frees an element in about one step of three and makes one otherwise, so the live set grows
  // while freed blocks keep being reused. Live carries over between calls, which lets a later call
  // check marks written by an earlier one.
  auto churn = [&](uint32_t Seed, std::vector<TLive>& Live, int Steps) {
    TRandomGenerator random(Seed);
    for (int step = 0; step < Steps; ++step) {
      if (!Live.empty() && random.Random(3) == 0) {
        size_t at = static_cast<size_t>(random.Random(static_cast<int32_t>(Live.size())));
        // Checked before the erase, as the mark can't be read once the element is gone. A failure
        // leaves the lambda, not the test.
        ASSERT_TRUE(intact(*Live[at].Element, Live[at].Mark)) << "step " << step;
        Live.erase(Live.begin() + static_cast<std::ptrdiff_t>(at));
        continue;
      }
      // The step stays below 100000, so no two elements share a mark: seed 2 at step 7 gives
      // 200007. An overlap would therefore show up as a foreign value.
      TLive live{make(random.Random(6)), Seed * 100000.0 + step};
      stamp(*live.Element, live.Mark);
      Live.push_back(std::move(live));
    }
    // Elements that were never picked for freeing are checked here.
    for (const TLive& live : Live)
      ASSERT_TRUE(intact(*live.Element, live.Mark));
  };
  std::vector<TLive> mine;
  churn(1, mine, 20000);
  // Another thread frees what this one made and makes its own; its kept
  // blocks go back to the heap when it ends.
  std::vector<TLive> theirs;
  std::thread other([&] {
    mine.resize(mine.size() / 2);
    churn(2, theirs, 20000);
  });
  // The thread works on mine and theirs by reference, so this thread must not touch either vector
  // before the join.
  other.join();
  churn(3, mine, 20000);
  // The thread that made these elements has ended, so they are freed by a different thread than
  // their maker.
  theirs.clear();
  churn(4, mine, 5000);
}

TEST_F(ElemListTest, MeasuresAndTransforms) {
  T2DElemList list;
  T2DPoint min, max;
  // An empty list reports a box from -1 to 1 on both axes and returns the query point itself as
  // the closest one.
  list.Gabarits(min, max);
  ExpectPoint(min, -1, -1);
  ExpectPoint(max, 1, 1);
  ExpectPoint(list.ClosestPoint({7, 8}), 7, 8);

  list.AddRectangle({1, 1}, {11, 6});
  list.AddCircle({20, 0}, 2);
  // The rectangle measures 10 by 5, which gives 30, and the circle of radius 2 adds 4 * Pi.
  EXPECT_NEAR(list.ObjLength(), 30 + 4 * Pi, 1e-12);
  list.Gabarits(min, max);
  // The circle supplies the lowest y, 0 - 2, and the largest x, 20 + 2; the other two limits come
  // from the rectangle.
  ExpectPoint(min, 1, -2);
  ExpectPoint(max, 22, 6);
  ExpectPoint(list.ClosestPoint({5, 0}), 5, 1);

  // Goes in as the search limit and comes out as the distance found. The point lies 3 above the
  // circle's centre, so 1 from its edge, while the rectangle is 9 away.
  double distance = 1e25;
  T2DElement* nearest = nullptr;
  ASSERT_TRUE(list.FindNearestObject({20, 3}, distance, nearest));
  EXPECT_TRUE(nearest->IsCircle());
  EXPECT_NEAR(distance, 1, 1e-12);
  // A limit below the true distance of 1 must leave nothing to find.
  distance = 0.5;
  nearest = nullptr;
  EXPECT_FALSE(list.FindNearestObject({20, 3}, distance, nearest));

  list.Move({-1, -1});
  ExpectPoint(list.First()->AsLine().Pos1, 0, 0);
  // The centre goes from (20, 0) to (19, -1) by the move and to (38, -2) by the scaling, which
  // also doubles the radius to 4.
  list.Transform(Create2DScaleMatrix(2, 2));
  ExpectPoint(list.Last()->AsCircle().Center, 38, -2);

  TVectorList points;
  list.Approximate(0.1, points, 0);
  // Each of the four lines gives its two end points, and the circle one point more than it has
  // segments.
  EXPECT_EQ(points.Count(), 8 + CalcArcSegments(10, 200, 0.1, 4, 2 * Pi) + 1);
}

TEST_F(ElemListTest, InvertDirectionReversesTheChain) {
  T2DElemList list;
  list.AddLine({0, 0}, {10, 0});
  list.AddArc({10, 0}, {20, 0}, {15, 0}, true);
  // Three things change together: the order of the elements, the end points of each, and the sense
  // of the arc. Without the last, the arc would run through the other half of its circle.
  list.InvertDirection();
  ASSERT_TRUE(list.First()->IsArc());
  const T2DArc& arc = list.First()->AsArc();
  ExpectPoint(arc.Pos1, 20, 0);
  ExpectPoint(arc.Pos2, 10, 0);
  EXPECT_FALSE(arc.ArcDir);
  ExpectPoint(list.Last()->AsLine().Pos1, 10, 0);
  ExpectPoint(list.Last()->AsLine().Pos2, 0, 0);
}

TEST_F(ElemListTest, Builders) {
  T2DElemList rect;
  rect.AddRectangle(1, 2, 4, 6);
  ExpectChain(rect, {{1, 2}, {4, 2}, {4, 6}, {1, 6}, {1, 2}});

  T2DElemList round;
  round.AddRoundRect(0, 0, 10, 6, 1);
  ASSERT_EQ(round.Count(), 8);
  ExpectChain(round, {{1, 0}, {9, 0}, {10, 1}, {10, 5}, {9, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}});
  // Sides sit at the even indices and corner arcs at the odd ones, starting with the bottom side.
  for (int i = 1; i < 8; i += 2) {
    const T2DArc& arc = round.Objects(i)->AsArc();
    EXPECT_TRUE(arc.ArcDir);
    EXPECT_NEAR(arc.ArcAngle(), Pi / 2, 1e-12);
  }
  EXPECT_TRUE(round.IsClosedContour());
  // The chain runs counter-clockwise when y points up, and for that sense the result is false.
  EXPECT_FALSE(round.IsClockOtherWise());

  T2DElemList arcs;
  EXPECT_TRUE(arcs.AddArc3({10, 0}, {0, 10}, {-10, 0}));
  // The three points are collinear, so no circle passes through them; the call reports false and
  // adds nothing.
  EXPECT_FALSE(arcs.AddArc3({0, 0}, {1, 1}, {2, 2}));
  EXPECT_EQ(arcs.Count(), 1);
  EXPECT_FALSE(arcs.AddCircle(1, 2, 3)->Dir);
}

TEST_F(ElemListTest, ClosedAndRectangleTests) {
  T2DElemList empty;
  EXPECT_FALSE(empty.IsClosedContour());

  T2DElemList loneArc;
  // Start and end coincide, yet an arc on its own does not count as closed, unlike a single
  // circle.
  loneArc.AddArc({10, 0}, {10, 0}, {0, 0}, true);
  EXPECT_FALSE(loneArc.IsClosedContour());
  T2DElemList loneCircle;
  loneCircle.AddCircle(0, 0, 5);
  EXPECT_TRUE(loneCircle.IsClosedContour());

  T2DElemList rect;
  rect.AddRectangle(10, 10);
  EXPECT_TRUE(rect.IsClosedContour());
  EXPECT_TRUE(rect.IsContourRectangle());
  // Removes the fourth side, which opens the contour and leaves three lines where the rectangle
  // test wants four.
  rect.Delete(3);
  EXPECT_FALSE(rect.IsClosedContour());
  EXPECT_FALSE(rect.IsContourRectangle());

  T2DElemList loose; // four unconnected axis-parallel lines
  loose.AddLine(0, 0, 5, 0);
  loose.AddLine(10, 10, 10, 20);
  loose.AddLine(-3, 7, -8, 7);
  loose.AddLine(1, 1, 1, 0);
  EXPECT_TRUE(loose.IsContourRectangle());
  loose.AddLine(0, 0, 0, 1);
  EXPECT_FALSE(loose.IsContourRectangle());

  T2DElemList slanted;
  slanted.AddRectangle(10, 10);
  // Tilts the first side, so it is no longer parallel to an axis.
  slanted.First()->AsLine().Pos2.y = 0.5;
  EXPECT_FALSE(slanted.IsContourRectangle());

  T2DElemList endsWithCircle;
  endsWithCircle.AddLine(0, 0, 1, 0);
  endsWithCircle.AddCircle(0, 0, 1);
  // A circle is accepted as a contour by itself, but as the last element after a line it makes the
  // test throw.
  EXPECT_THROW(endsWithCircle.IsClosedContour(), E2DError);
}

TEST_F(ElemListTest, PointInside) {
  T2DElemList square;
  square.AddRectangle(10, 10);
  // Repeated because the rays depend on the random generator, so successive passes can cross the
  // contour in different places.
  for (int repeat = 0; repeat < 20; ++repeat) {
    EXPECT_TRUE(square.IsPointInside({5, 5}));
    EXPECT_TRUE(square.IsPointInside({0.001, 9.999}));
    EXPECT_FALSE(square.IsPointInside({15, 5}));
    EXPECT_FALSE(square.IsPointInside({5, 15}));
    EXPECT_FALSE(square.IsPointInside({-5, -5}));
  }

  T2DElemList circle;
  circle.AddCircle(0, 0, 5);
  EXPECT_FALSE(circle.IsPointInside({5, 0})); // the boundary is outside
  EXPECT_TRUE(circle.IsPointInside({4.999, 0}));

  T2DElemList ellipse;
  auto e = std::make_unique<T2DEllipse>();
  e->MajorRadius = 10;
  e->MinorRadius = 2;
  ellipse.Add(std::move(e));
  // The major radius of 10 lies along x and the minor one of 2 along y, around the origin.
  EXPECT_TRUE(ellipse.IsPointInside({9, 0}));
  EXPECT_FALSE(ellipse.IsPointInside({0, 3}));

  // A rounded rectangle: the arcs count where the ray leaves through them.
  T2DElemList round;
  round.AddRoundRect(0, 0, 10, 10, 3);
  for (int repeat = 0; repeat < 20; ++repeat) {
    // The corner arc is centred on (7, 7) with radius 3: (9, 9) is 2.83 away and inside, (9.8,
    // 9.8) is 3.96 away and outside, although both lie within the square.
    EXPECT_TRUE(round.IsPointInside({9, 9}));
    EXPECT_FALSE(round.IsPointInside({9.8, 9.8}));
    EXPECT_TRUE(round.IsPointInside({1, 5}));
  }

  // A square with a round hole and an elliptic hole.
  T2DElemList holes;
  holes.AddRectangle(100, 100);
  holes.AddCircle(25, 50, 10);
  auto hole = std::make_unique<T2DEllipse>();
  hole->Center = {70, 50};
  hole->MajorRadius = 20;
  hole->MinorRadius = 10;
  holes.Add(std::move(hole));
  EXPECT_FALSE(holes.IsPointInside({25, 50}));
  EXPECT_FALSE(holes.IsPointInside({70, 50}));
  // Between the holes: 20 from the circle's centre with radius 10, and 25 from the ellipse's
  // centre with a half width of 20.
  EXPECT_TRUE(holes.IsPointInside({45, 50}));
  EXPECT_TRUE(holes.IsPointInside({50, 90}));

  T2DElemList empty;
  EXPECT_FALSE(empty.IsPointInside({0, 0}));
  // The unary plus turns each lambda into a plain function pointer, which gives the braced list a
  // single element type.
  for (auto add : {+[](T2DElemList& l) { l.AddLine(0, 0, 1, 1); },
                   +[](T2DElemList& l) {
                     l.AddArc({1, 0}, {0, 1}, {0, 0}, true);
                   },
                   +[](T2DElemList& l) { l.AddNewList(); }}) {
    T2DElemList single;
    add(single);
    EXPECT_THROW(single.IsPointInside({0, 0}), E2DError);
  }
}

TEST_F(ElemListTest, Orientation) {
  T2DElemList square;
  square.AddRectangle({0, 0}, {10, 10});
  EXPECT_FALSE(square.IsClockOtherWise());
  square.InvertDirection();
  EXPECT_TRUE(square.IsClockOtherWise());

  T2DElemList empty;
  // An empty list has no direction; the result is fixed as true.
  EXPECT_TRUE(empty.IsClockOtherWise());
  T2DElemList circle;
  // For a single circle the answer is its Dir flag.
  circle.AddCircle(0, 0, 5)->Dir = true;
  EXPECT_TRUE(circle.IsClockOtherWise());
  circle.First()->AsCircle().Dir = false;
  EXPECT_FALSE(circle.IsClockOtherWise());

  // A half disc starting with its arc, both ways round.
  T2DElemList disc;
  disc.AddArc({10, 0}, {-10, 0}, {0, 0}, true);
  disc.AddLine({-10, 0}, {10, 0});
  EXPECT_FALSE(disc.IsClockOtherWise());
  disc.InvertDirection();
  // The inversion also puts the line in front, so the swap is needed to test a chain that begins
  // with its arc.
  disc.Exchange(0, 1); // start with the arc again
  EXPECT_TRUE(disc.IsClockOtherWise());
}

TEST_F(ElemListTest, FindContourChainsTheFourLines) {
  T2DElemList list;
  list.AddLine({0, 0}, {1, 0});
  list.AddLine({1, 1}, {0, 1});
  list.AddLine({1, 0}, {1, 1});
  list.AddLine({0, 0}, {0, 1});
  T2DElemList dest;
  // Starting from the first line, the third and the second follow as they are, and the fourth is
  // turned round to lead from (0, 1) back to (0, 0).
  ASSERT_TRUE(list.FindContour(dest, true));
  // The chained elements are moved out of the list, not copied, and the list still owns whatever
  // it is given later.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.OwnsObjects());
  ExpectChain(dest, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  EXPECT_EQ(dest.First()->Owner(), &dest);
}

TEST_F(ElemListTest, FindContourExtendsAnOpenChainBackwards) {
  for (bool closet : {false, true}) {
    SCOPED_TRACE(closet);
    T2DElemList list;
    list.AddLine({2, 0}, {3, 0}); // the middle of the chain
    list.AddLine({4, 0}, {3, 0}); // reversed
    list.AddLine({0, 0}, {1, 0});
    list.AddArc({2, 0}, {1, 0}, {1.5, 0}, true); // reversed arc
    T2DElemList dest;
    dest.AddCircle(50, 50, 1); // chains are appended after what Dest holds
    // The chain never closes, so the result is false when a closed contour is demanded; the
    // elements end up in dest in both modes.
    EXPECT_EQ(list.FindContour(dest, closet), !closet);
    ASSERT_EQ(dest.Count(), 5);
    EXPECT_TRUE(dest.First()->IsCircle());
    // ChainPoints can read lines and arcs only, so the circle has to go first.
    dest.Delete(0);
    ExpectChain(dest, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_FALSE(dest.Objects(1)->AsArc().ArcDir); // the same upper half arc, now run clockwise
  }
}

TEST_F(ElemListTest, FindContourOfACircleAndOfAnEmptyList) {
  T2DElemList list;
  list.AddCircle(0, 0, 1);
  list.AddLine(1, 0, 2, 0);
  T2DElemList dest;
  // A circle is a complete contour, so the search ends with it and the line that touches it stays
  // in the list.
  EXPECT_TRUE(list.FindContour(dest, true));
  EXPECT_EQ(dest.Count(), 1);
  EXPECT_EQ(list.Count(), 1);

  T2DElemList empty;
  EXPECT_FALSE(empty.FindContour(dest, false));
}

TEST_F(ElemListTest, OrderContours) {
  T2DElemList list;
  list.AddLine({20, 0}, {21, 0}); // open polyline, from its start
  list.AddLine({0, 0}, {10, 0});
  list.AddLine({21, 0}, {22, 1});
  list.AddLine({10, 10}, {10, 0}); // the square, in pieces
  list.AddLine({0, 10}, {10, 10});
  list.AddLine({0, 0}, {0, 10});
  ASSERT_TRUE(list.OrderContours(false));
  ASSERT_EQ(list.Count(), 6);
  ExpectPoint(list.Objects(1)->AsLine().Pos2, 22, 1);
  T2DElemList square;
  // The elements still belong to list; a view that owned them would free them a second time.
  square.SetOwnsObjects(false);
  for (int i = 2; i < 6; ++i)
    square.Add(list.Objects(i));
  ExpectChain(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

  // With Closet the open polyline's failing call ends the loop; it comes last.

  T2DElemList squareFirst;
  squareFirst.AddRectangle(10, 10);
  squareFirst.AddLine({20, 0}, {21, 0});
  squareFirst.AddLine({21, 0}, {22, 1});
  // The polyline stays open, yet the result is true, because its last call still gathered all the
  // elements that remained.
  ASSERT_TRUE(squareFirst.OrderContours(true));
  ASSERT_EQ(squareFirst.Count(), 6);
  // The square ends at x = 10 and the polyline starts at 20, so 11 tells them apart.
  for (int i = 0; i < 4; ++i)
    EXPECT_LT(squareFirst.Objects(i)->AsLine().Pos1.x, 11);
  ExpectPoint(squareFirst.Objects(4)->AsLine().Pos1, 20, 0);
  ExpectPoint(squareFirst.Objects(5)->AsLine().Pos2, 22, 1);
  EXPECT_EQ(squareFirst.First()->Owner(), &squareFirst);

  // An element never reached stays in front of the found contours.
  T2DElemList withLeftover;
  withLeftover.AddLine({0, 0}, {1, 0});
  withLeftover.AddLine({5, 5}, {6, 6});
  // The first line forms an open chain, which ends the loop before the second line is reached, so
  // the result is false.
  EXPECT_FALSE(withLeftover.OrderContours(true));
  ASSERT_EQ(withLeftover.Count(), 2);
  ExpectPoint(withLeftover.First()->AsLine().Pos1, 5, 5);
  ExpectPoint(withLeftover.Last()->AsLine().Pos1, 0, 0);
}

TEST_F(ElemListTest, OrderContoursOfSeveralClosedContours) {
  T2DElemList list;
  list.AddLine({0, 0}, {10, 0});
  list.AddCircle(50, 50, 5);
  list.AddLine({10, 10}, {0, 10});
  list.AddLine({10, 0}, {10, 10});
  list.AddLine({0, 10}, {0, 0});
  list.AddLine({100, 0}, {110, 0}); // a triangle
  list.AddLine({105, 10}, {100, 0});
  list.AddLine({110, 0}, {105, 10});
  // Every chain closes; the loop ends on the emptied list.
  EXPECT_TRUE(list.OrderContours(true));
  ASSERT_EQ(list.Count(), 8);
  ExpectPoint(list.Objects(3)->AsLine().Pos2, 0, 0);
  EXPECT_TRUE(list.Objects(4)->IsCircle());
  ExpectPoint(list.Objects(7)->AsLine().Pos2, 100, 0);
}

TEST(T2DPointList, FindClosestPoint) {
  T2DPointList points;
  points.Add(0, 0);
  points.Add(T2DPoint{3, 0});
  points.Add(-3, 0);
  T2DPointList more;
  more.AddList(points);
  EXPECT_EQ(more.Count(), 3);
  T2DPoint found{99, 99};
  // No distance is strictly below a bound of 0, so even an exact hit would fail, and found keeps
  // its old value.
  EXPECT_FALSE(points.FindClosestPoint({1, 0}, 0, found));
  ExpectPoint(found, 99, 99);
  ASSERT_TRUE(points.FindClosestPoint({0, 5}, 100, found));
  ExpectPoint(found, 0, 0);
  ASSERT_TRUE(points.FindClosestPoint({-2, 0}, 100, found)); // the bound drops to each point taken
  ExpectPoint(found, -3, 0);
  EXPECT_FALSE(points.FindClosestPoint({-2, 0}, 1, found));    // strictly closer only
  ASSERT_TRUE(points.FindClosestPoint({1.5, 10}, 100, found)); // (0,0) and (3,0) tie: the first wins
  ExpectPoint(found, 0, 0);
}
