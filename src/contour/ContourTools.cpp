// The tool base of the contour editor, its edit records, and the point
// editor. The element editor and the window stretch are in
// ContourTools.Edit.cpp.
#include "contour/ContourTools.h"

#include <cmath>
#include <map>
#include <numbers>

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionOptions.h"

namespace orv {

// ---------------------------------------------------------------------------
// Tool classes

namespace {

// The map is built on the first call, so classes registered by static initialisers in other
// sources find it ready whatever order they run in. The key is the address of the class object, so
// each class must be one lasting object.
std::map<const TActionClass*, TContourToolKind>& ToolKinds() {
  static std::map<const TActionClass*, TContourToolKind> kinds;
  return kinds;
}

// Leaves kind untouched when the class is not registered. The callers pass an uninitialised
// variable and test the result first with &&, so that value is never read.
bool KindOf(const TActionClass& cls, TContourToolKind& kind) {
  const auto it = ToolKinds().find(&cls);
  if (it == ToolKinds().end()) return false;
  kind = it->second;
  return true;
}

} // namespace

// Registering a class again replaces its kind. The class is handed back so that the call can stand
// in an initialiser or wrap an expression.
const TActionClass& RegisterContourToolClass(const TActionClass& cls, TContourToolKind kind) {
  ToolKinds()[&cls] = kind;
  return cls;
}

// Nested classes are registered too, but do not count as tools here; an unregistered class gives
// false in all three tests.
bool IsContourToolClass(const TActionClass& cls) {
  TContourToolKind kind;
  return KindOf(cls, kind) && kind != ctkNested;
}

bool IsContourSelectionToolClass(const TActionClass& cls) {
  TContourToolKind kind;
  return KindOf(cls, kind) && kind == ctkSelectionTool;
}

bool IsContourNestedClass(const TActionClass& cls) {
  TContourToolKind kind;
  return KindOf(cls, kind) && kind == ctkNested;
}

// Fills the hooks through which the editor reaches the tools, so that the editor's code need not
// name the tool classes. If one of the three tested hooks is already set, nothing is changed,
// which lets the call be repeated and keeps hooks set earlier.
void RegisterContourEditorTools() {
  using E = TContourEditorAction;
  if (E::PointEditClass() || E::ElemEditorClass() || E::ToolClassTest()) return;
  E::PointEditClass() = &TPointEditSubAction::Class();
  E::ElemEditorClass() = &TElemEditorSubAction::Class();
  // EditPoint returns false when no element has an end or a circle centre at p; the tool then has
  // nothing to drag and is finished at once. An action of another type is ignored.
  E::OnEditPoint() = [](TBaseAction* action, const T2DPoint& p) {
    if (auto* tool = dynamic_cast<TPointEditSubAction*>(action); tool && !tool->EditPoint(p)) tool->Finish();
  };
  E::OnEditElem() = [](TBaseAction* action, T2DElement* elem) {
    if (auto* tool = dynamic_cast<TElemEditorSubAction*>(action)) tool->EditElem(elem);
  };
  E::EditedElemOf() = [](TBaseAction* action) -> T2DElement* {
    auto* tool = dynamic_cast<TElemEditorSubAction*>(action);
    return tool ? tool->OrigElem() : nullptr;
  };
  E::ToolClassTest() = &IsContourToolClass;
  E::SelectionToolTest() = &IsContourSelectionToolClass;
}

// ---------------------------------------------------------------------------
// Panel items kept by a tool when the host has no tool panel

namespace {

using contour_internal::TDetachedButton;
using contour_internal::TDetachedFloat;
using contour_internal::TDetachedItem;

class TDetachedSeparator : public TDetachedItem<IDynSeparator> {};

} // namespace

// ---------------------------------------------------------------------------
// TContourSubAction

TContourSubAction::~TContourSubAction() {
  // Asks for a redraw as the tool goes, so that the view does not keep showing what the tool had
  // drawn.
  Repaint();
}

void TContourSubAction::InitAction() {
  TBaseAction::InitAction();
  SetShowPoints(true);
  SetCursor(acPointer);
  // While this is set, MouseMove offers the point under the cursor as a temporary ortho point; a
  // derived tool can clear it after this call to do without.
  FOrtho2DActive = true;
}

void TContourSubAction::DoneAction() {
  // Takes the items off the panel in reverse order of adding. Only items the panel itself made are
  // in FPanelItems.
  if (IDynToolParameters* panel = ToolPanel())
    for (auto it = FPanelItems.rbegin(); it != FPanelItems.rend(); ++it)
      panel->RemoveItem(*it);
  FPanelItems.clear();
  FDetachedItems.clear();
  TBaseAction::DoneAction();
}

void TContourSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (TContourEditorAction* e = Editor()) {
    // No temporary ortho point is set during a drag, and none while the cursor gives no point.
    if (!IsMouseBtnDown() && PointAvailable() && FOrtho2DActive) e->ActivateTempOrthoPoint(e->CurPoint2D());
    if (e->TempOrthoPointActive()) Repaint();
  }
  TBaseAction::MouseMove(shift, x, y);
}

