// Contour nesting and orientation, and the Boolean combination of two
// closed contours.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/GeomAlgorithm2d.Index.h"
#include "geometry/GeomAlgorithm2d.Plain.h"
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

// The ends of a line or an arc (the kind checked here, not again by a cast).
T2DPoint StartOf(const T2DElement& E) {
  return E.IsLine() ? static_cast<const T2DLine&>(E).Pos1 : static_cast<const T2DArc&>(E).Pos1;
}

T2DPoint EndOf(const T2DElement& E) {
  return E.IsLine() ? static_cast<const T2DLine&>(E).Pos2 : static_cast<const T2DArc&>(E).Pos2;
}

// FindContour(Dest, true) repeated over a list until it is empty, the
// elements leaving the list once at the end instead of one by one. A large
// list takes the adjoining elements from an end-point hash, a small one
// scans what is left of it, as FindContour does. The chains (indices into
// Items, in contour order), the elements turned round and whether each
// chain closed are those of the plain loop; nothing changes owner here.
// The chains one after the other in Items, chain k ending at Ends[k].
struct TChains {
  std::vector<int> Items;
  std::vector<int> Ends;
  std::vector<uint8_t> Closed;
  std::vector<uint8_t> Taken;
  std::vector<int> Backwards;
  // One chain's elements on their way into its contour (not owned): its
  // room stays for the next chain and the next call.
  T2DElemList Chain;
  TChains() { Chain.SetOwnsObjects(false); }
  void Clear() {
    Items.clear();
    Ends.clear();
    Closed.clear();
    Taken.clear();
    Backwards.clear();
  }
};

void FindContoursOnce(const std::vector<T2DElement*>& Items, bool Hashed, TChains& Chains) {
  const int n = static_cast<int>(Items.size());
  Chains.Clear();
  Chains.Items.reserve(n);
  std::vector<uint8_t>& taken = Chains.Taken;
  taken.assign(n, 0);
  // Every element below this one is taken.
  int lowest = 0;
  auto take = [&](int i) {
    taken[i] = 1;
    while (lowest < n && taken[lowest])
      ++lowest;
  };
  // Built when first needed, over the elements not taken by then (the only
  // ones it can be asked for later): pieces that follow each other in the
  // list seldom need it.
  std::unique_ptr<geomindex::TEndPointHash> hash;
  std::vector<int> candidates;
  // Candidate I has an end at E; turned to run away from E.
  auto adjoins = [&](int I, const T2DPoint& E) {
    T2DElement& candidate = *Items[I];
    if (!IsLineOrArc(candidate)) return false;
    if (StartOf(candidate) == E) return true;
    if (EndOf(candidate) == E) {
      candidate.InvertDirection();
      return true;
    }
    return false;
  };
  // The first line or arc left with an end at E, turned to run away from E.
  // The lowest element left is that one when it has such an end.
  auto adjoining = [&](const T2DPoint& E) {
    if (lowest < n && adjoins(lowest, E)) return lowest;
    if (!Hashed) {
      for (int i = lowest + 1; i < n; ++i)
        if (!taken[i] && adjoins(i, E)) return i;
      return -1;
    }
    if (!hash) {
      std::vector<T2DElement*> left(Items.size(), nullptr);
      for (int i = lowest; i < n; ++i)
        if (!taken[i]) left[i] = Items[i];
      hash = std::make_unique<geomindex::TEndPointHash>(left);
    }
    hash->Query(E, candidates);
    for (int i : candidates)
      if (i != lowest && !taken[i] && adjoins(i, E)) return i;
    return -1;
  };

  std::vector<int>& chain = Chains.Items;
  std::vector<int>& backwards = Chains.Backwards;
  for (int first = 0; first < n; ++first) {
    if (taken[first]) continue;
    take(first);
    const size_t chainStart = chain.size();
    chain.push_back(first);
    bool closed = false;
    const T2DElement& head = *Items[first];
    if (head.IsCircle() || head.IsEllipse()) {
      closed = true;
    } else if (IsLineOrArc(head)) {
      T2DPoint start = StartOf(head), end = EndOf(head);
      for (int i = adjoining(end); i >= 0; i = adjoining(end)) {
        take(i);
        chain.push_back(i);
        end = EndOf(*Items[i]);
      }
      const T2DPoint forwardEnd = end;
      backwards.clear();
      if (!(forwardEnd == start)) {
        end = start;
        for (int i = adjoining(end); i >= 0; i = adjoining(end)) {
          take(i);
          backwards.push_back(i);
          Items[i]->InvertDirection();
          end = StartOf(*Items[i]);
        }
      }
      // The elements found backwards stand before the first, the last found
      // in front.
      chain.insert(chain.begin() + chainStart, backwards.rbegin(), backwards.rend());
      closed = chain.size() - chainStart >= 2 && forwardEnd == start;
    }
    Chains.Ends.push_back(static_cast<int>(chain.size()));
    Chains.Closed.push_back(closed ? 1 : 0);
  }
}

} // namespace

