// Tagged streams: typed values written one after another into a byte stream,
// each preceded by a one-byte type tag, and read back in the same order with
// every tag checked. Records are bracketed by begin and end markers so that
// a reader can skip what a newer writer appended; named sections carry a
// version and may be zlib-compressed.
//
// Values of the geometry types (points, vectors, quaternions, matrices,
// rectangles) are moved as their raw bytes: the member templates take any
// trivially copyable type of the right size, so this library needs no
// geometry header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/Variants.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace orv {

// Type tags.
enum TExDataType : uint8_t {
  dtEmptyString = 0xA0, // also null
  dtByte = 0xA1,
  dtInteger = 0xA2,
  dtString = 0xA3,
  dtTrue = 0xA4,
  dtFalse = 0xA5,
  dtFloat = 0xA6,
  dtDouble = 0xA7,
  dt2DPoint = 0xA8,    // 16 bytes
  dtVector = 0xA9,     // 24 bytes
  dtQuaternion = 0xAA, // 32 bytes
  dtMatrix = 0xAB,     // 128 bytes
  dtVector3f = 0xAE,   // 12 bytes, array element only
  dt2DRect = 0xAF,     // 32 bytes
  dtRaw = 0xB0,
  dtObjectID = 0xB1,
  dtGUID = 0xB2, // 16 bytes
  dtArray = 0xB3,
  dtASCII = 0xC0,
  dtSectionBegin = 0xF0,
  dtSectionEnd = 0xF1,
  dtBegin = 0xF3,
  dtEnd = 0xF4,
};

// Largest raw block: 64 MiB.
constexpr int64_t ExMaxRawSize = 0x4000000;

// Failures of the tagged streams.
class ERWError : public Exception {
public:
  using Exception::Exception;
  // "Wrong data type. Expected %x but found %x".
  static ERWError CreateWrongDT(uint8_t expected, uint8_t written);
};

// A tagged stream over a caller-owned stream (never freed here).
class TExStream {
public:
  explicit TExStream(TStream* stream);
  virtual ~TExStream();
  TExStream(const TExStream&) = delete;
  TExStream& operator=(const TExStream&) = delete;

  // The stream given at creation, and the one actually read or written (a
  // zlib stream over it inside a compressed section).
  TStream* DestStream() const { return FDestStream; }
  TStream* Stream() const { return FStream; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }
  // Where OpenSection starts searching (0 unless set).
  int64_t SectionHeaderPos() const { return FSectionHeaderPos; }
  void SetSectionHeaderPos(int64_t value) { FSectionHeaderPos = value; }

  // ---- Writers (each first writes out a pending WriteStream block) ----
  void WriteDT(uint8_t dt);
  void WriteByte(uint8_t value);
  void WriteInteger(int32_t value);
  void WriteObjectID(int32_t value);
  void WriteString(const std::string& value); // UTF-8; stored as UTF-16LE
  void WriteASCII(const std::string& value);  // UTF-8; stored as ANSI 8-bit text
  void WriteBool(bool value);
  void WriteFloat(double value);
  void WriteDouble(double value);
  template <class P> void WritePoint(const P& value) { WriteFixed<P, 16>(dt2DPoint, value); }
  template <class V> void WriteVector(const V& value) { WriteFixed<V, 24>(dtVector, value); }
  template <class Q> void WriteQuaternion(const Q& value) { WriteFixed<Q, 32>(dtQuaternion, value); }
  template <class M> void WriteMatrix(const M& value) { WriteFixed<M, 128>(dtMatrix, value); }
  template <class R> void WriteRect(const R& value) { WriteFixed<R, 32>(dt2DRect, value); }
  template <class G> void WriteGUID(const G& value) { WriteFixed<G, 16>(dtGUID, value); }
  // Size > 64 MiB: ERWError "Data size is too large %d bytes".
  void WriteRaw(const void* buffer, int64_t size);
  void WriteNullRaw();
  void WriteMemStream(TMemoryStream& stream);
  // A memory stream, owned here, whose contents go out as a raw block just
  // before the next value is written (or when this stream is freed).
  TMemoryStream* WriteStream();
  // Empty/null, integers, floats, currency, strings and Booleans; any other
  // kind: ERWError "Unsupported variant type %x".
  void WriteVariant(const TVariant& value);
  void WriteIntArray(const int32_t* values, int32_t count);
  void WriteIntArray(const std::vector<int32_t>& values) { WriteIntArray(values.data(), SizeOf(values)); }
  template <class V> void WriteVectorArray(const V* values, int32_t count) {
    WriteArray<V, 24>(dtVector, values, count);
  }
  template <class V> void WriteVectorArray(const std::vector<V>& values) {
    WriteVectorArray(values.data(), SizeOf(values));
  }
  template <class V> void WriteVector3fArray(const V* values, int32_t count) {
    WriteArray<V, 12>(dtVector3f, values, count);
  }
  template <class V> void WriteVector3fArray(const std::vector<V>& values) {
    WriteVector3fArray(values.data(), SizeOf(values));
  }
  void WriteBegin();
  void WriteEnd(); // a false Boolean, then the end marker
  // Writes out a pending WriteStream block now.
  void FlushPending();

