// The hooks the contour windows install: the band-replacing tool's dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "../../support/WidgetTestApp.h"
#include "contour/RevetSide2DAction.h"
#include "contour/forms/ContourFormHooks.h"
#include "view3d/forms/FormButtReplacement.h"

namespace orv {
namespace {

TEST(ContourFormHooks, TheReplaceToolOpensTheReplacementDialogInItsContourEditorForm) {
  test::WidgetApp();
  // Empties the hook first, so the assertion below proves that the registration fills it.
  SetReplaceButtsDialog(nullptr);
  RegisterContourFormHooks();
  ASSERT_TRUE(ReplaceButtsDialog());

  int gets = 0;
  int replaces = 0;
  // Starts as true, so the false expected at the end must have come from the callback.
  bool selected = true;
  const TGetMaterialsEvent get = [&](bool) {
    ++gets;
    TIntf<IButtMaterialBase> list = MakeIntf<TTempButtMaterials, IButtMaterialBase>();
    static_cast<TTempButtMaterials*>(list.Get())->Add("Кромка 0.4", 0.4);
    static_cast<TTempButtMaterials*>(list.Get())->Add("Кромка 2", 2);
    return list;
  };
  const TReplaceMaterialEvent replace = [&](IButtMaterialBase* oldList, IButtMaterialBase* newList, bool sel) {
    ++replaces;
    selected = sel;
    // OK is pressed with no material picked, so both lists arrive empty.
    EXPECT_EQ(oldList->MtCount(), 0);
    EXPECT_EQ(newList->MtCount(), 0);
  };
  bool shown = false;
  // The dialog call further down blocks in its own event loop, so the checks are queued beforehand
  // and run once that loop starts. The click on OK ends the loop; without it the test would hang.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TFormButtReplacement*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = true;
    EXPECT_EQ(form->windowTitle().toStdString(), "Замена облицовки");
    EXPECT_TRUE(form->PanelOptions()->isHidden());
    EXPECT_TRUE(form->RbAll()->isChecked());
    // The two rows are the materials that get adds to its list.
    EXPECT_EQ(form->MtTable()->rowCount(), 2);
    form->BtnOK()->click();
  });
  ReplaceButtsDialog()(get, replace);
  EXPECT_TRUE(shown);
  EXPECT_GE(gets, 1);
  EXPECT_EQ(replaces, 1);
  EXPECT_FALSE(selected);
  // The hook outlives the test, so it is emptied again for those that follow.
  SetReplaceButtsDialog(nullptr);
}

} // namespace
} // namespace orv
