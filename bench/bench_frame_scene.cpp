// Hidden-line removal of the legacy 3D frame beside a plain z-buffer render
// of the same scene, in one run.
//
// The scene: cabinets of 40 frame panels (two sides, top, bottom, back,
// two doors, shelves, partitions and drawer fronts; the two sides with 20
// round holes each, one door with an arc corner), seen obliquely (scene
// angles 0.4, -0.6, 0); one cabinet, and ten side by side (400 panels, ten
// models).
// Ours: TScena::ZapolniSpLine3D and TScena::HideLine under mdHideLine (the
// lines of every face in the view, then their splitting and removal).
// OSMesa: the same prisms' faces as triangles (fans of each face), put into
// the view on the CPU once, drawn with one glDrawArrays under an
// orthographic projection, depth test on, into a 2048 x 2048 off-screen
// buffer after a colour and depth clear, glFinish included; llvmpipe with
// one thread (LP_NUM_THREADS=1).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "doc2d/Karkas3D.Scene.h"
#include "draw2d/gprdat.h"
#include "platform/gl/OSMesaContext.h"

using namespace orv;
using namespace orv::karkas3d;

namespace {

constexpr int Side = 2048;
constexpr double W = 800, H = 2000, D = 500, T = 16;
const TPColor Colour{0x808080, false};

std::unique_ptr<TBlockM> Block(int32_t type, Pnt3 p, const std::vector<Pnt>& outline, int holes = 0,
                               bool arcCorner = false) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  auto b = std::make_unique<TBlockM>(type, Colour);
  b->p = p;
  b->Z = T;
  TOblBufer* layer = b->KonturLayer();
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Pnt a = outline[i], c = outline[(i + 1) % n];
    if (arcCorner && i == 1) {
      // The corner between the second and third edges is rounded (r 50).
      NewLin(layer, Colour, 1, 0, 0, 0, LIN::Of(a, {c.xp, c.yp - 50}));
      DUGA d;
      d.ORN = 1;
      d.XD1 = c.xp, d.YD1 = c.yp - 50, d.XD2 = c.xp - 50, d.YD2 = c.yp, d.XDC = c.xp - 50, d.YDC = c.yp - 50;
      NewDug(layer, Colour, 1, 0, 0, 0, d);
      continue;
    }
    if (arcCorner && i == 2) {
      NewLin(layer, Colour, 1, 0, 0, 0, LIN::Of({a.xp - 50, a.yp}, c));
      continue;
    }
    NewLin(layer, Colour, 1, 0, 0, 0, LIN::Of(a, c));
  }
  for (int h = 0; h < holes; ++h)
    NewOkr(layer, Colour, 1, 0, OKR{outline[0].xp + 40 + 40 * (h % 10), outline[0].yp + 100 + 900 * (h / 10), 4});
  return b;
}

