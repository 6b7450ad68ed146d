// Reads arbitrary bytes as the remembered answers of the correspondence
// window, against a base that knows every name but one. A file that cannot
// be read gives no answers and never raises; the answers taken save into a
// file that gives the same answers back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "estimate/Un_CorMatFile.h"

namespace {

estimate::TListMaterCorresp MakeList() {
  estimate::TListMaterCorresp list;
  list.Add("Дуб Крафт", "", estimate::TTypeMaterCorresp::tmcMaterial);
  list.Add("Мат", "A", estimate::TTypeMaterCorresp::tmcMaterial);
  list.Add("Паз Х", "", estimate::TTypeMaterCorresp::tmcCuts);
  return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = "/tmp/fuzz_corresp_in_" + std::to_string(getpid()) + ".xml";
  static const std::string out = "/tmp/fuzz_corresp_out_" + std::to_string(getpid()) + ".xml";
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto materials = [](const std::string& name, const std::string&) { return name != "Удалён"; };
  auto grooves = [](const std::string& name) { return name != "Удалён"; };
  estimate::TListMaterCorresp list = MakeList();
  estimate::LoadCorrespFromFile(list, in, materials, grooves);
  std::remove(out.c_str());
  estimate::SaveCorrespToFile(list, out);
  estimate::TListMaterCorresp back = MakeList();
  estimate::LoadCorrespFromFile(back, out, materials, grooves);
  for (int32_t i = 0; i < list.Count(); ++i) {
    const estimate::TMaterialCorresp& a = list.Items(i);
    const estimate::TMaterialCorresp& b = back.Items(i);
    if (a.NameMatCor.empty()) continue; // an empty answer is written but not taken
    if (a.NameMatCor != b.NameMatCor || a.ArticleMatCor != b.ArticleMatCor) std::abort();
  }
  return 0;
}
