/*
 * Checks how a drawing sheet gets its title block: from a user template with numbered fields, from
 * a furniture block with fixed cells, or from the standard A4 cell files. The tests write small
 * template files into the fixture's directory, set the drawer's part, article and sheet numbers,
 * draw, and read the texts back from the drawer's buffer or from the window's stamp list. Around
 * this they check the working field left on the page, the squeezing of long texts, and refusals.
 * Shared state matters throughout: the scale and current view must come back unchanged, and
 * Gpr().WydBufer must be left empty.
 */
#include "drawgen/Drawings.Shtamp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "ShtampTestSupport.h"
#include "base/OrvUtils.h"
#include "drawgen/Drawings.Kernel.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"

namespace orv {
namespace {

using test::AddCellText;

class Shtamp : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    Door = TFurnPanel::CreateOwned(Ds.Model());
    Door->MakeRectangleContour(596, 396);
    Door->SetThickness(16);
    // The carriage return parts the material's name from its code; field %15-0 prints only the W-1
    // behind it.
    Door->SetMaterialName("ЛДСП Белый\rW-1");
    Door->SetName("Дверца");
    Door->SetArtPos("9");
    Door->Build();
    Obj = std::make_unique<TDrawingObj>(Door);
    D.DrawingObj = Obj.get();
    D.FurnInfo = Article;
    D.CountInZakaz = 3;
    // These two points carry size pairs rather than corners: field %10-0 prints the second one as
    // 600x400.
    D.ObjGabs.BottomLeft = {596, 396};
    D.ObjGabs.TopRight = {600, 400};
  }
  void TearDown() override {
    // The drawer holds a raw pointer to Obj, and Obj wraps a panel of the model in the base
    // fixture, so they are let go in this order before the base is torn down.
    D.Clear();
    Obj.reset();
    TShtampTest::TearDown();
  }
  // The user template of one field text (centred on (30, 10)) and a
  // line, drawn; the field's text element of the drawer comes back.
  TText* DrawField(const std::string& field, bool assembly = false) {
    // Each call starts from an empty buffer and rewrites the same file. The returned text lives in
    // the drawer's buffer, so it must be read before the next call.
    D.Clear();
    WriteTemplate("field.frw", [&](TOblBufer& layer) {
      NewLin(&layer, TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 185, 0});
      AddCellText(&layer, 30, 10, field);
    });
    D.ShtampFile = "field.frw";
    EXPECT_TRUE(D.DrawShtampUser(assembly));
    std::vector<TText*> texts = Texts(*D.DrBufer());
    // Anything but exactly one text gives nullptr, so a dropped or duplicated field shows up as a
    // failure in the caller.
    return texts.size() == 1 ? texts[0] : nullptr;
  }
  // Holds after successful and refused draws alike: a template must leave nothing behind in this
  // shared buffer.
  bool WydEmpty() const { return Gpr().WydBufer->Count() == 0; }

  TShtampDrawer D;
  TFurnPanel* Door = nullptr;
  std::unique_ptr<TDrawingObj> Obj;
};

TEST_F(Shtamp, WorkingFieldFollowsTheActiveKind) {
  struct Case {
    TShtampType kind;
    bool toGabarits;
    int32_t sheet;
    double w, h, x, y;
  } cases[] = {
      {shtNone, false, 1, 210, 297, 7, 8}, {shtMebShtamp, false, 1, 210, 297, 7, 8},
      {shtA4, false, 1, 185, 218, 20, 60}, {shtA4, false, 2, 185, 258, 20, 20},
      {shtA4, true, 5, 185, 258, 20, 20},  {shtUser, true, 1, 165, 200, 30, 70},
      {shtUser, false, 1, 210, 297, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " sheet " + std::to_string(c.sheet));
    ShtampParams().ShtampType = c.kind;
    ShtampParams().WriteToGabarits = c.toGabarits;
    D.ListIndex = c.sheet;
    // InitGabarits may overwrite the offsets, so they are set again for each row; 7 and 8 in the
    // table mean they were left alone.
    D.OffsetX = 7, D.OffsetY = 8;
    // The argument is not what counts.
    D.InitGabarits(shtNone);
    EXPECT_DOUBLE_EQ(D.Width, c.w);
    EXPECT_DOUBLE_EQ(D.Height, c.h);
    EXPECT_DOUBLE_EQ(D.OffsetX, c.x);
    EXPECT_DOUBLE_EQ(D.OffsetY, c.y);
  }
}

