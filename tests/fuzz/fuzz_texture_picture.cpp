// The binary PPM pictures of the texture fall-back, turned into texture
// pictures both ways (tiled and not): no crash, no read outside the data,
// and the texture picture always a power of two from 4 to 1024 per side.
#include <cstdint>
#include <cstdlib>

#include "view3d/OpenGLRender.Textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TGLBitmap bm;
  if (!orv::ReadPPMImage(data, size, bm)) return 0;
  if (static_cast<int64_t>(bm.Width) * bm.Height > 4'000'000) return 0;
  for (bool tile : {false, true}) {
    const orv::TGLBitmap tex = orv::TGLTexture::MakeTexturePicture(bm, tile);
    auto pow2 = [](int32_t n) { return n >= 4 && n <= 1024 && (n & (n - 1)) == 0; };
    if (!pow2(tex.Width) || !pow2(tex.Height) || tex.Pixels.size() != size_t(tex.Width) * tex.Height * 3) std::abort();
  }
  return 0;
}
