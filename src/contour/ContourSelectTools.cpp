// The choice of contours and elements, the nested tool base, radius
// measuring and the placing of the displayed coordinate system.
#include "contour/ContourSelectTools.h"

#include <algorithm>

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"
#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionOptions.h"

namespace orv {

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::Measure2DRadius() {
  return RunSubAction(TMeasure2DRadiusSubAction::Class());
}

TBaseAction* TContourEditorAction::SetupLCS() {
  return RunSubAction(TSetupLCSAction2D::Class());
}

// ---------------------------------------------------------------------------
// TSelectContourSubAction

namespace {

// The element has an end within the point tolerance of p.
bool HasEndAt(const T2DElement& e, const T2DPoint& p) {
  // Either end counts, because neighbouring pieces of a contour need not run in the same
  // direction.
  return SamePoint2D(ElementEndPoint(e, true), p) || SamePoint2D(ElementEndPoint(e, false), p);
}

bool IsLineOrArcPiece(const T2DElement* e) {
  return e && (e->IsLine() || e->IsArc());
}

} // namespace

TSelectContourSubAction::~TSelectContourSubAction() = default;

void TSelectContourSubAction::InitAction() {
  TContourSubAction::InitAction();
  FSrc.Clear();
  FCropContour.Clear();
  FFocusedContour.Clear();
  FSrcSelected = false;
  // A derived tool that allows several contours has to clear this after calling the base start, as
  // any earlier value is overwritten here.
  FSelectOneContour = true;
  SetCursor(acPointer);
  TContourEditorImages none;
  const TContourEditorImages& images = Editor() ? Editor()->BtnImages() : none;
  const TDynChangeEvent changed = [this](IDynControl* sender) { SelectModeChanged(sender); };
  FSelectPoint = AddPanelButton("Точкой внутри контура", 1, images.SelContourPoint, changed);
  FSelectElem = AddPanelButton("Указанием элементов", 5, images.SelContourElems, changed);
  GroupPanelButtons({FSelectPoint, FSelectElem});
  // The split contour is needed from the start, also when no stored options
  // are read (they are read only when the tool's node exists). Nothing of a
  // derived tool is called here: its own start has not run yet.
  RebuildCropContour();
  TSelectContourSubAction::UpdateHint();
  UpdateFocusedContour();
}

// FCropEnds and FCropItems refer to pieces owned by FCropContour, so they are dropped before the
// list frees those pieces.
void TSelectContourSubAction::DoneAction() {
  TContourSubAction::DoneAction();
  FSrc.Clear();
  FFocusedContour.Clear();
  FCropEnds.reset();
  FCropItems.clear();
  FCropContour.Clear();
}

void TSelectContourSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("SelectByElem", SelectByElem(), false);
}

void TSelectContourSubAction::LoadSettings(TXmlNode node) {
  const bool byElem = node.ReadBool("SelectByElem", false);
  // Both buttons are set before the handler runs, because the rebuild it triggers reads the
  // pressed state through SelectByElem. The handler is virtual, so a derived tool resets its own
  // part as well.
  FSelectElem->SetChecked(byElem);
  FSelectPoint->SetChecked(!byElem);
  SelectModeChanged(byElem ? FSelectElem : FSelectPoint);
}

// False also while the button does not exist yet, so pointing inside contours is the way assumed
// by default.
bool TSelectContourSubAction::SelectByElem() const {
  return FSelectElem && FSelectElem->GetChecked();
}

void TSelectContourSubAction::SelectModeChanged(IDynControl* sender) {
  // A click on a way button checks it; the radio group unchecks the other.
  if (sender == FSelectElem || sender == FSelectPoint) {
    auto* pressed = static_cast<IDynButton*>(sender);
    if (pressed->GetChecked()) {
      IDynButton* other = pressed == FSelectElem ? FSelectPoint : FSelectElem;
      other->SetChecked(false);
    }
  }
  ApplySelectMode();
}

// FSrcSelected has to be cleared before the last steps: UpdateHint and UpdateFocusedContour both
// return at once while it is set, and the old prompt and hover would stay.
void TSelectContourSubAction::ApplySelectMode() {
  FSrc.Clear();
  FSrcSelected = false;
  RebuildCropContour();
  SetCursor(SelectByElem() ? acPicker : acPointer);
  UpdateHint();
  UpdateFocusedContour();
  Repaint();
}

