// Block specifications and the delivery list of a project: small models
// split into blocks, project files saved as model documents, the written
// files read back by iconv, dbfread and xlrd.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "SheetTestSupport.h"
#include "base/OrvParams.h"
#include "doc2d/SheetWindows.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Runs the command through the shell and returns what it wrote to standard output. Standard error
// is not captured unless the command redirects it, as Python() does with 2>&1. The exit status is
// not passed on, and a pipe that cannot be opened gives an empty string, so a caller learns of
// trouble from the returned text.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    // The byte count from fread decides how much is appended, so the buffer needs no terminator
    // and the last, shorter chunk adds nothing stale.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Fixture for runs of the drawing maker over a tree of blocks. It points the written files at a
// folder under Dir, records the sheet windows that the maker opens, and owns the model, the
// article and the blocks. A test fills the model through Panel, Fastener and Block, runs the
// maker, then compares Files(), Windows() and the text read back.
class MakerBlocks : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    SetMainFormIntf(&Host);
    // The replaced factory is kept for TearDown. The new one notes each window in Made, so a test
    // can count the windows and TearDown can free them, and returns the window together with the
    // address of its Core.
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    ShtampParams().ShtampType = shtNone;
    Okn->Activate();
    // The name is appended without a separator, so Dir has to end in one. The folder is not
    // created here, which lets Files() report an empty list when a run wrote nothing.
    Out = Dir + "spec/";
    OvParams()->Paths().TXT.SetPath(Out);
    Art = TFurnArticle::Create(&ds);
    Art->SetName("Шкаф");
    Art->SetOrderName("З-1");
  }
  void TearDown() override {
    // The maker holds the model and article handed over in Maker(), so it goes first, while those,
    // the windows and the host still exist. The windows are freed by hand because Made keeps plain
    // pointers, and the factory, whose lambda captures this fixture, is replaced before the
    // fixture ends.
    FreeDrawingMaker();
    for (test::TTestSheet* w : Made)
      w->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    TShtampTest::TearDown();
  }
  static TCrDrawingParSpecif& Specif() { return DrawingsParams()->ActiveSet()->Specif(); }

  // Makes a panel of width by 400 by 16 in the given list, which may belong to another designer,
  // as in SaveModel. The contour, thickness and names are set before Build.
  static TFurnPanel* Panel(T3DObjectList* owner, const std::string& pos, const std::string& name,
                           const std::string& material, double width = 600) {
    TFurnPanel* p = TFurnPanel::CreateOwned(owner);
    p->MakeRectangleContour(width, 400);
    p->SetThickness(16);
    p->SetMaterialName(material);
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
    return p;
  }
  static TFastener* Fastener(T3DObjectList* owner, const std::string& name) {
    TFastener* f = TFastener::CreateOwned(owner);
    f->SetName(name);
    f->SetForEstimate(true);
    return f;
  }
  // The fixture's list owns the block and the caller gets a plain pointer. Moving the unique_ptr
  // into another list later does not move the block itself, so that pointer and the parent
  // pointers of other blocks stay valid. Tests pick blocks out of the list by order of creation,
  // the root being number 0.
  TBlockModel* Block(const std::string& name, TBlockModel* parent) {
    Blocks.push_back(std::make_unique<TBlockModel>(name, parent));
    return Blocks.back().get();
  }
  // Sets the model and article on the maker that DrawingMaker() returns. The article stays owned
  // by the fixture, so the maker must be gone before Art is destroyed.
  TDrawingMaker& Maker() {
    TDrawingMaker* m = DrawingMaker();
    m->SetModel(ds.Model());
    m->SetArticle(Art.get());
    return *m;
  }
  // Directory iteration has no defined order, so the names are sorted to make the comparison
  // stable. The sort goes by bytes: a space comes before "(", and "(" before a full stop.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    if (fs::exists(Out))
      for (const auto& e : fs::directory_iterator(Out))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The text files are in CP1251 while the literals here are UTF-8, hence the conversion. The
  // quotes keep names with spaces and brackets in one piece for the shell. Line ends are not
  // changed, so a search may include "\r\n".
  static std::string Text(const std::string& path) { return Shell("iconv -f CP1251 -t UTF-8 '" + path + "'"); }
  // Runs a script with the path of a written file as its first argument. Error output is merged
  // into the result, so a traceback appears in the failing comparison. The script lies beside the
  // file it reads and is removed afterwards, as Files() would otherwise list it.
  static std::string Python(const std::string& script, const std::string& path) {
    const std::string py = path + ".py";
    // The stream is a temporary, destroyed at the end of this statement, so the script is flushed
    // and closed before Python opens it.
    std::ofstream(py) << script;
    const std::string out = Shell("/usr/bin/python3 '" + py + "' '" + path + "' 2>&1");
    fs::remove(py);
    return out;
  }
  std::vector<std::string> Windows() const {
    std::vector<std::string> out;
    for (test::TTestSheet* w : Made)
      out.push_back(w->Caption());
    return out;
  }
  // Takes the first caption line of each table. A table without a caption contributes an empty
  // string, so an index into the result is also the table's number in the sheet.
  static std::vector<std::string> Captions(TSpecificSheet& sheet) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < sheet.CountTables(); ++i)
      out.push_back(sheet.Table(i)->Caption().empty() ? std::string() : sheet.Table(i)->Caption()[0]);
    return out;
  }

  test::THost Host;
  std::vector<test::TTestSheet*> Made;
  TDesigner3D ds;
  // Declared after ds, on which it is created, so it is destroyed before ds.
  std::unique_ptr<TFurnArticle> Art;
  TBlockModelList Blocks;
  std::string Out;

