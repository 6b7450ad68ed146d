/*
 * Installs a provider that answers two folder ids from QStandardPaths and passes every other id to
 * PlainSpecialFolder, so those keep their plain answer.
 */
#include "platform/qt/QtSpecialFolders.h"

#include <QStandardPaths>

#include "platform/SpecialFolders.h"

namespace orv {

void RegisterQtSpecialFolders() {
  SetSpecialFolderProvider([](int csidl) -> std::string {
    switch (csidl) {
    case CSIDL_APPDATA: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    case CSIDL_PERSONAL: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    default: return PlainSpecialFolder(csidl);
    }
  });
}

} // namespace orv
