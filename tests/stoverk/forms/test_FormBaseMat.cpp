/*
 * Exercises the materials window and the information window as real widgets. Materials are
 * committed to the base first, then the window is built on a plain form object and driven through
 * its tree, grid, actions and menus, with menu states recomputed by an explicit call where needed.
 * Closing with accept stores the settings in the given folder, and one test builds a second window
 * over that folder to see them come back. Windows live in inner blocks, so each is destroyed
 * before its settings file is read.
 */
#include <gtest/gtest.h>

#include <QHeaderView>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/forms/FormBaseMat.h"
#include "stoverk/forms/FormInfo.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;

TEST(FormBaseMat, ShowsTheGroupsMaterialsFooterAndTheNotice) {
  orv::test::WidgetApp();
  TTestMaterialBase base;
  {
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (1, 2, 'Фасад', 'A-7')");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (2, 2, 'Винт', 'B-1')");
    t.Commit();
  }
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  const std::string folder = (orv::test::FirebirdTestRoot() / "form-settings/").string();
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  // The third member is the right to change data: with false in its place the window opens no card
  // and refuses its tools.
  o.ListObjAccess() = {{1, true, true}};
  {
    TFrmBaseMat plain(mdm, o);
    FormBaseMat w(plain, "/home/orvel/data/bases/main.fdb");
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
    EXPECT_TRUE(w.windowTitle().startsWith("База материалов и комплектующих   ("));
    // The window opens on the root group, which has no materials of its own; the two in group 2
    // are not counted.
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  0");
    EXPECT_FALSE(w.Action("Добавить материал")->isEnabled());
    EXPECT_FALSE(w.Action("Редактировать материал")->isEnabled()) << "nothing to edit in an empty group";
    EXPECT_FALSE(w.Action("Удалить материал")->isEnabled());
    auto* tree = w.GroupTree();
    // The first child of the root is group 2, where both materials lie.
    tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
    QCoreApplication::processEvents();
    EXPECT_EQ(plain.FocusedGroup(), 2);
    EXPECT_EQ(w.Footer()->text(), "Всего материалов :  2");
    EXPECT_TRUE(w.Action("Добавить материал")->isEnabled());
    EXPECT_TRUE(w.Action("Редактировать материал")->isEnabled());
    EXPECT_TRUE(w.Action("Удалить материал")->isEnabled());
    // "Винт" was inserted second but comes first, so the rows are ordered by name and not by key.
    EXPECT_EQ(w.MaterialGrid()->model()->index(0, 1).data().toString(), "Винт");
    // Every caption shows whole, and one narrowed is cut at its end.
    QHeaderView* header = w.MaterialGrid()->horizontalHeader();
    EXPECT_EQ(header->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Hidden sections are skipped because their size is 0 and would fail against the size hint.
    for (int i = 0; i < header->count(); ++i)
      if (!header->isSectionHidden(i))
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i))
            << w.MaterialGrid()->model()->headerData(i, Qt::Horizontal).toString().toStdString();

    EXPECT_FALSE(w.RefreshAction()->isVisible());
    // The refresh action and the status text stay hidden until UpdateData reports changed data;
    // running the action hides the text again.
    plain.UpdateData();
    EXPECT_TRUE(w.RefreshAction()->isVisible());
    EXPECT_TRUE(w.StatusText()->isVisible());
    EXPECT_EQ(w.StatusText()->text(), "Необходимо обновить данные. Выполните Инструменты -> Обновить базу");
    w.RefreshAction()->trigger();
    EXPECT_FALSE(w.StatusText()->isVisible());
    w.accept();
  }
  EXPECT_TRUE(std::filesystem::exists(folder + "BaseSettings.xml"));
}

// The caption of every action in the menu bar, submenus as "menu/item".
std::vector<std::string> MenuItems(QMenu* menu, const std::string& prefix) {
  std::vector<std::string> items;
  for (QAction* a : menu->actions()) {
    // Separators have no caption and would add empty names.
    if (a->isSeparator()) continue;
    const std::string name = prefix + a->text().toStdString();
    // A submenu adds its own items and no entry for itself: "Архивация" holding "Создать архив
    // базы" gives "Архивация/Создать архив базы". Hidden items are left out.
    if (a->menu()) {
      auto sub = MenuItems(a->menu(), name + "/");
      items.insert(items.end(), sub.begin(), sub.end());
    } else if (a->isVisible()) {
      items.push_back(name);
    }
  }
  return items;
}

