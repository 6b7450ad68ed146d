// The inscription of a dimension: prefixes by kind and attribute, thread
// and chamfer, deviations from the tolerance file or the dimension with
// their shortening and brackets, angles, the star and the texts; the angle
// fields and the rounding of the inscription dialogs.
#include <gtest/gtest.h>

#include "DopuskTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerText.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

// One row of the inscription tables. The defaults describe a linear dimension with one decimal, no
// quality, no deviations, no star and no frame, so a row names only what it changes. Designated
// initialisers must follow declaration order, so moving a field breaks rows that use it.
struct TCase {
  const char* Name;
  // A backslash and two digits form one sign code, and whatever follows is text: "\\2912.5" is
  // code 29 and then 12.5. Upper deviations stand between # marks and lower ones between $ marks,
  // while a pair shares the middle mark as in #+1$-2$.
  const char* Expected;
  // Kind 2 writes angles, 3 and 4 put R before the value, and 5 puts code 29 there without needing
  // an attribute.
  int32_t Kind = 1;
  const char* Kw = "";
  int32_t Attr = 0;
  // For thread and chamfer attributes vd is not a deviation: it is written after code 32, so 16
  // with 1.5 gives "M16\\321.5".
  double Zna = 0, vd = 0, nd = 0;
  // -1 writes no star, 0 and -2 write the bare code 49, and a positive number follows it between #
  // marks.
  int32_t Star = -1;
  // A framed inscription drops both the quality and the deviations.
  bool Pdop = false;
  const char* Before = "";
  const char* After = "";
  // Angular 0, 1 and 2 round to degrees, minutes and seconds. Method 0 writes quality and
  // deviations, 1 the quality alone, 2 the deviations alone and 3 neither. Podtip 2 or 3
  // suppresses the diameter sign and the thread form.
  int32_t Linear = 1, Angular = 1, Method = 0, Podtip = 0;
};

class TRazmerTextTest : public TDopuskTest {
protected:
  // Writes all four global settings from the row before the call, so no row inherits precision or
  // method from the one before it.
  std::string Make(const TCase& c) {
    TGprDat& g = Gpr();
    g.TekParRaz.TochnLin = static_cast<uint16_t>(c.Linear);
    g.TekParRaz.TochnUgl = static_cast<int16_t>(c.Angular);
    g.ParRazRis.SposobDop = static_cast<uint8_t>(c.Method);
    g.PodtipRazm = static_cast<uint8_t>(c.Podtip);
    return MakeRazmerText(c.Kind, c.Kw, c.Attr, c.Zna, c.vd, c.nd, c.Star, c.Pdop, c.Before, c.After, "под");
  }
  // Uses a non-fatal expectation, so one wrong row does not hide the rest; the row name identifies
  // the failure.
  void Check(const std::vector<TCase>& cases) {
    for (const TCase& c : cases)
      EXPECT_EQ(Make(c), c.Expected) << c.Name;
  }
};

TEST_F(TRazmerTextTest, LinearWithQualitiesFromTheFile) {
  // The tolerance file has to be written before the rows run, because their deviations come from
  // it.
  WriteFixture();
  Check({
      {.Name = "f7 both", .Expected = "18f7\\43#-0.016$-0.034$\\44", .Kw = "f7", .Zna = 18},
      {.Name = "f7 deviations only", .Expected = "18#-0.016$-0.034$", .Kw = "f7", .Zna = 18, .Method = 2},
      {.Name = "f7 quality only", .Expected = "18f7", .Kw = "f7", .Zna = 18, .Method = 1},
      {.Name = "f7 neither", .Expected = "18", .Kw = "f7", .Zna = 18, .Method = 3},
      {.Name = "hole symmetric", .Expected = "7JS6(\\310.0045)", .Kw = "JS6", .Zna = 7},
      {.Name = "shortened together", .Expected = "3n6\\43#+0.010$+0.004$\\44", .Kw = "n6", .Zna = 3},
      // The value is rounded before the lookup: 18.04 with no decimals is 18.
      {.Name = "rounded value looked up",
       .Expected = "18f7\\43#-0.016$-0.034$\\44",
       .Kw = "f7",
       .Zna = 18.04,
       .Linear = 0},
      // The file's deviations replace the dimension's own.
      {.Name = "file over own",
       .Expected = "18#-0.016$-0.034$",
       .Kw = "f7",
       .Zna = 18,
       .vd = 0.5,
       .nd = -0.5,
       .Method = 2},
      {.Name = "position tolerance",
       .Expected = "\\2918\\49#3# max",
       .Kw = "f7",
       .Attr = 1,
       .Zna = 18,
       .Star = 3,
       .Pdop = true,
       .After = " max"},
  });
}

