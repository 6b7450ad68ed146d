// The operations tables of a drawing run: an estimate library double
// reached through the library resolver, a host that may offer the estimate
// its service, the model information stream read back, and the project
// specification run beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "SheetTestSupport.h"
#include "base/DrawingSpecif.h"
#include "base/LibManager.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "doc2d/SheetWindows.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/DynamicLibrary.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/FileFormatX3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// What the estimate double was asked, in order, with the windows' and the
// host's calls in the same log.
struct TEstimateScript {
  std::vector<std::string> Log;
  // A copy of the bytes, so that a test can parse them after the run is over.
  std::vector<uint8_t> Stream;
  // Held without a reference and used to compare addresses.
  IOrvUnknown* Maker = nullptr;
  bool ShowTableOper = true;
  std::map<std::string, TIntf<ISpecificSheet>> Sheets; // by article position
  // Doubles constructed less doubles destroyed. Zero after a run shows that the last reference was
  // given back.
  int32_t Alive = 0;
};
// The doubles reach the script through this global because RunEstimateDouble is a plain function
// found by name, with no way to receive the fixture. SetUp points it at the fixture's script and
// TearDown clears it once nothing can use it.
TEstimateScript* Script = nullptr;

// An estimate that logs the calls the tests look at and answers from the script. Its constructor
// and destructor keep Script->Alive, so Script must be set for as long as an instance exists.
class TEstimateDouble : public TRefCountedImpl<IEstimate> {
public:
  TEstimateDouble() { ++Script->Alive; }
  ~TEstimateDouble() override { --Script->Alive; }
  void SetModelStream(TStream* stream) override {
    Script->Log.push_back("SetModelStream");
    // The stream may arrive positioned at its end after writing, so it is rewound before the whole
    // of it is copied.
    stream->SetPosition(0);
    Script->Stream.resize(size_t(stream->Size()));
    stream->ReadBuffer(Script->Stream.data(), int64_t(Script->Stream.size()));
  }
  void LoadFileProject(const char*) override { Script->Log.push_back("LoadFileProject"); }
  bool ShowForm() override { return false; }
  void FreeData() override { Script->Log.push_back("FreeData"); }
  bool ShowTableOper() override {
    Script->Log.push_back("ShowTableOper");
    return Script->ShowTableOper;
  }
  // Hands out the sheet scripted for the position, with a reference added for the caller to
  // release. A position without one, such as "2", gets null, and the question is logged in both
  // cases.
  void GetOperationTable(const char* article, IOrvQueryable** sheet) override {
    Script->Log.push_back(std::string("GetOperationTable ") + article);
    *sheet = nullptr;
    const auto it = Script->Sheets.find(article);
    if (it == Script->Sheets.end()) return;
    it->second->AddRef();
    *sheet = it->second.Get();
  }
  double GetPriceModel3D(TStream*) override { return 0; }
  bool ShowFormOpenBase(std::string&) override { return false; }
  void GetDBNameForConnect(std::string&) override {}
  void GetPathToBase(std::string&) override {}
  void GetEstimateData(std::string&) override {}
  void SetOrvelMaker(IOrvUnknown* maker) override {
    Script->Log.push_back("SetOrvelMaker");
    Script->Maker = maker;
  }
  void GetPartnerSoftData(TStream*, std::string&) override {}
  void GetPartnerSoftDataOper(TStream*, std::string&) override {}
};

// Its address travels as a void*, so nothing checks the parameter list at compile time; it must
// match the type the caller casts back to. The new object is returned with one reference that
// belongs to the caller.
void RunEstimateDouble(IEstimate** intf, const char*, const char*, const char*, void*) {
  *intf = new TEstimateDouble;
  (*intf)->AddRef();
}

// A host that logs the notifications of a run under the texts "30", "31" and "32", counts the
// requests for its windows, and offers one service object or nothing, depending on Offer.
class THostOffering : public test::THost {
public:
  void DrawingRunStarted() override { Run.push_back("30"); }
  void DrawingRunEnding() override { Run.push_back("31"); }
  void DrawingRunEnded() override { Run.push_back("32"); }
  std::unique_ptr<IChildEnumerator> ChildWindows() override {
    ++WindowListings;
    return nullptr;
  }
  // Gives the same service whatever is asked for, and logs the id, so that a test can check that
  // just the estimate interface was requested.
  TIntf<IOrvUnknown> QueryHostInterface(const std::string& iid) override {
    Asked.push_back(iid);
    return Offer ? Service : TIntf<IOrvUnknown>();
  }
  bool Offer = true;
  TIntf<IOrvUnknown> Service = MakeIntf<TRefCountedImpl<IOrvUnknown>, IOrvUnknown>();
  std::vector<std::string> Run, Asked;
  int32_t WindowListings = 0;
};

