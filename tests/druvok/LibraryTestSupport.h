// Old drawing libraries (".blf" form) and furniture libraries (".bln")
// built for the library tests: sheets of one square each, entries given
// by name, level and kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "LdwBytes.h"
#include "base/LibManager.h"
#include "platform/CodePages.h"

namespace orv::druvok::test {

// A sheet file of one square of the side (a fragment with fragment set).
inline std::vector<uint8_t> SquareSheet(double side, bool fragment = false) {
  TLdwBytes f(81);
  std::vector<double> h(10, 0.0);
  h[5] = 1;
  h[6] = 5;
  f.Head(fragment, h);
  f.Square(0, 0, side);
  return f.B;
}

struct TOldEntry {
  std::string Name; // UTF-8; written in the files' code page
  uint16_t Level = 0, Kind = 0;
  double Side = 0; // drawings: the side of their square
  int32_t Start = 0, End = 0;
};

// The bytes of an old library: mark, table offset, the members' data,
// then the table. Start and end of every drawing are filled in.
inline std::vector<uint8_t> OldLibraryBytes(std::vector<TOldEntry>& entries, bool mark = true) {
  TLdwBytes b(81);
  b.Str(mark ? Utf8ToAnsi("*Библиотека Чертежей ОРВЕЛ*") : std::string("*something else*"), 256);
  b.I32(0); // table offset, set below
  for (TOldEntry& e : entries) {
    if (e.Kind < 2) continue;
    e.Start = static_cast<int32_t>(b.B.size());
    const std::vector<uint8_t> s = SquareSheet(e.Side, e.Kind == 3);
    b.B.insert(b.B.end(), s.begin(), s.end());
    e.End = static_cast<int32_t>(b.B.size());
  }
  const int32_t table = static_cast<int32_t>(b.B.size());
  for (int i = 0; i < 4; ++i)
    b.B[256 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(table) >> (8 * i));
  b.U16(static_cast<uint16_t>(entries.size()));
  for (const TOldEntry& e : entries) {
    b.Str(Utf8ToAnsi(e.Name), 256);
    b.U16(e.Level);
    b.U16(e.Kind);
    b.I32(e.Start);
    b.I32(e.End);
  }
  return b.B;
}

inline std::string WriteOldLibrary(const std::string& path, std::vector<TOldEntry>& entries) {
  return WriteBytes(path, OldLibraryBytes(entries));
}

// A furniture library with members of the given inner paths; drawings get
// squares, other members a few bytes.
inline std::string MakeLibrary(const std::string& dir, const std::string& name,
                               const std::vector<std::string>& members) {
  const std::string file = dir + name;
  std::filesystem::remove(file);
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  int n = 0;
  for (const std::string& m : members) {
    const size_t slash = m.rfind('\\');
    if (slash != std::string::npos) {
      const std::string folder = m.substr(0, slash);
      std::vector<std::string> parts;
      if (!lib->GetStructure().GetDirectoryNode(folder, false)) lib->CreateDirectory(folder);
    }
    const std::string lower = AnsiLowerCase(m);
    std::vector<uint8_t> bytes = {1, 2, 3};
    if (lower.ends_with(".ldw")) bytes = SquareSheet(10 + n);
    if (lower.ends_with(".frw")) bytes = SquareSheet(10 + n, true);
    const std::string src = WriteBytes(dir + "member" + std::to_string(++n), bytes);
    lib->AddFile(src, m);
  }
  lib->Save();
  return file;
}

} // namespace orv::druvok::test