bool TContourSubAction::FindBindingPoint(const TPoint& cur, double distance, TVector3d& pos, TBindPointType& pointType,
                                         TParamAnchor* anchor) {
  // Snapping goes to the editor, so a tool finds the same points as the editor does. The base
  // search serves only a tool with no editor among its owners; the three searches below follow the
  // same rule.
  if (TContourEditorAction* e = Editor()) return e->FindBindingPoint(cur, distance, pos, pointType, anchor);
  return TBaseAction::FindBindingPoint(cur, distance, pos, pointType, anchor);
}

bool TContourSubAction::FindPointOnEdge(const TVector3d& src, TVector3d& pos) {
  if (TContourEditorAction* e = Editor()) return e->FindPointOnEdge(src, pos);
  return TBaseAction::FindPointOnEdge(src, pos);
}

bool TContourSubAction::FindEdgeMiddle(const TPoint& cur, TVector3d& pos, TParamAnchor* anchor) {
  if (TContourEditorAction* e = Editor()) return e->FindEdgeMiddle(cur, pos, anchor);
  return TBaseAction::FindEdgeMiddle(cur, pos, anchor);
}

T3DEdge* TContourSubAction::FindEdge(const TPoint& cursorPos) {
  if (TContourEditorAction* e = Editor()) return e->FindEdge(cursorPos);
  return TBaseAction::FindEdge(cursorPos);
}

// Walks up the chain of owners, starting at the direct owner, and returns the nearest editor. A
// tool nested in another tool therefore still finds it. The result is null without such an owner,
// so the callers check it.
TContourEditorAction* TContourSubAction::GetEditor() const {
  for (TBaseAction* a = OwnerAction(); a; a = a->OwnerAction())
    if (auto* e = dynamic_cast<TContourEditorAction*>(a)) return e;
  return nullptr;
}

// Without an editor this is the origin, which can't be told from a real point at (0, 0).
T2DPoint TContourSubAction::CurPoint2D() const {
  TContourEditorAction* e = Editor();
  return e ? e->CurPoint2D() : T2DPoint{};
}

// Puts the point on the plane z = 0 of the working frame and takes it through the editor's object
// matrix. Without an editor the coordinates come back unchanged.
TVector3d TContourSubAction::Point2DTo3D(const T2DPoint& p) const {
  TContourEditorAction* e = Editor();
  const TVector3d v{p.x, p.y, 0};
  return e ? VectorTransform(v, e->ObjMatrix()) : v;
}

// The editor decides how a displayed angle maps to a working one. Without it this is plain degrees
// to radians, so 180 gives pi, and AngleToDisplayed turns that back into 180.
double TContourSubAction::AngleToWorking(double degrees) const {
  TContourEditorAction* e = Editor();
  return e ? e->AngleToWorking(degrees) : degrees * std::numbers::pi / 180;
}

double TContourSubAction::AngleToDisplayed(double radians) const {
  TContourEditorAction* e = Editor();
  return e ? e->AngleToDisplayed(radians) : radians * 180 / std::numbers::pi;
}

double TContourSubAction::MapAngle(double x) const {
  TContourEditorAction* e = Editor();
  return e ? e->MapAngle(x) : x;
}

T2DPoint TContourSubAction::WorkingToScreen(const T2DPoint& p) const {
  TContourEditorAction* e = Editor();
  return e ? e->WorkingToScreen(p) : p;
}

// The fallback of 1 keeps the result usable as a factor or a divisor when there is no editor.
double TContourSubAction::MillimetersInPixel() const {
  TContourEditorAction* e = Editor();
  return e ? e->MillimetersInPixel() : 1;
}

