/*
 * Tests the page of one drawer kind, with most cases going through a visible page control: an item
 * is loaded, controls are clicked or typed into, and results are read from the controls, the
 * working copy or, after an apply, the item. Rails, bottom and construction together decide which
 * choices, hole pages, property rows and pictures are on offer, so one click can change several
 * things. The fastener, groove and file dialogs are replaced by stubs held in program-wide state,
 * and whoever swaps one must put the old one back. Picture loading is also tested by itself on
 * files in a temporary folder.
 */
#include "boxes/forms/FrameBoxParamsStandart.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "TessalornFormsSupport.h"
#include "base/CutParameters.h"
#include "base/FileDialogTable.h"
#include "base/FurnOptions.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.Kernel.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxPageServices.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"
#include "boxes/forms/FrameBoxHoleList.h"
#include "contour/forms/FormCutParams.h"
#include "furniture/FastenerTypes.h"
#include "furniture/ParamFasteners.h"

namespace orv {
namespace {

// The tests lean on these numbers: 5 and 3 are what the item must still hold after a refused
// apply, and the named 4 by 8 groove lets an apply pass for bottoms that need one.
std::unique_ptr<TBoxParamsStandart> MakeStandart() {
  auto box = std::make_unique<TBoxParamsStandart>();
  box->SetDefaults();
  box->FFastSetupBox->SetDefaults();
  box->FFastSetupBottom->SetDefaults();
  box->FFastSetupFacadeVert->SetDefaults();
  box->FFastSetupFacadeHor->SetDefaults();
  box->FFastSetupFacadeHor->FFastAdditionalCountBefore = 2;
  box->FFastSetupFacadeHor->FFastAdditionalCountAfter = 3;
  box->FName = "Ящик";
  box->FKorpPlus = 5;
  box->FOffsetBottomPanel = 3;
  box->FCutForBottom->FName = "Паз 4x8";
  box->FCutForBottom->FWidth = 4;
  box->FCutForBottom->FDepth = 8;
  box->BoxWidthList().AddNew().FWidth = 350;
  box->BoxWidthList().SetActiveIndex(0);
  return box;
}

// Types keys into a control as the user would, through its key filter.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

class StandardPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    Pages = std::make_unique<TFrmBoxParams>();
    Pages->resize(1000, 800);
    Pages->InitBoxes();
    // Shown, because the tests here ask isVisible, which is false for a control whose window is
    // not on show.
    Pages->show();
    Box = MakeStandart();
    // Stands in for the fastener dialog: it counts the calls, keeps the filter and returns no
    // fastener. It captures this, so TearDown has to put the old chooser back before the fixture
    // is gone.
    OldChooser = SetBoxFastChooser([this](const std::string&, const std::string&, TBoxFastFilter filter) {
      ++ChooserCalls;
      LastFilter = filter;
      return std::unique_ptr<TParamFastener>();
    });
  }
  void TearDown() override { SetBoxFastChooser(OldChooser); }

  // Fetches adapter and frame again after the load, so the shortcuts match the page in use. A
  // failed ASSERT returns from Load and not from the calling test, though gtest marks that test as
  // failed all the same.
  void Load(bool readOnly = false) {
    Pages->LoadBoxParams(Box.get(), readOnly);
    Adapter = dynamic_cast<TBoxesFrameAdapterStandart*>(Pages->CurrentAdapter());
    ASSERT_NE(Adapter, nullptr);
    F = Adapter->GetFrame();
  }
  TBoxParamsStandart* Copy() const { return Adapter->GetParams(); }
  std::vector<std::string> PropRows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < F->StringGridPaz->RowCount(); ++r)
      rows.push_back(F->StringGridPaz->Cell(0, r));
    return rows;
  }

  QApplication& App = test::TestApp();
  std::unique_ptr<TFrmBoxParams> Pages;
  std::unique_ptr<TBoxParamsStandart> Box;
  TBoxesFrameAdapterStandart* Adapter = nullptr;
  TFrmBoxParamsStandart* F = nullptr;
  TBoxFastChooser OldChooser;
  int ChooserCalls = 0;
  TBoxFastFilter LastFilter = 0;
};

