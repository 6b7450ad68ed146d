#include "view3d/ParamObjects.h"

#include <cmath>

#include "furniture/FurnArticles.h"
#include "geometry/Geometry3D.Vectors.h"
#include "kernel/Kernel3D.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

const TObject3DClass TParamFurnPanel::ClassInfo{"TParamFurnPanel", &TFurnPanel::ClassInfo,
                                                &TObject3DClass::New<TParamFurnPanel>};
const TObject3DClass TParametricFastener::ClassInfo{"TParametricFastener", &TFastener::ClassInfo,
                                                    &TObject3DClass::New<TParametricFastener>};
const TObject3DClass TParamContainter::ClassInfo{"TParamContainter", &T3DObjectList::ClassInfo,
                                                 &TObject3DClass::New<TParamContainter>};
const TObject3DClass TParamAuxLine3D::ClassInfo{"TParamAuxLine3D", &TAuxLine3D::ClassInfo,
                                                &TObject3DClass::New<TParamAuxLine3D>};

namespace {

// A flag set for the lifetime of the scope, cleared also on an exception.
class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
};

// The anchor's point in the owner's coordinates of obj (global without
// owner).
TVector3d AnchorInOwner(const TObject3D* obj, const TParamAnchor& anchor) {
  const TVector3d p = anchor.Value();
  if (const T3DObjectList* owner = obj->Owner()) return owner->GlobalToObject(p);
  return p;
}

void SaveAnchor(TXBSNode* node, const char* name, const TParamAnchor& anchor) {
  anchor.SaveToXBS(node->NodeNew(name));
}

void LoadAnchor(TXBSNode* node, const char* name, TParamAnchor& anchor) {
  anchor.Clear();
  anchor.SetMove({});
  if (TXBSNode* child = node->FindNode(name)) anchor.LoadFromXBS(child);
}

void SaveAnchorXml(TXmlNode node, const char* name, const TParamAnchor& anchor) {
  anchor.SaveToXml(node.NodeNew(name));
}

void LoadAnchorXml(TXmlNode node, const char* name, TParamAnchor& anchor) {
  anchor.Clear();
  anchor.SetMove({});
  if (TXmlNode child = node.NodeByName(name)) anchor.LoadFromXml(child);
}

// The rectangle's values are written whatever the document's default
// policy, so that a reader finds every one of them.
void WriteRectValue(TXmlNode node, const char* name, double value) {
  node.WriteFloat(name, value, value == 0 ? 1 : 0);
}

} // namespace

// ---- TParamFurnPanel ----

TParamFurnPanel::TParamFurnPanel(const TObject3DInit& init)
    : TFurnPanel(init), FAnchorBottom(std::make_unique<TParamAnchor>(this)),
      FAnchorTop(std::make_unique<TParamAnchor>(this)), FAnchorLeft(std::make_unique<TParamAnchor>(this)),
      FAnchorRight(std::make_unique<TParamAnchor>(this)), FAnchorPosition(std::make_unique<TParamAnchor>(this)) {}

TParamFurnPanel::~TParamFurnPanel() = default;

bool TParamFurnPanel::AnchorValid() const {
  return FAnchorBottom->Valid() || FAnchorTop->Valid() || FAnchorLeft->Valid() || FAnchorRight->Valid() ||
         FAnchorPosition->Valid();
}

void TParamFurnPanel::ClearParams() {
  FAnchorLeft->Clear();
  FAnchorBottom->Clear();
  FAnchorRight->Clear();
  FAnchorTop->Clear();
}

void TParamFurnPanel::GetRectFromPanel() {
  T2DPoint mn{0, 0}, mx{0, 0};
  if (Contour() && Contour()->Count() > 0) Contour()->Gabarits(mn, mx);
  FPanelRect.Left = mn.x;
  FPanelRect.Bottom = mn.y;
  FPanelRect.Right = mx.x;
  FPanelRect.Top = mx.y;
}

