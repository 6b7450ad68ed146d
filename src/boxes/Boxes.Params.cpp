/*
 * Fills, stores and reloads the whole setup of a drawer set: materials, edges, panel names,
 * offsets, facade heights, handles and fasteners. In the XBS form DeclareProperties names the
 * plain fields and owned parts, while SaveTo and LoadFrom overrides add by hand what is not
 * declared there, such as edges, lists and fasteners. The XML form has its own LoadFromXML path,
 * which descends from the setup into its parts and is read only. TBoxesSetupParams::LoadFromFile
 * chooses between importer, XBS and XML, and MakeCopy and the facade list's Assign copy through a
 * document, so a field that is not saved is not copied either.
 */
#include "boxes/Boxes.Params.h"

#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "formats/XBSFormat.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// Kept untranslated: the material's own SetDefaults and its declared default use it as it stands,
// while the facades and the setup's materials pass it through TranslateStr.
const char* const DefaultPanelMaterial = "ДСП бук";

// Reads one edge material from a child node. With no node or no such child the edge takes the
// state of a fresh object, so loading into a used object does not leave the previous edge behind.
// The object itself stays and only its contents change, so holders of the pointer see the new
// values.
void LoadButt(const TXBSNode* node, const std::string& name, TTempButtMaterial& butt) {
  const TXBSNode* child = node ? node->FindNode(name) : nullptr;
  if (child)
    butt.LoadFromXBS(child);
  else {
    TTempButtMaterial fresh;
    butt.Assign(&fresh);
  }
}

} // namespace

// ---- TBoxMaterialCustom ----

TBoxMaterialCustom::TBoxMaterialCustom() {
  // Named with its class because no override of a derived class could run yet: the members of that
  // class are not constructed at this point.
  TBoxMaterialCustom::SetDefaults();
}

void TBoxMaterialCustom::SetDefaults() {
  FMaterialName = DefaultPanelMaterial;
  FThickness = 16;
  FWidth = 0;
}

// The third argument repeats the value that SetDefaults gives, here and in the other classes, so
// the two have to be changed together. Width has none because its default is 0.
void TBoxMaterialCustom::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  props.Field<TBoxMaterialCustom>("MaterialName", &TBoxMaterialCustom::FMaterialName, DefaultPanelMaterial);
  props.Field<TBoxMaterialCustom>("Thickness", &TBoxMaterialCustom::FThickness, 16.0);
  props.Field<TBoxMaterialCustom>("Width", &TBoxMaterialCustom::FWidth);
}

// Copies name, thickness and width and keeps no reference to the material, so later changes to it
// do not reach this object. Null leaves the current values.
void TBoxMaterialCustom::AssignMat(IMebrinerial* material) {
  if (!material) return;
  FMaterialName = material->Name();
  FThickness = material->GetThickness();
  FWidth = material->GetWidth();
}

// The article is cut out of the stored name, as is the caption in GetFormatMaterial, so changing
// FMaterialName changes both.
std::string TBoxMaterialCustom::GetFormatCode() const {
  return ExtractMaterialArticle(FMaterialName);
}

std::string TBoxMaterialCustom::GetFormatMaterial() const {
  return MaterialCaption(FMaterialName);
}

// ---- TBoxMaterialPanel ----

TBoxMaterialPanel::TBoxMaterialPanel()
    : FPogonMat(std::make_unique<TBoxMaterialCustom>()), FButtMaterial(MakeIntf<TTempButtMaterial>()) {}

void TBoxMaterialPanel::DeclareProperties(TXmlProperties& props) const {
  TBoxMaterialCustom::DeclareProperties(props);
  props.Object<TBoxMaterialPanel>("PogonMat", &TBoxMaterialPanel::FPogonMat);
}

// The edge is not a declared property, so the base class does not write it; it gets a child node
// of its own, which LoadFrom looks up by the same name.
void TBoxMaterialPanel::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TBoxMaterialCustom::SaveTo(node);
  FButtMaterial->SaveToXBS(node->NodeNew("ButtMaterial"));
}

void TBoxMaterialPanel::LoadFrom(const TXBSNode* node) {
  TBoxMaterialCustom::LoadFrom(node);
  LoadButt(node, "ButtMaterial", *FButtMaterial.Get());
}

void TBoxMaterialPanel::LoadFromXML(TXmlNode node) {
  // Qualified because the LoadFrom of this class takes an XBS node and hides the XML one of the
  // base.
  TXmlObject::LoadFrom(node);
  TTempButtMaterial fresh;
  // Reset before the lookup, so that XML without a ButtMaterial child gives a fresh edge and not
  // the one from an earlier load.
  FButtMaterial->Assign(&fresh);
  if (TXmlNode butt = node.NodeByName("ButtMaterial")) FButtMaterial->LoadFromXml(butt);
}

// ---- TBoxMaterialFacade ----

TBoxMaterialFacade::TBoxMaterialFacade() : FPlastic(std::make_unique<TBoxMaterialCustom>()) {}

void TBoxMaterialFacade::DeclareProperties(TXmlProperties& props) const {
  TBoxMaterialCustom::DeclareProperties(props);
  props.Object<TBoxMaterialFacade>("Plastic", &TBoxMaterialFacade::FPlastic);
}

