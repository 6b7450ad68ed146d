// The auxiliary-line constructions and tools of the contour editor.
#include "contour/ContourAuxTools.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "geometry/Geometry3D.h"

namespace orv {

namespace {

// Builds auxiliary lines from points and elements, and runs the mouse tools that place and delete
// them. The free functions only compute lines; TAuxiliarySubAction shows the mode buttons and runs
// one mode tool at a time as its child. A mode tool keeps its picks and preview lines between
// events: MouseMove refreshes the preview, Click goes from picking to placing, and HandOver passes
// finished lines to the auxiliary contour. A value typed in the panel is marked fixed and then
// takes the place of the one read from the cursor.
constexpr double HalfPi = std::numbers::pi / 2;
constexpr uint16_t KeyEscape = 27;

// Needs a line with some length, since a zero vector has no direction; both callers test
// IsAuxSourceLine first.
T2DPoint UnitDir(const T2DLine& line) {
  T2DPoint d = line.LineDir();
  d.Normalize();
  return d;
}

} // namespace

// ---------------------------------------------------------------------------
// Constructions

std::unique_ptr<TAuxLine> AuxLineAlong(const T2DPoint& p, const T2DPoint& d) {
  // The line is held as two points, p and p + d. The length of d does not matter for the
  // direction, but a zero d would leave none.
  auto line = std::make_unique<TAuxLine>(p, p + d);
  line->MakeAux();
  return line;
}

// The angle is in radians; the second point lies one unit from p.
std::unique_ptr<TAuxLine> AuxLineAtAngle(const T2DPoint& p, double angle) {
  return AuxLineAlong(p, PolarPoint2D(1, angle));
}

std::unique_ptr<TAuxLine> AuxLineThrough(const T2DPoint& a, const T2DPoint& b) {
  return AuxLineAlong(a, b - a);
}

// Shorter lines are refused as sources because their direction is too uncertain to build on.
bool IsAuxSourceLine(const T2DLine& line) {
  return line.ObjLength() >= AuxMinSourceLength;
}

double AuxParallelDistance(const T2DLine& src, const T2DPoint& p) {
  // A source too short to give a direction is treated as a point.
  if (!IsAuxSourceLine(src)) return Distance2D(p, src.Pos1);
  return DistanceToLine2D(p, src.Pos1, src.LineDir());
}

std::unique_ptr<TAuxLine> AuxParallelThrough(const T2DLine& src, const T2DPoint& p) {
  return AuxLineAlong(p, src.LineDir());
}

// Takes the side from the cursor and the offset from distance. For a source (0,0)-(10,0), cursor
// (3,4), distance 5 and nearDistance 1, the foot is (3,0) and off is 4, so the vector (0,4) is
// scaled by 5/4 and the line runs through (3,5). A source that is too short gives an empty list.
TAuxLineList AuxParallelLines(const T2DLine& src, const T2DPoint& cursor, double distance, double nearDistance) {
  TAuxLineList result;
  if (!IsAuxSourceLine(src)) return result;
  const T2DPoint d = UnitDir(src);
  const T2DPoint foot = ProjectPointOnLine2D(cursor, src.Pos1, d);
  const T2DPoint toCursor = cursor - foot;
  const double off = toCursor.Length();
  // This near the source the cursor shows no clear side, so both are built: cursor (3,0.5) in the
  // example above gives lines through (3,5) and (3,-5). With a positive nearDistance this also
  // keeps off from being zero in the division below.
  if (off < nearDistance) {
    const T2DPoint n{-d.y, d.x};
    result.push_back(AuxLineAlong(AddScaled2D(foot, n, distance), d));
    result.push_back(AuxLineAlong(AddScaled2D(foot, n, -distance), d));
  } else {
    result.push_back(AuxLineAlong(AddScaled2D(foot, toCursor, distance / off), d));
  }
  return result;
}

// A line's normal is the same wherever p lies. For an arc or circle it runs along the radius
// through p: centre (0,0) and p (3,4) give (-3,-4). The length of dir therefore varies, and
// callers may use only its direction. On false dir is left as it was.
bool AuxNormalDirection(const T2DElement& elem, const T2DPoint& p, T2DPoint& dir) {
  T2DPoint centre;
  switch (elem.ElType()) {
  case T2DElementType::etLine: dir = PolarPoint2D(1, elem.AsLine().LineAngle() + HalfPi); return true;
  case T2DElementType::etArc: centre = elem.AsArc().Center; break;
  case T2DElementType::etCircle: centre = elem.AsCircle().Center; break;
  default: return false;
  }
  const T2DPoint d = centre - p;
  // At the centre every radius is a normal, so no single direction can be given.
  if (d.Length() < 0.001) return false;
  dir = d;
  return true;
}

// An angle to a line can be laid off on either side of it: reference 30 and typed 45 give 75 and
// -15. Both arguments must be in the same unit and frame.
void AuxInclinedElemDirections(double reference, double typed, double& first, double& second) {
  first = reference + typed;
  second = reference - typed;
}

double AuxInclinedElemShownAngle(double lineDegrees, double referenceDegrees) {
  double a = NormalizeAngle360(lineDegrees - referenceDegrees);
  if (a > 180) a -= 180;
  // Exactly 180 passes the fold above, and rounding can leave 179.9999. Both mean parallel lines,
  // so 0 is shown.
  if (std::fabs(a - 180) < 0.001) a = 0;
  return a;
}

TAuxLineList AuxBiSectors(const T2DLine& l1, const T2DLine& l2) {
  TAuxLineList result;
  if (!IsAuxSourceLine(l1) || !IsAuxSourceLine(l2)) return result;
  const T2DPoint d1 = UnitDir(l1), d2 = UnitDir(l2);
  double t = 0;
  // Since d1 is a unit vector, t is the distance from l1.Pos1 to the crossing.
  if (LineIntersectParam2D(l1.Pos1, d1, l2.Pos1, d2, t)) {
    const T2DPoint x = AddScaled2D(l1.Pos1, d1, t);
    // The mean angle gives one bisector and a quarter turn the other: 0 and 90 degrees give 45 and
    // 135. Drawing a source line backwards shifts its angle by 180 and the mean by 90, which only
    // swaps the two.
    const double a = (l1.LineAngle() + l2.LineAngle()) / 2;
    result.push_back(AuxLineAtAngle(x, a));
    result.push_back(AuxLineAtAngle(x, a + HalfPi));
  } else {
    // Lines that do not cross get one line midway: (0,0)-(10,0) and (0,4)-(10,4) have the centres
    // (5,0) and (5,4), so it runs through (5,2).
    result.push_back(AuxLineAlong(MidPoint2D(l1.LineCenter(), l2.LineCenter()), d1));
  }
  return result;
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::AddAux() {
  return RunSubAction(TAuxiliarySubAction::Class());
}

TBaseAction* TContourEditorAction::DeleteAuxiliary() {
  return RunSubAction(TDeleteAuxiliarySubAction::Class());
}

// ---------------------------------------------------------------------------
// TAuxiliarySubAction

const TActionClass* TAuxiliarySubAction::ModeClass(TAuxiliarySubActionMode mode) {
  switch (mode) {
  case samInclined: return &TAuxInclinedLineSubAction::Class();
  case samInclinedElem: return &TAuxInclinedLineElemSubAction::Class();
  case samPerpendicular: return &TAuxPerpendicularSubAction::Class();
  case samBiSector: return &TAuxBiSectorSubAction::Class();
  case samParallel: return &TAuxParallelSubAction::Class();
  default: return nullptr;
  }
}

void TAuxiliarySubAction::InitAction() {
  TContourSubAction::InitAction();
  TContourEditorImages none;
  const TContourEditorImages& images = Editor() ? Editor()->BtnImages() : none;
  const TDynChangeEvent press = [this](IDynControl* sender) {
    // The mode buttons carry their mode as the tag; the range test keeps any other number out of
    // the cast.
    const int32_t tag = sender->GetTag();
    if (tag > samNone && tag <= samParallel) SetMode(static_cast<TAuxiliarySubActionMode>(tag));
  };
  FInclinedLine = AddPanelButton("Линия под углом", samInclined, images.AuxInclined, press);
  FInclinedLineElem = AddPanelButton("Линия под углом к отрезку", samInclinedElem, images.AuxInclinedElem, press);
  FPerpLine = AddPanelButton("Нормаль к элементу", samPerpendicular, images.AuxPerpendicular, press);
  FBiSectorLine = AddPanelButton("Построение биссектрис", samBiSector, images.AuxBiSector, press);
  FParalLine = AddPanelButton("Параллельные линии", samParallel, images.AuxParallel, press);
  GroupPanelButtons({FInclinedLine, FInclinedLineElem, FPerpLine, FBiSectorLine, FParalLine});
  FDelAux = AddPanelButton("Удалить вспомогательные", 0, -1, [this](IDynControl*) { DeleteAuxiliaryLines(); });
  // Comes last because SetMode checks the button of the mode it starts, so the buttons must exist
  // by now.
  SetMode(samParallel);
}

void TAuxiliarySubAction::SaveSettings(TXmlNode node) {
  node.WriteInteger("Mode", FMode, 0);
}

void TAuxiliarySubAction::LoadSettings(TXmlNode node) {
  const int32_t mode = node.ReadInteger("Mode", samNone);
  // A stored number beyond the modes runs none.
  SetMode(mode > samNone && mode <= samParallel ? static_cast<TAuxiliarySubActionMode>(mode) : samNone);
}

IDynButton* TAuxiliarySubAction::ModeButton(TAuxiliarySubActionMode mode) const {
  switch (mode) {
  case samInclined: return FInclinedLine;
  case samInclinedElem: return FInclinedLineElem;
  case samPerpendicular: return FPerpLine;
  case samBiSector: return FBiSectorLine;
  case samParallel: return FParalLine;
  default: return nullptr;
  }
}

void TAuxiliarySubAction::SetMode(TAuxiliarySubActionMode value) {
  FMode = value;
  // A flag left from an earlier cancel would make ChildFinished end the whole tool when only the
  // mode changes.
  FChildCancelled = false;
  FinishChild();
  // Relies on the modes from samInclined to samParallel being consecutive numbers. With samNone no
  // button stays checked.
  for (int m = samInclined; m <= samParallel; ++m)
    if (IDynButton* b = ModeButton(static_cast<TAuxiliarySubActionMode>(m))) b->SetChecked(m == value);
  const TActionClass* cls = ModeClass(value);
  // A mode tool busy with an event of its own ends only afterwards: the new
  // one must not start inside it.
  if (cls && !ChildAction()) RunSubAction(*cls);
  Repaint();
}

// Reads the cancel while the child can still be asked, and keeps it in a flag for ChildFinished.
void TAuxiliarySubAction::ChildFinishing() {
  TContourSubAction::ChildFinishing();
  if (ChildAction() && ChildAction()->Canceled()) FChildCancelled = true;
}

// A cancelled mode tool takes this tool down with it, while one that ends otherwise leaves the
// panel and its buttons in place. The flag is cleared before Finish so that it acts once.
void TAuxiliarySubAction::ChildFinished() {
  TContourSubAction::ChildFinished();
  if (!FChildCancelled) return;
  FChildCancelled = false;
  Finish();
}

void TAuxiliarySubAction::DeleteAuxiliaryLines() {
  if (!TDialogs::MsgDlgYesNo("Удалить вспомогательные построения?", mtConfirmation)) return;
  if (TContourEditorAction* editor = Editor()) editor->DeleteAux();
  // The tool ends after the click that asked (its button goes with it).
  PostFinish();
}

// ---------------------------------------------------------------------------
// TAuxSubSubAction

TContourEditorAction* TAuxSubSubAction::GetEditor() const {
  // A mode tool is owned by TAuxiliarySubAction, which the editor owns, so the editor is two steps
  // up. With any other owner the base class does the lookup.
  if (TBaseAction* owner = OwnerAction(); owner && owner->OwnerAction())
    if (auto* editor = dynamic_cast<TContourEditorAction*>(owner->OwnerAction())) return editor;
  return TContourSubAction::GetEditor();
}

void TAuxSubSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* editor = Editor()) editor->ClearSelection();
}

