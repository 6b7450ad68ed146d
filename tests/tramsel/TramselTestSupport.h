// Version-7 installations made by the tests: the settings files in the ANSI
// code page with CR LF line ends, the texture file byte by byte and a small
// fastener file, in a folder of the running test's own.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/FileTestSupport.h"
#include "formats/OvStreamWrapper.h"
#include "furniture/OrvFastenerImport.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"

namespace orv::tramsel::test {

// The bytes of a texture file.
struct TTextureBytes {
  std::vector<uint8_t> B;

  TTextureBytes& Raw(const void* p, size_t n) {
    const auto* c = static_cast<const uint8_t*>(p);
    B.insert(B.end(), c, c + n);
    return *this;
  }
  template <class T> TTextureBytes& Value(T v) { return Raw(&v, sizeof v); }
  TTextureBytes& Byte(uint8_t v) { return Value(v); }
  TTextureBytes& Int(int32_t v) { return Value(v); }
  TTextureBytes& Float(float v) { return Value(v); }
  // A length byte and the characters (UTF-8 in, ANSI out).
  TTextureBytes& Header(const std::string& text) {
    const std::string a = Utf8ToAnsi(text);
    Byte(static_cast<uint8_t>(a.size()));
    return Raw(a.data(), a.size());
  }
  // A 32-bit length (the text's own unless given) and the characters.
  TTextureBytes& Text(const std::string& text, std::optional<int32_t> length = {}) {
    const std::string a = Utf8ToAnsi(text);
    Int(length ? *length : static_cast<int32_t>(a.size()));
    return Raw(a.data(), a.size());
  }
  // One record of version 5 (6 with the extra bytes).
  TTextureBytes& Record(const std::string& name, bool colorUse, uint32_t color, const std::string& texture,
                        float transparency, float reflection, bool retry, bool stretch, float dx, float dy, float sx,
                        float sy, bool version6) {
    Text(name).Byte(colorUse ? 1 : 0).Value(color).Text(texture).Int(77);
    Float(transparency).Float(reflection).Int(1).Int(2);
    Byte(retry ? 1 : 0).Byte(stretch ? 1 : 0).Float(dx).Float(dy).Float(sx).Float(sy).Int(3);
    if (version6)
      for (int i = 0; i < 21; ++i)
        Byte(static_cast<uint8_t>(0xA0 + i));
    return *this;
  }
  void Save(const std::string& file) const {
    TMemoryStream s(B);
    s.SaveToFile(file);
  }
};

// Lines of an INI file, written in the ANSI code page with CR LF.
inline void WriteAnsiLines(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += Utf8ToAnsi(l) + "\r\n";
  orv::test::WriteText(file, text);
}

// A fastener-parameter file of version 4: the twelve standard groups, one
// euro screw among them.
inline void WriteKrepejFile(const std::string& file) {
  TMemoryStream stream;
  TOvStreamWrapper w(&stream);
  w.WriteShortString("Параметры крепежа ОРВЕЛ(4)");
  w.WriteInteger(12);
  for (int32_t t = 1; t <= 12; ++t) {
    w.WriteInteger(t);
    w.WriteByte(0);
    w.WriteShortString(LegacyFastenerGroupName(t));
    w.WriteDouble(2.0);
    w.WriteInteger(-1);
    const bool screw = t == 2;
    w.WriteInteger(screw ? 1 : 0);
    if (screw) {
      w.WriteShortString("Евро 7");
      w.WriteShortString("");
      w.WriteInteger(0);
      w.WriteInteger(4);
      for (double v : {7.0, 50.0, 5.0, 0.0})
        w.WriteDouble(v);
    }
  }
  stream.SaveToFile(file);
}

// A hardware file of the record layout with one knob handle.
inline void WriteFurnitureFile(const std::string& file) {
  TMemoryStream stream;
  TOvStreamWrapper w(&stream);
  w.WriteInteger(5400);
  w.WriteShortString("Кнопка");
  w.WriteShortString("");
  w.WriteInteger(2);
  w.WriteInteger(1);
  w.WriteDouble(30);
  stream.SaveToFile(file);
}

} // namespace orv::tramsel::test