private:
  TSheetWindowMaker FOldMaker;
};

TEST_F(MakerBlocks, BlockSizeCaptionAndCopy) {
  // The size text does not follow a locale with a decimal comma.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null for a locale that is not installed and leaves the current one in place,
  // so the loop stops at the first one available. The last name is a fallback with a decimal
  // point.
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) break;
  TBlockModel root("Шкаф", nullptr);
  TBlockModel body("Корпус", &root);
  TBlockModel shelves("Полки", &body);
  shelves.SetBlockSize(600, 400, 16);
  // The old locale is put back before the checks, so nothing after this depends on which locale
  // was found.
  std::setlocale(LC_NUMERIC, old.c_str());
  EXPECT_EQ(shelves.BlockSize(), "600.00 x 400.00 x 16.00 мм");

  EXPECT_EQ(shelves.Separator(), "_");
  // The separator is read from the settings when it is asked for: the same blocks, unchanged,
  // answer "_" before this line and "/" after it. The caption joins the names from the root down,
  // so a block without a parent gives its bare name.
  Specif().SeparatorBlocks = "/";
  EXPECT_EQ(shelves.GetCaption(), "Шкаф/Корпус/Полки");
  EXPECT_EQ(shelves.Separator(), "/");
  EXPECT_EQ(root.GetCaption(), "Шкаф");

  TFurnPanel* p = Panel(ds.Model(), "1", "Полка", "ЛДСП");
  shelves.Add(p);
  shelves.SetChecked(false);
  std::unique_ptr<TBlockModel> copy = shelves.MakeCopy();
  EXPECT_EQ(copy->Name(), "Полки");
  EXPECT_EQ(copy->Parent(), &body);
  ASSERT_NE(copy->Model(), nullptr);
  // The copy has a list of its own that refers to the same panel object, not to a clone: Items(0)
  // is p itself. Its parent is likewise the original "Корпус".
  EXPECT_EQ(copy->Model()->Count(), 1);
  EXPECT_EQ(copy->Model()->Items(0), p);
  EXPECT_EQ(copy->BlockSize(), shelves.BlockSize());
  EXPECT_FALSE(copy->Checked());
  EXPECT_EQ(copy->Separator(), "/");
  // Another block's objects join; a freed list adds nothing.
  TBlockModel all("Все", nullptr);
  all.Add(shelves);
  all.Add(*copy);
  // Both blocks list the same panel, and it is counted twice, so Add does not drop duplicates.
  EXPECT_EQ(all.Model()->Count(), 2);
  copy->FreeModel();
  EXPECT_EQ(copy->Model(), nullptr);
  all.Add(*copy);
  EXPECT_EQ(all.Model()->Count(), 2);
}