TEST_F(Shtamp, UserFieldsOfAPartSheet) {
  // The number behind the percent sign picks the value. Position "9" is padded to three digits in
  // the designation Тумба.009 but printed as it is by %17-0. Strings that are no valid field, such
  // as %0-5, %18-0 or %9-, stay as typed.
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {
      {"%9-0", "596x396"},  {"%10-0", "600x400"}, {"%2-0", "Тумба.009"}, {"%14-0", "T-2"}, {"%1-0", "Заказ 5"},
      {"%13-0", "Заказ 5"}, {"%16-0", "Тумба"},   {"%8-0", "Дверца"},    {"%4-0", "1"},    {"%5-0", "3"},
      {"%17-0", "9"},       {"%15-0", "W-1"},     {"%12-0", "1"},        {"%11-0", " "},   {"%3--2", "%3--2"},
      {"%abc", "%abc"},     {"%0-5", "%0-5"},     {"%18-0", "%18-0"},    {"%9", "%9"},     {"%9-", "%9-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TText* t = DrawField(c.field);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tte.txt, c.text);
    EXPECT_TRUE(WydEmpty());
  }
  // Until now the part had no facing and %11-0 gave a single space; one facing is enough to bring
  // the note.
  Door->Plastics()->Add();
  EXPECT_EQ(DrawField("%11-0")->Tte.txt, "(облицована пласть)");
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char today[16];
  // tm_mon counts from 0 and tm_year from 1900, so a tm_year of 125 is printed as 25.
  std::snprintf(today, sizeof today, "%02d.%02d.%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
  EXPECT_EQ(DrawField("%7-0")->Tte.txt, today);
  // A vertical texture swaps the pairs of a panel.
  D.TextureOrient = ftoVertical;
  EXPECT_EQ(DrawField("%9-0")->Tte.txt, "396x596");
  EXPECT_EQ(DrawField("%10-0")->Tte.txt, "400x600");
}

TEST_F(Shtamp, UserFieldsOfAnAssemblySheet) {
  // With no part, the fields that describe one print a space, while order, count and designation
  // are still filled. The designation takes the number 000 and the suffix _СБ.
  D.DrawingObj = nullptr;
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {
      {"%4-0", " "},  {"%8-0", " "}, {"%9-0", " "},       {"%10-0", " "},           {"%11-0", " "},
      {"%17-0", " "}, {"%5-0", "3"}, {"%1-0", "Заказ 5"}, {"%2-0", "Тумба.000_СБ"}, {"%3-0", "Сборочный чертеж"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TText* t = DrawField(c.field, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tte.txt, c.text);
  }
}

TEST_F(Shtamp, FieldTextIsCompressedToItsLimit) {
  const std::string text = "Тумба.009 Тумба.009 Тумба.009";
  const double natural = Measure(text, 5);
  // If the text fitted into 20 anyway, nothing would be compressed and the checks below would
  // prove nothing.
  ASSERT_GT(natural, 20);
  TText t(TPColor{}, StrTxtNew{});
  t.Tte.tp = {100, 10};
  t.Tte.tk = {160, 10};
  t.Tte.hsim = 5, t.Tte.sug = 1, t.Tte.naksim = 90, t.Tte.gde_tp = 1;
  // The old extent 100 to 160 has its centre at 130; a width of 20 around it gives 120 to 140. The
  // squeeze factor is the limit divided by the natural length.
  TShtampDrawer::WriteFieldText(t, text, 20);
  EXPECT_NEAR(t.Tte.sug, 20 / natural, 1e-9);
  EXPECT_NEAR(t.Tte.tp.xp, 120, 1e-9); // the centre 130 kept
  EXPECT_NEAR(t.Tte.tk.xp - t.Tte.tp.xp, 20, 1e-9);
  EXPECT_NEAR(t.Tte.tp.yp, 10, 1e-9);
  // Any other alignment keeps the start; no limit keeps the natural length.
  t.Tte.tp = {100, 10}, t.Tte.tk = {160, 10}, t.Tte.sug = 1, t.Tte.gde_tp = 0;
  TShtampDrawer::WriteFieldText(t, text, 0);
  EXPECT_DOUBLE_EQ(t.Tte.sug, 1);
  EXPECT_NEAR(t.Tte.tp.xp, 100, 1e-9);
  EXPECT_NEAR(t.Tte.tk.xp, 100 + natural, 1e-9);
  // A text within its limit stays as it is.
  t.Tte.tp = {100, 10}, t.Tte.tk = {160, 10};
  TShtampDrawer::WriteFieldText(t, "1", 20);
  EXPECT_DOUBLE_EQ(t.Tte.sug, 1);
}

TEST_F(Shtamp, FieldsInsideNestedBlocksAndTheLowerLeftCornerAtTheOrigin) {
  WriteTemplate("nested.frw", [&](TOblBufer& layer) {
    // The lines reach from (10, 5) to (195, 60), off the origin on purpose: the result must be
    // moved by (-10, -5), which puts its right edge at 185.
    NewLin(&layer, TPColor{0, true}, 1, 0, 0, -1, LIN{10, 5, 195, 5});
    NewLin(&layer, TPColor{0, true}, 1, 0, 0, -1, LIN{195, 5, 195, 60});
    TBlock* outer = NewBlock(&layer, "a", false);
    TBlock* inner = NewBlock(outer->InnerLayer(), "b", false);
    AddCellText(inner->InnerLayer(), 50, 30, "%14-0");
  });
  D.ShtampFile = "nested.frw";
  // A scale other than 1 shows that drawing restores it. The extents below are measured under a
  // guard at scale 1, which puts 0.5 back when its scope ends.
  Gpr().TekMstb = 0.5;
  ASSERT_TRUE(D.DrawShtampUser(false));
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.5);
  std::vector<TText*> texts = Texts(*D.DrBufer());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "T-2");
  Pnt lo, hi;
  {
    TGprGuard<double> one(Gpr().TekMstb, 1.0);
    D.DrBufer()->Gabarit(lo, hi);
  }
  EXPECT_NEAR(lo.xp, 0, 1e-9);
  EXPECT_NEAR(lo.yp, 0, 1e-9);
  EXPECT_NEAR(hi.xp, 185, 1e-9);
  EXPECT_TRUE(WydEmpty());
}

TEST_F(Shtamp, UserTemplateRefusals) {
  WriteTemplate("good.frw", [&](TOblBufer& layer) { AddCellText(&layer, 30, 10, "%14-0"); });
  std::filesystem::create_directories(Dir + "folder.frw");
  WriteTemplate("empty.frw", [](TOblBufer&) {});
  struct Case {
    std::string file;
    bool drawn;
  } cases[] = {
      {"good.frw", true}, {Dir + "good.frw", true}, {"нет.frw", false},          {"folder.frw", false},
      {"", false},        {"empty.frw", false},     {"../nowhere/x.frw", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The buffer has to be empty before each case, because its count afterwards is compared with
    // the expected outcome.
    D.Clear();
    D.ShtampFile = c.file;
    EXPECT_EQ(D.DrawShtampUser(false), c.drawn);
    EXPECT_EQ(D.DrBufer()->Count() > 0, c.drawn);
    EXPECT_TRUE(WydEmpty());
  }
  // Without an article nothing is drawn.
  D.FurnInfo = nullptr;
  D.ShtampFile = "good.frw";
  EXPECT_FALSE(D.DrawShtampUser(false));
}

TEST_F(Shtamp, ATemplatePathLeadsOnlyToARegularFile) {
  WriteTemplate("good.frw", [&](TOblBufer& layer) { AddCellText(&layer, 30, 10, "x"); });
  // The directory has two uses: it is a target that is not a file, and it must exist for
  // sub/../good.frw to resolve.
  std::filesystem::create_directories(Dir + "sub");
  // Compared in canonical form, since the test directory itself may be reached through a symbolic
  // link.
  const std::string canonical = std::filesystem::canonical(Dir + "good.frw").string();
  EXPECT_EQ(D.ResolveTemplate("good.frw"), canonical);
  EXPECT_EQ(D.ResolveTemplate("sub/../good.frw"), canonical);
  EXPECT_EQ(D.ResolveTemplate(Dir + "good.frw"), canonical);
  EXPECT_EQ(D.ResolveTemplate("sub"), "");
  // This path exists and can be opened, so a mere test for existence would accept it; it is a
  // device, not a regular file.
  EXPECT_EQ(D.ResolveTemplate("/dev/null"), "");
  EXPECT_EQ(D.ResolveTemplate("missing.frw"), "");
}

TEST_F(Shtamp, FurnitureBlockCells) {
  WriteMebTemplate("MebStamp.frw", "MebStamp");
  ShtampParams().ValRazrab = "Иванов";
  Door->Plastics()->Add();
  // Raises the part's count from 1 to 2, so cell 4 shows 2 and cell 5 shows 2 * 3 in the order =
  // 6.
  Obj->IncCount();
  D.ShtampFile = "MebStamp.frw";
  Gpr().TekMstb = 0.25;
  ASSERT_TRUE(D.DrawShtampMebel());
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.25);
  EXPECT_TRUE(WydEmpty());
  ASSERT_EQ(D.DrBufer()->Count(), 1);
  EXPECT_EQ(D.DrBufer()->Items(0)->BlockHeading(), "MebStamp");
  std::vector<TText*> cells = Texts(*D.DrBufer());
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[0]->Tte.txt, "Тумба.009");
  EXPECT_EQ(cells[1]->Tte.txt, "Дверца");
  EXPECT_EQ(cells[2]->Tte.txt, "(облицована пласть)");
  EXPECT_EQ(cells[3]->Tte.txt, MaterialCaption("ЛДСП Белый\rW-1"));
  EXPECT_EQ(cells[4]->Tte.txt, "2");
  EXPECT_EQ(cells[5]->Tte.txt, "6");
  EXPECT_EQ(cells[6]->Tte.txt, "Иванов");
  // Centred on its cell, the middle of 2..98, while it was filled at
  // scale 1.
  double natural = 0;
  {
    TGprGuard<double> one(Gpr().TekMstb, 1.0);
    natural = Measure("Дверца", 5);
  }
  EXPECT_NEAR(cells[1]->Tte.tp.xp, 50 - natural / 2, 1e-9);
  EXPECT_DOUBLE_EQ(cells[1]->Tte.sug, 1);
}

