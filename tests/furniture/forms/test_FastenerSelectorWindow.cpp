/*
 * Tests the hardware selector window over a temporary folder that holds a template database and
 * one model file. A selector object built on the shared cache finds nodes by path, and the window
 * shows them as a tree, enables its buttons and menu items for the current one and reports the
 * choice. Tests that need a blocking dialog queue their steps before opening it. The last path and
 * the preview switch outlive a window, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "../../base/BaseTestSupport.h"
#include "../FastenerFolderSupport.h"
#include "furniture/FormParamFastenerEditor.h"
#include "furniture/ParamFasteners.h"
#include "furniture/forms/FormFastenerSelector.h"
#include "furniture/forms/FormParamFastenerEditor.h"

namespace orv {
namespace {

// Reuses an existing application, because a process may have only one. Otherwise one is created
// and kept to the end of the process. QApplication holds on to argc and argv, so they are static
// like the object itself.
QApplication& SelectorApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "test_furniture_forms";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class FastenerSelectorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    SelectorApp();
    TFrmFastenerSelector::SetLastPath("");
    TFrmFastenerSelector::SetPreviewSwitch(false);
    TParamFastDB db;
    db.AddGroup(pftPin, "Шканты");
    db.AddGroup(pftHinge, "Петли");
    // Added out of order and with one lower-case name. The tree is expected to show 6, 8, 10,
    // whereas comparing letter by letter without regard to case would put 10x30 first, as 1 comes
    // before 6.
    for (const char* n : {"шкант 10x30", "Шкант 6x30", "Шкант 8x30"})
      db.Items(0)->AddNew()->SetName(n);
    // Item 1 is the second name added, "Шкант 6x30". It is the one template with elements and so
    // the one expected to carry the overlay.
    db.Items(0)->Items(1)->SetElements("Шкант");
    db.SaveToFile(Folder.File(TFastenerCache::BaseFileName));
    // The values are the stored name with its code after the carriage return, the datum mode, and
    // false for the furniture flag.
    test::WriteF3D(Folder.File("Петля.f3d"), {"Петля\rP-1", fdmFaceFace, false});
    // Asked for last, after the database and the model file are in the folder. The folder object
    // has already freed the earlier cache, so no content of a previous test remains.
    Cache = GetFastenerCache();
  }
  void TearDown() override {
    // A runner may be a lambda that refers to local variables of the finished test, so it must not
    // stay installed.
    SetFastenerSelectorRunner(nullptr);
    SetFastEditorRunner(nullptr);
    TFrmFastenerSelector::SetLastPath("");
    TFrmFastenerSelector::SetPreviewSwitch(false);
  }
  // The path must exist, as the found node is used without a check. Templates are addressed as
  // group, backslash, name, and files by their full name.
  TCacheFast* Item(TFrmFastenerSelector& s, const std::string& path) {
    return const_cast<TCacheFast*>(s.FindPath(path)->Item);
  }

  // Members are constructed before SetUp runs, so the settings already point at the temporary
  // folder when SetUp writes its files.
  test::TFastenerFolder Folder;
  test::TScriptedPresenter Dialogs;
  // Not owned here: the folder object frees the cache in its destructor.
  TFastenerCache* Cache = nullptr;
};

TEST_F(FastenerSelectorWindow, TheWindowShowsTheSortedTreeWithItsImages) {
  TFrmFastenerSelector s(Cache, FastFilterAll, ParamFastFilterAll, "", false);
  TFastenerSelectorWindow w(s);
  EXPECT_EQ(w.windowTitle().toStdString(), "Выбор фурнитуры");
  EXPECT_GE(w.minimumWidth(), 300);
  EXPECT_GE(w.minimumHeight(), 400);
  EXPECT_EQ(w.property("helpContext").toInt(), 600);
  EXPECT_FALSE(w.ButtonOk()->isEnabled());

  QStandardItemModel* m = w.Model();
  ASSERT_EQ(m->rowCount(), 2);
  QModelIndex standart = m->index(0, 0);
  EXPECT_EQ(standart.data().toString().toStdString(), "Параметрические");
  EXPECT_TRUE(w.Tree()->isExpanded(standart));
  // "Шканты" was added first but stands at row 1, because the groups are sorted too and "Петли"
  // comes before it.
  QModelIndex pins = m->index(1, 0, standart);
  ASSERT_EQ(pins.data().toString().toStdString(), "Шканты");
  std::vector<std::string> names;
  for (int r = 0; r < m->rowCount(pins); ++r)
    names.push_back(m->index(r, 0, pins).data().toString().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Шкант 6x30", "Шкант 8x30", "шкант 10x30"}));

  // The overlay sits in the bottom right corner of each overlaid image;
  // the rest of the image is the plain one.
  ASSERT_EQ(w.Images().size(), w.OverlayImages().size());
  // Everything is converted to ARGB32 so that pixel values from different images can be compared
  // directly.
  const QImage overlay = FastenerOverlayImage().toImage().convertToFormat(QImage::Format_ARGB32);
  for (size_t i = 0; i < w.Images().size(); ++i) {
    const QImage plain = w.Images()[i].toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage over = w.OverlayImages()[i].toImage().convertToFormat(QImage::Format_ARGB32);
    const int cx = overlay.width() / 2, cy = overlay.height() / 2;
    // Compares the overlay's centre with the point where it should land. For an overlay of 8 by 8
    // on an image of 16 by 16, the centre (4, 4) is expected at 16 - 8 + 4 = 12 in both
    // directions.
    EXPECT_EQ(over.pixel(plain.width() - overlay.width() + cx, plain.height() - overlay.height() + cy),
              overlay.pixel(cx, cy));
    EXPECT_EQ(over.pixel(2, 2), plain.pixel(2, 2));
  }
  // A template with elements takes its picture from the overlaid list.
  const QImage shown = m->index(0, 0, pins) // "Шкант 6x30" has elements
                           .data(Qt::DecorationRole)
                           .value<QIcon>()
                           .pixmap(16, 16)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shown.width(), 16);
  EXPECT_EQ(shown.pixel(16 - overlay.width() / 2, 16 - overlay.height() / 2),
            overlay.pixel(overlay.width() / 2, overlay.height() / 2));
  // Row 1 is "Шкант 8x30", which has no elements, so the same spot must differ from the overlay.
  const QImage plainShown = m->index(1, 0, pins)
                                .data(Qt::DecorationRole)
                                .value<QIcon>()
                                .pixmap(16, 16)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
  EXPECT_NE(plainShown.pixel(16 - overlay.width() / 2, 16 - overlay.height() / 2),
            overlay.pixel(overlay.width() / 2, overlay.height() / 2));
}

TEST_F(FastenerSelectorWindow, OkFollowsTheChosenPathAndTheMenuFollowsTheSelection) {
  TFrmFastenerSelector s(Cache, FastFilterAll, ParamFastFilterAll, "", false);
  TFastenerSelectorWindow w(s);
  // Each case gives a path and what the window should offer for it. The three cover a group, a
  // template and a model file.
  struct Case {
    std::string Path;
    bool Ok, MenuParams, MenuNew, Rename;
  } cases[] = {
      {"Шканты", false, true, true, true},
      {"Шканты\\Шкант 8x30", true, true, false, true},
      {Folder.File("Петля.f3d"), true, false, false, false},
  };
  for (const Case& c : cases) {
    w.SelectItem(Item(s, c.Path));
    EXPECT_EQ(s.Selected(), Item(s, c.Path));
    // A group only holds templates and cannot itself be the answer, so OK stays off for it.
    EXPECT_EQ(w.ButtonOk()->isEnabled(), c.Ok) << c.Path;
    // Brings the menu actions in line with the selection, and therefore has to run before their
    // visibility is read.
    w.UpdatePopupMenu();
    EXPECT_EQ(w.MenuParams()->isVisible(), c.MenuParams) << c.Path;
    EXPECT_EQ(w.MenuNewGroup()->isVisible(), c.MenuNew) << c.Path;
    EXPECT_EQ(w.MenuRename()->isVisible(), c.MenuParams) << c.Path;
    EXPECT_EQ(w.RenameGroupAction()->isEnabled(), c.Path == "Шканты") << c.Path;
  }
  EXPECT_EQ(w.NewGroupMenu()->actions().size(), 12);
  EXPECT_EQ(w.NewGroupMenu()->actions()[5]->text().toStdString(), "Петли 180 градусов");
}

TEST_F(FastenerSelectorWindow, ADoubleClickOnAGroupRunsItsEditorAndOnAnItemConfirms) {
  TFrmFastenerSelector s(Cache, FastFilterAll, ParamFastFilterAll, "", false);
  TFastenerSelectorWindow w(s);
  int edited = 0;
  // Takes the place of the modal grid editor. Returning false stands for an editor closed without
  // changes.
  SetFastEditorRunner([&](TFormParamFastEditor& e, int32_t, int32_t) {
    ++edited;
    EXPECT_EQ(e.Kind(), pftPin);
    return false;
  });
  w.DoubleClickItem(Item(s, "Шканты"));
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(w.result(), 0);
  w.DoubleClickItem(Item(s, "Шканты\\Шкант 6x30"));
  // The count stays at 1: a double click on a template confirms the window and does not open the
  // editor again.
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(FastenerSelectorWindow, CreatingAGroupFromTheMenuRebuildsTheTree) {
  TFrmFastenerSelector s(Cache, FastFilterAll, ParamFastFilterAll, "", false);
  TFastenerSelectorWindow w(s);
  // Accepts the name query without altering its text, so the new group gets the name offered,
  // "Крепеж".
  Dialogs.Input = [](TInputQuery& q) { return q.Accept(); };
  w.NewGroupMenu()->actions()[5]->trigger(); // "Петли 180 градусов"
  // The node is looked up by path after the rebuild, since nodes found earlier may no longer
  // exist.
  ASSERT_NE(s.FindPath("Крепеж"), nullptr);
  EXPECT_TRUE(w.IndexOf(s.FindPath("Крепеж")->Item).isValid());
  EXPECT_EQ(Cache->ParamDB().FindGroup("Крепеж")->FastType(), pftHinge180);
}

TEST_F(FastenerSelectorWindow, TheClassOperationsRunTheWindowAndRememberThePath) {
  RegisterFastenerEditorWindows();
  // Queues steps for the modal window that the next call opens. The steps are copied into the
  // timer's lambda because this function has returned by the time they run. What they capture by
  // reference lives in the test body, which is waiting in the blocking call meanwhile.
  auto play = [](std::function<void(TFastenerSelectorWindow&)> steps) {
    QTimer::singleShot(0, [steps] {
      auto* w = dynamic_cast<TFastenerSelectorWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      steps(*w);
    });
  };
  const std::string file = Folder.File("Петля.f3d");
  play([&](TFastenerSelectorWindow& w) {
    w.SelectItem(w.Selector().FindPath(file)->Item);
    w.ButtonOk()->click();
  });
  std::string active, code;
  ASSERT_TRUE(TFrmFastenerSelector::ChooseFastenerFile(active, code, FastFilterAll, nullptr));
  EXPECT_EQ(active, file);
  // The code is the part of the stored article name after the carriage return.
  EXPECT_EQ(code, "P-1");
  // The next opening preselects it; cancelling empties the caller's path.
  bool preselected = false;
  play([&](TFastenerSelectorWindow& w) {
    // Recorded in a variable outside the lambda, because the window is gone once the blocking call
    // returns.
    preselected = w.Tree()->currentIndex() == w.IndexOf(w.Selector().FindPath(file)->Item) && w.ButtonOk()->isEnabled();
    w.ButtonCancel()->click();
  });
  TParamFastener* param = nullptr;
  // Starts non-empty, so that the emptying on cancel can be seen.
  std::string other = "x";
  EXPECT_FALSE(TFrmFastenerSelector::ChooseFastener(other, param, FastFilterAll, ParamFastFilterAll, nullptr));
  EXPECT_TRUE(preselected);
  EXPECT_EQ(other, "");
}

// The inner block destroys the first selector and window, so the second pair can learn the state
// only from the remembered switch.
TEST_F(FastenerSelectorWindow, ThePreviewSwitchIsRememberedForTheNextWindow) {
  {
    TFrmFastenerSelector s(Cache, FastFilterAll, ParamFastFilterAll, "", false);
    TFastenerSelectorWindow w(s);
    EXPECT_FALSE(w.PreviewCheck()->isChecked());
    w.PreviewCheck()->setChecked(true);
    EXPECT_TRUE(s.PreviewVisible());
  }
  EXPECT_TRUE(TFrmFastenerSelector::PreviewSwitch());
  TFrmFastenerSelector s(Cache, FastFilterAll, ParamFastFilterAll, "", false);
  TFastenerSelectorWindow w(s);
  EXPECT_TRUE(w.PreviewCheck()->isChecked());
}

} // namespace
} // namespace orv
