// The stretch tools with connecting threads and the geometry they use.
#include "contour/ContourElasticTools.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

// Cuts the contour at a rectangular window, shifts or turns what lies inside, and joins the cut
// ends again. SelectElasticElements must come first: it sorts the elements into source, static and
// dynamic lists. MoveElastic then rebuilds the preview from those lists for a displacement, and
// ApplyElastic merges the preview, removes the source elements from the contour and adds copies of
// the result. The turning action inherits this flow but joins with arcs, and its guide arc carries
// the turning sense from one call to the next.
constexpr double Tolerance = 0.001;

bool Splittable(const T2DElement& e) {
  return e.IsLine() || e.IsArc() || e.IsCircle();
}

// Only dir is normalised, so the product is the sideways part of d in drawing units, not an angle.
// For a line along x, d = (50, 0.0005) counts as parallel and d = (0, 3) does not. A zero d makes
// every line of usable length parallel, so such lines are then kept uncut.
bool ParallelTo(const T2DElement& e, const T2DPoint& d) {
  if (!e.IsLine()) return false;
  T2DPoint dir = e.AsLine().LineDir();
  if (dir.Length() < 1e-10) return false;
  dir.Normalize();
  return std::fabs(CrossProduct2D(dir, d)) < Tolerance;
}

bool CentredOn(const T2DElement& e, const T2DPoint& c) {
  return e.IsArc() && SamePoint2D(e.AsArc().Center, c);
}

// Appends the ends of a piece that lie on the window's border.
void BorderEnds(const TElasticWindow& w, const T2DElement& piece, std::vector<T2DPoint>& points,
                std::vector<const T2DElement*>* owners) {
  // Whole circles and ellipses have no ends to join, so they add nothing.
  if (!piece.IsLine() && !piece.IsArc()) return;
  for (const bool start : {true, false}) {
    const T2DPoint p = ElementEndPoint(piece, start);
    if (!w.OnBorder(p)) continue;
    points.push_back(p);
    // The owner gets the same index as its point, which ElasticThreadResult relies on. The pointer
    // is valid only while the list holding the piece is unchanged.
    if (owners) owners->push_back(&piece);
  }
}

// Whatever is not a line is treated as an arc, so the caller must have checked the kind first, as
// ParallelTo and CentredOn do.
T2DPoint& EndOf(T2DElement& e, bool start) {
  if (e.IsLine()) return start ? e.AsLine().Pos1 : e.AsLine().Pos2;
  return start ? e.AsArc().Pos1 : e.AsArc().Pos2;
}

} // namespace

// ---------------------------------------------------------------------------
// The window

bool TElasticWindow::Degenerate() const {
  return Max.x - Min.x < Tolerance || Max.y - Min.y < Tolerance;
}

bool TElasticWindow::OnBorder(const T2DPoint& p) const {
  const bool betweenX = p.x > Min.x - Tolerance && p.x < Max.x + Tolerance;
  const bool betweenY = p.y > Min.y - Tolerance && p.y < Max.y + Tolerance;
  if (betweenY && (std::fabs(p.x - Min.x) < Tolerance || std::fabs(p.x - Max.x) < Tolerance)) return true;
  return betweenX && (std::fabs(p.y - Min.y) < Tolerance || std::fabs(p.y - Max.y) < Tolerance);
}

bool TElasticWindow::Inside(const T2DPoint& p) const {
  return Min.x - Tolerance < p.x && p.x < Max.x + Tolerance && Min.y - Tolerance < p.y && p.y < Max.y + Tolerance;
}

bool TElasticWindow::Outside(const T2DPoint& p) const {
  return p.x < Min.x || p.x > Max.x || p.y < Min.y || p.y > Max.y;
}

// ---------------------------------------------------------------------------
// Classification and results

