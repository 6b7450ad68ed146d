// Kernel3D: triangles, triangle lists and the tessellator.
//
// A mesh holds its geometry as triangle lists: a TTriangleList is the set of
// triangles drawn with one material and one texture matrix, a T3DTriangle
// one triangle with vertex normals, texture coordinates and edge flags (a
// flagged side is a real boundary of the face, not an inner diagonal of the
// triangulation). A TGLUTriangulator is a triangle list that fills itself by
// triangulating planar contours with the GLU polygon tessellator of its
// designer: odd winding rule, separate triangles with boundary edge flags,
// and new vertices where contours cross.
//
// Binary form of one list (little-endian, inside the triangle data of a
// mesh):
//   material name   int32 count of UTF-16 code units, then the units
//                   (empty when the list has no material)
//   texture matrix  128 bytes, the 16 doubles as held in memory
//   AdvBoundary     1 byte, 0 or 1
//   triangle count  int32
//   per triangle    27 floats: Vertex1..3, Normal1..3, Normal, then
//                   TexCoord1..3 (x, y); then int32 edge flags: bit 0
//                   Edge12, bit 1 Edge23, bit 2 Edge31
// Tagged form: WriteString name, WriteMatrix, WriteBool AdvBoundary,
// WriteInteger count; per triangle one WriteVector3fArray of 9 vectors (the
// six texture coordinates packed into the last two) and three WriteBool.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Geometry3D.MatrixStack.h"
#include "geometry/Geometry3D.h"
#include "geometry/VectorListsLib.h"
#include "kernel/Kernel3D.Types.h"

struct GLUtesselator;

namespace orv {

class TExStream;
class TStream;
class TTriMesh;
class TTriangleList;

// Binary strings of the triangle data: an int32 count of UTF-16 code units,
// then the units little-endian. A count beyond the data raises EReadError.
void WriteUnicodeString(TStream& stream, const std::string& value);
std::string ReadUnicodeString(TStream& stream);

// One triangle with its shading data; owned by its list.
class T3DTriangle {
  // The back of front (TTriangleList::AddBackFace), made without zeroing
  // the triangle first.
  struct TBackOf {
    const T3DTriangle& Front;
  };
  friend class TTriangleList;
  friend class TTriMesh;
  T3DTriangle(TTriangleList* owner, TBackOf back);

public:
  explicit T3DTriangle(TTriangleList* owner = nullptr) : Owner(owner) {}
  T3DTriangle(const T3DTriangle&) = delete;
  T3DTriangle& operator=(const T3DTriangle&) = delete;

  // The mesh of the owning list; nil without one.
  TTriMesh* Mesh() const;
  // Copies vertices, normals, texture coordinates and edge flags.
  void Assign(const T3DTriangle& source);
  // The face normal and the three vertex normals.
  void ApplyNormal(const TVector3d& vector);
  // The face normal := unit (V2 - V1) × (V3 - V1), or (0, 0, 1) when that
  // is not longer than 1e-10. Vertex normals stay.
  void CalcNormal();
  // Exchanges corners 1 and 2 with their normals and texture coordinates
  // and Edge23 with Edge31, so that every flag stays with its side.
  void SwapVertices();
  // Vertices as points (no homogeneous division); with normals the face and
  // vertex normals by the 3x3 part, not renormalised.
  void Transform(const TMatrix4& matrix, bool normals);
  void GetGabarits(TVector3d& min, TVector3d& max) const;
  // The shading normal and texture coordinate at a point of the triangle;
  // Normal1 and TexCoord1 where the point gives no usable blend.
  void InterpolateNormalAndTexture(const TVector3d& intersect, TVector3d& normal, TVector2f& texCoord) const;

  TTriangleList* Owner;
  TVector3d Vertex1, Vertex2, Vertex3;
  TVector3d Normal;
  TVector3d Normal1, Normal2, Normal3;
  TVector2f TexCoord1, TexCoord2, TexCoord3;
  bool Edge12 = false;
  bool Edge23 = false;
  bool Edge31 = false;
};

// The triangles of one material of a mesh. A list made for a mesh belongs to
// it (the mesh frees it); a list made on its own belongs to its creator until
// it is handed to a mesh (TTriMesh::AddTriList).
class TTriangleList {
public:
  // A list of the mesh (appended to its lists). The name form takes the
  // material from the designer of the mesh's model, created when missing;
  // without model the list has no material.
  static TTriangleList* Create(TTriMesh* owner, TMaterial* material);
  static TTriangleList* Create(TTriMesh* owner, const std::string& materialName);

