// The expressions of a label's frame conditions, once their bracketed names
// are replaced by values: a small calculator that computes and compares and
// does nothing else. A template may come from anybody (a host hands its file
// name over on the command line), so its conditions reach no function, no
// variable, no file and no part of the report.
//
// The language:
//   numbers      12, 0.5, 1.5e3 (a point before the fraction)
//   strings      'text' or "text"; the quote written twice stands for itself
//   operators    or; and; not; = <> < > <= >=; + -; * /; unary - and +;
//                parentheses. Listed from the loosest to the tightest, so
//                "[Длина] > 500 and [Ширина] > 0.5" compares before it joins.
//   keywords     and, or, not in any case
// Anything else (a name, a call, ":=", ";") is an error. Numbers compare and
// compute as doubles; two strings compare by their characters and "+" joins
// them; a string meeting a number is read as a number; "and", "or" and "not"
// take truth values only. Division by zero, a result that is no finite
// number and nesting deeper than LabelExpressionMaxDepth are errors too.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace orv::tavlo {

// Parentheses, "not" and signs nested deeper than this are refused.
constexpr int LabelExpressionMaxDepth = 64;

using TLabelValue = std::variant<bool, double, std::string>;

// The value of the expression; nothing when it is not one of the language
// or cannot be computed.
std::optional<TLabelValue> EvaluateLabelExpression(const std::string& text);

// The value as a truth value: a truth value as it is, a number when it is
// not 0, the strings "True" and "False" in any case; false for an error and
// for any other string.
bool LabelExpressionHolds(const std::string& text);

} // namespace orv::tavlo