void TAuxSubSubAction::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseUp(button, shift, x, y);
  HideEdge();
}

void TAuxSubSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (FElem) DrawDynHighlighted(render, *FElem);
  if (FAuxElem) DrawDynamic(render, *FAuxElem);
}

void TAuxSubSubAction::TrackLineAtCursor() {
  FElem = GetLineAtCursor();
}

// Takes ownership and leaves the caller's pointer empty. A null line is ignored, so callers can
// pass a second line that may not exist; without an auxiliary contour the line is simply
// destroyed.
void TAuxSubSubAction::HandOver(std::unique_ptr<TAuxLine> line) {
  if (!line) return;
  if (T2DElemList* aux = AuxContour()) aux->Add(std::move(line));
  Repaint();
}

void TAuxSubSubAction::SetToolHint(const char* hint, TActionCursor cursor) {
  SetHint(TranslateStr(hint));
  SetCursor(cursor);
}

// ---------------------------------------------------------------------------
// TAuxParallelSubAction

void TAuxParallelSubAction::InitAction() {
  TAuxSubSubAction::InitAction();
  SetLargeEdgeSearchDistance(true);
  FDistance = AddPanelFloat("Расстояние", 0, [this](IDynControl*) { DistanceTyped(); });
  // The distance means nothing until a source line is picked, so the field stays hidden until
  // Click has one.
  FDistance->SetVisible(false);
}

