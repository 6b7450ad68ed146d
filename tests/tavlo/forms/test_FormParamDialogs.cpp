// The constant and composite parameter dialogs and the about box as a user
// meets them: the required fields on OK, the lists and their buttons and
// keys, the files they load and save (cp1251 text, XML parsed by xmllint),
// and what the program has after OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

#include "../../base/BaseTestSupport.h"
#include "../TavloFileChecks.h"
#include "TavloDialogsSupport.h"
#include "base/FileVersion.h"
#include "platform/CodePages.h"
#include "tavlo/forms/FormAboutTavlo.h"
#include "tavlo/forms/FormComplexParams.h"
#include "tavlo/forms/FormConstantParams.h"
#include "tavlo/forms/FormEditComplParam.h"
#include "tavlo/forms/FormEditPostParam.h"

namespace orv::tavlo {
namespace {

using namespace orv::tavlo::test;
using V = std::vector<std::string>;

// ---- "Постоянный параметр"

TEST(TavloEditPostParam, ANewRecordWantsANameAndAValue) {
  // Qt needs its application object before the first widget is constructed, so this call comes
  // ahead of the dialog.
  orv::test::WidgetApp();
  TfrmEditPostParam d("", "", true);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle().toStdString(), "Постоянный параметр");
  // The presenter takes the place of real message boxes and keeps what each one said in Shown. Its
  // size only grows, so the counts below tell whether a given click raised a message.
  orv::test::TScriptedPresenter answer;
  Click(d.EditName);
  // Two blanks and not an empty field: a name made of spaces alone has to count as missing.
  Type(d.EditName, "  ");
  Click(d.ButtonOK);
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Введите название параметра");
  EXPECT_EQ(answer.Shown[0].pszWindowTitle, "Постоянный параметр");
  EXPECT_EQ(answer.Shown[0].MainIcon, TD_ERROR_ICON);
  EXPECT_TRUE(d.isVisible());

  // The field still holds the two blanks, so Retype replaces the text where Type would add to it.
  Retype(d.EditName, "Цех");
  Key(d.EditName, Qt::Key_Return);
  EXPECT_TRUE(d.EditValue->hasFocus()) << "Enter moves to the next field";
  EXPECT_TRUE(d.isVisible());
  // With the name filled in, OK gets as far as the value. The checks run one after the other and
  // the first that fails ends the attempt, so each click brings one message, never two.
  Click(d.ButtonOK);
  ASSERT_EQ(answer.Shown.size(), 2u);
  EXPECT_EQ(answer.Shown[1].pszContent, "Введите значение параметра");
  EXPECT_TRUE(d.isVisible());
  Click(d.EditValue);
  Type(d.EditValue, "Сборка");
  Click(d.ButtonOK);
  // Still two messages: the third OK was accepted without a word.
  EXPECT_EQ(answer.Shown.size(), 2u);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Name(), "Цех");
  EXPECT_EQ(d.Value(), "Сборка");
}

TEST(TavloEditPostParam, AnExistingRecordMayTakeAnEmptyValue) {
  orv::test::WidgetApp();
  // The last argument is false for a record that already exists. That alone lifts the rule on the
  // value: the empty text refused for a new record is taken here.
  TfrmEditPostParam d("Цех", "Сборка", false);
  d.show();
  QApplication::processEvents();
  orv::test::TScriptedPresenter answer;
  Retype(d.EditValue, "");
  Click(d.ButtonOK);
  EXPECT_TRUE(answer.Shown.empty());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Value(), "");
}

// ---- "Постоянные параметры"

struct TConstantsFixture {
  // The dialog starts from "name=value" lines, the same form in which Lines() gives them back.
  TfrmConstantParams D{{"Цех=Сборка", "Участок=2"}};
  std::string Answer;
  std::vector<TTavloFileAsk> Asked;
  TConstantsFixture() {
    // The handler takes the place of the file dialog. It reads Answer at the moment of the call,
    // so a test can set the path after the fixture is built. It holds a pointer to the fixture,
    // which therefore must not be copied or moved.
    D.AskFile = [this](const TTavloFileAsk& ask) {
      Asked.push_back(ask);
      return Answer;
    };
    D.show();
    QApplication::processEvents();
  }
};

