/*
 * Drives the print dialog from opening to the finished page, with a PDF file in place of a
 * printer. The fixture sets up one test printer and an output path for the running test, PrintWith
 * queues an action and opens the dialog, and that action fills in the fields and clicks a button.
 * The result is then read back through the command line tools pdftoppm, pdfinfo and pdftotext. The
 * margins live in global settings shared by the whole process, so the fixture saves and restores
 * them around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "../../support/WidgetTestApp.h"
#include "view3d/forms/FormPrint.h"

#ifndef ORV_TEST_OUTPUT_DIR
#define ORV_TEST_OUTPUT_DIR "test-output"
#endif

namespace orv {
namespace {

QApplication& App() {
  return test::WidgetApp();
}

// Returns what the command writes to standard output. The exit status is dropped, so a tool that
// fails shows up only as empty or short text in the checks that follow.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 512> buf{};
  // A read takes at most 511 characters plus the terminator; a longer line arrives in pieces that
  // are joined here.
  while (fgets(buf.data(), buf.size(), pipe.get()))
    out += buf.data();
  return out;
}

struct TPrintFixture : ::testing::Test {
  std::filesystem::path Dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "form-print";
  std::string Pdf;
  // Copied while the fixture is constructed, so it holds the settings from before SetUp and the
  // test body.
  TPrintSettings Saved = TPrintSettings::Global();
  void SetUp() override {
    App();
    std::filesystem::create_directories(Dir);
    // The test's name keeps the outputs apart, and removing an old file makes a later existence
    // check prove that this run printed.
    Pdf = (Dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf")).string();
    std::filesystem::remove(Pdf);
    TFormPrint::SetTestPrinters(true, {"PDF"}, Pdf);
  }
  void TearDown() override {
    TFormPrint::SetTestPrinters(false);
    TPrintSettings::Global() = Saved;
  }
  // Prints the picture, acting on the dialog once it is shown.
  void PrintWith(const QImage& image, std::function<void(TFormPrint&)> act) {
    bool acted = false;
    // Queued before Print because Print blocks in the dialog's own event loop, which is where the
    // timer fires. The action has to close the dialog, or Print does not return.
    QTimer::singleShot(0, [&] {
      TFormPrint* form = TFormPrint::Current();
      ASSERT_NE(form, nullptr);
      acted = true;
      act(*form);
    });
    TFormPrint::Print(image);
    EXPECT_TRUE(acted);
  }
  // The page at 1 pixel per millimetre.
  QImage Page() {
    const std::string base = (Dir / "page").string();
    // With the old picture gone, a failed conversion gives a null image and not the page of an
    // earlier test.
    std::filesystem::remove(base + ".png");
    // 25.4 dots per inch is one dot per millimetre, so A4 becomes about 210 by 297 pixels.
    RunCommand("pdftoppm -r 25.4 -png -singlefile '" + Pdf + "' '" + base + "'");
    return QImage(QString::fromStdString(base + ".png"));
  }
};

QImage RedPicture() {
  QImage image(400, 300, QImage::Format_RGB888);
  image.fill(QColor(255, 0, 0));
  return image;
}

TEST_F(TPrintFixture, NoPrintersRaiseAndShowNothing) {
  TFormPrint::SetTestPrinters(true, {}, Pdf);
  bool shown = false;
  QTimer::singleShot(0, [&] { shown = TFormPrint::Current() != nullptr; });
  try {
    TFormPrint::Print(RedPicture());
    FAIL() << "no error";
  } catch (const EPrinter& e) {
    EXPECT_STREQ(e.what(), "There are no available printers");
  }
  // Lets the queued timer run while shown still exists, since it holds a reference to that local.
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(std::filesystem::exists(Pdf));
}

TEST_F(TPrintFixture, CancellingKeepsTheMarginsForTheNextDialog) {
  PrintWith(RedPicture(), [](TFormPrint& f) {
    EXPECT_EQ(f.windowTitle().toStdString(), "Печать");
    EXPECT_EQ(f.semLeft->value(), 10);
    EXPECT_EQ(f.semLeft->maximum(), 99);
    f.semLeft->setValue(25);
    f.semBottom->setValue(33);
    f.btnCancel->click();
  });
  EXPECT_EQ(TPrintSettings::Global().Margin.Left, 25);
  EXPECT_EQ(TPrintSettings::Global().Margin.Bottom, 33);
  PrintWith(RedPicture(), [](TFormPrint& f) {
    EXPECT_EQ(f.semLeft->value(), 25);
    EXPECT_EQ(f.semBottom->value(), 33);
    EXPECT_EQ(f.semTop->value(), 10);
    f.btnCancel->click();
  });
  EXPECT_FALSE(std::filesystem::exists(Pdf));
}

TEST_F(TPrintFixture, PrintsOneA4PageWithThePictureInsideTheMargins) {
  PrintWith(RedPicture(), [](TFormPrint& f) {
    // The area left is 190 wide and runs from 10 to 297 - 11 = 286, centred at 148. A 400 by 300
    // picture fitted to 190 is 142.5 high, so it spans about 77 to 219.
    f.semBottom->setValue(11);
    const QImage preview = f.PaintBox->grab().toImage();
    EXPECT_FALSE(preview.isNull());
    EXPECT_GT(f.PreviewPaints(), 0);
    f.btnPrint->click();
  });
  ASSERT_TRUE(std::filesystem::exists(Pdf));
  const std::string info = RunCommand("pdfinfo '" + Pdf + "'");
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  // Skips the six characters of the label; stoi passes over the blanks before the number.
  EXPECT_EQ(std::stoi(info.substr(info.find("Pages:") + 6)), 1) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const QImage page = Page();
  ASSERT_EQ(page.width(), 210);
  ASSERT_NEAR(page.height(), 297, 1); // 842 points
  // The picture lies in (10, 77)-(200, 219).
  const auto red = [&](int x, int y) {
    const QColor c = page.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  };
  // The probes stay two or three millimetres off each edge, which leaves room for rounding and
  // smoothing.
  EXPECT_TRUE(red(105, 148));
  EXPECT_TRUE(red(12, 80));
  EXPECT_TRUE(red(197, 216));
  EXPECT_FALSE(red(105, 74));
  EXPECT_FALSE(red(105, 222));
  EXPECT_FALSE(red(7, 148));
  EXPECT_FALSE(red(203, 148));
}

TEST_F(TPrintFixture, TheCaptionIsPrintedOnlyWhenChecked) {
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    std::filesystem::remove(Pdf);
    PrintWith(RedPicture(), [&](TFormPrint& f) {
      // The text is entered in both rounds, so only the check box can decide whether it is
      // printed.
      f.MemoText->setPlainText("Kitchen 2400");
      f.CheckBoxText->setChecked(checked);
      f.btnPrint->click();
    });
    ASSERT_TRUE(std::filesystem::exists(Pdf));
    const std::string text = RunCommand("pdftotext '" + Pdf + "' -");
    EXPECT_EQ(text.find("Kitchen 2400") != std::string::npos, checked) << text;
  }
}

} // namespace
} // namespace orv
