// Input form, open dialog, colour and folder choosers of the message service.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/StrUtils.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// Cuts at every separator and keeps empty parts, so the result has at least one element: "a||b"
// gives "a", "", "b", and an empty string gives one empty part. FileDialogFilterToNameFilters
// relies on this, because dropping an empty part would shift the description and pattern pairs.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i; (i = s.find(sep, start)) != std::string::npos; start = i + 1)
    parts.push_back(s.substr(start, i - start));
  parts.push_back(s.substr(start));
  return parts;
}

// The patterns of one filter entry in the window library's form.
std::string NamePatterns(const std::string& patterns) {
  std::string r;
  auto add = [&r](const std::string& p) {
    if (p.empty()) return;
    if (!r.empty()) r += ' ';
    r += p;
  };
  for (std::string p : Split(patterns, ';')) {
    p = Trim(p);
    // Only the exact pattern "*.*" becomes "*", which also matches names without a dot.
    if (p == "*.*") p = "*";
    add(p);
    std::string upper = p;
    // The lambda takes unsigned char because toupper is undefined for negative values, which bytes
    // of non-ASCII text can be where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // A pattern without lower-case letters, such as "*", equals its upper-case form and is listed
    // once; "*.bmp" gives "*.bmp *.BMP".
    if (upper != p) add(upper);
  }
  return r;
}

// A description without the pattern list in parentheses at its end.
std::string BareDescription(const std::string& description) {
  std::string d = Trim(description);
  if (!d.empty() && d.back() == ')') {
    size_t open = d.rfind('(');
    // Only the last group goes: "Boards (old) (*.b)" becomes "Boards (old)". A description that is
    // nothing but one group has its parenthesis at 0 and is kept whole.
    if (open != std::string::npos && open > 0) d = Trim(d.substr(0, open));
  }
  return d;
}

} // namespace

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // The product of two 32-bit values fits in 64 bits, so the multiplication cannot overflow before
  // the division.
  int64_t p = static_cast<int64_t>(a) * b;
  int64_t q = p / c, rem = p % c;
  // Division truncates toward zero, so a remainder of at least half the divisor moves the quotient
  // one step outward: 7 * 2 / 4 has quotient 3 and remainder 2 and gives 4. The direction comes
  // from the signs of p and c because the quotient may be 0, as in -1 * 1 / 2, which gives -1.
  if (std::llabs(rem) * 2 >= std::llabs(static_cast<int64_t>(c))) q += ((p < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int32_t>(q);
}

// --- Input form -------------------------------------------------------------

TInputQuery::TInputQuery(std::string caption, std::string prompt, std::string value,
                         const std::vector<std::string>* valueList)
    : FCaption(std::move(caption)), FPrompt(std::move(prompt)), FText(value), FValue(std::move(value)),
      FHasValueList(valueList != nullptr) {
  // The list is copied, so the query does not depend on the caller's vector; FHasValueList still
  // tells an empty list from none.
  if (valueList) FValueList = *valueList;
}

bool TInputQuery::OkEnabled() const {
  return !Trim(FText).empty();
}

bool TInputQuery::Accept() {
  if (!OkEnabled()) return false;
  FValue = Trim(FText);
  FAccepted = true;
  return true;
}

TInputQueryLayout TInputQuery::Layout(TTaskSize averageChar, const std::function<TTaskSize(int32_t)>& measurePrompt,
                                      int32_t editHeight) {
  // Dialog units: a quarter of the average character width across, an eighth of its height down.
  // With a 6 by 13 character the client is 450 wide, a button is 75 by 23 and the panel is 42
  // high.
  auto hu = [&](int32_t n) { return MulDiv(n, averageChar.Width, 4); };
  auto vu = [&](int32_t n) { return MulDiv(n, averageChar.Height, 8); };
  TInputQueryLayout l;
  l.ClientWidth = hu(300);
  const int32_t left = hu(8);
  // The lower bound of 1 keeps the width passed to measurePrompt positive even for a tiny font.
  l.PromptMaxWidth = std::max(l.ClientWidth - 3 * left, 1);
  TTaskSize prompt = measurePrompt(l.PromptMaxWidth);
  l.Prompt = {left, vu(8), std::min(prompt.Width, l.PromptMaxWidth), prompt.Height};
  l.Edit = {left, l.Prompt.Bottom() + 5, l.ClientWidth - 2 * left, editHeight};
  l.ButtonPanel = {0, l.Edit.Bottom() + 15, l.ClientWidth, vu(26)};
  const int32_t bw = hu(50), bh = vu(14);
  const int32_t top = (l.ButtonPanel.Height - bh) / 2;
  l.OkButton = {l.ClientWidth - 2 * bw - 20, top, bw, bh};
  l.CancelButton = {l.ClientWidth - bw - 10, top, bw, bh};
  l.ClientHeight = l.ButtonPanel.Bottom();
  return l;
}

bool TDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  TInputQuery query(caption, prompt, value, nullptr);
  // A presenter must both return true and have called Accept successfully; otherwise the caller's
  // value stays as it was.
  if (!Presenter().ExecuteInputQuery(query) || !query.Accepted()) return false;
  value = query.Value();
  return true;
}

