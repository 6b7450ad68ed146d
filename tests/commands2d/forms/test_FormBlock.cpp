// The blocks window and the paste-parameters dialog as the user sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "../../support/WidgetTestApp.h"
#include "../GripsTestSupport.h"
#include "commands2d/KomBlocks.h"
#include "commands2d/KomClipboard.h"
#include "commands2d/forms/FormBlock.h"
#include "commands2d/forms/FormClipboardPasteParam.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {
namespace {

// Puts block "Б1" on the current layer, with block "Б2" nested in it and a single line inside
// "Б2": the smallest drawing whose tree has a layer, a block and an inner block.
class FormBlockTest : public TGripsTest {
protected:
  void SetUp() override {
    WidgetApp();
    TGripsTest::SetUp();
    auto outer = std::make_unique<TBlock>(TPColor{}, "Б1", false);
    auto inner = std::make_unique<TBlock>(TPColor{}, "Б2", false);
    NewLin(inner->Structur.get(), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 1, 1});
    // The move leaves the local pointer empty, so the test keeps the raw pointer that Add returns;
    // the enclosing structure owns the block from here on.
    Inner = static_cast<TBlock*>(outer->Structur->Add(std::move(inner)));
    Outer = static_cast<TBlock*>(Layer()->Add(std::move(outer)));
  }
  void TearDown() override {
    // This tree is shared by the whole program, so it is replaced with an empty one to keep nodes
    // of this drawing out of the next test.
    BlockTree2D() = TBlockTree();
    TGripsTest::TearDown();
  }
  TBlock *Outer = nullptr, *Inner = nullptr;
};

TEST_F(FormBlockTest, TheWindowShowsTheTreeAndForwardsChoosing) {
  TBlockTree tree;
  TFormBlock form(tree);
  form.Init(BlockFormMode);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.windowFlags() & Qt::Tool);
  EXPECT_EQ(form.windowTitle().toStdString(), "Выделение блоков");
  EXPECT_FALSE(form.Button1()->isVisible());
  EXPECT_EQ(form.Button2()->text().toStdString(), "OK");
  ASSERT_EQ(form.TreeEl()->topLevelItemCount(), 1);
  QTreeWidgetItem* layer = form.TreeEl()->topLevelItem(0);
  ASSERT_EQ(layer->childCount(), 1);
  EXPECT_EQ(layer->child(0)->text(0).toStdString(), "Б1");
  ASSERT_EQ(layer->child(0)->childCount(), 1);
  EXPECT_TRUE(layer->child(0)->child(0)->isExpanded() || layer->child(0)->isExpanded());

  // Items are numbered like tree.Nodes(), from the top down: 0 is the layer, 1 is "Б1" and 2 is
  // "Б2". Making an item current highlights its block in the drawing.
  form.TreeEl()->setCurrentItem(form.Item(1));
  EXPECT_EQ(tree.IndexJrk(), 1);
  EXPECT_TRUE(Outer->jrk);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form.TreeEl(), &enter);
  // Choosing a block with Enter marks the nested one too, so nodes 1 and 2 both change their
  // image, and the highlight stays on.
  EXPECT_EQ(tree.Nodes()[1].Image, ImageChosen);
  EXPECT_EQ(tree.Nodes()[2].Image, ImageChosen);
  EXPECT_TRUE(Outer->jrk);
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST(FormClipboardPasteParamTest, OkWritesTheControlsBackAndTheFlagsHideOptions) {
  WidgetApp();
  TOvModelViewParams p;
  PresetClipboardPasteParams(p);
  p.PositionsEnabled = false;
  TFormClipboardPasteParam dialog(p);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Параметры вставки");
  // The dialog is never shown, so isVisible would be false for every control. isVisibleTo tells
  // whether a control would appear together with the dialog.
  EXPECT_FALSE(dialog.GabaritSizes()->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.ObjectsBlocks()->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.DrawMstb()->isEnabled());
  EXPECT_TRUE(dialog.Tabs()->isTabVisible(2));
  EXPECT_DOUBLE_EQ(dialog.DrawMstb()->value(), 1);
  dialog.Positions()->setChecked(true);
  dialog.PositionsDetails()->setChecked(true);
  // Ticking the boxes changes only the controls; the parameters follow when SaveParams is called.
  EXPECT_FALSE(p.DrawPositions());
  dialog.SaveParams();
  EXPECT_TRUE(p.DrawPositions());

  // A caption that is not empty replaces the default title.
  p.InterCaption = "Вставка";
  TFormClipboardPasteParam titled(p);
  EXPECT_EQ(titled.windowTitle().toStdString(), "Вставка");
}

