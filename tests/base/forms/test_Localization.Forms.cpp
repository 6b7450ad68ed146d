// Window tests: they run with the offscreen platform of Qt.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <tuple>

#include "../BaseTestSupport.h"
#include "QtFormsTestSupport.h"
#include "base/forms/DialogPresenter.h"
#include "base/forms/InputQueryForm.h"
#include "base/forms/Localization.Forms.h"
#include "base/forms/TaskDialogForm.h"

using namespace orv;
using namespace orv::test;

namespace {

// GoogleTest owns this object. Registering the class more than once in a program does no harm:
// TearDown leaves the pointer null, and deleting null does nothing.
[[maybe_unused]] ::testing::Environment* const QtEnvironment =
    ::testing::AddGlobalTestEnvironment(new TQtFormsEnvironment);

// Installs the Qt forms before each test and takes their global hooks out again afterwards, so
// that no test depends on the one before it.
class FormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    TQtFormsEnvironment::App();
    RegisterQtForms();
  }
  void TearDown() override {
    TLocalization::SetLanguage("ru");
    TLocalization::SetLanguage("");
    TLocalization::SetFormsTranslator(nullptr);
    SetTaskDialogViewFactory(nullptr);
    TDialogs::SetPresenter(nullptr);
    // Forgets the answers remembered through a "don't ask again" box; otherwise a later test
    // asking the same question would get no window.
    TDialogs::ClearExcludeList();
  }
};

// A form with designed texts of every translated kind and one set at run time.
class TSampleForm : public TForm {
public:
  TSampleForm() {
    setWindowTitle("Предупреждение");
    Label = new QLabel("Информация", this);
    Label->setToolTip("Помощь");
    Button = new QPushButton("Отмена", this);
    Group = new QGroupBox("Ошибка", this);
    Combo = new QComboBox(this);
    Combo->addItems({"Да", "Нет"});
    Edit = new QLineEdit("Да", this); // data, not a designed text
    Action = new QAction("Закрыть", this);
    Runtime = new QLabel(this);
    // Runs after all the designed texts are set. Runtime is still empty here and gets its text
    // only from GTTranslate.
    AfterCreate();
  }
  void GTTranslate() override {
    ++Translations;
    // Translates from the Russian source each time and not from the text on show, so switching
    // back and forth loses nothing.
    Runtime->setText(QString::fromStdString(TranslateStr("Подробнее...")));
  }
  // The order must match the Russian and English lists above the tests, which are compared item by
  // item.
  std::vector<QString> Texts() const {
    return {windowTitle(),      Label->text(),      Label->toolTip(), Button->text(), Group->title(),
            Combo->itemText(0), Combo->itemText(1), Edit->text(),     Action->text()};
  }
  QLabel* Label;
  QPushButton* Button;
  QGroupBox* Group;
  QComboBox* Combo;
  QLineEdit* Edit;
  QAction* Action;
  QLabel* Runtime;
  int Translations = 0;
};

const std::vector<QString> Russian = {"Предупреждение", "Информация", "Помощь", "Отмена", "Ошибка", "Да", "Нет", "Да",
                                      "Закрыть"};
// "Да" occurs twice in the Russian list. The combo box item becomes "Yes", while the eighth entry,
// the text of the edit, is data and stays as it is.
const std::vector<QString> English = {"Warning", "Information", "Help", "Cancel", "Error", "Yes", "No", "Да", "Close"};

// The share of pixels in the rectangle that differ from its corner pixel.
double InkShare(const QImage& img, const QRect& r) {
  // The corner pixel is taken as the background, so the rectangle must lie inside the image, must
  // not be empty, and should have nothing drawn in its corner. In a 10 by 10 rectangle, 3
  // differing pixels give 0.03.
  QRgb background = img.pixel(r.topLeft());
  int ink = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      ink += img.pixel(x, y) != background;
  return static_cast<double>(ink) / (r.width() * r.height());
}

std::filesystem::path OutputDir() {
  std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "base";
  // Does nothing when the folder is already there, so this can be called as often as needed.
  std::filesystem::create_directories(dir);
  return dir;
}