// "Шкаф" holding "Корпус", which holds "Полки" (checked) and "Ящики"
// (unchecked): only "Корпус" lists a block below it.
TEST_F(MakerBlocks, BlockListTableOfTheCheckedBlocksBelow) {
  Specif().ModelBlocksValue = true;
  Specif().HierarchyBlock = true;
  Specif().FileFormats = {ffLDW};
  TBlockModel* root = Block("Шкаф", nullptr);
  TBlockModel* body = Block("Корпус", root);
  TBlockModel* shelves = Block("Полки", body);
  TBlockModel* drawers = Block("Ящики", body);
  drawers->SetChecked(false);
  body->Add(Panel(ds.Model(), "1", "Бок", "ЛДСП"));
  shelves->Add(Panel(ds.Model(), "2", "Полка", "ЛДСП"));
  drawers->Add(Panel(ds.Model(), "3", "Дно", "ЛДСП"));
  // Takes over what "Корпус" lists at this moment, its one panel. The root itself is not handed to
  // the maker below.
  root->Add(*body);

  TDrawingMaker& maker = Maker();
  maker.Materials().AddMaterials(ds.Model());
  // The blocks below the root.
  TBlockModelList blocks;
  // Ownership of the three lower blocks moves to the local list, leaving empty pointers at 1 to 3.
  // The root stays in the fixture's list and so remains alive, which the captions need because
  // they walk up the parents.
  blocks.push_back(std::move(Blocks[1]));
  blocks.push_back(std::move(Blocks[2]));
  blocks.push_back(std::move(Blocks[3]));
  maker.MakeBlockSpecifications(blocks);
  ASSERT_NE(maker.CurItem(), nullptr);
  TSpecificSheet& sheet = *maker.CurItem();
  // The accumulated sheet: "Корпус" with its list and its parts, then the
  // parts of the other blocks, without a list.
  const std::vector<std::string> captions = Captions(sheet);
  // The body's parts table, then its block list.
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions[0], "Спецификация на ЛДСП");
  EXPECT_EQ(captions[1], "Список слоев и блоков");
  const TSpecificTable& list = *sheet.Table(1);
  EXPECT_EQ(list.TypeSpecificTable, tstHierarchyBlock);
  // Two rows are the heading and "Полки". The unchecked "Ящики" is left out, otherwise there would
  // be three. Cells takes the column first, then the row.
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.Cells(0, 0), "Наименование блока");
  EXPECT_EQ(list.Cells(0, 1), "Шкаф_Корпус_Полки");
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Список слоев и блоков"), 1);
  // One sheet window of the whole call.
  EXPECT_EQ(Windows(), (std::vector<std::string>{"Шкаф.000_Спецификации"}));
  // The run works with the blocks' own lists, so it has to leave the maker with the model it was
  // given.
  EXPECT_EQ(maker.Model(), ds.Model());
}

TEST_F(MakerBlocks, DbfFileOfEveryTableWithTheBlockHeader) {
  Specif().ModelBlocksValue = true;
  Specif().FileFormats = {ffDBF};
  TBlockModel* root = Block("Шкаф", nullptr);
  TBlockModel* body = Block("Корпус", root);
  body->Add(Panel(ds.Model(), "1", "Бок", "ЛДСП"));
  body->Add(Panel(ds.Model(), "2", "Полка", "ЛДСП"));
  body->SetBlockSize(600, 400, 16);
  TBlockModelList blocks;
  blocks.push_back(std::move(Blocks[1]));
  TDrawingMaker& maker = Maker();
  maker.Materials().AddMaterials(ds.Model());
  maker.MakeBlockSpecifications(blocks);
  // The name is made of the article name with ".000_", the block caption "Шкаф_Корпус", two spaces
  // and the caption of the table. There is one file because both panels share a material and so
  // one table.
  EXPECT_EQ(Files(), (std::vector<std::string>{"Шкаф.000_Шкаф_Корпус  Спецификация на ЛДСП.dbf"}));
  // The DBF file is decoded as CP866, unlike the text files, which Text() reads as CP1251.
  const std::string rows = Python("import dbfread,sys\n"
                                  "for r in dbfread.DBF(sys.argv[1],encoding='cp866'): print(r['POZ'], r['NAME'])\n",
                                  Out + "Шкаф.000_Шкаф_Корпус  Спецификация на ЛДСП.dbf");
  EXPECT_EQ(rows, "1 Бок\n2 Полка\n");
  ASSERT_NE(maker.CurItem(), nullptr);
  for (int32_t k = 0; k < maker.CurItem()->CountTables(); ++k) {
    const std::vector<std::string>& header = maker.CurItem()->Table(k)->Header();
    ASSERT_GE(header.size(), 3u);
    EXPECT_EQ(header[1], "Изделие=Шкаф_Корпус");
    EXPECT_EQ(header.back(), "Габариты блока=600.00 x 400.00 x 16.00 мм");
  }
  // The maker's model is its own again; the clones are gone.
  EXPECT_EQ(maker.Model(), ds.Model());
  EXPECT_EQ(ds.Model()->Count(), 2);
}

