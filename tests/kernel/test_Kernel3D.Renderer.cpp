#include <gtest/gtest.h>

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
