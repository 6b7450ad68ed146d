// Kernel3D: TFont3D, the stroke font of texts drawn inside 3D views. Each of
// the 256 character codes (the 8-bit code page of the system, so the
// Cyrillic letters have their Windows-1251 codes) has a TFont3DSymbol: line
// strokes in a unit cell and an advance width. In the cell x grows to the
// right from the character origin and y upwards; letters stand on the base
// line y = 0.05 and reach the cap height 0.95, so one unit is the text
// height.
//
// The font is an XML document: root "Font" with "Author", "VersionMajor",
// "VersionMinor" and "Symbols", which holds one "Symbol" per code with
// "ID", "IncX" and "Lines" (one "Line" with "x1", "y1", "x2", "y2" per
// stroke). The program carries its font as the resource "Font3D".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "formats/NativeXml.h"
#include "geometry/VectorListsLib.h"
#include "platform/Exceptions.h"

namespace orv {

class TStream;

// A resource of the program that does not exist.
class EResNotFound : public Exception {
public:
  using Exception::Exception;
};

// The data of a resource compiled into the program; EResNotFound
// "Resource %s not found" when there is none of that name.
std::string_view FindProgramResource(const std::string& resName);

class TFont3DSymbol {
public:
  TFont3DSymbol() = default;
  TFont3DSymbol(const TFont3DSymbol&) = delete;
  TFont3DSymbol& operator=(const TFont3DSymbol&) = delete;

  // Pairs of points, each pair the two ends of one stroke.
  const TVector2fList& Lines() const { return FLines; }
  TVector2fList& Lines() { return FLines; }
  // How far the next character starts, in units of the text height.
  double IncX() const { return FIncX; }
  void SetIncX(double value) { FIncX = value; }

  // Takes "IncX" and appends the strokes of "Lines" (the strokes already
  // there stay).
  void LoadFrom(const TXmlNode& node);
  // "IncX" and one "Line" per pair of points (an odd last point is left
  // out).
  void SaveTo(TXmlNode node) const;

private:
  TVector2fList FLines;
  double FIncX = 0;
};

class TFont3D {
public:
  TFont3D();
  ~TFont3D();
  TFont3D(const TFont3D&) = delete;
  TFont3D& operator=(const TFont3D&) = delete;

  static constexpr int SymbolCount = 256;
  TFont3DSymbol* Symbols(unsigned char code) const { return FSymbols[code].get(); }
  TFont3DSymbol* GetSymbol(unsigned char code) const { return Symbols(code); }

  // Read into the symbols (a font is loaded once, into a new object). A
  // missing file raises EFOpenError, malformed XML EXmlError.
  void LoadFromFile(const std::string& fileName);
  // From the program's resource of that name.
  void LoadFromRes(const std::string& resName);
  // From XML text.
  void LoadFromString(std::string_view text);
  // Every symbol, in readable layout; the file is replaced only once the
  // whole font has been written.
  void SaveToFile(const std::string& fileName) const;
  std::string SaveToString() const;

private:
  void LoadFromDoc(TNativeXml& doc);
  void SaveToDoc(TNativeXml& doc) const;

  std::array<std::unique_ptr<TFont3DSymbol>, SymbolCount> FSymbols;
};

} // namespace orv
