// The dimension settings dialog's model: opening, key filter, the checks
// of OK and the writes.
#include <gtest/gtest.h>

#include "../draw2d/Draw2DTestSupport.h"
#include "dimensions/ParRazmForm.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

// Fixture for the form's model over the global settings in Gpr(). FormCreate reads the settings
// into the form, FormCloseQuery checks the entries, and FormClose(true) writes them back, so the
// tests compare Gpr() before and after that sequence.
class ParRazmFormTest : public TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    Gpr().NetSoobsh = true;
  }
  // FormCreate takes the settings as they are at this moment, so a test must assign them before
  // calling Opened.
  TFormParRazm Opened() {
    TFormParRazm f;
    f.FormCreate();
    return f;
  }
};

TEST_F(ParRazmFormTest, OpeningShowsTheSettings) {
  TParRazRis& p = Gpr().ParRazRis;
  p.TipStrel = 3, p.VysTxt = 2.3456, p.NaklSim = 80, p.RazmStrel = 2, p.SposobDop = 1;
  Gpr().TekParRaz.TochnLin = 2, Gpr().TekParRaz.TochnUgl = 0;
  TFormParRazm f = Opened();
  // The list index counts from 0 and the stored arrow type from 1, hence 3 shows as item 2 and
  // goes back as 3.
  EXPECT_EQ(f.ArrowItem, 2);
  EXPECT_EQ(f.HeightText, "2.346");
  EXPECT_EQ(f.HeightItems, (std::vector<std::string>{"3.5", "5", "7"}));
  EXPECT_EQ(f.SlopeItem, 1); // anything but 75 counts as upright
  EXPECT_EQ(f.MethodItem, 1);
  EXPECT_EQ(f.ArrowSizeText, "2");
  EXPECT_EQ(f.LinearItem, 2);
  EXPECT_EQ(f.AngularItem, 0);
  // OK with no change stores the values through their text forms.
  ASSERT_TRUE(f.FormCloseQuery(true));
  f.FormClose(true);
  // Opening rounds 2.3456 to three decimals, and an untouched OK then stores the rounded 2.346.
  EXPECT_DOUBLE_EQ(p.VysTxt, 2.346);
  EXPECT_EQ(p.NaklSim, 90);
  EXPECT_EQ(p.TipStrel, 3);
}

TEST_F(ParRazmFormTest, AnArrowTypeOutsideTheListShowsTheFirst) {
  for (uint8_t stored : {0, 7}) {
    Gpr().ParRazRis.TipStrel = stored;
    TFormParRazm f = Opened();
    // Neither 0 nor 7 has a list item. Item 0 is shown instead, and OK stores 1 over the old value
    // even though nothing was edited.
    EXPECT_EQ(f.ArrowItem, 0);
    f.FormClose(true);
    EXPECT_EQ(Gpr().ParRazRis.TipStrel, 1);
  }
}

TEST_F(ParRazmFormTest, ChecksOfOk) {
  struct Case {
    const char* arrow;
    const char* height;
    bool passes;
    TFormParRazm::TFocus focus;
  } cases[] = {
      {"10", "1000", true, TFormParRazm::fcNone},       {"0,5", "5", false, TFormParRazm::fcArrowSize},
      {"12", "5", false, TFormParRazm::fcArrowSize},    {"5", "2,5", true, TFormParRazm::fcNone},
      {"5", "0.05", false, TFormParRazm::fcTextHeight}, {"5", "abc", false, TFormParRazm::fcTextHeight},
      {"abc", "abc", false, TFormParRazm::fcArrowSize},
  };
  for (const Case& c : cases) {
    // Without the reset, the 10 stored by the first passing case would still be there when the
    // next failing case expects the 5 that Reset gives.
    Gpr().Reset();
    Gpr().NetSoobsh = true;
    TFormParRazm f = Opened();
    f.ArrowSizeText = c.arrow;
    f.HeightText = c.height;
    // The arrow size is checked before the height: with both unreadable, the focus goes to the
    // arrow size. The height 2,5 passes, so a comma serves as decimal separator there.
    EXPECT_EQ(f.FormCloseQuery(true), c.passes) << c.arrow << " " << c.height;
    EXPECT_EQ(f.Focus, c.focus) << c.arrow << " " << c.height;
    if (c.passes)
      f.FormClose(true);
    else
      EXPECT_DOUBLE_EQ(Gpr().ParRazRis.RazmStrel, 5) << "nothing changed";
  }
  TFormParRazm f = Opened();
  f.ArrowSizeText = "10", f.HeightText = "1000";
  ASSERT_TRUE(f.FormCloseQuery(true));
  f.FormClose(true);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.RazmStrel, 10);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 1000);
}

TEST_F(ParRazmFormTest, OkWritesTheListsCancelNothing) {
  TFormParRazm f = Opened();
  f.AngularItem = 2; // "сек."
  f.MethodItem = 2;  // "Допуска"
  f.ArrowItem = 3;
  f.SlopeItem = 0;
  f.LinearItem = 3;
  EXPECT_EQ(TFormParRazm::AngularItems()[2], "сек.");
  EXPECT_EQ(TFormParRazm::MethodItems()[2], "Допуска");
  // A cancelled close passes the query, and FormClose(false) leaves the old 1 and 0 in place. The
  // same form keeps its entries and writes them at the following FormClose(true).
  EXPECT_TRUE(f.FormCloseQuery(false));
  f.FormClose(false);
  EXPECT_EQ(Gpr().TekParRaz.TochnUgl, 1);
  EXPECT_EQ(Gpr().ParRazRis.SposobDop, 0);
  f.FormClose(true);
  EXPECT_EQ(Gpr().TekParRaz.TochnUgl, 2);
  EXPECT_EQ(Gpr().ParRazRis.SposobDop, 2);
  // The arrow item is stored plus one, while the precision and method items are stored as they
  // are.
  EXPECT_EQ(Gpr().ParRazRis.TipStrel, 4);
  EXPECT_EQ(Gpr().ParRazRis.NaklSim, 75);
  EXPECT_EQ(Gpr().TekParRaz.TochnLin, 3);
}

TEST_F(ParRazmFormTest, NumberBoxesTakeDigitsAndOneSeparator) {
  // The filter returns the key to use, with 0 for a refused one. A comma turns into a point, a
  // second separator is refused, and the control code 8 passes unchanged.
  EXPECT_EQ(TFormParRazm::FiltrKey(U'7', "1"), U'7');
  EXPECT_EQ(TFormParRazm::FiltrKey(U'a', "1"), 0u);
  EXPECT_EQ(TFormParRazm::FiltrKey(U',', "1"), U'.');
  EXPECT_EQ(TFormParRazm::FiltrKey(U'.', "1.5"), 0u);
  EXPECT_EQ(TFormParRazm::FiltrKey(8, "1"), 8u);
}

TEST_F(ParRazmFormTest, ShowRunsTheRegisteredDialog) {
  ShowParRazm(); // none registered: nothing happens
  int shown = 0;
  SetParRazmDialog([&shown](TFormParRazm& f) {
    ++shown;
    f.HeightText = "7";
    if (!f.FormCloseQuery(true)) return false;
    f.FormClose(true);
    return true;
  });
  ShowParRazm();
  // The registered lambda refers to the local counter, so it must be removed before the test
  // returns.
  SetParRazmDialog(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 7);
}

} // namespace
} // namespace orv::test
