#include "furniture/FurnPanel.h"

#include <cmath>
#include <cstdint>
#include <numbers>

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

namespace {

// Prepared elements carry the index of their contour element plus one in
// Data; copies made by the ordering keep it.
void TagElements(T2DElemList& list) {
  for (int i = 0; i < list.Count(); ++i)
    list.Objects(i)->Data = reinterpret_cast<void*>(static_cast<intptr_t>(i + 1));
}

int32_t TagOf(const T2DElement* elem) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(elem->Data)) - 1;
}

} // namespace

TFurnPanel::TFurnPanel(const TObject3DInit& init)
    : TSolidBody(init), FContour(std::make_unique<T2DElemList>()), FContourList(std::make_unique<TContoursList>()),
      FCuts(std::make_unique<TFurnCutList>(this)) {}

TFurnPanel::~TFurnPanel() {
  FCuts->Clear();
}

void TFurnPanel::SetContour(const T2DElemList& newContour) {
  FContour->Clear();
  FContour->AddList(newContour, true);
  PrepareContours();
}

void TFurnPanel::DeleteContourElem(int index) {
  if (index < 0 || index >= FContour->Count()) return;
  FContour->Delete(index);
}

void TFurnPanel::MakeRectangleContour(double width, double height) {
  MakeRectangleContour(T2DPoint{0, 0}, T2DPoint{width, height});
}

void TFurnPanel::MakeRectangleContour(const T2DPoint& min, const T2DPoint& max) {
  FContour->Clear();
  FContour->AddLine(min.x, min.y, max.x, min.y);
  FContour->AddLine(max.x, min.y, max.x, max.y);
  FContour->AddLine(max.x, max.y, min.x, max.y);
  FContour->AddLine(min.x, max.y, min.x, min.y);
}

bool TFurnPanel::PrepareContours() {
  FContourList = std::make_unique<TContoursList>();
  FHasEdging = false;
  TagElements(*FContour);
  FContourList->AddAndOrder(*FContour);
  for (int i = 0; i < FContour->Count(); ++i)
    FContour->Objects(i)->Data = nullptr;
  FContourSizeMin = FContourSizeMax = T2DPoint{0, 0};
  if (FContourList->Count() == 0) return false;
  FContourList->Gabarits(FContourSizeMin, FContourSizeMax);
  return true;
}

void TFurnPanel::SetTextureOrientation(TFurnTextureOrientation value) {
  if (value == FTextureOrientation) return;
  FTextureOrientation = value;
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
  int32_t ordered = 0;
  for (int i = 0; i < contours.Count(); ++i) {
    const TOrderedContour& contour = contours.Contour(i);
    if (outlines) outlines->push_back(std::make_unique<TVectorList>());
    double texCoord = 0;
    for (const T2DElement* elem : contour) {
      auto* side = static_cast<TFurnPanelSide*>(AddTriList(std::make_unique<TFurnPanelSide>(material)));
      side->ElemIndex = TagOf(elem);
      side->OrderedIndex = side->ElemIndex >= 0 ? ordered++ : -1;
      if (elem->IsArc() || elem->IsCircle()) FHasArcsOrCircles = true;
      side->Build(*elem, lowZ, highZ, texCoord, outlines ? outlines->back().get() : nullptr);
    }
  }
}

void TFurnPanel::Build() {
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
  const bool mesh = FForDrawing == fcmPart || FForDrawing == fcmPartContour;
  if (mesh) {
    std::vector<std::unique_ptr<TVectorList>> outlines;
    BuildSides(*FContourList, nullptr, &outlines, FHighZ, FLowZ);
    auto* back = static_cast<TFurnPanelFace*>(AddTriList(std::make_unique<TFurnPanelFace>(Material())));
    back->Side = fpfBack;
    std::vector<const TVectorList*> faceContours;
    for (const auto& outline : outlines)
      faceContours.push_back(outline.get());
    back->Triangulate(faceContours, TVector3d{0, 0, -1});
    auto* front = static_cast<TFurnPanelFace*>(AddTriList(std::make_unique<TFurnPanelFace>(Material())));
    front->Side = fpfFront;
    front->Assign(*back);
    for (int32_t i = 0; i < front->Count(); ++i) {
      T3DTriangle* tri = front->Triangles(i);
      tri->SwapVertices();
      tri->Vertex1.z = FHighZ;
      tri->Vertex2.z = FHighZ;
      tri->Vertex3.z = FHighZ;
      tri->ApplyNormal(TVector3d{0, 0, 1});
    }
    CalcTextureMatrices();
    AfterFacesBuilt();
  }
  SizeChanged();
  bracket.Close();
  if (Model()) Model()->ProgressiveUpdate();
}

void TFurnPanel::AfterFacesBuilt() {
  if (!dynamic_cast<TFurnPanelCrop*>(this)) ApplyCutsAndProfiles();
  if (FBent && FBentContour) {
    BendMesh();
    if (TFurnPanelFace* face = FindFace(fpfBack)) face->SetAdvBoundary(true);
    if (TFurnPanelFace* face = FindFace(fpfFront)) face->SetAdvBoundary(true);
  }
}

void TFurnPanel::CalcTextureMatrices() {
  TSolidBody::CalcTextureMatrices();
}

void TFurnPanel::UpdateZOrder(const TMatrix4& mt) {
  TSolidBody::UpdateZOrder(mt);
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
  if (FCuts->Count() > 0) FCuts->SaveToXBS(node->NodeNew("Cuts"));
}

namespace {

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
  SetBent(node->ReadBool("Bent", false));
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
  FMessages.Clear();
  const double bentRad = node.ReadFloat("BentRad", 0);
  if (std::fabs(bentRad) >= 0.001) {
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
  FCuts->LoadFromXml(node.NodeByName("Cuts"));
}

} // namespace orv
