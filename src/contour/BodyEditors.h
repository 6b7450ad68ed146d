// BodyEditors: the contour editor with a validity check of the edited
// contour, and the panel contour editor built on it, which edits a furniture
// panel's outline together with the edge bands and plank-end grooves that
// hang on the outline's elements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/MaterialDB.h"
#include "contour/ContourEditor.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionNotify.h"

namespace orv {

class TFurnButt;
class TFurnButtList;
class TFurnCutList;
class TFurnPanel;

// ---------------------------------------------------------------------------
// The contour check

// Which chains a checked contour may form.
enum TAllowedContourTypes : uint8_t { actAny, actCloset, actOpen };

// A contour error; picking it selects the elements it names (indexes into
// the editor's working copy).
class TFurnContourError : public TActionNotify {
public:
  using TActionNotify::TActionNotify;
  TContourEditorAction* Editor() const { return FEditor; }
  void SetEditor(TContourEditorAction* editor) { FEditor = editor; }
  void Select() override;

private:
  TContourEditorAction* FEditor = nullptr;
};

// The contour editor that closes only with a valid contour.
class TContourCheckEditorAction : public TContourEditorAction {
  ORV_ACTION_CLASS(TContourCheckEditorAction)

public:
  using TContourEditorAction::TContourEditorAction;

  void InitAction() override;
  void DoneAction() override;
  void UpdateNotifications() override;
  bool CanClose() override;
  // True when the edited contour has errors (listed in the notice window).
  virtual bool CheckContourErrors();

  // True when no error was found. Degenerate (shorter than 0.001) and
  // duplicate elements are deleted from the contour itself; when the
  // contour is the editor's working copy they go through the editor, so its
  // selection never holds a deleted element. Each error is added to the
  // window (shown with "Ошибки контура" when hidden); with an editor the
  // notice selects its elements at once. Window, editor and object may be
  // nil.
  static bool CheckContour(T2DElemList& contour, TAllowedContourTypes contourTypes, int32_t minContourNumber,
                           int32_t maxContourNumber, IActionNotificationWindow* notifyWnd,
                           TContourEditorAction* contourEditor, TObject3D* checkedObject);

  bool OneContour() const { return FOneContour; }
  void SetOneContour(bool v) { FOneContour = v; }
  TAllowedContourTypes AllowedContourTypes() const { return FAllowedContourTypes; }
  void SetAllowedContourTypes(TAllowedContourTypes v) { FAllowedContourTypes = v; }
  bool NotClosedContour() const { return FAllowedContourTypes != actCloset; }
  void SetNotClosedContour(bool v) { FAllowedContourTypes = v ? actAny : actCloset; }
  // At least this many elements.
  int32_t MinContourNumber() const { return FMinContourNumber; }
  void SetMinContourNumber(int32_t v) { FMinContourNumber = v; }
  // At most this many chains; 0 or less: no limit.
  int32_t MaxContourNumber() const { return FMaxContourNumber; }
  void SetMaxContourNumber(int32_t v) { FMaxContourNumber = v; }

protected:
  ~TContourCheckEditorAction() override = default;
  // Runs a check of the working copy; when the check deleted elements the
  // shortened copy is recorded as a change, so the finish writes back what
  // the bands were counted on.
  bool RunRecordedCheck(const std::function<bool()>& check);

private:
  bool FOneContour = true;
  TAllowedContourTypes FAllowedContourTypes = actCloset;
  int32_t FMaxContourNumber = 0;
  int32_t FMinContourNumber = 1;
};

// ---------------------------------------------------------------------------
// The panel contour editor

// What one contour element carries while the panel is edited.
class TContourEditorElemData {
public:
  TContourEditorElemData();
  ~TContourEditorElemData();
  TContourEditorElemData(const TContourEditorElemData&) = delete;
  TContourEditorElemData& operator=(const TContourEditorElemData&) = delete;

