/*
 * Checks what a designer owns and how long it lives: its model, renderer, layers and active root.
 * Most tests build a designer, change one part and look at what the others report. Objects made
 * with CreateOwned belong to their owner in the model, so the tests never free them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KernelTestObjects.h"
#include "kernel/Kernel3D.h"

using namespace orv;
using orv::test::TRecordingRenderer;
using orv::test::TTestBox;

TEST(Designer, ConstructionDefaults) {
  TDesigner3D ds;
  ASSERT_NE(ds.Render(), nullptr);
  EXPECT_EQ(ds.Render()->DS(), &ds);
  EXPECT_EQ(ds.Model()->Name(), "Model");
  EXPECT_EQ(ds.Model()->DS(), &ds);
  EXPECT_EQ(ds.Model()->Model(), ds.Model());
  EXPECT_EQ(ds.ActiveRoot(), ds.Model());
  EXPECT_EQ(ds.LayerList().Count(), 0);
  EXPECT_EQ(ds.MtList()->Render(), ds.Render());
  EXPECT_TRUE(ds.LightList()->EnableLighting());
  EXPECT_EQ(ds.Width(), 100);
  EXPECT_EQ(ds.SelectionColor(), 0xFF5555u);
  EXPECT_EQ(ds.GreyLinesColor(), 0xA0A0A0u);
  EXPECT_EQ(ds.HighlightedColor(), 0x0000FFu);
  EXPECT_EQ(ds.ModelAccuracy(), 0.25);
  EXPECT_EQ(ds.AnimateTime(), 250);
  EXPECT_TRUE(ds.CoordinateSystemVisible());
  EXPECT_TRUE(ds.CanDraw());
  EXPECT_EQ(ds.Model()->ProgressiveBuildTime(), 400);
}

TEST(Designer, AGivenRendererStaysItsOwners) {
  // Declared outside the block so that it outlives the designer. The last check sees that the
  // dying designer has let go of it.
  TRecordingRenderer rd;
  {
    TDesigner3D ds(&rd);
    EXPECT_EQ(ds.Render(), &rd);
    const int before = rd.Redraws;
    ds.SetLinesColor(0x123);
    ds.SetDrawInvisibleLines(false);
    // One redraw for each of the two setters.
    EXPECT_EQ(rd.Redraws, before + 2);
    ds.BeginUpdate();
    EXPECT_FALSE(ds.CanDraw());
    ds.EndUpdate();
    EXPECT_TRUE(ds.CanDraw());
  }
  EXPECT_EQ(rd.DS(), nullptr);
}

TEST(Designer, DesignersHaveTheirOwnNumbers) {
  TDesigner3D a, b;
  EXPECT_NE(a.DesignerNumber(), b.DesignerNumber());
  EXPECT_GT(b.DesignerNumber(), a.DesignerNumber());
}

TEST(Designer, ReplacingTheModelMovesTheActiveRoot) {
  TDesigner3D ds;
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  // A new layer becomes the active root by itself.
  ASSERT_EQ(ds.ActiveRoot(), layer);
  TTestBox::CreateOwned(layer);
  TModel3D* fresh = TModel3D::Create(&ds).release();
  ds.SetModel(fresh); // the designer takes it
  EXPECT_EQ(ds.Model(), fresh);
  EXPECT_EQ(ds.ActiveRoot(), fresh);
  EXPECT_EQ(ds.LayerList().Count(), 0);
  TTestBox* box = TTestBox::CreateOwned(ds.ActiveRoot());
  EXPECT_EQ(box->Owner(), fresh);
  // Setting the current model again or setting null changes nothing; the box made above is still
  // there.
  ds.SetModel(fresh);
  ds.SetModel(nullptr);
  EXPECT_EQ(ds.Model(), fresh);
  EXPECT_EQ(fresh->Count(), 1);
}

TEST(Designer, NullRendererWalksTheModelWithoutOutput) {
  TDesigner3D ds;
  TTestBox::CreateOwned(ds.Model());
  TTestBox::CreateOwned(ds.Model()->Temp());
  // Changed marks the renderer as out of date, and the next Update clears the mark even though
  // nothing is drawn.
  ds.Model()->Changed();
  EXPECT_TRUE(ds.Render()->ModelChanged());
  ds.Update();
  EXPECT_FALSE(ds.Render()->ModelChanged());
}

TEST(Designer, DestructionFreesEveryObject) {
  // Layers, nested lists, selections and a detached tree: the designer's
  // destruction frees the model in the right order (checked under the
  // sanitizers and valgrind).
  auto ds = std::make_unique<TDesigner3D>();
  TLayer3D* l1 = TLayer3D::CreateOwned(ds->Model());
  TLayer3D* l2 = TLayer3D::CreateOwned(ds->Model());
  T3DObjectList* block = T3DObjectList::CreateOwned(l2);
  TTestBox::CreateOwned(block)->SetSelected(true);
  TTestBox::CreateOwned(l1)->SetHighlighted(true);
  l2->SetActive(true);
  TTestBox::CreateOwned(ds->Model()->Temp())->SetSelected(true);
  ds.reset();
  // There is no value to compare; a wrong order of destruction would show as a crash or a report
  // of the checking tool.
  SUCCEED();
}
