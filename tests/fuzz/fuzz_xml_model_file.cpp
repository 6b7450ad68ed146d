// Reads arbitrary bytes as a model file in the XML form (plain, or "OV80"
// and a zlib stream) from disk, loads its model, and writes the document
// back in the form it was read in. Every failure must be one of the suite's
// exceptions; a failed model read leaves the model empty; a document that
// was read saves, reads and saves again to the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"
#include "view3d/FileFormatX3D.h"

namespace {

// Files in memory-backed storage where there is one: a save syncs its file.
std::string Folder() {
  static const std::string folder = [] {
    std::string base = orv::DirectoryExists("/dev/shm") ? "/dev/shm/" : orv::TempFolder();
    std::string dir = base + "orv-fuzz-model-" + std::to_string(::getpid()) + "/";
    orv::ForceDirectories(dir);
    static const std::string removed = dir;
    std::atexit([] { std::system(("rm -rf '" + removed + "'").c_str()); });
    return dir;
  }();
  return folder;
}

std::string Bytes(const std::string& file) {
  const auto b = orv::ReadFileBytes(file);
  return std::string(b.begin(), b.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = Folder() + "input.xml";
  const std::string output = Folder() + "output.xml";
  orv::WriteFileAtomically(input, data, size);
  const bool compressed = size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "OV80";

  orv::TDesigner3D ds;
  orv::FileFormatX3D::TXml3D doc(&ds);
  doc.SetRestoreID(true);
  try {
    doc.LoadFromFile(input);
  } catch (const orv::Exception&) {
    return 0;
  }
  try {
    doc.LoadModel(ds.Model());
    doc.SaveModel(ds.Model());
  } catch (const orv::Exception&) {
    if (ds.Model()->Count() != 0) std::abort();
  }
  doc.SetCompress(compressed);
  doc.SaveToFile(output);
  const std::string first = Bytes(output);

  orv::TDesigner3D ds2;
  orv::FileFormatX3D::TXml3D back(&ds2);
  back.SetCompress(compressed);
  try {
    back.LoadFromFile(output);
  } catch (const orv::Exception&) {
    std::abort(); // our own file must read back
  }
  back.SaveToFile(output);
  if (Bytes(output) != first) std::abort();
  return 0;
}
