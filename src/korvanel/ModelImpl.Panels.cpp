// The panel wrapper and what it hands out: outlines with copied facings,
// copied face coverings and live grooves.
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "korvanel/ContourImpl.h"
#include "korvanel/ModelImpl.Base.h"

namespace orv {

namespace {

// Gives the caller its one reference to an object just made with new. T is the implementing class
// and Intf the interface returned, so the pointer converts on return without a cast.
template <class T, class Intf> Intf* HandOut(T* obj) {
  obj->AddRef();
  return obj;
}

// Maps by name instead of casting, so the kernel's numbers need not match those of
// TPanel3DTexture. A value other than horizontal or vertical gives p3tNone.
uint8_t TextureOf(TFurnTextureOrientation value) {
  if (value == ftoHorizontal) return p3tHorizontal;
  if (value == ftoVertical) return p3tVertical;
  return p3tNone;
}

// ---- Facings (copies) ----

class TPanelButtImpl : public TRefCountedImpl<IPanel3DButt> {
public:
  explicit TPanelButtImpl(const TFurnButt& butt) { FButt.Assign(butt); }
  int32_t GetElemIndex() override { return FButt.ElemIndex(); }
  std::string GetMaterial() override { return FButt.Material(); }
  // The setters write FButt, this wrapper's copy, and not the list it was made from. Asking
  // GetButts for the same index again therefore gives the old values.
  void SetElemIndex(int32_t value) override { FButt.SetElemIndex(value); }
  void SetMaterial(const std::string& value) override { FButt.SetMaterial(value); }
  double GetAllowance() override { return FButt.Allowance(); }
  bool GetIsTape() override { return FButt.ButtType() == fbtTape; }
  bool GetClipPanel() override { return FButt.ClipPanel(); }
  int32_t GetCutIndex() override { return FButt.CutIndex(); }
  double GetOverhung() override { return FButt.Overhung(); }
  std::string GetSign() override { return FButt.Sign(); }
  double GetThickness() override { return FButt.Thickness(); }
  double GetWidth() override { return FButt.Width(); }

private:
  TFurnButt FButt;
};

class TPanelButtListImpl : public TRefCountedImpl<IPanel3DButtList> {
public:
  // Copies the facings, so the list stays as it was when the contour was asked for, whatever
  // happens to the panel later.
  explicit TPanelButtListImpl(const TFurnButtList& list) { FList.Assign(list); }
  int32_t GetCount() override { return FList.Count(); }
  IPanel3DButt* GetButts(int32_t index) override {
    CheckIndex(index, FList.Count());
    return HandOut<TPanelButtImpl, IPanel3DButt>(new TPanelButtImpl(*FList.Butts(index)));
  }

private:
  TFurnButtList FList;
};

// A contour of the 2D interfaces with the facings of its elements.
class TPanelContourImpl : public TRefCountedImpl<IPanel3DContour> {
public:
  TPanelContourImpl(const T2DElemList& contour, const TFurnButtList& butts)
      : FContour(MakeContour2D(contour)), FButts(new TPanelButtListImpl(butts)) {
    // This is the contour's own reference, given back in the destructor. GetButts adds another for
    // the caller, so a list handed out can outlive the contour it came from.
    FButts->AddRef();
  }
  ~TPanelContourImpl() override { FButts->Release(); }
  int32_t GetCount() override { return FContour->GetCount(); }
  IElem2D* GetElem(int32_t index) override { return FContour->GetElem(index); }
  IPanel3DButtList* GetButts() override {
    FButts->AddRef();
    return FButts;
  }

private:
  TIntf<IContour2D> FContour;
  IPanel3DButtList* FButts;
};

IPanel3DContour* NewPanelContour(const T2DElemList& contour, const TFurnButtList& butts) {
  return HandOut<TPanelContourImpl, IPanel3DContour>(new TPanelContourImpl(contour, butts));
}

// A null list gives a contour made from the empty list instead of a null result. The AddRef has to
// come before the return, because the local TIntf drops its own reference when it goes out of
// scope.
IContour2D* NewContour(const T2DElemList* list) {
  T2DElemList empty;
  TIntf<IContour2D> contour = MakeContour2D(list ? *list : empty);
  IContour2D* result = contour.Get();
  result->AddRef();
  return result;
}

// ---- Face coverings (copies) ----

class TPanelPlasticImpl : public TRefCountedImpl<IPanel3DPlastic> {
public:
  explicit TPanelPlasticImpl(const TFurnPlastic& plastic) { FPlastic.Assign(plastic); }
  std::string GetMaterial() override { return FPlastic.Material(); }
  double GetMaterialWidth() override { return FPlastic.MaterialWidth(); }
  // Side 0 is the front; any other number answers false.
  bool GetFrontSide() override { return FPlastic.Side() == 0; }
  uint8_t GetTextureOrientation() override { return TextureOf(FPlastic.TextureOrientation()); }
  double GetThickness() override { return FPlastic.Thickness(); }

private:
  TFurnPlastic FPlastic;
};

class TPanelPlasticListImpl : public TRefCountedImpl<IPanel3DPlasticList> {
public:
  explicit TPanelPlasticListImpl(const TFurnPlasticList& list) { FList.Assign(list); }
  int32_t GetCount() override { return FList.Count(); }
  IPanel3DPlastic* GetPlastics(int32_t index) override {
    CheckIndex(index, FList.Count());
    return HandOut<TPanelPlasticImpl, IPanel3DPlastic>(new TPanelPlasticImpl(*FList.Plastics(index)));
  }

private:
  TFurnPlasticList FList;
};

// ---- Grooves (live, found again through the panel) ----

class TPanelCutImpl : public TRefCountedImpl<IPanel3DCut> {
public:
  // Stores the groove's position in the list, not a pointer to it. GetCuts has already checked the
  // index against the count of that moment.
  TPanelCutImpl(TObjectRef panel, int32_t index) : FPanel(std::move(panel)), FIndex(index) {}
  IContour2D* GetContour() override { return NewContour(Cut()->Contour()); }
  std::string GetName() override { return Cut()->Name(); }
  IContour2D* GetTrajectory() override { return NewContour(Cut()->Trajectory()); }

private:
  // Finds the panel and its groove afresh for each call, so a freed panel raises instead of being
  // read. The upper bound is tested again because the list may have become shorter: with FIndex 2
  // and two grooves left, 2 >= 2 raises. The cast is tested first, as a null panel has no list to
  // count.
  TFurnCut* Cut() const {
    auto* panel = dynamic_cast<TFurnPanel*>(FPanel.Resolve());
    if (!panel || FIndex >= panel->Cuts()->Count()) RaiseObjectGone();
    return panel->Cuts()->Cuts(FIndex);
  }

