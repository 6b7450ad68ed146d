/*
 * Checks the basic parts that drawings are built from: bounding rectangles, drawers with their
 * buffers, hole classification and texts, transformations, contour helpers, panel orientation and
 * groove kinds. The tests based on Drawings2D draw into 2D buffers and depend on shared Gpr()
 * values such as the scale, which they assign before measuring or drawing. Hole tests build loose
 * holes with Hole and hand them to a list or a sorter. Panel tests make panels from three axis
 * vectors in the model of a designer. Many expected values sit just inside or just outside a
 * tolerance, so changing a limit shows up here.
 */
#include "drawings/core/Drawings.Classes.h"

#include <gtest/gtest.h>

#include <numbers>

#include "../../doc2d/Doc2DTestSupport.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "drawings/core/Drawings.Classes.Cuts.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;

using Drawings2D = test::TDoc2DTest;

TBoundRect2P Rect(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y2}};
}

void ExpectRect(const TBoundRect2P& r, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(r.BottomLeft.xp, x1, 1e-9);
  EXPECT_NEAR(r.BottomLeft.yp, y1, 1e-9);
  EXPECT_NEAR(r.TopRight.xp, x2, 1e-9);
  EXPECT_NEAR(r.TopRight.yp, y2, 1e-9);
}

TEST_F(Drawings2D, RectanglesOverlapByMoreThanTheToleranceAndUniteWithTheOrigin) {
  const TBoundRect2P r = Rect(0, 0, 10, 10);
  // The overlap is 10 - 9.9985 = 0.0015 and counts; the next one of 0.0005 is below the tolerance
  // and does not.
  EXPECT_TRUE(r.Intersect(Rect(9.9985, 2, 20, 3)));
  EXPECT_FALSE(r.Intersect(Rect(9.9995, 2, 20, 3)));
  EXPECT_FALSE(r.Intersect(Rect(10, 0, 20, 10))); // touching along an edge
  // Corners given in reverse order are accepted: sizes stay positive and the overlap test still
  // works.
  const TBoundRect2P reversed = Rect(10, 10, 0, 0);
  EXPECT_EQ(reversed.Width(), 10);
  EXPECT_EQ(reversed.Height(), 10);
  EXPECT_TRUE(reversed.Intersect(Rect(5, 5, 6, 6)));
  // A point on the edge is not inside.
  EXPECT_FALSE(r.IngoingPoint({0, 5}));
  EXPECT_TRUE(r.IngoingPoint({5, 5}));
  TBoundRect2P cleared = Rect(1, 1, 2, 2);
  cleared.Clear();
  // A cleared rectangle is a zero one at the origin, not a neutral element. Uniting it with (5,
  // 5)-(8, 9) pulls the lower corner to (0, 0), so a union begun from a cleared value takes in the
  // origin.
  ExpectRect(Rect(5, 5, 8, 9) + cleared, 0, 0, 8, 9);
  ExpectRect(Rect(2, 4, 6, 8) / 2, 1, 2, 3, 4);
  ExpectRect(Rect(2, 4, 6, 8) * 0.5, 1, 2, 3, 4);
  EXPECT_TRUE(Rect(1, 2, 3, 4).Equals(Rect(1, 2, 3, 4)));
  // A difference of 1e-7 is enough to make rectangles unequal, unlike the overlap test with its
  // tolerance.
  EXPECT_FALSE(Rect(1, 2, 3, 4).Equals(Rect(1, 2, 3, 4.0000001)));
  const TBoundRect4P four{{0, 1}, {10, 2}, {5, 8}, {4, -2}};
  EXPECT_EQ(four.Width(), 10);
  EXPECT_EQ(four.Height(), 10);
  // Each side comes from its own extreme point: x from left and right, y from bottom and top,
  // which gives (0, -2)-(10, 8).
  ExpectRect(four.Rect2P(), 0, -2, 10, 8);
  // Chains at the left measure along y and those at the bottom along x; a side of sNil has no
  // axis.
  EXPECT_EQ(SizedGroupToSortAxis(sLeft), sAxisY);
  EXPECT_EQ(SizedGroupToSortAxis(sBottom), sAxisX);
  EXPECT_EQ(SizedGroupToSortAxis(sNil), sNone);
  EXPECT_EQ(CrossSortAxis(sAxisX), sAxisY);
  EXPECT_EQ(CrossSortAxis(sNone), sNone);

  Gpr().ParRazRis.VysTxt = 2.5;
  EXPECT_EQ(GetTextGap(), 5);
  EXPECT_EQ(GetDoubleTextGap(), 10);
}