TEditedContour* TContourSubAction::EditContour() const {
  TContourEditorAction* e = Editor();
  return e ? e->EditContour() : nullptr;
}

T2DElemList* TContourSubAction::AuxContour() const {
  TContourEditorAction* e = Editor();
  return e ? e->AuxContour() : nullptr;
}

T2DElement* TContourSubAction::FindElementAtCursor() const {
  // The editor's own search reads the editor's pointer, which stays where
  // it was while a tool receives the moves: search at the tool's pointer.
  TContourEditorAction* e = Editor();
  if (!e || !e->EditObject() || !e->EditContour()) return nullptr;
  // The reach is set in pixels by the action now active, which need not be this tool. It is turned
  // into millimetres below, so the reach on screen stays the same at any zoom: 5 pixels at 0.2 mm
  // per pixel search within 1 mm.
  const double pixels = RootAction()->ActiveAction()->EdgeSearchDistance();
  const T2DPoint p = e->CursorPoint2D(MouseX(), MouseY());
  return FindContourElementAt(*e->EditContour(), *e->AuxContour(), p, e->MillimetersInPixel() * pixels);
}

// Returns a new line owned by the caller, taken from a line of the contour or from a straight edge
// of the model, whichever is nearer to the cursor; null if neither is in reach. Changing the
// result does not touch the contour.
std::unique_ptr<T2DLine> TContourSubAction::GetLineAtCursor() {
  TContourEditorAction* e = Editor();
  if (!e || !DS()) return nullptr;
  std::unique_ptr<T2DLine> result;
  const double mmpp = e->MillimetersInPixel();
  TBaseAction* active = RootAction()->ActiveAction();
  double pixels = active->EdgeSearchDistance();
  if (T2DElement* elem = FindElementAtCursor(); elem && elem->IsLine()) {
    result = std::make_unique<T2DLine>(elem->AsLine().Pos1, elem->AsLine().Pos2);
    const T2DPoint p = e->CursorPoint2D(MouseX(), MouseY());
    pixels = (elem->DistanceToPoint(p) - 0.001) / mmpp;
  }
  if (pixels > 0 && DS()->Camera()) {
    T3DEdge* edge = DS()->FindEdge(MousePos(), pixels);
    // Only an edge of two vertices is a single segment that a line can stand for.
    if (edge && edge->Count() == 2 && DS()->PointToEdgeDistance(MousePos(), edge) < pixels) {
      // The vertices are brought into the working frame and their z is dropped, so an edge off the
      // working plane gives its projection onto it.
      const TVector3d a = VectorTransform(edge->GVertices(0), e->InvObjMatrix());
      const TVector3d b = VectorTransform(edge->GVertices(1), e->InvObjMatrix());
      if (!result) result = std::make_unique<T2DLine>();
      result->Pos1 = {a.x, a.y};
      result->Pos2 = {b.x, b.y};
    }
  }
  return result;
}

// Takes the element out of whichever list holds it, the auxiliary one being tried first. It does
// not call ContourChanged; the caller does that once its whole change is made.
void TContourSubAction::RemoveFromContour(T2DElement* elem) {
  if (!elem) return;
  TContourEditorAction* e = Editor();
  if (!e) return;
  // Selection and current element are let go before the deletion, so that the editor is not left
  // referring to an element that is gone from its lists.
  if (e->GetElemSelected(elem)) e->SetElemSelected(elem, false);
  if (e->CurElem() == elem) e->SetCurElem(nullptr);
  if (e->AuxContour()->IndexOf(elem) >= 0)
    e->AuxContour()->Delete(elem);
  else if (e->EditContour()->IndexOf(elem) >= 0)
    e->EditContour()->Delete(elem);
}

void TContourSubAction::ContourChanged() {
  if (TContourEditorAction* e = Editor()) e->ContourChanged();
}

void TContourSubAction::AddOrthoPoint(const T2DPoint& p) {
  if (TContourEditorAction* e = Editor()) e->AddOrthoPoint(p);
}

void TContourSubAction::BeginOrtho(const T2DPoint& p) {
  if (TContourEditorAction* e = Editor()) e->BeginOrtho(p);
}

void TContourSubAction::EndOrtho() {
  if (TContourEditorAction* e = Editor()) e->EndOrtho();
}

void TContourSubAction::DrawAux(TRenderer* render, const T2DElement& elem) const {
  if (TContourEditorAction* e = Editor()) e->DrawAuxElement(render, elem);
}

