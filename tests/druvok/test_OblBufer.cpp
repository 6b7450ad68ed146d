/*
 * Adds primitives to a TOblBufer under a chosen drawing scale and reads the stored elements back
 * to check coordinates, marks, limits, extents and copying. Much of the state is global: the
 * scale, the text measuring hook, the pixel density and the colour table sit in Drv(), so they
 * must be set before the Add call that uses them. Elements come back as base pointers and are cast
 * to their concrete type, which makes the order of insertion part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DrvTestSupport.h"
#include "druvok/OblBufer.h"

using namespace orv::druvok;
using namespace orv::druvok::test;

namespace {
constexpr double Pi = std::numbers::pi;

// The element at i must exist and be a TLin, because the cast result is dereferenced directly.
// Callers assert Count() first.
const TLin& LineAt(const TOblBufer& b, int i) {
  return *dynamic_cast<const TLin*>(b.Item(i));
}
double Length(const LIN& l) {
  return std::hypot(l.xl2 - l.xl1, l.yl2 - l.yl1);
}
} // namespace

using OblBufer = DrvTest;

TEST_F(OblBufer, LinesAreScaledAndTheirMarksKeepPaperSizes) {
  TOblBufer b;
  Drv().TekMstb = 2;
  // End mark 3 is not stored on the line. It becomes two extra TLin elements, so one call gives
  // three elements and the line's own tipns and tipks read 0.
  ASSERT_TRUE(b.AddLine(TPColor{7, 0}, 1, 0, 3, -1, LIN{1, 1, 4, 1}));
  ASSERT_EQ(b.Count(), 3);
  const TLin& line = LineAt(b, 0);
  EXPECT_EQ(line.Lin.xl1, 2);
  EXPECT_EQ(line.Lin.yl1, 2);
  EXPECT_EQ(line.Lin.xl2, 8);
  EXPECT_EQ(line.Lin.yl2, 2);
  EXPECT_EQ(line.tipns, 0);
  EXPECT_EQ(line.tipks, 0);
  for (int i = 1; i <= 2; ++i) {
    const TLin& s = LineAt(b, i);
    EXPECT_EQ(s.tipl, 2);
    EXPECT_EQ(s.ColorEl.Color, 7u);
    // Both strokes start at the scaled end (4 * 2, 1 * 2), while their length of 2.5 is not
    // multiplied by the scale.
    EXPECT_DOUBLE_EQ(s.Lin.xl1, 8);
    EXPECT_DOUBLE_EQ(s.Lin.yl1, 2);
    EXPECT_NEAR(Length(s.Lin), 2.5, 1e-12);
  }
  EXPECT_EQ(Drv().TekMstb, 2); // restored

  // An arrow at the start at scale 0.5: halved line, strokes of 5 mm.
  TOblBufer h;
  Drv().TekMstb = 0.5;
  ASSERT_TRUE(h.AddLine(TPColor{}, 1, 1, 0, -1, LIN{0, 0, 10, 0}));
  ASSERT_EQ(h.Count(), 3);
  EXPECT_EQ(LineAt(h, 0).Lin.xl2, 5);
  EXPECT_NEAR(Length(LineAt(h, 1).Lin), 5, 1e-12);
  // Each stroke leaves the start at 0.2094 rad from the line, so its far end lies at x = 5 *
  // cos(0.2094), about 4.89.
  EXPECT_NEAR(LineAt(h, 1).Lin.xl2, 5 * std::cos(0.2094), 1e-12);
}

TEST_F(OblBufer, DegenerateAndFarGeometryAddsNothing) {
  TOblBufer b;
  EXPECT_FALSE(b.AddLine(TPColor{}, 1, 0, 0, -1, LIN{0, 0, 2e11, 0}));
  EXPECT_TRUE(b.AddLine(TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1e11, 0})); // the limit itself is taken
  // A length of 0.0005 is too short to store. The call returns false and leaves the list as it
  // was, as it does for NAN.
  EXPECT_FALSE(b.AddLine(TPColor{}, 1, 0, 0, -1, LIN{1, 1, 1.0005, 1}));
  EXPECT_FALSE(b.AddLine(TPColor{}, 1, 0, 0, -1, LIN{NAN, 1, 2, 1}));
  EXPECT_EQ(b.Count(), 1);
  b.AllClear();

  Drv().TekMstb = 0.5;
  b.AddCircle(TPColor{}, 2, OKR{4, 4, 2}, -1);
  ASSERT_EQ(b.Count(), 1);
  EXPECT_EQ(dynamic_cast<TOkr*>(b.Item(0))->Okr.RO, 1);
  EXPECT_EQ(dynamic_cast<TOkr*>(b.Item(0))->Okr.XOC, 2);
  b.AddCircle(TPColor{}, 2, OKR{4, 4, 0}, -1);
  // At scale 0.5 this centre would land exactly on 1e11, yet the circle is still refused.
  b.AddCircle(TPColor{}, 2, OKR{4, 2e11, 1}, -1);
  EXPECT_EQ(b.Count(), 1);
  b.AddArc(TPColor{}, 1, 0, 0, -1, DUGA{1, 5, 5, 6, 6, 5, 5}); // start on the centre
  EXPECT_EQ(b.Count(), 1);
}

TEST_F(OblBufer, ExtentsLeaveOutHiddenTypesAndPoints) {
  TOblBufer b;
  Pnt mn, mx;
  // An empty list yields inverted bounds, minimum 1e11 and maximum -1e11, so the first real point
  // replaces both.
  b.Gabarit(mn, mx);
  EXPECT_EQ(mn.xp, 1e11);
  EXPECT_EQ(mn.yp, 1e11);
  EXPECT_EQ(mx.xp, -1e11);
  EXPECT_EQ(mx.yp, -1e11);
  b.AddLine(TPColor{}, LineTypeNone, 0, 0, -1, LIN{0, 0, 100, 100});
  b.AddCircle(TPColor{}, 2, OKR{5, 5, 1}, -1);
  b.AddPoint(1);
  b.Gabarit(mn, mx);
  EXPECT_EQ(mn.xp, 4);
  EXPECT_EQ(mn.yp, 4);
  EXPECT_EQ(mx.xp, 6);
  EXPECT_EQ(mx.yp, 6);
  // The placement holds angle, x shift, y shift and scale. The lower x becomes 4 * 2 + 10 = 18 and
  // the upper y becomes 6 * 2 + 0 = 12.
  ListGabarit(b, {0, 0}, mn, mx, TPlacement{0, 10, 0, 2});
  EXPECT_EQ(mn.xp, 18);
  EXPECT_EQ(mx.yp, 12);
  TOblBufer none;
  none.AddPoint(1);
  ListGabarit(none, {0, 0}, mn, mx, TPlacement{});
  EXPECT_EQ(mn.xp, 1e11);
  EXPECT_EQ(mx.xp, -1e11);
}

TEST_F(OblBufer, ArcsTextsAndPictures) {
  TOblBufer b;
  // Start and end 0.0005 apart: a full circle for the marks; the arc keeps its end.
  b.AddArc(TPColor{}, 1, 1, 1, -1, DUGA{1, 10, 0, 10, 0.0005, 0, 0});
  ASSERT_GE(b.Count(), 1);
  auto* arc = dynamic_cast<TDug*>(b.Item(0));
  EXPECT_EQ(arc->Dug.YD2, 0.0005);
  EXPECT_EQ(arc->tipns, 0);
  ASSERT_EQ(b.Count(), 5); // two arrows of two strokes
  // The end arrow sits at the start point (angle a1 + 2π).
  EXPECT_NEAR(LineAt(b, 3).Lin.xl1, 10, 1e-9);
  EXPECT_NEAR(LineAt(b, 3).Lin.yl1, 0, 1e-9);
  Pnt mn, mx;

  b.AllClear();
  // The stub measures bytes times height, so the six characters at height 2 give 12. Turned by a
  // quarter, the text ends at y = 2 + 12 = 14; the outer blanks count too.
  Drv().TextLength = [](const std::string& t, double h, double, int16_t) { return t.size() * h; };
  b.AddText(TPColor{}, 75, "  AB  ", {1, 2}, 0, 0, 1, 2, Pi / 2);
  ASSERT_EQ(b.Count(), 1);
  auto* text = dynamic_cast<TText*>(b.Item(0));
  EXPECT_EQ(text->Str.kolsim, 6);
  EXPECT_EQ(text->Str.txt, "  AB  ");
  EXPECT_EQ(text->Str.dlina, 12);
  EXPECT_NEAR(text->Str.tk.yp, 14, 1e-12);
  EXPECT_EQ(text->tipl, 1);
  EXPECT_EQ(text->tolst, -1.0);
  // Texts are short strings: 255 characters, counted as characters.
  std::string longText;
  for (int k = 0; k < 300; ++k)
    longText += "ж";
  b.AddText(TPColor{}, 75, longText, {1, 2}, 0, 0, 1, 2, 0);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(dynamic_cast<TText*>(b.Item(1))->Str.kolsim, 255);
  // Each letter takes two bytes in UTF-8, so 255 characters are 510 bytes. A cut by bytes would
  // keep fewer letters and could split one.
  EXPECT_EQ(dynamic_cast<TText*>(b.Item(1))->Str.txt.size(), 510u);
  b.AllClear();
  b.AddText(TPColor{}, 75, "  AB  ", {1, 2}, 0, 0, 1, 2, Pi / 2);
  b.AddText(TPColor{}, 75, "   ", {1, 2}, 0, 0, 1, 2, 0);
  b.AddText(TPColor{}, 75, "x", {2e11, 2}, 0, 0, 1, 2, 0);
  EXPECT_EQ(b.Count(), 1);

  Drv().PixMMX = Drv().PixMMY = 4;
  Drv().ColorTable[1] = {0x55, 1};
  orv::TBmpImage img{8, 4, std::vector<uint32_t>(32, 0xFF00FF00)};
  b.AddRaster({3, 3}, img, 2, 1);
  auto* pic = dynamic_cast<TRastr*>(b.Item(1));
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->nom, ekPicture);
  EXPECT_EQ(pic->ColorEl.Color, 0x55u);
  EXPECT_EQ(pic->SizeX, 2);
  EXPECT_EQ(pic->Bitmap.Pixels[0], 0x0000FF00u);
  pic->Gabarit(mn, mx);
  // Eight pixels at 4 per mm are 2 mm, doubled to 4, which puts the right side at 7. The four rows
  // are 1 mm high at factor 1, so the top is at 4.
  EXPECT_EQ(mx.xp, 3 + 2 * 2);
  EXPECT_EQ(mx.yp, 4);
}

TEST_F(OblBufer, TheFilledTriangleBecomesItsOutlineAndNineStrokes) {
  TOblBufer b;
  b.AddLineEnd(TPColor{}, 13, Pi, {10, 0}, LIN{0, 0, 10, 0});
  ASSERT_EQ(b.Count(), 4 + 9);
  // The side through the mark point is perpendicular to the line, 5 mm long.
  EXPECT_NEAR(LineAt(b, 0).Lin.xl2, 10, 1e-12);
  EXPECT_NEAR(LineAt(b, 0).Lin.yl2, -2.5, 1e-12);
  const double h = std::sqrt(3.0) / 2;
  // The triangle is equilateral with side 5, so its height is 5h, about 4.33. Strokes 0.5 mm apart
  // lose a fifth of that per step away from the axis: 5h on the axis, 4h at 0.5 mm, h at 2 mm.
  const double lengths[9] = {h, 2 * h, 3 * h, 4 * h, 5 * h, 4 * h, 3 * h, 2 * h, h};
  for (int i = 0; i < 9; ++i) {
    const LIN& s = LineAt(b, 4 + i).Lin;
    EXPECT_NEAR(Length(s), lengths[i], 1e-9) << i;
    EXPECT_NEAR(s.xl2, 10, 1e-9) << "each fill stroke ends on the side through the mark point";
  }
  b.AllClear();
  b.AddLineEnd(TPColor{}, 131, Pi, {10, 0}, LIN{0, 0, 10, 0});
  EXPECT_EQ(b.Count(), 0);
  b.AddLineEnd(TPColor{}, 9, Pi, {10, 0}, LIN{0, 0, 10, 0});
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b.Item(2)->nom, ekCircle);
  EXPECT_EQ(dynamic_cast<TOkr*>(b.Item(2))->Okr.RO, 2);
  EXPECT_EQ(b.Item(2)->tipl, 2);
}

TEST_F(OblBufer, RecordsCopiesAndInsertedLines) {
  TOblBufer b;
  Primitiv r;
  r.tl = 42;
  // With no element at the index, npr is set to 0 and tl keeps its old value. Callers must
  // therefore test npr before using the rest.
  b.dai_lod(0, r);
  EXPECT_EQ(r.npr, 0);
  EXPECT_EQ(r.tl, 42);

  b.AddLine(TPColor{3, 0}, 2, 0, 0, -1, LIN{0, 0, 1, 1});
  b.AddCircle(TPColor{}, 2, OKR{1, 2, 3}, -1);
  b.AddText(TPColor{}, 90, "T", {0, 0}, 0, 0, 1, 5, 0);
  b.AddCircle(TPColor{}, 2, OKR{4, 4, 4}, -1);
  b.dai_lod(1, r);
  EXPECT_EQ(r.npr, ekCircle);
  EXPECT_EQ(r.okr.RO, 3);
  b.dai_lod(2, r);
  EXPECT_EQ(r.npr, ekText);
  EXPECT_EQ(r.txt.naksim, 90);

  TOblBufer target;
  CopyElements(target, b); // stops at the text, which has no copy
  // The circle behind the text is not copied either, which leaves the line and the first circle.
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(dynamic_cast<TLin*>(target.Item(0))->ColorEl.Color, 3u);
  EXPECT_NE(target.Item(0), b.Item(0));

  // Unlike AddLine, this keeps marks 1 and 4 as fields of the one line, so the count grows by one.
  // The former element 1 moves to index 2.
  InsertLine(target, 1, TPColor{}, LIN{5, 5, 6, 6}, 0.3, 1, 4, 3);
  ASSERT_EQ(target.Count(), 3);
  const TLin& ins = LineAt(target, 1);
  EXPECT_EQ(ins.tipns, 1);
  EXPECT_EQ(ins.tipks, 4);
  EXPECT_EQ(ins.Lin.xl1, 5);
}
