// zlib (RFC 1950) compression and decompression streams over another stream.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Classes.h"

namespace orv {

// Raised for corrupt or truncated compressed data. Derives from the read
// error, so loaders that handle EReadError handle it too.
class EZDecompressionError : public EReadError {
public:
  using EReadError::EReadError;
};
class EZCompressionError : public EWriteError {
public:
  using EWriteError::EWriteError;
};

// Write-only stream: what is written is deflated into Dest. Finish() (or the
// destructor) completes the zlib stream; Dest is not owned.
class TZCompressionStream : public TStream {
public:
  explicit TZCompressionStream(TStream& dest, int level = -1);
  ~TZCompressionStream() override;

  int64_t Read(void*, int64_t) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Only Position queries (offset 0 from the current position) are allowed.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return FTotalIn; }
  int64_t Remaining() override { return 0; }
  void Finish();

private:
  struct Impl;
  Impl* FImpl;
  TStream& FDest;
  int64_t FTotalIn = 0;
  bool FFinished = false;
};

// Read-only stream that inflates one zlib stream read from Source (not
// owned), starting at Source's position. Reading past the end of the
// compressed data returns 0; corrupt or truncated data raises
// EZDecompressionError. Forward seeks from the current position are allowed.
class TZDecompressionStream : public TStream {
public:
  explicit TZDecompressionStream(TStream& source);
  ~TZDecompressionStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void*, int64_t) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return -1; }
  int64_t Remaining() override { return -1; }
  // True after the end of the zlib stream was reached.
  bool AtEnd() const { return FEnded; }

private:
  struct Impl;
  Impl* FImpl;
  TStream& FSource;
  int64_t FTotalOut = 0;
  bool FEnded = false;
};

std::vector<uint8_t> ZCompress(const void* data, size_t size, int level = -1);
// Inflates a complete zlib stream; maxSize bounds the output (0: unbounded).
std::vector<uint8_t> ZDecompress(const void* data, size_t size, size_t maxSize = 0);

} // namespace orv
