// Files and outside readers of the estimate tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../../support/FileTestSupport.h"

namespace estimate::test {

inline void WriteText(const std::string& file, const std::string& text) {
  std::ofstream f(file, std::ios::binary);
  f << text;
}

inline std::string ReadText(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What a python3 program prints that reads the file with xml.etree: `body`
// works on `root` (the document's root element).
inline std::string PyXml(const std::string& file, const std::string& body) {
  const std::string script = file + ".py";
  WriteText(script, "import sys, xml.etree.ElementTree as ET\nroot = ET.parse(sys.argv[1]).getroot()\n" + body + "\n");
  std::string out = orv::test::RunCommand("python3 '" + script + "' '" + file + "' 2>&1");
  std::filesystem::remove(script);
  return out;
}

inline std::string FixturePath(const std::string& name) {
  return std::string(ORV_FIXTURES_DIR) + "/estimate/" + name;
}

} // namespace estimate::test