// The window of the task dialog being shown.
TTaskForm* ShownTaskForm() {
  // Null when no modal window is open or when it is of another class; the callers assert on this
  // before using it.
  return dynamic_cast<TTaskForm*>(QApplication::activeModalWidget());
}

// Gives the control's place in the form's coordinates, which are also those of the picture made by
// form->grab(). The index must be that of an existing control, as a negative one would turn into a
// huge size_t.
QRect ControlRect(TTaskForm* form, int index) {
  QWidget* w = form->ControlWidget(static_cast<size_t>(index));
  return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

} // namespace

TEST_F(FormsTest, LanguageSwitchRestoresEveryTextOfAnOpenWindow) {
  TSampleForm form;
  form.show();
  EXPECT_EQ(form.Texts(), Russian); // created before any language: as designed
  EXPECT_EQ(form.Translations, 0);

  TLocalization::SetLanguage("en");
  EXPECT_EQ(form.Texts(), English);
  EXPECT_EQ(form.Runtime->text(), "Details...");
  // One switch of language calls GTTranslate exactly once.
  EXPECT_EQ(form.Translations, 1);

  TLocalization::SetLanguage("ru");
  EXPECT_EQ(form.Texts(), Russian);
  EXPECT_EQ(form.Runtime->text(), "Подробнее...");
  // Going to English again proves that the form still knows its originals after being translated
  // back.
  TLocalization::SetLanguage("en");
  EXPECT_EQ(form.Texts(), English);

  // Created while a language is set: translated at creation.
  TSampleForm later;
  EXPECT_EQ(later.Texts(), English);
  // AfterCreate has already translated this form, with no switch of language after its creation.
  EXPECT_EQ(later.Translations, 1);
}

TEST_F(FormsTest, QtsOwnDialogTextsFollowTheLanguage) {
  if (!std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_ru.qm"))
    GTEST_SKIP() << "Qt's translations are not installed";
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), "Выбор цвета"); // Russian from the start
  TLocalization::SetLanguage("en");
  // The English text is the source text itself, so the Russian catalogue must no longer answer.
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), "Select Color");
  TLocalization::SetLanguage("ru");
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), "Выбор цвета");
}

TEST_F(FormsTest, InputQueryKeepsOkDisabledForBlanks) {
  TInputQuery query("Создание блока", "Введите имя блока", "Блок", nullptr);
  TInputQueryForm form(query);
  EXPECT_EQ(form.windowTitle(), "Создание блока");
  EXPECT_EQ(form.OkButton()->text(), "ОК");
  EXPECT_EQ(form.CancelButton()->text(), "Отмена");
  EXPECT_TRUE(form.OkButton()->isEnabled());
  EXPECT_TRUE(form.OkButton()->isDefault());
  // The initial value is selected, so typing replaces it.
  EXPECT_EQ(form.Edit()->selectedText(), "Блок");
  // Spaces alone count as no name, while the text set next has a word between its spaces and
  // enables OK again.
  form.Edit()->setText("   ");
  EXPECT_FALSE(form.OkButton()->isEnabled());
  form.Edit()->setText("  Полка ");
  EXPECT_TRUE(form.OkButton()->isEnabled());
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The value is trimmed when the form is accepted: "  Полка " arrives as "Полка".
  EXPECT_EQ(query.Value(), "Полка");
  // The buttons sit in the panel at the bottom, Cancel right of OK.
  EXPECT_LT(form.OkButton()->geometry().right(), form.CancelButton()->geometry().left());
  EXPECT_GT(form.OkButton()->parentWidget()->geometry().top(), form.Edit()->geometry().bottom());

  std::vector<std::string> values = {"Полка", "Ящик"};
  TInputQuery withList("Имя", "Введите имя", "", &values);
  TInputQueryForm listForm(withList);
  ASSERT_NE(listForm.Combo(), nullptr);
  EXPECT_EQ(listForm.Combo()->count(), 2);
  // The list has two values, but the initial text is empty, and OK depends on the text.
  EXPECT_FALSE(listForm.OkButton()->isEnabled());
}

