/*
 * Keeps a furniture panel's contour, bands, facings, cuts and bend, turns them into triangle
 * lists, and reads and writes them as XBS and XML. Most setters only change fields, and the mesh
 * follows at the next Build. Build prepares the contours, makes the side lists layer by layer
 * while moving FLowZ and FHighZ outwards, closes the body with two faces, and hands over to
 * AfterFacesBuilt for cuts and bending. TakeBuiltBody replaces that work by moving in the mesh of
 * an equal panel. The texture matrices rely on the contour box that PrepareContours keeps, so the
 * contours must be prepared first.
 */
#include "furniture/FurnPanel.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <typeinfo>

#include "furniture/FurnCut.h"
#include "geometry/Geometry2DIO.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Renderer.h"
#include "platform/Exceptions.h"

namespace orv {

const TObject3DClass TFurnPanel::ClassInfo{"TFurnPanel", &TSolidBody::ClassInfo, &TObject3DClass::New<TFurnPanel>};
const TObject3DClass TFurnPanelCrop::ClassInfo{"TFurnPanelCrop", &TFurnPanel::ClassInfo,
                                               &TObject3DClass::New<TFurnPanelCrop>};

TFurnPanel::TFurnPanel(const TObject3DInit& init)
    : TSolidBody(init), FContour(std::make_unique<T2DElemList>()), FContourList(std::make_unique<TContoursList>()),
      FButts(std::make_unique<TFurnButtList>()), FPlastics(std::make_unique<TFurnPlasticList>(this)),
      FCuts(std::make_unique<TFurnCutList>(this)) {}

TFurnPanel::~TFurnPanel() {
  // A cut of the panel takes itself out of this list while it is freed, so the list is emptied
  // here, with all members of the panel still alive, and not during member destruction.
  FCuts->Clear();
}

void TFurnPanel::SetContour(const T2DElemList& newContour) {
  // newContour must be another list than Contour(), because the clear comes before the copy.
  FContour->Clear();
  FContour->AddList(newContour, true);
  PrepareContours();
}

void TFurnPanel::DeleteContourElem(int index) {
  if (index < 0 || index >= FContour->Count()) return;
  // The bands refer to elements by index, so they are corrected together with the deletion. The
  // method does not call PrepareContours itself; ContourList is renewed by the next preparation or
  // build.
  FButts->FixAfterElemDelete(index);
  FContour->Delete(index);
}

void TFurnPanel::MakeRectangleContour(double width, double height) {
  MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{width, height});
}

// The lines run bottom, right, top, left, so these sides get the element indexes 0 to 3 to which
// bands refer. With min below and left of max the contour runs counter-clockwise. Nothing is
// prepared or built here.
void TFurnPanel::MakeRectangleContour(const T2DPoint& min, const T2DPoint& max) {
  FContour->Clear();
  FContour->AddLine(min.x, min.y, max.x, min.y);
  FContour->AddLine(max.x, min.y, max.x, max.y);
  FContour->AddLine(max.x, max.y, min.x, max.y);
  FContour->AddLine(min.x, max.y, min.x, min.y);
}

void TFurnPanel::SetTextureOrientation(TFurnTextureOrientation value) {
  if (value == FTextureOrientation) return;
  FTextureOrientation = value;
  // The direction affects only the texture matrices, so the mesh stays and no build is needed.
  CalcTextureMatrices();
}

void TFurnPanel::SetBent(bool value) {
  if (value && !FBentContour) throw E3DError("Bent contour is not assigned");
  FBent = value;
}

void TFurnPanel::SetBentContour(std::unique_ptr<T2DElemList> value) {
  FBentContour = std::move(value);
  if (!FBentContour) FBent = false;
}

void TFurnPanel::SetBentContour(const T2DElemList* value) {
  if (!value) {
    SetBentContour(std::unique_ptr<T2DElemList>());
    return;
  }
  // Given the panel's own bent contour there is nothing to do; going on would clear the list
  // before copying from it.
  if (value == FBentContour.get()) return;
  if (!FBentContour) FBentContour = std::make_unique<T2DElemList>();
  FBentContour->Clear();
  FBentContour->AddList(*value, true);
}

