// Specification tables filled from item lists by column formats.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.SpecificClasses.h"

namespace orv {
namespace {

// Tests fill a TSpecificTable through TTableSpecifExport and read it back as text, with cells
// addressed column first, then row. The formats belong to the active parameter set itself, so a
// changed Visible flag applies to the later fills of the same test.
class SpecificationFill : public test::TShtampTest {
protected:
  void SetUp() override {
    test::TShtampTest::SetUp();
    DrawingRunArticle() = {"Заказ 5", "Шкаф", "Ш-1"};
  }

  static TOutInfoFormat& Panel() { return DrawingsParams()->ActiveSet()->Specif().OutInfoFormatPanel; }
  static void Show(TOutInfoFormat& f, TOutInfoColumnType kind, bool visible = true) {
    f.ItemByColumn(kind)->Visible = visible;
  }

  // The default tag 0 matters: the legend test expects a band of tag 1 to stay out of the code
  // that lists its tag 0 neighbours. A material may carry an article after "\r".
  static std::unique_ptr<TSpecifButt> Band(const std::string& sign, const std::string& material = "",
                                           double thickness = 0.4, int32_t tag = 0) {
    auto b = std::make_unique<TSpecifButt>();
    b->SetSign(sign);
    b->SetMaterial(material);
    b->SetThickness(thickness);
    b->SetTag(tag);
    b->OnSide = true;
    return b;
  }
  // A band with no sign, no material and OnSide left at its default. The legend test expects it as
  // "*" in the combined code and "(Смотри чертеж)" in the sign column.
  static std::unique_ptr<TSpecifButt> Marker() {
    auto b = std::make_unique<TSpecifButt>();
    b->SetTag(0);
    return b;
  }
  // The size pairs differ so that a value in the wrong column shows: 600 x 300.25 goes under
  // "Заготовка", 599 x 299 under "Деталь без облиц." and 600 x 300 under "Готовая деталь". The
  // list takes ownership; the returned reference lets a test add bands or change fields before the
  // fill.
  static TSpecifPanel& AddPanel(TSpecifObjList& list, const std::string& position, const std::string& name,
                                int32_t count = 1) {
    auto p = std::make_unique<TSpecifPanel>();
    p->SetPosition(position);
    p->SetName(name);
    p->SetCount(count);
    p->Thickness = 16;
    p->GabRaspilWidth = 600;
    p->GabRaspilHeight = 300.25;
    p->GabDetailNotKromkaWidth = 599;
    p->GabDetailNotKromkaHeight = 299;
    p->GabDetailWidth = 600;
    p->GabDetailHeight = 300;
    p->TextureOrientation = ftoHorizontal;
    return static_cast<TSpecifPanel&>(list.Add(std::move(p)));
  }
  // The column whose header cell (row 0) is the caption; -1 when none.
  static int32_t Col(const TSpecificTable& t, const std::string& caption) {
    // A caption over two columns is stored in the left one, so callers add 1 to reach the right
    // one. With equal captions the first wins.
    for (int32_t c = 0; c < t.ColCount(); ++c)
      if (t.Cells(c, 0) == caption) return c;
    return -1;
  }
  static std::vector<std::string> Row(const TSpecificTable& t, int32_t row) {
    std::vector<std::string> out;
    for (int32_t c = 0; c < t.ColCount(); ++c)
      out.push_back(t.Cells(c, row));
    return out;
  }
  // All four corners must match: a larger region that covers the same cells does not count.
  static bool Merged(const TSpecificTable& t, int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    for (int32_t i = 0; i < t.MergedCells().Count(); ++i) {
      const TMergedCell* m = t.MergedCells().Items(i);
      if (m->Col1 == c1 && m->Row1 == r1 && m->Col2 == c2 && m->Row2 == r2) return true;
    }
    return false;
  }
};

TEST_F(SpecificationFill, DefaultPanelFormatWithBandsDownTheColumns) {
  TSpecifObjList list;
  // Two bands on top against one on the left make this panel two rows high. With two header rows
  // and one row for the second panel that gives the five rows expected below.
  TSpecifPanel& p = AddPanel(list, "1", "Полка", 2);
  p.ButtsTop.Add(Band("К1"));
  p.ButtsTop.Add(Band("К2"));
  p.ButtsLeft.Add(Band("К3"));
  p.Cuts = {"П1", "П2"};
  AddPanel(list, "2", "Дно");
  TSpecificTable t(0, 0);
  // The last argument chooses the items: false takes the parts, true the edge-band items.
  TTableSpecifExport::FillTable(t, list, ffTXT, Panel(), false);

  // Two header rows: one-column items merged over both, the size columns
  // over their two columns with their captions below.
  EXPECT_EQ(Row(t, 0), (std::vector<std::string>{"Поз.", "Наименование", "Кол-во", "Заготовка", "", "Деталь без облиц.",
                                                 "", "Готовая деталь", "", "Паз", "Обозначение[L1]", "Обозначение[L2]",
                                                 "Обозначение[W1]", "Обозначение[W2]", "Примечание"}));
  EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"", "", "", "Длина[L]", "Ширина[W]", "Длина", "Ширина", "Длина",
                                                 "Ширина", "", "", "", "", "", ""}));
  EXPECT_TRUE(Merged(t, 0, 0, 0, 1));
  EXPECT_TRUE(Merged(t, 3, 0, 4, 0));
  EXPECT_TRUE(Merged(t, 14, 0, 14, 1));

  // The first panel takes two rows, the second follows them.
  ASSERT_EQ(t.RowCount(), 5);
  // 300.25 is rounded to "300.3", 600 gets no decimals and the cuts are joined by a comma. Top
  // bands land under L1, left ones under W1.
  EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"1", "Полка", "2", "600", "300.3", "599", "299", "600", "300", "П1,П2",
                                                 "К1", "", "К3", "", ""}));
  EXPECT_EQ(Row(t, 3), (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "", "К2", "", "", "", ""}));
  EXPECT_EQ(t.Cells(0, 4), "2");
  EXPECT_EQ(t.Cells(Col(t, "Обозначение[L1]"), 4), "");
  EXPECT_TRUE(t.Footer().empty()); // no combined band column

  // For dBase the bands of a side share one cell.
  TSpecificTable d(0, 0);
  TTableSpecifExport::FillTable(d, list, ffDBF, Panel(), false);
  ASSERT_EQ(d.RowCount(), 4);
  EXPECT_EQ(d.Cells(Col(d, "Обозначение[L1]"), 2), "К1;К2");
  EXPECT_EQ(d.Cells(Col(d, "Обозначение[W1]"), 2), "К3");
  EXPECT_EQ(d.Cells(0, 3), "2");
}

