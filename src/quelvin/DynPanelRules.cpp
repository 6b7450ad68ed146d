/*
 * Stateless functions over the panel's item list work out which digit reaches an item, which item
 * a digit or a field search reaches, and how a typed number is stored and shown. They never change
 * the list: the caller gets an index or a result and acts on it. Typed text goes from
 * AcceptNumberText through the formula evaluator to RoundToInteger or FormatReal. TPopupGroups
 * alone keeps state, three id lists that Order joins into one menu.
 */
#include "quelvin/DynPanelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/FormulaEval.h"

namespace orv::quelvin {

namespace {

bool CountsAs(const TDynRegItem& asking, const TDynRegItem& other) {
  // Hidden items and those with their own key use up no digit, so hiding one shifts the numbers of
  // the items after it.
  if (!other.Visible || other.OwnShortCut) return false;
  if (asking.Kind == TDynItemKind::Button) return other.Kind == TDynItemKind::Button;
  return other.Kind == TDynItemKind::Edit || other.Kind == TDynItemKind::Wrapper;
}

bool IsField(const TDynRegItem& item) {
  return item.Visible && (item.Kind == TDynItemKind::Edit || (item.Kind == TDynItemKind::Wrapper && item.Combo));
}

bool IsAutoFocusNumber(const TDynRegItem& item) {
  return item.Visible && item.Kind == TDynItemKind::Edit && item.Number && item.AutoFocus;
}

} // namespace

int32_t ShortCutNumber(const std::vector<TDynRegItem>& items, size_t index) {
  if (index >= items.size()) return 0;
  const TDynRegItem& asking = items[index];
  if (!asking.Visible || asking.OwnShortCut ||
      (asking.Kind != TDynItemKind::Button && asking.Kind != TDynItemKind::Edit))
    return 0;
  // Counting starts at the item itself: with two counted buttons before it, a button gets 3. The
  // tenth and later ones get 0, as a single digit cannot name them.
  int32_t n = 1;
  for (size_t i = 0; i < index; ++i)
    if (CountsAs(asking, items[i])) ++n;
  return n <= 9 ? n : 0;
}

std::string ShortCutText(TDynItemKind kind, int32_t number) {
  if (number < 1 || number > 9) return std::string();
  if (kind == TDynItemKind::Button) return "Shift+" + std::to_string(number);
  if (kind == TDynItemKind::Edit) return "Alt+" + std::to_string(number);
  return std::string();
}

std::string HintText(const std::string& hint, const std::string& caption, const std::string& key) {
  std::string text = hint.empty() ? caption : hint;
  if (!key.empty()) text += " (" + key + ")";
  return text;
}

std::optional<size_t> ButtonToClick(const std::vector<TDynRegItem>& items, int32_t index) {
  if (index < 0) return std::nullopt;
  int32_t n = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const TDynRegItem& item = items[i];
    if (item.Kind != TDynItemKind::Button || !item.Visible || item.OwnShortCut) continue;
    // The index is zero-based, so 0 finds the button labelled Shift+1. The skip above has to match
    // CountsAs, or a key would click a different button than its label says.
    if (n++ == index) return i;
  }
  return std::nullopt;
}

TEditTarget FindEditTarget(const std::vector<TDynRegItem>& items, int32_t index) {
  TEditTarget target;
  if (index >= 0) {
    int32_t n = 0;
    for (size_t i = 0; i < items.size(); ++i)
      if (IsField(items[i]) && n++ == index) {
        target.Item = i;
        break;
      }
    return target;
  }
  std::optional<size_t> first;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsAutoFocusNumber(items[i])) continue;
    // Kept only as a fallback, since an unfixed field further on still wins: with fixed, unfixed,
    // fixed the search returns the second.
    if (!first) first = i;
    if (!items[i].Fixed) {
      target.Item = i;
      return target;
    }
  }
  // Every auto-focus field was typed in: start over at the first.
  if (first) {
    target.Item = first;
    // The list is const here, so clearing the marks is left to the caller.
    target.ClearFixed = true;
  }
  return target;
}

int32_t RoundToInteger(double value) {
  const double r = std::nearbyint(value);
  // The negated comparison also catches NaN, which fails every ordered comparison and must not
  // reach the cast below.
  if (!(r >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

std::string FormatReal(double value, int32_t precision, char decimalPoint) {
  if (!std::isfinite(value)) return std::to_string(value);
  precision = std::clamp(precision, 0, 15);
  const double scale = std::pow(10.0, precision);
  double rounded = value;
  // With two decimals 0.125 becomes 12.5, then 12, then 0.12. From 1e17 on, the product has no
  // fractional digits left in a double, so the value is kept as it is.
  if (std::fabs(value) * scale < 1e17) rounded = std::nearbyint(value * scale) / scale;
  if (rounded == 0) rounded = 0; // no "-0"
  // The shortest general form that reads back as the rounded value.
  // Whole numbers keep all their digits (no exponent below 1e17).
  char buffer[64];
  const double magnitude = std::fabs(rounded);
  const int whole = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  // Starting at the number of whole digits keeps %g from choosing an exponent: 1200 starts at 4
  // and prints "1200", whereas 2 digits would already read back equal as "1.2e+03".
  for (int digits = std::clamp(whole, 1, 17); digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, rounded);
    if (std::strtod(buffer, nullptr) == rounded) break;
  }
  std::string text = buffer;
  if (decimalPoint != '.') std::replace(text.begin(), text.end(), '.', decimalPoint);
  return text;
}

TNumberAccept AcceptNumberText(const std::string& text, bool integer, int32_t precision, char decimalPoint) {
  TNumberAccept result;
  if (text.find_first_not_of(" \t") == std::string::npos) {
    result.Kind = TNumberAccept::Cleared;
    return result;
  }
  double value = 0;
  // The result starts out as Refused, so a failed or non-finite evaluation can return it
  // untouched.
  if (!EvalFormula(text, value) || !std::isfinite(value)) return result;
  result.Kind = TNumberAccept::Accepted;
  if (integer) {
    const int32_t n = RoundToInteger(value);
    result.Value = n;
    result.Shown = std::to_string(n);
  } else {
    // Only the text is rounded: 0.125 at precision 2 keeps the value 0.125 and shows "0.12".
    result.Value = value;
    result.Shown = FormatReal(value, precision, decimalPoint);
  }
  return result;
}

int32_t FirstGroupIndex(std::mt19937& random) {
  return 65535 + static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, 65534)(random));
}

void TPopupGroups::Remove(int32_t id) {
  for (auto* group : {&FTop, &FMiddle, &FBottom})
    std::erase(*group, id);
}

std::vector<int32_t> TPopupGroups::Order() const {
  std::vector<int32_t> out(FTop);
  // Both separators are written even beside an empty group: top 2, 1 and middle 3 give 2, 1, -1,
  // 3, -1.
  out.push_back(-1);
  out.insert(out.end(), FMiddle.begin(), FMiddle.end());
  out.push_back(-1);
  out.insert(out.end(), FBottom.begin(), FBottom.end());
  return out;
}

} // namespace orv::quelvin