// Moves the elements of the non-owning working list into closed contours
// (appended to Contours in the order of their first elements) and frees
// the elements of open chains.
void TContoursList::ExtractContours(T2DElemList& Temp) {
  // Scanning what is left at every step is cheap: the hash pays only for
  // long lists.
  constexpr int HashThreshold = 512;
  // The working arrays wait for the next call of the thread; a call made
  // while one runs (none is today) would find none and make its own.
  thread_local std::unique_ptr<TChains> spare;
  thread_local std::vector<T2DElement*> spareItems;
  std::unique_ptr<TChains> chains = spare ? std::move(spare) : std::make_unique<TChains>();
  std::vector<T2DElement*> items;
  items.swap(spareItems);
  struct TGiveBack {
    std::unique_ptr<TChains>& Chains;
    std::vector<T2DElement*>& Items;
    ~TGiveBack() {
      // Only modest arrays are kept.
      if (Chains->Items.capacity() <= 65536 && !spare) spare = std::move(Chains);
      if (Items.capacity() <= 65536 && Items.capacity() > spareItems.capacity()) {
        Items.clear();
        Items.swap(spareItems);
      }
    }
  } giveBack{chains, items};
  items.assign(Temp.begin(), Temp.end());
  FindContoursOnce(items, Temp.Count() >= HashThreshold, *chains);
  // From here every element belongs to exactly one chain: the chains not
  // yet handed over are freed when an exception passes.
  Temp.Clear();
  // A chain gathered here goes into its contour in one step, with room
  // for it taken first; the elements stay those of Items until then.
  T2DElemList& chainList = chains->Chain;
  try {
    int from = 0;
    for (size_t k = 0; k < chains->Ends.size(); from = chains->Ends[k], ++k) {
      const int* begin = chains->Items.data() + from;
      const int* end = chains->Items.data() + chains->Ends[k];
      if (!chains->Closed[k]) {
        for (const int* i = begin; i != end; ++i)
          delete std::exchange(items[*i], nullptr);
        continue;
      }
      auto contour = std::make_unique<TOrderedContour>();
      chainList.Clear();
      for (const int* i = begin; i != end; ++i)
        chainList.Add(items[*i]);
      contour->AddList(chainList, false);
      for (const int* i = begin; i != end; ++i)
        items[*i] = nullptr;
      Add(std::move(contour));
    }
    chainList.Clear();
  } catch (...) {
    chainList.Clear();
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
  // contours list when an exception passes), then to their contours. The
  // working list takes over the list's entries and room in one step.
  temp.TakeItems(List);
  contours.ExtractContours(temp);
  // The list gets its room back before it takes the contours' elements.
  List.TakeItems(temp);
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

// The pieces of an ordered list by the element of an operand they were cut
// from: those of element s stand at Pieces[Start[s]] .. Pieces[Start[s + 1]
// - 1] in the list, and Grid holds the operand's elements, their boxes
// widened as much as the inside tests widen them.
struct TPieceMap {
  geomindex::TElementBoxIndex* Grid = nullptr;
  const int* Start = nullptr;
  const int* Pieces = nullptr;
};

// IsPointInside of one list, answered with a grid over its elements for a
// large list: the same random directions are drawn and the same crossings
// counted, only the elements the ray cannot reach are passed over. Given
// the map of the list's pieces, the grid is that of the elements they were
// cut from: a piece lies within its element's box, so the pieces of the
// elements found hold every piece a grid of their own would find.
class TInsideTester {
public:
  explicit TInsideTester(const T2DElemList& List, const TPieceMap* Map = nullptr)
      : FList(List), FItems(List.Count() > 0 ? &*List.begin() : nullptr) {
    const bool large = List.Count() >= geomindex::IndexThreshold;
    if (large && !(Map && Map->Grid)) {
      FIndex = std::make_unique<geomindex::TElementBoxIndex>(List, NearMargin, RayGridDensity);
      return;
    }
    if (large) FMap = Map;
    const int n = List.Count();
    geomindex::TBoxSidesStore store(*FSides);
    store.Reset(n);
    T2DPoint mn, mx;
    for (int i = 0; i < n; ++i) {
      const T2DElement* e = FItems[i];
      bool boxed = true;
      if (e && e->IsLine()) {
        // ElementBox of a line, spelt out: every piece of both operands
        // passes here.
        const T2DLine& line = static_cast<const T2DLine&>(*e);
        mn = {std::min(line.Pos1.x, line.Pos2.x), std::min(line.Pos1.y, line.Pos2.y)};
        mx = {std::max(line.Pos1.x, line.Pos2.x), std::max(line.Pos1.y, line.Pos2.y)};
      } else if (e && (e->IsArc() || e->IsCircle() || e->IsEllipse())) {
        geomindex::ElementBox(*e, mn, mx);
      } else {
        boxed = false;
      }
      if (boxed) {
        mn = mn - NearMargin;
        mx = mx + NearMargin;
        // As the grid takes it: a box not finite meets everything.
        if (FMap && !(std::isfinite(mn.x) && std::isfinite(mn.y) && std::isfinite(mx.x) && std::isfinite(mx.y)))
          boxed = false;
      }
      if (!boxed) {
        mn = {-INFINITY, -INFINITY};
        mx = {INFINITY, INFINITY};
      }
      store.Set(i, mn, mx);
    }
    FBoxes = store.Sides();
  }

  bool IsPointInside(const T2DPoint& P) {
    if (!(FIndex || FMap) || FList.Count() == 1) return FList.IsPointInside(P);
    TRandomGenerator& random = GlobalRandom();
    double r1 = random.RandomFloat();
    double r2 = random.RandomFloat();
    T2DPoint d{r1 + 0.1, r2 + 0.1};
    int crossings = 0;
    if (FMap) {
      FMap->Grid->QueryRay(P, d, FCandidates);
      for (int s : FCandidates)
        for (int k = FMap->Start[s]; k < FMap->Start[s + 1]; ++k)
          crossings += ElementRayCrossings(*FItems[FMap->Pieces[k]], P, d);
      return crossings % 2 == 1;
    }
    FIndex->QueryRay(P, d, FCandidates);
    for (int i : FCandidates)
      crossings += ElementRayCrossings(*FItems[i], P, d);
    return crossings % 2 == 1;
  }

  // Whether the points P and Q lie on different sides of the list's
  // contours: the parity of the crossings of the segment P-Q with them.
  // -1 where the count cannot be trusted: an element ends near the segment,
  // touches it or runs along it, or P or Q lies on an element. The inside
  // test of a lone element goes by its own rule and is never carried.
  int CrossingParity(const T2DPoint& P, const T2DPoint& Q) {
    if (FList.Count() == 1) return -1;
    // Min2D and Max2D spelt out: a point handed back from a call is stored
    // in halves and read whole, which stalls the loads that follow.
    const T2DPoint mn{std::min(P.x, Q.x) - NearMargin, std::min(P.y, Q.y) - NearMargin};
    const T2DPoint mx{std::max(P.x, Q.x) + NearMargin, std::max(P.y, Q.y) + NearMargin};
    // The segment's direction and length, the same for every element.
    const T2DPoint d = Q - P;
    const double len = d.Length();
    if (!(len > 0)) return 0;
    int crossings = 0;
    auto add = [&](int i) {
      int n = SegmentCrossings(*FItems[i], P, Q, d, len);
      if (n < 0) return false;
      crossings += n;
      return true;
    };
    auto meets = [&](int i) {
      return !(FBoxes.MaxX[i] < mn.x || mx.x < FBoxes.MinX[i] || FBoxes.MaxY[i] < mn.y || mx.y < FBoxes.MinY[i]);
    };
    if (FMap) {
      FMap->Grid->QueryUnordered(mn, mx, FCandidates);
      for (int s : FCandidates)
        for (int k = FMap->Start[s]; k < FMap->Start[s + 1]; ++k) {
          const int i = FMap->Pieces[k];
          if (meets(i) && !add(i)) return -1;
        }
    } else if (FIndex) {
      FIndex->QueryUnordered(mn, mx, FCandidates);
      for (int i : FCandidates)
        if (FIndex->BoxMeets(i, mn, mx) && !add(i)) return -1;
    } else {
      // The boxes met are marked first, 64 at a time, and their elements
      // counted in list order afterwards.
      for (int base = 0; base < FBoxes.Count; base += 64)
        for (uint64_t hits = geomindex::MeetingBoxes(FBoxes, base, mn, mx); hits != 0; hits &= hits - 1)
          if (!add(base + std::countr_zero(hits))) return -1;
    }
    return crossings % 2;
  }

private:
  // Far more than the side offset of the inside tests and the tolerances of
  // the split search.
  static constexpr double NearMargin = 0.01;
  // A ray passes a row of cells each; finer cells than the split search's
  // hand it fewer elements to test.
  static constexpr double RayGridDensity = 1;
  // An end of an element this near the segment makes the count doubtful:
  // the ends of a closed contour meet only within the point tolerance (0.001
  // in each coordinate), and a segment slipping through such a gap passes
  // within half its width of one of them. The side points stand 0.001 from
  // the pieces that end at a crossing.
  static constexpr double EndGuard = 0.00075;
  // EndGuard and a margin for the rounding of the two distances, which
  // stays below a millionth of a millimetre for coordinates up to 1e8.
  static constexpr double FarFromCarrier = EndGuard * 1.01;
  // Nearer than this to a carrier line or circle, a point's side is left to
  // the ray test.
  static constexpr double SideGuard = 1e-7;
  // D is Q - P, Len its length (positive).
  static int SegmentCrossings(const T2DElement& E, const T2DPoint& P, const T2DPoint& Q, const T2DPoint& D,
                              const double Len) {
    auto nearSegment = [&](const T2DPoint& X) { return DistanceToSegment2D(X, P, Q) < EndGuard; };
    switch (E.ElType()) {
    case T2DElementType::etLine: {
      const T2DLine& line = static_cast<const T2DLine&>(E);
      // The ends of the line on either side of the segment's carrier...
      double a1 = D / (line.Pos1 - P), a2 = D / (line.Pos2 - P);
      // (both clear of it on one side: the usual case, settled at once)
      const double clear = EndGuard * Len;
      if ((a1 > clear && a2 > clear) || (a1 < -clear && a2 < -clear)) return 0;
      // |a| / Len is an end's distance from the carrier, never more than
      // its distance from the segment: an end clearly beyond EndGuard from
      // the carrier is not near the segment.
      const double far = FarFromCarrier * Len;
      if ((!(std::fabs(a1) > far) && nearSegment(line.Pos1)) || (!(std::fabs(a2) > far) && nearSegment(line.Pos2)))
        return -1;
      if ((a1 > 0) == (a2 > 0)) return 0;
      // ... and the segment's ends on either side of the line's.
      T2DPoint s = line.Pos2 - line.Pos1;
      double sl = s.Length();
      double b1 = s / (P - line.Pos1) / sl, b2 = s / (Q - line.Pos1) / sl;
      if (std::fabs(b1) < SideGuard || std::fabs(b2) < SideGuard) return -1;
      return (b1 > 0) != (b2 > 0) ? 1 : 0;
    }
    case T2DElementType::etArc: {
      const T2DArc& arc = static_cast<const T2DArc&>(E);
      const double r = arc.ArcRadius();
      const T2DPoint u = D / Len, w = P - arc.Center;
      // The foot of the centre on the segment's carrier, at tc along it.
      const double tc = -(w * u);
      const double h = std::fabs(u / w);
      if (std::fabs(h - r) < SideGuard) return -1;
      if (h > r) return 0;
      if (Distance2D(arc.Pos1, arc.Pos2) < 2 * EndGuard) return -1; // empty or a full turn
      const double half = std::sqrt((r - h) * (r + h));
      int count = 0;
      for (double t : {tc - half, tc + half}) {
        if (std::fabs(t) < SideGuard || std::fabs(t - Len) < SideGuard) return -1;
        if (t < 0 || t > Len) continue;
        T2DPoint x = P + u * t;
        if (Distance2D(x, arc.Pos1) < EndGuard || Distance2D(x, arc.Pos2) < EndGuard) return -1;
        if (PointsTurnLeft(x, arc.Pos1, arc.Pos2) != arc.ArcDir) ++count;
      }
      return count;
    }
    case T2DElementType::etCircle:
    case T2DElementType::etEllipse:
      // These count by whether the point lies within them, whatever the
      // ray.
      return ElementRayCrossings(E, P, D) != ElementRayCrossings(E, Q, D) ? 1 : 0;
    default: return 0;
    }
  }

  const T2DElemList& FList;
  // The list does not change while it is tested against.
  T2DElement* const* FItems;
  std::unique_ptr<geomindex::TElementBoxIndex> FIndex;
  const TPieceMap* FMap = nullptr;
  // The testers of one Boolean live one after the other.
  geomindex::TScratch<double> FSides;
  // The widened boxes (in FSides).
  geomindex::TBoxSides FBoxes;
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
// contour. Along a chain, the point beside one piece lies on the same side
// of the other contour as the point beside the piece before it unless the
// segment between the two crosses that contour an odd number of times: the
// state is carried from piece to piece and flipped at the crossings, and a
// ray is cast only at the start of a chain and where the count is doubtful.
// The point on the other side of a piece is reached the same way.
class TCarriedSides {
public:
  // Far (by the pieces' places in the list, may be null) marks with 1 the
  // pieces known to keep more than 0.01 away from the other contour:
  // between the side points of two such pieces in a row nothing crosses an
  // odd number of times (the other contour would have to cross the pieces
  // or come within the side offset of them to get out of the triangle of
  // the two side points and their joint), nor between the two sides of one.
  // It marks with 2 the end pieces of cut lines whose half at the line's own
  // end keeps more than 0.0025 away: the joint with a far line there, and
  // the piece's middle, are as clear.
  TCarriedSides(const T2DElemList& Pieces, TInsideTester& Other, const uint8_t* Far)
      : FPieces(Pieces), FOther(Other), FFar(Far) {}

  // Starts the piece at Index (taken in list order).
  void Select(int Index) {
    const T2DElement& piece = *FPieces.begin()[Index];
    const bool carried = piece.IsLine() || piece.IsArc();
    const bool continues =
        carried && FPreviousCarried && Index == FPrevious + 1 && EndOf(*FPieces.begin()[FPrevious]) == StartOf(piece);
    FPiece = &piece;
    FRight = -1;
    FIsLine = piece.IsLine();
    if (FIsLine) {
      // ElementSidePoint of a line, its middle and offset kept for the
      // point on the other side (the same sums, the offset's sign turned).
      const T2DLine& line = static_cast<const T2DLine&>(piece);
      const T2DPoint d = line.Pos2 - line.Pos1;
      const double len = std::sqrt(d.x * d.x + d.y * d.y);
      const T2DPoint normal = len > 0 ? T2DPoint{-d.y / len, d.x / len} : T2DPoint{0, 1};
      FMiddle = (line.Pos1 + line.Pos2) / 2;
      FSide = normal * SideOffset;
      FLeftPoint = FMiddle + FSide;
    } else {
      FLeftPoint = ElementSidePoint(piece, SideOffset);
    }
    FLeft = -1;
    const uint8_t kind = FFar ? FFar[Index] : 0;
    FIsFar = kind == geomindex::TSplitRecord::kFar;
    FIsHalfClear = FIsLine && kind == geomindex::TSplitRecord::kHalfClear;
    if (continues) {
      // Two lines in a row, one far and the other with its half at the
      // joint clear: the other contour keeps away from the triangle of the
      // side points and the joint as between two far pieces.
      const bool clear =
          (FIsFar && FPreviousFar) ||
          (FIsLine && FPreviousIsLine && ((FIsFar && FPreviousHalfClear) || (FIsHalfClear && FPreviousFar)));
      int flip = clear ? 0 : FOther.CrossingParity(FPreviousLeftPoint, FLeftPoint);
      if (flip >= 0) FLeft = FPreviousLeft ^ flip;
    }
    if (FLeft < 0) FLeft = FOther.IsPointInside(FLeftPoint) ? 1 : 0;
    FPrevious = Index;
    FPreviousFar = FIsFar;
    FPreviousHalfClear = FIsHalfClear;
    FPreviousIsLine = FIsLine;
    FPreviousCarried = carried;
    FPreviousLeft = FLeft;
    FPreviousLeftPoint = FLeftPoint;
  }

  bool IsInside(int Mode) {
    switch (Mode) {
    case 0: return FLeft == 1;
    case 1: return Right();
    case 2: return FLeft == 1 || Right();
    case 3: return FLeft == 1 && Right();
    default: return false;
    }
  }

private:
  bool Right() {
    if (FRight < 0) {
      const T2DPoint p = FIsLine ? FMiddle - FSide : ElementSidePoint(*FPiece, -SideOffset);
      // A half clear holds the middle.
      int flip = FIsFar || FIsHalfClear ? 0 : FOther.CrossingParity(FLeftPoint, p);
      FRight = flip >= 0 ? FLeft ^ flip : (FOther.IsPointInside(p) ? 1 : 0);
    }
    return FRight == 1;
  }

  const T2DElemList& FPieces;
  TInsideTester& FOther;
  const uint8_t* FFar;
  const T2DElement* FPiece = nullptr;
  bool FIsLine = false;
  T2DPoint FMiddle, FSide;
  bool FIsFar = false, FPreviousFar = false;
  bool FIsHalfClear = false, FPreviousHalfClear = false, FPreviousIsLine = false;
  int FPrevious = -2;
  bool FPreviousCarried = false;
  int FPreviousLeft = 0;
  T2DPoint FPreviousLeftPoint;
  T2DPoint FLeftPoint;
  int FLeft = -1, FRight = -1;
};

// Every piece tested by rays of its own: the plain form that the carried
// states must agree with.
class TRaySides {
public:
  TRaySides(const T2DElemList& Pieces, TInsideTester& Other, const uint8_t*) : FPieces(Pieces), FOther(Other) {}
  void Select(int Index) { FPiece = FPieces.begin()[Index]; }
  bool IsInside(int Mode) { return ElementInside(*FPiece, FOther, Mode); }

private:
  const T2DElemList& FPieces;
  TInsideTester& FOther;
  const T2DElement* FPiece = nullptr;
};

// Marks the pieces of ResultA and ResultB that the mode drops, every piece
// judged against the other operand's whole ordered contour. The maps (may
// be null) give the testers the grids of the operands.
template <class TSides>
void MarkDropped(const T2DElemList& ResultA, const T2DElemList& ResultB, int Mode, std::vector<uint8_t>& DropA,
                 std::vector<uint8_t>& DropB, const uint8_t* FarA = nullptr, const uint8_t* FarB = nullptr,
                 const TPieceMap* MapA = nullptr, const TPieceMap* MapB = nullptr) {
  {
    TInsideTester insideB(ResultB, MapB);
    TSides sides(ResultA, insideB, FarA);
    for (int i = 0; i < ResultA.Count(); ++i) {
      sides.Select(i);
      switch (Mode) {
      case 0: DropA[i] = sides.IsInside(0); break;
      case 1: DropA[i] = sides.IsInside(1); break;
      case 2: DropA[i] = !sides.IsInside(0); break;
      default: break;
      }
    }
  }
  {
    TInsideTester insideA(ResultA, MapA);
    TSides sides(ResultB, insideA, FarB);
    for (int i = 0; i < ResultB.Count(); ++i) {
      sides.Select(i);
      switch (Mode) {
      case 0:
      case 2: DropB[i] = !sides.IsInside(3); break;
      case 1: DropB[i] = sides.IsInside(2); break;
      default: break;
      }
    }
  }
}

} // namespace

bool IsElementInside(const T2DElement& El, const T2DElemList& Contour, int Mode) {
  return ElementInside(El, Contour, Mode);
}

// ---------------------------------------------------------------------------
// Boolean operations

namespace {

// OrderContourListInPlace will order the list by moving its elements (the
// same objects), not by copying them.
bool HoldsMovedPieces(const T2DElemList& List) {
  if (!List.OwnsObjects()) return false;
  for (const T2DElement* e : List)
    if (!e || !(e->IsLine() || e->IsArc() || e->IsCircle() || e->IsEllipse())) return false;
  return true;
}

// Takes the marked elements out of the list. An owning list frees them; a
// list that does not own its elements frees only the copies this Boolean
// made (those not among Callers, sorted), the caller's own stay its own.
void DeleteMarked(T2DElemList& List, const std::vector<uint8_t>& Drop, const std::vector<T2DElement*>& Callers) {
  geomindex::TScratch<T2DElement*> scratch;
  std::vector<T2DElement*>& items = *scratch;
  items.assign(List.begin(), List.end());
  const bool owns = List.OwnsObjects();
  List.SetOwnsObjects(false);
  List.Clear();
  List.SetOwnsObjects(owns);
  // The list keeps its room: adding back allocates nothing.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!Drop[i])
      List.Add(items[i]);
    else if (owns || !std::binary_search(Callers.begin(), Callers.end(), items[i]))
      delete items[i];
  }
}

// The elements of a list that does not own them which the Boolean made
// (those not among Callers, sorted), sorted.
std::vector<T2DElement*> MadeElements(const T2DElemList& List, const std::vector<T2DElement*>& Callers) {
  std::vector<T2DElement*> made;
  if (List.OwnsObjects()) return made;
  for (T2DElement* e : List)
    if (!std::binary_search(Callers.begin(), Callers.end(), e)) made.push_back(e);
  std::sort(made.begin(), made.end());
  return made;
}

// Frees those of Made that the list no longer holds.
void FreeReplaced(const T2DElemList& List, const std::vector<T2DElement*>& Made) {
  if (Made.empty()) return;
  std::vector<T2DElement*> held(List.begin(), List.end());
  std::sort(held.begin(), held.end());
  for (T2DElement* e : Made)
    if (!std::binary_search(held.begin(), held.end(), e)) delete e;
}

// OrderContourListInPlace of an owning list whose lines and arcs already
// run as one closed chain in list order (each starting where the one before
// it ends, the last ending at the first's start): the extraction would
// chain them in that order from the first without turning any round, and
// the lone contour at level 0 is only turned when it runs clockwise. False,
// with nothing changed, for any other list.
bool OrderSingleChain(T2DElemList& List) {
  const int n = List.Count();
  if (n < 2 || !List.OwnsObjects()) return false;
  T2DElement* const* items = &*List.begin();
  if (!items[0] || !IsLineOrArc(*items[0])) return false;
  const T2DPoint start = StartOf(*items[0]);
  T2DPoint end = EndOf(*items[0]);
  for (int i = 1; i < n; ++i) {
    const T2DElement* e = items[i];
    if (!e || !IsLineOrArc(*e) || !(StartOf(*e) == end)) return false;
    end = EndOf(*e);
  }
  if (!(end == start)) return false;
  if (List.IsClockOtherWise()) List.InvertDirection();
  return true;
}

// The elements a list that does not own them held before the Boolean.
std::vector<T2DElement*> CallersElements(const T2DElemList& List) {
  std::vector<T2DElement*> items;
  if (!List.OwnsObjects()) items.assign(List.begin(), List.end());
  std::sort(items.begin(), items.end());
  return items;
}

// While the pieces of an operand pass through the ordering, each carries
// its place in the split's order in Data (they are this Boolean's own until
// it returns); Data is given back from the elements they were cut from
// once their places are read, or when an exception passes.
class TPieceTrack {
public:
  TPieceTrack(const T2DElemList& Operand, const std::vector<int>& Parents) : FOperand(Operand), FParents(Parents) {}
  ~TPieceTrack() {
    if (FList)
      for (T2DElement* e : *FList)
        Restore(*e);
  }
  TPieceTrack(const TPieceTrack&) = delete;
  TPieceTrack& operator=(const TPieceTrack&) = delete;

  // Numbers the pieces; List is where they go next.
  void Mark(const T2DElemList& Pieces, const T2DElemList& List) {
    intptr_t k = 0;
    for (T2DElement* e : Pieces)
      e->Data = reinterpret_cast<void*>(k++);
    FList = &List;
  }
  // The place in the split's order of each element of the list, and
  // whether it is far by it; Data is restored.
  void Read(std::vector<int>& Order, const std::vector<uint8_t>& Far, std::vector<uint8_t>& FarAt) {
    Order.clear();
    FarAt.clear();
    // Nothing may fail once the first element is restored.
    Order.reserve(size_t(FList->Count()));
    FarAt.reserve(size_t(FList->Count()));
    for (T2DElement* e : *FList) {
      const int k = static_cast<int>(reinterpret_cast<intptr_t>(e->Data));
      Order.push_back(k);
      FarAt.push_back(Far[k]);
      Restore(*e);
    }
    FList = nullptr;
  }

private:
  void Restore(T2DElement& E) const {
    const intptr_t k = reinterpret_cast<intptr_t>(E.Data);
    E.Data = FOperand.begin()[FParents[k]]->Data;
  }
  const T2DElemList& FOperand;
  const std::vector<int>& FParents;
  const T2DElemList* FList = nullptr;
};

// The far marks by place of the pieces the list holds (Kept: it holds the
// pieces themselves), given the far pieces' addresses in the split's order,
// and those of the pieces with a half clear. The ordering leaves most lists
// in the split's order or turns them round whole: the pieces then come in
// the order given or in the reverse one, and one walk finds them all.
// Otherwise they are searched for.
void MarkPieces(const T2DElemList& List, std::vector<const T2DElement*>& Marked, uint8_t Value,
                std::vector<uint8_t>& At) {
  const size_t n = size_t(List.Count()), m = Marked.size();
  if (m == 0 || n == 0) return;
  T2DElement* const* items = &*List.begin();
  // A walk that fails takes back the marks it made (no other mark has the
  // value).
  auto undo = [&] {
    for (uint8_t& at : At)
      if (at == Value) at = 0;
  };
  size_t j = 0;
  for (size_t i = 0; i < n && j < m; ++i)
    if (items[i] == Marked[j]) {
      At[i] = Value;
      ++j;
    }
  if (j == m) return;
  undo();
  j = m;
  for (size_t i = 0; i < n && j > 0; ++i)
    if (items[i] == Marked[j - 1]) {
      At[i] = Value;
      --j;
    }
  if (j == 0) return;
  undo();
  std::sort(Marked.begin(), Marked.end());
  for (size_t i = 0; i < n; ++i)
    if (std::binary_search(Marked.begin(), Marked.end(), items[i])) At[i] = Value;
}

void MarkFarPieces(const T2DElemList& List, std::vector<const T2DElement*>& Far,
                   std::vector<const T2DElement*>& HalfClear, bool Kept, std::vector<uint8_t>& At) {
  At.assign(size_t(List.Count()), 0);
  if (!Kept) return;
  MarkPieces(List, Far, geomindex::TSplitRecord::kFar, At);
  MarkPieces(List, HalfClear, geomindex::TSplitRecord::kHalfClear, At);
}

// The map of a list's pieces by their elements (Order: each piece's place
// in the split's order, Parents: the element of each by that order).
void BuildPieceMap(int Elements, const std::vector<int>& Order, const std::vector<int>& Parents,
                   geomindex::TElementBoxIndex* Grid, std::vector<int>& Start, std::vector<int>& Pieces,
                   TPieceMap& Map) {
  Start.assign(size_t(Elements) + 1, 0);
  for (int k : Order)
    ++Start[size_t(Parents[k]) + 1];
  for (size_t s = 1; s < Start.size(); ++s)
    Start[s] += Start[s - 1];
  Pieces.resize(Order.size());
  // The starts move on as the runs fill and are shifted back afterwards.
  for (size_t j = 0; j < Order.size(); ++j)
    Pieces[size_t(Start[size_t(Parents[Order[j]])]++)] = static_cast<int>(j);
  for (size_t s = Start.size() - 1; s > 0; --s)
    Start[s] = Start[s - 1];
  Start[0] = 0;
  Map = {Grid, Start.data(), Pieces.data()};
}

bool CombineContours(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& ResultA, T2DElemList& ResultB,
                     bool Plain) {
  const std::vector<T2DElement*> callersA = CallersElements(ResultA), callersB = CallersElements(ResultB);
  // Pieces that go whole into empty owning result lists are followed
  // through the ordering by their places, when an operand is long enough
  // for a grid: the inside tests then use the split's grids and its far
  // marks directly. Otherwise the far pieces are known by address.
  const bool tracked = !Plain && ResultA.Count() == 0 && ResultB.Count() == 0 && ResultA.OwnsObjects() &&
                       ResultB.OwnsObjects() &&
                       (A.Count() >= geomindex::IndexThreshold || B.Count() >= geomindex::IndexThreshold);
  geomindex::TScratch<int, 0> parentsA;
  geomindex::TScratch<int, 1> parentsB;
  geomindex::TScratch<uint8_t, 2> madeFarA;
  geomindex::TScratch<uint8_t, 3> madeFarB;
  TPieceTrack trackA(A, *parentsA), trackB(B, *parentsB);
  // The pieces far from the other operand (by address, sorted).
  geomindex::TScratch<const T2DElement*, 0> scratchFarA;
  geomindex::TScratch<const T2DElement*, 1> scratchFarB;
  std::vector<const T2DElement*>& farA = *scratchFarA;
  std::vector<const T2DElement*>& farB = *scratchFarB;
  geomindex::TScratch<const T2DElement*, 2> halfClearA;
  geomindex::TScratch<const T2DElement*, 3> halfClearB;
  geomindex::TSplitRecord recordA, recordB;
  if (tracked) {
    recordA.Parents = &*parentsA;
    recordA.Far = &*madeFarA;
    recordB.Parents = &*parentsB;
    recordB.Far = &*madeFarB;
  } else if (!Plain) {
    recordA.FarPieces = &farA;
    recordA.HalfClearPieces = &*halfClearA;
    recordB.FarPieces = &farB;
    recordB.HalfClearPieces = &*halfClearB;
  }
  const bool emptyA = ResultA.Count() == 0, emptyB = ResultB.Count() == 0;
  {
    T2DElemList piecesA, piecesB;
    // An empty owning result list (not an operand) takes the pieces
    // straight from the split; should the split fail, it is left empty.
    auto into = [&](T2DElemList& Result, bool Empty, T2DElemList& Pieces) -> T2DElemList& {
      return Empty && Result.OwnsObjects() && &Result != &A && &Result != &B ? Result : Pieces;
    };
    T2DElemList& intoA = into(ResultA, emptyA, piecesA);
    T2DElemList& intoB = into(ResultB, emptyB, piecesB);
    struct TEmptyOnFailure {
      T2DElemList* Lists[2];
      ~TEmptyOnFailure() {
        for (T2DElemList* list : Lists)
          if (list) list->Clear();
      }
    } emptyOnFailure{{&intoA == &ResultA ? &ResultA : nullptr, &intoB == &ResultB ? &ResultB : nullptr}};
    geomindex::SplitBothRecorded(A, B, intoA, recordA, intoB, recordB);
    emptyOnFailure.Lists[0] = emptyOnFailure.Lists[1] = nullptr;
    if (tracked) {
      trackA.Mark(intoA, ResultA);
      trackB.Mark(intoB, ResultB);
    }
    // The pieces are fresh: ordering may take them over instead of copies.
    for (auto [pieces, result] : {std::pair{&intoA, &ResultA}, std::pair{&intoB, &ResultB}}) {
      if (pieces == result) continue;
      if (result->OwnsObjects())
        result->TakeItems(*pieces);
      else
        result->AddList(*pieces, true);
    }
  }
  // The far pieces are known by address: only while the result lists hold
  // the pieces themselves, which ordering keeps in an owning list of plain
  // elements. A list that copies frees the pieces, and the copies may take
  // their addresses.
  // An owning list that was empty holds only the pieces: lines, arcs and
  // circles.
  const bool farKeptA = emptyA ? ResultA.OwnsObjects() : HoldsMovedPieces(ResultA);
  const bool farKeptB = emptyB ? ResultB.OwnsObjects() : HoldsMovedPieces(ResultB);
  // A list that does not own its elements is ordered by copying: the
  // copies this Boolean put there before are then its own to free.
  const std::vector<T2DElement*> madeA = MadeElements(ResultA, callersA), madeB = MadeElements(ResultB, callersB);
  bool orderedA = (!Plain && OrderSingleChain(ResultA)) || TContoursList::OrderContourListInPlace(ResultA);
  bool orderedB = (!Plain && OrderSingleChain(ResultB)) || TContoursList::OrderContourListInPlace(ResultB);
  FreeReplaced(ResultA, madeA);
  FreeReplaced(ResultB, madeB);
  geomindex::TScratch<int, 2> orderA;
  geomindex::TScratch<int, 3> orderB;
  geomindex::TScratch<uint8_t, 4> farAtA;
  geomindex::TScratch<uint8_t, 5> farAtB;
  if (tracked) {
    trackA.Read(*orderA, *madeFarA, *farAtA);
    trackB.Read(*orderB, *madeFarB, *farAtB);
  }
  if (!orderedA || !orderedB) return false;

  geomindex::TScratch<uint8_t, 0> scratchDropA;
  geomindex::TScratch<uint8_t, 1> scratchDropB;
  std::vector<uint8_t>& dropA = *scratchDropA;
  std::vector<uint8_t>& dropB = *scratchDropB;
  dropA.assign(ResultA.Count(), 0);
  dropB.assign(ResultB.Count(), 0);
  if (Plain) {
    MarkDropped<TRaySides>(ResultA, ResultB, Mode, dropA, dropB);
  } else if (tracked) {
    geomindex::TScratch<int, 4> startA;
    geomindex::TScratch<int, 5> piecesOfA;
    geomindex::TScratch<int, 6> startB;
    geomindex::TScratch<int, 7> piecesOfB;
    // A tester uses a grid only for a long list.
    TPieceMap mapA, mapB;
    const bool gridA = recordA.Grid && ResultA.Count() >= geomindex::IndexThreshold;
    const bool gridB = recordB.Grid && ResultB.Count() >= geomindex::IndexThreshold;
    if (gridA) BuildPieceMap(A.Count(), *orderA, *parentsA, recordA.Grid.get(), *startA, *piecesOfA, mapA);
    if (gridB) BuildPieceMap(B.Count(), *orderB, *parentsB, recordB.Grid.get(), *startB, *piecesOfB, mapB);
    MarkDropped<TCarriedSides>(ResultA, ResultB, Mode, dropA, dropB, farAtA->data(), farAtB->data(),
                               gridA ? &mapA : nullptr, gridB ? &mapB : nullptr);
  } else {
    // The far marks by place, of the pieces still held.
    MarkFarPieces(ResultA, farA, *halfClearA, farKeptA, *farAtA);
    MarkFarPieces(ResultB, farB, *halfClearB, farKeptB, *farAtB);
    MarkDropped<TCarriedSides>(ResultA, ResultB, Mode, dropA, dropB, farAtA->data(), farAtB->data());
  }
  DeleteMarked(ResultA, dropA, callersA);
  DeleteMarked(ResultB, dropB, callersB);
  return true;
}

} // namespace

bool ContoursBoolean(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& ResultA, T2DElemList& ResultB) {
  return CombineContours(A, B, Mode, ResultA, ResultB, false);
}

bool geomplain::ContoursBoolean(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& ResultA,
                                T2DElemList& ResultB) {
  return CombineContours(A, B, Mode, ResultA, ResultB, true);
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
  // Dest takes each list's pieces in one step (an empty Dest takes over the
  // list's room), and a list gives its pieces up only once Dest holds them.
  for (T2DElemList* result : {&resultA, &resultB})
    Dest.TakeItems(*result);
  return true;
}

} // namespace orv
