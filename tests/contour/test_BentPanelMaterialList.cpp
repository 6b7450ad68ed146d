/*
 * Loads a bent panel into a list of layers, changes that list as a user would, and compares the
 * layers, the displayed texts and the enabled flags with worked values. Layer 0 stands for the
 * panel's own material and the layers after it for its facings. The total is the sum of the layer
 * thicknesses plus one gap between neighbours, so typing either the total or the gap moves the
 * other. The panel is checked for its new layers and gap after ApplyChanges, the step that writes
 * them back. The fixture loads the list in SetUp, and tests that alter the panel afterwards load
 * it again.
 */
#include "contour/BentPanelMaterialList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/NotingDialogPresenter.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// A sheet-material base that counts the openings of its material window.
class TCountingBase : public TTempMebrinerials {
public:
  // Runs OnSelect before returning, so a test can change the base while the material window is
  // supposedly open. The returned material is the first one, which lets a test notice if the
  // caller were to use it.
  TIntf<IMebrinerial> SelectMaterial(bool isChange) override {
    ++Selections;
    LastIsChange = isChange;
    if (OnSelect) OnSelect();
    return GetMebrinerial(0);
  }
  int Selections = 0;
  // Starts as true so that a false found later must come from a call to SelectMaterial.
  bool LastIsChange = true;
  std::function<void()> OnSelect;
};

std::vector<std::string> Names(const TBentPanelMaterialList& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.LayerCount(); ++i)
    names.push_back(list.Layer(i)->Name());
  return names;
}

using Strings = std::vector<std::string>;

// The bent panel "D" 10 (600 wide, 400 high) with the facings "E" 2, "F" 2
// and "G" 1 and the interlayer 0.25; the base holds boards without a fixed
// width and veneers of fixed widths.
class BentPanelList : public ::testing::Test {
protected:
  // The facings start on the back and get no texture orientation of their own here. The front side
  // and the vertical texture seen after ApplyChanges therefore come from that call.
  void SetUp() override {
    Panel = TFurnPanel::CreateOwned(ds.Model());
    Panel->MakeRectangleContour(600, 400);
    Panel->SetThickness(10);
    Panel->SetMaterialName("D");
    Panel->SetMaterialWidth(0);
    Panel->SetTextureOrientation(ftoVertical);
    Panel->SetInterlayerThickness(0.25);
    for (auto [name, thick] : {std::pair{"E", 2.0}, {"F", 2.0}, {"G", 1.0}}) {
      TFurnPlastic* facing = Panel->Plastics()->Add();
      facing->SetMaterial(name);
      facing->SetThickness(thick);
      facing->SetSide(fpfBack);
    }
    Base = MakeIntf<TCountingBase>();
    Base->SetAllowDuplicates(true);
    Base->Add("ДСП 16", 16, 0);
    Base->Add("Шпон узкий", 1, 300);
    Base->Add("Шпон 600", 0.5, 600);
    Base->Add("Шпон 599.99", 0.5, 599.99);
    List.LoadMaterials(Panel, Base.Get());
  }

  TDesigner3D ds;
  TFurnPanel* Panel = nullptr;
  TIntf<TCountingBase> Base;
  TBentPanelMaterialList List;
};

TEST_F(BentPanelList, LoadsThePanelAsItsLayersAndTheBaseWithFixedWidthsInBrackets) {
  EXPECT_EQ(Names(List), (Strings{"D", "E", "F", "G"}));
  const TBentPanelNumbers& n = List.Numbers();
  // The materials give 10 + 2 + 2 + 1 = 15. Four layers have three gaps, so the total is 15 + 3 *
  // 0.25 = 15.75.
  EXPECT_EQ(n.MatThickText, "15");
  EXPECT_EQ(n.MarginText, "0.25");
  EXPECT_EQ(n.ThicknessText, "15.75");
  EXPECT_TRUE(n.OKEnabled);
  EXPECT_FALSE(n.AddEnabled) << "no base material selected";
  EXPECT_FALSE(n.RemoveEnabled) << "no layer selected";
  ASSERT_EQ(List.BaseItems().size(), 4u);
  EXPECT_EQ(List.BaseItems()[0].Caption, "ДСП 16");
  // A fixed width is appended to the name in brackets, while the width 0 of the first material
  // leaves its name alone.
  EXPECT_EQ(List.BaseItems()[1].Caption, "Шпон узкий [300]");
  EXPECT_EQ(List.BaseItems()[3].Caption, "Шпон 599.99 [599.99]");
  EXPECT_EQ(List.BaseItems()[3].Index, 3);
  List.SetSelectedBase(0);
  List.SetSelectedLayer(2);
  EXPECT_TRUE(List.Numbers().AddEnabled);
  EXPECT_TRUE(List.Numbers().RemoveEnabled);
}

