// The joint lines of a drawer range, the fastener positions along them and
// the placement of fasteners on the joint of two drawer panels.
#include <algorithm>
#include <cmath>
#include <utility>

#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Classes.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

namespace {

// The unit vector from Min to Max; the zero vector for a line of no length,
// so that a degenerate line gives finite positions.
TVector3d UnitDir(const TRange3d& line) {
  const TVector3d dir = line.Dir();
  const double length = dir.Length();
  if (length < NearZeroEpsilon) return ZeroVector;
  return dir / length;
}

// Trunc of a number of steps; a length that misses a whole number of steps
// only by rounding (a point taken through a panel's matrix) counts as that
// number.
double WholeSteps(double quotient) {
  return std::trunc(quotient + 1e-9);
}

// At most count positions along one line (the count of the rule already
// chosen).
void LinePositions(const TRange3d& setupVector, TVectorList& list, double count, double offsetSide, double step) {
  list.Clear();
  const TVector3d d = UnitDir(setupVector);
  const TVector3d a = setupVector.Min + d * offsetSide;
  const TVector3d b = setupVector.Max - d * offsetSide;
  const double dist = VectorDistance(a, b);
  double n = count;
  if (std::fabs(step) < GeomEpsilon)
    n = 0;
  else
    n = std::min(n, WholeSteps(dist / step) + 1);
  // The offsets overlap (or the line has no length): the shortened line
  // runs backwards, so the pattern would leave the joint. One fastener at
  // the middle at most.
  if ((b - a) * d <= 0) n = std::min(n, 1.0);
  if (n < 1) return;
  if (n < 2) {
    list.Add(VectorMidPoint(a, b));
    return;
  }
  const double k = WholeSteps(dist / step);
  const double m = k * step;
  const TVector3d first = a + d * ((dist - m) / 2);
  const double spacing = m / (n - 1);
  const auto total = static_cast<int32_t>(n);
  for (int32_t i = 0; i < total; ++i)
    list.Add(first + d * (spacing * i));
}

} // namespace

// ---------------------------------------------------------------------------
// TBoxRange

void TBoxRange::GetAlignVector(TBoxSideSet Sides, TBoxAxis& Axis, TBoxAlign& Align) {
  if (Sides.Contains(bsFacade)) {
    Sides.Exclude(bsFacade);
    Sides.Include(bsFront);
  }
  struct TEntry {
    TBoxSideSet Sides;
    TBoxAxis Axis;
    TBoxAlign Align;
  };
  static const TEntry Table[] = {
      {{bsLeft, bsBack}, bAxisY, baTopLeft},      {{bsRight, bsBack}, bAxisY, baTopRight},
      {{bsLeft, bsFront}, bAxisY, baBottomLeft},  {{bsRight, bsFront}, bAxisY, baBottomRight},
      {{bsLeft, bsBottom}, bAxisZ, baBottomLeft}, {{bsRight, bsBottom}, bAxisZ, baBottomRight},
      {{bsBack, bsBottom}, bAxisX, baBottomLeft}, {{bsFront, bsBottom}, bAxisX, baBottomRight},
  };
  for (const TEntry& e : Table)
    if (e.Sides == Sides) {
      Axis = e.Axis;
      Align = e.Align;
      return;
    }
  Axis = bAxisY;
  Align = baTopLeft;
}

TRange3d TBoxRange::GetEdge(const TRange3d& BoxGab, TBoxAxis Axis, TBoxAlign Align, const TRange3d& Initial) {
  const double x0 = BoxGab.Min.x, y0 = BoxGab.Min.y, z0 = BoxGab.Min.z;
  const double x1 = BoxGab.Max.x, y1 = BoxGab.Max.y, z1 = BoxGab.Max.z;
  const bool top = Align == baTopLeft || Align == baTopRight;
  const bool left = Align == baTopLeft || Align == baBottomLeft;
  switch (Axis) {
  case bAxisX: {
    // Top/bottom picks y, left/right the back or the front.
    const double y = top ? y1 : y0;
    const double z = left ? z0 : z1;
    return {{x0, y, z}, {x1, y, z}};
  }
  case bAxisY: {
    // Top/bottom picks the back or the front, left/right x.
    const double x = left ? x0 : x1;
    const double z = top ? z0 : z1;
    return {{x, y0, z}, {x, y1, z}};
  }
  case bAxisZ: {
    const double x = left ? x0 : x1;
    const double y = top ? y1 : y0;
    return {{x, y, z0}, {x, y, z1}};
  }
  default: return Initial;
  }
}

