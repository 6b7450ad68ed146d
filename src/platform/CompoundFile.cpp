/*
 * Reads and writes compound files: containers that hold named streams in chains of sectors,
 * described by allocation tables and a directory. Parse loads the tables and the directory tree
 * from a file or a memory block, while larger streams stay in the source until they are asked for.
 * Changes collect in per-entry buffers, and SaveToBytes then lays out a complete new image from
 * those buffers and the unchanged source data. Commit replaces the file with that image, reopens
 * it and parses it again. The open descriptor carries a shared or exclusive lock that follows the
 * access mode. TCompoundStream gives stream access to one shared buffer.
 */
#include "platform/CompoundFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// The marks from here to kDifSect stand in table cells in place of a sector number, so real
// numbers must stay below them.
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// Streams shorter than this live in 64-byte mini sectors, longer ones in ordinary sectors. Reading
// and writing must use the same limit, because it alone decides which table a start number refers
// to.
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kDirEntrySize = 128;
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

const char* kMsgDamaged = "Повреждён составной файл: %s";

[[noreturn]] void Damaged(const char* what) {
  throw ECompoundFileError(Format(kMsgDamaged, what));
}

// Maps ASCII, Latin-1 and Cyrillic letters one unit at a time. F7 is left out because it is the
// division sign. Both the lookup keys and the name order rest on this mapping, so a change here
// changes which names collide.
char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

std::u16string Upper(const std::u16string& s) {
  std::u16string r = s;
  for (auto& c : r)
    c = UpperUnit(c);
  return r;
}

std::u16string CheckedName(const std::string& name) {
  std::u16string n = Utf8ToUtf16(name);
  // A directory entry has room for 32 units including the terminating zero, hence at most 31.
  if (n.empty() || n.size() > 31 || n.find_first_of(u"/\\:!") != std::u16string::npos ||
      n.find(u'\0') != std::u16string::npos)
    throw ECompoundFileError(Format("Недопустимое имя потока %s", name.c_str()));
  return n;
}

uint32_t GetU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutU16(uint8_t* p, uint16_t v) {
  std::memcpy(p, &v, 2);
}
void PutU32(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, 4);
}
void PutU64(uint8_t* p, uint64_t v) {
  std::memcpy(p, &v, 8);
}

// Rounds up: 513 bytes in 512-byte sectors take 2, and 0 bytes take 0. The sum a + b - 1 must not
// overflow.
uint64_t DivUp(uint64_t a, uint64_t b) {
  return (a + b - 1) / b;
}

} // namespace

