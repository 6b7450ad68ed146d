// The partner export of a product, read back with python's xml.etree, with
// a double of the estimate.
#include "drawings/Drawings.Specific.PartnerSoft.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "../support/FileTestSupport.h"
#include "SheetTestSupport.h"
#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "formats/NativeXml.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Answers each request with the next text (then empty ones) and counts the
// calls.
// What the double of the estimate was asked, kept by the test.
struct TEstimateCalls {
  std::vector<std::u16string> Texts; // the answers, in order (then empty ones)
  // One entry per request, true when operations alone were asked for. Its length also tells Next
  // which answer is due.
  std::vector<bool> OperOnly;
  std::vector<int64_t> StreamSizes;
  int MakerCalls = 0;
  int FreeCalls = 0;
};

// The exporter's side owns the double and destroys it after the run, so what it records goes into
// a structure that belongs to the test.
class TEstimateDouble : public IPSEstimate {
public:
  explicit TEstimateDouble(TEstimateCalls& calls) : FCalls(calls) {}
  void SetOrvelMaker(const TIntf<IOrvUnknown>&) override { ++FCalls.MakerCalls; }
  std::u16string GetPartnerSoftData(TStream& stream) override { return Next(stream, false); }
  std::u16string GetPartnerSoftDataOper(TStream& stream) override { return Next(stream, true); }
  void FreeData() override { ++FCalls.FreeCalls; }

private:
  std::u16string Next(TStream& stream, bool oper) {
    FCalls.OperOnly.push_back(oper);
    FCalls.StreamSizes.push_back(stream.Size());
    // The request has just been recorded, so its index is the size less one: the first call takes
    // Texts[0], and calls past the last text get an empty string.
    const size_t k = FCalls.OperOnly.size() - 1;
    return k < FCalls.Texts.size() ? FCalls.Texts[k] : std::u16string();
  }
  // A reference to the fixture's member, which has to outlive the estimate made by the starter.
  TEstimateCalls& FCalls;
};

// Sets up one article on an empty model, an output folder that does not exist yet and a starter
// that hands out the estimate double. Tests add parts to the model, run Export and compare the
// file read back by Tree.
class PartnerExport : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    Out = Dir + "xml/";
    OvParams()->Paths().TXT.SetPath(Out);
    DrawingRunArticle() = {"Заказ 12", "Тумба", "T-7"};
    // The count in the order multiplies the exported quantities: a single part shows up as 3, two
    // merged ones as 6.
    DrawingsParams()->CountInZakaz = 3;
    Article = TFurnArticle::Create(&ds);
    Article->SetName("Тумба");
    Article->SetCode("T-7");
    Article->SetOrderName("Заказ 12");
    Article->SetOrderCode("12-А");
    Source = {&ds, ds.Model(), Article.get()};
    FOld = SetPSEstimateStarter([this] {
      // The request records are cleared at every start, so a second export in the same test begins
      // again with Texts[0]. MakerCalls and FreeCalls are left alone, and a test that exports more
      // than once resets them itself.
      Calls.OperOnly.clear();
      Calls.StreamSizes.clear();
      return std::make_unique<TEstimateDouble>(Calls);
    });
  }
  void TearDown() override {
    // The starter installed in SetUp captures this fixture, so the previous one must be back
    // before the fixture is gone.
    SetPSEstimateStarter(FOld);
    TShtampTest::TearDown();
  }
  // The elements under the root as indented "name=text" lines.
  static std::string Tree(const std::string& file, const std::string& path = "") {
    // The path is pasted into the script as text; an empty one starts the walk at the root. The
    // first line printed is the root with its order name and number. Below it each level is
    // indented by one blank, and an element whose text is empty or blank prints as its bare name,
    // without "=".
    return test::PyXml(file, "def d(e, ind):\n"
                             "  for c in e:\n"
                             "    t = (c.text or '').strip()\n"
                             "    print(ind + c.tag + ('=' + t if t else ''))\n"
                             "    d(c, ind + ' ')\n"
                             "start = root.find('" +
                                 path + "') if '" + path +
                                 "' else root\n"
                                 "print(root.tag, root.get('Наименование'), root.get('Номер'))\n"
                                 "d(start, '')");
  }
  std::string Export() {
    // The file name is fixed, so repeated exports in one test meet the same file.
    const std::string file = Out + "Тумба.000_Спецификации.xml";
    TPSExporter().ExportToFile(Source, &Drilling, file);
    return file;
  }
  TFurnPanel* Panel(double thickness = 16) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    // The contour is 600 by 400 around the origin, which puts its lower left corner at (-300,
    // -200). The expected lengths and hole positions below follow from this.
    p->MakeRectangleContour(T2DPoint{-300, -200}, T2DPoint{300, 200});
    p->SetThickness(thickness);
    p->SetName("Полка");
    p->SetArtPos("4");
    p->Build();
    return p;
  }

  TDesigner3D ds;
  std::unique_ptr<TFurnArticle> Article;
  TPSExportSource Source;
  THoleDrilling Drilling;
  TEstimateCalls Calls;
  std::string Out;

