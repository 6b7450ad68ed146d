// Frames of a 5,000-panel model on the off-screen OpenGL context (OSMesa,
// llvmpipe), 1024 x 768, in each draw mode, beside the same triangles drawn
// as plain vertex arrays in the same run.
//
// Ours: one TGLRenderer::PaintViewport per frame (background, lights,
// camera, DrawScene of the mode with all its passes, EndRender) over 5,000
// panels (600 x 400 x 16 boxes of 12 triangles with visible face edges) in
// an oblique view fitting the model; the panels use eight colour materials.
// Baseline: the same triangles, gathered per material into one vertex
// and normal array each, drawn with one glDrawArrays per material under the
// same matrices and light, no other state changes, after a depth and colour
// clear. The baseline sets every state it depends on itself (filled
// polygons, no blending, alpha or stencil test, no polygon offset or
// texture, default masks), so nothing a frame of ours leaves behind -- a
// line mode's GL_LINE polygon mode, say -- slows it or changes what it
// draws; it runs first, before any frame of ours has churned the heap.
// Both end with glFinish. Counters: frames per second, texture
// uploads during the timed frames (steady state: 0), and draw calls of one
// frame (array draws and glBegin batches; the baseline's one per material).
//
// A second baseline draws the picture of each mode the plainest way: the
// same passes as ours (the lines without the depth test in grey, the
// triangles into the depth buffer alone, pushed back by the same polygon
// offset, the lines over them with the depth test; or the lit triangles and
// then the lines) from client arrays, the triangles one glDrawArrays per
// material and the edges (every flagged side of every triangle, in the
// order and direction our edge arrays keep) one glDrawArrays, with no
// blending. In the line modes nothing is lit, so it draws the same picture
// as ours: the counter "differing" is the number of pixels of its frame that
// are not those of our frame (the lit modes differ in their colours, since
// this side does not set our materials).
//
// The scene is built before the first benchmark and each side draws one
// untimed frame first; each case runs five times (min and median reported
// by scripts/bench), because llvmpipe's frame times swing on a loaded
// machine.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRun.h"

#ifndef ORV_TEST_OUTPUT_DIR
#define ORV_TEST_OUTPUT_DIR "test-output"
#endif
#include "../tests/view3d/GLRenderSupport.h"

using namespace orv;
using namespace orv::test;

namespace {
constexpr int Width = 1024, Height = 768;
constexpr int Panels = 5000, Materials = 8;

struct TBenchScene {
  TGLScene Scene{Width, Height};
  // Per material: vertices and normals, 3 floats each.
  std::vector<std::vector<float>> Vertices, Normals;
  // Both ends of every flagged side of every triangle, 3 floats each.
  std::vector<float> Edges;

  TBenchScene() {
    Scene.Host.Bg->SetMode(bmFillColor);
    std::vector<TMaterial*> mts;
    for (int m = 0; m < Materials; ++m) {
      TMaterial* mt = Scene.DS.MtList()->AddMaterial("Panel " + std::to_string(m));
      mt->SetColorUse(true);
      mt->SetDiffuseColor(0x404040 + 0x101010 * m);
      mts.push_back(mt);
    }
    Vertices.resize(Materials);
    Normals.resize(Materials);
    for (int i = 0; i < Panels; ++i) {
      const double x = (i % 50) * 700.0, y = ((i / 50) % 10) * 500.0, z = (i / 500) * 100.0;
      TSolidBody* box = AddEdgedBox(Scene.DS.Model(), {x, y, z}, {x + 600, y + 400, z + 16});
      TTriangleList* list = box->GetTriList(0);
      list->SetMaterial(mts[i % Materials]);
      for (int32_t t = 0; t < list->Count(); ++t) {
        const T3DTriangle* tri = list->Triangles(t);
        const auto side = [this](const TVector3d& a, const TVector3d& c) {
          Edges.insert(Edges.end(), {float(a.x), float(a.y), float(a.z), float(c.x), float(c.y), float(c.z)});
        };
        if (tri->Edge12) side(tri->Vertex1, tri->Vertex2);
        if (tri->Edge23) side(tri->Vertex2, tri->Vertex3);
        if (tri->Edge31) side(tri->Vertex3, tri->Vertex1);
        for (const TVector3d* v : {&tri->Vertex1, &tri->Vertex2, &tri->Vertex3}) {
          Vertices[i % Materials].insert(Vertices[i % Materials].end(), {float(v->x), float(v->y), float(v->z)});
          Normals[i % Materials].insert(Normals[i % Materials].end(),
                                        {float(tri->Normal.x), float(tri->Normal.y), float(tri->Normal.z)});
        }
      }
    }
    Scene.ObliqueView();
  }
};

TBenchScene& Bench() {
  static TBenchScene scene;
  return scene;
}

const TModelDrawMode Modes[] = {dmShade, dmLines, dmVisibleLine, dmVisibleAndHideLine, dmShadeAndLines};

void BM_Frame_Orv(benchmark::State& state) {
  TBenchScene& b = Bench();
  b.Scene.Ctx.MakeCurrent();
  const TModelDrawMode mode = Modes[state.range(0)];
  b.Scene.Paint(mode); // warm-up: draw order, caches
  const int64_t uploads = TGLTexture::UploadCount();
  for (auto _ : state) {
    b.Scene.Paint(mode);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["uploads"] = double(TGLTexture::UploadCount() - uploads);
  state.counters["draws"] = double(b.Scene.Render.DrawCalls());
}

// Every state the baselines depend on, set from scratch.
void BaselineState(TBenchScene& b) {
  TCamera3D* camera = b.Scene.Camera();
  glViewport(0, 0, Width, Height);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_POLYGON_OFFSET_LINE);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_FOG);
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_LINE_SMOOTH);
  glLineWidth(1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_NORMALIZE);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_CULL_FACE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(camera->ProjectionMatrix().Data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(camera->ModelViewMatrix().Data());
}

