// Reads arbitrary text as the structure stream of a furniture library:
// conversion of older structures, listing every folder, and the element
// texts the record of changes keeps, read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/LibManager.h"

namespace {

void Walk(orv::TLibStructure& s, const std::string& path, int depth) {
  if (depth > 300) return;
  std::vector<orv::TLibListItem> dirs, files;
  s.GetDirectories(path, dirs);
  s.GetFiles(path, files);
  for (auto& f : files) {
    (void)f.Node.ReadString("Storage");
  }
  for (auto& d : dirs) {
    if (d.Name.empty() || d.Name.find('\\') != std::string::npos) continue;
    Walk(s, path.empty() ? d.Name : path + "\\" + d.Name, depth + 1);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TLibStructure s(nullptr);
  try {
    s.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
    s.SetLoadedVersion(s.Version());
    s.ConvertToNewFormat(s.Root());
  } catch (const orv::Exception&) {
    return 0;
  }
  try {
    Walk(s, "", 0);
  } catch (const orv::ELibraryError&) {
    // a folder name that the path syntax cannot reach
  }
  if (s.Version() != orv::kLibVersion) std::abort();
  // Every element of the top level as the record of a deletion keeps it.
  for (orv::TXmlNode c : s.Root().Children()) {
    std::string text = orv::TLibStructure::NodeText(c);
    orv::TNativeXml other("FileSystem");
    orv::TXmlNode back = orv::TLibStructure::AppendNodeText(other.Root(), text);
    if (orv::TLibStructure::NodeText(back) != text) std::abort();
  }
  (void)s.GetUniqueFileName(".ldw");
  (void)s.GetObjNode("a\\b\\c", true);
  return 0;
}
