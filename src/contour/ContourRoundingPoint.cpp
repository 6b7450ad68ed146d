// Rounding at a point: the candidate arcs and the tool that offers them.
#include "contour/ContourRoundingPoint.h"
#include "contour/ContourTools.Internal.h"

#include <cmath>
#include <numbers>

#include "base/Localization.h"

namespace orv {

namespace {

// Finds circular arcs that leave a line or circle tangentially and end at a given point, and lets
// the user pick which of them to add. The free functions compute centres and pass them to
// AddArcPair, which appends two complementary arcs for each usable centre. The tool goes through
// element, tangent point (only without a given radius), end point and choice of arc; FElem,
// EstPointEl and FStartAssigned record how far it has come. MouseMove picks the candidate nearest
// the cursor, Click adds it to the contour, and Restart returns to the first stage.
bool Finite(const T2DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Appends the arc about centre from start to end and its complement, the
// shorter first. Nothing for an arc that would not be a real element: a
// coordinate that is not finite, a radius of 0.001 or less, or ends that
// meet (there is no arc between them).
int AddArcPair(const T2DPoint& start, const T2DPoint& end, const T2DPoint& centre, T2DElemList& out) {
  if (!Finite(start) || !Finite(end) || !Finite(centre)) return 0;
  if (Distance2D(start, centre) <= 0.001 || Distance2D(start, end) < 0.001) return 0;
  auto arc = std::make_unique<T2DArc>(start, end, centre, false);
  // A way round of 270 degrees becomes the one of 90; a half circle stays as built. The complement
  // takes the opposite of the final direction, so the two arcs together make the full circle.
  if (arc->ArcAngle() > std::numbers::pi) arc->InvertDir();
  auto complement = std::make_unique<T2DArc>(start, end, centre, !arc->ArcDir);
  out.Add(std::move(arc));
  out.Add(std::move(complement));
  return 2;
}

using contour_internal::CircleOf;

// A centre must be r away from the line and r away from p. So two parallels to the line at
// distance r, one on each side, are cut with the circle of radius r about p. If p lies on the
// line, the tangent point falls on p and AddArcPair rejects it.
int LineCandidates(const T2DLine& line, const T2DPoint& p, double& r, T2DElemList& out) {
  T2DPoint d = line.LineDir();
  if (d.Length() < 0.001) return 0;
  d.Normalize();
  const double dist = DistanceToSegment2D(p, line.Pos1, line.Pos2);
  // A circle that reaches from the line to p has at least half their distance as its radius: for p
  // 30 away, r = 10 is raised to 15. The caller sees the raised value through the reference.
  if (r < dist / 2) r = dist / 2;
  const T2DPoint n = PolarPoint2D(1, line.LineAngle() + std::numbers::pi / 2);
  int count = 0;
  for (const double side : {-1.0, 1.0}) {
    const T2DPoint origin = AddScaled2D(line.Pos1, n, side * r);
    double t[2] = {};
    // For the x axis, p (0, 30) and r = 25, the parallel at y = 25 gives centres at x = ±24.49,
    // while the one at y = -25 is 55 from p and gives none.
    const int hits = LineCircleIntersectParams2D(origin, d, p, r, t[0], t[1]);
    for (int i = 0; i < hits; ++i) {
      const T2DPoint centre = AddScaled2D(origin, d, t[i]);
      count += AddArcPair(p, ProjectPointOnLine2D(centre, line.Pos1, d), centre, out);
    }
  }
  return count;
}

int CircleCandidates(const T2DPoint& e, double big, const T2DPoint& p, double r, T2DElemList& out) {
  // Written as a negation so that a radius that is not a number is refused too.
  if (!(r > 0.001)) return 0;
  T2DPoint i1, i2;
  // Whether the circle of radius r about p meets the element.
  const bool meets = CirclesIntersection2D(p, e, r, big, i1, i2) != 0;
  const double ep = Distance2D(e, p);
  int count = 0;
  auto add = [&](const T2DPoint& centre) {
    T2DPoint t;
    if (meets || ep + big > r)
      t = PointOnCircle2D(e, big, DirectionAngle2D(e, centre));
    else
      t = PointOnCircle2D(centre, r, DirectionAngle2D(centre, e));
    count += AddArcPair(t, p, centre, out);
  };
  auto addCentres = [&](double radius) {
    T2DPoint c1, c2;
    const int n = CirclesIntersection2D(e, p, radius, r, c1, c2);
    if (n >= 1) add(c1);
    if (n == 2) add(c2);
  };
  // Circles that touch from outside have their centres big + r from e.
  addCentres(big + r);
  // Centres |r - big| from e belong to circles of which one lies inside the other. With e (0, 0),
  // big 50, p (20, 0) and r = 20, no centre is 70 from e, but two are 30 from it, at (22.5,
  // ±19.84).
  if (!meets) addCentres(std::fabs(r - big));
  return count;
}

} // namespace

// An arc counts through the centre and radius that CircleOf gives, and an element that CircleOf
// refuses yields 0. Of the two paths, the line's is the one that can change r.
int RoundingByRadiusCandidates(const T2DElement& elem, const T2DPoint& p, double& r, T2DElemList& out) {
  if (elem.IsLine()) return LineCandidates(elem.AsLine(), p, r, out);
  T2DPoint e;
  double big = 0;
  if (!CircleOf(elem, e, big)) return 0;
  return CircleCandidates(e, big, p, r, out);
}

// The centre lies on the normal at t, as far from t as from p. For the x axis, t (0, 0) and p (30,
// 40), the distance tp is 50 and the cosine 0.8, so the radius is 31.25 and the centre (0, 31.25).
int RoundingByTangentCandidates(const T2DElement& elem, const T2DPoint& t, const T2DPoint& p, T2DElemList& out) {
  T2DPoint n;
  if (elem.IsLine()) {
    const T2DLine& line = elem.AsLine();
    if (line.ObjLength() < 0.001) return 0;
    // For a line the normal points to the side of p. It vanishes when p is on the line, and the
    // length test below then gives no arc.
    n = p - ProjectPointOnLine2D(p, line.Pos1, line.LineDir());
  } else {
    T2DPoint e;
    double big = 0;
    if (!CircleOf(elem, e, big)) return 0;
    n = t - e;
  }
  const double tp = Distance2D(t, p);
  if (n.Length() < 1e-10 || tp < 0.001) return 0;
  n.Normalize();
  const double a = DirectionAngle2D({0, 0}, n) - DirectionAngle2D(t, p);
  const double c = std::cos(a);
  // A right angle puts p on the tangent at t, where no circle of finite radius fits.
  if (std::fabs(c) < 1e-10) return 0;
  // The radius carries a sign. For a circle n points outwards, so with e (0, 0), t (10, 0) and p
  // (4, 0) it is -3 and the centre moves inwards to (7, 0).
  const double radius = tp / (2 * c);
  return AddArcPair(t, p, AddScaled2D(t, n, radius), out);
}

bool RoundingTangencyPoint(const T2DElement& elem, const T2DPoint& cursor, T2DPoint& t) {
  if (elem.IsLine()) {
    const T2DLine& line = elem.AsLine();
    if (line.ObjLength() < 0.001) return false;
    // The projection knows nothing of the line's ends, so the point may lie beyond them.
    t = ProjectPointOnLine2D(cursor, line.Pos1, line.LineDir());
    return true;
  }
  T2DPoint e;
  double big = 0;
  if (!CircleOf(elem, e, big)) return false;
  const T2DPoint d = cursor - e;
  // A cursor on the centre gives no direction, so the point at angle 0 is taken: centre (5, 5) and
  // radius 10 give (15, 5).
  t = d.Length() < 1e-10 ? e + T2DPoint{big, 0} : PointOnCircle2D(e, big, DirectionAngle2D(e, cursor));
  return true;
}

// ---------------------------------------------------------------------------
// The editor's operation

TBaseAction* TContourEditorAction::AddRoundingPoint() {
  return RunSubAction(TRoundingPointOrvSubAction::Class());
}

// ---------------------------------------------------------------------------
// TRoundingPointOrvSubAction

void TRoundingPointOrvSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* editor = Editor()) editor->ClearSelection();
  TContourEditorImages none;
  const TContourEditorImages& images = Editor() ? Editor()->BtnImages() : none;
  const TDynChangeEvent press = [this](IDynControl* sender) { ModePressed(sender); };
  FSoprElTUg = AddPanelButton("Элемент, точка, радиус", 0, images.SoprElTUg, press);
  FSoprEl2T = AddPanelButton("Элемент, точка на элементе, точка", 1, images.SoprEl2T, press);
  GroupPanelButtons({FSoprElTUg, FSoprEl2T});
  FRadius = AddPanelFloat("Радиус сопряжения", 0, [this](IDynControl*) { RadiusTyped(); });
  FRadius->SetValue(50);
  FRadius->SetFixed(true);
  FStartAssigned = false;
  EstPointEl = false;
  UpdateHint();
}

