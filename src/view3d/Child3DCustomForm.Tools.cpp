// The tool handling a 3D document window needs for its documents: the
// running root tool, the default tool, the tool options and the hooks of
// the undo history. The full tools, keys, visibility and model state of
// the window replace this file.
#include "view3d/Child3DCustomForm.h"

#include "kernel/Kernel3D.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace {

// The tool that runs when no other does; it adds nothing.
class TChild3DIdleAction : public TBaseAction {
  ORV_ACTION_CLASS(TChild3DIdleAction)
public:
  using TBaseAction::TBaseAction;
};

} // namespace

bool TCustomChild3D::UpdateMaterialFromBase(TMaterial* material) {
  return false;
}

void TCustomChild3D::SetActionClass(const TActionClass* value) {
  if (TBaseAction* action = FCurAction) {
    FGL->SetAction(nullptr);
    FCurAction = nullptr;
    action->SetOnFinish(nullptr);
    TBaseAction::Free(action);
  }
  if (!value) return;
  TBaseAction* action = value->Create(FGL->ActionControl(), Params(), FActionOptions.get(), FUndo.get());
  FCurAction = action;
  FGL->SetAction(action);
  action->SetOnFinish([this](TBaseAction* sender) {
    if (sender != FCurAction) return;
    FGL->ActionControl()->PostCall([this] { SetDefaultAction(); });
  });
}

const TActionClass* TCustomChild3D::DefaultActionClass() {
  return &TChild3DIdleAction::Class();
}

void TCustomChild3D::SetDefaultAction() {
  SetActionClass(DefaultActionClass());
}

void TCustomChild3D::CreateTools() {
  FActionOptions = std::make_unique<TActionOptions>(FDS, DataStorage());
  // Every change of the history is an unsaved change, due for autosave.
  FUndo->SetOnChange([this](void*) {
    FContentChanged = true;
    FNeedAutoSave = true;
  });
}

void TCustomChild3D::FreeTools() {
  if (FUndo) FUndo->SetOnChange(nullptr);
}

void TCustomChild3D::ShowAllObjects() {
  FModel->SetVisibleAllObjects();
}

void TCustomChild3D::InvalidateModelState() {}

} // namespace orv
