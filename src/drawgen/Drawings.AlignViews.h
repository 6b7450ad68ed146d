// Sheet layouts and the drawers aligner.
//
// A drawing sheet is a tree of layout nodes: leaves (TAlignObject) stand for
// one kind of drawing item each (a view, a table, the title block) and are
// bound to the item drawer that makes it; groups (TAlignObjectList) align
// their children along their edges, one after the other with the model's
// gap between neighbours. The root of a sheet is a TAlignViewsModel: it
// computes the room every group needs, moves every bound drawer's drawing
// to its place and copies the shown items into a 2D document.
//
// TDrawersAligner computes displacements only: an item justified inside a
// free area, or an item put next to another at a gap, optionally slid back
// towards it as far as their single elements allow.
//
// Sizes and positions are drawing units at the engine's scale TekMstb; the
// model's views offset is a distance on paper, divided by TekMstb wherever
// it is used as a gap. A leaf may have a scale of its own (MstbItem): its
// drawer is measured at that scale and drawn scaled by MstbItem / TekMstb.
//
// Layout XML (the property form of TXmlObject, enumerations by name):
//   every node   Name, Align, HorizAlign, VertAlign
//   a leaf       Visible, ObjectType, PageIndex
//   a group      Items: one "GroupItem" (a group) or "Item" (a leaf) per
//                child, in order
//   the model    "ViewsOffset" first, then its node form as a group
// Reading never fails the model: a stored tree that cannot be read, holds
// a kind the model lacks or more leaves than the model keeps the model's
// own tree (see TAlignViewsModel::LoadFrom).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "formats/NativeXml.Objects.h"

namespace orv {

class TOblOkn;
class TAlignViewsModel;
class TAlignObjectList;
class TAlignObject;

enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };

enum TAlignObjectType : uint8_t {
  otNone,
  oTShtampDrawer,
  oTContourDrawers,
  oTPanelBentViewDrawer,
  oTTableFGRDrawer,
  oTTableHolesCoordDrawer,
  oTCutsViewDrawer,
  oTTableButtsListDrawer,
  oTSpecificSheetDrawer,
  oTTablePlasticsListDrawer
};

// ---- drawer classes ----

// A class of item drawers, named as it is registered. Drawer classes are
// entered at start-up with a factory; a leaf refers to its class by name,
// so a drawer matches a leaf when its own class is registered under the
// leaf's name. The empty class is nil.
class TItemDrawerClass {
public:
  TItemDrawerClass() = default;
  explicit TItemDrawerClass(std::string name) : FName(std::move(name)) {}

  const std::string& Name() const { return FName; }
  explicit operator bool() const { return !FName.empty(); }
  bool operator==(const TItemDrawerClass& o) const { return FName == o.FName; }

  // Whether the drawer's own class (not a descendant's) is registered
  // under this name.
  bool IsClassOf(const TCustomItemDrawer& drawer) const;
  // A new drawer of the class; nil when no class of this name is
  // registered.
  std::unique_ptr<TCustomItemDrawer> Create() const;

private:
  std::string FName;
};

using TItemDrawerFactory = std::function<std::unique_ptr<TCustomItemDrawer>()>;

// Enters (or replaces) the class name for drawers of the C++ type.
void RegisterItemDrawerClass(const std::string& name, std::type_index type, TItemDrawerFactory factory);
template <class T> void RegisterItemDrawerClass(const std::string& name) {
  RegisterItemDrawerClass(name, typeid(T), [] { return std::make_unique<T>(); });
}
void UnregisterItemDrawerClass(const std::string& name);
// The registered name of the drawer's class; empty when it has none.
std::string ItemDrawerClassName(const TCustomItemDrawer& drawer);

// Puts the registered drawer classes back as they were when the scope
// began.
class TItemDrawerClassesScope {
public:
  TItemDrawerClassesScope();
  ~TItemDrawerClassesScope();
  TItemDrawerClassesScope(const TItemDrawerClassesScope&) = delete;
  TItemDrawerClassesScope& operator=(const TItemDrawerClassesScope&) = delete;

private:
  struct TSaved;
  std::unique_ptr<TSaved> FSaved;
};

// ---- layout nodes ----

class TCustomAlignObject : public TXmlObject {
public:
  TCustomAlignObject() = default;

  void SetDefaults() override;

  // Copies the node's items into the buffer.
  virtual void DrawTo(TOblBufer* Bufer) = 0;
  virtual void SetName(const std::string& value) { FName = value; }
  // Bounds of what the node draws, and the room it claims; both are
  // stored as last computed.
  virtual TBoundRect2P GabsReal() = 0;
  virtual TBoundRect2P GabsMax() = 0;
  virtual void MoveElements(const Pnt& P) = 0;
  virtual bool Show() const = 0;

