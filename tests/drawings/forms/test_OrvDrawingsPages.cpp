// The settings pages on the screen: the buttons that open the symbol and
// dimension dialogs, the pictures of the view and hidden-line buttons and
// the captions of the fastener tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "../../base/BaseTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "dimensions/ParRazmForm.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/forms/OrvDrawingsFrames.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include "drawings/forms/OrvDrawingsPages.h"
#include "drawings/forms/OrvSymbolDialogs.h"
#include "furniture/Fasteners.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Opens the dialog's settings pages and checks their buttons, groups, pictures and tree captions,
// following some edits into the global settings. Each test prepares DrawingsParams() or a fastener
// list, builds the form, then reaches the pages through Pages(), which casts the form's page
// object to TDrawingsPagesView. Dialogs opened by a button run their own event loop, so
// WhenShown() has to queue its action before the click. The maker double answers with fixed data
// and drops what it is given, apart from the fastener list a test points it at.
class TPagesMaker : public IDrawingsMainMaker {
public:
  TDrawingRunArticle Article{"Заказ 5", "Тумба", "T-2"};
  TDrawingMaterialList MaterialsList;
  TFastenerList* FastenerList = nullptr;

  std::string EstimateData() const override { return {}; }
  void SetEstimateData(const std::string&) override {}
  TDrawingRunArticle& FurnInfo() override { return Article; }
  TDrawingMaterialList& Materials() override { return MaterialsList; }
  void SetActiveParams(TCreateDrawingsParamsSet*) override {}
  void CheckAllButts() override {}
  TFastenerList* Fasteners() override { return FastenerList; }
};

// Runs act with the first dialog of that kind that opens.
template <class Form> void WhenShown(std::function<void(Form&)> act) {
  // Captured by copy, because WhenShown() returns long before the timer fires. The action runs on
  // the first visible match only; if there is none, the test fails rather than passing without the
  // dialog.
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<Form*>(w); f && f->isVisible()) return act(*f);
    ADD_FAILURE() << "no dialog";
  });
}

class OrvDrawingsPagesTest : public ::testing::Test {
protected:
  // One set is enough here: the tests ask for ActiveSet() without choosing an index.
  void SetUp() override {
    test::WidgetApp();
    FreeDrawingsParams();
    TCreateDrawingsParamsSetList& list = DrawingsParams()->ParamsSetList();
    list.Clear();
    list.Add()->Name = "Стандартная";
    RegisterDrawingsPages();
  }
  void TearDown() override {
    SetDrawingsMainPagesMaker(nullptr);
    FreeDrawingsParams();
  }
  // Null when the form was built with some other page object, which is why the tests assert on the
  // result before using it.
  TDrawingsPagesView* Pages(TFormDrawingsMain& form) { return dynamic_cast<TDrawingsPagesView*>(&form.Pages()); }

  TPagesMaker Maker;
  test::TScriptedPresenter Boxes;
};

TEST_F(OrvDrawingsPagesTest, SetupButtonsOpenTheSymbolDialogsOnTheSettingsLists) {
  TOvFastSymbol* konf = DrawingsParams()->FastSymbols().Add();
  konf->Name = "Конфирмат 7x50";
  konf->Add()->Diameter = 7;
  TOvCutSymbol* cut = DrawingsParams()->CutSymbols().Add();
  cut->Name = "Паз 4x8";
  cut->Fragment = "paz4.frw";
  TFormDrawingsMain form(Maker);
  TDrawingsPagesView* pages = Pages(form);
  ASSERT_NE(pages, nullptr);
  QPushButton* holes = pages->HolesSymbolsButton();
  QPushButton* cuts = pages->CutsSymbolsButton();
  ASSERT_TRUE(holes && cuts);
  EXPECT_EQ(holes->text(), "Настройка");
  EXPECT_EQ(qobject_cast<QGroupBox*>(holes->parentWidget())->title(), "Условные обозначения отверстий");
  EXPECT_EQ(qobject_cast<QGroupBox*>(cuts->parentWidget())->title(), "Условные обозначения сечений пазов");
  // The page is looked up by its caption and must contain the button at any depth, so a button
  // moved to another page is noticed even if its group keeps its title.
  EXPECT_TRUE(form.InnerPageOf(false, "Отверстия")->isAncestorOf(holes));
  EXPECT_TRUE(form.InnerPageOf(false, "Пазы")->isAncestorOf(cuts));

  bool shown = false;
  // The flag may be captured by reference because the click below returns only after the dialog is
  // closed, while the flag is still alive.
  WhenShown<TFormHolesFRG>([&shown](TFormHolesFRG& f) {
    shown = true;
    EXPECT_EQ(f.Pages()->currentIndex(), 0); // hole mode
    EXPECT_EQ(f.Logic().List(THolesFRGDialog::ltAll).size(), 1u);
    f.reject();
  });
  holes->click();
  EXPECT_TRUE(shown);

  // Reset so that the first dialog's success cannot count for the second.
  shown = false;
  WhenShown<TFormCutsFRG>([&shown](TFormCutsFRG& f) {
    shown = true;
    ASSERT_EQ(f.Grid()->rowCount(), 1);
    // "Clear" acts on the current cell, so the fragment column of the only row is selected first.
    // Accepting then carries the empty fragment to the settings list, replacing "paz4.frw".
    f.Grid()->setCurrentCell(0, TCutsFRGDialog::colFragment);
    f.ClearButton()->click();
    f.accept();
  });
  cuts->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(DrawingsParams()->CutSymbols().Items(0)->Fragment, "");
}

