/*
 * Draws specification tables and sheets into element buffers and checks the texts, lines and
 * windows that come out. The base fixture replaces the global sheet window maker and main form
 * with recorders, so a test can fill a TSheetList, let a sheet draw, show or print, and then
 * inspect its layer, Made or Host.Runs. A derived fixture adds a built panel with its drawing and
 * hands that drawing a sheet for the operations table. Scale, stamp type and text size are global
 * settings that the expected coordinates depend on.
 */
#include "drawings/Drawings.Specifications.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "../doc2d/Child2DTestSupport.h"
#include "../drawgen/ShtampTestSupport.h"
#include "../view3d/ChildTestHost.h"
#include "SheetTestSupport.h"
#include "base/FileDialogTable.h"
#include "doc2d/SheetWindows.h"
#include "drawgen/Drawings.MainForm.h"
#include "furniture/FurnPanel.h"
#include "view3d/MainFormIntf.h"

namespace orv {
namespace {

using test::THost;
using test::TTestSheet;

// The save dialogs of the run: what was proposed, and the answer.
class TSaveDialogs {
public:
  // The lambda answers save dialogs and keeps this object's address, so the object must stay in
  // place until its destructor restores the former runner. An empty Answer means the user
  // cancelled: false goes back and the name stays as proposed.
  TSaveDialogs() {
    TFileDialogRunner runner;
    runner.Save = [this](const std::string&, const std::string&, const std::string&, std::string& name, int32_t i) {
      Proposed.push_back(name);
      FilterIndex = i;
      if (Answer.empty()) return false;
      name = Answer;
      return true;
    };
    FOld = TFileDialogTable::SetRunner(runner);
  }
  ~TSaveDialogs() { TFileDialogTable::SetRunner(FOld); }
  std::vector<std::string> Proposed;
  int32_t FilterIndex = 0;
  std::string Answer;

private:
  TFileDialogRunner FOld;
};

class SpecificSheets : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    SetMainFormIntf(&Host);
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      TTestSheet* w = TCustomChild::Create<TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    ShtampParams().ShtampType = shtNone;
    // Size 5 at scale 1 gives rows 10 high and empty columns 10 wide, on which the expected
    // numbers below rest.
    Adv().TableOperTextSize = 5;
    Gpr().TekMstb = 1;
    Gpr().TablColor[2] = TPColor{0x00445566, false};
    Okn->Activate();
  }
  // Undoes SetUp in reverse: the windows are freed while the main form is still set, then the
  // former maker and the base settings return.
  void TearDown() override {
    for (TTestSheet* w : Made)
      w->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    TShtampTest::TearDown();
  }
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return DrawingSet().AdvParams(); }

  // Walks into elements with an inner layer, such as a block, so lines are found with or without
  // TablesInBlocks. Coordinates are given as stored, with no shift for the enclosing element. The
  // pointers stay owned by the layer.
  static std::vector<TLin*> Lines(TOblBufer& layer) {
    std::vector<TLin*> out;
    for (int32_t i = 0; i < layer.Count(); ++i) {
      TElement* e = layer.Items(i);
      if (e->nom == KindLin) out.push_back(static_cast<TLin*>(e));
      if (TOblBufer* inner = e->InnerLayer()) {
        std::vector<TLin*> more = Lines(*inner);
        out.insert(out.end(), more.begin(), more.end());
      }
    }
    return out;
  }
  // Needs the whole text to match and returns the first hit, or nullptr, so callers assert before
  // they use it.
  static TText* FindText(TOblBufer& layer, const std::string& text) {
    for (TText* t : Texts(layer))
      if (t->Tte.txt == text) return t;
    return nullptr;
  }
  // The distinct heights of the horizontal lines, rounded to 1e-6.
  static std::set<double> HorizontalYs(TOblBufer& layer) {
    std::set<double> ys;
    for (TLin* l : Lines(layer))
      if (std::fabs(l->Tli.yl1 - l->Tli.yl2) < 1e-9) ys.insert(std::round(l->Tli.yl1 * 1e6) / 1e6);
    return ys;
  }

  THost Host;
  std::vector<TTestSheet*> Made;

private:
  TSheetWindowMaker FOldMaker;
};

