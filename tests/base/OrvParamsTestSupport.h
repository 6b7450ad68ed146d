// A sandbox for the settings tests: a temporary home (application data and
// documents), a program folder of its own and a settings file in it, never
// the real ones.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/OrvParams.h"
#include "platform/FileUtils.h"

namespace orv::test {

// Gives a test its own temporary directory tree and points the home variables and the program
// folder at it until destruction. The constructor saves each variable before changing it; the
// destructor restores them and then deletes the tree. This state belongs to the whole process, so
// two sandboxes alive at once would disturb each other.
class TSettingsSandbox {
public:
  TSettingsSandbox() {
    namespace fs = std::filesystem;
    static int counter = 0;
    // The process id and counter keep names apart: the third sandbox of process 812 ends in
    // _812_3.
    Root =
        (fs::temp_directory_path() / ("orv_settings_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
            .string() +
        "/";
    fs::remove_all(Root);
    fs::create_directories(Root + "prog");
    SaveEnv("HOME", (Root + "home").c_str());
    SaveEnv("XDG_DATA_HOME", nullptr);
    SaveEnv("XDG_DOCUMENTS_DIR", nullptr);
    TOvFolders::SetProgramFolder(Root + "prog/");
  }
  ~TSettingsSandbox() {
    TOvFolders::SetProgramFolder("");
    for (auto& [name, value] : FEnv) {
      if (value.first)
        setenv(name.c_str(), value.second.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::filesystem::remove_all(Root);
  }
  std::string Program() const { return Root + "prog/"; }
  std::string AppData() const { return Root + "home/.local/share/"; }
  std::string Documents() const { return Root + "home/Documents/Orvel8/"; }

  static void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string Root;

private:
  void SaveEnv(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The flag tells an unset variable from an empty one, and the text is copied because setenv
    // may invalidate the pointer from getenv.
    FEnv.emplace_back(name, std::make_pair(old != nullptr, old ? std::string(old) : std::string()));
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> FEnv;
};

} // namespace orv::test