void ClassifyElasticWindow(const T2DElemList& contour, const TElasticWindow& w, T2DElemList& source,
                           T2DElemList& staticPart, T2DElemList& dynamicPart) {
  // source borrows elements that belong to the contour, so ownership is switched off before the
  // list is cleared.
  source.SetOwnsObjects(false);
  source.Clear();
  staticPart.Clear();
  dynamicPart.Clear();
  if (w.Degenerate()) return;
  T2DElemList splittable;
  splittable.SetOwnsObjects(false);
  for (T2DElement* e : contour) {
    if (!e || e->IsList()) continue;
    T2DPoint mn, mx;
    e->Gabarits(mn, mx);
    if (!RectsIntersect2D(mn, mx, w.Min, w.Max)) continue;
    if (Splittable(*e)) {
      source.Add(e);
      splittable.Add(e);
    } else if (!w.Outside(mn) && !w.Outside(mx)) {
      // An element that cannot be cut (an ellipse) takes part only when it
      // lies wholly in the window: it then moves whole.
      source.Add(e);
      // The element itself stays in the contour, so dynamicPart needs a copy of its own.
      dynamicPart.AddCopy(*e);
    }
  }
  T2DElemList sides;
  sides.AddLine(w.Min, {w.Max.x, w.Min.y});
  sides.AddLine({w.Max.x, w.Min.y}, w.Max);
  sides.AddLine(w.Max, {w.Min.x, w.Max.y});
  sides.AddLine({w.Min.x, w.Max.y}, w.Min);
  T2DElemList pieces;
  SplitElementsAtIntersections(splittable, sides, pieces);
  // The pieces change hands here: this list stops owning them, and each extracted piece belongs to
  // the list that receives it.
  pieces.SetOwnsObjects(false);
  while (pieces.Count() > 0) {
    T2DElement* piece = pieces.Extract(0);
    // With a window from (0,0) to (10,10), a line from (5,5) to (20,5) is cut at x = 10. The
    // middle of the first piece, 7.5, is inside and the middle of the second, 15, is outside. A
    // piece lying along a side is not outside, so it moves.
    if (w.Outside(ElementSidePoint(*piece, 0)))
      staticPart.Add(piece);
    else
      dynamicPart.Add(piece);
  }
}

void ElasticThreadResult(const TElasticWindow& w, const T2DElemList& source, const T2DElemList& staticPart,
                         const T2DElemList& dynamicPart, const T2DPoint& d, T2DElemList& out) {
  std::vector<T2DPoint> border;
  std::vector<const T2DElement*> owners;
  for (const T2DElement* piece : dynamicPart) {
    // Pieces of a parallel line are left out here and in the static loop, because the source loop
    // below stretches the uncut line instead.
    if (ParallelTo(*piece, d)) continue;
    auto copy = piece->MakeCopy();
    // For d = (0,3) a dynamic piece from (5,5) to (10,5) moves up to y = 8, and its border end
    // (10,5) later gets a thread to (10,8), which closes the gap to the static piece.
    copy->Move(d);
    out.Add(std::move(copy));
    BorderEnds(w, *piece, border, &owners);
  }
  for (const T2DElement* piece : staticPart)
    if (!ParallelTo(*piece, d)) out.AddCopy(*piece);
  for (const T2DElement* e : source) {
    if (!ParallelTo(*e, d)) continue;
    auto copy = e->MakeCopy();
    // For d = (3,0) a line from (5,5) to (20,5) becomes (8,5) to (20,5). With both ends in the
    // window the whole line shifts; an end pushed onto the other one leaves no length, and the
    // line is dropped.
    for (const bool start : {true, false})
      if (T2DPoint& p = EndOf(*copy, start); w.Inside(p)) p = p + d;
    if (copy->ObjLength() > Tolerance) out.Add(std::move(copy));
  }
  for (size_t i = 0; i < border.size(); ++i) {
    // A displacement of nothing needs no thread.
    if (Distance2D(border[i], border[i] + d) <= Tolerance) continue;
    T2DLine* thread = out.AddLine(border[i], border[i] + d);
    thread->Data = owners[i]->Data;
  }
}

