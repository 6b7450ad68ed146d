// ContourAuxTools: the auxiliary (construction) lines of the contour
// editor: the constructions behind them as free functions (parallels at a
// distance, normals to elements, lines at an angle, bisectors), the
// auxiliary-line tool with its five modes and the tool that deletes single
// auxiliary lines. Every line made here is a TAuxLine already extended to
// its full length; points and angles are in the working frame (radians).
#pragma once

#include <memory>
#include <vector>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

using TAuxLineList = std::vector<std::unique_ptr<TAuxLine>>;

// A line shorter than this gives no direction and is not taken as a source.
constexpr double AuxMinSourceLength = 0.001;

// The auxiliary line through p in the direction d (the x axis when d is
// shorter than 0.001).
std::unique_ptr<TAuxLine> AuxLineAlong(const T2DPoint& p, const T2DPoint& d);
// The auxiliary line through p at the direction angle.
std::unique_ptr<TAuxLine> AuxLineAtAngle(const T2DPoint& p, double angle);
// The auxiliary line through a and b (along the x axis through a when they
// meet).
std::unique_ptr<TAuxLine> AuxLineThrough(const T2DPoint& a, const T2DPoint& b);

// True when the line is long enough to give a direction.
bool IsAuxSourceLine(const T2DLine& line);

// ---- Parallel lines ----

// The perpendicular distance from p to the source's infinite line.
double AuxParallelDistance(const T2DLine& src, const T2DPoint& p);
// The line through p parallel to the source (the preview).
std::unique_ptr<TAuxLine> AuxParallelThrough(const T2DLine& src, const T2DPoint& p);
// The lines at the typed distance from the source. F is the foot of the
// cursor on the source's line: closer to the line than nearDistance (two
// screen pixels), two lines through F shifted by the distance along both
// normals; otherwise one line at the distance from F towards the cursor.
TAuxLineList AuxParallelLines(const T2DLine& src, const T2DPoint& cursor, double distance, double nearDistance);

// ---- Normal to an element ----

// The direction of the normal through p: for a line its angle + 90
// degrees, for an arc or a circle from p towards the centre. False when
// there is none (p on the centre, an ellipse or another kind): the caller
// keeps the previous direction.
bool AuxNormalDirection(const T2DElement& elem, const T2DPoint& p, T2DPoint& dir);

// ---- Line at an angle to a segment ----

// The two directions of the lines at the typed angle to a reference: the
// reference's direction turned by the angle either way, so both lines make
// the typed angle with the reference whatever its direction.
void AuxInclinedElemDirections(double reference, double typed, double& first, double& second);
// The angle shown between a line and its reference, both displayed degrees:
// the difference folded into [0, 180), a line opposite its reference (within
// 0.001 of 180) reading 0.
double AuxInclinedElemShownAngle(double lineDegrees, double referenceDegrees);

// ---- Bisectors ----

// The bisectors of two lines: for crossing lines the two perpendicular
// bisectors through the crossing, (a1 + a2) / 2 and that + 90 degrees; for
// parallel lines the one middle line through the midpoint of the lines'
// middles, in the first line's direction.
TAuxLineList AuxBiSectors(const T2DLine& l1, const T2DLine& l2);

// ---------------------------------------------------------------------------
// The auxiliary-line tool

// The modes of the auxiliary-line tool; stored as their ordinals 0 to 5,
// which are also the tags of the mode buttons.
enum TAuxiliarySubActionMode : uint8_t {
  samNone,
  samInclined,
  samInclinedElem,
  samPerpendicular,
  samBiSector,
  samParallel
};

