/*
 * Reads drawer definitions from XBS and XML trees and writes them back as XBS. A factory picks the
 * drawer kind from the node's name, then the drawer loads its own values and hands child nodes
 * down to the width list, its rails and their hole lists, while the fastener set reads from the
 * drawer's own node. Loaders replace what was there: a missing child is passed on as an empty
 * node, which clears the part below it. The panel hole and width lists copy themselves by saving
 * to a temporary document and loading it, so state that is not written is not copied. The width
 * list repairs its active index on access, and its loaders depend on that.
 */
#include "boxes/Boxes.BoxFurnCustom.h"

#include "base/Localization.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.Types.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// A distance of a rail hole list as the document keeps it: a number or its
// text. A node without a value counts 0.
double DistanceOf(const TXBSNode* node) {
  if (VarIsEmpty(node->Value())) return 0;
  return node->AsFloat();
}

// A template from its XBS node; E3DError (an unknown kind) leaves none.
std::unique_ptr<TParamFastener> ReadTemplate(const TXBSNode* node) {
  if (!node) return nullptr;
  // Only E3DError is absorbed here, so an unknown kind costs one template and the rest of the
  // drawer still loads. Other exceptions pass to the caller.
  try {
    return TParamFastener::CreateFromNode(node);
  } catch (const E3DError&) {
    return nullptr;
  }
}

std::unique_ptr<TParamFastener> ReadTemplateXML(TXmlNode node) {
  if (!node) return nullptr;
  try {
    return TParamFastener::CreateFromNodeXML(node);
  } catch (const E3DError&) {
    return nullptr;
  }
}

// An absent template writes no node at all. ReadTemplate turns the missing node back into none, so
// the empty state survives a save and a load.
void WriteTemplate(TXBSNode* node, const char* name, const TParamFastener* fast) {
  if (fast) fast->SaveToNode(node->NodeNew(name));
}

} // namespace

// ---- TBoxPanelHole ----

TBoxPanelHole::TBoxPanelHole(TBoxPanelHoleList* owner) : FOwner(owner), FFast(std::make_unique<TBlindHoleFastener>()) {}

void TBoxPanelHole::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  // A hole without a template still gets its own node from the list, just without "Fast", so the
  // number and order of holes are kept.
  if (FFast) FFast->SaveToNode(node->NodeNew("Fast"));
}

void TBoxPanelHole::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  // The constructor gave the hole a blind-hole template. It is dropped first, so a node without
  // "Fast" does not leave that default standing in for a real hole.
  FFast.reset();
  const TXBSNode* fast = node ? node->FindNode("Fast") : nullptr;
  FFast = ReadTemplate(fast);
}

void TBoxPanelHole::LoadFromXML(TXmlNode node) {
  FFast.reset();
  TXmlNode fast = node ? node.NodeByName("Fast") : TXmlNode();
  FFast = ReadTemplateXML(fast);
}

// ---- TBoxPanelHoleList ----

TBoxPanelHole& TBoxPanelHoleList::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return *FItems[size_t(index)];
}

TBoxPanelHole& TBoxPanelHoleList::AddNew() {
  return *FItems.emplace_back(std::make_unique<TBoxPanelHole>(this));
}

void TBoxPanelHoleList::Delete(int32_t index) {
  // Called only for its range check: it throws EListError before erase could be given an iterator
  // outside the vector.
  Items(index);
  FItems.erase(FItems.begin() + index);
}

double TBoxPanelHoleList::GetMaxX() const {
  // Starting from 0 means an empty list or one with only negative x gives 0. With x of 37, -5 and
  // 64 the result goes 37, 37, 64.
  double result = 0;
  for (const auto& item : FItems)
    if (const THoleFastener* hole = item->Hole())
      if (hole->x > result) result = hole->x;
  return result;
}

// LoadFrom rebuilds the items through AddNew, so the copies have this list as their owner.
// References to the holes held before the call become invalid, and FGrid stays as it was.
void TBoxPanelHoleList::Assign(const TBoxPanelHoleList& source) {
  if (&source == this) return;
  TXBSDoc doc;
  source.SaveTo(&doc);
  LoadFrom(&doc);
}

void TBoxPanelHoleList::SaveTo(TXBSNode* node) const {
  if (!node) return;
  // Clearing first keeps a second save into the same node from adding the holes twice; LoadFrom
  // would read each child as a hole.
  node->NodesClear();
  for (const auto& item : FItems)
    item->SaveTo(node->NodeNew("BoxPanelHole"));
}

