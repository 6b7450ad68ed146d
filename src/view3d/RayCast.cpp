/*
 * Prepares what a ray caster reads while rendering: light copies with optional shadow maps,
 * materials with their texture pixels, and the background colour of a pixel. A light copies its
 * source's settings first and then builds its shadow map, which holds up to six cube-face depth
 * textures around the light. Depths are not computed in advance: the first lookup of a texel casts
 * a ray through the tree and stores the result in an atomic float. A shadow query picks the cube
 * face for a direction and returns the lit share, from 0 for full shadow to 1 for full light.
 */
#include "view3d/RayCast.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr double Pi = 3.14159265358979323846;

uint8_t ColorChannel(TColor c, int i) {
  // Channel 0 is the lowest byte, which is red: 0x0080FF gives 255, 128 and 0.
  return uint8_t((c >> (8 * i)) & 0xFF);
}

// Non-negative remainder of a whole number (held as a double) by n.
int32_t Wrap(double i, int32_t n) {
  // std::fmod keeps the sign of its first argument, hence the correction: -1 by 4 gives 3, and 5
  // by 4 gives 1. The last test keeps the result a valid index even if the addition rounds up to
  // n.
  double r = std::fmod(i, double(n));
  if (r < 0) r += n;
  int32_t k = static_cast<int32_t>(r);
  return k >= n ? 0 : k;
}

} // namespace

// ---------------------------------------------------------------------------
// TRCLight

TRCLight::TRCLight(TKDTree* tree, TLightSource* l, bool shadows) : FLight(l), FTree(tree) {
  LightStyle = l->LightStyle();
  Position = l->Position();
  LightDistance = l->LightDistance();
  ShadowEnabled = l->ShadowEnabled;
  Softness = l->Softness;
  ShadowType = l->ShadowType;
  ShadowMapSize = l->ShadowMapSize;
  ShadowMapRadius = l->ShadowMapRadius;
  const TColor c = l->Color();
  RayTraceDiffuse = {ColorChannel(c, 0) / 255.0, ColorChannel(c, 1) / 255.0, ColorChannel(c, 2) / 255.0};
  if (LightStyle == lsSpot) {
    TVector3d dir = l->Direction();
    // A direction too short to normalise is replaced by the Z axis, which avoids dividing by a
    // length near zero.
    if (dir.Length() <= MinDirectionLength)
      dir = {0, 0, 1};
    else
      dir.Normalize();
    RayTraceDirection = dir;
    RayTraceCosCutAngle = float(std::cos(l->SpotCutOff() * Pi / 180));
    // Attenuation moves the inner cone inwards from the cut-off: 45 degrees with 0.2 gives an
    // inner angle of 36, cosines of about 0.809 and 0.707 and a delta of about 0.102. With
    // attenuation 0 the delta is 0.
    RayTraceCosAttAngle = float(std::cos((1 - l->SpotAttenuation()) * l->SpotCutOff() * Pi / 180));
    RayTraceCosAngleDelta = double(RayTraceCosAttAngle) - double(RayTraceCosCutAngle);
  }
  // Must stay last, as the TRCShadowMap constructor reads position, map size and radius from this
  // light.
  if (shadows && ShadowEnabled && ShadowType == stShadowMap && tree) ShadowMap = std::make_unique<TRCShadowMap>(this);
}

TRCLight::~TRCLight() = default;

TRCLightList::TRCLightList(TDesigner3D* ds, TKDTree* tree, bool shadows) {
  TLightSourceList* lights = ds->LightList();
  for (int32_t i = 0; i < lights->Count(); ++i)
    LightList.push_back(std::make_unique<TRCLight>(tree, lights->Light(i), shadows));
}

// ---------------------------------------------------------------------------
// TShadowTexture

namespace {
// The texture side of a face, checked before anything is allocated.
int32_t CheckedTextureSize(int32_t size, int32_t radius) {
  // The sums use 64 bits so that a huge size or radius reaches the limit check without
  // overflowing. A size of 512, if not below MinSize, with radius 2 has a border of 3 on both
  // sides and gives 518.
  const int64_t border = std::max<int64_t>(1, int64_t(radius) + 1);
  const int64_t side = std::max<int64_t>(TShadowTexture::MinSize, size) + 2 * border;
  if (side > TShadowTexture::MaxTextureSize)
    throw E3DError("Shadow map of " + std::to_string(side) + " texels per side is too large");
  return int32_t(side);
}
} // namespace

