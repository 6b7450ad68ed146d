/*
 * Turns picture files into OpenGL textures and shares each one among its users by reference count.
 * TGLTextureCache::Load returns an adapter on a listed texture with the same file and tile flag,
 * or makes a new one. For a still picture TGLTexture::Load then takes the first source that works,
 * resizes it to power-of-two sides and uploads it. Each adapter holds one reference; when the last
 * goes, the texture deletes itself and leaves the cache's list. Textures point back to the cache
 * for the default picture and the sampling. Loading and unloading need the OpenGL context current.
 */
#include "view3d/OpenGLRender.Textures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "kernel/Kernel3D.Font3D.h"
#include "view3d/OpenGLRender.AviTexture.h"

namespace orv {

// The built-in picture served under the name DEFTEXTURE, in the format ReadPPMImage accepts.
extern const uint8_t DefTextureData[];
extern const size_t DefTextureSize;

namespace {
// Empty until SetImageFileReader is called; until then ReadImageFile fails and textures fall back
// to the built-in picture.
TImageFileReader& Reader() {
  static TImageFileReader reader;
  return reader;
}

// Counts uploads by TGLTexture::Load over all textures, reloads included.
int64_t Uploads = 0;

std::unique_ptr<TGLTextureCache>& CacheInstance() {
  static std::unique_ptr<TGLTextureCache> cache;
  return cache;
}

// One-pixel strokes on a bitmap (x right, y down).
void PlotLine(TGLBitmap& bm, double x0, double y0, double x1, double y1) {
  // One step per pixel along the longer axis leaves no gaps. The minimum of 1 avoids a division by
  // zero and turns a line without length into a dot.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
  for (int i = 0; i <= steps; ++i) {
    const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps));
    const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps));
    // Strokes may run over the border; pixels outside are skipped, as the index below would leave
    // the array.
    if (x < 0 || y < 0 || x >= bm.Width || y >= bm.Height) continue;
    uint8_t* p = &bm.Pixels[(static_cast<size_t>(y) * bm.Width + x) * 3];
    p[0] = p[1] = p[2] = 0;
  }
}
} // namespace

TColor TGLBitmap::PixelColor(int32_t x, int32_t y) const {
  // Three bytes a pixel, rows without padding. The first byte ends up lowest: 255, 0, 0 gives
  // 0x0000FF. The position must lie inside the bitmap.
  const uint8_t* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

void SetImageFileReader(TImageFileReader reader) {
  Reader() = std::move(reader);
}

bool ReadImageFile(const std::string& fileName, TGLBitmap& bitmap) {
  if (fileName.empty() || !Reader()) return false;
  // Read into a local bitmap, so the caller's stays unchanged on failure. The size check matters
  // because later code indexes the pixels by width and height alone: 2 x 2 must come with exactly
  // 12 bytes.
  TGLBitmap read;
  if (!Reader()(fileName, read) || read.Empty() ||
      read.Pixels.size() != static_cast<size_t>(read.Width) * read.Height * 3)
    return false;
  bitmap = std::move(read);
  return true;
}

bool ReadPPMImage(const uint8_t* data, size_t size, TGLBitmap& bitmap) {
  size_t at = 0;
  // Skips white space, then takes up to 16 characters; at the end of the data it returns an empty
  // string.
  auto token = [&]() {
    while (at < size && std::isspace(data[at]))
      ++at;
    std::string t;
    while (at < size && !std::isspace(data[at]) && t.size() < 16)
      t += static_cast<char>(data[at++]);
    return t;
  };
  if (token() != "P6") return false;
  // Separate statements fix the reading order: width, height, largest value. A missing or
  // non-numeric token becomes 0 and is refused below.
  const long w = std::strtol(token().c_str(), nullptr, 10);
  const long h = std::strtol(token().c_str(), nullptr, 10);
  const long max = std::strtol(token().c_str(), nullptr, 10);
  if (at >= size) return false;
  ++at; // the one white-space character before the pixels
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || max != 255) return false;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3;
  // Too few pixel bytes are refused, extra ones ignored. The bitmap is written only after this
  // last check.
  if (size - at < bytes) return false;
  bitmap.Width = static_cast<int32_t>(w);
  bitmap.Height = static_cast<int32_t>(h);
  bitmap.Pixels.assign(data + at, data + at + bytes);
  return true;
}

