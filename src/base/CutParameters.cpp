#include "base/CutParameters.h"

namespace orv {

void TCutParams::SetDefaults() {
  FName.clear();
  FSign.clear();
  FWidth = FDepth = 0;
  FFragment.clear();
  FCutType = ctNone;
  FOffset = FAngle = FOffset2 = FRadius = 0;
}

void TCutParams::DeclareProperties(TXmlProperties& props) const {
  props.Enumeration<TCutParams, TCutType>("CutType", &TCutParams::FCutType,
                                          {"ctNone", "ctQuarter", "ctRectangle", "ctButtEnd", "ctFlatFaceA",
                                           "ctFlatFaceLA", "ctFlatFaceLL", "ctRounding", "ctFreeForm"});
  props.Field<TCutParams>("Name", &TCutParams::FName);
  props.Field<TCutParams>("Sign", &TCutParams::FSign);
  props.Field<TCutParams>("Depth", &TCutParams::FDepth);
  props.Field<TCutParams>("Width", &TCutParams::FWidth);
  props.Field<TCutParams>("Offset", &TCutParams::FOffset);
  props.Field<TCutParams>("Offset2", &TCutParams::FOffset2);
  props.Field<TCutParams>("Angle", &TCutParams::FAngle);
  props.Field<TCutParams>("Radius", &TCutParams::FRadius);
  props.Field<TCutParams>("Fragment", &TCutParams::FFragment);
}

TEdgingParams::TEdgingParams() : FCut(std::make_unique<TCutParams>()) {}

void TEdgingParams::SetDefaults() {
  FName.clear();
  FFragment.clear();
  FCut->SetDefaults();
}

void TEdgingParams::DeclareProperties(TXmlProperties& props) const {
  props.Field<TEdgingParams>("Name", &TEdgingParams::FName);
  props.Field<TEdgingParams>("Fragment", &TEdgingParams::FFragment);
  props.Object<TEdgingParams, TCutParams>("Cut", &TEdgingParams::FCut);
}

namespace {
const AXmlRoot kCutRoot("CutList");
const AXmlItem kCutItem("Cut");
const AXmlRoot kEdgingRoot("EdgingList");
const AXmlItem kEdgingItem("Edge");
} // namespace

const AXmlRoot* TCutDocument::XmlRoot() const {
  return &kCutRoot;
}
const AXmlItem* TCutDocument::XmlItem() const {
  return &kCutItem;
}

TCutParams* TCutDocument::Find(const std::string& name) {
  for (int i = 0; i < Count(); ++i)
    if (Items(i).FName == name) return &Items(i);
  return nullptr;
}

const AXmlRoot* TEdgingDocument::XmlRoot() const {
  return &kEdgingRoot;
}
const AXmlItem* TEdgingDocument::XmlItem() const {
  return &kEdgingItem;
}

} // namespace orv
