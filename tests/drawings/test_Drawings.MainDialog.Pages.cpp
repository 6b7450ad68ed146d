// The settings pages of the drawing-creation dialog: controls loaded from a
// settings set, their rules, and the values saved back.
#include <gtest/gtest.h>

#include "../base/BaseTestSupport.h"
#include "drawings/Drawings.MainDialog.Pages.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Params.Xml.h"

namespace orv {
namespace {

// Tests change Set, call Load to fill the controls, act on Pages, then call Save and look at Set
// again. Message boxes land in Boxes instead of on the screen.
class DrawingsPagesTest : public ::testing::Test {
protected:
  void Load() {
    Pages.LoadDrawingPages(Set);
    Pages.LoadAssemblyPage(Set);
    Pages.LoadSpecifPages(Set);
    Pages.LoadBasePicture(Set);
  }
  // Only the drawing pages receive canClose and can refuse closing; the assembly and specification
  // pages are saved after them either way.
  bool Save() {
    bool canClose = true;
    Pages.SaveDrawingPages(Set, canClose);
    Pages.SaveAssemblyPage(Set);
    Pages.SaveSpecifPages(Set);
    return canClose;
  }
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Set.Drawing().AdvParams(); }

  TAlignModelsPanel Models;
  // Pages is built from Models, so Models has to stay declared before it: members are constructed
  // in order of declaration.
  TDrawingsPages Pages{Models};
  TCreateDrawingsParamsSet Set;
  test::TScriptedPresenter Boxes;
};

// Stored types run from 1 to 9 and list indexes from 0 to 8, so loading subtracts one and saving
// adds it back.
TEST_F(DrawingsPagesTest, LineTypeListsOfferTheNineTypesTheReaderKeeps) {
  EXPECT_EQ(PageLineTypeCount, 9);
  // Stored 5 selects index 4 and is saved as 5. Values outside the range end at the nearest item:
  // 0 selects index 0 and is saved as 1, 10 selects index 8 and is saved as 9.
  struct Case {
    uint8_t stored;
    int32_t index;
    uint8_t saved;
  } cases[] = {{5, 4, 5}, {1, 0, 1}, {9, 8, 9}, {8, 7, 8}, {0, 0, 1}, {10, 8, 9}};
  for (const Case& c : cases) {
    Adv().ButtsLineType = c.stored;
    Adv().ContourLineType = c.stored;
    Load();
    EXPECT_EQ(Pages.Value(pcButtsLineType).Index, c.index) << int(c.stored);
    EXPECT_EQ(Pages.Value(pcContourLineType).Index, c.index) << int(c.stored);
    Save();
    EXPECT_EQ(Adv().ButtsLineType, c.saved) << int(c.stored);
    EXPECT_EQ(Adv().ContourLineType, c.saved) << int(c.stored);
  }
  // A stored 200 reads as 8 and so selects the eighth item.
  TNativeXml doc("Adv");
  doc.Root().WriteInteger("ButtsLineType", 200);
  // Here the reader limits the value before the page sees it. That is why 200 ends at index 7,
  // while a 10 set directly in the table above ended at index 8.
  Adv().LoadFrom(doc.Root());
  Load();
  EXPECT_EQ(Pages.Value(pcButtsLineType).Index, 7);
  Pages.SetIndex(pcButtsLineType, 9); // past the last item
  EXPECT_EQ(Pages.Value(pcButtsLineType).Index, 8);
}

// While the blank's contour is not drawn, pcFastOtKromki is held checked. Whether it is enabled
// depends on pcDrawFastSizes instead.
TEST_F(DrawingsPagesTest, BlankContourRuleAndItsCheckOnSaving) {
  Adv().ContourBlankType = cbtNotDraw;
  Set.Drawing().DrawFastSizes = false;
  Set.Drawing().DrawFastOtKromki = false;
  Load();
  EXPECT_FALSE(Pages.Value(pcFastOtKromki).Enabled);
  // The set stores false, but cbtNotDraw forces the check on loading.
  EXPECT_TRUE(Pages.Value(pcFastOtKromki).Checked);
  Pages.SetChecked(pcDrawFastSizes, true);
  EXPECT_TRUE(Pages.Value(pcFastOtKromki).Enabled);
  Pages.SetIndex(pcContourBlank, cbtDraw);
  EXPECT_TRUE(Pages.Value(pcFastOtKromki).Enabled);
  // With the contour drawn the box can be cleared. Going back to cbtNotDraw checks it again.
  Pages.SetChecked(pcFastOtKromki, false);
  Pages.SetIndex(pcContourBlank, cbtNotDraw);
  EXPECT_TRUE(Pages.Value(pcFastOtKromki).Checked);

  // Sizes taken from the blank contradict a blank that is not drawn, so saving reports it and
  // canClose becomes false.
  Pages.SetIndex(pcGabaritSize, gsBlank);
  Pages.SetChecked(pcTableOper, true);
  EXPECT_FALSE(Save());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent,
            "Отрисовка контура заготовки отключена.\rИзмените настройку \"Габаритные размеры\"");
  EXPECT_TRUE(Adv().TableOperCreate); // the rest is stored all the same
  // Drawing the blank on its second layer also counts as drawn, which resolves the conflict
  // without changing the size setting.
  Pages.SetIndex(pcContourBlank, cbtDraw2Layer);
  // Emptied first, so that the check below speaks for the second save alone.
  Boxes.Shown.clear();
  EXPECT_TRUE(Save());
  EXPECT_TRUE(Boxes.Shown.empty());
}

