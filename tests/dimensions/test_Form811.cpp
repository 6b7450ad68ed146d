// The fits dialog's model: the grids of the shaft and hole systems for the
// value, the fields without deviations left out, the no-tolerances state
// and the choice of a field.
#include <gtest/gtest.h>

#include "DopuskTestSupport.h"
#include "dimensions/Form811.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

using Cells = std::vector<std::array<std::string, 2>>;

// Runs the model without a window: FormCreate fills the grids from the tolerance file in the
// test's folder, and OkClick takes the field of the current column. The dialog hook is global, so
// it is removed before the base fixture cleans up.
class TForm811Test : public TDopuskTest {
protected:
  void TearDown() override {
    SetForm811Dialog(nullptr);
    TDopuskTest::TearDown();
  }
  TForm811 Form;
};

TEST_F(TForm811Test, GridsOfBothSystemsForTheValue) {
  WriteFixture();
  Form.FormCreate("7");
  EXPECT_EQ(Form.Label3, "Значение размера = 7 мм.");
  EXPECT_FALSE(Form.Label1Visible);
  EXPECT_TRUE(Form.ButtonsVisible);
  EXPECT_TRUE(Form.SBValDown);
  EXPECT_TRUE(Form.StringGrid1.Visible);
  EXPECT_FALSE(Form.StringGrid2.Visible);
  EXPECT_TRUE(Form.OkEnabled);
  EXPECT_EQ(Form.StringGrid1.Cells,
            (Cells{{"     мм  ", "До 10"}, {"f7    ", "-13 -28"}, {"js6   ", "4.5 -4.5"}, {"n6    ", "19 10"}}));
  // Hole deviations are the shaft ones negated and exchanged: f7 with -13 -28 gives F7 with 28 13,
  // and n6 with 19 10 gives N6 with -10 -19. The symmetric js6 pair stays the same.
  EXPECT_EQ(Form.StringGrid2.Cells,
            (Cells{{"     мм  ", "До 10"}, {"F7    ", "28 13"}, {"JS6   ", "4.5 -4.5"}, {"N6    ", "-10 -19"}}));
  // 7 pixels per character of the longer shaft cell, for both grids.
  const std::vector<int32_t> widths{63, 49, 56, 42};
  EXPECT_EQ(Form.StringGrid1.ColWidths, widths);
  EXPECT_EQ(Form.StringGrid2.ColWidths, widths);
  // Column 0 holds the headings, so the choice starts at the first field.
  EXPECT_EQ(Form.StringGrid1.Col, 1);
  EXPECT_EQ(Form.StringGrid2.Col, 1);
}

TEST_F(TForm811Test, FirstIntervalShowsItsFields) {
  WriteFixture();
  // Below the bound, exactly on it, and zero: all three belong to the first interval, and zero is
  // not taken for a missing value.
  for (const char* value : {"2", "3", "0"}) {
    Form.FormCreate(value);
    EXPECT_FALSE(Form.Label1Visible) << value;
    EXPECT_TRUE(Form.OkEnabled) << value;
    EXPECT_EQ(Form.StringGrid1.Cells,
              (Cells{{"     мм  ", "До 3"}, {"f7    ", "-6 -16"}, {"js6   ", "3 -3"}, {"n6    ", "10 4"}}))
        << value;
  }
}

TEST_F(TForm811Test, NoTolerancesForTheValue) {
  WriteFixture();
  Gpr().TekParRaz.Kwalitet = "h7";
  // The first two lie above the last bound of 18, the other two are not numbers; all end in the
  // same state. The refused OkClick must leave the quality already set in Gpr() alone.
  for (const char* value : {"20", "18.5", "abc", ""}) {
    Form.FormCreate(value);
    EXPECT_TRUE(Form.Label1Visible) << value;
    EXPECT_FALSE(Form.StringGrid1.Visible) << value;
    EXPECT_FALSE(Form.StringGrid2.Visible) << value;
    EXPECT_FALSE(Form.ButtonsVisible) << value;
    EXPECT_FALSE(Form.OkEnabled) << value;
    EXPECT_FALSE(Form.OkClick()) << value;
    EXPECT_EQ(Form.Quality, "") << value;
  }
  EXPECT_EQ(Gpr().TekParRaz.Kwalitet, "h7");
}

TEST_F(TForm811Test, ValueWithTheUserSeparator) {
  WriteFixture();
  SetDecimalSeparator(',');
  // The separator works both ways: it is accepted in the value, and the deviations are written
  // with it.
  Form.FormCreate("17,5");
  EXPECT_EQ(Form.StringGrid1.Cells[0][1], "До 18");
  EXPECT_EQ(Form.StringGrid1.Cells[2][1], "5,5 -5,5");
}