void AngleElasticThreadResult(const TElasticWindow& w, const T2DElemList& source, const T2DElemList& staticPart,
                              const T2DElemList& dynamicPart, const T2DPoint& centre, const T2DPoint& fromDir,
                              const T2DPoint& d, std::unique_ptr<T2DArc>& guide, T2DElemList& out) {
  const double a0 = DirectionAngle2D({0, 0}, fromDir);
  // A displacement of nothing gives no direction: no turn.
  const double a1 = d.Length() < 1e-10 ? a0 : DirectionAngle2D({0, 0}, d);
  T2DTransform t;
  // The turn is the difference of the two directions: from (1,0) to (0,1) it is a quarter turn,
  // whatever the lengths of the vectors.
  t.Rotate(centre, a1 - a0);

  std::vector<T2DPoint> border;
  for (const T2DElement* piece : dynamicPart) {
    if (CentredOn(*piece, centre)) continue;
    auto copy = piece->MakeCopy();
    copy->Transform(t);
    out.Add(std::move(copy));
    BorderEnds(w, *piece, border, nullptr);
  }
  for (const T2DElement* piece : staticPart)
    if (!CentredOn(*piece, centre)) out.AddCopy(*piece);

  // The guide arc follows the way the user turns about the base point.
  auto g = std::make_unique<T2DArc>(PointOnCircle2D(centre, 1, a0), PointOnCircle2D(centre, 1, a1), centre, true);
  // The first turn takes the shorter way. Later ones keep the previous sense, so a turn can grow
  // past 180 degrees. A jump from under 45 to over 315 degrees means that the cursor came back
  // through the start: 10 degrees one way followed by 350 becomes 10 degrees the other way.
  if (guide) {
    g->ArcDir = guide->ArcDir;
    if (g->ArcAngle() > 7 * std::numbers::pi / 4 && guide->ArcAngle() < std::numbers::pi / 4) g->InvertDir();
  } else if (g->ArcAngle() > std::numbers::pi) {
    g->InvertDir();
  }

  for (const T2DElement* e : source) {
    if (!CentredOn(*e, centre)) continue;
    auto copy = e->MakeCopy();
    for (const bool start : {true, false})
      if (T2DPoint& p = EndOf(*copy, start); w.Inside(p)) p = t.Transform(p);
    if (copy->ObjLength() > Tolerance) out.Add(std::move(copy));
  }
  for (const T2DPoint& p : border) {
    const T2DPoint q = t.Transform(p);
    // No turn needs no connecting arc.
    if (SamePoint2D(p, q)) continue;
    // The sense comes from this turn's guide arc, so the joining arcs sweep the same way as the
    // user. The arc is handed over to guide only after this loop.
    out.Add(std::make_unique<T2DArc>(p, q, centre, g->ArcDir));
  }
  // A turn of nothing shows no way: the previous guide arc stays.
  if (Distance2D(g->Pos1, g->Pos2) > 1e-9) guide = std::move(g);
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::ElasticThread() {
  return RunSubAction(TElasticThreadSubAction::Class());
}

TBaseAction* TContourEditorAction::AngleElasticThread() {
  return RunSubAction(TAngleElasticThreadSubAction::Class());
}

// ---------------------------------------------------------------------------
// TElasticThreadSubAction

void TElasticThreadSubAction::InitAction() {
  TElasticMoveSubAction::InitAction();
  FSourceElems = std::make_unique<T2DElemList>();
  FSourceElems->SetOwnsObjects(false);
  FStaticPart = std::make_unique<T2DElemList>();
  FDynamicPart = std::make_unique<T2DElemList>();
  FNewContour = std::make_unique<T2DElemList>();
}

void TElasticThreadSubAction::DoneAction() {
  FNewContour.reset();
  FDynamicPart.reset();
  FStaticPart.reset();
  FSourceElems.reset();
  TElasticMoveSubAction::DoneAction();
}

void TElasticThreadSubAction::SelectElasticElements(const T2DPoint& a, const T2DPoint& b) {
  FWindow = TElasticWindow::Of(a, b);
  FNewContour->Clear();
  FMoved = false;
  if (const TEditedContour* contour = EditContour())
    ClassifyElasticWindow(*contour, FWindow, *FSourceElems, *FStaticPart, *FDynamicPart);
  else
    ClassifyElasticWindow(T2DElemList(), FWindow, *FSourceElems, *FStaticPart, *FDynamicPart);
}

void TElasticThreadSubAction::MoveElastic(const T2DPoint& v) {
  // The result functions append, so the previous preview must go first.
  FNewContour->Clear();
  FMoved = true;
  ElasticThreadResult(FWindow, *FSourceElems, *FStaticPart, *FDynamicPart, v, *FNewContour);
}

void TElasticThreadSubAction::ApplyElastic() {
  // A final click that came before any move still commits the result for
  // the displacement it gives: never the window's elements without it.
  if (!FMoved && FSourceElems->Count() > 0) {
    // The displacement runs from the base point to the cursor, but a fixed panel value replaces
    // its own coordinate. MoveElastic is virtual, so the turning action gets its own result here.
    T2DPoint v = CurPoint2D() - FPointFrom;
    if (FDx->GetFixed()) v.x = FDx->GetValue();
    if (FDy->GetFixed()) v.y = FDy->GetValue();
    MoveElastic(v);
  }
  MergeOverlappingElements(*FNewContour);
  // Each pointer leaves the borrowed list before its element is removed from the contour, so the
  // list holds no pointer to a removed element.
  while (FSourceElems->Count() > 0) {
    T2DElement* e = FSourceElems->Extract(0);
    RemoveFromContour(e);
  }
  if (TEditedContour* contour = EditContour())
    for (const T2DElement* e : *FNewContour)
      contour->AddCopy(*e);
  FNewContour->Clear();
  FStaticPart->Clear();
  FDynamicPart->Clear();
  FMoved = false;
  ContourChanged();
}

void TElasticThreadSubAction::AfterDrawModel(TRenderer* render) {
  TElasticMoveSubAction::AfterDrawModel(render);
  // The lists are created in InitAction and released in DoneAction, so this one test stands for
  // FNewContour too.
  if (!Editor() || !FSourceElems) return;
  for (const T2DElement* e : *FSourceElems)
    DrawSelected(render, *e);
  for (const T2DElement* e : *FNewContour)
    DrawDynamic(render, *e);
}

// ---------------------------------------------------------------------------
// TAngleElasticThreadSubAction

void TAngleElasticThreadSubAction::InitAction() {
  TElasticThreadSubAction::InitAction();
  FNeedFromDir = true;
}

void TAngleElasticThreadSubAction::DoneAction() {
  FOldArc.reset();
  TElasticThreadSubAction::DoneAction();
}

void TAngleElasticThreadSubAction::SelectElasticElements(const T2DPoint& a, const T2DPoint& b) {
  // The guide arc belongs to one window. Without it the next MoveElastic starts again with the
  // shorter way round.
  FOldArc.reset();
  TElasticThreadSubAction::SelectElasticElements(a, b);
}

void TAngleElasticThreadSubAction::MoveElastic(const T2DPoint& v) {
  // FOldArc is both read and replaced by this call, so the result depends on the order of the
  // earlier moves, not on v alone.
  FNewContour->Clear();
  FMoved = true;
  AngleElasticThreadResult(FWindow, *FSourceElems, *FStaticPart, *FDynamicPart, FPointFrom, FPointFromDir, v, FOldArc,
                           *FNewContour);
}

} // namespace orv
