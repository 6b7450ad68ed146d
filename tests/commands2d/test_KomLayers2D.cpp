// The layers dialog, layer separation and the undo records of freed or
// renumbered layers.
#include "LineTypeTestSupport.h"
#include "commands2d/KomLayers2D.h"
#include "commands2d/KomLayersSeparation.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

// Layers 0 to 4, layer 2 current; layers 1 and 4 hold a line each.
class LayersDialogTest : public TLineTypeTest {
protected:
  void SetUp() override {
    TLineTypeTest::SetUp();
    Layers(5);
    TGprDat& g = Gpr();
    // Layer 0 is left as Layers made it. The factor i gives the four layers distinct colours,
    // 0x200000 for layer 2, for example, and the cancel test compares these values.
    for (int32_t i = 1; i <= 4; ++i) {
      L(i)->SostS = 2;
      L(i)->Dostup = true;
      L(i)->Color = 0x100000u * static_cast<uint32_t>(i);
    }
    // SostS holds one of three states: 1 for the current layer, 2 for a visible one and 3 for an
    // invisible one. State 1 and TekSloy must name the same layer.
    L(2)->SostS = 1;
    g.TekSloy = 2;
    Line(L(1), LIN{0, 0, 1, 1});
    Line(L(4), LIN{0, 0, 2, 2});
  }
  static std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Gpr().TekWid->Count(); ++i)
      names.push_back(Gpr().TekWid->Items(i)->ImjS);
    return names;
  }
};

TEST_F(LayersDialogTest, CreationListsLayersFromOne) {
  TFormSloy2D f;
  // The header row plus layers 1 to 4. Layer 0 is not listed, so a row number equals the layer
  // number until a row is deleted.
  ASSERT_EQ(f.RowCount(), 5);
  EXPECT_EQ(f.RowLayer(1), L(1));
  EXPECT_EQ(f.Names[4], L(4)->ImjS);
  EXPECT_EQ(f.NewTek, 2);
  EXPECT_EQ(f.SelectedRow, 1);
  EXPECT_EQ(f.SelectedColumn, 4);
  EXPECT_EQ(f.Columns.Widths, (std::vector<int32_t>{30, 67, 67, 58, 238}));
  EXPECT_EQ(TFormSloy2D::HeaderText(1), "Видим.");
  EXPECT_EQ(f.CellPicture(0, 2), TFormSloy2D::picCurrent);
  EXPECT_EQ(f.CellPicture(0, 1), TFormSloy2D::picNone);
  // The form is already open when layer 3 changes, so CellPicture has to read the layer's present
  // state.
  L(3)->SostS = 3;
  L(3)->Dostup = false;
  EXPECT_EQ(f.CellPicture(1, 3), TFormSloy2D::picInvisible);
  EXPECT_EQ(f.CellPicture(2, 3), TFormSloy2D::picInactive);
  f.Close(false);
}

TEST_F(LayersDialogTest, NewDeleteAndOkRenumberTheLayers) {
  const std::string name4 = L(4)->ImjS;
  // Keeps the object itself, because L(4) names a different layer after the renumbering.
  TOblBufer* former4 = L(4);
  TFormSloy2D f;
  f.ButtonNew();
  ASSERT_EQ(Gpr().TekWid->Count(), 6);
  EXPECT_EQ(f.Names[5], "Слой5");
  EXPECT_EQ(f.SelectedRow, 5);
  // The last message that applies.
  f.SelectedRow = 1;
  // Layer 1 is the first layer and also holds a line, yet one message is shown for it, the one
  // about the first layer.
  EXPECT_FALSE(f.ButtonDel());
  f.SelectedRow = 4;
  EXPECT_FALSE(f.ButtonDel());
  f.SelectedRow = 2;
  EXPECT_FALSE(f.ButtonDel());
  ASSERT_EQ(Colours.Shown.size(), 3u);
  EXPECT_EQ(Colours.Shown[0], "Первый слой удалять нельзя");
  EXPECT_EQ(Colours.Shown[1], "Слой нельзя удалять, он содержит информацию");
  EXPECT_EQ(Colours.Shown[2], "Текущий слой нельзя удалять");
  f.SelectedRow = 3;
  // Layer 3 is empty, neither first nor current, so none of the refusals applies. The six rows
  // become five and the former layer 4 moves up to row 3.
  EXPECT_TRUE(f.ButtonDel());
  EXPECT_EQ(f.RowCount(), 5);
  EXPECT_EQ(f.RowLayer(3), former4);
  f.Close(true);
  ASSERT_EQ(Gpr().TekWid->Count(), 5);
  // With layer 3 gone, 4 becomes 3 and the new 5 becomes 4. Names travel with their objects, so
  // layer 4 is still called "Слой5".
  EXPECT_EQ(former4->Nomsl, 3);
  EXPECT_EQ(L(3), former4);
  EXPECT_EQ(former4->ImjS, name4);
  EXPECT_EQ(L(4)->ImjS, "Слой5");
  EXPECT_EQ(L(4)->Nomsl, 4);
  EXPECT_FALSE(L(4)->New);
}

