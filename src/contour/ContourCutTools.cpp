// The cut tools of the contour editor and the geometry they use.
#include "contour/ContourCutTools.h"
#include "contour/ContourTools.Internal.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "base/Localization.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

// Working-frame distance under which points count as touching, pieces count as empty, and a cut
// piece's length counts as equal to that of its element.
constexpr double Tolerance = 0.001;

// Copies the points into a vector, because CutPieceAt goes on to insert and append points of its
// own.
std::vector<T2DPoint> PointsOf(const T2DPointList& list) {
  std::vector<T2DPoint> result;
  for (const T2DPoint& p : list)
    result.push_back(p);
  return result;
}

// A list that holds the elements without owning them.
class TRefList : public T2DElemList {
public:
  // Ownership is switched off before the first Add, since the list is a short-lived view of
  // elements that belong to the contour or the caller. The const_cast is there because Add takes a
  // non-const pointer.
  TRefList(std::initializer_list<const T2DElement*> elems) {
    SetOwnsObjects(false);
    for (const T2DElement* e : elems)
      Add(const_cast<T2DElement*>(e));
  }
};

// Moves the start of a line or an arc and leaves any other type untouched. An arc keeps its centre
// and direction, so the point must already lie on its circle.
void SetStart(T2DElement& e, const T2DPoint& p) {
  if (e.IsLine())
    e.AsLine().Pos1 = p;
  else if (e.IsArc())
    e.AsArc().Pos1 = p;
}

void SetEnd(T2DElement& e, const T2DPoint& p) {
  if (e.IsLine())
    e.AsLine().Pos2 = p;
  else if (e.IsArc())
    e.AsArc().Pos2 = p;
}

using contour_internal::CircleOf;

// Keeps CropToBoundary from counting one touching place twice when it is both a split point and an
// element's end.
bool HasPointNear(const T2DPointList& list, const T2DPoint& p) {
  for (const T2DPoint& q : list)
    if (Distance2D(p, q) < Tolerance) return true;
  return false;
}

// An arc end moved to the nearer of two points of its circle: the start
// when the cursor is nearer the start, otherwise the end.
std::unique_ptr<T2DElement> ExtendArc(const T2DArc& f, const T2DPoint& x1, const T2DPoint& x2, const T2DPoint& cursor) {
  auto copy = f.MakeCopy();
  T2DArc& a = copy->AsArc();
  // The cursor picks which end moves, and the distances to that end pick between x1 and x2. Both
  // are measured on f, so the copy being edited does not affect the choice.
  if (Distance2D(cursor, f.Pos1) < Distance2D(cursor, f.Pos2))
    a.Pos1 = Distance2D(x1, f.Pos1) <= Distance2D(x2, f.Pos1) ? x1 : x2;
  else
    a.Pos2 = Distance2D(x1, f.Pos2) <= Distance2D(x2, f.Pos2) ? x1 : x2;
  return copy;
}

// Fallback of CropToBoundary when b does not touch f often enough to split it: b is taken as its
// unbounded line or full circle, and an end of f is moved onto it. A null result means no crop is
// possible, which is also the answer for a circle f.
std::unique_ptr<T2DElement> ExtendToCarrier(const T2DElement& f, const T2DElement& b, const T2DPoint& cursor) {
  T2DPoint bc;
  double br = 0;
  const bool bRound = CircleOf(b, bc, br);
  if (f.IsLine() && b.IsLine()) {
    const T2DLine& l = f.AsLine();
    auto copy = f.MakeCopy();
    T2DPoint x;
    // The end of f nearer the crossing moves, so f may grow or shrink: for a line from 0 to 10, a
    // crossing at 14 moves the end to 14 and a crossing at 3 moves the start to 3. Parallel lines
    // give an unchanged copy, not null.
    if (LinesIntersection2D(l.Pos1, l.Pos2, b.AsLine().Pos1, b.AsLine().Pos2, x)) {
      if (Distance2D(l.Pos1, x) < Distance2D(l.Pos2, x))
        copy->AsLine().Pos1 = x;
      else
        copy->AsLine().Pos2 = x;
    }
    return copy;
  }
  if (f.IsArc() && b.IsLine()) {
    const T2DArc& a = f.AsArc();
    const T2DLine& l = b.AsLine();
    double t1 = 0, t2 = 0;
    // Anything other than two crossings, such as a miss, leaves no pair of points to choose from
    // and gives null.
    if (LineCircleIntersectParams2D(l.Pos1, l.LineDir(), a.Center, a.ArcRadius(), t1, t2) != 2) return nullptr;
    return ExtendArc(a, AddScaled2D(l.Pos1, l.LineDir(), t1), AddScaled2D(l.Pos1, l.LineDir(), t2), cursor);
  }
  if (f.IsLine() && bRound) {
    const T2DLine& l = f.AsLine();
    double t1 = 0, t2 = 0;
    if (LineCircleIntersectParams2D(l.Pos1, l.LineDir(), bc, br, t1, t2) != 2) return nullptr;
    const T2DPoint x1 = AddScaled2D(l.Pos1, l.LineDir(), t1), x2 = AddScaled2D(l.Pos1, l.LineDir(), t2);
    auto copy = f.MakeCopy();
    T2DLine& c = copy->AsLine();
    // A line wholly inside the circle is stretched at both ends into a chord. With radius 5 about
    // the origin, a line from (-1,0) to (2,0) becomes (-5,0) to (5,0).
    if (Distance2D(l.Pos1, bc) < br && Distance2D(l.Pos2, bc) < br) {
      c.Pos1 = x1;
      c.Pos2 = x2;
      return copy;
    }
    // Otherwise one end moves, to the crossing nearer the segment. For a line from (6,0) to (10,0)
    // and radius 5 about the origin, the crossings lie 1 and 11 away, so (5,0) is taken and the
    // start moves there.
    const T2DPoint x = DistanceToSegment2D(x1, l.Pos1, l.Pos2) <= DistanceToSegment2D(x2, l.Pos1, l.Pos2) ? x1 : x2;
    if (Distance2D(l.Pos1, x) < Distance2D(l.Pos2, x))
      c.Pos1 = x;
    else
      c.Pos2 = x;
    return copy;
  }
  if (f.IsArc() && bRound) {
    const T2DArc& a = f.AsArc();
    T2DPoint x1, x2;
    if (CirclesIntersection2D(a.Center, bc, a.ArcRadius(), br, x1, x2) != 2) return nullptr;
    return ExtendArc(a, x1, x2, cursor);
  }
  return nullptr;
}

