// The print window TForm72 offscreen: its parts at the default size, the
// caption, keys through the window's own key handling, the wheel, the
// commands' enabled states after hand-overs, the boxes, the open dialog
// after "*.esk" and the close questions with the settings written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "../../base/BaseTestSupport.h"
#include "../../base/forms/QtFormsTestSupport.h"
#include "../LdwBytes.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "druvok/forms/DrvQPrinter.h"
#include "druvok/forms/FormLinii.h"
#include "druvok/forms/FormPrint.h"
#include "platform/FileUtils.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

// Joins both text fields of a message, so a test can compare the whole wording without depending
// on how it is split between them.
std::string Shown(const TTaskDialogConfig& c) {
  return c.pszMainInstruction + c.pszContent;
}

// A sheet of one square of 50 mm.
std::string SquareSheetFile(const fs::path& dir, const std::string& name) {
  // The head is written before the square, and h[5] and h[6] are the two header values that are
  // not zero. The folder must exist already. The stream closes when the function returns, so the
  // caller gets the path of a complete file.
  test::TLdwBytes b(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  b.Head(false, h);
  b.Square(10, 10, 50);
  const std::string sheet = (dir / name).string();
  std::ofstream out(sheet, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.B.data()), static_cast<std::streamsize>(b.B.size()));
  return sheet;
}

// Gives every test its own temporary folder with "prog" and "docs" in it, and builds the window on
// these paths. Messages go to a scripted presenter, which records them in Shown and answers with
// the button named in Press, so no message box blocks a test. Make builds the window, Show
// displays it and drops the printer message. Files count as opened through a recording hook until
// a test sets OpenFileHook to null to have real sheets read.
class FormPrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
    ResetCommandTexts();
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/formprint-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    FDir = pattern;
    fs::create_directories(FDir / "prog");
    fs::create_directories(FDir / "docs");
  }
  void TearDown() override {
    // The window goes before the presenter it reports through, and both go before the folder that
    // holds its settings file.
    FForm.reset();
    FPresenter.reset();
    // With an error code remove_all reports a failure without throwing, so a leftover file cannot
    // break the teardown.
    std::error_code ec;
    fs::remove_all(FDir, ec);
    ResetDrvState();
  }
  TForm72& Make(std::vector<std::string> params = {}) {
    // A second call replaces the presenter at once, but the previous window lives until the new
    // one is built, because the pointer is assigned after make_unique returns. A test that needs
    // the old window gone first resets FForm itself.
    FPresenter = std::make_unique<orv::test::TScriptedPresenter>();
    FForm = std::make_unique<TForm72>(TForm72Params{std::move(params), FDir.string(), (FDir / "prog").string(),
                                                    (FDir / "Druvok80.ini").string(), std::string(),
                                                    (FDir / "docs").string()});
    // Records the display name if there is one, otherwise the path, and reports success without
    // reading the file. That is why the dummy files of Touch are enough for tests about names and
    // enabled states.
    FForm->OpenFileHook = [this](const std::string& f, const std::string& name, bool) {
      FOpened.push_back(name.empty() ? f : name);
      return true;
    };
    return *FForm;
  }
  // Shows the window; the message of a missing printer that follows the
  // first showing is taken off the list (its own test looks at it).
  void Show() {
    FForm->show();
    // The printer message is posted by the first showing and not raised within it, so the event
    // queue is run before the list is cleaned. Without this a late message would upset tests that
    // count what was shown.
    QApplication::processEvents();
    QApplication::processEvents();
    auto& shown = FPresenter->Shown;
    // Codes 11 and 12 are looked for in both text fields, and other messages stay in the list.
    std::erase_if(shown, [](const TTaskDialogConfig& c) {
      return c.pszContent == GetErrorText(11) || c.pszContent == GetErrorText(12) ||
             c.pszMainInstruction == GetErrorText(11) || c.pszMainInstruction == GetErrorText(12);
    });
  }
  std::string Touch(const std::string& name) {
    const std::string f = (FDir / name).string();
    // The content is no valid sheet. It suits tests that keep the recording hook, or those that
    // want a file refused.
    std::ofstream(f) << "sheet";
    return f;
  }
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // sendEvent delivers at once to the given widget, whatever has the focus, so the event may
    // live on the stack. Tests that need real focus routing use QTest instead.
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
  }
  // Closes with the answer given (no presenter answer: the first button).
  bool CloseAnswering(const std::string& press) {
    FPresenter->Press = press;
    // close returns false when the window refuses the close event, so the result tells whether the
    // answer let it close.
    return FForm->close();
  }

  fs::path FDir;
  std::unique_ptr<orv::test::TScriptedPresenter> FPresenter;
  std::unique_ptr<TForm72> FForm;
  std::vector<std::string> FOpened;
};

