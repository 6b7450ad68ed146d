// Contour nesting and orientation, and the Boolean combination of two
// closed contours.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/GeomAlgorithm2d.h"
#include "platform/Random.h"

namespace orv {

namespace {

constexpr double SideOffset = 0.001;
constexpr int MaxLevelPasses = 101;

} // namespace

// ---------------------------------------------------------------------------
// TByteTable

TByteTable::TByteTable(int32_t W, int32_t H) : FWidth(W), FHeight(H) {
  if (W < 0 || H < 0) throw ERangeError("Range check error");
  FData.assign(size_t(W) * size_t(H), 0);
}

size_t TByteTable::Position(int32_t x, int32_t y) const {
  int64_t at = int64_t(y) * FWidth + x;
  if (at < 0 || at >= static_cast<int64_t>(FData.size())) throw ERangeError("Range check error");
  return static_cast<size_t>(at);
}

uint8_t TByteTable::GetItem(int32_t x, int32_t y) const {
  return FData[Position(x, y)];
}

void TByteTable::SetItem(int32_t x, int32_t y, uint8_t Value) {
  FData[Position(x, y)] = Value;
}

// ---------------------------------------------------------------------------
// TOrderedContour

bool TOrderedContour::IsInContour(const TOrderedContour& Contour) const {
  if (Count() == 0 || !First()) return false;
  const T2DElement& first = *First();
  T2DPoint p;
  switch (first.ElType()) {
  case T2DElementType::etLine: p = first.AsLine().Pos1; break;
  case T2DElementType::etArc: p = first.AsArc().Pos1; break;
  case T2DElementType::etCircle: {
    const T2DCircle& c = first.AsCircle();
    p = {c.Center.x + c.CirRadius, c.Center.y};
    break;
  }
  case T2DElementType::etEllipse: p = Transform2DPoint({1, 0}, first.AsEllipse().TransformFromCircle()); break;
  default: return false;
  }
  return Contour.IsPointInside(p);
}

// ---------------------------------------------------------------------------
// TContoursList

TContoursList::TContoursList() : FTempList(std::make_unique<T2DElemList>()) {
  FTempList->SetOwnsObjects(false);
}

TContoursList::~TContoursList() {
  // The working list never owns; what an interrupted AddAndOrder left in it
  // are copies made for it.
  for (T2DElement* e : *FTempList)
    delete e;
  FTempList->Clear();
  FTempList.reset();
}

TOrderedContour& TContoursList::GetContour(int Index) const {
  T2DElement* e = Objects(Index);
  auto contour = dynamic_cast<TOrderedContour*>(e);
  if (!contour) throw e ? E2DError::CreateInvalidElType(*e) : E2DError("Invalid element type");
  return *contour;
}

namespace {

void CollectCopies(const T2DElemList& From, T2DElemList& To) {
  for (const T2DElement* e : From) {
    if (!e) continue;
    switch (e->ElType()) {
    case T2DElementType::etLine:
    case T2DElementType::etArc:
    case T2DElementType::etCircle:
    case T2DElementType::etEllipse: To.Add(e->MakeCopy()); break;
    case T2DElementType::etList: CollectCopies(e->AsList(), To); break;
    default: break;
    }
  }
}

bool IsLineOrArc(const T2DElement& E) {
  return E.IsLine() || E.IsArc();
}

T2DPoint StartOf(const T2DElement& E) {
  return E.IsLine() ? E.AsLine().Pos1 : E.AsArc().Pos1;
}

T2DPoint EndOf(const T2DElement& E) {
  return E.IsLine() ? E.AsLine().Pos2 : E.AsArc().Pos2;
}

// FindContour(Dest, true) repeated over a large list until it is empty,
// with the adjoining elements taken from an end-point hash instead of scans
// of the list and the elements leaving the list once at the end instead of
// one by one. The chains (indices into Items, in contour order), the
// elements turned round and whether each chain closed are those of the
// plain loop; nothing changes owner here.
struct TChain {
  std::vector<int> Items;
  bool Closed = false;
};

std::vector<TChain> FindContoursHashed(const std::vector<T2DElement*>& Items) {
  const int n = static_cast<int>(Items.size());
  std::vector<bool> taken(n, false);
  geomindex::TEndPointHash hash(Items);
  std::vector<int> candidates;
  // The first line or arc left with an end at E, turned to run away from E.
  auto adjoining = [&](const T2DPoint& E) {
    hash.Query(E, candidates);
    for (int i : candidates) {
      if (taken[i]) continue;
      T2DElement& candidate = *Items[i];
      if (SamePoint2D(StartOf(candidate), E)) return i;
      if (SamePoint2D(EndOf(candidate), E)) {
        candidate.InvertDirection();
        return i;
      }
    }
    return -1;
  };

  std::vector<TChain> chains;
  std::vector<int> backwards;
  for (int first = 0; first < n; ++first) {
    if (taken[first]) continue;
    taken[first] = true;
    TChain chain;
    chain.Items.push_back(first);
    const T2DElement& head = *Items[first];
    if (head.IsCircle() || head.IsEllipse()) {
      chain.Closed = true;
    } else if (IsLineOrArc(head)) {
      T2DPoint start = StartOf(head), end = EndOf(head);
      for (int i = adjoining(end); i >= 0; i = adjoining(end)) {
        taken[i] = true;
        chain.Items.push_back(i);
        end = EndOf(*Items[i]);
      }
      const T2DPoint forwardEnd = end;
      backwards.clear();
      if (!SamePoint2D(forwardEnd, start)) {
        end = start;
        for (int i = adjoining(end); i >= 0; i = adjoining(end)) {
          taken[i] = true;
          backwards.push_back(i);
          Items[i]->InvertDirection();
          end = StartOf(*Items[i]);
        }
      }
      // The elements found backwards stand before the first, the last found
      // in front.
      chain.Items.insert(chain.Items.begin(), backwards.rbegin(), backwards.rend());
      chain.Closed = chain.Items.size() >= 2 && SamePoint2D(forwardEnd, start);
    }
    chains.push_back(std::move(chain));
  }
  return chains;
}

} // namespace

// Moves the elements of the non-owning working list into closed contours
// (appended to Contours in the order of their first elements) and frees
// the elements of open chains.
void TContoursList::ExtractContours(T2DElemList& Temp) {
  // The plain loop scans what is left at every step, but cheaply: the hash
  // pays only for long lists.
  constexpr int HashThreshold = 512;
  if (Temp.Count() < HashThreshold) {
    while (Temp.Count() > 0) {
      auto contour = std::make_unique<TOrderedContour>();
      if (Temp.FindContour(*contour, true)) Add(std::move(contour));
    }
    return;
  }
  std::vector<T2DElement*> items(Temp.begin(), Temp.end());
  std::vector<TChain> chains = FindContoursHashed(items);
  // From here every element belongs to exactly one chain: the chains not
  // yet handed over are freed when an exception passes.
  Temp.Clear();
  size_t done = 0;
  try {
    for (; done < chains.size(); ++done) {
      const TChain& chain = chains[done];
      if (!chain.Closed) {
        for (int i : chain.Items)
          delete std::exchange(items[i], nullptr);
        continue;
      }
      auto contour = std::make_unique<TOrderedContour>();
      for (int i : chain.Items)
        contour->Add(std::exchange(items[i], nullptr));
      Add(std::move(contour));
    }
  } catch (...) {
    for (T2DElement* e : items)
      delete e;
    throw;
  }
}

void TContoursList::AddAndOrder(const T2DElemList& AContour) {
  T2DElemList& temp = *FTempList;
  // Copies wait in the non-owning working list; each chain moves into a
  // contour that owns it, and whatever an exception leaves is freed.
  struct TFreeRest {
    T2DElemList& List;
    ~TFreeRest() {
      for (T2DElement* e : List)
        delete e;
      List.Clear();
    }
  } freeRest{temp};
  CollectCopies(AContour, temp);
  ExtractContours(temp);
  OrderLevels();
}

void TContoursList::OrderLevels() {
  int n = Count();
  for (int i = 0; i < n; ++i)
    GetContour(i).SetLevel(0);
  if (n > 1) {
    TByteTable cache(n, n);
    auto inside = [&](int a, int b) {
      switch (cache.GetItem(a, b)) {
      case 1: return true;
      case 2: return false;
      case 0: {
        bool result = GetContour(a).IsInContour(GetContour(b));
        cache.SetItem(a, b, result ? 1 : 2);
        if (result) cache.SetItem(b, a, 2);
        return result;
      }
      default: throw ERangeError("Error in contour in contour value");
      }
    };
    bool changed = true;
    for (int pass = 0; changed && pass < MaxLevelPasses; ++pass) {
      changed = false;
      for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k) {
          TOrderedContour& ci = GetContour(i);
          TOrderedContour& ck = GetContour(k);
          if (ck.Level() < ci.Level() + 1 && inside(k, i)) {
            ck.SetLevel(ci.Level() + 1);
            changed = true;
          } else if (ci.Level() < ck.Level() + 1 && inside(i, k)) {
            ci.SetLevel(ck.Level() + 1);
            changed = true;
          }
        }
    }
  }
  for (int i = 0; i < n; ++i) {
    TOrderedContour& c = GetContour(i);
    if (c.IsClockOtherWise() != (c.Level() % 2 == 1)) c.InvertDirection();
  }
}