void TBoxPanelHoleList::LoadFrom(const TXBSNode* node) {
  FItems.clear();
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i)
    AddNew().LoadFrom(node->Nodes(i));
}

void TBoxPanelHoleList::LoadFromXML(TXmlNode node) {
  FItems.clear();
  if (!node) return;
  for (TXmlNode child : node.Children())
    AddNew().LoadFromXML(child);
}

// ---- TBoxGuideRailHoleList ----

void TBoxGuideRailHoleList::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  TXmlProperty count;
  count.Name = "ItemsCount";
  count.Kind = TXmlPropKind::pkInteger;
  count.Default = TXmlValue(int64_t(0));
  count.Get = [](const TXmlObject& o) {
    return TXmlValue(int64_t(static_cast<const TBoxGuideRailHoleList&>(o).ItemsCount()));
  };
  // Setting the count resizes FSizes: going from 2 to 4 keeps the first two distances and adds two
  // zeros. The value must hold an int64_t, or std::get throws.
  count.Set = [](TXmlObject& o, const TXmlValue& v) {
    static_cast<TBoxGuideRailHoleList&>(o).SetItemsCount(static_cast<int32_t>(std::get<int64_t>(v)));
  };
  props.Add(std::move(count));
}

void TBoxGuideRailHoleList::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  TXBSNode* params = node->FindOrCreate("Params");
  params->NodesClear();
  // Names count from 1 while the vector counts from 0: distances 32 and 96 become "Value1" = 32
  // and "Value2" = 96. Readers go by position, not by these names.
  for (size_t i = 0; i < FSizes.size(); ++i)
    params->NodeNew("Value" + std::to_string(i + 1))->SetAsFloat(FSizes[i]);
}

void TBoxGuideRailHoleList::LoadFrom(const TXBSNode* node) {
  // Runs before the early return, so a node without "Params" gives an empty list and not the
  // previous distances.
  SetDefaults();
  const TXBSNode* params = node ? node->FindNode("Params") : nullptr;
  if (!params) return;
  // The length comes from the children that are there, never from the
  // stored count, so a damaged count allocates nothing.
  std::vector<double> sizes;
  sizes.reserve(size_t(params->Count()));
  for (int32_t i = 0; i < params->Count(); ++i)
    sizes.push_back(DistanceOf(params->Nodes(i)));
  FSizes = std::move(sizes);
}

void TBoxGuideRailHoleList::LoadFromXML(TXmlNode node) {
  SetDefaults();
  TXmlNode params = node ? node.NodeByName("Params") : TXmlNode();
  if (!params) return;
  // Each child adds one entry, with 0 standing in for a missing value, so later distances keep
  // their positions.
  for (TXmlNode child : params.Children())
    FSizes.push_back(child.ValueAsFloatDef(0));
}

// ---- TBoxGuideRail ----

TBoxGuideRail::TBoxGuideRail()
    : FHolesBox(std::make_unique<TBoxGuideRailHoleList>()), FHolesNiche(std::make_unique<TBoxGuideRailHoleList>()),
      FMaterial(std::make_unique<TBoxMaterialPanel>()), FHolesSidePlast(std::make_unique<TBoxPanelHoleList>()),
      FHolesSideTorec(std::make_unique<TBoxPanelHoleList>()) {}

// The two side hole lists are not declared here because TBoxPanelHoleList is no TXBSObject. SaveTo
// and LoadFrom handle them by hand, and a new member of that type would need the same.
void TBoxGuideRail::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  props.Field<TBoxGuideRail>("Width", &TBoxGuideRail::FWidth);
  props.Object<TBoxGuideRail>("HolesBox", &TBoxGuideRail::FHolesBox);
  props.Object<TBoxGuideRail>("HolesNiche", &TBoxGuideRail::FHolesNiche);
  props.Object<TBoxGuideRail>("Material", &TBoxGuideRail::FMaterial);
}

void TBoxGuideRail::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  FHolesSidePlast->SaveTo(node->NodeNew("HolesSidePlast"));
  FHolesSideTorec->SaveTo(node->NodeNew("HolesSideTorec"));
}

void TBoxGuideRail::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  // A missing child still reaches the list as null, which empties it; skipping the call would keep
  // holes from an earlier load.
  FHolesSidePlast->LoadFrom(node ? node->FindNode("HolesSidePlast") : nullptr);
  FHolesSideTorec->LoadFrom(node ? node->FindNode("HolesSideTorec") : nullptr);
}