void TParamFurnPanel::Build() {
  {
    TFlagScope building(FBuilding);
    T2DRect r = FPanelRect;
    bool h = false, v = false;
    if (FAnchorLeft->Valid()) {
      r.Left = GlobalToObject(FAnchorLeft->Value()).x;
      h = true;
    }
    if (FAnchorRight->Valid()) {
      r.Right = GlobalToObject(FAnchorRight->Value()).x;
      h = true;
    }
    if (FAnchorBottom->Valid()) {
      r.Bottom = GlobalToObject(FAnchorBottom->Value()).y;
      v = true;
    }
    if (FAnchorTop->Valid()) {
      r.Top = GlobalToObject(FAnchorTop->Value()).y;
      v = true;
    }
    if (FAnchorPosition->Valid()) {
      const TVector3d p = AnchorInOwner(this, *FAnchorPosition);
      const TVector3d pos = Position();
      TVector3d target;
      if (h && v)
        target = ProjectPointOnLine(p, pos, NObjectToLocal({0, 0, 1}));
      else if (h)
        target = ProjectPointOnPlane(p, pos, NObjectToLocal({1, 0, 0}));
      else if (v)
        target = ProjectPointOnPlane(p, pos, NObjectToLocal({0, 1, 0}));
      else
        target = p;
      SetPosition(target);
    }
    r.Left += FPanelOffset.Left;
    r.Right -= FPanelOffset.Right;
    r.Bottom += FPanelOffset.Bottom;
    r.Top -= FPanelOffset.Top;
    if ((h || v) && std::fabs(r.Left - r.Right) >= MinRectSize && std::fabs(r.Bottom - r.Top) >= MinRectSize)
      MakeRectangleContour(T2DPoint{r.Left, r.Bottom}, T2DPoint{r.Right, r.Top});
  }
  TFurnPanel::Build();
}

void TParamFurnPanel::TransformationChanged() {
  TFurnPanel::TransformationChanged();
  if (!FBuilding && FAnchorPosition) FAnchorPosition->Clear();
}

void TParamFurnPanel::RemapReferences(const T3DLoadContext& context) {
  for (TParamAnchor* a :
       {FAnchorBottom.get(), FAnchorTop.get(), FAnchorLeft.get(), FAnchorRight.get(), FAnchorPosition.get()})
    a->RemapReferences(context);
}

void TParamFurnPanel::SaveToXBS(TXBSNode* node) const {
  TFurnPanel::SaveToXBS(node);
  TXBSNode* rect = node->NodeNew("Rect");
  rect->WriteFloat("Left", FPanelRect.Left);
  rect->WriteFloat("Right", FPanelRect.Right);
  rect->WriteFloat("Top", FPanelRect.Top);
  rect->WriteFloat("Bottom", FPanelRect.Bottom);
  rect->WriteFloat("dLeft", FPanelOffset.Left);
  rect->WriteFloat("dRight", FPanelOffset.Right);
  rect->WriteFloat("dTop", FPanelOffset.Top);
  rect->WriteFloat("dBottom", FPanelOffset.Bottom);
  SaveAnchor(node, "AncLeft", *FAnchorLeft);
  SaveAnchor(node, "AncRight", *FAnchorRight);
  SaveAnchor(node, "AncTop", *FAnchorTop);
  SaveAnchor(node, "AncBottom", *FAnchorBottom);
  SaveAnchor(node, "AncPos", *FAnchorPosition);
}

void TParamFurnPanel::LoadFromXBS(TXBSNode* node) {
  // The base's placement must not clear the position anchor being read.
  {
    TFlagScope building(FBuilding);
    TFurnPanel::LoadFromXBS(node);
  }
  FPanelRect = {};
  FPanelOffset = {};
  if (const TXBSNode* rect = node->FindNode("Rect")) {
    FPanelRect.Left = rect->ReadFloat("Left");
    FPanelRect.Right = rect->ReadFloat("Right");
    FPanelRect.Top = rect->ReadFloat("Top");
    FPanelRect.Bottom = rect->ReadFloat("Bottom");
    FPanelOffset.Left = rect->ReadFloat("dLeft");
    FPanelOffset.Right = rect->ReadFloat("dRight");
    FPanelOffset.Top = rect->ReadFloat("dTop");
    FPanelOffset.Bottom = rect->ReadFloat("dBottom");
  }
  LoadAnchor(node, "AncLeft", *FAnchorLeft);
  LoadAnchor(node, "AncRight", *FAnchorRight);
  LoadAnchor(node, "AncTop", *FAnchorTop);
  LoadAnchor(node, "AncBottom", *FAnchorBottom);
  LoadAnchor(node, "AncPos", *FAnchorPosition);
}

