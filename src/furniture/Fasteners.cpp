/*
 * Keeps the drilled holes and geometry of furniture hardware, builds a fastener out of a model,
 * and stores both in two node formats, XBS and XML. A fastener owns holes and triangle lists; in
 * both, the items from a stored first index on form a movable part. A new angle is just noted by
 * the setter or a loader, and the next Build moves the part and renews the box and edges. Writing
 * brings the part to its rest angle for a while, so that fasteners with one identifier can share a
 * definition in FurnList, while the current angle stays with the object.
 */
#include "furniture/Fasteners.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "formats/NativeXml.Objects.h"
#include "formats/StreamWrapper.h"
#include "geometry/Geometry2DIO.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/Classes.h"
#include "platform/Random.h"

namespace orv {

const TObject3DClass THoleExtrusion::ClassInfo{"THoleExtrusion", &TCustomExtrusionBody::ClassInfo,
                                               &TObject3DClass::New<THoleExtrusion>};
const TObject3DClass TFastenerHole::ClassInfo{"TFastenerHole", &TCustomExtrusionBody::ClassInfo,
                                              &TObject3DClass::New<TFastenerHole>};
const TObject3DClass TFastener::ClassInfo{"TFastener", &TTriMesh::ClassInfo, &TObject3DClass::New<TFastener>};

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
// An inverted box to start from: with min at 1e25 and max at -1e25, the first Widen replaces both
// corners.
constexpr double EmptyBox = 1e25;

// The map of the XY plane that a 3D matrix gives for points with z = 0.
T2DMatrix PlanarPart(const TMatrix4& m) {
  // Rows 0 and 1 give the axes and row 3 the shift; the z column is dropped. A shift by (5, 7, 9)
  // leaves m31 = 5 and m32 = 7.
  T2DMatrix r;
  r.m11 = m.M[0][0];
  r.m21 = m.M[1][0];
  r.m31 = m.M[3][0];
  r.m12 = m.M[0][1];
  r.m22 = m.M[1][1];
  r.m32 = m.M[3][1];
  return r;
}

// The rotation takes +Z onto the direction but leaves the turn about the axis to
// CreateRotationBetween. Round holes do not feel that turn; contours do, which is why
// THole::Transform corrects them.
TMatrix4 HoleFrame(const TVector3d& position, const TVector3d& direction) {
  TMatrix4 m = CreateRotationBetween(TVector3d{0, 0, 1}, direction);
  m.M[3][0] = position.x;
  m.M[3][1] = position.y;
  m.M[3][2] = position.z;
  return m;
}

void Widen(TVector3d& min, TVector3d& max, const TVector3d& bmin, const TVector3d& bmax) {
  min = VectorMin(min, bmin);
  max = VectorMax(max, bmax);
}

// A value outside the range becomes the enumerator 0, not the nearest one: a stored drill mode of
// 7 is read as hdmAutomatic, not hdmBlind.
template <class T> T ClampedEnum(int32_t value, T last) {
  return value < 0 || value > static_cast<int32_t>(last) ? static_cast<T>(0) : static_cast<T>(value);
}

// The matrix from an object's coordinates into the coordinates of root (one
// of its owners, or the object's whole tree when root is nil).
TMatrix4 MatrixIn(const TObject3D* obj, const TObject3D* root) {
  // MatrixMultiply applies its second argument first, so a point goes from the object to global
  // coordinates and from there into those of root.
  const TMatrix4 global = obj->GlobalMatrix();
  if (!root) return global;
  return MatrixMultiply(MatrixInvert(root->GlobalMatrix()), global);
}

// The node name under which a definition is stored, such as F42 for 42. NewFastID, the writers and
// the loaders all look it up, so a change here cuts them off from existing documents.
std::string DefinitionName(int32_t fastID) {
  return "F" + std::to_string(fastID);
}

bool FastIDUsed(const T3DObjectList* list, int32_t id, const TFastener* except) {
  for (const TObject3D* obj : list->ObjList()) {
    if (const auto* f = dynamic_cast<const TFastener*>(obj)) {
      if (f != except && f->FastID() == id) return true;
    } else if (obj->List() && FastIDUsed(static_cast<const T3DObjectList*>(obj), id, except)) {
      return true;
    }
  }
  return false;
}

// The one generator of fastener identifiers, seeded from the clock once.
TRandomGenerator& FastIDGenerator() {
  static TRandomGenerator generator;
  static std::once_flag seeded;
  std::call_once(seeded, [] { generator.Randomize(); });
  return generator;
}

} // namespace

// ---------------------------------------------------------------------------
// THole

THole::~THole() = default;

void THole::SetContour(const T2DElemList* value) {
  if (!value) {
    FContour.reset();
    return;
  }
  auto copy = std::make_unique<T2DElemList>();
  copy->AddList(*value, true);
  FContour = std::move(copy);
}

