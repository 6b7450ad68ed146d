// SystemMessages: the messages of the file and stream classes underneath
// the program (written in the words of the class library, in English, with
// the system's reason for a failed file operation) in the interface
// language. The message service passes every text it shows through it, so
// that whatever file error reaches a user is said through the catalogue.
#pragma once

#include <string>

namespace orv {

// The text with the class library's file messages ("Cannot create file
// "%s". %s", "Cannot open file "%s". %s", "Cannot write file "%s". %s",
// "... The file is read-only", "Stream read error", "Stream write error")
// replaced by the translations of their Russian forms, and the system's
// reasons of the common file errors (no such file, no access, disk full,
// read-only file system, ...) by theirs, also inside the program's own
// messages. Any other text is returned unchanged.
std::string TranslateSystemMessage(const std::string& text);

} // namespace orv
