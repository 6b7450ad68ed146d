// Reads arbitrary bytes as the kernel's material list the viewer opens:
// the first byte chooses the tagged file (LoadFromFile) or the XML file
// (LoadFromFileXml), the rest is the file. A read answers true or false
// and raises nothing; the materials it gives are written back in both
// forms, and each form reads again into the same names (the tagged form
// keeps names that are UTF-8 text; others come back changed once).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kernel/Kernel3D.Materials.h"
#include "view3d/Startup.h"

namespace {

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_kernel_material_list." + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d + "/";
  }();
  return dir;
}

std::set<std::string> Names(const orv::TMaterialList& list) {
  std::set<std::string> names;
  for (const orv::TMaterial* m : list.Materials())
    names.insert(m->MaterialName());
  return names;
}

// Whether s is well-formed UTF-8 (no overlong forms, no surrogates).
bool Utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    if (n == 9 || i + n >= s.size()) return false;
    uint32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k <= n; ++k) {
      const auto f = static_cast<unsigned char>(s[i + k]);
      if ((f >> 6) != 2) return false;
      cp = cp << 6 | (f & 0x3F);
    }
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (orv::StartUp(), true);
  (void)started;
  if (size == 0) return 0;
  const bool xml = data[0] & 1;
  const std::string file = Folder() + (xml ? "Materials.xml" : "Materials.mtl");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  }
  orv::TMaterialList list(nullptr);
  if (!(xml ? list.LoadFromFileXml(file) : list.LoadFromFile(file))) return 0;
  const std::set<std::string> names = Names(list);
  if (names.size() != size_t(list.Count())) std::abort();

  const std::string tagged = Folder() + "Back.mtl", back = Folder() + "Back.xml";
  if (!list.SaveToFile(tagged) || !list.SaveToFileXml(back)) std::abort();
  orv::TMaterialList fromTagged(nullptr), fromXml(nullptr);
  if (!fromTagged.LoadFromFile(tagged) || !fromXml.LoadFromFileXml(back)) std::abort();
  if (Names(fromXml) != names) std::abort();
  // The tagged file holds its names as UTF-16: a name that is no UTF-8
  // text comes back with its bad bytes replaced, and stays so.
  bool text = true;
  for (const std::string& n : names)
    text = text && Utf8(n);
  if (text && Names(fromTagged) != names) std::abort();
  if (!fromTagged.SaveToFile(tagged)) std::abort();
  orv::TMaterialList again(nullptr);
  if (!again.LoadFromFile(tagged) || Names(again) != Names(fromTagged)) std::abort();
  return 0;
}