void THole::Assign(const THole& src) {
  // The fields of the tagged-stream form, copied directly.
  if (&src == this) return;
  // FTag is left as it is; the stream form does not carry it either, while the XBS and XML forms
  // do.
  FPosition = src.FPosition;
  FDirection = src.FDirection;
  FRadius = src.FRadius;
  FDepth = src.FDepth;
  FDrillMode = src.FDrillMode;
  SetContour(src.FContour.get());
}

bool THole::CompareHole(const THole& hole) const {
  auto same = [](const TVector3d& a, const TVector3d& b) {
    return std::fabs(a.x - b.x) < GeomEpsilon && std::fabs(a.y - b.y) < GeomEpsilon &&
           std::fabs(a.z - b.z) < GeomEpsilon;
  };
  return same(FPosition, hole.FPosition) && same(FDirection, hole.FDirection) &&
         std::fabs(FRadius - hole.FRadius) < GeomEpsilon && std::fabs(FDepth - hole.FDepth) < GeomEpsilon &&
         FDrillMode == hole.FDrillMode;
}

// FDirection has to be of length 1 for FDepth to be a true distance. From (0, 0, 16) along (0, 0,
// -1), a depth of 12 ends at (0, 0, 4).
TVector3d THole::EndPosition() const {
  return FPosition + FDirection * FDepth;
}

TMatrix4 THole::TransformMatrix() const {
  return HoleFrame(FPosition, FDirection);
}

void THole::Transform(const TMatrix4& matrix) {
  if (!FContour) {
    FPosition = VectorTransform(FPosition, matrix);
    FDirection = VectorTransformDir(FDirection, matrix);
    return;
  }
  // The old frame must be taken before position and direction change. What the new frame does not
  // show of the motion goes into the contour: a turn by 90 degrees about the axis of a hole along
  // +Z leaves the direction alone and turns the contour by 90 degrees.
  const TMatrix4 oldFrame = TransformMatrix();
  FPosition = VectorTransform(FPosition, matrix);
  FDirection = VectorTransformDir(FDirection, matrix);
  // Contour point p of the old frame: p . old . matrix . inverse(new).
  const TMatrix4 toNew = MatrixMultiply(MatrixInvert(TransformMatrix()), MatrixMultiply(matrix, oldFrame));
  FContour->Transform(PlanarPart(toNew));
}

void THole::GetGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  min = {-FRadius, -FRadius, 0};
  max = {FRadius, FRadius, FDepth};
  TransformGabarits(min, max, MatrixMultiply(mt, TransformMatrix()));
}

void THole::SaveTo(TExStream& stream) const {
  stream.WriteVector(FPosition);
  stream.WriteVector(FDirection);
  stream.WriteDouble(FRadius);
  stream.WriteDouble(FDepth);
  stream.WriteInteger(FDrillMode);
  stream.WriteBool(FContour != nullptr);
  if (FContour) SaveContourToStream(stream, *FContour);
}

void THole::LoadFrom(TExStream& stream) {
  // Clearing first makes the hole round when the stream holds no contour, even if it was shaped
  // before.
  FContour.reset();
  FPosition = stream.ReadVector<TVector3d>();
  FDirection = stream.ReadVector<TVector3d>();
  FRadius = stream.ReadDouble();
  FDepth = stream.ReadDouble();
  FDrillMode = ClampedEnum(stream.ReadInteger(), hdmBlind);
  if (stream.ReadBool()) {
    auto contour = std::make_unique<T2DElemList>();
    LoadContourFromStream(stream, *contour, true);
    FContour = std::move(contour);
  }
}

// Names, not order, identify the values here and in the XML form, and both use the same ones. A
// missing Contour node stands for a round hole.
void THole::SaveToXBS(TXBSNode* node) const {
  node->WriteFloat("X", FPosition.x);
  node->WriteFloat("Y", FPosition.y);
  node->WriteFloat("Z", FPosition.z);
  node->WriteFloat("DirX", FDirection.x);
  node->WriteFloat("DirY", FDirection.y);
  node->WriteFloat("DirZ", FDirection.z);
  node->WriteFloat("Radius", FRadius);
  node->WriteFloat("Depth", FDepth);
  node->WriteInteger("Tag", FTag);
  node->WriteInteger("DrillMode", FDrillMode);
  if (FContour) SaveContourToXBS(*node->NodeNew("Contour"), *FContour);
}