  // EInvalidCast on a node of the other kind.
  TAlignObjectList& AsList();
  TAlignObject& AsObject();
  virtual bool List() const { return false; }
  // GabsReal, then GabsMax, as rectangles into the document's current
  // layer.
  void DrawRect(TOblOkn* AObl, uint32_t AColor);

  const std::string& Name() const { return FName; }
  TAlign Align() const { return FAlign; }
  // Also sets the matching justification: top and bottom the vertical
  // one, left and right the horizontal one, client both to the centre.
  void SetAlign(TAlign value);
  TAlignment HorizAlign() const { return FHorizAlign; }
  void SetHorizAlign(TAlignment value) { FHorizAlign = value; }
  TVerticalAlignment VertAlign() const { return FVertAlign; }
  void SetVertAlign(TVerticalAlignment value) { FVertAlign = value; }
  TAlignViewsModel* Model() const { return FModel; }
  // For a group, also every node below it.
  virtual void SetModel(TAlignViewsModel* value) { FModel = value; }
  const TBoundRect2P& LastGabsReal() const { return FGabsReal; }
  const TBoundRect2P& LastGabsMax() const { return FGabsMax; }

protected:
  void DeclareProperties(TXmlProperties& p) const override;

  std::string FName;
  TAlign FAlign = alTop;
  TAlignment FHorizAlign = taCenter;
  TVerticalAlignment FVertAlign = taVerticalCenter;
  TBoundRect2P FGabsReal, FGabsMax;
  TAlignViewsModel* FModel = nullptr;

  // While a layout runs (AlignDrawers) the bounds of a node are kept
  // until anything moves or the drawing scale changes: the sizing passes
  // ask every node for them many times over, and each answer otherwise
  // walks the drawer's elements and measures its texts again.
  bool CachedGabsReal(TBoundRect2P& r) const;
  void KeepGabsReal(const TBoundRect2P& r);

private:
  uint64_t FGabsRealStamp = 0;
  double FGabsRealScale = 0;
};

// A leaf: one drawing item made by one drawer.
class TAlignObject : public TCustomAlignObject {
public:
  explicit TAlignObject(TAlignObjectType AObjectType = otNone);
  ~TAlignObject() override;

  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TAlignObject>(FObjectType); }
  void SetDefaults() override;

  // The drawer's items, unscaled.
  void DrawTo(TOblBufer* Bufer) override;
  // The drawer's bounds (zero without a drawer); with an own scale taken
  // at that scale and divided by the drawing scale.
  TBoundRect2P GabsReal() override;
  TBoundRect2P GabsMax() override;
  // Moves the drawer's elements (with an own scale P times the drawing
  // scale) and adds the move to Transform.
  void MoveElements(const Pnt& P) override;
  // NeedDraw, a drawer bound and at least one element in its buffer.
  bool Show() const override;
  // Visible and on the model's sheet (|PageIndex| equal to it, or 0).
  bool NeedDraw() const;

  TAlignObjectType ObjectType() const { return FObjectType; }
  void SetObjectType(TAlignObjectType value) { FObjectType = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  int32_t PageIndex() const { return FPageIndex; }
  void SetPageIndex(int32_t value) { FPageIndex = value; }
  const TItemDrawerClass& DrawerClass() const { return FDrawerClass; }
  void SetDrawerClass(const TItemDrawerClass& value) { FDrawerClass = value; }
  TCustomItemDrawer* Drawer() const { return FDrawer; }
  // Binds a drawer that stays its giver's (a preview drawer bound before
  // is freed).
  void SetDrawer(TCustomItemDrawer* value);
  TOblBufer* DrawObl() const { return FDrawObl; }
  void SetDrawObl(TOblBufer* value) { FDrawObl = value; }
  double MstbItem() const { return FMstbItem; }
  void SetMstbItem(double value) { FMstbItem = value; }
  bool HasOwnScale() const;
  const Pnt& Transform() const { return FTransform; }
  void SetTransform(const Pnt& value) { FTransform = value; }

  // A preview drawer of the class, owned by the leaf; false without a
  // registered class.
  bool CreatePreviewDrawer();
  void DeletePreviewDrawer();

protected:
  void DeclareProperties(TXmlProperties& p) const override;

private:
  TAlignObjectType FObjectType;
  bool FVisible = true;
  TItemDrawerClass FDrawerClass;
  TCustomItemDrawer* FDrawer = nullptr;
  std::unique_ptr<TCustomItemDrawer> FPreviewDrawer;
  Pnt FTransform{};
  double FMstbItem = 0;
  TOblBufer* FDrawObl = nullptr;
  int32_t FPageIndex = 1;
};

