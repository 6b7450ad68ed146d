// The twelve kinds of parametric fasteners: their sizes, validity and the
// holes and bodies each builds.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/OrvUtils.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/ParamFasteners.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
const TVector3d PlusX{1, 0, 0};
const TVector3d MinusX{-1, 0, 0};
const TVector3d MinusY{0, -1, 0};
const TVector3d MinusZ{0, 0, -1};

// The sizes of a kind, in the order they are published.
template <class C> void Sizes(TXmlProperties& props, std::initializer_list<std::pair<const char*, double C::*>> list) {
  // Each pair ties a published name to a member, so one list serves both saving and loading. The
  // XML code in TParamFastener walks these float properties by name, and renaming one would lose
  // that size in stored data.
  for (const auto& [name, field] : list)
    props.Field<C>(name, field);
}

// Accepts null because AddHole returns null when it drops a hole whose diameter or depth is too
// small.
void MarkOptional(THole* hole) {
  if (hole) hole->SetOptional(true);
}

} // namespace

// ---- Screw ----

TScrewFastener::TScrewFastener() {
  FType = pftScrew;
  FDatumMode = fdmFaceButt;
}

void TScrewFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TScrewFastener;
  Sizes<C>(props, {{"d1", &C::d1}, {"d2", &C::d2}, {"h", &C::h}});
}

// The absolute value lets a negative h through on purpose of the check: AddHole turns a negative
// depth into a through hole, so only a size near zero makes the screw unusable.
bool TScrewFastener::IsValid() const {
  return std::abs(h) >= 0.001 && std::abs(d1) >= 0.001;
}

void TScrewFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  // Overrides the mode the base Build has just set. Only the two face modes are kept, and anything
  // else falls back to fdmFaceButt.
  fast->SetDatumMode(FDatumMode == fdmFace || FDatumMode == fdmFaceButt ? FDatumMode : fdmFaceButt);
  const double t1 = FThickness1;
  // A stepped hole needs a second diameter and a screw longer than the first part. With t1 = 16, h
  // = 50, d1 = 7 and d2 = 5, a hole of 7 runs through the first 16 and one of 5 goes on from x =
  // 16 for 34. Otherwise a single hole of d1 takes the whole length h.
  if (d2 > 0.001 && t1 + 0.001 < h) {
    AddHole(PlusX, hdmThrough, 0, 0, 0, d1, t1);
    AddHole(PlusX, hdmBlind, t1, 0, 0, d2, h - t1);
  } else {
    AddHole(PlusX, hdmAutomatic, 0, 0, 0, d1, h);
  }
}

// ---- Cam connector ----

TMiniFixFastener::TMiniFixFastener() {
  FType = pftMiniFix;
  FDatumMode = fdmFaceFace;
}

void TMiniFixFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TMiniFixFastener;
  Sizes<C>(props, {{"D", &C::D},
                   {"H", &C::H},
                   {"Y", &C::Y},
                   {"D1", &C::D1},
                   {"H1", &C::H1},
                   {"A1", &C::A1},
                   {"D2", &C::D2},
                   {"H2", &C::H2},
                   {"x2", &C::x2}});
}

// One complete pair of diameter and depth is enough, since Build passes all three holes to AddHole
// and that drops the ones without a size.
bool TMiniFixFastener::IsValid() const {
  return (D > 0.001 && H > 0.001) || (D1 > 0.001 && H1 > 0.001) || (D2 > 0.001 && H2 > 0.001);
}

void TMiniFixFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFaceFace);
  // The first and third holes lie A1 apart along y and are drilled in opposite directions from x =
  // 0. With Y = 8 and A1 = 32 they sit at y = -8 and y = 24.
  AddHole(PlusX, hdmBlind, 0, -Y, 0, D, H);
  AddHole(MinusY, hdmBlind, x2, 0, 0, D2, H2);
  AddHole(MinusX, hdmBlind, 0, A1 - Y, 0, D1, H1);
}

// ---- Dowel ----

TPinFastener::TPinFastener() {
  FType = pftPin;
  FDatumMode = fdmNone;
}

void TPinFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TPinFastener;
  Sizes<C>(props, {{"d", &C::d}, {"h", &C::h}, {"h1", &C::h1}, {"h2", &C::h2}, {"y", &C::y}});
}

