// The offset tool and the grid copy.
#include "contour/ContourOffsetTools.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "contour/ContourShapeToolsSupport.h"
#include "contour/ContourTools.Internal.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

// Builds new elements from chosen ones: an offset beside them, or a grid of turned and shifted
// copies. Both tools collect the result in a list of their own (FDest, FCopyCon), draw that list
// as the preview while the cursor moves, and copy it into the contour on a click, followed by one
// ContourChanged call. The offset tool has two stages told apart by FSrcSelected, choosing the
// source and then placing, and goes back to choosing after a placement. The grid tool takes two
// points, told apart by FPointPriv, and then ends.
double ValueOf(const IDynFloat* f, double def = 0) {
  return f ? f->GetValue() : def;
}

int32_t ValueOf(const IDynInteger* f, int32_t def = 0) {
  return f ? f->GetValue() : def;
}

} // namespace

// The turn is about bind itself, so the angle never shifts the base point: it lands on p + dir *
// (step * i). With bind (10, 0), p (50, 20), dir (1, 0), step 100 and i = 2 it lands on (250, 20).
T2DMatrix GridCopyTransform(const T2DPoint& bind, const T2DPoint& p, const T2DPoint& dir, double step, int32_t i,
                            double angle) {
  T2DTransform t;
  t.LoadIdentity();
  t.Translate(p - bind);
  t.Translate(dir * (step * i));
  t.Rotate(bind, angle);
  return t.Matrix();
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::Equidistant() {
  return RunSubAction(TEquidistantSubAction::Class());
}

TBaseAction* TContourEditorAction::CopyGrid() {
  // The grid copies the selection: a running tool first settles it.
  FinishChild();
  return RunSubAction(TCopyAlongGrid::Class());
}

// ---------------------------------------------------------------------------
// TEquidistantSubAction

namespace {

// Returns a reference, so the empty set for a tool without an editor is static and outlives the
// call.
const TContourEditorImages& ImagesOf(const TContourSubAction& tool) {
  static const TContourEditorImages none;
  return tool.Editor() ? tool.Editor()->BtnImages() : none;
}

// The distance between the side point and the element that it is taken
// beside (ten times the geometric tolerance).
constexpr double SidePointDistance = 0.01;

} // namespace

void TEquidistantSubAction::InitAction() {
  TSelectContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  FDest = std::make_unique<T2DElemList>();
  FSelectOneContour = true;
  const TContourEditorImages& images = ImagesOf(*this);
  FApply = AddTopMenuItem(
      *this, "Закончить", images.Ok, [this](IDynControl*) { ApplySource(); }, FOwnApply);
  FApply->SetVisible(false);
  FOffset = AddPanelFloat(
      "D", 1, [this](IDynControl*) { OffsetTyped(); }, false);
  const TDynChangeEvent mode = [this](IDynControl* sender) { ModeClicked(sender); };
  // The 1 and 0 are the tags that ModeClicked reads back into FMode, so they must keep the meaning
  // that UpdatePreview and the settings give to FMode.
  FModeCorner = AddPanelButton("Угловая", 1, images.EquidistantCorner, mode);
  FModeRounding = AddPanelButton("Сглаженная", 0, images.EquidistantRounding, mode);
  GroupPanelButtons({FModeRounding, FModeCorner});
  FMode = 0;
  UpdateHint();
}

// FDest is gone after this, which is why drawing and SelectModeChanged test it first.
// UpdatePreview and Click use it untested while placing and must not run later.
void TEquidistantSubAction::DoneAction() {
  RemoveTopMenuItem(*this, FApply, FOwnApply);
  TSelectContourSubAction::DoneAction();
  FDest.reset();
}

void TEquidistantSubAction::SaveSettings(TXmlNode node) {
  TSelectContourSubAction::SaveSettings(node);
  node.WriteInteger("Mode", FMode);
  node.WriteFloat("Offset", ValueOf(FOffset));
}

void TEquidistantSubAction::LoadSettings(TXmlNode node) {
  TSelectContourSubAction::LoadSettings(node);
  FMode = node.ReadInteger("Mode", 0);
  // Both buttons are set from FMode, so exactly one is checked, and a value other than 0 counts as
  // sharp corners.
  if (FModeCorner) FModeCorner->SetChecked(FMode != 0);
  if (FModeRounding) FModeRounding->SetChecked(FMode == 0);
  if (FOffset) FOffset->SetValue(node.ReadFloat("Offset", 0));
  DoMove();
}

void TEquidistantSubAction::UpdateHint() {
  if (FSrcSelected)
    SetHint(TranslateStr("Укажите положение эквидистанты"));
  else
    TSelectContourSubAction::UpdateHint();
}

void TEquidistantSubAction::SelectModeChanged(IDynControl* sender) {
  // The preview belongs to the old source, so it goes before the base changes the mode; the menu
  // item is updated last because it depends on what is left in FSrc.
  if (FDest) FDest->Clear();
  TSelectContourSubAction::SelectModeChanged(sender);
  UpdateApplyItem();
}

void TEquidistantSubAction::UpdateApplyItem() {
  if (FApply) FApply->SetVisible(!FSrcSelected && FSrc.Count() > 0);
}

// Ends the choosing stage. From here MouseMove previews the offset and Click places it. A second
// press, or a press with nothing chosen, has no effect.
void TEquidistantSubAction::ApplySource() {
  if (FSrcSelected || FSrc.Count() == 0) return;
  FFocusedContour.Clear();
  FSrcSelected = true;
  UpdateApplyItem();
  SetCursor(acPointer);
  UpdateHint();
  Repaint();
}

void TEquidistantSubAction::OffsetTyped() {
  // The click below places what FDest holds, so the preview is first rebuilt with the new value.
  DoMove();
  // An accepted value places the offset at once; emptying the field only
  // lets the cursor drive the distance again.
  if (FSrcSelected && FOffset && FOffset->GetFixed()) DoClick();
}

void TEquidistantSubAction::ModeClicked(IDynControl* sender) {
  FMode = sender ? sender->GetTag() : 0;
  DoMove();
}

void TEquidistantSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TSelectContourSubAction::MouseMove(shift, x, y);
  if (FSrcSelected) UpdatePreview();
}

