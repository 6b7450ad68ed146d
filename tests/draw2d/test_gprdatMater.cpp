/*
 * Checks the material table, the records that describe a part's parameters, materials and holes,
 * and a few shared drawing settings. Material tests write an ini file to the temp folder, load it
 * into a table and compare the rows, often saving and loading again. Record tests write to a
 * memory stream, rewind it and read into a second object, so both the byte layout and the values
 * read back are pinned. Both suite names are aliases of one fixture, and some checks read or
 * change process-wide state such as the decimal separator and Gpr().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "Draw2DTestSupport.h"
#include "draw2d/gprdatMater.h"
#include "formats/OrvIniFiles.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

using namespace orv;

namespace {

using MaterialTable = orv::test::TDraw2DTest;
using PartRecords = orv::test::TDraw2DTest;

// Binary mode keeps the "\r\n" in the text as written. The temporary stream closes at the end of
// its statement, so the file is complete before the path is returned. A second call with the same
// name overwrites the file.
std::filesystem::path TempIni(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / "orv_mater_tests";
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// A UTF-8 ini text with a byte-order mark.
std::string Ini(const std::string& body) {
  return "\xEF\xBB\xBF" + body;
}

// Copies the whole buffer from its start, wherever the stream position stands.
std::vector<uint8_t> Bytes(TMemoryStream& s) {
  return {s.Memory(), s.Memory() + s.Size()};
}

} // namespace

// Rows are read by index until a name is missing. There is no Материал_2, so Материал_3 is never
// reached and the count is 2. Row 1 has only a name and shows the defaults: empty code, type 1,
// width 0, thickness 16.
TEST_F(MaterialTable, LoadsUpToTheFirstEmptyNameWithDefaults) {
  auto p = TempIni("s.ini", Ini("[Список материалаS]\r\nМатериал_0=МДФ\r\nКод_0=M-19\r\nТолщина_0=19\r\n"
                                "Тип _0=2\r\nШирина_0=2070\r\nМатериал_1=Бук\r\nМатериал_3=X\r\n"));
  TTabMaterial t;
  t.LoadTabMaterial(true, p.string());
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(t[0].imjM, "МДФ");
  EXPECT_EQ(t[0].kodM, "M-19");
  EXPECT_EQ(t[0].tipM, 2);
  EXPECT_DOUBLE_EQ(t[0].tlM, 19);
  EXPECT_DOUBLE_EQ(t[0].whM, 2070);
  EXPECT_EQ(t[1].imjM, "Бук");
  EXPECT_EQ(t[1].kodM, "");
  EXPECT_EQ(t[1].tipM, 1);
  EXPECT_DOUBLE_EQ(t[1].whM, 0);
  EXPECT_DOUBLE_EQ(t[1].tlM, 16);

  // After a load the last row is the current one. Asking for it also builds FullImj from name and
  // thickness, and TekTolMaterial holds that row's 16.
  draw2d::TMaterial* cur = t.GetTekMaterial();
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(cur->imjM, "Бук");
  EXPECT_EQ(cur->FullImj, "Бук[16мм]");
  EXPECT_EQ(t.TekNomMaterial, 1);
  EXPECT_DOUBLE_EQ(TekTolMaterial, 16);

  // The code "Z" differs from "M-19" and is ignored, while the type must match. A thickness off by
  // 0.0009 still matches. FindP fails even on exact values because this row is not marked plastik.
  EXPECT_TRUE(t.FindM("МДФ", "Z", 2, 19.0009));
  EXPECT_FALSE(t.FindM("МДФ", "Z", 1, 19.0009));
  EXPECT_FALSE(t.FindP("МДФ", "M-19", 2, 19));
}

TEST_F(MaterialTable, EmptySectionStaysEmptyOnlyTheGeneralTableGetsTheDefault) {
  auto p = TempIni("empty.ini", Ini("[Список материалаS]\r\n"));
  TTabMaterial t;
  // The old row shows that a load replaces the contents even when the section has no rows.
  t.AddNew("old", "", 1, 0, 10);
  t.LoadTabMaterial(true, p.string());
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.GetTekMaterial(), nullptr);

  TOvIniFile ini("");
  t.LoadFromIni(ini, TTabMaterial::SectionT, true);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t[0].imjM, "ДСП");
  EXPECT_EQ(t[0].tipM, 1);
  EXPECT_DOUBLE_EQ(t[0].whM, 0);
  EXPECT_DOUBLE_EQ(t[0].tlM, 16);
}

TEST_F(MaterialTable, ReadsBothSeparatorsAndLeavesTheProgramSeparatorAlone) {
  auto p = TempIni("sep.ini", Ini("[Список материалаS]\r\nМатериал_0=A\r\nТолщина_0=18,5\r\n"
                                  "Материал_1=B\r\nТолщина_1=18.5\r\nМатериал_2=C\r\nТолщина_2=abc\r\n"));
  // The comma is set first so that a loader which switches the separator to parse "18.5" and does
  // not put it back would be noticed.
  SetDecimalSeparator(',');
  TTabMaterial t;
  t.LoadTabMaterial(true, p.string());
  EXPECT_EQ(DecimalSeparator(), ',');
  ASSERT_EQ(t.Count(), 3);
  EXPECT_DOUBLE_EQ(t[0].tlM, 18.5);
  EXPECT_DOUBLE_EQ(t[1].tlM, 18.5);
  EXPECT_DOUBLE_EQ(t[2].tlM, 16); // no number: the default

  // A save that fails (no such folder) leaves it too.
  auto missing = std::filesystem::temp_directory_path() / "orv_mater_tests" / "no such folder" / "t.ini";
  EXPECT_ANY_THROW(t.SaveTabMaterial(true, missing.string()));
  EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(MaterialTable, SaveErasesTheSectionAndLoadsBack) {
  // The file starts with three rows and the table saves one. If old keys survived, Материал_1 and
  // Материал_2 would load again and the count would be 3. The other section has to stay.
  auto p = TempIni("save.ini", Ini("[Список материалаS]\r\nМатериал_0=a\r\nМатериал_1=b\r\nМатериал_2=c\r\n"
                                   "[Other]\r\nk=v\r\n"));
  TTabMaterial t;
  t.AddNew("  Дуб ", "K1", 3, 2800, 18.5);
  t.SaveTabMaterial(true, p.string());
  TTabMaterial back;
  back.LoadTabMaterial(true, p.string());
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back[0].imjM, "Дуб");
  EXPECT_EQ(back[0].kodM, "K1");
  EXPECT_EQ(back[0].tipM, 3);
  EXPECT_DOUBLE_EQ(back[0].whM, 2800);
  EXPECT_DOUBLE_EQ(back[0].tlM, 18.5);
  TOvIniFile ini(p.string());
  EXPECT_EQ(ini.ReadString("Other", "k", ""), "v");
  EXPECT_EQ(ini.ReadString(TTabMaterial::SectionS, "Толщина_0", ""), ExtToStr(18.5));
}

TEST_F(MaterialTable, FindToleranceVerifyAndCopy) {
  TTabMaterial t;
  // Differs from 16 by 0.0005, which matches, and from 16.002 by 0.0015, which does not.
  t.AddNew("ДСП", "", 1, 0, 16.0005);
  EXPECT_TRUE(t.FindM("ДСП", "", 1, 16));
  EXPECT_FALSE(t.FindM("ДСП", "", 1, 16.002));
  // The Verify forms add a row only when no equal one exists, and the code does not count. The
  // plain row does not stop AddNewVerifyP, since plastik rows are looked up separately, but the
  // second plastik call finds the first one's row and adds nothing.
  t.AddNewVerify("ДСП", "x", 1, 0, 16);
  EXPECT_EQ(t.Count(), 1);
  t.AddNewVerifyP("ДСП", "x", 1, 0, 16);
  ASSERT_EQ(t.Count(), 2);
  EXPECT_TRUE(t[1].plastik);
  EXPECT_TRUE(t.FindP("ДСП", "", 1, 16));
  t.AddNewVerifyP("ДСП", "y", 1, 0, 16);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.FindMat("ДСП"), &t[0]);
  EXPECT_EQ(t.FindMat("none"), nullptr);
  EXPECT_TRUE(t[0].SowpalM(t[1]));

  TTabMaterial c;
  // Copies from t into c, and the plastik mark is not carried over.
  t.Copy(c);
  ASSERT_EQ(c.Count(), 2);
  EXPECT_FALSE(c[1].plastik);
}

TEST_F(PartRecords, ParameterListKeepsItsLengthAndKinds) {
  TSPM stored;
  stored.AddParamR(7.0);
  stored.AddParamR(2.0);
  stored.AddParamS("12");
  stored.AddParamS("x");
  TMemoryStream s;
  stored.SaveFile(&s);
  // 4 bytes of count plus 4 records of 53 bytes.
  EXPECT_EQ(s.Size(), 216);

  // Loading fills the existing parameters by position and never changes their number or kind.
  // Position 0 takes 7.0, position 1 keeps "H" because the stored value is a number, and position
  // 2 takes "12". The fourth record is read past and dropped, so the stream still ends at 216. An
  // index past the end gives false.
  TSPM list;
  list.AddParamR(0);
  list.AddParamS("H");
  list.AddParamS("");
  s.SetPosition(0);
  list.LoadFile(&s);
  EXPECT_EQ(s.Position(), 216);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetZna(0), TVariant(7.0));
  EXPECT_EQ(list.GetZna(1), TVariant(std::string("H")));
  EXPECT_EQ(list.GetZna(2), TVariant(std::string("12")));
  EXPECT_EQ(list.GetZna(3), TVariant(false));

  // A value is converted to the kind of its parameter: "2.5" becomes 2.5 and 42 becomes "42".
  // Index 9 does not exist and is ignored.
  list.SetZna(0, std::string("2.5"));
  list.SetZna(1, 42);
  list.SetZna(9, 1.0);
  EXPECT_EQ(list.GetZna(0), TVariant(2.5));
  EXPECT_EQ(list.GetZna(1), TVariant(std::string("42")));

  TSPM copy;
  copy.AddParamR(1);
  list.CopyP(copy);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.GetZna(2), TVariant(std::string("12")));
}

TEST_F(PartRecords, ParameterListRefusesACountBeyondTheBytes) {
  // Both counts ask for more records than the few bytes that follow. The count must be checked
  // before anything is stored, so the old value 3.0 survives the error.
  for (int32_t n : {2000000000, 5}) {
    TMemoryStream s;
    TOvStreamWrapper w(&s);
    w.WriteInteger(n);
    w.WriteInteger(1);
    w.WriteDouble(1);
    TSPM list;
    list.AddParamR(3);
    s.SetPosition(0);
    EXPECT_THROW(list.LoadFile(&s), EReadError) << n;
    EXPECT_EQ(list.GetZna(0), TVariant(3.0)) << n;
  }
}

TEST_F(PartRecords, MaterialRecordIs520Bytes) {
  TParamM m{"комм", "ЛДСП", 18};
  TMemoryStream s;
  m.SaveTo(&s);
  // Two short texts and a number cannot fill 520 bytes by themselves: the texts take fixed-width
  // fields, so their length does not move what follows.
  EXPECT_EQ(s.Size(), 520);
  s.SetPosition(0);
  TParamM back;
  back.LoadFrom(&s);
  EXPECT_EQ(back.komment, "комм");
  EXPECT_EQ(back.imj, "ЛДСП");
  EXPECT_DOUBLE_EQ(back.tl, 18);
}

TEST_F(PartRecords, HoleRecordAndEdgeHoleIsNeverThrough) {
  TmaspntOtw holes;
  // The hole is asked to be through, but the edge flag wins and skw comes back false. The
  // reference points into the list, so it is used before the list changes again.
  TpntOtw& h = holes.AddOK({10, 20}, true, 3, 4, "Конф", true, true, 12, 8, std::numbers::pi / 2, 9);
  EXPECT_FALSE(h.skw);
  TMemoryStream s;
  holes.SaveToFile(&s);
  auto b = Bytes(s);
  // 4 bytes of count and one record of 59, so offsets into b include the count.
  ASSERT_EQ(b.size(), 63u);
  EXPECT_EQ(b[60], 0);
  EXPECT_EQ(b[61], 1);
  EXPECT_EQ(b[62], 1);

  s.SetPosition(0);
  TmaspntOtw back;
  // The name is not taken from the stream: the hole was saved under "Конф" and gets the name
  // passed here.
  back.LoadFile(&s, "Петля");
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back[0].imjk, "Петля");
  EXPECT_DOUBLE_EQ(back[0].Ugolk, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(back[0].dx, 9);
  EXPECT_DOUBLE_EQ(back[0].Gl, 12);
  EXPECT_DOUBLE_EQ(back[0].diam, 8);
  EXPECT_TRUE(back.FindP({10.0005, 20}));
  EXPECT_FALSE(back.FindP({10.01, 20}));
}

TEST_F(PartRecords, HoleListRefusesCountsBeyondTheBytes) {
  TMemoryStream s;
  TOvStreamWrapper w(&s);
  w.WriteInteger(2000000000);
  TpntOtw p;
  WritePntOtw(&s, p);
  s.SetPosition(0);
  TmaspntOtw holes;
  EXPECT_THROW(holes.LoadFile(&s, ""), EReadError);
  EXPECT_EQ(holes.Count(), 0);
  // A record cut short: the read error.
  TMemoryStream one;
  // Builds a stream with a count of 1 and only the first 20 of the record's 59 bytes. The + 4
  // steps over the count already in s.
  TOvStreamWrapper(&one).WriteInteger(1);
  one.Write(s.Memory() + 4, 20);
  one.SetPosition(0);
  EXPECT_THROW(holes.LoadFile(&one, ""), EReadError);
}

TEST_F(PartRecords, CompareCopyAndDeleteHoles) {
  TmaspntOtw a, b;
  a.AddOK({10, 10}, false, 1, 0, "A", true, false, 12, 8, 0, 0);
  a.AddOK({20, 10}, true, 1, 0, "A", true, false, 30, 5, 0, 0);
  b.AddOK({120, 110}, true, 1, 0, "B", false, false, 30, 5, 0, 0);
  b.AddOK({110, 110}, false, 1, 0, "B", true, false, 12, 8, 0, 0);
  // Holes are compared relative to the two base points, so (10, 10) from (0, 0) equals (110, 110)
  // from (100, 100). List order does not matter, and a through hole matches although its side flag
  // differs.
  EXPECT_TRUE(a.SrawniOtw(b, false, {0, 0}, {100, 100}));
  EXPECT_FALSE(a.SrawniOtw(b, true, {0, 0}, {100, 100}));
  b[1].speredi = false; // a blind hole on the other side no longer matches
  EXPECT_FALSE(a.SrawniOtw(b, false, {0, 0}, {100, 100}));
  b.Delete(0);
  EXPECT_FALSE(a.SrawniOtw(b, false, {0, 0}, {100, 100}));

  // Copy appends to its target, so copying a list onto itself doubles it from 2 to 4. The loop has
  // to stop at the original count.
  a.Copy(a);
  EXPECT_EQ(a.Count(), 4);
  a.DelOtw(true);
  ASSERT_EQ(a.Count(), 2);
  EXPECT_TRUE(a[0].skw && a[1].skw);
}

TEST_F(PartRecords, SummariesByMaterial) {
  TMasDl d;
  d.AddPar(1, "ДСП", 16, 2000000, 700, 500, 0, 100, 50, 2);
  d.AddPar(1, "ДСП", 18, 1000000, 300, 0, 0, 0, 0, 1);
  d.AddPar(2, "МДФ", 19, 500000, 0, 0, 0, 0, 0, 0);
  d.AddParAB("ДСП", 10, 20, 30);
  d.AddParOtw("ДСП", 1, 2, 3);
  d.AddParOtw("МДФ", 4, 0, 0);
  d[0].CountDwer = 1;
  // Each n selects one total over the rows of the material. For ДСП, 0 gives (2000000 + 1000000) /
  // 1e6 = 3, 1 gives (700 + 300) / 1000 = 1, and 5 adds the hole counts 1 + 2 + 3 = 6.
  struct Case {
    int32_t n;
    double value;
  } cases[] = {{0, 3.0}, {1, 1.0},   {2, 0.5}, {3, 0},     {4, 0.15}, {5, 6},  {8, 1},  {12, 0.1}, {13, 0.05},
               {22, 3},  {23, 0.01}, {25, 2},  {27, 0.02}, {28, 2},   {30, 3}, {31, 1}, {7, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(d.Dai_Kol("ДСП", c.n), c.value, 1e-12) << c.n;
  // Selector 6 ignores the material and counts the holes of all rows: 6 for ДСП plus 4 for МДФ.
  EXPECT_DOUBLE_EQ(d.Dai_Kol("none", 6), 10);
  EXPECT_DOUBLE_EQ(d.Dai_Tol("ДСП"), 18);
  EXPECT_DOUBLE_EQ(d.Dai_Tol("none"), 0);
  // The source is an element of the same list. Sizes and hole counts are copied, but CountDwer
  // restarts at 0 although the source holds 1.
  TZapdl& c = d.Copy(d[0]);
  EXPECT_DOUBLE_EQ(c.a, 10);
  EXPECT_EQ(c.CountOtwTr, 3);
  EXPECT_EQ(c.CountPanel, 0);
  EXPECT_EQ(c.CountDwer, 0);
}

// Reads the process-wide value without a fixture, so it holds only while no earlier test in the
// same run has changed it.
TEST(GroovePar, CurrentGrooveParametersAtStart) {
  EXPECT_EQ(TekParamPaz.TipPaz, 1);
  EXPECT_FALSE(TekParamPaz.DrawFrgPaz);
  EXPECT_TRUE(TekParamPaz.ImjFrg.empty());
  EXPECT_EQ(TekParamPaz.WidthPaz, 0);
}

TEST_F(PartRecords, FurnitureFlagsAreClearedAtStart) {
  TGprDat& g = Gpr();
  // All three are set first, so the checks prove that Reset clears them.
  g.NeUdalKrep = g.UdalSvjazKrep = g.SohranNomPaneli = true;
  g.Reset();
  EXPECT_FALSE(g.NeUdalKrep);
  EXPECT_FALSE(g.UdalSvjazKrep);
  EXPECT_FALSE(g.SohranNomPaneli);
}
