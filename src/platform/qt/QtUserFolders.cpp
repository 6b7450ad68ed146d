/*
 * Routes the application-data and documents folder ids to QStandardPaths and leaves the remaining
 * ids to PlainSpecialFolder.
 */
#include "platform/qt/QtUserFolders.h"

#include <QStandardPaths>

#include "platform/UserFolders.h"

namespace orv {

void RegisterQtSpecialFolders() {
  SetSpecialFolderProvider([](int csidl) -> std::string {
    switch (csidl) {
    // The generic location has no organisation or application name appended, unlike
    // AppDataLocation.
    case CSIDL_APPDATA: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    case CSIDL_PERSONAL: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    default: return PlainSpecialFolder(csidl);
    }
  });
}

} // namespace orv
