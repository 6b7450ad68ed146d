// The layout designer's window: its layout, the controls bound to the
// designer, the gap edit's keys, OK and "Отмена", and the way the
// drawing-creation dialog's pages open it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "../../base/BaseTestSupport.h"
#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "base/Draw2DState.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "draw2d/TypebufOkn.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/Orvel.Resource.h"
#include "drawings/core/Drawings.Params.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include "drawings/forms/OrvDrawingsPages.h"
#include "drawings/forms/OrvLayoutDesigner.h"
#include "formats/NativeXml.h"

namespace orv {
namespace {

// Runs the layout designer on the panel's sheet models and checks that edits stay in its working
// copies until OK. The fixture registers an empty drawer class for each name the layouts use; the
// template's number only makes the classes distinct types. Tests find an item in a working copy,
// select its node in the tree and press the editor's buttons, then read the item back. For the
// show functions, WhenShown() queues the action first, since they return only after the designer
// has closed.
template <int N> class TStandIn : public TCustomItemDrawer {};

// Writes the whole model to text, so that two states can be compared in one step, including
// properties a test does not name.
std::string ModelXml(const TAlignViewsModel& m) {
  TNativeXml doc("Model");
  m.SaveTo(doc.Root());
  return doc.WriteToString();
}

// Runs the show function with the first designer that opens handed to act.
void WhenShown(std::function<void(TFrmDrawingDesigner&)> act, bool* shown = nullptr) {
  // Both captures are copies because the timer fires after this function has returned. A pointer
  // passed as shown must stay valid until then; null means the caller does not need the flag.
  QTimer::singleShot(0, [act, shown] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFrmDrawingDesigner*>(w); f && f->isVisible()) {
        if (shown) *shown = true;
        return act(*f);
      }
    ADD_FAILURE() << "no designer";
  });
}

