// The user's words for a failure of the materials base: every window and
// export that opens, creates or writes a base words the engine's failures
// through here, so that the engine's own (English) text never reaches the
// user. That text goes to the debug output (standard error) instead.
#pragma once

#include <exception>
#include <string>

#include "platform/firebird/FbErrors.h"

namespace stoverk {

// The program's message for the reason of e, naming file (the base as the
// user gave it; the file the engine names when empty). A failure the
// program does not tell apart, and any other exception, keep their own
// text. For Unavailable: "Проверьте, запущен ли Firebird 2.5".
std::string BaseErrorText(const std::exception& e, const std::string& file = {});

// The program's message for a reading of a failure (the text of an unknown
// one is engineText).
std::string BaseFailureText(const orv::TFbFailure& f, const std::string& file, const std::string& engineText);

} // namespace stoverk
