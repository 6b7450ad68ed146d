/*
 * Arranges the views of a drawing as a tree: leaves point at drawers, groups hold leaves and other
 * groups, and the model is the root that its whole tree refers back to. A layout needs drawers on
 * the leaves first. AlignDrawers then measures groups from the bottom up, works out the room they
 * get, and moves elements so that views dock to the edges of the area still free. Bounds measured
 * on the way are shared through per-thread counters and go stale with each move of a leaf. Loading
 * a stored tree changes the arrangement but keeps the kinds of view the model already has, and a
 * rectangle grid speeds up the overlap tests used for close packing.
 */
#include "drawgen/Drawings.AlignViews.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/Localization.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

namespace {

// A scale whose absolute value is below this means the view has no scale of its own and follows
// the drawing's.
constexpr double OwnScaleMin = 0.001;
// Views with real bounds narrower or lower than this take no part in the layout, so they use up
// neither room nor gaps.
constexpr double SizeMin = 0.001;
// Deeper stored trees are not read (a hostile file must not exhaust the
// stack).
constexpr int32_t MaxTreeDepth = 64;

const std::vector<std::string> AlignNames = {"alNone",  "alTop",    "alBottom", "alLeft",
                                             "alRight", "alClient", "alCustom"};
const std::vector<std::string> HorizNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> VertNames = {"taAlignTop", "taAlignBottom", "taVerticalCenter"};
const std::vector<std::string> ObjectTypeNames = {"otNone",
                                                  "oTShtampDrawer",
                                                  "oTContourDrawers",
                                                  "oTPanelBentViewDrawer",
                                                  "oTTableFGRDrawer",
                                                  "oTTableHolesCoordDrawer",
                                                  "oTCutsViewDrawer",
                                                  "oTTableButtsListDrawer",
                                                  "oTSpecificSheetDrawer",
                                                  "oTTablePlasticsListDrawer"};

struct TDrawerClassEntry {
  std::type_index Type;
  TItemDrawerFactory Factory;
};

// The map is built on first use, so classes can be registered from static initialisers in other
// source files, whatever order those run in.
std::map<std::string, TDrawerClassEntry>& DrawerClasses() {
  static std::map<std::string, TDrawerClassEntry> classes;
  return classes;
}

// Empties the engine's selection buffer when the scope ends, whatever way.
struct TWydBuferScope {
  // Clearing on entry as well keeps elements left by earlier work out of what this scope collects.
  TWydBuferScope() { Clear(); }
  ~TWydBuferScope() { Clear(); }
  TWydBuferScope(const TWydBuferScope&) = delete;
  TWydBuferScope& operator=(const TWydBuferScope&) = delete;
  static void Clear() {
    if (TOblBufer* wyd = Gpr().WydBufer) wyd->AllClear();
  }
};

// The differences are signed, so a rectangle with swapped corners counts as empty, and so does one
// with NaN coordinates.
bool HasPositiveArea(const TBoundRect2P& r) {
  return r.TopRight.xp - r.BottomLeft.xp > 0 && r.TopRight.yp - r.BottomLeft.yp > 0;
}

// The size a child contributes to its group's room.
double ChildWidth(TCustomAlignObject& c) {
  // A group answers with the size worked out by CalcMaxSizes, so that has to run on the group
  // first; a leaf is simply measured.
  return c.List() ? static_cast<TAlignObjectList&>(c).MaxWidth() : c.GabsMax().Width();
}
double ChildHeight(TCustomAlignObject& c) {
  return c.List() ? static_cast<TAlignObjectList&>(c).MaxHeight() : c.GabsMax().Height();
}

} // namespace

// ---- drawer classes ----

bool TItemDrawerClass::IsClassOf(const TCustomItemDrawer& drawer) const {
  if (FName.empty()) return false;
  auto it = DrawerClasses().find(FName);
  return it != DrawerClasses().end() && it->second.Type == std::type_index(typeid(drawer));
}

// Returns null both for an unregistered name and for an entry without a factory, so callers have
// to test the result.
std::unique_ptr<TCustomItemDrawer> TItemDrawerClass::Create() const {
  auto it = DrawerClasses().find(FName);
  if (it == DrawerClasses().end() || !it->second.Factory) return nullptr;
  return it->second.Factory();
}

void RegisterItemDrawerClass(const std::string& name, std::type_index type, TItemDrawerFactory factory) {
  auto& classes = DrawerClasses();
  // emplace leaves an existing key untouched, so the old entry must go first for the latest
  // registration to win.
  classes.erase(name);
  classes.emplace(name, TDrawerClassEntry{type, std::move(factory)});
}

void UnregisterItemDrawerClass(const std::string& name) {
  DrawerClasses().erase(name);
}

std::string ItemDrawerClassName(const TCustomItemDrawer& drawer) {
  const std::type_index t(typeid(drawer));
  // If a type is registered under several names, the first in the map's sorted order is returned,
  // not the first registered.
  for (const auto& [name, entry] : DrawerClasses())
    if (entry.Type == t) return name;
  return {};
}

struct TItemDrawerClassesScope::TSaved {
  std::map<std::string, TDrawerClassEntry> Classes;
};

// Copies the whole registry; the destructor puts the copy back, which undoes every registration
// and removal made in between. Nested scopes must therefore end in reverse order.
TItemDrawerClassesScope::TItemDrawerClassesScope() : FSaved(std::make_unique<TSaved>(TSaved{DrawerClasses()})) {}

TItemDrawerClassesScope::~TItemDrawerClassesScope() {
  DrawerClasses() = std::move(FSaved->Classes);
}

// Measures a drawer under its own scale and expresses the result in the units of the current
// drawing. With an own scale of 4 and a drawing scale of 2, a width measured as 100 under scale 4
// comes back as 50.
TBoundRect2P ItemGabaritsAtScale(const TCustomItemDrawer& drawer, double mstb) {
  if (std::fabs(mstb) < OwnScaleMin) return drawer.Gabarits();
  TGprDat& g = Gpr();
  // Must be read before the guard below replaces it, because the division needs the drawing's
  // scale and not the item's.
  const double drawingScale = g.TekMstb;
  TBoundRect2P r;
  {
    TGprGuard<double> scale(g.TekMstb, mstb);
    r = drawer.Gabarits();
  }
  return r / drawingScale;
}

// ---- the bounds kept during a layout ----

namespace {
// Non-zero only inside a layout; moved on by every move of elements and
// on entering and leaving a layout, so a kept bound never outlives the
// state it was measured in.
thread_local int32_t GabsLayoutDepth = 0;
thread_local uint64_t GabsStamp = 1;

class TGabsLayoutScope {
public:
  // Scopes may nest: bounds are kept while the depth is above zero, and the stamp moves on at both
  // ends so that nothing measured outside is reused inside, or the reverse.
  TGabsLayoutScope() {
    ++GabsLayoutDepth;
    ++GabsStamp;
  }
  ~TGabsLayoutScope() {
    --GabsLayoutDepth;
    ++GabsStamp;
  }
  TGabsLayoutScope(const TGabsLayoutScope&) = delete;
  TGabsLayoutScope& operator=(const TGabsLayoutScope&) = delete;
};
} // namespace

