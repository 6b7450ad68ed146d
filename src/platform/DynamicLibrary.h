// Shared libraries loaded at run time by absolute path, and their entry
// points found by name. A library that cannot be loaded raises
// ELibraryLoadError "Can not load library %s" with its file name, a missing
// entry point "Procedure with name %s was not found".
#pragma once

#include <mutex>
#include <string>

#include "platform/Exceptions.h"

namespace orv {

class ELibraryLoadError : public Exception {
public:
  using Exception::Exception;
};

// The platform's file name of a library of the suite ("Estimate" gives
// "libEstimate.so").
std::string LibraryFileName(const std::string& name);

class TDynamicLibrary {
public:
  TDynamicLibrary() = default;
  ~TDynamicLibrary();
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

  // Loads the file (an absolute path); raises ELibraryLoadError.
  void Load(const std::string& fileName);
  bool Loaded() const { return FHandle != nullptr; }
  void Unload();
  // Raises ELibraryLoadError when the library has no such entry point.
  void* Procedure(const std::string& name) const;
  const std::string& FileName() const { return FFileName; }

private:
  void* FHandle = nullptr;
  std::string FFileName;
};

// A library bound on first use: the first Procedure call loads it from its
// folder (the program folder of the caller). Safe to use from several
// threads.
class TDelayedLibrary {
public:
  TDelayedLibrary(std::string name, std::string folder);
  void* Procedure(const std::string& name);
  template <class F> F Function(const std::string& name) { return reinterpret_cast<F>(Procedure(name)); }
  std::string FullFileName() const;

private:
  std::string FName, FFolder;
  std::mutex FLock;
  TDynamicLibrary FLibrary;
};

} // namespace orv
