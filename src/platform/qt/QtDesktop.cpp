/*
 * Wraps desktop services and Qt dialogs behind functions that take standard strings and numbers.
 * The choosers share one contract: the argument passed by reference supplies the starting value
 * and is overwritten only when the user accepts, with true as the result. Showing a file tries a
 * file manager on D-Bus first and falls back to opening the folder.
 */
#include "platform/qt/QtDesktop.h"

#include <QColorDialog>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace orv {

namespace {

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

const char* const FileManagerService = "org.freedesktop.FileManager1";

// Asks a running freedesktop file manager to show the file selected.
bool ShowItemThroughDBus(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(FileManagerService)) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(FileManagerService, "/org/freedesktop/FileManager1",
                                                     FileManagerService, "ShowItems");
  call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
  // Blocks the calling thread for up to 3000 ms; an error or a timeout is no ReplyMessage and
  // gives false, which sends the caller to its fallback.
  return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool QtShowInFileManager(const std::string& fileName) {
  QFileInfo info(ToQ(fileName));
  QString path = info.absoluteFilePath();
  if (info.exists() && ShowItemThroughDBus(path)) return true;
  // A directory opens itself, anything else its parent: a missing /a/b.txt opens /a.
  QString folder = info.isDir() ? path : info.absolutePath();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool QtChooseColor(uint32_t& color, QWidget* parent) {
  // Red is in the low byte: 0x00FF8000 splits into red 0, green 128, blue 255. The top byte is not
  // carried over and comes back as 0.
  QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  QColor chosen = QColorDialog::getColor(initial, parent);
  if (!chosen.isValid()) return false;
  color = static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
          static_cast<uint32_t>(chosen.blue()) << 16;
  return true;
}

bool QtSelectDirectory(const std::string& caption, std::string& directory, QWidget* parent) {
  QString chosen = QFileDialog::getExistingDirectory(parent, ToQ(caption), ToQ(directory),
                                                     QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return false;
  directory = QDir::toNativeSeparators(chosen).toStdString();
  return true;
}

bool QtGetOpenFileName(const std::string& title, const std::string& nameFilters, const std::string& initialDir,
                       std::string& fileName, QWidget* parent) {
  QFileDialog dlg(parent, ToQ(title));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilter(ToQ(nameFilters));
  QFileInfo given(ToQ(fileName));
  // initialDir wins over the folder of fileName. When it is empty, "/a/b.txt" starts the dialog in
  // "/a" with "b.txt" selected; when both are empty no directory is set.
  QString dir = !initialDir.empty() ? ToQ(initialDir) : (fileName.empty() ? QString() : given.absolutePath());
  if (!dir.isEmpty()) dlg.setDirectory(dir);
  if (!fileName.empty()) dlg.selectFile(given.fileName());
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  fileName = dlg.selectedFiles().front().toStdString();
  return true;
}

} // namespace orv
