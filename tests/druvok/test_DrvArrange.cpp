// Fitting, the three arrangements, deleting and the undo history of the
// sheet layout.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DrvTestSupport.h"
#include "LayoutTestSupport.h"
#include "LdwBytes.h"
#include "druvok/DrvDosRead.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok {
namespace {

using test::BoxLayer;
using test::DrvTest;

constexpr double HalfTurn = std::numbers::pi / 2;

class Arrange : public DrvTest {
protected:
  TDrvLayout L;
  void SetUp() override {
    DrvTest::SetUp();
    L.ShirL = 210;
    L.VysL = 297;
    Drv().PixMMX = Drv().PixMMY = 96 / 25.4;
  }
  // An image of w × h from (0, 0) added as the "Добавить" road does: current,
  // the layout recomputed, its addition recorded.
  int32_t Add(double w, double h, const std::string& name = "img") {
    const Pnt at = L.NextPosition();
    EXPECT_TRUE(L.AddImage(BoxLayer(0, 0, w, h), name, at.xp, at.yp, 0, 1));
    const int32_t i = static_cast<int32_t>(L.MasIzo.size()) - 1;
    L.MakeCurrent(i);
    L.RecalcLayout(true);
    L.RecordAddition(i);
    return i;
  }
  const TIzo& Z(int32_t i) const { return L.MasIzo[static_cast<size_t>(i)]; }
};

TEST_F(Arrange, FittingToASheetLeavesHalfAMillimetreAndTheNumberRoom) {
  Add(100, 50);
  L.BuildSheets(false);
  L.FitImageToSheet(0, 0, true);
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 2.09);
  EXPECT_NEAR(Z(0).Ug1.xp, 0.5, 1e-9);
  EXPECT_NEAR(Z(0).Ug1.yp, 96.25, 1e-9);
  EXPECT_EQ(Z(0).NomLst, 0);
  EXPECT_EQ(L.MasOtkat.Steps.size(), 2u) << "the addition and the fitting";

  // Numbering on with two images: the number room is trunc(2.822 + 5) = 7
  // at the bottom of the sheet.
  Add(100, 50);
  Drv().SheetNumbering.On = 1;
  Drv().SheetNumbering.FontSize = 8;
  EXPECT_DOUBLE_EQ(L.NumberRoom(), 7);
  L.MakeCurrent(0);
  const int32_t sheet = L.SheetAtPoint({1, 1});
  ASSERT_GE(sheet, 0);
  L.FitImageToSheet(0, sheet, true);
  const TLst& s = L.MasLst[static_cast<size_t>(sheet)];
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 2.09);
  EXPECT_NEAR(Z(0).Ug1.yp - (s.Y1 + 7), 92.75, 1e-9);
  // At the top the room is taken off the top instead.
  Drv().SheetNumbering.Position = 1;
  L.FitImageToSheet(0, sheet, true);
  EXPECT_NEAR(Z(0).Ug1.yp - s.Y1, 92.75, 1e-9);
}

TEST_F(Arrange, FittingToAnAreaOrdersTheCornersAndTakesScaleOneForAnEmptyArea) {
  Add(100, 50);
  L.FitImageToArea({101, 51}, {0, 0}); // an area one larger than the image
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 1);
  EXPECT_NEAR(Z(0).Ug1.xp, 0.5, 1e-9);
  EXPECT_NEAR(Z(0).Ug1.yp, 0.5, 1e-9);
  // An area narrower than the millimetre left free would give a scale of
  // 0 or below, which turns the image inside out: it becomes 1.
  L.FitImageToArea({5, 5}, {5, 5});
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 1);
  L.FitImageToArea({5, 5}, {5.5, 80});
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 1);
}

TEST_F(Arrange, EachOnItsOwnSheetTurnsImagesAgainstTheSheet) {
  for (bool turn : {true, false}) {
    SCOPED_TRACE(turn);
    L.DeleteAll();
    Add(100, 50);
    Add(100, 50);
    Add(50, 100);
    L.ArrangeEachOnSheet(turn);
    EXPECT_EQ(L.KolX, 2);
    EXPECT_EQ(L.KolY, 2);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Z(i).NomLst, i);
      EXPECT_DOUBLE_EQ(Z(i).Ugol, turn && i < 2 ? HalfTurn : 0);
      if (turn) EXPECT_DOUBLE_EQ(Z(i).Mstb, 2.96);
    }
    // One step of a before and an after record per image.
    ASSERT_FALSE(L.MasOtkat.Steps.empty());
    const TElOtkat& step = L.MasOtkat.Steps.back();
    ASSERT_EQ(step.size(), 6u);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(step[2 * i].NomIzo, i);
      EXPECT_EQ(step[2 * i + 1].NomIzo, i);
      EXPECT_EQ(step[2 * i].Ugol, 0);
      EXPECT_DOUBLE_EQ(step[2 * i + 1].Mstb, Z(i).Mstb);
    }
  }
  // A square counts as wider than high, the portrait sheet as higher.
  L.DeleteAll();
  Add(80, 80);
  L.ArrangeEachOnSheet(true);
  EXPECT_DOUBLE_EQ(Z(0).Ugol, HalfTurn);
  // "Откат" puts the arrangement back.
  L.UndoStep();
  EXPECT_DOUBLE_EQ(Z(0).Ugol, 0);
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 1);
}