void BM_Frame_VertexArrays(benchmark::State& state) {
  TBenchScene& b = Bench();
  b.Scene.Ctx.MakeCurrent();
  BaselineState(b);
  const auto frame = [&b] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int m = 0; m < Materials; ++m) {
      glVertexPointer(3, GL_FLOAT, 0, b.Vertices[m].data());
      glNormalPointer(GL_FLOAT, 0, b.Normals[m].data());
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.Vertices[m].size() / 3));
    }
    glFinish();
  };
  frame(); // warm-up, as on our side
  for (auto _ : state)
    frame();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = double(Materials);
}

void GLColor(TColor c) {
  glColor4ub(GLubyte(c & 0xFF), GLubyte((c >> 8) & 0xFF), GLubyte((c >> 16) & 0xFF), 255);
}

std::vector<uint32_t> FramePixels(const TOSMesaContext& ctx) {
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(Width) * Height);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      pixels.push_back(ctx.Pixel(x, y) & 0xFFFFFF);
  return pixels;
}

void BM_Frame_SamePasses(benchmark::State& state) {
  TBenchScene& b = Bench();
  b.Scene.Ctx.MakeCurrent();
  const TModelDrawMode mode = Modes[state.range(0)];
  // Our frame of the mode, to compare with and to take the background from.
  b.Scene.Paint(mode);
  glFinish();
  const std::vector<uint32_t> ours = FramePixels(b.Scene.Ctx);
  const TColor background = b.Scene.Color(0, 0), lines = b.Scene.Render.LinesColor(),
               grey = b.Scene.DS.GreyLinesColor();
  // Our frames that follow find the state as ours left it.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  for (GLenum matrix : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(matrix);
    glPushMatrix();
  }
  BaselineState(b);
  glClearColor(GLclampf((background & 0xFF) / 255.0), GLclampf(((background >> 8) & 0xFF) / 255.0),
               GLclampf(((background >> 16) & 0xFF) / 255.0), 1);
  const GLsizei edgeEnds = static_cast<GLsizei>(b.Edges.size() / 3);
  const auto triangles = [&b](bool lit) {
    if (lit) {
      glEnable(GL_LIGHTING);
      glEnableClientState(GL_NORMAL_ARRAY);
    } else {
      glDisable(GL_LIGHTING);
      glDisableClientState(GL_NORMAL_ARRAY);
    }
    glEnable(GL_CULL_FACE);
    for (int m = 0; m < Materials; ++m) {
      glVertexPointer(3, GL_FLOAT, 0, b.Vertices[m].data());
      if (lit) glNormalPointer(GL_FLOAT, 0, b.Normals[m].data());
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.Vertices[m].size() / 3));
    }
  };
  const auto edges = [&b, edgeEnds](TColor colour) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisableClientState(GL_NORMAL_ARRAY);
    GLColor(colour);
    glVertexPointer(3, GL_FLOAT, 0, b.Edges.data());
    glDrawArrays(GL_LINES, 0, edgeEnds);
  };
  const auto depthOnly = [&] {
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    triangles(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  };
  const auto frame = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (mode) {
    case dmShade:
      glEnable(GL_DEPTH_TEST);
      triangles(true);
      break;
    case dmLines:
      glDisable(GL_DEPTH_TEST);
      edges(lines);
      break;
    case dmVisibleLine:
      depthOnly();
      edges(lines);
      break;
    case dmVisibleAndHideLine:
      glDisable(GL_DEPTH_TEST);
      edges(grey);
      depthOnly();
      edges(lines);
      break;
    case dmShadeAndLines:
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.0f, 1.0f);
      triangles(true);
      glDisable(GL_POLYGON_OFFSET_FILL);
      edges(lines);
      break;
    default: break;
    }
    glFinish();
  };
  frame(); // warm-up, as on our side
  const std::vector<uint32_t> theirs = FramePixels(b.Scene.Ctx);
  int64_t differing = 0;
  for (size_t i = 0; i < ours.size(); ++i)
    differing += ours[i] != theirs[i];
  for (auto _ : state)
    frame();
  for (GLenum matrix : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(matrix);
    glPopMatrix();
  }
  glPopClientAttrib();
  glPopAttrib();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["differing"] = double(differing);
}

int Repetitions() {
  return bench::SmokeRun() ? 1 : 5;
}
} // namespace

BENCHMARK(BM_Frame_VertexArrays)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions());
BENCHMARK(BM_Frame_SamePasses)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Repetitions());
BENCHMARK(BM_Frame_Orv)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Repetitions());

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The scene's set-up before any timing.
  Bench();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