void THole::LoadFromXBS(const TXBSNode* node) {
  FContour.reset();
  FPosition = {node->ReadFloat("X"), node->ReadFloat("Y"), node->ReadFloat("Z")};
  FDirection = {node->ReadFloat("DirX"), node->ReadFloat("DirY"), node->ReadFloat("DirZ")};
  FRadius = node->ReadFloat("Radius");
  FDepth = node->ReadFloat("Depth");
  FTag = node->ReadInteger("Tag");
  FDrillMode = ClampedEnum(node->ReadInteger("DrillMode"), hdmBlind);
  if (const TXBSNode* contour = node->FindNode("Contour")) {
    auto list = std::make_unique<T2DElemList>();
    LoadContourFromXBS(contour, *list, true);
    FContour = std::move(list);
  }
}

void THole::SaveToXml(TXmlNode node) const {
  node.WriteFloat("X", FPosition.x);
  node.WriteFloat("Y", FPosition.y);
  node.WriteFloat("Z", FPosition.z);
  node.WriteFloat("DirX", FDirection.x);
  node.WriteFloat("DirY", FDirection.y);
  node.WriteFloat("DirZ", FDirection.z);
  node.WriteFloat("Radius", FRadius);
  node.WriteFloat("Depth", FDepth);
  node.WriteInteger("Tag", FTag);
  node.WriteInteger("DrillMode", FDrillMode);
  if (FContour) SaveContourToXml(node.NodeNew("Contour"), *FContour);
}

void THole::LoadFromXml(TXmlNode node) {
  FContour.reset();
  FPosition = {node.ReadFloat("X"), node.ReadFloat("Y"), node.ReadFloat("Z")};
  FDirection = {node.ReadFloat("DirX"), node.ReadFloat("DirY"), node.ReadFloat("DirZ")};
  FRadius = node.ReadFloat("Radius");
  FDepth = node.ReadFloat("Depth");
  FTag = node.ReadInteger("Tag");
  FDrillMode = ClampedEnum(node.ReadInteger("DrillMode"), hdmBlind);
  if (TXmlNode contour = node.NodeByName("Contour")) {
    auto list = std::make_unique<T2DElemList>();
    LoadContourFromXml(contour, *list, true);
    FContour = std::move(list);
  }
}

// ---------------------------------------------------------------------------
// TFastenerHole

TFastenerHole::TFastenerHole(const TObject3DInit& init) : TCustomExtrusionBody(init), FHole(std::make_unique<THole>()) {
  FHole->SetDiameter(10);
  FHole->SetDepth(10);
  FHole->SetDirection({0, 0, 1});
  FHole->SetDrillMode(hdmAutomatic);
}

TFastenerHole::~TFastenerHole() = default;

void TFastenerHole::SaveToXml(TXmlNode node) const {
  // TSolidBody is called past TCustomExtrusionBody: Build sets the contour and thickness from
  // FHole, so the hole is what has to be stored. It shares the node with the base class.
  TSolidBody::SaveToXml(node);
  FHole->SaveToXml(node);
}

void TFastenerHole::LoadFromXml(TXmlNode node) {
  TSolidBody::LoadFromXml(node);
  FHole->LoadFromXml(node);
}

void TFastenerHole::SaveToXBS(TXBSNode* node) const {
  TSolidBody::SaveToXBS(node);
  FHole->SaveToXBS(node);
}

void TFastenerHole::LoadFromXBS(TXBSNode* node) {
  TSolidBody::LoadFromXBS(node);
  FHole->LoadFromXBS(node);
}

void TFastenerHole::GetHoleAxes(std::vector<THoleAxis>& holes) const {
  holes.push_back({IdentityMatrix, FHole->Radius(), FHole->Depth()});
}

// ---------------------------------------------------------------------------
// TFastener

TFastener::TFastener(const TObject3DInit& init) : TTriMesh(init), FLAngle(HalfPi), FRotAngle(HalfPi) {
  FLAngleRange.Min = HalfPi;
  FLAngleRange.Max = HalfPi;
}

TFastener::~TFastener() = default;

// FHoles owns the hole. The pointer survives further additions, because a growing vector moves the
// owners and not the holes, but it ends with DeleteHole or a loader's clear.
THole* TFastener::AddHole() {
  FHoles.push_back(std::make_unique<THole>());
  return FHoles.back().get();
}

void TFastener::DeleteHole(int32_t index) {
  if (index < 0 || index >= HoleCount()) throw EListError(Format("List index out of bounds (%d)", index));
  FHoles.erase(FHoles.begin() + index);
}

void TFastener::SetAdvParamData(const TXBSNode* value) {
  if (!value) {
    FAdvParamData.reset();
    return;
  }
  // The new document is complete before the old one goes, so value may be a node of the old one.
  // The name is set after Assign so that the root is called ParData whatever node it came from.
  auto doc = std::make_unique<TXBSDoc>("ParData");
  doc->Assign(*value);
  doc->SetName("ParData");
  FAdvParamData = std::move(doc);
}

