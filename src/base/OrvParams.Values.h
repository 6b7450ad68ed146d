// What the section readers and writers of the settings share: one walk over
// a section's keys serves both reading and writing, so the two can never
// disagree about a key, its form or its default.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "formats/NativeXml.Objects.h"

namespace orv {

// A colour as RGB: system colours (0x80000000 | index, the classic desktop
// palette) become their values; every other value stays as it is.
uint32_t ColorToRGB(uint32_t color);

// Reads every key of a walk from the node.
class TOvSectionReader {
public:
  explicit TOvSectionReader(TXmlNode node) : FNode(node) {}
  static constexpr bool Reading = true;
  TXmlNode Node() const { return FNode; }
  void Int(const char* key, int32_t& v, int32_t def) { v = FNode.ReadInteger(key, def); }
  // An integer into a narrower field: saturated into its range.
  template <class T> void IntOf(const char* key, T& v, T def) {
    int64_t r = FNode.ReadInt64(key, def);
    v = static_cast<T>(std::clamp<int64_t>(r, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
  // A colour written as a decimal integer.
  void DecColor(const char* key, uint32_t& v, uint32_t def) { v = static_cast<uint32_t>(FNode.ReadInt64(key, def)); }
  // A colour written by the colour writer ("$" and eight hexadecimal digits).
  void HexColor(const char* key, uint32_t& v, uint32_t def) { v = FNode.ReadColor(key, def); }
  void Bool(const char* key, bool& v, bool def) { v = FNode.ReadBool(key, def); }
  void Float(const char* key, double& v, double def) { v = FNode.ReadFloat(key, def); }
  void Single(const char* key, float& v, float def) { v = static_cast<float>(FNode.ReadFloat(key, def)); }
  void String(const char* key, std::string& v, const std::string& def) { v = FNode.ReadString(key, def); }
  void Strings(const char* key, std::vector<std::string>& v) { v = XmlReadStrings(FNode, key); }

private:
  TXmlNode FNode;
};

// Writes every key of a walk into the node (every value, also a default).
class TOvSectionWriter {
public:
  explicit TOvSectionWriter(TXmlNode node) : FNode(node) {}
  static constexpr bool Reading = false;
  TXmlNode Node() const { return FNode; }
  void Int(const char* key, int32_t& v, int32_t def) { FNode.WriteInteger(key, v, def); }
  template <class T> void IntOf(const char* key, T& v, T def) { FNode.WriteInt64(key, v, def); }
  void DecColor(const char* key, uint32_t& v, uint32_t def) { FNode.WriteInt64(key, v, def); }
  void HexColor(const char* key, uint32_t& v, uint32_t def);
  void Bool(const char* key, bool& v, bool def) { FNode.WriteBool(key, v, def); }
  void Float(const char* key, double& v, double def) { FNode.WriteFloat(key, v, def); }
  // The fewest digits (at most 8) that read back as the same single.
  void Single(const char* key, float& v, float def);
  void String(const char* key, std::string& v, const std::string& def) { FNode.WriteString(key, v, def); }
  void Strings(const char* key, std::vector<std::string>& v) { XmlWriteStrings(FNode, key, v); }

private:
  TXmlNode FNode;
};

} // namespace orv