bool TDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::vector<std::string>& valueList,
                          std::string& value) {
  TInputQuery query(caption, prompt, value, &valueList);
  if (!Presenter().ExecuteInputQuery(query) || !query.Accepted()) return false;
  value = query.Value();
  valueList.push_back(value);
  return true;
}

// --- Choosers ---------------------------------------------------------------

bool TDialogs::ColorDialog(uint32_t& color) {
  return Presenter().ChooseColor(color);
}

bool TDialogs::SelectDirectory(const std::string& caption, std::string& directory) {
  return Presenter().SelectDirectory(caption, directory);
}

bool TDialogs::SelectPath(const std::string& caption, std::string& directory) {
  if (!SelectDirectory(caption, directory)) return false;
  directory = IncludeTrailingPathDelimiter(directory);
  return true;
}

std::string TDialogs::OpenDialogFilter(const std::vector<TFileDialogFilter>& filters) {
  std::string r;
  for (const TFileDialogFilter& f : filters)
    r += FormatArgs("%s (%s)|%1:s", {f.FilterName, f.Filter}) + "|";
  return r + TranslateStr("Все файлы (*.*)|*.*");
}

bool TDialogs::OpenDialog(const std::vector<TFileDialogFilter>& filters, std::string& fileName,
                          const std::string& title, const std::string& dlgClass, const std::string& initialDir) {
  TOpenDialogRequest request;
  request.DlgClass = dlgClass;
  // An explicit class wins. Otherwise the filters decide only when they all name the same one; a
  // mixture leaves the class empty.
  if (request.DlgClass.empty() && !filters.empty() &&
      std::all_of(filters.begin(), filters.end(),
                  [&](const TFileDialogFilter& f) { return f.DlgClass == filters.front().DlgClass; }))
    request.DlgClass = filters.front().DlgClass;
  request.FileName = fileName;
  request.Title = title;
  request.InitialDir = initialDir;
  request.Filter = OpenDialogFilter(filters);
  if (!Presenter().ExecuteOpenDialog(request)) return false;
  fileName = request.FileName;
  return true;
}

std::string FileDialogFilterToNameFilters(const std::string& filter) {
  std::vector<std::string> parts = Split(filter, '|');
  std::string r;
  // Steps over description and pattern pairs; a last part without a partner, such as the one after
  // a trailing '|', is ignored.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string patterns = NamePatterns(parts[i + 1]);
    if (patterns.empty()) continue;
    std::string description = BareDescription(parts[i]);
    if (!r.empty()) r += ";;";
    r += (description.empty() ? std::string() : description + " ") + "(" + patterns + ")";
  }
  return r;
}

} // namespace orv