bool TPinFastener::IsValid() const {
  return std::abs(h) >= 0.001 || std::abs(h1) >= 0.001 || std::abs(h2) >= 0.001;
}

void TPinFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  const TFastenerDatumMode m = FDatumMode;
  fast->SetDatumMode(m == fdmFace || m == fdmFaceButt || m == fdmFaceEdge ? m : fdmFaceButt);
  const double t1 = FThickness1;
  // Both holes start at this one point. It lies at x = t1, except in fdmFaceEdge mode, where x is
  // 0 and the point moves along z instead.
  TVector3d p{m == fdmFaceEdge ? 0 : t1, 0, 0};
  // A y near zero means "not given" and centres the dowel in the thickness: t1 = 16 gives z = -8.
  // A given y is measured from the face, so y = 5 gives z = -5.
  if (m == fdmFaceEdge) p.z = std::abs(y) >= 0.001 ? -y : -t1 / 2;
  double depth1 = h / 2, depth2 = h / 2;
  // In this mode the two depths may differ. If either h1 or h2 is not given, the other is ignored
  // too and h is split one third to two thirds: h = 30 gives depth1 = 10 and depth2 = 20. The
  // other modes split h in half.
  if (m == fdmFaceButt) {
    if (std::abs(h1) < 0.001 || std::abs(h2) < 0.001) {
      depth1 = h / 3;
      depth2 = h - h / 3;
    } else {
      depth1 = h1;
      depth2 = h2;
    }
  }
  // The holes run back to back from p, with depth2 towards +X and depth1 towards -X. Swapping them
  // would put the deeper part of an uneven dowel into the wrong panel.
  AddHole(PlusX, hdmBlind, p.x, p.y, p.z, d, depth2);
  AddHole(MinusX, hdmBlind, p.x, p.y, p.z, d, depth1);
}

// ---- Hinges ----

void TCustomHingeFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TCustomHingeFastener;
  Sizes<C>(props, {{"D", &C::D},
                   {"H", &C::H},
                   {"Y", &C::Y},
                   {"D1", &C::D1},
                   {"H1", &C::H1},
                   {"Y1", &C::Y1},
                   {"A1", &C::A1},
                   {"D2", &C::D2},
                   {"H2", &C::H2},
                   {"D3", &C::D3},
                   {"H3", &C::H3},
                   {"A2", &C::A2},
                   {"X1", &C::X1},
                   {"X2", &C::X2},
                   {"X3", &C::X3}});
}

// Looks at diameters alone. Depths may be negative, which AddHole reads as a through hole, and a
// hole with zero depth is dropped there.
bool TCustomHingeFastener::IsValid() const {
  return D > 0.001 || D1 > 0.001 || D2 > 0.001 || D3 > 0.001;
}

// The offset is not among the published sizes, so it travels with the built fastener: MakeFastener
// calls this after the build, and LoadAdvParams takes it back when a fastener is made from an
// existing one.
void TCustomHingeFastener::SaveAdvParams(TXBSNode* node) const {
  node->WriteFloat("HingeOffset", FHingeOffset);
}

void TCustomHingeFastener::LoadAdvParams(const TXBSNode* node) {
  FHingeOffset = node->ReadFloat("HingeOffset", 0);
}

THingeFastener::THingeFastener() {
  FType = pftHinge;
  FDatumMode = fdmFaceFace;
}

void THingeFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFaceFace);
  // Replaces the FThickness1 that the base Build stored as the offset, so this call has to come
  // after it.
  fast->SetParamOffset(FHingeOffset);
  // An X1, X2 or X3 near zero means that the hole does not exist, not that it lies at x = 0.
  if (std::abs(X1) >= 0.001) AddHole(MinusY, hdmAutomatic, X1, 0, 0, D2, H2);
  if (std::abs(X3) >= 0.001) AddHole(MinusY, hdmAutomatic, X3, 0, 0, D2, H2);
  if (std::abs(X2) >= 0.001) {
    AddHole(MinusY, hdmAutomatic, X2, 0, 0, D3, H3);
    // The pair around X2 depends on X2 as well as A2. With A2 = 32 the two D2 holes lie at z = 16
    // and z = -16, on either side of the D3 hole.
    if (std::abs(A2) >= 0.001) {
      AddHole(MinusY, hdmAutomatic, X2, 0, A2 / 2, D2, H2);
      AddHole(MinusY, hdmAutomatic, X2, 0, -A2 / 2, D2, H2);
    }
  }
  // The rotated holes come last because AddRotatedHole records only the index of the first one. A
  // plain hole added after this point would be counted among the rotated ones.
  AddRotatedHole(MinusX, hdmAutomatic, 0, Y - FHingeOffset, 0, D, H);
  if (std::abs(A1) >= 0.001) {
    // Y1 is measured on from the D hole. With Y = 22, Y1 = 9.5, A1 = 48 and no offset, the D hole
    // is at y = 22 and the pair at y = 31.5, z = 24 and -24.
    AddRotatedHole(MinusX, hdmAutomatic, 0, Y + Y1 - FHingeOffset, A1 / 2, D1, H1);
    AddRotatedHole(MinusX, hdmAutomatic, 0, Y + Y1 - FHingeOffset, -A1 / 2, D1, H1);
  }
}

THinge180Fastener::THinge180Fastener() {
  FType = pftHinge180;
  FDatumMode = fdmFaceEdge;
}

// Every hole here is drilled along -Z with AddHole, so none turns with the interfacial angle.
// Compared with THingeFastener, the pairs spread along y instead of z, and the hinge offset moves
// the D and D1 holes along z.
void THinge180Fastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFaceEdge);
  fast->SetParamOffset(FHingeOffset);
  if (std::abs(X1) >= 0.001) AddHole(MinusZ, hdmAutomatic, X1, 0, 0, D2, H2);
  if (std::abs(X3) >= 0.001) AddHole(MinusZ, hdmAutomatic, X3, 0, 0, D2, H2);
  if (std::abs(X2) >= 0.001) {
    AddHole(MinusZ, hdmAutomatic, X2, 0, 0, D3, H3);
    if (std::abs(A2) >= 0.001) {
      AddHole(MinusZ, hdmAutomatic, X2, A2 / 2, 0, D2, H2);
      AddHole(MinusZ, hdmAutomatic, X2, -A2 / 2, 0, D2, H2);
    }
  }
  AddHole(MinusZ, hdmAutomatic, -Y, 0, FHingeOffset, D, H);
  if (std::abs(A1) >= 0.001) {
    AddHole(MinusZ, hdmAutomatic, -(Y + Y1), A1 / 2, FHingeOffset, D1, H1);
    AddHole(MinusZ, hdmAutomatic, -(Y + Y1), -A1 / 2, FHingeOffset, D1, H1);
  }
}

void THinge180Fastener::SetLimitsSize(TModelLimits* limits) const {
  TParamFastener::SetLimitsSize(limits);
  limits->SetHeight(65);
  const double plate = std::max({D1, D2, D3}) + std::max({X1, X2, X3});
  // The larger reach of the two sides is doubled so that both fit around the origin. With Y = 22,
  // Y1 = 9.5 and D = 35 one side reaches 66.5; with a largest diameter of 8 and a largest X of 37
  // the other reaches 45, so the width is 133. The 0.0 keeps negative sizes from giving a negative
  // width.
  limits->SetWidth(2 * std::max({0.0, Y + Y1 + D, plate}));
}

// ---- Holes ----

THoleFastener::THoleFastener() {
  FType = pftHole;
  FDatumMode = fdmFace;
  FDrillMode = hdmThrough;
}

void THoleFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = THoleFastener;
  Sizes<C>(props, {{"x", &C::x}, {"y", &C::y}, {"d", &C::d}, {"h", &C::h}});
}

// The depth matters only for a blind hole.
bool THoleFastener::IsValid() const {
  return d > 0.001 && (FDrillMode != hdmBlind || h > 0.001);
}

void THoleFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  AddHole(MinusZ, FDrillMode, 0, 0, 0, d, h);
  // A hole with a name of its own keeps it. An unnamed one is taken out of the estimate and named
  // by its size, so d = 5 and h = 12 read as "5x12", or just "5" for a through hole.
  if (!FName.empty()) return;
  fast->SetForEstimate(false);
  fast->SetName(FDrillMode == hdmThrough ? FloatToStrDigits(d) : FloatToStrDigits(d) + "x" + FloatToStrDigits(h));
}

