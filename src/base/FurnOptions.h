// Records of the furniture objects that the settings store: the
// position-numbering options (section "FurnPositions"), the document of cut
// and edging parameters ("CutEdge.xml" beside the settings file) and the
// display forms of stored material names ("name" CR "article").
#pragma once

#include <memory>
#include <string>

#include "formats/NativeXml.h"

namespace orv {

struct TFurnPositionOptions {
  int32_t StartArtPos = 1;
  int32_t ArtPosGap = 3;
  bool ArrangeObjectsFirst = false;
  bool ArrangeAssemblies = true;
  bool ArrangeFasteners = true;
  // What makes two panels equal ("Compare").
  bool PanelName = false;
  bool PanelHoles = true;
  bool PanelHolesDir = false;
  bool PanelButts = true;
  bool PanelCuts = true;
  bool PanelPlastics = true;
  bool PanelTexture = true;
  bool PanelThickness = false;

  // A missing element gives its default.
  void LoadFromXml(TXmlNode node);
  // Removes the node's children and writes every key.
  void SaveToXml(TXmlNode node) const;
};

// The cut (groove) and edging parameters. Until the furniture items that
// read them exist, "Cuts" and "Edges" are kept as they were read.
class TCutEdgeDocument {
public:
  TCutEdgeDocument();
  ~TCutEdgeDocument();

  // Remembers the name; a missing file is first written as an empty
  // document with root "CutEdge". Stream and parse errors propagate, and
  // the document then counts as not loaded (LoadFailed) and stays empty.
  void LoadFromFile(const std::string& fileName);
  // Remembers the name and writes a readable document with root "CutEdge".
  void SaveToFile(const std::string& fileName);

  const std::string& FileName() const { return FFileName; }
  bool LoadFailed() const { return FLoadFailed; }
  TXmlNode Cuts() { return FCuts.Root(); }
  TXmlNode Edges() { return FEdges.Root(); }

private:
  std::string FFileName;
  TNativeXml FCuts{"Cuts"};
  TNativeXml FEdges{"Edges"};
  bool FLoadFailed = false;
};

// The name part of a stored material name: the text before the first
// carriage return (all of it when there is none), trimmed.
std::string ExtractMaterialName(const std::string& storedName);
// The name, or "%s (Артикул %s)" with the article when there is one.
std::string MaterialDisplayName(const std::string& storedName);

} // namespace orv
