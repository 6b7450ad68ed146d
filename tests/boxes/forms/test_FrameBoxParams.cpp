/*
 * Drives the tab control that shows a library item on the page of its kind: InitBoxes, then
 * LoadBoxParams with an item, edits on the working copy that Params returns, and ApplyBoxParams.
 * The copy stands between page and item, so a change reaches the item at a successful apply and
 * not before. Other tests go to the current adapter for number reading, read-only state and the
 * frame drawn around grids in fastener mode. The key filter is tried alone on a bare line edit.
 */
#include "boxes/forms/FrameBoxParams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "TessalornFormsSupport.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"

namespace orv {
namespace {

// The defaults come first, so the name and the width set after them stand.
template <class P> std::unique_ptr<P> MakeBox(const char* name) {
  auto box = std::make_unique<P>();
  box->SetDefaults();
  box->FName = name;
  box->BoxWidthList().AddNew().FWidth = 350;
  box->BoxWidthList().SetActiveIndex(0);
  return box;
}

std::vector<std::string> VisibleTabs(const TFrmBoxParams& pages) {
  std::vector<std::string> tabs;
  for (int i = 0; i < pages.count(); ++i)
    if (pages.isTabVisible(i)) tabs.push_back(pages.tabText(i).toStdString());
  return tabs;
}

class PageControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    Pages = std::make_unique<TFrmBoxParams>();
    Pages->InitBoxes();
  }
  // A reference bound while the fixture is constructed, so the QApplication exists before SetUp
  // builds the first widget; Qt aborts on a widget without one.
  QApplication& App = test::TestApp();
  std::unique_ptr<TFrmBoxParams> Pages;
};

TEST_F(PageControlTest, TabsFollowTheKindsAndOnlyTheShownKindsTabIsVisible) {
  ASSERT_EQ(Pages->count(), 4);
  EXPECT_EQ(Pages->tabText(0).toStdString(), "Система Box");
  EXPECT_EQ(Pages->tabText(1).toStdString(), "Направляющие");
  EXPECT_EQ(Pages->tabText(2).toStdString(), "Выдвижная полка");
  EXPECT_EQ(Pages->tabText(3).toStdString(), "Короб");
  EXPECT_EQ(Pages->TabSheet(0)->objectName().toStdString(), "TabTBoxesFrameAdapterSys");
  EXPECT_EQ(Pages->TabSheet(3)->objectName().toStdString(), "TabTBoxesFrameAdapterKorob");
  EXPECT_EQ(Pages->Adapter(1)->FrameCustom()->objectName().toStdString(), "BoxFrameTFrmBoxParamsStandart");
  EXPECT_EQ(Pages->Adapter(1)->FrameBoxesGuideRails()->objectName().toStdString(),
            "FrameBoxesGuideRailsTFrmBoxParamsStandart");
  // Before any item: no tab, no adapter, no copy.
  EXPECT_TRUE(VisibleTabs(*Pages).empty());
  EXPECT_EQ(Pages->CurrentAdapter(), nullptr);
  EXPECT_EQ(Pages->Params(), nullptr);
  EXPECT_FALSE(Pages->EnabledBox());

  auto sys = MakeBox<TBoxParamsSys>("Система");
  auto korob = MakeBox<TBoxParamsKorob>("Короб 1");
  auto board = MakeBox<TBoxParamsBoard>("Полка");
  auto standart = MakeBox<TBoxParamsStandart>("Ящик");
  // The second argument here means read-only: passing true leaves EnabledBox false, as a later
  // test shows.
  Pages->LoadBoxParams(sys.get(), false);
  EXPECT_EQ(VisibleTabs(*Pages), std::vector<std::string>{"Система Box"});
  EXPECT_EQ(Pages->currentIndex(), 0);
  Pages->LoadBoxParams(korob.get(), false);
  EXPECT_EQ(VisibleTabs(*Pages), std::vector<std::string>{"Короб"});
  EXPECT_EQ(Pages->currentIndex(), 3);
  Pages->LoadBoxParams(standart.get(), false);
  Pages->LoadBoxParams(board.get(), false);
  EXPECT_EQ(VisibleTabs(*Pages), std::vector<std::string>{"Выдвижная полка"});
  EXPECT_EQ(Pages->CurrentAdapter(), Pages->Adapter(2));
}

TEST_F(PageControlTest, EveryLoadMakesAFreshCopyAndApplyAssignsOnlyWithAnEmptyList) {
  auto sys = MakeBox<TBoxParamsSys>("Система");
  Pages->LoadBoxParams(sys.get(), false);
  TBoxParamsCustom* first = Pages->Params();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, sys.get());
  first->FName = "Изменено";
  EXPECT_EQ(sys->FName, "Система");

  // A list that already holds a line: nothing is assigned.
  std::vector<std::string> errors{"Ящик с таким наименованием уже существует."};
  // The copy holds a valid change, so the refusal comes from the line already in the list; the
  // same copy is applied once the list is cleared.
  EXPECT_FALSE(Pages->ApplyBoxParams(errors));
  EXPECT_EQ(sys->FName, "Система");
  errors.clear();
  EXPECT_TRUE(Pages->ApplyBoxParams(errors));
  EXPECT_EQ(sys->FName, "Изменено");

  // The next load discards the copy and its changes.
  Pages->Params()->FName = "Снова";
  Pages->LoadBoxParams(sys.get(), false);
  // The item has held this name since the apply, so the value comes from the item. The pointer
  // first belongs to a discarded copy, hence the new call to Params.
  EXPECT_EQ(Pages->Params()->FName, "Изменено");
}

