// Records of the furniture objects that the settings store: the
// position-numbering options (section "FurnPositions"), the document of cut
// and edging parameters ("CutEdge.xml" beside the settings file) and the
// display forms of stored material names ("name" CR "article").
#pragma once

#include <memory>
#include <string>

#include "base/CutParameters.h"
#include "base/MaterialDB.h"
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

// The cut (groove) and edging parameters: root "CutEdge" with the lists
// "Cuts" (items "Cut") and "Edges" (items "Edge").
class TCutEdgeDocument {
public:
  TCutEdgeDocument();
  ~TCutEdgeDocument();

  // New child "Cuts" written by the cut list, new child "Edges" by the
  // edging list.
  void SaveTo(TXmlNode node) const;
  // "Cuts" and "Edges" (missing ones read as empty lists).
  void LoadFrom(TXmlNode node);
  // Remembers the name; a missing file is first written as an empty
  // document with root "CutEdge". Stream and parse errors propagate, and
  // the document then counts as not loaded (LoadFailed) and stays empty,
  // so that its owner never writes it over the user's file.
  void LoadFromFile(const std::string& fileName);
  void ReOpen() { LoadFromFile(FFileName); }
  // Remembers the name and writes a readable document with root "CutEdge".
  void SaveToFile(const std::string& fileName);
  // Under the remembered name.
  void SaveToFile() { SaveToFile(FFileName); }

  const std::string& FileName() const { return FFileName; }
  bool LoadFailed() const { return FLoadFailed; }
  TCutDocument& Cuts() { return FCuts; }
  TEdgingDocument& Edges() { return FEdges; }

private:
  TEdgingDocument FEdges;
  TCutDocument FCuts;
  std::string FFileName;
  bool FLoadFailed = false;
};

} // namespace orv