// ---- TBoxMaterialFacadeList ----

TBoxMaterialFacade& TBoxMaterialFacadeList::Item(int32_t index) {
  // Only a negative index is an error. An index past the end makes the list grow: with one item,
  // Item(3) adds three copies of it and returns the last.
  if (index < 0) throw EListError(Format("List index out of bounds (%d)", index));
  if (index >= GetItemsCount()) SetItemsCount(index + 1);
  return *FItems[size_t(index)];
}

// Grows the list only; an n at or below the present count changes nothing.
void TBoxMaterialFacadeList::SetItemsCount(int32_t n) {
  while (GetItemsCount() < n) {
    auto item = std::make_unique<TBoxMaterialFacade>();
    // New items start as copies of the first, so further facades take over the material of the top
    // one. In an empty list the first item keeps its constructor values.
    if (!FItems.empty()) item->Assign(*FItems.front());
    FItems.push_back(std::move(item));
  }
}

// Unlike SetItemsCount, adds an item with constructor values, not a copy of the first. The list
// holds pointers, so the returned reference survives later growth, but not LoadFrom, which
// destroys the items.
TBoxMaterialFacade& TBoxMaterialFacadeList::Add() {
  return *FItems.emplace_back(std::make_unique<TBoxMaterialFacade>());
}

// A deep copy by way of a document. The old items are destroyed, so references to them end here;
// assigning a list to itself returns early and keeps its items.
void TBoxMaterialFacadeList::Assign(const TBoxMaterialFacadeList& source) {
  if (&source == this) return;
  TXBSDoc doc;
  source.SaveTo(&doc);
  LoadFrom(&doc);
}

void TBoxMaterialFacadeList::SaveTo(TXBSNode* node) const {
  if (!node) return;
  // Saving twice into one node must not leave the materials of the first save in front of the
  // second.
  node->NodesClear();
  for (const auto& item : FItems)
    item->SaveTo(node->NodeNew("Material"));
}

// Takes every child in order, whatever its name, so the position in the node is the facade's
// index. A null node gives an empty list.
void TBoxMaterialFacadeList::LoadFrom(const TXBSNode* node) {
  FItems.clear();
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i)
    Add().LoadFrom(node->Nodes(i));
}

// ---- TBoxMaterialFacades ----

TBoxMaterialFacades::TBoxMaterialFacades()
    : FButtLeft(MakeIntf<TTempButtMaterial>()), FButtRight(MakeIntf<TTempButtMaterial>()),
      FButtTop(MakeIntf<TTempButtMaterial>()), FButtBottom(MakeIntf<TTempButtMaterial>()) {}

// Adds a material to the list and does not replace what is there, so the list has to be cleared
// first, as TBoxesSetupParamsMaterials::SetDefaults does.
void TBoxMaterialFacades::SetDefaults() {
  TXBSObject::SetDefaults();
  TBoxMaterialFacade& mat = FMatList.Add();
  mat.FMaterialName = TranslateStr(DefaultPanelMaterial);
  mat.FThickness = 22;
}

// The four edges and the material list are not declared properties; each gets a named child that
// LoadFrom must look up under the same name.
void TBoxMaterialFacades::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  FButtLeft->SaveToXBS(node->NodeNew("ButtLeft"));
  FButtRight->SaveToXBS(node->NodeNew("ButtRight"));
  FButtTop->SaveToXBS(node->NodeNew("ButtTop"));
  FButtBottom->SaveToXBS(node->NodeNew("ButtBottom"));
  FMatList.SaveTo(node->NodeNew("MatList"));
}

void TBoxMaterialFacades::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  LoadButt(node, "ButtLeft", *FButtLeft.Get());
  LoadButt(node, "ButtRight", *FButtRight.Get());
  LoadButt(node, "ButtTop", *FButtTop.Get());
  LoadButt(node, "ButtBottom", *FButtBottom.Get());
  // Without a MatList child the list stays as it is, while a MatList with no children empties it.
  if (const TXBSNode* list = node ? node->FindNode("MatList") : nullptr) FMatList.LoadFrom(list);
}

} // namespace orv

// ---- The installation of a set of drawers ----

