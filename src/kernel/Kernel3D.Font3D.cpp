/*
 * Reads and writes the stroke font as XML. The loaders parse a file, a program resource or a text
 * into a temporary document and pass it to LoadFromDoc, which hands each symbol node to the table
 * slot given by its ID. Saving runs the other way: the table is walked in code order into a
 * document, which becomes text before a file is written. Strokes lie in one list as consecutive
 * pairs of points, so reading and writing both move two points per line.
 */
#include "kernel/Kernel3D.Font3D.h"

#include <charconv>
#include <cstdlib>

#include "platform/FileUtils.h"

namespace orv {

namespace {

// The shortest decimal that reads back as the same single-precision value,
// so that 0.05 is written as 0.05.
double ShortestOfFloat(float value) {
  char buf[32];
  // One byte is held back because to_chars writes no terminator and strtod needs one.
  const auto result = std::to_chars(buf, buf + sizeof buf - 1, value);
  *result.ptr = '\0';
  return std::strtod(buf, nullptr);
}

} // namespace

void TFont3DSymbol::LoadFrom(const TXmlNode& node) {
  FIncX = node.ReadFloat("IncX", 0);
  const TXmlNode lines = node.NodeByName("Lines");
  if (!lines) return;
  for (const TXmlNode& line : lines.Children()) {
    FLines.Add(static_cast<float>(line.ReadFloat("x1", 0)), static_cast<float>(line.ReadFloat("y1", 0)));
    FLines.Add(static_cast<float>(line.ReadFloat("x2", 0)), static_cast<float>(line.ReadFloat("y2", 0)));
  }
}

void TFont3DSymbol::SaveTo(TXmlNode node) const {
  node.WriteFloat("IncX", FIncX);
  TXmlNode lines = node.NodeNew("Lines");
  // With five points i takes the values 0 and 2, so points 0 to 3 give two lines.
  for (int32_t i = 0; i + 1 < FLines.Count(); i += 2) {
    const TVector2f a = FLines.GetItem(i), b = FLines.GetItem(i + 1);
    TXmlNode line = lines.NodeNew("Line");
    line.WriteFloat("x1", ShortestOfFloat(a.x));
    line.WriteFloat("y1", ShortestOfFloat(a.y));
    line.WriteFloat("x2", ShortestOfFloat(b.x));
    line.WriteFloat("y2", ShortestOfFloat(b.y));
  }
}

TFont3D::TFont3D() {
  // Filling each slot here lets loading and saving dereference it without a null test.
  for (auto& symbol : FSymbols)
    symbol = std::make_unique<TFont3DSymbol>();
}

TFont3D::~TFont3D() = default;

void TFont3D::LoadFromDoc(TNativeXml& doc) {
  const TXmlNode symbols = doc.Root().NodeByName("Symbols");
  if (!symbols) return;
  for (const TXmlNode& child : symbols.Children()) {
    const int32_t id = child.ReadInteger("ID", 0);
    // Codes outside 0..255 are skipped; a node without an ID reads as 0 and goes to symbol 0.
    if (id < 0 || id >= SymbolCount) continue;
    FSymbols[static_cast<size_t>(id)]->LoadFrom(child);
  }
}

void TFont3D::LoadFromFile(const std::string& fileName) {
  TNativeXml doc;
  doc.LoadFromFile(fileName);
  LoadFromDoc(doc);
}

void TFont3D::LoadFromRes(const std::string& resName) {
  LoadFromString(FindProgramResource(resName));
}

void TFont3D::LoadFromString(std::string_view text) {
  TNativeXml doc;
  doc.ReadFromString(std::string(text));
  LoadFromDoc(doc);
}

void TFont3D::SaveToDoc(TNativeXml& doc) const {
  doc.SetRootName("Font");
  doc.SetWriteOnDefault(true);
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  TXmlNode root = doc.Root();
  root.WriteString("Author", "Orvel8");
  root.WriteInteger("VersionMajor", 8);
  root.WriteInteger("VersionMinor", 0);
  TXmlNode symbols = root.NodeNew("Symbols");
  for (int code = 0; code < SymbolCount; ++code) {
    TXmlNode symbol = symbols.NodeNew("Symbol");
    symbol.WriteInteger("ID", code);
    FSymbols[static_cast<size_t>(code)]->SaveTo(symbol);
  }
}

std::string TFont3D::SaveToString() const {
  TNativeXml doc;
  SaveToDoc(doc);
  return doc.WriteToString();
}

void TFont3D::SaveToFile(const std::string& fileName) const {
  const std::string text = SaveToString();
  WriteFileAtomically(fileName, text.data(), text.size());
}

} // namespace orv
