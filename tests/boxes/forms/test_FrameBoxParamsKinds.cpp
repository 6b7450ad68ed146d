/*
 * Exercises the frames of three drawer kinds through their adapters, without the page control
 * around them. A shared fixture template builds an adapter on a bare sheet; a test sets fields on
 * the item, loads it, clicks or types into the frame, and then looks at the controls, at the
 * adapter's working copy, or at the item after an apply. Copy and item are compared apart because
 * values hidden from view live on in the copy and bad input must not get past it. Pictures are
 * checked by resource name, and one last test puts the three kinds onto one page control.
 */
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "TessalornFormsSupport.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"
#include "boxes/forms/FrameBoxHoleList.h"
#include "boxes/forms/FrameBoxParams.h"
#include "boxes/forms/FrameBoxParamsBoard.h"
#include "boxes/forms/FrameBoxParamsKorob.h"
#include "boxes/forms/FrameBoxParamsSys.h"
#include "furniture/ParamFasteners.h"

namespace orv {
namespace {

// An adapter of the kind on a tab sheet of its own, with the library item
// it shows.
template <class A, class P> class KindFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::TestApp();
    TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
    Item.SetDefaults();
    // Clearing the widths first leaves exactly one, 450, as the active entry, whatever the
    // defaults contain.
    Item.BoxWidthList().Clear();
    Item.BoxWidthList().AddNew().FWidth = 450;
    Item.BoxWidthList().SetActiveIndex(0);
    Sheet = std::make_unique<QWidget>();
    Adapter = TBoxesFrameAdapter::Create<A>(Sheet.get());
  }
  // The adapter goes before the sheet it was created on; the other order would leave it alive with
  // its parent widget gone.
  void TearDown() override {
    Adapter.reset();
    Sheet.reset();
  }
  // At the adapter the flag means editable, the opposite of the page control's LoadBoxParams,
  // whose second argument means read-only.
  void Load(bool enabled = true) { Adapter->LoadBoxParams(&Item, enabled); }
  // Starts from an empty list, so what Errors holds afterwards comes from this apply alone and can
  // be compared as a whole.
  bool Apply() {
    Errors.clear();
    return Adapter->ApplyBoxParams(Errors);
  }
  // Asks the adapter at each call and keeps no pointer, so after a second load it refers to the
  // current copy.
  P& Copy() { return *Adapter->GetParams(); }
  std::string Joined() const {
    std::string s;
    for (const std::string& e : Errors)
      s += e + "; ";
    return s;
  }
  static bool ExplicitlyEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_Disabled); }

  P Item;
  std::unique_ptr<QWidget> Sheet;
  std::unique_ptr<A> Adapter;
  std::vector<std::string> Errors;
};

// Writes a small red bitmap into the test output folder and returns its path. The format is passed
// by name, so the file is a BMP whatever its ending; an existing file is overwritten.
std::string PictureFile(const char* name) {
  std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "box_kind_frames";
  std::filesystem::create_directories(dir);
  std::string file = (dir / name).string();
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  image.save(QString::fromStdString(file), "BMP");
  return file;
}

// ---- Metal systems ----

class SysFrameTest : public KindFrameTest<TBoxesFrameAdapterSys, TBoxParamsSys> {
protected:
  TFrmBoxParamsSys* F() { return Adapter->GetFrame(); }
  TStringGrid* Grid() { return F()->StringGridBottom; }
  // Item 0 is the drawer with a facade, 1 the inner drawer with a false front. click() emits
  // clicked as a user's click would, which setChecked does not.
  void ClickFront(int item) { F()->RadioGroupFasFalsh->Buttons()->button(item)->click(); }
  void ClickBack(int item) { F()->RadioGroupZad->Buttons()->button(item)->click(); }
};

