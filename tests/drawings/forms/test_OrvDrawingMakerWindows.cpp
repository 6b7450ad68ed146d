// The windows of a drawing run on the screen and the GOST sheets of the
// specification step: the progress window and its Cancel, the main window
// disabled for the run, the library's save dialog, the panels comparison,
// and the specification editor's sheets renamed, saved into a library or
// kept with the run's drawing record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "../../commands2d/ShtampTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "../../view3d/ChildTestHost.h"
#include "../ReplaceWindowsTestSupport.h"
#include "../SheetTestSupport.h"
#include "base/FileDialogTable.h"
#include "base/LibManager.h"
#include "commands2d/FormShtamp.h"
#include "commands2d/FormSpecif.h"
#include "doc2d/RWFiles.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/forms/FormProgress.h"
#include "drawings/forms/OrvDrawingMakerWindows.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include "drawings/forms/OrvGostSpecifDialog.h"
#include "drawings/forms/OrvReplaceWindows.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

TEST(OrvDrawingMakerWindows, RegisteredWithTheDrawingForms) {
  test::WidgetApp();
  IDrawingMakerWindows* before = SetDrawingMakerWindows(nullptr);
  IGostSpecifDialog* gostBefore = SetGostSpecifDialog(nullptr);
  RegisterDrawingsForms();
  EXPECT_NE(dynamic_cast<TOrvDrawingMakerWindows*>(&DrawingMakerWindows()), nullptr);
  EXPECT_NE(dynamic_cast<TGostSpecifDialog*>(GostSpecifDialog()), nullptr);
  SetDrawingsMainRunner(nullptr);
  SetGostSpecifDialog(gostBefore);
  SetDrawingMakerWindows(before);
}

// The re-creation question of a run is the re-creation dialog: OK hands
// the assembly box back, Cancel stops the run.
TEST(OrvDrawingMakerWindows, TheReCreationQuestionIsTheReCreationDialog) {
  test::WidgetApp();
  TOrvDrawingMakerWindows windows;
  for (const bool ok : {true, false}) {
    test::TReplaceScene s;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TFormReplaceWindows*>(w); f && f->isVisible()) {
          shown = true;
          f->AssemblyBox()->setChecked(false);
          return ok ? f->accept() : f->reject();
        }
    });
    EXPECT_EQ(windows.ReplaceWindows(s.Data), ok);
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.Data.AssemblyReplace, !ok);
  }
}

// The progress window of a run into a library: made with its caption,
// reporting the text, Cancel answered on the next report, freed.
TEST(OrvDrawingMakerWindows, TheProgressWindowAndItsCancel) {
  test::WidgetApp();
  TOrvDrawingMakerWindows windows;
  EXPECT_FALSE(windows.Progress("ничего", 10)); // no window: no cancel
  windows.ShowProgress("Сохранение чертежей в библиотеку");
  TFormProgress* form = windows.ProgressForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Сохранение чертежей в библиотеку");
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(windows.Progress("Создано: 1 из 2 чертежей", 50));
  EXPECT_EQ(form->State().StageText(), "Создано: 1 из 2 чертежей");
  EXPECT_EQ(form->State().StagePosition(), 50);
  form->ButtonCancel->click();
  EXPECT_TRUE(windows.Progress(std::string(), 100));
  windows.FreeProgress();
  EXPECT_EQ(windows.ProgressForm(), nullptr);
}

// The main window is disabled for the run; the progress window made over
// it meanwhile still takes the Cancel.
TEST(OrvDrawingMakerWindows, TheMainWindowIsDisabledForTheRun) {
  test::WidgetApp();
  QMainWindow main;
  main.show();
  TOrvDrawingMakerWindows windows;
  ASSERT_EQ(TOrvDrawingMakerWindows::MainWindow(), &main);
  windows.EnableMainForm(false);
  EXPECT_FALSE(main.isEnabled());
  windows.ShowProgress("Сохранение чертежей в библиотеку");
  ASSERT_NE(windows.ProgressForm(), nullptr);
  EXPECT_EQ(windows.ProgressForm()->parentWidget(), &main);
  EXPECT_TRUE(windows.ProgressForm()->ButtonCancel->isEnabled());
  windows.FreeProgress();
  // Another main window active by then: the one disabled is enabled.
  QMainWindow other;
  other.show();
  other.activateWindow();
  windows.EnableMainForm(true);
  EXPECT_TRUE(main.isEnabled());
  EXPECT_TRUE(other.isEnabled());
}

// The model window comes back as the host's active sub-window.
TEST(OrvDrawingMakerWindows, TheModelWindowIsShownAgain) {
  test::WidgetApp();
  test::TRecordingHost host;
  TOvFolders::SetProgramFolder("");
  TCustomChild3D* child = TCustomChild::Create<TCustomChild3D>(&host);
  child->SetCaption("Комод");
  QMainWindow main;
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  QMdiSubWindow* model = area->addSubWindow(new QWidget);
  model->setWindowTitle("Комод");
  QMdiSubWindow* sheet = area->addSubWindow(new QWidget);
  sheet->setWindowTitle("Комод.001 (Бок)");
  main.show();
  area->setActiveSubWindow(sheet);
  ASSERT_EQ(area->activeSubWindow(), sheet);
  TOrvDrawingMakerWindows().ShowModelWindow(child);
  EXPECT_EQ(area->activeSubWindow(), model);
  child->Free();
}

