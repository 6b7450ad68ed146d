/*
 * Resolves a folder number through the registered provider, or through the environment when none
 * is set, then creates the folder. The provider is shared by the process and is read and replaced
 * under one lock.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <mutex>

#include "platform/FileUtils.h"

namespace orv {

namespace {
// A local static is built on first use, so a provider can be registered even while other globals
// are still being initialised.
std::mutex& ProviderLock() {
  static std::mutex m;
  return m;
}
TSpecialFolderProvider& Provider() {
  static TSpecialFolderProvider p;
  return p;
}
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
// An XDG base folder: absolute paths only, as the XDG rules say.
std::string XdgFolder(const char* var, const char* underHome) {
  std::string v = Env(var);
  // A relative value counts as unset, and the folder under HOME is used.
  if (!v.empty() && v[0] == '/') return v;
  std::string home = Env("HOME");
  if (home.empty()) return std::string();
  return IncludeTrailingPathDelimiter(home) + underHome;
}
} // namespace

TSpecialFolderProvider SetSpecialFolderProvider(TSpecialFolderProvider provider) {
  std::lock_guard<std::mutex> g(ProviderLock());
  TSpecialFolderProvider old = std::move(Provider());
  Provider() = std::move(provider);
  return old;
}

std::string PlainSpecialFolder(int csidl) {
  switch (csidl) {
  case CSIDL_APPDATA: return XdgFolder("XDG_DATA_HOME", ".local/share");
  case CSIDL_PERSONAL: return XdgFolder("XDG_DOCUMENTS_DIR", "Documents");
  default: return std::string();
  }
}

std::string GetSpecialFolder(int csidl) {
  TSpecialFolderProvider p;
  {
    // Copies the provider and releases the lock before calling it; a provider that itself called
    // SetSpecialFolderProvider would otherwise deadlock.
    std::lock_guard<std::mutex> g(ProviderLock());
    p = Provider();
  }
  std::string folder = p ? p(csidl) : PlainSpecialFolder(csidl);
  if (folder.empty() || !ForceDirectories(folder)) throw Exception("Can not find application data directory");
  return IncludeTrailingPathDelimiter(folder);
}

} // namespace orv
