// OpenGLRender.Buffers: the geometry the OpenGL renderer keeps between
// frames. A triangle list gets its corners (position, normal, texture
// coordinate) and its visible edges (vertex pairs) as float arrays the
// first time it is drawn; they are built again only when the list's
// ChangeCount differs from the one they were built from. A run of lists
// drawn with one call (bodies of one material, or edges of one line style)
// gets one merged array in the run's base coordinates, kept while the same
// lists come in the same order, unchanged and in the same placement.
// Arrays live in buffer objects where the context has them (OpenGL 1.5 or
// newer); otherwise the client arrays are kept in memory. Every call needs
// the renderer's context current.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kernel/Kernel3D.h"

namespace orv {

// Floats of one corner of a fill array: position (3), normal (3), texture
// coordinate (2).
inline constexpr int32_t FillStride = 8;
// Floats of one vertex of an edge array.
inline constexpr int32_t EdgeStride = 3;

// One array of floats (vertex data) or of 32-bit indices: a buffer object,
// or the values kept for client arrays.
template <class T> class TGLBuffer {
public:
  TGLBuffer() = default;
  TGLBuffer(const TGLBuffer&) = delete;
  TGLBuffer& operator=(const TGLBuffer&) = delete;
  TGLBuffer(TGLBuffer&& other) noexcept;
  TGLBuffer& operator=(TGLBuffer&& other) noexcept;
  ~TGLBuffer() = default;

  // Replaces the contents; a buffer object is made or refilled when asked.
  void Upload(const std::vector<T>& data, bool bufferObject);
  // Binds the array and returns the pointer the array calls take: an
  // offset into the bound buffer object, or the kept values.
  const T* Bind() const;
  // Unbinds a buffer object.
  void Unbind() const;
  // Deletes the buffer object and the kept values.
  void Release();
  size_t Size() const { return FSize; }

private:
  // GL_ARRAY_BUFFER for floats, GL_ELEMENT_ARRAY_BUFFER for indices.
  static uint32_t Target();
  uint32_t FName = 0;
  std::vector<T> FData;
  size_t FSize = 0;
};

using TGLFloatBuffer = TGLBuffer<float>;
using TGLIndexBuffer = TGLBuffer<uint32_t>;

// What one draw call takes: the vertex data and the triangles or edges as
// indices into it.
struct TGLArrays {
  TGLFloatBuffer Vertices;
  TGLIndexBuffer Indices;
};

// What the renderer keeps of one triangle list.
struct TGLListGeometry {
  uint64_t ChangeCount = 0;
  int64_t LastUse = 0;
  bool HasFill = false;
  bool HasEdges = false;
  // The list's own coordinates, kept for the merged runs: the distinct
  // corners of the triangles and the triangles in order as index triples
  // into them; the ends of the visible edges once each and the edges as
  // index pairs. OpenGL then takes a shared corner or end through the
  // vertex stage once, not once per triangle or edge.
  std::vector<float> FillData;
  std::vector<uint32_t> FillIndices;
  std::vector<float> EdgeData;
  std::vector<uint32_t> EdgeIndices;
  TGLArrays Fill;
  TGLArrays Edges;
  // The last corner's normal and texture coordinate: the current ones
  // after the list was drawn.
  TVector3d LastNormal;
  TVector2f LastTexCoord;

  int32_t Corners() const { return static_cast<int32_t>(FillIndices.size()); }
  int32_t EdgeVertices() const { return static_cast<int32_t>(EdgeIndices.size()); }
};

// One list of a run: its geometry and its placement in the run's base
// coordinates (the identity flag spares the transform).
struct TGLRunPart {
  const TTriangleList* List = nullptr;
  uint64_t ChangeCount = 0;
  const TGLListGeometry* Geometry = nullptr;
  TMatrix4 Matrix;
  bool Identity = true;

