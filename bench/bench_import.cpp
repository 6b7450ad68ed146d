// Importing a mesh of 1,000,000 triangles (a 1000 x 500 grid of quads, each
// face a triangle) from an OBJ file into a TImportedMesh (assimp's read, our
// layer and the doubling into two-sided triangles) against assimp's own
// ReadFile of the same file with the same post-processing; and the same
// triangles as a VRML 97 file through our reader against the same assimp
// read of the OBJ file.
//
// Each side imports once untimed before its timed imports: the first import
// of a process grows the heap (fresh pages for assimp's many small blocks),
// which the side that ran first would otherwise pay alone. Each case runs
// five times, the runs of all cases in a random order among each other
// (unless the command line says otherwise), so that a slow spell of a busy
// machine does not fall on one side only; scripts/bench reports the median
// and the fastest run.
#include <benchmark/benchmark.h>

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/VrmlReader.h"

using namespace orv;

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 500;

std::string Folder() {
  static const std::string folder = [] {
    const std::string f = IncludeTrailingPathDelimiter(TempFolder()) + "orv_bench_import/";
    ForceDirectories(f);
    return f;
  }();
  return folder;
}

int Index(int i, int j) {
  return j * (kColumns + 1) + i;
}

const std::string& ObjFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "grid.obj";
    std::ofstream out(p);
    out << "o Grid\n";
    char line[96];
    for (int j = 0; j <= kRows; ++j)
      for (int i = 0; i <= kColumns; ++i) {
        std::snprintf(line, sizeof line, "v %d %d %g\n", i * 10, j * 10, (i + j) % 7 * 0.5);
        out << line;
      }
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) {
        const int a = Index(i, j) + 1, b = Index(i + 1, j) + 1, c = Index(i + 1, j + 1) + 1, d = Index(i, j + 1) + 1;
        std::snprintf(line, sizeof line, "f %d %d %d\nf %d %d %d\n", a, b, c, a, c, d);
        out << line;
      }
    return p;
  }();
  return path;
}

const std::string& VrmlText() {
  static const std::string text = [] {
    std::string t = "#VRML V2.0 utf8\nDEF Grid Shape { geometry IndexedFaceSet {\ncoord Coordinate { point [\n";
    char line[96];
    for (int j = 0; j <= kRows; ++j)
      for (int i = 0; i <= kColumns; ++i) {
        std::snprintf(line, sizeof line, "%d %d %g,\n", i * 10, j * 10, (i + j) % 7 * 0.5);
        t += line;
      }
    t += "] }\ncoordIndex [\n";
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i) {
        const int a = Index(i, j), b = Index(i + 1, j), c = Index(i + 1, j + 1), d = Index(i, j + 1);
        std::snprintf(line, sizeof line, "%d %d %d -1 %d %d %d -1\n", a, b, c, a, c, d);
        t += line;
      }
    t += "] } }\n";
    std::ofstream(Folder() + "grid.wrl", std::ios::binary) << t;
    return t;
  }();
  return text;
}

void ImportOnce(const std::string& file) {
  auto ds = std::make_unique<TDesigner3D>();
  TImportedMesh::CreateOwned(ds->Model())->LoadFromFile(file);
}

void BM_ObjImport_Orv(benchmark::State& state) {
  RegisterPersistentClasses();
  const std::string& file = ObjFile();
  if (!orv::bench::SmokeRun()) ImportOnce(file);
  for (auto _ : state) {
    state.PauseTiming();
    auto ds = std::make_unique<TDesigner3D>();
    TImportedMesh* mesh = TImportedMesh::CreateOwned(ds->Model());
    state.ResumeTiming();
    mesh->LoadFromFile(file);
    benchmark::DoNotOptimize(mesh->TriCount());
    state.PauseTiming();
    ds.reset(); // freeing the model is not part of the import
    state.ResumeTiming();
  }
}

void AssimpRead(benchmark::State& state) {
  const std::string& file = ObjFile();
  const auto read = [&file] {
    const aiScene* scene =
        aiImportFile(file.c_str(), aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_ValidateDataStructure);
    benchmark::DoNotOptimize(scene);
    aiReleaseImport(scene);
  };
  if (!orv::bench::SmokeRun()) read();
  for (auto _ : state)
    read();
}

void BM_ObjImport_Assimp(benchmark::State& state) {
  AssimpRead(state);
}

void BM_VrmlImport_Orv(benchmark::State& state) {
  VrmlText();
  const std::string path = Folder() + "grid.wrl";
  const auto read = [&path] {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(ReadVrml(text).size());
  };
  if (!orv::bench::SmokeRun()) read();
  for (auto _ : state)
    read();
}

// The peer of the VRML reader is assimp's read of the same triangles as OBJ.
void BM_VrmlImport_Assimp(benchmark::State& state) {
  AssimpRead(state);
}

#define ORV_IMPORT_BENCH(name)                                                                                         \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(orv::bench::BenchRepetitions(5))
ORV_IMPORT_BENCH(BM_ObjImport_Orv);
ORV_IMPORT_BENCH(BM_ObjImport_Assimp);
ORV_IMPORT_BENCH(BM_VrmlImport_Orv);
ORV_IMPORT_BENCH(BM_VrmlImport_Assimp);

} // namespace

int main(int argc, char** argv) {
  return orv::bench::RunInterleaved(argc, argv);
}
