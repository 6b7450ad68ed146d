// RayCast: what the ray tracer reads while it traces, copied from the model
// when a render starts: lights with their spot cones and shadow settings
// (TRCLight), lazily filled depth cubes around them read with a weighted
// percentage-closer filter (TRCShadowMap, TShadowTexture), materials with
// their texture pixels for bilinear lookups (TRCMaterial, TRCMtList) and the
// view background evaluated per pixel (TRCBackground).
//
// Threads: lights, materials and the background are written before the
// workers start and only read afterwards. Shadow-map texels are filled by
// whichever worker needs one first; each texel is an atomic single written
// with relaxed order (every writer computes the same depth), so lookups are
// lock-free on all cores at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Geometry3D.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Materials.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/RayCastTriangle.h"

namespace orv {

class TDesigner3D;
class TRenderer;
class TRCShadowMap;

// A light source turned into ray-tracing constants.
class TRCLight {
public:
  // Lights below this direction length shine along (0, 0, 1).
  static constexpr double MinDirectionLength = 0.001;

  // The copy of light l; with shadows set and the light asking for shadow
  // maps (ShadowEnabled, stShadowMap) a shadow map over the tree is made.
  TRCLight(TKDTree* tree, TLightSource* l, bool shadows);
  ~TRCLight();
  TRCLight(const TRCLight&) = delete;
  TRCLight& operator=(const TRCLight&) = delete;

  TLightSource* Light() const { return FLight; }
  TKDTree* Tree() const { return FTree; }

  std::unique_ptr<TRCShadowMap> ShadowMap;
  TLightSourceStyle LightStyle = lsOmni;
  // The light's own position, used as is.
  TVector3d Position;
  double ConstAttenuation = 1;
  double QuadraticAttenuation = 0;
  double LightDistance = 0;
  bool ShadowEnabled = false;
  double Softness = 0;
  TShadowType ShadowType = stShadowMap;
  int32_t ShadowMapSize = 0;
  int32_t ShadowMapRadius = 0;
  // The light's colour, R, G, B in 0 .. 1.
  TVector3d RayTraceDiffuse;
  // Unit direction of a spot light.
  TVector3d RayTraceDirection;
  float RayTraceCosCutAngle = 0;
  float RayTraceCosAttAngle = 0;
  double RayTraceCosAngleDelta = 0;

private:
  TLightSource* FLight;
  TKDTree* FTree;
};

// One copy per light of the designer, in the designer's order.
class TRCLightList {
public:
  TRCLightList(TDesigner3D* ds, TKDTree* tree, bool shadows);
  TRCLightList(const TRCLightList&) = delete;
  TRCLightList& operator=(const TRCLightList&) = delete;

  int32_t LightCount() const { return static_cast<int32_t>(LightList.size()); }
  TRCLight* Light(int32_t index) const { return LightList.at(static_cast<size_t>(index)).get(); }

  std::vector<std::unique_ptr<TRCLight>> LightList;
};

enum TShadowTextureSide : uint8_t { stsXPos, stsXNeg, stsYPos, stsYNeg, stsZPos, stsZNeg };

// One face of a shadow cube: FTextureSize × FTextureSize depths, row by row,
// each the distance from the light to the nearest surface along the texel's
// direction, -1 until a lookup needs it.
class TShadowTexture {
public:
  // Faces have at least this many texels per side.
  static constexpr int32_t MinSize = 64;
  // Sizes and radii from a damaged file could ask for more memory than any
  // machine has; a texture side beyond this raises E3DError "Shadow map of
  // %d texels per side is too large".
  static constexpr int64_t MaxTextureSize = 8192;

  TShadowTexture(TRCShadowMap* map, TShadowTextureSide side);
  TShadowTexture(const TShadowTexture&) = delete;
  TShadowTexture& operator=(const TShadowTexture&) = delete;

  // The lit fraction 0 .. 1 of a point at distance from the light whose
  // direction meets the face at (tx, ty), both -1 .. 1.
  double Interpolate(double tx, double ty, double distance);
  // The unit direction of the texel at column c, row r.
  TVector3d TexelDirection(int32_t c, int32_t r) const;
  // The texel's depth, cast through the tree the first time.
  float GetDepth(int32_t c, int32_t r);
  // The stored value without casting (-1: not computed).
  float StoredDepth(int32_t c, int32_t r) const {
    return FData[static_cast<size_t>(r) * FTextureSize + c].load(std::memory_order_relaxed);
  }