// Answers the maker's window requests without showing anything. It writes to the same log as the
// estimate double, which is what allows the order of calls between the two to be compared.
class TLoggingWindows : public IDrawingMakerWindows {
public:
  bool PanelsCompare(THoleDrilling&, TModel3D*, TUndo3D*) override {
    Script->Log.push_back("compare");
    return CompareOk;
  }
  // The creation dialog, through the dialog's runner.
  bool DrawingsDialog(IDrawingsMainMaker& maker) {
    Script->Log.push_back("dialog");
    if (OnDialog) OnDialog(maker);
    return true;
  }
  bool ReplaceWindows(TReplaceWindowsData&) override {
    Script->Log.push_back("replace");
    return true;
  }
  // An empty LibraryFile stands for a cancelled dialog, as the result is then false.
  bool LibraryFileDialog(std::string& fileName) override {
    fileName = LibraryFile;
    return !fileName.empty();
  }
  void ShowProgress(const std::string&) override { Script->Log.push_back("progress"); }
  bool Progress(const std::string&, double) override { return false; }
  void FreeProgress() override { Script->Log.push_back("free progress"); }
  void EnableMainForm(bool enable) override { Script->Log.push_back(enable ? "enable" : "disable"); }
  void ShowModelWindow(TCustomChild3D*) override {}

  bool CompareOk = true;
  std::function<void(IDrawingsMainMaker&)> OnDialog;
  std::string LibraryFile;
};

struct TErrors : TDialogPresenter {
  std::vector<std::string> Texts;
  // Answers OK at once and keeps the text, falling back to the main instruction when the content
  // is empty. An empty Texts therefore means that no message was raised.
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Texts.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = mrOk, radio = 0, checked = false;
    return S_OK;
  }
};

// A part drawing that records the name of its part and whether it got an
// operations sheet; one part may raise.
struct TRecordingKind {
  std::vector<std::string> Drawn;
  std::string Raise;
};
// Global for the same reason as Script: the drawings are made by a registered factory that is
// given just the drawing object.
TRecordingKind* Kind = nullptr;

class TRecordingDrawing : public TCustomDrawing {
public:
  using TCustomDrawing::TCustomDrawing;
  void MakeDrawing() override {
    // The name is that of the original object. The exception comes before the entry is made, so
    // Drawn lists the drawings that did not fail, with " +table" on those that had an operations
    // sheet.
    const std::string name = FDrawingObj->OriginalObj()->Name();
    if (Kind->Raise == name) throw Exception("drawing failed");
    Kind->Drawn.push_back(name + (TableOperSheetInterface() ? " +table" : ""));
  }
};