// Sets the rest angle and takes it as the current one too, without moving geometry. The loaders
// therefore restore FRotAngle after it.
void TFastener::SetLAngle(double value) {
  FLAngle = value;
  FRotAngle = value;
}

// Notes how far Build has to turn. In degrees, with the geometry at 90, a request for 120 gives a
// need of 30; asking for 100 before Build gives 100 - (120 - 30) = 10, so requests replace each
// other and do not add up.
void TFastener::SetRotationAngle(double value) {
  // The geometry stands at FRotAngle - FNeedRotAngle.
  FNeedRotAngle = value - (FRotAngle - FNeedRotAngle);
  FRotAngle = value;
}

TXBSNode* TFastener::GetParams() {
  if (!FAdvParamData) FAdvParamData = std::make_unique<TXBSDoc>("ParData");
  return FAdvParamData.get();
}

bool TFastener::FillElements(std::vector<std::string>& list) const {
  if (!FAdvParamData) return false;
  const TXBSNode* elements = FAdvParamData->FindNode("Elements");
  if (!elements || elements->Count() == 0) return false;
  elements->LoadStrings(list);
  return true;
}

// Answers from the stored box without visiting triangles or holes, so code that changes either has
// to call ReCalcGabarits.
bool TFastener::CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const {
  min = FSizeMin;
  max = FSizeMax;
  TransformGabarits(min, max, mt);
  return true;
}

void TFastener::GetHoleAxes(std::vector<THoleAxis>& holes) const {
  for (const auto& hole : FHoles)
    holes.push_back({hole->TransformMatrix(), hole->Radius(), hole->Depth()});
}

void TFastener::ReCalcGabarits() {
  TVector3d min, max;
  // The base class method is named because the override in this class would hand back the stored
  // box that is to be renewed.
  const bool triangles = TTriMesh::CalculateGabarits(min, max, IdentityMatrix);
  if (FHoles.empty()) {
    if (triangles) {
      FSizeMin = min;
      FSizeMax = max;
    } else {
      FSizeMin = {-1, -1, -1};
      FSizeMax = {1, 1, 1};
    }
    return;
  }
  if (!triangles) {
    min = {EmptyBox, EmptyBox, EmptyBox};
    max = {-EmptyBox, -EmptyBox, -EmptyBox};
  }
  for (const auto& hole : FHoles) {
    TVector3d hmin, hmax;
    hole->GetGabarits(hmin, hmax, IdentityMatrix);
    Widen(min, max, hmin, hmax);
  }
  FSizeMin = min;
  FSizeMax = max;
}

// The value is an angle in radians about Z for fdmFaceFace and a distance along X for
// fdmParallelFaces; in other modes nothing moves. It is a change, not a target, and FNeedRotAngle
// is left to the caller.
void TFastener::RotateMovablePart(double value) {
  if (FDatumMode != fdmFaceFace && FDatumMode != fdmParallelFaces) return;
  if (std::fabs(value) < 1e-12) return;
  const TMatrix4 m = FDatumMode == fdmFaceFace ? CreateRotationMatrixZ(value) : CreateTranslationMatrix(value, 0, 0);
  // A negative index means no movable lists. Otherwise the part is the tail: with 5 lists and an
  // index of 3, lists 3 and 4 move.
  if (FFirstRotTriList >= 0)
    for (int32_t i = FFirstRotTriList; i < TriListsCount(); ++i)
      GetTriList(i)->Transform(m, true);
  if (FFirstRotHole >= 0)
    for (int32_t i = FFirstRotHole; i < HoleCount(); ++i)
      FHoles[static_cast<size_t>(i)]->Transform(m);
  ReCalcGabarits();
}

void TFastener::Build() {
  // The turn comes before BuildHoleEdges, so that the edges are made from the holes where they now
  // stand. Setting the need to zero keeps the next Build from turning the part again.
  if (std::fabs(FNeedRotAngle) >= GeomEpsilon) {
    RotateMovablePart(FNeedRotAngle);
    FNeedRotAngle = 0;
    ReCalcGabarits();
    SizeChanged();
  }
  BuildHoleEdges();
  TTriMesh::Build();
}

int32_t TFastener::NewFastID(const TModel3D* model, const TXBSNode* furnList) {
  return NewFastID(model, furnList, FastIDGenerator());
}

int32_t TFastener::NewFastID(const TModel3D* model, const TXBSNode* furnList, TRandomGenerator& generator) {
  for (;;) {
    // With a draw from 0 to 2147483646 the identifier runs from 1 to 2147483647, the largest
    // int32_t, and 0 stays free for no identifier.
    const int32_t id = 1 + generator.Random(2147483647);
    if (model && FastIDUsed(model, id, nullptr)) continue;
    if (furnList && furnList->FindNode(DefinitionName(id))) continue;
    return id;
  }
}