// The library's save dialog is the one of its kind, without the overwrite
// question; the re-creation dialog keeps the run's choices for now.
TEST(OrvDrawingMakerWindows, TheLibraryDialogAndTheChoicesKept) {
  test::WidgetApp();
  std::string offered, filter;
  TFileDialogRunner runner;
  runner.SaveNoPrompt = [&](const std::string&, const std::string& f, const std::string&, std::string& fileName) {
    offered = fileName;
    filter = f;
    fileName = "/tmp/Комод.bln";
    return true;
  };
  const TFileDialogRunner old = TFileDialogTable::SetRunner(runner);
  TOrvDrawingMakerWindows windows;
  std::string name = "Комод";
  EXPECT_TRUE(windows.LibraryFileDialog(name));
  EXPECT_EQ(name, "/tmp/Комод.bln");
  EXPECT_EQ(offered, "Комод");
  EXPECT_EQ(filter, TFileDialogTable::GetDialogProperty(SBLNDr).Filter);
  runner.SaveNoPrompt = [](const std::string&, const std::string&, const std::string&, std::string&) { return false; };
  TFileDialogTable::SetRunner(runner);
  EXPECT_FALSE(windows.LibraryFileDialog(name));
  TFileDialogTable::SetRunner(old);
}

// A consistent model: the comparison closes by itself and the run goes on.
TEST(OrvDrawingMakerWindows, ThePanelsComparison) {
  test::WidgetApp();
  RegisterPropertyClasses3D();
  TDesigner3D ds;
  TUndo3D undo(&ds);
  THoleDrilling holes;
  for (int i = 0; i < 2; ++i) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(600, 400);
    p->SetThickness(16);
    p->SetName("Полка");
    p->SetArtPos("1");
    p->Build();
  }
  TOrvDrawingMakerWindows windows;
  EXPECT_TRUE(windows.PanelsCompare(holes, ds.Model(), &undo));
}

class GostSheets : public test::TShtampDialogTest {
protected:
  void SetUp() override {
    TShtampDialogTest::SetUp();
    SetMainFormIntf(&Host);
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    SetShtampDialog([](TFormShtamp&) { return true; });
    SetSpecifDialog([this](TFormSpecif& f) {
      Opened = f.Cells[1][scName];
      return Accept;
    });
    Spc = Dir + "Комод.000_Спецификации.spc";
    TFormSpecif f;
    f.Cells[1][scName] = "Бок";
    f.SaveToFile(Spc);
  }
  void TearDown() override {
    for (test::TTestSheet* w : Made)
      if (std::find(Host.Children.begin(), Host.Children.end(), w) != Host.Children.end()) w->Free();
    SetSpecifDialog(nullptr);
    SetShtampDialog(nullptr);
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    TShtampDialogTest::TearDown();
  }
  bool Open(TCustomChild* w) const {
    return std::find(Host.Children.begin(), Host.Children.end(), w) != Host.Children.end();
  }

  test::THost Host;
  std::vector<test::TTestSheet*> Made;
  std::string Spc, Opened;
  bool Accept = true;

private:
  TSheetWindowMaker FOldMaker;
};

TEST_F(GostSheets, TheEditorsSheetsBecomeTheRunsSheets) {
  TGostSpecifDialog dialog;
  std::vector<std::shared_ptr<IGostSheetWindow>> sheets = dialog.Run(Spc);
  EXPECT_EQ(Opened, "Бок"); // the editor was opened on the file
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(Made.size(), 1u);
  IGostSheetWindow& sheet = *sheets[0];
  EXPECT_EQ(sheet.Caption(), "Комод.000_Спецификации");
  sheet.SetCaption("Комод.000_Спецификации Лист_1");
  EXPECT_EQ(Made[0]->Caption(), "Комод.000_Спецификации Лист_1");

  // Kept as a window: it carries the run's drawing record.
  TDesigner3D ds;
  TDrawingObj record(nullptr);
  record.SetDrawingObjType(dotSpecific);
  sheet.KeepDrawingInfo(record);
  EXPECT_EQ(TDrawingForms::GetChildDrawingObjType(Made[0]), dotSpecific);

  // Into a library: the entry reads back as a sheet, the window goes.
  const std::string file = Dir + "Комод.bln";
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  ASSERT_TRUE(lib);
  lib->CreateDirectory("Комод");
  const std::string entry = "Комод\\" + sheet.Caption() + ".ldw";
  sheet.SaveSheet(lib->GetName() + "\\\\" + entry);
  ASSERT_TRUE(lib->FileExists(entry));
  std::unique_ptr<TLibStream> stream = lib->GetFileStream(entry, fmOpenRead);
  std::unique_ptr<TOblOkn> read = NewOknObl();
  EXPECT_TRUE(TRWFiles::ReadLDWFromStream(*stream, read.get()));
  sheet.Close();
  EXPECT_FALSE(Open(Made[0]));
  sheet.Close(); // once gone, nothing more
}

TEST_F(GostSheets, ACancelledEditorMakesNoSheet) {
  Accept = false;
  EXPECT_TRUE(TGostSpecifDialog().Run(Spc).empty());
  EXPECT_TRUE(Made.empty());
}

} // namespace
} // namespace orv
