#include "formats/StreamWrapper.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/ZStreams.h"

namespace orv {

namespace {

[[noreturn]] void TooLarge(int64_t size) {
  throw ERWError(Format("Data size is too large %" PRId64 " bytes", size));
}

// Payload sizes of the fixed-size tags, 0 for tags without a fixed payload.
int64_t FixedPayload(uint8_t dt) {
  switch (dt) {
  case dtByte: return 1;
  case dtInteger:
  case dtObjectID: return 4;
  case dtFloat:
  case dtDouble: return 8;
  case dt2DPoint:
  case dtGUID: return 16;
  case dtVector: return 24;
  case dtQuaternion:
  case dt2DRect: return 32;
  case dtMatrix: return 128;
  default: return 0;
  }
}

// Element sizes of arrays, 0 for unknown element tags.
int64_t ArrayElementSize(uint8_t dt) {
  switch (dt) {
  case dtByte:
  case dtTrue:
  case dtFalse: return 1;
  case dtInteger:
  case dtObjectID: return 4;
  case dtFloat:
  case dtDouble: return 8;
  case dtVector3f: return 12;
  case dt2DPoint: return 16;
  case dtVector: return 24;
  case dtMatrix: return 128;
  default: return 0;
  }
}

} // namespace

ERWError ERWError::CreateWrongDT(uint8_t expected, uint8_t written) {
  return ERWError(Format("Wrong data type. Expected %X but found %X", expected, written));
}

// ---- Construction ----

TExStream::TExStream(TStream* stream) : FDestStream(stream), FStream(stream) {}

TExStream::TExStream(std::unique_ptr<TStream> owned)
    : FOwnedStream(std::move(owned)), FDestStream(FOwnedStream.get()), FStream(FDestStream) {}

TExStream::~TExStream() {
  // A block still pending from WriteStream goes out with the stream; a
  // destructor cannot report a failure, so a failed write is dropped here.
  try {
    FlushPending();
  } catch (const std::exception&) {
  }
}

// ---- Raw access ----

void TExStream::Put(const void* data, size_t size) {
  FStream->WriteBuffer(data, static_cast<int64_t>(size));
}

void TExStream::Get(void* data, int64_t size) {
  if (size <= 0) return;
  auto* p = static_cast<uint8_t*>(data);
  if (FPeek >= 0) {
    *p++ = static_cast<uint8_t>(FPeek);
    FPeek = -1;
    --size;
  }
  FStream->ReadBuffer(p, size);
}

void TExStream::Skip(int64_t size) {
  CheckCount(size, 1);
  if (size > 0 && FPeek >= 0) {
    FPeek = -1;
    --size;
  }
  if (size > 0) FStream->Seek(size, TSeekOrigin::soCurrent);
}

int32_t TExStream::GetInt32() {
  int32_t v;
  Get(&v, 4);
  return v;
}

void TExStream::CheckCount(int64_t count, int64_t elemSize) {
  if (count < 0) throw EReadError();
  if (count == 0 || elemSize == 0) return;
  int64_t left = FStream->Remaining();
  if (left < 0) return; // a compressed section: reads fail at its end
  if (FPeek >= 0) ++left;
  if (count > left / elemSize) throw EReadError();
}

// ---- Writers ----

void TExStream::FlushPending() {
  if (!FMemPending) return;
  FMemPending = false;
  std::unique_ptr<TMemoryStream> block = std::move(FMemStream);
  WriteRaw(block->Memory(), block->Size());
}

void TExStream::WriteTagged(uint8_t dt, const void* payload, size_t size) {
  FlushPending();
  uint8_t buf[1 + 128];
  buf[0] = dt;
  std::memcpy(buf + 1, payload, size);
  Put(buf, 1 + size);
}

void TExStream::WriteDT(uint8_t dt) {
  FlushPending();
  Put(&dt, 1);
}

void TExStream::WriteByte(uint8_t value) {
  WriteTagged(dtByte, &value, 1);
}
void TExStream::WriteInteger(int32_t value) {
  WriteTagged(dtInteger, &value, 4);
}
void TExStream::WriteObjectID(int32_t value) {
  WriteTagged(dtObjectID, &value, 4);
}
void TExStream::WriteBool(bool value) {
  WriteDT(value ? dtTrue : dtFalse);
}
void TExStream::WriteFloat(double value) {
  WriteTagged(dtFloat, &value, 8);
}
void TExStream::WriteDouble(double value) {
  WriteTagged(dtDouble, &value, 8);
}

void TExStream::WriteString(const std::string& value) {
  if (value.empty()) return WriteDT(dtEmptyString);
  std::u16string u = Utf8ToUtf16(value);
  int32_t n = SizeOf(u);
  WriteTagged(dtString, &n, 4);
  Put(u.data(), u.size() * 2);
}

void TExStream::WriteASCII(const std::string& value) {
  std::string a = Utf8ToAnsi(value);
  int32_t n = SizeOf(a);
  WriteTagged(dtASCII, &n, 4);
  Put(a.data(), a.size());
  std::string zeros(a.size(), '\0');
  Put(zeros.data(), zeros.size());
}

void TExStream::WriteRaw(const void* buffer, int64_t size) {
  if (size > ExMaxRawSize) TooLarge(size);
  if (size < 0) throw ERWError("Invalid raw data size");
  WriteDT(dtRaw);
  WriteInteger(static_cast<int32_t>(size));
  Put(buffer, static_cast<size_t>(size));
}

void TExStream::WriteNullRaw() {
  WriteRaw(nullptr, 0);
}

void TExStream::WriteMemStream(TMemoryStream& stream) {
  WriteRaw(stream.Memory(), stream.Size());
}

TMemoryStream* TExStream::WriteStream() {
  FlushPending();
  FMemStream = std::make_unique<TMemoryStream>();
  FMemPending = true;
  return FMemStream.get();
}

void TExStream::WriteVariant(const TVariant& value) {
  switch (VarType(value)) {
  case varEmpty:
  case varNull: return WriteDT(dtEmptyString);
  case varShortInt:
  case varSmallint:
  case varInteger:
  case varWord:
  case varLongWord: return WriteInteger(VarToInt(value));
  case varByte: return WriteByte(std::get<uint8_t>(value));
  case varSingle: return WriteFloat(std::get<float>(value));
  case varDouble:
  case varCurrency: return WriteDouble(VarToFloat(value));
  case varUString: return WriteString(std::get<std::string>(value));
  case varBoolean: return WriteBool(std::get<bool>(value));
  default: throw ERWError(Format("Unsupported variant type %X", static_cast<unsigned>(VarType(value))));
  }
}

void TExStream::WriteArrayBytes(uint8_t elem, const void* values, int32_t count, size_t elemSize) {
  if (count < 0) throw ERWError("Invalid array size");
  uint8_t head[5];
  head[0] = elem;
  std::memcpy(head + 1, &count, 4);
  WriteDT(dtArray);
  Put(head, 5);
  Put(values, static_cast<size_t>(count) * elemSize);
}

void TExStream::WriteIntArray(const int32_t* values, int32_t count) {
  WriteArrayBytes(dtInteger, values, count, 4);
}

void TExStream::WriteBegin() {
  WriteDT(dtBegin);
}

void TExStream::WriteEnd() {
  WriteBool(false);
  WriteDT(dtEnd);
}

// ---- Readers ----

uint8_t TExStream::ReadDT() {
  uint8_t dt;
  Get(&dt, 1);
  return dt;
}

void TExStream::ExpectDT(uint8_t dt) {
  for (;;) {
    uint8_t found = ReadDT();
    if (found == dt) return;
    if (found != dtBegin) throw ERWError::CreateWrongDT(dt, found);
  }
}

uint8_t TExStream::ReadByte() {
  ExpectDT(dtByte);
  uint8_t v;
  Get(&v, 1);
  return v;
}

int32_t TExStream::ReadInteger() {
  ExpectDT(dtInteger);
  return GetInt32();
}

int32_t TExStream::ReadObjectID() {
  ExpectDT(dtObjectID);
  return GetInt32();
}

double TExStream::ReadFloat() {
  ExpectDT(dtFloat);
  double v;
  Get(&v, 8);
  return v;
}

double TExStream::ReadDouble() {
  ExpectDT(dtDouble);
  double v;
  Get(&v, 8);
  return v;
}

bool TExStream::ReadBool() {
  uint8_t dt = ReadDT();
  if (dt == dtTrue) return true;
  if (dt == dtFalse) return false;
  throw ERWError::CreateWrongDT(dtFalse, dt);
}

std::string TExStream::ReadString() {
  uint8_t dt = ReadDT();
  if (dt == dtEmptyString) return std::string();
  if (dt != dtString) throw ERWError::CreateWrongDT(dtString, dt);
  int32_t n = GetInt32();
  CheckCount(n, 2);
  std::u16string u;
  // Bounded steps: inside a compressed section the size left is unknown.
  constexpr int32_t kStep = 1 << 19;
  while (static_cast<int32_t>(u.size()) < n) {
    size_t old = u.size();
    size_t part = static_cast<size_t>(std::min<int32_t>(kStep, n - static_cast<int32_t>(old)));
    u.resize(old + part);
    Get(u.data() + old, static_cast<int64_t>(part) * 2);
  }
  return Utf16ToUtf8(u);
}

std::string TExStream::ReadASCII() {
  ExpectDT(dtASCII);
  int32_t n = GetInt32();
  CheckCount(n, 2);
  std::string a;
  constexpr int32_t kStep = 1 << 20;
  while (static_cast<int32_t>(a.size()) < n) {
    size_t old = a.size();
    size_t part = static_cast<size_t>(std::min<int32_t>(kStep, n - static_cast<int32_t>(old)));
    a.resize(old + part);
    Get(a.data() + old, static_cast<int64_t>(part));
  }
  Skip(n);
  return AnsiToUtf8(a);
}

int32_t TExStream::ReadRawSize() {
  ExpectDT(dtRaw);
  return ReadInteger();
}

void TExStream::ReadRaw(void* buffer, int64_t expectedSize) {
  int32_t size = ReadRawSize();
  if (size != expectedSize) throw ERWError("Invalid raw data size");
  if (expectedSize > ExMaxRawSize) TooLarge(size);
  Get(buffer, size);
}

std::vector<uint8_t> TExStream::ReadRawBytes() {
  int32_t size = ReadRawSize();
  if (size > ExMaxRawSize) TooLarge(size);
  if (size < 0) throw ERWError("Invalid raw data size");
  CheckCount(size, 1);
  std::vector<uint8_t> data;
  constexpr int32_t kStep = 1 << 20;
  while (static_cast<int32_t>(data.size()) < size) {
    size_t old = data.size();
    size_t part = static_cast<size_t>(std::min<int32_t>(kStep, size - static_cast<int32_t>(old)));
    data.resize(old + part);
    Get(data.data() + old, static_cast<int64_t>(part));
  }
  return data;
}

void TExStream::ReadMemStream(TMemoryStream& stream) {
  std::vector<uint8_t> data = ReadRawBytes();
  stream.Clear();
  stream.Bytes() = std::move(data);
  stream.SetPosition(0);
}

TMemoryStream* TExStream::ReadStream() {
  FMemStream.reset();
  FMemPending = false;
  auto block = std::make_unique<TMemoryStream>();
  ReadMemStream(*block);
  FMemStream = std::move(block);
  return FMemStream.get();
}

void TExStream::ReadVariant(TVariant& value) {
  uint8_t dt = ReadDT();
  if (dt == dtEnd) dt = ReadDT();
  switch (dt) {
  case dtEmptyString: value = TVarNull(); return;
  case dtByte: {
    uint8_t b;
    Get(&b, 1);
    value = b;
    return;
  }
  case dtInteger: value = GetInt32(); return;
  case dtString: {
    // Put the tag back into the look-ahead and read the whole string.
    FPeek = dt;
    value = ReadString();
    return;
  }
  case dtTrue: value = true; return;
  case dtFalse: value = false; return;
  case dtFloat:
  case dtDouble: {
    double d;
    Get(&d, 8);
    value = d;
    return;
  }
  default: throw ERWError(Format("Unsupported data type %X", dt));
  }
}

TVariant TExStream::ReadVariant() {
  TVariant v;
  ReadVariant(v);
  return v;
}

void TExStream::ReadArrayBytes(uint8_t elem, void* buffer, int32_t high, size_t elemSize) {
  ExpectDT(dtArray);
  uint8_t found = ReadDT();
  if (found != elem) throw ERWError::CreateWrongDT(elem, found);
  int32_t count = GetInt32();
  if (static_cast<int64_t>(count) != static_cast<int64_t>(high) + 1) throw ERWError("Invalid array size");
  Get(buffer, static_cast<int64_t>(count) * static_cast<int64_t>(elemSize));
}

void TExStream::ReadIntArray(int32_t* buffer, int32_t high) {
  ReadArrayBytes(dtInteger, buffer, high, 4);
}

std::vector<int32_t> TExStream::ReadIntArray() {
  ExpectDT(dtArray);
  uint8_t found = ReadDT();
  if (found != dtInteger) throw ERWError::CreateWrongDT(dtInteger, found);
  int32_t count = GetInt32();
  CheckCount(count, 4);
  std::vector<int32_t> values;
  constexpr int32_t kStep = 1 << 18;
  while (static_cast<int32_t>(values.size()) < count) {
    size_t old = values.size();
    size_t part = static_cast<size_t>(std::min<int32_t>(kStep, count - static_cast<int32_t>(old)));
    values.resize(old + part);
    Get(values.data() + old, static_cast<int64_t>(part) * 4);
  }
  return values;
}

void TExStream::ReadBegin() {
  ExpectDT(dtBegin);
}

void TExStream::SkipUpToTheEnd(bool silent) {
  // Nested records are counted instead of recursed into, so deep nesting
  // in corrupt data cannot exhaust the stack; only the own level is silent.
  int depth = 0;
  for (;;) {
    uint8_t dt = ReadDT();
    const bool quiet = silent && depth == 0;
    if (int64_t n = FixedPayload(dt)) {
      Skip(n);
      continue;
    }
    switch (dt) {
    case dtEmptyString:
    case dtTrue:
    case dtFalse: break;
    case dtString: {
      int32_t n = GetInt32();
      CheckCount(n, 2);
      Skip(static_cast<int64_t>(n) * 2);
      break;
    }
    case dtASCII: {
      // The characters, then as many padding bytes.
      int32_t n = GetInt32();
      CheckCount(n, 2);
      Skip(static_cast<int64_t>(n) * 2);
      break;
    }
    case dtRaw: {
      int32_t size = ReadInteger();
      if (size > ExMaxRawSize) TooLarge(size);
      Skip(size);
      break;
    }
    case dtArray: {
      uint8_t elem = ReadDT();
      int64_t size = ArrayElementSize(elem);
      if (size == 0 && !quiet) throw ERWError(Format("Unknown data type %X", elem));
      int32_t count = GetInt32();
      CheckCount(count, size);
      Skip(static_cast<int64_t>(count) * size);
      break;
    }
    case dtBegin: ++depth; break;
    case dtEnd:
      if (depth == 0) return;
      --depth;
      break;
    default:
      if (!quiet) throw ERWError(Format("Unknown data type %X", dt));
    }
  }
}

bool TExStream::Eof() {
  if (FPeek >= 0) return false;
  if (FZStream && FSectionOpened && FStream->Remaining() < 0) {
    // Inside a compressed section: look one byte ahead.
    uint8_t b;
    if (FStream->Read(&b, 1) != 1) return true;
    FPeek = b;
    return false;
  }
  return FStream->Position() >= FStream->Size();
}

void TExStream::Restart() {
  if (FSectionOpened) CloseSection();
  FDestStream->SetPosition(0);
}

// ---- Sections ----

void TExStream::WriteSectionBegin(const std::string& name, int32_t version, bool compressed) {
  if (FSectionOpened) throw ERWError("Section has been already opened");
  WriteDT(dtSectionBegin);
  WriteString(name);
  FSizeSeekPos = FStream->Position();
  WriteInteger(0);
  WriteInteger(version);
  WriteBool(compressed);
  if (compressed) {
    FZStream = std::make_unique<TZCompressionStream>(*FDestStream);
    FStream = FZStream.get();
  }
  FSectionOpened = true;
  FSectionVersion = version;
}

void TExStream::WriteSectionEnd() {
  if (!FSectionOpened) throw ERWError("Section has not been opened");
  FlushPending();
  if (auto* z = dynamic_cast<TZCompressionStream*>(FZStream.get())) z->Finish();
  DropSectionStream();
  FSectionOpened = false;
  WriteDT(dtSectionEnd);
  const int64_t end = FDestStream->Position();
  const int64_t size = end - (FSizeSeekPos + 5);
  if (size > INT32_MAX) throw EWriteError();
  const int32_t size32 = static_cast<int32_t>(size);
  FDestStream->SetPosition(FSizeSeekPos + 1);
  FDestStream->WriteBuffer(&size32, 4);
  FDestStream->SetPosition(end);
}

bool TExStream::OpenSection(const std::string& name) {
  if (FSectionOpened) throw ERWError("Section has been already opened");
  FlushPending();
  DropSectionStream();
  try {
    FDestStream->SetPosition(FSectionHeaderPos);
    while (!Eof()) {
      ExpectDT(dtSectionBegin);
      const bool match = ReadString() == name;
      const int64_t sizePos = FDestStream->Position();
      const int32_t size = ReadInteger();
      if (size < 0) return false; // corrupt: a backward jump would never end
      if (!match) {
        FDestStream->Seek(size, TSeekOrigin::soCurrent);
        continue;
      }
      FSizeSeekPos = sizePos;
      FSectionVersion = ReadInteger();
      if (ReadBool()) {
        FZStream = std::make_unique<TZDecompressionStream>(*FDestStream);
        FStream = FZStream.get();
      }
      FSectionOpened = true;
      return true;
    }
  } catch (const ERWError&) {
  } catch (const EStreamError&) {
  }
  DropSectionStream();
  return false;
}

void TExStream::DropSectionStream() {
  FZStream.reset();
  FStream = FDestStream;
  FPeek = -1;
}

void TExStream::CloseSection() {
  DropSectionStream();
  FSectionOpened = false;
}

// ---- Owning variants ----

TExMemStream::TExMemStream() : TExStream(std::make_unique<TMemoryStream>()) {
  FMem = static_cast<TMemoryStream*>(DestStream());
}

TExStrStream::TExStrStream(const std::string& bytes)
    : TExStream(std::make_unique<TMemoryStream>(bytes.data(), bytes.size())) {
  FMem = static_cast<TMemoryStream*>(DestStream());
}

std::string TExStrStream::DataString() const {
  const auto& b = FMem->Bytes();
  return std::string(b.begin(), b.end());
}

TExFileStream::TExFileStream(const std::string& fileName, uint32_t mode)
    : TExStream(std::make_unique<TFileStream>(fileName, mode)) {
  FFile = static_cast<TFileStream*>(DestStream());
}

} // namespace orv