TEST_F(SpecificationFill, CodesThicknessOrientationAndCountPerProduct) {
  TOutInfoFormat& f = Panel();
  Show(f, octDetail);
  Show(f, octThickness);
  Show(f, octOrient);
  Show(f, octMaterial);
  Show(f, octArticul);
  // One item spanning two columns and two header rows: its caption goes in row 0 over both, with
  // "В изделии" and "Всего" below.
  TOutInfoFormatItem* perProduct = f.AddNew();
  perProduct->SetCaptionOrig("Количество");
  perProduct->SetColumn(octCountInProduc);
  perProduct->ColCount = 2;
  perProduct->RowCount = 2;
  // The per-product count is the item count divided by this, halves going to the even neighbour: 7
  // / 4 = 1.75 gives 2, 2 / 4 = 0.5 gives 0 and 6 / 4 = 1.5 gives 2.
  DrawingsParams()->CountInZakaz = 4;

  TSpecifObjList list;
  // The text after "\r" is an article, which the name cell must drop. The material is split
  // likewise, its second part going to the "Артикул" column.
  TSpecifPanel& a = AddPanel(list, "7", "Полка\rП-7", 7);
  a.SetMaterial("ЛДСП Дуб\rА-16");
  a.TextureOrientation = ftoNone;
  // Two thicknesses on either side of the printing limit: 0.0004 leaves the cell empty, while
  // 0.001 counts as set and prints as "0".
  AddPanel(list, "12а", "Дно", 2).Thickness = 0.0004;
  AddPanel(list, "б", "Крышка", 6).Thickness = 0.001;
  TSpecificTable t(0, 0);
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);

  const int32_t code = Col(t, "Код детали"), thick = Col(t, "Толщина"), orient = Col(t, "Ориентация"),
                per = Col(t, "Количество");
  // Stops here when the caption is missing, as -1 must not be used as a column below.
  ASSERT_GE(per, 0);
  EXPECT_EQ(t.Cells(per, 1), "В изделии");
  EXPECT_EQ(t.Cells(per + 1, 1), "Всего");
  EXPECT_TRUE(Merged(t, per, 0, per + 1, 0));
  struct TCase {
    int32_t Row;
    std::string Name, Code, Thickness, Orient, PerProduct, Total;
  };
  for (const TCase& c : std::vector<TCase>{{2, "Полка", "Шкаф.007", "16", "Не задана", "2", "7"},
                                           {3, "Дно", "Шкаф.012а", "", "", "0", "2"},
                                           {4, "Крышка", "Шкаф.000б", "0", "", "2", "6"}}) {
    EXPECT_EQ(t.Cells(1, c.Row), c.Name) << c.Row; // the name part only
    EXPECT_EQ(t.Cells(code, c.Row), c.Code) << c.Row;
    EXPECT_EQ(t.Cells(thick, c.Row), c.Thickness) << c.Row;
    EXPECT_EQ(t.Cells(orient, c.Row), c.Orient) << c.Row;
    EXPECT_EQ(t.Cells(per, c.Row), c.PerProduct) << c.Row;
    EXPECT_EQ(t.Cells(per + 1, c.Row), c.Total) << c.Row;
  }
  EXPECT_EQ(t.Cells(Col(t, "Материал"), 2), "ЛДСП Дуб");
  EXPECT_EQ(t.Cells(Col(t, "Артикул"), 2), "А-16");

  // No products set (0): every item counts as one product.
  DrawingsParams()->CountInZakaz = 0;
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Cells(per, 2), "7");
}