TEST_F(FormsTest, RealButtonClicksGoThroughTheCallback) {
  TTaskDialogConfig c;
  c.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
  int clicks = 0;
  // The callback decides whether a click closes the dialog: a non-zero answer to
  // TDN_BUTTON_CLICKED keeps it open, S_OK lets it close.
  c.pfCallback = [&](ITaskDialogHandle&, uint32_t n, intptr_t, const std::string&) -> HRESULT {
    if (n == TDN_CREATED) {
      // TDN_CREATED comes from inside the blocking call, so the clicks are queued and run once the
      // modal loop is turning and the form is the active window.
      QTimer::singleShot(0, [] {
        TTaskForm* form = ShownTaskForm();
        ASSERT_NE(form, nullptr);
        int no = FindButton(*form->Dialog(), "Нет");
        auto* button = dynamic_cast<QPushButton*>(form->ControlWidget(static_cast<size_t>(no)));
        button->click(); // answered non-zero: stays open
        EXPECT_TRUE(form->isVisible());
        button->click();
      });
    }
    // The first click raises the count to 1 and is refused, the second raises it to 2 and is let
    // through. That is why the dialog ends with IDNO and two clicks.
    if (n == TDN_BUTTON_CLICKED) return ++clicks == 1 ? 1 : S_OK;
    return S_OK;
  };
  int32_t button = 0;
  EXPECT_EQ(TaskDialogIndirectDispatch(c, &button, nullptr, nullptr), S_OK);
  EXPECT_EQ(button, IDNO);
  EXPECT_EQ(clicks, 2);
}

