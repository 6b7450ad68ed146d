#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TRecordingRenderer;
using orv::test::TTestBox;

TEST(Renderer, StateStackCombinesStates) {
  TNullRenderer rd;
  EXPECT_EQ(rd.State(), rosNormal);
  EXPECT_EQ(rd.PushState(rosSelected), rosSelected);
  EXPECT_EQ(rd.PushState(rosNormal), rosSelected);
  EXPECT_EQ(rd.PushState(rosHighlighted), rosHighlighted);
  EXPECT_EQ(rd.PushState(rosSelected), rosHighlighted);
  for (int i = 0; i < 6; ++i)
    rd.PopState(); // the bottom entry stays
  EXPECT_EQ(rd.StateDepth(), 1);
  EXPECT_EQ(rd.State(), rosNormal);
}

TEST(Renderer, DrawsSelectionAndHighlightsInGlobalPlacement) {
  TRecordingRenderer rd;
  TDesigner3D ds(&rd);
  T3DObjectList* block = T3DObjectList::CreateOwned(ds.Model());
  block->SetPosition({10, 0, 0});
  TTestBox* a = TTestBox::CreateOwned(block);
  TTestBox* b = TTestBox::CreateOwned(ds.Model());
  a->SetSelected(true);
  b->SetHighlighted(true);

  rd.DrawSelection();
  EXPECT_EQ(rd.Calls,
            (std::vector<std::string>{"push matrix", "draw " + std::to_string(ds.SelectionLinesColor()) + " state 1",
                                      "pop matrix"}));
  rd.Calls.clear();
  rd.DrawHighlighted();
  ASSERT_EQ(rd.Calls.size(), 3u);
  EXPECT_EQ(rd.Calls[1], "draw " + std::to_string(ds.HighlightedColor()) + " state 2");

  // As corner marks: three segments at each of the eight corners.
  rd.Calls.clear();
  ds.SetBoundingBoxSelection(true);
  rd.DrawSelection();
  EXPECT_EQ(rd.Calls, (std::vector<std::string>{"lines 48"}));

  rd.Calls.clear();
  rd.DrawModel();
  EXPECT_EQ(rd.Calls.size(), 4u); // the block's matrix around a, then b
  rd.Calls.clear();
  rd.DrawObj(a);
  EXPECT_EQ(a->ZOrder(), 0);
  EXPECT_EQ(rd.Calls.size(), 3u);
}

namespace {

// A designer drawn by a recording renderer, with two boxes one behind the
// other along the view axis.
class RendererFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    ds.SetAnimateTime(0);
    ds.SetWindowSize(200, 100);
    nearBox = TTestBox::CreateOwned(ds.Model());
    nearBox->SetPosition({0, 0, 100});
    farBox = TTestBox::CreateOwned(ds.Model());
    farBox->SetPosition({0, 0, -100});
    ds.Camera()->Update(); // the camera orbits the model's centre from now on
  }
  // The children of the model in their drawing order.
  std::vector<TObject3D*> DrawOrder() const { return ds.Model()->DrawOrderList(); }
  void Frame() {
    rd.BeginRender(ds.ActiveViewport());
    rd.EndRender();
  }
  TRecordingRenderer rd;
  TDesigner3D ds{&rd};
  TTestBox* nearBox = nullptr;
  TTestBox* farBox = nullptr;
};

} // namespace