void TSelectContourSubAction::RebuildCropContour() {
  // The hash and the bare pointers go first, since clearing FCropContour frees the pieces they
  // refer to. Without a working copy everything stays empty and the hover offers nothing.
  FCropEnds.reset();
  FCropItems.clear();
  FFocusedContour.Clear();
  FCropContour.Clear();
  const TEditedContour* contour = EditContour();
  if (!contour) return;
  SplitElementsAtIntersections(*contour, *contour, FCropContour);
  std::vector<T2DElement*> items(FCropContour.begin(), FCropContour.end());
  if (!SelectByElem() && !items.empty()) {
    // Dangling pieces, from the last to the first: a piece other than a
    // circle stays only when both its ends meet an end of another piece
    // that is still there. The ends are looked up in a hash of them, so
    // that a large contour is not scanned once per piece.
    const geomindex::TEndPointHash ends(items);
    // Pieces are only flagged here, not erased, so that the indexes returned by the hash keep
    // matching items during the whole pass.
    std::vector<bool> removed(items.size(), false);
    std::vector<int> near;
    // The hash only proposes neighbours. A neighbour counts when it is another piece, is not
    // flagged yet, is a line or an arc, and really has an end at p within the tolerance.
    auto endMet = [&](int self, const T2DPoint& p) {
      ends.Query(p, near);
      for (int j : near)
        if (j != self && !removed[j] && IsLineOrArcPiece(items[j]) && HasEndAt(*items[j], p)) return true;
      return false;
    };
    // A flagged piece no longer supports the pieces tested after it. In an open chain 0-1-2, piece
    // 2 goes because of its free end, then piece 1 has lost its neighbour and goes too, and then
    // piece 0.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      const T2DElement* e = items[i];
      if (e->IsCircle()) continue;
      if (!IsLineOrArcPiece(e) || !endMet(i, ElementEndPoint(*e, true)) || !endMet(i, ElementEndPoint(*e, false)))
        removed[i] = true;
    }
    if (std::find(removed.begin(), removed.end(), true) != removed.end()) {
      // The survivors are taken back in order; the others are freed.
      FCropContour.SetOwnsObjects(false);
      // With ownership switched off, Clear only lets go of the pointers. If the list still owned
      // them, the survivors would be freed here and then added back as dangling pointers.
      FCropContour.Clear();
      FCropContour.SetOwnsObjects(true);
      std::vector<T2DElement*> kept;
      kept.reserve(items.size());
      for (size_t i = 0; i < items.size(); ++i) {
        if (removed[i])
          delete items[i];
        else {
          FCropContour.Add(items[i]);
          kept.push_back(items[i]);
        }
      }
      // From here on items holds live pointers only; the deleted ones must not reach FCropItems.
      items = std::move(kept);
    }
  }
  // The hash is built over the final FCropItems, after the removal, so that its indexes are
  // positions in that array. It is needed for the loop search only, hence it stays null when
  // single elements are chosen.
  FCropItems = std::move(items);
  if (!SelectByElem()) FCropEnds = std::make_unique<geomindex::TEndPointHash>(FCropItems);
}

T2DPoint TSelectContourSubAction::SelectCursor() const {
  TContourEditorAction* e = Editor();
  return e ? e->CursorPoint2D(MouseX(), MouseY()) : T2DPoint{};
}

void TSelectContourSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  UpdateFocusedContour();
  Repaint();
}

// Once the choosing is over the last offer is frozen. Until then it is recomputed from nothing, so
// that moving away from an element also withdraws it.
void TSelectContourSubAction::UpdateFocusedContour() {
  if (FSrcSelected) return;
  FFocusedContour.Clear();
  if (!Editor() || FCropContour.Count() == 0) return;
  const T2DPoint p = SelectCursor();
  if (SelectByElem())
    FocusElement(p);
  else
    FocusContour(p);
}

void TSelectContourSubAction::FocusElement(const T2DPoint& p) {
  // The pixel tolerance is turned into model units, so the catching distance looks the same on the
  // screen at every zoom.
  double distance = MillimetersInPixel() * RootAction()->ActiveAction()->EdgeSearchDistance();
  T2DElement* nearest = nullptr;
  FCropContour.FindNearestObject(p, distance, nearest);
  if (nearest && !nearest->IsList()) FFocusedContour.AddCopy(*nearest);
}

