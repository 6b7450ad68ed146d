/*
 * Checks the material card window against the TBaseMaterial it edits, and the registration that
 * lets the card open as a modal form and load pictures. The fixture supplies a connected base, an
 * open transaction and a presenter that records messages. Each window test sets up the material
 * first, builds the plain TFrmCardMat from it and then the window, so the type, rounding and
 * texture decide which groups and tabs show. The last test needs no base but replaces global
 * runners, which it restores at its end.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>

#include "../../support/FileTestSupport.h"
#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/forms/FormCardMat.h"

namespace stoverk {
namespace {

using orv::test::LayoutFaults;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;

// Members are destroyed in reverse order, so the transaction goes before the Tmdm whose db1 it
// uses, and the base file's owner goes last.
class CardMatWindow : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    Mdm = std::make_unique<Tmdm>();
    // This local object carries the base name for the connection; the forms receive the separate
    // Options member, which stays at its defaults.
    TBaseOption o;
    o.SetBaseName(Base.FileName());
    ASSERT_TRUE(Mdm->ConnectionBase(o, false));
    Card = std::make_unique<orv::TFbTransaction>(Mdm->db1);
    // A borrowed pointer: Card keeps ownership and has to outlive every use of Call.
    Call.Transaction = Card.get();
  }
  void TearDown() override {
    // Undoes what a test left open. The check is there because a test may already have ended the
    // transaction.
    if (Card->Active()) Card->Rollback();
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  std::unique_ptr<orv::TFbTransaction> Card;
  TBaseOption Options;
  TListIDClass Ids;
  TVarCallCardMaterial Call;
  TNotingPresenter Presenter{orv::mrYes};
};

TEST_F(CardMatWindow, AnEdgeShowsItsGroupsAndTheCloseTestKeepsTheWindowOpen) {
  TBaseMaterial m(1, 1);
  m.SetTypeMaterial(3);
  m.SetName("Кромка");
  // A rounding of 0.5 has to appear as the "multiple" choice with "0.5" in its field. After "round
  // up" is chosen and accepted, the same object holds -1.0.
  m.SetModeRound(0.5);
  TFrmCardMat card(*Mdm, Options, m, Ids, Call);
  FormCardMat w(card);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(LayoutFaults(&w), std::vector<std::string>{});
  EXPECT_EQ(w.windowTitle(), "Материал");
  EXPECT_EQ(w.ParamsGroup()->title(), "Параметры кромочного материала");
  EXPECT_TRUE(w.ExtraGroup()->isVisible());
  EXPECT_FALSE(w.Tabs()->isTabVisible(1)); // no texture
  EXPECT_TRUE(w.findChild<QRadioButton*>("RoundMultiple")->isChecked());
  EXPECT_EQ(w.NumberEdit(TFrmCardMat::nfRoundValue)->text(), "0.5");
  EXPECT_TRUE(w.NumberEdit(TFrmCardMat::nfRoundValue)->isEnabled());
  // click() acts as the user would and emits clicked(), which setChecked() does not.
  w.findChild<QRadioButton*>("RoundUp")->click();
  EXPECT_FALSE(w.NumberEdit(TFrmCardMat::nfRoundValue)->isEnabled());
  // No unit: the message, and the window stays.
  w.accept();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Presenter.Shown.back(), NoMeasureText);
  w.MeasureBox()->setCurrentIndex(1);
  // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the test emits it
  // by hand to let the card learn of the unit.
  emit w.MeasureBox()->activated(1);
  w.accept();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(m.ModeRound(), -1.0);
  EXPECT_TRUE(card.Changed());
}

TEST_F(CardMatWindow, TheTextureTabShowsThePreview) {
  TBaseMaterial m(1, 1);
  m.SetTypeMaterial(2);
  m.SetHasTexture(true);
  // Red sits in the low byte here, so 0x0000FF is pure red, the opposite of the order in the pixel
  // check of the picture test.
  m.ParamTexture().SetColor(0x0000FF);
  TFrmCardMat card(*Mdm, Options, m, Ids, Call);
  FormCardMat w(card);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.ParamsGroup()->title(), "Параметры листового и погонного материалов");
  EXPECT_FALSE(w.ExtraGroup()->isVisible());
  EXPECT_TRUE(w.Tabs()->isTabVisible(1));
  w.Tabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(LayoutFaults(&w), std::vector<std::string>{});
  // No texture file: the colour, a red sphere in the preview.
  EXPECT_TRUE(w.findChild<QRadioButton*>("UseColor")->isChecked());
  const QImage preview = w.PreviewLabel()->pixmap().toImage();
  ASSERT_EQ(preview.size(), QSize(136, 126));
  // (68, 63) is the middle of the 136 by 126 preview. The margin of 100 leaves room for shading on
  // the sphere, while the corner has to be the exact background grey.
  const QColor centre = preview.pixelColor(68, 63);
  EXPECT_GT(centre.red(), centre.green() + 100);
  EXPECT_EQ(preview.pixelColor(1, 1), QColor(102, 102, 102));
}

TEST(CardMatPictures, QtsReadersLoadThePictures) {
  orv::test::WidgetApp();
  // Clearing both runners first makes the HasRunner checks prove that the registration set them.
  auto oldCard = TModalForm<TFrmCardMat>::SetRunner(nullptr);
  auto oldCall = TModalForm<TVarCallCardMaterial>::SetRunner(nullptr);
  RegisterMaterialCardWindow();
  EXPECT_TRUE(TModalForm<TFrmCardMat>::HasRunner());
  EXPECT_TRUE(TModalForm<TVarCallCardMaterial>::HasRunner());
  const std::string dir = orv::test::FreshTestDir("stoverk/card-mat-window");
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(QColor(200, 100, 50));
  const std::string file = dir + "/t.png";
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  orv::TBmpImage pic;
  ASSERT_TRUE(LoadPicture(file, pic));
  EXPECT_EQ(pic.Width, 5);
  EXPECT_EQ(pic.Height, 3);
  // 200, 100 and 50 are C8, 64 and 32 in hex: red is highest and the top byte is zero. PNG is
  // lossless, so the exact value can be expected.
  EXPECT_EQ(pic.Pixels[0], 0xC86432u);
  orv::test::WriteText(dir + "/broken.jpg", "no picture");
  EXPECT_FALSE(LoadPicture(dir + "/broken.jpg", pic));
  SetPictureLoader(nullptr);
  TModalForm<TFrmCardMat>::SetRunner(oldCard);
  TModalForm<TVarCallCardMaterial>::SetRunner(oldCall);
}

} // namespace
} // namespace stoverk
