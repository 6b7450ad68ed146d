// A host main window for document-window tests: a parameter panel with a
// position editor, a settings store and a common material list, recording
// every call the windows make as one line each ("RegisterChild 3", ...).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "base/OrvParams.Paths.h"
#include "base/OrvUtils.h"
#include "kernel/Kernel3D.Materials.h"
#include "view3d/ActionControl.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/ChildForm.h"
#include "view3d/MainFormIntf.h"

namespace orv::test {

class TRecordingPos : public IDynPos {
public:
  TVector3d Value() const override { return FValue; }
  void SetValue(const TVector3d& value) override { FValue = value; }

private:
  TVector3d FValue;
};

class TRecordingParams : public IDynParameters {
public:
  explicit TRecordingParams(std::vector<std::string>& calls) : FCalls(calls) {}
  void SetPrecision(int32_t digits) override { FCalls.push_back("SetPrecision " + std::to_string(digits)); }
  void Refresh() override { FCalls.push_back("Refresh"); }
  void PopupAt(int32_t x, int32_t y) override {
    FCalls.push_back("PopupAt " + std::to_string(x) + " " + std::to_string(y));
  }
  void BeginUpdate() override { FCalls.push_back("BeginUpdate"); }
  void EndUpdate() override { FCalls.push_back("EndUpdate"); }
  IDynPos* Pos3() override { return &Pos; }
  TRecordingPos Pos;

private:
  std::vector<std::string>& FCalls;
};

class TRecordingHost : public IMainForm {
public:
  explicit TRecordingHost(bool withPanel = true) : Params(Calls), FWithPanel(withPanel) { LoadMaterialsModule(); }

  // The 3D windows ask the materials module for their sheet-material base:
  // the module of the host's process is the stand-in beside the test
  // program, loaded once (and kept) whatever program folder a test sets.
  static void LoadMaterialsModule() {
    const std::string folder = TOvFolders::ProgramFolder();
    TOvFolders::SetProgramFolder("");
    try {
      TIntf<IMebrinDll> dll;
      GetMebrinDll(dll);
    } catch (...) {
      // Without the stand-in the windows report the module's error.
    }
    TOvFolders::SetProgramFolder(folder);
  }

  void GetParams(IDynParameters*& params) override {
    Calls.push_back("GetParams");
    params = FWithPanel ? &Params : nullptr;
  }
  TActionDataStorage* GetDataStorage() override {
    Calls.push_back("GetDataStorage");
    return &DataStorage;
  }
  TMaterialList* GetMaterialList() override {
    Calls.push_back("GetMaterialList");
    return &Materials;
  }
  void UpdateChildInterface() override { Calls.push_back("UpdateChildInterface"); }
  void ApplyOptions() override { Calls.push_back("ApplyOptions"); }
  void RegisterChild(TCustomChild* child) override {
    Calls.push_back("RegisterChild " + std::to_string(child->UID()));
    Children.push_back(child);
  }
  void UnregisterChild(TCustomChild* child) override {
    Calls.push_back("UnregisterChild " + std::to_string(child->UID()));
    Children.erase(std::remove(Children.begin(), Children.end(), child), Children.end());
  }
  void ChildActivated(TCustomChild* child) override {
    Calls.push_back("ChildActivated " + std::to_string(child->UID()));
  }
  void ChildCaptionChanged(TCustomChild* child) override { Calls.push_back("ChildCaptionChanged " + child->Caption()); }
  void OpenFile(const std::string& fileName, bool addToRecent) override {
    Calls.push_back("OpenFile " + fileName + (addToRecent ? " 1" : " 0"));
  }
  void ShowProgress(const std::string& caption) override { Calls.push_back("ShowProgress " + caption); }
  void ChangeHint(const std::string& hint, TInfoMessageKind kind) override {
    Calls.push_back("ChangeHint " + hint + " " + std::to_string(kind));
  }
  int32_t Progress(int32_t value) override {
    Calls.push_back("Progress " + std::to_string(value));
    return ProgressAnswer;
  }
  void StateChanged() override { Calls.push_back("StateChanged"); }

  // The calls recorded so far, forgotten.
  std::vector<std::string> Take() {
    std::vector<std::string> calls;
    calls.swap(Calls);
    return calls;
  }
  bool Called(const std::string& call) const { return std::find(Calls.begin(), Calls.end(), call) != Calls.end(); }

  std::vector<std::string> Calls;
  TRecordingParams Params;
  TActionDataStorage DataStorage;
  TMaterialList Materials{nullptr};
  std::vector<TCustomChild*> Children;
  int32_t ProgressAnswer = 0;

private:
  bool FWithPanel;
};

} // namespace orv::test