// The auxiliary-line tool (the editor's AddAux): five mode buttons, each
// running its mode's tool as a child of this one, and the command that
// deletes every auxiliary line. It starts in the parallel mode; its stored
// "Mode" (read after the start) may switch it, a node without the key to
// no mode at all. A mode tool cancelled by the user ends this tool too.
class TAuxiliarySubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxiliarySubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void SaveSettings(TXmlNode node) override;
  void LoadSettings(TXmlNode node) override;
  void ChildFinishing() override;
  void ChildFinished() override;

  // Finishes the running mode tool, runs the tool of the mode (none for
  // samNone) and presses the mode's button only.
  void SetMode(TAuxiliarySubActionMode value);
  TAuxiliarySubActionMode Mode() const { return FMode; }
  // The mode's tool class; nil for samNone.
  static const TActionClass* ModeClass(TAuxiliarySubActionMode mode);
  // "Удалить вспомогательные": asks, and on yes deletes every auxiliary
  // line and ends the tool.
  void DeleteAuxiliaryLines();

  IDynButton* ModeButton(TAuxiliarySubActionMode mode) const;
  IDynButton* DelAuxButton() const { return FDelAux; }

protected:
  ~TAuxiliarySubAction() override = default;

private:
  IDynButton* FInclinedLine = nullptr;
  IDynButton* FInclinedLineElem = nullptr;
  IDynButton* FPerpLine = nullptr;
  IDynButton* FBiSectorLine = nullptr;
  IDynButton* FParalLine = nullptr;
  IDynButton* FDelAux = nullptr;
  TAuxiliarySubActionMode FMode = samNone;
  // The finishing mode tool was cancelled.
  bool FChildCancelled = false;
};

// The base of the mode tools. They run as children of the auxiliary-line
// tool, so their editor is the owner of their owner. Each clears the
// editor's selection when it starts; the finished lines go to the editor's
// auxiliary list, which owns them from then on (no snapshot: auxiliary
// lines are not part of the contour).
class TAuxSubSubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxSubSubAction, ctkNested)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  // The line under the cursor highlighted (with DynamicHighlight) and the
  // line being placed in the dynamic style.
  void AfterDrawModel(TRenderer* render) override;
  TContourEditorAction* GetEditor() const override;

  // The copy of the line under the cursor; nil when none.
  const T2DElement* Elem() const { return FElem.get(); }
  // The line being placed; nil when none.
  const TAuxLine* AuxElem() const { return FAuxElem.get(); }

protected:
  ~TAuxSubSubAction() override = default;

  // FElem := the line under the cursor (GetLineAtCursor).
  void TrackLineAtCursor();
  // Appends the line to the editor's auxiliary list (nil does nothing).
  void HandOver(std::unique_ptr<TAuxLine> line);
  void SetToolHint(const char* hint, TActionCursor cursor);

  std::unique_ptr<T2DElement> FElem;
  std::unique_ptr<TAuxLine> FAuxElem;
};

// Parallel lines: pick a segment, then place the parallel through the
// cursor by a click or at the distance typed in "Расстояние".
class TAuxParallelSubAction : public TAuxSubSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxParallelSubAction, ctkNested)

public:
  using TAuxSubSubAction::TAuxSubSubAction;

  void InitAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  const T2DElement* SrcElem() const { return FSrcElem.get(); }
  IDynFloat* DistanceField() const { return FDistance; }

protected:
  ~TAuxParallelSubAction() override = default;

private:
  void DistanceTyped();
  // Back to the choice of a segment: "Расстояние" 0, untyped and hidden.
  void DropSource();

  std::unique_ptr<T2DElement> FSrcElem;
  IDynFloat* FDistance = nullptr;
};

// Normal to an element: pick a line, an arc or a circle (contour or
// auxiliary, or a straight model edge), then the point the normal passes.
class TAuxPerpendicularSubAction : public TAuxSubSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxPerpendicularSubAction, ctkNested)

public:
  using TAuxSubSubAction::TAuxSubSubAction;

  void InitAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  const T2DElement* SrcElem() const { return FSrcElem.get(); }
  bool SrcElemAssigned() const { return FSrcElemAssigned; }

protected:
  ~TAuxPerpendicularSubAction() override = default;

private:
  std::unique_ptr<T2DElement> FSrcElem;
  bool FSrcElemAssigned = false;
};