TEST_F(Drawings2D, ARectangleIsDrawnAsABlockOfFourLinesAndTheCurrentListStays) {
  TOblBufer layer(1);
  // Drawing opens a block of its own, so the current list is remembered here to check that it has
  // been put back afterwards.
  TOblBufer* before = Gpr().TekStructur;
  Rect(0, 0, 30, 20).Draw(&layer, 0x123456);
  EXPECT_EQ(Gpr().TekStructur, before);
  ASSERT_EQ(layer.Count(), 1);
  auto* block = dynamic_cast<TBlock*>(layer.Items(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "Rect");
  // Two lines leave the corner (0, 0) and two leave the opposite corner (30, 20). The comparison
  // goes by index, so order and direction both matter.
  const LIN expected[] = {{0, 0, 30, 0}, {0, 0, 0, 20}, {30, 20, 0, 20}, {30, 20, 30, 0}};
  TOblBufer& inner = *block->Structur;
  ASSERT_EQ(inner.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    auto* line = dynamic_cast<TLin*>(inner.Items(i));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(test::SameLine(line->Tli, expected[i])) << i;
    EXPECT_EQ(line->tipl, 1);
    EXPECT_EQ(line->tolst, -1); // a width is kept only by the custom-width type
    EXPECT_EQ(line->ColorEl, (TPColor{0x123456, false}));
  }
}

TEST_F(Drawings2D, ItemDrawersMeasureWhatTheyDrewAndLendTheirDrawing) {
  auto drawer = std::make_unique<TCustomItemDrawer>();
  EXPECT_FALSE(drawer->Visible());
  EXPECT_TRUE(drawer->ObjectsRects().empty());
  NewLin(drawer->DrBufer(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 40, 20});
  // With the scale at 0.5 the bounds still come back as 40 by 20, so measuring does not apply the
  // scale.
  Gpr().TekMstb = 0.5;
  ExpectRect(drawer->Gabarits(), 0, 0, 40, 20);
  const TBoundRect4P four = drawer->Gabarits4P();
  EXPECT_EQ(four.Left.xp, 0);
  EXPECT_EQ(four.Right.xp, 40);
  EXPECT_EQ(four.Top.yp, 20);

  TOblBufer borrowed(1);
  NewOkr(&borrowed, TPColor{}, 1, 0, OKR{100, 0, 5});
  // From here the drawer measures the borrowed buffer: a circle at (100, 0) with radius 5 spans 95
  // to 105. Its own line is kept and returns with RevertBufer.
  drawer->SetDrBufer(&borrowed);
  ExpectRect(drawer->Gabarits(), 95, -5, 105, 5);
  drawer->RevertBufer();
  ExpectRect(drawer->Gabarits(), 0, 0, 40, 20);
  drawer->RevertBufer(); // without a switch: nothing
  EXPECT_EQ(drawer->DrBufer()->Count(), 1);

  TOblBufer target(1);
  // Each call adds another copy to the target, while the drawer's own buffer keeps its single
  // element.
  drawer->DrawTo(&target);
  drawer->DrawTo(&target);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(drawer->DrBufer()->Count(), 1);

  drawer->SetDrBufer(&borrowed);
  drawer.reset(); // frees its own buffer; the borrowed one lives on
  ASSERT_EQ(borrowed.Count(), 1);
  Pnt a, b;
  borrowed.Items(0)->Gabarit(a, b);
  EXPECT_EQ(a.xp, 95);

  // One box per element, structures entered.
  Gpr().TekMstb = 1;
  TCustomItemDrawer rects;
  NewOkr(rects.DrBufer(), TPColor{}, 1, 0, OKR{0, 0, 5});
  // The block adds no box of its own. Its two lines give one each, so with the circle there are
  // three, in drawing order.
  TBlock* block = NewBlock(rects.DrBufer(), "B", false);
  NewLin(block->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 0});
  NewLin(block->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{10, 0, 10, 4});
  rects.CalcObjectsRects();
  ASSERT_EQ(rects.ObjectsRects().size(), 3u);
  ExpectRect(rects.ObjectsRects()[0], -5, -5, 5, 5);
  ExpectRect(rects.ObjectsRects()[1], 0, 0, 10, 0);
  ExpectRect(rects.ObjectsRects()[2], 10, 0, 10, 4);
}

