// Window tests: they run with the offscreen platform of Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "../../support/WidgetTestApp.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/UndoRedo3D.h"
#include "view3d/forms/FormPanelsCompare.h"

namespace orv {
namespace {

QApplication& CompareApp() {
  return test::WidgetApp();
}

TFurnPanel* Panel(TDesigner3D& ds, double w, double h, const std::string& name, const std::string& artPos) {
  TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
  p->MakeRectangleContour(w, h);
  p->SetThickness(16);
  p->SetName(name);
  p->SetArtPos(artPos);
  p->Build();
  return p;
}

TEST(FormPanelsCompare, RunsModallyAndShowsTheWorkState) {
  CompareApp();
  RegisterPropertyClasses3D();
  TDesigner3D ds;
  TUndo3D undo(&ds);
  THoleDrilling holes;
  Panel(ds, 600, 400, "Полка", "1");
  Panel(ds, 400, 600, "Полка", "1");
  // Consistent: the dialog closes by itself once the work has run.
  EXPECT_TRUE(TFormPanelsCompare::ShowForm(&holes, ds.Model(), pctAll, &undo));

  // Conflicting numbers: the error panel; "Расставить заново" closes it.
  TFurnPanel* other = Panel(ds, 300, 300, "Дно", "1");
  bool shown = false;
  const bool result =
      TFormPanelsCompare::ShowForm(&holes, ds.Model(), pctAll, &undo, "шкаф.b3d", [&](TFormPanelsCompare& form) {
        shown = true;
        EXPECT_EQ(form.windowTitle().toStdString(), "Расстановка позиций для файла шкаф.b3d");
        EXPECT_TRUE(form.PanelErrors()->isVisible());
        EXPECT_FALSE(form.PanelProgress()->isVisible());
        EXPECT_TRUE(form.ButtonFix()->isVisible());
        EXPECT_FALSE(form.CheckBoxPrompt()->isVisible());
        EXPECT_EQ(form.ListBoxErrors()->count(), 2); // "Дно" differs from both shelves
        EXPECT_EQ(form.PosImage(), 1);
        EXPECT_EQ(form.DrillImage(), 1);
        form.ButtonRePos()->click();
      });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(result);
  EXPECT_NE(other->ArtPos(), "1");

  // Drilling only: the positions row is hidden.
  TFormPanelsCompare form(&holes, ds.Model(), pctDrill, nullptr);
  EXPECT_TRUE(form.PanelPos()->isHidden());
  EXPECT_FALSE(form.PanelDrill()->isHidden());
  EXPECT_EQ(form.windowTitle().toStdString(), "Сравнение...");
}

} // namespace
} // namespace orv
