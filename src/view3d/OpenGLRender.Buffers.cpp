// Turns triangle lists into indexed vertex arrays and merges runs of them, so that unchanged
// geometry is neither converted nor uploaded again. Fill and Edges find a list's entry through
// Entry, which tries the last frame's order before the table and empties the entry when the list's
// change count has moved. Run expects parts whose geometry those two have already built, and keeps
// merged arrays of its own. EndFrame advances the frame counter by which unused entries are
// dropped. Buffer objects are deleted only by explicit Release calls, with the context current,
// since the TGLBuffer destructor leaves them alone.
#define GL_GLEXT_PROTOTYPES 1
#include "view3d/OpenGLRender.Buffers.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <type_traits>

namespace orv {

namespace {
// Frames an entry stays after its last use (several viewports draw one
// frame each).
constexpr int64_t KeepFrames = 8;

void Put(std::vector<float>& out, const TVector3d& v) {
  out.insert(out.end(), {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
}

// The 3x3 part that takes normals along with points: the inverse transpose
// of the placement, as OpenGL takes them with its model-view matrix.
TMatrix4 NormalMatrix(const TMatrix4& m) {
  // Example: a placement that doubles x gives 0.5 for x here, so normals stay perpendicular to the
  // stretched surface. Their length is not restored to 1.
  const TMatrix4 inverse = MatrixInvert(m);
  TMatrix4 n = IdentityMatrix;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      n.M[r][c] = inverse.M[c][r];
  return n;
}

// Appends the part's floats (and for edges its indices, moved past the
// vertices already there) in the run's coordinates.
void AppendPart(std::vector<float>& out, std::vector<uint32_t>& indices, const TGLRunPart& part, bool fill) {
  const std::vector<float>& src = fill ? part.Geometry->FillData : part.Geometry->EdgeData;
  const size_t stride = fill ? FillStride : EdgeStride;
  // Counted before anything is appended. With 24 floats already in a fill array the base is 24 / 8
  // = 3, and the part's index 0 becomes 3.
  const auto base = static_cast<uint32_t>(out.size() / stride);
  for (const uint32_t i : fill ? part.Geometry->FillIndices : part.Geometry->EdgeIndices)
    indices.push_back(base + i);
  if (part.Identity) {
    out.insert(out.end(), src.begin(), src.end());
    return;
  }
  const TMatrix4 normals = fill ? NormalMatrix(part.Matrix) : IdentityMatrix;
  for (size_t i = 0; i + stride <= src.size(); i += stride) {
    Put(out, VectorTransform(TVector3d{src[i], src[i + 1], src[i + 2]}, part.Matrix));
    // Edge vertices are a bare position; only corners carry the normal and texture coordinate that
    // follow.
    if (!fill) continue;
    Put(out, VectorTransformDir(TVector3d{src[i + 3], src[i + 4], src[i + 5]}, normals));
    out.insert(out.end(), {src[i + 6], src[i + 7]});
  }
}

// A vertex as the key of a list's table of distinct vertices: its floats,
// bit for bit (N of them: 3 for an edge end, FillStride for a corner).
template <size_t N> struct TVertexKey {
  float F[N];
  // Comparing bits keeps equality in step with the hash: 0.0 and -0.0 are two vertices, while a
  // NaN still matches itself.
  bool operator==(const TVertexKey& o) const { return std::memcmp(F, o.F, sizeof F) == 0; }
};
template <size_t N> struct TVertexKeyHash {
  size_t operator()(const TVertexKey<N>& k) const {
    uint32_t b[N];
    std::memcpy(b, k.F, sizeof b);
    size_t h = 0;
    // The multiplication after each step makes the order of the floats count, so swapped
    // coordinates do not simply cancel out.
    for (size_t i = 0; i < N; ++i)
      h = (h ^ b[i]) * 0x100000001B3ull;
    return h;
  }
};

// Appends the vertex's index, adding the vertex when it is new.
template <size_t N>
void AddVertex(std::unordered_map<TVertexKey<N>, uint32_t, TVertexKeyHash<N>>& table, const TVertexKey<N>& key,
               std::vector<float>& data, std::vector<uint32_t>& indices) {
  // The next free index is the number of vertices so far: 16 floats with N = 8 give 2. For a known
  // vertex try_emplace keeps the old index and the data does not grow.
  const auto [it, added] = table.try_emplace(key, static_cast<uint32_t>(data.size() / N));
  if (added) data.insert(data.end(), key.F, key.F + N);
  indices.push_back(it->second);
}
} // namespace

// ---------------------------------------------------------------------------
// TGLBuffer

template <class T> uint32_t TGLBuffer<T>::Target() {
  return std::is_same_v<T, float> ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}

// The source gives up its name, so that one buffer object never has two owners that would both
// delete it.
template <class T>
TGLBuffer<T>::TGLBuffer(TGLBuffer&& other) noexcept
    : FName(other.FName), FData(std::move(other.FData)), FSize(other.FSize) {
  other.FName = 0;
  other.FSize = 0;
}

template <class T> TGLBuffer<T>& TGLBuffer<T>::operator=(TGLBuffer&& other) noexcept {
  if (this == &other) return *this;
  // The buffer object held so far goes first, as nothing else knows its name. Without the
  // self-check above, this would delete the very data being moved.
  Release();
  FName = other.FName;
  FData = std::move(other.FData);
  FSize = other.FSize;
  other.FName = 0;
  other.FSize = 0;
  return *this;
}

template <class T> void TGLBuffer<T>::Upload(const std::vector<T>& data, bool bufferObject) {
  FSize = data.size();
  // Bind decides by FName, not by this flag, so a buffer that has a name must be released before
  // it changes to client arrays, as SetClientArraysOnly does.
  if (!bufferObject) {
    FData = data;
    return;
  }
  if (FName == 0) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    FName = name;
  }
  glBindBuffer(Target(), FName);
  // OpenGL copies the values during this call, so the caller may reuse its vector at once. An
  // existing name just gets new contents.
  glBufferData(Target(), static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
  // While a buffer object is bound, array pointers are read as offsets into it; unbinding keeps
  // later client arrays working.
  glBindBuffer(Target(), 0);
}

template <class T> const T* TGLBuffer<T>::Bind() const {
  // The pointer holds until the next Upload or Release of this buffer.
  if (FName == 0) return FData.data();
  glBindBuffer(Target(), FName);
  return nullptr;
}

template <class T> void TGLBuffer<T>::Unbind() const {
  if (FName != 0) glBindBuffer(Target(), 0);
}

template <class T> void TGLBuffer<T>::Release() {
  if (FName != 0) {
    const GLuint name = FName;
    glDeleteBuffers(1, &name);
  }
  FName = 0;
  FData.clear();
  // clear alone would keep the capacity; this asks for the memory back as well.
  FData.shrink_to_fit();
  FSize = 0;
}

// The member bodies are in this source file, so the two element types in use are instantiated
// here.
template class TGLBuffer<float>;
template class TGLBuffer<uint32_t>;

// ---------------------------------------------------------------------------
// TGLRunPart

bool TGLRunPart::SameAs(const TGLRunPart& other) const {
  // With the identity flag set on both sides the matrices are not looked at. Otherwise they must
  // agree bit for bit, so the slightest movement makes a run stale.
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

void TGLBufferCache::SetClientArraysOnly(bool value) {
  if (value == FClientArraysOnly) return;
  // Release comes before the flag changes, while the existing names can still be deleted, and
  // leaves no array made in the former mode.
  Release();
  FClientArraysOnly = value;
}

bool TGLBufferCache::BufferObjects() {
  if (FClientArraysOnly) return false;
  if (FBufferObjects < 0) {
    // Read once and kept until Release. "1.4" gives no and "2.1" gives yes; a missing string, or
    // one that does not begin with a number, counts as no.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    FBufferObjects =
        version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 1 || (major == 1 && minor >= 5));
  }
  return FBufferObjects > 0;
}

bool TGLBufferCache::Fences() {
  if (FFences < 0) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 3 || (major == 3 && minor >= 2))) {
      FFences = 1;
    } else {
      // Asked only below 3.2, because newer core contexts no longer answer this query with a
      // string.
      const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
      FFences = extensions && std::strstr(extensions, "GL_ARB_sync");
    }
  }
  return FFences > 0;
}

