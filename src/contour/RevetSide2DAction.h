// The edge-band tools of the panel contour editor and the edge-band
// filling and groove profiles: the class operations of the band tool,
// which need no running tool.
//
// Profiles lie in the section plane of a band, whose x axis runs across the
// panel's thickness. ConvertButt fills a band from its material: its
// profile from the edging fragment named by the material, its groove from
// the groove parameters named by it ("CutEdge.xml"), both placed across the
// panel.
//
// Files and the settings' groove document are the main thread's. Code on
// another thread (the drawer builders of the preview's worker) passes a
// TCutEdgeSnapshot filled on the main thread beforehand; ConvertButt and
// MakeCutProfile then read nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CutParameters.h"
#include "base/MaterialDB.h"
#include "contour/BodyEditors.h"
#include "contour/ContourSelectTools.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"
#include "view3d/ButtReplacement.h"

namespace orv {

class TCutEdgeDocument;
class TFurnButt;
class TFurnPanel;

// Copies of groove parameter sets and of fragment files, taken on the main
// thread for work that must not touch either afterwards. Read-only once
// filled: any number of threads may read one snapshot.
class TCutEdgeSnapshot {
public:
  TCutEdgeSnapshot() = default;
  TCutEdgeSnapshot(const TCutEdgeSnapshot&) = delete;
  TCutEdgeSnapshot& operator=(const TCutEdgeSnapshot&) = delete;

  // Copies the groove set named name from the document (when it has one),
  // with the fragment of a free-form set; a name already taken is kept.
  void AddCut(TCutEdgeDocument& doc, const std::string& name);
  // Copies the set itself (under its name; the first copy of a name stays),
  // with the fragment of a free-form set.
  void AddCutParams(const TCutParams& params);
  // Reads the fragment file once through the registered fragment reader:
  // the edging profile (every line type) and the free-form section (main
  // lines only). A file that cannot be read is remembered as unreadable.
  void AddFragment(const std::string& fileName);
  // What a band of this material needs: its edging fragment and its groove
  // set from the document.
  void AddButtMaterial(IButtMaterial* material, TCutEdgeDocument& doc);
  void Clear();

