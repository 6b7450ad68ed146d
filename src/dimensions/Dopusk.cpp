#include "dimensions/Dopusk.h"

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <span>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "base/OvFileIO.h"
#include "draw2d/gprdat.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

[[noreturn]] void StructureError(const std::string& FileName) {
  throw EReadError(TranslateFmt("Ошибка в структуре файла %s", {FileName}));
}

// What tells one state of the file from another.
struct TFileStamp {
  bool Exists = false;
  int64_t Size = 0, Seconds = 0, Nanoseconds = 0;
  uint64_t Device = 0, Inode = 0;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const std::string& path) {
  TFileStamp s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.Exists = true;
  s.Size = st.st_size;
  s.Seconds = st.st_mtim.tv_sec;
  s.Nanoseconds = st.st_mtim.tv_nsec;
  s.Device = st.st_dev;
  s.Inode = st.st_ino;
  return s;
}

struct TDopuskCache {
  std::string Path;
  TFileStamp Stamp;
  std::unique_ptr<TDopuskTable> Table;
};
TDopuskCache& Cache() {
  static TDopuskCache cache;
  return cache;
}

} // namespace

int32_t TDopuskTable::Interval(double Size) const {
  for (size_t k = 0; k < Bounds.size(); ++k)
    if (Bounds[k] >= Size) return static_cast<int32_t>(k);
  return -1;
}

int32_t TDopuskTable::Field(const std::string& Name) const {
  for (size_t q = 0; q < Names.size(); ++q)
    if (DopuskTrim(Names[q]) == Name) return static_cast<int32_t>(q);
  return -1;
}

void LoadDopuskTable(TOvStreamWrapper& Reader, const std::string& FileName, TDopuskTable& Table) {
  Table = {};
  Reader.Seek(0);
  const int64_t size = Reader.Stream()->Size();
  if (size < 8) StructureError(FileName);
  const int64_t N = Reader.ReadInteger();
  const int64_t M = Reader.ReadInteger();
  if (N <= 0 || N > MaxDopuskCount || M <= 0 || M > MaxDopuskCount) StructureError(FileName);
  if (size < 8 + 8 * N + 6 * M + 16 * M * N) StructureError(FileName);
  TDopuskTable t;
  t.Bounds.resize(static_cast<size_t>(N));
  for (size_t k = 0; k < t.Bounds.size(); ++k) {
    const double b = Reader.ReadDouble();
    if (!std::isfinite(b) || (k > 0 && b < t.Bounds[k - 1])) StructureError(FileName);
    t.Bounds[k] = b;
  }
  t.Names.resize(static_cast<size_t>(M));
  for (std::string& name : t.Names)
    name = Reader.ReadStringNL6();
  t.Pairs.resize(static_cast<size_t>(2 * M * N));
  Reader.ReadDoubleArray(std::span<double>(t.Pairs));
  Table = std::move(t);
}

std::string DopuskFileName() {
  TOvParams* params = OvParams();
  const std::string folder = params ? params->Paths().EXEDir() : TOvFolders::ProgramFolder();
  return IncludeTrailingPathDelimiter(folder) + DopuskFileTitle;
}

bool DopuskFileExists() {
  return StampOf(DopuskFileName()).Exists;
}

const TDopuskTable* DopuskTable() {
  TDopuskCache& c = Cache();
  const std::string path = DopuskFileName();
  const TFileStamp stamp = StampOf(path);
  if (c.Table && c.Path == path && c.Stamp == stamp) return c.Table.get();
  c.Table.reset();
  if (!stamp.Exists) return nullptr;
  auto table = std::make_unique<TDopuskTable>();
  {
    TOvFileReader reader(path);
    LoadDopuskTable(reader, path, *table);
  }
  c.Path = path;
  c.Stamp = stamp;
  c.Table = std::move(table);
  return c.Table.get();
}

void ForgetDopuskTable() {
  Cache().Table.reset();
}

std::string DopuskTrim(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ')
    --n;
  return s.substr(0, n);
}

std::string DopuskLatinLower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string DopuskLatinUpper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

void FindDopusk(const std::string& Kw, double& Upper, double& Lower, double Size) {
  Upper = 0;
  Lower = 0;
  const std::string passed = DopuskTrim(Kw);
  if (passed.empty()) return;
  const std::string name = DopuskLatinLower(passed);
  const bool hole = name != passed;
  std::string& message = Gpr().TekSoobsh;
  const TDopuskTable* table = DopuskTable();
  if (!table) {
    message = TranslateStr(DopuskNoFileText);
    return;
  }
  const int32_t k = table->Interval(Size);
  if (k < 0) {
    message = TranslateStr(DopuskNoSizeText);
    return;
  }
  const int32_t q = table->Field(name);
  if (q < 0) {
    message = TranslateStr(DopuskNoFieldText);
    return;
  }
  Upper = table->Upper(q, k) / 1000;
  Lower = table->Lower(q, k) / 1000;
  if (!hole) return;
  if (Upper != 0) Upper = -Upper;
  if (Lower != 0) Lower = -Lower;
  if (Lower > Upper) std::swap(Upper, Lower);
}

} // namespace orv
