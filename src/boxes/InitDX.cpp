/*
 * Calls the entry points of two libraries through a resolver, with one flag per library so that a
 * repeated Initialize or Finalize skips what is already done.
 */
#include "boxes/InitDX.h"

#include "base/OrvParams.Paths.h"

namespace orv {

TInitDX::TInitDX(TInitDXResolver resolver) : FResolver(std::move(resolver)) {
  if (!FResolver) {
    FResolver = [this](const std::string& library, const std::string& procedure) -> void* {
      auto& lib = library == "Mebrin" ? FMebrin : FStoverk;
      // Loaded at the first call and kept for the later ones.
      if (!lib) lib = std::make_unique<TDelayedLibrary>(library, TOvFolders::ProgramFolder());
      return lib->Procedure(procedure);
    };
  }
}

TInitDX::~TInitDX() = default;

void TInitDX::Call(const std::string& library, const std::string& procedure) {
  void* p = FResolver(library, procedure);
  if (!p) throw ELibraryLoadError(Format("Procedure with name %s was not found", procedure.c_str()));
  reinterpret_cast<void (*)()>(p)();
  FCalls.push_back(procedure);
}

void TInitDX::Initialize() {
  if (!FFurn) {
    Call("Mebrin", "dxInitializeFurn");
    FFurn = true;
  }
  if (!FBase) {
    try {
      Call("Stoverk", "dxInitializeBase");
    } catch (...) {
      // FFurn is set here and FBase is not, so this releases Mebrin alone.
      Finalize();
      throw;
    }
    FBase = true;
  }
}

void TInitDX::Finalize() {
  if (FFurn) {
    // The flag drops before the call, so a finalization that throws is not repeated by a later
    // Finalize.
    FFurn = false;
    Call("Mebrin", "dxFinalizeFurn");
  }
  if (FBase) {
    FBase = false;
    Call("Stoverk", "dxFinalizeBase");
  }
}

} // namespace orv