TEST_F(Shtamp, FurnitureBlockCompressesALongNameAndLeavesOtherCells) {
  WriteMebTemplate();
  const std::string name = "Дверца распашная левая с фрезеровкой и стеклом";
  Door->SetName(name);
  const double natural = Measure(name, 5);
  // The cell runs from 2 to 98 and so offers 96; only a longer name gets squeezed, by the factor
  // 96 / natural.
  ASSERT_GT(natural, 96);
  D.ShtampFile = "MebStamp.frw";
  ASSERT_TRUE(D.DrawShtampMebel());
  // The developer cell is empty by default and an empty text is not kept.
  std::vector<TText*> cells = Texts(*D.DrBufer());
  // The cell that drops out is the last of the seven, so the indices of the others still hold.
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_NEAR(cells[1]->Tte.sug, 96 / natural, 1e-9);
  EXPECT_NEAR(cells[1]->Tte.tk.xp - cells[1]->Tte.tp.xp, 96, 1e-9);
  // No facing: the template's text stays.
  EXPECT_EQ(cells[2]->Tte.txt, "cell2");
}

TEST_F(Shtamp, FurnitureBlockOfAnAssembly) {
  WriteMebTemplate();
  D.DrawingObj = nullptr;
  D.ShtampFile = "MebStamp.frw";
  ShtampParams().ValRazrab = "Иванов";
  Gpr().TekMstb = 0.5;
  ASSERT_TRUE(D.DrawShtampMebelAssembly());
  EXPECT_TRUE(WydEmpty());
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.5);
  std::vector<TText*> cells = Texts(*D.DrBufer());
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[0]->Tte.txt, "Тумба.000_СБ");
  // Cells that describe a single part keep the template's own text here, unlike user fields, which
  // print a space.
  EXPECT_EQ(cells[1]->Tte.txt, "cell1");
  EXPECT_EQ(cells[2]->Tte.txt, "cell2");
  EXPECT_EQ(cells[3]->Tte.txt, "Сборочный чертеж");
  EXPECT_EQ(cells[4]->Tte.txt, "cell4");
  EXPECT_EQ(cells[5]->Tte.txt, "3");
  EXPECT_EQ(cells[6]->Tte.txt, "Иванов");
  // Scaled by 1 / scale: the frame line is 370 long.
  TOblBufer* inner = D.DrBufer()->Items(0)->InnerLayer();
  // The seven cell texts take indices 0 to 6, and the frame line follows them. At scale 0.5 its
  // length of 185 is doubled.
  auto* line = static_cast<TLin*>(inner->Items(7));
  EXPECT_NEAR(line->Tli.xl2 - line->Tli.xl1, 370, 1e-9);
  // Added to what the drawer holds.
  ASSERT_TRUE(D.DrawShtampMebelAssembly());
  EXPECT_EQ(D.DrBufer()->Count(), 2);
}