private:
  TPSEstimateStarter FOld;
};

TEST_F(PartnerExport, AnEmptyProductThroughTheDrawingRun) {
  TSpecifRunContext context;
  TDrawingMakerSpecif step(context);
  DrawingsParams()->ActiveSet()->Specif().FileFormats = {ffTXT};
  // With XML not among the chosen formats the step must do nothing: the output folder is not
  // created and the estimate's data is not freed.
  step.ExportPartnerXml(Source, &Drilling);
  EXPECT_FALSE(fs::exists(Out));
  EXPECT_EQ(Calls.FreeCalls, 0);

  DrawingsParams()->ActiveSet()->Specif().FileFormats = {ffXML};
  step.ExportPartnerXml(Source, &Drilling);
  const std::string file = Out + "Тумба.000_Спецификации.xml";
  ASSERT_TRUE(fs::exists(file));
  // Even an empty model gives the complete frame: both lists are present without children, and the
  // quantity is the order count of 3.
  EXPECT_EQ(Tree(file), "Проект Заказ 12 12-А\n"
                        "Изделие\n"
                        " Наименование=Тумба\n"
                        " ТипОбъекта=Модель\n"
                        " Количество=3\n"
                        " СписокЭлементов\n"
                        " СписокОпераций\n"
                        " Код=T-7\n"
                        " Заказ=Заказ 12\n");
  const std::string text = test::ReadText(file);
  // The declaration and the indents are checked on the raw text, since they are lost once the file
  // is parsed.
  EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
  EXPECT_NE(text.find("\n  <Изделие>"), std::string::npos); // two-blank indents
  EXPECT_EQ(Calls.FreeCalls, 1);
  EXPECT_EQ(Calls.OperOnly, (std::vector<bool>{true})); // the model: operations only
  EXPECT_EQ(Calls.MakerCalls, 0);                       // no host interface
}

// A host that offers the estimate its interface.
class TEstimateHost : public test::THost {
public:
  // Records the requested identifier and hands out a new object per call, so a repeated lookup
  // would show as a second entry in Asked.
  TIntf<IOrvUnknown> QueryHostInterface(const std::string& iid) override {
    Asked.push_back(iid);
    return MakeIntf<TRefCountedImpl<IOrvUnknown>, IOrvUnknown>();
  }
  std::vector<std::string> Asked;
};

TEST_F(PartnerExport, TheHostsInterfaceGoesToTheEstimateOnce) {
  TEstimateHost host;
  // The host is registered program-wide but lives on this test's stack, so it is unregistered
  // right after the export.
  SetMainFormIntf(&host);
  // With a panel in the model the estimate is asked twice, for the panel and for the model, yet
  // the interface must be fetched and passed on once.
  Panel();
  Export();
  SetMainFormIntf(nullptr);
  EXPECT_EQ(host.Asked, (std::vector<std::string>{"{18FD7A20-E8E7-4788-A396-4EFB47354AEA}"}));
  EXPECT_EQ(Calls.MakerCalls, 1);
  EXPECT_EQ(Calls.FreeCalls, 1);
}

