// Reads arbitrary bytes as a compound file. Reading either fails with
// ECompoundFileError or gives streams that write into a new image which
// reads back with the same names and bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/CompoundFile.h"

namespace {

using orv::TCompoundFile;

void Collect(const TCompoundFile& cf, const TCompoundFile::TEntry& dir, std::vector<std::vector<uint8_t>>& out,
             int depth) {
  if (depth > 64) return;
  for (const auto& [key, e] : dir.Children) {
    if (e->Type == 2)
      out.push_back(cf.ReadEntry(*e));
    else
      Collect(cf, *e, out, depth + 1);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<TCompoundFile> cf;
  std::vector<std::vector<uint8_t>> streams;
  try {
    cf = TCompoundFile::FromBytes(std::vector<uint8_t>(data, data + size));
    Collect(*cf, cf->Root(), streams, 0);
  } catch (const orv::ECompoundFileError&) {
    return 0;
  }
  std::vector<uint8_t> image = cf->SaveToBytes();
  auto back = TCompoundFile::FromBytes(image);
  std::vector<std::vector<uint8_t>> again;
  Collect(*back, back->Root(), again, 0);
  if (again != streams || back->StreamNames() != cf->StreamNames()) std::abort();
  return 0;
}