void TContourSubAction::DrawDynamic(TRenderer* render, const T2DElement& elem) const {
  if (TContourEditorAction* e = Editor()) e->DrawDynamicElement(render, elem);
}

void TContourSubAction::DrawHighlighted(TRenderer* render, const T2DElement& elem) const {
  if (TContourEditorAction* e = Editor())
    e->DrawElement(render, elem, Options()->CaptureRectColor(), e->SelectedLineWidth());
}

void TContourSubAction::DrawDynHighlighted(TRenderer* render, const T2DElement& elem) const {
  if (TContourEditorAction* e = Editor()) e->DrawHighlightedElement(render, elem);
}

void TContourSubAction::DrawSelected(TRenderer* render, const T2DElement& elem) const {
  if (TContourEditorAction* e = Editor()) e->DrawSelectedElement(render, elem);
}

void TContourSubAction::DrawSelector(TRenderer* render, const T2DElement& elem, bool thin) const {
  // The editor's flag has the opposite sense, hence the negation.
  if (TContourEditorAction* e = Editor()) e->DrawSelectorElement(render, elem, !thin);
}

void TContourSubAction::DrawArrow(TRenderer* render, const T2DPoint& p, const T2DPoint& q) const {
  if (TContourEditorAction* e = Editor()) e->DrawArrow(render, p, q);
}

void TContourSubAction::DrawCross(TRenderer* render, const T2DPoint& p, double factor) const {
  if (TContourEditorAction* e = Editor()) e->DrawCross(render, p, factor);
}

void TContourSubAction::DrawPointMarker(const T2DPoint& p, double scale) {
  const T2DPoint s = WorkingToScreen(p);
  DrawBindingPointMarker(bptEnd, clNone, s.x, s.y, scale);
}

void TContourSubAction::Repaint() const {
  if (Control()) Control()->Repaint();
}

IDynToolParameters* TContourSubAction::ToolPanel() const {
  return ToolParameters(Params());
}

// Notes an item made by the panel for removal in DoneAction. Detached items do not belong here,
// since FDetachedItems owns them.
IDynControl* TContourSubAction::KeepItem(IDynControl* item) {
  FPanelItems.push_back(item);
  return item;
}

// Returns a usable button with or without a panel, so tools need not check which they have. A
// detached button ignores its image and its handler, so onChange is never called for it.
IDynButton* TContourSubAction::AddPanelButton(const std::string& caption, int32_t tag, int32_t image,
                                              TDynChangeEvent onChange) {
  IDynToolParameters* panel = ToolPanel();
  IDynButton* b;
  if (panel) {
    b = panel->AddButton(TranslateStr(caption));
    KeepItem(b);
  } else {
    FDetachedItems.push_back(std::make_unique<TDetachedButton>());
    // The cast holds because the last entry was made as a TDetachedButton just above.
    b = static_cast<IDynButton*>(FDetachedItems.back().get());
  }
  b->SetTag(tag);
  b->SetImageIndex(image);
  // The handler is attached last, so that setting the tag and the image can't call it.
  b->SetOnChange(std::move(onChange));
  return b;
}

IDynButton* TContourSubAction::AddPanelMenuItem(const std::string& caption, int32_t image, TDynChangeEvent onChange) {
  IDynToolParameters* panel = ToolPanel();
  IDynButton* b;
  if (panel) {
    b = panel->AddMenuItemMiddle(TranslateStr(caption));
    KeepItem(b);
  } else {
    FDetachedItems.push_back(std::make_unique<TDetachedButton>());
    b = static_cast<IDynButton*>(FDetachedItems.back().get());
  }
  b->SetImageIndex(image);
  b->SetOnChange(std::move(onChange));
  return b;
}

IDynSeparator* TContourSubAction::AddPanelSeparator() {
  if (IDynToolParameters* panel = ToolPanel()) {
    IDynSeparator* s = panel->AddSeparator();
    KeepItem(s);
    return s;
  }
  FDetachedItems.push_back(std::make_unique<TDetachedSeparator>());
  return static_cast<IDynSeparator*>(FDetachedItems.back().get());
}

