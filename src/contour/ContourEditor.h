// ContourEditor: the editor of one flat contour of a 3D object inside the
// 3D view. The contour is edited on a working copy laid in a 2D working
// frame in the object's plane; every committed change of the copy is kept
// as a full snapshot, so the editor's own undo and redo never touch the
// model's history. Finishing writes the copy back and rebuilds the object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contour/DynToolParameters.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.UID.h"
#include "view3d/ContourEditorSeam.h"

namespace orv {

// ---------------------------------------------------------------------------
// The working copy and its snapshot history

// An element list that keeps every state it has been in. Nothing is ever
// dropped from the history: a change made after an undo first appends a copy
// of the state it starts from, so the undone states stay reachable.
class TEditedContour : public T2DElemList {
public:
  TEditedContour() = default;
  ~TEditedContour() override;

  // Records the current state as a new snapshot.
  virtual void Changed();
  bool CanUndo() const { return FHistoryIndex > 0; }
  bool CanRedo() const { return FHistoryIndex < HistoryCount() - 1; }
  virtual void Undo();
  virtual void Redo();

  int HistoryCount() const { return static_cast<int>(FHistory.size()); }
  int HistoryIndex() const { return FHistoryIndex; }
  const T2DElemList& Snapshot(int index) const { return *FHistory.at(static_cast<size_t>(index)); }

private:
  void AppendSnapshot(const T2DElemList& source);
  void RestoreSnapshot();

  std::vector<std::unique_ptr<T2DElemList>> FHistory;
  int FHistoryIndex = 0;
};

// Which point of an element a tool moves.
enum TEditedPoint : uint8_t {
  epNone,
  epMove,
  epLine1,
  epLine2,
  epArc1,
  epArc2,
  epArcCenter,
  epCircleCenter,
  epCircleRadius
};

// One element of the working copy beside the copy of it that a tool
// changes; the drag restarts from the untouched element.
class TEditedObject {
public:
  explicit TEditedObject(T2DElement* element);
  TEditedObject(const TEditedObject&) = delete;
  TEditedObject& operator=(const TEditedObject&) = delete;

  // The changed copy takes the untouched element's geometry again.
  void Revert();

  T2DElement* OrigObj = nullptr;      // not owned
  std::unique_ptr<T2DElement> NewObj; // owned
  TEditedPoint PointType = epNone;
  double ArcAngle = 0; // an arc's swept angle when made
};

// ---------------------------------------------------------------------------
// Auxiliary construction lines

// A straight construction line: its ends lie 100000 units on either side of
// the point it was drawn through.
class TAuxLine : public T2DLine {
public:
  TAuxLine() = default;
  TAuxLine(const T2DPoint& p1, const T2DPoint& p2) : T2DLine(p1, p2) {}
  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<TAuxLine>(); }
  // Extends the line through Pos1 along Pos2 - Pos1 (the x axis when the
  // two ends meet) to 100000 units on both sides.
  void MakeAux();
};

// ---------------------------------------------------------------------------
// The 2D binding-point search

// What the editor searches its 2D binding points in (all in the working
// frame). Model edges are the straight model edges around the cursor.
struct TContourSnapSources {
  const T2DElemList* Contour = nullptr;
  const T2DElemList* Aux = nullptr;
  const T2DPointList* BindPoints = nullptr;
  const T2DPointList* OrthoPoints = nullptr;
  std::vector<const T2DElement*> ModelEdges;
  TBindPointTypes Types = 0;
};

// The binding point nearest p0 within distance (which drops to the distance
// of the point found): characteristic points of the contour, auxiliary
// binding points, ortho source points, then intersections. Only elements
// whose bounds overlap the square of the current best distance around p0
// are intersected, unless boundsFilter is off (all pairs, for comparison).
bool FindContourBindingPoint2D(const TContourSnapSources& src, const T2DPoint& p0, double& distance, T2DPoint& pos,
                               TBindPointType& kind, bool boundsFilter = true);

// The element nearest p within d: the contour's, replaced by an auxiliary
// element only when that is nearer by more than 0.001; nil when none.
T2DElement* FindContourElementAt(const T2DElemList& contour, const T2DElemList& aux, const T2DPoint& p, double d);

// ---------------------------------------------------------------------------
// The editor

class TContourEditorAction;

// The host's receiver of a copied fragment (in the screen-aligned fragment
// frame). The list belongs to the caller and is freed right after the
// call: the receiver copies what it keeps.
using T2DCopyNotifyEvent = std::function<void(const T2DElemList& fragment)>;

// A size mark drawn with ShowElemSizes: the text, where its middle is in the
// working frame, its height and width factor and its colour.
struct TContourSizeMark {
  std::string Text;
  T2DPoint Pos;
  double Height = 0;
  double WidthFactor = 0;
  TColor Color = 0;
};

