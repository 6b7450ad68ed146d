// Small text helpers of the label program: lines as a string list reads and
// writes them, the run-time's integer conversion with a default, the name
// comparison of the parameter list and the component lines of composites.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::tavlo {

// Splits at CR LF, CR or LF, as a string list reads a text: a line end at
// the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The fields of a line split at TAB from left to right; a TAB at the end
// ends the last field without an empty one after it.
std::vector<std::string> SplitTabs(std::string_view line);

// The integer of a text (optional leading blanks, a sign, decimal digits,
// or "$" and hexadecimal digits, in 32 bits); def when it is none.
int32_t StrToIntDef(std::string_view text, int32_t def);

// Equal when Latin letters A-Z are compared without regard to case and
// every other character matches exactly.
bool SameLatinText(std::string_view a, std::string_view b);

// The longest component: a length from a file beyond it (no barcode holds
// so much) counts as this, so that a composite never builds a huge text.
constexpr int32_t MaxComponentLength = 4096;

struct TComponentLine {
  std::string Name; // the text before the first "="
  int32_t Length;   // the decimal number after it (at most MaxComponentLength); 0 when it is none
};
TComponentLine SplitComponentLine(const std::string& line);

// A character code of a settings file: one UTF-16 character (no
// surrogate), else 0.
char32_t CharOfCode(int64_t code);

// Removes the first count characters (not bytes) of a UTF-8 text.
std::string DeleteFirstChars(const std::string& text, size_t count);

} // namespace orv::tavlo