TEST_F(SpecificSheets, HeaderCaptionAndFooterLinesStandAroundTheGrid) {
  TSpecificTable t(1, 1);
  t.SetCells(0, 0, "Ячейка шириной в строку заголовка");
  t.AddHeaderLine("Заказ", "17");
  t.AddHeaderLine("Изделие", "Шкаф");
  t.AddCaptionLine("Ш");
  t.AddFooterLine("Итого");
  Gpr().ParRazRis.VysTxt = 2.5;
  t.Draw();
  EXPECT_DOUBLE_EQ(Gpr().ParRazRis.VysTxt, 2.5); // restored
  TOblBufer& b = *t.DrBufer();
  // The grid's upper left corner is the origin and y grows upwards: header and caption stand at
  // positive heights, the grid and the footer below zero.
  const double right = t.Width(), bottom = -t.Height();
  EXPECT_DOUBLE_EQ(bottom, -10);

  TText* product = FindText(b, "Изделие Шкаф");
  TText* order = FindText(b, "Заказ 17");
  TText* caption = FindText(b, "Ш");
  TText* footer = FindText(b, "Итого");
  ASSERT_TRUE(product && order && caption && footer);
  // Header lines are stacked upwards from the grid with the last one lowest, at 10 and 20; the
  // caption follows at 32 in size 10, twice the header size.
  EXPECT_NEAR(product->Tte.tp.yp, 10, 1e-9);
  EXPECT_NEAR(order->Tte.tp.yp, 20, 1e-9);
  EXPECT_NEAR(order->Tte.tp.xp, 0, 1e-9);
  EXPECT_DOUBLE_EQ(order->Tte.hsim, 5);
  EXPECT_NEAR(caption->Tte.tp.yp, 32, 1e-9);
  EXPECT_DOUBLE_EQ(caption->Tte.hsim, 10);
  EXPECT_NEAR(caption->Tte.tp.xp + caption->Tte.sug * Measure("Ш", 10) / 2, right / 2, 1e-9); // centred
  EXPECT_NEAR(footer->Tte.tp.yp, bottom - 10, 1e-9);

  // Only the value part is underlined, 2 / scale below the base line.
  bool underline = false;
  // Looks for the underline of "Заказ 17", whose base line is at 20: 2 lower at scale 1 is 18. The
  // flag makes the test fail if no such line is drawn.
  for (TLin* l : Lines(b))
    if (std::fabs(l->Tli.yl1 - 18) < 1e-9 && std::fabs(l->Tli.yl2 - 18) < 1e-9) {
      underline = true;
      EXPECT_NEAR(std::min(l->Tli.xl1, l->Tli.xl2), Measure("Заказ", 5), 1e-9);
      EXPECT_NEAR(std::max(l->Tli.xl1, l->Tli.xl2), right, 1e-9);
      EXPECT_EQ(l->ColorEl, Gpr().TablColor[2]);
    }
  EXPECT_TRUE(underline);
}

TEST_F(SpecificSheets, ALongCaptionIsSqueezedAndBlocksHoldTheWholeTable) {
  TSpecificTable t(2, 1);
  const std::string caption = "Спецификация на ЛДСП шестнадцать миллиметров";
  t.AddCaptionLine(caption);
  t.AddFooterLine("Всего");
  t.TablesInBlocks = true;
  t.Draw();
  TOblBufer& b = *t.DrBufer();
  ASSERT_EQ(b.Count(), 1);
  ASSERT_EQ(b.Items(0)->nom, KindBlock);
  EXPECT_EQ(static_cast<TBlock*>(b.Items(0))->zagolowok, "Таблица");
  TText* c = FindText(b, caption);
  ASSERT_TRUE(c);
  const double L = Measure(caption, 10);
  ASSERT_GT(L, t.Width());
  // The caption is wider than the grid, so it is narrowed to fit: the factor is the grid width
  // over the text width, and the text starts at the left edge.
  EXPECT_NEAR(c->Tte.sug, t.Width() / L, 1e-9);
  EXPECT_NEAR(c->Tte.tp.xp, 0, 1e-9);
  EXPECT_TRUE(FindText(b, "Всего"));
}

