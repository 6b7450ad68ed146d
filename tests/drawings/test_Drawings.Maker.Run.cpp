// The drawing run of the maker on a small model: a recording drawing kind
// for panels, scripted run windows, a host recording its calls, messages
// answered by a presenter.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "SheetTestSupport.h"
#include "base/LibManager.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "doc2d/SheetWindows.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/UndoRedo3D.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class THostCalls : public test::THost {
public:
  void DrawingRunStarted() override { Run.push_back("30"); }
  void DrawingRunEnding() override { Run.push_back("31"); }
  void DrawingRunEnded() override { Run.push_back("32"); }
  void OpenFile(const std::string& fileName, bool addToRecent) override {
    Run.push_back("16 " + fs::path(fileName).filename().string() + (addToRecent ? " true" : " false"));
  }
  std::unique_ptr<IChildEnumerator> ChildWindows() override {
    struct TEnum : IChildEnumerator {
      std::vector<TCustomChild*> List;
      size_t At = 0;
      bool MoveNext() override { return ++At <= List.size(); }
      TCustomChild* Current() const override { return List[At - 1]; }
    };
    auto e = std::make_unique<TEnum>();
    e->List = Children;
    return e;
  }
  std::vector<std::string> Run;
};

class TRunWindows : public IDrawingMakerWindows {
public:
  bool PanelsCompare(THoleDrilling&, TModel3D*, TUndo3D*) override {
    Calls.push_back("compare");
    return CompareOk;
  }
  // The drawing-creation dialog, as its runner.
  bool DrawingsDialog(IDrawingsMainMaker& maker) {
    Calls.push_back("dialog");
    if (OnDialog) OnDialog(maker);
    return DialogOk;
  }
  bool ReplaceWindows(TReplaceWindowsData& data) override {
    Calls.push_back("replace");
    Replace.clear();
    for (const auto& obj : *data.DrawingObjects) {
      if (const auto it = Choose.find(obj->OriginalObj()->Name()); it != Choose.end()) obj->SetReplaceType(it->second);
      Replace.push_back(obj->OriginalObj()->Name() + (obj->ReplaceType() == rwtLeave ? " leave" : " replace"));
    }
    AssemblyExist = data.AssemblyExist;
    return ReplaceOk;
  }
  std::vector<std::string> Replace;
  // The user's choice of a replace type by name.
  std::map<std::string, TDrawingObjReplaceType> Choose;
  bool AssemblyExist = false, ReplaceOk = true;
  bool LibraryFileDialog(std::string& fileName) override {
    Calls.push_back("library " + fileName);
    if (LibraryFile.empty()) return false;
    fileName = LibraryFile;
    return true;
  }
  void ShowProgress(const std::string& caption) override { Calls.push_back("progress " + caption); }
  bool Progress(const std::string& text, double) override {
    if (text.rfind("Создано", 0) == 0) ++Made;
    return CancelAfter > 0 && Made >= CancelAfter;
  }
  void FreeProgress() override { Calls.push_back("free progress"); }
  void EnableMainForm(bool enable) override { Calls.push_back(enable ? "enable" : "disable"); }
  void ShowModelWindow(TCustomChild3D*) override { Calls.push_back("show"); }

  std::vector<std::string> Calls;
  bool CompareOk = true, DialogOk = true;
  std::function<void(IDrawingsMainMaker&)> OnDialog;
  std::string LibraryFile;
  int32_t CancelAfter = 0;
  int32_t Made = 0;
};

// Messages: the texts kept, every question answered by the next answer
// (else "Нет").
struct TMessages : TDialogPresenter {
  std::vector<int32_t> Answers;
  std::vector<std::string> Texts;
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Texts.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = Answers.empty() ? mrNo : Answers.front();
    if (!Answers.empty()) Answers.erase(Answers.begin());
    radio = 0, checked = false;
    return S_OK;
  }
};

// A part drawing that records what it drew; a line of the panel's width.
struct TRecordingKind {
  std::vector<std::string> Drawn;
  bool NotFit = false;
  std::string Raise; // the name of the part whose drawing raises
};
TRecordingKind* Kind = nullptr;