TEST(FormClipboardPasteParamTest, HiddenLinesProgressAndBalloonKindRoundTrip) {
  WidgetApp();
  TOvModelViewParams p;
  p.ViewStyle = 3;
  p.HideLinesStyle = 1;
  p.HideLinesColor = 0xC0C0C0;
  p.ShowProgress = true;
  p.PositionsType = 2;
  {
    // The dialog works on p by reference and is destroyed at the end of this block, so the checks
    // after it read what was really written to the parameters.
    TFormClipboardPasteParam dialog(p);
    EXPECT_EQ(dialog.HideLinesStyle()->currentIndex(), 1);
    EXPECT_EQ(dialog.HideLinesColor(), 0xC0C0C0u);
    EXPECT_TRUE(dialog.ShowProgress()->isChecked());
    EXPECT_EQ(dialog.PositionsType()->currentIndex(), 2);
    dialog.HideLinesStyle()->setCurrentIndex(0);
    dialog.SetHideLinesColor(0x0000FF);
    dialog.ShowProgress()->setChecked(false);
    dialog.PositionsType()->setCurrentIndex(1);
    dialog.SaveParams();
  }
  EXPECT_EQ(p.HideLinesStyle, 0);
  EXPECT_EQ(p.HideLinesColor, 0x0000FFu);
  EXPECT_FALSE(p.ShowProgress);
  EXPECT_EQ(p.PositionsType, 1);

  // Values no entry shows are kept when saved untouched.
  struct TCase {
    int32_t ViewStyle, HideLinesStyle, PositionsType;
  };
  // One case lies above the entries of both lists and the other below them, at -1. The line-style
  // box falls back to entry 0 on the screen, but saving must write back 7 or -1 and not the 0
  // shown.
  for (const TCase& c : {TCase{0, 7, 5}, TCase{4, -1, -1}}) {
    SCOPED_TRACE(c.ViewStyle);
    TOvModelViewParams q;
    q.ViewStyle = c.ViewStyle;
    q.HideLinesStyle = c.HideLinesStyle;
    q.PositionsType = c.PositionsType;
    // A value wider than 24 bits, which must come back whole, with its top byte.
    q.HideLinesColor = 0x80000005;
    TFormClipboardPasteParam dialog(q);
    EXPECT_EQ(dialog.HideLinesStyle()->currentIndex(), 0);
    dialog.SaveParams();
    EXPECT_EQ(q.ViewStyle, c.ViewStyle);
    EXPECT_EQ(q.HideLinesStyle, c.HideLinesStyle);
    EXPECT_EQ(q.PositionsType, c.PositionsType);
    EXPECT_EQ(q.HideLinesColor, 0x80000005u);
  }
}

// Loads the same frame twice. The first set switches the optional controls on, and the second,
// left at its defaults but for the drawing style, must switch them off again, so nothing of the
// first set may remain.
TEST(FrameModelViewParamsTest, ReloadingFollowsTheNewParametersAndTheirFlags) {
  WidgetApp();
  TFrameModelViewParams frame;
  TOvModelViewParams a, b;
  a.InterPositions = true;
  a.InterWithGagSizes = true;
  a.ShowGabaritSizes = true;
  a.FastenerScale = 2;
  frame.LoadParams(a);
  EXPECT_TRUE(frame.Tabs()->isTabVisible(2));
  EXPECT_TRUE(frame.GabaritSizes()->isVisibleTo(&frame));
  b.FastDrawStyle = fdsOnlyBody;
  frame.LoadParams(b);
  EXPECT_FALSE(frame.Tabs()->isTabVisible(2));
  EXPECT_FALSE(frame.GabaritSizes()->isVisibleTo(&frame));
  // The style fdsOnlyBody is entry 1 of the list, and saving turns the entry back into the same
  // style.
  EXPECT_EQ(frame.FastStyle()->currentIndex(), 1);
  TOvModelViewParams out;
  frame.SaveParams(out);
  EXPECT_EQ(out.FastDrawStyle, fdsOnlyBody);
  EXPECT_FALSE(out.ShowGabaritSizes);
  // The scale of 2 from the first set is gone; the second set's default of 1 is what gets saved.
  EXPECT_DOUBLE_EQ(out.FastenerScale, 1);
}

} // namespace
} // namespace orv::test
