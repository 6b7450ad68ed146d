// Stretching what a window catches, driven through the command framework:
// the elements caught, the displacement typed or followed, the stretched
// result and its undo, and a window that catches nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GripsTestSupport.h"
#include "commands2d/KomCopySteps.h"
#include "commands2d/KomSplineEdit.h"
#include "commands2d/KomStretch.h"
#include "doc2d/Select2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Tolerance for offsets read back from the entry fields; coordinates of segments are compared as
// text with one decimal instead.
constexpr double Eps = 1e-3;

class TStretchTest : public TWindowEditTest {};

// The window spans y 8 to 12 and so holds the two corners at y 10. Three sides have an end there
// and are caught; the bottom side is not, and must come out unchanged.
TEST_F(TStretchTest, APointStretchMovesTheCornersInTheWindowByATypedAndAFollowedOffset) {
  Rectangle();
  const auto before = Segments();
  StartCommand(cmEditRezNitPoint);
  Window(-1, 8, 21, 12);
  EXPECT_EQ(CommandState2D().Step, 2);
  EXPECT_EQ(Gpr().WydBufer->Count(), 3);
  PassClick(0, 10);
  Field("D&x")->Type(0);
  // The typed x of 0 holds against the cursor's 3, while y still follows it: 15 - 10 = 5.
  PassMove(3, 15);
  EXPECT_NEAR(Field("D&y")->Value, 5, Eps);
  PassClick(3, 15);
  // Ready for the next window.
  EXPECT_EQ(CurrentCommandClass(), cmEditRezNitPoint);
  EXPECT_EQ(CommandState2D().PickState, 4);
  // The corners went from y 10 to 15 at unchanged x, although the closing click was at x 3.
  const std::vector<std::string> expected = {"0.0,0.0 20.0,0.0", "0.0,15.0 0.0,0.0", "20.0,0.0 20.0,15.0",
                                             "20.0,15.0 0.0,15.0"};
  EXPECT_EQ(Segments(), expected);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  // One undo has to bring back the three changed sides together.
  Undo();
  EXPECT_EQ(Segments(), before);
}

TEST_F(TStretchTest, ALinearStretchOfTheRightSideIsOneUndoStep) {
  Rectangle();
  const auto before = Segments();
  StartCommand(cmEditRezNitLin);
  // The right side at x 20 lies wholly inside this window; the top and bottom sides reach into it
  // with one end.
  Window(15, -1, 25, 11);
  PassClick(20, 5);
  PassMove(30, 5);
  EXPECT_NEAR(Field("D&x")->Value, 10, Eps);
  // The fasteners of moved panels are kept while the stretch runs.
  EXPECT_TRUE(Gpr().NeUdalKrep);
  PassClick(30, 5);
  EXPECT_FALSE(Gpr().NeUdalKrep);
  EXPECT_EQ(CurrentCommandClass(), cmEditRezNitLin);
  EXPECT_EQ(CommandState2D().PickState, 4);
  const auto after = Segments();
  // The moved side has to appear at x 30, and the loop below makes sure that no copy of it stayed
  // at x 20.
  EXPECT_NE(std::find(after.begin(), after.end(), "30.0,0.0 30.0,10.0"), after.end()) << after.size();
  for (const auto& s : after)
    EXPECT_EQ(s.find("20.0,0.0 20.0,10.0"), std::string::npos) << s;
  Undo();
  EXPECT_EQ(Segments(), before);
}

TEST_F(TStretchTest, AnEmptyWindowChangesNothingAndWaitsForTheNextOne) {
  for (const char* cls : {cmEditRezNitPoint, cmEditRezNitLin}) {
    // Both commands run in one test, so the layer is emptied first and the count of 4 means the
    // sides of the new rectangle.
    Layer()->AllClear();
    Rectangle();
    const int32_t records = GetTekOtkat()->Count();
    StartCommand(cls);
    Window(100, 100, 110, 110);
    EXPECT_EQ(CurrentCommandClass(), cls) << cls;
    EXPECT_EQ(CommandState2D().PickState, 4) << cls;
    EXPECT_FALSE(Gpr().NeUdalKrep) << cls;
    EXPECT_EQ(Layer()->Count(), 4) << cls;
    EXPECT_EQ(GetTekOtkat()->Count(), records) << cls;
  }
}

TEST_F(TStretchTest, BothOffsetsTypedAfterTheBasePointStretchAtOnce) {
  Rectangle();
  StartCommand(cmEditRezNitPoint);
  Window(-1, 8, 21, 12);
  // Before the base point the offsets wait.
  Field("D&x")->Type(0);
  Field("D&y")->Type(5);
  EXPECT_EQ(Segments().front(), "0.0,0.0 20.0,0.0");
  PassClick(0, 10);
  // Typing y again is enough here: the x of 0 entered before the click still counts, so the pair
  // is complete and the stretch runs without a second click.
  Field("D&y")->Type(5);
  const std::vector<std::string> expected = {"0.0,0.0 20.0,0.0", "0.0,15.0 0.0,0.0", "20.0,0.0 20.0,15.0",
                                             "20.0,15.0 0.0,15.0"};
  EXPECT_EQ(Segments(), expected);
  EXPECT_EQ(CurrentCommandClass(), cmEditRezNitPoint);
  EXPECT_EQ(CommandState2D().PickState, 4);
}

} // namespace
} // namespace orv::test
