// Comparison of two contours, plain, moved and turned, or mirrored.
#include <cmath>

#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

// Absolute, and shared by radii, lengths and the ellipse axis angle; points go through SamePoint2D
// instead.
constexpr double Tolerance = 0.001;

} // namespace

// Elements of different types simply don't match; a type outside the four handled raises only when
// both sides have it.
bool TContourComparator::CompareElems(const T2DElement& Elem1, const T2DElement& Elem2) {
  auto checkKind = [](const T2DElement& E) {
    switch (E.ElType()) {
    case T2DElementType::etLine:
    case T2DElementType::etArc:
    case T2DElementType::etCircle:
    case T2DElementType::etEllipse: return;
    default: throw E2DError::CreateInvalidElType(E);
    }
  };
  if (Elem1.ElType() != Elem2.ElType()) return false;
  checkKind(Elem1);
  switch (Elem1.ElType()) {
  case T2DElementType::etLine: {
    const T2DLine &a = Elem1.AsLine(), &b = Elem2.AsLine();
    // Direction is ignored: a line from (0,0) to (5,0) matches one from (5,0) to (0,0).
    return (SamePoint2D(a.Pos1, b.Pos1) && SamePoint2D(a.Pos2, b.Pos2)) ||
           (SamePoint2D(a.Pos1, b.Pos2) && SamePoint2D(a.Pos2, b.Pos1));
  }
  case T2DElementType::etArc: {
    const T2DArc &a = Elem1.AsArc(), &b = Elem2.AsArc();
    if (!SamePoint2D(a.Center, b.Center)) return false;
    // An arc run the other way covers the same curve with its ends swapped, so opposite directions
    // compare crosswise.
    if (a.ArcDir == b.ArcDir) return SamePoint2D(a.Pos1, b.Pos1) && SamePoint2D(a.Pos2, b.Pos2);
    return SamePoint2D(a.Pos1, b.Pos2) && SamePoint2D(a.Pos2, b.Pos1);
  }
  case T2DElementType::etCircle: {
    const T2DCircle &a = Elem1.AsCircle(), &b = Elem2.AsCircle();
    return std::fabs(a.CirRadius - b.CirRadius) < Tolerance && SamePoint2D(a.Center, b.Center);
  }
  default: {
    const T2DEllipse &a = Elem1.AsEllipse(), &b = Elem2.AsEllipse();
    return std::fabs(a.MajorRadius - b.MajorRadius) < Tolerance &&
           std::fabs(a.MinorRadius - b.MinorRadius) < Tolerance &&
           std::fabs(a.MajorAxisAngle - b.MajorAxisAngle) < Tolerance && SamePoint2D(a.Center, b.Center);
  }
  }
}

bool TContourComparator::ElemsMatch(int, int) {
  return true;
}

// Index counts in FCmpContour1, so MatchContours has to be given that contour as List1. Slots
// already used are null and are skipped.
int TContourComparator::FindMatchingElem(int Index, const T2DElemList& List) {
  const T2DElement& elem = *FCmpContour1->Objects(Index);
  for (int j = 0; j < List.Count(); ++j) {
    const T2DElement* candidate = List.Objects(j);
    if (candidate && CompareElems(elem, *candidate) && ElemsMatch(Index, j)) return j;
  }
  return -1;
}

bool TContourComparator::MatchContours(const T2DElemList& List1, const T2DElemList& List2, const T2DMatrix&) {
  if (List1.Count() != List2.Count()) return false;
  T2DElemList work;
  work.SetOwnsObjects(false);
  work.AddList(List2, false);
  for (int i = 0; i < List1.Count(); ++i) {
    int j = FindMatchingElem(i, work);
    if (j < 0) return false;
    // Emptying the slot instead of removing it lets each element match only once and keeps j equal
    // to the place in List2.
    work.SetObjects(j, nullptr);
  }
  return true;
}

// Works on copies, leaving List2 unchanged. Start is what was already applied to List2, so the
// product stands for Start first, then M.
bool TContourComparator::TestTransformation(const T2DElemList& List1, const T2DElemList& List2, const T2DMatrix& M,
                                            const T2DMatrix& Start) {
  T2DElemList moved;
  moved.AddList(List2, true);
  moved.Transform(M);
  return MatchContours(List1, moved, Multiply2DMatrix(M, Start));
}

