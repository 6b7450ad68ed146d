/*
 * Matches a model's unknown materials and grooves with counterparts in the base by combining
 * answers remembered in an XML file with those given in a window. ShowCorrespForm sets the order:
 * remembered answers are loaded first, the window is shown if it is still needed, unanswered items
 * are dropped and the rest is saved. The base is reached only through the callbacks passed in.
 * Separate helpers let the user pick a groove kind and turn labour into rounded duration texts.
 */
#include "estimate/Un_CorMatFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"

namespace estimate {

namespace {

bool ReadDocument(orv::TNativeXml& doc, const std::string& fileName) {
  // With the error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  try {
    doc.LoadFromFile(fileName);
    return true;
  } catch (const orv::Exception&) {
    doc.Clear();
    return false;
  }
}

// Any number but 1, including the default 0 for a missing value, means a material.
TTypeMaterCorresp TypeOf(int32_t v) {
  return v == 1 ? TTypeMaterCorresp::tmcCuts : TTypeMaterCorresp::tmcMaterial;
}

// A whole number of 1 or more from a choice's text; def otherwise.
int32_t WholeOr(const std::string& text, int32_t def) {
  // Nine digits give at most 999999999, so the sum below cannot overflow int32_t.
  if (text.empty() || text.size() > 9) return def;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return def;
    v = v * 10 + (c - '0');
  }
  return v > 0 ? v : def;
}

} // namespace

// Entries are applied in file order, so a later one for the same item wins. An entry whose
// counterpart the base no longer has leaves its item as it was.
void LoadCorrespFromFile(TListMaterCorresp& list, const std::string& fileName, const TMaterialExists& materialExists,
                         const TGrooveExists& grooveExists) {
  orv::TNativeXml doc;
  if (!ReadDocument(doc, fileName)) return;
  orv::TXmlNode materials = doc.Root().NodeByName("Materials");
  if (!materials) return;
  for (orv::TXmlNode n : materials.Children()) {
    const TTypeMaterCorresp type = TypeOf(n.ReadInteger("TypeMaterial", 0));
    TMaterialCorresp* item = list.GetMaterialCorresp(n.ReadString("MaterialModel"), n.ReadString("ArticleModel"), type);
    if (!item) continue;
    const std::string name = n.ReadString("MaterialCorresp");
    const std::string article = n.ReadString("ArticleCorresp");
    if (name.empty()) continue;
    // An empty callback counts as "does not exist", so no remembered answer of that type is
    // applied.
    const bool exists = type == TTypeMaterCorresp::tmcCuts ? grooveExists && grooveExists(name)
                                                           : materialExists && materialExists(name, article);
    if (!exists) continue;
    item->NameMatCor = name;
    item->ArticleMatCor = article;
    item->IDMatCor = n.ReadInteger("IDCorresp", -1);
  }
}

void SaveCorrespToFile(const TListMaterCorresp& list, const std::string& fileName) {
  orv::TNativeXml doc("Settings");
  if (!ReadDocument(doc, fileName)) {
    doc.Clear();
    doc.SetRootName("Settings");
  }
  orv::TXmlNode materials = doc.Root().NodeFindOrCreate("Materials");
  // The questions answered again replace their entries.
  auto key = [](const std::string& name, const std::string& article, TTypeMaterCorresp type) {
    // The separator keeps "ab" + "c" apart from "a" + "bc".
    return name + '\x01' + article + '\x01' + (type == TTypeMaterCorresp::tmcCuts ? '1' : '0');
  };
  std::unordered_set<std::string> answered;
  for (int32_t k = 0; k < list.Count(); ++k)
    answered.insert(key(list.Items(k).NameMatMod, list.Items(k).ArticleMatMod, list.Items(k).TypeMatCor));
  for (orv::TXmlNode n : materials.Children()) {
    if (answered.count(
            key(n.ReadString("MaterialModel"), n.ReadString("ArticleModel"), TypeOf(n.ReadInteger("TypeMaterial", 0)))))
      materials.NodeRemove(n);
  }
  for (int32_t k = 0; k < list.Count(); ++k) {
    const TMaterialCorresp& c = list.Items(k);
    const int32_t type = c.TypeMatCor == TTypeMaterCorresp::tmcCuts ? 1 : 0;
    orv::TXmlNode m = materials.NodeNew("Material");
    m.NodeNew("MaterialModel").SetValueAsString(c.NameMatMod);
    m.NodeNew("ArticleModel").SetValueAsString(c.ArticleMatMod);
    m.NodeNew("MaterialCorresp").SetValueAsString(c.NameMatCor);
    m.NodeNew("ArticleCorresp").SetValueAsString(c.ArticleMatCor);
    // A groove is remembered by name alone, so its identifier is always written as -1.
    m.NodeNew("IDCorresp").SetValueAsString(std::to_string(type == 1 ? -1 : c.IDMatCor));
    m.NodeNew("TypeMaterial").SetValueAsString(std::to_string(type));
  }
  const std::vector<orv::TXmlNode> entries = materials.Children();
  // Drops entries from the front until MaxCorrespEntries remain: with a limit of 3 and 5 entries,
  // i = 0 and 1 go. Adding on the left avoids an unsigned wrap when there are fewer entries than
  // the limit.
  for (size_t i = 0; i + MaxCorrespEntries < entries.size(); ++i)
    materials.NodeRemove(entries[i]);
  doc.SaveToFile(fileName);
}