// The element stored by a tool is still in the working copy (the host may
// have undone a step meanwhile).
bool InWorkingCopy(const TContourSubAction& tool, const T2DElement* e) {
  // The tools keep raw pointers between mouse events, so Click and AfterDrawModel ask this before
  // they use a stored element. Null, or a tool without a contour, gives false.
  const TEditedContour* contour = tool.EditContour();
  return e && contour && contour->IndexOf(e) >= 0;
}

// The element under the cursor that a tool may change, or null. Lists and elements of the
// auxiliary contour are refused, so an auxiliary element can serve as a cutter in
// TCutElemSubAction but cannot be cut.
T2DElement* EligibleAtCursor(const TContourSubAction& tool) {
  T2DElement* e = tool.FindElementAtCursor();
  if (!e || e->IsList()) return nullptr;
  if (const T2DElemList* aux = tool.AuxContour(); aux && aux->IndexOf(e) >= 0) return nullptr;
  return InWorkingCopy(tool, e) ? e : nullptr;
}

// The pointer's point in the working frame, not snapped.
T2DPoint CursorPointOf(const TContourSubAction& tool) {
  TContourEditorAction* e = tool.Editor();
  return e ? e->CursorPoint2D(tool.MouseX(), tool.MouseY()) : T2DPoint{};
}

void Append(TContourSubAction& tool, std::unique_ptr<T2DElement> elem) {
  // The contour takes over the element. A null element is ignored, and without a contour the
  // element is destroyed with the parameter.
  if (TEditedContour* contour = tool.EditContour(); contour && elem) contour->Add(std::move(elem));
}

const TContourEditorImages& ImagesOf(const TContourSubAction& tool) {
  // The static empty set gives callers a reference that stays valid when the tool has no editor.
  static const TContourEditorImages none;
  return tool.Editor() ? tool.Editor()->BtnImages() : none;
}

// The count field when the host's panel has no tool items.
class TDetachedInteger : public IDynInteger {
public:
  void SetEnabled(bool) override {}
  bool GetEnabled() const override { return true; }
  void SetVisible(bool v) override { FVisible = v; }
  bool GetVisible() const override { return FVisible; }
  void SetCaption(const std::string&) override {}
  std::string GetCaption() const override { return {}; }
  void SetTag(int32_t t) override { FTag = t; }
  int32_t GetTag() const override { return FTag; }
  void SetShortCut(const std::string&) override {}
  // The handler is dropped, so CountTyped does not run for this field; Count() therefore applies
  // the lower limit itself.
  void SetOnChange(TDynChangeEvent) override {}
  void SetAutoFocus(bool) override {}
  int32_t GetValue() const override { return FValue; }
  void SetValue(int32_t v) override { FValue = v; }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool v) override { FFixed = v; }

private:
  bool FVisible = true;
  int32_t FTag = 0;
  int32_t FValue = 0;
  bool FFixed = false;
};

constexpr int32_t DefaultCount = 6;

} // namespace

// ---------------------------------------------------------------------------
// Geometry

std::unique_ptr<T2DElement> CutPieceAt(const T2DElement& elem, const T2DElemList& cutters, const T2DPoint& cursor) {
  // Returns the piece of elem between two neighbouring split points that lies nearest the cursor,
  // as a new element. The split points have to come in order along elem, because each is paired
  // with the next one.
  if (!elem.IsLine() && !elem.IsArc() && !elem.IsCircle()) return nullptr;
  T2DPointList found;
  CollectSplitPoints(elem, cutters, found);
  std::vector<T2DPoint> pts = PointsOf(found);
  if (elem.IsCircle()) {
    // One point cannot divide a circle, so the whole circle is the piece, and CutPieceResult then
    // reports that it goes entirely.
    if (pts.size() <= 1) return elem.MakeCopy();
    // Repeating the first point closes the ring: A, B, C becomes A-B, B-C and C-A.
    pts.push_back(pts.front());
  } else {
    // An open element has its own ends as outer limits: a line from 0 to 10 crossed at 4 gives 0-4
    // and 4-10, and without crossings the whole line is the single piece.
    pts.insert(pts.begin(), ElementEndPoint(elem, true));
    pts.push_back(ElementEndPoint(elem, false));
  }
  std::unique_ptr<T2DElement> best;
  double distance = 1e25;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const T2DPoint& a = pts[i];
    const T2DPoint& b = pts[i + 1];
    // A crossing at an element's end gives a pair without length, which must not win as the
    // nearest piece. If no pair is left, the result is null.
    if (SamePoint2D(a, b)) continue;
    std::unique_ptr<T2DElement> piece;
    if (elem.IsLine()) {
      piece = std::make_unique<T2DLine>(a, b);
      piece->Data = elem.Data;
    } else if (elem.IsArc()) {
      piece = elem.MakeCopy();
      piece->AsArc().Pos1 = a;
      piece->AsArc().Pos2 = b;
    } else {
      // Direction true runs towards growing angles, as in DivisionPoints, so each arc covers the
      // stretch from one split point to the next and not the rest of the circle.
      piece = std::make_unique<T2DArc>(a, b, elem.AsCircle().Center, true);
      piece->Data = elem.Data;
    }
    const double d = piece->DistanceToPoint(cursor);
    if (d < distance) {
      distance = d;
      best = std::move(piece);
    }
  }
  return best;
}

