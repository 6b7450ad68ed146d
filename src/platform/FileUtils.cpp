#include "platform/FileUtils.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace fs = std::filesystem;

namespace orv {

namespace {
bool IsSep(char c) {
  return c == '/' || c == '\\';
}

size_t LastSep(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsSep(path[i - 1])) return i - 1;
  return std::string::npos;
}
} // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(ExcludeTrailingPathDelimiter(path), ec);
  return DirectoryExists(ExcludeTrailingPathDelimiter(path));
}

bool DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ExtractFilePath(const std::string& path) {
  size_t p = LastSep(path);
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& path) {
  size_t p = LastSep(path);
  if (p == std::string::npos) return std::string();
  if (p == 0) return path.substr(0, 1);
  return path.substr(0, p);
}

std::string ExtractFileName(const std::string& path) {
  size_t p = LastSep(path);
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t d = name.rfind('.');
  return d == std::string::npos ? std::string() : name.substr(d);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  size_t sep = LastSep(path);
  size_t d = path.rfind('.');
  if (d == std::string::npos || (sep != std::string::npos && d < sep)) return path + ext;
  return path.substr(0, d) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && IsSep(path.back())) return path;
  return path + "/";
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  std::string s = path;
  while (s.size() > 1 && IsSep(s.back()))
    s.pop_back();
  return s;
}

std::string ProgramFileName() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ProgramFolder() {
  return ExtractFilePath(ProgramFileName());
}

std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(t && *t ? t : "/tmp");
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  TFileStream fs(path, fmOpenRead);
  return fs.ReadBytes(fs.Size());
}

namespace {

std::string FileError(const char* what, const std::string& path, int err) {
  return Format("%s \"%s\". %s", what, path.c_str(), std::strerror(err));
}

[[noreturn]] void RaiseWriteError(const std::string& path, int err) {
  throw EWriteError(FileError("Cannot write file", path, err));
}

// The temporary file of an atomic write: its descriptor, and every write
// error names the file being saved with the system's reason.
class TFdStream : public TStream {
public:
  TFdStream(int fd, const std::string& fileName) : FFd(fd), FFileName(fileName) {}
  int64_t Read(void*, int64_t) override { throw EReadError(); }
  int64_t Write(const void* buffer, int64_t count) override {
    const char* p = static_cast<const char*>(buffer);
    int64_t done = 0;
    while (done < count) {
      ssize_t n = ::write(FFd, p + done, static_cast<size_t>(count - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) RaiseWriteError(FFileName, n < 0 ? errno : ENOSPC);
      done += n;
    }
    return done;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(FFd, offset, whence);
    if (r < 0) throw EStreamError("Invalid stream position");
    return r;
  }

private:
  int FFd;
  const std::string& FFileName;
};

// The file a path names once its symbolic links are followed; it may not
// exist yet (a link to a file still to be made).
std::string FollowLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) return p;
    if (target.is_relative()) target = fs::path(p).parent_path() / target;
    p = target.string();
  }
  throw EFCreateError(FileError("Cannot create file", path, ELOOP));
}

// A file the user may not change: no write permission for us (for the
// superuser, who may write anything, no write permission for anyone).
bool IsReadOnly(const std::string& file, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
}

// Temporary files are ".<name>.saving-<pid>" beside the target, with "-<n>"
// added when the process saves the same file twice at once. Very long names
// are cut so that the temporary name still fits the file system.
std::string TempPrefix(const std::string& name) {
  return "." + name.substr(0, 200) + ".saving-";
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process a temporary file of this target was made by; 0 when the name
// is not one of them.
pid_t TempOwner(std::string_view entry, const std::string& prefix) {
  if (!entry.starts_with(prefix)) return 0;
  std::string_view rest = entry.substr(prefix.size());
  std::string_view pid = rest.substr(0, rest.find('-'));
  if (!AllDigits(pid)) return 0;
  if (pid.size() < rest.size() && !AllDigits(rest.substr(pid.size() + 1))) return 0;
  const long long v = std::stoll(std::string(pid));
  return v > 0 && v <= INT32_MAX ? static_cast<pid_t>(v) : 0;
}

// Removes what saves of this target killed before they ended left behind:
// its temporary files whose process no longer runs. Nothing else is touched.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
  const std::string prefix = TempPrefix(name);
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    const pid_t pid = TempOwner(entry, prefix);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    const std::string file = dir + entry;
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
  }
}

// Makes a rename in the folder survive a power loss. Folders that cannot be
// synced (some network file systems) are left as they are: the file has
// been replaced either way.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(TStream&)>& writer) {
  // A save through a symbolic link replaces the file the link points at.
  const std::string target = FollowLinks(path);
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode) && IsReadOnly(target, st))
    throw EFCreateError(Format("Cannot create file \"%s\". The file is read-only", path.c_str()));
  const size_t sep = target.rfind('/');
  const std::string dir = sep == std::string::npos ? std::string() : target.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? target : target.substr(sep + 1);
  RemoveStaleTemporaries(dir, name);

  const std::string stem = dir + TempPrefix(name) + std::to_string(::getpid());
  std::string tmp;
  int fd = -1;
  for (int n = 0; fd < 0; ++n) {
    tmp = n == 0 ? stem : stem + "-" + std::to_string(n);
    // A new file gets the usual permissions less the umask.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || n >= 1000)) throw EFCreateError(FileError("Cannot create file", path, errno));
  }
  if (exists) {
    // The new file keeps the owner and the permissions of the one it
    // replaces (the owner only where we may give it).
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) (void)!::fchown(fd, st.st_uid, st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
  }
  try {
    TFdStream s(fd, path);
    writer(s);
    if (::fsync(fd) != 0) RaiseWriteError(path, errno);
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) RaiseWriteError(path, errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) RaiseWriteError(path, errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  SyncFolder(dir);
}

void WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  WriteFileAtomically(path, [&](TStream& s) { s.WriteBuffer(data, static_cast<int64_t>(size)); });
}

} // namespace orv