TEST(TavloConstantParams, AddEditAndDeleteRows) {
  orv::test::WidgetApp();
  TConstantsFixture f;
  EXPECT_EQ(ColumnTexts(f.D.List, 0), (V{"Цех", "Участок"}));
  std::vector<std::pair<std::string, bool>> asked;
  std::string giveName = "Смена", giveValue = "1";
  // This stands in for the edit dialog. It captures giveName and giveValue by reference, so
  // changing them between clicks changes the next answer, and returning true means the user
  // pressed OK.
  f.D.OnEditParam = [&](std::string& name, std::string& value, bool isNew) {
    // The name is noted before it is overwritten, so asked holds what the list passed in and not
    // what the handler gave back.
    asked.emplace_back(name, isNew);
    name = giveName;
    value = giveValue;
    return true;
  };
  Click(f.D.ButtonAdd);
  EXPECT_EQ(f.D.Lines(), (V{"Цех=Сборка", "Участок=2", "Смена=1"}));

  // A listed name is refused, in any case of its Latin letters as well.
  orv::test::TScriptedPresenter answer;
  // The two clicks separate the cases. "цех" is no match for the listed "Цех" because Cyrillic
  // case counts here, so it becomes the fourth row. "Цех" equals row 0 and is refused, which
  // leaves one message and four rows.
  giveName = "цех";
  Click(f.D.ButtonAdd);
  giveName = "Цех";
  Click(f.D.ButtonAdd);
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Параметр с таким именем уже существует");
  EXPECT_EQ(f.D.List->rowCount(), 4) << "цех differs from Цех";

  // A double click edits the row.
  giveName = "Участок";
  giveValue = "5";
  // The handler returns the name the row already has. The duplicate check must leave out the row
  // being edited, or this would be refused; the message count further down would show it.
  DoubleClick(f.D.List->viewport(), RowPoint(f.D.List, 1));
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), (std::pair<std::string, bool>{"Участок", false}));
  EXPECT_EQ(f.D.Lines()[1], "Участок=5");

  // Press names the button that answers the next question. "Нет" has to leave all four rows in
  // place.
  answer.Press = "Нет";
  ClickRow(f.D.List, 0);
  Click(f.D.ButtonDelete);
  ASSERT_EQ(answer.Shown.size(), 2u);
  EXPECT_EQ(answer.Shown[1].pszContent, "Вы действительно хотите удалить параметр Цех?");
  EXPECT_EQ(answer.Shown[1].pszWindowTitle, "Постоянные параметры");
  EXPECT_EQ(answer.Shown[1].MainIcon, TD_INFORMATION_ICON);
  EXPECT_EQ(f.D.List->rowCount(), 4);
  answer.Press = "Да";
  // No row is clicked again, so the refused deletion must have kept row 0 current. The same
  // parameter "Цех" goes now, and the other rows keep their order.
  Click(f.D.ButtonDelete);
  EXPECT_EQ(f.D.Lines(), (V{"Участок=5", "Смена=1", "цех=1"}));
}

TEST(TavloConstantParams, ANameEditedInPlaceToAListedOneGoesBack) {
  orv::test::WidgetApp();
  TConstantsFixture f;
  orv::test::TScriptedPresenter answer;
  // Setting the item's text raises the same change signal as typing into the cell, so no editor
  // has to be opened.
  f.D.List->item(1, 0)->setText("Цех");
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Параметр с таким именем уже существует");
  // Putting the old name back is a cell change too, yet the count above stayed at one: the
  // restoring step must not set off the duplicate check again.
  EXPECT_EQ(f.D.Lines(), (V{"Цех=Сборка", "Участок=2"}));
}

