// The blocks window's tree: what it lists, the tree cursor's temporary
// highlighting, choosing and un-choosing nested blocks, and a drawing that
// changes under an open window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "commands2d/KomBlocks.h"
#include "doc2d/Blocks2D.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

// The drawing these tests share has two layers. The first holds Б1 with Б2 nested in it; the
// second holds a frame block with Б3 inside. Each block also gets one line of its own.
class TKomBlocksTest : public TClipboardCommandsTest {
protected:
  void SetUp() override {
    TClipboardCommandsTest::SetUp();
    Layer()->ImjS = "Основной";
    B1 = AddBlock(Layer(), "Б1");
    B2 = AddBlock(B1->Structur.get(), "Б2");
    // The frame is the sole block at the top of this layer, so neither the layer, the frame nor Б3
    // may become a node. That is why the listing test expects three nodes and not six.
    Layer2 = Gpr().TekWid->AddS(2, "Рамка", true);
    TBlock* ramka = AddBlock(Layer2, "$$$Ramka");
    AddBlock(ramka->Structur.get(), "Б3");
    FOldHook = ShowBlockFormHook();
    // Instead of opening a window, the hook notes the mode it was asked for and fills the tree, so
    // the tests work on the tree alone.
    ShowBlockFormHook() = [this](int32_t kt) {
      Shown.push_back(kt);
      BlockTree2D().Init(kt);
    };
  }
  void TearDown() override {
    ShowBlockFormHook() = FOldHook;
    // The tree object is shared between tests and its nodes point at blocks of this drawing, so it
    // is emptied before the base fixture is torn down.
    BlockTree2D() = TBlockTree();
    TClipboardCommandsTest::TearDown();
  }
  // The layer owns the new block; the returned pointer is just a view of it and lasts as long as
  // the layer keeps the block.
  static TBlock* AddBlock(TOblBufer* layer, const std::string& name) {
    auto block = std::make_unique<TBlock>(TPColor{}, name, false);
    NewLin(block->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 1});
    return static_cast<TBlock*>(layer->Add(std::move(block)));
  }
  static std::vector<int32_t> Images() {
    std::vector<int32_t> out;
    for (const auto& n : BlockTree2D().Nodes())
      out.push_back(n.Image);
    return out;
  }

  TBlock *B1 = nullptr, *B2 = nullptr;
  TOblBufer* Layer2 = nullptr;
  std::vector<int32_t> Shown;

private:
  std::function<void(int32_t)> FOldHook;
};

TEST_F(TKomBlocksTest, TheTreeListsNestedBlocksWithoutTheFrame) {
  StartCommand(cmBlockSelectByName);
  EXPECT_EQ(Shown, std::vector<int32_t>{BlockFormMode});
  EXPECT_TRUE(Site.Called("UpdateContent"));
  EXPECT_EQ(CurrentClass(), cmDefault);
  const TBlockTree& t = BlockTree2D();
  ASSERT_EQ(t.Nodes().size(), 3u);
  EXPECT_EQ(t.Nodes()[0].Text, "Слой-Основной");
  EXPECT_EQ(t.Nodes()[0].Image, ImageLayer);
  EXPECT_EQ(t.Nodes()[1].Text, "Б1");
  EXPECT_EQ(t.Nodes()[1].Parent, 0);
  EXPECT_EQ(t.Nodes()[2].Text, "Б2");
  EXPECT_EQ(t.Nodes()[2].Parent, 1);
  // The layer node carries -1 and a block that is not chosen carries 0; a chosen block shows 1 in
  // the next test.
  EXPECT_EQ(Images(), (std::vector<int32_t>{-1, 0, 0}));
  EXPECT_EQ(t.Caption(), "Выделение блоков");
  EXPECT_FALSE(t.Button1Visible());
  EXPECT_EQ(t.Button2Caption(), "OK");
  EXPECT_EQ(t.Kto(), 15);
  EXPECT_TRUE(t.Dbl());
  EXPECT_EQ(t.Selected(), 0);
  EXPECT_EQ(t.IndexJrk(), -1);
}

TEST_F(TKomBlocksTest, ChoosingTakesDescendantsAndUnchoosingTakesAncestors) {
  TBlockTree& t = BlockTree2D();
  t.Init(BlockFormMode);
  int32_t changes = 0;
  t.OnChanged = [&] { changes++; };
  t.Choose(1);
  EXPECT_EQ(Images(), (std::vector<int32_t>{-1, 1, 1}));
  // Only Б1 is highlighted; its highlighting reaches what it holds.
  EXPECT_TRUE(B1->jrk);
  EXPECT_TRUE(B2->jrk);
  EXPECT_EQ(t.IndexJrk(), -1);
  EXPECT_EQ(changes, 1);
  t.OnChanged = nullptr;
  // Un-choosing Б2 also clears the mark of Б1, since a chosen block must have its whole content
  // chosen. The highlighting follows a different rule: it leaves Б2 but stays on Б1.
  t.Choose(2);
  EXPECT_EQ(Images(), (std::vector<int32_t>{-1, 0, 0}));
  EXPECT_TRUE(B1->jrk);
  EXPECT_FALSE(B2->jrk);
  t.Choose(0); // a layer node changes nothing
  EXPECT_EQ(Images(), (std::vector<int32_t>{-1, 0, 0}));
}

