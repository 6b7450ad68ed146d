// The drawing run of the maker on a small model: a recording drawing kind
// for panels, scripted run windows, a host recording its calls, messages
// answered by a presenter.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "../support/FileTestSupport.h"
#include "SheetTestSupport.h"
#include "base/LibManager.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "doc2d/SheetWindows.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.CustomDrawing.h"
#include "drawings/Drawings.MainDialog.Frames.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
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
  std::string Raise;            // the name of the part whose drawing raises
  std::function<void()> OnDraw; // called as each part is drawn
};
TRecordingKind* Kind = nullptr;

class TRecordingDrawing : public TCustomDrawing {
public:
  using TCustomDrawing::TCustomDrawing;
  void MakeDrawing() override {
    const std::string name = FDrawingObj->OriginalObj()->Name();
    if (Kind->Raise == name) throw Exception("drawing failed");
    if (Kind->OnDraw) Kind->OnDraw();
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
    return Panel(ds.Model(), pos, name, width);
  }
  static TFurnPanel* Panel(TModel3D* model, const std::string& pos, const std::string& name, double width) {
    TFurnPanel* p = TFurnPanel::CreateOwned(model);
    p->MakeRectangleContour(width, 450);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
    return p;
  }
  // "Бок" twice at "1", "Крышка" at "2".
  // A model window of the host of its own, for the article.
  void OpenModelWindow(const std::string& article) {
    TOvFolders::SetProgramFolder("");
    Window = TCustomChild::Create<TCustomChild3D>(&Host);
    TOvFolders::SetProgramFolder(Dir);
    Window->Article()->SetName(article);
  }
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

// A run stopped by a failing drawing, into a new library and into one saved
// before: the progress window freed, the library not handed to the host,
// and the drawing made before the failure (with the model) kept on disk.
TEST_F(MakerRun, AFailingDrawingKeepsTheDrawingsMadeBeforeIt) {
  OpenModelWindow("Комод");
  Panel(Window->DS()->Model(), "1", "Бок", 720);
  Panel(Window->DS()->Model(), "2", "Крышка", 800);
  Recorded.Raise = "Крышка";
  Set().SaveToLibrary = true;
  Set().Assembly().AssemblyCreate = false;
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "a saved library" : "a new library");
    const std::string file = Dir + (existing ? "Старая.bln" : "Комод.bln");
    if (existing) GetLibManager().CreateLibrary(file)->Save();
    Windows.LibraryFile = file;
    Windows.Calls.clear();
    Host.Run.clear();
    TDrawingMaker& maker = *DrawingMaker();
    maker.SetChild3D(Window);
    EXPECT_THROW(maker.MakeDrawings(), Exception);
    EXPECT_NE(std::find(Windows.Calls.begin(), Windows.Calls.end(), "free progress"), Windows.Calls.end());
    EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
    EXPECT_TRUE(NoWorkingCopy());
    ASSERT_EQ(GetLibManager().FindOpenLib(file), nullptr);
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->FileExists("Комод\\Комод.001 (Бок).ldw"));
    EXPECT_TRUE(lib->FileExists("Комод\\Комод.b3d"));
    EXPECT_FALSE(lib->FileExists("Комод\\Комод.002 (Крышка).ldw"));
  }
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
  // "Нет": the hidden panel gets no drawing; "Да": it does.
  for (const int32_t answer : {mrNo, mrYes}) {
    Recorded.Drawn.clear();
    Messages.Answers = {answer};
    Maker().MakeDrawings();
    const std::vector<std::string> drawn =
        answer == mrNo ? std::vector<std::string>{"Бок"} : std::vector<std::string>{"Бок", "Крышка"};
    EXPECT_EQ(Recorded.Drawn, drawn);
  }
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
  OpenModelWindow("Комод");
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