bool CutPieceResult(const T2DElement& elem, const T2DElement& piece, std::unique_ptr<T2DElement>& shortened,
                    std::unique_ptr<T2DElement>& remainder) {
  // Works out what is left of elem once piece is taken away. True means nothing is left and both
  // outputs are null; false means the outputs hold the surviving parts.
  shortened.reset();
  remainder.reset();
  // A piece as long as the element is the element itself. This also catches the uncut circle that
  // CutPieceAt returns.
  if (std::fabs(piece.ObjLength() - elem.ObjLength()) < Tolerance) return true;
  if (elem.IsLine() || elem.IsArc()) {
    // For a line from 0 to 10, the piece 4-6 leaves shortened 0-4 and remainder 6-10. The piece
    // 0-4 starts at the element's start, so shortened stays null and the remainder is 4-10.
    const T2DPoint ps = ElementEndPoint(piece, true), pe = ElementEndPoint(piece, false);
    if (!SamePoint2D(pe, ElementEndPoint(elem, false))) {
      remainder = elem.MakeCopy();
      SetStart(*remainder, pe);
    }
    if (!SamePoint2D(ps, ElementEndPoint(elem, true))) {
      shortened = elem.MakeCopy();
      SetEnd(*shortened, ps);
    }
    return false;
  }
  if (elem.IsCircle() && piece.IsArc()) {
    const T2DArc& a = piece.AsArc();
    // The same ends and centre with the opposite direction give the complementary arc, which is
    // what remains of the circle.
    auto arc = std::make_unique<T2DArc>(a.Pos1, a.Pos2, a.Center, !a.ArcDir);
    arc->Data = elem.Data;
    shortened = std::move(arc);
    return false;
  }
  return true;
}

bool DivisionPoints(const T2DElement& elem, int n, double startAngle, T2DPointList& points) {
  // Adds n + 1 points to the list without clearing it, so that neighbours bound n equal parts. A
  // type other than line, arc or circle gives false and adds nothing.
  if (n < 1) return false;
  if (elem.IsLine()) {
    const T2DLine& l = elem.AsLine();
    // The last point is copied from the element, not computed, so rounding cannot leave a gap at
    // the end. A line from 0 to 12 with n = 6 gives 0, 2, 4, 6, 8, 10, 12.
    for (int k = 0; k <= n; ++k)
      points.Add(k == n ? l.Pos2 : Lerp2D(l.Pos1, l.Pos2, double(k) / n));
    return true;
  }
  if (elem.IsArc()) {
    const T2DArc& a = elem.AsArc();
    // The sign makes the points follow the arc's own direction: a 90 degree arc with ArcDir false
    // and n = 3 advances by -30 degrees.
    const double step = a.ArcAngle() / n * (a.ArcDir ? 1 : -1);
    for (int k = 0; k <= n; ++k)
      points.Add(k == 0   ? a.Pos1
                 : k == n ? a.Pos2
                          : PointOnCircle2D(a.Center, a.ArcRadius(), a.Pos1Angle() + k * step));
    return true;
  }
  if (elem.IsCircle()) {
    const T2DCircle& c = elem.AsCircle();
    const double step = 2 * std::numbers::pi / n;
    const T2DPoint first = PointOnCircle2D(c.Center, c.CirRadius, startAngle);
    // The last point repeats the first one exactly, so the n arcs built from neighbouring points
    // close up. With n = 6 the step is 60 degrees.
    for (int k = 0; k <= n; ++k)
      points.Add(k == 0 || k == n ? first : PointOnCircle2D(c.Center, c.CirRadius, startAngle + k * step));
    return true;
  }
  return false;
}

// Appends n pieces to out, each with elem's Data, and returns their number, or 0 when the element
// cannot be divided. elem itself is not changed; startAngle matters for circles alone.
int DivideElement(const T2DElement& elem, int n, double startAngle, T2DElemList& out) {
  T2DPointList found;
  if (!DivisionPoints(elem, n, startAngle, found)) return 0;
  const std::vector<T2DPoint> pts = PointsOf(found);
  int count = 0;
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    std::unique_ptr<T2DElement> piece;
    if (elem.IsLine()) {
      piece = std::make_unique<T2DLine>(pts[k], pts[k + 1]);
    } else if (elem.IsArc()) {
      piece = elem.MakeCopy();
      piece->AsArc().Pos1 = pts[k];
      piece->AsArc().Pos2 = pts[k + 1];
    } else {
      piece = std::make_unique<T2DArc>(pts[k], pts[k + 1], elem.AsCircle().Center, true);
    }
    piece->Data = elem.Data;
    out.Add(std::move(piece));
    ++count;
  }
  return count;
}