int CompareCompoundNames(const std::u16string& a, const std::u16string& b) {
  // Length decides before content, so "Z" comes before "AA". Upper case is compared only between
  // names of equal length.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = UpperUnit(a[i]), y = UpperUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// ---- opening ----

TCompoundFile::~TCompoundFile() {
  CloseFile();
}

void TCompoundFile::CloseFile() {
  if (FFd >= 0) ::close(FFd); // also releases the lock
  FFd = -1;
}

// Opens and locks a new descriptor before closing the current one. If either step fails, the old
// descriptor and FWritable stay as they were.
void TCompoundFile::OpenFile(bool writable) {
  int fd = ::open(FFileName.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0)
    throw ECompoundFileError(Format("Не удалось открыть файл %s: %s", FFileName.c_str(), std::strerror(errno)));
  // Our own lock on the file, if any, gives way to the new one.
  if (FFd >= 0) ::flock(FFd, LOCK_UN);
  // LOCK_NB makes a busy file fail at once instead of waiting for the other holder.
  if (::flock(fd, (writable ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    ::close(fd);
    // Takes the previous lock back in its previous mode, since the object goes on using the old
    // descriptor.
    if (FFd >= 0) ::flock(FFd, (FWritable ? LOCK_EX : LOCK_SH) | LOCK_NB);
    throw ECompoundFileError(Format("Файл %s занят другой программой", FFileName.c_str()));
  }
  CloseFile();
  FFd = fd;
  FWritable = writable;
}

// Probes with the same exclusive lock that OpenFile takes. The lock is dropped on return, so the
// answer describes this moment and reserves nothing.
bool TCompoundFile::CanOpenForWriting(const std::string& fileName) {
  int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return ok;
}

std::unique_ptr<TCompoundFile> TCompoundFile::Open(const std::string& fileName, bool writable) {
  std::unique_ptr<TCompoundFile> cf(new TCompoundFile());
  cf->FFileName = fileName;
  cf->OpenFile(writable);
  cf->Parse();
  return cf;
}

std::unique_ptr<TCompoundFile> TCompoundFile::Create(const std::string& fileName) {
  std::unique_ptr<TCompoundFile> cf(new TCompoundFile());
  cf->FFileName = fileName;
  cf->FRoot.Name = u"Root Entry";
  cf->FRoot.Type = 5;
  // An empty container is written first and then opened like an existing one, so the result has
  // gone through the same lock and the same Parse as with Open.
  cf->SaveToFile(fileName);
  cf->OpenFile(true);
  cf->Parse();
  return cf;
}

std::unique_ptr<TCompoundFile> TCompoundFile::FromBytes(std::vector<uint8_t> bytes) {
  std::unique_ptr<TCompoundFile> cf(new TCompoundFile());
  cf->FMemory = std::move(bytes);
  cf->FInMemory = true;
  cf->Parse();
  return cf;
}

// Nothing is parsed, as there is no source yet: content comes from WriteStream and leaves through
// SaveToBytes or SaveToFile. Commit refuses such an object.
std::unique_ptr<TCompoundFile> TCompoundFile::CreateInMemory() {
  std::unique_ptr<TCompoundFile> cf(new TCompoundFile());
  cf->FRoot.Name = u"Root Entry";
  cf->FRoot.Type = 5;
  cf->FInMemory = true;
  cf->FWritable = true;
  return cf;
}

void TCompoundFile::SetWritable(bool writable) {
  // Memory has no file to reopen: a request for read-only does nothing, a request for writing
  // raises an error.
  if (FInMemory) {
    if (writable) throw ECompoundFileError("Составной файл открыт только для чтения");
    return;
  }
  if (writable == FWritable && FFd >= 0) return;
  OpenFile(writable);
}

uint64_t TCompoundFile::SourceSize() const {
  if (FInMemory) return FMemory.size();
  struct stat st;
  if (::fstat(FFd, &st) != 0) throw ECompoundFileError(Format("Ошибка чтения файла %s", FFileName.c_str()));
  return static_cast<uint64_t>(st.st_size);
}

// Reads count bytes at offset; bytes beyond the end of the file read as zero
// (a last sector may be cut short).
void TCompoundFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
  auto* out = static_cast<uint8_t*>(buffer);
  if (FInMemory) {
    // An offset past the end must give 0 here, otherwise the unsigned subtraction would wrap
    // around.
    size_t n = offset >= FMemory.size() ? 0 : std::min<size_t>(count, FMemory.size() - offset);
    if (n) std::memcpy(out, FMemory.data() + offset, n);
    std::memset(out + n, 0, count - n);
    return;
  }
  size_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, hence the loop. It takes an explicit offset and
    // leaves the descriptor's own position alone.
    ssize_t n = ::pread(FFd, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ECompoundFileError(Format("Ошибка чтения файла %s: %s", FFileName.c_str(), std::strerror(errno)));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  std::memset(out + done, 0, count - done);
}

// The sectors of a chain, at most maxLength of them (a longer chain is cut
// there). A sector outside the table, a free sector or a loop in the chain
// is damage.
std::vector<uint32_t> TCompoundFile::Chain(uint32_t start, const std::vector<uint32_t>& fat, uint64_t maxLength) const {
  std::vector<uint32_t> out;
  std::vector<bool> seen;
  uint32_t s = start;
  while (s != kEndOfChain && out.size() < maxLength) {
    // The special marks are larger than any table index, so this one test catches free cells as
    // well as wild numbers.
    if (s >= fat.size()) Damaged("цепочка секторов");
    // Allocated at the first sector, so an empty chain costs nothing.
    if (seen.empty()) seen.resize(fat.size(), false);
    if (seen[s]) Damaged("цепочка секторов");
    seen[s] = true;
    out.push_back(s);
    s = fat[s];
  }
  return out;
}

// out must have room for size bytes. The chain is followed just as far as size needs; a shorter
// one is damage, a longer one is accepted.
void TCompoundFile::ReadChainInto(uint32_t start, uint64_t size, uint8_t* out) const {
  if (size == 0) return;
  uint64_t count = DivUp(size, FSectorSize);
  std::vector<uint32_t> sectors = Chain(start, FFat, count);
  if (sectors.size() < count) Damaged("поток короче своего размера");
  // Contiguous runs are read in one go.
  uint64_t done = 0;
  size_t i = 0;
  while (i < sectors.size()) {
    size_t j = i + 1;
    // Sectors 5, 6, 7, 10 are read as two runs, 5..7 and 10.
    while (j < sectors.size() && sectors[j] == sectors[j - 1] + 1)
      ++j;
    // The last run is cut to the stream's size: 700 bytes in two adjacent 512-byte sectors read
    // 700, not 1024, so out is not overrun.
    uint64_t bytes = std::min<uint64_t>(static_cast<uint64_t>(j - i) * FSectorSize, size - done);
    // The header fills the first sector-sized block, so sector 0 starts at 512, or at 4096 when
    // sectors are that large.
    ReadAt((static_cast<uint64_t>(sectors[i]) + 1) * FSectorSize, out + done, bytes);
    done += bytes;
    i = j;
  }
}

// Works like ReadChainInto, but follows FMiniFat and copies from FMiniStream, which Parse must
// have loaded already.
void TCompoundFile::ReadMiniInto(uint32_t start, uint64_t size, uint8_t* out) const {
  if (size == 0) return;
  uint64_t count = DivUp(size, kMiniSectorSize);
  std::vector<uint32_t> sectors = Chain(start, FMiniFat, count);
  if (sectors.size() < count) Damaged("поток короче своего размера");
  uint64_t done = 0;
  for (uint32_t s : sectors) {
    // Mini sectors have no header before them: number 3 starts at byte 192.
    uint64_t at = static_cast<uint64_t>(s) * kMiniSectorSize;
    uint64_t bytes = std::min<uint64_t>(kMiniSectorSize, size - done);
    // The mini FAT can have cells for more sectors than the mini stream holds, so a valid chain
    // does not yet prove that the bytes exist.
    if (at + bytes > FMiniStream.size()) Damaged("мини-поток");
    std::memcpy(out + done, FMiniStream.data() + at, bytes);
    done += bytes;
  }
}

// The order is fixed by what each step needs: the header locates the FAT, the FAT gives the chains
// of the mini FAT and the directory, and the directory's root entry gives the mini stream. Sizes
// are checked against the file or the tables before memory is taken for them.
void TCompoundFile::Parse() {
  uint64_t fileSize = SourceSize();
  if (fileSize < 512) throw ECompoundFileError("Файл не является составным файлом");
  uint8_t header[512];
  ReadAt(0, header, sizeof(header));
  TReadOnlyMemoryStream h(header, sizeof(header));
  uint8_t sig[8];
  h.ReadBuffer(sig, 8);
  if (std::memcmp(sig, kSignature, 8) != 0) throw ECompoundFileError("Файл не является составным файлом");
  h.Seek(16, TSeekOrigin::soCurrent);
  h.ReadValue<uint16_t>(); // minor version
  uint16_t major = h.ReadValue<uint16_t>();
  uint16_t byteOrder = h.ReadValue<uint16_t>();
  uint16_t sectorShift = h.ReadValue<uint16_t>();
  uint16_t miniShift = h.ReadValue<uint16_t>();
  if (byteOrder != 0xFFFE || !((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)) || miniShift != 6)
    throw ECompoundFileError("Неподдерживаемая версия составного файла");
  FSectorSize = 1u << sectorShift;
  h.Seek(6, TSeekOrigin::soCurrent);
  h.ReadUInt32(); // number of directory sectors
  uint32_t numFat = h.ReadUInt32();
  uint32_t firstDir = h.ReadUInt32();
  h.ReadUInt32(); // transaction signature
  uint32_t cutoff = h.ReadUInt32();
  uint32_t firstMiniFat = h.ReadUInt32();
  uint32_t numMiniFat = h.ReadUInt32();
  uint32_t firstDifat = h.ReadUInt32();
  uint32_t numDifat = h.ReadUInt32();
  if (cutoff != kMiniCutoff) throw ECompoundFileError("Неподдерживаемая версия составного файла");

  // The block taken by the header is left out and a cut last sector counts: 1300 bytes with
  // 512-byte sectors make 2.
  uint64_t sectorsInFile = fileSize <= FSectorSize ? 0 : DivUp(fileSize - FSectorSize, FSectorSize);
  auto checkSector = [&](uint32_t s) {
    if (s > kMaxRegSect || s >= sectorsInFile) Damaged("номер сектора вне файла");
  };
  const uint32_t perSector = FSectorSize / 4;

  // The DIFAT: the FAT sectors' numbers.
  if (numFat > sectorsInFile || numDifat > sectorsInFile) Damaged("таблица размещения");
  std::vector<uint32_t> fatSectors;
  // numFat was held to the number of sectors in the file just above, so a damaged count cannot ask
  // for an enormous table here.
  fatSectors.reserve(numFat);
  // The header has room for 109 of these numbers; the remaining ones come from the DIFAT sectors.
  for (int i = 0; i < 109 && fatSectors.size() < numFat; ++i)
    fatSectors.push_back(h.ReadUInt32());
  {
    std::vector<uint8_t> sector(FSectorSize);
    uint32_t d = firstDifat;
    // Counting against numDifat also ends a DIFAT chain that loops.
    for (uint32_t k = 0; fatSectors.size() < numFat; ++k) {
      if (k >= numDifat) Damaged("таблица размещения");
      checkSector(d);
      ReadAt((static_cast<uint64_t>(d) + 1) * FSectorSize, sector.data(), FSectorSize);
      // The last cell of a DIFAT sector links to the next one, so a 512-byte sector carries 127
      // numbers and a link.
      for (uint32_t i = 0; i + 1 < perSector && fatSectors.size() < numFat; ++i)
        fatSectors.push_back(GetU32(&sector[i * 4]));
      d = GetU32(&sector[(perSector - 1) * 4]);
    }
  }
  // Each FAT sector describes perSector consecutive sectors: with 128 cells, the second one covers
  // sectors 128..255.
  FFat.assign(static_cast<size_t>(numFat) * perSector, kFreeSect);
  for (size_t i = 0; i < fatSectors.size(); ++i) {
    checkSector(fatSectors[i]);
    ReadAt((static_cast<uint64_t>(fatSectors[i]) + 1) * FSectorSize, &FFat[i * perSector], FSectorSize);
  }
  // Sectors past the end of the file cannot belong to any chain.
  if (FFat.size() > sectorsInFile) FFat.resize(static_cast<size_t>(sectorsInFile));

  // The mini FAT.
  FMiniFat.clear();
  if (numMiniFat > 0) {
    std::vector<uint32_t> chain = Chain(firstMiniFat, FFat, numMiniFat);
    FMiniFat.assign(chain.size() * perSector, kFreeSect);
    for (size_t i = 0; i < chain.size(); ++i)
      ReadAt((static_cast<uint64_t>(chain[i]) + 1) * FSectorSize, &FMiniFat[i * perSector], FSectorSize);
  }

  // The directory.
  std::vector<uint32_t> dirChain = Chain(firstDir, FFat, FFat.size());
  if (dirChain.empty()) Damaged("каталог");
  std::vector<uint8_t> dir(dirChain.size() * FSectorSize);
  for (size_t i = 0; i < dirChain.size(); ++i)
    ReadAt((static_cast<uint64_t>(dirChain[i]) + 1) * FSectorSize, &dir[i * FSectorSize], FSectorSize);
  const uint32_t numEntries = static_cast<uint32_t>(dir.size() / kDirEntrySize);

  // Sibling and child links are needed just while the tree is walked, so they stay out of TEntry.
  struct TRaw {
    TEntry Entry;
    uint32_t Left, Right, Child;
  };
  auto readRaw = [&](uint32_t id) {
    TReadOnlyMemoryStream e(&dir[static_cast<size_t>(id) * kDirEntrySize], kDirEntrySize);
    TRaw r;
    char16_t name[32];
    e.ReadBuffer(name, 64);
    uint16_t nameLen = e.ReadValue<uint16_t>();
    // The length is in bytes and includes the terminating zero: a two-letter name has 6, which
    // gives 6 / 2 - 1 = 2 units. The limit of 64 keeps the name inside the array.
    if (nameLen > 64 || nameLen % 2 != 0) Damaged("имя в каталоге");
    size_t units = nameLen == 0 ? 0 : nameLen / 2 - 1;
    r.Entry.Name.assign(name, units);
    r.Entry.Type = e.ReadUInt8();
    e.ReadUInt8(); // colour
    r.Left = e.ReadUInt32();
    r.Right = e.ReadUInt32();
    r.Child = e.ReadUInt32();
    e.ReadBuffer(r.Entry.Clsid, 16);
    r.Entry.StateBits = e.ReadUInt32();
    r.Entry.Created = e.ReadValue<uint64_t>();
    r.Entry.Modified = e.ReadValue<uint64_t>();
    r.Entry.Start = e.ReadUInt32();
    r.Entry.Size = e.ReadValue<uint64_t>();
    // In version 3 only the low half of the size counts; the high half may hold leftovers.
    if (major == 3) r.Entry.Size &= 0xFFFFFFFFu;
    // Links are checked here, so the walk below can use them as indexes into seen and dir without
    // further tests.
    for (uint32_t link : {r.Left, r.Right, r.Child})
      if (link != kNoStream && link >= numEntries) Damaged("ссылка в каталоге");
    return r;
  };

  TRaw root = readRaw(0);
  if (root.Entry.Type != 5) Damaged("корневой элемент");
  // Only Entry is moved out; root.Child is still read below.
  FRoot = std::move(root.Entry);
  FRoot.Children.clear();

  // The mini stream is the root entry's stream.
  FMiniStream.clear();
  if (FRoot.Size > 0) {
    if (FRoot.Size > static_cast<uint64_t>(FFat.size()) * FSectorSize) Damaged("мини-поток");
    FMiniStream.resize(static_cast<size_t>(FRoot.Size));
    ReadChainInto(FRoot.Start, FRoot.Size, FMiniStream.data());
  }

  // Walk every storage's sibling tree without recursion; every entry may
  // be reached once only.
  std::vector<bool> seen(numEntries, false);
  // A link back to the root then counts as a loop.
  seen[0] = true;
  struct TTask {
    uint32_t Id;
    TEntry* Parent;
    int Depth;
  };
  std::vector<TTask> todo;
  if (root.Child != kNoStream) todo.push_back({root.Child, &FRoot, 0});
  // Siblings inherit the parent and depth of the entry that links to them, while children get the
  // new entry as parent and one level more. Sibling trees may therefore be of any shape or depth.
  while (!todo.empty()) {
    TTask t = todo.back();
    todo.pop_back();
    if (seen[t.Id]) Damaged("петля в каталоге");
    seen[t.Id] = true;
    TRaw r = readRaw(t.Id);
    // The sibling links are queued before the type test, so entries that hang behind an unused one
    // are still found.
    if (r.Left != kNoStream) todo.push_back({r.Left, t.Parent, t.Depth});
    if (r.Right != kNoStream) todo.push_back({r.Right, t.Parent, t.Depth});
    if (r.Entry.Type != 1 && r.Entry.Type != 2) continue; // unused or unknown entry
    if (r.Entry.Name.empty()) Damaged("имя в каталоге");
    if (r.Entry.Type == 2) {
      // A size is accepted only if the matching table could hold it: 128 mini cells allow 8192
      // bytes. ReadEntry later allocates by this size.
      uint64_t limit = r.Entry.Size < kMiniCutoff ? FMiniFat.size() * uint64_t(kMiniSectorSize)
                                                  : FFat.size() * uint64_t(FSectorSize);
      if (r.Entry.Size > limit) Damaged("размер потока");
    }
    // The key must be made before the next line moves the entry away.
    std::u16string key = Upper(r.Entry.Name);
    auto [it, inserted] = t.Parent->Children.emplace(key, std::make_unique<TEntry>(std::move(r.Entry)));
    if (!inserted) Damaged("два элемента с одним именем");
    if (it->second->Type == 1 && r.Child != kNoStream) {
      // Storages nest no deeper than any real file needs.
      if (t.Depth >= 64) Damaged("вложенность хранилищ");
      todo.push_back({r.Child, it->second.get(), t.Depth + 1});
    }
  }
}

// ---- streams ----

TCompoundFile::TEntry* TCompoundFile::FindStream(const std::string& name) const {
  // Looks among the root's direct children only. Streams inside nested storages are kept and
  // saved, but cannot be reached by name through this lookup. The name is not validated; an
  // impossible one is just not found.
  auto it = FRoot.Children.find(Upper(Utf8ToUtf16(name)));
  if (it == FRoot.Children.end() || it->second->Type != 2) return nullptr;
  return it->second.get();
}

void TCompoundFile::CheckWritable() const {
  if (!FWritable) throw ECompoundFileError("Составной файл открыт только для чтения");
}

std::vector<std::string> TCompoundFile::StreamNames() const {
  std::vector<std::string> out;
  for (const auto& [key, e] : FRoot.Children)
    if (e->Type == 2) out.push_back(Utf16ToUtf8(e->Name));
  return out;
}

bool TCompoundFile::StreamExists(const std::string& name) const {
  return FindStream(name) != nullptr;
}

int64_t TCompoundFile::StreamSize(const std::string& name) const {
  TEntry* e = FindStream(name);
  if (!e) return -1;
  // A loaded buffer may have changed length since parsing, so it takes precedence over the size
  // from the directory. -1 means no such stream, 0 an empty one.
  return e->Data ? static_cast<int64_t>(e->Data->size()) : static_cast<int64_t>(e->Size);
}

// Returns a copy of the buffer if there is one, otherwise reads the source. An entry of size 0
// reads nothing, whatever its start number.
std::vector<uint8_t> TCompoundFile::ReadEntry(const TEntry& e) const {
  if (e.Data) return *e.Data;
  std::vector<uint8_t> out(static_cast<size_t>(e.Size));
  if (e.Size < kMiniCutoff)
    ReadMiniInto(e.Start, e.Size, out.data());
  else
    ReadChainInto(e.Start, e.Size, out.data());
  return out;
}

std::vector<uint8_t> TCompoundFile::ReadStream(const std::string& name) const {
  TEntry* e = FindStream(name);
  if (!e) throw ECompoundFileError(Format("Поток %s не найден", name.c_str()));
  return ReadEntry(*e);
}

// Replaces the buffer pointer, not the buffer's content, so whoever got the old buffer from
// StreamData keeps the old bytes. An existing stream also keeps the spelling of its name. The file
// itself changes at Commit.
void TCompoundFile::WriteStream(const std::string& name, std::vector<uint8_t> bytes) {
  CheckWritable();
  std::u16string n = CheckedName(name);
  std::u16string key = Upper(n);
  auto it = FRoot.Children.find(key);
  if (it != FRoot.Children.end() && it->second->Type != 2)
    throw ECompoundFileError(Format("Недопустимое имя потока %s", name.c_str()));
  if (it == FRoot.Children.end()) {
    auto e = std::make_unique<TEntry>();
    e->Name = n;
    it = FRoot.Children.emplace(key, std::move(e)).first;
  }
  it->second->Data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  FModified = true;
}

void TCompoundFile::DeleteStream(const std::string& name) {
  CheckWritable();
  TEntry* e = FindStream(name);
  if (!e) throw ECompoundFileError(Format("Поток %s не найден", name.c_str()));
  // The key is computed from the entry before erase destroys it; e must not be used afterwards.
  FRoot.Children.erase(Upper(e->Name));
  FModified = true;
}

TCompoundFile::TData TCompoundFile::StreamData(const std::string& name, bool forWrite) {
  TEntry* e = FindStream(name);
  if (!e) throw ECompoundFileError(Format("Поток %s не найден", name.c_str()));
  // Without a buffer, a reader gets a private copy that is not stored in the entry. With one, it
  // shares the live buffer and sees later writes.
  if (!forWrite) return e->Data ? e->Data : std::make_shared<std::vector<uint8_t>>(ReadEntry(*e));
  CheckWritable();
  if (!e->Data) e->Data = std::make_shared<std::vector<uint8_t>>(ReadEntry(*e));
  // Set as soon as the buffer is handed out, because the holder can change it later without coming
  // back here.
  FModified = true;
  return e->Data;
}

// ---- writing ----

namespace {

// One directory entry of the new image; its index in the vector is its directory number. Start and
// Size describe the new layout, while those in Entry still point into the old source, from which
// unchanged data is copied.
struct TPlacedEntry {
  const TCompoundFile::TEntry* Entry;
  uint32_t Left = kNoStream, Right = kNoStream, Child = kNoStream;
  bool Red = false;
  uint32_t Start = kEndOfChain;
  uint64_t Size = 0;
};

// A balanced tree over the sorted siblings [lo, hi): the middle one is the
// top; the nodes below the last complete level are red, the rest black,
// which keeps every path's black count equal.
uint32_t BuildTree(std::vector<TPlacedEntry>& placed, const std::vector<uint32_t>& ids, size_t lo, size_t hi, int depth,
                   int fullDepth) {
  if (lo >= hi) return kNoStream;
  size_t mid = lo + (hi - lo) / 2;
  uint32_t id = ids[mid];
  placed[id].Red = depth >= fullDepth;
  placed[id].Left = BuildTree(placed, ids, lo, mid, depth + 1, fullDepth);
  placed[id].Right = BuildTree(placed, ids, mid + 1, hi, depth + 1, fullDepth);
  return id;
}

} // namespace

// Builds a whole new image with 512-byte sectors whatever the source used, in the order stream
// data, mini stream, mini FAT, directory, FAT, DIFAT. Everything is placed back to back, so each
// chain is contiguous. Entries without a buffer are read from the current source, which must still
// be open. The object itself is not changed.
std::vector<uint8_t> TCompoundFile::SaveToBytes() const {
  constexpr uint32_t kSector = 512;
  constexpr uint32_t kPer = kSector / 4;

  // Directory numbers: the root, then each storage's children together.
  std::vector<TPlacedEntry> placed;
  placed.push_back({&FRoot});
  // placed grows during the loop, so it is walked by index. e points to the TEntry, not into the
  // vector, and survives a reallocation.
  for (size_t i = 0; i < placed.size(); ++i) {
    const TEntry* e = placed[i].Entry;
    if (e->Type == 2 || e->Children.empty()) continue;
    std::vector<uint32_t> ids;
    for (const auto& [key, child] : e->Children) {
      ids.push_back(static_cast<uint32_t>(placed.size()));
      placed.push_back({child.get()});
    }
    int fullDepth = 0;
    // Counts the complete levels of the tree. Five siblings give 2: three black nodes fill the
    // first two levels and the remaining two are red.
    while ((size_t(2) << fullDepth) - 1 <= ids.size())
      ++fullDepth;
    placed[i].Child = BuildTree(placed, ids, 0, ids.size(), 0, fullDepth);
  }

  // Stream sizes and the mini stream layout.
  std::vector<uint32_t> miniFat;
  uint64_t bigSectors = 0;
  for (auto& p : placed) {
    if (p.Entry->Type != 2) continue;
    p.Size = p.Entry->Data ? p.Entry->Data->size() : p.Entry->Size;
    if (p.Size > 0xFFFFFFFFull) throw ECompoundFileError("Поток слишком велик");
    // Empty streams take no sectors and keep the end-of-chain start.
    if (p.Size == 0) continue;
    if (p.Size < kMiniCutoff) {
      uint32_t n = static_cast<uint32_t>(DivUp(p.Size, kMiniSectorSize));
      p.Start = static_cast<uint32_t>(miniFat.size());
      // A first stream of 150 bytes takes three cells holding 1, 2 and end of chain.
      for (uint32_t k = 0; k < n; ++k)
        miniFat.push_back(k + 1 < n ? p.Start + k + 1 : kEndOfChain);
    } else {
      bigSectors += DivUp(p.Size, kSector);
    }
  }
  const uint64_t miniStreamSize = uint64_t(miniFat.size()) * kMiniSectorSize;
  const uint64_t miniStreamSectors = DivUp(miniStreamSize, kSector);
  const uint64_t miniFatSectors = DivUp(miniFat.size() * 4, kSector);
  const uint64_t dirSectors = DivUp(placed.size() * kDirEntrySize, kSector);
  const uint64_t dataSectors = bigSectors + miniStreamSectors + miniFatSectors + dirSectors;
  uint64_t fatSectors = 0, difatSectors = 0;
  // The FAT must also describe its own sectors and those of the DIFAT, so the counts are repeated
  // until they settle. With 128 data sectors, the first pass gives 1 FAT sector, the second 2 for
  // a total of 129, and the third confirms 2 for 130.
  for (;;) {
    uint64_t total = dataSectors + fatSectors + difatSectors;
    uint64_t needFat = DivUp(total, kPer);
    // The first 109 FAT sectors are listed in the header, each DIFAT sector lists 127 more: 110
    // need one.
    uint64_t needDifat = needFat > 109 ? DivUp(needFat - 109, kPer - 1) : 0;
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  const uint64_t totalSectors = dataSectors + fatSectors + difatSectors;
  // Keeps sector numbers clear of the special marks and makes the 32-bit casts below lossless.
  if (totalSectors >= kMaxRegSect) throw ECompoundFileError("Составной файл слишком велик");

  // One block more for the header. The zero fill also pads the ends of sectors and terminates
  // names.
  std::vector<uint8_t> image((totalSectors + 1) * kSector, 0);
  std::vector<uint32_t> fat(fatSectors * kPer, kFreeSect);
  auto at = [&](uint64_t sector) { return image.data() + (sector + 1) * kSector; };
  auto chain = [&](uint32_t first, uint64_t count) {
    for (uint64_t k = 0; k < count; ++k)
      fat[first + k] = k + 1 < count ? static_cast<uint32_t>(first + k + 1) : kEndOfChain;
  };

  // Stream data.
  uint32_t next = 0;
  // This filter must match the one that counted bigSectors, or the data would run into the sectors
  // reserved after it.
  for (auto& p : placed) {
    if (p.Entry->Type != 2 || p.Size < kMiniCutoff) continue;
    uint64_t n = DivUp(p.Size, kSector);
    p.Start = next;
    chain(next, n);
    if (p.Entry->Data)
      std::memcpy(at(next), p.Entry->Data->data(), p.Size);
    else
      ReadChainInto(p.Entry->Start, p.Size, at(next));
    next += static_cast<uint32_t>(n);
  }
  // The mini stream.
  TPlacedEntry& root = placed[0];
  // The mini stream is packed anew, so its size comes from the new layout, not from the parsed
  // root entry.
  root.Size = miniStreamSize;
  if (miniStreamSectors > 0) {
    root.Start = next;
    chain(next, miniStreamSectors);
    uint8_t* mini = at(next);
    for (auto& p : placed) {
      if (p.Entry->Type != 2 || p.Size == 0 || p.Size >= kMiniCutoff) continue;
      // Start counts mini sectors for these streams: 3 means byte 192 of the mini stream. It was
      // set when the mini FAT was laid out.
      uint8_t* dst = mini + uint64_t(p.Start) * kMiniSectorSize;
      if (p.Entry->Data)
        std::memcpy(dst, p.Entry->Data->data(), p.Size);
      else
        ReadMiniInto(p.Entry->Start, p.Size, dst);
    }
    next += static_cast<uint32_t>(miniStreamSectors);
  }
  // The mini FAT.
  uint32_t firstMiniFat = kEndOfChain;
  if (miniFatSectors > 0) {
    firstMiniFat = next;
    chain(next, miniFatSectors);
    // Cells beyond the last mini sector must read as free, not as zero, which would be a link to
    // mini sector 0.
    std::vector<uint32_t> padded(miniFatSectors * kPer, kFreeSect);
    std::copy(miniFat.begin(), miniFat.end(), padded.begin());
    std::memcpy(at(next), padded.data(), padded.size() * 4);
    next += static_cast<uint32_t>(miniFatSectors);
  }
  // The directory.
  const uint32_t firstDir = next;
  chain(next, dirSectors);
  // Covers the unused slots of the last sector as well: they get empty links and otherwise stay
  // zero, so their type is 0.
  for (size_t i = 0; i < dirSectors * (kSector / kDirEntrySize); ++i) {
    uint8_t* d = at(next) + i * kDirEntrySize;
    PutU32(d + 68, kNoStream);
    PutU32(d + 72, kNoStream);
    PutU32(d + 76, kNoStream);
    if (i >= placed.size()) continue;
    const TPlacedEntry& p = placed[i];
    const TEntry& e = *p.Entry;
    std::u16string name = e.Name.substr(0, 31);
    std::memcpy(d, name.data(), name.size() * 2);
    // The stored length is in bytes with the terminating zero: "Root Entry" has 10 units and gives
    // 22.
    PutU16(d + 64, static_cast<uint16_t>((name.size() + 1) * 2));
    d[66] = e.Type;
    d[67] = p.Red ? 0 : 1;
    PutU32(d + 68, p.Left);
    PutU32(d + 72, p.Right);
    PutU32(d + 76, p.Child);
    std::memcpy(d + 80, e.Clsid, 16);
    PutU32(d + 96, e.StateBits);
    // Streams are written with zero times; storages and the root keep theirs.
    PutU64(d + 100, e.Type == 2 ? 0 : e.Created);
    PutU64(d + 108, e.Type == 2 ? 0 : e.Modified);
    bool hasData = e.Type == 2 || e.Type == 5;
    // Storages have no data and get 0, while an empty stream or an empty mini stream gets the
    // end-of-chain mark.
    PutU32(d + 116, hasData && p.Size > 0 ? p.Start : (hasData ? kEndOfChain : 0));
    PutU64(d + 120, hasData ? p.Size : 0);
  }
  next += static_cast<uint32_t>(dirSectors);
  // The FAT and the DIFAT.
  const uint32_t firstFat = next;
  // The table's own sectors must be marked before the FAT is copied into the image below, as later
  // changes to fat would be lost.
  for (uint64_t k = 0; k < fatSectors; ++k)
    fat[firstFat + k] = kFatSect;
  next += static_cast<uint32_t>(fatSectors);
  const uint32_t firstDifat = difatSectors ? next : kEndOfChain;
  for (uint64_t k = 0; k < difatSectors; ++k)
    fat[next + k] = kDifSect;
  for (uint64_t k = 0; k < fatSectors; ++k)
    std::memcpy(at(firstFat + k), &fat[k * kPer], kSector);
  for (uint64_t k = 0; k < difatSectors; ++k) {
    uint8_t* s = at(next + k);
    for (uint32_t i = 0; i < kPer - 1; ++i) {
      // Continues after the 109 numbers in the header: the first DIFAT sector starts at FAT sector
      // 109, the second at 236.
      uint64_t f = 109 + k * (kPer - 1) + i;
      PutU32(s + i * 4, f < fatSectors ? static_cast<uint32_t>(firstFat + f) : kFreeSect);
    }
    PutU32(s + (kPer - 1) * 4, k + 1 < difatSectors ? static_cast<uint32_t>(next + k + 1) : kEndOfChain);
  }

  // The header.
  uint8_t* h = image.data();
  std::memcpy(h, kSignature, 8);
  PutU16(h + 24, 0x003E);
  // Version 3 goes with sector shift 9 (512 bytes) and mini shift 6 (64 bytes). Parse rejects
  // other combinations, so these fields and kSector must change together.
  PutU16(h + 26, 3);
  PutU16(h + 28, 0xFFFE);
  PutU16(h + 30, 9);
  PutU16(h + 32, 6);
  PutU32(h + 40, 0);
  PutU32(h + 44, static_cast<uint32_t>(fatSectors));
  PutU32(h + 48, firstDir);
  PutU32(h + 52, 0);
  PutU32(h + 56, kMiniCutoff);
  PutU32(h + 60, firstMiniFat);
  PutU32(h + 64, static_cast<uint32_t>(miniFatSectors));
  PutU32(h + 68, firstDifat);
  PutU32(h + 72, static_cast<uint32_t>(difatSectors));
  for (uint32_t i = 0; i < 109; ++i)
    PutU32(h + 76 + i * 4, i < fatSectors ? firstFat + i : kFreeSect);
  return image;
}

// Writes a copy and leaves the object as it is: it stays tied to its own file and its unsaved
// changes still count as modified.
void TCompoundFile::SaveToFile(const std::string& fileName) const {
  std::vector<uint8_t> image = SaveToBytes();
  WriteFileAtomically(fileName, image.data(), image.size());
}

// The image is complete before the file is replaced, because unchanged streams are still being
// read from the old one. Parse then builds new entries, so TEntry pointers taken before the call
// are no longer valid.
void TCompoundFile::Commit() {
  CheckWritable();
  if (FInMemory) throw ECompoundFileError("Составной файл открыт только для чтения");
  std::vector<uint8_t> image = SaveToBytes();
  WriteFileAtomically(FFileName, image.data(), image.size());
  // Go on with the new file. Streams that someone still holds open for
  // writing keep their buffers; the others are read from the file again.
  std::vector<std::pair<std::u16string, TData>> held;
  for (auto& [key, e] : FRoot.Children)
    if (e->Data && e->Data.use_count() > 1) held.emplace_back(key, e->Data);
  int oldFd = FFd;
  // With FFd at -1, OpenFile neither unlocks nor closes the old descriptor, so it can be put back
  // if opening fails.
  FFd = -1;
  try {
    OpenFile(true);
  } catch (...) {
    FFd = oldFd; // the old file stays readable through the old handle
    throw;
  }
  ::close(oldFd);
  FMemory = std::move(image);
  // For the length of Parse, reads come from the image just written instead of the disk. The
  // sector numbers found are the same in the file, so later reads can go there.
  FInMemory = true;
  try {
    Parse();
  } catch (...) {
    FInMemory = false;
    FMemory.clear();
    throw;
  }
  FInMemory = false;
  FMemory.clear();
  FMemory.shrink_to_fit();
  // The held buffers go back into the new entries, so that what their holders write later is part
  // of the next commit.
  for (auto& [key, data] : held) {
    auto it = FRoot.Children.find(key);
    if (it != FRoot.Children.end()) it->second->Data = data;
  }
  // A stream still open for writing may change after this commit.
  FModified = !held.empty();
}

// ---- TCompoundStream ----

int64_t TCompoundStream::Read(void* buffer, int64_t count) {
  int64_t size = Size();
  // The position may lie past the end after a Seek or after the shared buffer shrank; that reads
  // as end of data.
  if (count <= 0 || FPos >= size) return 0;
  int64_t n = std::min<int64_t>(count, size - FPos);
  std::memcpy(buffer, FData->data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return n;
}

int64_t TCompoundStream::Write(const void* buffer, int64_t count) {
  if (!FWritable) throw EWriteError();
  if (count <= 0) return 0;
  int64_t end = FPos + count;
  // The same 32-bit limit that SaveToBytes sets for a stream, so an oversized write fails here
  // already.
  if (end > 0xFFFFFFFFll) throw EWriteError();
  // Writing past the end fills the gap with zeros: with 10 bytes and the position at 20, writing 5
  // gives 25 bytes, of which 10..19 are zero.
  if (end > Size()) FData->resize(static_cast<size_t>(end));
  std::memcpy(FData->data() + FPos, buffer, static_cast<size_t>(count));
  FPos = end;
  return count;
}

int64_t TCompoundStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPos : Size();
  // Only positions before the start are refused. Moving past the end is allowed and does not
  // resize the buffer until something is written.
  if (base + offset < 0) throw EStreamError("Invalid stream position");
  FPos = base + offset;
  return FPos;
}

// Growing appends zeros. Shrinking pulls the position back to the new end, so a following Write
// leaves no gap.
void TCompoundStream::SetSize(int64_t newSize) {
  if (!FWritable) throw EWriteError();
  if (newSize < 0 || newSize > 0xFFFFFFFFll) throw EStreamError("Invalid stream size");
  FData->resize(static_cast<size_t>(newSize));
  if (FPos > newSize) FPos = newSize;
}

} // namespace orv