  TObjectRef FPanel;
  int32_t FIndex;
};

class TPanelCutListImpl : public TRefCountedImpl<IPanel3DCutList> {
public:
  explicit TPanelCutListImpl(TObjectRef panel) : FPanel(std::move(panel)) {}
  int32_t GetCount() override { return Cuts()->Count(); }
  IPanel3DCut* GetCuts(int32_t index) override {
    CheckIndex(index, Cuts()->Count());
    return HandOut<TPanelCutImpl, IPanel3DCut>(new TPanelCutImpl(FPanel, index));
  }

private:
  TFurnCutList* Cuts() const {
    auto* panel = dynamic_cast<TFurnPanel*>(FPanel.Resolve());
    if (!panel) RaiseObjectGone();
    return panel->Cuts();
  }

  TObjectRef FPanel;
};

// ---- The panel ----

class TPanel3D : public TObject3DBase<IPanel3D> {
public:
  TPanel3D(std::shared_ptr<TModelLink> link, TObject3D* panel)
      : TObject3DBase<IPanel3D>(std::move(link), panel, {IPanel3D::IID, IObject3D::IID}) {}

  std::string GetMaterial() override { return Panel()->MaterialName(); }
  double GetMaterialWidth() override { return Panel()->MaterialWidth(); }
  double GetThickness() override { return Panel()->Thickness(); }
  uint8_t GetTextureOrientation() override { return TextureOf(Panel()->TextureOrientation()); }
  IPanel3DContour* GetContour() override {
    TFurnPanel* panel = Panel();
    return NewPanelContour(*panel->Contour(), *panel->Butts());
  }
  IPanel3DContour* GetCroppedContour() override { return Cropped(nullptr); }
  IPanel3DContour* GetWorkpieceContour() override {
    const TFurnContourMode workpiece = fcmWorkpiece;
    return Cropped(&workpiece);
  }
  IPanel3DContour* GetOrderedContour() override { return Ordered(*Panel()); }
  IPanel3DPlasticList* GetPlasticList() override {
    return HandOut<TPanelPlasticListImpl, IPanel3DPlasticList>(new TPanelPlasticListImpl(*Panel()->Plastics()));
  }
  IPanel3DCutList* GetCutList() override {
    // Called for its check alone: a deleted panel raises here, not later at the first use of the
    // returned list.
    Panel();
    return HandOut<TPanelCutListImpl, IPanel3DCutList>(new TPanelCutListImpl(Ref()));
  }
  TVector3d GetPlaneNormal() override { return Panel()->NObjectToGlobal({0, 0, 1}); }
  bool GetBent() override { return Panel()->Bent(); }

private:
  // Obj() raises when the object is gone, and the cast guards against a UID that names something
  // other than a panel. Callers can use the result without a null test.
  TFurnPanel* Panel() const {
    auto* panel = dynamic_cast<TFurnPanel*>(Obj());
    if (!panel) RaiseObjectGone();
    return panel;
  }
  static IPanel3DContour* Ordered(const TFurnPanel& panel) {
    T2DElemList contour;
    TFurnButtList butts;
    // Outline and facings are filled by the same call, so the facings passed on are those found
    // with the ordered outline and not the panel's own Butts().
    panel.FindOrderedContour(contour, &butts);
    return NewPanelContour(contour, butts);
  }
  // A temporary cropped copy on the panel's designer, built and asked for
  // its ordered outline.
  IPanel3DContour* Cropped(const TFurnContourMode* mode) {
    // Panel() comes first because it raises when the designer is gone, so Link()->DS on the next
    // line is not null. The mode is set after Assign and before Build, so that the build works
    // with it.
    TFurnPanel* panel = Panel();
    auto crop = TFurnPanelCrop::CreateTemp(Ref().Link()->DS);
    crop->Assign(panel);
    if (mode) crop->SetForDrawing(*mode);
    crop->Build();
    return Ordered(*crop);
  }
};

} // namespace

// The AddRef brings the count from 0 to 1; CreateObjectInterface passes that reference on in the
// TIntf it returns.
IObject3D* NewPanelInterface(const std::shared_ptr<TModelLink>& link, TObject3D* panel) {
  auto* w = new TPanel3D(link, panel);
  w->AddRef();
  return w;
}

} // namespace orv
