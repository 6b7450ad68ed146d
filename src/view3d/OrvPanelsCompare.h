// OrvPanelsCompare: the work of the panels comparison run before drawings are
// made from a model. It drills the holes of the fasteners into the panels,
// then checks and completes the position numbers (equal panels must share a
// number, different ones must not) and lists the inconsistencies found. The
// user continues anyway, fixes them (the conflicting numbers are removed and
// given anew, one undo step), renumbers everything or cancels.
//
// TPanelsCompare is the state of the dialog (which stage rows and panels
// show, the progress, the list of findings, how it closed); the window
// (forms/FormPanelsCompare) shows it and forwards its buttons.
// TUndoArtPosRecorder records a numbering run as a property change of the
// position-number property in a 3D undo history.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "furniture/AutoArrangePositions.h"

namespace orv {

class THoleDrilling;
class TModel3D;
class TObject3D;
class TUndo3D;
class TPropertyChange;

enum TPanelsCompareType { pctAll, pctPositions, pctDrill };

// The window message the dialog posts to itself to start the work once it is
// shown.
constexpr int32_t WM_PANELS_COMPARE_START = 1268;

// The numbering's undo record: one property change of TObj3DArtPosProperty.
class TUndoArtPosRecorder : public IArtPosUndo {
public:
  explicit TUndoArtPosRecorder(TUndo3D* undo);
  ~TUndoArtPosRecorder() override;
  T3DObjectList* Model() override;
  void BeginRecord() override;
  void RecordOldArtPos(TObject3D* obj, const std::string& oldArtPos) override;
  void EndRecord(const std::string& caption) override;

private:
  TUndo3D* FUndo;
  std::unique_ptr<TPropertyChange> FRecord;
};

// The lines of the findings list: a text and the object it concerns.
struct TCompareListItem {
  std::string Text;
  TObject3D* Object = nullptr;
};

// A message list that also shows every message as a line of the list.
class TCompareMessageList : public TMessageList {
public:
  explicit TCompareMessageList(std::vector<TCompareListItem>& listBox) : FListBox(listBox) {}

protected:
  void Added(const TInfoMessage& msg) override;

private:
  std::vector<TCompareListItem>& FListBox;
};

enum TCompareModalResult { cmrNone, cmrOk, cmrCancel, cmrRetry };

class TPanelsCompare {
public:
  // None of the objects is owned; drilling and undo may be nil.
  TPanelsCompare(THoleDrilling* holeDrilling, TModel3D* model, TPanelsCompareType compareType, TUndo3D* undo);

  // The work started by the posted message: drilling (unless positions
  // only), then the new-only numbering with the check of existing numbers
  // (unless drilling only).
  void Start();

  // ---- Buttons ----
  void ButtonCancelClick() { FCancel = true; }
  void ButtonCancel2Click();
  void ButtonNextClick() { Close(cmrOk); }
  void ButtonFixClick();
  void ButtonRePosClick();

  // ---- State shown by the window ----
  bool PanelPosVisible() const { return FCompareType != pctDrill; }
  bool PanelDrillVisible() const { return FCompareType != pctPositions; }
  // The picture of the stage rows: 0 not yet done, 1 finished.
  int32_t PosImage() const { return FPosDone ? 1 : 0; }
  int32_t DrillImage() const { return FDrillDone ? 1 : 0; }
  bool PanelErrorsVisible() const { return FErrorsShown; }
  bool PanelProgressVisible() const { return !FErrorsShown; }
  // "Исправить", "Найденные ошибки" and the list show only with lines.
  bool ButtonFixVisible() const { return FErrorsShown && !FItems.empty(); }
  bool ListVisible() const { return ButtonFixVisible(); }
  // "Применить для всех" never shows.
  bool CheckBoxPromptVisible() const { return false; }
  int32_t Progress() const { return FProgress; }
  const std::vector<TCompareListItem>& Items() const { return FItems; }
  // The failure message shown with the error panel; empty without one.
  const std::string& ErrorMessage() const { return FErrorMessage; }
  bool Cancelled() const { return FCancel; }
  bool Closed() const { return FModalResult != cmrNone; }
  TCompareModalResult ModalResult() const { return FModalResult; }
  // What ShowForm answers.
  bool Result() const { return !FCancel; }

  // The numbering options (the settings' "FurnPositions" at creation).
  TFurnPositionOptions Options;
  // Called with every progress report (the window lets pending events run).
  std::function<void()> OnProcessMessages;
  // Called when the state shown changed.
  std::function<void()> OnStateChanged;
  // Called once when the dialog closes.
  std::function<void(TCompareModalResult)> OnClose;

private:
  void Progress(int32_t value, bool& cancel);
  // The positions stage; false on a numbering failure.
  bool RunPositions(bool newOnly);
  // Steps after a positions run: the failure or the findings, or closing.
  void Finish(bool ok);
  void ShowErrorPanel();
  void ShowProgressPanel();
  void Close(TCompareModalResult result);
  void Changed() {
    if (OnStateChanged) OnStateChanged();
  }

  THoleDrilling* FHoleDrilling;
  TModel3D* FModel;
  TUndo3D* FUndo;
  bool FCancel = false;
  TPanelsCompareType FCompareType;
  bool FPosDone = false;
  bool FDrillDone = false;
  bool FErrorsShown = false;
  int32_t FProgress = 0;
  std::vector<TCompareListItem> FItems;
  std::string FErrorMessage;
  TCompareModalResult FModalResult = cmrNone;
};

} // namespace orv
