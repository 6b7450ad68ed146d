/*
 * Drives the main estimate window over a test base filled from a script and reads the widgets back
 * after each command. The fixture connects the base, builds the lists and opens the window in a
 * fixed order, then takes them down in reverse. Nearly all sums follow from one 500 by 300 piece
 * that costs 15, so order totals come out as multiples of 15. The last case leaves the linked
 * classes aside and reaches the same window through the entries of the built library.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateRunSupport.h"
#include "estimate/forms/EstimateForms.h"
#include "estimate/forms/FormEstimate.h"
#include "platform/DynamicLibrary.h"

ORV_FIREBIRD_LEAK_SUPPRESSIONS()

namespace estimate {
namespace {

using namespace std::chrono_literals;
using test::TModelSpec;

std::string Text(QLineEdit* e) {
  return e->text().toStdString();
}

// The window over the work of a base copy with the priced-model rows.
class FormEstimate : public ::testing::Test {
protected:
  // Qt needs the application object before the first widget is made, so it comes first. Isql gives
  // back its output, and an empty string counts as success; a failure here keeps the case body
  // from running.
  void SetUp() override {
    orv::test::WidgetApp();
    ASSERT_EQ(Base.Isql(test::ReadText(test::FixturePath("priced.sql"))), "");
    Run.DirSetting = Settings.Dir();
    Run.UILanguage = "ru";
  }
  // The window was built over W, so it goes while W is still connected. EndWindow answers the
  // BeginWindow in Open, and Release comes last. After an early failure Form is null and the reset
  // does nothing.
  void TearDown() override {
    Form.reset();
    W.EndWindow();
    W.Release();
  }
  // The model is written before Prepare receives the run, and the base is connected before
  // CreateLists. A case that changes rows or settings files therefore does so before it calls
  // Open.
  void Open(const TModelSpec& spec) {
    Model = std::make_unique<orv::TMemoryStream>();
    test::WriteModel(*Model, spec);
    // The run takes a raw pointer; the fixture owns the stream and keeps it until after the window
    // is gone.
    Run.ModelStream = Model.get();
    W.Prepare(Run);
    ASSERT_TRUE(W.ConnectBase());
    W.CreateLists();
    W.BeginWindow(Run);
    Form = std::make_unique<TFormEstimate>(W);
    Form->Start();
  }

  // The order of these members matters: Settings is built from the file name of Base, and
  // destruction runs backwards, so Form and W go before the stream and the base they work on.
  orv::test::TTestMaterialBase Base;
  test::TSettingsFolder Settings{Base.FileName()};
  orv::test::TNotingPresenter Presenter{orv::mrYes};
  std::unique_ptr<orv::TMemoryStream> Model;
  TVariableRunEst Run;
  TEstimates W;
  std::unique_ptr<TFormEstimate> Form;
};

TEST_F(FormEstimate, ShowsTheHeaderAndTotalsAndKeepsUnbuiltCommandsDisabled) {
  TModelSpec spec{{{500, 300}}};
  spec.Code = "К-12";
  spec.Name = "Комод";
  spec.Order = "З-5";
  Open(spec);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Расчет стоимости");
  EXPECT_EQ(Text(Form->Edit("EdtArtIzd")), "К-12");
  EXPECT_EQ(Text(Form->Edit("EdtNameIzd")), "Комод");
  EXPECT_EQ(Text(Form->Edit("EdtZakaz")), "З-5");
  EXPECT_EQ(Text(Form->Edit("EdtCount")), "1");
  EXPECT_EQ(Text(Form->Edit("EdtPriceMat")), "15");
  EXPECT_EQ(Text(Form->Edit("EdtPriceZak")), "15");
  // With no estimates loaded into the grid, the count in the header can be edited.
  EXPECT_TRUE(Form->Edit("EdtCount")->isEnabled());
  EXPECT_EQ(Form->Grid()->rowCount(), 0);
  for (const char* n : {"ButExpOrdXML", "ButExpOrdDBF", "SpButSaveTableXLS", "SpButSaveEst", "SpdButLoadEst",
                        "ButParams", "ButTrud", "NBaseMat"})
    EXPECT_TRUE(Form->Command(n)->isEnabled()) << n;
  for (const char* n : {"SpButSaveTable", "ButSaveMatTable"})
    EXPECT_FALSE(Form->Command(n)->isEnabled()) << n;
  EXPECT_FALSE(Form->ToolsMenu()->isEnabled()) << "no tools";

  Form->Edit("EdtCount")->setText("4");
  // setText does not emit editingFinished, which Qt sends on Enter or loss of focus, so the case
  // emits it by hand. The new order cost is 4 x 15 = 60.
  Q_EMIT Form->Edit("EdtCount")->editingFinished();
  EXPECT_EQ(Text(Form->Edit("EdtPriceZak")), "60");

  Form->show();
  // Pending events are run first so that the layout has given the widgets their final geometry
  // when it is checked.
  QApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(Form.get()), std::vector<std::string>{});
}

TEST_F(FormEstimate, ABaseWithoutCostItemsSaysSoForTheOrderCost) {
  // Deleted and committed before Open, so the connection made there already finds the table empty.
  // The material price does not depend on these rows and stays 15.
  ASSERT_EQ(Base.Isql("DELETE FROM COSTS;\nCOMMIT;\n"), "");
  TModelSpec spec{{{500, 300}}};
  Open(spec);
  EXPECT_EQ(Text(Form->Edit("EdtPriceMat")), "15");
  EXPECT_EQ(Text(Form->Edit("EdtPriceZak")), TFormEstimate::NoCostItemsText) << "not a bare 0";
  Form->show();
  QApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(Form.get()), std::vector<std::string>{});
}

TEST_F(FormEstimate, TheCloseBoxAsksAfterHandCountsAndWritingBackNever) {
  Open({{{500, 300}}});
  TEstimate& e = *W.Current();
  // A count entered by hand is what makes closing the window ask about lost data.
  e.SetCountHandObject(*e.GetMaterialByName("ЛДСП 16", ""), 2);
  Form->show();
  {
    // The fixture's presenter would say Yes and let the window close; this one says No within the
    // block, so the window has to stay.
    orv::test::TNotingPresenter no{orv::mrNo};
    Form->close();
    QApplication::processEvents();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(no.Shown, std::vector<std::string>{"Данные, введенные пользователем, могут быть потеряны. Продолжить?"});
  }
  {
    // No is the answer here as well: had ButOk asked, the question would be noted and the window
    // would have stayed open.
    orv::test::TNotingPresenter no{orv::mrNo};
    Form->Command("ButOk")->trigger();
    EXPECT_TRUE(no.Shown.empty());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), QDialog::Accepted);
  }
  orv::TNativeXml doc;
  doc.ReadFromString(W.SaveEst());
  EXPECT_EQ(doc.Root().Name(), "Estimate");
}

TEST_F(FormEstimate, ABaseChangeShowsTheRecalculationAndTheBoldStatus) {
  Open({{{500, 300}}});
  // The window is not shown in this case, so isVisible would be false for each child; isHidden
  // tells whether the widget itself was hidden.
  EXPECT_TRUE(Form->NewCalcButton()->isHidden());
  // The event is raised directly and the base rows stay as they were, which is why the
  // recalculation ends at 15 again.
  W.EventUpdateEstimate();
  EXPECT_FALSE(Form->NewCalcButton()->isHidden());
  EXPECT_FALSE(Form->StatusText()->isHidden());
  EXPECT_TRUE(Form->StatusText()->font().bold());
  EXPECT_EQ(Form->StatusText()->text().toStdString(),
            "Была изменена база материалов. Выполните команду Пересчитать стоимость");
  Form->Command("ButNewCalc")->trigger();
  EXPECT_TRUE(Form->NewCalcButton()->isHidden());
  EXPECT_TRUE(Form->StatusText()->isHidden());
  EXPECT_EQ(Text(Form->Edit("EdtPriceZak")), "15");
}

TEST_F(FormEstimate, AGridCountThatIsNoWholeNumberAboveZeroComesBack) {
  Open({{{500, 300}}});
  const std::string a = Settings.File("a.est");
  W.SaveEstimateAs(a);
  // Replaces the file dialog. The same file is given twice on purpose: it makes one row with count
  // 2, not two rows.
  Form->ChooseEstimateFiles = [&] { return std::vector<std::string>{a, a}; };
  Form->Command("SpdButLoadEst")->trigger();
  ASSERT_EQ(Form->Grid()->rowCount(), 1);
  EXPECT_EQ(Form->Grid()->item(0, 2)->text().toStdString(), "2");
  // While estimates are in the grid the counts belong to its rows, so the header count is locked
  // until the grid is emptied.
  EXPECT_FALSE(Form->Edit("EdtCount")->isEnabled());
  for (const char* text : {"0", "abc"}) {
    // Setting the item's text runs the window's change handling at once, so the old count 2 is
    // already back when the next line reads it.
    Form->Grid()->item(0, 2)->setText(text);
    EXPECT_EQ(Form->Grid()->item(0, 2)->text().toStdString(), "2") << text;
  }
  Form->Grid()->item(0, 2)->setText("3");
  // Column 3 is the row's sum: 3 x 15 = 45.
  EXPECT_EQ(Form->Grid()->item(0, 3)->text().toStdString(), "45");
  Form->Command("ButDelAllEstGrid")->trigger();
  EXPECT_EQ(Form->Grid()->rowCount(), 0);
  EXPECT_EQ(W.Mode(), TModeEstimate::meEstimate);
  EXPECT_TRUE(Form->Edit("EdtCount")->isEnabled());
}

TEST_F(FormEstimate, AUserToolIsAMenuItemStartingItsProgramWithItsArguments) {
  const std::string out = Settings.File("args.txt"), program = Settings.File("arc.sh");
  // The script writes to a .tmp file and renames it at the end, so once the awaited file exists it
  // is complete.
  test::WriteText(program, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + out + ".tmp'\nmv '" +
                               out + ".tmp' '" + out + "'\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  TListTasksUser tasks;
  tasks.Add({program, "\"Заказ 7\" --x", "Архив"});
  // The tool list is saved before Open, because the window fills its menu from these settings.
  tasks.SaveToFile(Settings.File("EstimateSettings.xml"));
  Open({{{500, 300}}});
  ASSERT_TRUE(Form->ToolsMenu()->isEnabled());
  const QList<QAction*> items = Form->ToolsMenu()->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->objectName().toStdString(), "UserTask1");
  EXPECT_EQ(items[0]->text().toStdString(), "Архив");
  // The object name counts from 1 while the data holds the index from 0, so UserTask1 carries 0.
  EXPECT_EQ(items[0]->data().toInt(), 0);
  EXPECT_EQ(items[0]->toolTip().toStdString(), program + " \"Заказ 7\" --x");
  items[0]->trigger();
  // The program runs on its own, so its output is awaited for up to 200 x 20 ms, about 4 seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(20ms);
  // The quotes keep the space inside one argument and are themselves removed, which leaves two
  // arguments.
  EXPECT_EQ(test::ReadText(out), "[Заказ 7]\n[--x]\n");
}

TEST_F(FormEstimate, ExportToXmlAsksForTheFileAndWritesIt) {
  Open({{{500, 300}}});
  const std::string file = Settings.File("o.xml");
  std::string filter;
  // Stands in for the save dialog and notes the filter and extension that the command asks with.
  Form->ChooseSaveFile = [&](const std::string& f, const std::string& ext) {
    filter = f + "|" + ext;
    return file;
  };
  Form->Command("ButExpOrdXML")->trigger();
  EXPECT_EQ(filter, "XML Documents (*.xml)|.xml");
  EXPECT_EQ(test::PyXml(file, "print(root.find('Materials/Material/Summa').text)"), "15\n");
}

// ---- through the built library ----

std::string ProgramFolder() {
  // The empty last part leaves a separator at the end, so a file name can be appended directly.
  return (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / ".." / "apps" / "tessalorn8" / "").lexically_normal().string();
}

TEST_F(FormEstimate, TheLibraryExportsItsThreeEntriesAndPricesAndShowsTheWindow) {
  const std::string file = ProgramFolder() + orv::LibraryFileName("Estimate");
  // nm lists the dynamic symbols that the library itself defines; code symbols are marked with T.
  FILE* p = ::popen(("nm -D --defined-only '" + file + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string listing;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p))
    listing += buf;
  ::pclose(p);
  std::vector<std::string> code;
  // The name runs from behind the marker to the line end. In "0000 T RunEstimate" the marker is at
  // 4 and the line end at 18, so 18 - 4 - 3 = 11 characters are taken.
  for (size_t pos = 0; (pos = listing.find(" T ", pos)) != std::string::npos; pos += 3)
    code.push_back(listing.substr(pos + 3, listing.find('\n', pos) - pos - 3));
  EXPECT_EQ(code, (std::vector<std::string>{"RunEstimate", "dxFinalizeEst", "dxInitializeEst"}));

  orv::TDynamicLibrary lib;
  ASSERT_NO_THROW(lib.Load(file));
  reinterpret_cast<void (*)()>(lib.Procedure("dxInitializeEst"))();
  auto run = reinterpret_cast<orv::TRunEstimateProc>(lib.Procedure("RunEstimate"));
  {
    // The block releases the interface before dxFinalizeEst is called and the library object goes,
    // since the code behind the interface lives in that library.
    orv::TIntf<orv::IEstimate> est;
    run(est.Out(), Settings.Dir().c_str(), "", "ru", nullptr);
    ASSERT_TRUE(est);
    orv::TMemoryStream s;
    TModelSpec spec{{{500, 300}}};
    spec.Name = "Комод";
    test::WriteModel(s, spec);
    EXPECT_DOUBLE_EQ(est->GetPriceModel3D(&s), 15.0);

    // The window, written back with "Записать смету в модель".
    est->SetModelStream(&s);
    // ShowForm blocks in a modal loop, so the timer is set beforehand and fires inside it. The
    // window is reached through Qt alone, by the object name of its action.
    QTimer::singleShot(200ms, [] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      for (QAction* a : w->findChildren<QAction*>())
        if (a->objectName() == "ButOk") a->trigger();
    });
    EXPECT_TRUE(est->ShowForm());
    std::string data;
    est->GetEstimateData(data);
    orv::TNativeXml doc;
    doc.ReadFromString(data);
    EXPECT_EQ(doc.Root().Name(), "Estimate");
    std::string name;
    est->GetDBNameForConnect(name);
    EXPECT_NE(name.find(Base.FileName()), std::string::npos) << name;
  }
  reinterpret_cast<void (*)()>(lib.Procedure("dxFinalizeEst"))();
}

} // namespace
} // namespace estimate