TEST_F(BentPanelList, APanelWithoutMaterialLoadsOnlyItsFacings) {
  // Without a panel material the facings move up to layer 0. The total becomes 2 + 2 + 1 plus two
  // gaps of 0.25, which is 5.5.
  Panel->SetMaterial(nullptr);
  List.LoadMaterials(Panel, Base.Get());
  EXPECT_EQ(Names(List), (Strings{"E", "F", "G"}));
  EXPECT_EQ(List.Numbers().ThicknessText, "5.5");
}

TEST_F(BentPanelList, TheTotalSetsTheGapAndApplyWritesLayersAndGapIntoThePanel) {
  // The gap is what the total leaves over, spread across the three joints: (16.5 - 15) / 3 = 0.5.
  List.ThicknessChanged("16.5");
  EXPECT_EQ(List.Numbers().MarginText, "0.5");
  EXPECT_EQ(List.Numbers().ThicknessText, "16.5") << "the typed total stays as typed";
  EXPECT_TRUE(List.Numbers().OKEnabled);

  List.ApplyChanges();
  EXPECT_EQ(Panel->MaterialName(), "D");
  EXPECT_DOUBLE_EQ(Panel->Thickness(), 10);
  EXPECT_DOUBLE_EQ(Panel->MaterialWidth(), 0);
  ASSERT_EQ(Panel->Plastics()->Count(), 3);
  // Facing i comes from layer i + 1, because layer 0 went into the panel itself.
  const Strings names{"E", "F", "G"};
  const double thick[] = {2, 2, 1};
  for (int32_t i = 0; i < 3; ++i) {
    const TFurnPlastic* f = Panel->Plastics()->Plastics(i);
    EXPECT_EQ(f->Material(), names[size_t(i)]);
    EXPECT_DOUBLE_EQ(f->Thickness(), thick[i]);
    EXPECT_EQ(f->Side(), fpfFront) << "every facing goes to the front, whatever side it had";
    EXPECT_EQ(f->TextureOrientation(), ftoVertical);
  }
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 0.5);
}

TEST_F(BentPanelList, ApplyMakesTheFirstLayerThePanelMaterialAfterReordering) {
  List.SetSelectedLayer(0);
  // The index is the layer's final position, counted after it has been taken out: D leaves index 0
  // and ends at index 2, behind E and F.
  ASSERT_TRUE(List.DropSelectedAt(2));
  EXPECT_EQ(Names(List), (Strings{"E", "F", "D", "G"}));
  EXPECT_EQ(List.SelectedLayer(), 2);
  List.SetSelectedBase(0);
  List.SetSelectedLayer(-1);
  ASSERT_TRUE(List.AddSelected());
  EXPECT_EQ(Names(List), (Strings{"ДСП 16", "E", "F", "D", "G"})) << "without a selected layer at the top";
  EXPECT_EQ(List.SelectedLayer(), 0);
  // Five layers give 16 + 2 + 2 + 10 + 1 = 31, and four gaps of 0.25 add 1.
  EXPECT_EQ(List.Numbers().ThicknessText, "32");

  List.ApplyChanges();
  EXPECT_EQ(Panel->MaterialName(), "ДСП 16");
  EXPECT_DOUBLE_EQ(Panel->Thickness(), 16);
  ASSERT_EQ(Panel->Plastics()->Count(), 4);
  // D was the panel material before and is now layer 3, hence facing 2. It has to keep its
  // thickness of 10 through the change from panel material to facing.
  EXPECT_EQ(Panel->Plastics()->Plastics(2)->Material(), "D");
  EXPECT_DOUBLE_EQ(Panel->Plastics()->Plastics(2)->Thickness(), 10);
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 0.25);
}