bool TFurnPanel::IsContourRectangle() const {
  return FContour->Count() > 0 && FContour->IsContourRectangle();
}

double TFurnPanel::ContourWidth() const {
  if (FContour->Count() == 0) return 0;
  T2DPoint min, max;
  FContour->Gabarits(min, max);
  return max.x - min.x;
}

double TFurnPanel::ContourHeight() const {
  if (FContour->Count() == 0) return 0;
  T2DPoint min, max;
  FContour->Gabarits(min, max);
  return max.y - min.y;
}

void TFurnPanel::SetContourWidth(double value) {
  if (!IsContourRectangle()) return;
  T2DPoint min, max;
  FContour->Gabarits(min, max);
  // A rectangle from (10, 20) to (610, 420) set to width 800 becomes (10, 20) to (810, 420). The
  // lines are made anew, starting with the bottom one.
  MakeRectangleContour(min, T2DPoint{min.x + value, max.y});
  Build();
}

void TFurnPanel::SetContourHeight(double value) {
  if (!IsContourRectangle()) return;
  T2DPoint min, max;
  FContour->Gabarits(min, max);
  MakeRectangleContour(min, T2DPoint{max.x, min.y + value});
  Build();
}

// Build gives an element one side list for the board and one more for each facing, so several
// lists can match. Matches are appended to faces, which is not cleared first. An elemIndex of -1
// matches the joints.
TFurnPanelSide* TFurnPanel::FindSideFacesByElem(int32_t elemIndex, std::vector<TFurnPanelSide*>* faces) const {
  TFurnPanelSide* found = nullptr;
  for (int32_t i = 0; i < TriListsCount(); ++i) {
    auto* side = dynamic_cast<TFurnPanelSide*>(TriLists(i));
    if (!side || side->ElemIndex != elemIndex) continue;
    if (!faces) return side;
    faces->push_back(side);
    found = side;
  }
  return found;
}

// The numbering starts again in each layer, so an index can occur several times; unlike the search
// by element without a list, this one returns the last match.
TFurnPanelSide* TFurnPanel::FindSideFaceByOrder(int32_t orderedIndex) const {
  TFurnPanelSide* found = nullptr;
  for (int32_t i = 0; i < TriListsCount(); ++i) {
    auto* side = dynamic_cast<TFurnPanelSide*>(TriLists(i));
    if (side && side->OrderedIndex == orderedIndex) found = side;
  }
  return found;
}

TFurnPanelFace* TFurnPanel::FindFace(TFurnPanelFaceType faceType) const {
  for (int32_t i = 0; i < TriListsCount(); ++i) {
    auto* face = dynamic_cast<TFurnPanelFace*>(TriLists(i));
    if (face && face->Side == faceType) return face;
  }
  return nullptr;
}

// The plane is that of the flat panel; bending is not applied. Points v on it satisfy N*v + d = 0:
// a front at HighZ 16 gives N (0, 0, 1) and d -16. For global coordinates, point and normal are
// transformed first and d is computed from the results.
TPlane TFurnPanel::CalcPanelPlane(TFurnPanelFaceType side, bool global) const {
  TVector3d p{0, 0, side == fpfFront ? FHighZ : FLowZ};
  TVector3d n{0, 0, side == fpfFront ? 1.0 : -1.0};
  if (global) {
    p = V3DObjectToGlobal(p);
    n = N3DObjectToGlobal(n);
  }
  TPlane plane;
  plane.N = n;
  plane.d = -(n.x * p.x + n.y * p.y + n.z * p.z);
  return plane;
}

T2DPoint TFurnPanel::P2DGlobalToObject(const TVector3d& v) const {
  const TVector3d p = V3DGlobalToObject(v);
  return {p.x, p.y};
}