bool LoadBitmapResource(const std::string& name, TGLBitmap& bitmap) {
  if (name == "DEFTEXTURE") return ReadPPMImage(DefTextureData, DefTextureSize, bitmap);
  return false;
}

// ---------------------------------------------------------------------------
// TGLTextureCache

TGLTextureCache::~TGLTextureCache() {
  // Textures still held by adapters outlive the cache only at program end;
  // they no longer report to it.
  for (TGLTexture* t : FList)
    t->FOwner = nullptr;
}

// Made on first use. The cache stays the owner of the returned object, so callers must not delete
// it.
TGLTextureCache* TGLTextureCache::Instance() {
  auto& cache = CacheInstance();
  if (!cache) cache = std::make_unique<TGLTextureCache>();
  return cache.get();
}

bool TGLTextureCache::IsVideoFile(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("/\\");
  // A dot before the last slash belongs to a folder name: "a.avi/picture" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = fileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::string_view(".avi|.wmv|.mpg").find(ext) != std::string_view::npos;
}

std::unique_ptr<TGLTextureAdapter> TGLTextureCache::Load(const std::string& fileName, bool tile) {
  // The tile flag is part of the match because it changes the pixels, so one file can be listed
  // twice.
  for (TGLTexture* t : FList)
    if (t->FSrcFile == fileName && t->FTile == tile) return std::make_unique<TGLTextureAdapter>(t);
  TGLTexture* texture;
  if (IsVideoFile(fileName)) {
    texture = new TGLAviTexture(this);
    FList.push_back(texture);
    // Held before loading: a load that raises frees the texture again.
    auto adapter = std::make_unique<TGLTextureAdapter>(texture);
    texture->Load(fileName, tile);
    return adapter;
  } else {
    texture = new TGLTexture(this);
    texture->Load(fileName, tile);
    FList.push_back(texture);
  }
  return std::make_unique<TGLTextureAdapter>(texture);
}

// Only the OpenGL names go. The textures stay listed with file name and tile flag, which is what
// Reload needs.
void TGLTextureCache::UnloadTextures() {
  for (TGLTexture* t : FList)
    t->Unload();
}

bool TGLTextureCache::HasAnimatedTextures() const {
  return std::any_of(FList.begin(), FList.end(), [](const TGLTexture* t) { return t->IsVideo() && t->IsLoaded(); });
}

void TGLTextureCache::SetDefaultTexture(const std::string& value) {
  if (value == FDefaultTexture) return;
  FDefaultTexture = value;
  // Any texture may be showing the old default picture, so all are unloaded; setting the same
  // value again costs nothing.
  UnloadTextures();
}

// ---------------------------------------------------------------------------
// TGLTexture

std::string TGLTexture::ResourceName = "DEFTEXTURE";

TGLTexture::TGLTexture(TGLTextureCache* owner) : FOwner(owner) {}

TGLTexture::~TGLTexture() {
  // Needs the context current if the texture is still loaded. The list holds plain pointers, so
  // the texture must take itself out, unless the cache went first and cleared FOwner.
  Unload();
  if (FOwner) std::erase(FOwner->FList, this);
}

void TGLTexture::ReleaseReference() {
  // The object may be gone after this call, so the caller must not touch it again.
  if (--FUsageCount <= 0) delete this;
}

int64_t TGLTexture::UploadCount() {
  return Uploads;
}