bool TContoursList::OrderContourList(T2DElemList& List) {
  TContoursList contours;
  contours.AddAndOrder(List);
  List.Clear();
  for (int i = 0; i < contours.Count(); ++i)
    for (const T2DElement* e : contours.GetContour(i))
      List.AddCopy(*e);
  return List.Count() > 0;
}

bool TContoursList::OrderContourListInPlace(T2DElemList& List) {
  bool plain = List.OwnsObjects();
  for (const T2DElement* e : List)
    plain = plain && e && (e->IsLine() || e->IsArc() || e->IsCircle() || e->IsEllipse());
  if (!plain) return OrderContourList(List);
  TContoursList contours;
  T2DElemList& temp = *contours.FTempList;
  // From here the elements belong to the working list (freed with the
  // contours list when an exception passes), then to their contours.
  for (T2DElement* e : List)
    temp.Add(e);
  List.SetOwnsObjects(false);
  List.Clear();
  List.SetOwnsObjects(true);
  contours.ExtractContours(temp);
  contours.OrderLevels();
  for (int i = 0; i < contours.Count(); ++i) {
    TOrderedContour& c = contours.GetContour(i);
    for (T2DElement* e : c)
      List.Add(e);
    c.SetOwnsObjects(false);
    c.Clear();
  }
  return List.Count() > 0;
}