TEST(FormBaseMat, MenusPopupStatesInformationAndTheMaximisedStateComeBack) {
  orv::test::WidgetApp();
  TTestMaterialBase base;
  {
    auto db = base.SecondAttachment();
    orv::TFbTransaction t(*db);
    t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (1, 2, 'Фасад', 'A-7')");
    t.ExecuteImmediate("INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (2, 2, 'Винт', 'B-1')");
    t.Commit();
  }
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  const std::string folder = (orv::test::FirebirdTestRoot() / "form-settings-state/").string();
  // Settings left by an earlier run would be restored into the first window, so the folder is
  // emptied before use.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  o.SetDirectorySetting(folder);
  o.ListObjAccess() = {{1, true, true}};
  std::vector<std::string> info;
  // Takes the place of the modal information window and keeps its lines. The lambda refers to the
  // local info, so the old runner must be put back before this test ends.
  auto oldInfo = TModalForm<TInfoForm>::SetRunner([&](TInfoForm& f) {
    info = f.Lines();
    return true;
  });
  {
    TFrmBaseMat plain(mdm, o);
    FormBaseMat w(plain, "/home/orvel/data/bases/main.fdb");
    // This is the normal size that must survive the maximised close further down.
    w.resize(900, 640);
    w.show();
    QCoreApplication::processEvents();
    auto* bar = w.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> tools;
    for (QAction* a : bar->actions())
      if (a->text() == "Инструменты") tools = MenuItems(a->menu(), "");
    // The refresh item is missing from the list because it is hidden until the data has changed.
    EXPECT_EQ(tools,
              (std::vector<std::string>{"Обновление цен", "Конвертация базы из Орвел 7.0",
                                        "Архивация/Создать архив базы", "Архивация/Восстановить базу из архива"}));

    auto* tree = w.GroupTree();
    tree->setFocus();
    tree->setCurrentIndex(tree->model()->index(0, 0, tree->model()->index(0, 0)));
    QCoreApplication::processEvents();
    w.UpdateMenuStates();
    // Nothing has been copied yet, so there is no group to paste.
    EXPECT_FALSE(w.GroupPasteAction()->isEnabled());
    EXPECT_TRUE(w.AttendAction(false, "Добавить")->isEnabled());
    // No attendants were inserted, so one can be added but there is none to delete.
    EXPECT_FALSE(w.AttendAction(false, "Удалить")->isEnabled());

    // Two rows of the grid: group editing and the information are offered.
    auto* grid = w.MaterialGrid();
    grid->setFocus();
    QCoreApplication::processEvents();
    grid->selectAll();
    w.UpdateMenuStates();
    EXPECT_TRUE(w.Action("Групповое редактирование параметров")->isEnabled());
    EXPECT_TRUE(w.InfoAction()->isEnabled());
    // The two-row selection is dropped first, since group editing must be off for a single row.
    grid->clearSelection();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    w.UpdateMenuStates();
    EXPECT_FALSE(w.Action("Групповое редактирование параметров")->isEnabled());
    w.InfoAction()->trigger();
    // Stops the test here if there are too few lines, as info[2] would read past the end.
    ASSERT_GE(info.size(), 3u);
    EXPECT_EQ(info[2], "    Наименование: Винт");

    // "Показать группу" is listed only while the subgroups are shown.
    const auto listed = [&] {
      // An action counts as listed when it is both attached to the grid and visible; either one
      // alone is not enough.
      const auto actions = grid->actions();
      return std::find(actions.begin(), actions.end(), w.ShowGroupAction()) != actions.end() &&
             w.ShowGroupAction()->isVisible();
    };
    EXPECT_FALSE(listed());
    QAction* view = nullptr;
    for (QAction* a : bar->actions())
      if (a->text() == "Настройки") view = a->menu()->actions().value(0);
    ASSERT_NE(view, nullptr);
    // The first item of "Настройки" works as a switch: one trigger shows the subgroups, the next
    // hides them.
    view->trigger();
    EXPECT_TRUE(listed());
    view->trigger();
    EXPECT_FALSE(listed());

    w.showMaximized();
    QCoreApplication::processEvents();
    w.accept();
  }
  TModalForm<TInfoForm>::SetRunner(oldInfo);
  std::ifstream in(folder + "BaseSettings.xml");
  std::stringstream xml;
  xml << in.rdbuf();
  EXPECT_NE(xml.str().find("<WindowState>2</WindowState>"), std::string::npos) << xml.str();
  // The window was closed maximised, yet the width stored is the normal 900, not the width of the
  // screen.
  EXPECT_NE(xml.str().find("<FormWidth>900</FormWidth>"), std::string::npos) << xml.str();
  {
    TFrmBaseMat plain(mdm, o);
    FormBaseMat w(plain, "/home/orvel/data/bases/main.fdb");
    // Checked before show, so the maximised state must already be restored by the constructor.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.show();
    QCoreApplication::processEvents();
    // Leaving the maximised state has to bring back the stored 900 by 640.
    w.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), 900);
    EXPECT_EQ(w.height(), 640);
    w.reject();
  }
  std::filesystem::remove_all(folder);
}

TEST(FormInfo, ShowsTheLinesReadOnlyAndSavesThem) {
  orv::test::WidgetApp();
  orv::test::TNotingPresenter presenter;
  TInfoForm info({"Информация о материале", "    Артикул: A-7"});
  FormInfo w(info);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
  EXPECT_TRUE(w.TextView()->isReadOnly());
  // Each line is followed by a line break, the last one too.
  EXPECT_EQ(w.TextView()->toPlainText(), "Информация о материале\n    Артикул: A-7\n");
  const auto folder = orv::test::FirebirdTestRoot() / "info-window";
  std::filesystem::create_directories(folder);
  // A name without an extension gets ".txt", so "list" is saved as "list.txt".
  EXPECT_TRUE(w.SaveTo((folder / "list").string()));
  EXPECT_TRUE(std::filesystem::exists(folder / "list.txt"));
  // The folder "no" was never created, so the file cannot be opened: the call returns false and
  // shows one message.
  EXPECT_FALSE(w.SaveTo((folder / "no" / "list.txt").string()));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  // rfind with position 0 tests the start of the text, leaving the rest of the message free.
  EXPECT_EQ(presenter.Shown[0].rfind("Не удалось сохранить файл", 0), 0u) << presenter.Shown[0];
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace stoverk