// The specification window of a run belongs to its model window, so the
// next run of that window closes it and makes it again.
TEST_F(MakerRun, ASecondRunReplacesTheSpecificationWindow) {
  OpenModelWindow("Шкаф");
  Panel(Window->DS()->Model(), "1", "Бок", 720);
  Panel(Window->DS()->Model(), "2", "Крышка", 800);
  Set().Specif().FileFormats = {ffLDW};
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  auto specifications = [&] {
    std::vector<TCustomChild*> out;
    for (TCustomChild* w : Host.Children)
      if (w->Caption() == "Шкаф.000_Спецификации") out.push_back(w);
    return out;
  };
  maker.MakeDrawings();
  const std::vector<TCustomChild*> first = specifications();
  ASSERT_EQ(first.size(), 1u);
  auto* sheet = dynamic_cast<test::TTestSheet*>(first[0]);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->DrawingInfo().ReadInteger("ChildUID", -1), Window->UID());
  EXPECT_EQ(sheet->DrawingInfo().ReadInteger("DrawingObjType", -1), int32_t(dotSpecific));

  Windows.Replace.clear();
  maker.MakeDrawings();
  const std::vector<TCustomChild*> second = specifications();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0], first[0]);
  EXPECT_EQ(std::find(Host.Children.begin(), Host.Children.end(), first[0]), Host.Children.end());
}

// The model goes into the library beside its drawings, its selection kept.
TEST_F(MakerRun, TheModelIntoTheLibrary) {
  OpenModelWindow("Комод");
  TFurnPanel* p = Panel(Window->DS()->Model(), "1", "Бок", 720);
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
  OpenModelWindow("Комод");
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

// A whole run into a new library with the panel drawings of the library:
// the dialog sets two products; the sheets, the model and the files of
// the specification.
TEST_F(MakerRun, AWholeRunIntoALibrary) {
  UnregisterDrawingClass(&TFurnPanel::ClassInfo);
  ShtampParams().ShtampType = shtMebShtamp;
  WriteMebTemplate();
  OpenModelWindow("Комод");
  auto panel = [&](const std::string& pos, const std::string& name, double width) {
    TFurnPanel* p = TFurnPanel::CreateOwned(Window->DS()->Model());
    p->MakeRectangleContour(width, 450);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->SetArtPos(pos);
    p->SetName(name);
    p->Build();
  };
  panel("1", "Бок", 720);
  panel("1", "Бок", 720);
  panel("2", "Крышка", 800);
  Set().SaveToLibrary = true;
  Set().Specif().FileFormats = {ffLDW, ffDBF, ffXLS};
  Windows.OnDialog = [](IDrawingsMainMaker&) { DrawingsParams()->CountInZakaz = 2; };
  const std::string file = Dir + "Комод.bln";
  Windows.LibraryFile = file;
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  maker.MakeDrawings();
  RegisterDrawingClass(&TFurnPanel::ClassInfo,
                       [](TDrawingObj* obj) { return std::make_unique<TRecordingDrawing>(obj); });

  EXPECT_TRUE(Made.empty()) << testing::PrintToString(WindowCaptions());
  EXPECT_NE(std::find(Windows.Calls.begin(), Windows.Calls.end(), "library Комод"), Windows.Calls.end())
      << testing::PrintToString(Windows.Calls);
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32", "16 Комод.bln true"}));
  // The container holds the model and four sheets; the library names them.
  const std::string listed = test::RunCommand("gsf list '" + file + "'");
  auto members = [&](const std::string& ext) {
    int32_t n = 0;
    for (size_t at = listed.find(ext); at != std::string::npos; at = listed.find(ext, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(members(".b3d\n"), 1) << listed;
  EXPECT_EQ(members(".ldw\n"), 4) << listed;
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  ASSERT_TRUE(lib);
  std::vector<std::string> entries;
  lib->GetFiles("Комод\\", entries);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Комод.000_СБ.ldw", "Комод.000_Спецификации.ldw", "Комод.001 (Бок).ldw",
                                               "Комод.002 (Крышка).ldw", "Комод.b3d"}));

  // Every sheet reads back; the part's title block holds its count and the
  // count of the order.
  for (const char* entry :
       {"Комод.000_СБ.ldw", "Комод.000_Спецификации.ldw", "Комод.001 (Бок).ldw", "Комод.002 (Крышка).ldw"}) {
    SCOPED_TRACE(entry);
    std::unique_ptr<TLibStream> stream = lib->GetFileStream(std::string("Комод\\") + entry, fmOpenRead);
    ASSERT_TRUE(stream);
    std::unique_ptr<TOblOkn> sheet = NewOknObl();
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(*stream, sheet.get()));
    bool found = false;
    Pnt lo, hi;
    sheet->Gabarit(found, lo, hi);
    EXPECT_TRUE(found);
    if (std::string(entry) != "Комод.001 (Бок).ldw") continue;
    std::vector<std::string> cells;
    for (int32_t v = 0; v < sheet->Count(); ++v)
      for (int32_t l = 0; l < sheet->Items(v)->Count(); ++l) {
        TOblBufer* layer = sheet->Items(v)->Items(l);
        for (int32_t i = 0; i < layer->Count(); ++i)
          if (layer->Items(i)->nom == KindBlock && AnsiLowerCase(layer->Items(i)->BlockHeading()) == "mebstamp")
            for (TText* t : Texts(*layer->Items(i)->InnerLayer()))
              cells.push_back(t->Tte.txt);
      }
    ASSERT_GE(cells.size(), 6u) << testing::PrintToString(cells);
    EXPECT_EQ(cells[4], "2");
    EXPECT_EQ(cells[5], "4");
  }
  lib.reset();

  const std::string dbf = Dir + "spec/Комод.000_Спецификации.dbf";
  ASSERT_TRUE(fs::exists(dbf));
  EXPECT_EQ(test::RunCommand("/usr/bin/python3 -c \"import dbfread,sys\nfor r in dbfread.DBF(sys.argv[1],"
                             "encoding='cp866'): print(r['POZ'], r['NAME'], r['COUNT'])\" '" +
                             dbf + "'"),
            "1 Бок 4\n2 Крышка 2\n");
  const std::string xls = Dir + "spec/Комод.000_Спецификации.xls";
  ASSERT_TRUE(fs::exists(xls));
  // The numbers under "Кол-во" of the material's worksheet.
  EXPECT_EQ(test::RunCommand("/usr/bin/python3 -c \"import xlrd,sys\ns=xlrd.open_workbook(sys.argv[1])."
                             "sheet_by_name('КомодЛДСП 16')\nfor r in range(s.nrows):\n for c in range(s.ncols):\n"
                             "  if s.cell_value(r,c)=='Кол-во':\n   print([int(s.cell_value(k,c)) for k in "
                             "range(r+1,s.nrows) if isinstance(s.cell_value(k,c),float)])\" '" +
                             xls + "' 2>&1"),
            "[4, 2]\n");
}