TEST_F(SysFrameTest, HiddenRowOfReductionsKeepsItsValues) {
  Item.FFacadeType = bsftFalsity;
  // Four different values, so a swapped cell would show. Cells are addressed column first: 1 and 2
  // fill row 1, while 3 and 4 fill row 2, the one that disappears with a facade.
  Item.FMinusFalsityDSPBackDSP = 1;
  Item.FMinusFalsityDSPBackNotDSP = 2;
  Item.FMinusFalsityNotDSPBackDSP = 3;
  Item.FMinusFalsityNotDSPBackNotDSP = 4;
  Load();
  ASSERT_EQ(Grid()->RowCount(), 3);
  EXPECT_EQ(Grid()->Cell(0, 0), " L - Ld =");
  EXPECT_EQ(Grid()->Cell(1, 0), "ДСП");
  EXPECT_EQ(Grid()->Cell(2, 0), "Профиль");
  EXPECT_EQ(Grid()->Cell(0, 1), "ДСП");
  EXPECT_EQ(Grid()->Cell(0, 2), "Профиль");
  // Typed into the row that is about to vanish. The click must carry 7.5 into the copy before the
  // grid shrinks to two rows, otherwise the old 3 would come back.
  Grid()->SetCell(1, 2, "7.5");
  ClickFront(0); // "Ящик с фасадом"
  EXPECT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Grid()->Cell(0, 1), "");
  EXPECT_EQ(Grid()->Cell(1, 1), "1");
  EXPECT_EQ(Copy().FMinusFalsityNotDSPBackDSP, 7.5);
  EXPECT_EQ(Copy().FMinusFalsityNotDSPBackNotDSP, 4);
  // The sheet is not shown, so isVisible would be false for the controls on it. isVisibleTo asks
  // whether the label would appear if the frame did.
  EXPECT_FALSE(F()->LabelBottomFront->isVisibleTo(F()));
  ClickFront(1); // "Внутренний ящик"
  ASSERT_EQ(Grid()->RowCount(), 3);
  EXPECT_EQ(Grid()->Cell(0, 1), "ДСП");
  EXPECT_EQ(Grid()->Cell(1, 2), "7.5");
  EXPECT_EQ(Grid()->Cell(2, 2), "4");
  EXPECT_TRUE(F()->LabelBottomFront->isVisibleTo(F()));

  // With a facade the hidden row is saved from the copy.
  ClickFront(0);
  Grid()->SetCell(1, 1, "11");
  Grid()->SetCell(2, 1, "12");
  // The visible row gives 11 and 12, the copy gives 7.5 and 4, so one apply fills the four fields
  // from two sources.
  ASSERT_TRUE(Apply()) << Joined();
  EXPECT_EQ(Item.FFacadeType, bsftFacade);
  EXPECT_EQ(Item.FMinusFalsityDSPBackDSP, 11);
  EXPECT_EQ(Item.FMinusFalsityDSPBackNotDSP, 12);
  EXPECT_EQ(Item.FMinusFalsityNotDSPBackDSP, 7.5);
  EXPECT_EQ(Item.FMinusFalsityNotDSPBackNotDSP, 4);
}

TEST_F(SysFrameTest, ReductionsLandByCell) {
  Item.FFacadeType = bsftFalsity;
  Load();
  // The digits name the cell: 21 is column 2, row 1. The column picks the material of the back and
  // the row that of the front.
  Grid()->SetCell(1, 1, "11");
  Grid()->SetCell(2, 1, "21");
  Grid()->SetCell(1, 2, "12");
  Grid()->SetCell(2, 2, "22");
  ASSERT_TRUE(Apply()) << Joined();
  EXPECT_EQ(Item.FMinusFalsityDSPBackDSP, 11);
  EXPECT_EQ(Item.FMinusFalsityDSPBackNotDSP, 21);
  EXPECT_EQ(Item.FMinusFalsityNotDSPBackDSP, 12);
  EXPECT_EQ(Item.FMinusFalsityNotDSPBackNotDSP, 22);
  // A facade system loads two rows with an empty row header.
  TBoxParamsSys facade;
  facade.SetDefaults();
  // This value has no cell in a two-row grid, so it has to arrive in the copy straight from the
  // item.
  facade.FMinusFalsityNotDSPBackDSP = 9;
  Adapter->LoadBoxParams(&facade, true);
  EXPECT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Grid()->Cell(0, 1), "");
  EXPECT_EQ(Copy().FMinusFalsityNotDSPBackDSP, 9);
}