TEST(TavloConstantParams, FilesOfTheAnsiCodePage) {
  orv::test::WidgetApp();
  TConstantsFixture f;
  // The folder and the files in it are removed when this object goes out of scope.
  QTemporaryDir dir;
  f.Answer = dir.filePath("const.txt").toStdString();
  Click(f.D.ButtonSave);
  ASSERT_EQ(f.Asked.size(), 1u);
  EXPECT_TRUE(f.Asked[0].Save);
  EXPECT_EQ(f.Asked[0].Filter, "Постоянные параметры|*.txt");
  EXPECT_EQ(f.Asked[0].DefaultExt, "txt");
  // The raw bytes are compared, so both the encoding and the line ends are fixed: each line, the
  // last one included, ends with a carriage return and a line feed.
  EXPECT_EQ(FileText(f.Answer), Utf8ToAnsi("Цех=Сборка\r\nУчасток=2\r\n"));

  // Binary mode keeps the "\r\n" as written on every platform. The stream is a temporary that
  // closes at the end of the statement, so the file is complete before the load reads it.
  std::ofstream(f.Answer, std::ios::binary) << Utf8ToAnsi("Смена=Ночная\r\nКод=a=b\r\n");
  Click(f.D.ButtonLoad);
  EXPECT_FALSE(f.Asked[1].Save);
  // Loading replaces the rows, it does not add to them: "Цех" and "Участок" are gone. A line is
  // split at its first "=", so "Код=a=b" gives the name "Код" and the value "a=b".
  EXPECT_EQ(f.D.Lines(), (V{"Смена=Ночная", "Код=a=b"}));
  EXPECT_EQ(ColumnTexts(f.D.List, 1), (V{"Ночная", "a=b"}));
}

TEST(TavloConstantParams, OkInTheMainWindowRemakesTheConstantColumns) {
  TWindowFolders folders;
  auto w = folders.Open();
  w->Main().Params().SetConstantParamAsText("Старый=1\r\n");
  // The column of the old constant has to exist before the dialog opens. Otherwise its absence
  // after OK would prove nothing.
  w->Main().RebuildConstantColumns(false);
  w->ShowDataPage(true);
  bool ran = false;
  // The click further down returns only after the modal dialog has closed, so the steps to take
  // inside it are arranged beforehand. The flag ran shows that they took place; without it a
  // dialog that never opened would pass unnoticed.
  WhenModal<TfrmConstantParams>(
      [](TfrmConstantParams& d) {
        EXPECT_EQ(d.Lines(), (V{"Старый=1"}));
        d.SetLines({"Цех=Сборка"});
        Click(d.ButtonOK);
      },
      &ran);
  Click(ButtonOf(w.get(), w->ActionConstantParams));
  ASSERT_TRUE(ran);
  EXPECT_EQ(w->Main().Params().ConstantParamAsText(), "Цех=Сборка\r\n");
  EXPECT_EQ(w->Main().Grid().FindColumnByCaption("Старый"), nullptr);
  ASSERT_TRUE(w->Main().Grid().FindColumnByCaption("Цех"));
  // A column made through the dialog is visible at once, unlike a constant's column restored from
  // the settings, which starts hidden.
  EXPECT_TRUE(w->Main().Grid().FindColumnByCaption("Цех")->Visible);
  EXPECT_NE(ListRowOf(w->ListParams, "Цех"), -1);

  // "Отмена" changes nothing.
  WhenModal<TfrmConstantParams>([](TfrmConstantParams& d) {
    // The list is emptied before "Отмена". If the dialog passed its rows on regardless, the
    // constants would come out empty.
    d.SetLines({});
    Click(d.ButtonCancel);
  });
  Click(ButtonOf(w.get(), w->ActionConstantParams));
  EXPECT_EQ(w->Main().Params().ConstantParamAsText(), "Цех=Сборка\r\n");
}

// ---- "Редактирование составного параметра"

// The main window with the data columns Номер заказа, Позиция, Материал.
struct TComplexFixture {
  // Members are destroyed in reverse order, so the window declared after the folders goes first
  // and never outlives them.
  TWindowFolders Folders;
  std::unique_ptr<TfrmMainTavlo> W;
  TComplexFixture() {
    W = Folders.Open();
    // The order of adding matters: the left list of the edit dialog shows the columns in this
    // order, and the tests click its rows by number.
    for (const char* n : {"Номер заказа", "Позиция", "Материал"})
      W->Main().AddDataColumn(n);
    W->RefreshGrid();
  }
  TTavloMain& M() { return W->Main(); }
};