TBlindHoleFastener::TBlindHoleFastener() {
  FType = pftBlindHole;
  FDrillMode = hdmBlind;
}

// ---- Corner bracket ----

TLCornerFastener::TLCornerFastener()
    : FPlane1Holes(std::make_unique<TParamFastGroup>(pftHole)),
      FPlane2Holes(std::make_unique<TParamFastGroup>(pftHole)) {
  FType = pftLCorner;
  FDatumMode = fdmFaceFace;
}

TLCornerFastener::~TLCornerFastener() = default;

void TLCornerFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  props.Other<TLCornerFastener>("Plane1Holes");
  props.Other<TLCornerFastener>("Plane2Holes");
}

bool TLCornerFastener::IsValid() const {
  return FPlane1Holes->Count() > 0 || FPlane2Holes->Count() > 0;
}

void TLCornerFastener::SaveTo(TXBSNode* node) const {
  TParamFastener::SaveTo(node);
  FPlane1Holes->SaveTo(node->NodeNew("Plane1"));
  FPlane2Holes->SaveTo(node->NodeNew("Plane2"));
}

void TLCornerFastener::LoadFrom(const TXBSNode* node) {
  TParamFastener::LoadFrom(node);
  // Clearing first leaves a group empty when its node is absent. The group takes its kind from the
  // node, so SetFastType must follow the load: a group of another kind loses its items there,
  // which keeps the casts in Build valid.
  for (auto [group, name] : {std::pair{FPlane1Holes.get(), "Plane1"}, std::pair{FPlane2Holes.get(), "Plane2"}}) {
    group->Clear();
    if (const TXBSNode* child = node ? node->FindNode(name) : nullptr) group->LoadFrom(child);
    group->SetFastType(pftHole);
  }
}

void TLCornerFastener::LoadFromXML(TXmlNode node) {
  TParamFastener::LoadFromXML(node);
  // Same order as in LoadFrom, and for the same reason: the kind is forced back to pftHole only
  // after the stored one has been read.
  for (auto [group, name] : {std::pair{FPlane1Holes.get(), "Plane1"}, std::pair{FPlane2Holes.get(), "Plane2"}}) {
    group->Clear();
    if (TXmlNode child = node.NodeByName(name)) group->LoadFromXML(child);
    group->SetFastType(pftHole);
  }
}

void TLCornerFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFaceFace);
  for (int32_t i = 0; i < FPlane1Holes->Count(); ++i) {
    const auto* t = static_cast<const THoleFastener*>(FPlane1Holes->Items(i));
    // The x and y of a hole are coordinates within its own plane. Here they become x and z; on the
    // second plane below they become y and z, and the hole then turns with the interfacial angle.
    AddHole(MinusY, hdmAutomatic, t->x, 0, t->y, t->d, t->h);
  }
  for (int32_t i = 0; i < FPlane2Holes->Count(); ++i) {
    const auto* t = static_cast<const THoleFastener*>(FPlane2Holes->Items(i));
    AddRotatedHole(MinusX, hdmAutomatic, 0, t->x, t->y, t->d, t->h);
  }
}

// ---- Shelf support ----

TShelfPinFastener::TShelfPinFastener() {
  FType = pftShelfPin;
}

void TShelfPinFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TShelfPinFastener;
  Sizes<C>(props, {{"d", &C::d}, {"h", &C::h}, {"y", &C::y}});
}

bool TShelfPinFastener::IsValid() const {
  return d > 0.001 && h > 0.001;
}

void TShelfPinFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFaceFace);
  AddHole(MinusX, hdmAutomatic, 0, y, 0, d, h);
  // Without a step the extra holes would all fall on the first one, so none is made.
  if (HoleStep <= 0.001) return;
  // HoleDir is used as it is, not normalised, so its length scales the spacing. With a unit
  // direction, a step of 32, TopHoles = 2 and BottomHoles = 1, the extra holes lie at 32, 64 and
  // -32 from the main one.
  const TVector3d step = HoleDir * HoleStep;
  const TVector3d origin{0, y, 0};
  for (int32_t k = 1; k <= TopHoles; ++k) {
    const TVector3d p = origin + step * double(k);
    MarkOptional(AddHole(MinusX, hdmAutomatic, p.x, p.y, p.z, d, h));
  }
  for (int32_t k = 1; k <= BottomHoles; ++k) {
    const TVector3d p = origin - step * double(k);
    MarkOptional(AddHole(MinusX, hdmAutomatic, p.x, p.y, p.z, d, h));
  }
}