// Removes the stretch between two points and adds what remains to out. The result tells whether a
// point lay on the element, not whether pieces were made: two points at the ends of a line give
// true with no pieces, and the caller then deletes the whole line.
bool CutBetweenPoints(const T2DElement& elem, T2DPoint p1, T2DPoint p2, T2DElemList& out) {
  // Drops a remainder of practically no length, as happens when a cut point coincides with an end.
  auto addPiece = [&out](std::unique_ptr<T2DElement> piece) {
    if (piece->ObjLength() > Tolerance) out.Add(std::move(piece));
  };
  if (elem.IsLine()) {
    const T2DLine& l = elem.AsLine();
    T2DPoint dir = l.LineDir(), u = p2 - p1;
    if (dir.Length() > 1e-10) dir.Normalize();
    if (u.Length() > 1e-10) u.Normalize();
    // Puts the points in the line's own order. On a line from 0 to 10 with p1 = 7 and p2 = 3, the
    // direction product is -1, so they are swapped and the pieces are 0-3 and 7-10.
    if (DotProduct2D(u, dir) <= 1 - Tolerance) SwapPoints2D(p1, p2);
    // A point may have been projected beyond the ends of the line. Then the other point alone
    // decides: with p1 = 6 and p2 = 15 on a line from 0 to 10, only 0-6 remains.
    const bool on1 = DistanceToSegment2D(p1, l.Pos1, l.Pos2) < Tolerance;
    const bool on2 = DistanceToSegment2D(p2, l.Pos1, l.Pos2) < Tolerance;
    if (on1) {
      auto piece = elem.MakeCopy();
      piece->AsLine().Pos2 = p1;
      addPiece(std::move(piece));
    }
    if (on2) {
      auto piece = elem.MakeCopy();
      piece->AsLine().Pos1 = p2;
      addPiece(std::move(piece));
    }
    return on1 || on2;
  }
  if (elem.IsArc()) {
    const T2DArc& a = elem.AsArc();
    const bool on1 = a.DistanceToPoint(p1) < Tolerance;
    const bool on2 = a.DistanceToPoint(p2) < Tolerance;
    if (on1 && on2) {
      if (Distance2D(p2, a.Pos1) < Distance2D(p1, a.Pos1)) SwapPoints2D(p1, p2);
      auto before = elem.MakeCopy();
      before->AsArc().Pos2 = p1;
      addPiece(std::move(before));
      auto after = elem.MakeCopy();
      after->AsArc().Pos1 = p2;
      addPiece(std::move(after));
    } else if (on1 || on2) {
      // p is the point on the arc and q the one off it. The end nearer q is the one cut away, so
      // that end moves to p.
      const T2DPoint p = on1 ? p1 : p2, q = on1 ? p2 : p1;
      auto piece = elem.MakeCopy();
      if (Distance2D(q, a.Pos1) < Distance2D(q, a.Pos2))
        piece->AsArc().Pos1 = p;
      else
        piece->AsArc().Pos2 = p;
      addPiece(std::move(piece));
    }
    return on1 || on2;
  }
  return false;
}

void SplitCircle(const T2DCircle& circle, const T2DPoint& p1, const T2DPoint& p2, std::unique_ptr<T2DArc>& arc1,
                 std::unique_ptr<T2DArc>& arc2) {
  // Both arcs share ends and centre and differ in direction, so together they make up the whole
  // circle. Equal points would give no proper arcs; TCutElem2Points::Click refuses them
  // beforehand.
  arc1 = std::make_unique<T2DArc>(p1, p2, circle.Center, false);
  arc1->Data = circle.Data;
  arc2 = std::make_unique<T2DArc>(p1, p2, circle.Center, true);
  arc2->Data = circle.Data;
}

bool CrossedBy(const T2DElement& cutter, const T2DElement& elem) {
  if (&cutter == &elem) return false;
  T2DPointList points;
  // The points are collected on the cutter, with elem as the crossing element. A circular cutter
  // needs two of them, any other cutter one.
  CollectSplitPoints(cutter, TRefList({&elem}), points);
  return points.Count() >= (cutter.IsCircle() ? 2 : 1);
}

std::unique_ptr<T2DElement> CropToBoundary(const T2DElement& f, const T2DElement& b, const T2DPoint& cursor) {
  // Returns a new element and changes neither f nor b. It first tries to split f at b and keep the
  // part nearest the cursor; failing that, it extends f to b's line or circle.
  if (&f == &b || !(f.IsLine() || f.IsArc() || f.IsCircle())) return nullptr;
  if (!(b.IsLine() || b.IsArc() || b.IsCircle())) return nullptr;
  T2DPointList touch;
  CollectSplitPoints(b, TRefList({&f}), touch);
  // Adds the ends of one element that lie on the other, so that elements meeting at an end count
  // as touching. Circles have no ends and are skipped.
  auto addEnds = [&touch](const T2DElement& ends, const T2DElement& on) {
    if (!ends.IsLine() && !ends.IsArc()) return;
    for (const bool start : {true, false}) {
      const T2DPoint p = ElementEndPoint(ends, start);
      if (on.DistanceToPoint(p) < Tolerance && !HasPointNear(touch, p)) touch.Add(p);
    }
  };
  addEnds(f, b);
  addEnds(b, f);
  // One touching point is enough to split a line, while an arc or a circle needs two here. With
  // fewer, control goes on to ExtendToCarrier.
  if ((f.IsLine() && touch.Count() >= 1) || (!f.IsLine() && touch.Count() >= 2)) {
    T2DElemList pieces;
    SplitElementsAtIntersections(TRefList({&f}), TRefList({&b}), pieces);
    double distance = 1e21;
    T2DElement* nearest = nullptr;
    if (!pieces.FindNearestObject(cursor, distance, nearest) || !nearest) return nullptr;
    // The nearest piece belongs to the local list, which is destroyed on return, so a copy is
    // handed out.
    return nearest->MakeCopy();
  }
  return ExtendToCarrier(f, b, cursor);
}

// ---------------------------------------------------------------------------
// The editor's operations

TBaseAction* TContourEditorAction::CutElemAuto() {
  return RunSubAction(TCutElemSubAction::Class());
}

TBaseAction* TContourEditorAction::CutElemNParts() {
  return RunSubAction(TCutElemNPartsSubAction::Class());
}