// FSrcElem tells the stage: while it is empty the line under the cursor is tracked for picking,
// afterwards the preview parallel follows the cursor.
void TAuxParallelSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAuxSubSubAction::MouseMove(shift, x, y);
  if (!FSrcElem) {
    TrackLineAtCursor();
  } else {
    const T2DPoint p = CurPoint2D();
    FAuxElem = AuxParallelThrough(FSrcElem->AsLine(), p);
    // Written only while the field is not fixed, or moving the mouse would overwrite a typed
    // number.
    if (!FDistance->GetFixed()) FDistance->SetValue(AuxParallelDistance(FSrcElem->AsLine(), p));
  }
  Repaint();
}

void TAuxParallelSubAction::Click() {
  TAuxSubSubAction::Click();
  if (!FSrcElem) {
    TrackLineAtCursor();
    if (FElem && FElem->IsLine() && IsAuxSourceLine(FElem->AsLine())) {
      // The move empties FElem, so the picked line is no longer drawn as merely highlighted and
      // appears as the selected source instead.
      FSrcElem = std::move(FElem);
      FDistance->SetVisible(true);
    }
  } else {
    // A click can follow the pick with no mouse move between them, and then there is no preview
    // yet.
    if (!FAuxElem) FAuxElem = AuxParallelThrough(FSrcElem->AsLine(), CurPoint2D());
    HandOver(std::move(FAuxElem));
    DropSource();
  }
  Repaint();
}

