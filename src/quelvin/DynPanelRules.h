// DynPanelRules: how the viewer's parameter panel numbers, finds and shows
// its items, apart from the widgets that show them. The panel keeps its
// items in one registered list (a label before its field, a combo box as
// the wrapper item that carries it) and asks these rules about it.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orv::quelvin {

enum class TDynItemKind {
  Button,  // a toolbar button
  Edit,    // a value or text field
  Wrapper, // the item that carries a combo box
  Label,
  Separator,
};

// What the rules see of one registered item.
struct TDynRegItem {
  TDynItemKind Kind = TDynItemKind::Label;
  bool Visible = true;
  bool OwnShortCut = false;
  // Edits: a value field (not a text field); wrappers: a combo box.
  bool Number = false;
  bool Combo = false;
  bool AutoFocus = false;
  bool Fixed = false;
};

// The digit a button (Shift) or an edit (Alt) is reached by, 1 to 9, or 0
// for none: items of the same kind that are visible and have no key of
// their own count in panel order (for edits the combo boxes too). An item
// with its own key, or of another kind, gets 0.
int32_t ShortCutNumber(const std::vector<TDynRegItem>& items, size_t index);
// "Shift+<n>" for a button, "Alt+<n>" for an edit; empty for 0.
std::string ShortCutText(TDynItemKind kind, int32_t number);
// The tool tip: the hint, else the caption, and " (<key>)" when there is
// a key.
std::string HintText(const std::string& hint, const std::string& caption, const std::string& key);

// The registered index of the index-th visible button without a key of its
// own; none when there are fewer.
std::optional<size_t> ButtonToClick(const std::vector<TDynRegItem>& items, int32_t index);

// The field an edit search reaches. By number (index >= 0): the index-th of
// the visible fields and combo boxes. Next field (index < 0): the first
// visible auto-focus value field that is not fixed; when every one is
// fixed the search clears the fixed marks of all visible value fields
// (ClearFixed) and reaches the first auto-focus one.
struct TEditTarget {
  std::optional<size_t> Item;
  bool ClearFixed = false;
};
TEditTarget FindEditTarget(const std::vector<TDynRegItem>& items, int32_t index);

// Taking over a typed number: an empty text clears the fixed mark, a text
// that is no formula is refused, else the value (an integer field rounds
// it half to even) and the text the field then shows.
struct TNumberAccept {
  enum TKind { Cleared, Refused, Accepted } Kind = Refused;
  double Value = 0;
  std::string Shown;
};
TNumberAccept AcceptNumberText(const std::string& text, bool integer, int32_t precision, char decimalPoint);
// Rounded to the decimals (halves to even) in the shortest general form,
// with the decimal point given.
std::string FormatReal(double value, int32_t precision, char decimalPoint);
// Halves to even, clamped into the 32-bit range.
int32_t RoundToInteger(double value);

// The first radio group number of a panel: 65535 to 131069.
int32_t FirstGroupIndex(std::mt19937& random);

// The context menu's three groups: an entry at the top goes first, middle
// and bottom entries keep their order; separators stand between groups.
class TPopupGroups {
public:
  void AddTop(int32_t id) { FTop.insert(FTop.begin(), id); }
  void AddMiddle(int32_t id) { FMiddle.push_back(id); }
  void AddBottom(int32_t id) { FBottom.push_back(id); }
  void Remove(int32_t id);
  // The entries in menu order, each group separator as -1.
  std::vector<int32_t> Order() const;

private:
  std::vector<int32_t> FTop, FMiddle, FBottom;
};

} // namespace orv::quelvin
