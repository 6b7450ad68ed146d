/*
 * Runs a first TSingleInstance inside the test process and plays the later ones against it, either
 * as a second object or as a raw local socket on another thread. The fixture takes the lock in a
 * temporary directory of its own before each test and collects the delivered handovers in FGot.
 * The first instance does its work through Qt events on the test thread, so that thread has to
 * keep processing events while a peer thread sends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "platform/qt/QtSingleInstance.h"

namespace orv {
namespace {

// The application object is made once and never deleted. Qt keeps references to argc and argv, so
// they are static too and outlive the call.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "test_platform_qt";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

// Processes events until the condition holds or two seconds have passed.
template <class F> bool WaitFor(F done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more because the last round of events may have met the condition just as the time
  // ran out.
  return done();
}

class SingleInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(FDir.isValid());
    FFirst = std::make_unique<TSingleInstance>("Tessalorn8App", FDir.path().toStdString());
    ASSERT_TRUE(FFirst->CheckSingleInstance());
    FFirst->SetReceiver([this](const THandover& h) { FGot.push_back(h); });
  }

  // Sends raw bytes as a peer would, from another thread, and lets the first
  // instance work meanwhile.
  void SendRaw(const QByteArray& bytes) {
    std::atomic<bool> done{false};
    const QString name = FFirst->ServerName();
    std::thread peer([&] {
      QLocalSocket s;
      s.connectToServer(name);
      if (s.waitForConnected(1000)) {
        s.write(bytes);
        while (s.bytesToWrite() > 0 && s.waitForBytesWritten(1000)) {
        }
        s.waitForDisconnected(1500);
      }
      done = true;
    });
    // Joining at once would block this thread, the first instance could not answer and the peer
    // would sit out its waits.
    WaitFor([&] { return done.load(); });
    peer.join();
    QCoreApplication::processEvents();
  }

  // Declared before FFirst and so destroyed after it: the directory outlives the instance that has
  // its lock there.
  QTemporaryDir FDir;
  std::unique_ptr<TSingleInstance> FFirst;
  std::vector<THandover> FGot;
};

TEST_F(SingleInstanceTest, SecondInstanceHandsItsCommandLineOver) {
  TSingleInstance second("Tessalorn8App", FDir.path().toStdString());
  EXPECT_FALSE(second.CheckSingleInstance());
  EXPECT_TRUE(FFirst->ServerName().endsWith(QString("/Tessalorn8App-%1").arg(CurrentUserId())));

  const std::vector<uint8_t> m = EncodeHandover({"Кухня 2.bbb", "/nologo"}, "/elsewhere");
  std::atomic<bool> sent{false}, finished{false};
  std::thread peer([&] {
    sent = second.SendHandover(m, 2000);
    finished = true;
  });
  WaitFor([&] { return finished.load(); });
  peer.join();
  EXPECT_TRUE(sent);
  ASSERT_EQ(FGot.size(), 1u);
  EXPECT_EQ(FGot[0].Text.size(), 42u);
  EXPECT_EQ(FGot[0].Params, (std::vector<std::string>{"Кухня 2.bbb", "/nologo"}));
  EXPECT_EQ(FGot[0].Folder, "/elsewhere");
}

TEST_F(SingleInstanceTest, ForeignUserOddLengthAndOversizedMessagesAreClosedUnread) {
  const std::vector<uint8_t> good = EncodeHandover({"a.bbb"}, "/w");
  FFirst->SetExpectedUid(CurrentUserId() + 1); // as if every peer were another user
  SendRaw(QByteArray(reinterpret_cast<const char*>(good.data()), static_cast<int>(good.size())));
  EXPECT_TRUE(FGot.empty());
  EXPECT_EQ(FFirst->RejectedCount(), 1);

  FFirst->SetExpectedUid(CurrentUserId());
  // The length is passed as 11 because the data holds zero bytes, at which a plain C string would
  // end. The prefix announces 3 bytes in little-endian order, an odd count.
  QByteArray odd("\x03\x00\x00\x00"
                 "abc"
                 "\x00\x00\x00\x00",
                 11);
  SendRaw(odd);
  QByteArray big(4, '\0');
  big[0] = '\x00';
  big[1] = '\x00';
  big[2] = '\x01'; // 65536 bytes of text announced
  big += QByteArray(70000, 'a');
  SendRaw(big);
  EXPECT_TRUE(FGot.empty());
  // One refusal for the foreign user and one each for the odd and the oversized message.
  EXPECT_EQ(FFirst->RejectedCount(), 3);

  SendRaw(QByteArray(reinterpret_cast<const char*>(good.data()), static_cast<int>(good.size())));
  ASSERT_EQ(FGot.size(), 1u);
  EXPECT_EQ(FGot[0].Params[0], "a.bbb");
}

TEST_F(SingleInstanceTest, HandoversBeforeTheReceiverAreQueuedInOrder) {
  FFirst->SetReceiver({});
  for (const char* name : {"one.bbb", "two.bbb"}) {
    const std::vector<uint8_t> m = EncodeHandover({name}, "/w");
    SendRaw(QByteArray(reinterpret_cast<const char*>(m.data()), static_cast<int>(m.size())));
  }
  EXPECT_EQ(FFirst->PendingCount(), 2);
  EXPECT_TRUE(FGot.empty());
  // Setting the receiver delivers the queue within the call: no events are processed before the
  // size is checked.
  FFirst->SetReceiver([this](const THandover& h) { FGot.push_back(h); });
  ASSERT_EQ(FGot.size(), 2u);
  EXPECT_EQ(FGot[0].Params[0], "one.bbb");
  EXPECT_EQ(FGot[1].Params[0], "two.bbb");
  EXPECT_EQ(FFirst->PendingCount(), 0);
}

TEST_F(SingleInstanceTest, TheLockGoesWithTheFirstInstance) {
  FFirst.reset();
  TSingleInstance next("Tessalorn8App", FDir.path().toStdString());
  EXPECT_TRUE(next.CheckSingleInstance());
  TSingleInstance other("OtherApp", FDir.path().toStdString());
  EXPECT_TRUE(other.CheckSingleInstance()) << "another program name has a lock of its own";
}

} // namespace
} // namespace orv
