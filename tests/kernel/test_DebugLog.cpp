/*
 * Runs the debug log against a file of its own per test and reads the result back as raw bytes.
 * The existence of the file when StartDebugLog is called switches logging on, so a test that wants
 * entries first creates it with WriteFile. The log's state is shared by the whole process, which
 * is why the fixture ends it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

class DebugLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
    FPath = std::string(ORV_TEST_OUTPUT_DIR) + "/kernel_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "DS.log";
    std::filesystem::remove(FPath);
  }
  void TearDown() override {
    // Ends a log that the test left running, as the deleted-file test does, before its file is
    // removed.
    FinishDebugLog();
    std::filesystem::remove(FPath);
  }
  // Binary mode keeps CR LF as given, and the temporary stream closes the file at the end of the
  // statement.
  void WriteFile(const std::string& text) { std::ofstream(FPath, std::ios::binary) << text; }
  std::vector<std::string> Lines() {
    std::ifstream in(FPath, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = all.str();
    size_t start = 0;
    // start moves past each CR LF, so text after the last one leaves it short of the size:
    // "a\r\nb" ends with start 3 and size 4.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }
  std::string FPath;
};

const std::regex StartLine(R"(Start: \d\d\.\d\d\.\d{4} \d{1,2}:\d\d:\d\d)");
const std::regex FinishLine(R"(Finish: \d\d\.\d\d\.\d{4} \d{1,2}:\d\d:\d\d)");

} // namespace

TEST_F(DebugLogTest, TheDefaultFileLiesBesideTheProgram) {
  EXPECT_EQ(DefaultDebugLogFileName(), ChangeFileExt(ProgramFileName(), "") + "DS.log");
}

TEST_F(DebugLogTest, WithoutTheFileNothingIsWritten) {
  StartDebugLog(FPath);
  EXPECT_FALSE(DebugLogActive());
  WriteDebugLog("entry");
  FinishDebugLog();
  EXPECT_FALSE(std::filesystem::exists(FPath));
}

TEST_F(DebugLogTest, AnExistingFileIsEmptiedAndFilledLineByLine) {
  WriteFile("old content\r\nfrom the last run\r\n");
  StartDebugLog(FPath);
  EXPECT_TRUE(DebugLogActive());
  WriteDebugLog("first entry");
  WriteDebugLog(""); // adds no line
  WriteDebugLog("Полка");
  WriteDebugLog("Ω"); // not in the ANSI code page
  TDesigner3D ds;
  ds.GLWriteLog("pixel format 7");
  FinishDebugLog();
  EXPECT_FALSE(DebugLogActive());
  WriteDebugLog("after the end");

  const std::vector<std::string> lines = Lines();
  // Start, four entries and Finish; the old content, the empty entry and the one after the end are
  // absent.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(std::regex_match(lines[0], StartLine)) << lines[0];
  EXPECT_EQ(lines[1], "first entry");
  EXPECT_EQ(lines[2], "\xCF\xEE\xEB\xEA\xE0"); // Windows-1251
  EXPECT_EQ(lines[3], "?");
  EXPECT_EQ(lines[4], std::to_string(ds.DesignerNumber()) + ":pixel format 7");
  EXPECT_TRUE(std::regex_match(lines[5], FinishLine)) << lines[5];
}

TEST_F(DebugLogTest, AFileDeletedWhileRunningIsNotCreatedAgain) {
  WriteFile("");
  StartDebugLog(FPath);
  std::filesystem::remove(FPath);
  WriteDebugLog("lost");
  EXPECT_TRUE(DebugLogActive()); // a file that cannot be opened loses the entry only
  EXPECT_FALSE(std::filesystem::exists(FPath));
}

TEST_F(DebugLogTest, EntriesFromSeveralThreadsNeverInterleave) {
  WriteFile("");
  StartDebugLog(FPath);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i)
        WriteDebugLog("thread " + std::to_string(t) + " entry " + std::to_string(i));
    });
  // Joined before the log is finished, since entries written afterwards would be dropped.
  for (std::thread& th : threads)
    th.join();
  FinishDebugLog();
  const std::vector<std::string> lines = Lines();
  // 4 * 50 entries plus the Start and Finish lines.
  ASSERT_EQ(lines.size(), 202u);
  const std::regex entry(R"(thread \d entry \d+)");
  // Skips those two lines. The order of the entries is left open, as the threads run freely.
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], entry)) << lines[i];
}