class TRecordingDrawing : public TCustomDrawing {
public:
  using TCustomDrawing::TCustomDrawing;
  void MakeDrawing() override {
    const std::string name = FDrawingObj->OriginalObj()->Name();
    if (Kind->Raise == name) throw Exception("drawing failed");
    Kind->Drawn.push_back(name);
    SetDrawingsNotFitInShtamp(Kind->NotFit);
  }
};

class MakerRun : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    SetMainFormIntf(&Host);
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
    ShtampParams().ShtampType = shtNone;
    Okn->Activate();
    // The run saves the drawing settings: into a settings folder of the
    // test's own.
    fs::create_directories(Dir + "Settings");
    TOvFolders::SetProgramFolder(Dir);
    FParams = std::make_unique<TOvParams>("", false);
    FOldParams = SetOvParams(FParams.get());
    ASSERT_EQ(OvParams()->Paths().DocSet(), Dir + "Settings/");
    OvParams()->Paths().TXT.SetPath(Dir + "spec/");
    Art = TFurnArticle::Create(&ds);
    Art->SetName("Комод");
    Kind = &Recorded;
    RegisterDrawingClass(&TFurnPanel::ClassInfo,
                         [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });
    FOldWindows = SetDrawingMakerWindows(&Windows);
    FOldRunner = SetDrawingsMainRunner([this](IDrawingsMainMaker& m) { return Windows.DrawingsDialog(m); });
    FOldPresenter = TDialogs::SetPresenter(&Messages);
    Set().Specif().FileFormats = {};
  }
  void TearDown() override {
    TDialogs::SetPresenter(FOldPresenter);
    SetDrawingsMainRunner(FOldRunner);
    SetDrawingMakerWindows(FOldWindows);
    UnregisterDrawingClass(&TFurnPanel::ClassInfo);
    Kind = nullptr;
    FreeDrawingMaker();
    // The windows a run closed are gone already.
    for (test::TTestSheet* w : Made)
      if (std::find(Host.Children.begin(), Host.Children.end(), w) != Host.Children.end()) w->Free();
    if (Window) Window->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    SetOvParams(FOldParams);
    FParams.reset();
    TShtampTest::TearDown();
  }
  static TCreateDrawingsParamsSet& Set() { return *DrawingsParams()->ActiveSet(); }
  TFurnPanel* Panel(const std::string& pos, const std::string& name, double width) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(width, 450);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
    return p;
  }
  // "Бок" twice at "1", "Крышка" at "2".
  void Model() {
    Panel("1", "Бок", 720);
    Panel("1", "Бок", 720);
    Panel("2", "Крышка", 800);
  }
  TDrawingMaker& Maker() {
    TDrawingMaker* m = DrawingMaker();
    m->SetModel(ds.Model());
    m->SetArticle(Art.get());
    return *m;
  }
  std::vector<std::string> WindowCaptions() const {
    std::vector<std::string> out;
    for (test::TTestSheet* w : Made)
      out.push_back(w->Caption());
    return out;
  }
  // Every working copy dropped: each drawing object draws its model object.
  bool NoWorkingCopy() {
    for (const auto& obj : DrawingMaker()->DrawingObjects())
      if (obj->Obj() != obj->OriginalObj()) return false;
    return true;
  }

  THostCalls Host;
  std::vector<test::TTestSheet*> Made;
  TDesigner3D ds;
  std::unique_ptr<TFurnArticle> Art;
  TCustomChild3D* Window = nullptr;
  TRecordingKind Recorded;
  TRunWindows Windows;
  TMessages Messages;

private:
  TSheetWindowMaker FOldMaker;
  IDrawingMakerWindows* FOldWindows = nullptr;
  TDrawingsMainRunner FOldRunner;
  IDialogPresenter* FOldPresenter = nullptr;
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOldParams = nullptr;
};