TEST_F(Drawings2D, DrawerListsUniteTheirBoundsAndComposedDrawersCopyTheirParts) {
  TDrawerList empty;
  // An empty list gives a zero rectangle instead of failing.
  ExpectRect(empty.Gabarits(), 0, 0, 0, 0);
  TCustomItemsDrawer whole(true);
  auto* a = whole.List().Add(new TCustomItemDrawer);
  auto* b = whole.List().Add(new TCustomItemDrawer);
  NewLin(a->DrBufer(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 10, 10});
  NewLin(b->DrBufer(), TPColor{}, 1, 0, 0, 0, LIN{5, -5, 20, 3});
  // The union takes the lowest y, -5, and the largest x, 20, from the second part and the highest
  // y, 10, from the first.
  ExpectRect(whole.List().Gabarits(), 0, -5, 20, 10);
  whole.Draw();
  whole.Draw(); // cleared first
  EXPECT_EQ(whole.DrBufer()->Count(), 2);
  ExpectRect(whole.Gabarits(), 0, -5, 20, 10);
}

// ---------------------------------------------------------------------------
// Holes

std::unique_ptr<TDrilledHole> Hole(TVector3d dir, THoleDrillMode mode, double diameter = 5, double depth = 12) {
  // The hole has no owner and no fastener, and its position is left for the caller to set. Whoever
  // receives the pointer owns it.
  auto h = std::make_unique<TDrilledHole>(nullptr, nullptr);
  h->SetDirection(dir);
  h->SetDrillMode(mode);
  h->SetDiameter(diameter);
  h->SetDepth(depth);
  return h;
}

TEST(HoleKinds, FacesNamesAndEdgeAxes) {
  // The first flag goes by direction: it is true for the holes drilled along -z, blind and
  // automatic ones included, whatever the name IsSkvoznFrontHole suggests. The edge axis ignores
  // the sign, so (0, -1, 0) gives sAxisY. Automatic mode yields an empty name.
  struct TCase {
    TVector3d Dir;
    THoleDrillMode Mode;
    bool FrontFace, Through, Back, Edge;
    const char* Name;
    TSortAxis Axis;
  } cases[] = {
      {{0, 0, -1}, hdmThrough, true, true, false, false, "скв.", sNone},
      {{0, 0, 1}, hdmBlind, false, false, true, false, "обр.", sNone},
      {{1, 0, 0}, hdmBlind, false, false, false, true, "торц.", sAxisX},
      {{0, -1, 0}, hdmBlind, false, false, false, true, "торц.", sAxisY},
      {{0, 0, -1}, hdmAutomatic, true, false, false, false, "", sNone},
      {{0, 0, -1}, hdmBlind, true, false, false, false, "лиц.", sNone},
  };
  for (const TCase& c : cases) {
    auto h = Hole(c.Dir, c.Mode);
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(THoleType::IsSkvoznFrontHole(*h), c.FrontFace);
    EXPECT_EQ(THoleType::IsSkvoznHole(*h), c.Through);
    EXPECT_EQ(THoleType::IsBackHole(*h), c.Back);
    EXPECT_EQ(THoleType::IsTorecHole(*h), c.Edge);
    EXPECT_EQ(THoleType::GetHoleStringName(*h), c.Name);
    EXPECT_EQ(TDrawingCalc::TorecHoleAxis(*h), c.Axis);
  }
  TDrillHoleList holes(true);
  holes.Add(Hole({0, 0, -1}, hdmBlind));
  EXPECT_TRUE(TDrawingCalc::GetHolesEqualsType(holes));
  EXPECT_FALSE(TDrawingCalc::BlindHolesOnBothSides(holes));
  holes.Add(Hole({0, 0, 1}, hdmBlind));
  EXPECT_FALSE(TDrawingCalc::GetHolesEqualsType(holes));
  EXPECT_TRUE(TDrawingCalc::BlindHolesOnBothSides(holes));
  // The list is created with false because it refers to holes that belong to the first list:
  // back[0] is the very object in holes[1], which must not be freed twice.
  TDrillHoleList back(false);
  THoleType::GetHolesType(holes, back, THoleType::IsBackHole);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back[0], holes[1]);
  // Drilling direction is compared with a tolerance, so 0.0005 passes; a diameter differing by
  // 0.01 does not.
  EXPECT_TRUE(THoleType::CompareHolesWithoutPos(*holes[0], *Hole({0, 0, -1.0005}, hdmBlind)));
  EXPECT_FALSE(THoleType::CompareHolesWithoutPos(*holes[0], *Hole({0, 0, -1}, hdmBlind, 5.01)));
}