void TFastener::MakeFromHoles(const TXBSNode* furnList) {
  ReCalcGabarits();
  SizeChanged();
  FFastID = 0;
  FFastID = NewFastID(Model(), furnList);
}

// Flattens the visible content of model into this fastener in two passes: first what stays fixed,
// then what rotatedList covers. The movable part thus ends up as the tail of both lists, as
// RotateMovablePart needs.
void TFastener::MakeFromModel(const T3DObjectList* model, const TList3D* rotatedList, const TXBSNode* furnList) {
  FHoles.clear();
  ClearTriLists();
  ClearBindings();
  FSizeMax = {-EmptyBox, -EmptyBox, -EmptyBox};
  FSizeMin = {EmptyBox, EmptyBox, EmptyBox};
  // While this is 0, the first pass looks for a matching list from the start. It is raised to the
  // list count before the second pass, so movable triangles never join a fixed list of the same
  // material.
  FFirstRotTriList = 0;

  auto addHole = [&](const THole& src, const TMatrix4& m, bool bodyFrame) {
    THole* hole = AddHole();
    hole->Assign(src);
    // For a hole body, m alone leads from the contour's plane to the new frame. A fastener's hole
    // has its contour in the hole's own frame, which THole::Transform takes into account.
    if (bodyFrame) {
      // A hole body's contour lies in the body's own XY plane.
      hole->SetPosition(VectorTransform(src.Position(), m));
      hole->SetDirection(VectorTransformDir(src.Direction(), m));
      if (hole->Contour())
        hole->Contour()->Transform(PlanarPart(MatrixMultiply(MatrixInvert(hole->TransformMatrix()), m)));
    } else {
      hole->Transform(m);
    }
    TVector3d hmin, hmax;
    hole->GetGabarits(hmin, hmax, IdentityMatrix);
    Widen(FSizeMin, FSizeMax, hmin, hmax);
  };

  auto addTriangles = [&](const TTriMesh* mesh, const TMatrix4& m) {
    for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
      const TTriangleList* src = mesh->GetTriList(i);
      TMaterial* material = src->Material() ? src->Material() : mesh->Material();
      TTriangleList* dest = nullptr;
      // Lists with AdvBoundary get a list of their own, which keeps the flag. Others are merged by
      // material: oak, oak and steel make two lists.
      if (!src->AdvBoundary())
        for (int32_t j = std::max<int32_t>(FFirstRotTriList, 0); j < TriListsCount() && !dest; ++j) {
          TTriangleList* candidate = GetTriList(j);
          if (!candidate->AdvBoundary() && candidate->Material() == material) dest = candidate;
        }
      if (!dest) {
        dest = AddTriList(std::make_unique<TTriangleList>(material));
        dest->SetAdvBoundary(src->AdvBoundary());
      }
      dest->AddTriangles(*src, m);
    }
  };

  std::function<void(const T3DObjectList*, bool, bool)> walk = [&](const T3DObjectList* list, bool rotated,
                                                                   bool secondPass) {
    for (TObject3D* obj : list->ObjList()) {
      if (!obj->Visible() || obj == this) continue;
      // A group in rotatedList makes everything inside it movable. Groups are entered in both
      // passes, since a fixed one may hold movable objects; the test further down lets an object
      // through in just one of the passes.
      const bool inRotated = rotated || (rotatedList && rotatedList->Contains(obj));
      if (obj->List()) {
        walk(static_cast<const T3DObjectList*>(obj), inRotated, secondPass);
        continue;
      }
      if (inRotated != secondPass) continue;
      const TMatrix4 m = MatrixIn(obj, model);
      // Asked before IsMesh so that a hole body becomes a hole and adds no triangles.
      if (const auto* holeBody = dynamic_cast<const TFastenerHole*>(obj)) {
        addHole(holeBody->Hole(), m, true);
      } else if (obj->IsMesh()) {
        addTriangles(static_cast<const TTriMesh*>(obj), m);
        if (const auto* fastener = dynamic_cast<const TFastener*>(obj)) {
          GetParams()->FindOrCreate("Elements")->NodeNew("Elem")->SetAsString(fastener->Name());
          for (const auto& hole : fastener->Holes())
            addHole(*hole, m, false);
        }
      }
    }
  };
  walk(model, false, false);
  FFirstRotTriList = TriListsCount();
  FFirstRotHole = HoleCount();
  walk(model, false, true);

  TVector3d tmin, tmax;
  if (TTriMesh::CalculateGabarits(tmin, tmax, IdentityMatrix)) Widen(FSizeMin, FSizeMax, tmin, tmax);
  if (FSizeMin.x > FSizeMax.x) {
    FSizeMin = {1, 1, 1};
    FSizeMax = {-1, -1, -1};
  }
  SizeChanged();
  FFastID = 0;
  FFastID = NewFastID(Model(), furnList);
}

