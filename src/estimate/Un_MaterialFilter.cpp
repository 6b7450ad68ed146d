/*
 * Narrows material rows by a typed text and keeps one remembered group number in an XML settings
 * file. Enter prepares the search key once, and Passes folds the chosen column of each row the
 * same way, so both sides compare alike. Loading and saving the group share one guarded read that
 * turns an absent or damaged file into false.
 */
#include "estimate/Un_MaterialFilter.h"

#include <filesystem>

#include "formats/NativeXml.h"
#include "platform/StrUtils.h"

namespace estimate {

namespace {

// Upper case through the lower-case mapping: the test is a containment
// without regard to case.
std::string Key(const std::string& s) {
  return orv::UnicodeLowerCase(s);
}

bool Read(orv::TNativeXml& doc, const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  try {
    doc.LoadFromFile(fileName);
    return true;
  } catch (const orv::Exception&) {
    return false;
  }
}

} // namespace

void TMaterialFilter::Enter(const std::string& text) {
  FText = text;
  // Trimming comes before the test for empty, so a text of blanks alone leaves the filter off,
  // while FText keeps it as typed.
  FKey = Key(orv::Trim(text));
  FActive = !FKey.empty();
}

void TMaterialFilter::Reset() {
  FText.clear();
  FKey.clear();
  FActive = false;
}

bool TMaterialFilter::Passes(const std::string& article, const std::string& name) const {
  if (!FActive) return true;
  return Key(FField == mfArticle ? article : name).find(FKey) != std::string::npos;
}

int32_t LoadSelectedGroup(const std::string& fileName) {
  orv::TNativeXml doc;
  if (!Read(doc, fileName)) return 0;
  orv::TXmlNode t = doc.Root().NodeByName("Table_SelectionMaterial");
  return t ? t.ReadInteger("IDActiveGroup", 0) : 0;
}

void SaveSelectedGroup(const std::string& fileName, int32_t idGroup) {
  orv::TNativeXml doc("Settings");
  if (!Read(doc, fileName)) {
    // A failed load may have left part of a document behind, so the save starts again from an
    // empty one.
    doc.Clear();
    doc.SetRootName("Settings");
  }
  orv::TXmlNode t = doc.Root().NodeFindOrCreate("Table_SelectionMaterial");
  // Drops the earlier IDActiveGroup, so repeated saves leave one value and not a growing row of
  // them.
  t.NodesClear();
  t.NodeNew("IDActiveGroup").SetValueAsString(std::to_string(idGroup));
  doc.SaveToFile(fileName);
}

} // namespace estimate
