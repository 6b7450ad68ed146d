/*
 * Signals between processes through local sockets kept in one folder per name. A listener opens a
 * socket called after its process id; Broadcast lists the folder, connects to each socket and
 * writes one line. The line carries no data: its arrival is the whole message.
 */
#include "base/forms/SettingsNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace orv {

namespace {
const char* const NoticeLine = "changed\n";
}

std::string TSettingsNotice::Folder(const std::string& name) {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath();
  return (base + "/" + QString::fromStdString(name)).toStdString();
}

TSettingsNotice::TSettingsNotice(const std::string& name, std::function<void()> onNotice, QObject* parent)
    : QObject(parent), FServer(std::make_unique<QLocalServer>()), FOnNotice(std::move(onNotice)) {
  QString folder = QString::fromStdString(Folder(name));
  QDir().mkpath(folder);
  // Applied on every start, as the folder may exist already. The execute right is what lets the
  // owner enter a directory.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The process id alone makes the file name, so a process can hold one listener for a name at a
  // time.
  QString socket = folder + "/" + QString::number(QCoreApplication::applicationPid());
  // Process ids are reused; a socket file left under the same number would make listen() fail.
  QLocalServer::removeServer(socket);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  // A failure is not reported: the object lives on without notices, and Listening() returns false.
  if (!FServer->listen(socket)) return;
  QObject::connect(FServer.get(), &QLocalServer::newConnection, this, [this] {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* s = FServer->nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::readyRead, this, [this, s] {
        // Only the line end is looked for; the words before it are not compared.
        if (s->readAll().contains('\n') && FOnNotice) FOnNotice();
      });
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
  });
}

TSettingsNotice::~TSettingsNotice() {
  if (FServer->isListening()) {
    // The name is read before close(), after which the server no longer reports it.
    QString socket = FServer->fullServerName();
    FServer->close();
    QLocalServer::removeServer(socket);
  }
}

bool TSettingsNotice::Listening() const {
  return FServer->isListening();
}

int TSettingsNotice::Broadcast(const std::string& name, bool includeOwn) {
  QDir dir(QString::fromStdString(Folder(name)));
  const QString own = QString::number(QCoreApplication::applicationPid());
  int reached = 0;
  // Unix sockets are listed as system files, which QDir leaves out unless asked.
  for (const QString& entry : dir.entryList(QDir::System | QDir::NoDotAndDotDot)) {
    if (entry == own && !includeOwn) continue;
    QLocalSocket s;
    s.connectToServer(dir.filePath(entry));
    // The call blocks the sender for up to 200 ms here and again for the write, for each socket in
    // turn.
    if (!s.waitForConnected(200)) {
      // A socket left by a program that ended.
      QLocalServer::removeServer(dir.filePath(entry));
      continue;
    }
    s.write(NoticeLine);
    s.waitForBytesWritten(200);
    s.disconnectFromServer();
    ++reached;
  }
  return reached;
}

} // namespace orv