#include <algorithm>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Importer.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.Types.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// Strips spaces, tabs and line ends at both ends; text made up of nothing else gives an empty
// string.
std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// An enumeration of the XML form by its value name; a missing or unknown
// name gives the fallback.
template <class E> E EnumByName(TXmlNode node, const char* name, const std::vector<std::string>& names, E fallback) {
  // The position of the name in the table becomes the value: "btNone" is entry 2 of BlockTypeNames
  // and gives the value 2. The comparison is exact, including case.
  std::string text = node.ReadString(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return static_cast<E>(i);
  return fallback;
}

// In this table and those below, the order has to follow the values of the enumeration, because
// EnumByName casts the index. The names are also part of the stored form, so renaming one makes
// older documents fall back to the default.
const std::vector<std::string> BlockTypeNames = {"btGroupBlocks", "btBlocks", "btNone"};
const std::vector<std::string> SelectTypeNames = {"bsstAuto",     "bsstPanPan",  "bsstPanLine", "bsstLinePan",
                                                  "bsstLineLine", "bsstPanBott", "bsstLineBott"};
const std::vector<std::string> FacadeSetupNames = {"bfstAddOnFacade", "bfstInsertFacade"};
const std::vector<std::string> ButtTypeNames = {"bpbtOnlyOpen", "bpbtAll", "bpbtNone"};
const std::vector<std::string> HandleTypeNames = {"bhtFast", "bhtCut", "bhtNone"};
const std::vector<std::string> HandleCutNames = {"bhcArc", "bhcLine"};
const std::vector<std::string> HandleCountNames = {"bhcOne", "bhcTwo"};

// A child that is absent means no material: empty name and zero thickness, not the default of 16.
// That way a panel left out of the XML can be told from one that was given.
void PanelFromXML(TXmlNode parent, const char* name, TBoxMaterialPanel& panel) {
  TXmlNode child = parent.NodeByName(name);
  if (!child) {
    panel.FMaterialName.clear();
    panel.FThickness = 0;
    panel.FWidth = 0;
    return;
  }
  panel.LoadFromXML(child);
}

// The XML counterpart of LoadButt: the edge is reset first and then filled if the child exists.
void ButtFromXML(TXmlNode parent, const char* name, TTempButtMaterial& butt) {
  TTempButtMaterial fresh;
  butt.Assign(&fresh);
  if (TXmlNode child = parent.NodeByName(name)) butt.LoadFromXml(child);
}

// The importer sits in a function-local static, which is constructed at the first call, so
// SetBoxFileImporter works even when called during the static initialisation of another source
// file.
TBoxFileImporter& BoxFileImporter() {
  static TBoxFileImporter importer;
  return importer;
}

} // namespace

// Replaces the importer for .box files in the whole program; an empty function brings back
// TBoxesImporter in LoadFromFile.
void SetBoxFileImporter(TBoxFileImporter importer) {
  BoxFileImporter() = std::move(importer);
}

// The first cast that fits wins, so a kind derived from one of these would have to be tested
// before its base. SaveToFile puts the drawer under a node of this name, and LoadFromFile hands
// that node to CreateBoxFromNode.
std::string BoxKindNodeName(const TBoxParamsCustom& box) {
  if (dynamic_cast<const TBoxParamsStandart*>(&box)) return "StandartBox";
  if (dynamic_cast<const TBoxParamsBoard*>(&box)) return "BoardBox";
  if (dynamic_cast<const TBoxParamsSys*>(&box)) return "SysBox";
  if (dynamic_cast<const TBoxParamsKorob*>(&box)) return "KorobBox";
  return "Box";
}

// ---- panel names ----

void TBoxPanelsNamesCustom::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxPanelsNamesCustom;
  props.Field<S>("PanelLeft", &S::FPanelLeft);
  props.Field<S>("PanelRight", &S::FPanelRight);
  props.Field<S>("PanelBottom", &S::FPanelBottom);
  props.Field<S>("PanelFront", &S::FPanelFront);
  props.Field<S>("PanelBack", &S::FPanelBack);
  props.Field<S>("PanelFacade", &S::FPanelFacade);
}

void TBoxPanelsNamesCustom::LoadFromXML(TXmlNode node) {
  FPanelLeft = node.ReadString("PanelLeft");
  FPanelRight = node.ReadString("PanelRight");
  FPanelBottom = node.ReadString("PanelBottom");
  FPanelFront = node.ReadString("PanelFront");
  FPanelBack = node.ReadString("PanelBack");
  FPanelFacade = node.ReadString("PanelFacade");
}

void TBoxPanelsNamesStandart::SetDefaults() {
  FPanelLeft = TranslateStr("Боковина ящика левая");
  FPanelRight = TranslateStr("Боковина ящика правая");
  FPanelFacade = TranslateStr("Фасад ящика");
  // Holds two names, drawer bottom and pull-out shelf, separated by a slash. A translation has to
  // keep the slash, or PanelBottomName returns the whole text for both.
  FPanelBottom = TranslateStr("Дно ящика / Выдвижная полка");
  FPanelFront = TranslateStr("Фальш-панель ящика");
  FPanelBack = TranslateStr("Задняя панель ящика");
}

// Splits at the first slash and trims the part: "Дно ящика / Выдвижная полка" gives "Выдвижная
// полка" with polka and "Дно ящика" without. A name with no slash serves both cases and is
// returned untrimmed.
std::string TBoxPanelsNamesStandart::PanelBottomName(bool polka) const {
  size_t slash = FPanelBottom.find('/');
  if (slash == std::string::npos) return FPanelBottom;
  return Trimmed(polka ? FPanelBottom.substr(slash + 1) : FPanelBottom.substr(0, slash));
}

void TBoxPanelsNamesSys::SetDefaults() {
  FPanelLeft = TranslateStr("Боковина ящика левая");
  FPanelRight = TranslateStr("Боковина ящика правая");
  FPanelFacade = TranslateStr("Фасад ящика");
  // One name only, without the slash form of the standard drawer.
  FPanelBottom = TranslateStr("Дно ящика");
  FPanelFront = TranslateStr("Передняя панель ящика");
  FPanelBack = TranslateStr("Задняя панель ящика");
  FFixFrontLeft = TranslateStr("Фиксатор передней панели левый");
  FFixFrontRight = TranslateStr("Фиксатор передней панели правый");
  FFixBackLeft = TranslateStr("Фиксатор задней панели левый");
  FFixBackRight = TranslateStr("Фиксатор задней панели правый");
}

