// Loads arbitrary bytes as the actions' settings file "ActionData". The
// store either reads it or remembers that it could not; it never writes
// over an unreadable file (the original bytes end up in the backup), and
// what it saves reads back with the same elements. Every registered 2D
// drafting command then loads its settings from the same store (its
// sub-command a byte from 1 up) and saves them back without touching the
// elements of other classes; the elements the classes share (the text
// commands' "FormSizes") may be added or rewritten by any of them.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/ToolPanelTestSupport.h"
#include "base/MessageDialogs.h"
#include "commands2d/Commands2DStartup.h"
#include "commands2d/KomOform.h"
#include "commands2d/OrvCommands.h"
#include "kernel/Kernel3D.Materials.h"
#include "platform/FileUtils.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/MainFormIntf.h"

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

// A host that gives the commands a panel.
class TPanelHost : public orv::IMainForm {
public:
  orv::test::TTestToolPanel Panel;
  void GetParams(orv::IDynParameters*& params) override { params = &Panel; }
  orv::TActionDataStorage* GetDataStorage() override { return nullptr; }
  orv::TMaterialList* GetMaterialList() override { return nullptr; }
  void UpdateChildInterface() override {}
  void ApplyOptions() override {}
  void RegisterChild(orv::TCustomChild*) override {}
  void UnregisterChild(orv::TCustomChild*) override {}
  void ChildActivated(orv::TCustomChild*) override {}
  void ChildCaptionChanged(orv::TCustomChild*) override {}
  void OpenFile(const std::string&, bool) override {}
  void ShowProgress(const std::string&) override {}
  void ChangeHint(const std::string&, orv::TInfoMessageKind) override {}
  int32_t Progress(int32_t) override { return 0; }
  void StateChanged() override {}
};

// The elements of the root that belong to other classes than the one named.
std::vector<std::string> OthersElements(orv::TXmlNode root, const std::string& name) {
  std::vector<std::string> names;
  for (const orv::TXmlNode& n : root.Children())
    if (n.Name() != name && n.Name() != orv::FormSizesNode) names.push_back(n.Name());
  return names;
}

// Each registered command class loads and saves its settings.
void LoadCommands(const std::string& file) {
  orv::TActionDataStorage store;
  store.LoadFromFile(file);
  orv::TXmlNode root = store.GetRootNode();
  for (const std::string& name : orv::RegisteredCommandClasses2D()) {
    const std::vector<std::string> before = OthersElements(root, name);
    std::unique_ptr<orv::TcmCommand> command = orv::CreateCommand2D(name);
    orv::LoadCommandData(store, *command);
    if (command->SubCommand < 1) std::abort();
    const int32_t sub = command->SubCommand;
    orv::SaveCommandData(store, *command);
    if (root.NodeByName(name).ReadInteger("SubCommand", -1) != sub) std::abort();
    if (OthersElements(root, name) != before) std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentPresenter presenter;
  static const std::string dir = [] {
    orv::TDialogs::SetPresenter(&presenter);
    orv::StartUpCommands2D();
    static TPanelHost host;
    orv::SetMainFormIntf(&host);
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
  if (!failed) LoadCommands(file);
  return 0;
}