TEST_F(TRazmerTextTest, LookupFailureWritesTheQualityAloneAndLeavesTheMessage) {
  WriteFixture();
  // The failed lookup still returns a usable text, so the caller learns of the failure only
  // through TekSoobsh.
  EXPECT_EQ(Make({.Name = "", .Expected = "", .Kw = "n6", .Zna = 20}), "20n6");
  EXPECT_EQ(Gpr().TekSoobsh, "Допусков для данного размера нет в файле допусков.");
  // The message is global and has to be emptied here, or the last check would see the one left by
  // the failed lookup.
  Gpr().TekSoobsh.clear();
  EXPECT_EQ(Make({.Name = "", .Expected = "", .Kw = "f7", .Zna = 18, .vd = 0.1, .nd = -0.2}),
            "18f7\\43#-0.016$-0.034$\\44");
  EXPECT_TRUE(Gpr().TekSoobsh.empty());
}

TEST_F(TRazmerTextTest, SingleDeviationsInBrackets) {
  // The table holds only h7, with 0 and -25 thousandths, for sizes that include 40. The H7 rows
  // therefore show the hole's +0.025 being derived by mirroring the shaft entry.
  WriteTable(DopuskBytes({50}, {{"h7", {0, -25}}}));
  // A single deviation gets round brackets only when a quality precedes it; with Method 2 the same
  // value stands bare.
  Check({
      {.Name = "hole upper", .Expected = "40H7#(+0.025)#", .Kw = "H7", .Zna = 40},
      {.Name = "shaft lower", .Expected = "40h7$(-0.025)$", .Kw = "h7", .Zna = 40},
      {.Name = "hole, deviations only", .Expected = "40#+0.025#", .Kw = "H7", .Zna = 40, .Method = 2},
  });
}

TEST_F(TRazmerTextTest, OwnDeviations) {
  // No row has a quality, so the deviations come from vd and nd alone. A zero one is left out.
  // Trailing zeros are cut only as far as both allow: 1 with -0.5 stays +1.0, while 1 with -2
  // becomes +1 and -2.
  Check({
      {.Name = "lower only", .Expected = "8$-0.25$", .Zna = 8, .nd = -0.25},
      {.Name = "upper only", .Expected = "8#+0.02#", .Zna = 8, .vd = 0.02},
      {.Name = "symmetric", .Expected = "20\\310.1", .Zna = 20, .vd = 0.1, .nd = -0.1},
      // Equal magnitudes of one sign are no symmetric pair.
      {.Name = "equal positive", .Expected = "20#+0.1$+0.1$", .Zna = 20, .vd = 0.1, .nd = 0.1},
      {.Name = "equal negative", .Expected = "20#-0.1$-0.1$", .Zna = 20, .vd = -0.1, .nd = -0.1},
      {.Name = "shortened together", .Expected = "10#+0.018$-0.007$", .Zna = 10, .vd = 0.018, .nd = -0.007},
      {.Name = "whole deviations", .Expected = "10#+1$-2$", .Zna = 10, .vd = 1, .nd = -2},
      {.Name = "one keeps the other's decimals", .Expected = "10#+1.0$-0.5$", .Zna = 10, .vd = 1, .nd = -0.5},
      {.Name = "quality only ignores them", .Expected = "10", .Zna = 10, .vd = 1, .nd = -0.5, .Method = 1},
      {.Name = "position tolerance", .Expected = "10", .Zna = 10, .vd = 1, .nd = -0.5, .Pdop = true},
  });
}

TEST_F(TRazmerTextTest, PrefixesThreadsAndChamfers) {
  // A zero vd removes the code 32 part from a thread but not from a chamfer, which still writes 0
  // degrees. The radial thread row also shows that nd is ignored there.
  Check({
      {.Name = "diameter sign", .Expected = "\\2912.5", .Attr = 1, .Zna = 12.5},
      {.Name = "chain: no sign", .Expected = "12.5", .Attr = 1, .Zna = 12.5, .Podtip = 2},
      {.Name = "chain: no thread", .Expected = "16", .Attr = 2, .Zna = 16, .Podtip = 3},
      {.Name = "diametral rounded", .Expected = "\\2912.3", .Kind = 5, .Zna = 12.25},
      {.Name = "radial", .Expected = "R25", .Kind = 3, .Zna = 25},
      {.Name = "radial jogged", .Expected = "R25", .Kind = 4, .Zna = 25},
      {.Name = "radial framed with star", .Expected = "R25\\49", .Kind = 3, .Zna = 25, .Star = 0, .Pdop = true},
      {.Name = "diametral thread", .Expected = "M16\\321.5-6H", .Kind = 5, .Kw = "6H", .Attr = 2, .Zna = 16, .vd = 1.5},
      {.Name = "radial thread",
       .Expected = "M10\\321.25-6g",
       .Kind = 3,
       .Kw = "6g",
       .Attr = 2,
       .Zna = 10,
       .vd = 1.25,
       .nd = -1},
      {.Name = "bare thread", .Expected = "M10", .Kind = 1, .Attr = 2, .Zna = 10},
      {.Name = "chamfer", .Expected = "1.5\\3230\\34", .Attr = 3, .Zna = 1.5, .vd = 30},
      {.Name = "chamfer at 0", .Expected = "2\\320\\34", .Attr = 3, .Zna = 2, .Linear = 0},
      {.Name = "plain kind", .Expected = "7.5", .Kind = 9, .Attr = 1, .Zna = 7.5},
  });
}

