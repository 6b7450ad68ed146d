/*
 * Carries zlib data over the stream interface: callers write or read plain bytes, and the
 * compressed form passes through a 64 KiB buffer held in Impl. Write feeds deflate and sends its
 * output to the destination, and Finish must follow the last write to put out what zlib still
 * holds. Read refills the buffer from the source when inflate has used it up, and stops at the end
 * of the zlib data. ZCompress and ZDecompress run the same streams over memory.
 */
#include "platform/ZStreams.h"

#include <cstring>
#include <zlib.h>

namespace orv {

namespace {
constexpr size_t kBuf = 64 * 1024;
}

struct TZCompressionStream::Impl {
  z_stream z{};
  uint8_t out[kBuf];
};

TZCompressionStream::TZCompressionStream(TStream& dest, int level) : FImpl(new Impl), FDest(dest) {
  if (deflateInit(&FImpl->z, level) != Z_OK) {
    delete FImpl;
    throw EZCompressionError("Compression error");
  }
}

TZCompressionStream::~TZCompressionStream() {
  // A destructor must not throw, so an error of the final write is lost here; a caller who has to
  // know of it calls Finish first, as ZCompress does.
  try {
    Finish();
  } catch (...) {
  }
  deflateEnd(&FImpl->z);
  delete FImpl;
}

int64_t TZCompressionStream::Read(void*, int64_t) {
  throw EReadError("Invalid stream operation");
}

int64_t TZCompressionStream::Write(const void* buffer, int64_t count) {
  if (FFinished) throw EZCompressionError("Compression error");
  z_stream& z = FImpl->z;
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  int64_t left = count;
  while (left > 0) {
    // zlib counts in uInt, so a large block goes in pieces of at most 1 GiB: 2.5 GiB is fed as 1,
    // 1 and 0.5.
    uInt chunk = static_cast<uInt>(std::min<int64_t>(left, 1 << 30));
    z.next_in = const_cast<Bytef*>(p);
    z.avail_in = chunk;
    while (z.avail_in > 0) {
      z.next_out = FImpl->out;
      z.avail_out = kBuf;
      if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) throw EZCompressionError("Compression error");
      FDest.WriteBuffer(FImpl->out, kBuf - z.avail_out);
    }
    p += chunk;
    left -= chunk;
  }
  FTotalIn += count;
  return count;
}

int64_t TZCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset == 0 && origin == TSeekOrigin::soCurrent) return FTotalIn;
  throw EStreamError("Invalid stream operation");
}

void TZCompressionStream::Finish() {
  if (FFinished) return;
  // Set before the work, so that after a failure below the destructor's call returns at once
  // instead of driving deflate again.
  FFinished = true;
  z_stream& z = FImpl->z;
  z.next_in = nullptr;
  z.avail_in = 0;
  int r;
  do {
    z.next_out = FImpl->out;
    z.avail_out = kBuf;
    r = deflate(&z, Z_FINISH);
    if (r == Z_STREAM_ERROR) throw EZCompressionError("Compression error");
    FDest.WriteBuffer(FImpl->out, kBuf - z.avail_out);
  } while (r != Z_STREAM_END);
}

struct TZDecompressionStream::Impl {
  z_stream z{};
  uint8_t in[kBuf];
};

TZDecompressionStream::TZDecompressionStream(TStream& source) : FImpl(new Impl), FSource(source) {
  if (inflateInit(&FImpl->z) != Z_OK) {
    delete FImpl;
    throw EZDecompressionError("Decompression error");
  }
}

TZDecompressionStream::~TZDecompressionStream() {
  // Give back to the source what was read ahead past the end of the zlib data.
  if (FEnded && FImpl->z.avail_in > 0) {
    try {
      FSource.Seek(-static_cast<int64_t>(FImpl->z.avail_in), TSeekOrigin::soCurrent);
    } catch (...) {
    }
  }
  inflateEnd(&FImpl->z);
  delete FImpl;
}

int64_t TZDecompressionStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || FEnded) return 0;
  z_stream& z = FImpl->z;
  z.next_out = static_cast<Bytef*>(buffer);
  z.avail_out = static_cast<uInt>(std::min<int64_t>(count, 1 << 30));
  uInt want = z.avail_out;
  while (z.avail_out > 0) {
    if (z.avail_in == 0) {
      int64_t n = FSource.Read(FImpl->in, kBuf);
      if (n <= 0) throw EZDecompressionError("Compressed data is truncated");
      z.next_in = FImpl->in;
      z.avail_in = static_cast<uInt>(n);
    }
    int r = inflate(&z, Z_NO_FLUSH);
    if (r == Z_STREAM_END) {
      FEnded = true;
      break;
    }
    // Z_BUF_ERROR means no progress was possible with the present buffers; the loop then refills
    // the input.
    if (r != Z_OK && r != Z_BUF_ERROR) throw EZDecompressionError("Compressed data is corrupt");
  }
  int64_t got = want - z.avail_out;
  FTotalOut += got;
  return got;
}

int64_t TZDecompressionStream::Write(const void*, int64_t) {
  throw EWriteError("Invalid stream operation");
}

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  // An absolute position becomes a distance from the current one: with 100 bytes read, a seek to
  // 250 skips 150 more, while a seek to 40 gives -60 and is refused.
  if (origin == TSeekOrigin::soBeginning) offset -= FTotalOut, origin = TSeekOrigin::soCurrent;
  if (origin != TSeekOrigin::soCurrent || offset < 0) throw EStreamError("Invalid stream operation");
  uint8_t buf[4096];
  while (offset > 0) {
    int64_t n = Read(buf, std::min<int64_t>(offset, sizeof buf));
    if (n <= 0) throw EReadError();
    offset -= n;
  }
  return FTotalOut;
}

std::vector<uint8_t> ZCompress(const void* data, size_t size, int level) {
  TMemoryStream out;
  {
    TZCompressionStream z(out, level);
    z.WriteBuffer(data, static_cast<int64_t>(size));
    z.Finish();
  }
  return out.TakeBytes();
}

std::vector<uint8_t> ZDecompress(const void* data, size_t size, size_t maxSize) {
  TReadOnlyMemoryStream in(data, size);
  TZDecompressionStream z(in);
  std::vector<uint8_t> out;
  uint8_t buf[kBuf];
  for (;;) {
    int64_t n = z.Read(buf, sizeof buf);
    if (n <= 0) break;
    // Tested before appending, so the result never grows beyond maxSize; output of exactly maxSize
    // bytes passes.
    if (maxSize && out.size() + static_cast<size_t>(n) > maxSize)
      throw EZDecompressionError("Compressed data is too large");
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

} // namespace orv