void TRoundingPointOrvSubAction::DoneAction() {
  FRoundingList->Clear();
  FRounding.reset();
  FRoundingSrc = nullptr;
  TContourSubAction::DoneAction();
}

void TRoundingPointOrvSubAction::SaveSettings(TXmlNode node) {
  node.WriteFloat("Radius", FRadius->GetValue(), 0);
  node.WriteBool("Mode", RadiusMode(), false);
}

void TRoundingPointOrvSubAction::LoadSettings(TXmlNode node) {
  FRadius->SetValue(node.ReadFloat("Radius", 0));
  const bool radiusMode = node.ReadBool("Mode", false);
  FSoprElTUg->SetChecked(radiusMode);
  FSoprEl2T->SetChecked(!radiusMode);
  FRadius->SetVisible(radiusMode);
  UpdateHint();
}

bool TRoundingPointOrvSubAction::RadiusMode() const {
  return FSoprElTUg->GetChecked();
}

// The buttons are set first because RadiusMode reads them. The choice starts again, since points
// and candidates of one mode do not fit the other's steps.
void TRoundingPointOrvSubAction::ModePressed(IDynControl* sender) {
  FSoprElTUg->SetChecked(sender == FSoprElTUg);
  FSoprEl2T->SetChecked(sender == FSoprEl2T);
  FRadius->SetVisible(RadiusMode());
  Restart();
  UpdateHint();
  Repaint();
}