TEST_F(SysFrameTest, BackOnTopAndFalseFrontPicturesAndEnabling) {
  Item.FFacadeType = bsftFalsity;
  Item.FBackTop = true;
  Load();
  EXPECT_TRUE(F()->LabelBackTop->isVisibleTo(F()));
  // A back on top switches off the insert depth for the back, while the false front keeps its own
  // depth and height open. Both conditions reverse after the two clicks further down.
  EXPECT_FALSE(ExplicitlyEnabled(F()->EditBottomInsertBackPanel));
  EXPECT_FALSE(ExplicitlyEnabled(F()->LabelBottomInsertBackPanel));
  EXPECT_TRUE(ExplicitlyEnabled(F()->EditBottomInsertFrontPanel));
  EXPECT_TRUE(ExplicitlyEnabled(F()->EditVisotaFalsh));
  EXPECT_EQ(F()->ImageKonstr->ResName, "MetaBoxParamsFalsityBackTop");
  EXPECT_EQ(F()->FrmHolesFacade->GroupBoxHoles->title().toStdString(), "Установка передней панели");
  EXPECT_TRUE(F()->FrmHolesFacade->RadioGroupHolesBase->isVisibleTo(F()->FrmHolesFacade));
  EXPECT_EQ(F()->FrmHolesFacade->ImageFast->ResName, "USTFALSHBAZANIZ");
  EXPECT_EQ(F()->FrmHolesBack->ImageFast->ResName, "USTZADBAZANIZ");
  EXPECT_EQ(F()->FrmHolesBottom->ImageFast->ResName, "USTDNO2");
  EXPECT_FALSE(F()->FrmHolesBottom->RadioGroupHolesBase->isVisibleTo(F()->FrmHolesBottom));
  EXPECT_EQ(F()->ImageNeo->ResName, "YMinBox");
  EXPECT_EQ(F()->ImageAdv1->ResName, "StandartAdv1");
  EXPECT_EQ(F()->ImageInsertBottomInFrontBack->ResName, "USTPEREDZAD");
  // A base change of the front holes turns their picture.
  F()->FrmHolesFacade->RadioGroupHolesBase->Buttons()->button(1)->click();
  EXPECT_EQ(F()->FrmHolesFacade->ImageFast->ResName, "USTFALSHBAZAVERH");
  F()->FrmHolesBack->RadioGroupHolesBase->Buttons()->button(1)->click();
  EXPECT_EQ(F()->FrmHolesBack->ImageFast->ResName, "USTZADBAZAVERH");

  ClickFront(0);
  ClickBack(0);
  EXPECT_EQ(F()->ImageKonstr->ResName, "MetaBoxParamsFacadeBackBottom");
  EXPECT_EQ(F()->FrmHolesFacade->ImageFast->ResName, "USTFAS");
  EXPECT_EQ(F()->FrmHolesFacade->GroupBoxHoles->title().toStdString(), "Установка фасада");
  EXPECT_FALSE(F()->FrmHolesFacade->RadioGroupHolesBase->isVisibleTo(F()->FrmHolesFacade));
  // The base chosen earlier survives both clicks: the back picture keeps its top-base name and
  // gains the _SZ ending.
  EXPECT_EQ(F()->FrmHolesBack->ImageFast->ResName, "USTZADBAZAVERH_SZ");
  EXPECT_FALSE(F()->LabelBackTop->isVisibleTo(F()));
  EXPECT_TRUE(ExplicitlyEnabled(F()->EditBottomInsertBackPanel));
  EXPECT_FALSE(ExplicitlyEnabled(F()->EditBottomInsertFrontPanel));
  EXPECT_FALSE(ExplicitlyEnabled(F()->EditVisotaFalsh));
  // The guide-rail frame shows the drawer-side page only.
  TFrmBoxGuideRails* rails = Adapter->FrameBoxesGuideRails();
  EXPECT_TRUE(rails->PageShown(rails->TabSheetHolesBox));
  EXPECT_FALSE(rails->PageShown(rails->TabSheetHolesSidePlast));
  ASSERT_TRUE(Apply()) << Joined();
  EXPECT_FALSE(Item.FBackTop);
  // The base group of the front is hidden by now, yet its last choice is still saved.
  EXPECT_TRUE(Item.FHolesFrontBaseTop);
  EXPECT_TRUE(Item.FHolesBackBaseTop);
}

