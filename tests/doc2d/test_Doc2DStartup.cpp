#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Doc2DTestSupport.h"
#include "doc2d/LineDraw2D.h"
#include "draw2d/Typebuf.h"

namespace {

using namespace orv;
using orv::test::TDoc2DTest;
using TOp = TRecordingCanvas2D::TOp;

class TDoc2DStartupTest : public TDoc2DTest {};

// Every element drawer reached through the registered services: nothing is
// drawn before the start-up registers the real drawers, and each one
// reaches the canvas after it.
TEST_F(TDoc2DStartupTest, ElementDrawersReachTheCanvasOnlyAfterStartUp) {
  StrTxtNew text;
  text.txt = "AB";
  text.hsim = 10;
  text.sug = 1;
  text.naksim = 90;
  struct TCase {
    std::string Name;
    std::function<void()> Draw;
  };
  const std::vector<TCase> cases = {
      {"line",
       [] {
         DrawServices2D().DrawLinElement(1, 0, 1, LIN{0, 0, 100, 0}, 1, 1);
       }},
      {"point",
       [] {
         DrawServices2D().DrawPntElement(1, 0, {10, 10});
       }},
      {"arc",
       [] {
         DrawServices2D().DrawDugElement(1, 0, 1, DUGA{1, 10, 0, 0, 10, 0, 0}, 0, 0);
       }},
      {"circle",
       [] {
         DrawServices2D().DrawOkrElement(1, 0, 1, OKR{0, 0, 10});
       }},
      {"text", [&] { DrawServices2D().DrawTextElement(1, 0, text); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetDrawServices2D(nullptr);
    Rec().Records.clear();
    c.Draw();
    EXPECT_TRUE(Rec().Records.empty());
    StartUpDoc2D();
    c.Draw();
    EXPECT_FALSE(Rec().Records.empty());
  }
}

// The line drawer of the services draws what the line drawer itself draws.
TEST_F(TDoc2DStartupTest, LineThroughServicesMatchesDirectDrawing) {
  const LIN line{0, 0, 40, 0};
  DrawLinElement(1, 0, 3, nullptr, line, 1, 0);
  const auto direct = Rec().Of(TOp::Line);
  Rec().Records.clear();
  DrawServices2D().DrawLinElement(1, 0, 3, line, 1, 0);
  const auto viaSeam = Rec().Of(TOp::Line);
  ASSERT_EQ(viaSeam.size(), direct.size());
  for (size_t i = 0; i < direct.size(); ++i) {
    EXPECT_EQ(viaSeam[i].Points, direct[i].Points);
  }
}

} // namespace
