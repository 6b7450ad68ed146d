/*
 * Byte streams over memory and over C files, with shared helpers built on the virtual Read, Write
 * and Seek. Read and Write may move fewer bytes than asked, while ReadBuffer and WriteBuffer turn
 * a shortfall into an exception. The Check methods compare a length with what the stream still
 * holds, so that a damaged count fails before memory is reserved for it. The file stream also
 * tracks whether written data may still sit in the C buffer, because its size is taken from the
 * file itself.
 */
#include "platform/Classes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/FileUtils.h"

namespace orv {

// Finds the end by seeking there and then puts the position back, so a class using this version
// must support seeking.
int64_t TStream::Size() {
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::SetSize(int64_t) {
  throw EStreamError("Stream does not support resizing");
}

int64_t TStream::Remaining() {
  return Size() - Position();
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0) throw EReadError();
  if (count == 0) return;
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  // A single Read may return only part of the data, so it is repeated until the count is reached.
  // On failure the bytes already read stay in the buffer and the position stays advanced.
  while (done < count) {
    int64_t n = Read(p + done, count - done);
    if (n <= 0) throw EReadError();
    done += n;
  }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0) throw EWriteError();
  if (count == 0) return;
  // Unlike reading, a short write is not retried; it counts as a failure at once.
  if (Write(buffer, count) != count) throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // Zero does not mean "copy nothing": it copies from the source's current position until a read
  // gives no more, and returns the number of bytes copied.
  if (count == 0) {
    // Copy to the end of the source.
    std::vector<uint8_t> buf(64 * 1024);
    int64_t total = 0;
    for (;;) {
      int64_t n = source.Read(buf.data(), static_cast<int64_t>(buf.size()));
      if (n <= 0) break;
      WriteBuffer(buf.data(), n);
      total += n;
    }
    return total;
  }
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count, 64 * 1024)));
  int64_t left = count;
  while (left > 0) {
    int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
    // A given count is exact: if the source ends early this throws, and the pieces already written
    // stay in the destination.
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    left -= n;
  }
  return count;
}

void TStream::CheckAvailable(int64_t bytes) {
  if (bytes < 0) throw EReadError();
  int64_t rem = Remaining();
  if (rem >= 0 && bytes > rem) throw EReadError();
}

void TStream::CheckCount(int64_t count, int64_t elemSize) {
  if (count < 0 || elemSize < 0) throw EReadError();
  // Dividing first keeps the product below from overflowing: with 8-byte elements, a count of 2^60
  // or more is refused here. Elements of size zero need no bytes, so they pass with any count that
  // is not negative.
  if (elemSize > 0 && count > INT64_MAX / elemSize) throw EReadError();
  CheckAvailable(count * elemSize);
}

std::vector<uint8_t> TStream::ReadBytes(int64_t n) {
  CheckAvailable(n);
  std::vector<uint8_t> out;
  // The result grows by at most 1 MiB at a time, so memory follows the data really read: 2.5 MiB
  // arrives as 1, 1 and 0.5.
  constexpr int64_t kChunk = 1 << 20;
  while (static_cast<int64_t>(out.size()) < n) {
    int64_t part = std::min<int64_t>(kChunk, n - static_cast<int64_t>(out.size()));
    size_t old = out.size();
    out.resize(old + static_cast<size_t>(part));
    ReadBuffer(out.data() + old, part);
  }
  return out;
}

// ---- memory streams ----

namespace {
// The new position of a seek within a memory block; before the start is an error.
int64_t SeekTarget(int64_t offset, TSeekOrigin origin, int64_t pos, int64_t size) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? pos : size;
  // A target past the end is allowed and changes no size: for 10 bytes, soEnd with -4 gives 6 and
  // with +2 gives 12. A read there returns 0.
  int64_t p = base + offset;
  if (p < 0) throw EStreamError("Invalid stream position");
  return p;
}
} // namespace

