/*
 * Checks the helpers around the drawing state: rounding and number texts, key filters, messages,
 * saved canvas parameters, the replace request and path shortening. The test groups are different
 * names for one fixture. Messages are observed through a scripted presenter that records what
 * would be shown, and painting through small fakes. Several results depend on global settings,
 * namely the decimal separator, the tolerance, the precision and the silence flag, so the order of
 * statements within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../base/BaseTestSupport.h"
#include "Draw2DTestSupport.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.Params.h"
#include "formats/NativeXml.Objects.h"
#include "formats/NativeXml.h"

using namespace orv;
using orv::test::TDraw2DTest;
using orv::test::TScriptedPresenter;

using Numbers = TDraw2DTest;

TEST_F(Numbers, OkruglRoundsToMultiplesOfPowersOfTenHalvesToEven) {
  // The first argument is a power of ten, so -2 keeps two decimals. With 1, the value 25 becomes
  // 2.5 tens, rounds to 2 and gives 20.
  EXPECT_EQ(Okrugl(0, 2.5L), 2);
  EXPECT_EQ(Okrugl(0, 3.5L), 4);
  EXPECT_EQ(Okrugl(0, -2.5L), -2);
  EXPECT_EQ(Okrugl(1, 25.0L), 20);
  EXPECT_EQ(Okrugl(2, 1250.0L), 1200);
  EXPECT_NEAR(static_cast<double>(Okrugl(-2, 1.23456L)), 1.23, 1e-15);
  // Powers beyond 20 in either direction give 0 here, whereas OkruglDo throws for them.
  EXPECT_EQ(Okrugl(21, 5.0L), 0);
  EXPECT_EQ(Okrugl(-21, 5.0L), 0);
  EXPECT_EQ(Okrugl(20, 5.0L), 0);
  long double big = 1e30L; // scaled value beyond 2^64 is left as it is
  EXPECT_EQ(Okrugl(-1, big + 0.25L), (big + 0.25L) * 10 / 10);
  EXPECT_TRUE(std::isnan(static_cast<double>(Okrugl(0, std::nanl("")))));
}

TEST_F(Numbers, OkruglDoPushesHalvesUpAndChecksItsRange) {
  // Here the first argument counts decimals, the opposite sign convention to Okrugl. Halves go up
  // as well: 25 rounded to tens gives 30, not 20.
  EXPECT_NEAR(OkruglDo(2, 2.345), 2.35, 1e-12);
  EXPECT_NEAR(OkruglDo(0, 2.5), 3, 1e-12);
  EXPECT_EQ(OkruglDo(3, 0.0004), 0);
  EXPECT_NEAR(OkruglDo(-1, 25), 30, 1e-12);
  // 20 and -20 are still accepted; the next step on either side throws.
  EXPECT_NO_THROW(OkruglDo(20, 1));
  EXPECT_NO_THROW(OkruglDo(-20, 1));
  EXPECT_THROW(OkruglDo(21, 1), ERangeError);
  EXPECT_THROW(OkruglDo(-21, 1), ERangeError);
}

TEST_F(Numbers, ShortTextsOfReals) {
  struct Case {
    double x;
    const char* text;
  };
  // Zero is zero within the drawing tolerance.
  for (Case c : {Case{2.5, "2.5"},
                 {12.34567, "12.346"},
                 {0.123456, "0.123"},
                 {-5.5, "-5.5"},
                 {1, "1"},
                 {0, "0"},
                 {0.0009, "0"},
                 {-0.0009, "0"},
                 {0.0011, "0.0011"},
                 {100, "100"},
                 {0.5, "0.5"},
                 {-0.25, "-0.25"},
                 {1.0004, "1"},
                 {999.9996, "1000"}})
    EXPECT_EQ(ChisloToStr(c.x), c.text) << c.x;
  {
    // The small values of the measuring window, which narrows the tolerance.
    TGprGuard<double> eps(Gpr().EpsRawn, 1e-7);
    // Values this small keep two significant digits, so 0.000123 becomes 0.00012. The last one is
    // above the narrowed tolerance and still prints as 0.
    for (Case c : {Case{0.000123, "0.00012"}, {0.0004, "0.0004"}, {0.0123456, "0.012"}, {0.0000004, "0"}})
      EXPECT_EQ(ChisloToStr(c.x), c.text) << c.x;
  }
  // The separator is global, so it is switched back to a dot before the later expectations are
  // checked.
  SetDecimalSeparator(',');
  EXPECT_EQ(ChisloToStr(2.5), "2,5");
  // The double nearest to 1.005 lies slightly below it, so plain rounding would print 1,00; the
  // upward push of halves gives 1,01.
  EXPECT_EQ(ChisloToStrN(2, 1.005), "1,01");

  SetDecimalSeparator('.');
  EXPECT_EQ(ChisloToStrN(3, 1.5), "1.5");
  EXPECT_EQ(ChisloToStrN(0, 2.5), "3");
  EXPECT_EQ(ChisloToStrN(2, 3), "3");
  // The number of decimals comes from the current dimension settings, not from an argument. A
  // setting of 21 therefore surfaces as a range error at formatting time.
  Gpr().TekParRaz.TochnLin = 2;
  EXPECT_EQ(ChisloToStrRz(2.345), "2.35");
  Gpr().TekParRaz.TochnLin = 0;
  EXPECT_EQ(ChisloToStrRz(2.345), "2");
  Gpr().TekParRaz.TochnLin = 21;
  EXPECT_THROW(ChisloToStrRz(2.345), ERangeError);

  // A positive number gets a blank in the sign position, so texts of both signs have equal length.
  // The exponent always shows its sign and four digits in these cases.
  EXPECT_EQ(ExtToStr(2.5), " 2.50000000000000000E+0000");
  EXPECT_EQ(ExtToStr(-0.125), "-1.25000000000000000E-0001");
  EXPECT_EQ(ExtToStr(0), " 0.00000000000000000E+0000");
}

TEST_F(Numbers, StrToChisloReadsBothSeparatorsAndReportsInItsOwnWords) {
  // Takes the place of real dialogs and records each one, so the test can count and read them.
  TScriptedPresenter shown;
  double x = 99;
  EXPECT_TRUE(StrToChislo("-0,25", x, -1, 1));
  EXPECT_EQ(x, -0.25);
  EXPECT_TRUE(StrToChislo("1,5", x, 0, 10));
  EXPECT_EQ(x, 1.5);
  EXPECT_TRUE(shown.Shown.empty());

  EXPECT_FALSE(StrToChislo("12,5,3", x, 0, 100));
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent, "Неверный ввод числа");
  EXPECT_EQ(shown.Shown[0].MainIcon, TD_ERROR_ICON);
  // The whole text must be a finite number: an unfinished exponent, the words nan and inf, and a
  // leading blank are refused.
  for (const char* bad : {"abc", "", "1e", "nan", "inf", " 1"})
    EXPECT_FALSE(StrToChislo(bad, x, 0, 100)) << bad;

  shown.Shown.clear();
  // The flag hides the format message but does not change the answer, so callers still have to
  // check the result.
  Gpr().NetSoobsh = true;
  EXPECT_FALSE(StrToChislo("12,5,3", x, 0, 100));
  EXPECT_TRUE(shown.Shown.empty());

  // The interval box is the application's own and shows while silenced.
  EXPECT_FALSE(StrToChislo("2", x, 0.5, 1.23456));
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszWindowTitle, "Ошибка");
  // The bounds go through short number formatting, which turns 1.23456 into 1.235.
  EXPECT_EQ(shown.Shown[0].pszContent, "Значение должно быть в интервале от 0.5 до 1.235");
  EXPECT_EQ(shown.Shown[0].MainIcon, TD_ERROR_ICON);
  Gpr().NetSoobsh = false;
  EXPECT_FALSE(StrToChislo("11", x, 0, 10));
  EXPECT_EQ(shown.Shown.back().pszContent, "Значение должно быть в интервале от 0 до 10");
  // The bounds themselves are inside.
  EXPECT_TRUE(StrToChislo("10", x, 0, 10));
  EXPECT_TRUE(StrToChislo("+0", x, 0, 10));
  {
    // The language changes for this block alone and returns when the scope object is destroyed.
    orv::test::TLanguageScope english("en");
    EXPECT_FALSE(StrToChislo("x", x, 0, 10));
    EXPECT_EQ(shown.Shown.back().pszContent, "Invalid number");
    EXPECT_FALSE(StrToChislo("11", x, 0, 10));
    EXPECT_EQ(shown.Shown.back().pszWindowTitle, "Error");
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test.
    EXPECT_EQ(shown.Shown.back().pszContent.rfind("The value must be in the range from 0", 0), 0u);
  }
  EXPECT_EQ(FormatRangeBound(-2.0004), "-2");
  // The sign disappears together with the digits; the text must not become -0.
  EXPECT_EQ(FormatRangeBound(-0.0001), "0");
}

TEST_F(Numbers, KeyFiltersOfNumericEdits) {
  SetDecimalSeparator(',');
  // The arguments after the key are: minus allowed, the current text, operators allowed, fraction
  // allowed. The result is the key to insert, or 0 to swallow it. A dot is turned into the current
  // separator, and here it is refused because the text already has one.
  EXPECT_EQ(FiltrKlawChisla(U'.', false, "1,5", false, true), 0u);
  EXPECT_EQ(FiltrKlawChisla(U'.', false, "15", false, true), U',');
  EXPECT_EQ(FiltrKlawChisla(U',', false, "15", false, true), U',');
  EXPECT_EQ(FiltrKlawChisla(U'.', false, "1,5", true, true), U','); // with operators a second one passes
  EXPECT_EQ(FiltrKlawChisla(U'.', false, "15", false, false), 0u);
  EXPECT_EQ(FiltrKlawChisla(U'-', true, "15", false, false), U'-');
  EXPECT_EQ(FiltrKlawChisla(U'-', false, "", false, false), 0u);
  EXPECT_EQ(FiltrKlawChisla(U'*', false, "", true, false), U'*');
  EXPECT_EQ(FiltrKlawChisla(U'+', false, "", false, false), 0u);
  EXPECT_EQ(FiltrKlawChisla(U'7', false, "", false, false), U'7');
  // Control keys such as backspace and Enter must pass, or the edit could not be corrected or
  // confirmed.
  EXPECT_EQ(FiltrKlawChisla(8, false, "", false, false), 8u);
  EXPECT_EQ(FiltrKlawChisla(13, false, "", false, false), 13u);
  EXPECT_EQ(FiltrKlawChisla(U'a', true, "", true, true), 0u);
  EXPECT_EQ(FiltrKlawChisla(0x0661, true, "", true, true), 0u); // above 255
  // This variant does not get the text, so it cannot refuse a second separator.
  EXPECT_EQ(FiltrKlaw(U'.', false, true), U',');
  EXPECT_EQ(FiltrKlaw(U'-', false, true), 0u);
}

using Messages = TDraw2DTest;

TEST_F(Messages, TheEngineMessagesAreSilencedByNetSoobsh) {
  TScriptedPresenter shown;
  TGprDat& g = Gpr();
  // Showing an error or an ordinary message clears the pending status text; the muted calls
  // further down must leave it in place.
  g.TekSoobsh = "pending";
  TDialogs2D::ErrDlg("e");
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].MainIcon, TD_ERROR_ICON);
  EXPECT_TRUE(g.TekSoobsh.empty());
  g.TekSoobsh = "pending";
  TDialogs2D::MsgDlg("m");
  EXPECT_EQ(shown.Shown.size(), 2u);
  EXPECT_TRUE(g.TekSoobsh.empty());
  TDialogs2D::MsgDlgQuest("q");
  EXPECT_EQ(shown.Shown.size(), 3u);

  g.NetSoobsh = true;
  g.TekSoobsh = "pending";
  TDialogs2D::ErrDlg("e");
  TDialogs2D::MsgDlg("m");
  // A muted question answers no, so an unattended run does not confirm anything.
  EXPECT_FALSE(TDialogs2D::MsgDlgQuest("q"));
  EXPECT_FALSE(TDialogs2D::MsgDlgQuestNoCheck("q"));
  EXPECT_EQ(shown.Shown.size(), 3u);
  EXPECT_EQ(g.TekSoobsh, "pending");

  // The general message box ignores the silence flag, and its classic button and icon flags are
  // translated into task dialog ones.
  EXPECT_EQ(MsgBoxApp("c", "t", MB_YESNO | MB_ICONWARNING), IDOK);
  ASSERT_EQ(shown.Shown.size(), 4u);
  EXPECT_EQ(shown.Shown[3].dwCommonButtons, TDCBF_YES_BUTTON | TDCBF_NO_BUTTON);
  EXPECT_EQ(shown.Shown[3].MainIcon, TD_WARNING_ICON);
}

using Params = TDraw2DTest;

namespace {
// Counts how often the brush is cleared.
class TFakeCanvas : public ICanvas2D {
public:
  void SetBrushClear() override { ++Cleared; }
  int Cleared = 0;
};
// Has a fixed size of 400 by 301 pixels and owns its canvas, so the pointer it hands out is valid
// as long as the box lives.
class TFakePaintBox : public IPaintBox2D {
public:
  int32_t Width() const override { return 400; }
  int32_t Height() const override { return 301; }
  ICanvas2D* Canvas() override { return &FCanvas; }
  TFakeCanvas FCanvas;
};
} // namespace

TEST_F(Params, CanvasParametersSaveAndRestoreTheScreenTransform) {
  TGprDat& g = Gpr();
  TParCanvas fresh;
  EXPECT_EQ(fresh.PaintBox, nullptr);
  EXPECT_EQ(fresh.KFoknoF, 1);
  EXPECT_EQ(fresh.mstbF, 1);
  EXPECT_EQ(fresh.mas_oknoF[1], (tip_okno{1, 0, 0}));
  EXPECT_EQ(fresh.mas_oknoF[2], tip_okno{});
  EXPECT_EQ(fresh.nom_oknoF, 1);

  // At 4 pixels per millimetre the width is 400 / 4 = 100. The height is 75 because it is taken
  // from the bottom row 300, not from the 301 rows.
  g.PixMMX = g.PixMMY = 4;
  TFakePaintBox box;
  TParCanvas pc;
  pc.NewPaint(&box);
  EXPECT_EQ(g.TekPaintBox, &box);
  EXPECT_EQ(g.TekCanvas, &box.FCanvas);
  EXPECT_EQ(g.NizOkna, 300);
  EXPECT_EQ(box.FCanvas.Cleared, 1);
  EXPECT_DOUBLE_EQ(g.RazmOkna.Width, 100);
  EXPECT_DOUBLE_EQ(g.RazmOkna.Height, 75);

  g.Xokno = 5;
  g.Yokno = 6;
  g.KFokno = 2;
  g.TekMstb = 0.5;
  g.mas_okno[2] = {3, 4, 5};
  g.nom_okno = 2;
  pc.SaveParamCanvas();
  TParCanvas copy;
  copy.Assign(pc);
  // Assign copies the transform but not the paint box, so a copy has no box of its own to restore.
  EXPECT_EQ(copy.PaintBox, nullptr);
  EXPECT_EQ(copy.mas_oknoF[2], (tip_okno{3, 4, 5}));

  // Wipes the live transform, so what is found after loading can come only from the saved
  // parameters. The pixel density is not expected from them and is set again by hand.
  g.Reset();
  g.PixMMX = g.PixMMY = 4;
  pc.LoadParamCanvas();
  EXPECT_EQ(g.TekPaintBox, &box);
  EXPECT_EQ(g.Xokno, 5);
  EXPECT_EQ(g.TekMstb, 0.5);
  EXPECT_EQ(g.nom_okno, 2);
  EXPECT_EQ(g.mas_okno[2], (tip_okno{3, 4, 5}));
  // The far corner is computed again on loading, as the restored origin plus the window size.
  EXPECT_DOUBLE_EQ(g.GranOkna2.xp, 5 + 100);
  EXPECT_DOUBLE_EQ(g.GranOkna2.yp, 6 + 75);
}

TEST_F(Params, ReplaceRequestKeepsItsResultsAndItsXml) {
  TReplaceTextData r;
  r.FindText = "a";
  r.ReplaceText = "b";
  r.AddResult("a", "b");
  r.AddResult("x", "y");
  EXPECT_EQ(r.ReplaceCount(), 2);
  std::vector<std::string> lines{"kept"};
  // Results are appended to what the list already holds and numbered from 1.
  r.ReslutsToList(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "1:   a -> b", "2:   x -> y"}));
  r.NewFind();
  EXPECT_EQ(r.ReplaceCount(), 0);
  EXPECT_TRUE(r.FindText.empty());

  r.ReplacedObjects = {roText, roShtamp};
  // Each kind is one bit: roText is 0x01 and roShtamp 0x04, together 0x05. This byte is what the
  // XML stores, so the order of the kinds is part of the file format.
  EXPECT_EQ(r.ReplacedObjects.Byte(), 0x05);
  r.ReplaceType = rtDirectory;
  TNativeXml doc("Root");
  r.SaveTo(doc.Root());
  std::vector<uint8_t> raw;
  ASSERT_TRUE(XmlReadBinary(doc.Root(), "ReplacedObjects", raw));
  EXPECT_EQ(raw, std::vector<uint8_t>{0x05});
  EXPECT_EQ(doc.Root().ReadInteger("ReplaceType", -1), 2);

  TReplaceTextData back;
  // Emptied first, so that the set found afterwards must have come from the XML.
  back.ReplacedObjects = {};
  back.LoadFrom(doc.Root());
  EXPECT_EQ(back.ReplaceType, rtDirectory);
  EXPECT_EQ(back.ReplacedObjects, (TReplacedObjects{roText, roShtamp}));

  TNativeXml empty("Root");
  // Missing values do not keep what the object had; they return to rtCurrent and the full set of
  // three kinds.
  back.LoadFrom(empty.Root());
  EXPECT_EQ(back.ReplaceType, rtCurrent);
  EXPECT_EQ(back.ReplacedObjects, (TReplacedObjects{roText, roSpecznak, roShtamp}));

  TNativeXml odd("Root");
  odd.Root().WriteInteger("ReplaceType", 9);
  // 0xFA is 1111 1010 in binary. Bits above the three known kinds are dropped, leaving 0x02. The
  // unknown replace type 9 falls back to rtCurrent.
  uint8_t junk = 0xFA;
  XmlWriteBinary(odd.Root(), "ReplacedObjects", &junk, 1);
  back.LoadFrom(odd.Root());
  EXPECT_EQ(back.ReplaceType, rtCurrent);
  EXPECT_EQ(back.ReplacedObjects.Byte(), 0x02);
}

using Paths = TDraw2DTest;

TEST_F(Paths, SokratPutDropsOneFolderAtATime) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The first four cases form one chain, each result being the next input, until nothing is left.
  // A bare name has no folder to give up and becomes empty. In the last case the backslash does
  // not separate, so a\b is dropped as a single folder.
  for (Case c : {Case{"/a/b/c.txt", "/.../b/c.txt"},
                 {"/.../b/c.txt", "/.../c.txt"},
                 {"/.../c.txt", "/"},
                 {"/", ""},
                 {"", ""},
                 {"a/b/", ".../b/"},
                 {".../b/", ".../"},
                 {".../", ""},
                 {"name", ""},
                 {"a\\b/c", ".../c"}}) {
    std::string s = c.in;
    SokratPut(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST_F(Paths, SokratPutDoShirinyShortensUntilItFits) {
  // Counts one unit per byte, so the limits below can be checked by counting characters.
  auto width = [](const std::string& s) { return static_cast<int32_t>(s.size()); };
  std::string res;
  SokratPutDoShiriny("/home/user/drawings/part.ldw", width, 100, res);
  EXPECT_EQ(res, "/home/user/drawings/part.ldw");
  // The shortened path has exactly 22 characters, so a width equal to the limit still fits.
  SokratPutDoShiriny("/home/user/drawings/part.ldw", width, 22, res);
  EXPECT_EQ(res, "/.../drawings/part.ldw");
  SokratPutDoShiriny("/home/user/drawings/part.ldw", width, 5, res);
  EXPECT_EQ(res, "part.ldw"); // the name always stays
  // The full path has 15 characters and the limit is 13; the result takes 12.
  SokratPutDoShiriny("C:/a/b/part.ldw", width, 13, res);
  EXPECT_EQ(res, ".../part.ldw"); // "/.../" drops the drive
  SokratPutDoShiriny("", width, 0, res);
  EXPECT_EQ(res, "");
}

TEST_F(Paths, ListsAndColours) {
  std::vector<std::string> list{"x"};
  // The old content is replaced, not extended: x is gone and ten empty strings remain.
  InitSpisok10(list);
  EXPECT_EQ(list, std::vector<std::string>(10));

  // Static, because a member function of a local class cannot use an ordinary local variable of
  // the enclosing function.
  static int freed = 0;
  struct TCounted : TStringObject {
    ~TCounted() override { ++freed; }
  };
  TObjectStrings strings{{"a", new TCounted}, {"b", nullptr}, {"c", new TCounted}};
  // The list's objects are deleted here and their pointers set to null, while the texts stay. The
  // entry without an object must not disturb this, so two destructor calls are expected.
  FreeObjectsStrings(strings);
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(strings[0].Object, nullptr);
  EXPECT_EQ(strings[2].Text, "c");

  TPColor c;
  PColor(0x123456, true, c);
  EXPECT_EQ(c, (TPColor{0x123456, true}));
  Gpr().TablColor[5] = {7, true};
  // Brings the colour table back to the same state that a full reset of the drawing data gives,
  // green entry 0 included.
  SbrosTablColor();
  EXPECT_EQ(Gpr().TablColor[5], TPColor{});
  EXPECT_EQ(Gpr().TablColor[0], (TPColor{0x00FF00, false}));
}