TEST_F(SpecificSheets, AssignCopiesTextsAndAddsRegions) {
  TSpecificTable src(3, 2), dst(1, 1);
  src.Name = "Тумба";
  src.TypeSpecificTable = tstKromka;
  src.SetCells(2, 1, "x");
  src.SetColWidths(0, 99);
  src.MergeCells(0, 0, 1, 0, 5);
  src.AddCaptionLine("c");
  src.TablesInBlocks = true;
  dst.AddFooterLine("old");
  dst.MergeCells(0, 0, 0, 0, 2);
  // Texts, name and type replace what dst had, so its footer goes. Merged regions are added to its
  // own, 1 + 1 = 2. Column widths and TablesInBlocks are not taken over.
  dst.Assign(src);
  EXPECT_EQ(dst.Name, "Тумба");
  EXPECT_EQ(dst.TypeSpecificTable, tstKromka);
  EXPECT_EQ(dst.Cells(2, 1), "x");
  EXPECT_NE(dst.ColWidths(0), 99);
  EXPECT_TRUE(dst.Footer().empty());
  EXPECT_EQ(dst.Caption(), std::vector<std::string>{"c"});
  EXPECT_EQ(dst.MergedCells().Count(), 2);
  EXPECT_FALSE(dst.TablesInBlocks);
}

TEST_F(SpecificSheets, TablesAreStackedOrSetSideBySide) {
  TSheetList maker;
  TSpecificSheet* sheet = maker.AddSheet("Лист");
  for (int32_t rows : {3, 2, 4}) {
    TSpecificTable* t = sheet->AddTable();
    t->SetColCount(1);
    t->SetRowCount(rows);
  }
  sheet->DrawAction();
  TOblBufer& layer = *sheet->OblOkn()->TekBufer();
  // The first table is the uppermost: its 3 rows lie at 100 to 130, the 2-row table at 60 to 80
  // and the 4-row one at 0 to 40, with the offset of 20 between them.
  EXPECT_EQ(HorizontalYs(layer), (std::set<double>{0, 10, 20, 30, 40, 60, 70, 80, 100, 110, 120, 130}));

  TSpecificSheet* side = maker.AddSheet("Рядом");
  side->HorizOrientation = true;
  side->AddTable()->SetColCount(10);
  side->Table(0)->SetRowCount(1);
  side->AddTable()->SetColCount(5);
  side->Table(1)->SetRowCount(1);
  side->DrawAction();
  Pnt lo, hi;
  side->OblOkn()->TekBufer()->Gabarit(lo, hi);
  EXPECT_NEAR(lo.xp, 0, 1e-9);
  // Ten columns of 10, an offset of 20 and five columns of 10 make 170. The lines at 100 and 120
  // are the facing edges; none at 110 shows that the gap is empty.
  EXPECT_NEAR(hi.xp, 170, 1e-9);
  std::set<double> xs;
  for (TLin* l : Lines(*side->OblOkn()->TekBufer()))
    if (std::fabs(l->Tli.xl1 - l->Tli.xl2) < 1e-9) xs.insert(std::round(l->Tli.xl1 * 1e6) / 1e6);
  EXPECT_EQ(xs.count(100), 1u);
  EXPECT_EQ(xs.count(120), 1u);
  EXPECT_EQ(xs.count(110), 0u);
}

TEST_F(SpecificSheets, AnEmptySheetMakesNoWindow) {
  TSheetList maker;
  TSpecificSheet* sheet = maker.AddSheet("Пусто");
  sheet->DrawSheet();
  EXPECT_TRUE(Made.empty());
  sheet->AddTable();
  sheet->DrawSheet(); // a table of no cells draws nothing either
  EXPECT_TRUE(Made.empty());
}