TEST_F(LayersDialogTest, ALayerHoldingOnlyTheSheetFrameIsNotDeleted) {
  NewBlock(L(3), "$$$Ramka", true);
  Gpr().TekStructur = nullptr;
  TFormSloy2D f;
  f.SelectedRow = 3;
  EXPECT_FALSE(f.ButtonDel());
  ASSERT_EQ(Colours.Shown.size(), 1u);
  EXPECT_EQ(Colours.Shown[0], "Слой нельзя удалять, он содержит информацию");
  // Closing with OK after the refusal shows that the layer was not merely kept in the grid but
  // stays in the drawing with its block.
  f.Close(true);
  EXPECT_EQ(Gpr().TekWid->Count(), 5);
  EXPECT_EQ(L(3)->Count(), 1);
}

TEST_F(LayersDialogTest, OnlyTheCurrentLayerActive) {
  Gpr().DostupSloev = true;
  TFormSloy2D f;
  EXPECT_TRUE(f.CheckBoxNotAll);
  // The arguments are column and row. Column 0 sets the current layer, 1 the visibility, 2 the
  // activity and 3 the colour. With the check box on, activity follows the current layer, so layer
  // 2 loses Dostup and layer 4 keeps it.
  f.MouseDown(0, 4);
  EXPECT_EQ(L(2)->SostS, 2);
  EXPECT_FALSE(L(2)->Dostup);
  EXPECT_EQ(L(4)->SostS, 1);
  EXPECT_TRUE(L(4)->Dostup);
  EXPECT_EQ(f.NewTek, 4);
  EXPECT_TRUE(f.BitButtonsEnabled);
  // "Активен" cannot be toggled then, visibility of a layer not current can.
  f.MouseDown(2, 1);
  EXPECT_TRUE(L(1)->Dostup);
  // The click has no effect on the current layer. SostS is a single value, so writing 3 for
  // invisible would also erase the 1 that marks it as current.
  f.MouseDown(1, 4);
  EXPECT_EQ(L(4)->SostS, 1);
  f.MouseDown(1, 3);
  EXPECT_EQ(L(3)->SostS, 3);
  f.Close(true);
}

TEST_F(LayersDialogTest, CheckBoxAndBitButtons) {
  TFormSloy2D f;
  EXPECT_FALSE(f.BitButtonsEnabled);
  // Checking the box takes Dostup from the layers other than the current one, at once and not at
  // OK.
  f.CheckBoxClick(true);
  EXPECT_TRUE(L(2)->Dostup);
  EXPECT_FALSE(L(1)->Dostup);
  EXPECT_FALSE(L(3)->Dostup);
  EXPECT_TRUE(f.BitButtonsEnabled);
  // Changes the visibility of the inactive layers in one go: layer 1 goes from 2 to 3 here and
  // back to 2 below, while the current layer keeps 1.
  f.NoActiveNoVisible();
  EXPECT_EQ(L(1)->SostS, 3);
  EXPECT_EQ(L(2)->SostS, 1);
  f.NoActiveVisible();
  EXPECT_EQ(L(1)->SostS, 2);
  f.Close(true);
  // OK writes the state of the check box back to the drawing data.
  EXPECT_TRUE(Gpr().DostupSloev);
}

TEST_F(LayersDialogTest, ColoursByLayerOnOkAndEveryStateBackOnCancel) {
  // Two lines in the same layer, one coloured by layer and one with a colour of its own, to tell
  // which of them follows a change of the layer's colour.
  NewLin(L(2), TPColor{L(2)->Color, true}, 1, 0, 0, -1, LIN{0, 0, 3, 3});
  TElement* byLayer = L(2)->Last();
  NewLin(L(2), TPColor{0x0000AA, false}, 1, 0, 0, -1, LIN{0, 0, 4, 4});
  TElement* own = L(2)->Last();
  {
    // The colours the replaced colour dialog will hand out.
    Colours.Colours = {0x00FF00};
    TFormSloy2D f;
    f.MouseDown(3, 2);
    EXPECT_EQ(L(2)->Color, 0x00FF00u);
    EXPECT_EQ(byLayer->ColorEl.Color, 0x200000u); // not before OK
    f.Close(true);
  }
  EXPECT_EQ(byLayer->ColorEl.Color, 0x00FF00u);
  EXPECT_EQ(own->ColorEl.Color, 0x0000AAu);
  EXPECT_EQ(Gpr().NovCvetSl, L(1)->Color);

  // From here on the dialog is cancelled after a change of colour, current layer, visibility and
  // name, an added layer and a deleted one.
  const auto names = LayerNames();
  TFormSloy2D f;
  Colours.Colours = {0x0000FF};
  f.MouseDown(3, 1);
  f.MouseDown(0, 3);
  f.MouseDown(1, 4);
  f.SetName(1, "Другой");
  f.ButtonNew();
  f.SelectedRow = 3;
  // Layer 3 was made current above and the current layer cannot be deleted, so layer 2 becomes
  // current again first.
  f.MouseDown(0, 2);
  f.SelectedRow = 3;
  EXPECT_TRUE(f.ButtonDel());
  f.Close(false);
  EXPECT_EQ(LayerNames(), names);
  EXPECT_EQ(L(1)->Color, 0x100000u);
  EXPECT_EQ(L(2)->SostS, 1);
  EXPECT_EQ(L(3)->SostS, 2);
  EXPECT_EQ(L(4)->SostS, 2);
  EXPECT_EQ(L(5), nullptr);
}