TEST(HoleKinds, SortingIsStableAndByTheExactCoordinate) {
  // Values within 1e-10 of each other form no strict weak order under the
  // tolerant comparison; the sort stays well defined.
  std::vector<std::unique_ptr<TDrilledHole>> owned;
  // The owners keep the creation order while a separate list of raw pointers is sorted, so the
  // expected order can be written with the original indices.
  std::vector<TDrilledHole*> holes;
  const double xs[] = {1.2e-10, 5, 0, 0.6e-10, 5, -1};
  for (double x : xs) {
    owned.push_back(Hole({0, 0, -1}, hdmBlind));
    owned.back()->SetPosition({x, 0, 0});
    holes.push_back(owned.back().get());
  }
  TSorterHoles sorter(sAxisX);
  EXPECT_EQ(sorter.Compare(*holes[2], *holes[3]), 0);
  EXPECT_EQ(sorter.Compare(*holes[5], *holes[2]), -1);
  sorter.Sort(holes);
  // The three values near zero stand in exact order, and the two holes at 5 keep their original
  // sequence, index 1 before 4, which shows that the sort is stable.
  const std::vector<TDrilledHole*> expected{owned[5].get(), owned[2].get(), owned[3].get(),
                                            owned[0].get(), owned[1].get(), owned[4].get()};
  EXPECT_EQ(holes, expected);
}

TEST(DrawingCalc, LettersAnglesAndPositions) {
  // The letters run in cycles of 26, and the number of completed cycles follows the letter. 27
  // starts the second cycle as А1, 78 = 3 * 26 ends the third as Я2, and 79 begins the fourth as
  // А3. 40 is 26 + 14, the fourteenth letter with a 1.
  const std::pair<int32_t, const char*> letters[] = {{1, "А"},   {9, "К"},   {13, "П"},  {22, "Ш"}, {26, "Я"},
                                                     {27, "А1"}, {40, "Р1"}, {78, "Я2"}, {79, "А3"}};
  for (const auto& [n, text] : letters)
    EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(n), text) << n;
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(24, false), "э");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(2, false), "б");
  // Numbering starts at 1, so zero and negative numbers raise a range error instead of wrapping
  // round.
  EXPECT_THROW(TDrawingCalc::GetSymbolAlfavit(0), ERangeError);
  EXPECT_THROW(TDrawingCalc::GetSymbolAlfavit(-3), ERangeError);

  // Angles are brought into the range from 0 up to, but not including, a full turn: -11π/2 + 6π
  // gives π/2. A value 0.0005 short of a full turn becomes 0, while one 0.0004 past it keeps its
  // 0.0004, so the rounding acts just below the full turn.
  const std::pair<double, double> angles[] = {
      {7 * Pi / 2, 3 * Pi / 2},
      {-3 * Pi / 2, Pi / 2},
      {4 * Pi, 0},
      {2 * Pi + 0.0004, 0.0004},
      {-5 * Pi / 2, 3 * Pi / 2},
      {-Pi / 2, 3 * Pi / 2},
      {5 * Pi, Pi},
      {2 * Pi - 0.0005, 0},
      {-2 * Pi, 0},
      {-11 * Pi / 2, Pi / 2},
  };
  for (const auto& [in, out] : angles)
    EXPECT_NEAR(TDrawingCalc::AngleNormalize(in), out, 1e-9) << in;

  // Whole numbers are padded to three digits, with the sign not counted: -5 becomes -005, while a
  // plus sign is dropped. Text with a letter, a point or a leading space is returned unchanged, as
  // are the empty string and numbers that are already longer.
  const std::pair<const char*, const char*> positions[] = {
      {"42", "042"},  {"1234", "1234"}, {"12.5", "12.5"}, {"7", "007"},  {"12a", "12a"},
      {"-5", "-005"}, {"", ""},         {" 3", " 3"},     {"+3", "003"}, {"Б-2", "Б-2"},
  };
  for (const auto& [text, shown] : positions)
    EXPECT_EQ(TDrawingCalc::FormatArtPos(text), shown) << text;
}