TEST_F(SpecificSheets, SheetSettingsReachTheTablesAlreadyThere) {
  TSheetList maker;
  maker.SetTablesInBlocks(true);
  TSpecificSheet* sheet = maker.AddSheet("Лист", false);
  EXPECT_TRUE(sheet->TablesInBlocks());
  EXPECT_FALSE(sheet->CreateWnd);
  EXPECT_EQ(sheet->TablesOffset, 20);
  EXPECT_DOUBLE_EQ(sheet->Scalling, 1);
  EXPECT_FALSE(sheet->HorizOrientation);
  sheet->SetTablesInBlocks(false);
  TSpecificTable* first = sheet->AddTable();
  EXPECT_FALSE(first->TablesInBlocks);
  // The setter passes the value to the tables already present, and AddTable gives it to later
  // ones; the column adapter below behaves the same way.
  sheet->SetTablesInBlocks(true);
  EXPECT_TRUE(first->TablesInBlocks);
  EXPECT_TRUE(sheet->AddTable()->TablesInBlocks);
  TOutInfoFormatTablesOper adapter;
  sheet->SetColumnAdapter(&adapter);
  EXPECT_EQ(first->ColumnAdapter(), &adapter);
  EXPECT_EQ(sheet->AddTable()->ColumnAdapter(), &adapter);
  // Three tables were added, so indexes 0 and 1 remain. An index equal to the count and a negative
  // one both throw.
  sheet->DeleteTable(0);
  EXPECT_EQ(sheet->CountTables(), 2);
  EXPECT_THROW(sheet->DeleteTable(2), ERangeError);
  EXPECT_THROW(sheet->GetItem(-1), ERangeError);
}

// The estimate's side: only the three interfaces.
void FillThroughInterfaces(ISheetMaker& maker, TIntf<ISpecificSheet>& sheet, TIntf<ISpecificTable>& table) {
  maker.NewSheet("Смета", sheet.Out());
  sheet->SetTablesOffset(5);
  sheet->NewTable(table.Out());
  table->SetColCount(2);
  table->SetRowCount(3);
  table->SetCells(0, 0, "Операция");
  table->SetCells(1, 2, "12");
  table->MergeCells(0, 0, 1, 0, 5);
  table->AddCaptionLine("Операции");
  table->AddHeaderLine("Заказ", "17");
  table->AddFooterLine("Итого");
}

TEST_F(SpecificSheets, AClientOfTheInterfacesFillsAndShowsASheet) {
  EXPECT_STREQ(ISheetMaker::IID, "{B92FD8CA-F5CE-491D-AFCB-5686E88F74B6}");
  EXPECT_STREQ(ISpecificSheet::IID, "{DAD713F7-90C3-47F3-8EF7-7F80FE2216B4}");
  EXPECT_STREQ(ISpecificTable::IID, "{64C8B723-AFF9-4864-8956-C9EE58C1D2E2}");

  TIntf<ISheetMaker> maker = MakeIntf<TSheetList, ISheetMaker>();
  EXPECT_TRUE(static_cast<bool>(Supports<ISheetMaker>(maker.Get())));
  TIntf<ISpecificSheet> sheet;
  TIntf<ISpecificTable> table;
  FillThroughInterfaces(*maker.Get(), sheet, table);
  EXPECT_EQ(sheet->CountTables(), 1);
  EXPECT_EQ(sheet->GetTablesOffset(), 5);
  EXPECT_EQ(table->GetColCount(), 2);
  EXPECT_EQ(table->GetRowCount(), 3);
  char small[4];
  // The full length, 16 bytes, is returned although the buffer takes 3 and a zero. One two-byte
  // letter fits; the byte left over is not filled with half of the next.
  EXPECT_EQ(table->GetCells(0, 0, small, sizeof small), int32_t(std::string("Операция").size()));
  EXPECT_STREQ(small, "\xD0\x9E"); // cut on a whole character, zero-terminated
  char buffer[32];
  table->GetCells(1, 2, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "12");
  EXPECT_FALSE(static_cast<bool>(Supports<ISheetMaker>(table.Get())));
  EXPECT_TRUE(static_cast<bool>(Supports<ISpecificTable>(table.Get())));

  sheet->DrawSheet();
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_EQ(Made[0]->Caption(), "Смета");
  TOblBufer* shown = Made[0]->Core.OknObl()->TekBufer();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(FindText(*shown, "Операция"));
  EXPECT_TRUE(FindText(*shown, "Заказ 17"));

  // The maker goes first; the sheet then holds the only other reference
  // of the table, and the sheet's last reference frees both.
  EXPECT_EQ(maker->AddRef(), 2);
  maker->Release();
  maker.Reset();
  EXPECT_EQ(table->AddRef(), 3); // ours, the sheet's and this one
  table->Release();
  // From here the count goes to 3 with this reference, 2 after table.Reset, 1 after the sheet is
  // gone and 0 with the Release below. The extra reference keeps raw valid until then.
  ISpecificTable* raw = table.Get();
  raw->AddRef();
  table.Reset();
  sheet.Reset(); // the sheet goes, with its reference of the table
  EXPECT_EQ(raw->Release(), 0);
}