TEST_F(Arrange, TwoPerSheetPutsTheTurnedImagesFirstAndEmptiesTheHistory) {
  Add(100, 50, "A");
  Add(50, 100, "B");
  Add(100, 50, "C");
  Add(50, 100, "D");
  ASSERT_FALSE(L.MasOtkat.Steps.empty());
  L.ArrangeTwoPerSheet(false);
  EXPECT_EQ(L.KolX, 2);
  EXPECT_EQ(L.KolY, 1);
  std::vector<std::string> order;
  for (const TIzo& z : L.MasIzo)
    order.push_back(z.ImjIzo);
  EXPECT_EQ(order, (std::vector<std::string>{"D", "B", "A", "C"}));
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(Z(i).NomLst, i / 2) << order[i];
  // D in the lower half of sheet 0 and B in the upper, A and C likewise on
  // sheet 1; the layers went with their images.
  EXPECT_LT(Z(0).Ug3.yp, 148.5);
  EXPECT_GT(Z(1).Ug1.yp, 148);
  EXPECT_GE(Z(2).Ug1.xp, 210);
  EXPECT_GT(Z(3).Ug1.yp, 148);
  EXPECT_DOUBLE_EQ(Z(0).Ugol, HalfTurn);
  EXPECT_DOUBLE_EQ(Z(1).Ugol, HalfTurn);
  EXPECT_DOUBLE_EQ(Z(2).Ugol, 0);
  for (int32_t i = 0; i < 4; ++i) {
    Pnt mn, mx;
    L.MasOblIzo[static_cast<size_t>(i)]->Gabarit(mn, mx);
    EXPECT_EQ(mx.xp > mx.yp, order[i] == "A" || order[i] == "C") << order[i];
  }
  EXPECT_TRUE(L.MasOtkat.Steps.empty());
  EXPECT_TRUE(L.MasVozwrat.Steps.empty());
  EXPECT_EQ(L.TekIzo, 0);
}

TEST_F(Arrange, DeletingAndBringingBackAnImage) {
  Add(100, 50, "first");
  Add(40, 40, "second");
  L.MakeCurrent(1);
  L.SetPlacement(true, 30, 250, 0.5, 2);
  const TIzo kept = Z(1);
  L.DeleteCurrentImage(true);
  EXPECT_TRUE(Z(1).Deleted());
  EXPECT_EQ(L.ImageCount(), 1);
  EXPECT_EQ(L.TekIzo, 0);
  EXPECT_EQ(L.ListEntries, std::vector<std::string>{"first"});

  L.UndoStep();
  EXPECT_EQ(Z(1).ImjIzo, "second");
  EXPECT_EQ(Z(1).Mstb, kept.Mstb);
  EXPECT_EQ(Z(1).Ugol, kept.Ugol);
  EXPECT_EQ(Z(1).SmX, kept.SmX);
  EXPECT_EQ(Z(1).SmY, kept.SmY);
  EXPECT_EQ(L.TekIzo, 1);
  EXPECT_EQ(L.ListEntries.size(), 2u);
  ASSERT_EQ(L.MasVozwrat.Steps.size(), 1u);

  L.RedoStep();
  EXPECT_TRUE(Z(1).Deleted());
  EXPECT_TRUE(L.MasVozwrat.Steps.empty());
  L.UndoStep();
  EXPECT_EQ(Z(1).ImjIzo, "second");

  // A placement step goes back and forth with its values.
  L.MakeCurrent(0);
  const double x0 = Z(0).SmX;
  L.SetPlacement(true, Z(0).SmY, x0 + 5, 0, 1);
  L.UndoStep();
  EXPECT_EQ(Z(0).SmX, x0);
  L.RedoStep();
  EXPECT_EQ(Z(0).SmX, x0 + 5);

  // Deleting the last image empties the layout.
  L.DeleteAll();
  Add(10, 10);
  L.DeleteCurrentImage(true);
  EXPECT_EQ(L.TekIzo, -1);
  EXPECT_EQ(L.KolX, 1);
  EXPECT_EQ(L.KolY, 1);
}

