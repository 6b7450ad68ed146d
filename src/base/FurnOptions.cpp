#include "base/FurnOptions.h"

#include "base/Localization.h"
#include "base/StrUtils.h"
#include "platform/FileUtils.h"

namespace orv {

void TFurnPositionOptions::LoadFromXml(TXmlNode node) {
  StartArtPos = node.ReadInteger("StartArtPos", 1);
  ArtPosGap = node.ReadInteger("ArtPosGap", 3);
  ArrangeObjectsFirst = node.ReadBool("ArrangeObjectsFirst", false);
  ArrangeAssemblies = node.ReadBool("ArrangeAssemblies", true);
  ArrangeFasteners = node.ReadBool("ArrangeFasteners", true);
  TXmlNode c = node.NodeByName("Compare");
  PanelName = c.ReadBool("PanelName", false);
  PanelHoles = c.ReadBool("PanelHoles", true);
  PanelHolesDir = c.ReadBool("PanelHolesDir", false);
  PanelButts = c.ReadBool("PanelButts", true);
  PanelCuts = c.ReadBool("PanelCuts", true);
  PanelPlastics = c.ReadBool("PanelPlastics", true);
  PanelTexture = c.ReadBool("PanelTexture", true);
  PanelThickness = c.ReadBool("PanelThickness", false);
}

void TFurnPositionOptions::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  node.WriteInteger("StartArtPos", StartArtPos, 1);
  node.WriteInteger("ArtPosGap", ArtPosGap, 3);
  node.WriteBool("ArrangeObjectsFirst", ArrangeObjectsFirst, false);
  node.WriteBool("ArrangeAssemblies", ArrangeAssemblies, true);
  node.WriteBool("ArrangeFasteners", ArrangeFasteners, true);
  TXmlNode c = node.NodeNew("Compare");
  c.WriteBool("PanelName", PanelName, false);
  c.WriteBool("PanelHoles", PanelHoles, true);
  c.WriteBool("PanelHolesDir", PanelHolesDir, false);
  c.WriteBool("PanelButts", PanelButts, true);
  c.WriteBool("PanelCuts", PanelCuts, true);
  c.WriteBool("PanelPlastics", PanelPlastics, true);
  c.WriteBool("PanelTexture", PanelTexture, true);
  c.WriteBool("PanelThickness", PanelThickness, false);
}

TCutEdgeDocument::TCutEdgeDocument() = default;
TCutEdgeDocument::~TCutEdgeDocument() = default;

void TCutEdgeDocument::LoadFromFile(const std::string& fileName) {
  FFileName = fileName;
  FCuts.Clear();
  FCuts.SetRootName("Cuts");
  FEdges.Clear();
  FEdges.SetRootName("Edges");
  FLoadFailed = true;
  if (!FileExists(fileName)) {
    TNativeXml empty("CutEdge");
    empty.SetXmlFormat(TXmlFormat::xfReadable);
    empty.SaveToFile(fileName);
  }
  TNativeXml doc;
  doc.LoadFromFile(fileName);
  TXmlNode root = doc.Root();
  if (TXmlNode cuts = root.NodeByName("Cuts")) FCuts.Root().Assign(cuts);
  if (TXmlNode edges = root.NodeByName("Edges")) FEdges.Root().Assign(edges);
  FLoadFailed = false;
}

void TCutEdgeDocument::SaveToFile(const std::string& fileName) {
  FFileName = fileName;
  TNativeXml doc("CutEdge");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  doc.Root().NodeNew("Cuts").Assign(FCuts.Root());
  doc.Root().NodeNew("Edges").Assign(FEdges.Root());
  doc.SaveToFile(fileName);
}

std::string ExtractMaterialName(const std::string& storedName) {
  size_t cr = storedName.find('\r');
  return Trim(cr == std::string::npos ? std::string_view(storedName) : std::string_view(storedName).substr(0, cr));
}

std::string MaterialDisplayName(const std::string& storedName) {
  std::string name = ExtractMaterialName(storedName);
  size_t cr = storedName.find('\r');
  if (cr == std::string::npos) return name;
  std::string article = Trim(std::string_view(storedName).substr(cr + 1));
  if (article.empty()) return name;
  return TranslateFmt("%s (Артикул %s)", {name, article});
}

} // namespace orv
