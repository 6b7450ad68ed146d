// The notice by which the running programs of one user tell each other that
// the settings changed (the name is TOvParams::SettingsNotificationMessage,
// which holds the user id). Every listener owns a local socket in a folder
// of that name that only the user can enter; a broadcast connects to every
// socket there and writes one line. A window that hears it calls Reload and
// shows the settings again.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace orv {

class TSettingsNotice : public QObject {
public:
  // Starts listening; `onNotice` runs in the main thread for every notice of
  // another process.
  TSettingsNotice(const std::string& name, std::function<void()> onNotice, QObject* parent = nullptr);
  ~TSettingsNotice() override;
  bool Listening() const;

  // Tells every listener of the name (but the caller's own process unless
  // includeOwn); returns the number of listeners reached.
  static int Broadcast(const std::string& name, bool includeOwn = false);
  // The folder of the name's sockets.
  static std::string Folder(const std::string& name);

private:
  std::unique_ptr<QLocalServer> FServer;
  std::function<void()> FOnNotice;
};

} // namespace orv
