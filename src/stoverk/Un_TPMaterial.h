// The look of a material as the material card previews it: a colour or a
// texture picture and a few lighting values, painted by a small software
// renderer as a shaded sphere or cube, or as the flat texture, into a
// 24-bit bitmap of our own. The card carries the texture parameters in a
// TTPMaterial while they are edited and writes them back into the stored
// TBaseTexture. TTPMaterialList reads a list of materials from a materials
// XML file:
//
//   <Materials><List>
//     <anything><Name>Дуб</Name><UseColor>N</UseColor><Color>255</Color>
//       <Transparency/> <Reflection/> <Shiness/> <Brightness/>
//       <Texture>full path of the picture</Texture> <TexRetry/> <TexStretch/>
//       <TexDx/> <TexDy/> <TexSx/> <TexSy/> <Angle/>
//     </anything> ...
//   </List></Materials>
//
// Pictures come through a loader hook (the window library fills it with
// Qt's image readers); without one only Windows bitmaps are read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "platform/BmpFile.h"

namespace stoverk {

class TBaseTexture;

// Reads a picture file into pixels 0x00RRGGBB, rows from the top; false
// when the file is not a picture it can read.
using TPictureLoader = std::function<bool(const std::string& fileName, orv::TBmpImage& picture)>;
// Replaces the loader; returns the previous one. An empty loader restores
// the bitmap reader.
TPictureLoader SetPictureLoader(TPictureLoader loader);
// The picture through the current loader; false when it cannot be read.
bool LoadPicture(const std::string& fileName, orv::TBmpImage& picture);

// The bitmap the preview is drawn into: Width x Height pixels, rows from
// the top, each pixel red, green, blue. Only BitsPerPixel 24 is drawn.
struct TPreviewBitmap {
  int32_t Width = 0, Height = 0;
  int32_t BitsPerPixel = 24;
  std::vector<uint8_t> Bits;
  // The canvas brush (0x00RRGGBB) a failed drawing fills the bitmap with.
  uint32_t BrushColor = 0xF0F0F0;

  TPreviewBitmap() = default;
  TPreviewBitmap(int32_t w, int32_t h) { SetSize(w, h); }
  void SetSize(int32_t w, int32_t h);
  // 0x00RRGGBB of a pixel.
  uint32_t Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);
  void Fill(uint32_t rgb);
};

enum class TPreviewModeTP { mpmFull, mpmWhiteBgr, mpmImage };
enum class TPreviewShapeTP { mpsSphere, mpsCube };

// The path of a file relative to a folder ("kant/k1.frw"), with "/"
// between the parts; empty when the file does not lie in the folder or one
// of its subfolders. Both are made absolute and normal first ("..", "."
// and links resolved where they exist), and the folder must match whole
// parts of the path: "/data/frw2/k.frw" is not in "/data/frw/".
std::string TexturePathTail(const std::string& path, const std::string& folder);

// The colour components of a colour value (red in the lowest byte).
inline uint8_t ColorRed(int32_t c) {
  return static_cast<uint8_t>(c & 0xFF);
}
inline uint8_t ColorGreen(int32_t c) {
  return static_cast<uint8_t>((c >> 8) & 0xFF);
}
inline uint8_t ColorBlue(int32_t c) {
  return static_cast<uint8_t>((c >> 16) & 0xFF);
}

class TTPMaterial {
public:
  static constexpr int32_t DefaultColor = 65280; // pure green
  static constexpr int32_t DefaultMaxImageSize = 100;

  // A material with the defaults: ambient light 0.5, shininess 64,
  // brightness 0.7, steps 1000, the rest 0, off or empty.
  explicit TTPMaterial(const std::string& name = std::string());
  // From the stored texture parameters; the texture is pathTexture followed
  // by the stored texture name. A texture whose file does not exist leaves
  // the material showing its colour without a path.
  TTPMaterial(const TBaseTexture& param, const std::string& pathTexture);

  void InitMaterial();
  // Writes every parameter into param; its texture name becomes the path
  // relative to pathTexture, and a material without one there counts as a
  // colour material (HasColor).
  void CopyToBaseTexture(TBaseTexture& param, const std::string& pathTexture) const;
  // Reads the child values of node (missing ones read false, 0 or empty).
  void LoadFromXml(const orv::TXmlNode& node);