TEST_F(Shtamp, FurnitureTemplatesThatAreRefused) {
  // One template has a line next to its block, the next a single block under another heading, and
  // the third file does not exist.
  WriteTemplate("line.frw", [&](TOblBufer& layer) {
    NewLin(&layer, TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 10, 0});
    TBlock* b = NewBlock(&layer, "mebstamp", false);
    AddCellText(b->InnerLayer(), 5, 0, "a");
  });
  WriteMebTemplate("stamp.frw", "stamp");
  for (const char* file : {"line.frw", "stamp.frw", "missing.frw"}) {
    SCOPED_TRACE(file);
    D.ShtampFile = file;
    EXPECT_FALSE(D.DrawShtampMebel());
    EXPECT_TRUE(WydEmpty());
    EXPECT_FALSE(D.DrawShtampMebelAssembly());
    EXPECT_TRUE(WydEmpty());
    // The buffer is not cleared between the rounds, so a refused draw must not leave even part of
    // a block in it.
    EXPECT_EQ(D.DrBufer()->Count(), 0);
  }
  // The inputs a furniture block needs.
  WriteMebTemplate();
  D.ShtampFile = "MebStamp.frw";
  // Only the part's block needs a drawing object; the assembly block is drawn without one, but
  // both need the article.
  D.DrawingObj = nullptr;
  EXPECT_FALSE(D.DrawShtampMebel());
  D.DrawingObj = Obj.get();
  D.FurnInfo = nullptr;
  EXPECT_FALSE(D.DrawShtampMebel());
  EXPECT_FALSE(D.DrawShtampMebelAssembly());
}

