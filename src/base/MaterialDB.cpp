/*
 * Handles material names that carry an article, and provides in-memory lists of sheet and edge
 * materials. A stored name is the plain name, optionally followed by a carriage return and the
 * article; the helpers build, split and display that form. Edge materials copy themselves through
 * their interface and save to XML or XBS under the same field names. Both lists share one
 * tolerance for deciding whether two thicknesses are equal, and consult it when duplicates are not
 * allowed.
 */
#include "base/MaterialDB.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/StrUtils.h"
#include "formats/XBSFormat.h"
#include "platform/CodePages.h"

namespace orv {

namespace {
constexpr const char* kArticlePrefix = " (Артикул ";
// The largest difference at which two thicknesses still count as equal: 16 and 16.00005 match, 16
// and 16.001 do not.
constexpr double kSameThickness = 1e-4;
} // namespace

// Without an article no separator is added, so a plain name is stored unchanged.
std::string MakeMaterialName(const std::string& name, const std::string& article) {
  return article.empty() ? name : name + '\r' + article;
}

std::string ExtractMaterialName(const std::string& storedName) {
  const size_t cr = storedName.find('\r');
  return Trim(cr == std::string::npos ? std::string_view(storedName) : std::string_view(storedName).substr(0, cr));
}

std::string ExtractMaterialArticle(const std::string& storedName) {
  const size_t cr = storedName.find('\r');
  if (cr == std::string::npos) return {};
  return Trim(std::string_view(storedName).substr(cr + 1));
}

// For example, "Дуб\r12" is shown as "Дуб (Артикул 12)", while "Дуб" stays as it is.
std::string MaterialDisplayName(const std::string& storedName) {
  const std::string name = ExtractMaterialName(storedName);
  const std::string article = ExtractMaterialArticle(storedName);
  if (article.empty()) return name;
  return TranslateFmt("%s (Артикул %s)", {name, article});
}

std::string DisplayNameToMaterialName(const std::string& displayName) {
  const size_t at = displayName.find(kArticlePrefix);
  if (at == std::string::npos) return displayName;
  std::string article = displayName.substr(at + std::string_view(kArticlePrefix).size());
  // The text after the prefix still ends with the closing bracket: "Дуб (Артикул 12)" leaves
  // "12)", which becomes "12" and gives "Дуб\r12".
  if (!article.empty()) article.pop_back();
  return displayName.substr(0, at) + '\r' + article;
}

// Copies every property except the name, which the caller has to handle. A null argument or
// copying onto itself does nothing.
void AssignButtMaterial(IButtMaterial* source, IButtMaterial* dest) {
  if (!source || !dest || source == dest) return;
  dest->SetThickness(source->GetThickness());
  dest->SetWidth(source->GetWidth());
  dest->SetIsTape(source->GetIsTape());
  dest->SetSign(source->GetSign());
  dest->SetOverhung(source->GetOverhung());
  dest->SetClipPanel(source->GetClipPanel());
  dest->SetAllowance(source->GetAllowance());
  dest->SetSingleCut(source->GetSingleCut());
  dest->SetEdging(source->GetEdging());
  dest->SetCutName(source->GetCutName());
}

// ---- TTempButtMaterial ----

namespace {
void PutText(TXmlNode node, const std::string& name, const std::string& text) {
  node.NodeFindOrCreate(name).SetValueAsString(text);
}

// Maps unknown numbers from a file to bcmNone, so the field never holds a value outside the
// enumeration.
TButtClipMode ClipModeOf(int32_t v) {
  return v == bcmClip ? bcmClip : v == bcmNotClip ? bcmNotClip : bcmNone;
}
} // namespace

// Fields left out here hold exactly the values LoadFromXml assumes when the entry is absent, such
// as -1 for the width. Change a default in both methods together, or omitted fields will load with
// another value.
void TTempButtMaterial::SaveToXml(TXmlNode node) {
  if (!node) return;
  if (!FName.empty()) PutText(node, "Mat", FName);
  PutText(node, "Thick", XmlFloatToText(FThickness));
  if (FWidth != -1) PutText(node, "Width", XmlFloatToText(FWidth));
  if (FIsTape) PutText(node, "IsTape", "true");
  if (!FSign.empty()) PutText(node, "Sign", FSign);
  PutText(node, "Overhung", XmlFloatToText(FOverhung));
  PutText(node, "Allowance", XmlFloatToText(FAllowance));
  if (FClipPanel != bcmNone) PutText(node, "Clip", std::to_string(int32_t(FClipPanel)));
  if (FSingleCut) PutText(node, "SingleCut", "true");
  if (!FEdging.empty()) PutText(node, "Edging", FEdging);
  if (!FCutName.empty()) PutText(node, "CutName", FCutName);
}

void TTempButtMaterial::LoadFromXml(TXmlNode node) {
  FName = node.ReadString("Mat");
  FThickness = node.ReadFloat("Thick", 0);
  FWidth = node.ReadFloat("Width", -1);
  FIsTape = node.ReadBool("IsTape", false);
  FSign = node.ReadString("Sign");
  FOverhung = node.ReadFloat("Overhung", 0);
  FAllowance = node.ReadFloat("Allowance", 0);
  FClipPanel = ClipModeOf(node.ReadInteger("Clip", 0));
  FSingleCut = node.ReadBool("SingleCut", false);
  FEdging = node.ReadString("Edging");
  FCutName = node.ReadString("CutName");
}

void TTempButtMaterial::SaveToXBS(TXBSNode* node) {
  if (!node) return;
  node->WriteString("Mat", FName);
  node->WriteFloat("Thick", FThickness);
  node->WriteFloat("Width", FWidth, -1);
  node->WriteBool("IsTape", FIsTape);
  node->WriteString("Sign", FSign);
  node->WriteFloat("Overhung", FOverhung);
  node->WriteFloat("Allowance", FAllowance);
  node->WriteInteger("Clip", int32_t(FClipPanel));
  node->WriteBool("SingleCut", FSingleCut);
  node->WriteString("Edging", FEdging);
  node->WriteString("CutName", FCutName);
}

// A null node leaves the current values untouched; otherwise every field is overwritten, with
// missing entries reset to the same defaults as in LoadFromXml.
void TTempButtMaterial::LoadFromXBS(const TXBSNode* node) {
  if (!node) return;
  FName = node->ReadString("Mat");
  FThickness = node->ReadFloat("Thick", 0);
  FWidth = node->ReadFloat("Width", -1);
  FIsTape = node->ReadBool("IsTape", false);
  FSign = node->ReadString("Sign");
  FOverhung = node->ReadFloat("Overhung", 0);
  FAllowance = node->ReadFloat("Allowance", 0);
  FClipPanel = ClipModeOf(node->ReadInteger("Clip", 0));
  FSingleCut = node->ReadBool("SingleCut", false);
  FEdging = node->ReadString("Edging");
  FCutName = node->ReadString("CutName");
}

void TTempButtMaterial::Assign(IButtMaterial* src) {
  if (!src || src == this) return;
  // Taken separately because AssignButtMaterial does not copy the name.
  FName = src->Name();
  AssignButtMaterial(src, this);
}

// ---- TTempMebrinerials ----

TIntf<IMebrinerial> TTempMebrinerials::GetMebrinerial(int32_t index) {
  // A bad index gives an empty interface rather than an error, so callers have to test the result.
  if (index < 0 || index >= MtCount()) return {};
  return FList[size_t(index)];
}

TIntf<IMebrinerial> TTempMebrinerials::GetMebrinerialByName(const std::string& name) {
  // Searches backwards, so among entries with equal names the one last in the list is found.
  for (size_t i = FList.size(); i-- > 0;)
    if (FList[i]->Name() == name) return FList[i];
  return {};
}

void TTempMebrinerials::Delete(int32_t index) {
  if (index < 0 || index >= MtCount()) return;
  FList.erase(FList.begin() + index);
}

// The new index is the position after removal: moving 0 to 2 in A, B, C gives B, C, A. Both
// indexes must already be valid, otherwise nothing moves.
void TTempMebrinerials::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex < 0 || curIndex >= MtCount() || newIndex < 0 || newIndex >= MtCount()) return;
  // This reference keeps the material alive between its removal and its reinsertion.
  TIntf<IMebrinerial> m = FList[size_t(curIndex)];
  FList.erase(FList.begin() + curIndex);
  FList.insert(FList.begin() + newIndex, m);
}

