/*
 * Checks position numbers of furniture panels for contradictions, then follows the ways the check
 * can end. The fixture builds small models with a history beside them; a test creates the
 * comparison over the model, calls Start and presses buttons by calling their click methods. Start
 * closes the work by itself when there is nothing to report, otherwise it stays open with findings
 * or an error message until a button gives the modal result. Tests with a history also check that
 * the renumbering can be undone as one step.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "view3d/OrvPanelsCompare.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

class PanelsCompare : public ::testing::Test {
protected:
  // The history steps examined below refer to property classes, so these are registered before a
  // test body runs.
  void SetUp() override { RegisterPropertyClasses3D(); }
  // The model owns the panel, so tests keep plain pointers. Thickness and material are the same
  // for all, which leaves size, name and number as the differences.
  TFurnPanel* Panel(double w, double h, const std::string& name, const std::string& artPos) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    p->SetName(name);
    p->SetMaterialName("ДСП");
    p->SetArtPos(artPos);
    p->Build();
    return p;
  }
  // "Полка правая" equals "Полка левая" but has another number; "Дно"
  // differs from "Полка левая" but has its number.
  void Conflicts() {
    // 600 x 400 and 400 x 600 are the same panel turned by 90 degrees, so the first two count as
    // equal.
    left = Panel(600, 400, "Полка левая", "3");
    right = Panel(400, 600, "Полка правая", "5");
    bottom = Panel(500, 500, "Дно", "3");
  }

  TDesigner3D ds;
  // Takes the address of ds, so it is declared after it and destroyed before it.
  TUndo3D undo{&ds};
  THoleDrilling holes;
  TFurnPanel* left = nullptr;
  TFurnPanel* right = nullptr;
  TFurnPanel* bottom = nullptr;
};

TEST_F(PanelsCompare, ConsistentModelClosesByItself) {
  Panel(600, 400, "Полка", "1");
  Panel(400, 600, "Полка", "1");
  Panel(300, 300, "Дно", "2");
  TPanelsCompare work(&holes, ds.Model(), pctAll, &undo);
  // Image 0 marks a check that has not run; both turn to 1 once Start has passed them.
  EXPECT_EQ(work.PosImage(), 0);
  EXPECT_EQ(work.DrillImage(), 0);
  work.Start();
  EXPECT_EQ(work.ModalResult(), cmrOk);
  EXPECT_TRUE(work.Result());
  EXPECT_TRUE(work.Items().empty());
  EXPECT_EQ(work.PosImage(), 1);
  EXPECT_EQ(work.DrillImage(), 1);
  EXPECT_EQ(undo.OpCount(), 0); // nothing changed, nothing recorded
}

TEST_F(PanelsCompare, FixRenumbersTheListedPanelsAsOneUndoStep) {
  Conflicts();
  TPanelsCompare work(&holes, ds.Model(), pctPositions, &undo);
  work.Start();
  EXPECT_FALSE(work.Closed());
  // Right and left are equal but carry 5 and 3; bottom and left differ but both carry 3. Right and
  // bottom differ in shape and number, so that pair is no finding.
  ASSERT_EQ(work.Items().size(), 2u);
  EXPECT_EQ(work.Items()[0].Text, "Полка правая (поз.5) и Полка левая (поз.3) [одинаковые]");
  EXPECT_EQ(work.Items()[0].Object, right);
  EXPECT_EQ(work.Items()[1].Text, "Дно (поз.3) и Полка левая (поз.3) [разные]");
  EXPECT_EQ(work.Items()[1].Object, bottom);
  EXPECT_TRUE(work.PanelErrorsVisible());
  EXPECT_FALSE(work.PanelProgressVisible());
  EXPECT_TRUE(work.ButtonFixVisible());
  EXPECT_FALSE(work.CheckBoxPromptVisible());

  work.ButtonFixClick();
  EXPECT_EQ(work.ModalResult(), cmrOk);
  // Left is the reference and keeps 3, right takes 3 from its equal, and bottom gets 1, a number
  // no other panel holds.
  EXPECT_EQ(left->ArtPos(), "3");
  EXPECT_EQ(right->ArtPos(), "3");
  EXPECT_EQ(bottom->ArtPos(), "1");
  ASSERT_EQ(undo.OpCount(), 1);
  auto* step = dynamic_cast<TMultipleOperation*>(undo.GetUndoOp(0));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Name(), "Расстановка позиций");
  // The step first clears the old numbers and then writes the new ones. Only the two listed panels
  // are in it, hence the object count of 2 below.
  ASSERT_EQ(step->OpCount(), 2);
  EXPECT_EQ(step->GetOpers(0)->Name(), "Удаление позиций");
  EXPECT_EQ(step->GetOpers(1)->Name(), "Расстановка позиций");
  auto* cleared = dynamic_cast<TPropertyChange*>(step->GetOpers(0));
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->PropClass(), &Obj3DArtPosPropertyClass);
  EXPECT_EQ(cleared->ObjCount(), 2);

  undo.UndoStep();
  EXPECT_EQ(left->ArtPos(), "3");
  EXPECT_EQ(right->ArtPos(), "5");
  EXPECT_EQ(bottom->ArtPos(), "3");
  undo.RedoStep();
  EXPECT_EQ(right->ArtPos(), "3");
  EXPECT_EQ(bottom->ArtPos(), "1");
}

TEST_F(PanelsCompare, FixWithoutHistoryOnlyRenumbers) {
  Conflicts();
  // Drilling and history may both be null; the fix gives the same numbers as with them.
  TPanelsCompare work(nullptr, ds.Model(), pctAll, nullptr);
  work.Start();
  ASSERT_EQ(work.Items().size(), 2u);
  work.ButtonFixClick();
  EXPECT_EQ(work.ModalResult(), cmrOk);
  EXPECT_EQ(right->ArtPos(), "3");
  EXPECT_EQ(bottom->ArtPos(), "1");
}

TEST_F(PanelsCompare, RenumberAllClosesWithRetry) {
  Conflicts();
  TPanelsCompare work(&holes, ds.Model(), pctAll, &undo);
  work.Start();
  // Unlike the fix, this numbers the whole model afresh, so left does not keep its 3 and the two
  // kinds of panel share out 1 and 2.
  work.ButtonRePosClick();
  EXPECT_EQ(work.ModalResult(), cmrRetry);
  EXPECT_TRUE(work.Result());
  EXPECT_EQ(left->ArtPos(), right->ArtPos());
  // Compared as a set because either kind may get 1. Two elements also prove that the numbers
  // differ.
  EXPECT_EQ((std::set<std::string>{left->ArtPos(), bottom->ArtPos()}), (std::set<std::string>{"1", "2"}));
  ASSERT_EQ(undo.OpCount(), 1);
  EXPECT_EQ(undo.GetUndoOp(0)->Name(), "Расстановка позиций");
}

TEST_F(PanelsCompare, NumberingFailureShowsTheErrorPanel) {
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->SetName("Конфирмат");
  // The fastener already holds 2 while both panels have no number. With ArrangeObjectsFirst set,
  // the run ends in the error message and not in a numbering.
  f->SetArtPos("2");
  Panel(100, 100, "А", "");
  Panel(200, 100, "Б", "");
  TPanelsCompare work(&holes, ds.Model(), pctAll, nullptr);
  work.Options.ArrangeObjectsFirst = true;
  work.Start();
  EXPECT_FALSE(work.Closed());
  EXPECT_EQ(work.ErrorMessage(), "Невозможно расставить позиции");
  EXPECT_TRUE(work.PanelErrorsVisible());
  EXPECT_FALSE(work.ButtonFixVisible()); // no findings listed
  // Going on from the error counts as acceptance: the result is true although nothing was fixed.
  work.ButtonNextClick();
  EXPECT_EQ(work.ModalResult(), cmrOk);
  EXPECT_TRUE(work.Result());
}

TEST_F(PanelsCompare, DrillOnlyChecksNoPositions) {
  TFurnPanel* p = Panel(600, 400, "Полка", "");
  TPanelsCompare work(&holes, ds.Model(), pctDrill, &undo);
  EXPECT_FALSE(work.PanelPosVisible());
  EXPECT_TRUE(work.PanelDrillVisible());
  work.Start();
  EXPECT_EQ(work.ModalResult(), cmrOk);
  EXPECT_EQ(work.DrillImage(), 1);
  // Still 0, since a drilling-only run skips the position check; the panel's empty number stays
  // empty for the same reason.
  EXPECT_EQ(work.PosImage(), 0);
  EXPECT_EQ(p->ArtPos(), "");
  TPanelsCompare positions(&holes, ds.Model(), pctPositions, &undo);
  EXPECT_TRUE(positions.PanelPosVisible());
  EXPECT_FALSE(positions.PanelDrillVisible());
}

TEST_F(PanelsCompare, CancelStopsAndAnswersFalse) {
  Panel(100, 100, "А", "");
  TFurnPanel* b = Panel(200, 100, "Б", "");
  TPanelsCompare work(&holes, ds.Model(), pctPositions, nullptr);
  // Presses Cancel from inside Start, the way a click arrives while the work is running, so the
  // second panel is left without a number.
  work.OnProcessMessages = [&] { work.ButtonCancelClick(); };
  work.Start();
  EXPECT_EQ(work.ModalResult(), cmrCancel);
  EXPECT_FALSE(work.Result());
  EXPECT_EQ(b->ArtPos(), "");

  Conflicts();
  TPanelsCompare errors(&holes, ds.Model(), pctPositions, nullptr);
  errors.Start();
  ASSERT_FALSE(errors.Closed());
  // Cancel on the findings page ends with the same answer as Cancel during the run.
  errors.ButtonCancel2Click();
  EXPECT_EQ(errors.ModalResult(), cmrCancel);
  EXPECT_FALSE(errors.Result());
}

} // namespace
} // namespace orv
