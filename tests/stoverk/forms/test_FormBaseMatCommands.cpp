// The materials window's commands run from its actions, keys and double
// clicks, with the modal windows answered by a test user: the material
// card, the group editing, the "Файл" menu's export, import and price
// update, and the read-only mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTreeView>

#include <filesystem>

#include "../../support/WidgetTestApp.h"
#include "../StoverkTestSupport.h"
#include "stoverk/Un_CardMat.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/FormBaseMat.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;

const char* const RightsText = "У Вас нет прав на выполнение данной команды.\nОбратитесь к администратору";

// Group 2 "Плиты" (sheet materials) with 3 "МДФ" below it; materials 1
// "Фасад" (A-7, price 10), 2 "Винт" (B-1, price 2) and 3 "Лак" (C-1,
// price 7) in group 2; "Винт" is the attendant of "Фасад".
class FormBaseMatCommands : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    test::Exec(Base, {
                         "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)",
                         "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (3, 'МДФ', 2, 2)",
                         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE, ROUND_MODE) "
                         "VALUES (1, 2, 'Фасад', 'A-7', 1, 10, 0.5)",
                         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                         "VALUES (2, 2, 'Винт', 'B-1', 1, 2)",
                         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                         "VALUES (3, 2, 'Лак', 'C-1', 5, 7)",
                         "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (1, 2, 4)",
                         "SET GENERATOR GEN_MATERIAL_ID TO 10",
                     });
    Folder = (orv::test::FirebirdTestRoot() / ("form-commands-" + std::to_string(++Counter) + "/")).string();
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    Options.SetBaseName(Base.FileName());
    Options.SetDirectorySetting(Folder);
    Options.ListObjAccess() = {{1, true, true}};
    Mdm = test::ConnectTo(Base.FileName());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  std::vector<std::string> Read(const std::string& select) {
    Mdm.reset();
    return test::IsqlRows(Base, select);
  }
  // Group 2 focused in the tree, then the grid focused on a material.
  static void FocusMaterial(FormBaseMat& w, TFrmBaseMat& plain, int64_t id) {
    QTreeView* tree = w.GroupTree();
    tree->setFocus();
    tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
    QCoreApplication::processEvents();
    ASSERT_EQ(plain.FocusedGroup(), 2);
    QTableView* grid = w.MaterialGrid();
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(plain.ActiveGroup());
    const int32_t row = plain.Materials().FindRow("ID_M", id);
    ASSERT_GE(row, 0);
    grid->setCurrentIndex(static_cast<TBaseTableModel*>(grid->model())->IndexOf(row));
    ASSERT_EQ(plain.FocusedMaterial(), id);
  }
  static void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
  }
  static QString Cell(FormBaseMat& w, TFrmBaseMat& plain, int64_t id, int column) {
    const int32_t row = plain.Materials().FindRow("ID_M", id);
    return row < 0 ? QString() : w.MaterialGrid()->model()->index(row, column).data().toString();
  }
  // The visible items of a menu of the menu bar, submenus as "menu/item".
  static std::vector<std::string> MenuItems(QMenu* menu, const std::string& prefix = "") {
    std::vector<std::string> items;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const std::string name = prefix + a->text().toStdString();
      if (a->menu()) {
        auto sub = MenuItems(a->menu(), name + "/");
        items.insert(items.end(), sub.begin(), sub.end());
      } else {
        items.push_back(name);
      }
    }
    return items;
  }
  static QMenu* Menu(FormBaseMat& w, const char* caption) {
    for (QAction* a : w.findChild<QMenuBar*>()->actions())
      if (a->text() == caption) return a->menu();
    return nullptr;
  }

  TTestMaterialBase Base;
  static inline int Counter = 0;
  std::string Folder;
  TBaseOption Options;
  std::unique_ptr<Tmdm> Mdm;
  test::TModalTurns User;
};