void TFurnPanel::BuildSides(const TContoursList& contours, TMaterial* material,
                            std::vector<std::unique_ptr<TVectorList>>* outlines, double highZ, double lowZ) {
  // Counts on through all contours of one call and skips joints: line, joint, line get 0, -1, 1.
  // Each call starts at 0 again, so the sides of one element have the same number in every layer.
  int32_t ordered = 0;
  for (int i = 0; i < contours.Count(); ++i) {
    const TOrderedContour& contour = contours.Contour(i);
    if (outlines) outlines->push_back(std::make_unique<TVectorList>());
    double texCoord = 0;
    for (const T2DElement* elem : contour) {
      // The preparation leaves in Data the element's info or nil.
      const auto* info = static_cast<const TElemButtInfo*>(elem->Data);
      // A band's material goes before that of the layer. The result may be null, which
      // CalcTextureMatrix treats as the panel's own material.
      TMaterial* sideMaterial = info && info->Material ? info->Material : material;
      auto* side = static_cast<TFurnPanelSide*>(AddTriList(std::make_unique<TFurnPanelSide>(sideMaterial)));
      side->ElemIndex = info ? info->ElemIndex : -1;
      side->OrderedIndex = side->ElemIndex >= 0 ? ordered++ : -1;
      side->Butt = info ? info->Butt : nullptr;
      if (elem->IsArc() || elem->IsCircle()) FHasArcsOrCircles = true;
      side->Build(*elem, lowZ, highZ, texCoord, outlines ? outlines->back().get() : nullptr);
    }
  }
}

void TFurnPanel::Build() {
  // Without a closed contour the panel ends up with no triangles, and its heights cover the bare
  // board without facings: thickness 16 gives 0 to 16, or -16 to 0 when bent to the back.
  if (!PrepareContours()) {
    TUpdateBracket bracket(this);
    ClearTriLists();
    FLowZ = FBentDirection == fpfBack ? -FThickness : 0;
    FHighZ = FBentDirection == fpfBack ? 0 : FThickness;
    bracket.Close();
    return;
  }
  TUpdateBracket bracket(this);
  FBuildAccuracy = ObjectAccuracy();
  FHasArcsOrCircles = false;
  ClearTriLists();
  if (FBentDirection == fpfFront) {
    FLowZ = 0;
    FHighZ = FThickness;
  } else {
    FLowZ = -FThickness;
    FHighZ = 0;
  }
  // Without a mesh the facing loop below still runs, so that FLowZ and FHighZ come out the same as
  // in a full build.
  const bool mesh = FMeshWanted && (FForDrawing == fcmPart || FForDrawing == fcmPartContour);
  std::vector<std::unique_ptr<TVectorList>> outlines;
  if (mesh) BuildSides(*FContourList, nullptr, &outlines, FHighZ, FLowZ);

  // Facings stack outwards from the board, each with the glue layer.
  TFurnPlastic* highPlastic = nullptr;
  TFurnPlastic* lowPlastic = nullptr;
  TMaterial* highMaterial = Material();
  TMaterial* lowMaterial = Material();
  TMaterialList* materials = DS() ? DS()->MtList() : nullptr;
  for (TFurnPlastic* plastic : *FPlastics) {
    TMaterial* material = materials ? materials->AddMaterial(plastic->Material()) : nullptr;
    // With the board from 0 to 16, a front facing of 0.8 and a glue layer of 0.2 fill 16 to 17,
    // and the next front facing starts at 17.
    const double layer = plastic->Thickness() + FInterlayerThickness;
    // Bending to the back swaps the sides: a front facing then goes to the low side and a back
    // facing to the high side. With the direction fpfFront, front facings go high and back facings
    // low.
    if ((plastic->Side() == fpfFront) != (FBentDirection == fpfBack)) {
      if (mesh) BuildSides(*FContourList, material, nullptr, FHighZ + layer, FHighZ);
      FHighZ += layer;
      highPlastic = plastic;
      highMaterial = material;
    } else {
      if (mesh) {
        // The back face is triangulated from the outlines at the lowest height, so each low layer
        // replaces those of the layer above it. High layers need none, because the front face is
        // derived from the back face.
        outlines.clear();
        BuildSides(*FContourList, material, &outlines, FLowZ, FLowZ - layer);
      }
      FLowZ -= layer;
      lowPlastic = plastic;
      lowMaterial = material;
    }
  }

  if (mesh) {
    auto* back = static_cast<TFurnPanelFace*>(AddTriList(std::make_unique<TFurnPanelFace>(lowMaterial)));
    back->Side = fpfBack;
    back->Plastic = lowPlastic;
    std::vector<const TVectorList*> faceContours;
    for (const auto& outline : outlines)
      faceContours.push_back(outline.get());
    back->Triangulate(faceContours, TVector3d{0, 0, -1});
    auto* front = static_cast<TFurnPanelFace*>(AddTriList(std::make_unique<TFurnPanelFace>(highMaterial)));
    front->Side = fpfFront;
    front->Plastic = highPlastic;
    // The front is a copy of the back, so both share one triangulation. The material is set after
    // the copy, so that the front ends up with that of its own outermost facing.
    front->Assign(*back);
    front->SetMaterial(highMaterial);
    for (int32_t i = 0; i < front->Count(); ++i) {
      T3DTriangle* tri = front->EditTriangle(i);
      // Swapping the vertices reverses the winding, so that the copied triangle faces +Z. Its
      // corners then move to the final FHighZ, which is known only after the facing loop.
      tri->SwapVertices();
      tri->Vertex1.z = FHighZ;
      tri->Vertex2.z = FHighZ;
      tri->Vertex3.z = FHighZ;
      tri->ApplyNormal(TVector3d{0, 0, 1});
    }
    CalcTextureMatrices();
    AfterFacesBuilt();
    // The cuts leave the faces in pieces; only their outlines are edges.
    ClearFlatEdgeFlags();
  }
  SizeChanged();
  bracket.Close();
  if (Model()) Model()->ProgressiveUpdate();
}