void TBoxGuideRail::LoadFromXML(TXmlNode node) {
  FWidth = node ? node.ReadFloat("Width", 0) : 0;
  // An empty node stands for each missing element, and the hole lists clear themselves when given
  // one.
  TXmlNode none;
  FHolesBox->LoadFromXML(node ? node.NodeByName("HolesBox") : none);
  FHolesNiche->LoadFromXML(node ? node.NodeByName("HolesNiche") : none);
  FHolesSidePlast->LoadFromXML(node ? node.NodeByName("HolesSidePlast") : none);
  FHolesSideTorec->LoadFromXML(node ? node.NodeByName("HolesSideTorec") : none);
  TXmlNode material = node ? node.NodeByName("Material") : none;
  if (material)
    FMaterial->LoadFromXML(material);
  else
    FMaterial->SetDefaults();
}

// Width, material and both side hole lists of this rail stay as they are.
void TBoxGuideRail::AssignWithoutMat(const TBoxGuideRail& src) {
  if (&src == this) return;
  FHolesNiche->Assign(*src.FHolesNiche);
  FHolesBox->Assign(*src.FHolesBox);
}

// ---- TBoxWidthList ----

TBoxGuideRail& TBoxWidthList::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return *FItems[size_t(index)];
}

TBoxGuideRail& TBoxWidthList::AddNew() {
  return *FItems.emplace_back(std::make_unique<TBoxGuideRail>());
}

// Items throws for an index outside the list before anything is erased. FActiveIndex and
// FCurrentWidth are not adjusted here.
void TBoxWidthList::Delete(int32_t index) {
  Items(index);
  FItems.erase(FItems.begin() + index);
}

// Can change the list, so it is not const. With two rails, index -1 becomes 0 and gives the first
// rail; index 5 appends a rail of 350, resets the index to 0 and also gives the first rail, not
// the new one. An empty list gets its first rail this way, so a reference is always returned.
TBoxGuideRail& TBoxWidthList::ActiveItem() {
  if (!FItems.empty() && FActiveIndex < 0) FActiveIndex = 0;
  if (FActiveIndex >= 0 && FActiveIndex < Count()) return *FItems[size_t(FActiveIndex)];
  SetDefaults();
  return *FItems.front();
}

void TBoxWidthList::SetActiveIndex(int32_t value) {
  // The index must be stored before ActiveItem runs, since that method reads it and corrects it
  // when it is out of range.
  FActiveIndex = value;
  FCurrentWidth = ActiveItem().FWidth;
}

void TBoxWidthList::SetDefaults() {
  AddNew().FWidth = 350;
  FActiveIndex = 0;
  // Taken from the first rail, which is the new one of 350 only if the list was empty before.
  FCurrentWidth = FItems.front()->FWidth;
}

void TBoxWidthList::Assign(const TBoxWidthList& source) {
  if (&source == this) return;
  TXBSDoc doc;
  source.SaveTo(&doc);
  LoadFrom(&doc);
}

void TBoxWidthList::SaveTo(TXBSNode* node) const {
  if (!node) return;
  node->NodesClear();
  // Zero is left out because the loaders read a missing "ActiveIndex" as 0.
  if (FActiveIndex != 0) node->NodeNew("ActiveIndex")->SetAsInteger(FActiveIndex);
  for (const auto& item : FItems)
    item->SaveTo(node->NodeNew("BoxWidth"));
  // The three flags are written only when false, as the loaders take a missing flag as true. The
  // condition here and the default there must change together.
  if (!FBoxSizesFromFacade) node->NodeNew("BoxSizesFromFacade")->SetAsBool(false);
  if (!FSizesSideHolesTorecFromFacade) node->NodeNew("SizesSideHolesTorecFromFacade")->SetAsBool(false);
  if (!FSizesSideHolesPlastFromFacade) node->NodeNew("SizesSideHolesPlastFromFacade")->SetAsBool(false);
  node->NodeNew("CurrentWidth")->SetAsFloat(FCurrentWidth);
}

