/*
 * Binds the entry point once and forwards each import to it; FProc points into FLibrary, so the
 * object must outlive every function obtained from Function().
 */
#include "tramsel/StoverkImport.h"

#include "platform/FileUtils.h"

namespace orv::tramsel {

TStoverkImport::TStoverkImport(const std::string& folder) {
  FLibrary.Load(IncludeTrailingPathDelimiter(folder) + StoverkLibraryFile);
  FProc = reinterpret_cast<TImportOldBaseProc>(FLibrary.Procedure("ImportOldBase"));
}

bool TStoverkImport::Import(const TImportBaseArgs& a) const {
  return FProc(a.OldBaseFolder.c_str(), a.TextureFolder.c_str(), a.MaterialsFile.c_str(), a.NewBaseFile.c_str(),
               a.ClientLibrary.c_str(), a.Language.c_str(), a.HourPrice) != 0;
}

} // namespace orv::tramsel