void TAuxParallelSubAction::DistanceTyped() {
  // The live value written by MouseMove is not an entry; only a fixed one places lines.
  if (!FSrcElem || !FDistance->GetFixed()) return;
  // The cursor counts as being on the source within two pixels: at 0.5 mm per pixel that is 1 mm,
  // and then a line is placed on both sides.
  TAuxLineList lines =
      AuxParallelLines(FSrcElem->AsLine(), CurPoint2D(), FDistance->GetValue(), 2 * MillimetersInPixel());
  for (auto& line : lines)
    HandOver(std::move(line));
  DropSource();
  HideEdge();
  UpdateHint();
  Repaint();
}

// Returns the tool to picking. Unfixing the field lets the next source show its live distance
// again.
void TAuxParallelSubAction::DropSource() {
  FSrcElem.reset();
  FAuxElem.reset();
  FDistance->SetValue(0);
  FDistance->SetFixed(false);
  FDistance->SetVisible(false);
}

void TAuxParallelSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  // The first Escape only gives up the source. Zeroing the key marks it as used, and a further
  // Escape, with no source held, goes to the base class.
  if (key == KeyEscape && FSrcElem) {
    DropSource();
    key = 0;
    UpdateHint();
    Repaint();
    return;
  }
  TAuxSubSubAction::KeyDown(key, shift);
}

