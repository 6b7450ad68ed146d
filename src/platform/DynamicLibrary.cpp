#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include "platform/FileUtils.h"

namespace orv {

std::string LibraryFileName(const std::string& name) {
  return "lib" + name + ".so";
}

TDynamicLibrary::~TDynamicLibrary() {
  Unload();
}

void TDynamicLibrary::Load(const std::string& fileName) {
  Unload();
  // Only absolute paths: a bare name would be searched along the system's
  // library path, where a foreign file of that name could be picked up.
  if (fileName.empty() || fileName[0] != '/')
    throw ELibraryLoadError(Format("Can not load library %s", fileName.c_str()));
  FHandle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) throw ELibraryLoadError(Format("Can not load library %s", fileName.c_str()));
  FFileName = fileName;
}

void TDynamicLibrary::Unload() {
  if (FHandle) ::dlclose(FHandle);
  FHandle = nullptr;
  FFileName.clear();
}

void* TDynamicLibrary::Procedure(const std::string& name) const {
  void* p = FHandle ? ::dlsym(FHandle, name.c_str()) : nullptr;
  if (!p) throw ELibraryLoadError(Format("Procedure with name %s was not found", name.c_str()));
  return p;
}

TDelayedLibrary::TDelayedLibrary(std::string name, std::string folder)
    : FName(std::move(name)), FFolder(std::move(folder)) {}

std::string TDelayedLibrary::FullFileName() const {
  return IncludeTrailingPathDelimiter(FFolder) + LibraryFileName(FName);
}

void* TDelayedLibrary::Procedure(const std::string& name) {
  std::lock_guard<std::mutex> g(FLock);
  if (!FLibrary.Loaded()) FLibrary.Load(FullFileName());
  return FLibrary.Procedure(name);
}

} // namespace orv
