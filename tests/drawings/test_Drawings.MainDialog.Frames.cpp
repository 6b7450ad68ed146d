// The list frames of the drawing-creation pages: the mask list, the
// fastener-hole tree and the edge-band list with what they store.
#include <gtest/gtest.h>

#include "drawings/Drawings.MainDialog.Frames.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Each step starts from the state the previous one left: Edit is the text box, Masks the stored
// rows, Selected the current row. EditedItem makes Enter write Edit back into that row; without it
// Enter returns false.
TEST(MaskList, AddDeleteClickAndEnter) {
  TMaskList m;
  m.Masks = {"Гвозд*"};
  m.Edit = "гвозд*";
  EXPECT_FALSE(m.Add()); // listed in another case
  m.Edit = "";
  EXPECT_FALSE(m.Add());
  m.Edit = "Шкант?8*";
  EXPECT_TRUE(m.Add());
  EXPECT_EQ(m.Masks, (std::vector<std::string>{"Гвозд*", "Шкант?8*"}));
  EXPECT_TRUE(m.Edit.empty());
  EXPECT_FALSE(m.Enter()); // nothing edited: the focus moves on
  m.Click(1);
  EXPECT_EQ(m.Edit, "Шкант?8*");
  EXPECT_TRUE(m.EditedItem);
  m.Edit = "гвозд*"; // replaced without the duplicate test
  EXPECT_TRUE(m.Enter());
  EXPECT_EQ(m.Masks[1], "гвозд*");
  // Row 1 was the last one, so the selection moves up to 0. The edit ends too, since the row it
  // belonged to is gone.
  m.Delete();
  EXPECT_EQ(m.Masks, (std::vector<std::string>{"Гвозд*"}));
  EXPECT_EQ(m.Selected, 0);
  EXPECT_FALSE(m.EditedItem);
  m.Delete();
  EXPECT_TRUE(m.Masks.empty());
  EXPECT_EQ(m.Selected, -1);
  // With Selected at -1 there is no row to erase, and the call has to leave the empty list alone.
  m.Delete(); // nothing selected
}

// One fastener with three blind holes, 5, 7 and 8 in diameter and 10 deep, the last one unchecked
// in the filter. Data goes from the model and the filter into List, and from there into Frame.
class FastHolesFrame : public ::testing::Test {
protected:
  void SetUp() override {
    FreeDrawingsParams();
    // Filter points into the shared parameters and does not own anything. It is taken after
    // FreeDrawingsParams, because freeing them would leave an earlier pointer dangling.
    Filter = &DrawingsParams()->ActiveSet()->Drawing().AdvParams().FastFilter;
    Filter->Exceptions().Clear();
    TFastener* f = TFastener::CreateOwned(Ds.Model());
    f->SetName("Конфирмат 7x50");
    for (double d : {5.0, 7.0, 8.0}) {
      THole* h = f->AddHole();
      h->SetDiameter(d);
      h->SetDepth(10);
      h->SetDrillMode(hdmBlind);
    }
    // The filter names a hole by its full name: the fastener's name, a space and the short name.
    // Diameter 8 and depth 10 give "[D=8x10]", so the third hole starts unchecked.
    Filter->UserUnChecked().Add("Конфирмат 7x50 [D=8x10]");
    List.SetFastFilter(Filter);
    List.AddFasteners(Ds.Model());
    Frame.AddFasteners(List, *Filter);
  }
  void TearDown() override { FreeDrawingsParams(); }

  TDesigner3D Ds;
  TFastenerList List;
  TCreateDrawingsParamsObjFilter* Filter = nullptr;
  TFastHolesVisibleModel Frame;
};

// A root's state follows from its holes: all checked, none checked, or mixed. Here 5 and 7 are
// checked and 8 is not, which gives frsMixed at the start.
TEST_F(FastHolesFrame, RootsShowTheirHolesStateAndPassTheirCheckOn) {
  ASSERT_EQ(Frame.RootCount(), 1);
  ASSERT_EQ(Frame.Root(0).Holes.size(), 3u);
  EXPECT_EQ(Frame.Root(0).Holes[2].Hole->ShortName, "[D=8x10]");
  EXPECT_EQ(Frame.RootState(0), frsMixed);
  Frame.SetRootChecked(0, true);
  EXPECT_EQ(Frame.RootState(0), frsChecked);
  for (const auto& h : Frame.Root(0).Holes)
    EXPECT_TRUE(h.Checked);
  // Unchecking one hole of three turns the root back to mixed without touching the other two.
  Frame.SetHoleChecked(0, 0, false);
  EXPECT_EQ(Frame.RootState(0), frsMixed);
  Frame.SetRootChecked(0, false);
  EXPECT_EQ(Frame.RootState(0), frsUnchecked);
}

