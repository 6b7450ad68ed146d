// Fixtures of the tests that use Firebird's embedded engine.
//
// Every test program keeps its bases and the engine's lock files in one
// private folder (FIREBIRD_LOCK points there, set before the first
// attachment), removed when the program ends. TTestMaterialBase gives each
// test its own copy of one template materials base, which CreateMaterialBase
// makes once per program. An embedded base is opened by one process at a
// time, so Isql() detaches this process before the outside reader runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>

#include <ibase.h>

#include "FileTestSupport.h"
#include "platform/firebird/FbDatabase.h"

// The address sanitizer's leak report leaves out the one-time caches that
// the client library, the engine and their helpers (ICU, iconv, the Srp
// arithmetic) keep until the process ends; written once in one source file
// of each test program, as ORV_FIREBIRD_LEAK_SUPPRESSIONS().
#define ORV_FIREBIRD_LEAK_SUPPRESSIONS()                                                                               \
  extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {                  \
    return "leak:libfbclient.so\nleak:libEngine12.so\nleak:libicuuc.so\nleak:libicui18n.so\n"                          \
           "leak:libtommath.so\nleak:libSrp.so\n";                                                                     \
  }

namespace orv::test {

// The program's private folder for bases and lock files.
inline const std::filesystem::path& FirebirdTestRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fbtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the test folder");
    const std::filesystem::path p(pattern);
    std::filesystem::create_directories(p / "lock");
    ::setenv("FIREBIRD_LOCK", (p / "lock").c_str(), 1);
    static const std::string saved = p.string();
    std::atexit([] {
      fb_shutdown(0, fb_shutrsn_app_stopped);
      std::error_code ec;
      std::filesystem::remove_all(saved, ec);
    });
    return p;
  }();
  return root;
}

// A new file name in the private folder (the file itself is not made).
inline std::string NewTestBaseName(const std::string& stem) {
  static int counter = 0;
  return (FirebirdTestRoot() / (stem + "-" + std::to_string(++counter) + ".fdb")).string();
}

// An embedded attachment to file, connected.
inline std::unique_ptr<TFbDatabase> AttachEmbedded(const std::string& file, const std::string& user = "SYSDBA",
                                                   const std::string& role = "") {
  auto db = std::make_unique<TFbDatabase>();
  db->Params().FileName = file;
  db->Params().User = user;
  db->Params().Role = role;
  db->Attach();
  return db;
}

// What isql-fb prints for the statements in sql, run on file (embedded,
// as SYSDBA, UTF-8), standard error included.
inline std::string IsqlOnFile(const std::string& file, const std::string& sql) {
  const std::string input = file + ".isql.sql";
  {
    std::ofstream f(input, std::ios::binary);
    f << sql << "\n";
  }
  std::string out = RunCommand("isql-fb -q -u SYSDBA -ch UTF8 -i '" + input + "' '" + file + "' 2>&1");
  std::filesystem::remove(input);
  return out;
}

// The first word isql-fb prints after the column heading of a one-value
// query run with "SET LIST ON": the value of "NAME  value" lines.
inline std::string IsqlValue(const std::string& output, const std::string& name) {
  size_t p = 0;
  while ((p = output.find(name, p)) != std::string::npos) {
    const bool startOfLine = p == 0 || output[p - 1] == '\n';
    const size_t after = p + name.size();
    if (startOfLine && after < output.size() && output[after] == ' ') {
      size_t b = output.find_first_not_of(' ', after);
      size_t e = output.find('\n', b);
      return output.substr(b, e == std::string::npos ? std::string::npos : e - b);
    }
    p = after;
  }
  return {};
}

// A Firebird server of the test's own: a root folder with its own
// firebird.conf (a free port on 127.0.0.1 only, its own security database
// and IPC name), databases.conf and copies of the engine's plugins/, intl/
// and firebird.msg; a security database whose SYSDBA has a random
// password; /usr/sbin/firebird started on that root and awaited on its
// port. The destructor ends that one process by its id and removes the
// root. Started() is false (with Failure() saying why) where the server
// package is missing.
class TPrivateFirebirdServer {
public:
  static constexpr const char* EngineDir = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
  static constexpr const char* ServerBinary = "/usr/sbin/firebird";