void TParamFurnPanel::SaveToXml(TXmlNode node) const {
  TFurnPanel::SaveToXml(node);
  TXmlNode rect = node.NodeNew("Rect");
  WriteRectValue(rect, "Left", FPanelRect.Left);
  WriteRectValue(rect, "Right", FPanelRect.Right);
  WriteRectValue(rect, "Top", FPanelRect.Top);
  WriteRectValue(rect, "Bottom", FPanelRect.Bottom);
  WriteRectValue(rect, "dLeft", FPanelOffset.Left);
  WriteRectValue(rect, "dRight", FPanelOffset.Right);
  WriteRectValue(rect, "dTop", FPanelOffset.Top);
  WriteRectValue(rect, "dBottom", FPanelOffset.Bottom);
  SaveAnchorXml(node, "AncLeft", *FAnchorLeft);
  SaveAnchorXml(node, "AncRight", *FAnchorRight);
  SaveAnchorXml(node, "AncTop", *FAnchorTop);
  SaveAnchorXml(node, "AncBottom", *FAnchorBottom);
  SaveAnchorXml(node, "AncPos", *FAnchorPosition);
}

void TParamFurnPanel::LoadFromXml(TXmlNode node) {
  {
    TFlagScope building(FBuilding);
    TFurnPanel::LoadFromXml(node);
  }
  FPanelRect = {};
  FPanelOffset = {};
  if (TXmlNode rect = node.NodeByName("Rect")) {
    FPanelRect.Left = rect.ReadFloat("Left", 0);
    FPanelRect.Right = rect.ReadFloat("Right", 0);
    FPanelRect.Top = rect.ReadFloat("Top", 0);
    FPanelRect.Bottom = rect.ReadFloat("Bottom", 0);
    FPanelOffset.Left = rect.ReadFloat("dLeft", 0);
    FPanelOffset.Right = rect.ReadFloat("dRight", 0);
    FPanelOffset.Top = rect.ReadFloat("dTop", 0);
    FPanelOffset.Bottom = rect.ReadFloat("dBottom", 0);
  }
  LoadAnchorXml(node, "AncLeft", *FAnchorLeft);
  LoadAnchorXml(node, "AncRight", *FAnchorRight);
  LoadAnchorXml(node, "AncTop", *FAnchorTop);
  LoadAnchorXml(node, "AncBottom", *FAnchorBottom);
  LoadAnchorXml(node, "AncPos", *FAnchorPosition);
}

// ---- TParametricFastener ----

TParametricFastener::TParametricFastener(const TObject3DInit& init)
    : TFastener(init), FAnchorPosition(std::make_unique<TParamAnchor>(this)) {}

TParametricFastener::~TParametricFastener() = default;

bool TParametricFastener::AnchorValid() const {
  return FAnchorPosition->Valid();
}

void TParametricFastener::Build() {
  if (FAnchorPosition->Valid()) {
    TFlagScope building(FBuilding);
    SetPosition(AnchorInOwner(this, *FAnchorPosition));
  }
  TFastener::Build();
}

void TParametricFastener::TransformationChanged() {
  TFastener::TransformationChanged();
  if (!FBuilding && FAnchorPosition) FAnchorPosition->Clear();
}

// ---- TParamContainter ----

TParamContainter::TParamContainter(const TObject3DInit& init)
    : T3DObjectList(init), FAnchorBottom(std::make_unique<TParamAnchor>(this)),
      FAnchorBack(std::make_unique<TParamAnchor>(this)), FAnchorTop(std::make_unique<TParamAnchor>(this)),
      FAnchorLeft(std::make_unique<TParamAnchor>(this)), FAnchorRight(std::make_unique<TParamAnchor>(this)),
      FAnchorFront(std::make_unique<TParamAnchor>(this)),
      FClones(std::make_unique<TUIDList>(DS() ? DS()->UIDGen() : nullptr)) {}