// An index outside the list, such as -1, appends. Without duplicates, a name may still appear with
// several thicknesses: with X at 16 present, X at 18 is added, while X at 16 or 0 is ignored.
void TTempMebrinerials::Insert(int32_t index, const std::string& name, double thickness, double width) {
  if (!FAllowDuplicates) {
    for (const TIntf<IMebrinerial>& m : FList) {
      if (m->Name() != name) continue;
      if (thickness <= 0) return;
      if (std::fabs(m->GetThickness() - thickness) <= kSameThickness) return;
      // An entry with no thickness yet takes the new one instead of gaining a sibling; its width
      // is left alone and the width passed in is not used.
      if (m->GetThickness() <= 0) {
        m->SetThickness(thickness);
        return;
      }
    }
  }
  TIntf<IMebrinerial> m = MakeIntf<TTempMebrinerial, IMebrinerial>(name, thickness, width);
  if (index < 0 || index >= MtCount())
    FList.push_back(m);
  else
    FList.insert(FList.begin() + index, m);
}

void TTempMebrinerials::Sort() {
  if (FList.size() < 2) return;
  // The sort is stable, so entries whose names compare equal, such as one material in several
  // thicknesses, keep their relative order.
  std::stable_sort(FList.begin(), FList.end(), [](const TIntf<IMebrinerial>& a, const TIntf<IMebrinerial>& b) {
    return AnsiCompareText(a->Name(), b->Name()) < 0;
  });
}

// ---- TTempButtMaterials ----

TIntf<IButtMaterial> TTempButtMaterials::GetButtMaterial(int32_t index) {
  if (index < 0 || index >= MtCount()) return {};
  return FList[size_t(index)];
}

TIntf<IButtMaterial> TTempButtMaterials::GetButtMaterialByName(const std::string& name) {
  for (size_t i = FList.size(); i-- > 0;)
    if (FList[i]->Name() == name) return FList[i];
  return {};
}

// Returns the list's own entry, whether found or newly made, so the caller can go on to fill in
// its other properties. Without duplicates, adding X at 16 twice yields the same entry, while X at
// 18 gets a new one at the end.
TIntf<IButtMaterial> TTempButtMaterials::Add(const std::string& name, double thickness) {
  if (!FAllowDuplicates) {
    for (const TIntf<IButtMaterial>& m : FList) {
      if (m->Name() != name) continue;
      if (thickness <= 0 || std::fabs(m->GetThickness() - thickness) <= kSameThickness) {
        m->SetThickness(thickness);
        return m;
      }
    }
  }
  TIntf<IButtMaterial> m = MakeIntf<TTempButtMaterial, IButtMaterial>(name);
  m->SetThickness(thickness);
  FList.push_back(m);
  return m;
}

} // namespace orv