// Two rounds of mask, save and reload on one filter. The second round relies on what the first one
// saved.
TEST_F(FastHolesFrame, MasksMatchFullNamesAndSavingMovesTheChangedHoles) {
  Frame.MaskList.Edit = "конф*";
  ASSERT_TRUE(Frame.MaskList.Add());
  Frame.ApplyMasks();
  EXPECT_EQ(Frame.RootState(0), frsUnchecked); // the short names do not match, the full ones do
  Frame.MaskList.Edit = "КОНФ*";
  EXPECT_FALSE(Frame.MaskList.Add());
  // Holes 5 and 7 changed from checked to unchecked and join 8, which was listed before. The
  // result is in name order with each name once, although the 8 name was put in first.
  Frame.SaveFasteners(*Filter);
  EXPECT_EQ(
      Filter->UserUnChecked().Items(),
      (std::vector<std::string>{"Конфирмат 7x50 [D=5x10]", "Конфирмат 7x50 [D=7x10]", "Конфирмат 7x50 [D=8x10]"}));
  EXPECT_EQ(Filter->UserChecked().Count(), 0);
  EXPECT_EQ(Filter->Exceptions().Items(), (std::vector<std::string>{"конф*"}));

  // Removing the mask checks nothing again; a hole checked by hand moves
  // back to UserChecked.
  Frame.AddFasteners(List, *Filter);
  // The reload brought the saved mask back as row 0, and Delete works on the selected row.
  Frame.MaskList.Selected = 0;
  Frame.MaskList.Delete();
  Frame.SetHoleChecked(0, 2, true);
  Frame.SaveFasteners(*Filter);
  // A name moves between the two lists: entering it in UserChecked takes it out of UserUnChecked,
  // so the filter does not hold both answers for one hole.
  EXPECT_TRUE(Filter->UserChecked().Contains("Конфирмат 7x50 [D=8x10]"));
  EXPECT_FALSE(Filter->UserUnChecked().Contains("Конфирмат 7x50 [D=8x10]"));
  EXPECT_EQ(Filter->Exceptions().Count(), 0);
}

// The direct call to MoveFilterName leaves "ПВХ 2" in UserChecked, so the frame's save further
// down has to move it back again.
TEST(ButtsFrame, MovesChangedBandsBetweenTheFilterLists) {
  TCreateDrawingsParamsObjFilter filter("Butt", "");
  filter.UserUnChecked().Add("ПВХ 2");
  MoveFilterName(filter, "ПВХ 2", true);
  EXPECT_TRUE(filter.UserChecked().Contains("ПВХ 2"));
  EXPECT_FALSE(filter.UserUnChecked().Contains("ПВХ 2"));

  TButtsVisibleModel frame;
  // All three bands change before the save, two through the mask and one by hand, so that both
  // filter lists receive names.
  frame.Nodes = {{"ПВХ 0.4", true, true}, {"ПВХ 2", true, true}, {"Меламин", false, false}};
  frame.MaskList.Masks = {"пвх*"};
  frame.ApplyMasks();
  EXPECT_FALSE(frame.Nodes[0].State);
  EXPECT_FALSE(frame.Nodes[1].State);
  // "Меламин" does not match "пвх*", so ApplyMasks left it alone and this check by hand is what
  // gets saved.
  frame.Nodes[2].State = true;
  frame.SaveButts(filter);
  EXPECT_EQ(filter.UserUnChecked().Items(), (std::vector<std::string>{"ПВХ 0.4", "ПВХ 2"}));
  EXPECT_EQ(filter.UserChecked().Items(), (std::vector<std::string>{"Меламин"}));
  EXPECT_EQ(filter.Exceptions().Items(), (std::vector<std::string>{"пвх*"}));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST(ModelViewFrame, ScalesStylesAndPositions) {
  // Point and comma both work as decimal separators and 0.001 is still accepted. Zero, 0.0009, an
  // empty text and a text that is no number fall back to 0.1.
  struct Case {
    std::string text;
    double value;
  } cases[] = {{"0", 0.1}, {"abc", 0.1}, {"0.25", 0.25}, {"0,5", 0.5}, {"0.001", 0.001}, {"0.0009", 0.1}, {"", 0.1}};
  for (const Case& c : cases)
    EXPECT_EQ(TModelViewParamsModel::ReadScale(c.text), c.value) << c.text;

  TOvModelViewParams p;
  p.ViewStyle = 7; // no button for it: nothing pressed
  p.PositionsEnabled = false;
  p.PositionsForAsm = true;
  p.PositionsType = 2;
  // The Inter flags decide which parts LoadParams shows. The fastener scale and the object blocks
  // are hidden here, the rest is shown.
  p.InterWithMstbFast = false;
  p.InterWithObjInBlocks = false;
  p.InterWithGagSizes = p.InterWithMstbView = p.InterPositions = true;
  p.MakeObjectsBlocks = true;
  TModelViewParamsModel m;
  m.LoadParams(p);
  EXPECT_EQ(m.ViewStyle, 0);
  EXPECT_FALSE(m.MstbFastVisible);
  EXPECT_FALSE(m.ObjectsBlocksVisible);
  EXPECT_FALSE(m.PositionControlsEnabled());
  m.MakeObjectsBlocks = false; // hidden: not saved
  m.ViewStyle = 1;
  // SaveParams puts this text through the same fallback as the table above, hence 0.1.
  m.DrawMstb = "abc";
  m.SaveParams(p);
  EXPECT_EQ(p.ViewStyle, 1);
  EXPECT_EQ(p.DrawMstb, 0.1);
  EXPECT_TRUE(p.MakeObjectsBlocks);
  EXPECT_TRUE(p.PositionsForAsm); // kept while disabled
  EXPECT_EQ(p.PositionsType, 2);
  // Loading never shows a hidden part again.
  p.InterWithMstbFast = true;
  // Visibility goes one way: the first load cleared MstbFastVisible, and the flag now being true
  // does not set it again.
  m.LoadParams(p);
  EXPECT_FALSE(m.MstbFastVisible);
}

} // namespace
} // namespace orv

