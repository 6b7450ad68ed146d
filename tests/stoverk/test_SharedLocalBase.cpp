// Two programs on one local base: this test program started again as a
// second process, which runs the disabled test SharedBaseChild.Program on
// the commands it reads from its standard input (one a line, answered by a
// line "= <answer>"), through the same connection, locks and data module
// as the programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "StoverkTestSupport.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"

// The leak suppressions of the program are written in test_Un_ExtEmptyBase.cpp.

namespace stoverk {
namespace {

using namespace std::chrono_literals;

constexpr const char* ChildBaseVariable = "ORV_SHARED_BASE_CHILD";

// Tasks of the event listener, run when the owner pumps them.
class TTasks {
public:
  TEventDispatcher Dispatcher() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> g(FLock);
      FTasks.push_back(std::move(task));
      FCv.notify_all();
    };
  }
  // Waits for a task up to limit, then runs what is queued.
  int WaitAndPump(std::chrono::milliseconds limit = 10s) {
    std::deque<std::function<void()>> tasks;
    {
      std::unique_lock<std::mutex> l(FLock);
      FCv.wait_for(l, limit, [&] { return !FTasks.empty(); });
      tasks.swap(FTasks);
    }
    for (auto& t : tasks)
      t();
    return static_cast<int>(tasks.size());
  }

private:
  std::mutex FLock;
  std::condition_variable FCv;
  std::deque<std::function<void()>> FTasks;
};

// The second program, as the parent test drives it.
class TSecondProgram {
public:
  explicit TSecondProgram(const std::string& base) {
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a process with threads.
    char exe[4096] = {};
    if (::readlink("/proc/self/exe", exe, sizeof(exe) - 1) <= 0) throw std::runtime_error("no program file");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      env.emplace_back(*e);
    env.push_back(std::string(ChildBaseVariable) + "=" + base);
    std::vector<char*> envp;
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=SharedBaseChild.DISABLED_Program", all = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe, filter.data(), all.data(), nullptr};
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe");
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      ::execve(exe, argv, envp.data());
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    FIn = toChild[1];
    FOut = ::fdopen(fromChild[0], "r");
  }
  ~TSecondProgram() {
    if (FPid > 0) {
      Send("quit");
      ::close(FIn);
      int status = 0;
      ::waitpid(FPid, &status, 0);
    }
    if (FOut) std::fclose(FOut);
  }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(FIn, text.data(), text.size()) < 0) ADD_FAILURE() << "the second program is gone";
  }
  // The answer of the next command; "<gone>" when the program ended.
  std::string Ask(const std::string& command) {
    Send(command);
    return Answer();
  }
  std::string Answer() {
    char line[8192];
    while (std::fgets(line, sizeof(line), FOut)) {
      std::string s(line);
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
      if (s.rfind("= ", 0) == 0) return s.substr(2);
    }
    return "<gone>";
  }
  void Kill() {
    ::kill(FPid, SIGKILL);
    int status = 0;
    ::waitpid(FPid, &status, 0);
    FPid = -1;
  }

private:
  pid_t FPid = -1;
  int FIn = -1;
  std::FILE* FOut = nullptr;
};

// The second program's side: connects as the programs do, then answers.
TEST(SharedBaseChild, DISABLED_Program) {
  const char* base = std::getenv(ChildBaseVariable);
  if (!base) GTEST_SKIP() << "run by SharedLocalBase only";
  orv::test::TNotingPresenter presenter;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base);
  auto say = [](const std::string& s) { std::cout << "= " << s << std::endl; };
  if (!mdm.ConnectionBase(o, false)) {
    std::string shown;
    for (const std::string& m : presenter.Shown)
      shown += " | " + m;
    say("failed" + shown);
    return;
  }
  say("ready");
  TTasks tasks;
  std::unique_ptr<Tdm> dm;
  int reloads = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string arg = space == std::string::npos ? std::string() : line.substr(space + 1);
    try {
      if (command == "quit") {
        break;
      } else if (command == "edit") { // a window's edit of a material
        presenter.Shown.clear();
        if (AcquireLock(mdm, TBaseTable::btMaterial, std::stoi(arg)))
          say("locked");
        else {
          ShowLockedMessage();
          say(presenter.Shown.empty() ? "" : presenter.Shown.back());
        }
      } else if (command == "release") {
        say(ReleaseLock(mdm, TBaseTable::btMaterial, std::stoi(arg)) ? "released" : "none");
      } else if (command == "rename") { // a changed material, stored and told
        mdm.tr2.ExecuteImmediate("UPDATE MATERIAL SET NAME_MAT = ? WHERE ID_M = 12", {arg});
        PostChange(mdm, TBaseTable::btMaterial);
        mdm.tr2.Commit();
        say("stored");
      } else if (command == "name") {
        say(test::One(mdm.db1, "SELECT NAME_MAT FROM MATERIAL WHERE ID_M = 12"));
      } else if (command == "listen") {
        dm = std::make_unique<Tdm>(mdm, tasks.Dispatcher());
        dm->SetOnUpdateMaterials([&reloads] { ++reloads; });
        say(dm->dbEventAlerter().Registered() ? "listening" : "deaf");
      } else if (command == "reloads") {
        tasks.WaitAndPump();
        say(std::to_string(reloads));
      } else {
        say("unknown");
      }
    } catch (const std::exception& e) {
      say(std::string("error: ") + e.what());
    }
  }
}