TEST_F(FormPrintTest, NoControlIsClippedOrOverlapsAtTheDefaultSize) {
  TForm72& f = Make();
  Show();
  EXPECT_EQ(f.windowTitle().toStdString(), "Орвел-Печать документов");
  EXPECT_EQ(f.size(), QSize(1024, 720)) << "the toolbars need a wider window";
  const QRect client = f.rect();
  // Collects the bars already checked. Each new bar is compared with those before it, so every
  // pair is tested once.
  std::vector<std::pair<QToolBar*, QRect>> bars;
  for (QToolBar* bar : {f.ToolBarStandard, f.ToolBarParams, f.ToolBarEdit, f.ToolBarImages, f.ToolBarPrompt}) {
    ASSERT_TRUE(bar->isVisible()) << bar->windowTitle().toStdString();
    const QRect r = bar->geometry();
    EXPECT_TRUE(client.contains(r)) << bar->windowTitle().toStdString();
    // Everything fits: no item moved into the extension menu.
    if (auto* ext = bar->findChild<QToolButton*>("qt_toolbar_ext_button"))
      EXPECT_FALSE(ext->isVisible()) << bar->windowTitle().toStdString() << " is too small";
    std::vector<QRect> parts;
    for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Hidden parts keep stale geometry, and Qt's own extension button is no part of the bar's
      // contents, so both are left out.
      if (!w->isVisible() || w->objectName() == "qt_toolbar_ext_button" || w->inherits("QToolBarExtension")) continue;
      const QRect g = w->geometry();
      EXPECT_TRUE(bar->rect().contains(g))
          << w->metaObject()->className() << " in " << bar->windowTitle().toStdString();
      // The smaller of the two hints is the limit, so a part may be narrower than its preferred
      // width but not squeezed below both.
      EXPECT_GE(g.width(), std::min(w->minimumSizeHint().width(), w->sizeHint().width()))
          << w->metaObject()->className();
      for (const QRect& other : parts)
        EXPECT_FALSE(g.intersects(other)) << w->metaObject()->className() << " in " << bar->windowTitle().toStdString();
      parts.push_back(g);
    }
    for (const auto& [b, other] : bars)
      EXPECT_FALSE(r.intersects(other)) << bar->windowTitle().toStdString() << " / " << b->windowTitle().toStdString();
    bars.emplace_back(bar, r);
  }
  for (const auto& [b, r] : bars)
    EXPECT_FALSE(f.PaintPrinter->geometry().intersects(r)) << b->windowTitle().toStdString();
  EXPECT_GT(f.PaintPrinter->width(), 400);
  EXPECT_GT(f.PaintPrinter->height(), 300);
  // The prompt panel and the image list share the bottom dock.
  EXPECT_EQ(f.ToolBarImages->geometry().top(), f.ToolBarPrompt->geometry().top());
  EXPECT_LE(f.ToolBarImages->geometry().width() + f.ToolBarPrompt->geometry().width(), f.width());
  // Without a language file there is no language menu.
  for (QAction* a : f.MenuSettings->actions())
    EXPECT_NE(a->text().toStdString(), "Язык (Language)");
}

TEST_F(FormPrintTest, EnabledStatesFollowTheImagesHandedOver) {
  TForm72& f = Make();
  Show();
  // Without an image command 10 is usable, while command 1 and the angle box wait for the first
  // image.
  EXPECT_TRUE(f.Action(10)->isEnabled());
  EXPECT_FALSE(f.Action(1)->isEnabled());
  EXPECT_FALSE(f.ComboBoxUgol->isEnabled());
  f.HandOver({Touch("a.ldw")}, FDir.string());
  EXPECT_TRUE(f.Action(1)->isEnabled());
  // Command 26 needs a second image: it is off after the first hand-over and on after the next.
  EXPECT_FALSE(f.Action(26)->isEnabled());
  EXPECT_FALSE(f.Action(19)->isEnabled()); // no undo step
  EXPECT_TRUE(f.ComboBoxUgol->isEnabled());
  // The second entry is the display name of the file before it and not another file, so the list
  // grows from one to two and shows "Шкаф 1" instead of the path.
  f.HandOver({Touch("b.ldw"), "Шкаф 1"}, FDir.string());
  EXPECT_TRUE(f.Action(26)->isEnabled());
  EXPECT_FALSE(f.Action(19)->isEnabled());
  EXPECT_EQ(f.ComboBoxFile->count(), 2);
  EXPECT_EQ(f.ComboBoxFile->currentText().toStdString(), "Шкаф 1");
  EXPECT_TRUE(FPresenter->Shown.empty());
}

TEST_F(FormPrintTest, AnInteractiveCommandShowsItsPromptAndCheckMarkUntilAnotherEndsIt) {
  TForm72& f = Make();
  Show();
  f.HandOver({Touch("a.ldw")}, FDir.string());
  f.Action(5)->trigger();
  EXPECT_EQ(f.PanelDialog->text().toStdString(), "Укажите базовую точку");
  EXPECT_TRUE(f.Action(5)->isChecked());
  // Starting 16 ends 5 without a cancel in between, so one command at most keeps its check mark.
  f.Action(16)->trigger();
  EXPECT_FALSE(f.Action(5)->isChecked());
  EXPECT_TRUE(f.Action(16)->isChecked());
  EXPECT_EQ(f.Commander().TekKom(), 16);
  // Escape sent to EditNil cancels the command: the current command goes back to 0, and the check
  // mark and the prompt go with it.
  Key(f.EditNil, Qt::Key_Escape);
  EXPECT_EQ(f.Commander().TekKom(), 0);
  EXPECT_FALSE(f.Action(16)->isChecked());
  EXPECT_EQ(f.PanelDialog->text().toStdString(), "");
}

