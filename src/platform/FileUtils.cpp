#include "platform/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace fs = std::filesystem;

namespace orv {

namespace {
bool IsSep(char c) { return c == '/' || c == '\\'; }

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

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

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
  while (s.size() > 1 && IsSep(s.back())) s.pop_back();
  return s;
}

std::string ProgramFileName() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string ProgramFolder() { return ExtractFilePath(ProgramFileName()); }

std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(t && *t ? t : "/tmp");
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  TFileStream fs(path, fmOpenRead);
  return fs.ReadBytes(fs.Size());
}

namespace {
// A file stream over an already open descriptor used only for the
// temporary file of an atomic write.
class TFdStream : public TStream {
public:
  explicit TFdStream(int fd) : FFd(fd) {}
  int64_t Read(void*, int64_t) override { throw EReadError(); }
  int64_t Write(const void* buffer, int64_t count) override {
    const char* p = static_cast<const char*>(buffer);
    int64_t done = 0;
    while (done < count) {
      ssize_t n = ::write(FFd, p + done, static_cast<size_t>(count - done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return done;
      }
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
};
} // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(TStream&)>& writer) {
  std::string tmpl = path + ".tmpXXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0)
    throw EFCreateError(Format("Cannot create file \"%s\". %s", path.c_str(), std::strerror(errno)));
  // Keep the permissions of the file being replaced, else the usual ones.
  struct stat st;
  ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  try {
    TFdStream s(fd);
    writer(s);
    if (::fsync(fd) != 0) throw EWriteError();
  } catch (...) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    throw;
  }
  if (::close(fd) != 0 || ::rename(tmpl.c_str(), path.c_str()) != 0) {
    ::unlink(tmpl.c_str());
    throw EWriteError();
  }
}

void WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  WriteFileAtomically(path, [&](TStream& s) { s.WriteBuffer(data, static_cast<int64_t>(size)); });
}

} // namespace orv
