// Feeds arbitrary text to the script runner's splitter. It refuses an open
// quote or comment with EFbError, or gives statements that are non-empty
// pieces of the text, in order, with line numbers inside the text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/firebird/FbDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<orv::TFbScriptStatement> statements;
  try {
    statements = orv::TFbScript::Split(text);
  } catch (const orv::EFbError&) {
    return 0;
  }
  const int32_t lines = 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
  size_t from = 0;
  int32_t lastLine = 1;
  for (const orv::TFbScriptStatement& s : statements) {
    if (s.Text.empty()) __builtin_trap();
    const size_t at = text.find(s.Text, from);
    if (at == std::string::npos) __builtin_trap();
    from = at + s.Text.size();
    if (s.Line < lastLine || s.Line > lines) __builtin_trap();
    lastLine = s.Line;
  }
  return 0;
}
