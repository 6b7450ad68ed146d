// The calling form shared by the access layer's units: the client
// library's master interface, its failed status as EFbError, a call with a
// throwing status wrapper and a parameter block released with its scope.
// Private to src/platform/firebird.
#pragma once

#include <firebird/Interface.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/firebird/FbDatabase.h"

namespace orv::fbcall {

using namespace Firebird;

// The client library's master interface; the engine's configuration
// folder is set up before the library is first used.
inline IMaster* Master() {
  static IMaster* master = [] {
    FbEngineFolder();
    return fb_get_master_interface();
  }();
  return master;
}

// The items of a status vector (isc_arg_end ends it).
std::vector<TFbStatusArg> StatusArgs(const intptr_t* v);

// The text of a failed status (its lines joined by line breaks), its first
// Firebird code and its items.
inline EFbError ToError(const IStatus* status) {
  char buffer[2048] = {};
  Master()->getUtilInterface()->formatStatus(buffer, sizeof(buffer) - 1, const_cast<IStatus*>(status));
  std::string text(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  int64_t code = 0;
  const intptr_t* v = status->getErrors();
  if (v && v[0] == isc_arg_gds) code = static_cast<int64_t>(v[1]);
  return EFbError(text, code, StatusArgs(v));
}

// While it lives, the calling thread's character type is UTF-8: the engine
// turns a UTF-8 file name into the system's code set of the thread that
// first names a file (and keeps that choice), and the suite's paths are
// UTF-8 bytes on disk whatever the process's locale, or none set, says.
class TUtf8FileNames {
public:
  TUtf8FileNames();
  ~TUtf8FileNames();
  TUtf8FileNames(const TUtf8FileNames&) = delete;
  TUtf8FileNames& operator=(const TUtf8FileNames&) = delete;

private:
  void* FOld = nullptr;
};

// Runs f with a throwing status wrapper and turns Firebird's exception into
// EFbError.
// One status object per thread, cleared before each call.
struct TThreadStatus {
  IStatus* S = Master()->getStatus();
  ~TThreadStatus() { S->dispose(); }
};

template <typename F> auto Call(F&& f) -> decltype(f(std::declval<ThrowStatusWrapper&>())) {
  thread_local TThreadStatus holder;
  holder.S->init();
  ThrowStatusWrapper status(holder.S);
  try {
    return f(status);
  } catch (const FbException& e) {
    throw ToError(e.getStatus());
  }
}

class TXpb {
public:
  TXpb(ThrowStatusWrapper& st, unsigned kind) : FSt(st) {
    FXpb = Master()->getUtilInterface()->getXpbBuilder(&st, kind, nullptr, 0);
  }
  ~TXpb() { FXpb->dispose(); }
  IXpbBuilder* operator->() const { return FXpb; }
  unsigned Length() { return FXpb->getBufferLength(&FSt); }
  const unsigned char* Buffer() { return FXpb->getBuffer(&FSt); }

private:
  ThrowStatusWrapper& FSt;
  IXpbBuilder* FXpb;
};

} // namespace orv::fbcall