TEST_F(TKomBlocksTest, TheTreeCursorHighlightsForAMoment) {
  TBlockTree& t = BlockTree2D();
  t.Init(BlockFormMode);
  t.SelectNode(1);
  EXPECT_TRUE(B1->jrk);
  EXPECT_EQ(t.IndexJrk(), 1);
  t.SelectNode(2);
  // The tree remembers one temporarily highlighted node. Moving from node 1 to node 2 first takes
  // the highlighting off Б1, then gives it to Б2.
  EXPECT_FALSE(B1->jrk);
  EXPECT_TRUE(B2->jrk);
  EXPECT_EQ(t.IndexJrk(), 2);
  t.FocusLost();
  EXPECT_FALSE(B1->jrk);
  EXPECT_FALSE(B2->jrk);
  EXPECT_EQ(t.IndexJrk(), -1);
  // Chosen blocks keep their highlighting under the cursor and after the
  // focus went.
  t.Choose(1);
  t.SelectNode(1);
  // Б1 is already highlighted by the choice, so the cursor adds nothing and IndexJrk stays -1.
  // FocusLost then has no temporary highlighting to take away.
  EXPECT_EQ(t.IndexJrk(), -1);
  t.SelectNode(2);
  EXPECT_EQ(t.IndexJrk(), -1);
  t.FocusLost();
  EXPECT_TRUE(B1->jrk);
  EXPECT_TRUE(B2->jrk);
}

TEST_F(TKomBlocksTest, TheElementPickedInTheDrawingBecomesTheCursorsNode) {
  TBlockTree& t = BlockTree2D();
  t.Init(BlockFormMode);
  B1->jrk = true;
  t.ElementPicked(B1);
  EXPECT_EQ(t.Selected(), 1);
  // ElementPicked sets the image opposite to the jrk it finds, because a pick reports the block
  // before flipping its highlighting. A highlighted block is therefore about to become un-chosen.
  EXPECT_EQ(t.Nodes()[1].Image, ImageBlock);
  B1->jrk = false;
  t.ElementPicked(B1);
  EXPECT_EQ(t.Nodes()[1].Image, ImageChosen);
}

TEST_F(TKomBlocksTest, TheOpenWindowFollowsThePicksInTheDrawing) {
  TBlockTree& t = BlockTree2D();
  StartCommand(cmBlockSelectByName);
  ASSERT_TRUE(t.IsOpen());
  ASSERT_EQ(t.Nodes()[1].Block, B1);
  t.SelectNode(0);
  // The pick highlights Б1: its node becomes the cursor's, chosen.
  CommandState2D().Point = {0.5, 0.5};
  ASSERT_TRUE(Window->PickElementAtCursor(true));
  EXPECT_TRUE(B1->jrk);
  EXPECT_EQ(t.Selected(), 1);
  EXPECT_EQ(t.Nodes()[1].Image, ImageChosen);
  // Picked again, un-highlighted.
  ASSERT_TRUE(Window->PickElementAtCursor(true));
  EXPECT_FALSE(B1->jrk);
  EXPECT_EQ(t.Nodes()[1].Image, ImageBlock);
  // Closed, the window no longer follows.
  t.Close();
  EXPECT_FALSE(t.IsOpen());
  ASSERT_TRUE(Window->PickElementAtCursor(true));
  // The pick itself still succeeds, but the node keeps the image it had when the window closed.
  EXPECT_EQ(t.Nodes()[1].Image, ImageBlock);
}

TEST_F(TKomBlocksTest, OnlyFrameBlocksGiveAnEmptyTree) {
  Layer()->AllClear();
  TBlockTree& t = BlockTree2D();
  t.Init(BlockFormMode);
  EXPECT_TRUE(t.Nodes().empty());
  EXPECT_EQ(t.Selected(), -1);
  // With no nodes, index 0 is out of range. Both calls have to return without touching a node, and
  // the test passes by getting through them.
  t.Choose(0);
  t.SelectNode(0);
}

TEST_F(TKomBlocksTest, ADeletedBlockLeavesNoNodeThatActs) {
  TBlockTree& t = BlockTree2D();
  t.Init(BlockFormMode);
  int32_t refills = 0;
  t.OnChanged = [&] { refills++; };
  Layer()->Zaswet(0, true);
  CollectSelection();
  StartCommand("TscmDeleteSelected");
  // The node of the freed block is not touched: the tree is refilled.
  refills = 0;
  // Node 1 still stands for the deleted Б1 here. The counter was set back to zero just before, so
  // a refill counted now comes from Choose and not from the delete command.
  t.Choose(1);
  EXPECT_GE(refills, 1);
  EXPECT_TRUE(t.Nodes().empty());
  // The handler refers to a local counter while the tree outlives this test body, so it is taken
  // off before the counter goes away.
  t.OnChanged = nullptr;
}

TEST_F(TKomBlocksTest, ClosingFinishesTheCurrentCommand) {
  StartCommand("TscmClipboardCopy");
  ASSERT_NE(CommandState2D().Current, nullptr);
  BlockTree2D().Close();
  // Close asks the command to finish by setting its flag; the command is still the current one at
  // this point.
  EXPECT_TRUE(CommandState2D().Current->CmdFinish);
}

} // namespace
} // namespace orv::test
