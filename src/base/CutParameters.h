// Named cut parameters (grooves, rebates, roundings and free-form sections)
// and edging parameters (an edge profile with the cut it needs), kept by
// the user in "CutEdge.xml" beside the settings file.
#pragma once

#include <memory>
#include <string>

#include "formats/NativeXml.Objects.h"

namespace orv {

// Stored by its name.
enum TCutType : int32_t {
  ctNone,
  ctQuarter,
  ctRectangle,
  ctButtEnd,
  ctFlatFaceA,
  ctFlatFaceLA,
  ctFlatFaceLL,
  ctRounding,
  ctFreeForm,
};

// Persistent properties, in order: "CutType", "Name", "Sign", "Depth",
// "Width", "Offset", "Offset2", "Angle", "Radius", "Fragment".
class TCutParams : public TXmlClass<TCutParams> {
public:
  void SetDefaults() override;

  std::string FName;
  std::string FSign;
  double FWidth = 0;
  double FDepth = 0;
  // The fragment that holds a free-form section.
  std::string FFragment;
  TCutType FCutType = ctNone;
  double FOffset = 0;
  double FAngle = 0;
  double FOffset2 = 0;
  double FRadius = 0;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

// "Name", "Fragment" (the edge profile) and "Cut" (nested).
class TEdgingParams : public TXmlClass<TEdgingParams> {
public:
  TEdgingParams();
  void SetDefaults() override;
  TCutParams& Cut() { return *FCut; }
  const TCutParams& Cut() const { return *FCut; }

  std::string FName;
  std::string FFragment;
  std::unique_ptr<TCutParams> FCut;

protected:
  void DeclareProperties(TXmlProperties& props) const override;
};

class TCutDocument : public TXmlObjList<TCutParams> {
public:
  const AXmlRoot* XmlRoot() const override;
  const AXmlItem* XmlItem() const override;
  // The first cut of exactly that name (case counts), or nullptr.
  TCutParams* Find(const std::string& name);
};

class TEdgingDocument : public TXmlObjList<TEdgingParams> {
public:
  const AXmlRoot* XmlRoot() const override;
  const AXmlItem* XmlItem() const override;
};

} // namespace orv