TEST_F(MakerRun, DrawingKindsByClass) {
  TSphere3D* sphere = TSphere3D::CreateOwned(ds.Model());
  TSolidBody* plain = TSolidBody::CreateOwned(ds.Model());
  EXPECT_TRUE(TDrawingMaker::GetDrawingObjClass(sphere));
  TFurnPanel* panel = Panel("1", "Бок", 100);
  EXPECT_TRUE(TDrawingMaker::GetDrawingObjClass(panel));
  // Without the recording kind, the panel drawing of the library.
  UnregisterDrawingClass(&TFurnPanel::ClassInfo);
  const TDrawingFactory own = TDrawingMaker::GetDrawingObjClass(panel);
  ASSERT_TRUE(own);
  TDrawingObj obj(panel);
  EXPECT_NE(dynamic_cast<TDrawingPanel*>(own(&obj).get()), nullptr);
  RegisterDrawingClass(&TFurnPanel::ClassInfo,
                       [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });
  EXPECT_FALSE(TDrawingMaker::GetDrawingObjClass(plain));
  EXPECT_FALSE(TDrawingMaker::GetDrawingObjClass(nullptr));
}

TEST_F(MakerRun, RunIntoWindows) {
  Model();
  TSolidBody::CreateOwned(ds.Model())->SetMaterialName("ЛДСП 16");
  Set().Specif().FileFormats = {ffLDW};
  Maker().MakeDrawings();
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок", "Крышка"}));
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_EQ(Windows.Calls, (std::vector<std::string>{"compare", "dialog", "disable", "enable"}));
  const std::vector<std::string> captions = WindowCaptions();
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Комод.000_Спецификации"), captions.end());
  EXPECT_TRUE(Messages.Texts.empty());
  EXPECT_TRUE(NoWorkingCopy());
  EXPECT_EQ(Set().Specif().FileFormats, TSpecifFileFormats({ffLDW}));
}

TEST_F(MakerRun, EarlyEndsMakeNothing) {
  Model();
  for (const int32_t step : {0, 1}) {
    SCOPED_TRACE(step);
    Windows.Calls.clear();
    Windows.CompareOk = step != 0;
    Windows.DialogOk = step != 1;
    Maker().MakeDrawings();
    EXPECT_TRUE(Recorded.Drawn.empty());
    EXPECT_TRUE(Host.Run.empty());
    EXPECT_EQ(std::count(Windows.Calls.begin(), Windows.Calls.end(), "disable"), 0);
  }
}

TEST_F(MakerRun, DrawingsThatDoNotFitAreListedOnceAfterTheRun) {
  Model();
  Recorded.NotFit = true;
  TDrawingMaker& maker = Maker();
  maker.MakeDrawings();
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Messages.Texts[0],
            "Некоторые чертежи не вписываются в рамку:\n\rКомод.001 (Бок)\r\nКомод.002 (Крышка)\r\n\r"
            "Попробуйте изменить параметры размеров");
  // The message comes after the host was told the run ended.
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  // The next run of the same maker starts with the list empty.
  Recorded.NotFit = false;
  Recorded.Drawn.clear();
  maker.MakeDrawings();
  EXPECT_EQ(Messages.Texts.size(), 1u);
  EXPECT_TRUE(maker.DrawingsNotFitInShtamp().empty());
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок", "Крышка"}));
}

TEST_F(MakerRun, AFailingDrawingClosesEveryStage) {
  Model();
  Recorded.Raise = "Крышка";
  Set().Specif().FileFormats = {ffLDW};
  Set().Specif().ModelBlocksValue = true;
  Set().Specif().FileFormats.Include(ffGOST);
  EXPECT_THROW(Maker().MakeDrawings(), Exception);
  EXPECT_TRUE(NoWorkingCopy());
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_NE(std::find(Windows.Calls.begin(), Windows.Calls.end(), "enable"), Windows.Calls.end());
  // The formats as they were before the block specifications.
  EXPECT_EQ(Set().Specif().FileFormats, TSpecifFileFormats({ffLDW, ffGOST}));
}

// Into a new library: the progress window freed, the library neither saved
// nor handed to the host.
TEST_F(MakerRun, AFailingDrawingLeavesTheNewLibraryUnsaved) {
  Model();
  Recorded.Raise = "Крышка";
  Set().SaveToLibrary = true;
  Windows.LibraryFile = Dir + "Комод.bln";
  EXPECT_THROW(Maker().MakeDrawings(), Exception);
  EXPECT_NE(std::find(Windows.Calls.begin(), Windows.Calls.end(), "free progress"), Windows.Calls.end());
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_TRUE(NoWorkingCopy());
  EXPECT_FALSE(fs::exists(Dir + "Комод.bln") && GetLibManager().OpenLibrary(Dir + "Комод.bln", true) &&
               GetLibManager().OpenLibrary(Dir + "Комод.bln", true)->FileExists("Комод\\Комод.001 (Бок).ldw"));
}

