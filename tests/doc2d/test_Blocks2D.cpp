/*
 * Checks how highlighted elements are gathered into a named block and how blocks are broken up
 * again, both in the layer and inside other blocks. Each test builds a small layer, highlights
 * elements by index and calls one operation, then compares element order, counts and undo records.
 * The operations take their input from shared state, namely the highlighting, the scripted dialog
 * answers and the fields of Gpr(), so these are set before the call.
 */
#include <gtest/gtest.h>

#include "Child2DTestSupport.h"
#include "doc2d/Blocks2D.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

class Blocks2D : public TChild2DTest {
protected:
  // Line i runs from x = i to i + 0.5 at height y. The height marks the lines of one block, so
  // they can be told apart after the block is gone.
  TBlock* Block(const std::string& name, int lines, double y) {
    TBlock* b = NewBlock(Layer(), name, false);
    for (int i = 0; i < lines; ++i)
      NewLin(b->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{double(i), y, double(i) + 0.5, y});
    return b;
  }
};

TEST_F(Blocks2D, NameQuestionDefaultsAndCancel) {
  AddLine(0, 0, 1, 0);
  AddLine(0, 1, 1, 1);
  AddLine(0, 2, 1, 2);
  Layer()->Zaswet(0, true);
  Layer()->Zaswet(2, true);
  const int32_t records = Window->GetUndo()->Count();
  Dialogs.InputAccept = false;
  CreateBlockFromSelection();
  // A cancelled question leaves both the layer and the undo list as they were.
  EXPECT_EQ(Layer()->Count(), 3);
  EXPECT_EQ(Window->GetUndo()->Count(), records);
  ASSERT_EQ(Dialogs.Queries.size(), 1u);
  EXPECT_EQ(Dialogs.Queries[0], "Создание блока|Введите имя блока|1");

  Dialogs.InputAccept = true;
  // An empty answer falls back to the offered name, here "1".
  Dialogs.InputText = "";
  CreateBlockFromSelection();
  ASSERT_EQ(Layer()->Count(), 2);
  auto* block = dynamic_cast<TBlock*>(Layer()->Items(1));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->zagolowok, "1");
  ASSERT_EQ(block->InnerLayer()->Count(), 2);
  EXPECT_DOUBLE_EQ(dynamic_cast<TLin*>(block->InnerLayer()->Items(0))->Tli.yl1, 0);
  EXPECT_DOUBLE_EQ(dynamic_cast<TLin*>(block->InnerLayer()->Items(1))->Tli.yl1, 2);
  EXPECT_EQ(Window->GetUndo()->Count(), records + 1);
  Window->GetUndo()->Get();
  EXPECT_EQ(Layer()->Count(), 3);
}

TEST_F(Blocks2D, DefaultNameCountsNestedBlocks) {
  TBlock* outer = Block("A", 1, 0);
  NewBlock(outer->InnerLayer(), "Inner", false);
  Dialogs.InputAccept = false;
  CreateBlockFromSelection();
  ASSERT_EQ(Dialogs.Queries.size(), 1u);
  // The number offered is the count of blocks plus one, nested ones included: "A" and "Inner" give
  // 3. The question comes although nothing is highlighted.
  EXPECT_EQ(Dialogs.Queries[0], "Создание блока|Введите имя блока|3");
}

TEST_F(Blocks2D, ExplodingHighlightedBlocksIsOneUndo) {
  Block("B1", 2, 0);
  AddLine(10, 10, 11, 11);
  Block("B2", 3, 5);
  Layer()->Zaswet(0, true);
  Layer()->Zaswet(2, true);
  TOtkat* undo = Window->GetUndo();
  // CountOtkat is raised once for the whole call, and the single Get below brings back both
  // blocks.
  ++undo->CountOtkat;
  ExplodeSelectedBlocks(Layer());
  ASSERT_EQ(Layer()->Count(), 6);
  // The contents go to the end of the layer, block by block: the plain line moves up to index 0,
  // followed by two lines of B1 and three of B2.
  EXPECT_EQ(Layer()->Items(0)->nom, KindLin);
  EXPECT_DOUBLE_EQ(dynamic_cast<TLin*>(Layer()->Items(0))->Tli.xl1, 10);
  for (int i = 1; i <= 2; ++i)
    EXPECT_DOUBLE_EQ(dynamic_cast<TLin*>(Layer()->Items(i))->Tli.yl1, 0) << i;
  for (int i = 3; i <= 5; ++i)
    EXPECT_DOUBLE_EQ(dynamic_cast<TLin*>(Layer()->Items(i))->Tli.yl1, 5) << i;
  undo->Get();
  ASSERT_EQ(Layer()->Count(), 3);
  EXPECT_EQ(Layer()->Items(0)->BlockHeading(), "B1");
  EXPECT_EQ(Layer()->Items(1)->nom, KindLin);
  EXPECT_EQ(Layer()->Items(2)->BlockHeading(), "B2");
}

TEST_F(Blocks2D, ExplodeRestoresNoDrawAndSkipsEmptyBlocks) {
  TBlock* empty = NewBlock(Layer(), "E", false);
  (void)empty;
  const int32_t records = Window->GetUndo()->Count();
  Gpr().NajdPrm[1].OblAdres = Layer();
  Gpr().NajdPrm[1].adres = 0;
  Gpr().NeRisovat = true;
  // An empty block counts as handled, but it stays in the layer and adds no undo record.
  EXPECT_TRUE(ExplodeBlock());
  EXPECT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(Window->GetUndo()->Count(), records);
  Block("F", 2, 1);
  Gpr().NajdPrm[1].adres = 1;
  EXPECT_TRUE(ExplodeBlock());
  EXPECT_TRUE(Gpr().NeRisovat);
  EXPECT_EQ(Layer()->Count(), 3);
  // NeRisovat is global, so it is put back for the tests that follow.
  Gpr().NeRisovat = false;
}

TEST_F(Blocks2D, NestedHighlightedBlockExplodesInside) {
  TBlock* outer = Block("O", 1, 0);
  TBlock* inner = NewBlock(outer->InnerLayer(), "I", false);
  NewLin(inner->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 3, 1, 3});
  NewLin(inner->InnerLayer(), TPColor{}, 1, 0, 0, 0, LIN{0, 4, 1, 4});
  // Only the inner block is highlighted. Its two lines join the one already in the outer block, 1
  // + 2 = 3, and the outer block itself stays whole.
  inner->jrk = true;
  ExplodeSelectedBlocks(Layer());
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(outer->InnerLayer()->Count(), 3);
}

} // namespace
} // namespace orv::test
