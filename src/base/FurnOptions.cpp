#include "base/FurnOptions.h"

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

void TCutEdgeDocument::SaveTo(TXmlNode node) const {
  if (!node) return;
  FCuts.SaveTo(node.NodeNew("Cuts"));
  FEdges.SaveTo(node.NodeNew("Edges"));
}

void TCutEdgeDocument::LoadFrom(TXmlNode node) {
  FCuts.LoadFrom(node.NodeByName("Cuts"));
  FEdges.LoadFrom(node.NodeByName("Edges"));
}

void TCutEdgeDocument::LoadFromFile(const std::string& fileName) {
  FFileName = fileName;
  FCuts.Clear();
  FEdges.Clear();
  FLoadFailed = true;
  if (!FileExists(fileName)) {
    TNativeXml empty("CutEdge");
    empty.SetXmlFormat(TXmlFormat::xfReadable);
    empty.SaveToFile(fileName);
  }
  TNativeXml doc;
  doc.LoadFromFile(fileName);
  try {
    LoadFrom(doc.Root());
  } catch (...) {
    FCuts.Clear();
    FEdges.Clear();
    throw;
  }
  FLoadFailed = false;
}

void TCutEdgeDocument::SaveToFile(const std::string& fileName) {
  FFileName = fileName;
  TNativeXml doc("CutEdge");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  SaveTo(doc.Root());
  doc.SaveToFile(fileName);
}

} // namespace orv