// The shared names go through the base class; the four fixing names exist for this kind alone and
// are read after them.
void TBoxPanelsNamesSys::LoadFromXML(TXmlNode node) {
  TBoxPanelsNamesCustom::LoadFromXML(node);
  FFixFrontLeft = node.ReadString("FixFrontLeft");
  FFixFrontRight = node.ReadString("FixFrontRight");
  FFixBackLeft = node.ReadString("FixBackLeft");
  FFixBackRight = node.ReadString("FixBackRight");
}

// ---- box offsets ----

void TBoxesSetupParamsBoxOffsets::SetDefaults() {
  FZ1 = 0;
  FZ2 = 4;
  FZ3 = 10;
  FZ4 = 14;
  FZ5 = 24;
}

void TBoxesSetupParamsBoxOffsets::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxesSetupParamsBoxOffsets;
  // No default is passed since SetDefaults gives 0 here; the other four repeat its values.
  props.Field<S>("Z1", &S::FZ1);
  props.Field<S>("Z2", &S::FZ2, 4.0);
  props.Field<S>("Z3", &S::FZ3, 10.0);
  props.Field<S>("Z4", &S::FZ4, 14.0);
  props.Field<S>("Z5", &S::FZ5, 24.0);
}

// No fallback is passed to ReadFloat, so the values of SetDefaults play no part in the XML form.
void TBoxesSetupParamsBoxOffsets::LoadFromXML(TXmlNode node) {
  FZ1 = node.ReadFloat("Z1");
  FZ2 = node.ReadFloat("Z2");
  FZ3 = node.ReadFloat("Z3");
  FZ4 = node.ReadFloat("Z4");
  FZ5 = node.ReadFloat("Z5");
}

// ---- box ----

TBoxesSetupParamsBox::TBoxesSetupParamsBox()
    : FOffsetsAddOnFacade(std::make_unique<TBoxesSetupParamsBoxOffsets>()),
      FOffsetsInsertFacade(std::make_unique<TBoxesSetupParamsBoxOffsets>()),
      FOffsetsBoard(std::make_unique<TBoxesSetupParamsBoxOffsets>()),
      FOffsetsSys(std::make_unique<TBoxesSetupParamsBoxOffsets>()) {}

void TBoxesSetupParamsBox::SetDefaults() {
  FSetupSelectType = bsstAuto;
  FSizeTop = true;
  FSizeTopValue = 40;
  FHeight = 20;
  FMiddleFacade = false;
  // Off here, while the two fields of the same names in TBoxesSetupParamsMaterials start as true;
  // the two pairs are stored and loaded independently.
  FSysBoxFrontPanelDSP = false;
  FSysBoxBackPanelDSP = false;
  // The four offset sets are separate objects, so a change to one leaves the others alone; each is
  // reset by itself.
  FOffsetsAddOnFacade->SetDefaults();
  FOffsetsInsertFacade->SetDefaults();
  FOffsetsBoard->SetDefaults();
  FOffsetsSys->SetDefaults();
}

void TBoxesSetupParamsBox::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxesSetupParamsBox;
  props.Enumeration<S>("SetupSelectType", &S::FSetupSelectType, SelectTypeNames, bsstAuto);
  props.Field<S>("SizeTop", &S::FSizeTop, true);
  props.Field<S>("SizeTopValue", &S::FSizeTopValue, 40.0);
  props.Field<S>("Height", &S::FHeight, 20.0);
  props.Field<S>("MiddleFacade", &S::FMiddleFacade);
  props.Field<S>("SysBoxFrontPanelDSP", &S::FSysBoxFrontPanelDSP);
  props.Field<S>("SysBoxBackPanelDSP", &S::FSysBoxBackPanelDSP);
  props.Object<S>("OffsetsAddOnFacade", &S::FOffsetsAddOnFacade);
  props.Object<S>("OffsetsInsertFacade", &S::FOffsetsInsertFacade);
  props.Object<S>("OffsetsBoard", &S::FOffsetsBoard);
  props.Object<S>("OffsetsSys", &S::FOffsetsSys);
}

void TBoxesSetupParamsBox::LoadFromXML(TXmlNode node) {
  FSetupSelectType = EnumByName(node, "SetupSelectType", SelectTypeNames, bsstAuto);
  FSizeTop = node.ReadBool("SizeTop");
  FSizeTopValue = node.ReadFloat("SizeTopValue");
  FHeight = node.ReadFloat("Height");
  FMiddleFacade = node.ReadBool("MiddleFacade");
  FSysBoxFrontPanelDSP = node.ReadBool("SysBoxFrontPanelDSP");
  FSysBoxBackPanelDSP = node.ReadBool("SysBoxBackPanelDSP");
  FOffsetsAddOnFacade->LoadFromXML(node.NodeByName("OffsetsAddOnFacade"));
  FOffsetsInsertFacade->LoadFromXML(node.NodeByName("OffsetsInsertFacade"));
  FOffsetsBoard->LoadFromXML(node.NodeByName("OffsetsBoard"));
  FOffsetsSys->LoadFromXML(node.NodeByName("OffsetsSys"));
}

