// The CSV export window as a user meets it: the file, the delimiter, the
// check boxes, the window's own filter, the column arrangement and the
// settings files; every file written is read back by Python's csv module
// and every settings file parsed by xmllint.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <filesystem>
#include <fstream>

#include "../../base/BaseTestSupport.h"
#include "../TavloFileChecks.h"
#include "TavloDialogsSupport.h"
#include "platform/CodePages.h"
#include "tavlo/forms/FormExportToCSV.h"
#include "tavlo/forms/FormFieldPositionEditor.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;
using namespace orv::tavlo::test;
using V = std::vector<std::string>;
using Rows = std::vector<V>;

// The main window over a data file with the columns Длина, Материал and
// Кромка, and the files the export window is answered with.
struct TExportFixture {
  // Declared before W, so it is destroyed after it: the window never outlives the folders it was
  // opened on.
  TWindowFolders Folders;
  std::unique_ptr<TfrmMainTavlo> W;
  std::string Dir;
  std::string Answer; // what the file dialogs answer
  // Each request the export window makes for a file name, in order. Saving data, saving settings
  // and loading settings all go through the same hook, so tests look at the last entry or at the
  // count.
  std::vector<TTavloFileAsk> Asked;

  // Every field ends with a tab, the last one of a line too, and lines end with CR LF. The default
  // gives two records, 600/ДСП/Кромка and 400/МДФ/ПВХ; note that Кромка is both a column heading
  // and a value of the first record.
  explicit TExportFixture(const std::string& data = "Длина\tМатериал\tКромка\t\r\n600\tДСП\tКромка\t\r\n400\tМДФ\t"
                                                    "ПВХ\t\r\n") {
    Dir = Folders.Dir.path().toStdString() + "/";
    // The stream that writes this file is a temporary, so it is flushed and closed at the end of
    // its statement, before the window is told to read the file.
    const std::string file = Dir + "data.tvl";
    // With a byte-order mark: UTF-8, so that a character Windows-1251 lacks gets in.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" << data;
    W = Folders.Open();
    W->HandOverText("/DATAFILE=" + file + "\r");
  }
  // Builds the export window over the main window and puts a hook in place of the file dialog. The
  // hook reads Answer at the moment of the click, so a test sets Answer first and may change it
  // between clicks. It also captures the fixture, which therefore has to outlive the returned
  // window.
  std::unique_ptr<TfrmExportToCSV> Open() {
    auto d = std::make_unique<TfrmExportToCSV>(W->Main(), W.get());
    d->AskFile = [this](const TTavloFileAsk& ask) {
      Asked.push_back(ask);
      return Answer;
    };
    d->show();
    QApplication::processEvents();
    return d;
  }
};

// Leaves exactly the named columns visible, through "Настроить таблицу".
void ShowOnly(TfrmExportToCSV& d, const V& keep) {
  bool ran = false;
  // The handler is set up before the click, because the click on ButtonArrange returns only once
  // the editor is closed. The flag shows that the handler ran; without it, an editor that never
  // opened would go unnoticed.
  WhenModal<TfrmFieldPositionEditor>(
      [keep](TfrmFieldPositionEditor& e) {
        // Goes from the bottom up because hiding an entry takes it out of the list and shifts
        // those below it. With five columns and the first two kept, rows 4, 3 and 2 are hidden and
        // rows 1 and 0 are passed over.
        for (int i = e.ListVisible->count() - 1; i >= 0; --i) {
          if (std::find(keep.begin(), keep.end(), e.ListVisible->item(i)->text().toStdString()) != keep.end()) continue;
          ClickRow(e.ListVisible, i);
          Click(e.ButtonToHidden);
        }
        Click(e.ButtonOK);
      },
      &ran);
  Click(d.ButtonArrange);
  EXPECT_TRUE(ran);
}

std::string Bytes(const std::string& file) {
  return FileText(file);
}