  // Same list, same triangles, same placement.
  bool SameAs(const TGLRunPart& other) const;
};

class TGLBufferCache {
public:
  TGLBufferCache() = default;
  TGLBufferCache(const TGLBufferCache&) = delete;
  TGLBufferCache& operator=(const TGLBufferCache&) = delete;
  ~TGLBufferCache();

  // The list's corners, built when missing or out of date; the entry counts
  // as used in this frame.
  TGLListGeometry& Fill(const TTriangleList& list);
  // The list's visible edges, likewise.
  TGLListGeometry& Edges(const TTriangleList& list);
  // The merged array of the parts (fill corners or edge vertices), built
  // again unless the run kept from an earlier frame has the same parts.
  const TGLArrays& Run(const std::vector<TGLRunPart>& parts, bool fill);

  // Begins a frame: what a frame that did not end asked for is forgotten.
  void BeginFrame();
  // Ends a frame: what was not used in the last frames is released.
  void EndFrame();
  // Releases everything (before the context goes).
  void Release();

  // Whether arrays go to buffer objects (decided on the first upload from
  // the context's version).
  bool BufferObjects();
  // Whether the context has fences (OpenGL 3.2 or GL_ARB_sync), decided
  // on the first use like BufferObjects.
  bool Fences();
  // Hands what was drawn so far on to the driver without waiting for it (a
  // fence made and let go at once), so that a rasteriser working beside the
  // caller, as Mesa's llvmpipe does, starts on it while the next calls are
  // prepared. glFlush would do the same, but on a single-buffered
  // off-screen surface it also waits for the picture and copies it out.
  // Nothing where the context has no fences.
  void HandOn();
  // Keeps client arrays even where the context has buffer objects (a
  // driver whose buffer objects misbehave); everything kept is released
  // first, so the context must be current.
  void SetClientArraysOnly(bool value);
  // Lists and runs built since the cache was made (for tests and the
  // benchmark's counters).
  int64_t ListBuilds() const { return FListBuilds; }
  int64_t RunBuilds() const { return FRunBuilds; }
  size_t ListCount() const { return FLists.size(); }

private:
  struct TRunKey {
    const TTriangleList* First;
    const TTriangleList* Last;
    size_t Count;
    bool Fill;
    bool operator==(const TRunKey&) const = default;
  };
  struct TRunKeyHash {
    size_t operator()(const TRunKey& k) const;
  };
  struct TRun {
    std::vector<TGLRunPart> Parts;
    TGLArrays Arrays;
    int64_t LastUse = 0;
  };

  // One list asked for, in the order of the asking.
  struct TOrderItem {
    const TTriangleList* List;
    TGLListGeometry* Geometry;
  };

  TGLListGeometry& Entry(const TTriangleList& list);
  // The entry of the list when it is the one asked for next in the last
  // frame's order (or the one after it: a list no longer drawn); nil
  // otherwise.
  TGLListGeometry* InOrder(const TTriangleList& list);
  static void Release(TGLArrays& arrays);

  std::unordered_map<const TTriangleList*, TGLListGeometry> FLists;
  // The lists in the order the last frame asked for them, and this frame's
  // so far. Frames of an unchanged model ask for the same lists in the same
  // order, and so does each pass of a frame, so a list is first compared
  // with the one that came next last time (starting over at the end), which
  // spares the table and its scattered nodes; an added or removed list
  // costs one look-up. The entries named stay at least until the next
  // frame ends (see EndFrame).
  std::vector<TOrderItem> FOrder;
  std::vector<TOrderItem> FLastOrder;
  size_t FNextInOrder = 0;
  std::unordered_map<TRunKey, TRun, TRunKeyHash> FRuns;
  std::vector<float> FScratch;
  std::vector<uint32_t> FScratchIndices;
  int64_t FFrame = 1;
  int FBufferObjects = -1; // not decided yet
  int FFences = -1;
  bool FClientArraysOnly = false;
  int64_t FListBuilds = 0;
  int64_t FRunBuilds = 0;
};

} // namespace orv