// Bands and facings are compared by count only and later matched by position, so built must hold
// the same ones in the same order.
bool TFurnPanel::TakeBuiltBody(TFurnPanel& built) {
  if (&built == this || typeid(built) != typeid(*this) || built.FForDrawing != FForDrawing || built.FBent != FBent ||
      built.FButts->Count() != FButts->Count() || built.FPlastics->Count() != FPlastics->Count())
    return false;
  // Done before anything is taken over, so that on failure this panel still has its old mesh.
  if (!PrepareContours()) return false;
  TUpdateBracket bracket(this);
  FBuildAccuracy = built.FBuildAccuracy;
  FHasArcsOrCircles = built.FHasArcsOrCircles;
  FLowZ = built.FLowZ;
  FHighZ = built.FHighZ;
  // A message about built now points to this panel; other data pointers are dropped, so that none
  // leads into the other panel's objects.
  for (const TInfoMessage& m : built.FMessages)
    FMessages.Msg(m.Text, m.Kind, m.Data == &built ? this : nullptr);
  // The lists in the built panel's own material show this panel's, as a
  // build here would make them (the board's faces and sides, the faces the
  // cuts leave).
  std::vector<bool> ownMaterial;
  // Noted by list position before the move, since built has no lists afterwards. The flags are
  // applied below under the same indexes.
  for (int32_t i = 0; i < built.TriListsCount(); ++i)
    ownMaterial.push_back(built.TriLists(i)->Material() == built.Material());
  ClearTriLists();
  TakeBuiltMesh(built);
  // Translates a band of built into the band at the same place here; null or an unknown band gives
  // null. Without this the sides would still point into built after it is gone.
  auto ownButt = [&](TFurnButt* butt) -> TFurnButt* {
    for (int32_t i = 0; butt && i < built.FButts->Count(); ++i)
      if (built.FButts->Butts(i) == butt) return FButts->Butts(i);
    return nullptr;
  };
  auto ownPlastic = [&](TFurnPlastic* plastic) -> TFurnPlastic* {
    for (int32_t i = 0; plastic && i < built.FPlastics->Count(); ++i)
      if (built.FPlastics->Plastics(i) == plastic) return FPlastics->Plastics(i);
    return nullptr;
  };
  for (int32_t i = 0; i < TriListsCount(); ++i) {
    if (auto* side = dynamic_cast<TFurnPanelSide*>(TriLists(i))) side->Butt = ownButt(side->Butt);
    if (auto* face = dynamic_cast<TFurnPanelFace*>(TriLists(i))) face->Plastic = ownPlastic(face->Plastic);
    // The material must be set before CalcTextureMatrices, which reads its angle, size and
    // offsets.
    if (ownMaterial[static_cast<size_t>(i)]) TriLists(i)->SetMaterial(Material());
  }
  CalcTextureMatrices();
  SizeChanged();
  bracket.Close();
  return true;
}

