/*
 * Reads the tolerance table from disk, keeps the last one in a cache shared by the whole program,
 * and turns a field name and a size into deviations. FindDopusk gets its table from DopuskTable,
 * which reads the file again only when its folder or stamp differs from the remembered one.
 * LoadDopuskTable checks the counts against the file's length before it reserves memory. A pointer
 * from DopuskTable belongs to the cache and is good only until the table is dropped or read again.
 */
#include "dimensions/Dopusk.h"

#include <sys/stat.h>

#include <chrono>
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

// A path that can't be queried, or that isn't a regular file, gives the default stamp, so two
// looks at a missing file compare equal.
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

// The table read last and the state of the file it came from (a missing
// file is remembered as well).
struct TDopuskCache {
  // While set, Folder, Stamp and Table belong together; a null Table then means that the file was
  // missing at the last look.
  bool Valid = false;
  std::string Folder;
  TFileStamp Stamp;
  std::unique_ptr<TDopuskTable> Table;
  std::chrono::steady_clock::time_point Checked;
  int32_t Interval = 1000;
};
TDopuskCache& Cache() {
  static TDopuskCache cache;
  return cache;
}

} // namespace

// With bounds 3, 6 and 10, a size of 6 gives 1, 6.5 gives 2 and 11 gives -1. NaN fails each
// comparison and so ends at -1 too.
int32_t TDopuskTable::Interval(double Size) const {
  for (size_t k = 0; k < Bounds.size(); ++k)
    if (Bounds[k] >= Size) return static_cast<int32_t>(k);
  return -1;
}

int32_t TDopuskTable::Field(const std::string& Name) const {
  for (size_t q = 0; q < Names.size(); ++q)
    if (Keys[q] == Name) return static_cast<int32_t>(q);
  return -1;
}

// Table is emptied first and filled only by the final move, so a read that throws leaves it empty,
// not half filled.
void LoadDopuskTable(TOvStreamWrapper& Reader, const std::string& FileName, TDopuskTable& Table) {
  Table = {};
  Reader.Seek(0);
  const int64_t size = Reader.Stream()->Size();
  if (size < 8) StructureError(FileName);
  const int64_t N = Reader.ReadInteger();
  const int64_t M = Reader.ReadInteger();
  if (N <= 0 || N > MaxDopuskCount || M <= 0 || M > MaxDopuskCount) StructureError(FileName);
  // For N = 2 and M = 3 the least length is 8 + 16 + 18 + 96 = 138 bytes; a longer file passes.
  if (size < 8 + 8 * N + 6 * M + 16 * M * N) StructureError(FileName);
  TDopuskTable t;
  t.Bounds.resize(static_cast<size_t>(N));
  for (size_t k = 0; k < t.Bounds.size(); ++k) {
    const double b = Reader.ReadDouble();
    // Equal neighbouring bounds are accepted; Interval then finds the first of them.
    if (!std::isfinite(b) || (k > 0 && b < t.Bounds[k - 1])) StructureError(FileName);
    t.Bounds[k] = b;
  }
  t.Names.resize(static_cast<size_t>(M));
  t.Keys.resize(static_cast<size_t>(M));
  for (size_t q = 0; q < t.Names.size(); ++q) {
    t.Names[q] = Reader.ReadStringNL6();
    // Trimmed once here, so that Field can compare names directly.
    t.Keys[q] = DopuskTrim(t.Names[q]);
  }
  t.Pairs.resize(static_cast<size_t>(2 * M * N));
  Reader.ReadDoubleArray(std::span<double>(t.Pairs));
  Table = std::move(t);
}

namespace {

// The program folder without a copy where the settings hold it.
const std::string& ProgramFolderOf(std::string& scratch) {
  // The result may refer to scratch, so the caller's string must outlive it.
  if (TOvParams* params = OvParams()) return params->Paths().EXEDir();
  scratch = TOvFolders::ProgramFolder();
  return scratch;
}

std::string FileIn(const std::string& folder) {
  return IncludeTrailingPathDelimiter(folder) + DopuskFileTitle;
}

} // namespace

std::string DopuskFileName() {
  std::string scratch;
  return FileIn(ProgramFolderOf(scratch));
}

bool DopuskFileExists() {
  return StampOf(DopuskFileName()).Exists;
}

const TDopuskTable* DopuskTable() {
  TDopuskCache& c = Cache();
  std::string scratch;
  const std::string& folder = ProgramFolderOf(scratch);
  const auto now = std::chrono::steady_clock::now();
  const bool sameFolder = c.Valid && c.Folder == folder;
  // An interval of 0 makes this comparison fail, so each call looks at the file.
  if (sameFolder && now - c.Checked < std::chrono::milliseconds(c.Interval)) return c.Table.get();
  const std::string path = FileIn(folder);
  const TFileStamp stamp = StampOf(path);
  c.Checked = now;
  if (sameFolder && c.Stamp == stamp) return c.Table.get();
  // The old table goes before the new one is read: if the reading throws, the cache stays invalid
  // and the next call tries again, whatever the check interval.
  c.Valid = false;
  c.Table.reset();
  std::unique_ptr<TDopuskTable> table;
  if (stamp.Exists) {
    table = std::make_unique<TDopuskTable>();
    TOvFileReader reader(path);
    LoadDopuskTable(reader, path, *table);
  }
  c.Folder = folder;
  c.Stamp = stamp;
  c.Table = std::move(table);
  c.Valid = true;
  return c.Table.get();
}

void ForgetDopuskTable() {
  Cache().Valid = false;
  Cache().Table.reset();
}

int32_t DopuskCheckInterval() {
  return Cache().Interval;
}

void SetDopuskCheckInterval(int32_t Milliseconds) {
  Cache().Interval = Milliseconds < 0 ? 0 : Milliseconds;
}

std::string DopuskTrim(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ')
    --n;
  return s.substr(0, n);
}

std::string DopuskLatinLower(const std::string& s) {
  std::string r = s;
  // Bytes of multi-byte UTF-8 characters lie outside A..Z and pass unchanged.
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

// The outputs are zeroed before anything can fail, so they hold 0 even when a damaged file raises
// out of DopuskTable.
void FindDopusk(const std::string& Kw, double& Upper, double& Lower, double Size) {
  Upper = 0;
  Lower = 0;
  const std::string passed = DopuskTrim(Kw);
  if (passed.empty()) return;
  const std::string name = DopuskLatinLower(passed);
  // One capital Latin letter is enough to make the field a hole.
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
  // Micrometres become millimetres. A shaft pair of 0 and -21 gives 0 and -0.021; for the hole
  // this turns into 0 and 0.021, and the swap leaves Upper 0.021 and Lower 0. Zeros are not
  // negated, which keeps -0.0 out of the results.
  Upper = table->Upper(q, k) / 1000;
  Lower = table->Lower(q, k) / 1000;
  if (!hole) return;
  if (Upper != 0) Upper = -Upper;
  if (Lower != 0) Lower = -Lower;
  if (Lower > Upper) std::swap(Upper, Lower);
}

} // namespace orv