// PositionCode pads the leading digits, so 12а becomes 012а and an empty position 000.
// PositionThreeDigits pads a text only if all of it is a whole number, so 12а, 3.5 and the empty
// text stay as they are. Padding acts on the number: 0012 becomes 012, -3 becomes -003, and 1234
// is not cut.
TEST(SpecificationPositionCodes, WholeNumbersLeadingDigitsAndTheRest) {
  struct TCase {
    std::string Position, Code, Three;
  };
  for (const TCase& c : std::vector<TCase>{{"7", "007", "007"},
                                           {"123", "123", "123"},
                                           {"1234", "1234", "1234"},
                                           {"0012", "012", "012"},
                                           {"12а", "012а", "12а"},
                                           {"б", "000б", "б"},
                                           {"", "000", ""},
                                           {"-3", "-003", "-003"},
                                           {"3.5", "003.5", "3.5"}}) {
    EXPECT_EQ(TTableSpecifExport::PositionCode(c.Position), c.Code) << c.Position;
    EXPECT_EQ(TTableSpecifExport::PositionThreeDigits(c.Position), c.Three) << c.Position;
  }
}

TEST_F(SpecificationFill, LegendAndTheCombinedBandCode) {
  TSpecifObjList list;
  // ПВХ is added first, but the legend is ordered by material, so Дуб gets number 1. Equal bands
  // share a line, and the article does not separate them: "Дуб\rD-04" and the second panel's plain
  // "Дуб", both 0.4 thick, are one entry.
  TSpecifPanel& p = AddPanel(list, "1", "Полка");
  p.ButtsTop.Add(Band("П", "ПВХ\rP-2", 2));
  p.ButtsBottom.Add(Band("Д", "Дуб\rD-04", 0.4));
  p.ButtsBottom.Add(Band("П", "ПВХ\rP-2", 2));
  p.ButtsLeft.Add(Marker());
  AddPanel(list, "2", "Дно").ButtsRight.Add(Band("Д", "Дуб", 0.4));
  TOutInfoFormat& f = Panel();
  Show(f, octOblicovkaLLWW);

  TSpecificTable t(0, 0);
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Footer(), (std::vector<std::string>{"1 - Дуб(0.4мм)", "2 - ПВХ(2мм)", "*  - (смотри чертеж)"}));
  const int32_t code = Col(t, "Облицовка[LLWW]");
  // The top has material 2, the bottom 1 and 2, the left the marker; the right has no band and
  // adds nothing.
  EXPECT_EQ(t.Cells(code, 2), "L2L1,2W*");
  EXPECT_EQ(t.Cells(Col(t, "Обозначение[W1]"), 2), "(Смотри чертеж)");
  // Filling also writes to the bands: MaterialIndex is the zero-based legend line, one less than
  // the printed number, and -1 for a band left out.
  EXPECT_EQ(p.ButtsBottom.GetItem(0).MaterialIndex, 0);
  EXPECT_EQ(p.ButtsBottom.GetItem(1).MaterialIndex, 1);
  EXPECT_EQ(p.ButtsLeft.GetItem(0).MaterialIndex, 2); // the marker line's index
  // The second panel (its row after the first panel's two band rows).
  EXPECT_EQ(t.Cells(code, 4), "W1");

  TTableSpecifExport::FillTable(t, list, ffLDW, f, false);
  EXPECT_EQ(t.Cells(code, 2), "L$2$L$1,2$W$*$");

  // A band of another tag: left out of a drawn sheet's legend and cells in
  // the default mode, kept in files.
  p.ButtsRight.Add(Band("Х", "Бук", 1, 1));
  TTableSpecifExport::FillTable(t, list, ffLDW, f, false);
  EXPECT_EQ(t.Footer().size(), 3u);
  EXPECT_EQ(t.Cells(code, 2), "L$2$L$1,2$W$*$");
  EXPECT_EQ(p.ButtsRight.GetItem(0).MaterialIndex, -1);
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  // Бук sorts first and moves the others by one, so Дуб is now 2 and ПВХ 3. The code takes over
  // the shifted numbers although the tag 1 band itself stays out of it.
  EXPECT_EQ(t.Footer(),
            (std::vector<std::string>{"1 - Бук(1мм)", "2 - Дуб(0.4мм)", "3 - ПВХ(2мм)", "*  - (смотри чертеж)"}));
  EXPECT_EQ(t.Cells(code, 2), "L3L2,3W*"); // the right side has no band of tag 0

  // Hidden, as by default: the legend goes.
  Show(f, octOblicovkaLLWW, false);
  // The table still holds four footer lines from the fill before, so an empty footer shows that
  // filling clears them.
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_TRUE(t.Footer().empty());
}