void TFurnPanel::AfterFacesBuilt() {
  // Cuts are described in flat panel coordinates, so they must be made before the mesh is bent.
  // The faces are looked up afterwards and tested for null.
  if (!dynamic_cast<TFurnPanelCrop*>(this)) ApplyCutsAndProfiles();
  if (FBent && FBentContour) {
    BendMesh();
    if (TFurnPanelFace* face = FindFace(fpfBack)) face->SetAdvBoundary(true);
    if (TFurnPanelFace* face = FindFace(fpfFront)) face->SetAdvBoundary(true);
  }
}

void TFurnPanel::CalcTextureMatrices() {
  for (int32_t i = 0; i < TriListsCount(); ++i)
    CalcTextureMatrix(*TriLists(i));
}

void TFurnPanel::CalcTextureMatrix(TTriangleList& list) const {
  TMatrix3D& matrix = list.TextureMatrix();
  matrix.LoadIdentity();
  const TMaterial* mt = list.Material() ? list.Material() : Material();
  if (!mt) return;
  constexpr double quarter = std::numbers::pi / 2;
  double angle = mt->Angle() * std::numbers::pi / 180;
  // Side lists always get the extra quarter turn. A face gets it for ftoHorizontal, where the
  // orientation of its facing, if it has one, replaces that of the panel.
  bool turned = dynamic_cast<const TFurnPanelSide*>(&list) != nullptr;
  if (const auto* face = dynamic_cast<const TFurnPanelFace*>(&list)) {
    const TFurnTextureOrientation orientation =
        face->Plastic ? face->Plastic->TextureOrientation() : FTextureOrientation;
    turned = orientation == ftoHorizontal;
  }
  if (turned) angle += quarter;
  const T2DPoint boxMin = FContourSizeMin;
  double sx, sy, tx, ty;
  if (mt->Stretch()) {
    // A stretched texture follows the contour box, so its angle is rounded to whole quarter turns,
    // and odd ones swap width and height. For a 1200 x 600 box and 100 degrees, quarters is 1, the
    // angle 90 degrees, sx 600 and sy 1200. The absolute value makes -1 count as odd too.
    const double quarters = std::nearbyint(angle / quarter);
    angle = quarters * quarter;
    sx = FContourSizeMax.x - boxMin.x;
    sy = FContourSizeMax.y - boxMin.y;
    if (std::fmod(std::fabs(quarters), 2.0) == 1.0) std::swap(sx, sy);
    tx = -boxMin.x;
    ty = -boxMin.y;
  } else {
    sx = mt->TexSX();
    sy = mt->TexSY();
    tx = mt->TexDX() - boxMin.x;
    ty = mt->TexDY() - boxMin.y;
  }
  // Sizes become scales, 600 giving 1/600. A size below 0.001 gives scale 1 instead of a division
  // by almost zero.
  sx = std::fabs(sx) < 0.001 ? 1 : 1 / sx;
  sy = std::fabs(sy) < 0.001 ? 1 : 1 / sy;
  if (Material() && Material()->Retry()) {
    sx /= 2;
    sy /= 2;
  }
  // Faces taken over from the bodies of cuts.
  if (typeid(list) == typeid(TExtrusionFace)) {
    // The type test is exact, so TFurnPanelFace, which derives from TExtrusionFace, does not get
    // here. The first triangle stands for the whole list: facing down it mirrors the X scale,
    // otherwise the X shift.
    if (list.Count() > 0 && list.Triangles(0)->Normal.z < 0)
      sx = -sx;
    else
      tx = -tx;
  }
  matrix.Scale(sx, -sy, 1);
  matrix.RotateZ(angle);
  matrix.Translate(tx, ty, 0);
}

