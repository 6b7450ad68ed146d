// The fixture of the 2D window logic tests: a window over a recording paint
// box with a site that records what the window tells its host, the message
// service answered from a script, and the command machinery, selection and
// clipboard of a fresh start.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Doc2DTestSupport.h"
#include "base/MessageDialogs.h"
#include "doc2d/Child2D.h"
#include "doc2d/ExtClipboard.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"

namespace orv::test {

class TTestChildSite : public IChild2DSite {
public:
  int32_t FUID = 1;
  std::string FCaption, FFileName;
  std::vector<std::string> Calls;
  std::deque<std::function<void()>> Posted;
  double PosX = 0, PosY = 0;
  bool SaveAnswer = false;
  std::string SaveName;
  bool Properties = false;

  int32_t UID() const override { return FUID; }
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& value) override { FCaption = value; }
  std::string FileName() const override { return FFileName; }
  void SetFileName(const std::string& value) override { FFileName = value; }
  void StartPendingCommand(const std::string& cls) override { Calls.push_back("Start " + cls); }
  void OrtoGridChanged() override { Calls.push_back("OrtoGrid"); }
  void UpdateContent() override { Calls.push_back("UpdateContent"); }
  bool PropertiesShown() override { return Properties; }
  void ShowProperties(bool show) override { Properties = show; }
  void SetPosition(double x, double y) override { PosX = x, PosY = y; }
  void PopupAt(int32_t x, int32_t y) override {
    Calls.push_back("PopupAt " + std::to_string(x) + " " + std::to_string(y));
  }
  void PostCall(std::function<void()> call) override { Posted.push_back(std::move(call)); }
  bool ExecuteSaveDialog(std::string& fileName) override {
    Calls.push_back("SaveDialog " + fileName);
    if (SaveAnswer) fileName = SaveName;
    return SaveAnswer;
  }
  bool OffsetAnswer = false;
  double OffsetA = 0, OffsetB = 0;
  bool AskOffset(bool polar, double& a, double& b) override {
    Calls.push_back(polar ? "AskOffset polar" : "AskOffset");
    a = OffsetA;
    b = OffsetB;
    return OffsetAnswer;
  }
  void RunPosted() {
    while (!Posted.empty()) {
      auto call = std::move(Posted.front());
      Posted.pop_front();
      call();
    }
  }
  bool Called(const std::string& call) const {
    for (const auto& c : Calls)
      if (c == call) return true;
    return false;
  }
};

// Answers questions (yes or no) and input queries from a script and keeps
// every text shown.
class TScriptedDialogs : public TDialogPresenter {
public:
  TScriptedDialogs() { FOld = TDialogs::SetPresenter(this); }
  ~TScriptedDialogs() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = Answers.empty() ? mrNo : Answers.front();
    if (!Answers.empty()) Answers.pop_front();
    radio = 0;
    checked = false;
    return S_OK;
  }
  bool ExecuteInputQuery(TInputQuery& query) override {
    Queries.push_back(query.Caption() + "|" + query.Prompt() + "|" + query.Text());
    if (!InputAccept) return false;
    if (!InputText.empty()) query.SetText(InputText);
    return query.Accept();
  }
  std::deque<int32_t> Answers;
  std::vector<std::string> Shown, Queries;
  bool InputAccept = true;
  std::string InputText;

private:
  IDialogPresenter* FOld = nullptr;
};

// A 2D window on a drawing, with the command machinery reset around each
// test; TSite is the window's site (a derived fixture may give its own,
// and prepare the window's surroundings in BeforeWindow/AfterWindow).
template <class TSite = TTestChildSite> class TChild2DTestWith : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    ResetMachinery();
    BeforeWindow();
    SetClipboard2D(&Clipboard);
    Window = std::make_unique<TChild2D>(&Site, &Box);
    Window->AfterConstruction();
    TGprDat& g = Gpr();
    g.PixMMX = g.PixMMY = 4;
    Window->ParamCanvas().SaveParamCanvas();
  }
  void TearDown() override {
    Window.reset();
    ResetMachinery();
    SetClipboard2D(nullptr);
    AfterWindow();
    TDoc2DTest::TearDown();
  }
  // Called after the machinery is reset, before the window is made; and
  // after the window is gone and the machinery reset again.
  virtual void BeforeWindow() {}
  virtual void AfterWindow() {}
  static void ResetMachinery() {
    TCommandState2D& s = CommandState2D();
    s.Current.reset();
    s.Pick = nullptr;
    s.PickState = 0;
    s.Step = 1;
    s.Click = false;
    s.ErrorState = false;
    s.Prompt.clear();
    s.Pending.clear();
    s.Point = {};
    s.Awto = nullptr;
    s.Host = {};
    s.CountSpl = s.TekCount = s.LayerCountAtStart = 0;
    s.FirstPoint = s.KeepValue = s.RazmOrto = false;
    s.StatusText.clear();
    s.StatusKind = imkInfo;
    SelectTool() = TSelect();
    LastHighlighted2D() = nullptr;
  }
  TOblBufer* Layer() { return Gpr().TablSloev[Gpr().TekSloy]; }
  void AddLine(double x1, double y1, double x2, double y2) {
    NewLin(Layer(), TPColor{}, 1, 0, 0, 0, LIN{x1, y1, x2, y2});
  }
  void AddCircle(double x, double y, double r) { NewOkr(Layer(), TPColor{}, 1, 0, OKR{x, y, r}); }
  // The pixel of a drawing point.
  TPixel2D Pixel(double x, double y) {
    int32_t c = 0, r = 0;
    PointToPixel(x, y, c, r);
    return {c, r};
  }

  TSite Site;
  TMemoryClipboard2D Clipboard;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TChild2D> Window;
};
using TChild2DTest = TChild2DTestWith<>;

} // namespace orv::test
