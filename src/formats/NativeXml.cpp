#include "formats/NativeXml.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <vector>

#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace orv {

// ---- value texts ----

std::string XmlFloatToText(double value, int digits) {
  if (value == 0.0 || std::isnan(value)) return "0";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, value);
  std::string s = buf;
  // %G keeps no trailing zeros in the fraction; tidy the exponent: 1E+020 -> 1E20.
  size_t e = s.find('E');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    size_t k = (exp[0] == '+' || exp[0] == '-') ? 1 : 0;
    while (k + 1 < exp.size() && exp[k] == '0')
      ++k;
    s = mant + "E" + (neg ? "-" : "") + exp.substr(k);
  }
  return s;
}

bool XmlTextToFloat(const std::string& text, double& value) {
  std::string t;
  t.reserve(text.size());
  for (char c : text) {
    if (c == ',') c = '.';
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') t += c;
  }
  if (t.empty()) return false;
  const char* b = t.data();
  const char* end = b + t.size();
  if (*b == '+') ++b;
  double v = 0;
  auto r = std::from_chars(b, end, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end) return false;
  value = v;
  return true;
}

bool XmlTextToInt(const std::string& text, int64_t& value) {
  std::string t;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') t += c;
  if (t.empty()) return false;
  const char* b = t.data();
  const char* end = b + t.size();
  bool neg = false;
  if (*b == '-' || *b == '+') {
    neg = *b == '-';
    ++b;
  }
  int base = 10;
  if (b < end && *b == '$') {
    base = 16;
    ++b;
  } else if (end - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
    base = 16;
    b += 2;
  }
  if (b >= end) return false;
  uint64_t u = 0;
  auto r = std::from_chars(b, end, u, base);
  if (r.ec != std::errc() || r.ptr != end) return false;
  // Negated as unsigned: the smallest 64-bit value has no positive twin.
  value = static_cast<int64_t>(neg ? 0 - u : u);
  return true;
}

bool XmlTextToBool(const std::string& text, bool& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
    ++i;
  if (i >= text.size()) return false;
  switch (text[i]) {
  case 'T':
  case 't':
  case 'Y':
  case 'y': value = true; return true;
  case 'F':
  case 'f':
  case 'N':
  case 'n': value = false; return true;
  default: return false;
  }
}

// ---- TXmlNode ----

namespace {
pugi::xml_node N(pugi::xml_node_struct* p) {
  return pugi::xml_node(p);
}
} // namespace

std::string TXmlNode::Name() const {
  return FNode ? N(FNode).name() : std::string();
}

void TXmlNode::SetName(const std::string& name) {
  if (FNode) N(FNode).set_name(name.c_str());
}

std::string TXmlNode::ValueAsString() const {
  return FNode ? N(FNode).child_value() : std::string();
}

void TXmlNode::SetValueAsString(const std::string& value) {
  if (!FNode) return;
  pugi::xml_node n = N(FNode);
  // Replace the text children, keep the elements.
  for (pugi::xml_node c = n.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) n.remove_child(c);
    c = next;
  }
  if (!value.empty()) n.prepend_child(pugi::node_pcdata).set_value(value.c_str());
}

int64_t TXmlNode::ValueAsInt64Def(int64_t def) const {
  int64_t v;
  return FNode && XmlTextToInt(ValueAsString(), v) ? v : def;
}

int32_t TXmlNode::ValueAsIntegerDef(int32_t def) const {
  int64_t v;
  if (!FNode || !XmlTextToInt(ValueAsString(), v)) return def;
  return static_cast<int32_t>(v);
}

double TXmlNode::ValueAsFloatDef(double def) const {
  double v;
  return FNode && XmlTextToFloat(ValueAsString(), v) ? v : def;
}

bool TXmlNode::ValueAsBoolDef(bool def) const {
  bool v;
  return FNode && XmlTextToBool(ValueAsString(), v) ? v : def;
}

TXmlNode TXmlNode::Parent() const {
  if (!FNode) return {};
  pugi::xml_node p = N(FNode).parent();
  if (!p || p.type() != pugi::node_element) return {};
  return TXmlNode(FDoc, p.internal_object());
}

