/*
 * Turns a parameter list into calls on the host window and decides which listed files may be
 * deleted afterwards. Paths are made absolute against the sender's folder; "/R" then opens one
 * file and returns, while "/T" swaps the parameters for the lines of a list file. What remains
 * runs through one loop of existence check, open and optional delete, followed by one arrangement
 * or grid rebuild.
 */
#include "druvok/DrvHandOver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "druvok/DrvSettings.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace fs = std::filesystem;

namespace {

// Joins by text alone, without touching the disk, so a missing file resolves too: "../a.ldw" in
// "/home/u/x" gives "/home/u/a.ldw". An empty path stays empty and does not turn into the folder
// itself.
std::string Resolve(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return path;
  const fs::path p(path);
  if (p.is_absolute()) return path;
  return (fs::path(folder) / p).lexically_normal().string();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The folder itself, without a trailing delimiter, with links resolved.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::canonical(path, ec);
  return ec ? std::string() : p.string();
}

} // namespace

TDrvStartParams CaptureStartParams(const std::vector<std::string>& params, const std::string& folder) {
  TDrvStartParams r;
  if (!params.empty()) r.ParamFile = params[0];
  if (params.size() == 2) r.ParamKey = params[1];
  // The pattern is compared before Resolve, which would put the folder in front of it and spoil
  // the match.
  if (r.ParamFile == "*.esk") {
    r.FilterIndex = 7;
    r.ParamFile.clear();
  } else {
    r.ParamFile = Resolve(r.ParamFile, folder);
  }
  return r;
}

std::vector<std::string> ParsePrintList(const std::vector<uint8_t>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (!IsValidUtf8(text)) text = AnsiToUtf8(text);
  std::vector<std::string> lines;
  size_t start = 0;
  // Lines end in CR LF, LF or a lone CR, as the class library's string
  // lists read them.
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF is stepped over as one ending: in "a\r\nb" end is 1 and the next line starts at 3. A
    // closing line end adds no entry, but a blank line inside the text adds an empty one.
    start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> ReadPrintList(const std::string& file) {
  if (!Exists(file)) return {};
  try {
    return ParsePrintList(ReadFileBytes(file));
  } catch (const std::exception&) {
    return {};
  }
}

bool IsPrintFileName(const std::string& name) {
  static const std::string stem = "OrvelPrintFile", ext = ".ldw";
  // The strict length test leaves at least one character for the number, so number[0] below
  // exists.
  if (name.size() <= stem.size() + ext.size() || name.compare(0, stem.size(), stem) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  const std::string number = name.substr(stem.size(), name.size() - stem.size() - ext.size());
  if (number[0] == '0') return false;
  for (char c : number)
    if (c < '0' || c > '9') return false;
  return true;
}

bool MayDeleteListedFile(const std::string& file, const std::string& listFile, const std::string& tempFolder) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link to a regular file is refused.
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  if (!IsPrintFileName(fs::path(file).filename().string())) return false;
  const std::string listDir = Canonical(fs::path(listFile).parent_path().string());
  const std::string fileDir = Canonical(fs::path(file).parent_path().string());
  const std::string temp = Canonical(tempFolder);
  if (listDir.empty() || temp.empty() || fileDir != listDir) return false;
  if (listDir == temp) return true;
  // A folder directly under the temporary folder, of this user alone.
  if (fs::path(listDir).parent_path().string() != temp) return false;
  struct stat info {};
  // Mode 0700 passes; 0770 fails, because 0770 & 0022 leaves the group's write bit 0020.
  return ::lstat(listDir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 0022) == 0;
}

TDrvHandOverResult ReceiveHandOver(const std::vector<std::string>& params, const std::string& senderFolder,
                                   IDrvHandOverHost& host, const std::string& tempFolder) {
  TDrvHandOverResult result;
  std::vector<std::string> list = params;
  std::string paramFile = list.empty() ? std::string() : Resolve(list[0], senderFolder);
  std::string paramKey = list.size() > 1 ? list[1] : std::string();
  if (!paramFile.empty() && paramKey == "/R") {
    result.Opened.push_back(paramFile);
    host.OpenFile(paramFile, {}, true);
    host.RefreshCommands();
    return result;
  }
  std::string listFile;
  if (!paramFile.empty() && paramKey == "/T") {
    listFile = paramFile;
    list = ReadPrintList(listFile);
    paramKey.clear();
  }
  for (std::string& entry : list)
    entry = Resolve(entry, senderFolder);
  // A second parameter that is not a file is dropped as an entry, so the question for two or more
  // entries is not asked; its raw text lives on in paramKey.
  if (list.size() == 2 && !paramKey.empty() && !Exists(list[1])) list.pop_back();
  if (!list.empty()) {
    bool each = false;
    if (list.size() >= 2) {
      result.Asked = true;
      each = host.AskEachOnSheet();
    }
    for (const std::string& entry : list) {
      bool read = false;
      if (Exists(entry)) {
        std::string name;
        if (!paramKey.empty() && paramKey != "/R") name = paramKey;
        paramKey.clear(); // the name serves the first image only
        result.Opened.push_back(entry);
        read = host.OpenFile(entry, name, false);
      }
      // The delete comes last in the chain, so it runs only after a successful read, and Deleted
      // receives only files that are really gone.
      if (!listFile.empty() && read && MayDeleteListedFile(entry, listFile, tempFolder) && DeleteFile(entry))
        result.Deleted.push_back(entry);
    }
    if (each)
      host.ArrangeEachOnSheet(false);
    else
      host.RebuildGrid();
  }
  host.RefreshCommands();
  return result;
}

} // namespace orv::druvok