TEST_F(Drawings2D, HoleTextsAndNameTemplates) {
  Gpr().TekParRaz.TochnLin = 1;
  TDrillHoleList none(true);
  auto back = Hole({0, 0, 1}, hdmBlind, 5, 12);
  // A count of 1 is not written, while 2 gives the prefix "2отв". The depth appears for the blind
  // hole but not for the through one.
  EXPECT_EQ(TDrawingCalc::GetHolesText(*back, 1, false, true), "\\295x12 обр");
  auto through = Hole({0, 0, -1}, hdmThrough, 8, 16);
  EXPECT_EQ(TDrawingCalc::GetHolesText(*through, 2, false, false), "2отв \\298");
  auto shaped = Hole({0, 0, -1}, hdmBlind, 5, 12);
  T2DElemList contour;
  contour.AddRectangle(0, 0, 10, 4);
  // A hole with a contour is described by its depth alone: the diameter of 5 does not appear in
  // the text.
  shaped->SetContour(&contour);
  EXPECT_EQ(TDrawingCalc::GetHolesText(*shaped, 1, false, true), "отв гл.x12 лиц");
  auto front = Hole({0, 0, -1}, hdmBlind, 5, 10);
  EXPECT_EQ(TDrawingCalc::GetHolesText(*front, 4, false, true), "4отв \\295x10 лиц");

  // The colon in the panel name becomes an underscore, as does the slash in the order name below,
  // since neither character can stand in a file name on Windows. Lower-case and upper-case
  // placeholders mean the same.
  EXPECT_EQ(TDrawingCalc::FormatName("%i-%N %p", "", "Шкаф", "", "003", "Полка: верх"), "Шкаф-Полка_ верх 003");
  // This value is shared by the process and feeds the placeholders that the call does not pass. It
  // is emptied again at the end so that later tests do not pick up this order.
  DrawingRunArticle() = {"Заказ 5/2", "Шкаф", "Ш-1"};
  EXPECT_EQ(TDrawingCalc::FormatNameByFormat("%Z.%A.%P", "012", "Дверь"), "Заказ 5_2.Ш-1.012");
  EXPECT_EQ(TDrawingCalc::FormatNameByFormat("%z %i %n", "1", "Дверь"), "Заказ 5_2 Шкаф Дверь");
  DrawingRunArticle() = {};
}

TEST(DrawingCalc, MirrorMatricesAndTransformedHoles) {
  const T2DPoint p{2, 1};
  // Mirroring and turning do not commute. For the same axis and quarter turn the two matrices send
  // (2, 1) to (1, 2) and to (-1, -2), so one cannot stand in for the other.
  const T2DPoint norm = Transform2DPoint(p, TDrawingCalc::GetMirror2DMatrixNorm(sAxisX, Pi / 2));
  EXPECT_NEAR(norm.x, 1, 1e-12);
  EXPECT_NEAR(norm.y, 2, 1e-12);
  const T2DPoint obr = Transform2DPoint(p, TDrawingCalc::GetMirror2DMatrixObr(sAxisX, Pi / 2));
  EXPECT_NEAR(obr.x, -1, 1e-12);
  EXPECT_NEAR(obr.y, -2, 1e-12);
  // An angle 0.0005 short of a full turn is treated as no turn at all. Otherwise x would be off by
  // about 0.0005, far more than the 1e-12 allowed here.
  const T2DPoint same = Transform2DPoint(p, TDrawingCalc::GetMirror2DMatrixNorm(sNone, 2 * Pi - 0.0005));
  EXPECT_NEAR(same.x, 2, 1e-12);

  TDrillHoleList holes(true);
  TDrilledHole* h = holes.Add(Hole({0, 0, -1}, hdmBlind));
  h->SetPosition({10, 0, 8});
  // The panel is turned over: x and z both change sign and the drilling direction follows, so a
  // hole drilled along -z now runs along +z.
  TDrawingCalc::TransformHoles(TDrawingCalc::GetMirror3DMatrix(sAxisX, 0), holes);
  EXPECT_NEAR(h->Position().x, -10, 1e-9);
  EXPECT_NEAR(h->Position().z, -8, 1e-9);
  EXPECT_NEAR(h->Direction().z, 1, 1e-9);
  EXPECT_TRUE(TDrawingCalc::NeedExchangeGabs(ftoVertical, 10, 5));
  EXPECT_TRUE(TDrawingCalc::NeedExchangeGabs(ftoNone, 5, 10));
  EXPECT_FALSE(TDrawingCalc::NeedExchangeGabs(ftoHorizontal, 5, 10));
}