bool TCustomAlignObject::CachedGabsReal(TBoundRect2P& r) const {
  // A kept bound is valid only inside a layout, with no move since it was measured, and under the
  // same drawing scale. ItemGabaritsAtScale changes that scale for a while, hence the last test.
  if (GabsLayoutDepth == 0 || FGabsRealStamp != GabsStamp || FGabsRealScale != Gpr().TekMstb) return false;
  r = FGabsReal;
  return true;
}

void TCustomAlignObject::KeepGabsReal(const TBoundRect2P& r) {
  FGabsReal = r;
  // Outside a layout the value is stored without a stamp, so CachedGabsReal does not hand it out
  // later.
  if (GabsLayoutDepth == 0) return;
  FGabsRealStamp = GabsStamp;
  FGabsRealScale = Gpr().TekMstb;
}

// ---- TCustomAlignObject ----

void TCustomAlignObject::SetDefaults() {
  FAlign = alTop;
  FHorizAlign = taCenter;
  FVertAlign = taVerticalCenter;
}

void TCustomAlignObject::DeclareProperties(TXmlProperties& p) const {
  TXmlProperty name;
  name.Name = "Name";
  name.Kind = TXmlPropKind::pkString;
  name.Default = TXmlValue(std::string());
  name.Get = [](const TXmlObject& o) { return TXmlValue(static_cast<const TCustomAlignObject&>(o).Name()); };
  name.Set = [](TXmlObject& o, const TXmlValue& v) {
    static_cast<TCustomAlignObject&>(o).SetName(std::get<std::string>(v));
  };
  p.Add(std::move(name));

  TXmlProperty align;
  align.Name = "Align";
  align.Kind = TXmlPropKind::pkEnumeration;
  align.EnumNames = AlignNames;
  align.Default = TXmlValue(int64_t(alTop));
  align.Get = [](const TXmlObject& o) { return TXmlValue(int64_t(static_cast<const TCustomAlignObject&>(o).Align())); };
  // SetAlign also rewrites HorizAlign or VertAlign. These two are declared after it, so when
  // properties are set in this order their own values win.
  align.Set = [](TXmlObject& o, const TXmlValue& v) {
    static_cast<TCustomAlignObject&>(o).SetAlign(static_cast<TAlign>(std::get<int64_t>(v)));
  };
  p.Add(std::move(align));

  p.Enumeration<TCustomAlignObject>("HorizAlign", &TCustomAlignObject::FHorizAlign, HorizNames, taCenter);
  p.Enumeration<TCustomAlignObject>("VertAlign", &TCustomAlignObject::FVertAlign, VertNames, taVerticalCenter);
}

// Docking to an edge also fixes the justification along that axis and leaves the other axis alone.
// For a group this decides which way GabsMax grows: one docked to the top keeps its top edge and
// gains room downwards.
void TCustomAlignObject::SetAlign(TAlign value) {
  FAlign = value;
  switch (value) {
  case alTop: FVertAlign = taAlignTop; break;
  case alBottom: FVertAlign = taAlignBottom; break;
  case alLeft: FHorizAlign = taLeftJustify; break;
  case alRight: FHorizAlign = taRightJustify; break;
  case alClient:
    FHorizAlign = taCenter;
    FVertAlign = taVerticalCenter;
    break;
  default: break;
  }
}

// List() tells the two node kinds apart, so the cast below is made only after it has confirmed a
// group.
TAlignObjectList& TCustomAlignObject::AsList() {
  if (!List()) throw EInvalidCast();
  return static_cast<TAlignObjectList&>(*this);
}

TAlignObject& TCustomAlignObject::AsObject() {
  if (List()) throw EInvalidCast();
  return static_cast<TAlignObject&>(*this);
}

void TCustomAlignObject::DrawRect(TOblOkn* AObl, uint32_t AColor) {
  if (!AObl) return;
  TOblBufer* layer = AObl->TekBufer();
  if (!layer) return;
  GabsReal().Draw(layer, AColor);
  GabsMax().Draw(layer, AColor);
}

// ---- TAlignObject ----

TAlignObject::TAlignObject(TAlignObjectType AObjectType) : FObjectType(AObjectType) {}

TAlignObject::~TAlignObject() = default;

void TAlignObject::SetDefaults() {
  TCustomAlignObject::SetDefaults();
  FVisible = true;
  FPageIndex = 1;
}

void TAlignObject::DeclareProperties(TXmlProperties& p) const {
  TCustomAlignObject::DeclareProperties(p);
  p.Field<TAlignObject>("Visible", &TAlignObject::FVisible, true);
  p.Enumeration<TAlignObject>("ObjectType", &TAlignObject::FObjectType, ObjectTypeNames, otNone);
  p.Field<TAlignObject>("PageIndex", &TAlignObject::FPageIndex, 1);
}

bool TAlignObject::HasOwnScale() const {
  return std::fabs(FMstbItem) >= OwnScaleMin;
}

void TAlignObject::DrawTo(TOblBufer* Bufer) {
  if (FDrawer) FDrawer->DrawTo(Bufer);
}

TBoundRect2P TAlignObject::GabsReal() {
  TBoundRect2P r;
  if (!CachedGabsReal(r)) {
    // A leaf without a drawer gets default bounds. An own scale is taken into account here, so
    // callers can compare leaves and groups in the same units.
    r = FDrawer ? ItemGabaritsAtScale(*FDrawer, FMstbItem) : TBoundRect2P{};
    KeepGabsReal(r);
  }
  return r;
}

TBoundRect2P TAlignObject::GabsMax() {
  // A leaf claims just what it draws.
  FGabsMax = GabsReal();
  return FGabsMax;
}

void TAlignObject::MoveElements(const Pnt& P) {
  // Makes the bounds kept for this leaf and for all groups above it stale. Groups move only
  // through their leaves, so this one place is enough.
  ++GabsStamp;
  Pnt d = P;
  // Bounds of a leaf with its own scale are divided by the drawing scale, so the shift is
  // multiplied by it first. At scale 2, a shift of 5 moves the elements by 10, which measures as 5
  // again.
  if (HasOwnScale()) d = d * Gpr().TekMstb;
  FTransform = FTransform + d;
  if (FDrawer && FDrawer->DrBufer()) FDrawer->DrBufer()->MoveElements(d, false);
}

bool TAlignObject::NeedDraw() const {
  if (!FVisible) return false;
  const int32_t sheet = FModel ? FModel->PageIndex() : 1;
  // Page 0 means every sheet, and the sign is ignored: -3 shows on sheet 3. Widening to 64 bits
  // before abs keeps the lowest int32_t value from overflowing.
  return FPageIndex == 0 || std::abs(int64_t(FPageIndex)) == sheet;
}