// ---------------------------------------------------------------------------
// Persistence

// Brings the movable part from the angle its geometry stands at to the rest
// angle for the time of writing, and back afterwards (also when writing
// fails).
class TFastener::TRestScope {
public:
  // The shift is the rest angle minus the one the geometry stands at. In degrees, with rest 90 and
  // a request for 120, it is 90 - (120 - 30) = 0 before Build and 90 - 120 = -30 after it. The
  // const_cast means that writing changes the object for a while, so nothing else may read it
  // meanwhile.
  explicit TRestScope(const TFastener* f)
      : FFastener(const_cast<TFastener*>(f)), FShift(f->FLAngle - (f->FRotAngle - f->FNeedRotAngle)) {
    FSizeMin = f->FSizeMin;
    FSizeMax = f->FSizeMax;
    FFastener->RotateMovablePart(FShift);
  }
  ~TRestScope() {
    // Turning back recalculates the box, so the saved corners are put back after it.
    FFastener->RotateMovablePart(-FShift);
    FFastener->FSizeMin = FSizeMin;
    FFastener->FSizeMax = FSizeMax;
  }
  TRestScope(const TRestScope&) = delete;
  TRestScope& operator=(const TRestScope&) = delete;

private:
  TFastener* FFastener;
  double FShift;
  TVector3d FSizeMin, FSizeMax;
};

// Run before the base class loads, so that the former holes and triangles are gone even when no
// definition is found.
void TFastener::ClearForLoading() {
  ClearBindings();
  FHoles.clear();
  ClearTriLists();
}

void TFastener::SaveToXBS(TXBSNode* node) const {
  TTriMesh::SaveToXBS(node);
  node->WriteInteger("FastID", FFastID);
  node->WriteFloat("RealLAngle", FRotAngle, HalfPi);
  node->NodeNew("FalvisType")->SetAsInteger(FFalvisType);
  TXBSNode* root = node->Doc();
  TXBSNode* furn = root ? root->FindNode("FurnList") : nullptr;
  TXBSNode* parent = furn ? furn : node;
  const std::string name = DefinitionName(FFastID);
  // The first fastener with this identifier writes the definition; later ones find it and add just
  // their own node with the angle.
  if (parent->FindNode(name)) return;
  SaveFurnitureXBS(parent->NodeNew(name));
}

void TFastener::SaveFurnitureXBS(TXBSNode* def) const {
  // Puts the part at rest until the method ends, so that the box, holes and triangles below are
  // those of the angle LAngle.
  TRestScope rest(this);
  def->WriteString("Name", Name());
  def->WriteString("Article", FCodeNumber);
  def->WriteInteger("FastID", FFastID);
  def->WriteInteger("DatumMode", FDatumMode);
  def->WriteInteger("ParamType", FParamType);
  def->WriteInteger("FalvisType", FFalvisType);
  def->WriteFloat("ParamOffset", FParamOffset);
  if (FAdvParamData) {
    TXBSNode* par = def->NodeNew("ParData");
    par->Assign(*FAdvParamData);
    par->SetName("ParData");
  }
  def->WriteInteger("Color", static_cast<int32_t>(Color()), static_cast<int32_t>(clNone));
  def->WriteFloat("LAngle", FLAngle, HalfPi);
  def->WriteFloat("LAngle.Min", FLAngleRange.Min, HalfPi);
  def->WriteFloat("LAngle.Max", FLAngleRange.Max, HalfPi);
  def->WriteFloat("MinX", FSizeMin.x);
  def->WriteFloat("MinY", FSizeMin.y);
  def->WriteFloat("MinZ", FSizeMin.z);
  def->WriteFloat("MaxX", FSizeMax.x);
  def->WriteFloat("MaxY", FSizeMax.y);
  def->WriteFloat("MaxZ", FSizeMax.z);
  def->WriteBool("ForEstimate", FForEstimate, true);
  if (!FHoles.empty()) {
    TXBSNode* holes = def->NodeNew("Holes");
    for (const auto& hole : FHoles)
      hole->SaveToXBS(holes->NodeNew("Hole"));
  }
  if (TriListsCount() > 0) {
    TMemoryStream data;
    SaveTriData(data);
    def->WriteData("TriData", data.Bytes().data(), data.Size());
  }
  def->WriteInteger("RotTriIndex", FFirstRotTriList);
  def->WriteInteger("RotHoleIndex", FFirstRotHole);
}

