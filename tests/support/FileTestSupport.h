// Helpers of the tests that write files: a fresh folder per test, whole
// files written and read back, python3 as an outside XML reader, the gsf
// tool (libgsf-bin) as an outside reader of compound files, and a save run
// in a child process that dies at a file size limit.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orv::test {

// ORV_TEST_OUTPUT_DIR/<relative>/<suite>.<test>, emptied and made anew: a
// folder of the running test's own, since CTest runs the tests of one
// program as parallel processes.
inline std::string FreshTestDir(const std::filesystem::path& relative) {
  std::filesystem::path p = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / relative;
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    p /= std::string(test->test_suite_name()) + "." + test->name();
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

inline bool HaveGsf() {
  return std::system("command -v gsf >/dev/null 2>&1") == 0;
}

// What a shell command writes to its standard output.
inline std::string RunCommand(const std::string& cmd) {
  std::string out;
  FILE* f = ::popen(cmd.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
    out.append(buf, n);
  ::pclose(f);
  return out;
}

// The bytes of one stream of a compound file, as gsf reads them.
inline void WriteText(const std::string& file, const std::string& text) {
  std::ofstream f(file, std::ios::binary);
  f << text;
}

inline std::string ReadText(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What a python3 program prints that reads the file with xml.etree: `body`
// works on `root` (the document's root element).
inline std::string PyXml(const std::string& file, const std::string& body) {
  const std::string script = file + ".py";
  WriteText(script, "import sys, xml.etree.ElementTree as ET\nroot = ET.parse(sys.argv[1]).getroot()\n" + body + "\n");
  std::string out = RunCommand("python3 '" + script + "' '" + file + "' 2>&1");
  std::filesystem::remove(script);
  return out;
}

inline std::vector<uint8_t> GsfCat(const std::string& file, const std::string& member) {
  std::string out = RunCommand("gsf cat '" + file + "' '" + member + "'");
  return std::vector<uint8_t>(out.begin(), out.end());
}

// Runs prepare, then save under a file size limit of `limit` bytes, in a
// child process without core dumps; the limit's signal kills the child. The
// child exits with 2 when either throws, with 0 when save returns. Gives the
// child's wait status.
inline int RunUnderFileSizeLimit(rlim_t limit, const std::function<void()>& prepare,
                                 const std::function<void()>& save) {
  pid_t pid = ::fork();
  EXPECT_GE(pid, 0);
  if (pid < 0) return 0;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_DFL); // the size limit kills the process
    struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    try {
      prepare();
      struct rlimit lim = {limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &lim);
      save();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

} // namespace orv::test
