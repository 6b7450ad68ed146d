// The texture and material definitions of the previous major version
// ("OrvMtTex70.dat", older installations "OrvMtTex.dat"); numbers
// little-endian, texts in the ANSI code page:
//   header      a length byte, then that many characters: "OvMaterial"
//               is version 1, "OvMaterV" followed by two decimal digits
//               carries the version in them (0 when they are no number),
//               anything else is version 0
//   count       signed 32-bit number of records
//   records     only versions 5 and 6 are read; a version-5 record:
//                 name length (4), name, colour use (1), colour (4),
//                 texture length (4), texture, 4 ignored, transparency
//                 (float), reflection (float), 8 ignored, repeat (1),
//                 stretch (1), texture dx, dy, sx, sy (floats), 4 ignored
//               a version-6 record is followed by 21 more bytes, skipped.
// Every length and the count are checked against the bytes left: a file
// that cannot hold what it announces raises EOldTextureError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace orv::tramsel {

// The file does not hold what its header and lengths announce.
class EOldTextureError : public Exception {
public:
  using Exception::Exception;
};

struct TOldTexture {
  std::string Name; // UTF-8
  bool ColorUse = false;
  uint32_t Color = 0;
  std::string Texture; // UTF-8
  float Transparency = 0;
  float Reflection = 0;
  bool Retry = false;
  bool Stretch = false;
  float TexDX = 0, TexDY = 0, TexSX = 0, TexSY = 0;
};

struct TOldTextureFile {
  std::string Header; // UTF-8
  int32_t Version = 0;
  // Empty for the versions that are not read.
  std::vector<TOldTexture> Records;
};

// The version a header names (see the top of this file).
int32_t OldTextureVersion(const std::string& header);
// Reads the bytes of a texture file.
TOldTextureFile ReadOldTextures(const std::vector<uint8_t>& bytes);
// Reads the file; a file that cannot be read raises the file layer's error.
TOldTextureFile ReadOldTextureFile(const std::string& fileName);

} // namespace orv::tramsel
