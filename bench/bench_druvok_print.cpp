// Printing a sheet to PDF against Qt's plain PDF writer, same run:
//   BM_Print_Orv     a sheet of 90,909 lines (9,091 runs of ten connected
//                    segments, solid thick and thin with every tenth run
//                    dashed) and 9,091 stroke-font texts placed on the
//                    layout and printed through TDrvQPrinter into a PDF file
//   BM_Print_QtPdf   QPdfWriter at the same resolution drawing the same
//                    runs as one QPainter::drawPolyline each, same pens,
//                    and the same texts with QPainter::drawText in a
//                    system font of the same height
// Both count the bytes of the file they wrote ("bytes").
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvPrint.h"
#include "druvok/DrvText.h"
#include "druvok/DrvTexts.h"
#include "druvok/OblBufer.h"
#include "druvok/forms/DrvQPrinter.h"

using namespace orv::druvok;

namespace {

constexpr int kSegments = 10;
constexpr double kDpi = 1200;

int Runs() {
  return orv::bench::SmokeRun() ? 91 : 9091;
}

struct TRun {
  std::vector<Pnt> Points;
  int16_t Type;
  std::string Text;
  Pnt TextAt;
  double TextHeight;
};

// Runs on a grid of 91 columns over the 200 × 287 mm sheet.
const std::vector<TRun>& Scene() {
  static const std::vector<TRun> runs = [] {
    std::vector<TRun> v;
    const int n = Runs();
    for (int i = 0; i < n; ++i) {
      const int col = i % 91, row = i / 91;
      const double x = 1 + col * 2.18, y = 2 + row * 2.84;
      TRun r;
      r.Type = i % 10 == 9 ? 3 : (i % 3 == 0 ? 1 : 2);
      for (int k = 0; k <= kSegments; ++k)
        r.Points.push_back({x + k * 0.19, y + (k % 2) * 0.9 + (k % 3) * 0.2});
      r.Text = "П" + std::to_string(i % 1000);
      r.TextAt = {x, y + 1.5};
      r.TextHeight = 0.9;
      v.push_back(std::move(r));
    }
    return v;
  }();
  return runs;
}

std::unique_ptr<TOblBufer> SheetLayer() {
  auto layer = std::make_unique<TOblBufer>();
  for (const TRun& r : Scene()) {
    for (size_t k = 1; k < r.Points.size(); ++k) {
      auto l = std::make_unique<TLin>(TPColor{0x202020, 0}, r.Type, 0, 0, 0);
      l->Lin = MakeLin(r.Points[k - 1], r.Points[k]);
      layer->Add(std::move(l));
    }
    layer->Add(std::make_unique<TStrokeText>(0x800000, 75, r.Text, r.TextAt, 1, r.TextHeight, 0));
  }
  return layer;
}

int64_t FileSize(const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::string OutFile(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".pdf")).string();
}

constexpr TDrvLineWidthsMM kWidths{0.5, 0.18, 0.1, false};

void BM_Print_Orv(benchmark::State& state) {
  const std::string pdf = OutFile("orv_bench_print_");
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetDrvState();
    ResetCommandTexts();
    Drv().PrintBlack = 0;
    Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
    std::filesystem::remove(pdf);
    auto layer = SheetLayer();
    state.ResumeTiming();
    {
      TDrvQPrinter printer(pdf);
      TDrvPrinterState ps;
      TDrvLayout layout;
      SetUpPrinter(&printer, ps, layout);
      layout.AddImage(std::move(layer), "sheet", 0, 0, 0, 1);
      layout.RecalcLayout(false);
      if (PrintSheets(printer, ps, layout, kWidths) != TDrvPrintResult::Printed) state.SkipWithError("not printed");
    }
    bytes = FileSize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove(pdf);
  ResetDrvState();
}
BENCHMARK(BM_Print_Orv)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(2));

void BM_Print_QtPdf(benchmark::State& state) {
  const std::string pdf = OutFile("orv_bench_qtpdf_");
  const double px = kDpi / 25.4;
  // The pixel coordinates of the runs, y down from the sheet's top.
  std::vector<QPolygonF> polys;
  for (const TRun& r : Scene()) {
    QPolygonF p;
    for (Pnt q : r.Points)
      p << QPointF(q.xp * px, (287 - q.yp) * px);
    polys.push_back(p);
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    {
      QPdfWriter writer(QString::fromStdString(pdf));
      writer.setResolution(static_cast<int>(kDpi));
      writer.setPageSize(QPageSize(QPageSize::A4));
      QPainter painter(&writer);
      QFont font("Sans");
      font.setPixelSize(static_cast<int>(0.9 * px));
      painter.setFont(font);
      const QPen thick(QColor(0x20, 0x20, 0x20), static_cast<int>(0.5 * px + 0.5));
      const QPen thin(QColor(0x20, 0x20, 0x20), static_cast<int>(0.18 * px + 0.5));
      QPen dashed = thin;
      dashed.setStyle(Qt::DashLine);
      const QPen text(QColor(0, 0, 0x80));
      const auto& scene = Scene();
      for (size_t i = 0; i < scene.size(); ++i) {
        const TRun& r = scene[i];
        painter.setPen(r.Type == 1 ? thick : r.Type == 3 ? dashed : thin);
        painter.drawPolyline(polys[i]);
        painter.setPen(text);
        painter.drawText(QPointF(r.TextAt.xp * px, (287 - r.TextAt.yp) * px), QString::fromStdString(r.Text));
      }
    }
    bytes = FileSize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove(pdf);
}
BENCHMARK(BM_Print_QtPdf)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(2));

} // namespace

int main(int argc, char** argv) {
  // The PDF writers need an application object for the fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
