/*
 * Wraps the kernel's model and objects in reference-counted interfaces for outside hosts. The
 * wrappers of one model share a TModelLink, which holds the designer pointer and two counters, one
 * for the model's content and one for the drilling. A wrapper keeps a UID or a pointer together
 * with the counter value of its birth and checks it before reaching the object. Clear, which loads
 * also go through, and DrillHoles raise the counters, so older wrappers raise E3DError instead of
 * touching freed memory. Detaching the model empties the link and has the same effect on all of
 * them.
 */
#include "korvanel/ModelImpl.h"

#include <cstdio>

#include "base/LibManager.h"
#include "furniture/AutoArrangePositions.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "korvanel/Falvis7Exporter.h"
#include "korvanel/ModelImpl.Base.h"
#include "platform/Classes.h"
#include "view3d/ModelDocument.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

void RaiseObjectGone() {
  throw E3DError("The object does not exist any more");
}

// The text needs at most 38 characters, 26 before the number, 11 for the longest int32_t and the
// bracket, so it fits the buffer. With count 0 any index raises.
void CheckIndex(int32_t index, int32_t count) {
  if (index < 0 || index >= count) {
    char text[64];
    std::snprintf(text, sizeof text, "List index out of bounds (%d)", index);
    throw EListError(text);
  }
}

// Compares without regard to ASCII case. The loop stops at the end of the shorter text, so the
// last test tells a prefix from a full match: "{2A" against "{2A}" ends with the terminator
// against the bracket and answers false. Two null pointers do not count as equal.
bool SameIID(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return *a == *b;
}

// ---- The way back to the object ----

TObjectRef::TObjectRef(std::shared_ptr<TModelLink> link, TObject3D* obj, bool isModel)
    : FLink(std::move(link)), FUID(obj ? obj->UID() : 0), FGeneration(FLink ? FLink->Generation : 0),
      FIsModel(isModel) {}

TObject3D* TObjectRef::Resolve() const {
  if (!FLink || !FLink->DS) RaiseObjectGone();
  // The model object stays in place through Clear and loads, so its wrapper skips the generation
  // test that makes the others raise.
  if (FIsModel) return FLink->DS->Model();
  // UIDs can come round again after Clear resets their counter, so the UID alone is no proof. A
  // wrapper for UID 7 made at Generation 0 raises once Generation is 1, even if a new object has
  // UID 7.
  if (FLink->Generation != FGeneration) RaiseObjectGone();
  TObject3D* obj = FLink->DS->FindObject(FUID);
  if (!obj) RaiseObjectGone();
  return obj;
}

T3DObjectList* TObjectRef::ResolveList() const {
  return Resolve()->AsList();
}