TEST_F(RendererFrameTest, BeginRenderTakesTheViewOfTheFrame) {
  ds.SetLinesColor(0x112233);
  ds.SetGreyLinesColor(0x445566);
  ds.SetSelectionColor(0x010203);
  ds.SetHighlightedColor(0x040506);
  ds.ActiveViewport()->SetDrawMode(dmVisibleLine);
  ds.SetAngleX(20);
  TCamera3D* cam = ds.Camera();
  rd.BeginRender(ds.ActiveViewport());
  EXPECT_EQ(rd.Camera(), cam);
  EXPECT_TRUE(SameMatrix(rd.ModelViewMatrix(), cam->ModelViewMatrix()));
  EXPECT_TRUE(SameMatrix(rd.ProjectionMatrix(), cam->ProjectionMatrix()));
  EXPECT_TRUE(SameMatrix(rd.TransformMatrix(), cam->TransformMatrix()));
  EXPECT_TRUE(SameVector(rd.ViewPos(), cam->ViewPosition()));
  EXPECT_TRUE(SameVector(rd.ViewDir(), cam->ViewDirection()));
  EXPECT_EQ(rd.DrawMode(), dmVisibleLine);
  EXPECT_EQ(rd.LinesColor(), 0x112233u);
  EXPECT_EQ(rd.SelectionColor(), 0x010203u);
  EXPECT_EQ(rd.HighlightedColor(), 0x040506u);
  rd.EndRender();
  rd.SetForceGreyLinesColor(true);
  rd.BeginRender(ds.ActiveViewport());
  EXPECT_EQ(rd.LinesColor(), 0x445566u);
}

TEST_F(RendererFrameTest, TheDrawOrderIsRefreshedOnlyWhenTheViewTurnsOrTheModelChanges) {
  Frame(); // the first frame always counts as turned
  EXPECT_TRUE(rd.ViewRotated());
  EXPECT_EQ(DrawOrder(), (std::vector<TObject3D*>{farBox, nearBox})); // the most distant first
  const int sorted = nearBox->ZOrderCount;
  ASSERT_GT(sorted, 0);

  for (bool perspective : {true, false}) {
    ds.SetPerspective(perspective);
    Frame(); // a change of projection
    const int before = nearBox->ZOrderCount;
    // Zooming and panning keep the order.
    ds.SetScale(ds.Scale() * 3);
    Frame();
    EXPECT_FALSE(rd.ViewRotated()) << perspective;
    ds.SetMoveX(40);
    ds.SetMoveY(-15);
    Frame();
    EXPECT_FALSE(rd.ViewRotated()) << perspective;
    EXPECT_EQ(nearBox->ZOrderCount, before) << perspective;
  }

  // Turning the view about Y reverses the order, also by an exact half turn
  // in parallel projection.
  const int before = nearBox->ZOrderCount;
  ASSERT_FALSE(ds.Perspective());
  ds.SetAngleY(180);
  Frame();
  EXPECT_TRUE(rd.ViewRotated());
  EXPECT_GT(nearBox->ZOrderCount, before);
  EXPECT_EQ(DrawOrder(), (std::vector<TObject3D*>{nearBox, farBox}));
  ds.SetPerspective(true);
  Frame();
  ds.SetAngleY(150);
  Frame();
  EXPECT_TRUE(rd.ViewRotated());

  // A model change between frames refreshes it once, without a turn.
  const int unchanged = nearBox->ZOrderCount;
  Frame();
  EXPECT_EQ(nearBox->ZOrderCount, unchanged);
  nearBox->SetPosition({0, 0, -300});
  EXPECT_TRUE(rd.ModelChanged());
  Frame();
  EXPECT_FALSE(rd.ViewRotated());
  EXPECT_GT(nearBox->ZOrderCount, unchanged);
  EXPECT_FALSE(rd.ModelChanged());
  EXPECT_EQ(DrawOrder(), (std::vector<TObject3D*>{farBox, nearBox}));
  EXPECT_EQ(rd.Frames, 12); // each frame begun was ended
  EXPECT_EQ(rd.FramesEnded, 12);
}

TEST_F(RendererFrameTest, TheNullRendererOpensItsFrameOnTheActiveViewport) {
  TDesigner3D own;
  TTestBox* box = TTestBox::CreateOwned(own.Model());
  TViewport3D* second = new TViewport3D(&own);
  own.SetActiveViewport(second);
  second->SetDrawMode(dmLines);
  own.Update();
  EXPECT_EQ(own.Render()->Camera(), second->Camera());
  EXPECT_EQ(own.Render()->DrawMode(), dmLines);
  EXPECT_GT(box->ZOrderCount, 0);
  EXPECT_FALSE(own.Render()->ModelChanged());

  TDesigner3D empty; // nothing to draw
  empty.Update();
  EXPECT_EQ(empty.Render()->Camera(), empty.Camera());
}

