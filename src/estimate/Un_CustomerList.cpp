/*
 * Keeps the customer names in one vector, where Add and Rename go through IndexOf so that two
 * spellings differing only in letter case cannot both be listed. Loading passes through Add too,
 * so the file is held to the same rules. Saving goes the other way, from the vector into the table
 * node of the settings document.
 */
#include "estimate/Un_CustomerList.h"

#include <filesystem>

#include "estimate/Un_EstSettings.h"
#include "platform/StrUtils.h"

namespace estimate {

int32_t TCustomerList::IndexOf(const std::string& name) const {
  const std::string key = orv::UnicodeLowerCase(name);
  for (size_t i = 0; i < FNames.size(); ++i)
    if (orv::UnicodeLowerCase(FNames[i]) == key) return static_cast<int32_t>(i);
  return -1;
}

bool TCustomerList::Add(const std::string& name) {
  if (orv::Trim(name).empty() || IndexOf(name) >= 0) return false;
  FNames.push_back(name);
  return true;
}

bool TCustomerList::Rename(int32_t index, const std::string& newName) {
  if (index < 0 || index >= Count() || orv::Trim(newName).empty()) return false;
  const int32_t other = IndexOf(newName);
  // A match on the row itself is allowed, so the letter case of a name can be changed: row 0 may
  // go from "north" to "North".
  if (other >= 0 && other != index) return false;
  FNames[static_cast<size_t>(index)] = newName;
  return true;
}

void TCustomerList::Delete(int32_t index) {
  if (index >= 0 && index < Count()) FNames.erase(FNames.begin() + index);
}

void TCustomerList::LoadFromFile(const std::string& fileName) {
  FNames.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    return;
  }
  LoadFromRoot(doc.Root());
}

void TCustomerList::LoadFromRoot(orv::TXmlNode root) {
  FNames.clear();
  orv::TXmlNode table = root ? root.NodeByName("TableCustomer") : orv::TXmlNode();
  if (!table) return;
  for (orv::TXmlNode c : table.Children())
    Add(c.ReadString("Name"));
}

void TCustomerList::SaveToFile(const std::string& fileName) const {
  orv::TNativeXml doc("Settings");
  // Reads what the file holds first, so that the children of other owners are written back and not
  // lost.
  LoadSettingsDocument(doc, fileName);
  SaveToRoot(doc.Root());
  doc.SaveToFile(fileName);
}

void TCustomerList::SaveToRoot(orv::TXmlNode root) const {
  orv::TXmlNode table = root.NodeFindOrCreate("TableCustomer");
  table.NodesClear();
  for (const std::string& n : FNames)
    table.NodeNew("Customer").NodeNew("Name").SetValueAsString(n);
}

} // namespace estimate