TBaseAction* TContourEditorAction::CutElem2Points() {
  return RunSubAction(TCutElem2Points::Class());
}

TBaseAction* TContourEditorAction::CutElemsByElem() {
  return RunSubAction(TCutElemsByElemSubAction::Class());
}

TBaseAction* TContourEditorAction::CutElemByElem() {
  return RunSubAction(TCutElemByElemSubAction::Class());
}

// ---------------------------------------------------------------------------
// TCutElemSubAction

void TCutElemSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  SetHint(TranslateStr("Укажите элемент для удаления"));
  SetCursor(acPicker);
}

void TCutElemSubAction::DoneAction() {
  FCutPart.reset();
  FSrcElem = nullptr;
  TContourSubAction::DoneAction();
}

void TCutElemSubAction::MouseHover() {
  TContourSubAction::MouseHover();
  // Cleared before the search, so a click away from any element finds no piece left from an
  // earlier position.
  FCutPart.reset();
  FSrcElem = EligibleAtCursor(*this);
  if (FSrcElem) {
    T2DElemList cutters;
    cutters.SetOwnsObjects(false);
    // The cutters are the whole working copy plus the auxiliary contour. The list must not own
    // them, as it is destroyed at the end of this block.
    cutters.AddList(*EditContour(), false);
    if (AuxContour()) cutters.AddList(*AuxContour(), false);
    FCutPart = CutPieceAt(*FSrcElem, cutters, CursorPointOf(*this));
  }
  Repaint();
}

void TCutElemSubAction::Click() {
  TContourSubAction::Click();
  // The click commits the piece highlighted by MouseHover, after checking that its source element
  // is still in the contour.
  if (!FCutPart || !InWorkingCopy(*this, FSrcElem)) return;
  std::unique_ptr<T2DElement> shortened, remainder;
  if (CutPieceResult(*FSrcElem, *FCutPart, shortened, remainder)) {
    RemoveFromContour(FSrcElem);
  } else {
    // A part of the same type is written into the existing element, which keeps its object and its
    // place in the contour.
    if (shortened && shortened->ElType() == FSrcElem->ElType()) {
      FSrcElem->Assign(*shortened);
    } else {
      // A circle gives way to its arc, in its place.
      if (shortened) EditContour()->Insert(EditContour()->IndexOf(FSrcElem), shortened.release());
      // This branch also serves a piece that begins at the element's start: there is no shortened
      // part, the element goes, and the remainder is added below.
      RemoveFromContour(FSrcElem);
    }
    if (remainder) Append(*this, std::move(remainder));
  }
  // The element may be gone by now, and with FCutPart cleared as well a second click without a
  // move does nothing.
  FSrcElem = nullptr;
  ContourChanged();
  FCutPart.reset();
  Repaint();
}

void TCutElemSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (FCutPart) DrawDynHighlighted(render, *FCutPart);
}

// ---------------------------------------------------------------------------
// TCutElemNPartsSubAction

TCutElemNPartsSubAction::~TCutElemNPartsSubAction() = default;

void TCutElemNPartsSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  const TContourEditorImages& images = ImagesOf(*this);
  const TDynChangeEvent press = [this](IDynControl* sender) { ModePressed(sender); };
  FRazbitTochki = AddPanelButton("Отметить только точки разбиения", 2, images.DividePoints, press);
  FRazbitNaN = AddPanelButton("Разбить элемент на N частей", 1, images.DivideElems, press);
  // The two buttons form one choice; ModePressed keeps exactly one of them checked.
  GroupPanelButtons({FRazbitTochki, FRazbitNaN});
  FSeparator = AddPanelSeparator();
  if (IDynToolParameters* panel = ToolParameters(Params())) {
    FCount = panel->AddInteger(TranslateStr("Количество частей"), DefaultCount);
  } else {
    // Without a panel the count lives in a field owned by the tool, so the code below and
    // LoadSettings can use FCount without a check.
    FDetachedCount = std::make_unique<TDetachedInteger>();
    FCount = FDetachedCount.get();
  }
  // Needed for the detached field, whose value starts at 0.
  FCount->SetValue(DefaultCount);
  FCount->SetAutoFocus(true);
  FCount->SetOnChange([this](IDynControl*) { CountTyped(); });
  // A change made while the field is fixed acts as the click that confirms the angle. The values
  // MouseMove writes arrive while the field is not fixed, so they place nothing.
  FAngle = AddPanelFloat("Угол", 0, [this](IDynControl*) {
    if (FAngle->GetFixed()) Click();
  });
  Reset();
}

void TCutElemNPartsSubAction::DoneAction() {
  // A panel item has to be removed from the panel, while the detached field is destroyed with its
  // unique_ptr; FCount is cleared first so it never dangles.
  if (FCount && !FDetachedCount)
    if (IDynToolParameters* panel = ToolParameters(Params())) panel->RemoveItem(FCount);
  FCount = nullptr;
  FDetachedCount.reset();
  FCutElem.reset();
  FSrcElem = nullptr;
  TContourSubAction::DoneAction();
}

void TCutElemNPartsSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("Mode", DivideMode(), false);
  node.WriteInteger("Count", Count(), DefaultCount);
}

void TCutElemNPartsSubAction::LoadSettings(TXmlNode node) {
  const bool divide = node.ReadBool("Mode", false);
  FRazbitNaN->SetChecked(divide);
  FRazbitTochki->SetChecked(!divide);
  // A stored count below 2 would divide by zero or replace an element by
  // itself: it is corrected as a typed one.
  FCount->SetValue(std::max(node.ReadInteger("Count", DefaultCount), 2));
}

bool TCutElemNPartsSubAction::DivideMode() const {
  return FRazbitNaN && FRazbitNaN->GetChecked();
}