// A library open with unsaved changes gets the drawings, stays unsaved and
// is not handed to the host.
TEST_F(MakerRun, ALibraryWithUnsavedChangesIsNotSaved) {
  Model();
  const std::string file = Dir + "Комод.bln";
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  ASSERT_TRUE(lib);
  lib->Save();
  TMemoryStream note;
  note.Write("x", 1);
  note.SetPosition(0);
  lib->AddFromStream("Заметка.txt", note);
  ASSERT_TRUE(lib->GetIsChanged());
  Set().SaveToLibrary = true;
  Windows.LibraryFile = file;
  Maker().MakeDrawings();
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_TRUE(lib->GetIsChanged());
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.001 (Бок).ldw"));
  // On disk the library is as it was saved: no sheet.
  EXPECT_EQ(test::RunCommand("gsf list '" + file + "'").find(".ldw"), std::string::npos);
}

// A library saved before, without the article's folder: the run makes the
// folder and saves the library with its drawings, as it does a new one.
TEST_F(MakerRun, ASavedLibraryIsSavedWithTheRunsDrawings) {
  Model();
  Set().SaveToLibrary = true;
  const std::string file = Dir + "Старая.bln";
  GetLibManager().CreateLibrary(file)->Save();
  Windows.LibraryFile = file;
  Maker().MakeDrawings();
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32", "16 Старая.bln true"}));
  ASSERT_EQ(GetLibManager().FindOpenLib(file), nullptr);
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.001 (Бок).ldw"));
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.002 (Крышка).ldw"));
}

