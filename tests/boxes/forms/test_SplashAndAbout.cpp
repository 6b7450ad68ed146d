/*
 * Checks the splash screen, the about box with its link label, and the helper that puts a splash
 * around the creation of the main window. Each test calls test::TestApp() first, because widgets
 * need a QApplication. Sizes, texts and fonts are read straight from the widgets, and pointer
 * movement is imitated by sending events.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPointer>
#include <QPushButton>

#include "TessalornFormsSupport.h"
#include "boxes/forms/FormAbout.h"
#include "boxes/forms/FormSplashScreen.h"
#include "boxes/forms/FormTessalorn.h"
#include "boxes/forms/TessalornApp.h"

namespace orv {
namespace {

TEST(FormSplash, FramelessOnTopWithItsPicture) {
  test::TestApp();
  TFormSplash splash;
  EXPECT_EQ(splash.size(), QSize(424, 254));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_FALSE(splash.ImageLogo->pixmap().isNull());
  EXPECT_TRUE(splash.LabelNotice->font().bold());
  EXPECT_FALSE(LoadResourcePicture("IMAGELOGO_2").isNull());
  // An unknown name raises instead of giving back a null picture.
  EXPECT_THROW(LoadResourcePicture("IMAGELOGO_3"), EResNotFound);
}

TEST(FormAbout, CaptionSizesAndTheVersionLine) {
  test::TestApp();
  TFormAbout about("8.0.3.112", "19.12.2026");
  EXPECT_EQ(about.windowTitle().toStdString(), "О программе");
  EXPECT_EQ(about.size(), QSize(424, 293));
  EXPECT_EQ(about.LabelVer->text().toStdString(), "Версия файла  8.0.3.112");
  EXPECT_EQ(about.LabelDate->text().toStdString(), "Дата  19.12.2026");
  EXPECT_EQ(about.ButtonOK->text().toStdString(), "ОК");
  EXPECT_EQ(about.ButtonOK->size(), QSize(80, 24));
  EXPECT_EQ(about.Panel2->height(), 82);
  EXPECT_EQ(about.PanelVer->height(), 66);
  EXPECT_FALSE(about.ImageLogo->pixmap().isNull());
  EXPECT_TRUE(about.LabelMail->Url().startsWith("mailto:"));
  about.show();
  // The click runs its handler before returning, so the result can be read without exec().
  about.ButtonOK->click();
  EXPECT_EQ(about.result(), QDialog::Accepted);

  TFormAbout program; // the program's own version and this file's date
  // Only the beginning is compared; the rest of the version may change freely.
  EXPECT_TRUE(program.LabelVer->text().startsWith("Версия файла  8."));
}

TEST(FormAbout, LinkUnderlinedAndBlueUnderThePointerBoldKept) {
  test::TestApp();
  TFormAbout about("1", "");
  TLinkLabel* www = about.LabelWWW;
  EXPECT_TRUE(www->font().bold());
  EXPECT_FALSE(www->font().underline());
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  // sendEvent delivers before it returns, so the font can be checked at once and no real pointer
  // is needed.
  QApplication::sendEvent(www, &enter);
  EXPECT_TRUE(www->font().underline());
  // Hovering may only add the underline; a font built anew there would lose the bold.
  EXPECT_TRUE(www->font().bold());
  EXPECT_EQ(www->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(www, &leave);
  EXPECT_FALSE(www->font().underline());
  EXPECT_TRUE(www->font().bold());
  EXPECT_EQ(www->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(CreateWithSplash, SplashIsFreedOnceTheMainWindowExistsAlsoWhenItsCreationRaises) {
  test::TestApp();
  // QPointer turns null when its widget is destroyed, where a raw pointer would dangle.
  QPointer<TFormSplash> seen;
  bool visibleDuringCreation = false;
  auto form = TTessalornApp::CreateWithSplash(
      true,
      [&] {
        // Becomes true only if the splash was handed to the observer and shown before the main
        // window is created.
        visibleDuringCreation = seen && seen->isVisible();
        return std::make_unique<TFrmTessalorn>();
      },
      [&](TFormSplash* s) { seen = s; });
  EXPECT_TRUE(visibleDuringCreation);
  EXPECT_TRUE(seen.isNull());
  EXPECT_TRUE(form);

  QPointer<TFormSplash> hidden;
  // The creator throws after the splash is made: the exception must reach the caller and the
  // splash must still be freed.
  EXPECT_THROW(TTessalornApp::CreateWithSplash(
                   false, []() -> std::unique_ptr<TFrmTessalorn> { throw Exception("no main window"); },
                   [&](TFormSplash* s) {
                     hidden = s;
                     EXPECT_FALSE(s->isVisible()) << "/nologo: made, not shown";
                   }),
               Exception);
  EXPECT_TRUE(hidden.isNull());
}

} // namespace
} // namespace orv
