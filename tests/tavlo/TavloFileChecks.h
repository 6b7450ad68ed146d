// Outside readers of the files the label program writes: a CSV file read
// back by Python's csv module (decoding Windows-1251), an XML file parsed
// by xmllint.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace orv::tavlo::test {

// The rows Python's csv reader gets from the file with that delimiter;
// fields separated by 0x1F and rows ended by 0x1E on the way back.
inline std::vector<std::vector<std::string>> CsvReadBack(const std::string& file, const std::string& delimiter) {
  const std::string script = std::filesystem::path(file).string() + ".read.py";
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs("import csv, sys\n"
               "with open(sys.argv[1], encoding='cp1251', newline='') as f:\n"
               "    rows = list(csv.reader(f, delimiter=open(sys.argv[2], encoding='utf-8').read()))\n"
               "sys.stdout.buffer.write(''.join('\\x1f'.join(r) + '\\x1e' for r in rows).encode('utf-8'))\n",
               f);
    std::fclose(f);
  }
  const std::string delimFile = file + ".delim";
  if (FILE* f = std::fopen(delimFile.c_str(), "w")) {
    std::fputs(delimiter.c_str(), f);
    std::fclose(f);
  }
  std::vector<std::vector<std::string>> rows;
  FILE* p = ::popen(("python3 '" + script + "' '" + file + "' '" + delimFile + "'").c_str(), "r");
  if (!p) return rows;
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
    out.append(buf, n);
  if (::pclose(p) != 0) return {{"python failed"}};
  std::vector<std::string> row;
  std::string field;
  for (char c : out) {
    if (c == '\x1f') {
      row.push_back(field);
      field.clear();
    } else if (c == '\x1e') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  return rows;
}

inline bool XmlWellFormed(const std::string& file) {
  return std::system(("xmllint --noout '" + file + "'").c_str()) == 0;
}

inline std::string FileText(const std::string& file) {
  std::string text;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
      text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

} // namespace orv::tavlo::test