TEST_F(FormsTest, ProgressBarFollowsItsMessages) {
  TTaskDialogConfig c;
  c.dwFlags = TDF_SHOW_MARQUEE_PROGRESS_BAR;
  struct TSeen {
    int min, max, value;
    QColor chunk;
  };
  std::vector<TSeen> seen;
  c.pfCallback = [&](ITaskDialogHandle& h, uint32_t n, intptr_t, const std::string&) -> HRESULT {
    if (n != TDN_CREATED) return S_OK;
    // The handle's address is copied into the lambda, because the parameter h is gone by the time
    // the queued step runs.
    QTimer::singleShot(0, [&, handle = &h] {
      TTaskForm* form = ShownTaskForm();
      ASSERT_NE(form, nullptr);
      auto* bar = dynamic_cast<QProgressBar*>(
          form->ControlWidget(static_cast<size_t>(form->Dialog()->FindControl(TTaskControlKind::ProgressBar))));
      ASSERT_NE(bar, nullptr);
      // Takes a snapshot of the bar. There are four, one after each group of messages, and the
      // checks below refer to them by index.
      auto look = [&] {
        seen.push_back({bar->minimum(), bar->maximum(), bar->value(), bar->palette().highlight().color()});
      };
      look();                                  // a running marquee
      handle->SetProgressBarMarquee(false, 0); // stopped: still marquee style, an empty bar
      look();
      // The marquee style is switched off first, so that the range and position that follow
      // describe an ordinary bar.
      handle->SetMarqueeProgressBar(false);
      handle->SetProgressBarRange(0, 10);
      handle->SetProgressBarPos(4);
      look();
      handle->SetProgressBarState(PBST_ERROR);
      look();
      // Closes the dialog; without it the call below would not return.
      handle->ClickButton(IDOK);
    });
    return S_OK;
  };
  EXPECT_EQ(TaskDialogIndirectDispatch(c, nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(seen.size(), 4u);
  // In Qt a range of 0 to 0 shows a busy bar. Stopping the marquee gives the range 0 to 1 with the
  // value 0, which is drawn as an empty bar.
  EXPECT_EQ(std::make_pair(seen[0].min, seen[0].max), std::make_pair(0, 0));
  EXPECT_EQ(std::make_tuple(seen[1].min, seen[1].max, seen[1].value), std::make_tuple(0, 1, 0));
  EXPECT_EQ(std::make_tuple(seen[2].min, seen[2].max, seen[2].value), std::make_tuple(0, 10, 4));
  // An ordinary bar keeps the colour of the marquee; only the error state changes it.
  EXPECT_EQ(seen[2].chunk, seen[0].chunk);
  EXPECT_NE(seen[3].chunk, seen[2].chunk); // the error colour
}

TEST_F(FormsTest, ScreenshotOfATaskDialog) {
  // Fills nearly every part a task dialog can have, so that the layout is tried with all of them
  // at once.
  TTaskDialogConfig c;
  c.pszWindowTitle = "Проверка";
  c.MainIcon = TD_WARNING_ICON;
  c.pszMainInstruction = "Сохранить изменения в библиотеке?";
  c.pszContent = "Библиотека ящиков была изменена. Если не сохранить её, изменения пропадут после закрытия "
                 "программы.";
  c.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON;
  c.pRadioButtons = {{200, "Сохранить в текущий файл"}, {201, "Сохранить в новый файл"}};
  c.pszVerificationText = "Больше не спрашивать";
  c.pszExpandedInformation = "Файл: /tmp/boxes.bbb";
  c.pszCollapsedControlText = "Подробнее...";
  c.pszFooter = "Изменения можно отменить.";
  c.FooterIcon = TD_INFORMATION_ICON;
  QImage shot;
  QRect content, title;
  QSize expected;
  c.pfCallback = [&](ITaskDialogHandle& h, uint32_t n, intptr_t, const std::string&) -> HRESULT {
    if (n == TDN_CREATED) {
      QTimer::singleShot(0, [&, handle = &h] {
        TTaskForm* form = ShownTaskForm();
        ASSERT_NE(form, nullptr);
        const TTaskDialogEmu& d = *form->Dialog();
        // Size and rectangles are read while the dialog is open, since the form is gone when the
        // checks run. Only the copies in the outer variables remain.
        expected = QSize(d.ClientWidth(), d.ClientHeight());
        content = ControlRect(form, d.FindControl(TTaskControlKind::Content));
        title = ControlRect(form, d.FindControl(TTaskControlKind::MainInstruction));
        shot = form->grab().toImage();
        shot.save(QString::fromStdString((OutputDir() / "task_dialog.png").string()));
        // Cancel ends the dialog after the picture is saved, and it is the answer expected below.
        handle->ClickButton(IDCANCEL);
      });
    }
    return S_OK;
  };
  int32_t button = 0;
  EXPECT_EQ(TaskDialogIndirectDispatch(c, &button, nullptr, nullptr), S_OK);
  EXPECT_EQ(button, IDCANCEL);
  ASSERT_FALSE(shot.isNull());
  // The window must be exactly as large as the layout computed it.
  EXPECT_EQ(shot.size(), expected);
  // More than 2 percent of the area must differ from the background, which an undrawn text would
  // not reach.
  EXPECT_GT(InkShare(shot, content), 0.02);
  EXPECT_GT(InkShare(shot, title), 0.02);
  EXPECT_TRUE(std::filesystem::exists(OutputDir() / "task_dialog.png"));
}

TEST_F(FormsTest, ScreenshotOfAMessageBox) {
  QImage shot;
  QRect content;
  QSize expected;
  QTimer::singleShot(0, [&] {
    TTaskForm* form = ShownTaskForm();
    ASSERT_NE(form, nullptr);
    const TTaskDialogEmu& d = *form->Dialog();
    expected = QSize(d.ClientWidth(), d.ClientHeight());
    content = ControlRect(form, d.FindControl(TTaskControlKind::Content));
    shot = form->grab().toImage();
    shot.save(QString::fromStdString((OutputDir() / "message_box.png").string()));
    auto* box = dynamic_cast<QAbstractButton*>(
        form->ControlWidget(static_cast<size_t>(d.FindControl(TTaskControlKind::CheckBox))));
    // The box is ticked before the answer is given, so that the answer No is remembered with it.
    box->click();
    dynamic_cast<QPushButton*>(form->ControlWidget(static_cast<size_t>(FindButton(d, "Нет"))))->click();
  });
  // This call blocks until the queued step has answered it. The same question is asked again at
  // the end of the test with no step queued, so a window shown then would stay open.
  EXPECT_EQ(
      TDialogs::MessageDlgCheck("Удалить выбранные панели вместе с крепежом?", mtConfirmation, {mbYes, mbNo, mbCancel}),
      mrNo);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), expected);
  EXPECT_GT(InkShare(shot, content), 0.02);
  // Remembered: the second question is not shown.
  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Удалить выбранные панели вместе с крепежом?", mtConfirmation));
}