TEST_F(TRazmerTextTest, StarsAndTexts) {
  // With a value of exactly 0, a text before it is written alone, without star or text after.
  // Lacking that text, a linear dimension writes 0 and an angle writes only the text after.
  Check({
      {.Name = "star 9", .Expected = "50\\49#9#", .Zna = 50, .Star = 9},
      {.Name = "star -2", .Expected = "50\\49", .Zna = 50, .Star = -2},
      {.Name = "texts", .Expected = "L=50 max", .Zna = 50, .Before = "L=", .After = " max"},
      {.Name = "text before, no value", .Expected = "L=", .Zna = 0, .Star = 3, .Before = "L=", .After = " max"},
      {.Name = "no text, no value", .Expected = "0", .Zna = 0},
      {.Name = "angle of nothing", .Expected = " max", .Kind = 2, .Zna = 0, .After = " max"},
  });
}

TEST_F(TRazmerTextTest, Angles) {
  WriteFixture();
  // Rounding carries upwards: 10.9999166 degrees is 39599.7 seconds, which rounds to 39600 and so
  // to 11 whole degrees. Zero minutes and seconds are then omitted, but zero degrees stay in front
  // of minutes, as in 0.25.
  Check({
      {.Name = "seconds", .Expected = "12\\3430\\5245\"", .Kind = 2, .Zna = 12.5125, .Angular = 2},
      {.Name = "whole, half to even up", .Expected = "46\\34", .Kind = 2, .Zna = 45.5, .Angular = 0},
      {.Name = "whole, half to even down", .Expected = "30\\34", .Kind = 2, .Zna = 30.5, .Angular = 0},
      {.Name = "minutes", .Expected = "30\\3430\\52", .Kind = 2, .Zna = 30.5},
      {.Name = "under a degree", .Expected = "0\\3415\\52", .Kind = 2, .Zna = 0.25},
      {.Name = "sign dropped", .Expected = "0\\3415\\52", .Kind = 2, .Zna = -0.25},
      {.Name = "rounds to nothing after a text", .Expected = "A=0\\34", .Kind = 2, .Zna = 0.001, .Before = "A="},
      {.Name = "rounds to nothing", .Expected = "", .Kind = 2, .Zna = 0.001},
      {.Name = "seconds carried twice", .Expected = "11\\34", .Kind = 2, .Zna = 10.9999166, .Angular = 2},
      {.Name = "minutes carried", .Expected = "11\\34", .Kind = 2, .Zna = 10.9999},
      {.Name = "no quality for angles",
       .Expected = "30\\34#+0\\3415\\52#",
       .Kind = 2,
       .Kw = "h7",
       .Zna = 30,
       .vd = 0.25},
      {.Name = "symmetric", .Expected = "45\\34\\310\\3430\\52", .Kind = 2, .Zna = 45, .vd = 0.5, .nd = -0.5},
      {.Name = "equal positive",
       .Expected = "45\\34#+0\\3430\\52$+0\\3430\\52$",
       .Kind = 2,
       .Zna = 45,
       .vd = 0.5,
       .nd = 0.5},
      {.Name = "pair", .Expected = "20\\34#+0\\3430\\52$-0\\3415\\52$", .Kind = 2, .Zna = 20, .vd = 0.5, .nd = -0.25},
      {.Name = "lower only", .Expected = "20\\34$-1\\34$", .Kind = 2, .Zna = 20, .nd = -1},
      {.Name = "quality only: none", .Expected = "20\\34", .Kind = 2, .Zna = 20, .nd = -1, .Method = 1},
      {.Name = "framed: none", .Expected = "20\\34\\49", .Kind = 2, .Zna = 20, .nd = -1, .Star = 0, .Pdop = true},
  });
}

