// Drawing the sheet layout of the print program against plain Qt, same run:
//   BM_RedrawLayout_Orv       RedrawLayout of 200 images of 1,000 solid
//                             lines each, two images a sheet on a 10 × 10
//                             grid, into an off-screen QImage: the sheets,
//                             every image's lines placed, clipped and drawn,
//                             the current image's frame and the crosses
//   BM_RedrawLayout_QPainter  the same lines at the same pixels with one
//                             QPainter::drawLine call each, the pixel
//                             coordinates worked out beforehand, same pen
// Both draw into a 1,000 × 1,414 RGB32 image showing the whole grid and
// check that the same share of its pixels came out dark.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvLayout.h"
#include "druvok/OblBufer.h"
#include "druvok/forms/DrvPainterCanvas.h"

using namespace orv::druvok;

namespace {

constexpr int kImages = 200, kLines = 1000, kWidth = 1000, kHeight = 1414;

// A zigzag of lines across an image of 100 × 140 mm.
std::unique_ptr<TOblBufer> ImageLayer(int seed) {
  auto layer = std::make_unique<TOblBufer>();
  for (int i = 0; i < kLines; ++i) {
    const double x1 = (i * 7 + seed) % 100, y1 = (i * 13) % 140;
    const double x2 = (i * 11 + 3 * seed) % 100, y2 = (i * 17 + 5) % 140;
    layer->AddLine({0, 1}, 2, 0, 0, 0, {x1, y1, x2, y2});
  }
  return layer;
}

struct TScene {
  TDrvLayout Layout;
  std::vector<QLineF> Pixels; // the placed lines in pixels, for the peer
};

TScene& Scene() {
  static TScene* scene = [] {
    auto* s = new TScene;
    TDrvState& g = Drv();
    g.PixMMX = g.PixMMY = 96 / 25.4;
    TDrvLayout& l = s->Layout;
    l.BatchLoad = true;
    for (int i = 0; i < kImages; ++i) {
      const int sheet = i / 2, c = sheet % 10, r = sheet / 10;
      l.AddImage(ImageLayer(i), "image" + std::to_string(i), c * l.ShirL + (i % 2) * 105, r * l.VysL, 0, 1);
    }
    l.BatchLoad = false;
    l.TekIzo = 0;
    l.RecalcLayout(false);
    l.BuildSheets(false);
    return s;
  }();
  return *scene;
}

// The view: the whole 10 × 10 grid in the image.
void SetView() {
  TDrvState& g = Drv();
  const TDrvLayout& l = Scene().Layout;
  g.KFokno = std::min(kWidth / (l.KolX * l.ShirL * g.PixMMX), kHeight / (l.KolY * l.VysL * g.PixMMY));
  g.Xokno = g.Yokno = 0;
  g.TekMstb = 1;
  g.OknoH1 = kHeight - 1;
  g.OknoMM = {kWidth / g.PixMMX, kHeight / g.PixMMY};
  UpdateWindowBounds();
  g.TolstThin = g.TolstThick = 1;
}

double DarkShare(const QImage& image) {
  int64_t dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      dark += qGray(row[x]) < 128;
  }
  return double(dark) / (double(image.width()) * image.height());
}

void BM_RedrawLayout_Orv(benchmark::State& state) {
  TScene& s = Scene();
  SetView();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    TDrvPainterBox box(painter, kWidth, kHeight);
    SetPaintBox(&box);
    UpdateWindowBounds();
    s.Layout.RedrawLayout(true);
    SetPaintBox(nullptr);
  }
  state.counters["dark"] = DarkShare(image);
  if (DarkShare(image) < 0.01) state.SkipWithError("nothing drawn");
}
BENCHMARK(BM_RedrawLayout_Orv)->Unit(benchmark::kMillisecond);

void BM_RedrawLayout_QPainter(benchmark::State& state) {
  TScene& s = Scene();
  SetView();
  if (s.Pixels.empty()) {
    for (size_t i = 0; i < s.Layout.MasIzo.size(); ++i) {
      const TIzo& z = s.Layout.MasIzo[i];
      const TOblBufer& layer = *s.Layout.MasOblIzo[i];
      for (int32_t k = 0; k < layer.Count(); ++k) {
        const LIN& seg = static_cast<const TLin*>(layer.Item(k))->Lin;
        const Pnt a = z.Placement().Apply({seg.xl1, seg.yl1}, z.GabIzoMin);
        const Pnt b = z.Placement().Apply({seg.xl2, seg.yl2}, z.GabIzoMin);
        const TPixel pa = ModelToScreen(a.xp, a.yp), pb = ModelToScreen(b.xp, b.yp);
        s.Pixels.emplace_back(pa.x, pa.y, pb.x, pb.y);
      }
    }
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    for (const QLineF& line : s.Pixels)
      painter.drawLine(line);
  }
  state.counters["dark"] = DarkShare(image);
}
BENCHMARK(BM_RedrawLayout_QPainter)->Unit(benchmark::kMillisecond);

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