TEST_F(FormPrintTest, KeysGoThroughTheWindowsOwnKeyHandling) {
  TForm72& f = Make();
  Show();
  // Sets a known start point. One step right gives 100 + 1 = 101 and two steps up give 50 + 2 =
  // 52, so an arrow moves by one and Y grows upwards.
  f.Commander().MouseMove({100, 50}, false);
  Key(f.EditNil, Qt::Key_Right);
  Key(f.EditNil, Qt::Key_Up);
  Key(f.EditNil, Qt::Key_Up);
  EXPECT_EQ(f.EditX->text().toStdString(), "101");
  EXPECT_EQ(f.EditY->text().toStdString(), "52");
  // With Alt held the arrow must not move the point, so X stays 101.
  Key(f.EditNil, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(f.EditX->text().toStdString(), "101");
  const double k = Drv().KFokno;
  // The keypad modifier tells the two plus keys apart. The keypad plus doubles the zoom and its
  // minus halves it again, while the plus of the main block leaves it alone.
  Key(f.EditNil, Qt::Key_Plus, Qt::KeypadModifier, "+");
  EXPECT_DOUBLE_EQ(Drv().KFokno, 2 * k);
  Key(f.EditNil, Qt::Key_Plus, Qt::NoModifier, "+"); // not the numeric one
  EXPECT_DOUBLE_EQ(Drv().KFokno, 2 * k);
  Key(f.EditNil, Qt::Key_Minus, Qt::KeypadModifier, "-");
  EXPECT_DOUBLE_EQ(Drv().KFokno, k);
  // Delete asks to delete the current image.
  f.HandOver({Touch("a.ldw")}, FDir.string());
  // Answering "Нет" keeps the image, so the test can check the question and then find the name
  // still in the list.
  FPresenter->Press = "Нет";
  Key(f.EditNil, Qt::Key_Delete);
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Удалить изображение?\r" + (FDir / "a.ldw").string());
  EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Вопрос");
  EXPECT_EQ(f.ImageNames().size(), 1u);
  // Typed coordinates: letters are refused, Enter takes the point.
  f.EditX->setFocus();
  f.EditX->clear();
  // The key code is 0 and just the text is set, so the filter has to judge the character. From
  // "1a2.5" it drops the letter.
  for (const char* t : {"1", "a", "2", ".", "5"})
    Key(f.EditX, 0, Qt::NoModifier, t);
  EXPECT_EQ(f.EditX->text().toStdString(), "12.5");
}

TEST_F(FormPrintTest, SixWheelNotchesWithThreeScrollLinesZoomByFourAboutThePointer) {
  TForm72& f = Make();
  // Fixes the number of lines per notch, so the result does not depend on the desktop's wheel
  // setting.
  f.WheelScrollLines = [] { return 3; };
  Show();
  const QPointF at(200, 150);
  // The layout point under the pointer is noted before zooming. Finding nearly the same point
  // there afterwards shows that the zoom is centred on the pointer and not on the window.
  const Pnt before = f.ToLayout(at);
  const double k = Drv().KFokno;
  for (int i = 0; i < 6; ++i) {
    // An angle delta of 120 is one notch. Six notches of three lines make 18 lines, and these zoom
    // by 4, that is 2 * 2, so nine lines double the scale.
    QWheelEvent e(at, f.PaintPrinter->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.PaintPrinter, &e);
  }
  EXPECT_DOUBLE_EQ(Drv().KFokno, 4 * k);
  const Pnt after = f.ToLayout(at);
  EXPECT_NEAR(after.xp, before.xp, 0.5);
  EXPECT_NEAR(after.yp, before.yp, 0.5);
}

TEST_F(FormPrintTest, TypingAnAngleOutOfRangeSaysSoAndChangesNothing) {
  TForm72& f = Make();
  Show();
  // The angle box is disabled without an image, so one is handed over before typing.
  f.HandOver({Touch("a.ldw")}, FDir.string());
  // 400 lies outside -360 to 360. Enter in the line edit starts the check, and the message names
  // both limits.
  f.ComboBoxUgol->setEditText("400");
  Key(f.ComboBoxUgol->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Ошибка");
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Значение должно быть в интервале-360 - 360");
  // Only digits, the minus and the decimal separator reach the box.
  f.ComboBoxUgol->setEditText("");
  f.ComboBoxUgol->lineEdit()->setFocus();
  for (const char* t : {"-", "x", "4", "5"})
    Key(f.ComboBoxUgol->lineEdit(), 0, Qt::NoModifier, t);
  EXPECT_EQ(f.ComboBoxUgol->currentText().toStdString(), "-45");
}

// The number boxes as a user types into them: the keys go to the widget
// that has the focus (an editable combo box gets them itself and feeds its
// line edit), letters are refused there, and Enter checks the number.
TEST_F(FormPrintTest, EveryNumberBoxFiltersTheKeysItGetsAndChecksTheNumber) {
  TForm72& f = Make();
  // Scale and angle are read back from the layout's image at the end, so the sheet has to be
  // really loaded instead of just recorded.
  f.OpenFileHook = nullptr;
  Show();
  test::TLdwBytes b(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  b.Head(false, h);
  b.Square(10, 10, 50);
  const std::string sheet = (FDir / "square.ldw").string();
  {
    std::ofstream out(sheet, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.B.data()), static_cast<std::streamsize>(b.B.size()));
  }
  f.HandOver({sheet}, FDir.string());
  ASSERT_EQ(f.Layout().ImageCount(), 1);
  f.activateWindow();
  // Gives Y a number before the coordinate cases run, so both boxes are filled when Enter is
  // pressed in EditX.
  f.EditY->setText("7");
  const std::string invalid = "Неверный ввод числа";
  // The filter works on single characters and Enter on the whole text. "1.2.5" passes the filter
  // and fails as a number, "1e400" loses its letter and becomes 1400, which is out of range, and a
  // comma turns into a point. The coordinate boxes also drop the minus, so "-3" becomes "3". The
  // order matters, because the checks after the loop look at the last accepted values.
  struct TCase {
    QWidget* Box;
    const char* Typed;
    const char* Text;    // in the box after the keys
    std::string Message; // after Enter; empty: none
  } cases[] = {
      {f.ComboBoxMs, "xyz", "", ""},
      {f.ComboBoxMs, "1.2.5", "1.2.5", invalid},
      {f.ComboBoxMs, "200", "200", "Значение должно быть в интервале0.001 - 100"},
      {f.ComboBoxMs, "2,5", "2.5", ""},
      {f.ComboBoxUgol, "1e400", "1400", "Значение должно быть в интервале-360 - 360"},
      {f.ComboBoxUgol, "-4x5", "-45", ""},
      {f.ComboBoxUgol, "1-2", "1-2", invalid},
      {f.EditX, "1a2,5", "12.5", ""},
      {f.EditY, "-3", "3", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Box->objectName().toStdString()) + " " + c.Typed);
    FPresenter->Shown.clear();
    // The table holds combo boxes and line edits and nothing else, which is what makes the plain
    // cast in the other branch valid.
    if (auto* combo = qobject_cast<QComboBox*>(c.Box))
      combo->setEditText("");
    else
      static_cast<QLineEdit*>(c.Box)->clear();
    c.Box->setFocus();
    // The focus may sit on the combo box or on the line edit inside it. Typing into whichever has
    // it follows the path of a real key press.
    QWidget* focus = f.focusWidget();
    ASSERT_TRUE(focus == c.Box || focus->parentWidget() == c.Box);
    QTest::keyClicks(focus, c.Typed);
    const QString text = qobject_cast<QComboBox*>(c.Box) ? static_cast<QComboBox*>(c.Box)->currentText()
                                                         : static_cast<QLineEdit*>(c.Box)->text();
    EXPECT_EQ(text.toStdString(), c.Text);
    QTest::keyClick(f.focusWidget(), Qt::Key_Return);
    if (c.Message.empty()) {
      EXPECT_TRUE(FPresenter->Shown.empty());
    } else {
      ASSERT_EQ(FPresenter->Shown.size(), 1u);
      EXPECT_EQ(Shown(FPresenter->Shown[0]), c.Message);
      EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Ошибка");
    }
  }
  // The last scale case sets 2.5. The angle case "1-2" comes after "-4x5" and is refused, so -45
  // degrees must still stand, converted here to radians.
  EXPECT_DOUBLE_EQ(f.CurrentScale(), 2.5);
  EXPECT_NEAR(f.CurrentAngle(), -45 * std::numbers::pi / 180, 1e-12);
  // An empty scale box shows the current scale again.
  f.ComboBoxMs->setEditText("");
  f.ComboBoxMs->setFocus();
  QTest::keyClick(f.focusWidget(), Qt::Key_Return);
  EXPECT_EQ(f.ComboBoxMs->currentText().toStdString(), "2.5");
  // The line-width boxes take the same keys only.
  TFormLinii d({0.3, 0.1, 0.2, false});
  d.show();
  d.activateWindow();
  for (QComboBox* box : {d.ComboBox1, d.ComboBox2}) {
    box->setEditText("");
    box->setFocus();
    // The letter is dropped and the comma becomes a point, so "0,2x5" gives "0.25".
    QTest::keyClicks(d.focusWidget(), "0,2x5");
    EXPECT_EQ(box->currentText().toStdString(), "0.25");
  }
}

// "Разместить каждое на отдельном листе" asks whether images may be turned
// (command text 26) under "Вопрос".
TEST_F(FormPrintTest, ArrangingEachOnItsOwnSheetAsksWhetherToTurnTheImages) {
  TForm72& f = Make();
  Show();
  f.HandOver({Touch("a.ldw")}, FDir.string());
  f.HandOver({Touch("b.ldw")}, FDir.string());
  // Clears the list, so the count below covers the question of command 9 alone.
  FPresenter->Shown.clear();
  FPresenter->Press = "Нет";
  f.Action(9)->trigger();
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Разрешить поворот изображений на 90\"?");
  EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Вопрос");
}

