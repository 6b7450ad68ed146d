/*
 * Checks how TBoxKernel loads pictures, enables and focuses controls and asks for a fastener, how
 * a property list carries numbers between a record and a grid, and what the file dialog table
 * answers after InstallBoxPageServices. The picture resource, the fastener chooser and the table's
 * hooks belong to the process, so a test that changes one puts it back for the next. Tests that
 * build widgets call test::TestApp first, for Qt needs an application object before any widget
 * exists.
 */
#include "boxes/forms/BoxKernel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "../../support/NotingDialogPresenter.h"
#include "TessalornFormsSupport.h"
#include "base/MessageDialogs.h"
#include "boxes/Boxes.Pictures.h"
#include "boxes/forms/BoxStringGrid.h"
#include "furniture/ParamFasteners.h"

namespace orv {
namespace {

using TRecordingPresenter = test::TNotingPresenter;

class BoxPicturesTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::TestApp();
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
  }
  // One test points the loader at a bundle that does not exist; without this reset the next test
  // would look there too.
  void TearDown() override { TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES); }
};

TEST_F(BoxPicturesTest, EveryNameOfTheTableLoadsAPicture) {
  TRecordingPresenter presenter;
  TBoxImage image;
  image.resize(300, 200);
  for (const TBoxPictureName& pic : kBoxPictures) {
    TBoxKernel::LoadImageR(&image, pic.Name);
    EXPECT_FALSE(image.Empty()) << pic.Name;
    EXPECT_FALSE(image.Stretch) << pic.Name;
  }
  EXPECT_TRUE(presenter.Shown.empty());
  // The loop above would also pass over a table that had lost its names, so the size has a lower
  // bound.
  EXPECT_GE(kBoxPictureCount, 55U);
}

TEST_F(BoxPicturesTest, AMissingNameOrAnEmptyOneGivesAnEmptyPictureQuietly) {
  TRecordingPresenter presenter;
  TBoxImage image;
  // A real picture goes in first, so that Empty below proves the failed load cleared it.
  TBoxKernel::LoadImageR(&image, "StandartAdv1");
  ASSERT_FALSE(image.Empty());
  TBoxKernel::LoadImageR(&image, "NoSuchPicture");
  EXPECT_TRUE(image.Empty());
  TBoxKernel::LoadImageR(&image, "");
  EXPECT_TRUE(image.Empty());
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(BoxPicturesTest, WithoutTheBundleOneErrorPerProcessAndEmptyPictures) {
  TRecordingPresenter presenter;
  TBoxKernel::SetResourceFile("/nonexistent/TessalornRes.rcc");
  TBoxImage image;
  TBoxKernel::LoadImageR(&image, "StandartAdv1");
  // The second name also finds no bundle, yet adds no message: the count below stays 1.
  TBoxKernel::LoadImageR(&image, "USTFAS");
  EXPECT_TRUE(image.Empty());
  ASSERT_EQ(presenter.Shown.size(), 1U);
  EXPECT_EQ(presenter.Shown[0], "Библиотека TessalornRes.rcc не найдена");
}

TEST(BoxKernel, EnablingAndFocusing) {
  test::TestApp();
  QWidget form;
  auto* tabs = new QTabWidget(&form);
  auto* page1 = new QWidget;
  auto* page2 = new QWidget;
  tabs->addTab(page1, "1");
  tabs->addTab(page2, "2");
  auto* box = new QGroupBox(page2);
  auto* edit = new QLineEdit(box);
  form.show();
  TBoxKernel::EnableComponents(&form, false);
  EXPECT_TRUE(form.isEnabled());
  EXPECT_FALSE(tabs->isEnabled());
  EXPECT_FALSE(edit->isEnabled());
  // In Qt a child counts as disabled while an ancestor is, so the group box and the tabs must be
  // enabled along with the edit.
  TBoxKernel::EnableControlAndParent(edit);
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(tabs->isEnabled());
  TBoxKernel::SetFocusControl(edit);
  EXPECT_EQ(tabs->currentWidget(), page2);
  // Unlike EnableComponents, which left the form itself enabled, this one also disables the widget
  // it is given.
  TBoxKernel::EnableComponentsSelf(box, false);
  EXPECT_FALSE(box->isEnabled());
  EXPECT_FALSE(edit->isEnabled());
}

TEST(BoxKernel, SelectFastPreselectsByPathAndName) {
  std::string asked;
  TBoxFastFilter filter = 0;
  auto old = SetBoxFastChooser([&](const std::string&, const std::string& active, TBoxFastFilter f) {
    asked = active;
    filter = f;
    return std::unique_ptr<TParamFastener>();
  });
  auto hole = TParamFastener::CreateNew(pftBlindHole);
  hole->SetPath("/fasteners/holes");
  hole->SetName("Отверстие 5");
  EXPECT_EQ(TBoxKernel::SelectFast(hole.get(), BoxFastFilterOf(pftBlindHole)), nullptr);
  EXPECT_EQ(asked, "/fasteners/holes/Отверстие 5");
  EXPECT_EQ(filter, BoxFastFilterOf(pftBlindHole));
  TBoxKernel::SelectFast(nullptr, 0);
  EXPECT_EQ(asked, "");
  // The chooser holds references to this test's locals, so it must not outlive them.
  SetBoxFastChooser(old);
}

struct TRecord {
  double Depth = 12.345, Offset = 3;
  TFloatProperties Props;
  TRecord() {
    Props.Add("Depth", &Depth);
    Props.Add("Offset", &Offset);
  }
};

TEST(PropList, AnEmptyListLeavesADisabledGridWithOneEmptyRow) {
  test::TestApp();
  TStringGrid grid(2, 0, 1);
  grid.SetRowCount(3);
  grid.SetCell(0, 0, "old");
  int dummy;
  // Old text and an object are left in row 0 to show that saving an empty list clears both.
  grid.SetObject(0, &dummy);
  TPropList list;
  list.SaveToStringGrid(&grid);
  EXPECT_FALSE(grid.isEnabled());
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), "");
  EXPECT_EQ(grid.Cell(1, 0), "");
  EXPECT_EQ(grid.Object(0), nullptr);
}

