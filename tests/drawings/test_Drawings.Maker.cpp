// The specification step of a drawing run: tables of a small model to the
// sheet windows, a library and the files, read back by iconv, dbfread and
// xlrd.
#include "drawings/Drawings.Maker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "SheetTestSupport.h"
#include "base/LibManager.h"
#include "base/OrvParams.h"
#include "doc2d/SheetWindows.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Stands in for an engineering sheet window and writes nothing: it remembers the paths it was told
// to save to, whether it was closed and which drawing object it was given, so a test can check
// what the step asked for.
class TFakeGostSheet : public IGostSheetWindow {
public:
  explicit TFakeGostSheet(std::string caption) : FCaption(std::move(caption)) {}
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& value) override { FCaption = value; }
  void SaveSheet(const std::string& path) override { Saved.push_back(path); }
  void Close() override { Closed = true; }
  void KeepDrawingInfo(const TDrawingObj& obj) override { Info = &obj; }
  std::vector<std::string> Saved;
  bool Closed = false;
  // Holds the bare address, so tests compare identity with SheetObj. Null means KeepDrawingInfo
  // was not called on this sheet.
  const TDrawingObj* Info = nullptr;

private:
  std::string FCaption;
};

// Both sheets of a run get the same caption, the stem of the file path. Any difference between
// their captions afterwards, such as Лист_1 and Лист_2, therefore comes from the step calling
// SetCaption.
class TFakeGostDialog : public IGostSpecifDialog {
public:
  std::vector<std::shared_ptr<IGostSheetWindow>> Run(const std::string& spcFile) override {
    Files.push_back(spcFile);
    const std::string base = fs::path(spcFile).stem().string();
    // Each run replaces the sheets, while Files keeps growing. The shared pointers held here keep
    // the sheets readable after the step has dropped its own.
    Sheets = {std::make_shared<TFakeGostSheet>(base), std::make_shared<TFakeGostSheet>(base)};
    return {Sheets.begin(), Sheets.end()};
  }
  std::vector<std::string> Files;
  std::vector<std::shared_ptr<TFakeGostSheet>> Sheets;
};

