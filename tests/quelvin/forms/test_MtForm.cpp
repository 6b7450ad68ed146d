// The material editor's window on Qt's offscreen platform: the lists, the
// track bars on a selection of several materials, the angle edit, the
// clipboard and the sample renderer's QImage side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <memory>

#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "quelvin/forms/MtForm.h"
#include "view3d/ImportedMesh.h"

namespace orv::quelvin {
namespace {

// Five materials are in the list, but the mesh uses only oak, beech and ash. Maple is the unused
// one that the tests need to tell the two list pages apart.
struct TMtFormTest : ::testing::Test {
  TDesigner3D ds;
  TMaterial *oak, *beech, *ash, *maple;
  void SetUp() override {
    orv::test::WidgetApp();
    // The editor flags are global and outlive the form. They are reset before and after each test,
    // so that no test depends on the one run before it.
    MtEditorFlags() = {};
    oak = ds.MtList()->AddMaterial("Дуб");
    beech = ds.MtList()->AddMaterial("Бук");
    ash = ds.MtList()->AddMaterial("Ясень");
    maple = ds.MtList()->AddMaterial("Клён");
    ds.MtList()->AddMaterial("~$$$Служебный");
    TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
    for (TMaterial* mt : {oak, beech, ash})
      mesh->AddTriList(std::make_unique<TTriangleList>(mt));
  }
  void TearDown() override { MtEditorFlags() = {}; }
};

// Both pages at the window's default size: nothing cut, clipped or
// overlapping; "Удалить материал" only on the page of all materials.
TEST_F(TMtFormTest, BothPagesAreLaidOutAtTheDefaultSize) {
  TMtForm form(&ds, "");
  form.show();
  QCoreApplication::processEvents();
  auto* deleteButton = form.findChild<QPushButton*>("DeleteMaterial");
  ASSERT_NE(deleteButton, nullptr);
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    form.Pages->setCurrentIndex(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(deleteButton->isVisible(), page == 1);
    EXPECT_EQ(orv::test::LayoutFaults(&form), std::vector<std::string>{});
  }
}

TEST_F(TMtFormTest, ListsAndTrackBarsOnASelection) {
  TMtForm form(&ds, "");
  EXPECT_EQ(form.windowTitle().toStdString(), "Настройка текстур материала");
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.UsedList->count(), 3);
  // Four of the five materials: the one whose name starts with "~$$$" is not offered to the user.
  EXPECT_EQ(form.AllList->count(), 4);
  EXPECT_EQ(form.Pages->currentIndex(), 0);
  // Beech was added second but comes first, so the list does not follow the order of adding.
  EXPECT_EQ(form.AllList->item(0)->text().toStdString(), "Бук");
  // The form is never shown in this test, so isVisible would be false for any child. isVisibleTo
  // asks whether the button would show along with the form.
  EXPECT_FALSE(form.btReplace->isVisibleTo(&form)) << "no replacement request";

  form.UsedList->selectAll();
  form.tbReflection->setValue(75);
  for (TMaterial* mt : {oak, beech, ash})
    EXPECT_FLOAT_EQ(mt->MirrorValue(), 0.75f) << mt->MaterialName();
  EXPECT_EQ(form.edReflection->text().toStdString(), "75");
  // The bar's position is not the stored value: 50 gives a shininess of 64, whereas 75 on the
  // reflection bar gave 0.75.
  form.tbSharpness->setValue(50);
  for (TMaterial* mt : {oak, beech, ash})
    EXPECT_FLOAT_EQ(mt->ShinessValue(), 64);
  // Maple is outside the selection and must keep its value.
  EXPECT_FLOAT_EQ(maple->MirrorValue(), 0);

  // Typing into an edit moves its bar, clamped.
  form.edTransparency->setText("150");
  // setText does not emit textEdited, which Qt sends only for the user's typing, so the test emits
  // it. The bar stops at 100, which the material stores as 1.
  emit form.edTransparency->textEdited("150");
  EXPECT_EQ(form.tbTransparency->value(), 100);
  EXPECT_FLOAT_EQ(oak->TransparentValue(), 1);

  // The angle edit and the orientation buttons.
  form.edAngle->setText("00090");
  emit form.edAngle->textEdited("00090");
  EXPECT_FLOAT_EQ(oak->Angle(), 90);
  EXPECT_EQ(form.tbAngle->value(), 90);
  EXPECT_EQ(form.Orientation->checkedId(), 90);

  // No mesh uses maple, so the editor has to turn to the page of all materials to show it.
  form.SetActive(maple);
  EXPECT_EQ(form.Pages->currentIndex(), 1);
  EXPECT_EQ(form.Editor().ActiveMt(), maple);
}

TEST_F(TMtFormTest, CopyAndPasteThroughTheClipboard) {
  TMtForm form(&ds, "");
  oak->SetDiffuseColor(0x336699);
  oak->SetColorUse(true);
  oak->SetBrightValue(0.5f);
  form.SetActive(oak);
  form.CopyParams();
  EXPECT_NE(QApplication::clipboard()->text().toStdString().find("Дуб"), std::string::npos);
  form.SetActive(beech);
  form.PasteParams();
  EXPECT_EQ(beech->DiffuseColor(), TColor(0x336699));
  EXPECT_FLOAT_EQ(beech->BrightValue(), 0.5f);
  // The copied text contains the name "Дуб", yet pasting must transfer only the parameters and
  // leave the target's name alone.
  EXPECT_EQ(beech->MaterialName(), "Бук");

  bool asked = false;
  form.OnMatReplaceQuery = [&](TMaterial* mt) { asked = mt == oak; };
  // The callback was set after the form was made. The button is expected to show once the lists
  // have been updated.
  form.UpdateMtList();
  form.SetActive(oak);
  EXPECT_TRUE(form.btReplace->isVisibleTo(&form));
  form.btReplace->click();
  EXPECT_TRUE(asked);
}

TEST_F(TMtFormTest, SampleRendererIntoQImages) {
  TMaterial mt("Цвет");
  // The lowest byte of a TColor is red: 8369910 is 0x7FB6F6, so red is 0xF6 = 246, green 0xB6 =
  // 182 and blue 0x7F = 127, the colour expected in every pixel.
  mt.SetDiffuseColor(8369910);
  mt.SetColorUse(true);
  QImage image(16, 16, QImage::Format_RGB888);
  RenderMaterialSample(&mt, nullptr, SampleBitmapOf(image), TSampleMode::smFlat);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(image.pixelColor(x, y), QColor(246, 182, 127)) << x << "," << y;

  RenderMaterialSample(&mt, nullptr, SampleBitmapOf(image), TSampleMode::smSphere);
  // The sphere does not reach the corners, so they show two greys of the backdrop instead of the
  // material's colour.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(102, 102, 102));
  EXPECT_EQ(image.pixelColor(15, 0), QColor(51, 51, 51));

  QImage wide(16, 16, QImage::Format_ARGB32);
  wide.fill(QColor(1, 2, 3));
  // The copy has its own pixels, so the comparison at the end shows that the refused call drew
  // nothing before it threw.
  const QImage before = wide.copy();
  try {
    RenderMaterialSample(&mt, nullptr, SampleBitmapOf(wide), TSampleMode::smFlat);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Bitmap.PixelFormat должен быть установлен в pf24bit");
  }
  EXPECT_EQ(wide, before);
}

} // namespace
} // namespace orv::quelvin