int TXmlNode::NodeCount() const {
  if (!FNode) return 0;
  int n = 0;
  for (pugi::xml_node c = N(FNode).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ++n;
  return n;
}

TXmlNode TXmlNode::Nodes(int index) const {
  if (!FNode || index < 0) return {};
  for (pugi::xml_node c = N(FNode).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && index-- == 0) return TXmlNode(FDoc, c.internal_object());
  return {};
}

std::vector<TXmlNode> TXmlNode::Children() const {
  std::vector<TXmlNode> out;
  if (!FNode) return out;
  for (pugi::xml_node c = N(FNode).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.emplace_back(FDoc, c.internal_object());
  return out;
}

TXmlNode TXmlNode::NodeByName(const std::string& name) const {
  if (!FNode) return {};
  pugi::xml_node c = N(FNode).child(name.c_str());
  return c ? TXmlNode(FDoc, c.internal_object()) : TXmlNode();
}

TXmlNode TXmlNode::NodeNew(const std::string& name) {
  if (!FNode) return {};
  return TXmlNode(FDoc, N(FNode).append_child(name.c_str()).internal_object());
}

TXmlNode TXmlNode::NodeFindOrCreate(const std::string& name) {
  TXmlNode n = NodeByName(name);
  return n ? n : NodeNew(name);
}

void TXmlNode::NodesClear() {
  if (!FNode) return;
  pugi::xml_node n = N(FNode);
  while (n.first_child())
    n.remove_child(n.first_child());
}

void TXmlNode::NodeRemove(TXmlNode child) {
  if (FNode && child.FNode) N(FNode).remove_child(N(child.FNode));
}

void TXmlNode::Delete() {
  if (!FNode) return;
  pugi::xml_node p = N(FNode).parent();
  if (p) p.remove_child(N(FNode));
  FNode = nullptr;
}

void TXmlNode::Assign(const TXmlNode& source) {
  if (!FNode || !source.FNode) return;
  NodesClear();
  for (pugi::xml_node c = N(source.FNode).first_child(); c; c = c.next_sibling())
    N(FNode).append_copy(c);
}

std::string TXmlNode::AttributeByName(const std::string& name, const std::string& def) const {
  if (!FNode) return def;
  pugi::xml_attribute a = N(FNode).attribute(name.c_str());
  return a ? a.value() : def;
}

void TXmlNode::AttributeAdd(const std::string& name, const std::string& value) {
  if (!FNode) return;
  pugi::xml_node n = N(FNode);
  pugi::xml_attribute a = n.attribute(name.c_str());
  if (!a) a = n.append_attribute(name.c_str());
  a.set_value(value.c_str());
}

bool TXmlNode::HasAttribute(const std::string& name) const {
  return FNode && N(FNode).attribute(name.c_str());
}

std::vector<std::pair<std::string, std::string>> TXmlNode::Attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!FNode) return out;
  for (pugi::xml_attribute a = N(FNode).first_attribute(); a; a = a.next_attribute())
    out.emplace_back(a.name(), a.value());
  return out;
}

std::string TXmlNode::ReadString(const std::string& name, const std::string& def) const {
  TXmlNode n = NodeByName(name);
  return n ? n.ValueAsString() : def;
}

int32_t TXmlNode::ReadInteger(const std::string& name, int32_t def) const {
  return NodeByName(name).ValueAsIntegerDef(def);
}

int64_t TXmlNode::ReadInt64(const std::string& name, int64_t def) const {
  return NodeByName(name).ValueAsInt64Def(def);
}

double TXmlNode::ReadFloat(const std::string& name, double def) const {
  return NodeByName(name).ValueAsFloatDef(def);
}

bool TXmlNode::ReadBool(const std::string& name, bool def) const {
  return NodeByName(name).ValueAsBoolDef(def);
}

uint32_t TXmlNode::ReadColor(const std::string& name, uint32_t def) const {
  return static_cast<uint32_t>(NodeByName(name).ValueAsInt64Def(def));
}

uint32_t TXmlNode::ReadHex(const std::string& name, uint32_t def) const {
  TXmlNode n = NodeByName(name);
  if (!n) return def;
  std::string t = n.ValueAsString();
  if (!t.empty() && t[0] != '$') t = "$" + t;
  int64_t v;
  return XmlTextToInt(t, v) ? static_cast<uint32_t>(v) : def;
}

bool TXmlNode::SkipDefault(bool equalsDefault) const {
  return equalsDefault && FDoc && !FDoc->WriteOnDefault();
}

void TXmlNode::WriteText(const std::string& name, const std::string& text) {
  NodeFindOrCreate(name).SetValueAsString(text);
}

void TXmlNode::WriteString(const std::string& name, const std::string& value, const std::string& def) {
  if (SkipDefault(value == def)) return;
  WriteText(name, value);
}

void TXmlNode::WriteInteger(const std::string& name, int32_t value, int32_t def) {
  if (SkipDefault(value == def)) return;
  WriteText(name, std::to_string(value));
}