// Fixture for whole drawing runs with the surroundings replaced: host, windows, dialogs, library
// resolver, program settings and the drawing class of panels. Each replaced hook is saved in SetUp
// and put back in TearDown. By default a run asks for operations tables and for no specification
// output, and "Бок" alone has a table.
class MakerOperations : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    // The globals come first, as the doubles installed below dereference them.
    Script = &Estimate;
    Kind = &Recorded;
    SetMainFormIntf(&Host);
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    ShtampParams().ShtampType = shtNone;
    Okn->Activate();
    fs::create_directories(Dir + "Settings");
    TOvFolders::SetProgramFolder(Dir);
    // The test has settings of its own, made after the program folder is set. They must be
    // installed before the next use of OvParams(), so that the path is changed in them and not in
    // the replaced settings.
    FParams = std::make_unique<TOvParams>("", false);
    FOldParams = SetOvParams(FParams.get());
    OvParams()->Paths().TXT.SetPath(Dir + "spec/");
    Art = TFurnArticle::Create(&ds);
    Art->SetName("Комод");
    Art->SetCode("К-3");
    // Panels get the recording drawing, which makes runs quick to check. TearDown removes the
    // registration, so a test that takes it out has to put it back.
    RegisterDrawingClass(&TFurnPanel::ClassInfo,
                         [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });
    FOldWindows = SetDrawingMakerWindows(&Windows);
    FOldRunner = SetDrawingsMainRunner([this](IDrawingsMainMaker& m) { return Windows.DrawingsDialog(m); });
    FOldPresenter = TDialogs::SetPresenter(&Errors);
    // Knows one function of one library; other requests get null, as if the library were not
    // there.
    FOldResolver = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
      if (lib == "Estimate" && proc == "RunEstimate") return reinterpret_cast<void*>(&RunEstimateDouble);
      return nullptr;
    });
    Set().Specif().FileFormats = {};
    Set().Drawing().AdvParams().TableOperCreate = true;
    // The counts handed to the estimate are multiplied by this: two "Бок" become 4 and one
    // "Крышка" becomes 2.
    DrawingsParams()->CountInZakaz = 2;
    // The operations of "Бок": one row.
    TSpecificSheet* sheet = SheetMaker->AddSheet("Комод.001 (Бок)_Таблица операций");
    TSpecificTable* table = sheet->AddTable();
    table->SetColCount(7);
    table->SetRowCount(1);
    table->SetCells(1, 0, "Кромкооблицовка");
    sheet->AddRef();
    // The key is the article position, the text with which GetOperationTable is called. Nothing is
    // stored for "2", so "Крышка" is the part without a table.
    Estimate.Sheets["1"] = TIntf<ISpecificSheet>(sheet);
  }
  void TearDown() override {
    // The hooks go back before the objects behind them are touched. The maker is freed while the
    // model, article and settings it uses exist, and the scripted sheets are dropped before the
    // list that made them. The old settings are installed before the test's own are deleted, so
    // the global does not point at freed memory. Script is cleared late because a released
    // estimate still counts itself down through it.
    SetLibraryResolver(FOldResolver);
    TDialogs::SetPresenter(FOldPresenter);
    SetDrawingsMainRunner(FOldRunner);
    SetDrawingMakerWindows(FOldWindows);
    UnregisterDrawingClass(&TFurnPanel::ClassInfo);
    FreeDrawingMaker();
    Estimate.Sheets.clear();
    SheetMaker.Reset();
    for (test::TTestSheet* w : Made)
      w->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    SetOvParams(FOldParams);
    FParams.reset();
    Kind = nullptr;
    Script = nullptr;
    TShtampTest::TearDown();
  }
  static TCreateDrawingsParamsSet& Set() { return *DrawingsParams()->ActiveSet(); }
  TFurnPanel* Panel(T3DObjectList* owner, const std::string& pos, const std::string& name, double width,
                    const std::string& material = "ЛДСП 16") {
    TFurnPanel* p = TFurnPanel::CreateOwned(owner);
    p->MakeRectangleContour(width, 450);
    p->SetThickness(16);
    p->SetMaterialName(material);
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
    return p;
  }
  // "Бок" twice at "1" (the second 1000 mm aside), "Крышка" at "2" in a
  // block raised by 700 mm.
  void Model() {
    Side = Panel(ds.Model(), "1", "Бок", 720);
    Panel(ds.Model(), "1", "Бок", 720)->Translate(1000, 0, 0);
    TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
    block->SetName("Верх");
    block->Translate(0, 0, 700);
    Top = Panel(block, "2", "Крышка", 800);
    Top->Translate(30, 0, 0);
  }
  TDrawingMaker& Maker() {
    TDrawingMaker* m = DrawingMaker();
    m->SetModel(ds.Model());
    m->SetArticle(Art.get());
    return *m;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (test::TTestSheet* w : Made)
      out.push_back(w->Caption());
    return out;
  }
  // Picks the estimate's calls out of the shared log, dropping entries of the windows such as
  // "compare" or "progress". GetOperationTable is matched by its beginning, as the position
  // follows it in the entry.
  std::vector<std::string> EstimateCalls() const {
    static const std::set<std::string> own = {"SetOrvelMaker", "SetModelStream", "ShowTableOper", "FreeData",
                                              "LoadFileProject"};
    std::vector<std::string> out;
    for (const std::string& s : Estimate.Log)
      if (own.count(s) || s.rfind("GetOperationTable", 0) == 0) out.push_back(s);
    return out;
  }

  // The script and the recordings live in the fixture, so each test starts with empty ones.
  TEstimateScript Estimate;
  TRecordingKind Recorded;
  THostOffering Host;
  TLoggingWindows Windows;
  TErrors Errors;
  std::vector<test::TTestSheet*> Made;
  TDesigner3D ds;
  std::unique_ptr<TFurnArticle> Art;
  TIntf<TSheetList> SheetMaker = MakeIntf<TSheetList>();
  TFurnPanel* Side = nullptr;
  TFurnPanel* Top = nullptr;

