// The user's special folders through QStandardPaths.
#pragma once

namespace orv {

// Registers the QStandardPaths answers with GetSpecialFolder: the generic
// data folder for CSIDL_APPDATA, the documents folder for CSIDL_PERSONAL.
void RegisterQtSpecialFolders();

} // namespace orv