TEST_F(LayersDialogTest, AFreedLayerTakesItsUndoRecordsAlong) {
  // An earlier deletion in layer 3 and, in the same undo step, one in
  // layer 4; then a later step in layer 4 alone.
  TLin* in3 = Line(L(3), LIN{5, 5, 6, 6});
  (void)in3;
  TOtkat* undo = GetTekOtkat();
  const int32_t before = undo->Count();
  undo->Open();
  ++undo->CountOtkat;
  undo->AddCount();
  // This empties layer 3, without which the dialog would refuse to delete it. The undo record of
  // the deletion still refers to that layer.
  L(3)->Delete(0);
  undo->Open();
  undo->AddCount();
  L(4)->Delete(0);
  undo->es = false;
  undo->Open();
  NewLin(L(4), TPColor{}, 1, 0, 0, -1, LIN{7, 7, 8, 8});
  undo->SetAdres(0, 0, L(4));
  // Two records of the joint step and one of the later step. Deleting layer 3 takes the first two,
  // including the one that refers to layer 4, which leaves before + 1.
  ASSERT_EQ(undo->Count(), before + 3);
  TOblBufer* former4 = L(4);
  {
    TFormSloy2D f;
    f.SelectedRow = 3;
    ASSERT_TRUE(f.ButtonDel());
    f.Close(true);
  }
  // The step naming layer 3 is gone with the rest of it; the later one
  // still undoes into the same layer object, now layer 3.
  ASSERT_EQ(undo->Count(), before + 1);
  EXPECT_EQ(L(3), former4);
  ASSERT_EQ(former4->Count(), 1);
  // Undoing removes the line {7, 7, 8, 8} from the object that was layer 4, so the record has to
  // survive the change of its number.
  undo->Get();
  EXPECT_EQ(former4->Count(), 0);
  EXPECT_EQ(undo->Count(), before);
}

TEST_F(LayersDialogTest, ShowReturnsTheNewCurrentLayer) {
  int32_t tek = -1;
  // With no dialog installed the call returns false, as for a cancel.
  EXPECT_FALSE(ShowLayersDialog(tek));
  SetLayersDialog([](TFormSloy2D& f) {
    f.MouseDown(0, 3);
    return true;
  });
  EXPECT_TRUE(ShowLayersDialog(tek));
  EXPECT_EQ(tek, 3);
  EXPECT_EQ(L(3)->SostS, 1);
  // The handler outlives the test body, so it is taken out again for the tests that follow.
  SetLayersDialog(nullptr);
}

TEST_F(LayersDialogTest, SeparationListsTheLayersFromOne) {
  Gpr().TekWid->DelS(4);
  TFormRassloenie f;
  ASSERT_EQ(f.Items.size(), 3u);
  EXPECT_EQ(f.Items[0], L(1)->ImjS);
  EXPECT_EQ(f.Items[2], L(3)->ImjS);
  EXPECT_EQ(f.ItemIndex, 0);
  int32_t layer = 0;
  EXPECT_FALSE(ShowLayerSeparationDialog(layer));
  SetLayerSeparationDialog([](TFormRassloenie& form) {
    form.ItemIndex = 2;
    return true;
  });
  EXPECT_TRUE(ShowLayerSeparationDialog(layer));
  // ItemIndex counts from 0 and the list starts at layer 1, so index 2 means layer 3.
  EXPECT_EQ(layer, 3);
  // The layers dialog from the separation dialog: a new layer is listed.
  SetLayersDialog([](TFormSloy2D& d) {
    d.ButtonNew();
    return true;
  });
  // The form was created before the new layer existed. The click must rebuild its list, from three
  // items to four.
  f.SpeedButtonSloyClick();
  EXPECT_EQ(f.Items.size(), 4u);
  SetLayersDialog(nullptr);
  SetLayerSeparationDialog(nullptr);
}

} // namespace
} // namespace orv::test