void TXmlNode::WriteInt64(const std::string& name, int64_t value, int64_t def) {
  if (SkipDefault(value == def)) return;
  WriteText(name, std::to_string(value));
}

void TXmlNode::WriteFloat(const std::string& name, double value, double def) {
  if (SkipDefault(value == def)) return;
  WriteText(name, XmlFloatToText(value, FDoc ? FDoc->FloatSignificantDigits() : 8));
}

void TXmlNode::WriteBool(const std::string& name, bool value, bool def) {
  if (SkipDefault(value == def)) return;
  WriteText(name, value ? "Y" : "N");
}

void TXmlNode::WriteColor(const std::string& name, uint32_t value, uint32_t def) {
  WriteHex(name, value, 8, def);
}

void TXmlNode::WriteHex(const std::string& name, uint32_t value, int digits, uint32_t def) {
  if (SkipDefault(value == def || value == 0)) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%0*X", digits, value);
  WriteText(name, buf);
}

// ---- TNativeXml ----

TNativeXml::TNativeXml() : FDoc(std::make_unique<pugi::xml_document>()) {
  Clear();
}

TNativeXml::TNativeXml(const std::string& rootName) : TNativeXml() {
  SetRootName(rootName);
}

TNativeXml::~TNativeXml() = default;

void TNativeXml::Clear() {
  FDoc->reset();
  FDoc->append_child("root");
}

TXmlNode TNativeXml::Root() {
  pugi::xml_node r = FDoc->document_element();
  if (!r) r = FDoc->append_child("root");
  return TXmlNode(this, r.internal_object());
}

std::string TNativeXml::RootName() const {
  pugi::xml_node r = FDoc->document_element();
  return r ? r.name() : std::string();
}

void TNativeXml::SetRootName(const std::string& name) {
  Root().SetName(name);
}

namespace {
struct TStringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

bool IsBlankText(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// A text that a reference to character 0 emptied ("&#0;") is no value: a
// saved document would not hold it, so it is dropped as the read ends
// (iteratively: a hostile file may nest deeply).
void NormalizeTexts(pugi::xml_node root) {
  std::vector<pugi::xml_node> stack{root};
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    for (pugi::xml_node c = n.first_child(); c;) {
      pugi::xml_node next = c.next_sibling();
      if (c.type() == pugi::node_pcdata && !*c.value())
        n.remove_child(c);
      else if (c.type() == pugi::node_element)
        stack.push_back(c);
      c = next;
    }
  }
}

// A text of blanks only beside other nodes is a value (a reference can put
// it there, as " &#32;" does), but the reader takes such blanks for layout
// and drops them. The writer therefore gives their characters as
// references: each blank becomes a marker while the tree is written, and
// the markers become references in the text. A marker is a private-use
// character with a random key, so no document can hold it by chance or by
// design; should the key ever be met in the text, another is drawn.
std::string NewBlankMarker() {
  static std::mt19937_64 keys{std::random_device{}()};
  char key[24];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(keys()));
  return std::string("\xEE\x80\x80") + key;
}

// The texts that read back as one (neighbouring texts merge) are taken
// together: a run of blanks only beside other nodes.
std::vector<pugi::xml_node> BlankTextsBesideNodes(pugi::xml_node root) {
  std::vector<pugi::xml_node> found;
  std::vector<pugi::xml_node> stack{root};
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    for (pugi::xml_node c = n.first_child(); c;) {
      if (c.type() != pugi::node_pcdata) {
        if (c.type() == pugi::node_element) stack.push_back(c);
        c = c.next_sibling();
        continue;
      }
      std::vector<pugi::xml_node> run;
      bool blank = true;
      const bool first = !c.previous_sibling();
      for (; c && c.type() == pugi::node_pcdata; c = c.next_sibling()) {
        run.push_back(c);
        blank = blank && IsBlankText(c.value());
      }
      if (blank && !(first && !c)) found.insert(found.end(), run.begin(), run.end());
    }
  }
  return found;
}

std::string MarkedBlanks(const char* s, const std::string& marker) {
  std::string out;
  for (; *s; ++s) {
    out += marker;
    out += *s == ' ' ? 's' : *s == '\t' ? 't' : *s == '\n' ? 'n' : 'r';
  }
  return out;
}

std::string ReferencesForMarkers(const std::string& text, const std::string& marker) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, marker.size(), marker) == 0 && i + marker.size() < text.size()) {
      i += marker.size();
      const char k = text[i];
      out += k == 's' ? "&#32;" : k == 't' ? "&#9;" : k == 'n' ? "&#10;" : "&#13;";
    } else {
      out += text[i];
    }
  }
  return out;
}