TEST_F(OrvDrawingsPagesTest, GroupedControlsSitInTheirCaptionedGroups) {
  TFormDrawingsMain form(Maker);
  TDrawingsPagesView* pages = Pages(form);
  ASSERT_NE(pages, nullptr);
  // Looks only at the direct parent, so a control nested one level deeper counts as ungrouped. An
  // empty result covers a null widget as well as a parent that is not a group box.
  const auto groupOf = [](QWidget* w) {
    auto* box = w ? qobject_cast<QGroupBox*>(w->parentWidget()) : nullptr;
    return box ? box->title().toStdString() : std::string();
  };
  // A group is a run of consecutive TPageCtl values with both ends included. A new value inserted
  // inside a run joins that group, so the enumeration's order matters.
  for (const TPageGroupInfo& g : PageGroups())
    for (int c = g.First; c <= g.Last; ++c)
      EXPECT_EQ(groupOf(pages->Widget(TPageCtl(c))), g.Caption) << c;
  EXPECT_EQ(groupOf(pages->MstbSetupButton()), "Масштаб");
  EXPECT_EQ(groupOf(pages->Widget(pcManyFile)), "");
  EXPECT_EQ(groupOf(pages->Widget(pcHoleSpecznaks)), "");
}

TEST_F(OrvDrawingsPagesTest, ThePictureButtonOfDimensionsOpensTheDimensionSettings) {
  TFormDrawingsMain form(Maker);
  TDrawingsPagesView* pages = Pages(form);
  ASSERT_NE(pages, nullptr);
  QToolButton* b = pages->DimensionsButton();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(form.InnerPageOf(false, "Размеры")->isAncestorOf(b));
  EXPECT_FALSE(b->icon().isNull());
  int runs = 0;
  // Replaces the real dialog with a counter, so nothing opens and the click returns at once. It
  // holds a reference to the local count and must be removed before that goes out of scope.
  SetParRazmDialog([&runs](TFormParRazm&) {
    ++runs;
    return false;
  });
  b->click();
  SetParRazmDialog(nullptr);
  EXPECT_EQ(runs, 1);
}

TEST_F(OrvDrawingsPagesTest, ViewAndHiddenLineButtonsShowTheirPictures) {
  TCreateDrawingsParamsSet& set = *DrawingsParams()->ActiveSet();
  // Set before the form is built, since the pages take their state from the set at that point; the
  // button for 0 is then expected to be checked.
  set.Assembly().ModelViewParams().HideLinesStyle = 0;
  TFormDrawingsMain form(Maker);
  TDrawingsPagesView* pages = Pages(form);
  ASSERT_NE(pages, nullptr);
  form.show();
  // The views are on the second tab; it is made current and its events processed so that the x()
  // comparisons below see laid-out positions.
  form.PageControlMain()->setCurrentIndex(1);
  QApplication::processEvents();
  auto* top = qobject_cast<QToolButton*>(pages->Widget(pcViewTop));
  ASSERT_NE(top, nullptr);
  const QImage released = top->icon().pixmap(14, QIcon::Normal, QIcon::Off).toImage();
  // QIcon falls back to the same picture when it has none for the On state, so differing images
  // prove that the pressed button has its own.
  const QImage pressed = top->icon().pixmap(14, QIcon::Normal, QIcon::On).toImage();
  EXPECT_FALSE(released.isNull());
  EXPECT_NE(released, pressed);

  TFrameModelViewParams* view = pages->ModelViewFrame();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(view->HideLinesButton(i)->text().isEmpty());
    EXPECT_FALSE(view->HideLinesButton(i)->icon().isNull());
  }
  EXPECT_TRUE(view->HideLinesButton(0)->isChecked());
  // The view-style buttons read left to right as their hints.
  EXPECT_LT(view->ViewStyleButton(2)->x(), view->ViewStyleButton(3)->x());
  // Together with the line above this fixes the order 2, 3, 1 from left to right: the style number
  // is not the button's position.
  EXPECT_LT(view->ViewStyleButton(3)->x(), view->ViewStyleButton(1)->x());
  EXPECT_EQ(view->ViewStyleButton(1)->toolTip(), "Каркас");
  view->HideLinesButton(1)->click();
  form.ButtonOk()->click();
  EXPECT_EQ(set.Assembly().ModelViewParams().HideLinesStyle, 1);
}

TEST_F(OrvDrawingsPagesTest, FastenerRootsShowTheMaterialCaption) {
  TCreateDrawingsParamsObjFilter& filter = DrawingsParams()->ActiveSet()->Drawing().AdvParams().FastFilter;
  filter.Exceptions().Clear();
  TDesigner3D ds;
  TFastener* f = TFastener::CreateOwned(ds.Model());
  // A carriage return divides the name from the article number. The root caption shows the second
  // part in brackets, "(Артикул КФ-750)", and not the raw separator.
  f->SetName("Конфирмат 7x50\rКФ-750");
  THole* h = f->AddHole();
  h->SetDiameter(5);
  h->SetDepth(10);
  h->SetDrillMode(hdmBlind);
  TFastenerList fasteners;
  fasteners.SetFastFilter(&filter);
  fasteners.AddFasteners(ds.Model());
  Maker.FastenerList = &fasteners;
  TFormDrawingsMain form(Maker);
  TDrawingsPagesView* pages = Pages(form);
  ASSERT_NE(pages, nullptr);
  QTreeWidget* tree = pages->FastHolesFrame()->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Конфирмат 7x50 (Артикул КФ-750)");
}

} // namespace
} // namespace orv
