// The wizard as the user meets it: real clicks on its buttons and check
// boxes, offscreen. The installation, the settings and the program folder
// are in a folder of the running test's own; the messages go to a scripted
// presenter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "../../base/BaseTestSupport.h"
#include "../../base/forms/QtFormsTestSupport.h"
#include "../TramselTestSupport.h"
#include "tramsel/forms/FormConverter.h"

namespace orv::tramsel {
namespace {

namespace fs = std::filesystem;
using orv::test::TScriptedPresenter;

// Drives the converter wizard by mouse and key events and checks the pages, messages and results
// that follow. The fixture writes a small installation to disk, and NewWizard opens a shown wizard
// on it whose base import is replaced by a recording callback. Presenter supplies the answers to
// questions and folder choices, so a test must set Press or DirectoryAnswer before the click that
// raises them. Messages pile up in Presenter.Shown over a whole test, even across several wizards.
void TickBox(QCheckBox* b) {
  // A click without a position goes to the widget's centre, which in a wide check box can lie
  // beyond the part that reacts; six pixels from the left hits the box.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

class FormConverterTest : public ::testing::Test {
protected:
  std::string Dir = orv::test::FreshTestDir("tramsel_forms");
  std::string Install = Dir + "/ОРВЕЛ 70/";
  std::string OldBase = Dir + "/Base70/";
  std::string Settings = Dir + "/Settings/";
  std::string Program = Dir + "/bin/";
  std::vector<TImportBaseArgs> Imports;
  TScriptedPresenter Presenter;

  void SetUp() override {
    // Qt needs the application object before the first widget is created.
    orv::test::TQtFormsEnvironment::App();
    for (const std::string& d : {Install, OldBase, Settings, Program})
      fs::create_directories(d);
    orv::test::WriteText(Install + "Orvel70.exe", "MZ");
    test::WriteAnsiLines(Install + "Orvel70.ini", {"[Пути]", "Базы материалов=" + OldBase});
    // An empty file is enough here: the folder choice looks for its name, and the base import is a
    // callback.
    orv::test::WriteText(OldBase + "OrvCenaM60.dat", "");
  }

  // An empty list stands for the usual installation, so a test that wants nothing found must pass
  // a folder that does not exist.
  std::unique_ptr<TFormConverter> NewWizard(std::vector<std::string> places = {}) {
    TFormConverterParams p;
    p.ProgramFolder = Program;
    p.SettingsFolder = Settings;
    p.InstallPlaces = places.empty() ? std::vector<std::string>{Install} : places;
    p.NoVolumes = true;
    // Always reports success, so failures seen in these tests come from other steps. It captures
    // the fixture, which outlives the wizards because they are locals of the tests.
    p.ImportBase = [this](const TImportBaseArgs& a) {
      Imports.push_back(a);
      return true;
    };
    auto w = std::make_unique<TFormConverter>(std::move(p));
    // Click insists on visible buttons, so the wizard has to be shown first.
    w->show();
    return w;
  }
  static void Click(QAbstractButton* b) {
    // A failed ASSERT leaves only this helper, not the calling test; that is why tests check the
    // current page again before relying on it.
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static void Next(TFormConverter& w) { Click(w.button(QWizard::NextButton)); }
  // A check box is clicked on its box, at its left.
  static void Tick(QCheckBox* b) { TickBox(b); }
  // The texts of every message shown so far.
  std::vector<std::string> Shown() const {
    // Counts and lists taken from here are totals since the start of the test, not since the last
    // click.
    std::vector<std::string> out;
    for (const TTaskDialogConfig& c : Presenter.Shown)
      out.push_back(c.pszContent);
    return out;
  }
  static std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
      out.push_back(list->item(i)->text().toStdString());
    return out;
  }
};

TEST_F(FormConverterTest, PagesAndButtonsInTheirOrderWithoutTheModelsPage) {
  auto w = NewWizard();
  EXPECT_EQ(w->windowTitle().toStdString(), "Мастер перехода на Орвел 8");
  EXPECT_EQ(w->currentId(), TFormConverter::pgWelcome);
  EXPECT_EQ(w->currentPage()->title().toStdString(), "Приветствие");
  EXPECT_EQ(w->buttonText(QWizard::BackButton).toStdString(), "< &Назад");
  EXPECT_EQ(w->button(QWizard::NextButton)->text().toStdString(), "&Далее >");
  EXPECT_EQ(w->buttonText(QWizard::FinishButton).toStdString(), "&Закончить");
  EXPECT_EQ(w->button(QWizard::CancelButton)->text().toStdString(), "Отмена");
  // The start found the installation and its old materials folder.
  EXPECT_EQ(w->edInstallPath7->text().toStdString(), Install);
  EXPECT_EQ(w->edMaterialBase7->text().toStdString(), OldBase);
  EXPECT_DOUBLE_EQ(w->seHourPrice->value(), 10);
  EXPECT_DOUBLE_EQ(w->seHourPrice->maximum(), 100000);
  EXPECT_TRUE(fs::path(w->edMaterialBase8->text().toStdString()).filename() == "MtDB.fdb");
  EXPECT_TRUE(w->edMaterialBase8->isReadOnly());
  for (QCheckBox* b : {w->CheckBoxConvBase, w->CheckBoxConvFast, w->CheckBoxConvFurn, w->CheckBoxAppendFast})
    EXPECT_TRUE(b->isChecked()) << b->text().toStdString();

  const std::pair<TFormConverter::TPage, const char*> pages[] = {
      {TFormConverter::pgChooseOvPath, "Импорт настроек"},
      {TFormConverter::pgImprotMtBase, "База материалов"},
      {TFormConverter::pgImportFasteners, "Импорт крепежа"},
      // The models page waits for its converter and is passed over.
      {TFormConverter::pgProgress, "Конвертация"},
  };
  for (const auto& [id, title] : pages) {
    Next(*w);
    EXPECT_EQ(w->currentId(), id) << title;
    EXPECT_EQ(w->currentPage()->title().toStdString(), title);
  }
  // The same Next button starts the conversion from this page, which its changed text announces;
  // going back restores the usual text.
  EXPECT_EQ(w->button(QWizard::NextButton)->text().toStdString(), "Начать >");
  EXPECT_EQ(Items(w->lbProgress), (std::vector<std::string>{"Собраны все необходимые данные для миграции настроек.",
                                                            "Нажмите кнопку \"Начать\" для запуска конвертации"}));
  Click(w->button(QWizard::BackButton));
  EXPECT_EQ(w->currentId(), TFormConverter::pgImportFasteners);
  EXPECT_EQ(w->button(QWizard::NextButton)->text().toStdString(), "&Далее >");
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(FormConverterTest, AMissingOldBaseFolderKeepsTheBasePage) {
  auto w = NewWizard();
  Next(*w);
  Next(*w);
  ASSERT_EQ(w->currentId(), TFormConverter::pgImprotMtBase);
  w->edMaterialBase7->setText(QString::fromStdString(Dir + "/nowhere"));
  Next(*w);
  EXPECT_EQ(w->currentId(), TFormConverter::pgImprotMtBase);
  // The refused step leaves the wizard where it was and shows exactly one message.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Неправильно указан путь к базе материалов Орвел 7.0"});
  // Without the base conversion the folder does not matter.
  Tick(w->CheckBoxConvBase);
  EXPECT_FALSE(w->CheckBoxConvBase->isChecked());
  Next(*w);
  EXPECT_EQ(w->currentId(), TFormConverter::pgImportFasteners);
  // Still the one message from before: with the conversion off, the bad folder is not reported
  // again.
  EXPECT_EQ(Presenter.Shown.size(), 1u);
}

TEST_F(FormConverterTest, TheFolderChoicesAcceptOnlyTheirFolders) {
  // The default places would find the installation at once and fill both fields.
  auto w = NewWizard({Dir + "/none"});
  // Nothing found: both fields empty.
  EXPECT_EQ(w->edInstallPath7->text().toStdString(), "");
  EXPECT_EQ(w->edMaterialBase7->text().toStdString(), "");
  Next(*w);
  // A folder without "Orvel70.ini" is refused.
  Presenter.DirectoryAnswer = OldBase;
  // This folder exists and holds the materials file, so the missing INI file is the reason for the
  // refusal.
  Click(w->BtnChooseInstallPath);
  EXPECT_EQ(w->edInstallPath7->text().toStdString(), "");
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_NE(Shown()[0].find("Orvel70.ini"), std::string::npos) << Shown()[0];
  Presenter.DirectoryAnswer = Install;
  Click(w->BtnChooseInstallPath);
  EXPECT_EQ(w->edInstallPath7->text().toStdString(), Install);
  // Choosing the installation also fills the materials folder, taken from the "Базы материалов"
  // line of its INI file.
  EXPECT_EQ(w->edMaterialBase7->text().toStdString(), OldBase);
  Next(*w);
  // The old base folder must hold "OrvCenaM60.dat".
  Presenter.DirectoryAnswer = Install;
  Click(w->BtnChooseMtBase);
  // The refused choice leaves the earlier, valid folder in the field.
  EXPECT_EQ(w->edMaterialBase7->text().toStdString(), OldBase);
  EXPECT_EQ(Presenter.Shown.size(), 2u);
  Next(*w);
  Presenter.DirectoryAnswer = Dir + "/Крепеж";
  Click(w->BtnChooseFastPath);
  // The fastener folder was never created, yet it is accepted without a message, unlike the two
  // choices before it.
  EXPECT_EQ(w->edFastPath->text().toStdString(), Dir + "/Крепеж");
  EXPECT_EQ(Presenter.Shown.size(), 2u);
}

TEST_F(FormConverterTest, ARunWithAFailingFastenerImportEndsOnItsFailure) {
  std::string cut;
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  cut = orv::test::ReadText(OldBase + "Krepej70.dat");
  // The head and the count of twelve groups stay intact, but the data ends before the twelfth
  // group is complete, so the import starts and then fails.
  cut.resize(cut.size() - 20);
  orv::test::WriteText(OldBase + "Krepej70.dat", cut);
  auto w = NewWizard();
  Next(*w);
  Next(*w);
  // Base conversion is off, which is why Imports must be empty after the run.
  Tick(w->CheckBoxConvBase);
  Next(*w);
  w->edFastPath->setText(QString::fromStdString(Dir + "/Fast"));
  Tick(w->CheckBoxConvFurn);
  Next(*w);
  ASSERT_EQ(w->currentId(), TFormConverter::pgProgress);
  // This click runs the conversion; when it returns, the finish page is already current.
  Next(*w);
  EXPECT_EQ(w->currentId(), TFormConverter::pgFinish);
  EXPECT_TRUE(Imports.empty());
  const std::vector<std::string> log = Items(w->lbProgress);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Начало конвертации");
  // The log closes with this line even after a failure, so the outcome has to be read from the
  // title and the failure list.
  EXPECT_EQ(log.back(), "Конвертация завершена");
  for (const std::string& l : log)
    EXPECT_NE(l, "Импорт моделей LDW...");
  EXPECT_NE(w->currentPage()->subTitle().toStdString(), "Конвертация настроек и файлов успешно завершена");
  EXPECT_EQ(w->currentPage()->title().toStdString(), "Конвертация завершена с ошибками");
  ASSERT_TRUE(w->lbFailures->isVisible());
  const std::vector<std::string> failures = Items(w->lbFailures);
  ASSERT_EQ(failures.size(), 1u);
  // Only the beginning is fixed; the reason that follows comes from the import and is left open.
  EXPECT_EQ(failures[0].rfind("Ошибка импорта базы крепежа: ", 0), 0u) << failures[0];
  // Only the finish button.
  EXPECT_FALSE(w->button(QWizard::BackButton)->isVisible());
  EXPECT_FALSE(w->button(QWizard::CancelButton)->isVisible());
  EXPECT_TRUE(w->button(QWizard::FinishButton)->isVisible());
}

TEST_F(FormConverterTest, ASuccessfulRunSaysSoAndTheBaseIsAskedFor) {
  test::WriteKrepejFile(OldBase + "Krepej70.dat");
  auto w = NewWizard();
  const std::string base = Dir + "/MtDB.fdb";
  // The target file has to exist, otherwise there would be nothing to replace and no reason for
  // the question checked below.
  orv::test::WriteText(base, "base");
  // The field is read-only for the user, but setText still changes it from code.
  w->edMaterialBase8->setText(QString::fromStdString(base));
  w->seHourPrice->setValue(25);
  // Three steps lead from the welcome page over the installation and base pages to the fastener
  // page.
  for (int i = 0; i < 3; ++i)
    Next(*w);
  w->edFastPath->setText(QString::fromStdString(Dir + "/Fast"));
  Tick(w->CheckBoxConvFurn);
  Next(*w);
  // The question comes up while the next click is still being handled, so the answer must be set
  // beforehand.
  Presenter.Press = "Да";
  Next(*w);
  EXPECT_EQ(w->currentId(), TFormConverter::pgFinish);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Заменить базу материала " + base});
  ASSERT_EQ(Imports.size(), 1u);
  // 25 differs from the default of 10, which proves that the value in the field reaches the
  // import.
  EXPECT_DOUBLE_EQ(Imports[0].HourPrice, 25);
  EXPECT_EQ(Imports[0].OldBaseFolder, OldBase);
  EXPECT_TRUE(w->FastConverted());
  EXPECT_EQ(w->currentPage()->title().toStdString(), "Поздравляем!");
  EXPECT_EQ(w->currentPage()->subTitle().toStdString(), "Конвертация настроек и файлов успешно завершена");
  EXPECT_FALSE(w->lbFailures->isVisible());
}

// Through the pages with nothing but the settings to convert, up to the
// finish page.
void RunToTheEnd(TFormConverter& w) {
  // Two clicks reach the base page. Each check box is cleared on its own page, since a click needs
  // it visible, and the last two clicks go to the progress page and start the run.
  for (int i = 0; i < 2; ++i)
    QTest::mouseClick(w.button(QWizard::NextButton), Qt::LeftButton);
  TickBox(w.CheckBoxConvBase);
  QTest::mouseClick(w.button(QWizard::NextButton), Qt::LeftButton);
  TickBox(w.CheckBoxConvFast);
  TickBox(w.CheckBoxConvFurn);
  QTest::mouseClick(w.button(QWizard::NextButton), Qt::LeftButton);
  QTest::mouseClick(w.button(QWizard::NextButton), Qt::LeftButton);
}

TEST_F(FormConverterTest, FinishStartsOrvel8OrSaysWhyItCouldNot) {
  // Missing: the failure is told, and the wizard still ends.
  {
    auto w = NewWizard();
    RunToTheEnd(*w);
    ASSERT_EQ(w->currentId(), TFormConverter::pgFinish);
    EXPECT_TRUE(w->Converter().Succeeded());
    ASSERT_TRUE(w->cbRunOrvel->isChecked());
    Click(w->button(QWizard::FinishButton));
    // The program folder has no "Orvel8" yet, so the start fails; the wizard still closes as
    // accepted.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Ошибка запуска файла " + Program + "Orvel8: Файл не найден"});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
  }
  // Present: started from the wizard's folder, nothing shown.
  const std::string marker = Dir + "/started";
  // The script stands in for the program and leaves a marker file; the test looks at the file's
  // existence, not at its content.
  orv::test::WriteText(Program + "Orvel8", "#!/bin/sh\necho \"$#\" > '" + marker + "'\n");
  // Without the execute permission the system would refuse to start the script.
  fs::permissions(Program + "Orvel8", fs::perms::owner_all);
  {
    auto w = NewWizard();
    RunToTheEnd(*w);
    Click(w->button(QWizard::FinishButton));
    // The program runs as a process of its own, so the marker may appear late: the loop waits up
    // to 100 times 50 ms, about five seconds, and ends as soon as it is there.
    for (int i = 0; i < 100 && !fs::exists(marker); ++i)
      QTest::qWait(50);
    EXPECT_TRUE(fs::exists(marker));
    // The one message is from the first wizard, so this successful start added none.
    EXPECT_EQ(Presenter.Shown.size(), 1u);
  }
  // Not ticked: not started.
  fs::remove(marker);
  {
    auto w = NewWizard();
    RunToTheEnd(*w);
    Tick(w->cbRunOrvel);
    Click(w->button(QWizard::FinishButton));
    // An absence cannot be waited for, so the test allows a fixed time in which a wrongly started
    // script could leave its marker.
    QTest::qWait(300);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(w->isVisible());
  }
}

TEST_F(FormConverterTest, CancelAsksBeforeTheWizardCloses) {
  auto w = NewWizard();
  Next(*w);
  Presenter.Press = "Нет";
  Click(w->button(QWizard::CancelButton));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Завершить работу мастера"});
  // Escape is the same question.
  QTest::keyClick(w.get(), Qt::Key_Escape);
  // QDialog turns Escape into a rejection, so the question has to guard that path as well as the
  // button.
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Presenter.Shown.size(), 2u);
  Presenter.Press = "Да";
  Click(w->button(QWizard::CancelButton));
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(FormConverterTest, TheModelListAddsAndDeletesItsOnlyEntry) {
  auto w = NewWizard();
  EXPECT_FALSE(w->BtnDelLDWPath->isEnabled());
  Presenter.DirectoryAnswer = Dir + "/models";
  // Uses click() and not the Click helper: the models page is passed over, so its buttons are
  // never visible and the helper's check would fail.
  w->BtnAddLDWPath->click();
  ASSERT_EQ(w->ListBoxLDWDirs->count(), 1);
  w->ListBoxLDWDirs->setCurrentRow(0);
  // Deleting needs a selected row; click() on a disabled button would do nothing, so this check
  // also guards the step below.
  EXPECT_TRUE(w->BtnDelLDWPath->isEnabled());
  w->BtnDelLDWPath->click();
  EXPECT_EQ(w->ListBoxLDWDirs->count(), 0);
  EXPECT_FALSE(w->BtnDelLDWPath->isEnabled());
}

} // namespace
} // namespace orv::tramsel