// With the model window the model goes into the library first: a library
// with unsaved changes of the user's is not saved by that either, and a new
// library is written once, at the end of the run.
TEST_F(MakerRun, TheModelWaitsForTheSaveAtTheEndOfTheRun) {
  OpenModelWindow("Комод");
  Panel(Window->DS()->Model(), "1", "Бок", 720);
  Set().SaveToLibrary = true;
  const std::string file = Dir + "Комод.bln";
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  lib->Save();
  const std::vector<uint8_t> saved = ReadFileBytes(file);
  TMemoryStream note;
  note.Write("x", 1);
  lib->AddFromStream("Заметка.txt", note);
  Windows.LibraryFile = file;
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  maker.MakeDrawings();
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32"}));
  EXPECT_TRUE(lib->GetIsChanged());
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.b3d"));
  EXPECT_TRUE(lib->FileExists("Комод\\Комод.001 (Бок).ldw"));
  EXPECT_EQ(ReadFileBytes(file), saved);
  lib.reset();

  // Into a new library: while the part is drawn the file is not written
  // yet; after the run it holds the model and the sheets.
  const std::string fresh = Dir + "Новая.bln";
  Windows.LibraryFile = fresh;
  Host.Run.clear();
  bool writtenWhileDrawing = true;
  Recorded.OnDraw = [&] {
    writtenWhileDrawing = test::RunCommand("gsf list '" + fresh + "' 2>&1").find(".b3d") != std::string::npos;
  };
  maker.MakeDrawings();
  EXPECT_FALSE(writtenWhileDrawing);
  EXPECT_EQ(Host.Run, (std::vector<std::string>{"30", "31", "32", "16 Новая.bln true"}));
  ILibraryPtr made = GetLibManager().OpenLibrary(fresh, true);
  EXPECT_TRUE(made->FileExists("Комод\\Комод.b3d"));
  EXPECT_TRUE(made->FileExists("Комод\\Комод.001 (Бок).ldw"));
}

// Windows of earlier runs without a part drawn before and without the
// assembly: no question; the specification and the drawing of a part that
// is gone close, the assembly and another model's drawing stay (and with a
// selection the part's drawing too).
TEST_F(MakerRun, EarlierWindowsWithoutQuestion) {
  OpenModelWindow("Комод");
  TFurnPanel* p = Panel(Window->DS()->Model(), "1", "Бок", 720);
  Set().Assembly().AssemblyCreate = false;
  Set().Specif().FileFormats = {ffTXT};
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    p->SetSelected(selected);
    auto sheet = [&](int32_t model, TDrawingObjType type, int32_t obj) {
      test::TTestSheet* w = TCustomChild::Create<test::TTestSheet>(&Host);
      Made.push_back(w);
      w->DrawingInfo().WriteInteger("ChildUID", model);
      w->DrawingInfo().WriteInteger("DrawingObjType", type);
      if (obj) w->DrawingInfo().WriteInteger("ObjUID", obj);
      return w;
    };
    test::TTestSheet* assembly = sheet(Window->UID(), dotAssembly, 0);
    test::TTestSheet* specif = sheet(Window->UID(), dotSpecific, 0);
    test::TTestSheet* gone = sheet(Window->UID(), dotDrawing, 987654);
    test::TTestSheet* other = sheet(Window->UID() + 1000, dotDrawing, p->UID());
    Windows.Calls.clear();
    maker.MakeDrawings();
    EXPECT_EQ(std::count(Windows.Calls.begin(), Windows.Calls.end(), "replace"), 0);
    auto open = [&](TCustomChild* w) {
      return std::find(Host.Children.begin(), Host.Children.end(), w) != Host.Children.end();
    };
    EXPECT_TRUE(open(assembly));
    EXPECT_TRUE(open(other));
    EXPECT_FALSE(open(specif));
    EXPECT_EQ(open(gone), selected);
    // The next round starts without windows (this run drew "Бок").
    for (test::TTestSheet* w : Made)
      if (open(w)) w->Free();
    Made.clear();
  }
}

