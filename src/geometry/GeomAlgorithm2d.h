// Algorithms that build new contours from existing ones: end points,
// tangents and side points of elements, element distances and snap points,
// merging of overlapping elements, splitting at mutual intersections,
// chaining by the sharpest turn, offsets (equidistant contours), fillets;
// contour nesting and orientation with the Boolean combination of two
// contours; and the comparison of two contours under rigid motions.
//
// Sides are relative to the direction of travel: left of a line from Pos1 to
// Pos2; for a counter-clockwise arc (ArcDir true) left is towards the centre.
// For a circle, Dir true means that the outside lies on the left (the reading
// of IsClockOtherWise).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Geometry2D.h"
#include "platform/Exceptions.h"

namespace orv {

// ---------------------------------------------------------------------------
// Element helpers

// Pos1 (AtStart) or Pos2 of a line or arc; (Center.x + R, Center.y) of a
// circle at both ends; other kinds raise E2DError "Invalid element type".
T2DPoint ElementEndPoint(const T2DElement& El, bool AtStart);
// The unit direction of travel at an end of a line or arc.
T2DPoint ElementEndTangent(const T2DElement& El, bool AtStart);
// The point Dist to the left of the element's middle.
T2DPoint ElementSidePoint(const T2DElement& El, double Dist);

double LinesDistance(const T2DLine& L1, const T2DLine& L2);
double LineArcDistance(const T2DLine& L, const T2DArc& A);
double ArcsDistance(const T2DArc& A1, const T2DArc& A2);
// 0 when the elements meet; circles and ellipses raise.
double ElementsDistance(const T2DElement& E1, const T2DElement& E2);
// The smallest ElementsDistance between El and the elements of List (1e25
// for an empty list).
double ContourElementDistance(const T2DElemList& List, const T2DElement& El);

// Snap point kinds offered by FindNearestSnapPoint.
constexpr int SnapEnds = 1;    // ends of lines and arcs, Kind 0
constexpr int SnapMiddles = 2; // middles of lines and arcs, Kind 1
constexpr int SnapCentres = 4; // centres of arcs and circles, Kind 2

// The candidate strictly nearer to P than Distance (which drops to each
// distance taken); true when any was taken.
bool FindNearestSnapPoint(const T2DElemList& Contour, const T2DPoint& P, double& Distance, T2DPoint& SnapPoint,
                          int Flags, int& Kind);

// ---------------------------------------------------------------------------
// Merging

// The union of two overlapping collinear lines, running in the positive x
// (or y) direction; nullptr when they do not overlap.
std::unique_ptr<T2DLine> MergeCollinearLines(const T2DLine& L1, const T2DLine& L2);
// The union of two overlapping arcs of one circle: an arc, or a circle when
// they close up; nullptr when they do not overlap.
std::unique_ptr<T2DElement> MergeArcs(const T2DArc& A1, const T2DArc& A2);
// Merges overlapping lines, arcs and circles of the list in place.
void MergeOverlappingElements(T2DElemList& List);

// ---------------------------------------------------------------------------
// Splitting and chaining

// The points where El meets the elements of List (El itself skipped), sorted
// along El without duplicates; the ends of a line or arc are left out.
void CollectSplitPoints(const T2DElement& El, const T2DElemList& List, T2DPointList& Points);
// Appends the pieces of Src's elements, split at their intersections with
// Others, to Dest. Every piece takes its source element's Data.
void SplitElementsAtIntersections(const T2DElemList& Src, const T2DElemList& Others, T2DElemList& Dest);
// The element of List that continues Cur with the sharpest left turn (right
// turn with Reverse). Candidates arriving backwards are reversed in place.
bool FindNextElement(T2DElemList& List, const T2DElement& Cur, bool Reverse, int& Index);
// Moves one chain, built by the sharpest-turn rule, from Src to Dest.
void ChainElements(T2DElemList& Src, T2DElemList& Dest);

// ---------------------------------------------------------------------------
// Offsets and fillets

// The marker in Data of offset lines and arcs (caps and connecting lines
// have nullptr). Never dereferenced.
extern void* const OffsetPieceMarker;

// Appends the offset of El by Dist to its left (a negative Dist to the
// right), with round caps at both ends when asked.
void OffsetElement(const T2DElement& El, T2DElemList& List, bool RoundCaps, double Dist);
// Trims or extends two consecutive offset elements to meet; connecting lines
// are appended to List.
void JoinOffsetElements(T2DElement& A, T2DElement& B, T2DElemList& List);
// The equidistant contour of Src at distance Dist. Mode 0 chains it from the
// piece nearest Pos, Mode 1 gives the unordered pieces, Mode 2 the pieces
// with the start piece first. Dest is expected empty.
void OffsetContour(const T2DElemList& Src, T2DElemList& Dest, const T2DPoint& Pos, double Dist, bool SharpCorners,
                   int Mode);

// Copies moved by Dist towards the side of SidePoint.
std::unique_ptr<T2DLine> OffsetLineToPoint(const T2DLine& L, const T2DPoint& SidePoint, double Dist);
std::unique_ptr<T2DArc> OffsetArcToPoint(const T2DArc& A, const T2DPoint& SidePoint, double Dist);
// nullptr for circles and other kinds.
std::unique_ptr<T2DElement> OffsetElementToPoint(const T2DElement& El, const T2DPoint& SidePoint, double Dist);

// The arc of the given radius rounding the corner between A and B on
// SidePoint's side, never longer than a half turn; A and B are trimmed to
// its ends. nullptr (nothing trimmed) when there is no fillet.
std::unique_ptr<T2DArc> CreateFilletArc(T2DElement& A, T2DElement& B, const T2DPoint& SidePoint, double Radius);

// ---------------------------------------------------------------------------
// Nesting, orientation and Boolean operations

// A two-dimensional table of bytes, zero after construction.
class TByteTable {
public:
  TByteTable(int32_t W, int32_t H);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Items[x, y] at y * Width + x; a combined position outside the table
  // raises ERangeError.
  uint8_t GetItem(int32_t x, int32_t y) const;
  void SetItem(int32_t x, int32_t y, uint8_t Value);

private:
  size_t Position(int32_t x, int32_t y) const;