TMemoryStream::TMemoryStream(const void* data, size_t n)
    : FData(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n) {}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || FPos >= Size()) return 0;
  int64_t n = std::min<int64_t>(count, Size() - FPos);
  std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = FPos + count;
  // Writing past the end fills the gap with zeros: 4 bytes at position 12 of a 10-byte block give
  // size 16, with bytes 10 and 11 zero. Data after an overwritten stretch is kept.
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPos, buffer, static_cast<size_t>(count));
  FPos = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPos = SeekTarget(offset, origin, FPos, Size());
  return FPos;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw EStreamError("Invalid stream size");
  FData.resize(static_cast<size_t>(newSize));
  // After a shrink the position moves back to the new end, so the next write appends without a
  // gap.
  if (FPos > newSize) FPos = newSize;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // The whole source is taken, wherever its position was. If reading throws, the old content and
  // position of this stream remain.
  source.SetPosition(0);
  FData = source.ReadBytes(source.Size());
  FPos = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream fs(fileName, fmOpenRead);
  LoadFromStream(fs);
}

void TMemoryStream::SaveToStream(TStream& dest) {
  // Writes the whole content regardless of the current position, which does not move.
  dest.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  WriteFileAtomically(fileName, FData.data(), FData.size());
}

// ---- TReadOnlyMemoryStream ----

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || FPos >= Size()) return 0;
  int64_t n = std::min<int64_t>(count, Size() - FPos);
  std::memcpy(buffer, FData + FPos, static_cast<size_t>(n));
  FPos += n;
  return n;
}

int64_t TReadOnlyMemoryStream::Write(const void*, int64_t) {
  // Throws even for a count of zero, whereas WriteBuffer returns before reaching it in that case.
  throw EWriteError();
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPos = SeekTarget(offset, origin, FPos, Size());
  return FPos;
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& fileName, uint32_t mode) : FFileName(fileName) {
  const char* m = "rb";
  // Creation is tested before the low two bits are looked at. "w+b" empties an existing file,
  // while "r+b" keeps the content and needs the file to exist.
  if (mode == fmCreate || (mode & fmCreate) == fmCreate) {
    m = "w+b";
  } else if ((mode & 3) == fmOpenWrite || (mode & 3) == fmOpenReadWrite) {
    m = "r+b";
  }
  FFile = std::fopen(fileName.c_str(), m);
  if (!FFile) {
    // The reason is copied before the message is built, since later calls may change errno.
    std::string reason = std::strerror(errno);
    if (m[0] == 'w') throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName.c_str(), reason.c_str()));
    throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName.c_str(), reason.c_str()));
  }
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Set before the write, so that even a partly failed one makes Size flush first.
  FUnflushed = true;
  return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), FFile));
}

// C streams need a flush or a repositioning between writing and reading; the position query below
// is neither, so use a seek to a real target when switching.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  // The position alone: asked before every record read (Eof), it keeps
  // the read buffer.
  if (origin == TSeekOrigin::soCurrent && offset == 0) {
    const int64_t at = ftello(FFile);
    if (at < 0) throw EStreamError("Invalid stream position");
    return at;
  }
  FUnflushed = false; // a seek writes out what is buffered
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  if (fseeko(FFile, offset, whence) != 0) throw EStreamError("Invalid stream position");
  return ftello(FFile);
}

int64_t TFileStream::Size() {
  // The file's own size once written data is out; reading keeps its
  // buffer and its position.
  if (FUnflushed) {
    std::fflush(FFile);
    FUnflushed = false;
  }
  struct stat st {};
  // If the file cannot be asked for its size, the seeking version of the base class is used.
  if (fstat(fileno(FFile), &st) != 0) return TStream::Size();
  return static_cast<int64_t>(st.st_size);
}

void TFileStream::SetSize(int64_t newSize) {
  // Buffered data must go out before the cut; written afterwards, it could make the file longer
  // again.
  std::fflush(FFile);
  FUnflushed = false;
  if (ftruncate(fileno(FFile), newSize) != 0) throw EWriteError();
  // Truncating does not move the file position; left past the end, it would make the next write
  // leave a gap.
  if (Position() > newSize) SetPosition(newSize);
}

void TFileStream::Flush() {
  FUnflushed = false;
  // This hands the data to the operating system; it does not wait for the disk.
  if (std::fflush(FFile) != 0) throw EWriteError();
}

} // namespace orv
