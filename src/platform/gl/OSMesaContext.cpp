/*
 * Draws OpenGL into a memory buffer and hands the picture out as single pixels, RGB bytes or a PNG
 * file. Resize allocates the buffer and binds the context to it. The reading methods wait with
 * glFinish, which acts on the current context, so this one must be current when they are called.
 * WritePNGFile builds the whole file in memory from chunks before writing it.
 */
#include "platform/gl/OSMesaContext.h"

#include <GL/osmesa.h>
#include <zlib.h>

#include <filesystem>

#include "platform/FileUtils.h"

namespace orv {

namespace {
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  // The checksum runs from here, over type and data but not the length, while the length counts
  // the data alone. The empty IEND therefore has length 0 and takes 12 bytes.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBE32(out, static_cast<uint32_t>(crc));
}
} // namespace

TOSMesaContext::TOSMesaContext(int32_t width, int32_t height) : FWidth(width), FHeight(height) {
  const int attribs[] = {OSMESA_FORMAT,
                         OSMESA_RGBA,
                         OSMESA_DEPTH_BITS,
                         24,
                         OSMESA_STENCIL_BITS,
                         8,
                         OSMESA_PROFILE,
                         OSMESA_COMPAT_PROFILE,
                         0};
  FContext = OSMesaCreateContextAttribs(attribs, nullptr);
  if (!FContext) throw EGLContextError("The off-screen OpenGL context could not be created");
  Resize(width, height);
}

TOSMesaContext::~TOSMesaContext() {
  if (FContext) OSMesaDestroyContext(static_cast<OSMesaContext>(FContext));
}

bool TOSMesaContext::MakeCurrent() {
  return OSMesaMakeCurrent(static_cast<OSMesaContext>(FContext), FBuffer.data(), GL_UNSIGNED_BYTE, FWidth, FHeight) ==
         GL_TRUE;
}

void TOSMesaContext::Resize(int32_t width, int32_t height) {
  if (width < 1 || height < 1) throw EGLContextError("The off-screen OpenGL surface must be at least 1 x 1");
  FWidth = width;
  FHeight = height;
  // assign may move the storage while the context keeps a raw pointer to it, so MakeCurrent has to
  // follow to hand over the new address and size.
  FBuffer.assign(static_cast<size_t>(width) * height * 4, 0);
  if (!MakeCurrent()) throw EGLContextError("The off-screen OpenGL context could not be made current");
}

// x and y must lie within the surface. On a 4 x 3 surface, x 1 and y 0 read stored row 2: (2 * 4 +
// 1) * 4 is byte 36.
uint32_t TOSMesaContext::Pixel(int32_t x, int32_t y) const {
  glFinish();
  // OSMesa keeps the bottom row first.
  const size_t at = (static_cast<size_t>(FHeight - 1 - y) * FWidth + x) * 4;
  return FBuffer[at] | (FBuffer[at + 1] << 8) | (FBuffer[at + 2] << 16) | (uint32_t(FBuffer[at + 3]) << 24);
}

std::vector<uint8_t> TOSMesaContext::RGBPixels() const {
  glFinish();
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(FWidth) * FHeight * 3);
  for (int32_t y = FHeight - 1; y >= 0; --y)
    for (int32_t x = 0; x < FWidth; ++x) {
      const size_t at = (static_cast<size_t>(y) * FWidth + x) * 4;
      rgb.insert(rgb.end(), FBuffer.begin() + at, FBuffer.begin() + at + 3);
    }
  return rgb;
}

void TOSMesaContext::SavePNG(const std::string& fileName) const {
  WritePNGFile(fileName, FWidth, FHeight, RGBPixels());
}

// rgb must hold width * height * 3 bytes without row padding, since the rows are found by offset.
void WritePNGFile(const std::string& fileName, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> raw;
  // Each row takes one filter byte besides its pixels: 2 x 2 gives (2 * 3 + 1) * 2 = 14 bytes.
  raw.reserve(static_cast<size_t>(width * 3 + 1) * height);
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0); // no filter
    const auto row = rgb.begin() + static_cast<ptrdiff_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + width * 3);
  }
  // compressBound gives the worst-case size; compress then stores the real one in packedSize, and
  // the buffer is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBE32(header, static_cast<uint32_t>(width));
  PutBE32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  const std::filesystem::path path(fileName);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  WriteFileAtomically(fileName, out.data(), out.size());
}

} // namespace orv