// The front view belongs to each assembly drawing: a set without it loads with the button pressed,
// and releasing the button has no effect. The stored {avTop} is therefore saved as front and top.
TEST_F(DrawingsPagesTest, ViewsKeepTheFrontPressed) {
  Set.Assembly().AsmViews = TAsmViews{avTop};
  Load();
  EXPECT_TRUE(Pages.Value(pcViewFront).Checked);
  EXPECT_TRUE(Pages.Value(pcViewTop).Checked);
  EXPECT_FALSE(Pages.Value(pcViewBack).Checked);
  Pages.SetChecked(pcViewFront, false);
  EXPECT_TRUE(Pages.Value(pcViewFront).Checked);
  Save();
  EXPECT_EQ(Set.Assembly().AsmViews, (TAsmViews{avFront, avTop}));
  // Pins the bits behind the view constants as well as their names; reordering the constants would
  // change this text.
  EXPECT_EQ(ByteSetToText(Set.Assembly().AsmViews.Bits()), "EQ==");
}

// Some boxes depend on a file format: one sheet needs XLS, the added material needs GOST.
// Switching the format off disables or clears its box.
TEST_F(DrawingsPagesTest, FileFormatsAndTheirBoxes) {
  Set.Specif().FileFormats = TSpecifFileFormats{ffXLS, ffGOST};
  Set.Specif().OutPutXLSinOneSheet = true;
  Set.Specif().AddGOSTMater = true;
  Set.Specif().isTableWithoutSplitMaterial = true;
  Load();
  EXPECT_TRUE(Pages.Value(pcXLSOneSheet).Enabled);
  // The control says the opposite of the stored flag: isTableWithoutSplitMaterial true shows as
  // unchecked, and checking the box saves false.
  EXPECT_FALSE(Pages.Value(pcSplitMaterial).Checked);
  Pages.SetChecked(pcFfXLS, false);
  EXPECT_FALSE(Pages.Value(pcXLSOneSheet).Enabled);
  EXPECT_FALSE(Pages.Value(pcXLSOneSheet).Checked);
  Pages.SetChecked(pcFfGOST, false);
  EXPECT_FALSE(Pages.Value(pcAddGOSTMater).Checked);
  Pages.SetChecked(pcFfGOST, true);
  EXPECT_TRUE(Pages.Value(pcAddGOSTMater).Enabled);
  EXPECT_FALSE(Pages.Value(pcAddGOSTMater).Checked); // not restored
  Pages.SetChecked(pcFfGOST, false);
  // Choosing assembly and fasteners together makes the two separate choices pointless, so both are
  // disabled.
  Pages.SetChecked(pcForAsmFast, true);
  EXPECT_FALSE(Pages.Value(pcForAssembly).Enabled);
  EXPECT_FALSE(Pages.Value(pcForFastener).Enabled);
  for (TPageCtl c : {pcFfLDW, pcFfDBF, pcFfXML})
    Pages.SetChecked(c, true);
  Pages.SetChecked(pcSplitMaterial, true);
  Save();
  // XLS and GOST were switched off above, so just the three formats checked in the loop remain.
  EXPECT_EQ(Set.Specif().FileFormats, (TSpecifFileFormats{ffLDW, ffDBF, ffXML}));
  EXPECT_EQ(ByteSetToText(Set.Specif().FileFormats.Bits()), "JQ==");
  EXPECT_FALSE(Set.Specif().isTableWithoutSplitMaterial);
  EXPECT_FALSE(Set.Specif().OutPutXLSinOneSheet);
}