void TGLBufferCache::HandOn() {
  if (!Fences()) return;
  // A fence may be deleted straight away, since nobody waits on it. A failed call returns null and
  // leaves nothing to delete.
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) glDeleteSync(fence);
}

TGLListGeometry* TGLBufferCache::InOrder(const TTriangleList& list) {
  const size_t n = FLastOrder.size();
  if (n == 0) return nullptr;
  // A further pass of the same frame asks from the start again, so the position wraps round.
  if (FNextInOrder >= n) FNextInOrder = 0;
  for (size_t skip = 0; skip < 2 && FNextInOrder + skip < n; ++skip)
    if (FLastOrder[FNextInOrder + skip].List == &list) {
      // With last order A, B, C and position 1, a request for C matches at skip 1 and moves the
      // position to 3, which wraps to 0 on the next call. A miss leaves the position alone, so the
      // list after a newly added one still matches.
      FNextInOrder += skip + 1;
      return FLastOrder[FNextInOrder - 1].Geometry;
    }
  return nullptr;
}

TGLListGeometry& TGLBufferCache::Entry(const TTriangleList& list) {
  TGLListGeometry* known = InOrder(list);
  // References to unordered_map elements survive rehashing, which is why the order vectors may
  // keep pointers to them. Only erasing an entry ends them.
  TGLListGeometry& g = known ? *known : FLists[&list];
  FOrder.push_back({&list, &g});
  g.LastUse = FFrame;
  if (g.ChangeCount != list.ChangeCount()) {
    // The triangles changed (or the list is new at this address).
    g.ChangeCount = list.ChangeCount();
    // Both kinds go stale together, but each is rebuilt only when asked for. The uploaded arrays
    // keep their old contents until then.
    g.HasFill = g.HasEdges = false;
    g.FillData.clear();
    g.FillIndices.clear();
    g.EdgeData.clear();
    g.EdgeIndices.clear();
  }
  return g;
}

