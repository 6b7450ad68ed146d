// The Qt side of the 2D preview benchmarks: the pixel segments one preview
// pass of a command draws, recorded once, and QPainter drawing the same
// segments with the same not-XOR raster operation on an image of the
// screen's size.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLine>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Bench2DWindow.h"
#include "doc2d/qt/QtCanvas2D.h"

namespace orv::bench {

// The segments one pass of a preview draws: TPass is built on a
// recording paint box, the recording cleared, and its Pass() run once; a
// pass of fewer than `least` segments stops the run.
template <class TPass> std::vector<QLine> RecordedPassLines(size_t least) {
  std::vector<QLine> lines;
  {
    auto box = std::make_unique<TRecordingPaintBox2D>(W, H);
    TRecordingPaintBox2D* rec = box.get();
    TPass pass(std::move(box));
    rec->Recording().Records.clear();
    pass.Pass();
    for (const auto& r : rec->Recording().Of(TRecordingCanvas2D::TOp::Line))
      lines.emplace_back(r.Points[0].X, r.Points[0].Y, r.Points[1].X, r.Points[1].Y);
  }
  if (lines.size() < least) {
    std::fprintf(stderr, "segments recorded: %zu\n", lines.size());
    std::abort();
  }
  return lines;
}

// QPainter::drawLines of the segments, not-XOR, once per iteration.
inline void DrawLinesNotXor(benchmark::State& state, const std::vector<QLine>& lines) {
  QImage image(W, H, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 0));
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  for (auto _ : state) {
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["segments"] = static_cast<double>(lines.size());
}

} // namespace orv::bench
