#define GL_GLEXT_PROTOTYPES 1
#include "view3d/OpenGLRender.Buffers.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace orv {

namespace {
// Frames an entry stays after its last use (several viewports draw one
// frame each).
constexpr int64_t KeepFrames = 8;

void Put(std::vector<float>& out, const TVector3d& v) {
  out.insert(out.end(), {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
}

void PutCorner(std::vector<float>& out, const TVector3d& v, const TVector3d& n, const TVector2f& t) {
  out.insert(out.end(), {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
                         static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z), t.x, t.y});
}

// The 3x3 part that takes normals along with points: the inverse transpose
// of the placement, as OpenGL takes them with its model-view matrix.
TMatrix4 NormalMatrix(const TMatrix4& m) {
  const TMatrix4 inverse = MatrixInvert(m);
  TMatrix4 n = IdentityMatrix;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      n.M[r][c] = inverse.M[c][r];
  return n;
}

// Appends the part's floats in the run's coordinates.
void AppendPart(std::vector<float>& out, const TGLRunPart& part, bool fill) {
  const std::vector<float>& src = fill ? part.Geometry->FillData : part.Geometry->EdgeData;
  if (part.Identity) {
    out.insert(out.end(), src.begin(), src.end());
    return;
  }
  const TMatrix4 normals = fill ? NormalMatrix(part.Matrix) : IdentityMatrix;
  const size_t stride = fill ? FillStride : EdgeStride;
  for (size_t i = 0; i + stride <= src.size(); i += stride) {
    Put(out, VectorTransform(TVector3d{src[i], src[i + 1], src[i + 2]}, part.Matrix));
    if (!fill) continue;
    Put(out, VectorTransformDir(TVector3d{src[i + 3], src[i + 4], src[i + 5]}, normals));
    out.insert(out.end(), {src[i + 6], src[i + 7]});
  }
}
} // namespace

// ---------------------------------------------------------------------------
// TGLFloatBuffer

TGLFloatBuffer::TGLFloatBuffer(TGLFloatBuffer&& other) noexcept
    : FName(other.FName), FData(std::move(other.FData)), FFloats(other.FFloats) {
  other.FName = 0;
  other.FFloats = 0;
}

TGLFloatBuffer& TGLFloatBuffer::operator=(TGLFloatBuffer&& other) noexcept {
  if (this == &other) return *this;
  Release();
  FName = other.FName;
  FData = std::move(other.FData);
  FFloats = other.FFloats;
  other.FName = 0;
  other.FFloats = 0;
  return *this;
}

void TGLFloatBuffer::Upload(const std::vector<float>& data, bool bufferObject) {
  FFloats = data.size();
  if (!bufferObject) {
    FData = data;
    return;
  }
  if (FName == 0) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    FName = name;
  }
  glBindBuffer(GL_ARRAY_BUFFER, FName);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

const float* TGLFloatBuffer::Bind() const {
  if (FName == 0) return FData.data();
  glBindBuffer(GL_ARRAY_BUFFER, FName);
  return nullptr;
}

void TGLFloatBuffer::Unbind() const {
  if (FName != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TGLFloatBuffer::Release() {
  if (FName != 0) {
    const GLuint name = FName;
    glDeleteBuffers(1, &name);
  }
  FName = 0;
  FData.clear();
  FData.shrink_to_fit();
  FFloats = 0;
}

// ---------------------------------------------------------------------------
// TGLRunPart

bool TGLRunPart::SameAs(const TGLRunPart& other) const {
  return List == other.List && ChangeCount == other.ChangeCount && Identity == other.Identity &&
         (Identity || std::memcmp(Matrix.M, other.Matrix.M, sizeof Matrix.M) == 0);
}

// ---------------------------------------------------------------------------
// TGLBufferCache

TGLBufferCache::~TGLBufferCache() = default;

size_t TGLBufferCache::TRunKeyHash::operator()(const TRunKey& k) const {
  const size_t a = std::hash<const void*>()(k.First), b = std::hash<const void*>()(k.Last);
  return a ^ (b * 31) ^ (k.Count * 1000003) ^ (k.Fill ? 0x9E3779B9u : 0);
}

bool TGLBufferCache::BufferObjects() {
  if (FBufferObjects < 0) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    FBufferObjects =
        version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 1 || (major == 1 && minor >= 5));
  }
  return FBufferObjects > 0;
}

TGLListGeometry& TGLBufferCache::Entry(const TTriangleList& list) {
  TGLListGeometry& g = FLists[&list];
  g.LastUse = FFrame;
  if (g.ChangeCount != list.ChangeCount()) {
    // The triangles changed (or the list is new at this address).
    g.ChangeCount = list.ChangeCount();
    g.HasFill = g.HasEdges = false;
    g.FillData.clear();
    g.EdgeData.clear();
  }
  return g;
}

TGLListGeometry& TGLBufferCache::Fill(const TTriangleList& list) {
  TGLListGeometry& g = Entry(list);
  if (g.HasFill) return g;
  g.FillData.reserve(static_cast<size_t>(list.Count()) * 3 * FillStride);
  for (int32_t i = 0; i < list.Count(); ++i) {
    const T3DTriangle* t = list.Triangles(i);
    PutCorner(g.FillData, t->Vertex1, t->Normal1, t->TexCoord1);
    PutCorner(g.FillData, t->Vertex2, t->Normal2, t->TexCoord2);
    PutCorner(g.FillData, t->Vertex3, t->Normal3, t->TexCoord3);
    g.LastNormal = t->Normal3;
    g.LastTexCoord = t->TexCoord3;
  }
  g.Fill.Upload(g.FillData, BufferObjects());
  g.HasFill = true;
  ++FListBuilds;
  return g;
}

TGLListGeometry& TGLBufferCache::Edges(const TTriangleList& list) {
  TGLListGeometry& g = Entry(list);
  if (g.HasEdges) return g;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const T3DTriangle* t = list.Triangles(i);
    if (t->Edge12) {
      Put(g.EdgeData, t->Vertex1);
      Put(g.EdgeData, t->Vertex2);
    }
    if (t->Edge23) {
      Put(g.EdgeData, t->Vertex2);
      Put(g.EdgeData, t->Vertex3);
    }
    if (t->Edge31) {
      Put(g.EdgeData, t->Vertex3);
      Put(g.EdgeData, t->Vertex1);
    }
  }
  g.Edges.Upload(g.EdgeData, BufferObjects());
  g.HasEdges = true;
  ++FListBuilds;
  return g;
}