TEST_F(SysFrameTest, ReadOnlyFrameKeepsTheInsertDepthsAsTheyAre) {
  Item.FBackTop = true;
  Load(false);
  EXPECT_FALSE(F()->EditBottomInsertBackPanel->isEnabled());
  EXPECT_FALSE(F()->EditVisotaZad->isEnabled());
  EXPECT_TRUE(F()->LabelBackTop->isVisibleTo(F()));
  // Enabling the frame must not switch on the edits blindly: the height opens, but the insert
  // depth stays off because the back is still on top.
  Adapter->SetEnabledBox(true);
  EXPECT_TRUE(F()->EditVisotaZad->isEnabled());
  EXPECT_FALSE(ExplicitlyEnabled(F()->EditBottomInsertBackPanel));
}

TEST_F(SysFrameTest, SavingListsEveryBadValue) {
  Item.HoleListBottom().AddNew(); // a hole whose template has no diameter
  // This hole has a diameter, so the template check has no complaint about it; its one fault is
  // the cell typed below.
  THoleFastener* front = Item.HoleListFront().AddNew().Hole();
  front->d = 5;
  front->x = 20;
  Item.FBackHeight = 80;
  Load();
  F()->EditVisotaZad->setText("abc");
  TStringGrid* holes = F()->FrmHolesFacade->StringGridHoleList;
  ASSERT_NE(holes->Object(1), nullptr);
  holes->SetCell(1, 1, "4-");
  EXPECT_FALSE(Apply());
  // Three faults are planted and each message must occur once, so saving carries on past a bad
  // value and collects the rest.
  auto count = [&](const char* text) { return std::count(Errors.begin(), Errors.end(), std::string(text)); };
  EXPECT_EQ(count("Не выбрано крепежное отверстие"), 1);
  EXPECT_EQ(count("Некорректный ввод параметров"), 1);
  EXPECT_EQ(count("Некорректный ввод параметров в таблице"), 1);
  EXPECT_EQ(BoxEditColor(F()->EditVisotaZad), clAqua);
  EXPECT_EQ(BoxEditColor(F()->EditSideHeight), clWindow);
  // A value that cannot be read lands in the copy as 0, here in place of 80 and 20.
  EXPECT_EQ(Copy().FBackHeight, 0);
  EXPECT_EQ(Copy().HoleListFront().Items(0).Hole()->x, 0);
  // Nothing reached the library item.
  EXPECT_EQ(Item.FBackHeight, 80);
  EXPECT_EQ(Item.HoleListFront().Items(0).Hole()->x, 20);
}

TEST_F(SysFrameTest, EditsTakeAnyKeyAndPictureFileIsShownWhenItExists) {
  Item.FPictureFile = PictureFile("sys.bmp");
  Load();
  EXPECT_EQ(F()->EditRisBox->text().toStdString(), Item.FPictureFile);
  EXPECT_FALSE(F()->ImageRisBox->Empty());
  // The height edit takes a letter, unlike the edits of the carcass drawers, which filter their
  // keys. Here a bad text is caught by the number check at the apply.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  F()->EditVisotaZad->clear();
  QApplication::sendEvent(F()->EditVisotaZad, &key);
  EXPECT_EQ(F()->EditVisotaZad->text().toStdString(), "a");
  TBoxParamsSys other;
  other.SetDefaults();
  other.FPictureFile = Item.FPictureFile + ".missing";
  Adapter->LoadBoxParams(&other, true);
  EXPECT_TRUE(F()->ImageRisBox->Empty());
}