TParamContainter::~TParamContainter() = default;

bool TParamContainter::AnchorValid() const {
  return FAnchorBottom->Valid() || FAnchorBack->Valid() || FAnchorTop->Valid() || FAnchorLeft->Valid() ||
         FAnchorRight->Valid() || FAnchorFront->Valid();
}

void TParamContainter::SetObjCountX(int32_t value) {
  if (value > 0) FObjCountX = value;
}

void TParamContainter::SetObjCountY(int32_t value) {
  if (value > 0) FObjCountY = value;
}

void TParamContainter::SetObjCountZ(int32_t value) {
  if (value > 0) FObjCountZ = value;
}

TModelLimits* TParamContainter::GetManagedObject() const {
  TObject3D* obj = FManagedObj.Obj();
  if (!obj) return nullptr;
  auto* limits = dynamic_cast<TModelLimits*>(obj);
  if (!limits) throw EInvalidCast();
  return limits;
}

void TParamContainter::TransformationChanged() {
  T3DObjectList::TransformationChanged();
}

void TParamContainter::Build() {
  TObject3D* model = GetManagedModel();
  TModelLimits* limits = FManagedObj.Obj() ? GetManagedObject() : nullptr;
  if (limits && model) {
    TVector3d mn = FSizeMin, mx = FSizeMax;
    if (FAnchorLeft->Valid()) mn.x = GlobalToObject(FAnchorLeft->Value()).x;
    if (FAnchorRight->Valid()) mx.x = GlobalToObject(FAnchorRight->Value()).x;
    if (FAnchorBottom->Valid()) mn.y = GlobalToObject(FAnchorBottom->Value()).y;
    if (FAnchorTop->Valid()) mx.y = GlobalToObject(FAnchorTop->Value()).y;
    if (FAnchorBack->Valid()) mn.z = GlobalToObject(FAnchorBack->Value()).z;
    if (FAnchorFront->Valid()) mx.z = GlobalToObject(FAnchorFront->Value()).z;
    const TVector3d cell{(mx.x - mn.x) / FObjCountX, (mx.y - mn.y) / FObjCountY, (mx.z - mn.z) / FObjCountZ};
    limits->SetPosition(mn);
    limits->SetLimitSize(cell);
    limits->Build();

    const int32_t n = FObjCountX * FObjCountY * FObjCountZ;
    if (!FClones->Generator() && DS()) FClones->SetGenerator(DS()->UIDGen());
    FClones->Pack();
    while (FClones->Count() > n - 1) {
      const int32_t last = FClones->Count() - 1;
      TObject3D* clone = FClones->Obj(last);
      FClones->Delete(last);
      delete clone;
    }
    FClones->Pack();

    int32_t next = 0;
    for (int32_t i = 0; i < FObjCountX; ++i)
      for (int32_t j = 0; j < FObjCountY; ++j)
        for (int32_t k = 0; k < FObjCountZ; ++k) {
          if (i == 0 && j == 0 && k == 0) continue;
          TObject3D* clone = next < FClones->Count() ? FClones->Obj(next) : nullptr;
          if (!clone) {
            T3DObjectClone* created = T3DObjectClone::CreateOwned(this);
            created->SetOriginal(model);
            created->SetName(CloneName);
            FClones->Add(created);
            clone = created;
          }
          ++next;
          clone->SetPosition({i * cell.x, j * cell.y, k * cell.z});
        }
  }
  T3DObjectList::Build();
}

// ---- TParamAuxLine3D ----

TParamAuxLine3D::TParamAuxLine3D(const TObject3DInit& init)
    : TAuxLine3D(init), FAnchorPosition(std::make_unique<TParamAnchor>(this)) {}

TParamAuxLine3D::~TParamAuxLine3D() = default;

bool TParamAuxLine3D::AnchorValid() const {
  return FAnchorPosition->Valid();
}

void TParamAuxLine3D::Build() {
  if (FAnchorPosition->Valid()) SetPosition(AnchorInOwner(this, *FAnchorPosition));
  TAuxLine3D::Build();
}

} // namespace orv