  TShadowTextureSide Side() const { return FSide; }
  int32_t Size() const { return FSize; }
  int32_t Radius() const { return FRadius; }
  int32_t BorderSize() const { return FBorderSize; }
  int32_t TextureSize() const { return FTextureSize; }
  double HalfSize() const { return FHalfSize; }
  double RayDistance() const { return FRayDistance; }
  double ShadowOffset() const { return FShadowOffset; }
  double MaxDistSqr() const { return FMaxDistSqr; }

private:
  TRCShadowMap* FMap;
  TShadowTextureSide FSide;
  int32_t FSize;
  int32_t FRadius;
  int32_t FBorderSize;
  int32_t FTextureSize;
  std::unique_ptr<std::atomic<float>[]> FData;
  double FHalfSize;
  TRCRayInfo FTempRay;
  double FRayDistance = 0;
  double FShadowOffset = 0;
  double FMaxDistSqr;
};

// The depth cube around a light: faces only on the sides of the light that
// lie inside the model box.
class TRCShadowMap {
public:
  explicit TRCShadowMap(TRCLight* l);
  TRCShadowMap(const TRCShadowMap&) = delete;
  TRCShadowMap& operator=(const TRCShadowMap&) = delete;

  // The lit fraction 0 .. 1 of a point at distance from the light in the
  // direction dir (from the light towards the point); 1 towards a face that
  // was not made.
  double Interpolate(const TVector3d& dir, double distance);
  // The face a direction reads and the point (p, q) on it.
  static TShadowTextureSide ChooseFace(const TVector3d& dir, double& p, double& q);

  TRCLight* Light() const { return FLight; }
  TKDTree* Tree() const { return FTree; }
  int32_t Size() const { return FSize; }
  int32_t Radius() const { return FRadius; }
  TShadowTexture* Texture(TShadowTextureSide side) const { return FTextures[side].get(); }

private:
  TRCLight* FLight;
  TKDTree* FTree;
  int32_t FSize;
  int32_t FRadius;
  std::unique_ptr<TShadowTexture> FTextures[6];
};

// A material copy with its texture pixels: RWidth × RHeight texels, row by
// row from the image's top row, three bytes R, G, B each.
class TRCMaterial : public TMaterial {
public:
  // Named like the source, with all its properties.
  explicit TRCMaterial(TMaterial* source);

  TMaterial* Source() const { return FSource; }
  // EConvertError when the pixels are not width × height × 3 bytes.
  void SetTextureData(int32_t width, int32_t height, std::vector<uint8_t> pixels);
  // The texture picture through the renderer (its default texture for a
  // missing file); false when the renderer gives none.
  bool LoadTextureData(TRenderer* render);
  bool HasTexture() const { return RWidth > 0 && RHeight > 0; }
  // Bilinear lookup with wrap-around, channels 0 .. 1; without texture
  // pixels the colour stays.
  void InterpolateTexture(const TVector2f& texCoord, TVector3d& color) const;

  int32_t RWidth = 0;
  int32_t RHeight = 0;
  std::vector<uint8_t> RPixels;

private:
  TMaterial* FSource;
};

// The ray-tracer copies of the materials met, one per source material.
class TRCMtList {
public:
  TRCMtList() = default;
  TRCMtList(const TRCMtList&) = delete;
  TRCMtList& operator=(const TRCMtList&) = delete;

  // The copy of mt, made and appended when the list has none.
  TRCMaterial* Add(TMaterial* mt);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TRCMaterial* Items(int32_t index) const { return FItems.at(static_cast<size_t>(index)).get(); }

private:
  std::vector<std::unique_ptr<TRCMaterial>> FItems;
};

// The view background evaluated per pixel.
class TRCBackground : public TGLBackground {
public:
  // A background without renderer with the settings of src; in picture mode
  // a copy of its picture material.
  explicit TRCBackground(const TGLBackground* src);

  // The colour of pixel (x, y) of a width × height picture, y counted
  // upwards from the bottom line.
  TColor PixelColor(int32_t x, int32_t y, int32_t width, int32_t height) const;
  // The picture material (picture mode only; nil otherwise).
  TRCMaterial* RCMt() const { return FRCMt.get(); }

private:
  std::unique_ptr<TRCMaterial> FRCMt;
};

} // namespace orv