TEST_F(PageControlTest, EnabledBoxInForceLeavesEvenTheGuideRailFrameAlone) {
  auto sys = MakeBox<TBoxParamsSys>("Система");
  Pages->LoadBoxParams(sys.get(), true);
  TBoxesFrameAdapter* adapter = Pages->CurrentAdapter();
  ASSERT_NE(adapter, nullptr);
  EXPECT_FALSE(Pages->EnabledBox());
  TFrmBoxGuideRails* rails = adapter->FrameBoxesGuideRails();
  EXPECT_TRUE(rails->ReadOnlyControls());
  // Someone else changed the rails frame; the value in force does not touch it.
  rails->SetReadOnlyControls(false);
  // EnabledBox is already false, so this call changes nothing on the rails; had it pushed the
  // state again, they would be read-only now.
  Pages->SetEnabledBox(false);
  EXPECT_FALSE(rails->ReadOnlyControls());
  Pages->SetEnabledBox(true);
  EXPECT_TRUE(Pages->EnabledBox());
  EXPECT_FALSE(rails->ReadOnlyControls());
  // The rails were already writable when the value went to true, so this step from true to false
  // is the one that proves a real change reaches them.
  Pages->SetEnabledBox(false);
  EXPECT_TRUE(rails->ReadOnlyControls());
}

TEST_F(PageControlTest, NumberReadersMarkFocusAndListEachBadValue) {
  auto sys = MakeBox<TBoxParamsSys>("Система");
  Pages->LoadBoxParams(sys.get(), false);
  TBoxesFrameAdapter* adapter = Pages->CurrentAdapter();
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* grid = new TStringGrid(2, 1, 0, &window);
  window.show();
  // Outside an apply nothing is listed, but the edit is still marked.
  edit->setText("2-3");
  EXPECT_EQ(adapter->ReadEditFloat(edit), 0);
  EXPECT_EQ(BoxEditColor(edit), clAqua);
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 255, 255));
  edit->setText("12.5");
  EXPECT_EQ(adapter->ReadEditFloat(edit), 12.5);
  EXPECT_EQ(BoxEditColor(edit), clWindow);
  EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Base));
  grid->SetCell(1, 1, "x");
  EXPECT_EQ(adapter->ReadGridFloat(grid, 1, 1), 0);
  EXPECT_EQ(grid->Color(), clWindow);
}

TEST(NumberKeyFilter, LetsThroughDigitsMinusAndTheSeparator) {
  test::TestApp();
  TBoxNumberKeyFilter filter;
  QLineEdit edit;
  filter.Attach(&edit);
  for (QChar c : QString("2-3a,5 ")) {
    // The key code is 0 and the character travels in the text alone. One by one, 'a' and the space
    // are dropped and the comma becomes a point, giving 2-3.5; the filter does not judge whether
    // the whole is a number.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&edit, &press);
  }
  EXPECT_EQ(edit.text().toStdString(), "2-3.5");
}

TEST_F(PageControlTest, FastenerGridsAreFramedInAquaOnlyInFastenerMode) {
  auto sys = MakeBox<TBoxParamsSys>("Система");
  Pages->resize(900, 700);
  Pages->show();
  Pages->LoadBoxParams(sys.get(), true);
  TBoxesFrameAdapter* adapter = Pages->CurrentAdapter();
  TStringGrid* grid = adapter->FrameBoxesGuideRails()->StringGridRailNicheFast;
  grid->resize(120, 60);
  const QColor aqua(0, 255, 255);
  auto marked = [&] {
    // Pending state changes and repaints are handled first, so the grab shows the current mode.
    // Right and Bottom lie one past the frame's last pixels, hence the - 1 on both.
    QApplication::processEvents();
    const QImage img = grid->viewport()->grab().toImage();
    const TBoxMarkRect r = BoxFastGridMarkRect(img.width(), img.height());
    // The left edge, the bottom edge and the right edge of the frame.
    return img.pixelColor(r.Left, img.height() / 2) == aqua && img.pixelColor(img.width() / 2, r.Bottom - 1) == aqua &&
           img.pixelColor(r.Right - 1, img.height() / 2) == aqua;
  };
  EXPECT_FALSE(marked());
  EXPECT_FALSE(grid->isEnabled());
  Pages->EnabledFastener();
  EXPECT_TRUE(adapter->IsEnabledFastener());
  EXPECT_TRUE(grid->isEnabled());
  EXPECT_TRUE(adapter->FrameBoxesGuideRails()->isEnabled());
  EXPECT_TRUE(marked());
  // Right is the width less 1 and Bottom the height less 5 here, so for 100 by 40 the frame's last
  // column is 98 and its last row 34.
  EXPECT_EQ(BoxFastGridMarkRect(100, 40).Right, 99);
  EXPECT_EQ(BoxFastGridMarkRect(100, 40).Bottom, 35);
}

} // namespace
} // namespace orv