  std::vector<uint8_t> FData;
  int32_t FWidth;
  int32_t FHeight;
};

// A closed contour with its nesting depth (0: inside no other contour).
class TOrderedContour : public T2DElemList {
public:
  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<TOrderedContour>(); }

  int32_t Level() const { return FLevel; }
  void SetLevel(int32_t Value) { FLevel = Value; }
  // A point of this contour (taken from its first element) lies inside Contour.
  bool IsInContour(const TOrderedContour& Contour) const;

private:
  int32_t FLevel = 0;
};

// Closed contours extracted from loose elements, with levels and
// orientation: even levels counter-clockwise, odd levels clockwise.
class TContoursList : public T2DElemList {
public:
  TContoursList();
  ~TContoursList() override;

  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<TContoursList>(); }

  T2DElemList& TempList() { return *FTempList; }
  TOrderedContour& Contour(int Index) const { return GetContour(Index); }
  TOrderedContour& GetContour(int Index) const;

  // Adds the closed chains of AContour's elements (copies; nested lists are
  // descended into, open chains dropped), then computes the levels of all
  // contours and orients them.
  void AddAndOrder(const T2DElemList& AContour);
  // Rebuilds List as a flat sequence of ordered, oriented closed contours;
  // true when anything is left.
  static bool OrderContourList(T2DElemList& List);
  // OrderContourList that, for a list owning plain elements, moves them
  // instead of copying (the same result, the same element objects).
  static bool OrderContourListInPlace(T2DElemList& List);

private:
  void ExtractContours(T2DElemList& Temp);
  void OrderLevels();

  std::unique_ptr<T2DElemList> FTempList;
};

// Mode 0: the point 0.001 to the left of El's middle lies inside Contour;
// 1: the point to the right; 2: either; 3: both; other modes false.
bool IsElementInside(const T2DElement& El, const T2DElemList& Contour, int Mode);

// Splits A and B at their mutual intersections and keeps in ResultA and
// ResultB the pieces of the outline of A minus B (Mode 0), of the union
// (Mode 1) or of the intersection (Mode 2). The pieces are not chained.
// False when either contour gives no closed contour.
bool ContoursBoolean(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& ResultA, T2DElemList& ResultB);
// ContoursBoolean, then A and B take their remaining pieces; false leaves
// them unchanged.
bool ContoursBooleanInPlace(T2DElemList& A, T2DElemList& B, int Mode);
// ContoursBoolean, then A's remaining pieces and B's are appended to Dest.
bool ContoursBooleanToList(const T2DElemList& A, const T2DElemList& B, int Mode, T2DElemList& Dest);

// ---------------------------------------------------------------------------
// Contour comparison

// Decides whether CmpContour2 describes the same shape as CmpContour1,
// possibly moved and turned (AllowTransform) or mirrored (AllowMirror), and
// keeps the motion found.
class TContourComparator {
public:
  virtual ~TContourComparator() = default;

  T2DElemList* CmpContour2() const { return FCmpContour2; }
  void SetCmpContour2(T2DElemList* Value) { FCmpContour2 = Value; }
  T2DElemList* CmpContour1() const { return FCmpContour1; }
  void SetCmpContour1(T2DElemList* Value) { FCmpContour1 = Value; }
  bool AllowTransform() const { return FAllowTransform; }
  void SetAllowTransform(bool Value) { FAllowTransform = Value; }
  bool AllowMirror() const { return FAllowMirror; }
  void SetAllowMirror(bool Value) { FAllowMirror = Value; }
  // The identity after a plain match; the motion mapping CmpContour2 (or its
  // mirror x -> -x after a mirrored match) onto CmpContour1.
  const T2DMatrix& NeedTransformation() const { return FNeedTransformation; }

  // Per-element test of descendants, called after the geometry matched.
  virtual bool ElemsMatch(int Index1, int Index2);
  // One-to-one greedy matching of the elements of List2 with List1's.
  virtual bool MatchContours(const T2DElemList& List1, const T2DElemList& List2, const T2DMatrix& Matrix);
  virtual bool Compare();

  // Geometric equality of two elements (Dir of circles and ellipses aside).
  static bool CompareElems(const T2DElement& Elem1, const T2DElement& Elem2);

protected:
  int FindMatchingElem(int Index, const T2DElemList& List);
  bool FindTransformation(const T2DElemList& List1, const T2DElemList& List2, T2DMatrix& Matrix,
                          const T2DMatrix& Start);
  bool TestTransformation(const T2DElemList& List1, const T2DElemList& List2, const T2DMatrix& M,
                          const T2DMatrix& Start);

private:
  bool MatchBySegments(const T2DElemList& List1, const T2DElemList& List2, T2DMatrix& Matrix, const T2DMatrix& Start,
                       const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& Q1, const T2DPoint& Q2);

  T2DElemList* FCmpContour2 = nullptr;
  T2DElemList* FCmpContour1 = nullptr;
  bool FAllowTransform = false;
  bool FAllowMirror = false;
  T2DMatrix FNeedTransformation;
};

} // namespace orv
