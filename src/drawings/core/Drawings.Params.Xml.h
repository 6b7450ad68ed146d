// Drawing-creation settings: the XML conventions every settings class of
// the unit follows, and the small enumerations and set types stored as one
// byte.
//
// Each class reads and writes its own element through TXmlNode: a value is
// a child element whose text is the value; integers and enumerations are
// decimal, Booleans "Y"/"N" (read by their first letter, any case: T/Y
// true, F/N false, anything else the reader's default), reals in the short
// number form of XmlObjFloatToText (".5", "5E-3"), strings UTF-8. A number
// that does not parse reads as the default; a missing element reads as the
// default, a missing group as an empty group. Every value is written, also
// when it equals its default.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "formats/NativeXml.h"

namespace orv {

// The mode the settings are used in; stored as one byte.
enum TDrawingMode : uint8_t { dmDefault, dmPreview, dmContourEditor, dmSpecifProject };

enum TSpecifFileFormat : uint8_t { ffLDW, ffTXT, ffDBF, ffXLS, ffGOST, ffXML };

enum TAssemblyViewType : uint8_t { avFront, avBack, avLeft, avRight, avTop, avBottom, avStandart, avCamera };

// A set of an enumeration of at most eight values, bit n for value n.
template <class E> class TByteSet {
public:
  constexpr TByteSet() = default;
  constexpr TByteSet(std::initializer_list<E> members) {
    for (E m : members)
      Include(m);
  }
  static constexpr TByteSet FromBits(uint8_t bits) {
    TByteSet s;
    s.FBits = bits;
    return s;
  }
  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool Contains(E m) const { return (FBits >> static_cast<unsigned>(m)) & 1u; }
  constexpr void Include(E m) { FBits = static_cast<uint8_t>(FBits | (1u << static_cast<unsigned>(m))); }
  constexpr void Exclude(E m) { FBits = static_cast<uint8_t>(FBits & ~(1u << static_cast<unsigned>(m))); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TByteSet&) const = default;

private:
  uint8_t FBits = 0;
};

using TSpecifFileFormats = TByteSet<TSpecifFileFormat>;
using TAsmViews = TByteSet<TAssemblyViewType>;

// ---- value helpers of the unit ----

// The one byte of a small set as Base64 text ("FA==" for bits 2 and 4).
std::string ByteSetToText(uint8_t bits);
// False when the text is not Base64 of at least one byte; the first byte
// otherwise.
bool TextToByteSet(const std::string& text, uint8_t& bits);

// Writers: the child of that name (found or made) gets the value's text.
void ParamsWriteString(TXmlNode node, const std::string& name, const std::string& value);
void ParamsWriteInteger(TXmlNode node, const std::string& name, int32_t value);
void ParamsWriteBool(TXmlNode node, const std::string& name, bool value);
void ParamsWriteFloat(TXmlNode node, const std::string& name, double value);
void ParamsWriteByteSet(TXmlNode node, const std::string& name, uint8_t bits);
template <class E> void ParamsWriteSet(TXmlNode node, const std::string& name, TByteSet<E> set) {
  ParamsWriteByteSet(node, name, set.Bits());
}

// Readers: the first child of that name; the default when it is missing or
// its text is no value of the kind (for a real also "INF" and "NAN").
std::string ParamsReadString(TXmlNode node, const std::string& name, const std::string& def = std::string());
int32_t ParamsReadInteger(TXmlNode node, const std::string& name, int32_t def = 0);
bool ParamsReadBool(TXmlNode node, const std::string& name, bool def = false);
double ParamsReadFloat(TXmlNode node, const std::string& name, double def = 0);
uint8_t ParamsReadByteSet(TXmlNode node, const std::string& name, uint8_t def = 0);
template <class E> TByteSet<E> ParamsReadSet(TXmlNode node, const std::string& name, TByteSet<E> def = {}) {
  return TByteSet<E>::FromBits(ParamsReadByteSet(node, name, def.Bits()));
}

// The group element of that name, made when missing (for writing).
TXmlNode ParamsGroupForWrite(TXmlNode node, const std::string& name);

} // namespace orv