int TCutElemNPartsSubAction::Count() const {
  // Limits the value again on reading, since the detached field has no change handler: a value of
  // 0 or 1 is read as 2.
  return FCount ? std::max(FCount->GetValue(), 2) : DefaultCount;
}

void TCutElemNPartsSubAction::ModePressed(IDynControl* sender) {
  FRazbitTochki->SetChecked(sender == FRazbitTochki);
  FRazbitNaN->SetChecked(sender == FRazbitNaN);
}

void TCutElemNPartsSubAction::CountTyped() {
  // Setting 2 may raise the change event again, but 2 no longer meets the condition, so this
  // cannot loop.
  if (FCount->GetValue() < 2) FCount->SetValue(2);
}

void TCutElemNPartsSubAction::Reset() {
  // FPointNum is 0 while an element is being picked and 1 while the start angle of a picked circle
  // is being set.
  FPointNum = 0;
  FCutElem.reset();
  FSrcElem = nullptr;
  if (FAngle) FAngle->SetVisible(false);
  if (FCount) FCount->SetFixed(false);
  SetCursor(acPicker);
  UpdateHint();
}

void TCutElemNPartsSubAction::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  // Once a circle is picked, moving the mouse turns the start angle and no longer changes the
  // element. A fixed angle is left as it is.
  if (FPointNum > 0 && FCutElem && FCutElem->IsCircle()) {
    if (!FAngle->GetFixed()) {
      double a = AngleToDisplayed(DirectionAngle2D(FCutElem->AsCircle().Center, CurPoint2D()));
      // Brings a negative angle into the range from 0: -90 is shown as 270.
      if (a < 0) a += 360;
      FAngle->SetValue(a);
    }
  } else {
    FSrcElem = EligibleAtCursor(*this);
    FCutElem = FSrcElem ? FSrcElem->MakeCopy() : nullptr;
  }
  Repaint();
}

void TCutElemNPartsSubAction::Click() {
  TContourSubAction::Click();
  if (!FCutElem || !InWorkingCopy(*this, FSrcElem)) return;
  const int n = Count();
  const bool divide = DivideMode();
  double startAngle = 0;
  if (FCutElem->IsCircle()) {
    // A circle takes two clicks. The first locks the count and shows the angle field; lines and
    // arcs are divided at once.
    if (FPointNum == 0) {
      SetCursor(acPointer);
      FAngle->SetVisible(true);
      FAngle->SetFixed(false);
      FCount->SetFixed(true);
      // Set before DoMove, because MouseMove would otherwise pick an element again instead of
      // following the angle.
      FPointNum = 1;
      DoMove();
      UpdateHint();
      return;
    }
    // The field holds the displayed angle, while the geometry needs the angle of the working
    // frame.
    startAngle = AngleToWorking(FAngle->GetValue());
  } else if (!FCutElem->IsLine() && !FCutElem->IsArc()) {
    return;
  }
  if (divide) {
    T2DElemList pieces;
    // The pieces are built before the source is removed, since they are computed from it.
    DivideElement(*FSrcElem, n, startAngle, pieces);
    RemoveFromContour(FSrcElem);
    FSrcElem = nullptr;
    // The list gives up ownership before the pieces are extracted, so each has a single owner, the
    // pointer passed to Append. Taking index 0 keeps their order along the element.
    pieces.SetOwnsObjects(false);
    while (pieces.Count() > 0)
      Append(*this, std::unique_ptr<T2DElement>(pieces.Extract(0)));
    ContourChanged();
  } else if (TContourEditorAction* e = Editor()) {
    // In this mode the contour stays as it is: the division points go to the editor's bind points,
    // and ContourChanged is not called.
    T2DPointList points;
    DivisionPoints(*FSrcElem, n, startAngle, points);
    for (const T2DPoint& p : points)
      e->BindPoints2D().Add(p);
  }
  Reset();
  Repaint();
}

void TCutElemNPartsSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (!FCutElem) return;
  DrawDynHighlighted(render, *FCutElem);
  if (FPointNum > 0 && FCutElem->IsCircle()) {
    const T2DCircle& c = FCutElem->AsCircle();
    DrawCross(render, PointOnCircle2D(c.Center, c.CirRadius, AngleToWorking(FAngle->GetValue())));
  }
}

void TCutElemNPartsSubAction::UpdateHint() {
  const bool angle = FPointNum > 0 && FCutElem && FCutElem->IsCircle();
  SetHint(TranslateStr(angle ? "Укажите начальный угол разбиения" : "Укажите элемент"));
}

// ---------------------------------------------------------------------------
// TCutElem2Points

void TCutElem2Points::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  Reset();
}

void TCutElem2Points::DoneAction() {
  FCutElem.reset();
  FArc1.reset();
  FArc2.reset();
  FSrcElem = nullptr;
  TContourSubAction::DoneAction();
}

void TCutElem2Points::Reset() {
  FPointNum = 0;
  FCutElem.reset();
  FArc1.reset();
  FArc2.reset();
  FSrcElem = nullptr;
  SetCursor(acPicker);
  UpdateHint();
}