// Captions for the user, not the stored names of SelectTypeNames. Values without a case of their
// own, bsstAuto among them, get the automatic caption.
std::string TBoxesSetupParamsBox::SetupSelectTypeStr(TBoxSetupSelectType selectType) {
  switch (selectType) {
  case bsstPanPan: return TranslateStr("Между горизонтальными панелями");
  case bsstPanLine: return TranslateStr("От горизонтальной панели до линии");
  case bsstLinePan: return TranslateStr("От линии до горизонтальной панели");
  case bsstLineLine: return TranslateStr("Между линиями");
  default: return TranslateStr("Автоматический");
  }
}

// ---- facade heights ----

void TBoxesSetupParamsFacadeHeights::SetHeightsCount(int32_t n) {
  // Keeps heights and sizes at equal length, so one index fits both. Existing values stay and new
  // ones are 0: heights 120, 150 with n = 3 become 120, 150, 0, and with n = 1 just 120. A
  // negative n counts as 0.
  size_t len = n > 0 ? size_t(n) : 0;
  FHeights.resize(len, 0.0);
  FSizes.resize(len, 0.0);
}

// Writes the heights as Value1, Value2 and so on. FSizes is not stored and comes back as zeros
// after a load.
void TBoxesSetupParamsFacadeHeights::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  TXBSNode* heights = node->NodeNew("Heights");
  for (size_t i = 0; i < FHeights.size(); ++i)
    heights->NodeNew("Value" + std::to_string(i + 1))->SetAsFloat(FHeights[i]);
}

void TBoxesSetupParamsFacadeHeights::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  // Shrinking to nothing first drops the old values; resizing alone would keep earlier sizes in
  // the lower positions. It also leaves both lists empty when there is no Heights child.
  SetHeightsCount(0);
  const TXBSNode* heights = node ? node->FindNode("Heights") : nullptr;
  if (!heights) return;
  SetHeightsCount(heights->Count());
  // Values are taken by position and the ValueN names are not checked, so the order of the
  // children decides which drawer gets which height.
  for (int32_t i = 0; i < heights->Count(); ++i)
    FHeights[size_t(i)] = heights->Nodes(i)->AsFloat();
}

void TBoxesSetupParamsFacadeHeights::LoadFromXML(TXmlNode node) {
  SetHeightsCount(0);
  // The node may be empty, since the caller passes on the result of its own lookup unchecked; the
  // lists are then left empty.
  TXmlNode heights = node ? node.NodeByName("Heights") : TXmlNode();
  if (!heights) return;
  std::vector<TXmlNode> children = heights.Children();
  SetHeightsCount(static_cast<int32_t>(children.size()));
  for (size_t i = 0; i < children.size(); ++i)
    FHeights[i] = children[i].ValueAsFloatDef(0);
}

// ---- facade ----

TBoxesSetupParamsFacade::TBoxesSetupParamsFacade()
    : FFacadeHeights(std::make_unique<TBoxesSetupParamsFacadeHeights>()),
      FBoardHeights(std::make_unique<TBoxesSetupParamsFacadeHeights>()),
      FSysBoxHeights(std::make_unique<TBoxesSetupParamsFacadeHeights>()) {}

void TBoxesSetupParamsFacade::SetDefaults() {
  FSetupType = bfstAddOnFacade;
  // All four clearances start at 2, the same number that DeclareProperties gives for each.
  FAddLeft = FAddRight = FInsBack = FInsSide = 2;
  FTopFacadeUnderCover = false;
  FAllFacadeEqualsHeight = false;
  FFacadeHeights->SetDefaults();
  FBoardHeights->SetDefaults();
  FSysBoxHeights->SetDefaults();
}

void TBoxesSetupParamsFacade::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxesSetupParamsFacade;
  props.Enumeration<S>("SetupType", &S::FSetupType, FacadeSetupNames, bfstAddOnFacade);
  props.Field<S>("AddLeft", &S::FAddLeft, 2.0);
  props.Field<S>("AddRight", &S::FAddRight, 2.0);
  props.Field<S>("InsBack", &S::FInsBack, 2.0);
  props.Field<S>("InsSide", &S::FInsSide, 2.0);
  props.Field<S>("TopFacadeUnderCover", &S::FTopFacadeUnderCover);
  props.Field<S>("AllFacadeEqualsHeight", &S::FAllFacadeEqualsHeight);
  props.Object<S>("FacadeHeights", &S::FFacadeHeights);
  props.Object<S>("BoardHeights", &S::FBoardHeights);
  props.Object<S>("SysBoxHeights", &S::FSysBoxHeights);
}

void TBoxesSetupParamsFacade::LoadFromXML(TXmlNode node) {
  FSetupType = EnumByName(node, "SetupType", FacadeSetupNames, bfstAddOnFacade);
  FAddLeft = node.ReadFloat("AddLeft");
  FAddRight = node.ReadFloat("AddRight");
  FInsBack = node.ReadFloat("InsBack");
  FInsSide = node.ReadFloat("InsSide");
  FTopFacadeUnderCover = node.ReadBool("TopFacadeUnderCover");
  FAllFacadeEqualsHeight = node.ReadBool("AllFacadeEqualsHeight");
  FFacadeHeights->LoadFromXML(node.NodeByName("FacadeHeights"));
  FBoardHeights->LoadFromXML(node.NodeByName("BoardHeights"));
  FSysBoxHeights->LoadFromXML(node.NodeByName("SysBoxHeights"));
}

