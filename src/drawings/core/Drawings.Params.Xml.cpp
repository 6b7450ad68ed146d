/*
 * Turns single settings values into the text of a child element and back. Each writer finds or
 * makes the named child and replaces its text, so saving twice into one node does not pile up
 * children. Each reader looks the child up and falls back to the caller's default, without
 * changing the document. Small sets travel as one byte through the two Base64 helpers.
 */
#include "drawings/core/Drawings.Params.Xml.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/NativeXml.Objects.h"

namespace orv {

std::string ByteSetToText(uint8_t bits) {
  return EncodeBase64(&bits, 1);
}

bool TextToByteSet(const std::string& text, uint8_t& bits) {
  std::vector<uint8_t> data;
  // Bytes after the first are ignored, and bits stays untouched on failure, which lets
  // ParamsReadByteSet fall back to its default.
  if (!DecodeBase64(text, data) || data.empty()) return false;
  bits = data[0];
  return true;
}

void ParamsWriteString(TXmlNode node, const std::string& name, const std::string& value) {
  node.NodeFindOrCreate(name).SetValueAsString(value);
}

void ParamsWriteInteger(TXmlNode node, const std::string& name, int32_t value) {
  node.NodeFindOrCreate(name).SetValueAsString(std::to_string(value));
}

void ParamsWriteBool(TXmlNode node, const std::string& name, bool value) {
  node.NodeFindOrCreate(name).SetValueAsString(value ? "Y" : "N");
}

void ParamsWriteFloat(TXmlNode node, const std::string& name, double value) {
  node.NodeFindOrCreate(name).SetValueAsString(XmlObjFloatToText(value));
}

void ParamsWriteByteSet(TXmlNode node, const std::string& name, uint8_t bits) {
  node.NodeFindOrCreate(name).SetValueAsString(ByteSetToText(bits));
}

std::string ParamsReadString(TXmlNode node, const std::string& name, const std::string& def) {
  TXmlNode n = node.NodeByName(name);
  return n ? n.ValueAsString() : def;
}

int32_t ParamsReadInteger(TXmlNode node, const std::string& name, int32_t def) {
  TXmlNode n = node.NodeByName(name);
  int64_t v = 0;
  // The text is parsed into 64 bits first so that a number beyond int32_t is noticed: 3000000000
  // parses but gives the default instead of a wrapped value.
  if (!n || !XmlTextToInt(n.ValueAsString(), v) || v < INT32_MIN || v > INT32_MAX) return def;
  return static_cast<int32_t>(v);
}

bool ParamsReadBool(TXmlNode node, const std::string& name, bool def) {
  return node.NodeByName(name).ValueAsBoolDef(def);
}

double ParamsReadFloat(TXmlNode node, const std::string& name, double def) {
  TXmlNode n = node.NodeByName(name);
  double v = 0;
  // "INF" and "NAN" are no sizes or scales of ours: they read as the default.
  if (!n || !XmlTextToFloat(n.ValueAsString(), v) || !std::isfinite(v)) return def;
  return v;
}

uint8_t ParamsReadByteSet(TXmlNode node, const std::string& name, uint8_t def) {
  TXmlNode n = node.NodeByName(name);
  uint8_t bits = 0;
  return n && TextToByteSet(n.ValueAsString(), bits) ? bits : def;
}

TXmlNode ParamsGroupForWrite(TXmlNode node, const std::string& name) {
  return node.NodeFindOrCreate(name);
}

} // namespace orv