void TCutElem2Points::Process() {
  // Step 0 picks the element, 1 and 2 set the two points, and 3 and 4 choose which arcs of a split
  // circle to keep.
  if (FPointNum == 0) {
    FSrcElem = EligibleAtCursor(*this);
    FCutElem = FSrcElem ? FSrcElem->MakeCopy() : nullptr;
    return;
  }
  if (!FCutElem) return;
  const T2DPoint cur = CurPoint2D();
  // The cursor is projected onto the element's unbounded line or full circle, so a point may lie
  // outside the element itself; CutBetweenPoints deals with that. A line without length keeps the
  // cursor point.
  T2DPoint proj = cur;
  T2DPoint centre;
  double radius = 0;
  if (FCutElem->IsLine()) {
    const T2DLine& l = FCutElem->AsLine();
    if (l.LineDir().Length() > 1e-10) proj = ProjectPointOnLine2D(cur, l.Pos1, l.LineDir());
  } else if (CircleOf(*FCutElem, centre, radius)) {
    proj = PointOnCircle2D(centre, radius, DirectionAngle2D(centre, cur));
  }
  // The point being set follows the cursor until a click raises FPointNum, which freezes it.
  if (FPointNum == 1)
    FFirstPoint = proj;
  else if (FPointNum == 2)
    FSecondPoint = proj;
  if (FCutElem->IsCircle() && FPointNum > 2) {
    // An arc already placed counts as infinitely far, so the other becomes current: with FArc1
    // gone and FArc2 at 3, FCurArc1 is false.
    const double d1 = FArc1 ? FArc1->DistanceToPoint(cur) : 1e21;
    const double d2 = FArc2 ? FArc2->DistanceToPoint(cur) : 1e21;
    FCurArc1 = d1 < d2;
  }
}

void TCutElem2Points::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TContourSubAction::MouseMove(shift, x, y);
  Process();
  Repaint();
}

void TCutElem2Points::Click() {
  TContourSubAction::Click();
  if (!FCutElem) return;
  if (FPointNum == 0 && !InWorkingCopy(*this, FSrcElem)) return;
  const bool circle = FCutElem->IsCircle();
  if (FPointNum == 2 && !circle) {
    if (InWorkingCopy(*this, FSrcElem)) {
      T2DElemList pieces;
      // If neither point lies on the element, the contour stays unchanged and the tool simply
      // starts over.
      if (CutBetweenPoints(*FSrcElem, FFirstPoint, FSecondPoint, pieces)) {
        RemoveFromContour(FSrcElem);
        FSrcElem = nullptr;
        pieces.SetOwnsObjects(false);
        while (pieces.Count() > 0)
          Append(*this, std::unique_ptr<T2DElement>(pieces.Extract(0)));
        ContourChanged();
      }
    }
    Reset();
    Repaint();
    return;
  }
  if (FPointNum == 2 && circle) {
    // Two points at one place give no arc: the second point is asked again.
    if (SamePoint2D(FFirstPoint, FSecondPoint) || !InWorkingCopy(*this, FSrcElem)) return;
    // Split from the tool's own copy. The circle then leaves the contour, and the two arcs are
    // held by the tool until clicks put them back.
    SplitCircle(FCutElem->AsCircle(), FFirstPoint, FSecondPoint, FArc1, FArc2);
    RemoveFromContour(FSrcElem);
    FSrcElem = nullptr;
    ContourChanged();
  } else if (FPointNum >= 3 && circle) {
    // A reference, so that the reset below empties the field itself and Process then turns to the
    // other arc.
    std::unique_ptr<T2DArc>& arc = FCurArc1 ? FArc1 : FArc2;
    if (arc) {
      Append(*this, arc->MakeCopy());
      arc.reset();
      ContourChanged();
    }
    // The click at step 3 places one arc and moves on to step 4, where a second click can place
    // the other and the tool starts over.
    if (FPointNum >= 4) {
      Reset();
      Repaint();
      return;
    }
  }
  ++FPointNum;
  if (FPointNum == 1) SetCursor(acPointer);
  // Runs after the step is raised, so the new point has a value before the mouse moves. The second
  // point starts at the cursor's projection, where an immediate click on a circle is refused as
  // the same point.
  Process();
  UpdateHint();
  Repaint();
}

void TCutElem2Points::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (!FCutElem) return;
  if (FPointNum == 0) {
    DrawDynHighlighted(render, *FCutElem);
    return;
  }
  if (FArc1 || FArc2) {
    const T2DArc* cur = FCurArc1 ? FArc1.get() : FArc2.get();
    const T2DArc* other = FCurArc1 ? FArc2.get() : FArc1.get();
    if (cur) DrawSelector(render, *cur, false);
    if (other) DrawDynamic(render, *other);
  } else {
    DrawDynHighlighted(render, *FCutElem);
    DrawSelected(render, *FCutElem);
  }
  DrawCross(render, FFirstPoint);
  if (FPointNum > 1) DrawCross(render, FSecondPoint);
}

void TCutElem2Points::UpdateHint() {
  static const char* const prompts[] = {"Укажите элемент", "Укажите первую точку", "Укажите вторую точку",
                                        "Укажите, какую дугу оставить"};
  // Step 4 shares the last prompt with step 3, hence the limit of 3 on the index.
  SetHint(TranslateStr(prompts[std::min(FPointNum, 3)]));
}

// ---------------------------------------------------------------------------
// TCutElemsByElemSubAction

void TCutElemsByElemSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  FApply = AddPanelMenuItem("Закончить", ImagesOf(*this).Ok, [this](IDynControl*) { Apply(); });
  Reset();
}

void TCutElemsByElemSubAction::Reset() {
  FFocusedElem = nullptr;
  FSelectedElem = nullptr;
  SetCursor(acPicker);
  if (FApply) FApply->SetVisible(false);
  UpdateHint();
}

void TCutElemsByElemSubAction::MouseHover() {
  TContourSubAction::MouseHover();
  FFocusedElem = EligibleAtCursor(*this);
  Repaint();
}

void TCutElemsByElemSubAction::Click() {
  TContourSubAction::Click();
  // A click on empty space clears the chosen cutter, and a click on another element replaces it.
  // Nothing is cut until Apply.
  FSelectedElem = InWorkingCopy(*this, FFocusedElem) ? FFocusedElem : nullptr;
  FApply->SetVisible(FSelectedElem != nullptr);
  Repaint();
}