TEST_F(MakerRun, HiddenObjectsAreAskedAbout) {
  Model();
  TModelLimits::CreateOwned(ds.Model())->SetVisible(false);
  Maker().MakeDrawings();
  EXPECT_TRUE(Messages.Texts.empty()); // the limits alone are not asked about
  ds.Model()->Objects(2)->SetVisible(false);
  Maker().MakeDrawings();
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Messages.Texts[0], "В модели есть скрытые элементы, делать на них чертежи и спецификации?");
  EXPECT_FALSE(Set().AddHiddenObjects);
}

TEST_F(MakerRun, RunIntoALibrary) {
  Model();
  Set().SaveToLibrary = true;
  Set().Specif().FileFormats = {ffLDW};
  const std::string file = Dir + "Комод.bln";
  Windows.LibraryFile = file;
  Maker().MakeDrawings();
  EXPECT_TRUE(Made.empty()) << testing::PrintToString(WindowCaptions());
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32", "16 Комод.bln true"}));
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  ASSERT_TRUE(lib);
  for (const char* entry :
       {"Комод\\Комод.000_Спецификации.ldw", "Комод\\Комод.001 (Бок).ldw", "Комод\\Комод.002 (Крышка).ldw"})
    EXPECT_TRUE(lib->FileExists(entry)) << entry;
  lib.reset();
  // A cancelled save dialog: the drawings go to windows.
  Windows.LibraryFile.clear();
  Host.Run.clear();
  Maker().MakeDrawings();
  EXPECT_FALSE(Set().SaveToLibrary);
  EXPECT_FALSE(Made.empty());
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
}

TEST_F(MakerRun, CancelStopsThePartDrawingsAfterTheOneInHand) {
  Model();
  Set().SaveToLibrary = true;
  Set().Specif().FileFormats = {ffLDW};
  Windows.LibraryFile = Dir + "Комод.bln";
  Windows.CancelAfter = 1;
  Maker().MakeDrawings();
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок"}));
  ILibraryPtr lib = GetLibManager().OpenLibrary(Dir + "Комод.bln", true);
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.001 (Бок).ldw"));
  EXPECT_FALSE(lib->FileExists("Комод\\Комод.002 (Крышка).ldw"));
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.000_Спецификации.ldw"));
  lib.reset();
  // The next run starts without the cancel.
  Windows.CancelAfter = 0;
  Recorded.Drawn.clear();
  Maker().MakeDrawings();
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок", "Крышка"}));
}

TEST_F(MakerRun, EqualNamesGetANumber) {
  // A name template of the product alone.
  Set().Drawing().FormatNameDrawing = "%I";
  Panel("1", "Бок", 720);
  Panel("2", "Крышка", 700);
  Set().SaveToLibrary = true;
  Windows.LibraryFile = Dir + "Комод.bln";
  Maker().MakeDrawings();
  ILibraryPtr lib = GetLibManager().OpenLibrary(Dir + "Комод.bln", true);
  std::vector<std::string> entries;
  lib->GetFiles("Комод\\", entries);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Комод (2).ldw", "Комод.000_СБ.ldw", "Комод.ldw"}));
}