// The side of the offset is carried by the source's direction, since UpdatePreview passes the
// distance without its sign. This must therefore run before OffsetContour.
void TEquidistantSubAction::OrientSource(const T2DPoint& cursor) {
  T2DElemList& src = FSrc;
  // OffsetContour decides the side of a lone circle itself.
  if (src.Count() == 1 && src.First()->IsCircle()) return;
  if (src.IsClosedContour()) {
    // Equal answers invert the contour: a cursor inside while IsClockOtherWise is true, or outside
    // while it is false. The two mixed cases keep the direction.
    if (src.IsPointInside(cursor) == src.IsClockOtherWise()) src.InvertDirection();
    return;
  }
  // An open chain: the cursor is on the left when a line from beside the
  // nearest element's middle (on its left) to the cursor crosses the chain
  // an even number of times.
  double distance = 1e25;
  T2DElement* nearest = nullptr;
  if (!src.FindNearestObject(cursor, distance, nearest)) return;
  const T2DLine probe(ElementSidePoint(*nearest, SidePointDistance), cursor);
  int crossings = 0;
  for (const T2DElement* e : src) {
    T2DPoint p1, p2;
    // A negative result has to count as no crossing; added as it is, a -1 would cancel a real
    // crossing and flip the parity tested below.
    crossings += std::max(0, probe.Intersect(*e, p1, p2));
  }
  if (crossings % 2 != 0) src.InvertDirection();
}

