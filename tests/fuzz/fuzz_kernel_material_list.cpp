// Reads arbitrary bytes as the kernel's material list the viewer opens:
// the first byte chooses the tagged file (LoadFromFile) or the XML file
// (LoadFromFileXml), the rest is the file. A read answers true or false
// and raises nothing; the materials it gives are written back in both
// forms, and each form reads again into the same names.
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
    names.insert(m->Name());
  return names;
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
  if (Names(fromTagged) != names || Names(fromXml) != names) std::abort();
  return 0;
}