bool TAlignObject::Show() const {
  // A true result guarantees a drawer with a non-empty buffer, which PlaceAligned relies on when
  // it dereferences Drawer().
  return NeedDraw() && FDrawer && FDrawer->DrBufer() && FDrawer->DrBufer()->Count() > 0;
}

// The leaf does not own the drawer passed in. A preview drawer is owned and is destroyed as soon
// as another pointer, null included, takes its place, so whenever a preview exists FDrawer points
// to it.
void TAlignObject::SetDrawer(TCustomItemDrawer* value) {
  if (FPreviewDrawer && FPreviewDrawer.get() != value) FPreviewDrawer.reset();
  FDrawer = value;
}

bool TAlignObject::CreatePreviewDrawer() {
  FPreviewDrawer.reset();
  // Cleared before the new drawer is made, so no pointer to the destroyed preview remains if
  // creation throws.
  FDrawer = nullptr;
  FPreviewDrawer = FDrawerClass.Create();
  FDrawer = FPreviewDrawer.get();
  return FDrawer != nullptr;
}

void TAlignObject::DeletePreviewDrawer() {
  // Acts only on an owned preview; a drawer set from outside stays attached.
  if (FPreviewDrawer) {
    FPreviewDrawer.reset();
    FDrawer = nullptr;
  }
}

// ---- TAlignObjectList ----

TAlignObjectList::TAlignObjectList() {
  FName = TranslateStr("ГРУППА");
}

TAlignObjectList::~TAlignObjectList() = default;

void TAlignObjectList::SetName(const std::string& value) {
  // A group inside a model always carries the standard translated name. Only the model itself, or
  // a list without a model, accepts another one.
  if (FModel && FModel != this)
    FName = TranslateStr("ГРУППА");
  else
    FName = value;
}

// Passes the model down the whole subtree, since page, gap and naming rules read it on every
// level. The pointer is not owned.
void TAlignObjectList::SetModel(TAlignViewsModel* value) {
  FModel = value;
  for (auto& c : FItems)
    c->SetModel(value);
  if (FModel && FModel != this) FName = TranslateStr("ГРУППА");
}

void TAlignObjectList::SaveTo(TXmlNode node) const {
  if (!node) return;
  TCustomAlignObject::SaveTo(node);
  TXmlNode items = node.NodeFindOrCreate("Items");
  // Old children go first, so saving twice into one node replaces the list instead of adding to
  // it.
  items.NodesClear();
  for (const auto& c : FItems)
    c->SaveTo(items.NodeNew(c->List() ? "GroupItem" : "Item"));
}

void TAlignObjectList::LoadFrom(TXmlNode node) {
  LoadTree(node, 0);
}

void TAlignObjectList::LoadTree(TXmlNode node, int32_t depth) {
  // The root has depth 0, so groups at depth 64 are still read and one at 65 raises the error,
  // which the model's LoadFrom catches.
  if (depth > MaxTreeDepth) throw EConvertError("Layout tree too deep");
  TCustomAlignObject::LoadFrom(node);
  FItems.clear();
  TXmlNode items = node.NodeByName("Items");
  // A node without a child list gives an empty group, not an error.
  if (!items) return;
  for (const TXmlNode& child : items.Children()) {
    const std::string kind = child.Name();
    std::unique_ptr<TCustomAlignObject> c;
    if (kind == "GroupItem") {
      auto g = std::make_unique<TAlignObjectList>();
      // The model is set before reading so that the naming rule and the groups nested below
      // already see it.
      g->SetModel(FModel);
      g->LoadTree(child, depth + 1);
      c = std::move(g);
    } else if (kind == "Item") {
      auto leaf = std::make_unique<TAlignObject>(otNone);
      leaf->SetModel(FModel);
      leaf->LoadFrom(child);
      c = std::move(leaf);
    } else {
      continue;
    }
    // AlignItems has no pass for these two values, so a view that kept one would get no room and
    // never be placed.
    if (c->Align() == alNone || c->Align() == alCustom) c->SetAlign(alTop);
    c->SetModel(FModel);
    FItems.push_back(std::move(c));
  }
}

void TAlignObjectList::Assign(const TXmlObject& Source) {
  TXmlObject::Assign(Source);
  if (auto* s = dynamic_cast<const TAlignObjectList*>(&Source)) {
    FMaxWidth = s->FMaxWidth;
    FMaxHeight = s->FMaxHeight;
  }
}

void TAlignObjectList::DrawTo(TOblBufer* Bufer) {
  // Leaves on the drawing's scale are drawn straight into the target. Those with their own scale
  // go through the selection buffer first, because their elements must be rescaled. PlaceAligned
  // uses this to gather a nested group in one buffer for measuring.
  for (auto& c : FItems) {
    if (!c->Show()) continue;
    if (c->List()) {
      c->DrawTo(Bufer);
      continue;
    }
    auto& leaf = static_cast<TAlignObject&>(*c);
    if (!leaf.HasOwnScale()) {
      leaf.DrawTo(Bufer);
      continue;
    }
    TGprDat& g = Gpr();
    // Without a selection buffer there is nowhere to rescale, so the leaf is left out.
    if (!g.WydBufer) continue;
    // One scope per leaf, so the buffer holds just this leaf when AffinWyd runs. The factor is the
    // ratio of the scales: an own scale of 4 on a drawing at 2 gives 2.
    TWydBuferScope wyd;
    leaf.DrawTo(g.WydBufer);
    g.IdetAffin = true;
    AffinWyd(Pnt{}, Pnt{}, true, 0, leaf.MstbItem() / g.TekMstb, true, Bufer);
  }
}

TBoundRect2P TAlignObjectList::GabsReal() {
  TBoundRect2P r;
  if (CachedGabsReal(r)) return r;
  bool any = false;
  for (auto& c : FItems) {
    if (!c->Show()) continue;
    const TBoundRect2P cr = c->GabsReal();
    // The first shown child replaces the initial rectangle instead of being joined to it;
    // otherwise that rectangle would become part of the union.
    r = any ? r + cr : cr;
    any = true;
  }
  KeepGabsReal(r);
  return r;
}