int32_t TGLTexture::PowerOfTwoBelow(int32_t n) {
  // The result is never below 4, so 3 gives 4. Otherwise it rounds down, 100 to 64 and 256 to 256,
  // unless MaxTextureSize stops it sooner.
  int32_t p = 4;
  while (p * 2 <= n && p * 2 <= MaxTextureSize)
    p *= 2;
  return p;
}

TGLBitmap TGLTexture::NotFoundPicture() {
  TGLBitmap bm;
  bm.Width = 200;
  bm.Height = 50;
  // White paper; PlotLine draws in black.
  bm.Pixels.assign(static_cast<size_t>(bm.Width) * bm.Height * 3, 255);
  TFont3D font;
  try {
    font.LoadFromRes("Font3D");
  } catch (const Exception&) {
    return bm; // no font: a blank picture
  }
  constexpr double size = 12, left = 2, baseline = 14;
  double x = left;
  for (const char c : std::string("Texture not found")) {
    const TFont3DSymbol* symbol = font.GetSymbol(static_cast<unsigned char>(c));
    const TVector2fList& lines = symbol->Lines();
    // Points come in pairs, one stroke each; an odd last point is left out.
    for (int32_t i = 0; i + 1 < lines.Count(); i += 2) {
      const TVector2f a = lines.GetItem(i), b = lines.GetItem(i + 1);
      // Font coordinates run upwards and bitmap rows downwards, hence the subtraction: a point at
      // height 1 lands in row 14 - 12 = 2.
      PlotLine(bm, x + a.x * size, baseline - a.y * size, x + b.x * size, baseline - b.y * size);
    }
    x += symbol->IncX() * size;
  }
  return bm;
}

TGLBitmap TGLTexture::SourcePicture(const std::string& fileName, const std::string& defFileName) {
  TGLBitmap bm;
  // Each source is tried only when the one before it failed, and the drawn notice cannot fail. The
  // result therefore has at least one pixel, which MakeTexturePicture relies on.
  if (ReadImageFile(fileName, bm)) return bm;
  if (!defFileName.empty() && ReadImageFile(defFileName, bm)) return bm;
  if (LoadBitmapResource(ResourceName, bm)) return bm;
  return NotFoundPicture();
}