void TFurnPanel::UpdateZOrder(const TMatrix4& mt) {
  TSolidBody::UpdateZOrder(mt);
  // The guides are drawn from the flat contour, so a bent panel gets none, and one without arcs or
  // circles needs none. The earlier dynamic edges are cleared first, so that they do not pile up
  // with each update.
  if (FBent || !FHasArcsOrCircles || !Model()) return;
  if (EdgeList()) Edges()->ClearDynamicEdges();
  if (DS() && DS()->Render()) TCustomExtrusionBody::DrawGuides(DS()->Render(), *FContour, this, FLowZ, FHighZ);
}

void TFurnPanel::DoDraw(TRenderer* rd) {
  TSolidBody::DoDraw(rd);
  if (!FBent && rd->Mode() == rmLines && rd->Rendering() && EdgeList()) EdgeList()->DrawDynamicLines(rd);
}

void TFurnPanel::SaveToXBS(TXBSNode* node) const {
  TSolidBody::SaveToXBS(node);
  node->WriteFloat("Thick", FThickness);
  node->WriteInteger("TexDir", FTextureOrientation);
  node->WriteBool("Bent", FBent);
  node->WriteInteger("Kind", FKind);
  SaveContourToXBS(*node->NodeNew("Contour"), *FContour);
  if (FBentContour) {
    SaveContourToXBS(*node->NodeNew("BentContour"), *FBentContour);
    node->WriteFloat("InterlayerThickness", FInterlayerThickness);
    node->WriteInteger("BentDirection", FBentDirection);
  }
  if (FButts->Count() > 0) FButts->SaveToXBS(node->NodeNew("Butts"));
  if (FPlastics->Count() > 0) FPlastics->SaveToXBS(node->NodeNew("Plastics"));
  if (FCuts->Count() > 0) FCuts->SaveToXBS(node->NodeNew("Cuts"));
}

namespace {

// A value out of range becomes 0, not the nearest bound: with last at 2, both -1 and 3 give 0.
// This relies on enumerators that run from 0 to last without gaps.
template <class T> T Clamped(int32_t value, T last) {
  return value < 0 || value > static_cast<int32_t>(last) ? static_cast<T>(0) : static_cast<T>(value);
}

} // namespace

void TFurnPanel::LoadFromXBS(TXBSNode* node) {
  TSolidBody::LoadFromXBS(node);
  FMessages.Clear();
  FThickness = node->ReadFloat("Thick", DefaultThickness);
  FTextureOrientation = Clamped(node->ReadInteger("TexDir", 0), ftoVertical);
  if (node->ReadBool("IsDoor", false))
    FKind = fpkDoor;
  else
    FKind = Clamped(node->ReadInteger("Kind", 0), fpkTable);
  FContour->Clear();
  if (const TXBSNode* contour = node->FindNode("Contour")) LoadContourFromXBS(contour, *FContour, true);
  // The bend is reset first, so that a panel read a second time keeps nothing of its former bend
  // when the node is absent.
  FBentContour.reset();
  FBent = false;
  FInterlayerThickness = 0;
  FBentDirection = fpfFront;
  if (const TXBSNode* bent = node->FindNode("BentContour")) {
    FBentContour = std::make_unique<T2DElemList>();
    LoadContourFromXBS(bent, *FBentContour, true);
    FInterlayerThickness = node->ReadFloat("InterlayerThickness", 0);
    FBentDirection = Clamped(node->ReadInteger("BentDirection", 0), fpfBack);
  }
  // Must follow the bent contour: a record with Bent true but no BentContour raises E3DError here,
  // before bands, facings and cuts are read.
  SetBent(node->ReadBool("Bent", false));
  // The node may be absent, and FindNode's null is passed on, so the three list readers have to
  // accept it.
  FButts->LoadFromXBS(node->FindNode("Butts"));
  FPlastics->LoadFromXBS(node->FindNode("Plastics"));
  FCuts->LoadFromXBS(node->FindNode("Cuts"));
}