void TFastener::LoadFurnitureXBS(const TXBSNode* def, bool setColor) {
  FCodeNumber = def->ReadString("Article");
  FFastID = def->ReadInteger("FastID", FFastID);
  FDatumMode = ClampedEnum(def->ReadInteger("DatumMode"), fdmParallelFaces);
  FParamType = ClampedEnum(def->ReadInteger("ParamType"), pftHinge180);
  FFalvisType = ClampedEnum(def->ReadInteger("FalvisType"), fftLeg);
  FParamOffset = def->ReadFloat("ParamOffset");
  SetAdvParamData(def->FindNode("ParData"));
  // LoadFromXBS passes false, which keeps the object's own color and not that of the shared
  // definition.
  if (setColor) SetColor(static_cast<TColor>(def->ReadInteger("Color", static_cast<int32_t>(clNone))));
  SetLAngle(def->ReadFloat("LAngle", HalfPi));
  FLAngleRange.Min = def->ReadFloat("LAngle.Min", HalfPi);
  FLAngleRange.Max = def->ReadFloat("LAngle.Max", HalfPi);
  FSizeMin = {def->ReadFloat("MinX"), def->ReadFloat("MinY"), def->ReadFloat("MinZ")};
  FSizeMax = {def->ReadFloat("MaxX"), def->ReadFloat("MaxY"), def->ReadFloat("MaxZ")};
  FForEstimate = def->ReadBool("ForEstimate", true);
  // Both indices are -1 while the holes and triangles are replaced, and get their values when the
  // data they point into is there.
  FFirstRotHole = -1;
  FHoles.clear();
  if (const TXBSNode* holes = def->FindNode("Holes"))
    for (int32_t i = 0; i < holes->Count(); ++i) {
      const TXBSNode* child = holes->Nodes(i);
      if (child->Name() == "Hole") AddHole()->LoadFromXBS(child);
    }
  FFirstRotTriList = -1;
  if (const TXBSNode* tri = def->FindNode("TriData")) {
    TMemoryStream data(tri->Data().data(), tri->Data().size());
    LoadTriData(data);
  } else {
    ClearTriLists();
  }
  FFirstRotTriList = def->ReadInteger("RotTriIndex");
  FFirstRotHole = def->ReadInteger("RotHoleIndex");
  SizeChanged();
}

void TFastener::LoadFromXBS(TXBSNode* node) {
  ClearForLoading();
  TTriMesh::LoadFromXBS(node);
  FFastID = node->ReadInteger("FastID");
  const std::string name = DefinitionName(FFastID);
  // A definition inside the object's node goes before the shared one of the same name.
  const TXBSNode* def = node->FindNode(name);
  if (!def) {
    const TXBSNode* root = node->Doc();
    if (const TXBSNode* furn = root ? root->FindNode("FurnList") : nullptr) def = furn->FindNode(name);
  }
  if (!def) return;
  LoadFurnitureXBS(def, false);
  FRotAngle = node->ReadFloat("RealLAngle", HalfPi);
  if (node->FindNode("FalvisType")) FFalvisType = ClampedEnum(node->ReadInteger("FalvisType"), fftLeg);
  // The loaded geometry is at the rest angle, so the difference is left for Build: an LAngle of 90
  // degrees and a RealLAngle of 110 leave 20.
  FNeedRotAngle = FRotAngle - FLAngle;
}

void TFastener::SaveToXml(TXmlNode node) const {
  TTriMesh::SaveToXml(node);
  node.WriteInteger("FastID", FFastID, 0);
  node.WriteFloat("RealLAngle", FRotAngle, HalfPi);
  TXmlNode furn;
  if (TNativeXml* doc = node.Document()) furn = doc->Root().NodeByName("FurnList");
  TXmlNode parent = furn ? furn : node;
  const std::string name = DefinitionName(FFastID);
  if (parent.NodeByName(name)) return;
  SaveFurnitureXml(parent.NodeNew(name));
}

void TFastener::SaveFurnitureXml(TXmlNode def) const {
  TRestScope rest(this);
  def.WriteString("Name", Name());
  def.WriteString("Article", FCodeNumber);
  def.WriteInteger("FastID", FFastID, 0);
  def.WriteInteger("DatumMode", FDatumMode, 0);
  def.WriteInteger("ParamType", FParamType, 0);
  def.WriteFloat("ParamOffset", FParamOffset);
  def.WriteInteger("Color", static_cast<int32_t>(Color()), static_cast<int32_t>(clNone));
  def.WriteFloat("LAngle", FLAngle, HalfPi);
  def.WriteFloat("LAngle.Min", FLAngleRange.Min, HalfPi);
  def.WriteFloat("LAngle.Max", FLAngleRange.Max, HalfPi);
  def.WriteFloat("MinX", FSizeMin.x);
  def.WriteFloat("MinY", FSizeMin.y);
  def.WriteFloat("MinZ", FSizeMin.z);
  def.WriteFloat("MaxX", FSizeMax.x);
  def.WriteFloat("MaxY", FSizeMax.y);
  def.WriteFloat("MaxZ", FSizeMax.z);
  def.WriteBool("ForEstimate", FForEstimate, true);
  if (!FHoles.empty()) {
    TXmlNode holes = def.NodeNew("Holes");
    for (const auto& hole : FHoles)
      hole->SaveToXml(holes.NodeNew("Hole"));
  }
  if (TriListsCount() > 0) {
    TMemoryStream data;
    {
      // The block ends the stream before the bytes are read, so nothing it may still hold back is
      // missing.
      TExStream stream(&data);
      SaveTriData(stream);
    }
    XmlWriteBinary(def, "TriData", data.Bytes().data(), data.Bytes().size());
  }
  def.WriteInteger("RotTriIndex", FFirstRotTriList, 0);
  def.WriteInteger("RotHoleIndex", FFirstRotHole, 0);
}

