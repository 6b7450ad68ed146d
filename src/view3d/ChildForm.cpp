/*
 * Carries a document window from creation to deletion and keeps its host informed on the way. The
 * constructor takes a number and the host's parameters, AfterConstruction registers the window,
 * and activation refreshes the parameters and the hint. Closing settles unsaved changes in
 * CloseQuery first; Free then unregisters, deactivates and deletes the window, in that order. The
 * host may be null, and calls to it are then skipped.
 */
#include "view3d/ChildForm.h"

#include <atomic>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "view3d/ActionControl.h"

namespace orv {

namespace {
std::atomic<int32_t> GChildCounter{0};
}

int32_t TCustomChild::LastUID() {
  return GChildCounter.load();
}

TCustomChild::TCustomChild(IMainForm* form) : FMainForm(form) {
  // The atomic pre-increment gives the first window 1, so LastUID returns 0 until then.
  FUID = ++GChildCounter;
  if (FMainForm) {
    FMainForm->GetParams(FParams);
    FDataStorage = FMainForm->GetDataStorage();
  }
  FDrawingInfo = std::make_unique<TXBSDoc>("DrawingInfo");
}

TCustomChild::~TCustomChild() {
  // A window destroyed without Free still leaves the host's list.
  if (FRegistered && FMainForm) FMainForm->UnregisterChild(this);
  FDrawingInfo.reset();
  if (FMainForm) FMainForm->UpdateChildInterface();
}

void TCustomChild::AfterConstruction() {
  if (FMainForm) {
    FMainForm->RegisterChild(this);
    FRegistered = true;
  }
  UpdateSettings();
  MakePopupItems();
}

void TCustomChild::DoCreate() {
  DoActivate();
}

void TCustomChild::DoActivate() {
  if (FMainForm) FMainForm->UpdateChildInterface();
  if (FParams) FParams->Refresh();
  UpdateHint();
}

void TCustomChild::BeforeDestruction() {
  // Set before unregistering, so that an activation arriving from here on is ignored by
  // MdiActivated.
  FDestroying = true;
  if (FRegistered && FMainForm) FMainForm->UnregisterChild(this);
  // Keeps the destructor from unregistering the window a second time.
  FRegistered = false;
}

void TCustomChild::DoDestroy() {
  DoDeactivate();
}

void TCustomChild::Free() {
  BeforeDestruction();
  // Must run before delete: a virtual call from the base destructor would no longer reach a
  // derived class's override.
  DoDestroy();
  delete this;
}

bool TCustomChild::CloseQuery() {
  if (!GetContentChanged()) return true;
  int32_t answer;
  const std::string library = ExtractLibraryFileName(FFileName);
  if (!library.empty())
    answer =
        TDialogs::MessageDlg(TranslateFmt("Файл \"%s\" открыт из библиотеки %s \r\nСохранить?", {FCaption, library}),
                             mtConfirmation, {mbSave, mbNo, mbCancel, mbSaveAs});
  else
    answer = TDialogs::MessageDlg(TranslateFmt("Сохранить изменения в файле \"%s\"?", {FCaption}), mtConfirmation,
                                  {mbSave, mbNo, mbCancel});
  // When SaveToFile returns false, Close leaves the window open.
  if (answer == MsgDlgButtonInfo(mbSave).ModalResult) return SaveToFile(false, std::string());
  if (answer == MsgDlgButtonInfo(mbSaveAs).ModalResult) return SaveToFile(true, std::string());
  return answer == mrNo;
}

bool TCustomChild::Close() {
  if (!CloseQuery()) return false;
  // Deletes this object, so no member may be touched afterwards.
  Free();
  return true;
}

void TCustomChild::SetCaption(const std::string& value) {
  FCaption = value;
  if (FMainForm) FMainForm->ChildCaptionChanged(this);
}

void TCustomChild::MdiActivated() {
  if (!FDestroying && FMainForm) FMainForm->ChildActivated(this);
}

void TCustomChild::UpdateContent() {
  if (IMainForm* host = MainFormIntf()) host->StateChanged();
}

void TCustomChild::SaveWindowSize(TXmlNode node) const {
  SaveFormPosition(FPlacement, node);
}

void TCustomChild::LoadWindowSize(TXmlNode node) {
  LoadFormPosition(FPlacement, node);
}

} // namespace orv