// Pass translate as false for a caption that is to be shown exactly as given. Without a panel the
// field starts at 0 and not fixed.
IDynFloat* TContourSubAction::AddPanelFloat(const std::string& caption, int32_t tag, TDynChangeEvent onChange,
                                            bool translate) {
  IDynToolParameters* panel = ToolPanel();
  IDynFloat* f;
  if (panel) {
    f = panel->AddFloat(translate ? TranslateStr(caption) : caption);
    KeepItem(f);
  } else {
    FDetachedItems.push_back(std::make_unique<TDetachedFloat>());
    f = static_cast<IDynFloat*>(FDetachedItems.back().get());
  }
  f->SetTag(tag);
  f->SetAutoFocus(true);
  f->SetOnChange(std::move(onChange));
  return f;
}

void TContourSubAction::GroupPanelButtons(const std::vector<IDynButton*>& buttons) {
  if (IDynToolParameters* panel = ToolPanel()) {
    panel->GroupButtons(buttons);
    return;
  }
  // Without a panel the first button starts checked and the others unchecked, so three buttons
  // give true, false, false and the tool has a defined starting choice.
  for (size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->SetChecked(i == 0);
}

// Removes one item before the tool ends. Dropping it from FPanelItems keeps DoneAction from
// removing it a second time; a detached item is destroyed here.
void TContourSubAction::RemovePanelItem(IDynControl* item) {
  if (!item) return;
  std::erase(FPanelItems, item);
  std::erase_if(FDetachedItems, [item](const std::unique_ptr<IDynControl>& p) { return p.get() == item; });
  if (IDynToolParameters* panel = ToolPanel()) panel->RemoveItem(item);
}

// ---------------------------------------------------------------------------
// TAddSubAction

void TAddSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
}

// ---------------------------------------------------------------------------
// TObjListEditSubAction

void TObjListEditSubAction::InitAction() {
  TContourSubAction::InitAction();
  FDrawNewElems = true;
  FEditList.clear();
}

void TObjListEditSubAction::DoneAction() {
  FEditList.clear();
  TContourSubAction::DoneAction();
}

void TObjListEditSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (!Editor()) return;
  // The originals are drawn first and the edited shapes over them. Each redraw reads OrigObj, so
  // an element must not be destroyed while its record is in the list.
  for (const auto& r : FEditList)
    DrawSelected(render, *r->OrigObj);
  if (FDrawNewElems)
    for (const auto& r : FEditList)
      DrawDynamic(render, *r->NewObj);
}

TEditedObject* TObjListEditSubAction::AddEditedObject(T2DElement* elem) {
  FEditList.push_back(std::make_unique<TEditedObject>(elem));
  FEditList.back()->PointType = epNone;
  // The list holds its records by pointer, so this address stays valid while further records are
  // added, until the list is cleared.
  return FEditList.back().get();
}

// Writes the edited shapes into the contour. With copies they are added as new elements and the
// originals stay; otherwise each original takes the new shape but remains the same object, so
// pointers to it still hold. The records are kept, and with record false the caller must report
// the change itself.
void TObjListEditSubAction::ApplyEdits(bool copies, bool record) {
  TContourEditorAction* e = Editor();
  if (!e) return;
  e->SetCurElem(nullptr);
  for (const auto& r : FEditList) {
    // A shape shrunk to 0.001 or less is passed over: its original keeps its old form, or no copy
    // is added.
    if (r->NewObj->ObjLength() <= 0.001) continue;
    if (copies)
      e->EditContour()->AddCopy(*r->NewObj);
    else
      r->OrigObj->Assign(*r->NewObj);
  }
  if (record) ContourChanged();
}

void TObjListEditSubAction::ClearEdits() {
  FEditList.clear();
}

void TObjListEditSubAction::RevertEdits() {
  for (const auto& r : FEditList)
    r->Revert();
  Repaint();
}

// Transforms the edited shapes as they now stand, so calls add up: two shifts by 5 move them by
// 10. To transform from the starting shape, call RevertEdits first.
void TObjListEditSubAction::TransformEdits(const T2DMatrix& m) {
  for (const auto& r : FEditList)
    r->NewObj->Transform(m);
  Repaint();
}

// ---------------------------------------------------------------------------
// TSelectionEditSubAction

void TSelectionEditSubAction::InitAction() {
  TObjListEditSubAction::InitAction();
  TContourEditorAction* e = Editor();
  if (!e) return;
  for (T2DElement* elem : *e->EditContour())
    if (e->GetElemSelected(elem)) AddEditedObject(elem);
  // Cleared only after the loop, which reads the selection. From here the records stand for the
  // selected elements, and DoneAction selects them again.
  e->ClearSelection();
}