void TFurnPanel::SaveToXml(TXmlNode node) const {
  TSolidBody::SaveToXml(node);
  // Each value is written against the reader's default, so that what is
  // left out reads back the same.
  node.WriteFloat("Thick", FThickness, DefaultThickness);
  node.WriteInteger("TexDir", FTextureOrientation, 0);
  SaveContourToXml(node.NodeNew("Contour"), *FContour);
  if (FBentContour) {
    SaveContourToXml(node.NodeNew("BentContour"), *FBentContour);
    node.WriteFloat("InterlayerThickness", FInterlayerThickness, 0);
    node.WriteInteger("BentDirection", FBentDirection, 0);
  }
  node.WriteBool("Bent", FBent, false);
  if (FButts->Count() > 0) FButts->SaveToXml(node.NodeNew("Butts"));
  if (FPlastics->Count() > 0) FPlastics->SaveToXml(node.NodeNew("Plastics"));
  if (FCuts->Count() > 0) FCuts->SaveToXml(node.NodeNew("Cuts"));
}

void TFurnPanel::LoadFromXml(TXmlNode node) {
  TSolidBody::LoadFromXml(node);
  FThickness = node.ReadFloat("Thick", DefaultThickness);
  FTextureOrientation = Clamped(node.ReadInteger("TexDir", 0), ftoVertical);
  FContour->Clear();
  if (TXmlNode contour = node.NodeByName("Contour")) LoadContourFromXml(contour, *FContour, true);
  FBentContour.reset();
  FBent = false;
  FInterlayerThickness = 0;
  FBentDirection = fpfFront;
  // Cleared before the bend is read, so that a message from MakeOlderBentArc is still there after
  // the load.
  FMessages.Clear();
  // A radius of at least 0.001 in size takes precedence over a BentContour node, and the glue
  // layer and bend direction then keep the defaults set above. Bent true with neither form still
  // raises E3DError in SetBent.
  const double bentRad = node.ReadFloat("BentRad", 0);
  if (std::fabs(bentRad) >= 0.001) {
    // Needs the thickness and contour read above: the arc's radius is |BentRad| less the
    // thickness, and it spans the contour width. BentRad 500 with thickness 16 gives 484; BentRad
    // 10 gives -6, so no arc, and the panel stays flat.
    FBentContour = MakeOlderBentArc(bentRad, node.ReadFloat("BentPos", 0));
  } else if (TXmlNode bent = node.NodeByName("BentContour")) {
    FBentContour = std::make_unique<T2DElemList>();
    LoadContourFromXml(bent, *FBentContour, true);
    FInterlayerThickness = node.ReadFloat("InterlayerThickness", 0);
    FBentDirection = Clamped(node.ReadInteger("BentDirection", 0), fpfBack);
  }
  // An older bend that gave no arc leaves the panel flat (reported by
  // MakeOlderBentArc) instead of failing the whole read.
  SetBent(node.ReadBool("Bent", false) && (FBentContour || std::fabs(bentRad) < 0.001));
  FButts->LoadFromXml(node.NodeByName("Butts"));
  FPlastics->LoadFromXml(node.NodeByName("Plastics"));
  FCuts->LoadFromXml(node.NodeByName("Cuts"));
}

} // namespace orv