TEST(TavloEditComplParam, ANewCompositeWantsAFreeNameAndComponents) {
  TComplexFixture f;
  // A column with a Latin name lets the loop below try letter case in both alphabets.
  f.M().AddDataColumn("Code");
  // A null composite asks for a new one; a pointer, as in a later test, opens an existing one.
  TfrmEditComplParam d(f.M(), nullptr);
  d.show();
  QApplication::processEvents();
  // "Дата печати" is offered although the fixture never adds it as a column. It comes last, after
  // the data columns.
  EXPECT_EQ(ListTexts(d.ListAll), (V{"Номер заказа", "Позиция", "Материал", "Code", "Дата печати"}));
  EXPECT_EQ(d.EditAddChar->text().toStdString(), "0");
  EXPECT_EQ(d.EditReplaceChar->text().toStdString(), "_");
  EXPECT_FALSE(d.ButtonLeft->isEnabled());

  orv::test::TScriptedPresenter answer;
  // OK checks in a fixed order: a name is given, the name is free, at least one component is
  // chosen. The clicks fail each check in turn, one message at a time: 1 for the empty name, 3 for
  // the taken ones and 1 for the missing components make the 5 counted below.
  Click(d.ButtonOK);
  ASSERT_EQ(answer.Shown.size(), 1u);
  EXPECT_EQ(answer.Shown[0].pszContent, "Введите название составного параметра");
  EXPECT_EQ(answer.Shown[0].pszWindowTitle, "Ошибка");
  EXPECT_TRUE(d.EditName->hasFocus());

  // Unlike the names of constants, these are compared without regard to case in Cyrillic as well,
  // so "МАТЕРИАЛ" clashes with "Материал". The name "дата печати" is taken too, though no data
  // column bears it.
  for (const char* taken : {"МАТЕРИАЛ", "code", "дата печати"}) {
    Retype(d.EditName, taken);
    Click(d.ButtonOK);
    EXPECT_EQ(answer.Shown.back().pszContent, "Параметр с таким именем уже существует") << taken;
    EXPECT_TRUE(d.isVisible());
  }
  Retype(d.EditName, "Штрихкод");
  Click(d.ButtonOK);
  EXPECT_EQ(answer.Shown.back().pszContent, "Выберите составляющие параметры");
  EXPECT_TRUE(d.ListComponents->hasFocus());
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(answer.Shown.size(), 5u);

  // An empty space character is stored as "_", an empty fill character as "0".
  ClickRow(d.ListAll, 1);
  Click(d.ButtonRight);
  Retype(d.EditReplaceChar, "");
  Retype(d.EditAddChar, "");
  // A check box reacts over its box and label only, and the middle of a wide one may lie beyond
  // them. Eight pixels from the left edge lands on the box.
  Click(d.CheckReplaceBadChar, QPoint(8, d.CheckReplaceBadChar->height() / 2));
  Click(d.ButtonOK);
  EXPECT_EQ(answer.Shown.size(), 5u);
  ASSERT_EQ(d.result(), QDialog::Accepted);
  auto created = d.TakeCreated();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Name(), "Штрихкод");
  EXPECT_EQ(created->ReplaceChar(), U'_');
  EXPECT_EQ(created->AddChar(), U'0');
  EXPECT_TRUE(created->IsReplaceBadChar());
  // A component is stored as its name and its length, and one that has just been moved over starts
  // with length 1.
  EXPECT_EQ(created->ParamList(), (V{"Позиция=1"}));
}

