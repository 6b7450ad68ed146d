// The viewer's main window offscreen: its parts, the file-name line, the
// file list's choices (drawings, program files, libraries), the start file
// and the print item; and the old-library window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "../../base/BaseTestSupport.h"
#include "../../base/forms/QtFormsTestSupport.h"
#include "../SarvitTestSupport.h"
#include "base/LibManager.h"
#include "druvok/forms/FrmLibrary.h"
#include "sarvit/forms/FormBLF.h"
#include "sarvit/forms/FormView.h"

namespace orv::sarvit {
namespace {

using namespace druvok;
using test::OldLibrary;
using test::SquareSheet;
namespace fs = std::filesystem;

// Drives a real window over files in the case's own folder. Make builds and shows it, Enter and
// Pick act for the user, and messages are collected in Errors so that no box stops the run. Files
// that a case wants in the list are written before Make sets the folder.
class FormViewTest : public test::SarvitTest {
protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is made.
    orv::test::TQtFormsEnvironment::App();
    SarvitTest::SetUp();
  }
  void TearDown() override {
    // The window goes first, because the base class then deletes the folder it shows and resets
    // the drawing state it works with.
    FForm.reset();
    SarvitTest::TearDown();
  }
  TFormView& Make(const std::string& startFile = {}) {
    // The second parameter is the folder in which the print program is looked for. It does not
    // exist unless a case creates it.
    FForm = std::make_unique<TFormView>(TFormViewParams{startFile, (Dir / "prog").string()});
    FForm->ShowError = [this](const std::string& t) { Errors.push_back(t); };
    FForm->SetCurrentFolder(Dir.string());
    FForm->show();
    // Lets the show and resize events arrive, so the window has its size and a start file can be
    // fitted before the case goes on.
    QApplication::processEvents();
    // The reference is good until the next Make, which builds the new window and then destroys
    // this one.
    return *FForm;
  }
  void Enter(const std::string& typed) {
    FForm->EditImjFile->setText(QString::fromStdString(typed));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the line edit and handled before the call returns, whatever widget has the
    // focus.
    QApplication::sendEvent(FForm->EditImjFile, &press);
  }
  void Pick(const QString& name) {
    const auto items = FForm->FileListBox1->findItems(name, Qt::MatchExactly);
    // A failed assertion leaves just this helper; the case itself runs on.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    // Makes the row current without a mouse event. Qt signals a change of the current row, so
    // picking the row that is already current would not announce anything.
    FForm->FileListBox1->setCurrentItem(items.front());
  }
  QString Current() const {
    QListWidgetItem* i = FForm->FileListBox1->currentItem();
    return i ? i->text() : QString();
  }
  std::unique_ptr<TFormView> FForm;
  std::vector<std::string> Errors;
};

TEST_F(FormViewTest, PartsOfTheWindow) {
  TFormView& f = Make();
  EXPECT_EQ(f.windowTitle().toStdString(), "Орвел-Квельвин 2D");
  ASSERT_EQ(f.FilterComboBox1->count(), 8);
  EXPECT_EQ(f.FilterComboBox1->itemText(0).toStdString(), "Листы (*.ldw,*.ldr)");
  EXPECT_EQ(f.FilterComboBox1->itemText(7).toStdString(), "Все файлы");
  EXPECT_EQ(f.FileMask(), "*.ldw;*.ldr");
  // The open dialog has nine filters and the box in the window eight, so an index into one list
  // cannot be used for the other. Sketches are 7 in the dialog and 4 in the box.
  EXPECT_EQ(OpenDialogFilters().size(), 9u);
  EXPECT_EQ(std::string(OpenDialogFilters()[7].Caption), "Эскизы (*.esk)");
  EXPECT_TRUE(f.TBXItem2->isChecked());
  EXPECT_EQ(f.TBXItem2->toolTip().toStdString(), "Убрать панель файлов");
  EXPECT_TRUE(f.LabelID->isHidden());
  EXPECT_EQ(f.View().MouseMode(), MousePan);
  EXPECT_EQ(f.CurrentFolder(), Dir.string() + "/");
  f.TBXItem1->trigger();
  EXPECT_EQ(f.View().MouseMode(), MouseZoomRect);
  f.TBItem11->trigger();
  EXPECT_EQ(f.View().MouseMode(), MousePan);
  f.TBXItem2->setChecked(false);
  EXPECT_TRUE(f.Panel2->isHidden());
  f.TBXItem2->setChecked(true);
  EXPECT_FALSE(f.Panel2->isHidden());
}

TEST_F(FormViewTest, TheFileListFollowsTheFilter) {
  Write("b.ldw", SquareSheet());
  Write("a.ldr", {});
  Write("c.frw", {});
  TFormView& f = Make();
  // c.frw is held back by the mask, and a.ldr comes before b.ldw although it was written later:
  // the list is sorted by name.
  ASSERT_EQ(f.FileListBox1->count(), 2);
  EXPECT_EQ(f.FileListBox1->item(0)->text(), "a.ldr");
  f.FilterComboBox1->setCurrentIndex(5);
  ASSERT_EQ(f.FileListBox1->count(), 1);
  EXPECT_EQ(f.FileListBox1->item(0)->text(), "c.frw");
}

TEST_F(FormViewTest, TheFileNameLine) {
  Write("abc.ldw", SquareSheet(0, 0, 50));
  Write("plan.frw", SquareSheet(0, 0, 10));
  TFormView& f = Make();
  Enter("abc");
  // A square sheet fills the buffer with four entries, so 4 stands for a drawing read and 0 for an
  // empty area throughout these cases.
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  EXPECT_EQ(Current(), "abc.ldw");
  EXPECT_EQ(f.EditImjFile->text(), "");
  // No abd.ldw exists: the line is emptied as after a success, but the drawing is not touched.
  Enter("abd");
  EXPECT_EQ(f.EditImjFile->text(), "");
  EXPECT_EQ(f.View().Bufer().Count(), 4); // the drawing stays
  // Only ".ldw" is taken as given: "plan.frw" stands for "plan.frw.ldw".
  Enter("plan.frw");
  EXPECT_EQ(f.EditImjFile->text(), "");
  // plan.frw does exist in the folder, so a line that took the name as typed would have shown it.
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/abc.ldw");
  Write("plan.frw.ldw", SquareSheet(0, 0, 10));
  // The blanks around the name are dropped. The file was written after the window opened, so the
  // name is looked up on disk when it is entered.
  Enter(" plan.frw ");
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/plan.frw.ldw");
  Enter("   "); // ignored
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/plan.frw.ldw");
}

TEST_F(FormViewTest, ProgramFilesAreNotShownAndBadFilesAreSaidSo) {
  Write("abc.ldw", SquareSheet());
  // Holds a valid sheet, so it can be turned away by its name alone and not by its content.
  Write("setup.exe", SquareSheet(0, 0, 5));
  Write("broken.ldw", {1, 2, 3});
  TFormView& f = Make();
  Pick("abc.ldw");
  ASSERT_EQ(f.View().Bufer().Count(), 4);
  // The last filter shows every file; under the first one setup.exe would have no row to pick.
  f.FilterComboBox1->setCurrentIndex(7);
  Pick("setup.exe");
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/abc.ldw");
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  // A damaged file, unlike a program file, does empty the area. Its error goes to the status
  // label, and the next good file wipes it.
  Pick("broken.ldw");
  EXPECT_EQ(f.View().Bufer().Count(), 0);
  EXPECT_EQ(f.LabelStatus->text().toStdString(), "Ошибка в структуре файла. " + Dir.string() + "/broken.ldw");
  EXPECT_TRUE(Errors.empty()); // no message box
  Pick("abc.ldw");
  EXPECT_EQ(f.LabelStatus->text(), "");
}

TEST_F(FormViewTest, TheStartFileIsShownOnceTheWindowHasItsSize) {
  const std::string file = Write("start.ldw", SquareSheet(10, 20, 30));
  TFormView& f = Make(file);
  EXPECT_EQ(f.PendingFile(), "");
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  // The square starts at x = 10, so a fitted view has its left edge there.
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
  EXPECT_GT(Drv().KFokno, 0);
}

TEST_F(FormViewTest, SketchesParameter) {
  Write("a.esk", {});
  Write("b.ldw", {});
  TFormView& f = Make("*.esk");
  // A mask given in place of a start file chooses the filter and leaves nothing to open. The same
  // choice is 7 in the dialog's list and 4 in the box.
  EXPECT_EQ(f.OpenFilterIndex(), 7);
  EXPECT_EQ(f.FilterComboBox1->currentIndex(), 4);
  EXPECT_EQ(f.FileMask(), "*.esk");
  EXPECT_EQ(f.PendingFile(), "");
  ASSERT_EQ(f.FileListBox1->count(), 1);
  EXPECT_EQ(f.FileListBox1->item(0)->text(), "a.esk");
}

TEST_F(FormViewTest, ThePrintProgramMissingIsReported) {
  Write("a.ldw", SquareSheet());
  TFormView& f = Make();
  f.ShowFile(Dir.string() + "/a.ldw");
  // The "prog" folder was never created, so the start must fail, and with exactly one message that
  // names the full path.
  f.Print->trigger();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Ошибка запуска файла " + (Dir / "prog").string() + "/druvok8: Файл не найден");
}

TEST_F(FormViewTest, PrintHandsTheFileShownOverAsOneArgument) {
  // A print program that writes its arguments, one a line, and their count.
  const fs::path prog = Dir / "prog" / "druvok8";
  fs::create_directories(prog.parent_path());
  // The script collects its output in args.txt.part and renames it at the end, so whoever waits
  // for args.txt never reads a half-written list.
  std::ofstream(prog) << "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\n: > \"$out.part\"\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                         "echo \"$#\" >> \"$out.part\"\nmv \"$out.part\" \"$out\"\n";
  // A file written through a stream is not executable, and without this right the program could
  // not be started.
  fs::permissions(prog, fs::perms::owner_all);
  // A quote and blanks in the name (a "/" cannot be in a file name here).
  const std::string file = Write("a\" T\" b.ldw", SquareSheet());
  TFormView& f = Make();
  Pick(QString::fromStdString("a\" T\" b.ldw"));
  EXPECT_EQ(f.SelectedFile(), file);
  f.Print->trigger();
  EXPECT_TRUE(Errors.empty());
  const fs::path out = Dir / "prog" / "args.txt";
  // The print program runs on after the trigger returns. The wait ends with the file or after 500
  // times 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    usleep(10000);
  std::vector<std::string> lines;
  std::ifstream in(out);
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  // One line with the path, then the count 1. Cut at its blanks, the name would have arrived in
  // three pieces.
  EXPECT_EQ(lines, (std::vector<std::string>{file, "1"}));
}

// The file list as a user meets it: a click, a double click and the arrow
// keys on the real list show the chosen file fitted, or name a file no
// reader takes (a sheet cut short among them); the focus stays in the list.
TEST_F(FormViewTest, ClicksAndArrowKeysInTheFileListShowTheFileAndKeepTheFocus) {
  const std::vector<uint8_t> sheet = SquareSheet(10, 20, 30);
  Write("a.ldw", SquareSheet(0, 0, 100));
  // Twenty bytes are missing at the end, so the sheet begins correctly and fails later in the
  // reading.
  Write("b.ldw", std::vector<uint8_t>(sheet.begin(), sheet.end() - 20));
  Write("c.ldw", sheet);
  TFormView& f = Make();
  f.activateWindow();
  QListWidget* list = f.FileListBox1;
  ASSERT_EQ(list->count(), 3);
  list->setFocus();
  auto click = [&](int row, bool twice = false) {
    // Item rectangles are given in the viewport's coordinates, which is why the events go to the
    // viewport and not to the list itself.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) {
      // The second press of a double click reaches the widget as this.
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QApplication::processEvents();
  };
  const std::string cut = "Ошибка в структуре файла. " + Dir.string() + "/b.ldw";
  // Rows follow the names: 0 is a.ldw, 1 the cut b.ldw and 2 is c.ldw.
  click(2);
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/c.ldw");
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10) << "fitted";
  EXPECT_EQ(f.focusWidget(), list);
  click(1);
  EXPECT_EQ(f.View().Bufer().Count(), 0);
  EXPECT_EQ(f.LabelStatus->text().toStdString(), cut);
  EXPECT_EQ(f.focusWidget(), list);
  // The arrow keys step through the list and the focus stays there.
  QTest::keyClick(f.focusWidget(), Qt::Key_Up);
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/a.ldw");
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  EXPECT_EQ(f.LabelStatus->text(), "");
  EXPECT_EQ(f.focusWidget(), list);
  // Down from row 0 meets the cut sheet again, and the next Down must still get past it to c.ldw.
  QTest::keyClick(f.focusWidget(), Qt::Key_Down);
  EXPECT_EQ(f.LabelStatus->text().toStdString(), cut);
  QTest::keyClick(f.focusWidget(), Qt::Key_Down);
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/c.ldw");
  EXPECT_EQ(f.focusWidget(), list);
  // A double click on the row shown fits its drawing again.
  const double fitted = Drv().KFokno;
  // Moves the scale away from the fitted one; otherwise the check after the double click would
  // prove nothing.
  f.ZoomIn();
  ASSERT_DOUBLE_EQ(Drv().KFokno, 2 * fitted);
  // Row 2 is current already, so the current row does not change and the fit has to come from the
  // clicks themselves.
  click(2, true);
  EXPECT_DOUBLE_EQ(Drv().KFokno, fitted);
  EXPECT_DOUBLE_EQ(Drv().Xokno, 10);
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  EXPECT_EQ(f.focusWidget(), list);
  // A file shown through the bottom line, then a click on the list's row.
  Enter("a");
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/a.ldw");
  list->setFocus();
  // The bottom line has just shown a.ldw, so this click has to bring c.ldw back.
  click(2);
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/c.ldw");
}