TEST(PropList, ValuesShowTwoDecimalsAndBadRowsAreListedEachTime) {
  test::TestApp();
  TRecord rec;
  TPropList list;
  list.Add("Depth", "X1");
  list.Add("Offset", "Y1");
  list.Add("Depth", "X2");
  EXPECT_FALSE(list.Loaded());
  list.SetObj(&rec.Props);
  EXPECT_TRUE(list.Loaded());
  TStringGrid grid(2, 0, 1);
  list.SaveToStringGrid(&grid);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_TRUE(grid.isEnabled());
  EXPECT_EQ(grid.Cell(0, 0), "X1");
  // 12.345 is shown rounded to two decimals and 3 without a fraction; the record keeps 12.345.
  EXPECT_EQ(grid.Cell(1, 0), "12.35");
  EXPECT_EQ(grid.Cell(1, 1), "3");
  EXPECT_EQ(grid.Object(1), &list.Items(1));
  grid.SetCell(1, 0, "abc");
  grid.SetCell(1, 1, "7,5");
  grid.SetCell(1, 2, "1.2.3");
  std::vector<std::string> errors;
  // Loading goes on past a bad row. "abc" and "1.2.3" give one error each, while "7,5" between
  // them, with a comma as the decimal sign, is stored as 7.5. Depth, whose two rows are both bad,
  // keeps its value.
  EXPECT_FALSE(list.LoadFromStringGrid(&grid, &errors));
  EXPECT_EQ(errors, std::vector<std::string>(2, "Некорректный ввод параметров в таблице"));
  EXPECT_DOUBLE_EQ(rec.Offset, 7.5);
  EXPECT_DOUBLE_EQ(rec.Depth, 12.345);
}

TEST(BoxKernel, ShowHoleInGridShowsNameAndArticle) {
  test::TestApp();
  TStringGrid grid(2, 1, 0);
  auto hole = TParamFastener::CreateNew(pftBlindHole);
  // The carriage return parts the name from the article.
  hole->SetName("Петля\rA-100");
  ShowHoleInGrid(&grid, hole.get());
  EXPECT_EQ(grid.Cell(0, 0), "Наименование");
  EXPECT_EQ(grid.Cell(1, 0), "Артикул");
  EXPECT_EQ(grid.Cell(0, 1), "Петля");
  EXPECT_EQ(grid.Cell(1, 1), "A-100");
  ShowHoleInGrid(&grid, nullptr);
  EXPECT_EQ(grid.Cell(0, 1), "");
  EXPECT_EQ(grid.Cell(1, 1), "");
}

} // namespace
} // namespace orv

#include "base/FileDialogTable.h"
#include "boxes/forms/BoxPageServices.h"

namespace orv {
namespace {

TEST(BoxPageServices, TheModelSaveKindComesFromThe3DWindowsTable) {
  test::TestApp();
  // Both hooks are emptied first, so that nothing set by an earlier test can answer below.
  auto oldRunner = TFileDialogTable::SetRunner({});
  auto oldHook = TFileDialogTable::SetKindHook(nullptr);
  InstallBoxPageServices();
  TFileDialogKind k = TFileDialogTable::GetDialogProperty(SB3D);
  EXPECT_EQ(k.Caption, "Сохранение файла");
  // rfind from position 0 tests for a prefix: more filters may follow this one.
  EXPECT_EQ(k.Filter.rfind("Трехмерные модели (*.b3d)|*.b3d", 0), 0U);
  EXPECT_THROW(TFileDialogTable::GetDialogProperty(75), EDialogKindError);
  TFileDialogTable::SetKindHook(oldHook);
  TFileDialogTable::SetRunner(oldRunner);
}

} // namespace
} // namespace orv