// ---- materials ----

TBoxesSetupParamsMaterials::TBoxesSetupParamsMaterials()
    : FPanelSide(std::make_unique<TBoxMaterialPanel>()), FPanelFront(std::make_unique<TBoxMaterialPanel>()),
      FPanelBack(std::make_unique<TBoxMaterialPanel>()), FPanelBottom(std::make_unique<TBoxMaterialPanel>()),
      FPanelsFacade(std::make_unique<TBoxMaterialFacades>()) {}

void TBoxesSetupParamsMaterials::SetDefaults() {
  for (TBoxMaterialPanel* panel : {FPanelSide.get(), FPanelFront.get(), FPanelBack.get(), FPanelBottom.get()}) {
    panel->SetDefaults();
    // The panel's own SetDefaults has just stored the untranslated name, so the translated one has
    // to be set after it.
    panel->FMaterialName = TranslateStr(DefaultPanelMaterial);
    panel->FThickness = 16;
  }
  // SetDefaults of the facades adds a material; without clearing, a second call would leave two,
  // and old materials would stay in front of the default one.
  FPanelsFacade->FMatList.Clear();
  FPanelsFacade->SetDefaults();
  FTextureHorizOrient = false;
  FPanelButtType = bpbtOnlyOpen;
  FFacadeAddPlastic = false;
  FFacadesEqualsMaterials = false;
  FFacadesEqualsPlastics = false;
  FFacadesEqualsButts = false;
  FSysBoxFrontPanelDSP = true;
  FSysBoxBackPanelDSP = true;
}

void TBoxesSetupParamsMaterials::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxesSetupParamsMaterials;
  props.Object<S>("PanelSide", &S::FPanelSide);
  props.Object<S>("PanelFront", &S::FPanelFront);
  props.Object<S>("PanelBack", &S::FPanelBack);
  props.Object<S>("PanelBottom", &S::FPanelBottom);
  props.Object<S>("PanelsFacade", &S::FPanelsFacade);
  props.Field<S>("TextureHorizOrient", &S::FTextureHorizOrient);
  props.Enumeration<S>("PanelButtType", &S::FPanelButtType, ButtTypeNames, bpbtOnlyOpen);
  props.Field<S>("FacadeAddPlastic", &S::FFacadeAddPlastic);
  props.Field<S>("FacadesEqualsMaterials", &S::FFacadesEqualsMaterials);
  props.Field<S>("FacadesEqualsPlastics", &S::FFacadesEqualsPlastics);
  props.Field<S>("FacadesEqualsButts", &S::FFacadesEqualsButts);
  props.Field<S>("SysBoxFrontPanelDSP", &S::FSysBoxFrontPanelDSP, true);
  props.Field<S>("SysBoxBackPanelDSP", &S::FSysBoxBackPanelDSP, true);
}

void TBoxesSetupParamsMaterials::LoadFromXML(TXmlNode node) {
  PanelFromXML(node, "PanelSide", *FPanelSide);
  PanelFromXML(node, "PanelFront", *FPanelFront);
  PanelFromXML(node, "PanelBack", *FPanelBack);
  PanelFromXML(node, "PanelBottom", *FPanelBottom);
  TXmlNode facades = node.NodeByName("PanelsFacade");
  ButtFromXML(facades, "ButtLeft", *FPanelsFacade->FButtLeft.Get());
  ButtFromXML(facades, "ButtRight", *FPanelsFacade->FButtRight.Get());
  ButtFromXML(facades, "ButtTop", *FPanelsFacade->FButtTop.Get());
  ButtFromXML(facades, "ButtBottom", *FPanelsFacade->FButtBottom.Get());
  // Cleared before the lookup, so XML without a MatList gives no facade materials. The XBS form
  // differs: there the list stays when the child is absent.
  FPanelsFacade->FMatList.Clear();
  if (TXmlNode list = facades ? facades.NodeByName("MatList") : TXmlNode())
    for (TXmlNode child : list.Children())
      FPanelsFacade->FMatList.Add().LoadFrom(child);
  FTextureHorizOrient = node.ReadBool("TextureHorizOrient");
  // Stored as a number in XML, while the XBS form uses the names of ButtTypeNames. Outside 0 to 2
  // the cast would give a value with no meaning, so 7 or -1 becomes bpbtOnlyOpen.
  int32_t butt = node.ReadInteger("PanelButtType");
  FPanelButtType = butt >= 0 && butt <= 2 ? static_cast<TBoxPanelButtType>(butt) : bpbtOnlyOpen;
  FFacadeAddPlastic = node.ReadBool("FacadeAddPlastic");
  FFacadesEqualsMaterials = node.ReadBool("FacadesEqualsMaterials");
  FFacadesEqualsPlastics = node.ReadBool("FacadesEqualsPlastics");
  FFacadesEqualsButts = node.ReadBool("FacadesEqualsButts");
  FSysBoxFrontPanelDSP = node.ReadBool("SysBoxFrontPanelDSP");
  FSysBoxBackPanelDSP = node.ReadBool("SysBoxBackPanelDSP");
}

// ---- handles ----

