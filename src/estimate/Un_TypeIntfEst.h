// The interface object of the Estimate library: what a host gets from
// RunEstimate. It keeps the run record (the model stream copied into its
// own memory, the host's folders, language and window, the estimate text
// written back, the project file and the host's service) and the release
// timer of the priced-model call: a single shot of 60 s that is switched
// on by each priced-model call and not restarted while it runs; its tick
// frees the lists and the data modules, and the next call prepares them
// again.
//
// The windows of the library (the estimate window, the operations table)
// are reached through TEstimateWindows, which the Qt side registers when
// the library starts (ConnectLibraryWindows); without it ShowForm and the
// project load show nothing and answer false.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/OrvUtils.h"
#include "platform/Classes.h"

namespace estimate {

// The run record, copied by value into the windows that use it.
struct TVariableRunEst {
  orv::TStream* ModelStream = nullptr; // the object's memory stream, not owned; or null
  std::string DirSetting;              // with a trailing path delimiter
  std::string DirTexture;
  std::string EstimateData; // the estimate text the window wrote back
  std::string UILanguage;
  std::string ProjectFileName; // a project to open; empty for model mode
  uintptr_t AppHandle = 0;
  orv::TIntf<orv::IOrvelEstimateInterface> OrvelMaker;
};

// The release timer: Start does nothing while the timer runs.
class TReleaseTimer {
public:
  virtual ~TReleaseTimer() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
  // The tick now, when running (tests).
  void Fire();
  // What the tick runs (the timer is stopped before).
  std::function<void()> OnTimer;
};

// A timer without an event loop: it ticks only through Fire.
class TManualReleaseTimer : public TReleaseTimer {
public:
  void Start() override { FActive = true; }
  void Stop() override { FActive = false; }
  bool Active() const override { return FActive; }

private:
  bool FActive = false;
};

inline constexpr int32_t ReleaseInterval = 60000; // ms

// The windows of the library for the interface object.
class TEstimateWindows {
public:
  virtual ~TEstimateWindows() = default;
  // The modal estimate window of the run record; true when an estimate was
  // written back into run.EstimateData.
  virtual bool ShowForm(TVariableRunEst& run) = 0;
  // The project of the run record in the open window, or the window for
  // a copy of the record.
  virtual void LoadFileProject(const TVariableRunEst& run) = 0;
  // A release timer of ReleaseInterval (a message-loop timer).
  virtual std::unique_ptr<TReleaseTimer> MakeTimer() = 0;
};
// Replaces the windows (the Qt side at start, tests); null for none.
// Returns the previous ones; not owned.
TEstimateWindows* SetEstimateWindows(TEstimateWindows* windows);
TEstimateWindows* EstimateWindows();

class TIntfEstimate : public orv::TRefCountedImpl<orv::IEstimate> {
public:
  TIntfEstimate(const std::string& dirSetting, const std::string& dirTexture, const std::string& language,
                uintptr_t appHandle);
  ~TIntfEstimate() override;

  void SetModelStream(orv::TStream* stream) override;
  void LoadFileProject(const char* fileName) override;
  bool ShowForm() override;
  void FreeData() override;
  bool ShowTableOper() override;
  void GetOperationTable(const char* article, orv::IOrvQueryable** sheet) override;
  double GetPriceModel3D(orv::TStream* stream) override;
  bool ShowFormOpenBase(std::string& pathBase) override;
  void GetDBNameForConnect(std::string& name) override;
  void GetPathToBase(std::string& path) override;
  void GetEstimateData(std::string& data) override;
  void SetOrvelMaker(orv::IOrvUnknown* maker) override;
  void GetPartnerSoftData(orv::TStream* stream, std::string& xml) override;
  void GetPartnerSoftDataOper(orv::TStream* stream, std::string& xml) override;

  TVariableRunEst& VarFunc() { return FVarFunc; }
  TReleaseTimer& Timer() { return *FTimer; }
  orv::TMemoryStream& StreamData() { return FStreamData; }

private:
  void OnTimer();

  std::unique_ptr<TReleaseTimer> FTimer;
  orv::TMemoryStream FStreamData;
  TVariableRunEst FVarFunc;
};

} // namespace estimate