// FRoundingSrc points into FRoundingList, so it must be dropped whenever the list is cleared;
// FRounding is a separate copy.
void TRoundingPointOrvSubAction::Restart() {
  FRoundingList->Clear();
  FRounding.reset();
  FRoundingSrc = nullptr;
  FElem = nullptr;
  FCurElem = nullptr;
  FStartAssigned = false;
  FPointGiven = false;
  EstPointEl = false;
}

void TRoundingPointOrvSubAction::RadiusTyped() {
  // Until the end point is given there is nothing to rebuild. The move replayed below then picks
  // the nearest of the new arcs.
  if (FElem && FPointGiven) BuildCandidates();
  FRounding.reset();
  FRoundingSrc = nullptr;
  DoMove();
}

void TRoundingPointOrvSubAction::BuildCandidates() {
  FRoundingList->Clear();
  FRounding.reset();
  FRoundingSrc = nullptr;
  if (!FElem) return;
  if (RadiusMode()) {
    double r = FRadius->GetValue();
    RoundingByRadiusCandidates(*FElem, FPointSopr, r, *FRoundingList);
    // Shows the radius really used when the line raised it. If the write comes back through
    // RadiusTyped, the radius is already large enough and is not written again.
    if (r != FRadius->GetValue()) FRadius->SetValue(r);
  } else {
    RoundingByTangentCandidates(*FElem, FPointElem, FPointSopr, *FRoundingList);
  }
  // Stays false when no arc was found, so the next click gives a new end point instead of choosing
  // an arc.
  FStartAssigned = FRoundingList->Count() > 0;
}