void TAuxParallelSubAction::AfterDrawModel(TRenderer* render) {
  TAuxSubSubAction::AfterDrawModel(render);
  if (FSrcElem) DrawSelected(render, *FSrcElem);
}

void TAuxParallelSubAction::UpdateHint() {
  if (FSrcElem)
    SetToolHint("Задайте положение параллельной линии", acPointer);
  else
    SetToolHint("Укажите отрезок, параллельно которому проводить линию", acPicker);
}

// ---------------------------------------------------------------------------
// TAuxPerpendicularSubAction

void TAuxPerpendicularSubAction::InitAction() {
  TAuxSubSubAction::InitAction();
}

void TAuxPerpendicularSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAuxSubSubAction::MouseMove(shift, x, y);
  // Until a click assigns it, FSrcElem is just a copy of what lies under the cursor and is
  // replaced on each move, so its presence alone does not mean a pick; FSrcElemAssigned does.
  if (!FSrcElemAssigned) {
    if (T2DElement* e = FindElementAtCursor())
      FSrcElem = e->MakeCopy();
    else
      FSrcElem = GetLineAtCursor();
  } else {
    const T2DPoint p = CurPoint2D();
    T2DPoint dir;
    if (AuxNormalDirection(*FSrcElem, p, dir))
      FAuxElem = AuxLineAlong(p, dir);
    else if (FAuxElem) // no direction of its own: the previous one
      FAuxElem = AuxLineAlong(p, FAuxElem->LineDir());
  }
  Repaint();
}

void TAuxPerpendicularSubAction::Click() {
  TAuxSubSubAction::Click();
  if (!FSrcElemAssigned) {
    if (T2DElement* e = FindElementAtCursor()) FSrcElem = e->MakeCopy();
    // With no element under the cursor the copy from the last mouse move stands, which may be a
    // line found by GetLineAtCursor. With neither, the tool goes on picking.
    FSrcElemAssigned = FSrcElem != nullptr;
  } else {
    // A preview whose two points coincide has no direction and is dropped, yet the tool still
    // returns to picking.
    if (FAuxElem && Distance2D(FAuxElem->Pos1, FAuxElem->Pos2) >= 0.001) HandOver(std::move(FAuxElem));
    FAuxElem.reset();
    FSrcElem.reset();
    FSrcElemAssigned = false;
  }
  Repaint();
}

void TAuxPerpendicularSubAction::KeyDown(uint16_t& key, TShiftState shift) {
  // Tests FSrcElem rather than the flag, so Escape also clears a mere hover copy before the key
  // can reach the base class.
  if (key == KeyEscape && FSrcElem) {
    FSrcElem.reset();
    FAuxElem.reset();
    FSrcElemAssigned = false;
    key = 0;
    UpdateHint();
    Repaint();
    return;
  }
  TAuxSubSubAction::KeyDown(key, shift);
}

void TAuxPerpendicularSubAction::AfterDrawModel(TRenderer* render) {
  TAuxSubSubAction::AfterDrawModel(render);
  if (!FSrcElem) return;
  if (FSrcElemAssigned)
    DrawSelected(render, *FSrcElem);
  else
    DrawDynHighlighted(render, *FSrcElem);
}

void TAuxPerpendicularSubAction::UpdateHint() {
  if (FSrcElemAssigned)
    SetToolHint("Укажите точку, через которую провести линию", acPointer);
  else
    SetToolHint("Укажите элемент, к которому построить нормаль", acPicker);
}

// ---------------------------------------------------------------------------
// TAuxInclinedLineElemSubAction

void TAuxInclinedLineElemSubAction::InitAction() {
  TAuxSubSubAction::InitAction();
  FAngle = AddPanelFloat("Угол", 0, [this](IDynControl*) {
    if (!FAngle->GetFixed()) return;
    // The move rebuilds the preview at the typed angle, and the click then does what a mouse click
    // would at this stage: once the point is set, it places both lines.
    DoMove();
    DoClick();
  });
}