// The lists have fewer items than the enums have values. A value without an item of its own shows
// a neighbouring item, and saving must not replace it with that item unless the user picks one.
TEST_F(DrawingsPagesTest, StoredValuesTheListsCannotShowAreKept) {
  Adv().FirstViewMirror = fvmMaxCuts;
  Set.Specif().SortAssemblyType = sstWidth;
  Load();
  EXPECT_EQ(Pages.Value(pcFirstViewMirror).Index, 2);
  EXPECT_EQ(Pages.Value(pcSortAssembly).Index, 3);
  Save();
  EXPECT_EQ(Adv().FirstViewMirror, fvmMaxCuts);
  EXPECT_EQ(Set.Specif().SortAssemblyType, sstWidth);
  Pages.SetIndex(pcFirstViewMirror, 1);
  // The index is 3 already, yet setting it counts as a choice: the stored sstWidth gives way to
  // sstCount, the value item 3 really stands for.
  Pages.SetIndex(pcSortAssembly, 3);
  Save();
  EXPECT_EQ(Adv().FirstViewMirror, fvmMaxBackHoles);
  EXPECT_EQ(Set.Specif().SortAssemblyType, sstCount);

  // sstCount and sstHeight both show index 3. Each survives a load and save, so the saved value
  // cannot come from the index alone.
  struct Case {
    TSpecifSortType stored;
    int32_t index;
  } cases[] = {{sstNone, 0}, {sstName, 2}, {sstCount, 3}, {sstHeight, 3}};
  for (const Case& c : cases) {
    Set.Specif().SortAssemblyType = c.stored;
    Load();
    EXPECT_EQ(Pages.Value(pcSortAssembly).Index, c.index);
    Save();
    EXPECT_EQ(Set.Specif().SortAssemblyType, c.stored);
  }
}

// A text that is no number saves the field's default, not the value loaded before: the scale goes
// from 0.25 to 1, the symbol count from 7 to 5 and the axis length from 2.5 to 2.
TEST_F(DrawingsPagesTest, NumbersFallBackToTheirDefaults) {
  Adv().SizesHolesInfoCountSym = 7;
  Adv().HoleAxisLength = 2.5;
  Set.Drawing().MstbDrawing = 0.25;
  Load();
  EXPECT_EQ(Pages.Value(pcCountSym).Text, "7");
  EXPECT_EQ(Pages.Value(pcMstb).Text, "0.25");
  struct Case {
    TPageCtl id;
    std::string text;
  } cases[] = {{pcMstb, "abc"}, {pcCountSym, "x"}, {pcAxisLength, ""}, {pcTableOperTextSize, "?"}};
  for (const Case& c : cases)
    Pages.SetText(c.id, c.text);
  Save();
  EXPECT_EQ(Set.Drawing().MstbDrawing, 1);
  EXPECT_EQ(Adv().SizesHolesInfoCountSym, 5);
  EXPECT_EQ(Adv().HoleAxisLength, 2);
  EXPECT_EQ(Adv().TableOperTextSize, 5);
  Pages.SetText(pcMstb, "0,5");
  // The field takes six characters, so the seventh digit is cut off as the text is set.
  Pages.SetText(pcTableOperTextSize, "1234567");
  EXPECT_EQ(Pages.Value(pcTableOperTextSize).Text, "123456");
  Save();
  EXPECT_EQ(Set.Drawing().MstbDrawing, 0.5);
}

// Two conditions combine. The scale box needs the title block's permission and the automatic scale
// off; the scale setup needs the same permission and the automatic scale on.
TEST_F(DrawingsPagesTest, ScaleControlsFollowTheTitleBlockAndTheAutomaticScale) {
  Set.Drawing().AutoMstbDraw = true;
  Load();
  Pages.SetScaleControlsEnabled(true);
  EXPECT_TRUE(Pages.MstbSetupEnabled());
  EXPECT_FALSE(Pages.Value(pcMstb).Enabled);
  Pages.SetChecked(pcAutoMstb, false);
  EXPECT_FALSE(Pages.MstbSetupEnabled());
  EXPECT_TRUE(Pages.Value(pcMstb).Enabled);
  // Without the permission all three are disabled, whatever the automatic scale says.
  Pages.SetScaleControlsEnabled(false);
  EXPECT_FALSE(Pages.Value(pcMstb).Enabled);
  EXPECT_FALSE(Pages.Value(pcAutoMstb).Enabled);
  EXPECT_FALSE(Pages.MstbSetupEnabled());

  Pages.SetAssemblySelectedEnabled(false);
  EXPECT_FALSE(Pages.Value(pcAsmForAll).Enabled);
  Set.Drawing().CurrentBase = btFrontTopRight;
  // BasePicture follows CurrentBase once LoadBasePicture has run, so a changed base needs this
  // call.
  Pages.LoadBasePicture(Set);
  EXPECT_EQ(Pages.BasePicture(), "DrawingBase8");
}