// ---- Carcass drawers ----

class KorobFrameTest : public KindFrameTest<TBoxesFrameAdapterKorob, TBoxParamsKorob> {
protected:
  TFrmBoxParamsKorob* F() { return Adapter->GetFrame(); }
};

TEST_F(KorobFrameTest, NoBottomHidesTheDepthAndRelabelsTheWidth) {
  Item.FBottomExist = false;
  Load();
  // The box means no bottom, the reverse of FBottomExist, so the one click that unchecks it has to
  // save true.
  EXPECT_TRUE(F()->CheckBoxDnoKulakNet->isChecked());
  EXPECT_FALSE(F()->EditYKulak->isVisibleTo(F()));
  EXPECT_FALSE(F()->LabelYKulak->isVisibleTo(F()));
  EXPECT_EQ(F()->LabelXKulak->text().toStdString(), "На сколько ширина ящика меньше ширины ниши");
  F()->CheckBoxDnoKulakNet->click();
  EXPECT_TRUE(F()->EditYKulak->isVisibleTo(F()));
  EXPECT_EQ(F()->LabelXKulak->text().toStdString(), "Ширина дна ширина ниши минус");
  ASSERT_TRUE(Apply()) << Joined();
  EXPECT_TRUE(Item.FBottomExist);
}

TEST_F(KorobFrameTest, FacadeGridEditsTheHolesAndButtonsOnlySwitchThePicture) {
  Load();
  TStringGrid* g = F()->StringGridFasKulak;
  ASSERT_EQ(g->RowCount(), 6);
  // The six rows spread over three holes: D, H, X and Y1 go to the first hole, Y2 to the second
  // and Y3 to the centre hole, as the checks after the apply confirm.
  const char* captions[] = {"D", "H", "X", "Y1", "Y2", "Y3"};
  const char* typed[] = {"5", "11", "9", "16", "31", "12"};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(g->Cell(0, r), captions[r]);
    g->SetCell(1, r, typed[r]);
  }
  EXPECT_EQ(F()->StringGridBokKulak->RowCount(), 2);
  EXPECT_EQ(F()->StringGridBokKulak->Cell(0, 1), "Y11");
  // The centre hole is there: five holes.
  EXPECT_TRUE(F()->SpeedButtonKulak5->isChecked());
  EXPECT_EQ(F()->ImageFasKulak->ResName, "KULAKFAS5");
  // The picture changes to four holes while the centre hole stays in the copy, so its typed Y3 of
  // 12 is still saved below.
  F()->SpeedButtonKulak4->click();
  EXPECT_EQ(F()->ImageFasKulak->ResName, "KULAKFAS4");
  EXPECT_EQ(F()->ImageKulak->ResName, "YMinKulak");
  EXPECT_EQ(F()->ImageBokKulak->ResName, "KULAKBOK");
  ASSERT_TRUE(Apply()) << Joined();
  THoleFastener* first = Item.HoleListFacade().Items(0).Hole();
  THoleFastener* second = Item.HoleListFacade().Items(1).Hole();
  EXPECT_EQ(first->d, 5);
  EXPECT_EQ(first->h, 11);
  EXPECT_EQ(first->x, 9);
  EXPECT_EQ(first->y, 16);
  EXPECT_EQ(second->y, 31);
  EXPECT_EQ(Item.HoleListFacadeCenter().Count(), 1); // the button stored nothing
  EXPECT_EQ(Item.HoleListFacadeCenter().Items(0).Hole()->y, 12);
  // A bad cell lists the grid's message.
  g->SetCell(1, 2, "x");
  EXPECT_FALSE(Apply());
  EXPECT_EQ(Errors, std::vector<std::string>{"Некорректный ввод параметров в таблице"});
}