// Fixture that wires a specification step to fakes and recorders. A test builds a model, picks
// formats through Specif(), calls Run() and then compares Result, Files(), Windows(), Progress and
// Gost with what it expects.
class SpecificationStep : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    SetMainFormIntf(&Host);
    // The lambda captures this, so it must not stay installed longer than the fixture. The
    // previous maker is kept for TearDown to put back.
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    ShtampParams().ShtampType = shtNone;
    Okn->Activate();
    DrawingRunArticle() = {"Заказ 5", "Комод", "К-1"};
    // The trailing slash matters, because tests append file names directly to Out. The folder is
    // not created here, and Files() reports a missing one as empty.
    Out = Dir + "spec/";
    OvParams()->Paths().TXT.SetPath(Out);
    SheetObj = std::make_unique<TDrawingObj>(nullptr);
    Sheets.DrawingObj = SheetObj.get();
    // The context gets addresses of fixture members, so changes a test makes to Objects, Materials
    // or the settings before Run() need no new wiring. Library is left alone here; tests that want
    // one set it themselves.
    Context.Model = ds.Model();
    Context.Materials = &Materials;
    Context.ButtsSpecif = &Butts;
    Context.SheetMaker = &Sheets;
    Context.GostDialog = &Gost;
    // Each report becomes one string, for example 0 with its text gives "0:Создание
    // спецификаций...", and an empty text leaves "100:".
    Context.Progress = [this](int32_t percent, const std::string& text) {
      Progress.push_back(std::to_string(percent) + ":" + text);
    };
  }
  // The recorded windows are freed first, then the global maker and main form are put back, and
  // the base class cleans up last, in the reverse order of SetUp.
  void TearDown() override {
    for (test::TTestSheet* w : Made)
      w->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    TShtampTest::TearDown();
  }
  // Returns a reference into the active settings, so an assignment through it changes what the
  // next Run() works with.
  static TCrDrawingParSpecif& Specif() { return DrawingsParams()->ActiveSet()->Specif(); }

  // All panels share one size, 600 by 400 by 16, so rows differ just by position, name and
  // material. Build comes last, after the contour and properties are set.
  TFurnPanel* Panel(const std::string& pos, const std::string& name, const std::string& material) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(600, 400);
    p->SetThickness(16);
    p->SetMaterialName(material);
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
    return p;
  }
  // The owner decides where the fastener counts: the model itself, or an assembly that holds it.
  // With forEstimate false it is expected to stay out of the fastener table.
  TFastener* Fastener(T3DObjectList* owner, const std::string& name, bool forEstimate = true) {
    TFastener* f = TFastener::CreateOwned(owner);
    f->SetName(name);
    f->SetForEstimate(forEstimate);
    return f;
  }
  // The "Комод" model: two materials, a kit with a screw inside, dowels
  // and screws for the estimate and one that is not.
  void Model() {
    Panel("1", "Бок", "ЛДСП");
    Panel("2", "Полка", "ЛДСП");
    Panel("3", "Фасад", "МДФ");
    TFurnAsm* kit = TFurnAsm::CreateOwned(ds.Model());
    kit->SetName("Ящик");
    kit->SetArtPos("7");
    Fastener(kit, "Винт внутри");
    // The counts differ, 4 and 8, so mixed-up groups would show. Dowels are created first, yet the
    // tests expect Евровинт in the first row, so the row order is not the creation order.
    for (int k = 0; k < 4; ++k)
      Fastener(ds.Model(), "Шкант");
    for (int k = 0; k < 8; ++k)
      Fastener(ds.Model(), "Евровинт");
    Fastener(ds.Model(), "Образец", false);
    // Both lists are filled after the whole model exists. A test that changes a panel later has to
    // collect the objects again.
    Objects.AddObjects(ds.Model());
    Materials.AddMaterials(ds.Model());
  }
  // The step is gone when this returns, so Result must point to something that outlives it. If
  // MakeSpecifications throws, Result keeps its former value.
  void Run() {
    TDrawingMakerSpecif step(Context);
    step.MakeSpecifications(Objects);
    Result = step.CurItem();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    if (fs::exists(Out))
      for (const auto& e : fs::directory_iterator(Out))
        out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so names are sorted by bytes. A space sorts before a
    // dot, which puts "Спецификации на крепеж.dbf" ahead of "Спецификации.dbf". Subfolders are
    // listed too.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Converts to UTF-8 so the result can be searched with the literals of the tests. If the command
  // cannot start, the result is empty and the searches fail.
  static std::string Text(const std::string& path) {
    std::string out;
    if (FILE* p = popen(("iconv -f CP1251 -t UTF-8 '" + path + "'").c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  static std::string Python(const std::string& script, const std::string& path) {
    const std::string py = path + ".py";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the interpreter opens it.
    std::ofstream(py) << script;
    std::string out;
    // Error output is merged into the result, so a Python traceback appears in the failed
    // comparison instead of getting lost.
    if (FILE* p = popen(("/usr/bin/python3 '" + py + "' '" + path + "' 2>&1").c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
      pclose(p);
    }
    // The script lies beside the file under test and would otherwise turn up in a later Files().
    fs::remove(py);
    return out;
  }
  // The first line lists the field names, then each record is one line with its values joined by
  // bars; an empty value leaves nothing between two bars.
  static std::string Dbf(const std::string& path) {
    return Python("import dbfread,sys\n"
                  "t=dbfread.DBF(sys.argv[1],encoding='cp866')\n"
                  "print(' '.join(f.name for f in t.fields))\n"
                  "for r in t: print('|'.join(str(v) for v in r.values()))\n",
                  path);
  }
  // The captions of the tables on a sheet.
  static std::vector<std::string> Captions(TSpecificSheet& sheet) {
    std::vector<std::string> out;
    // A table without a caption gives an empty string, so indexes still match the table numbers.
    // Of a longer caption just the first line is taken.
    for (int32_t i = 0; i < sheet.CountTables(); ++i)
      out.push_back(sheet.Table(i)->Caption().empty() ? std::string() : sheet.Table(i)->Caption()[0]);
    return out;
  }
  std::vector<std::string> Windows() const {
    std::vector<std::string> out;
    for (test::TTestSheet* w : Made)
      out.push_back(w->Caption());
    return out;
  }

  test::THost Host;
  std::vector<test::TTestSheet*> Made;
  TDesigner3D ds;
  TDrawingObjects Objects;
  TDrawingMaterialList Materials;
  TButtList Butts;
  TSheetList Sheets;
  std::unique_ptr<TDrawingObj> SheetObj;
  TFakeGostDialog Gost;
  TSpecifRunContext Context;
  std::vector<std::string> Progress;
  TSpecificSheet* Result = nullptr;
  std::string Out;

private:
  TSheetWindowMaker FOldMaker;
};

// Order of the tables on the sheet: materials first, then assemblies, then fasteners. Files()
// sorts by name and so gives another order.
const std::vector<std::string> FourCaptions = {"Спецификация на ЛДСП", "Спецификация на МДФ", "Спецификация на сборки",
                                               "Спецификация на крепеж"};

TEST_F(SpecificationStep, OneFileForEveryTable) {
  Model();
  Specif().ManyFile = false;
  Specif().FileFormats = {ffLDW, ffTXT, ffDBF};
  Run();
  EXPECT_EQ(Progress, (std::vector<std::string>{"0:Создание спецификаций...", "100:"}));
  ASSERT_NE(Result, nullptr);
  EXPECT_EQ(Captions(*Result), FourCaptions);
  EXPECT_EQ(Result->Table(0)->Header(), (std::vector<std::string>{"Заказ=Заказ 5", "Изделие=Комод"}));
  EXPECT_EQ(Windows(), (std::vector<std::string>{"Комод.000_Спецификации"}));
  EXPECT_EQ(SheetObj->DrawingObjType(), dotSpecific);

  EXPECT_EQ(Files(),
            (std::vector<std::string>{"Комод.000_Спецификации на крепеж.dbf", "Комод.000_Спецификации на сборки.dbf",
                                      "Комод.000_Спецификации.dbf", "Комод.000_Спецификации.txt"}));
  // The text holds the four tables in order.
  const std::string text = Text(Out + "Комод.000_Спецификации.txt");
  size_t at = 0;
  for (const char* part : {"ЛДСП", "МДФ", "сборки", "крепеж"}) {
    const size_t next = text.find(std::string("\r\n") + part + "\r\n", at);
    ASSERT_NE(next, std::string::npos) << part << "\n" << text;
    // Moving on by one character forces the parts to appear in order, yet lets the line break that
    // closes one title also open the next.
    at = next + 1;
  }
  // Both materials' parts in the common dBase file; the assembly and the
  // fastener tables with the assembly fields in files of their own.
  const std::string parts = Dbf(Out + "Комод.000_Спецификации.dbf");
  EXPECT_EQ(parts.substr(0, parts.find('\n')), "POZ NAME COUNT LENGTHZ WIDTHZ LENGTHDNO WIDTHDNO LENGTHD WIDTHD PAZ "
                                               "KROMKAL1 KROMKAL2 KROMKAW1 KROMKAW2 DESCRIPTION");
  EXPECT_NE(parts.find("1|Бок|1"), std::string::npos) << parts;
  EXPECT_NE(parts.find("3|Фасад|1"), std::string::npos) << parts;
  // Whole-file comparisons: the screw inside the kit and the fastener not meant for the estimate
  // must be absent. Fasteners have no position, so their lines start with a bar.
  EXPECT_EQ(Dbf(Out + "Комод.000_Спецификации на сборки.dbf"), "POZ NAME COUNT DESCRIPTION\n7|Ящик|1|\n");
  EXPECT_EQ(Dbf(Out + "Комод.000_Спецификации на крепеж.dbf"), "POZ NAME COUNT DESCRIPTION\n|Евровинт|8|\n|Шкант|4|\n");
}

TEST_F(SpecificationStep, OneSpreadsheetForTheRun) {
  Model();
  Specif().FileFormats = {ffXLS};
  Run();
  EXPECT_EQ(Files(), (std::vector<std::string>{"Комод.000_Спецификации.xls"}));
  // A worksheet per table, named after the product and the caption: two
  // header lines, the caption, the column captions (two rows for the parts,
  // else an empty row and one) and the rows of the items.
  EXPECT_EQ(Python("import sys, xlrd\n"
                   "b = xlrd.open_workbook(sys.argv[1])\n"
                   "for s in b.sheets(): print(s.name, s.nrows)\n",
                   Out + "Комод.000_Спецификации.xls"),
            "КомодЛДСП 7\nКомодМДФ 6\nКомодсборки 6\nКомодкрепеж 7\n");
}

TEST_F(SpecificationStep, WithALibraryTheSheetIsItsEntry) {
  Model();
  Specif().FileFormats = {ffLDW};
  const fs::path dir = fs::path(Dir) / "lib";
  fs::create_directories(dir);
  ILibraryPtr lib = GetLibManager().CreateLibrary((dir / "draw.bln").string());
  lib->CreateDirectory("Комоды");
  lib->SetActivePath("Комоды\\");
  // The context takes a bare pointer, so the local lib has to stay alive through Run().
  Context.Library = lib.get();
  Run();
  EXPECT_TRUE(Made.empty());
  EXPECT_TRUE(lib->FileExists("Комоды\\Комод.000_Спецификации.ldw"));
  EXPECT_TRUE(Files().empty());
}

TEST_F(SpecificationStep, OneFilePerTable) {
  Model();
  // A sheet edge band of the first material: its table joins the parts'
  // file.
  TFurnPanel* side = static_cast<TFurnPanel*>(ds.Model()->Objects(0));
  TFurnButt* band = side->Butts()->Add();
  band->SetElemIndex(0);
  band->SetMaterial("ЛДСП");
  band->SetSign("Л");
  band->SetButtType(fbtSheet);
  side->Build();
  // Cleared before collecting again, so the panels are not listed twice.
  Objects.Clear();
  Objects.AddObjects(ds.Model());
  Specif().ManyFile = true;
  Specif().FileFormats = {ffLDW, ffTXT};
  Run();
  // Five windows but four text files: the edge-band table gets a window of its own, while its text
  // goes into the file of ЛДСП.
  EXPECT_EQ(Windows().size(), 5u) << testing::PrintToString(Windows());
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"Комод.000_Спецификации на ЛДСП.txt", "Комод.000_Спецификации на МДФ.txt",
                                      "Комод.000_Спецификации на крепеж.txt", "Комод.000_Спецификации на сборки.txt"}));
  // The parts and the edge-band table of the material both in its file.
  const std::string text = Text(Out + "Комод.000_Спецификации на ЛДСП.txt");
  EXPECT_NE(text.find("Бок"), std::string::npos);
  EXPECT_NE(text.find("Обозн."), std::string::npos) << text;
}

TEST_F(SpecificationStep, CombinedTableSortedByPosition) {
  Model();
  Specif().ForAsmFast = true;
  Specif().SortAssemblyType = sstPosit;
  Specif().FileFormats = {ffTXT};
  // Two products per order double the counts: 1 kit becomes 2, 8 screws 16 and 4 dowels 8.
  DrawingsParams()->CountInZakaz = 2;
  // Switching off every material removes the part tables, which leaves the combined table alone on
  // the sheet.
  for (auto& m : Materials.MaterialList())
    m->Specific = false;
  Run();
  ASSERT_NE(Result, nullptr);
  EXPECT_EQ(Captions(*Result), (std::vector<std::string>{"Спецификация на крепеж, фурнитуру, сборки"}));
  const TSpecificTable& t = *Result->Table(0);
  // One row of column captions and three items. Cells takes the column first, so the kit with
  // position 7 is in row 1 and the fasteners without a position follow it.
  ASSERT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.Cells(0, 1), "7");
  EXPECT_EQ(t.Cells(2, 1), "2");
  EXPECT_EQ(t.Cells(1, 2), "Евровинт");
  EXPECT_EQ(t.Cells(2, 2), "16");
  EXPECT_EQ(t.Cells(1, 3), "Шкант");
  EXPECT_EQ(t.Cells(2, 3), "8");
  EXPECT_EQ(Files(), (std::vector<std::string>{"Комод.000_Спецификации на крепеж, фурнитуру, сборки.txt"}));
}

