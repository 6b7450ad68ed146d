// MaterialImageCache: the small software renderer of the material editor
// and its cache of 16 x 16 material icons.
//
// The sample renderer draws a material into a 24-bit picture, flat (the
// icon: the colour, or the texture spread once over the width) or as a
// shaded sphere on a four-quadrant grey checker (the preview): light from
// up and to the right, the material's ambient light, its highlight
// (sharpness and brightness) and its transparency over the checker. Each
// channel is value x 255 rounded half to even; the rim of the sphere is
// smoothed with five samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {
class TMaterial;
class TRenderer;
} // namespace orv

namespace orv::quelvin {

enum class TSamplePixelFormat : uint8_t { pf24bit, pfOther };

// A picture the renderer draws into (not owned): rows of Stride bytes from
// the top, 3 bytes per pixel in the order red, green, blue.
struct TSampleBitmap {
  uint8_t* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;
  TSamplePixelFormat Format = TSamplePixelFormat::pf24bit;
};

// A picture of its own, 24 bits per pixel.
struct TSampleImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels; // Width * Height * 3, red, green, blue
  TSampleImage() = default;
  TSampleImage(int32_t width, int32_t height)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height * 3) {}
  TSampleBitmap Bitmap() { return {Pixels.data(), Width, Height, Width * 3, TSamplePixelFormat::pf24bit}; }
  // The pixel's red, green and blue.
  uint8_t R(int32_t x, int32_t y) const { return Pixels[(static_cast<size_t>(y) * Width + x) * 3]; }
  uint8_t G(int32_t x, int32_t y) const { return Pixels[(static_cast<size_t>(y) * Width + x) * 3 + 1]; }
  uint8_t B(int32_t x, int32_t y) const { return Pixels[(static_cast<size_t>(y) * Width + x) * 3 + 2]; }
};

enum class TSampleMode : uint8_t { smFlat, smSphere };

// A picture of another pixel format raises Exception "Bitmap.PixelFormat
// должен быть установлен в pf24bit" and stays untouched. A failure while
// drawing leaves the picture white. The renderer (may be absent) gives the
// texture pixels of a texture material.
void RenderMaterialSample(TMaterial* mt, TRenderer* render, const TSampleBitmap& bitmap, TSampleMode mode);

// The icons of the materials, drawn when first asked for; entry i of the
// materials belongs to image i.
class TMaterialImageCache {
public:
  static constexpr int32_t IconSize = 16;

  explicit TMaterialImageCache(TRenderer* render) : FRender(render) {}

  // The icon's index, drawn and appended when the material has none.
  int32_t ImageIndex(TMaterial* mt);
  // Drops the material and its icon (so that it is drawn anew).
  void Delete(TMaterial* mt);
  int32_t Count() const { return static_cast<int32_t>(FMtCache.size()); }
  const TSampleImage& Image(int32_t index) const { return FImageList.at(static_cast<size_t>(index)); }

private:
  TRenderer* FRender;
  std::vector<TSampleImage> FImageList;
  std::vector<TMaterial*> FMtCache;
  TSampleImage FTempBitmap{IconSize, IconSize};
};

} // namespace orv::quelvin