TRange3d TBoxRange::GetEdgePlanes(const TRange3d& BoxGab, TBoxSideSet Sides) {
  TBoxAxis axis;
  TBoxAlign align;
  GetAlignVector(Sides, axis, align);
  return GetEdge(BoxGab, axis, align);
}

TRange3d TBoxRange::GetEdgeRange(const TRange3d& PlaneGab, TBoxAxis Axis) {
  TRange3d result = PlaneGab;
  if (Axis == bAxisX)
    result.Max.y = result.Min.y;
  else if (Axis == bAxisY)
    result.Max.x = result.Min.x;
  return result;
}

// ---------------------------------------------------------------------------
// TBoxSetupFastCalcPos

void TBoxSetupFastCalcPos::GetFastPositions(const TRange3d& SetupVector, TVectorList& List, bool Additional,
                                            const TBoxSetupFastener& AParams) {
  const double length = SetupVector.Length();
  const int32_t count = Additional ? AParams.FastAdditionalCount(length) : AParams.FastMainCount(length);
  LinePositions(SetupVector, List, count, AParams.FOffsetSide, AParams.FStep);
}

void TBoxSetupFastCalcPos::GetFastAddPositions(const TRange3d& SetupVector, TVectorList& List,
                                               const TBoxSetupFastener& AParams) {
  List.Clear();
  TVectorList main;
  GetFastPositions(SetupVector, main, false, AParams);
  GetFastMainAddPositions(SetupVector, main, List, AParams);
}

void TBoxSetupFastCalcPos::GetFastMainAddPositions(const TRange3d& SetupVector, const TVectorList& ListMain,
                                                   TVectorList& List, const TBoxSetupFastener& AParams) {
  const TVector3d d = UnitDir(SetupVector);
  const TVector3d ds = d * AParams.FStep;
  const double length = SetupVector.Length();
  const int32_t c = AParams.FastAdditionalCount(length);
  const int32_t m = ListMain.Count();
  if (m == 0) {
    GetFastPositions(SetupVector, List, true, AParams);
    return;
  }
  if (c < 1 || c > 3 || m > 3) return;
  const TVector3d m0 = ListMain[0];
  switch (m) {
  case 1:
    if (c == 1) {
      List.Add(m0 - ds);
    } else {
      // Two additional fasteners over the line, for three also one before
      // the main fastener.
      TVectorList add;
      if (c == 2)
        GetFastPositions(SetupVector, add, true, AParams);
      else
        LinePositions(SetupVector, add, 2, AParams.FOffsetSide, AParams.FStep);
      List.AddFromList(add);
      if (c == 3) List.Add(m0 - ds);
    }
    break;
  case 2: {
    const TVector3d m1 = ListMain[1];
    if (c == 1) {
      List.Add(VectorMidPoint(m0, m1));
    } else {
      List.Add(m0 + ds);
      List.Add(m1 - ds);
      if (c == 3) List.Add(VectorMidPoint(m0, m1));
    }
    break;
  }
  case 3: {
    const TVector3d m1 = ListMain[1];
    const TVector3d m2 = ListMain[2];
    if (c == 1) {
      List.Add(m1 - ds);
    } else {
      List.Add(m0 + ds);
      if (c == 3) List.Add(m1 - ds);
      List.Add(m2 - ds);
    }
    break;
  }
  default: break;
  }
}