  TPrivateFirebirdServer() {
    try {
      Start();
    } catch (const std::exception& e) {
      FFailure = e.what();
      Stop();
    }
  }
  ~TPrivateFirebirdServer() { Stop(); }
  TPrivateFirebirdServer(const TPrivateFirebirdServer&) = delete;
  TPrivateFirebirdServer& operator=(const TPrivateFirebirdServer&) = delete;

  bool Started() const { return FPid > 0; }
  const std::string& Failure() const { return FFailure; }
  int Port() const { return FPort; }
  pid_t Pid() const { return FPid; }
  const std::string& Root() const { return FRoot; }
  const std::string& Password() const { return FPassword; }
  // "127.0.0.1/<port>", the server part of a connection string.
  std::string ServerName() const { return "127.0.0.1/" + std::to_string(FPort); }
  // A path for a new base inside the root.
  std::string NewBasePath(const std::string& stem) const {
    static int counter = 0;
    return FRoot + "/" + stem + "-" + std::to_string(++counter) + ".fdb";
  }

private:
  static int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof(a);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      if (fd >= 0) ::close(fd);
      throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(a.sin_port);
  }
  static bool PortOpen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
  }
  static std::string RandomPassword() {
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::string p;
    for (int i = 0; i < 20; ++i)
      p += alphabet[rd() % (sizeof(alphabet) - 1)];
    return p;
  }
  std::string Env() const {
    return "FIREBIRD='" + FRoot + "' FIREBIRD_LOCK='" + FRoot + "/lock' FIREBIRD_BOOT_BUILD=1 ";
  }

  void Start() {
    namespace fs = std::filesystem;
    if (!fs::exists(ServerBinary) || !fs::exists(fs::path(EngineDir) / "plugins"))
      throw std::runtime_error("the Firebird server is not installed");
    FRoot = (FirebirdTestRoot() / ("server-" + std::to_string(::getpid()) + "-" + std::to_string(FreePort()))).string();
    fs::create_directories(FRoot + "/lock");
    fs::copy(fs::path(EngineDir) / "plugins", FRoot + "/plugins", fs::copy_options::recursive);
    fs::copy(fs::path(EngineDir) / "intl", FRoot + "/intl",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // intl/fbintl.conf may be a link into /etc: a copy of its text instead.
    fs::remove(FRoot + "/intl/fbintl.conf");
    fs::copy_file(fs::canonical(fs::path(EngineDir) / "intl/fbintl.conf"), FRoot + "/intl/fbintl.conf");
    fs::copy_file(fs::path(EngineDir) / "firebird.msg", FRoot + "/firebird.msg");
    fs::copy_file(fs::canonical(fs::path(EngineDir) / "plugins.conf"), FRoot + "/plugins.conf");
    FPort = FreePort();
    {
      std::ofstream conf(FRoot + "/firebird.conf");
      conf << "RemoteServicePort = " << FPort << "\n"
           << "RemoteBindAddress = 127.0.0.1\n"
           << "SecurityDatabase = " << FRoot << "/security3.fdb\n"
           << "IpcName = orv_test_" << ::getpid() << "_" << FPort << "\n"
           << "ServerMode = Super\n"
           << "AuthServer = Srp\nUserManager = Srp\n"
           << "GuardianOption = 0\n";
    }
    std::ofstream(FRoot + "/databases.conf") << "security.db = " << FRoot << "/security3.fdb\n";
    FPassword = RandomPassword();
    // The security database and its SYSDBA, made by isql-fb on this root's
    // engine (embedded, the server is not running yet).
    const std::string init = FRoot + "/init.sql";
    std::ofstream(init) << "CREATE DATABASE '" << FRoot << "/security3.fdb' USER 'SYSDBA';\n"
                        << "CREATE USER SYSDBA PASSWORD '" << FPassword << "' USING PLUGIN Srp;\n"
                        << "COMMIT;\n";
    const std::string out = RunCommand(Env() + "isql-fb -q -i '" + init + "' 2>&1");
    fs::remove(init);
    if (!fs::exists(FRoot + "/security3.fdb")) throw std::runtime_error("no security database: " + out);
    if (!out.empty()) throw std::runtime_error("the security database: " + out);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      ::setenv("FIREBIRD", FRoot.c_str(), 1);
      ::setenv("FIREBIRD_LOCK", (FRoot + "/lock").c_str(), 1);
      const std::string log = FRoot + "/server.log";
      if (std::FILE* f = std::freopen(log.c_str(), "w", stdout)) (void)f;
      if (std::FILE* f = std::freopen(log.c_str(), "a", stderr)) (void)f;
      ::execl(ServerBinary, ServerBinary, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    FPid = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!PortOpen(FPort)) {
      int status = 0;
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        throw std::runtime_error("the server ended at once");
      }
      if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the server did not listen");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Stop() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      int status = 0;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (::waitpid(FPid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(FPid, SIGKILL);
          ::waitpid(FPid, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      FPid = -1;
    }
    if (!FRoot.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(FRoot, ec);
    }
  }

  std::string FRoot;
  std::string FPassword;
  std::string FFailure;
  int FPort = 0;
  pid_t FPid = -1;
};

} // namespace orv::test

