#include "formats/OvStreamWrapper.h"

#include <cstring>
#include <limits>
#include <vector>

#include "platform/CodePages.h"

namespace orv {

namespace {

constexpr int32_t MaxFieldCapacity = 255;

void CheckCapacity(int32_t Length) {
  if (Length < 1 || Length > MaxFieldCapacity) throw ERangeError();
}

} // namespace

int32_t TOvStreamWrapper::Position() {
  int64_t pos = FStream->Position();
  if (pos < std::numeric_limits<int32_t>::min() || pos > std::numeric_limits<int32_t>::max()) throw ERangeError();
  return static_cast<int32_t>(pos);
}

void TOvStreamWrapper::Seek(int32_t Offset) {
  FStream->Seek(Offset, TSeekOrigin::soBeginning);
}

bool TOvStreamWrapper::Eof() {
  return FStream->Position() >= FStream->Size();
}

void TOvStreamWrapper::TrunCate() {
  FStream->SetSize(0);
}

uint8_t TOvStreamWrapper::ReadByte() {
  return FStream->ReadValue<uint8_t>();
}
void TOvStreamWrapper::WriteByte(uint8_t Value) {
  FStream->WriteValue(Value);
}
int8_t TOvStreamWrapper::ReadShortInt() {
  return FStream->ReadValue<int8_t>();
}
void TOvStreamWrapper::WriteShortInt(int8_t Value) {
  FStream->WriteValue(Value);
}
bool TOvStreamWrapper::ReadBoolean() {
  return FStream->ReadValue<uint8_t>() != 0;
}
void TOvStreamWrapper::WriteBoolean(bool Value) {
  FStream->WriteValue<uint8_t>(Value ? 1 : 0);
}
uint16_t TOvStreamWrapper::ReadWord() {
  return FStream->ReadValue<uint16_t>();
}
void TOvStreamWrapper::WriteWord(uint16_t Value) {
  FStream->WriteValue(Value);
}
int16_t TOvStreamWrapper::ReadSmallInt() {
  return FStream->ReadValue<int16_t>();
}
void TOvStreamWrapper::WriteSmallInt(int16_t Value) {
  FStream->WriteValue(Value);
}
int32_t TOvStreamWrapper::ReadInteger() {
  return FStream->ReadValue<int32_t>();
}
void TOvStreamWrapper::WriteInteger(int32_t Value) {
  FStream->WriteValue(Value);
}
uint32_t TOvStreamWrapper::ReadColor() {
  return FStream->ReadValue<uint32_t>();
}
void TOvStreamWrapper::WriteColor(uint32_t Value) {
  FStream->WriteValue(Value);
}
double TOvStreamWrapper::ReadDouble() {
  return FStream->ReadValue<double>();
}
void TOvStreamWrapper::WriteDouble(double Value) {
  FStream->WriteValue(Value);
}

void TOvStreamWrapper::ReadDoubleArray(std::span<double> Values) {
  for (double& v : Values)
    v = ReadDouble();
}

void TOvStreamWrapper::WriteDoubleArray(std::span<const double> Values) {
  for (double v : Values)
    WriteDouble(v);
}

void TOvStreamWrapper::ReadBlock(void* Buffer, int32_t Count) {
  FStream->ReadBuffer(Buffer, Count);
}

void TOvStreamWrapper::WriteBlock(const void* Buffer, int32_t Count) {
  if (Count < 0) throw EWriteError();
  FStream->WriteBuffer(Buffer, Count);
}

std::string TOvStreamWrapper::ReadString(int32_t Length) {
  CheckCapacity(Length);
  uint8_t field[MaxFieldCapacity + 1];
  FStream->ReadBuffer(field, Length + 1);
  size_t len = field[0] < Length ? field[0] : static_cast<size_t>(Length);
  return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(field + 1), len));
}

void TOvStreamWrapper::WriteString(std::string_view Value, int32_t Length) {
  CheckCapacity(Length);
  std::string text = Utf8ToAnsi(Value);
  if (text.size() > static_cast<size_t>(Length)) text.resize(static_cast<size_t>(Length));
  uint8_t field[MaxFieldCapacity + 1] = {};
  field[0] = static_cast<uint8_t>(text.size());
  std::memcpy(field + 1, text.data(), text.size());
  FStream->WriteBuffer(field, Length + 1);
}

std::string TOvStreamWrapper::ReadStringNL(int32_t Length) {
  if (Length < 0) throw ERangeError();
  std::vector<uint8_t> bytes = FStream->ReadBytes(Length);
  return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace orv
