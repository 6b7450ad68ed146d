/*
 * Decides which named objects a drawing leaves out and at what scale a part is drawn. The filter
 * tries its masks first and then the user's lists, which are sorted and ignore case; masks are
 * matched over decoded code points, so one "?" covers one letter of any alphabet. The scale table
 * picks the first row that is large enough, so it depends on SortList having run after rows were
 * added or edited. LoadFrom puts defaults in place of a missing mask list or missing rows, and
 * SaveTo clears old children before it writes lists or rows.
 */
#include "drawings/core/Drawings.Params.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw2d/gprdat.Helpers.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

// The code points of a UTF-8 text; a byte that starts no valid sequence
// counts as one code point of its own.
std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; a continuation byte or an impossible lead gives 0
    // and is handled as a stray byte. For 0xD0 0x9F the length is 2, the lead leaves 0x10, and
    // (0x10 << 6) | 0x1F makes 0x41F.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = 0;
    bool ok = len > 0 && i + len <= s.size();
    if (ok) {
      cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
      for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0u) != 0x80u) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (c & 0x3Fu);
      }
    }
    if (!ok) {
      // A stray byte: kept apart from every valid code point.
      out.push_back(0x110000u + b);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

} // namespace

bool MatchesNameMask(std::string_view name, std::string_view mask) {
  const std::u32string n = CodePoints(name);
  const std::u32string m = CodePoints(mask);
  // Greedy walk with one back-track point: the last "*" seen. Linear in
  // practice, never exponential.
  size_t ni = 0, mi = 0;
  size_t starMask = std::u32string::npos, starName = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == U'?' || (m[mi] != U'*' && m[mi] == n[ni]))) {
      ++ni;
      ++mi;
    } else if (mi < m.size() && m[mi] == U'*') {
      starMask = mi++;
      starName = ni;
    } else if (starMask != std::u32string::npos) {
      // The last star takes one more code point and the rest of the mask is tried again. With the
      // name "abcbd" and the mask "*b?", "bc" fits first but leaves text over, so the star grows
      // until "bd" ends the name.
      mi = starMask + 1;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == U'*')
    ++mi;
  return mi == m.size();
}

// ---- TSortedTextList ----

bool TSortedTextList::Add(const std::string& text) {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), text,
                             [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  if (it != FItems.end() && AnsiCompareText(*it, text) == 0) return false;
  FItems.insert(it, text);
  return true;
}

bool TSortedTextList::Contains(std::string_view text) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), text,
                             [](const std::string& a, std::string_view b) { return AnsiCompareText(a, b) < 0; });
  return it != FItems.end() && AnsiCompareText(*it, text) == 0;
}

// ---- TCreateDrawingsParamsObjFilter ----

TCreateDrawingsParamsObjFilter::TCreateDrawingsParamsObjFilter(std::string objName, std::string defFilter)
    : FObjName(std::move(objName)), FDefFilter(std::move(defFilter)) {}

// The object word and the default mask stay those of the target, since its element names are built
// from the word.
void TCreateDrawingsParamsObjFilter::Assign(const TCreateDrawingsParamsObjFilter& source) {
  FExceptions = source.FExceptions;
  FUserChecked = source.FUserChecked;
  FUserUnChecked = source.FUserUnChecked;
  FDrawUnChecked = source.FDrawUnChecked;
}

namespace {

void ReadTexts(TXmlNode element, TSortedTextList& list) {
  for (const TXmlNode& child : element.Children())
    list.Add(child.ValueAsString());
}

void WriteTexts(TXmlNode owner, const std::string& elementName, const std::string& childPrefix,
                const TSortedTextList& list) {
  TXmlNode element = owner.NodeFindOrCreate(elementName);
  // Old children go first, or a shorter list would leave texts of the previous save behind.
  element.NodesClear();
  for (int32_t i = 0; i < list.Count(); ++i)
    element.NodeNew(childPrefix + std::to_string(i)).SetValueAsString(list[i]);
}

} // namespace

void TCreateDrawingsParamsObjFilter::LoadFrom(TXmlNode node) {
  FExceptions.Clear();
  // A present but empty element means no masks at all; the default mask is added only when the
  // element is missing. SaveTo writes the element even for an empty list, so a list the user has
  // cleared stays cleared.
  if (TXmlNode exceptions = node.NodeByName(FObjName + "sExceptions"))
    ReadTexts(exceptions, FExceptions);
  else if (!FDefFilter.empty())
    FExceptions.Add(FDefFilter);
  FUserChecked.Clear();
  ReadTexts(node.NodeByName(FObjName + "sUserChecked"), FUserChecked);
  FUserUnChecked.Clear();
  ReadTexts(node.NodeByName(FObjName + "sUserUnChecked"), FUserUnChecked);
  FDrawUnChecked = ParamsReadBool(node, FObjName + "sDrawUnChecked", true);
}