TEST(TavloEditComplParam, ComponentsArriveAtTheTopInListOrderAndMoveByButtonsAndKeys) {
  TComplexFixture f;
  TfrmEditComplParam d(f.M(), nullptr);
  d.show();
  QApplication::processEvents();
  // "Номер заказа", "Материал" and "Дата печати", clicked in another order.
  ClickRow(d.ListAll, 3);
  ClickRow(d.ListAll, 0, 0, Qt::ControlModifier);
  ClickRow(d.ListAll, 2, 0, Qt::ControlModifier);
  // The rows were clicked as 3, 0, 2 but arrive as 0, 2, 3, so the move has to go by list position
  // and not by the order of selection.
  Click(d.ButtonRight);
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0), (V{"Номер заказа", "Материал", "Дата печати"}));
  EXPECT_EQ(ColumnTexts(d.ListComponents, 1), (V{"1", "1", "1"}));
  EXPECT_EQ(ListTexts(d.ListAll), (V{"Позиция"}));
  ClickRow(d.ListAll, 0);
  // The second move goes in above the components already there, which puts "Позиция" first.
  Click(d.ButtonRight);
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0), (V{"Позиция", "Номер заказа", "Материал", "Дата печати"}));

  ClickRow(d.ListComponents, 0);
  EXPECT_FALSE(d.ButtonUp->isEnabled());
  EXPECT_TRUE(d.ButtonDown->isEnabled());
  Key(d.ListComponents, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0)[0], "Позиция") << "Alt+Up does nothing while up is disabled";
  Key(d.ListComponents, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0), (V{"Номер заказа", "Позиция", "Материал", "Дата печати"}));
  // The current row follows the component that was moved, so pressing the key again would carry
  // the same one further down.
  EXPECT_EQ(d.ListComponents->currentRow(), 1);
  ClickRow(d.ListComponents, 3);
  EXPECT_FALSE(d.ButtonDown->isEnabled());
  // Row 3 is "Дата печати". It changes places with "Материал" and stays current in row 2, which is
  // why Alt+Delete takes it out next without another click.
  Click(d.ButtonUp);
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0), (V{"Номер заказа", "Позиция", "Дата печати", "Материал"}));
  Key(d.ListComponents, Qt::Key_Delete, Qt::AltModifier);
  EXPECT_EQ(ListTexts(d.ListAll), (V{"Дата печати"})) << "the current component goes to the end of the left list";
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0), (V{"Номер заказа", "Позиция", "Материал"}));

  // The length cells take digits only.
  ClickRow(d.ListComponents, 0, 1);
  Key(d.ListComponents, Qt::Key_F2);
  // F2 creates the cell editor on the fly and the dialog has no member for it, so it is reached
  // through the keyboard focus.
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
  // The cell holds "1" from the move, and Backspace clears it.
  Key(editor, Qt::Key_Backspace);
  // The editor drops "x", "-" and "." one by one and keeps the rest: "12" remains, the "6" typed
  // next makes "126", and Return commits it.
  Type(editor, "1x2-.");
  Type(editor, "6");
  Key(editor, Qt::Key_Return);
  EXPECT_EQ(ColumnTexts(d.ListComponents, 1)[0], "126");

  Retype(d.EditName, "Код");
  Click(d.ButtonOK);
  auto created = d.TakeCreated();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->ParamList(), (V{"Номер заказа=126", "Позиция=1", "Материал=1"}));
}

TEST(TavloEditComplParam, AnExistingCompositeShowsItsValuesAndKeepsItsName) {
  TComplexFixture f;
  TComplexParam p("Материал");
  // The components are listed against the order of the columns, so the dialog has to show the
  // composite's own order. They must also be left out of the left list.
  p.ParamList() = {"Позиция=3", "Номер заказа=6"};
  p.SetAddChar(U'Ж');
  p.SetReplaceChar(U'-');
  // The dialog gets a pointer to this local composite, which is declared first and so outlives it.
  TfrmEditComplParam d(f.M(), &p);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(ListTexts(d.ListAll), (V{"Материал", "Дата печати"}));
  EXPECT_EQ(ColumnTexts(d.ListComponents, 0), (V{"Позиция", "Номер заказа"}));
  EXPECT_EQ(ColumnTexts(d.ListComponents, 1), (V{"3", "6"}));
  EXPECT_EQ(d.EditAddChar->text().toStdString(), "Ж");
  orv::test::TScriptedPresenter answer;
  Click(d.ButtonOK);
  EXPECT_TRUE(answer.Shown.empty()) << "an existing composite's name is not tested against the list";
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // OK without a change has to give back the same values, a fill character outside Latin included.
  EXPECT_EQ(p.AddChar(), U'Ж');
  EXPECT_EQ(p.ParamList(), (V{"Позиция=3", "Номер заказа=6"}));
}