TBoxesSetupParamsHandles::TBoxesSetupParamsHandles() = default;
// Defined here because deleting FFastener needs the complete TParamFastener, which this source
// file includes.
TBoxesSetupParamsHandles::~TBoxesSetupParamsHandles() = default;

// Takes ownership and destroys the previous fastener; null leaves the handle without one.
void TBoxesSetupParamsHandles::SetFastener(std::unique_ptr<TParamFastener> value) {
  FFastener = std::move(value);
}

// Covers shape, count, sizes and position only; the fastener stays as it is and is changed by
// SetFastener or by a load.
void TBoxesSetupParamsHandles::SetDefaults() {
  FHandleType = bhtFast;
  FHandleCutType = bhcLine;
  FSizesCenter = true;
  FHandleCount = bhcOne;
  FVertSymmetry = false;
  FSizeX = 100;
  FSizeX1 = 150;
  FSizeY = 20;
  FSizeR = 20;
  FPosX = 100;
  FPosY = 50;
  FHandleRotate = 0;
}

void TBoxesSetupParamsHandles::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxesSetupParamsHandles;
  props.Enumeration<S>("HandleType", &S::FHandleType, HandleTypeNames, bhtFast);
  props.Enumeration<S>("HandleCutType", &S::FHandleCutType, HandleCutNames, bhcLine);
  props.Field<S>("SizesCenter", &S::FSizesCenter, true);
  props.Enumeration<S>("HandleCount", &S::FHandleCount, HandleCountNames, bhcOne);
  props.Field<S>("VertSymmetry", &S::FVertSymmetry);
  props.Field<S>("SizeX", &S::FSizeX, 100.0);
  props.Field<S>("SizeX1", &S::FSizeX1, 150.0);
  props.Field<S>("SizeY", &S::FSizeY, 20.0);
  props.Field<S>("SizeR", &S::FSizeR, 20.0);
  props.Field<S>("PosX", &S::FPosX, 100.0);
  props.Field<S>("PosY", &S::FPosY, 50.0);
  props.Field<S>("HandleRotate", &S::FHandleRotate);
}

void TBoxesSetupParamsHandles::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  // No fastener means no node, and LoadFrom reads the absence of the node as no fastener.
  if (FFastener) FFastener->SaveToNode(node->NodeNew("Fastener"));
}

void TBoxesSetupParamsHandles::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  // Dropped before reading, so a handle loaded without a fastener does not keep the one it had.
  FFastener.reset();
  if (const TXBSNode* fast = node ? node->FindNode("Fastener") : nullptr) {
    // A fastener that cannot be created must not stop the rest of the setup from loading: E3DError
    // leaves the handle without one, and other exceptions pass on to the caller.
    try {
      FFastener = TParamFastener::CreateFromNode(fast);
    } catch (const E3DError&) {
      FFastener.reset();
    }
  }
}

// Same rule as in LoadFrom: the old fastener goes first, and an empty node, an absent child or an
// E3DError leaves none.
void TBoxesSetupParamsHandles::LoadFromXML(TXmlNode node) {
  FFastener.reset();
  if (TXmlNode fast = node ? node.NodeByName("Fastener") : TXmlNode()) {
    try {
      FFastener = TParamFastener::CreateFromNodeXML(fast);
    } catch (const E3DError&) {
      FFastener.reset();
    }
  }
}

// ---- the setup ----

TBoxesSetupParams::TBoxesSetupParams()
    : FNamesStand(std::make_unique<TBoxPanelsNamesStandart>()), FNamesSys(std::make_unique<TBoxPanelsNamesSys>()),
      FBox(std::make_unique<TBoxesSetupParamsBox>()), FFacade(std::make_unique<TBoxesSetupParamsFacade>()),
      FMaterials(std::make_unique<TBoxesSetupParamsMaterials>()),
      FHandles(std::make_unique<TBoxesSetupParamsHandles>()), FRailMaterial(std::make_unique<TBoxMaterialPanel>()),
      FFasts(std::make_unique<TBoxFasteners>()) {}

// Here rather than inline, so that the owned parts are destroyed where their full types are known.
TBoxesSetupParams::~TBoxesSetupParams() = default;

// Sets fields of the setup itself and does not descend into the owned parts, which have a
// SetDefaults of their own.
void TBoxesSetupParams::SetDefaults() {
  FWriteBoxesToBlock = btBlocks;
  FBoxCount = 1;
  FCalcAccuracy = 0.5;
}

void TBoxesSetupParams::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  using S = TBoxesSetupParams;
  props.Object<S>("NamesStand", &S::FNamesStand);
  props.Object<S>("NamesSys", &S::FNamesSys);
  props.Enumeration<S>("WriteBoxesToBlock", &S::FWriteBoxesToBlock, BlockTypeNames, btBlocks);
  props.Field<S>("BoxCount", &S::FBoxCount, 1);
  props.Field<S>("CalcAccuracy", &S::FCalcAccuracy, 0.5);
  props.Field<S>("CalcSystem32", &S::FCalcSystem32);
  props.Object<S>("Box", &S::FBox);
  props.Object<S>("Facade", &S::FFacade);
  props.Object<S>("Materials", &S::FMaterials);
  props.Object<S>("Handles", &S::FHandles);
  props.Field<S>("ForPreView", &S::FForPreView);
  props.Object<S>("RailMaterial", &S::FRailMaterial);
}

