// Writing specification files beside one raw write of the same bytes, in
// one run.
//
//   BM_Txt_Orv       SaveToTXT of a table of n rows x 8 columns (header,
//                    caption and footer lines, CR LF, Windows-1251, the
//                    file replaced atomically)
//   BM_Txt_RawWrite  the bytes of that file, made once outside the timing,
//                    written with one write into a new file
//   BM_Dbf_Orv       SaveToDBF of the same table with eight visible fields
//                    of the panel format (two of them numeric)
//   BM_Dbf_RawWrite  the bytes of that file written with one write
//   BM_*_AtomicWrite the same bytes through WriteFileAtomically (a new file
//                    beside the old one, flushed to the disk, renamed over
//                    it): what every save of a user's file costs at least
//   BM_Xls_Orv       one run of the drawing maker: 50 Save calls of a table
//                    of 200 rows x 8 columns (a column format with two
//                    numeric columns) onto one worksheet, each writing the
//                    whole workbook again
//   BM_Xls_RawWrite  50 writes of the final workbook's bytes
//
// n = 10,000. Before timing, the raw side's bytes are the file our side
// wrote, so both write exactly the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRun.h"

#include "base/OrvParams.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/Drawings.Specifications.Xls.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

constexpr int32_t Rows = 10000;

std::string Folder() {
  static const orv::bench::TBenchTempFolder folder("bench_specfiles");
  return folder.Path();
}

TSpecificTable& Table() {
  static TSpecificTable* t = [] {
    static TOvParams params("", false);
    SetOvParams(&params);
    const TOutInfoColumnType kinds[] = {octPosition, octName,      octDetail, octMaterial,
                                        octArticul,  octThickness, octCount,  octPaz};
    TOutInfoFormat& f = DrawingsParams()->ActiveSet()->Specif().OutInfoFormatPanel;
    for (int32_t i = 0; i < f.Count(); ++i)
      f.Item(i)->Visible = std::find(std::begin(kinds), std::end(kinds), f.Item(i)->Column()) != std::end(kinds);
    auto* table = new TSpecificTable(8, Rows + 1);
    table->AddRef();
    table->AddHeaderLine("Изделие", "Шкаф");
    table->AddCaptionLine("Спецификация на ЛДСП 16");
    table->AddFooterLine("1 - Дуб(0.4мм)");
    const char* captions[] = {"Поз.", "Наименование", "Код", "Материал", "Артикул", "Толщина", "Кол.", "Паз"};
    for (int32_t c = 0; c < 8; ++c)
      table->SetCells(c, 0, captions[c]);
    for (int32_t r = 1; r <= Rows; ++r) {
      const std::string pos = std::to_string(r);
      table->SetCells(0, r, pos);
      table->SetCells(1, r, "Полка " + pos);
      table->SetCells(2, r, "Шкаф." + pos);
      table->SetCells(3, r, "ЛДСП Дуб");
      table->SetCells(4, r, "A-" + pos);
      table->SetCells(5, r, "16");
      table->SetCells(6, r, std::to_string(r % 7 + 1));
      table->SetCells(7, r, "П1");
    }
    return table;
  }();
  return *t;
}

void RawWrite(benchmark::State& state, const std::string& ours, int32_t times = 1) {
  const std::vector<uint8_t> bytes = ReadFileBytes(ours);
  const std::string target = Folder() + "raw.bin";
  for (auto _ : state)
    for (int32_t k = 0; k < times; ++k) {
      const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
      ::close(fd);
    }
  state.SetBytesProcessed(int64_t(state.iterations()) * times * int64_t(bytes.size()));
}

void AtomicWrite(benchmark::State& state, const std::string& ours) {
  const std::vector<uint8_t> bytes = ReadFileBytes(ours);
  const std::string target = Folder() + "atomic.bin";
  for (auto _ : state)
    WriteFileAtomically(target, bytes.data(), bytes.size());
}

constexpr int32_t XlsTables = 50, XlsRows = 200;

class TKindsFormat : public TOutInfoFormat {
public:
  TKindsFormat() {
    const std::pair<const char*, TOutInfoColumnType> columns[] = {
        {"Поз.", octPosition},   {"Наименование", octName}, {"Код", octDetail}, {"Материал", octMaterial},
        {"Артикул", octArticul}, {"Толщина", octThickness}, {"Кол.", octCount}, {"Паз", octPaz}};
    for (const auto& [caption, kind] : columns)
      AddColumn(caption, kind);
  }
};

TSpecificTable& XlsTable() {
  static TSpecificTable* t = [] {
    Table(); // the settings
    OvParams()->Paths().TXT.SetPath(Folder());
    auto* table = new TSpecificTable(8, XlsRows + 1);
    table->AddRef();
    table->Name = "Шкаф";
    table->AddHeaderLine("Изделие", "Шкаф");
    table->AddHeaderLine("Количество", "2");
    table->AddCaptionLine("Спецификация на ЛДСП 16");
    table->AddFooterLine("1 - Дуб(0.4мм)");
    for (int32_t r = 0; r <= XlsRows; ++r)
      for (int32_t c = 0; c < 8; ++c)
        table->SetCells(c, r, Table().Cells(c, r));
    return table;
  }();
  return *t;
}

// One run; the file it wrote.
std::string XlsRun() {
  static TKindsFormat format;
  const TSpecificTable& table = XlsTable(); // the settings and the folder first
  TSaveToXLS xls("bench_specfiles_" + std::to_string(getpid()));
  for (int32_t k = 0; k < XlsTables; ++k)
    xls.Save(table, false, &format);
  if (xls.IsError()) std::abort();
  return xls.FileName();
}

void BM_Txt_Orv(benchmark::State& state) {
  for (auto _ : state)
    TTableSpecifExport::SaveToTXT(Table(), Folder() + "spec", false, "----");
}
void BM_Txt_RawWrite(benchmark::State& state) {
  RawWrite(state, TTableSpecifExport::SaveToTXT(Table(), Folder() + "spec", false, "----"));
}
void BM_Dbf_Orv(benchmark::State& state) {
  for (auto _ : state)
    TTableSpecifExport::SaveToDBF(Table(), Folder() + "spec.dbf", false);
}
void BM_Dbf_RawWrite(benchmark::State& state) {
  RawWrite(state, TTableSpecifExport::SaveToDBF(Table(), Folder() + "spec.dbf", false));
}

void BM_Txt_AtomicWrite(benchmark::State& state) {
  AtomicWrite(state, TTableSpecifExport::SaveToTXT(Table(), Folder() + "spec", false, "----"));
}
void BM_Dbf_AtomicWrite(benchmark::State& state) {
  AtomicWrite(state, TTableSpecifExport::SaveToDBF(Table(), Folder() + "spec.dbf", false));
}
void BM_Xls_Orv(benchmark::State& state) {
  for (auto _ : state)
    XlsRun();
}
void BM_Xls_RawWrite(benchmark::State& state) {
  const std::string file = XlsRun();
  RawWrite(state, file, XlsTables);
  std::remove(file.c_str());
}

} // namespace

BENCHMARK(BM_Txt_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Txt_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbf_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbf_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Txt_AtomicWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbf_AtomicWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xls_Orv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xls_RawWrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