  // ---- Readers ----
  uint8_t ReadDT();
  // Reads a tag, passing over begin markers; another tag than the expected
  // one raises CreateWrongDT.
  void ExpectDT(uint8_t dt);
  uint8_t ReadByte();
  int32_t ReadInteger();
  int32_t ReadObjectID();
  double ReadFloat();
  double ReadDouble();
  bool ReadBool();
  std::string ReadString();
  std::string ReadASCII();
  template <class P> P ReadPoint() { return ReadFixed<P, 16>(dt2DPoint); }
  template <class V> V ReadVector() { return ReadFixed<V, 24>(dtVector); }
  template <class Q> Q ReadQuaternion() { return ReadFixed<Q, 32>(dtQuaternion); }
  template <class M> M ReadMatrix() { return ReadFixed<M, 128>(dtMatrix); }
  template <class R> R ReadRect() { return ReadFixed<R, 32>(dt2DRect); }
  template <class G> G ReadGUID() { return ReadFixed<G, 16>(dtGUID); }
  // A size other than expectedSize: ERWError "Invalid raw data size".
  void ReadRaw(void* buffer, int64_t expectedSize);
  // A raw block of any size up to 64 MiB.
  std::vector<uint8_t> ReadRawBytes();
  void ReadMemStream(TMemoryStream& stream);
  // Frees the previous block and reads a raw block into a new memory stream
  // owned here.
  TMemoryStream* ReadStream();
  // Null, byte, integer, string, Boolean or double; anything else:
  // ERWError "Unsupported data type %x".
  void ReadVariant(TVariant& value);
  TVariant ReadVariant();
  // A count other than high + 1: ERWError "Invalid array size".
  void ReadIntArray(int32_t* buffer, int32_t high);
  std::vector<int32_t> ReadIntArray();
  template <class V> void ReadVectorArray(V* buffer, int32_t high) { ReadArray<V, 24>(dtVector, buffer, high); }
  template <class V> void ReadVector3fArray(V* buffer, int32_t high) { ReadArray<V, 12>(dtVector3f, buffer, high); }
  void ReadBegin();
  // Reads and skips values up to and including the end marker of the
  // current record level. Unknown tags raise ERWError "Unknown data type %x"
  // unless silent (then they are passed over as tags without payload).
  void SkipUpToTheEnd(bool silent = false);
  bool Eof();
  void Restart();

  // ---- Sections ----
  void WriteSectionBegin(const std::string& name, int32_t version, bool compressed);
  void WriteSectionEnd();
  // Searches from SectionHeaderPos for the section of that name; false when
  // it is not found or the data on the way is not a section.
  bool OpenSection(const std::string& name);
  void CloseSection();
  // The open section's version; 2147483647 when none is open.
  int32_t SectVer() const { return FSectionOpened ? FSectionVersion : INT32_MAX; }
  bool SectionOpened() const { return FSectionOpened; }

protected:
  // For the owning variants: the stream is owned and freed after the
  // pending block has been written out.
  explicit TExStream(std::unique_ptr<TStream> owned);

private:
  template <class C> static int32_t SizeOf(const C& c) {
    if (c.size() > static_cast<size_t>(INT32_MAX)) throw ERWError("Invalid array size");
    return static_cast<int32_t>(c.size());
  }
  template <class T, size_t N> void WriteFixed(uint8_t dt, const T& value) {
    static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>, "value of the wrong size");
    WriteTagged(dt, &value, N);
  }
  template <class T, size_t N> T ReadFixed(uint8_t dt) {
    static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>, "value of the wrong size");
    T value;
    ExpectDT(dt);
    Get(&value, N);
    return value;
  }
  template <class T, size_t N> void WriteArray(uint8_t elem, const T* values, int32_t count) {
    static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>, "element of the wrong size");
    WriteArrayBytes(elem, values, count, N);
  }
  template <class T, size_t N> void ReadArray(uint8_t elem, T* buffer, int32_t high) {
    static_assert(sizeof(T) == N && std::is_trivially_copyable_v<T>, "element of the wrong size");
    ReadArrayBytes(elem, buffer, high, N);
  }
  void WriteTagged(uint8_t dt, const void* payload, size_t size);
  void WriteArrayBytes(uint8_t elem, const void* values, int32_t count, size_t elemSize);
  void ReadArrayBytes(uint8_t elem, void* buffer, int32_t high, size_t elemSize);
  int32_t ReadRawSize();
  // Raw stream access (through the one-byte look-ahead of compressed
  // sections).
  void Put(const void* data, size_t size);
  void Get(void* data, int64_t size);
  void Skip(int64_t size);
  int32_t GetInt32();
  // Checks a count read from the stream against the bytes left (when known).
  void CheckCount(int64_t count, int64_t elemSize);
  void DropSectionStream();

  std::unique_ptr<TStream> FOwnedStream; // destroyed after the pending block is written
  TStream* FDestStream;
  TStream* FStream;
  std::unique_ptr<TStream> FZStream; // compression or decompression stream of a section
  std::unique_ptr<TMemoryStream> FMemStream;
  bool FMemPending = false; // FMemStream came from WriteStream and waits to go out
  int64_t FSectionHeaderPos = 0;
  bool FSectionOpened = false;
  int32_t FSectionVersion = 0;
  int64_t FSizeSeekPos = 0;
  int32_t FTag = 0;
  int FPeek = -1; // look-ahead byte of a compressed section, -1 when none
};

// A tagged stream over a memory stream of its own.
class TExMemStream : public TExStream {
public:
  TExMemStream();
  TMemoryStream& MemStream() const { return *FMem; }

private:
  TMemoryStream* FMem;
};

// A tagged stream over a byte string of its own (one char per byte).
class TExStrStream : public TExStream {
public:
  explicit TExStrStream(const std::string& bytes = std::string());
  TMemoryStream& StrStream() const { return *FMem; }
  std::string DataString() const;

private:
  TMemoryStream* FMem;
};

// A tagged stream over a file that it opens with the given mode.
class TExFileStream : public TExStream {
public:
  TExFileStream(const std::string& fileName, uint32_t mode);
  TFileStream& FileStream() const { return *FFile; }

private:
  TFileStream* FFile;
};

} // namespace orv
