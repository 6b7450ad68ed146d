/*
 * Loads a shared library by its full path, looks up entry points by name, and checks the exact
 * error text when either step fails. The zlib the tests already run with serves as a library that
 * surely exists.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <zlib.h>

#include "platform/DynamicLibrary.h"

using namespace orv;

namespace {
// The full file name of the zlib the tests are linked with.
std::string ZlibFile() {
  // dladdr returns zero on failure, and the empty string then stops the test at its first
  // assertion.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&zlibVersion), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}
} // namespace

TEST(DynamicLibrary, LoadsByAbsolutePathAndFindsEntryPoints) {
  std::string file = ZlibFile();
  ASSERT_FALSE(file.empty());
  TDynamicLibrary lib;
  lib.Load(file);
  auto version = reinterpret_cast<const char* (*)()>(lib.Procedure("zlibVersion"));
  EXPECT_STREQ(version(), zlibVersion());
  try {
    lib.Procedure("NoSuchEntry");
    FAIL();
  } catch (const ELibraryLoadError& e) {
    EXPECT_STREQ(e.what(), "Procedure with name NoSuchEntry was not found");
  }
}

TEST(DynamicLibrary, MissingOrRelativeLibrariesRaiseALoadErrorNamingThem) {
  TDynamicLibrary lib;
  try {
    lib.Load("/nowhere/libEstimate.so");
    FAIL();
  } catch (const ELibraryLoadError& e) {
    EXPECT_STREQ(e.what(), "Can not load library /nowhere/libEstimate.so");
  }
  // A bare name is never searched for along the system's library path.
  EXPECT_THROW(lib.Load("libz.so.1"), ELibraryLoadError);

  // Building the object must not raise for a missing folder; the load error comes from the first
  // Procedure call. The name Estimate turns into the file name libEstimate.so.
  TDelayedLibrary delayed("Estimate", "/nowhere");
  EXPECT_EQ(delayed.FullFileName(), "/nowhere/libEstimate.so");
  try {
    delayed.Procedure("RunEstimate");
    FAIL();
  } catch (const ELibraryLoadError& e) {
    EXPECT_STREQ(e.what(), "Can not load library /nowhere/libEstimate.so");
  }
}
