// Building a frame panel of the legacy 3D frame beside the bare GLU
// tessellation of the same contours, in one run. The panel is a type-3
// block of 2000 x 1000 x 16 with n round holes of radius 4 on a grid.
// Ours: AddPanelM, from the block's outline elements to its prisms (chords
// of the circles, splitting into contours, nesting, triangulation, one
// prism per triangle). GLU: the same outline points (the rectangle and the
// chords our side cuts the circles into) fed to one reused tessellator
// with the edge-flag callback (independent triangles, as ours gets them),
// the vertices given as prepared arrays and the triangles collected as
// index triples. Before timing, our prism count is checked against GLU's
// triangle count.
#include <benchmark/benchmark.h>

#include <GL/glu.h>

#include <memory>
#include <vector>

#include "doc2d/Karkas3D.h"
#include "draw2d/gprdat.h"

using namespace orv;

namespace {

constexpr double Width = 2000, Height = 1000, Radius = 4;

std::vector<Pnt> HoleCentres(int n) {
  const int cols = n >= 200 ? 20 : 5, rows = (n + cols - 1) / cols;
  std::vector<Pnt> c;
  for (int i = 0; i < n; ++i)
    c.push_back({Width * (i % cols + 1) / (cols + 1), Height * (i / cols + 1) / (rows + 1)});
  return c;
}

std::unique_ptr<TBlockM> Panel(int holes) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  const TPColor color{0x808080, false};
  auto b = std::make_unique<TBlockM>(3, color);
  b->Z = 16;
  TOblBufer* layer = b->KonturLayer();
  const Pnt r[4] = {{0, 0}, {Width, 0}, {Width, Height}, {0, Height}};
  for (int i = 0; i < 4; ++i)
    NewLin(layer, color, 1, 0, 0, 0, LIN::Of(r[i], r[(i + 1) % 4]));
  for (const Pnt& c : HoleCentres(holes))
    NewOkr(layer, color, 1, 0, OKR{c.xp, c.yp, Radius});
  return b;
}

// The contours as our side cuts them: the rectangle, then each circle's chords.
std::vector<std::vector<GLdouble>> Contours(int holes) {
  std::vector<std::vector<GLdouble>> out;
  out.push_back({0, 0, 0, Width, 0, 0, Width, Height, 0, 0, Height, 0});
  for (const Pnt& c : HoleCentres(holes)) {
    karkas3d::TKontur k;
    karkas3d::AddOkrToKontur(c.xp, c.yp, Radius, k);
    std::vector<GLdouble> pts;
    for (int32_t i = 0; i < k.Count(); ++i)
      pts.insert(pts.end(), {k.Items(i).L().xl1, k.Items(i).L().yl1, 0});
    out.push_back(std::move(pts));
  }
  return out;
}

struct TGluRun {
  std::vector<GLdouble> Extra; // crossings (none expected here)
  std::vector<int> Indexes;
  const GLdouble* Base = nullptr;
  bool Flag = false;
};

void GLAPIENTRY OnVertex(void* v, void* data) {
  auto* run = static_cast<TGluRun*>(data);
  run->Indexes.push_back(static_cast<int>(static_cast<const GLdouble*>(v) - run->Base) / 3);
}
void GLAPIENTRY OnEdge(GLboolean f, void* data) {
  static_cast<TGluRun*>(data)->Flag = f != GL_FALSE;
}
void GLAPIENTRY OnCombine(GLdouble c[3], void* d[4], GLfloat w[4], void** out, void* data) {
  (void)d, (void)w;
  auto* run = static_cast<TGluRun*>(data);
  run->Extra.insert(run->Extra.end(), c, c + 3);
  *out = d[0];
}

int GluTriangles(GLUtesselator* tess, std::vector<GLdouble>& all, const std::vector<size_t>& starts, TGluRun& run) {
  run.Indexes.clear();
  run.Extra.clear();
  run.Base = all.data();
  gluTessBeginPolygon(tess, &run);
  for (size_t c = 0; c + 1 < starts.size(); ++c) {
    gluTessBeginContour(tess);
    for (size_t i = starts[c]; i < starts[c + 1]; i += 3)
      gluTessVertex(tess, &all[i], &all[i]);
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  return static_cast<int>(run.Indexes.size() / 3);
}

int OurPrisms(TBlockM& b) {
  karkas3d::TModel3D model(1, "");
  return model.AddPanelM(&b).Count();
}

struct TGluSetup {
  explicit TGluSetup(int holes) : Tess(gluNewTess()) {
    for (auto& c : Contours(holes)) {
      starts.push_back(all.size());
      all.insert(all.end(), c.begin(), c.end());
    }
    starts.push_back(all.size());
    gluTessCallback(Tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(Tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdge));
    gluTessCallback(Tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessNormal(Tess, 0, 0, 1);
  }
  ~TGluSetup() { gluDeleteTess(Tess); }
  GLUtesselator* Tess;
  std::vector<GLdouble> all;
  std::vector<size_t> starts;
  TGluRun run;
};

void BM_FrameHoles_Orv(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  auto b = Panel(holes);
  TGluSetup glu(holes);
  const int expected = GluTriangles(glu.Tess, glu.all, glu.starts, glu.run);
  if (OurPrisms(*b) != expected) {
    state.SkipWithError("our prism count differs from GLU's triangle count");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(OurPrisms(*b));
  state.counters["prisms"] = expected;
}

void BM_FrameHoles_Glu(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  TGluSetup glu(holes);
  int n = 0;
  for (auto _ : state) {
    n = GluTriangles(glu.Tess, glu.all, glu.starts, glu.run);
    benchmark::DoNotOptimize(n);
  }
  state.counters["prisms"] = n;
}

} // namespace

BENCHMARK(BM_FrameHoles_Orv)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHoles_Glu)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