// Programs that link the Stoverk library (its use only, below, needs it).
#include "stoverk/Un_ExtEmptyBase.h"

namespace orv::test {

// A materials base of its own for one test: a copy of the closed template
// file, attached on first use through Db(), removed with the fixture.
class TTestMaterialBase {
public:
  TTestMaterialBase() : FFile(NewTestBaseName("base")) { std::filesystem::copy_file(TemplateFile(), FFile); }
  ~TTestMaterialBase() {
    FDb.reset();
    std::error_code ec;
    std::filesystem::remove(FFile, ec);
  }
  TTestMaterialBase(const TTestMaterialBase&) = delete;
  TTestMaterialBase& operator=(const TTestMaterialBase&) = delete;

  const std::string& FileName() const { return FFile; }
  TFbDatabase& Db() {
    if (!FDb) FDb = AttachEmbedded(FFile);
    return *FDb;
  }
  // One more attachment of this process to the same base.
  std::unique_ptr<TFbDatabase> SecondAttachment(const std::string& user = "SYSDBA", const std::string& role = "") {
    return AttachEmbedded(FFile, user, role);
  }
  // Detaches Db() (the outside reader is another process) and runs isql-fb.
  std::string Isql(const std::string& sql) {
    FDb.reset();
    return IsqlOnFile(FFile, sql);
  }

  // The template: made by CreateMaterialBase in "ru" once per program and
  // kept beside the test output for the other processes of the same build
  // (ctest runs each test alone), named by the scripts and this program's
  // build time so that a changed script or program makes a new one.
  static const std::string& TemplateFile() {
    static const std::string file = [] {
      std::error_code ec;
      const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
      const auto stamp = ec ? 0 : std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
      const size_t key = std::hash<std::string>{}(stoverk::LoadScriptResource("BASE_SCRIPT") +
                                                  stoverk::LoadScriptResource("BASE_DATA") + std::to_string(stamp));
      const std::filesystem::path dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "firebird";
      const std::string shared = (dir / ("template-" + std::to_string(key) + ".fdb")).string();
      if (std::filesystem::exists(shared)) return shared;
      const std::string f = (FirebirdTestRoot() / "template.fdb").string();
      std::string message;
      if (stoverk::CreateMaterialBaseWith(f, "ru", stoverk::TCreateBaseConnection{}, &message) != 1)
        throw std::runtime_error("the template base was not made: " + message);
      // Published whole or not at all: a copy, then a rename in its folder.
      std::filesystem::create_directories(dir, ec);
      const std::string part = shared + "." + std::to_string(::getpid());
      if (!ec && std::filesystem::copy_file(f, part, ec) && !ec) std::filesystem::rename(part, shared, ec);
      std::filesystem::remove(part, ec);
      return f;
    }();
    return file;
  }

private:
  std::string FFile;
  std::unique_ptr<TFbDatabase> FDb;
};

} // namespace orv::test