// The reader turns a carriage return of the text into a line feed, so a
// value holding one would not read back as it was saved. The tree's own
// line breaks are line feeds: every carriage return of the written text is
// a value's, and goes out as a character reference (CR LF as "&#13;" and
// a line feed, which reads back as CR LF); inside a CDATA section, where
// references mean nothing, the section is closed around it.
std::string EscapeCarriageReturns(const std::string& text, size_t from) {
  if (text.find('\r', from) == std::string::npos) return text;
  std::string out = text.substr(0, from);
  out.reserve(text.size() + 16);
  static const std::string open = "<![CDATA[", close = "]]>";
  bool cdata = false;
  for (size_t i = from; i < text.size(); ++i) {
    if (!cdata && text.compare(i, open.size(), open) == 0) {
      cdata = true;
      out += open;
      i += open.size() - 1;
    } else if (cdata && text.compare(i, close.size(), close) == 0) {
      cdata = false;
      out += close;
      i += close.size() - 1;
    } else if (text[i] == '\r') {
      out += cdata ? "]]>&#13;<![CDATA[" : "&#13;";
    } else {
      out += text[i];
    }
  }
  return out;
}
} // namespace

std::string TNativeXml::WriteToString() const {
  std::vector<pugi::xml_node> blanks = BlankTextsBesideNodes(*FDoc);
  if (blanks.empty()) return WriteTreeText();
  std::vector<std::string> values;
  values.reserve(blanks.size());
  size_t markers = 0;
  for (pugi::xml_node b : blanks) {
    values.emplace_back(b.value());
    markers += values.back().size();
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string marker = NewBlankMarker();
    for (size_t i = 0; i < blanks.size(); ++i)
      blanks[i].set_value(MarkedBlanks(values[i].c_str(), marker).c_str());
    const std::string text = WriteTreeText();
    for (size_t i = 0; i < blanks.size(); ++i)
      blanks[i].set_value(values[i].c_str());
    size_t seen = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
      ++seen;
    if (seen == markers) return ReferencesForMarkers(text, marker);
  }
  return WriteTreeText();
}

std::string TNativeXml::WriteTreeText() const {
  TStringWriter w;
  w.out = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const size_t header = w.out.size();
  unsigned flags = pugi::format_no_declaration;
  if (FFormat == TXmlFormat::xfReadable) {
    w.out += "\n";
    flags |= pugi::format_indent;
    FDoc->save(w, "  ", flags, pugi::encoding_utf8);
  } else {
    flags |= pugi::format_raw;
    FDoc->save(w, "", flags, pugi::encoding_utf8);
  }
  return EscapeCarriageReturns(w.out, header);
}

void TNativeXml::SaveToStream(TStream& stream) const {
  std::string s = WriteToString();
  stream.WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

void TNativeXml::SaveToFile(const std::string& fileName) const {
  std::string s = WriteToString();
  WriteFileAtomically(fileName, s.data(), s.size());
}

void TNativeXml::ReadFromString(const std::string& text) {
  FDoc->reset();
  // The declaration of the text read is not kept: the writer puts its own
  // before the tree, and a second one would make the saved text malformed.
  // A text of blanks only that is an element's whole content is a value
  // and is kept; blanks between elements are layout and are not.
  pugi::xml_parse_result r = FDoc->load_buffer(text.data(), text.size(),
                                               pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  if (!r) {
    FDoc->reset();
    FDoc->append_child("root");
    throw EXmlError(Format("XML parse error: %s (offset %lld)", r.description(), static_cast<long long>(r.offset)));
  }
  if (!FDoc->document_element()) {
    FDoc->reset();
    FDoc->append_child("root");
    throw EXmlError("XML parse error: no root element");
  }
  NormalizeTexts(*FDoc);
}

void TNativeXml::LoadFromStream(TStream& stream) {
  int64_t rem = stream.Remaining();
  std::string text;
  if (rem >= 0) {
    std::vector<uint8_t> b = stream.ReadBytes(rem);
    text.assign(b.begin(), b.end());
  } else {
    char buf[65536];
    for (;;) {
      int64_t n = stream.Read(buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
    }
  }
  ReadFromString(text);
}

void TNativeXml::LoadFromFile(const std::string& fileName) {
  std::vector<uint8_t> b = ReadFileBytes(fileName);
  ReadFromString(std::string(b.begin(), b.end()));
}

} // namespace orv