// Earlier drawings of a model window: unchanged ones are left, a changed
// one and the assembly are made again, the others' windows closed.
TEST_F(MakerRun, EarlierDrawingsStillRightAreKept) {
  // The window takes the materials module of the test program's folder.
  TOvFolders::SetProgramFolder("");
  Window = TCustomChild::Create<TCustomChild3D>(&Host);
  TOvFolders::SetProgramFolder(Dir);
  Window->Article()->SetName("Комод");
  TModel3D* model = Window->DS()->Model();
  auto panel = [&](const std::string& pos, const std::string& name, double width) {
    TFurnPanel* p = TFurnPanel::CreateOwned(model);
    p->MakeRectangleContour(width, 450);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
    return p;
  };
  panel("1", "Бок", 720);
  TFurnPanel* top = panel("2", "Крышка", 800);
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  maker.MakeDrawings();
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Бок", "Крышка"}));
  EXPECT_EQ(WindowCaptions(), (std::vector<std::string>{"Комод.000_СБ", "Комод.001 (Бок)", "Комод.002 (Крышка)"}));
  EXPECT_EQ(Windows.Calls.back(), "show");

  // "Крышка" grew by 20 mm.
  top->MakeRectangleContour(820, 450);
  top->Build();
  Recorded.Drawn.clear();
  maker.MakeDrawings();
  EXPECT_EQ(Windows.Replace, (std::vector<std::string>{"Бок leave", "Крышка replace"}));
  EXPECT_TRUE(Windows.AssemblyExist);
  EXPECT_EQ(Recorded.Drawn, (std::vector<std::string>{"Крышка"}));
  std::vector<std::string> open;
  for (TCustomChild* w : Host.Children)
    if (w != Window) open.push_back(w->Caption());
  std::sort(open.begin(), open.end());
  EXPECT_EQ(open, (std::vector<std::string>{"Комод.000_СБ", "Комод.001 (Бок)", "Комод.002 (Крышка)"}));

  // Cancelled: nothing closed, nothing drawn.
  Windows.ReplaceOk = false;
  Recorded.Drawn.clear();
  const size_t before = Host.Children.size();
  maker.MakeDrawings();
  EXPECT_TRUE(Recorded.Drawn.empty());
  EXPECT_EQ(Host.Children.size(), before);
}

// The model goes into the library beside its drawings, its selection kept.
TEST_F(MakerRun, TheModelIntoTheLibrary) {
  TOvFolders::SetProgramFolder("");
  Window = TCustomChild::Create<TCustomChild3D>(&Host);
  TOvFolders::SetProgramFolder(Dir);
  Window->Article()->SetName("Комод");
  TFurnPanel* p = TFurnPanel::CreateOwned(Window->DS()->Model());
  p->MakeRectangleContour(720, 450);
  p->SetThickness(16);
  p->SetMaterialName("ЛДСП 16");
  p->SetArtPos("1");
  p->SetName("Бок");
  p->Build();
  p->SetSelected(true);
  Set().SaveToLibrary = true;
  Windows.LibraryFile = Dir + "Комод.bln";
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  maker.MakeDrawings();
  EXPECT_TRUE(p->Selected());
  ILibraryPtr lib = GetLibManager().OpenLibrary(Dir + "Комод.bln", true);
  std::vector<std::string> entries;
  lib->GetFiles("Комод\\", entries);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Комод.000_СБ.ldw", "Комод.001 (Бок).ldw", "Комод.b3d"}));
}

// A CSG body left as it is is not drawn again.
TEST_F(MakerRun, ACsgBodyLeftIsNotDrawnAgain) {
  TOvFolders::SetProgramFolder("");
  Window = TCustomChild::Create<TCustomChild3D>(&Host);
  TOvFolders::SetProgramFolder(Dir);
  Window->Article()->SetName("Комод");
  TCSGOperation* csg = TCSGOperation::CreateOwned(Window->DS()->Model());
  csg->SetName("Вырез");
  csg->SetArtPos("5");
  RegisterDrawingClass(&TCSGOperation::ClassInfo,
                       [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });
  Set().Assembly().AssemblyCreate = false;
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  maker.MakeDrawings();
  const std::vector<std::string> first = Recorded.Drawn;
  Recorded.Drawn.clear();
  // The user leaves it.
  Windows.Choose["Вырез"] = rwtLeave;
  maker.MakeDrawings();
  UnregisterDrawingClass(&TCSGOperation::ClassInfo);
  ASSERT_EQ(first, (std::vector<std::string>{"Вырез"}));
  EXPECT_EQ(Windows.Replace, (std::vector<std::string>{"Вырез leave"}));
  EXPECT_TRUE(Recorded.Drawn.empty());
}