  // A list without mesh.
  explicit TTriangleList(TMaterial* material = nullptr);
  virtual ~TTriangleList();
  TTriangleList(const TTriangleList&) = delete;
  TTriangleList& operator=(const TTriangleList&) = delete;

  TTriMesh* Owner() const { return FOwner; }
  // Moves the list from its mesh to another mesh (appended there). A list
  // without mesh is handed over with TTriMesh::AddTriList instead.
  void SetOwner(TTriMesh* value);
  // Takes the list out of its mesh; the caller owns it then.
  std::unique_ptr<TTriangleList> Detach();

  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* value) { FMaterial = value; }
  TMatrix3D& TextureMatrix() { return FTextureMatrix; }
  const TMatrix3D& TextureMatrix() const { return FTextureMatrix; }
  bool AdvBoundary() const { return FAdvBoundary; }
  void SetAdvBoundary(bool value) { FAdvBoundary = value; }

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(FList.capacity()); }
  void SetCapacity(int32_t value);
  // The triangle to read; EListError "List index out of bounds (%d)"
  // outside the list.
  const T3DTriangle* Triangles(int32_t index) const;
  const T3DTriangle* operator[](int32_t index) const { return Triangles(index); }
  // The triangle to change in place (the same bounds check): the list
  // counts as changed from now on (see ChangeCount).
  T3DTriangle* EditTriangle(int32_t index);

  // A number that is new after every change of the triangles: adding,
  // deleting, clearing, assigning, transforming, loading, EditTriangle and
  // Changed. Numbers come from one counter of the process, so no two lists
  // ever share one, and a list made where a freed one lived is not taken
  // for it. Views that keep a copy of the geometry (the OpenGL renderer's
  // buffers) build it again when the number differs from the copy's.
  uint64_t ChangeCount() const { return FChangeCount; }
  // Marks the triangles changed, for code that keeps a triangle's address
  // from Add or EditTriangle and changes it later.
  void Changed();

  // Appends a new zeroed triangle.
  T3DTriangle* Add();
  // Appends the back of a two-sided face: a copy of front with corners 1
  // and 2 exchanged as SwapVertices does and every normal negated.
  T3DTriangle* AddBackFace(const T3DTriangle& front);
  void Delete(int32_t index);
  // Deletes from the last triangle to the first.
  void Clear();
  // The material, a copy of the texture matrix and copies of the triangles
  // in order; AdvBoundary is not copied.
  void Assign(const TTriangleList& src);
  // Appends copies of the source triangles transformed with normals.
  void AddTriangles(const TTriangleList& src, const TMatrix4& transform);
  void Transform(const TMatrix4& matrix, bool normals);
  double SurfaceArea() const;
  // The box of the vertices taken through mt (with the homogeneous
  // division); false with (-1, -1, -1)..(1, 1, 1) for an empty list.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const;
  // A vertex as CalculateGabarits takes it through mt.
  static TVector3d GabaritPoint(const TVector3d& v, const TMatrix4& mt) {
    const TVector3d p = VectorTransform(v, mt);
    const double w = VectorTransformW(v, mt);
    return std::fabs(w - 1) < GeomEpsilon ? p : p / w;
  }

  // The rectangle of the faces in texture-coordinate units used by a
  // stretched texture; (0, 0, 1, 1) here.
  virtual void GetTextureRect(double& dx, double& dy, double& sx, double& sy) const;
  // The texture matrix that follows the material's texture settings.
  virtual void UpdateTextureMatrix();

  // One list of the binary or tagged triangle data. Loading takes the
  // material of the stored name from the designer of the mesh's model (an
  // empty name gives "Noname"); without model the material stays.
  void SaveToStream(TStream& stream) const;
  void LoadFromStream(TStream& stream);
  void SaveTo(TExStream& stream) const;
  void LoadFrom(TExStream& stream);