// ---------------------------------------------------------------------------
// Inside tests

namespace {

// IsPointInside of one list, answered with a grid over its elements for a
// large list: the same random directions are drawn and the same crossings
// counted, only the elements the ray cannot reach are passed over.
class TInsideTester {
public:
  explicit TInsideTester(const T2DElemList& List) : FList(List) {
    if (List.Count() >= geomindex::IndexThreshold) {
      FItems.assign(List.begin(), List.end());
      FIndex = std::make_unique<geomindex::TElementBoxIndex>(List, NearMargin, RayGridDensity);
      return;
    }
    FBoxes.reserve(List.Count());
    for (const T2DElement* e : List) {
      TBox box;
      if (e && (e->IsLine() || e->IsArc() || e->IsCircle() || e->IsEllipse())) {
        geomindex::ElementBox(*e, box.Min, box.Max);
        box.Min = box.Min - NearMargin;
        box.Max = box.Max + NearMargin;
      } else {
        box.Min = {-INFINITY, -INFINITY};
        box.Max = {INFINITY, INFINITY};
      }
      FBoxes.push_back(box);
    }
  }

  bool IsPointInside(const T2DPoint& P) {
    if (!FIndex || FList.Count() == 1) return FList.IsPointInside(P);
    TRandomGenerator& random = GlobalRandom();
    double r1 = random.RandomFloat();
    double r2 = random.RandomFloat();
    T2DPoint d{r1 + 0.1, r2 + 0.1};
    FIndex->QueryRay(P, d, FCandidates);
    int crossings = 0;
    for (int i : FCandidates)
      crossings += ElementRayCrossings(*FItems[i], P, d);
    return crossings % 2 == 1;
  }

  // Some element of the list comes near the element's box.
  bool Near(const T2DElement& El) const {
    T2DPoint min, max;
    geomindex::ElementBox(El, min, max);
    min = min - NearMargin;
    max = max + NearMargin;
    if (FIndex) return FIndex->Meets(min, max);
    for (const TBox& b : FBoxes)
      if (!(b.Max.x < min.x || max.x < b.Min.x || b.Max.y < min.y || max.y < b.Min.y)) return true;
    return false;
  }

private:
  // Far more than the side offset of the inside tests and the tolerances of
  // the split search.
  static constexpr double NearMargin = 0.01;
  // A ray passes a row of cells each; finer cells than the split search's
  // hand it fewer elements to test.
  static constexpr double RayGridDensity = 4;
  struct TBox {
    T2DPoint Min, Max;
  };

  const T2DElemList& FList;
  std::vector<const T2DElement*> FItems;
  std::unique_ptr<geomindex::TElementBoxIndex> FIndex;
  std::vector<TBox> FBoxes;
  std::vector<int> FCandidates;
};

template <class TTester> bool ElementInside(const T2DElement& El, TTester& Contour, int Mode) {
  auto left = [&] { return Contour.IsPointInside(ElementSidePoint(El, SideOffset)); };
  auto right = [&] { return Contour.IsPointInside(ElementSidePoint(El, -SideOffset)); };
  switch (Mode) {
  case 0: return left();
  case 1: return right();
  case 2: return left() || right();
  case 3: return left() && right();
  default: return false;
  }
}

// The inside tests of the pieces of ordered contours against another
// contour. Along a chain, the points beside consecutive pieces lie on the
// same side of the other contour as long as it comes near neither piece (it
// cannot pass between them), so a run of such pieces is tested once.
class TPieceSides {
public:
  TPieceSides(const T2DElemList& Pieces, TInsideTester& Other) : FPieces(Pieces), FOther(Other) {}

