/*
 * Runs the library's calls over one process-wide set of options. A call that needs the base builds
 * a TStoverkCallFrame, which loads the settings and connects in Prepare, passes LoginGate or Gate,
 * and is then handed to a window taken from the registry. A step that fails cleans the frame up,
 * so the data modules exist only between a successful Prepare and Cleanup. The session record
 * outlives the frames and lets a later call for the same user and base skip the login. The
 * remaining functions only read or change the settings, or run the base chooser without a frame.
 */
#include "stoverk/Un_CallFrame.h"
#include "stoverk/Un_BaseErrors.h"

#include <map>
#include <mutex>
#include <utility>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/StoverkServices.h"
#include "stoverk/Un_AccessLogin.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

namespace {

// Lock guards all three members. Readers copy a callback out under it and run the copy after
// releasing it, so a running window can register another one without blocking on this
// non-recursive mutex.
struct TRegistry {
  std::mutex Lock;
  TLoginWindowProc Login;
  std::map<int32_t, TBaseWindowProc> Windows;
  TGrooveChooserProc Groove;
};
// Built on first use, so a registration made during static initialization in another unit already
// finds it.
TRegistry& Registry() {
  static TRegistry r;
  return r;
}

// Who logged in in this process, and for which base: a later call passes
// the login step without a window only for the same user and base.
struct TSession {
  // 0 means that nobody has logged in; LoginGate accepts only a number above 0.
  int32_t User = 0;
  std::string Target;
};
TSession& Session() {
  static TSession s;
  return s;
}

// The base kind whose write right an output-form kind needs.
int32_t BaseKindOf(int32_t kind) {
  // Kinds 10, 11 and 12 map to 1, 2 and 3 (12 - 9 = 3); other kinds come back unchanged.
  return kind >= 10 && kind <= 12 ? kind - 9 : kind;
}

} // namespace

TLoginWindowProc SetLoginWindow(TLoginWindowProc proc) {
  std::lock_guard<std::mutex> g(Registry().Lock);
  return std::exchange(Registry().Login, std::move(proc));
}

TBaseWindowProc RegisterBaseWindow(int32_t kind, TBaseWindowProc proc) {
  std::lock_guard<std::mutex> g(Registry().Lock);
  // For a new kind operator[] first makes an empty entry, so the caller gets an empty function
  // back. Registering an empty function makes the kind unavailable again.
  return std::exchange(Registry().Windows[kind], std::move(proc));
}

TGrooveChooserProc RegisterGrooveChooser(TGrooveChooserProc proc) {
  std::lock_guard<std::mutex> g(Registry().Lock);
  return std::exchange(Registry().Groove, std::move(proc));
}

std::string BaseWindowUnavailable() {
  return orv::TranslateStr("База материалов в этой версии программы недоступна");
}

TStoverkCallFrame::TStoverkCallFrame(std::string folderSetting, std::string language, uintptr_t appHandle)
    : FFolder(std::move(folderSetting)), FLanguage(std::move(language)), FHandle(appHandle) {}

TStoverkCallFrame::~TStoverkCallFrame() {
  Cleanup();
}

TBaseOption& TStoverkCallFrame::Options() const {
  return BaseOption();
}

bool TStoverkCallFrame::Prepare() {
  TBaseOption& o = BaseOption();
  SetLibraryLanguage(FLanguage);
  o.SetUILanguage(FLanguage);
  o.LoadFromFile(FFolder + BaseSettingsFileName);
  o.SetDirectorySetting(FFolder);
  o.SetAppHandle(FHandle);
  FMdm = std::make_unique<Tmdm>();
  // Tdm is built on the Tmdm object, so that one must exist first and be freed last.
  FDm = std::make_unique<Tdm>(*FMdm);
  RegisterAccessLoader(*FMdm);
  bool connected = false;
  try {
    connected = FMdm->ConnectionBase(o, false);
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
  }
  if (!connected) {
    // A failed connection also forgets the login, so the next LoginGate cannot take the
    // same-session path.
    Session() = {};
    Cleanup();
    return false;
  }
  o.FillListAccess();
  return true;
}

bool TStoverkCallFrame::LoginGate() {
  if (!Prepared()) return false;
  TBaseOption& o = BaseOption();
  const std::string target = LoginTarget(o);
  // With user 5 logged in on one base, a call for another base has a different target and goes
  // through the login step again.
  const bool sameSession =
      !o.FirstStartDLL() && Session().User > 0 && Session().User == o.IDUserApp() && Session().Target == target;
  if (!sameSession) {
    if (!o.VisiblePassword() && StoredLoginValid(*FMdm, o)) {
      o.SetIDUserApp(o.IDUserApp());
      o.FillListAccess();
    } else {
      o.ClearPassword();
      TLoginWindowProc login;
      {
        std::lock_guard<std::mutex> g(Registry().Lock);
        login = Registry().Login;
      }
      bool ok = false;
      try {
        // With no login window registered, ok stays false and the call ends like a cancelled
        // login.
        ok = login && login(*FMdm, o);
      } catch (const std::exception& e) {
        orv::TDialogs::ErrBox(BaseErrorText(e));
      }
      // Closing with OK is not enough: the window must also have left a user number above 0 in the
      // options.
      if (!ok || o.IDUserApp() <= 0) {
        o.ClearPassword();
        Session() = {};
        Cleanup();
        return false;
      }
    }
    Session() = {o.IDUserApp(), target};
  } else {
    // The user of this process, on a new connection: its session in the
    // base (the changes of users and rights check it).
    OpenUserSession(*FMdm, o);
  }
  return true;
}