TEST_F(Shtamp, GostFirstSheet) {
  ShtampParams().ValRazrab = "Петров";
  ShtampParams().ValFirm = "ООО Мебель";
  D.ListIndex = 1, D.ListCount = 3;
  // View 1 is made current because the stamp belongs in view 0: the draw has to reach that view
  // and then return to this one.
  Okn->SetTekwid(1);
  double w = 0, h = 0;
  ASSERT_TRUE(D.DrawShtampA4(Okn.get(), 4, w, h));
  EXPECT_EQ(Okn->Vtekwid, 1);
  EXPECT_DOUBLE_EQ(w, 210);
  EXPECT_DOUBLE_EQ(h, 297);
  auto* list = dynamic_cast<TListStamp*>(Okn->ListStampOkn.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 55);
  // Indices are positions in the list read for a first sheet, 0 to 54; a following sheet has its
  // own, much shorter list, where the designation sits at 5 instead of 54.
  auto cell = [&](int i) -> tGrafa& { return list->Items(i)->Grafa; };
  EXPECT_EQ(cell(20).s[0], "1");
  EXPECT_EQ(cell(22).s[0], "3");
  EXPECT_EQ(cell(14).fics_txt, "Т.контр");
  EXPECT_EQ(cell(33).s[0], "Петров");
  EXPECT_EQ(cell(5).s[0], "ООО Мебель");
  EXPECT_EQ(cell(18).s[0], "Дверца");
  EXPECT_EQ(cell(54).s[0], "Тумба.009");
  EXPECT_EQ(cell(4).s[0], MaterialCaption("ЛДСП Белый\rW-1"));
  EXPECT_EQ(list->Nomf, 4);
  // The frame in layer 1 of view 0, nothing in the current view.
  TOblBufer* layer = Okn->Items(0)->Items(1);
  ASSERT_EQ(layer->Count(), 1);
  auto* stamp = dynamic_cast<TStamp*>(layer->Items(0));
  ASSERT_NE(stamp, nullptr);
  EXPECT_GT(stamp->InnerLayer()->Count(), 0);
  EXPECT_EQ(Okn->TekBufer()->Count(), 0);
}