TGLListGeometry& TGLBufferCache::Fill(const TTriangleList& list) {
  TGLListGeometry& g = Entry(list);
  if (g.HasFill) return g;
  std::unordered_map<TVertexKey<FillStride>, uint32_t, TVertexKeyHash<FillStride>> corners;
  const auto corner = [&](const TVector3d& v, const TVector3d& n, const TVector2f& t) {
    // Corners are compared after narrowing to float, and the normal takes part. Two coplanar
    // triangles forming a quad with matching attributes share 4 corners for 6 indices, whereas a
    // sharp crease keeps separate corners on each side.
    const TVertexKey<FillStride> key{{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
                                      static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z), t.x,
                                      t.y}};
    AddVertex(corners, key, g.FillData, g.FillIndices);
  };
  for (int32_t i = 0; i < list.Count(); ++i) {
    const T3DTriangle* t = list.Triangles(i);
    corner(t->Vertex1, t->Normal1, t->TexCoord1);
    corner(t->Vertex2, t->Normal2, t->TexCoord2);
    corner(t->Vertex3, t->Normal3, t->TexCoord3);
    // Overwritten by each triangle, so the last one stands; an empty list leaves both values as
    // they were.
    g.LastNormal = t->Normal3;
    g.LastTexCoord = t->TexCoord3;
  }
  // FillData stays in memory after the upload because AppendPart reads it when a run is merged.
  g.Fill.Vertices.Upload(g.FillData, BufferObjects());
  g.Fill.Indices.Upload(g.FillIndices, BufferObjects());
  g.HasFill = true;
  ++FListBuilds;
  return g;
}

