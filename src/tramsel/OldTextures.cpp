/*
 * Decodes a texture file held in memory: a bounds-checked cursor hands out lengths, texts and
 * numbers in file order, and the record loop assembles them. The reads in the loop are the format
 * itself, so their order and the skipped sizes must stay as they are.
 */
#include "tramsel/OldTextures.h"

#include <cstring>

#include "platform/Classes.h"
#include "platform/CodePages.h"

namespace orv::tramsel {

namespace {

constexpr int64_t Version5RecordMin = 55; // every field with empty texts
constexpr int64_t Version6Extra = 21;

class TReader {
public:
  explicit TReader(const std::vector<uint8_t>& bytes) : FBytes(bytes) {}
  int64_t Left() const { return static_cast<int64_t>(FBytes.size()) - FPos; }
  void Need(int64_t n) const {
    // Compares with the bytes left instead of adding n to the position, so a huge length cannot
    // overflow; a negative length read from the file fails here too.
    if (n < 0 || n > Left()) throw EOldTextureError("the file ends inside a record");
  }
  void Skip(int64_t n) {
    Need(n);
    FPos += n;
  }
  std::string Text(int64_t n) {
    Need(n);
    std::string s(reinterpret_cast<const char*>(FBytes.data() + FPos), static_cast<size_t>(n));
    FPos += n;
    return AnsiToUtf8(s);
  }
  template <class T> T Value() {
    Need(sizeof(T));
    T v;
    // Copied bytewise because a number may start at an unaligned position after a text.
    std::memcpy(&v, FBytes.data() + FPos, sizeof(T));
    FPos += sizeof(T);
    return v;
  }
  bool Bool() { return Value<uint8_t>() != 0; }

private:
  const std::vector<uint8_t>& FBytes;
  int64_t FPos = 0;
};

} // namespace

int32_t OldTextureVersion(const std::string& header) {
  if (header == "OvMaterial") return 1;
  if (header.compare(0, 8, "OvMaterV") != 0 || header.size() < 9) return 0;
  // Takes at most two characters: "OvMaterV05" and "OvMaterV5" both give 5.
  const std::string digits = header.substr(8, 2);
  int32_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

TOldTextureFile ReadOldTextures(const std::vector<uint8_t>& bytes) {
  TReader r(bytes);
  TOldTextureFile f;
  f.Header = r.Text(r.Value<uint8_t>());
  f.Version = OldTextureVersion(f.Header);
  if (f.Version != 5 && f.Version != 6) return f;
  const int32_t count = r.Value<int32_t>();
  const int64_t minSize = Version5RecordMin + (f.Version == 6 ? Version6Extra : 0);
  // Checked before the reserve, so a false count cannot request huge memory: with 120 bytes left,
  // version 5 allows 120 / 55 = 2 records, version 6 allows 120 / 76 = 1.
  if (count < 0 || count > r.Left() / minSize) throw EOldTextureError("the record count exceeds the file");
  f.Records.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TOldTexture t;
    t.Name = r.Text(r.Value<int32_t>());
    t.ColorUse = r.Bool();
    t.Color = r.Value<uint32_t>();
    t.Texture = r.Text(r.Value<int32_t>());
    r.Skip(4);
    t.Transparency = r.Value<float>();
    t.Reflection = r.Value<float>();
    r.Skip(8);
    t.Retry = r.Bool();
    t.Stretch = r.Bool();
    t.TexDX = r.Value<float>();
    t.TexDY = r.Value<float>();
    t.TexSX = r.Value<float>();
    t.TexSY = r.Value<float>();
    r.Skip(4);
    if (f.Version == 6) r.Skip(Version6Extra);
    f.Records.push_back(std::move(t));
  }
  return f;
}

TOldTextureFile ReadOldTextureFile(const std::string& fileName) {
  TMemoryStream s;
  s.LoadFromFile(fileName);
  return ReadOldTextures(s.Bytes());
}

} // namespace orv::tramsel