// The editor of one flat contour of a 3D object. The working copy and all
// auxiliary data are in the working frame: a 2D frame in the object's XY
// plane, turned so that the camera looks straight at it.
class TContourEditorAction : public TCustomContourEditor {
  ORV_ACTION_CLASS(TContourEditorAction)

public:
  using TCustomContourEditor::TCustomContourEditor;

  // The tools that the editor starts itself on a click; they register
  // their classes here once they exist (nil: a click only selects).
  static const TActionClass*& PointEditClass();
  static const TActionClass*& ElemEditorClass();
  // Called on the started point or element editor with the point or the
  // element to edit.
  static std::function<void(TBaseAction*, const T2DPoint&)>& OnEditPoint();
  static std::function<void(TBaseAction*, T2DElement*)>& OnEditElem();
  // The element that a running element editor edits.
  static std::function<T2DElement*(TBaseAction*)>& EditedElemOf();
  // True for the tool classes that replace a running tool (the tools, not
  // the actions nested in them); set by the tool base.
  static bool (*&ToolClassTest())(const TActionClass&);
  // True for the tools that edit the selection.
  static bool (*&SelectionToolTest())(const TActionClass&);

  // ---- Framework operations ----
  void InitAction() override;
  void DoneAction() override;
  void FinishHandlerChanged() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void DblClick(TMouseButton button, int32_t x, int32_t y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  void Paint2D() override;
  void CameraChanged() override;
  void BeforeSubAction() override;
  void ChildFinished() override;
  bool FindBindingPoint(const TPoint& cur, double distance, TVector3d& pos, TBindPointType& pointType,
                        TParamAnchor* anchor) override;
  bool FindPointOnEdge(const TVector3d& src, TVector3d& pos) override;
  bool FindEdgeMiddle(const TPoint& cur, TVector3d& pos, TParamAnchor* anchor) override;
  T3DEdge* FindEdge(const TPoint& cursorPos) override;
  TBaseAction* RunSubAction(const TActionClass& action) override;
  bool CanCancel() override;

  // ---- Own operations ----
  virtual void SetReadOnlyContour(bool value) { FReadOnlyContour = value; }
  virtual std::unique_ptr<TEditedContour> CreateEditedContour();
  virtual void DoContentChanged();
  virtual void RemoveElement(T2DElement* elem);
  virtual T2DElement* FindElementAtCursor();
  virtual bool GetContourGabarits(T2DPoint& min, T2DPoint& max);
  virtual void DeleteSelection();
  virtual void Edit(TObject3D* object, T2DElemList* contour);
  virtual void SetupCamera();
  virtual void FinishEditing();
  void UndoLast() override;
  void RedoLast() override;

  // ---- Tools (each starts one tool and returns it) ----
  TBaseAction* AddLine();
  TBaseAction* AddArc();
  TBaseAction* AddCircle();
  TBaseAction* ElasticMove();
  // The cut tools (defined with them).
  TBaseAction* CutElemAuto();
  TBaseAction* CutElemNParts();
  TBaseAction* CutElem2Points();
  TBaseAction* CutElemsByElem();
  TBaseAction* CutElemByElem();
  // The stretch tools with connecting threads (defined with them).
  TBaseAction* ElasticThread();
  TBaseAction* AngleElasticThread();

  // ---- Editing ----
  // Records one snapshot of the working copy (every committed change).
  void ContourChanged();
  // The host changed the working copy from outside.
  void ExternalContourChange();
  TObject3D* EditObject() const { return FObject; }
  TEditedContour* EditContour() const { return FContour.get(); }
  T2DElemList* AuxContour() const { return FAuxContour.get(); }
  T2DElemList* SrcContour() const { return FSrcContour; }
  const TMatrix4& ObjMatrix() const { return FObjMatrix; }
  const TMatrix4& InvObjMatrix() const { return FInvObjMatrix; }
  const T2DMatrix& ContMatrix() const { return FContMatrix; }
  const TPlane& ObjPlane() const { return FObjPlane; }
  bool PendChanges() const { return FPendChanges; }
  // The list the finish writes the copy back into (the host may point it
  // at the object's own contour after Edit filled the copy from another).
  void SetSrcContour(T2DElemList* contour) { FSrcContour = contour; }
  // The turn and the sense (negative: mirrored) of the working frame
  // against the object's frame.
  double AngleAdd() const { return FAngleAdd; }
  double AngleScale() const { return FAngleScale; }

  // ---- Selection ----
  void AddToSelection(T2DElement* elem, bool invert);
  void ClearSelection();
  void SelectAll() override;
  bool IsAllSelected() const;
  bool Is2DSelected() const;
  void DoSelectByWindow(bool newState);
  void DoSelectByWindow(const TRect& rect, bool newState);
  bool GetElemSelected(const T2DElement* elem) const;
  void SetElemSelected(T2DElement* elem, bool value);
  const T2DElemList* SelList() const { return FSelList.get(); }
  T2DElement* CurElem() const { return FCurElem; }
  void SetCurElem(T2DElement* value);
  bool SelectingByWindow() const { return FSelectByWindow; }
  bool EndPointActive() const { return FEndPointActive; }
  const T2DPoint& EndPoint() const { return FEndPoint; }

  // ---- Auxiliary elements ----
  void DeleteAux();
  bool HasAuxElems() const;
  T2DPointList& BindPoints2D() { return FBindPoints2D; }
  // The auxiliary-line tool, the deletion of single auxiliary lines and the
  // rounding at a point (defined with their tools); each returns the tool.
  TBaseAction* AddAux();
  TBaseAction* DeleteAuxiliary();
  TBaseAction* AddRoundingPoint();
  // The shape tools: polylines, regular polygons, rectangles and ellipses
  // (defined with their tools); each returns the tool.
  TBaseAction* AddSequence();
  TBaseAction* AddPolygon();
  TBaseAction* AddRect();
  TBaseAction* AddEllipse();
  // The fillet and chamfer tools and the tangent circle preview (defined
  // with their tools); each returns the tool.
  TBaseAction* AddRounding();
  TBaseAction* AddFlatFace();
  TBaseAction* AddNewRounding();
  // Radius measuring and the displayed coordinate system (defined with their tools).
  TBaseAction* Measure2DRadius();
  TBaseAction* SetupLCS();
  // The perpendicular, tangent and common-tangent tools; each returns the tool.
  TBaseAction* AddPerpendicular();
  TBaseAction* AddTangent1Circle();
  TBaseAction* AddTangentTwoCircle();

  TBaseAction* Equidistant(); // the offset tool (defined with it)

  // ---- Selection tools and the clipboard ----
  // Each selection tool first ends the running tool; each returns the
  // started tool (nil when it ended at once).
  TBaseAction* MoveSelection();
  TBaseAction* RotateSelection();
  TBaseAction* SymmetrySelection();
  TBaseAction* CopyLine();
  TBaseAction* CopyPoint();
  TBaseAction* CopyCircle();
  TBaseAction* CopyGrid();
  // Is2DSelected.
  bool CanCopyToClipboard() const;
  // The copy tool (inside the running tool when one runs) hands the
  // selected elements to the callback and, with cut, deletes them.
  TBaseAction* CopyToClipboard(T2DCopyNotifyEvent callback, bool cut);
  // The paste tool places copies of the fragment (in the fragment frame).
  TBaseAction* PasteFromClipboard(const T2DElemList& contour);

  // ---- History ----
  bool CanUndo() override;
  bool CanRedo() override;

  // ---- Panel buttons ----
  void AddFinishBtn(const std::string& caption, bool onMenu, bool onBar);
  void AddCancelMenu(const std::string& caption);
  void AddFinishCancelButtons();
  void HideFinishButtons();
  void HideCancelButtons();
  void HideFinishCancelButtons();
  IDynButton* FinishBtn() const { return FFinishBtn; }
  IDynButton* MenuFinish() const { return FMenuFinish; }
  IDynButton* MenuCancel() const { return FMenuCancel; }
  // The Cancel item's handler (asks first when the copy was changed).
  void CancelEditing();

  // ---- Cursor and ortho snapping ----
  // The cursor in the working frame, snapped.
  T2DPoint CurPoint2D();
  // The cursor's ray on the object's plane, in the working frame (no snap).
  T2DPoint CursorPoint2D(int32_t x, int32_t y) const;
  void BeginOrtho(const T2DPoint& src);
  void AddOrthoPoint(const T2DPoint& p);
  void ActivateTempOrthoPoint(const T2DPoint& p);
  void EndOrtho();
  bool TempOrthoPointActive() const { return FTempOrthoPointActive; }
  bool TempOrthoPointDrawn() const { return FTempOrthoPointDraw; }
  const T2DPointList& SrcOrthoPoints() const { return FSrcOrthoPoints; }
  // The ortho snapping of a working-frame point to the source points.
  T2DPoint ApplyOrtho2D(const T2DPoint& p);

  // ---- View ----
  void ViewAll(bool dualMode) override;
  bool IsContourFullyVisible();
  double MillimetersInPixel() const;
  double DrawAccuracy() const { return FDrawAccuracy; }

  // ---- Services for the tools ----
  void DrawAuxElement(TRenderer* render, const T2DElement& elem);
  void DrawDynamicElement(TRenderer* render, const T2DElement& elem);
  void DrawHighlightedElement(TRenderer* render, const T2DElement& elem);
  void DrawSelectedElement(TRenderer* render, const T2DElement& elem);
  void DrawSelectorElement(TRenderer* render, const T2DElement& elem, bool contourWidth);
  void DrawArrow(TRenderer* render, const T2DPoint& p, const T2DPoint& q);
  void DrawCross(TRenderer* render, const T2DPoint& p, double factor = 1);
  void DrawElement(TRenderer* render, const T2DElement& elem, TColor color, double width);
  // Displayed degrees to working-frame radians and back (normalised to
  // (-180, 180]); an angle between the frames.
  double AngleToWorking(double degrees) const;
  double AngleToDisplayed(double radians) const;
  double MapAngle(double x) const { return (x - FAngleAdd) * FAngleScale; }
  T2DPoint WorkingToScreen(const T2DPoint& p) const;
  T2DPoint ScreenToWorking(int32_t x, int32_t y) const { return CursorPoint2D(x, y); }
  // The size marks of the last drawing (with ShowElemSizes).
  const std::vector<TContourSizeMark>& SizeMarks() const { return FSizeMarks; }

  // ---- Properties ----
  TContourEditorImages& BtnImages() { return Images(); }
  bool ReadOnlyContour() const { return FReadOnlyContour; }
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool v) { FAutoEdit = v; }
  bool ShowElemSizes() const { return FShowElemSizes; }
  void SetShowElemSizes(bool v) { FShowElemSizes = v; }
  bool UseObjectsLCS() const { return FUseObjectsLCS; }
  void SetUseObjectsLCS(bool v) { FUseObjectsLCS = v; }
  bool AnimateCamera() const { return FAnimateCamera; }
  void SetAnimateCamera(bool v) { FAnimateCamera = v; }
  bool AutoChooseProjection() const { return FAutoChooseProjection; }
  void SetAutoChooseProjection(bool v) { FAutoChooseProjection = v; }
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor v) { FLineColor = v; }
  double AuxLineWidth() const { return HiddenLineWidth(); }
  void SetAuxLineWidth(double v) { SetHiddenLineWidth(v); }