// Takes the piece nearest to p at practically any distance and walks from its end to the next
// piece until the walk returns to its start. A circle is a whole contour by itself. When no next
// piece is found the walk stops, and the pieces gathered so far remain.
void TSelectContourSubAction::FocusContour(const T2DPoint& p) {
  double distance = 1e25;
  T2DElement* first = nullptr;
  FCropContour.FindNearestObject(p, distance, first);
  if (!first) return;
  if (first->IsCircle()) {
    FFocusedContour.AddCopy(*first);
  } else if (IsLineOrArcPiece(first) && FCropEnds) {
    const T2DPoint s = ElementEndPoint(*first, true);
    const T2DPoint e = ElementEndPoint(*first, false);
    // The cursor lies to the right of the piece: the loop turns right.
    const bool right = (p - s) / (e - s) > 0;
    std::vector<bool> taken(FCropItems.size(), false);
    // The nearest piece is one of the pointers in FCropItems, so it is found by address. Its index
    // is needed to mark it as taken.
    const auto at = std::find(FCropItems.begin(), FCropItems.end(), first);
    if (at == FCropItems.end()) return;
    taken[at - FCropItems.begin()] = true;
    FFocusedContour.AddCopy(*first);
    const T2DElement* cur = first;
    std::vector<int> near;
    T2DElemList candidates;
    // The candidates still belong to FCropContour. A list that owned them would free them at each
    // Clear.
    candidates.SetOwnsObjects(false);
    std::vector<int> candidateIndex;
    // Each loop piece is taken once, so the loop has at most every piece.
    for (size_t step = 1; step < FCropItems.size(); ++step) {
      if (SamePoint2D(ElementEndPoint(*cur, false), s)) break;
      FCropEnds->Query(ElementEndPoint(*cur, false), near);
      candidates.Clear();
      candidateIndex.clear();
      for (int j : near)
        if (!taken[j]) {
          candidates.Add(FCropItems[j]);
          candidateIndex.push_back(j);
        }
      int index = -1;
      if (candidates.Count() == 0 || !FindNextElement(candidates, *cur, right, index) || index < 0) break;
      // FindNextElement answers with a position among the candidates, which candidateIndex turns
      // back into a position in FCropItems. With candidates taken from pieces 4 and 9, index 1
      // means piece 9.
      const int j = candidateIndex[index];
      taken[j] = true;
      cur = FCropItems[j];
      FFocusedContour.AddCopy(*cur);
    }
    candidates.Clear();
    FFocusedContour.OrderContours(false);
    // The direction records the side pointed at: afterwards IsClockOtherWise is false for a
    // contour around the cursor and true for one pointed at from outside. An open chain keeps its
    // direction.
    if (FFocusedContour.IsClosedContour() && FFocusedContour.IsPointInside(p) == FFocusedContour.IsClockOtherWise())
      FFocusedContour.InvertDirection();
  }
  // One contour only: another contour than the chosen one is not offered.
  if (FSelectOneContour && FSrc.Count() > 0) {
    // One common piece is enough, so the chosen contour itself can be taken out again and a loop
    // that adjoins it can be added.
    bool chosen = false;
    for (const T2DElement* f : FFocusedContour) {
      for (const T2DElement* s : FSrc)
        if (TContourComparator::CompareElems(*f, *s)) {
          chosen = true;
          break;
        }
      if (chosen) break;
    }
    if (!chosen) FFocusedContour.Clear();
  }
}

void TSelectContourSubAction::Click() {
  TContourSubAction::Click();
  if (!FSrcSelected) {
    // Each piece is toggled separately, so adjoining loops merge. With two rectangles of four
    // pieces sharing one side, the first click gives four pieces; the second removes the shared
    // side and adds three, leaving the common outline of six.
    for (const T2DElement* f : FFocusedContour) {
      bool removed = false;
      // Going backwards keeps the indexes still to be visited valid after a Delete.
      for (int i = FSrc.Count() - 1; i >= 0; --i)
        if (TContourComparator::CompareElems(*f, *FSrc.Objects(i))) {
          FSrc.Delete(i);
          removed = true;
        }
      if (!removed) FSrc.AddCopy(*f);
    }
  } else {
    SetCursor(SelectByElem() ? acPicker : acPointer);
  }
  UpdateHint();
  Repaint();
}

void TSelectContourSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (FSrc.Count() > 0) DrawSelected(render, FSrc);
  if (FFocusedContour.Count() > 0) DrawDynHighlighted(render, FFocusedContour);
}

