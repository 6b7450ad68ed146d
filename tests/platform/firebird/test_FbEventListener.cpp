#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "../../support/FirebirdTestSupport.h"
#include "platform/firebird/FbDatabase.h"

// The thread sanitizer's deadlock detector leaves out the embedded engine:
// it holds more locks at once than the detector can follow (its check
// fails inside the engine). Races are still reported.
extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_options() {
  return "detect_deadlocks=0";
}
// The embedded engine and the client library are not instrumented and
// keep their own threads (page writer, event delivery, the remote event
// connection) in step by means the sanitizer does not see: the calls they
// make themselves (copies, reads and writes of pages and sockets) are left
// out; our code, the listener's callback included, stays checked.
extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_suppressions() {
  return "called_from_lib:libEngine12.so\ncalled_from_lib:libfbclient.so.2\n";
}
#if defined(__SANITIZE_THREAD__)
// A library left out that way must stay loaded to the end: the engine,
// which the client library loads as a plug-in and unloads at exit, is
// pinned before its first use.
namespace {
const bool EnginePinned = [] {
  return dlopen((std::string(orv::test::TPrivateFirebirdServer::EngineDir) + "/plugins/libEngine12.so").c_str(),
                RTLD_NOW | RTLD_NODELETE) != nullptr;
}();
} // namespace
#endif

