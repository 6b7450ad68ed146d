// Element lists and contours, and the point list.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "geometry/Geometry2D.h"
#include "platform/Random.h"

namespace orv {

namespace {

// A length in drawing units here: how far a side may deviate from an axis in IsContourRectangle.
constexpr double Tolerance = 0.001;
constexpr double ParamZero = 1e-10;
constexpr double Pi = std::numbers::pi;

} // namespace

// ---------------------------------------------------------------------------
// Ownership and access

T2DElemList::~T2DElemList() {
  Clear();
}

// Guards the methods that address an existing element. Insert has its own check because there an
// index equal to Count is valid and means appending.
void T2DElemList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", Index));
}

// Records the owner only when this list frees its elements, so a list that merely borrows them
// leaves the real owner in place. Null entries are allowed.
void T2DElemList::Own(T2DElement* Obj) {
  if (FOwnsObjects && Obj) Obj->FOwner = this;
}

void T2DElemList::FreeOwned(T2DElement* Obj) {
  if (FOwnsObjects) delete Obj;
}

T2DElement* T2DElemList::Objects(int Index) const {
  CheckIndex(Index);
  return FList[Index];
}

void T2DElemList::SetObjects(int Index, T2DElement* Value) {
  CheckIndex(Index);
  FList[Index] = Value;
}

void T2DElemList::Insert(int Index, T2DElement* Obj) {
  // Checked before anything changes, so after the exception the element is not in the list and
  // still belongs to the caller.
  if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", Index));
  FList.insert(FList.begin() + Index, Obj);
  Own(Obj);
}

int T2DElemList::AddCopy(const T2DElement& Obj) {
  return Add(Obj.MakeCopy());
}

void T2DElemList::AddList(const T2DElemList& List, bool Copy) {
  // The list itself is excluded because a vector must not insert a range of its own elements. With
  // Copy false the pointers are shared, so at most one of the two lists may own them, or they
  // would be freed twice.
  if (!Copy && &List != this) {
    // The same objects, in one step.
    const size_t from = FList.size();
    FList.insert(FList.end(), List.FList.begin(), List.FList.end());
    if (FOwnsObjects)
      for (size_t i = from; i < FList.size(); ++i)
        if (FList[i]) FList[i]->FOwner = this;
    return;
  }
  // A snapshot, so that a list can be appended to itself.
  std::vector<T2DElement*> items = List.FList;
  FList.reserve(FList.size() + items.size());
  for (T2DElement* e : items) {
    if (Copy)
      AddCopy(*e);
    else
      Add(e);
  }
}

void T2DElemList::TakeItems(T2DElemList& From) {
  // Without this test the clear below would empty the list and lose its elements.
  if (&From == this) return;
  size_t from = FList.size();
  // An empty list takes over the whole array without copying a pointer. "from" is 0 in that case,
  // so the loop below covers all the elements taken.
  if (from == 0) {
    FList.swap(From.FList);
  } else {
    FList.insert(FList.end(), From.FList.begin(), From.FList.end());
  }
  // Forgets the elements without freeing them, even if From owned them: responsibility has passed
  // to this list.
  From.FList.clear();
  if (FOwnsObjects)
    for (size_t i = from; i < FList.size(); ++i)
      if (FList[i]) FList[i]->FOwner = this;
}

// The returned pointer is for filling the new list. If this list owns its elements, it also frees
// the new one, so the caller must not.
T2DElemList* T2DElemList::AddNewList() {
  auto list = new T2DElemList;
  Add(list);
  return list;
}

void T2DElemList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FList[Index1], FList[Index2]);
}

