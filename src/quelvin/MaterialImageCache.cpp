/*
 * Draws a material into a caller's 24-bit picture and keeps one small flat picture for each
 * material asked about. RenderMaterialSample works on a local copy of the material, settles
 * whether a plain colour or a texture is the base, then asks the sampler for a colour at each
 * pixel and stores it as bytes. The cache calls it in flat mode on one scratch picture that is
 * reused, and appends a copy of the result. Its pictures and material pointers sit in two parallel
 * vectors, so an insertion or removal must touch both at the same position.
 */
#include "quelvin/MaterialImageCache.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "kernel/Kernel3D.Materials.h"
#include "platform/Exceptions.h"
#include "view3d/RayCast.h"

namespace orv::quelvin {

namespace {

uint8_t ToByte(double v) {
  // Clamping comes before the cast because converting an out-of-range double to uint8_t is
  // undefined. 0.5 gives 127.5 and so 128.
  const double scaled = std::nearbyint(v * 255); // the default rounding: halves to even
  return static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

struct TSampler {
  TRCMaterial* Mt;
  bool Texture;
  TVector3d D;
  double A;
  int32_t W, H;
  TSampleMode Mode;

  double CX() const { return W / 2.0; }
  double CY() const { return H / 2.0; }
  double R() const { return 0.9 * std::min(W, H) / 2.0; }

  TVector3d TextureAt(double x, double y) const {
    TVector3d c = D;
    // Both coordinates are divided by the width, which keeps the texture's proportions: in a
    // picture twice as high as wide the second one runs to 2. c starts as D, the result if the
    // call leaves it alone.
    Mt->InterpolateTexture({static_cast<float>(x / W), static_cast<float>(y / W)}, c);
    return c;
  }

  TVector3d At(double x, double y) const {
    // Flat mode returns before any lighting, so ambient light, highlight and transparency have no
    // effect on icons.
    if (Mode == TSampleMode::smFlat) return Texture ? TextureAt(x, y) : D;
    const double r = R();
    const double dx = x - CX(), dy = y - CY();
    const double grey = ((x < W / 2.0) != (y < H / 2.0)) ? 0.2 : 0.4;
    const TVector3d back{grey, grey, grey};
    if (std::sqrt(dx * dx + dy * dy) > r) return back;
    const double lx = x - (CX() + 0.2 * r), ly = y - (CY() - 0.2 * r);
    const double dl = std::sqrt(lx * lx + ly * ly);
    // Brightness falls from 1 at the light's centre to 0 at distance r; halfway it is cos(45°),
    // about 0.71. Farther away only the ambient part A is left.
    const double i = dl <= r ? std::cos(dl / r * M_PI / 2) : 0.0;
    const double k = i + A;
    TVector3d c{std::min(1.0, k * D.x), std::min(1.0, k * D.y), std::min(1.0, k * D.z)};
    if (Texture) {
      const TVector3d t = TextureAt(x, y);
      c = {c.x * t.x, c.y * t.y, c.z * t.z};
    }
    if (Mt->BrightValue() > 0.001) {
      // Added after the texture product, so the highlight is not tinted. A larger exponent narrows
      // it: with i = 0.707 and exponent 10 only about 0.03 of the brightness remains.
      const double h = std::pow(i, static_cast<double>(Mt->ShinessValue())) * Mt->BrightValue();
      c = {std::min(1.0, c.x + h), std::min(1.0, c.y + h), std::min(1.0, c.z + h)};
    }
    const double t = Mt->TransparentValue();
    if (t > 0.001) c = {c.x + (back.x - c.x) * t, c.y + (back.y - c.y) * t, c.z + (back.z - c.z) * t};
    return c;
  }
};

} // namespace

void RenderMaterialSample(TMaterial* mt, TRenderer* render, const TSampleBitmap& bitmap, TSampleMode mode) {
  if (bitmap.Format != TSamplePixelFormat::pf24bit)
    throw Exception(TranslateStr("Bitmap.PixelFormat должен быть установлен в pf24bit"));
  if (!bitmap.Bits || bitmap.Width <= 0 || bitmap.Height <= 0) return;
  try {
    TRCMaterial copy(mt);
    TSampler s{&copy, false, {1, 1, 1}, copy.AmbientLight() * 0.5, bitmap.Width, bitmap.Height, mode};
    if (copy.ColorUse()) {
      const TColor c = copy.DiffuseColor();
      s.D = {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0};
    } else {
      // D stays white here, so it does not tint the texture. Without a renderer or a texture the
      // material is drawn as plain white.
      s.Texture = render && copy.LoadTextureData(render) && copy.HasTexture();
    }
    const double r = s.R();
    for (int32_t y = 0; y < bitmap.Height; ++y) {
      uint8_t* row = bitmap.Bits + static_cast<ptrdiff_t>(y) * bitmap.Stride;
      for (int32_t x = 0; x < bitmap.Width; ++x) {
        const TVector3d c = s.At(x, y);
        uint8_t px[3] = {ToByte(c.x), ToByte(c.y), ToByte(c.z)};
        if (mode == TSampleMode::smSphere) {
          const double d = std::hypot(x - s.CX(), y - s.CY());
          // Only pixels within half a pixel of the sphere's edge get the four extra samples. The
          // bytes are averaged, and the integer division drops the remainder: a sum of 553 gives
          // 110.
          if (std::fabs(d - r) <= 0.5) {
            int32_t sum[3] = {px[0], px[1], px[2]};
            for (const auto& [ox, oy] : {std::pair{-0.25, -0.25}, {0.25, -0.25}, {-0.25, 0.25}, {0.25, 0.25}}) {
              const TVector3d o = s.At(x + ox, y + oy);
              sum[0] += ToByte(o.x);
              sum[1] += ToByte(o.y);
              sum[2] += ToByte(o.z);
            }
            for (int k = 0; k < 3; ++k)
              px[k] = static_cast<uint8_t>(sum[k] / 5);
          }
        }
        std::copy(px, px + 3, row + x * 3);
      }
    }
  } catch (const std::exception&) {
    // Rows already drawn are overwritten too, so no half-finished picture remains. The pixel
    // format exception is thrown before the try and reaches the caller.
    for (int32_t y = 0; y < bitmap.Height; ++y)
      std::fill_n(bitmap.Bits + static_cast<ptrdiff_t>(y) * bitmap.Stride, bitmap.Width * 3, uint8_t(255));
  }
}

int32_t TMaterialImageCache::ImageIndex(TMaterial* mt) {
  // Materials are told apart by pointer, not by content, so an edited material keeps its old icon
  // until Delete is called for it.
  const auto it = std::find(FMtCache.begin(), FMtCache.end(), mt);
  if (it != FMtCache.end()) return static_cast<int32_t>(it - FMtCache.begin());
  RenderMaterialSample(mt, FRender, FTempBitmap.Bitmap(), TSampleMode::smFlat);
  FImageList.push_back(FTempBitmap);
  FMtCache.push_back(mt);
  return Count() - 1;
}

void TMaterialImageCache::Delete(TMaterial* mt) {
  const auto it = std::find(FMtCache.begin(), FMtCache.end(), mt);
  if (it == FMtCache.end()) return;
  // The image goes first because its position is computed from it, which the erase below
  // invalidates. Later entries move down by one, so indexes obtained earlier for them no longer
  // hold.
  FImageList.erase(FImageList.begin() + (it - FMtCache.begin()));
  FMtCache.erase(it);
}

} // namespace orv::quelvin