  void Assign(const TContourEditorElemData& src);
  void Clear();
  // The element's bands (their ElemIndex means nothing here).
  TFurnButtList* Butts() const { return FButts.get(); }
  // The element's plank-end grooves (temporary cuts of no panel).
  TFurnCutList* Cuts() const { return FCuts.get(); }

private:
  std::unique_ptr<TFurnButtList> FButts;
  std::unique_ptr<TFurnCutList> FCuts;
};

// The panel editor's working copy: beside every snapshot it keeps copies of
// the element data, which restore bands and grooves on undo and redo.
class TFurnPanelUndo : public TEditedContour {
public:
  // The editor's data of an element (nil: none).
  std::function<TContourEditorElemData*(const T2DElement*)> DataOf;

  void Changed() override;
  void Undo() override;
  void Redo() override;

private:
  using TDataList = std::vector<std::unique_ptr<TContourEditorElemData>>;
  void AppendData(const TEditedContour& elems);
  void RestoreData();
  std::vector<TDataList> FHistoryData;
};

// The drawing side of the panel editor: the band marks and the
// full-information view, made by the drawing generator. The generator
// registers one implementation; without one the editor shows neither.
// Both draw the panel given (a crop of the edited panel whose contour is
// the working copy in the panel's own frame, its bands and grooves stored)
// and turn the result by angleAdd and, with mirror, mirror it as the
// working frame is against the panel's frame.
class IPanelEditorDrawings {
public:
  virtual ~IPanelEditorDrawings() = default;
  // Appends one nested list per band to dest, in the order of the bands.
  virtual void DrawButtMarks(TFurnPanel& panel, double angleAdd, bool mirror, T2DElemList& dest) = 0;
  // Appends the elements of the full-information drawing to dest; the
  // fasteners are those that drill the panel.
  virtual void DrawFullInfo(TFurnPanel& panel, const TList3D& fasteners, double angleAdd, bool mirror,
                            T2DElemList& dest) = 0;
};
// The registered drawings (nil: none); the caller keeps the object alive.
IPanelEditorDrawings* PanelEditorDrawings();
void RegisterPanelEditorDrawings(IPanelEditorDrawings* drawings);

// The host's handler of a tool's menu item, called with the item (the
// band tool's "Параметры облицовки").
using IDynClickPredicate = TDynChangeEvent;

// What the panel editor needs of a running edge-band tool around its own
// undo and redo: a tool that finishes the editor when it ends is finished
// before the step and started again after it with the same settings.
class IPanelBandTool {
public:
  virtual ~IPanelBandTool() = default;
  // The tool finishes the editor when it ends.
  virtual bool FinishContourEditor() const = 0;
  virtual void SetFinishContourEditor(bool value) = 0;
  // Keeps the tool's band material and parameter choice; the result hands
  // them to the tool started in its place.
  virtual std::function<void(IPanelBandTool& restarted)> KeepSettings() = 0;
};

// The editor of a furniture panel's contour with its edge bands and
// plank-end grooves. Nothing here creates it: a host makes it the active
// action with a panel selected, or calls EditPanel.
class TFurnPanelCustomEditor : public TContourCheckEditorAction {
  ORV_ACTION_CLASS(TFurnPanelCustomEditor)

public:
  using TContourCheckEditorAction::TContourCheckEditorAction;

  // The undo captions of a finish.
  static constexpr const char* CaptionContour = "Редактирование контура панели";
  static constexpr const char* CaptionButts = "Редактирование облицовки панели";
  static constexpr const char* CaptionBoth = "Редактирование контура и облицовки панели";

  void InitAction() override;
  void DoneAction() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  std::unique_ptr<TEditedContour> CreateEditedContour() override;
  void DoContentChanged() override;
  T2DElement* FindElementAtCursor() override;
  bool GetContourGabarits(T2DPoint& min, T2DPoint& max) override;
  void DeleteSelection() override;
  void SetupCamera() override;
  void FinishEditing() override;
  void UndoLast() override;
  void RedoLast() override;
  bool CheckContourErrors() override;
  virtual void EditPanel(TFurnPanel* panel);
  virtual void UpdateButtsSpecznaks();

  // ---- The edge-band tools (each returns the started tool) ----
  // Applying bands of mt; changeMt handles "Параметры облицовки".
  TBaseAction* RevetSide(const TIntf<IButtMaterial>& mt, IDynClickPredicate changeMt);
  // Deleting bands by their marks.
  TBaseAction* DeleteSide();
  // Replacing the materials of the bands of picked marks.
  TBaseAction* ChangeSide();

