// Repair of proposed file names: the characters a file name cannot hold
// become underscores.
#pragma once

#include <string>

namespace orv {

// Replaces each of " * / : < > ? \ | by "_". With onlyName only the file
// name is repaired: the folder part (up to and including the last "/")
// stays as it is; a backslash is a character of the name. Else the whole
// text is repaired.
void IspravImjFaila(const std::string& name, bool onlyName, std::string& res);
std::string IspravImjFaila(const std::string& name, bool onlyName);

} // namespace orv