void TBoxWidthList::LoadFrom(const TXBSNode* node) {
  FItems.clear();
  FActiveIndex = 0;
  FCurrentWidth = 0;
  if (node)
    for (int32_t i = 0; i < node->Count(); ++i) {
      const TXBSNode* child = node->Nodes(i);
      // Rails share this node with the index, flags and width, so children are picked by name.
      if (child->Name() == "BoxWidth") AddNew().LoadFrom(child);
    }
  // Must follow the loop: on a still empty list ActiveItem would add a 350 rail and reset the
  // index to 0. After this call the list holds at least one rail, even for a null node.
  SetActiveIndex(node ? node->ReadInteger("ActiveIndex", 0) : 0);
  FBoxSizesFromFacade = node ? node->ReadBool("BoxSizesFromFacade", true) : true;
  FSizesSideHolesTorecFromFacade = node ? node->ReadBool("SizesSideHolesTorecFromFacade", true) : true;
  FSizesSideHolesPlastFromFacade = node ? node->ReadBool("SizesSideHolesPlastFromFacade", true) : true;
  FCurrentWidth = node ? node->ReadFloat("CurrentWidth", 0) : 0;
  // A stored width of 0 counts as missing. With rails of 300 and 450, "ActiveIndex" 1 and no
  // "CurrentWidth", the read gives 0 and this line restores 450.
  if (FCurrentWidth == 0) FCurrentWidth = ActiveItem().FWidth;
}

void TBoxWidthList::LoadFromXML(TXmlNode node) {
  FItems.clear();
  FActiveIndex = 0;
  FCurrentWidth = 0;
  if (node)
    for (TXmlNode child : node.Children())
      if (child.Name() == "BoxWidth") AddNew().LoadFromXML(child);
  // Same order as in LoadFrom: rails first, then the index, then the stored width, which overrides
  // the one set by this call.
  SetActiveIndex(node ? node.ReadInteger("ActiveIndex", 0) : 0);
  FBoxSizesFromFacade = node ? node.ReadBool("BoxSizesFromFacade", true) : true;
  FSizesSideHolesTorecFromFacade = node ? node.ReadBool("SizesSideHolesTorecFromFacade", true) : true;
  FSizesSideHolesPlastFromFacade = node ? node.ReadBool("SizesSideHolesPlastFromFacade", true) : true;
  FCurrentWidth = node ? node.ReadFloat("CurrentWidth", 0) : 0;
  if (FCurrentWidth == 0) FCurrentWidth = ActiveItem().FWidth;
}

// ---- TBoxFasteners ----

void TBoxFasteners::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  props.Field<TBoxFasteners>("Validate", &TBoxFasteners::FValidate);
}

void TBoxFasteners::SaveTo(TXBSNode* node) const {
  if (!node) return;
  // Set ahead of the base call, which writes the published "Validate", so the stored value is
  // true. The member is mutable because saving is const.
  FValidate = true;
  TXBSObject::SaveTo(node);
  WriteTemplate(node, "FastSides", FSides.get());
  WriteTemplate(node, "FastFacade", FFacade.get());
  WriteTemplate(node, "FastBottom", FBottom.get());
  WriteTemplate(node, "FastAdditional", FAdditional.get());
  WriteTemplate(node, "FastGuideRails", FGuideRails.get());
  WriteTemplate(node, "FastGuideRailsBox", FGuideRailsBox.get());
}

void TBoxFasteners::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  // Yields null for a null drawer node as well as for a missing child; either way the assignment
  // below frees the old template and leaves none.
  auto child = [node](const char* name) { return node ? node->FindNode(name) : nullptr; };
  FSides = ReadTemplate(child("FastSides"));
  FFacade = ReadTemplate(child("FastFacade"));
  FBottom = ReadTemplate(child("FastBottom"));
  FAdditional = ReadTemplate(child("FastAdditional"));
  FGuideRails = ReadTemplate(child("FastGuideRails"));
  FGuideRailsBox = ReadTemplate(child("FastGuideRailsBox"));
}

// Reads the templates only; FValidate keeps its value.
void TBoxFasteners::LoadFromXML(TXmlNode node) {
  auto child = [node](const char* name) { return node ? node.NodeByName(name) : TXmlNode(); };
  FSides = ReadTemplateXML(child("FastSides"));
  FFacade = ReadTemplateXML(child("FastFacade"));
  FBottom = ReadTemplateXML(child("FastBottom"));
  FAdditional = ReadTemplateXML(child("FastAdditional"));
  FGuideRails = ReadTemplateXML(child("FastGuideRails"));
  FGuideRailsBox = ReadTemplateXML(child("FastGuideRailsBox"));
}

// ---- TBoxParamsCustom ----

TBoxParamsCustom::TBoxParamsCustom()
    : FBoxWidthList(std::make_unique<TBoxWidthList>()), FFasts(std::make_unique<TBoxFasteners>()) {}