// An old specification window with changes is closed as the user closes
// it: asked first, and kept when the user cancels.
TEST_F(MakerRun, AChangedWindowIsClosedOnlyWithTheUsersConsent) {
  struct TChangedSheet : test::TTestSheet {
    using TTestSheet::TTestSheet;
    bool GetContentChanged() const override { return true; }
  };
  OpenModelWindow("Комод");
  TFurnPanel* p = TFurnPanel::CreateOwned(Window->DS()->Model());
  p->MakeRectangleContour(720, 450);
  p->SetMaterialName("ЛДСП 16");
  p->SetArtPos("1");
  p->SetName("Бок");
  p->Build();
  Set().Assembly().AssemblyCreate = false;
  Set().Specif().FileFormats = {ffTXT};
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  for (const int32_t answer : {mrCancel, mrNo}) {
    SCOPED_TRACE(answer);
    TChangedSheet* old = TCustomChild::Create<TChangedSheet>(&Host);
    Made.push_back(old);
    old->SetCaption("Комод.000_Спецификации");
    old->DrawingInfo().WriteInteger("ChildUID", Window->UID());
    old->DrawingInfo().WriteInteger("DrawingObjType", dotSpecific);
    Messages.Texts.clear();
    Messages.Answers = {answer};
    maker.MakeDrawings();
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0], "Сохранить изменения в файле \"Комод.000_Спецификации\"?");
    const bool open = std::find(Host.Children.begin(), Host.Children.end(), old) != Host.Children.end();
    EXPECT_EQ(open, answer == mrCancel);
    for (test::TTestSheet* w : Made)
      if (std::find(Host.Children.begin(), Host.Children.end(), w) != Host.Children.end()) w->Free();
    Made.clear();
  }
}

// The lists of a run: the active set's filters, the holes the fastener
// filter leaves out unmarked, the model's grooves and fasteners in the
// symbol lists.
TEST_F(MakerRun, TheRunsListsFollowTheActiveSet) {
  TFurnPanel* p = Panel("1", "Бок", 720);
  TFurnCut* groove = p->Cuts()->Add();
  groove->SetName("Паз под ДВП");
  groove->Contour()->AddRectangle(-4, 12, 4, 16);
  groove->Trajectory()->AddLine(0, 200, 720, 200);
  p->Build();
  auto fastener = [&](const std::string& name, double diameter) {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->SetName(name);
    THole* h = f->AddHole();
    h->SetDiameter(diameter);
    h->SetDepth(16);
    h->SetDrillMode(hdmBlind);
    return h;
  };
  THole* dowel = fastener("Шкант 8x30", 8);
  THole* nail = fastener("Гвоздь 1.6x25", 2);
  TDrawingMaker& maker = Maker();
  bool seen = false;
  Windows.OnDialog = [&](IDrawingsMainMaker& m) {
    seen = true;
    EXPECT_EQ(m.Fasteners(), &maker.Fasteners());
    EXPECT_EQ(m.Fasteners()->FastFilter(), &Set().Drawing().AdvParams().FastFilter);
    EXPECT_EQ(m.ButtsDrawing()->ButtFilter(), &Set().Drawing().AdvParams().ButtFilter);
    EXPECT_EQ(m.ButtsSpecif()->ButtFilter(), &Set().Specif().ButtFilter);
    EXPECT_EQ(m.Fasteners()->FastNames(), (std::vector<std::string>{"Гвоздь 1.6x25", "Шкант 8x30"}));
    // Before the run the holes are all marked.
    EXPECT_EQ(nail->Tag(), 0);
  };
  maker.MakeDrawings();
  EXPECT_TRUE(seen);
  EXPECT_EQ(nail->Tag(), -1);
  EXPECT_EQ(dowel->Tag(), 0);
  EXPECT_NE(DrawingsParams()->CutSymbols().FindSymbol("Паз под ДВП"), nullptr);
  EXPECT_NE(DrawingsParams()->FastSymbols().FindFast("Шкант 8x30"), nullptr);
}