// The specification of the model alone: no dialog and no drawing, the
// host told, the panels out of the band list afterwards.
TEST_F(MakerRun, ProjectSpecification) {
  Model();
  Set().Specif().FileFormats = {ffLDW};
  TDrawingMaker& maker = Maker();
  TSpecificSheet* sheet = maker.MakeSpecificsForProject();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Windows.Calls, (std::vector<std::string>{"compare", "disable", "enable"}));
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_TRUE(Recorded.Drawn.empty());
  ASSERT_GE(sheet->CountTables(), 1);
  const TSpecificTable& parts = *sheet->Table(0);
  EXPECT_EQ(parts.Caption().front(), "Спецификация на ЛДСП 16");
  std::vector<std::string> rows;
  for (int32_t r = 0; r < parts.RowCount(); ++r)
    rows.push_back(parts.Cells(0, r) + " " + parts.Cells(1, r));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "1 Бок"), rows.end()) << testing::PrintToString(rows);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "2 Крышка"), rows.end()) << testing::PrintToString(rows);
  EXPECT_TRUE(NoWorkingCopy());

  // A cancelled panels comparison ends it before the host is told.
  Windows.CompareOk = false;
  Host.Run.clear();
  EXPECT_EQ(maker.MakeSpecificsForProject(), nullptr);
  EXPECT_TRUE(Host.Run.empty());
}

// The material flags stay with the model: one undo step, read back by a
// fresh maker, and undone with the step.
TEST_F(MakerRun, StoredMaterialFlags) {
  TOvFolders::SetProgramFolder("");
  Window = TCustomChild::Create<TCustomChild3D>(&Host);
  TOvFolders::SetProgramFolder(Dir);
  TFurnPanel* p = TFurnPanel::CreateOwned(Window->DS()->Model());
  p->MakeRectangleContour(720, 450);
  p->SetMaterialName("ЛДСП 16");
  p->Build();
  auto flag = [&](TDrawingMaker& maker) {
    maker.Materials().Clear();
    maker.Materials().AddMaterials(Window->DS()->Model());
    maker.LoadParams();
    const TDrawingMaterial* m = maker.Materials().MaterialList().FindMat("ЛДСП 16");
    return m && m->Drawing;
  };
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  EXPECT_TRUE(flag(maker));
  maker.Materials().MaterialList().FindMat("ЛДСП 16")->Drawing = false;
  const int32_t steps = Window->Undo()->UCount();
  maker.SaveParams();
  ASSERT_EQ(Window->Undo()->UCount(), steps + 1);
  EXPECT_EQ(Window->Undo()->GetUndoOp(Window->Undo()->UCount() - 1)->Name(), "Редактирование параметров");
  FreeDrawingMaker();
  TDrawingMaker& fresh = *DrawingMaker();
  fresh.SetChild3D(Window);
  EXPECT_FALSE(flag(fresh));
  Window->Undo()->UndoStep();
  EXPECT_TRUE(flag(fresh));
}

// The panel drawing of the library on a run into a library.
TEST_F(MakerRun, PanelDrawingsOfTheLibrary) {
  UnregisterDrawingClass(&TFurnPanel::ClassInfo);
  Model();
  Set().SaveToLibrary = true;
  Set().Specif().FileFormats = {ffLDW, ffDBF};
  DrawingsParams()->CountInZakaz = 2;
  Windows.LibraryFile = Dir + "Комод.bln";
  Maker().MakeDrawings();
  RegisterDrawingClass(&TFurnPanel::ClassInfo,
                       [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });
  EXPECT_TRUE(Made.empty());
  ILibraryPtr lib = GetLibManager().OpenLibrary(Dir + "Комод.bln", true);
  std::vector<std::string> entries;
  lib->GetFiles("Комод\\", entries);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Комод.000_СБ.ldw", "Комод.000_Спецификации.ldw", "Комод.001 (Бок).ldw",
                                               "Комод.002 (Крышка).ldw"}));
  const std::string dbf = Dir + "spec/Комод.000_Спецификации.dbf";
  ASSERT_TRUE(fs::exists(dbf));
  FILE* p = popen(("/usr/bin/python3 -c \"import dbfread,sys\nfor r in dbfread.DBF(sys.argv[1],encoding='cp866'): "
                   "print(r['POZ'], r['NAME'], r['COUNT'])\" '" +
                   dbf + "'")
                      .c_str(),
                  "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  pclose(p);
  EXPECT_EQ(out, "1 Бок 4\n2 Крышка 2\n");
}

} // namespace
} // namespace orv