// FElem and FCurElem point to elements owned by the contours, which may disappear between events.
// The pointers are looked up, not followed, so this must run before they are used. Without an
// editor both count as gone.
void TRoundingPointOrvSubAction::DropGoneElements() {
  TContourEditorAction* e = Editor();
  auto gone = [e](const T2DElement* elem) {
    return elem && (!e || (e->EditContour()->IndexOf(elem) < 0 && e->AuxContour()->IndexOf(elem) < 0));
  };
  if (gone(FCurElem)) FCurElem = nullptr;
  if (gone(FElem)) Restart();
}

void TRoundingPointOrvSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  DropGoneElements();
  if (!FElem) {
    T2DElement* e = FindElementAtCursor();
    if (e != FCurElem) {
      FCurElem = e;
      Repaint();
    }
    return;
  }
  if (!RadiusMode() && !EstPointEl) {
    RoundingTangencyPoint(*FElem, CurPoint2D(), FPointElem);
  } else if (FStartAssigned) {
    double distance = 1e25;
    T2DElement* nearest = nullptr;
    FRoundingList->FindNearestObject(CurPoint2D(), distance, nearest);
    // The source is remembered beside the copy, so that Click can remove exactly this candidate
    // from the list.
    FRoundingSrc = nearest;
    FRounding.reset();
    if (nearest && nearest->IsArc()) {
      const T2DArc& a = nearest->AsArc();
      FRounding = std::make_unique<T2DArc>(a.Pos1, a.Pos2, a.Center, a.ArcDir);
    }
  }
  Repaint();
}

void TRoundingPointOrvSubAction::Click() {
  TContourSubAction::Click();
  DropGoneElements();
  if (!FElem) {
    FCurElem = FindElementAtCursor();
    FElem = FCurElem;
  } else if (!RadiusMode() && !EstPointEl) {
    // The point becomes fixed only if it could be computed; otherwise the next click tries again.
    if (RoundingTangencyPoint(*FElem, CurPoint2D(), FPointElem)) EstPointEl = true;
    UpdateHint();
    Repaint();
    return;
  } else if (!FStartAssigned) {
    // A point that gives no arc leaves the choice of the point open.
    FPointSopr = CurPoint2D();
    FPointGiven = true;
    BuildCandidates();
  } else if (FRounding && FRoundingSrc) {
    if (TEditedContour* contour = EditContour()) {
      contour->Add(std::make_unique<T2DArc>(FRounding->Pos1, FRounding->Pos2, FRounding->Center, FRounding->ArcDir));
      // A placed arc leaves the list, so it cannot be added twice, while the others stay open for
      // further clicks. When the last one is gone the tool starts again.
      FRoundingList->Delete(FRoundingSrc);
      FRounding.reset();
      FRoundingSrc = nullptr;
      ContourChanged();
    }
    if (FRoundingList->Count() == 0) Restart();
  }
  SetShowPoints(FElem != nullptr);
  UpdateHint();
  Repaint();
}

void TRoundingPointOrvSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  DropGoneElements();
  if (FRoundingList->Count() > 0) DrawDynamic(render, *FRoundingList);
  if (FCurElem) DrawDynHighlighted(render, *FCurElem);
  if (FElem) DrawSelected(render, *FElem);
  if (FRounding) DrawSelector(render, *FRounding, false);
  if (FPointGiven) DrawCross(render, FPointSopr);
  if (!RadiusMode() && FElem) DrawCross(render, FPointElem);
}

void TRoundingPointOrvSubAction::UpdateHint() {
  // The buttons do not exist before InitAction creates them, and RadiusMode would follow a null
  // pointer. The tests below run in the order of those in Click, so the hint names what the next
  // click does.
  if (!FSoprElTUg) return;
  const char* hint = "Выберите необходимые дуги";
  TActionCursor cursor = acPicker;
  if (!FElem) {
    hint = "Укажите элемент";
  } else if (!RadiusMode() && !EstPointEl) {
    hint = "Укажите точку на элементе";
    cursor = acPointer;
  } else if (!FStartAssigned) {
    hint = "Укажите точку";
    cursor = acPointer;
  }
  SetHint(TranslateStr(hint));
  SetCursor(cursor);
}

} // namespace orv