void TBoxSetupFastCalcPos::GetFastFacadePositions(const TRange3d& SetupVector, TVectorList& List,
                                                  const TBoxSetupFastener& Params, const TBoxSetupFastener& ParamsAdd,
                                                  bool FastAdditional) {
  List.Clear();
  TVectorList xs, ys;
  GetFastPositions(TBoxRange::GetEdgeRange(SetupVector, bAxisX), xs, false, Params);
  GetFastPositions(TBoxRange::GetEdgeRange(SetupVector, bAxisY), ys, FastAdditional, ParamsAdd);
  if (xs.Count() == 0 || ys.Count() == 0) return;
  for (int32_t i = 0; i < xs.Count(); ++i)
    for (int32_t j = 0; j < ys.Count(); ++j) {
      const TVector3d y = ys[j];
      List.Add(xs[i].x, y.y, y.z);
    }
}

void TBoxSetupFastCalcPos::GetFastBottomDVPPositions(const TRange3d& SetupVector, TVectorList& List,
                                                     const TBoxSetupFastener& AParams) {
  List.Clear();
  const TVector3d d = UnitDir(SetupVector);
  const double length = SetupVector.Length();
  // Without a spacing one nail at the middle.
  const double n = AParams.FOffsetSide > 0 ? WholeSteps(length / AParams.FOffsetSide) + 1 : 1;
  if (n < 2) {
    List.Add(SetupVector.Min + d * (length / 2));
    return;
  }
  const double spacing = length / (n - 1);
  const auto total = static_cast<int32_t>(n);
  for (int32_t i = 0; i < total; ++i)
    List.Add(SetupVector.Min + d * (spacing * i));
}

// ---------------------------------------------------------------------------
// TBoxSetupFasteners

namespace {

TVector3d GlobalCentre(const TObject3D& obj) {
  TVector3d min, max;
  obj.GetGlobalGabarits(min, max);
  return VectorMidPoint(min, max);
}

// The centre of other's box in the coordinates of panel.
TVector3d CentreIn(const TFurnPanel& panel, const TObject3D& other) {
  return panel.GlobalToObject(GlobalCentre(other));
}

TVector3d ProjectOnLine(const TVector3d& p, const TVector3d& origin, const TVector3d& unitDir) {
  return origin + unitDir * ((p - origin) * unitDir);
}

// Turns the fastener so that its Z axis runs along zDir and its Y axis
// along yDir, both global; the rotation is relative to the fastener's
// owner.
void OrientGlobal(TFastener& fast, const TVector3d& zDir, const TVector3d& yDir) {
  TVector3d z = zDir, y = yDir;
  if (const T3DObjectList* owner = fast.Owner()) {
    z = owner->NGlobalToObject(z);
    y = owner->NGlobalToObject(y);
  }
  fast.SetRotMatrix(CreateOrientationMatrix(z, y));
}

} // namespace

TBoxSetupFasteners::TBoxSetupFasteners(const TBoxSetupFastener* Params, T3DObjectList* Owner)
    : FOwner(Owner), FSetupParams(Params), FPositions(std::make_unique<TVectorList>()) {}

TBoxSetupFasteners::~TBoxSetupFasteners() = default;

void TBoxSetupFasteners::SetSides(TBoxSide Side1, TBoxSide Side2) {
  FSide1 = Side1;
  FSide2 = Side2;
}

void TBoxSetupFasteners::SetupFast() {
  SetupFastExt(nullptr, nullptr);
}

void TBoxSetupFasteners::DefaultPositions(const TRange3d& Segment, TVectorList& List) const {
  List.Clear();
  if (!FSetupParams) return;
  if (FIsAdditionalFast)
    TBoxSetupFastCalcPos::GetFastAddPositions(Segment, List, *FSetupParams);
  else
    TBoxSetupFastCalcPos::GetFastPositions(Segment, List, false, *FSetupParams);
}