TShadowTexture::TShadowTexture(TRCShadowMap* map, TShadowTextureSide side)
    : FMap(map), FSide(side), FSize(std::max(MinSize, map->Size())), FRadius(map->Radius()),
      FBorderSize(int32_t(std::max<int64_t>(1, int64_t(FRadius) + 1))),
      FTextureSize(CheckedTextureSize(map->Size(), map->Radius())),
      FData(new std::atomic<float>[static_cast<size_t>(FTextureSize) * FTextureSize]), FHalfSize(FSize / 2.0),
      FMaxDistSqr((FRadius + 0.5) * (FRadius + 0.5) + 0.001) {
  const size_t n = static_cast<size_t>(FTextureSize) * FTextureSize;
  // A negative depth marks a texel that has not been computed; GetDepth depends on this mark.
  for (size_t i = 0; i < n; ++i)
    FData[i].store(-1.0f, std::memory_order_relaxed);
  FTempRay.Pos = map->Light()->Position;
  FTempRay.TestShadowOnly = false;
  FTempRay.RecurseLevel = 1;
  FTempRay.FromViewer = false;
  const TModel3D* model = map->Tree() ? map->Tree()->Model() : nullptr;
  const double radius = model ? model->SphereRad() : 0;
  const TVector3d centre = model ? model->GCenter() : TVector3d{};
  // Reaches past the far side of the model's bounding sphere, so a ray starting at the light can
  // cross the whole model.
  FRayDistance = VectorDistance(FTempRay.Pos, centre) + radius + 0.001;
  // The offset keeps surfaces from shadowing themselves and grows as the map gets coarser: 1% of
  // the model radius at size 2048, 2% at 512.
  FShadowOffset = std::sqrt(2048.0 / FSize) * radius * 0.01;
}

TVector3d TShadowTexture::TexelDirection(int32_t c, int32_t r) const {
  // Inverse of the mapping in Interpolate: the face spans -1 to 1, and border texels lie slightly
  // beyond it. Negative faces negate u and v because ChooseFace divides by the signed main
  // component; both must agree, or lookups would read mirrored depths.
  const double u = (c - FBorderSize) / FHalfSize - 1;
  const double v = (r - FBorderSize) / FHalfSize - 1;
  TVector3d d;
  switch (FSide) {
  case stsXPos: d = {1, u, v}; break;
  case stsXNeg: d = {-1, -u, -v}; break;
  case stsYPos: d = {u, 1, v}; break;
  case stsYNeg: d = {-u, -1, -v}; break;
  case stsZPos: d = {u, v, 1}; break;
  default: d = {-u, -v, -1}; break;
  }
  d.Normalize();
  return d;
}

float TShadowTexture::GetDepth(int32_t c, int32_t r) {
  std::atomic<float>& texel = FData[static_cast<size_t>(r) * FTextureSize + c];
  // Relaxed order is enough, since a texel is a single value on which no other data depends. Two
  // threads that find it empty both cast the ray and store a depth for the same direction.
  const float stored = texel.load(std::memory_order_relaxed);
  if (stored >= -0.001f) return stored;
  TRCRayInfo ray = FTempRay;
  ray.Dir = TexelDirection(c, r);
  ray.Distance = FRayDistance;
  if (TKDTree* tree = FMap->Tree()) tree->RayCastIntersect(ray);
  const float depth = float(ray.Distance);
  texel.store(depth, std::memory_order_relaxed);
  return depth;
}

double TShadowTexture::Interpolate(double tx, double ty, double distance) {
  const double b = (tx + 1) * FHalfSize + FBorderSize;
  const double a = (ty + 1) * FHalfSize + FBorderSize;
  // Answers "lit" for coordinates that are not finite, before they are converted to integers.
  if (!std::isfinite(a) || !std::isfinite(b)) return 1;
  const double cb = std::nearbyint(b), ca = std::nearbyint(a);
  // Texels outside the texture are never read.
  const double lo = 0, hi = FTextureSize - 1;
  // Clamping happens on doubles because converting an out-of-range value to int32_t is undefined.
  // The start may reach hi + 1 and the end lo - 1, so a window wholly outside the texture gives an
  // empty loop.
  const int32_t c0 = int32_t(std::clamp(cb - FRadius, lo, hi + 1)), c1 = int32_t(std::clamp(cb + FRadius, lo - 1, hi));
  const int32_t r0 = int32_t(std::clamp(ca - FRadius, lo, hi + 1)), r1 = int32_t(std::clamp(ca + FRadius, lo - 1, hi));
  double sum = 0, lit = 0;
  for (int32_t c = c0; c <= c1; ++c)
    for (int32_t r = r0; r <= r1; ++r) {
      const double e = (c - b) * (c - b) + (r - a) * (r - a);
      if (e >= FMaxDistSqr) continue;
      // The weight falls from the centre to zero at the rim of the filter disc. With radius 1 and
      // a hit exactly on a texel, that texel weighs 2.251, its four side neighbours 1.251 and the
      // diagonal ones 0.251.
      const double w = FMaxDistSqr - e;
      sum += w;
      if (GetDepth(c, r) > distance - FShadowOffset) lit += w;
    }
  return sum > 0.001 ? lit / sum : 1;
}

