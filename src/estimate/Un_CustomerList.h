// The customers of the estimate window, kept in the estimate settings file
// ("EstimateSettings.xml", root "Settings") as the node "TableCustomer"
// with one "Customer" per customer holding its "Name". Names are unique
// without regard to letter case, and a blank name is never kept. Other
// children of the root belong to other owners and are kept on saving.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/NativeXml.h"

namespace estimate {

class TCustomerList {
public:
  int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
  const std::string& Items(int32_t i) const { return FNames.at(i); }
  int32_t IndexOf(const std::string& name) const; // without regard to case; -1 when none

  // False for a blank name or one already listed.
  bool Add(const std::string& name);
  // False outside the list, for a blank name or one another row holds.
  bool Rename(int32_t index, const std::string& newName);
  void Delete(int32_t index);

  // A missing or unreadable file gives an empty list.
  void LoadFromFile(const std::string& fileName);
  void LoadFromRoot(orv::TXmlNode root);
  // The file read again (a new document with the root "Settings" when it
  // cannot be), "TableCustomer" refilled, and saved.
  void SaveToFile(const std::string& fileName) const;
  void SaveToRoot(orv::TXmlNode root) const;

private:
  std::vector<std::string> FNames;
};

} // namespace estimate