// A typed angle gives two lines, one on each side of the source; the cursor points at one
// direction and gives a single line.
void TAuxInclinedLineElemSubAction::UpdateLines() {
  if (FAngle->GetFixed()) {
    double first = 0, second = 0;
    // The source angle and the typed one are converted separately before they are added and
    // subtracted, as the sum makes sense only in one frame.
    AuxInclinedElemDirections(MapAngle(FSrcAngle), AngleToWorking(FAngle->GetValue()), first, second);
    FAuxElem1 = AuxLineAtAngle(FSrcPos, first);
    FAuxElem2 = AuxLineAtAngle(FSrcPos, second);
    return;
  }
  // A second line left from a typed angle would otherwise stay in the preview and be placed with
  // the first.
  FAuxElem2.reset();
  const T2DPoint p = CurPoint2D();
  // With the cursor on the point itself there is no direction to take, so (1,0) stands in.
  const T2DPoint d = Distance2D(p, FSrcPos) < 0.001 ? T2DPoint{1, 0} : p - FSrcPos;
  FAuxElem1 = AuxLineAlong(FSrcPos, d);
  FAngle->SetValue(
      AuxInclinedElemShownAngle(AngleToDisplayed(DirectionAngle2D({0, 0}, d)), AngleToDisplayed(FSrcAngle)));
}

void TAuxInclinedLineElemSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAuxSubSubAction::MouseMove(shift, x, y);
  TrackLineAtCursor();
  // FAuxElem1 exists only once the point is set, so before that there is nothing to turn.
  if (FAuxElem1) UpdateLines();
  Repaint();
}

// The pointers tell the stage: no FSrcElem means pick the line, FSrcElem without FAuxElem1 means
// set the point, and both mean place the lines and start over.
void TAuxInclinedLineElemSubAction::Click() {
  TAuxSubSubAction::Click();
  if (!FSrcElem) {
    TrackLineAtCursor();
    if (!PointAvailable() && FElem && FElem->IsLine() && IsAuxSourceLine(FElem->AsLine())) {
      // A copy of its own, because TrackLineAtCursor replaces FElem on every move.
      FSrcElem = std::make_unique<T2DLine>(FElem->AsLine().Pos1, FElem->AsLine().Pos2);
      FSrcAngle = FSrcElem->LineAngle();
    }
  } else if (!FAuxElem1) {
    FSrcPos = CurPoint2D();
    BeginOrtho(FSrcPos);
    // Marks the point as set; the next move gives the line its real direction.
    FAuxElem1 = AuxLineAlong(FSrcPos, {1, 0});
  } else {
    HandOver(std::move(FAuxElem1));
    HandOver(std::move(FAuxElem2));
    FAuxElem1.reset();
    FAuxElem2.reset();
    FSrcElem.reset();
    // Released so that the next line follows the cursor again.
    FAngle->SetFixed(false);
  }
  Repaint();
}

void TAuxInclinedLineElemSubAction::AfterDrawModel(TRenderer* render) {
  TAuxSubSubAction::AfterDrawModel(render);
  if (FSrcElem) DrawSelected(render, *FSrcElem);
  if (FAuxElem1) DrawDynamic(render, *FAuxElem1);
  if (FAuxElem2) DrawDynamic(render, *FAuxElem2);
  if (FAuxElem1) DrawCross(render, FSrcPos);
}

void TAuxInclinedLineElemSubAction::UpdateHint() {
  // The latest stage is tested first, since FSrcElem is still held while FAuxElem1 is being
  // turned.
  if (FAuxElem1)
    SetToolHint("Введите угол наклона линии", acPointer);
  else if (FSrcElem)
    SetToolHint("Укажите точку, через которую провести линию", acPointer);
  else
    SetToolHint("Укажите отрезок, относительно которого задавать угол", acPicker);
}

// ---------------------------------------------------------------------------
// TAuxInclinedLineSubAction