TEST_F(FormBaseMatCommands, TheCardRunsFromTheActionsTheDoubleClickAndEnter) {
  {
    TFrmBaseMat plain(*Mdm, Options);
    FormBaseMat w(plain, Base.FileName());
    // The open-card request for a material the restored group (the root)
    // does not show: no card.
    w.QueueMaterialCard(3);
    w.show();
    QCoreApplication::processEvents();
    FocusMaterial(w, plain, 1);
    // Shown now: its card opens, and the material is the focused one.
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_EQ(c.Material->Name(), "Лак");
      return false;
    });
    w.QueueMaterialCard(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(User.Pending(), 0u);
    EXPECT_EQ(plain.FocusedMaterial(), 3);
    FocusMaterial(w, plain, 1);

    // A double click on "Фасад": renamed and "Нет в наличии" checked.
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_TRUE(c.IsEdit);
      EXPECT_EQ(c.Material->Name(), "Фасад");
      c.Material->SetName("Фасад 1");
      c.Material->SetNoAvailable(true);
      return true;
    });
    const QModelIndex at = w.MaterialGrid()->currentIndex();
    emit w.MaterialGrid()->doubleClicked(at);
    EXPECT_EQ(Cell(w, plain, 1, 1), "Фасад 1");
    // Enter in the grid opens the card again: cancelled, nothing changes,
    // and the window stays open.
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_EQ(c.Material->Name(), "Фасад 1");
      c.Material->SetName("Фасад 9");
      return false;
    });
    Press(w.MaterialGrid(), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Cell(w, plain, 1, 1), "Фасад 1");

    // "Добавить материал" and a cancelled "Создать новый на основе текущего".
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_FALSE(c.IsEdit);
      c.Material->SetName("Петля");
      c.Material->SetArticle("P-2");
      return true;
    });
    w.Action("Добавить материал")->trigger();
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  4");
    FocusMaterial(w, plain, 1);
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_EQ(c.Material->Article(), "");
      c.Material->SetName("Фасад 2");
      return false;
    });
    w.Action("Создать новый на основе текущего")->trigger();
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  4");

    // Group editing of the rows selected in the grid: "Винт" and "Лак".
    QTableView* grid = w.MaterialGrid();
    grid->clearSelection();
    for (int64_t id : {2, 3})
      grid->selectionModel()->select(
          static_cast<TBaseTableModel*>(grid->model())->IndexOf(plain.Materials().FindRow("ID_M", id)),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.UpdateMenuStates();
    ASSERT_TRUE(w.Action("Групповое редактирование параметров")->isEnabled());
    User.Then<TVarCallCardMaterial>([](TVarCallCardMaterial& c) {
      EXPECT_TRUE(c.IsGroup);
      c.Material->SetNoAvailable(true);
      return true;
    });
    w.Action("Групповое редактирование параметров")->trigger();
    w.accept();
  }
  EXPECT_TRUE(User.Shown.empty()) << testing::PrintToString(User.Shown);
  EXPECT_EQ(Read("SELECT ID_M || ':' || NAME_MAT || ':' || COALESCE(ARTICLE, '') || ':' || NOAVAILABLE || ':' || "
                 "CAST(COALESCE(PRICE, 0) AS INTEGER) FROM MATERIAL ORDER BY ID_M"),
            (std::vector<std::string>{"1:Фасад 1:A-7:1:10", "2:Винт:B-1:1:2", "3:Лак:C-1:1:7", "11:Петля:P-2:0:0"}));
}