// The row of extra holes belongs to a placed fastener, not to the template, so it is stored here
// and not in the published sizes.
void TShelfPinFastener::SaveAdvParams(TXBSNode* node) const {
  node->WriteInteger("Top", TopHoles);
  node->WriteInteger("Bottom", BottomHoles);
  node->WriteFloat("Step", HoleStep);
  TXBSNode* dir = node->NodeNew("Dir");
  dir->WriteFloat("x", HoleDir.x);
  dir->WriteFloat("y", HoleDir.y);
  dir->WriteFloat("z", HoleDir.z);
}

void TShelfPinFastener::LoadAdvParams(const TXBSNode* node) {
  TopHoles = node->ReadInteger("Top", 0);
  BottomHoles = node->ReadInteger("Bottom", 0);
  HoleStep = node->ReadFloat("Step", 0);
  // Reset first, so that data without a "Dir" node does not keep the direction of an earlier load.
  HoleDir = {};
  if (const TXBSNode* dir = node->FindNode("Dir"))
    HoleDir = {dir->ReadFloat("x", 0), dir->ReadFloat("y", 0), dir->ReadFloat("z", 0)};
}

// ---- Double cam connector ----

TDoubleMiniFixFastener::TDoubleMiniFixFastener() {
  FType = pftDblMiniFix;
  FDatumMode = fdmFaceEdge;
}

void TDoubleMiniFixFastener::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TDoubleMiniFixFastener;
  Sizes<C>(props, {{"D", &C::D},
                   {"H", &C::H},
                   {"H2", &C::H2},
                   {"Y", &C::Y},
                   {"x", &C::x},
                   {"D1", &C::D1},
                   {"H1", &C::H1},
                   {"A", &C::A}});
}

bool TDoubleMiniFixFastener::IsValid() const {
  return (H > 0.001 && D > 0.001) || (H1 > 0.001 && D1 > 0.001);
}

void TDoubleMiniFixFastener::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFaceEdge);
  // The uneven layout needs both x and H2. If either is near zero, everything is centred on the
  // origin.
  const bool symmetric = std::abs(x) < 0.001 || std::abs(H2) < 0.001;
  if (std::abs(H) < 0.001) {
    // AddHole drops a hole of zero depth, so a nominal depth of 1 is passed with the through mode.
    AddHole(PlusX, hdmThrough, 0, 0, -Y, D, 1);
  } else if (symmetric) {
    // Two holes cover the same span from opposite ends: with H = 34 one starts at x = -17 and the
    // other at x = 17, each 34 deep. In the uneven case below both start at x = 0 and share H, so
    // H2 = 20 gives 20 and 14.
    AddHole(PlusX, hdmAutomatic, -H / 2, 0, -Y, D, H);
    AddHole(MinusX, hdmAutomatic, H / 2, 0, -Y, D, H);
  } else {
    AddHole(MinusX, hdmAutomatic, 0, 0, -Y, D, H2);
    AddHole(PlusX, hdmAutomatic, 0, 0, -Y, D, H - H2);
  }
  if (symmetric) {
    AddHole(MinusZ, hdmAutomatic, -A / 2, 0, 0, D1, H1);
    AddHole(MinusZ, hdmAutomatic, A / 2, 0, 0, D1, H1);
  } else {
    // The pair stays A apart but is shifted: A = 64 and x = 20 put the holes at -20 and 44.
    AddHole(MinusZ, hdmAutomatic, -x, 0, 0, D1, H1);
    AddHole(MinusZ, hdmAutomatic, A - x, 0, 0, D1, H1);
  }
}

void TDoubleMiniFixFastener::SetLimitsSize(TModelLimits* limits) const {
  TParamFastener::SetLimitsSize(limits);
  // Leaves half a D1 free beyond each outer edge of the pair: A = 64 and D1 = 8 give 80, while the
  // holes span 72.
  limits->SetWidth(2 * D1 + A);
}

// ---- Handles ----

