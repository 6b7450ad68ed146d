/*
 * Runs hole drilling, position numbering or both over a model and holds the state of the dialog
 * that shows progress and messages. Start picks the stages by the compare type; numbering gathers
 * its messages in FItems, and Finish either closes with a result or leaves the message panel up.
 * From there the fix and renumber buttons run the numbering again. A cancel travels through
 * FCancel, which Progress hands to the running stage.
 */
#include "view3d/OrvPanelsCompare.h"

#include <algorithm>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

// ---------------------------------------------------------------------------
// TUndoArtPosRecorder

TUndoArtPosRecorder::TUndoArtPosRecorder(TUndo3D* undo) : FUndo(undo) {}

TUndoArtPosRecorder::~TUndoArtPosRecorder() = default;

T3DObjectList* TUndoArtPosRecorder::Model() {
  return FUndo->DS()->Model();
}

void TUndoArtPosRecorder::BeginRecord() {
  FRecord = std::make_unique<TPropertyChange>(FUndo);
  FRecord->SetPropClass(&Obj3DArtPosPropertyClass);
}

void TUndoArtPosRecorder::RecordOldArtPos(TObject3D* obj, const std::string& oldArtPos) {
  if (FRecord) FRecord->AddPair(obj, TPropValue(oldArtPos));
}

// Moving the record out leaves FRecord empty, so old positions reported before the next
// BeginRecord are ignored. A record without pairs is dropped and adds no undo step.
void TUndoArtPosRecorder::EndRecord(const std::string& caption) {
  std::unique_ptr<TPropertyChange> record = std::move(FRecord);
  if (record && record->ObjCount() > 0) FUndo->Add(std::move(record), caption);
}

// ---------------------------------------------------------------------------
// TCompareMessageList

void TCompareMessageList::Added(const TInfoMessage& msg) {
  FListBox.push_back({msg.Text, static_cast<TObject3D*>(msg.Data)});
}

// ---------------------------------------------------------------------------
// TPanelsCompare

TPanelsCompare::TPanelsCompare(THoleDrilling* holeDrilling, TModel3D* model, TPanelsCompareType compareType,
                               TUndo3D* undo)
    : FHoleDrilling(holeDrilling), FModel(model), FUndo(undo), FCompareType(compareType) {
  if (TOvParams* params = OvParams()) Options = params->FurnPositions();
}

void TPanelsCompare::Progress(int32_t value, bool& cancel) {
  FProgress = value;
  Changed();
  if (OnProcessMessages) OnProcessMessages();
  // Read after the messages are processed, so a cancel click handled there is reported at this
  // same step.
  cancel = FCancel;
}

void TPanelsCompare::Start() {
  if (FCompareType != pctPositions) {
    if (FHoleDrilling) {
      FHoleDrilling->SetOnProgress([this](int32_t p, bool& cancel) { Progress(p, cancel); });
      FHoleDrilling->DrillHoles();
      FHoleDrilling->SetOnProgress(nullptr);
    }
    FDrillDone = true;
    Changed();
  }
  if (FCancel) return Close(cmrCancel);
  if (FCompareType == pctDrill) return Close(cmrOk);
  const bool ok = RunPositions(true);
  FPosDone = true;
  Finish(ok);
}

bool TPanelsCompare::RunPositions(bool newOnly) {
  TCompareMessageList list(FItems);
  TFurnModelPositionMaker maker(FHoleDrilling);
  maker.SetOnProgress([this](int32_t p, bool& cancel) { Progress(p, cancel); });
  maker.Options = Options;
  maker.SetArrangeNewOnly(newOnly);
  maker.SetCheckForWrongArtPos(true);
  maker.SetOutput(&list);
  if (FUndo) {
    TUndoArtPosRecorder recorder(FUndo);
    return maker.ArrangePos(recorder);
  }
  return maker.ArrangeList(FModel);
}

void TPanelsCompare::Finish(bool ok) {
  // Cancel is tested first, so a run that failed because it was stopped closes without the error
  // text.
  if (FCancel) return Close(cmrCancel);
  if (!ok) {
    FErrorMessage = TranslateStr("Невозможно расставить позиции");
    ShowErrorPanel();
    return;
  }
  if (FItems.empty()) return Close(cmrOk);
  ShowErrorPanel();
}

void TPanelsCompare::ShowErrorPanel() {
  FErrorsShown = true;
  Changed();
}

void TPanelsCompare::ShowProgressPanel() {
  FErrorsShown = false;
  Changed();
}

void TPanelsCompare::Close(TCompareModalResult result) {
  // The first result wins: when ButtonCancel2Click closes during a run, the later Close from
  // Finish or ButtonRePosClick does nothing and OnClose is not called again.
  if (FModalResult != cmrNone) return;
  FModalResult = result;
  if (OnClose) OnClose(result);
}

void TPanelsCompare::ButtonCancel2Click() {
  FCancel = true;
  Close(cmrCancel);
}

void TPanelsCompare::ButtonFixClick() {
  std::vector<TObject3D*> objs;
  // An object named by several messages is taken once; a second pair would record the position
  // already emptied below as its old value.
  for (const TCompareListItem& item : FItems)
    if (item.Object && std::find(objs.begin(), objs.end(), item.Object) == objs.end()) objs.push_back(item.Object);
  if (FUndo) {
    // One operation encloses the deletion and the numbering after it, so EndOper must follow on
    // the exception path too.
    FUndo->BeginOper(TranslateStr("Расстановка позиций"));
    auto record = std::make_unique<TPropertyChange>(FUndo);
    record->SetPropClass(&Obj3DArtPosPropertyClass);
    for (TObject3D* obj : objs) {
      record->AddPair(obj, TPropValue(obj->ArtPos()));
      obj->SetArtPos(std::string());
    }
    if (record->ObjCount() > 0) FUndo->Add(std::move(record), TranslateStr("Удаление позиций"));
  } else {
    for (TObject3D* obj : objs)
      obj->SetArtPos(std::string());
  }
  ShowProgressPanel();
  FItems.clear();
  FErrorMessage.clear();
  bool ok = false;
  try {
    ok = RunPositions(true);
  } catch (...) {
    if (FUndo) FUndo->EndOper();
    throw;
  }
  if (FUndo) FUndo->EndOper();
  Finish(ok);
}

void TPanelsCompare::ButtonRePosClick() {
  ShowProgressPanel();
  FItems.clear();
  FErrorMessage.clear();
  // False lifts the limit to new positions that Start and ButtonFixClick set; the answer is
  // cmrRetry whatever messages remain, unless a cancel closed the dialog first.
  RunPositions(false);
  Close(cmrRetry);
}

} // namespace orv