// The materials window with the real card behind its record: the card
// reaches the base through the record (units, uniqueness, the new row in
// the card transaction); the user names the material, picks a unit and
// confirms, or leaves a new one with "Отмена".
TEST_F(FormBaseMatCommands, TheRealCardAddsAMaterialOrLeavesNoRow) {
  const auto oldCall = TModalForm<TVarCallCardMaterial>::SetRunner(nullptr);
  RegisterMaterialCard();
  std::vector<std::string> units;
  const auto oldCard = TModalForm<TFrmCardMat>::SetRunner([&units](TFrmCardMat& card) {
    units = card.MeasureItems();
    if (units.empty()) return false;
    card.SetName("Полка");
    card.SetArticle("S-9");
    card.SetMeasureIndex(units.size() > 1 ? 1 : 0); // the first entry is "no unit"
    return card.CloseQuery() == TFrmCardMat::TCloseResult::Ok;
  });
  {
    TFrmBaseMat plain(*Mdm, Options);
    FormBaseMat w(plain, Base.FileName());
    w.show();
    QCoreApplication::processEvents();
    FocusMaterial(w, plain, 1);
    w.Action("Добавить материал")->trigger();
    EXPECT_FALSE(units.empty());
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  4");
    // A new material whose card is cancelled leaves no row.
    TModalForm<TFrmCardMat>::SetRunner([](TFrmCardMat& card) {
      card.SetName("Ящик");
      return false;
    });
    w.Action("Добавить материал")->trigger();
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  4");
    w.accept();
  }
  TModalForm<TFrmCardMat>::SetRunner(oldCard);
  TModalForm<TVarCallCardMaterial>::SetRunner(oldCall);
  EXPECT_EQ(Read("SELECT NAME_MAT || ':' || ARTICLE || ':' || ID_GRM FROM MATERIAL WHERE ID_M > 3 ORDER BY ID_M"),
            (std::vector<std::string>{"Полка:S-9:2"}));
}

TEST_F(FormBaseMatCommands, TheFileMenuOpensExportImportAndThePriceUpdate) {
  TFrmBaseMat plain(*Mdm, Options);
  FormBaseMat w(plain, Base.FileName());
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(MenuItems(Menu(w, "Файл")),
            (std::vector<std::string>{
                "Импорт номенклатуры из DBF", "Экспорт всей номенклатуры/в DBF", "Экспорт всей номенклатуры/в TXT",
                "Экспорт всей номенклатуры/в XLS", "Экспорт номенклатуры текущей группы/в DBF",
                "Экспорт номенклатуры текущей группы/в TXT", "Экспорт номенклатуры текущей группы/в XLS"}));
  EXPECT_EQ(MenuItems(Menu(w, "Инструменты")),
            (std::vector<std::string>{"Обновление цен", "Конвертация базы из Орвел 7.0", "Архивация/Создать архив базы",
                                      "Архивация/Восстановить базу из архива"}));
  FocusMaterial(w, plain, 1);

  // The whole nomenclature goes from group 1, the current group's from
  // the focused one.
  std::vector<std::string> exports;
  const auto noteExport = [&](TFrmExportBase& f) {
    exports.push_back(f.FormCaption() + " " + std::to_string(f.GR_EXP()));
    return false;
  };
  User.Then<TFrmExportBase>(noteExport).Then<TFrmExportBase>(noteExport);
  w.Action("Экспорт всей номенклатуры/в DBF")->trigger();
  w.Action("Экспорт номенклатуры текущей группы/в XLS")->trigger();
  EXPECT_EQ(exports, (std::vector<std::string>{"Экспорт номенклатуры в DBF 1", "Экспорт номенклатуры в XLS 2"}));

  // A finished import: the groups it made are in the tree.
  User.Then<TFrmImportDBF>([&](TFrmImportDBF&) {
    Mdm->tr2.ExecuteImmediate(
        "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (7, 'Из DBF', 1, 1)");
    Mdm->tr2.CommitRetaining();
    return true;
  });
  w.Action("Импорт номенклатуры из DBF")->trigger();
  EXPECT_GE(plain.Groups().FindRow("ID_GRM", int64_t(7)), 0);

  // A finished price update: the grid shows the new prices and the
  // change goes out as the window's own.
  User.Then<TFrmUpdatePrice>([&](TFrmUpdatePrice&) {
    Mdm->tr2.ExecuteImmediate("UPDATE MATERIAL SET PRICE = 12 WHERE ID_M = 1");
    Mdm->tr2.CommitRetaining();
    return true;
  });
  w.Action("Обновление цен")->trigger();
  EXPECT_EQ(Cell(w, plain, 1, 3).toDouble(), 12);
  EXPECT_TRUE(plain.IsMyChange());
  EXPECT_TRUE(User.Shown.empty()) << testing::PrintToString(User.Shown);
  w.reject();
}