// The key code may be 0 when only the text matters, as it does for characters typed into a line
// edit.
void Key(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

class OrvLayoutDesigner : public test::TDoc2DTest {
protected:
  void SetUp() override {
    test::WidgetApp();
    // The base fixture is set up before drawers are registered and the folder is set; TearDown
    // undoes the folder first and calls the base last.
    TDoc2DTest::SetUp();
    RegisterItemDrawerClass<TStandIn<0>>("TShtampDrawer");
    RegisterItemDrawerClass<TStandIn<1>>("TContourDrawers");
    RegisterItemDrawerClass<TStandIn<2>>("TPanelBentViewDrawer");
    RegisterItemDrawerClass<TStandIn<3>>("TTableFGRDrawer");
    RegisterItemDrawerClass<TStandIn<4>>("TTableHolesCoordDrawer");
    RegisterItemDrawerClass<TStandIn<5>>("TCutsViewDrawer");
    RegisterItemDrawerClass<TStandIn<6>>("TTableButtsListDrawer");
    RegisterItemDrawerClass<TStandIn<7>>("TSpecificSheetDrawer");
    RegisterItemDrawerClass<TStandIn<8>>("TTablePlasticsListDrawer");
    TOrvelResource::SetFolder(ORV_DESIGNER_SAMPLES_DIR);
  }
  void TearDown() override {
    TOrvelResource::SetFolder("");
    TDoc2DTest::TearDown();
  }

  // As a member it exists before SetUp() registers the drawers and goes after TearDown(), so all
  // registrations fall within its lifetime.
  TItemDrawerClassesScope FKeepClasses;
  test::TScriptedPresenter Boxes;
};

TEST_F(OrvLayoutDesigner, LaidOutWithTabsOnlyForSeveralSheets) {
  TAlignModelsPanel models;
  TFrmDrawingDesigner form;
  form.AddModels(models);
  // The sheet is shown after the models are added, for there is nothing to select before that.
  form.ShowFirstSheet();
  form.show();
  QApplication::processEvents();
  const std::vector<std::string> faults = test::LayoutFaults(&form);
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_EQ(form.Tabs()->count(), 2);
  EXPECT_EQ(form.Tabs()->tabText(1).toStdString(), "Лист 2");
  EXPECT_TRUE(form.Tabs()->isVisible());
  EXPECT_TRUE(form.SheetList()->isVisible());
  EXPECT_TRUE(form.SheetLabel()->isVisible());
  EXPECT_TRUE(form.PaintBox()->HasGraphic());
  // The sheet model is current: nothing to edit.
  EXPECT_EQ(form.Tree()->currentItem(), form.NodeOf(form.Logic().AlignModel()));
  EXPECT_FALSE(form.AddGroupButton()->isEnabled());
  EXPECT_FALSE(form.AnchorButton(daTop)->isEnabled());
  EXPECT_TRUE(form.AnchorButton(daClient)->isChecked());
  // The model's default gap; the edit shows the sheet's value even while no item is selected.
  EXPECT_EQ(form.GapEdit()->text().toStdString(), "10");

  // With a single sheet there is nothing to switch to or move to, so the tabs, the sheet list and
  // its label are hidden. The window is shown first, since isVisible() is false for every child of
  // an unshown window.
  TPanelPage1AlignViews single;
  TFrmDrawingDesigner one;
  one.AddModel(single);
  one.ShowFirstSheet();
  one.show();
  QApplication::processEvents();
  EXPECT_FALSE(one.Tabs()->isVisible());
  EXPECT_FALSE(one.SheetList()->isVisible());
  EXPECT_FALSE(one.SheetLabel()->isVisible());
}

TEST_F(OrvLayoutDesigner, TheEditorsOfTheSelectedItem) {
  TAlignModelsPanel models;
  TFrmDrawingDesigner form;
  form.AddModels(models);
  form.ShowFirstSheet();
  // The designer edits working copies, so the item has to come from WorkingCopy(0) and not from
  // the models passed in; NodeOf() is asked about that same object.
  TAlignObject* cuts = form.Logic().WorkingCopy(0).FindItem(oTCutsViewDrawer);
  form.Tree()->setCurrentItem(form.NodeOf(cuts));
  EXPECT_EQ(form.Logic().LastItem(), cuts);
  EXPECT_TRUE(form.AnchorButton(daTop)->isChecked());
  EXPECT_TRUE(form.JustifyButton(djCenter)->isChecked());
  // An item bound to the top can only shift sideways, so top and bottom are disabled while left,
  // centre and right make sense.
  EXPECT_FALSE(form.JustifyButton(djTop)->isEnabled());
  EXPECT_FALSE(form.JustifyButton(djBottom)->isEnabled());
  EXPECT_TRUE(form.JustifyButton(djLeft)->isEnabled());
  EXPECT_EQ(form.SheetList()->currentText().toStdString(), "Лист 1");
  EXPECT_TRUE(form.SheetList()->isEnabled());
  EXPECT_TRUE(form.UpButton()->isEnabled());
  EXPECT_FALSE(form.DownButton()->isEnabled());

  // Choosing from code does not emit activated, so the signal is sent by hand. The list counts
  // from 0 and PageIndex from 1: entry 1 is "Лист 2" and sets PageIndex to 2.
  emit form.SheetList()->activated(1);
  EXPECT_EQ(cuts->PageIndex(), 2);
  // Each sheet's copy has its own object for the same drawer, and both must agree on the sheet, or
  // the view would appear twice or not at all.
  EXPECT_EQ(form.Logic().WorkingCopy(1).FindItem(oTCutsViewDrawer)->PageIndex(), 2);
  // The item still exists in the model but has no node on this sheet any more, so the selection
  // falls back to the sheet itself.
  EXPECT_EQ(form.NodeOf(cuts), nullptr);
  EXPECT_EQ(form.Tree()->currentItem(), form.NodeOf(form.Logic().AlignModel()));

  // The title block stays on every sheet.
  form.Tree()->setCurrentItem(form.NodeOf(form.Logic().WorkingCopy(0).FindItem(oTShtampDrawer)));
  EXPECT_FALSE(form.SheetList()->isEnabled());
  EXPECT_FALSE(form.SheetLabel()->isEnabled());
  // No entry is chosen, since one sheet number would be wrong for an item that is on all of them.
  EXPECT_EQ(form.SheetList()->currentIndex(), -1);

  // A binding button applies at once; "По правому краю" after it too.
  TAlignObject* holes = form.Logic().WorkingCopy(0).FindItem(oTTableHolesCoordDrawer);
  form.Tree()->setCurrentItem(form.NodeOf(holes));
  form.AnchorButton(daLeft)->click();
  EXPECT_EQ(holes->Align(), alLeft);
  // The node is looked up again rather than kept from before the click, so the test does not
  // depend on tree items surviving a change of binding.
  form.Tree()->setCurrentItem(form.NodeOf(holes));
  // Bound to the left, the item can shift only up and down: the enabled pair is the opposite of
  // that for a top binding.
  EXPECT_TRUE(form.JustifyButton(djTop)->isEnabled());
  EXPECT_FALSE(form.JustifyButton(djLeft)->isEnabled());
  form.JustifyButton(djBottom)->click();
  EXPECT_EQ(holes->VertAlign(), taAlignBottom);

  // Tabs show the sheets.
  form.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(form.Logic().SheetIndex(), 1);
  EXPECT_EQ(form.Tree()->topLevelItem(0)->text(0).toStdString(), "Чертеж (Лист 2)");
}

TEST_F(OrvLayoutDesigner, TheGapEditTakesNumbersAndAppliesWithEnter) {
  TPanelPage1AlignViews page;
  TFrmDrawingDesigner form;
  form.AddModel(page);
  form.ShowFirstSheet();
  form.Tree()->setCurrentItem(form.NodeOf(form.Logic().WorkingCopy(0).FindItem(oTCutsViewDrawer)));
  ASSERT_TRUE(form.GapEdit()->isEnabled());
  form.GapEdit()->clear();
  form.GapEdit()->setFocus();
  // Traced key by key: "1" stays, "a" is refused, the comma becomes a point, "-" is refused and
  // "5" is added, which gives "1.5".
  for (const char* k : {"1", "a", ",", "-", "5"})
    Key(form.GapEdit(), 0, QString::fromUtf8(k));
  EXPECT_EQ(form.GapEdit()->text().toStdString(), "1.5");
  // Typing alone changes nothing in the model; the value is applied by Return or Enter.
  EXPECT_DOUBLE_EQ(form.Logic().AlignModel()->ViewsOffset(), 10);
  Key(form.GapEdit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(form.Logic().AlignModel()->ViewsOffset(), 1.5);
  // Accepting would have made the result 1, so the edit keeps Return to itself and does not let it
  // press OK.
  EXPECT_EQ(form.result(), 0);
  form.GapEdit()->clear();
  // An empty edit is not taken as zero: applying it restores the default gap of 10.
  Key(form.GapEdit(), Qt::Key_Enter);
  EXPECT_DOUBLE_EQ(form.Logic().AlignModel()->ViewsOffset(), 10);
}

TEST_F(OrvLayoutDesigner, GroupsAndDropsThroughTheTree) {
  TPanelPage1AlignViews page;
  TFrmDrawingDesigner form;
  form.AddModel(page);
  form.ShowFirstSheet();
  TAlignViewsModel& m = form.Logic().WorkingCopy(0);
  // The references follow the page's default nesting: the first group of the sheet holds the
  // tables, and the second child of the sheet's second group is the drop target. A change in that
  // default layout breaks the test here.
  TAlignObjectList& right = m.Items(0).AsList();
  TAlignObjectList& tables = right.Items(0).AsList();
  TAlignObjectList& below = m.Items(1).AsList().Items(1).AsList();
  TAlignObject* stamp = m.FindItem(oTShtampDrawer);

  form.Tree()->setCurrentItem(form.NodeOf(&tables));
  // The group already lies in this parent, so both the drag and the drop are refused.
  EXPECT_FALSE(form.DragOverNode(form.NodeOf(&right), true));
  EXPECT_FALSE(form.DropOnNode(form.NodeOf(&right)));
  // The group still holds tables, so it is kept and a message box explains why; an empty group is
  // deleted further down.
  form.DeleteGroupButton()->click();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Нельзя удалить группу с элементами");

  form.Tree()->setCurrentItem(form.NodeOf(&right));
  // A group must not go into its own descendant, which would cut both off from the sheet and make
  // a cycle.
  EXPECT_FALSE(form.DragOverNode(form.NodeOf(&tables), true));
  form.Tree()->setCurrentItem(form.NodeOf(stamp));
  // The refusal comes from the false flag and not from the target: dropping on the same node is
  // accepted on the next line.
  EXPECT_FALSE(form.DragOverNode(form.NodeOf(&below), false));
  EXPECT_TRUE(form.DropOnNode(form.NodeOf(&below)));
  EXPECT_EQ(form.NodeOf(stamp)->parent(), form.NodeOf(&below));
  // A drop on a group appends, so the item becomes its last child.
  EXPECT_EQ(below.IndexOf(stamp), below.Count() - 1);

  // "Добавить группу" beside the current item, "Вверх" over it.
  const int32_t count = below.Count();
  form.AddGroupButton()->click();
  // The new group follows the selected title block. With 3 children the block is at 2 and the
  // group arrives at 3; "Вверх" swaps them, and the block is then at 3, the old count.
  ASSERT_EQ(below.Count(), count + 1);
  EXPECT_EQ(form.Tree()->currentItem(), form.NodeOf(&below.Items(count)));
  form.UpButton()->click();
  EXPECT_EQ(below.IndexOf(stamp), count);
  form.DeleteGroupButton()->click();
  EXPECT_EQ(below.Count(), count);
  // After a deletion the parent is selected, so the current node never refers to a removed group.
  EXPECT_EQ(form.Tree()->currentItem(), form.NodeOf(&below));
}

TEST_F(OrvLayoutDesigner, CancelAndOkThroughTheShowFunctions) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  // Gives the program a current drawing and, with the scale below, a state the designer could
  // disturb; both must be as before after Cancel and after OK.
  auto current = std::make_unique<TOblOkn>("Открытый", 2);
  Draw2D().Scale = 2;
  TAlignModelsPanel models;
  const std::string before1 = ModelXml(models.Page1()), before2 = ModelXml(models.Page2());
  // Moves a view to the second sheet, resets, and then binds a table to the bottom. Only the last
  // edit should survive, so after OK the second page must still equal its original text.
  auto change = [](TFrmDrawingDesigner& f) {
    TAlignObject* cuts = f.Logic().WorkingCopy(0).FindItem(oTCutsViewDrawer);
    f.Tree()->setCurrentItem(f.NodeOf(cuts));
    emit f.SheetList()->activated(1);
    f.ResetButton()->click();
    // The item is searched for after the reset instead of being kept from before it, as the reset
    // may put other objects into the working copy.
    f.Tree()->setCurrentItem(f.NodeOf(f.Logic().WorkingCopy(0).FindItem(oTTableFGRDrawer)));
    f.AnchorButton(daBottom)->click();
  };
  bool shown = false;
  WhenShown(
      [&](TFrmDrawingDesigner& f) {
        change(f);
        f.CancelButton()->click();
      },
      &shown);
  EXPECT_FALSE(TFrmDrawingDesigner::ShowEditorList(models));
  EXPECT_TRUE(shown);
  // Cancel must leave the caller's models untouched in every saved property, though the working
  // copies were changed.
  EXPECT_EQ(ModelXml(models.Page1()), before1);
  EXPECT_EQ(ModelXml(models.Page2()), before2);
  EXPECT_EQ(Gpr().TekOkn, current.get());
  EXPECT_DOUBLE_EQ(Draw2D().Scale, 2);

  WhenShown([&](TFrmDrawingDesigner& f) {
    change(f);
    f.OkButton()->click();
  });
  EXPECT_TRUE(TFrmDrawingDesigner::ShowEditorList(models));
  EXPECT_EQ(models.Page1().FindItem(oTTableFGRDrawer)->Align(), alBottom);
  EXPECT_EQ(ModelXml(models.Page2()), before2);
  EXPECT_EQ(Gpr().TekOkn, current.get());
  EXPECT_DOUBLE_EQ(Draw2D().Scale, 2);

  TPanelPage2AlignViews page2;
  WhenShown([](TFrmDrawingDesigner& f) {
    EXPECT_FALSE(f.Tabs()->isVisible());
    f.Tree()->setCurrentItem(f.NodeOf(f.Logic().WorkingCopy(0).FindItem(oTShtampDrawer)));
    f.AnchorButton(daTop)->click();
    f.OkButton()->click();
  });
  // The one-sheet entry point works on the caller's model in the same way: after OK the change
  // made in the copy is found in page2.
  EXPECT_TRUE(TFrmDrawingDesigner::ShowEditor(page2));
  EXPECT_EQ(page2.FindItem(oTShtampDrawer)->Align(), alTop);
}

// Gives the drawing dialog the data it asks for; nothing written to it is checked. Fasteners() is
// left to the interface's own answer.
class TMakerDouble : public IDrawingsMainMaker {
public:
  TDrawingRunArticle Article{"Заказ", "Тумба", "T-1"};
  TDrawingMaterialList MaterialsList;
  std::string EstimateData() const override { return {}; }
  void SetEstimateData(const std::string&) override {}
  TDrawingRunArticle& FurnInfo() override { return Article; }
  TDrawingMaterialList& Materials() override { return MaterialsList; }
  void SetActiveParams(TCreateDrawingsParamsSet*) override {}
  void CheckAllButts() override {}
};

TEST_F(OrvLayoutDesigner, TheDrawingDialogsPagesOpenIt) {
  FreeDrawingsParams();
  DrawingsParams()->ParamsSetList().Add()->Name = "Стандартная";
  DrawingsParams()->ParamsSetList().SetActiveSetIndex(0);
  // Connects the dialog's pages with the designer; the button pressed below relies on that link.
  RegisterDrawingsForms();
  {
    // The inner block destroys the form before the hooks are cleared and the settings freed, and
    // the maker, declared first, outlives the form that refers to it.
    TMakerDouble maker;
    TFormDrawingsMain main(maker);
    auto* pages = dynamic_cast<TDrawingsPagesView*>(&main.Pages());
    ASSERT_NE(pages, nullptr);
    bool shown = false;
    WhenShown([](TFrmDrawingDesigner& f) { f.CancelButton()->click(); }, &shown);
    pages->PanelDrawingButton()->click();
    EXPECT_TRUE(shown);
  }
  // The fixture's TearDown() knows nothing of these hooks, as only this test registers them, so
  // they are cleared here.
  SetDrawingsPagesDesigner(nullptr);
  SetDrawingsMainPagesMaker(nullptr);
  SetDrawingsMainRunner(nullptr);
  FreeDrawingsParams();
}

} // namespace
} // namespace orv