namespace orv {
namespace {

using namespace std::chrono_literals;

// What a listener heard: the counts per name, summed, and the threads the
// handler ran on.
class THeard {
public:
  TFbEventListener::THandler Handler() {
    return [this](const std::string& name, uint32_t count) {
      std::lock_guard<std::mutex> g(FLock);
      FCounts[name] += count;
      ++FCalls;
      FThreads.push_back(std::this_thread::get_id());
      FCv.notify_all();
    };
  }
  // Waits until the counts of all names sum to at least total.
  bool WaitForTotal(uint32_t total, std::chrono::milliseconds limit = 10s) {
    std::unique_lock<std::mutex> l(FLock);
    return FCv.wait_for(l, limit, [&] { return Total() >= total; });
  }
  std::map<std::string, uint32_t> Counts() {
    std::lock_guard<std::mutex> g(FLock);
    return FCounts;
  }
  int Calls() {
    std::lock_guard<std::mutex> g(FLock);
    return FCalls;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> g(FLock);
    return FThreads;
  }

private:
  uint32_t Total() const {
    uint32_t n = 0;
    for (const auto& [name, c] : FCounts)
      n += c;
    return n;
  }
  std::mutex FLock;
  std::condition_variable FCv;
  std::map<std::string, uint32_t> FCounts;
  int FCalls = 0;
  std::vector<std::thread::id> FThreads;
};

class FbEvents : public ::testing::Test {
protected:
  void SetUp() override {
    File = test::NewTestBaseName("events");
    TFbDatabase db;
    db.Params().FileName = File;
    db.CreateDatabase();
    db.Detach();
    A.Params().FileName = File;
    B.Params().FileName = File;
  }
  void TearDown() override {
    A.Detach();
    B.Detach();
    std::filesystem::remove(File);
  }
  // Posts the events in one transaction of db; committed unless told.
  static void Post(TFbDatabase& db, const std::vector<std::string>& names, TFbTransaction* keep = nullptr) {
    std::string body;
    for (const std::string& n : names)
      body += "POST_EVENT '" + n + "'; ";
    if (keep) {
      keep->ExecuteImmediate("EXECUTE BLOCK AS BEGIN " + body + "END");
      return;
    }
    TFbTransaction t(db);
    t.ExecuteImmediate("EXECUTE BLOCK AS BEGIN " + body + "END");
    t.Commit();
  }
  std::string File;
  TFbDatabase A, B;
};

TEST(FbEventBlock, BlocksCarryNamesAndCountsAndRisesAreTheirDifferences) {
  const std::vector<unsigned char> b = TFbEventListener::EventBlock({"AB", "C"}, {1, 0x01020304});
  const std::vector<unsigned char> expected{1, 2, 'A', 'B', 1, 0, 0, 0, 1, 'C', 4, 3, 2, 1};
  EXPECT_EQ(b, expected);

  struct TCase {
    std::vector<uint32_t> Before, After, Rises;
  };
  const TCase cases[] = {
      {{0, 0}, {0, 0}, {0, 0}},
      {{1, 7}, {3, 7}, {2, 0}},
      {{5, 5}, {4, 6}, {0, 1}}, // a count that fell (a new request) is no rise
      {{0, 0xFFFFFFFE}, {1, 0xFFFFFFFF}, {1, 1}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TFbEventListener::CountRises(TFbEventListener::EventBlock({"AB", "C"}, c.Before),
                                           TFbEventListener::EventBlock({"AB", "C"}, c.After)),
              c.Rises);

  EXPECT_THROW(TFbEventListener::CountRises(b, TFbEventListener::EventBlock({"AB", "D"})), EFbError);
  EXPECT_THROW(TFbEventListener::CountRises(b, TFbEventListener::EventBlock({"AB"})), EFbError);
  std::vector<unsigned char> cut = b;
  cut.pop_back();
  EXPECT_THROW(TFbEventListener::CountRises(b, cut), EFbError);
  EXPECT_THROW(TFbEventListener::CountRises(b, {}), EFbError);
  EXPECT_THROW(TFbEventListener::EventBlock({""}), EFbError);
  EXPECT_THROW(TFbEventListener::EventBlock({std::string(256, 'x')}), EFbError);
  EXPECT_NO_THROW(TFbEventListener::EventBlock({std::string(255, 'x')}));
}

TEST_F(FbEvents, ACommittedPostReachesTheListenerOnItsOwnThreadOnce) {
  A.Attach();
  B.Attach();
  THeard heard;
  TFbEventListener l(A, {"E_ONE", "E_TWO", "E_THREE"}, heard.Handler());
  // Posts made before the registration are not heard.
  Post(B, {"E_ONE"});
  l.Register();
  EXPECT_TRUE(l.Registered());
  Post(B, {"E_ONE"}, nullptr);
  TFbTransaction open(B);
  Post(B, {"E_TWO"}, &open);
  ASSERT_TRUE(heard.WaitForTotal(1));
  // The uncommitted post is not delivered.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(heard.Counts(), (std::map<std::string, uint32_t>{{"E_ONE", 1}}));
  open.Commit();
  ASSERT_TRUE(heard.WaitForTotal(2));
  // Several commits: every post is counted, none twice, and only names
  // listened to.
  Post(B, {"E_THREE"});
  Post(B, {"E_THREE"});
  Post(B, {"E_OTHER"});
  Post(B, {"E_ONE"});
  ASSERT_TRUE(heard.WaitForTotal(5));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(heard.Counts(), (std::map<std::string, uint32_t>{{"E_ONE", 2}, {"E_TWO", 1}, {"E_THREE", 2}}));
  for (const std::thread::id& id : heard.Threads())
    EXPECT_NE(id, std::this_thread::get_id());
  // The poster's own attachment hears its own posts too.
  THeard own;
  TFbEventListener mine(B, {"E_ONE"}, own.Handler());
  mine.Register();
  Post(B, {"E_ONE"});
  EXPECT_TRUE(own.WaitForTotal(1));
}

TEST_F(FbEvents, UnregisteredOrDetachedListenersHearNothingAndAutoRegisterFollowsTheAttachment) {
  B.Attach();
  THeard heard;
  TFbEventListener l(A, {"E_ONE"}, heard.Handler());
  EXPECT_THROW(l.Register(), EFbError); // not connected
  l.SetAutoRegister(true);
  EXPECT_FALSE(l.Registered());
  A.Attach();
  EXPECT_TRUE(l.Registered());
  Post(B, {"E_ONE"});
  ASSERT_TRUE(heard.WaitForTotal(1));

  l.Unregister();
  EXPECT_FALSE(l.Registered());
  Post(B, {"E_ONE"});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(heard.Calls(), 1);

  l.Register();
  A.Detach(); // cancels first
  EXPECT_FALSE(l.Registered());
  Post(B, {"E_ONE"});
  A.Attach();
  EXPECT_TRUE(l.Registered());
  Post(B, {"E_ONE"});
  ASSERT_TRUE(heard.WaitForTotal(2));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(heard.Counts()["E_ONE"], 2u);
}

TEST_F(FbEvents, ADatabaseFreedFirstCancelsItsListeners) {
  B.Attach();
  THeard heard;
  auto db = std::make_unique<TFbDatabase>();
  db->Params().FileName = File;
  db->Attach();
  TFbEventListener l(*db, {"E_ONE"}, heard.Handler());
  l.Register();
  db.reset();
  EXPECT_FALSE(l.Registered());
  Post(B, {"E_ONE"});
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(heard.Calls(), 0);
  EXPECT_THROW(l.Register(), EFbError);
}

// Through a server the events come over the client's own event connection.
TEST(FbEventsOnAServer, ACommittedPostReachesAListenerOfAnotherAttachment) {
  test::TPrivateFirebirdServer server;
  if (!server.Started()) GTEST_SKIP() << server.Failure();
  auto params = [&](TFbDatabase& db, const std::string& file) {
    db.Params().Server = server.ServerName();
    db.Params().FileName = file;
    db.Params().User = "SYSDBA";
    db.Params().Password = server.Password();
  };
  const std::string file = server.NewBasePath("events");
  TFbDatabase a, b;
  params(a, file);
  a.CreateDatabase();
  params(b, file);
  b.Attach();
  THeard heard;
  TFbEventListener l(a, {"E_ONE", "E_TWO"}, heard.Handler());
  l.SetAutoRegister(true);
  ASSERT_TRUE(l.Registered());
  TFbTransaction t(b);
  t.ExecuteImmediate("EXECUTE BLOCK AS BEGIN POST_EVENT 'E_TWO'; END");
  t.Commit();
  ASSERT_TRUE(heard.WaitForTotal(1));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(heard.Counts(), (std::map<std::string, uint32_t>{{"E_TWO", 1}}));
  b.Detach();
  a.Drop();
  EXPECT_FALSE(l.Registered());
}

TEST(FbEventListenerNames, NamesAreChecked) {
  TFbDatabase db;
  EXPECT_THROW(TFbEventListener(db, {}, nullptr), EFbError);
  EXPECT_THROW(TFbEventListener(db, {"A", ""}, nullptr), EFbError);
  EXPECT_THROW(TFbEventListener(db, std::vector<std::string>(256, "A"), nullptr), EFbError);
}

} // namespace
} // namespace orv