  // Starts the piece at Index (taken in list order).
  void Select(int Index) {
    const T2DElement& piece = *FPieces.Objects(Index);
    bool far = (piece.IsLine() || piece.IsArc()) && !FOther.Near(piece);
    bool continues = far && FPreviousFar && Index == FPrevious + 1 &&
                     SamePoint2D(ElementEndPoint(*FPieces.Objects(FPrevious), false), ElementEndPoint(piece, true));
    if (!continues) FLeft = FRight = -1;
    FPiece = &piece;
    FPrevious = Index;
    FPreviousFar = far;
  }

  bool IsInside(int Mode) {
    switch (Mode) {
    case 0: return Left();
    case 1: return Right();
    case 2: return Left() || Right();
    case 3: return Left() && Right();
    default: return false;
    }
  }

private:
  bool Left() {
    if (FLeft < 0) FLeft = FOther.IsPointInside(ElementSidePoint(*FPiece, SideOffset)) ? 1 : 0;
    return FLeft == 1;
  }
  bool Right() {
    if (FRight < 0) FRight = FOther.IsPointInside(ElementSidePoint(*FPiece, -SideOffset)) ? 1 : 0;
    return FRight == 1;
  }

  const T2DElemList& FPieces;
  TInsideTester& FOther;
  const T2DElement* FPiece = nullptr;
  int FPrevious = -2;
  bool FPreviousFar = false;
  int FLeft = -1, FRight = -1;
};

} // namespace

bool IsElementInside(const T2DElement& El, const T2DElemList& Contour, int Mode) {
  return ElementInside(El, Contour, Mode);
}

// ---------------------------------------------------------------------------
// Boolean operations

bool ContoursBoolean(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& ResultA, T2DElemList& ResultB) {
  {
    T2DElemList piecesA, piecesB;
    SplitElementsAtIntersections(A, B, piecesA);
    SplitElementsAtIntersections(B, A, piecesB);
    // The pieces are fresh: ordering may take them over instead of copies.
    ResultA.AddList(piecesA, !ResultA.OwnsObjects());
    ResultB.AddList(piecesB, !ResultB.OwnsObjects());
    if (ResultA.OwnsObjects()) {
      piecesA.SetOwnsObjects(false);
      piecesA.Clear();
    }
    if (ResultB.OwnsObjects()) {
      piecesB.SetOwnsObjects(false);
      piecesB.Clear();
    }
  }
  bool orderedA = TContoursList::OrderContourListInPlace(ResultA);
  bool orderedB = TContoursList::OrderContourListInPlace(ResultB);
  if (!orderedA || !orderedB) return false;

  // Every piece is judged against the other operand's whole ordered
  // contour, before anything is deleted.
  std::vector<bool> dropA(ResultA.Count()), dropB(ResultB.Count());
  {
    TInsideTester insideB(ResultB);
    TPieceSides sides(ResultA, insideB);
    for (int i = 0; i < ResultA.Count(); ++i) {
      sides.Select(i);
      switch (Mode) {
      case 0: dropA[i] = sides.IsInside(0); break;
      case 1: dropA[i] = sides.IsInside(1); break;
      case 2: dropA[i] = !sides.IsInside(0); break;
      default: break;
      }
    }
  }
  {
    TInsideTester insideA(ResultA);
    TPieceSides sides(ResultB, insideA);
    for (int i = 0; i < ResultB.Count(); ++i) {
      sides.Select(i);
      switch (Mode) {
      case 0:
      case 2: dropB[i] = !sides.IsInside(3); break;
      case 1: dropB[i] = sides.IsInside(2); break;
      default: break;
      }
    }
  }
  for (int i = ResultA.Count() - 1; i >= 0; --i)
    if (dropA[i]) ResultA.Delete(i);
  for (int i = ResultB.Count() - 1; i >= 0; --i)
    if (dropB[i]) ResultB.Delete(i);
  return true;
}

bool ContoursBooleanInPlace(T2DElemList& A, T2DElemList& B, int Mode) {
  T2DElemList resultA, resultB;
  if (!ContoursBoolean(A, B, Mode, resultA, resultB)) return false;
  A.Assign(resultA);
  B.Assign(resultB);
  return true;
}

bool ContoursBooleanToList(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& Dest) {
  T2DElemList resultA, resultB;
  if (!ContoursBoolean(A, B, Mode, resultA, resultB)) return false;
  resultA.SetOwnsObjects(false);
  resultB.SetOwnsObjects(false);
  for (T2DElement* e : resultA)
    Dest.Add(e);
  for (T2DElement* e : resultB)
    Dest.Add(e);
  resultA.Clear();
  resultB.Clear();
  return true;
}

} // namespace orv