  // ---- values ----
  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; }
  int32_t DiffuseColor() const { return FDiffuseColor; }
  void SetDiffuseColor(int32_t v) { FDiffuseColor = v; }
  bool ColorUse() const { return FColorUse; }
  void SetColorUse(bool v) { FColorUse = v; }
  const std::string& Path() const { return FPath; }
  // A new path releases the sampled pixels.
  void SetPath(const std::string& v);
  float AmbientLight() const { return FAmbientLight; }
  void SetAmbientLight(float v) { FAmbientLight = v; }
  float Mirror() const { return FMirror; }
  void SetMirror(float v) { FMirror = v; }
  float Transparent() const { return FTransparent; }
  void SetTransparent(float v) { FTransparent = v; }
  float Shiness() const { return FShiness; }
  void SetShiness(float v) { FShiness = v; }
  float Bright() const { return FBright; }
  void SetBright(float v) { FBright = v; }
  float TexDX() const { return FTexDX; }
  void SetTexDX(float v) { FTexDX = v; }
  float TexDY() const { return FTexDY; }
  void SetTexDY(float v) { FTexDY = v; }
  float TexSX() const { return FTexSX; }
  void SetTexSX(float v) { FTexSX = v; }
  float TexSY() const { return FTexSY; }
  void SetTexSY(float v) { FTexSY = v; }
  float Angle() const { return FAngle; }
  void SetAngle(float v) { FAngle = v; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v) { FStretch = v; }
  // Mirrored tiling; a change releases the sampled pixels.
  bool Retry() const { return FRetry; }
  void SetRetry(bool v);
  int32_t GetMaxImageSize() const { return FMaxImageSize; }
  void SetMaxImageSize(int32_t v);

  // ---- the sampled texture ----
  // The side of the sampled texture for a picture side n: 2 raised to the
  // whole part of log2(n), at least 4, at most the largest side.
  // ERangeError for n below 1 (no picture).
  int32_t SampleSide(int32_t n) const;
  // Samples the picture of the path: stretched over P(w) x P(h), or with
  // mirrored tiling over P(2w) x P(2h) as four quarters (the picture, then
  // mirrored left to right, top to bottom and both ways). A picture that
  // does not load empties the path and leaves the pixels as they were;
  // without a picture file ERangeError.
  void LoadPixelsData();
  void FreePixelsData();
  bool PixelsLoaded() const { return !FRPixels.empty(); }
  int32_t RWidth() const { return FRWidth; }
  int32_t RHeight() const { return FRHeight; }
  // RWidth x RHeight pixels, red, green, blue each, rows from the top.
  const std::vector<uint8_t>& RPixels() const { return FRPixels; }
  // Red, green and blue at (u, v) in 0..1, bilinear and wrapping around.
  void InterpolateTexture(double u, double v, double color[3]) const;

  // Paints the material into a 24-bit bitmap (others stay untouched); any
  // failure fills the bitmap with its brush.
  void DrawPreview(TPreviewBitmap& bitmap, TPreviewModeTP mode, TPreviewShapeTP shape);
  // The diffuse colour becomes the average colour of the texture picture.
  void GetColorFromTexture();

private:
  struct TSample {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
  };
  // The sampled picture; false when it did not load (the path is emptied).
  bool Sample(TSample& out);
  void ColorAt(double x, double y, int32_t w, int32_t h, TPreviewModeTP mode, TPreviewShapeTP shape,
               const double base[3], double out[3]) const;

  std::string FName;
  int32_t FDiffuseColor = DefaultColor;
  bool FColorUse = false;
  std::string FPath;
  int32_t FMaxImageSize = DefaultMaxImageSize;
  float FAmbientLight = 0.5f, FMirror = 0, FTransparent = 0, FShiness = 64, FBright = 0.7f;
  float FTexDX = 0, FTexDY = 0, FTexSX = 1000, FTexSY = 1000, FAngle = 0;
  bool FStretch = false, FRetry = false;
  int32_t FRWidth = 0, FRHeight = 0;
  std::vector<uint8_t> FRPixels;
};

// An owning list of materials.
class TTPMaterialList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TTPMaterial& Items(int32_t i) { return *FItems.at(static_cast<size_t>(i)); }
  const TTPMaterial& Items(int32_t i) const { return *FItems.at(static_cast<size_t>(i)); }
  void Clear() { FItems.clear(); }

  // A new material with the defaults, named "Noname" when name is empty.
  TTPMaterial& AddMaterial(const std::string& name);
  // Adds the materials of the file's "List". A material that shows its
  // texture keeps the part of the path behind the first occurrence of
  // folderTexture; where the folder does not occur it shows its colour and
  // has no path. False when the file cannot be read or parsed.
  bool LoadFromFileXml(const std::string& fileName, const std::string& folderTexture);
  // The same from the text of such a file.
  bool LoadFromStringXml(const std::string& text, const std::string& folderTexture);

private:
  void ReadDocument(orv::TNativeXml& doc, const std::string& folderTexture);
  std::vector<std::unique_ptr<TTPMaterial>> FItems;
};

} // namespace stoverk