void TCutElemsByElemSubAction::Apply() {
  TEditedContour* contour = EditContour();
  T2DElement* cutter = FSelectedElem;
  if (contour && InWorkingCopy(*this, cutter)) {
    // The crossed elements are gathered first and changed afterwards, because removing them inside
    // the loop would alter the contour being walked. The cutter itself is left out and stays
    // whole.
    T2DElemList crossed;
    crossed.SetOwnsObjects(false);
    for (T2DElement* e : *contour)
      if (e && e != cutter && !e->IsList() && CrossedBy(*cutter, *e)) crossed.Add(e);
    if (crossed.Count() > 0) {
      T2DElemList pieces;
      // Must run before the removal below: crossed holds bare pointers to elements of the contour.
      SplitElementsAtIntersections(crossed, TRefList({cutter}), pieces);
      for (T2DElement* e : crossed)
        RemoveFromContour(e);
      pieces.SetOwnsObjects(false);
      while (pieces.Count() > 0)
        Append(*this, std::unique_ptr<T2DElement>(pieces.Extract(0)));
      ContourChanged();
    }
  }
  Reset();
  Repaint();
}

void TCutElemsByElemSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (InWorkingCopy(*this, FFocusedElem)) DrawDynHighlighted(render, *FFocusedElem);
  if (InWorkingCopy(*this, FSelectedElem)) DrawSelected(render, *FSelectedElem);
}

void TCutElemsByElemSubAction::UpdateHint() {
  SetHint(TranslateStr("Укажите элемент, которым рассечь"));
}

// ---------------------------------------------------------------------------
// TCutElemByElemSubAction

void TCutElemByElemSubAction::InitAction() {
  TContourSubAction::InitAction();
  if (TContourEditorAction* e = Editor()) e->ClearSelection();
  // Each crop is committed by its own click, so this item merely releases the boundary and lets
  // another be picked.
  FApply = AddPanelMenuItem("Закончить", ImagesOf(*this).Ok, [this](IDynControl*) {
    Reset();
    Repaint();
  });
  // Switching the preview recomputes the crop at once, without waiting for a mouse move.
  FDynamic = AddPanelButton("Динамически", 0, -1, [this](IDynControl*) {
    Hover();
    Repaint();
  });
  FDynamic->SetAutoCheck(true);
  FDynamic->SetChecked(false);
  Reset();
}

void TCutElemByElemSubAction::DoneAction() {
  FCropElem.reset();
  FFocusedElem = nullptr;
  FSeparateElem = nullptr;
  TContourSubAction::DoneAction();
}

void TCutElemByElemSubAction::SaveSettings(TXmlNode node) {
  node.WriteBool("Dynamic", FDynamic->GetChecked(), true);
}

void TCutElemByElemSubAction::LoadSettings(TXmlNode node) {
  FDynamic->SetChecked(node.ReadBool("Dynamic", true));
}

void TCutElemByElemSubAction::Reset() {
  FSeparateElem = nullptr;
  FFocusedElem = nullptr;
  FCropElem.reset();
  SetCursor(acPicker);
  if (FApply) FApply->SetVisible(false);
  UpdateHint();
}

void TCutElemByElemSubAction::Hover() {
  FCropElem.reset();
  // A boundary that has left the contour, for example after an undo, sends the tool back to
  // picking one.
  if (FSeparateElem && !InWorkingCopy(*this, FSeparateElem)) Reset();
  FFocusedElem = EligibleAtCursor(*this);
  // The boundary cannot be cropped by itself, so hovering over it leaves no target.
  if (FFocusedElem == FSeparateElem) FFocusedElem = nullptr;
  if (FFocusedElem && FSeparateElem) FCropElem = CropToBoundary(*FFocusedElem, *FSeparateElem, CursorPointOf(*this));
}

void TCutElemByElemSubAction::MouseHover() {
  TContourSubAction::MouseHover();
  Hover();
  Repaint();
}

void TCutElemByElemSubAction::Click() {
  TContourSubAction::Click();
  // The first click fixes the boundary. Later clicks replace the element under the cursor by its
  // cropped form, and the boundary stays for further crops.
  if (FFocusedElem && !FSeparateElem && InWorkingCopy(*this, FFocusedElem)) {
    FSeparateElem = FFocusedElem;
    FFocusedElem = nullptr;
  } else if (FCropElem && InWorkingCopy(*this, FFocusedElem)) {
    // FCropElem is a separate element built by CropToBoundary, so it outlives the original removed
    // here. The replacement goes in through Append.
    RemoveFromContour(FFocusedElem);
    FFocusedElem = nullptr;
    Append(*this, std::move(FCropElem));
    ContourChanged();
  }
  FApply->SetVisible(FSeparateElem != nullptr);
  UpdateHint();
  Repaint();
}

void TCutElemByElemSubAction::AfterDrawModel(TRenderer* render) {
  TContourSubAction::AfterDrawModel(render);
  if (InWorkingCopy(*this, FFocusedElem)) DrawDynHighlighted(render, *FFocusedElem);
  // The button controls the preview alone; a click crops the element whether or not the result was
  // drawn.
  if (FCropElem && FDynamic->GetChecked()) DrawSelector(render, *FCropElem, false);
  if (InWorkingCopy(*this, FSeparateElem)) DrawSelected(render, *FSeparateElem);
}

void TCutElemByElemSubAction::UpdateHint() {
  SetHint(TranslateStr(FSeparateElem ? "Укажите редактируемый элемент. Останется указанная часть"
                                     : "Укажите элемент - границу"));
}

} // namespace orv
