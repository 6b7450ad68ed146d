/*
 * Decides through a lock file whether this start is the first, and lets a later start pass its
 * message over a local socket. The first instance calls CheckSingleInstance, which tries the lock
 * before it touches the socket; a start that got false calls SendHandover. On the receiving side a
 * connection goes from OnNewConnection through OnReadyRead, which gathers bytes until one message
 * is complete, to Deliver, or it ends in Reject. Handovers wait in FPending until SetReceiver
 * supplies a function.
 */
#include "platform/qt/QtSingleInstance.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QVariant>

namespace orv {

namespace {
// A peer that does not finish its message in this time is dropped.
constexpr int ReadTimeoutMs = 5000;
const char* const BufferProperty = "orvHandoverBuffer";
} // namespace

TSingleInstance::TSingleInstance(const std::string& name, const std::string& folder)
    : FName(name), FFolder(folder), FExpectedUid(CurrentUserId()) {
  if (FFolder.empty()) FFolder = UserRuntimeFolder();
  if (FFolder.back() != '/') FFolder += '/';
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::ServerName() const {
  return QString::fromStdString(FFolder + FName + "-" + std::to_string(CurrentUserId()));
}

QString TSingleInstance::LockFileName() const {
  return QString::fromStdString(FFolder + FName + "-" + std::to_string(CurrentUserId()) + ".lock");
}

bool TSingleInstance::CheckSingleInstance() {
  FLock = std::make_unique<QLockFile>(LockFileName());
  // A lock left by a process that has ended is taken over.
  FLock->setStaleLockTime(0);
  if (!FLock->tryLock(0)) {
    if (FLock->error() == QLockFile::LockFailedError) {
      FLock.reset();
      return false;
    }
    // The lock cannot be made at all: go on without that protection.
    FLock.reset();
  }
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  // A process that crashed leaves its socket file behind, and listen would then fail because the
  // address is in use.
  QLocalServer::removeServer(ServerName());
  if (FServer->listen(ServerName()))
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
  return true;
}

// True means that the bytes were written, not that they were accepted: a rejected message closes
// the connection too, and the result of the last wait is ignored.
bool TSingleInstance::SendHandover(const std::vector<uint8_t>& message, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(reinterpret_cast<const char*>(message.data()), static_cast<qint64>(message.size()));
  QElapsedTimer timer;
  timer.start();
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(timeoutMs - static_cast<int>(timer.elapsed())) || timer.elapsed() >= timeoutMs)
      return false;
  }
  // The first instance closes the connection once it has the whole message.
  if (socket.state() == QLocalSocket::ConnectedState)
    socket.waitForDisconnected(std::max(1, timeoutMs - static_cast<int>(timer.elapsed())));
  return true;
}

void TSingleInstance::SetReceiver(TReceiver receiver) {
  FReceiver = std::move(receiver);
  if (!FReceiver) return;
  // The queue is emptied before the calls, so a receiver that comes back into this object does not
  // change the list being walked.
  std::vector<THandover> pending;
  pending.swap(FPending);
  for (const THandover& h : pending)
    FReceiver(h);
}

void TSingleInstance::Deliver(const THandover& handover) {
  if (FReceiver)
    FReceiver(handover);
  else
    FPending.push_back(handover);
}

void TSingleInstance::Reject(QLocalSocket* socket) {
  ++FRejected;
  socket->abort();
  socket->deleteLater();
}

void TSingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    // The peer's user is checked before a read handler is connected, so no byte from another user
    // reaches the decoder.
    const std::optional<uint32_t> uid = SocketPeerUid(static_cast<int>(socket->socketDescriptor()));
    if (!uid || *uid != FExpectedUid) {
      Reject(socket);
      continue;
    }
    socket->setReadBufferSize(static_cast<qint64>(HandoverMaxBytes));
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(ReadTimeoutMs, socket, [socket] { socket->abort(); });
    // Bytes that arrived before the connect above may raise no further readyRead.
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void TSingleInstance::OnReadyRead(QLocalSocket* socket) {
  QByteArray buffer = socket->property(BufferProperty).toByteArray();
  // One byte more than the limit may be read: with HandoverMaxBytes already held, room is 1, and
  // that byte makes the message too long.
  const qint64 room = static_cast<qint64>(HandoverMaxBytes) + 1 - buffer.size();
  buffer += socket->read(std::max<qint64>(room, 0));
  if (static_cast<size_t>(buffer.size()) > HandoverMaxBytes) {
    Reject(socket);
    return;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(buffer.constData());
  size_t total = 0;
  try {
    total = HandoverMessageSize(data, static_cast<size_t>(buffer.size()));
  } catch (const EHandoverError&) {
    Reject(socket);
    return;
  }
  if (total == 0 || static_cast<size_t>(buffer.size()) < total) {
    // The part read so far stays with its socket, so connections do not mix and the bytes go when
    // the socket is deleted.
    socket->setProperty(BufferProperty, buffer);
    return;
  }
  if (static_cast<size_t>(buffer.size()) > total) { // bytes after the message
    Reject(socket);
    return;
  }
  THandover handover;
  try {
    handover = DecodeHandover(data, total);
  } catch (const EHandoverError&) {
    Reject(socket);
    return;
  }
  // Closing first releases the waiting sender before the receiver runs, however long that takes.
  socket->disconnectFromServer();
  Deliver(handover);
}

} // namespace orv