// Line at an angle to a segment: pick the reference segment, then the point
// the line passes; the line follows the cursor, or a typed "Угол" places
// the two lines at that angle to the reference at once.
class TAuxInclinedLineElemSubAction : public TAuxSubSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxInclinedLineElemSubAction, ctkNested)

public:
  using TAuxSubSubAction::TAuxSubSubAction;

  void InitAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  const T2DLine* SrcElem() const { return FSrcElem.get(); }
  const TAuxLine* AuxElem1() const { return FAuxElem1.get(); }
  const TAuxLine* AuxElem2() const { return FAuxElem2.get(); }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TAuxInclinedLineElemSubAction() override = default;

private:
  void UpdateLines();

  T2DPoint FSrcPos;
  std::unique_ptr<T2DLine> FSrcElem;
  double FSrcAngle = 0;
  std::unique_ptr<TAuxLine> FAuxElem1;
  std::unique_ptr<TAuxLine> FAuxElem2;
  IDynFloat* FAngle = nullptr;
};

// Inclined line: the point the line passes, then its direction by the
// cursor or by a typed "Угол" (which places the line at once).
class TAuxInclinedLineSubAction : public TAuxSubSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxInclinedLineSubAction, ctkNested)

public:
  using TAuxSubSubAction::TAuxSubSubAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;
  void UpdateHint() override;

  const T2DPoint& SrcPos() const { return FSrcPos; }
  const TAuxLine* AuxElem1() const { return FAuxElem1.get(); }
  IDynFloat* AngleField() const { return FAngle; }

protected:
  ~TAuxInclinedLineSubAction() override = default;

private:
  void AngleTyped();
  // Hands the lines over; ready for the next point.
  void PlaceLines();

  T2DPoint FSrcPos;
  std::unique_ptr<TAuxLine> FAuxElem1;
  // Never made by this mode; handed over like the first when present.
  std::unique_ptr<TAuxLine> FAuxElem2;
  IDynFloat* FAngle = nullptr;
};

// Bisectors: two picked lines give the two bisectors of their angle, or
// the middle line of parallel ones.
class TAuxBiSectorSubAction : public TAuxSubSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAuxBiSectorSubAction, ctkNested)

public:
  using TAuxSubSubAction::TAuxSubSubAction;

  void InitAction() override;
  void DoneAction() override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;

  const T2DLine* SrcElem1() const { return FSrcElem1.get(); }
  const T2DLine* SrcElem2() const { return FSrcElem2.get(); }
  bool Elem1Assigned() const { return FElem1Assigned; }
  const TAuxLine* BiSector1() const { return FBiSector1.get(); }
  const TAuxLine* BiSector2() const { return FBiSector2.get(); }

protected:
  ~TAuxBiSectorSubAction() override = default;

private:
  // Back to the choice of the first line.
  void Reset();

  std::unique_ptr<T2DLine> FSrcElem1;
  std::unique_ptr<T2DLine> FSrcElem2;
  bool FElem1Assigned = false;
  std::unique_ptr<TAuxLine> FBiSector1;
  std::unique_ptr<TAuxLine> FBiSector2;
};

// ---------------------------------------------------------------------------
// Deleting single auxiliary lines (the editor's DeleteAuxiliary)

class TDeleteAuxiliarySubAction : public TContourSubAction {
  ORV_CONTOUR_TOOL_CLASS(TDeleteAuxiliarySubAction, ctkTool)

public:
  using TContourSubAction::TContourSubAction;

  void InitAction() override;
  // The auxiliary line nearest the cursor within the edge search distance.
  void MouseHover() override;
  // Deletes that line; the tool stays.
  void Click() override;
  void AfterDrawModel(TRenderer* render) override;

  const T2DElement* Element() const { return FElement; }

protected:
  ~TDeleteAuxiliarySubAction() override = default;

private:
  T2DElement* FElement = nullptr; // owned by the auxiliary list
};

} // namespace orv