// "Печать" hands over the drawing shown, not the row selected; with no
// drawing shown (at start, after a file no reader takes) it is disabled.
TEST_F(FormViewTest, PrintHandsOverTheDrawingShownAndIsDisabledWithoutOne) {
  const fs::path prog = Dir / "prog" / "druvok8";
  fs::create_directories(prog.parent_path());
  std::ofstream(prog) << "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\n: > \"$out.part\"\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                         "echo \"$#\" >> \"$out.part\"\nmv \"$out.part\" \"$out\"\n";
  fs::permissions(prog, fs::perms::owner_all);
  const std::string start = Write("start.ldw", SquareSheet());
  Write("broken.ldw", {1, 2, 3});
  Write("other.ldw", SquareSheet(0, 0, 20));
  const fs::path out = Dir / "prog" / "args.txt";
  auto printed = [&] {
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
      usleep(10000);
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string l; std::getline(in, l);)
      lines.push_back(l);
    // Removed after reading, so the next call waits for a new file and does not return the
    // arguments of the print before. If nothing arrives in time, the result is an empty list.
    fs::remove(out);
    return lines;
  };
  {
    TFormView& f = Make();
    EXPECT_FALSE(f.Print->isEnabled()) << "nothing shown";
    // Without a selected row the path can come from the drawing shown alone.
    f.FileListBox1->clearSelection();
    f.ShowFile(start);
    EXPECT_TRUE(f.Print->isEnabled());
    f.Print->trigger();
    EXPECT_EQ(printed(), (std::vector<std::string>{start, "1"}));
  }
  // Started with a sheet, no row selected; then a row chosen and another
  // file shown through the bottom line.
  TFormView& f = Make(start);
  EXPECT_EQ(f.SelectedFile(), "");
  EXPECT_TRUE(f.Print->isEnabled());
  f.Print->trigger();
  EXPECT_EQ(printed(), (std::vector<std::string>{start, "1"}));
  Pick("other.ldw");
  // Entering a name also moves the list to its row, so after this the row and the drawing are the
  // same file and cannot be told apart.
  Enter("start");
  EXPECT_EQ(f.SelectedFile(), start);
  Pick("other.ldw");
  // ShowFile, unlike the bottom line, leaves the row where it is. Now other.ldw is selected and
  // start.ldw is shown, and the print has to take the second.
  f.ShowFile(start);
  EXPECT_EQ(f.SelectedFile(), Dir.string() + "/other.ldw");
  f.Print->trigger();
  EXPECT_EQ(printed(), (std::vector<std::string>{start, "1"}));
  // Disabled as soon as the area is emptied by the failed read, and enabled again by the next
  // drawing that can be read.
  Pick("broken.ldw");
  EXPECT_FALSE(f.Print->isEnabled()) << "a file no reader takes";
  Pick("other.ldw");
  EXPECT_TRUE(f.Print->isEnabled());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormViewTest, MouseZoomsToARectangleAndPans) {
  Write("a.ldw", SquareSheet(0, 0, 100));
  TFormView& f = Make();
  Pick("a.ldw");
  QWidget* area = f.PaintBox1;
  // A Qt mouse event names the button that caused it and, separately, the buttons held. A move
  // therefore has no causing button, and a release no longer lists the one let go.
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
  };
  const double fitted = Drv().KFokno;
  f.TBXItem1->trigger();
  EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor);
  // A right click cancels a started rectangle and keeps the mode.
  mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(f.View().RectStarted());
  mouse(QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(f.View().RectStarted());
  EXPECT_EQ(f.View().MouseMode(), MouseZoomRect);
  mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  // The rectangle is made with two presses, so the mouse moves between them with no button held.
  mouse(QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::NoButton);
  mouse(QEvent::MouseButtonPress, {60, 50}, Qt::LeftButton, Qt::LeftButton);
  // The corners (10, 10) and (60, 50) enclose 50 by 40 pixels. Fitting so small a part into the
  // whole area must enlarge it more than four times.
  EXPECT_GT(Drv().KFokno, fitted * 4);
  // The mode falls back to panning after one rectangle, which the drag below relies on.
  EXPECT_EQ(f.View().MouseMode(), MousePan);
  // A drag to the right moves the origin to the left.
  const double x = Drv().Xokno;
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, {150, 100}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(f.View().Dragging());
  mouse(QEvent::MouseButtonRelease, {150, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_LT(Drv().Xokno, x);
  EXPECT_FALSE(f.View().Dragging());
  // Zoom in about the last mouse position, then fit all again.
  const double k = Drv().KFokno;
  f.TBItem13->trigger();
  EXPECT_DOUBLE_EQ(Drv().KFokno, 2 * k);
  f.TBItem12->trigger();
  EXPECT_DOUBLE_EQ(Drv().KFokno, k);
  // Returns to the scale of the first fit, not to the one before the last zoom.
  f.TBItem14->trigger();
  EXPECT_DOUBLE_EQ(Drv().KFokno, fitted);
}

TEST_F(FormViewTest, TheOpenDialogsChoiceIsChosen) {
  const std::string file = Write("x.frw", SquareSheet());
  TFormView& f = Make();
  int index = 0;
  // Stands in for the file dialog and notes the filter index it is given; starting from 0, a 1
  // also proves that it was called.
  f.ChooseOpenFile = [&](const std::string&, int i) {
    index = i;
    return file;
  };
  f.FileOpen->trigger();
  EXPECT_EQ(index, 1);
  // x.frw is not in the list under the first filter, so a chosen file is shown without having a
  // row there.
  EXPECT_EQ(f.View().ShownFile(), file);
  // A path that does not exist is passed over, and the drawing shown stays.
  f.ChooseOpenFile = [&](const std::string&, int) { return (Dir / "gone.ldw").string(); };
  f.FileOpen->trigger();
  EXPECT_EQ(f.View().ShownFile(), file);
}

TEST_F(FormViewTest, AFurnitureLibraryOpensTheSharedLibraryWindow) {
  const std::string lib = (Dir / "kitchen.bln").string();
  {
    // The block ends before the window opens, so this handle to the library is released after Save
    // and before the viewer reads the file.
    ILibraryPtr l = GetLibManager().CreateLibrary(lib);
    l->CreateDirectory("Кухня");
    l->CreateDirectory("Кухня\\Низ");
    // The sides 50 and 10 are chosen to differ: fitted into the same area, b.ldw has five times
    // the scale of a.ldw, which tells later which of them is shown.
    l->AddFile(Write("a.ldw", SquareSheet(0, 0, 50)), "Кухня\\a.ldw");
    l->AddFile(Write("m.b3d", {1, 2, 3}), "Кухня\\m.b3d");
    l->AddFile(Write("b.ldw", SquareSheet(0, 0, 10)), "Кухня\\Низ\\b.ldw");
    l->Save();
  }
  // Answers the message dialogs with the button named in Press and records them in Shown, so no
  // real dialog waits for a user.
  orv::test::TScriptedPresenter presenter;
  TFormView& f = Make();
  const QSize size = f.size();
  f.FilterComboBox1->setCurrentIndex(2);
  Pick("kitchen.bln");
  TFileOpenBlf* w = f.LibraryWindow();
  ASSERT_NE(w, nullptr);
  TFrmLibrary& frame = *w->GetFrame();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle().toStdString(), lib);
  EXPECT_EQ(w->pos(), f.LibraryPlace());
  EXPECT_EQ(f.View().Bufer().Count(), 0);
  auto activate = [&](const std::string& inner) {
    const TLibTreeNode* node = frame.FindNode(inner);
    ASSERT_NE(node, nullptr) << inner;
    // The old selection is cleared first, so HandOver deals with this one node and not with those
    // chosen before.
    frame.VSTLibrary->clearSelection();
    frame.Select(node);
    frame.HandOver();
  };
  // A 3D member is handed over and refused: the area stays empty.
  activate("Кухня\\m.b3d");
  EXPECT_EQ(f.View().Bufer().Count(), 0);
  activate("Кухня\\a.ldw");
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  const double fitted = Drv().KFokno, x = Drv().Xokno;
  EXPECT_GT(fitted, 0);
  EXPECT_TRUE(w->isVisible()) << "the window stays open after a choice";

  // The preview is the library window's: its width changes, the viewer's
  // window keeps its size.
  frame.ActionView->click();
  QApplication::processEvents();
  EXPECT_TRUE(frame.PreviewShown());
  EXPECT_EQ(w->width(), frame.TreeWidth() + TFrmLibrary::PreviewShownWidth);
  EXPECT_NE(frame.PreviewLayer(), nullptr) << "a.ldw is selected";
  EXPECT_EQ(f.size(), size);
  // The preview draws through the kernel's view state; the viewer's own
  // view comes back with its next action.
  f.ZoomIn();
  f.ZoomOut();
  EXPECT_DOUBLE_EQ(Drv().KFokno, fitted) << "the preview leaves the view alone";
  EXPECT_DOUBLE_EQ(Drv().Xokno, x);

  // A folder: the group question, then each drawing in turn; the last one
  // handed over (count 1) stays shown.
  presenter.Press = "Да";
  activate("Кухня");
  // The folder and its subfolder hold three files, but the question counts two: the 3D member is
  // no drawing.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent + presenter.Shown[0].pszMainInstruction,
            "Количество документов в группе = 2  Продолжить?");
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  EXPECT_DOUBLE_EQ(Drv().KFokno, fitted) << "a.ldw comes last";
  // Set before a single drawing is activated: that one asks nothing and is shown, so the second
  // recorded dialog belongs to the folder after it.
  presenter.Press = "Нет";
  activate("Кухня\\Низ\\b.ldw");
  EXPECT_DOUBLE_EQ(Drv().KFokno, fitted * 5);
  activate("Кухня");
  EXPECT_EQ(presenter.Shown.size(), 2u);
  EXPECT_DOUBLE_EQ(Drv().KFokno, fitted * 5) << "No hands nothing over";

  // Closing releases the window.
  w->close();
  QApplication::processEvents();
  // Qt leaves deferred deletions to the event loop, and processEvents does not carry them out.
  // They are sent here by hand, after which w must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.LibraryWindow(), nullptr);
  EXPECT_EQ(f.size(), size);
}

