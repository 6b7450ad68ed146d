/*
 * Turns a resource name and type into a memory stream read from a file. The calls share one
 * process-wide state: GetStream first runs the folder lookup, whose outcome is kept, and then
 * builds the path from the stored folder. SetFolder resets that state, so it has to come before
 * the GetStream calls it should affect.
 */
#include "drawings/Orvel.Resource.h"

#include <filesystem>
#include <system_error>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

struct TLibraryState {
  std::string Override; // the folder set by SetFolder
  bool Tried = false;
  bool Loaded = false;
  std::string Folder; // with a trailing separator, once loaded
};

TLibraryState& State() {
  static TLibraryState s;
  return s;
}

// A name that stays inside its folder: no separators, not "." or "..".
bool PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

bool EnsureLibrary() {
  TLibraryState& s = State();
  if (s.Tried) return s.Loaded;
  // Set before the outcome is known, so a failed lookup is remembered as well.
  s.Tried = true;
  // An override is the library folder itself, while the program folder gets LibraryName appended.
  // Cutting the trailing separator leaves ExtractFileName a last part to show in the message.
  const std::string folder =
      s.Override.empty() ? IncludeTrailingPathDelimiter(TOvFolders::ProgramFolder()) + TOrvelResource::LibraryName
                         : ExcludeTrailingPathDelimiter(s.Override);
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) {
    s.Loaded = true;
    s.Folder = IncludeTrailingPathDelimiter(folder);
  } else {
    TDialogs::MsgBox(TranslateFmt("Библиотека %s не найдена", {ExtractFileName(folder)}));
  }
  return s.Loaded;
}

} // namespace

std::unique_ptr<TStream> TOrvelResource::GetStream(const std::string& ResName, const std::string& ResSection) {
  if (!EnsureLibrary() || ResName.empty()) return nullptr;
  if (!PlainName(ResName) || !PlainName(ResSection)) return nullptr;
  const std::string file = State().Folder + ResSection + "/" + ResName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  // On failure the size is meaningless, so ec is tested along with it.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > uint64_t(MaxResourceSize)) return nullptr;
  return std::make_unique<TMemoryStream>(ReadFileBytes(file));
}

std::string TOrvelResource::Folder() {
  return State().Folder;
}

void TOrvelResource::SetFolder(const std::string& folder) {
  TLibraryState& s = State();
  s = TLibraryState{};
  s.Override = folder;
}

} // namespace orv