// ---------------------------------------------------------------------------
// TRCShadowMap

TRCShadowMap::TRCShadowMap(TRCLight* l)
    : FLight(l), FTree(l->Tree()), FSize(l->ShadowMapSize), FRadius(l->ShadowMapRadius) {
  const TModel3D* model = FTree ? FTree->Model() : nullptr;
  if (!model) return;
  const TVector3d& p = l->Position;
  const TVector3d& mn = model->GMin();
  const TVector3d& mx = model->GMax();
  // A face is made only where the model extends beyond the light on that side; for a light above
  // the model there is no +Z face. Directions towards a missing face count as fully lit. The order
  // must match TShadowTextureSide, as the index is cast to it.
  const bool make[6] = {p.x + 0.001 < mx.x, p.x - 0.001 > mn.x, p.y + 0.001 < mx.y,
                        p.y - 0.001 > mn.y, p.z + 0.001 < mx.z, p.z - 0.001 > mn.z};
  for (int s = 0; s < 6; ++s)
    if (make[s]) FTextures[s] = std::make_unique<TShadowTexture>(this, TShadowTextureSide(s));
}

TShadowTextureSide TRCShadowMap::ChooseFace(const TVector3d& dir, double& p, double& q) {
  const double ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
  const auto face = [&](int axis) {
    switch (axis) {
    case 0:
      p = dir.y / dir.x;
      q = dir.z / dir.x;
      return dir.x > 0 ? stsXPos : stsXNeg;
    case 1:
      p = dir.x / dir.y;
      q = dir.z / dir.y;
      return dir.y > 0 ? stsYPos : stsYNeg;
    default:
      p = dir.x / dir.z;
      q = dir.y / dir.z;
      return dir.z > 0 ? stsZPos : stsZNeg;
    }
  };
  // The largest component picks the axis, so both ratios lie within -1 to 1: (2, 1, -0.5) gives
  // the +X face with p = 0.5 and q = -0.25.
  const int axis = (ax > ay && ax > az) ? 0 : (ay > az ? 1 : 2);
  TShadowTextureSide side = face(axis);
  const auto inside = [](double t) { return t >= -1.001 && t <= 1.001; };
  // A zero direction yields NaN ratios, which fail this test too; they stay NaN on the other axis,
  // and the shadow query ends up as 1.
  if (!inside(p) || !inside(q)) {
    int other;
    switch (axis) {
    case 0: other = ay > az ? 1 : 2; break;
    case 1: other = ax > az ? 0 : 2; break;
    default: other = ax > ay ? 0 : 1; break;
    }
    side = face(other);
  }
  return side;
}

double TRCShadowMap::Interpolate(const TVector3d& dir, double distance) {
  double p = 0, q = 0;
  const TShadowTextureSide side = ChooseFace(dir, p, q);
  TShadowTexture* texture = FTextures[side].get();
  return texture ? texture->Interpolate(p, q, distance) : 1;
}

// ---------------------------------------------------------------------------
// Materials

TRCMaterial::TRCMaterial(TMaterial* source) : TMaterial(source->MaterialName()), FSource(source) {
  Assign(source);
}

void TRCMaterial::SetTextureData(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
  // Expects three bytes per pixel. Negative sizes are rejected first, since the cast to size_t
  // would turn them into huge numbers. A throw leaves the former texture in place.
  if (width < 0 || height < 0 || pixels.size() != size_t(width) * size_t(height) * 3)
    throw EConvertError("Texture data does not match its size");
  RWidth = width;
  RHeight = height;
  RPixels = std::move(pixels);
}