void TFurnitureHandle::Build(TFastener* fast) {
  TParamFastener::Build(fast);
  fast->SetDatumMode(fdmFace);
  // AddBody gives this material to bodies that have none. It runs after Build, so the handle's
  // name is in place by then.
  FDefaultMaterial = FName;
}

TKnobHandle::TKnobHandle() {
  FType = pftKnobHandle;
}

void TKnobHandle::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TKnobHandle;
  Sizes<C>(props, {{"d", &C::d}, {"d1", &C::d1}});
}

// A d of zero is accepted: AddHole then drops the hole, and the knob still gets its body.
bool TKnobHandle::IsValid() const {
  return d > -0.001;
}

void TKnobHandle::Build(TFastener* fast) {
  TFurnitureHandle::Build(fast);
  if (d1 >= 0.001) {
    AddHole(MinusZ, hdmThrough, 0, 0, 0, d, FThickness1);
    // The second hole starts where the first ends. With thicknesses of 16 and 18 they cover z from
    // 0 to -16 and from -16 to -34.
    AddHole(MinusZ, hdmThrough, 0, 0, -FThickness1, d1, FThickness2);
  } else {
    AddHole(MinusZ, hdmThrough, 0, 0, 0, d, FDefaultThroughDepth);
  }
  T2DRotationBody* knob = T2DRotationBody::CreateOwned(FBodyList);
  T2DElemList& profile = knob->Contour2D();
  // A closed outline with fixed measures, 30 high and 15 in radius, whatever the hole sizes are.
  // Each piece must start where the last one ended; the arcs are quarter rounds of radius 3.
  profile.AddLine(0, 0, 6, 0);
  profile.AddLine(6, 0, 6, 15);
  profile.AddLine(6, 15, 12, 15);
  profile.AddArc({12, 15}, {15, 18}, {12, 18}, true);
  profile.AddLine(15, 18, 15, 27);
  profile.AddArc({15, 27}, {12, 30}, {12, 27}, true);
  profile.AddLine(12, 30, 0, 30);
  profile.AddLine(0, 30, 0, 0);
  T2DMatrix mirror;
  // Negates x, which moves the whole outline to the other side of the axis.
  mirror.m11 = -1;
  for (T2DElement* element : profile)
    element->Transform(mirror);
}

TCabinetHandle::TCabinetHandle() {
  FType = pftCabHandle;
}

void TCabinetHandle::DeclareProperties(TXmlProperties& props) const {
  TParamFastener::DeclareProperties(props);
  using C = TCabinetHandle;
  Sizes<C>(props, {{"d", &C::d}, {"d1", &C::d1}, {"h", &C::h}, {"l", &C::l}});
}

bool TCabinetHandle::IsValid() const {
  return l > 0.001;
}

void TCabinetHandle::Build(TFastener* fast) {
  TFurnitureHandle::Build(fast);
  // The depth of -1 is a signal, not a size: AddHole replaces it with FDefaultThroughDepth and
  // drills through.
  AddHole(MinusZ, hdmAutomatic, -l / 2, 0, 0, d, -1);
  AddHole(MinusZ, hdmAutomatic, l / 2, 0, 0, d, -1);
  if (FThickness2 > 0.001) {
    MarkOptional(AddHole(MinusZ, hdmAutomatic, -l / 2, 0, -FThickness1, d1, -1));
    MarkOptional(AddHole(MinusZ, hdmAutomatic, l / 2, 0, -FThickness1, d1, -1));
  }
  // The grip reaches 10 plus half of d beyond each hole centre: l = 96 and d = 4 give a = 60. The
  // three segments are the grip at height 25 and the two legs over the holes.
  const double a = (l + d + 20) / 2;
  const double segments[3][4] = {{-a, 25, a, 25}, {-l / 2, 0, -l / 2, 25}, {l / 2, 0, l / 2, 25}};
  for (const auto& s : segments) {
    T2DTrajectoryBody* bar = T2DTrajectoryBody::CreateOwned(FBodyList);
    // The path is drawn in a plane of x and y, and the quarter turn about X makes its height run
    // along z, away from the face that is drilled.
    bar->RotateX(HalfPi);
    bar->Trajectory2D().AddLine(s[0], s[1], s[2], s[3]);
    bar->Contour2D().AddCircle(0, 0, 5);
  }
}

} // namespace orv
