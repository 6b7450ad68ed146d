/*
 * Each call without a folder finds the directory of the binary holding this code and passes it to
 * its longer overload. That overload builds a full path, loads the library, looks up an export by
 * name, calls it and turns the result into a bool. Nothing is cached between calls, so every
 * window opened repeats the whole sequence.
 */
#include "estimate/Un_ExecuteDLL.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/DynamicLibrary.h"
#include "stoverk/StoverkEntryPoints.h"

namespace estimate {

namespace {

// A relative folder is resolved against the current directory; "/opt/app/./lib/" gives
// "/opt/app/lib/libStoverk.so". Normalizing is purely textual, so symbolic links stay as they are.
std::string LibraryPath(const std::string& folder) {
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(folder)) / StoverkLibraryName;
  return p.lexically_normal().string();
}

} // namespace

std::string TStoverkDLLFunc::ShowTableExport(stoverk::TBaseTable table) {
  using stoverk::TBaseTable;
  switch (table) {
  case TBaseTable::btMaterial: return "ShowMaterialBase";
  case TBaseTable::btOperation: return "ShowOperationBase";
  case TBaseTable::btCosts: return "ShowCostsBase";
  case TBaseTable::btTabOutFormMaterial: return "ShowTableOutFormMaterial";
  case TBaseTable::btTabOutFormOperation: return "ShowTableOutFormOperation";
  case TBaseTable::btTabOutFormCosts: return "ShowTableOutFormCosts";
  default: return std::string();
  }
}

std::string TStoverkDLLFunc::LibraryFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&TStoverkDLLFunc::LibraryFolder), &info) && info.dli_fname) {
    std::error_code ec;
    // Symbolic links are followed, so the folder is that of the real file, not of a link to it.
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) file = std::filesystem::absolute(info.dli_fname, ec);
    return file.parent_path().string();
  }
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

bool TStoverkDLLFunc::ShowTable(stoverk::TBaseTable table, const stoverk::TBaseOption& option) {
  return ShowTable(table, option, LibraryFolder());
}

bool TStoverkDLLFunc::ShowCard(stoverk::TBaseTable table, int32_t idRec, const stoverk::TBaseOption& option) {
  return ShowCard(table, idRec, option, LibraryFolder());
}

bool TStoverkDLLFunc::ShowTable(stoverk::TBaseTable table, const stoverk::TBaseOption& option,
                                const std::string& folder) {
  orv::TDynamicLibrary lib; // unloads on every path
  lib.Load(LibraryPath(folder));
  // The cast is unchecked: TShowBaseProc must match the export's real signature.
  auto proc = reinterpret_cast<stoverk::TShowBaseProc>(lib.Procedure(ShowTableExport(table)));
  const int32_t result =
      proc(option.DirectorySetting().c_str(), option.UILanguage().c_str(), reinterpret_cast<void*>(option.AppHandle()));
  // Higher bits are ignored: 0x0100 gives false, 0x0101 true.
  return (result & 0xFF) != 0;
}

bool TStoverkDLLFunc::ShowCard(stoverk::TBaseTable table, int32_t idRec, const stoverk::TBaseOption& option,
                               const std::string& folder) {
  orv::TDynamicLibrary lib;
  lib.Load(LibraryPath(folder));
  // The empty name for other kinds fails only at the lookup, after loading, so a load error is
  // reported first.
  const std::string name = table == stoverk::TBaseTable::btMaterial ? "ShowMaterialCard" : "";
  auto proc = reinterpret_cast<stoverk::TShowMaterialCardProc>(lib.Procedure(name));
  const int32_t result = proc(option.DirectorySetting().c_str(), option.UILanguage().c_str(),
                              reinterpret_cast<void*>(option.AppHandle()), idRec);
  return (result & 0xFF) != 0;
}

} // namespace estimate
