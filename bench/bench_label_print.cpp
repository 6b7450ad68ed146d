// Printing labels against plain Qt, same run:
//   BM_LabelPrint_Orv       2,000 labels of 60 x 30 mm, each with one text
//                           "[Наименование]" and one EAN-13 over its own
//                           number, prepared into pages by the label report
//                           (values asked for, barcodes encoded by zint,
//                           labels placed in three columns on A4) and every
//                           page drawn on one off-screen QImage
//   BM_LabelPrint_QPainter  the same texts and bar rectangles, worked out
//                           beforehand, drawn directly with QPainter on the
//                           same QImage, page by page
// Both check that the same share of the image came out dark on the last
// page.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "tavlo/TavloPrint.h"
#include "tavlo/forms/TavloLabelRender.h"

using namespace orv::tavlo;

namespace {

constexpr int kLabels = 2000;

std::string Name(int i) {
  return "Деталь " + std::to_string(i);
}

std::string Ean(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "46%010d", i);
  return buf;
}

TReportPage LabelPage() {
  TReportPage page;
  page.PaperWidth = 60;
  page.PaperHeight = 30;
  TReportObject text;
  text.Name = "Memo1";
  text.Text = "[Наименование]";
  text.Left = 8;
  text.Top = 4;
  text.Width = 200;
  text.Height = 20;
  page.Objects.push_back(text);
  TReportObject bar;
  bar.Kind = TObjectKind::okBarcode;
  bar.Name = "BarCode1";
  bar.BarType = bcCodeEAN13;
  bar.CalcCheckSum = true;
  bar.ShowText = false;
  bar.Expression = "Код";
  bar.Left = 8;
  bar.Top = 30;
  bar.Width = 190;
  bar.Height = 70;
  page.Objects.push_back(bar);
  return page;
}

TParamTavlo Sheet() {
  TParamTavlo p;
  p.Page = {0, 9, 210, 297, {10, 10, 10, 10}};
  return p;
}

double DarkShare(const QImage& image) {
  int64_t dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      dark += qGray(line[x]) < 128;
  }
  return static_cast<double>(dark) / (static_cast<double>(image.width()) * image.height());
}

QImage SheetImage() {
  return QImage(static_cast<int>(210 * UnitsPerMm), static_cast<int>(297 * UnitsPerMm), QImage::Format_RGB32);
}

void BM_LabelPrint_Orv(benchmark::State& state) {
  const TPrintReport report = BuildPrintReport(LabelPage(), Sheet());
  QImage image = SheetImage();
  int label = 0;
  const TLabelWalk walk{[&] { label = 0; }, [&] { ++label; }, [&] { return label >= kLabels; }};
  const TGetValue values = [&](const std::string& name, std::string& value) {
    if (name == "Наименование")
      value = Name(label);
    else if (name == "Код")
      value = Ean(label);
    else
      return false;
    return true;
  };
  size_t pages = 0;
  for (auto _ : state) {
    const TPreparedReport prepared = PrepareReport(report, walk, values);
    pages = prepared.Pages.size();
    for (int32_t i = 0; i < static_cast<int32_t>(prepared.Pages.size()); ++i) {
      image.fill(Qt::white);
      QPainter painter(&image);
      DrawPreparedPage(painter, prepared, i, 1.0);
    }
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["dark"] = DarkShare(image);
}
BENCHMARK(BM_LabelPrint_Orv)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(5));

void BM_LabelPrint_QPainter(benchmark::State& state) {
  // The same placement and bars, worked out beforehand.
  const TPrintReport report = BuildPrintReport(LabelPage(), Sheet());
  const TReportObject& text = report.Objects[1];
  const TReportObject& bar = report.Objects[2];
  struct TLabel {
    QPointF At;
    QString Text;
    std::vector<QRectF> Bars;
  };
  std::vector<std::vector<TLabel>> pages;
  const double left = 10 * UnitsPerMm, top = 10 * UnitsPerMm;
  const int perPage = report.Columns * 9;
  for (int i = 0; i < kLabels; ++i) {
    if (i % perPage == 0) pages.emplace_back();
    const int k = i % perPage;
    TLabel l;
    l.At = QPointF(left + (k % report.Columns) * report.LabelWidth, top + (k / report.Columns) * report.BandHeight);
    l.Text = QString::fromStdString(Name(i));
    const TBarcodeBars bars = EncodeBarcode(bcCodeEAN13, Ean(i), true);
    const double module = bar.Width / bars.Modules;
    for (const TBarcodeBars::TBar& b : bars.Bars)
      l.Bars.emplace_back(bar.Left + b.Start * module, bar.Top, b.Width * module, bar.Height);
    pages.back().push_back(std::move(l));
  }
  QImage image = SheetImage();
  QFont font("Arial");
  font.setPixelSize(13);
  for (auto _ : state) {
    for (const std::vector<TLabel>& page : pages) {
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setFont(font);
      for (const TLabel& l : page) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(l.At.x() + text.Left, l.At.y() + text.Top, text.Width, text.Height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, l.Text);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const QRectF& r : l.Bars)
          painter.drawRect(r.translated(l.At));
      }
    }
  }
  state.counters["pages"] = static_cast<double>(pages.size());
  state.counters["dark"] = DarkShare(image);
}
BENCHMARK(BM_LabelPrint_QPainter)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(5));

} // namespace

int main(int argc, char** argv) {
  // QImage and QPainter need an application object for the fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