// Joins the children's claims and then widens the result to the room given to this group. The
// justification picks the edge that stays: with children 100 wide and room for 160, left keeps the
// left edge and moves the right one by 60, while centre moves both edges by 30.
TBoundRect2P TAlignObjectList::GabsMax() {
  bool any = false;
  TBoundRect2P r;
  for (auto& c : FItems) {
    if (!c->Show()) continue;
    const TBoundRect2P cr = c->GabsMax();
    r = any ? r + cr : cr;
    any = true;
  }
  if (any) {
    const double w = r.Width(), h = r.Height();
    const double W = std::max(w, FMaxWidth), H = std::max(h, FMaxHeight);
    switch (FHorizAlign) {
    case taLeftJustify: r.TopRight.xp = r.BottomLeft.xp + W; break;
    case taRightJustify: r.BottomLeft.xp = r.TopRight.xp - W; break;
    case taCenter: {
      const double d = (FMaxWidth - w) / 2;
      r.BottomLeft.xp -= d;
      r.TopRight.xp += d;
      break;
    }
    }
    switch (FVertAlign) {
    // The y axis points up, so a group justified to the top grows by lowering its bottom edge.
    case taAlignTop: r.BottomLeft.yp = r.TopRight.yp - H; break;
    case taAlignBottom: r.TopRight.yp = r.BottomLeft.yp + H; break;
    case taVerticalCenter: {
      const double d = (FMaxHeight - h) / 2;
      r.BottomLeft.yp -= d;
      r.TopRight.yp += d;
      break;
    }
    }
  }
  FGabsMax = r;
  return FGabsMax;
}

void TAlignObjectList::MoveElements(const Pnt& P) {
  for (auto& c : FItems)
    if (c->Show()) c->MoveElements(P);
}

bool TAlignObjectList::Show() const {
  // An empty group counts as shown, whereas a group whose children are all hidden does not.
  // ChildrenAligned still leaves the empty one out because it has no size.
  if (FItems.empty()) return true;
  for (const auto& c : FItems)
    if (c->Show()) return true;
  return false;
}

TAlignObjectList& TAlignObjectList::AddGroup() {
  auto g = std::make_unique<TAlignObjectList>();
  g->SetModel(FModel);
  return static_cast<TAlignObjectList&>(Append(std::move(g)));
}

TAlignObject& TAlignObjectList::AddObject(TAlignObjectType AObjectType) {
  auto leaf = std::make_unique<TAlignObject>(AObjectType);
  leaf->SetModel(FModel);
  return static_cast<TAlignObject&>(Append(std::move(leaf)));
}

TCustomAlignObject& TAlignObjectList::Append(std::unique_ptr<TCustomAlignObject> AObj) {
  AObj->SetModel(FModel);
  // The reference stays good when the vector grows, since the vector stores pointers and the
  // object itself does not move.
  return *FItems.emplace_back(std::move(AObj));
}

// Children hold no pointer to their group, so the owner is found by searching down from here,
// direct children first. Null means the item is not below this group; the root itself has no
// owner.
TAlignObjectList* TAlignObjectList::FindItemOwner(const TCustomAlignObject* AObj) {
  if (IndexOf(AObj) >= 0) return this;
  for (auto& c : FItems)
    if (c->List())
      if (TAlignObjectList* owner = static_cast<TAlignObjectList&>(*c).FindItemOwner(AObj)) return owner;
  return nullptr;
}

void TAlignObjectList::MoveItem(TCustomAlignObject* AItem) {
  if (!AItem) return;
  // The item may not be this group nor hold it: the tree would lose it.
  for (const TCustomAlignObject* p = this; p;) {
    if (p == AItem) throw EInvalidOperation(TranslateStr("Группу нельзя перенести внутрь неё самой"));
    TAlignObjectList* root = FModel ? static_cast<TAlignObjectList*>(FModel) : nullptr;
    p = root && p != root ? root->FindItemOwner(p) : nullptr;
  }
  // With a model the item may come from anywhere in the tree; without one, only from below this
  // group.
  TAlignObjectList* root = FModel ? static_cast<TAlignObjectList*>(FModel) : this;
  TAlignObjectList* owner = root->FindItemOwner(AItem);
  if (!owner) return;
  // An item that is already in this group ends up last in it.
  Append(owner->Extract(owner->IndexOf(AItem)));
}

int32_t TAlignObjectList::IndexOf(const TCustomAlignObject* AObj) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AObj) return static_cast<int32_t>(i);
  return -1;
}

void TAlignObjectList::Remove(TCustomAlignObject* AObj) {
  const int32_t i = IndexOf(AObj);
  if (i >= 0) FItems.erase(FItems.begin() + i);
}

void TAlignObjectList::Exchange(int32_t Index1, int32_t Index2) {
  if (Index1 < 0 || Index1 >= Count()) ListIndexError(Index1);
  if (Index2 < 0 || Index2 >= Count()) ListIndexError(Index2);
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

void TAlignObjectList::Clear() {
  FItems.clear();
}

TCustomAlignObject& TAlignObjectList::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return *FItems[size_t(Index)];
}

// Hands ownership to the caller. The item still points to its old model until Append sets a new
// one.
std::unique_ptr<TCustomAlignObject> TAlignObjectList::Extract(int32_t Index) {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  std::unique_ptr<TCustomAlignObject> c = std::move(FItems[size_t(Index)]);
  FItems.erase(FItems.begin() + Index);
  return c;
}

// Adds the leaves in tree order, depth first, without clearing the output. Pairing in LoadFrom and
// SetDrawersToItems depends on this order. The pointers last only as long as the leaves stay in
// the tree.
void TAlignObjectList::Leaves(std::vector<TAlignObject*>& out) const {
  for (const auto& c : FItems) {
    if (c->List())
      static_cast<const TAlignObjectList&>(*c).Leaves(out);
    else
      out.push_back(static_cast<TAlignObject*>(c.get()));
  }
}

void TAlignObjectList::DropEmpty() {
  // Runs backwards so that erasing does not shift indexes still to be visited. Each group is
  // pruned before it is counted, so one that has just lost its last child goes too.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TCustomAlignObject& c = *FItems[size_t(i)];
    if (c.List()) {
      auto& g = static_cast<TAlignObjectList&>(c);
      g.DropEmpty();
      if (g.Count() == 0) FItems.erase(FItems.begin() + i);
    } else if (static_cast<TAlignObject&>(c).ObjectType() == otNone) {
      FItems.erase(FItems.begin() + i);
    }
  }
}

// ---- sizes and placing ----

double TAlignObjectList::Gap() const {
  if (!FModel) return 0;
  // The offset is divided by the drawing scale to match the bounds: an offset of 10 at scale 2 is
  // a gap of 5.
  return FModel->ViewsOffset() / Gpr().TekMstb;
}

// Chooses the children that take part in the layout, in child order. All sizing and placing goes
// through here, so both see the same set and hidden or sizeless views add no gaps.
std::vector<TCustomAlignObject*> TAlignObjectList::ChildrenAligned(std::initializer_list<TAlign> aligns) {
  std::vector<TCustomAlignObject*> out;
  for (auto& c : FItems) {
    if (!c->Show()) continue;
    if (std::find(aligns.begin(), aligns.end(), c->Align()) == aligns.end()) continue;
    const TBoundRect2P r = c->GabsReal();
    if (r.Width() < SizeMin || r.Height() < SizeMin) continue;
    out.push_back(c.get());
  }
  return out;
}

