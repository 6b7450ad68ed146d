// The host main window as the document windows see it. The host program
// (outside this suite) implements IMainForm, hands it to each document
// window it creates and sets MainFormIntf to its main window for the tools
// that create document windows themselves.
#pragma once

#include <cstdint>
#include <string>

#include "base/MessageDialogs.h"

namespace orv {

class IDynParameters;
class TActionDataStorage;
class TMaterialList;
class TCustomChild;

// The operations the document windows call, in the host's order
// ({43B06C16-0206-45F3-9FC4-B2EAFC1E486A}). The host outlives its windows.
class IMainForm {
public:
  static constexpr const char* IID = "{43B06C16-0206-45F3-9FC4-B2EAFC1E486A}";
  virtual ~IMainForm() = default;

  // The parameter panel; nil when the host has none.
  virtual void GetParams(IDynParameters*& params) = 0;
  // The per-action settings store (not owned by the caller).
  virtual TActionDataStorage* GetDataStorage() = 0;
  // The common list of materials (not owned by the caller).
  virtual TMaterialList* GetMaterialList() = 0;
  // Refreshes what depends on the set of windows and the active one.
  virtual void UpdateChildInterface() = 0;
  // Applies changed program settings to all windows.
  virtual void ApplyOptions() = 0;
  virtual void RegisterChild(TCustomChild* child) = 0;
  virtual void UnregisterChild(TCustomChild* child) = 0;
  // Makes the window the current document.
  virtual void ChildActivated(TCustomChild* child) = 0;
  virtual void ChildCaptionChanged(TCustomChild* child) = 0;
  // Opens the file in a document window of its kind.
  virtual void OpenFile(const std::string& fileName, bool addToRecent) = 0;
  // Shows the caption of a long operation.
  virtual void ShowProgress(const std::string& caption) = 0;
  virtual void ChangeHint(const std::string& hint, TInfoMessageKind kind) = 0;
  // Value is the percentage done (101 when finished); the answer goes back
  // to the caller.
  virtual int32_t Progress(int32_t value) = 0;
  // Model, selection, visibility, undo or settings changed.
  virtual void StateChanged() = 0;
};

// The process-wide host; nil until the host sets it.
IMainForm* MainFormIntf();
void SetMainFormIntf(IMainForm* form);

} // namespace orv