protected:
  ~TContourEditorAction() override;

private:
  void Repaint();
  void StartElemEditor(T2DElement* elem);
  void StartPointEditor(const T2DPoint& p);
  double ScreenDistance(const TPoint& cur, const TVector3d& p) const;
  void BuildSnapSources(TContourSnapSources& src, const TPoint& cur, double distance);
  void DrawSizeMarks(TRenderer* render);
  TCamera3D* ActiveCamera() const;

  TObject3D* FObject = nullptr;
  T2DElemList* FSrcContour = nullptr;
  std::unique_ptr<TEditedContour> FContour;
  bool FContourAssigned = false;
  bool FReadOnlyContour = false;
  std::unique_ptr<T2DElemList> FAuxContour;
  bool FPendChanges = false;
  TMatrix4 FObjMatrix = IdentityMatrix;
  T2DMatrix FOldContMatrix;
  T2DMatrix FContMatrix;
  TMatrix4 FInvObjMatrix = IdentityMatrix;
  TPlane FObjPlane;
  TObject3D* FTempObject = nullptr;
  bool FSelectByWindow = false;
  std::unique_ptr<T2DElemList> FSelList;
  bool FEndPointActive = false;
  T2DPoint FEndPoint;
  T2DElement* FCurElem = nullptr;
  bool FAutoEdit = true;
  bool FShowElemSizes = false;
  bool FUseObjectsLCS = false;
  std::unique_ptr<TUIDList> FOldSelection;
  std::unique_ptr<TCamera3D> FOldCamera;
  TColor FOldLinesColor = 0;
  bool FAnimateCamera = true;
  bool FAutoChooseProjection = false;
  double FAngleScale = 1;
  double FAngleAdd = 0;
  bool FAxisChanged = false;
  double FDrawAccuracy = 0.1;
  TColor FLineColor = 0;
  IDynButton* FFinishBtn = nullptr;
  IDynButton* FMenuFinish = nullptr;
  IDynButton* FMenuCancel = nullptr;
  T2DPointList FBindPoints2D;
  T2DPointList FSrcOrthoPoints;
  T2DPoint FTempOrthoPoint;
  bool FTempOrthoPointActive = false;
  bool FTempOrthoPointDraw = false;
  std::vector<TContourSizeMark> FSizeMarks;
  // Straight model edges around the cursor taken into the working frame.
  std::vector<std::unique_ptr<T2DLine>> FEdgeLines;
};

} // namespace orv
