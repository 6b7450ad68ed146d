// ContourTools: the base of the contour editor's tools and the editing tools
// the editor starts itself. Every tool is a child action of the editor
// (a sub-action): it reads the editor's cursor point in the working frame,
// snaps through the editor's searches, draws in the editor's styles and
// records each committed change as one snapshot of the working copy.
//
// Tools that change existing elements keep each one beside a working copy
// of it (TEditedObject): a drag restarts from the untouched element at every
// mouse move, and only an applied edit reaches the working contour.
//
// A tool class declares ORV_CONTOUR_TOOL_CLASS(TName, kind) in place of
// ORV_ACTION_CLASS: the kind tells the editor whether a new tool of the
// class replaces the running one (ctkTool, ctkSelectionTool) or runs inside
// it (ctkNested). A class is known to the editor from the first use of its
// Class() on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contour/ContourEditor.h"
#include "contour/DynToolParameters.h"

namespace orv {

// ---------------------------------------------------------------------------
// Tool classes known to the editor

enum TContourToolKind : uint8_t {
  ctkTool,          // a tool: it replaces the running tool
  ctkSelectionTool, // a tool that works on the selection
  ctkNested         // runs inside the running tool
};

// Notes the kind of a tool class; returns the class.
const TActionClass& RegisterContourToolClass(const TActionClass& cls, TContourToolKind kind);
// The class is a tool (of kind ctkTool or ctkSelectionTool).
bool IsContourToolClass(const TActionClass& cls);
// The class is a tool of kind ctkSelectionTool.
bool IsContourSelectionToolClass(const TActionClass& cls);
// The class is of kind ctkNested.
bool IsContourNestedClass(const TActionClass& cls);

// Gives the contour editor its point and element editors and the tests of
// tool classes. Hooks that a caller has set already are kept: nothing is
// filled when the point editor, the element editor or the tool test is
// set. The editor calls it when it starts.
void RegisterContourEditorTools();

#define ORV_CONTOUR_TOOL_CLASS(TName, Kind)                                                                            \
public:                                                                                                                \
  static const ::orv::TActionClass& Class() {                                                                          \
    static const ::orv::TActionClass cls = ::orv::TActionClass::Make<TName>(#TName);                                   \
    static const bool known = (::orv::RegisterContourToolClass(cls, Kind), true);                                      \
    (void)known;                                                                                                       \
    return cls;                                                                                                        \
  }                                                                                                                    \
  const ::orv::TActionClass& ActionClass() const override {                                                            \
    return Class();                                                                                                    \
  }

// ---------------------------------------------------------------------------
// The tool base

// The base of every tool of the contour editor. Its services forward to the
// editor (the first contour editor among its owners).
class TContourSubAction : public TBaseAction {
  ORV_CONTOUR_TOOL_CLASS(TContourSubAction, ctkTool)

public:
  using TBaseAction::TBaseAction;

  // ---- Framework operations ----
  void InitAction() override;
  // Removes the tool's items from the parameter panel.
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  bool FindBindingPoint(const TPoint& cur, double distance, TVector3d& pos, TBindPointType& pointType,
                        TParamAnchor* anchor) override;
  bool FindPointOnEdge(const TVector3d& src, TVector3d& pos) override;
  bool FindEdgeMiddle(const TPoint& cur, TVector3d& pos, TParamAnchor* anchor) override;
  T3DEdge* FindEdge(const TPoint& cursorPos) override;

  virtual TContourEditorAction* GetEditor() const;
  TContourEditorAction* Editor() const { return GetEditor(); }

  // ---- Positions ----
  // The editor's cursor point in the working frame (snapped).
  T2DPoint CurPoint2D() const;
  // A working-frame point as a global point (z 0).
  TVector3d Point2DTo3D(const T2DPoint& p) const;
  // Displayed degrees to working-frame radians; working-frame radians to
  // displayed degrees in (-180, 180]; an angle between the two frames.
  double AngleToWorking(double degrees) const;
  double AngleToDisplayed(double radians) const;
  double MapAngle(double x) const;
  // The screen pixel of a working-frame point.
  T2DPoint WorkingToScreen(const T2DPoint& p) const;
  double MillimetersInPixel() const;

  // ---- Elements ----
  TEditedContour* EditContour() const;
  T2DElemList* AuxContour() const;
  // The element nearest the cursor (the working copy's, or an auxiliary
  // element nearer by more than 0.001); nil when none.
  T2DElement* FindElementAtCursor() const;
  // A straight line at the cursor in the working frame, nil when none: a
  // copy of the contour line at the cursor, replaced by the two vertices of
  // a straight model edge that is nearer to the cursor (both distances are
  // compared in pixels).
  std::unique_ptr<T2DLine> GetLineAtCursor();
  // Deselects the element and deletes it from the auxiliary list and the
  // working copy (the owning list frees it).
  void RemoveFromContour(T2DElement* elem);
  // Records one snapshot of the working copy.
  void ContourChanged();

  // ---- Ortho ----
  void AddOrthoPoint(const T2DPoint& p);
  void BeginOrtho(const T2DPoint& p);
  void EndOrtho();
  // Hovering a binding point offers it as the temporary ortho point.
  bool Ortho2DActive() const { return FOrtho2DActive; }
  void SetOrtho2DActive(bool value) { FOrtho2DActive = value; }

  // ---- Drawing in the editor's styles ----
  void DrawAux(TRenderer* render, const T2DElement& elem) const;
  void DrawDynamic(TRenderer* render, const T2DElement& elem) const;
  // In the capture colour and the selected width, always.
  void DrawHighlighted(TRenderer* render, const T2DElement& elem) const;
  // The same, only while the options' DynamicHighlight is on.
  void DrawDynHighlighted(TRenderer* render, const T2DElement& elem) const;
  void DrawSelected(TRenderer* render, const T2DElement& elem) const;
  // In the selector colour with the auxiliary width (thin) or the contour's.
  void DrawSelector(TRenderer* render, const T2DElement& elem, bool thin = true) const;
  void DrawArrow(TRenderer* render, const T2DPoint& p, const T2DPoint& q) const;
  void DrawCross(TRenderer* render, const T2DPoint& p, double factor = 1) const;
  // A capture marker at a working-frame point (Paint2D).
  void DrawPointMarker(const T2DPoint& p, double scale);
  void Repaint() const;

protected:
  // Repaints the view.
  ~TContourSubAction() override;

  // ---- Items of the parameter panel ----
  // Made on the host's tool panel, or kept by the tool itself when the host
  // has none; removed from the panel when the tool ends. Captions pass the
  // translation function unless translate is off.
  IDynButton* AddPanelButton(const std::string& caption, int32_t tag, int32_t image, TDynChangeEvent onChange);
  IDynButton* AddPanelMenuItem(const std::string& caption, int32_t image, TDynChangeEvent onChange);
  IDynSeparator* AddPanelSeparator();
  // A value field that takes the focus when shown.
  IDynFloat* AddPanelFloat(const std::string& caption, int32_t tag, TDynChangeEvent onChange, bool translate = true);
  // One radio group, the first checked.
  void GroupPanelButtons(const std::vector<IDynButton*>& buttons);
  // Removes one item made by the tool (nil does nothing).
  void RemovePanelItem(IDynControl* item);

  bool FOrtho2DActive = false;

private:
  IDynToolParameters* ToolPanel() const;
  IDynControl* KeepItem(IDynControl* item);

  std::vector<IDynControl*> FPanelItems;
  // Stand-ins for the items when the host has no tool panel.
  std::vector<std::unique_ptr<IDynControl>> FDetachedItems;
};

// The base of the drawing tools: the editor's selection is cleared when the
// tool starts.
class TAddSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAddSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;
  void InitAction() override;

protected:
  ~TAddSubAction() override = default;
};

// The base of the tools that change existing elements through edit records.
class TObjListEditSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TObjListEditSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;
  void InitAction() override;
  void DoneAction() override;
  // Every record's element in the selected style and, with DrawNewElems,
  // every working copy in the dynamic style.
  void AfterDrawModel(TRenderer* render) override;