// A group: aligns its children inside the room it claims.
class TAlignObjectList : public TCustomAlignObject {
public:
  TAlignObjectList();
  ~TAlignObjectList() override;

  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TAlignObjectList>(); }
  void SaveTo(TXmlNode node) const override;
  // The properties, then the children rebuilt from "Items"; a child
  // aligned alNone or alCustom is aligned alTop.
  void LoadFrom(TXmlNode node) override;
  // The property copy through XML (the virtual LoadFrom), then the room.
  void Assign(const TXmlObject& Source) override;

  void DrawTo(TOblBufer* Bufer) override;
  // A group other than the model keeps the translated "ГРУППА".
  void SetName(const std::string& value) override;
  TBoundRect2P GabsReal() override;
  TBoundRect2P GabsMax() override;
  void MoveElements(const Pnt& P) override;
  // No children, or at least one shown.
  bool Show() const override;
  bool List() const override { return true; }
  void SetModel(TAlignViewsModel* value) override;

  TAlignObjectList& AddGroup();
  TAlignObject& AddObject(TAlignObjectType AObjectType);
  // The group that holds AObj directly: this one, else the first child
  // group, depth first, that finds it; nil when none.
  TAlignObjectList* FindItemOwner(const TCustomAlignObject* AObj);
  // Takes AItem out of the group of the model that holds it and appends it
  // here. EInvalidOperation when AItem is this group or holds it.
  void MoveItem(TCustomAlignObject* AItem);
  int32_t IndexOf(const TCustomAlignObject* AObj) const;
  // Frees the child.
  void Remove(TCustomAlignObject* AObj);
  void Exchange(int32_t Index1, int32_t Index2);
  // Frees every child.
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCustomAlignObject& Items(int32_t Index) const;
  // Takes a child out without freeing it.
  std::unique_ptr<TCustomAlignObject> Extract(int32_t Index);
  TCustomAlignObject& Append(std::unique_ptr<TCustomAlignObject> AObj);

  double MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(double value) { FMaxWidth = value; }
  double MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(double value) { FMaxHeight = value; }
  double CenterMaxHeight() const { return FCenterMaxHeight; }

  // The leaves below, depth first.
  void Leaves(std::vector<TAlignObject*>& out) const;

  // Room from the content, and room handed down from a given one.
  void CalcMaxSizes();
  void DistributeMaxSizes();
  // Places the children inside GabsMax (child groups first).
  void AlignItems();

  // LoadFrom at a depth of the stored tree; deeper than 64 raises
  // EConvertError.
  void LoadTree(TXmlNode node, int32_t depth);
  // Drops the leaves of kind otNone and the groups left empty, from the
  // last child to the first.
  void DropEmpty();

protected:
  // The shown children aligned one of the set whose GabsReal is at least
  // 0.001 wide and high, in order.
  std::vector<TCustomAlignObject*> ChildrenAligned(std::initializer_list<TAlign> aligns);
  double Gap() const;
  void ExpandChildSizes();
  void PlaceAligned(TAlign K, TBoundRect2P& A);

  std::vector<std::unique_ptr<TCustomAlignObject>> FItems;
  double FMaxWidth = 0, FMaxHeight = 0;
  double FCenterMaxHeight = 0;
};

// The root of one sheet's layout.
class TAlignViewsModel : public TAlignObjectList {
public:
  TAlignViewsModel();

  std::unique_ptr<TXmlObject> Create() const override { return std::make_unique<TAlignViewsModel>(); }
  void SaveTo(TXmlNode node) const override;
  // The merge of a stored tree (see the top of this file).
  void LoadFrom(TXmlNode node) override;
  // From a model: through XML and LoadFrom (so the merge applies), then
  // the model's own settings.
  void Assign(const TXmlObject& Source) override;
  void SetName(const std::string& value) override { FName = value; }

  // The base empties the tree; sheet kinds build their default tree.
  virtual void Init();
  // The drawer class and own scale of each item kind; empty in the base.
  virtual void SetItemsParams() {}
  // SetItemsParams, then every drawer of the list, from the last, goes to
  // the last leaf of exactly its class not yet given one in this call and
  // leaves the list. True when every leaf got a drawer.
  virtual bool SetDrawersToItems(TDrawerList& DrawerList);

  void AlignDrawers();
  void DrawToObl(TOblOkn* AObl);
  TAlignObject* FindItem(TAlignObjectType AObjType) const;
  TAlignObject* FindItem(const TItemDrawerClass& ADrawerClass) const;
  void SetItemClass(TAlignObjectType AObjType, const TItemDrawerClass& DrawerClass, double MstbItem);
  void PreviewCreateDrawers();
  void PreviewDeleteDrawers();
  void Synchronize(TAlignViewsModel& ADestModel) const;
  void Synchronize(TAlignObjectType AObjType, TAlignViewsModel& ADestModel) const;

