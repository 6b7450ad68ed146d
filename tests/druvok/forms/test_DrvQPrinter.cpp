/*
 * Prints a small layout to PDF through PrintSheets and inspects the result with the poppler
 * command-line tools, then drives the line-width dialog without a user. The printing fixture sets
 * up the printer before adding images, because the grid of sheets follows from the printable size.
 * Its tests vary the layout or the stop callback, print, and look at page count, page text and
 * ink. The dialog tests type into the boxes, call accept or reject, and compare the widths that
 * come back.
 */
#include "druvok/forms/DrvQPrinter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "../../base/BaseTestSupport.h"
#include "../../base/forms/QtFormsTestSupport.h"
#include "../LayoutTestSupport.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"
#include "druvok/forms/FormLinii.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

// Returns what the command wrote to standard output. The exit status is dropped, so a failed tool
// shows up only as missing text, and a pipe that can't be opened gives an empty string.
std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 512> buf{};
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  while (fgets(buf.data(), buf.size(), pipe.get()))
    out += buf.data();
  return out;
}

class PdfPrint : public ::testing::Test {
protected:
  std::string Pdf;
  std::unique_ptr<TDrvQPrinter> P;
  TDrvPrinterState S;
  TDrvLayout L;
  TDrvLineWidthsMM W;
  void SetUp() override {
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
    ResetCommandTexts();
    // The test's own name is in the path, so the tests of this fixture don't overwrite each
    // other's PDF.
    Pdf = test::LayoutTestDir("druvok_pdf") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
    fs::remove(Pdf);
    P = std::make_unique<TDrvQPrinter>(Pdf);
    SetUpPrinter(P.get(), S, L);
    ASSERT_EQ(L.ShirL, 200);
    ASSERT_EQ(L.VysL, 287);
    // Images in the first and the third column of a 3 × 1 grid.
    ASSERT_TRUE(L.AddImage(test::BoxLayer(0, 0, 100, 100), "a", 10, 10, 0, 1));
    // With sheets 200 wide, x = 10 falls in the first column (0 to 200) and x = 410 in the third
    // (400 to 600). The middle sheet stays empty, which the page counts below depend on.
    ASSERT_TRUE(L.AddImage(test::BoxLayer(0, 0, 100, 100), "b", 410, 10, 0, 1));
    L.RecalcLayout(true);
    ASSERT_EQ(L.KolX, 3);
    ASSERT_EQ(L.KolY, 1);
  }
  void TearDown() override {
    P.reset();
    ResetDrvState();
  }
  // Gives -1 when pdfinfo reports no page count, for instance when there is no readable PDF. The 6
  // skips "Pages:", and atoi passes over the padding after it.
  int Pages() {
    const std::string info = RunCommand("pdfinfo '" + Pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  std::string PageText(int page) {
    // The closing "-" sends the text to standard output, where RunCommand picks it up.
    return RunCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + Pdf + "' -");
  }
  int DarkPixels(int page) {
    const std::string base = Pdf + ".p" + std::to_string(page);
    RunCommand("pdftoppm -r 50 -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
               Pdf + "' '" + base + "'");
    // If no picture can be loaded the image is null with zero height, so the count is 0 and the
    // callers' lower bounds fail.
    const QImage img(QString::fromStdString(base + ".png"));
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        dark += qGray(img.pixel(x, y)) < 128;
    return dark;
  }
};

TEST_F(PdfPrint, EmptySheetsLeaveNoBlankPageAndNumbersArePrinted) {
  Drv().SheetNumbering.On = 1;
  Drv().SheetNumbering.Caption = "Лист %1 Всего листов %2";
  L.BuildSheets(true);
  // Kept to check that printing puts the global scale and window bounds back.
  const double pix = Drv().PixMMX;
  const int32_t h1 = Drv().OknoH1;
  EXPECT_EQ(PrintSheets(*P, S, L, W), TDrvPrintResult::Printed);
  EXPECT_EQ(Pages(), 2);
  // Numbers run over the printed sheets, not the grid cells: the image in column three is on sheet
  // 2 of 2.
  EXPECT_NE(PageText(1).find("Лист 1 Всего листов 2"), std::string::npos) << PageText(1);
  EXPECT_NE(PageText(2).find("Лист 2 Всего листов 2"), std::string::npos);
  EXPECT_GT(DarkPixels(1), 20);
  EXPECT_GT(DarkPixels(2), 20);
  EXPECT_EQ(Drv().PixMMX, pix);
  EXPECT_EQ(Drv().OknoH1, h1);
}

TEST_F(PdfPrint, AnExcludedSheetIsNotPrinted) {
  // Index 2 is the third cell, the one holding "b"; as the middle cell is empty, one page is left.
  L.MasLst[2].Pechat = 0;
  EXPECT_EQ(PrintSheets(*P, S, L, W), TDrvPrintResult::Printed);
  EXPECT_EQ(Pages(), 1);
}

TEST_F(PdfPrint, AStoppedRunLeavesNoFile) {
  // The callback counts its calls: the first gives 1 < 2 and lets the run go on, the second gives
  // 2 < 2 and stops it.
  EXPECT_EQ(PrintSheets(*P, S, L, W, [n = 0]() mutable { return ++n < 2; }), TDrvPrintResult::Stopped);
  EXPECT_FALSE(fs::exists(Pdf));
}

class LinesDialog : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::TQtFormsEnvironment::App();
    ResetDrvState();
    ResetCommandTexts();
  }
};

