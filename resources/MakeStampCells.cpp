// Turns the readable title-block tables of resources/stamp/ into the cell
// files of the program folder: 181-byte little-endian cell records, texts in
// the ANSI code page (a length byte, then the field's width of bytes).
//   make_stamp_cells TABLE.txt OUT.dat
// A line of the table: left top right bottom flags lines h1 h2 h3, then
// "|" prompt "|" line 1 "|" line 2 "|" line 3; "#" starts a comment line.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CodePages.h"

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

void PutText(std::vector<uint8_t>& out, const std::string& utf8, size_t width, int line) {
  std::string a = orv::Utf8ToAnsi(utf8);
  if (a.size() > width) {
    std::cerr << "line " << line << ": \"" << utf8 << "\" is longer than " << width << " characters\n";
    std::exit(1);
  }
  out.push_back(static_cast<uint8_t>(a.size()));
  Put(out, a.data(), a.size());
  out.insert(out.end(), width - a.size(), 0);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_stamp_cells TABLE.txt OUT.dat\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<uint8_t> out;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (Trim(text).empty() || Trim(text)[0] == '#') continue;
    std::vector<std::string> parts;
    std::stringstream ss(text);
    for (std::string p; std::getline(ss, p, '|');)
      parts.push_back(Trim(p));
    while (parts.size() < 5)
      parts.emplace_back();
    std::istringstream nums(parts[0]);
    int16_t r[4];
    std::string flags;
    uint16_t lines;
    double h[3];
    if (!(nums >> r[0] >> r[1] >> r[2] >> r[3] >> flags >> lines >> h[0] >> h[1] >> h[2]) || lines < 1 || lines > 3) {
      std::cerr << argv[1] << ": line " << line << " is not a cell\n";
      return 1;
    }
    Put(out, r, sizeof r);
    for (char f : {'F', 'C', 'L'})
      out.push_back(flags.find(f) != std::string::npos ? 1 : 0);
    Put(out, &lines, 2);
    Put(out, h, sizeof h);
    PutText(out, parts[1], 20, line);
    for (int i = 2; i < 5; ++i)
      PutText(out, parts[static_cast<size_t>(i)], 40, line);
  }
  std::ofstream o(argv[2], std::ios::binary);
  o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return o ? 0 : 1;
}