TEST_F(BentPanelList, AddingInsertsAfterTheSelectedLayerAndSelectsIt) {
  List.SetSelectedBase(0);
  List.SetSelectedLayer(1);
  ASSERT_TRUE(List.AddSelected());
  // The new layer goes to the selected index plus one, here 2, and the selection follows it.
  EXPECT_EQ(Names(List), (Strings{"D", "E", "ДСП 16", "F", "G"}));
  EXPECT_EQ(List.SelectedLayer(), 2);
  EXPECT_EQ(List.Numbers().MatThickText, "31");
  EXPECT_EQ(List.Numbers().ThicknessText, "32") << "four gaps of 0.25";
  List.SetSelectedLayer(4);
  ASSERT_TRUE(List.AddSelected());
  EXPECT_EQ(List.Layer(5)->Name(), "ДСП 16") << "after the last layer: appended";
  EXPECT_EQ(List.SelectedLayer(), 5);

  // Without a base selection there is nothing to insert, so the call returns false and the six
  // layers stay.
  List.SetSelectedBase(-1);
  EXPECT_FALSE(List.AddSelected());
  EXPECT_EQ(List.LayerCount(), 6);
}

// The material's fixed width is tested against the panel's extent across
// its texture: the height for a horizontal texture, the width otherwise
// (600 x 400 here), with 0.001 to spare.
TEST_F(BentPanelList, AFixedWidthNarrowerThanThePanelAcrossItsTextureIsRefused) {
  // Row is the index in the base filled by SetUp: 0 has no fixed width, 1 is 300 wide, 2 is 600
  // and 3 is 599.99.
  struct Case {
    TFurnTextureOrientation Texture;
    int32_t Row;
    const char* Refusal; // nullptr: added
  };
  // With a vertical texture or none the extent is 600. Row 2 fits exactly, while row 3 fails
  // because 599.99 + 0.001 is still below 600. With a horizontal texture the extent is 400, so row
  // 3 fits and row 1 does not. Row 0 has the width 0, which counts as no limit.
  const Case cases[] = {
      {ftoVertical, 1, "Ширина панели [600] превышает ширину материала [300]"},
      {ftoNone, 1, "Ширина панели [600] превышает ширину материала [300]"},
      {ftoVertical, 2, nullptr},
      {ftoVertical, 3, "Ширина панели [600] превышает ширину материала [599.99]"},
      {ftoHorizontal, 1, "Ширина панели [400] превышает ширину материала [300]"},
      {ftoHorizontal, 3, nullptr},
      {ftoVertical, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "texture " << c.Texture << ", row " << c.Row);
    Panel->SetTextureOrientation(c.Texture);
    List.LoadMaterials(Panel, Base.Get());
    // A new presenter for each case keeps the messages of earlier cases out of the count.
    test::TNotingPresenter dialogs;
    List.SetSelectedBase(c.Row);
    const bool added = List.AddSelected();
    if (c.Refusal) {
      EXPECT_FALSE(added);
      ASSERT_EQ(dialogs.Shown.size(), 1u);
      EXPECT_EQ(dialogs.Shown[0], c.Refusal);
      EXPECT_EQ(Names(List), (Strings{"D", "E", "F", "G"}));
    } else {
      EXPECT_TRUE(added);
      EXPECT_TRUE(dialogs.Shown.empty());
      ASSERT_EQ(List.LayerCount(), 5);
      // The new layer is expected at the top, so loading has to clear the selection left by an
      // earlier successful case. With layer 0 still selected it would land at index 1.
      EXPECT_EQ(List.Layer(0)->Name(), Base->GetMebrinerial(c.Row)->Name());
      EXPECT_DOUBLE_EQ(List.Layer(0)->GetWidth(), Base->GetMebrinerial(c.Row)->GetWidth());
    }
  }
}

