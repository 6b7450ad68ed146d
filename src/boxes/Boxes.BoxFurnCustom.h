// The parts every drawer definition shares: hole lists of panels and guide
// rails, the guide-rail sizes of a drawer, its parametric fastener set and
// the base of the four drawer kinds.
//
// XBS storage (published values are child nodes named after them, always
// written, see XBSObject.h):
//   panel hole        child "Fast": the template with its "Class"; without
//                     it the hole has no template
//   panel hole list   children cleared; one "BoxPanelHole" per hole; every
//                     child, whatever its name, is read as a hole
//   rail hole list    "ItemsCount", then "Params" (cleared) with "Value1",
//                     "Value2", ... one per distance; reading takes the
//                     distances from the children of "Params" alone
//   guide rail        "Width", "HolesBox", "HolesNiche", "Material", then
//                     "HolesSidePlast" and "HolesSideTorec"
//   width list        children cleared; "ActiveIndex" (unless 0), one
//                     "BoxWidth" per rail, the three flags (each only when
//                     false), "CurrentWidth"
//   drawer            its published values (the kind's first, then the
//                     common ones), "BoxWidthList", the fastener set
//                     ("Validate", then each template present), then the
//                     kind's hole lists
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.Params.h"
#include "formats/NativeXml.h"
#include "formats/XBSObject.h"
#include "furniture/ParamFasteners.h"

namespace orv {

// The sides of a drawer where its panels lie; the facade is the front panel
// of the front.
enum TBoxSide : int32_t { bsLeft, bsRight, bsBack, bsFront, bsTop, bsBottom, bsFacade, bsNone };

// A set of drawer sides: bit i for the side of value i.
class TBoxSideSet {
public:
  constexpr TBoxSideSet() = default;
  constexpr TBoxSideSet(std::initializer_list<TBoxSide> sides) {
    for (TBoxSide side : sides)
      Include(side);
  }
  static constexpr TBoxSideSet FromBits(uint8_t bits) {
    TBoxSideSet set;
    set.FBits = bits;
    return set;
  }

