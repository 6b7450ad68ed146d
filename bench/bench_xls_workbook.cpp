// A table of 20,000 rows by 10 columns (five text columns drawing on a few
// hundred repeated names, five number columns) written as a workbook
// beside the same table written by the dBase writer, same run:
//   BM_Table_Orv    TXlsWorkbook cells and WorkbookStream (the shared
//                   strings found through the hash map)
//   BM_Table_Dbf    TDbfIII fields and SaveToStream
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/DbfIII.h"
#include "formats/XlsWorkbook.h"
#include "platform/Classes.h"

namespace {

constexpr int Rows = 20000;
constexpr int Cols = 10;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 300; ++i)
      v.push_back("Материал " + std::to_string(i * 7919 % 1000));
    return v;
  }();
  return names;
}

const std::string& TextAt(int r, int c) {
  return Names()[static_cast<size_t>((r * 31 + c * 17) % 300)];
}

double NumberAt(int r, int c) {
  return r * 0.25 + c;
}

void TableOrv(benchmark::State& state) {
  for (auto _ : state) {
    orv::TXlsWorkbook book;
    orv::TXlsWorksheet& sheet = book.AddSheet("Таблица");
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c)
        if (c % 2 == 0)
          sheet.SetText(r, c, TextAt(r, c));
        else
          sheet.SetNumber(r, c, NumberAt(r, c));
    benchmark::DoNotOptimize(book.WorkbookStream());
  }
}

void TableDbf(benchmark::State& state) {
  std::vector<std::string> fields;
  for (int c = 0; c < Cols; ++c)
    fields.push_back("F" + std::to_string(c));
  for (auto _ : state) {
    orv::TDbfIII dbf;
    for (int c = 0; c < Cols; ++c)
      dbf.AddDescriptor(fields[c], c % 2 == 0 ? 'C' : 'N', c % 2 == 0 ? 40 : 12, c % 2 == 0 ? 0 : 2);
    for (int r = 0; r < Rows; ++r) {
      dbf.WriteFieldSym(fields[0], 0, TextAt(r, 0));
      const int32_t rec = dbf.Count();
      for (int c = 1; c < Cols; ++c)
        if (c % 2 == 0)
          dbf.WriteFieldSym(fields[c], rec, TextAt(r, c));
        else
          dbf.WriteFieldNum(fields[c], rec, NumberAt(r, c));
    }
    orv::TMemoryStream s;
    dbf.SaveToStream(s);
    benchmark::DoNotOptimize(s.Size());
  }
}

} // namespace

BENCHMARK(TableOrv)->Name("BM_Table_Orv")->Unit(benchmark::kMillisecond);
BENCHMARK(TableDbf)->Name("BM_Table_Dbf")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
