// Reads arbitrary bytes as the texture file of the previous version
// ("OrvMtTex70.dat"). The reader either refuses the file with its own error
// or gives the records of versions 5 and 6 and nothing for the others; what
// it gives never claims more bytes than the file holds, and written back in
// the same layout it reads again as the same records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "tramsel/OldTextures.h"

namespace {

void Put(std::vector<uint8_t>& b, const void* p, size_t n) {
  const auto* c = static_cast<const uint8_t*>(p);
  b.insert(b.end(), c, c + n);
}
template <class T> void Put(std::vector<uint8_t>& b, T v) {
  Put(b, &v, sizeof v);
}
void PutText(std::vector<uint8_t>& b, const std::string& utf8) {
  const std::string a = orv::Utf8ToAnsi(utf8);
  Put(b, static_cast<int32_t>(a.size()));
  Put(b, a.data(), a.size());
}

// The file of the records in the layout of their version.
std::vector<uint8_t> Write(const orv::tramsel::TOldTextureFile& f) {
  std::vector<uint8_t> b;
  const std::string h = f.Version == 5 ? "OvMaterV05" : "OvMaterV06";
  Put(b, static_cast<uint8_t>(h.size()));
  Put(b, h.data(), h.size());
  Put(b, static_cast<int32_t>(f.Records.size()));
  for (const orv::tramsel::TOldTexture& t : f.Records) {
    PutText(b, t.Name);
    Put(b, static_cast<uint8_t>(t.ColorUse));
    Put(b, t.Color);
    PutText(b, t.Texture);
    Put(b, int32_t{0});
    Put(b, t.Transparency);
    Put(b, t.Reflection);
    Put(b, int64_t{0});
    Put(b, static_cast<uint8_t>(t.Retry));
    Put(b, static_cast<uint8_t>(t.Stretch));
    for (float v : {t.TexDX, t.TexDY, t.TexSX, t.TexSY})
      Put(b, v);
    Put(b, int32_t{0});
    if (f.Version == 6) b.resize(b.size() + 21);
  }
  return b;
}

bool Same(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  orv::tramsel::TOldTextureFile f;
  try {
    f = orv::tramsel::ReadOldTextures(bytes);
  } catch (const orv::tramsel::EOldTextureError&) {
    return 0;
  }
  if (f.Version != 5 && f.Version != 6) {
    if (!f.Records.empty()) std::abort();
    return 0;
  }
  const size_t recordSize = f.Version == 6 ? 76 : 55;
  if (f.Records.size() * recordSize > size) std::abort();
  // Names and texture files that survive the code page read back alike.
  for (const orv::tramsel::TOldTexture& t : f.Records)
    if (orv::AnsiToUtf8(orv::Utf8ToAnsi(t.Name)) != t.Name || orv::AnsiToUtf8(orv::Utf8ToAnsi(t.Texture)) != t.Texture)
      return 0;
  const orv::tramsel::TOldTextureFile again = orv::tramsel::ReadOldTextures(Write(f));
  if (again.Records.size() != f.Records.size()) std::abort();
  for (size_t i = 0; i < f.Records.size(); ++i) {
    const orv::tramsel::TOldTexture &a = f.Records[i], &b = again.Records[i];
    if (a.Name != b.Name || a.Texture != b.Texture || a.ColorUse != b.ColorUse || a.Color != b.Color ||
        a.Retry != b.Retry || a.Stretch != b.Stretch || !Same(a.Transparency, b.Transparency) ||
        !Same(a.Reflection, b.Reflection) || !Same(a.TexDX, b.TexDX) || !Same(a.TexDY, b.TexDY) ||
        !Same(a.TexSX, b.TexSX) || !Same(a.TexSY, b.TexSY))
      std::abort();
  }
  return 0;
}
