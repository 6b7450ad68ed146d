// The main window as a user meets it: the page switch, the grid's header
// sorting that the print walk follows, the keys of the grid, the close
// question and the settings kept between two windows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>

#include <fstream>

#include "../../base/BaseTestSupport.h"
#include "TavloFormsSupport.h"
#include "tavlo/forms/TavloGridModel.h"

namespace orv::tavlo {
namespace {

using namespace orv::tavlo::test;
using V = std::vector<std::string>;

// The file holds three records whose N is A, B and C. A and C have the material "ДСП", and B is
// printed in three copies, the others in one; the expected lists below rest on this.
std::string Fixture() {
  return std::string(ORV_FIXTURES_DIR) + "/tavlo/three.tvl";
}

// Reads column N through the proxy, so the result has the filter and the sort order applied, as on
// the screen. The column must exist, since the found pointer is used unchecked.
V Shown(TfrmMainTavlo& w) {
  V names;
  const int column = w.Main().Grid().ColumnIndex(w.Main().Grid().FindColumnByCaption("N")->Id);
  for (int r = 0; r < w.Proxy()->rowCount(); ++r)
    names.push_back(w.Proxy()->index(r, column).data().toString().toStdString());
  return names;
}

void ClickHeader(TfrmMainTavlo& w, const std::string& caption) {
  QHeaderView* h = w.Grid->horizontalHeader();
  const int section = w.Main().Grid().ColumnIndex(w.Main().Grid().FindColumnByCaption(caption)->Id);
  // The section's position already allows for horizontal scrolling. Five pixels further right the
  // click falls inside the wanted section.
  Click(h->viewport(), QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
}

TEST(TavloMainWindow, PagesCountersAndTheFilterOfAHandOver) {
  TWindowFolders folders;
  auto w = folders.Open();
  EXPECT_EQ(w->windowTitle().toStdString(), "Орвел-Тавло");
  EXPECT_FALSE(w->DataPageActive());
  EXPECT_TRUE(w->MenuView->isEnabled());
  QToolButton* data = ButtonOf(w.get(), w->ActionPageData);
  ASSERT_TRUE(data);
  Click(data);
  EXPECT_TRUE(w->DataPageActive());
  EXPECT_FALSE(w->MenuView->isEnabled()) << "\"Вид\" serves the template page only";
  EXPECT_EQ(w->LabelRecords->text().toStdString(), "Всего записей: 0");
  EXPECT_FALSE(w->ActionSaveData->isEnabled());

  // A handed-over text is a row of commands, each ended by a carriage return.
  w->HandOverText("/DATAFILE=" + Fixture() + "\r");
  EXPECT_EQ(w->LabelRecords->text().toStdString(), "Всего записей: 3");
  EXPECT_EQ(w->LabelParams->text().toStdString(), "Всего параметров: 4");
  EXPECT_EQ(w->ListParams->count(), 4);
  EXPECT_TRUE(w->ActionSaveData->isEnabled());
  EXPECT_EQ(Shown(*w), (V{"A", "B", "C"}));

  // The filter comes in a text of its own and works on the records already loaded. B drops out,
  // and the counter follows the rows shown: 3 becomes 2.
  w->HandOverText("/FILTER=Материал = ДСП\r");
  EXPECT_EQ(Shown(*w), (V{"A", "C"}));
  EXPECT_EQ(w->LabelRecords->text().toStdString(), "Всего записей: 2");
  EXPECT_TRUE(w->LabelFilter->isVisible());
  Click(ButtonOf(w.get(), w->ActionPageTemplate));
  EXPECT_FALSE(w->DataPageActive());
}

TEST(TavloMainWindow, TheWalkFollowsTheOrderTheHeaderGives) {
  TWindowFolders folders;
  auto w = folders.Open();
  w->ShowDataPage(true);
  std::vector<V> prints;
  // The handler takes the place of printing. It notes N for each label the walk visits, so a
  // record with several copies appears several times.
  w->OnPrint = [&prints](TfrmMainTavlo& form) {
    V labels;
    form.Main().ForEachLabel(
        [&](int32_t r) { labels.push_back(form.Main().Params().ParamByName("N")->GetRecordValue(r)); });
    prints.push_back(labels);
  };
  w->HandOverText("/DATAFILE=" + Fixture() + "\r");
  // The first click sorts upwards and the second turns the order round, giving C, B, A.
  ClickHeader(*w, "N");
  ClickHeader(*w, "N");
  EXPECT_EQ(Shown(*w), (V{"C", "B", "A"}));
  // The first two rows as shown are printed, not the first two records of the file: C once and B
  // three times, four labels in one call.
  w->HandOverText("/N=1,2\r");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0], (V{"C", "B", "B", "B"}));
  // The walk moved the grid's focus on, to the row after the range.
  EXPECT_EQ(w->Grid->currentIndex().row(), 2);
  // Sorting by the copies column counts, not texts.
  ClickHeader(*w, "Копий");
  ClickHeader(*w, "Копий");
  EXPECT_EQ(Shown(*w).front(), "B");
  // After "/NOMOVE_DATA" the header no longer sorts.
  w->HandOverText("/NOMOVE_DATA\r");
  EXPECT_FALSE(w->ActionRemoveDuplicates->isEnabled());
  // The order is taken before the click, so the check holds whatever the sorting above left
  // behind.
  const V before = Shown(*w);
  ClickHeader(*w, "N");
  EXPECT_EQ(Shown(*w), before);
}

TEST(TavloMainWindow, DeleteAndInsertKeysOfTheGrid) {
  TWindowFolders folders;
  auto w = folders.Open();
  w->ShowDataPage(true);
  w->HandOverText("/DATAFILE=" + Fixture() + "\r");
  const int n = w->Main().Grid().ColumnIndex(w->Main().Grid().FindColumnByCaption("N")->Id);
  // The row is picked with the mouse because the Delete key works on the selected records.
  Click(w->Grid->viewport(), w->Grid->visualRect(w->ViewIndex(1, n)).center());
  EXPECT_EQ(w->SelectedRecords(), std::vector<int32_t>{1});
  {
    orv::test::TScriptedPresenter answer;
    answer.Press = "Нет";
    Key(w->Grid, Qt::Key_Delete);
    ASSERT_EQ(answer.Shown.size(), 1u);
    EXPECT_EQ(answer.Shown[0].pszContent, "Вы действительно хотите удалить выделенные записи?");
  }
  EXPECT_EQ(w->Main().Grid().RecordCount(), 3);
  {
    orv::test::TScriptedPresenter answer;
    answer.Press = "Да";
    Key(w->Grid, Qt::Key_Delete);
  }
  EXPECT_EQ(Shown(*w), (V{"A", "C"}));
  EXPECT_EQ(w->LabelRecords->text().toStdString(), "Всего записей: 2");
  // The new record goes to the end with one copy and an empty N; it is the "" closing the last
  // list of this test.
  Key(w->Grid, Qt::Key_Insert);
  EXPECT_EQ(w->Main().Grid().RecordCount(), 3);
  EXPECT_EQ(w->Main().Grid().Record(2).Copies, 1);
  // Copy and paste through their keys: a copy of A before the focused row.
  Click(w->Grid->viewport(), w->Grid->visualRect(w->ViewIndex(0, n)).center());
  Key(w->Grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(w->ActionPasteRecord->isEnabled());
  Key(w->Grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Shown(*w), (V{"A", "A", "C", ""}));
}

TEST(TavloMainWindow, GroupingByTheErrorColumnPutsAGroupRowBeforeEachError) {
  TWindowFolders folders;
  auto w = folders.Open();
  w->ShowDataPage(true);
  w->HandOverText("/DATAFILE=" + Fixture() + "\r");
  TTavloGrid& g = w->Main().Grid();
  // A and C get the same text, so they have to share one group. The texts are set before grouping
  // is switched on, which builds the groups from them.
  g.Record(0).Error = "Ошибка: длина";
  g.Record(2).Error = "Ошибка: длина";
  w->SetGroupByError(true);
  TTavloViewModel* view = w->View();
  // Three records and two group rows make five.
  ASSERT_EQ(view->rowCount(), 5);
  const int n = g.ColumnIndex(g.FindColumnByCaption("N")->Id);
  V rows;
  // Group rows carry their text in column 0. The brackets keep them apart from the records in the
  // expected list.
  for (int r = 0; r < view->rowCount(); ++r)
    rows.push_back(view->IsGroupRow(r) ? "[" + view->index(r, 0).data().toString().toStdString() + "]"
                                       : view->index(r, n).data().toString().toStdString());
  EXPECT_EQ(rows, (V{"[Ошибок нет]", "B", "[Ошибка: длина]", "A", "C"}));
  EXPECT_EQ(w->Grid->columnSpan(2, 0), view->columnCount());
  EXPECT_FALSE(w->Grid->isColumnHidden(g.ColumnIndex(g.ErrorColumn())));
  // The walk goes the grouped way; a click on a group row picks no record.
  std::vector<int32_t> labels;
  w->Main().NumStart = 0;
  w->Main().ForEachLabel([&labels](int32_t r) { labels.push_back(r); });
  // These are record numbers, not rows: record 1 is B with its three copies, then come A and C.
  // Group rows yield no label.
  EXPECT_EQ(labels, (std::vector<int32_t>{1, 1, 1, 0, 2}));
  Click(w->Grid->viewport(), w->Grid->visualRect(view->index(2, 0)).center());
  EXPECT_TRUE(w->SelectedRecords().empty());
  w->SetGroupByError(false);
  EXPECT_EQ(view->rowCount(), 3);
  EXPECT_TRUE(w->Grid->isColumnHidden(g.ColumnIndex(g.ErrorColumn())));
}

TEST(TavloMainWindow, CloseAsksAndTheSettingsComeBackInTheNextWindow) {
  TWindowFolders folders;
  {
    auto w = folders.Open();
    {
      orv::test::TScriptedPresenter answer;
      answer.Press = "Нет";
      w->close();
      ASSERT_EQ(answer.Shown.size(), 1u);
      EXPECT_EQ(answer.Shown[0].pszContent, "Закрыть программу?");
      EXPECT_EQ(answer.Shown[0].pszWindowTitle, "Вопрос");
    }
    EXPECT_TRUE(w->isVisible());
    w->Main().Params().SetConstantParamAsText("Цех=Сборка\r\n");
    auto c = std::make_unique<TComplexParam>("Штрих");
    // The composite takes 8 characters of "Цех". "Сборка" has 6, so two fill characters go in
    // front and the next window shows "00Сборка".
    c->ParamList() = {"Цех=8"};
    c->SetReplaceChar(U'_');
    c->SetAddChar(U'0');
    w->Main().Params().AddParam(std::move(c));
    w->ActionExit->trigger();
    EXPECT_FALSE(w->isVisible()) << "\"Выход\" asks nothing";
  }
  // The first window is gone by now, while folders lives on, so the values can only have come
  // through what was stored there.
  auto again = folders.Open();
  TTavloMain& m = again->Main();
  ASSERT_NE(m.Params().ParamByName("Цех"), nullptr);
  EXPECT_EQ(m.Params().ParamByName("Цех")->GetValue(), "Сборка");
  ASSERT_EQ(m.Params().ComplexList().size(), 1u);
  EXPECT_EQ(m.Params().ComplexList()[0]->GetValue(), "00Сборка");
  EXPECT_EQ(again->ListParams->count(), 3);
  // The constant's column comes hidden; the column chooser shows it.
  TTavloGrid& g = m.Grid();
  // The column is remembered by its id, and its index is looked up again for each check.
  const int32_t shop = g.FindColumnByCaption("Цех")->Id;
  EXPECT_TRUE(again->Grid->isColumnHidden(g.ColumnIndex(shop)));
  QMenu* chooser = again->ColumnChooser();
  V offered;
  QAction* shopItem = nullptr;
  for (QAction* a : chooser->actions()) {
    offered.push_back(a->text().toStdString());
    if (a->text() == "Цех") shopItem = a;
  }
  EXPECT_EQ(offered, (V{"Цех", "Штрих"})) << "the fixed columns are not offered";
  ASSERT_TRUE(shopItem);
  EXPECT_FALSE(shopItem->isChecked());
  // Triggering the entry does what a click on it would: it becomes checked and the column appears.
  shopItem->trigger();
  EXPECT_FALSE(again->Grid->isColumnHidden(g.ColumnIndex(shop)));
  // The chooser was handed out for the caller to show, so the test disposes of it.
  delete chooser;
}

TEST(TavloMainWindow, ABrokenSettingsFileIsKeptAndTheWindowStartsWithDefaults) {
  TWindowFolders folders;
  const std::string file = folders.Settings() + "TavloSettings.xml";
  // The text breaks off inside an element, so it cannot be parsed as XML.
  std::ofstream(file) << "<Documents><ConstantParams>Цех=Сборка";
  // The message comes while the window opens, so the presenter has to be in place before Open.
  orv::test::TScriptedPresenter answer;
  auto w = folders.Open();
  EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_NE(answer.Shown[0].pszContent.find(".bak"), std::string::npos);
  EXPECT_TRUE(w->Main().Params().ConstantList().empty());
}

} // namespace
} // namespace orv::tavlo