// The open and save dialogs start in the documents folder, not in the
// program's; then in the folder last used, which the settings file keeps.
TEST_F(FormPrintTest, TheDialogsStartInTheDocumentsFolderThenInTheLastOneUsed) {
  fs::create_directories(FDir / "plans");
  fs::create_directories(FDir / "schemes");
  const std::string plan = SquareSheetFile(FDir / "plans", "p.ldw");
  const std::string docs = (FDir / "docs").string();
  std::vector<std::string> started;
  // An empty answer means that the user cancels: both hooks then return false, and no folder is
  // remembered.
  std::string answer;
  {
    TForm72& f = Make();
    f.OpenFileHook = nullptr;
    f.OpenDialogHook = [&](TDrvOpenDialog& d) {
      started.push_back(d.InitialDir);
      if (!answer.empty()) d.Files = {answer};
      return !answer.empty();
    };
    f.SaveDialogHook = [&](TDrvOpenDialog& d) {
      // A save dialog may carry its folder in the first file name instead of InitialDir, so the
      // hook records whichever is filled.
      started.push_back(d.InitialDir.empty() ? d.Files.at(0) : d.InitialDir);
      if (!answer.empty()) d.Files = {answer};
      return !answer.empty();
    };
    Show();
    // Five dialogs are opened and cancelled. Their start folder must be the documents folder five
    // times.
    for (int32_t tag : {10, 110, 111, 112, 14})
      f.Action(tag)->trigger();
    EXPECT_EQ(started, std::vector<std::string>(5, docs));
    started.clear();
    // From here the starts are: 110 in docs, then opening p.ldw makes plans the sheets folder. 15
    // starts in plans, and saving there to schemes sets the schemes folder. After that 10 starts
    // in plans, 14 in schemes and 111 still in docs, because its own folder was not used.
    answer = plan;
    f.Action(110)->trigger();
    ASSERT_EQ(f.Layout().ImageCount(), 1);
    answer = (FDir / "schemes" / "s.sxm").string();
    f.Action(15)->trigger();
    answer.clear();
    for (int32_t tag : {10, 14, 111})
      f.Action(tag)->trigger();
    // The schemes folder, while none was used, is the sheets folder.
    EXPECT_EQ(started, (std::vector<std::string>{docs, (FDir / "plans").string(), (FDir / "plans").string(),
                                                 (FDir / "schemes").string(), docs}));
    // A confirmed close writes the settings file that the rest of the test reads, so it has to
    // come first.
    EXPECT_TRUE(CloseAnswering("Да"));
  }
  // Opened in binary so that the "\r\n" line ends the checks look for are not altered.
  std::ifstream in(FDir / "Druvok80.ini", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(bytes.find("Листы=" + (FDir / "plans").string() + "\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Файлы схем=" + (FDir / "schemes").string() + "\r\n"), std::string::npos) << bytes;
  // The next start begins there.
  started.clear();
  // The new window has the same settings file, so its first dialog must begin in the folder
  // remembered there.
  TForm72& f = Make();
  f.OpenDialogHook = [&](TDrvOpenDialog& d) {
    started.push_back(d.InitialDir);
    return false;
  };
  f.Action(110)->trigger();
  EXPECT_EQ(started, std::vector<std::string>{(FDir / "plans").string()});
}

TEST_F(FormPrintTest, AfterEskTheAddDialogStartsOnTheFragmentsFilter) {
  TForm72& f = Make({"*.esk"});
  Show();
  f.HandOver({"*.esk"}, FDir.string());
  // "*.esk" is a pattern and not a file, so it must not reach the opening hook.
  EXPECT_TRUE(FOpened.empty());
  TDrvOpenDialog seen;
  // Keeps a copy of the dialog's data for the checks and then cancels.
  f.OpenDialogHook = [&seen](TDrvOpenDialog& d) {
    seen = d;
    return false;
  };
  f.Action(10)->trigger();
  EXPECT_EQ(seen.FilterIndex, 7);
  EXPECT_EQ(seen.Title, "Введите имя файла");
  // The seventh description of "description|patterns" pairs.
  std::vector<std::string> parts;
  std::string part;
  // The added "|" closes the last part, which would otherwise stay in the buffer. FilterIndex
  // counts from 1, so entry 7 has its description at (7 - 1) * 2 = 12 and its patterns at 13.
  for (char c : seen.Filter + "|") {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  ASSERT_GE(parts.size(), 14u);
  EXPECT_EQ(parts[12], "Фрагменты (*.frw)");
  EXPECT_EQ(parts[13], "*.frw");
  // Without "*.esk" the dialog keeps its own index, 1 at start.
  FForm.reset();
  Make();
  FForm->OpenDialogHook = [&seen](TDrvOpenDialog& d) {
    seen = d;
    // Confirms the dialog with no file chosen, which must be harmless.
    d.Files = {};
    return true;
  };
  FForm->Action(10)->trigger();
  EXPECT_EQ(seen.FilterIndex, 1);
}

TEST_F(FormPrintTest, APrintListAsksOnceUnderQuestionAndDeletesTheTemporarySheetsItRead) {
  TForm72& f = Make();
  Show();
  // The list gets its own folder under the system's temporary folder, apart from the fixture's, so
  // plan.ldw lies outside it.
  const std::string pattern = QDir::tempPath().toStdString() + "/drvlist-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  // mkdtemp needs a writable string with a closing zero, which the copied characters do not have.
  buf.push_back('\0');
  ASSERT_TRUE(::mkdtemp(buf.data()));
  const fs::path list = fs::path(buf.data());
  std::vector<std::string> files;
  for (const char* n : {"OrvelPrintFile1.ldw", "OrvelPrintFile2.ldw"}) {
    files.push_back((list / n).string());
    std::ofstream(files.back()) << "sheet";
  }
  const std::string plan = Touch("plan.ldw");
  const std::string listFile = (list / "OrvelPrintFiles.txt").string();
  // Four names are listed, but OrvelPrintFile3.ldw was not created. It must be passed over without
  // a message, as the single question and the three names below show.
  std::ofstream(listFile, std::ios::binary) << files[0] << "\r\n"
                                            << files[1] << "\r\n"
                                            << (list / "OrvelPrintFile3.ldw").string() << "\r\n"
                                            << plan << "\r\n";
  FPresenter->Press = "Нет";
  // The recording hook accepts the files without reading them, so their deletion follows from the
  // list handling and not from a sheet being loaded.
  f.HandOver({listFile, "/T"}, FDir.string());
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Разместить каждое на отдельном листе?");
  EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Вопрос");
  EXPECT_EQ(f.ImageNames(), (std::vector<std::string>{files[0], files[1], plan}));
  EXPECT_FALSE(fs::exists(files[0]));
  EXPECT_FALSE(fs::exists(files[1]));
  // The user's own sheet and the list itself survive. Just the two OrvelPrintFile sheets are
  // removed.
  EXPECT_TRUE(fs::exists(plan));
  EXPECT_TRUE(fs::exists(listFile));
  std::error_code ec;
  // This folder is not inside FDir, so the teardown would not remove it.
  fs::remove_all(list, ec);
}

TEST_F(FormPrintTest, ClosingAsksAndWritesTheSettings) {
  // Three kinds of stored value: 100 is out of range and "abc" is no number, so both come back as
  // 0.1, while "0,45" is read with its decimal comma.
  std::ofstream(FDir / "Druvok80.ini") << "[Принтер]\r\nТонкая_линия=100\r\nОбщая_линия=abc\r\nТолстая_линия=0,45\r\n";
  // Noted so that the end of the test can show that closing leaves the process's current folder
  // alone.
  const fs::path before = fs::current_path();
  TForm72& f = Make();
  EXPECT_DOUBLE_EQ(f.Settings().ThinLine, 0.1);
  EXPECT_DOUBLE_EQ(f.Settings().OneLine, 0.1);
  EXPECT_DOUBLE_EQ(f.Settings().ThickLine, 0.45);
  Show();
  // The answer "Нет" keeps the window open, which lets the same window be closed again with other
  // answers.
  EXPECT_FALSE(CloseAnswering("Нет"));
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Закончить работу программы ?");
  EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Вопрос");
  // While printing runs, closing asks a different question, the one that warns of lost jobs.
  // Agreeing to it also ends the printing state.
  f.SetPrinting(true);
  EXPECT_FALSE(CloseAnswering("Нет"));
  EXPECT_EQ(Shown(FPresenter->Shown[1]),
            "Печать еще не закончена. Закрытие программы приведет к удалению заданий. Закончить ?");
  EXPECT_TRUE(CloseAnswering("Да"));
  EXPECT_FALSE(f.Printing());
  std::ifstream in(FDir / "Druvok80.ini", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // Numbers are written with a leading space, fourteen decimals and a four-digit exponent, so 0.45
  // appears as 4.5 times ten to the minus one. The thin line is stored as the corrected 0.1 and
  // not as the 100 that was read.
  EXPECT_NE(bytes.find("Толстая_линия= 4.50000000000000E-0001"), std::string::npos);
  EXPECT_NE(bytes.find("Тонкая_линия= 1.00000000000000E-0001"), std::string::npos);
  EXPECT_NE(bytes.find("Листы=" + (FDir / "prog").string()), std::string::npos);
  EXPECT_EQ(fs::current_path(), before);
}

} // namespace
} // namespace orv::druvok

namespace orv::druvok {
namespace {

// The window's own road: a real sheet read into the layout, printed into a
// PDF file; with every sheet left out "Печать" says there is nothing to do.
TEST_F(FormPrintTest, PrintsTheLayoutOfAHandedOverSheetIntoAPdfFile) {
  TForm72& f = Make();
  // Printing needs real contents in the layout, so the recording hook is taken away.
  f.OpenFileHook = nullptr;
  Show();
  test::TLdwBytes b(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  b.Head(false, h);
  b.Square(10, 10, 50);
  const std::string sheet = (FDir / "square.ldw").string();
  {
    std::ofstream out(sheet, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.B.data()), static_cast<std::streamsize>(b.B.size()));
  }
  f.HandOver({sheet}, FDir.string());
  ASSERT_EQ(f.Layout().ImageCount(), 1);
  EXPECT_EQ(f.ComboBoxFile->count(), 1);
  const std::string pdf = (FDir / "out.pdf").string();
  // A printer that writes to a PDF file needs no installed device, and the result can be inspected
  // on disk.
  f.SetPrinter(std::make_unique<TDrvQPrinter>(pdf));
  EXPECT_TRUE(f.PrinterInstalled());
  // Printing may change these global drawing values while it runs. They are noted here because
  // they must be back afterwards, or the window would be drawn at the printer's scale.
  const double pix = Drv().PixMMX;
  const int32_t h1 = Drv().OknoH1;
  f.Perform(11);
  EXPECT_TRUE(fs::exists(pdf));
  // The page count comes from the external program pdfinfo, which has to be on the path. If it
  // cannot run, the text stays empty and the check for "Pages:" fails. The smart pointer closes
  // the pipe with pclose.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdfinfo '" + pdf + "'").c_str(), "r"), pclose);
  std::string info;
  char buf[256];
  while (pipe && fgets(buf, sizeof buf, pipe.get()))
    info += buf;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // "Pages:" is six characters long, and atoi skips the blanks after it. One small square must
  // give one page.
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << info;
  EXPECT_EQ(Drv().PixMMX, pix);
  EXPECT_EQ(Drv().OknoH1, h1);
  EXPECT_FALSE(f.Printing());
  // Drops earlier messages, so the count below belongs to the second print attempt.
  FPresenter->Shown.clear();
  // The point lies on the single sheet of the layout, so the call switches that sheet off and
  // leaves nothing to print.
  f.ToggleSheetAt({20, 20});
  ASSERT_EQ(f.SheetExcluded(), std::vector<bool>{true});
  f.Perform(11);
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), GetErrorText(6));
}

// A sheet cut short is refused by the window's own road with the message of
// a wrong structure, and the layout stays without it.
TEST_F(FormPrintTest, ASheetCutShortIsRefusedWithTheStructureMessage) {
  // The fixture must hold at least 1500 bytes, because the loop writes that many from its start.
  const std::vector<uint8_t> real = ReadFileBytes(std::string(ORV_FIXTURES_DIR) + "/ldw/sheet81.ldw");
  TForm72& f = Make();
  f.OpenFileHook = nullptr;
  Show();
  // Two cuts, one deeper in the file and one near its start, must end in the same message and
  // leave neither an image nor an entry in the list.
  for (size_t length : {size_t{1500}, size_t{100}}) {
    SCOPED_TRACE(length);
    const std::string cut = (FDir / ("cut" + std::to_string(length) + ".ldw")).string();
    {
      std::ofstream out(cut, std::ios::binary);
      out.write(reinterpret_cast<const char*>(real.data()), static_cast<std::streamsize>(length));
    }
    FPresenter->Shown.clear();
    f.HandOver({cut}, FDir.string());
    EXPECT_EQ(f.Layout().ImageCount(), 0);
    EXPECT_EQ(f.ComboBoxFile->count(), 0);
    ASSERT_EQ(FPresenter->Shown.size(), 1u);
    EXPECT_EQ(Shown(FPresenter->Shown[0]), "Ошибка в структуре файла.");
  }
}

// "Параметры принтера и печать" is a set-up dialog: an OK button, no print
// button, and its OK prints nothing.
TEST_F(FormPrintTest, ThePrinterSetUpDialogHasNoPrintButtonAndPrintsNothing) {
  TForm72& f = Make();
  f.OpenFileHook = nullptr;
  Show();
  f.HandOver({SquareSheetFile(FDir, "a.ldw")}, FDir.string());
  const std::string pdf = (FDir / "setup.pdf").string();
  f.SetPrinter(std::make_unique<TDrvQPrinter>(pdf));
  std::vector<std::string> buttons;
  std::string title;
  // The trigger below blocks while the dialog is open, so the inspection is queued first and runs
  // inside the dialog's event loop. Accepting the dialog there lets the trigger return. If no
  // dialog is up, the title stays empty and the check on it fails.
  QTimer::singleShot(200, &f, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    title = d->windowTitle().toStdString();
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->isVisible()) buttons.push_back(b->text().toStdString());
    d->accept();
  });
  f.Action(13)->trigger();
  EXPECT_EQ(title, "Параметры принтера");
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "ОК"), buttons.end());
  // Both languages are checked, since a standard print dialog may bring an English caption.
  for (const std::string& b : buttons) {
    EXPECT_EQ(b.find("Печать"), std::string::npos) << b;
    EXPECT_EQ(b.find("Print"), std::string::npos) << b;
  }
  // The PDF printer creates its file when it prints, so a missing file shows that the OK did not
  // start a job.
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(FPresenter->Shown.empty());
}