private:
  TSheetWindowMaker FOldMaker;
  IDrawingMakerWindows* FOldWindows = nullptr;
  TDrawingsMainRunner FOldRunner;
  IDialogPresenter* FOldPresenter = nullptr;
  TLibraryResolver FOldResolver;
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOldParams = nullptr;
};

// The estimate is asked in its order, and the panel drawing of "Бок" puts
// its table on a second sheet.
TEST_F(MakerOperations, TheTableOfAPartGoesOntoItsDrawing) {
  UnregisterDrawingClass(&TFurnPanel::ClassInfo); // the panel drawing of the library
  Model();
  // Without the assembly drawing the captions below are those of the parts alone.
  Set().Assembly().AssemblyCreate = false;
  ASSERT_TRUE(Set().Drawing().AdvParams().TableOperNextList);
  TDrawingMaker& maker = Maker();
  maker.MakeDrawings();
  // Registered again at once, so that TearDown finds the registration it removes.
  RegisterDrawingClass(&TFurnPanel::ClassInfo,
                       [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });
  // "Бок" is in the model twice but is asked for once, since the question goes by position.
  // FreeData comes after the last table was fetched.
  EXPECT_EQ(EstimateCalls(), (std::vector<std::string>{"SetOrvelMaker", "SetModelStream", "ShowTableOper",
                                                       "GetOperationTable 1", "GetOperationTable 2", "FreeData"}));
  EXPECT_EQ(Estimate.Maker, Host.Service.Get());
  EXPECT_EQ(Host.Asked, (std::vector<std::string>{IID_IOrvelEstimateInterface}));
  // "Бок" has a table and gets a second sheet, so its captions are numbered. "Крышка" has none and
  // keeps one sheet without a number.
  EXPECT_EQ(Captions(), (std::vector<std::string>{DrawingFileName("Комод.001 (Бок) Лист1"),
                                                  DrawingFileName("Комод.001 (Бок) Лист2"),
                                                  DrawingFileName("Комод.002 (Крышка)")}));
  EXPECT_EQ(Estimate.Alive, 0);
  EXPECT_FALSE(maker.EstimateHeld());
  EXPECT_TRUE(Errors.Texts.empty());
}

