// The XML document and node classes the suite's XML files are written with.
// A thin layer over pugixml that keeps the value conventions of our files:
// every value is the text of a child element named by its key, Booleans are
// "Y"/"N", floats have at most 8 significant digits with a point, colours
// are "$" and eight hexadecimal digits, and a writer that is given a default
// omits the value when the document's WriteOnDefault is off and the value
// equals the default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"

namespace pugi {
class xml_node;
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace orv {

class TStream;
class TNativeXml;

// Malformed XML text or an unreadable XML file.
class EXmlError : public Exception {
public:
  using Exception::Exception;
};

enum class TXmlFormat { xfCompact, xfReadable };

// Value text forms shared by the XML writers and readers.
std::string XmlFloatToText(double value, int significantDigits = 8);
// Accepts ordinary decimal notation with a point or a comma; false when the
// text is not a number.
bool XmlTextToFloat(const std::string& text, double& value);
bool XmlTextToInt(const std::string& text, int64_t& value); // "$" prefix: hexadecimal
// First character, any case: T/Y true, F/N false; else false is returned
// by the function result.
bool XmlTextToBool(const std::string& text, bool& value);

// A handle to an element of a TNativeXml document. Handles are cheap values;
// a null handle (no element) is false in a Boolean context. Handles stay
// valid while their element is in the document.
class TXmlNode {
public:
  TXmlNode() = default;
  TXmlNode(TNativeXml* doc, pugi::xml_node_struct* node) : FDoc(doc), FNode(node) {}

  explicit operator bool() const { return FNode != nullptr; }
  bool IsNull() const { return FNode == nullptr; }
  bool operator==(const TXmlNode& o) const { return FNode == o.FNode; }
  TNativeXml* Document() const { return FDoc; }

  std::string Name() const;
  void SetName(const std::string& name);
  // The element's own text.
  std::string ValueAsString() const;
  void SetValueAsString(const std::string& value);
  int64_t ValueAsInt64Def(int64_t def) const;
  int32_t ValueAsIntegerDef(int32_t def) const;
  double ValueAsFloatDef(double def) const;
  bool ValueAsBoolDef(bool def) const;

  TXmlNode Parent() const;
  // Child elements.
  int NodeCount() const;
  TXmlNode Nodes(int index) const; // null when out of range
  std::vector<TXmlNode> Children() const;
  TXmlNode NodeByName(const std::string& name) const; // first child of that name
  TXmlNode NodeNew(const std::string& name);          // appended child
  TXmlNode NodeFindOrCreate(const std::string& name);
  void NodesClear();
  void NodeRemove(TXmlNode child);
  // Removes this element from its parent; the handle becomes invalid.
  void Delete();
  // Deep copy of source's children and text into this element.
  void Assign(const TXmlNode& source);

  // Attributes.
  std::string AttributeByName(const std::string& name, const std::string& def = std::string()) const;
  void AttributeAdd(const std::string& name, const std::string& value);
  bool HasAttribute(const std::string& name) const;
  // Every attribute, name and value, in document order.
  std::vector<std::pair<std::string, std::string>> Attributes() const;

  // Child-element values. Readers return the default when the element is
  // missing or its text is not a value of the kind.
  std::string ReadString(const std::string& name, const std::string& def = std::string()) const;
  int32_t ReadInteger(const std::string& name, int32_t def = 0) const;
  int64_t ReadInt64(const std::string& name, int64_t def = 0) const;
  double ReadFloat(const std::string& name, double def = 0.0) const;
  bool ReadBool(const std::string& name, bool def = false) const;
  uint32_t ReadColor(const std::string& name, uint32_t def = 0) const;
  uint32_t ReadHex(const std::string& name, uint32_t def = 0) const;

  void WriteString(const std::string& name, const std::string& value, const std::string& def = std::string());
  void WriteInteger(const std::string& name, int32_t value, int32_t def = 0);
  void WriteInt64(const std::string& name, int64_t value, int64_t def = 0);
  void WriteFloat(const std::string& name, double value, double def = 0.0);
  void WriteBool(const std::string& name, bool value, bool def = false);
  // "$" + 8 upper-case hex digits; a value of 0 (the hex writer's own
  // default) is omitted like a default when WriteOnDefault is off.
  void WriteColor(const std::string& name, uint32_t value, uint32_t def = 0);
  void WriteHex(const std::string& name, uint32_t value, int digits = 8, uint32_t def = 0);

  pugi::xml_node_struct* Internal() const { return FNode; }

private:
  bool SkipDefault(bool equalsDefault) const;
  void WriteText(const std::string& name, const std::string& text);

  TNativeXml* FDoc = nullptr;
  pugi::xml_node_struct* FNode = nullptr;
};

// An XML document with one root element.
class TNativeXml {
public:
  TNativeXml();
  explicit TNativeXml(const std::string& rootName);
  ~TNativeXml();
  TNativeXml(const TNativeXml&) = delete;
  TNativeXml& operator=(const TNativeXml&) = delete;

  // Empties the document and makes a new root element (default "root").
  void Clear();
  TXmlNode Root();
  std::string RootName() const;
  void SetRootName(const std::string& name);

  bool WriteOnDefault() const { return FWriteOnDefault; }
  void SetWriteOnDefault(bool v) { FWriteOnDefault = v; }
  int FloatSignificantDigits() const { return FFloatDigits; }
  void SetFloatSignificantDigits(int v) { FFloatDigits = v; }
  TXmlFormat XmlFormat() const { return FFormat; }
  void SetXmlFormat(TXmlFormat f) { FFormat = f; }

  // The text starts with a UTF-8 byte-order mark and the declaration
  // <?xml version="1.0" encoding="UTF-8"?>.
  std::string WriteToString() const;
  void SaveToStream(TStream& stream) const;
  // Written atomically: a failed save leaves the old file.
  void SaveToFile(const std::string& fileName) const;
  // Parse errors raise EXmlError; the document is then empty.
  void ReadFromString(const std::string& text);
  void LoadFromStream(TStream& stream); // from the position to the end
  void LoadFromFile(const std::string& fileName);

private:
  // The tree as pugixml writes it, with our declaration first.
  std::string WriteTreeText() const;

  std::unique_ptr<pugi::xml_document> FDoc;
  bool FWriteOnDefault = true;
  int FFloatDigits = 8;
  TXmlFormat FFormat = TXmlFormat::xfCompact;
};

} // namespace orv
#include "formats/NativeXml.Objects.h"