  // The copy of the set of that name (case counts), or nil.
  const TCutParams* FindCut(const std::string& name) const;
  // The fragment's elements (all lines, or main lines only), or nil when
  // the file was not taken or could not be read.
  const T2DElemList* FindFragment(const std::string& fileName, bool mainLinesOnly) const;

private:
  struct TFragment {
    bool Read = false;
    T2DElemList All;
    T2DElemList Main;
  };
  std::map<std::string, std::unique_ptr<TCutParams>> FCuts;
  std::map<std::string, std::unique_ptr<TFragment>> FFragments;
};

// The context-menu items a band tool puts on the host's parameter panel
// (stand-ins when the host has none), removed together when it ends.
class TBandToolItems {
public:
  enum TMenuGroup { mgTop, mgMiddle, mgBottom };
  // The caption is translated.
  IDynButton* Add(TBaseAction& tool, TMenuGroup group, const std::string& caption, TDynChangeEvent onChange);
  void RemoveAll(TBaseAction& tool);

private:
  std::vector<IDynControl*> FPanelItems;
  std::vector<std::unique_ptr<IDynControl>> FOwn;
};

// The facing-replacement dialog "Замена облицовки" in its contour-editor
// form: the facings in use and the routine that replaces them. The window
// library registers it; without one the band-replacing tool's "Закончить"
// shows nothing.
using TReplaceButtsDialog = std::function<void(TGetMaterialsEvent get, TReplaceMaterialEvent replace)>;
void SetReplaceButtsDialog(TReplaceButtsDialog dialog);
const TReplaceButtsDialog& ReplaceButtsDialog();

// The edge-band tool of the panel contour editor: applies a band material
// to the picked contour elements, one element at a time, the whole contour
// at once ("Облицевать весь контур"), or, for a single-cut material, as one
// continuous run over adjacent elements that share one cut index. Every
// applied band is one snapshot of the working copy. It runs under a
// TFurnPanelCustomEditor (RevetSide); under another editor it offers
// elements but applies nothing.
//
// Its class operations fill bands and make groove profiles without a
// running tool; the drawer builders use them too.
class TRevetSide2DAction : public TContourSubAction, public IPanelBandTool {
  ORV_CONTOUR_TOOL_CLASS(TRevetSide2DAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;

  // ---- IPanelBandTool ----
  bool FinishContourEditor() const override { return FFinishContourEditor; }
  void SetFinishContourEditor(bool value) override { FFinishContourEditor = value; }
  std::function<void(IPanelBandTool& restarted)> KeepSettings() override;

  // Appends a band of the material to the element (of the working copy):
  // refused when its edging profile is not one closed contour; a
  // single-cut band extends the run; a band on an element of the run is
  // dropped. False when the band was refused or dropped.
  bool ApplyButt(T2DElement* elem);
  // Ends the single-cut run.
  void EndCut();
  // Bands every element ("Облицевать весь контур"). With bands on the
  // panel, "Удалить заданную облицовку?" decides: yes empties every band
  // list first, no keeps the bands and bands only the elements without one.
  void RevetAll();
  // 1 + the largest cut index of the working copy's bands; 0 for none.
  int32_t NextCutIndex() const;

  // ---- Properties ----
  IButtMaterial* ButtMt() const { return FButtMaterial.Get(); }
  // Also enables "Облицевать весь контур" exactly when the material is not
  // single-cut.
  void SetButtMt(const TIntf<IButtMaterial>& value);
  const IDynClickPredicate& ChangeButtParams() const { return FChangeButtParams; }
  // Also the click handler of "Параметры облицовки".
  void SetChangeButtParams(IDynClickPredicate value);

  // ---- State ----
  // The copy of the element offered under the cursor, and that element.
  const T2DElement* CurElem() const { return FCurElem.get(); }
  T2DElement* OriginalElem() const { return FOriginalElem; }
  // The elements of the single-cut run, in the order they joined it.
  const std::vector<T2DElement*>& RunElems() const { return FElemList; }
  const T2DPoint& CutStart() const { return FCutStart; }
  const T2DPoint& CutEnd() const { return FCutEnd; }
  int32_t CutIndex() const { return FCutIndex; }
  IDynButton* EndCutItem() const { return FEndCut; }
  IDynButton* SideAllItem() const { return FSideAll; }
  IDynButton* ChangeParItem() const { return FMenuChangePar; }

  // Fills the band from the material: material values, the profile from the
  // edging fragment, tape or sheet, the groove from the groove parameters
  // named CutName, then both placed across the panel (front face: groove
  // mirrored in x, both moved to HighZ; back face: profile mirrored in x,
  // both moved to LowZ). With a snapshot, fragments and groove sets come
  // from it alone; without one the settings' groove document is read again
  // from its file and fragments through the registered reader (main thread
  // only). A fragment that cannot be read leaves the band without profile;
  // an unknown groove name leaves it without groove.
  static void ConvertButt(TFurnButt& AButt, IButtMaterial* Src, TFurnPanel* Panel,
                          const TCutEdgeSnapshot* snapshot = nullptr);

  // Appends the section profile of the groove kind to Profile; true when
  // Profile is not empty afterwards. T = Panel.HighZ - Panel.LowZ; a
  // free-form section is the fragment's main lines mirrored in x (from the
  // snapshot when one is given).
  static bool MakeCutProfile(const TCutParams& Params, const TFurnPanel* Panel, double Offset, T2DElemList& Profile,
                             const TCutEdgeSnapshot* snapshot = nullptr);
  // Lines (-O, -O)->(-O, L1), [(-O, L1)->(0, L1)], (0, L1)->(L2, 0),
  // [(L2, 0)->(L2, -O)], (L2, -O)->(-O, -O); the bracketed ones only when
  // O > 0.001.
  static void MakeFlatFaceProfile(T2DElemList& Profile, double L2, double L1, double Offset);
  // The rounding of a corner of a panel Thickness thick: a line along the
  // face, an arc of Radius about (w, Radius) to (0, h) and a line back,
  // with offset lines when Offset > 0.001.
  static void MakeRoundingProfile(T2DElemList& Profile, double Radius, double Offset, double Thickness);
  // Rounds the corner of the first two lines of Contour that end at Pos:
  // appends the arc and cuts the lines back to it. False when there are not
  // two such lines, they are parallel or on one line, the arc does not touch
  // both, or a line is used up (the arc then stays).
  static bool MakeRoundingContour(T2DElemList& Contour, const T2DPoint& Pos, double Rad);
  // Kept for hosts; has no effect.
  static void MirrorAndMoveProfile(T2DElemList& Profile, bool Mirror, double Dy);

protected:
  ~TRevetSide2DAction() override;

private:
  enum TApplyResult { arApplied, arDropped, arRefused };
  TApplyResult ApplyButtTo(T2DElement* elem);
  TFurnPanelCustomEditor* PanelEditor() const;
  // The element at the cursor that may take a band now, or nil.
  T2DElement* EligibleAtCursor() const;
  // Drops run elements that left the working copy.
  void PruneRun();

  std::unique_ptr<T2DElement> FCurElem;
  T2DElement* FOriginalElem = nullptr;
  std::vector<T2DElement*> FElemList;
  T2DPoint FCutStart;
  T2DPoint FCutEnd;
  TIntf<IButtMaterial> FButtMaterial;
  IDynButton* FEndCut = nullptr;
  IDynButton* FSideAll = nullptr;
  int32_t FCutIndex = -1;
  IDynButton* FMenuChangePar = nullptr;
  IDynClickPredicate FChangeButtParams;
  bool FFinishContourEditor = false;
  std::unique_ptr<TBandToolItems> FItems;
};

// The base of the tools that pick band marks: the mark under the cursor
// (the panel editor's search) follows the mouse, with a copy of it offered
// for drawing; the tool's own panel items.
class TBandMarkAction : public TContourNestedAction {
public:
  using TContourNestedAction::TContourNestedAction;

  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;