// The GOST dialog the window side registered is the one of the run's
// specification step.
TEST_F(MakerRun, TheRegisteredGostDialogMakesTheSheets) {
  struct TGost : IGostSpecifDialog {
    std::vector<std::string> Files;
    std::vector<std::shared_ptr<IGostSheetWindow>> Run(const std::string& spcFile) override {
      Files.push_back(fs::path(spcFile).filename().string());
      return {};
    }
  } gost;
  Model();
  Set().Specif().FileFormats = {ffGOST};
  IGostSpecifDialog* old = SetGostSpecifDialog(&gost);
  Maker().MakeDrawings();
  SetGostSpecifDialog(old);
  EXPECT_EQ(gost.Files, (std::vector<std::string>{"Комод.000_Спецификации.spc"}));
}

// The dialog's own logic on the maker, confirmed with two products and
// another product name: the run counts and names with them, and the
// document keeps the order.
TEST_F(MakerRun, TheDialogsLogicOnTheMaker) {
  OpenModelWindow("Комод");
  Window->Article()->SetOrderName("Заказ 5");
  TFurnPanel* p = TFurnPanel::CreateOwned(Window->DS()->Model());
  p->MakeRectangleContour(720, 450);
  p->SetMaterialName("ЛДСП 16");
  p->SetArtPos("1");
  p->SetName("Бок");
  p->Build();
  Set().Assembly().AssemblyCreate = false;
  SetDrawingsMainRunner([](IDrawingsMainMaker& m) {
    TDrawingsMainPagesStandIn pages;
    TDrawingsSmallDialogsStandIn dialogs;
    TDrawingsMain dialog(m, pages, dialogs);
    EXPECT_EQ(dialog.Izdelie, "Комод");
    EXPECT_EQ(dialog.Zakaz, "Заказ 5");
    dialog.Izdelie = "Тумба";
    dialog.CopyCount = 2;
    dialog.PressOk();
    return dialog.CloseQuery(true);
  });
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  maker.MakeDrawings();
  EXPECT_EQ(DrawingsParams()->CountInZakaz, 2);
  EXPECT_EQ(Window->Article()->Name(), "Тумба");
  EXPECT_EQ(TEstimateOrder::ReadOrderCount(Window->EstimateData()), 2);
  EXPECT_EQ(WindowCaptions(), (std::vector<std::string>{"Тумба.001 (Бок)"}));
}

// What the creation dialog changes reaches the run: the article's texts,
// the order data of the document and the blocks of the model.
TEST_F(MakerRun, TheDialogSideOfTheMaker) {
  OpenModelWindow("Комод");
  TFurnPanel* p = Panel(Window->DS()->Model(), "1", "Бок", 720);
  Set().Assembly().AssemblyCreate = false;
  TDrawingMaker& maker = *DrawingMaker();
  maker.SetChild3D(Window);
  Windows.OnDialog = [&](IDrawingsMainMaker& m) {
    EXPECT_EQ(m.FurnInfo().Name, "Комод");
    EXPECT_EQ(m.Model(), Window->DS()->Model());
    m.FurnInfo().Name = "Тумба";
    m.FurnInfo().OrderName = "Заказ 7";
    m.SetEstimateData("<Estimate/>");
    TBlockSpecNode top{"Тумба", -1, {p}, {720, 450, 16}, false};
    TBlockSpecNode inner{"Ящик", 0, {}, {1, 2, 3}, true};
    m.SetBlockModels({top, inner});
  };
  maker.MakeDrawings();
  EXPECT_EQ(Window->Article()->Name(), "Тумба");
  EXPECT_EQ(Window->Article()->OrderName(), "Заказ 7");
  EXPECT_EQ(Window->EstimateData(), "<Estimate/>");
  EXPECT_EQ(WindowCaptions(), (std::vector<std::string>{"Тумба.001 (Бок)"}));
  ASSERT_EQ(maker.ModelList().size(), 2u);
  EXPECT_EQ(maker.ModelList()[1]->Parent(), maker.ModelList()[0].get());
  EXPECT_FALSE(maker.ModelList()[0]->Checked());
  EXPECT_EQ(maker.ModelList()[0]->Model()->Count(), 1);
  EXPECT_EQ(maker.ModelList()[1]->GetCaption(), "Тумба_Ящик");
}

} // namespace
} // namespace orv