private:
  friend class TTriMesh;
  // The material of that name for the mesh's model; the current one when
  // the mesh has no model.
  TMaterial* LoadedMaterial(const std::string& name) const;

  // A slot for one more triangle, from the blocks or the freed slots.
  T3DTriangle* NewSlot();
  // Room for count more triangles without another block.
  void ReserveSlots(size_t count);
  void ReleaseSlots();
  // The box CalculateGabarits gives through the identity, as the maker of
  // the triangles found it on the way (TTriMesh::AddTwoSidedFaces); it
  // stands while the change number stays the one it was found at.
  void SetKnownBox(const TVector3d& min, const TVector3d& max);

  TTriMesh* FOwner = nullptr;
  TMaterial* FMaterial = nullptr;
  // The triangles in order. They live in blocks of the list that never
  // move (so a triangle keeps its address while the list grows); a deleted
  // triangle's slot serves the next one added.
  std::vector<T3DTriangle*> FList;
  class TSlotBlock {
  public:
    explicit TSlotBlock(size_t size);
    ~TSlotBlock();
    TSlotBlock(TSlotBlock&& other) noexcept : FData(other.FData), FSize(other.FSize) { other.FData = nullptr; }
    TSlotBlock(const TSlotBlock&) = delete;
    TSlotBlock& operator=(const TSlotBlock&) = delete;
    TSlotBlock& operator=(TSlotBlock&&) = delete;
    T3DTriangle* Data() const { return FData; }

  private:
    T3DTriangle* FData;
    size_t FSize;
  };
  std::vector<TSlotBlock> FBlocks;
  T3DTriangle* FNextSlot = nullptr;
  T3DTriangle* FEndSlot = nullptr;
  size_t FSlotsMade = 0;
  std::vector<T3DTriangle*> FFreeSlots;
  TMatrix3D FTextureMatrix;
  bool FAdvBoundary = false;
  uint64_t FChangeCount = 0;
  TVector3d FKnownMin, FKnownMax;
  uint64_t FKnownBoxChange = 0;
};

// The GLU tessellator a designer shares among its triangulators, with the
// vertex, edge-flag and combine callbacks registered. It needs no graphics
// context.
class TGLUTesselator {
public:
  TGLUTesselator();
  ~TGLUTesselator();
  TGLUTesselator(const TGLUTesselator&) = delete;
  TGLUTesselator& operator=(const TGLUTesselator&) = delete;
  GLUtesselator* Handle() const { return FTess; }

private:
  GLUtesselator* FTess;
};

// A triangle list that fills itself from planar contours.
class TGLUTriangulator : public TTriangleList {
public:
  // A triangulator of the mesh (appended to its lists). The mesh's designer
  // lends it its tessellator.
  static TGLUTriangulator* Create(TTriMesh* owner, TMaterial* material);
  explicit TGLUTriangulator(TMaterial* material = nullptr) : TTriangleList(material) {}

  // One closed contour; a last point equal to the first (within 0.001) is
  // left out, and fewer than 3 points give nothing.
  void Triangulate(const TVectorList& contour, const TVector3d& normal);
  // Several contours forming one polygon with holes (odd winding rule).
  // A polygon with a coordinate that is not a finite number gives nothing.
  void Triangulate(const std::vector<const TVectorList*>& contours, const TVector3d& normal);
  // Vertices the tessellator made where contours cross, over every
  // triangulation of this triangulator.
  int32_t NewVertexCount() const { return FNewVertices ? static_cast<int32_t>(FNewVertices->size()) : 0; }

private:
  friend struct TTessCallbacks;
  GLUtesselator* Tesselator() const;
  void Begin(const TVector3d& normal);
  void End(GLUtesselator* tess);
  void TessVertex(const TVector3d& v);
  const TVector3d* TessCombine(const double coords[3]);

  T3DTriangle* FTessTriangle = nullptr;
  int32_t FTessPoint = 0;
  bool FTessEdgeFlag = false;
  TVector3d FNormal;
  // Items never move, so the tessellator may keep their addresses.
  std::unique_ptr<std::deque<TVector3d>> FNewVertices;
  std::exception_ptr FError;
};

} // namespace orv