// The estimate library's interface object as the program folder's library
// would hand it out: UTF-8 texts written into the caller's string.
struct TLibraryCalls {
  std::vector<std::string> Texts;
  std::vector<bool> OperOnly;
  IOrvUnknown* Maker = nullptr;
  int MakerCalls = 0, FreeCalls = 0, Alive = 0;
};
// The entry point below is a plain function that cannot carry a reference to the test, so the
// record has to be a global. The test resets it before exporting.
TLibraryCalls gLibrary;

// Constructor and destructor keep Alive in step with the number of existing objects, which shows
// whether the caller has let go of its reference.
class TEstimateLibraryDouble : public TRefCountedImpl<IEstimate> {
public:
  TEstimateLibraryDouble() { ++gLibrary.Alive; }
  ~TEstimateLibraryDouble() override { --gLibrary.Alive; }
  void SetModelStream(TStream*) override {}
  void LoadFileProject(const char*) override {}
  bool ShowForm() override { return false; }
  void FreeData() override { ++gLibrary.FreeCalls; }
  bool ShowTableOper() override { return false; }
  void GetOperationTable(const char*, IOrvQueryable** sheet) override { *sheet = nullptr; }
  double GetPriceModel3D(TStream*) override { return 0; }
  bool ShowFormOpenBase(std::string&) override { return false; }
  void GetDBNameForConnect(std::string&) override {}
  void GetPathToBase(std::string&) override {}
  void GetEstimateData(std::string&) override {}
  void SetOrvelMaker(IOrvUnknown* maker) override {
    gLibrary.Maker = maker;
    ++gLibrary.MakerCalls;
  }
  void GetPartnerSoftData(TStream*, std::string& xml) override { xml = Next(false); }
  void GetPartnerSoftDataOper(TStream*, std::string& xml) override { xml = Next(true); }

private:
  static std::string Next(bool oper) {
    gLibrary.OperOnly.push_back(oper);
    const size_t k = gLibrary.OperOnly.size() - 1;
    // Past the prepared texts the answer is "stale", which is not XML, so an unexpected extra
    // request cannot pass for an empty answer.
    return k < gLibrary.Texts.size() ? gLibrary.Texts[k] : std::string("stale");
  }
};

// Has the signature of the library's entry point. The caller receives the object with a reference
// taken for it and has to release that reference itself.
void TestRunEstimate(IEstimate** intf, const char*, const char*, const char*, void*) {
  *intf = new TEstimateLibraryDouble;
  (*intf)->AddRef();
}
void TestRunNoEstimate(IEstimate** intf, const char*, const char*, const char*, void*) {
  *intf = nullptr;
}