bool AllCorrespAssigned(const TListMaterCorresp& list) {
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Items(i).NameMatCor.empty()) return false;
  return true;
}

// The result holds a reference, so grooves must outlive it.
TGrooveExists GrooveKindExists(const TListParamModel& grooves) {
  return [&grooves](const std::string& name) { return grooves.GetNumberParam(TParamValue(name)) > 0; };
}

bool ChooseGrooveKind(const TListParamModel& grooves, std::string& name) {
  std::vector<std::string> kinds;
  for (int32_t i = 0; i < grooves.Count(); ++i)
    kinds.push_back(ParamValueAsString(grooves.Items(i).FValue));
  std::string value = name;
  if (!orv::TDialogs::InputQuery(orv::TranslateStr("Вид паза"), orv::TranslateStr("Выберите вид паза"), kinds, value))
    return false;
  // An unknown kind ends like a cancel: name is unchanged.
  if (grooves.GetNumberParam(TParamValue(value)) <= 0) return false;
  name = value;
  return true;
}

bool ShowCorrespForm(TListMaterCorresp& list, const std::string& fileName, bool noVisible,
                     const TMaterialExists& materialExists, const TGrooveExists& grooveExists,
                     const TCorrespWindow& window) {
  LoadCorrespFromFile(list, fileName, materialExists, grooveExists);
  // An empty list also passes here; nothing is saved on this path.
  if (noVisible && AllCorrespAssigned(list)) return true;
  list.SortByNameMatMod();
  if (!window || !window(list)) return false;
  // Going backwards keeps the indices still to be visited valid after a deletion.
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (list.Items(i).NameMatCor.empty()) list.Delete(i);
  if (list.Count() > 0) SaveCorrespToFile(list, fileName);
  return true;
}

std::string CorrespCaption(const std::string& name, const std::string& article) {
  if (article.empty()) return name;
  return orv::TranslateFmt("%s (Артикул %s)", {name, article});
}

std::string FormatDuration(double x) {
  if (!std::isfinite(x)) return "0";
  // The small allowance stops rounding noise from adding a unit: 3.0000000001 gives 3, while 3.01
  // gives 4.
  const double v = std::ceil(x - 1e-9);
  char buf[64];
  // For x = 0 the ceiling is negative zero, which would print as "-0".
  std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
  return buf;
}

// The fewest workers give the longest time, hence nMin in the Max fields. Labour 100 for 4
// products, 2 to 5 workers and 8 hours: 25 per product, ProductMax 25/2/8 = 1.56, shown as 2, and
// OrderMax 100/2/8 = 6.25, shown as 7. Each figure is rounded up on its own, so OrderMax is not 4
// times ProductMax.
TWorkDuration CalcWorkDuration(double labour, int32_t orderCount, const std::string& minWorkers,
                               const std::string& maxWorkers, const std::string& hours) {
  const int32_t count = orderCount > 0 ? orderCount : 1;
  const double ratio = labour / count;
  const double nMin = WholeOr(minWorkers, 1), nMax = WholeOr(maxWorkers, 1), h = WholeOr(hours, 8);
  TWorkDuration d;
  d.ByProduct = FormatDuration(ratio);
  d.ByOrder = FormatDuration(count * ratio);
  d.ProductMax = FormatDuration(ratio / nMin / h);
  d.ProductMin = FormatDuration(ratio / nMax / h);
  d.OrderMax = FormatDuration(count * ratio / nMin / h);
  d.OrderMin = FormatDuration(count * ratio / nMax / h);
  return d;
}

} // namespace estimate
