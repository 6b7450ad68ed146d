// Redrawing a drawing on a 1920 x 1080 image, beside Qt drawing the same
// pixel segments, in the same run.
//
//   BM_Redraw_Orv     20,000 segments of the line types 1..9 (every tenth
//                     with end marks) through DrawLinElement and 2,000
//                     texts of 20 characters through DrawTextElement, on
//                     the QPainter canvas of a QImage
//   BM_Redraw_Qt      QPainter::drawLines of the pixel segments the first
//                     side drew (recorded once, before timing) on the same
//                     kind of image
//
// The first side should take at most 3 times the second. The Qt sides need
// Qt Gui and the canvas library (orv_doc2d_qt) on the benchmark's link
// line; without them only the drawing into a recording canvas is timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "doc2d/LineDraw2D.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/gprdat.h"

#if __has_include(<QImage>)
#include <QImage>
#include <QPainter>

#include "doc2d/qt/QtCanvas2D.h"
#define ORV_BENCH_QT 1
#endif

using namespace orv;

namespace {

constexpr int32_t W = 1920, H = 1080;

struct TScene {
  std::vector<LIN> Lines;
  std::vector<int32_t> Types;
  std::vector<StrTxtNew> Texts;
};

const TScene& Scene() {
  static const TScene s = [] {
    TScene r;
    uint32_t seed = 12345;
    auto rnd = [&]() {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 20000; ++i) {
      double x = rnd() * 480, y = rnd() * 270, a = rnd() * 6.283, l = 5 + rnd() * 80;
      r.Lines.push_back({x, y, x + l * std::cos(a), y + l * std::sin(a)});
      r.Types.push_back(1 + i % 9);
    }
    for (int i = 0; i < 2000; ++i) {
      StrTxtNew t;
      t.txt = "Panel " + std::to_string(1000 + i) + " ABCDEFGHIJ";
      t.txt.resize(20, 'x');
      t.tp = {rnd() * 400, rnd() * 260};
      t.hsim = 3.5;
      t.sug = 1;
      t.naksim = 75;
      t.nakstr = rnd();
      r.Texts.push_back(t);
    }
    return r;
  }();
  return s;
}

void SetUpView(IPaintBox2D* box) {
  TGprDat& g = Gpr();
  g.TekMstb = 1;
  g.KfEd = 1;
  g.KFokno = 1;
  g.PixMMX = g.PixMMY = 4;
  g.Xokno = g.Yokno = 0;
  g.NizOkna = H;
  g.GranOkna1 = {0, 0};
  g.GranOkna2 = {W / 4.0, H / 4.0};
  g.TekPaintBox = box;
  g.TekCanvas = box->Canvas();
}

void Redraw() {
  const TScene& s = Scene();
  for (size_t i = 0; i < s.Lines.size(); ++i) {
    int32_t marks = i % 10 == 0 ? 1 : 0;
    DrawLinElement(1, 0, s.Types[i], nullptr, s.Lines[i], marks, marks);
  }
  for (const StrTxtNew& t : s.Texts)
    DrawTextElement(1, 0xFF0000, t);
}

void BM_Redraw_Recording(benchmark::State& state) {
  for (auto _ : state) {
    TRecordingPaintBox2D box(W, H);
    SetUpView(&box);
    Redraw();
    benchmark::DoNotOptimize(box.Recording().Records.size());
  }
  Gpr().TekPaintBox = nullptr;
  Gpr().TekCanvas = nullptr;
}
BENCHMARK(BM_Redraw_Recording)->Unit(benchmark::kMillisecond);

#ifdef ORV_BENCH_QT
void BM_Redraw_Orv(benchmark::State& state) {
  TQImagePaintBox2D box(W, H);
  SetUpView(&box);
  for (auto _ : state) {
    Redraw();
    benchmark::DoNotOptimize(box.Image().constBits());
  }
  Gpr().TekPaintBox = nullptr;
  Gpr().TekCanvas = nullptr;
}
BENCHMARK(BM_Redraw_Orv)->Unit(benchmark::kMillisecond);

void BM_Redraw_Qt(benchmark::State& state) {
  std::vector<QLine> lines;
  {
    TRecordingPaintBox2D rec(W, H);
    SetUpView(&rec);
    Redraw();
    for (const auto& r : rec.Recording().Of(TRecordingCanvas2D::TOp::Line))
      lines.emplace_back(r.Points[0].X, r.Points[0].Y, r.Points[1].X, r.Points[1].Y);
    Gpr().TekPaintBox = nullptr;
    Gpr().TekCanvas = nullptr;
  }
  QImage image(W, H, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 0));
  for (auto _ : state) {
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["segments"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_Redraw_Qt)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
