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

constexpr double Eps = 1e-3;

class TStretchTest : public TGripsTest {
protected:
  static void PassMove(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = false;
    ProcessCommandStep(1);
  }
  void Rectangle() {
    AddLine(0, 0, 20, 0);
    AddLine(20, 0, 20, 10);
    AddLine(20, 10, 0, 10);
    AddLine(0, 10, 0, 0);
  }
  static void Window(double x1, double y1, double x2, double y2) {
    PassClick(x1, y1);
    PassMove(x2, y2);
    PassClick(x2, y2);
  }
  // The segments of the layer, each as "x1,y1 x2,y2" rounded, sorted.
  std::vector<std::string> Segments() {
    std::vector<std::string> out;
    auto r = [](double v) {
      const double k = std::round(v * 1000) / 1000;
      return std::to_string(k == 0 ? 0.0 : k).substr(0, std::to_string(k == 0 ? 0.0 : k).find('.') + 2);
    };
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(Layer()->Items(i)))
        out.push_back(r(l->Tli.xl1) + "," + r(l->Tli.yl1) + " " + r(l->Tli.xl2) + "," + r(l->Tli.yl2));
    std::sort(out.begin(), out.end());
    return out;
  }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  static void Undo() { GetTekOtkat()->Get(); }
};

TEST_F(TStretchTest, APointStretchMovesTheCornersInTheWindowByATypedAndAFollowedOffset) {
  Rectangle();
  const auto before = Segments();
  StartCommand(cmEditRezNitPoint);
  Window(-1, 8, 21, 12);
  EXPECT_EQ(CommandState2D().Step, 2);
  EXPECT_EQ(Gpr().WydBufer->Count(), 3);
  PassClick(0, 10);
  Field("D&x")->Type(0);
  PassMove(3, 15);
  EXPECT_NEAR(Field("D&y")->Value, 5, Eps);
  PassClick(3, 15);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  const std::vector<std::string> expected = {"0.0,0.0 20.0,0.0", "0.0,15.0 0.0,0.0", "20.0,0.0 20.0,15.0",
                                             "20.0,15.0 0.0,15.0"};
  EXPECT_EQ(Segments(), expected);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  Undo();
  EXPECT_EQ(Segments(), before);
}

TEST_F(TStretchTest, ALinearStretchOfTheRightSideIsOneUndoStep) {
  Rectangle();
  const auto before = Segments();
  StartCommand(cmEditRezNitLin);
  Window(15, -1, 25, 11);
  PassClick(20, 5);
  PassMove(30, 5);
  EXPECT_NEAR(Field("D&x")->Value, 10, Eps);
  PassClick(30, 5);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  const auto after = Segments();
  EXPECT_NE(std::find(after.begin(), after.end(), "30.0,0.0 30.0,10.0"), after.end()) << after.size();
  for (const auto& s : after)
    EXPECT_EQ(s.find("20.0,0.0 20.0,10.0"), std::string::npos) << s;
  Undo();
  EXPECT_EQ(Segments(), before);
}

TEST_F(TStretchTest, AnEmptyWindowEndsTheCommandWithoutChange) {
  for (const char* cls : {cmEditRezNitPoint, cmEditRezNitLin}) {
    Layer()->AllClear();
    Rectangle();
    const int32_t records = GetTekOtkat()->Count();
    StartCommand(cls);
    Window(100, 100, 110, 110);
    EXPECT_EQ(CurrentCommandClass(), cmDefault) << cls;
    EXPECT_EQ(Layer()->Count(), 4) << cls;
    EXPECT_EQ(GetTekOtkat()->Count(), records) << cls;
  }
}

} // namespace
} // namespace orv::test