void TBoxParamsCustom::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  // Called before the common fields so that a kind's own values come first in the published order.
  DeclareKindProperties(props);
  props.Field<TBoxParamsCustom>("Name", &TBoxParamsCustom::FName);
  props.Field<TBoxParamsCustom>("PictureFile", &TBoxParamsCustom::FPictureFile);
  // The default of 16.0 here and for "OffsetBottomFast" matches what SetDefaults assigns; keep
  // both places alike.
  props.Field<TBoxParamsCustom>("OffsetTop", &TBoxParamsCustom::FOffsetTop, 16.0);
  props.Field<TBoxParamsCustom>("OffsetBottomFast", &TBoxParamsCustom::FOffsetBottomFast, 16.0);
  props.Field<TBoxParamsCustom>("OffsetFastSideBottom", &TBoxParamsCustom::FOffsetFastSideBottom);
  props.Field<TBoxParamsCustom>("OffsetFastHole2", &TBoxParamsCustom::FOffsetFastHole2);
  props.Field<TBoxParamsCustom>("KorpPlus", &TBoxParamsCustom::FKorpPlus);
}

// Resets the plain values; the body assigns nothing to the width list or the fastener set.
void TBoxParamsCustom::SetDefaults() {
  TXBSObject::SetDefaults();
  FName = TranslateStr("Новый ящик");
  FPictureFile.clear();
  FOffsetBottomFast = 16;
  FOffsetTop = 16;
  FKorpPlus = 0;
  FOffsetFastSideBottom = 0;
  FOffsetFastHole2 = 0;
}

void TBoxParamsCustom::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  FBoxWidthList->SaveTo(node->NodeNew("BoxWidthList"));
  // The fastener set gets the drawer's node itself, so its "Fast..." nodes lie beside the drawer's
  // own values. A new value of a drawer must not reuse one of those names.
  FFasts->SaveTo(node);
}

void TBoxParamsCustom::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  FBoxWidthList->LoadFrom(node ? node->FindNode("BoxWidthList") : nullptr);
  FFasts->LoadFrom(node);
}

// Covers the common values only; a kind with values of its own has to read them in an override.
void TBoxParamsCustom::LoadFromXML(TXmlNode node) {
  FName = node.ReadString("Name");
  FPictureFile = node.ReadString("PictureFile");
  FOffsetTop = node.ReadFloat("OffsetTop", 0);
  FOffsetBottomFast = node.ReadFloat("OffsetBottomFast", 0);
  FOffsetFastSideBottom = node.ReadFloat("OffsetFastSideBottom", 0);
  FOffsetFastHole2 = node.ReadFloat("OffsetFastHole2", 0);
  FKorpPlus = node.ReadFloat("KorpPlus", 0);
  FBoxWidthList->LoadFromXML(node.NodeByName("BoxWidthList"));
  FFasts->LoadFromXML(node);
}

std::unique_ptr<TBoxParamsCustom> TBoxParamsCustom::MakeCopy() const {
  std::unique_ptr<TXmlObject> made = Create();
  auto* box = dynamic_cast<TBoxParamsCustom*>(made.get());
  if (!box) throw EInvalidOperation("The virtual constructor of a drawer made another kind of object");
  // Ownership moves only after the cast has succeeded. Until then made still holds the object, so
  // the throw above frees it.
  made.release();
  std::unique_ptr<TBoxParamsCustom> copy(box);
  copy->Assign(*this);
  return copy;
}

// Names are compared exactly, including case. Both factories below go through this function, so a
// new kind needs its line only here.
std::unique_ptr<TBoxParamsCustom> TBoxParamsCustom::NewBoxOfKind(const std::string& nodeName) {
  if (nodeName == "StandartBox") return std::make_unique<TBoxParamsStandart>();
  if (nodeName == "SysBox") return std::make_unique<TBoxParamsSys>();
  if (nodeName == "KorobBox") return std::make_unique<TBoxParamsKorob>();
  if (nodeName == "BoardBox") return std::make_unique<TBoxParamsBoard>();
  return nullptr;
}

std::unique_ptr<TBoxParamsCustom> TBoxParamsCustom::CreateBoxFromNode(const TXBSNode* node) {
  if (!node) return nullptr;
  std::unique_ptr<TBoxParamsCustom> box = NewBoxOfKind(node->Name());
  // The call is virtual, so the kind's own loader runs. An unknown name leaves box null, and
  // callers must be ready for that.
  if (box) box->LoadFrom(node);
  return box;
}

std::unique_ptr<TBoxParamsCustom> TBoxParamsCustom::CreateBoxFromNodeXML(TXmlNode node) {
  if (!node) return nullptr;
  std::unique_ptr<TBoxParamsCustom> box = NewBoxOfKind(node.Name());
  if (box) box->LoadFromXML(node);
  return box;
}

} // namespace orv
