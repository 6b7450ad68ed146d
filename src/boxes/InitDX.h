// The binding of the sibling libraries at start and their release at exit:
// Mebrin's dxInitializeFurn, then Stoverk's dxInitializeBase; at exit
// dxFinalizeFurn, then dxFinalizeBase. Both libraries come from the program
// folder; one that cannot be bound stops the start (ELibraryLoadError
// naming its file).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DynamicLibrary.h"

namespace orv {

// Finds an entry point of a library ("Mebrin", "Stoverk"); raises
// ELibraryLoadError when it cannot.
using TInitDXResolver = std::function<void*(const std::string& library, const std::string& procedure)>;

class TInitDX {
public:
  // Without a resolver the libraries are loaded from the program folder.
  explicit TInitDX(TInitDXResolver resolver = {});
  ~TInitDX();

  // dxInitializeFurn then dxInitializeBase. When the second cannot be bound
  // the first is finalized again before the error goes on.
  void Initialize();
  // The finalizations of what was initialized, Mebrin's first.
  void Finalize();

  // The entry points called so far, in order (for the start-up trace).
  const std::vector<std::string>& Calls() const { return FCalls; }

private:
  void Call(const std::string& library, const std::string& procedure);

  TInitDXResolver FResolver;
  std::unique_ptr<TDelayedLibrary> FMebrin, FStoverk;
  bool FFurn = false, FBase = false;
  std::vector<std::string> FCalls;
};

} // namespace orv