TEST(DrawingCalc, ContoursOffsetTheirLongestElementAndLoseTheInvalidOnes) {
  T2DElemList contour;
  contour.AddLine(0, 0, 10, 0);
  contour.AddLine(10, 0, 10, 30);
  // This element has no length. The cleanup below removes it and leaves three of the four.
  contour.AddLine(10, 30, 10, 30);
  contour.AddLine(10, 30, 0, 0);
  // The closing line from (10, 30) to (0, 0) is about 31.6 long and beats the side of 30. An empty
  // contour has no longest element and gives null.
  EXPECT_EQ(TDrawingCalc::GetMaxLengthElem(contour), contour.Objects(3));
  EXPECT_EQ(TDrawingCalc::GetMaxLengthElem(T2DElemList{}), nullptr);
  TDrawingCalc::DeleteInvalidsElemsInContour(contour);
  EXPECT_EQ(contour.Count(), 3);

  T2DElemList square;
  square.AddRectangle(0, 0, 10, 10);
  TDrawingCalc::EkvidistContour(square, 1);
  T2DPoint mn, mx;
  square.Gabarits(mn, mx);
  // Either offset direction is accepted: the square of 10 becomes 12 when its corner moved below
  // zero, otherwise 8. The check with -1 then demands the opposite side, since 12 - 8 = 4.
  EXPECT_NEAR(mx.x - mn.x, 1e1 + (mn.x < 0 ? 2 : -2), 1e-6);
  T2DElemList other;
  other.AddRectangle(0, 0, 10, 10);
  TDrawingCalc::EkvidistContour(other, -1);
  T2DPoint mn2, mx2;
  other.Gabarits(mn2, mx2);
  EXPECT_NEAR(std::fabs((mx2.x - mn2.x) - (mx.x - mn.x)), 4, 1e-6); // the other side
}

// ---------------------------------------------------------------------------
// Panels

class PanelsInDrawings : public ::testing::Test {
protected:
  TFurnPanel* PanelWithAxes(TVector3d x, TVector3d y, TVector3d z) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(600, 400);
    p->SetThickness(16);
    TMatrix4 m = IdentityMatrix;
    const TVector3d axes[] = {x, y, z};
    // Each local axis fills one row of the matrix, given in global coordinates. The vectors are
    // taken as they are, without being normalised.
    for (int r = 0; r < 3; ++r) {
      m.M[r][0] = axes[r].x;
      m.M[r][1] = axes[r].y;
      m.M[r][2] = axes[r].z;
    }
    p->SetLocalMatrix(m);
    return p;
  }
  TDesigner3D ds;
};

TEST_F(PanelsInDrawings, NormalKindsBaseCornersAndOrientation) {
  // The kind follows the third axis, the panel's normal. With x at 0.8 against y at 0.6 the result
  // is 1, with equal x and y it is 0, and along z it is 2.
  EXPECT_EQ(PanelNormalKind(PanelWithAxes({-0.6, 0.8, 0}, {0, 0, 1}, {0.8, 0.6, 0})), 1);
  EXPECT_EQ(PanelNormalKind(PanelWithAxes({0.7071, -0.7071, 0}, {0, 0, -1}, {0.7071, 0.7071, 0})), 0);
  EXPECT_EQ(PanelNormalKind(PanelWithAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1})), 2);
  EXPECT_EQ(SizedBaseFor(btBackBottomRight, 1), (TSizedBase{sLeft, sBottom}));
  EXPECT_EQ(SizedBaseFor(btBackBottomRight, 2), (TSizedBase{sRight, sBottom}));
  EXPECT_EQ(SizedBaseFor(btFrontTopLeft, 0), (TSizedBase{sLeft, sBottom}));
  // The component with the largest size wins and keeps its sign, so -0.9 along y gives (0, -1, 0).
  EXPECT_EQ(NearestAxis({0.2, -0.9, 0.1}), (TVector3d{0, -1, 0}));

  // A side panel: local axes global +Y, +Z, +X.
  TFurnPanel* side = PanelWithAxes({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  std::vector<std::pair<TSortAxis, double>> calls;
  // The callback receives the turn first and the mirroring second, each as a separate call. Their
  // order matters to the result. The return value tells whether any call was made: the flat panel
  // below gives false and no calls.
  EXPECT_TRUE(PanelDrawingOrientation(side, [&](TSortAxis a, double angle) { calls.emplace_back(a, angle); }));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, sNone);
  EXPECT_NEAR(calls[0].second, 3 * Pi / 2, 1e-9);
  EXPECT_EQ(calls[1].first, sAxisY);
  EXPECT_EQ(calls[1].second, 0);
  // A panel lying flat as it was made: no turn, no mirror.
  calls.clear();
  EXPECT_FALSE(PanelDrawingOrientation(PanelWithAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
                                       [&](TSortAxis a, double angle) { calls.emplace_back(a, angle); }));
  EXPECT_TRUE(calls.empty());
}

