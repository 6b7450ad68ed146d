// Frame widths of a text object that depend on the record being printed:
// a list of conditions, each with the frame width to use while it holds.
//
// The list's text form (the text object's attribute "FrameCondition"): for
// each condition in order its text, "=/", the width as a decimal number
// with a point, and ";" — "[Длина] > 500=/1.5;[Кол-во] > 1=/2;". An empty
// list is an empty text. Reading splits at ";"; an item that begins with a
// double quote runs to its closing quote (a doubled quote inside stands for
// one), as in any delimited text list, and the writer quotes an item so
// only when it begins with a quote or holds a ";", so that every list reads
// back as it was written. An item without "=/" is skipped; the width after
// the first "=/" that is no number reads as 0.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::tavlo {

// Asks for a report variable's value; false when the report does not know
// the name (the value is then left as it stands).
using TGetValue = std::function<bool(const std::string& name, std::string& value)>;

struct TFrameCondition {
  std::string Condition; // may name values in square brackets
  double Width = 0;      // the frame's line width while the condition holds
  // The text that stood for the width when it was no number (Width is then
  // 0); nothing when it was one. The editor marks such a row.
  std::optional<std::string> BadWidth;

  bool operator==(const TFrameCondition&) const = default;
};

class TFrameConditionList {
public:
  std::string ToString() const;
  void FromString(const std::string& text);

  bool Empty() const { return Items.empty(); }
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  void Add(std::string condition, double width) { Items.push_back({std::move(condition), width, {}}); }
  void Clear() { Items.clear(); }

  bool operator==(const TFrameConditionList&) const = default;

  std::vector<TFrameCondition> Items; // in the order they are tried
};

// Whether a condition holds: each bracketed name (from a "[" to the next
// "]") is replaced by its value as text, every "," becomes ".", and the
// text is computed by the label expressions (LabelExpression.h). A name the
// report does not know, a "[" without its "]" and any error make it false.
// Values are put in once: brackets inside a value are not names.
bool CalcCondition(const std::string& condition, const TGetValue& getValue);

// The frame width of a text object for the record of getValue: the width
// of the first condition that holds, else the frame's own width.
double ConditionalFrameWidth(const TFrameConditionList& conditions, double ownWidth, const TGetValue& getValue);

} // namespace orv::tavlo