TEST_F(SpecificationFill, EmptyColumnsGoAndTheirItemsReportIt) {
  TOutInfoFormat& f = Panel();
  // isHideEmpty takes effect during the fill, when the body of a column turns out to have no text.
  // Dropping "Примечание" leaves 14 of the 15 default columns.
  f.ItemByColumn(ctDescription)->isHideEmpty = true;
  f.ItemByColumn(octPosition)->isHideEmpty = true;
  TSpecifObjList list;
  AddPanel(list, "", "Полка");
  TSpecificTable t(0, 0);
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(Col(t, "Примечание"), -1);
  // The result is stored in the format item and VisibleColCount follows it, so code that walks the
  // format beside the table still matches the columns.
  EXPECT_TRUE(f.ItemByColumn(ctDescription)->isEmpty);
  EXPECT_EQ(f.VisibleColCount(), 14);
  EXPECT_EQ(t.ColCount(), 14);
  // The region over the two header cells of the dropped last column must go as well, or it would
  // point past the grid.
  for (int32_t i = 0; i < t.MergedCells().Count(); ++i)
    EXPECT_LT(t.MergedCells().Items(i)->Col2, 14);
  // Column 0 stays although it is empty and hidden when empty.
  EXPECT_EQ(t.Cells(0, 0), "Поз.");
  EXPECT_FALSE(f.ItemByColumn(octPosition)->isEmpty);
}

TEST_F(SpecificationFill, PartsOrEdgeBandItemsOnly) {
  TSpecifObjList list;
  AddPanel(list, "1", "Полка");
  // Standing between two panels, the edge-band item has to be skipped without disturbing the order
  // of the panels around it.
  auto band = std::make_unique<TSpecifKromka>();
  band->SetPosition("К");
  band->SetName("Кромка");
  band->SetMaterial("ПВХ\rP-2");
  band->Thickness = 2;
  band->GabRaspilWidth = 1234.56;
  band->GabRaspilHeight = 19;
  band->SetCount(3);
  list.Add(std::move(band));
  AddPanel(list, "2", "Дно");

  TSpecificTable t(0, 0);
  TTableSpecifExport::FillTable(t, list, ffTXT, Panel(), false);
  ASSERT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.Cells(1, 2), "Полка");
  EXPECT_EQ(t.Cells(1, 3), "Дно");
  TTableSpecifExport::FillTable(t, list, ffTXT, Panel(), true);
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.Cells(1, 2), "Кромка");

  // The edge-band table (ChisloToStrRz: one decimal by default).
  TOutInfoFormat& butts = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatSpecifButts;
  butts.ItemByColumn(ctNumber)->Visible = true;
  butts.ItemByColumn(bctMaterial)->Visible = true;
  butts.ItemByColumn(bctArticul)->Visible = true;
  // No format is passed: the columns come from the active set's format changed above. There is one
  // header row, and the panels are skipped.
  TTableSpecifExport::FillTableButts(t, list);
  EXPECT_EQ(Row(t, 0), (std::vector<std::string>{"№", "Поз.", "Наименование облиц.", "Артикул", "Обозн.", "Кол-во",
                                                 "Длина", "Ширина", "Толщина", "Примечание"}));
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"1", "К", "ПВХ", "P-2", "Кромка", "3", "1234.6", "19", "2", ""}));
}