TEST_F(MakerBlocks, OneTextFileWithTheEndOfEveryBlock) {
  Specif().ModelBlocksValue = true;
  // With ManyFile off the blocks share one text file, so the end line is what separates them.
  // SiblingsOfOneNameDoNotReplaceEachOther covers the setting with a file per block.
  Specif().ManyFile = false;
  Specif().FileFormats = {ffTXT};
  TBlockModel* root = Block("Шкаф", nullptr);
  TBlockModel* body = Block("Корпус", root);
  TBlockModel* top = Block("Столешница", root);
  body->Add(Panel(ds.Model(), "1", "Бок", "ЛДСП"));
  body->Add(Fastener(ds.Model(), "Шкант"));
  top->Add(Panel(ds.Model(), "2", "Крышка", "МДФ"));
  // Asks for the fastener table, so that the body has two tables and the end line can be shown to
  // follow the second one.
  Specif().ForFastener = true;
  TBlockModelList blocks;
  blocks.push_back(std::move(Blocks[1]));
  blocks.push_back(std::move(Blocks[2]));
  TDrawingMaker& maker = Maker();
  maker.Materials().AddMaterials(ds.Model());
  maker.MakeBlockSpecifications(blocks);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Шкаф.000_Спецификации.txt"}));
  const std::string text = Text(Out + "Шкаф.000_Спецификации.txt");
  // The body's parts, its fastener table, its end; then the worktop's.
  const size_t bok = text.find("Бок");
  const size_t dowel = text.find("Шкант");
  const size_t endBody = text.find("Конец блока\tШкаф_Корпус");
  const size_t top2 = text.find("Крышка");
  const size_t endTop = text.find("Конец блока\tШкаф_Столешница");
  // npos is the largest size_t. A missing row would fail one of the order checks by itself, but a
  // missing last end line would pass as the greatest position, so it is ruled out here.
  ASSERT_NE(endBody, std::string::npos) << text;
  ASSERT_NE(endTop, std::string::npos) << text;
  EXPECT_LT(bok, dowel);
  EXPECT_LT(dowel, endBody);
  EXPECT_LT(endBody, top2);
  EXPECT_LT(top2, endTop);
  // Only after the last table of a block.
  size_t ends = 0;
  // The search resumes one byte past the last match, which counts the occurrences. One end line
  // per block gives 2; one per table would give 3.
  for (size_t at = text.find("Конец блока"); at != std::string::npos; at = text.find("Конец блока", at + 1))
    ++ends;
  EXPECT_EQ(ends, 2u);
}