TEST_F(FormBaseMatCommands, AReadOnlyUserFiltersButOpensNoCardAndNoTool) {
  Options.ListObjAccess() = {{1, true, false}};
  TFrmBaseMat plain(*Mdm, Options);
  FormBaseMat w(plain, Base.FileName());
  w.show();
  QCoreApplication::processEvents();
  FocusMaterial(w, plain, 1);

  // No card (the test user has no step for one) and no message.
  emit w.MaterialGrid()->doubleClicked(w.MaterialGrid()->currentIndex());
  Press(w.MaterialGrid(), Qt::Key_Return);
  Press(w.AttendMaterialGrid(), Qt::Key_Enter);
  // Nor the quantity of the attendant ("Кол-во").
  ASSERT_EQ(w.AttendMaterialGrid()->model()->rowCount(), 1);
  emit w.AttendMaterialGrid()->doubleClicked(w.AttendMaterialGrid()->model()->index(0, 2));
  w.QueueMaterialCard(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(plain.FocusedMaterial(), 1);
  EXPECT_TRUE(User.Shown.empty()) << testing::PrintToString(User.Shown);

  // Enter in the filter edit filters and leaves the window open.
  w.FilterEdit()->setText("ла");
  w.FilterEdit()->setFocus();
  Press(w.FilterEdit(), Qt::Key_Return);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.Footer()->text(), "Всего материалов :  1");
  EXPECT_TRUE(User.Shown.empty()) << testing::PrintToString(User.Shown);

  // The filter button and the tools are actions: refused.
  w.Action("Фильтровать")->trigger();
  w.Action("Экспорт всей номенклатуры/в TXT")->trigger();
  w.Action("Импорт номенклатуры из DBF")->trigger();
  w.Action("Обновление цен")->trigger();
  EXPECT_EQ(User.Shown, std::vector<std::string>(4, RightsText));
  w.reject();
}

TEST_F(FormBaseMatCommands, TheSortAndTheGroupComeBackAndAGroupChangeEmptiesTheFilter) {
  {
    TFrmBaseMat plain(*Mdm, Options);
    FormBaseMat w(plain, Base.FileName());
    w.show();
    QCoreApplication::processEvents();
    FocusMaterial(w, plain, 1);
    w.MaterialGrid()->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder); // "Артикул"
    EXPECT_EQ(w.MaterialGrid()->model()->index(0, 0).data().toString(), "C-1");
    w.accept();
  }
  {
    TFrmBaseMat plain(*Mdm, Options);
    FormBaseMat w(plain, Base.FileName());
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(plain.FocusedGroup(), 2);
    QHeaderView* header = w.MaterialGrid()->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(w.MaterialGrid()->model()->index(0, 0).data().toString(), "C-1");

    // Another group: the filter text goes, and the sort with it.
    w.FilterEdit()->setText("фа");
    Press(w.FilterEdit(), Qt::Key_Return);
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  1");
    QTreeView* tree = w.GroupTree();
    tree->setFocus();
    const QModelIndex plates = tree->model()->index(0, 0, tree->model()->index(0, 0));
    tree->setCurrentIndex(tree->model()->index(0, 0, plates)); // "МДФ"
    QCoreApplication::processEvents();
    ASSERT_EQ(plain.FocusedGroup(), 3);
    EXPECT_EQ(w.FilterEdit()->text(), "");
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    tree->setCurrentIndex(plates);
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  3");
    w.reject();
  }
}

TEST_F(FormBaseMatCommands, CtrlEnterClosesTheWindowWithOk) {
  TFrmBaseMat plain(*Mdm, Options);
  FormBaseMat w(plain, Base.FileName());
  w.show();
  QCoreApplication::processEvents();
  w.FilterEdit()->setFocus();
  Press(w.FilterEdit(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

} // namespace
} // namespace stoverk