#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {
namespace {

// The model holds five panels: side in the body, front and bottom in the drawer nested in it, door
// in a layer, and loose directly in the model.
TEST(BlockSpecificFrame, TheTreeOfBlocksAndLayersAndWhatUncheckedBlocksHandOn) {
  TDesigner3D ds;
  TFurnBlock* body = TFurnBlock::CreateOwned(ds.Model());
  body->SetName("Корпус");
  TFurnPanel* side = TFurnPanel::CreateOwned(body);
  TFurnBlock* drawer = TFurnBlock::CreateOwned(body);
  drawer->SetName("Ящик");
  TFurnPanel* front = TFurnPanel::CreateOwned(drawer);
  TFurnPanel* bottom = TFurnPanel::CreateOwned(drawer);
  TLayer3D* facades = TLayer3D::CreateOwned(ds.Model());
  facades->SetName("Фасады");
  TFurnPanel* door = TFurnPanel::CreateOwned(facades);
  TFurnPanel* loose = TFurnPanel::CreateOwned(ds.Model());

  TBlockSpecificModel frame;
  frame.AddModel(*ds.Model(), "Тумба");
  // This is a reference to the frame's own nodes, which FillModelList empties, so they are checked
  // before that call.
  const auto& n = frame.Nodes();
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[0].Name, "Тумба");
  EXPECT_FALSE(n[0].Checked);
  // Node 0 stands for the model itself and collects the objects that lie in no block or layer.
  EXPECT_EQ(n[0].Objects, (std::vector<TObject3D*>{loose}));
  EXPECT_EQ(n[1].Name, "Корпус");
  EXPECT_EQ(n[1].Parent, 0);
  EXPECT_EQ(n[2].Name, "Ящик");
  EXPECT_EQ(n[2].Parent, 1);
  EXPECT_EQ(n[3].Name, "Фасады");
  EXPECT_EQ(n[3].Objects, (std::vector<TObject3D*>{door}));
  EXPECT_TRUE(n[1].Checked && n[2].Checked && n[3].Checked);

  // An unchecked block hands its objects to its parent: the body keeps side and gains front and
  // bottom, in that order. The drawer stays in the result as an empty entry, so the count is still
  // 4.
  frame.SetChecked(2, false);
  std::vector<TBlockSpecNode> blocks = frame.FillModelList();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[1].Objects, (std::vector<TObject3D*>{side, front, bottom}));
  EXPECT_TRUE(blocks[2].Objects.empty());
  EXPECT_TRUE(frame.Nodes().empty());

  // Everything unchecked: the top block holds every object.
  frame.AddModel(*ds.Model(), "Тумба");
  // The top node receives the objects although it is unchecked itself, since nothing stands above
  // it. The 5 counts the panels; blocks and layers are not objects here.
  frame.SelectAll(false);
  blocks = frame.FillModelList();
  EXPECT_EQ(blocks[0].Objects.size(), 5u);
  for (size_t i = 1; i < blocks.size(); ++i)
    EXPECT_TRUE(blocks[i].Objects.empty());
}

} // namespace
} // namespace orv
