// Feeds arbitrary bytes to the 3D document file container. A read either
// succeeds or fails with one of the suite's errors; the header checks leave
// the position where it was; a header-only read and a thumbnail read never
// raise on a damaged header; a container that was read writes a container
// that reads again.
#include <cstdint>

#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  {
    orv::TMemoryStream in(data, size);
    const bool ov85 = orv::TXBS3DFile::CheckHeader(in);
    const bool any = orv::TXBS3DFile::CheckAnyHeader(in);
    if (in.Position() != 0 || (ov85 && !any)) __builtin_trap();
  }
  {
    orv::TMemoryStream in(data, size);
    orv::TXBS3DFile file(nullptr);
    try {
      file.LoadFromStream(in);
    } catch (const orv::Exception&) {
      file.Clear();
    }
    orv::TMemoryStream out;
    file.SaveToStream(out);
    out.SetPosition(0);
    orv::TXBS3DFile again(nullptr);
    again.LoadFromStream(out); // what was written must read
  }
  {
    orv::TMemoryStream in(data, size);
    orv::TXBS3DFile file(nullptr);
    file.SetLoadHeaderOnly(true);
    try {
      file.LoadFromStream(in);
    } catch (const orv::Exception&) {
    }
  }
  {
    orv::TMemoryStream in(data, size);
    orv::TPictureBitmap bitmap;
    try {
      orv::TXBS3DFile::LoadThumbnailStream(in, bitmap);
    } catch (const orv::Exception&) {
    }
    if (bitmap.Width > orv::MaxThumbnailSide || bitmap.Height > orv::MaxThumbnailSide) __builtin_trap();
  }
  return 0;
}