// Works from the leaves up. Top and bottom views stack as full-width strips, and left, right and
// client views share one row between them. With a gap of 10, a 100x30 top view above side views of
// 60x50 and 80x40 gives a row of 60 + 80 + 10 = 150, so the width is 150 and the height 30 + 50 +
// 10 = 90.
void TAlignObjectList::CalcMaxSizes() {
  FMaxWidth = FMaxHeight = FCenterMaxHeight = 0;
  for (auto& c : FItems)
    if (c->List()) static_cast<TAlignObjectList&>(*c).CalcMaxSizes();
  const double g = Gap();

  const std::vector<TCustomAlignObject*> tb = ChildrenAligned({alTop, alBottom});
  int32_t n = 0;
  double sum = 0;
  bool anyTop = false, anyBottom = false;
  for (TCustomAlignObject* c : tb) {
    FMaxWidth = std::max(FMaxWidth, ChildWidth(*c));
    const double h = ChildHeight(*c);
    sum += h;
    if (h >= SizeMin) ++n;
    anyTop = anyTop || c->Align() == alTop;
    anyBottom = anyBottom || c->Align() == alBottom;
  }
  FMaxHeight = sum + (n > 1 ? g * (n - 1) : 0);

  const std::vector<TCustomAlignObject*> side = ChildrenAligned({alLeft, alRight, alClient});
  int32_t m = 0;
  double row = 0;
  for (TCustomAlignObject* c : side) {
    FCenterMaxHeight = std::max(FCenterMaxHeight, ChildHeight(*c));
    const double w = ChildWidth(*c);
    row += w;
    if (w >= SizeMin) ++m;
  }
  if (m > 1) row += g * (m - 1);
  FMaxWidth = std::max(FMaxWidth, row);

  // The row adds height only if something is in it, plus one gap for each side on which it meets
  // strips.
  if (FCenterMaxHeight >= SizeMin) {
    FMaxHeight += FCenterMaxHeight;
    if (anyTop) FMaxHeight += g;
    if (anyBottom) FMaxHeight += g;
  }
  ExpandChildSizes();
}

// Passes the room back down: strip groups become at least as wide as this group, and side groups
// at least as high as the row. Taking the maximum means a group never shrinks here.
void TAlignObjectList::ExpandChildSizes() {
  for (TCustomAlignObject* c : ChildrenAligned({alTop, alBottom}))
    if (c->List()) {
      auto& g = static_cast<TAlignObjectList&>(*c);
      g.FMaxWidth = std::max(g.FMaxWidth, FMaxWidth);
    }
  for (TCustomAlignObject* c : ChildrenAligned({alLeft, alRight, alClient}))
    if (c->List()) {
      auto& g = static_cast<TAlignObjectList&>(*c);
      g.FMaxHeight = std::max(g.FMaxHeight, FCenterMaxHeight);
    }
  for (auto& c : FItems)
    if (c->List()) static_cast<TAlignObjectList&>(*c).ExpandChildSizes();
}

// Divides a size fixed from above, so values are assigned outright instead of only raised. Strip
// heights come from CalcMaxSizes, which must have run before. In a height of 200, strips of 30 and
// 20 with a gap of 10 leave 140 for the row.
void TAlignObjectList::DistributeMaxSizes() {
  const double g = Gap();
  const std::vector<TCustomAlignObject*> tb = ChildrenAligned({alTop, alBottom});
  double sum = 0;
  for (size_t i = 0; i < tb.size(); ++i) {
    if (tb[i]->List()) static_cast<TAlignObjectList&>(*tb[i]).FMaxWidth = FMaxWidth;
    sum += ChildHeight(*tb[i]);
    if (i + 1 < tb.size()) sum += g;
  }
  FCenterMaxHeight = FMaxHeight - sum;
  for (TCustomAlignObject* c : ChildrenAligned({alLeft, alRight, alClient}))
    if (c->List()) {
      auto& group = static_cast<TAlignObjectList&>(*c);
      group.FMaxWidth = FMaxWidth;
      group.FMaxHeight = FCenterMaxHeight;
    }
  for (auto& c : FItems)
    if (c->List()) static_cast<TAlignObjectList&>(*c).DistributeMaxSizes();
}

void TAlignObjectList::AlignItems() {
  for (auto& c : FItems)
    if (c->List() && c->Show()) static_cast<TAlignObjectList&>(*c).AlignItems();
  TBoundRect2P A = GabsMax();
  if (!HasPositiveArea(A)) return;
  // The order matters: each pass docks its views and takes their size off A, so strips get the
  // full width, side views what is left between them, and client views the remainder.
  for (TAlign k : {alTop, alBottom, alLeft, alRight, alClient})
    PlaceAligned(k, A);
}

// Docks the views of one alignment. The first goes flush to the edge of A, and later ones are set
// one gap away from what has been placed so far.
void TAlignObjectList::PlaceAligned(TAlign K, TBoundRect2P& A) {
  const std::vector<TCustomAlignObject*> children = ChildrenAligned({K});
  if (children.empty()) return;
  const double g = Gap();
  TCustomItemDrawer accumulator;
  for (size_t i = 0; i < children.size(); ++i) {
    TCustomAlignObject& c = *children[i];
    // Settles the position across the docking direction; the steps below handle the docking
    // direction itself.
    c.MoveElements(TDrawersAligner::MoveItemAlignment(A, c.GabsReal(), c));
    if (i == 0) {
      const TBoundRect2P r = c.GabsReal();
      Pnt d{};
      switch (K) {
      case alTop: d.yp = A.TopRight.yp - r.TopRight.yp; break;
      case alBottom: d.yp = A.BottomLeft.yp - r.BottomLeft.yp; break;
      case alLeft: d.xp = A.BottomLeft.xp - r.BottomLeft.xp; break;
      case alRight: d.xp = A.TopRight.xp - r.TopRight.xp; break;
      case alClient: d = A.Center() - r.Center(); break;
      default: break;
      }
      c.MoveElements(d);
    } else if (c.List()) {
      // A group has no drawer of its own, so it is drawn into a temporary one for measuring. Scale
      // 0 is passed because that drawing has already applied the leaves' own scales.
      TCustomItemDrawer temp;
      c.DrawTo(temp.DrBufer());
      c.MoveElements(TDrawersAligner::MoveItemOffset(accumulator, temp, K, g, 0, false));
    } else {
      auto& leaf = static_cast<TAlignObject&>(c);
      c.MoveElements(TDrawersAligner::MoveItemOffset(accumulator, *leaf.Drawer(), K, g, leaf.MstbItem(), false));
    }
    // Drawn only after its final move, as the next view is measured against this buffer. The last
    // view has no follower and is skipped.
    if (i + 1 < children.size()) c.DrawTo(accumulator.DrBufer());
    const TBoundRect2P r = c.GabsReal();
    // A shrinks from the docked side: with its top at 100, a view 30 high leaves the top at 70 for
    // the next pass. A client view uses up everything.
    switch (K) {
    case alTop: A.TopRight.yp -= r.Height(); break;
    case alBottom: A.BottomLeft.yp += r.Height(); break;
    case alLeft: A.BottomLeft.xp += r.Width(); break;
    case alRight: A.TopRight.xp -= r.Width(); break;
    case alClient: A.Clear(); break;
    default: break;
    }
  }
}

