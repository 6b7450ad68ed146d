// The printed PDF of a test sheet, rasterised with pdftoppm, against the
// picture kept in the fixtures.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../../base/forms/QtFormsTestSupport.h"
#include "../LayoutTestSupport.h"
#include "../PrintSheetSupport.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"
#include "druvok/forms/DrvQPrinter.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

// The share of pixels that differ.
double Difference(const QImage& a, const QImage& b) {
  // Pictures of different sizes count as wholly different, which also keeps the loop from reading
  // pixels outside b.
  if (a.size() != b.size()) return 1;
  int64_t diff = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++diff;
  return double(diff) / (double(a.width()) * a.height());
}

TEST(PrintPicture, ThePrintedSheetLooksAsBefore) {
  orv::test::TQtFormsEnvironment::App();
  ResetDrvState();
  ResetCommandTexts();
  Drv().PrintBlack = 0;
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  const std::string dir = test::LayoutTestDir("druvok_pdf_picture");
  const std::string pdf = dir + "sheet.pdf";
  // A PDF left by an earlier run would satisfy the existence check below, so it goes first.
  fs::remove(pdf);
  {
    // The block ends the printer's life before pdftoppm opens the PDF.
    TDrvQPrinter printer(pdf);
    TDrvPrinterState state;
    TDrvLayout layout;
    SetUpPrinter(&printer, state, layout);
    ASSERT_TRUE(layout.AddImage(test::PrintTestSheet(), "sheet", 0, 0, 0, 1));
    layout.RecalcLayout(true);
    ASSERT_EQ(layout.KolX * layout.KolY, 1);
    TDrvLineWidthsMM widths{0.5, 0.18, 0.1, false};
    ASSERT_EQ(PrintSheets(printer, state, layout, widths), TDrvPrintResult::Printed);
  }
  ASSERT_TRUE(fs::exists(pdf));
  const std::string png = dir + "sheet";
  // Without antialiasing, edge pixels don't take in-between shades, which suits the exact pixel
  // comparison. With -singlefile the output name gets no page number, so it is simply png plus
  // ".png".
  ASSERT_EQ(std::system(("pdftoppm -r 100 -aa no -aaVector no -png -singlefile '" + pdf + "' '" + png + "'").c_str()),
            0);
  const QImage shot = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());

  const QString fixture = QString(ORV_FIXTURES_DIR) + "/druvok/print_sheet.png";
  QImage want(fixture);
  // A fixture is written only when none can be loaded and the variable is set; one that loads is
  // never overwritten. In that run the difference is zero, leaving the dark-pixel count as the
  // real check.
  if (want.isNull() && qEnvironmentVariableIsSet("ORV_WRITE_FIXTURES")) {
    shot.save(fixture);
    want = shot;
  }
  ASSERT_FALSE(want.isNull()) << fixture.toStdString();
  const double d = Difference(shot, want.convertToFormat(QImage::Format_RGB32));
  // Half a percent may differ: 4000 pixels in a picture of 800 by 1000. Beyond that the shot is
  // kept for viewing.
  if (d > 0.005) shot.save(QString(ORV_TEST_OUTPUT_DIR) + "/print_sheet.png");
  EXPECT_LE(d, 0.005);
  // The picture is not blank: the lines and texts reached the page.
  int64_t dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      dark += qGray(shot.pixel(x, y)) < 160;
  EXPECT_GT(dark, 5000);
  ResetDrvState();
}

} // namespace
} // namespace orv::druvok