void TBoxesSetupParams::SaveTo(TXBSNode* node) const {
  if (!node) return;
  TXBSObject::SaveTo(node);
  // The fasteners are not a declared property and get the setup's own node, so their child names
  // share one level with those of DeclareProperties and must not clash with them.
  FFasts->SaveTo(node);
}

void TBoxesSetupParams::LoadFrom(const TXBSNode* node) {
  TXBSObject::LoadFrom(node);
  FFasts->LoadFrom(node);
}

void TBoxesSetupParams::LoadFromXML(TXmlNode node) {
  FNamesStand->LoadFromXML(node.NodeByName("NamesStand"));
  FNamesSys->LoadFromXML(node.NodeByName("NamesSys"));
  FWriteBoxesToBlock = EnumByName(node, "WriteBoxesToBlock", BlockTypeNames, btBlocks);
  FBoxCount = node.ReadInteger("BoxCount");
  FCalcAccuracy = node.ReadFloat("CalcAccuracy");
  FCalcSystem32 = node.ReadBool("CalcSystem32");
  FBox->LoadFromXML(node.NodeByName("Box"));
  FFacade->LoadFromXML(node.NodeByName("Facade"));
  FMaterials->LoadFromXML(node.NodeByName("Materials"));
  FHandles->LoadFromXML(node.NodeByName("Handles"));
  FForPreView = node.ReadBool("ForPreView");
  PanelFromXML(node, "RailMaterial", *FRailMaterial);
  // Given the setup's node and not a child, matching SaveTo and LoadFrom.
  FFasts->LoadFromXML(node);
}

// A deep copy through a document, sharing no part with the original. What SaveTo leaves out is
// lost: the FSizes of the facade heights are zeros in the copy.
std::unique_ptr<TBoxesSetupParams> TBoxesSetupParams::MakeCopy() const {
  auto copy = std::make_unique<TBoxesSetupParams>();
  TXBSDoc doc;
  SaveTo(&doc);
  copy->LoadFrom(&doc);
  return copy;
}

// Writes the setup and, if given, one drawer definition under BoxParams in a node named after its
// kind. With a null box there is no BoxParams node, and a later load leaves the caller's
// definition alone.
void TBoxesSetupParams::SaveToFile(const std::string& fileName, const TBoxParamsCustom* box) const {
  TXBSDoc doc("BoxesSetupParams");
  doc.SetCompress(false);
  SaveTo(&doc);
  if (box) box->SaveTo(doc.NodeNew("BoxParams")->NodeNew(BoxKindNodeName(*box)));
  doc.SaveToFile(fileName);
}

// Loads a setup and possibly a drawer definition. Box is replaced only when the file supplies a
// definition or an importer sets it; otherwise the caller keeps the old one. There is no result to
// check: read failures caught below end the call quietly.
void TBoxesSetupParams::LoadFromFile(const std::string& fileName, std::unique_ptr<TBoxParamsCustom>& box) {
  if (!FileExists(fileName)) {
    // A file that does not exist is read as an empty document, so the setup goes through the same
    // loading path as a file that holds no values.
    TXBSDoc empty;
    LoadFrom(&empty);
    return;
  }
  // Lower case, so that "SET.BOXX" is recognised like "set.boxx".
  std::string ext = AnsiLowerCase(ExtractFileExt(fileName));
  if (ext == ".box") {
    if (BoxFileImporter()) {
      // A registered importer takes precedence over the built-in one. Its result goes straight
      // into box, so a null result discards the previous definition.
      box = BoxFileImporter()(fileName, *this);
      return;
    }
    TBoxesImporter().LoadParamsFromFile(fileName, *this, box);
    return;
  }
  // Files with another extension are ignored, leaving setup and box unchanged.
  if (ext != ".boxx" && ext != ".xml") return;
  // The extension does not tell the form: both .boxx and .xml are tried as XBS first. EReadError
  // leads on to the XML form; the document is read in full before LoadFrom runs, so a failure
  // there has not yet touched the setup.
  try {
    TXBSDoc doc;
    doc.LoadFromFile(fileName);
    LoadFrom(&doc);
    const TXBSNode* params = doc.FindNode("BoxParams");
    // Only the first child counts, as SaveToFile writes just one definition.
    if (params && params->Count() > 0) box = TBoxParamsCustom::CreateBoxFromNode(params->Nodes(0));
    return;
  } catch (const EReadError&) {
    // Not an XBS document: the XML form below.
  } catch (const EStreamError&) {
    // Other stream failures end the load without trying XML, because the file itself could not be
    // read.
    return;
  }
  // The last attempt: stream and XML errors are swallowed here. A file that cannot be parsed fails
  // before LoadFromXML and so leaves the setup as it was.
  try {
    TNativeXml xml;
    xml.LoadFromFile(fileName);
    TXmlNode root = xml.Root();
    LoadFromXML(root);
    TXmlNode params = root.NodeByName("BoxParams");
    if (params && params.NodeCount() > 0) box = TBoxParamsCustom::CreateBoxFromNodeXML(params.Nodes(0));
  } catch (const EStreamError&) {
  } catch (const EXmlError&) {
  }
}

} // namespace orv
