// The line-type, layers and layer-separation dialogs on the screen: what
// they show of their models, the controls forwarding to the models, the
// pictures, and the layout at the default size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/forms/FormSloy2D.h"
#include "commands2d/forms/FormTLChange.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Builds a document with four layers on top of the 2D fixture and notes the messages shown. The
// application object has to exist before any dialog, and the commands are started before the
// document is made.
class FormLayersTest : public TDoc2DTest {
protected:
  void SetUp() override {
    WidgetApp();
    TDoc2DTest::SetUp();
    StartUpCommands2D();
    Doc = NewOknObl();
    TOblWid* view = Gpr().TekWid;
    // AddS is given the current count as the new layer's number, so the numbers run on without a
    // gap up to 3.
    while (view->Count() < 4)
      view->AddS(view->Count(), "", true);
  }
  void TearDown() override {
    // The document goes before the base fixture is torn down, in the reverse order of SetUp.
    Doc.reset();
    TDoc2DTest::TearDown();
  }
  std::unique_ptr<TOblOkn> Doc;
  TNotingPresenter Messages;
};

TEST_F(FormLayersTest, PicturesAreDrawnOnTransparentSilver) {
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const QPixmap pix = LayerPicture(n);
    ASSERT_FALSE(pix.isNull());
    // Converting to one known format makes the alpha of each pixel readable, whatever format the
    // pixmap uses.
    const QImage img = pix.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    int opaque = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) != 0) ++opaque;
    // Guards against a picture that is wholly transparent, which the corner check alone would let
    // through.
    EXPECT_GT(opaque, 0);
  }
  // 0 and 8 lie just outside the valid numbers 1 to 7 and give a null pixmap.
  EXPECT_TRUE(LayerPicture(0).isNull());
  EXPECT_TRUE(LayerPicture(8).isNull());
}

TEST_F(FormLayersTest, LineTypeDialogFollowsItsModel) {
  TFormTLChange model;
  TFormTLChangeDialog dialog(model);
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(LayoutFaults(&dialog).empty());
  ASSERT_EQ(dialog.ListBoxLineTypes()->count(), 10);
  EXPECT_EQ(dialog.ListBoxLineTypes()->item(9)->text(), QStringLiteral("Вспомогательная"));
  EXPECT_EQ(dialog.ListBoxLineTypes()->currentRow(), 0);
  EXPECT_TRUE(dialog.ColorButton(1)->isChecked());
  dialog.ListBoxLineTypes()->setCurrentRow(9);
  EXPECT_EQ(model.ItemIndex, 9);
  EXPECT_FALSE(dialog.ColorButton(3)->isEnabled());
  // Leaving row 9 has to enable button 3 again, since click() does nothing on a disabled button.
  dialog.ListBoxLineTypes()->setCurrentRow(2);
  dialog.ColorButton(3)->click();
  EXPECT_EQ(model.IndexC, TFormTLChange::csLayer);
  // A cancelled colour choice keeps the earlier button pressed.
  dialog.ColorButton(2)->click();
  EXPECT_TRUE(dialog.ColorButton(3)->isChecked());
  dialog.SpeedButtonNotEditTl()->click();
  EXPECT_FALSE(dialog.ListBoxLineTypes()->isEnabled());
  EXPECT_TRUE(dialog.ColorButton(4)->isChecked());
  // With the list switched off, the result carries -1 and not the row 2 that was selected before.
  EXPECT_EQ(model.Result().LineTypeNew, -1);
}

TEST_F(FormLayersTest, LayersDialogForwardsCellsAndButtons) {
  TFormSloy2D model;
  TFormSloy2DDialog dialog(model);
  dialog.show();
  QApplication::processEvents();
  QTableWidget* grid = dialog.StringGrid1();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Активен"));
  // Grid rows start at layer 1, so row r shows TablSloev[r + 1]. The press on row 2 below
  // therefore changes layer 3.
  EXPECT_EQ(grid->item(0, 4)->text().toStdString(), Gpr().TablSloev[1]->ImjS);
  EXPECT_TRUE(grid->item(0, 4)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(grid->columnWidth(4), 238);
  emit grid->cellPressed(2, 1);
  EXPECT_EQ(Gpr().TablSloev[3]->SostS, 3);
  dialog.ButtonNew()->click();
  EXPECT_EQ(grid->rowCount(), 4);
  // Setting the item's text makes the table report a change just as a finished cell edit does, and
  // the dialog passes it on to the model.
  grid->item(3, 4)->setText(QStringLiteral("Оси"));
  EXPECT_EQ(model.Names[4], "Оси");
  dialog.CheckBoxNotAll()->setChecked(true);
  EXPECT_TRUE(model.TmpTekslDostup);
  EXPECT_TRUE(dialog.NoActiveVisible()->isEnabled());
  grid->setColumnWidth(4, 200);
  // The width set by hand is looked for in the model only after the dialog is done.
  dialog.done(QDialog::Accepted);
  EXPECT_EQ(model.Columns.Widths[4], 200);
  // The typed name has been checked in model.Names so far; the layer table is checked for it after
  // the model is closed with true.
  model.Close(true);
  EXPECT_EQ(Gpr().TablSloev[4]->ImjS, "Оси");
}

TEST_F(FormLayersTest, SeparationDialogListsTheLayers) {
  TFormRassloenie model;
  TFormRassloenieDialog dialog(model);
  ASSERT_EQ(dialog.ComboBoxSl()->count(), 3);
  EXPECT_EQ(dialog.ComboBoxSl()->currentIndex(), 0);
  // Index 2 means layer 3, with the same shift by one as in the layers grid.
  dialog.ComboBoxSl()->setCurrentIndex(2);
  EXPECT_EQ(model.Layer(), 3);
}

} // namespace
} // namespace orv::test
