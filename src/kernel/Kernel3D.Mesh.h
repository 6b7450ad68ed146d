// Kernel3D: triangle meshes and solid bodies.
//
// A TTriMesh is the model object whose geometry is a set of triangles,
// grouped into triangle lists, one per material, so that the renderer draws
// each list with one material and one texture matrix. The solids of the
// kernel and of the furniture objects descend from it. A list without a
// material of its own stands for the mesh's material when material use is
// asked (but not for the surface area of that material).
//
// Binary triangle data: int32 list count, then each list in the binary form
// of Kernel3D.Triangles.h. Tagged triangle data: WriteInteger list count,
// then each list in its tagged form. Triangles are not part of the mesh's
// XML and XBS keys; the users that keep them store the triangle data in a
// node of their own.
//
// A TSolidBody is a mesh whose material is chosen by name and saved with it
// ("Mat"), with the thickness of the sheet material ("MtWidth", written only
// when above 1e-10). A body read without "Mat" gets the material "Noname".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.Object.h"
#include "kernel/Kernel3D.Triangles.h"

namespace orv {

class TExStream;
class TStream;

class TTriMesh : public TObject3D {
  ORV_OBJECT3D_CLASS(TTriMesh)

public:
  // Frees the triangle lists, then the object.
  ~TTriMesh() override;

  // ---- Overrides ----
  // Hands the mesh to the renderer.
  void DoDraw(TRenderer* rd) override;
  // A mesh draws nothing in the lines pass of a shaded frame; a kind that
  // draws more than its mesh there says so.
  bool DrawsInLinesFill() const override { return false; }
  // The first lists' records (their material, texture matrix and change
  // count).
  void PrefetchForDraw() const override;
  // The texture matrix of every list follows its material.
  void CalcTextureMatrices() override;
  // The box of all vertices taken through mt; false with (-1, -1, -1) ..
  // (1, 1, 1) without triangles.
  bool CalculateGabarits(TVector3d& min, TVector3d& max, const TMatrix4& mt) const override;
  bool IsMaterialUse(const TMaterial* mt) const override;
  // The area of the lists whose own material is mt.
  double MaterialSurfaceArea(const TMaterial* mt) const override;
  // Every triangle against the ray, in the mesh's coordinates.
  void RayIntersect(TRayInfo* ray) override;

  // ---- Triangle lists ----
  // Appends the list to the mesh, which owns it from now on.
  TTriangleList* AddTriList(std::unique_ptr<TTriangleList> list);
  // A new triangle in the last list; an empty mesh first gets a list of its
  // own material.
  T3DTriangle* AddTriangle();
  // Appends a copy of every list of src (material, texture matrix,
  // triangles); with transform the copies are taken through src's global
  // matrix, normals included.
  void AssignTriangles(const TTriMesh* src, bool transform);
  // Frees every list and the object's edge list.
  void ClearTriLists();
  // Clears the edge flag of every side that is no feature edge: a side that
  // this triangle shares with another triangle of the mesh lying in the same
  // plane (every corner within GeomEpsilon of it) and facing the same way,
  // of the same material and with the same vertex normals along the side
  // (one smoothing group), is a diagonal of a flat face, drawn by no line
  // mode. A side where a triangle of another plane meets it, or one of
  // another material or with a crease of the normals, stays; so does a side
  // no other triangle shares (the outline). Sides are matched by their end
  // points within GeomEpsilon. The builders call it once the mesh's
  // triangles are complete. Returns the number of flags cleared.
  int32_t ClearFlatEdgeFlags();
  // Two-sided faces as an import makes them, in one step. Each entry names
  // an empty list of this mesh and how many faces it gets: the i-th face is
  // filled by fill(entry, i, face) on a zeroed triangle and followed by its
  // back (TTriangleList::AddBackFace); a fill that returns false ends that
  // list before the face. With clearFlatSides the flat sides of the whole
  // mesh are then cleared (ClearFlatEdgeFlags), the backs' as well: the
  // triangles and flags of those steps taken one by one, each triangle
  // written once. Each list's box through the identity is found on the way
  // (CalculateGabarits gives it until the list changes). Many faces are
  // filled on several threads at once: fill must allow that. EInvalidOperation for a list that is not this mesh's,
  // not empty or named twice. Returns the number of flags cleared.
  struct TTwoSidedFaces {
    TTriangleList* List;
    int32_t Count;
  };
  using TFaceFill = std::function<bool(size_t entry, int32_t index, T3DTriangle& face)>;
  int32_t AddTwoSidedFaces(const std::vector<TTwoSidedFaces>& lists, const TFaceFill& fill, bool clearFlatSides);
  // Takes over what src has built, without building it again: every
  // triangle list of src moves to the end of this mesh's lists (src keeps
  // none), a list's material is the material of the same name in this
  // mesh's designer when the designers differ, and src's edges are copied
  // to the end of this object's edges (src's freed). For a copy of a mesh
  // built in another designer (the drawer preview's worker).
  void TakeBuiltMesh(TTriMesh& src);
  // EListError "List index out of bounds (%d)" outside the lists.
  TTriangleList* GetTriList(int32_t index) const;
  TTriangleList* TriLists(int32_t index) const { return GetTriList(index); }
  int32_t IndexOfTriList(const TTriangleList* list) const;
  int32_t TriListsCount() const { return static_cast<int32_t>(FTriLists.size()); }
  // Triangles of all lists.
  int32_t TriCount() const;
  using TObject3D::Transform;
  // Every triangle of every list.
  void Transform(const TMatrix4& matrix, bool normals);

  // ---- Material ----
  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* value) { FMaterial = value; }
  // Empty without material.
  std::string MaterialName() const;
  // The material of that name in the designer's list, created when missing
  // (an empty name means "Noname"); without designer the mesh has none.
  void SetMaterialName(const std::string& value);

  // ---- Triangle data ----
  // Loading clears the lists first; truncated binary data raises EReadError
  // and a wrong tag ERWError, the lists read so far staying.
  void SaveTriData(TStream& stream) const;
  void LoadTriData(TStream& stream);
  void SaveTriData(TExStream& stream) const;
  void LoadTriData(TExStream& stream);

protected:
  explicit TTriMesh(const TObject3DInit& init);

private:
  friend class TTriangleList;
  std::unique_ptr<TTriangleList> ExtractTriList(TTriangleList* list);

  std::vector<std::unique_ptr<TTriangleList>> FTriLists;
  TMaterial* FMaterial = nullptr;
};

class TSolidBody : public TTriMesh {
  ORV_OBJECT3D_CLASS(TSolidBody)

public:
  // Widths up to this are not written.
  static constexpr double MinMaterialWidth = 1e-10;

  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  // Thickness of the body's sheet material; 0 means none.
  double MaterialWidth() const { return FMaterialWidth; }
  void SetMaterialWidth(double value) { FMaterialWidth = value; }

protected:
  explicit TSolidBody(const TObject3DInit& init) : TTriMesh(init) {}

private:
  double FMaterialWidth = 0;
};

} // namespace orv