// ---- TAlignViewsModel ----

TAlignViewsModel::TAlignViewsModel() {
  // The model is its own root. Comparisons of FModel with this elsewhere tell it from an ordinary
  // group, and children added later inherit the pointer.
  FModel = this;
  FName.clear();
  TAlignViewsModel::Init();
}

void TAlignViewsModel::Init() {
  Clear();
}

void TAlignViewsModel::SetPageIndex(int32_t value) {
  // A page outside 1 to FPagesCount falls back to 1, so page 5 of 3 becomes 1.
  FPageIndex = value <= 0 || value > FPagesCount ? 1 : value;
}

void TAlignViewsModel::SaveTo(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  node.WriteFloat("ViewsOffset", FViewsOffset, 0);
  TAlignObjectList::SaveTo(node);
}

// Takes the arrangement from the node but keeps the set of views. Stored leaves are matched to
// current ones by kind, and unless every stored leaf finds a partner the tree stays as it was,
// with only the offset changed. On success the matched current leaves are destroyed and replaced
// by the stored ones, so outside pointers to them become invalid and their drawers must be
// assigned again.
void TAlignViewsModel::LoadFrom(TXmlNode node) {
  if (!node) return;
  FViewsOffset = node.ReadFloat("ViewsOffset", 10);
  if (!std::isfinite(FViewsOffset)) FViewsOffset = 10;

  // The stored tree, read apart from the model; a tree that cannot be read
  // is no tree.
  TAlignObjectList stored;
  try {
    stored.LoadTree(node, 0);
  } catch (const Exception&) {
    return;
  }
  stored.DropEmpty();

  std::vector<TAlignObject*> storedLeaves, currentLeaves;
  stored.Leaves(storedLeaves);
  Leaves(currentLeaves);
  if (storedLeaves.empty() || storedLeaves.size() > currentLeaves.size()) return;
  // Each current leaf, from the last, takes the last unpaired stored leaf
  // of its kind.
  std::vector<bool> storedPaired(storedLeaves.size(), false);
  std::vector<bool> currentPaired(currentLeaves.size(), false);
  for (size_t ci = currentLeaves.size(); ci-- > 0;) {
    for (size_t si = storedLeaves.size(); si-- > 0;) {
      if (storedPaired[si] || storedLeaves[si]->ObjectType() != currentLeaves[ci]->ObjectType()) continue;
      storedPaired[si] = currentPaired[ci] = true;
      break;
    }
  }
  // For example, two stored leaves of a kind the model has once leave one unpaired, and the load
  // is given up before anything is moved.
  if (std::find(storedPaired.begin(), storedPaired.end(), false) != storedPaired.end()) return;

  // The current leaves of kinds the stored tree lacks go to the root, in
  // the reverse of their order, with their settings.
  std::vector<std::unique_ptr<TCustomAlignObject>> kept;
  for (size_t ci = currentLeaves.size(); ci-- > 0;) {
    if (currentPaired[ci]) continue;
    TAlignObject* leaf = currentLeaves[ci];
    TAlignObjectList* owner = FindItemOwner(leaf);
    // These leaves must leave the tree before Clear, which would destroy them. The owner is always
    // found, because each leaf was just collected from this tree.
    kept.push_back(owner->Extract(owner->IndexOf(leaf)));
  }
  Clear();
  // Set directly, as SetAlign would overwrite the stored justification.
  FAlign = stored.Align();
  FHorizAlign = stored.HorizAlign();
  FVertAlign = stored.VertAlign();
  FName = stored.Name();
  while (stored.Count() > 0)
    Append(stored.Extract(0));
  for (auto& leaf : kept)
    Append(std::move(leaf));
}

void TAlignViewsModel::Assign(const TXmlObject& Source) {
  const auto* s = dynamic_cast<const TAlignViewsModel*>(&Source);
  if (!s) {
    TAlignObjectList::Assign(Source);
    return;
  }
  {
    TNativeXml doc;
    // Copies by saving and loading, so the matching rules of LoadFrom apply: the target takes over
    // the arrangement and keeps views the source lacks.
    s->SaveTo(doc.Root());
    LoadFrom(doc.Root());
  }
  FDrawGabarits = s->FDrawGabarits;
  FViewsOffset = s->FViewsOffset;
  // Has to come before SetPageIndex, which checks the page against this count.
  FPagesCount = s->FPagesCount;
  SetPageIndex(s->FPageIndex);
  FNeedWriteToFormat = s->FNeedWriteToFormat;
}

TAlignObject* TAlignViewsModel::FindItem(TAlignObjectType AObjType) const {
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves)
    if (l->ObjectType() == AObjType) return l;
  return nullptr;
}

TAlignObject* TAlignViewsModel::FindItem(const TItemDrawerClass& ADrawerClass) const {
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves)
    if (l->DrawerClass() == ADrawerClass) return l;
  return nullptr;
}

void TAlignViewsModel::SetItemClass(TAlignObjectType AObjType, const TItemDrawerClass& DrawerClass, double MstbItem) {
  TAlignObject* leaf = FindItem(AObjType);
  if (!leaf) return;
  leaf->SetDrawerClass(DrawerClass);
  // A value too small to be an own scale leaves the leaf's current scale in place instead of
  // resetting it.
  if (std::fabs(MstbItem) >= OwnScaleMin) leaf->SetMstbItem(MstbItem);
}

// Hands drawers to leaves of the matching class, the last drawer to the last free leaf. A drawer
// that finds a leaf is taken out of DrawerList, while the others stay there. The result is true
// only if every leaf got one, which also holds for a tree without leaves.
bool TAlignViewsModel::SetDrawersToItems(TDrawerList& DrawerList) {
  SetItemsParams();
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves)
    l->SetDrawer(nullptr);
  std::vector<bool> given(leaves.size(), false);
  // Counting down keeps the remaining indexes right after Extract.
  for (int32_t d = DrawerList.Count() - 1; d >= 0; --d) {
    TCustomItemDrawer* drawer = DrawerList.Items(d);
    if (!drawer) continue;
    for (size_t li = leaves.size(); li-- > 0;) {
      if (given[li] || !leaves[li]->DrawerClass().IsClassOf(*drawer)) continue;
      leaves[li]->SetDrawer(drawer);
      given[li] = true;
      DrawerList.Extract(d);
      break;
    }
  }
  return std::find(given.begin(), given.end(), false) == given.end();
}

void TAlignViewsModel::PreviewCreateDrawers() {
  SetItemsParams();
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves)
    if (l->DrawerClass()) l->CreatePreviewDrawer();
}

void TAlignViewsModel::PreviewDeleteDrawers() {
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves)
    l->DeletePreviewDrawer();
}