// Two sibling blocks of one name keep files of their own.
TEST_F(MakerBlocks, SiblingsOfOneNameDoNotReplaceEachOther) {
  // Both blocks have the caption "Шкаф_Секция", so the second would write over the first. It gets
  // " (2)" after the caption, in the text name and, before the table caption, in the DBF name.
  Specif().ModelBlocksValue = true;
  Specif().ManyFile = true;
  Specif().FileFormats = {ffTXT, ffDBF};
  TBlockModel* root = Block("Шкаф", nullptr);
  TBlockModel* a = Block("Секция", root);
  TBlockModel* b = Block("Секция", root);
  a->Add(Panel(ds.Model(), "1", "Бок", "ЛДСП"));
  b->Add(Panel(ds.Model(), "2", "Дверь", "ЛДСП"));
  TBlockModelList blocks;
  blocks.push_back(std::move(Blocks[1]));
  blocks.push_back(std::move(Blocks[2]));
  TDrawingMaker& maker = Maker();
  maker.Materials().AddMaterials(ds.Model());
  maker.MakeBlockSpecifications(blocks);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Шкаф.000_Шкаф_Секция  Спецификация на ЛДСП.dbf",
                                               "Шкаф.000_Шкаф_Секция (2)  Спецификация на ЛДСП.dbf",
                                               "Шкаф.000_Шкаф_Секция (2).txt", "Шкаф.000_Шкаф_Секция.txt"}));
  // The unnumbered file must hold the part of the first block and the numbered one that of the
  // second, which ties the numbers to the order of the list.
  EXPECT_NE(Text(Out + "Шкаф.000_Шкаф_Секция.txt").find("Бок"), std::string::npos);
  EXPECT_NE(Text(Out + "Шкаф.000_Шкаф_Секция (2).txt").find("Дверь"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The delivery list

class DeliveryList : public MakerBlocks {
protected:
  void SetUp() override {
    MakerBlocks::SetUp();
    fs::create_directories(Dir + "project");
    // The delivery list takes its formats from the project set, not from the active set that
    // Specif() changes.
    TCrDrawingParSpecif& project = DrawingsParams()->SpecifProjectSet().Specif();
    project.FileFormats = {ffTXT, ffXLS};
  }
  void TearDown() override {
    // The readers installed by the tests capture locals by reference, so the hook must not outlive
    // the test body.
    SetModelFileReader(nullptr);
    MakerBlocks::TearDown();
  }
  // A model document of panels and a fastener.
  std::string SaveModel(const std::string& name, const std::vector<std::pair<std::string, std::string>>& panels) {
    TDesigner3D source;
    auto article = TFurnArticle::Create(&source);
    article->SetName(name);
    article->SetDatumMode(fdmNone);
    int32_t pos = 0;
    for (const auto& [panel, material] : panels)
      Panel(source.Model(), std::to_string(++pos), panel, material, 300 + 10 * pos);
    Fastener(source.Model(), "Конфирмат");
    const std::string path = Dir + "project/" + name + ".b3d";
    TXBS3DFile file(&source);
    file.WriteHeader();
    WriteModelDocument(file, source, *article, std::string(), false);
    file.SaveToFile(path);
    return path;
  }
};

TEST_F(DeliveryList, PartsAndAssembliesOfEveryFileInOrder) {
  const std::string lower = SaveModel("Нижние", {{"Бок", "ЛДСП"}, {"Дно", "ЛДСП"}});
  const std::string upper = SaveModel("Верхние", {{"Полка", "ЛДСП"}});
  std::vector<std::string> opened;
  // Stands in for the default reader to log the order of reading, and then really loads the
  // document, as the output is checked too.
  SetModelFileReader([&](const std::string& file, TDesigner3D& into, TFurnArticle& article) {
    opened.push_back(fs::path(file).stem().string());
    TFileStream stream(file, fmOpenRead);
    LoadModelDocument(stream, into, into.Model(), article, true);
  });
  DrawingsParams()->SpecifProjectSet().Specif().FileFormats.Include(ffLDW);
  // The three lists run in parallel: file, name in the project, count. So "Нижние" appears as
  // "Нижние шкафы" twice and "Верхние" as "Верхние шкафы" once. The files are read from the last
  // to the first, yet written in the order given here.
  TDrawingMaker::MakeDeliveryList("Кухня", "З-15", {lower, upper}, {"Нижние шкафы", "Верхние шкафы"}, {2, 1}, false);
  EXPECT_EQ(opened, (std::vector<std::string>{"Верхние", "Нижние"}));
  EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"Кухня_Комплектовочная ведомость.txt", "Кухня_Комплектовочная ведомость.xls"}));
  EXPECT_EQ(Windows(), (std::vector<std::string>{"Кухня_Комплектовочная ведомость"}));
  ASSERT_EQ(Made.size(), 1u);

  const std::string text = Text(Out + "Кухня_Комплектовочная ведомость.txt");
  const size_t caption = text.find("Комплектовочная ведомость на Кухня");
  const size_t file0 = text.find("Обозначение в проекте\tНижние шкафы");
  const size_t bok = text.find("Бок");
  const size_t file1 = text.find("Обозначение в проекте\tВерхние шкафы");
  const size_t shelf = text.find("Полка");
  ASSERT_NE(caption, std::string::npos) << text;
  ASSERT_NE(file0, std::string::npos) << text;
  ASSERT_NE(file1, std::string::npos) << text;
  EXPECT_LT(file0, bok);
  EXPECT_LT(bok, file1);
  EXPECT_LT(file1, shelf);
  // The search starts one byte after the first hit, so it proves that the title stands once for
  // the whole list and not once per file.
  EXPECT_EQ(text.find("Комплектовочная ведомость на Кухня", caption + 1), std::string::npos);
  EXPECT_NE(text.find("Заказ \t З-15"), std::string::npos) << text;
  EXPECT_NE(text.find("Проект\tКухня"), std::string::npos) << text;
  EXPECT_NE(text.find("Количество\t2"), std::string::npos) << text;
  EXPECT_NE(text.find("Количество\t1"), std::string::npos) << text;
  // The fastener tables, each under the one header line.
  size_t fasteners = 0;
  for (size_t at = text.find("Конфирмат"); at != std::string::npos; at = text.find("Конфирмат", at + 1))
    ++fasteners;
  // SaveModel puts one fastener into each model, and there are two models, hence 2. The project
  // count of the first file does not repeat its row.
  EXPECT_EQ(fasteners, 2u) << text;
  EXPECT_NE(text.find("\tКрепеж, фурнитура, сборки"), std::string::npos) << text;

  // A worksheet per file, the parts without their caption.
  const std::string sheets = Python("import sys, xlrd\n"
                                    "b = xlrd.open_workbook(sys.argv[1])\n"
                                    "print(b.nsheets)\n"
                                    "for s in b.sheets():\n"
                                    "  cells = [str(c.value) for r in range(s.nrows) for c in s.row(r)]\n"
                                    "  print(any('Конфирмат' in c for c in cells),"
                                    " any('Комплектовочная ведомость на' in c for c in cells))\n",
                                    Out + "Кухня_Комплектовочная ведомость.xls");
  EXPECT_EQ(sheets, "2\nTrue False\nTrue False\n");
}