TEST_F(TForm811Test, FieldsWithoutDeviationsAreLeftOut) {
  // Each field has one upper and lower pair per interval, here for the bounds 10 and 250. At most
  // three decimals are shown, so 0.1234 becomes 0.123 and -0.0004 becomes 0.
  WriteTable(DopuskBytes(
      {10, 2.5e2},
      {{"a1", {0, 0, 1, -1}}, {"k6", {25, -12, 0, 0}}, {"h7", {0, -0.0004, 0, -15}}, {"z", {0.25, 0.1234, 0, 0}}}));
  Form.FormCreate("5");
  // a1 has no pair at this interval; h7's rounds to "0 0".
  EXPECT_EQ(Form.StringGrid1.Cells, (Cells{{"     мм  ", "До 10"}, {"k6    ", "25 -12"}, {"z     ", "0.25 0.123"}}));
  EXPECT_EQ(Form.StringGrid2.Cells, (Cells{{"     мм  ", "До 10"}, {"K6    ", "12 -25"}, {"Z     ", "-0.123 -0.25"}}));
  Form.FormCreate("100");
  EXPECT_EQ(Form.StringGrid1.Cells, (Cells{{"     мм  ", "До 250"}, {"a1    ", "1 -1"}, {"h7    ", "0 -15"}}));
  // The lower deviation 0 of H7 comes from negating 0 and must not be shown as "-0".
  EXPECT_EQ(Form.StringGrid2.Cells, (Cells{{"     мм  ", "До 250"}, {"A1    ", "1 -1"}, {"H7    ", "15 0"}}));
}

TEST_F(TForm811Test, NoFieldAtAllLeavesOkOff) {
  WriteTable(DopuskBytes({10}, {{"h7", {0, 0}}}));
  Form.FormCreate("5");
  // The value does fall into an interval, so the no-tolerances label stays hidden; only the
  // heading column is left and there is nothing to choose.
  EXPECT_FALSE(Form.Label1Visible);
  EXPECT_EQ(Form.StringGrid1.ColCount(), 1);
  EXPECT_FALSE(Form.OkEnabled);
  EXPECT_FALSE(Form.OkClick());
}

TEST_F(TForm811Test, ChoiceFromTheGridEnteredLast) {
  WriteFixture();
  Form.FormCreate("7");
  Form.SBValClick(false);
  EXPECT_FALSE(Form.StringGrid1.Visible);
  EXPECT_TRUE(Form.StringGrid2.Visible);
  EXPECT_EQ(Form.EnteredTag, 2);
  // Each grid keeps its own current column, and OkClick reads the one named by EnteredTag.
  Form.StringGrid2.Col = 2;
  ASSERT_TRUE(Form.OkClick());
  EXPECT_EQ(Form.Quality, "JS6");
  EXPECT_EQ(Gpr().TekParRaz.Kwalitet, "JS6");

  // Back to the shaft grid: its own current column counts.
  Form.SBValClick(true);
  Form.StringGrid1.Col = 3;
  ASSERT_TRUE(Form.OkClick());
  EXPECT_EQ(Form.Quality, "n6");
  // A column out of the grid takes nothing.
  Form.StringGrid1.Col = 4;
  EXPECT_FALSE(Form.OkClick());
  // The heading column is no field either. After both refusals the last valid choice, n6, still
  // stands.
  Form.StringGrid1.Col = 0;
  EXPECT_FALSE(Form.OkClick());
  EXPECT_EQ(Gpr().TekParRaz.Kwalitet, "n6");
}

TEST_F(TForm811Test, DamagedFileRaisesTheReadError) {
  auto bytes = FixtureBytes();
  bytes.pop_back();
  WriteTable(bytes);
  // FormCreate lets the error through; catching it is left to RunForm811.
  EXPECT_THROW(Form.FormCreate("7"), EReadError);
}

TEST_F(TForm811Test, RunTheRegisteredDialog) {
  std::string quality = "kept";
  int shown = 0;
  // Stands in for the window: it picks column 2 and presses OK. The counter shows whether the
  // dialog was opened at all.
  SetForm811Dialog([&](TForm811& f) {
    ++shown;
    f.StringGrid1.Col = 2;
    return f.OkClick();
  });
  // No file: the dialog is not opened.
  EXPECT_FALSE(RunForm811("7", quality));
  EXPECT_EQ(shown, 0);

  WriteFixture();
  EXPECT_TRUE(RunForm811("7", quality));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(quality, "js6");

  // A damaged file: its message instead of the dialog (silent here).
  auto bytes = FixtureBytes();
  // A negative interval count makes the file invalid. The caller's quality must then stay as it
  // was.
  PutInt32(bytes, 0, -1);
  WriteTable(bytes);
  quality = "kept";
  EXPECT_FALSE(RunForm811("7", quality));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(quality, "kept");

  SetForm811Dialog(nullptr);
  // The file is sound again, so only the missing dialog can be the reason for the refusal.
  WriteFixture();
  EXPECT_FALSE(RunForm811("7", quality));
}

} // namespace
} // namespace orv::test
