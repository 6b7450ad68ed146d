// The fixture of the drafting-command tests: the 2D documents' test state,
// the command framework started, a host main window (a tool panel, a
// settings store, the status line kept with its kind), a 2D window whose
// site starts a requested command at once, as the host does, and command
// doubles that stand for the command classes of later Parts.
//
// A double (TTestCommand2D) is registered under the class name it stands
// for ("TcmOperSimmetr", "TscmSheetPaste", ...). It writes what happens to
// it to CommandLog2D() ("<class> AfterCreate", "<class> ComDrawProc 0",
// "<class> SaveTo", ...), takes its prompts, extra start-up work, step
// routine and shared settings from CommandScripts2D()[class], and without a
// step routine of its own follows the draw-flag protocol with a rubber
// band: a not-XOR line from the point clicked at step 1 to the cursor from
// step 2 on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../doc2d/Child2DTestSupport.h"
#include "../support/ScreenView2D.h"
#include "../support/ToolPanelTestSupport.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/OrvCommands.h"
#include "draw2d/Screen2D.h"
#include "kernel/Kernel3D.Materials.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/MainFormIntf.h"

namespace orv::test {

// ---- the host ----

class TCommandTestHost : public IMainForm {
public:
  TTestToolPanel Panel;
  TActionDataStorage Storage;
  TMaterialList Materials{nullptr};
  bool WithPanel = true;
  // The status line: its text and kind now, and every change.
  std::string Status;
  TInfoMessageKind StatusKind = imkInfo;
  std::vector<std::pair<std::string, TInfoMessageKind>> Statuses;