  double ViewsOffset() const { return FViewsOffset; }
  void SetViewsOffset(double value) { FViewsOffset = value; }
  int32_t PageIndex() const { return FPageIndex; }
  // A value of 0 or less, or above PagesCount, gives 1.
  void SetPageIndex(int32_t value);
  int32_t PagesCount() const { return FPagesCount; }
  void SetPagesCount(int32_t value) { FPagesCount = value; }
  bool NeedWriteToFormat() const { return FNeedWriteToFormat; }
  void SetNeedWriteToFormat(bool value) { FNeedWriteToFormat = value; }
  bool DrawGabarits() const { return FDrawGabarits; }
  void SetDrawGabarits(bool value) { FDrawGabarits = value; }

protected:
  double FViewsOffset = 0;
  int32_t FPageIndex = 1;
  int32_t FPagesCount = 1;
  bool FNeedWriteToFormat = false;
  bool FDrawGabarits = false;

private:
  void DrawGroupRects(TAlignObjectList& group, TOblOkn* AObl);
};

// A list of layout models (not owned) sharing NeedWriteToFormat.
class TAlignViewsModels {
public:
  virtual ~TAlignViewsModels() = default;

  // Only synchronises the models; kinds of lists load them.
  virtual void LoadFrom(TXmlNode Node);
  virtual void SaveTo(TXmlNode Node) {}
  // Every item of the first model passes PageIndex and Visible to the item
  // of its kind in each other model.
  void Synchronize();

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TAlignViewsModel& Items(int32_t Index) const { return *FItems.at(size_t(Index)); }
  void Add(TAlignViewsModel* AModel) { FItems.push_back(AModel); }
  bool NeedWriteToFormat() const { return FNeedWriteToFormat; }
  // Also set on every model of the list.
  void SetNeedWriteToFormat(bool value);

private:
  std::vector<TAlignViewsModel*> FItems;
  bool FNeedWriteToFormat = false;
};

// ---- the aligner ----

class TDrawersAligner {
public:
  // The displacement that justifies MoveGabs inside AGabs: top and bottom
  // set x by HorizAlign, left and right set y by VertAlign, client centres
  // both; others give (0, 0).
  static Pnt MoveItemAlignment(const TBoundRect2P& AGabs, const TBoundRect2P& MoveGabs, TAlign Align,
                               TAlignment HorizAlign, TVerticalAlignment VertAlign);
  static Pnt MoveItemAlignment(const TBoundRect2P& AGabs, const TBoundRect2P& MoveGabs,
                               const TCustomAlignObject& AlignObj);
  // The displacement that puts MoveItem next to SrcItem, AOffset away:
  // below it (alTop), above (alBottom), to its right (alLeft) or to its
  // left (alRight). With MaxApproximate the item is slid back towards
  // SrcItem (nine coarse steps over the approach range, nine bisections)
  // until their element boxes would overlap, ending about AOffset from
  // the nearest elements. MoveMstb of 0.001 or more in magnitude is
  // MoveItem's own scale.
  static Pnt MoveItemOffset(TCustomItemDrawer& SrcItem, TCustomItemDrawer& MoveItem, TAlign Align, double AOffset,
                            double MoveMstb, bool MaxApproximate);
};

// The drawer's bounds; with an own scale (0.001 or more in magnitude)
// taken at that scale and divided by the drawing scale, which is put back
// on every path.
TBoundRect2P ItemGabaritsAtScale(const TCustomItemDrawer& drawer, double mstb);

// Whether some box of a overlaps (TBoundRect2P::Intersect) some box of b
// moved by shift. Built once for a, asked many times; every answer equals
// the nested scan of all pairs.
class TRectCollider {
public:
  explicit TRectCollider(const std::vector<TBoundRect2P>& a);
  bool Collides(const std::vector<TBoundRect2P>& b, const Pnt& shift) const;

private:
  void Cells(double lo, double hi, bool xAxis, int32_t& c1, int32_t& c2) const;

  const std::vector<TBoundRect2P>& FRects;
  // Boxes normalised (BottomLeft the smaller corner).
  std::vector<TBoundRect2P> FNorm;
  double FX0 = 0, FY0 = 0, FCellW = 1, FCellH = 1;
  int32_t FNX = 0, FNY = 0;
  std::vector<std::vector<int32_t>> FCells;
  // Boxes too large for the grid, always tested.
  std::vector<int32_t> FLarge;
};

} // namespace orv