TEST_F(TRazmerTextTest, UserDecimalSeparator) {
  // The separator must reach the value, the deviations and the number after code 32, and cutting
  // trailing zeros must still work with a comma.
  SetDecimalSeparator(',');
  Check({
      {.Name = "deviations", .Expected = "10,5#+0,018$-0,007$", .Zna = 10.5, .vd = 0.018, .nd = -0.007},
      {.Name = "whole ones", .Expected = "10#+1$-2$", .Zna = 10, .vd = 1, .nd = -2},
      {.Name = "thread", .Expected = "M10\\321,25", .Kind = 3, .Attr = 2, .Zna = 10, .vd = 1.25},
  });
}

// The seam passes its arguments in its own order.
TEST_F(TRazmerTextTest, RegisteredIntoTheSeam) {
  Gpr().TekParRaz.TochnLin = 1;
  // Here the text after precedes the text before, the star precedes the deviations, the lower
  // deviation precedes the upper and the value comes last. Distinct values make a swapped pair
  // show up in the result.
  EXPECT_EQ(DimensionServices().MakeRazmerText(1, "", 1, "под", " max", "L=", false, 2, -0.1, 0.2, 50),
            "L=\\2950#+0.2$-0.1$\\49#2# max");
}

// With Full set, seconds are always produced whatever the precision. The sign sits on the first
// non-zero field only: -12.5 gives -12 and 30, while -0.5 gives 0 and -30.
TEST(TUglToGMSTest, FieldsBySettingAndSign) {
  struct TGmsCase {
    bool Full;
    double Angle;
    int16_t Precision;
    double D, M, S;
  } cases[] = {
      {false, -12.5, 1, -12, 30, 0},      {false, 12.5125, 0, 13, 0, 0},   {false, 12.5125, 1, 12, 31, 0},
      {true, 12.5125, 0, 12, 30, 45},     {false, 12.5125, 2, 12, 30, 45}, {false, -0.5, 1, 0, -30, 0},
      {true, -30.0 / 3600, 0, 0, 0, -30}, {true, 10.9999166, 1, 11, 0, 0}, {false, 0, 2, 0, 0, 0},
  };
  Tparraz& p = Gpr().TekParRaz;
  // The setting is global and this test has no fixture, so it restores the value itself; the
  // non-fatal checks let the last line run even after a mismatch.
  const int16_t saved = p.TochnUgl;
  for (const TGmsCase& c : cases) {
    p.TochnUgl = c.Precision;
    // Starting from 9, which no row expects, exposes a field the function fails to write.
    double d = 9, m = 9, s = 9;
    UglToGMS(c.Full, c.Angle, d, m, s);
    EXPECT_EQ(d, c.D) << c.Angle << " " << c.Precision;
    EXPECT_EQ(m, c.M) << c.Angle << " " << c.Precision;
    EXPECT_EQ(s, c.S) << c.Angle << " " << c.Precision;
  }
  p.TochnUgl = saved;
}

TEST(TUglTextTest, PartTexts) {
  Tparraz& p = Gpr().TekParRaz;
  const int16_t saved = p.TochnUgl;
  p.TochnUgl = 1;
  // At minute precision 12.5125 degrees is 12 degrees 30.75 minutes, rounded to 31. The seconds
  // field still reads "0" although the joined text omits it.
  const TUglText t = UglText(12.5125);
  EXPECT_EQ(t.Deg, "12");
  EXPECT_EQ(t.Min, "31");
  EXPECT_EQ(t.Sec, "0");
  EXPECT_EQ(t.Text, "12\\3431\\52");
  // The deviation form goes down to seconds despite the minute setting, and drops the sign.
  const TUglText d = UglDopText(-12.5125);
  EXPECT_EQ(d.Sec, "45");
  EXPECT_EQ(d.Text, "12\\3430\\5245\"");
  p.TochnUgl = saved;
}

// Halves round away from zero, as 7.5 to 8 shows. 2.3449 must become 2.34 in one step; rounding
// first to 2.345 and then again would give 2.35.
TEST(TOkruglPoCifreTest, OneRoundingBothSigns) {
  struct TRound {
    int32_t Digits;
    double X, Expected;
  } cases[] = {
      {0, 7.46, 7},     {1, -2.37, -2.4}, {2, 2.3449, 2.34}, {2, 2.344, 2.34},
      {2, 2.346, 2.35}, {1, -2.34, -2.3}, {0, 7.5, 8},       {3, 0, 0},
  };
  for (const TRound& c : cases)
    EXPECT_DOUBLE_EQ(OkruglPoCifre(c.Digits, c.X), c.Expected) << c.Digits << " " << c.X;
}

} // namespace
} // namespace orv::test