TEST_F(SpecificationStep, NothingBeforeTheFastenerTable) {
  // Objects and Materials stay empty here, so the fastener table has to come from the model in the
  // context.
  Fastener(ds.Model(), "Шкант");
  Specif().FileFormats = {ffTXT};
  Run();
  EXPECT_EQ(Files(), (std::vector<std::string>{"Комод.000_Спецификации на крепеж.txt"}));
}

TEST_F(SpecificationStep, ProjectModeFillsOnlyTheSheet) {
  Model();
  DrawingsParams()->SetMode(dmSpecifProject);
  DrawingsParams()->CountInZakaz = 0; // no dialog set it
  Specif().FileFormats.Include(ffTXT);
  Specif().FileFormats.Include(ffGOST);
  Run();
  ASSERT_NE(Result, nullptr);
  EXPECT_GT(Result->CountTables(), 0);
  EXPECT_TRUE(Made.empty());
  EXPECT_TRUE(Files().empty());
  // The dialog still runs once, but with an empty path, since no file was written for it.
  EXPECT_EQ(Gost.Files, (std::vector<std::string>{""}));
  // Counts were multiplied by one product: "Бок" stays 1 per product and 1
  // in all.
  const TSpecificTable& parts = *Result->Table(0);
  int32_t count = -1, row = -1;
  for (int32_t c = 0; c < parts.ColCount(); ++c)
    if (parts.Cells(c, 0) == "Количество") count = c;
  for (int32_t r = 0; r < parts.RowCount(); ++r)
    if (parts.Cells(1, r) == "Бок") row = r;
  // Stops the test if the column or row was not found, before -1 could be used as an index.
  ASSERT_GE(count, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(parts.Cells(count, row), "1");
  // The column right after the count holds the total for the order.
  EXPECT_EQ(parts.Cells(count + 1, row), "1");
}

TEST_F(SpecificationStep, OneEngineeringFileAndItsSheets) {
  Model();
  Specif().ManyFile = true;
  Specif().FileFormats = {ffGOST};
  Run();
  const std::string spc = Out + "Комод.000_Спецификации.spc";
  EXPECT_EQ(Files(), (std::vector<std::string>{"Комод.000_Спецификации.spc"}));
  const std::string text = Text(spc);
  EXPECT_EQ(text.find("*Таблица Орвел v60*"), 0u);
  // The signature must not occur a second time: even with ManyFile set, all tables share one file
  // under a single heading.
  EXPECT_EQ(text.find("*Таблица Орвел v60*", 1), std::string::npos);
  for (const char* name : {"Бок", "Фасад", "Ящик", "Шкант"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  ASSERT_EQ(Gost.Files, (std::vector<std::string>{spc}));
  ASSERT_EQ(Gost.Sheets.size(), 2u);
  EXPECT_EQ(Gost.Sheets[0]->Caption(), "Комод.000_Спецификации Лист_1");
  EXPECT_EQ(Gost.Sheets[1]->Caption(), "Комод.000_Спецификации Лист_2");
  EXPECT_EQ(Gost.Sheets[0]->Info, SheetObj.get());
  EXPECT_FALSE(Gost.Sheets[0]->Closed);

  // With a library open the sheets are written into it and closed.
  const fs::path dir = fs::path(Dir) / "lib";
  fs::create_directories(dir);
  ILibraryPtr lib = GetLibManager().CreateLibrary((dir / "draw.bln").string());
  lib->CreateDirectory("Комоды");
  lib->SetActivePath("Комоды\\");
  Context.Library = lib.get();
  Run();
  // The dialog fake replaced its sheets during the second run, so these checks see just the
  // library case.
  ASSERT_EQ(Gost.Sheets.size(), 2u);
  EXPECT_EQ(Gost.Sheets[1]->Saved,
            (std::vector<std::string>{lib->GetName() + "\\\\Комоды\\Комод.000_Спецификации Лист_2.ldw"}));
  EXPECT_TRUE(Gost.Sheets[1]->Closed);
  // A sheet stored in the library is not handed the drawing object, unlike the open sheets of the
  // first run.
  EXPECT_EQ(Gost.Sheets[1]->Info, nullptr);
}

TEST_F(SpecificationStep, AFailingTableReachesTheCallerAndLeavesNoHalfFile) {
  Model();
  Specif().FileFormats = {ffTXT, ffXLS};
  fs::create_directories(Dir + "spec");
  // A folder where the text file should go: its write fails.
  fs::create_directories(Out + "Комод.000_Спецификации.txt");
  // The exception must pass through the step unchanged. The spreadsheet was requested as well, but
  // must not exist after the failed text file.
  EXPECT_THROW(Run(), EFCreateError);
  for (const std::string& f : Files())
    EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
  EXPECT_FALSE(fs::exists(Out + "Комод.000_Спецификации.xls"));
}

} // namespace
} // namespace orv