  void GetParams(IDynParameters*& params) override { params = WithPanel ? &Panel : nullptr; }
  TActionDataStorage* GetDataStorage() override { return &Storage; }
  TMaterialList* GetMaterialList() override { return &Materials; }
  void UpdateChildInterface() override {}
  void ApplyOptions() override {}
  void RegisterChild(TCustomChild*) override {}
  void UnregisterChild(TCustomChild*) override {}
  void ChildActivated(TCustomChild*) override {}
  void ChildCaptionChanged(TCustomChild*) override {}
  void OpenFile(const std::string&, bool) override {}
  void ShowProgress(const std::string&) override {}
  void ChangeHint(const std::string& hint, TInfoMessageKind kind) override {
    Status = hint;
    StatusKind = kind;
    Statuses.emplace_back(hint, kind);
  }
  int32_t Progress(int32_t) override { return 0; }
  void StateChanged() override {}
};

// The window's site: a requested command starts before the request returns
// (the host's RunRequestedCommand), and is recorded as "Start <class>".
class TCommandTestSite : public TTestChildSite {
public:
  void StartPendingCommand(const std::string& cls) override {
    Calls.push_back("Start " + cls);
    StartCommand(cls);
  }
};

// ---- the command doubles ----

class TTestCommand2D;

struct TCommandScript2D {
  // After the base's AfterCreate.
  std::function<void(TTestCommand2D&)> AfterCreate;
  // In place of the rubber band.
  std::function<void(TTestCommand2D&, int32_t draw)> Step;
  std::function<void(TTestCommand2D&, TXmlNode root)> SaveToRoot;
  std::function<void(TTestCommand2D&, TXmlNode root)> LoadFromRoot;
  // The prompt of each step (none: the base's empty one), shown as a hint
  // when HintKind is set.
  std::map<int32_t, std::string> Prompts;
  bool HintKind = false;
};

inline std::map<std::string, TCommandScript2D>& CommandScripts2D() {
  static std::map<std::string, TCommandScript2D> scripts;
  return scripts;
}

inline std::vector<std::string>& CommandLog2D() {
  static std::vector<std::string> log;
  return log;
}

// The pen colour of the doubles' rubber bands.
constexpr uint32_t RubberBandColor2D = 0x123456;

// A not-XOR line between two drawing points on the current canvas.
inline void DrawXorLine2D(const Pnt& a, const Pnt& b) {
  ICanvas2D* canvas = Gpr().TekCanvas;
  if (!canvas) return;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PointToPixel(a.xp, a.yp, x1, y1);
  PointToPixel(b.xp, b.yp, x2, y2);
  canvas->SetPen({RubberBandColor2D, TPenMode2D::NotXor, 1});
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

class TTestCommand2D : public TcmPanelCommand {
public:
  TTestCommand2D(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) { Log("Create"); }
  ~TTestCommand2D() override { Log("Free"); }

  void AfterCreate() override {
    TcmPanelCommand::AfterCreate();
    Log("AfterCreate");
    if (auto& f = Script().AfterCreate) f(*this);
  }
  void GetCmdHint(std::string& text) override {
    TcmPanelCommand::GetCmdHint(text);
    const auto& prompts = Script().Prompts;
    if (auto it = prompts.find(CommandState2D().Step); it != prompts.end()) text = it->second;
  }
  bool CmdHintKind() override { return Script().HintKind; }
  void ComDrawProc(int32_t draw) override {
    Log("ComDrawProc " + std::to_string(draw));
    if (auto& f = Script().Step)
      f(*this, draw);
    else
      RubberBand(draw);
  }
  void BeforeDestroy() override {
    Log("BeforeDestroy");
    TcmPanelCommand::BeforeDestroy();
  }
  void SaveTo(TXmlNode node) override {
    Log("SaveTo");
    TcmPanelCommand::SaveTo(node);
  }
  void LoadFrom(TXmlNode node) override {
    Log("LoadFrom");
    TcmPanelCommand::LoadFrom(node);
  }
  void SaveToRoot(TXmlNode node) override {
    if (auto& f = Script().SaveToRoot) f(*this, node);
  }
  void LoadFromRoot(TXmlNode node) override {
    if (auto& f = Script().LoadFromRoot) f(*this, node);
  }

  // The draw-flag protocol: the last image goes; with the flag the point of
  // a click at step 1 is kept, a click at a later step acts (nothing to
  // do), and a move from step 2 on draws the line to the cursor.
  void RubberBand(int32_t draw) {
    if (Drawn) {
      DrawXorLine2D(From, To);
      Drawn = false;
    }
    if (draw == 0) return;
    const TCommandState2D& s = CommandState2D();
    if (s.Step <= 1) {
      if (s.Click) From = s.Point;
      return;
    }
    if (s.Click) return;
    To = s.Point;
    DrawXorLine2D(From, To);
    Drawn = true;
  }
  void Log(const std::string& what) const { CommandLog2D().push_back(ClassName() + " " + what); }
  TCommandScript2D& Script() const { return CommandScripts2D()[ClassName()]; }

  // The buttons and helpers for the tests.
  using TcmPanelCommand::AddButton;
  using TcmPanelCommand::AddFloat;
  using TcmPanelCommand::AddInteger;
  using TcmPanelCommand::AddPopupButton;
  using TcmPanelCommand::AddSeparator;

  Pnt From, To;
  bool Drawn = false;
};

// Registers the double under each class name.
inline void RegisterCommandDoubles2D(std::initializer_list<std::string> names) {
  for (const std::string& name : names)
    RegisterCommand2D<TTestCommand2D>(name);
}

// The current command as a double (nil when it is none).
inline TTestCommand2D* CurrentDouble2D() {
  return dynamic_cast<TTestCommand2D*>(CommandState2D().Current.get());
}

// ---- the fixture ----

class TCommands2DTest : public TChild2DTestWith<TCommandTestSite> {
protected:
  void BeforeWindow() override {
    StartUpCommands2D();
    CommandScripts2D().clear();
    CommandLog2D().clear();
    FOldHost = MainFormIntf();
    SetMainFormIntf(&Host);
  }
  void AfterWindow() override {
    CommandScripts2D().clear();
    CommandLog2D().clear();
    SetMainFormIntf(FOldHost);
  }

  // The user's mouse at a drawing point: a move there, a left click there.
  void Move(double x, double y) {
    const TPixel2D p = Pixel(x, y);
    Window->PaintBoxMouseMove(0, p.X, p.Y);
  }
  void Click(double x, double y) {
    Move(x, y);
    const TPixel2D p = Pixel(x, y);
    Window->PaintBoxMouseDown(TChild2D::mbLeft, ssLeft2D, p.X, p.Y);
    Window->PaintBoxMouseUp(TChild2D::mbLeft, 0, p.X, p.Y);
  }
  void Key(int32_t key) {
    int32_t k = key;
    Window->KeyDown(k, 0);
  }
  // The doubles' rubber bands the screen shows now.
  std::vector<TRecordingCanvas2D::TRecord> RubberBands() {
    std::vector<TRecordingCanvas2D::TRecord> bands;
    for (const auto& r : TScreenView2D(Rec(), 1000, 1000).Xor())
      if (r.Pen.Color == RubberBandColor2D) bands.push_back(r);
    return bands;
  }

  TCommandTestHost Host;

private:
  IMainForm* FOldHost = nullptr;
};

} // namespace orv::test