bool TContourComparator::MatchBySegments(const T2DElemList& List1, const T2DElemList& List2, T2DMatrix& Matrix,
                                         const T2DMatrix& Start, const T2DPoint& P1, const T2DPoint& P2,
                                         const T2DPoint& Q1, const T2DPoint& Q2) {
  // Turns P1-P2 to the direction of Q1-Q2, then shifts P1 onto Q1. For P (1,0)-(3,0) and Q
  // (5,5)-(5,7) the turn is 90 degrees, P1 goes to (0,1), the shift is (5,4), and P2 lands on
  // (5,7).
  double theta = DirectionAngle2D(Q1, Q2) - DirectionAngle2D(P1, P2);
  Matrix = Create2DRotationMatrix(theta);
  Matrix.m31 = Q1.x - (P1.x * Matrix.m11 + P1.y * Matrix.m21);
  Matrix.m32 = Q1.y - (P1.x * Matrix.m12 + P1.y * Matrix.m22);
  return TestTransformation(List1, List2, Matrix, Start);
}

// The longest element of List1 is the anchor: any rigid move must carry an equally long element of
// List2 onto it, so only those placements are tried. Matrix is overwritten by each attempt and
// means something only on true.
bool TContourComparator::FindTransformation(const T2DElemList& List1, const T2DElemList& List2, T2DMatrix& Matrix,
                                            const T2DMatrix& Start) {
  const T2DElement* longest = nullptr;
  double length = 0;
  for (const T2DElement* e : List1) {
    double l = e->ObjLength();
    if (l > length) {
      length = l;
      longest = e;
    }
  }
  if (!longest || length < Tolerance) return false;
  for (const T2DElement* x : List2) {
    if (x->ElType() != longest->ElType() || !(std::fabs(x->ObjLength() - length) < Tolerance)) continue;
    T2DPoint p1, p2, q1, q2;
    if (longest->IsLine()) {
      p1 = x->AsLine().Pos1;
      p2 = x->AsLine().Pos2;
      q1 = longest->AsLine().Pos1;
      q2 = longest->AsLine().Pos2;
    } else if (longest->IsArc()) {
      // Equal length doesn't make arcs equal: radius 10 over 1 radian is as long as radius 5 over
      // 2.
      if (!(std::fabs(x->AsArc().ArcRadius() - longest->AsArc().ArcRadius()) < Tolerance)) continue;
      p1 = x->AsArc().Pos1;
      p2 = x->AsArc().Pos2;
      q1 = longest->AsArc().Pos1;
      q2 = longest->AsArc().Pos2;
    } else {
      // A circle or ellipse has no end points to fix a rotation, so with one as the anchor the
      // search finds nothing.
      continue;
    }
    if (MatchBySegments(List1, List2, Matrix, Start, p1, p2, q1, q2)) return true;
    // The partner may run the opposite way, so the anchor's ends are also tried swapped.
    if (MatchBySegments(List1, List2, Matrix, Start, p1, p2, q2, q1)) return true;
  }
  return false;
}

bool TContourComparator::Compare() {
  FNeedTransformation = Identity2DMatrix;
  if (MatchContours(*FCmpContour1, *FCmpContour2, Identity2DMatrix)) return true;
  if (!FAllowTransform) return false;
  if (FindTransformation(*FCmpContour1, *FCmpContour2, FNeedTransformation, Identity2DMatrix)) return true;
  if (FAllowMirror) {
    // One mirror axis is enough, since any other reflection is this one followed by a turn and a
    // shift. FNeedTransformation then holds only that later move, to be applied after the mirror.
    T2DMatrix mirror = Create2DScaleMatrix(-1, 1);
    T2DElemList mirrored;
    mirrored.AddList(*FCmpContour2, true);
    mirrored.Transform(mirror);
    return FindTransformation(*FCmpContour1, mirrored, FNeedTransformation, mirror);
  }
  return false;
}

} // namespace orv