// Without a printer the window says so once it stands: 11 when none is
// installed, 12 when the driver failed at start.
TEST_F(FormPrintTest, AMissingOrFailingPrinterIsReportedAfterTheFirstShowing) {
  for (int32_t state : {PrinterNone, PrinterFailed}) {
    SCOPED_TRACE(state);
    TForm72& f = Make();
    // The state is set before the window is shown, because the first showing is what reports it.
    f.PrinterState().PrinterNom = state;
    // Shows the window directly and not through Show, which would remove the very message this
    // test looks for.
    f.show();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(FPresenter->Shown.size(), 1u);
    EXPECT_EQ(Shown(FPresenter->Shown[0]), GetErrorText(state == PrinterNone ? 11 : 12));
    EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Ошибка");
    f.hide();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(FPresenter->Shown.size(), 1u) << "only the first showing";
    // The window is destroyed before its presenter, in the same order as in the teardown, so the
    // second state starts with a new window.
    FForm.reset();
    FPresenter.reset();
  }
}

// A sheet file of one square written for the window tests.
std::string SquareSheet(const fs::path& dir, const std::string& name, double x, double side) {
  test::TLdwBytes b(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  b.Head(false, h);
  // Here the first coordinate and the side come from the caller, so two sheets of one test can
  // differ, while the second coordinate stays 10.
  b.Square(x, 10, side);
  const std::string sheet = (dir / name).string();
  std::ofstream out(sheet, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.B.data()), static_cast<std::streamsize>(b.B.size()));
  return sheet;
}