TEST_F(DrawingsPagesTest, LayoutModelsAreSavedWithTheirVersion) {
  Load();
  Save();
  EXPECT_EQ(Set.Drawing().PanelAlignModels().ReadInteger("Version"), 1);
  // Version is one of the nodes, so more than one means that layout data was written beside it.
  EXPECT_GT(Set.Drawing().PanelAlignModels().NodeCount(), 1);
}

// The path lines are appended to a format's own hint after a \r. pcFfXLS has no text of its own,
// so its hint starts directly with the path type.
TEST_F(DrawingsPagesTest, SpecificationPathHints) {
  Pages.SetSpecifPath("Спецификации", "/home/u/spec/");
  EXPECT_EQ(Pages.Hint(pcFfXLS), "Тип пути: Спецификации\rПуть: /home/u/spec/");
  EXPECT_EQ(Pages.Hint(pcFfXML), "в файл XML\rТип пути: Спецификации\rПуть: /home/u/spec/");
  EXPECT_EQ(Pages.Hint(pcFfTXT), "в файл TXT (с разделителем табуляция)\rТип пути: Спецификации\rПуть: /home/u/spec/");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(DrawingsPagesTest, TheAssemblyPageShowsTheSheetScaleButNotTheFastenerScale) {
  Set.Assembly().ModelViewParams().FastenerScale = 0.5;
  Set.Assembly().ModelViewParams().ViewStyle = 2;
  Load();
  EXPECT_FALSE(Pages.ModelView().MstbFastVisible);
  EXPECT_TRUE(Pages.ModelView().MstbViewVisible);
  // The hidden scale is not taken from the set: 0.5 is stored, the control holds "1", and the save
  // below writes that 1 back.
  EXPECT_EQ(Pages.ModelView().FastenerScale, "1");
  Pages.ModelView().ViewStyle = 1;
  // Zero is no usable scale, so 0.1 is saved.
  Pages.ModelView().DrawMstb = "0";
  Save();
  EXPECT_EQ(Set.Assembly().ModelViewParams().ViewStyle, 1);
  EXPECT_EQ(Set.Assembly().ModelViewParams().FastenerScale, 1);
  EXPECT_EQ(Set.Assembly().ModelViewParams().DrawMstb, 0.1);
}

} // namespace
} // namespace orv

#include "drawgen/Drawings.Kernel.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Supplies a model and a product name for the block tree and keeps the blocks handed back. The
// remaining calls do nothing, as the tree does not depend on them.
class TBlockMaker : public IDrawingsMainMaker {
public:
  TDesigner3D Ds;
  TDrawingRunArticle Article{"З", "Тумба", "T"};
  TDrawingMaterialList MaterialsList;
  std::vector<TBlockSpecNode> Blocks;
  std::string EstimateData() const override { return {}; }
  void SetEstimateData(const std::string&) override {}
  TDrawingRunArticle& FurnInfo() override { return Article; }
  TDrawingMaterialList& Materials() override { return MaterialsList; }
  void SetActiveParams(TCreateDrawingsParamsSet*) override {}
  void CheckAllButts() override {}
  const TModel3D* Model() override { return Ds.Model(); }
  void SetBlockModels(std::vector<TBlockSpecNode> blocks) override { Blocks = std::move(blocks); }
};

TEST_F(DrawingsPagesTest, TheBlockTreeIsRebuiltOnLoadAndHandedToTheMaker) {
  TBlockMaker maker;
  TFurnBlock* body = TFurnBlock::CreateOwned(maker.Ds.Model());
  body->SetName("Корпус");
  TFurnPanel::CreateOwned(body);
  // The maker has to be set before Load, which builds the tree from its model and names the top
  // node after its product.
  Pages.SetMaker(&maker);
  Set.Specif().ModelBlocksValue = false;
  Load();
  EXPECT_FALSE(Pages.Value(pcHierarchyBlock).Enabled);
  // The controls below pcModelBlocks follow it at once, without another load.
  Pages.SetChecked(pcModelBlocks, true);
  EXPECT_TRUE(Pages.Value(pcSeparatorBlocks).Enabled);
  Load(); // another set: the tree is made anew
  // Two nodes, the product and "Корпус", and not four: the second load replaces the first tree
  // instead of adding to it.
  ASSERT_EQ(Pages.Blocks().Nodes().size(), 2u);
  EXPECT_EQ(Pages.Blocks().Nodes()[0].Name, "Тумба");
  // The blocks go to SetBlockModels and the page's own tree is left empty, so showing it again
  // takes another load.
  Pages.FillModelList(maker);
  ASSERT_EQ(maker.Blocks.size(), 2u);
  EXPECT_EQ(maker.Blocks[1].Name, "Корпус");
  EXPECT_EQ(maker.Blocks[1].Objects.size(), 1u);
  EXPECT_TRUE(Pages.Blocks().Nodes().empty());
}

} // namespace
} // namespace orv
