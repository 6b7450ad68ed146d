// The resource library of the sample pictures: a folder "OrvelResource" in
// the program folder, one sub-folder per resource type, one file per
// resource named as the resource:
//   <program folder>/OrvelResource/DrawingDesigner/resTShtampDrawer
// The folder is looked for once per process. When it is missing the
// information box "Библиотека %s не найдена" names it, once; later calls
// neither look again nor repeat the box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Classes.h"

namespace orv {

class TOrvelResource {
public:
  TOrvelResource() = delete;

  // The folder's name in the program folder.
  static constexpr const char* LibraryName = "OrvelResource";
  // The largest resource read; a larger file counts as missing.
  static constexpr int64_t MaxResourceSize = int64_t(64) << 20;

  // The resource ResName of type ResSection as a stream of its bytes, or
  // nil: without the library, for an empty name, a name or type that is
  // not a plain file name, and when no such regular file exists. A file
  // that exists but cannot be read raises EFOpenError / EReadError. The
  // caller owns the stream.
  static std::unique_ptr<TStream> GetStream(const std::string& ResName, const std::string& ResSection);

  // The library's folder (with a trailing separator); empty before the
  // first call found it.
  static std::string Folder();
  // For tests and hosts: the folder to use instead of the program folder's
  // (empty: the program folder's again). Forgets the earlier attempt, so
  // the next call looks (and reports) again.
  static void SetFolder(const std::string& folder);
};

} // namespace orv