TEST(TavloExportToCSV, TheVisibleColumnsOfTheShownRowsInTheirOrder) {
  TExportFixture f;
  auto d = f.Open();
  EXPECT_EQ(d->windowTitle().toStdString(), "Экспорт данных в CSV");
  EXPECT_EQ(d->EditDelimiter->text().toStdString(), ";");
  EXPECT_FALSE(d->CheckHeaders->isChecked());
  // Кромка is not the only one hidden here: the main window adds two columns of its own, Дата
  // печати and Копий, which would otherwise be exported as well.
  ShowOnly(*d, {"Длина", "Материал"});
  EXPECT_EQ(d->VisibleCaptions(), (V{"Длина", "Материал"}));
  EXPECT_TRUE(f.W->Main().Grid().FindColumnByCaption("Кромка")->Visible) << "the main grid stays as it was";

  f.Answer = f.Dir + "out.csv";
  Click(d->ButtonFile);
  ASSERT_EQ(f.Asked.size(), 1u);
  EXPECT_TRUE(f.Asked[0].Save);
  EXPECT_EQ(f.Asked[0].Filter, "CSV file|*.csv");
  EXPECT_EQ(f.Asked[0].DefaultExt, "csv");
  EXPECT_EQ(d->EditFile->text().toStdString(), f.Answer);
  Retype(d->EditDelimiter, ",");

  // It has to exist before the click that brings up the messages. The changed columns and
  // delimiter make the export ask about saving the settings, and "Нет" declines that, so the
  // messages are the question and then the report.
  orv::test::TScriptedPresenter answer;
  answer.Press = "Нет";
  Click(d->ButtonExport);
  ASSERT_EQ(answer.Shown.size(), 2u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Сохранить настройки экспорта в файл?");
  EXPECT_EQ(answer.Shown[1].pszContent, "Данные успешно экспортированы в файл " + f.Answer);
  EXPECT_EQ(answer.Shown[1].MainIcon, TD_INFORMATION_ICON);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The file is in the ANSI code page, not UTF-8, so the expected text is converted before
  // comparing. There is no heading line since CheckHeaders is off, and the last row ends with CR
  // LF too.
  EXPECT_EQ(Bytes(f.Answer), Utf8ToAnsi("600,ДСП\r\n400,МДФ\r\n"));
  EXPECT_EQ(CsvReadBack(f.Answer, ","), (Rows{{"600", "ДСП"}, {"400", "МДФ"}}));
}

TEST(TavloExportToCSV, HeadersTransliterationTheOwnFilterAndAColumnOfNoParameter) {
  TExportFixture f;
  // A column that no parameter names.
  f.W->Main().Grid().AddColumn("Примечание", TColumnKind::ckData, TagData, 60);
  f.W->RefreshGrid();
  auto d = f.Open();
  ShowOnly(*d, {"Длина", "Материал", "Кромка", "Примечание"});
  // A check box reacts only over its indicator and label, so the click goes near the left edge;
  // the middle of a wide box could miss both.
  for (QCheckBox* box : {d->CheckHeaders, d->CheckTranslate})
    Click(box, QPoint(8, box->height() / 2));
  EXPECT_TRUE(d->CheckHeaders->isChecked());
  EXPECT_TRUE(d->CheckTranslate->isChecked());
  // The window's own filter: only the rows whose Кромка holds "кром".
  d->ComboFilterColumn->setCurrentIndex(d->ComboFilterColumn->findText("Кромка"));
  Click(d->EditFilter);
  // The filter ignores case and matches part of the text: "кром" finds Кромка in the 600 row,
  // while ПВХ in the 400 row does not match and drops out.
  Type(d->EditFilter, "кром");
  EXPECT_EQ(d->Proxy->rowCount(), 1);
  EXPECT_EQ(f.W->Main().VisibleRecordCount(), 2) << "the main grid keeps its rows";

  f.Answer = f.Dir + "head.csv";
  Click(d->ButtonFile);
  Retype(d->EditDelimiter, ",");
  orv::test::TScriptedPresenter answer;
  answer.Press = "Нет";
  Click(d->ButtonExport);
  // Transliteration covers headings and cells alike, and digits pass unchanged. Примечание has no
  // value in this record, yet its field is still written, hence the comma at the end: four
  // headings, four fields.
  EXPECT_EQ(Bytes(f.Answer), "Dlina,Material,Kromka,Primechanie\r\n600,DSP,Kromka,\r\n");
  EXPECT_EQ(CsvReadBack(f.Answer, ","),
            (Rows{{"Dlina", "Material", "Kromka", "Primechanie"}, {"600", "DSP", "Kromka", ""}}));
}

TEST(TavloExportToCSV, QuotedFieldsAndCharactersTheCodePageLacks) {
  // The first record holds both the default delimiter and quotes inside a value; the second starts
  // with Ω, which Windows-1251 does not have.
  TExportFixture f("Длина\tМатериал\t\r\n600\ta;b \"c\"\t\r\n400\tΩ-профиль\t\r\n");
  auto d = f.Open();
  ShowOnly(*d, {"Длина", "Материал"});
  f.Answer = f.Dir + "quoted.csv";
  Click(d->ButtonFile);
  orv::test::TScriptedPresenter answer;
  answer.Press = "Нет";
  Click(d->ButtonExport);
  // A value with the delimiter or quotes in it is enclosed in quotes and its own quotes are
  // doubled, so a;b "c" becomes "a;b ""c""". Ω is replaced by a question mark, and the rest of
  // that value is kept.
  EXPECT_EQ(Bytes(f.Answer), Utf8ToAnsi("600;\"a;b \"\"c\"\"\"\r\n400;?-профиль\r\n"));
  EXPECT_EQ(CsvReadBack(f.Answer, ";"), (Rows{{"600", "a;b \"c\""}, {"400", "?-профиль"}}));
  ASSERT_EQ(answer.Shown.size(), 2u);
  const std::string& told = answer.Shown[1].pszContent;
  EXPECT_EQ(told.find("успешно"), std::string::npos) << told;
  EXPECT_NE(told.find("в строках файла 2 "), std::string::npos) << told;
  EXPECT_EQ(answer.Shown[1].MainIcon, TD_WARNING_ICON);
}

TEST(TavloExportToCSV, NoFileOrNoDelimiterKeepsTheWindowOpen) {
  TExportFixture f;
  auto d = f.Open();
  orv::test::TScriptedPresenter answer;
  // The delimiter still has its default here, so the missing file name is the only thing to
  // complain about.
  Click(d->ButtonExport);
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Выберите файл для экспорта");
  EXPECT_EQ(answer.Shown[0].MainIcon, TD_ERROR_ICON);
  EXPECT_TRUE(d->isVisible());

  f.Answer = f.Dir + "never.csv";
  Click(d->ButtonFile);
  Retype(d->EditDelimiter, "");
  Click(d->ButtonExport);
  // Shown keeps growing over the test, so two means that the second click added exactly one
  // message.
  ASSERT_EQ(answer.Shown.size(), 2u);
  EXPECT_EQ(answer.Shown[1].pszContent, "Введите разделитель столбцов");
  EXPECT_TRUE(d->isVisible());
  // The delimiter is checked before the file is created, so a refused export leaves nothing behind
  // on disk.
  EXPECT_FALSE(fs::exists(f.Answer));
}

TEST(TavloExportToCSV, SettingsSavedRestoreTheColumnsInTheirOrder) {
  TExportFixture f;
  const std::string settings = f.Dir + "CSVExportSetting.xml";
  {
    auto d = f.Open();
    ShowOnly(*d, {"Длина", "Материал"});
    // "Материал" before "Длина", by dragging nothing: the arrangement's up button.
    bool ran = false;
    WhenModal<TfrmFieldPositionEditor>(
        [](TfrmFieldPositionEditor& e) {
          // ShowOnly left Длина at row 0 and Материал at row 1, so a single press of the up button
          // swaps them.
          ClickRow(e.ListVisible, ListRowOf(e.ListVisible, "Материал"));
          Click(e.ButtonUp);
          Click(e.ButtonOK);
        },
        &ran);
    Click(d->ButtonArrange);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(d->IsSettingChange());
    Retype(d->EditDelimiter, "|");
    f.Answer = settings;
    orv::test::TScriptedPresenter answer;
    Click(d->ButtonSaveSettings);
    // Stops the test on an empty list, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(f.Asked.empty());
    EXPECT_EQ(f.Asked.back().Filter, "Файл настроек CSV экспорта|*.xml");
    EXPECT_EQ(f.Asked.back().FileName, "CSVExportSetting");
    EXPECT_TRUE(answer.Shown.empty());
    // Saving makes the current state the new baseline, so the change flag drops, and the path is
    // remembered in the main window's design.
    EXPECT_FALSE(d->IsSettingChange());
    EXPECT_EQ(f.W->Main().Design().ExportCSVSetting, settings);
  }
  EXPECT_TRUE(XmlWellFormed(settings));
  auto again = f.Open();
  // No load button was pressed: the new window picks up the remembered settings by itself, and
  // having loaded them does not count as a change.
  EXPECT_EQ(again->VisibleCaptions(), (V{"Материал", "Длина"}));
  EXPECT_EQ(again->EditDelimiter->text().toStdString(), "|");
  EXPECT_FALSE(again->IsSettingChange());

  // Exporting with the settings unchanged asks nothing about them.
  f.Answer = f.Dir + "ordered.csv";
  Click(again->ButtonFile);
  orv::test::TScriptedPresenter answer;
  Click(again->ButtonExport);
  ASSERT_EQ(answer.Shown.size(), 1u);
  // The values follow the arranged order, not the order of the data file: Материал comes first, so
  // the first row reads ДСП|600.
  EXPECT_EQ(CsvReadBack(f.Answer, "|"), (Rows{{"ДСП", "600"}, {"МДФ", "400"}}));
}

TEST(TavloExportToCSV, ASettingsFileOfAnotherKindChangesNothing) {
  TExportFixture f;
  // This file carries a delimiter # and a hidden Длина. If either were applied before the kind of
  // file is checked, the comparisons at the end would show it.
  const std::string other = f.Dir + "other.xml";
  std::ofstream(other) << "<Document><FileFormat>XML Settings</FileFormat><FieldDelimeter>#</FieldDelimeter>"
                          "<FiledSettings><Field><Name>Длина</Name><Visible>False</Visible></Field></FiledSettings>"
                          "</Document>";
  auto d = f.Open();
  const V before = d->VisibleCaptions();
  f.Answer = other;
  orv::test::TScriptedPresenter answer;
  Click(d->ButtonLoadSettings);
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Данный файл не содержит настроек экспорта в CSV");
  EXPECT_EQ(answer.Shown[0].MainIcon, TD_ERROR_ICON);
  EXPECT_EQ(d->VisibleCaptions(), before);
  EXPECT_EQ(d->EditDelimiter->text().toStdString(), ";");
  // The refused path is not remembered either; otherwise the next export window would start from
  // it.
  EXPECT_TRUE(f.W->Main().Design().ExportCSVSetting.empty());
}

TEST(TavloFieldPositionEditor, ButtonsActOnlyWhereTheyCan) {
  // Qt needs an application object before the first widget, and this test has no main window to
  // bring one up.
  orv::test::WidgetApp();
  TfrmFieldPositionEditor e({{"A", true}, {"B", false}, {"C", true}, {"D", true}});
  std::vector<std::pair<int, bool>> shown;
  // Records each change as the column's index in the list given to the constructor, not its row in
  // either list box, together with its new visibility.
  e.OnVisibleChanged = [&shown](int i, bool v) { shown.emplace_back(i, v); };
  e.show();
  QApplication::processEvents();
  EXPECT_EQ(ListTexts(e.ListVisible), (V{"A", "C", "D"}));
  EXPECT_EQ(ListTexts(e.ListHidden), (V{"B"}));
  ClickRow(e.ListVisible, 0);
  EXPECT_FALSE(e.ButtonUp->isEnabled());
  EXPECT_TRUE(e.ButtonDown->isEnabled());
  ClickRow(e.ListVisible, 1);
  EXPECT_TRUE(e.ButtonUp->isEnabled());
  EXPECT_TRUE(e.ButtonDown->isEnabled());
  ClickRow(e.ListVisible, 2);
  EXPECT_TRUE(e.ButtonUp->isEnabled());
  EXPECT_FALSE(e.ButtonDown->isEnabled());

  // The last visible one goes: the selection moves to the new last entry.
  Click(e.ButtonToHidden);
  EXPECT_EQ(ListTexts(e.ListHidden), (V{"B", "D"}));
  EXPECT_EQ(e.ListVisible->currentRow(), 1);
  EXPECT_FALSE(e.ButtonDown->isEnabled());
  ClickRow(e.ListHidden, 0);
  Click(e.ButtonToVisible);
  // A column shown again goes to the end of the visible list rather than back to its old place: B
  // was second at the start and now follows C.
  EXPECT_EQ(ListTexts(e.ListVisible), (V{"A", "C", "B"}));
  EXPECT_EQ(ListTexts(e.ListHidden), (V{"D"}));
  EXPECT_EQ(e.ListHidden->currentRow(), 0) << "the selection stays at its place, or on the last entry";
  Click(e.ButtonToVisible);
  EXPECT_FALSE(e.ButtonToVisible->isEnabled()) << "no hidden column left";
  // By original index: D was hidden (3), then B shown (1), then D shown (3).
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{3, false}, {1, true}, {3, true}}));
  ClickRow(e.ListVisible, 0);
  // The list now holds A, C, B, D with row 0 selected. The selection stays at row 0 after each
  // removal, so four clicks in a row empty it.
  Click(e.ButtonToHidden);
  Click(e.ButtonToHidden);
  Click(e.ButtonToHidden);
  Click(e.ButtonToHidden);
  EXPECT_EQ(e.ListVisible->count(), 0);
  EXPECT_FALSE(e.ButtonToHidden->isEnabled());
  EXPECT_FALSE(e.ButtonUp->isEnabled());
  EXPECT_FALSE(e.ButtonDown->isEnabled());
  // Original indices by position: 0, 2, 1, 3 stands for A, C, B, D. Hiding every column does not
  // lose the arrangement.
  EXPECT_EQ(e.Order(), (std::vector<int>{0, 2, 1, 3}));
}

