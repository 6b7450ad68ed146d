// Loads arbitrary bytes as the actions' settings file "ActionData". The
// store either reads it or remembers that it could not; it never writes
// over an unreadable file (the original bytes end up in the backup), and
// what it saves reads back with the same elements.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/MessageDialogs.h"
#include "platform/FileUtils.h"
#include "view3d/ActionDataStorage.h"

namespace {

// Dialogs are answered at once.
class TSilentPresenter : public orv::TDialogPresenter {
public:
  orv::HRESULT ExecuteTaskDialog(const orv::TTaskDialogConfig&, int32_t& button, int32_t& radio,
                                 bool& checked) override {
    button = 1;
    radio = 0;
    checked = false;
    return 0;
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentPresenter presenter;
  static const std::string dir = [] {
    orv::TDialogs::SetPresenter(&presenter);
    std::string t = orv::TempFolder() + "fuzz_action_data." + std::to_string(::getpid());
    orv::ForceDirectories(t);
    return t + "/";
  }();
  const std::string file = dir + "ActionData.xml";
  std::filesystem::remove(file + ".bak");
  orv::WriteFileAtomically(file, data, size);
  const std::vector<uint8_t> original(data, data + size);

  bool failed = false;
  int children = 0;
  {
    orv::TActionDataStorage store(file);
    failed = store.LoadFailed();
    orv::TXmlNode root = store.GetRootNode();
    if (root.Name() != "ActionData") std::abort();
    if (failed && root.NodeCount() != 0) std::abort();
    std::vector<std::string> names;
    for (const orv::TXmlNode& n : root.Children())
      names.push_back(n.Name());
    for (const std::string& n : names)
      store.GetStringList(n)->Add("fuzz");
    children = root.NodeCount();
  }
  if (failed) {
    if (orv::ReadFileBytes(file + ".bak") != original) std::abort();
  }
  orv::TActionDataStorage again(file);
  if (again.LoadFailed()) std::abort();
  if (again.GetRootNode().NodeCount() != children) std::abort();
  return 0;
}
