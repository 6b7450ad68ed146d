// Reads arbitrary bytes as the actions' settings file of the viewer and
// starts its precise move and rotate tools from it, as the viewer does
// (Transform3D's LoadSettings): each tool's "Копировать" takes the stored
// state or its default, raises nothing, and the state saved and read
// again is the same; the file's other elements stay.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/ToolPanelTestSupport.h"
#include "../view3d/ActionTestSupport.h"
#include "base/MessageDialogs.h"
#include "platform/FileUtils.h"
#include "quelvin/Transform3D.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/Startup.h"
#include "view3d/UndoRedo3D.h"

namespace {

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

std::vector<std::string> Names(orv::TXmlNode root) {
  std::vector<std::string> names;
  for (const orv::TXmlNode& n : root.Children())
    names.push_back(n.Name());
  return names;
}

template <class T> bool StartedCopy(orv::TActionDataStorage& store, bool* saved) {
  orv::test::TFakeActionControl control;
  orv::test::TTestToolPanel panel;
  orv::TActionOptions options{&control.DSObj};
  orv::TUndo3D undo{&control.DSObj};
  auto* action = static_cast<orv::quelvin::TTransform3DAction*>(T::Class().Create(&control, &panel, &options, &undo));
  store.LoadAction(action);
  const bool copy = action->CopyChecked();
  if (saved) {
    action->CopyButton()->SetChecked(!copy);
    store.SaveAction(action);
    *saved = !copy;
  }
  orv::TBaseAction::Free(action);
  return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSilentPresenter presenter;
  static const std::string dir = [] {
    orv::TDialogs::SetPresenter(&presenter);
    orv::StartUp();
    std::string t = orv::TempFolder() + "fuzz_viewer_settings." + std::to_string(::getpid());
    orv::ForceDirectories(t);
    return t + "/";
  }();
  const std::string file = dir + "ActionData.xml";
  std::filesystem::remove(file + ".bak");
  orv::WriteFileAtomically(file, data, size);
  orv::TActionDataStorage store(file);
  const std::vector<std::string> before = Names(store.GetRootNode());
  bool moveSaved = false, rotateSaved = false;
  StartedCopy<orv::quelvin::TPreciseMoveAction>(store, &moveSaved);
  StartedCopy<orv::quelvin::TPreciseRotateAction>(store, &rotateSaved);
  if (StartedCopy<orv::quelvin::TPreciseMoveAction>(store, nullptr) != moveSaved ||
      StartedCopy<orv::quelvin::TPreciseRotateAction>(store, nullptr) != rotateSaved)
    std::abort();
  // The tools add their own elements; the others stay in their order.
  const std::vector<std::string> after = Names(store.GetRootNode());
  size_t k = 0;
  for (const std::string& name : after)
    if (k < before.size() && name == before[k]) ++k;
  if (k != before.size()) std::abort();
  return 0;
}
