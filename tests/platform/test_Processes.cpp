/*
 * Starts small shell scripts through StartProgram and checks that arguments and the working folder
 * arrive unchanged and that each kind of failure gives its own code. The scripts live in a folder
 * made for each test, and one reports back through a file the test waits for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/FileUtils.h"
#include "platform/Processes.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

class ProcessesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("orv_proc_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string Script(const std::string& name, const std::string& body, fs::perms perms) {
    fs::path p = Dir / name;
    // The temporary stream closes the file at the end of the statement; Linux refuses to execute a
    // file that is still open for writing.
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, perms);
    return p.string();
  }
  static std::string WaitForFile(const fs::path& p) {
    // Waits at most 200 x 20 ms, about 4 seconds. If the file doesn't come, the result is an empty
    // string and the caller's comparison fails.
    for (int i = 0; i < 200 && !fs::exists(p); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The file exists as soon as the script's first command opens it, so the remaining lines get a
    // little time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Dir;
};

} // namespace

TEST_F(ProcessesTest, ArgumentsArriveUnchangedWithoutAShell) {
  std::string prog =
      Script("echoargs", "pwd > out.txt\nfor a in \"$@\"; do echo \"[$a]\" >> out.txt; done\n", fs::perms::owner_all);
  TStartResult r = StartProgram(prog, {"a file; $(rm -rf x) name.ldw", "/T"}, Dir.string());
  ASSERT_TRUE(r.Ok()) << r.Code;
  std::string out = WaitForFile(Dir / "out.txt");
  // The temporary folder may be reached through a link, so its resolved path is compared with what
  // pwd printed.
  EXPECT_EQ(out, fs::canonical(Dir).string() + "\n[a file; $(rm -rf x) name.ldw]\n[/T]\n");
}

TEST_F(ProcessesTest, FailuresGiveTheirReasonCodes) {
  std::string noExec = Script("noexec", "exit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(StartProgram(noExec, {}, "").Code, START_ACCESS_DENIED);
  EXPECT_EQ(StartProgram((Dir / "missing").string(), {}, "").Code, START_FILE_NOT_FOUND);
  // Here noexec is a file used as a folder, which counts as a bad path and not as a missing file.
  EXPECT_EQ(StartProgram((Dir / "noexec" / "x").string(), {}, "").Code, START_PATH_NOT_FOUND);
  EXPECT_EQ(StartProgram(Dir.string(), {}, "").Code, START_ACCESS_DENIED);
  std::string prog = Script("ok", "exit 0\n", fs::perms::owner_all);
  EXPECT_EQ(StartProgram(prog, {}, (Dir / "nowhere").string()).Code, START_PATH_NOT_FOUND);
  // An executable file that is no program at all.
  fs::path junk = Dir / "junk";
  // The literal is split because the E of ELF is a hexadecimal digit and would be read as part of
  // the escape.
  std::ofstream(junk) << "\x7f"
                         "ELF garbage";
  fs::permissions(junk, fs::perms::owner_all);
  EXPECT_EQ(StartProgram(junk.string(), {}, "").Code, START_BAD_FORMAT);
}