// The stream the estimate got, read back.
TEST_F(MakerOperations, TheModelInformationStream) {
  Model();
  // A fastener drilling the first "Бок", and a part of a material that gets
  // no drawings.
  TFastener* f = TFastener::CreateOwned(ds.Model());
  // The hole starts at z = 16, the thickness of the panel, and points down with depth 10, so it
  // ends at z = 6 inside the material. At x = 50 it meets the first "Бок"; the second one stands
  // 1000 aside.
  f->Translate(50, 40, 16);
  THole* hole = f->AddHole();
  hole->SetDirection({0, 0, -1});
  hole->SetRadius(4);
  hole->SetDepth(10);
  hole->SetDrillMode(hdmAutomatic);
  f->ReCalcGabarits();
  f->SizeChanged();
  Panel(ds.Model(), "3", "Фасад", 700, "МДФ");
  // Drawing is switched off in the dialog, in both the full and the selected list. A list without
  // "МДФ" returns null and is passed over. The "Фасад" at position 3 must then be absent from the
  // stream.
  Windows.OnDialog = [](IDrawingsMainMaker& maker) {
    for (TMaterials* list : {&maker.Materials().AllMaterialList(), &maker.Materials().SelectedMaterialList()})
      if (TDrawingMaterial* m = list->FindMat("МДФ")) m->Drawing = false;
  };
  Maker().MakeDrawings();
  ASSERT_FALSE(Estimate.Stream.empty());

  TDesigner3D other;
  TXBS3DFile doc(&other);
  // The UIDs are compared with those of the model below, so the reader has to keep the stored
  // ones.
  doc.SetRestoreID(true);
  TMemoryStream stream;
  stream.WriteBuffer(Estimate.Stream.data(), int64_t(Estimate.Stream.size()));
  // Writing leaves the position at the end, so the stream is rewound before it is loaded.
  stream.SetPosition(0);
  doc.LoadFromStream(stream);
  EXPECT_EQ(doc.Name(), "ObjectList");
  TXBSNode* info = doc.FindNode("ModelInfo");
  ASSERT_NE(info, nullptr);
  // The article's name and code are joined by a carriage return.
  EXPECT_EQ(info->ReadString("FurnInfoName"), "Комод\rК-3");
  struct TInfo {
    std::string Name;
    int32_t Uid, Count, Holes;
    bool operator==(const TInfo&) const = default;
  };
  std::vector<TInfo> objects;
  for (int32_t i = 0; i < info->Count(); ++i) {
    TXBSNode* o = info->Nodes(i);
    // Other kinds of nodes may stand beside the objects and are skipped, so the number of entries
    // compared below is that of the parts.
    if (o->Name() != "ObjectInfo") continue;
    TDrillHoleList holes;
    const TXBSNode* list = o->FindNode("DrilledHoleList");
    ASSERT_NE(list, nullptr);
    holes.LoadFromXBS(list);
    objects.push_back(
        {o->ReadString("ObjectFullName"), o->ReadInteger("ObjectUID"), o->ReadInteger("PositionCount"), holes.Count()});
  }
  // The count is pieces in the model times the order count: 2 x 2 = 4 and 1 x 2 = 2. The UID of a
  // repeated part is that of its first panel. The hole belongs to that panel, hence 1 and 0.
  EXPECT_EQ(objects,
            (std::vector<TInfo>{{"Комод.001 (Бок)", Side->UID(), 4, 1}, {"Комод.002 (Крышка)", Top->UID(), 2, 0}}));

  // The two bodies at their global places.
  TList3D bodies;
  doc.LoadListGCS(doc.ModelNode(), bodies);
  ASSERT_EQ(bodies.Count(), 2);
  const TFurnPanel* originals[] = {Side, Top};
  for (int32_t i = 0; i < 2; ++i) {
    TObject3D* body = bodies[i];
    EXPECT_EQ(body->UID(), originals[i]->UID());
    // The origin alone would show a wrong shift but not a wrong turn, so a second point away from
    // it is compared too.
    for (const TVector3d& p : {TVector3d{0, 0, 0}, TVector3d{100, 200, 16}}) {
      const TVector3d got = body->ToGlobal(p), want = originals[i]->ToGlobal(p);
      EXPECT_NEAR(got.x, want.x, 1e-6);
      EXPECT_NEAR(got.y, want.y, 1e-6);
      EXPECT_NEAR(got.z, want.z, 1e-6);
    }
  }
  // The body is read back outside the block, so the 700 of the block must have gone into its own
  // placement.
  EXPECT_NEAR(bodies[1]->ToGlobal({0, 0, 0}).z, 700, 1e-6);
  // The list hands over plain objects, which the test deletes itself.
  for (TObject3D* body : bodies)
    delete body;
}

// Every way the tables are not wanted: no sheet reaches a drawing, and the
// estimate (when started) is freed once and released.
TEST_F(MakerOperations, NoTablesWhenRefusedOrUnavailable) {
  // The whole message is compared, including the path in the program folder, which SetUp set to
  // Dir.
  const std::string library = "Библиотека " + Dir + LibraryFileName("Estimate") + " не найдена";
  struct TCase {
    const char* Name;
    bool Answer, Offer, Library, Wanted;
    std::vector<std::string> Calls;
    std::vector<std::string> Errors;
  } cases[] = {
      {"refused", false, true, true, true, {"SetOrvelMaker", "SetModelStream", "ShowTableOper", "FreeData"}, {}},
      {"no host service", true, false, true, true, {"FreeData"}, {}},
      {"no library", true, true, false, true, {}, {library}},
      {"not wanted", true, true, true, false, {}, {}},
  };
  Model();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Estimate.Log.clear();
    Estimate.ShowTableOper = c.Answer;
    Host.Offer = c.Offer;
    Errors.Texts.clear();
    Recorded.Drawn.clear();
    Set().Drawing().AdvParams().TableOperCreate = c.Wanted;
    TLibraryResolver kept;
    // The resolver is replaced for this case alone and put back straight after the run, before the
    // checks, so the next case finds the double again.
    if (!c.Library) kept = SetLibraryResolver([](const std::string&, const std::string&) -> void* { return nullptr; });
    Maker().MakeDrawings();
    if (!c.Library) SetLibraryResolver(kept);
    EXPECT_EQ(EstimateCalls(), c.Calls);
    EXPECT_EQ(Errors.Texts, c.Errors);
    // Both parts are drawn in each case, and the missing " +table" shows that no sheet reached
    // them. "Бок" appears once for its two panels.
    EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок", "Крышка"}));
    EXPECT_EQ(Estimate.Alive, 0);
    EXPECT_FALSE(DrawingMaker()->EstimateHeld());
  }
}

