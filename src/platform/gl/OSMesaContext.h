// OSMesaContext: an off-screen OpenGL compatibility context (fixed-function
// lighting, display lists, stipple, stencil) drawing into memory, with
// 24 depth bits and 8 stencil bits. Used by the render tests and the render
// benchmark; pictures read back as RGBA and can be written as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/GLContext.h"

namespace orv {

class EGLContextError : public Exception {
public:
  using Exception::Exception;
};

class TOSMesaContext : public IGLContext {
public:
  // Raises EGLContextError when no context can be made.
  TOSMesaContext(int32_t width, int32_t height);
  ~TOSMesaContext() override;
  TOSMesaContext(const TOSMesaContext&) = delete;
  TOSMesaContext& operator=(const TOSMesaContext&) = delete;

  bool MakeCurrent() override;
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  // A new surface size; the context is made current with it.
  void Resize(int32_t width, int32_t height);

  // The pixel (x to the right, y downwards from the top row) as 0xAABBGGRR
  // (red in the low byte, as colours of the system are).
  uint32_t Pixel(int32_t x, int32_t y) const;
  // The picture as RGB bytes, top row first.
  std::vector<uint8_t> RGBPixels() const;
  // Writes the picture as a PNG file (folders created as needed).
  void SavePNG(const std::string& fileName) const;

private:
  void* FContext = nullptr;
  std::vector<uint8_t> FBuffer;
  int32_t FWidth;
  int32_t FHeight;
};

// Writes RGB bytes (top row first) as an 8-bit RGB PNG file.
void WritePNGFile(const std::string& fileName, int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

} // namespace orv