namespace {

// ---- Objects and lists ----

class TObject3DImpl : public TObject3DBase<IObject3D> {
public:
  TObject3DImpl(std::shared_ptr<TModelLink> link, TObject3D* obj)
      : TObject3DBase<IObject3D>(std::move(link), obj, {IObject3D::IID}) {}
};

// The list methods over the leaf interface Intf.
template <class Intf> class TList3DBase : public TObject3DBase<Intf> {
public:
  using TObject3DBase<Intf>::TObject3DBase;
  int32_t GetCount() override { return this->Ref().ResolveList()->Count(); }
  IObject3D* GetItem(int32_t index) override {
    T3DObjectList* list = this->Ref().ResolveList();
    CheckIndex(index, list->Count());
    TIntf<IObject3D> item = CreateObjectInterface(this->Ref().Link(), list->Objects(index));
    IObject3D* result = item.Get();
    if (result) result->AddRef();
    return result;
  }
};

class TList3DImpl : public TList3DBase<IList3D> {
public:
  TList3DImpl(std::shared_ptr<TModelLink> link, TObject3D* obj)
      : TList3DBase<IList3D>(std::move(link), obj, {IList3D::IID, IObject3D::IID}) {}
};

class TBlock3DImpl : public TList3DBase<IBlock3D> {
public:
  TBlock3DImpl(std::shared_ptr<TModelLink> link, TObject3D* obj)
      : TList3DBase<IBlock3D>(std::move(link), obj, {IBlock3D::IID, IList3D::IID, IObject3D::IID}) {}
};

class TAsm3DImpl : public TList3DBase<IAsm3D> {
public:
  TAsm3DImpl(std::shared_ptr<TModelLink> link, TObject3D* obj)
      : TList3DBase<IAsm3D>(std::move(link), obj, {IAsm3D::IID, IList3D::IID, IObject3D::IID}) {}
};

template <class T> IObject3D* Hand(T* wrapper) {
  wrapper->AddRef();
  return wrapper;
}

// ---- Holes ----

class THole3DImpl : public TRefCountedImpl<IHole3D> {
public:
  THole3DImpl(std::shared_ptr<TModelLink> link, uint32_t drilling, int32_t bodyUID, const TDrilledHole* hole)
      : FLink(std::move(link)), FDrilling(drilling), FBodyUID(bodyUID), FHole(hole) {}
  double GetDepth() override { return Hole()->Depth(); }
  double GetDiameter() override { return Hole()->Diameter(); }
  TVector3d GetDirection() override { return Body()->NGlobalToObject(Hole()->Direction()); }
  uint8_t GetDrillMode() override { return static_cast<uint8_t>(Hole()->DrillMode()); }
  TVector3d GetPosition() override { return Body()->GlobalToObject(Hole()->Position()); }
  double GetRadius() override { return Hole()->Radius(); }

private:
  // The hole belongs to the drilling it came from: gone after the next one.
  const TDrilledHole* Hole() const {
    if (!FLink->DS || FLink->Drilling != FDrilling) RaiseObjectGone();
    return FHole;
  }
  TObject3D* Body() const {
    // Checks the drilling first, which also proves that FLink->DS is not null for the lookup
    // below.
    Hole();
    TObject3D* body = FLink->DS->FindObject(FBodyUID);
    if (!body) RaiseObjectGone();
    return body;
  }

  std::shared_ptr<TModelLink> FLink;
  uint32_t FDrilling;
  int32_t FBodyUID;
  const TDrilledHole* FHole;
};

class THole3DListImpl : public TRefCountedImpl<IHole3DList> {
public:
  THole3DListImpl(std::shared_ptr<TModelLink> link, int32_t bodyUID, const TDrillHoleList* list)
      : FLink(std::move(link)), FDrilling(FLink->Drilling), FBodyUID(bodyUID), FList(list) {}
  int32_t GetCount() override { return List()->Count(); }
  IHole3D* GetHoles(int32_t index) override {
    const TDrillHoleList* list = List();
    CheckIndex(index, list->Count());
    IHole3D* hole = new THole3DImpl(FLink, FDrilling, FBodyUID, list->Items(index));
    hole->AddRef();
    return hole;
  }

private:
  const TDrillHoleList* List() const {
    if (!FLink->DS || FLink->Drilling != FDrilling) RaiseObjectGone();
    return FList;
  }

  std::shared_ptr<TModelLink> FLink;
  uint32_t FDrilling;
  int32_t FBodyUID;
  const TDrillHoleList* FList;
};

// ---- The model ----

class TModel3DImpl : public TList3DBase<IModel3D> {
public:
  // The base gets a copy of link, since the parameter is still needed for FLink. owned is null
  // when the designer belongs to someone else; ds is used either way.
  TModel3DImpl(TDesigner3D* ds, std::unique_ptr<TDesigner3D> owned, std::shared_ptr<TModelLink> link)
      : TList3DBase<IModel3D>(link, ds->Model(), {IModel3D::IID, IList3D::IID, IObject3D::IID}, true),
        FOwnedDS(std::move(owned)), FLink(std::move(link)), FArticle(TFurnArticle::Create(ds)) {}
  ~TModel3DImpl() override { Detach(); }
  // Frees what lives on the designer; every wrapper raises from now on.
  void Detach() {
    // The drilling and the article depend on the designer and go before it. The link is emptied
    // before the designer is freed, so a wrapper asked meanwhile raises. A second run, from the
    // destructor after DetachModel3D, finds null pointers and does nothing.
    FDrilling.reset();
    FArticle.reset();
    FLink->DS = nullptr;
    FOwnedDS.reset();
  }