  // A new record for the element (kind epNone), appended.
  TEditedObject* AddEditedObject(T2DElement* elem);
  TEditedObject* GetEditedObject(int index) const { return FEditList.at(static_cast<size_t>(index)).get(); }
  int EditedCount() const { return static_cast<int>(FEditList.size()); }
  // Every working copy longer than 0.001 is written back: as a new element
  // of the working contour (copies) or into its element; with record, one
  // snapshot.
  void ApplyEdits(bool copies, bool record);
  void ClearEdits();
  // Every working copy takes its element's geometry again.
  void RevertEdits();
  void TransformEdits(const T2DMatrix& m);
  bool DrawNewElems() const { return FDrawNewElems; }
  void SetDrawNewElems(bool value) { FDrawNewElems = value; }

protected:
  ~TObjListEditSubAction() override = default;

  std::vector<std::unique_ptr<TEditedObject>> FEditList;
  bool FDrawNewElems = false;
};

// The base of the tools that transform or copy the selection: the selected
// elements get records (in contour order) and the selection is cleared at
// the start; at the end the records' elements are selected again.
class TSelectionEditSubAction : public TObjListEditSubAction {
  ORV_CONTOUR_TOOL_CLASS(TSelectionEditSubAction, ctkSelectionTool)

public:
  using TObjListEditSubAction::TObjListEditSubAction;
  void InitAction() override;
  void DoneAction() override;

protected:
  ~TSelectionEditSubAction() override = default;
};