// A ".bln" library goes to the library window and an old drawing library to
// the picker; the files chosen after either wait.
TEST_F(FormPrintTest, LibrariesGoToTheirWindowsAndStopTheFileList) {
  TForm72& f = Make();
  f.OpenFileHook = nullptr;
  Show();
  std::vector<std::string> windows, pickers;
  // The layout's callbacks record the library instead of opening a window, so both routes can be
  // told apart by which list fills.
  f.Layout().ShowLibraryWindow = [&](const std::string& lib) { windows.push_back(lib); };
  f.Layout().ShowOldLibraryPicker = [&](const std::string& lib, bool all) {
    pickers.push_back(lib);
    EXPECT_FALSE(all);
  };
  const std::string sheet = SquareSheet(FDir, "a.ldw", 10, 50);
  // The extension is in capitals on purpose: the library must be recognised whatever the case.
  const std::string bln = Touch("Kitchen.BLN");
  const std::string old = (FDir / "old.lib").string();
  {
    // The mark "*Библиотека Чертежей ОРВЕЛ*" as a short string.
    const std::string mark = "*\xC1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE0 \xD7\xE5\xF0\xF2\xE5\xE6\xE5\xE9 "
                             "\xCE\xD0\xC2\xC5\xCB*";
    std::ofstream out(old, std::ios::binary);
    // A short string starts with one byte for its length, followed by the characters. The zero
    // bytes behind it give the file a body after the mark.
    out << static_cast<char>(mark.size()) << mark << std::string(300, '\0');
  }
  std::vector<std::string> chosen;
  f.OpenDialogHook = [&](TDrvOpenDialog& d) {
    d.Files = chosen;
    return true;
  };
  // The sheet stands behind the library in the choice. It must not be opened, so the image count
  // stays 0.
  chosen = {bln, sheet};
  f.Perform(10);
  EXPECT_EQ(windows, std::vector<std::string>{bln});
  EXPECT_EQ(f.Layout().ImageCount(), 0);
  chosen = {old, sheet};
  f.Perform(10);
  EXPECT_EQ(pickers, std::vector<std::string>{old});
  EXPECT_EQ(f.Layout().ImageCount(), 0);
  // Opening a library also stores its folder, which here is the fixture's own.
  EXPECT_EQ(f.Settings().LibrariesDir, FDir.string());
  // Unlike a library, a missing file does not stop the list: message 10 appears once and the sheet
  // after it is loaded.
  chosen = {(FDir / "missing.ldw").string(), sheet};
  f.Perform(10);
  EXPECT_EQ(f.Layout().ImageCount(), 1) << "a missing file is reported and the next one opens";
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), GetErrorText(10));
}