TEST_F(KorobFrameTest, PictureFileNameShownAndMissingFileClearsTheImage) {
  Item.FPictureFile = PictureFile("korob.bmp");
  Load();
  EXPECT_EQ(F()->EditRisKulak->text().toStdString(), Item.FPictureFile);
  EXPECT_FALSE(F()->ImageRisKulak->Empty());
  TBoxParamsKorob other;
  other.SetDefaults();
  other.FPictureFile = Item.FPictureFile + ".missing";
  Adapter->LoadBoxParams(&other, true);
  EXPECT_EQ(F()->EditRisKulak->text().toStdString(), other.FPictureFile);
  EXPECT_TRUE(F()->ImageRisKulak->Empty());
}

TEST_F(KorobFrameTest, EditsFilterKeysAndBadNumbersMarkTheirEdit) {
  Load();
  F()->EditLNishaKulak->clear();
  for (const char* k : {"-", "1", "a", ",", "5"}) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(k));
    QApplication::sendEvent(F()->EditLNishaKulak, &e);
  }
  EXPECT_EQ(F()->EditLNishaKulak->text().toStdString(), "-1.5");
  // So do the cell editors of the facade grid.
  TStringGrid* g = F()->StringGridFasKulak;
  // Qt counts row first, so item(0, 1) is the cell that Cell would call (1, 0), the D value.
  // editItem opens its editor as a line edit inside the viewport, where findChild picks it up.
  g->editItem(g->item(0, 1));
  auto* editor = g->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (const char* k : {"2", "x", ",", "5"}) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(k));
    QApplication::sendEvent(editor, &e);
  }
  EXPECT_EQ(editor->text().toStdString(), "2.5");
  g->closePersistentEditor(g->item(0, 1));
  // Empty text counts as a bad number, not as 0.
  F()->EditZazKulak->setText("");
  EXPECT_FALSE(Apply());
  // The minus sign may be typed, but no size is negative: the range is told.
  EXPECT_EQ(Errors, (std::vector<std::string>{"Значение \"Ширина ниши\" должно быть от 0 до 99999",
                                              "Некорректный ввод параметров"}));
  EXPECT_EQ(BoxEditColor(F()->EditZazKulak), clAqua);
  // Although -1.5 is a readable number, being out of range marks the edit just like text that is
  // not one.
  EXPECT_EQ(BoxEditColor(F()->EditLNishaKulak), clAqua);
}

// ---- Pull-out shelves ----

class BoardFrameTest : public KindFrameTest<TBoxesFrameAdapterBoard, TBoxParamsBoard> {
protected:
  TFrmBoxParamsBoard* F() { return Adapter->GetFrame(); }
};