TEST_F(StandardPageTest, ReadOnlyDisablesEveryEditableControlButTheConstructionGroup) {
  Load(true);
  EXPECT_FALSE(Adapter->EnabledBox());
  // Counts the controls really looked at. Without the check for more than 50, an empty search
  // would let the loop pass with nothing tested.
  int checked = 0;
  for (QWidget* page : {F->TabSheetStandKonstr, F->TabSheetStandFast}) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
      const bool editable = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                            qobject_cast<QAbstractButton*>(w) || dynamic_cast<TStringGrid*>(w);
      // The scroll buttons of a tab bar only turn its pages.
      if (!editable || qobject_cast<QTabBar*>(w->parentWidget())) continue;
      ++checked;
      if (F->GroupBoxKon->isAncestorOf(w))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
      else
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
  }
  EXPECT_GT(checked, 50);
  EXPECT_TRUE(F->GroupBoxKon->isEnabled());
  // The fastener pages can still be looked through.
  EXPECT_TRUE(F->PageControlFast->isEnabled());
  EXPECT_TRUE(Adapter->FrameBoxesGuideRails()->ReadOnlyControls());
}

TEST_F(StandardPageTest, ABadNumberIsListedOnceMarkedFocusedAndKeepsTheItem) {
  Load();
  // The other tab is in front on purpose: the apply must bring back the tab with the bad edit
  // before the focus can be seen there.
  F->PageControlStandart->setCurrentWidget(F->TabSheetStandFast);
  F->EditKorpusN->clear();
  Type(F->EditKorpusN, "2-3");
  EXPECT_EQ(F->EditKorpusN->text().toStdString(), "2-3");
  // A good value beside the bad one: it reaches the copy as 12, while the bad edit becomes 0 there
  // and the item keeps 5 and 3.
  F->EditZazorNakl->setText("12");
  std::vector<std::string> errors;
  EXPECT_FALSE(Pages->ApplyBoxParams(errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Некорректный ввод параметров"});
  EXPECT_EQ(BoxEditColor(F->EditKorpusN), clAqua);
  EXPECT_EQ(F->EditKorpusN->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(F->window()->focusWidget(), F->EditKorpusN);
  EXPECT_EQ(F->PageControlStandart->currentWidget(), F->TabSheetStandKonstr);
  EXPECT_EQ(Copy()->FKorpPlus, 0);
  EXPECT_EQ(Copy()->FOffsetBottomPanel, 12);
  EXPECT_EQ(Box->FKorpPlus, 5);
  EXPECT_EQ(Box->FOffsetBottomPanel, 3);

  F->EditKorpusN->setText("2.5");
  errors.clear();
  EXPECT_TRUE(Pages->ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(BoxEditColor(F->EditKorpusN), clWindow);
  EXPECT_EQ(Box->FKorpPlus, 2.5);
  EXPECT_EQ(Box->FOffsetBottomPanel, 12);

  // A list that already holds a line: nothing is assigned.
  F->EditZazorNakl->setText("20");
  errors = {"Ящик с таким наименованием уже существует."};
  EXPECT_FALSE(Pages->ApplyBoxParams(errors));
  EXPECT_EQ(Box->FOffsetBottomPanel, 12);
}

TEST_F(StandardPageTest, RailsUnderTheBottomDropTheAddOnBottomsAndSwitchTheHolePages) {
  Box->FBoxBottomType = bbtAddOnPanelDSP;
  Load();
  TFrmBoxGuideRails* rails = Adapter->FrameBoxesGuideRails();
  const int sides = F->PageControlFast->indexOf(F->TabSheetFastSides);
  EXPECT_TRUE(rails->PageShown(rails->TabSheetHolesBox));
  EXPECT_FALSE(F->PageControlFast->isTabVisible(sides));
  // The button ids are the values of the rails type, so the enum picks the button. Rails under the
  // bottom rule out bottoms 2 and 3; the checked 3 falls back to 0, and the drawer-side hole page
  // gives way to the side-face page.
  F->RadioGroupNapr->Buttons()->button(bgrtUnderBottom)->click();
  EXPECT_FALSE(F->RBBottomType[2]->isVisible());
  EXPECT_FALSE(F->RBBottomType[3]->isVisible());
  EXPECT_TRUE(F->RBBottomType[0]->isChecked());
  EXPECT_EQ(Adapter->ReadBottomType(), bbtCutsAllPanels);
  EXPECT_EQ(F->ImageDno->ResName, "StandBotCutsPanelsRailUnderBottom");
  EXPECT_TRUE(F->PageControlFast->isTabVisible(sides));
  EXPECT_FALSE(rails->PageShown(rails->TabSheetHolesBox));
  EXPECT_TRUE(rails->PageShown(rails->TabSheetHolesSidePlast));
  // Back to rails at the bottom: the page goes; shown while active, the first page is brought forward.
  F->PageControlFast->setCurrentIndex(sides);
  F->RadioGroupNapr->Buttons()->button(bgrtBottom)->click();
  EXPECT_FALSE(F->PageControlFast->isTabVisible(sides));
  EXPECT_EQ(F->PageControlFast->currentIndex(), 0);
  EXPECT_TRUE(F->RBBottomType[3]->isVisible());

  // Stored together, the add-on bottom gives way at the load's update.
  Box->FBoxGuideRailsType = bgrtUnderBottom;
  // An item may hold a pair that the page does not offer. The load corrects the radio buttons, the
  // copy follows at the apply, and the item then receives the corrected type.
  Load();
  EXPECT_TRUE(F->RBBottomType[0]->isChecked());
  EXPECT_FALSE(F->RBBottomType[3]->isVisible());
  EXPECT_EQ(Copy()->FBoxBottomType, bbtAddOnPanelDSP); // the copy changes at the apply
  std::vector<std::string> errors;
  ASSERT_TRUE(Pages->ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Box->FBoxBottomType, bbtCutsAllPanels);
}

TEST_F(StandardPageTest, ConstructionChangesTheFacadeFastenersAndBottomPictures) {
  Box->FBoxConstruction = bctFrontVert;
  Box->Fasts().SetFacade(TParamFastener::CreateNew(pftMiniFix));
  Load();
  EXPECT_TRUE(F->SpeedButtonKon[2]->isChecked());
  ASSERT_NE(Copy()->Fasts().Facade(), nullptr);
  // Construction 3 does not keep a MiniFix on the facade, so the click drops it from the copy and
  // empties its grid cell.
  F->SpeedButtonKon[3]->click();
  EXPECT_EQ(Adapter->ReadConstruction(), bctFPVertFront);
  EXPECT_EQ(Copy()->Fasts().Facade(), nullptr);
  EXPECT_EQ(F->StringGridFFKrep->Cell(0, 1), "");
  EXPECT_NE(Box->Fasts().Facade(), nullptr); // the item keeps it until an apply

  // A pin suits both constructions: it outlives the way to 2 and back to 3, so the switch discards
  // by fastener type and not across the board.
  Copy()->Fasts().SetFacade(TParamFastener::CreateNew(pftPin));
  F->SpeedButtonKon[2]->click();
  F->SpeedButtonKon[3]->click();
  ASSERT_NE(Copy()->Fasts().Facade(), nullptr);
  EXPECT_EQ(Copy()->Fasts().Facade()->FastType(), pftPin);

  // A bottom in a groove all round: the bottom grid opens no chooser; the others do.
  F->RBBottomType[0]->click();
  // The number names the grid: 3 is the bottom, where a grooved bottom leaves no fastener to
  // choose; 4 asks the chooser for pins alone.
  F->FastGridDblClick(3);
  EXPECT_EQ(ChooserCalls, 0);
  F->FastGridDblClick(4);
  EXPECT_EQ(ChooserCalls, 1);
  EXPECT_EQ(LastFilter, BoxFastFilterOf(pftPin));
  // The real signal takes the same way as the direct call and is refused for the same reason, so
  // the count stays at 1.
  emit F->StringGridDnoKrep->cellDoubleClicked(1, 0);
  EXPECT_EQ(ChooserCalls, 1);
  F->FastGridDblClick(2); // construction 1 has a front panel
  EXPECT_EQ(LastFilter, BoxFastFilterOf(pftScrew) | BoxFastFilterOf(pftPin));

  F->SpeedButtonKon[2]->click();
  F->RBBottomType[2]->click();
  // The groove check box for the facade is on show with this combination: construction 2, an
  // add-on bottom and rails at the bottom. Ticking it switches the picture to its _Cut form and
  // the group title to the facade.
  F->RadioGroupNapr->Buttons()->button(bgrtBottom)->click();
  EXPECT_TRUE(F->CheckBoxFrezFas->isVisible());
  F->CheckBoxFrezFas->click();
  EXPECT_TRUE(F->CheckBoxFrezFas->isChecked());
  EXPECT_EQ(F->ImageDno->ResName, "StandBotAddOnPanelDVPRailBottom_Cut");
  EXPECT_EQ(F->GroupBoxCutBox->title().toStdString(), "Паз на фасаде");
}

TEST_F(StandardPageTest, AMissingBoxGrooveIsListedWithTheGroupCaption) {
  // Width 4 and depth 8 stay set, so the empty name alone makes the groove count as missing.
  Box->FCutForBottom->FName.clear();
  Box->FBoxBottomType = bbtCutsSides;
  Box->FBoxConstruction = bctFPFrontVert;
  Load();
  EXPECT_EQ(F->GroupBoxCutBox->title().toStdString(), "Паз на панелях короба");
  EXPECT_TRUE(F->ButtonBoxCutChoose->isEnabled());
  std::vector<std::string> errors;
  EXPECT_FALSE(Pages->ApplyBoxParams(errors));
  EXPECT_EQ(errors, std::vector<std::string>{"Не задан \"Паз на панелях короба\""});
  EXPECT_EQ(F->window()->focusWidget(), F->ButtonBoxCutChoose);
  // The delete button clears a chosen groove in the copy at once.
  Load();
  // Written past the controls into the copy, so ShowCuts has to be called for the labels and edits
  // to follow.
  Copy()->FCutForBottom->FName = "Паз";
  Copy()->FCutForBottom->FWidth = 4;
  Copy()->FCutForBottom->FDepth = 8;
  Copy()->FCutForBottom->FOffset = 10;
  Adapter->ShowCuts();
  EXPECT_EQ(F->LabelBoxCutName->text().toStdString(), "Паз");
  EXPECT_EQ(F->EditBoxCutDX->text().toStdString(), "10");
  F->ButtonBoxCutDelete->click();
  EXPECT_TRUE(Copy()->FCutForBottom->FName.empty());
  EXPECT_EQ(Copy()->FCutForBottom->FOffset, 0);
  EXPECT_EQ(F->EditBoxCutH->text().toStdString(), "0");
  // An inset bottom needs no groove.
  F->RBBottomType[4]->click();
  errors.clear();
  EXPECT_FALSE(F->ButtonBoxCutChoose->isEnabled());
  EXPECT_TRUE(Pages->ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
}

TEST_F(StandardPageTest, IntervalLabelsFollowEveryKeystrokeAndCountsAreSaved) {
  Load();
  F->Korob.EditInter->clear();
  F->Korob.EditInter->setFocus();
  Type(F->Korob.EditInter, "3");
  ASSERT_EQ(F->Korob.IntervalLabels.size(), 4u);
  EXPECT_EQ(F->Korob.IntervalLabels[0]->text().toStdString(), "До 3");
  // Appended to the 3, giving 320, so both pairs of labels must read 320 and not 20.
  Type(F->Korob.EditInter, "20");
  std::vector<std::string> texts;
  for (QLabel* l : F->Korob.IntervalLabels)
    texts.push_back(l->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"До 320", "Свыше 320", "До 320", "Свыше 320"}));
  // The other groups keep their labels.
  EXPECT_EQ(F->Dno.IntervalLabels[1]->text().toStdString(), "Свыше 200");
  EXPECT_EQ(F->FacadeHor.IntervalLabels.size(), 2u);
  for (QComboBox* c :
       {F->Korob.MainBefore, F->Korob.AdditionalAfter, F->FacadeHor.MainAfter, F->Dno.AdditionalBefore}) {
    ASSERT_EQ(c->count(), 4);
    EXPECT_EQ(c->itemText(0).toStdString(), "0");
    EXPECT_EQ(c->itemText(3).toStdString(), "3");
  }
  // The one "Крепить" box of the facade serves both directions.
  F->CheckBox2->setChecked(false);
  // The list entries run from 0 to 3, so index 3 is also the count 3. It is saved although
  // fastening is switched off.
  F->FacadeHor.MainAfter->setCurrentIndex(3);
  std::vector<std::string> errors;
  ASSERT_TRUE(Pages->ApplyBoxParams(errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Box->FFastSetupBox->FSizeInter, 320);
  EXPECT_EQ(Box->FFastSetupFacadeHor->FFastMainCountAfter, 3);
  // These were 2 and 3 in the item; the apply stores 0 for both, while the main count is kept.
  EXPECT_EQ(Box->FFastSetupFacadeHor->FFastAdditionalCountBefore, 0);
  EXPECT_EQ(Box->FFastSetupFacadeHor->FFastAdditionalCountAfter, 0);
  EXPECT_FALSE(Box->FFastSetupFacadeHor->FSetupFastener);
  EXPECT_FALSE(Box->FFastSetupFacadeVert->FSetupFastener);
}

TEST_F(StandardPageTest, PropertyRowsFollowRailsAndBottomAndTypedValuesReachTheCopy) {
  Box->FBoxGuideRailsType = bgrtSide;
  Box->FBoxBottomType = bbtInsertPanel;
  Box->FBottomInsertDepth = 6;
  Load();
  EXPECT_EQ(PropRows(), (std::vector<std::string>{"X1", "Y1", "X2", "Y2", "Y3"}));
  // Row 4, Y3, shows FBottomInsertDepth; row 2, X2, used below, belongs to FRailsInCutDepth.
  EXPECT_EQ(F->StringGridPaz->Cell(1, 4), "6");
  F->StringGridPaz->SetCell(1, 2, "7.5");
  // The construction click makes the page store the grid: the typed 7.5 must be in the copy
  // without an apply and still stand in its row.
  F->SpeedButtonKon[5]->click();
  EXPECT_EQ(Copy()->FRailsInCutDepth, 7.5);
  EXPECT_EQ(F->StringGridPaz->Cell(1, 2), "7.5");
  // A new load does not write the grid into the new copy.
  F->StringGridPaz->SetCell(1, 2, "9");
  // No apply has happened, so the item still has 0. A load that first saved the grid would carry
  // the 9 over into the new copy.
  Load();
  EXPECT_EQ(Copy()->FRailsInCutDepth, 0);
  EXPECT_EQ(F->StringGridPaz->Cell(1, 2), "0");
}

TEST_F(StandardPageTest, FastenerModeEnablesTheGridsOfTheGroupsThatFasten) {
  // The bottom group does not fasten, so fastener mode must leave its grid disabled although it
  // enables those of the other groups.
  Box->FFastSetupBottom->FSetupFastener = false;
  Load(true);
  EXPECT_FALSE(F->StringGridKorobKrep->isEnabled());
  Pages->EnabledFastener();
  EXPECT_TRUE(F->StringGridKorobKrep->isEnabled());
  EXPECT_TRUE(F->StringGridFFKrep->isEnabled());
  EXPECT_TRUE(F->StringGridShkantKrep->isEnabled());
  EXPECT_TRUE(F->LabelShkantKrep->isEnabled());
  EXPECT_FALSE(F->StringGridDnoKrep->isEnabled());
  EXPECT_FALSE(F->EditKorpusN->isEnabled());
}

TEST_F(StandardPageTest, TheGrooveButtonsChooseFromTheSettingsGrooves) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orv_box_grooves_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TOvParams settings((dir / "Settings.xml").string(), false);
  // Settings are program-wide: from here to the restore at the end the page reads this temporary
  // set. The old pointer has to go back before the local settings object is destroyed.
  TOvParams* oldSettings = SetOvParams(&settings);
  // The grooves as another program left them in the file: the page reads it again.
  {
    TCutEdgeDocument other;
    other.LoadFromFile(settings.CutEdgeFileName());
    for (const char* name : {"Паз 4", "Паз 16"}) {
      TCutParams& cut = other.Cuts().Add();
      cut.FCutType = ctRectangle;
      cut.FName = name;
      cut.FWidth = std::string(name) == "Паз 4" ? 4 : 16;
      cut.FDepth = 8;
    }
    // Called before the save, so that a document settings keeps in memory dates from before the
    // two grooves. The choose button then finds them only by reading the file again.
    settings.CutEdgeDoc();
    other.SaveToFile();
  }
  auto oldExecute = TFrmCutParams::Execute;
  int shown = 0;
  // Plays the user in the dialog: selects row 1, the second groove in the order they were added,
  // and accepts. Execute is a replaceable static, saved above and restored at the end.
  TFrmCutParams::Execute = [&](TFrmCutParams& form) {
    ++shown;
    form.VTCutList->setCurrentCell(1, 0);
    return int(QDialog::Accepted);
  };
  Box->FBoxGuideRailsType = bgrtSide;
  Load();
  F->ButtonRailsCutChoose->click();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Copy()->FCutForRails->FName, "Паз 16");
  EXPECT_EQ(F->LabelRailsCutName->text().toStdString(), "Паз 16");
  EXPECT_EQ(F->EditRailsCutH->text().toStdString(), "16");
  // Cancelled: the groove stays.
  TFrmCutParams::Execute = [](TFrmCutParams&) { return int(QDialog::Rejected); };
  F->ButtonBoxCutChoose->click();
  EXPECT_EQ(Copy()->FCutForBottom->FName, "Паз 4x8");
  F->ButtonRailsCutDelete->click();
  EXPECT_TRUE(Copy()->FCutForRails->FName.empty());
  EXPECT_EQ(Copy()->FCutForRails->FWidth, 0);
  TFrmCutParams::Execute = oldExecute;
  SetOvParams(oldSettings);
  std::filesystem::remove_all(dir);
}

TEST_F(StandardPageTest, GridCellEditorsFilterTheirKeys) {
  Load();
  QTableWidgetItem* cell = F->StringGridPaz->item(0, 1);
  ASSERT_NE(cell, nullptr);
  F->StringGridPaz->editItem(cell);
  QLineEdit* editor = F->StringGridPaz->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  Type(editor, "1x,5");
  EXPECT_EQ(editor->text().toStdString(), "1.5");
}

// ---- pictures named by files ----

class PictureFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() / ("orv_box_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string File(const char* name) const { return (Dir / name).string(); }

  QApplication& App = test::TestApp();
  std::filesystem::path Dir;
};

TEST_F(PictureFileTest, OnlyARegularReadablePictureBelowTheLimitIsShown) {
  TBoxImage image;
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(File("a.bmp")), "BMP"));
  EXPECT_TRUE(LoadBoxPictureFile(&image, File("a.bmp")));
  EXPECT_FALSE(image.Empty());
  EXPECT_EQ(image.Picture().width(), 8);

  // Not a picture, a missing file, a folder: empty, as for a missing file.
  std::ofstream(File("text.bmp")) << "not a picture";
  ::mkfifo(File("pipe.jpg").c_str(), 0600);
  std::filesystem::create_directories(Dir / "folder.bmp");
  // One byte above the limit (sparse), and a bitmap exactly at it would be read.
  {
    std::ofstream big(File("big.bmp"), std::ios::binary);
    big.seekp(MaxBoxPictureFileSize);
    big.put('\0');
  }
  ASSERT_EQ(std::filesystem::file_size(File("big.bmp")), static_cast<uintmax_t>(MaxBoxPictureFileSize) + 1);
  // The named pipe has no writer and /dev/zero has no end, so a loader that simply opened and read
  // them would hang the test. They have to be turned away by file type before any read.
  for (const std::string& name : {File("text.bmp"), File("missing.bmp"), File("pipe.jpg"), File("folder.bmp"),
                                  File("big.bmp"), std::string("/dev/zero"), std::string()}) {
    EXPECT_FALSE(LoadBoxPictureFile(&image, name)) << name;
    EXPECT_TRUE(image.Empty()) << name;
    // Loads a good picture again, so that the next bad name has something to clear; an image that
    // was already empty would prove nothing.
    ASSERT_TRUE(LoadBoxPictureFile(&image, File("a.bmp")));
  }
}