// Groove sections across a panel from z -8 to 8.
TEST(GrooveKinds, TheFacesASectionReachesAndItsWidths) {
  // The groove keeps plain pointers to the section, which has to live until GetCutType returns. A
  // temporary from box does, because it is destroyed at the end of the full expression.
  auto kind = [](const T2DElemList& section) {
    TDrCutType cut;
    cut.PanelLowZ = -8;
    cut.PanelHighZ = 8;
    cut.DrawingSection = &section;
    cut.Section = &section;
    return cut.GetCutType();
  };
  auto box = [](double y1, double y2) {
    auto l = std::make_unique<T2DElemList>();
    l->AddRectangle(0, y1, 10, y2);
    return l;
  };
  // The first box reaches the low face at -8 and belongs to the back, the second reaches the high
  // face at 8 and belongs to the front. The third touches neither and counts as an edge groove.
  EXPECT_EQ(kind(*box(-8, -3)), TDrCutType::tcBack);
  EXPECT_EQ(kind(*box(-2, 8)), TDrCutType::tcFront);
  EXPECT_EQ(kind(*box(-3, 3)), TDrCutType::tcTorec);
  // Through the thickness: wider at the bottom is the back's.
  T2DElemList trapezoid;
  // The bottom lies at -7.9995, within the tolerance of -8, so the section counts as reaching both
  // faces. Its width of 10 at the bottom against 6 at the top decides for the back.
  trapezoid.AddLine(0, -7.9995, 10, -7.9995);
  trapezoid.AddLine(10, -7.9995, 8, 8);
  trapezoid.AddLine(8, 8, 2, 8);
  trapezoid.AddLine(2, 8, 0, -7.9995);
  EXPECT_EQ(kind(trapezoid), TDrCutType::tcBack);
  T2DElemList upsideDown;
  upsideDown.AddLine(2, -7.9995, 8, -7.9995);
  upsideDown.AddLine(8, -7.9995, 10, 8);
  upsideDown.AddLine(10, 8, 0, 8);
  upsideDown.AddLine(0, 8, 2, -7.9995);
  EXPECT_EQ(kind(upsideDown), TDrCutType::tcFront);

  // More back grooves mirror the first view; equal counts fall back on
  // the blind holes.
  auto front = box(-2, 8), back = box(-8, -3);
  TDrCutType f{-8, 8, front.get(), front.get()}, b{-8, 8, back.get(), back.get()};
  TDrillHoleList holes(true);
  // One back groove against no front groove asks for mirroring. One of each is a tie, and without
  // holes the view stays as it is.
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxCuts, holes, {&b}));
  EXPECT_FALSE(TDrawingCalc::NeedMirrorPanel(fvmMaxCuts, holes, {&f, &b}));
  // A blind hole drilled from the back now breaks the tie, so the same two grooves lead to
  // mirroring.
  holes.Add(Hole({0, 0, 1}, hdmBlind));
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxCuts, holes, {&f, &b}));
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxBackHoles, holes, {}));
  EXPECT_FALSE(TDrawingCalc::NeedMirrorPanel(fvmNone, holes, {}));
  holes.Add(Hole({0, 0, 1}, hdmThrough));
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxSkvoznHoles, holes, {}));
}

} // namespace
} // namespace orv
