// The frame of every exported call of the library: the preparation for the
// caller's settings folder and language (settings, data modules,
// connection, rights), the login and right gate in front of the base
// windows, and the clean-up on every path. Only the process-wide settings
// outlive a call; the windows are registered by the window library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace stoverk {

class TBaseOption;
class Tmdm;
class Tdm;
class TStoverkCallFrame;

// The login window: true when it was closed with OK (the user is set).
using TLoginWindowProc = std::function<bool(Tmdm& mdm, TBaseOption& options)>;
TLoginWindowProc SetLoginWindow(TLoginWindowProc proc);

// A base window for a kind (1 materials, 2 operations, 3 cost items, 10 to
// 12 the output-form tables): its result. item is the material to open on
// (-1 none).
using TBaseWindowProc = std::function<int32_t(TStoverkCallFrame& frame, int32_t item)>;
TBaseWindowProc RegisterBaseWindow(int32_t kind, TBaseWindowProc proc);

// The groove chooser: the chosen name, "" when cancelled. Run pick-only by
// the library's export.
using TGrooveChooserProc = std::function<std::string(TStoverkCallFrame& frame, bool pickOnly)>;
TGrooveChooserProc RegisterGrooveChooser(TGrooveChooserProc proc);

class TStoverkCallFrame {
public:
  TStoverkCallFrame(std::string folderSetting, std::string language, uintptr_t appHandle);
  ~TStoverkCallFrame(); // Cleanup
  TStoverkCallFrame(const TStoverkCallFrame&) = delete;
  TStoverkCallFrame& operator=(const TStoverkCallFrame&) = delete;

  // Language, "BaseSettings.xml" of the folder, owner handle, Tmdm and Tdm,
  // the connection, the rights. False (cleaned up) when it fails.
  bool Prepare();
  // The login step: asks when the password is to be asked and nobody has
  // logged in for this base in the process, or when a remembered user's
  // token does not verify. False (cleaned up) when the login is cancelled.
  bool LoginGate();
  // LoginGate, then the right of kind 1 to 3 (the two-line message).
  bool Gate(int32_t kind);
  // Interface released, owner handle reset, Tdm then Tmdm freed.
  void Cleanup();

  bool Prepared() const { return FMdm != nullptr; }
  Tmdm& mdm() const { return *FMdm; }
  Tdm& dm() const { return *FDm; }
  TBaseOption& Options() const;
  // An output-form window of kind 10 to 12 without the write right on its
  // base kind opens read-only.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }

private:
  std::string FFolder, FLanguage;
  uintptr_t FHandle;
  std::unique_ptr<Tmdm> FMdm;
  std::unique_ptr<Tdm> FDm;
  bool FReadOnly = false;
};

// The text shown when no window is registered for a kind.
std::string BaseWindowUnavailable();

// The exports' work (the library's entry points only convert the texts).
int32_t RunBaseWindow(const std::string& folder, const std::string& language, uintptr_t handle, int32_t kind,
                      int32_t item);
int32_t RunShowFormPassword(const std::string& folder, const std::string& language, uintptr_t handle);
// Only a user logged in in this process may turn the question off.
void RunSetVisiblePassword(const std::string& folder, bool value);
int32_t RunGetVisiblePassword(const std::string& folder);
std::string RunGetPathToBase(const std::string& folder);
// The chooser with the saving of the choice; pathBase is the display path
// of the base whatever the result.
bool RunShowFormOpenBase(const std::string& folder, const std::string& language, uintptr_t handle,
                         std::string& pathBase);
std::string RunGetCutName(const std::string& folder, const std::string& language, uintptr_t handle);

} // namespace stoverk