// The material column of the list: repeats emptied unless the materials
// are drawn, then exchanged with the name column.
TEST_F(DeliveryList, TheMaterialColumn) {
  const std::string file =
      SaveModel("Кухня", {{"А", "ЛДСП"}, {"Б", "ЛДСП"}, {"В", "МДФ"}, {"Г", "МДФ"}, {"Д", "ЛДСП"}});
  DrawingsParams()->SpecifProjectSet().Specif().FileFormats = {ffLDW, ffTXT};
  const std::vector<std::string> names = {"А", "Б", "В", "Г", "Д"};
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    // The windows of the first pass stay in Made, so the second pass is measured against the
    // number before it.
    const size_t windows = Made.size();
    TDrawingMaker::MakeDeliveryList("Кухня", "З-15", {file}, {"Нижние шкафы"}, {2}, keep);
    EXPECT_EQ(Made.size(), windows + 1);
    const std::string text = Text(Out + "Кухня_Комплектовочная ведомость.txt");
    // Without keep a cell is emptied when it equals the material of the row above: rows 2 and 4
    // become empty. Row 5 shows "ЛДСП" again because the row before it is "МДФ".
    const std::vector<std::string> material = keep ? std::vector<std::string>{"ЛДСП", "ЛДСП", "МДФ", "МДФ", "ЛДСП"}
                                                   : std::vector<std::string>{"ЛДСП", "", "МДФ", "", "ЛДСП"};
    for (size_t r = 0; r < names.size(); ++r) {
      // The material stands before the name, which is the exchanged order. For row 2 without keep
      // the text is "2", two tabs, "Б" and a tab. The "\n" put in front below ties the match to
      // the start of a line, so a longer number ending in 2 cannot pass.
      const std::string cells = std::to_string(r + 1) + "\t" + material[r] + "\t" + names[r] + "\t";
      EXPECT_NE(text.find("\n" + cells), std::string::npos) << cells << "\n" << text;
    }
  }
}

