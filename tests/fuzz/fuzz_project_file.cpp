// Reads arbitrary bytes as a project file ".bprj" and as the older dBase
// project list. The text reader answers true or false and never raises; the
// list reader raises only its own file errors. What was read writes a text
// that reads back to the same text, and its walk visits every file that is not a project once.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/OrvParams.Paths.h"
#include "estimate/CreateProject.h"

namespace {

class TPaths : public orv::IPathInterface {
public:
  void GetPathB3D(std::string& p) override { p = "/models/"; }
  void GetPathBLF(std::string& p) override { p = "/libs/"; }
  void GetPathPRK(std::string& p) override { p = "/projects/"; }
  void GetPathRaskr(std::string& p) override { p = "/cut/"; }
  void GetPathOrders(std::string& p) override { p.clear(); }
  void GetPathCMT(std::string& p) override { p.clear(); }
  void GetPathFRW(std::string& p) override { p.clear(); }
  void GetPathTEXTUR(std::string& p) override { p.clear(); }
  void GetPathObrAndZag(std::string& p) override { p.clear(); }
};

void Check(estimate::TProjectFile& p, TPaths& paths) {
  const std::string text = p.SateToString();
  estimate::TProjectFile back(&paths);
  if (!back.LoadFromString(text) || back.SateToString() != text) std::abort();
  // Nested projects are not read here: the walk passes over them.
  int32_t files = 0;
  for (int32_t i = 0; i < p.Count(); ++i)
    if (p.Items(i)->FileType() != estimate::TProjectFileType::pftProject) ++files;
  int32_t walked = 0;
  for (p.FirstFile(); !p.EofFiles(); p.NextFile()) {
    if (!p.CurrentFile() || p.CurrentFile()->FileType() == estimate::TProjectFileType::pftProject) std::abort();
    if (++walked > files) std::abort();
  }
  if (walked != files) std::abort();
  for (int32_t i = 0; i < p.Count(); ++i)
    if (p.Items(i)->CountFile() < 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPaths paths;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    estimate::TProjectFile p(&paths);
    if (p.LoadFromString(bytes)) Check(p, paths);
  }
  static const std::string file = "/tmp/fuzz_project_file_" + std::to_string(getpid()) + ".dbf";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
  estimate::TProjectFile p(&paths);
  try {
    if (p.LoadFromFile(file)) Check(p, paths);
  } catch (const estimate::EProjectFileError&) {
  }
  return 0;
}