const TGLFloatBuffer& TGLBufferCache::Run(const std::vector<TGLRunPart>& parts, bool fill) {
  TRun& run = FRuns[TRunKey{parts.front().List, parts.back().List, parts.size(), fill}];
  run.LastUse = FFrame;
  bool same = run.Parts.size() == parts.size();
  for (size_t i = 0; same && i < parts.size(); ++i)
    same = run.Parts[i].SameAs(parts[i]);
  if (same) return run.Buffer;
  FScratch.clear();
  for (const TGLRunPart& part : parts)
    AppendPart(FScratch, part, fill);
  run.Buffer.Upload(FScratch, BufferObjects());
  run.Parts = parts;
  ++FRunBuilds;
  return run.Buffer;
}

void TGLBufferCache::EndFrame() {
  for (auto it = FLists.begin(); it != FLists.end();)
    if (FFrame - it->second.LastUse > KeepFrames) {
      it->second.Fill.Release();
      it->second.Edges.Release();
      it = FLists.erase(it);
    } else {
      ++it;
    }
  for (auto it = FRuns.begin(); it != FRuns.end();)
    if (FFrame - it->second.LastUse > KeepFrames) {
      it->second.Buffer.Release();
      it = FRuns.erase(it);
    } else {
      ++it;
    }
  ++FFrame;
}

void TGLBufferCache::Release() {
  for (auto& [list, g] : FLists) {
    g.Fill.Release();
    g.Edges.Release();
  }
  for (auto& [key, run] : FRuns)
    run.Buffer.Release();
  FLists.clear();
  FRuns.clear();
  FBufferObjects = -1;
}

} // namespace orv