  IObject3D* GetSelected() override { return Wrap(DS()->Model()->SelectedObj()); }
  int32_t GetSelectionCount() override { return DS()->Model()->SelectionCount(); }
  IObject3D* GetSelection(int32_t index) override {
    CheckIndex(index, DS()->Model()->SelectionCount());
    return Wrap(DS()->Model()->GetSelections(index));
  }
  void SetSelected(IObject3D* obj) override {
    if (!obj) {
      DS()->Model()->SetSelectedObj(nullptr);
      return;
    }
    // Comparing links keeps out wrappers of another model, whose UIDs could match objects here.
    // Object() then raises if the wrapper's object is gone.
    TIntf<IObject3DOwn> own = orv::Supports<IObject3DOwn>(obj);
    if (!own || own->Link() != FLink.get()) throw E3DError("Interface not supported");
    TObject3D* target = own->Object();
    DS()->Model()->SetSelectedObj(target == DS()->Model() ? nullptr : target);
  }
  bool GetLimitsVisible() override {
    TObject3D* limits = DS()->Model()->FindChild(&TModelLimits::ClassInfo, true);
    return limits && limits->Visible();
  }
  void SetLimitsVisible(bool value) override {
    if (TObject3D* limits = DS()->Model()->FindChild(&TModelLimits::ClassInfo, true)) limits->SetVisible(value);
  }

  bool OpenFile(const std::string& fileName) override {
    try {
      // Opening comes before LoadStream, so a file that cannot be opened leaves the model as it
      // was. An error while reading comes after Clear, when the old objects are gone.
      auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
      LoadStream(*stream);
      return true;
    } catch (...) {
      return false;
    }
  }
  bool SaveFile(const std::string& fileName) override {
    try {
      GetLibManager().WriteFile(fileName, [this](TStream& s) {
        TDesigner3D& ds = *DS();
        WriteXmlModelDocument(s, ds, *FArticle, FEstimateData);
      });
      return true;
    } catch (...) {
      return false;
    }
  }
  bool OpenFalvisFile(const std::string& fileName) override {
    try {
      auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
      TFalvisDoc doc(DS());
      doc.LoadFromStream(*stream);
      // A B3D node carries the full model as WriteFalvis stored it, and LoadStream clears before
      // reading it. Without one the objects are imported, and that branch has to clear and build
      // by itself. The document is parsed before either, so an exception while parsing comes
      // before Clear.
      if (doc.FindNode("B3D")) {
        const std::vector<uint8_t> bytes = doc.EmbeddedModel();
        TMemoryStream embedded(bytes.data(), bytes.size());
        LoadStream(embedded);
      } else {
        Clear();
        doc.ImportModel(DS()->Model());
        DS()->Model()->Build();
      }
      return true;
    } catch (...) {
      return false;
    }
  }
  bool SaveFalvisFile(const std::string& fileName, bool saveModel) override {
    try {
      GetLibManager().WriteFile(fileName, [&](TStream& s) { WriteFalvis(s, saveModel); });
      return true;
    } catch (...) {
      return false;
    }
  }
  bool SaveFalvisStream(TStream& stream, bool saveModel) {
    try {
      // Writes to memory first, so an export that fails puts nothing into the caller's stream.
      TMemoryStream bytes;
      WriteFalvis(bytes, saveModel);
      stream.WriteBuffer(bytes.Memory(), bytes.Size());
      return true;
    } catch (...) {
      return false;
    }
  }

  // The drilling goes too: it points at the bodies that were freed.
  void Clear() override {
    // The generation rises before objects are freed, so their wrappers raise from here on. The
    // selection is emptied while its objects still exist. The UID counter is reset after the model
    // and Temp() are cleared, so that new numbers do not meet objects still in use.
    ++FLink->Generation;
    FDrilling.reset();
    ++FLink->Drilling;
    DS()->Model()->UnSelectAll(nullptr);
    DS()->Model()->Clear();
    DS()->Model()->Temp()->Clear();
    DS()->UIDGen()->ResetCounter();
    // SaveFile writes this text with the model, so it must not survive into the next one.
    FEstimateData.clear();
  }
  void Build() override { DS()->Model()->Build(); }

