/*
 * Converts a list of frame conditions to and from its delimited text, and picks the frame width
 * for a record from that list. Reading and writing share one mark and one quoting rule, so a
 * change to either side must be matched in the other. At print time the conditions are tried in
 * order, each having its bracketed names filled in before the expression is evaluated.
 */
#include "tavlo/TavloFrameCondition.h"

#include <charconv>
#include <cmath>

#include "platform/StrUtils.h"
#include "tavlo/LabelExpression.h"

namespace orv::tavlo {

namespace {

constexpr const char* WidthMark = "=/";

// to_chars gives the shortest text that reads back to the same double, with a point whatever the
// locale. Infinity and NaN become 0 because ParseWidth rejects them.
std::string WidthText(double width) {
  if (!std::isfinite(width)) width = 0;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, width);
  return std::string(buf, r.ptr);
}

// The decimal number of the whole text (spaces around allowed, a point
// before the fraction); false when it is none.
bool ParseWidth(const std::string& text, double& v) {
  const std::string s = Trim(text);
  size_t at = 0;
  // from_chars does not accept a leading plus, so it is stepped over here.
  if (at < s.size() && s[at] == '+') ++at;
  const size_t digits = at + (at < s.size() && s[at] == '-' ? 1 : 0);
  if (digits >= s.size() || s[digits] < '0' || s[digits] > '9') return false; // no "inf" or "nan"
  const auto r = std::from_chars(s.data() + at, s.data() + s.size(), v, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

std::string Quoted(const std::string& item) {
  std::string out = "\"";
  for (char c : item) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

} // namespace

std::string TFrameConditionList::ToString() const {
  std::string out;
  for (const TFrameCondition& c : Items) {
    const std::string item = c.Condition + WidthMark + WidthText(c.Width);
    // An inner ";" would otherwise end the item early on reading, and a leading quote would be
    // taken as an opening one.
    out += !item.empty() && (item.front() == '"' || item.find(';') != std::string::npos) ? Quoted(item) : item;
    out += ';';
  }
  return out;
}

void TFrameConditionList::FromString(const std::string& text) {
  Items.clear();
  size_t at = 0;
  while (at < text.size()) {
    std::string item;
    if (text[at] == '"') {
      ++at;
      while (at < text.size()) {
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            item += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        item += text[at++];
      }
    }
    // Up to the next ";" (what follows a closing quote belongs to the item).
    const size_t end = std::min(text.find(';', at), text.size());
    item.append(text, at, end - at);
    at = end + 1;
    const size_t mark = item.find(WidthMark);
    if (mark == std::string::npos) continue;
    TFrameCondition c;
    c.Condition = item.substr(0, mark);
    const std::string width = item.substr(mark + 2);
    if (!ParseWidth(width, c.Width)) {
      // A failed parse may already have stored a number: "1,5" leaves 1 before stopping at the
      // comma.
      c.Width = 0;
      c.BadWidth = width;
    }
    Items.push_back(std::move(c));
  }
}

bool CalcCondition(const std::string& condition, const TGetValue& getValue) {
  std::string text;
  size_t at = 0;
  for (;;) {
    const size_t open = condition.find('[', at);
    if (open == std::string::npos) break;
    const size_t close = condition.find(']', open + 1);
    if (close == std::string::npos) return false;
    text.append(condition, at, open - at);
    std::string value;
    if (!getValue || !getValue(Trim(condition.substr(open + 1, close - open - 1)), value)) return false;
    text += value;
    at = close + 1;
  }
  text.append(condition, at, std::string::npos);
  // Runs after substitution so that values are converted too: "[Длина] > 500" with the value
  // "620,5" is evaluated as "620.5 > 500".
  for (char& c : text)
    if (c == ',') c = '.';
  return LabelExpressionHolds(text);
}

double ConditionalFrameWidth(const TFrameConditionList& conditions, double ownWidth, const TGetValue& getValue) {
  for (const TFrameCondition& c : conditions.Items)
    if (CalcCondition(c.Condition, getValue)) return c.Width;
  return ownWidth;
}

} // namespace orv::tavlo