// A part drawing that raises: the estimate is freed once, after the
// progress window and before the main form comes back.
TEST_F(MakerOperations, AFailingDrawingFreesTheEstimateOnce) {
  Model();
  // "Крышка" is drawn second, so "Бок" is already finished, with its table, when the exception
  // comes. The exception must also reach the caller, after the cleanup.
  Recorded.Raise = "Крышка";
  Set().SaveToLibrary = true;
  Windows.LibraryFile = Dir + "Комод.bln";
  EXPECT_THROW(Maker().MakeDrawings(), Exception);
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок +table"}));
  EXPECT_EQ(std::count(Estimate.Log.begin(), Estimate.Log.end(), "FreeData"), 1);
  // Finds the first entry of a text in the shared log. As the windows and the estimate write to
  // one vector, comparing the iterators compares the moments of the calls.
  const auto at = [&](const std::string& s) { return std::find(Estimate.Log.begin(), Estimate.Log.end(), s); };
  EXPECT_LT(at("free progress"), at("FreeData"));
  EXPECT_LT(at("FreeData"), at("enable"));
  EXPECT_EQ(Estimate.Alive, 0);
}

// The specification of the model alone: no dialog, no earlier windows
// looked for, no drawing, no estimate (the operations tables are on).
TEST_F(MakerOperations, ProjectSpecificationMakesOnlyTheSheet) {
  Model();
  // An order count of 1 leaves the plain number of pieces in the table.
  DrawingsParams()->CountInZakaz = 1;
  Set().Specif().FileFormats = {ffLDW};
  Set().Drawing().AdvParams().TableOperCreate = true;
  TDrawingMaker& maker = Maker();
  TSpecificSheet* sheet = maker.MakeSpecificsForProject();
  ASSERT_NE(sheet, nullptr);
  // The full log is compared, not the filtered one, so a dialog, a progress window or an estimate
  // call would each show up as an extra entry.
  EXPECT_EQ(Estimate.Log, (std::vector<std::string>{"compare", "disable", "enable"}));
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_EQ(Host.WindowListings, 0);
  EXPECT_TRUE(Recorded.Drawn.empty());
  // The sheet alone, as the specification settings ask (ffLDW).
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Комод.000_Спецификации"}));
  EXPECT_TRUE(Errors.Texts.empty());
  ASSERT_GE(sheet->CountTables(), 1);
  const TSpecificTable& parts = *sheet->Table(0);
  EXPECT_EQ(parts.Caption().front(), "Спецификация на ЛДСП 16");
  std::vector<std::vector<std::string>> rows;
  for (int32_t r = 0; r < parts.RowCount(); ++r) {
    rows.emplace_back();
    for (int32_t c = 0; c < parts.ColCount(); ++c)
      rows.back().push_back(parts.Cells(c, r));
  }
  // Position: "Кол-во".
  ASSERT_GE(rows.size(), 1u);
  ASSERT_GE(rows[0].size(), 3u);
  // Row 0 holds the headings. The check fixes that column 2 is the count before the values are
  // taken from it.
  ASSERT_EQ(rows[0][2], "Кол-во");
  std::map<std::string, std::string> counts;
  for (const auto& row : rows)
    if (row[0] == "1" || row[0] == "2") counts[row[0]] = row[2];
  EXPECT_EQ(counts, (std::map<std::string, std::string>{{"1", "2"}, {"2", "1"}})) << testing::PrintToString(rows);
  for (const auto& obj : maker.DrawingObjects())
    EXPECT_EQ(obj->Obj(), obj->OriginalObj());

  // A cancelled panels comparison ends it before the host is told.
  Windows.CompareOk = false;
  Host.Run.clear();
  Estimate.Log.clear();
  // A refused comparison gives null. The log then holds "compare" alone: the main form was not
  // disabled, so there is no "enable" either.
  EXPECT_EQ(maker.MakeSpecificsForProject(), nullptr);
  EXPECT_TRUE(Host.Run.empty());
  EXPECT_EQ(Estimate.Log, (std::vector<std::string>{"compare"}));
  // The one window is that of the first run; the cancelled one added none.
  EXPECT_EQ(Made.size(), 1u);
}

} // namespace
} // namespace orv