std::vector<Pnt> Rect(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// One cabinet's 40 panel blocks.
std::vector<std::unique_ptr<TBlockM>> Cabinet() {
  std::vector<std::unique_ptr<TBlockM>> out;
  // Sides (normal x) with holes, partitions.
  out.push_back(Block(1, {0, 0, 0}, Rect(0, 0, D, H), 20));
  out.push_back(Block(1, {0, 0, W - T}, Rect(0, 0, D, H), 20));
  for (int i = 0; i < 10; ++i)
    out.push_back(Block(1, {0, 0, 100 + 55.0 * i}, Rect(0, T, D - 20, 700)));
  // Top, bottom and shelves (normal y).
  out.push_back(Block(2, {0, H - T, 0}, Rect(T, 0, W - T, D)));
  out.push_back(Block(2, {0, 0, 0}, Rect(T, 0, W - T, D)));
  for (int i = 0; i < 13; ++i)
    out.push_back(Block(2, {0, 700 + 90.0 * i, 0}, Rect(T, 0, W - T, D - 20)));
  // Back, doors (one with an arc corner) and drawer fronts (normal z).
  out.push_back(Block(3, {-D, 0, 0}, Rect(0, 0, W, H)));
  out.push_back(Block(3, {T, 0, 0}, Rect(0, 700, W / 2, H)));
  out.push_back(Block(3, {T, 0, 0}, Rect(W / 2, 700, W, H), 0, true));
  for (int i = 0; i < 10; ++i)
    out.push_back(Block(3, {T, 0, 0}, Rect(0, 70.0 * i, W, 70.0 * i + 65)));
  return out;
}

struct TBench {
  std::vector<std::unique_ptr<TBlockM>> Blocks;
  TScena Scene;
  std::vector<float> Triangles; // x, y, z in the view
  float Lo[3] = {1e30f, 1e30f, 1e30f}, Hi[3] = {-1e30f, -1e30f, -1e30f};

  explicit TBench(int cabinets) {
    Scene.FiX = 0.4;
    Scene.FiY = -0.6;
    for (int c = 0; c < cabinets; ++c) {
      auto m = std::make_unique<TModel3D>(c, "cabinet");
      m->MetodDrawModel = mdHideLine;
      m->X = c * (W + 100);
      for (auto& b : Cabinet()) {
        m->AddPanelM(b.get());
        Blocks.push_back(std::move(b));
      }
      Scene.Add(std::move(m));
    }
    GatherTriangles();
  }

  // Every face of every prism as a fan, put into the view.
  void GatherTriangles() {
    TMatrixScope scope;
    TSumMatrix& view = SumMatrix();
    view.Sdvig(Scene.X, Scene.Y, Scene.Z);
    view.Rotate(Scene.FiX, Scene.FiY, Scene.FiZ);
    for (int32_t mi = 0; mi < Scene.Count(); ++mi) {
      TModel3D& m = Scene.Items(mi);
      TMatrixScope ms;
      SumMatrix().Sdvig(m.X, m.Y, m.Z);
      SumMatrix().Rotate(m.FiX, m.FiY, m.FiZ);
      for (int32_t pi = 0; pi < m.Count(); ++pi) {
        TPanel3D& p = m.Items(pi);
        TMatrixScope ps;
        SumMatrix().Sdvig(p.X, p.Y, p.Z);
        SumMatrix().Rotate(p.FiX, p.FiY, p.FiZ);
        for (int32_t r = 0; r < p.Count(); ++r)
          for (int32_t f = 0; f < p.Items(r).Count(); ++f) {
            const TPoligon& face = p.Items(r).Items(f);
            for (int32_t e = 1; e + 1 < face.Count(); ++e)
              for (const ZPoint3D& q : {face.Items(0).L3D.p1, face.Items(e).L3D.p1, face.Items(e + 1).L3D.p1}) {
                const ZPoint3D v = SumMatrix().GetKoord(q);
                const float xyz[3] = {float(v.x), float(v.y), float(v.z)};
                for (int k = 0; k < 3; ++k) {
                  Triangles.push_back(xyz[k]);
                  Lo[k] = std::min(Lo[k], xyz[k]);
                  Hi[k] = std::max(Hi[k], xyz[k]);
                }
              }
          }
      }
    }
  }
};

TBench& Bench(int cabinets) {
  static TBench one(1), ten(10);
  return cabinets == 1 ? one : ten;
}

void BM_FrameScene_Orv(benchmark::State& state) {
  TBench& b = Bench(static_cast<int>(state.range(0)));
  int64_t lines = 0;
  for (auto _ : state) {
    b.Scene.ZapolniSpLine3D();
    b.Scene.HideLine();
  }
  for (int32_t mi = 0; mi < b.Scene.Count(); ++mi)
    for (int32_t pi = 0; pi < b.Scene.Items(mi).Count(); ++pi) {
      const TPanel3D& p = b.Scene.Items(mi).Items(pi);
      for (int32_t r = 0; r < p.Count(); ++r)
        for (int32_t f = 0; f < p.Items(r).Count(); ++f)
          lines += p.Items(r).Items(f).SpLine3D.Count();
    }
  state.counters["panels"] = 40.0 * state.range(0);
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_FrameScene_OSMesa(benchmark::State& state) {
  TBench& b = Bench(static_cast<int>(state.range(0)));
  TOSMesaContext ctx(Side, Side);
  ctx.MakeCurrent();
  glViewport(0, 0, Side, Side);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double pad = 10;
  glOrtho(b.Lo[0] - pad, b.Hi[0] + pad, b.Lo[1] - pad, b.Hi[1] + pad, -(b.Hi[2] + pad), -(b.Lo[2] - pad));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, b.Triangles.data());
  const GLsizei count = static_cast<GLsizei>(b.Triangles.size() / 3);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.5f, 0.5f, 0.5f);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  state.counters["panels"] = 40.0 * state.range(0);
  state.counters["triangles"] = count / 3.0;
}

BENCHMARK(BM_FrameScene_Orv)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameScene_OSMesa)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "1", 1);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
