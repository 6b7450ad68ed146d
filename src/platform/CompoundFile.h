// Compound files (OLE structured storage, the Compound File Binary format):
// one file holding a tree of named storages and streams, laid out in
// sectors chained through a file allocation table.
//
// Byte layout read and written here (little-endian):
//   header (512 bytes): signature D0 CF 11 E0 A1 B1 1A E1, 16 bytes of class
//   id (zero), minor version 0x003E, major version 3 (4 is read too), byte
//   order FFFE, sector shift 9 (12 for version 4), mini sector shift 6,
//   6 reserved bytes, number of directory sectors (0 in version 3), number
//   of FAT sectors, first directory sector, transaction signature, mini
//   stream cutoff 4096, first mini-FAT sector and count, first DIFAT sector
//   and count, then the first 109 FAT sector numbers (the DIFAT).
//   Sector n starts at (n + 1) * sector size. FAT entries: next sector,
//   0xFFFFFFFE end of chain, 0xFFFFFFFF free, 0xFFFFFFFD FAT sector,
//   0xFFFFFFFC DIFAT sector. DIFAT sectors hold 127 FAT sector numbers and
//   the number of the next DIFAT sector.
//   Directory entries (128 bytes): name in UTF-16 (64 bytes, with its
//   terminating zero), name length in bytes, type (1 storage, 2 stream,
//   5 root), colour (0 red, 1 black), left and right sibling and child
//   entry numbers (0xFFFFFFFF none), class id, state bits, creation and
//   modification times, start sector and size. The siblings of one storage
//   form a red-black tree ordered by name length, then by the upper-case
//   names code unit by code unit.
//   Streams shorter than 4096 bytes live in the mini stream (the root
//   entry's stream) in 64-byte mini sectors chained through the mini FAT.
//
// Reading parses the header, the FAT, the mini FAT, the directory and the
// mini stream when opening; other stream data is read from the file when a
// stream is read. Every count, sector number and chain from the file is
// checked; a damaged file raises ECompoundFileError.
//
// Changes are kept in memory. Commit writes a complete new file (version 3,
// 512-byte sectors, no free space) beside the original and renames it over
// it, so a failed or interrupted commit leaves the old file as it was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace orv {

// A damaged compound file, a missing stream, a refused change.
class ECompoundFileError : public Exception {
public:
  using Exception::Exception;
};

// Order of siblings in a storage: shorter names first, then the upper-case
// names compared code unit by code unit. Negative, zero or positive.
int CompareCompoundNames(const std::u16string& a, const std::u16string& b);

class TCompoundFile {
public:
  struct TEntry;
  // Sorted as the directory's sibling trees are.
  struct TNameLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const { return CompareCompoundNames(a, b) < 0; }
  };
  using TEntryMap = std::map<std::u16string, std::unique_ptr<TEntry>, TNameLess>;
  using TData = std::shared_ptr<std::vector<uint8_t>>;

  struct TEntry {
    std::u16string Name;
    uint8_t Type = 2; // 1 storage, 2 stream, 5 root
    uint8_t Clsid[16] = {};
    uint32_t StateBits = 0;
    uint64_t Created = 0;
    uint64_t Modified = 0;
    // A stream's bytes: in memory when Data is set, else Size bytes at
    // Start in the file (in the mini stream when Size is below the cutoff).
    TData Data;
    uint32_t Start = 0;
    uint64_t Size = 0;
    TEntryMap Children; // of a storage, keyed by the upper-case name
  };

  // Opens an existing file. Writable: the file is opened for reading and
  // writing and locked against every other opener; else for reading, locked
  // against writers.
  static std::unique_ptr<TCompoundFile> Open(const std::string& fileName, bool writable);
  // A new, empty compound file written to fileName at once.
  static std::unique_ptr<TCompoundFile> Create(const std::string& fileName);
  // A read-only compound file over an image in memory.
  static std::unique_ptr<TCompoundFile> FromBytes(std::vector<uint8_t> bytes);
  // A new, empty, writable compound file held in memory only: its image
  // comes from SaveToBytes or SaveToFile (Commit refuses it).
  static std::unique_ptr<TCompoundFile> CreateInMemory();
  // True when the file can be opened for writing now (it exists, it may be
  // written and no other opener holds it).
  static bool CanOpenForWriting(const std::string& fileName);

  ~TCompoundFile();
  TCompoundFile(const TCompoundFile&) = delete;
  TCompoundFile& operator=(const TCompoundFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  bool Writable() const { return FWritable; }
  // Changed since opening or the last commit.
  bool Modified() const { return FModified; }
  // Reopens the same file with other access, keeping the changes in memory.
  void SetWritable(bool writable);

  // Streams of the root storage, in directory order.
  std::vector<std::string> StreamNames() const;
  bool StreamExists(const std::string& name) const;
  // The stream's size; -1 when there is no such stream.
  int64_t StreamSize(const std::string& name) const;
  std::vector<uint8_t> ReadStream(const std::string& name) const;
  // Creates the stream or replaces its bytes.
  void WriteStream(const std::string& name, std::vector<uint8_t> bytes);
  void DeleteStream(const std::string& name);
  // The bytes of a stream for a TCompoundStream: for writing, the stream's
  // own buffer (what is written there is the stream's new content).
  TData StreamData(const std::string& name, bool forWrite);

  // Every entry under the root, for inspection (read-only).
  const TEntry& Root() const { return FRoot; }
  // The bytes of any stream entry of the tree.
  std::vector<uint8_t> ReadEntry(const TEntry& entry) const;

  // The complete file image of the current contents (version 3).
  std::vector<uint8_t> SaveToBytes() const;
  // Writes the current contents to another file (replaced atomically).
  void SaveToFile(const std::string& fileName) const;
  // Writes the current contents over the file (a new file beside it,
  // renamed over the old one) and goes on with the new file.
  void Commit();

private:
  TCompoundFile() = default;
  void Parse();
  void ReadAt(uint64_t offset, void* buffer, size_t count) const;
  uint64_t SourceSize() const;
  std::vector<uint32_t> Chain(uint32_t start, const std::vector<uint32_t>& fat, uint64_t maxLength) const;
  void ReadChainInto(uint32_t start, uint64_t size, uint8_t* out) const;
  void ReadMiniInto(uint32_t start, uint64_t size, uint8_t* out) const;
  void OpenFile(bool writable);
  void CloseFile();
  TEntry* FindStream(const std::string& name) const;
  void CheckWritable() const;

  std::string FFileName;
  bool FWritable = false;
  bool FModified = false;
  int FFd = -1;
  std::vector<uint8_t> FMemory; // the image when not over a file
  bool FInMemory = false;
  uint32_t FSectorSize = 512;
  std::vector<uint32_t> FFat;
  std::vector<uint32_t> FMiniFat;
  std::vector<uint8_t> FMiniStream;
  TEntry FRoot;
};

// A stream over the bytes of one compound-file stream. A writable one
// writes straight into the compound file's copy of the stream.
class TCompoundStream : public TStream {
public:
  TCompoundStream(TCompoundFile::TData data, bool writable) : FData(std::move(data)), FWritable(writable) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData->size()); }
  void SetSize(int64_t newSize) override;
  bool Writable() const { return FWritable; }

private:
  TCompoundFile::TData FData;
  bool FWritable;
  int64_t FPos = 0;
};

} // namespace orv