void TSelectContourSubAction::UpdateHint() {
  if (FSrcSelected) return;
  SetHint(TranslateStr(SelectByElem() ? "Укажите элемент" : "Укажите исходный контур"));
}

// ---------------------------------------------------------------------------
// TContourNestedAction

TContourEditorAction* TContourNestedAction::GetEditor() const {
  for (TBaseAction* a = OwnerAction(); a; a = a->OwnerAction())
    if (auto* e = dynamic_cast<TContourEditorAction*>(a)) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------
// TMeasure2DRadiusSubAction

void TMeasure2DRadiusSubAction::InitAction() {
  TContourSubAction::InitAction();
  // Display fields: typing into them changes nothing.
  FRadius = AddPanelFloat("Радиус", 0, nullptr);
  FRadius->SetAutoFocus(false);
  FDiameter = AddPanelFloat("Диаметр", 0, nullptr);
  FDiameter->SetAutoFocus(false);
  FElement = nullptr;
  SetHint(TranslateStr("Укажите дугу или окружность"));
  SetCursor(acPicker);
}

// FElement is not owned and may have been deleted meanwhile. Therefore the lists are asked about
// the pointer before anything reads the element, and Click, AfterDrawModel and Paint2D all pass
// through here first.
bool TMeasure2DRadiusSubAction::ElementKept() {
  if (!FElement) return false;
  TContourEditorAction* e = Editor();
  if (!e || (e->EditContour()->IndexOf(FElement) < 0 && e->AuxContour()->IndexOf(FElement) < 0)) FElement = nullptr;
  return FElement != nullptr;
}

// Besides the two fields this refreshes FCenter, which Click adds as a binding point and Paint2D
// marks. A radius of 12.5 shows a diameter of 25.
void TMeasure2DRadiusSubAction::Measure(const T2DElement& elem) {
  double radius = 0;
  contour_internal::CircleOf(elem, FCenter, radius);
  FRadius->SetValue(radius);
  FDiameter->SetValue(2 * radius);
}

void TMeasure2DRadiusSubAction::MouseHover() {
  TContourSubAction::MouseHover();
  T2DElement* found = FindElementAtCursor();
  // Leaving early keeps the previous element, its numbers and its centre, so the user can move
  // away and still click to add the centre.
  if (!found || !(found->IsArc() || found->IsCircle())) return;
  if (found != FElement) {
    FElement = found;
    Repaint();
  }
  Measure(*found);
}

void TMeasure2DRadiusSubAction::Click() {
  TContourSubAction::Click();
  if (!ElementKept()) return;
  if (TContourEditorAction* e = Editor()) {
    e->BindPoints2D().Add(FCenter);
    Repaint();
  }
}

void TMeasure2DRadiusSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (!ElementKept()) return;
  DrawDynHighlighted(render, *FElement);
  // Measured again at each drawing, so that the fields and the centre follow an element whose
  // geometry was changed in place.
  Measure(*FElement);
}

void TMeasure2DRadiusSubAction::Paint2D() {
  TContourSubAction::Paint2D();
  if (ElementKept()) DrawPointMarker(FCenter, 0.75);
}

// ---------------------------------------------------------------------------
// TSetupLCSAction2D

void TSetupLCSAction2D::InitAction() {
  TContourSubAction::InitAction();
  SetShowPoints(true);
  SetCursor(acPicker);
  SetHint(TranslateStr("Укажите положение системы координат"));
}

TVector3d TSetupLCSAction2D::CursorGlobal() const {
  return Point2DTo3D(CurPoint2D());
}

void TSetupLCSAction2D::Paint2D() {
  TContourSubAction::Paint2D();
  if (DS()) DS()->DrawCoordinateSystem(CreateTranslationMatrix(CursorGlobal()), AxisSize, AxisWidth);
}

// Without a designer the click changes nothing and the tool stays active. Otherwise one click
// completes the job, and Finish comes last because the position has to be restored first.
void TSetupLCSAction2D::Click() {
  TContourSubAction::Click();
  if (!DS()) return;
  // The current point is kept in the displayed coordinate system: it is
  // put back after the change, so that it stays where it was.
  const TVector3d pos = Pos3();
  const TVector3d origin = CursorGlobal();
  DS()->SetCoordinateSystem(CreateTranslationMatrix(origin));
  SetPos3(pos);
  Finish();
}

} // namespace orv