TEST_F(BoardFrameTest, ControlsPicturesAndPropertyGrid) {
  Item.FBoxDepthMinus = 12.5;
  Item.FKorpPlus = 30;
  Item.FOffsetSide = 2;
  Item.FOffsetFastSideBottom = 9;
  Item.FOffsetFastHole2 = 64;
  Item.FPictureFile = "/nonexistent/picture.bmp";
  Load();
  EXPECT_EQ(F()->PageControlStandart->currentIndex(), 0);
  EXPECT_EQ(F()->EditRailsX1->text().toStdString(), "12.5");
  EXPECT_EQ(F()->EditRailsX2->text().toStdString(), "30");
  EXPECT_EQ(F()->EditRisNapr->text().toStdString(), Item.FPictureFile);
  EXPECT_TRUE(F()->ImageRisNapr->Empty());
  // isHidden is true for a widget hidden by itself, not for one that merely waits for its parent
  // to be shown, so it tells something even on this unshown sheet.
  EXPECT_TRUE(F()->RadioGroupNapr->isHidden());
  EXPECT_EQ(F()->ImageDno->ResName, "BoardRailsBottom");
  EXPECT_EQ(F()->ImageYMin->ResName, "YminNapr");
  EXPECT_EQ(F()->ImageAdv1->ResName, "BoardAdv1");
  EXPECT_EQ(F()->ImageAdv1->toolTip().toStdString(), "Длина ящика = Длина направляющих - <Значение>");
  TStringGrid* g = F()->StringGridPaz;
  ASSERT_EQ(g->RowCount(), 3);
  EXPECT_EQ(g->Cell(0, 0), "X1");
  EXPECT_EQ(g->Cell(1, 0), "2");
  EXPECT_EQ(g->Cell(0, 2), "Y2");
  EXPECT_EQ(g->Cell(1, 2), "64");
  // Side-face holes only while the drawer-side page is hidden.
  TFrmBoxGuideRails* rails = Adapter->FrameBoxesGuideRails();
  EXPECT_NE(rails->PageShown(rails->TabSheetHolesSidePlast), rails->PageShown(rails->TabSheetHolesBox));
  g->SetCell(1, 1, "10");
  F()->EditY2Min->setText("18");
  ASSERT_TRUE(Apply()) << Joined();
  EXPECT_EQ(Item.FOffsetFastSideBottom, 10);
  EXPECT_EQ(Item.FOffsetBottomFast, 18);
  EXPECT_EQ(Item.FBoxDepthMinus, 12.5);
  // Switching the editable state rebuilds the grid from what was typed.
  g->SetCell(1, 0, "4");
  // No apply follows, so the typed 4 can survive the rebuild only if SetEnabledBox first stores
  // the grid in the copy; otherwise the old 2 would return.
  Adapter->SetEnabledBox(false);
  EXPECT_EQ(g->Cell(1, 0), "4");
  EXPECT_EQ(Copy().FOffsetSide, 4);
  EXPECT_FALSE(F()->EditRailsX1->isEnabled());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST(KindPages, ThePageControlShowsEachKindOnItsOwnPage) {
  test::TestApp();
  TBoxKernel::SetResourceFile(ORV_TEST_BOXES_RES);
  TFrmBoxParams pages;
  pages.InitBoxes();
  TBoxParamsSys sys;
  TBoxParamsBoard board;
  TBoxParamsKorob korob;
  for (TBoxParamsCustom* item : {static_cast<TBoxParamsCustom*>(&sys), static_cast<TBoxParamsCustom*>(&board),
                                 static_cast<TBoxParamsCustom*>(&korob)})
    item->SetDefaults();
  pages.LoadBoxParams(&sys, false);
  EXPECT_NE(dynamic_cast<TBoxesFrameAdapterSys*>(pages.CurrentAdapter()), nullptr);
  EXPECT_NE(dynamic_cast<TFrmBoxParamsSys*>(pages.CurrentAdapter()->FrameCustom()), nullptr);
  EXPECT_EQ(pages.tabText(pages.currentIndex()).toStdString(), "Система Box");
  pages.LoadBoxParams(&board, true);
  EXPECT_NE(dynamic_cast<TFrmBoxParamsBoard*>(pages.CurrentAdapter()->FrameCustom()), nullptr);
  EXPECT_EQ(pages.tabText(pages.currentIndex()).toStdString(), "Выдвижная полка");
  // Read-only loads pick their page in the same way, and the apply below still succeeds on one.
  pages.LoadBoxParams(&korob, true);
  EXPECT_NE(dynamic_cast<TFrmBoxParamsKorob*>(pages.CurrentAdapter()->FrameCustom()), nullptr);
  EXPECT_EQ(pages.tabText(pages.currentIndex()).toStdString(), "Короб");
  std::vector<std::string> errors;
  EXPECT_TRUE(pages.ApplyBoxParams(errors));
  EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace orv
