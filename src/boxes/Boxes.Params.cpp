#include "boxes/Boxes.Params.h"

#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "formats/XBSFormat.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

const char* const DefaultPanelMaterial = "ДСП бук";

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
  TBoxMaterialCustom::SetDefaults();
}

void TBoxMaterialCustom::SetDefaults() {
  FMaterialName = DefaultPanelMaterial;
  FThickness = 16;
  FWidth = 0;
}

void TBoxMaterialCustom::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  props.Field<TBoxMaterialCustom>("MaterialName", &TBoxMaterialCustom::FMaterialName, DefaultPanelMaterial);
  props.Field<TBoxMaterialCustom>("Thickness", &TBoxMaterialCustom::FThickness, 16.0);
  props.Field<TBoxMaterialCustom>("Width", &TBoxMaterialCustom::FWidth);
}

void TBoxMaterialCustom::AssignMat(IMebrinerial* material) {
  if (!material) return;
  FMaterialName = material->Name();
  FThickness = material->GetThickness();
  FWidth = material->GetWidth();
}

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
  TXmlObject::LoadFrom(node);
  TTempButtMaterial fresh;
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
  if (index < 0) throw EListError(Format("List index out of bounds (%d)", index));
  if (index >= GetItemsCount()) SetItemsCount(index + 1);
  return *FItems[size_t(index)];
}

void TBoxMaterialFacadeList::SetItemsCount(int32_t n) {
  while (GetItemsCount() < n) {
    auto item = std::make_unique<TBoxMaterialFacade>();
    if (!FItems.empty()) item->Assign(*FItems.front());
    FItems.push_back(std::move(item));
  }
}

TBoxMaterialFacade& TBoxMaterialFacadeList::Add() {
  return *FItems.emplace_back(std::make_unique<TBoxMaterialFacade>());
}

void TBoxMaterialFacadeList::Assign(const TBoxMaterialFacadeList& source) {
  if (&source == this) return;
  TXBSDoc doc;
  source.SaveTo(&doc);
  LoadFrom(&doc);
}

void TBoxMaterialFacadeList::SaveTo(TXBSNode* node) const {
  if (!node) return;
  node->NodesClear();
  for (const auto& item : FItems)
    item->SaveTo(node->NodeNew("Material"));
}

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

void TBoxMaterialFacades::SetDefaults() {
  TXBSObject::SetDefaults();
  TBoxMaterialFacade& mat = FMatList.Add();
  mat.FMaterialName = TranslateStr(DefaultPanelMaterial);
  mat.FThickness = 22;
}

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
  if (const TXBSNode* list = node ? node->FindNode("MatList") : nullptr) FMatList.LoadFrom(list);
}

} // namespace orv