TEST_F(PartnerExport, TheLibrarysTextsReachTheFile) {
  SetPSEstimateStarter({}); // the estimate library of the program folder
  // Only the pair of library "Estimate" and procedure "RunEstimate" resolves; any other request
  // gets null, as if the procedure were not there.
  TLibraryResolver old = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
    if (lib == "Estimate" && proc == "RunEstimate") return reinterpret_cast<void*>(&TestRunEstimate);
    return nullptr;
  });
  TEstimateHost host;
  SetMainFormIntf(&host);
  Panel();
  // Clears what an earlier run may have left, above all OperOnly, whose length selects the next
  // answer.
  gLibrary = {};
  // The panel's operations and material first, then the model's.
  gLibrary.Texts = {"<PSDataExchange><Opers><o><Наименование>Кромкооблицовка</Наименование>"
                    "<Трудоемкость>0.5</Трудоемкость></o></Opers><Materials><m><Наименование>Клей «Ü»"
                    "</Наименование></m></Materials></PSDataExchange>",
                    "<PSDataExchange><Opers><o><Наименование>Сборка изделия</Наименование></o></Opers>"
                    "</PSDataExchange>"};
  const std::string file = Export();
  SetMainFormIntf(nullptr);
  SetLibraryResolver(old);

  const std::string tree = Tree(file);
  // The indent tells whose list it is. Three blanks are the depth of a part's own children,
  // Изделие / СписокЭлементов / Объект, so this is the panel's operation; the model's list further
  // down stands at one blank, directly under Изделие.
  EXPECT_NE(tree.find("\n   СписокОпераций\n    СдельнаяОперация\n     Наименование=Кромкооблицовка\n"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("\n     Трудоемкость=0.5\n"), std::string::npos) << tree;
  // The quotes and the umlaut show that the library's UTF-8 text reaches the file unharmed. The ID
  // was not given and is written as 0.
  EXPECT_NE(tree.find("СопутствующийМатериал\n     ID=0\n     Наименование=Клей «Ü»\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\n СписокОпераций\n  СдельнаяОперация\n   Наименование=Сборка изделия\n"), std::string::npos)
      << tree;
  EXPECT_EQ(gLibrary.OperOnly.size(), 2u);
  EXPECT_EQ(gLibrary.MakerCalls, 1);
  EXPECT_NE(gLibrary.Maker, nullptr);
  EXPECT_EQ(gLibrary.FreeCalls, 1);
  EXPECT_EQ(gLibrary.Alive, 0); // the interface object released
}

TEST_F(PartnerExport, ALibraryThatGivesNoEstimateStopsTheExport) {
  SetPSEstimateStarter({});
  const std::string file = Out + "Тумба.000_Спецификации.xml";
  // Two ways to get no estimate: an entry point that returns a null interface, and no entry point
  // at all. The cast gives the null pointer the type of its neighbour, which the braced list
  // needs.
  for (auto* run : {&TestRunNoEstimate, static_cast<decltype(&TestRunNoEstimate)>(nullptr)}) {
    TLibraryResolver old = SetLibraryResolver(
        [run](const std::string&, const std::string&) -> void* { return reinterpret_cast<void*>(run); });
    try {
      Export();
      // Without this line an export that throws nothing would pass unnoticed, as the checks on the
      // error sit in the handler.
      ADD_FAILURE() << "no error";
    } catch (const ELibraryError& e) {
      EXPECT_NE(std::string(e.what()).find("libEstimate.so не найдена"), std::string::npos) << e.what();
    }
    SetLibraryResolver(old);
    // The failure must come before anything is written to the output.
    EXPECT_FALSE(fs::exists(file));
  }
}

TEST_F(PartnerExport, HolesInPanelCoordinates) {
  TFurnPanel* p = Panel();
  TBodyDrillInfo* info = Drilling.AddBody(p);
  // The two holes differ in their drill mode alone, so a difference in the output can come from
  // nothing else.
  for (bool blind : {true, false}) {
    auto hole = std::make_unique<TDrilledHole>(p, nullptr);
    // The position is given in the model and exported from the panel's corner at (-300, -200):
    // -200 + 300 = 100 and -170 + 200 = 30. Z stays 16.
    hole->SetPosition({-200, -170, 16});
    hole->SetDirection({0, 0, -1});
    hole->SetDiameter(8);
    hole->SetDepth(12);
    hole->SetDrillMode(blind ? hdmBlind : hdmThrough);
    info->Holes().Add(std::move(hole));
  }
  const std::string tree = Tree(Export(), "Изделие/СписокЭлементов/Объект/Отверстия");
  // In the second hole the direction follows the type at once: a through hole is written without a
  // depth, although 12 was set on it too.
  EXPECT_NE(tree.find("Отверстие\n"
                      " ПозицияX=100\n"
                      " ПозицияY=30\n"
                      " ПозицияZ=16\n"
                      " Диаметр=8\n"
                      " Тип=Глухое\n"
                      " Глубина=12\n"
                      " НаправлениеX=0\n"
                      " НаправлениеY=0\n"
                      " НаправлениеZ=-1\n"
                      "Отверстие\n"
                      " ПозицияX=100\n"
                      " ПозицияY=30\n"
                      " ПозицияZ=16\n"
                      " Диаметр=8\n"
                      " Тип=Сквозное\n"
                      " НаправлениеX=0\n"),
            std::string::npos)
      << tree;
}

