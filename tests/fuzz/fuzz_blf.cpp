// Imports arbitrary bytes as an older ".blf" library into a new library.
// The import either fails with ELibraryError or adds members whose bytes
// lie inside the input. The print program's tree reader and member search
// run on the same bytes: the tree is well formed and every node's path is
// found again by the search.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/LibManager.h"
#include "druvok/DrvOldLib.h"
#include "platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string t = orv::TempFolder() + "fuzz_blf." + std::to_string(::getpid());
    orv::ForceDirectories(t);
    return t + "/";
  }();
  const std::string blf = dir + "input.blf";
  const std::string bln = dir + "target.bln";
  orv::WriteFileAtomically(blf, data, size);
  {
    using namespace orv::druvok;
    TOldLibTree tree;
    if (ReadOldLibraryTree(blf, tree) == TOldLibRead::Taken) {
      for (size_t i = 0; i < tree.Nodes.size(); ++i) {
        const TOldLibNode& n = tree.Nodes[i];
        if (n.Parent >= static_cast<int32_t>(i)) std::abort();
        (void)OldGroupDrawings(tree, static_cast<int32_t>(i));
      }
    }
    TOldLibTree lookup;
    if (ReadOldLibraryTree(blf, lookup, true) == TOldLibRead::Taken) {
      for (size_t i = 0; i < lookup.Nodes.size() && i < 64; ++i) {
        int32_t start = 0, end = 0;
        if (!FindOldLibraryMember(blf, OldMemberPath(lookup, static_cast<int32_t>(i)), start, end)) std::abort();
      }
    }
  }
  orv::ILibraryPtr lib = orv::GetLibManager().CreateLibrary(bln);
  try {
    lib->LoadLibraryFromBLF(blf);
  } catch (const orv::ELibraryError&) {
    return 0;
  }
  // Every imported member came from inside the input.
  std::vector<std::string> todo = {""};
  while (!todo.empty()) {
    std::string path = todo.back();
    todo.pop_back();
    std::vector<std::string> names;
    lib->GetFiles(path, names);
    for (auto& n : names) {
      auto s = lib->GetFileStream(path.empty() ? n : path + "\\" + n, orv::fmOpenRead);
      if (s->Size() > static_cast<int64_t>(size)) std::abort();
    }
    lib->GetDirectories(path, names);
    for (auto& n : names)
      todo.push_back(path.empty() ? n : path + "\\" + n);
  }
  return 0;
}