TEST_F(SpecificationFill, AssemblyTablesInBothHeaderForms) {
  TSpecifObjList list;
  for (auto [position, name, count] :
       std::vector<std::tuple<std::string, std::string, int32_t>>{{"5", "Шкаф-купе\rШК-1", 2}, {"5а", "Ящик", 3}}) {
    auto a = std::make_unique<TSpecifAssembly>();
    a->SetPosition(position);
    a->SetName(name);
    a->SetCount(count);
    list.Add(std::move(a));
  }
  TOutInfoFormat& f = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatAssembly;
  f.ItemByColumn(actDetail)->Visible = true;
  f.ItemByColumn(actArticul)->Visible = true;
  TSpecificTable t(0, 0);
  TTableSpecifExport::FillTableAssembly(t, list);
  EXPECT_EQ(Row(t, 0),
            (std::vector<std::string>{"Поз.", "Наименование", "Код детали", "Артикул", "Кол-во", "Примечание"}));
  EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"5", "Шкаф-купе", "Шкаф.005", "ШК-1", "2", ""}));
  // Codes follow the PositionThreeDigits rule: 5 becomes 005, while 5а is kept and not turned into
  // 005а.
  EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"5а", "Ящик", "Шкаф.5а", "", "3", ""}));
  EXPECT_EQ(t.MergedCells().Count(), 0);

  // The project specification: two header rows, the count per product.
  DrawingsParams()->SetMode(dmSpecifProject);
  DrawingsParams()->CountInZakaz = 2;
  // Read anew after SetMode instead of using f, because the headers expected from here on differ
  // from those checked above.
  TCrDrawingParSpecif& specif = DrawingsParams()->ActiveSet()->Specif();
  TTableSpecifExport::FillTableAssembly(t, list);
  TOutInfoFormat& project = specif.OutInfoFormatAssembly;
  ASSERT_GT(project.VisibleCount(), 0);
  std::vector<std::string> captions;
  for (int32_t k = 0; k < project.VisibleCount(); ++k)
    captions.push_back(project.VisibleItem(k)->Caption());
  const int32_t per = Col(t, "Количество");
  ASSERT_GE(per, 0) << testing::PrintToString(captions);
  EXPECT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.Cells(per, 1), "В изделии");
  EXPECT_EQ(t.Cells(per + 1, 1), "Всего");
  EXPECT_TRUE(Merged(t, per, 0, per + 1, 0));
  EXPECT_TRUE(Merged(t, 0, 0, 0, 1));
  EXPECT_EQ(t.Cells(per, 2), "1");
  EXPECT_EQ(t.Cells(per + 1, 2), "2");
  EXPECT_EQ(t.Cells(per, 3), "2"); // 1.5 to the even neighbour
  EXPECT_EQ(t.Cells(per + 1, 3), "3");
}

TEST_F(SpecificationFill, EngineeringDesignationFromTheSecondHeaderLine) {
  TOutInfoFormat& gost = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatGOST;
  TSpecifObjList list;
  AddPanel(list, "7", "Полка", 2);
  AddPanel(list, "7б", "Дно");
  TSpecificTable t(0, 0);
  t.AddHeaderLine("Заказ", "5");
  t.AddHeaderLine("Изделие", "Шкаф");
  TTableSpecifExport::FillTable(t, list, ffGOST, gost, false);
  // This format has one header row. The code is the product and the position, padded when it is a
  // whole number: 7 gives 007, 7б stays.
  EXPECT_EQ(Row(t, 1), (std::vector<std::string>{"", "", "7", "Шкаф.007", "Полка", "2", ""}));
  EXPECT_EQ(Row(t, 2), (std::vector<std::string>{"", "", "7б", "Шкаф.7б", "Дно", "1", ""}));
}

} // namespace
} // namespace orv