// ---------------------------------------------------------------------------
// Point editing: one end point shared by several elements is dragged.

class TPointEditSubAction : public TObjListEditSubAction {
  ORV_CONTOUR_TOOL_CLASS(TPointEditSubAction, ctkTool)

public:
  using TObjListEditSubAction::TObjListEditSubAction;
  // Records every line and arc end and every circle centre within 0.001 of
  // p; true when there is at least one.
  bool EditPoint(const T2DPoint& p);
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  // Applies the drag (one snapshot) and finishes; a click made by a press
  // finishes at its release, so that the release does not reach the editor
  // (which would open the element editor under the cursor).
  void Click() override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  const T2DPoint& SrcPos() const { return FSrcPos; }

protected:
  ~TPointEditSubAction() override = default;

  T2DPoint FSrcPos;
  bool FApplied = false;
};

// ---------------------------------------------------------------------------
// Element editing: one element changed through handles and typed values.

// The line modes of the element editor (tags of its four line buttons).
enum TElemEditLineMode : int32_t { elmLength, elmSymLength, elmAngle, elmLengthAndAngle };

class TElemEditorSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TElemEditorSubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  void Paint2D() override;

  // Starts editing an element of the working contour.
  void EditElem(T2DElement* elem);

  T2DElement* OrigElem() const { return FOrigElem; }
  // The working copy that handles and typed values change.
  T2DElement* Elem() const { return FElem.get(); }
  TEditedPoint EditPoint() const { return FEditPoint; }
  bool Dragging() const { return FSelectPoint; }
  // The checked line mode.
  TElemEditLineMode LineMode() const;
  bool RadiusMode() const;
  bool ArcAngleMode() const;
  bool SymArcAngleMode() const;
  // The handle at a working-frame point (epNone when none), as a release
  // there would pick it.
  TEditedPoint HandleAt(const T2DPoint& q) const;

  IDynButton* BtnChangeLength() const { return FBtnChangeLength; }
  IDynButton* BtnSymChangeLength() const { return FBtnSymChangeLength; }
  IDynButton* BtnChangeAngle() const { return FBtnChangeAngle; }
  IDynButton* BtnChangeLengthAndAngle() const { return FBtnChangeLengthAndAngle; }
  IDynButton* BtnChangleRadius() const { return FBtnChangleRadius; }
  IDynButton* BtnChangleAngleArc() const { return FBtnChangleAngleArc; }
  IDynButton* BtnSymChangleAngleArc() const { return FBtnSymChangleAngleArc; }
  IDynFloat* LengthField() const { return FLength; }
  IDynFloat* AngleField() const { return FAngle; }
  IDynFloat* RadiusField() const { return FRadius; }
  IDynFloat* DiameterField() const { return FDiameter; }