bool TRCMaterial::LoadTextureData(TRenderer* render) {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> data;
  if (!render || !render->GetTextureData(this, width, height, data)) return false;
  SetTextureData(width, height, std::move(data));
  return true;
}

void TRCMaterial::InterpolateTexture(const TVector2f& texCoord, TVector3d& color) const {
  if (!HasTexture()) return;
  // Texel centres lie at half positions, hence the shift. At coordinate 0 and width 4, x is -0.5,
  // so columns 3 and 0 are mixed equally and the texture tiles without a seam. Without usable
  // pixels or coordinates the colour stays as passed in.
  const float x = float(RWidth) * texCoord.x - 0.5f;
  const float y = float(RHeight) * texCoord.y - 0.5f;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const float fi = std::floor(x), fj = std::floor(y);
  const double fx = x - fi, fy = y - fj;
  const int32_t i0 = Wrap(fi, RWidth), i1 = Wrap(double(fi) + 1, RWidth);
  const int32_t j0 = Wrap(fj, RHeight), j1 = Wrap(double(fj) + 1, RHeight);
  const auto texel = [&](int32_t i, int32_t j, int ch) {
    return double(RPixels[(size_t(j) * size_t(RWidth) + size_t(i)) * 3 + size_t(ch)]);
  };
  const auto mix = [](double a, double b, double f) { return a + (b - a) * f; };
  double out[3];
  for (int ch = 0; ch < 3; ++ch)
    out[ch] =
        mix(mix(texel(i0, j0, ch), texel(i1, j0, ch), fx), mix(texel(i0, j1, ch), texel(i1, j1, ch), fx), fy) / 255;
  color = {out[0], out[1], out[2]};
}

TRCMaterial* TRCMtList::Add(TMaterial* mt) {
  // One copy per source material, found by pointer. The items are held by unique_ptr, so returned
  // pointers stay valid when the list grows.
  for (const auto& m : FItems)
    if (m->Source() == mt) return m.get();
  FItems.push_back(std::make_unique<TRCMaterial>(mt));
  return FItems.back().get();
}

// ---------------------------------------------------------------------------
// TRCBackground

TRCBackground::TRCBackground(const TGLBackground* src) : TGLBackground(nullptr) {
  // Mode() below is this object's own, so the settings have to be copied first.
  src->AssignTo(this);
  if (Mode() == bmPicture && src->Mt()) FRCMt = std::make_unique<TRCMaterial>(src->Mt());
}

TColor TRCBackground::PixelColor(int32_t x, int32_t y, int32_t width, int32_t height) const {
  switch (Mode()) {
  case bmFillColor: return Color();
  case bmInterpolateColor: {
    // Row 0 takes Color() and later rows move towards TopColor(). With channel values 200 and 100,
    // row 1 of 4 has b = 0.75 and gives 175.
    const double b = 1 - double(y) / height;
    TColor result = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const double c = ColorChannel(Color(), ch), t = ColorChannel(TopColor(), ch);
      const double v = std::clamp(std::nearbyint((c - t) * b + t), 0.0, 255.0);
      result |= TColor(v) << (8 * ch);
    }
    return result;
  }
  case bmPicture: {
    // Black until pixels are loaded; this also comes before scale, which divides by the texel
    // count.
    if (!FRCMt || !FRCMt->HasTexture()) return 0;
    // Returns how often the picture repeats across the view: once if the size is negative, at its
    // own size for 0, else at the given size. A view of 800 with 200 texels and size 0 gives 4,
    // with size 400 it gives 2. Coordinates above 1 wrap in InterpolateTexture.
    const auto scale = [](int32_t image, int32_t size, int32_t texels) {
      if (image < 0) return 1.0;
      if (image == 0) return double(size) / texels;
      return double(size) / image;
    };
    const double sx = scale(ImageWidth(), width, FRCMt->RWidth);
    const double sy = scale(ImageHeight(), height, FRCMt->RHeight);
    TVector3d c;
    FRCMt->InterpolateTexture({float(x * sx / width), float((1 - double(y) / height) * sy)}, c);
    TColor result = 0;
    for (int ch = 0; ch < 3; ++ch)
      result |= TColor(std::clamp(std::nearbyint(c[ch] * 255), 0.0, 255.0)) << (8 * ch);
    return result;
  }
  default: return 0xFFFFFF;
  }
}

} // namespace orv