// ---- "Составные параметры"

TEST(TavloComplexParams, OkAfterDeletingEveryCompositeRemovesTheirColumns) {
  TComplexFixture f;
  for (const char* name : {"Штрихкод", "Код"}) {
    auto c = std::make_unique<TComplexParam>(name);
    c->ParamList() = {"Позиция=3"};
    f.M().Params().AddParam(std::move(c));
  }
  f.M().RebuildComplexColumns();
  ASSERT_TRUE(f.M().Grid().FindColumnByCaption("Код"));
  f.W->ShowDataPage(true);
  bool ran = false;
  WhenModal<TfrmComplexParams>(
      [](TfrmComplexParams& d) {
        EXPECT_EQ(ColumnTexts(d.Grid, 0), (V{"Штрихкод", "Код"}));
        EXPECT_EQ(ColumnTexts(d.Components, 0), (V{"Позиция"}));
        orv::test::TScriptedPresenter answer;
        answer.Press = "Да";
        // Both clicks go without choosing a row: a row is current when the dialog opens, and after
        // the first deletion the remaining one has to become current, or the second click would
        // ask nothing.
        Click(d.ButtonDelete);
        Click(d.ButtonDelete);
        ASSERT_EQ(answer.Shown.size(), 2u);
        EXPECT_EQ(answer.Shown[0].pszContent, "Вы действительно хотите удалить составной параметр Штрихкод?");
        EXPECT_EQ(answer.Shown[0].pszWindowTitle, "Вопрос");
        EXPECT_EQ(answer.Shown[0].MainIcon, TD_ERROR_ICON);
        EXPECT_EQ(d.Grid->rowCount(), 0);
        Click(d.ButtonOK);
      },
      &ran);
  Click(ButtonOf(f.W.get(), f.W->ActionComplexParams));
  ASSERT_TRUE(ran);
  EXPECT_TRUE(f.M().Params().ComplexList().empty());
  // Looking at the tag of every column catches a leftover composite column under any caption, not
  // just the two names used here.
  for (const TGridColumn& c : f.M().Grid().Columns())
    EXPECT_NE(c.Tag, TagComplex) << c.Caption;
  EXPECT_EQ(ListRowOf(f.W->ListParams, "Код"), -1);
}