TEST_F(PartnerExport, BandsGroovesAndFaceCoverings) {
  TFurnPanel* p = Panel(18);
  TFurnButt* tape = p->Butts()->Add();
  tape->SetElemIndex(0);
  // The carriage return separates the name from the code: "ПВХ" and "P-2" come out as two
  // elements. "Дуб" below has no such part, and its code is written empty.
  tape->SetMaterial("ПВХ\rP-2");
  tape->SetButtType(fbtSheet);
  tape->SetOverhung(2);
  tape->SetThickness(2);
  TFurnButt* strip = p->Butts()->Add();
  strip->SetElemIndex(2);
  strip->SetMaterial("Дуб");
  strip->SetButtType(fbtTape);
  strip->SetWidth(22);
  // All three cuts share a name, so the sign decides the grouping: two with П1 become one entry
  // with a count of 2, and П2 stays apart with 1.
  for (const char* sign : {"П1", "П1", "П2"}) {
    TFurnCut* cut = p->Cuts()->Add();
    cut->SetName("Паз 4x8");
    cut->SetSign(sign);
  }
  p->Build();
  TFurnPanel* faced = Panel(16);
  faced->SetArtPos("5");
  faced->SetTextureOrientation(ftoHorizontal);
  // The coverings get the opposite orientation to their panel, yet the export is expected to call
  // both horizontal.
  for (int face = 0; face < 2; ++face) {
    TFurnPlastic* f = faced->Plastics()->Add();
    f->SetMaterial("Шпон");
    f->SetThickness(0.6);
    f->SetTextureOrientation(ftoVertical);
    f->SetSide(face == 0 ? fpfFront : fpfBack);
  }
  faced->Build();
  const std::string file = Export();
  const std::string tree = Tree(file, "Изделие/СписокЭлементов");
  // The sheet edging has no width of its own and takes the panel's 18. Its length is the side's
  // 600 and 4 more, while the strip, which has no overhang set, keeps 600 and its own width of 22.
  EXPECT_NE(tree.find("   Наименование=ПВХ\n   Код=P-2\n   Длина=604\n   Ширина=18\n   Толщина=2\n"), std::string::npos)
      << tree;
  EXPECT_NE(tree.find("   Наименование=Дуб\n   Код\n   Длина=600\n   Ширина=22\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" СписокПазов\n"
                      "  Паз\n   Название=Паз 4x8\n   Обозначение=П1\n   Количество=2\n"
                      "  Паз\n   Название=Паз 4x8\n   Обозначение=П2\n   Количество=1\n"),
            std::string::npos)
      << tree;
  // The total thickness takes in both coverings: 16 + 2 * 0.6 = 17.2.
  EXPECT_NE(tree.find(" ОбщаяТолщина=17.2\n"), std::string::npos) << tree;
  // The items turn a panel and its coverings so that their texture runs
  // along the length.
  EXPECT_NE(tree.find(" ОриентацияТекстуры=Горизонтальная\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("   ОриентацияТекстуры=Горизонтальная\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" ОриентацияТекстуры=Не задана\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" ОблицовкаПласти1\n  Пласть\n   Наименование=Шпон\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find(" ОблицовкаПласти2\n  Пласть\n   Наименование=Шпон\n"), std::string::npos) << tree;
  // A part asks for its figures with materials; its main material is a
  // panel material of its thickness.
  EXPECT_EQ(Calls.OperOnly, (std::vector<bool>{false, false, true}));
  // The double answered with empty texts, so every field here is a default except the thickness,
  // which comes from the panel.
  EXPECT_NE(
      tree.find(" ОсновнойМатериал\n  ID=0\n  Наименование\n  Код\n  Тип\n  Количество=0\n  ЕдИзм\n  Толщина=18\n"),
      std::string::npos)
      << tree;
}

// Parts without a position merge only with parts that export the same:
// a millimetre or another material keeps them apart.
TEST_F(PartnerExport, PartsWithoutAPositionMergeOnlyWhenTheyExportTheSame) {
  // Reshapes a standard panel and takes its position away. The left edge stays at -300, so a
  // length of 601 puts the right edge at 301. The second Build is needed because Panel has already
  // built the 600 by 400 shape.
  auto loose = [&](const std::string& name, double length, const std::string& material) {
    TFurnPanel* p = Panel();
    p->MakeRectangleContour(T2DPoint{-300, -200}, T2DPoint{length - 300, 200});
    p->SetName(name);
    p->SetArtPos("");
    p->SetMaterialName(material);
    p->Build();
  };
  loose("Полка 0", 601, "ЛДСП 16");
  loose("Полка 1", 602, "ЛДСП 16");
  loose("Полка 2", 500, "ЛДСП 16");
  loose("Полка 2", 500, "ЛДСП 16");
  loose("Полка 2", 500, "МДФ 16");
  Panel();
  Panel(); // one position: merged as before
  // Seven panels become five objects. The two equal 500 mm shelves give 2 * 3 = 6, the one of МДФ
  // stays apart with 3, and the two panels sharing position 4 merge into 6.
  EXPECT_EQ(test::PyXml(Export(), "for o in root.findall('Изделие/СписокЭлементов/Объект'):\n"
                                  "  print(o.findtext('Наименование'), o.findtext('Количество'))"),
            "Полка 0 3\nПолка 1 3\nПолка 2 6\nПолка 2 3\nПолка 6\n");
  // The estimate is asked once per object written, and once for the model.
  EXPECT_EQ(Calls.OperOnly, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(PartnerExport, KindsOfObjectsAndTheTree) {
  auto block = TFurnBlock::Create(&ds);
  EXPECT_EQ(TPSExporter::ObjectTypeName(block.get()), "Блок");
  // The type name depends on an object's state as well as its class: a datum mode turns the same
  // block into composite hardware.
  block->SetDatumMode(fdmFace);
  EXPECT_EQ(TPSExporter::ObjectTypeName(block.get()), "Составная фурнитура");
  auto kit = TAsmKit::Create(&ds);
  EXPECT_EQ(TPSExporter::ObjectTypeName(kit.get()), "Комплект сборок");
  auto assembly = TFurnAsm::Create(&ds);
  EXPECT_EQ(TPSExporter::ObjectTypeName(assembly.get()), "Сборка");
  auto screw = TFastener::Create(&ds);
  EXPECT_EQ(TPSExporter::ObjectTypeName(screw.get()), "Фурнитура");
  // A fastener counts as composite once its parameters hold an Elements node with an entry;
  // without one it is plain hardware.
  TXBSNode* elements = screw->GetParams()->NodeNew("Elements");
  elements->NodeNew("Elem")->SetAsString("Винт\rV-1");
  EXPECT_EQ(TPSExporter::ObjectTypeName(screw.get()), "Составная фурнитура");
  EXPECT_EQ(TPSExporter::ObjectTypeName(ds.Model()), "Модель");
  auto sphere = TSphere3D::Create(&ds);
  EXPECT_EQ(TPSExporter::ObjectTypeName(sphere.get()), "Сфера");
  // The article is the product itself and has no type name, so the answer is an empty string.
  EXPECT_EQ(TPSExporter::ObjectTypeName(Article.get()), "");

  // In the tree: a layer, a block with a datum mode, a plain block, and a
  // kit of hardware lying in the model.
  TLayer3D::CreateOwned(ds.Model())->SetName("Слой 1");
  TFurnBlock* hardware = TFurnBlock::CreateOwned(ds.Model());
  hardware->SetDatumMode(fdmFace);
  TFurnBlock::CreateOwned(ds.Model())->SetName("Блок 1");
  TFastener* set = TFastener::CreateOwned(ds.Model());
  set->SetName("Набор\rN-1");
  TXBSNode* parts = set->GetParams()->NodeNew("Elements");
  parts->NodeNew("Elem")->SetAsString("Винт\rV-1");
  const std::string tree = Tree(Export(), "Изделие/СписокЭлементов");
  EXPECT_NE(tree.find("Слой\n Наименование=Слой 1\n ТипОбъекта=Слой\n"), std::string::npos) << tree;
  // The tag and the type are chosen separately: a block with a datum mode is written under the tag
  // for an assembly while its type says composite hardware. It was given no name, so that element
  // is empty.
  EXPECT_NE(tree.find("Сборка\n Наименование\n ТипОбъекта=Составная фурнитура\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Блок\n Наименование=Блок 1\n ТипОбъекта=Блок\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Сборка\n Наименование=Набор\n"), std::string::npos) << tree;
}

TEST_F(PartnerExport, TheEstimatesFiguresAndItsFailures) {
  Panel();
  Panel(); // equal: one object of twice the count
  // The first text answers the panel's request and the empty one the model's. Two equal panels
  // lead to a single request.
  Calls.Texts = {u"<PSDataExchange><Opers><a><Наименование>Раскрой</Наименование><Количество>1.23456</Количество></a>"
                 u"</Opers><Materials><m><Наименование>Кромка</Наименование></m></Materials></PSDataExchange>",
                 u""};
  const std::string file = Export();
  const std::string tree = Tree(file, "Изделие/СписокЭлементов/Объект");
  // Two panels times the order count of 3 make 6, and the position "4" is padded to three digits.
  EXPECT_NE(tree.find("\nКоличество=6\nПозиция=004\n"), std::string::npos) << tree;
  const std::string list = Tree(file, "Изделие/СписокЭлементов");
  // The inner search finds the first object and the outer one starts just behind it, so finding
  // nothing proves there is no second object.
  EXPECT_EQ(list.find("\nОбъект\n", list.find("\nОбъект\n") + 1), std::string::npos) << list;
  // The amount passes through the three-decimal rounding: 1.23456 becomes 1.235.
  EXPECT_NE(tree.find("СписокОпераций\n СдельнаяОперация\n  Наименование=Раскрой\n  Код\n  Количество=1.235\n"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("СопутствующиеМатериалы\n СопутствующийМатериал\n  ID=0\n  Наименование=Кромка\n"),
            std::string::npos)
      << tree;
  EXPECT_EQ(Calls.FreeCalls, 1);

  // Malformed text for the second object: the error reaches the caller,
  // the earlier file stays and the data is freed once.
  const std::string before = test::ReadText(file);
  // The panel gets an empty answer and the model the broken one, so the run fails after part of
  // the work is done.
  Calls.Texts = {u"", u"<PSDataExchange><Opers>"};
  Calls.FreeCalls = 0;
  EXPECT_THROW(Export(), EXmlError);
  EXPECT_EQ(test::ReadText(file), before);
  EXPECT_EQ(Calls.FreeCalls, 1);

  // Without the estimate library: its error, no file, nothing freed.
  fs::remove(file);
  Calls.FreeCalls = 0;
  // The starter throws, so no estimate comes into being and there is no data to free. TearDown
  // puts the original starter back.
  SetPSEstimateStarter([]() -> std::unique_ptr<IPSEstimate> {
    throw ELibraryError(TranslateFmt("Библиотека %s не найдена", {std::string("libEstimate.so")}));
  });
  try {
    Export();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    // The whole text is compared, so the library's message must reach the caller with nothing
    // added around it.
    EXPECT_EQ(std::string(e.what()), "Библиотека libEstimate.so не найдена");
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Calls.FreeCalls, 0);
}

} // namespace
} // namespace orv