TEST(Renderer, TextLengthSumsTheAdvances) {
  TNullRenderer rd;
  rd.Font()->LoadFromRes("Font3D");
  const double sum = rd.Font()->GetSymbol('A')->IncX() + rd.Font()->GetSymbol('b')->IncX();
  ASSERT_GT(sum, 0);
  const double upright = std::numbers::pi / 2;
  for (double angle : {upright, 1.0, 2.0}) {
    EXPECT_EQ(rd.TextLength("", 10, angle), 0) << angle;
    EXPECT_EQ(TNullRenderer().TextLength("Ab", 10, angle), 0) << angle; // an empty font
  }
  EXPECT_NEAR(rd.TextLength("Ab", 10, upright), 10 * sum, 1e-9);
  // A slant adds the overhang of the last letter.
  EXPECT_NEAR(rd.TextLength("Ab", 10, std::numbers::pi / 4), 10 * sum + 10, 1e-9);
  // A Cyrillic letter is measured by its 8-bit code.
  EXPECT_NEAR(rd.TextLength("Я", 2, upright), 2 * rd.Font()->GetSymbol(223)->IncX(), 1e-9);
}

TEST(Renderer, DrawTextPlacesTheStrokes) {
  TRecordingRenderer idle(false);
  idle.Font()->LoadFromRes("Font3D");
  idle.DrawText({1, 2, 3}, "A1", 10, std::numbers::pi / 2);
  EXPECT_TRUE(idle.Calls.empty()); // outside a frame nothing is drawn
  EXPECT_EQ(idle.Lines2D.Count(), 0);

  TRecordingRenderer rd;
  TFont3D* font = rd.Font();
  TFont3DSymbol* one = font->GetSymbol('1');
  TFont3DSymbol* a = font->GetSymbol('A');
  one->Lines().Clear();
  one->Lines().Add(0.0f, 0.0f);
  one->Lines().Add(0.0f, 1.0f);
  one->SetIncX(0.5);
  a->Lines().Clear();
  a->Lines().Add(0.25f, 0.5f);
  a->Lines().Add(0.5f, 0.5f);

  struct Case {
    double size, angle;
    std::vector<TVector3d> points;
  } cases[] = {
      // Upright: the second letter starts one advance further on.
      {10, std::numbers::pi / 2, {{1, 2, 3}, {1, 12, 3}, {8.5, 7, 3}, {11, 7, 3}}},
      // A negative size mirrors vertically and still runs to the right.
      {-10, std::numbers::pi / 2, {{1, 2, 3}, {1, -8, 3}, {8.5, -3, 3}, {11, -3, 3}}},
      // Upright strokes at 45 degrees lean to the right by their height.
      {10, std::numbers::pi / 4, {{1, 2, 3}, {11, 12, 3}, {13.5, 7, 3}, {16, 7, 3}}},
  };
  for (const Case& c : cases) {
    rd.Lines2D.Clear();
    rd.Calls.clear();
    rd.DrawText({1, 2, 3}, "1A", c.size, c.angle);
    ASSERT_EQ(rd.Lines2D.Count(), 4) << c.size;
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(SameVector(rd.Lines2D[i], c.points[size_t(i)])) << c.size << " " << c.angle << " point " << i;
    EXPECT_EQ(rd.MatrixDepth(), 0);
    EXPECT_EQ(std::count(rd.Calls.begin(), rd.Calls.end(), "lines2d"), 2);
  }
  // The other forms start at (0, 0, 0) and at (x, y, 0).
  rd.Lines2D.Clear();
  rd.DrawText("1", 2, std::numbers::pi / 2);
  rd.DrawText(5, 6, "1", 2, std::numbers::pi / 2);
  ASSERT_EQ(rd.Lines2D.Count(), 4);
  EXPECT_TRUE(SameVector(rd.Lines2D[1], {0, 2, 0}));
  EXPECT_TRUE(SameVector(rd.Lines2D[3], {5, 8, 0}));
}