// Visibility reaches the export window at once, while the order is taken over only on OK. So after
// Cancel, Копий stays hidden but Кромка is back in third place.
TEST(TavloFieldPositionEditor, CancelKeepsTheOrderButNotTheVisibility) {
  TExportFixture f;
  auto d = f.Open();
  const V before = d->VisibleCaptions();
  ASSERT_EQ(before, (V{"Длина", "Материал", "Кромка", "Дата печати", "Копий"}));
  bool ran = false;
  WhenModal<TfrmFieldPositionEditor>(
      [](TfrmFieldPositionEditor& e) {
        ClickRow(e.ListVisible, ListRowOf(e.ListVisible, "Кромка"));
        Click(e.ButtonUp);
        ClickRow(e.ListVisible, ListRowOf(e.ListVisible, "Копий"));
        Click(e.ButtonToHidden);
        Click(e.ButtonCancel);
      },
      &ran);
  Click(d->ButtonArrange);
  ASSERT_TRUE(ran);
  EXPECT_EQ(d->VisibleCaptions(), (V{"Длина", "Материал", "Кромка", "Дата печати"}));
  EXPECT_FALSE(d->IsSettingChange());
}

TEST(TavloExportToCSV, TheHeadersColumnChooserShowsAndHidesColumns) {
  TExportFixture f;
  auto d = f.Open();
  QHeaderView* header = d->Grid->horizontalHeader();
  // The header is a scroll area, so mouse events go to its viewport, and the point is in viewport
  // coordinates: five pixels inside the first column. The click returns with the menu still open,
  // which is why no modal handler is needed.
  Click(header->viewport(), QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2), Qt::RightButton);
  QMenu* menu = nullptr;
  // The window may own several menus; the one on screen is the chooser.
  for (QMenu* m : d->findChildren<QMenu*>())
    if (m->isVisible()) menu = m;
  ASSERT_TRUE(menu);
  V items;
  QAction* edge = nullptr;
  for (QAction* a : menu->actions()) {
    items.push_back(a->text().toStdString());
    if (a->text() == "Кромка") edge = a;
  }
  EXPECT_EQ(items, (V{"Длина", "Материал", "Кромка", "Дата печати", "Копий"})) << "every column with a caption";
  ASSERT_TRUE(edge);
  EXPECT_TRUE(edge->isChecked());
  Click(menu, menu->actionGeometry(edge).center());
  EXPECT_EQ(d->VisibleCaptions(), (V{"Длина", "Материал", "Дата печати", "Копий"}));
  EXPECT_TRUE(d->IsSettingChange());
}

TEST(TavloExportToCSV, TheMainWindowsToolBarOpensIt) {
  TExportFixture f;
  f.W->ShowDataPage(true);
  QToolButton* button = ButtonOf(f.W.get(), f.W->ActionExportCSV);
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isEnabled());
  bool ran = false;
  WhenModal<TfrmExportToCSV>(
      [](TfrmExportToCSV& d) {
        EXPECT_EQ(d.Proxy->rowCount(), 2);
        // The window is modal here, so the handler has to close it, or the click on the tool
        // button would not return.
        Click(d.ButtonCancel);
      },
      &ran);
  Click(button);
  EXPECT_TRUE(ran);
}

} // namespace
} // namespace orv::tavlo
