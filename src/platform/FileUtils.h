// Files and folders: existence tests, path parts, whole-file reads and the
// atomic replacement by which every user file is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TStream;

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);

// Path parts. Both '/' and '\\' separate folders (paths inside libraries and
// older settings use the backslash).
std::string ExtractFilePath(const std::string& path); // with the trailing separator
std::string ExtractFileDir(const std::string& path);  // without it
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path); // with the dot, "" when none
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);

// The running program's full file name (from /proc/self/exe).
std::string ProgramFileName();
// The folder of the running program, with the trailing separator.
std::string ProgramFolder();
// The temporary folder, with the trailing separator.
std::string TempFolder();

std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Writes a file so that a failure never leaves a half-written target: the
// data goes to a temporary file ".<name>.saving-<pid>" beside it, is
// flushed, then renamed over the target, and the folder is synced. On
// failure the temporary file is removed and EWriteError / EFCreateError is
// raised, naming the file and the system's reason; the old file is
// untouched. Temporary files of earlier saves of the same target whose
// process is gone (killed mid-save) are removed.
//
// The new file keeps the permissions (and, where allowed, the owner) of the
// one it replaces; a new file gets 0666 less the umask. A save through a
// symbolic link writes the file the link points at and keeps the link. A
// read-only target is refused with EFCreateError.
void WriteFileAtomically(const std::string& path, const void* data, size_t size);
void WriteFileAtomically(const std::string& path, const std::function<void(TStream&)>& writer);

} // namespace orv