void TBoxSetupFasteners::SetupFastExt(const TSetupFastProc& Action, const TBoxSetupFastGetVector& ActionGetVector) {
  if (!FOnGetPanel) return;
  FPanelBase = FOnGetPanel(FSide1);
  FPanelAdd = FOnGetPanel(FSide2);
  if (!FPanelBase || !FPanelAdd || !FOwner) return;

  FPositions->Clear();
  FSetupVector = ActionGetVector ? ActionGetVector() : TBoxRange::GetEdgePlanes(FBoxGab, {FSide1, FSide2});
  if (FFastParams && FFastParams->FastType() == pftPin)
    FFastParams->SetDatumMode(PanelsParallel() ? fdmFace : fdmFaceButt);

  double thick1 = FPanelBase->Thickness();
  double thick2 = FPanelAdd->Thickness();
  if (NeedExchangePanels()) std::swap(thick1, thick2);
  // The model of the placed fasteners; it leaves the owner list with this
  // pointer on every path, the copies stay.
  std::unique_ptr<TFastener> model = GetFast(FFastParams, thick1, thick2, FOwner);
  if (!model) return;
  model->SetOwner(FOwner);

  const TRange3d segment = TransformFast(model.get(), bNone);
  if (Action)
    Action(segment, *FPositions);
  else
    DefaultPositions(segment, *FPositions);

  for (int32_t i = 0; i < FPositions->Count(); ++i) {
    std::unique_ptr<TObject3D> copy = model->Clone();
    copy->SetOwner(FOwner);
    copy->SetPosition(FOwner->GlobalToObject((*FPositions)[i]));
    copy.release();
  }
}

std::unique_ptr<TFastener> TBoxSetupFasteners::GetFast(TParamFastener* ParamFast, double Thick1, double Thick2,
                                                       T3DObjectList* Owner) {
  if (!ParamFast || !ParamFast->IsValid()) return nullptr;
  ParamFast->SetThickness1(Thick1);
  ParamFast->SetThickness2(Thick2);
  return ParamFast->MakeFastener(Owner ? Owner->DS() : nullptr);
}

bool TBoxSetupFasteners::PanelsParallel() const {
  if (!FPanelBase || !FPanelAdd) return false;
  const TVector3d n1 = FPanelBase->CalcPanelPlane(fpfFront, true).N;
  const TVector3d n2 = FPanelAdd->CalcPanelPlane(fpfFront, true).N;
  return std::fabs(std::fabs(n1 * n2) - 1) < GeomEpsilon;
}

bool TBoxSetupFasteners::NeedExchangePanels() const {
  if (!FPanelBase || !FPanelAdd || !FFastParams) return false;
  const TParamFastType kind = FFastParams->FastType();
  if (kind != pftScrew && kind != pftMiniFix && kind != pftPin) return false;
  if (PanelsParallel()) return false;
  const T2DElemList* contour = FPanelBase->Contour();
  if (!contour) return false;
  const TVector3d c = CentreIn(*FPanelBase, *FPanelAdd);
  return !contour->IsPointInside(T2DPoint{c.x, c.y});
}

TRange3d TBoxSetupFasteners::TransformFast(TFastener* Fast, TBoxAxis Axis) {
  if (!Fast) return FSetupVector;
  if (Axis != bNone) {
    TVector3d zDir, yDir;
    switch (Axis) {
    case bAxisX: zDir = NegXAxis, yDir = YAxis; break;
    case bAxisY: zDir = NegYAxis, yDir = XAxis; break;
    case bAxisZ: zDir = NegZAxis, yDir = YAxis; break;
    case bAxis_X: zDir = XAxis, yDir = YAxis; break;
    case bAxis_Y: zDir = YAxis, yDir = XAxis; break;
    default: zDir = ZAxis, yDir = YAxis; break;
    }
    Fast->SetRotMatrix(CreateOrientationMatrix(zDir, yDir));
    return {};
  }
  if (!FPanelBase || !FPanelAdd) return FSetupVector;
  if (NeedExchangePanels()) std::swap(FPanelBase, FPanelAdd);
  ClipSetupVector();
  TRange3d result = FSetupVector;
  switch (FFastParams ? FFastParams->FastType() : Fast->ParamType()) {
  case pftScrew:
  case pftPin: ScrewTransform(Fast, result); break;
  case pftMiniFix:
  case pftLCorner: EccentricTransform(Fast, result); break;
  default: break;
  }
  return result;
}