  void DrillHoles() override {
    // Dropping the old result and raising the counter first makes old hole lists raise even if the
    // new drilling fails. FDrilling is set at the end, so after a failure GetBodyHoles finds none
    // and answers null.
    FDrilling.reset();
    ++FLink->Drilling;
    auto drilling = std::make_unique<THoleDrilling>();
    drilling->AddFasteners(DS()->Model());
    drilling->AddBodies(DS()->Model());
    drilling->DrillHoles();
    FDrilling = std::move(drilling);
  }
  IHole3DList* GetBodyHoles(IObject3D* body) override {
    if (!body || !FDrilling) return nullptr;
    TObject3D* obj = DS()->FindObject(body->GetUID());
    if (!obj) return nullptr;
    TBodyDrillInfo* info = FDrilling->Bodies().FindBodyInfo(obj);
    if (!info || info->Holes().Count() == 0) return nullptr;
    // The list keeps a pointer into FDrilling; the counter it reads from the link tells it when
    // that pointer has gone stale.
    IHole3DList* list = new THole3DListImpl(FLink, obj->UID(), &info->Holes());
    list->AddRef();
    return list;
  }
  bool ArrangePositions(bool newOnly) override {
    if (!FDrilling) DrillHoles();
    TFurnModelPositionMaker maker(FDrilling.get());
    maker.SetArrangeNewOnly(newOnly);
    maker.SetArrangeAssemblies(false);
    return maker.ArrangeList(DS()->Model());
  }

  void SelectAll() override {
    TModel3D* model = DS()->Model();
    model->UnSelectAll(nullptr);
    SelectIn(model, true);
  }
  void UnSelectAll() override { DS()->Model()->UnSelectAll(nullptr); }
  void SetFurnitureVisibility(bool value) override { SetVisibility(DS()->Model(), value); }

  // The designer, or E3DError once the control that owned it is gone.
  TDesigner3D* DS() const {
    if (!FLink->DS) RaiseObjectGone();
    return FLink->DS;
  }
  const std::shared_ptr<TModelLink>& SharedLink() const { return FLink; }
  TFurnArticle& Article() { return *FArticle; }
  const std::string& EstimateData() const { return FEstimateData; }

private:
  IObject3D* Wrap(TObject3D* obj) {
    TIntf<IObject3D> w = CreateObjectInterface(FLink, obj);
    IObject3D* result = w.Get();
    if (result) result->AddRef();
    return result;
  }

  // Step 2 of a load: the stored UIDs are kept; an error passes on.
  void LoadStream(TStream& stream) {
    Clear();
    TDesigner3D& ds = *DS();
    FEstimateData = LoadModelDocument(stream, ds, ds.Model(), *FArticle, true);
  }

  void WriteFalvis(TStream& stream, bool saveModel) {
    TFalvisDoc doc(DS());
    doc.IgnoreClass(&TModelLimits::ClassInfo);
    doc.ExportModel(DS()->Model(), false);
    if (saveModel) {
      TMemoryStream bytes;
      WriteXmlModelDocument(bytes, *doc.DS(), *FArticle, FEstimateData);
      doc.NodeNew("B3D")->SetData(bytes.Memory(), bytes.Size());
    }
    doc.SaveToStream(stream);
  }

  static bool Selectable(const TObject3D* obj) {
    return !dynamic_cast<const TModelLimits*>(obj) && !dynamic_cast<const TAuxLine3D*>(obj);
  }
  // Goes down into layers but not into blocks or other lists, which are selected as one object. A
  // closed layer shuts what lies below it: for an open layer inside a closed one, open becomes
  // true && false, then false && true, so nothing in it is selected.
  static void SelectIn(T3DObjectList* list, bool open) {
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* obj = list->Objects(i);
      if (auto* layer = dynamic_cast<TLayer3D*>(obj))
        SelectIn(layer, open && layer->Selectable());
      else if (open && Selectable(obj))
        obj->SetSelected(true);
    }
  }
  // Lists get the value and pass it down to their children, so a call with true also shows objects
  // that had been hidden singly.
  static void SetVisibility(T3DObjectList* list, bool value) {
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* obj = list->Objects(i);
      obj->SetVisible(value);
      if (obj->List()) SetVisibility(obj->AsList(), value);
    }
  }

  std::unique_ptr<TDesigner3D> FOwnedDS;
  std::shared_ptr<TModelLink> FLink;
  std::unique_ptr<TFurnArticle> FArticle;
  std::unique_ptr<THoleDrilling> FDrilling;
  std::string FEstimateData;
};

