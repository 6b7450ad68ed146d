// One instance of a program per user: a lock file in the user's runtime
// folder decides which start is the first; the first listens on a local
// socket of the same folder, and a later start hands its command line and
// working folder over to it and ends. Only a peer of the same user is read,
// and only a bounded, well-formed message (see platform/InstanceHandover.h).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/InstanceHandover.h"

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace orv {

class TSingleInstance : public QObject {
public:
  // name: the instance name ("Tessalorn8App"); folder: where the lock and
  // the socket live (the user's runtime folder when empty).
  explicit TSingleInstance(const std::string& name, const std::string& folder = {});
  ~TSingleInstance() override;

  // True in the first instance: it then holds the lock for its whole life
  // and listens for hand-overs. False when another instance holds it.
  bool CheckSingleInstance();

  // The socket of the instance named, a full path: the folder, the name,
  // "-" and the user id.
  QString ServerName() const;
  QString LockFileName() const;

  // Second instance: sends the message to the first one and waits at most
  // timeoutMs for it to be taken. False when no first instance answers.
  bool SendHandover(const std::vector<uint8_t>& message, int timeoutMs = 3000) const;

  // First instance: what to do with a hand-over. Messages that arrive
  // before a receiver is set are kept, in order, and given to it when it is
  // set.
  using TReceiver = std::function<void(const THandover&)>;
  void SetReceiver(TReceiver receiver);
  int PendingCount() const { return static_cast<int>(FPending.size()); }

  // The user whose peers are read (this process's user unless set; tests).
  void SetExpectedUid(uint32_t uid) { FExpectedUid = uid; }
  // Connections closed unread so far (wrong user, bad message, too long).
  int RejectedCount() const { return FRejected; }

private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* socket);
  void Reject(QLocalSocket* socket);
  void Deliver(const THandover& handover);

  std::string FName;
  std::string FFolder;
  std::unique_ptr<QLockFile> FLock;
  QLocalServer* FServer = nullptr;
  uint32_t FExpectedUid;
  int FRejected = 0;
  TReceiver FReceiver;
  std::vector<THandover> FPending;
};

} // namespace orv