void TEquidistantSubAction::UpdatePreview() {
  FDest->Clear();
  if (FSrc.Count() > 0) {
    const T2DPoint cursor = CurPoint2D();
    // Without a typed value the field takes the distance to the nearest element, so the offset
    // passes through the cursor. The value is read back from the field below, and a typed one is
    // left alone.
    if (FOffset && !FOffset->GetFixed()) {
      double distance = 1e25;
      T2DElement* nearest = nullptr;
      if (FSrc.FindNearestObject(cursor, distance, nearest)) FOffset->SetValue(distance);
    }
    // Ordering comes first because OrientSource asks whether the source is closed and treats it as
    // one connected chain.
    FSrc.OrderContours(false);
    OrientSource(cursor);
    // A negative entry works by its size: -5 offsets by 5, still on the cursor's side.
    OffsetContour(FSrc, *FDest, cursor, std::fabs(ValueOf(FOffset)), FMode != 0, 0);
  }
  Repaint();
}

void TEquidistantSubAction::Click() {
  TSelectContourSubAction::Click();
  // An offset that came out empty places nothing and keeps the source, so another position or
  // distance can be tried.
  if (FSrcSelected && FDest->Count() > 0) {
    if (TEditedContour* contour = EditContour())
      for (const T2DElement* e : *FDest)
        contour->AddCopy(*e);
    FSrc.Clear();
    FDest->Clear();
    FSrcSelected = false;
    ContourChanged();
    // The contour changed: the pieces to choose from are split again.
    ApplySelectMode();
  }
  UpdateApplyItem();
  UpdateHint();
  Repaint();
}

void TEquidistantSubAction::AfterDrawModel(TRenderer* render) {
  TSelectContourSubAction::AfterDrawModel(render);
  if (FDest)
    for (const T2DElement* e : *FDest)
      DrawDynamic(render, *e);
}

// ---------------------------------------------------------------------------
// TCopyAlongGrid

void TCopyAlongGrid::InitAction() {
  TSelectionEditSubAction::InitAction();
  FPointPriv = false;
  FDone = false;
  // Every field replays the last move. Before the base point is given MouseMove builds no grid, so
  // editing a field then shows no copies.
  auto changed = [this](IDynControl*) { DoMove(); };
  FAngle = AddPanelFloat("Угол поворота фрагмента", 1, changed);
  FAngle->SetValue(0);
  FCountX.Make(Params(), "Число копий по Х", 2, 5, changed);
  FStepX = AddPanelFloat("Шаг по Х", 3, changed);
  FStepX->SetValue(100);
  FCountY.Make(Params(), "Число копий по Y", 4, 5, changed);
  FStepY = AddPanelFloat("Шаг по Y", 5, changed);
  FStepY->SetValue(100);
}

void TCopyAlongGrid::DoneAction() {
  FCountX.Remove();
  FCountY.Remove();
  TSelectionEditSubAction::DoneAction();
  FCopyCon.reset();
}

// The fallbacks 5 and 100 are written when a field does not exist; otherwise the field's own value
// is stored.
void TCopyAlongGrid::SaveSettings(TXmlNode node) {
  TSelectionEditSubAction::SaveSettings(node);
  node.WriteFloat("Angle", ValueOf(FAngle));
  node.WriteInteger("CountX", ValueOf(FCountX.Field(), 5));
  node.WriteFloat("StepX", ValueOf(FStepX, 100));
  node.WriteInteger("CountY", ValueOf(FCountY.Field(), 5));
  node.WriteFloat("StepY", ValueOf(FStepY, 100));
}

void TCopyAlongGrid::LoadSettings(TXmlNode node) {
  TSelectionEditSubAction::LoadSettings(node);
  if (FAngle) FAngle->SetValue(node.ReadFloat("Angle", 0));
  if (IDynInteger* f = FCountX.Field()) f->SetValue(node.ReadInteger("CountX", 0));
  if (FStepX) FStepX->SetValue(node.ReadFloat("StepX", 0));
  if (IDynInteger* f = FCountY.Field()) f->SetValue(node.ReadInteger("CountY", 0));
  if (FStepY) FStepY->SetValue(node.ReadFloat("StepY", 0));
}