  // The copy of the mark offered under the cursor, and that mark.
  const T2DElement* CurElem() const { return FCurElem.get(); }
  T2DElement* OriginalElem() const { return FOriginalElem; }

protected:
  ~TBandMarkAction() override;

  // No mark is offered any more.
  void ForgetMark();

  std::unique_ptr<T2DElement> FCurElem;
  T2DElement* FOriginalElem = nullptr;
  std::unique_ptr<TBandToolItems> FItems;
};

// Deletes edge bands by picking their marks (the panel editor's marks, one
// per band in mark order); the whole single-cut run of a picked band goes
// with it. Every deletion is one snapshot; the tool finishes when no band
// is left. It may run inside another tool.
class TDeleteSide2DAction : public TBandMarkAction {
  ORV_CONTOUR_TOOL_CLASS(TDeleteSide2DAction, ctkNested)

public:
  using TBandMarkAction::TBandMarkAction;

  void InitAction() override;
  void DoneAction() override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;

  // "Удалить всю облицовку кромки": asks "Удалить всю облицовку кромки?",
  // then deletes every band.
  void DeleteAll();

  bool FinishContourEditor() const { return FFinishContourEditor; }
  void SetFinishContourEditor(bool value) { FFinishContourEditor = value; }
  // "Закончить удаление облицовки", only under another tool (else nil).
  IDynButton* FinishItem() const { return FFinishBtn; }
  IDynButton* DeleteAllItem() const { return FButtonDeleteAll; }

protected:
  ~TDeleteSide2DAction() override;

private:
  bool FFinishContourEditor = false;
  IDynButton* FFinishBtn = nullptr;
  IDynButton* FButtonDeleteAll = nullptr;
};

// Replaces the materials of the bands of picked marks: a click picks a
// mark or takes it back; "Закончить" opens the facing-replacement dialog
// with the materials of the picked bands, replaces them (one snapshot) and
// asks the editor to close, which it does once its check passes. It may
// run inside another tool.
class TChangeSide2DAction : public TBandMarkAction {
  ORV_CONTOUR_TOOL_CLASS(TChangeSide2DAction, ctkNested)

public:
  using TBandMarkAction::TBandMarkAction;

  void InitAction() override;
  void DoneAction() override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;

  // "Закончить": the dialog with the two handlers below. The tool (and the
  // editor) may be gone when this returns.
  void ChangeSelected();
  // The dialog's handlers: the materials of the picked bands (each name
  // and thickness once), and the replacement of Old[i] by New[i] on them.
  TIntf<IButtMaterialBase> GetMaterials(bool selected);
  void ReplaceMaterials(IButtMaterialBase* oldMt, IButtMaterialBase* newMt, bool selected);

  // The picked marks by their numbers in mark order, in picking order; the
  // marks are rebuilt with every change of the bands, their numbers stay.
  const std::vector<int32_t>& SelectedMarks() const { return FSelectedElems; }
  IDynButton* ChangeItem() const { return FButtonChange; }

protected:
  ~TChangeSide2DAction() override;

private:
  void ClearPicks();

  std::vector<int32_t> FSelectedElems;
  std::vector<std::unique_ptr<T2DElement>> FSelectedElemsCopies;
  IDynButton* FButtonChange = nullptr;
  // The finish buttons of the editor hidden at the start.
  std::vector<IDynButton*> FHiddenFinish;
  bool FCloseEditor = false;
};

} // namespace orv
