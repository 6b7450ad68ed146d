// TCustomChild: the base of every document window (the drawing sheet and
// the 3D model window). The host main window creates the windows, hands
// each its IMainForm and is told of everything that happens to them:
// registration, activation, caption changes and destruction. The base owns
// the window's running identifier, the save prompt on closing and the
// stored window size; the document kinds do the loading and saving.
//
// The logic runs without a window; the Qt side shows it in an MDI child.
// Windows are made with Create<T>(host, ...) and ended with Free() (or
// Close() when the user closes them), so that the host hears of the window
// only while it is whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/MessageDialogs.h"
#include "formats/XBSFormat.h"
#include "view3d/MainFormIntf.h"

namespace orv {

class TCustomChild {
public:
  // Makes a document window of kind T and runs its construction steps
  // (registration with the host, settings, popup items, activation).
  template <class T, class... A> static T* Create(IMainForm* form, A&&... args) {
    T* child = new T(form, std::forward<A>(args)...);
    child->AfterConstruction();
    child->DoCreate();
    return child;
  }

  TCustomChild(const TCustomChild&) = delete;
  TCustomChild& operator=(const TCustomChild&) = delete;

  // Leaves the host's list, deactivates and destroys the window; the host
  // then refreshes what depends on the set of windows.
  void Free();
  // The user closes the window: asks about unsaved changes and frees the
  // window when it may close. True when the window is gone.
  bool Close();
  // The closing prompt alone: true when the window may close.
  bool CloseQuery();

  // The last identifier handed out (0 before the first window).
  static int32_t LastUID();

  int32_t UID() const { return FUID; }
  IMainForm* MainForm() const { return FMainForm; }
  IDynParameters* Params() const { return FParams; }
  TActionDataStorage* DataStorage() const { return FDataStorage; }
  TXBSDoc& DrawingInfo() { return *FDrawingInfo; }
  const std::string& FileName() const { return FFileName; }
  virtual void SetFileName(const std::string& value) { FFileName = value; }
  bool ContentChanged() const { return GetContentChanged(); }
  bool Destroying() const { return FDestroying; }

  // The window caption; a change is told to the host.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // The window's name among the host's windows.
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }

  // The window became the active MDI child.
  void MdiActivated();
  // Asks the host to refresh its dependent controls.
  void UpdateContent();

  // Window state and, for a normal window, position and size.
  TFormPlacement& Placement() { return FPlacement; }
  void SaveWindowSize(TXmlNode node) const;
  void LoadWindowSize(TXmlNode node);

  virtual void MakePopupItems() {}
  virtual bool GetContentChanged() const { return false; }
  virtual void DoActivate();
  virtual void DoDeactivate() {}
  virtual void MakeAutosave() = 0;
  virtual void PositionChanged() {}
  virtual void UpdateSettings() {}
  virtual void UpdateHint() {}
  virtual void UpdatePopupItems() {}
  virtual bool LoadFromFile(const std::string& fileName) {
    (void)fileName;
    return false;
  }
  virtual bool SaveToFile(bool saveAs, const std::string& newFile) = 0;
  virtual void InsertFragment() = 0;
  virtual void InsertSheet() {}
  virtual bool CanBeSaved() const { return true; }
  virtual bool InsertFile(const std::string& fileName) {
    (void)fileName;
    return false;
  }

protected:
  explicit TCustomChild(IMainForm* form);
  virtual ~TCustomChild();

  virtual void AfterConstruction();
  virtual void DoCreate();
  virtual void BeforeDestruction();
  virtual void DoDestroy();

  std::string FFileName;

private:
  int32_t FUID = 0;
  IMainForm* FMainForm = nullptr;
  IDynParameters* FParams = nullptr;
  TActionDataStorage* FDataStorage = nullptr;
  std::unique_ptr<TXBSDoc> FDrawingInfo;
  std::string FCaption;
  std::string FName;
  TFormPlacement FPlacement;
  bool FDestroying = false;
  bool FRegistered = false;
};

} // namespace orv