  // ---- Band materials ----
  // One entry per distinct band material of the working copy (all bands;
  // selected is not used).
  TIntf<IButtMaterialBase> GetButtMaterials(bool selected);
  // Every band whose material is named in oldMt gets the material at the
  // same index of newMt (selected is not used); one recorded change.
  void ReplaceButtMaterials(IButtMaterialBase* oldMt, IButtMaterialBase* newMt, bool selected);
  // Refills one band from a material, keeping its allowance and clipping
  // unless the material sets them; a profile material replaces only a band
  // that has a profile.
  static void ReplaceButt(IButtMaterial* newMt, TFurnButt& cur, TFurnPanel* panel);
  // The contour check of a panel: closed chains, the width across the
  // texture against the linear material and the facings, the unfolded
  // length against the bent trajectory.
  static bool CheckPanelContour(TFurnPanel* panel, T2DElemList& contour, IActionNotificationWindow* notifyWnd,
                                TContourEditorAction* contourEditor);

  // ---- Band helpers ----
  // The data an element carries, or nil when it carries none of this
  // editor's.
  TContourEditorElemData* ElemData(const T2DElement* elem) const;
  // Every element without data of this editor gets new data.
  void EnsureElemData(T2DElemList& contour);
  // Gives every working-copy element data of its own (an element copied by
  // a tool gets a copy of its source's bands and grooves), rebuilds the
  // marks; with buttsChanged the bands count as changed.
  void SyncElemData(bool buttsChanged);
  // Writes the working copy's bands and grooves into the panel, by element
  // index.
  void StoreButtsAndCuts(TFurnPanel& panel);
  // Deletes the bands and every band of the same single-cut run.
  void RemoveButts(const std::vector<TFurnButt*>& butts);
  // Deletes the bands of the given ordinal numbers (mark order).
  void RemoveButtsBySigns(const TIntegerList& indexes);
  void ClearAllButts();
  // The bands of the working copy in mark order.
  std::vector<TFurnButt*> ButtsInMarkOrder() const;
  // The band mark nearest the working-frame point within distance (in
  // millimetres), or nil.
  T2DElement* FindButtMarkAt(const T2DPoint& p, double distance) const;

  // ---- Properties ----
  TFurnPanel* Panel() const { return FPanel; }
  bool PanelButtsExists() const { return FPanelButtsExists; }
  bool PanelCutsExists() const { return FPanelCutsExists; }
  bool ButtsChanged() const { return FButtsChanged; }
  bool FrontFaceForButts() const { return FFrontFaceForButts; }
  void SetFrontFaceForButts(bool v) { FFrontFaceForButts = v; }
  bool ButtFaceSelected() const { return FButtFaceSelected; }
  void SetButtFaceSelected(bool v) { FButtFaceSelected = v; }
  bool ShowFullInfo() const { return FShowFullInfo; }
  const T2DElemList* ButtData() const { return FButtData.get(); }
  const T2DElemList* InfoData() const { return FInfoData.get(); }
  const TList3D* FastenerList() const { return FFastenerList.get(); }

protected:
  ~TFurnPanelCustomEditor() override;

private:
  TContourEditorElemData* NewElemData();
  // Undo or redo with a running band tool finished before and started
  // again after the step.
  void StepAroundBandTool(bool undo);
  void UpdateFullInfo();
  // The copy's geometry, taken back into the panel's frame, equals the
  // panel's contour element by element.
  bool ContourGeometryUnchanged() const;
  std::unique_ptr<TFurnPanel> MakeCrop();

  TFurnPanel* FPanel = nullptr;
  std::unique_ptr<T2DElemList> FButtData;
  std::unique_ptr<T2DElemList> FInfoData;
  std::vector<std::unique_ptr<TContourEditorElemData>> FContourDataList;
  std::unordered_set<const void*> FContourDataSet;
  bool FPanelButtsExists = false;
  bool FPanelCutsExists = false;
  bool FButtsChanged = false;
  std::unique_ptr<TList3D> FFastenerList;
  bool FDrawSpecznaks = false;
  bool FShowFullInfo = false;
  bool FFrontFaceForButts = false;
  bool FButtFaceSelected = false;
};

} // namespace orv