// Deleting, arranging and the two history commands through the window, and
// the menu item that marks empty sheets.
TEST_F(FormPrintTest, TheHistoryCommandsFollowTheLayout) {
  TForm72& f = Make();
  f.OpenFileHook = nullptr;
  Show();
  // Real sheets go into the layout here, so there is a step to undo and command 19 is on at once.
  // Nothing was undone yet, so command 20 is off.
  f.HandOver({SquareSheet(FDir, "a.ldw", 10, 50), SquareSheet(FDir, "b.ldw", 0, 20)}, FDir.string());
  ASSERT_EQ(f.Layout().ImageCount(), 2);
  EXPECT_TRUE(f.Action(19)->isEnabled());
  EXPECT_FALSE(f.Action(20)->isEnabled());
  FPresenter->Press = "Да";
  // The deletion asks first, which is why Press is set to "Да". The name list and the box must
  // shrink together with the layout.
  f.Perform(2);
  EXPECT_EQ(f.Layout().ImageCount(), 1);
  EXPECT_EQ(f.ImageNames().size(), 1u);
  EXPECT_EQ(f.ComboBoxFile->count(), 1);
  // 19 brings the deleted image back and 20 deletes it again without a question. The last 19
  // restores both images for the steps that follow.
  f.Perform(19);
  EXPECT_EQ(f.Layout().ImageCount(), 2);
  EXPECT_EQ(f.ComboBoxFile->count(), 2);
  EXPECT_TRUE(f.Action(20)->isEnabled());
  f.Perform(20);
  EXPECT_EQ(f.Layout().ImageCount(), 1);
  f.Perform(19);
  // A typed scale is one step, undone in one.
  const int32_t current = f.Layout().TekIzo;
  ASSERT_GE(current, 0);
  const double scale = f.Layout().MasIzo[current].Mstb;
  f.SetCurrentScale(2);
  EXPECT_DOUBLE_EQ(f.Layout().MasIzo[current].Mstb, 2);
  EXPECT_EQ(f.ComboBoxMs->currentText().toStdString(), "2");
  f.Perform(19);
  EXPECT_DOUBLE_EQ(f.Layout().MasIzo[current].Mstb, scale);
  // A drag moves the working offset and is placed when it ends.
  const double x = f.Layout().MasIzo[current].SmX;
  // The two moves add up to 3 + 4 = 7, but SmX must not change while dragging. CommitMove gets the
  // whole distance, so the drag becomes a single undo step.
  f.MoveCurrentBy(3, 0);
  f.MoveCurrentBy(4, 0);
  EXPECT_EQ(f.Layout().MasIzo[current].SmX, x);
  f.CommitMove(7, 0);
  // After placing, the image's first corner and its offset must agree again in X.
  EXPECT_NEAR(f.Layout().MasIzo[current].Ug1.xp - f.Layout().MasIzo[current].SmX, 0, 1e-9);
  f.Perform(19);
  // Undo restores the stored value itself, so it is compared exactly and not within a tolerance.
  EXPECT_EQ(f.Layout().MasIzo[current].SmX, x);

  QAction* markEmpty = nullptr;
  // The item is found by its object name, because its caption is a text that can be translated.
  for (QAction* a : f.MenuSettings->actions())
    if (a->objectName() == "TBXItem1") markEmpty = a;
  ASSERT_TRUE(markEmpty);
  EXPECT_TRUE(f.Layout().MarkEmpty);
  // Both directions are tried, since the tick has to drive the layout's flag and not merely switch
  // it once.
  markEmpty->setChecked(false);
  EXPECT_FALSE(f.Layout().MarkEmpty);
  markEmpty->setChecked(true);
  EXPECT_TRUE(f.Layout().MarkEmpty);
}