TEST_F(Arrange, UndoingAnAdditionThenChangingAnotherImageMakesItsReturnImpossible) {
  Add(100, 50, "first");
  Add(40, 40, "second");
  L.UndoStep();
  EXPECT_TRUE(Z(1).Deleted());
  EXPECT_GT(L.MasOblIzo[1]->Count(), 0) << "it may still come back";
  ASSERT_EQ(L.MasVozwrat.Steps.size(), 1u);
  L.MakeCurrent(0);
  L.SetPlacement(true, 10, 10, 0, 1);
  EXPECT_TRUE(L.MasVozwrat.Steps.empty());
  EXPECT_EQ(L.MasOblIzo[1]->Count(), 0);
  // "Удалить все" empties both lists.
  L.UndoStep();
  ASSERT_FALSE(L.MasVozwrat.Steps.empty());
  L.DeleteAll();
  EXPECT_TRUE(L.MasOtkat.Steps.empty());
  EXPECT_TRUE(L.MasVozwrat.Steps.empty());
}

TEST_F(Arrange, AllOnOneSheetScalesTheLayoutOntoTheFirstSheet) {
  Add(300, 100);
  Add(100, 400);
  L.ArrangeOnOneSheet();
  EXPECT_EQ(L.KolX, 1);
  EXPECT_EQ(L.KolY, 1);
  // The layout was 400 × 400: k = 209 / 400, centred across the sheet.
  const double k = 209.0 / 400;
  EXPECT_DOUBLE_EQ(Z(0).Mstb, k);
  EXPECT_DOUBLE_EQ(Z(1).Mstb, k);
  EXPECT_NEAR(L.GabMin.xp, 0.5, 1e-9);
  EXPECT_NEAR(L.GabMin.yp, (297 - 400 * k) / 2, 1e-9);
  EXPECT_LE(L.GabMax.xp, 210);
  EXPECT_LE(L.GabMax.yp, 297);
  ASSERT_EQ(L.MasOtkat.Steps.back().size(), 4u);
  L.UndoStep();
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 1);
  EXPECT_DOUBLE_EQ(Z(1).Mstb, 1);
  EXPECT_NEAR(Z(1).Ug1.xp, 300, 1e-9);
}

// The placed extents of the elements of an image.
void PlacedExtents(const TDrvLayout& l, int32_t i, Pnt& mn, Pnt& mx) {
  const TIzo& z = l.MasIzo[static_cast<size_t>(i)];
  ListGabarit(*l.MasOblIzo[static_cast<size_t>(i)], z.GabIzoMin, mn, mx, z.Placement());
}