TEST(TavloComplexParams, AddedEditedLoadedAndSavedInTheWorkingCopyOnly) {
  TComplexFixture f;
  auto c = std::make_unique<TComplexParam>("Код");
  c->ParamList() = {"Позиция=3"};
  f.M().Params().AddParam(std::move(c));
  f.M().RebuildComplexColumns();
  TfrmComplexParams d(f.M());
  QTemporaryDir dir;
  std::string file = dir.filePath("composites.xml").toStdString();
  std::vector<TTavloFileAsk> asked;
  d.AskFile = [&](const TTavloFileAsk& ask) {
    asked.push_back(ask);
    return file;
  };
  // Adding passes a null pointer and expects the new composite in created. Editing passes the
  // dialog's own composite, which is changed in place.
  d.OnEditParam = [](TComplexParam* p, std::unique_ptr<TComplexParam>& created) {
    if (p) {
      p->ParamList() = {"Материал=2"};
      return true;
    }
    created = std::make_unique<TComplexParam>("Новый");
    created->ParamList() = {"Номер заказа=4"};
    return true;
  };
  d.show();
  QApplication::processEvents();
  Click(d.ButtonAdd);
  EXPECT_EQ(ColumnTexts(d.Grid, 0), (V{"Код", "Новый"}));
  EXPECT_EQ(ColumnTexts(d.Components, 0), (V{"Номер заказа"})) << "the new row is focused";
  ClickRow(d.Grid, 0);
  EXPECT_EQ(ColumnTexts(d.Components, 0), (V{"Позиция"}));
  DoubleClick(d.Grid->viewport(), RowPoint(d.Grid, 0));
  EXPECT_EQ(ColumnTexts(d.Components, 0), (V{"Материал"}));
  // The edit gave "Материал=2" to the dialog's copy only. The program still has one composite with
  // "Позиция=3", since neither the addition nor the edit may reach it before OK.
  ASSERT_EQ(f.M().Params().ComplexList().size(), 1u);
  EXPECT_EQ(f.M().Params().ComplexList()[0]->ParamList(), (V{"Позиция=3"})) << "the program's composite stays";

  Click(d.ButtonSave);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Filter, "Составные параметры|*.xml");
  EXPECT_EQ(asked[0].DefaultExt, "xml");
  EXPECT_TRUE(XmlWellFormed(file));
  EXPECT_NE(FileText(file).find("<Name>Новый</Name>"), std::string::npos);

  // Opening the stream again cuts the file to nothing, so this text takes the place of the saved
  // composites.
  std::ofstream(file) << "<Document><Other/></Document>";
  Click(d.ButtonLoad);
  EXPECT_EQ(ColumnTexts(d.Grid, 0), (V{"Код", "Новый"})) << "a file without \"ComplexParams\" changes nothing";
  // The line end is written as character references because an XML parser turns a plain carriage
  // return and line feed into a line feed alone.
  std::ofstream(file) << "<Document><ComplexParams><Param><Name>Из файла</Name><Params>Позиция=2&#13;&#10;</Params>"
                         "</Param></ComplexParams></Document>";
  Click(d.ButtonLoad);
  // A load that succeeds replaces the whole list: neither "Код" nor "Новый" is left.
  EXPECT_EQ(ColumnTexts(d.Grid, 0), (V{"Из файла"}));
  Click(d.ButtonCancel);
  ASSERT_EQ(f.M().Params().ComplexList().size(), 1u);
  EXPECT_EQ(f.M().Params().ComplexList()[0]->Name(), "Код");
}

// ---- "О программе"

TEST(TavloAbout, TheVersionCompiledInAndTheProgramFilesDate) {
  TWindowFolders folders;
  auto w = folders.Open();
  std::string version, date;
  // The expected date is worked out at run time from the test program's own file, so the test does
  // not depend on the day of the build.
  GetFileVersionAndDate(ProgramVersionResource(TavloFileVersion()),
                        QCoreApplication::applicationFilePath().toStdString(), version, date);
  EXPECT_EQ(TavloFileVersion(), "8.0.0.1");
  // An empty date would let the comparison of the label pass with nothing to show, so it is ruled
  // out first.
  ASSERT_FALSE(date.empty());
  ASSERT_TRUE(w->ActionAbout);
  EXPECT_TRUE(w->ActionAbout->isEnabled());
  bool ran = false;
  WhenModal<TFormAbout>(
      [version, date](TFormAbout& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "О программе");
        EXPECT_EQ(d.LabelVer->text().toStdString(), "Версия файла  " + version);
        EXPECT_EQ(d.LabelDate->text().toStdString(), "Дата  " + date);
        EXPECT_EQ(d.ButtonOK->text().toStdString(), "ОК");
        Click(d.ButtonOK);
      },
      &ran);
  // "Справка", then "О программе", with the mouse.
  QMenuBar* bar = w->menuBar();
  QMenu* help = nullptr;
  for (QAction* a : bar->actions())
    if (a->text().toStdString() == "Справка") help = a->menu();
  ASSERT_TRUE(help);
  // The menu must be open before its entry can be clicked, because the entry's place is taken from
  // the menu as shown.
  Click(bar, bar->actionGeometry(help->menuAction()).center());
  ASSERT_TRUE(help->isVisible());
  Click(help, help->actionGeometry(w->ActionAbout).center());
  EXPECT_TRUE(ran);
}

} // namespace
} // namespace orv::tavlo