TEST_F(PictureFileTest, TheDrawerPictureIsShownFromItsFileOnLoad) {
  TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(File("box.jpg")), "JPG"));
  TFrmBoxParams pages;
  pages.InitBoxes();
  auto box = MakeStandart();
  box->FPictureFile = File("box.jpg");
  pages.LoadBoxParams(box.get(), false);
  auto* adapter = dynamic_cast<TBoxesFrameAdapterStandart*>(pages.CurrentAdapter());
  ASSERT_NE(adapter, nullptr);
  EXPECT_FALSE(adapter->GetFrame()->ImageRisNapr->Empty());
  EXPECT_EQ(adapter->GetFrame()->EditRisNapr->text().toStdString(), File("box.jpg"));
  // The same adapter and frame serve the second load, so the picture of the first has to be
  // cleared.
  box->FPictureFile = "/dev/zero";
  pages.LoadBoxParams(box.get(), false);
  EXPECT_TRUE(adapter->GetFrame()->ImageRisNapr->Empty());

  // The picture button: the chosen file goes into the edit and the copy at once.
  auto open = [&](const std::string&, const std::string&, const std::string&, std::string& fileName, bool) {
    fileName = File("box.jpg");
    return true;
  };
  // Both dialog entries get the same stub, which hands back the file name and returns true for
  // accepted. It refers to locals of this test, so the old runner is put back right after the
  // click.
  TFileDialogRunner runner;
  runner.Open = open;
  runner.OpenPicture = open;
  TFileDialogRunner old = TFileDialogTable::SetRunner(runner);
  adapter->GetFrame()->ButtonRisNapr->click();
  TFileDialogTable::SetRunner(old);
  EXPECT_EQ(adapter->GetParams()->FPictureFile, File("box.jpg"));
  EXPECT_EQ(adapter->GetFrame()->EditRisNapr->text().toStdString(), File("box.jpg"));
  EXPECT_FALSE(adapter->GetFrame()->ImageRisNapr->Empty());
  EXPECT_EQ(box->FPictureFile, "/dev/zero");
}

} // namespace
} // namespace orv