void TFastener::LoadFurniture(TXmlNode def, bool setColor) {
  FCodeNumber = def.ReadString("Article");
  FFastID = def.ReadInteger("FastID", FFastID);
  FDatumMode = ClampedEnum(def.ReadInteger("DatumMode"), fdmParallelFaces);
  FParamType = ClampedEnum(def.ReadInteger("ParamType"), pftHinge180);
  FParamOffset = def.ReadFloat("ParamOffset");
  FAdvParamData.reset();
  if (TXmlNode par = def.NodeByName("ParData")) {
    TXBSNode* params = GetParams();
    for (const char* key : {"HingeOffset", "Step"})
      if (par.NodeByName(key)) params->WriteFloat(key, par.ReadFloat(key));
    for (const char* key : {"Top", "Bottom"})
      if (par.NodeByName(key)) params->OverwriteInteger(key, par.ReadInteger(key));
    if (TXmlNode dir = par.NodeByName("Dir")) {
      TXBSNode* v = params->NodeNew("Dir");
      for (const char* axis : {"x", "y", "z"}) {
        double value = 0;
        const std::string text = dir.AttributeByName(axis);
        // Empty or unreadable text counts as 0 and does not stop the loading: an x of 1, an empty
        // y and a z of abc give (1, 0, 0).
        try {
          if (!text.empty()) value = XmlObjTextToFloat(text);
        } catch (const Exception&) {
          value = 0;
        }
        v->WriteFloat(axis, value);
      }
    }
  }
  if (setColor) SetColor(static_cast<TColor>(def.ReadInteger("Color", static_cast<int32_t>(clNone))));
  SetLAngle(def.ReadFloat("LAngle", HalfPi));
  FLAngleRange.Min = def.ReadFloat("LAngle.Min", HalfPi);
  FLAngleRange.Max = def.ReadFloat("LAngle.Max", HalfPi);
  FSizeMin = {def.ReadFloat("MinX"), def.ReadFloat("MinY"), def.ReadFloat("MinZ")};
  FSizeMax = {def.ReadFloat("MaxX"), def.ReadFloat("MaxY"), def.ReadFloat("MaxZ")};
  FForEstimate = def.ReadBool("ForEstimate", true);
  FFirstRotHole = -1;
  FHoles.clear();
  if (TXmlNode holes = def.NodeByName("Holes"))
    for (const TXmlNode& child : holes.Children())
      if (child.Name() == "Hole") AddHole()->LoadFromXml(child);
  FFirstRotTriList = -1;
  // Cleared up front, since without TriData nothing below would remove the old lists.
  ClearTriLists();
  std::vector<uint8_t> bytes;
  if (XmlReadBinary(def, "TriData", bytes)) {
    TMemoryStream data(std::move(bytes));
    TExStream stream(&data);
    // Other exceptions than ERWError still leave the method. After a damaged block RotTriIndex may
    // lie past the last list; the loop in RotateMovablePart then moves no list.
    try {
      LoadTriData(stream);
    } catch (const ERWError&) {
      // A damaged block leaves the triangles read so far.
    }
  }
  FFirstRotTriList = def.ReadInteger("RotTriIndex");
  FFirstRotHole = def.ReadInteger("RotHoleIndex");
  SizeChanged();
}

void TFastener::LoadFromXml(TXmlNode node) {
  ClearForLoading();
  TTriMesh::LoadFromXml(node);
  FFastID = node.ReadInteger("FastID");
  const std::string name = DefinitionName(FFastID);
  TXmlNode def = node.NodeByName(name);
  if (!def)
    if (TNativeXml* doc = node.Document())
      if (TXmlNode furn = doc->Root().NodeByName("FurnList")) def = furn.NodeByName(name);
  if (!def) return;
  LoadFurniture(def, false);
  // Has to follow LoadFurniture, whose SetLAngle sets both angles to the rest value.
  FRotAngle = node.ReadFloat("RealLAngle", HalfPi);
  FNeedRotAngle = FRotAngle - FLAngle;
}

} // namespace orv