void TSelectionEditSubAction::DoneAction() {
  // Must run before the base DoneAction, which empties the list. An original that is no longer in
  // either contour list is only compared by address, and not selected.
  if (TContourEditorAction* e = Editor())
    for (const auto& r : FEditList)
      if (e->EditContour()->IndexOf(r->OrigObj) >= 0 || e->AuxContour()->IndexOf(r->OrigObj) >= 0)
        e->AddToSelection(r->OrigObj, false);
  TObjListEditSubAction::DoneAction();
}

// ---------------------------------------------------------------------------
// TPointEditSubAction

bool TPointEditSubAction::EditPoint(const T2DPoint& p) {
  // Records each element that has an end or a circle centre within 0.001 of p, so that elements
  // meeting there move together. Where one line ends and another starts at (10, 0), the first is
  // noted as epLine2 and the second as epLine1, and the far end of each becomes an ortho point.
  ClearEdits();
  FSrcPos = p;
  TEditedContour* contour = EditContour();
  if (!contour) return false;
  auto near = [&](const T2DPoint& q) { return Distance2D(p, q) < 0.001; };
  for (T2DElement* elem : *contour) {
    if (elem->IsLine()) {
      const T2DLine& l = elem->AsLine();
      if (near(l.Pos1)) {
        AddEditedObject(elem)->PointType = epLine1;
        AddOrthoPoint(l.Pos2);
      } else if (near(l.Pos2)) {
        AddEditedObject(elem)->PointType = epLine2;
        AddOrthoPoint(l.Pos1);
      }
    } else if (elem->IsArc()) {
      const T2DArc& a = elem->AsArc();
      if (near(a.Pos1))
        AddEditedObject(elem)->PointType = epArc1;
      else if (near(a.Pos2))
        AddEditedObject(elem)->PointType = epArc2;
    } else if (elem->IsCircle()) {
      if (near(elem->AsCircle().Center)) AddEditedObject(elem)->PointType = epCircleCenter;
    }
  }
  return EditedCount() > 0;
}

void TPointEditSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TObjListEditSubAction::MouseMove(shift, x, y);
  // Once the edit is applied, moves with the button still held must not alter the shapes any more.
  if (!Editor() || FApplied) return;
  const T2DPoint q = CurPoint2D();
  for (const auto& r : FEditList) {
    // Each move starts from the untouched element, so a point dropped onto
    // the element's other end leaves the element as it was.
    r->Revert();
    T2DElement& n = *r->NewObj;
    switch (r->PointType) {
    case epMove:
    // The whole element shifts by the way from the picked point to the cursor: picked at (10, 0)
    // with the cursor at (13, 4), it moves by (3, 4).
    case epCircleCenter: n.Move(q - FSrcPos); break;
    case epLine1:
      if (!(q == n.AsLine().Pos2)) n.AsLine().Pos1 = q;
      break;
    case epLine2:
      if (!(q == n.AsLine().Pos1)) n.AsLine().Pos2 = q;
      break;
    case epArc1:
      if (!(q == n.AsArc().Pos2)) {
        n.AsArc().Pos1 = q;
        // Needs the new end in place first, as the centre is worked out again from the ends and
        // the angle kept in the record.
        n.AsArc().CalcCenter(r->ArcAngle);
      }
      break;
    case epArc2:
      if (!(q == n.AsArc().Pos1)) {
        n.AsArc().Pos2 = q;
        n.AsArc().CalcCenter(r->ArcAngle);
      }
      break;
    default: break;
    }
  }
  Repaint();
}

void TPointEditSubAction::Click() {
  TObjListEditSubAction::Click();
  if (FApplied) return;
  ApplyEdits(false, true);
  // Set so that a further click does not apply the edit twice, and so that MouseUp knows it may
  // finish.
  FApplied = true;
  // If the left button is still down, finishing waits for MouseUp, so that the release still
  // reaches this tool and not the action after it.
  if (!LeftBtnDown()) Finish();
}

void TPointEditSubAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TObjListEditSubAction::MouseUp(button, shift, x, y);
  if (FApplied) Finish();
}

// ---------------------------------------------------------------------------
// The editor's operation

TBaseAction* TContourEditorAction::ElasticMove() {
  return RunSubAction(TElasticMoveSubAction::Class());
}

} // namespace orv