void TCopyAlongGrid::UpdateHint() {
  SetHint(TranslateStr(FPointPriv ? "Укажите точку привязки сетки" : "Укажите базовую точку фрагмента"));
}

// Builds one row by transforming the edited records once per column, then repeats the finished row
// upwards by plain shifts. CountX of 0 gives an empty grid.
void TCopyAlongGrid::BuildGrid(const T2DPoint& p) {
  FCopyCon = std::make_unique<T2DElemList>();
  T2DElemList row;
  const int32_t countX = ValueOf(FCountX.Field());
  const int32_t countY = ValueOf(FCountY.Field());
  const double stepX = ValueOf(FStepX);
  const double stepY = ValueOf(FStepY);
  // Towards (p.x + CountX, p.y): the x axis for any count that makes a
  // column.
  const T2DPoint dir = contour_internal::Unit(T2DPoint{p.x + countX, p.y} - p);
  const double angle = ScaledAngle(*this, ValueOf(FAngle));
  for (int32_t i = 0; i < countX; ++i) {
    // Each column's transform is measured from the original position. Without the revert the
    // shifts would pile up: with step 100 and p on the base point, column 2 would end at 0 + 100 +
    // 200 = 300 instead of 200.
    RevertEdits();
    TransformEdits(GridCopyTransform(BindPoint, p, dir, stepX, i, angle));
    // The row needs copies, because the next pass reverts and transforms the same NewObj objects
    // again.
    for (int k = 0; k < EditedCount(); ++k)
      row.AddCopy(*GetEditedObject(k)->NewObj);
  }
  FCopyCon->AddList(row, true);
  // The row itself moves on by StepY each time, so with StepY 100 and CountY 3 the rows stand at
  // 0, 100 and 200. The first row is added before the loop, so a CountY of 0 or 1 gives one row.
  for (int32_t j = 1; j < countY; ++j) {
    row.Move({0, stepY});
    FCopyCon->AddList(row, true);
  }
}

void TCopyAlongGrid::Click() {
  TSelectionEditSubAction::Click();
  if (FDone) return;
  const T2DPoint cur = CurPoint2D();
  if (!FPointPriv) {
    FPointPriv = true;
    BindPoint = cur;
    UpdateHint();
    // The first grid is built with the grid point on the base point, so the preview appears before
    // the cursor moves.
    BuildGrid(cur);
    Repaint();
    return;
  }
  // Rebuilt at the click, so the copies match this point even if no move came before it.
  BuildGrid(cur);
  if (TEditedContour* contour = EditContour())
    for (const T2DElement* e : *FCopyCon)
      contour->AddCopy(*e);
  ContourChanged();
  // From now on Click and MouseMove leave the grid alone, so nothing is added twice while the
  // button is still down, and MouseUp knows that it must finish.
  FDone = true;
  // A click made by a press ends at its release, so that the release does
  // not reach the editor (which would open the element editor there).
  if (!LeftBtnDown()) Finish();
}

void TCopyAlongGrid::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TSelectionEditSubAction::MouseMove(shift, x, y);
  if (FDone) return;
  if (!FPointPriv) {
    SetHint(TranslateStr("Укажите базовую точку фрагмента"));
    return;
  }
  BuildGrid(CurPoint2D());
  Repaint();
}

void TCopyAlongGrid::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TSelectionEditSubAction::MouseUp(button, shift, x, y);
  // The release of the first click arrives with FDone still false and lets the tool go on to the
  // grid point.
  if (FDone) Finish();
}

void TCopyAlongGrid::AfterDrawModel(TRenderer* render) {
  TSelectionEditSubAction::AfterDrawModel(render);
  if (FCopyCon)
    for (const T2DElement* e : *FCopyCon)
      DrawDynamic(render, *e);
}

} // namespace orv