TEST_F(Arrange, CopyingAndCuttingAPartKeepEveryElementInItsPlace) {
  std::vector<std::string> errors;
  L.ShowError = [&](const std::string& t) { errors.push_back(t); };
  // Two lines side by side in an image turned and scaled.
  auto layer = std::make_unique<TOblBufer>();
  test::AddTestLine(*layer, 0, 0, 10, 0);
  test::AddTestLine(*layer, 20, 5, 30, 5);
  ASSERT_TRUE(L.AddImage(std::move(layer), "two.ldw", 40, 30, 0.3, 2));
  L.MakeCurrent(0);
  L.RecalcLayout(true);
  Pnt mn0, mx0;
  PlacedExtents(L, 0, mn0, mx0);
  // The placed second line, to keep through the cut.
  const TIzo z = Z(0);
  const Pnt far1 = z.Placement().Apply({20, 5}, z.GabIzoMin), far2 = z.Placement().Apply({30, 5}, z.GabIzoMin);
  const Pnt near1 = z.Placement().Apply({0, 0}, z.GabIzoMin), near2 = z.Placement().Apply({10, 0}, z.GabIzoMin);

  // An empty rectangle: error 6, nothing added.
  EXPECT_FALSE(L.CopyCutPart({500, 500}, {510, 510}, true));
  ASSERT_EQ(errors, std::vector<std::string>{GetErrorText(6)});
  EXPECT_EQ(L.MasIzo.size(), 1u);
  EXPECT_EQ(L.NomFragm, 0);

  // Cut a rectangle round the first line only.
  const Pnt a{std::min(near1.xp, near2.xp) - 1, std::min(near1.yp, near2.yp) - 1};
  const Pnt b{std::max(near1.xp, near2.xp) + 1, std::max(near1.yp, near2.yp) + 1};
  ASSERT_TRUE(L.CopyCutPart(a, b, true));
  ASSERT_EQ(L.MasIzo.size(), 2u);
  EXPECT_EQ(Z(1).ImjIzo, "Фрагмент1");
  EXPECT_EQ(L.NomFragm, 1);
  EXPECT_DOUBLE_EQ(Z(1).Mstb, 2);
  EXPECT_DOUBLE_EQ(Z(1).Ugol, 0.3);
  // The fragment holds the first line at its size: 10 long in its own
  // coordinates.
  ASSERT_EQ(L.MasOblIzo[1]->Count(), 1);
  const LIN f = static_cast<const TLin*>(L.MasOblIzo[1]->Item(0))->Lin;
  EXPECT_NEAR(std::hypot(f.xl2 - f.xl1, f.yl2 - f.yl1), 10, 1e-9);
  // The source keeps the second line where it stood on the sheet.
  ASSERT_EQ(L.MasOblIzo[0]->Count(), 1);
  Pnt mn, mx;
  PlacedExtents(L, 0, mn, mx);
  EXPECT_NEAR(mn.xp, std::min(far1.xp, far2.xp), 1e-9);
  EXPECT_NEAR(mn.yp, std::min(far1.yp, far2.yp), 1e-9);
  EXPECT_NEAR(mx.xp, std::max(far1.xp, far2.xp), 1e-9);
  EXPECT_NEAR(mx.yp, std::max(far1.yp, far2.yp), 1e-9);
  EXPECT_DOUBLE_EQ(Z(0).Mstb, 2);
  EXPECT_DOUBLE_EQ(Z(0).Ugol, 0.3);
  // Only the addition of the fragment went into the history.
  ASSERT_FALSE(L.MasOtkat.Steps.empty());
  EXPECT_EQ(L.MasOtkat.Steps.back()[0].VidIzm, 1);
  EXPECT_EQ(L.MasOtkat.Steps.back()[0].NomIzo, 1);
}

TEST_F(Arrange, AnImageSavedAsADosSheetReadsBack) {
  Add(100, 50, "sheet.ldw");
  EXPECT_EQ(L.DosSaveName(), "sheet");
  const std::string file = test::LayoutTestDir("druvok_arrange") + "saved.ldr";
  L.SaveImageDos(file);
  TOblBufer back;
  LoadDosSheet(back, file);
  EXPECT_EQ(Drv().ErrorCode, 0);
  ASSERT_EQ(back.Count(), 1);
  const LIN l = static_cast<const TLin*>(back.Item(0))->Lin;
  EXPECT_NEAR(l.xl2, 100, 1e-6);
  EXPECT_NEAR(l.yl2, 50, 1e-6);
}

// The last member of a group from an old library arranges the images each
// on its own sheet unless the caller asked for no arrangement, and a group
// member of mode 1 from a library window does the same.
TEST_F(Arrange, TheLastMemberOfAGroupArrangesTheImages) {
  auto sheet = [](double side) {
    test::TLdwBytes f(81);
    std::vector<double> h(10, 0.0);
    h[5] = 1;
    h[6] = 5;
    f.Head(false, h);
    f.Square(0, 0, side);
    return f.B;
  };
  std::vector<uint8_t> lib = sheet(100), second = sheet(40);
  const int32_t start2 = static_cast<int32_t>(lib.size());
  lib.insert(lib.end(), second.begin(), second.end());
  const std::string file = test::WriteBytes(test::LayoutTestDir("druvok_arrange") + "old.lib", lib);
  int32_t arranged = 0;
  for (bool noArrangement : {true, false}) {
    SCOPED_TRACE(noArrangement);
    L.DeleteAll();
    L.ArrangeEachCommand = [&] {
      ++arranged;
      L.ArrangeEachOnSheet(false);
    };
    arranged = 0;
    ASSERT_TRUE(L.LoadOldLibraryMember(file, "a", 0, start2, noArrangement, 2));
    ASSERT_TRUE(L.LoadOldLibraryMember(file, "b", start2, 0, noArrangement, 1));
    EXPECT_EQ(L.MasIzo[0].ImjIzo, file + ">>a");
    EXPECT_EQ(arranged, noArrangement ? 0 : 1);
    EXPECT_EQ(L.MasIzo[1].NomLst, noArrangement ? 0 : 1);
    EXPECT_TRUE(L.MasOtkat.Steps.size() == (noArrangement ? 0u : 1u)) << "old-library members record no addition";
  }
}

} // namespace
} // namespace orv::druvok