void TCreateDrawingsParamsObjFilter::SaveTo(TXmlNode node) const {
  WriteTexts(node, FObjName + "sExceptions", "Except" + FObjName, FExceptions);
  WriteTexts(node, FObjName + "sUserChecked", "UserChecked" + FObjName, FUserChecked);
  WriteTexts(node, FObjName + "sUserUnChecked", "UserUnChecked" + FObjName, FUserUnChecked);
  ParamsWriteBool(node, FObjName + "sDrawUnChecked", FDrawUnChecked);
}

bool TCreateDrawingsParamsObjFilter::IsUnChecked(const std::string& name) const {
  const std::string lower = UnicodeLowerCase(name);
  // The first matching mask settles the answer, because from there only UserChecked counts;
  // UserUnChecked is asked just for names that no mask fits.
  for (const std::string& mask : FExceptions.Items())
    if (MatchesNameMask(lower, UnicodeLowerCase(mask))) return !FUserChecked.Contains(name);
  return FUserUnChecked.Contains(name);
}

// ---- TMstbList ----

TMstbItem& TMstbList::Add(double maxGab, double mstb) {
  // The row is appended without sorting, and the returned reference holds only until the list
  // changes again.
  FItems.push_back({maxGab, mstb});
  return FItems.back();
}

void TMstbList::Assign(const TMstbList& source) {
  FItems = source.FItems;
  FKoef = source.FKoef;
}

void TMstbList::LoadFrom(TXmlNode node) {
  FItems.clear();
  FKoef = ParamsReadFloat(node, "Koef", DefaultKoef);
  for (const TXmlNode& child : node.Children())
    if (child.Name() == "Scope") Add(ParamsReadFloat(child, "Dimension", 0), ParamsReadFloat(child, "Scope_mstb", 0));
  if (FItems.empty()) FillDefaults();
  SortList();
}

void TMstbList::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteFloat(node, "Koef", FKoef);
  for (const TMstbItem& item : FItems) {
    TXmlNode row = node.NodeNew("Scope");
    ParamsWriteFloat(row, "Dimension", item.MaxGab);
    ParamsWriteFloat(row, "Scope_mstb", item.Mstb);
  }
}

void TMstbList::FillDefaults() {
  FItems.clear();
  FKoef = DefaultKoef;
  for (int i = 2; i <= 30; ++i) {
    const double size = 100.0 * i;
    // Size 200 gets 300 / 200 = 1.5 and size 700 gets 0.429.
    Add(size, OkruglDo(3, FKoef / size));
  }
  SortList();
}

void TMstbList::SortList() {
  // An insertion sort: stable, and safe with a comparison whose tolerance
  // is not transitive.
  for (size_t i = 1; i < FItems.size(); ++i) {
    TMstbItem item = FItems[i];
    size_t j = i;
    while (j > 0 && item.MaxGab < FItems[j - 1].MaxGab - 0.001) {
      FItems[j] = FItems[j - 1];
      --j;
    }
    FItems[j] = item;
  }
}

double TMstbList::GetMstbDrawing(double maxGabarit, bool autoMstbDraw, double mstbDrawing) const {
  double result = mstbDrawing;
  if (autoMstbDraw && !FItems.empty()) {
    // Preset for a part larger than every row; otherwise the loop replaces it. With the default
    // rows a part of 650 stops at row 700 and gets 0.429, and one of 5000 keeps 0.1.
    result = FItems.back().Mstb;
    for (const TMstbItem& item : FItems)
      if (maxGabarit <= item.MaxGab) {
        result = item.Mstb;
        break;
      }
  }
  // Rounding comes before the lower limit, since 0.0004 rounds to 0. The negated test below also
  // catches a NaN.
  result = OkruglDo(3, result);
  // Every paper length is divided by the scale: never 0, never negative.
  if (!(result >= MinMstb)) result = MinMstb;
  return result;
}

double TMstbList::CalcMstbDrawing(double maxGabarit, double aKoef) {
  // Written as a negated test so that a NaN size also gives 1.
  if (!(maxGabarit > 0.001)) return 1;
  return aKoef / maxGabarit;
}

} // namespace orv