void TAlignViewsModel::Synchronize(TAlignObjectType AObjType, TAlignViewsModel& ADestModel) const {
  // Both sides use the first leaf of the kind in tree order, and a kind missing on either side is
  // ignored. Only page and visibility are carried over, not the arrangement.
  TAlignObject* src = FindItem(AObjType);
  TAlignObject* dst = ADestModel.FindItem(AObjType);
  if (!src || !dst) return;
  dst->SetPageIndex(src->PageIndex());
  dst->SetVisible(src->Visible());
}

void TAlignViewsModel::Synchronize(TAlignViewsModel& ADestModel) const {
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves)
    Synchronize(l->ObjectType(), ADestModel);
}

// Lays out the whole tree; the drawers must be set before. When fitting into a given format,
// FMaxWidth and FMaxHeight hold that room on entry and are shared out among the groups. Otherwise
// the size follows from the views.
void TAlignViewsModel::AlignDrawers() {
  TGabsLayoutScope keepBounds;
  if (FNeedWriteToFormat) {
    // CalcMaxSizes overwrites the given room, yet it has to run because DistributeMaxSizes needs
    // the strip heights, so the room is saved and put back.
    const double w = FMaxWidth, h = FMaxHeight;
    CalcMaxSizes();
    FMaxWidth = w;
    FMaxHeight = h;
    DistributeMaxSizes();
  } else {
    CalcMaxSizes();
  }
  AlignItems();
}

void TAlignViewsModel::DrawToObl(TOblOkn* AObl) {
  if (!AObl) return;
  std::vector<TAlignObject*> leaves;
  Leaves(leaves);
  for (TAlignObject* l : leaves) {
    if (!l->Show()) continue;
    // A leaf with its own target buffer is drawn there and not into the window's current one.
    TOblBufer* target = l->DrawObl() ? l->DrawObl() : AObl->TekBufer();
    l->DrawTo(target);
  }
  if (!FDrawGabarits) return;
  DrawRect(AObl, 0xFFFF);
  DrawGroupRects(*this, AObl);
}

void TAlignViewsModel::DrawGroupRects(TAlignObjectList& group, TOblOkn* AObl) {
  for (int32_t i = 0; i < group.Count(); ++i) {
    TCustomAlignObject& c = group.Items(i);
    if (!c.List() || !c.Show()) continue;
    // Inner groups are outlined before the group that holds them, and the model's own outline is
    // drawn by DrawToObl.
    DrawGroupRects(static_cast<TAlignObjectList&>(c), AObl);
    c.DrawRect(AObl, 0xFFFF00);
  }
}

// ---- TAlignViewsModels ----

void TAlignViewsModels::LoadFrom(TXmlNode) {
  Synchronize();
}

// The first model is the source; page and visibility are copied from it to each of the others.
void TAlignViewsModels::Synchronize() {
  if (FItems.empty()) return;
  for (size_t i = 1; i < FItems.size(); ++i)
    FItems.front()->Synchronize(*FItems[i]);
}

void TAlignViewsModels::SetNeedWriteToFormat(bool value) {
  FNeedWriteToFormat = value;
  for (TAlignViewsModel* m : FItems)
    m->SetNeedWriteToFormat(value);
}

// ---- TDrawersAligner ----

Pnt TDrawersAligner::MoveItemAlignment(const TBoundRect2P& AGabs, const TBoundRect2P& MoveGabs, TAlign Align,
                                       TAlignment HorizAlign, TVerticalAlignment VertAlign) {
  Pnt d{};
  switch (Align) {
  case alTop:
  case alBottom:
    switch (HorizAlign) {
    case taLeftJustify: d.xp = AGabs.BottomLeft.xp - MoveGabs.BottomLeft.xp; break;
    case taRightJustify: d.xp = AGabs.TopRight.xp - MoveGabs.TopRight.xp; break;
    case taCenter: d.xp = AGabs.Center().xp - MoveGabs.Center().xp; break;
    }
    break;
  case alLeft:
  case alRight:
    switch (VertAlign) {
    case taAlignTop: d.yp = AGabs.TopRight.yp - MoveGabs.TopRight.yp; break;
    case taAlignBottom: d.yp = AGabs.BottomLeft.yp - MoveGabs.BottomLeft.yp; break;
    case taVerticalCenter: d.yp = AGabs.Center().yp - MoveGabs.Center().yp; break;
    }
    break;
  case alClient: d = AGabs.Center() - MoveGabs.Center(); break;
  default: break;
  }
  return d;
}

Pnt TDrawersAligner::MoveItemAlignment(const TBoundRect2P& AGabs, const TBoundRect2P& MoveGabs,
                                       const TCustomAlignObject& AlignObj) {
  return MoveItemAlignment(AGabs, MoveGabs, AlignObj.Align(), AlignObj.HorizAlign(), AlignObj.VertAlign());
}

// Returns the shift that puts MoveItem beside SrcItem at distance AOffset. For alTop, with the
// source's bottom at 70, the item's top at 100 and an offset of 10, it is 70 - 100 - 10 = -40,
// which brings the top to 60. With MaxApproximate the item then moves closer until the objects
// inside the two views meet.
Pnt TDrawersAligner::MoveItemOffset(TCustomItemDrawer& SrcItem, TCustomItemDrawer& MoveItem, TAlign Align,
                                    double AOffset, double MoveMstb, bool MaxApproximate) {
  const TBoundRect2P S = SrcItem.Gabarits();
  TBoundRect2P M = ItemGabaritsAtScale(MoveItem, MoveMstb);
  Pnt D{};
  switch (Align) {
  case alTop: D.yp = S.BottomLeft.yp - M.TopRight.yp - AOffset; break;
  case alBottom: D.yp = S.TopRight.yp - M.BottomLeft.yp + AOffset; break;
  case alLeft: D.xp = S.TopRight.xp - M.BottomLeft.xp + AOffset; break;
  case alRight: D.xp = S.BottomLeft.xp - M.TopRight.xp - AOffset; break;
  default: return D;
  }
  if (!MaxApproximate) return D;

  M.BottomLeft = M.BottomLeft + D;
  M.TopRight = M.TopRight + D;
  SrcItem.CalcObjectsRects();
  MoveItem.CalcObjectsRects();

  // The furthest approach lines up the lower left corners. A source at 70 to 100 and an item moved
  // to 40 to 60 allow 70 - 40 = 30.
  Pnt R{};
  if (Align == alTop || Align == alBottom)
    R.yp = std::fabs(S.BottomLeft.yp - M.BottomLeft.yp);
  else
    R.xp = std::fabs(S.BottomLeft.xp - M.BottomLeft.xp);
  // alTop and alRight approach by +T, alBottom and alLeft by -T.
  const double sign = Align == alTop || Align == alRight ? 1 : -1;

  const TRectCollider collider(SrcItem.ObjectsRects());
  const std::vector<TBoundRect2P>& moved = MoveItem.ObjectsRects();
  auto collides = [&](const Pnt& T) { return collider.Collides(moved, D + T * sign); };

  Pnt lo{}, hi = R;
  // Eight equal steps look for the first contact coming from outside, because bisecting the whole
  // range could settle in a free spot beyond it. If nothing touches, both limits end at the full
  // approach.
  for (int32_t i = 0; i <= 8; ++i) {
    const Pnt T = R / 8 * i;
    if (collides(T)) {
      hi = T;
      break;
    }
    lo = T;
  }
  Pnt T{};
  // Each pass halves the bracket, so nine of them narrow one step to 1/512 of its length.
  for (int32_t i = 0; i < 9; ++i) {
    T = (lo + hi) / 2;
    if (collides(T))
      hi = T;
    else
      lo = T;
  }
  switch (Align) {
  // T leads to contact, so the offset is taken back to keep the gap: a shift of -40 with T at 15
  // and an offset of 10 gives -35.
  case alTop: return D + Pnt{0, T.yp - AOffset};
  case alBottom: return D + Pnt{0, AOffset - T.yp};
  case alLeft: return D + Pnt{AOffset - T.xp, 0};
  case alRight: return D + Pnt{T.xp - AOffset, 0};
  default: return D;
  }
}

