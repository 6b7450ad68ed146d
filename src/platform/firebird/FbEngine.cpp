// The embedded engine's own configuration, the status items of a failure
// and the UTF-8 file names of the engine's calls.
#include <firebird/Interface.h>
#include <ibase.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/UserFolders.h"
#include "platform/firebird/FbCall.h"

namespace orv {

namespace {

// What the project's engine runs with: processes share a base through the
// lock files (SuperClassic); no outside function libraries.
constexpr const char* EngineConfig = "# Written by the program: the embedded engine of the materials base.\n"
                                     "ServerMode = SuperClassic\n"
                                     "UdfAccess = None\n";

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder of the configuration: the user's application data, else a
// folder of the user's own in the temporary folder (made for this user
// alone, and refused when another owns it).
std::filesystem::path ConfigFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const std::string base = PlainSpecialFolder(CSIDL_APPDATA); !base.empty()) {
    const fs::path folder = fs::path(base) / "Orvel8" / "Firebird";
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) == 0) return folder;
  }
  const fs::path folder = fs::temp_directory_path(ec) / ("orv-firebird-" + std::to_string(::getuid()));
  if (ec) return {};
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 022))
    return {};
  return folder;
}

std::string SetUpEngineFolder() {
  if (const char* given = std::getenv("FIREBIRD"); given && *given) return given;
  namespace fs = std::filesystem;
  const fs::path folder = ConfigFolder();
  if (folder.empty()) return {};
  std::error_code ec;
  const fs::path conf = folder / "firebird.conf";
  if (ReadAll(conf) != EngineConfig) {
    // Written whole beside, then put in place: a reader never sees half a file.
    const fs::path part = folder / ("firebird.conf." + std::to_string(::getpid()));
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out << EngineConfig;
      if (!out) return {};
    }
    fs::rename(part, conf, ec);
    if (ec) {
      fs::remove(part, ec);
      if (ReadAll(conf) != EngineConfig) return {};
    }
  }
  const std::string result = folder.string();
  ::setenv("FIREBIRD", result.c_str(), 0);
  const char* now = std::getenv("FIREBIRD");
  return now ? std::string(now) : result;
}

} // namespace

std::string FbEngineFolder() {
  static const std::string folder = SetUpEngineFolder();
  return folder;
}

namespace fbcall {

std::vector<TFbStatusArg> StatusArgs(const intptr_t* v) {
  std::vector<TFbStatusArg> items;
  if (!v) return items;
  while (*v != isc_arg_end && items.size() < 64) {
    const intptr_t kind = *v++;
    TFbStatusArg a;
    switch (kind) {
    case isc_arg_gds:
    case isc_arg_warning:
      a.Kind = TFbStatusArg::Code;
      a.Value = static_cast<int64_t>(*v++);
      break;
    case isc_arg_number:
      a.Kind = TFbStatusArg::Number;
      a.Value = static_cast<int64_t>(*v++);
      break;
    case isc_arg_unix:
      a.Kind = TFbStatusArg::OsError;
      a.Value = static_cast<int64_t>(*v++);
      break;
    case isc_arg_string:
    case isc_arg_interpreted:
    case isc_arg_sql_state: {
      const char* text = reinterpret_cast<const char*>(*v++);
      a.Kind = TFbStatusArg::Text;
      a.Str = text ? text : "";
      break;
    }
    case isc_arg_cstring: {
      const size_t length = static_cast<size_t>(*v++);
      const char* text = reinterpret_cast<const char*>(*v++);
      a.Kind = TFbStatusArg::Text;
      if (text) a.Str.assign(text, length);
      break;
    }
    default: // another system's error number
      a.Kind = TFbStatusArg::OsError;
      a.Value = static_cast<int64_t>(*v++);
      break;
    }
    items.push_back(std::move(a));
  }
  return items;
}

namespace {
locale_t Utf8Locale() {
  static const locale_t l = [] {
    locale_t made = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return made;
  }();
  return l;
}
} // namespace

TUtf8FileNames::TUtf8FileNames() {
  if (locale_t l = Utf8Locale()) FOld = ::uselocale(l);
}

TUtf8FileNames::~TUtf8FileNames() {
  if (FOld) ::uselocale(static_cast<locale_t>(FOld));
}

} // namespace fbcall

} // namespace orv
