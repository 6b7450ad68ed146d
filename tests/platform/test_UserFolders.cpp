/*
 * Checks how the special folders follow from HOME and the XDG variables, and how a registered
 * provider takes their place. Environment and provider belong to the whole process, so both are
 * put back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FileUtils.h"
#include "platform/UserFolders.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {
// Sets an environment variable for the life of the object.
class TEnv {
public:
  // A null value removes the variable. The old value is copied, as the pointer from getenv may not
  // survive the change.
  TEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old, FHad = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~TEnv() {
    if (FHad)
      setenv(FName.c_str(), FOld.c_str(), 1);
    else
      unsetenv(FName.c_str());
  }

private:
  std::string FName, FOld;
  // Tells a variable that was unset from one that was set but empty.
  bool FHad = false;
};
} // namespace

TEST(SpecialFolders, FromTheEnvironmentAndCreated) {
  fs::path dir = fs::temp_directory_path() / ("orv_special_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  TEnv home("HOME", dir.c_str());
  TEnv data("XDG_DATA_HOME", nullptr);
  TEnv docs("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), (dir / ".local/share/").string());
  // Nothing in the test made this folder, so asking for it must have created it.
  EXPECT_TRUE(DirectoryExists((dir / ".local/share").string()));
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), (dir / "Documents/").string());
  {
    // These two end with the block, which leaves both variables unset again.
    TEnv data2("XDG_DATA_HOME", (dir / "data").c_str());
    TEnv rel("XDG_DOCUMENTS_DIR", "relative/docs"); // not absolute: ignored
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), (dir / "data/").string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), (dir / "Documents/").string());
  }
  // A registered provider answers instead.
  TSpecialFolderProvider old = SetSpecialFolderProvider([&](int) { return (dir / "qt").string(); });
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), (dir / "qt/").string());
  // An empty answer raises an error and does not fall back to the environment.
  SetSpecialFolderProvider([](int) { return std::string(); });
  try {
    GetSpecialFolder(CSIDL_APPDATA);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Can not find application data directory");
  }
  SetSpecialFolderProvider(old);
  fs::remove_all(dir);
}
