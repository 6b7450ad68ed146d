// Byte streams: the abstract stream, memory and file streams, and the
// bounds-checked little-endian readers and writers every file format uses.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Abstract byte stream. Read/Write move as many bytes as they can and return
// the count; ReadBuffer/WriteBuffer move all or raise EReadError/EWriteError.
class TStream {
public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Returns the new position. Streams that cannot seek raise EStreamError.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
  // Bytes between the position and the end; -1 when the size is unknown
  // (decompression streams).
  virtual int64_t Remaining();

  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source (0: from its position to its end).
  int64_t CopyFrom(TStream& source, int64_t count);

  // Raises EReadError when fewer than `bytes` bytes are left (streams of
  // unknown size are not checked here; their reads fail at the end).
  void CheckAvailable(int64_t bytes);
  // Validates a count read from the stream: count >= 0 and count*elemSize
  // bytes available. Raises EReadError otherwise.
  void CheckCount(int64_t count, int64_t elemSize);

  // Reads n bytes in bounded chunks, so that a corrupt huge count fails at
  // the end of the data instead of allocating it first.
  std::vector<uint8_t> ReadBytes(int64_t n);

  // Little-endian values (the machine is little-endian; checked at compile time).
  template <class T> T ReadValue() {
    static_assert(std::is_trivially_copyable_v<T>);
    T v;
    ReadBuffer(&v, sizeof(T));
    return v;
  }
  template <class T> void WriteValue(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    WriteBuffer(&v, sizeof(T));
  }
  uint8_t ReadUInt8() { return ReadValue<uint8_t>(); }
  int32_t ReadInt32() { return ReadValue<int32_t>(); }
  uint32_t ReadUInt32() { return ReadValue<uint32_t>(); }
  int64_t ReadInt64() { return ReadValue<int64_t>(); }
  double ReadDouble() { return ReadValue<double>(); }
  void WriteUInt8(uint8_t v) { WriteValue(v); }
  void WriteInt32(int32_t v) { WriteValue(v); }
  void WriteUInt32(uint32_t v) { WriteValue(v); }
  void WriteInt64(int64_t v) { WriteValue(v); }
  void WriteDouble(double v) { WriteValue(v); }
};

static_assert(std::endian::native == std::endian::little, "little-endian host expected");

// A stream over a growable memory block.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> data) : FData(std::move(data)) {}
  TMemoryStream(const void* data, size_t n);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t newSize) override;

  void Clear() {
    FData.clear();
    FPos = 0;
  }
  uint8_t* Memory() { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  std::vector<uint8_t>& Bytes() { return FData; }
  std::vector<uint8_t> TakeBytes() {
    FPos = 0;
    return std::move(FData);
  }
  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& fileName);
  void SaveToStream(TStream& dest);
  // Replaces the file atomically (temporary file beside it, then rename).
  void SaveToFile(const std::string& fileName);

private:
  std::vector<uint8_t> FData;
  int64_t FPos = 0;
};

// A read-only stream over memory owned by someone else.
class TReadOnlyMemoryStream : public TStream {
public:
  TReadOnlyMemoryStream(const void* data, size_t n) : FData(static_cast<const uint8_t*>(data)), FSize(n) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void*, int64_t) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FSize); }

private:
  const uint8_t* FData;
  size_t FSize;
  int64_t FPos = 0;
};

// File open modes of the class library.
enum TFileMode : uint32_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,
};

// A stream over a file. Opening failures raise EFOpenError / EFCreateError
// with "Cannot open file "%s". %s" / "Cannot create file "%s". %s".
class TFileStream : public TStream {
public:
  TFileStream(const std::string& fileName, uint32_t mode);
  ~TFileStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;
  void SetSize(int64_t newSize) override;
  const std::string& FileName() const { return FFileName; }
  // Flushes written data to the file; raises EWriteError on failure.
  void Flush();

private:
  std::string FFileName;
  std::FILE* FFile = nullptr;
  bool FUnflushed = false; // written since the last flush or seek
};

} // namespace orv
