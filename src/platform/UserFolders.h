// The user's special folders: application data, documents and the
// temporary folder, by the shell's folder numbers. The plain layer answers
// from the XDG environment variables (XDG_DATA_HOME, XDG_DOCUMENTS_DIR,
// HOME, TMPDIR); a program with Qt registers an implementation over
// QStandardPaths at start-up.
#pragma once

#include <functional>
#include <string>

#include "platform/Exceptions.h"

namespace orv {

constexpr int CSIDL_PERSONAL = 5; // the documents folder
constexpr int CSIDL_APPDATA = 26; // the application-data folder

// Finds a folder (without creating it); empty when there is none.
using TSpecialFolderProvider = std::function<std::string(int csidl)>;
// Returns the previous provider; an empty one restores the plain layer.
TSpecialFolderProvider SetSpecialFolderProvider(TSpecialFolderProvider provider);

// The folder from the environment alone (empty when none).
std::string PlainSpecialFolder(int csidl);

// The folder with that number, created when missing, with a trailing
// separator. Raises Exception "Can not find application data directory"
// when there is none.
std::string GetSpecialFolder(int csidl);

} // namespace orv