void TBoxSetupFasteners::ClipSetupVector() {
  const TRange3d old = FSetupVector;
  const double length = old.Length();
  if (length < NearZeroEpsilon) return;
  const TVector3d d = old.Dir() / length;
  const TVector3d o = old.Min;
  TVector3d baseMin, baseMax, addMin, addMax;
  FPanelBase->GetGlobalGabarits(baseMin, baseMax);
  FPanelAdd->GetGlobalGabarits(addMin, addMax);
  // The part of the line that both panels cover.
  FSetupVector.Min = VectorMax(ProjectOnLine(baseMin, o, d), ProjectOnLine(addMin, o, d));
  FSetupVector.Max = VectorMin(ProjectOnLine(baseMax, o, d), ProjectOnLine(addMax, o, d));
  // Along an axis it never grows beyond the edge it came from.
  for (int axis = 0; axis < 3; ++axis)
    if (std::fabs(std::fabs(d[axis]) - 1) < GeomEpsilon) {
      FSetupVector.Min[axis] = std::max(FSetupVector.Min[axis], old.Min[axis]);
      FSetupVector.Max[axis] = std::min(FSetupVector.Max[axis], old.Max[axis]);
    }
}

bool TBoxSetupFasteners::ScrewTransform(TFastener* Fast, TRange3d& Result) const {
  TFurnPanel& base = *FPanelBase;
  TFurnPanel& add = *FPanelAdd;
  const TVector3d c = CentreIn(base, add);
  // The added panel's normal that points away from the base panel.
  const TVector3d n = add.N3DObjectToGlobal(CentreIn(add, base).z >= 0 ? NegZAxis : ZAxis);
  if (PanelsParallel()) {
    // Face to face: the ends go onto the base panel's face away from the
    // added panel.
    const double z = c.z >= 0 ? base.LowZ() : base.HighZ();
    for (TVector3d* end : {&Result.Min, &Result.Max}) {
      TVector3d p = base.GlobalToObject(*end);
      p.z = z;
      *end = base.ObjectToGlobal(p);
    }
    // Z along the joint segment as in a butt joint; X, along which the
    // templates drill, runs across the faces from the base panel into the
    // added one (n made exactly perpendicular to Z).
    TVector3d zDir = Result.Dir();
    if (zDir.Length() < NearZeroEpsilon) return true;
    zDir.Normalize();
    TVector3d xDir = n - zDir * (n * zDir);
    if (xDir.Length() < NearZeroEpsilon) return true;
    xDir.Normalize();
    OrientGlobal(*Fast, zDir, zDir / xDir);
    return true;
  }
  const TPlane face = base.CalcPanelPlane(c.z >= 0 ? fpfBack : fpfFront, true);
  const TPlane middle = PlaneFromPointNormal(n, add.ObjectToGlobal({0, 0, (add.LowZ() + add.HighZ()) / 2}));
  TVector3d dir, point;
  if (!PlanesIntersection(face, middle, dir, point)) return false;
  Result.Min = ProjectOnLine(FSetupVector.Min, point, dir);
  Result.Max = ProjectOnLine(FSetupVector.Max, point, dir);
  // The line runs along n x N(F), so that X = n x Z = -N(F) points from the
  // outer face into the base panel and on into the added panel's butt: the
  // screw and dowel templates drill along +X from their origin.
  OrientGlobal(*Fast, -dir, n);
  return true;
}

bool TBoxSetupFasteners::EccentricTransform(TFastener* Fast, TRange3d& Result) const {
  TFurnPanel& base = *FPanelBase;
  TFurnPanel& add = *FPanelAdd;
  const TPlane face1 = base.CalcPanelPlane(CentreIn(base, add).z > 0 ? fpfFront : fpfBack, true);
  const TPlane face2 = add.CalcPanelPlane(CentreIn(add, base).z > 0 ? fpfFront : fpfBack, true);
  TVector3d dir, point;
  if (!PlanesIntersection(face1, face2, dir, point)) return false;
  Result.Min = ProjectOnLine(FSetupVector.Min, point, dir);
  Result.Max = ProjectOnLine(FSetupVector.Max, point, dir);
  OrientGlobal(*Fast, dir, face2.N);
  return true;
}

} // namespace orv