TEST_F(SpecificSheets, PrintingWithoutATemporaryFolderOffersTheSaveDialog) {
  test::TScriptedPresenter shown;
  TSaveDialogs dialogs;
  // With no temporary folder the print file cannot be created, so Print shows the error and asks
  // for a name. Both helpers above must exist before that.
  OvParams()->Paths().SetWinTempDir("");
  TSheetList maker;
  TSpecificSheet* sheet = maker.AddSheet("Лист");
  sheet->AddTable()->SetColCount(1);
  sheet->Table(0)->SetRowCount(1);
  sheet->Print();
  ASSERT_EQ(shown.Shown.size(), 1u);
  EXPECT_EQ(shown.Shown[0].pszContent,
            "Ошибка создания временного файла: Временная папка не найдена..\n\rСохраните файл в другую папку");
  ASSERT_EQ(dialogs.Proposed.size(), 1u);
  EXPECT_EQ(dialogs.Proposed[0], "SpecificSheet.ldw");
  EXPECT_EQ(dialogs.FilterIndex, 1);
  EXPECT_TRUE(Host.Runs.empty()); // cancelled: nothing to print

  // A file the user chooses is written and printed.
  dialogs.Answer = Dir + "chosen.ldw";
  sheet->Print();
  ASSERT_EQ(Host.Runs.size(), 1u);
  EXPECT_EQ(Host.Runs[0].File, Dir + "chosen.ldw");
  EXPECT_GT(std::filesystem::file_size(Dir + "chosen.ldw"), 0u);
}