TEST_F(Shtamp, GostFollowingSheetSkipsCellsItHasNot) {
  D.ListIndex = 2, D.ListCount = 3;
  double w = 0, h = 0;
  // The following-sheet cells of the fixture end at cell 5: cell 6 is
  // skipped.
  ASSERT_TRUE(D.DrawShtampA4(Okn.get(), 4, w, h));
  auto* list = dynamic_cast<TListStamp*>(Okn->ListStampOkn.get());
  ASSERT_EQ(list->Count(), 6);
  EXPECT_EQ(list->Items(5)->Grafa.s[0], "Тумба.009");
  EXPECT_DOUBLE_EQ(w, 210);
  // With a seventh cell the sheet number is written.
  test::WriteTitleCells(Dir + "Stampl2.dat", 7);
  ASSERT_TRUE(D.DrawShtampA4(Okn.get(), 4, w, h));
  // The pointer was taken after the first draw, so this also relies on the second draw refilling
  // the same list object rather than replacing it.
  EXPECT_EQ(list->Items(6)->Grafa.s[0], "2");
}

TEST_F(Shtamp, GostWithoutCellFilesDrawsNothing) {
  std::filesystem::remove(Dir + "Stampl1.dat");
  Okn->SetTekwid(1);
  double w = -1, h = -1;
  EXPECT_FALSE(D.DrawShtampA4(Okn.get(), 4, w, h));
  // The current view has to be restored on the failing path as well, and view 0 stays without a
  // frame.
  EXPECT_EQ(Okn->Vtekwid, 1);
  EXPECT_EQ(Okn->Items(0)->Items(1)->Count(), 0);
}

} // namespace
} // namespace orv