bool TStoverkCallFrame::Gate(int32_t kind) {
  if (!LoginGate()) return false;
  if (!CheckAccessRight(BaseOption(), kind)) {
    Cleanup();
    return false;
  }
  return true;
}

// May run twice, once after a failure and again from the destructor. The early return keeps the
// second run, or a frame that was never prepared, from resetting the process-wide options.
void TStoverkCallFrame::Cleanup() {
  if (!FMdm && !FDm) return;
  TBaseOption& o = BaseOption();
  o.NullInterface();
  o.SetAppHandle(0);
  TBaseOption::SetFillListAccess(nullptr);
  FDm.reset();
  FMdm.reset();
}

namespace {

// Uses find, so asking for an unknown kind adds no entry; the result is then an empty function.
TBaseWindowProc WindowFor(int32_t kind) {
  std::lock_guard<std::mutex> g(Registry().Lock);
  auto it = Registry().Windows.find(kind);
  return it == Registry().Windows.end() ? TBaseWindowProc() : it->second;
}

} // namespace

int32_t RunBaseWindow(const std::string& folder, const std::string& language, uintptr_t handle, int32_t kind,
                      int32_t item) {
  TStoverkCallFrame frame(folder, language, handle);
  if (!frame.Prepare()) return 0;
  // Kind 11, for example, needs only the login, and the write right of kind 2 then decides whether
  // it opens read-only. Kinds outside 10 to 12 must pass Gate and report 1 whatever the window
  // returns.
  const bool outForm = kind >= 10 && kind <= 12;
  if (outForm ? !frame.LoginGate() : !frame.Gate(kind)) return 0;
  if (outForm) frame.SetReadOnly(!HasAccessWrite(BaseOption(), BaseKindOf(kind)));
  const TBaseWindowProc window = WindowFor(kind);
  if (!window) {
    orv::TDialogs::ErrBox(BaseWindowUnavailable());
    return 0;
  }
  try {
    const int32_t result = window(frame, item);
    return outForm ? result : 1;
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
    return 0;
  }
}

int32_t RunShowFormPassword(const std::string& folder, const std::string& language, uintptr_t handle) {
  TBaseOption& o = BaseOption();
  o.LoadFromFile(folder + BaseSettingsFileName);
  if (!o.VisiblePassword()) return 1;
  TStoverkCallFrame frame(folder, language, handle);
  if (!frame.Prepare()) return 1;
  // Asked whatever the process did before.
  o.ClearPassword();
  // With User at 0 LoginGate cannot take the same-session path.
  Session() = {};
  frame.LoginGate();
  const int32_t visible = o.VisiblePassword() ? 1 : 0;
  return visible;
}

void RunSetVisiblePassword(const std::string& folder, bool value) {
  TBaseOption& o = BaseOption();
  // User and token are taken before the file is loaded, because the check below compares them with
  // what the file brings in.
  const int32_t user = o.FirstStartDLL() ? 0 : o.IDUserApp();
  const std::string token = o.LoginToken();
  o.SetDirectorySetting(folder);
  o.LoadFromFile(folder + BaseSettingsFileName);
  if (!value) {
    // Only the user logged in in this process, for this folder's base.
    if (user <= 0 || o.IDUserApp() != user || Session().User != user || Session().Target != LoginTarget(o)) return;
    o.SetLoginToken(token);
  } else {
    // Turning the question on needs no login, and it drops the remembered token.
    o.SetLoginToken("");
  }
  // A refused call has returned by now, so nothing is written to the file for it.
  o.SetVisiblePassword(value);
  o.SaveToFile(folder + BaseSettingsFileName);
}

int32_t RunGetVisiblePassword(const std::string& folder) {
  TBaseOption& o = BaseOption();
  o.SetDirectorySetting(folder);
  o.LoadFromFile(folder + BaseSettingsFileName);
  return o.VisiblePassword() ? 1 : 0;
}

std::string RunGetPathToBase(const std::string& folder) {
  return Tmdm::GetPathToBase(folder);
}

bool RunShowFormOpenBase(const std::string& folder, const std::string& language, uintptr_t handle,
                         std::string& pathBase) {
  TBaseOption& o = BaseOption();
  o.SetUILanguage(language);
  o.SetDirectorySetting(folder);
  o.LoadFromFile(folder + BaseSettingsFileName);
  SetLibraryLanguage(language);
  o.SetAppHandle(handle);
  // Setting null hands back the registered chooser, and the next line puts it back; this is how
  // the current one is read.
  TBaseChooser chooser = SetBaseChooser(nullptr);
  SetBaseChooser(chooser);
  bool ok = false;
  {
    // The inner block destroys this module before the owner handle is reset.
    Tmdm mdm;
    try {
      ok = chooser && chooser(mdm, o, true);
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(BaseErrorText(e));
    }
    pathBase = o.GetPathBase();
  }
  o.SetAppHandle(0);
  return ok;
}

std::string RunGetCutName(const std::string& folder, const std::string& language, uintptr_t handle) {
  TStoverkCallFrame frame(folder, language, handle);
  // Only the login is required here, no right. An empty result stands for a failed step, a missing
  // chooser and a failure in the chooser alike.
  if (!frame.Prepare() || !frame.LoginGate()) return "";
  TGrooveChooserProc groove;
  {
    std::lock_guard<std::mutex> g(Registry().Lock);
    groove = Registry().Groove;
  }
  if (!groove) {
    orv::TDialogs::ErrBox(BaseWindowUnavailable());
    return "";
  }
  try {
    return groove(frame, true);
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(BaseErrorText(e));
    return "";
  }
}

} // namespace stoverk