TEST_F(BentPanelList, RemovingSelectsTheLastLayerAndAnEmptyListDisablesOK) {
  EXPECT_FALSE(List.RemoveSelected()) << "nothing selected";
  List.SetSelectedLayer(1);
  ASSERT_TRUE(List.RemoveSelected());
  EXPECT_EQ(Names(List), (Strings{"D", "F", "G"}));
  EXPECT_EQ(List.SelectedLayer(), 2);
  // D, F and G remain: 10 + 2 + 1 = 13 plus two gaps of 0.25.
  EXPECT_EQ(List.Numbers().ThicknessText, "13.5");
  // The loop empties the list because a removal selects the last remaining layer, which gives the
  // next call something to remove. It stops at the first false, when no layer is left to select.
  while (List.RemoveSelected()) {
  }
  EXPECT_EQ(List.LayerCount(), 0);
  EXPECT_EQ(List.SelectedLayer(), -1);
  const TBentPanelNumbers& n = List.Numbers();
  EXPECT_FALSE(n.OKEnabled);
  EXPECT_FALSE(n.RemoveEnabled);
  EXPECT_EQ(n.ThicknessText, "0") << "an empty list has no gaps to add";
  EXPECT_FALSE(n.ThicknessRed);
}

TEST_F(BentPanelList, ADropBelowTheLastItemMovesTheLayerToTheEnd) {
  List.SetSelectedLayer(1);
  // The index -1 stands for a drop below the last item: E leaves index 1 and is appended as index
  // 3.
  ASSERT_TRUE(List.DropSelectedAt(-1));
  EXPECT_EQ(Names(List), (Strings{"D", "F", "G", "E"}));
  EXPECT_EQ(List.SelectedLayer(), 3);
  EXPECT_TRUE(List.DropSelectedAt(0));
  EXPECT_EQ(Names(List), (Strings{"E", "D", "F", "G"}));
  EXPECT_FALSE(List.DropSelectedAt(0)) << "onto itself";
  List.SetSelectedLayer(-1);
  EXPECT_FALSE(List.DropSelectedAt(2));
  EXPECT_EQ(Names(List), (Strings{"E", "D", "F", "G"}));
}

TEST_F(BentPanelList, SignsOfTheNumbersColourTheFieldsAndGateOK) {
  struct Case {
    bool Total; // typed into the total, else into the gap
    const char* Text;
    const char* Margin;
    const char* Thickness;
    bool MarginRed, ThicknessRed, OK;
  };
  // The materials sum to 15 with three gaps. A total of -1 gives (-1 - 15) / 3 = -5.333, shown
  // with three decimals, and a gap of -6 gives 15 - 18 = -3. Red marks a value below zero, so a
  // total of 0 is not red, yet OK needs a total above zero. A negative gap alone, such as -1 with
  // the total 12, does not block OK. The comma in 1,5 is read as a decimal sign and kept as typed.
  const Case cases[] = {
      {true, "-1", "-5.333", "-1", true, true, false}, {true, "0", "-5", "0", true, false, false},
      {true, "15", "0", "15", false, false, true},     {true, "18", "1", "18", false, false, true},
      {false, "-1", "-1", "12", true, false, true},    {false, "-5", "-5", "0", true, false, false},
      {false, "-6", "-6", "-3", true, true, false},    {false, "1,5", "1,5", "19.5", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Total ? "total " : "gap ") << c.Text);
    List.LoadMaterials(Panel, Base.Get());
    if (c.Total)
      List.ThicknessChanged(c.Text);
    else
      List.MarginChanged(c.Text);
    const TBentPanelNumbers& n = List.Numbers();
    EXPECT_EQ(n.MarginText, c.Margin);
    EXPECT_EQ(n.ThicknessText, c.Thickness);
    EXPECT_EQ(n.MarginRed, c.MarginRed);
    EXPECT_EQ(n.ThicknessRed, c.ThicknessRed);
    EXPECT_EQ(n.OKEnabled, c.OK);
  }
}

TEST_F(BentPanelList, TextThatIsNotANumberWaitsAndApplyEvaluatesTheGapAsAFormula) {
  int changes = 0;
  List.OnChanged = [&] { ++changes; };
  // An unfinished formula and an empty text both leave the other numbers alone and raise no change
  // event.
  List.MarginChanged("1/");
  List.ThicknessChanged("");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(List.Numbers().ThicknessText, "") << "the typed text is kept";
  List.MarginChanged("1/2");
  EXPECT_EQ(changes, 0) << "a formula is no number while typing";
  // ApplyChanges reads the gap text itself, so 1/2 becomes 0.5 here although typing it changed no
  // number.
  List.ApplyChanges();
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 0.5);
  List.MarginChanged("abc");
  List.ApplyChanges();
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 0) << "not a formula: 0";
}