  constexpr bool Contains(TBoxSide side) const { return (FBits & Bit(side)) != 0; }
  constexpr void Include(TBoxSide side) { FBits = static_cast<uint8_t>(FBits | Bit(side)); }
  constexpr void Exclude(TBoxSide side) { FBits = static_cast<uint8_t>(FBits & ~Bit(side)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool operator==(const TBoxSideSet&) const = default;

private:
  static constexpr uint8_t Bit(TBoxSide side) { return static_cast<uint8_t>(1u << side); }
  uint8_t FBits = 0;
};

class TBoxPanelHoleList;

// One hole of a panel, given by a parametric hole template.
class TBoxPanelHole : public TXBSClass<TBoxPanelHole> {
public:
  // A new hole holds a new blind-hole template.
  explicit TBoxPanelHole(TBoxPanelHoleList* owner = nullptr);

  TParamFastener* Fast() const { return FFast.get(); }
  // Takes ownership; the previous template is freed.
  void SetFast(std::unique_ptr<TParamFastener> value) { FFast = std::move(value); }
  // The template as a hole template; nil when there is none or it is of
  // another kind.
  THoleFastener* Hole() const { return dynamic_cast<THoleFastener*>(FFast.get()); }
  TBoxPanelHoleList* Owner() const { return FOwner; }

  void SaveTo(TXBSNode* node) const override;
  // The template from the child "Fast"; none without it or when its kind is
  // unknown (E3DError), so the hole is skipped by the builders.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // The template from the element "Fast" by its attribute "Class"; none
  // without the element or for an unknown kind.
  void LoadFromXML(TXmlNode node);

private:
  TBoxPanelHoleList* FOwner;
  std::unique_ptr<TParamFastener> FFast;
};

// An owning list of panel holes.
class TBoxPanelHoleList {
public:
  TBoxPanelHoleList() = default;
  TBoxPanelHoleList(const TBoxPanelHoleList&) = delete;
  TBoxPanelHoleList& operator=(const TBoxPanelHoleList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TBoxPanelHole& Items(int32_t index) const;
  TBoxPanelHole& AddNew();
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }
  // The largest x of the hole templates, from 0; holes without a hole
  // template are skipped.
  double GetMaxX() const;
  // Through a temporary XBS document.
  void Assign(const TBoxPanelHoleList& source);

  void SaveTo(TXBSNode* node) const;
  void LoadFrom(const TXBSNode* node);
  void LoadFromXML(TXmlNode node);

  // The control that shows the list; not owned.
  void* Grid() const { return FGrid; }
  void SetGrid(void* value) { FGrid = value; }

private:
  std::vector<std::unique_ptr<TBoxPanelHole>> FItems;
  void* FGrid = nullptr;
};

// Distances along a guide rail.
class TBoxGuideRailHoleList : public TXBSClass<TBoxGuideRailHoleList> {
public:
  int32_t ItemsCount() const { return static_cast<int32_t>(FSizes.size()); }
  // New entries are 0; a negative count empties the list.
  void SetItemsCount(int32_t value) { FSizes.resize(value > 0 ? size_t(value) : 0, 0.0); }

  void SetDefaults() override { FSizes.clear(); }
  void SaveTo(TXBSNode* node) const override;
  // The distances are the values of the children of "Params", in order; the
  // stored "ItemsCount" is not trusted for the length.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  void LoadFromXML(TXmlNode node);

  std::vector<double> FSizes;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// One guide-rail size.
class TBoxGuideRail : public TXBSClass<TBoxGuideRail> {
public:
  TBoxGuideRail();

  void SetDefaults() override { FWidth = 0; }
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  void LoadFromXML(TXmlNode node);
  // Only the niche and box distances of the source.
  void AssignWithoutMat(const TBoxGuideRail& src);

  double FWidth = 0;
  std::unique_ptr<TBoxGuideRailHoleList> FHolesBox;
  std::unique_ptr<TBoxGuideRailHoleList> FHolesNiche;
  std::unique_ptr<TBoxMaterialPanel> FMaterial;
  std::unique_ptr<TBoxPanelHoleList> FHolesSidePlast;
  std::unique_ptr<TBoxPanelHoleList> FHolesSideTorec;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// The guide-rail sizes of a drawer; one of them is active.
class TBoxWidthList {
public:
  TBoxWidthList() = default;
  TBoxWidthList(const TBoxWidthList&) = delete;
  TBoxWidthList& operator=(const TBoxWidthList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TBoxGuideRail& Items(int32_t index) const;
  TBoxGuideRail& AddNew();
  void Delete(int32_t index);
  void Clear() { FItems.clear(); }

  // The active rail: a negative index of a list that has rails becomes 0;
  // an index outside the list runs SetDefaults and gives the first rail.
  TBoxGuideRail& ActiveItem();
  int32_t ActiveIndex() const { return FActiveIndex; }
  // Also sets CurrentWidth to the active rail's Width.
  void SetActiveIndex(int32_t value);
  // Appends a rail of 350 and makes the first rail active.
  void SetDefaults();
  // Through a temporary XBS document.
  void Assign(const TBoxWidthList& source);

  void SaveTo(TXBSNode* node) const;
  void LoadFrom(const TXBSNode* node);
  void LoadFromXML(TXmlNode node);

  double FCurrentWidth = 0;
  bool FBoxSizesFromFacade = false;
  bool FSizesSideHolesTorecFromFacade = false;
  bool FSizesSideHolesPlastFromFacade = false;

private:
  std::vector<std::unique_ptr<TBoxGuideRail>> FItems;
  int32_t FActiveIndex = 0;
};

// The parametric fasteners of a drawer; owns each template.
class TBoxFasteners : public TXBSClass<TBoxFasteners> {
public:
  TParamFastener* Facade() const { return FFacade.get(); }
  TParamFastener* Sides() const { return FSides.get(); }
  TParamFastener* Bottom() const { return FBottom.get(); }
  TParamFastener* Additional() const { return FAdditional.get(); }
  TParamFastener* GuideRails() const { return FGuideRails.get(); }
  TParamFastener* GuideRailsBox() const { return FGuideRailsBox.get(); }
  // Each frees the template it replaces and takes the new one (may be nil).
  void SetFacade(std::unique_ptr<TParamFastener> value) { FFacade = std::move(value); }
  void SetSides(std::unique_ptr<TParamFastener> value) { FSides = std::move(value); }
  void SetBottom(std::unique_ptr<TParamFastener> value) { FBottom = std::move(value); }
  void SetAdditional(std::unique_ptr<TParamFastener> value) { FAdditional = std::move(value); }
  void SetGuideRails(std::unique_ptr<TParamFastener> value) { FGuideRails = std::move(value); }
  void SetGuideRailsBox(std::unique_ptr<TParamFastener> value) { FGuideRailsBox = std::move(value); }
  bool Validate() const { return FValidate; }
  void SetValidate(bool value) { FValidate = value; }

  // Sets Validate; "Validate", then "FastSides", "FastFacade", "FastBottom",
  // "FastAdditional", "FastGuideRails", "FastGuideRailsBox" for the
  // templates present.
  void SaveTo(TXBSNode* node) const override;
  // A missing template node, or one that raises E3DError, leaves the
  // template empty.
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // The templates from the elements of the same names by their "Class".
  void LoadFromXML(TXmlNode node);

  mutable bool FValidate = false;

protected:
  void DeclareProperties(TXmlProperties& props) const override;

private:
  std::unique_ptr<TParamFastener> FFacade, FSides, FBottom, FAdditional, FGuideRails, FGuideRailsBox;
};

// The base of the four drawer kinds.
class TBoxParamsCustom : public TXBSClass<TBoxParamsCustom> {
public:
  TBoxParamsCustom();

  // Name "Новый ящик" (translated), OffsetTop and OffsetBottomFast 16, the
  // other common values 0 or empty.
  void SetDefaults() override;
  void SaveTo(TXBSNode* node) const override;
  void LoadFrom(const TXBSNode* node) override;
  using TXmlObject::LoadFrom;
  using TXmlObject::SaveTo;
  // The older XML form: no defaults, a missing value reads as 0, false or
  // empty.
  virtual void LoadFromXML(TXmlNode node);
  // A new drawer of the same kind with every persisted value of this one.
  std::unique_ptr<TBoxParamsCustom> MakeCopy() const;

  // A drawer of the kind the node's name gives ("StandartBox", "SysBox",
  // "KorobBox", "BoardBox"), loaded from it; none for any other name.
  static std::unique_ptr<TBoxParamsCustom> CreateBoxFromNode(const TXBSNode* node);
  static std::unique_ptr<TBoxParamsCustom> CreateBoxFromNodeXML(TXmlNode node);
  // A new drawer (defaults unset) of the kind of that node name; none for
  // any other name.
  static std::unique_ptr<TBoxParamsCustom> NewBoxOfKind(const std::string& nodeName);

  TBoxWidthList& BoxWidthList() { return *FBoxWidthList; }
  const TBoxWidthList& BoxWidthList() const { return *FBoxWidthList; }
  TBoxFasteners& Fasts() { return *FFasts; }
  const TBoxFasteners& Fasts() const { return *FFasts; }

  std::string FName;
  std::string FPictureFile;
  double FOffsetBottomFast = 0;
  double FOffsetTop = 0;
  double FKorpPlus = 0;
  double FOffsetFastSideBottom = 0;
  double FOffsetFastHole2 = 0;

protected:
  // The kind's published values, then the common ones.
  void DeclareProperties(TXmlProperties& props) const override;
  virtual void DeclareKindProperties(TXmlProperties&) const {}

private:
  std::unique_ptr<TBoxWidthList> FBoxWidthList;
  std::unique_ptr<TBoxFasteners> FFasts;
};

} // namespace orv

// ---- The drawer builder base of the four kinds ----
//
// TFurnBoxCustom holds what the builders of the kinds share: the part
// materials of the setup, the drawer's block, edge bands by the setup's
// edge policy, the facade with its facing and edges, the handles (a handle
// fastener or a cut-out in the facade's top edge), the two guide-rail
// assemblies with their fasteners and the generic checks of a built drawer.
// Build coordinates: X left to right, Y upwards, Z from the back to the
// front (the facade at the largest Z), millimetres; the niche range of a
// build starts at the origin.

#include <utility>

#include "boxes/Boxes.CustomBox.h"

namespace orv {

class T2DElemList;
class TBoxGuideRailHoleList;
class TBoxesSetupParams;
struct T2DRect;

class TFurnBoxCustom : public TBoxCustom {
public:
  // Creates a block in value, named after the drawer definition when one is
  // set, and makes it the owner of everything the builder makes.
  void SetOwner(T3DObjectList* value) override;
  // By the setup's materials (see TBoxPartKind); without setup parameters
  // the base's "ДСП" and 16.
  std::string GetMaterialName(TBoxPartKind kind) override;
  double GetThickness(TBoxPartKind kind, bool pogon) override;
  // Records zero thicknesses, lengths, widths and heights of panels and
  // bodies, grooves of no depth or width or deeper than their panel, and a
  // drawer box below 20 high (a remark; not for shelves). Nothing without
  // an error list. Always true.
  bool FindErrors() override;

  // The default section of a guide rail within rect.
  virtual void MakeRailContour(const T2DRect& rect, T2DElemList& contour);
  // The left and right guide rails in kit with their niche fasteners (and
  // box fasteners when asked); sets RailsPosY.
  virtual void MakeGuideRails(const TRange3d& boxGab, T3DObjectList* kit, bool withBoxFasteners);
  // The range of the drawer box proper; the zero range here.
  virtual TRange3d GetBoxGab();
  // The fixed box height of the fixed-height kinds; 0 here.
  static double GetBoxHeight(const TBoxParamsCustom* params, const TBoxesSetupParams* setupParams);

  TBoxesSetupParams* SetupParams() const { return FSetupParams; }
  void SetSetupParams(TBoxesSetupParams* value) { FSetupParams = value; }
  TBoxParamsCustom* ParamsBase() const { return FParamsBase; }
  void SetParamsBase(TBoxParamsCustom* value) { FParamsBase = value; }
  TFurnPanel* PanelNicheLeft() const { return FPanelNicheLeft; }
  void SetPanelNicheLeft(TFurnPanel* value) { FPanelNicheLeft = value; }
  TFurnPanel* PanelNicheRight() const { return FPanelNicheRight; }
  void SetPanelNicheRight(TFurnPanel* value) { FPanelNicheRight = value; }
  TFurnPanel* PanelNicheTop() const { return FPanelNicheTop; }
  void SetPanelNicheTop(TFurnPanel* value) { FPanelNicheTop = value; }
  // 0 for the top drawer.
  int32_t BoxIndex() const { return FBoxIndex; }
  void SetBoxIndex(int32_t value) { FBoxIndex = value; }
  const TFormProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TFormProgressEvent value) { FOnProgress = std::move(value); }
  // The build's shared error list; not owned.
  TBoxSetupErrorList* SetupErrorList() const { return FSetupErrorList; }
  void SetSetupErrorList(TBoxSetupErrorList* value) { FSetupErrorList = value; }
  // The top of the rail section, set by MakeGuideRails.
  double RailsPosY() const { return FRailsPosY; }

  // Edges one material onto the contour elements of the bit set sides
  // (0x20 element 0, 0x02 element 1, 0x10 element 2, 0x01 element 3) as
  // the setup's edge policy allows: bpbtOnlyOpen keeps them, bpbtAll adds
  // all four, bpbtNone none.
  void AddPanelButts(TFurnPanel* panel, IButtMaterial* butt, bool frontFace, uint32_t sides);
  // Calls OnProgress when assigned; cancel stays false otherwise.
  void DoProgress(double progress, bool& cancel, const std::string& info);
  // The facade's range: the drawer's range widened over the niche sides
  // (overlay) or narrowed by the side gap (inset), Z from 0 to the facade's
  // thickness with its facing.
  TRange3d GetFacadeGab();
  // The facade panel with its name, colour, texture, facing and the four
  // facade edges, in front of the niche (overlay) or set into it (inset).
  void MakeFacade();
  // By the setup's handle type: the handle hardware (when setupFastener),
  // the cut-out in the panel's top edge, or nothing.
  void MakeHandles(TFurnPanel* panel, bool setupFastener, double thick2);

protected:
  // Clones of the template along the line from s to e at the distances
  // (cumulative or each from the start), in the list that holds kit; the
  // template fastener itself goes.
  void MakeRailFasteners(const TVector3d& s, const TVector3d& e, TParamFastener* templ,
                         const TBoxGuideRailHoleList* distances, bool cumulative, TFurnPanel* panel, bool flag,
                         T3DObjectList* kit);
  void MakeHandleFastener(TFurnPanel* panel, double thick2);
  void MakeHandleCut(TFurnPanel* panel);
  // One rail of the pair: its assembly in kit and its extrusion.
  void MakeRail(T3DObjectList* kit, const std::string& caption, bool mirror, double x, const TRange3d& boxGab,
                double gap);

  TFurnPanel* FPanelFacade = nullptr;

private:
  TBoxesSetupParams* FSetupParams = nullptr;
  TBoxParamsCustom* FParamsBase = nullptr;
  TFurnPanel* FPanelNicheLeft = nullptr;
  TFurnPanel* FPanelNicheRight = nullptr;
  TFurnPanel* FPanelNicheTop = nullptr;
  int32_t FBoxIndex = 0;
  TFormProgressEvent FOnProgress;
  TBoxSetupErrorList* FSetupErrorList = nullptr;
  double FRailsPosY = 0;
};

} // namespace orv
