// The 2D windows and the host of the tests that make specification sheets.
#pragma once

#include <string>
#include <vector>

#include "../doc2d/Child2DTestSupport.h"
#include "../view3d/ChildTestHost.h"
#include "drawgen/Drawings.MainForm.h"
#include "view3d/MainFormIntf.h"

namespace orv::test {

class TTestSheet : public TCustomChild, public TTestChildSite {
public:
  // Core receives the address of Box, so Box stays declared ahead of it: members are built in
  // declaration order and destroyed in reverse, which keeps the paint box alive for the whole life
  // of Core.
  explicit TTestSheet(IMainForm* host) : TCustomChild(host), Core(this, &Box) {}
  void MakeAutosave() override {}
  // Reports success without writing a file, so code that saves a sheet carries on as after a real
  // save.
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
  int32_t UID() const override { return TCustomChild::UID(); }
  std::string Caption() const override { return TCustomChild::Caption(); }
  void SetCaption(const std::string& value) override { TCustomChild::SetCaption(value); }

  TRecordingPaintBox2D Box{400, 300};
  TChild2D Core;
};

class THost : public TRecordingHost, public IMainFormDrawings {
public:
  // A null enumerator, not an empty one: callers have to check it before use.
  std::unique_ptr<IChildEnumerator> ChildWindows() override { return nullptr; }
  // Nothing is launched. The request is appended to Runs, so a test can check the programs, their
  // files, the flags and the order of the calls.
  void RunProgram(const std::string& program, const std::string& fileName, int32_t flags) override {
    Runs.push_back({program, fileName, flags});
  }
  void DrawingRunStarted() override {}
  void DrawingRunEnding() override {}
  void DrawingRunEnded() override {}
  TIntf<IOrvUnknown> QueryHostInterface(const std::string&) override { return {}; }
  struct TRun {
    std::string Program, File;
    int32_t Flags;
  };
  std::vector<TRun> Runs;
};

} // namespace orv::test
