// OpenGLRender.Textures: the textures of materials with a picture. The
// process-wide texture cache finds or creates the texture of a picture file
// and tiling flag; a texture turns the file into a power-of-two RGB picture
// (the image and its three mirror images when tiled, so that it repeats
// without seams) and uploads it as an OpenGL texture when first used. The
// renderer releases the OpenGL texture at the end of a frame that did not
// use it; the next use loads it again. Materials hold their texture through
// a reference-counted adapter (the kernel's TCustomTexture).
//
// Pictures are read through an image-file reader that the program installs
// (the Qt form in view3d/qt reads every format QImageReader knows). When a
// file cannot be read the picture falls back to the cache's DefaultTexture
// file, then to the compiled-in resource "DEFTEXTURE", then to a 200 x 50
// picture reading "Texture not found".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Kernel3D.Materials.h"

namespace orv {

// A 24-bit picture: Pixels holds the rows from the top row down, 3 bytes per
// pixel in the order red, green, blue.
struct TGLBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The pixel as a colour of the system (red in the low byte).
  TColor PixelColor(int32_t x, int32_t y) const;
};

// Reads an image file into the bitmap; false when the file cannot be read.
using TImageFileReader = std::function<bool(const std::string& fileName, TGLBitmap& bitmap)>;
// The reader of image files (none installed: no file can be read).
void SetImageFileReader(TImageFileReader reader);
bool ReadImageFile(const std::string& fileName, TGLBitmap& bitmap);
// A binary PPM picture ("P6", 8 bits per channel, at most 65535 per side)
// from memory; false when the data is not one.
bool ReadPPMImage(const uint8_t* data, size_t size, TGLBitmap& bitmap);
// A compiled-in picture by its resource name; false when there is none.
bool LoadBitmapResource(const std::string& name, TGLBitmap& bitmap);

// Largest side of a texture picture.
inline constexpr int32_t MaxTextureSize = 1024;

enum TGLTextureSampling : uint8_t { tsNone, tsBilinear, tsTrilinear };

class TGLTexture;
class TGLTextureAdapter;

class TGLTextureCache {
public:
  TGLTextureCache() = default;
  ~TGLTextureCache();
  TGLTextureCache(const TGLTextureCache&) = delete;
  TGLTextureCache& operator=(const TGLTextureCache&) = delete;

  // The process-wide cache, made on the first request.
  static TGLTextureCache* Instance();

  // A new adapter (owned by the caller) on the cached texture of exactly this
  // file name (case-sensitive) and tiling, created and loaded when missing.
  std::unique_ptr<TGLTextureAdapter> Load(const std::string& fileName, bool tile);
  // Releases the OpenGL texture of every cached texture (entries stay).
  void UnloadTextures();
  // Whether a loaded video texture is cached.
  bool HasAnimatedTextures() const;
  // Whether the file is a video by its extension.
  static bool IsVideoFile(const std::string& fileName);

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  TGLTexture* Textures(int32_t index) const { return FList[static_cast<size_t>(index)]; }
  const std::vector<TGLTexture*>& List() const { return FList; }

  TGLTextureSampling Sampling() const { return FSampling; }
  void SetSampling(TGLTextureSampling value) { FSampling = value; }
  // Stored only; the limit applied is MaxTextureSize.
  int32_t MaxImageSize() const { return FMaxImageSize; }
  void SetMaxImageSize(int32_t value) { FMaxImageSize = value; }
  // The picture used when a texture's own file cannot be read; a different
  // value unloads every texture so that they reload with it.
  const std::string& DefaultTexture() const { return FDefaultTexture; }
  void SetDefaultTexture(const std::string& value);

private:
  friend class TGLTexture;
  std::vector<TGLTexture*> FList;
  TGLTextureSampling FSampling = tsTrilinear;
  int32_t FMaxImageSize = 512;
  std::string FDefaultTexture;
};

class TGLTexture {
public:
  explicit TGLTexture(TGLTextureCache* owner);
  // Unloads and leaves the cache.
  virtual ~TGLTexture();
  TGLTexture(const TGLTexture&) = delete;
  TGLTexture& operator=(const TGLTexture&) = delete;

  // Reads the picture (with the fall-backs) and uploads it as the texture.
  virtual void Load(const std::string& fileName, bool tile);
  // Load with the stored file and tiling.
  virtual void Reload();
  // Deletes the OpenGL texture; the texture stays in the cache.
  virtual void Unload();
  virtual bool IsVideo() const { return false; }

  void AddReference() { ++FUsageCount; }
  // The texture frees itself when no adapter holds it any more.
  void ReleaseReference();

  bool IsLoaded() const { return FGLID != 0; }
  int32_t UsageCount() const { return FUsageCount; }
  uint32_t GLID() const { return FGLID; }
  const std::string& ImageFile() const { return FSrcFile; }
  int32_t ImageWidth() const { return FImageWidth; }
  int32_t ImageHeight() const { return FImageHeight; }
  bool Tile() const { return FTile; }
  // How often the picture was uploaded since the program started.
  static int64_t UploadCount();

  // Used in the frame being drawn.
  bool FTempUseFlag = false;

  // The largest power of two not above n, at least 4 and at most the limit.
  static int32_t PowerOfTwoBelow(int32_t n);
  // The source picture of a file with the fall-backs (see the top).
  static TGLBitmap SourcePicture(const std::string& fileName, const std::string& defFileName);
  // The power-of-two picture of a source picture, as Load makes it.
  static TGLBitmap MakeTexturePicture(const TGLBitmap& source, bool tile);
  // The prepared power-of-two picture of a file, as Load makes it.
  static void GetTextureBitmap(const std::string& fileName, const std::string& defFileName, bool tile,
                               TGLBitmap& bitmap);
  // The pixels of the bitmap as bytes: top row first, red, green, blue.
  static std::vector<uint8_t> GetBMPData(const TGLBitmap& bitmap);
  // The last fall-back: 200 x 50, "Texture not found" at the top left.
  static TGLBitmap NotFoundPicture();
  // Name of the compiled-in fall-back picture ("DEFTEXTURE").
  static std::string ResourceName;

protected:
  friend class TGLTextureCache;
  TGLTextureCache* FOwner;
  uint32_t FGLID = 0;
  std::string FSrcFile;
  bool FTile = false;
  int32_t FUsageCount = 0;
  int32_t FImageWidth = 0;
  int32_t FImageHeight = 0;
};

// A video file: TGLAviTexture in OpenGLRender.AviTexture.h.
class TGLAviTexture;

class TGLTextureAdapter : public TCustomTexture {
public:
  explicit TGLTextureAdapter(TGLTexture* texture);
  ~TGLTextureAdapter() override;
  TGLTexture* Texture() const { return FTexture; }
  // A video's sound settings; -1 and 0x7FFFFFFF for a picture.
  int32_t GetVolume() const override;
  void SetVolume(int32_t value) override;
  int32_t GetBalance() const override;
  void SetBalance(int32_t value) override;

private:
  TGLTexture* FTexture;
};

} // namespace orv