// ---- TRectCollider ----

namespace {
bool FiniteRect(const TBoundRect2P& r) {
  return std::isfinite(r.BottomLeft.xp) && std::isfinite(r.BottomLeft.yp) && std::isfinite(r.TopRight.xp) &&
         std::isfinite(r.TopRight.yp);
}
TBoundRect2P Normalised(const TBoundRect2P& r) {
  return {{std::min(r.BottomLeft.xp, r.TopRight.xp), std::min(r.BottomLeft.yp, r.TopRight.yp)},
          {std::max(r.BottomLeft.xp, r.TopRight.xp), std::max(r.BottomLeft.yp, r.TopRight.yp)}};
}
} // namespace

// Sorts rectangles into a square grid so that Collides tests only those near the query. The side
// is the rounded-up root of the count, kept between 1 and 512: 100 rectangles give 10 by 10 cells,
// and an empty list gives one.
TRectCollider::TRectCollider(const std::vector<TBoundRect2P>& a) : FRects(a) {
  FNorm.reserve(a.size());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const TBoundRect2P& r : a) {
    const TBoundRect2P n = Normalised(r);
    FNorm.push_back(n);
    // Non-finite corners would spoil the grid's extent, so such rectangles are left out here and
    // go to the list that is tested every time.
    if (!FiniteRect(n)) continue;
    if (!any) {
      x0 = n.BottomLeft.xp, y0 = n.BottomLeft.yp, x1 = n.TopRight.xp, y1 = n.TopRight.yp;
      any = true;
    } else {
      x0 = std::min(x0, n.BottomLeft.xp), y0 = std::min(y0, n.BottomLeft.yp);
      x1 = std::max(x1, n.TopRight.xp), y1 = std::max(y1, n.TopRight.yp);
    }
  }
  const int32_t g = std::clamp(static_cast<int32_t>(std::ceil(std::sqrt(double(a.size())))), 1, 512);
  FNX = FNY = g;
  FX0 = x0;
  FY0 = y0;
  // A zero or overflowing extent gets a cell size of 1, since Cells divides by it.
  FCellW = x1 > x0 && std::isfinite(x1 - x0) ? (x1 - x0) / g : 1;
  FCellH = y1 > y0 && std::isfinite(y1 - y0) ? (y1 - y0) / g : 1;
  FCells.resize(size_t(FNX) * size_t(FNY));
  for (size_t i = 0; i < FNorm.size(); ++i) {
    const TBoundRect2P& n = FNorm[i];
    if (!FiniteRect(n)) {
      FLarge.push_back(int32_t(i));
      continue;
    }
    int32_t cx1, cx2, cy1, cy2;
    Cells(n.BottomLeft.xp, n.TopRight.xp, true, cx1, cx2);
    Cells(n.BottomLeft.yp, n.TopRight.yp, false, cy1, cy2);
    // A rectangle covering more than 4 * g cells is kept in the separate list instead of being
    // copied into all of them; on a 10 by 10 grid that means more than 40.
    if (int64_t(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > 4 * int64_t(g)) {
      FLarge.push_back(int32_t(i));
      continue;
    }
    for (int32_t cy = cy1; cy <= cy2; ++cy)
      for (int32_t cx = cx1; cx <= cx2; ++cx)
        FCells[size_t(cy) * size_t(FNX) + size_t(cx)].push_back(int32_t(i));
  }
}

void TRectCollider::Cells(double lo, double hi, bool xAxis, int32_t& c1, int32_t& c2) const {
  const double o = xAxis ? FX0 : FY0, s = xAxis ? FCellW : FCellH;
  const int32_t n = xAxis ? FNX : FNY;
  auto cell = [&](double v) {
    const double c = std::floor((v - o) / s);
    // Written as a negation so that NaN also lands in cell 0. Both limits are checked before the
    // cast, as converting a double outside the int32_t range is undefined.
    if (!(c > 0)) return 0;
    if (c >= n - 1) return n - 1;
    return static_cast<int32_t>(c);
  };
  c1 = cell(lo);
  c2 = cell(hi);
}

// Tells whether any rectangle of b, moved by shift, meets one of the indexed set. The grid only
// narrows the candidates; the decision is made by Intersect on the rectangles as given, not on
// their normalised copies.
bool TRectCollider::Collides(const std::vector<TBoundRect2P>& b, const Pnt& shift) const {
  if (FRects.empty()) return false;
  for (const TBoundRect2P& r : b) {
    const TBoundRect2P q{r.BottomLeft + shift, r.TopRight + shift};
    for (int32_t i : FLarge)
      if (FRects[size_t(i)].Intersect(q)) return true;
    const TBoundRect2P n = Normalised(q);
    int32_t cx1 = 0, cx2 = 0, cy1 = 0, cy2 = 0;
    const bool finite = FiniteRect(n);
    if (finite) {
      Cells(n.BottomLeft.xp, n.TopRight.xp, true, cx1, cx2);
      Cells(n.BottomLeft.yp, n.TopRight.yp, false, cy1, cy2);
    }
    // A query that is not finite or covers too many cells is cheaper or simpler to test against
    // the whole set.
    if (!finite || int64_t(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > 4 * int64_t(FNX)) {
      for (const TBoundRect2P& s : FRects)
        if (s.Intersect(q)) return true;
      continue;
    }
    for (int32_t cy = cy1; cy <= cy2; ++cy)
      for (int32_t cx = cx1; cx <= cx2; ++cx)
        for (int32_t i : FCells[size_t(cy) * size_t(FNX) + size_t(cx)])
          if (FRects[size_t(i)].Intersect(q)) return true;
  }
  return false;
}

} // namespace orv