// Compares addresses, not geometry: an equal copy is not found, and of a repeated pointer the
// first position counts.
int T2DElemList::IndexOf(const T2DElement* Obj) const {
  auto it = std::find(FList.begin(), FList.end(), Obj);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void T2DElemList::Delete(int Index) {
  // The element leaves the list before it is freed, so the list holds no dangling pointer while
  // the destructor runs.
  T2DElement* e = Extract(Index);
  FreeOwned(e);
}

void T2DElemList::Delete(const T2DElement* Obj) {
  int index = IndexOf(Obj);
  if (index >= 0) Delete(index);
}

// Never frees: whoever calls it takes over the element, even from an owning list. FindContour
// depends on this to move elements between lists.
T2DElement* T2DElemList::Extract(int Index) {
  CheckIndex(Index);
  T2DElement* e = FList[Index];
  FList.erase(FList.begin() + Index);
  return e;
}

// Empties the slot but keeps it, so the other indices do not shift. The loops over the elements,
// as in Draw, call through every pointer without a test, so the slot has to be refilled or removed
// before they run.
void T2DElemList::NilElem(int Index) {
  CheckIndex(Index);
  FreeOwned(FList[Index]);
  FList[Index] = nullptr;
}

void T2DElemList::Clear() {
  // The list keeps its room. A list that does not own its elements only
  // forgets them.
  if (!FOwnsObjects) {
    FList.clear();
    return;
  }
  // From the last, as Delete would free them one by one.
  while (!FList.empty()) {
    T2DElement* e = FList.back();
    FList.pop_back();
    FreeOwned(e);
  }
}

// ---------------------------------------------------------------------------
// Element operations

void T2DElemList::Assign(const T2DElement& Src) {
  auto src = dynamic_cast<const T2DElemList*>(&Src);
  // Assigning a list to itself has to stop here, because Clear would destroy the source.
  if (!src || src == this) return;
  Clear();
  // Has to come between the two calls: Clear still needs the old flag to decide whether to free,
  // and AddList needs the new one to set owners. An owning source is copied deeply; a borrowing
  // one shares its pointers, so nothing gets two owners.
  FOwnsObjects = src->FOwnsObjects;
  AddList(*src, FOwnsObjects);
}

void T2DElemList::Draw(T2DDrawTarget& Target, double Accuracy) const {
  for (const T2DElement* e : FList)
    e->Draw(Target, Accuracy);
}

void T2DElemList::Approximate(double Accuracy, TVectorList& Points, double zVal) const {
  for (const T2DElement* e : FList)
    e->Approximate(Accuracy, Points, zVal);
}

double T2DElemList::ObjLength() const {
  double length = 0;
  for (const T2DElement* e : FList)
    length += e->ObjLength();
  return length;
}

void T2DElemList::Gabarits(T2DPoint& Min, T2DPoint& Max) const {
  if (FList.empty()) {
    T2DElement::Gabarits(Min, Max);
    return;
  }
  // Starts from the first element's box. Starting from the default one would pull the area around
  // the origin into every result.
  FList.front()->Gabarits(Min, Max);
  for (size_t i = 1; i < FList.size(); ++i) {
    T2DPoint min, max;
    FList[i]->Gabarits(min, max);
    Min = Min2D(Min, min);
    Max = Max2D(Max, max);
  }
}

T2DPoint T2DElemList::ClosestPoint(const T2DPoint& P) const {
  // An empty list returns P itself, so DistanceToPoint then gives 0. Among equally near elements
  // the first wins.
  T2DPoint best = P;
  double distance = 1e25;
  for (const T2DElement* e : FList) {
    T2DPoint c = e->ClosestPoint(P);
    double d = Distance2D(P, c);
    if (d < distance) {
      distance = d;
      best = c;
    }
  }
  return best;
}

void T2DElemList::Move(const T2DPoint& Dir) {
  for (T2DElement* e : FList)
    e->Move(Dir);
}

void T2DElemList::Transform(const T2DMatrix& Mt) {
  for (T2DElement* e : FList)
    e->Transform(Mt);
}

// Turning each element is not enough: the order has to be reversed as well for a chain to stay
// connected. A-B, B-C becomes C-B, B-A.
void T2DElemList::InvertDirection() {
  for (T2DElement* e : FList)
    e->InvertDirection();
  std::reverse(FList.begin(), FList.end());
}

// Distance goes in as the search limit and comes out as the distance found. An element exactly at
// the limit does not count. When nothing is nearer, both Distance and Obj keep their values, so
// calls over several lists can be chained.
bool T2DElemList::FindNearestObject(const T2DPoint& Pos, double& Distance, T2DElement*& Obj) const {
  bool found = false;
  for (T2DElement* e : FList) {
    double d = e->DistanceToPoint(Pos);
    if (d < Distance) {
      Distance = d;
      Obj = e;
      found = true;
    }
  }
  return found;
}

// ---------------------------------------------------------------------------
// Builders

T2DLine* T2DElemList::AddLine(double x1, double y1, double x2, double y2) {
  return AddLine({x1, y1}, {x2, y2});
}

T2DLine* T2DElemList::AddLine(const T2DPoint& P1, const T2DPoint& P2) {
  auto line = new T2DLine(P1, P2);
  Add(line);
  return line;
}

T2DCircle* T2DElemList::AddCircle(double xc, double yc, double Rad) {
  return AddCircle({xc, yc}, Rad);
}

T2DCircle* T2DElemList::AddCircle(const T2DPoint& Pc, double Rad) {
  auto circle = new T2DCircle(Rad);
  circle->Center = Pc;
  Add(circle);
  return circle;
}

T2DArc* T2DElemList::AddArc(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& Center, bool Dir) {
  auto arc = new T2DArc(P1, P2, Center, Dir);
  Add(arc);
  return arc;
}

bool T2DElemList::AddArc3(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3) {
  // Held by a smart pointer until it is added, so the arc is freed when the three points define no
  // circle. The list is then unchanged.
  auto arc = std::make_unique<T2DArc>();
  if (!arc->From3Points(P1, P2, P3)) return false;
  Add(std::move(arc));
  return true;
}

void T2DElemList::AddRectangle(const T2DPoint& Min, const T2DPoint& Max) {
  // With Min below and left of Max the sides run counter-clockwise from Min; the index modulo 4
  // leads the last side back to the first corner.
  T2DPoint corners[] = {Min, {Max.x, Min.y}, Max, {Min.x, Max.y}};
  for (int i = 0; i < 4; ++i)
    AddLine(corners[i], corners[(i + 1) % 4]);
}

void T2DElemList::AddRectangle(double x1, double y1, double x2, double y2) {
  AddRectangle({x1, y1}, {x2, y2});
}

void T2DElemList::AddRectangle(double Width, double Height) {
  AddRectangle({0, 0}, {Width, Height});
}

// Runs counter-clockwise from the bottom side, each piece starting where the previous one ends.
// For 0, 0, 10, 6 and Rad 2, the bottom line goes from (2, 0) to (8, 0), and the arc around (8, 2)
// leads on to (10, 2). This needs x1 < x2, y1 < y2 and a radius of at most half the shorter side;
// beyond that the straight sides would run backwards.
void T2DElemList::AddRoundRect(double x1, double y1, double x2, double y2, double Rad) {
  AddLine(x1 + Rad, y1, x2 - Rad, y1);
  AddArc({x2 - Rad, y1}, {x2, y1 + Rad}, {x2 - Rad, y1 + Rad}, true);
  AddLine(x2, y1 + Rad, x2, y2 - Rad);
  AddArc({x2, y2 - Rad}, {x2 - Rad, y2}, {x2 - Rad, y2 - Rad}, true);
  AddLine(x2 - Rad, y2, x1 + Rad, y2);
  AddArc({x1 + Rad, y2}, {x1, y2 - Rad}, {x1 + Rad, y2 - Rad}, true);
  AddLine(x1, y2 - Rad, x1, y1 + Rad);
  AddArc({x1, y1 + Rad}, {x1 + Rad, y1}, {x1 + Rad, y1 + Rad}, true);
}

// ---------------------------------------------------------------------------
// Contour tests

namespace {

// The ends of a line or an arc; other kinds raise "Invalid element type".
T2DPoint StartOf(const T2DElement& E) {
  return E.IsLine() ? E.AsLine().Pos1 : E.AsArc().Pos1;
}
T2DPoint EndOf(const T2DElement& E) {
  return E.IsLine() ? E.AsLine().Pos2 : E.AsArc().Pos2;
}

// ElementRayCrossings of a line.
inline int LineRayCrossings(const T2DLine& Line, const T2DPoint& P, const T2DPoint& D) {
  // Rejects segments wholly to the left of P or below it. This is valid only because both
  // components of D are positive, so the ray never goes left or down.
  if (std::max(Line.Pos1.x, Line.Pos2.x) < P.x || std::max(Line.Pos1.y, Line.Pos2.y) < P.y) return 0;
  T2DPoint s = Line.Pos2 - Line.Pos1;
  double den = D / s;
  // A segment parallel to the ray has no single crossing, and the division below would fail.
  if (std::fabs(den) <= ParamZero) return 0;
  // Solves Pos1 + u*s = P + t*D for u by crossing both sides with D. For P = (0, 0), D = (1, 1)
  // and the line (2, 0)-(2, 4), den is 4 and the numerator 2, so u = 0.5 and the crossing is at x
  // = 2, ahead of P.
  double u = (D / (P - Line.Pos1)) / den;
  // The interval includes u = 0 but not u = 1, so a vertex shared by two lines running head to
  // tail is counted once. As D.x is positive, a larger x means ahead of P on the ray.
  return (u >= 0 && u < 1 && Line.Pos1.x + u * s.x > P.x) ? 1 : 0;
}

} // namespace

// Only the parity of the result has to be right, because IsPointInside asks whether the sum is
// odd. D must have positive components, as the early rejections rely on it.
int ElementRayCrossings(const T2DElement& E, const T2DPoint& P, const T2DPoint& D) {
  // The kind is known in each case: no checked casts in this hot loop.
  switch (E.ElType()) {
  case T2DElementType::etLine: return LineRayCrossings(static_cast<const T2DLine&>(E), P, D);
  case T2DElementType::etArc: {
    const T2DArc& arc = static_cast<const T2DArc&>(E);
    double r = arc.ArcRadius();
    if (arc.Center.x + r < P.x || arc.Center.y + r < P.y) return 0;
    // Putting P + t*D into the circle's equation gives a*t^2 + b*t + c = 0. For P at the centre of
    // a unit circle and D = (1, 1), a = 2, b = 0, c = -1, so t is about 0.707 or -0.707, and the
    // negative one lies behind P.
    T2DPoint w = P - arc.Center;
    double a = D * D, b = 2 * (w * D), c = w * w - r * r;
    double disc = b * b - 4 * a * c;
    // A ray that just touches the circle does not change sides, so it counts as no crossing.
    if (disc <= 0) return 0;
    double s = std::sqrt(disc);
    int count = 0;
    for (double t : {(-b - s) / (2 * a), (s - b) / (2 * a)}) {
      if (t < 0) continue;
      T2DPoint x = P + D * t;
      // The hit is on the arc if it lies on the arc's side of the chord, the same test as in
      // T2DArc::PointOnCircleOnArc.
      if (PointsTurnLeft(x, arc.Pos1, arc.Pos2) != arc.ArcDir) ++count;
    }
    return count;
  }
  case T2DElementType::etCircle: {
    const T2DCircle& circle = E.AsCircle();
    // From inside, a ray leaves the circle once. From outside it crosses twice or not at all,
    // which is even in both cases, so 0 serves for either.
    return circle.CirRadius > Distance2D(P, circle.Center) ? 1 : 0;
  }
  case T2DElementType::etEllipse: return Transform2DPoint(P, E.AsEllipse().TransformToCircle()).Length() < 1 ? 1 : 0;
  default: return 0;
  }
}

bool T2DElemList::IsPointInside(const T2DPoint& P) const {
  // A single element encloses an area only if it is a circle or an ellipse; anything else raises
  // an exception. Points exactly on the circle count as outside.
  if (Count() == 1) {
    const T2DElement& e = *FList.front();
    if (e.IsCircle()) return e.AsCircle().CirRadius > Distance2D(P, e.AsCircle().Center);
    if (e.IsEllipse()) return Transform2DPoint(P, e.AsEllipse().TransformToCircle()).Length() < 1;
    throw E2DError::CreateInvalidElType(e);
  }
  TRandomGenerator& random = GlobalRandom();
  double r1 = random.RandomFloat();
  double r2 = random.RandomFloat();
  // The offsets keep the ray clear of the axis directions, and the random slope makes a hit
  // exactly on a vertex unlikely. Each such call advances the shared global generator, so it
  // affects later random numbers elsewhere.
  T2DPoint d{r1 + 0.1, r2 + 0.1};
  int crossings = 0;
  // Lines, the common kind, are counted without the call.
  for (const T2DElement* e : FList)
    crossings += e->IsLine() ? LineRayCrossings(static_cast<const T2DLine&>(*e), P, d) : ElementRayCrossings(*e, P, d);
  return crossings % 2 == 1;
}

bool T2DElemList::IsClosedContour() const {
  if (FList.empty()) return false;
  if (Count() == 1) return FList.front()->IsCircle() || FList.front()->IsEllipse();
  // Compares only the start of the first element with the end of the last; the joints between are
  // taken to be in order, as FindContour leaves them.
  return SamePoint2D(StartOf(*FList.front()), EndOf(*FList.back()));
}

// Checks that there are four lines, each parallel to an axis within Tolerance. A rectangle turned
// by some other angle gives false. Whether the lines meet is not tested, so the caller has to know
// that the contour is closed.
bool T2DElemList::IsContourRectangle() const {
  if (Count() != 4) return false;
  for (const T2DElement* e : FList) {
    if (!e->IsLine()) return false;
    const T2DLine& line = e->AsLine();
    if (std::fabs(line.Pos1.x - line.Pos2.x) >= Tolerance && std::fabs(line.Pos1.y - line.Pos2.y) >= Tolerance)
      return false;
  }
  return true;
}

bool T2DElemList::IsClockOtherWise() const {
  if (FList.empty()) return true;
  const T2DElement& first = *FList.front();
  T2DPoint test;
  switch (first.ElType()) {
  case T2DElementType::etLine: {
    const T2DLine& line = first.AsLine();
    test = PointOnCircle2D(line.LineCenter(), Tolerance, DirectionAngle2D(line.Pos2, line.Pos1) + Pi / 2);
    break;
  }
  case T2DElementType::etArc: {
    const T2DArc& arc = first.AsArc();
    T2DPoint m = arc.ArcCenter();
    test = PointOnCircle2D(m, arc.ArcDir ? Tolerance : -Tolerance, DirectionAngle2D(arc.Center, m));
    break;
  }
  case T2DElementType::etCircle: return first.AsCircle().Dir;
  default: return true;
  }
  return IsPointInside(test);
}

// ---------------------------------------------------------------------------
// Chaining

namespace {

// The index of the first line or arc with an end at E, turned to run away
// from E; -1 when there is none.
int FindAdjoiningElem(const T2DElemList& List, const T2DPoint& E) {
  for (int i = 0; i < List.Count(); ++i) {
    T2DElement* candidate = List.Objects(i);
    if (!candidate->IsLine() && !candidate->IsArc()) continue;
    if (SamePoint2D(StartOf(*candidate), E)) return i;
    if (SamePoint2D(EndOf(*candidate), E)) {
      // The element is turned in place, while it is still in the list, so that the caller can
      // continue from its end.
      candidate->InvertDirection();
      return i;
    }
  }
  return -1;
}

} // namespace

bool T2DElemList::FindContour(T2DElemList& Dest, bool Closet) {
  // Extract never frees, so the elements move whether the list owns them or not.
  if (FList.empty()) return false;

  // The chain is built at the end of Dest; elements found backwards go to its front.
  int chainStart = Dest.Count();
  // Elements leave this list even if the result is false; the caller finds them at the end of
  // Dest. Each later search also extracts what it finds, so both loops must end.
  T2DElement* first = Extract(0);
  Dest.Add(first);
  if (first->IsCircle() || first->IsEllipse()) return true;
  if (!first->IsLine() && !first->IsArc()) return !Closet;

  T2DPoint start = StartOf(*first);
  T2DPoint end = EndOf(*first);
  // Extends the chain from its open end until nothing adjoins. After (0,0)-(1,0), a line
  // (2,0)-(1,0) is turned into (1,0)-(2,0), and the search goes on at (2, 0).
  for (int i = FindAdjoiningElem(*this, end); i >= 0; i = FindAdjoiningElem(*this, end)) {
    T2DElement* next = Extract(i);
    Dest.Add(next);
    end = EndOf(*next);
  }
  // Kept apart because "end" is reused for the backward search, while the closing test needs the
  // forward end.
  T2DPoint forwardEnd = end;

  if (!SamePoint2D(forwardEnd, start)) {
    end = start;
    for (int i = FindAdjoiningElem(*this, end); i >= 0; i = FindAdjoiningElem(*this, end)) {
      T2DElement* previous = Extract(i);
      Dest.Insert(chainStart, previous);
      // The search has turned the element to run away from the chain's start, but in front of the
      // chain it has to run towards it. With the start at (0, 0), a line found as (0,0)-(0,5)
      // becomes (0,5)-(0,0), and its start is the next point to search from.
      previous->InvertDirection();
      end = StartOf(*previous);
    }
  }

  if (!Closet) return true;
  return Dest.Count() - chainStart >= 2 && SamePoint2D(forwardEnd, start);
}

bool T2DElemList::OrderContours(bool Closet) {
  // The found chains are held without owning them and always come back to
  // this list, also when an exception passes.
  T2DElemList dest;
  // Set before anything is added, so that dest neither changes the owner of the elements nor frees
  // them in its destructor.
  dest.SetOwnsObjects(false);
  struct TGiveBack {
    T2DElemList& From;
    T2DElemList& To;
    // giveBack is declared after dest and therefore destroyed first, while dest still holds the
    // pointers. The chains are appended behind any elements left in this list, and the owner is
    // set again if the list owns them.
    ~TGiveBack() { To.AddList(From, false); }
  } giveBack{dest, *this};

  while (FindContour(dest, Closet)) {
  }
  // Evaluated before giveBack puts the chains back, so it tells whether any elements were left
  // over, not whether the list ends up empty.
  return FList.empty();
}

// ---------------------------------------------------------------------------
// T2DPointList

bool T2DPointList::FindClosestPoint(const T2DPoint& Pos, double Distance, T2DPoint& Dest) const {
  bool found = false;
  for (int i = 0; i < Count(); ++i) {
    T2DPoint p = GetItem(i);
    double d = Distance2D(Pos, p);
    if (d < Distance) {
      Distance = d;
      Dest = p;
      found = true;
    }
  }
  return found;
}

} // namespace orv
