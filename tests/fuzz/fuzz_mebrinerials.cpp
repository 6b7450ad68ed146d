// Reads arbitrary bytes as the used-materials file with both lists, saves
// each list into a file of its own and reads it again: the entries, their
// kinds and the active item must survive.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "mebrin/MebrinLists.h"

namespace {

// The folder is made on the first call and carries the process id, so fuzzers running side by side
// do not overwrite each other's files. The closing slash lets callers append a bare file name.
std::string Folder() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("fuzz-mebrinerials-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// RoundTrip picks the overload by list type, as the two lists name their getters differently; an
// index that yields no material is skipped.
void Hand(mebrin::TListMaterialFurn& l, int i) {
  if (auto m = l.GetMebrinerial(i)) m->Name();
  l.GetActiveMaterial();
}
void Hand(mebrin::TListMaterialButt& l, int i) {
  if (auto m = l.GetButtMaterial(i)) m->GetEdging();
  l.GetActiveMaterial();
}

template <class L> void RoundTrip(const std::string& in, const std::string& out) {
  auto list = orv::MakeIntf<L>(Folder(), "", "", nullptr, mebrin::TGetMaterialInfo(), false);
  list->LoadFromFile(in);
  // Goes one index past each end: with 2 entries, i runs -1, 0, 1, 2.
  for (int i = -1; i <= list->MtCount(); ++i)
    Hand(*list.Get(), i);
  // Without this, a save that wrote nothing would go unnoticed, as the previous input's file would
  // be read back.
  std::filesystem::remove(out);
  list->SaveToFile(out);
  auto back = orv::MakeIntf<L>(Folder(), "", "", nullptr, mebrin::TGetMaterialInfo(), false);
  back->LoadFromFile(out);
  // Equal counts come first because the loop below indexes both lists with the same i.
  if (back->MtCount() != list->MtCount() || !(back->ActiveItem == list->ActiveItem)) __builtin_trap();
  for (int i = 0; i < list->MtCount(); ++i) {
    const auto &a = list->ListObjectMat[i], &b = back->ListObjectMat[i];
    if (a.ID != b.ID || a.ID_GR != b.ID_GR || a.TypeMaterial != b.TypeMaterial) __builtin_trap();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    mebrin::TListMaterialButt::SetFragments({}); // no kernel library here
    return true;
  }();
  (void)once;
  const std::string in = Folder() + "in.xml";
  {
    // The inner block closes the stream, so the bytes are on file before RoundTrip reads them.
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  RoundTrip<mebrin::TListMaterialFurn>(in, Folder() + "furn.xml");
  RoundTrip<mebrin::TListMaterialButt>(in, Folder() + "butt.xml");
  return 0;
}