TEST_F(LinesDialog, ListsAndAWrongCommonWidthKeepTheDialogAndCancelKeepsEverything) {
  orv::test::TScriptedPresenter presenter;
  const TDrvLineWidthsMM before{0.3, 0.1, 0.2, false};
  TFormLinii d(before);
  ASSERT_EQ(d.ComboBox1->count(), 10);
  EXPECT_EQ(d.ComboBox1->itemText(0).toStdString(), "0.1");
  EXPECT_EQ(d.ComboBox1->itemText(9).toStdString(), "1");
  EXPECT_EQ(d.ComboBox3->lineEdit()->maxLength(), 5);
  EXPECT_FALSE(d.ComboBox3->isEnabled());
  d.CheckBox1->setChecked(true);
  EXPECT_TRUE(d.ComboBox3->isEnabled());
  EXPECT_FALSE(d.ComboBox1->isEnabled());
  d.ComboBox3->setEditText("abc");
  d.show();
  d.accept();
  EXPECT_TRUE(d.isVisible());
  // The result stays 0 because the refused accept never finished the dialog.
  EXPECT_EQ(d.result(), 0);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  // The two parts are joined, so the check holds whichever of them carries the message.
  EXPECT_NE((presenter.Shown[0].pszMainInstruction + presenter.Shown[0].pszContent).find("Неверный ввод числа"),
            std::string::npos);
  // The wrong entry is left selected, ready to be typed over.
  EXPECT_EQ(d.ComboBox3->lineEdit()->selectedText().toStdString(), "abc");
  d.reject();
  // The check box was ticked, yet the cancelled dialog still reports the widths it was opened
  // with.
  EXPECT_FALSE(d.Widths().OneWidth);
  EXPECT_EQ(d.Widths().Thick, 0.3);
  EXPECT_EQ(d.Widths().Thin, 0.1);
  EXPECT_EQ(d.Widths().One, 0.2);
}

TEST_F(LinesDialog, OkTakesTheValuesThatPass) {
  orv::test::TScriptedPresenter presenter;
  // A comma works as the decimal sign, while 0 and 150 are refused. A refusal changes nothing at
  // all: in the third case the valid 0.4 is dropped too and the thick width stays 0.3. Boxes not
  // in use keep their old value, so the "9" of the first case leaves the common width at 0.2.
  struct TCase {
    bool One;
    const char *Thick, *Thin, *Common;
    bool Accepted;
    double ThickMM, ThinMM, OneMM;
  } cases[] = {
      {false, "0.5", "0,25", "9", true, 0.5, 0.25, 0.2},
      {false, "0", "0.2", "0.2", false, 0.3, 0.1, 0.2},
      {false, "0.4", "150", "0.2", false, 0.3, 0.1, 0.2},
      {true, "9", "9", "0.7", true, 0.3, 0.1, 0.7}, // the upper boxes are ignored
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Thick);
    TFormLinii d({0.3, 0.1, 0.2, false});
    d.CheckBox1->setChecked(c.One);
    d.ComboBox1->setEditText(c.Thick);
    d.ComboBox2->setEditText(c.Thin);
    d.ComboBox3->setEditText(c.Common);
    d.accept();
    EXPECT_EQ(d.result() == QDialog::Accepted, c.Accepted);
    EXPECT_EQ(d.Widths().OneWidth, c.Accepted && c.One);
    EXPECT_DOUBLE_EQ(d.Widths().Thick, c.ThickMM);
    EXPECT_DOUBLE_EQ(d.Widths().Thin, c.ThinMM);
    EXPECT_DOUBLE_EQ(d.Widths().One, c.OneMM);
  }
}

} // namespace
} // namespace orv::druvok