TEST_F(FormViewTest, ALibraryThatCannotBeOpenedIsReportedByItsWindow) {
  Write("broken.bln", {1, 2, 3, 4});
  orv::test::TScriptedPresenter presenter;
  TFormView& f = Make();
  f.FilterComboBox1->setCurrentIndex(2);
  Pick("broken.bln");
  EXPECT_EQ(f.LibraryWindow(), nullptr);
  // The failure comes once, through the shared message dialog, and not through the viewer's
  // ShowError, which is why Errors stays empty below.
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE((presenter.Shown[0].pszContent + presenter.Shown[0].pszMainInstruction).find("broken.bln"),
            std::string::npos)
      << presenter.Shown[0].pszContent + presenter.Shown[0].pszMainInstruction;
  EXPECT_TRUE(Errors.empty());
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.findChildren<QWidget*>("FileOpenBlf").isEmpty()) << "the window released itself";
}

TEST_F(FormViewTest, AnOldLibraryOpensItsWindowAndAFalseOneIsADrawing) {
  // Each entry gives name, level and kind. The levels 0, 1 and 2 make a chain of three nodes, and
  // the last one carries a sheet.
  Write("old.blf", OldLibrary({{"Библиотека", 0, 0, {}}, {"Кухня", 1, 1, {}}, {"Шкаф", 2, 2, SquareSheet(0, 0, 40)}}));
  Write("false.blf", SquareSheet());
  std::vector<uint8_t> noLib = OldLibrary({{"root", 0, 0, {}}}, "*Библиотека Чертежей*");
  Write("nolib.blf", noLib);
  TFormView& f = Make();
  f.FilterComboBox1->setCurrentIndex(2);
  // One word is missing from the signature, so the file does not count as a library. It is tried
  // as a drawing, which fails without a message.
  Pick("nolib.blf");
  EXPECT_EQ(f.OldLibraryWindow(), nullptr);
  EXPECT_EQ(f.View().Bufer().Count(), 0);
  EXPECT_TRUE(Errors.empty());
  Pick("false.blf"); // a sheet under a library's name
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  Pick("old.blf");
  TFormBLF* w = f.OldLibraryWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(263, 412));
  EXPECT_EQ(w->windowTitle().toStdString(), Dir.string() + "/old.blf");
  ASSERT_EQ(w->Tree().Nodes.size(), 3u);
  w->NodeChosen(w->Node(1)); // a folder shows nothing
  EXPECT_EQ(f.View().ShownFile(), Dir.string() + "/false.blf");
  // The drawing inside the library replaces the one from false.blf, which choosing the folder had
  // left shown.
  w->NodeChosen(w->Node(2));
  EXPECT_EQ(f.View().Bufer().Count(), 4);
  EXPECT_DOUBLE_EQ(Drv().Xokno, 0);
}