TGLBitmap TGLTexture::MakeTexturePicture(const TGLBitmap& source, bool tile) {
  TGLBitmap bm;
  const int32_t sw = source.Width, sh = source.Height;
  // A tiled source 100 wide asks for 200 and gets 128, so each half is 64 wide; untiled it gets
  // 64.
  bm.Width = PowerOfTwoBelow(tile ? 2 * sw : sw);
  bm.Height = PowerOfTwoBelow(tile ? 2 * sh : sh);
  bm.Pixels.resize(static_cast<size_t>(bm.Width) * bm.Height * 3);
  // Tiled: the source stretched into each quarter, mirrored in the right
  // and lower ones, so that opposite edges meet.
  const int32_t qw = tile ? bm.Width / 2 : bm.Width, qh = tile ? bm.Height / 2 : bm.Height;
  for (int32_t y = 0; y < bm.Height; ++y) {
    const int32_t v = y < qh ? y : bm.Height - 1 - y;
    const int32_t sy = std::min(sh - 1, static_cast<int32_t>((static_cast<int64_t>(v) * sh) / qh));
    for (int32_t x = 0; x < bm.Width; ++x) {
      // Continuing that example, columns 63 and 64 both read source column 98, and columns 0 and
      // 127 both read column 0, so neither the middle nor the repeat shows a seam.
      const int32_t u = x < qw ? x : bm.Width - 1 - x;
      const int32_t sx = std::min(sw - 1, static_cast<int32_t>((static_cast<int64_t>(u) * sw) / qw));
      const uint8_t* s = &source.Pixels[(static_cast<size_t>(sy) * sw + sx) * 3];
      uint8_t* d = &bm.Pixels[(static_cast<size_t>(y) * bm.Width + x) * 3];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return bm;
}

void TGLTexture::GetTextureBitmap(const std::string& fileName, const std::string& defFileName, bool tile,
                                  TGLBitmap& bitmap) {
  bitmap = MakeTexturePicture(SourcePicture(fileName, defFileName), tile);
}

std::vector<uint8_t> TGLTexture::GetBMPData(const TGLBitmap& bitmap) {
  // Rows go out as stored, so the picture's first row lies at texture coordinate t = 0.
  return bitmap.Pixels;
}

void TGLTexture::Load(const std::string& fileName, bool tile) {
  TGLBitmap bm;
  // The picture is complete before the old texture is unloaded, so an exception while reading
  // leaves the old one in place. Without an owner there is no default file to try.
  GetTextureBitmap(fileName, FOwner ? FOwner->FDefaultTexture : std::string(), tile, bm);
  const std::vector<uint8_t> data = GetBMPData(bm);
  Unload();
  FImageWidth = bm.Width;
  FImageHeight = bm.Height;
  const TGLTextureSampling sampling = FOwner ? FOwner->FSampling : tsTrilinear;
  GLuint id = 0;
  glGenTextures(1, &id);
  FGLID = id;
  glBindTexture(GL_TEXTURE_2D, id);
  // The filter must fit the upload below: only trilinear builds mipmaps, and a mipmap filter
  // without the smaller levels would leave the texture incomplete and unusable.
  const GLint minFilter = sampling == tsNone       ? GL_NEAREST
                          : sampling == tsBilinear ? GL_LINEAR
                                                   : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling == tsNone ? GL_NEAREST : GL_LINEAR);
  // Repeating lets coordinates beyond 1 tile the surface, where the mirrored halves meet.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Matches rows packed without padding. This is context state and remains 1 after the call, just
  // as the texture remains bound.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (sampling == tsTrilinear)
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, bm.Width, bm.Height, GL_RGB, GL_UNSIGNED_BYTE, data.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, bm.Width, bm.Height, 0, GL_RGB, GL_UNSIGNED_BYTE, data.data());
  ++Uploads;
  // Kept for Reload and for the cache's search. The requested name is stored even when a fallback
  // picture was used.
  FSrcFile = fileName;
  FTile = tile;
}

void TGLTexture::Reload() {
  // Goes through the picture reader again. Load receives a reference to FSrcFile itself, and its
  // final assignment to the same string does no harm.
  Load(FSrcFile, FTile);
}

void TGLTexture::Unload() {
  if (FGLID != 0) {
    const GLuint id = FGLID;
    glDeleteTextures(1, &id);
  }
  // Zero means not loaded, so a second Unload does nothing.
  FGLID = 0;
}

// ---------------------------------------------------------------------------
// TGLTextureAdapter

TGLTextureAdapter::TGLTextureAdapter(TGLTexture* texture) : FTexture(texture) {
  // Paired with the release in the destructor; the texture must not be null.
  FTexture->AddReference();
}

TGLTextureAdapter::~TGLTextureAdapter() {
  FTexture->ReleaseReference();
}

int32_t TGLTextureAdapter::GetVolume() const {
  const auto* video = dynamic_cast<const TGLAviTexture*>(FTexture);
  // A texture that is not a video reports the fixed no-audio value, and the setters ignore it
  // silently.
  return video ? video->Volume() : NoAudioVolume;
}

void TGLTextureAdapter::SetVolume(int32_t value) {
  if (auto* video = dynamic_cast<TGLAviTexture*>(FTexture)) video->SetVolume(value);
}

int32_t TGLTextureAdapter::GetBalance() const {
  const auto* video = dynamic_cast<const TGLAviTexture*>(FTexture);
  return video ? video->Balance() : NoAudioBalance;
}

void TGLTextureAdapter::SetBalance(int32_t value) {
  if (auto* video = dynamic_cast<TGLAviTexture*>(FTexture)) video->SetBalance(value);
}

} // namespace orv