TIntf<IModel3D> MakeModel(TDesigner3D* ds, std::unique_ptr<TDesigner3D> owned) {
  auto link = std::make_shared<TModelLink>();
  link->DS = ds;
  auto* model = new TModel3DImpl(ds, std::move(owned), link);
  model->AddRef();
  return TIntf<IModel3D>(model);
}

} // namespace

IList3D* NewListInterface(const std::shared_ptr<TModelLink>& link, TObject3D* obj) {
  TIntf<IObject3D> w = CreateObjectInterface(link, obj);
  TIntf<IList3D> list = orv::Supports<IList3D>(w);
  IList3D* result = list.Get();
  if (result) result->AddRef();
  return result;
}

// Makes a new wrapper for each call, so two wrappers of one object differ as pointers and have to
// be compared by GetUID. Blocks and assemblies are tested before the plain list, which is the
// fallback for other lists. Null gives an empty interface.
TIntf<IObject3D> CreateObjectInterface(const std::shared_ptr<TModelLink>& link, TObject3D* obj) {
  if (!obj) return TIntf<IObject3D>();
  IObject3D* w;
  if (obj->List()) {
    if (dynamic_cast<TFurnBlock*>(obj))
      w = Hand(new TBlock3DImpl(link, obj));
    else if (dynamic_cast<TFurnAsm*>(obj))
      w = Hand(new TAsm3DImpl(link, obj));
    else
      w = Hand(new TList3DImpl(link, obj));
  } else if (dynamic_cast<TFurnPanel*>(obj)) {
    w = NewPanelInterface(link, obj);
  } else {
    w = Hand(new TObject3DImpl(link, obj));
  }
  return TIntf<IObject3D>(w);
}

TIntf<IModel3D> NewModel3D() {
  auto ds = std::make_unique<TDesigner3D>();
  // Taken before the move, because the order in which the arguments are set up is not fixed and
  // ds.get() could already be null.
  TDesigner3D* raw = ds.get();
  return MakeModel(raw, std::move(ds));
}

TIntf<IModel3D> NewModel3D(TDesigner3D* ds) {
  // The designer stays with the caller, who must call DetachModel3D before freeing it; otherwise
  // the link would keep a dangling pointer.
  return MakeModel(ds, nullptr);
}

// ---- The camera ----

namespace {

class TCamera3DImpl : public TRefCountedImpl<ICamera3D> {
public:
  explicit TCamera3DImpl(std::shared_ptr<TModelLink> link) : FLink(std::move(link)) {}
  double GetAngleX() override { return Camera()->AngleX(); }
  double GetAngleY() override { return Camera()->AngleY(); }
  void SetAngleX(double value) override { Camera()->SetAngleX(value); }
  void SetAngleY(double value) override { Camera()->SetAngleY(value); }
  void ViewAll() override { Camera()->DS()->ViewAll(-1, false); }
  void BeginAnimate() override { Camera()->BeginAnimate(); }
  void EndAnimate() override { Camera()->EndAnimate(); }

private:
  // Looked up through the link for each call, so a camera interface kept after DetachModel3D
  // raises instead of reaching a freed camera.
  TCamera3D* Camera() const {
    if (!FLink->DS || !FLink->DS->Camera()) RaiseObjectGone();
    return FLink->DS->Camera();
  }
  std::shared_ptr<TModelLink> FLink;
};

} // namespace

TIntf<ICamera3D> NewCamera3D(IModel3D* model) {
  auto* impl = dynamic_cast<TModel3DImpl*>(model);
  if (!impl) return TIntf<ICamera3D>();
  return MakeIntf<TCamera3DImpl, ICamera3D>(impl->SharedLink());
}

void DetachModel3D(IModel3D* model) {
  if (auto* impl = dynamic_cast<TModel3DImpl*>(model)) impl->Detach();
}

bool SaveFalvisStream(IModel3D* model, TStream& stream, bool saveModel) {
  auto* impl = dynamic_cast<TModel3DImpl*>(model);
  return impl && impl->SaveFalvisStream(stream, saveModel);
}

} // namespace orv
