// Turns the readable tolerance table resources/dopusk/Dopusk.txt into the
// tolerance file of the program folder (layout in src/dimensions/Dopusk.h):
//   make_dopusk TABLE.txt DOPUSK.WIN
// The table: a line "bounds" with the upper bounds of the size intervals in
// mm, then one line per field: its name and, for every interval, the upper
// and the lower deviation in micrometres. "#" starts a comment line.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CodePages.h"

namespace {

void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

struct TField {
  std::string Name;
  std::vector<double> Pairs;
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_dopusk TABLE.txt DOPUSK.WIN\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<double> bounds;
  std::vector<TField> fields;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::istringstream words(text);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    std::vector<double> numbers;
    for (double v; words >> v;)
      numbers.push_back(v);
    if (!words.eof()) {
      std::cerr << argv[1] << ": line " << line << " holds a word that is no number\n";
      return 1;
    }
    if (first == "bounds") {
      for (size_t k = 0; k < numbers.size(); ++k)
        if (!std::isfinite(numbers[k]) || (k > 0 && numbers[k] <= numbers[k - 1])) {
          std::cerr << argv[1] << ": line " << line << ": the bounds must ascend\n";
          return 1;
        }
      bounds = numbers;
      continue;
    }
    if (bounds.empty() || numbers.size() != 2 * bounds.size()) {
      std::cerr << argv[1] << ": line " << line << ": a field needs two deviations per interval after the bounds\n";
      return 1;
    }
    std::string name = orv::Utf8ToAnsi(first);
    if (name.size() > 6) {
      std::cerr << argv[1] << ": line " << line << ": the name \"" << first << "\" is longer than 6 characters\n";
      return 1;
    }
    name.resize(6, ' ');
    fields.push_back({name, numbers});
  }
  if (bounds.empty() || fields.empty()) {
    std::cerr << argv[1] << ": no bounds or no fields\n";
    return 1;
  }
  std::vector<uint8_t> out;
  const int32_t N = static_cast<int32_t>(bounds.size()), M = static_cast<int32_t>(fields.size());
  Put(out, &N, 4);
  Put(out, &M, 4);
  Put(out, bounds.data(), bounds.size() * 8);
  for (const TField& f : fields)
    Put(out, f.Name.data(), 6);
  for (const TField& f : fields)
    Put(out, f.Pairs.data(), f.Pairs.size() * 8);
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