TEST_F(FormViewTest, OldLibraryWindowOfADamagedTable) {
  std::vector<uint8_t> bytes = OldLibrary({{"root", 0, 0, {}}});
  // The table offset stands at byte 256, low byte first. With one empty entry it is 260, or
  // 0x0104; the two changed bytes make it 0xFFFF = 65535, far behind the end of a file of 530
  // bytes.
  bytes[256] = 0xFF;
  bytes[257] = 0xFF;
  TFormBLF w([](const std::string&, const TOldLibNode&) {});
  EXPECT_FALSE(w.ReadTree(Write("bad.blf", bytes)));
  // A failed read leaves no half-built tree behind.
  EXPECT_EQ(w.TreeBLF->topLevelItemCount(), 0);
  EXPECT_EQ(w.windowTitle(), " ");
  EXPECT_EQ(Drv().ErrorCode, 9);
}

TEST_F(FormViewTest, OldLibraryFoldersChangeTheirIcons) {
  TFormBLF w([](const std::string&, const TOldLibNode&) {});
  ASSERT_TRUE(w.ReadTree(Write("old.blf", OldLibrary({{"r", 0, 0, {}}, {"f", 1, 1, {}}, {"d", 2, 2, SquareSheet()}}))));
  QTreeWidgetItem* folder = w.Node(1);
  ASSERT_NE(folder, nullptr);
  // The parents come from the levels: "f" at 1 hangs under "r" at 0, and "d" at 2 under "f".
  EXPECT_EQ(folder->parent(), w.Node(0));
  EXPECT_EQ(w.Node(2)->parent(), folder);
  EXPECT_FALSE(folder->isExpanded());
  folder->setExpanded(true);
  // This data role holds the number of the node's icon, which follows the folder's state: 4 while
  // it is open and 1 once it is closed again.
  EXPECT_EQ(folder->data(0, Qt::UserRole + 2).toInt(), 4);
  folder->setExpanded(false);
  EXPECT_EQ(folder->data(0, Qt::UserRole + 2).toInt(), 1);
}

} // namespace
} // namespace orv::sarvit
