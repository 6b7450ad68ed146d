/*
 * Tests the window that pairs materials and grooves of a model with those of the base. Choosers
 * passed in by the caller replace the selection windows, and each answer is written to the list
 * item and shown in its grid row. ShowForm then drops the unanswered items and saves the rest to a
 * file.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <string>

#include "../../support/WidgetTestApp.h"
#include "../support/EstimateTestSupport.h"
#include "estimate/forms/FrmCorMat.h"

namespace estimate {
namespace {

TCorrespChoosers Choosers() {
  TCorrespChoosers c;
  // Returning true means that a choice was made; the results go back through the reference
  // parameters.
  c.Material = [](std::string& name, std::string& article, int32_t& id) {
    name = "ЛДСП 16 Дуб";
    article = "A-16";
    id = 12;
    return true;
  };
  c.Groove = [](std::string& name) {
    name = "Паз 4 мм";
    return true;
  };
  c.MaterialExists = [](const std::string&, const std::string&) { return true; };
  c.GrooveExists = [](const std::string&) { return true; };
  return c;
}

TEST(FrmCorMat, ChoicesCancelledAndConfirmed) {
  orv::test::WidgetApp();
  TListMaterCorresp list;
  list.Add("Паз Х", "", TTypeMaterCorresp::tmcCuts);
  // Added second, yet found as item 0 of the list and row 0 of the grid, so the indexes below do
  // not follow the order of adding.
  list.Add("Дуб Крафт", "D-1", TTypeMaterCorresp::tmcMaterial);
  TFrmCorMat form(list, Choosers());
  ASSERT_EQ(form.Grid()->rowCount(), 2);
  EXPECT_EQ(form.Grid()->item(0, 0)->text().toStdString(), "Дуб Крафт (Артикул D-1)");
  EXPECT_FALSE(form.CancelCorrespButton()->isEnabled());
  form.ChooseAt(0);
  EXPECT_EQ(form.Grid()->item(0, 1)->text().toStdString(), "ЛДСП 16 Дуб (Артикул A-16)");
  EXPECT_TRUE(form.CancelCorrespButton()->isEnabled());
  EXPECT_EQ(list.Items(0).IDMatCor, 12);
  form.ChooseAt(1);
  EXPECT_EQ(form.Grid()->item(1, 1)->text().toStdString(), "Паз 4 мм");
  // The groove chooser gives a name and no id, so the id stays at -1.
  EXPECT_EQ(list.Items(1).IDMatCor, -1);
  // Acts on row 1, the row answered last; row 0 keeps its answer.
  form.CancelCorresp();
  EXPECT_TRUE(list.Items(1).NameMatCor.empty());
  EXPECT_FALSE(form.CancelCorrespButton()->isEnabled());
  // The button follows the current row, and row 0 still has an answer to cancel.
  form.Grid()->setCurrentCell(0, 1);
  EXPECT_TRUE(form.CancelCorrespButton()->isEnabled());
}

TEST(FrmCorMat, ShowFormKeepsOnlyAnsweredItems) {
  orv::test::WidgetApp();
  const std::string file = orv::test::FreshTestDir("estimate/forms/cormat") + "/EstCorrespMaterials.xml";
  TListMaterCorresp list;
  list.Add("Бук", "", TTypeMaterCorresp::tmcMaterial);
  list.Add("Паз Х", "", TTypeMaterCorresp::tmcCuts);
  // The window answers the first row and confirms.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFrmCorMat*>(w)) {
        f->ChooseAt(0);
        f->OkButton()->click();
      }
  });
  EXPECT_TRUE(TFrmCorMat::ShowForm(list, file, false, Choosers()));
  // Two items went in and one was answered, so the list and the file both hold one.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).NameMatMod, "Бук");
  EXPECT_EQ(
      test::PyXml(file, "print(len(root.find('Materials')), root.find('Materials')[0].find('MaterialCorresp').text)"),
      "1 ЛДСП 16 Дуб\n");
}

} // namespace
} // namespace estimate
