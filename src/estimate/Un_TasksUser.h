// The user's tools of the estimate window: programs started from the menu
// "Инструменты" with parameters. Kept in the estimate settings file
// ("EstimateSettings.xml", root "Settings") as the node "ListCustomTask"
// with one "CustomTask" per tool holding the texts "FileName",
// "Parameters" and "TaskName". Other children of the root belong to other
// owners and are kept on saving.
//
// A tool is started directly (no shell): its program file with the
// parameter text split into arguments at blanks, double quotes grouping
// (the quotes themselves are dropped; "" inside quotes is one quote).
#pragma once

#include <string>
#include <vector>

#include "formats/NativeXml.h"

namespace estimate {

struct TTasksUser {
  std::string FileName, Parameters, TaskName;
  bool operator==(const TTasksUser&) const = default;
};

class TListTasksUser {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TTasksUser& Items(int32_t i) { return FItems.at(i); }
  const TTasksUser& Items(int32_t i) const { return FItems.at(i); }
  void Add(TTasksUser t) { FItems.push_back(std::move(t)); }
  void Clear() { FItems.clear(); }
  std::vector<TTasksUser>& List() { return FItems; }
  const std::vector<TTasksUser>& List() const { return FItems; }

  // A missing or unreadable file gives no tools.
  void LoadFromFile(const std::string& fileName);
  void LoadFromRoot(orv::TXmlNode root);
  // The file read again (a new document with the root "Settings" when it
  // cannot be), "ListCustomTask" rewritten, and saved.
  void SaveToFile(const std::string& fileName) const;
  void SaveToRoot(orv::TXmlNode root) const;

private:
  std::vector<TTasksUser> FItems;
};

// The arguments of a parameter text.
std::vector<std::string> SplitTaskParameters(const std::string& parameters);
// The hint of a tool's menu item: the program and its arguments, each
// argument with blanks in double quotes.
std::string TaskHint(const TTasksUser& task);
// Starts the tool; false (and the reason shown) when it could not start.
bool StartTaskUser(const TTasksUser& task);

} // namespace estimate