TEST_F(FormPrintTest, AnImageIsSavedAsADosSheetAndAnEmptyPartIsRefused) {
  TForm72& f = Make();
  f.OpenFileHook = nullptr;
  Show();
  f.HandOver({SquareSheet(FDir, "part.ldw", 10, 50)}, FDir.string());
  ASSERT_EQ(f.Layout().ImageCount(), 1);
  TDrvOpenDialog asked;
  f.SaveDialogHook = [&](TDrvOpenDialog& d) {
    asked = d;
    // The answer has no extension. The command must add ".ldr" itself, as the check for saved.ldr
    // shows.
    d.Files = {(FDir / "saved").string()};
    return true;
  };
  f.Perform(21);
  EXPECT_EQ(asked.Title, "Сохранение в формате DOS");
  EXPECT_EQ(asked.Filter, "Файлы DOS (*.ldr)|*.ldr");
  ASSERT_EQ(asked.Files.size(), 1u);
  // The dialog proposes the path of the sheet without its extension, so part.ldw is offered as
  // "part".
  EXPECT_EQ(asked.Files[0], (FDir / "part").string());
  EXPECT_TRUE(fs::exists(FDir / "saved.ldr"));
  EXPECT_EQ(f.Layout().ImageCount(), 1);

  FPresenter->Shown.clear();
  // The rectangle lies far outside the image, so there is nothing to copy. The command must report
  // that and add no empty image.
  f.CopyPart(TDrvRect{{900, 900}, {910, 910}}, false);
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Нет информации для работы команды.");
  EXPECT_EQ(FPresenter->Shown[0].pszWindowTitle, "Ошибка");
  EXPECT_EQ(f.Layout().MasIzo.size(), 1u);
  // A rectangle over the whole image copies it into "Фрагмент1".
  const TIzo& z = f.Layout().MasIzo[0];
  // Ug1 and Ug3 are opposite corners. Going 1 beyond each makes sure that lines on the very edge
  // are inside.
  f.CopyPart(TDrvRect{{z.Ug1.xp - 1, z.Ug1.yp - 1}, {z.Ug3.xp + 1, z.Ug3.yp + 1}}, false);
  EXPECT_EQ(f.Layout().ImageCount(), 2);
  EXPECT_EQ(f.ImageNames().back(), "Фрагмент1");
}

// The chosen filter decides the form of a saved scheme, and loading it
// rebuilds the layout with an empty history; a file that is no scheme is
// refused and changes nothing.
TEST_F(FormPrintTest, ASchemeSavedInTheChosenFormRebuildsTheLayout) {
  TForm72& f = Make();
  f.OpenFileHook = nullptr;
  Show();
  f.HandOver({SquareSheet(FDir, "one.ldw", 10, 50), SquareSheet(FDir, "two.ldw", 0, 20)}, FDir.string());
  ASSERT_EQ(f.Layout().ImageCount(), 2);
  TDrvOpenDialog asked;
  f.SaveDialogHook = [&](TDrvOpenDialog& d) {
    asked = d;
    // The name ends in .sxm while filter 2 is the text form. The filter must win, so plan.sxt is
    // written and no plan.sxm appears.
    d.Files = {(FDir / "plan.sxm").string()};
    d.FilterIndex = 2;
    return true;
  };
  f.Perform(15);
  EXPECT_EQ(asked.Filter, "Схемы в формате Орвел (*.sxm)|*.sxm|Схемы в формате txt (*.sxt)|*.sxt");
  EXPECT_EQ(asked.Title, "Введите имя файла");
  ASSERT_TRUE(fs::exists(FDir / "plan.sxt"));
  EXPECT_FALSE(fs::exists(FDir / "plan.sxm"));
  // Kept for the comparison after loading, which shows that the scale survives the text form.
  const double scale = f.Layout().MasIzo[1].Mstb;

  // The hook captures this string by reference, so changing it later makes the same dialog return
  // another file.
  std::string chosen = (FDir / "plan.sxt").string();
  f.OpenDialogHook = [&](TDrvOpenDialog& d) {
    asked = d;
    d.Files = {chosen};
    return true;
  };
  FPresenter->Shown.clear();
  f.Perform(14);
  EXPECT_EQ(asked.Filter, "Схемы (*.sxm, *.sxt)|*.sxm;*.sxt|Схемы в формате Орвел (*.sxm)|*.sxm|Схемы в формате "
                          "txt (*.sxt)|*.sxt");
  EXPECT_TRUE(FPresenter->Shown.empty());
  ASSERT_EQ(f.Layout().ImageCount(), 2);
  EXPECT_DOUBLE_EQ(f.Layout().MasIzo[1].Mstb, scale);
  EXPECT_EQ(f.ComboBoxFile->count(), 2);
  // Loading starts a new history, so undo is off although the hand-over before had left steps.
  EXPECT_FALSE(f.Action(19)->isEnabled());

  // The file has the right extension but no scheme in it, so the decision must come from its
  // contents. The two images loaded before have to stay.
  chosen = Touch("nothing.sxm");
  f.Perform(14);
  ASSERT_EQ(FPresenter->Shown.size(), 1u);
  EXPECT_EQ(Shown(FPresenter->Shown[0]), "Ошибка в структуре файла.");
  EXPECT_EQ(f.Layout().ImageCount(), 2);
}

} // namespace
} // namespace orv::druvok