// The window writes the texts of the update into its edits, which raise
// change events again while the update runs: they are ignored.
TEST_F(BentPanelList, ChangeEventsRaisedByTheUpdateItselfAreIgnored) {
  int changes = 0;
  // Without the guard against nested calls the handler would set itself off again, and the count
  // would go past 1 or the typed values would be replaced by 100 and 0.59.
  List.OnChanged = [&] {
    ++changes;
    List.MarginChanged(List.Numbers().MarginText + "9");
    List.ThicknessChanged("100");
    List.SetSelectedLayer(0);
  };
  List.ThicknessChanged("16.5");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(List.Numbers().MarginText, "0.5");
  EXPECT_EQ(List.Numbers().ThicknessText, "16.5");
  // The handler is taken off first, because it would otherwise type its own values again. The gap
  // of 0.5 then gives 15 + 3 * 0.5 = 16.5.
  List.OnChanged = nullptr;
  List.MarginChanged("0.5");
  EXPECT_EQ(List.Numbers().ThicknessText, "16.5");
}

// With fewer than two layers there is no gap to fit a total to: typing the
// total keeps the gap, so that no gap is stored that a layer added later
// would put between the layers.
TEST_F(BentPanelList, WithOneLayerTheTotalLeavesTheGapAsItWas) {
  Panel->Plastics()->Clear();
  List.LoadMaterials(Panel, Base.Get());
  ASSERT_EQ(List.LayerCount(), 1);
  EXPECT_EQ(List.Numbers().ThicknessText, "10");
  // One layer has zero joints, so the extra 2 cannot be divided among them. The text of the gap
  // stays at 0.25 and is also what ApplyChanges stores.
  List.ThicknessChanged("12");
  EXPECT_EQ(List.Numbers().MarginText, "0.25");
  EXPECT_FALSE(List.Numbers().MarginRed);
  EXPECT_TRUE(List.Numbers().OKEnabled);
  List.ApplyChanges();
  EXPECT_DOUBLE_EQ(Panel->InterlayerThickness(), 0.25);

  List.SetSelectedLayer(0);
  List.SetSelectedBase(0);
  ASSERT_TRUE(List.AddSelected());
  EXPECT_EQ(List.Numbers().ThicknessText, "26.25") << "10 + 16 and one gap of 0.25";

  Panel->SetMaterial(nullptr);
  List.LoadMaterials(Panel, Base.Get());
  ASSERT_EQ(List.LayerCount(), 0);
  List.ThicknessChanged("5");
  EXPECT_EQ(List.Numbers().MarginText, "0.25");
  // A typed total of 5 is positive, but OK stays off because there are no layers to apply.
  EXPECT_FALSE(List.Numbers().OKEnabled);
}

TEST_F(BentPanelList, TheMaterialTableOpensWithoutEditingAndTheBaseListIsFilledAgain) {
  List.SetSelectedBase(2);
  // The material is added during the selection call, so the fifth item appears only if the base
  // list is read again after that call returns.
  Base->OnSelect = [this] { Base->Add("МДФ 19", 19, 0); };
  List.EditMaterials();
  EXPECT_EQ(Base->Selections, 1);
  EXPECT_FALSE(Base->LastIsChange);
  ASSERT_EQ(List.BaseItems().size(), 5u);
  EXPECT_EQ(List.BaseItems()[4].Caption, "МДФ 19");
  EXPECT_EQ(List.SelectedBase(), -1) << "the list was filled again";
  EXPECT_FALSE(List.Numbers().AddEnabled);
  EXPECT_EQ(Names(List), (Strings{"D", "E", "F", "G"})) << "the chosen material is not used";
}

TEST(BentPanelListAlone, WorksWithoutPanelOrBase) {
  TBentPanelMaterialList list;
  // Null for both arguments is a supported state: the list stays empty, opening the material table
  // does nothing harmful, and adding is refused.
  list.LoadMaterials(nullptr, nullptr);
  EXPECT_EQ(list.LayerCount(), 0);
  EXPECT_TRUE(list.BaseItems().empty());
  list.EditMaterials();
  list.SetSelectedBase(0);
  EXPECT_FALSE(list.AddSelected());
  list.ApplyChanges();
  EXPECT_FALSE(list.Numbers().OKEnabled);
}

} // namespace
} // namespace orv