class SharedLocalBase : public ::testing::Test {
protected:
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (2, 'Плиты', 1, 2)",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (12, 2, 'ЛДСП', 'L-16')",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (13, 2, 'МДФ', 'M-19')"});
  }
  orv::test::TTestMaterialBase Base;
  orv::test::TNotingPresenter Presenter;
};

TEST_F(SharedLocalBase, TwoProgramsReadWriteLockAndHearEachOther) {
  auto mine = test::ConnectTo(Base.FileName());
  ASSERT_TRUE(mine->db1.Connected());
  TSecondProgram other(Base.FileName());
  ASSERT_EQ(other.Answer(), "ready");

  // Both read and write the same file.
  EXPECT_EQ(other.Ask("name"), "ЛДСП");
  EXPECT_EQ(other.Ask("rename ЛДСП 16 мм"), "stored");
  EXPECT_EQ(test::One(mine->db1, "SELECT NAME_MAT FROM MATERIAL WHERE ID_M = 12"), "ЛДСП 16 мм");
  mine->tr2.ExecuteImmediate("UPDATE MATERIAL SET ARTICLE = 'L-18' WHERE ID_M = 12");
  mine->tr2.Commit();

  // A record this program edits is locked for the other, with the message,
  // until it is released.
  ASSERT_TRUE(AcquireLock(*mine, TBaseTable::btMaterial, 12));
  EXPECT_EQ(other.Ask("edit 12"), LockedMessageText);
  EXPECT_EQ(other.Ask("edit 13"), "locked");
  EXPECT_FALSE(AcquireLock(*mine, TBaseTable::btMaterial, 13));
  EXPECT_TRUE(ReleaseLock(*mine, TBaseTable::btMaterial, 12));
  EXPECT_EQ(other.Ask("edit 12"), "locked");
  EXPECT_EQ(other.Ask("release 12"), "released");
  EXPECT_EQ(other.Ask("release 13"), "released");

  // A change stored by one reloads the other's open window, both ways.
  ASSERT_EQ(other.Ask("listen"), "listening");
  mine->tr2.ExecuteImmediate("UPDATE MATERIAL SET NAME_MAT = 'ЛДСП 18' WHERE ID_M = 12");
  ASSERT_TRUE(PostChange(*mine, TBaseTable::btMaterial));
  mine->tr2.Commit();
  EXPECT_EQ(other.Ask("reloads"), "1");
  EXPECT_EQ(other.Ask("name"), "ЛДСП 18");

  TTasks tasks;
  Tdm dm(*mine, tasks.Dispatcher());
  ASSERT_TRUE(dm.dbEventAlerter().Registered());
  int reloads = 0;
  dm.SetOnUpdateMaterials([&reloads] { ++reloads; });
  EXPECT_EQ(other.Ask("rename ЛДСП 22"), "stored");
  tasks.WaitAndPump();
  EXPECT_EQ(reloads, 1);

  // isql-fb on the engine's own configuration reads the base while both
  // programs are attached.
  const std::string out = orv::test::RunCommand(
      "FIREBIRD='" + orv::FbEngineFolder() + "' isql-fb -q -u SYSDBA -ch UTF8 '" + Base.FileName() +
      "' <<'EOF' 2>&1\nSET HEADING OFF;\nSELECT NAME_MAT FROM MATERIAL WHERE ID_M = 12;\nEOF\n");
  EXPECT_NE(out.find("ЛДСП 22"), std::string::npos) << out;
}

TEST_F(SharedLocalBase, TheLockOfAKilledProgramGoesWithItsAttachment) {
  auto mine = test::ConnectTo(Base.FileName());
  {
    TSecondProgram other(Base.FileName());
    ASSERT_EQ(other.Answer(), "ready");
    ASSERT_EQ(other.Ask("edit 13"), "locked");
    EXPECT_FALSE(AcquireLock(*mine, TBaseTable::btMaterial, 13));
    other.Kill();
  }
  // The next connection to start clears the locks no live attachment holds.
  auto next = test::ConnectTo(Base.FileName());
  EXPECT_TRUE(AcquireLock(*next, TBaseTable::btMaterial, 13));
  EXPECT_FALSE(AcquireLock(*mine, TBaseTable::btMaterial, 13));
}

} // namespace
} // namespace stoverk