void TAuxInclinedLineSubAction::InitAction() {
  TAuxSubSubAction::InitAction();
  FAngle = AddPanelFloat("Угол", 0, [this](IDynControl*) { AngleTyped(); });
  UpdateHint();
}

void TAuxInclinedLineSubAction::DoneAction() {
  FAuxElem1.reset();
  FAuxElem2.reset();
  TAuxSubSubAction::DoneAction();
}

void TAuxInclinedLineSubAction::AngleTyped() {
  if (!FAngle->GetFixed()) return;
  // Read before the click, which creates FAuxElem1 if there was none and hands it over if there
  // was. Afterwards the two cases could not be told apart.
  const bool placing = FAuxElem1 != nullptr;
  DoMove();
  DoClick();
  // Typed before any point: the click took the cursor as the point, and the
  // typed angle places the line through it as well.
  // (A second click at once would be taken for a double click.)
  if (!placing && FAuxElem1) {
    // The first move had no line to turn. This one swings the new line from its starting direction
    // (1,0) to the typed angle.
    DoMove();
    PlaceLines();
  }
}

void TAuxInclinedLineSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAuxSubSubAction::MouseMove(shift, x, y);
  // This tool picks no element, so nothing may be left for the base class to highlight.
  FElem.reset();
  if (FAuxElem1) {
    FAuxElem2.reset();
    if (FAngle->GetFixed()) {
      FAuxElem1 = AuxLineAtAngle(FSrcPos, AngleToWorking(FAngle->GetValue()));
    } else {
      const T2DPoint p = CurPoint2D();
      const T2DPoint d = Distance2D(p, FSrcPos) < 0.001 ? T2DPoint{1, 0} : p - FSrcPos;
      FAuxElem1 = AuxLineAlong(FSrcPos, d);
      // Kept over the full circle, unlike the angle to a line, so the same line can read 30 or 210
      // depending on the side of the point the cursor is on.
      FAngle->SetValue(NormalizeAngle360(AngleToDisplayed(DirectionAngle2D({0, 0}, d))));
    }
  }
  Repaint();
}

void TAuxInclinedLineSubAction::Click() {
  TAuxSubSubAction::Click();
  if (!FAuxElem1) {
    FSrcPos = CurPoint2D();
    BeginOrtho(FSrcPos);
    FAuxElem1 = AuxLineAlong(FSrcPos, {1, 0});
  } else {
    PlaceLines();
  }
  Repaint();
}

// Shared by Click and AngleTyped. The field is released so that the next line is not held at the
// old angle.
void TAuxInclinedLineSubAction::PlaceLines() {
  HandOver(std::move(FAuxElem1));
  HandOver(std::move(FAuxElem2));
  FAuxElem1.reset();
  FAuxElem2.reset();
  FAngle->SetFixed(false);
  UpdateHint();
}

void TAuxInclinedLineSubAction::AfterDrawModel(TRenderer* render) {
  TAuxSubSubAction::AfterDrawModel(render);
  if (!FAuxElem1) return;
  DrawDynamic(render, *FAuxElem1);
  DrawCross(render, FSrcPos);
}

void TAuxInclinedLineSubAction::UpdateHint() {
  if (FAuxElem1)
    SetToolHint("Укажите угол наклона линии", acPointer);
  else
    SetToolHint("Укажите точку, через которую должна пройти линия", acPointer);
}

// ---------------------------------------------------------------------------
// TAuxBiSectorSubAction

void TAuxBiSectorSubAction::InitAction() {
  TAuxSubSubAction::InitAction();
  Reset();
}

void TAuxBiSectorSubAction::DoneAction() {
  FSrcElem1.reset();
  FSrcElem2.reset();
  FBiSector1.reset();
  FBiSector2.reset();
  TAuxSubSubAction::DoneAction();
}

// Puts the tool back to picking the first line, both at the start and after each placement. The
// flag and the lines are cleared together, as AfterDrawModel relies on a held first line whenever
// the flag is set.
void TAuxBiSectorSubAction::Reset() {
  SetToolHint("Укажите первую линию", acPicker);
  FElem1Assigned = false;
  FSrcElem1.reset();
  FSrcElem2.reset();
  FBiSector1.reset();
  FBiSector2.reset();
}

void TAuxBiSectorSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TAuxSubSubAction::MouseMove(shift, x, y);
  if (!FElem1Assigned) {
    FSrcElem1 = GetLineAtCursor();
  } else {
    FSrcElem2 = GetLineAtCursor();
    // Dropped before the new search, or the old bisectors would stay on screen and could be placed
    // with no second line under the cursor.
    FBiSector1.reset();
    FBiSector2.reset();
    if (FSrcElem2) {
      TAuxLineList lines = AuxBiSectors(*FSrcElem1, *FSrcElem2);
      // Crossing lines give two bisectors, parallel ones a single midline, and a source that is
      // too short none.
      if (lines.size() > 0) FBiSector1 = std::move(lines[0]);
      if (lines.size() > 1) FBiSector2 = std::move(lines[1]);
    }
  }
  Repaint();
}

void TAuxBiSectorSubAction::Click() {
  TAuxSubSubAction::Click();
  if (!FElem1Assigned) {
    // Takes the line found by the last mouse move and does not search again.
    if (FSrcElem1 && IsAuxSourceLine(*FSrcElem1)) {
      FElem1Assigned = true;
      SetHint(TranslateStr("Укажите вторую линию"));
    }
  } else if (FBiSector1) {
    // Reached only with a bisector on show; a click without one leaves the first pick in place.
    // For parallel lines FBiSector2 is empty and HandOver ignores it.
    HandOver(std::move(FBiSector1));
    HandOver(std::move(FBiSector2));
    Reset();
  }
  Repaint();
}

void TAuxBiSectorSubAction::AfterDrawModel(TRenderer* render) {
  TAuxSubSubAction::AfterDrawModel(render);
  if (!FElem1Assigned) {
    if (FSrcElem1) DrawDynHighlighted(render, *FSrcElem1);
    return;
  }
  // Click sets the flag only while it holds a first line, so the pointer can be followed here.
  DrawSelected(render, *FSrcElem1);
  if (FSrcElem2) DrawDynHighlighted(render, *FSrcElem2);
  if (FBiSector1) DrawDynamic(render, *FBiSector1);
  if (FBiSector2) DrawDynamic(render, *FBiSector2);
}

// ---------------------------------------------------------------------------
// TDeleteAuxiliarySubAction

void TDeleteAuxiliarySubAction::InitAction() {
  TContourSubAction::InitAction();
  SetHint(TranslateStr("Укажите вспомогательную для удаления"));
  SetCursor(acPicker);
}

void TDeleteAuxiliarySubAction::MouseHover() {
  TContourSubAction::MouseHover();
  T2DElement* found = nullptr;
  T2DElemList* aux = AuxContour();
  if (aux && Editor()) {
    // The reach is a number of pixels turned into millimetres, so it looks the same at any zoom:
    // 10 pixels at 0.5 mm each reach 5 mm.
    double distance = MillimetersInPixel() * EdgeSearchDistance();
    aux->FindNearestObject(Editor()->CursorPoint2D(MouseX(), MouseY()), distance, found);
  }
  // FElement points into the auxiliary contour and is not owned. Repainting only on a change keeps
  // hovering cheap.
  if (found != FElement) {
    FElement = found;
    Repaint();
  }
}

void TDeleteAuxiliarySubAction::Click() {
  TContourSubAction::Click();
  T2DElemList* aux = AuxContour();
  // The line may have gone meanwhile (the host deleted every auxiliary line).
  if (!FElement || !aux || aux->IndexOf(FElement) < 0) {
    FElement = nullptr;
    return;
  }
  RemoveFromContour(FElement);
  // Forgotten at once, since the pointer must not outlast the line's place in the contour.
  FElement = nullptr;
  Repaint();
}

void TDeleteAuxiliarySubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  T2DElemList* aux = AuxContour();
  // The same membership test as in Click, because a line may be deleted between the hover and this
  // drawing.
  if (FElement && aux && aux->IndexOf(FElement) >= 0) DrawDynHighlighted(render, *FElement);
}

} // namespace orv