TGLListGeometry& TGLBufferCache::Edges(const TTriangleList& list) {
  TGLListGeometry& g = Entry(list);
  if (g.HasEdges) return g;
  // Each end once, as the floats OpenGL would take it; the edges in order
  // and direction as before.
  std::unordered_map<TVertexKey<EdgeStride>, uint32_t, TVertexKeyHash<EdgeStride>> ends;
  const auto end = [&](const TVector3d& v) {
    const TVertexKey<EdgeStride> key{{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}};
    AddVertex(ends, key, g.EdgeData, g.EdgeIndices);
  };
  for (int32_t i = 0; i < list.Count(); ++i) {
    const T3DTriangle* t = list.Triangles(i);
    // Only edges flagged visible are taken. A triangle with all three set gives 3 ends and the
    // indices 0 1, 1 2, 2 0; an edge flagged in two triangles is listed twice.
    if (t->Edge12) {
      end(t->Vertex1);
      end(t->Vertex2);
    }
    if (t->Edge23) {
      end(t->Vertex2);
      end(t->Vertex3);
    }
    if (t->Edge31) {
      end(t->Vertex3);
      end(t->Vertex1);
    }
  }
  g.Edges.Vertices.Upload(g.EdgeData, BufferObjects());
  g.Edges.Indices.Upload(g.EdgeIndices, BufferObjects());
  g.HasEdges = true;
  ++FListBuilds;
  return g;
}

const TGLArrays& TGLBufferCache::Run(const std::vector<TGLRunPart>& parts, bool fill) {
  // The parts must not be empty. The key holds just the ends, the count and the kind, so runs that
  // differ only in the middle share one entry and replace each other's arrays.
  TRun& run = FRuns[TRunKey{parts.front().List, parts.back().List, parts.size(), fill}];
  run.LastUse = FFrame;
  // A newly made run has no parts, so it differs here and gets built.
  bool same = run.Parts.size() == parts.size();
  for (size_t i = 0; same && i < parts.size(); ++i)
    same = run.Parts[i].SameAs(parts[i]);
  if (same) return run.Arrays;
  // The scratch vectors keep their capacity from run to run, which spares allocations.
  FScratch.clear();
  FScratchIndices.clear();
  for (const TGLRunPart& part : parts)
    AppendPart(FScratch, FScratchIndices, part, fill);
  run.Arrays.Vertices.Upload(FScratch, BufferObjects());
  run.Arrays.Indices.Upload(FScratchIndices, BufferObjects());
  run.Parts = parts;
  ++FRunBuilds;
  return run.Arrays;
}

void TGLBufferCache::Release(TGLArrays& arrays) {
  arrays.Vertices.Release();
  arrays.Indices.Release();
}

void TGLBufferCache::BeginFrame() {
  // FLastOrder is left alone, so after an abandoned frame the comparison still uses the last one
  // that ended.
  FOrder.clear();
  FNextInOrder = 0;
}

void TGLBufferCache::EndFrame() {
  // This frame's order is the one the next frame is compared with; every
  // entry in it was used in this frame, so the look-over below keeps it.
  FLastOrder.swap(FOrder);
  FOrder.clear();
  FNextInOrder = 0;
  // One look over the entries every KeepFrames frames.
  if (++FFrame % KeepFrames != 0) return;
  // Sweeps fall on multiples of 8 and need an age above 8. An entry last used in frame 7 has age 1
  // at frame 8 and goes at 16 with age 9; one used in frame 8 stays until 24.
  for (auto it = FLists.begin(); it != FLists.end();)
    if (FFrame - it->second.LastUse > KeepFrames) {
      Release(it->second.Fill);
      Release(it->second.Edges);
      it = FLists.erase(it);
    } else {
      ++it;
    }
  // The kept parts of a run may name lists erased just above; they are only compared as addresses,
  // never followed.
  for (auto it = FRuns.begin(); it != FRuns.end();)
    if (FFrame - it->second.LastUse > KeepFrames) {
      Release(it->second.Arrays);
      it = FRuns.erase(it);
    } else {
      ++it;
    }
}

void TGLBufferCache::Release() {
  for (auto& [list, g] : FLists) {
    Release(g.Fill);
    Release(g.Edges);
  }
  for (auto& [key, run] : FRuns)
    Release(run.Arrays);
  FLists.clear();
  FRuns.clear();
  FOrder.clear();
  // These items point into FLists, so they must go along with it.
  FLastOrder.clear();
  FNextInOrder = 0;
  // Undecided again, since the next context may have other abilities. The client-array choice and
  // the build counters stay.
  FBufferObjects = -1;
  FFences = -1;
}

} // namespace orv