TEST_F(DeliveryList, UnnamedProjectAndTheHeaderLines) {
  const std::string file = SaveModel("Тумба", {{"Бок", "ЛДСП"}});
  DrawingsParams()->SpecifProjectSet().Specif().FileFormats = {ffTXT};
  TDrawingMaker::MakeDeliveryList("", "З-15", {file}, {"Тумба у окна"}, {3}, false);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Проект без имени_Комплектовочная ведомость.txt"}));
  const std::string text = Text(Out + "Проект без имени_Комплектовочная ведомость.txt");
  // The empty project name is replaced both here and in the file name. "Изделие" comes from the
  // article saved in the model, while the line after it holds the name passed in the call. The
  // lines are searched as one string, which fixes their order and their "\r\n" ends.
  const std::string header = "Заказ \t З-15\r\nПроект\tПроект без имени\r\nИзделие\tТумба\r\n"
                             "Обозначение в проекте\tТумба у окна\r\nКоличество\t3\r\n\tПанели и профили\r\n";
  EXPECT_NE(text.find(header), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n\tКрепеж, фурнитура, сборки\r\n"), std::string::npos) << text;
}

TEST_F(DeliveryList, BadListsStopBeforeAnythingIsWritten) {
  const std::string good = SaveModel("Нижние", {{"Бок", "ЛДСП"}});
  const std::string broken = Dir + "project/Сломан.b3d";
  std::ofstream(broken) << "not a model";
  const std::string missing = Dir + "project/Нет.b3d";
  int32_t reads = 0;
  SetModelFileReader([&](const std::string& file, TDesigner3D& into, TFurnArticle& article) {
    // Counted before the file is opened, so a file that cannot be opened counts as a read as well.
    ++reads;
    TFileStream stream(file, fmOpenRead);
    LoadModelDocument(stream, into, into.Model(), article, true);
  });
  struct TCase {
    const char* Name;
    std::vector<std::string> Files, Names;
    std::vector<int32_t> Counts;
    std::string Message; // part of it
    int32_t Reads;
  };
  // Lists that are empty or differ in length are refused with no read at all. In "broken" the last
  // file fails at once, so the good one is not reached: 1 read. In "missing" the good file is last
  // and is read first, then the missing one fails: 2 reads.
  const std::vector<TCase> cases = {
      {"empty", {}, {}, {}, "", 0},
      {"counts shorter", {good, good}, {"А", "Б"}, {1}, "", 0},
      {"names longer", {good}, {"А", "Б"}, {1}, "", 0},
      // Read from the last: the broken one first.
      {"broken", {good, broken}, {"А", "Б"}, {1, 1}, "Ошибка чтения файла " + broken + ": ", 1},
      {"missing", {missing, good}, {"А", "Б"}, {1, 1}, "Ошибка чтения файла " + missing + ": ", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    reads = 0;
    // Puts the mode back, so that a case is judged on its own and not on what the one before it
    // left behind.
    DrawingsParams()->SetMode(dmDefault);
    std::string message;
    try {
      TDrawingMaker::MakeDeliveryList("Кухня", "З-15", c.Files, c.Names, c.Counts, false);
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_FALSE(message.empty());
    // rfind with position 0 can match only at the start, so this checks a prefix. What follows it
    // is the reader's own message, which is not fixed here.
    if (!c.Message.empty()) EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
    EXPECT_EQ(reads, c.Reads);
    EXPECT_TRUE(Files().empty());
    // The mode has to return to the default when the call ends in an exception too.
    EXPECT_EQ(DrawingsParams()->Mode(), dmDefault);
  }
  // A later run in the default mode writes its specification files again.
  EXPECT_EQ(DrawingsParams()->ActiveSet(), DrawingsParams()->ParamsSetList().ActiveSet());
}

} // namespace
} // namespace orv