TEST_F(FormsTest, EscapeInAMessageBoxAnswersCancel) {
  // Sets English for this test only, which is why the captions and the title are expected in
  // English.
  TLanguageScope english("en");
  std::vector<QString> captions;
  QTimer::singleShot(0, [&] {
    TTaskForm* form = ShownTaskForm();
    ASSERT_NE(form, nullptr);
    for (const TTaskControl& c : form->Dialog()->Controls())
      if (c.Kind == TTaskControlKind::PushButton) captions.push_back(QString::fromStdString(c.Text));
    EXPECT_EQ(form->windowTitle(), "Confirmation");
    // The key event is sent straight to the form, so the test does not depend on keyboard focus.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &esc);
  });
  // Escape answers mrCancel although the dialog has only Yes and No.
  EXPECT_EQ(TDialogs::MessageDlg("Продолжить?", mtConfirmation, {mbYes, mbNo}), mrCancel);
  EXPECT_EQ(captions, (std::vector<QString>{"No", "Yes"})); // created right to left
}

// A carriage return in a message breaks its line, alone or before a line
// feed, and the label is measured for the lines shown.
TEST_F(FormsTest, CarriageReturnsInAMessageBreakTheLine) {
  // A lone carriage return and one followed by a line feed must both end up as a single line
  // break.
  for (const char* text : {"Первая строка\rВторая строка", "Первая строка\r\nВторая строка"}) {
    QString shown;
    int height = 0, oneLine = 0;
    QTimer::singleShot(0, [&] {
      TTaskForm* form = ShownTaskForm();
      ASSERT_NE(form, nullptr);
      auto* label = dynamic_cast<QLabel*>(
          form->ControlWidget(static_cast<size_t>(form->Dialog()->FindControl(TTaskControlKind::Content))));
      ASSERT_NE(label, nullptr);
      shown = label->text();
      height = label->height();
      // The height of one line in the label's own font, so the later comparison does not depend on
      // which font is installed.
      oneLine = label->fontMetrics().height();
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(form, &esc);
    });
    TDialogs::MessageDlg(text, mtInformation, {mbOK});
    EXPECT_EQ(shown, QString::fromUtf8("Первая строка\nВторая строка")) << text;
    // Two lines of text need at least twice that height; a label measured for one line would cut
    // off the second.
    EXPECT_GE(height, 2 * oneLine) << text;
  }
  // The rich text form turns a carriage return into <br>, both outside a link and within its
  // caption.
  EXPECT_EQ(TaskDialogLinkHtml("a\rb <a href=\"x\">c\rd</a>"), "a<br>b <a href=\"x\">c<br>d</a>");
}

TEST_F(FormsTest, FormPositionOfAWidget) {
  QWidget w;
  w.setGeometry(100, 120, 300, 200);
  TNativeXml doc("Form");
  SaveFormPosition(&w, doc.Root());
  EXPECT_EQ(doc.Root().ReadInteger("Width"), 300);
  EXPECT_EQ(doc.Root().ReadInteger("WindowState"), 0);
  // Only the width in the node is changed. The loaded 320 shows that the node is really read, and
  // the other three numbers come back as saved.
  doc.Root().WriteInteger("Width", 320);
  LoadFormPosition(&w, doc.Root());
  EXPECT_EQ(w.geometry(), QRect(100, 120, 320, 200));
}

// Text around a link is escaped, as is the address inside it: "<" becomes "&lt;" and "&" becomes
// "&amp;". The line feed at the end becomes <br>. No window is made, so the test needs no fixture.
TEST(TaskDialogLinks, RichTextKeepsOnlyTheLinks) {
  EXPECT_EQ(TaskDialogLinkHtml(R"(a < b <a href="x&y">ссылка</a>)"
                               "\n"),
            R"(a &lt; b <a href="x&amp;y">ссылка</a><br>)");
}