TEST_F(SpecificSheets, EveryPrintWritesAFileOfItsOwnForTheProgramByItsPath) {
  test::TScriptedPresenter shown;
  const std::string temp = Dir + "temp/";
  std::filesystem::create_directories(temp);
  OvParams()->Paths().SetWinTempDir(temp);
  // A link planted under the old fixed name is left alone.
  std::filesystem::create_symlink(Dir + "victim", temp + "SpecificSheet.ldw");
  TSheetList maker;
  TSpecificSheet* sheet = maker.AddSheet("Лист");
  sheet->AddTable()->SetColCount(1);
  sheet->Table(0)->SetRowCount(1);
  sheet->Print();
  sheet->Print();
  EXPECT_TRUE(shown.Shown.empty());
  ASSERT_EQ(Host.Runs.size(), 2u);
  EXPECT_NE(Host.Runs[0].File, Host.Runs[1].File);
  for (const THost::TRun& run : Host.Runs) {
    EXPECT_EQ(run.Program, TOvFolders::ProgramFolder() + "druvok8");
    EXPECT_EQ(std::filesystem::path(run.File).parent_path(), std::filesystem::path(temp).parent_path());
    EXPECT_EQ(std::filesystem::path(run.File).extension(), ".ldw");
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link would fail the regular file check; the
    // mode shows that only the owner may read and write.
    ASSERT_EQ(::lstat(run.File.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_GT(st.st_size, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(Dir + "victim"));
}

// ---------------------------------------------------------------------------
// The operations table of a drawing

class OperationsTable : public SpecificSheets {
protected:
  // The base settings come first, then a built panel, its drawing object and the drawing that
  // points to it. The long name goes into column 1 of the body row, the column whose width the cap
  // test measures.
  void SetUp() override {
    SpecificSheets::SetUp();
    Door = TFurnPanel::CreateOwned(Ds.Model());
    Door->MakeRectangleContour(596, 396);
    Door->SetThickness(16);
    Door->Build();
    Obj = std::make_unique<TDrawingObj>(Door);
    Drawing = std::make_unique<TCustomDrawing>(Obj.get());
    Maker = MakeIntf<TSheetList>();
    Sheet = Maker->AddSheet("Операции");
    TSpecificTable* t = Sheet->AddTable();
    t->SetColCount(7);
    t->SetRowCount(2);
    t->SetCells(1, 1, LongName);
  }
  void TearDown() override {
    // The order matters: Drawing is built on Obj, and the sheet kept by Maker points to Obj once
    // it is handed to the drawing, so Obj goes after both.
    Drawing.reset();
    Maker.Reset();
    Obj.reset();
    SpecificSheets::TearDown();
  }
  TIntf<ISpecificSheet> SheetIntf() {
    Sheet->AddRef();
    return TIntf<ISpecificSheet>(Sheet);
  }

  const std::string LongName = "Кромкооблицовка криволинейных деталей с последующей ручной доводкой торцов";
  TFurnPanel* Door = nullptr;
  std::unique_ptr<TDrawingObj> Obj;
  std::unique_ptr<TCustomDrawing> Drawing;
  TIntf<TSheetList> Maker;
  TSpecificSheet* Sheet = nullptr;
};

TEST_F(OperationsTable, WithoutASheetNothingIsDrawn) {
  TSpecificSheetDrawer drawer;
  // The stray line shows that the buffer is cleared even when there is no sheet to draw.
  NewLin(drawer.DrBufer(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 1});
  EXPECT_FALSE(Drawing->DrawOperationsTable(drawer));
  EXPECT_EQ(drawer.DrBufer()->Count(), 0);
  bool called = false;
  Drawing->PlaceOperationsTable([&](const TBoundRect2P&, Pnt&) { called = true; });
  EXPECT_FALSE(called);
}

TEST_F(OperationsTable, TheNameColumnIsCappedOnlyInsideTheSheetFormat) {
  // Makes sure both cases mean something: at scale 0.5 the name would need more than 160, beyond
  // the cap of 155.
  ASSERT_GT(Measure(LongName, 5) / 0.5, 160);
  Drawing->SetTableOperSheetInterface(SheetIntf());
  EXPECT_EQ(Sheet->DrawingObj(), Obj.get());
  struct TCase {
    TShtampType Kind;
    bool Capped;
  } cases[] = {{shtA4, true}, {shtMebShtamp, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    ShtampParams().ShtampType = c.Kind;
    // Capped also serves as the block setting, so the loop checks at the same time that it is
    // passed on to the sheet, once as true and once as false.
    DrawingsParams()->ActiveSet()->Specif().TablesInBlocks = c.Capped;
    Gpr().TekMstb = 0.5;
    TSpecificSheetDrawer drawer;
    ASSERT_TRUE(Drawing->DrawOperationsTable(drawer));
    EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.5);
    EXPECT_DOUBLE_EQ(Sheet->Scalling, 0.5);
    EXPECT_EQ(Sheet->TablesInBlocks(), c.Capped);
    EXPECT_EQ(Sheet->ColumnAdapter(), nullptr); // the adapter lived for the step only
    const double width = Sheet->Table(0)->ColWidths(1);
    if (c.Capped)
      EXPECT_LE(width, 155 + 1e-9);
    else
      EXPECT_GT(width, 160);
    EXPECT_GT(drawer.DrBufer()->Count(), 0);
    EXPECT_TRUE(FindText(*drawer.DrBufer(), LongName));
  }
}

TEST_F(OperationsTable, PlacingPutsTheTableWhereTheCallbackSays) {
  Drawing->SetTableOperSheetInterface(SheetIntf());
  Gpr().TekMstb = 0.5;
  Drawing->OblOkn()->Activate();
  TBoundRect2P given;
  // The callback gets the table's bounds and writes back an offset. As the bounds start at 0, 0,
  // the lower left corner must end up at 1000, 500 itself.
  Drawing->PlaceOperationsTable([&](const TBoundRect2P& bounds, Pnt& offset) {
    given = bounds;
    offset = {1000, 500};
  });
  // The sheet starts at its origin; the bounds come divided by the scale.
  EXPECT_NEAR(given.BottomLeft.xp, 0, 1e-9);
  EXPECT_NEAR(given.BottomLeft.yp, 0, 1e-9);
  EXPECT_GT(given.TopRight.xp, 0);
  TOblBufer& own = *Drawing->OblOkn()->TekBufer();
  ASSERT_GT(own.Count(), 0);
  Pnt lo, hi;
  own.Gabarit(lo, hi);
  EXPECT_NEAR(lo.xp, 1000, 1e-6);
  EXPECT_NEAR(lo.yp, 500, 1e-6);
  EXPECT_TRUE(FindText(own, LongName));
}

} // namespace
} // namespace orv