protected:
  ~TElemEditorSubAction() override = default;

  void PickHandle();
  void Drag(const T2DPoint& q);
  void DragLine(const T2DPoint& q);
  void DragArcEnd(const T2DPoint& q);
  void DragArcMiddle(const T2DPoint& q);
  // Writes the working copy back (one snapshot) when longer than 0.001.
  void ApplyChange();
  void ValueTyped(IDynControl* sender);
  bool TypedLineValue(IDynControl* sender);
  bool TypedArcValue(IDynControl* sender);
  bool TypedCircleValue();
  void ButtonChanged(IDynControl* sender);
  // Shows and fills the buttons and fields for the element and handle.
  void UpdateFields();
  void LineModeChecked(int32_t mode);

  IDynButton* FBtnChangeLength = nullptr;
  IDynButton* FBtnSymChangeLength = nullptr;
  IDynButton* FBtnChangeAngle = nullptr;
  IDynButton* FBtnChangeLengthAndAngle = nullptr;
  IDynButton* FBtnChangleRadius = nullptr;
  IDynButton* FBtnChangleAngleArc = nullptr;
  IDynButton* FBtnSymChangleAngleArc = nullptr;
  int32_t FNumButton1 = 0;
  int32_t FNumButton2 = 0;
  IDynSeparator* FSep1 = nullptr;
  std::unique_ptr<T2DElement> FElem;
  T2DElement* FOrigElem = nullptr;
  TEditedPoint FEditPoint = epNone;
  T2DPoint FOldPos;
  T2DPoint FArcCenter;
  IDynFloat* FRadius = nullptr;
  IDynFloat* FDiameter = nullptr;
  IDynFloat* FLength = nullptr;
  IDynFloat* FAngle = nullptr;
  bool FNeedFinish = false;
  bool FSelectPoint = false;
};

// ---------------------------------------------------------------------------
// Window stretch: the part of the contour inside a window moves by a vector.

enum TElasticActionState : uint8_t { easRectStart, easRectEnd, easPointFrom, easPointFromDir, easPointTo };

class TElasticMoveSubAction : public TObjListEditSubAction {
  ORV_CONTOUR_TOOL_CLASS(TElasticMoveSubAction, ctkTool)

public:
  using TObjListEditSubAction::TObjListEditSubAction;

  void InitAction() override;
  void DoneAction() override;
  void Click() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void AfterDrawModel(TRenderer* render) override;

  // Records the elements of the window spanned by a and b: whole ones
  // inside it (epMove), lines and arcs with one end strictly inside.
  virtual void SelectElasticElements(const T2DPoint& a, const T2DPoint& b);
  // Every working copy from its element, moved by v.
  virtual void MoveElastic(const T2DPoint& v);
  // Writes the moves back (one snapshot) and clears the records.
  virtual void ApplyElastic();

  TElasticActionState State() const { return FState; }
  void SetState(TElasticActionState value);
  const T2DElemList& SourceElems() const { return *FSourceElems; }
  IDynFloat* DxField() const { return FDx; }
  IDynFloat* DyField() const { return FDy; }

protected:
  ~TElasticMoveSubAction() override = default;

  std::unique_ptr<T2DElemList> FSourceElems;
  TElasticActionState FState = easRectStart;
  T2DPoint FRectStart;
  T2DPoint FRectEnd;
  T2DPoint FPointFrom;
  IDynFloat* FDx = nullptr;
  IDynFloat* FDy = nullptr;
  T2DPoint FPointFromDir;
  bool FNeedFromDir = false;
};

} // namespace orv
